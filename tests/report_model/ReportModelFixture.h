// The report object model's tests: a metric Czech locale unless a test
// says otherwise, a form to put reports on, test printables and bands
// registered under the class names later controls bear, and an export
// filter that logs what it is handed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Filer.h"
#include "Forms.h"
#include "QRCtrls.h"
#include "QuickRpt.h"
#include "TestSupport.h"
#include "TypInfo.h"

// The message of the E that AProc raises ("(none)" when it raises none).
template <class E, class P>
std::string QRRaisedMessage(P AProc) {
  // Only E and classes derived from it are caught. Any other exception passes through and fails
  // the calling test instead of being taken for the expected one.
  try {
    AProc();
  } catch (const E& e) {
    return S8(e.Message());
  }
  return "(none)";
}

// The simplest concrete printable. The class name handed to the base is also the stem of the
// component's name, without the leading T, which gives QRTestPrintable1.
class TQRTestPrintable : public TQRPrintable {
 public:
  explicit TQRTestPrintable(TComponent* AOwner, const UnicodeString& AClassName = u"TQRTestPrintable")
      : TQRPrintable(AOwner, AClassName) {}
};

// Printables registered under the names of later controls.
class TQRTestDBText : public TQRPrintable {
 public:
  // The class name differs from the C++ name on purpose: it is the one under which this class is
  // registered below, and descriptions for database text depend on it.
  explicit TQRTestDBText(TComponent* AOwner) : TQRPrintable(AOwner, u"TQRDBText") {}
};
class TQRTestDbBarCode : public TQRPrintable {
 public:
  // The name is a parameter so that the derived expression barcode can pass its own.
  explicit TQRTestDbBarCode(TComponent* AOwner, const UnicodeString& AName = u"TQRDbBarCode")
      : TQRPrintable(AOwner, AName) {}
};
// Derives from the database barcode, so it also passes any check for that class. Code that tells
// the two apart has to ask for this one first.
class TQRTestExprBarCode : public TQRTestDbBarCode {
 public:
  explicit TQRTestExprBarCode(TComponent* AOwner) : TQRTestDbBarCode(AOwner, u"TQRExprBarCode") {}
};

// A group band and a sub-detail band as the later units make them.
class TQRTestGroup : public TQRCustomBand {
 public:
  // The band type is set directly in the protected field, so none of the work of SetBandType runs
  // in the constructor.
  explicit TQRTestGroup(TComponent* AOwner) : TQRCustomBand(AOwner, u"TQRGroup") { FQRBandType = rbGroupHeader; }
  // Tests set these fields by hand and the overrides below just return them. Nothing is owned or
  // cleared here, so a band deleted in a test must not stay in them.
  TComponent* Master = nullptr;
  TQRCustomBand* Footer = nullptr;
  TComponent* MasterComponent() const override { return Master; }
  TQRCustomBand* FooterBandOf() const override { return Footer; }
};
// Like the group but with a header and a columnar switch as well. Its type rbSubDetail is what
// tells it from a group for the code that looks for masters.
class TQRTestSubDetail : public TQRCustomBand {
 public:
  explicit TQRTestSubDetail(TComponent* AOwner) : TQRCustomBand(AOwner, u"TQRSubDetail") {
    FQRBandType = rbSubDetail;
  }
  TComponent* Master = nullptr;
  TQRCustomBand* Header = nullptr;
  TQRCustomBand* Footer = nullptr;
  bool Columnar = false;
  TComponent* MasterComponent() const override { return Master; }
  TQRCustomBand* HeaderBandOf() const override { return Header; }
  TQRCustomBand* FooterBandOf() const override { return Footer; }
  bool IsColumnar() const override { return Columnar; }
};

// Called before each test, but the class registry is global to the process, so the static flag
// lets the registration run once only.
inline void QRRegisterTestClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  // Runs first because the classes below name the library's printable and band classes as their
  // ancestors.
  QuickRptInitialization();
  TZvClassBuilder<TQRTestPrintable>(u"TQRTestPrintable", ZvClassInfo<TQRPrintable>()).Owned();
  TZvClassBuilder<TQRTestDBText>(u"TQRDBText", ZvClassInfo<TQRPrintable>()).Owned();
  TZvClassBuilder<TQRTestDbBarCode>(u"TQRDbBarCode", ZvClassInfo<TQRPrintable>()).Owned();
  // Has to follow the database barcode, which is its ancestor both here and in C++.
  TZvClassBuilder<TQRTestExprBarCode>(u"TQRExprBarCode", ZvClassInfo<TQRTestDbBarCode>()).Owned();
  TZvClassBuilder<TQRTestGroup>(u"TQRGroup", ZvClassInfo<TQRCustomBand>()).Owned();
  TZvClassBuilder<TQRTestSubDetail>(u"TQRSubDetail", ZvClassInfo<TQRCustomBand>()).Owned();
  // As in the VCL, a class must be registered to be created by name when a component is read from
  // a stream.
  RegisterClass(ZvClassInfo<TQRTestPrintable>());
}

// What the export filter was handed, one line each.
class TQRLogFilter : public TQRExportFilter {
 public:
  // An empty name goes to the base filter; the tests look at the log in memory.
  TQRLogFilter() : TQRExportFilter(u"") {}
  std::vector<std::string> Log;
  // Turns a shape into one comparable line, for example "rect at 10,20 size 30x40 brush clear pen
  // w1". Controls that are no shapes leave just "graphic".
  void AcceptGraphic(double Xoff, double Yoff, TControl* GControl) override {
    auto* s = dynamic_cast<TQRShape*>(GControl);
    if (!s) {
      Log.push_back("graphic");
      return;
    }
    // Indexed by the shape's kind, so the order must follow that enumeration. Kinds past
    // qrsHorLine are logged as "other" and never reach the array.
    const char* kinds[] = {"rect", "circle", "vline", "hline"};
    std::string line = std::string(s->Shape() <= qrsHorLine ? kinds[s->Shape()] : "other") + " at " +
                       std::to_string(static_cast<int>(Xoff)) + "," + std::to_string(static_cast<int>(Yoff)) +
                       " size " + std::to_string(s->Width()) + "x" + std::to_string(s->Height()) + " brush " +
                       (s->Brush().Style() == bsClear ? "clear" : "solid#" + std::to_string(s->Brush().Color())) +
                       " pen " +
                       (s->Pen().Style() == psClear ? "clear" : "w" + std::to_string(s->Pen().Width()));
    Log.push_back(line);
  }
  void AcceptFrame(const TRect& ARect, TPersistent*) override {
    // Only the top left corner is logged; a wrong frame size would not show in the log.
    Log.push_back("frame " + std::to_string(ARect.Left) + "," + std::to_string(ARect.Top));
  }
};

// Sets up a fresh form for each test. The form owns the reports and bands made by the helpers, so
// tests need not delete them.
class TReportModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QRRegisterTestClasses();
    // The locale probes are global. They are replaced before the form and the reports exist, and
    // the old ones are kept for TearDown.
    fOldProbes = ZvSetQRLocaleProbes({[] { return 1; }, [] { return UnicodeString(u"cs"); }});
    Form = std::make_unique<TForm>(nullptr);
    Form->SetName(u"ReportForm");
  }
  void TearDown() override {
    // The form goes first, so its reports and bands are freed while the test's locale is still in
    // force.
    Form.reset();
    ZvSetQRLocaleProbes(fOldProbes);
    // Also global: a test may change it, and the next one must start from 96 again.
    QRFontPixelsPerInch = 96;
  }
  // A report on the form, in pixels.
  TQuickRep* NewReport() {
    // Owned by the form and placed on it as well: the owner frees it, the parent makes it part of
    // the window.
    auto* r = new TQuickRep(Form.get());
    r->SetName(u"Report");
    r->SetParent(Form.get());
    return r;
  }
  // The band is put on the report before it gets its type, so the change of type happens on a band
  // its report already knows.
  TQRBand* NewBand(TCustomQuickRep* AReport, TQRBandType AType) {
    auto* b = new TQRBand(Form.get());
    b->SetParent(AReport);
    b->SetBandType(AType);
    return b;
  }
  // Names come in the order of the report's band list, so a test can check the order with a single
  // comparison.
  static std::vector<std::u16string> Names(TCustomQuickRep* AReport) {
    std::vector<std::u16string> out;
    for (TQRCustomBand* b : *AReport->BandList()) out.push_back(b->Name());
    return out;
  }
  // Gives the component and what it owns as streamed bytes, for comparing or reading back.
  static TBytes WriteRoot(TComponent* ARoot) {
    TMemoryStream m;
    TWriter w(m);
    w.WriteRootComponent(ARoot);
    return m.Bytes();
  }
  std::unique_ptr<TForm> Form;

 private:
  TZvQRLocaleProbes fOldProbes;
};
