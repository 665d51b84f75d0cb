// The custom modal dialog's settings, contexts and message parent, and the
// OK/Cancel dialog's help, validation, close hooks and keys
// (rules F15 to F18 of docs/contracts/frames.md).
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "DialogFixture.h"
#include "VirtualDisplay.h"
#include "WinApi.h"
#include "ZvInteractive.h"
#include "ZvScreenBackend.h"
#include "uError.h"
#include "uZvRollComboEdit.h"

namespace {

// Checks the dialog by direct calls such as LoadProperties and SavingProperties, and by whole
// modal runs through Show, where a callback clicks or types while the dialog is up. Results are
// read from the fake store, the dialog's own counters, the recorded message boxes and the modal
// log. Counts add up over a test, so an expected number often covers earlier steps as well. A run
// whose callback leaves the dialog open still returns, with mrCancel. ScreenDialogTest instead
// sends keystrokes from outside through a virtual display.
TEST_F(DialogTest, ADialogBorderStoresOnlyTheComboEditsAndIgnoresTheStoredSize) {
  auto d = NewDialog();
  EXPECT_EQ(d->Creates, 1);
  EXPECT_EQ(Session->Clones, 1);
  const int h = d->Height(), w = d->Width();
  // Both sizes would fit the 1024 x 768 screen, so only the border style can be the reason they
  // are ignored.
  Cache->At(kKey).NewFromDataType(dtInteger, u"FH")->SetAsInteger(500);
  Cache->At(kKey).NewFromDataType(dtInteger, u"FW")->SetAsInteger(600);
  d->LoadProperties();
  EXPECT_EQ(d->Height(), h);
  EXPECT_EQ(d->Width(), w);
  TZvParameters saved;
  d->SavingProperties(&saved);
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.GetParam(0)->Name(), u"RollComboEdits");
  EXPECT_EQ(saved.GetParam(0)->GetDataType(), dtList);
  EXPECT_EQ(saved.GetParam(0)->Count(), 0);
}

TEST_F(DialogTest, RollComboEditsKeepTheirDisplaySettingsUnderTheDialog) {
  auto withEdit = [this](TZvRollComboEdit*& AEdit) {
    auto d = NewDialog();
    AEdit = new TZvRollComboEdit(d.get());
    AEdit->SetName(u"E");
    AEdit->SetParent(d.get());
    return d;
  };
  TZvRollComboEdit* first = nullptr;
  auto d = withEdit(first);
  first->SetExtraProperties({u"Name", u"", 150, 0, 0});
  TZvParameters saved;
  d->SavingProperties(&saved);
  TZvParameter* rolls = saved.ParamByName(u"RollComboEdits");
  ASSERT_NE(rolls, nullptr);
  ASSERT_EQ(rolls->Count(), 1);
  // The five settings are joined with semicolons. The empty second one keeps its place, so 150
  // stays third and comes back as the width.
  EXPECT_EQ(rolls->GetParam(0)->GetAsString(), u"Name;;150;0;0");
  // A new dialog with the same edit takes them back.
  TZvRollComboEdit* second = nullptr;
  auto again = withEdit(second);
  again->LoadingProperties(&saved);
  EXPECT_EQ(second->Width(), 150);
}

// A stored size counts only when it is above zero and below the screen's, and height and width are
// judged apart. On a height of 768, FH 768 is refused and 500 taken; on a width of 1024, FW 1024
// is refused and 1023 taken, even beside an FH of -5.
TEST_F(DialogTest, ASizeableDialogTakesStoredSizesSmallerThanTheScreen) {
  struct Case {
    int FH, FW;
    bool Height, Width;  // taken
  } cases[] = {{768, 0, false, false}, {500, 1024, true, false}, {0, 700, false, true}, {-5, 1023, false, true}};
  for (const Case& c : cases) {
    auto d = NewDialog();
    d->SetBorderStyle(bsSizeable);
    const int h = d->Height(), w = d->Width();
    TZvParameters p;
    p.NewFromDataType(dtInteger, u"FH")->SetAsInteger(c.FH);
    p.NewFromDataType(dtInteger, u"FW")->SetAsInteger(c.FW);
    d->LoadingProperties(&p);
    EXPECT_EQ(d->Height(), c.Height ? c.FH : h) << c.FH;
    EXPECT_EQ(d->Width(), c.Width ? c.FW : w) << c.FW;
  }
  auto d = NewDialog();
  d->SetBorderStyle(bsSizeable);
  d->SetBounds(10, 10, 400, 300);
  TZvParameters saved;
  d->SavingProperties(&saved);
  EXPECT_EQ(saved.ParamAsInteger(u"FH", 0), 300);
  EXPECT_EQ(saved.ParamAsInteger(u"FW", 0), 400);
  EXPECT_NE(saved.ParamByName(u"RollComboEdits"), nullptr);
}

TEST_F(DialogTest, SettingsAreReadOnceBeforeThePaintAndWrittenOnlyWhenChanged) {
  auto d = NewDialog();
  d->SetBorderStyle(bsSizeable);
  int readsSeen = -1;
  EXPECT_EQ(Show(d.get(), [&](TCustomForm*) {
              // Taken while the dialog shows: the settings are already in before the user can act,
              // not fetched on closing.
              readsSeen = Cache->Reads;
              d->btnCancel->Click();
            }),
            mrCancel);
  EXPECT_EQ(readsSeen, 1);
  EXPECT_EQ(Cache->Writes, 1);  // nothing stored yet: the size is new
  // Shown again: not read again; compared with what was loaded, so written.
  Show(d.get(), [&](TCustomForm*) { d->btnCancel->Click(); });
  EXPECT_EQ(Cache->Reads, 1);
  EXPECT_EQ(Cache->Writes, 2);
  // Unchanged since the last load: nothing written.
  auto again = NewDialog();
  again->SetBorderStyle(bsSizeable);
  again->SetBounds(0, 0, d->Width(), d->Height());
  Show(again.get(), [&](TCustomForm*) { again->btnCancel->Click(); });
  EXPECT_EQ(Cache->Reads, 2);
  EXPECT_EQ(Cache->Writes, 2);
  // Changed: written once.
  auto changed = NewDialog();
  changed->SetBorderStyle(bsSizeable);
  Show(changed.get(), [&](TCustomForm*) {
    // Loading has already given this dialog d's stored width, so FW ends as that width plus 20.
    changed->SetWidth(changed->Width() + 20);
    changed->btnCancel->Click();
  });
  EXPECT_EQ(Cache->Writes, 3);
  EXPECT_EQ(Cache->At(kKey).ParamAsInteger(u"FW", 0), d->Width() + 20);
}

TEST_F(DialogTest, FailuresOfTheStore) {
  // Unreadable: empty settings, no box.
  Cache->FailReads = true;
  auto d = NewDialog();
  d->LoadProperties();
  // The read threw, yet AfterLoadingProperties still ran: the dialog carries on with an empty
  // list.
  EXPECT_EQ(d->Loadings, 1);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  // Applying fails: the box, and the dialog goes on.
  Cache->FailReads = false;
  d->OnLoading = [] { throw Exception(u"bad"); };
  d->LoadProperties();
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Chyba");
  EXPECT_EQ(boxes[0].Info.Text, u"Nepodařilo se načíst parametry nastavení.");
  EXPECT_EQ(boxes[0].Info.Type, mdError);
  EXPECT_FALSE(boxes[0].Info.WithBeep);
  // A communication error travels.
  d->OnLoading = [] { throw ETCPError(u"line down"); };
  // Passes out of LoadProperties without a box, as the count of two further down shows: one for
  // loading, one for saving.
  EXPECT_THROW(d->LoadProperties(), ETCPError);
  // Writing fails: the box of its own, and the dialog goes on.
  Cache->FailWrites = true;
  d->SetBorderStyle(bsSizeable);
  d->SaveProperties();
  boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].Info.Text, u"Nepodařilo se uložit parametry nastavení.");
  EXPECT_EQ(boxes[1].Info.Caption, u"Chyba");
  // Without any application context.
  auto bare = NewDialog(false);
  try {
    bare->GetAppContext();
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1553);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_EQ(UnicodeString(e.Message()), u"Aplikační kontext není k dispozici!");
  }
  // Without a context nothing is read or written.
  bare->LoadProperties();
  bare->SaveProperties();
  // One read that failed and two that went on to OnLoading; bare adds none.
  EXPECT_EQ(Cache->Reads, 2 + 1);
}

class TDockedOwner : public TForm, public virtual IZvDockedForm {
 public:
  explicit TDockedOwner(TCustomForm* AHost) : TForm(nullptr), fHost(AHost) {}
  TCustomForm* GetHostForm(bool) override { return fHost; }

 private:
  TCustomForm* fHost;
};

// The order of choice is the dialog itself while it is visible, then the form given to
// SetParentForm, then the host of a docked owner, and null when there is none of these.
TEST_F(DialogTest, MessagesAreParentedToTheRightForm) {
  TForm host(nullptr), parent(nullptr);
  TDockedOwner site(&host);
  std::unique_ptr<TTestDialog> d(TZvCustomModalDialog::Create<TTestDialog>(&site));
  EXPECT_EQ(d->MessageParentForm(), &host);
  d->SetParentForm(&parent);
  EXPECT_EQ(d->MessageParentForm(), &parent);
  d->Show();
  EXPECT_EQ(d->MessageParentForm(), d.get());
  d->Hide();
  d.reset(TZvCustomModalDialog::Create<TTestDialog>(nullptr));
  EXPECT_EQ(d->MessageParentForm(), nullptr);
}

// With -1 there is no help: the button is hidden and F1 does nothing. 0 is already a real context.
TEST_F(DialogTest, HelpFollowsTheHelpContext) {
  auto d = NewDialog(false);
  d->Show();
  EXPECT_EQ(d->HelpContext(), -1);
  EXPECT_FALSE(d->btnHelp->Visible());
  uint16_t key = VK_F1;
  d->FormKeyUp(d.get(), key, 0);
  EXPECT_TRUE(Application()->HelpLog.empty());
  d->SetHelpContext(0);
  EXPECT_TRUE(d->btnHelp->Visible());
  key = VK_F1;
  d->FormKeyUp(d.get(), key, 0);
  // The handler takes the key by reference and zeroes it once it has used it.
  EXPECT_EQ(key, 0);
  d->btnHelp->Click();
  EXPECT_EQ(Application()->HelpLog, (std::vector<std::pair<UINT, NativeInt>>{{HELP_CONTEXT, 0}, {HELP_CONTEXT, 0}}));
  // The bar is laid out again: the buttons sit at the right edge.
  const int withHelp = d->btnOK->ClientToScreen(TPoint{0, 0}).X;
  d->SetHelpContext(-1);
  const int withoutHelp = d->btnOK->ClientToScreen(TPoint{0, 0}).X;
  EXPECT_GT(withoutHelp, withHelp);
  d->HideCancel();
  EXPECT_FALSE(d->btnCancel->Visible());
  EXPECT_GT(d->btnOK->ClientToScreen(TPoint{0, 0}).X, withoutHelp);
  d->Hide();
}

TEST_F(DialogTest, OkRunsTheExitChecksAndValidationWhileCancelIsNeverValidated) {
  auto d = NewDialog();
  // The edited control refuses to give up the focus.
  d->edit->OnExit = [](TObject*) { throw EAbort(u""); };
  // The edit's exit handler aborts the click before Validate is reached. The exception comes out
  // of Click, the dialog stays up with the edit active, and the run ends as cancelled.
  EXPECT_EQ(Show(d.get(), [&](TCustomForm*) {
              d->edit->SetFocus();
              EXPECT_THROW(d->btnOK->Click(), EAbort);
              EXPECT_EQ(d->ActiveControl(), d->edit);
            }),
            mrCancel);
  EXPECT_EQ(d->Validates, 0);
  d->edit->OnExit = nullptr;
  // Validation refuses: the dialog stays open, the settings are saved.
  d->ValidAnswer = false;
  const int writes = Cache->Writes;
  Show(d.get(), [&](TCustomForm*) {
    d->SetWidth(d->Width() + 1);
    // A sizeable border puts the size among the saved settings, so this run has a change to write.
    d->SetBorderStyle(bsSizeable);
    d->btnOK->Click();
  });
  EXPECT_EQ(d->Validates, 1);
  EXPECT_GT(Cache->Writes, writes);
  ASSERT_FALSE(ZvModalLog().empty());
  EXPECT_NE(ZvModalLog().back().find("OnCloseQuery refused"), std::string::npos);
  d->SetBorderStyle(bsDialog);
  // A raising Validate travels out of the close query; DoValidate says no.
  d->ValidRaises = true;
  bool can = true;
  d->SetModalResult(mrOk);
  EXPECT_THROW(d->FormCloseQuery(d.get(), can), Exception);
  // The same exception becomes a plain false here, so a caller of DoValidate needn't catch it.
  EXPECT_FALSE(d->DoValidate());
  d->ValidRaises = false;
  d->ValidAnswer = true;
  // Cancel and Escape close without validation.
  const int validated = d->Validates;
  EXPECT_EQ(Show(d.get(), [&](TCustomForm*) { d->btnCancel->Click(); }), mrCancel);
  EXPECT_EQ(Show(d.get(), [&](TCustomForm*) {
              d->edit->SetFocus();
              ZvSimulateKey(VK_ESCAPE);
              ZvPump();
            }),
            mrCancel);
  EXPECT_EQ(d->Validates, validated);
  // The run stopped by the edit and the one refused by Validate each ended as a cancel; the Cancel
  // button and Escape make four.
  EXPECT_EQ(d->CloseCancels, 4);
  // Enter is OK through its click handler.
  EXPECT_EQ(Show(d.get(), [&](TCustomForm*) {
              d->edit->SetFocus();
              ZvSimulateKey(VK_RETURN);
              ZvPump();
            }),
            mrOk);
  EXPECT_EQ(d->Validates, validated + 1);
  // Of the OK clicks in this test only the last got past both the focus and the validation, so
  // DoCloseOK ran once.
  EXPECT_EQ(d->CloseOKs, 1);
}

// Validate agrees here and DoCloseOK then asks to stay open. The modal log ends with "no answer"
// instead of a refused close query, which tells the two ways of staying open apart.
TEST_F(DialogTest, ACloseHookKeepsTheDialogOpen) {
  auto d = NewDialog();
  d->KeepOpenOnOK = true;
  EXPECT_EQ(Show(d.get(), [&](TCustomForm*) { d->btnOK->Click(); }), mrCancel);
  EXPECT_EQ(d->CloseOKs, 1);
  EXPECT_EQ(d->Validates, 1);
  ASSERT_FALSE(ZvModalLog().empty());
  EXPECT_NE(ZvModalLog().back().find("no answer"), std::string::npos);
}

TEST_F(DialogTest, TheRedrawMessageRedrawsEverything) {
  auto d = NewDialog(false);
  d->Show();
  ZvClearWindowManagerLog();
  // Sent, not posted, so the handler has run by the time the log is read. The log is cleared after
  // Show, so painting done while opening can't match.
  SendMessageW(d->Handle(), ZV_REDRAW_FORM, 0, 0);
  bool seen = false;
  for (const std::string& line : ZvWindowManagerLog())
    if (line.find("RedrawWindow") != std::string::npos && line.find("$495") != std::string::npos) seen = true;
  EXPECT_TRUE(seen);
  d->Hide();
}

TEST_F(DialogTest, TheDialogsFramesTakePartInItsSettingsAndGoWithIt) {
  auto d = NewDialog();
  IRef<IZvFrame> f = d->FrameController()->Add(u"F", MakeObj<TTestDock>(u"TestDlg"), FrameClassId(1), {}, nullptr,
                                                TGUID{}, nullptr);
  // Closing through Cancel is enough: the frame is activated by the showing and still asked to
  // save.
  Show(d.get(), [&](TCustomForm*) { d->btnCancel->Click(); });
  TFrameLog log = Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "A:Activate"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "A:SaveProperties"), log.end());
  EXPECT_NE(Cache->At(kKey).ParamByName(u"Frames"), nullptr);
  d.reset();
  // f still holds the frame, so this entry shows that the dialog disposes it and doesn't just drop
  // a reference.
  EXPECT_EQ(Take(), (TFrameLog{"A:Dispose"}));
}

// The dialog on a virtual display, typed into as a keyboard types.
class ScreenDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Display = std::make_unique<TZvVirtualDisplay>();
    OLVAR_REQUIRE_DISPLAY(*Display);
  }
  void TearDown() override {
    // The display may exist without having started. The typing is joined before the screen it
    // types into is stopped, and the display goes last.
    if (Display && Display->Started()) {
      Display->Join();
      ZvStopScreen();
    }
    Display.reset();
    DialogTest::TearDown();
  }
  void Keys(const std::vector<std::string>& AKeys) {
    std::vector<std::string> args{"key", "--delay", "100"};
    args.insert(args.end(), AKeys.begin(), AKeys.end());
    Display->Xdotool(args);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  void Type(const std::string& AText) {
    Display->Xdotool({"type", "--delay", "50", AText});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Whatever still shows after the input is closed, so a run that went
  // wrong fails instead of waiting for ever.
  static void CloseWhatStillShows() {
    // Waits up to 30 x 100 ms, about three seconds, for the windows to go by themselves before
    // closing them by message.
    for (int i = 0; i < 30; ++i) {
      bool any = false;
      for (HWND h : ZvTopLevelWindows()) any = any || IsWindowVisible(h);
      if (!any) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (HWND h : ZvTopLevelWindows())
      if (IsWindowVisible(h)) PostMessageW(h, WM_CLOSE, 0, 0);
  }
  std::unique_ptr<TZvVirtualDisplay> Display;
};

// What the user types at once goes into the dialog's first field, Tab and
// Shift+Tab walk its fields, and Enter confirms what was typed.
TEST_F(ScreenDialogTest, TheDialogOpensOnItsFirstFieldAndTheKeysWalkItsFields) {
  auto d = NewDialog(false);
  d->SetCaption(u"Účet příjemce");
  auto* second = new TZvEdit(d.get());
  second->SetName(u"edSecond");
  second->SetParent(d->pnClient);
  second->SetBounds(10, 40, 150, 21);
  d->edit->SetText(u"");
  second->SetText(u"");
  const std::string title = TZvVirtualDisplay::TitlePattern("Účet příjemce");
  // Set up before the modal call, which blocks until the dialog closes; the action runs beside it
  // once a window with this title shows.
  Display->ActWhenShown(title, [&] {
    // No window manager gives the new window the keyboard: the tool does.
    Display->Xdotool({"search", "--onlyvisible", "--name", title, "windowfocus"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Type("Příliš");
    Keys({"Tab"});
    Type("druhý");
    // Back to the first field. End puts the caret behind the text, so the next character is added
    // and can't replace a selection: "Příliš" becomes "Příliš!".
    Keys({"shift+Tab", "End"});
    Type("!");
    Keys({"Return"});
    CloseWhatStillShows();
  });
  int result;
  {
    TZvInteractiveScope user;
    result = ZvShowModal(d.get());
  }
  // The typing has to be finished before the texts and the counter are read.
  Display->Join();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(U8(d->edit->Text()), "Příliš!");
  EXPECT_EQ(U8(second->Text()), "druhý");
  EXPECT_EQ(d->Validates, 1);
}

TEST_F(DialogTest, FillComboBoxFillsAndSelects) {
  auto d = NewDialog(false);
  // Declared after d, so it is destroyed first and leaves its owner before the owner frees what it
  // still holds.
  TComboBox combo(d.get());
  combo.SetParent(d->pnClient);
  d->FillComboBox(&combo, {u"a", u"b", u"c"}, 1);
  EXPECT_EQ(combo.Items()->Count(), 3);
  EXPECT_EQ(combo.ItemIndex(), 1);
  d->FillComboBox(nullptr, {u"a"}, 0);
}

}  // namespace
