// The barcode symbol component: a text encoded in one of 25 one-dimensional
// symbologies as a module string (one character per bar or space: "0".."3"
// spaces, "5".."8" bars, "A".."D" short bars, of the element widths W0 to
// W3) and drawn on a canvas in four orientations with the human-readable
// texts. GS1-128 comes from zint (uZALZint); the others are encoded here
// from the symbologies' published pattern tables.
#pragma once

#include "Classes.h"
#include "Graphics.h"
#include "NotifyMethod.h"
#include "UITypes.h"

class TCanvas;
class TMetafileCanvas;

enum TBarcodeType {
  bcCode_2_5_interleaved,
  bcCode_2_5_industrial,
  bcCode_2_5_matrix,
  bcCode39,
  bcCode39Extended,
  bcCode128A,
  bcCode128B,
  bcCode128C,
  bcCode128Post,
  bcCode93,
  bcCode93Extended,
  bcCodeMSI,
  bcCodePostNet,
  bcCodeCodabar,
  bcCodeEAN8,
  bcCodeEAN13,
  bcCodeUPC_A,
  bcCodeUPC_E0,
  bcCodeUPC_E1,
  bcCodeUPC_Supp2,
  bcCodeUPC_Supp5,
  bcCodeEAN128A,
  bcCodeEAN128B,
  bcCodeEAN128C,
  bcCodeGS1_128
};
enum TBarcodeOption { bcoNone, bcoCode, bcoTyp, bcoBoth };
enum TCheckSumMethod { csmNone, csmModulo10 };
enum TOrientation { boAngle, boHorizontal, boVertical, boHorizontal180, boVertical270 };
// How the report control sizes the module (absolute or as a share of its box).
enum TModulSizeType { mstPercentual, mstAbsolute };
// The kind of one module-string element.
enum TBarLineType { white, black, black_half };

class TAsBarcode : public TComponent {
 public:
  explicit TAsBarcode(TComponent* AOwner);
  // Another barcode's thirteen values (not Width, Alignment, Orientation),
  // without notification; any other source is ignored.
  void Assign(TPersistent* Source) override;
  // OnChange with this component as sender.
  virtual void NotifyChange();

  int Height() const { return FHeight; }
  void SetHeight(int AValue) { FHeight = AValue; }
  const UnicodeString& Text() const { return FText; }
  void SetText(const UnicodeString& AValue);
  int Top() const { return FTop; }
  void SetTop(int AValue);
  int Left() const { return FLeft; }
  void SetLeft(int AValue);
  double Modul() const { return FModul; }
  void SetModul(double AValue);
  double Ratio() const { return FRatio; }
  void SetRatio(double AValue);
  TBarcodeType Typ() const { return FTyp; }
  void SetTyp(TBarcodeType AValue);
  bool Checksum() const { return FCheckSum; }
  void SetChecksum(bool AValue);
  TCheckSumMethod CheckSumMethod() const { return FCheckSumMethod; }
  void SetCheckSumMethod(TCheckSumMethod AValue) { FCheckSumMethod = AValue; }
  double Angle() const { return FAngle; }
  void SetAngle(double AValue);
  TBarcodeOption ShowText() const { return FShowText; }
  void SetShowText(TBarcodeOption AValue);
  int Width() const { return FWidth; }
  void SetWidth(int AValue) { FWidth = AValue; }
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue) { FColor = AValue; }
  TColor ColorBar() const { return FColorBar; }
  void SetColorBar(TColor AValue) { FColorBar = AValue; }
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue) { fAlignment = AValue; }
  TOrientation Orientation() const { return fOrientation; }
  void SetOrientation(TOrientation AValue) { fOrientation = AValue; }
  TZvNotifyEvent OnChange;

  // Encoding.
  // The module string of Text in Typ; adjusts Ratio and may change Text
  // (trimmed numbers, padding and check digits of some types).
  UnicodeString BuildModuleString();
  UnicodeString GetTypeName() const;
  // Width digits "1" to "4", alternating bar and space from a bar, in the
  // module alphabet.
  static UnicodeString Convert(const UnicodeString& APattern);
  UnicodeString ApplyCheckSumMethod(const UnicodeString& AData) const;
  // Text preceded by the zeros it lacks to N characters.
  UnicodeString PadLeftZeros(int N) const;
  // The type's sample text.
  void InitTextByBarCodeTyp();

  // Drawing, on a screen canvas (TCanvas) or a printer's recording
  // canvas (TMetafileCanvas).
  template <class C>
  void DrawBarcode(C& ACanvas);
  template <class C>
  void DrawText(C& ACanvas);
  // Sets the sample text and fits Modul to the box's length.
  void FitModulToWidth();
  // Fits Modul to Text's symbol in the box's length; false when a module
  // would be narrower than one device pixel (Modul is left at 1).
  bool FitModulToText();
  // The box rotated by Angle.
  int CanvasWidth() const;
  int CanvasHeight() const;
  // The symbol's length (encoding anew).
  double SymbolLength();
  // Width and kind of one module-string character; "%s: internal Error"
  // for a character outside the alphabet.
  void ElementOf(Char AChar, double& AWidth, TBarLineType& AKind) const;
  // Points of the text: Nearest(5 x Modul) pixels at 96 per inch on the
  // screen's resolution.
  int TextFontSize() const;

 protected:
  template <class C>
  void DrawElements(C& ACanvas, const UnicodeString& AModules);
  template <class C>
  void DrawEAN13Digits(C& ACanvas, int X, int Y);
  template <class C>
  void DrawEAN8Digits(C& ACanvas, int X, int Y);
  template <class C>
  void DrawGS1Text(C& ACanvas, int X, int Y);
  template <class C>
  void DrawPlainText(C& ACanvas, int X, int Y);

 private:
  void ComputeModules();
  UnicodeString EncodeCode128(int ASet, bool AEan);
  UnicodeString EncodeCode128Post();
  UnicodeString EncodeUPC_A();
  UnicodeString EncodeUPC_E(bool AOne);
  UnicodeString EncodeSupp5();
  UnicodeString EncodeSupp2();
  UnicodeString EncodeCode93(const UnicodeString& AData);
  // The check digit the EAN-128 types encode with Checksum on ("" else).
  UnicodeString Code128CheckDigit() const;
  // The position along the symbol where DrawText's origin is.
  void TextOrigin(int& X, int& Y);
  // Walks the module string adding up the elements' widths from Q.
  template <class C>
  void EANDigitWalk(C& ACanvas, int X, int Y, bool AEan13);

  int FHeight = 0;
  UnicodeString FText;
  int FTop = 0, FLeft = 0;
  double FModul = 1.0;
  double FRatio = 2.0;
  TBarcodeType FTyp = bcCodeEAN13;
  bool FCheckSum = false;
  TBarcodeOption FShowText = bcoNone;
  double FAngle = 0;
  TColor FColor = clWhite;
  TColor FColorBar = clBlack;
  TCheckSumMethod FCheckSumMethod = csmModulo10;
  int FWidth = 0;
  double modules[4] = {0, 0, 0, 0};
  TAlignment fAlignment = taLeftJustify;
  TOrientation fOrientation = boHorizontal;
};

// Registers the class with its published properties (idempotent).
void BarcodeInitialization();
// The stream names of the enumerations (the report controls publish them too).
struct TZvEnumInfo;
const TZvEnumInfo& BarcodeTypeInfo();
const TZvEnumInfo& BarcodeOptionInfo();
const TZvEnumInfo& CheckSumMethodInfo();
const TZvEnumInfo& BarcodeAlignmentInfo();
const TZvEnumInfo& BarcodeOrientationInfo();
