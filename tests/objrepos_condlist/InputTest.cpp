// The condition list driven as a user does: clicks on the rows and their
// check boxes, keys typed into the header's fast search, the wheel, the
// scroll bar in the simple view, the read-only message and the navigator.
#include "ListDrawFixture.h"
#include "rDynDate.h"
#include "uCtlFunc.h"
#include "uHelperTWinControl.h"
#include "uZCLPopupWindow.h"
#include "uZvDateEdit.h"

namespace {

struct CondListInput : ListDrawTest {
  TCndHeader* header = nullptr;
  // Called just by the tests that need a header; in the others the list runs without one. The
  // header's Search and Filter are plain members that a test can read and set directly.
  void Connect() {
    header = new TCndHeader(form.get());
    header->SetParent(form.get());
    header->SetBounds(0, 560, 300, 30);
    list->SetConnectedConditionListHeader(header);
  }
  void Char(char16_t AChar) {
    // The text needs its terminating zero, so a single character takes two elements.
    const char16_t text[2] = {AChar, 0};
    ZvSimulateText(text);
    ZvPump();
  }
  // The top of a row on the screen's list, a point in its caption line.
  int Middle(const UnicodeString& ACaption) { return list->GetRowRect(RowIndex(ACaption)).Top + 10; }
};

TEST_F(CondListInput, AClickInTheCheckColumnTogglesElsewhereSelectsBelowTheRowsOnlyFocuses) {
  TRecCndLink* x = FrameLink(u"X", {u"ForceSupportNegation=1"});
  TRecCndLink* y = FrameLink(u"Y", {u"ForceSupportNegation=1"});
  TRecCndLink* z = Link(u"Z");
  Fill({x, y, z});
  // Checking X selects it and opens its frame, which gives the click on Y something to save. The
  // log is cleared afterwards so that its first entry comes from that click.
  Check(u"X");
  ASSERT_NE(Row(u"X")->Frame(), nullptr);
  TRecCndFrame::Log.clear();
  // The check column lies left of the item rectangle (22 at level 0).
  Click(10, Middle(u"Y"));
  EXPECT_TRUE(Row(u"Y")->Checked());
  ASSERT_FALSE(TRecCndFrame::Log.empty());
  EXPECT_EQ(TRecCndFrame::Log.front(), "Save") << "the open frame is saved before the check changes";
  EXPECT_EQ(list->ItemIndex(), RowIndex(u"Y"));
  EXPECT_TRUE(list->Focused());

  // Below the check box's hit height the column selects only.
  Click(10, list->GetRowRect(RowIndex(u"Z")).Top + 25);
  // The click was 25 below the row's top: past the hit height of 22 but still inside the row of
  // 32, so the row is selected and its check stays.
  EXPECT_FALSE(Row(u"Z")->Checked());
  EXPECT_EQ(list->ItemIndex(), RowIndex(u"Z"));

  // x = 150 lies to the right of the check column, so the click selects X and leaves its check as
  // it was.
  Click(150, Middle(u"X"));
  EXPECT_EQ(list->ItemIndex(), RowIndex(u"X"));
  EXPECT_TRUE(Row(u"X")->Checked());
  EXPECT_TRUE(Row(u"Y")->Checked());

  // Below the last row: the selection and the checks stay.
  form->SetFocus();
  // The rectangle of the index after the last row is empty and starts where the rows end, so any
  // point below its top is free space. The form took the focus before, so the focus found
  // afterwards comes from the click.
  const TRect below = list->GetRowRect(list->Count());
  Click(150, below.Top + 40);
  EXPECT_EQ(list->ItemIndex(), RowIndex(u"X"));
  EXPECT_TRUE(list->Focused());
  EXPECT_TRUE(Row(u"X")->Checked() && Row(u"Y")->Checked() && !Row(u"Z")->Checked());
}

TEST_F(CondListInput, TypingOnTheListEditsTheHeadersSearchAndSpaceAlsoToggles) {
  Connect();
  Fill(Plain(3));
  Focus();
  list->SetItemIndex(1);
  ZvSimulateText(u"ab");
  ZvPump();
  EXPECT_EQ(header->Search, u"ab");
  // Space does two jobs: as a key it toggles the selected row, and as a character it is added to
  // the header's search.
  Key(VK_SPACE);
  EXPECT_TRUE(Row(u"R1")->Checked());
  EXPECT_EQ(header->Search, u"ab ");
  // Backspace and Esc come as their characters.
  Char(u'\b');
  EXPECT_EQ(header->Search, u"ab");
  Char(u'\x1b');
  EXPECT_EQ(header->Search, u"");
  Char(u'\b');
  EXPECT_EQ(header->Search, u"") << "nothing to remove";
  // A character of two halves goes whole: no lone half is left behind.
  ZvSimulateText(u"a\U0001F600");
  ZvPump();
  // The last character takes two UTF-16 units, so one Backspace has to remove two elements of the
  // string.
  ASSERT_EQ(header->Search, u"a\U0001F600");
  Char(u'\b');
  EXPECT_EQ(header->Search, u"a");
  EXPECT_EQ(list->Perform(WM_GETDLGCODE, 0, 0), 0x81);
}

TEST_F(CondListInput, TheWheelMovesTheSelectionOnlyInAnActiveWindowAndNotOverADatePopup) {
  TRecCndLink* date = Link(u"D", {u"SingleSetupOnly=1"}, ctDateTime);
  Fill({Link(u"A"), date, Link(u"C")});
  Focus();
  auto wheel = [&](int ADelta) {
    const TPoint p = At(150, 10);
    ZvSimulateMouseWheel(ADelta, p.X, p.Y);
    ZvPump();
  };
  // A negative step moves the selection down by one row and a positive one up, and the ends stop
  // it without wrapping round.
  wheel(-1);
  EXPECT_EQ(list->ItemIndex(), 1);
  wheel(-1);
  wheel(-1);
  EXPECT_EQ(list->ItemIndex(), 2) << "the last row stays";
  wheel(1);
  EXPECT_EQ(list->ItemIndex(), 1);

  Check(u"D");
  auto* frame = dynamic_cast<TZvDynDateFrame*>(Row(u"D")->Frame());
  ASSERT_NE(frame, nullptr);
  TZCLPopupWindow* popup = frame->edDate->GetPopup();
  ASSERT_NE(popup, nullptr);
  // While the calendar is open the wheel must not move the selection, since that would leave the
  // row whose date is being picked.
  popup->Show(TPoint{0, 0});
  ZvPump();
  ASSERT_TRUE(list->IsDatePopupOpen());
  wheel(-1);
  EXPECT_EQ(list->ItemIndex(), 1);
  popup->CloseUp(false);
  ZvPump();
  ASSERT_FALSE(list->IsDatePopupOpen());

  std::unique_ptr<TForm> other = ZclMakeForm(100, 100);
  other->SetFocus();
  ZvPump();
  ASSERT_FALSE(TWinControlHelper::ContainsActiveWindow(list));
  // Sent straight to the list, because its window is no longer active. The high word holds the
  // distance, -120 for one notch down, and it is made unsigned before the shift.
  list->Perform(CM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint32_t>(-120) << 16), 0);
  EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(CondListInput, TheSimpleViewScrollsByTheBarNotByKeys) {
  list->SetBounds(0, 0, 300, 80);
  std::vector<TRecCndLink*> rows;
  for (int i = 0; i < 8; ++i) rows.push_back(Link(u"R" + IntToStr(i)));
  // The links are marked as used before the filling, so their rows start out checked, and the
  // simple view lists just checked rows.
  for (TRecCndLink* r : rows) Use(r);
  Fill(rows);
  list->SetSimpleViewRegime(true);
  Focus();
  DrawLog();
  ASSERT_GT(list->SimpleContentHeight(), 80);
  list->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  list->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  // One line step scrolls by 10 pixels, so two steps give 20.
  EXPECT_EQ(list->SimpleTopLine(), 20);
  Key(VK_HOME);
  EXPECT_EQ(list->SimpleTopLine(), 20) << "keys do nothing in the simple view";
  Key(VK_DOWN);
  EXPECT_EQ(list->SimpleTopLine(), 20);
  list->Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(list->SimpleTopLine(), 0);
  list->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  // The lowest position puts the end of the content at the lower edge of the list, which is the
  // content height less the list's height. One line up from there takes 10 off again.
  EXPECT_EQ(list->SimpleTopLine(), list->SimpleContentHeight() - list->Height());
  list->Perform(WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(list->SimpleTopLine(), list->SimpleContentHeight() - list->Height() - 10);
}

TEST_F(CondListInput, TheReadOnlyMessageDrawsTheBoxesDisabled) {
  SwitchMode("system");
  TRecCndLink* a = Link(u"A");
  Use(a);
  Fill({a, Link(u"B")});
  // The checked row unselected: no frame below it.
  list->SetItemIndex(1);
  ZvClearStyleDrawLog();
  DrawLog();
  // Element 3 of the buttons is the check box: state 5 checked, 1 unchecked.
  EXPECT_TRUE(Has(ZvStyleDrawLog(), "Button 3 5 0,5,20,25"));
  // The second row starts at 32 and its box 5 below that, which gives 37 to 57 for a box of 20.
  EXPECT_TRUE(Has(ZvStyleDrawLog(), "Button 3 1 0,37,20,57"));
  list->Perform(ZV_WM_SETREADONLY, 1, 0);
  EXPECT_TRUE(list->ReadOnly());
  ZvClearStyleDrawLog();
  DrawLog();
  // Read-only changes the state of both boxes, 5 to 8 and 1 to 4, while their rectangles stay the
  // same, so the checked box still shows as checked.
  EXPECT_TRUE(Has(ZvStyleDrawLog(), "Button 3 8 0,5,20,25"));
  EXPECT_TRUE(Has(ZvStyleDrawLog(), "Button 3 4 0,37,20,57"));
  list->Perform(ZV_WM_SETREADONLY, 0, 0);
  EXPECT_FALSE(list->ReadOnly());
}

TEST_F(CondListInput, TheNavigatorClearsHidesAndMovesOnlyWhileEveryRowIsListed) {
  Connect();
  header->Filter = fvAll;
  TRecCndLink* a = Link(u"A");
  TRecCndLink* b = Link(u"B");
  TRecCndLink* c = Link(u"C");
  Fill({a, b, c});
  list->ShowNavigator(true);
  TZvPanel* panel = list->NavPanel();
  EXPECT_EQ(panel->Name(), u"pnNav");
  EXPECT_TRUE(panel->Visible());
  EXPECT_EQ(panel->Height(), 24);
  EXPECT_EQ(panel->Align(), alBottom);
  // The panel takes its 24 pixels from the bottom of the list, so the rows have that much less
  // room.
  EXPECT_EQ(list->ItemsAreaHeight(), list->ClientHeight() - 24);
  TZvDBNavigator* nav = list->Navigator();
  EXPECT_EQ(nav->BtnWidth(), 90);
  EXPECT_EQ(nav->NavCaption(zvnbUser1), u"Vyčistit");
  EXPECT_EQ(nav->NavHint(zvnbUser1), u"Zruší všechna zatržení podmínek.");
  EXPECT_EQ(nav->NavHint(zvnbUser2), u"Umožňuje skrytí/odkrytí jednotlivých podmínek.");
  for (TZvNavigateBtn btn : {zvnbFirst, zvnbPrior, zvnbNext, zvnbLast, zvnbUp, zvnbDown, zvnbUser1, zvnbUser2})
    EXPECT_TRUE(nav->VisibleButtons().Contains(btn)) << btn;
  EXPECT_FALSE(nav->VisibleButtons().Contains(zvnbDelete));

  Check(u"A");
  Check(u"B");
  ASSERT_EQ(list->ItemIndex(), RowIndex(u"B"));
  EXPECT_FALSE(nav->GetButton(zvnbUser2)->Enabled()) << "a checked row cannot be hidden";
  EXPECT_EQ(nav->NavCaption(zvnbUser2), u"Skrýt podmínku");
  // Checking may have cleared the statement before, so the test compares with the count taken
  // here. Unchecking two rows through the navigator clears it once, not once per row.
  const int clears = statement->Clears;
  list->NavigatorClick(nav, zvnbUser1);
  EXPECT_FALSE(Row(u"A")->Checked() || Row(u"B")->Checked());
  EXPECT_EQ(statement->Clears, clears + 1);
  EXPECT_TRUE(nav->GetButton(zvnbUser2)->Enabled());

  list->NavigatorClick(nav, zvnbFirst);
  EXPECT_EQ(list->ItemIndex(), 0);
  list->NavigatorClick(nav, zvnbNext);
  EXPECT_EQ(list->ItemIndex(), 1);
  list->NavigatorClick(nav, zvnbLast);
  EXPECT_EQ(list->ItemIndex(), 2);
  list->NavigatorClick(nav, zvnbPrior);
  EXPECT_EQ(list->ItemIndex(), 1);
  // The selection travels with the moved row: B goes from place 1 to 0, and Down then acts on B
  // again and restores the order.
  list->NavigatorClick(nav, zvnbUp);
  EXPECT_EQ(Rows(), "B,A,C");
  list->NavigatorClick(nav, zvnbDown);
  EXPECT_EQ(Rows(), "A,B,C");

  // Hiding, then the hidden rows with their unhide caption.
  list->SetItemIndex(RowIndex(u"C"));
  list->NavigatorClick(nav, zvnbUser2);
  EXPECT_EQ(Rows(), "A,B");
  header->Filter = fvHidden;
  // Setting the filter member tells the list nothing, so the header's event is raised by hand.
  header->OnConditionFilterChange(header);
  EXPECT_EQ(Rows(), "C");
  // Passing through -1 makes selecting row 0 a change even if it was selected already, so the
  // navigator's caption is brought up to date.
  list->SetItemIndex(-1);
  list->SetItemIndex(0);
  EXPECT_EQ(nav->NavCaption(zvnbUser2), u"Odkrýt podmínku");

  struct Case {
    TZvConditionFilterValue Filter;
    const char16_t* Search;
    bool Enabled;
  };
  // Moving needs the full list: any filter other than fvAll or a real search text disables both
  // buttons. Two blanks count as no search, so the last case is enabled.
  for (const Case& k : {Case{fvAll, u"", true}, Case{fvAll, u"x", false}, Case{fvUsed, u"", false},
                        Case{fvHidden, u"", false}, Case{fvAll, u"  ", true}}) {
    header->Filter = k.Filter;
    header->Search = k.Search;
    header->OnConditionFilterChange(header);
    EXPECT_EQ(nav->GetButton(zvnbUp)->Enabled(), k.Enabled) << k.Filter << " '" << U8(k.Search) << "'";
    EXPECT_EQ(nav->GetButton(zvnbDown)->Enabled(), k.Enabled);
  }
}

}  // namespace
