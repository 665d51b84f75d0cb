// The drawing classes: fixed text metrics, DrawText, lines, transparent
// bitmaps, picture formats and image lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "VclGraphics.h"

namespace {

bool HasCall(const TZvRecordingCanvas& c, const std::string& s) {
  for (auto& l : c.Calls)
    if (l.find(s) != std::string::npos) return true;
  return false;
}

TEST(CanvasText, FixedMetricsScaleWithHeightAndBold) {
  TZvRecordingCanvas target(100, 100);
  TCanvas c(&target);
  EXPECT_EQ(c.TextWidth(u"Abc"), 21);
  EXPECT_EQ(c.TextHeight(u"Abc"), 13);
  c.Font.SetStyle(c.Font.Style() + TFontStyles{fsBold});
  EXPECT_EQ(c.TextWidth(u"Abc"), 24);
  c.Font = TFont{};
  c.Font.SetHeight(-22);
  EXPECT_EQ(c.TextWidth(u"Abc"), 42);
  EXPECT_EQ(c.TextHeight(u"x"), 26);
}

TEST(CanvasText, DrawTextFlags) {
  TZvRecordingCanvas target(300, 100);
  TCanvas c(&target);
  // Word break: each line 13 pixels.
  TRect r = Rect(0, 0, 60, 0);
  EXPECT_EQ(c.DrawText(u"one two three four", r, DT_CALCRECT | DT_WORDBREAK), 3 * 13);
  EXPECT_EQ(r.Bottom, 39);
  EXPECT_EQ(r.Width(), 49);  // "one two", the widest line
  r = Rect(0, 0, 300, 0);
  EXPECT_EQ(c.DrawText(u"a\nb", r, DT_CALCRECT), 26);
  EXPECT_EQ(c.DrawText(u"a\nb", r, DT_CALCRECT | DT_SINGLELINE), 13);
  // End ellipsis fits the width.
  r = Rect(0, 0, 50, 13);
  c.DrawText(u"A long caption", r, DT_END_ELLIPSIS | DT_SINGLELINE);
  EXPECT_TRUE(HasCall(target, "'A lo...'")) << target.Calls.back();
  EXPECT_LE(c.TextWidth(u"A lo..."), 50);
  // The prefix: "&N" draws N underlined; without prefix processing as it is.
  target.Calls.clear();
  r = Rect(10, 0, 100, 13);
  c.DrawText(u"&Next", r, DT_SINGLELINE);
  EXPECT_TRUE(HasCall(target, "Text 10,0 'Next'"));
  EXPECT_TRUE(HasCall(target, "Underline 0 'N'"));
  target.Calls.clear();
  c.DrawText(u"&Next", r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_TRUE(HasCall(target, "'&Next'"));
  EXPECT_FALSE(HasCall(target, "Underline"));
  // Alignment: right and centre.
  target.Calls.clear();
  r = Rect(0, 0, 100, 13);
  c.DrawText(u"ab", r, DT_SINGLELINE | DT_RIGHT);
  EXPECT_TRUE(HasCall(target, "Text 86,0 'ab'"));
}

TEST(CanvasLines, LineToLeavesTheEndPixel) {
  TZvCanvas image(20, 20, clWhite);
  TCanvas c(&image);
  c.Pen.SetColor(clRed);
  c.MoveTo(2, 5);
  c.LineTo(10, 5);
  EXPECT_EQ(image.GetPixel(2, 5), clRed);
  EXPECT_EQ(image.GetPixel(9, 5), clRed);
  EXPECT_EQ(image.GetPixel(10, 5), clWhite);
  EXPECT_EQ(c.PenPos(), (TPoint{10, 5}));
  // XOR twice gives the background back.
  c.Pen.SetMode(pmXor);
  c.Pen.SetColor(clWhite);
  c.MoveTo(0, 0);
  c.LineTo(5, 0);
  EXPECT_EQ(image.GetPixel(1, 0), clBlack);
  c.MoveTo(0, 0);
  c.LineTo(5, 0);
  EXPECT_EQ(image.GetPixel(1, 0), clWhite);
}

// Lines reaching far beyond the canvas (a stored width of two billion)
// draw what they draw inside it, at once: the pen's pattern in phase, its
// width kept, the clip honoured.
TEST(CanvasLines, LinesFarBeyondTheClipDrawOnlyTheirVisiblePart) {
  struct TCase {
    TPoint From, To;
    TPenStyle Style;
    int Width;
    std::function<bool(int, int)> Red;  // the pixels expected red
  };
  const int64_t far = 2000000000;
  const TCase cases[] = {
      {{-int(far), 5}, {int(far), 5}, psDash, 1, [&](int x, int y) { return y == 5 && (x + far) % 24 < 18; }},
      {{int(far), 5}, {-int(far), 5}, psDot, 1, [&](int x, int y) { return y == 5 && (far - x) % 2 == 0; }},
      {{7, -1000000000}, {7, 1000000000}, psSolid, 2, [](int x, int) { return x == 7 || x == 8; }},
      {{-1000000000, -1000000000}, {1000000000, 1000000000}, psSolid, 1, [](int x, int y) { return x == y; }},
      {{3, 2000000000}, {3, 4}, psSolid, 1, [](int x, int y) { return x == 3 && y > 4; }},
      {{-5, 30}, {-5, -30}, psSolid, 3, [](int, int) { return false; }},
  };
  for (const TCase& c : cases) {
    TZvCanvas image(20, 20, clWhite);
    TCanvas canvas(&image);
    canvas.Pen.SetColor(clRed);
    canvas.Pen.SetStyle(c.Style);
    canvas.Pen.SetWidth(c.Width);
    canvas.MoveTo(c.From.X, c.From.Y);
    canvas.LineTo(c.To.X, c.To.Y);
    EXPECT_EQ(canvas.PenPos(), c.To);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(image.GetPixel(x, y), c.Red(x, y) ? clRed : clWhite)
            << c.From.X << "," << c.From.Y << " at " << x << "," << y;
  }
  // A narrowed clip: nothing outside it, all of the line inside it.
  TZvCanvas image(20, 20, clWhite);
  TCanvas canvas(&image);
  canvas.Pen.SetColor(clRed);
  image.IntersectClipRect(Rect(5, 5, 10, 10));
  canvas.MoveTo(-int(far), 7);
  canvas.LineTo(int(far), 7);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(image.GetPixel(x, 7), x >= 5 && x < 10 ? clRed : clWhite) << x;
}

TEST(CanvasBitmaps, FuchsiaIsTransparent) {
  TZvCanvas image(10, 10, clRed);
  TCanvas c(&image);
  TBitmap b(2, 1);
  b.SetPixel(0, 0, clFuchsia);
  b.SetPixel(1, 0, clBlue);
  b.SetTransparent(true);
  c.Draw(3, 3, b);
  EXPECT_EQ(image.GetPixel(3, 3), clRed);
  EXPECT_EQ(image.GetPixel(4, 3), clBlue);
  b.SetTransparent(false);
  c.Draw(3, 3, b);
  EXPECT_EQ(image.GetPixel(3, 3), clFuchsia);
}

class PictureFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("olvar_pictures_" + std::to_string(getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  UnicodeString File(const char* AName) { return U16((dir / AName).string()); }
};

TEST_F(PictureFiles, BmpPngAndJpegRoundTrip) {
  TPicture p;
  p.Bitmap().SetSize(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) p.Bitmap().SetPixel(x, y, x < 4 ? clRed : clBlue);
  for (const char* name : {"a.bmp", "a.png", "a.JPG"}) {
    p.SaveToFile(File(name));
    TPicture q;
    q.LoadFromFile(File(name));
    ASSERT_EQ(q.Bitmap().Width(), 8) << name;
    ASSERT_EQ(q.Bitmap().Height(), 4) << name;
    bool lossy = std::string(name) == "a.JPG";
    for (auto [x, expect] : {std::pair{0, clRed}, std::pair{7, clBlue}}) {
      TColor got = q.Bitmap().Pixel(x, 1);
      if (lossy) {
        EXPECT_NEAR(GetRValue(got), GetRValue(expect), 40) << name;
        EXPECT_NEAR(GetBValue(got), GetBValue(expect), 40) << name;
      } else {
        EXPECT_EQ(got, expect) << name;
      }
    }
  }
  EXPECT_THROW(p.SaveToFile(File("a.xyz")), EInvalidGraphic);
  // A damaged file is refused, not read past its end.
  {
    TFileStream s(File("bad.bmp"), fmCreate);
    const char head[] = "BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xFF\x7F\0\0\x10\0\0\0\1\0\x18\0\0\0\0\0";
    s.WriteBuffer(head, sizeof head);
  }
  TPicture bad;
  EXPECT_THROW(bad.LoadFromFile(File("bad.bmp")), EInvalidGraphic);
  {
    TFileStream s(File("bad.png"), fmCreate);
    s.WriteBuffer("\x89PNG\r\n\x1a\n", 8);
  }
  EXPECT_THROW(bad.LoadFromFile(File("bad.png")), EInvalidGraphic);
  {
    TFileStream s(File("bad.jpg"), fmCreate);
    s.WriteBuffer("\xFF\xD8\xFF\xE0", 4);
  }
  EXPECT_THROW(bad.LoadFromFile(File("bad.jpg")), EInvalidGraphic);
}

TEST(ImageLists, AddMaskedCutsStripsAndDrawsEnabledAndDisabled) {
  TBitmap strip(64, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) strip.SetPixel(x, y, x % 16 == 0 ? clFuchsia : clGreen);
  TImageList list(nullptr);
  int changes = 0;
  TChangeLink link;
  link.OnChange = [&](TObject*) { ++changes; };
  list.RegisterChanges(&link);
  EXPECT_EQ(list.AddMasked(strip, clFuchsia), 0);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(changes, 1);
  TZvCanvas image(40, 20, clWhite);
  TCanvas c(&image);
  list.Draw(c, 0, 0, 2);
  EXPECT_EQ(image.GetPixel(0, 0), clWhite);  // masked
  EXPECT_EQ(image.GetPixel(1, 0), clGreen);
  list.Draw(c, 20, 0, 3, false);
  EXPECT_EQ(image.GetPixel(21, 0), ColorToRGB(clBtnShadow));
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(changes, 2);
  EXPECT_THROW(list.Delete(7), EInvalidOperation);
}

}  // namespace

// A size the image surface cannot take is refused, never a canvas without
// pixels that later drawing writes through.
TEST(CanvasSurface, SizeBeyondTheSurfaceLimitIsRefused) {
  EXPECT_THROW(TZvCanvas(40000, 10), EOutOfResources);
  TZvCanvas ok(32767, 1);
  ok.SetPixel(32766, 0, clRed);
  EXPECT_EQ(ok.GetPixel(32766, 0), clRed);
}

namespace {

int Count(TZvCanvas& C, TColor AColor) {
  int n = 0;
  for (int y = 0; y < C.Height(); ++y)
    for (int x = 0; x < C.Width(); ++x) n += C.GetPixel(x, y) == AColor;
  return n;
}

// Shapes fill inside in the brush and outline in the pen, and stay within
// their rectangle and the clip.
TEST(CanvasShapes, PolygonEllipseRoundRectAndCopy) {
  TZvCanvas image(40, 40, clWhite);
  TCanvas c(&image);
  c.Brush.SetColor(clRed);
  c.Pen.SetColor(clBlue);
  c.Ellipse(Rect(0, 0, 20, 20));
  EXPECT_EQ(image.GetPixel(10, 10), clRed);
  EXPECT_EQ(image.GetPixel(0, 0), clWhite);      // the corner is outside
  EXPECT_EQ(image.GetPixel(10, 0), clBlue);      // the top of the outline
  EXPECT_EQ(image.GetPixel(19, 10), clBlue);     // its right end
  int disc = Count(image, clRed) + Count(image, clBlue);
  EXPECT_NEAR(disc, 314, 30);                    // about pi r^2
  TZvCanvas tri(40, 40, clWhite);
  TCanvas t(&tri);
  t.Brush.SetColor(clRed);
  t.Pen.SetColor(clRed);
  t.Polygon({{0, 0}, {20, 0}, {0, 20}});
  EXPECT_NEAR(Count(tri, clRed), 200 + 20, 25);  // half of 20 x 20 and the edge
  EXPECT_EQ(tri.GetPixel(19, 19), clWhite);
  // Round corners leave the corner pixel, keep the middle of each side.
  TZvCanvas round(40, 40, clWhite);
  TCanvas r(&round);
  r.Brush.SetColor(clRed);
  r.Pen.SetColor(clBlue);
  r.RoundRect(Rect(0, 0, 30, 20), 10, 10);
  EXPECT_EQ(round.GetPixel(0, 0), clWhite);
  EXPECT_EQ(round.GetPixel(15, 0), clBlue);
  EXPECT_EQ(round.GetPixel(0, 10), clBlue);
  EXPECT_EQ(round.GetPixel(15, 10), clRed);
  // A copy, scaled, and only inside the clip.
  int saved = r.SaveDC();
  round.IntersectClipRect(Rect(30, 0, 40, 40));
  EXPECT_EQ(r.ClipRect(), Rect(30, 0, 40, 40));
  r.CopyRect(Rect(20, 20, 40, 40), t, Rect(0, 0, 20, 20));
  EXPECT_EQ(round.GetPixel(25, 21), clWhite);    // left of the clip
  EXPECT_EQ(round.GetPixel(31, 21), clRed);
  EXPECT_TRUE(r.RestoreDC(saved));
  EXPECT_EQ(r.ClipRect(), Rect(0, 0, 40, 40));
  EXPECT_FALSE(r.RestoreDC(saved));
}

}  // namespace
