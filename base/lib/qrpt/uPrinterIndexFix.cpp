/*
 * Moves a thread's printer to another index and writes each stage to the print log: the index
 * asked for, the index reached and the names selected again. An adapter lets the log's texts read
 * the live printer.
 */
#include "uPrinterIndexFix.h"

#include "Thread.Printers.h"

TZvCustomLog* ZvPrintLog() { return ZvLogByName(u"Print"); }

int TZvLogPrinterOf::PrinterIndex() const { return fPrinter.PrinterIndex(); }

int TZvLogPrinterOf::PrinterCount() const { return static_cast<int>(fPrinter.PrinterEntries().size()); }

void TZvLogPrinterOf::GetPrinter(UnicodeString& device, UnicodeString& driver, UnicodeString& port,
                                 intptr_t& deviceMode) const {
  HGLOBAL mode = 0;
  fPrinter.GetPrinter(device, driver, port, mode);
  deviceMode = static_cast<intptr_t>(mode);
}

void CFxPrinterIndexFix::ChangePrinterIndex(TThreadPrinter* APrinter, int ANewIndex, StringView ARemark) {
  // Opened before the nil test, so a call without a printer still leaves its enter and leave
  // lines.
  TZvPrintLogScope scope(u"CFxPrinterIndexFix.CFxPrinterIndexFix.ChangePrinterIndex");
  TZvCustomLog* log = ZvPrintLog();
  if (!APrinter) return;
  CFxLog::Log(log, llDebug, TZvPrintLog::FormatPrinterIndexIn(ANewIndex, ARemark));
  APrinter->SetPrinterIndex(ANewIndex);
  CFxLog::Log(log, llDebug, TZvPrintLog::FormatPrinterIndexOut(TZvLogPrinterOf(*APrinter)));
  UnicodeString device, driver, port;
  HGLOBAL mode = 0;
  // Must follow the index change to get the new printer's names; the handle received in mode is
  // not passed on.
  APrinter->GetPrinter(device, driver, port, mode);
  CFxLog::Log(log, llDebug, TZvPrintLog::FormatSetPrinterInfo(device, driver, port, 0, {}));
  APrinter->SetPrinter(device, driver, port, 0);
}
