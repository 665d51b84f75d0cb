// A named timer calling its handler periodically on a thread of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <thread>

#include "SysUtils.h"
#include "ThreadSafety.h"

class TZvTimer {
 public:
  using TNotify = std::function<void(TZvTimer&)>;
  explicit TZvTimer(UnicodeString name) : fName(std::move(name)) {}
  // Stops and joins the thread before any state goes away.
  ~TZvTimer();
  void StartTimer(TNotify proc);
  // From the handler itself only asks the thread to end.
  void StopTimer(bool fromOnTimer = false);
  void Dispose();
  uint32_t Interval() const;
  void SetInterval(uint32_t value);
  bool Started() const { return fStarted; }
  // Asked by the handler on the timer's thread while the owner may stop it.
  bool Terminated() const {
    TZvLock g(fTimerLock);
    return fTerminated;
  }
  const UnicodeString& Name() const { return fName; }

 private:
  void Run();
  UnicodeString fName;
  // Guards fTerminated and fInterval between the owner's thread (start, stop, interval) and the timer's thread, which
  // waits on fWake under it.
  mutable TZvMutex fTimerLock;
  bool fTerminated ZV_GUARDED_BY(fTimerLock) = false;
  // The owner's thread's own.
  bool fStarted = false;
  uint32_t fInterval ZV_GUARDED_BY(fTimerLock) = 1000;
  std::condition_variable fWake;
  // Guards fOnTimer: held by the timer's thread for the whole tick, so Dispose on the owner's thread returns only
  // once no tick runs the handler any more.
  TZvMutex fDisposeLock;
  TNotify fOnTimer ZV_GUARDED_BY(fDisposeLock);
  std::thread fThread;
};
