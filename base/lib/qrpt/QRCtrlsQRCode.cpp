// The QR-code controls: the symbol cache, the designer's drawing, printing
// with the export hand-over and the protection cross, and the two value
// sources (an expression, a data field or path).
#include <memory>
#include <mutex>

#include "DB.h"
#include "Filer.h"
#include "Metafile.h"
#include "QRCtrls.h"
#include "QRCtrlsQRCode.h"
#include "QRPrntr.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iAppContext.h"
#include "iDataProtection.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLStrings.h"
#include "uQuricol.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

namespace {

// Without a report, a printer or an error list the text is dropped, so callers can log
// unconditionally.
void QRQRLog(TQRPrintable* AControl, const UnicodeString& AText) {
  TCustomQuickRep* rep = AControl->ParentReport();
  if (TQRPrinter* p = rep ? rep->QRPrinter() : nullptr; p && p->ReportErrorLogList())
    p->ReportErrorLogList()->CreateNewLog(AText);
}

}  // namespace

// Gives null when the application context offers no channels; callers test the result and then
// treat the field as a plain one.
IRef<TZvReportChannel> QRReportChannel(const UnicodeString& AID) {
  IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
  return channels ? channels->ChannelByID(AID) : nullptr;
}

// ---------------------------------------------------------------------------
// Common part

TQRCustomQRCode::TQRCustomQRCode(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRPrintable(AOwner, AClassName) {
  QRQRCodeInitialization();
}

TQRCustomQRCode::~TQRCustomQRCode() {
  // The background run may be drawing fCodeGraphic, so it has to end before the bitmap is deleted.
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  delete fCodeGraphic;
  fCodeGraphic = nullptr;
}

// Besides replacing an empty text, this records in fEmptyValue whether it was empty. PrintCode
// reads that flag after the text has been fetched, so each GetCodeText must pass its result
// through here.
UnicodeString TQRCustomQRCode::EmptyToCode(const UnicodeString& AText) {
  fEmptyValue = AText.empty();
  return fEmptyValue ? UnicodeString(SQRQREmptyCode) : AText;
}

// The caller owns the bitmap. Null means that the library is not available; a text too long for a
// symbol is reported by an exception, which PrintCode catches.
TBitmap* TQRCustomQRCode::CreateCodeGraphic(const UnicodeString& AText) {
  if (!CFxQuricol::IsLibraryActivated()) return nullptr;
  // No margin, ten pixels a module, the lowest correction level.
  return CFxQuricol::GetBitmapImage(AText, 0, 10, QualityLow);
}

// Keeps the last symbol and builds a new one when the text differs, so records with equal values
// share one bitmap. Even a hit calls GetCodeText, which refreshes fEmptyValue and the protection
// message for the current record. The returned bitmap stays owned by the control and is valid
// until the next call.
TBitmap* TQRCustomQRCode::GetCodeGraphic() {
  if (fCodeGraphic && GetCodeText() == fCodeGraphicText) return fCodeGraphic;
  fCodeGraphicText = GetCodeText();
  delete fCodeGraphic;
  // CreateCodeGraphic can throw. The pointer must be null by then, or the next call or the
  // destructor would delete the old bitmap twice. A null pointer also makes the next call try
  // again, although the text is already stored.
  fCodeGraphic = nullptr;
  fCodeGraphic = CreateCodeGraphic(fCodeGraphicText);
  return fCodeGraphic;
}

// fEmptyValue is not looked at here, so on screen an empty value shows the symbol of the
// placeholder text.
void TQRCustomQRCode::PaintCode(const TRect& ARect) {
  TZvCanvas* target = Canvas();
  if (!target) return;
  if (TBitmap* graphic = GetCodeGraphic()) {
    TCanvas c(target);
    c.StretchDraw(ARect, *graphic);
  }
}

void TQRCustomQRCode::Paint() {
  TQRPrintable::Paint();
  TZvCanvas* target = Canvas();
  if (!target) return;
  const int w = Width(), h = Height();
  if (ComponentState().Contains(csDesigning)) {
    // After the base's background: painted before it, the outline would
    // be covered on every opaque control.
    TCanvas c(target);
    c.Pen.SetStyle(psDash);
    c.Brush.SetStyle(bsClear);
    c.Rectangle(Rect(0, 0, w, h));
  }
  const int line = ZvGetFactorizedWidth(QRFontPixelsPerInch / 254.0 * Zoom() / 100, FFrame->Width());
  auto inset = [&](bool ADrawn) { return ADrawn ? line : 1; };
  PaintCode(Rect(inset(FFrame->DrawLeft()), inset(FFrame->DrawTop()), w - inset(FFrame->DrawRight()),
                 h - inset(FFrame->DrawBottom())));
}

// The symbol goes either to the export filter or to the page, and the base class then prints in
// both cases. Without a printer nothing is done.
void TQRCustomQRCode::Print(int OfsX, int OfsY) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* p = rep ? rep->QRPrinter() : nullptr;
  if (!p) return;
  const double left = OfsX + Size()->Left(), top = OfsY + Size()->Top();
  if (rep->Exporting() && rep->ExportFilter()) {
    // The filter takes the symbol; the page gets only the frame.
    rep->ExportFilter()->AcceptGraphic(left * p->XFactor(), top * p->YFactor(), this);
  } else if (p->Canvas()) {
    // The right and bottom edges are converted from the summed position, not from a converted
    // width, so two controls that meet at an edge get the same coordinate whatever the rounding.
    PrintCode(Rect(p->XPos(left), p->YPos(top), p->XPos(left + Size()->Width()), p->YPos(top + Size()->Height())));
  }
  TQRPrintable::Print(OfsX, OfsY);
}

// Fills the background, draws the symbol or the protection cross over it, then resets for the next
// record. A value that fails to encode leaves the bare background.
void TQRCustomQRCode::PrintCode(const TRect& ARect) {
  TQRPrinter* p = ParentReport() ? ParentReport()->QRPrinter() : nullptr;
  if (!p || !p->Canvas()) return;
  TMetafileCanvas& c = *p->Canvas();
  // The background in the control's colour: the canvas's brush is what
  // the last control left (a frame leaves its own colour), which filled
  // the rectangle black and hid the protection cross.
  const TBrush saved = c.Brush;
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Color());
  c.FillRect(ARect);
  c.Brush = saved;
  // A value the symbol cannot hold is logged and the run goes on, as a
  // bar code's encoding error is: raised, it stopped the whole report.
  TBitmap* graphic = nullptr;
  try {
    graphic = GetCodeGraphic();
  } catch (const Exception& e) {
    QRQRLog(this, u"Chyba v QR kódu (" + GetComponentDescription(this) + u"): " + e.Message());
  }
  // Must follow GetCodeGraphic: evaluating the text is what sets or clears this message. Read
  // earlier, it would belong to the previous record.
  const UnicodeString protection = GetDataProtectionError();
  if (ZRLString::IsBlank(protection)) {
    // An empty value prints no symbol: "<Empty Code>" is only the
    // designer's placeholder, never a text for a scanner.
    if (graphic && !fEmptyValue) PrintBitmap(c, ARect, *graphic);
  } else {
    // The control's event takes precedence, and the error list is used when no handler is set.
    if (OnLogDataProtectErrorOnPrintedComponentEvent) OnLogDataProtectErrorOnPrintedComponentEvent(this, protection);
    else QRQRLog(this, protection);
    const int right = ARect.Left + ARect.Width(), bottom = ARect.Top + ARect.Height();
    c.MoveTo(ARect.Left, ARect.Top);
    c.LineTo(right, bottom);
    c.MoveTo(ARect.Left, bottom);
    c.LineTo(right, ARect.Top);
  }
  // Comes last, since a reset evaluator has to compute its value again.
  Reset();
}

// ---------------------------------------------------------------------------
// Expression

TQRQRCode::TQRQRCode(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomQRCode(AOwner, AClassName) {
  fPictureExpressionEvaluator = new TQREvaluator;
}

// The base destructor also stops the background run, but it executes after this one, when the
// evaluator would already be gone. So the run is stopped here first.
TQRQRCode::~TQRQRCode() {
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  delete fPictureExpressionEvaluator;
  fPictureExpressionEvaluator = nullptr;
}

HRESULT TQRQRCode::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvExpressionPrepared::IID) return FExpressionPrepared.QueryInterface(iid, obj);
  return TQRCustomQRCode::QueryInterface(iid, obj);
}

// Data sets, functions and channel are handed over before the expression is prepared, as its names
// are resolved against them. An evaluator left prepared by an earlier run is unprepared first.
void TQRQRCode::Prepare() {
  TQRCustomQRCode::Prepare();
  TQREvaluator* e = fPictureExpressionEvaluator;
  e->SetReportChannel(fReportChannel);
  if (TCustomQuickRep* rep = ParentReport()) {
    IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
    rep->FillAllDataSetsList(sets);
    e->SetDataSetsList(sets);
    e->SetEnvironment(rep->Functions());
  }
  bool more = false;
  const UnicodeString first = QRFirstExpressionOfLines(FExpressionPrepared.GetExpression(), more);
  // Several expressions are an error in the log only; the first one is still used.
  if (more)
    QRQRLog(this, u"Chyba ve výrazu (" + GetComponentDescription(this) + u"):\r\n" + fPictureExpression);
  if (e->Prepared()) e->UnPrepare();
  e->Prepare(first);
  Reset();
}

// Releases the data sets even if the expression was never prepared.
void TQRQRCode::Unprepare() {
  fPictureExpressionEvaluator->SetDataSetsList(nullptr);
  if (fPictureExpressionEvaluator->Prepared()) fPictureExpressionEvaluator->UnPrepare();
  TQRCustomQRCode::Unprepare();
}

// Resets the evaluator but keeps the cached symbol, which GetCodeGraphic checks against the new
// text anyway.
void TQRQRCode::Reset() {
  if (!ZRLString::IsBlank(FExpressionPrepared.GetExpression()) && fPictureExpressionEvaluator->Prepared())
    fPictureExpressionEvaluator->Reset();
}

TQREvResult TQRQRCode::GetPictureExpressionValue() {
  // Cleared at each evaluation, or one protected record would put the cross over all that follow.
  fDataProtectionError.clear();
  if (!fPictureExpressionEvaluator->Prepared()) return TQREvResult::Error();
  try {
    return fPictureExpressionEvaluator->Value();
  } catch (const EDataProtection& e) {
    // The exception becomes a stored message and an error result, so it does not pass through
    // GetCodeGraphic, and PrintCode can draw the cross.
    fDataProtectionError = e.Message();
    return TQREvResult::Error();
  }
}

// Only a text encodes: a number or a truth value counts as no value.
UnicodeString TQRQRCode::GetCodeText() { return EmptyToCode(GetPictureExpressionValue().strResult); }

// ---------------------------------------------------------------------------
// Data field

TQRDBQrCode::TQRDBQrCode(TComponent* AOwner, const UnicodeString& AClassName)
    : TZvQRDataBound<TQRCustomQRCode>(AOwner, AClassName) {}

TQRDBQrCode::~TQRDBQrCode() = default;

void TQRDBQrCode::Prepare() {
  TQRCustomQRCode::Prepare();
  FField = PrepareField();
}

void TQRDBQrCode::Unprepare() {
  FField = nullptr;
  TQRCustomQRCode::Unprepare();
}

// Fetches the current record's text. A disabled control, a missing field and a protected value all
// end as an empty text, which EmptyToCode replaces and flags.
UnicodeString TQRDBQrCode::GetCodeText() {
  UnicodeString text;
  fDataProtectionError.clear();
  if (IsEnabledForPrint()) {
    FField = RefreshField(FField);
    if (FField) {
      try {
        IRef<TZvReportChannel> channel = QRReportChannel(fReportChannel);
        const UnicodeString name = FFieldPrepared.GetFieldName();
        // A dotted name is an object path: field "Item.Code" of "Orders" is evaluated as
        // "Orders.Item.Code". It needs a channel, otherwise the field is read directly.
        if (name.find(u'.') != UnicodeString::npos && channel) {
          TQREvResult r =
              channel->ObjectManager()->EvaluateDatasetField(u"", FDataSetName + u"." + name, FField->AsString());
          // A path that yields a number or another kind of value leaves the text empty, so no
          // symbol is printed.
          if (r.Kind == resString) text = r.strResult;
        } else if (dynamic_cast<TWideStringField*>(FField)) {
          text = FField->AsString();
        }
      } catch (const EDataProtection& e) {
        text.clear();
        fDataProtectionError = e.Message();
      }
    }
  }
  return EmptyToCode(text);
}

// ---------------------------------------------------------------------------
// Registration

namespace {

void QRRegisterQRCodes() {
  // Runs first because the class description of TQRPrintable is needed as the parent just below.
  QuickRptInitialization();
  TZvClassRef custom = TZvClassBuilder<TQRCustomQRCode>(u"TQRCustomQRCode", ZvClassInfo<TQRPrintable>()).Info();
  using Q = TQRQRCode;
  TZvClassBuilder<Q>(u"TQRQRCode", custom)
      .Owned()
      .Prop(u"PictureExpression", &Q::PictureExpression, &Q::SetPictureExpression)
      .Default(u"")
      .Prop(u"ReportChannel", &Q::ReportChannel, &Q::SetReportChannel)
      .Default(u"");
  using D = TQRDBQrCode;
  D::AddDataProps(TZvClassBuilder<D>(u"TQRDBQrCode", custom).Owned())
      .Prop(u"ReportChannel", &D::ReportChannel, &D::SetReportChannel)
      .Default(u"");
  // The two concrete controls are registered by name; the common class serves as their parent in
  // the descriptions.
  for (TZvClassRef c : {ZvClassInfo<TQRQRCode>(), ZvClassInfo<TQRDBQrCode>()}) RegisterClass(c);
}

}  // namespace

void QRQRCodeInitialization() {
  // Each control's constructor gets here, possibly from several threads. call_once lets one of
  // them register while the others wait; if the registration throws, the next call tries again.
  static std::once_flag once;
  std::call_once(once, QRRegisterQRCodes);
}
