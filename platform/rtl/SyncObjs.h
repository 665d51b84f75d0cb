// Stand-in for the platform's synchronization objects: the critical
// section, re-entrant for the thread that holds it.
#pragma once

#include <cstdint>

#include "ThreadSafety.h"

class ZV_CAPABILITY("critical section") TCriticalSection {
 public:
  TCriticalSection();
  ~TCriticalSection();
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void Enter() ZV_ACQUIRE();
  void Leave() ZV_RELEASE();
  // Takes the lock without waiting; true also when this thread already
  // holds it (every successful call is paired with one Leave).
  bool TryEnter() ZV_TRY_ACQUIRE(true);
  void Acquire() ZV_ACQUIRE() { Enter(); }
  void Release() ZV_RELEASE() { Leave(); }
  // The names a scope object calls.
  void lock() ZV_ACQUIRE() { Enter(); }
  void unlock() ZV_RELEASE() { Leave(); }
  // Whether the calling thread holds the lock.
  bool HeldByCurrentThread() const;

 private:
  struct TImpl;
  TImpl* FImpl;
};

// Holds a critical section for one scope (TZvLock of ThreadSafety.h; with
// std::adopt_lock it takes over one the caller holds).
using TCriticalSectionGuard = TZvLock<TCriticalSection>;

// The platform's monitor: a re-entrant lock with wait, pulse and pulse-all.
// Wait gives up every level the calling thread holds and takes them all
// back before it returns; a pulse with nobody waiting is lost.
class ZV_CAPABILITY("monitor") TMonitorLock {
 public:
  TMonitorLock();
  ~TMonitorLock();
  TMonitorLock(const TMonitorLock&) = delete;
  TMonitorLock& operator=(const TMonitorLock&) = delete;

  void Enter() ZV_ACQUIRE();
  // Waits at most timeoutMs (0: only tries; INFINITE_WAIT: without limit).
  bool TryEnter(uint32_t timeoutMs = 0) ZV_TRY_ACQUIRE(true);
  void Exit() ZV_RELEASE();
  // The names a scope object calls.
  void lock() ZV_ACQUIRE() { Enter(); }
  void unlock() ZV_RELEASE() { Exit(); }
  // The caller must hold the lock. True when a pulse woke it, false on
  // time-out.
  bool Wait(uint32_t timeoutMs) ZV_REQUIRES(this);
  void Pulse();
  void PulseAll();
  bool HeldByCurrentThread() const;

  static constexpr uint32_t INFINITE_WAIT = 0xFFFFFFFFu;

 private:
  struct TImpl;
  TImpl* FImpl;
};

// Holds a monitor for one scope, as TCriticalSectionGuard does.
using TMonitorGuard = TZvLock<TMonitorLock>;

enum class TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// A manual-reset event.
class TLightweightEvent {
 public:
  explicit TLightweightEvent(bool initialState = false);
  ~TLightweightEvent();
  TLightweightEvent(const TLightweightEvent&) = delete;
  TLightweightEvent& operator=(const TLightweightEvent&) = delete;
  void SetEvent();
  void ResetEvent();
  bool IsSet() const;
  TWaitResult WaitFor(uint32_t timeoutMs = TMonitorLock::INFINITE_WAIT);

 private:
  struct TImpl;
  TImpl* FImpl;
};

// Set once Signal has been called count times.
class TCountdownEvent {
 public:
  explicit TCountdownEvent(int32_t count);
  ~TCountdownEvent();
  TCountdownEvent(const TCountdownEvent&) = delete;
  TCountdownEvent& operator=(const TCountdownEvent&) = delete;
  // False when the count was already 0.
  bool Signal(int32_t count = 1);
  void Reset(int32_t count);
  int32_t CurrentCount() const;
  TWaitResult WaitFor(uint32_t timeoutMs = TMonitorLock::INFINITE_WAIT);

 private:
  struct TImpl;
  TImpl* FImpl;
};
