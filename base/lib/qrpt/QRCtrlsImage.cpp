// The fixed picture of a report: printed stretched, centred or at its
// natural size, painted on the design surface, streamed with the report.
#include <cmath>

#include "Filer.h"
#include "Forms.h"
#include "Metafile.h"
#include "QRCtrls.h"
#include "QRPrntr.h"
#include "ZCLGraphic.h"
#include "iZCLGraphic.h"

namespace {

// The graphic's pixels for a canvas that draws bitmaps only; nil when it
// has none.
TBitmap* QRPixelsOf(TGraphic* AGraphic, TBitmap& AScratch) {
  if (auto* b = dynamic_cast<TBitmap*>(AGraphic)) return b;
  return AGraphic && AGraphic->AssignToBitmap(AScratch) ? &AScratch : nullptr;
}

void QRPaintGraphic(TCanvas& ACanvas, const TRect& ARect, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->Empty()) return;
  if (auto* m = dynamic_cast<TMetafile*>(AGraphic)) {
    PlayEnhMetaFile(ACanvas, *m, ARect);
    return;
  }
  TBitmap scratch;
  if (TBitmap* b = QRPixelsOf(AGraphic, scratch)) ACanvas.StretchDraw(ARect, *b);
}

}  // namespace

void QRPrintGraphic(TMetafileCanvas& ACanvas, const TRect& ARect, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->Empty()) return;
  if (auto* b = dynamic_cast<TBitmap*>(AGraphic)) {
    PrintBitmap(ACanvas, ARect, *b);
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(AGraphic)) {
    // Played from a copy: the picture may change while its records play.
    TMetafile copy;
    copy.Assign(m);
    PlayEnhMetaFile(ACanvas, copy, ARect);
    return;
  }
  TBitmap scratch;
  if (AGraphic->AssignToBitmap(scratch)) ACanvas.StretchDraw(ARect, scratch);
}

TQRImage::TQRImage(TComponent* AOwner, const UnicodeString& AClassName) : TQRPrintable(AOwner, AClassName) {
  FPicture.OnChange = TNotifyEventMethod::Bind<TQRImage, &TQRImage::PictureChanged>(this);
  SetHeight(105);
  SetWidth(105);
}

TQRImage::~TQRImage() {
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  FPicture.OnChange = {};
}

void TQRImage::SetPicture(TPicture* Value) { FPicture.Assign(Value); }

void TQRImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  PictureChanged(this);
}

void TQRImage::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  PictureChanged(this);
}

void TQRImage::SetAutoSize(bool Value) {
  TQRPrintable::SetAutoSize(Value);
  PictureChanged(this);
}

void TQRImage::PictureChanged(TObject*) {
  const int pw = FPicture.Width(), ph = FPicture.Height();
  if (AutoSize() && pw > 0 && ph > 0) SetBounds(Left(), Top(), pw, ph);
  auto* b = dynamic_cast<TBitmap*>(FPicture.Graphic());
  if (b && b->Width() >= Width() && b->Height() >= Height())
    ControlStyle().Include(csOpaque);
  else
    ControlStyle().Exclude(csOpaque);
  Invalidate();
}

TCanvas* TQRImage::GetCanvas() {
  if (!FPicture.Graphic()) {
    TBitmap blank(Width(), Height());
    FPicture.SetGraphic(&blank);
  }
  if (!dynamic_cast<TBitmap*>(FPicture.Graphic())) return nullptr;
  return &FPicture.Bitmap().Canvas();
}

void TQRImage::Print(int OfsX, int OfsY) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* printer = rep ? rep->QRPrinter() : nullptr;
  if (!printer || !printer->Canvas()) return;
  TMetafileCanvas& c = *printer->Canvas();
  const double left = OfsX + Size()->Left(), top = OfsY + Size()->Top();
  const double width = Size()->Width(), height = Size()->Height();
  if (rep->Exporting() && rep->ExportFilter())
    rep->ExportFilter()->AcceptGraphic(printer->XPos(left), printer->YPos(top), this);
  if (!rep->FinalPass() || !IsEnabledForPrint()) return;
  TGraphic* graphic = FPicture.Graphic();
  TRect r = Rect(printer->XPos(left), printer->YPos(top), printer->XPos(left + width), printer->YPos(top + height));
  if (graphic && FStretch) {
    QRPrintGraphic(c, r, graphic);
  } else if (graphic) {
    // The clip goes with the saved state, so a clip of the band stays.
    c.SaveDC();
    try {
      c.IntersectClipRect(r);
      const double ppi = Screen()->PixelsPerInch();
      const int w = QRRound(FPicture.Width() / ppi * 254 * printer->XFactor());
      const int h = QRRound(FPicture.Height() / ppi * 254 * printer->YFactor());
      r = Rect(r.Left, r.Top, r.Left + w, r.Top + h);
      if (FCenter) {
        const int dx = (printer->XSize(width) - w) / 2, dy = (printer->YSize(height) - h) / 2;
        r = Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
      }
      QRPrintGraphic(c, r, graphic);
    } catch (...) {
      c.RestoreDC();
      throw;
    }
    c.RestoreDC();
  }
  TQRPrintable::Print(OfsX, OfsY);
}

void TQRImage::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas c(target);
  const int w = Width(), h = Height();
  if (ComponentState().Contains(csDesigning)) {
    c.Pen.SetStyle(psDash);
    c.Brush.SetStyle(bsClear);
    c.Rectangle(Rect(0, 0, w, h));
  }
  const int pw = FPicture.Width(), ph = FPicture.Height();
  TRect r = Rect(0, 0, pw, ph);
  if (FStretch)
    r = Rect(0, 0, w, h);
  else if (FCenter)
    r = Rect((w - pw) / 2, (h - ph) / 2, (w - pw) / 2 + pw, (h - ph) / 2 + ph);
  if (Zoom() != 100)
    r = Rect(r.Left, r.Top, r.Left + r.Width() * Zoom() / 100, r.Top + r.Height() * Zoom() / 100);
  QRPaintGraphic(c, r, FPicture.Graphic());
}

void TQRImage::DefineProperties(TFiler* Filer) {
  TQRPrintable::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      u"Picture.Data", [this](TStream& S) { ReadPictureData(S); }, [this](TStream& S) { WritePictureData(S); },
      FPicture.Graphic() != nullptr);
}

void TQRImage::ReadPictureData(TStream& AStream) {
  uint8_t length = 0;
  AStream.ReadBuffer(&length, 1);
  std::string name(length, '\0');
  if (length) AStream.ReadBuffer(name.data(), length);
  const UnicodeString className(name.begin(), name.end());
  std::unique_ptr<TGraphic> g(ZCLGraphic::NewGraphic(className));
  if (!g) throw EInvalidGraphic(u"Unknown picture class " + className);
  g->LoadFromStream(AStream);
  FPicture.SetGraphic(g.get());
}

void TQRImage::WritePictureData(TStream& AStream) {
  const UnicodeString className = ZCLMultiFormatImage::GraphicClassName(FPicture.Graphic());
  const std::string name(className.begin(), className.end());
  const uint8_t length = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
  AStream.WriteBuffer(&length, 1);
  AStream.WriteBuffer(name.data(), length);
  FPicture.Graphic()->SaveToStream(AStream);
}
