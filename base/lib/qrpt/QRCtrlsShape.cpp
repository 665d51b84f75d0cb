// The shape's figures, printed and painted on the design surface.
#include "Metafile.h"
#include "QRCtrls.h"
#include "iZRLScope.h"

namespace {

// The figure of the type in the rectangle; AMid is the middle (x for the
// vertical line, y for the horizontal one), ARound the corner size.
template <class C>
void QRDrawShape(C& ACanvas, TQRShapeType AShape, const TRect& R, TPoint AMid, TSize ARound) {
  auto line = [&](int x1, int y1, int x2, int y2) {
    ACanvas.MoveTo(x1, y1);
    ACanvas.LineTo(x2, y2);
  };
  switch (AShape) {
    case qrsRectangle: ACanvas.Rectangle(R); break;
    case qrsCircle: ACanvas.Ellipse(R); break;
    // The middle is passed in, not taken from R, because Print derives it from the unrounded
    // measures.
    case qrsVertLine: line(AMid.X, R.Top, AMid.X, R.Bottom); break;
    case qrsHorLine: line(R.Left, AMid.Y, R.Right, AMid.Y); break;
    case qrsTopAndBottom:
      line(R.Left, R.Top, R.Right, R.Top);
      line(R.Left, R.Bottom, R.Right, R.Bottom);
      break;
    case qrsRightAndLeft:
      line(R.Left, R.Top, R.Left, R.Bottom);
      line(R.Right, R.Top, R.Right, R.Bottom);
      break;
    case qrsRoundRect: ACanvas.RoundRect(R, ARound.cx, ARound.cy); break;
    // Device y grows downwards, so the ascending line starts at the bottom left.
    case qrsAscDiagonal: line(R.Left, R.Bottom, R.Right, R.Top); break;
    case qrsDescDiagonal: line(R.Left, R.Top, R.Right, R.Bottom); break;
    case qrsBothDiagonal:
      line(R.Left, R.Bottom, R.Right, R.Top);
      line(R.Left, R.Top, R.Right, R.Bottom);
      break;
  }
}

}  // namespace

void TQRShape::Print(int OfsX, int OfsY) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* printer = rep ? rep->QRPrinter() : nullptr;
  if (!printer || !printer->Canvas()) return;
  TMetafileCanvas& c = *printer->Canvas();
  const TPen savedPen = c.Pen;
  const TBrush savedBrush = c.Brush;
  // Pen and brush are restored on every way out, including an exception thrown by the export
  // filter.
  TZvScopeExit atEnd([&] {
    c.Pen = savedPen;
    c.Brush = savedBrush;
  });
  const double left = OfsX + Size()->Left(), top = OfsY + Size()->Top();
  const double width = Size()->Width(), height = Size()->Height();
  if (rep->Exporting() && rep->ExportFilter() && IsEnabledForPrint()) {
    // The filter reads the figure's size in printer units; the size
    // record keeps its measures meanwhile.
    const int w = Width(), h = Height();
    // The qualified call goes straight to the base class and so bypasses the overrides that would
    // write the size record.
    auto resize = [this](int AWidth, int AHeight) { TCustomControl::SetBounds(Left(), Top(), AWidth, AHeight); };
    try {
      resize(printer->XSize(width), printer->YSize(height));
      rep->ExportFilter()->AcceptGraphic(printer->XPos(left), printer->YPos(top), this);
    } catch (...) {
      // The design size is put back before the exception travels on, or the shape would keep its
      // printer size.
      resize(w, h);
      throw;
    }
    resize(w, h);
  }
  // The export above does not depend on the pass, while drawing on the page waits for the final
  // one.
  if (rep->FinalPass() && IsEnabledForPrint()) {
    c.Brush = FBrush;
    c.Pen = FPen;
    // The divisor equals 96 / 254, so the pen width is scaled from 96 pixels per inch to the
    // printer's resolution. At a factor of 1, a pen of width 1 becomes 2.65, rounded to 3.
    c.Pen.SetWidth(QRRound(FPen.Width() * printer->XFactor() / 0.3779527559055118));
    TRect r = Rect(printer->XPos(left), printer->YPos(top), printer->XPos(left + width), printer->YPos(top + height));
    // Plain rectangles lose one pixel at the right and bottom, except in a preview without a
    // printer: a right edge of 100 becomes 99.
    if (FShape == qrsRectangle && !QRPreviewWithoutPrinter()) r = Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
    const TPoint mid{printer->XPos(left + width / 2), printer->YPos(top + height / 2)};
    const double v = FRoundSize->Value();
    QRDrawShape(c, FShape, r, mid, TSize{printer->XSize(v), printer->YSize(v)});
    TQRPrintable::Print(OfsX, OfsY);
  }
}

void TQRShape::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  {
    TCanvas c(target);
    c.Pen = FPen;
    c.Brush = FBrush;
    const int w = Width(), h = Height();
    TRect r = Rect(0, 0, w, h);
    // In a control of height h the last visible row is h - 1, so a lower line at h would be cut
    // off. The right line has the same problem with the width.
    if (FShape == qrsTopAndBottom) r = Rect(0, 0, w, h - 1);
    if (FShape == qrsRightAndLeft) r = Rect(0, 0, w - 1, h);
    QRDrawShape(c, FShape, r, TPoint{w / 2, h / 2}, TSize{FRound, FRound});
  }
  TQRPrintable::Paint();
}

// The bitmap's pixels stretched into the rectangle (the metafile keeps
// them as a device-independent copy).
void PrintBitmap(TMetafileCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap) { Canvas.StretchDraw(Rect, Bitmap); }

void PrintBitmap(TCanvas& Canvas, const TRect& Rect, TBitmap& Bitmap) { Canvas.StretchDraw(Rect, Bitmap); }
