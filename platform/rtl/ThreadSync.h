// The platform thread class's hand-off to the main thread: Synchronize
// runs a call on the main thread while the caller waits (its exception
// travels back to the caller), Queue leaves it there without waiting.
// The main thread runs what is waiting when its loop calls
// CheckSynchronize; the window layer installs a wake-up that makes an idle
// main loop look (WakeMainThread).
#pragma once

#include <functional>

class TThread {
 public:
  TThread() = delete;
  // On the main thread the call runs at once.
  static void Synchronize(const std::function<void()>& AProc);
  static void Queue(const std::function<void()>& AProc);
  // Runs the waiting calls; true when one ran.
  static bool CheckSynchronize();
  // The process's first thread, or one that stands in for it (below).
  static bool IsMainThread();
  // Called whenever a call starts waiting (from the waiting thread).
  static void SetWakeMainThread(std::function<void()> AWake);

  // While open on a thread, that thread stands in for the main thread: it
  // runs the calls handed to the main thread itself, and its own loops run
  // those of other threads. A module runs on its host's user-interface
  // thread, which need not be the process's first one; that one then runs
  // no loop of ours, and a call handed to it would wait for ever. Scopes
  // nest.
  class TMainThreadStandIn {
   public:
    TMainThreadStandIn();
    ~TMainThreadStandIn();
    TMainThreadStandIn(const TMainThreadStandIn&) = delete;
    TMainThreadStandIn& operator=(const TMainThreadStandIn&) = delete;

   private:
    bool fWas;
  };
};
