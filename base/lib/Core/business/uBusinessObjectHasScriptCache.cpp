/*
 * Answers whether a script hook exists from one byte per slot, and asks the business object only
 * while that byte is unknown.
 */
#include "uBusinessObjectHasScriptCache.h"

namespace {
// Must stay 0, since fHooks starts zero-filled.
constexpr uint8_t kUnknown = 0;
constexpr uint8_t kExists = 1;
constexpr uint8_t kMissing = 2;
}  // namespace

bool TZvBusinessObjectHasScriptCache::Ask(int ASlot, const IRef<IZvBusinessObjectHasScript>& AObject) {
  std::atomic<uint8_t>& hook = fHooks[ASlot];
  uint8_t v = hook.load(std::memory_order_acquire);
  if (v == kUnknown) {
    // A missing hook is stored too, so a hook added later stays unseen by this instance.
    v = AObject->HasScript(ZvScriptHookNames[ASlot]) ? kExists : kMissing;
    hook.store(v, std::memory_order_release);
  }
  return v == kExists;
}

bool ZvBusinessObjectScriptHasHook(const IRef<IZvScriptingEngine>& AEngine, const UnicodeString& APackedClsid,
                                   const UnicodeString& AHookName) {
  return AEngine && AEngine->HasScript(skBusinessObject, APackedClsid, AHookName);
}
