// QR-code report controls (of the QRCtrls unit): the symbol of an
// expression's text or of a data set's field, cached by its text, stretched
// into the control's rectangle. A value withheld by data protection prints
// crossed out; an empty value prints no symbol.
#pragma once

#include "QRCtrls.h"
#include "QuickRpt.h"
#include "iDataSetPrepared.h"
#include "iZRLStrings.h"
#include "qrexpr.h"

class TBitmap;
class TDataSet;
class TField;

// The text a control without a value shows in the designer.
inline constexpr const char16_t* SQRQREmptyCode = u"<Empty Code>";

class TQRCustomQRCode : public TQRPrintable {
 public:
  explicit TQRCustomQRCode(TComponent* AOwner, const UnicodeString& AClassName);
  ~TQRCustomQRCode() override;
  // The symbol of the current code text, made anew when the text changed
  // (nil when none could be made).
  TBitmap* CodeGraphic() { return GetCodeGraphic(); }
  UnicodeString CodeText() { return GetCodeText(); }
  TBitmap* GetCodeGraphic();

  virtual TBitmap* CreateCodeGraphic(const UnicodeString& AText);
  virtual UnicodeString GetCodeText() = 0;
  virtual void PaintCode(const TRect& ARect);
  virtual void PrintCode(const TRect& ARect);
  virtual void Reset() = 0;
  virtual UnicodeString GetDataProtectionError() = 0;

  void Paint() override;
  void Print(int OfsX, int OfsY) override;

 protected:
  // Set by GetCodeText: the value was empty and the text is SQRQREmptyCode.
  bool fEmptyValue = false;
  UnicodeString EmptyToCode(const UnicodeString& AText);

 private:
  TBitmap* fCodeGraphic = nullptr;
  UnicodeString fCodeGraphicText;
};

// The symbol of a report expression's text.
class TQRQRCode : public TQRCustomQRCode {
 public:
  explicit TQRQRCode(TComponent* AOwner, const UnicodeString& AClassName = u"TQRQRCode");
  ~TQRQRCode() override;
  const UnicodeString& PictureExpression() const { return fPictureExpression; }
  void SetPictureExpression(const UnicodeString& Value) { fPictureExpression = Value; }
  const UnicodeString& ReportChannel() const { return fReportChannel; }
  void SetReportChannel(const UnicodeString& Value) { fReportChannel = Value; }
  TQREvaluator* Evaluator() const { return fPictureExpressionEvaluator; }
  // The expression's value; a withheld one is empty with its message kept.
  TQREvResult GetPictureExpressionValue();
  TQREvResult PictureExpressionValue() { return GetPictureExpressionValue(); }
  IZvExpressionPrepared* ExpressionPrepared() { return &FExpressionPrepared; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  UnicodeString GetCodeText() override;
  void Reset() override;
  UnicodeString GetDataProtectionError() override { return fDataProtectionError; }
  void Prepare() override;
  void Unprepare() override;

 private:
  UnicodeString fPictureExpression, fPreparedPictureExpression, fReportChannel;
  TQREvaluator* fPictureExpressionEvaluator = nullptr;
  UnicodeString fDataProtectionError;
  TZvQRPreparedAs<IZvExpressionPrepared> FExpressionPrepared{&fPictureExpression, &fPreparedPictureExpression,
                                                             TZvQRPreparedText::WhenBlank};
};

// The symbol of a data set's text field, or of what the report channel's
// objects give for a field path "FIELD.PATH".
class TQRDBQrCode : public TZvQRDataBound<TQRCustomQRCode> {
 public:
  explicit TQRDBQrCode(TComponent* AOwner, const UnicodeString& AClassName = u"TQRDBQrCode");
  ~TQRDBQrCode() override;
  TField* Field() const { return FField; }

  UnicodeString GetCodeText() override;
  void Reset() override {}
  UnicodeString GetDataProtectionError() override { return fDataProtectionError; }
  void Prepare() override;
  void Unprepare() override;

 protected:
  void ReleaseField() override { FField = nullptr; }

 private:
  TField* FField = nullptr;
  UnicodeString fDataProtectionError;
};

class TZvReportChannel;

// The report channel of that identifier (nil without one).
IRef<TZvReportChannel> QRReportChannel(const UnicodeString& AID);

// The QR controls' class registrations (run once).
void QRQRCodeInitialization();
