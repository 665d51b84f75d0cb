// Panels, group boxes, bevels, images and paint boxes: client rectangles
// their children align in, and what they paint.
#include "ContainersFixture.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

namespace {

using PanelsTest = ContainersTest;

// CS7
TEST_F(PanelsTest, BevelsAndBorderShrinkThePanelsClientArea) {
  // Want is the panel's 100 by 50 less the same inset on each side: BevelWidth for each bevel that
  // is not bvNone, plus BorderWidth. Lowered and raised with 2 and 1 give 2 + 2 + 1 = 5, hence 5,
  // 5, 95, 45. bvSpace draws no edge but takes its width like the others.
  struct Case {
    TBevelCut Outer, Inner;
    int BevelWidth, BorderWidth;
    TRect Want;
  } cases[] = {
      {bvRaised, bvNone, 1, 2, Rect(3, 3, 97, 47)},
      {bvNone, bvNone, 1, 0, Rect(0, 0, 100, 50)},
      {bvLowered, bvRaised, 2, 1, Rect(5, 5, 95, 45)},
      {bvSpace, bvNone, 3, 0, Rect(3, 3, 97, 47)},
      {bvNone, bvLowered, 1, 4, Rect(5, 5, 95, 45)},
  };
  for (const Case& c : cases) {
    TPanel panel(nullptr);
    panel.SetParent(Form.get());
    panel.SetBounds(0, 0, 100, 50);
    panel.SetBevelOuter(c.Outer);
    panel.SetBevelInner(c.Inner);
    panel.SetBevelWidth(c.BevelWidth);
    panel.SetBorderWidth(c.BorderWidth);
    TPanel child(nullptr);
    child.SetParent(&panel);
    child.SetAlign(alClient);
    EXPECT_EQ(child.BoundsRect(), c.Want) << c.Outer << " " << c.Inner << " " << c.BevelWidth << " " << c.BorderWidth;
    child.SetParent(nullptr);
  }
}

// CS7: padding comes on top of the bevels; changing a bevel realigns.
TEST_F(PanelsTest, PaddingAddsToTheBevelsAndChangesRealign) {
  TPanel panel(nullptr);
  panel.SetParent(Form.get());
  panel.SetBounds(0, 0, 100, 50);
  panel.SetPadding(TPadding{1, 2, 3, 4});
  TPanel child(nullptr);
  child.SetParent(&panel);
  child.SetAlign(alClient);
  // The panel starts with an outer bevel 1 wide, which is added to each padding: left 1 + 1, top 2
  // + 1, right 100 - 3 - 1, bottom 50 - 4 - 1. Once the bevel is gone the padding alone remains.
  EXPECT_EQ(child.BoundsRect(), Rect(2, 3, 96, 45));
  panel.SetBevelOuter(bvNone);
  EXPECT_EQ(child.BoundsRect(), Rect(1, 2, 97, 46));
  child.SetParent(nullptr);
}

// CS7
TEST_F(PanelsTest, GroupBoxChildrenStartBelowTheCaption) {
  TGroupBox box(nullptr);
  box.SetParent(Form.get());
  box.SetBounds(10, 10, 120, 80);
  box.SetCaption(u"&Options");
  TPanel child(nullptr);
  child.SetParent(&box);
  child.SetAlign(alClient);
  // The caption line is 13 pixels at -11, then 2 inside the frame.
  EXPECT_EQ(child.BoundsRect(), Rect(2, 15, 118, 78));
  TFont big = box.Font();
  big.SetHeight(-22);
  box.SetFont(big);
  EXPECT_EQ(child.Top(), 28);
  child.SetParent(nullptr);
}

// CS7: the frame per style mode; the accelerator focuses the first child.
TEST_F(PanelsTest, GroupBoxFramePerModeAndAccelerator) {
  TGroupBox box(nullptr);
  box.SetParent(Form.get());
  box.SetBounds(10, 10, 120, 80);
  box.SetCaption(u"&Options");
  TCheckBox check(nullptr);
  check.SetParent(&box);
  ShowForm();
  TZvRecordingCanvas canvas(400, 300);
  // The target points at a canvas local to this test, so it is set back to null before the canvas
  // goes out of scope.
  ZvSetPaintTarget(&canvas);
  TStyleManager::SetSystemStyleEnabled(true);
  // Emptied just before the redraw, so that the count below covers this one painting and not those
  // done while the form was shown.
  ZvClearStyleDrawLog();
  RedrawWindow(box.Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The frame starts at 6, half of the 13-pixel caption line, so that its top edge runs through
  // the middle of the text. The number after the part is the state: 1 for enabled, 2 for disabled
  // in the second check.
  EXPECT_EQ(DrawLines("DrawElement Windows Button 4 1 0,6,120,80").size(), 1u);
  box.SetEnabled(false);
  ZvClearStyleDrawLog();
  RedrawWindow(box.Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(DrawLines("DrawElement Windows Button 4 2 ").size(), 1u);
  // The box has to be enabled again before the accelerator is tried, as a control inside a
  // disabled parent cannot take the focus.
  box.SetEnabled(true);
  ZvSetPaintTarget(nullptr);
  // The lower-case letter matches the "&O" of the caption. The result 1 says that a control on the
  // form has handled the key.
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'o'), 1);
  EXPECT_TRUE(check.Focused());
}

// CS9
TEST_F(PanelsTest, BevelShapesPaintTheirLines) {
  // Lines is the number of polylines expected, and First a pair of coordinates that must occur in
  // the first of them. It is empty for the spacer, which draws nothing.
  struct Case {
    TBevelShape Shape;
    TBevelStyle Style;
    size_t Lines;
    std::string First;
  } cases[] = {
      // Lowered: shadow first (A0A0A0), then highlight (FFFFFF).
      {bsTopLine, bsLowered, 2, "0,0"},
      {bsBottomLine, bsRaised, 2, "0,18"},
      {bsLeftLine, bsLowered, 2, "0,0"},
      {bsRightLine, bsLowered, 2, "38,0"},
      {bsBox, bsLowered, 2, "0,19"},
      {bsFrame, bsLowered, 4, "1,19"},
      {bsSpacer, bsLowered, 0, ""},
  };
  for (const Case& c : cases) {
    TBevel bevel(nullptr);
    // In 40 by 20 the two bottom lines lie at 18 and 19 and the two right ones at 38 and 39, which
    // is where the starting points in the table come from.
    bevel.SetBounds(0, 0, 40, 20);
    bevel.SetShape(c.Shape);
    bevel.SetStyle(c.Style);
    TZvRecordingCanvas canvas(40, 20);
    bevel.PaintTo(&canvas);
    std::vector<std::string> lines;
    for (auto& l : canvas.Calls)
      if (l.rfind("Polyline", 0) == 0) lines.push_back(l);
    ASSERT_EQ(lines.size(), c.Lines) << c.Shape;
    if (!lines.empty()) { EXPECT_NE(lines[0].find(c.First), std::string::npos) << c.Shape << ": " << lines[0]; }
  }
}

// CS9
TEST_F(PanelsTest, ImageDestinationFollowsStretchCenterAndProportional) {
  // Want is in the image's own 100 by 100 area. A 400 by 100 picture is scaled by a quarter to 100
  // by 25 and centred at (100 - 25) / 2 = 37, rounded down, so it ends at 62. A 20 by 40 one
  // stretched in proportion becomes 50 by 100 and starts at 25.
  struct Case {
    int PicW, PicH;
    bool Stretch, Center, Proportional;
    TRect Want;
  } cases[] = {
      {40, 20, false, false, false, Rect(0, 0, 40, 20)},
      {40, 20, false, true, false, Rect(30, 40, 70, 60)},
      {40, 20, true, false, false, Rect(0, 0, 100, 100)},
      {40, 20, true, false, true, Rect(0, 0, 100, 50)},      // stretched keeping 2:1
      {20, 40, true, true, true, Rect(25, 0, 75, 100)},
      {40, 20, false, false, true, Rect(0, 0, 40, 20)},      // proportional alone only shrinks
      {400, 100, false, true, true, Rect(0, 37, 100, 62)},  // too wide: shrunk, centred
  };
  for (const Case& c : cases) {
    TImage image(nullptr);
    image.SetBounds(0, 0, 100, 100);
    image.Picture().Bitmap().SetSize(c.PicW, c.PicH);
    image.PictureChanged();
    image.SetStretch(c.Stretch);
    image.SetCenter(c.Center);
    image.SetProportional(c.Proportional);
    EXPECT_EQ(image.DestRect(), c.Want) << c.PicW << "x" << c.PicH << " " << c.Stretch << c.Center << c.Proportional;
  }
}

// CS9
TEST_F(PanelsTest, ImageDrawsItsPictureAndAutoSizes) {
  TImage image(nullptr);
  image.SetParent(Form.get());
  image.SetBounds(5, 5, 60, 60);
  image.SetAutoSize(true);
  image.Picture().Bitmap().SetSize(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) image.Picture().Bitmap().SetPixel(x, y, 0x0000FF);
  image.PictureChanged();
  // The 60 by 60 set above gives way to the picture's 4 by 3 while the corner stays at 5, 5. Right
  // and bottom are exclusive: pixel 8, 7 is the picture's last and 9, 8 lies outside.
  EXPECT_EQ(image.BoundsRect(), Rect(5, 5, 9, 8));
  ShowForm();
  TZvCanvas canvas(400, 300, clWhite);
  ZvSetPaintTarget(&canvas);
  RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ZvSetPaintTarget(nullptr);
  EXPECT_EQ(canvas.GetPixel(5, 5), TColor(0x0000FF));
  EXPECT_EQ(canvas.GetPixel(8, 7), TColor(0x0000FF));
  EXPECT_NE(canvas.GetPixel(9, 8), TColor(0x0000FF));
  // Transparent: the picture's fuchsia pixels leave what lies below.
  image.Picture().Bitmap().SetPixel(0, 0, clFuchsia);
  image.SetTransparent(true);
  TZvCanvas again(400, 300, 0x00FF00);
  ZvSetPaintTarget(&again);
  RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ZvSetPaintTarget(nullptr);
  // Pixel 0, 0 of the picture falls on 5, 5 of the form and must not show its fuchsia, while its
  // neighbour at 6, 5 is still drawn.
  EXPECT_NE(again.GetPixel(5, 5), ColorToRGB(clFuchsia));
  EXPECT_EQ(again.GetPixel(6, 5), TColor(0x0000FF));
  EXPECT_FALSE(image.Picture().Bitmap().Transparent());  // the picture itself is unchanged
}

// CS9
TEST_F(PanelsTest, PaintBoxRunsOnPaintWithItsCanvas) {
  TPaintBox box(nullptr);
  box.SetParent(Form.get());
  box.SetBounds(10, 20, 30, 30);
  int paints = 0;
  box.OnPaint = [&](TObject* Sender) {
    auto* b = static_cast<TPaintBox*>(Sender);
    ASSERT_NE(b->Canvas(), nullptr);
    b->Canvas()->SetBrushColor(0x00FF00);
    b->Canvas()->FillRect(Rect(0, 0, 2, 2));
    ++paints;
  };
  ShowForm();
  // Showing the form may already have painted the box. Counting starts anew here, so the one
  // forced redraw must give exactly one call.
  paints = 0;
  TZvCanvas canvas(400, 300, clWhite);
  ZvSetPaintTarget(&canvas);
  RedrawWindow(Form->Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ZvSetPaintTarget(nullptr);
  EXPECT_EQ(paints, 1);
  // The handler fills 2 by 2 pixels from its own 0, 0. With the box at 10, 20 that covers 10 to 11
  // and 20 to 21, so 12, 22 keeps the white of the canvas.
  EXPECT_EQ(canvas.GetPixel(11, 21), TColor(0x00FF00));  // at the box's place on the form
  EXPECT_EQ(canvas.GetPixel(12, 22), TColor(clWhite));
}

// CS7: under a custom style a panel with ParentBackground has no fill.
TEST_F(PanelsTest, PanelFillFollowsParentBackgroundUnderAStyle) {
  TPanel panel(nullptr);
  panel.SetParent(Form.get());
  panel.SetBounds(0, 0, 50, 30);
  ShowForm();
  // Redraws the panel once onto a fresh canvas and counts the calls that begin with FillRect.
  // RDW_UPDATENOW paints before RedrawWindow returns, so the calls are complete when they are
  // counted.
  auto fills = [&] {
    TZvRecordingCanvas canvas(400, 300);
    ZvSetPaintTarget(&canvas);
    RedrawWindow(panel.Handle(), nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ZvSetPaintTarget(nullptr);
    int n = 0;
    for (auto& l : canvas.Calls) n += l.rfind("FillRect", 0) == 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(fills(), 1);
  TTestStyle style;
  TStyleManager::SetStyle(&style);
  EXPECT_EQ(fills(), 0);
  panel.SetParentBackground(false);
  EXPECT_EQ(fills(), 1);
  // The style is a local object, so the manager must let go of it before the test ends and the
  // object is destroyed.
  TStyleManager::SetStyle(nullptr);
}

}  // namespace
