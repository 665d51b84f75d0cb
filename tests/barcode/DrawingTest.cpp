/*
 * Barcodes are drawn on a canvas that records its calls as text, and the log is parsed back into
 * rectangles and texts whose pixel positions are checked. TBcDrawFixture holds the barcode and the
 * canvas; its Draw clears the log, draws, and passes the log to BcReadCalls. Most expected numbers
 * follow from the EAN-13 symbol at Modul 1: 11 modules of quiet zone, 95 of bars and spaces, and 7
 * of quiet zone, 113 in all. The picture tests at the end draw on a real image instead and compare
 * it with stored PNG files.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "BarcodeSupport.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "VclGraphics.h"

namespace {

// Edges as passed to FillRect, with right and bottom excluded, so a bar one module wide at Modul 1
// has R - L = 1. Color is six hex digits without the "#".
struct TBcDrawnRect {
  int L, T, R, B;
  std::string Color;
};
struct TBcDrawnText {
  int X, Y;
  std::string Text;
};

// What a barcode drew on a recording canvas: its rectangles and texts.
struct TBcDrawing {
  // In drawing order, with the spaces and quiet zones included, so the index follows the symbol
  // from its start.
  std::vector<TBcDrawnRect> Rects;
  std::vector<TBcDrawnText> Texts;
  // Bars are told from spaces by colour alone, so this works only while the barcode keeps its
  // black bar colour.
  std::vector<TBcDrawnRect> Bars() const {
    std::vector<TBcDrawnRect> r;
    for (const TBcDrawnRect& x : Rects)
      if (x.Color == "000000") r.push_back(x);
    return r;
  }
};

// regex_match has to cover the whole call, and calls of other kinds are skipped. Coordinates may
// be negative, because a symbol wider than its box can start left of the canvas.
TBcDrawing BcReadCalls(const std::vector<std::string>& ACalls) {
  TBcDrawing d;
  static const std::regex fill(R"(FillRect (-?\d+),(-?\d+),(-?\d+),(-?\d+) #([0-9a-fA-F]{6}))");
  static const std::regex text(R"(Text (-?\d+),(-?\d+) '(.*)' font .*)");
  std::smatch m;
  for (const std::string& call : ACalls) {
    if (std::regex_match(call, m, fill))
      d.Rects.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), m[5]});
    else if (std::regex_match(call, m, text))
      d.Texts.push_back({std::stoi(m[1]), std::stoi(m[2]), m[3]});
  }
  return d;
}

// An EAN-13 of "1234567890128" at Modul 1 in a box at (10, 5).
struct TBcDrawFixture {
  TAsBarcode Barcode{nullptr};
  TZvRecordingCanvas Target{400, 300};
  // Built from the address of Target, so it has to be declared after it.
  TCanvas Canvas{&Target};
  // Typ, Modul and Checksum keep their defaults (EAN-13, 1 and off), so the text has to carry its
  // own check digit.
  TBcDrawFixture(TOrientation AOrientation, int AWidth, int AHeight, TBarcodeOption AShow = bcoNone) {
    Barcode.SetText(u"1234567890128");
    Barcode.SetLeft(10);
    Barcode.SetTop(5);
    Barcode.SetWidth(AWidth);
    Barcode.SetHeight(AHeight);
    Barcode.SetOrientation(AOrientation);
    Barcode.SetShowText(AShow);
  }
  TBcDrawing Draw() {
    // Without this, a second drawing with the same fixture would be read together with the first.
    Target.Calls.clear();
    Barcode.DrawBarcode(Canvas);
    return BcReadCalls(Target.Calls);
  }
};

// One string for all four edges, so that a failed comparison shows the whole rectangle.
std::string BcRectText(const TBcDrawnRect& r) {
  return std::to_string(r.L) + "," + std::to_string(r.T) + "," + std::to_string(r.R) + "," + std::to_string(r.B);
}

TEST(BarcodeDrawing, FourOrientations) {
  // The first bar starts 11 modules in and the first digit's bar 16 modules in (11 of quiet zone,
  // 3 of guard, a space of 2). Left to right that is 10 + 11 = 21 and 10 + 16 = 26. In the
  // reversed directions the offset is taken from the far edge: 123 - 11 = 112 horizontally and 118
  // - 11 = 107 vertically.
  struct Case {
    TOrientation Orientation;
    int Width, Height;
    const char* FirstBar;  // the start guard's first bar, right and bottom excluded
    const char* DataBar;   // the first bar of the digits with the code shown
  } cases[] = {
      // Hanging from the top edge, left to right.
      {boHorizontal, 113, 60, "21,5,22,65", "26,5,27,55"},
      // Anchored at the right edge, top to bottom.
      {boVertical, 60, 113, "10,16,70,17", "20,21,70,22"},
      // Standing on the bottom edge, right to left.
      {boHorizontal180, 113, 60, "112,5,113,65", "107,15,108,65"},
      // Anchored at the left edge, bottom to top.
      {boVertical270, 60, 113, "10,107,70,108", "10,102,60,103"},
  };
  for (const Case& c : cases) {
    TBcDrawFixture f(c.Orientation, c.Width, c.Height);
    TBcDrawing d = f.Draw();
    // One rectangle for each element: 11 + 7 for the quiet zones, 3 + 5 + 3 for the guards, and 4
    // for each of the 12 encoded digits.
    EXPECT_EQ(d.Rects.size(), 77u);
    ASSERT_FALSE(d.Bars().empty());
    EXPECT_EQ(BcRectText(d.Bars()[0]), c.FirstBar) << c.Orientation;
    EXPECT_EQ(d.Bars().size(), 30u);  // 2 x 3 guards, 2 bars a digit

    f.Barcode.SetShowText(bcoCode);
    d = f.Draw();
    std::vector<TBcDrawnRect> bars = d.Bars();
    ASSERT_GE(bars.size(), 3u);
    // Index 2 is the first bar after the two bars of the start guard.
    EXPECT_EQ(BcRectText(bars[2]), c.DataBar) << c.Orientation;
    // The guard bars reach 5 modules further than the digits' bars.
    int guardLength = bars[0].R - bars[0].L, dataLength = bars[2].R - bars[2].L;
    if (c.Orientation == boHorizontal || c.Orientation == boHorizontal180)
      guardLength = bars[0].B - bars[0].T, dataLength = bars[2].B - bars[2].T;
    EXPECT_EQ(guardLength - dataLength, 5) << c.Orientation;
  }
}

TEST(BarcodeDrawing, AlignmentAndCanvasSize) {
  // The box is 100 wide and the symbol 113, so aligning right moves the start to 10 + 100 - 113 =
  // -3, and the first bar to -3 + 11 = 8.
  TBcDrawFixture f(boHorizontal, 100, 40);
  f.Barcode.SetAlignment(taRightJustify);
  TBcDrawing d = f.Draw();
  EXPECT_EQ(d.Rects.front().L, -3);  // 13 modules before Left
  EXPECT_EQ(d.Bars().front().L, 8);
  f.Barcode.SetAlignment(taCenter);
  EXPECT_EQ(f.Draw().Bars().front().L, 14);  // Nearest(21 - 6.5), halves to even

  struct Case {
    double Angle;
    int Width, Height, CanvasWidth, CanvasHeight;
  } cases[] = {{0, 100, 40, 100, 40}, {0, 101, 41, 102, 42}, {45, 100, 0, 71, 71}};
  for (const Case& c : cases) {
    TAsBarcode b(nullptr);
    b.SetAngle(c.Angle);
    b.SetWidth(c.Width);
    b.SetHeight(c.Height);
    EXPECT_EQ(b.CanvasWidth(), c.CanvasWidth) << c.Angle;
    EXPECT_EQ(b.CanvasHeight(), c.CanvasHeight) << c.Angle;
  }
  // The angle form draws as the horizontal one.
  TBcDrawFixture angle(boAngle, 113, 60);
  EXPECT_EQ(BcRectText(angle.Draw().Bars()[0]), "21,5,22,65");
}

TEST(BarcodeDrawing, CanvasStateGivenBack) {
  // A vertical symbol with both texts makes the drawing change the font's direction as well as its
  // size and colours, so there is something to give back.
  TBcDrawFixture f(boVertical, 60, 113, bcoBoth);
  f.Canvas.Font.SetName(u"Courier New");
  f.Canvas.Font.SetHeight(-20);
  f.Canvas.Font.SetColor(clGreen);
  f.Canvas.Pen.SetColor(clRed);
  f.Canvas.Pen.SetWidth(3);
  f.Canvas.Brush.SetColor(clLime);
  // Copies taken before drawing, so that each object is compared as a whole and not only in the
  // properties set above.
  TFont font = f.Canvas.Font;
  TPen pen = f.Canvas.Pen;
  TBrush brush = f.Canvas.Brush;
  f.Draw();
  EXPECT_TRUE(f.Canvas.Font == font);
  EXPECT_TRUE(f.Canvas.Pen == pen);
  EXPECT_TRUE(f.Canvas.Brush == brush);
  // The canvas underneath keeps a font of its own, which must be given back too and not just the
  // one in the TCanvas.
  EXPECT_EQ(S8(f.Target.Font().Name), "Courier New");
  // An encoding error is raised before anything is drawn.
  f.Barcode.SetText(u"12a");
  // The log still holds the successful drawing from above, and must be emptied for the check that
  // nothing was drawn.
  f.Target.Calls.clear();
  EXPECT_RAISES(f.Barcode.DrawBarcode(f.Canvas), Exception, u"Barcode must be numeric");
  EXPECT_TRUE(f.Target.Calls.empty());
}

TEST(BarcodeDrawing, EANDigits) {
  TBcDrawFixture f(boHorizontal, 113, 60, bcoCode);
  TBcDrawing full = f.Draw();
  ASSERT_EQ(full.Texts.size(), 13u);
  std::string digits;
  for (const TBcDrawnText& t : full.Texts) digits += t.Text;
  EXPECT_EQ(digits, "1234567890128");
  // The first digit stands in the quiet zone, six between the guards on
  // each side, left to right, all on the text line.
  EXPECT_LT(full.Texts[0].X, 21);
  // The start guard covers 21 to 24, six digits of 7 modules run to 66, the middle guard to 71,
  // and the other six digits to 113. Each digit has to start within its own half.
  for (int i = 1; i < 7; ++i) EXPECT_TRUE(full.Texts[i].X > 24 && full.Texts[i].X < 66) << i;
  for (int i = 7; i < 13; ++i) EXPECT_TRUE(full.Texts[i].X > 70 && full.Texts[i].X < 113) << i;
  for (int i = 1; i < 13; ++i) EXPECT_LT(full.Texts[i - 1].X, full.Texts[i].X);
  for (const TBcDrawnText& t : full.Texts) EXPECT_EQ(t.Y, 5 + 60 - 9);

  // Twelve digits with the check digit: the symbol of thirteen, twelve texts.
  f.Barcode.SetText(u"123456789012");
  f.Barcode.SetChecksum(true);
  TBcDrawing twelve = f.Draw();
  ASSERT_EQ(twelve.Bars().size(), full.Bars().size());
  for (size_t i = 0; i < full.Bars().size(); ++i) EXPECT_EQ(BcRectText(twelve.Bars()[i]), BcRectText(full.Bars()[i]));
  EXPECT_EQ(twelve.Texts.size(), 12u);

  // EAN-8: digits only for a text of eight.
  f.Barcode.SetTyp(bcCodeEAN8);
  // Checksum is still on, so these seven digits make a complete symbol. The texts are missing only
  // because the text itself is not eight long.
  f.Barcode.SetText(u"1234567");
  EXPECT_TRUE(f.Draw().Texts.empty());
  f.Barcode.SetText(u"12345670");
  TBcDrawing eight = f.Draw();
  ASSERT_EQ(eight.Texts.size(), 8u);
  EXPECT_GT(eight.Texts[0].X, 24);  // inside the start guard, none in the quiet zone
  // 2 x 3 guard bars and 2 bars for each of the 8 digits.
  EXPECT_EQ(eight.Bars().size(), 22u);
}

TEST(BarcodeDrawing, TypeNameAndPlainTexts) {
  TBcDrawFixture f(boHorizontal, 113, 60, bcoTyp);
  TBcDrawing d = f.Draw();
  ASSERT_EQ(d.Texts.size(), 1u);
  EXPECT_EQ(d.Texts[0].Text, "EAN13");
  // Two and a half character heights above the box: 5 points at 96 per
  // inch are 7 pixels.
  EXPECT_EQ(d.Texts[0].X, 10);
  // 2.5 x 7 = 17.5, rounded to 18, which puts the text above the top of the canvas at -13.
  EXPECT_EQ(d.Texts[0].Y, 5 - 18);
  EXPECT_EQ(d.Bars()[2].B, 5 + 60 - 10);  // the bars shortened all the same

  // Shown is the text after encoding has changed it. For "123" the check digit is 6, from 3 x 3 +
  // 2 + 1 x 3 = 14, and "1236" is already even, so no leading zero is added.
  struct Case {
    TBarcodeType Typ;
    const char16_t* Text;
    bool Checksum;
    const char* Shown;
  } cases[] = {{bcCode128B, u"Abc", false, "Abc"},
               {bcCodeEAN128C, u"123", true, "1236"},
               {bcCodeEAN128B, u"12", false, "12"},
               {bcCodeGS1_128, u"[01]95012345678903", false, "(01)95012345678903"}};
  for (const Case& c : cases) {
    f.Barcode.SetTyp(c.Typ);
    f.Barcode.SetText(c.Text);
    f.Barcode.SetChecksum(c.Checksum);
    f.Barcode.SetShowText(bcoBoth);
    TBcDrawing t = f.Draw();
    ASSERT_EQ(t.Texts.size(), 2u);
    // The code is drawn first and the type name second, so the index tells them apart.
    EXPECT_EQ(t.Texts[0].Text, c.Shown);
    EXPECT_EQ(t.Texts[1].Text, S8(f.Barcode.GetTypeName()));
  }
}

TEST(BarcodeDrawing, TextOriginsAndFont) {
  // The text starts at the corner where the symbol begins and runs along with it. The font's
  // orientation is in tenths of a degree and negative for clockwise, so -900 is a quarter turn.
  struct Case {
    TOrientation Orientation;
    int X, Y, FontOrientation;
  } cases[] = {{boHorizontal, 10, 5 + 60 - 18, 0},
               {boVertical, 10 + 18, 5, -900},
               {boHorizontal180, 10 + 113, 5 + 18, -1800},
               {boVertical270, 10 + 60 - 18, 5 + 60, -2700}};
  for (const Case& c : cases) {
    bool vertical = c.Orientation == boVertical || c.Orientation == boVertical270;
    TBcDrawFixture f(c.Orientation, vertical ? 60 : 113, vertical ? 60 : 60, bcoCode);
    if (c.Orientation == boHorizontal180) f.Barcode.SetWidth(113);
    f.Barcode.SetTyp(bcCode128B);
    f.Barcode.SetText(u"ABC");
    f.Barcode.SetModul(2);
    f.Target.Calls.clear();
    // DrawText is called directly because it leaves its font and brush on the canvas, where they
    // can be checked. DrawBarcode would have put the old ones back.
    f.Barcode.DrawText(f.Canvas);
    TBcDrawing d = BcReadCalls(f.Target.Calls);
    ASSERT_EQ(d.Texts.size(), 1u);
    EXPECT_EQ(d.Texts[0].X, c.X) << c.Orientation;
    EXPECT_EQ(d.Texts[0].Y, c.Y) << c.Orientation;
    EXPECT_EQ(f.Canvas.Font.Orientation(), c.FontOrientation);
    EXPECT_EQ(S8(f.Canvas.Font.Name()), "Arial");
    EXPECT_EQ(f.Canvas.Font.Color(), clBlack);
    EXPECT_EQ(f.Canvas.Brush.Color(), clWhite);
    // 5 points for each unit of Modul, which is 2 here.
    EXPECT_EQ(f.Canvas.Font.Size(96), 10);
  }
  TAsBarcode b(nullptr);
  b.SetModul(2.5);
  EXPECT_EQ(b.TextFontSize(), 12);  // Nearest(12.5)
  // The screen's resolution is shared by the whole program, so the old value is kept and restored
  // for the tests that follow.
  int ppi = Screen()->PixelsPerInch();
  Screen()->SetPixelsPerInch(120);
  // The size in points shrinks as the resolution grows: 12.5 x 96 / 120 = 10.
  EXPECT_EQ(b.TextFontSize(), 10);
  Screen()->SetPixelsPerInch(ppi);
}

// ---------------------------------------------------------------------------
// Pictures

void BcDrawInto(TZvCanvas& ACanvas, TBarcodeType ATyp, const UnicodeString& AText, TOrientation AOrientation,
                TRect ABox, double AModul, TBarcodeOption AShow) {
  // The barcode draws through a TCanvas laid over the caller's image, so several calls can put
  // their symbols on one picture. Checksum stays off, so the text has to be complete.
  TCanvas c(&ACanvas);
  TAsBarcode b(nullptr);
  b.SetTyp(ATyp);
  b.SetText(AText);
  b.SetOrientation(AOrientation);
  b.SetLeft(ABox.Left);
  b.SetTop(ABox.Top);
  // The box comes as edges while the barcode takes a size: 20 to 246 gives 226, which is 113
  // modules at Modul 2.
  b.SetWidth(ABox.Right - ABox.Left);
  b.SetHeight(ABox.Bottom - ABox.Top);
  b.SetModul(AModul);
  b.SetShowText(AShow);
  b.DrawBarcode(c);
}

TEST(BarcodePictures, EAN13FourOrientations) {
  TZvPictureFonts fonts;
  TZvCanvas image(560, 560, clWhite);
  // Modul 2: 226 pixels along, boxes 120 across.
  BcDrawInto(image, bcCodeEAN13, u"1234567890128", boHorizontal, Rect(20, 50, 246, 170), 2, bcoBoth);
  BcDrawInto(image, bcCodeEAN13, u"1234567890128", boVertical, Rect(400, 20, 520, 246), 2, bcoBoth);
  BcDrawInto(image, bcCodeEAN13, u"1234567890128", boHorizontal180, Rect(20, 300, 246, 420), 2, bcoBoth);
  BcDrawInto(image, bcCodeEAN13, u"1234567890128", boVertical270, Rect(400, 300, 520, 526), 2, bcoBoth);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/barcode/data/ean13-orientations.png"));
}

TEST(BarcodePictures, Code128AndGS1) {
  TZvPictureFonts fonts;
  TZvCanvas image(460, 260, clWhite);
  // Nine characters with start, check and stop make 11 x 11 + 13 = 134 modules, or 268 pixels, so
  // the symbol fits its 420 pixel box with room to spare.
  BcDrawInto(image, bcCode128B, u"Olvar 128", boHorizontal, Rect(20, 20, 440, 110), 2, bcoCode);
  // Modul 1.5 puts element edges between whole pixels, so this symbol also covers how widths are
  // rounded.
  BcDrawInto(image, bcCodeGS1_128, u"[01]95012345678903[10]AB1", boHorizontal, Rect(20, 140, 440, 240), 1.5, bcoCode);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/barcode/data/code128-gs1.png"));
}

}  // namespace
