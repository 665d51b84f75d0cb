/*
 * Keeps a bounded queue of log lines for each thread in one process-wide list. Get finds the
 * calling thread's monitor by thread id or adds one, and Remove deletes it. The list's lock covers
 * the search and the limit, while LogIt itself takes no lock.
 */
#include "uMonitor.h"

#include <mutex>

#include "iZRLSystem.h"

void TZvMonitor::LogIt(const UnicodeString& msg) {
  fLogs.push_back(msg);
  while (static_cast<int>(fLogs.size()) > fMaxLogCount) fLogs.pop_front();
}

// A lower limit drops no lines until the next LogIt.
void TZvMonitor::SetMaxLogCount(int value) {
  if (value >= 0) fMaxLogCount = value;
}

UnicodeString TZvMonitor::Summary() const {
  UnicodeString r;
  for (const auto& l : fLogs) r += l;
  return r + SZvMonitorSeparator;
}

TZvMonitor& TZvMonitorList::Get() {
  uint64_t id = ZRLSystem::GetCurrentThreadId();
  {
    TZvSharedLock g(fSynchro);
    for (auto& m : fList)
      if (m->ThreadID() == id) return *m;
  }
  // No second search is needed between the locks: only the thread itself adds its id.
  TZvLock g(fSynchro);
  fList.push_back(std::make_unique<TZvMonitor>(fMaxLogCount));
  fList.back()->SetThreadID(id);
  return *fList.back();
}

UnicodeString TZvMonitorList::Summary(uint64_t threadID) const {
  TZvSharedLock g(fSynchro);
  for (auto& m : fList)
    if (m->ThreadID() == threadID) return m->Summary();
  // An unknown thread gives three separators; a monitor without lines gives one.
  return UnicodeString(3, SZvMonitorSeparator);
}

void TZvMonitorList::Remove() {
  uint64_t id = ZRLSystem::GetCurrentThreadId();
  TZvLock g(fSynchro);
  for (auto it = fList.begin(); it != fList.end(); ++it)
    if ((*it)->ThreadID() == id) {
      fList.erase(it);
      return;
    }
}

int TZvMonitorList::GetMaxLogCount() const {
  TZvSharedLock g(fSynchro);
  return fMaxLogCount;
}

void TZvMonitorList::SetMaxLogCount(int value) {
  TZvLock g(fSynchro);
  fMaxLogCount = value;
  for (auto& m : fList) m->SetMaxLogCount(value);
}

TZvMonitorList& ZvMonitorList() {
  static TZvMonitorList list(50);
  return list;
}
