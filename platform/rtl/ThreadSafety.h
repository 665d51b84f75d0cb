// What a lock guards, said where the compiler can check it: clang's thread
// safety analysis (-Wthread-safety, on in every clang build) warns
// when a member marked ZV_GUARDED_BY(lock) is touched without the lock, when
// a function marked ZV_REQUIRES(lock) is called without it, and when a lock
// taken is not given back. Under other compilers every macro is empty.
//
// The standard library's mutexes carry no annotations, so a lock the
// analysis should see is one of the annotated types below (TZvMutex over
// std::mutex and its kin, TCriticalSection and TMonitorLock of SyncObjs.h)
// and is held through an annotated scope object (TZvLock, TZvUniqueLock,
// TZvSharedLock, TCriticalSectionGuard, TMonitorGuard).
//
// The analysis does not know re-entrant locks: a function that takes a
// recursive lock it already holds is flagged, a nested call through another
// function is not. Where a lock is taken in one function and given back in
// another by design (LockList ... UnlockList), that one function carries
// ZV_NO_THREAD_SAFETY_ANALYSIS and a comment saying why.
#pragma once

#include <condition_variable>
#include <mutex>
#include <shared_mutex>

#if defined(__clang__)
#define ZV_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define ZV_THREAD_ANNOTATION(x)
#endif

// The class is a lock; the text names its kind in the warnings.
#define ZV_CAPABILITY(kind) ZV_THREAD_ANNOTATION(capability(kind))
// The class holds a lock for its lifetime (a scope object).
#define ZV_SCOPED_CAPABILITY ZV_THREAD_ANNOTATION(scoped_lockable)
// The member is read and written only with the lock held.
#define ZV_GUARDED_BY(x) ZV_THREAD_ANNOTATION(guarded_by(x))
// What the pointer member points to is read and written only with the lock held.
#define ZV_PT_GUARDED_BY(x) ZV_THREAD_ANNOTATION(pt_guarded_by(x))
// The caller holds the lock (exclusively, or at least shared).
#define ZV_REQUIRES(...) ZV_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ZV_REQUIRES_SHARED(...) ZV_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
// The function takes the lock and returns holding it (no argument: the object itself).
#define ZV_ACQUIRE(...) ZV_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ZV_ACQUIRE_SHARED(...) ZV_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
// The function gives the lock back.
#define ZV_RELEASE(...) ZV_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define ZV_RELEASE_SHARED(...) ZV_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
// The function holds the lock when it returns the value given first.
#define ZV_TRY_ACQUIRE(...) ZV_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define ZV_TRY_ACQUIRE_SHARED(...) ZV_THREAD_ANNOTATION(try_acquire_shared_capability(__VA_ARGS__))
// The caller must not hold the lock (the function takes it itself).
#define ZV_EXCLUDES(...) ZV_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// The function returns a reference to the lock given.
#define ZV_RETURN_CAPABILITY(x) ZV_THREAD_ANNOTATION(lock_returned(x))
// The function is not checked; say beside it why.
#define ZV_NO_THREAD_SAFETY_ANALYSIS ZV_THREAD_ANNOTATION(no_thread_safety_analysis)

// A standard mutex (std::mutex, std::recursive_mutex, std::timed_mutex,
// std::recursive_timed_mutex, std::shared_mutex) as a lock the analysis sees.
// Native() is the mutex itself, for a condition variable's unique_lock.
template <class M>
class ZV_CAPABILITY("mutex") TZvMutexOf {
 public:
  TZvMutexOf() = default;
  TZvMutexOf(const TZvMutexOf&) = delete;
  TZvMutexOf& operator=(const TZvMutexOf&) = delete;

  void lock() ZV_ACQUIRE() { FM.lock(); }
  void unlock() ZV_RELEASE() { FM.unlock(); }
  bool try_lock() ZV_TRY_ACQUIRE(true) { return FM.try_lock(); }
  template <class D>
  bool try_lock_for(const D& d) ZV_TRY_ACQUIRE(true) {
    return FM.try_lock_for(d);
  }
  void lock_shared() ZV_ACQUIRE_SHARED() { FM.lock_shared(); }
  void unlock_shared() ZV_RELEASE_SHARED() { FM.unlock_shared(); }
  M& Native() { return FM; }

 private:
  M FM;
};

using TZvMutex = TZvMutexOf<std::mutex>;
using TZvRecursiveMutex = TZvMutexOf<std::recursive_mutex>;
using TZvRecursiveTimedMutex = TZvMutexOf<std::recursive_timed_mutex>;
using TZvSharedMutex = TZvMutexOf<std::shared_mutex>;

// Holds a lock exclusively for one scope.
template <class M>
class ZV_SCOPED_CAPABILITY TZvLock {
 public:
  explicit TZvLock(M& m) ZV_ACQUIRE(m) : FM(m) { FM.lock(); }
  // Takes over a lock the caller holds (after a successful try_lock).
  TZvLock(M& m, std::adopt_lock_t) ZV_REQUIRES(m) : FM(m) {}
  ~TZvLock() ZV_RELEASE() { FM.unlock(); }
  TZvLock(const TZvLock&) = delete;
  TZvLock& operator=(const TZvLock&) = delete;

 private:
  M& FM;
};
template <class M>
TZvLock(M&) -> TZvLock<M>;
template <class M>
TZvLock(M&, std::adopt_lock_t) -> TZvLock<M>;

// Holds a lock shared for one scope.
template <class M>
class ZV_SCOPED_CAPABILITY TZvSharedLock {
 public:
  explicit TZvSharedLock(M& m) ZV_ACQUIRE_SHARED(m) : FM(m) { FM.lock_shared(); }
  ~TZvSharedLock() ZV_RELEASE() { FM.unlock_shared(); }
  TZvSharedLock(const TZvSharedLock&) = delete;
  TZvSharedLock& operator=(const TZvSharedLock&) = delete;

 private:
  M& FM;
};
template <class M>
TZvSharedLock(M&) -> TZvSharedLock<M>;

// Holds a standard mutex for one scope and lends it to a condition variable:
// Wait gives the lock up while it sleeps and has it again when it returns,
// so for the analysis the lock is held throughout. A deferred lock starts
// free; lock and unlock take and give it back within the scope.
template <class M>
class ZV_SCOPED_CAPABILITY TZvUniqueLock {
 public:
  explicit TZvUniqueLock(TZvMutexOf<M>& m) ZV_ACQUIRE(m) : FM(m) {
    FM.lock();
    FOwns = true;
  }
  TZvUniqueLock(TZvMutexOf<M>& m, std::defer_lock_t) ZV_EXCLUDES(m) : FM(m) {}
  ~TZvUniqueLock() ZV_RELEASE() {
    if (FOwns) FM.unlock();
  }
  TZvUniqueLock(const TZvUniqueLock&) = delete;
  TZvUniqueLock& operator=(const TZvUniqueLock&) = delete;

  void lock() ZV_ACQUIRE() {
    FM.lock();
    FOwns = true;
  }
  void unlock() ZV_RELEASE() {
    FOwns = false;
    FM.unlock();
  }
  bool owns_lock() const { return FOwns; }

  template <class CV>
  void Wait(CV& cv) {
    TLent l(FM);
    cv.wait(l.L);
  }
  template <class CV, class P>
  void Wait(CV& cv, P pred) {
    TLent l(FM);
    cv.wait(l.L, pred);
  }
  template <class CV, class D, class P>
  bool WaitFor(CV& cv, const D& d, P pred) {
    TLent l(FM);
    return cv.wait_for(l.L, d, pred);
  }
  template <class CV, class T>
  std::cv_status WaitUntil(CV& cv, const T& t) {
    TLent l(FM);
    return cv.wait_until(l.L, t);
  }

 private:
  // The held mutex lent to the condition variable, which has it again
  // whenever it returns or throws; it stays this object's.
  struct TLent {
    explicit TLent(TZvMutexOf<M>& m) : L(m.Native(), std::adopt_lock) {}
    ~TLent() { L.release(); }
    std::unique_lock<M> L;
  };
  TZvMutexOf<M>& FM;
  bool FOwns = false;
};
template <class M>
TZvUniqueLock(TZvMutexOf<M>&) -> TZvUniqueLock<M>;
template <class M>
TZvUniqueLock(TZvMutexOf<M>&, std::defer_lock_t) -> TZvUniqueLock<M>;
