// The selection list: grab handles, frames, deltas, unselecting, snapping.
#include "EditorFixture.h"

// Fixture for selecting through the editor: three labels on one 60-high title band, all with top
// 10 and lefts 20, 100 and 180. Tests select through Editor->Select or Sel()->Add, then read back
// the selection's count, pending deltas and visible handles.
class TSelectionTest : public TEditorTest {
 protected:
  // The base SetUp has to run first, since the band, the labels and the editor used here rest on
  // it. Editing is switched on last, when the controls are already there.
  void SetUp() override {
    TEditorTest::SetUp();
    Title = Band(rbTitle, 60);
    A = Label(Title, 20, 10);
    B = Label(Title, 100, 10);
    C = Label(Title, 180, 10);
    Editor->SetEditing(true);
  }
  TQRBand* Title = nullptr;
  TQRLabel *A = nullptr, *B = nullptr, *C = nullptr;
};

// Compares the handles with positions worked out from the control's offset in the editor. One
// selected control gets eight sizing handles around it; a second one turns them into four plain
// corner marks.
TEST_F(TSelectionTest, HandlesOfOneAndOfManySelectedControls) {
  Editor->Select(A, false);
  auto handles = VisibleHandles();
  ASSERT_EQ(handles.size(), 8u);
  TPoint at = CalcOffset(A);
  const int w = A->Width(), h = A->Height();
  // Indexed by handle position, clockwise from the top middle. A handle is 5 pixels wide, so an
  // offset of -2 centres it on the first pixel and w - 3 on the last one, w - 1.
  const TPoint expected[] = {{at.X + w / 2 - 2, at.Y - 2}, {at.X + w - 3, at.Y - 2},     {at.X + w - 3, at.Y + h / 2 - 2},
                             {at.X + w - 3, at.Y + h - 3}, {at.X + w / 2 - 2, at.Y + h - 3}, {at.X - 2, at.Y + h - 3},
                             {at.X - 2, at.Y + h / 2 - 2}, {at.X - 2, at.Y - 2}};
  const int cursors[] = {crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE};
  // Each handle is looked up by its own Position, so the order in which VisibleHandles returns
  // them does not matter.
  for (TGrabHandle* g : handles) {
    SCOPED_TRACE(int(g->Position()));
    EXPECT_EQ(g->Left(), expected[g->Position()].X);
    EXPECT_EQ(g->Top(), expected[g->Position()].Y);
    EXPECT_EQ(g->Width(), 5);
    EXPECT_EQ(g->Cursor(), cursors[g->Position()]);
  }
  // The second argument true adds B to the selection instead of replacing A.
  Editor->Select(B, true);
  handles = VisibleHandles();
  ASSERT_EQ(handles.size(), 4u);
  for (TGrabHandle* g : handles) {
    EXPECT_EQ(g->Cursor(), crDefault);
    // The marks still belong to A, the first one selected, but now lie inside its corners: at.X +
    // w - 5 ends a 5-pixel handle exactly at the right edge.
    EXPECT_TRUE(g->Left() == at.X || g->Left() == at.X + w - 5);
    EXPECT_TRUE(g->Top() == at.Y || g->Top() == at.Y + h - 5);
  }
  EXPECT_EQ(Sel()->State(), TFocusFrameState::fsDim);
}

// Checks the formulas above on plain numbers. With left 100 and width 10 the top middle handle is
// at 100 + 5 - 2 = 103 and the right one at 100 + 10 - 3 = 107.
TEST_F(TSelectionTest, HandleOffsetsOfATenPixelControl) {
  auto* narrow = Label(Rep, 0, 0, 10, 10);
  // Put straight on the editor, so that its left of 100 is also its offset there, with no band or
  // report position to add.
  narrow->SetParent(Editor);
  narrow->SetLeft(100);
  Editor->Select(narrow, false);
  for (TGrabHandle* g : VisibleHandles()) {
    if (g->Position() == gpN) { EXPECT_EQ(g->Left(), 103); }
    if (g->Position() == gpE) { EXPECT_EQ(g->Left(), 107); }
  }
}

// A is added first and is therefore the primary. Removing it leaves B and C selected, each still
// with an entry in the focus list, while the handles stay hidden.
TEST_F(TSelectionTest, RemovingThePrimaryOfThreeHidesTheHandles) {
  for (TQRLabel* l : {A, B, C}) Editor->Select(l, true);
  Sel()->Remove(A);
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_FALSE(Sel()->IsSelected(A));
  EXPECT_TRUE(VisibleHandles().empty());
  EXPECT_EQ(Sel()->FocusList->GetCount(), 2);
  Sel()->UpdateFocusFrame(A);  // not selected: nothing
  // Two controls are left, so the valid indexes are 0 and 1; the first one past the end raises
  // instead of returning null.
  EXPECT_THROW(Sel()->GetItem(2), Exception);
}

// A label on a selected band moves along with that band, so keeping both selected would move the
// label twice. The label is dropped at the first real move.
TEST_F(TSelectionTest, MovesAndUnselectingChildren) {
  Editor->Select(Title, false);
  Editor->Select(A, true);
  // A zero move is no change: it neither records a delta nor unselects A.
  Sel()->Move(0, 0);
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_FALSE(Sel()->IsAnyChange());
  Sel()->Move(-5, 0);
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_TRUE(Sel()->IsSelected(Title));
  // The move is only kept as a pending delta here; UpdateControls is what applies it to the
  // controls.
  EXPECT_EQ(Sel()->GetMovedLeft(), -5);
}

// Thins out a mixed selection in two steps. The first drops the report and the title band but
// keeps the child band and the label; the second drops the child band too, leaving the label.
TEST_F(TSelectionTest, UnselectingBands) {
  auto* child = new TQRChildBand(Rep);
  child->SetParent(Rep);
  child->SetParentBand(Title);
  for (TControl* c : std::vector<TControl*>{Rep, Title, child, A}) Sel()->Add(c);
  Sel()->UnselectBandsWithoutChildBands();
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_TRUE(Sel()->IsSelected(child));
  Sel()->UnselectBands();
  ASSERT_EQ(Sel()->Count(), 1);
  EXPECT_EQ(Sel()->GetItem(0), A);
}

// UpdateControls applies the pending deltas and reports whether there were any. Its argument true
// re-assigns the bounds even without a delta, which is when the grid acts on a control that was
// not moved.
TEST_F(TSelectionTest, UpdatingControlsAppliesDeltasOnce) {
  Editor->Select(A, false);
  Rep->SnapToGrid = true;
  Rep->SnapToGridX = Rep->SnapToGridY = 5;
  A->SetBounds(22, 11, 40, 16);
  EXPECT_FALSE(Sel()->UpdateControls(false));
  EXPECT_EQ(A->Left(), 22);
  // Still false although A moves from 22 to 20 and from 11 to 10: the result speaks of pending
  // deltas, not of snapping.
  EXPECT_FALSE(Sel()->UpdateControls(true));
  EXPECT_EQ(A->Left(), 20);  // re-assigned and snapped
  EXPECT_EQ(A->Top(), 10);
  Sel()->Size(0, 0, 10, 5);
  Sel()->Move(-20, 0);
  EXPECT_TRUE(Sel()->UpdateControls(false));
  // A moved amount is subtracted from the position: 20 - (-20) = 40. The sized amount is added: 40
  // + 10 = 50 wide.
  EXPECT_EQ(A->Left(), 40);
  EXPECT_EQ(A->Width(), 50);
  // On a grid of 5 the height ends at 20 whether 16 is snapped to 15 before the 5 is added or 21
  // is snapped after it.
  EXPECT_EQ(A->Height(), 20);
  // The deltas are cleared once applied; otherwise the next update would move the control again.
  EXPECT_FALSE(Sel()->IsAnyChange());
}

// With the grid off, each snapping method must return false and leave its by-reference arguments
// as they were.
TEST_F(TSelectionTest, SnappingOffChangesNothing) {
  Editor->Select(A, false);
  Rep->SnapToGrid = false;
  int v = 13, l = 1, t = 2, w = 3, h = 4;
  double u = 1.3, ul = 1.1, ut = 1.2, uw = 1.3, uh = 1.4;
  EXPECT_FALSE(Sel()->SnapToGridInPixelsForOne(v));
  EXPECT_FALSE(Sel()->SnapToGridInUnitsForOne(u));
  EXPECT_FALSE(Sel()->SnapToGridInPixels(l, t, w, h));
  EXPECT_FALSE(Sel()->SnapToGridInUnits(ul, ut, uw, uh));
  EXPECT_FALSE(Sel()->SnapToGridForControl(A));
  EXPECT_EQ(v, 13);
  EXPECT_DOUBLE_EQ(u, 1.3);
  Rep->SetUnits(TQRUnit::MM);
  // Unit conversion depends on the grid switch as well. Off, 10 pixels give the exact 2.648 mm;
  // on, the factor is 3.8 and 10 / 3.8 = 2.63 comes out as 3.
  EXPECT_DOUBLE_EQ(Sel()->PixelsToUnits(10), 10 / 3.776);
  Rep->SnapToGrid = true;
  EXPECT_DOUBLE_EQ(Sel()->PixelsToUnits(10), 3);
}

// The value goes to a multiple of the grid: on a grid of 5, 12 is 2.4 steps and becomes 10, 13 is
// 2.6 steps and becomes 15. On a grid of 4, 10 lies halfway and goes down to 8.
TEST_F(TSelectionTest, SnappingValuesToTheGrid) {
  Rep->SnapToGrid = true;
  struct TCase {
    TQRUnit Unit;
    int Grid, Value, Expected;
  };
  // Millimetres snap at 3.8 px a millimetre: 10 / 3.8 / 2 rounds to 1, 7.6 to 8.
  for (const TCase& c : {TCase{TQRUnit::MM, 2, 10, 8}, TCase{TQRUnit::Pixels, 5, 12, 10}, TCase{TQRUnit::Pixels, 5, 13, 15},
                         TCase{TQRUnit::Inches, 4, 10, 8}, TCase{TQRUnit::Pixels, 4, 8, 8}}) {
    Rep->SetUnits(c.Unit);
    Rep->SnapToGridX = c.Grid;
    int v = c.Value;
    // The return value tells whether the number changed, so a value already on the grid, such as 8
    // on a grid of 4, gives false.
    EXPECT_EQ(Sel()->SnapToGridInPixelsForOne(v), c.Value != c.Expected);
    EXPECT_EQ(v, c.Expected) << c.Value;
  }
  Rep->SetUnits(TQRUnit::Pixels);
  Rep->SnapToGridX = 5;
  int l = 12, t = 10, w = 23, h = 4;
  // One changed value is enough for true: t stays at 10 while 12, 23 and 4 go to 10, 25 and 5.
  EXPECT_TRUE(Sel()->SnapToGridInPixels(l, t, w, h));
  EXPECT_EQ(l, 10);
  EXPECT_EQ(t, 10);
  EXPECT_EQ(w, 25);
  EXPECT_EQ(h, 5);
}

// A right-aligned label is snapped by its right edge and its left follows from the width. Its
// height snaps from 17 to 15 unless auto-stretch owns it. A band snaps in height only.
TEST_F(TSelectionTest, SnappingLabelsAndBands) {
  Rep->SnapToGrid = true;
  Rep->SnapToGridX = Rep->SnapToGridY = 5;
  struct TCase {
    bool AutoSize, AutoStretch;
    double Left, Width, Height;  // after snapping
  };
  // Right-aligned at 12.5, 30 wide: the right edge 42.5 goes to 40 (an
  // auto-sized one keeps its 32 and its right edge goes to 45).
  for (const TCase& c : {TCase{false, false, 10, 30, 15}, TCase{true, false, 13, 32, 15}, TCase{false, true, 10, 30, 17}}) {
    SCOPED_TRACE(std::to_string(c.AutoSize) + std::to_string(c.AutoStretch));
    auto* l = Label(Title, 0, 0);
    l->SetAlignment(taRightJustify);
    l->Size()->SetUnits(TQRUnit::Pixels);
    l->Size()->SetHeight(17);
    l->Size()->SetLeft(12.5);
    l->Size()->SetWidth(c.AutoSize ? 32 : 30);
    l->SetAutoStretch(c.AutoStretch);
    l->SetAutoSize(c.AutoSize);
    // Set once more because switching auto-size on may change the width, and the expected values
    // are worked out from 32 or 30.
    l->Size()->SetWidth(c.AutoSize ? 32 : 30);
    EXPECT_TRUE(Sel()->SnapToGridForControl(l));
    EXPECT_DOUBLE_EQ(l->Size()->Left(), c.Left);
    EXPECT_DOUBLE_EQ(l->Size()->Width(), c.Width);
    EXPECT_DOUBLE_EQ(l->Size()->Height(), c.Height);
    // Freed in each round, so that no label from an earlier case stays on the title band.
    delete l;
  }
  Title->Size()->SetUnits(TQRUnit::Pixels);
  Title->Size()->SetHeight(23);
  int left = Title->Left(), width = Title->Width();
  EXPECT_TRUE(Sel()->SnapToGridForControl(Title));
  EXPECT_DOUBLE_EQ(Title->Size()->Height(), 25);
  EXPECT_EQ(Title->Left(), left);
  EXPECT_EQ(Title->Width(), width);
}

// Each step starts from the result of the one before, so the order of the calls is part of the
// expected numbers.
TEST_F(TSelectionTest, AligningToTheSmallestEdges) {
  A->SetBounds(20, 10, 40, 16);
  B->SetBounds(100, 14, 30, 20);
  for (TQRLabel* l : {A, B}) Editor->Select(l, true);
  Sel()->AlignTops();
  EXPECT_EQ(B->Top(), 10);
  Sel()->AlignBottoms();  // smallest bottom 26 (A)... B's bottom is 30 now
  EXPECT_EQ(A->Top() + A->Height(), 26);
  EXPECT_EQ(B->Top() + B->Height(), 26);
  // The smallest right edge is A's 20 + 40 = 60, against 130 for B.
  Sel()->AlignRights();
  EXPECT_EQ(B->Left() + B->Width(), 60);
  Sel()->AlignLefts();
  EXPECT_EQ(A->Left(), 20);
  EXPECT_EQ(B->Left(), 20);
}

// Frames are drawn straight onto the paint target, not in a repaint, so the test puts its own
// canvas there and compares one row of pixels, the top edge of A, before, during and after the
// frame.
TEST_F(TSelectionTest, FocusFramesAreXorDrawnAndErased) {
  TZvCanvas screen(900, 700, clWhite);
  TZvCanvas* old = ZvPaintTarget();
  TPoint oldOrigin = ZvPaintTargetOrigin();
  // The target is global, while the canvas is a local that dies with the test. The old target and
  // origin are therefore put back at the end; a fatal ASSERT in between would return before that.
  ZvSetPaintTarget(&screen, TPoint{0, 0});
  ZvPaintControl(Editor, screen);
  Editor->Select(A, false);
  ZvPaintControl(Editor, screen);
  std::vector<TColor> before;
  TPoint at = Editor->ClientToScreen(CalcOffset(A));
  for (int x = at.X - 4; x < at.X + A->Width() + 4; ++x) before.push_back(screen.GetPixel(x, at.Y));
  Sel()->SetState(TFocusFrameState::fsFrame);
  EXPECT_TRUE(VisibleHandles().empty());
  int flipped = 0;
  for (int x = at.X - 4, i = 0; x < at.X + A->Width() + 4; ++x, ++i) flipped += screen.GetPixel(x, at.Y) != before[i];
  // The frame need not invert every pixel of the row, so more than a third of the width is enough.
  EXPECT_GT(flipped, A->Width() / 3);
  Sel()->SetState(TFocusFrameState::fsNormal);
  for (int x = at.X - 4, i = 0; x < at.X + A->Width() + 4; ++x, ++i)
    if (x < at.X - 2 || x > at.X + A->Width() + 2) { EXPECT_EQ(screen.GetPixel(x, at.Y), before[i]) << x; }
  EXPECT_EQ(VisibleHandles().size(), 8u);
  ZvSetPaintTarget(old, oldOrigin);
}
