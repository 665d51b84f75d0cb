// A form on a clean window layer and style engine for the list and button
// tests, with a focusable control that says which keys it wants.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "Clock.h"
#include "StdCtrls.h"
#include "CheckLst.h"
#include "ExtCtrls.h"
#include "Styles.h"

// A focusable control answering WM_GETDLGCODE with DlgCode.
class TKeyTaker : public TCustomControl {
 public:
  explicit TKeyTaker(TComponent* AOwner) : TCustomControl(AOwner) { fTabStop = true; }
  UINT DlgCode = 0;
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_GETDLGCODE) {
      M.Result = DlgCode;
      return;
    }
    TCustomControl::Dispatch(M);
  }
};

class ListsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    form = new TForm(nullptr);
    form->SetName(u"F");
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    delete form;
    ControlsTest::TearDown();
  }
  // A control of the form at the bounds given.
  template <class T>
  T* Add(int L, int T_, int W, int H, TWinControl* AParent = nullptr) {
    auto* c = new T(form);
    c->SetBounds(L, T_, W, H);
    c->SetParent(AParent ? AParent : form);
    return c;
  }
  void ShowForm() {
    form->Show();
    ZvPump();
  }
  // A click at a client point of the control (screen coordinates made).
  static void ClickAt(TControl* C, int X, int Y, TShiftState AShift = 0) {
    TPoint p = C->ClientToScreen(TPoint{X, Y});
    ZvSimulateMouseDown(mbLeft, p.X, p.Y, AShift);
    ZvSimulateMouseUp(mbLeft, p.X, p.Y, AShift);
  }
  static bool DrawLogHas(const std::string& ALine) {
    auto log = ZvStyleDrawLog();
    return std::find(log.begin(), log.end(), ALine) != log.end();
  }
  // Double clicks and type-ahead read this clock.
  TManualClock clock;
  TForm* form = nullptr;
};
