// The flash of a control and the tint of the focused control.
#include "Clock.h"
#include "ExtCtrls.h"
#include "ZclListsFixture.h"
#include "iZRLStyle.h"

namespace {

// Checks the two effects on edits: the flash, which changes a control's colour in steps with a
// pause between them, and the tint, which follows the focus while it is switched on. A pause hook
// replaces the waiting and moves a manual clock, so the steps are exact and take no real time. The
// style slot, the hook and the tint switch are shared by the whole program, so TearDown resets
// them before the base class deletes the form.
class VisualEffectsTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    Styles();
    // The colours come from the style manager behind the style slot.
    CurrentStyle() = Supports<IZvStyle>(AppContext());
  }
  void TearDown() override {
    // The slot gives up its reference before the base TearDown unregisters the styles.
    CurrentStyle() = nullptr;
    ZvSetEffectPause(nullptr);
    CFxVisualEffects::SetShowFocusedControl(false);
    ListsTest::TearDown();
  }
  // Each pause notes the watched control's colour and the clock, then
  // moves the clock.
  void WatchPauses(TControl* AControl, TManualClock& AClock) {
    ZvSetEffectPause([this, AControl, &AClock](uint32_t AMs) {
      // Noted before the clock moves, so each entry is the time at which the pause began. A null
      // control is noted with colour 0.
      Steps.emplace_back(AClock.Now(), AControl ? AControl->Color() : 0);
      AClock.Advance(AMs);
    });
  }
  std::vector<std::pair<uint64_t, TColor>> Steps;
};

TEST_F(VisualEffectsTest, OptionsKeepTheirStartValues) {
  EXPECT_FALSE(ZvGetHighlightErrorControl());
  EXPECT_FALSE(ZvGetShowVerticalLineOnGrid());
  EXPECT_EQ(ZvGetGridRowHeightDisplay(), 0);
  EXPECT_FALSE(CFxVisualEffects::ShowFocusedControl());
}

TEST_F(VisualEffectsTest, FlashingAnEditStepsThroughBothColoursFiftyMillisecondsApart) {
  TManualClock clock(1000);
  auto* edit = Place<TEdit>(10, 10, 100, 21);
  edit->SetColor(clWindow);
  WatchPauses(edit, clock);
  EXPECT_TRUE(ZvHighlightControl(edit));
  const TColor v = ZvValidationColor(), h = ZvHighlightColor();
  // Were the two colours equal, the expected list could not tell one step from the next.
  ASSERT_NE(v, h);
  const std::vector<std::pair<uint64_t, TColor>> expected{{1000, v}, {1050, h}, {1100, v}, {1150, h}, {1200, v}};
  // Five pauses of 50 ms begin at 1000 to 1200. The window colour is missing from the list because
  // it returns after the last pause.
  EXPECT_EQ(Steps, expected);
  EXPECT_EQ(edit->Color(), clWindow);
}

TEST_F(VisualEffectsTest, APanelFlashesItsFirstWindowedChildAndAnswersFalse) {
  TManualClock clock;
  auto* panel = Place<TPanel>(10, 10, 200, 100);
  auto* label = new TLabel(form);
  label->SetParent(panel);
  auto* first = new TEdit(form);
  first->SetParent(panel);
  auto* second = new TEdit(form);
  second->SetParent(panel);
  second->SetColor(clYellow);
  WatchPauses(first, clock);
  EXPECT_FALSE(ZvHighlightControl(panel));
  // The label comes first among the children but has no window, so it is passed over. The answer
  // is false although the five steps did run on the edit.
  EXPECT_EQ(Steps.size(), 5u);
  EXPECT_EQ(second->Color(), clYellow);  // never touched
  EXPECT_FALSE(ZvHighlightControl(label));
}

TEST_F(VisualEffectsTest, AnEditFreedDuringTheFlashIsNotTouchedAgain) {
  TManualClock clock;
  auto* edit = Place<TEdit>(10, 10, 100, 21);
  int pauses = 0;
  ZvSetEffectPause([&](uint32_t AMs) {
    // Freed in the second of the usual five pauses: the flash has to notice it and stop, and still
    // answers true.
    if (++pauses == 2) delete edit;  // a message handler frees it meanwhile
    clock.Advance(AMs);
  });
  EXPECT_TRUE(ZvHighlightControl(edit));
  EXPECT_EQ(pauses, 2);
}

TEST_F(VisualEffectsTest, OnlyEditableEditsInTheWindowColourAreTinted) {
  auto* plain = Place<TEdit>(10, 10, 100, 21);
  auto* optedOut = Place<TEdit>(10, 40, 100, 21);
  // A tag of 666 takes a control out of the effects; the grid test below relies on the same value.
  optedOut->SetTag(666);
  auto* readOnly = Place<TEdit>(10, 70, 100, 21);
  readOnly->SetReadOnly(true);
  auto* yellow = Place<TEdit>(10, 100, 100, 21);
  yellow->SetColor(clYellow);
  CFxVisualEffects::SetShowFocusedControl(true);
  const TColor tint = 0x80FFFF;
  struct Case {
    TEdit* Edit;
    TColor Before;
    bool Tinted;
  };
  // The plain edit comes last, because the check after the loop needs it to be the tinted one when
  // the focus moves on.
  for (const Case& c : {Case{optedOut, clWindow, false}, Case{readOnly, readOnly->Color(), false},
                        Case{yellow, clYellow, false}, Case{plain, clWindow, true}}) {
    c.Edit->SetFocus();
    ZvPump();
    EXPECT_EQ(c.Edit->Color(), c.Tinted ? tint : c.Before) << U8(c.Edit->Name());
  }
  other->SetFocus();  // the tinted edit gets its colour back
  ZvPump();
  EXPECT_EQ(plain->Color(), clWindow);
  EXPECT_EQ(other->Color(), tint);
}

TEST_F(VisualEffectsTest, SwitchingOnTintsTheActiveControlAndOffRestoresIt) {
  // Focused before the switch is turned on, so no focus change happens afterwards and the tint has
  // to come from the switch itself.
  other->SetFocus();
  ZvPump();
  CFxVisualEffects::SetShowFocusedControl(true);
  EXPECT_EQ(other->Color(), 0x80FFFF);
  EXPECT_TRUE(Styles()->WasAsked(u"acl_ActiveEditedComponentBackgroundColor"));
  CFxVisualEffects::SetShowFocusedControl(false);
  EXPECT_EQ(other->Color(), clWindow);
  EXPECT_EQ(CFxVisualEffects::TintedControl(), nullptr);
}

TEST_F(VisualEffectsTest, SafeFreeOfTheTintedControlLeavesTheNextFocusChangeHarmless) {
  auto* edit = Place<TEdit>(10, 10, 100, 21);
  CFxVisualEffects::SetShowFocusedControl(true);
  edit->SetFocus();
  ZvPump();
  ASSERT_EQ(CFxVisualEffects::TintedControl(), edit);
  // Freeing this way also clears TintedControl, so the next focus change has no freed edit whose
  // colour it would restore.
  CFxVisualEffects::SafeFreeControl(edit);
  EXPECT_EQ(CFxVisualEffects::TintedControl(), nullptr);
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(CFxVisualEffects::TintedControl(), other);
}

TEST_F(VisualEffectsTest, AMultiLineGridIsSupportedThroughItsEditorOnlyOnceAResolverKnowsIt) {
  auto* grid = Place<TPanel>(10, 10, 100, 50);
  auto* editor = new TEdit(form);
  editor->SetParent(grid);
  EXPECT_EQ(ZvSupportedControl(grid), nullptr);
  ZvSetMultiGridEditorResolver([&](TControl* AControl, bool& AHandled) -> TControl* {
    // AHandled tells whether the resolver knows the control; the answer is the editor to use in
    // its place.
    AHandled = AControl == grid;
    return AHandled ? editor : nullptr;
  });
  EXPECT_EQ(ZvSupportedControl(grid), editor);
  // The tag is stronger than the resolver: the grid is refused although its editor is still known.
  grid->SetTag(666);
  EXPECT_EQ(ZvSupportedControl(grid), nullptr);
  // The resolver refers to locals of this test, so it must be gone before they are.
  ZvSetMultiGridEditorResolver(nullptr);
}

}  // namespace
