// The design surface against reviewed pictures.
#include "EditorFixture.h"

// Paints the editor and compares it with stored pictures for different units, column counts,
// selections and colour schemes. Each test calls Layout first, since it builds the bands and sets
// First, Second and Detail, which the mouse steps then use. Where the state of the grab handles
// matters, the editor is painted a second time onto a canvas and single pixels are read, so a
// wrong handle is reported by its position.
class TEditorPictureTest : public TEditorTest {
 protected:
  // Title, group header, detail, a columnar sub-detail and summary with a
  // label each, on a sheet in the unit.
  void Layout(TQRUnit AUnit, int AColumns) {
    // The page is measured in pixels whatever the unit, so AUnit changes the rulers but not the
    // size of the sheet.
    Rep->Page()->SetUnits(TQRUnit::Pixels);
    Rep->Page()->SetWidth(420);
    Rep->Page()->SetLength(330);
    Rep->Page()->SetColumns(AColumns);
    Rep->Page()->SetColumnSpace(AColumns > 1 ? 20 : 0);
    Rep->SetUnits(AUnit);
    TQRBand* title = Band(rbTitle, 50);
    Label(title, 10, 10, 120, 18)->SetCaption(u"Výpis z účtu");
    auto* group = new TQRGroup(Rep);
    group->SetParent(Rep);
    group->SetHeight(40);
    Label(group, 10, 8)->SetCaption(u"Skupina");
    TQRBand* detail = Band(rbDetail, 40);
    Label(detail, 10, 8)->SetCaption(u"Řádek");
    Label(detail, 80, 8, 60)->SetCaption(u"Částka");
    auto* sub = new TQRSubDetail(Rep);
    sub->SetParent(Rep);
    sub->SetHeight(40);
    sub->SetColumnarSubDetail(true);
    Label(sub, 10, 8)->SetCaption(u"Položka");
    TQRBand* summary = Band(rbSummary, 50);
    Label(summary, 10, 10)->SetCaption(u"Celkem");
    // The detail band's two labels, in the order they were added: the one at x 10, then the one at
    // x 80.
    First = detail->Controls(0);
    Second = detail->Controls(1);
    Detail = detail;
  }
  TControl *First = nullptr, *Second = nullptr;
  TQRBand* Detail = nullptr;
};

TEST_F(TEditorPictureTest, TheSurfaceInInches) {
  Layout(TQRUnit::Inches, 1);
  ZvExpectPicture(Editor, "surface-inches");
}

TEST_F(TEditorPictureTest, TheSurfaceInMillimetresWithTwoColumns) {
  Layout(TQRUnit::MM, 2);
  ZvExpectPicture(Editor, "surface-mm-columns");
}

TEST_F(TEditorPictureTest, ASelectedLabelWithItsHandles) {
  Layout(TQRUnit::Pixels, 1);
  Editor->SetEditing(true);
  Click(First, 5, 5);
  ZvExpectPicture(Editor, "selected-label");
  TZvPictureFonts fonts;
  TZvCanvas c(Editor->Width(), Editor->Height());
  ZvPaintControl(Editor, c);
  auto handles = VisibleHandles();
  ASSERT_EQ(handles.size(), 8u);
  // Samples two opposite corners and the centre of each handle, so that a hollow or smaller one
  // fails.
  for (TGrabHandle* h : handles)
    for (TPoint p : {TPoint{0, 0}, TPoint{4, 4}, TPoint{2, 2}})
      EXPECT_EQ(c.GetPixel(h->Left() + p.X, h->Top() + p.Y), clBlack) << h->Position();
}

TEST_F(TEditorPictureTest, AMultiSelectionWithGreyCorners) {
  Layout(TQRUnit::Pixels, 1);
  Editor->SetEditing(true);
  Click(First, 5, 5);
  Click(Second, 5, 5, ssShift);
  ZvExpectPicture(Editor, "multi-selection");
  TZvPictureFonts fonts;
  TZvCanvas c(Editor->Width(), Editor->Height());
  ZvPaintControl(Editor, c);
  auto handles = VisibleHandles();
  ASSERT_EQ(handles.size(), 4u);
  for (TGrabHandle* h : handles) EXPECT_EQ(c.GetPixel(h->Left() + 2, h->Top() + 2), clGray) << h->Position();
}

TEST_F(TEditorPictureTest, TheLowColourScheme) {
  // The scheme has to be chosen before the painting. At the end the colour count is restored first
  // and the scheme chosen again from it, because it is kept in globals that later tests share.
  int old = ZvSetScreenNumColors(256);
  SetQRColorScheme();
  Layout(TQRUnit::Inches, 2);
  ZvExpectPicture(Editor, "low-colour");
  ZvSetScreenNumColors(old);
  SetQRColorScheme();
}

TEST_F(TEditorPictureTest, ARubberBandOnTheWindowsPixels) {
  TZvPictureFonts fonts;
  Layout(TQRUnit::Pixels, 1);
  Editor->SetEditing(true);
  TZvCanvas screen(Editor->Width(), Editor->Height(), clWhite);
  // The paint target is global, so the old one and its origin are kept and put back before the
  // expectations run.
  TZvCanvas* old = ZvPaintTarget();
  TPoint oldOrigin = ZvPaintTargetOrigin();
  ZvPaintControl(Editor, screen);
  ZvSetPaintTarget(&screen, Editor->ClientToScreen(TPoint{0, 0}));
  Click(Detail, 300, 30);
  ZvPaintControl(Editor, screen);
  ZvSetPaintTarget(&screen, Editor->ClientToScreen(TPoint{0, 0}));
  Press(Detail, 40, 4);
  MoveMouse(Detail, 200, 60);
  // The second move shrinks the rectangle, so the picture also shows whether the larger one drawn
  // before it was removed from the pixels.
  MoveMouse(Detail, 150, 34);
  // The comparison happens while the button is still down, as the rubber band exists only then.
  // Its result is checked later, once the mouse and the paint target are back to normal.
  auto matches = ZvPictureMatches(screen, "tests/report_editor/pictures/rubber-band.png");
  Release(Detail, 150, 34);
  ZvSetPaintTarget(old, oldOrigin);
  EXPECT_TRUE(matches);
  // The rectangle from 40,4 to 150,34 meets both detail labels, which span x 10 to 50 and 80 to
  // 140.
  EXPECT_EQ(Sel()->Count(), 2);
}
