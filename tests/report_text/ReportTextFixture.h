// The text controls' tests: reports over memory tables on the virtual
// printers, an export filter that records the text it gets, and text
// controls placed on bands in millimetres.
#pragma once

#include "../report_run/ReportRunFixture.h"
#include "Metafile.h"
#include "StringList.h"

// The records of one type on a page: the 32-bit values after the head.
inline std::vector<std::vector<int32_t>> QRRecords(const TMetafile& APage, uint32_t AType) {
  std::vector<std::vector<int32_t>> out;
  EnumEnhMetaFile(APage, [&](const uint8_t* R, uint32_t ASize) {
    uint32_t type;
    memcpy(&type, R, 4);
    if (type == AType) {
      std::vector<int32_t> v((ASize - 8) / 4);
      if (!v.empty()) memcpy(v.data(), R + 8, v.size() * 4);
      out.push_back(v);
    }
    return true;
  });
  return out;
}

// Records every text and shape an export hands over: "text <page> x,y
// <alignment> <text>" (tenths of a millimetre, truncated), "graphic" and
// "rect" as the run's filter.
class TTextRecordingFilter : public TQRExportFilter {
 public:
  explicit TTextRecordingFilter(TCustomQuickRep* AReport) : TQRExportFilter(u""), fReport(AReport) {}
  TQRRunLog Log;
  void AcceptGraphic(double X, double Y, TControl* C) override {
    Log.push_back("graphic " + std::to_string(int(X)) + "," + std::to_string(int(Y)) + " " +
                  std::to_string(C->Width()) + "x" + std::to_string(C->Height()));
  }
  void AcceptRect(const TRect& R, TColor) override { Log.push_back("rect"); }
  void TextOut(double X, double Y, TFont*, TColor, TAlignment A, const UnicodeString& Text, TControl*) override {
    static const char* const kAlign[] = {"left", "right", "centre"};
    Log.push_back("text p" + std::to_string(fReport->PageNumber()) + " " + std::to_string(int(X)) + "," +
                  std::to_string(int(Y)) + " " + kAlign[A] + " " + S8(Text));
  }
  // The texts only, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const std::string& l : Log)
      if (l.rfind("text ", 0) == 0) {
        size_t at = 4;
        for (int i = 0; i < 3; ++i) at = l.find(' ', at + 1);
        out.push_back(l.substr(at + 1));
      }
    return out;
  }

 private:
  TCustomQuickRep* fReport;
};

class TReportTextTest : public TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    Filter = std::make_unique<TTextRecordingFilter>(Rep);
  }
  void TearDown() override {
    Rep->SetExportFilter(nullptr);
    TReportRunTest::TearDown();
  }
  // The report run exporting into Filter: the texts it got.
  std::vector<std::string> ExportRun() {
    Rep->SetExportFilter(Filter.get());
    Run();
    return Filter->Texts();
  }
  std::unique_ptr<TTextRecordingFilter> Filter;
  // A text control of class T on the band at (ALeft, ATop) millimetres,
  // AWidth x AHeight, in the fixed test font (7 pixels a character).
  template <class T>
  T* Text(TQRCustomBand* ABand, double ALeft, double ATop, double AWidth, double AHeight) {
    auto* t = new T(Form.get());
    t->SetParent(ABand);
    t->Size()->SetUnits(TQRUnit::MM);
    t->Size()->SetLeft(ALeft);
    t->Size()->SetTop(ATop);
    t->Size()->SetWidth(AWidth);
    t->Size()->SetHeight(AHeight);
    t->Font().SetHeight(-11);
    return t;
  }
  // A text control of pixel bounds on a detail band (for breaking).
  template <class T = TQRLabel>
  T* PixelText(int AWidth, int AHeight = 20) {
    if (!fPixelBand) fPixelBand = Band(u"PixelBand", rbDetail, 30);
    auto* t = new T(Form.get());
    t->SetParent(fPixelBand);
    t->Font().SetHeight(-11);
    t->SetBounds(10, 2, AWidth, AHeight);
    return t;
  }
  // The form written to a stream and read back into ACopy (the table
  // streams as a bare component).
  void RoundTrip(TForm& ACopy) {
    static bool registered = [] {
      if (!GetClass(u"TRxMemoryData")) {
        TZvClassBuilder<TRxMemoryData>(u"TRxMemoryData", ZvClassInfo<TDataSet>()).Owned();
        RegisterClass(ZvClassInfo<TRxMemoryData>());
      }
      return true;
    }();
    (void)registered;
    TMemoryStream out;
    {
      TWriter w(out);
      w.WriteRootComponent(Form.get());
    }
    TMemoryStream in(out.Bytes());
    TReader r(in);
    r.ReadRootComponent(&ACopy);
  }
  static std::vector<std::string> LinesOf(TQRCustomLabel* L) {
    std::vector<std::string> out;
    for (int i = 0; i < L->FormattedLines()->Count(); ++i) out.push_back(S8(L->FormattedLines()->Strings(i)));
    return out;
  }

 private:
  TQRCustomBand* fPixelBand = nullptr;
};
