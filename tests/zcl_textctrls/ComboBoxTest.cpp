// The data-aware combo box: values, protection, read-only rules, the list
// width, the case-correcting completion, the data-aware keys, and its hook.
#include "StreamRoundTrip.h"
#include "TextCtrlsFixture.h"
#include "TypInfo.h"
#include "uCtlFunc.h"
#include "uZCLEdit.h"

namespace {

// Every selection the combo's window is told to make.
class TCursorSelRecorder : public TZvComboBox {
 public:
  using TZvComboBox::TZvComboBox;
  // WPARAM values in the order the messages arrived. A test clears the list just before the step
  // it wants to measure, because filling and selecting may add entries too.
  std::vector<WPARAM> Selections;
  void WndProc(TMessage& M) override {
    // Logged before the inherited handling runs, so the entry shows what was sent, whatever the
    // control then makes of it.
    if (M.Msg == CB_SETCURSEL) Selections.push_back(M.WParam);
    TZvComboBox::WndProc(M);
  }
};

class ComboBoxTest : public TextCtrlsTest {
 protected:
  // Builds an unbound combo on the form. Called without items it holds Ano at index 0 and Ne at
  // index 1, the positions most tests count from. Passing {} gives an empty list instead, which
  // the fill and sorting tests start from.
  TZvComboBox* Combo(TComboBoxStyle AStyle, std::initializer_list<const char16_t*> AItems = {u"Ano", u"Ne"},
                     int AWidth = 120) {
    auto* c = Place<TZvComboBox>(10, 10, AWidth, 21);
    c->SetStyle(AStyle);
    for (auto* s : AItems) c->Items()->Add(s);
    return c;
  }
};

TEST_F(ComboBoxTest, ValuesSelectTheItemAndAChoiceIsWrittenAtOnce) {
  auto* c = Combo(csDropDownList);
  c->Values()->Add(u"A");
  c->Values()->Add(u"N");
  // Binding comes after both values are in place, so the field's N can be looked up straight away:
  // it is second in {A, N}, which selects item 1.
  Bind(c, u"Name");
  EXPECT_EQ(c->ItemIndex(), 1) << "N is the value of Ne";
  EXPECT_EQ(c->CurrentValue(), u"N");
  c->SetFocus();
  ZvPump();
  // Up moves the selection from 1 to 0, and the value at position 0, A, goes to the field. Neither
  // a post nor a change of focus happens before the check.
  ZvSimulateKey(VK_UP);  // the user picks Ano
  EXPECT_EQ(c->ItemIndex(), 0);
  EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"A") << "written at once";

  // X is in neither list. The lookup ends at -1, and CurrentValue is then empty instead of
  // repeating the field's text.
  SetField(u"Name", u"X");
  EXPECT_EQ(c->ItemIndex(), -1);
  EXPECT_EQ(c->CurrentValue(), u"");
  // A value found beyond the last item selects nothing.
  c->Values()->Add(u"X");
  // The values are now {A, N, X}, so X is found at position 2, while the items end at position 1.
  // The values list may be longer than the items; an index without an item counts as no selection.
  EXPECT_EQ(c->ItemIndex(), -1);
}

// The control utility's fill: lines always, the indexes as values when
// asked or bound, so a bound combo stores the chosen line's index.
TEST_F(ComboBoxTest, FillComboBoxGivesIndexValuesWhenAskedOrBound) {
  auto* kept = Combo(csDropDownList, {});
  kept->Values()->Add(u"x");
  // The fill replaces the lines, and Text ends each of them with CR LF, the last one too. The x in
  // Values is there to show whether that list was touched.
  ZvFillComboBox(kept, {u"jedna", u"dvě", u"tři"}, false);
  EXPECT_EQ(kept->Items()->Text(), u"jedna\r\ndvě\r\ntři\r\n");
  EXPECT_EQ(kept->Values()->Text(), u"x\r\n") << "unbound, flag off: the values stay";
  // With the flag on, the old x is replaced rather than added to: two lines give the values 0 and
  // 1, matching the item positions.
  ZvFillComboBox(kept, {u"a", u"b"}, true);
  EXPECT_EQ(kept->Values()->Text(), u"0\r\n1\r\n");

  auto* bound = Bind(Combo(csDropDownList, {}), u"Count");
  // The record holds 2 before the combo has any line or value, so the selection can appear only as
  // a result of the fill below.
  SetField(u"Count", Variant(2));
  // The flag is off as in the first call; here the binding alone makes the fill write the index
  // values.
  ZvFillComboBox(bound, {u"nula", u"jedna", u"dvě"}, false);
  EXPECT_EQ(bound->Values()->Text(), u"0\r\n1\r\n2\r\n");
  EXPECT_EQ(bound->ItemIndex(), 2) << "the field's 2 picks the third line once the values arrive";
  bound->SetFocus();
  ZvPump();
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(table->FieldByName(u"Count")->AsInteger(), 1);

  // A platform combo gets the lines only.
  auto* plain = Place<TComboBox>(10, 40, 120, 21);
  // The flag is on, but a TComboBox has no Values list to fill, so the call must accept both kinds
  // of combo.
  ZvFillComboBox(plain, {u"p"}, true);
  EXPECT_EQ(plain->Items()->Text(), u"p\r\n");
}

TEST_F(ComboBoxTest, AProtectedFieldShowsStarsInAnEditUntilAccessComesBack) {
  auto* c = Combo(csDropDownList, {u"tajné", u"jiné"});
  Bind(c, u"Secret");
  c->CorrectDataProtectionAccessible();  // what the framework runs after a protection change
  // A csDropDownList combo can show nothing but its own items. The stars are no item, so the mask
  // needs a style with an edit part.
  EXPECT_EQ(c->Style(), csDropDown);
  EXPECT_EQ(c->Text(), u"*****");
  EXPECT_TRUE(c->ReadOnly());
  EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(c->TabStop());
  EXPECT_EQ(c->Color(), cl3DLight);

  // Access comes back in the table first and the combo is told second. The second call has to undo
  // everything the first one set: style, read-only state, enabling, tab stop and colour.
  table->Hidden.clear();
  c->CorrectDataProtectionAccessible();
  SetField(u"Secret", u"jiné");
  EXPECT_EQ(c->Style(), csDropDownList) << "the caller's style comes back";
  // No Values were added, so the field's text is matched against the items themselves: jiné is
  // item 1.
  EXPECT_EQ(c->ItemIndex(), 1);
  EXPECT_EQ(c->Text(), u"jiné");
  EXPECT_FALSE(c->ReadOnly());
  EXPECT_TRUE(c->Enabled());
  EXPECT_TRUE(c->TabStop());
  EXPECT_EQ(c->Color(), clWindow);
}

// A hidden field's controls show the mask; a post with their links marked
// modified (as any change of the shown text marks them) writes none of it.
TEST_F(ComboBoxTest, AProtectedFieldsMaskIsNeverWrittenBack) {
  // Must run before the TZCLEdit below is created. Its counterpart at the end of the test runs
  // after that edit is deleted.
  uZCLEditInitialization();
  auto* combo = Bind(Combo(csDropDown, {u"tajné", u"jiné"}), u"Secret");
  combo->CorrectDataProtectionAccessible();
  auto* memo = Bind(Place<TZvMemo>(10, 40, 120, 60), u"SecretNote");
  auto* edit = Place<TZCLEdit>(10, 110, 120, 21);
  edit->SetDataSource(source);
  edit->SetDataField(u"Secret");
  ZvPump();
  // These three are assertions because the rest proves nothing unless each control really shows
  // the mask when the post comes.
  ASSERT_EQ(combo->Text(), u"*****");
  ASSERT_EQ(memo->Text(), u"*****");
  ASSERT_EQ(edit->Text(), u"*****");
  table->Edit();
  // Modified marks a link as changed without touching the text. The post then meets three changed
  // links whose controls show stars, and the stored texts must survive it.
  combo->DataLink()->Modified();
  memo->DataLink()->Modified();
  edit->DataLink()->Modified();
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Secret")->AsString(), u"tajné");
  EXPECT_EQ(table->FieldByName(u"SecretNote")->AsString(), u"tajná poznámka");
  // With access back, what the controls show is written as before.
  table->Hidden.clear();
  combo->CorrectDataProtectionAccessible();
  // The stored value is first moved to jiné, so that the tajné expected at the end can come only
  // from the combo's own write.
  SetField(u"Secret", u"jiné");
  table->Edit();
  combo->SetItemIndex(0);
  combo->DataLink()->Modified();
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Secret")->AsString(), u"tajné");
  // The edit goes before the finalization on the next line, the reverse of the order at the start
  // of the test.
  delete edit;
  uZCLEditFinalization();
}

TEST_F(ComboBoxTest, ReadOnlyDisablesAndSkipsTheCombo) {
  auto* c = Combo(csDropDown);
  // For a combo, read-only also means disabled and out of the tab order. A read-only memo differs:
  // it stays enabled and can take the focus.
  c->SetReadOnly(true);
  EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(c->TabStop());
  EXPECT_EQ(c->Color(), cl3DLight);
  // The flag has to reach the inner edit window as well, which is a window of its own with its own
  // style bits.
  EXPECT_TRUE(GetWindowLongPtrW(c->EditHandle(), GWL_STYLE) & ES_READONLY);
  c->SetReadOnly(false);
  EXPECT_TRUE(c->Enabled());
  EXPECT_TRUE(c->TabStop());
  EXPECT_EQ(c->Color(), clWindow);
}

TEST_F(ComboBoxTest, TheDroppedListIsAtLeastAsWideAsTheControl) {
  // The list takes the larger of the two widths: 300 beats a control of 120, while 80 loses to it.
  // The default of -1 asks for no width, so the control's 120 stands.
  struct Case {
    int Dropped, Width, Expected;
  } cases[] = {{-1, 120, 120}, {300, 120, 300}, {80, 120, 120}};
  for (const Case& k : cases) {
    auto* c = Combo(csDropDownList, {u"a", u"b"}, k.Width);
    c->SetDroppedWidth(k.Dropped);
    // The width is read while the list is open, after DroppedWidth was set, so it is the width the
    // user would see.
    c->SetDroppedDown(true);
    EXPECT_EQ(c->Perform(CB_GETDROPPEDWIDTH), k.Expected) << k.Dropped;
    c->SetDroppedDown(false);
    // Each round places its combo at the same spot, so the previous one is removed first.
    delete c;
  }
  // Wide items: the widest text and the thumb's width.
  auto* wide = Combo(csDropDownList, {u"Příkaz k úhradě do zahraničí s poplatky", u"b"}, 60);
  // DroppedWidth is left at its default and the control is 60 wide, so here it is the long item
  // that sets the width.
  wide->SetDroppedDown(true);
  TBitmap scratch(1, 1);
  // The bitmap serves only to measure text. It needs the combo's own font, or the expected width
  // would belong to other letters.
  scratch.Canvas().Font.Assign(&wide->Font());
  EXPECT_EQ(wide->Perform(CB_GETDROPPEDWIDTH),
            scratch.Canvas().TextWidth(u"Příkaz k úhradě do zahraničí s poplatky") + GetSystemMetrics(SM_CYVTHUMB));
}

TEST_F(ComboBoxTest, CorrectCaseByListTakesTheListsSpelling) {
  for (bool correct : {true, false}) {
    SCOPED_TRACE(correct);
    auto* c = Combo(csDropDown, {u"Praha", u"Plzeň"});
    c->SetCorrectCaseByList(correct);
    c->SetFocus();
    ZvPump();
    ZvSimulateText(u"pr");
    // Typing pr completes to the first item in both rounds. With correction the whole text is the
    // list's Praha; without it the typed letters stay and the rest is added: pr + aha.
    EXPECT_EQ(c->Text(), correct ? u"Praha" : u"praha");
    // The selection starts after the two typed letters and covers the three added ones (5 - 2 =
    // 3), so the next key typed replaces the completion.
    EXPECT_EQ(c->SelStart(), 2);
    EXPECT_EQ(c->SelLength(), 3);
    // The item counts as chosen even in the round where the text differs from it in case.
    EXPECT_EQ(c->ItemIndex(), 0);
    delete c;
  }
}

TEST_F(ComboBoxTest, CorrectCaseByListOnAListStyleCollectsTheTypedLetters) {
  // Time stands still unless the test advances it, so letters typed in one call fall within the
  // same delay.
  TManualClock clock;
  auto* c = Combo(csDropDownList, {u"Praha", u"Plzeň", u"Pardubice"});
  c->SetCorrectCaseByList(true);
  c->SetFocus();
  ZvPump();
  // Taken letter by letter, l would match no item. Plzeň at index 1 is reached only if p and l are
  // collected into one prefix.
  ZvSimulateText(u"pl");
  EXPECT_EQ(c->ItemIndex(), 1);
  // Exactly the delay is enough to drop the collected letters. Otherwise the prefix would grow to
  // plpa, which no item starts with.
  clock.Advance(c->AutoCompleteDelay());
  ZvSimulateText(u"pa");
  EXPECT_EQ(c->ItemIndex(), 2) << "after the delay the letters start again";
}

TEST_F(ComboBoxTest, BoundKeysFollowTheRecord) {
  auto* c = Combo(csDropDownList);
  c->Values()->Add(u"A");
  c->Values()->Add(u"N");
  Bind(c, u"Name");
  c->SetFocus();
  ZvPump();
  // With AutoEdit off the source does not put the record into edit mode for a key, so the combo
  // has to refuse the move and stay on Ne.
  source->SetAutoEdit(false);
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(c->ItemIndex(), 1) << "a record that cannot be edited keeps its selection";
  source->SetAutoEdit(true);

  auto* e = Combo(csDropDown);
  Bind(e, u"Count");
  e->SetFocus();
  ZvPump();
  // Puts the caret behind the 7, so that typing 1 gives 71 and not 17.
  SendMessageW(e->EditHandle(), EM_SETSEL, 1, 1);
  ZvSimulateText(u"1");
  EXPECT_EQ(e->Text(), u"71");
  ZvSimulateText(u"x");
  EXPECT_EQ(e->Text(), u"71") << "a key the field refuses is dropped";
  // The log is not cleared in this test, so one entry is the total up to here, the refused Up key
  // included.
  EXPECT_EQ(ZvBeepLog().size(), 1u);
  // Escape drops the typed 1 and selects the whole restored text, which is one character long.
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(e->Text(), u"7") << "the field's value again";
  EXPECT_EQ(e->SelLength(), 1) << "all selected";
}

// Keys as a keyboard sends them: each one reaches the record with its own
// effect, and Escape (also closing the open list) gives the field back the
// value it held before the user's keys and choices.
TEST_F(ComboBoxTest, TypedKeysReachTheRecordAndEscapeGivesBackTheStoredValue) {
  auto* c = Combo(csDropDown, {u"Ano", u"Ne", u"Čaj"});
  Bind(c, u"Name");
  // The field belongs to the table, so this pointer stays usable after the first combo is deleted
  // halfway through.
  TField* name = table->FieldByName(u"Name");
  c->SetFocus();
  ZvPump();
  // The caret goes behind the N, so the first typed letter is added to it and does not replace it.
  SendMessageW(c->EditHandle(), EM_SETSEL, 1, 1);
  // One row of the walk: the keys to send, then the text, the field and the open state expected
  // after them. Rows build on each other, so their order matters.
  struct Step {
    std::function<void()> Keys;
    const char16_t *Text, *Field;
    // Closed is the default; only the row that opens the list and moves in it without closing
    // expects true.
    bool Open = false;
  } typed[] = {
      {[] { ZvSimulateKey('X'); }, u"Nx", u"Nx"},
      {[] { ZvSimulateText(u"č"); }, u"Nxč", u"Nxč"},
      {[] { ZvSimulateKey(VK_SPACE); }, u"Nxč ", u"Nxč "},
      {[] { ZvSimulateKey(VK_BACK); }, u"Nxč", u"Nxč"},
      {[] { ZvSimulateKey(VK_BACK); }, u"Nx", u"Nx"},
      {[] { ZvSimulateKey(VK_ESCAPE); }, u"N", u"N"},
      {[] { ZvSimulateKey(VK_DOWN, ssAlt); ZvSimulateKey(VK_DOWN); }, u"Ano", u"Ano", true},
      {[] { ZvSimulateKey(VK_ESCAPE); }, u"N", u"N"},
      {[] { ZvSimulateKey(VK_F4); ZvSimulateKey(VK_DOWN); ZvSimulateKey(VK_DOWN); ZvSimulateKey(VK_RETURN); }, u"Ne",
       u"Ne"},
  };
  // N grows to Nx, Nxč and Nxč with a space, two Backspaces take it to Nx, and Escape gives N.
  // Next, Down in the open list writes Ano at once, and one Escape both closes the list and brings
  // back N. Last, two Downs pass Ano and reach Ne, which Enter keeps.
  for (auto& s : typed) {
    SCOPED_TRACE(U8(s.Text));
    s.Keys();
    EXPECT_EQ(c->DroppedDown(), s.Open);
    EXPECT_EQ(c->Text(), s.Text);
    EXPECT_EQ(name->AsString(), s.Field);
  }
  EXPECT_EQ(c->ItemIndex(), 1);
  // Posting moves the point Escape returns to: from here it is Ne, no longer the N from before the
  // typing.
  table->Post();
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(c->Text(), u"Ne") << "a posted value is the stored one";
  EXPECT_EQ(name->AsString(), u"Ne");
  // Removed before the second half, which binds another combo to the same field.
  delete c;

  // The values of a list: the field holds the chosen item's value.
  auto* l = Combo(csDropDownList, {u"Ano", u"Ne", u"Čaj"});
  for (auto* v : {u"A", u"N", u"C"}) l->Values()->Add(v);
  // The first half left Ne in the field, which is an item's text and none of the values A, N and
  // C. Setting N gives the list combo a value it can find, at index 1.
  SetField(u"Name", u"N");
  Bind(l, u"Name");
  l->SetFocus();
  ZvPump();
  ZvSimulateKey(VK_DOWN, ssAlt);
  // Down goes from index 1 to 2, and the field receives C, the value at that position, not the
  // shown Čaj.
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(name->AsString(), u"C") << "written at once";
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_FALSE(l->DroppedDown());
  EXPECT_EQ(l->ItemIndex(), 1);
  EXPECT_EQ(name->AsString(), u"N");
  // With the list closed, a letter jumps to the item starting with it. Ano is item 0, and its
  // value A is what the field gets.
  ZvSimulateKey('A');
  EXPECT_EQ(l->ItemIndex(), 0);
  EXPECT_EQ(name->AsString(), u"A");
  // Nothing was posted since the field was set to N, so Escape returns there, to item 1.
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_EQ(l->Text(), u"Ne");
  EXPECT_EQ(name->AsString(), u"N");
}

// A field that takes no value: keys, Delete and a paste over the selected
// text leave the field's value shown and stored, also while another field
// has put the record into edit mode, and the combo can be left.
TEST_F(ComboBoxTest, AReadOnlyFieldRefusesTheTypedTextAndTheComboCanBeLeft) {
  auto* c = Combo(csDropDown, {u"Ano", u"Ne"});
  Bind(c, u"Name");
  // The field is made read-only, not the combo. A read-only combo would be disabled and no key
  // could be tried on it.
  table->FieldByName(u"Name")->SetReadOnly(true);
  // Gives Ctrl+V something to insert; with an empty clipboard the refusal would prove nothing.
  Clipboard()->SetAsText(u"vloženo");
  // In the second round the record is already in edit mode, so the refusal cannot rest on the
  // record being closed to editing. It has to come from the field itself.
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing);
    if (editing) table->Edit();
    c->SetFocus();
    ZvPump();
    const std::pair<const char*, std::function<void()>> keys[] = {
        {"Delete", [] { ZvSimulateKey(VK_DELETE); }},
        {"letters", [] { ZvSimulateText(u"xč"); }},
        {"Backspace", [] { ZvSimulateKey(VK_BACK); }},
        {"Ctrl+V", [] { ZvSimulateKey('V', ssCtrl); }},
        {"Ctrl+X", [] { ZvSimulateKey('X', ssCtrl); }},
        {"Alt+Down and Down", [] {
           // Opens the list, moves to an item and confirms it. Choosing from the list must be
           // refused just like typing.
           ZvSimulateKey(VK_DOWN, ssAlt);
           ZvSimulateKey(VK_DOWN);
           ZvSimulateKey(VK_RETURN);
         }},
    };
    for (const auto& k : keys) {
      SCOPED_TRACE(k.first);
      // The whole text is selected before each attempt, so any key that got through would replace
      // or remove the N and be noticed.
      SendMessageW(c->EditHandle(), EM_SETSEL, 0, -1);
      k.second();
      ZvPump();
      EXPECT_EQ(c->Text(), u"N");
      EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"N");
    }
    // The refused keys must not have switched the record into edit mode in the first round, nor
    // have ended the edit in the second.
    EXPECT_EQ(table->State(), editing ? dsEdit : dsBrowse);
    // Moves the focus away in both rounds, which also lets the next round enter the combo afresh.
    ExpectFocusMovesTo(other);
  }
  // Ends the edit begun in the second round and shows that the combo adds nothing to the post.
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Name")->AsString(), u"N");
}

TEST_F(ComboBoxTest, StyleRulesAndTheSelectionAcrossANewWindow) {
  auto* c = Combo(csDropDown);
  Bind(c, u"Name");
  c->DataLink()->SetDataSourceFixed(true);
  try {
    // The refusal must come before the style changes: after the exception the combo still has
    // csDropDown.
    c->SetStyle(csSimple);
    FAIL() << "no error";
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), u"Control cannot be used in a DBCtrlGrid");
  }
  EXPECT_EQ(c->Style(), csDropDown);
  c->DataLink()->SetDataSourceFixed(false);

  // A list style puts its item back into the new window itself; an edit
  // style leaves the selection to what the platform keeps (here: the same
  // item, so the control's own step shows only as the selection it sends).
  for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
    // This c hides the outer one inside the loop. It is the recording combo, so the messages sent
    // during the rebuild can be counted.
    auto* c = Place<TCursorSelRecorder>(10, 40, 120, 21);
    c->SetStyle(style);
    for (auto* s : {u"a", u"b", u"c"}) c->Items()->Add(s);
    c->SetItemIndex(2);
    // Selecting item 2 may itself have sent a message. After this line the list holds what
    // RecreateWnd causes.
    c->Selections.clear();
    c->RecreateWnd();
    EXPECT_EQ(c->ItemIndex(), 2);
    // For the list style, exactly one message with index 2 is expected, so a second or a different
    // selection would fail as well.
    if (style == csDropDownList)
      EXPECT_EQ(c->Selections, std::vector<WPARAM>{2});
    else
      EXPECT_TRUE(c->Selections.empty());
  }

  auto* free = Combo(csDropDown);
  free->SetText(u"volný");
  EXPECT_EQ(free->Perform(CM_GETDATALINK), 0) << "unbound: no link";
  // The items are assigned back unchanged, so the loss of volný comes from the refresh and not
  // from different lines.
  TStringList same;
  same.Assign(*free->Items());
  free->SetItems(same);  // runs DataChange
  EXPECT_EQ(free->Text(), u"") << "an unbound combo outside design shows the empty value";
}

TEST_F(ComboBoxTest, PublishedDefaultsAndStoredRules) {
  auto* c = new TZCLComboBox(form.get());
  EXPECT_EQ(c->DropDownCount(), 30);
  EXPECT_EQ(c->DroppedWidth(), -1);
  EXPECT_FALSE(c->CorrectCaseByList());
  EXPECT_FALSE(c->IsValuesStored());
  c->Items()->Add(u"a");
  c->SetItemIndex(0);
  // An unbound combo with a chosen item has to save the index, as no record could supply it on
  // loading.
  EXPECT_TRUE(c->IsItemIndexStored());
  // The form file asks the same through the class information.
  auto stored = [c](const char16_t* AName) {
    const TZvPropInfo* p = ZvClassInfoOf(c)->FindProp(AName);
    // A property without a stored rule counts as stored. An unknown name gives false, so a
    // misspelt property would fail the first two checks below.
    return p && (!p->IsStored || p->IsStored(c));
  };
  EXPECT_TRUE(stored(u"ItemIndex"));
  EXPECT_TRUE(stored(u"Text"));
  EXPECT_EQ(ZvClassInfoOf(c)->FindProp(u"DropDownCount")->Default.AsInteger(), 30);
  // Once source and field are set, the text and the index come from the record, so neither belongs
  // in the form file.
  c->SetDataSource(source);
  c->SetDataField(u"Name");
  EXPECT_FALSE(c->IsItemIndexStored()) << "bound";
  EXPECT_FALSE(stored(u"ItemIndex"));
  EXPECT_FALSE(stored(u"Text"));
  EXPECT_EQ(ZvClassInfoOf(c)->FindProp(u"DataSource")->GetObject(c), source);
  // Sorting keeps each item's object.
  TObject one, two;
  auto* s = Combo(csDropDown, {});
  // Added in the order b, a, so sorting really has to move both. The object of a must then be
  // found at index 0 along with its text.
  s->Items()->AddObject(u"b", &two);
  s->Items()->AddObject(u"a", &one);
  s->SortItems();
  EXPECT_EQ(s->Items()->Get(0), u"a");
  EXPECT_EQ(s->Items()->GetObject(0), &one);
}

// A combo designed in a form file keeps its items, their values and the
// chosen item; empty lists leave nothing in the file.
TEST_F(ComboBoxTest, AFormFileKeepsTheItemsTheirValuesAndTheChosenItem) {
  TForm designed(nullptr);
  designed.SetName(u"ComboForm");
  auto* c = new TZvComboBox(&designed);
  static_cast<TComponent*>(c)->SetName(u"cbKind");
  c->SetParent(&designed);
  c->SetStyle(csDropDownList);
  // Taken while both lists are still empty, for comparison at the end with the stream of the
  // filled combo.
  const TBytes bare = ZvComponentStream(&designed);
  for (auto* s : {u"Ano", u"Ne", u"Možná"}) c->Items()->Add(s);
  for (auto* s : {u"A", u"N", u"M"}) c->Values()->Add(s);
  c->SetItemIndex(2);

  auto read = ZvStreamRoundTrip<TForm>(&designed);
  // Ends the test here if nothing was read back, since the lines below use the pointer.
  ASSERT_NE(read, nullptr);
  auto* back = dynamic_cast<TZvComboBox*>(read->FindComponent(u"cbKind"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Items()->Text(), u"Ano\r\nNe\r\nMožná\r\n");
  EXPECT_EQ(back->Values()->Text(), u"A\r\nN\r\nM\r\n");
  EXPECT_TRUE(back->EnableValues());
  // When index 2 is read the list is still empty, so the control has to remember it and select
  // once the items have arrived.
  EXPECT_EQ(back->ItemIndex(), 2) << "the index is written before the items it picks";
  EXPECT_EQ(back->CurrentValue(), u"M");

  auto holds = [](const TBytes& AStream, const std::string& AName) {
    // Searches the raw bytes for the property name, so it tells whether the list was written at
    // all, not what it contains.
    return std::search(AStream.begin(), AStream.end(), AName.begin(), AName.end()) != AStream.end();
  };
  const TBytes full = ZvComponentStream(&designed);
  EXPECT_TRUE(holds(full, "Items.Strings") && holds(full, "Values.Strings"));
  EXPECT_FALSE(holds(bare, "Items.Strings") || holds(bare, "Values.Strings"));
}

// ---------------------------------------------------------------------------
// The hook (framework style)

class ComboHookTest : public ComboBoxTest {
 protected:
  // The base builds the form and table first; the framework style is switched on after that,
  // before a test creates its combo.
  void SetUp() override {
    ComboBoxTest::SetUp();
    SwitchMode("custom");
  }
  TZCLCustComboBoxStyleHook* Hook(TControl* AControl) {
    // Gives null both for a control without a hook and for one with a hook of another class, so
    // tests check the pointer before relying on it.
    return dynamic_cast<TZCLCustComboBoxStyleHook*>(TStyleEngine::FindHook(AControl));
  }
};

TEST_F(ComboHookTest, ButtonRectangleAndPictureByState) {
  auto* c = Combo(csDropDown, {u"a"}, 121);
  ZvPump();
  auto* hook = Hook(c);
  ASSERT_TRUE(hook);
  TRect b = hook->ButtonRect();
  // The combo is 121 wide and the button ends 2 pixels from the right edge: 121 - 2 = 119. Right
  // to left, it starts 2 pixels from the left edge instead.
  EXPECT_EQ(b.Left, 104);
  EXPECT_EQ(b.Right, 119);
  c->SetRightToLeft(true);
  b = hook->ButtonRect();
  EXPECT_EQ(b.Left, 2);
  EXPECT_EQ(b.Right, 20);
  c->SetRightToLeft(false);

  // The index combines two conditions: 2 is idle, 4 has the mouse over the button, 5 adds the
  // focus, and 3 keeps the focus without the mouse. Read-only gives 0 even though the combo had
  // the focus.
  EXPECT_EQ(hook->ButtonStateIndex(), 2);
  // 110 lies between the button's edges at 104 and 119.
  const TPoint inside = c->ClientToScreen(TPoint{110, 10});  // over the button, beside the inner edit
  ZvSimulateMouseMove(inside.X, inside.Y);
  EXPECT_EQ(hook->ButtonStateIndex(), 4);
  c->SetFocus();
  ZvPump();
  EXPECT_EQ(hook->ButtonStateIndex(), 5);
  // The point is given in the form's coordinates and lies well outside the combo, so only the
  // focus remains to affect the index.
  const TPoint away = form->ClientToScreen(TPoint{300, 200});
  ZvSimulateMouseMove(away.X, away.Y);
  EXPECT_EQ(hook->ButtonStateIndex(), 3);
  c->SetReadOnly(true);
  EXPECT_EQ(hook->ButtonStateIndex(), 0);
}

TEST_F(ComboHookTest, AReadOnlyComboFacesInTheDisabledColours) {
  auto* c = Combo(csDropDownList, {u"a"}, 121);
  c->SetReadOnly(true);
  ZvPump();
  TZvRecordingCanvas canvas(c->Width(), c->Height(), clBtnFace);
  ZvPaintControl(c, canvas);
  // The first pixel lies in the face; the second, one row below the top edge, lies on the frame.
  // Each has a disabled colour of its own.
  EXPECT_EQ(canvas.GetPixel(10, 10), ColorToRGB(Named(u"acl_EditBackDisabled")));
  EXPECT_EQ(canvas.GetPixel(40, 1), ColorToRGB(Named(u"acl_EditFrameDisabled"))) << "the outline";
}

TEST_F(ComboHookTest, TheShownItemIsDrawnWithoutSelectionAndCurSelIsTheControls) {
  auto* c = Combo(csDropDownList, {u"jedna", u"dvě"}, 121);
  // Sent as a message rather than through SetItemIndex, because the message is what the hook gets
  // to see.
  c->Perform(CB_SETCURSEL, 1);
  EXPECT_EQ(c->ItemIndex(), 1) << "the hook leaves CB_SETCURSEL to the control";
  // The unfocused state comes first, as the loop sets the focus but does not take it away again.
  for (bool focused : {false, true}) {
    if (focused) c->SetFocus();
    ZvPump();
    TZvRecordingCanvas canvas(c->Width(), c->Height(), clBtnFace);
    ZvPaintControl(c, canvas);
    // Right of the item's text: the face's own colour, never the highlight.
    const TColor back = ColorToRGB(Named(focused ? u"acl_EditBackFocused" : u"acl_EditBackEnabled"));
    EXPECT_EQ(canvas.GetPixel(90, 10), back) << focused;
    EXPECT_NE(canvas.GetPixel(90, 10), StyleServices()->GetSystemColor(clHighlight));
  }
  auto* simple = Combo(csSimple, {u"a"}, 121);
  // Made 60 high, since a csSimple combo shows its list permanently below the edit.
  simple->SetBounds(10, 60, 121, 60);
  ZvPump();
  TZvRecordingCanvas canvas(simple->Width(), simple->Height(), clBtnFace);
  ZvPaintControl(simple, canvas);
  const TRect b = Hook(simple)->ButtonRect();
  // ButtonRect still returns a rectangle for this style, but a pixel 8 in and 8 down from its
  // corner must show plain edit background.
  EXPECT_EQ(canvas.GetPixel(b.Left + 8, b.Top + 8), ColorToRGB(Named(u"acl_EditBackEnabled"))) << "no button picture";
}

TEST_F(ComboHookTest, TheListScrollsByArrowTimerAndWheel) {
  static const char16_t* names[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11"};
  auto* c = Combo(csDropDownList, {}, 121);
  for (auto* n : names) c->Items()->Add(n);
  // Five of the twelve lines are visible, which leaves room to scroll for every step below.
  c->SetDropDownCount(5);
  // Created before the press, so that the repeats follow this clock and not real time.
  TManualClock clock;
  c->SetDroppedDown(true);
  ZvPump();
  auto* hook = Hook(c);
  ASSERT_TRUE(hook);
  ASSERT_NE(hook->ListHandle(), 0u) << "learnt from the combo's parent notification";
  TRect lr;
  GetWindowRect(c->ListHandle(), lr);
  // Five pixels in from the right and bottom edges of the list, which falls on the down arrow of
  // its scroll bar.
  const int x = lr.Width() - 5, downY = lr.Height() - 5;
  SendMessageW(c->ListHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, downY));
  // The press itself scrolls one line at once, from 0 to 1. The timer serves only the repeats
  // while the button is held.
  EXPECT_EQ(c->TopIndex(), 1);
  EXPECT_EQ(hook->ListBoxTimerCode(), 2);
  clock.Advance(299);
  ZvPump();
  EXPECT_EQ(c->TopIndex(), 1) << "the first repeat after 300 ms";
  clock.Advance(1);
  ZvPump();
  EXPECT_EQ(c->TopIndex(), 2);
  clock.Advance(50);
  ZvPump();
  EXPECT_EQ(c->TopIndex(), 3) << "then every 50 ms";
  // Releasing the button sets the code back to 0, which ends the repeats; otherwise the list would
  // go on scrolling.
  SendMessageW(c->ListHandle(), WM_LBUTTONUP, 0, MakeLParam(x, downY));
  EXPECT_EQ(hook->ListBoxTimerCode(), 0);
  // The high word of 120 is one notch upwards, and it moves the list by one line, from 3 to 2.
  SendMessageW(c->ListHandle(), WM_MOUSEWHEEL, MakeLParam(0, 120), 0);
  EXPECT_EQ(c->TopIndex(), 2);
}

}  // namespace
