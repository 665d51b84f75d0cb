// Barcode report controls: a one-dimensional symbol of a fixed text, of a
// data set's field (or a field path through the report channel) or of a
// report expression, fitted into the control's printed rectangle. Values
// withheld by data protection print crossed out; encoding failures and
// invalid check digits go to the report's error log and the run goes on.
#pragma once

#include "Barcode.h"
#include "QRCtrls.h"
#include "QuickRpt.h"
#include "iDataSetPrepared.h"
#include "iZRLStrings.h"
#include "qrexpr.h"

class TDataSet;
class TField;
class TCanvas;

struct TZvBarCodeValueResult {
  UnicodeString fData;
  bool fIsDataProtected = false;
  UnicodeString fExceptionError;
};

// The error-log texts of a barcode that cannot print.
inline constexpr const char16_t* SQRBarcodeError = u"Chyba v čárovém kódu (%s): %s";
inline constexpr const char16_t* SQRBarcodeInvalidValue = u"Neplatná hodnota čárového kódu";
inline constexpr const char16_t* SQRBarcodeTooLong = u"Čárový kód se nevejde do svého rámečku";

class TQRAsBarcode : public TQRPrintable {
 public:
  explicit TQRAsBarcode(TComponent* AOwner, const UnicodeString& AClassName = u"TQRAsBarcode");

  TAsBarcode* Barcode() const { return FBarcode; }
  // Takes the given component's values (Assign).
  void SetBarcode(TAsBarcode* Value);

  double Angle() const { return FBarcode->Angle(); }
  void SetAngle(double Value);
  // The size of the last print or paint, in that canvas's pixels; writes
  // are ignored.
  int BarcodeHeight() const { return FBarcode->Height(); }
  void SetBarcodeHeight(int) {}
  int BarcodeWidth() const { return FBarcode->Width(); }
  void SetBarcodeWidth(int) {}
  bool Checksum() const { return FBarcode->Checksum(); }
  void SetChecksum(bool Value) { FBarcode->SetChecksum(Value); }
  TCheckSumMethod CheckSumMethod() const { return FBarcode->CheckSumMethod(); }
  void SetCheckSumMethod(TCheckSumMethod Value) { FBarcode->SetCheckSumMethod(Value); }
  TColor Color() const { return FBarcode->Color(); }
  void SetColor(TColor Value) { FBarcode->SetColor(Value); }
  TColor ColorBar() const { return FBarcode->ColorBar(); }
  void SetColorBar(TColor Value) { FBarcode->SetColorBar(Value); }
  double Modul() const { return fModul; }
  void SetModul(double Value);
  double Ratio() const { return FBarcode->Ratio(); }
  void SetRatio(double Value) { FBarcode->SetRatio(Value); }
  TBarcodeOption ShowText() const { return FBarcode->ShowText(); }
  void SetShowText(TBarcodeOption Value);
  const UnicodeString& Text() const { return FBarcode->Text(); }
  void SetText(const UnicodeString& Value) override { FBarcode->SetText(Value); }
  TBarcodeType Typ() const { return FBarcode->Typ(); }
  // The type, and its sample as the text.
  void SetTyp(TBarcodeType Value);
  TModulSizeType ModulSizeType() const { return fModulSizeType; }
  void SetModulSizeType(TModulSizeType Value);
  int ModulSize() const { return fModulSize; }
  void SetModulSize(int Value) { fModulSize = static_cast<uint16_t>(Value); }
  TOrientation BarcodeOrientation() const { return FBarcode->Orientation(); }
  // boAngle is never kept: it becomes vertical at 90 degrees, else
  // horizontal.
  void SetBarcodeOrientation(TOrientation Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  bool Center() const { return FCenter; }
  void SetCenter(bool Value) { FCenter = Value; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value) { FStretch = Value; }
  bool KeepAspectRatio() const { return fKeepAspectRatio; }
  void SetKeepAspectRatio(bool Value) { fKeepAspectRatio = Value; }

  // A 12-digit EAN-13 or a 7-digit EAN-8 value with its check digit.
  UnicodeString CorrectEAN(const UnicodeString& Value) const;
  // With Checksum on, the EAN and UPC types take only values with a
  // valid EAN check digit (and EAN-8 and EAN-13 only of their length).
  bool IsValidValue(const UnicodeString& Value) const;
  // The text to print; the fixed control's is its Text.
  virtual TZvBarCodeValueResult GetBarcodeValue();

  void Paint() override;
  void Print(int OfsX, int OfsY) override;

 protected:
  void Loaded() override;
  // The text of an evaluated value: integers in decimal, doubles by the
  // global format settings, strings as they are, anything else empty.
  static UnicodeString ValueText(const TQREvResult& AValue);
  // A withheld value's message to the control's handler, else to the
  // report's error log.
  void LogDataProtection(const UnicodeString& AMessage);
  void LogError(const UnicodeString& AText);

  TAsBarcode* FBarcode = nullptr;
  TModulSizeType fModulSizeType = mstPercentual;
  uint16_t fModulSize = 100;
  bool FAutoSize = false;
  bool FCenter = true;
  bool fKeepAspectRatio = false;
  bool FStretch = false;
  double fModul = 1.0;
};

// The barcode of a data set's field; a name "FIELD.PATH" binds FIELD and
// prints what the report channel's objects give for the path.
class TQRDbBarCode : public TZvQRDataBound<TQRAsBarcode> {
 public:
  explicit TQRDbBarCode(TComponent* AOwner, const UnicodeString& AClassName = u"TQRDbBarCode");
  ~TQRDbBarCode() override;
  TField* Field = nullptr;

  void Prepare() override;
  void Unprepare() override;
  TZvBarCodeValueResult GetBarcodeValue() override;

 protected:
  void ReleaseField() override { Field = nullptr; }
};

// The barcode of a report expression's value.
class TQRExprBarCode : public TQRAsBarcode {
 public:
  explicit TQRExprBarCode(TComponent* AOwner, const UnicodeString& AClassName = u"TQRExprBarCode");
  ~TQRExprBarCode() override;
  UnicodeString DataSourceName;
  const UnicodeString& Expression() const { return FExpression; }
  void SetExpression(const UnicodeString& Value) { FExpression = Value; }
  bool ResetAfterPrint() const { return FResetAfterPrint; }
  void SetResetAfterPrint(bool Value) { FResetAfterPrint = Value; }
  TQREvaluator* Evaluator = nullptr;
  // The evaluator's value; an error result while it is not prepared.
  TQREvResult Value();
  // Clears the aggregate state.
  void Reset();
  IZvExpressionPrepared* ExpressionPrepared() { return &FExpressionPrepared; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void ReadDataSource(TReader& Reader);
  void WriteDataSource(TWriter&) {}
  void Prepare() override;
  void Unprepare() override;
  void Notify(TQRCustomController* Sender, int Operation) override;
  TZvBarCodeValueResult GetBarcodeValue() override;

 private:
  UnicodeString FExpression, FPreparedExpression;
  bool FResetAfterPrint = false;
  TZvQRPreparedAs<IZvExpressionPrepared> FExpressionPrepared{&FExpression, &FPreparedExpression,
                                                             TZvQRPreparedText::WhenBlank};
};

// The barcode controls' class registrations (run once; the data and
// expression controls are registered for stored reports).
void QRBarCodeInitialization();
