// Alignment of children and painting: update regions, redraw switch,
// RedrawWindow and graphic controls painted by their parent.
#include <filesystem>

#include "VclGraphics.h"
#include "WindowsFixture.h"

namespace {

// Checks where children end up after alignment and what gets painted, by comparing rectangles,
// paint counts, log lines and pixels. The layout tests attach children to a panel or form, change
// one property at a time and read the bounds back. The painting tests show a form, let ZvPump
// deliver the pending paints, then invalidate and compare what follows. The small control classes
// either count alignment passes or fill themselves with their colour so that a paint leaves a
// trace. The paint log and paint target live outside the forms, so tests clear the log before a
// comparison and set the target back to null.
class TCountingPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Aligns = 0;
  // Counts the pass, then hands on to the base class so the children are still laid out.
  void AlignControls(TControl* AControl, TRect& ARect) override {
    ++Aligns;
    TCustomControl::AlignControls(AControl, ARect);
  }
};

class TBox : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Fills in the control's own coordinates, so a recorded fill starts at 0,0 wherever the box
  // stands.
  void Paint() override {
    Canvas()->SetBrushColor(Color());
    Canvas()->FillRect(Rect(0, 0, Width(), Height()));
  }
};

using AlignTest = WindowsTest;

// Size and alignment are set before the parent, so the child is complete when it joins the layout.
// ASize remains as the thickness of an edge-aligned child; a client child takes its size from the
// space left over.
TControl* Child(TWinControl* AParent, TAlign AAlign, int ASize) {
  auto* c = new TGraphicControl(AParent);
  c->SetBounds(0, 0, ASize, ASize);
  c->SetAlign(AAlign);
  c->SetParent(AParent);
  return c;
}

TEST_F(AlignTest, AlignValuesInThePlatformOrder) {
  TCountingPanel p(nullptr);
  p.SetBounds(0, 0, 300, 200);
  // Made in an order unlike the layout: the alignments still go top,
  // bottom, left, right, client.
  TControl* client = Child(&p, alClient, 10);
  TControl* left = Child(&p, alLeft, 50);
  TControl* bottom = Child(&p, alBottom, 30);
  TControl* top = Child(&p, alTop, 20);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 20));
  EXPECT_EQ(bottom->BoundsRect(), Rect(0, 170, 300, 200));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 20, 50, 170));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 20, 300, 170));
  // A late right-aligned child takes 260 to 300, and the client child gives up those 40 pixels.
  TControl* right = Child(&p, alRight, 40);
  EXPECT_EQ(right->BoundsRect(), Rect(260, 20, 300, 170));
  EXPECT_EQ(client->BoundsRect(), Rect(50, 20, 260, 170));
  // Padding shrinks the area; margins shrink each control.
  p.SetPadding(TPadding{5, 5, 5, 5});
  EXPECT_EQ(top->BoundsRect(), Rect(5, 5, 295, 25));
  bottom->SetAlignWithMargins(true);
  // The padded area ends at 295 by 195. A margin of 3 on each side gives 8 to 292 across and a
  // bottom of 192; the height of 30 is kept, so the top is 162.
  EXPECT_EQ(bottom->BoundsRect(), Rect(8, 162, 292, 192));
  // Mirrored: left and right change sides.
  p.SetPadding(TPadding{});
  bottom->SetAlignWithMargins(false);
  p.SetRightToLeft(true);
  EXPECT_EQ(left->BoundsRect(), Rect(250, 20, 300, 170));
  EXPECT_EQ(right->BoundsRect(), Rect(0, 20, 40, 170));
}

TEST_F(AlignTest, TwoTopsKeepTheirTopOrder) {
  TCountingPanel p(nullptr);
  p.SetBounds(0, 0, 300, 200);
  TControl* first = new TGraphicControl(&p);
  first->SetBounds(0, 50, 10, 20);
  TControl* second = new TGraphicControl(&p);
  second->SetBounds(0, 10, 10, 30);
  first->SetParent(&p);
  second->SetParent(&p);
  // Both alignments must land in one pass. Aligned at once, the first control would move from 50
  // to 0 and so come before the second, which stands at 10.
  p.DisableAlign();
  first->SetAlign(alTop);
  second->SetAlign(alTop);
  p.EnableAlign();
  EXPECT_EQ(second->BoundsRect(), Rect(0, 0, 300, 30));
  EXPECT_EQ(first->BoundsRect(), Rect(0, 30, 300, 50));
  // Moving one above the other swaps them.
  first->SetTop(0);
  // Both controls now have a top of 0, and the one just moved wins the tie.
  EXPECT_EQ(first->BoundsRect(), Rect(0, 0, 300, 20));
  EXPECT_EQ(second->BoundsRect(), Rect(0, 20, 300, 50));
}

TEST_F(AlignTest, AnchorsConstraintsAndDisabledAlignment) {
  TCountingPanel p(nullptr);
  p.SetBounds(0, 0, 300, 200);
  TControl* right = new TGraphicControl(&p);
  right->SetBounds(250, 10, 40, 20);
  right->SetParent(&p);
  // The anchors hold the distances at this moment: the right edge is 290 of 300, so at width 400
  // it becomes 390.
  right->SetAnchors({akTop, akRight});
  TControl* stretch = new TGraphicControl(&p);
  stretch->SetBounds(10, 50, 280, 20);
  stretch->SetParent(&p);
  stretch->SetAnchors({akLeft, akTop, akRight, akBottom});
  p.SetBounds(0, 0, 400, 250);
  EXPECT_EQ(right->BoundsRect(), Rect(350, 10, 390, 30));
  // The bottom gap is 200 - 70 = 130, so at height 250 the bottom edge is 120 and the control
  // grows from 20 to 70.
  EXPECT_EQ(stretch->BoundsRect(), Rect(10, 50, 390, 120));

  TControl* client = Child(&p, alClient, 10);
  // The 120 caps the width, which client alignment would otherwise stretch to 400.
  client->SetConstraints(TSizeConstraints{0, 0, 120, 0});
  EXPECT_EQ(client->Width(), 120);

  p.Aligns = 0;
  p.DisableAlign();
  // Disabling nests: the first EnableAlign leaves one level in force, and the second runs a single
  // pass for both the new child and its changed height.
  p.DisableAlign();
  TControl* top = Child(&p, alTop, 20);
  top->SetHeight(25);
  p.EnableAlign();
  EXPECT_EQ(p.Aligns, 0);
  p.EnableAlign();
  EXPECT_EQ(p.Aligns, 1);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 25));
}

TEST_F(AlignTest, ScaleGoesDownTheTreeWithFonts) {
  TForm f(nullptr);
  f.SetBounds(0, 0, 400, 300);
  TFont big;
  big.SetHeight(-11);
  f.SetFont(big);
  TControl* c = new TGraphicControl(&f);
  c->SetBounds(10, 20, 100, 30);
  c->SetParent(&f);
  TControl* own = new TGraphicControl(&f);
  TFont bold = big;
  bold.SetStyle(bold.Style() + TFontStyles{fsBold});
  // A font of its own cuts the control off from the form's font, so scaling has to reach it
  // separately.
  own->SetFont(bold);
  own->SetParent(&f);
  // The scale is 144 to 96, or 1.5. The client width is (400 - 16) * 1.5 = 576, plus 16 again is
  // 592. The client height is (300 - 39) * 1.5 = 391.5, rounded to 392, plus 39 is 431. The font
  // height of -16.5 becomes -17.
  Screen()->SetPixelsPerInch(144);
  f.ScaleToScreen();
  // The client scales, the frame (8 round, the caption 23) stays.
  EXPECT_EQ(f.BoundsRect(), Rect(0, 0, 592, 431));
  EXPECT_EQ(f.ClientWidth(), 576);
  EXPECT_EQ(c->BoundsRect(), Rect(15, 30, 165, 75));
  EXPECT_EQ(f.Font().Height(), -17);
  EXPECT_EQ(c->Font().Height(), -17);  // through ParentFont
  EXPECT_EQ(own->Font().Height(), -17);
  EXPECT_EQ(f.PixelsPerInch(), 144);
}

using PaintTest = WindowsTest;

TEST_F(PaintTest, SetRedrawZeroSuppressesPaintAndOneShowsWithoutVisible) {
  TForm f(nullptr);
  f.SetBounds(0, 0, 200, 100);
  auto* shown = new TRecordingControl(&f);
  shown->SetBounds(0, 0, 50, 50);
  shown->SetParent(&f);
  auto* hidden = new TRecordingControl(&f);
  hidden->SetVisible(false);
  hidden->SetParent(&f);
  f.Show();
  ZvPump();
  // Showing may paint more than once, so later checks count from here.
  int paints = shown->Paints;
  EXPECT_GE(paints, 1);
  shown->Perform(WM_SETREDRAW, 0);
  shown->Invalidate();
  ZvPump();
  EXPECT_EQ(shown->Paints, paints);
  shown->Perform(WM_SETREDRAW, 1);
  shown->Invalidate();
  ZvPump();
  EXPECT_EQ(shown->Paints, paints + 1);

  int shows = 0;
  f.OnShow = [&](TObject*) { ++shows; };
  EXPECT_FALSE(IsWindowVisible(hidden->Handle()));
  // Switching redraw on makes the window itself visible, while the Visible property, WM_SHOWWINDOW
  // and OnShow are left untouched.
  SendMessageW(hidden->Handle(), WM_SETREDRAW, 1, 0);
  EXPECT_TRUE(IsWindowVisible(hidden->Handle()));
  EXPECT_FALSE(hidden->Visible());
  EXPECT_EQ(hidden->Count(WM_SHOWWINDOW), 0);
  EXPECT_EQ(shows, 0);
}

TEST_F(PaintTest, RedrawWindow495InvalidatesChildrenAndFrame) {
  TForm f(nullptr);
  f.SetName(u"F");
  f.SetBounds(0, 0, 200, 100);
  auto* child = new TRecordingControl(&f);
  child->SetName(u"C");
  child->SetBounds(0, 0, 50, 50);
  child->SetParent(&f);
  auto* box = new TBox(&f);
  box->SetName(u"Box");
  box->SetBounds(60, 0, 20, 20);
  box->SetParent(&f);
  f.Show();
  ZvPump();
  ZvClearPaintLog();
  int ncBefore = child->Count(WM_NCPAINT);
  RedrawWindow(f.Handle(), nullptr, 0x495);
  TRect r;
  // Has to be asked before the pump, since painting empties the update region.
  EXPECT_TRUE(GetUpdateRect(child->Handle(), r));
  ZvPump();
  EXPECT_EQ(child->Count(WM_NCPAINT), ncBefore + 1);
  // The box has no window and is painted as part of the form, so it comes before C although C was
  // created first.
  EXPECT_EQ(ZvPaintLog(),
            (std::vector<std::string>{"Paint F 0,0,200,100", "Paint Box 60,0,80,20", "Paint C 0,0,50,50"}));
  // Without the children flag only the form paints.
  ZvClearPaintLog();
  // RDW_UPDATENOW paints before the call returns, so no pump is needed here.
  RedrawWindow(f.Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(ZvPaintLog(), (std::vector<std::string>{"Paint F 0,0,200,100", "Paint Box 60,0,80,20"}));
}

TEST_F(PaintTest, GraphicControlsPaintOnTheTargetCanvasInZOrder) {
  TZvRecordingCanvas canvas(200, 100);
  ZvSetPaintTarget(&canvas);
  TForm f(nullptr);
  // Without a frame the form's client is at the target's origin.
  f.SetBorderStyle(TFormBorderStyle::bsNone);
  f.SetBounds(0, 0, 200, 100);
  auto* low = new TBox(&f);
  low->SetBounds(0, 0, 10, 10);
  low->SetColor(clRed);
  low->SetParent(&f);
  auto* high = new TBox(&f);
  high->SetBounds(5, 5, 10, 10);
  high->SetParent(&f);
  f.Show();
  ZvPump();
  ZvSetPaintTarget(nullptr);
  // The form's background first, then the boxes bottom first.
  std::vector<std::string> fills;
  for (auto& c : canvas.Calls)
    if (c.rfind("FillRect", 0) == 0) fills.push_back(c);
  // Both boxes record 0,0,10,10 because each fills in its own coordinates. Red reads #0000FF
  // because a colour value keeps red in its lowest byte.
  EXPECT_EQ(fills, (std::vector<std::string>{"FillRect 0,0,200,100 #F0F0F0", "FillRect 0,0,10,10 #0000FF",
                                             "FillRect 0,0,10,10 #FFFFFF"}));
  // Outside the update region nothing is painted.
  ZvClearPaintLog();
  TRect r = Rect(100, 50, 120, 60);
  InvalidateRect(f.Handle(), &r, false);
  ZvPump();
  // The form has no name, so the log shows its class. The boxes end at 15,15 and do not meet the
  // invalidated rectangle.
  EXPECT_EQ(ZvPaintLog(), (std::vector<std::string>{"Paint TForm 100,50,120,60"}));
}

}  // namespace

namespace {

class TFramed : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  void Paint() override {
    TCanvas c(Canvas());
    c.Brush.SetColor(Color());
    c.FillRect(Rect(0, 0, Width(), Height()));
  }
};

TEST_F(PaintTest, ControlsPaintAtTheirPlaceInTheImage) {
  TForm f(nullptr);
  f.SetBounds(100, 50, 200, 100);
  // Set after the bounds, so the client area, not the outer frame, matches the 200 by 100 image.
  f.SetClientSize(200, 100);
  f.SetPosition(poDesigned);
  f.SetColor(clWhite);
  auto* panel = new TFramed(&f);
  panel->SetBounds(10, 10, 100, 60);
  panel->SetColor(clBlue);
  panel->SetParent(&f);
  auto* box = new TBox(&f);
  box->SetBounds(5, 5, 10, 10);
  box->SetColor(clRed);
  box->SetParent(panel);
  f.Show();
  ZvPump();
  TZvCanvas image(200, 100, clWhite);
  // The image is the client area, inside the frame and under the caption.
  EXPECT_EQ(f.ClientOrigin(), (TPoint{108, 81}));
  // The second argument is the screen point that falls on the image's 0,0: 100 + 8 across, and 50
  // + 8 + 23 down.
  ZvSetPaintTarget(&image, f.ClientOrigin());
  RedrawWindow(f.Handle(), nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ZvSetPaintTarget(nullptr);
  EXPECT_EQ(image.GetPixel(10, 10), clBlue);
  // Right and bottom edges are exclusive: the panel covers 10 to 109 and 10 to 69, so 110,70 is
  // still the form's white.
  EXPECT_EQ(image.GetPixel(109, 69), clBlue);
  EXPECT_EQ(image.GetPixel(110, 70), clWhite);
  // The box (at 5,5 in the panel) is painted by its parent, after it.
  EXPECT_EQ(image.GetPixel(15, 15), clRed);
  // The box starts at 10 + 5 = 15 and is 10 wide, so 24 is its last pixel and 25 shows the panel
  // again.
  EXPECT_EQ(image.GetPixel(24, 24), clRed);
  EXPECT_EQ(image.GetPixel(25, 25), clBlue);
  // Offsets applied while painting the controls must not stay behind on the image.
  EXPECT_EQ(image.Origin(), (TPoint{0, 0}));
  // A picture for review, when asked for.
  if (const char* dir = getenv("OLVAR_REVIEW_PICTURES")) ZvRenderToPng(&f, U16(std::string(dir) + "/paint.png"));
  std::string file = std::string(::testing::TempDir()) + "olvar_paint.png";
  ZvRenderToPng(&f, U16(file));
  EXPECT_GT(std::filesystem::file_size(file), 0u);
  std::filesystem::remove(file);
}

}  // namespace
