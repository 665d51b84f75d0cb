/*
 * Lays out and paints a chart of pie, bar, line or Gantt series on a canvas. TZCLChart owns the
 * series, callers fill them with points, and Draw does the whole layout in one pass, with
 * CreateBitmap as a wrapper that supplies canvas and scale. Draw works from the outside in:
 * background, title, foot and legend each take their strip from the area, and the rest goes to the
 * pie or to an axis plot. The bar and line plot first finds the value range, then walks the series
 * again with running stacks, so both passes must treat the stacking modes alike. Sizes in the
 * drawing code are pixels at 96 per inch, turned into device pixels by TChartPainter.
 */
#include "uZCLChart.h"

#include <algorithm>
#include <cmath>

#include "FloatFormat.h"
#include "SysUtils.h"
#include "iZRLStrings.h"

namespace {

// TColor keeps red in the low byte, so the first entry is red and the fourth blue.
constexpr TColor kChartPalette[] = {static_cast<TColor>(0x0000FF), static_cast<TColor>(0x00FF00),
                                    static_cast<TColor>(0xFFFF00), static_cast<TColor>(0xFF0000),
                                    static_cast<TColor>(0x00FFFF), static_cast<TColor>(0x800080),
                                    static_cast<TColor>(0x808000), static_cast<TColor>(0x008080),
                                    static_cast<TColor>(0x000080), static_cast<TColor>(0x808080)};

// Brightness weighted 30/59/11, which add up to 100, so white stays 255. Pure red gives 255 * 30 /
// 100 = 76 in all three parts.
TColor ChartGrey(TColor C) {
  const int r = C & 0xFF, g = (C >> 8) & 0xFF, b = (C >> 16) & 0xFF;
  const int l = (r * 30 + g * 59 + b * 11) / 100;
  return static_cast<TColor>(l | l << 8 | l << 16);
}

// Takes APercent off each colour part by itself: 0xF0 darkened by 10 gives 240 * 90 / 100 = 216.
TColor ChartDarker(TColor C, int APercent) {
  auto part = [&](int shift) { return ((C >> shift) & 0xFF) * (100 - APercent) / 100; };
  return static_cast<TColor>(part(0) | part(8) << 8 | part(16) << 16);
}

// Round numbers for an axis from ALow to AHigh: the step.
double ChartNiceStep(double ALow, double AHigh) {
  // The floor keeps an empty span away from the logarithm of zero. A span of 37 gives raw 7.4 and
  // magnitude 1, so the step is 10; a span of 100 gives raw 20 and the step 20.
  const double span = std::max(AHigh - ALow, 1e-9);
  const double raw = span / 5, magnitude = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (raw <= m * magnitude) return m * magnitude;
  // Reached only if rounding in the logarithm leaves raw above ten magnitudes.
  return 10 * magnitude;
}

// Values within 1e-9 of a whole number lose their decimals, so rounding noise in a computed axis
// value doesn't show; others get six significant digits, as 1234.5678 becomes 1234.57.
UnicodeString ChartNumber(double V) {
  if (std::fabs(V - std::round(V)) < 1e-9) return IntToStr(static_cast<int64_t>(std::llround(V)));
  return FloatToStrF(V, ffGeneral, 6, 2);
}

// Holds the canvas by reference with the scale S and the grey switch, so it must not outlive the
// canvas. Its methods set the pen, brush and font style they need and don't put the old ones back:
// code that draws lines itself has to set the pen after calling them.
struct TChartPainter {
  TCanvas& C;
  double S;
  bool Mono;
  int Px(double V) const { return static_cast<int>(std::lround(V * S)); }
  TColor Col(TColor AColor) const { return Mono ? ChartGrey(AColor) : AColor; }
  // Shapes narrower than a few pens are filled without an outline, which
  // would cover them (and cost most of the drawing of dense charts).
  bool Outlined(int AWidth, int AHeight) const {
    // A pen is at least one pixel, since Px(1) rounds to 0 at small scales. Both sides must reach
    // four pens to earn an outline.
    const int pen = std::max(1, Px(1));
    return std::abs(AWidth) >= 4 * pen && std::abs(AHeight) >= 4 * pen;
  }
  void Fill(const TRect& R, TColor AColor) {
    C.Brush.SetStyle(bsSolid);
    C.Brush.SetColor(Col(AColor));
    if (!Outlined(R.Width(), R.Height())) {
      C.FillRect(R);
      return;
    }
    C.Pen.SetStyle(psSolid);
    C.Pen.SetColor(clBlack);
    C.Pen.SetWidth(std::max(1, Px(1)));
    C.Rectangle(R);
  }
  // P must hold at least one point, as its first starts the bounding box that decides on the
  // outline.
  void Poly(const std::vector<TPoint>& P, TColor AColor) {
    C.Brush.SetStyle(bsSolid);
    C.Brush.SetColor(Col(AColor));
    int l = P[0].X, r = P[0].X, t = P[0].Y, b = P[0].Y;
    for (const TPoint& q : P) l = std::min(l, q.X), r = std::max(r, q.X), t = std::min(t, q.Y), b = std::max(b, q.Y);
    C.Pen.SetStyle(Outlined(r - l, b - t) ? psSolid : psClear);
    C.Pen.SetColor(clBlack);
    C.Pen.SetWidth(std::max(1, Px(1)));
    C.Polygon(P);
    // A small shape was drawn with a clear pen; left that way, the axis and line drawing that
    // follows would be invisible.
    C.Pen.SetStyle(psSolid);
  }
  // X and Y are the top left corner. The clear brush keeps the background behind the letters, and
  // setting the style on each call stops bold from carrying over to the next text.
  void Text(int X, int Y, const UnicodeString& T, bool ABold = false) {
    C.Brush.SetStyle(bsClear);
    TFontStyles st;
    if (ABold) st.Include(fsBold);
    C.Font.SetStyle(st);
    C.TextOut(X, Y, T);
  }
  // A mark: the text in a small framed box centred above the point.
  void Mark(int X, int Y, const UnicodeString& T) {
    if (T.empty()) return;
    const int w = C.TextWidth(T) + Px(4), h = C.TextHeight(T) + Px(2);
    // The right edge is counted from the left one rather than as X + w / 2, so an odd width loses
    // no pixel.
    Fill(Rect(X - w / 2, Y - h, X - w / 2 + w, Y), static_cast<TColor>(0xE1FFFF));
    Text(X - w / 2 + Px(2), Y - h + Px(1), T);
  }
};

// Percentages have no decimals, and a zero total gives "0 %" instead of a division: 30 of 120
// gives "25 %". A missing label falls back to the value or is left out, and an unhandled style
// gives an empty text, for which Mark draws nothing.
UnicodeString ChartMarkText(TZCLMarksStyle AStyle, const TZCLChartPoint& P, double ASeriesTotal, double AAllTotal) {
  auto percent = [](double V, double T) { return T != 0 ? FloatToStrF(V * 100 / T, ffFixed, 15, 0) + u" %" : u"0 %"; };
  switch (AStyle) {
    case smsValue:
      return ChartNumber(P.Value);
    case smsPercent:
      return percent(P.Value, ASeriesTotal);
    case smsLabel:
    case smsLegend:
      return P.Label.empty() ? ChartNumber(P.Value) : P.Label;
    case smsLabelPercent:
      return (P.Label.empty() ? u"" : P.Label + u" ") + percent(P.Value, ASeriesTotal);
    case smsLabelValue:
      return (P.Label.empty() ? u"" : P.Label + u" ") + ChartNumber(P.Value);
    case smsPercentTotal:
      return percent(P.Value, AAllTotal);
    case smsLabelPercentTotal:
      return (P.Label.empty() ? u"" : P.Label + u" ") + percent(P.Value, AAllTotal);
  }
  return {};
}

// The signed sum: negative values lower it. Marks of bars and lines take their percentages from
// it, while a pie uses ChartPieTotal.
double ChartTotal(const TZCLChartSeries& S) {
  double t = 0;
  for (const TZCLChartPoint& p : S.Points) t += p.Value;
  return t;
}

// A pie's slices are the shares of the values' sizes: a negative value
// (a loss, a refund) is a slice as large as its amount. Against the signed
// total the other slices went past the whole circle and covered each
// other, and a pie of negative values only showed its first point.
double ChartPieTotal(const TZCLChartSeries& S) {
  double t = 0;
  for (const TZCLChartPoint& p : S.Points) t += std::fabs(p.Value);
  return t;
}

}  // namespace

// Same as Add: how the point is drawn depends on the Kind of its series, not on the method that
// added it.
void TZCLChartSeries::AddBar(double AValue, const UnicodeString& ALabel, TColor AColor) { Add(AValue, ALabel, AColor); }

void TZCLChartSeries::Add(double AValue, const UnicodeString& ALabel, TColor AColor) {
  TZCLChartPoint p;
  p.Value = AValue;
  p.Label = ALabel;
  p.Color = AColor;
  Points.push_back(std::move(p));
}

void TZCLChartSeries::AddPie(double AValue, const UnicodeString& ALabel, TColor AColor) { Add(AValue, ALabel, AColor); }

// APosition is the row, counted from 1 at the top. Value repeats the start, so a value mark or a
// total of such a series works on start values.
void TZCLChartSeries::AddGanttColor(double AStart, double AEnd, int APosition, const UnicodeString& ALabel,
                                    TColor AColor) {
  TZCLChartPoint p;
  p.Start = AStart;
  p.End = AEnd;
  p.Value = AStart;
  p.Position = APosition;
  p.Label = ALabel;
  p.Color = AColor;
  Points.push_back(std::move(p));
}

TZCLChart::TZCLChart(TComponent* AOwner) : TComponent(AOwner) {
  Font.SetName(u"Arial");
  // The height for 96 pixels per inch; Draw multiplies it by the scale.
  Font.SetHeight(-11);
  Font.SetColor(clBlack);
}

TZCLChart::~TZCLChart() = default;

// The chart keeps ownership. The pointer stays good when more series are added, because the list
// holds pointers and growing it doesn't move the series.
TZCLChartSeries* TZCLChart::AddSeries(TZCLSeriesKind AKind) {
  fSeries.push_back(std::make_unique<TZCLChartSeries>(AKind));
  return fSeries.back().get();
}

TColor TZCLChart::PaletteColor(int AIndex) {
  const int n = static_cast<int>(std::size(kChartPalette));
  // The second modulo brings negative indexes into range: with ten colours 12 gives entry 2 and -1
  // gives entry 9.
  return kChartPalette[((AIndex % n) + n) % n];
}

// Only the size of ARect counts, its position is ignored: 400 wide at 192 pixels per inch becomes
// 800. Each side is at least one pixel, and the caller owns the bitmap.
std::unique_ptr<TBitmap> TZCLChart::CreateBitmap(const TRect& ARect, int APixelsPerInch) {
  const double scale = APixelsPerInch / 96.0;
  auto b = std::make_unique<TBitmap>(std::max(1, static_cast<int>(std::lround(ARect.Width() * scale))),
                                     std::max(1, static_cast<int>(std::lround(ARect.Height() * scale))));
  b->SetPixelFormat(pf24bit);
  TCanvas& c = b->Canvas();
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(clWhite);
  c.FillRect(Rect(0, 0, b->Width(), b->Height()));
  Draw(c, Rect(0, 0, b->Width(), b->Height()), scale);
  return b;
}

// ARect is in device pixels already; AScale applies to fonts, pens and gaps only. The canvas keeps
// the font, pen and brush last used here.
void TZCLChart::Draw(TCanvas& ACanvas, const TRect& ARect, double AScale) {
  TChartPainter p{ACanvas, AScale, Monochrome};
  ACanvas.Brush.SetStyle(bsSolid);
  ACanvas.Brush.SetColor(p.Col(Color));
  ACanvas.FillRect(ARect);
  ACanvas.Font = Font;
  // A tiny scale would round the height to 0, which asks GDI for its default size, so it stops at
  // -1. It is computed from the chart's own font, so repeated drawing doesn't add up the scale.
  ACanvas.Font.SetHeight(std::min(-1, static_cast<int>(std::lround(Font.Height() * AScale))));
  // The accent and the descender make th a full line height. It must be measured after the font is
  // set, as the layout below is built on it.
  const int pad = p.Px(6), th = ACanvas.TextHeight(u"Ág");
  TRect area = Rect(ARect.Left + pad, ARect.Top + pad, ARect.Right - pad, ARect.Bottom - pad);
  if (!ZRLString::IsBlank(TitleText)) {
    p.Text(area.Left + (area.Width() - ACanvas.TextWidth(TitleText)) / 2, area.Top, TitleText, true);
    area.Top += th + pad;
  }
  if (!ZRLString::IsBlank(FootText)) {
    area.Bottom -= th;
    p.Text(area.Left + (area.Width() - ACanvas.TextWidth(FootText)) / 2, area.Bottom, FootText);
    area.Bottom -= pad;
  }
  // The legend's entries: a pie's points, else the series.
  const TZCLChartSeries* pie = nullptr;
  // One pie series turns the whole chart into a pie: the other series are not drawn, and of
  // several pies the last one wins.
  for (const auto& s : fSeries)
    if (s->Kind == skPie) pie = s.get();
  // clTeeColor stands for "no colour chosen" here and in pointColor, and leads to the palette.
  auto seriesColor = [&](int i) {
    return fSeries[i]->SeriesColor != clTeeColor ? fSeries[i]->SeriesColor : PaletteColor(i);
  };
  auto pointColor = [&](int si, int pi) {
    const TZCLChartPoint& pt = fSeries[si]->Points[pi];
    if (pt.Color != clTeeColor) return pt.Color;
    // Slices need a colour each, so a pie goes through the palette by point; points of other kinds
    // share the colour of their series.
    return fSeries[si]->Kind == skPie ? PaletteColor(pi) : seriesColor(si);
  };
  std::vector<std::pair<UnicodeString, TColor>> legend;
  if (pie) {
    // pointColor wants the index of the series, not the pointer.
    const int si = static_cast<int>(
        std::find_if(fSeries.begin(), fSeries.end(), [&](auto& s) { return s.get() == pie; }) - fSeries.begin());
    for (int i = 0; i < pie->Count(); ++i) legend.emplace_back(pie->Points[i].Label, pointColor(si, i));
  } else {
    for (int i = 0; i < SeriesCount(); ++i) legend.emplace_back(fSeries[i]->Title, seriesColor(i));
  }
  if (LegendVisible && !legend.empty()) {
    const int box = th, check = LegendCheckBoxes ? th + p.Px(3) : 0;
    int w = ACanvas.TextWidth(LegendTitleText);
    // The box is as wide as its widest row or its title, plus padding on both sides.
    for (const auto& e : legend) w = std::max(w, check + box + p.Px(4) + ACanvas.TextWidth(e.first));
    w += 2 * pad;
    const int titled = ZRLString::IsBlank(LegendTitleText) ? 0 : th + p.Px(2);
    const int h = titled + static_cast<int>(legend.size()) * (th + p.Px(2)) + 2 * pad;
    // Centred in height beside the plot; a legend taller than the area starts at its top instead
    // of running up into the title.
    TRect lr = Rect(area.Right - w, area.Top + std::max(0, (area.Height() - h) / 2), area.Right,
                    area.Top + std::max(0, (area.Height() - h) / 2) + h);
    p.Fill(lr, clWhite);
    int y = lr.Top + pad;
    if (titled) {
      p.Text(lr.Left + pad, y, LegendTitleText, true);
      y += titled;
    }
    for (const auto& e : legend) {
      int x = lr.Left + pad;
      if (LegendCheckBoxes) {
        p.Fill(Rect(x, y, x + th, y + th), clWhite);
        // Set after Fill, which puts its own width on the pen. The tick's corners are fractions of
        // th, so it grows with the font.
        ACanvas.Pen.SetWidth(std::max(1, p.Px(2)));
        ACanvas.MoveTo(x + th / 5, y + th / 2);
        ACanvas.LineTo(x + th / 2, y + th - th / 5);
        ACanvas.LineTo(x + th - th / 6, y + th / 6);
        x += check;
      }
      p.Fill(Rect(x, y, x + box, y + th), e.second);
      p.Text(x + box + p.Px(4), y, e.first);
      y += th + p.Px(2);
    }
    area.Right = lr.Left - pad;
  }
  // Background, texts and legend are painted by now; without series or room the chart ends here.
  if (fSeries.empty() || area.Width() <= 0 || area.Height() <= 0) return;
  if (pie) {
    // The pie: slices as polygons, marks beyond the rim.
    const int si = static_cast<int>(
        std::find_if(fSeries.begin(), fSeries.end(), [&](auto& s) { return s.get() == pie; }) - fSeries.begin());
    const double total = ChartPieTotal(*pie);
    const double cx = (area.Left + area.Right) / 2.0, cy = (area.Top + area.Bottom) / 2.0;
    // Two text lines stay free on each side of the rim for the marks, which sit one line outside
    // it.
    double rx = area.Width() / 2.0 - th * 2, ry = area.Height() / 2.0 - th * 2;
    if (pie->Circled) rx = ry = std::min(rx, ry);
    if (rx <= 0 || ry <= 0) return;
    double angle = 0;
    for (int i = 0; i < pie->Count(); ++i) {
      // The slice's angle in radians. Values 30 and -10 total 40, giving 270 and 90 degrees. If
      // the total is zero the first point gets the full circle; later zero values get neither
      // slice nor mark.
      const double part = total > 0 ? std::fabs(pie->Points[i].Value) / total * 2 * M_PI : (i == 0 ? 2 * M_PI : 0);
      if (part <= 0) continue;
      std::vector<TPoint> slice{{static_cast<int>(cx), static_cast<int>(cy)}};
      // The full circle has about 96 segments, a quarter about 24. At least two keep a thin slice
      // from becoming a plain triangle.
      const int steps = std::max(2, static_cast<int>(part / (2 * M_PI) * 96));
      for (int k = 0; k <= steps; ++k) {
        const double a = angle + part * k / steps;
        // The canvas counts y downwards, so the sine is subtracted: slices run counterclockwise
        // from three o'clock.
        slice.push_back({static_cast<int>(std::lround(cx + rx * std::cos(a))),
                         static_cast<int>(std::lround(cy - ry * std::sin(a)))});
      }
      p.Poly(slice, pointColor(si, i));
      if (pie->MarksVisible) {
        const double mid = angle + part / 2;
        // The percentages are the slices' shares; a value mark keeps its sign.
        TZCLChartPoint share = pie->Points[i];
        const bool percent = pie->MarksStyle == smsPercent || pie->MarksStyle == smsLabelPercent ||
                             pie->MarksStyle == smsPercentTotal || pie->MarksStyle == smsLabelPercentTotal;
        if (percent) share.Value = std::fabs(share.Value);
        // Mark puts the box above the point it gets; half a line down brings its middle about
        // level with the slice's middle angle.
        p.Mark(static_cast<int>(cx + (rx + th) * std::cos(mid)),
               static_cast<int>(cy - (ry + th) * std::sin(mid)) + th / 2,
               ChartMarkText(pie->MarksStyle, share, total, total));
      }
      angle += part;
    }
    return;
  }
  // One Gantt series switches the whole chart, and the points of the other series are then drawn
  // by their Start and End too.
  const bool gantt = std::any_of(fSeries.begin(), fSeries.end(), [](auto& s) { return s->Kind == skGantt; });
  const int depth = View3D ? p.Px(10) : 0;
  // The value range and the categories.
  int categories = 0;
  // Starting at zero keeps the zero line on the axis of bars and lines: values from 40 to 60 still
  // get an axis from 0. The Gantt branch replaces both ends with its first point.
  double low = 0, high = 0, allTotal = 0;
  int maxPosition = 0;
  const TZCLChartSeries* firstBar = nullptr;
  for (const auto& s : fSeries) {
    allTotal += ChartTotal(*s);
    if (s->Kind == skBar && !firstBar) firstBar = s.get();
  }
  // The first bar series decides the arrangement for all bar series.
  const TZCLMultiBar mode = firstBar ? firstBar->MultiBar : TZCLMultiBar::Side;
  if (gantt) {
    bool any = false;
    for (const auto& s : fSeries)
      for (const TZCLChartPoint& pt : s->Points) {
        low = any ? std::min(low, pt.Start) : pt.Start;
        high = any ? std::max(high, pt.End) : pt.End;
        maxPosition = std::max(maxPosition, pt.Position);
        any = true;
      }
    // The row height is divided by this, so there is at least one row.
    maxPosition = std::max(maxPosition, 1);
  } else {
    // Positive and negative values pile up apart, per category or, for SelfStack, per series: 5,
    // -3 and 4 give 9 up and -3 down.
    std::vector<double> up, down;
    auto grow = [&](size_t n) {
      if (up.size() < n) up.resize(n, 0), down.resize(n, 0);
    };
    int offset = 0;
    for (int si = 0; si < SeriesCount(); ++si) {
      const TZCLChartSeries& s = *fSeries[si];
      const bool stacking = s.Kind == skBar && (mode == TZCLMultiBar::Stacked || mode == TZCLMultiBar::Stacked100);
      for (int i = 0; i < s.Count(); ++i) {
        const double v = s.Points[i].Value;
        if (s.Kind == skBar && mode == TZCLMultiBar::SelfStack) {
          grow(si + 1);
          (v >= 0 ? up : down)[si] += v;
        } else if (stacking) {
          grow(i + 1);
          (v >= 0 ? up : down)[i] += v;
        } else {
          low = std::min(low, v);
          high = std::max(high, v);
        }
      }
      // Under SideAll no two bars share a category, so series of 3 and 4 points need 7 of them.
      if (s.Kind == skBar && mode == TZCLMultiBar::SideAll) offset += s.Count();
      categories = std::max(categories, s.Count());
    }
    if (mode == TZCLMultiBar::SideAll && firstBar) categories = std::max(categories, offset);
    if (mode == TZCLMultiBar::SelfStack && firstBar) categories = std::max(categories, SeriesCount());
    for (size_t i = 0; i < up.size(); ++i) {
      high = std::max(high, up[i]);
      low = std::min(low, down[i]);
    }
    // Stacked to 100 %, a category's negative values take their share
    // below zero: the axis reaches down to the largest of those shares,
    // where the bars ran out of the plot over the categories' labels.
    if (firstBar && mode == TZCLMultiBar::Stacked100) {
      low = 0, high = 100;
      // down is zero or negative, so up minus down is the sum of the sizes: 30 and -10 give -10 *
      // 100 / 40, an axis reaching to -25 before rounding.
      for (size_t i = 0; i < up.size(); ++i)
        if (up[i] - down[i] > 0) low = std::min(low, down[i] * 100 / (up[i] - down[i]));
    }
    categories = std::max(categories, 1);
  }
  // Equal ends would divide by zero in valueY and valueX; a chart of zeros gets an axis from 0 to
  // 1.
  if (high <= low) high = low + 1;
  const double step = ChartNiceStep(low, high);
  // Both ends move outwards to whole steps: -3 to 37 has the step 10 and becomes -10 to 40.
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  // The axis's values are counted, not summed up to its end: a step below
  // the precision of values far from zero (a Gantt of 1e16 to 1e16 + 5)
  // left the sum where it was and the drawing never ended. An infinite
  // range has none.
  const double span = (high - low) / step;
  // Adding 0.5 before the floor rounds a quotient such as 4.9999 to 5. The limit of 1000 bounds
  // the drawing, and -1 makes both axis loops run zero times.
  const int ticks = std::isfinite(span) ? static_cast<int>(std::min(std::floor(span + 0.5), 1000.0)) : -1;
  auto tick = [&](int k) { return low + k * step; };
  // Axis labels: values on the left (or Gantt rows), categories below.
  int labelWidth = 0;
  // The labels are measured before the plot exists, because their width sets its left edge.
  for (int k = 0; k <= ticks; ++k) labelWidth = std::max(labelWidth, ACanvas.TextWidth(ChartNumber(tick(k))));
  if (gantt)
    for (const auto& s : fSeries)
      for (const TZCLChartPoint& pt : s->Points) labelWidth = std::max(labelWidth, ACanvas.TextWidth(pt.Label));
  // Room is left for labels on the left and below, for the slanted depth at the top and right, and
  // for one line of marks above the highest bar.
  TRect plot = Rect(area.Left + labelWidth + pad, area.Top + depth + th, area.Right - depth, area.Bottom - th - pad);
  if (plot.Width() <= 0 || plot.Height() <= 0) return;
  // Walls: the back, the left and the floor.
  const TColor wall = static_cast<TColor>(0xF0F0F0);
  if (View3D && WallsVisible) {
    // The back wall is the plot moved right and up by depth; the two polygons join its edges to
    // the plot's left side and floor.
    p.Fill(Rect(plot.Left + depth, plot.Top - depth, plot.Right + depth, plot.Bottom - depth), wall);
    p.Poly({{plot.Left, plot.Top},
            {plot.Left + depth, plot.Top - depth},
            {plot.Left + depth, plot.Bottom - depth},
            {plot.Left, plot.Bottom}},
           ChartDarker(wall, 10));
    p.Poly({{plot.Left, plot.Bottom},
            {plot.Left + depth, plot.Bottom - depth},
            {plot.Right + depth, plot.Bottom - depth},
            {plot.Right, plot.Bottom}},
           ChartDarker(wall, 20));
  } else if (WallsVisible) {
    p.Fill(plot, wall);
  }
  ACanvas.Pen.SetColor(clBlack);
  ACanvas.Pen.SetWidth(std::max(1, p.Px(1)));
  ACanvas.MoveTo(plot.Left, plot.Top);
  ACanvas.LineTo(plot.Left, plot.Bottom);
  ACanvas.LineTo(plot.Right, plot.Bottom);
  // low lies on the bottom edge and high on the top one: on an axis from 0 to 40 with 200 pixels,
  // 10 is 50 pixels above the bottom.
  auto valueY = [&](double v) {
    return plot.Bottom - static_cast<int>(std::lround((v - low) / (high - low) * plot.Height()));
  };
  auto valueX = [&](double v) {
    return plot.Left + static_cast<int>(std::lround((v - low) / (high - low) * plot.Width()));
  };
  // Drawn over the walls and before the bars, which then cover the grid lines. A Gantt gets its
  // numbers below the plot and no grid lines.
  for (int k = 0; k <= ticks; ++k) {
    const double v = tick(k);
    const UnicodeString t = ChartNumber(v);
    if (gantt) {
      p.Text(valueX(v) - ACanvas.TextWidth(t) / 2, plot.Bottom + p.Px(2), t);
    } else {
      p.Text(plot.Left - pad / 2 - ACanvas.TextWidth(t), valueY(v) - th / 2, t);
      ACanvas.Pen.SetColor(static_cast<TColor>(0xC0C0C0));
      // One pixel to the right, so the grey line leaves the black axis whole.
      ACanvas.MoveTo(plot.Left + 1, valueY(v));
      ACanvas.LineTo(plot.Right, valueY(v));
      ACanvas.Pen.SetColor(clBlack);
    }
  }
  // The y values may come in either order, as with negative bars, but x1 must be below x2. With
  // depth, a top and a right face in darker shades follow the front.
  auto bar = [&](int x1, int x2, int y1, int y2, TColor c) {
    if (y1 > y2) std::swap(y1, y2);
    p.Fill(Rect(x1, y1, x2, y2), c);
    if (depth) {
      p.Poly({{x1, y1}, {x1 + depth, y1 - depth}, {x2 + depth, y1 - depth}, {x2, y1}}, ChartDarker(c, 15));
      p.Poly({{x2, y1}, {x2 + depth, y1 - depth}, {x2 + depth, y2 - depth}, {x2, y2}}, ChartDarker(c, 30));
    }
  };
  if (gantt) {
    const double row = static_cast<double>(plot.Height()) / maxPosition;
    for (int si = 0; si < SeriesCount(); ++si)
      for (int i = 0; i < fSeries[si]->Count(); ++i) {
        const TZCLChartPoint& pt = fSeries[si]->Points[i];
        // The middle of the row: with 200 pixels and 4 rows, position 2 lies 75 pixels down and
        // its bar reaches 15 up and down. Positions below 1 would land above the plot.
        const int yc = plot.Top + static_cast<int>((pt.Position - 0.5) * row);
        const int hh = std::max(1, static_cast<int>(row * 0.3));
        // An end at or before the start still gives a bar one pixel wide.
        bar(valueX(pt.Start), std::max(valueX(pt.End), valueX(pt.Start) + 1), yc - hh, yc + hh, pointColor(si, i));
        p.Text(plot.Left - pad / 2 - ACanvas.TextWidth(pt.Label), yc - th / 2, pt.Label);
      }
    return;
  }
  const double cw = static_cast<double>(plot.Width()) / categories;
  int barSeries = 0;
  for (const auto& s : fSeries) barSeries += s->Kind == skBar;
  // Indexed by a point's category or by the number of a bar series; the size covers both, so the
  // stacks can be read before the category is checked.
  std::vector<double> stackUp(categories + SeriesCount(), 0), stackDown(categories + SeriesCount(), 0);
  // Sizes without sign, the whole that Stacked100 scales a category to.
  std::vector<double> sums(categories, 0);
  for (const auto& s : fSeries)
    if (s->Kind == skBar)
      for (int i = 0; i < s->Count() && i < categories; ++i) sums[i] += std::fabs(s->Points[i].Value);
  int barIndex = 0, sideAllOffset = 0;
  for (int si = 0; si < SeriesCount(); ++si) {
    const TZCLChartSeries& s = *fSeries[si];
    const double seriesTotal = ChartTotal(s);
    if (s.Kind == skFastLine) {
      std::vector<TPoint> line;
      for (int i = 0; i < s.Count(); ++i)
        line.push_back({plot.Left + static_cast<int>((i + 0.5) * cw), valueY(s.Points[i].Value)});
      ACanvas.Pen.SetColor(p.Col(seriesColor(si)));
      ACanvas.Pen.SetWidth(std::max(1, p.Px(2)));
      // A single point gets a neighbour one pixel away, so there is a segment to draw. The marks
      // loop counts the series' own points and skips it.
      if (line.size() == 1) line.push_back({line[0].X + 1, line[0].Y});
      ACanvas.Polyline(line);
      for (int i = 0; i < s.Count() && s.MarksVisible; ++i)
        p.Mark(line[i].X, line[i].Y - p.Px(3), ChartMarkText(s.MarksStyle, s.Points[i], seriesTotal, allTotal));
      continue;
    }
    if (s.Kind != skBar) continue;
    for (int i = 0; i < s.Count(); ++i) {
      const TZCLChartPoint& pt = s.Points[i];
      int category = i, slot = 0, slots = 1;
      // The bar runs from base to base + value. Only the stacking modes move base away from zero.
      double base = 0, value = pt.Value;
      switch (mode) {
        case TZCLMultiBar::Side:
        case TZCLMultiBar::None:
          // Bar series share each category: with two series and 100 pixels the margins take 15 on
          // each side and the bars lie at 15 to 50 and 50 to 85.
          slot = barIndex, slots = std::max(1, barSeries);
          break;
        case TZCLMultiBar::SideAll:
          category = sideAllOffset + i;
          break;
        case TZCLMultiBar::SelfStack:
          category = barIndex;
          base = value >= 0 ? stackUp[category] : stackDown[category];
          break;
        case TZCLMultiBar::Stacked:
        case TZCLMultiBar::Stacked100:
          base = value >= 0 ? stackUp[i] : stackDown[i];
          break;
      }
      // Stacks hold raw values, so base is scaled as well. For 30, -10 and 10 the sum is 50: the
      // bars cover 0 to 60, 0 to -20 and 60 to 80. A category of zeros skips the division.
      if (mode == TZCLMultiBar::Stacked100 && sums[i] != 0) {
        value = value * 100 / sums[i];
        base = base * 100 / sums[i];
      }
      if (mode == TZCLMultiBar::Stacked || mode == TZCLMultiBar::Stacked100 || mode == TZCLMultiBar::SelfStack) {
        // Added after base was read, so a bar starts where the earlier ones of its sign ended, and
        // unscaled, because the scaling is applied again for each bar.
        const size_t at = mode == TZCLMultiBar::SelfStack ? category : i;
        (pt.Value >= 0 ? stackUp[at] : stackDown[at]) += pt.Value;
      }
      if (category >= categories) continue;
      const double x0 = plot.Left + category * cw + cw * 0.15, w = cw * 0.7 / slots;
      // In dense charts a bar's width may round to nothing; it keeps at least one pixel.
      const int x1 = static_cast<int>(x0 + slot * w), x2 = std::max(x1 + 1, static_cast<int>(x0 + (slot + 1) * w));
      bar(x1, x2, valueY(base), valueY(base + value), pointColor(si, i));
      if (s.MarksVisible)
        p.Mark((x1 + x2) / 2, std::min(valueY(base), valueY(base + value)) - depth - p.Px(2),
               ChartMarkText(s.MarksStyle, pt, seriesTotal, allTotal));
      // Series that share categories take the labels from the first bar series; under SideAll each
      // bar has a category, and so a label, of its own.
      if (barIndex == 0 || mode == TZCLMultiBar::SideAll)
        p.Text(static_cast<int>(plot.Left + (category + 0.5) * cw) - ACanvas.TextWidth(pt.Label) / 2,
               plot.Bottom + p.Px(2), pt.Label);
    }
    // Lines have left the loop before this point, so both counters advance for bar series only, as
    // the count of categories above assumes.
    sideAllOffset += s.Count();
    ++barIndex;
  }
}
