// Scope objects for the clean-up a block owes however it is left: a closure run on scope exit and a value put
// back on scope exit.
#pragma once

#include <exception>
#include <utility>

// Runs its closure when the scope ends, by a normal exit, a return or an exception. When the scope is left by
// an exception and the closure raises too, the closure's exception is dropped so that the first failure, the
// one the caller can do something about, reaches it; on a normal exit the closure's exception propagates.
template <class F>
class TZvScopeExit {
 public:
  explicit TZvScopeExit(F AFunc) : fFunc(std::move(AFunc)), fUncaught(std::uncaught_exceptions()) {}
  TZvScopeExit(const TZvScopeExit&) = delete;
  TZvScopeExit& operator=(const TZvScopeExit&) = delete;
  ~TZvScopeExit() noexcept(false) {
    if (!fArmed) return;
    if (std::uncaught_exceptions() > fUncaught) {
      try {
        fFunc();
      } catch (...) {  // the exception already in flight is the one the caller must see
      }
    } else {
      fFunc();
    }
  }
  // The clean-up is no longer owed (the work it undoes was handed on).
  void Release() noexcept { fArmed = false; }

 private:
  F fFunc;
  int fUncaught;
  bool fArmed = true;
};

// Sets a variable for the scope's life and puts the old value back when the scope ends.
template <class T>
class TZvRestore {
 public:
  TZvRestore(T& AVar, T AValue) : fVar(AVar), fOld(std::move(AVar)) { fVar = std::move(AValue); }
  TZvRestore(const TZvRestore&) = delete;
  TZvRestore& operator=(const TZvRestore&) = delete;
  ~TZvRestore() { fVar = std::move(fOld); }

 private:
  T& fVar;
  T fOld;
};
