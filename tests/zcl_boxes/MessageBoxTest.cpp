// The framework's message box: button sets with their captions and results,
// the default button, closing rules, the copy text and a failing clipboard,
// the details button, a scrolling text, the wait window in the caption,
// the beep rule and the hand-off to the main thread.
#include <atomic>
#include <thread>

#include "Clipbrd.h"
#include "ThreadSync.h"
#include "PictureCompare.h"
#include "ZclBoxesFixture.h"
#include "ZvSound.h"
#include "iZCLDialogs.h"
#include "iZCLMessageBox.h"
#include "uInteractiveACe.h"
#include "uWaitWin.h"
#include "uZCLButton.h"
#include "uZCLLabel.h"
#include "uZCLMessageBoxForm.h"
#include "uZCLPanel.h"
#include "uZCLSpeedButton.h"

namespace {

// Fixture for the box tests. A modal box would wait for a user, so the tests install a hook that
// receives the form in place of one and has to give it a result; SetUp and TearDown keep records,
// hook and clipboard state from passing between tests.
class ZclMessageBox : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    ZvHeadlessDialogs().Reset();
    ZvClearBeepLog();
  }
  void TearDown() override {
    // The hooks set by the tests capture locals by reference, so the scripted hook goes back in
    // before another test can show a box; a leftover hook would touch variables that are gone.
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    // Ends the clipboard failure that the copy test switches on.
    ZvResetClipboard();
    ZclBoxesTest::TearDown();
  }
  // Finds a button by its component name, "btn" and an index from zero. An index without a button
  // gives nullptr, which the tests also use to show that a button is absent.
  static TZCLButton* Button(TCustomForm* AForm, int AIndex) {
    return dynamic_cast<TZCLButton*>(AForm->FindComponent(Format(u"btn%d", {static_cast<int64_t>(AIndex)})));
  }
  // Shows a box whose hook runs AWhile on the form.
  int ShowWith(TMsgDlgButtons AButtons, std::function<void(TZCLMessageBoxForm*)> AWhile, int ADefault = 0,
               TMsgDlgType AType = mdInformation, bool ABeep = false) {
    // Capturing by reference is enough here, as Show below returns only after the hook has run. A
    // failed ASSERT leaves just the lambda, not the test.
    ZvSetModalHook([&](TCustomForm* f) {
      auto* box = dynamic_cast<TZCLMessageBoxForm*>(f);
      ASSERT_NE(box, nullptr);
      AWhile(box);
    });
    // ADefault counts buttons from one, with zero for none asked, while Button counts from zero: a
    // default of 2 means btn1.
    return ZCLMessageBox::Show(u"Dlg", u"Text", AType, AButtons, ADefault, 0, ABeep, nullptr, 0);
  }
};

// Each set is shown once per result, so every button gets pressed in a box of its own. In the
// first set the pass with i = 1 clicks btn1, "Ano &vše", and Show has to return 14.
TEST_F(ZclMessageBox, EachButtonGivesItsResultAndYesToAllIsFourteen) {
  struct {
    TMsgDlgButtons Buttons;
    std::vector<UnicodeString> Captions;
    std::vector<int> Results;
  } const sets[] = {
      {mdbYesYesAllCancel, {u"&Ano", u"Ano &vše", u"&Storno"}, {6, 14, 2}},
      {mdbAbortRetryIgnore, {u"&Přerušit", u"&Opakovat", u"&Ignorovat"}, {3, 4, 5}},
      {mdbOkCancel, {u"OK", u"&Storno"}, {1, 2}},
  };
  for (auto& set : sets) {
    for (size_t i = 0; i < set.Results.size(); ++i) {
      int result = ShowWith(set.Buttons, [&](TZCLMessageBoxForm* f) {
        for (size_t k = 0; k < set.Captions.size(); ++k) EXPECT_EQ(Button(f, k)->Caption(), set.Captions[k]);
        // One index past the last caption must find nothing, so an extra button fails the test as
        // well.
        EXPECT_EQ(Button(f, set.Captions.size()), nullptr);
        Button(f, i)->Click();
      });
      EXPECT_EQ(result, set.Results[i]);
    }
  }
}

TEST_F(ZclMessageBox, TheDefaultButtonAndTheClosingRules) {
  TZCLMessageBoxForm yesNo(u"Dlg", u"Text", u"", mdConfirm, mdbYesNo, 0, 0, 0);
  EXPECT_TRUE(Button(&yesNo, 0)->Default()) << "Yes is the default without one asked";
  EXPECT_FALSE(Button(&yesNo, 1)->Default());
  // Not every set gets a default by itself: with zero asked, Yes/No marks Yes, but OK/Cancel marks
  // neither button.
  TZCLMessageBoxForm okCancel(u"Dlg", u"Text", u"", mdConfirm, mdbOkCancel, 0, 0, 0);
  EXPECT_FALSE(Button(&okCancel, 0)->Default());
  EXPECT_FALSE(Button(&okCancel, 1)->Default());
  TZCLMessageBoxForm second(u"Dlg", u"Text", u"", mdConfirm, mdbOkCancel, 2, 0, 0);
  EXPECT_TRUE(Button(&second, 1)->Default());

  // A Yes/No box needs an answer, so Escape, Alt+F4 and the close command must each leave the
  // result at mrNone. Only the click at the end closes it, with 7 for No.
  int result = ShowWith(mdbYesNo, [&](TZCLMessageBoxForm* f) {
    EXPECT_TRUE(f->DisableExitButton());
    uint16_t key = VK_ESCAPE;
    f->KeyDown(key, 0);
    EXPECT_EQ(f->ModalResult(), mrNone) << "Escape";
    key = VK_F4;
    f->KeyDown(key, 2);
    // KeyDown takes the key by reference, and zero tells the caller that it has been used up.
    EXPECT_EQ(key, 0) << "Alt+F4 is swallowed";
    f->Perform(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(f->ModalResult(), mrNone) << "the title-bar button";
    Button(f, 1)->Click();
  });
  EXPECT_EQ(result, 7);
  // With OK alone there is nothing to choose, so Escape answers as OK does: no button is clicked
  // here, yet the result is 1.
  result = ShowWith(mdbOk, [&](TZCLMessageBoxForm* f) {
    EXPECT_FALSE(f->DisableExitButton());
    uint16_t key = VK_ESCAPE;
    f->KeyDown(key, 0);
  });
  EXPECT_EQ(result, 1);
}

TEST_F(ZclMessageBox, TheCopyTextListsCaptionTextAndButtons) {
  TZCLMessageBoxForm form(u"Chyba\r\n", u"a&b", u"", mdError, mdbOk, 0, MsgDlgParams({mdpHelp}), 0);
  EXPECT_EQ(form.Caption(), u"Chyba") << "one trailing line break removed";
  // The label would take a single "&" as an accelerator mark, so the form doubles it for display;
  // the copy text below has it single again.
  EXPECT_EQ(form.MessageLabel()->Caption(), u"a&&b") << "shown as a&b";
  const UnicodeString D = UnicodeString(27, u'-') + u"\r\n";
  // The rule of 27 dashes stands before the caption and after each part. Button captions lose
  // their accelerator marks and are each followed by three spaces, the last one too.
  EXPECT_EQ(form.GetCopyText(), D + u"Chyba\r\n" + D + u"a&b\r\n" + D + u"OK   Nápověda   \r\n" + D)
      << "the text as the user reads it";
  ASSERT_NE(form.HelpButton(), nullptr);
  form.CopyButton()->Click();
  EXPECT_EQ(Clipboard()->AsText(), form.GetCopyText());
  EXPECT_EQ(ZvBeepLog().back(), "MessageBeep $0");

  // From here the clipboard cannot be opened, so the same click takes the error path.
  ZvClipboardFailOpens(100);
  // Emptied first, so that the single record expected below can only come from this click.
  ZvClearMessageBoxRecords();
  form.CopyButton()->Click();
  auto shown = ZvMessageBoxRecords();
  ASSERT_EQ(shown.size(), 1u) << "through the system box";
  // The sentence has 38 characters and the line break two, which makes the 40 compared; whatever
  // follows in the system box is left open.
  EXPECT_EQ(shown[0].Text.substr(0, 40), u"Nepodařilo se uložit text do schránky.\r\n");
  EXPECT_EQ(shown[0].Owner, form.Handle());
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Text, u"Nepodařilo se uložit text do schránky.");
  EXPECT_EQ(boxes[0].Info.Caption, u"Chyba");
  EXPECT_EQ(boxes[0].Info.Type, mdError);

  for (const char16_t* t : {u"x\r\n", u"x\r", u"x\n", u"x"})
    EXPECT_EQ(TZCLMessageBoxForm::RemoveTrailingLineBreak(t), u"x");
  // Just one break goes, and "\r\n" counts as one: of two breaks the first stays.
  EXPECT_EQ(TZCLMessageBoxForm::RemoveTrailingLineBreak(u"x\r\n\r\n"), u"x\r\n");
}

TEST_F(ZclMessageBox, DetailsAndALongTextInAScrollBox) {
  TZCLMessageBoxForm form(u"Dlg", u"Text", u"More", mdInformation, mdbOk, 0, 0, 0);
  // The details button is found as btn2 although OK is the only answer, so its index is not its
  // place among the answers.
  auto* details = Button(&form, 2);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->Caption(), u"Více");
  // With no modal result of its own, a click on it opens the details and leaves the box up.
  EXPECT_EQ(details->ModalResult(), mrNone);
  // Taken before the click, as the click makes the form taller; the comparison follows further
  // down.
  int before = form.ClientHeight();
  details->Click();
  EXPECT_FALSE(details->Visible());
  EXPECT_EQ(form.MessageLabel()->Caption(), u"Text\r\n\r\nDoplňující informace:\r\nMore");
  // An "&" of the details is shown as itself too, and copied single.
  TZCLMessageBoxForm amp(u"Dlg", u"A & B", u"C && D & E", mdInformation, mdbOk, 0, 0, 0);
  Button(&amp, 2)->Click();
  // Every "&" is doubled by itself, so the "&&" of the details becomes four and the single one
  // two. The copy text must undo exactly this and give "C && D & E" back.
  EXPECT_EQ(amp.MessageLabel()->Caption(), u"A && B\r\n\r\nDoplňující informace:\r\nC &&&& D && E");
  EXPECT_NE(amp.GetCopyText().find(u"A & B\r\n\r\nDoplňující informace:\r\nC && D & E\r\n"), UnicodeString::npos);
  EXPECT_GT(form.ClientHeight(), before);
  EXPECT_EQ(form.FindComponent(u"ScrollBox"), nullptr);

  // Three hundred lines and a last word are meant to be taller than the screen, which makes the
  // form put its label into a scroll box; the short text above must do without one.
  UnicodeString tall;
  for (int i = 0; i < 300; ++i) tall += u"Řádek\r\n";
  TZCLMessageBoxForm big(u"Dlg", tall + u"konec", u"", mdInformation, mdbOk, 0, 0, 0);
  auto* box = big.FindComponent(u"ScrollBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(big.MessageLabel()->Parent(), box);
  EXPECT_LE(big.Height(), Screen()->Height());
}

TEST_F(ZclMessageBox, AWaitWindowShowsInTheCaptionWhileTheBoxIsUp) {
  IRef<IZvWaitBoard> old = ZvNullWaitWinBoard();
  // A known board is set first, so that the last check can tell whether the box put back the very
  // board it found.
  ZvWaitWinSetBoard(old);
  ShowWith(mdbOk, [&](TZCLMessageBoxForm* f) {
    ZvPump();
    // While the box is up, a wait window adds its caption and text to the box's own caption, " - "
    // between them; stopping it must bring back plain "Dlg".
    ZvWaitWinStart(u"Cap", u"Text", 0);
    EXPECT_EQ(f->Caption(), u"Dlg - Cap - Text");
    ZvWaitWinStop(0);
    EXPECT_EQ(f->Caption(), u"Dlg");
    f->SetModalResult(mrOk);
  });
  // Compared only after ShowWith has returned, when the box has given up its place as the board.
  EXPECT_EQ(ZvWaitWinManager().Board().get(), old.get()) << "the old board is back";
}

TEST_F(ZclMessageBox, OnlyAConfirmationBeepsOnRequest) {
  // A null Sound means silence. The flag matters for the confirmation, silent without it; the
  // other types sound although their rows pass false.
  struct {
    TMsgDlgType Type;
    bool Beep;
    const char* Sound;
  } const rows[] = {{mdConfirm, false, nullptr}, {mdConfirm, true, "MessageBeep $40"}, {mdError, false, "MessageBeep $10"},
                    {mdStop, false, "MessageBeep $10"}, {mdWarning, false, "MessageBeep $30"},
                    {mdInformation, false, "MessageBeep $40"}};
  for (auto& r : rows) {
    // The log keeps growing over the rows, and the check compares all of it, so a second beep
    // would fail too.
    ZvClearBeepLog();
    ShowWith(mdbOk, [](TZCLMessageBoxForm* f) { f->SetModalResult(mrOk); }, 0, r.Type, r.Beep);
    if (!r.Sound) {
      EXPECT_TRUE(ZvBeepLog().empty());
    }
    else EXPECT_EQ(ZvBeepLog(), std::vector<std::string>{r.Sound});
  }
}

TEST_F(ZclMessageBox, AWorkerThreadsBoxIsMadeOnTheMainThread) {
  // Atomic, since the hook would run on the worker thread if the hand-off did not work.
  std::atomic<bool> onMain{false};
  ZvSetModalHook([&](TCustomForm* f) {
    onMain = TThread::IsMainThread();
    f->SetModalResult(mrOk);
  });
  std::atomic<int> result{-1};
  std::thread t([&] { result = ZCLMessageBox::Show(u"Dlg", u"T", mdInformation, mdbOk, 0, 0, false, nullptr, 0); });
  // The main thread has to keep pumping, because the worker's box is made here. Joining at once
  // would block both: the worker waiting for the main thread and the main thread for the worker.
  // The -1 stands for no answer yet.
  while (result.load() == -1) {
    ZvPump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_TRUE(onMain.load());
}

TEST_F(ZclMessageBox, ANonInteractiveRunRefusesBeforeShowing) {
  // The application context gets an interactivity extension of the test's own, which is then
  // switched to non-interactive; Show must ask it before it does anything visible or audible.
  Supports<IZvApplicationContextInternals>(AppContext())
      ->RegisterExtension(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
  bool shown = false;
  ZvSetModalHook([&](TCustomForm*) { shown = true; });
  try {
    ZCLMessageBox::Show(u"Cap", u"abc", mdError, mdbOk, 0, 0, false, nullptr, 0);
    ADD_FAILURE() << "must refuse";
  } catch (const ECannotShowWindow& e) {
    EXPECT_EQ(e.Message(), u"Okno Cap: abc\r\n nelze modálně zobrazit");
  }
  EXPECT_FALSE(shown);
  // An error box beeps otherwise, so the empty log shows that the refusal comes before the sound.
  EXPECT_TRUE(ZvBeepLog().empty());
  // The context now refuses windows, so it is replaced by a new one before TearDown and later
  // tests use it.
  DisposeAppContext();
  CreateAppContext();
}

}  // namespace

namespace {

TEST_F(ZclMessageBox, MessageBoxesInPictures) {
  struct {
    const char* Name;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    const char16_t* Advanced;
  } const boxes[] = {
      {"error", mdError, mdbOk, u""},
      {"confirm", mdConfirm, mdbYesNoCancel, u""},
      {"information", mdInformation, mdbOk, u"Podrobnosti"},
  };
  // Three style modes times three boxes give nine pictures, named like "message-box-error-off".
  // The mode is switched before the form is made, so the form is built under that style.
  for (const char* mode : {"off", "system", "custom"}) {
    for (auto& b : boxes) {
      SCOPED_TRACE(std::string(mode) + " " + b.Name);
      SwitchMode(mode);
      TZCLMessageBoxForm form(u"Zpráva", u"Operaci se nepodařilo dokončit, zkuste to prosím znovu.", b.Advanced,
                              b.Type, b.Buttons, 0, 0, 0);
      form.Show();
      ZvPump();
      ZvExpectPicture(&form, std::string("message-box-") + b.Name + "-" + mode);
    }
  }
}

}  // namespace

TEST_F(ZclMessageBox, TheBoxFitsTheActiveFormsMonitorAndGreysCloseWhenItCannotClose) {
  // Copies, not pointers, because SetMonitors replaces the screen's monitors and these have to be
  // put back at the end.
  std::vector<TMonitor> before;
  for (int i = 0; i < Screen()->MonitorCount(); ++i) before.push_back(*Screen()->Monitors(i));
  TMonitor primary, second;
  primary.BoundsRect = primary.WorkareaRect = Rect(0, 0, 1024, 768);
  primary.Primary = true;
  second.MonitorNum = 1;
  second.BoundsRect = Rect(1024, 0, 1824, 600);
  // The work area is 40 pixels lower than the monitor, as with a task bar.
  second.WorkareaRect = Rect(1024, 0, 1824, 560);
  Screen()->SetMonitors({primary, second});
  TForm active(nullptr);
  active.SetBounds(1100, 100, 300, 200);
  active.Show();
  // The active form lies on the second monitor, and that is what must draw the box there instead
  // of to the primary one.
  Screen()->SetActiveForm(&active);
  {
    TZCLMessageBoxForm box(u"Dlg", u"Text", u"", mdInformation, mdbOk, 0, 0, 0);
    TRect b = box.BoundsRect();
    EXPECT_GE(b.Left, 1024);
    EXPECT_LE(b.Right, 1824);
    EXPECT_EQ(b.Left - 1024, 1824 - b.Right) << "centred in the work area";
    EXPECT_EQ(box.Position(), poDesigned);
  }
  // Now 100 by 60 pixels, less than the box needs, so its bounds must equal the work area. The
  // screen was given copies, hence the second SetMonitors call.
  second.WorkareaRect = Rect(1024, 0, 1124, 60);
  Screen()->SetMonitors({primary, second});
  {
    TZCLMessageBoxForm box(u"Dlg", u"Text", u"", mdInformation, mdbOk, 0, 0, 0);
    EXPECT_EQ(box.BoundsRect(), Rect(1024, 0, 1124, 60)) << "clipped to a small work area";
  }
  // The active form is a local, so the screen must let go of it before it is destroyed.
  Screen()->SetActiveForm(nullptr);
  Screen()->SetMonitors(before);

  for (TMsgDlgButtons buttons : {mdbYesNo, mdbOk}) {
    ShowWith(buttons, [&](TZCLMessageBoxForm* f) {
      // Reads the state of the close command in the window's system menu: greyed for Yes/No, which
      // needs an answer, and enabled for OK.
      UINT state = GetMenuState(GetSystemMenu(f->Handle(), false), SC_CLOSE, MF_BYCOMMAND);
      EXPECT_EQ(state & MF_GRAYED, buttons == mdbYesNo ? MF_GRAYED : 0u) << buttons;
      Button(f, 0)->Click();
    });
  }
}

// Each row is a box of its own. In the second, btn0 has the focus, Tab moves on to btn1 and Enter
// presses it, giving 14; in the third, Shift+Tab goes round from btn0 to btn2, giving 2.
TEST_F(ZclMessageBox, TheDefaultButtonHoldsTheFocusAndTheKeysMoveOnFromIt) {
  // Keys as the keyboard sends them, once the box is up on the screen.
  struct {
    TMsgDlgButtons Buttons;
    int Default;
    std::vector<std::pair<uint16_t, TShiftState>> Keys;
    int Result;
    const char16_t* Focused;  // the button that has the focus when the box is up
  } const rows[] = {
      {mdbYesYesAllCancel, 0, {{VK_RETURN, 0}}, 6, u"btn0"},
      {mdbYesYesAllCancel, 0, {{VK_TAB, 0}, {VK_RETURN, 0}}, 14, u"btn0"},
      {mdbYesYesAllCancel, 0, {{VK_TAB, ssShift}, {VK_SPACE, 0}}, 2, u"btn0"},
      {mdbYesYesAllCancel, 2, {{VK_TAB, 0}, {VK_RETURN, 0}}, 2, u"btn1"},
      {mdbYesYesAllCancel, 0, {{'V', ssAlt}}, 14, u"btn0"},
      {mdbYesNo, 2, {{VK_TAB, 0}, {VK_SPACE, 0}}, 6, u"btn1"},
      {mdbAbortRetryIgnore, 0, {{VK_ESCAPE, 0}, {'I', ssAlt}}, 5, u"btn0"},
      // No default button: the first has the focus and Enter presses it.
      {mdbOk, 0, {{VK_RETURN, 0}}, 1, u"btn0"},
      {mdbOkCancel, 0, {{VK_RETURN, 0}}, 1, u"btn0"},
      {mdbOkCancel, 0, {{VK_TAB, 0}, {VK_RETURN, 0}}, 2, u"btn0"},
      {mdbRetryCancel, 0, {{VK_RETURN, 0}}, 4, u"btn0"},
      // On a button a plain letter presses the button it is the accelerator
      // of, as Alt with it does; a letter of no button does nothing.
      {mdbYesNo, 0, {{'N', 0}}, 7, u"btn0"},
      {mdbYesNo, 2, {{'A', 0}}, 6, u"btn1"},
      {mdbYesYesAllCancel, 0, {{'V', 0}}, 14, u"btn0"},
      {mdbAbortRetryIgnore, 0, {{'O', ssShift}}, 4, u"btn0"},
      {mdbYesNo, 0, {{'X', 0}, {'C', 0}}, 99, u"btn0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << int(r.Buttons) << " default " << r.Default << " key " << r.Keys[0].first);
    UnicodeString focused;
    ZvSetModalHook([&](TCustomForm* f) {
      // Pumped before the focus is read, so that messages still waiting from showing the box are
      // handled first.
      ZvPump();
      TWinControl* c = TWinControl::FindControl(GetFocus());
      // Focus on the form itself or on no known control counts as none and gives an empty name.
      focused = c && c != f ? c->Name() : UnicodeString();
      for (const auto& k : r.Keys) {
        // Once a key has given a result, the remaining keys are not sent to a box that is already
        // answered.
        if (f->ModalResult() != mrNone) break;
        ZvSimulateKey(k.first, k.second);
        ZvPump();
      }
      // Ends a box that no key has answered. The row with X and C expects this 99, as neither
      // letter belongs to Yes or No.
      if (f->ModalResult() == mrNone) f->SetModalResult(99);
    });
    EXPECT_EQ(ZCLMessageBox::Show(u"Dlg", u"Text", mdConfirm, r.Buttons, r.Default, 0, false, nullptr, 0), r.Result);
    EXPECT_EQ(focused, r.Focused ? UnicodeString(r.Focused) : UnicodeString());
  }
}
