// The popup window base (closing by the mouse, no activation, no focus),
// the popup calendar's keys and day picks, the value holder and the date
// and time steps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../controls/ControlsFixture.h"
#include "DateUtils.h"
#include "StdCtrls.h"
#include "uZCLPopupWindow.h"

namespace {

// A popup with a child filling it but a one-pixel margin.
class TPopupTestWindow : public TZCLPopupWindow {
 public:
  explicit TPopupTestWindow(TComponent* AOwner) : TZCLPopupWindow(AOwner) {
    SetBounds(0, 0, 60, 40);
    inner = new TPanelLikeChild(this);
    inner->SetParent(this);
    inner->SetBounds(1, 1, 56, 36);
  }
  IRef<IInterface> GetValue() override { return IRef<IZvPopupValue<double>>(MakeObj<TZvPopupValue<double>>(2.5)); }
  void SetValue(const IRef<IInterface>& AValue) override { value = ZvPopupValueOf<double>(AValue); }
  class TPanelLikeChild : public TCustomControl {
   public:
    using TCustomControl::TCustomControl;
  };
  TPanelLikeChild* inner;
  double value = 0;
};

class PopupWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    SetFixedClock(EncodeDate(2024, 1, 15) + 0.5);
    form = new TForm(nullptr);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    edit = new TEdit(form);
    edit->SetBounds(10, 10, 121, 21);
    edit->SetParent(form);
    edit->SetFocus();
    ZvPump();
  }
  void TearDown() override {
    delete form;
    ResetClock();
    ControlsTest::TearDown();
  }
  template <class P>
  P* Open() {
    auto* p = new P(edit);
    p->OnCloseUp = [this, p](bool AAccept) {
      closes.push_back(AAccept);
      p->Hide();
    };
    p->Show(edit->ClientToScreen(TPoint{0, edit->Height()}));
    ZvPump();
    return p;
  }
  TForm* form = nullptr;
  TEdit* edit = nullptr;
  std::vector<bool> closes;
};

TEST_F(PopupWindowTest, MouseClosesWithOrWithoutAccept) {
  auto* p = Open<TPopupTestWindow>();
  ASSERT_TRUE(p->Visible());
  EXPECT_EQ(GetFocus(), edit->Handle());
  TPoint o = p->ClientToScreen(TPoint{0, 0});
  // A right click does nothing.
  ZvSimulateClick(o.X + 0, o.Y + 0, mbRight);
  EXPECT_TRUE(closes.empty());
  // A left click in the margin accepts.
  ZvSimulateClick(o.X + 0, o.Y + 0);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_TRUE(closes[0]);
  EXPECT_EQ(GetFocus(), edit->Handle());
  // Pressed inside, released outside: closed without accepting.
  p->Show(o);
  ZvSimulateMouseDown(mbLeft, o.X, o.Y + 20);
  ZvSimulateMouseUp(mbLeft, o.X + 200, o.Y + 100);
  ASSERT_EQ(closes.size(), 2u);
  EXPECT_FALSE(closes[1]);
  EXPECT_EQ(p->Perform(WM_MOUSEACTIVATE), 3);
}

TEST_F(PopupWindowTest, WindowIsAPopupThatTakesNoFocus) {
  auto* p = Open<TPopupTestWindow>();
  auto style = static_cast<uint32_t>(GetWindowLongPtrW(p->Handle(), GWL_STYLE));
  EXPECT_EQ(style & (WS_POPUP | WS_BORDER | WS_CHILD), static_cast<uint32_t>(WS_POPUP | WS_BORDER));
  EXPECT_EQ(p->Owner(), edit);
  EXPECT_TRUE(ZvPopupBelongsTo(p->inner, edit));
  EXPECT_FALSE(ZvPopupBelongsTo(edit, edit));
  // The window takes no part in the form's focus.
  SetFocus(p->Handle());
  ZvPump();
  EXPECT_EQ(form->ActiveControl(), edit);
  p->Hide();
  EXPECT_FALSE(p->Visible());
  // The holder: a wrong one is the interface-cast error.
  p->SetValue(IRef<IZvPopupValue<double>>(MakeObj<TZvPopupValue<double>>(7.0)));
  EXPECT_EQ(p->value, 7.0);
  EXPECT_THROW(p->SetValue(IRef<IZvPopupValue<int>>(MakeObj<TZvPopupValue<int>>(1))), EIntfCastError);
}

struct PopupKeyCase {
  TDateTime Start;
  uint16_t Key;
  TShiftState Shift;
  TDateTime Expected;
};

TEST_F(PopupWindowTest, CalendarKeysStepTheDate) {
  auto* p = Open<TZCLPopupCalendar>();
  const PopupKeyCase cases[] = {
      {0, 0x6B, 0, EncodeDate(2024, 1, 16)},                // empty: tomorrow
      {0, 0x6B, 1 | 4, EncodeDate(2025, 1, 15)},            // Shift+Ctrl: next year
      {EncodeDate(2024, 1, 31), 0x6B, 1, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 3, 31), 0x6D, 1, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 3, 1), 0x6D, 0, EncodeDate(2024, 2, 29)},
      {EncodeDate(2024, 5, 5), 'T', 0, EncodeDate(2024, 1, 15)},
      {EncodeDate(2024, 5, 5), VK_RIGHT, 0, EncodeDate(2024, 5, 6)},  // passed to the calendar
      {EncodeDate(2024, 5, 5), VK_NEXT, 0, EncodeDate(2024, 6, 5)},
  };
  for (const PopupKeyCase& c : cases) {
    // An empty date (0) steps from now.
    p->Calendar()->SetDate(c.Start);
    uint16_t key = c.Key;
    p->KeyDown(key, c.Shift);
    if (c.Key != VK_RIGHT && c.Key != VK_NEXT) { EXPECT_EQ(key, 0) << c.Key; }
    EXPECT_EQ(p->Calendar()->Date(), c.Expected) << c.Key << " shift " << int(c.Shift);
  }
}

TEST_F(PopupWindowTest, UnhandledKeysReachTheCalendarWindow) {
  auto* p = Open<TZCLPopupCalendar>();
  auto* cal = p->Calendar();
  TDateTime before = EncodeDate(2024, 5, 5);
  cal->SetDate(before);
  uint16_t key = 0x6B;
  p->KeyDown(key, 4);  // Ctrl only: not a step of the popup
  EXPECT_EQ(key, 0x6B);
  EXPECT_EQ(cal->Date(), before);
  EXPECT_EQ(iShiftStateToKeys(1 | 2 | 4), 12);
  key = VK_NEXT;
  p->KeyDown(key, 4);  // Ctrl+PageDown: a year on, by the calendar itself
  EXPECT_EQ(cal->Date(), EncodeDate(2025, 5, 5));
}

TEST_F(PopupWindowTest, OnlyDayCellsPickADay) {
  auto* p = Open<TZCLPopupCalendar>();
  auto* cal = p->Calendar();
  cal->SetDate(EncodeDate(2024, 1, 10));
  EXPECT_EQ(p->Width(), cal->Width() + 2);
  EXPECT_EQ(p->Height(), cal->Height() + 2);
  // The last row shows February's first days.
  TRect cell = cal->DayCellRect(5, 6);
  MCHITTESTINFO info;
  info.pt = TPoint{cell.Left + 3, cell.Top + 3};
  ASSERT_EQ(cal->Perform(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 0x1020001);
  // Title and week numbers do not close.
  TPoint title = cal->ClientToScreen(TPoint{cal->Width() / 2, 10});
  ZvSimulateClick(title.X, title.Y);
  TPoint week = cal->ClientToScreen(TPoint{8, cell.Top + 3});
  ZvSimulateClick(week.X, week.Y);
  EXPECT_TRUE(closes.empty());
  // Shift+click on a day changes nothing either.
  TPoint day = cal->ClientToScreen(TPoint{cell.Left + 3, cell.Top + 3});
  ZvSimulateMouseDown(mbLeft, day.X, day.Y, 1);
  ZvSimulateMouseUp(mbLeft, day.X, day.Y, 1);
  EXPECT_TRUE(closes.empty());
  p->Show(p->ClientToScreen(TPoint{0, 0}));
  ZvSimulateClick(day.X, day.Y);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_TRUE(closes[0]);
  EXPECT_EQ(ZvPopupValueOf<TDate>(p->GetValue()), cal->Date());
  EXPECT_EQ(cal->Date(), EncodeDate(2024, 2, 11));
  EXPECT_EQ(cal->ShownMonth(), 2);  // the view follows once released
  EXPECT_THROW(p->SetValue(IRef<IZvPopupValue<int>>(MakeObj<TZvPopupValue<int>>(3))), EIntfCastError);
}

TEST(PopupCalendarSteps, TimeStepsWrapOnlyDownwards) {
  EXPECT_NEAR(CFxMonthCalendar::DecHour(0.0208333), 0.9791667, 1e-6);
  EXPECT_NEAR(CFxMonthCalendar::IncHour(0.9791667), 1.0208333, 1e-6);
  EXPECT_NEAR(CFxMonthCalendar::DecMin(0.0), 1 - 1.0 / 1440, 1e-9);
  EXPECT_NEAR(CFxMonthCalendar::DecSec(0.5), 0.5 - 1.0 / 86400, 1e-9);
  EXPECT_EQ(CFxMonthCalendar::NvlDate(0, 5), 5);
  EXPECT_EQ(CFxMonthCalendar::NvlDate(3, 5), 3);
  EXPECT_EQ(CFxMonthCalendar::DecYear(EncodeDate(2024, 2, 29)), EncodeDate(2023, 2, 28));
}

}  // namespace
