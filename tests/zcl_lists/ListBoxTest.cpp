// The list box's colours and hot row, the kept multiple selection, and the
// check-list box over a text field.
#include "ZclListsFixture.h"

namespace {

// "#RRGGBB" of a colour as the recording canvas writes it.
std::string ListHex(TColor AColor) {
  // Seven characters and the closing zero fill the buffer exactly. The mask below keeps it so: a
  // colour with flags in its top byte would otherwise print eight digits.
  char b[8];
  std::snprintf(b, sizeof b, "#%06X", static_cast<unsigned>(AColor) & 0xFFFFFF);
  return b;
}

// The fills of one paint that carry the colour.
int FillsIn(const std::vector<std::string>& ACalls, TColor AColor) {
  int n = 0;
  // Each call adds 0 or 1. It counts when it starts with FillRect and holds the colour anywhere
  // after that, so position and size do not matter.
  for (auto& c : ACalls) n += c.rfind("FillRect", 0) == 0 && c.find(ListHex(AColor)) != std::string::npos;
  return n;
}

class ListBoxTest : public ListsTest {
 protected:
  template <class T>
  T* Box(std::initializer_list<const char16_t*> AItems, int ATop = 10) {
    auto* b = Place<T>(10, ATop, 150, 100);
    for (auto* s : AItems) b->Items()->Add(s);
    return b;
  }
};

TEST_F(ListBoxTest, UnderTheSystemStyleAFrameworkBoxDrawsLikeThePlatformsOwn) {
  Styles();
  auto* plain = Box<TListBox>({u"one", u"two", u"three"});
  // The second box sits at 120, below the first one, which ends at 110. The recordings can still
  // be compared whole, since they are expected not to depend on where the box lies.
  auto* ours = Box<TZCLListBox>({u"one", u"two", u"three"}, 120);
  plain->SetItemIndex(1);
  ours->SetItemIndex(1);
  ZvPump();
  EXPECT_EQ(Calls(plain), Calls(ours));
}

TEST_F(ListBoxTest, StyledSelectionTakesTheFrameworkColoursWithAndWithoutFocus) {
  Styles();
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  auto* box = Box<TZCLListBox>({u"one", u"two", u"three"});
  box->SetItemIndex(1);
  box->SetFocus();
  ZvPump();
  auto calls = Calls(box);
  EXPECT_EQ(FillsIn(calls, 0x0000C0), 1);  // acl_ActiveRecordHavingFocusBack
  // The two unselected rows give at least two fills in the list colour. The count is left open
  // upwards, so a fill of the remaining background does no harm.
  EXPECT_GE(FillsIn(calls, style.GetStyleColor(scListBox)), 2);
  other->SetFocus();
  ZvPump();
  calls = Calls(box);
  EXPECT_EQ(FillsIn(calls, 0x0000C0), 0);
  EXPECT_EQ(FillsIn(calls, 0xC0C000), 1);  // acl_ActiveSelectedRecordWithoutFocusBack
  // The style is local to the test, so it has to be taken out before it goes out of scope.
  TStyleManager::SetStyle(nullptr);
}

TEST_F(ListBoxTest, TheHotRowFollowsTheMouseAndClearsOnLeave) {
  Styles();
  auto* box = Box<TZCLListBox>({u"one", u"two", u"three"});
  box->SetStyle(lbOwnerDrawFixed);  // unstyled, only owner-drawn items are coloured
  box->SetHighLightRow(true);
  ZvPump();
  const TRect second = box->ItemRect(1);
  // The item rectangle is in client coordinates while the simulated mouse takes screen ones. Two
  // pixels below the top edge is surely within row 1 and not on the border to row 0.
  TPoint p = box->ClientToScreen(TPoint{5, second.Top + 2});
  ZvSimulateMouseMove(p.X, p.Y);
  EXPECT_EQ(box->HighLightIndex(), 1);
  EXPECT_EQ(FillsIn(Calls(box), 0x00C0C0), 1);  // acl_InactiveSelectedRecordHavingFocusBack
  // The box covers 10 to 160 by 10 to 110 on the form, so this point lies outside it and the hot
  // row must go back to -1.
  TPoint outside = form->ClientToScreen(TPoint{300, 250});
  ZvSimulateMouseMove(outside.X, outside.Y);
  EXPECT_EQ(box->HighLightIndex(), -1);
}

TEST_F(ListBoxTest, AMultipleSelectionSurvivesARecreationOfTheWindow) {
  auto* multi = Box<TZvListBox>({u"a", u"b", u"c", u"d"});
  multi->SetMultiSelect(true);
  multi->SetSelected(1, true);
  multi->SetSelected(3, true);
  // The platform keeps the selection in the window, so it is lost with the old window unless the
  // control carries it over. Items 1 and 3 are not adjacent, which shows that single items are
  // restored and not a range.
  multi->RecreateWnd();
  ZvPump();
  EXPECT_FALSE(multi->Selected(0));
  EXPECT_TRUE(multi->Selected(1));
  EXPECT_FALSE(multi->Selected(2));
  EXPECT_TRUE(multi->Selected(3));
  // The platform's own box forgets it.
  auto* plain = Box<TZCLListBox>({u"a", u"b"}, 120);
  plain->SetMultiSelect(true);
  plain->SetSelected(1, true);
  plain->RecreateWnd();
  ZvPump();
  EXPECT_FALSE(plain->Selected(1));
}

class CheckListTest : public ListsTest {
 protected:
  TZCLCheckListBox* Bound(const UnicodeString& AField = u"Checks") {
    auto* b = Place<TZCLCheckListBox>(10, 10, 150, 100);
    TStringList keys;
    // A key with 1 becomes an item and a key with 0 stays hidden. The box therefore has two items,
    // A and C, while the field text still has three positions.
    for (auto* s : {u"A=1", u"B=0", u"C=1"}) keys.Add(s);
    b->SetKeyItems(keys);
    b->SetDataSource(source);
    b->SetDataField(AField);
    ZvPump();
    return b;
  }
  void SetText(const UnicodeString& AText) {
    // The text goes through a complete edit and post, so the data set is back in browse state
    // afterwards. Tests that check the state after a toggle rely on this.
    table->Edit();
    table->FieldByName(u"Checks")->SetAsString(AText);
    table->Post();
  }
  std::string Marks(TZCLCheckListBox* ABox) {
    std::string r;
    for (int i = 0; i < ABox->Count(); ++i)
      r += ABox->State(i) == cbChecked ? 'x' : (ABox->State(i) == cbGrayed ? 'g' : '-');
    return r;
  }
};

TEST_F(CheckListTest, KeyItemsShowTheirOnesAndTheFieldTextReadsThroughTheKeys) {
  auto* box = Bound();
  ASSERT_EQ(box->Count(), 2);
  EXPECT_EQ(box->Items()->Get(0), u"A");
  EXPECT_EQ(box->Items()->Get(1), u"C");
  // Characters are matched to keys and not to items: the first belongs to A, the second to the
  // hidden B and the third to C. So "001" checks only C, a text that is too short leaves the rest
  // unchecked, and in "10111" the last two characters have no key and are ignored.
  for (auto [text, marks] : std::vector<std::pair<const char16_t*, std::string>>{
           {u"101", "xx"}, {u"100", "x-"}, {u"001", "-x"}, {u"", "--"}, {u"1", "x-"}, {u"10111", "xx"}}) {
    SetText(text);
    EXPECT_EQ(Marks(box), marks) << U8(text);
  }
}

TEST_F(CheckListTest, WritingBackGivesOneCharacterAKeyAndZeroForHiddenKeys) {
  auto* box = Bound();
  SetText(u"101");
  // Item 1 is C, the third key, so the toggle changes the third character: "101" becomes "100".
  // The toggle also puts the data set into edit state, which the following Post needs.
  box->ToggleClickCheck(1);  // the user's toggle: C unchecked
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Checks")->AsString(), u"100");
  // Without key items one character an item.
  auto* plain = Place<TZCLCheckListBox>(200, 10, 150, 100);
  for (auto* s : {u"x", u"y", u"z"}) plain->Items()->Add(s);
  plain->SetDataSource(source);
  plain->SetDataField(u"Checks");
  ZvPump();
  // The field now holds "100". Without keys the three characters go straight to x, y and z.
  EXPECT_EQ(Marks(plain), "x--");
}

TEST_F(CheckListTest, ADeniedFieldGraysEveryItemMakesTheBoxReadOnlyAndWritesNothing) {
  auto* box = Bound(u"Secret");
  EXPECT_EQ(Marks(box), "gg");
  EXPECT_TRUE(box->ReadOnly());
  // An edit and a post give the box an occasion to write its marks. The stored "111" must survive,
  // although the box shows gray marks.
  table->Edit();
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Secret")->AsString(), u"111");
}

TEST_F(CheckListTest, ToggleEditsTheDataSetAndIsNotReadBackWhileApplied) {
  auto* box = Bound();
  SetText(u"000");
  box->SetFocus();
  ZvPump();
  box->SetItemIndex(0);
  ZvSimulateKey(VK_SPACE);  // toggles the current item
  ZvPump();
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_TRUE(box->Checked(0));  // not re-read from the unchanged field
  table->Post();
  EXPECT_EQ(table->FieldByName(u"Checks")->AsString(), u"100");
}

// A field that takes no value: the toggled mark goes back, the record is
// not edited and the box can be left.
TEST_F(CheckListTest, AReadOnlyFieldKeepsItsMarksAndTheBoxCanBeLeft) {
  auto* box = Bound();
  SetText(u"100");
  table->FieldByName(u"Checks")->SetReadOnly(true);
  box->SetFocus();
  ZvPump();
  box->SetItemIndex(1);
  ZvSimulateKey(VK_SPACE);
  const TRect first = box->ItemRect(0);
  // A point 5 pixels right and 4 down from the item's corner hits the check mark itself. Space is
  // tried on item 1 and the mouse on item 0, so both ways of toggling are covered.
  const TPoint check = box->ClientToScreen(TPoint{first.Left + 5, first.Top + 4});
  ZvSimulateClick(check.X, check.Y);
  EXPECT_EQ(Marks(box), "x-");
  EXPECT_EQ(table->State(), dsBrowse);
  auto* next = Place<TEdit>(10, 150, 100, 21);
  ExpectFocusMovesTo(next);
  EXPECT_EQ(table->FieldByName(u"Checks")->AsString(), u"100");
}

TEST_F(CheckListTest, AReadOnlyBoxIgnoresSpaceAndLeftClicksButNotRightClicks) {
  auto* box = Bound();
  box->SetReadOnly(true);
  box->SetFocus();
  ZvPump();
  box->SetItemIndex(0);
  ZvSimulateKey(VK_SPACE);
  const TRect first = box->ItemRect(0);
  TPoint check = box->ClientToScreen(TPoint{first.Left + 5, first.Top + 4});
  ZvSimulateClick(check.X, check.Y);
  EXPECT_FALSE(box->Checked(0));
  EXPECT_EQ(table->State(), dsBrowse);
  bool menu = false;
  // The read-only state must hold back only what would change a mark; the context menu still has
  // to open on a right click.
  box->OnContextPopup = [&](TObject*, TPoint, bool&) { menu = true; };
  ZvSimulateClick(check.X, check.Y, mbRight);
  EXPECT_TRUE(menu);
}

TEST_F(CheckListTest, FitHeightCountsRowsAndColumns) {
  auto* box = Place<TZCLCheckListBox>(10, 10, 150, 100);
  const int h = box->ItemHeight();
  // An empty box is as high as one with a single row. The 4 pixels are added once, whatever the
  // number of rows.
  EXPECT_EQ(box->FitHeight(), h + 4);
  for (auto* s : {u"1", u"2", u"3", u"4", u"5"}) box->Items()->Add(s);
  box->SetColumns(2);
  // Five items in two columns need three rows, the division being rounded up. For an item height
  // of 13 the result is 3 * 13 + 4 = 43.
  EXPECT_EQ(box->FitHeight(), 3 * h + 4);
  box->SetColumns(0);
  const int one = box->FitWidth();
  EXPECT_GT(one, box->GetCheckWidth() + 10);
  box->SetColumns(2);
  // The width is that of one column times the column count, and a count of 0 is treated as one
  // column.
  EXPECT_EQ(box->FitWidth(), 2 * one);
}

TEST_F(CheckListTest, AnExitUpdateThatFailsKeepsTheFocusAndASilentAbortIsSwallowed) {
  auto* box = Bound();
  SetText(u"000");
  box->SetFocus();
  ZvPump();
  box->ToggleClickCheck(0);
  TField* f = table->FieldByName(u"Checks");
  f->OnValidate = [](TField*) { throw EAbort(u""); };
  // EAbort is the library's silent exception, so an exit that meets it ends without an error. The
  // EDatabaseError below must reach the caller instead.
  EXPECT_NO_THROW(box->Perform(CM_EXIT));
  f->OnValidate = [](TField*) { throw EDatabaseError(u"bad"); };
  EXPECT_THROW(box->Perform(CM_EXIT), EDatabaseError);
  f->OnValidate = nullptr;
  other->SetFocus();
  ZvPump();  // the focus comes back
  EXPECT_EQ(form->ActiveControl(), box);
  // The toggle left the record in edit state, and cancelling drops the change before the fixture
  // is torn down.
  table->Cancel();
}

}  // namespace
