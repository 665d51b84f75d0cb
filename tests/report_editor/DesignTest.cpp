// The design surface: rulers, corner marks, band outlines and captions,
// the sheet with margins, frame and column guides, zoom and the colour
// schemes; pictures of the surface.
#include <algorithm>

#include "EditorFixture.h"
#include "Metafile.h"
#include "WinSpool.h"

namespace {

// The recorded calls of one painted control.
std::vector<std::string> Painted(TWinControl* AControl) {
  // The canvas takes the control's own size, so the recorded coordinates are relative to the
  // control and not to the sheet or the form.
  TZvRecordingCanvas canvas(AControl->Width(), AControl->Height());
  ZvPaintControl(AControl, canvas);
  return canvas.Calls;
}

// Keeps only the text calls, in painting order, and cuts each before " font ", so that comparisons
// cover position and wording but not the font. A call without that part is kept whole, because
// substr then runs to the end.
std::vector<std::string> Texts(const std::vector<std::string>& ACalls) {
  std::vector<std::string> out;
  for (const std::string& c : ACalls)
    if (c.rfind("Text ", 0) == 0) out.push_back(c.substr(0, c.find(" font ")));
  return out;
}

}  // namespace

class TDesignSurfaceTest : public TEditorTest {
 protected:
  // A bare report AWidth pixels wide (at zoom 100) in the unit, no margins.
  void Sheet(TQRUnit AUnit, int AZoom, int AWidth = 768, int AHeight = 40) {
    // Zoom 100 and pixels come first so that AWidth and AHeight are taken as screen pixels. The
    // zoom and unit under test are set last and so apply to a sheet of known size.
    Rep->SetZoom(100);
    Rep->SetUnits(TQRUnit::Pixels);
    Rep->Page()->SetWidth(AWidth);
    Rep->Page()->SetLength(AHeight);
    // The fixture's SetUp leaves margins of 10 on each side; they are cleared here so that no
    // margin shifts the ruler grid.
    for (auto set : {&TQRPage::SetLeftMargin, &TQRPage::SetRightMargin, &TQRPage::SetTopMargin,
                     &TQRPage::SetBottomMargin})
      (Rep->Page()->*set)(0);
    Rep->SetZoom(AZoom);
    Rep->SetUnits(AUnit);
  }
};

TEST_F(TDesignSurfaceTest, RulerGridsFollowUnitAndZoom) {
  struct TCase {
    TQRUnit Unit;
    int Zoom;
    int Vertical;            // vertical grid lines (from the top edge down)
    std::string FirstText;   // the first number written, "" for none
    int Numbers;             // numbers along the top edge
  };
  // 768 px at zoom 100: 32 quarter inches, 8 numbers; zoom 40 keeps the 8
  // whole-inch lines of a sheet that is 40 % as wide; zoom 50 in
  // millimetres draws only the centimetre lines, unnumbered.
  const TCase cases[] = {
      {TQRUnit::Inches, 100, 32, "Text 98,2 '1'", 8},
      {TQRUnit::Inches, 40, 8, "Text 40,2 '1'", 8},
      {TQRUnit::MM, 100, 41, "Text 40,2 '1'", 20},
      {TQRUnit::MM, 50, 20, "", 0},
      {TQRUnit::Pixels, 100, 0, "", 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.Unit)) + " zoom " + std::to_string(c.Zoom));
    Sheet(c.Unit, c.Zoom);
    auto calls = Painted(Rep);
    int vertical = 0, numbers = 0;
    // A line counts as a vertical grid line only if it runs the full height of the sheet from y 0
    // and carries one of the two grid colours. This keeps the sheet's other lines out of the
    // count.
    for (const std::string& call : calls) {
      int x1, y1, x2, y2;
      if (std::sscanf(call.c_str(), "LineTo %d,%d-%d,%d", &x1, &y1, &x2, &y2) == 4 && x1 == x2 && y1 == 0 &&
          y2 == Rep->Height() && (call.find("#F9F9F9") != std::string::npos || call.find("#F0F0F0") != std::string::npos))
        ++vertical;
      int x, y;
      // Numbers along the top edge are written at y 2, which tells them from text elsewhere on the
      // sheet.
      if (std::sscanf(call.c_str(), "Text %d,%d", &x, &y) == 2 && y == 2) ++numbers;
    }
    EXPECT_EQ(vertical, c.Vertical);
    EXPECT_EQ(numbers, c.Numbers);
    auto texts = Texts(calls);
    // With no first text expected, no text of any kind may be painted, not merely none at the top
    // edge.
    if (c.FirstText.empty()) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts[0], c.FirstText);
    }
  }
}

// Quarter-inch lines stand 24 pixels apart at zoom 100, so every fourth one falls on a multiple of
// 96, and its number is written 2 pixels to the right: "1" at 98, "2" at 194. The eighth is
// expected at 770, beyond the 768 pixel sheet, and still appears among the recorded calls.
TEST_F(TDesignSurfaceTest, InchNumbersStandAtEveryFourthLineAndBandsWriteNone) {
  Sheet(TQRUnit::Inches, 100, 768, 200);
  TQRBand* band = Band(rbTitle, 60);
  auto texts = Texts(Painted(Rep));
  std::vector<std::string> top;
  for (const std::string& t : texts)
    if (t.find(",2 '") != std::string::npos) top.push_back(t);
  ASSERT_EQ(top.size(), 8u);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(top[i - 1], "Text " + std::to_string(i * 96 + 2) + ",2 '" + std::to_string(i) + "'");
  // The band draws the grid but no numbers: its only text is its caption.
  auto bandTexts = Texts(Painted(band));
  ASSERT_EQ(bandTexts.size(), 1u);
  EXPECT_NE(bandTexts[0].find("'Titulek'"), std::string::npos) << bandTexts[0];
}

// The expected captions are the Czech ones, in keeping with the "cs" that the fixture's locale
// probe returns.
TEST_F(TDesignSurfaceTest, CaptionsOutlineAndDisabledBands) {
  TQRBand* band = Band(rbDetail, 50);
  // Both are created with the report as owner, so the test never deletes them.
  auto* loop = new TQRLoopBand(Rep);
  loop->SetParent(Rep);
  loop->SetHeight(30);
  auto* sub = new TQRSubDetail(Rep);
  sub->SetParent(Rep);
  sub->SetHeight(30);
  sub->SetColumnarSubDetail(true);
  // This small canvas is used only to measure the height of the ruler font, from which the caption
  // positions below are computed.
  TZvRecordingCanvas probe(10, 10);
  TCanvas measure(&probe);
  measure.Font.SetName(QRRulerFontName);
  measure.Font.SetSize(QRRulerFontSize, 96);
  const int th = measure.TextHeight(u"W");
  struct TCase {
    TQRCustomBand* B;
    std::string Caption;
  };
  for (const TCase& c : {TCase{band, "Detail"}, TCase{loop, "Cyklický pruh"}, TCase{sub, "Opakovací část"}}) {
    auto texts = Texts(Painted(c.B));
    ASSERT_FALSE(texts.empty());
    // The caption must be the last text painted and stands th + 4 pixels above the bottom. If th
    // were 10, the band of height 50 would have it at y 36.
    EXPECT_EQ(texts.back(), "Text 2," + std::to_string(c.B->Height() - th - 4) + " '" + c.Caption + "'");
  }
  auto calls = Painted(band);
  const std::string pen = " pen #606060 w1 dot";
  // The band is 50 high, so its last pixel row is 49. Whole strings are compared here, pen
  // included, so a changed colour, width or style fails as well as a moved line. The top, bottom
  // and left edges are looked up.
  for (const std::string& edge : {"LineTo 0,0-" + std::to_string(band->Width()) + ",0",
                                  "LineTo 0,49-" + std::to_string(band->Width() - 1) + ",49", std::string("LineTo 0,0-0,49")})
    EXPECT_NE(std::find(calls.begin(), calls.end(), edge + pen), calls.end()) << edge;
  // Yields the first filled rectangle recorded, which is the band's background. If there is none
  // it yields an empty string, so the comparison fails instead of reading past the end.
  auto fill = [&](const std::vector<std::string>& ACalls) {
    auto it = std::find_if(ACalls.begin(), ACalls.end(), [](const std::string& c) { return c.rfind("FillRect ", 0) == 0; });
    return it == ACalls.end() ? std::string() : *it;
  };
  EXPECT_EQ(fill(calls), "FillRect 0,0," + std::to_string(band->Width()) + ",50 #FFFFFF");
  // Disabling changes only the expected fill colour, from white to grey; the rectangle stays the
  // same.
  band->SetBandEnabled(false);
  EXPECT_EQ(fill(Painted(band)), "FillRect 0,0," + std::to_string(band->Width()) + ",50 #C0C0C0");
}

TEST_F(TDesignSurfaceTest, CornerMarksOfAPanel) {
  TQRBand* band = Band(rbTitle, 40);
  TQRLabel* other = Label(band, 50, 5);
  const int w = band->Width(), h = band->Height();
  auto R = [](int l, int t, int r, int b) {
    return "FillRect " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b) + " #808080";
  };
  // A hook: two recorded segments, as one string per segment.
  auto P = [](std::vector<std::pair<int, int>> pts) {
    // Segment i joins point i to point i + 1, so the three points of a hook give segments 0 and 1.
    auto seg = [&](int i) {
      return "LineTo " + std::to_string(pts[i].first) + "," + std::to_string(pts[i].second) + "-" +
             std::to_string(pts[i + 1].first) + "," + std::to_string(pts[i + 1].second);
    };
    return seg(0) + "|" + seg(1);
  };
  // The squares are listed top left, bottom left, top right, bottom right, in the same order as
  // the hooks. With h = 40 the bottom left one is "0,34,5,39": five pixels each way, ending at h -
  // 1.
  const std::vector<std::string> squares = {R(0, 0, 5, 5), R(0, h - 6, 5, h - 1), R(w - 5, 0, w - 1, 5), R(w - 5, h - 6, w - 1, h - 1)};
  // Each hook runs along one edge into the corner pixel and out along the other edge. With h = 40
  // the bottom left one goes from 0,36 to 0,39 and on to 3,39.
  const std::vector<std::string> hooks = {P({{0, 3}, {0, 0}, {3, 0}}), P({{0, h - 4}, {0, h - 1}, {3, h - 1}}),
                                          P({{w - 4, 0}, {w - 1, 0}, {w - 1, 3}}), P({{w - 4, h - 1}, {w - 1, h - 1}, {w - 1, h - 4}})};
  // Compares only the start of a call, so whatever is recorded after the coordinates of a line,
  // such as its pen, plays no part.
  auto has1 = [](const std::vector<std::string>& calls, const std::string& what) {
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(what, 0) == 0; });
  };
  // Splits a hook at the bar and demands both segments, which may stand anywhere in the recording.
  // A square has no bar and is looked up as it is.
  auto has = [&](const std::vector<std::string>& calls, const std::string& what) {
    size_t bar = what.find('|');
    if (bar == std::string::npos) return has1(calls, what);
    return has1(calls, what.substr(0, bar)) && has1(calls, what.substr(bar + 1));
  };
  // In the editor, selected alone: hooks only; with another: filled too.
  Editor->Select(band, false);
  auto calls = Painted(band);
  for (const std::string& hook : hooks) EXPECT_TRUE(has(calls, hook)) << hook;
  for (const std::string& sq : squares) EXPECT_FALSE(has(calls, sq)) << sq;
  // Passing true adds the label to the selection and keeps the band in it, which is what brings
  // out the filled squares. The band must be painted again, since calls is a snapshot of one
  // painting.
  Editor->Select(other, true);
  calls = Painted(band);
  for (const std::string& sq : squares) EXPECT_TRUE(has(calls, sq)) << sq;
  for (const std::string& hook : hooks) EXPECT_TRUE(has(calls, hook)) << hook;
  // Outside an editor: no marks.
  Rep->SetParent(Form.get());
  calls = Painted(band);
  for (const std::string& hook : hooks) EXPECT_FALSE(has(calls, hook)) << hook;
  // Puts the report back under the editor, where SetUp had placed it.
  Rep->SetParent(Editor);
}

// Zoom 300 is accepted, while after 0 or 301 the zoom reads 100. Resizing the report writes
// through to the page only while the paper size is custom, as the fixture sets it.
TEST_F(TDesignSurfaceTest, ZoomBoundsAndCustomPaper) {
  for (int z : {0, 301}) {
    Rep->SetZoom(z);
    EXPECT_EQ(Rep->Zoom(), 100) << z;
  }
  Rep->SetZoom(300);
  EXPECT_EQ(Rep->Zoom(), 300);
  // At zoom 100 and in pixels the new bounds and the page size are the same numbers, so 500 by 320
  // can be compared directly.
  Rep->SetZoom(100);
  Rep->SetBounds(Rep->Left(), Rep->Top(), 500, 320);
  EXPECT_DOUBLE_EQ(Rep->Page()->Width(), 500);
  EXPECT_DOUBLE_EQ(Rep->Page()->Length(), 320);
  Rep->Page()->SetPaperSize(TQRPaperSize::A4);
  // The A4 width is read before the resize, because with a fixed paper size the new bounds must
  // leave it unchanged.
  double w = Rep->Page()->Width();
  Rep->SetBounds(Rep->Left(), Rep->Top(), 450, 300);
  EXPECT_DOUBLE_EQ(Rep->Page()->Width(), w);
}

// 16 and 256 colours select the low scheme, -1 and 65536 the high one. The scheme lives in global
// variables, and the test ends with the high scheme set in them.
TEST_F(TDesignSurfaceTest, ScreenColoursChooseTheScheme) {
  struct TCase {
    int Colors;
    TPenStyle Minor, Margin, Band;
    TColor MinorColor;
  };
  for (const TCase& c : {TCase{256, psDot, psDash, psSolid, clSilver}, TCase{16, psDot, psDash, psSolid, clSilver},
                         TCase{-1, psSolid, psDot, psDot, TColor(0xF9F9F9)}, TCase{65536, psSolid, psDot, psDot, TColor(0xF9F9F9)}}) {
    // The colour count is put back as soon as the scheme has been chosen. The QR variables keep
    // the chosen values, so they can still be checked afterwards.
    int old = ZvSetScreenNumColors(c.Colors);
    SetQRColorScheme();
    ZvSetScreenNumColors(old);
    EXPECT_EQ(QRRulerMinorPenStyle, c.Minor) << c.Colors;
    EXPECT_EQ(QRMarginPenStyle, c.Margin) << c.Colors;
    EXPECT_EQ(QRBandFramePenStyle, c.Band) << c.Colors;
    EXPECT_EQ(QRRulerMinorColor, c.MinorColor) << c.Colors;
  }
  SetQRLoColor();
  EXPECT_EQ(QRRulerMajorColor, clSilver);
  EXPECT_EQ(QRRulerFontColor, clSilver);
  EXPECT_EQ(QRMarginColor, clGray);
  EXPECT_EQ(QRBandFrameColor, clGray);
  SetQRHiColor();
  // 15790320 is 0xF0F0F0, one of the two grid colours the ruler test looks for. Likewise 7368816
  // is 0x707070, and 6316128 below is 0x606060, the colour of the dotted band outline.
  EXPECT_EQ(QRRulerMajorColor, TColor(15790320));
  EXPECT_EQ(QRRulerFontColor, TColor(7368816));
  EXPECT_EQ(QRMarginColor, TColor(0xFF8080));
  EXPECT_EQ(QRBandFrameColor, TColor(6316128));
  EXPECT_EQ(QRRulerFontName, u"Small Fonts");
  EXPECT_EQ(QRRulerFontSize, 6);
}

// The guides lie at x 20 and 420 - 20 - 1 = 399, and at y 30 and 300 - 15 - 1 = 284. Each column
// is (420 - 40 - 20) / 2 = 180 wide, so the first ends at 200 and the second starts at 220.
TEST_F(TDesignSurfaceTest, MarginsFrameAndColumnGuides) {
  Rep->Page()->SetWidth(420);
  Rep->Page()->SetLength(300);
  Rep->Page()->SetLeftMargin(20);
  Rep->Page()->SetRightMargin(20);
  Rep->Page()->SetTopMargin(30);
  Rep->Page()->SetBottomMargin(15);
  Rep->Page()->SetColumns(2);
  Rep->Page()->SetColumnSpace(20);
  // The frame runs over the same coordinates as the margin rectangle. Pen colour tells the two
  // apart in the recording: #000000 for the frame, #FF8080 for the margins.
  Rep->Frame()->SetDrawTop(true);
  Rep->Frame()->SetDrawBottom(true);
  Rep->Frame()->SetDrawLeft(true);
  Rep->Frame()->SetDrawRight(true);
  Rep->SetUnits(TQRUnit::Pixels);
  auto calls = Painted(Rep);
  // Margin rectangle (a polyline in the margin pen), the frame's sides and
  // per gap the end of column 1 (20 + 180) and the start of column 2.
  for (const char* line : {"LineTo 20,30-399,30 pen #FF8080 w1 dot", "LineTo 399,30-399,284 pen #FF8080 w1 dot",
                           "LineTo 399,284-20,284 pen #FF8080 w1 dot", "LineTo 20,284-20,30 pen #FF8080 w1 dot","LineTo 20,30-399,30 pen #000000", "LineTo 20,284-399,284 pen #000000",
                           "LineTo 20,30-20,284 pen #000000", "LineTo 399,30-399,284 pen #000000",
                           "LineTo 200,0-200,30 pen #FF8080 w1 dot", "LineTo 220,0-220,30 pen #FF8080 w1 dot"})
    EXPECT_NE(std::find_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(line, 0) == 0; }),
              calls.end())
        << line;
}

TEST_F(TDesignSurfaceTest, ThePreparedFirstPageCoversTheSheet) {
  auto* page = new TMetafile;
  page->SetWidth(100);
  page->SetHeight(50);
  {
    // The inner block ends the metafile canvas before the page is used, since a metafile receives
    // its drawing when its canvas is destroyed.
    TMetafileCanvas mc(*page, 0);
    mc.Brush.SetColor(clRed);
    // The pen is red too, so that the rectangle's outline does not leave another colour at the
    // edges where pixels are sampled.
    mc.Pen.SetColor(clRed);
    mc.Rectangle(Rect(0, 0, 100, 50));
  }
  Rep->SetPreviewPage(page);
  // Pixels are read back here, so a real canvas takes the place of the recording one. The 100 by
  // 50 page has to be stretched for red to reach the middle and the far corner of the larger
  // sheet.
  TZvCanvas canvas(Rep->Width(), Rep->Height());
  ZvPaintControl(Rep, canvas);
  for (TPoint p : {TPoint{1, 1}, TPoint{Rep->Width() / 2, Rep->Height() / 2}, TPoint{Rep->Width() - 2, Rep->Height() - 2}})
    EXPECT_EQ(canvas.GetPixel(p.X, p.Y), clRed) << p.X << "," << p.Y;
  // Takes the page off the report again before the fixture is torn down.
  Rep->SetPreviewPage(nullptr);
}
