// Choosing the thread printer's index: the remembered printer, the
// default, the user's choice in the select-printer dialog, and the print
// dialog over our print form (docs/contracts/printing.md).
#include <gtest/gtest.h>

#include <thread>

#include "ExtCtrls.h"
#include "PictureCompare.h"
#include "PrintingFixture.h"
#include "StdCtrls.h"
#include "TestSupport.h"
#include "ZRLMessageBox.h"
#include "fSelectPrinterDlg.h"
#include "iZCLDialogs.h"
#include "qrprnsu.h"
#include "uAppContext.h"
#include "uError.h"
#include "uPrinterUtils.h"
#include "Thread.Vars.h"

namespace {

// The form painted at the screen's corner with the pinned fonts.
std::unique_ptr<TZvCanvas> PaintedForm(TForm& AForm) {
  AForm.SetLeft(0), AForm.SetTop(0);
  AForm.Show();
  // The canvas covers the client area alone, so the window's caption and border are not part of
  // the compared pictures.
  auto canvas = std::make_unique<TZvCanvas>(AForm.ClientWidth(), AForm.ClientHeight());
  ZvPaintControl(&AForm, *canvas);
  AForm.Hide();
  return canvas;
}

// Adds scripted dialogs to the virtual printers. The modal hook, the remembered index and the
// thread's printer all outlive a single test, so TearDown has to put each of them back.
class Selection : public TPrintingTest {
 protected:
  void SetUp() override {
    TPrintingTest::SetUp();
    ZvResetHeadless();
    // The boxes are the framework's form: the script answers and records them.
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    fOldPrinter = SetPrinter(nullptr);
    SetPrinter(fOldPrinter);
  }
  void TearDown() override {
    // Tests install lambdas that capture their own locals by reference. Once the body has ended
    // those are gone, so such a hook must not stay installed.
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    ZvResetHeadless();
    // -1 means that no printer is remembered, which is also what a new thread starts with.
    SavePrinterIndexes().ZRLPrinterIndex = -1;
    TPrintingTest::TearDown();
    // Has to follow the base TearDown: by then the former backend is active again, and the
    // thread's printer drops the entries it read from this test's Backend.
    ThreadPrinter()->Refresh();
  }
  // Replaces the whole list. An empty ADefault stands for a system without a default printer.
  void Printers(std::vector<const char16_t*> ANames, const char16_t* ADefault = u"") {
    Backend.Printers.clear();
    for (const char16_t* n : ANames)
      Backend.Printers.push_back(ZvPrinterDestination(n, UnicodeString(n) + u" drv", u"LPT1:", DM_ALLFIELDS));
    Backend.DefaultName = ADefault;
  }
  TPrinter* fOldPrinter = nullptr;
};

TEST_F(Selection, NoPrinterIsReportedAndAborts) {
  Printers({});
  // The thread's printer may still hold the list of an earlier state, so it is read anew after the
  // backend changes.
  ThreadPrinter()->Refresh();
  EXPECT_EQ(ZvGetPrinterIndex(true), -1);
  try {
    ZvCheckAvailablePrinters();
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 11800);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_EQ(S8(e.Message()),
              "Není možné tisknout. Není definována žádná tiskárna nebo není definována výchozí tiskárna.");
  }
  TForm form(nullptr);
  // The same text that ZvCheckAvailablePrinters raises is shown in a box here, and EAbort then
  // ends the action without a second message.
  EXPECT_THROW(ZvAreThereAvailablePrinters(&form), EAbort);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(S8(boxes[0].Info.Caption), "Informační sdělení");
  EXPECT_EQ(S8(boxes[0].Info.Text),
            "Není možné tisknout. Není definována žádná tiskárna nebo není definována výchozí tiskárna.");
  EXPECT_EQ(boxes[0].Info.Type, mdStop);
  EXPECT_EQ(boxes[0].Info.ParentForm, &form);
}

TEST_F(Selection, TheRememberedPrinterIsFoundAgainByName) {
  Printers({u"P1", u"P2"}, u"P1");
  ThreadPrinter()->Refresh();
  // The remembered index and the printer's own index are separate values, so both are set to P2
  // before the list changes.
  SavePrinterIndexes().ZRLPrinterIndex = 1;
  CFxPrinterIndexFix::ChangePrinterIndex(ThreadPrinter(), 1);
  // The list unchanged: the printer's own index, within the list.
  EXPECT_EQ(ZvGetPrinterIndex(false), 1);
  // P0 installed before it.
  Backend.Printers.insert(Backend.Printers.begin(), ZvPrinterDestination(u"P0", u"P0 drv", u"LPT2:", DM_ALLFIELDS));
  TPrintLogToMemory log;
  // P2 has moved from 1 to 2 because of the printer inserted in front. The log gives the new index
  // with the old one in parentheses.
  EXPECT_EQ(ZvGetPrinterIndex(false), 2);
  EXPECT_NE(log.Text().find("nastavuji printer index 2(1)"), std::string::npos) << log.Text();
  EXPECT_EQ(S8(ThreadPrinter()->PrinterEntries()[ThreadPrinter()->PrinterIndex()].Device), "P2");
  // ZvCheckAvailablePrinters settles on it.
  ZvCheckAvailablePrinters();
  EXPECT_EQ(SavePrinterIndexes().ZRLPrinterIndex, 2);
}

TEST_F(Selection, WithoutDefaultTheUserChooses) {
  Printers({u"P1", u"P2", u"P3"});
  ThreadPrinter()->Refresh();
  SavePrinterIndexes().ZRLPrinterIndex = 2;
  // Removes P3, the printer the remembered index 2 stood for. As there is no default either,
  // nothing is left to fall back on and the dialog has to ask.
  Backend.Printers.pop_back();
  bool shown = false;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* d = dynamic_cast<TZvSelectPrinterDialog*>(f);
    // A failed ASSERT leaves only the lambda and not the test, so the modal result would then stay
    // unset.
    ASSERT_NE(d, nullptr);
    shown = true;
    EXPECT_EQ(S8(d->Caption()), "Výběr tiskárny");
    EXPECT_FALSE(d->pnHelp->Visible());
    // Two items prove that the list was read again after P3 went, although the test itself did not
    // refresh the printer.
    EXPECT_EQ(d->cedPrinters->Items()->Count(), 2);
    f->SetModalResult(mrCancel);
  });
  EXPECT_EQ(ZvGetPrinterIndex(true), -1);
  EXPECT_TRUE(shown);
  // Chosen: the index is answered, not applied.
  ZvSetModalHook([&](TCustomForm* f) {
    dynamic_cast<TZvSelectPrinterDialog*>(f)->cedPrinters->SetItemIndex(1);
    f->SetModalResult(mrOk);
  });
  // Index 5 lies outside the list of two, so the question is asked again.
  SavePrinterIndexes().ZRLPrinterIndex = 5;
  EXPECT_EQ(ZvGetPrinterIndex(true), 1);
  // One printer: taken without asking.
  Backend.Printers.pop_back();
  shown = false;
  ZvSetModalHook([&](TCustomForm*) { shown = true; });
  EXPECT_EQ(ZvGetPrinterIndex(true), 0);
  EXPECT_FALSE(shown);
}

TEST_F(Selection, DefaultPrinterTextsOfTheUtilities) {
  Printers({u"P1"}, u"X");
  ThreadPrinter()->Refresh();
  auto message = [] {
    try {
      ZvCheckDefaultPrinter();
      return std::string();
    } catch (const ZvError& e) {
      return S8(e.Message());
    }
  };
  // These texts match those of iZvCheckDefaultPrinter except for the QR mark, so the two checks
  // can be told apart in a report.
  EXPECT_EQ(message(), "Výchozí tiskárna \"X\" nebyla v systému nalezena. [metoda hledání = EnumPrinters]");
  Backend.DefaultError = ERROR_INVALID_NAME;
  EXPECT_EQ(message(), "V systému není zvolena výchozí tiskárna.");
  Backend.DefaultError = 0;
  Printers({});
  ThreadPrinter()->Refresh();
  EXPECT_EQ(message(), "V systému není dostupná žádná nainstalovaná  tiskárna.");
}

TEST_F(Selection, AWorkerThreadKeepsItsOwnIndex) {
  Printers({u"P1", u"P2"}, u"P1");
  ThreadPrinter()->Refresh();
  SavePrinterIndexes().ZRLPrinterIndex = 1;
  // -2 is neither an index nor the -1 for nothing remembered, so a worker that never got to its
  // assignments is noticed.
  int workerRemembered = -2, workerIndex = -2;
  std::thread worker([&] {
    workerRemembered = SavePrinterIndexes().ZRLPrinterIndex;
    ZvCheckAvailablePrinters();
    workerIndex = SavePrinterIndexes().ZRLPrinterIndex;
    // As every thread body of the framework ends: its printer and its
    // remembered index go.
    FinalizeThreadVars();
  });
  // Joining first makes the worker's writes visible to this thread, so the plain ints need no
  // lock.
  worker.join();
  EXPECT_EQ(workerRemembered, -1);
  EXPECT_EQ(workerIndex, 0);  // the default
  // The worker settled on 0 for itself, and this thread's 1 is untouched.
  EXPECT_EQ(SavePrinterIndexes().ZRLPrinterIndex, 1);
}

TEST_F(Selection, SelectPrinterDialogPicture) {
  TZvPictureFonts fonts;
  TZvSelectPrinterDialog d(nullptr);
  d.cedPrinters->Items()->Add(u"P600");
  d.cedPrinters->Items()->Add(u"PDup");
  d.cedPrinters->SetItemIndex(0);
  EXPECT_EQ(d.ClientWidth(), 399);
  EXPECT_EQ(d.ClientHeight(), 124);
  EXPECT_TRUE(ZvPictureMatches(*PaintedForm(d), "tests/printing/data/select-printer.png"));
}

// ---------------------------------------------------------------------------
// The print dialog

class PrintDialog : public Selection {
 protected:
  void SetUp() override {
    Selection::SetUp();
    Printers({u"P1", u"P2"}, u"P1");
    Backend.Printers[0].Driver = u"drv";
    // The driver's defaults are changed before the thread printer is created, so that it reads
    // three copies and duplex 2 from the start.
    Backend.Printers[0].Defaults.dmCopies = 3;
    Backend.Printers[0].Defaults.dmDuplex = 2;
    printer = std::make_unique<TThreadPrinter>();
    dialog = std::make_unique<TQRPrintDialog>(nullptr);
    dialog->Printer = printer.get();
  }
  // Declared before the dialog and so destroyed after it, because the dialog holds a plain pointer
  // to this printer.
  std::unique_ptr<TThreadPrinter> printer;
  std::unique_ptr<TQRPrintDialog> dialog;
};

TEST_F(PrintDialog, DeviceNamesBlock) {
  HGLOBAL mode = 0, names = 0;
  dialog->GetPrinter(mode, names);
  ASSERT_NE(names, 0u);
  // The header of four 16-bit words fills 4 characters, then come "drv", "P1" and "LPT1:" with
  // their terminators: 4 + 4 + 3 + 6 = 17 characters, or 34 bytes. The offsets 4, 8 and 11 follow
  // from the same sum.
  EXPECT_EQ(GlobalSize(names), 34u);
  const auto* n = static_cast<const DEVNAMES*>(GlobalLock(names));
  EXPECT_EQ(n->wDriverOffset, 4);
  EXPECT_EQ(n->wDeviceOffset, 8);
  EXPECT_EQ(n->wOutputOffset, 11);
  EXPECT_EQ(n->wDefault, 0);
  // The offsets count characters from the start of the block and not bytes, hence the cast before
  // adding them.
  const auto* chars = reinterpret_cast<const char16_t*>(n);
  EXPECT_EQ(S8(UnicodeString(chars + 4)), "drv");
  EXPECT_EQ(S8(UnicodeString(chars + 8)), "P1");
  EXPECT_EQ(S8(UnicodeString(chars + 11)), "LPT1:");
  TPrintLogToMemory log;
  // SetPrinter takes over the handles it is given, so it gets a copy and not the block read above.
  // The copy is made before counting and lives on as the printer's mode.
  HGLOBAL copy = TQRBasePrintDialog::CopyData(mode);
  int blocks = ZvGlobalBlockCount();
  dialog->SetPrinter(copy, names);
  EXPECT_EQ(ZvGlobalBlockCount(), blocks - 2);  // the names freed, the old mode replaced
  EXPECT_NE(log.Text().find("SetPrinter parameters: Device: \"P1\" Driver: \"drv\" Port: \"LPT1:\" DeviceMode: \"" +
                            std::to_string(copy) + "\""),
            std::string::npos)
      << log.Text();
  EXPECT_EQ(TQRBasePrintDialog::CopyData(0), 0u);
}

TEST_F(PrintDialog, ExecuteTakesTheDeviceModeAndTheRecord) {
  // A fixed monitor makes the position checked below predictable.
  Screen()->SetMonitors({TMonitor{0, Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true, 96}});
  dialog->Options = TPrintDialogOptions{poWarning};
  bool shown = false;
  TPoint at;
  int w = 0, h = 0;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* form = dynamic_cast<TQRPrintForm*>(f);
    ASSERT_NE(form, nullptr);
    shown = true;
    EXPECT_FALSE(form->rbPages->Visible());
    EXPECT_FALSE(form->rbSelection->Visible());
    EXPECT_FALSE(form->chPrintToFile->Visible());
    EXPECT_TRUE(form->rbAll->Checked());
    at = TPoint{form->Left(), form->Top()};
    w = form->Width(), h = form->Height();
    // The driver counts the copies: the form shows its three.
    EXPECT_EQ(S8(form->edCopies->Text()), "3");
    f->SetModalResult(mrOk);
  });
  ASSERT_TRUE(dialog->Execute(nullptr));
  EXPECT_TRUE(shown);
  // Centred across, with a third of the free height above the form. The full 1080 counts and not
  // the work area's 1040: a form 400 high would stand at (1080 - 400) / 3 = 226.
  EXPECT_EQ(at.X, (1920 - w) / 2);
  EXPECT_EQ(at.Y, (1080 - h) / 3);
  EXPECT_EQ(dialog->Copies(), 3);
  // Duplex is true for the driver's code 2, and the code itself is kept beside it.
  EXPECT_TRUE(dialog->Duplex);
  EXPECT_EQ(dialog->DuplexCode, 2);
  EXPECT_EQ(dialog->PaperSize, 9);
  EXPECT_EQ(dialog->PrintRange, prAllPages);
  EXPECT_EQ(dialog->dmFields(), DM_ALLFIELDS);
}

TEST_F(PrintDialog, CancelLeavesNoBlock) {
  HGLOBAL mode = 0, names = 0;
  UnicodeString a, b, c;
  printer->GetPrinter(a, b, c, mode);  // the printer's own block exists before
  int blocks = ZvGlobalBlockCount();
  int closes = 0, shows = 0;
  dialog->OnShow = [&](TObject*) { ++shows; };
  dialog->OnClose = [&](TObject*) { ++closes; };
  ZvSetModalHook([&](TCustomForm* f) { f->SetModalResult(mrCancel); });
  EXPECT_FALSE(dialog->Execute(nullptr));
  // The blocks obtained for the form are released on cancel too, and both events still fire once.
  EXPECT_EQ(ZvGlobalBlockCount(), blocks);
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(closes, 1);
  (void)names;
}

TEST_F(PrintDialog, ChoicesOfTheFormAndTheHelpMessage) {
  // Each option makes its part of the form available; without them the page range, selection and
  // file choices stay hidden, as the test with poWarning alone shows.
  dialog->Options = TPrintDialogOptions{poPageNums, poSelection, poPrintToFile, poHelp};
  dialog->HelpContext = 77;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* form = dynamic_cast<TQRPrintForm*>(f);
    form->cbPrinters->SetItemIndex(1);
    form->rbPages->SetChecked(true);
    form->edFrom->SetText(u"2");
    form->edTo->SetText(u"4");
    form->edCopies->SetText(u"2");
    form->chCollate->SetChecked(true);
    form->chPrintToFile->SetChecked(true);
    // Help is requested while the form is still open, and the request carries the dialog's
    // HelpContext.
    form->btnHelp->Click();
    f->SetModalResult(mrOk);
  });
  ASSERT_TRUE(dialog->Execute(nullptr));
  EXPECT_EQ(dialog->PrintRange, prPageNums);
  EXPECT_EQ(dialog->FromPage, 2);
  EXPECT_EQ(dialog->ToPage, 4);
  EXPECT_EQ(dialog->Copies(), 2);
  EXPECT_EQ(dialog->Collate, 1);
  EXPECT_TRUE(dialog->PrintToFile);
  EXPECT_EQ(dialog->HelpRequests, std::vector<int>{77});
  // Accepting the form also changes the printer behind the dialog: it moves to P2 and takes the
  // two copies.
  EXPECT_EQ(S8(printer->PrinterEntries()[printer->PrinterIndex()].Device), "P2");
  EXPECT_EQ(printer->Copies(), 2);
  EXPECT_EQ(std::string(TQRPrintDialog::PublishedOrder()[4]), "Duplex");
  EXPECT_EQ(std::string(TQRPrintDialog::PublishedOrder().back()), "Orientation");
}

TEST_F(PrintDialog, PrintFormPicture) {
  TZvPictureFonts fonts;
  TQRPrintForm form(nullptr);
  // The form is shown without Execute, so the test itself fills in what the dialog would otherwise
  // supply.
  form.cbPrinters->Items()->Add(u"P1");
  form.cbPrinters->SetItemIndex(0);
  form.edCopies->SetText(u"1");
  form.rbAll->SetChecked(true);
  form.edFrom->SetText(u"1");
  form.edTo->SetText(u"1");
  form.btnHelp->SetVisible(false);
  EXPECT_TRUE(ZvPictureMatches(*PaintedForm(form), "tests/printing/data/print-form.png"));
}

}  // namespace
