// The fixed picture of a report: printed stretched, centred or at its
// natural size, painted on the design surface, streamed with the report.
#include <cmath>

#include "Filer.h"
#include "Forms.h"
#include "Metafile.h"
#include "PictureLimits.h"
#include "QRCtrls.h"
#include "QRPrntr.h"
#include "ZCLGraphic.h"
#include "iZCLGraphic.h"
#include "iZRLScope.h"

namespace {

// The graphic's pixels for a canvas that draws bitmaps only; nil when it
// has none.
TBitmap* QRPixelsOf(TGraphic* AGraphic, TBitmap& AScratch) {
  // A bitmap is handed back as it is. Any other graphic is converted into AScratch, so the caller
  // has to keep AScratch alive for as long as it uses the result.
  if (auto* b = dynamic_cast<TBitmap*>(AGraphic)) return b;
  return AGraphic && AGraphic->AssignToBitmap(AScratch) ? &AScratch : nullptr;
}

}  // namespace

void QRPaintGraphic(TCanvas& ACanvas, const TRect& ARect, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->Empty()) return;
  // A metafile is tested for before the conversion to pixels, so its records are played straight
  // into the target rectangle.
  if (auto* m = dynamic_cast<TMetafile*>(AGraphic)) {
    PlayEnhMetaFile(ACanvas, *m, ARect);
    return;
  }
  TBitmap scratch;
  if (TBitmap* b = QRPixelsOf(AGraphic, scratch)) ACanvas.StretchDraw(ARect, *b);
}

void QRDrawClipped(TMetafileCanvas& ACanvas, const TRect& AClip, const std::function<void()>& ADraw) {
  // The scope exit is set up right after the save, so the clip region is undone even when ADraw
  // throws and later drawing isn't cut to AClip.
  ACanvas.SaveDC();
  TZvScopeExit atEnd([&] { ACanvas.RestoreDC(); });
  ACanvas.IntersectClipRect(AClip);
  ADraw();
}

// Each edge is converted on its own, not as a start plus a converted width, so two controls that
// share an edge in report units also share it on the device. With OfsX 100, Left 50 and Width 200
// the sides are XPos(150) and XPos(350).
TRect QRPrintedRect(TQRPrintable* AControl, TQRPrinter* APrinter, int OfsX, int OfsY) {
  const double left = OfsX + AControl->Size()->Left(), top = OfsY + AControl->Size()->Top();
  return Rect(APrinter->XPos(left), APrinter->YPos(top), APrinter->XPos(left + AControl->Size()->Width()),
              APrinter->YPos(top + AControl->Size()->Height()));
}

void QRPrintGraphic(TMetafileCanvas& ACanvas, const TRect& ARect, TGraphic* AGraphic) {
  if (!AGraphic || AGraphic->Empty()) return;
  // Bitmaps go through PrintBitmap here, while QRPaintGraphic draws them with StretchDraw. Other
  // graphics are converted only when they are neither bitmap nor metafile.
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
  QRCtrlsInitialization();
  FPicture.OnChange = TNotifyEventMethod::Bind<TQRImage, &TQRImage::PictureChanged>(this);
  SetHeight(105);
  SetWidth(105);
}

TQRImage::~TQRImage() {
  // Background creation is stopped while the picture is still whole. The handler is then unhooked,
  // so that nothing the picture does while it is destroyed can call PictureChanged on a
  // half-destroyed control.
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
  // An empty picture has no size to take over, so the control keeps its own bounds.
  if (AutoSize() && pw > 0 && ph > 0) SetBounds(Left(), Top(), pw, ph);
  auto* b = dynamic_cast<TBitmap*>(FPicture.Graphic());
  // Only a bitmap at least as large as the control counts as opaque. One of 100 by 50 in a control
  // of 105 by 105 leaves parts uncovered, and the parent must still paint behind them.
  if (b && b->Width() >= Width() && b->Height() >= Height())
    ControlStyle().Include(csOpaque);
  else
    ControlStyle().Exclude(csOpaque);
  Invalidate();
}

TCanvas* TQRImage::GetCanvas() {
  // An image without a graphic first gets a blank bitmap of the control's size to draw on. A
  // graphic of another kind has no bitmap canvas, so callers must expect nullptr.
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
  TRect r = QRPrintedRect(this, printer, OfsX, OfsY);
  // The exporter is served before the test for the final pass, so its copy doesn't depend on that
  // test.
  if (rep->Exporting() && rep->ExportFilter()) rep->ExportFilter()->AcceptGraphic(r.Left, r.Top, this);
  if (!rep->FinalPass() || !IsEnabledForPrint()) return;
  TGraphic* graphic = FPicture.Graphic();
  if (graphic && FStretch) {
    QRPrintGraphic(c, r, graphic);
  } else if (graphic) {
    // At its natural size the picture can be larger than the control, so it is clipped; a
    // stretched one fills exactly r.
    QRDrawClipped(c, r, [&] {
      const double ppi = Screen()->PixelsPerInch();
      // Screen pixels become tenths of a millimetre and then device units: 96 pixels at 96 per
      // inch are 254, and with an XFactor of 2 they are 508.
      const int w = QRRound(FPicture.Width() / ppi * 254 * printer->XFactor());
      const int h = QRRound(FPicture.Height() / ppi * 254 * printer->YFactor());
      TRect natural = Rect(r.Left, r.Top, r.Left + w, r.Top + h);
      if (FCenter) {
        // The offsets go negative for a picture larger than the control: 400 units of room for 508
        // give -54, and the clip trims both sides alike.
        const int dx = (printer->XSize(Size()->Width()) - w) / 2, dy = (printer->YSize(Size()->Height()) - h) / 2;
        natural = Rect(natural.Left + dx, natural.Top + dy, natural.Right + dx, natural.Bottom + dy);
      }
      QRPrintGraphic(c, natural, graphic);
    });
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
  if (Zoom() != 100) r = Rect(r.Left, r.Top, r.Left + r.Width() * Zoom() / 100, r.Top + r.Height() * Zoom() / 100);
  QRPaintGraphic(c, r, FPicture.Graphic());
}

void TQRImage::DefineProperties(TFiler* Filer) {
  TQRPrintable::DefineProperties(Filer);
  // The property is written only when there is a graphic. QRWritePictureData relies on this, as it
  // uses the graphic without testing it.
  Filer->DefineBinaryProperty(
      u"Picture.Data", [this](TStream& S) { QRReadPictureData(S, FPicture); },
      [this](TStream& S) { QRWritePictureData(S, FPicture); }, FPicture.Graphic() != nullptr);
}

void QRReadPictureData(TStream& AStream, TPicture& APicture) {
  // The data is one length byte, the class name in that many bytes, then the graphic's own stream.
  // The name must be read first, because it decides which class loads the rest.
  uint8_t length = 0;
  AStream.ReadBuffer(&length, 1);
  std::string name(length, '\0');
  if (length) AStream.ReadBuffer(name.data(), length);
  const UnicodeString className(name.begin(), name.end());
  std::unique_ptr<TGraphic> g(ZCLGraphic::NewGraphic(className));
  if (!g) throw EInvalidGraphic(u"Unknown picture class " + className);
  // The limit must stand before LoadFromStream runs, and it stays in scope until the function
  // returns.
  const TZvPictureLimit stored(kZvStoredPictureMaxPixels);
  g->LoadFromStream(AStream);
  APicture.SetGraphic(g.get());
}

void QRWritePictureData(TStream& AStream, TPicture& APicture) {
  const UnicodeString className = ZCLMultiFormatImage::GraphicClassName(APicture.Graphic());
  const std::string name(className.begin(), className.end());
  // One byte holds at most 255. The same number controls how many bytes of the name are written,
  // so the reader finds the graphic's data right behind the name.
  const uint8_t length = static_cast<uint8_t>(std::min<size_t>(name.size(), 255));
  AStream.WriteBuffer(&length, 1);
  AStream.WriteBuffer(name.data(), length);
  APicture.Graphic()->SaveToStream(AStream);
}
