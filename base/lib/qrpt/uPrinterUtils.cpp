/*
 * Settles which printer the calling thread prints to, remembering the choice per thread between
 * calls. ZvCheckAvailablePrinters asks ZvGetPrinterIndex for an index, stores it and applies it to
 * the thread's printer; the form-level check wraps that and turns the "no printer" error into a
 * message. The search tries its sources in a fixed order and goes on to the next when one fails.
 */
#include "uPrinterUtils.h"

#include <memory>
#include <mutex>

#include "Forms.h"
#include "QRPrntr.h"
#include "Thread.Printers.h"
#include "Thread.Vars.h"
#include "fSelectPrinterDlg.h"
#include "uError.h"
#include "uFunc.h"
#include "uMixFunc.h"
#include "uPrinterIndexFix.h"

namespace {

// Made on the thread's first call of SavePrinterIndexes, so threads never share a remembered index
// and no lock is needed.
thread_local std::unique_ptr<TSavePrinterIndexes> tSavePrinterIndexes;

void FreeSavePrinterIndexes() { tSavePrinterIndexes.reset(); }

int PrinterCount() { return static_cast<int>(ThreadPrinter()->PrinterEntries().size()); }

// Last resort of the search: -1 without printers, the user's pick when asking is allowed and there
// is a choice, else printer 0. A lone printer is taken without asking.
int iGetIndexByUser(bool AskUser) {
  TZvPrintLogScope scope(u"ZvGetPrinterIndex.iGetIndexByUser");
  int count = PrinterCount();
  if (count == 0) return -1;
  if (AskUser && count > 1) return ZvSelectPrinterDialog(ThreadPrinter()->Printers(), 0);
  try {
    CFxPrinterIndexFix::ChangePrinterIndex(ThreadPrinter(), 0);
    return ThreadPrinter()->GetPrinterIndex();
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

TSavePrinterIndexes& SavePrinterIndexes() {
  static std::once_flag registered;
  // Registered once for the process, though the procedure frees just the object of the thread that
  // runs it.
  std::call_once(registered, [] { RegisterFinalizeProc(FreeSavePrinterIndexes); });
  if (!tSavePrinterIndexes) tSavePrinterIndexes = std::make_unique<TSavePrinterIndexes>();
  return *tSavePrinterIndexes;
}

int ZvGetPrinterIndex(bool AskUser) {
  TZvPrintLogScope scope(u"ZvGetPrinterIndex");
  TThreadPrinter* printer = ThreadPrinter();
  TSavePrinterIndexes& saved = SavePrinterIndexes();
  int before = PrinterCount();
  int remembered = saved.ZRLPrinterIndex;
  // The name has to be read before Refresh, since afterwards the same index may mean another
  // printer. On a thread's first call remembered is -1 and the name stays empty.
  UnicodeString name = remembered >= 0 && remembered < before ? printer->Printers()[remembered] : UnicodeString();
  printer->Refresh();
  int after = PrinterCount();
  int result = -1;
  // Only the counts are compared. With 3 printers before and after and 1 remembered, the printer's
  // own current index is used, capped at 2.
  if (after == before && remembered >= 0 && remembered < after) {
    try {
      result = std::min(printer->GetPrinterIndex(), after - 1);
    } catch (const Exception& e) {
      // This one case is known by its message text alone, so a change of that wording would make
      // it escape to the caller.
      if (e.Message() != u"There is no default printer currently selected") throw;
      result = iGetIndexByUser(AskUser);
    }
  } else {
    bool found = false;
    if (!name.empty()) {
      try {
        std::vector<UnicodeString> names = printer->Printers();
        for (size_t i = 0; i < names.size() && !found; ++i)
          if (names[i] == name) {
            // The remarks "1", "2" and "3" tell in the print log which step chose the printer.
            CFxPrinterIndexFix::ChangePrinterIndex(printer, static_cast<int>(i), u"1");
            result = printer->GetPrinterIndex();
            found = true;
          }
      } catch (const std::exception&) {
        found = false;
      }
    }
    if (!found) {
      try {
        // Raises when the default printer is unusable, which skips the change to index -1 and lets
        // the search go on.
        ZvCheckDefaultPrinter();
        CFxPrinterIndexFix::ChangePrinterIndex(printer, -1, u"2");
        result = printer->GetPrinterIndex();
        found = true;
      } catch (const std::exception&) {
        found = false;
      }
    }
    if (!found && CFxTerminalServer::IsTerminalSession()) {
      try {
        std::vector<UnicodeString> names = printer->Printers();
        // Takes the first printer whose session id equals the current session's.
        for (size_t i = 0; i < names.size() && !found; ++i)
          if (CFxTerminalServer::GetPrinterSessionId(names[i]) == CFxTerminalServer::GetSessionId()) {
            CFxPrinterIndexFix::ChangePrinterIndex(printer, static_cast<int>(i), u"3");
            result = printer->GetPrinterIndex();
            found = true;
          }
      } catch (const std::exception&) {
        found = false;
      }
    }
    if (!found) result = iGetIndexByUser(AskUser);
  }
  saved.fPrinterIndexToRestore = -1;
  return result;
}

void ZvCheckAvailablePrinters() {
  TZvPrintLogScope scope(u"ZvCheckAvailablePrinters");
  TSavePrinterIndexes& saved = SavePrinterIndexes();
  try {
    saved.ZRLPrinterIndex = ZvGetPrinterIndex(true);
  } catch (...) {
    // Whatever went wrong in the search becomes -1, so callers see the single error 11800 below.
    saved.ZRLPrinterIndex = -1;
  }
  if (saved.ZRLPrinterIndex < 0)
    throw ZvError(11800, u"Není možné tisknout. Není definována žádná tiskárna nebo není definována výchozí tiskárna.",
                  esFatal);
  CFxLog::Log(ZvPrintLog(), llDebug, TZvPrintLog::FormatPrinterIndexIn(saved.ZRLPrinterIndex, u"ZvCheckAvailablePrinters"));
  CFxPrinterIndexFix::ChangePrinterIndex(ThreadPrinter(), saved.ZRLPrinterIndex);
  CFxLog::Log(ZvPrintLog(), llDebug, TZvPrintLog::FormatPrinterIndexOut(TZvLogPrinterOf(*ThreadPrinter())));
}

bool ZvAreThereAvailablePrinters(TCustomForm* AForm) {
  try {
    ZvCheckAvailablePrinters();
  } catch (const ZvError& e) {
    // Other error codes go on unchanged; only the missing printer is shown and turned into a
    // silent abort.
    if (e.ErrorCode() != 11800) throw;
    ZvShowMessage(u"Informační sdělení", e.Message(), mdStop, dynamic_cast<TForm*>(AForm), false, 0);
    throw EAbort(u"Operation aborted");
  }
  return true;
}

void ZvCheckDefaultPrinter() {
  static const TZvDefaultPrinterTexts texts{
      u"V systému není zvolena výchozí tiskárna.",
      u"Výchozí tiskárna %s nebyla v systému nalezena. [metoda hledání = %s]",
      u"V systému není dostupná žádná nainstalovaná  tiskárna.", u"ZvCheckDefaultPrinter"};
  ZvCheckDefaultPrinterOf(ThreadPrinter(), texts);
}
