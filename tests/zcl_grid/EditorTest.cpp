// In-place editing: when the editor shows, typing into it, its key rules,
// the edit limit, and the list editor's pick list, cycling and type-ahead
// and its ellipsis button.
#include "Clock.h"
#include "GridFixture.h"

namespace {

// Drives in-place editing through simulated keys, text and clicks on a TTestGrid, and checks both
// the text in the editor and the cell behind it. EditGrid builds the grid with the wanted kind of
// editor; the tests then set cells or pick items and call InvalidateEditor so that the editor
// takes them up. Input goes to the focused window, so tests that need the editor itself to get it
// move the focus there first. Each simulated key or text is followed by a pump, and its effects
// are checked after that.
class EditorTest : public GridTest {
 protected:
  // ListEditor and Style are read by the grid's CreateInplaceEditor and GetEditStyle overrides, so
  // both are set before the options that allow editing and may show an editor.
  TTestGrid* EditGrid(TGridOptions AExtra = {}, TEditStyle AStyle = esSimple) {
    TTestGrid* g = NewGrid(400, 200);
    g->ListEditor = AStyle != esSimple;
    g->Style = AStyle;
    g->SetOptions(g->Options() + TGridOptions{goEditing} + AExtra);
    return g;
  }
  void Type(StringView AText) {
    ZvSimulateText(AText);
    ZvPump();
  }
  void Key(uint16_t AKey, TShiftState AShift = 0) {
    ZvSimulateKey(AKey, AShift);
    ZvPump();
  }
};

TEST_F(EditorTest, RowSelectKeepsTheEditorHidden) {
  TTestGrid* g = EditGrid({goRowSelect});
  g->SetEditorMode(true);
  // Either no editor was made at all or it exists but is hidden; both count as not shown.
  EXPECT_TRUE(!g->InplaceEditor() || !g->InplaceEditor()->EditorVisible());
  EXPECT_FALSE(g->CanEditShow());
}

TEST_F(EditorTest, TypingOpensTheEditorOnTheCurrentCellAndEveryKeyReachesTheCell) {
  TTestGrid* g = EditGrid();
  g->MoveColRow(2, 3, true, true);
  // The same letter opens the editor and becomes its first character, so none is lost.
  Type(u"a");
  ASSERT_NE(g->InplaceEditor(), nullptr);
  TZVclInplaceEdit* e = g->InplaceEditor();
  EXPECT_TRUE(e->EditorVisible());
  EXPECT_EQ(e->BoundsRect(), g->CellRect(2, 3));
  EXPECT_EQ(e->Text(), u"a");
  EXPECT_EQ(g->Cells(2, 3), u"a");
  Type(u"bc");
  // Stored on every change without refilling the editor (the caret stays).
  EXPECT_EQ(g->Cells(2, 3), u"abc");
  EXPECT_EQ(e->SelStart(), 3);
  EXPECT_EQ(e->SelLength(), 0);
  // Row 3 moves to 4, the last of the five rows. Without goAlwaysShowEditor, leaving the cell
  // hides the editor.
  Key(VK_DOWN);
  EXPECT_EQ(g->Row(), 4);
  EXPECT_FALSE(e->EditorVisible());
}

TEST_F(EditorTest, EnterTogglesTheSelectionWhileTheEditorStays) {
  TTestGrid* g = EditGrid({goAlwaysShowEditor});
  // A new grid starts at cell (1, 1), so this is the text that the editor shows.
  g->SetCells(1, 1, u"abc");
  g->InvalidateEditor();
  TZVclInplaceEdit* e = g->InplaceEditor();
  ASSERT_TRUE(e && e->EditorVisible());
  e->SetEditorFocus();
  // Starts with all three characters selected: the first Enter drops the selection to 0, the
  // second brings it back to 3.
  e->SelectAll();
  Key(VK_RETURN);
  EXPECT_EQ(e->SelLength(), 0);
  Key(VK_RETURN);
  EXPECT_EQ(e->SelLength(), 3);
  EXPECT_TRUE(e->EditorVisible());
}

TEST_F(EditorTest, AnEditLimitOfMinusOneRefusesEveryChange) {
  TTestGrid* g = EditGrid({goAlwaysShowEditor});
  g->EditLimit = -1;
  g->SetCells(1, 1, u"abc");
  g->InvalidateEditor();
  TZVclInplaceEdit* e = g->InplaceEditor();
  ASSERT_TRUE(e);
  e->SetEditorFocus();
  EXPECT_FALSE(g->CanEditModify());
  // With nothing selected, any key let through would change a single character; an accepted x
  // after Home would give "xabc".
  e->Deselect();
  Key(VK_BACK);
  Key(VK_DELETE);
  Key(VK_HOME);
  Type(u"x");
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(g->Cells(1, 1), u"abc");
}

TEST_F(EditorTest, AClickOnAFixedCellHidesTheEditorAndShowsItAgain) {
  TTestGrid* g = EditGrid();
  g->MoveColRow(2, 2, true, true);
  g->SetEditorMode(true);
  TZVclInplaceEdit* e = g->InplaceEditor();
  ASSERT_TRUE(e && e->EditorVisible());
  TRect t = g->CellRect(3, 0);
  TPoint p = g->ClientToScreen(TPoint{t.Left + 5, t.Top + 5});
  // The button stays down during the next checks, so they see the editor already back over cell
  // (2, 2) before the release.
  ZvSimulateMouseDown(mbLeft, p.X, p.Y);
  EXPECT_TRUE(g->EditorMode());
  EXPECT_TRUE(e->EditorVisible());
  EXPECT_EQ(e->BoundsRect(), g->CellRect(2, 2));
  ZvSimulateMouseUp(mbLeft, p.X, p.Y);
  EXPECT_EQ(g->Col(), 2);
}

TEST_F(EditorTest, ThePickListShowsAtMostTheDropDownRows) {
  TTestGrid* g = EditGrid({goAlwaysShowEditor}, esPickList);
  const struct {
    // Both heights fit 11 pixels a row and 4 more: 3 * 11 + 4 = 37, and 20 items are cut to 8
    // rows, 8 * 11 + 4 = 92.
    int Items, Height;
  } cases[] = {{3, 37}, {20, 92}};
  for (auto& c : cases) {
    g->PickItems.clear();
    for (int i = 0; i < c.Items; ++i) g->PickItems.push_back(u"item" + IntToStr(i));
    g->InvalidateEditor();
    TZVclInplaceEditList* e = g->ListEdit();
    ASSERT_TRUE(e);
    // Emptied so that no items of the round before can count towards the height.
    e->PickList()->Items()->Clear();
    EXPECT_EQ(e->DropDownRows(), 8);
    e->DropDown();
    EXPECT_TRUE(e->ListVisible());
    EXPECT_EQ(e->PickList()->Height(), c.Height) << c.Items;
    e->CloseUp(false);
  }
}

TEST_F(EditorTest, AnAcceptedPickGoesToTheCellAndDoubleClicksCycle) {
  TManualClock clock;
  TTestGrid* g = EditGrid({goAlwaysShowEditor}, esPickList);
  g->PickItems = {u"alpha", u"beta", u"gamma"};
  g->SetCells(1, 1, u"beta");
  g->InvalidateEditor();
  TZVclInplaceEditList* e = g->ListEdit();
  ASSERT_TRUE(e);
  e->DropDown();
  EXPECT_EQ(e->PickList()->ItemIndex(), 1);  // the editor's text
  e->PickList()->SetItemIndex(2);
  e->CloseUp(true);
  EXPECT_EQ(g->Cells(1, 1), u"gamma");
  // A double click in the text: the next item, from the last to the first.
  TPoint p = e->ClientToScreen(TPoint{5, 5});
  // Two clicks only 10 ms apart on the manual clock make a double click. The text is "gamma", the
  // last item, so the next one is "alpha".
  ZvSimulateClick(p.X, p.Y);
  clock.Advance(10);
  ZvSimulateClick(p.X, p.Y);
  ZvPump();
  EXPECT_EQ(e->Text(), u"alpha");
  EXPECT_EQ(g->Cells(1, 1), u"alpha");
}

TEST_F(EditorTest, TypeAheadInThePickListWaitsTwoSeconds) {
  TManualClock clock;
  TTestGrid* g = EditGrid({goAlwaysShowEditor}, esPickList);
  g->PickItems = {u"aa", u"abc", u"abd", u"cat", u"cab"};
  g->InvalidateEditor();
  TZVclInplaceEditList* e = g->ListEdit();
  ASSERT_TRUE(e);
  e->DropDown();
  e->Perform(WM_CHAR, u'a');
  clock.Advance(1500);
  e->Perform(WM_CHAR, u'b');
  // 1500 ms is within the two seconds, so the search text is "ab" and the first match is "abc" at
  // index 1.
  EXPECT_EQ(e->PickList()->ItemIndex(), 1);
  clock.Advance(2500);
  e->Perform(WM_CHAR, u'c');
  // After 2500 ms the search starts anew with "c" and finds "cat" at 3, before "cab" at 4. Kept
  // text would have made "abc" and stayed at 1.
  EXPECT_EQ(e->PickList()->ItemIndex(), 3);
  EXPECT_EQ(static_cast<TPopupListbox*>(e->PickList())->SearchText(), u"c");
  e->Perform(WM_KEYDOWN, VK_RETURN);
  EXPECT_FALSE(e->ListVisible());
  EXPECT_EQ(g->Cells(1, 1), u"cat");
}

// Typed through the keyboard into the open list: a small letter with a
// diacritic finds the item that begins with its capital.
TEST_F(EditorTest, TypeAheadInThePickListIgnoresTheCaseOfEveryLetter) {
  TTestGrid* g = EditGrid({goAlwaysShowEditor}, esPickList);
  g->PickItems = {u"Česká spořitelna", u"ČSOB", u"Komerční banka"};
  g->InvalidateEditor();
  TZVclInplaceEditList* e = g->ListEdit();
  ASSERT_TRUE(e);
  e->SetFocus();
  ZvPump();
  Key(VK_DOWN, ssAlt);
  ASSERT_TRUE(e->ListVisible());
  // The first letter alone fits item 0 as well; the second letter decides for item 1.
  Type(u"čs");
  EXPECT_EQ(e->PickList()->ItemIndex(), 1);
  Key(VK_RETURN);
  EXPECT_FALSE(e->ListVisible());
  EXPECT_EQ(g->Cells(1, 1), u"ČSOB");
}

TEST_F(EditorTest, TheEllipsisButtonFiresItsEvent) {
  TTestGrid* g = EditGrid({goAlwaysShowEditor}, esEllipsis);
  g->InvalidateEditor();
  TZVclInplaceEditList* e = g->ListEdit();
  ASSERT_TRUE(e);
  TRect b = e->EditButtonRect();
  TPoint p = e->ClientToScreen(TPoint{(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
  ZvSimulateClick(p.X, p.Y);
  EXPECT_EQ(g->ButtonClicks, 1);
  e->SetEditorFocus();
  // Shift state 4 is Ctrl: Ctrl+Enter in the editor fires the same event as the click, so the
  // count goes from 1 to 2.
  Key(VK_RETURN, 4);
  EXPECT_EQ(g->ButtonClicks, 2);
}

}  // namespace
