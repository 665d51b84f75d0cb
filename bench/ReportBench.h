// What the report benchmarks share: the virtual 96-dpi printer as the
// thread's printer, the test report channel, a form with a memory table
// "MAIN" (A integer, B text) and a report over it in millimetres.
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
