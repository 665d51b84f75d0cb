// A printer object per thread with a process-wide printing lock, so that
// printing from worker threads does not share the platform's one global
// printer. The main thread's printer is the global printer.
#pragma once

#include "Core.Types.h"
#include "Printers.h"

class TThreadPrinter : public TPrinter {
 public:
  // Runs AProc holding the printing lock (released also when it raises):
  // one print job at a time in the process.
  static void LockPrint(const TProcRef& AProc);
  // The same lock over a span that is not one call (a constructor and its
  // bases); every Enter is matched by a Leave on the same thread.
  static void EnterPrintLock();
  static void LeavePrintLock();
  int GetPrinterIndex() const { return PrinterIndex(); }
  // Under the printing lock: installs this printer as the global one for
  // the change of index, then puts the previous one back (also when the
  // index is refused).
  void SetPrinterIndex(int Value);
};

// The calling thread's printer, made on first use.
TThreadPrinter* ThreadPrinter();

void Thread_PrintersInitialization();
void Thread_PrintersFinalization();
