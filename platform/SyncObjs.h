// Stand-in for the platform's synchronization objects: the critical
// section, re-entrant for the thread that holds it.
#pragma once

class TCriticalSection {
 public:
  TCriticalSection();
  ~TCriticalSection();
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void Enter();
  void Leave();
  // Takes the lock without waiting; true also when this thread already
  // holds it (every successful call is paired with one Leave).
  bool TryEnter();
  void Acquire() { Enter(); }
  void Release() { Leave(); }
  // Whether the calling thread holds the lock.
  bool HeldByCurrentThread() const;

 private:
  struct TImpl;
  TImpl* FImpl;
};

// Holds a critical section for one scope.
class TCriticalSectionGuard {
 public:
  explicit TCriticalSectionGuard(TCriticalSection& cs) : FCS(cs) { FCS.Enter(); }
  ~TCriticalSectionGuard() { FCS.Leave(); }
  TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
  TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

 private:
  TCriticalSection& FCS;
};
