/*
 * Keeps one printer per thread in a thread-local pointer and serialises printing through a single
 * process-wide lock. Initialization installs the loading thread's printer as the global one and
 * registers a cleanup for other threads; finalization undoes both.
 */
#include "Thread.Printers.h"

#include <mutex>

#include "Thread.Vars.h"
#include "iZRLScope.h"

namespace {

// Recursive, because SetPrinterIndex takes it again when its caller already holds it through
// LockPrint or EnterPrintLock; a plain mutex would deadlock there.
std::recursive_mutex gPrintLock;
thread_local TThreadPrinter* tPrinter = nullptr;

// Frees the calling thread's printer unless it is the global one.
void CleanupThreadPrinter() {
  if (!tPrinter) return;
  // SetPrinter hands back the previous printer, so swapping null in and out reads the global one.
  TPrinter* global = SetPrinter(nullptr);
  SetPrinter(global);
  if (tPrinter == global) return;
  delete tPrinter;
  tPrinter = nullptr;
}

}  // namespace

void TThreadPrinter::LockPrint(const TProcRef& AProc) {
  std::lock_guard<std::recursive_mutex> g(gPrintLock);
  if (AProc) AProc();
}

void TThreadPrinter::EnterPrintLock() { gPrintLock.lock(); }

void TThreadPrinter::LeavePrintLock() { gPrintLock.unlock(); }

void TThreadPrinter::SetPrinterIndex(int Value) {
  LockPrint([&] {
    TPrinter* old = ::SetPrinter(this);
    TZvScopeExit atEnd([&] { ::SetPrinter(old); });
    TPrinter::SetPrinterIndex(Value);
  });
}

TThreadPrinter* ThreadPrinter() {
  if (!tPrinter) tPrinter = new TThreadPrinter;
  return tPrinter;
}

void Thread_PrintersInitialization() {
  SetPrinter(ThreadPrinter());
  RegisterFinalizeProc(CleanupThreadPrinter);
}

void Thread_PrintersFinalization() {
  UnregisterFinalizeProc(CleanupThreadPrinter);
  // The unloading thread's printer: the global one goes with the unit.
  if (!tPrinter) return;
  TPrinter* global = SetPrinter(nullptr);
  if (global != tPrinter) {
    SetPrinter(global);
    return;
  }
  delete tPrinter;
  tPrinter = nullptr;
}
