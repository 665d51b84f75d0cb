// Cut, paste, clear and undo of the memo and the combo box through the
// edit-operation protocol, and the clipboard routine's retries and error.
#include "TextCtrlsFixture.h"
#include "uZCLClipboard.h"

namespace {

using TJournal = std::vector<std::string>;

// Places a memo or a combo box, sends it an edit message and reads the outcome from the text, the
// clipboard and the Journal, whose order shows which Before, After or failure step ran. Both
// helpers focus the control and pump the messages before they empty the Journal, so a test sees
// only steps of its own making. An empty AField leaves the control unbound, and the operation then
// ends in AfterUnboundEdit instead of its After step.
class ProtocolTest : public TextCtrlsTest {
 protected:
  TTextCtrlsMemo* Memo(const UnicodeString& AField = {}) {
    auto* m = Place<TTextCtrlsMemo>(10, 10, 200, 80);
    if (!AField.empty()) Bind(m, AField);
    m->SetFocus();
    ZvPump();
    m->Journal.clear();
    return m;
  }
  TTextCtrlsCombo* Combo(TComboBoxStyle AStyle, const UnicodeString& AField = {}) {
    auto* c = Place<TTextCtrlsCombo>(10, 100, 150, 21);
    c->SetStyle(AStyle);
    // The bound record's Name is "N", so the first item equals the field's text while "Ne" merely
    // begins with it.
    for (auto* s : {u"N", u"Ne", u"Ano"}) c->Items()->Add(s);
    if (!AField.empty()) Bind(c, AField);
    c->SetFocus();
    ZvPump();
    c->Journal.clear();
    return c;
  }
};

TEST_F(ProtocolTest, ACutOnAReadOnlyMemoIsVetoedSilently) {
  auto* m = Memo();
  m->SetText(u"keep");
  m->SelectAll();
  m->SetReadOnly(true);
  // Perform runs the window procedure directly, with no message loop in between, so the abort
  // arrives here as an exception.
  EXPECT_THROW(m->Perform(WM_CUT), EAbort) << "the silent abort the message loop discards";
  EXPECT_EQ(m->Text(), u"keep");
  // SetUp empties the clipboard, so the missing text format shows that the window never carried
  // out the cut.
  EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(m->Journal, TJournal{"BeforeCut"});
  EXPECT_TRUE(ZvMessageBoxRecords().empty());
}

TEST_F(ProtocolTest, APasteIntoABoundMemoEditsTheRecordFirst) {
  auto* m = Memo(u"Name");
  std::string stateAtPaste;
  // The state is read inside the After step, to show that the record was already in edit mode when
  // that step ran.
  m->OnAfterPaste = [&] { stateAtPaste = table->State() == dsEdit ? "edit" : "browse"; };
  Clipboard()->SetAsText(u"xy");
  m->SetSelStart(1);
  m->Perform(WM_PASTE);
  EXPECT_EQ(m->Text(), u"Nxy");
  EXPECT_EQ(stateAtPaste, "edit");
  EXPECT_EQ(m->Journal, (TJournal{"BeforePaste", "AfterPaste"}));
}

TEST_F(ProtocolTest, APasteWhoseEditRaisesRestoresSelectsAndFocuses) {
  auto* m = Memo(u"Name");
  table->BeforeEdit = [](TDataSet*) { throw EDatabaseError(u"locked"); };
  Clipboard()->SetAsText(u"xy");
  // The focus is moved away first; otherwise the Focused check below would hold even if the
  // failure step did nothing.
  other->SetFocus();
  ZvPump();
  EXPECT_NO_THROW(m->Perform(WM_PASTE));
  EXPECT_EQ(m->Text(), u"N");
  EXPECT_EQ(m->SelStart(), 0);
  EXPECT_EQ(m->SelLength(), 1) << "all of it selected";
  EXPECT_TRUE(m->Focused());
  EXPECT_EQ(m->Journal, (TJournal{"BeforePaste", "EditOperationFailed"}));
  EXPECT_TRUE(ZvMessageBoxRecords().empty()) << "no error shown";
}

TEST_F(ProtocolTest, UndoInAnUnboundMemoRunsTheUndoThenTheUnboundStep) {
  auto* m = Memo();
  m->SetText(u"one");
  m->SelectAll();
  // Typing over the full selection turns "one" into "two" and gives the memo one change to undo.
  ZvSimulateText(u"two");
  m->Journal.clear();
  m->Perform(WM_UNDO);
  EXPECT_EQ(m->Text(), u"one");
  // AfterUndo is absent because an unbound control gets AfterUnboundEdit in its place.
  EXPECT_EQ(m->Journal, (TJournal{"BeforeUndo", "AfterUnboundEdit"}));
}

TEST_F(ProtocolTest, CopyRunsNoStepAndARefusedEditDropsTheOperation) {
  auto* m = Memo(u"Name");
  m->SelectAll();
  m->Perform(WM_COPY);
  EXPECT_EQ(Clipboard()->AsText(), u"N");
  EXPECT_TRUE(m->Journal.empty());

  source->SetAutoEdit(false);  // the link's Edit answers false
  Clipboard()->SetAsText(u"zz");
  m->SetSelStart(1);
  // A refusal differs from both other ways to stop: nothing is raised as with a veto, and
  // EditOperationFailed does not run as it does when BeforeEdit raises.
  EXPECT_NO_THROW(m->Perform(WM_PASTE));
  EXPECT_EQ(m->Text(), u"N");
  EXPECT_EQ(m->Journal, TJournal{"BeforePaste"}) << "neither After nor failure";
}

TEST_F(ProtocolTest, ClearOnADropDownListComboIsVetoed) {
  auto* c = Combo(csDropDownList);
  c->SetItemIndex(1);
  EXPECT_THROW(c->Perform(WM_CLEAR), EAbort);
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Journal, TJournal{"BeforeClear"});
}

TEST_F(ProtocolTest, ACutInTheInnerEditReachesTheComboOnceWithZeroParameters) {
  auto* c = Combo(csDropDown, u"Name");
  ASSERT_NE(c->EditHandle(), 0u);
  // The range 0 to -1 selects the whole text of the inner edit.
  SendMessageW(c->EditHandle(), EM_SETSEL, 0, -1);
  // The message goes to the inner edit with the odd parameters 5 and 7. The combo must see one cut
  // of its own with 0 and 0, so a plain forwarding of the message would fail the comparison.
  SendMessageW(c->EditHandle(), WM_CUT, 5, 7);
  ASSERT_EQ(c->Cuts.size(), 1u);
  EXPECT_EQ(c->Cuts[0], (std::pair<WPARAM, LPARAM>(0, 0)));
  EXPECT_EQ(Clipboard()->AsText(), u"N") << "the inner edit cut once";
  EXPECT_EQ(c->Text(), u"");
  EXPECT_EQ(c->Journal, (TJournal{"BeforeCut", "AfterCut"}));
  EXPECT_EQ(table->State(), dsEdit);
  // Leaving the combo makes it write its text to the field. Had the switch to edit mode reloaded
  // the record's "N" over the cut, the field would still read "N".
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"") << "the cut survives the record's edit mode";
}

TEST_F(ProtocolTest, AComboPasteWhoseAfterStepRaisesRestoresTheTextBeforeIt) {
  auto* c = Combo(csDropDown, u"Name");
  // The journal enters AfterPaste before it calls this, so the entry is there although the step
  // raises.
  c->OnAfterPaste = [] { throw Exception(u"refused"); };
  Clipboard()->SetAsText(u"abc");
  // With the caret behind "N" the paste first yields "Nabc"; the failure must bring back "N" and
  // select all of it, hence the length of 1.
  SendMessageW(c->EditHandle(), EM_SETSEL, 1, 1);
  EXPECT_NO_THROW(SendMessageW(c->EditHandle(), WM_PASTE, 0, 0));
  EXPECT_EQ(c->Text(), u"N") << "the text from before the paste, not its result";
  EXPECT_EQ(c->SelLength(), 1);
  EXPECT_EQ(c->Journal, (TJournal{"BeforePaste", "AfterPaste", "EditOperationFailed"}));
  // Unbound: the inner edit's result stays and only the unbound step runs.
  auto* free = Combo(csDropDown);
  // The clipboard still holds "abc" from above, so a paste behind "x" gives "xabc".
  free->SetText(u"x");
  SendMessageW(free->EditHandle(), EM_SETSEL, 1, 1);
  SendMessageW(free->EditHandle(), WM_PASTE, 0, 0);
  EXPECT_EQ(free->Text(), u"xabc");
  EXPECT_EQ(free->Journal, (TJournal{"BeforePaste", "AfterUnboundEdit"}));
}

// ---------------------------------------------------------------------------
// The clipboard routine

class ClipboardRetryTest : public ::testing::Test {
 protected:
  void SetUp() override { ZvResetClipboard(); }
  void TearDown() override { ZvResetClipboard(); }
  // Starts at 1000 and is moved on by the waits of the routine, which makes the number of waits
  // readable as a difference.
  TManualClock clock{1000};
};

TEST_F(ClipboardRetryTest, TwoFailuresThenSuccessWaitTwice) {
  int calls = 0;
  // Calls one and two raise at Open and the third gets through. DoClipboard repeats the whole
  // callable, not just the failing Open, so whatever stands before Open runs again each time.
  ZvClipboardFailOpens(2);
  ZCLUtils::DoClipboard([&] {
    ++calls;
    Clipboard()->Open();
    Clipboard()->Close();
  });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(clock.Now(), 1200u) << "two waits of 100 ms on the platform clock";
}

TEST_F(ClipboardRetryTest, AlwaysFailingGivesUpAfterSixCallsWithTheDiagnostic) {
  int calls = 0;
  try {
    ZCLUtils::DoClipboard([&] {
      ++calls;
      throw EClipboardException(u"Cannot open clipboard");
    });
    FAIL() << "no error";
  } catch (const EClipboard& E) {
    // The text is built from a fixed heading, the message of the last error and the two lines of
    // ClipboardDiagnostic, here for a clipboard with neither blocker nor owner.
    EXPECT_EQ(E.Message(),
              u"Chyba při přístupu ke schránce: \r\nCannot open clipboard\r\nSchránka není blokována\r\nSchránka "
              u"nemá vlastníka");
  }
  EXPECT_EQ(calls, 6);
  // No wait follows the last failure: six calls leave five gaps, and 1000 + 5 * 100 = 1500.
  EXPECT_EQ(clock.Now(), 1500u) << "five waits";
}

TEST_F(ClipboardRetryTest, OtherErrorsPassAtOnceUnchanged) {
  int calls = 0;
  EXPECT_THROW(ZCLUtils::DoClipboard([&] {
                 ++calls;
                 throw EConvertError(u"bad");
               }),
               EConvertError);
  EXPECT_EQ(calls, 1);
  // An untouched clock shows that an error of another type is neither retried nor waited for.
  EXPECT_EQ(clock.Now(), 1000u);
}

TEST_F(ClipboardRetryTest, TheDiagnosticNamesWindowsAndSystemErrors) {
  struct Case {
    HWND Open;
    DWORD OpenError;
    HWND Owner;
    DWORD OwnerError;
    const char16_t* Blocker;
    const char16_t* OwnerText;
  } cases[] = {
      {0, 0, 0, 0, u"Schránka není blokována", u"Schránka nemá vlastníka"},
      {0x2A, 0, 0xBEEF, 0, u"Schránku blokuje okno:  (hwnd $2A, proces )", u"Vlastník schránky:  (hwnd $BEEF)"},
  };
  // A zero handle with error 0 means that there is no such window. Other handles are printed in
  // hexadecimal after a dollar sign, and as these numbers name no real window, title and process
  // stay empty.
  for (const Case& c : cases) {
    EXPECT_EQ(ZCLUtils::ClipboardDiagnostic(c.Open, c.OpenError, c.Owner, c.OwnerError),
              UnicodeString(u"\r\n") + c.Blocker + u"\r\n" + c.OwnerText);
  }
  // A zero handle together with an error code means that the query itself failed, which has
  // wording of its own. Only the beginning of each line is compared, because the text after the
  // bracket comes from the system.
  const UnicodeString failed = ZCLUtils::ClipboardDiagnostic(0, 5, 0, 5);
  EXPECT_EQ(failed.find(u"\r\nNepodařilo se získat handle blokující schránku ("), 0u) << U8(failed);
  EXPECT_NE(failed.find(u"\r\nNepodařilo se získat vlastníka schránky ("), UnicodeString::npos) << U8(failed);
}

}  // namespace
