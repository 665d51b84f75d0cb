// Our chart renderer: bar series (side by side, stacked, stacked to 100 %,
// one after another, each stacked on itself), fast lines, pies (circled or
// filling the plot) and Gantt bars, with marks in seven styles, a legend
// with its title and check boxes, a title and a foot, walls, monochrome
// drawing and 3-D as a depth offset. Points of the default colour take the
// palette's colours. Rendering at a resolution above the screen's scales
// the drawing (pen widths and fonts included).
#pragma once

#include <memory>
#include <vector>

#include "Classes.h"
#include "VclGraphics.h"

enum TZCLSeriesKind { skBar, skFastLine, skPie, skGantt };
enum TZCLMarksStyle {
  smsValue,
  smsPercent,
  smsLabel,
  smsLabelPercent,
  smsLabelValue,
  smsLegend,
  smsPercentTotal,
  smsLabelPercentTotal
};
enum class TZCLMultiBar { None, Side, Stacked, Stacked100, SideAll, SelfStack };

// The colour a point or series gets when it names none.
constexpr TColor clTeeColor = static_cast<TColor>(0x20000000);

struct TZCLChartPoint {
  double Value = 0, Start = 0, End = 0;
  int Position = 0;
  UnicodeString Label;
  TColor Color = clTeeColor;
};

class TZCLChartSeries {
 public:
  explicit TZCLChartSeries(TZCLSeriesKind AKind) : Kind(AKind) {}
  const TZCLSeriesKind Kind;
  UnicodeString Title;
  TColor SeriesColor = clTeeColor;
  TZCLMarksStyle MarksStyle = smsValue;
  bool MarksVisible = true;
  TZCLMultiBar MultiBar = TZCLMultiBar::Side;
  bool Circled = false;
  std::vector<TZCLChartPoint> Points;
  void Clear() { Points.clear(); }
  int Count() const { return static_cast<int>(Points.size()); }
  void AddBar(double AValue, const UnicodeString& ALabel, TColor AColor);
  void Add(double AValue, const UnicodeString& ALabel, TColor AColor);
  void AddPie(double AValue, const UnicodeString& ALabel, TColor AColor);
  void AddGanttColor(double AStart, double AEnd, int APosition, const UnicodeString& ALabel, TColor AColor);
};

class TZCLChart : public TComponent {
 public:
  explicit TZCLChart(TComponent* AOwner);
  ~TZCLChart() override;
  UnicodeString TitleText, FootText;
  bool LegendVisible = true;
  UnicodeString LegendTitleText;
  bool LegendCheckBoxes = false;
  bool View3D = true;
  bool Orthogonal = true;
  bool WallsVisible = true;
  bool Monochrome = false;
  TColor Color = clWhite;
  int BevelOuter = 0;
  TFont Font;  // at 96 pixels an inch
  // The series, owned, in drawing order.
  TZCLChartSeries* AddSeries(TZCLSeriesKind AKind);
  int SeriesCount() const { return static_cast<int>(fSeries.size()); }
  TZCLChartSeries* Series(int AIndex) const { return fSeries[AIndex].get(); }
  void FreeAllSeries() { fSeries.clear(); }
  // The palette's colour of an index (wrapping).
  static TColor PaletteColor(int AIndex);
  // The chart into the rectangle; AScale multiplies every measure.
  void Draw(TCanvas& ACanvas, const TRect& ARect, double AScale = 1);
  // A white pf24bit bitmap of the rectangle's size at APixelsPerInch (the
  // rectangle's size being at 96 an inch).
  std::unique_ptr<TBitmap> CreateBitmap(const TRect& ARect, int APixelsPerInch);

 private:
  std::vector<std::unique_ptr<TZCLChartSeries>> fSeries;
};
