// Pictures whose format is found at run time: placed with or without their
// aspect ratio, taken from an expression (a Base64 multi-format picture, an
// http or https address, a file) or from a data-set blob or object path.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <memory>

#include "DB.h"
#include "Filer.h"
#include "Metafile.h"
#include "PictureLimits.h"
#include "QRCtrls.h"
#include "QRPrntr.h"
#include "ZCLGraphic.h"
#include "iDataProtection.h"
#include "iGenericsCollectionsFactory.h"
#include "iHttpProxy.h"
#include "iZCLGraphic.h"
#include "iZRLFileUtils.h"
#include "iZRLFloats.h"
#include "iZRLStrings.h"
#include "iZRLTypeCasts.h"
#include "qrexpr.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

namespace {

// The control's own printer is asked first and the report's second, so a control without one still
// reaches the list. With no printer or no list the text is dropped silently, so callers need no
// check of their own.
void QRLogError(TQRPrintable* AControl, const UnicodeString& AText) {
  TQRPrinter* p = AControl->QRPrinter();
  if (!p && AControl->ParentReport()) p = AControl->ParentReport()->QRPrinter();
  if (p && p->ReportErrorLogList()) p->ReportErrorLogList()->CreateNewLog(AText);
}

// A protected value's message: to the control's event, else the error list.
void QRReportProtection(TQRPrintable* AControl, const UnicodeString& AMessage) {
  // A blank message means that nothing was protected, which lets TQRDBMultiFormatImage::Print call
  // this after every evaluation, whether it failed or not.
  if (ZRLString::IsBlank(AMessage)) return;
  if (AControl->OnLogDataProtectErrorOnPrintedComponentEvent)
    AControl->OnLogDataProtectErrorOnPrintedComponentEvent(AControl, AMessage);
  else
    QRLogError(AControl, AMessage);
}

// The text ends with a line break because the caller appends the reason, or the failed expression,
// on the next line.
UnicodeString QRCannotLoad(TComponent* AControl) {
  return u"Obrázek není možné načíst (" + GetComponentDescription(AControl) + u"):\r\n";
}

// Why a picture was not read, in Czech: the picture readers' own texts are
// English ("Invalid PNG image", "Unknown picture file extension").
UnicodeString QRPictureFailure(const Exception& AError) {
  // The type of the exception decides, not its text. Other errors, such as the EInOutError raised
  // in LoadPictureFromFile, keep their own message.
  if (dynamic_cast<const EInvalidGraphic*>(&AError))
    return u"Data nejsou obrázek podporovaného formátu, nebo jsou poškozená.";
  return AError.Message();
}

}  // namespace

// ---------------------------------------------------------------------------
// Placing

TQRCustomMultiFormatImage::TQRCustomMultiFormatImage(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRPrintable(AOwner, AClassName) {
  QRCtrlsInitialization();
  SetWidth(105);
  SetHeight(105);
  FPicture.OnChange =
      TNotifyEventMethod::Bind<TQRCustomMultiFormatImage, &TQRCustomMultiFormatImage::PictureChanged>(this);
}

TQRCustomMultiFormatImage::~TQRCustomMultiFormatImage() {
  // Background creation may still be using this control, so it is stopped before anything here is
  // taken apart.
  if (ParentReport()) ParentReport()->StopBackgroundCreation();
  // The handler is bound to this object. Cleared here, it cannot be called back while the members
  // are being destroyed.
  FPicture.OnChange = {};
}

// Nothing is resized here: the flag is read by PictureChanged, when the picture next changes, and
// by Print, which chooses the clipping rectangle from it.
void TQRCustomMultiFormatImage::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  Invalidate();
}

void TQRCustomMultiFormatImage::SetStretch(bool Value) {
  if (Value == FStretch) return;
  FStretch = Value;
  Invalidate();
}

void TQRCustomMultiFormatImage::SetCenter(bool Value) {
  if (Value == FCenter) return;
  FCenter = Value;
  Invalidate();
}

void TQRCustomMultiFormatImage::SetKeepAspectRatio(bool Value) {
  if (Value == fKeepAspectRatio) return;
  fKeepAspectRatio = Value;
  Invalidate();
}

// Fits the picture into ARect by shrinking one side of the box. A 200 x 100 picture in a 100 x 100
// box gives rx = 2 and ry = 1, so the width stays 100 and the height becomes 100 * 1 / 2 = 50.
// Centred, that is moved down by 25. Without stretching, without the ratio, or with an empty
// picture or box, ARect comes back unchanged, which also keeps the divisions below away from zero.
TRect TQRCustomMultiFormatImage::ComputeKeepAspectRatio(const TRect& ARect) {
  const int pw = FPicture.Width(), ph = FPicture.Height();
  const int W = ARect.Width(), H = ARect.Height();
  if (!FStretch || !fKeepAspectRatio || pw <= 0 || ph <= 0 || W <= 0 || H <= 0) return ARect;
  const float rx = static_cast<float>(static_cast<double>(pw) / W);
  const float ry = static_cast<float>(static_cast<double>(ph) / H);
  int w = W, h = H;
  // The smaller ratio belongs to the side with room to spare, and that side is cut. Ratios that do
  // not compare as less take the second branch, where rx may still be a hair above ry; std::min
  // then keeps the result inside the box.
  if (ZRLFloat::LessThan6(ry, rx))
    h = std::min(H, static_cast<int>(std::trunc(H * static_cast<double>(ry) / rx)));
  else
    w = std::min(W, static_cast<int>(std::trunc(W * static_cast<double>(rx) / ry)));
  TRect r = Rect(ARect.Left, ARect.Top, ARect.Left + w, ARect.Top + h);
  // One of the two offsets is zero, as just one side was shortened above. An odd remainder is
  // halved downwards: 5 spare pixels move the picture by 2.
  if (FCenter) {
    const int dx = (W - w) / 2, dy = (H - h) / 2;
    r = Rect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy);
  }
  return r;
}

// Bound to FPicture.OnChange in the constructor. With AutoSize the control takes the picture's
// size in pixels; an empty picture leaves the bounds alone, so the control does not collapse to
// nothing.
void TQRCustomMultiFormatImage::PictureChanged(TObject*) {
  const int pw = FPicture.Width(), ph = FPicture.Height();
  if (FAutoSize && pw > 0 && ph > 0) SetBounds(Left(), Top(), pw, ph);
  // The picture must be smaller in both directions for the control to lose csOpaque. In a 105 x
  // 105 control a 50 x 50 picture clears it, while a 50 x 200 one sets it. The sizes are compared
  // after the AutoSize step, so new bounds are taken into account.
  if (pw < Width() && ph < Height())
    ControlStyle().Exclude(csOpaque);
  else
    ControlStyle().Include(csOpaque);
  Invalidate();
}

void TQRCustomMultiFormatImage::PaintGraphic(const TRect& ARect) {
  if (TZvCanvas* target = Canvas()) {
    TCanvas c(target);
    QRPaintGraphic(c, ARect, FPicture.Graphic());
  }
}

void TQRCustomMultiFormatImage::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  if (ComponentState().Contains(csDesigning)) {
    TCanvas c(target);
    c.Pen.SetStyle(psDash);
    c.Brush.SetStyle(bsClear);
    c.Rectangle(Rect(0, 0, Width(), Height()));
  }
  TQRPrintable::Paint();
  // 254 tenths of a millimetre make an inch, so the factor is screen pixels per tenth of a
  // millimetre at the current zoom.
  const int lw = ZvGetFactorizedWidth(QRFontPixelsPerInch / 254.0 * Zoom() / 100, Frame()->Width());
  TRect r = Rect(0, 0, Width(), Height());
  // A side with a frame line is moved in by the line's width, so that the picture does not cover
  // it; a side without one is moved in by a single pixel.
  r.Left += Frame()->DrawLeft() ? lw : 1;
  r.Top += Frame()->DrawTop() ? lw : 1;
  r.Right -= Frame()->DrawRight() ? lw : 1;
  r.Bottom -= Frame()->DrawBottom() ? lw : 1;
  PaintPicture(r, lw);
}

// ARect is in the printer canvas's coordinates. ComputeKeepAspectRatio changes it just for
// stretched pictures, so the unstretched rectangle that Print has already worked out passes
// through as it is.
void TQRCustomMultiFormatImage::PrintPicture(const TRect& ARect) {
  TQRPrinter* printer = ParentReport() ? ParentReport()->QRPrinter() : nullptr;
  if (!printer || !printer->Canvas()) return;
  TMetafileCanvas& c = *printer->Canvas();
  const TRect target = ComputeKeepAspectRatio(ARect);
  TGraphic* g = FPicture.Graphic();
  if (!g || g->Empty()) {
    // The canvas's brush, without an outline.
    const TPen pen = c.Pen;
    // The pen is copied before and put back after, because the canvas is shared: a pen left at
    // psClear would make the lines of later controls vanish.
    c.Pen.SetStyle(psClear);
    c.Rectangle(target);
    c.Pen = pen;
    return;
  }
  QRPrintGraphic(c, target, g);
}

// Steps in order: load the picture, hand it to an export filter, draw it on the page, then let the
// base class print its part. Loading must come first, because both the filter and the size
// calculation below read the picture.
void TQRCustomMultiFormatImage::Print(int OfsX, int OfsY) {
  LoadPictureForPrint();
  TCustomQuickRep* rep = ParentReport();
  TQRPrinter* printer = rep ? rep->QRPrinter() : nullptr;
  if (!printer || !printer->Canvas()) return;
  // The filter receives the control itself together with its scaled position. The method then goes
  // on, so the picture is drawn on the canvas as well.
  if (rep->Exporting() && rep->ExportFilter())
    rep->ExportFilter()->AcceptGraphic((OfsX + Size()->Left()) * printer->XFactor(),
                                       (OfsY + Size()->Top()) * printer->YFactor(), this);
  const TRect r = QRPrintedRect(this, printer, OfsX, OfsY);
  if (FStretch) {
    PrintPicture(r);
  } else {
    // The size is taken before the drawing, since TQRMultiFormatImage drops its picture at the end
    // of PrintPicture.
    const int pw = FPicture.Width(), ph = FPicture.Height();
    // Pixels count as 1/96 inch and become tenths of a millimetre before the printer's factor is
    // applied: 192 pixels are 2 inches, 508 tenths, then times XFactor or YFactor.
    const int w = QRRound(pw / 96.0 * 254 * printer->XFactor()), h = QRRound(ph / 96.0 * 254 * printer->YFactor());
    const TRect natural = Rect(r.Left, r.Top, r.Left + w, r.Top + h);
    // A picture larger than the control is cut at the control's edge. With AutoSize the clip is
    // the picture's own printed rectangle, so nothing is cut even if the control on the band is
    // smaller.
    QRDrawClipped(*printer->Canvas(), FAutoSize ? natural : r, [&] {
      TRect target = natural;
      if (FCenter) {
        const double ppi = QRFontPixelsPerInch;
        const int dx = (printer->XSize(Size()->Width()) - QRRound(pw / ppi * 254 * printer->XFactor())) / 2;
        const int dy = (printer->YSize(Size()->Height()) - QRRound(ph / ppi * 254 * printer->YFactor())) / 2;
        target = Rect(target.Left + dx, target.Top + dy, target.Right + dx, target.Bottom + dy);
      }
      PrintPicture(target);
    });
  }
  TQRPrintable::Print(OfsX, OfsY);
}

// ---------------------------------------------------------------------------
// From an expression

TQRMultiFormatImage::TQRMultiFormatImage(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRCustomMultiFormatImage(AOwner, AClassName), fPictureExpressionEvaluator(new TQREvaluator) {}

TQRMultiFormatImage::~TQRMultiFormatImage() {
  delete fPictureExpressionEvaluator;
  fPictureExpressionEvaluator = nullptr;
}

// The evaluator is not touched: it works with the text given to it in Prepare, so a changed
// expression takes effect at the next Prepare.
void TQRMultiFormatImage::SetPictureExpression(const UnicodeString& Value) {
  if (Value == fPictureExpression) return;
  fPictureExpression = Value;
  Invalidate();
}

// IZvExpressionPrepared is answered by the member object FExpressionPrepared, and the other
// interfaces by the base class.
HRESULT TQRMultiFormatImage::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvExpressionPrepared::IID) return FExpressionPrepared.QueryInterface(iid, obj);
  return TQRCustomMultiFormatImage::QueryInterface(iid, obj);
}

// The picture is written as a binary block when it counts as stored and a graphic exists. This
// stored picture is what prints when there is no expression.
void TQRMultiFormatImage::DefineProperties(TFiler* Filer) {
  TQRCustomMultiFormatImage::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      u"Picture.Data", [this](TStream& S) { QRReadPictureData(S, FPicture); },
      [this](TStream& S) { QRWritePictureData(S, FPicture); }, IsPictureStored() && FPicture.Graphic() != nullptr);
}

void TQRMultiFormatImage::LogLoadError(const UnicodeString& AText) { QRLogError(this, QRCannotLoad(this) + AText); }

// The evaluator must know the data sets, the report's functions and the channel before it parses
// the expression, because names in the text are resolved against them. Without a parent report it
// is prepared with the channel alone.
void TQRMultiFormatImage::Prepare() {
  TQRCustomMultiFormatImage::Prepare();
  TQREvaluator* ev = fPictureExpressionEvaluator;
  if (TCustomQuickRep* rep = ParentReport()) {
    IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
    rep->FillAllDataSetsList(sets);
    ev->SetDataSetsList(sets);
    ev->SetEnvironment(rep->Functions());
  }
  ev->SetReportChannel(fReportChannel);
  bool several = false;
  // Only the first expression is evaluated when the text holds several. The rest is reported in
  // the error list and the run goes on.
  const UnicodeString first = QRFirstExpressionOfLines(ExpressionInUse(), several);
  if (several) QRLogError(this, u"Chyba ve výrazu (" + GetComponentDescription(this) + u"):\r\n" + fPictureExpression);
  // Leaves the state of an earlier run before the new text is prepared.
  if (ev->Prepared()) ev->UnPrepare();
  ev->Prepare(first);
  // Starts the run without a picture and with the evaluator reset, so nothing from design time or
  // an earlier run is printed in place of the expression's value.
  Reset();
}

// The list of data sets is released even if the evaluator was never prepared, so it does not hold
// on to them after the run.
void TQRMultiFormatImage::Unprepare() {
  fPictureExpressionEvaluator->SetDataSetsList(nullptr);
  if (fPictureExpressionEvaluator->Prepared()) fPictureExpressionEvaluator->UnPrepare();
  TQRCustomMultiFormatImage::Unprepare();
}

// Called from Prepare and after each printed picture, so that the next record is evaluated afresh.
// With a blank expression it must return at once: the picture is then the stored one, and clearing
// it would leave nothing to print for the following records.
void TQRMultiFormatImage::Reset() {
  if (ZRLString::IsBlank(ExpressionInUse())) return;
  if (fPictureExpressionEvaluator->Prepared()) fPictureExpressionEvaluator->Reset();
  fPictureLoaded = false;
  FPicture.SetGraphic(nullptr);
}

// An evaluator that is not prepared gives an error result instead of an exception. EDataProtection
// passes through and is handled by LoadPictureForPrint.
TQREvResult TQRMultiFormatImage::GetPictureExpressionValue() {
  if (!fPictureExpressionEvaluator->Prepared()) return TQREvResult::Error();
  return fPictureExpressionEvaluator->Value();
}

// Evaluates the expression and tries the meanings of its text in turn: a Base64 picture, a web
// address, a file name. Each failure is logged and leaves the report running. An empty text loads
// nothing and is not an error.
void TQRMultiFormatImage::LoadPictureForPrint() {
  // Without an expression the stored picture prints as it is.
  if (fPictureLoaded || ZRLString::IsBlank(ExpressionInUse())) return;
  UnicodeString protection;
  TQREvResult r;
  try {
    r = GetPictureExpressionValue();
  } catch (const EDataProtection& e) {
    protection = e.Message();
  }
  // Protection is checked before the result, because r was never assigned when the evaluation
  // threw.
  if (!ZRLString::IsBlank(protection)) {
    FPicture.SetGraphic(nullptr);
    QRReportProtection(this, protection);
    return;
  }
  if (r.Kind == resError) {
    LogLoadError(fPictureExpression);
    return;
  }
  // The picture test has to precede the file test, which takes any text that is left and would
  // report a Base64 picture as a missing file.
  if (IsMultiFormatImageText(r.strResult)) {
    LoadPictureFromMultiFormatText(r.strResult);
    return;
  }
  const UnicodeString value = Trim(r.strResult);
  if (!value.empty()) {
    const UnicodeString upper = UpperCase(value);
    if (upper.rfind(u"HTTP://", 0) == 0 || upper.rfind(u"HTTPS://", 0) == 0)
      LoadPictureFromURL(value);
    else
      LoadPictureFromFile(value);
  }
  fPictureLoaded = true;
}

// Letters alone cannot tell a picture from a file name: "logo" is also valid Base64 and decodes to
// three bytes. So the text is decoded and the multi-format header decides. The graphic made for
// the test is thrown away, and LoadPictureFromMultiFormatText decodes the text again.
bool TQRMultiFormatImage::IsMultiFormatImageText(const UnicodeString& AText) {
  if (AText.size() < 2) return false;
  TMemoryStream m(ZRLBase64::DecodeBase64(AText));
  std::unique_ptr<TGraphic> g(ZCLMultiFormatImage::CreateGraphicFromZCLMultiFormatImageStream(&m));
  return g != nullptr;
}

void TQRMultiFormatImage::LoadPictureFromMultiFormatText(const UnicodeString& AText) {
  // Four Base64 characters carry three bytes, so a shorter text cannot hold even one full group.
  if (AText.size() < 4) return;
  TMemoryStream m(ZRLBase64::DecodeBase64(AText));
  try {
    ZCLMultiFormatImage::LoadFromStream(&FPicture, &m);
  } catch (const Exception& e) {
    LogLoadError(QRPictureFailure(e));
  }
}

// Parameters after a semicolon are ignored and case does not matter: "image/png; q=1" is compared
// as "IMAGE/PNG". Without a semicolon find gives npos and substr takes the whole text. The caller
// owns the returned graphic and must be ready for null, which stands for any other type, such as
// "text/html".
TGraphic* TQRMultiFormatImage::CreateGraphicForContentType(const UnicodeString& AContentType) {
  const size_t semicolon = AContentType.find(u';');
  const UnicodeString media = UpperCase(Trim(AContentType.substr(0, semicolon)));
  if (media == u"IMAGE/GIF") return ZCLGraphic::NewGraphic(gtGif);
  if (media == u"IMAGE/JPEG" || media == u"IMAGE/JPG") return ZCLGraphic::NewGraphic(gtJpg);
  if (media == u"IMAGE/PNG") return ZCLGraphic::NewGraphic(gtPng);
  if (media == u"IMAGE/BMP") return ZCLGraphic::NewGraphic(gtBmp);
  return nullptr;
}

// The reader is chosen by the content type the server declares, not by the address's extension. An
// answer of an unlisted type leaves the picture empty without a log entry, while a failed request
// or unreadable data is logged.
void TQRMultiFormatImage::LoadPictureFromURL(const UnicodeString& AURL) {
  try {
    // An address from report data: bounded in time, redirects and size.
    TZALIdHTTP http;
    CFxHttpProxy::HttpProxyEx(&http);
    // The limits must be in place before Get, which does the whole transfer in one blocking call.
    http.ConnectTimeout = 10000;
    http.ReadTimeout = 30000;
    http.RedirectMaximum = 5;
    http.MaxResponseSize = kMaxPictureBytes;
    TMemoryStream body;
    http.Get(AURL, body);
    std::unique_ptr<TGraphic> g(CreateGraphicForContentType(http.ResponseContentType()));
    if (g) {
      // The stream was just filled and stands behind the body; without going back to the start the
      // reader would find no data.
      body.SetPosition(0);
      g->LoadFromStream(body);
      // g remains the owner and frees its graphic at the end of the block.
      FPicture.SetGraphic(g.get());
    }
  } catch (const Exception& e) {
    // The address goes into the log through ZvURLWithoutCredentials, so that a user name or
    // password in it is not written there.
    LogLoadError(QRPictureFailure(e) + u"\r\n" + ZvURLWithoutCredentials(AURL));
  }
}

// The checks throw into the catch block of this same method, so each refusal ends as one log entry
// with the reason and the file name.
void TQRMultiFormatImage::LoadPictureFromFile(const UnicodeString& AFileName) {
  try {
    // A name from report data: a regular file of a picture's size only,
    // never a device or a pipe that would block the run.
    const std::string name = StringToUTF8(AFileName);
    struct stat st {};
    // stat follows symbolic links, so a link to a device is judged as the device. errno has to be
    // read right after the failed call, before another call can overwrite it.
    if (stat(name.c_str(), &st) != 0 || ::access(name.c_str(), R_OK) != 0)
      throw EInOutError(ZRLFile::SystemErrorText(errno));
    // stat succeeds on a directory and sets no errno, so the code for the system's message is
    // given explicitly.
    if (S_ISDIR(st.st_mode)) throw EInOutError(ZRLFile::SystemErrorText(EISDIR));
    if (!S_ISREG(st.st_mode)) throw EInOutError(u"Cesta nevede na soubor.");
    // A file of exactly kMaxPictureBytes is still accepted.
    if (st.st_size > kMaxPictureBytes)
      throw EInOutError(u"Soubor je větší než " + IntToStr(kMaxPictureBytes) + u" bajtů.");
    FPicture.LoadFromFile(AFileName);
  } catch (const Exception& e) {
    LogLoadError(QRPictureFailure(e) + u"\r\n" + AFileName);
  }
}

// ARect is used for a stretched picture only. Otherwise the place comes from the control's and the
// picture's size in pixels, with F, the width of the frame line, keeping it off the frame. A
// centred picture larger than the control gets a negative start and extends past both edges.
void TQRMultiFormatImage::PaintPicture(const TRect& ARect, int F) {
  const int pw = FPicture.Width(), ph = FPicture.Height();
  TRect r;
  if (FStretch) {
    r = ComputeKeepAspectRatio(ARect);
  } else if (FCenter) {
    const int x = (Width() - pw) / 2 + F, y = (Height() - ph) / 2 + F;
    r = Rect(x, y, x + pw - F - 2, y + ph - F - 2);
  } else {
    r = Rect(F, F, pw - F, ph - F);
  }
  PaintGraphic(r);
}

// The picture is dropped as soon as it is on the page, so the next record cannot print it again.
// Whoever needs the picture or its size must read it before this call.
void TQRMultiFormatImage::PrintPicture(const TRect& ARect) {
  TQRCustomMultiFormatImage::PrintPicture(ARect);
  Reset();
}

// ---------------------------------------------------------------------------
// From data

TQRDBMultiFormatImage::TQRDBMultiFormatImage(TComponent* AOwner, const UnicodeString& AClassName)
    : TZvQRDataBound<TQRCustomMultiFormatImage>(AOwner, AClassName) {}

TQRDBMultiFormatImage::~TQRDBMultiFormatImage() = default;

void TQRDBMultiFormatImage::PictureChanged(TObject* Sender) {
  FPictureLoaded = true;
  TQRCustomMultiFormatImage::PictureChanged(Sender);
}

void TQRDBMultiFormatImage::Prepare() {
  TQRCustomMultiFormatImage::Prepare();
  FField = PrepareField();
}

void TQRDBMultiFormatImage::Unprepare() {
  // The field belongs to its data set, so the pointer is forgotten here and not deleted.
  FField = nullptr;
  TQRCustomMultiFormatImage::Unprepare();
}

// Collects the current record's bytes in fPictureData, from an object path or a blob, turns them
// into FPicture and leaves the drawing to the base class. A control not enabled for print stops
// here, before its frame too.
void TQRDBMultiFormatImage::Print(int OfsX, int OfsY) {
  if (!IsEnabledForPrint()) return;
  FField = RefreshField(FField);
  if (FField) {
    IRef<IZvRepChnlACe> channels = ZvQueryExtension<IZvRepChnlACe>(AppContext());
    IRef<TZvReportChannel> channel = channels ? channels->ChannelByID(fReportChannel) : nullptr;
    const UnicodeString name = FieldName();
    // A dot marks an object path. Field "Item.Photo" of data set "Orders" is evaluated as
    // "Orders.Item.Photo", with the field's own text passed along. Without a channel a dotted name
    // is treated like a plain field.
    if (name.find(u'.') != UnicodeString::npos && channel) {
      UnicodeString message;
      try {
        const TQREvResult r =
            channel->ObjectManager()->EvaluateDatasetField(u"", FDataSetName + u"." + name, FField->AsString());
        fPictureData.Clear();
        if (r.Kind == resString) {
          // The result is text that carries binary data, so it is turned into a byte string before
          // it is written. Results of another kind leave the buffer empty, and no picture prints.
          const AnsiString bytes = ZRLTypeCast::StringToAnsiString(r.strResult);
          if (!bytes.empty()) fPictureData.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        }
      } catch (const EDataProtection& e) {
        // Clearing the buffer makes LoadPicture set an empty picture, so a protected value shows
        // neither its own picture nor the previous one.
        fPictureData.Clear();
        message = e.Message();
      }
      QRReportProtection(this, message);
    } else if (auto* blob = dynamic_cast<TBlobField*>(FField)) {
      fPictureData.Clear();
      blob->SaveToStream(fPictureData);
    } else {
      // A field that is neither a path nor a blob holds no picture.
      fPictureData.Clear();
    }
  }
  LoadPicture();
  TQRCustomMultiFormatImage::Print(OfsX, OfsY);
}

namespace {

// The graphic the bytes hold: a multi-format stream or a picture known by
// its signature; nil for anything else.
std::unique_ptr<TGraphic> QRGraphicOfBytes(TStream& AData) {
  std::unique_ptr<TGraphic> g(ZCLMultiFormatImage::CreateGraphicFromZCLMultiFormatImageStream(&AData));
  if (g) {
    // The stream stands behind the header.
    const TZvPictureLimit stored(kZvStoredPictureMaxPixels);
    // The limit object declared above lives until the block is left, so it covers this read.
    g->LoadFromStream(AData);
    return g;
  }
  return std::unique_ptr<TGraphic>(ZCLGraphic::NewGraphic(&AData, true));
}

}  // namespace

// Takes the picture already read by GetExpandedHeight if it fits, else reads fPictureData.
void TQRDBMultiFormatImage::LoadPicture() {
  // Bytes that are no picture print none: the previous record's picture
  // never stays.
  std::unique_ptr<TGraphic> g;
  // The bytes themselves are compared, not just the presence of a measured picture: the band may
  // have measured another record, and Print may have taken its bytes from an object path where the
  // measuring read the blob.
  if (fMeasured && fPictureData.Bytes() == fMeasuredBytes) {
    // Read already when the band measured the record.
    g = std::move(fMeasured);
  } else if (fPictureData.Size() > 0) {
    try {
      g = QRGraphicOfBytes(fPictureData);
    } catch (const Exception& e) {
      QRLogError(this, QRCannotLoad(this) + QRPictureFailure(e));
    }
  }
  // A measured picture serves one print at most. Dropped here even when it did not match, it
  // cannot linger into later records.
  fMeasured.reset();
  fMeasuredBytes.clear();
  fPictureData.SetPosition(0);
  // With no graphic this passes null, which empties FPicture.
  FPicture.SetGraphic(g.get());
}

// Gives the band the picture's height in pixels, or the control's own height if there is no blob
// or no readable picture. The decoded picture is kept with its bytes, so that LoadPicture need not
// decode it a second time.
void TQRDBMultiFormatImage::GetExpandedHeight(double& newheight) {
  newheight = Height();
  TField* field = RefreshField(FField);
  auto* blob = dynamic_cast<TBlobField*>(field);
  if (!blob) return;
  TMemoryStream data;
  blob->SaveToStream(data);
  data.SetPosition(0);
  // Cleared before reading, so a failed read leaves no picture of an earlier record behind.
  fMeasured.reset();
  fMeasuredBytes.clear();
  try {
    if (std::unique_ptr<TGraphic> g = QRGraphicOfBytes(data)) {
      newheight = g->Height();
      fMeasured = std::move(g);
      fMeasuredBytes = data.Bytes();
    }
  } catch (const Exception&) {
    // No picture: the control keeps its height; the print reports it.
  }
}

// Draws a placeholder, two diagonals and the name of the data set and field, and reads no data.
void TQRDBMultiFormatImage::PaintPicture(const TRect& ARect, int) {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas c(target);
  c.MoveTo(ARect.Left, ARect.Top);
  c.LineTo(ARect.Right, ARect.Bottom);
  c.MoveTo(ARect.Left, ARect.Bottom);
  c.LineTo(ARect.Right, ARect.Top);
  c.Brush.SetStyle(bsSolid);
  c.Brush.SetColor(Color());
  c.Font.Assign(&Font());
  const UnicodeString caption = FDataSetName + u"." + FieldName();
  // The caption's box is the text size plus 2 pixels, cut off at the control's edge. A 40 x 12
  // caption at (1, 1) gets a box ending at (43, 15), which covers just that part of the diagonals.
  const TRect clip = Rect(ARect.Left, ARect.Top, std::min(ARect.Left + c.TextWidth(caption) + 2, ARect.Right),
                          std::min(ARect.Top + c.TextHeight(caption) + 2, ARect.Bottom));
  c.TextRect(clip, ARect.Left + 1, ARect.Top + 1, caption);
}
