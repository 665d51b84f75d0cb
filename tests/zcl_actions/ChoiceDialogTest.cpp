// The choice dialog: options without the empty texts, the default, the
// explanation area, help, OK and Cancel, and where the dialog goes.
#include <functional>

#include "ZclActionsFixture.h"
#include "fChoice.h"
#include "uZCLPanel.h"

namespace {

// Show puts a modal hook in place, calls the dialog and returns its answer. Inside the hook the
// dialog's geometry and state go into Seen first, and only then does the test's own function act
// on the open dialog, usually by choosing an option and pressing a button. Tests therefore check
// two things: Seen for how the dialog opened, and the returned index for how it ended.
class ChoiceDialogTest : public ActionsTest {
 protected:
  // The hook left by Show refers to that call's arguments, which are gone by now, so the scripted
  // hook has to return before another dialog can show. The monitors set by a test are dropped too.
  void TearDown() override {
    ZvSetModalHook(&ZvScriptedModalHook);
    Screen()->SetMonitors({});
    ActionsTest::TearDown();
  }
  // Shows the dialog; AWhile sees it while it shows.
  int Show(std::vector<UnicodeString> AItems, int ADefault, int AHelp, const UnicodeString& AHints,
           std::function<void(TChoiceDialogForm*)> AWhile, TCustomForm* AParent = nullptr) {
    // The captures by reference hold because the dialog runs and ends inside this call. A failed
    // ASSERT in here leaves only the lambda, not Show.
    ZvSetModalHook([&](TCustomForm* f) {
      auto* d = dynamic_cast<TChoiceDialogForm*>(f);
      ASSERT_NE(d, nullptr);
      // Taken before AWhile runs, so Selected is the option the dialog opened with and not the one
      // chosen later.
      Seen = {d->Width(), d->Height(), d->Left(), d->Top(), d->rgChoices->ButtonCount(), d->rgChoices->ItemIndex(),
              d->pnHelp->Visible(), d->pnInfo->Visible()};
      AWhile(d);
    });
    return ZvChoiceDialog(AParent, u"Vyberte", AItems, ADefault, AHelp, AHints);
  }
  // Clicks the button instead of setting a modal result, so that the dialog's own check for a
  // missing selection takes part.
  static void Ok(TChoiceDialogForm* D) { D->btnOK->Click(); }
  struct {
    int Width, Height, Left, Top, Options, Selected;
    bool Help, Info;
  } Seen{};
};

TEST_F(ChoiceDialogTest, EmptyTextsAreLeftOutAndTheAnswerIsTheOriginalIndex) {
  // With the empty text left out, "c" stands at position 1 among the options, yet the answer is 2,
  // its index in the list passed in.
  EXPECT_EQ(Show({u"a", u"", u"c"}, 0, 0, u"", [](TChoiceDialogForm* d) {
              d->rgChoices->SetItemIndex(1);
              Ok(d);
            }),
            2);
  EXPECT_EQ(Seen.Options, 2);
  // A default on the empty text selects the first option.
  EXPECT_EQ(Show({u"a", u"", u"c"}, 1, 0, u"", &Ok), 0);
  EXPECT_EQ(Seen.Selected, 0);
  // The default is an index into the full list as well: 2 becomes position 1 among the two options
  // shown.
  EXPECT_EQ(Show({u"a", u"", u"c"}, 2, 0, u"", &Ok), 2);
  EXPECT_EQ(Seen.Selected, 1);
}

TEST_F(ChoiceDialogTest, CancelAndOkWithoutASelection) {
  EXPECT_EQ(Show({u"a", u"b"}, 0, 0, u"", [](TChoiceDialogForm* d) { d->btnCancel->Click(); }), -1);
  bool stayed = false;
  EXPECT_EQ(Show({u"a", u"b"}, 0, 0, u"",
                 [&](TChoiceDialogForm* d) {
                   d->rgChoices->SetItemIndex(-1);
                   Ok(d);
                   // OK without a selection must leave the modal result unset. The test then
                   // cancels by itself, as nothing else would end the dialog.
                   stayed = d->ModalResult() == mrNone;
                   d->SetModalResult(mrCancel);
                 }),
            -1);
  EXPECT_TRUE(stayed);
}

TEST_F(ChoiceDialogTest, ExplanationsAndHelpShapeTheDialog) {
  Show({u"a", u"b", u"c"}, 0, 0, u"", &Ok);
  // A copy, because the next Show overwrites Seen.
  const auto plain = Seen;
  EXPECT_FALSE(plain.Info);
  EXPECT_FALSE(plain.Help);
  UnicodeString shown;
  Show({u"a", u"b", u"c"}, 0, 7, u"První\r\nDruhá", [&](TChoiceDialogForm* d) {
    // The third option has no explanation of its own, as the text holds just two lines.
    d->rgChoices->SetItemIndex(2);
    shown = d->lblInfo->Caption();
    d->btnHelp->Click();
    Ok(d);
  });
  EXPECT_TRUE(Seen.Info);
  EXPECT_TRUE(Seen.Help);
  EXPECT_GT(Seen.Height, plain.Height);
  EXPECT_GT(Seen.Width, plain.Width);
  // Options beyond the explanations show the last one.
  EXPECT_EQ(shown, u"Druhá");
  ASSERT_FALSE(Application()->HelpLog.empty());
  // The context logged is the help number passed to Show. With 0, as in the first call, the help
  // panel stays hidden.
  EXPECT_EQ(Application()->HelpLog.back(), (std::pair<UINT, NativeInt>{HELP_CONTEXT, 7}));
}

TEST_F(ChoiceDialogTest, TheDialogStaysInTheWorkAreaOfItsParentsMonitor) {
  TMonitor first, second;
  first.BoundsRect = first.WorkareaRect = Rect(0, 0, 1920, 1040);
  first.Primary = true;
  second.MonitorNum = 1;
  second.BoundsRect = second.WorkareaRect = Rect(1920, 0, 3840, 1040);
  Screen()->SetMonitors({first, second});
  TForm parent(nullptr);
  // Left at 2000 puts the parent on the second monitor, which begins at 1920.
  parent.SetBounds(2000, 100, 400, 300);
  Show({u"a", u"b"}, 0, 0, u"", &Ok, &parent);
  EXPECT_GE(Seen.Left, 1920);
  // Taller than the work area: cut to it.
  TMonitor small;
  small.BoundsRect = small.WorkareaRect = Rect(0, 0, 800, 200);
  small.Primary = true;
  Screen()->SetMonitors({small});
  std::vector<UnicodeString> many;
  for (int i = 0; i < 30; ++i) many.push_back(u"volba " + IntToStr(i));
  Show(many, 0, 0, u"", &Ok);
  EXPECT_EQ(Seen.Height, 200);
  EXPECT_EQ(Seen.Top, 0);
}

}  // namespace

// Keys as the keyboard sends them once the dialog is up: they start on the
// option selected, the arrows move through the options and Enter takes the
// one they stand on.
TEST_F(ChoiceDialogTest, TheKeysStartOnTheSelectedOptionAndEnterTakesTheOneMovedTo) {
  // One row per case: the texts, the default and the result as indices into the full list, and the
  // keys. In the first row Down moves from "První" to the next option shown, "Třetí", whose index
  // is 2 because the empty text still counts. Keys must not be empty, since the first one is read
  // for the trace.
  struct {
    std::vector<UnicodeString> Items;
    int Default;
    std::vector<uint16_t> Keys;
    int Result;
  } const rows[] = {
      {{u"První", u"", u"Třetí", u"Čtvrtá"}, 0, {VK_DOWN, VK_RETURN}, 2},
      {{u"První", u"", u"Třetí", u"Čtvrtá"}, 0, {VK_DOWN, VK_DOWN, VK_RETURN}, 3},
      {{u"První", u"Druhá", u"Třetí"}, 2, {VK_UP, VK_RETURN}, 1},
      {{u"První", u"Druhá", u"Třetí"}, 2, {VK_RETURN}, 2},
      {{u"První", u"Druhá", u"Třetí"}, 1, {VK_TAB, VK_RETURN}, 1},
      {{u"První", u"Druhá", u"Třetí"}, 0, {VK_DOWN, VK_ESCAPE}, -1},
      {{u"Jediná"}, 0, {VK_DOWN, VK_RETURN}, 0},
      // Nothing to choose: Enter keeps the dialog, Escape leaves it.
      {{}, 0, {VK_RETURN, VK_ESCAPE}, -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.Items.size() << " options, default " << r.Default << ", key " << r.Keys[0]);
    UnicodeString focused;
    bool openAfterFirst = false;
    EXPECT_EQ(Show(r.Items, r.Default, 0, u"",
                   [&](TChoiceDialogForm* d) {
                     ZvPump();
                     // Each option is a control with a caption of its own, so the focused
                     // control's caption tells which option has the keys.
                     if (TWinControl* c = TWinControl::FindControl(GetFocus())) focused = c->Caption();
                     for (uint16_t k : r.Keys) {
                       ZvSimulateKey(k);
                       ZvPump();
                       // Records whether the dialog survived its first key. Only the row without
                       // options uses it, where Enter has nothing to take.
                       if (k == r.Keys[0]) openAfterFirst = d->ModalResult() == mrNone;
                       if (d->ModalResult() != mrNone) break;
                     }
                     // Ends the dialog where the keys have left it open.
                     if (d->ModalResult() == mrNone) d->SetModalResult(99);
                   }),
              r.Result);
    // The size is cast before 1 is taken off, so an empty list gives -1 and then 0 instead of a
    // huge unsigned value. The index fits the full list only because the rows with an empty text
    // have default 0.
    const int selected = std::max(std::min(r.Default, static_cast<int>(r.Items.size()) - 1), 0);
    // Without options the focus falls on the OK button.
    EXPECT_EQ(focused, r.Items.empty() ? UnicodeString(u"OK") : r.Items[static_cast<size_t>(selected)]);
    if (r.Items.empty()) {
      EXPECT_TRUE(openAfterFirst);
    }
  }
}
