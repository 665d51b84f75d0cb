// The cell text writer (positions, the right limit, the bitmap path for a
// dithered brush), the shared bitmap's users, the removal of a pending
// quit message, the indicator images and the title text rectangle.
#include "DbGridFixture.h"
#include "VclGraphics.h"

namespace {

class WriterTest : public DbGridTest {
 protected:
  // The first text line WriteText records.
  std::string Written(TRect R, int DX, TAlignment A, int RightLimit = 1000, const UnicodeString& T = u"abc") {
    TZvRecordingCanvas rc(200, 40);
    TCanvas c(&rc);
    WriteText(c, R, DX, 2, T, A, false, RightLimit);
    std::string clip, text;
    for (auto& l : rc.Calls) {
      if (l.rfind("Clip", 0) == 0 && clip.empty()) clip = l;
      if (l.rfind("Text", 0) == 0 && text.empty()) text = l.substr(0, l.find(" font"));
    }
    return clip + " | " + text;
  }
};

TEST_F(WriterTest, TextPositionsForEachAlignment) {
  // "abc" is 21 pixels wide; DX 9.
  EXPECT_EQ(Written(Rect(0, 0, 100, 20), 9, taLeftJustify), "Clip 0,0,100,20 | Text 9,2 'abc'");
  EXPECT_EQ(Written(Rect(0, 0, 100, 20), 9, taRightJustify), "Clip 0,0,100,20 | Text 67,2 'abc'");
  EXPECT_EQ(Written(Rect(0, 0, 100, 20), 9, taCenter), "Clip 0,0,100,20 | Text 35,2 'abc'");
  // A cell past the right limit is clipped there.
  EXPECT_EQ(Written(Rect(0, 0, 100, 20), 9, taLeftJustify, 60), "Clip 0,0,60,20 | Text 9,2 'abc'");
}

TEST_F(WriterTest, ADitheredBrushGoesThroughTheSharedBitmap) {
  UsesBitmap();
  ZvSetNearestColorFunc([](TCanvas&, TColor C) { return C ^ 1; });
  TZvRecordingCanvas rc(200, 40);
  TCanvas c(&rc);
  WriteText(c, Rect(10, 5, 90, 25), 4, 2, u"abc", taLeftJustify, false, 1000);
  ZvSetNearestColorFunc(nullptr);
  EXPECT_TRUE(Has(rc.Calls, "CopyRect 10,5,90,25 from 0,0,80,20"));
  ASSERT_TRUE(ZvGridDrawBitmap());
  EXPECT_GE(ZvGridDrawBitmap()->Width(), 80);
  ReleaseBitmap();
}

TEST_F(WriterTest, TheSharedBitmapLivesWhileAGridUsesIt) {
  auto* a = new TTestDBGrid(nullptr);
  auto* b = new TTestDBGrid(nullptr);
  TBitmap* shared = ZvGridDrawBitmap();
  ASSERT_TRUE(shared);
  delete a;
  EXPECT_EQ(ZvGridDrawBitmap(), shared);
  delete b;
  EXPECT_EQ(ZvGridDrawBitmap(), nullptr);
}

TEST_F(WriterTest, KillMessageReportsARemovedQuitAgain) {
  PostQuitMessage(3);
  KillMessage(0, WM_QUIT);
  MSG m;
  ASSERT_TRUE(PeekMessageW(m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(WriterTest, TheIndicatorImagesAreAddedOnceWithBothSizes) {
  InitImageCollection();
  InitImageCollection();
  TImageCollection* c = ZvIndicatorImages();
  ASSERT_TRUE(c);
  ASSERT_EQ(c->Count(), 5);
  EXPECT_EQ(c->Name(0), u"DBGARROW");
  EXPECT_EQ(c->Name(4), u"DBMULTIARROW");
  EXPECT_EQ(c->VariantCount(2), 2);
  // 96 PPI asks for 13 pixels, 192 PPI for 26.
  EXPECT_EQ(c->BestVariant(0, 13, 13)->Width(), 13);
  EXPECT_EQ(c->BestVariant(0, 26, 26)->Width(), 26);
  EXPECT_EQ(c->BestVariant(0, 20, 20)->Width(), 26);
}

TEST_F(WriterTest, TheUnitsLastEndFreesTheCollectionAndItsPictures) {
  // The program's start of the unit holds it; two more starts and ends
  // leave the collection, the program's end frees it and the pictures.
  InitImageCollection();
  ZvVclDBGridsInit();
  ZvVclDBGridsInit();
  ZvVclDBGridsDone();
  ZvVclDBGridsDone();
  EXPECT_TRUE(ZvIndicatorImages());
  ZvVclDBGridsDone();
  EXPECT_FALSE(ZvIndicatorImages());
  EXPECT_FALSE(FindResourceW(HInstance(), u"DBGARROW", RT_RCDATA));
  ZvVclDBGridsInit();
  InitImageCollection();
  EXPECT_EQ(ZvIndicatorImages()->VariantCount(0), 2);
}

TEST_F(WriterTest, TitleTextRectangles) {
  TZvRecordingCanvas rc(200, 40);
  TCanvas c(&rc);
  const TRect cell = Rect(0, 0, 100, 20);
  struct TCase {
    TAlignment A;
    TGridDrawState S;
    const char16_t* Text;
    int Left, Right;
  } cases[] = {
      {taLeftJustify, {gdSortMarker}, u"abc", 3, 24},
      {taRightJustify, {gdSortMarker}, u"abc", 63, 84},
      {taCenter, {gdSortMarker}, u"abc", 33, 54},
      {taLeftJustify, {}, u"abc", 3, 24},
      {taRightJustify, {}, u"abc", 76, 97},
      // Wider than the cell: cut to the width less 6 and the marker room.
      {taCenter, {gdSortMarker}, u"abcdefghijklmnopq", 3, 84},
  };
  for (const TCase& t : cases) {
    const TRect r = CalcTitleTextRect(c, cell, t.S, t.Text, t.A);
    EXPECT_EQ(r.Left, t.Left) << U8(t.Text) << " " << t.A;
    EXPECT_EQ(r.Right, t.Right) << U8(t.Text) << " " << t.A;
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Bottom, 20);
  }
}

TEST_F(WriterTest, SortMarkersAreSevenPixelsCachedPerKind) {
  TZvDBGridPainter p;
  TZvCanvas image(20, 20, clWhite);
  TCanvas c(&image);
  p.DrawSortMarker(1, Rect(2, 0, 12, 20), c);
  p.DrawSortMarker(1, Rect(2, 0, 12, 20), c);
  EXPECT_EQ(p.BitmapsMade(), 1);
  // The downward triangle: its broad side at the top (row 7 of the cell).
  EXPECT_EQ(c.Pixel(2, 7), ColorToRGB(clWindowText));
  EXPECT_EQ(c.Pixel(8, 7), ColorToRGB(clWindowText));
  EXPECT_EQ(c.Pixel(2, 9), clWhite);
  EXPECT_EQ(c.Pixel(5, 9), ColorToRGB(clWindowText));
  p.DrawSortMarker(0, Rect(2, 0, 12, 20), c);
  EXPECT_EQ(p.BitmapsMade(), 2);
}

}  // namespace
