// The editor's mouse protocol on the headless screen.
#include "EditorFixture.h"

namespace {

// Stands in for the plain editor and records what its hooks receive. DoPopup notes the screen
// point and passes the call on to the base class, while DoDblClick only counts and leaves the base
// action out.
class TRecordingEditor : public TCustomEditor {
 public:
  using TCustomEditor::TCustomEditor;
  std::vector<TPoint> Popups;
  int DblClicks = 0;
  std::vector<std::pair<int, int>> Moves;  // the deltas handed to Move
  int DoPopup(int X, int Y) override {
    Popups.push_back({X, Y});
    return TCustomEditor::DoPopup(X, Y);
  }
  void DoDblClick() override { ++DblClicks; }
};

}  // namespace

// Sets up two bands with editing on: A at 20,10 and B at 100,10 in the title band, D at 30,20 in
// the detail band, each label 40 by 16. The tests' expected positions are computed from these
// numbers.
class TMouseTest : public TEditorTest {
 protected:
  void SetUp() override {
    TEditorTest::SetUp();
    // The cast holds because MakeEditor below returns a TRecordingEditor.
    Rec = static_cast<TRecordingEditor*>(Editor);
    Title = Band(rbTitle, 80);
    Detail = Band(rbDetail, 60);
    A = Label(Title, 20, 10);
    B = Label(Title, 100, 10);
    D = Label(Detail, 30, 20);
    Editor->SetEditing(true);
    // Collects the selection's offset on each call while a drag is under way, so that intermediate
    // steps can be checked as well as the end.
    Editor->ZvIsMovingEvent = [this](TSelectionList* L) { Moving.push_back({L->GetMovedLeft(), L->GetMovedUp()}); };
    Editor->OnModified = [this](TObject*) { ++ModifiedEvents; };
  }
  // The editor of these tests records its hooks.
  TCustomEditor* MakeEditor(TComponent* AOwner) override { return new TRecordingEditor(AOwner); }
  TRecordingEditor* Rec = nullptr;
  TQRBand *Title = nullptr, *Detail = nullptr;
  TQRLabel *A = nullptr, *B = nullptr, *D = nullptr;
  std::vector<std::pair<int, int>> Moving;
  int ModifiedEvents = 0;
};

// The first drag only selects, so A stays at 20. The second moves it to 20 + 30 = 50 and 10 + 12 =
// 22 and reports a single modification. A label selected alone shows eight handles.
TEST_F(TMouseTest, AFirstPressSelectsASecondDrags) {
  Drag(A, 5, 5, 30, 12);
  EXPECT_TRUE(Sel()->IsSelected(A));
  EXPECT_EQ(A->Left(), 20);
  EXPECT_EQ(Editor->State(), esNormal);
  Drag(A, 5, 5, 30, 12);
  EXPECT_EQ(A->Left(), 50);
  EXPECT_EQ(A->Top(), 22);
  EXPECT_EQ(ModifiedEvents, 1);
  EXPECT_TRUE(Editor->Modified());
  EXPECT_EQ(VisibleHandles().size(), 8u);
}

TEST_F(TMouseTest, SnappedDragsMoveInWholeGridSteps) {
  Rep->SetUnits(TQRUnit::Inches);
  Rep->SnapToGrid = true;
  Rep->SnapToGridX = Rep->SnapToGridY = 4;
  Click(A, 5, 5);
  Press(A, 5, 5);
  // The mouse goes 3 pixels right and 1 down per step, offsets that are mostly not multiples of
  // the grid size 4. Every offset reported must be one all the same.
  for (int i = 1; i <= 9; ++i) MoveMouse(A, 5 + i * 3, 5 + i);
  Release(A, 32, 14);
  // Without this check the loop below would pass when no move had been reported at all.
  ASSERT_FALSE(Moving.empty());
  for (auto [l, u] : Moving) {
    EXPECT_EQ(l % 4, 0) << l;
    EXPECT_EQ(u % 4, 0) << u;
  }
}

TEST_F(TMouseTest, ShiftAddsAndRemovesWithoutDragging) {
  Click(A, 5, 5);
  // The shift press adds B to the selection, but the 20 pixel move that follows must not drag it.
  // A second shift click takes B out again.
  Press(B, 5, 5, ssShift);
  MoveMouse(B, 25, 5, ssShift);
  Release(B, 25, 5, ssShift);
  EXPECT_EQ(Sel()->Count(), 2);
  EXPECT_EQ(B->Left(), 100);
  Click(B, 5, 5, ssShift);
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_FALSE(Sel()->IsSelected(B));
}

TEST_F(TMouseTest, ADimmedCornerMovesTheWholeSelection) {
  Click(A, 5, 5);
  Click(B, 5, 5, ssShift);
  std::vector<TGrabHandle*> corners = VisibleHandles();
  // With two labels selected, four handles are visible instead of eight.
  ASSERT_EQ(corners.size(), 4u);
  TGrabHandle* corner = corners[0];
  // Dragging a corner of a multiple selection moves the labels and does not resize them: A goes
  // from 20 to 30, B from 100 to 110, and A keeps its width of 40.
  Drag(corner, 2, 2, 10, 6);
  EXPECT_EQ(A->Left(), 30);
  EXPECT_EQ(B->Left(), 110);
  EXPECT_EQ(A->Width(), 40);
}

TEST_F(TMouseTest, NothingIsClamped) {
  Click(A, 5, 5);
  TGrabHandle* west = nullptr;
  for (TGrabHandle* g : VisibleHandles())
    if (g->Position() == gpW) west = g;
  ASSERT_NE(west, nullptr);
  // The left edge dragged 60 past the right edge (40 wide): the new left
  // is taken as it comes; what the label makes of a width of -20 is its own.
  Drag(west, 2, 2, 60, 0);
  // The left edge started at 20, and 20 + 60 = 80.
  EXPECT_EQ(A->Left(), 80);
  EXPECT_LE(A->Width(), 0);
  // Dragged out of its band to the left.
  Click(B, 5, 5);
  Drag(B, 5, 5, -110, 0);
  // 100 - 110 = -10, a position left of the band's own edge, which is accepted.
  EXPECT_EQ(B->Left(), -10);
}

TEST_F(TMouseTest, PressesThatStartNothing) {
  // A handle of the report.
  Editor->Select(Rep, false);
  EXPECT_FALSE(Sel()->IsSelected(Rep));  // the main control is never selected
  // Select refuses the main control, so the report is added to the list directly to make its
  // handles appear.
  Sel()->Add(Rep);
  auto handles = VisibleHandles();
  ASSERT_FALSE(handles.empty());
  Press(handles[0], 2, 2);
  EXPECT_EQ(Editor->State(), esNormal);
  Release(handles[0], 2, 2);
  // A selected label while a band is selected.
  Editor->Select(Title, false);
  // Adding A while Title stays selected makes a mixed selection, and the drag below then leaves A
  // at 20.
  Editor->Select(A, true);
  Drag(A, 5, 5, 20, 0);
  EXPECT_EQ(A->Left(), 20);
}

TEST_F(TMouseTest, RubberBandOnTheFirstSelectedBand) {
  // This click selects the band. Only the next press, on a band already selected, starts the
  // rubber band.
  Click(Title, 300, 40);
  EXPECT_TRUE(Sel()->IsSelected(Title));
  EXPECT_EQ(Editor->State(), esNormal);
  // Across A and B and down into the detail band's label D.
  Press(Title, 10, 5);
  EXPECT_EQ(Editor->State(), esSelect);
  MoveMouse(Title, 110, 60);
  // B spans x 100 to 140 and the rectangle ends at 120, so touching a label is enough to select
  // it. The band itself drops out once labels have been caught.
  MoveMouse(Title, 120, 110);
  Release(Title, 120, 110);
  EXPECT_EQ(Editor->State(), esNormal);
  EXPECT_EQ(Sel()->Count(), 3);
  for (TQRLabel* l : {A, B, D}) EXPECT_TRUE(Sel()->IsSelected(l));
  EXPECT_FALSE(Sel()->IsSelected(Title));
  // Nothing met: the band stays selected.
  Editor->Select(Detail, false);
  // The rectangle starts at x 200, well to the right of D, which ends at 70.
  Press(Detail, 200, 5);
  MoveMouse(Detail, 220, 15);
  Release(Detail, 220, 15);
  ASSERT_EQ(Sel()->Count(), 1);
  EXPECT_TRUE(Sel()->IsSelected(Detail));
}

TEST_F(TMouseTest, RightButtonSelectsAndAsksForThePopup) {
  Press(A, 5, 6, 0, mbRight);
  // Moving with the right button held does not drag A. The popup is expected at the point of the
  // press, 5,6, and not where the button was released.
  MoveMouse(A, 30, 6);
  Release(A, 30, 6, 0, mbRight);
  EXPECT_TRUE(Sel()->IsSelected(A));
  ASSERT_EQ(Rec->Popups.size(), 1u);
  TPoint s = A->ClientToScreen(TPoint{5, 6});
  EXPECT_EQ(Rec->Popups[0].X, s.X);
  EXPECT_EQ(Rec->Popups[0].Y, s.Y);
  EXPECT_EQ(A->Left(), 20);
  // A right press on a grab handle selects nothing new and asks for no popup, so the count stays
  // at one.
  Press(VisibleHandles()[0], 1, 1, 0, mbRight);
  Release(VisibleHandles()[0], 1, 1, 0, mbRight);
  EXPECT_EQ(Rec->Popups.size(), 1u);
}

TEST_F(TMouseTest, ADoubleClickFiresOnceAfterItsPress) {
  Click(A, 5, 5);
  TPoint s = A->ClientToScreen(TPoint{5, 5});
  // The presses are simulated directly because Press would advance the clock by a second each
  // time. The first comes a second after the click and stands alone; the second follows 10 ms
  // later and makes the double click.
  Clock->Advance(1000);
  ZvSimulateMouseDown(mbLeft, s.X, s.Y);
  ZvSimulateMouseUp(mbLeft, s.X, s.Y);
  Clock->Advance(10);
  ZvSimulateMouseDown(mbLeft, s.X, s.Y);
  EXPECT_EQ(Editor->State(), esNormal);  // the double click's press is swallowed
  ZvSimulateMouseUp(mbLeft, s.X, s.Y);
  ZvPump();
  EXPECT_EQ(Rec->DblClicks, 1);
}

TEST_F(TMouseTest, PlacingControls) {
  // Named otherwise, so the placed labels are the first of their class.
  A->SetName(u"A");
  B->SetName(u"B");
  D->SetName(u"D");
  std::vector<TObject*> added;
  Editor->OnAddedControl = [&](TObject* S) { added.push_back(S); };
  int before = Rep->ComponentCount();
  Editor->AddClass(ZvClassInfo<TQRLabel>());
  // With the report in the selection the placement is dropped: no component is added, yet
  // OnAddedControl still fires, with a null pointer, and the state returns to normal.
  Sel()->Add(Rep);
  Click(Rep, 30, 2);
  EXPECT_EQ(Rep->ComponentCount(), before);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0], nullptr);
  EXPECT_EQ(Editor->State(), esNormal);
  Sel()->Clear();
  Click(D, 1, 1);
  Editor->AddClass(ZvClassInfo<TQRLabel>());
  // A label cannot hold the new control, so it goes into D's parent band at D's position plus the
  // click: 30 + 7 = 37 and 20 + 3 = 23. The report becomes its owner.
  Click(D, 7, 3);
  ASSERT_EQ(added.size(), 2u);
  auto* first = dynamic_cast<TQRLabel*>(added[1]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), Detail);
  EXPECT_EQ(first->Owner(), Rep);
  EXPECT_EQ(first->Left(), D->Left() + 7);
  EXPECT_EQ(first->Top(), D->Top() + 3);
  EXPECT_TRUE(Sel()->IsSelected(first));
  Editor->AddClass(ZvClassInfo<TQRLabel>());
  Click(Detail, 200, 30);
  ASSERT_EQ(added.size(), 3u);
  ASSERT_NE(added[2], nullptr);
  EXPECT_EQ(first->Name(), u"QRLabel1");
  EXPECT_EQ(static_cast<TComponent*>(added[2])->Name(), u"QRLabel2");
}

TEST_F(TMouseTest, EditingOffUnhooksAndHidesHandles) {
  Click(A, 5, 5);
  // Shows that A was hooked to begin with, so that the empty handlers below prove the unhooking.
  EXPECT_TRUE(A->OnMouseDown);
  Editor->SetEditing(false);
  for (TControl* c : std::vector<TControl*>{Rep, Title, Detail, A, B, D}) {
    EXPECT_FALSE(c->OnMouseDown);
    EXPECT_FALSE(c->OnMouseUp);
    EXPECT_FALSE(c->OnMouseMove);
    EXPECT_FALSE(c->OnDblClick);
  }
  EXPECT_TRUE(VisibleHandles().empty());
  // Only the handles disappear; the selection itself survives.
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_TRUE(Sel()->IsSelected(A));
}

// The event marks the change from unmodified to modified, so three drags raise it once. Clearing
// the flag lets the next drag raise it again, but a drag by 0,0 changes nothing and raises none.
TEST_F(TMouseTest, ModifiedFiresOncePerSeries) {
  Click(A, 5, 5);
  for (int i = 0; i < 3; ++i) Drag(A, 5, 5, 4, 0);
  EXPECT_EQ(ModifiedEvents, 1);
  Editor->SetModified(false);
  Drag(A, 5, 5, 4, 0);
  EXPECT_EQ(ModifiedEvents, 2);
  Drag(A, 5, 5, 0, 0);
  EXPECT_EQ(ModifiedEvents, 2);
}

TEST_F(TMouseTest, AFreedControlLeavesTheSelection) {
  Click(A, 5, 5);
  Click(B, 5, 5, ssShift);
  delete B;
  // Cleared so that the member does not keep pointing at the deleted label.
  B = nullptr;
  EXPECT_EQ(Sel()->Count(), 1);
  EXPECT_TRUE(Sel()->IsSelected(A));
}
