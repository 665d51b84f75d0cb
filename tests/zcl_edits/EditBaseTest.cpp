// The edit base over an in-memory table: showing the field, protection,
// the Enter, Escape and exit rules, the guarded clipboard messages and the
// edit's half of the popup protocol.
#include "EditFixture.h"

namespace {

TEST_F(EditTest, FieldSizeGivesMaxLengthOnlyWhenNoneIsSet) {
  auto* e = AddEdit();
  e->SetDataSource(source);
  e->SetDataField(u"Name");
  EXPECT_EQ(e->MaxLength(), 20);
  EXPECT_EQ(e->Text(), u"Alice");
  EXPECT_EQ(e->Field(), table->FieldByName(u"Name"));
  auto* ten = AddEdit();
  ten->SetMaxLength(10);
  ten->SetDataSource(source);
  ten->SetDataField(u"Name");
  EXPECT_EQ(ten->MaxLength(), 10);
  // Unbound: no field.
  EXPECT_EQ(AddEdit()->Field(), nullptr);
}

// The data-link switch every data-aware control has: while off the record's
// changes do not reach the edit; switched on, it shows the record again.
TEST_F(EditTest, TheDataLinkSwitchKeepsTheRecordAwayUntilItIsOnAgain) {
  auto* e = AddEdit(u"Name", false);
  void* face = nullptr;
  ASSERT_EQ(e->QueryInterface(IZvDataLinkControl::IID, &face), S_OK);
  auto* control = static_cast<IZvDataLinkControl*>(face);
  EXPECT_TRUE(control->GetDataLinkEnabled());
  control->SetDataLinkEnabled(false);
  EXPECT_FALSE(control->GetDataLinkEnabled());
  table->Edit();
  table->FieldByName(u"Name")->SetAsString(u"Bob");
  table->Post();
  EXPECT_EQ(e->Text(), u"Alice") << "nothing reaches the edit";
  control->SetDataLinkEnabled(true);
  EXPECT_TRUE(control->GetDataLinkEnabled());
  EXPECT_EQ(e->Text(), u"Bob") << "switched on, the record is shown again";
}

TEST_F(EditTest, AProtectedFieldStaysHiddenDisabledAndReadOnly) {
  auto* e = AddEdit(u"Secret", false);
  EXPECT_EQ(e->EditText(), u"*****");
  e->SetEnabled(true);
  e->SetReadOnly(false);
  EXPECT_FALSE(e->Enabled());
  EXPECT_TRUE(e->ReadOnly());
  e->CorrectDataProtectionAccessible();
  EXPECT_TRUE(e->ReadOnly());
}

TEST_F(EditTest, EnterWritesTheFieldOnlyWhileEditingAndHandsTheKeyOn) {
  auto* e = AddEdit(u"Name");
  e->SetText(u"Bob");
  char16_t key = 13;
  e->Perform(WM_CHAR, key, 0);
  EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"Alice");  // browse: nothing
  table->Edit();
  e->SetText(u"Bob");
  e->Perform(WM_CHAR, 13, 0);
  EXPECT_EQ(table->State(), dsEdit);  // not posted
  EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"Bob");
  EXPECT_TRUE(e->Has("CanExit"));
  // The form hears the key after the handler, posted.
  EXPECT_TRUE(form->DialogKeys.empty());
  ZvPump();
  ASSERT_EQ(form->DialogKeys.size(), 2u);
  EXPECT_EQ(form->DialogKeys[1], 13u);
  EXPECT_EQ(e->Perform(WM_GETDLGCODE), 133);
}

TEST_F(EditTest, EscapeResetsABoundEditAndSelectsAll) {
  auto* e = AddEdit(u"Name");
  ZvSimulateText(u"x");
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_NE(e->Text(), u"Alice");
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(e->Text(), u"Alice");
  EXPECT_EQ(e->SelStart(), 0);
  EXPECT_EQ(e->SelLength(), 5);
}

TEST_F(EditTest, RefusedExitStillUpdatesTheRecordAndKeepsTheFocus) {
  auto* e = AddEdit(u"Name");
  e->ExitAllowed = false;
  table->Edit();
  e->SetText(u"Carol");
  int exits = 0;
  e->OnExit = [&](TObject*) { ++exits; };
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"Carol");
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(e->Focused());
  EXPECT_EQ(e->SelLength(), 5);
}

TEST_F(EditTest, UpdateFailuresOnExit) {
  auto* e = AddEdit(u"Name");
  table->Edit();
  TField* f = table->FieldByName(u"Name");
  // A silent abort is swallowed and the exit completes.
  f->OnValidate = [](TField*) { throw EAbort(u""); };
  e->SetText(u"Dan");
  int exits = 0;
  e->OnExit = [&](TObject*) { ++exits; };
  EXPECT_NO_THROW(e->Perform(CM_EXIT));
  EXPECT_EQ(exits, 1);
  // Another error propagates with the text selected.
  f->OnValidate = [](TField*) { throw EDatabaseError(u"bad"); };
  EXPECT_THROW(e->Perform(CM_EXIT), EDatabaseError);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(e->SelLength(), 3);
}

// Leaving an edit whose mask is not filled in, as the user does with Tab,
// tells the user why in the user's language.
TEST_F(EditTest, AnUnfinishedMaskIsToldInCzechOnLeaving) {
  auto* e = AddEdit();
  e->SetEditMask(u"000-000;1;_");
  ZvSimulateText(u"12");
  ASSERT_EQ(e->EditText(), u"12_-___");
  Application()->HandledExceptions.clear();
  ZvSimulateKey(VK_TAB);
  ZvPump();
  ASSERT_FALSE(Application()->HandledExceptions.empty());
  EXPECT_EQ(Application()->HandledExceptions.front(),
            u"EDBEditError: Neplatná vstupní hodnota. Změny zrušíte klávesou Esc.");
  EXPECT_EQ(e->EditText(), u"12_-___") << "what was typed stays";
}

TEST_F(EditTest, AReadOnlyEditsExitDoesNothing) {
  auto* e = AddEdit();
  e->SetReadOnly(true);
  int exits = 0;
  e->OnExit = [&](TObject*) { ++exits; };
  e->Perform(CM_EXIT);
  EXPECT_EQ(exits, 0);
  EXPECT_FALSE(e->Has("CanExit"));
  EXPECT_TRUE(e->FocusFlag());
}

TEST_F(EditTest, AReadOnlyEditIgnoresTheClipboardMessages) {
  auto* e = AddEdit();
  e->SetText(u"keep");
  e->SelectAll();
  Clipboard()->SetAsText(u"new");
  e->SetReadOnly(true);
  for (UINT m : {WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO}) e->Perform(m);
  EXPECT_EQ(e->Text(), u"keep");
  EXPECT_EQ(Clipboard()->AsText(), u"new");
  EXPECT_TRUE(e->Journal.empty());
}

// A field that cannot take a value refuses what is typed, pasted or cut,
// also while another field has put the record into edit mode: the record
// is left as it was and the user can leave the edit.
TEST_F(EditTest, AReadOnlyFieldRefusesTypingAndTheEditCanBeLeft) {
  table->FieldByName(u"Name")->SetReadOnly(true);
  auto* e = AddEdit(u"Name");
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing);
    if (editing) table->Edit();
    e->SetFocus();
    ZvPump();
    e->SelectAll();
    ZvSimulateText(u"Bob");
    ZvSimulateKey(VK_BACK);
    Clipboard()->SetAsText(u"pasted");
    ZvSimulateKey('V', ssCtrl);
    ZvPump();
    EXPECT_EQ(e->Text(), u"Alice");
    EXPECT_EQ(table->State(), editing ? dsEdit : dsBrowse);
    ExpectFocusMovesTo(other);
  }
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"Alice");
}

TEST_F(EditTest, UnboundPasteAndARaisingAfterHookRollBack) {
  auto* e = AddEdit();
  Clipboard()->SetAsText(u"abc");
  e->Perform(WM_PASTE);
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(e->Journal, (std::vector<std::string>{"UnboundTextChanged", "UpdateFocusState"}));

  auto* bound = AddEdit(u"Name");
  bound->OnAfterPaste = [] { throw Exception(u"refused"); };
  bound->SetSelStart(5);
  EXPECT_NO_THROW(bound->Perform(WM_PASTE));
  EXPECT_EQ(bound->Text(), u"Alice");
  EXPECT_EQ(bound->SelLength(), 5);
  EXPECT_EQ(bound->Journal, (std::vector<std::string>{"AfterPaste", "EditErrorRestored"}));
}

TEST_F(EditTest, DropDownShowsOnlyOnAFocusedEditableEdit) {
  struct Case {
    const char* Name;
    bool Focus, Enabled, ReadOnly;
  } cases[] = {{"unfocused", false, true, false}, {"disabled", true, false, false}, {"read-only", true, true, true}};
  for (const Case& c : cases) {
    table->Cancel();
    auto* e = AddEdit(u"Name", c.Focus);
    if (!c.Enabled) e->SetEnabled(false);
    if (c.ReadOnly) e->SetReadOnly(true);
    e->DropDown(false);
    EXPECT_FALSE(e->PopupVisible()) << c.Name;
    EXPECT_FALSE(e->Has("DoDropDown")) << c.Name;
    if (!c.ReadOnly) {
      EXPECT_EQ(table->State(), dsEdit) << c.Name;  // still put in edit
    }
    delete e;
  }
  auto* e = AddEdit(u"Name");
  e->DropDown(false);
  ASSERT_TRUE(e->PopupVisible());
  e->Journal.clear();
  e->DropDown(false);  // already open
  EXPECT_FALSE(e->Has("DoDropDown"));
  // Below the edit, left-aligned.
  TPoint o = e->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(e->GetPopup()->Left(), o.X);
  EXPECT_EQ(e->GetPopup()->Top(), o.Y + e->Height());
}

TEST_F(EditTest, DisabledEditingLocksUntilCloseUp) {
  auto* e = AddEdit(u"Name");
  e->DropDown(true);
  ASSERT_TRUE(e->PopupVisible());
  EXPECT_TRUE(e->TCustomEdit::ReadOnly());
  EXPECT_EQ(e->CaretWidth(), 0);
  e->CloseUp(true);
  EXPECT_FALSE(e->PopupVisible());
  EXPECT_FALSE(e->TCustomEdit::ReadOnly());
  EXPECT_EQ(e->CaretWidth(), 1);
  EXPECT_EQ(e->Text(), u"picked");
  EXPECT_EQ(e->SelLength(), 6);
  EXPECT_TRUE(e->Has("AcceptPopupValue"));
  // Bold text: a caret of 2.
  e->Font().SetStyle(TFontStyles{fsBold});
  e->DropDown(true);
  e->CloseUp(false);
  EXPECT_EQ(e->CaretWidth(), 2);
}

TEST_F(EditTest, KeysAndFocusDecideWhetherThePopupIsAccepted) {
  // Enter and Escape pressed as keys; Ctrl+Enter's line feed typed.
  struct Case {
    char16_t Key;
    bool Accepted;
  } cases[] = {{13, true}, {10, true}, {27, false}};
  for (const Case& c : cases) {
    auto* e = AddEdit(u"Name");
    e->DropDown(false);
    ASSERT_TRUE(e->PopupVisible());
    if (c.Key == 13) ZvSimulateKey(VK_RETURN);
    else if (c.Key == 27) ZvSimulateKey(VK_ESCAPE);
    else Type(e, c.Key);
    EXPECT_FALSE(e->PopupVisible()) << int(c.Key);
    EXPECT_EQ(e->Has("AcceptPopupValue"), c.Accepted) << int(c.Key);
    delete e;
    table->Cancel();
  }
  // Focus loss: AcceptOnAutoCloseUp (false in the base).
  auto* e = AddEdit(u"Name");
  e->DropDown(false);
  other->SetFocus();
  ZvPump();
  EXPECT_FALSE(e->PopupVisible());
  EXPECT_FALSE(e->Has("AcceptPopupValue"));
  EXPECT_TRUE(other->Focused());  // the focus is not forced back
}

TEST_F(EditTest, CancelModeClosesOnlyFromOutside) {
  auto* e = AddEdit(u"Name");
  e->DropDown(false);
  e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(e->GetPopup()));
  EXPECT_TRUE(e->PopupVisible());
  e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(e));
  EXPECT_FALSE(e->PopupVisible());
  e->DropDown(false);
  e->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(other));
  EXPECT_FALSE(e->PopupVisible());
}

TEST_F(EditTest, AReadOnlyStateSetWhileOpenSurvivesCloseUp) {
  auto* e = AddEdit();
  e->DropDown(true);
  ASSERT_TRUE(e->PopupVisible());
  e->SetReadOnly(true);
  e->CloseUp(false);
  EXPECT_TRUE(e->ReadOnly());
}

}  // namespace
