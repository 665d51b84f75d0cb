// The canvas's mirror mode for right-to-left layouts: fills, lines, pixels
// and the clip land mirrored; texts and pictures keep their pixels' order
// inside a mirrored box (right-anchored where they were left-anchored).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PictureFonts.h"
#include "VclGraphics.h"

namespace {

constexpr int kMirrorW = 120, kMirrorH = 30;

// A scene drawn once as it is and once mirrored over the whole width;
// Box, when not empty, is a block whose pixels must keep their order.
struct TMirrorScene {
  const char* Name;
  std::function<void(TCanvas&)> Draw;
  TRect Box;
};

// What the mirrored canvas must show: the plain picture mirrored, the box's
// block carried over unmirrored to its mirrored place.
TColor MirrorExpected(const TZvCanvas& APlain, const TRect& ABox, int X, int Y) {
  const int boxLeft = kMirrorW - ABox.Right;
  if (!ABox.IsEmpty() && X >= boxLeft && X < boxLeft + ABox.Width() && Y >= ABox.Top && Y < ABox.Bottom)
    return APlain.GetPixel(ABox.Left + X - boxLeft, Y);
  return APlain.GetPixel(kMirrorW - 1 - X, Y);
}

TEST(CanvasMirror, ShapesMirrorWhileTextsAndPicturesStayUpright) {
  TZvPictureFonts fonts;
  TBitmap arrow;
  arrow.SetSize(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) arrow.SetPixel(x, y, x <= y ? clRed : clYellow);
  const TMirrorScene scenes[] = {
      {"fill", [](TCanvas& c) { c.Brush.SetColor(clBlue), c.FillRect(Rect(3, 2, 40, 12)); }, {}},
      {"frame and focus rectangle",
       [](TCanvas& c) {
         c.Brush.SetColor(clGreen), c.FrameRect(Rect(10, 1, 50, 20));
         c.DrawFocusRect(Rect(60, 4, 90, 25));
       },
       {}},
      {"slanted line and grid lines",
       [](TCanvas& c) {
         c.Pen.SetColor(clRed), c.MoveTo(2, 2), c.LineTo(70, 27);
         c.PolyPolyline({{20, 0}, {20, 30}, {0, 15}, {100, 15}}, {2, 2});
       },
       {}},
      {"pixels and a round rectangle",
       [](TCanvas& c) {
         c.SetPixel(0, 0, clRed), c.SetPixel(5, 7, clBlue);
         c.Brush.SetColor(clAqua), c.RoundRect(Rect(30, 3, 80, 26), 8, 8);
       },
       {}},
      {"a clipped fill",
       [](TCanvas& c) {
         c.Target()->IntersectClipRect(Rect(0, 0, 30, kMirrorH));
         c.Brush.SetColor(clBlue), c.FillRect(Rect(10, 5, 60, 20));
       },
       {}},
      {"text at a point",
       [](TCanvas& c) {
         c.Brush.SetColor(clYellow);
         c.TextOut(8, 4, u"Abc");
       },
       Rect(8, 4, 8 + ZvTextMetrics().TextWidth(TFont(), u"Abc"), 4 + ZvTextMetrics().TextHeight(TFont()))},
      {"a picture", [&arrow](TCanvas& c) { c.Draw(12, 6, arrow); }, Rect(12, 6, 18, 11)},
  };
  for (const TMirrorScene& s : scenes) {
    SCOPED_TRACE(s.Name);
    TZvCanvas plain(kMirrorW, kMirrorH), mirrored(kMirrorW, kMirrorH);
    {
      TCanvas c(&plain);
      s.Draw(c);
    }
    mirrored.SetMirror(0, kMirrorW);
    {
      TCanvas c(&mirrored);
      s.Draw(c);
    }
    int differing = 0;
    for (int y = 0; y < kMirrorH; ++y)
      for (int x = 0; x < kMirrorW; ++x) differing += mirrored.GetPixel(kMirrorW - 1 - x, y) != MirrorExpected(plain, s.Box, x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST(CanvasMirror, DrawTextIsRightAnchoredInTheMirroredRectangleAndClipped) {
  TZvPictureFonts fonts;
  const int w = ZvTextMetrics().TextWidth(TFont(), u"Abc");
  // Left-aligned text in a rectangle shows at the mirrored rectangle's
  // right end; right-aligned at its left end; a text longer than the
  // rectangle is cut at the rectangle's mirrored edge.
  struct TMirrorTextCase {
    uint32_t Flags;
    const char16_t* Text;
    int PlainLeft;  // where the unmirrored canvas puts the same pixels
  } cases[] = {
      {DT_SINGLELINE, u"Abc", 70 - w},
      {DT_SINGLELINE | DT_RIGHT, u"Abc", 20},
  };
  for (const TMirrorTextCase& t : cases) {
    SCOPED_TRACE(t.Flags);
    TZvCanvas expected(kMirrorW, kMirrorH), mirrored(kMirrorW, kMirrorH);
    TCanvas e(&expected);
    TRect at = Rect(t.PlainLeft, 5, t.PlainLeft + w, 20);
    e.DrawText(t.Text, at, DT_SINGLELINE);
    mirrored.SetMirror(0, kMirrorW);
    TCanvas m(&mirrored);
    TRect r = Rect(kMirrorW - 70, 5, kMirrorW - 20, 20);  // mirrored: 20..70
    m.DrawText(t.Text, r, t.Flags);
    mirrored.ResetMirror();
    int differing = 0, inked = 0;
    for (int y = 0; y < kMirrorH; ++y)
      for (int x = 0; x < kMirrorW; ++x) {
        differing += mirrored.GetPixel(x, y) != expected.GetPixel(x, y);
        inked += expected.GetPixel(x, y) != clWhite;
      }
    EXPECT_GT(inked, 20);
    EXPECT_EQ(differing, 0);
  }
  // The clip of a long text: nothing beyond the mirrored rectangle.
  TZvCanvas c(kMirrorW, kMirrorH);
  c.SetMirror(0, kMirrorW);
  TCanvas m(&c);
  TRect r = Rect(kMirrorW - 40, 5, kMirrorW - 20, 20);
  m.DrawText(u"Abcdefghijkl", r, DT_SINGLELINE);
  c.ResetMirror();
  int outside = 0;
  for (int y = 0; y < kMirrorH; ++y)
    for (int x = 0; x < kMirrorW; ++x) outside += (x < 20 || x >= 40) && c.GetPixel(x, y) != clWhite;
  EXPECT_EQ(outside, 0);
}

TEST(CanvasMirror, ClipOriginAndSavedStateFollowTheMirror) {
  TZvRecordingCanvas c(200, 50);
  c.SetOrigin(10, 0);
  // The columns 0..100 of the control at 10: surface 10..110.
  c.SetMirror(0, 100);
  EXPECT_EQ(c.Calls.back(), "Mirror 0,100");
  EXPECT_EQ(c.MirroredRect(Rect(0, 0, 30, 5)), Rect(70, 0, 100, 5));
  c.IntersectClipRect(Rect(0, 0, 30, 50));
  EXPECT_EQ(c.SurfaceClip(), Rect(80, 0, 110, 50));
  EXPECT_EQ(c.ClipRect(), Rect(0, 0, 30, 50));
  const int saved = c.SaveDC();
  c.ResetMirror();
  EXPECT_FALSE(c.Mirrored());
  EXPECT_EQ(c.ClipRect(), Rect(70, 0, 100, 50));
  c.RestoreDC(saved);
  EXPECT_TRUE(c.Mirrored());
  c.SetPixel(0, 3, clRed);
  EXPECT_EQ(c.GetPixel(0, 3), clRed);
  c.ResetMirror();
  EXPECT_EQ(c.GetPixel(99, 3), clRed);
}

}  // namespace
