// Hints: the pause before a hint shows, its place under the mouse, the
// application's long hint, what CM_HINTSHOW and OnShowHint may change or
// refuse, the time it stays, and the hint window's picture.
#include <gtest/gtest.h>

#include "../controls/ControlsFixture.h"
#include "ActnList.h"
#include "Clock.h"
#include "HintWindow.h"
#include "Menus.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "StdCtrls.h"

namespace {

class HintWindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(100, 100, 300, 200);
    Form->SetShowHint(true);
    Account = new TEdit(Form.get());
    Account->SetParent(Form.get());
    Account->SetBounds(10, 10, 120, 21);
    Account->SetHint(u"Account|The payee's account number");
    Amount = new TEdit(Form.get());
    Amount->SetParent(Form.get());
    Amount->SetBounds(10, 50, 120, 21);
    Amount->SetHint(u"Amount");
    Plain = new TEdit(Form.get());
    Plain->SetParent(Form.get());
    Plain->SetBounds(10, 90, 120, 21);
    Form->Show();
  }
  void TearDown() override {
    Form.reset();
    ControlsTest::TearDown();
  }
  // Moves the mouse to a client point of the control and lets time pass.
  void Hover(TControl* AControl, int X, int Y, uint64_t AWait) {
    TPoint p = AControl->ClientToScreen(TPoint{X, Y});
    ZvSimulateMouseMove(p.X, p.Y);
    ZvPump();
    Clock.Advance(AWait);
    ZvPump();
  }
  bool Shown() const { return Application()->HintWindow() && Application()->HintWindow()->Showing(); }

  TManualClock Clock;
  std::unique_ptr<TForm> Form;
  TEdit *Account = nullptr, *Amount = nullptr, *Plain = nullptr;
};

}  // namespace

TEST_F(HintWindowTest, AHintComesAfterThePauseAndGoesAfterItsTime) {
  std::vector<UnicodeString> longHints;
  Application()->OnHint = [&](TObject*) { longHints.push_back(Application()->Hint()); };
  Hover(Account, 5, 5, 499);
  EXPECT_FALSE(Shown()) << "not before the pause";
  EXPECT_EQ(longHints, std::vector<UnicodeString>{u"The payee's account number"});
  Clock.Advance(1);
  ZvPump();
  ASSERT_TRUE(Shown());
  THintWindow* w = Application()->HintWindow();
  EXPECT_EQ(w->Caption(), u"Account") << "the short hint";
  TPoint cursor = Account->ClientToScreen(TPoint{5, 5});
  EXPECT_EQ(w->Left(), cursor.X);
  EXPECT_EQ(w->Top(), cursor.Y + 20) << "below the cursor";
  EXPECT_EQ(w->Width(), w->CalcHintRect(1920, u"Account").Width());
  EXPECT_TRUE(GetWindowLongPtrW(w->Handle(), GWL_EXSTYLE) & WS_EX_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), Form->Handle()) << "the form stays active";
  // Moving inside the control keeps it; its time runs out after the hide pause.
  Hover(Account, 40, 8, 2499);
  EXPECT_TRUE(Shown());
  Clock.Advance(1);
  ZvPump();
  EXPECT_FALSE(Shown());
  Hover(Account, 41, 8, 600);
  EXPECT_FALSE(Shown()) << "it stays away while the mouse stays";
}

TEST_F(HintWindowTest, TheNextControlsHintComesAfterTheShortPause) {
  Hover(Account, 5, 5, 500);
  ASSERT_TRUE(Shown());
  Hover(Amount, 5, 5, 49);
  EXPECT_FALSE(Shown()) << "the old hint went at once";
  Clock.Advance(1);
  ZvPump();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Application()->HintWindow()->Caption(), u"Amount");
  // A control without a hint of its own takes its parent's: the form has none.
  Hover(Plain, 5, 5, 600);
  EXPECT_FALSE(Shown());
  // No hint shows now: the whole pause again. A press ends the hint.
  Hover(Amount, 6, 6, 50);
  EXPECT_FALSE(Shown());
  Clock.Advance(450);
  ZvPump();
  ASSERT_TRUE(Shown());
  TPoint p = Amount->ClientToScreen(TPoint{6, 6});
  ZvSimulateClick(p.X, p.Y);
  ZvPump();
  EXPECT_FALSE(Shown());
}

// A control freed while its hint waits (a dialog closed under the mouse):
// the pause ends with no hint and no look at the freed control.
TEST_F(HintWindowTest, AControlFreedBeforeItsHintTakesTheHintAlong) {
  Hover(Account, 5, 5, 100);
  ASSERT_EQ(Application()->HintControl(), Account);
  delete Account;
  Account = nullptr;
  EXPECT_EQ(Application()->HintControl(), nullptr);
  Clock.Advance(1000);
  ZvPump();
  EXPECT_FALSE(Shown());
}

TEST_F(HintWindowTest, ShowHintSwitchesAndTheHandlersDecide) {
  struct {
    const char* Case;
    std::function<void()> Set;
    UnicodeString Shows;  // empty: no hint
  } cases[] = {
      {"the control's ShowHint off", [this] { Account->SetShowHint(false); }, u""},
      {"the form's off, the control's own on",
       [this] {
         Form->SetShowHint(false);
         Account->SetShowHint(true);
       },
       u"Account"},
      {"the application's off", [] { Application()->SetShowHint(false); }, u""},
      {"OnShowHint changes the text",
       [] {
         Application()->OnShowHint = [](UnicodeString& S, bool&, THintInfo& I) {
           S = u"IBAN";
           EXPECT_EQ(I.CursorPos, (TPoint{5, 5}));
         };
       },
       u"IBAN"},
      {"OnShowHint refuses", [] { Application()->OnShowHint = [](UnicodeString&, bool& C, THintInfo&) { C = false; }; },
       u""},
      {"the action adds its shortcut",
       [this] {
         auto* action = new TAction(Form.get());
         action->SetHint(u"Account");
         action->SetShortCut(ShortCut(u'A', 4));
         Account->SetAction(action);
       },
       u"Account (Ctrl+A)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Application()->CancelHint();
    Hover(Plain, 1, 1, 10);
    c.Set();
    Hover(Account, 5, 5, 500);
    EXPECT_EQ(Shown(), !c.Shows.empty());
    if (Shown()) { EXPECT_EQ(Application()->HintWindow()->Caption(), c.Shows); }
    // Back to the start for the next case.
    Account->SetAction(nullptr);
    Account->SetHint(u"Account|The payee's account number");
    Account->SetParentShowHint(true);
    Form->SetShowHint(true);
    Application()->SetShowHint(true);
    Application()->OnShowHint = nullptr;
  }
}

TEST_F(HintWindowTest, TheWindowKeepsInsideTheWorkAreaAndLooksAsReviewed) {
  TZvPictureFonts fonts;
  THintWindow w(nullptr);
  TRect r = w.CalcHintRect(1920, u"Zadejte číslo účtu příjemce");
  w.ActivateHint(Rect(1900, 1030, 1900 + r.Width(), 1030 + r.Height()), u"Zadejte číslo účtu příjemce");
  EXPECT_EQ(w.BoundsRect().Right, 1920);
  EXPECT_EQ(w.BoundsRect().Bottom, 1040);
  // Narrow, the text wraps.
  TRect narrow = w.CalcHintRect(90, u"Zadejte číslo účtu příjemce");
  EXPECT_GT(narrow.Height(), r.Height());
  EXPECT_LE(narrow.Width(), 90);
  w.ActivateHint(Rect(10, 10, 10 + narrow.Width(), 10 + narrow.Height()), u"Zadejte číslo účtu příjemce");
  TZvCanvas image(w.Width(), w.Height(), clWhite);
  ZvPaintControl(&w, image);
  EXPECT_EQ(image.GetPixel(0, 0), ColorToRGB(clWindowFrame)) << "framed";
  EXPECT_EQ(image.GetPixel(2, narrow.Height() - 2), ColorToRGB(clInfoBk)) << "in the hint colour";
  EXPECT_TRUE(ZvPictureMatches(image, "tests/pictures/data/hint-window.png"));
  w.ReleaseHandle();
  EXPECT_FALSE(IsWindowVisible(w.Handle()));
}
