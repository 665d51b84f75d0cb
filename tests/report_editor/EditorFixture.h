// The layout editor's tests: a shown form holding an editor with a report
// in pixels, bands and labels owned by the report, the mouse driven on
// the headless screen with the manual clock (presses 1 s apart are never
// a double click), and the painted pictures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../report_printer/ReportPrinterFixture.h"
#include "Clock.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "QRCtrls.h"
#include "QREditor.h"
#include "QuickRpt.h"

// Builds a fresh editor scene for each test and drives it through simulated input. SetUp creates
// the form, the editor and the report in that order, each owned by the one before, and shows the
// form last; Band and Label then add controls owned by the report. The raw pointers Editor and Rep
// are therefore valid only while Form lives. The mouse helpers turn a point of a control into
// screen coordinates and pass it to the simulated mouse.
class TEditorTest : public TReportPrinterTest {
 protected:
  void SetUp() override {
    TReportPrinterTest::SetUp();
    QREditorInitialization();
    Clock = std::make_unique<TManualClock>();
    fOldProbes = ZvSetQRLocaleProbes({[] { return 1; }, [] { return UnicodeString(u"cs"); }});
    Form = std::make_unique<TForm>(nullptr);
    Form->SetName(u"EditorForm");
    Form->SetBounds(0, 0, 900, 700);
    // MakeEditor is virtual and is called from SetUp rather than a constructor, so a derived
    // fixture's override takes effect.
    Editor = MakeEditor(Form.get());
    Editor->SetName(u"Editor");
    Editor->SetParent(Form.get());
    Editor->SetBounds(0, 0, 880, 680);
    Rep = new TQuickRep(Editor);
    Rep->SetName(u"Report");
    Rep->SetParent(Editor);
    Rep->SetLeft(10);
    Rep->SetTop(10);
    Rep->Page()->SetUnits(TQRUnit::Pixels);
    Rep->Page()->SetPaperSize(TQRPaperSize::Custom);
    Rep->Page()->SetWidth(400);
    Rep->Page()->SetLength(300);
    for (auto set : {&TQRPage::SetLeftMargin, &TQRPage::SetRightMargin, &TQRPage::SetTopMargin,
                     &TQRPage::SetBottomMargin})
      (Rep->Page()->*set)(10);
    Rep->SetUnits(TQRUnit::Pixels);
    Rep->SnapToGrid = false;
    Editor->SetMainControl(Rep);
    Form->Show();
  }
  void TearDown() override {
    // Destroying the form also frees the editor, the report and its controls. It goes first, while
    // the manual clock and the test's locale probes are still in place.
    Form.reset();
    ZvSetQRLocaleProbes(fOldProbes);
    Clock.reset();
    TReportPrinterTest::TearDown();
  }
  TQRBand* Band(TQRBandType AType, int AHeight) {
    auto* b = new TQRBand(Rep);
    b->SetParent(Rep);
    b->SetBandType(AType);
    b->SetHeight(AHeight);
    return b;
  }
  TQRLabel* Label(TWinControl* ABand, int X, int Y, int W = 40, int H = 16) {
    auto* l = new TQRLabel(Rep);
    l->SetParent(ABand);
    // Automatic sizing is switched off before the bounds are set, so that W and H hold and do not
    // follow the caption.
    l->SetAutoSize(false);
    l->SetBounds(X, Y, W, H);
    l->Size()->SetUnits(TQRUnit::Pixels);
    l->SetCaption(u"Text");
    return l;
  }
  // Mouse input at a point of the control's client area.
  void Press(TControl* C, int X, int Y, TShiftState AShift = 0, TMouseButton AButton = mbLeft) {
    // Since every press moves the clock on, a test that wants a double click has to call
    // ZvSimulateMouseDown itself.
    Clock->Advance(1000);
    TPoint s = C->ClientToScreen(TPoint{X, Y});
    ZvSimulateMouseDown(AButton, s.X, s.Y, AShift);
  }
  void MoveMouse(TControl* C, int X, int Y, TShiftState AShift = 0) {
    TPoint s = C->ClientToScreen(TPoint{X, Y});
    ZvSimulateMouseMove(s.X, s.Y, AShift);
  }
  void Release(TControl* C, int X, int Y, TShiftState AShift = 0, TMouseButton AButton = mbLeft) {
    TPoint s = C->ClientToScreen(TPoint{X, Y});
    ZvSimulateMouseUp(AButton, s.X, s.Y, AShift);
  }
  void Click(TControl* C, int X, int Y, TShiftState AShift = 0) {
    Press(C, X, Y, AShift);
    Release(C, X, Y, AShift);
  }
  // Pressed, dragged by (DX, DY) in steps, released.
  void Drag(TControl* C, int X, int Y, int DX, int DY, int ASteps = 3) {
    Press(C, X, Y);
    // Multiplying before dividing makes the last step land exactly on the target: a DX of 10 in
    // three steps gives 3, 6 and 10. Each point is converted with the control's position at that
    // moment.
    for (int i = 1; i <= ASteps; ++i) MoveMouse(C, X + DX * i / ASteps, Y + DY * i / ASteps);
    Release(C, X + DX, Y + DY);
  }
  // The grab handles shown, in position order.
  std::vector<TGrabHandle*> VisibleHandles() {
    std::vector<TGrabHandle*> out;
    // Handles are found among the editor's components, and hidden ones are skipped.
    for (int i = 0; i < Editor->ComponentCount(); ++i)
      if (auto* h = dynamic_cast<TGrabHandle*>(Editor->Components(i)); h && h->Visible()) out.push_back(h);
    return out;
  }
  TSelectionList* Sel() { return Editor->SelectionList(); }
  virtual TCustomEditor* MakeEditor(TComponent* AOwner) { return new TCustomEditor(AOwner); }

  std::unique_ptr<TManualClock> Clock;
  std::unique_ptr<TForm> Form;
  TCustomEditor* Editor = nullptr;
  TQuickRep* Rep = nullptr;

 private:
  // Holds the probes that were set before SetUp, for TearDown to restore.
  TZvQRLocaleProbes fOldProbes;
};
