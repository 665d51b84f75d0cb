// The change of a thread printer's index that also drops its device mode,
// so the new printer starts from its driver's defaults; the print log and
// the printer as that log reads it.
#pragma once

#include "uLogs.h"

class TPrinter;
class TThreadPrinter;

// The process's print log ("Print").
TZvCustomLog* ZvPrintLog();

// Enter and leave lines of the print log around a scope.
class TZvPrintLogScope {
 public:
  explicit TZvPrintLogScope(const char16_t* AName) : fName(AName) { CFxLog::Log(ZvPrintLog(), llEnter, fName); }
  ~TZvPrintLogScope() { CFxLog::Log(ZvPrintLog(), llLeave, fName); }
  TZvPrintLogScope(const TZvPrintLogScope&) = delete;
  TZvPrintLogScope& operator=(const TZvPrintLogScope&) = delete;

 private:
  const char16_t* fName;
};

// A printer as the print log's texts read it.
class TZvLogPrinterOf : public IZvLogPrinter {
 public:
  explicit TZvLogPrinterOf(TPrinter& APrinter) : fPrinter(APrinter) {}
  int PrinterIndex() const override;
  int PrinterCount() const override;
  void GetPrinter(UnicodeString& device, UnicodeString& driver, UnicodeString& port,
                  intptr_t& deviceMode) const override;

 private:
  TPrinter& fPrinter;
};

class CFxPrinterIndexFix {
 public:
  CFxPrinterIndexFix() = delete;
  // Nothing for nil. Sets the index under the printing lock (an index out
  // of range is refused by the printer), then selects the same device,
  // driver and port again without a device mode. ARemark goes into the
  // print log's line of the change.
  static void ChangePrinterIndex(TThreadPrinter* APrinter, int ANewIndex, StringView ARemark = {});
};
