// The report run's tests: reports over memory tables on the virtual
// printers (P96 the default), printables that record where they print and
// may ask their band for room, an export filter that records what it gets,
// and one log of the run's events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ExprSupport.h"
#include "../report_printer/ReportPrinterFixture.h"
#include "DB.h"
#include "Filer.h"
#include "TypInfo.h"
#include "QRCtrls.h"
#include "QuickRpt.h"
#include "RxMemDS.h"
#include "iAppContext.h"
#include "iReportFunctionLibrary.h"
#include "qrexpr.h"
#include "uAppContext.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

using TQRRunLog = std::vector<std::string>;

// Logs "<band> p<page>" each time it prints; with Ask it asks its band
// for that much more room, with Rest it finishes only after that many
// passes.
class TQRRecPrintable : public TQRPrintable {
 public:
  TQRRecPrintable(TComponent* AOwner, TQRRunLog* ALog, const UnicodeString& AClassName = u"TQRRecPrintable")
      : TQRPrintable(AOwner, AClassName), fLog(ALog) {}
  double Ask = 0;
  int Rest = 0;
  void Print(int OfsX, int OfsY) override {
    TQRPrintable::Print(OfsX, OfsY);
    auto* band = dynamic_cast<TQRCustomBand*>(Parent());
    if (fLog)
      fLog->push_back(S8(band->Name()) + " p" + std::to_string(ParentReport()->PageNumber()) + " c" +
                      std::to_string(ParentReport()->CurrentColumn()) + " y" + std::to_string(OfsY));
    if (Ask > 0) {
      double got = 0;
      bool has = false;
      band->ExpandBand(Ask, got, has);
    }
    FPrintFinished = Rest <= 0;
    if (Rest > 0) --Rest;
  }

 private:
  TQRRunLog* fLog;
};

// ARoot written to a stream and read back into ACopy.
inline void ZvQRStreamCopy(TComponent* ARoot, TComponent* ACopy) {
  TMemoryStream out;
  {
    TWriter w(out);
    w.WriteRootComponent(ARoot);
  }
  TMemoryStream in(out.Bytes());
  TReader r(in);
  r.ReadRootComponent(ACopy);
}

class TReportRunTest : public TReportPrinterTest {
 protected:
  void SetUp() override {
    TReportPrinterTest::SetUp();
    QuickRptInitialization();
    // Names in expressions resolve through the report's channel.
    Separator = std::make_unique<TSeparatorScope>(u'.');
    Channels = ReportChannels();
    Space = MakeObj<TTestReportSpace>();
    Space->Context = AppContext();
    ChannelID = Channels->CreateChannel(IRef<IZvObjectSpace>(Space));
    fOldProbes = ZvSetQRLocaleProbes({[] { return 1; }, [] { return UnicodeString(u"cs"); }});
    Form = std::make_unique<TForm>(nullptr);
    Form->SetName(u"RunForm");
    Data = new TRxMemoryData(Form.get());
    Data->SetName(u"MAIN");
    Data->FieldDefs().Add(u"A", ftInteger);
    Data->FieldDefs().Add(u"B", ftWideString, 20);
    Rep = new TQuickRep(Form.get());
    Rep->SetName(u"Report");
    Rep->SetParent(Form.get());
    Rep->SetUnits(TQRUnit::MM);
    Rep->Evaluator()->SetReportChannel(ChannelID);
  }
  void TearDown() override {
    Form.reset();
    Channels->DropChannel(ChannelID);
    Space->Context = nullptr;
    Separator.reset();
    ZvSetQRLocaleProbes(fOldProbes);
    TReportPrinterTest::TearDown();
  }
  // The records (A, B) in a freshly opened table, the report driven by it.
  void Fill(const std::vector<std::pair<int, const char16_t*>>& ARows) {
    Data->Open();
    for (auto [a, b] : ARows) Data->AppendRecord({Variant(a), Variant(UnicodeString(b))});
    Data->First();
    Rep->SetDataSet(Data);
  }
  // A band named AName of the type, AHeight millimetres high, that logs
  // its printing.
  template <class B = TQRBand>
  B* Band(const char16_t* AName, TQRBandType AType, double AHeight) {
    auto* b = new B(Form.get());
    b->SetName(AName);
    b->SetParent(Rep);
    if constexpr (std::is_same_v<B, TQRBand>) b->SetBandType(AType);
    b->Size()->SetUnits(TQRUnit::MM);
    b->Size()->SetHeight(AHeight);
    b->BeforePrint = [this](TQRCustomBand* ABand, bool&) {
      Log.push_back(S8(ABand->Name()) + " p" + std::to_string(Rep->PageNumber()));
    };
    return b;
  }
  // A fresh printer, the run, and the printer's stored pages.
  TQRPrinter* Run() {
    Printer = new TQRPrinter(Rep);
    Rep->SetQRPrinter(Printer);
    Rep->CreateReport(false);
    return Printer;
  }
  // Lines of the log that start with APrefix.
  std::vector<std::string> Lines(const std::string& APrefix) const {
    std::vector<std::string> out;
    for (const std::string& l : Log)
      if (l.rfind(APrefix, 0) == 0) out.push_back(l);
    return out;
  }
  std::vector<std::string> ErrorLog() const {
    std::vector<std::string> out;
    TZvReportErrorLogList* list = Printer->ReportErrorLogList();
    for (int i = 0; i < list->Count(); ++i) out.push_back(S8(list->Item(i)->Description()));
    return out;
  }
  std::unique_ptr<TForm> Form;
  TRxMemoryData* Data = nullptr;
  TQuickRep* Rep = nullptr;
  TQRPrinter* Printer = nullptr;
  TQRRunLog Log;
  std::unique_ptr<TSeparatorScope> Separator;
  IRef<IZvRepChnlACe> Channels;
  IRef<TTestReportSpace> Space;
  UnicodeString ChannelID;

 private:
  TZvQRLocaleProbes fOldProbes;
};
