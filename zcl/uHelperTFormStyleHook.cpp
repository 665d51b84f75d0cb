/*
 * Keeps the menu-bar hooks in one process-wide table keyed by the form hook's address. An entry
 * stays only while it holds an object, and a lookup hands out a bare pointer that the table still
 * owns.
 */
#include "uHelperTFormStyleHook.h"

#include <map>
#include <mutex>

namespace {
// The hooks live on the main thread; the lock keeps the table whole anyway.
std::mutex gLock;
std::map<const TFormStyleHook*, std::unique_ptr<TZvMainMenuBarHook>>& Table() {
  static std::map<const TFormStyleHook*, std::unique_ptr<TZvMainMenuBarHook>> table;
  return table;
}
}  // namespace

TZvMainMenuBarHook* TFormStyleHookHelper::MainMenuBarHook(const TFormStyleHook* AHook) {
  std::lock_guard<std::mutex> g(gLock);
  auto it = Table().find(AHook);
  return it == Table().end() ? nullptr : it->second.get();
}

void TFormStyleHookHelper::SetMainMenuBarHook(const TFormStyleHook* AHook, std::unique_ptr<TZvMainMenuBarHook> AValue) {
  // Declared outside the locked block, so the replaced object is destroyed after the lock is
  // released and its destructor may use the table again.
  std::unique_ptr<TZvMainMenuBarHook> old;
  {
    std::lock_guard<std::mutex> g(gLock);
    auto& slot = Table()[AHook];
    old = std::move(slot);
    slot = std::move(AValue);
    if (!slot) Table().erase(AHook);
  }
}

void TFormStyleHookHelper::FreeMainMenuBarHook(const TFormStyleHook* AHook) { SetMainMenuBarHook(AHook, nullptr); }
