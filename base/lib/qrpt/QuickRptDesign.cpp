// The design surface: panels with their selection corners and ruler
// grids, bands with outline, frame and caption, and the report's sheet
// with its prepared first page, margins, frame and column guides. The
// colours come from one design colour scheme, chosen by the screen.
#include <cmath>

#include "Metafile.h"
#include "QuickRpt.h"
#include "WinSpool.h"

// These globals are the state that the ruler, margin and band painting below share. They must stay
// above kSchemeChosen: objects of one unit are initialised in order of definition, so the scheme
// then assigns to a font name that is already constructed.
TPenStyle QRRulerMinorPenStyle = psSolid, QRRulerMajorPenStyle = psSolid, QRMarginPenStyle = psDot,
          QRBandFramePenStyle = psDot;
// A TColor keeps blue in its high byte and red in its low byte, so 0xFF8080 is a light blue, not a
// pink.
TColor QRRulerMinorColor = TColor(0xF9F9F9), QRRulerMajorColor = TColor(0xF0F0F0), QRRulerFontColor = TColor(0x707070),
       QRMarginColor = TColor(0xFF8080), QRBandFrameColor = TColor(0x606060);
UnicodeString QRRulerFontName = u"Small Fonts";
int QRRulerFontSize = 6;

// Writes the same values as the initialisers above, the greys as decimals: 16382457 is 0xF9F9F9
// and 15790320 is 0xF0F0F0. A change to one place has to be made in the other too.
void SetQRHiColor() {
  QRRulerMinorPenStyle = psSolid;
  QRRulerMajorPenStyle = psSolid;
  QRRulerMinorColor = TColor(16382457);
  QRRulerMajorColor = TColor(15790320);
  QRRulerFontName = u"Small Fonts";
  QRRulerFontColor = TColor(7368816);
  QRRulerFontSize = 6;
  QRMarginPenStyle = psDot;
  QRMarginColor = TColor(0xFF8080);
  QRBandFramePenStyle = psDot;
  QRBandFrameColor = TColor(6316128);
}

// Minor and major ruler lines share clSilver here, so only the pen style, dotted against solid,
// tells them apart.
void SetQRLoColor() {
  QRRulerMinorPenStyle = psDot;
  QRRulerMajorPenStyle = psSolid;
  QRRulerMinorColor = clSilver;
  QRRulerMajorColor = clSilver;
  QRRulerFontName = u"Small Fonts";
  QRRulerFontColor = clSilver;
  QRRulerFontSize = 6;
  QRMarginPenStyle = psDash;
  QRMarginColor = clGray;
  QRBandFramePenStyle = psSolid;
  QRBandFrameColor = clGray;
}

void SetQRColorScheme() {
  int colors = GetDeviceCaps(0, NUMCOLORS);
  // NUMCOLORS gives -1 for a device of more than 8 bits per pixel, so a negative count means many
  // colours. Exactly 256 still takes the low colour scheme.
  if (colors > 256 || colors < 0) SetQRHiColor();
  else SetQRLoColor();
}

namespace {

// Chosen once when the unit starts.
const bool kSchemeChosen = (SetQRColorScheme(), true);

void QRRulerFont(TCanvas& ACanvas) {
  ACanvas.Font.SetName(QRRulerFontName);
  ACanvas.Font.SetSize(QRRulerFontSize, 96);
  ACanvas.Font.SetColor(QRRulerFontColor);
}

// LineTo leaves out its end point, as in GDI, so passing the full height draws the rows 0 to H -
// 1.
void QRVLine(TCanvas& C, int X, int H) {
  C.MoveTo(X, 0);
  C.LineTo(X, H);
}

void QRHLine(TCanvas& C, int Y, int W) {
  C.MoveTo(0, Y);
  C.LineTo(W, Y);
}

void QRGridPen(TCanvas& C, bool AMajor) {
  C.Pen.SetColor(AMajor ? QRRulerMajorColor : QRRulerMinorColor);
  C.Pen.SetStyle(AMajor ? QRRulerMajorPenStyle : QRRulerMinorPenStyle);
}

}  // namespace

// ---------------------------------------------------------------------------
// Panels

void TQRBasePanel::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  (void)kSchemeChosen;
  TCanvas canvas(target);
  bool enabled = Enabled();
  // A band also has a switch of its own; it is filled with its colour only when both the control
  // and the band are enabled, otherwise with silver.
  if (auto* band = dynamic_cast<TQRCustomBand*>(this)) enabled = enabled && band->BandEnabled();
  canvas.Brush.SetColor(enabled ? Color() : clSilver);
  canvas.Brush.SetStyle(bsSolid);
  canvas.FillRect(Rect(0, 0, Width(), Height()));
  canvas.Brush.SetStyle(bsClear);
  bool selected = false;
  int count = 0;
  // Only panels owned by a TQuickRep and found in an editor get marks. The filled squares need
  // this panel to be one of several selected; selected alone, it gets the plain corner angles,
  // just like an unselected one.
  if (dynamic_cast<TQuickRep*>(Owner()) && QRControlInEditor(this, selected, count)) PaintCornerMarks(selected && count > 1);
}

void QRPaintCornerMarks(TCanvas& ACanvas, int W, int H, bool AFilled) {
  if (AFilled) {
    // The brush is put back after the squares, so the caller's brush survives the call.
    TBrush saved = ACanvas.Brush;
    ACanvas.Brush.SetColor(clGray);
    ACanvas.Brush.SetStyle(bsSolid);
    for (const TRect& r : {Rect(0, 0, 5, 5), Rect(0, H - 6, 5, H - 1), Rect(W - 5, 0, W - 1, 5),
                           Rect(W - 5, H - 6, W - 1, H - 1)})
      ACanvas.FillRect(r);
    ACanvas.Brush = saved;
  }
  // Each angle runs three pixels along both edges from its corner. With W = 100 and H = 20 the
  // bottom right one goes from (96,19) through (99,19) to (99,16).
  ACanvas.Polyline({{0, 3}, {0, 0}, {3, 0}});
  ACanvas.Polyline({{0, H - 4}, {0, H - 1}, {3, H - 1}});
  ACanvas.Polyline({{W - 4, 0}, {W - 1, 0}, {W - 1, 3}});
  ACanvas.Polyline({{W - 4, H - 1}, {W - 1, H - 1}, {W - 1, H - 4}});
}

void TQRBasePanel::PaintCornerMarks(bool Filled) {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas canvas(target);
  QRPaintCornerMarks(canvas, Width(), Height(), Filled);
}

// Draws the grid lines over the whole panel. Inches and millimetres scale with FZoom, a percentage
// that must not be zero because the line counts divide by it. Characters depend on FFontSize
// instead, so the callers set the font size first. Pixels and native units have no grid.
void TQRBasePanel::PaintRuler(TQRUnit Units) {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas canvas(target);
  QRRulerFont(canvas);
  canvas.Brush.SetStyle(bsClear);
  canvas.Pen.SetColor(clSilver);
  canvas.Pen.SetWidth(1);
  // Only the sheet itself carries numbers; a band gets the bare lines.
  const bool numbers = dynamic_cast<TCustomQuickRep*>(this) != nullptr;
  const int w = Width(), h = Height();
  const double z = FZoom;
  switch (Units) {
    case TQRUnit::Inches: {
      // At a zoom of 49 or less the quarter lines would crowd together, so only whole inches are
      // drawn.
      const bool dense = z > 49;
      // The step is a quarter of an inch: 24 pixels at zoom 100, so the fourth line falls on pixel
      // 96 and is labelled 1.
      const double step = 96.0 / 4 * z / 100;
      auto lines = [&](int n, bool vertical) {
        for (int i = 1; i <= n; ++i) {
          bool major = i % 4 == 0;
          int at = QRRound(i * step);
          if (major || dense) {
            QRGridPen(canvas, major);
            vertical ? QRVLine(canvas, at, h) : QRHLine(canvas, at, w);
          }
          if (numbers && major) {
            UnicodeString text = IntToStr(i / 4);
            vertical ? canvas.TextOut(at + 2, 2, text) : canvas.TextOut(2, at + 2, text);
          }
        }
      };
      // The number of quarter inches that fit: a width of 794 at zoom 100 gives 33.08, so 33
      // lines, the last at pixel 792.
      lines(QRRound(w / 96.0 / z * 400), true);
      lines(QRRound(h / 96.0 / z * 400), false);
      break;
    }
    case TQRUnit::MM: {
      const bool dense = z > 59;
      const double a = 1 / 96.0 * 5.08 / z * 100;
      auto lines = [&](int n, bool vertical) {
        for (int i = 1; i <= n; ++i) {
          bool major = i % 2 == 0;
          int at = QRRound(i / a);
          if (major || dense) {
            QRGridPen(canvas, major);
            vertical ? QRVLine(canvas, at, h) : QRHLine(canvas, at, w);
          }
          // Unlike the inch ruler, this one drops its numbers together with the minor lines, since
          // centimetre labels stand much closer together.
          if (numbers && major && dense) {
            UnicodeString text = IntToStr(i / 2);
            vertical ? canvas.TextOut(at + 2, 2, text) : canvas.TextOut(2, at + 2, text);
          }
        }
      };
      lines(QRRound(w * a), true);
      lines(QRRound(h * a), false);
      break;
    }
    case TQRUnit::Characters: {
      // This ruler does not call QRGridPen, so it keeps the silver pen set at the top.
      canvas.Pen.SetStyle(psDot);
      const double cw = CharWidth(FFontSize), ch = CharHeight(FFontSize);
      int n = QRRound(w / 96.0 * 25.4 / cw / 10);
      for (int i = 1; i <= n; ++i) {
        // One line stands for ten characters, with the character width taken in millimetres; that
        // is why the divisor is 2.54 and not 25.4. A width of 2.54 mm puts the first line at pixel
        // 96, labelled 10.
        int x = QRRound(i * cw * 96 / 2.54);
        QRVLine(canvas, x, h);
        if (numbers) canvas.TextOut(x + 2, 2, IntToStr(i * 10));
      }
      n = QRRound(h / 96.0 * 25.4 / ch);
      for (int i = 1; i <= n; ++i) {
        // Rows are counted singly, so the full 25.4 applies here and the label is the plain row
        // number.
        int y = QRRound(i * ch * 96 / 25.4);
        QRHLine(canvas, y, w);
        if (numbers) canvas.TextOut(2, y + 2, IntToStr(i));
      }
      break;
    }
    case TQRUnit::Pixels:
    case TQRUnit::Native:
      break;
  }
  canvas.Pen.SetStyle(psSolid);
}

// ---------------------------------------------------------------------------
// Bands

void TQRCustomBand::Paint() {
  // The base paint fills the whole panel and so has to come first; ruler, outline, frame and
  // caption are then laid over it in that order.
  TQRBasePanel::Paint();
  TZvCanvas* target = Canvas();
  if (!target) return;
  if (FParentReport && FParentReport->Page() && FParentReport->Page()->Ruler()) {
    // PaintRuler takes its character size from FFontSize, so it is set from the report's font just
    // before. The sign of the font size is dropped.
    SetFontSize(std::abs(FParentReport->Font().Size(QRFontPixelsPerInch)));
    PaintRuler(FParentReport->Units());
  }
  TCanvas canvas(target);
  const int w = Width(), h = Height();
  canvas.Pen.SetColor(QRBandFrameColor);
  canvas.Pen.SetStyle(QRBandFramePenStyle);
  canvas.Pen.SetWidth(1);
  canvas.MoveTo(0, 0);
  canvas.LineTo(w, 0);
  canvas.MoveTo(0, h - 1);
  canvas.LineTo(w - 1, h - 1);
  canvas.MoveTo(0, 0);
  canvas.LineTo(0, h - 1);
  canvas.MoveTo(w - 1, 0);
  canvas.LineTo(w - 1, h - 1);
  canvas.Pen.SetStyle(psSolid);
  // The scale takes 254 tenths of a millimetre to the inch of 96 pixels, about 0.378 pixels each.
  // The band's own frame is drawn after the dotted outline and covers it where both fall together.
  FFrame->PaintIt(canvas, Rect(0, 0, w, h - 1), 96.0 / 254, 96.0 / 254);
  QRRulerFont(canvas);
  canvas.Brush.SetStyle(bsClear);
  // A columnar band shows a fixed caption in place of the name of its type.
  UnicodeString caption = IsColumnar() ? UnicodeString(u"Opakovací část") : GetBandTypeCaption();
  canvas.TextOut(2, h - canvas.TextHeight(u"W") - 4, caption);
}

// ---------------------------------------------------------------------------
// The report's sheet

namespace {

// A page value in pixels at the page's zoom (without switching the page's
// units, which would repaint).
double QRPagePixels(TQRPage* APage, int AIndex) {
  // The result stays a double, so that callers can add and subtract page values and round only
  // once at the end.
  return APage->LoadUnit(APage->Native(AIndex), TQRUnit::Pixels, AIndex > TQRPage::ixTopMargin);
}

}  // namespace

void TCustomQuickRep::Paint() {
  TQRBasePanel::Paint();
  // Painting clears the modified flag even when there is no canvas to draw on, so its value does
  // not outlast a repaint.
  FModified = false;
  TZvCanvas* target = Canvas();
  if (!target) return;
  // The prepared page is stretched over the client area before anything else, so that ruler,
  // margins, frame and column guides stay visible above it.
  if (FPreviewPage) {
    TCanvas canvas(target);
    PlayEnhMetaFile(canvas, *FPreviewPage, ClientRect());
  }
  if (FPage && FPage->Ruler()) {
    SetFontSize(std::abs(Font().Size(QRFontPixelsPerInch)));
    PaintRuler(Units());
  }
  PaintMargins();
  PaintFrame();
  PaintColumns();
}

void TCustomQuickRep::PaintMargins() {
  TZvCanvas* target = Canvas();
  if (!target || !FPage) return;
  TCanvas canvas(target);
  canvas.Pen.SetStyle(QRMarginPenStyle);
  canvas.Pen.SetColor(QRMarginColor);
  canvas.Pen.SetWidth(1);
  // Rectangle also fills its inside with the current brush; a clear one keeps the page and ruler
  // underneath.
  canvas.Brush.SetStyle(bsClear);
  canvas.Rectangle(Rect(QRRound(QRPagePixels(FPage, TQRPage::ixLeftMargin)),
                        QRRound(QRPagePixels(FPage, TQRPage::ixTopMargin)),
                        Width() - QRRound(QRPagePixels(FPage, TQRPage::ixRightMargin)),
                        Height() - QRRound(QRPagePixels(FPage, TQRPage::ixBottomMargin))));
  canvas.Pen.SetStyle(psSolid);
}

void TCustomQuickRep::PaintFrame() {
  TZvCanvas* target = Canvas();
  if (!target || !FPage) return;
  TCanvas canvas(target);
  canvas.Pen.SetColor(FFrame->Color());
  canvas.Pen.SetStyle(FFrame->Style());
  canvas.Pen.SetWidth(FFrame->Width());
  const double lm = QRPagePixels(FPage, TQRPage::ixLeftMargin), tm = QRPagePixels(FPage, TQRPage::ixTopMargin),
               rm = QRPagePixels(FPage, TQRPage::ixRightMargin), bm = QRPagePixels(FPage, TQRPage::ixBottomMargin),
               pw = QRPagePixels(FPage, TQRPage::ixWidth), pl = QRPagePixels(FPage, TQRPage::ixLength);
  // The right and bottom edges step back one pixel to stay inside the print area: a page 794
  // pixels wide with a right margin of 38 puts the right side at 755.
  const int left = QRRound(lm), top = QRRound(tm), right = QRRound(pw - rm) - 1, bottom = QRRound(pl - bm) - 1;
  auto line = [&](int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
  };
  if (FFrame->DrawTop()) line(left, top, right, top);
  if (FFrame->DrawBottom()) line(left, bottom, right, bottom);
  if (FFrame->DrawLeft()) line(left, top, left, bottom);
  if (FFrame->DrawRight()) line(right, top, right, bottom);
  canvas.Pen.SetStyle(psSolid);
  // The frame's width may be more than one pixel, so style and width both go back to the plain
  // pen.
  canvas.Pen.SetWidth(1);
}

void TCustomQuickRep::PaintColumns() {
  TZvCanvas* target = Canvas();
  if (!target || !FPage) return;
  const int n = FPage->Columns();
  // A single column has no gap to mark.
  if (n < 2) return;
  TCanvas canvas(target);
  canvas.Pen.SetWidth(1);
  canvas.Pen.SetStyle(QRMarginPenStyle);
  canvas.Pen.SetColor(QRMarginColor);
  const double lm = QRPagePixels(FPage, TQRPage::ixLeftMargin), tm = QRPagePixels(FPage, TQRPage::ixTopMargin),
               rm = QRPagePixels(FPage, TQRPage::ixRightMargin), pw = QRPagePixels(FPage, TQRPage::ixWidth),
               space = QRPagePixels(FPage, TQRPage::ixColumnSpace);
  // The column width is what margins and gaps leave, shared evenly. A page of 800 with margins of
  // 40, three columns and gaps of 20 gives 680 / 3, rounded to 227.
  const int f = QRRound((pw - lm - rm - space * (n - 1)) / n);
  for (int g = 1; g < n; ++g) {
    // Each gap gets two ticks, at the end of column g and at the start of the next. With the
    // numbers above the first gap runs from 267 to 287 and the second from 514 to 534. The ticks
    // stay inside the top margin.
    for (int x : {QRRound(lm + g * f + (g - 1) * space), QRRound(lm + g * (f + space))}) {
      canvas.MoveTo(x, 0);
      canvas.LineTo(x, QRRound(tm));
    }
  }
  canvas.Pen.SetStyle(psSolid);
}
