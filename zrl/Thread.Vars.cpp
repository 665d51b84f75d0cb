#include "Thread.Vars.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using TFinalizeList = std::vector<TFinalizeProc>;

// Changes replace the list as a whole, so a thread running it at its end
// keeps a consistent snapshot.
// The list is null until the first registration: nothing runs at load time.
std::mutex gLock;
std::shared_ptr<const TFinalizeList> gList;

std::shared_ptr<const TFinalizeList> Snapshot() {
  std::lock_guard<std::mutex> g(gLock);
  return gList;
}

}  // namespace

void RegisterFinalizeProc(TFinalizeProc proc) {
  if (!proc) return;
  std::lock_guard<std::mutex> g(gLock);
  auto next = std::make_shared<TFinalizeList>();
  next->push_back(proc);
  if (gList) next->insert(next->end(), gList->begin(), gList->end());
  gList = std::move(next);
}

void UnregisterFinalizeProc(TFinalizeProc proc) {
  {
    std::lock_guard<std::mutex> g(gLock);
    if (!gList) return;
    auto it = std::find(gList->begin(), gList->end(), proc);
    if (it == gList->end()) return;
    auto next = std::make_shared<TFinalizeList>(*gList);
    next->erase(next->begin() + (it - gList->begin()));
    gList = std::move(next);
  }
  try {
    proc();
  } catch (...) {
  }
}

void FinalizeThreadVars() {
  auto list = Snapshot();
  if (!list) return;
  for (TFinalizeProc p : *list) {
    try {
      p();
    } catch (...) {
      // One unit's failure must not keep the others' values alive.
    }
  }
}

void ThreadVars_Finalize() {
  FinalizeThreadVars();
  std::lock_guard<std::mutex> g(gLock);
  gList.reset();
}
