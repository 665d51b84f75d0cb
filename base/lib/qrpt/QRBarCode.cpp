/*
 * Report controls that print a barcode whose value is a fixed text, a data field or an expression.
 * The variants differ in how they prepare and read that value; Print in the base control asks
 * GetBarcodeValue for it, completes and checks it, then sizes and draws the symbol through an
 * owned TAsBarcode. A refused value or a failed encoding goes to the printer's error log and the
 * run continues. On screen, Paint draws the type's sample text from a copy instead of the real
 * value. The field and expression controls need Prepare before a run and Unprepare after it.
 */
#include "QRBarCode.h"

#include <memory>
#include <mutex>

#include "DB.h"
#include "Filer.h"
#include "FloatFormat.h"
#include "Metafile.h"
#include "QRCtrls.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iAppContext.h"
#include "iDataProtection.h"
#include "iGenericsCollectionsFactory.h"
#include "uMixFunc.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

// ---------------------------------------------------------------------------
// Fixed text

TQRAsBarcode::TQRAsBarcode(TComponent* AOwner, const UnicodeString& AClassName) : TQRPrintable(AOwner, AClassName) {
  QRBarCodeInitialization();
  FCenter = true;
  // Owned by the control and freed with it. It has to exist before SetTyp and SetModul below,
  // which write straight to it.
  FBarcode = new TAsBarcode(this);
  SetHeight(50);
  SetWidth(100);
  SetTyp(bcCodeEAN13);
  fModulSizeType = mstPercentual;
  SetModul(1.0);
}

// Copies the values into the owned component; Value itself stays with the caller.
void TQRAsBarcode::SetBarcode(TAsBarcode* Value) { FBarcode->Assign(Value); }

void TQRAsBarcode::SetAngle(double Value) {
  FBarcode->SetAngle(Value);
  // Exactly 90: any other angle lays the symbol out horizontally.
  SetBarcodeOrientation(FBarcode->Angle() == 90 ? boVertical : boHorizontal);
}

// Resolves boAngle to a concrete layout, so the component is not given boAngle from here. The
// other values pass through unchanged, but a later SetAngle replaces them: boHorizontal180
// followed by SetAngle(90) ends as boVertical.
void TQRAsBarcode::SetBarcodeOrientation(TOrientation Value) {
  if (Value == boAngle) Value = FBarcode->Angle() == 90 ? boVertical : boHorizontal;
  FBarcode->SetOrientation(Value);
}

// The control keeps its own fModul because fitting changes the component's module during a print;
// in absolute mode Print sets the component back from this value.
void TQRAsBarcode::SetModul(double Value) {
  fModul = Value;
  FBarcode->SetModul(Value);
  Invalidate();
}

void TQRAsBarcode::SetShowText(TBarcodeOption Value) {
  if (Value == FBarcode->ShowText()) return;
  FBarcode->SetShowText(Value);
  Invalidate();
}

void TQRAsBarcode::SetTyp(TBarcodeType Value) {
  // A stored form has its text before its type: loading keeps that text.
  if (ComponentState().Contains(csLoading)) {
    FBarcode->SetTyp(Value);
    return;
  }
  // Emptied first, so that the new type is never paired with a text meant for the old one; the new
  // type's sample then fills it.
  FBarcode->SetText(u"");
  FBarcode->SetTyp(Value);
  FBarcode->InitTextByBarCodeTyp();
}

void TQRAsBarcode::SetModulSizeType(TModulSizeType Value) {
  if (Value == fModulSizeType) return;
  fModulSizeType = Value;
  Resize();
}

// Acts only when exactly the check digit is lacking: 12 characters for EAN-13, 7 for EAN-8. A full
// 13-digit value with a wrong check digit is returned as it is, so IsValidValue can refuse it
// instead of it being silently altered.
UnicodeString TQRAsBarcode::CorrectEAN(const UnicodeString& Value) const {
  UnicodeString r = Value;
  if (Typ() == bcCodeEAN13 && r.size() == 12) ZvCorrectEAN13(r);
  else if (Typ() == bcCodeEAN8 && r.size() == 7) ZvCorrectEAN8(r);
  return r;
}

// True does not mean that the text can be encoded: types outside the EAN and UPC group, and any
// type with Checksum off, pass unchecked. Print relies on its catch block for what the encoder
// then rejects.
bool TQRAsBarcode::IsValidValue(const UnicodeString& Value) const {
  switch (Typ()) {
    case bcCodeEAN8:
    case bcCodeEAN13:
    case bcCodeUPC_A:
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5:
      break;
    default:
      return true;
  }
  if (!Checksum()) return true;
  if (!ZvIsItEAN(Value)) return false;
  // ZvIsItEAN is not told the type, so the length ties the value to it: an 8-digit code that
  // passes there is still refused for EAN-13.
  if (Typ() == bcCodeEAN8) return Value.size() == 8;
  if (Typ() == bcCodeEAN13) return Value.size() == 13;
  return true;
}

TZvBarCodeValueResult TQRAsBarcode::GetBarcodeValue() {
  TZvBarCodeValueResult r;
  r.fData = FBarcode->Text();
  return r;
}

// Any other result kind, an error included, becomes an empty text. If that passes Print's validity
// check, it counts as blank and only the frame is printed.
UnicodeString TQRAsBarcode::ValueText(const TQREvResult& AValue) {
  switch (AValue.Kind) {
    case resInt: return IntToStr(AValue.intResult);
    case resDouble: return FloatToStr(AValue.dblResult);
    case resString: return AValue.strResult;
    default: return {};
  }
}

// Without a report, a printer or a log list the message is dropped, so callers need not check for
// them.
void TQRAsBarcode::LogError(const UnicodeString& AText) {
  if (TQRPrinter* p = ParentReport() ? ParentReport()->QRPrinter() : nullptr; p && p->ReportErrorLogList())
    p->ReportErrorLogList()->CreateNewLog(AText);
}

// An assigned handler replaces the log entry; the message does not go to both.
void TQRAsBarcode::LogDataProtection(const UnicodeString& AMessage) {
  if (OnLogDataProtectErrorOnPrintedComponentEvent) OnLogDataProtectErrorOnPrintedComponentEvent(this, AMessage);
  else LogError(AMessage);
}

void TQRAsBarcode::Print(int OfsX, int OfsY) {
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* p = rep ? rep->QRPrinter() : nullptr;
  if (!p || !p->Canvas()) return;
  TMetafileCanvas& c = *p->Canvas();
  const double left = OfsX + Size()->Left(), top = OfsY + Size()->Top();
  // The right and bottom edges are converted from their own positions, not from a converted width
  // and height, so a neighbour starting where this control ends gets the same pixel edge.
  const TRect r = Rect(p->XPos(left), p->YPos(top), p->XPos(left + Size()->Width()), p->YPos(top + Size()->Height()));
  // 1.-2. A withheld value is crossed out, with nothing else.
  const TZvBarCodeValueResult v = GetBarcodeValue();
  if (v.fIsDataProtected) {
    LogDataProtection(v.fExceptionError);
    c.MoveTo(r.Left, r.Top);
    c.LineTo(r.Right, r.Bottom);
    c.MoveTo(r.Left, r.Bottom);
    c.LineTo(r.Right, r.Top);
    return;
  }
  // 3.-4. A wrong check digit prints nothing, but the log says so: the
  // symbol must not vanish from a document unnoticed.
  UnicodeString text = v.fData;
  // Must come before the check below: a 12-digit EAN-13 value gets its check digit here and would
  // otherwise fail the test for 13 characters.
  if (Checksum()) text = CorrectEAN(text);
  // EAN-8 and EAN-13 hold 8 and 13 digits: a longer value (Checksum would
  // have refused it) is refused here as well, where it failed the symbol's
  // length assertion and its English text and source line reached the log.
  const size_t digits = Trim(text).size();
  // With Checksum off the length limits alone can refuse a value: 14 characters are too many for
  // EAN-13, while 5 go on to the encoder. The length is taken without surrounding blanks.
  if (!IsValidValue(text) || (Typ() == bcCodeEAN8 && digits > 8) || (Typ() == bcCodeEAN13 && digits > 13)) {
    LogError(Format(SQRBarcodeError, {text, UnicodeString(SQRBarcodeInvalidValue)}));
    return;
  }
  // An empty value (a record without one) prints no symbol, only the
  // frame, as a QR code's does: the numeric symbologies would print it as
  // zeros, which scan as a code of its own.
  if (ZRLString::IsBlank(text)) {
    TQRPrintable::Print(OfsX, OfsY);
    return;
  }
  // 5. The export gets the control and the page gets the symbol too.
  if (rep->Exporting() && rep->ExportFilter())
    rep->ExportFilter()->AcceptGraphic(left * p->XFactor(), top * p->YFactor(), this);
  // 6.-8. The geometry in printer pixels; an absolute module is taken as
  // printer pixels as it is.
  if (fModulSizeType == mstAbsolute) FBarcode->SetModul(fModul);
  // The box has to be set before the fitting below, which measures the symbol against it.
  FBarcode->SetLeft(r.Left);
  FBarcode->SetTop(r.Top);
  FBarcode->SetWidth(r.Width());
  FBarcode->SetHeight(r.Height());
  // 9. A text the symbology cannot take is logged and the run goes on. A
  // share of the box is fitted to the printed value (the type's sample is
  // shorter or longer than it); a value too long even for modules of one
  // device pixel would draw over its neighbours and is refused instead.
  try {
    FBarcode->SetText(text);
    if (fModulSizeType == mstPercentual && !FBarcode->FitModulToText()) {
      LogError(Format(SQRBarcodeError, {text, UnicodeString(SQRBarcodeTooLong)}));
      return;
    }
    FBarcode->SetAlignment(FAlignment);
    FBarcode->DrawBarcode(c);
    // The frame comes after the symbol, so an encoding error skips it as well.
    TQRPrintable::Print(OfsX, OfsY);
  } catch (const Exception& e) {
    LogError(Format(SQRBarcodeError, {text, e.Message()}));
  }
}

void TQRAsBarcode::Paint() {
  TQRPrintable::Paint();
  TZvCanvas* target = Canvas();
  if (!target) return;
  // The owned component keeps the size for BarcodeWidth and BarcodeHeight;
  // the sample is drawn from a copy, so the control's Text stays.
  FBarcode->SetLeft(0);
  FBarcode->SetTop(0);
  FBarcode->SetWidth(Width());
  FBarcode->SetHeight(Height());
  FBarcode->SetAlignment(FAlignment);
  TAsBarcode sample(nullptr);
  sample.Assign(FBarcode);
  // Fitting changes the sample's text and module; no handler should hear of changes to a temporary
  // copy.
  sample.OnChange = nullptr;
  // Assign leaves out width, alignment and orientation, so these are carried over by hand.
  sample.SetWidth(Width());
  sample.SetAlignment(FAlignment);
  sample.SetOrientation(FBarcode->Orientation());
  // Replaces the copied text with the type's sample before fitting, so the real text does not
  // influence the module found here.
  sample.FitModulToWidth();
  // Keeps the fitted module free of the zoom: 3 at a zoom of 200 is stored as 3 * 100 / 200 = 1.5.
  // In absolute mode the value that was set stays untouched.
  if (fModulSizeType == mstPercentual && Zoom() > 0) fModul = sample.Modul() * 100 / Zoom();
  TCanvas canvas(target);
  try {
    sample.DrawBarcode(canvas);
  } catch (const Exception&) {
    // The type's sample always encodes; a broken symbol shows nothing.
  }
}

void TQRAsBarcode::Loaded() {
  TQRPrintable::Loaded();
  Invalidate();
}

// ---------------------------------------------------------------------------
// Data field

TQRDbBarCode::TQRDbBarCode(TComponent* AOwner, const UnicodeString& AClassName)
    : TZvQRDataBound<TQRAsBarcode>(AOwner, AClassName) {}

TQRDbBarCode::~TQRDbBarCode() = default;

void TQRDbBarCode::Prepare() {
  TQRAsBarcode::Prepare();
  Field = PrepareField();
}

// Looks the field up again for each value. Without a field the control falls back to its fixed
// text.
TZvBarCodeValueResult TQRDbBarCode::GetBarcodeValue() {
  Field = RefreshField(Field);
  if (!Field) return TQRAsBarcode::GetBarcodeValue();
  TZvBarCodeValueResult r;
  try {
    IRef<TZvReportChannel> channel = QRReportChannel(fReportChannel);
    const UnicodeString name = FFieldPrepared.GetFieldName();
    // A name containing a dot is evaluated by the channel's object manager, prefixed with the data
    // set: name A.B in data set Q is asked for as Q.A.B, with the field's own text passed along.
    // Other names, or a missing channel, give the trimmed field text.
    if (name.find(u'.') != UnicodeString::npos && channel)
      r.fData = ValueText(
          channel->ObjectManager()->EvaluateDatasetField(u"", FDataSetName + u"." + name, Field->AsString()));
    else
      r.fData = Trim(Field->AsString());
  } catch (const EDataProtection& e) {
    // Only the flag and the message leave here, so Print crosses the box out. Other exceptions are
    // not caught, and Print reads the value outside its own try block.
    r.fData.clear();
    r.fIsDataProtected = true;
    r.fExceptionError = e.Message();
  }
  return r;
}

void TQRDbBarCode::Unprepare() {
  Field = nullptr;
  TQRAsBarcode::Unprepare();
  if (FDataField.empty()) FDataField = Name();
}

// ---------------------------------------------------------------------------
// Expression

TQRExprBarCode::TQRExprBarCode(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRAsBarcode(AOwner, AClassName) {
  Evaluator = new TQREvaluator;
}

TQRExprBarCode::~TQRExprBarCode() {
  // Background creation has to stop before Evaluator is deleted, since a report still being made
  // could evaluate through it.
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  delete Evaluator;
  Evaluator = nullptr;
}

HRESULT TQRExprBarCode::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvExpressionPrepared::IID) return FExpressionPrepared.QueryInterface(iid, obj);
  return TQRAsBarcode::QueryInterface(iid, obj);
}

void TQRExprBarCode::ReadDataSource(TReader& Reader) { DataSourceName = Reader.ReadIdent(); }

// Gives an error result until Prepare has run, and again after Unprepare.
TQREvResult TQRExprBarCode::Value() {
  if (!Evaluator->Prepared()) return TQREvResult::Error();
  return Evaluator->Value();
}

void TQRExprBarCode::Reset() {
  if (Evaluator->Prepared()) Evaluator->Reset();
}

void TQRExprBarCode::Prepare() {
  TQRAsBarcode::Prepare();
  TCustomQuickRep* rep = ParentReport();
  if (rep) {
    // Data sets, functions and channel are handed over before the expression is prepared, so that
    // its names can be resolved against them.
    IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
    rep->FillAllDataSetsList(sets);
    Evaluator->SetDataSetsList(sets);
    Evaluator->SetEnvironment(rep->Functions());
    if (rep->Evaluator()) Evaluator->SetReportChannel(rep->Evaluator()->ReportChannel());
  }
  const UnicodeString description = GetComponentDescription(this);
  const UnicodeString expression = FExpressionPrepared.GetExpression();
  bool more = false;
  // Only the first expression is used. Further ones are reported in the log, but the control still
  // prints the first.
  const UnicodeString first = QRFirstExpressionOfLines(expression, more);
  if (more)
    LogError(u"Chyba ve výrazu (" + description + u"):\r\nVíce výrazů za sebou není dovoleno.\r\n" + expression);
  // Drops what an earlier Prepare left behind, so preparing twice in a row is allowed.
  if (Evaluator->Prepared()) Evaluator->UnPrepare();
  Evaluator->Prepare(first);
  // An aggregate counts the records of the report as a run goes.
  if (Evaluator->IsAggreg() && rep) rep->AddNotifyClient(this);
  Reset();
}

// Prepare registers only aggregates as clients of the report. Operation 0 adds the current record
// to the aggregate; other operations go to the base alone.
void TQRExprBarCode::Notify(TQRCustomController* Sender, int Operation) {
  TQRAsBarcode::Notify(Sender, Operation);
  if (Operation == 0 && Evaluator->Prepared()) Evaluator->DoAggregate();
}

TZvBarCodeValueResult TQRExprBarCode::GetBarcodeValue() {
  TZvBarCodeValueResult r;
  try {
    r.fData = ValueText(Value());
  } catch (const EDataProtection& e) {
    r.fData.clear();
    r.fIsDataProtected = true;
    r.fExceptionError = e.Message();
  }
  // Reset follows the reading, even of a withheld value. With records 10 and 20 a sum prints 30,
  // and after a further 5 it prints 5, not 35. Reading the value twice for one print would
  // therefore lose it.
  if (FResetAfterPrint) Reset();
  return r;
}

void TQRExprBarCode::Unprepare() {
  Evaluator->SetDataSetsList(nullptr);
  if (Evaluator->Prepared()) Evaluator->UnPrepare();
  TQRAsBarcode::Unprepare();
}

// ---------------------------------------------------------------------------
// Registration

namespace {

const TZvEnumInfo& QRModulSizeTypeInfo() {
  // The names stand in the order of TModulSizeType, because the position is the enumeration value.
  static const TZvEnumInfo info{u"TModulSizeType", {u"mstPercentual", u"mstAbsolute"}};
  return info;
}
void QRRegisterBarCodes() {
  QuickRptInitialization();
  BarcodeInitialization();
  using A = TQRAsBarcode;
  // Each Default has to equal what the constructor sets, such as bcCodeEAN13 or Center true,
  // because a value equal to its default is left out of the stored form. Text is listed before
  // Typ, the order SetTyp counts on while loading. BarcodeHeight and BarcodeWidth are published
  // but not stored.
  TZvClassRef base = TZvClassBuilder<A>(u"TQRAsBarcode", ZvClassInfo<TQRPrintable>())
                         .Owned()
                         .Prop(u"Angle", &A::Angle, &A::SetAngle)
                         .Prop(u"BarcodeHeight", &A::BarcodeHeight, &A::SetBarcodeHeight)
                         .Stored([](A*) { return false; })
                         .Prop(u"BarcodeWidth", &A::BarcodeWidth, &A::SetBarcodeWidth)
                         .Stored([](A*) { return false; })
                         .Prop(u"Checksum", &A::Checksum, &A::SetChecksum)
                         .Default(false)
                         .EnumProp(u"CheckSumMethod", &CheckSumMethodInfo(), &A::CheckSumMethod,
                                   &A::SetCheckSumMethod)
                         .Default(static_cast<int32_t>(csmModulo10))
                         .Prop(u"Color", &A::Color, &A::SetColor)
                         .Default(static_cast<int32_t>(clWhite))
                         .Prop(u"ColorBar", &A::ColorBar, &A::SetColorBar)
                         .Default(0)
                         .Prop(u"Modul", &A::Modul, &A::SetModul)
                         .Prop(u"Ratio", &A::Ratio, &A::SetRatio)
                         .EnumProp(u"ShowText", &BarcodeOptionInfo(), &A::ShowText, &A::SetShowText)
                         .Default(static_cast<int32_t>(bcoNone))
                         .Prop(u"Text", &A::Text, &A::SetText)
                         .EnumProp(u"Typ", &BarcodeTypeInfo(), &A::Typ, &A::SetTyp)
                         .Default(static_cast<int32_t>(bcCodeEAN13))
                         .EnumProp(u"ModulSizeType", &QRModulSizeTypeInfo(), &A::ModulSizeType, &A::SetModulSizeType)
                         .Default(static_cast<int32_t>(mstPercentual))
                         .Prop(u"ModulSize", &A::ModulSize, &A::SetModulSize)
                         .Default(100)
                         .EnumProp(u"Alignment", &BarcodeAlignmentInfo(), &A::Alignment, &A::SetAlignment)
                         .Default(static_cast<int32_t>(taLeftJustify))
                         .EnumProp(u"BarcodeOrientation", &BarcodeOrientationInfo(), &A::BarcodeOrientation,
                                   &A::SetBarcodeOrientation)
                         .Prop(u"AutoSize", &A::AutoSize, &A::SetAutoSize)
                         .Default(false)
                         .Prop(u"Center", &A::Center, &A::SetCenter)
                         .Default(true)
                         .Prop(u"Stretch", &A::Stretch, &A::SetStretch)
                         .Default(false)
                         .Prop(u"KeepAspectRatio", &A::KeepAspectRatio, &A::SetKeepAspectRatio)
                         .Default(false)
                         .Info();
  using D = TQRDbBarCode;
  D::AddDataProps(TZvClassBuilder<D>(u"TQRDbBarCode", base)
                      .Owned()
                      .Prop(u"ReportChannel", &D::ReportChannel, &D::SetReportChannel)
                      .Default(u""));
  using E = TQRExprBarCode;
  TZvClassBuilder<E>(u"TQRExprBarCode", base)
      .Owned()
      .Prop(u"Expression", &E::Expression, &E::SetExpression)
      .Default(u"")
      .Prop(u"ResetAfterPrint", &E::ResetAfterPrint, &E::SetResetAfterPrint)
      .Default(false);
  // The fixed-text control is not created from stored reports by name.
  for (TZvClassRef c : {ZvClassInfo<TQRDbBarCode>(), ZvClassInfo<TQRExprBarCode>()}) RegisterClass(c);
}

}  // namespace

void QRBarCodeInitialization() {
  static std::once_flag once;
  // Every constructor may call this, and later calls do nothing. The registration must not itself
  // construct one of these controls, as that would enter the same once_flag again and hang.
  std::call_once(once, QRRegisterBarCodes);
}
