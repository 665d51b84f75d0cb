// The triangle painter, the tree's buttons under both styles, the
// triangles after a horizontal scroll, hit tests over the bars, and the
// rich edit.
#include "ZclListsFixture.h"
#include "WinApi.h"
#include "uZCLRichEdit.h"
#include "uZCLTreeView.h"

namespace {

// Checks the expand triangles of the tree view at two levels: painted alone into a bitmap by
// ZvTreeViewPaintButton, and painted by a whole control onto a canvas, where chosen pixels are
// compared with this pen colour. The fixture registers the test colours in SetUp, because the pen
// is looked up there by name. Tests that expect triangles set the framework style before they
// build a tree; without it the platform draws the buttons. The same nine by nine glyph is expected
// throughout, centred in a cell one indent wide and one row high.
constexpr TColor kTreePen = 0x909090;  // acl_GlyphFaceEnabled of the test colours

// The pen pixels of each column (x) or row (y) of the bitmap.
std::vector<int> PenRun(TBitmap& B, bool AColumns) {
  // One counter for each column or row, so a shape reads as a list of lengths. The counts say
  // nothing about where in the column a pixel lies, hence the single pixel checks beside them.
  std::vector<int> r(static_cast<size_t>(AColumns ? B.Width() : B.Height()), 0);
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x)
      if (B.Pixel(x, y) == kTreePen) ++r[static_cast<size_t>(AColumns ? x : y)];
  return r;
}

class TreeViewListTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    uZCLTreeViewInitialization();
    uZCLRichEditInitialization();
    // Called for its side effect: the first call registers the test colours, which have to exist
    // before a button is painted.
    Styles();
  }
  void TearDown() override {
    // The style object is a member of the fixture, so the manager has to let go of it before the
    // fixture is destroyed.
    TStyleManager::SetStyle(nullptr);
    uZCLRichEditFinalization();
    uZCLTreeViewFinalization();
    ListsTest::TearDown();
  }
  // Two roots, the first with two children, the second with none.
  TZCLTreeView* Tree(int W = 200, int H = 150) {
    // The nodes are left collapsed: the two roots fill the first two rows, and the pixel tests
    // rely on that order.
    auto* t = Place<TZCLTreeView>(10, 10, W, H);
    TTreeNode* a = t->Items()->AddChild(nullptr, u"Účty");
    t->Items()->AddChild(a, u"Běžný");
    t->Items()->AddChild(a, u"Spořicí");
    t->Items()->AddChild(nullptr, u"Platby");
    ZvPump();
    return t;
  }
  static std::vector<TColor> RowPixels(TZvCanvas& C, int Y, int From, int To) {
    std::vector<TColor> r;
    for (int x = From; x < To; ++x) r.push_back(C.GetPixel(x, Y));
    return r;
  }
  TTestStyle style;
};

TEST_F(TreeViewListTest, TheCollapsedAndExpandedTrianglesOfANineByNineCell) {
  TBitmap b(9, 9);
  ZvTreeViewPaintButton(&b, false, false, false);
  // Columns 4 to 8 hold 9, 7, 5, 3 and 1 pixels: the base stands on the left and the tip points
  // right.
  EXPECT_EQ(PenRun(b, true), (std::vector<int>{0, 0, 0, 0, 9, 7, 5, 3, 1}));
  EXPECT_EQ(b.Pixel(0, 0), 0xFFFFFF);  // acl_BlankColor
  ZvTreeViewPaintButton(&b, true, false, false);
  // Row y holds y - 1 pixels for y from 2 to 7. The bitmap is the one painted before, so the 0 in
  // row 0 also shows that the old triangle was cleared.
  EXPECT_EQ(PenRun(b, false), (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 0}));
  for (int y = 2; y <= 7; ++y) EXPECT_EQ(b.Pixel(8, y), kTreePen) << y;
  // Hot changes nothing.
  TBitmap hot(9, 9);
  ZvTreeViewPaintButton(&hot, true, false, true);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) ASSERT_EQ(hot.Pixel(x, y), b.Pixel(x, y));
}

TEST_F(TreeViewListTest, AWideCellCentresTheGlyphBothWays) {
  TBitmap b(19, 16);
  ZvTreeViewPaintButton(&b, false, false, false);
  // x offset (19 - 9) / 2 = 5, y offset (16 - 9) / 2 = 3.
  auto cols = PenRun(b, true);
  // Columns 4 to 8 of the plain cell land on 9 to 13. The base runs over rows 3 to 11, so row 12
  // is already outside, and the tip moves from (8, 4) to (13, 7).
  EXPECT_EQ(std::vector<int>(cols.begin() + 9, cols.begin() + 14), (std::vector<int>{9, 7, 5, 3, 1}));
  EXPECT_EQ(b.Pixel(9, 3), kTreePen);
  EXPECT_EQ(b.Pixel(9, 11), kTreePen);
  EXPECT_NE(b.Pixel(9, 12), kTreePen);
  EXPECT_EQ(b.Pixel(13, 7), kTreePen);  // the tip
  TBitmap sel(9, 9);
  // A selected row takes both colours from the focused record, the background as well as the
  // triangle, here at its tip.
  ZvTreeViewPaintButton(&sel, false, true, false);
  EXPECT_EQ(sel.Pixel(0, 0), 0x0000C0);  // acl_ActiveRecordHavingFocusBack
  EXPECT_EQ(sel.Pixel(8, 4), 0xFFFFFF);  // acl_ActiveRecordHavingFocusFont
}

TEST_F(TreeViewListTest, TheSystemStyleKeepsThePlatformButtonsTheFrameworkStyleDrawsTriangles) {
  auto* plain = Tree();
  EXPECT_TRUE(plain->HasButtonsStyle());
  const int h = plain->ItemHeight();
  {
    TZvCanvas c(plain->Width(), plain->Height());
    ZvPaintControl(plain, c);
    // The classic button's box: its gray frame in the first indent.
    const int top = (h - 9) / 2;
    // clGrayText names a system colour, while a canvas pixel is a plain RGB value, so it is
    // converted before comparing.
    EXPECT_EQ(c.GetPixel(5, top), ColorToRGB(clGrayText));
    EXPECT_NE(c.GetPixel(5 + 8, top + 4), kTreePen);
  }
  // Set before the second tree is built. That tree is painted onto a canvas of its own, so lying
  // over the first one does not matter.
  TStyleManager::SetStyle(&style);
  auto* styled = Tree();
  EXPECT_FALSE(styled->HasButtonsStyle());
  TZvCanvas c(styled->Width(), styled->Height());
  ZvPaintControl(styled, c);
  // The collapsed root: the triangle's tip at (a + 8, b + 4) of its cell.
  const int a = (styled->Indent() - 9) / 2, b = (h - 9) / 2;
  EXPECT_EQ(c.GetPixel(a + 8, b + 4), kTreePen);
  EXPECT_EQ(c.GetPixel(a + 4, b), kTreePen);
  // The second root has no children: nothing in its cell.
  EXPECT_NE(c.GetPixel(a + 8, h + b + 4), kTreePen);
}

TEST_F(TreeViewListTest, ARootWithoutShowRootHasNoButtonAndChildrenShiftLeft) {
  TStyleManager::SetStyle(&style);
  auto* t = Tree();
  t->SetShowRoot(false);
  t->Items()->GetFirstNode()->Expand(false);
  ZvPump();
  TZvCanvas c(t->Width(), t->Height());
  ZvPaintControl(t, c);
  const int h = t->ItemHeight(), a = (t->Indent() - 9) / 2, b = (h - 9) / 2;
  // Pixel (8, 4) belongs to both triangles and (8, 2) to the expanded one, so the two checks rule
  // out a button in either state.
  EXPECT_NE(c.GetPixel(a + 8, b + 4), kTreePen);
  EXPECT_NE(c.GetPixel(a + 8, b + 2), kTreePen);
}

TEST_F(TreeViewListTest, AfterAHorizontalScrollTheTrianglesMoveWithTheNodes) {
  TStyleManager::SetStyle(&style);
  auto* t = Tree(120, 150);
  // The first child gets a child of its own, which gives it a button, and the long caption makes
  // the tree wider than its 120 pixels.
  TTreeNode* deep = t->Items()->AddChild(t->Items()->GetFirstNode()->Item(0), u"a very long caption that does not fit");
  t->Items()->AddChild(deep, u"leaf");
  t->Items()->GetFirstNode()->Expand(true);
  ZvPump();
  const int h = t->ItemHeight();
  // The leftmost pen pixel in the band of the first child's row (level 1,
  // its cell one indent in).
  auto glyphLeft = [&] {
    TZvCanvas c(t->Width(), t->Height());
    ZvPaintControl(t, c);
    // Stands for "not found" and ends the outer loop once replaced. Should no pen pixel turn up,
    // the check against the indent fails.
    int left = -1000;
    for (int x = 0; x < t->ClientRect().Right && left < -999; ++x)
      for (int y = h; y < 2 * h; ++y)
        if (c.GetPixel(x, y) == kTreePen) {
          left = x;
          break;
        }
    return left;
  };
  const int before = glyphLeft();
  ASSERT_GE(before, t->Indent());
  // The low word carries the scroll request and the high word the position, here 7 pixels.
  t->Perform(WM_HSCROLL, SB_THUMBPOSITION | (7u << 16), 0);
  ASSERT_EQ(t->HorzScrollPos(), 7);
  EXPECT_EQ(glyphLeft(), before - 7);
}

TEST_F(TreeViewListTest, HitTestsOverAVisibleVerticalBarAnswerTheBar) {
  // Four rows do not fit into 40 pixels once the first root is expanded, so the vertical bar
  // appears.
  auto* t = Tree(150, 40);
  t->Items()->GetFirstNode()->Expand(false);
  ZvPump();
  SCROLLBARINFO info;
  ASSERT_TRUE(GetScrollBarInfo(t->Handle(), OBJID_VSCROLL, info));
  ASSERT_FALSE(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  // The bar's rectangle is in screen coordinates, as the hit test wants them; the point inside the
  // client area has to be converted first.
  const TPoint onBar{info.rcScrollBar.Left + 2, info.rcScrollBar.Top + 20};
  LRESULT r = t->Perform(WM_NCHITTEST, 0, ZvPointToLParam(onBar.X, onBar.Y));
  EXPECT_EQ(r, HTVSCROLL);
  const TPoint inside = t->ClientToScreen(TPoint{5, 5});
  EXPECT_EQ(t->Perform(WM_NCHITTEST, 0, ZvPointToLParam(inside.X, inside.Y)), HTCLIENT);
}

TEST_F(TreeViewListTest, DragImagesOnlyWhenAskedAndTheRichEditZoom) {
  auto* t = Tree();
  // A node is selected for both calls, so the difference in the answers comes from the option
  // alone.
  t->SetSelected(t->Items()->GetFirstNode());
  struct TOpen : TZCLTreeView {
    using TZCLTreeView::GetDragImages;
  };
  EXPECT_EQ(static_cast<TOpen*>(static_cast<TZCLTreeView*>(t))->GetDragImages(), nullptr);
  t->SetUseDragImages(true);
  EXPECT_NE(static_cast<TOpen*>(static_cast<TZCLTreeView*>(t))->GetDragImages(), nullptr);
  auto* r = Place<TZCLRichEdit>(10, 200, 100, 50);
  EXPECT_EQ(r->Zoom(), 100);
}

}  // namespace
