// Making sure the calling thread's printer points at a usable printer
// before anything is printed: the one this thread settled on last when
// the printer list did not change, else the same printer by name, the
// system's default, a printer of the user's terminal session, or one the
// user picks.
#pragma once

#include "Classes.h"

class TCustomForm;

// One per thread: the printer index the thread last settled on.
class TSavePrinterIndexes {
 public:
  int ZRLPrinterIndex = -1;

 private:
  friend int ZvGetPrinterIndex(bool AskUser);
  int fPrinterIndexToRestore = -1;
};
TSavePrinterIndexes& SavePrinterIndexes();

// The index the thread's printer should use, -1 when none.
int ZvGetPrinterIndex(bool AskUser);
// Settles the thread's printer (ZvError 11800 when there is none to use).
void ZvCheckAvailablePrinters();
// ZvCheckAvailablePrinters with its error shown to the user, then EAbort.
bool ZvAreThereAvailablePrinters(TCustomForm* AForm);
// ZvError when the system's default printer is missing or not installed.
void ZvCheckDefaultPrinter();
