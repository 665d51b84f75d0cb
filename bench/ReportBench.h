// What the report benchmarks share: the virtual 96-dpi printer as the
// thread's printer, the test report channel, a form with a memory table
// "MAIN" (A integer, B text) and a report over it in millimetres; and a
// grouped report of many records over it.
#pragma once

#include <memory>

#include "ExprSupport.h"
#include "DB.h"
#include "Forms.h"
#include "Printers.h"
#include "QuickRpt.h"
#include "RxMemDS.h"
#include "Thread.Printers.h"
#include "UnitInit.h"

struct TBenchReportBase {
  TBenchReportBase() {
    static bool started = (InitializeUnits(), true);
    (void)started;
    QuickRptInitialization();
    TZvPrinterDestination d = ZvPrinterDestination(u"P96", u"P96 Driver", u"LPT2:", DM_ALLFIELDS);
    d.Papers = {9};
    Backend.Printers = {d};
    Backend.DefaultName = u"P96";
    fOld = ZvSetPrinterBackend(&Backend);
    ThreadPrinter()->Refresh();
    Separator = std::make_unique<TSeparatorScope>(u'.');
    Channels = ReportChannels();
    Space = MakeObj<TTestReportSpace>();
    Space->Context = AppContext();
    ChannelID = Channels->CreateChannel(IRef<IZvObjectSpace>(Space));
    Form = std::make_unique<TForm>(nullptr);
    Data = new TRxMemoryData(Form.get());
    Data->SetName(u"MAIN");
    Data->FieldDefs().Add(u"A", ftInteger);
    Data->FieldDefs().Add(u"B", ftWideString, 20);
    Rep = new TQuickRep(Form.get());
    Rep->SetParent(Form.get());
    Rep->SetUnits(TQRUnit::MM);
    Rep->Evaluator()->SetReportChannel(ChannelID);
  }
  ~TBenchReportBase() {
    Form.reset();
    Channels->DropChannel(ChannelID);
    Space->Context = nullptr;
    ZvSetPrinterBackend(fOld == &Backend ? nullptr : fOld);
  }
  TQRBand* Band(TQRBandType AType, double AHeight) {
    TQRBand* b = Rep->CreateBand(AType);
    b->Size()->SetUnits(TQRUnit::MM);
    b->Size()->SetHeight(AHeight);
    return b;
  }
  // One run from the first record: the pages made.
  int Run() {
    Data->First();
    auto* printer = new TQRPrinter(Rep);
    Rep->SetQRPrinter(printer);
    Rep->CreateReport(false);
    return printer->PageCount();
  }
  TZvVirtualPrinterBackend Backend;
  std::unique_ptr<TSeparatorScope> Separator;
  IRef<IZvRepChnlACe> Channels;
  IRef<TTestReportSpace> Space;
  UnicodeString ChannelID;
  std::unique_ptr<TForm> Form;
  TRxMemoryData* Data = nullptr;
  TQuickRep* Rep = nullptr;

 private:
  TZvPrinterBackend* fOld = nullptr;
};

// ARecords records in groups of 100, five framed printables a detail band,
// page header and footer.
struct TBenchGroupedReport : TBenchReportBase {
  explicit TBenchGroupedReport(int ARecords) {
    Data->Open();
    for (int i = 0; i < ARecords; ++i) Data->AppendRecord({Variant(i / 100), Variant(UnicodeString(u"Položka"))});
    Rep->SetDataSet(Data);
    Band(rbPageHeader, 15);
    Band(rbPageFooter, 10);
    auto* group = new TQRGroup(Form.get());
    group->SetParent(Rep);
    group->SetExpression(u"A");
    group->Size()->SetUnits(TQRUnit::MM);
    group->Size()->SetHeight(8);
    group->SetFooterBand(Band(rbGroupFooter, 6));
    TQRBand* detail = Band(rbDetail, 6);
    for (int i = 0; i < 5; ++i) {
      auto* p = new TQRPrintable(Form.get());
      p->SetParent(detail);
      p->Size()->SetUnits(TQRUnit::MM);
      p->Size()->SetLeft(5 + i * 38);
      p->Size()->SetTop(1);
      p->Size()->SetWidth(34);
      p->Size()->SetHeight(4);
      p->Frame()->SetDrawBottom(true);
    }
  }
};
