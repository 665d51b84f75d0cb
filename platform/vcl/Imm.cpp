#include "Imm.h"

#include <cstdio>
#include <mutex>

namespace {

struct TImeState {
  std::mutex Lock;
  HKL Layout = 0x04050405;  // Czech
  std::vector<std::string> Calls;
};

TImeState& State() {
  static TImeState s;
  return s;
}

}  // namespace

HKL GetKeyboardLayout(uint32_t) {
  std::lock_guard<std::mutex> g(State().Lock);
  return State().Layout;
}

HKL ActivateKeyboardLayout(HKL ALayout, UINT) {
  std::lock_guard<std::mutex> g(State().Lock);
  const HKL before = State().Layout;
  State().Layout = ALayout;
  char text[40];
  std::snprintf(text, sizeof text, "activate %llx", static_cast<unsigned long long>(ALayout));
  State().Calls.emplace_back(text);
  return before;
}

void ZvSetImeName(HWND, const UnicodeString& AName) {
  std::lock_guard<std::mutex> g(State().Lock);
  State().Calls.push_back("ime-name " + U8(AName));
}

void ZvSetImeMode(HWND, int AMode) {
  std::lock_guard<std::mutex> g(State().Lock);
  State().Calls.push_back("ime-mode " + std::to_string(AMode));
}

std::vector<std::string> ZvImeCalls() {
  std::lock_guard<std::mutex> g(State().Lock);
  return State().Calls;
}

void ZvClearImeCalls() {
  std::lock_guard<std::mutex> g(State().Lock);
  State().Calls.clear();
}

void ZvSetKeyboardLayout(HKL ALayout) {
  std::lock_guard<std::mutex> g(State().Lock);
  State().Layout = ALayout;
}
