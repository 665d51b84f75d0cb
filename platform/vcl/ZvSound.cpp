/*
 * Appends one line of text per sound call to a single in-memory list, which gBeepLock guards.
 */
#include "ZvSound.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex gBeepLock;
std::vector<std::string>& BeepLines() {
  static std::vector<std::string> lines;
  return lines;
}
void BeepLine(std::string ALine) {
  std::lock_guard<std::mutex> g(gBeepLock);
  // At 10000 lines the oldest 5000 go before the new one is added, leaving 5001.
  if (BeepLines().size() >= 10000) BeepLines().erase(BeepLines().begin(), BeepLines().begin() + 5000);
  BeepLines().push_back(std::move(ALine));
}
}  // namespace

bool MessageBeep(UINT AType) {
  char b[32];
  std::snprintf(b, sizeof b, "MessageBeep $%X", AType);
  BeepLine(b);
  return true;
}

bool Beep(uint32_t AFrequency, uint32_t ADuration) {
  BeepLine("Beep " + std::to_string(AFrequency) + " " + std::to_string(ADuration));
  return true;
}

std::vector<std::string> ZvBeepLog() {
  std::lock_guard<std::mutex> g(gBeepLock);
  // Copied while the lock is held, so later beeps don't change the caller's list.
  return BeepLines();
}

void ZvClearBeepLog() {
  std::lock_guard<std::mutex> g(gBeepLock);
  BeepLines().clear();
}
