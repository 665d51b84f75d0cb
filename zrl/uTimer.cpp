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
    std::lock_guard<std::mutex> g(fDisposeLock);
    fOnTimer = std::move(proc);
  }
  {
    std::lock_guard<std::mutex> g(fTimerLock);
    fTerminated = false;
  }
  if (fThread.joinable()) fThread.join();  // a thread stopped from its handler
  fThread = std::thread([this] { Run(); });
  fStarted = true;
}

void TZvTimer::StopTimer(bool fromOnTimer) {
  if (!fStarted) return;
  {
    std::lock_guard<std::mutex> g(fTimerLock);
    fTerminated = true;
  }
  fWake.notify_all();
  if (fromOnTimer) return;
  if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) fThread.join();
  fStarted = false;
}

void TZvTimer::Dispose() {
  std::lock_guard<std::mutex> g(fDisposeLock);
  fOnTimer = nullptr;
}

uint32_t TZvTimer::Interval() const {
  std::lock_guard<std::mutex> g(fTimerLock);
  return fInterval;
}

void TZvTimer::SetInterval(uint32_t value) {
  std::lock_guard<std::mutex> g(fTimerLock);
  fInterval = value;
}

void TZvTimer::Run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> g(fTimerLock);
      fWake.wait_for(g, std::chrono::milliseconds(fInterval), [this] { return fTerminated; });
      if (fTerminated) break;
    }
    std::lock_guard<std::mutex> g(fDisposeLock);
    try {
      if (fOnTimer) fOnTimer(*this);
    } catch (...) {
      // a failing tick does not end the timer
    }
  }
  FinalizeThreadVars();
}
