/*
 * Carries calls from other threads to the main thread through one queue guarded by gLock.
 * Synchronize sleeps until CheckSynchronize has run its call and rethrows what it threw, while
 * Queue returns without waiting. On the main thread both run the procedure at once, ahead of calls
 * still queued.
 */
#include "ThreadSync.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace {

struct TSyncCall {
  std::function<void()> Proc;
  bool Wait = false;
  bool Done = false;
  std::exception_ptr Error;
};

std::mutex gLock;
std::condition_variable gDone;
std::deque<std::shared_ptr<TSyncCall>> gCalls;
std::function<void()> gWake;
thread_local bool tStandsIn = false;

void Enqueue(const std::shared_ptr<TSyncCall>& c) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> g(gLock);
    gCalls.push_back(c);
    wake = gWake;
  }
  // Called on a copy with gLock released, so the hook may use the queue itself without
  // deadlocking.
  if (wake) wake();
}

}  // namespace

// On Linux the initial thread's id equals the process id.
bool TThread::IsMainThread() { return tStandsIn || static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

TThread::TMainThreadStandIn::TMainThreadStandIn() : fWas(tStandsIn) { tStandsIn = true; }
TThread::TMainThreadStandIn::~TMainThreadStandIn() { tStandsIn = fWas; }

void TThread::Synchronize(const std::function<void()>& AProc) {
  if (IsMainThread()) {
    AProc();
    return;
  }
  auto c = std::make_shared<TSyncCall>();
  c->Proc = AProc;
  c->Wait = true;
  Enqueue(c);
  std::unique_lock<std::mutex> l(gLock);
  // gDone wakes every waiter, so each tests its own record.
  gDone.wait(l, [&] { return c->Done; });
  if (c->Error) std::rethrow_exception(c->Error);
}

void TThread::Queue(const std::function<void()>& AProc) {
  if (IsMainThread()) {
    AProc();
    return;
  }
  auto c = std::make_shared<TSyncCall>();
  c->Proc = AProc;
  Enqueue(c);
}

bool TThread::CheckSynchronize() {
  if (!IsMainThread()) return false;
  bool ran = false;
  for (;;) {
    std::shared_ptr<TSyncCall> c;
    {
      std::lock_guard<std::mutex> g(gLock);
      if (gCalls.empty()) break;
      c = gCalls.front();
      gCalls.pop_front();
    }
    ran = true;
    try {
      c->Proc();
    } catch (...) {
      // A queued call has nobody to tell: its failure is dropped.
      if (c->Wait) c->Error = std::current_exception();
    }
    std::lock_guard<std::mutex> g(gLock);
    // Set under gLock after Error is stored, so the woken waiter sees the exception.
    c->Done = true;
    gDone.notify_all();
  }
  return ran;
}

void TThread::SetWakeMainThread(std::function<void()> AWake) {
  std::lock_guard<std::mutex> g(gLock);
  gWake = std::move(AWake);
}
