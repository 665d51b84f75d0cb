// The report's printer settings: what reaches the printer, what a printer
// set-up gives back, how they are stored, and the print log around them.
#include "FileSupport.h"
#include "ReportOutputFixture.h"
#include "qrprnsu.h"

namespace {

using TOutputSettings = TReportOutputTest;

TEST_F(TOutputSettings, PaperDimensionsPassOnlyForTheCustomSize) {
  Rep->SetUnits(TQRUnit::Native);
  Rep->Page()->SetPaperSize(TQRPaperSize::Custom);
  Rep->Page()->SetWidth(1000);
  Rep->Page()->SetLength(1500);
  Printer = new TQRPrinter(Rep);
  Rep->SetQRPrinter(Printer);
  Rep->SetPrinterValues();
  EXPECT_EQ(Printer->PaperSize(), TQRPaperSize::Custom);
  EXPECT_EQ(Printer->PaperWidth(), 1000);
  EXPECT_EQ(Printer->PaperLength(), 1500);
  // A4: the printer keeps the dimensions its own paper gives it.
  TQRPrinter fresh(Rep);
  fresh.SetPaperSize(TQRPaperSize::A4);
  Rep->Page()->SetPaperSize(TQRPaperSize::A4);
  Rep->Page()->SetWidth(1000);
  Rep->Page()->SetLength(1500);
  Rep->SetPrinterValues();
  EXPECT_EQ(Printer->PaperSize(), TQRPaperSize::A4);
  EXPECT_EQ(Printer->PaperWidth(), fresh.PaperWidth());
  EXPECT_EQ(Printer->PaperLength(), fresh.PaperLength());
  EXPECT_NE(Printer->PaperWidth(), 1000);
}

TEST_F(TOutputSettings, TheValuesThePrinterReceives) {
  TQuickRepPrinterSettings* s = Rep->PrinterSettings();
  Printer = new TQRPrinter(Rep);
  Rep->SetQRPrinter(Printer);
  // The inherited flag is not the one handed over.
  s->PrintMetafile = true;
  Rep->SetPrinterValues();
  EXPECT_FALSE(Printer->PrintMetafile());
  s->PrintMetafile = false;
  s->PrintMetaFile = true;
  s->Copies = 3;
  s->Collate = 1;
  s->FirstPage = 2;
  s->LastPage = 5;
  s->Duplex = true;
  s->PrintQuality = 300;
  s->ColorOption = 2;
  s->ExtendedDuplex = 2;
  s->UseCustomPaperCode = true;
  s->CustomPaperCode = 77;
  Rep->Page()->SetOrientation(poLandscape);
  bool applied = false;
  Rep->OnApplyPrinterSettings = [&](TObject*, bool&, void*) { applied = true; };
  Rep->SetPrinterValues();
  EXPECT_TRUE(Printer->PrintMetafile());
  EXPECT_EQ(Printer->Copies(), 3);
  EXPECT_EQ(Printer->Collate(), 1);
  EXPECT_EQ(Printer->FirstPage(), 2);
  EXPECT_EQ(Printer->LastPage(), 5);
  EXPECT_TRUE(Printer->Duplex());
  EXPECT_EQ(Printer->PrintQuality(), 300);
  EXPECT_EQ(Printer->ColorOption(), 2);
  EXPECT_EQ(Printer->ExtendedDuplex(), 2);
  EXPECT_TRUE(Printer->UseCustomPaperCode());
  EXPECT_EQ(Printer->CustomPaperCode(), 77);
  EXPECT_EQ(Printer->Orientation(), poLandscape);
  ASSERT_TRUE(Printer->OnApplyPrinterSettings());
  bool cancel = false;
  Printer->OnApplyPrinterSettings()(nullptr, cancel, nullptr);
  EXPECT_TRUE(applied);
}

TEST_F(TOutputSettings, ASetUpFromThePreviewComesBackAndReachesTheNextPrint) {
  Rep->Prepare();
  TQRPrinter* p = Rep->QRPrinter();
  ZvSetModalHook([&](TCustomForm* f) {
    auto* form = dynamic_cast<TQRPrintForm*>(f);
    ASSERT_NE(form, nullptr);
    form->cbPrinters->SetItemIndex(1);
    form->edCopies->SetText(u"2");
    f->SetModalResult(mrOk);
  });
  TPrintLogToMemory log;
  bool executed = false;
  p->PrinterSetup(false, executed, nullptr);
  ZvSetModalHook(&ZvScriptedModalHook);
  ASSERT_TRUE(executed);
  EXPECT_EQ(Rep->PrinterSettings()->PrinterIndex, 1);
  EXPECT_EQ(Rep->PrinterSettings()->Copies, 2);
  std::string text = log.Text();
  EXPECT_EQ(TPrintLogToMemory::Count(text, "TCustomQuickRep.AfterPrinterSetup"), 2) << text;
  Rep->Print();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(S8(Backend.Jobs()[0].Device), "PDup");
  EXPECT_EQ(Backend.Jobs()[0].DevMode.dmCopies, 2);
}

TEST_F(TOutputSettings, StoredValuesReadBack) {
  TQuickRepPrinterSettings* s = Rep->PrinterSettings();
  EXPECT_EQ(s->PrintQuality, 0);
  EXPECT_EQ(s->MemoryLimit, 50331648);
  EXPECT_EQ(s->PaperSource(), 7);
  s->PrintQuality = 600;
  s->PrintMetaFile = true;
  s->Copies = 4;
  s->OutputBin = TQRBin::Tractor;
  // The table is no part of what is checked here.
  Rep->SetDataSet(nullptr);
  delete Data;
  Data = nullptr;
  TForm copy(nullptr);
  ZvQRStreamCopy(Form.get(), &copy);
  auto* rep = dynamic_cast<TQuickRep*>(copy.FindComponent(u"Report"));
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->PrinterSettings()->PrintQuality, 600);
  EXPECT_TRUE(rep->PrinterSettings()->PrintMetaFile);
  EXPECT_EQ(rep->PrinterSettings()->Copies, 4);
  EXPECT_EQ(rep->PrinterSettings()->OutputBin, TQRBin::Tractor);
}

// The report's memory limit decides where its pages are kept: beyond it,
// in a page file; the report's setting was never asked, and every report
// kept 48 MiB of pages in memory. A page file that can take no more (a
// full disk, a file too large) fails the run with the reason in Czech,
// and the report is available for the next run, which makes every page.
TEST_F(TOutputSettings, TheMemoryLimitDecidesWhereThePagesAreKept) {
  Rep->Prepare();
  EXPECT_TRUE(Rep->QRPrinter()->PageList()->Stream()->InMemory());
  Rep->PrinterSettings()->MemoryLimit = 1000;
  {
    TFileSizeLimit limit(10);
    Data->First();
    EXPECT_EQ(RaisedMessage([&] { Rep->Prepare(); }),
              u"Stránky sestavy nelze zapsat do dočasného souboru: Soubor by byl větší, než systém dovoluje.");
  }
  EXPECT_TRUE(Rep->Available());
  Data->First();
  Rep->Prepare();
  TQRPrinter* p = Rep->QRPrinter();
  EXPECT_FALSE(p->PageList()->Stream()->InMemory());
  ASSERT_EQ(p->PageCount(), 4);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(std::unique_ptr<TMetafile>(p->GetPage(i)), nullptr) << i;
}

TEST_F(TOutputSettings, ThePrintLogEnclosesAFailingIndex) {
  Printer = new TQRPrinter(Rep);
  Rep->SetQRPrinter(Printer);
  Rep->PrinterSettings()->PrinterIndex = 99;
  TPrintLogToMemory log;
  bool raised = false;
  try {
    Rep->SetPrinterValues();
  } catch (const Exception&) {
    raised = true;
  }
  EXPECT_TRUE(raised);
  std::string text = log.Text();
  EXPECT_EQ(TPrintLogToMemory::Count(text, "TCustomQuickRep.SetPrinterValues"), 2) << text;
}

}  // namespace
