#include "ZvInteractive.h"

#include <mutex>

namespace {
std::mutex gLock;
int gDepth = 0;
uint64_t gStretch = 0;
}  // namespace

TZvInteractiveScope::TZvInteractiveScope() {
  std::lock_guard<std::mutex> g(gLock);
  if (gDepth++ == 0) ++gStretch;
}

TZvInteractiveScope::~TZvInteractiveScope() {
  std::lock_guard<std::mutex> g(gLock);
  --gDepth;
}

bool ZvInteractive() {
  std::lock_guard<std::mutex> g(gLock);
  return gDepth > 0;
}

uint64_t ZvInteractiveStretch() {
  std::lock_guard<std::mutex> g(gLock);
  return gStretch;
}
