// The input dialog: its layout by help and description, the answers of
// OK, Cancel and a run without a user, the edit's limits, centring and a
// call from a worker thread.
#include <atomic>
#include <chrono>
#include <thread>

#include "DialogFixture.h"
#include "ThreadSync.h"
#include "ZRLTextInput.h"
#include "fInput.h"
#include "iInteractiveACe.h"
#include "uInteractiveACe.h"
#include "uZvLabel.h"

namespace {

class InputDialogTest : public DialogTest {
 protected:
  // Runs the dialog; AUser acts on it while it shows and Seen is the
  // dialog as it was shown.
  bool Ask(const UnicodeString& ADescription, UnicodeString& AValue, int AHelp,
           std::function<void(TZvInputDialog*)> AUser, int AMaxLength = 0) {
    ZvSetModalHook([&, AUser](TCustomForm* f) {
      auto* d = dynamic_cast<TZvInputDialog*>(f);
      ASSERT_NE(d, nullptr);
      Seen = {d->Width(), d->Height(), d->Left(), d->Top(), d->pnHelp->Visible(), d->lblDescription->Width(),
              d->lblDescription->Height(), d->edInput->Left(), d->edInput->Width(),
              d->pnButtons->Left() + d->pnButtons->Width(), d->pnBottom->ClientWidth(), d->edInput->Text()};
      Shown = true;
      AUser(d);
    });
    return ZvInputDialog(nullptr, u"Titulek", ADescription, AValue, AHelp, 0, AMaxLength);
  }
  static void Ok(TZvInputDialog* D) { D->btnOK->Click(); }
  struct {
    int Width, Height, Left, Top;
    bool Help;
    int LabelWidth, LabelHeight, EditLeft, EditWidth, ButtonsRight, BarWidth;
    UnicodeString Text;
  } Seen{};
  bool Shown = false;
};

TEST_F(InputDialogTest, WithoutAUserNothingIsShownAndTheValueStays) {
  Interactive->SetToNonInteractive();
  const int forms = Screen()->FormCount();
  UnicodeString value = u"původní";
  EXPECT_TRUE(Ask(u"Popis:", value, 0, &Ok));
  EXPECT_FALSE(Shown);
  EXPECT_EQ(value, u"původní");
  EXPECT_EQ(Screen()->FormCount(), forms);
}

TEST_F(InputDialogTest, OkGivesTheTypedTextCancelKeepsTheValue) {
  UnicodeString value = u"0";
  EXPECT_TRUE(Ask(u"Pořadové číslo v rámci dne:", value, 0, [](TZvInputDialog* d) {
    d->edInput->SetFocus();
    d->edInput->SelectAll();
    ZvSimulateText(u"12");
    ZvPump();
    ZvSimulateKey(VK_RETURN);
    ZvPump();
  }));
  EXPECT_EQ(value, u"12");
  EXPECT_FALSE(Ask(u"", value, 0, [](TZvInputDialog* d) {
    d->edInput->SetText(u"jiné");
    d->btnCancel->Click();
  }));
  EXPECT_EQ(value, u"12");
  // Escape cancels as well.
  EXPECT_FALSE(Ask(u"", value, 0, [](TZvInputDialog* d) {
    d->edInput->SetFocus();
    ZvSimulateKey(VK_ESCAPE);
    ZvPump();
  }));
}

// A caller below the visual layers asks the dialog service's text input;
// the unit's start made the input dialog that input, so the user types
// into the same dialog. Without the registration the headless service
// answers.
TEST_F(InputDialogTest, TheDialogServiceAsksThroughTheDialog) {
  ASSERT_NE(ZvTextInputDialog(), nullptr);
  TZvTextInputInfo info;
  info.Caption = u"Parametry výstupu";
  info.Description = u"Pořadové číslo v rámci dne:";
  info.EditMaxLength = 3;
  UnicodeString caption, description;
  int maxLength = -1;
  auto typed = [&](const UnicodeString& AText, uint16_t AKey) {
    ZvSetModalHook([&, AText, AKey](TCustomForm* f) {
      auto* d = dynamic_cast<TZvInputDialog*>(f);
      ASSERT_NE(d, nullptr);
      caption = d->Caption();
      description = d->lblDescription->Caption();
      maxLength = d->edInput->MaxLength();
      Shown = true;
      d->edInput->SetFocus();
      d->edInput->SelectAll();
      ZvSimulateText(AText);
      ZvPump();
      ZvSimulateKey(AKey);
      ZvPump();
    });
  };
  UnicodeString value = u"  0";
  typed(u"1234", VK_RETURN);
  EXPECT_TRUE(ZvInputText(info, value));
  EXPECT_TRUE(Shown);
  EXPECT_EQ(value, u"123");
  EXPECT_EQ(caption, u"Parametry výstupu");
  EXPECT_EQ(description, u"Pořadové číslo v rámci dne:");
  EXPECT_EQ(maxLength, 3);
  typed(u"9", VK_ESCAPE);
  EXPECT_FALSE(ZvInputText(info, value));
  EXPECT_EQ(value, u"123");
  // Without the dialog: the headless script, no form.
  Shown = false;
  fInputFinalization();
  EXPECT_EQ(ZvTextInputDialog(), nullptr);
  ZvHeadlessDialogs().SetAnswers({mrOk, mrCancel});
  EXPECT_TRUE(ZvInputText(info, value));
  EXPECT_FALSE(ZvInputText(info, value));
  EXPECT_FALSE(Shown);
  EXPECT_EQ(value, u"123");
  fInputInitialization();
  // Without a user nothing shows and the value stays.
  Interactive->SetToNonInteractive();
  EXPECT_TRUE(ZvInputText(info, value));
  EXPECT_FALSE(Shown);
  EXPECT_EQ(value, u"123");
}

TEST_F(InputDialogTest, HelpShowsItsPanelAndAsksForItsContext) {
  UnicodeString value;
  Ask(u"", value, 0, &Ok);
  EXPECT_FALSE(Seen.Help);
  EXPECT_EQ(Seen.ButtonsRight, Seen.BarWidth);
  const int plainRight = Seen.ButtonsRight;
  Ask(u"", value, 1, [](TZvInputDialog* d) {
    d->btnHelp->Click();
    Ok(d);
  });
  EXPECT_TRUE(Seen.Help);
  EXPECT_LT(Seen.ButtonsRight, plainRight);
  EXPECT_EQ(Application()->HelpLog, (std::vector<std::pair<UINT, NativeInt>>{{HELP_CONTEXT, 1}}));
}

TEST_F(InputDialogTest, ALongDescriptionWrapsAndTheFormGrows) {
  // Centred on the screen, not on the work area beside a task bar.
  TMonitor m;
  m.BoundsRect = Rect(0, 0, 1024, 768);
  m.WorkareaRect = Rect(0, 0, 1024, 728);
  m.Primary = true;
  Screen()->SetMonitors({m});
  UnicodeString value;
  Ask(u"Krátký:", value, 0, &Ok);
  const auto plain = Seen;
  EXPECT_EQ(plain.EditLeft - 12 - plain.LabelWidth, 9);
  EXPECT_EQ(312 - plain.EditLeft - plain.EditWidth, 11);
  EXPECT_EQ(plain.Left, (1024 - plain.Width) / 2);
  EXPECT_EQ(plain.Top, (768 - plain.Height) / 2);
  Ask(u"Velmi dlouhý popis pole, který se do jednoho řádku formuláře nevejde a musí se zalomit", value, 0, &Ok);
  EXPECT_EQ(Seen.LabelWidth, Seen.Width - 140);
  EXPECT_GT(Seen.LabelHeight, plain.LabelHeight);
  EXPECT_EQ((Seen.LabelHeight - plain.LabelHeight) % 13, 0);
  EXPECT_EQ(Seen.Height - plain.Height, Seen.LabelHeight - plain.LabelHeight);
  EXPECT_EQ(Seen.EditLeft - 12 - Seen.LabelWidth, 9);
  EXPECT_EQ(312 - Seen.EditLeft - Seen.EditWidth, 11);
  // Empty: the edit stands right of the empty label at the same gap.
  Ask(u"", value, 0, &Ok);
  EXPECT_EQ(Seen.EditLeft - 12 - Seen.LabelWidth, 9);
}

TEST_F(InputDialogTest, TheMaximumLengthLimitsTypingNotTheInitialValue) {
  UnicodeString value = u"abcdefgh";
  EXPECT_TRUE(Ask(u"", value, 0,
                  [](TZvInputDialog* d) {
                    d->edInput->SetFocus();
                    d->edInput->SetSelStart(8);
                    ZvSimulateText(u"xyz");
                    ZvPump();
                    Ok(d);
                  },
                  5));
  EXPECT_EQ(Seen.Text, u"abcdefgh");
  EXPECT_EQ(value, u"abcdefgh");
}

TEST_F(InputDialogTest, AWorkersCallRunsOnTheMainThreadAndGetsTheText) {
  std::atomic<bool> onMain{false}, done{false}, answer{false};
  ZvSetModalHook([&](TCustomForm* f) {
    onMain = TThread::IsMainThread();
    auto* d = dynamic_cast<TZvInputDialog*>(f);
    d->edInput->SetText(u"z vlákna");
    d->btnOK->Click();
  });
  UnicodeString got;
  std::thread t([&] {
    UnicodeString value = u"start";
    answer = ZvInputDialog(nullptr, u"Titulek", u"", value);
    got = value;
    done = true;
  });
  while (!done) {
    ZvPump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.join();
  EXPECT_TRUE(answer.load());
  EXPECT_TRUE(onMain.load());
  EXPECT_EQ(got, u"z vlákna");
}

}  // namespace

namespace {

TEST_F(InputDialogTest, SizeAdditionsGrowAndNeverMakeANegativeSize) {
  struct Case {
    int Width, Height;
  } cases[] = {{40, 10}, {-1000, -1000}};
  for (const Case& c : cases) {
    int w = -1, h = -1, edit = -1;
    ZvSetModalHook([&](TCustomForm* f) {
      auto* d = dynamic_cast<TZvInputDialog*>(f);
      w = d->Width(), h = d->Height(), edit = d->edInput->Width();
      d->btnCancel->Click();
    });
    UnicodeString value;
    ZvInputDialog(nullptr, u"T", u"", value, 0, c.Width, 0, c.Height);
    EXPECT_GE(w, 0);
    EXPECT_GE(h, 0);
    EXPECT_GE(edit, 0);
    if (c.Width > 0) { EXPECT_EQ(edit, 217 + c.Width); }
  }
}

}  // namespace
namespace {

// The user types straight away, without clicking into the edit first: the
// typed number replaces the proposed one and Enter confirms it.
TEST_F(InputDialogTest, TheEditHasTheFocusWhenTheDialogOpens) {
  UnicodeString value = u"0";
  UnicodeString focused;
  EXPECT_TRUE(Ask(u"Pořadové číslo v rámci dne:", value, 0, [&](TZvInputDialog*) {
    ZvPump();
    if (TWinControl* c = TWinControl::FindControl(GetFocus())) focused = c->Name();
    ZvSimulateText(u"7");
    ZvPump();
    ZvSimulateKey(VK_RETURN);
    ZvPump();
  }));
  EXPECT_EQ(focused, u"edInput");
  EXPECT_EQ(value, u"7");
}

}  // namespace
