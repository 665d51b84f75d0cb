// The report printer's settings: the paper sizes with their driver codes,
// dimensions and display texts, the bridge between a report job and the
// printer driver's device mode (TPrinterSettings reads the driver's
// capabilities and defaults and writes the report's choices back), the
// report's stored copy of its printing choices (TQRPrinterSettings), the
// default-printer check and ResetDriver. Rules: docs/contracts/printing.md.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "Classes.h"
#include "Printers.h"

class TThreadPrinter;

enum class TQRPaperSize : uint8_t {
  Default, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive, A3, A4, A4Small, A5, B4, B5, Folio,
  Quarto, qr10X14, qr11X17, Note, Env9, Env10, Env11, Env12, Env14, CSheet, DSheet, ESheet, EnvDL, EnvC5, EnvC3,
  EnvC4, EnvC6, EnvC65, EnvB4, EnvB5, EnvB6, EnvItaly, EnvMonarch, EnvPersonal, FanfoldUSStd, FanfoldGerStd,
  FanfoldGerLegal, B4ISO, PostcardJap, qr9X11, qr10X11, qr15X11, EnvInvite, Reserved1, Reserved2, LetterExtra,
  LegalExtra, TabloidExtra, A4Extra, LetterTrans, A4Trans, LetterExtraTrans, SuperASuperAA4, SuperBSuperBA3,
  LetterPlus, A4Plus, A5Trans, B5Trans, A3Extra, A5Extra, B5Extra, A2, A3Trans, A3ExtraTrans, Custom
};
constexpr int QRPaperSizeCount = 70;

struct TQRPaperInfo {
  int16_t Code;      // dmPaperSize
  double Width;      // millimetres, portrait (0: from the settings)
  double Length;
  const char16_t* Text;
};
const TQRPaperInfo& QRPaperInfo(TQRPaperSize ASize);
// The display text of a paper size.
UnicodeString QRPaperSizeText(TQRPaperSize ASize);

enum class TQRBin : uint8_t {
  First, Upper, Lower, Middle, Manual, Envelope, EnvManual, Auto, Tractor, SmallFormat, LargeFormat, LargeCapacity,
  Cassette, Last
};

// One flag for each size from Letter to Custom.
using TPaperSizesSupported = std::array<bool, 69>;

// Sender, Cancel, DevMode (the locked DEVMODEW).
using TQRPrinterSettingsEvent = std::function<void(TObject*, bool&, void*)>;

constexpr int QRDefaultMemoryLimit = 50331648;

class TPrinterSettings : public TObject {
 public:
  TPrinterSettings() = default;
  TPrinterSettings(const TPrinterSettings&) = delete;
  TPrinterSettings& operator=(const TPrinterSettings&) = delete;

  // Binds the printer and reads its driver (ZvError "Nepodařilo se načíst
  // nastavení tiskárny, ..." with the reason when that fails).
  void SetPrinter(TThreadPrinter* AValue);
  TThreadPrinter* Printer() const { return FPrinter; }
  // Reads the driver's device mode into the settings (five attempts).
  void GetPrinterSettings();
  // Writes the settings into the device mode and hands it to the printer.
  void ApplySettings();
  HDC GetPrinterHandle();

  bool Supported(uint32_t AField);
  void SetField(uint32_t AField);
  // The device mode held between GetPrinterSettings and the end of
  // ApplySettings (nil otherwise, or when its block is gone).
  DEVMODEW* DevMode();

  bool PaperSizeSupported(TQRPaperSize ASize) const;
  int GetPaperWidth() const;
  int GetPaperLength() const;

  const UnicodeString& Device() const { return FDevice; }
  const UnicodeString& Driver() const { return FDriver; }
  const UnicodeString& Port() const { return FPort; }
  int LeftOffset() const { return FLeftOffset; }
  int TopOffset() const { return FTopOffset; }
  int PixelsPerX() const { return FPixelsPerX; }
  int PixelsPerY() const { return FPixelsPerY; }
  TQRPrinterSettingsEvent OnGetPrinterSettings, OnApplyPrinterSettings;

  int Copies() const { return FCopies; }
  void SetCopies(int AValue) { FCopies = AValue; }
  bool Duplex() const { return FDuplex; }
  void SetDuplex(bool AValue);
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation AValue);
  bool PrintMetafile() const { return FPrintMetafile; }
  void SetPrintMetafile(bool AValue) { FPrintMetafile = AValue; }
  bool UseStandardprinter() const { return FUseStandardPrinter; }
  void SetUseStandardprinter(bool AValue) { FUseStandardPrinter = AValue; }
  bool UseExtendedDuplex() const { return FUseExtendedDuplex; }
  void SetUseExtendedDuplex(bool AValue) { FUseExtendedDuplex = AValue; }
  bool UseCustomPaperCode() const { return FUseCustomPaperCode; }
  void SetUseCustomPaperCode(bool AValue) { FUseCustomPaperCode = AValue; }
  int ExtendedDuplex() const { return FExtendedDuplex; }
  void SetExtendedDuplex(int AValue) { FExtendedDuplex = AValue; }
  int CustomPaperCode() const { return FCustomPaperCode; }
  void SetCustomPaperCode(int AValue) { FCustomPaperCode = AValue; }
  int PaperLength() const { return FPaperLength; }
  void SetPaperLength(int AValue) { FPaperLength = AValue; }
  int PaperWidth() const { return FPaperWidth; }
  void SetPaperWidth(int AValue) { FPaperWidth = AValue; }
  TQRPaperSize PaperSize() const { return FPaperSize; }
  void SetPaperSize(TQRPaperSize AValue);
  int MemoryLimit() const { return FmemoryLimit; }
  void SetMemoryLimit(int AValue) { FmemoryLimit = AValue; }
  int PrintQuality() const { return FPrintQuality; }
  void SetPrintQuality(int AValue) { FPrintQuality = AValue; }
  int Collate() const { return FCollate; }
  void SetCollate(int AValue) { FCollate = AValue; }
  int ColorOption() const { return FColorOption; }
  void SetColorOption(int AValue) { FColorOption = AValue; }
  const UnicodeString& Title() const { return FTitle; }
  void SetTitle(const UnicodeString& AValue) { FTitle = AValue; }
  uint16_t PaperSource() const { return fPaperSource; }
  void SetPaperSource(uint16_t AValue);

 private:
  bool GPrinter();
  void GPixelsPer();
  void GCopies();
  void GBin();
  void GDuplex();
  void GOffset();
  void GPaperSize();
  void GPaperDim();
  void GPaperSizes();
  void ReadNames();
  int ToTenths(int APixels, int APerInch) const;

  UnicodeString FDevice, FDriver, FPort;
  HGLOBAL DeviceMode = 0;
  bool fHeld = false;
  int FCopies = 1;
  bool FDuplex = false;
  bool FPrintMetafile = false;
  bool FUseStandardPrinter = false;
  bool FUseExtendedDuplex = false;
  int FExtendedDuplex = 0;
  int FPrintQuality = 0;
  int FCollate = 0;
  int FColorOption = 0;
  int FmemoryLimit = QRDefaultMemoryLimit;
  bool FUseCustomPaperCode = false;
  int FCustomPaperCode = 0;
  TPrinterOrientation FOrientation = poPortrait;
  TQRPaperSize FPaperSize = TQRPaperSize::A4;
  TPaperSizesSupported FPaperSizes{};
  int FPaperWidth = 0, FPaperLength = 0;
  int FPixelsPerX = 0, FPixelsPerY = 0;
  int FTopOffset = 0, FLeftOffset = 0;
  TThreadPrinter* FPrinter = nullptr;
  UnicodeString FTitle;
  uint16_t fPaperSource = 0;
  DWORD fLastError = 0;
};

class TQRPrinterSettings : public TPersistent {
 public:
  TQRPrinterSettings();
  int Copies = 1;
  bool Duplex = false;
  TPrinterOrientation Orientation = poPortrait;
  TQRBin OutputBin = TQRBin::Auto;
  TQRPaperSize PaperSize = TQRPaperSize::A4;
  int PrinterIndex = -1;
  UnicodeString Title;
  int FirstPage = 0, LastPage = 0;
  bool PrintMetafile = false;
  bool UseStandardprinter = false;
  bool UseExtendedDuplex = false;
  int ExtendedDuplex = 0;
  int MemoryLimit = QRDefaultMemoryLimit;
  int PrintQuality = 0;
  int Collate = 0;
  int ColorOption = 0;
  bool UseCustomBinCode = false;
  int CustomBinCode = 0;
  bool UseCustomPaperCode = false;
  int CustomPaperCode = 0;
  uint16_t PaperSource() const { return fPaperSource; }

 private:
  uint16_t fPaperSource = 7;
};

// The system's default printer must be one of the printer's: ZvError
// (code 0, severity 2) otherwise.
void iZvCheckDefaultPrinter(TPrinter* APrinter);
// The check with its three texts: no default set, the default not found
// ("%s": the name in quotes, "%s": the search method), no printer at all.
struct TZvDefaultPrinterTexts {
  const char16_t* NoDefault;
  const char16_t* NotFound;
  const char16_t* NoPrinter;
  const char16_t* LogName;
};
void ZvCheckDefaultPrinterOf(TPrinter* APrinter, const TZvDefaultPrinterTexts& ATexts);
// Selects the printer's device again without a device mode, so it takes
// the driver's defaults when it next needs one.
void ResetDriver(TThreadPrinter* APrinter);
