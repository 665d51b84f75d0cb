// Our chart renderer: the kinds of series with their legends against a
// reviewed picture, the palette, the high-resolution bitmap and the flat
// (not 3-D) drawing.
#include <vector>

#include "PictureCompare.h"
#include "PictureFonts.h"
#include "TestSupport.h"
#include "uZCLChart.h"

namespace {

void Bars(TZCLChart& AChart, TZCLMultiBar AMode) {
  const double values[2][4] = {{3, 5, 2, 4}, {2, 1, 3, 2}};
  const char16_t* labels[] = {u"Q1", u"Q2", u"Q3", u"Q4"};
  for (int s = 0; s < 2; ++s) {
    TZCLChartSeries* series = AChart.AddSeries(skBar);
    series->Title = s == 0 ? u"Příjmy" : u"Výdaje";
    series->MultiBar = AMode;
    for (int i = 0; i < 4; ++i) series->AddBar(values[s][i], labels[i], clTeeColor);
  }
}

TEST(ChartRenderer, TheKindsOfSeriesWithTheirLegends) {
  TZvPictureFonts fonts;
  TZvCanvas canvas(900, 520, clWhite);
  TCanvas c(&canvas);
  auto tile = [](int i) { return Rect((i % 3) * 300, (i / 3) * 260, (i % 3) * 300 + 300, (i / 3) * 260 + 260); };
  {
    TZCLChart chart(nullptr);
    chart.TitleText = u"Vedle sebe";
    chart.LegendTitleText = u"Řady";
    chart.LegendCheckBoxes = true;
    Bars(chart, TZCLMultiBar::Side);
    chart.Draw(c, tile(0));
  }
  {
    TZCLChart chart(nullptr);
    chart.TitleText = u"Na sobě";
    chart.FootText = u"2026";
    Bars(chart, TZCLMultiBar::Stacked);
    chart.Series(0)->MarksStyle = smsLabelValue;
    chart.Draw(c, tile(1));
  }
  {
    TZCLChart chart(nullptr);
    chart.TitleText = u"Čára";
    chart.View3D = false;
    TZCLChartSeries* line = chart.AddSeries(skFastLine);
    line->Title = u"Kurz";
    for (int i = 0; i < 6; ++i) line->Add(25 + (i % 3) * 0.5 - i * 0.25, u"", clTeeColor);
    chart.Draw(c, tile(2));
  }
  {
    TZCLChart chart(nullptr);
    chart.TitleText = u"Koláč";
    TZCLChartSeries* pie = chart.AddSeries(skPie);
    pie->Circled = true;
    pie->MarksStyle = smsPercent;
    pie->AddPie(50, u"Praha", clTeeColor);
    pie->AddPie(30, u"Brno", clTeeColor);
    pie->AddPie(20, u"Ostrava", clTeeColor);
    chart.Draw(c, tile(3));
  }
  {
    TZCLChart chart(nullptr);
    chart.TitleText = u"Gantt";
    chart.LegendVisible = false;
    TZCLChartSeries* g = chart.AddSeries(skGantt);
    g->AddGanttColor(1, 4, 1, u"Návrh", clTeeColor);
    g->AddGanttColor(3, 8, 2, u"Vývoj", clTeeColor);
    g->AddGanttColor(7, 10, 3, u"Test", clRed);
    chart.Draw(c, tile(4));
  }
  {
    TZCLChart chart(nullptr);
    chart.TitleText = u"Černobíle";
    chart.Monochrome = true;
    Bars(chart, TZCLMultiBar::Stacked100);
    chart.Draw(c, tile(5));
  }
  EXPECT_TRUE(ZvPictureMatches(canvas, "tests/report_pictures/pictures/charts.png"));
}

TEST(ChartRenderer, ThePaletteColoursPointsWithoutOne) {
  EXPECT_EQ(TZCLChart::PaletteColor(0), TZCLChart::PaletteColor(10));
  EXPECT_NE(TZCLChart::PaletteColor(0), TZCLChart::PaletteColor(1));
  // A single bar of the default colour is drawn in the palette's first
  // colour; flat, it has no top face above it.
  TZvPictureFonts fonts;
  for (bool view3D : {true, false}) {
    TZCLChart chart(nullptr);
    chart.LegendVisible = false;
    chart.View3D = view3D;
    chart.AddSeries(skBar)->AddBar(10, u"", clTeeColor);
    chart.Series(0)->MarksVisible = false;
    TZvCanvas canvas(200, 200, clWhite);
    TCanvas c(&canvas);
    chart.Draw(c, Rect(0, 0, 200, 200));
    // The middle of the plot's width, low in the bar.
    int x = 0;
    for (int i = 199; i >= 0 && !x; --i)
      if (c.Pixel(i, 150) == TZCLChart::PaletteColor(0)) x = i;
    ASSERT_GT(x, 0) << view3D;
    int top = 150;
    while (top > 0 && c.Pixel(x - 2, top - 1) == TZCLChart::PaletteColor(0)) --top;
    // Above the front face: the darker top face in 3-D, the wall when flat.
    EXPECT_EQ(c.Pixel(x - 2, top - 3) != static_cast<TColor>(0xF0F0F0) && c.Pixel(x - 2, top - 3) != clWhite, view3D);
  }
}

TEST(ChartRenderer, TheBitmapIsWhiteAndScaledToItsResolution) {
  TZvPictureFonts fonts;
  TZCLChart chart(nullptr);
  chart.LegendVisible = false;
  chart.AddSeries(skBar)->AddBar(1, u"", clTeeColor);
  std::unique_ptr<TBitmap> b = chart.CreateBitmap(Rect(0, 0, 96, 48), 600);
  EXPECT_EQ(b->Width(), 600);
  EXPECT_EQ(b->Height(), 300);
  EXPECT_EQ(b->PixelFormat(), pf24bit);
  EXPECT_EQ(b->Pixel(1, 1), clWhite);
}

// A pie's slices are the shares of the values' sizes, a negative value's
// too: against the signed total the slices of 50, 50 and -50 each went
// round the whole circle (the second covering the first, the third none),
// and of -30 and -70 only the first showed, as the whole pie.
TEST(ChartRenderer, APieOfNegativeValuesShowsEachShare) {
  TZvPictureFonts fonts;
  const struct {
    std::vector<double> Values;
    std::vector<double> Shares;
  } cases[] = {{{50, 50, -50}, {1 / 3.0, 1 / 3.0, 1 / 3.0}}, {{-30, -70}, {0.3, 0.7}}};
  for (const auto& k : cases) {
    TZCLChart chart(nullptr);
    chart.LegendVisible = false;
    TZCLChartSeries* pie = chart.AddSeries(skPie);
    pie->Circled = true;
    pie->MarksVisible = false;
    for (double v : k.Values) pie->AddPie(v, u"", clTeeColor);
    TZvCanvas canvas(200, 200, clWhite);
    TCanvas c(&canvas);
    chart.Draw(c, Rect(0, 0, 200, 200));
    std::vector<int> pixels(k.Values.size(), 0);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] += c.Pixel(x, y) == TZCLChart::PaletteColor(static_cast<int>(i));
    int all = 0;
    for (int n : pixels) all += n;
    ASSERT_GT(all, 10000);
    for (size_t i = 0; i < pixels.size(); ++i)
      EXPECT_NEAR(static_cast<double>(pixels[i]) / all, k.Shares[i], 0.03) << k.Values[i];
  }
}

// Stacked to 100 %, a negative value's share stands below zero on the
// axis: 1 and -3 are a bar of a quarter above and three quarters below,
// where the axis ended at 0 and the negative bar ran out of the plot.
TEST(ChartRenderer, StackedToAHundredPercentANegativeShareStaysInThePlot) {
  TZvPictureFonts fonts;
  TZCLChart chart(nullptr);
  chart.LegendVisible = false;
  chart.View3D = false;
  for (double v : {1.0, -3.0}) {
    TZCLChartSeries* s = chart.AddSeries(skBar);
    s->MultiBar = TZCLMultiBar::Stacked100;
    s->MarksVisible = false;
    s->AddBar(v, u"a", clTeeColor);
  }
  TZvCanvas canvas(200, 300, clWhite);
  TCanvas c(&canvas);
  chart.Draw(c, Rect(0, 0, 200, 300));
  int up = 0, down = 0;
  for (int y = 0; y < 300; ++y) {
    up += c.Pixel(100, y) == TZCLChart::PaletteColor(0);
    down += c.Pixel(100, y) == TZCLChart::PaletteColor(1);
  }
  ASSERT_GT(up, 20);
  EXPECT_NEAR(static_cast<double>(down) / up, 3.0, 0.15);
}

// Values far from zero with a span under the precision of a sum of
// steps (a Gantt of 1e16 to 1e16 + 4, steps of 1): the axis is drawn and
// the drawing ends, where it went on adding a step that changed nothing.
TEST(ChartRenderer, AnAxisFarFromZeroEnds) {
  TZvPictureFonts fonts;
  TZCLChart chart(nullptr);
  chart.LegendVisible = false;
  chart.View3D = false;
  chart.AddSeries(skGantt)->AddGanttColor(1e16, 1e16 + 4, 1, u"A", clTeeColor);
  chart.Series(0)->MarksVisible = false;
  TZvCanvas canvas(400, 200, clWhite);
  TCanvas c(&canvas);
  chart.Draw(c, Rect(0, 0, 400, 200));
  int bar = 0;
  for (int x = 0; x < 400; ++x) bar += c.Pixel(x, 100) == TZCLChart::PaletteColor(0);
  EXPECT_GT(bar, 100);
}

}  // namespace
