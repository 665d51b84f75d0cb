/*
 * Runs a handler periodically on its own thread, waiting one interval before the first tick. A
 * stop sets fTerminated under fTimerLock and signals fWake, so the thread leaves its wait early.
 * Ticks hold fDisposeLock, which makes Dispose wait for a running one.
 */
#include "uTimer.h"

#include "Thread.Vars.h"

TZvTimer::~TZvTimer() {
  try {
    StopTimer(false);
  } catch (...) {
  }
}

void TZvTimer::StartTimer(TNotify proc) {
  if (!proc || fStarted) throw EAssertionFailed(u"Timer " + fName + u": invalid start");
  {
    TZvLock g(fDisposeLock);
    fOnTimer = std::move(proc);
  }
  {
    TZvLock g(fTimerLock);
    fTerminated = false;
  }
  if (fThread.joinable()) fThread.join();  // a thread stopped from its handler
  fThread = std::thread([this] { Run(); });
  fStarted = true;
}

void TZvTimer::StopTimer(bool fromOnTimer) {
  if (!fStarted) return;
  {
    TZvLock g(fTimerLock);
    fTerminated = true;
  }
  fWake.notify_all();
  // The handler cannot join its own thread, so fStarted stays true until a later plain StopTimer.
  if (fromOnTimer) return;
  if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) fThread.join();
  fStarted = false;
}

void TZvTimer::Dispose() {
  TZvLock g(fDisposeLock);
  fOnTimer = nullptr;
}

uint32_t TZvTimer::Interval() const {
  TZvLock g(fTimerLock);
  return fInterval;
}

void TZvTimer::SetInterval(uint32_t value) {
  TZvLock g(fTimerLock);
  fInterval = value;
}

void TZvTimer::Run() {
  for (;;) {
    {
      TZvUniqueLock g(fTimerLock);
      // The wait starts after the previous tick ends: 1000 ms with a 200 ms handler gives ticks
      // about 1200 ms apart.
      g.WaitFor(fWake, std::chrono::milliseconds(fInterval), [this]() ZV_REQUIRES(fTimerLock) { return fTerminated; });
      if (fTerminated) break;
    }
    TZvLock g(fDisposeLock);
    try {
      if (fOnTimer) fOnTimer(*this);
    } catch (...) {
      // a failing tick does not end the timer
    }
  }
  FinalizeThreadVars();
}
