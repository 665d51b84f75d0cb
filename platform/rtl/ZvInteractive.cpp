/*
 * Keeps one mutex-guarded nesting depth for the whole process, so overlapping scopes on different
 * threads merge into one stretch, and the stretch number rises only when the depth leaves zero.
 */
#include "ZvInteractive.h"

#include <mutex>

namespace {
std::mutex gInteractiveLock;
int gDepth = 0;
uint64_t gStretch = 0;
}  // namespace

TZvInteractiveScope::TZvInteractiveScope() {
  std::lock_guard<std::mutex> g(gInteractiveLock);
  if (gDepth++ == 0) ++gStretch;
}

TZvInteractiveScope::~TZvInteractiveScope() {
  std::lock_guard<std::mutex> g(gInteractiveLock);
  --gDepth;
}

bool ZvInteractive() {
  std::lock_guard<std::mutex> g(gInteractiveLock);
  return gDepth > 0;
}

uint64_t ZvInteractiveStretch() {
  std::lock_guard<std::mutex> g(gInteractiveLock);
  return gStretch;
}
