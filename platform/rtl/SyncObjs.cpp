/*
 * Builds re-entrant locks and waitable events on the C++ standard threading primitives, keeping
 * the state of an object in a TImpl that it creates and deletes. The critical section leaves the
 * blocking to a recursive mutex and adds an owner mark. The monitor holds its mutex M just for
 * bookkeeping and while going to sleep: the lock its callers see is the pair Owner and Depth,
 * which outlasts the call that took it. The events guard a flag or a count with a mutex and sleep
 * on a condition variable until it has the wanted value.
 */
#include "SyncObjs.h"

#include <atomic>
#include <mutex>
#include <thread>

struct TCriticalSection::TImpl {
  std::recursive_mutex M;
  // The holder and its depth, so that a thread can ask whether it holds
  // the lock (written only by the holder, under the lock).
  std::atomic<std::thread::id> Owner{};
  // Touched only while M is held, so a plain int is enough; Owner is atomic because
  // HeldByCurrentThread reads it without the lock.
  int Depth = 0;
};

TCriticalSection::TCriticalSection() : FImpl(new TImpl) {}
TCriticalSection::~TCriticalSection() { delete FImpl; }

void TCriticalSection::Enter() {
  FImpl->M.lock();
  if (FImpl->Depth++ == 0) FImpl->Owner.store(std::this_thread::get_id());
}

void TCriticalSection::Leave() {
  // The mark must go before the unlock: afterwards another thread may already have stored its own
  // id, which this store would wipe out.
  if (--FImpl->Depth == 0) FImpl->Owner.store(std::thread::id());
  FImpl->M.unlock();
}

bool TCriticalSection::TryEnter() {
  if (!FImpl->M.try_lock()) return false;
  if (FImpl->Depth++ == 0) FImpl->Owner.store(std::this_thread::get_id());
  return true;
}

// Needs no lock: no other thread stores the caller's id, so the answer cannot change under the
// caller, and an empty id equals no running thread.
bool TCriticalSection::HeldByCurrentThread() const { return FImpl->Owner.load() == std::this_thread::get_id(); }

// ---------------------------------------------------------------------------
// Monitor

#include <chrono>
#include <condition_variable>
#include <list>

namespace {

using TSteady = std::chrono::steady_clock;

// Gives a fixed point in time, so a wait that wakes early goes on with the same deadline and does
// not start its time-out afresh.
TSteady::time_point DeadlineAfter(uint32_t ms) {
  return TSteady::now() + std::chrono::milliseconds(ms);
}

}  // namespace

struct TMonitorLock::TImpl {
  std::mutex M;
  std::condition_variable Free;  // the lock became free
  std::thread::id Owner;
  int Depth = 0;
  // One node per waiting thread, in arrival order; a pulse marks the first.
  struct TWaiter {
    bool Pulsed = false;
    std::condition_variable CV;
  };
  // The nodes live on the stacks of the waiting threads, so a node must leave the list before its
  // Wait returns. A std::list keeps one waiter's iterator valid while others come and go.
  std::list<TWaiter*> Waiters;

  // With M held: waits until the lock is free (or the deadline passes).
  bool Acquire(std::unique_lock<std::mutex>& l, bool infinite, TSteady::time_point deadline, int depth) {
    const auto me = std::this_thread::get_id();
    if (Owner == me) {
      Depth += depth;
      return true;
    }
    // A lock held for a few instructions is usually free again at once:
    // a short spin saves the sleep and wake-up of a blocked waiter.
    for (int spin = 0; spin < 64 && Owner != std::thread::id(); ++spin) {
      // M is given up during the yield; otherwise the holder could not get into Exit to clear
      // Owner.
      l.unlock();
      std::this_thread::yield();
      l.lock();
    }
    // Being notified is no promise: a spinning or newly arrived thread may take the lock first, so
    // Owner is tested again after waking. A time-out fails only if the lock is still taken.
    while (Owner != std::thread::id()) {
      if (infinite) {
        Free.wait(l);
      } else if (Free.wait_until(l, deadline) == std::cv_status::timeout && Owner != std::thread::id()) {
        return false;
      }
    }
    Owner = me;
    // Enter and TryEnter pass 1; Wait passes the count it saved, so three nested levels come back
    // in one step.
    Depth = depth;
    return true;
  }
};

TMonitorLock::TMonitorLock() : FImpl(new TImpl) {}
TMonitorLock::~TMonitorLock() { delete FImpl; }

void TMonitorLock::Enter() {
  std::unique_lock<std::mutex> l(FImpl->M);
  FImpl->Acquire(l, true, {}, 1);
}

bool TMonitorLock::TryEnter(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> l(FImpl->M);
  // With 0 the deadline has passed by the time Acquire would sleep, so the call gives up after the
  // short spin.
  return FImpl->Acquire(l, timeoutMs == INFINITE_WAIT, DeadlineAfter(timeoutMs == INFINITE_WAIT ? 0 : timeoutMs), 1);
}

void TMonitorLock::Exit() {
  std::unique_lock<std::mutex> l(FImpl->M);
  // A call from a thread that does not hold the lock changes nothing.
  if (FImpl->Owner != std::this_thread::get_id()) return;
  if (--FImpl->Depth == 0) {
    FImpl->Owner = std::thread::id();
    FImpl->Free.notify_one();
  }
}

bool TMonitorLock::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> l(FImpl->M);
  if (FImpl->Owner != std::this_thread::get_id()) return false;
  const int depth = FImpl->Depth;
  FImpl->Owner = std::thread::id();
  FImpl->Depth = 0;
  FImpl->Free.notify_one();
  TImpl::TWaiter me;
  // M stays held from the release of the lock until the sleep begins, so a thread that enters next
  // and pulses finds this node in the list.
  auto it = FImpl->Waiters.insert(FImpl->Waiters.end(), &me);
  const auto deadline = DeadlineAfter(timeoutMs == INFINITE_WAIT ? 0 : timeoutMs);
  while (!me.Pulsed) {
    if (timeoutMs == INFINITE_WAIT) {
      me.CV.wait(l);
    } else if (me.CV.wait_until(l, deadline) == std::cv_status::timeout) {
      break;
    }
  }
  // A pulse has already removed the node and made the iterator invalid. One that arrives just as
  // the time runs out still counts: Pulsed is set, and Wait returns true.
  if (!me.Pulsed) FImpl->Waiters.erase(it);
  // Taking the lock back has no time limit, so Wait can return later than timeoutMs.
  FImpl->Acquire(l, true, {}, depth);
  return me.Pulsed;
}

void TMonitorLock::Pulse() {
  std::unique_lock<std::mutex> l(FImpl->M);
  if (FImpl->Waiters.empty()) return;
  TImpl::TWaiter* w = FImpl->Waiters.front();
  FImpl->Waiters.pop_front();
  w->Pulsed = true;
  // Notified with M held: the condition variable is on the waiter's stack, and Wait cannot return
  // and destroy it before M is free.
  w->CV.notify_one();
}

void TMonitorLock::PulseAll() {
  std::unique_lock<std::mutex> l(FImpl->M);
  for (TImpl::TWaiter* w : FImpl->Waiters) {
    w->Pulsed = true;
    w->CV.notify_one();
  }
  FImpl->Waiters.clear();
}

bool TMonitorLock::HeldByCurrentThread() const {
  std::unique_lock<std::mutex> l(FImpl->M);
  return FImpl->Owner == std::this_thread::get_id();
}

// ---------------------------------------------------------------------------
// Events

struct TLightweightEvent::TImpl {
  mutable std::mutex M;
  std::condition_variable CV;
  bool Set = false;
};

TLightweightEvent::TLightweightEvent(bool initialState) : FImpl(new TImpl) { FImpl->Set = initialState; }
TLightweightEvent::~TLightweightEvent() { delete FImpl; }

void TLightweightEvent::SetEvent() {
  std::lock_guard<std::mutex> l(FImpl->M);
  FImpl->Set = true;
  FImpl->CV.notify_all();
}

void TLightweightEvent::ResetEvent() {
  std::lock_guard<std::mutex> l(FImpl->M);
  FImpl->Set = false;
}

bool TLightweightEvent::IsSet() const {
  std::lock_guard<std::mutex> l(FImpl->M);
  return FImpl->Set;
}

TWaitResult TLightweightEvent::WaitFor(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> l(FImpl->M);
  if (timeoutMs == TMonitorLock::INFINITE_WAIT) {
    // The flag is tested before sleeping and after each wake-up, so a ResetEvent that gets M first
    // keeps the thread waiting.
    FImpl->CV.wait(l, [this] { return FImpl->Set; });
    return TWaitResult::wrSignaled;
  }
  return FImpl->CV.wait_until(l, DeadlineAfter(timeoutMs), [this] { return FImpl->Set; }) ? TWaitResult::wrSignaled
                                                                                          : TWaitResult::wrTimeout;
}

struct TCountdownEvent::TImpl {
  mutable std::mutex M;
  std::condition_variable CV;
  int32_t Count = 0;
};

TCountdownEvent::TCountdownEvent(int32_t count) : FImpl(new TImpl) { FImpl->Count = count < 0 ? 0 : count; }
TCountdownEvent::~TCountdownEvent() { delete FImpl; }

bool TCountdownEvent::Signal(int32_t count) {
  std::lock_guard<std::mutex> l(FImpl->M);
  if (FImpl->Count <= 0) return false;
  // Stops at 0, since WaitFor tests for exactly 0: with 3 left, Signal(5) gives 0 and not -2.
  FImpl->Count = count >= FImpl->Count ? 0 : FImpl->Count - count;
  if (FImpl->Count == 0) FImpl->CV.notify_all();
  return true;
}

void TCountdownEvent::Reset(int32_t count) {
  std::lock_guard<std::mutex> l(FImpl->M);
  FImpl->Count = count < 0 ? 0 : count;
  // A reset to 0 or below completes the countdown and releases the waiting threads.
  if (FImpl->Count == 0) FImpl->CV.notify_all();
}

int32_t TCountdownEvent::CurrentCount() const {
  std::lock_guard<std::mutex> l(FImpl->M);
  return FImpl->Count;
}

TWaitResult TCountdownEvent::WaitFor(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> l(FImpl->M);
  auto done = [this] { return FImpl->Count == 0; };
  if (timeoutMs == TMonitorLock::INFINITE_WAIT) {
    FImpl->CV.wait(l, done);
    return TWaitResult::wrSignaled;
  }
  return FImpl->CV.wait_until(l, DeadlineAfter(timeoutMs), done) ? TWaitResult::wrSignaled : TWaitResult::wrTimeout;
}
