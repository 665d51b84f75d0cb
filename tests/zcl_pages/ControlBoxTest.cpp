// The control box: stacking, placement across the box, the overflow box
// with its more button and popup, the top band.
#include "AppEvnts.h"
#include "PagesFixture.h"
#include "WinApi.h"

namespace {

class ControlBoxTest : public PagesTest {
 protected:
  TZvControlBox* Box(TLayoutDirection ADirection = ldVertical) {
    auto* box = Place<TZvControlBox>(10, 10, 80, 120);
    box->SetBevelOuter(bvNone);
    box->SetCaption(u"");
    box->SetLayoutDirection(ADirection);
    return box;
  }
  // N buttons of 75 x 25, stacked in the order made.
  std::vector<TZCLButton*> Buttons(TZvControlBox* ABox, int N) {
    std::vector<TZCLButton*> r;
    for (int i = 0; i < N; ++i) {
      auto* b = Place<TZCLButton>(0, 200 + i, 60, 25, ABox);
      b->SetCaption(u"B" + IntToStr(i));
      r.push_back(b);
    }
    ABox->Realign();
    return r;
  }
};

TEST_F(ControlBoxTest, ControlsStackAndSitAcrossTheBoxByTheLayoutType) {
  // Across a vertical box of 80 with the distance 8: the control's own
  // width w unless autosized.
  struct {
    TLayoutType Type;
    int (*Left)(int w);
    int (*Right)(int w);
  } cases[] = {
      {ltAutosize, [](int) { return 8; }, [](int) { return 72; }},
      {ltFront, [](int) { return 8; }, [](int w) { return 8 + w; }},
      {ltOpposite, [](int w) { return 80 - w; }, [](int) { return 80; }},
      {ltCenter, [](int w) { return 8 + (80 - (8 + w)) / 2; }, [](int w) { return 8 + w + (80 - (8 + w)) / 2; }},
  };
  for (auto k : cases) {
    TZvControlBox* box = Box();
    box->SetLayoutType(k.Type);
    std::vector<TZCLButton*> b = Buttons(box, 2);
    const int w = k.Type == ltAutosize ? 64 : b[0]->Width();
    EXPECT_EQ(b[0]->Left(), k.Left(w)) << k.Type;
    EXPECT_EQ(b[0]->BoundsRect().Right, k.Right(w)) << k.Type;
    EXPECT_EQ(b[0]->Top(), 0) << k.Type;
    EXPECT_EQ(b[1]->Top(), 33) << k.Type;
    delete box;
  }
}

TEST_F(ControlBoxTest, TheMoreButtonsCaptionFollowsItsSize) {
  struct {
    TLayoutDirection Direction;
    int Size;
    const char16_t* Caption;
  } cases[] = {{ldVertical, 14, u">"},    {ldVertical, 15, u"Další"},    {ldHorizontal, 29, u">"},
               {ldHorizontal, 30, u"Další"}, {ldVerticalBottom, 15, u"Další"}};
  for (auto k : cases) {
    TZvControlBox* box = Box(k.Direction);
    box->SetMoreButtonCaption(u"Další");
    box->SetMoreButtonShow(true);
    box->SetMoreButtonSize(k.Size);
    ASSERT_NE(box->MoreButton(), nullptr);
    EXPECT_EQ(box->MoreButton()->Caption(), k.Caption) << k.Size;
    EXPECT_EQ(box->MoreButton()->Hint(), u"Další tlačítka");
    delete box;
  }
}

TEST_F(ControlBoxTest, WhatDoesNotFitGoesIntoTheOverflowBox) {
  TZvControlBox* box = Box();
  box->SetMoreButtonShow(true);
  std::vector<TZCLButton*> b = Buttons(box, 5);
  auto* separator = Place<TZCLPanel>(0, 400, 60, 2, box);
  auto* aligned = Place<TZCLButton>(0, 0, 60, 25, box);
  aligned->SetAlign(alBottom);
  auto* hidden = Place<TZCLButton>(0, 500, 60, 25, box);
  hidden->SetVisible(false);
  box->Realign();
  TZCLCustControlBox* more = box->MoreBox();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(b[0]->Parent(), box);
  EXPECT_EQ(b[1]->Parent(), box);
  EXPECT_EQ(b[4]->Parent(), more);
  EXPECT_EQ(separator->Parent(), more);
  EXPECT_EQ(separator->Height(), 2);
  EXPECT_EQ(b[4]->Height(), 25);
  EXPECT_EQ(aligned->Parent(), box);
  EXPECT_EQ(hidden->Parent(), box);
  EXPECT_EQ(box->MoreButton()->Parent(), box);
  EXPECT_TRUE(box->MoreButton()->Visible());
  // Opening, then closing by Esc.
  box->MoreBtnClick(box->MoreButton());
  ASSERT_TRUE(box->MoreForm()->Visible());
  SendMessageW(box->MoreForm()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  ZvPump();
  EXPECT_FALSE(box->MoreForm()->Visible());
  // An overflow control's action closes it (and still runs).
  auto* action = new TZCLAction(form);
  bool ran = false;
  action->OnExecute = [&](TObject*) { ran = true; };
  b[4]->SetAction(action);
  box->MoreBtnClick(box->MoreButton());
  ASSERT_TRUE(box->MoreForm()->Visible());
  action->Execute();
  EXPECT_TRUE(ran);
  EXPECT_FALSE(box->MoreForm()->Visible());
  // So does the application's deactivation.
  box->MoreBtnClick(box->MoreButton());
  ZvApplicationEventsDeactivate();
  EXPECT_FALSE(box->MoreForm()->Visible());
  // Switched off, everything comes back and the button goes.
  box->SetMoreButtonShow(false);
  for (TZCLButton* c : b) EXPECT_EQ(c->Parent(), box);
  EXPECT_EQ(separator->Parent(), box);
  EXPECT_EQ(separator->Height(), 2);
  EXPECT_EQ(b[4]->Height(), 25);
  EXPECT_FALSE(box->MoreButton()->Visible());
  EXPECT_EQ(more->ControlCount(), 0);
}

TEST_F(ControlBoxTest, ABoxWhoseControlsFitShowsNoMoreButton) {
  TZvControlBox* box = Box();
  box->SetMoreButtonShow(true);
  Buttons(box, 2);
  ASSERT_NE(box->MoreButton(), nullptr);
  EXPECT_FALSE(box->MoreButton()->Visible());
  EXPECT_EQ(box->MoreButton()->Parent(), box->MoreForm());
  // The more button with an empty overflow box does nothing.
  box->MoreBtnClick(box->MoreButton());
  EXPECT_FALSE(box->MoreForm()->Visible());
}

TEST_F(ControlBoxTest, TheTopOffsetKeepsABandFree) {
  TZvControlBox* box = Box();
  box->SetTopOffset(10);
  std::vector<TZCLButton*> b = Buttons(box, 1);
  EXPECT_EQ(b[0]->Top(), 10);
  std::vector<std::string> calls = Calls(box);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "FillRect 0,0,80,9 #FFFFFF"), calls.end());
  box->SetTopOffset(0);
  box->Realign();
  EXPECT_EQ(b[0]->Top(), 0);
}

TEST_F(ControlBoxTest, TheOtherDirectionsStackFromTheirEdgeInTheirOrder) {
  for (TLayoutDirection d : {ldHorizontal, ldVerticalBottom, ldHorizontalRight}) {
    TZvControlBox* box = Box(d);
    box->SetLayoutType(ltFront);
    std::vector<TZCLButton*> b = Buttons(box, 2);
    const int w0 = b[0]->Width(), w1 = b[1]->Width();
    switch (d) {
      case ldHorizontal:
        EXPECT_EQ(b[0]->Left(), 0);
        EXPECT_EQ(b[1]->Left(), w0 + 8);
        break;
      case ldVerticalBottom:
        EXPECT_EQ(b[1]->Top(), 120 - 25);
        EXPECT_EQ(b[0]->Top(), 120 - 25 - 8 - 25);
        break;
      default:
        EXPECT_EQ(b[1]->BoundsRect().Right, 80);
        EXPECT_EQ(b[0]->BoundsRect().Right, 80 - w1 - 8);
        break;
    }
    delete box;
  }
}

}  // namespace

// The popup opened and closed by the keyboard: Esc, or an overflow
// button's action, gives the keys back to the box's form on the more
// button; keys typed next never reach the hidden popup's buttons.
TEST_F(ControlBoxTest, KeysAfterThePopupClosedGoBackToTheBoxsForm) {
  TZvControlBox* box = Box();
  box->SetMoreButtonShow(true);
  std::vector<TZCLButton*> b = Buttons(box, 5);
  std::string clicks;
  for (TZCLButton* x : b) x->OnClick = [&clicks, x](TObject*) { clicks += U8(x->Caption()) + " "; };
  auto* action = new TZCLAction(form);
  int ran = 0;
  action->OnExecute = [&](TObject*) { ++ran; };
  b[3]->OnClick = nullptr;
  b[3]->SetAction(action);
  box->Realign();
  ASSERT_EQ(b[3]->Parent(), box->MoreBox());
  auto focused = [] { return TWinControl::FindControl(GetFocus()); };
  auto key = [](uint16_t AKey) {
    ZvSimulateKey(AKey, 0);
    ZvPump();
  };
  box->MoreButton()->SetFocus();
  key(VK_SPACE);
  ASSERT_TRUE(box->MoreForm()->Visible());
  ASSERT_EQ(GetActiveWindow(), box->MoreForm()->Handle());
  key(VK_TAB);
  ASSERT_NE(focused(), nullptr);
  ASSERT_EQ(focused()->Parent(), box->MoreBox());
  key(VK_ESCAPE);
  EXPECT_FALSE(box->MoreForm()->Visible());
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(focused(), box->MoreButton());
  // Enter opens the popup again instead of pressing the hidden button.
  key(VK_RETURN);
  EXPECT_EQ(clicks, "");
  ASSERT_TRUE(box->MoreForm()->Visible());
  // The action of an overflow button closes the popup and the keys return.
  for (int i = 0; i < 5 && focused() != b[3]; ++i) key(VK_TAB);
  ASSERT_EQ(focused(), b[3]);
  key(VK_SPACE);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(box->MoreForm()->Visible());
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  key(VK_SPACE);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(clicks, "");
}
