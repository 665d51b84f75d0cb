// The check boxes, radio buttons, radio groups and the choice dialog as
// they look, against reviewed pictures.
#include "ExtCtrls.h"
#include "StringList.h"
#include "ZclActionsFixture.h"
#include "fChoice.h"

namespace {

// Each test builds its controls on a fresh board, lets pending messages run and compares the
// result with a picture named after the mode. The board is deleted before the next mode, and its
// controls go with it, so a round starts with controls made under its own mode.
class ChoicePicturesTest : public ActionsTest {
 protected:
  void TearDown() override {
    ZvSetModalHook(&ZvScriptedModalHook);
    ActionsTest::TearDown();
  }
  TPanel* Board(int W, int H) {
    // The other control is hidden, so it can neither show beside the board nor hold the focus.
    other->SetVisible(false);
    auto* p = Place<TPanel>(0, 0, W, H);
    p->SetBevelOuter(bvNone);
    p->SetCaption(u"");
    return p;
  }
};

TEST_F(ChoicePicturesTest, CheckBoxesAndRadioButtonsInTheThreeModes) {
  for (const std::string mode : {"off", "system", "custom"}) {
    SwitchMode(mode);
    TPanel* board = Board(230, 110);
    TWinControl *focused = nullptr, *focusedRadio = nullptr;
    const char16_t* captions[] = {u"Nezaškrtnuto", u"Zaškrtnuto", u"Šedé", u"Zakázáno", u"Se zaměřením"};
    for (int i = 0; i < 5; ++i) {
      auto* cb = Place<TZvCheckBox>(4, 4 + i * 20, 110, 20, board);
      cb->SetAllowGrayed(true);
      cb->SetCaption(captions[i]);
      // Row 1 is checked, row 2 grayed, row 3 checked and disabled; rows 0 and 4 are unchecked,
      // and row 4 gets the focus.
      cb->SetState(i == 1 || i == 3 ? cbChecked : i == 2 ? cbGrayed : cbUnchecked);
      if (i == 3) cb->SetEnabled(false);
      if (i == 4) focused = cb;
      // Each radio button on a panel of its own: checking one unchecks its siblings.
      TPanel* cell = Place<TPanel>(118, 4 + i * 20, 110, 20, board);
      cell->SetBevelOuter(bvNone);
      cell->SetCaption(u"");
      auto* rb = Place<TZCLRadioButton>(0, 0, 110, 20, cell);
      rb->SetCaption(captions[i]);
      // A radio button has no grayed state, so the one in row 2 looks like the one in row 0.
      if (i == 1 || i == 3) rb->SetChecked(true);
      if (i == 3) rb->SetEnabled(false);
      if (i == 4) focusedRadio = rb;
    }
    // Only one control can have the focus, hence two pictures. The board comes first, because
    // moving the focus to the radio button also checks it.
    focused->SetFocus();
    ZvPump();
    ZvExpectPicture(board, "choices-" + mode);
    // The focused radio button (checked) on its own.
    focusedRadio->SetFocus();
    ZvPump();
    ZvExpectPicture(focusedRadio->Parent(), "radio-focused-" + mode);
    delete board;
  }
}

TEST_F(ChoicePicturesTest, RadioGroupsWithCaptionAndFromTheTop) {
  for (const std::string mode : {"off", "custom"}) {
    SwitchMode(mode);
    TPanel* board = Board(330, 100);
    TStringList items;
    for (auto* s : {u"Tuzemský", u"Zahraniční", u"SEPA"}) items.Add(s);
    auto* captioned = Place<TZvRadioGroup>(5, 5, 155, 90, board);
    captioned->SetCaption(u"Typ platby");
    captioned->SetItems(items);
    captioned->SetItemIndex(1);
    auto* top = Place<TZvRadioGroup>(170, 5, 155, 90, board);
    // This group has no caption, so its frame can start at the very top.
    top->SetDrawFrameFromTop(true);
    top->SetItems(items);
    top->SetItemIndex(0);
    ZvPump();
    ZvExpectPicture(board, "radiogroups-" + mode);
    delete board;
  }
}

TEST_F(ChoicePicturesTest, TheChoiceDialogWithExplanations) {
  SwitchMode("custom");
  // Shows that the hook ran to its end. A dialog that never came up, or a failed cast, would
  // otherwise skip the picture unnoticed.
  bool seen = false;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* d = dynamic_cast<TChoiceDialogForm*>(f);
    ASSERT_NE(d, nullptr);
    d->rgChoices->Buttons(1)->SetChecked(true);
    ZvPump();
    ZvExpectPicture(d, "choice-dialog");
    seen = true;
    d->SetModalResult(mrCancel);
  });
  // Started on the second option, which has the keys.
  ZvChoiceDialog(nullptr, u"Tisk", {u"Sestava", u"Seznam plateb", u"Přehled"}, 1, 12,
                 u"Celá sestava se všemi údaji\r\nSeznam plateb vybraného období\r\nKrátký přehled");
  EXPECT_TRUE(seen);
}

}  // namespace
