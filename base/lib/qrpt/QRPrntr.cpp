/*
 * Carries print settings between a report and a Windows printer driver through the driver's
 * DEVMODEW block, and checks that the default printer is installed. SetPrinter runs
 * GetPrinterSettings, which copies the driver's values and capabilities into fields; callers
 * change the fields, and ApplySettings writes them into a block fetched again from the printer.
 * These steps share DeviceMode and fHeld: without a held block Supported answers false, and
 * setters that ask it ignore their value. Lengths are kept in tenths of a millimetre.
 */
#include "QRPrntr.h"

#include <cmath>
#include <vector>

#include "Thread.Printers.h"
#include "iZRLStrings.h"
#include "iZelvoClientACe.h"
#include "uAppContext.h"
#include "uError.h"
#include "uPrinterIndexFix.h"

namespace {

// Rows stand in the order of TQRPaperSize, because QRPaperInfo indexes by the enum's ordinal and
// not by Code. The two agree up to 68, but Custom is row 69 with code 256. A new size needs its
// enum value, its row and QRPaperSizeCount changed together.
const TQRPaperInfo kPapers[QRPaperSizeCount] = {
    {0, 0, 0, u"Default size"},
    {1, 215.9, 279.4, u"Letter 8 1/2 x 11 in"},
    {2, 215.9, 279.4, u"Letter Small 8 1/2 x 11 in"},
    {3, 279.4, 431.8, u"Tabloid 11 x 17 in"},
    {4, 431.8, 279.4, u"Ledger 17 x 11 in"},
    {5, 215.9, 355.6, u"Legal 8 1/2 x 14 in"},
    {6, 139.7, 215.9, u"Statement 5 1/2 x 8 1/2 in"},
    {7, 190.5, 254.0, u"Executive 7 1/2 x 10 in"},
    {8, 297.0, 420.0, u"A3 297 x 420 mm"},
    {9, 210.0, 297.0, u"A4 210 x 297 mm"},
    {10, 210.0, 297.0, u"A4 Small 210 x 297 mm"},
    {11, 148.0, 210.0, u"A5 148 x 210 mm"},
    {12, 250.0, 354.0, u"B4 250 x 354 mm"},
    {13, 182.0, 257.0, u"B5 182 x 257 mm"},
    {14, 215.9, 330.2, u"Folio 8 1/2 x 13 in"},
    {15, 215.0, 275.0, u"Quarto 215 x 275 mm"},
    {16, 254.0, 355.6, u"10 x 14 in"},
    {17, 279.4, 431.8, u"11 x 17 in"},
    {18, 215.9, 279.4, u"Note 8 1/2 x 11 in"},
    {19, 98.43, 225.4, u"Envelope #9 3 7/8 x 8 7/8"},
    {20, 104.8, 241.3, u"Envelope #10 4 1/8 x 9 1/2"},
    {21, 114.3, 263.5, u"Envelope #11 4 1/2 x 10 3/8"},
    {22, 120.7, 279.4, u"Envelope #12 4 3/4 x 11"},
    {23, 127.0, 292.1, u"Envelope #14 5 x 11 1/2"},
    {24, 431.8, 558.8, u"C sheet 17 x 22 in"},
    {25, 558.8, 863.6, u"D sheet 22 x 34 in"},
    {26, 863.6, 1117.6, u"E sheet 34 x 44 in"},
    {27, 110.0, 220.0, u"Envelope DL 110 x 220 mm"},
    {28, 162.0, 229.0, u"Envelope C5 162 x 229 mm"},
    {29, 324.0, 458.0, u"Envelope C3 324 x 458 mm"},
    {30, 229.0, 324.0, u"Envelope C4 229 x 324 mm"},
    {31, 114.0, 162.0, u"Envelope C6 114 x 162 mm"},
    {32, 114.0, 229.0, u"Envelope C65 114 x 229 mm"},
    {33, 250.0, 353.0, u"Envelope B4 (JIS) 250 x 353 mm"},
    {34, 176.0, 250.0, u"Envelope B5 (JIS) 176 x 250 mm"},
    {35, 176.0, 125.0, u"Envelope B6 176 x 125 mm"},
    {36, 110.0, 230.0, u"Envelope 110 x 230 mm"},
    {37, 98.43, 190.5, u"Envelope Monarch 3.875 x 7.5 in"},
    {38, 92.01, 165.1, u"6 3/4 Envelope 3 5/8 x 6 1/2 in"},
    {39, 377.8, 279.4, u"US Std Fanfold 14 7/8 x 11 in"},
    {40, 215.9, 304.8, u"German Std Fanfold 8 1/2 x 12 in"},
    {41, 215.9, 330.2, u"German Legal Fanfold 8 1/2 x 13 in"},
    {42, 250.0, 353.0, u"B4 (ISO) 250 x 353 mm"},
    {43, 100.0, 148.0, u"Japanese Postcard 100 x 148 mm"},
    {44, 228.6, 279.4, u"9 x 11 in"},
    {45, 254.0, 279.4, u"10 x 11 in"},
    {46, 381.0, 279.4, u"15 x 11 in"},
    {47, 220.0, 220.0, u"Envelope Invite 220 x 220 mm"},
    {48, 100.0, 100.0, u"RESERVED--DO NOT USE"},
    {49, 100.0, 100.0, u"RESERVED--DO NOT USE"},
    {50, 241.3, 304.8, u"Letter Extra 9 1/2 x 12 in"},
    {51, 241.3, 381.0, u"Legal Extra 9 1/2 x 15 in"},
    {52, 296.9, 457.2, u"Tabloid Extra 11.69 x 18 in"},
    {53, 236.0, 322.0, u"A4 Extra 236 x 322 mm"},
    {54, 279.4, 215.9, u"Letter Transverse 11 x 8 1/2 in"},
    {55, 297.0, 210.0, u"A4 Transverse 297 z 210 mm"},
    {56, 304.8, 241.3, u"Letter Extra Transverse 12 x 9 1/2 in"},
    {57, 227.0, 356.0, u"SuperASuperAA4 227 x 356 mm"},
    {58, 305.0, 487.0, u"SuperBSuperBA3 305 x 487 mm"},
    {59, 215.9, 322.3, u"Letter Plus 8.5 x 12.69 in"},
    {60, 210.0, 330.0, u"A4 Plus 210 x 330 mm"},
    {61, 210.0, 148.0, u"A5 Transverse 210 x 148 mm"},
    {62, 257.0, 182.0, u"B5 (JIS) Transverse 257 x 182 mm"},
    {63, 322.0, 445.0, u"A3 Extra 322 x 445 mm"},
    {64, 174.0, 235.0, u"A5 Extra 174 x 235 mm"},
    {65, 201.0, 276.0, u"B5 (ISO) Extra 201 x 276 mm"},
    {66, 420.0, 594.0, u"A2 420 x 594 mm"},
    {67, 420.0, 297.0, u"A3 Transverse 420 z 297 mm"},
    {68, 445.0, 322.0, u"A3 Extra Transverse 445 z 322 mm"},
    {256, 0, 0, u"Custom Size"},
};

// Halves to even, as the report engine rounds everywhere.
int RoundEven(double AValue) { return static_cast<int>(std::nearbyint(AValue)); }

void PrintDebug(const UnicodeString& AText) { CFxLog::Log(ZvPrintLog(), llDebug, AText); }

// The file name of a driver path ("\" or "/" folders), at most 63 characters.
UnicodeString DriverFileName(const UnicodeString& APath) {
  size_t cut = APath.find_last_of(u"\\/");
  UnicodeString name = cut == UnicodeString::npos ? APath : APath.substr(cut + 1);
  return name.substr(0, 63);
}

// Answers false when the application context offers no such client extension.
bool PreviewWithoutPrinter() {
  IRef<IZvZelvoClientACe> client = ZvQueryExtension<IZvZelvoClientACe>(AppContext());
  return client && client->GetPreviewWithoutPrinter();
}

}  // namespace

const TQRPaperInfo& QRPaperInfo(TQRPaperSize ASize) { return kPapers[static_cast<int>(ASize)]; }

UnicodeString QRPaperSizeText(TQRPaperSize ASize) { return QRPaperInfo(ASize).Text; }

bool QRPreviewWithoutPrinter() { return PreviewWithoutPrinter(); }

// ---------------------------------------------------------------------------
// TPrinterSettings

void TPrinterSettings::SetPrinter(TThreadPrinter* AValue) {
  FPrinter = AValue;
  // With no printer, or one that lists no entries, the driver is not asked and the fields keep
  // their earlier values.
  if (!FPrinter || FPrinter->PrinterEntries().empty()) return;
  try {
    GetPrinterSettings();
  } catch (const std::exception& e) {
    throw ZvError(0, u"Nepodařilo se načíst nastavení tiskárny, na tiskárně nebude možné tisknout\r\n\r\n%s", esFatal,
                  {ExceptionMessage(e)});
  }
}

DEVMODEW* TPrinterSettings::DevMode() {
  // GlobalSize gives 0 for a handle it cannot use, so this one test refuses a dead block as well
  // as one too short for the structure.
  if (!fHeld || !DeviceMode || GlobalSize(DeviceMode) < sizeof(DEVMODEW)) return nullptr;
  return static_cast<DEVMODEW*>(GlobalLock(DeviceMode));
}

bool TPrinterSettings::Supported(uint32_t AField) {
  DEVMODEW* m = FPrinter ? DevMode() : nullptr;
  // Every bit of the mask must be present in dmFields, so a combined mask passes only if the
  // driver declares all of its fields.
  return m && (m->dmFields & AField) == AField;
}

void TPrinterSettings::SetField(uint32_t AField) {
  if (DEVMODEW* m = DevMode()) m->dmFields |= AField;
}

void TPrinterSettings::SetDuplex(bool AValue) {
  if (Supported(DM_DUPLEX)) FDuplex = AValue;
}

void TPrinterSettings::SetOrientation(TPrinterOrientation AValue) {
  if (Supported(DM_ORIENTATION)) FOrientation = AValue;
}

void TPrinterSettings::SetPaperSource(uint16_t AValue) {
  if (Supported(DM_DEFAULTSOURCE)) fPaperSource = AValue;
}

void TPrinterSettings::SetPaperSize(TQRPaperSize AValue) {
  // The flags come from GPaperSizes and start out false, so before a driver has been read only
  // Default is accepted. A refused size leaves the current one in place without an error.
  if (AValue == TQRPaperSize::Default || PaperSizeSupported(AValue)) FPaperSize = AValue;
}

bool TPrinterSettings::PaperSizeSupported(TQRPaperSize ASize) const {
  int i = static_cast<int>(ASize);
  // Default has no flag, so the flags sit one place below the enum: A4 is 9 and reads
  // FPaperSizes[8].
  return i >= 1 && i < QRPaperSizeCount && FPaperSizes[i - 1];
}

int TPrinterSettings::GetPaperWidth() const {
  // Default and Custom have no dimensions in the table and use the stored ones. Any other size
  // ignores those: Letter gives 215.9 mm, so 2159.
  if (FPaperSize == TQRPaperSize::Default || FPaperSize == TQRPaperSize::Custom) return FPaperWidth;
  return RoundEven(QRPaperInfo(FPaperSize).Width * 10);
}

int TPrinterSettings::GetPaperLength() const {
  if (FPaperSize == TQRPaperSize::Default || FPaperSize == TQRPaperSize::Custom) return FPaperLength;
  return RoundEven(QRPaperInfo(FPaperSize).Length * 10);
}

HDC TPrinterSettings::GetPrinterHandle() {
  TZvPrintLogScope scope(u"TPrinterSettings.GetPrinterHandle");
  TZvCustomLog* log = ZvPrintLog();
  // The printer is dereferenced here, so one must be bound before the handle is asked for.
  if (log && log->GetActive()) CFxLog::Log(log, llDebug, TZvPrintLog::GetPrinterInfo(TZvLogPrinterOf(*FPrinter)));
  try {
    return FPrinter->Handle();
  } catch (const std::exception& e) {
    CFxLog::LogFmt(log, llException, u"Exception: %s%sLastError:%s",
                   {ExceptionMessage(e), UnicodeString(u"\r\n"), SysErrorMessage(GetLastError())});
    throw;
  }
}

int TPrinterSettings::ToTenths(int APixels, int APerInch) const {
  // An inch is 254 tenths of a millimetre: 4961 pixels at 600 per inch are 2100.16, rounded to
  // 2100. A resolution of 0 gives 0 instead of a division by zero.
  return APerInch > 0 ? RoundEven(static_cast<double>(APixels) / APerInch * 254) : 0;
}

// One attempt at finding the device and its driver. False leaves the system's code in fLastError,
// and GetPrinterSettings decides whether to try again.
bool TPrinterSettings::GPrinter() {
  TZvPrintLogScope scope(u"TPrinterSettings.GetPrinterSettings.GPrinter");
  FPrinter->GetPrinter(FDevice, FDriver, FPort, DeviceMode);
  if (!DeviceMode) FPrinter->GetPrinter(FDevice, FDriver, FPort, DeviceMode);
  HANDLE h = 0;
  if (!OpenPrinterW(FDevice.c_str(), &h, nullptr)) {
    fLastError = GetLastError();
    return false;
  }
  std::vector<uint8_t> buffer(64000);
  DWORD needed = 0;
  bool ok = GetPrinterDriverW(h, nullptr, 2, buffer.data(), static_cast<DWORD>(buffer.size()), &needed);
  if (ok) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
    // Replaces the driver name that GetPrinter returned with the file name from the driver's path.
    FDriver = DriverFileName(info->pDriverPath ? UnicodeString(info->pDriverPath) : UnicodeString());
  } else {
    // Taken before ClosePrinter, which may overwrite the thread's last error.
    fLastError = GetLastError();
  }
  ClosePrinter(h);
  return ok;
}

// Has to run before GOffset and GPaperDim, whose ToTenths conversions use these resolutions.
void TPrinterSettings::GPixelsPer() {
  HDC dc = GetPrinterHandle();
  FPixelsPerX = GetDeviceCaps(dc, LOGPIXELSX);
  FPixelsPerY = GetDeviceCaps(dc, LOGPIXELSY);
}

void TPrinterSettings::GCopies() { FCopies = Supported(DM_COPIES) ? DevMode()->dmCopies : 1; }

void TPrinterSettings::GBin() {
  fPaperSource = Supported(DM_DEFAULTSOURCE) ? static_cast<uint16_t>(DevMode()->dmDefaultSource) : 0;
}

void TPrinterSettings::GDuplex() {
  // A driver without duplex leaves both fields as they were, whereas GCopies and GBin fall back to
  // fixed values.
  if (!Supported(DM_DUPLEX)) return;
  FDuplex = DevMode()->dmDuplex != DMDUP_SIMPLEX;
  FExtendedDuplex = DevMode()->dmDuplex;
}

void TPrinterSettings::GOffset() {
  HDC dc = GetPrinterHandle();
  FLeftOffset = ToTenths(GetDeviceCaps(dc, PHYSICALOFFSETX), FPixelsPerX);
  FTopOffset = ToTenths(GetDeviceCaps(dc, PHYSICALOFFSETY), FPixelsPerY);
}

void TPrinterSettings::GPaperSize() {
  // Stays Default when the driver declares no paper size or its code has no row: 9 becomes A4 and
  // 256 Custom, but 70 remains Default.
  FPaperSize = TQRPaperSize::Default;
  if (!Supported(DM_PAPERSIZE)) return;
  int code = DevMode()->dmPaperSize;
  for (int i = 0; i < QRPaperSizeCount; ++i)
    if (kPapers[i].Code == code) {
      FPaperSize = static_cast<TQRPaperSize>(i);
      return;
    }
}

void TPrinterSettings::GPaperDim() {
  HDC dc = GetPrinterHandle();
  int w = ToTenths(GetDeviceCaps(dc, PHYSICALWIDTH), FPixelsPerX);
  int h = ToTenths(GetDeviceCaps(dc, PHYSICALHEIGHT), FPixelsPerY);
  DEVMODEW* m = DevMode();
  // The device measures the sheet as it is turned, while the fields hold it upright. Landscape A4
  // comes as 2970 by 2100 and is swapped to width 2100 and length 2970.
  if (m && m->dmOrientation == DMORIENT_PORTRAIT) {
    FPaperWidth = w;
    FPaperLength = h;
  } else {
    FPaperLength = w;
    FPaperWidth = h;
  }
}

void TPrinterSettings::GPaperSizes() {
  // The call without a buffer only counts the papers. On -1 the flags of the previous reading
  // stay.
  int n = DeviceCapabilitiesW(FDevice.c_str(), FPort.c_str(), DC_PAPERS, nullptr, DevMode());
  if (n != -1) {
    std::vector<WCHAR> codes(std::max(n, 1));
    n = DeviceCapabilitiesW(FDevice.c_str(), FPort.c_str(), DC_PAPERS, codes.data(), DevMode());
    // Clears what an earlier printer supported before this one's codes are marked. Codes without a
    // row in the table are passed over.
    FPaperSizes.fill(false);
    for (int c = 0; c < n; ++c)
      for (int i = 1; i < QRPaperSizeCount; ++i)
        if (kPapers[i].Code == static_cast<int>(codes[c])) {
          FPaperSizes[i - 1] = true;
          break;
        }
  }
  // Custom is accepted whatever the driver lists, even when the query failed.
  FPaperSizes[static_cast<int>(TQRPaperSize::Custom) - 1] = true;
}

void TPrinterSettings::GetPrinterSettings() {
  TZvPrintLogScope scope(u"TPrinterSettings.GetPrinterSettings");
  if (!FPrinter) return;
  try {
    // GPrinter runs at most five times. After each of the first four failures the printer list is
    // refreshed, the default printer checked and the index set anew; the fifth raises the last
    // system error.
    for (int attempt = 1; !GPrinter(); ++attempt) {
      if (attempt == 5) {
        PrintDebug(u"Vyčerpány pokusy o získání tiskárny -> RaiseLastOSError");
        RaiseLastOSError(fLastError);
      }
      PrintDebug(u"FPrinter.Refresh");
      FPrinter->Refresh();
      iZvCheckDefaultPrinter(FPrinter);
      CFxPrinterIndexFix::ChangePrinterIndex(FPrinter, -1);
    }
    PrintDebug(Format(u"Device: \"%s\" Driver: \"%s\" Port: \"%s\"", {FDevice, FDriver, FPort}));
    // Must precede DevMode, which returns null while this is false. It stays true after this
    // method so that the setters can test what the driver supports.
    fHeld = true;
    DEVMODEW* m = DevMode();
    if (!m) {
      GlobalUnlock(DeviceMode);
      return;
    }
    bool cancel = false;
    // The handler sees the block before any field is read from it, so changes it makes there are
    // picked up below. Cancelling keeps the fields' earlier values.
    if (OnGetPrinterSettings) OnGetPrinterSettings(this, cancel, m);
    if (!cancel) {
      GPixelsPer();
      GCopies();
      GBin();
      GDuplex();
      GOffset();
      GPaperSize();
      GPaperDim();
      GPaperSizes();
      FPrintQuality = DevMode()->dmPrintQuality;
      FCollate = DevMode()->dmCollate;
      FColorOption = DevMode()->dmColor;
    }
    GlobalUnlock(DeviceMode);
  } catch (const std::exception& e) {
    UnicodeString list;
    for (const TZvPrinterEntry& p : FPrinter->PrinterEntries())
      list += Format(u"  \"%s\", Ovladač: \"%s\", Port: \"%s\"", {p.Device, p.Driver, p.Port}) + u"\r\n";
    // The system error shown is the one GPrinter stored last, which need not belong to the
    // exception being reported.
    throw ZvError(0,
                  u"%s\r\n\r\nTiskárna: \"%s\", Ovladač: \"%s\", Port: \"%s\"\r\n\r\nTiskárny:\r\n%s\r\nSyst. chyba: %s",
                  esFatal, {ExceptionMessage(e), FDevice, FDriver, FPort, list, SysErrorMessage(fLastError)});
  }
}

void TPrinterSettings::ApplySettings() {
  TZvPrintLogScope scope(u"TPrinterSettings.ApplySettings");
  if (!FPrinter) return;
  FPrinter->GetPrinter(FDevice, FDriver, FPort, DeviceMode);
  fHeld = true;
  // Ends the hold on every way out, including a cancel or an exception. From then on SetDuplex,
  // SetOrientation and SetPaperSource have no effect until the settings are read again.
  struct TRelease {
    TPrinterSettings* Self;
    ~TRelease() {
      GlobalUnlock(Self->DeviceMode);
      Self->fHeld = false;
    }
  } release{this};
  DEVMODEW* m = DevMode();
  if (!m) return;
  auto dimensions = [&] {
    SetField(DM_PAPERLENGTH);
    m->dmPaperLength = static_cast<int16_t>(GetPaperLength());
    SetField(DM_PAPERWIDTH);
    m->dmPaperWidth = static_cast<int16_t>(GetPaperWidth());
  };
  auto paperSize = [&] {
    SetField(DM_PAPERSIZE);
    // The custom code replaces the table's code but not the dimensions, which still follow
    // FPaperSize.
    m->dmPaperSize = static_cast<int16_t>(FUseCustomPaperCode ? FCustomPaperCode : QRPaperInfo(FPaperSize).Code);
  };
  // With Default chosen no size code is written, not even a custom one.
  bool sized = Supported(DM_PAPERSIZE) && FPaperSize != TQRPaperSize::Default;
  // Without a printer the block gets either the size code or the dimensions. Otherwise the
  // dimensions are always written, and the code is added when there is one: A4 gives 2970, 2100
  // and 9.
  if (PreviewWithoutPrinter()) {
    if (sized)
      paperSize();
    else
      dimensions();
  } else {
    dimensions();
    if (sized) paperSize();
  }
  // Copies, paper source, orientation and collation are written and flagged whether or not the
  // driver declared them; duplex, print quality and colour only if it did.
  SetField(DM_COPIES);
  m->dmCopies = static_cast<int16_t>(FCopies);
  if (Supported(DM_DUPLEX)) {
    SetField(DM_DUPLEX);
    // A nonzero FExtendedDuplex takes precedence, and FDuplex decides only while it is 0.
    m->dmDuplex = static_cast<int16_t>(FExtendedDuplex != 0 ? FExtendedDuplex
                                                            : FDuplex ? DMDUP_HORIZONTAL : DMDUP_SIMPLEX);
  }
  SetField(DM_DEFAULTSOURCE);
  m->dmDefaultSource = static_cast<int16_t>(fPaperSource);
  SetField(DM_ORIENTATION);
  m->dmOrientation = FOrientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  SetField(DM_COLLATE);
  m->dmCollate = static_cast<int16_t>(FCollate);
  if (Supported(DM_PRINTQUALITY)) m->dmPrintQuality = static_cast<int16_t>(FPrintQuality);
  if (Supported(DM_COLOR)) m->dmColor = static_cast<int16_t>(FColorOption);
  bool cancel = false;
  // Runs last, so the handler sees the finished block and can still change it. A cancel means
  // SetPrinter is not called.
  if (OnApplyPrinterSettings) OnApplyPrinterSettings(this, cancel, m);
  if (cancel) return;
  PrintDebug(TZvPrintLog::FormatSetPrinterInfo(FDevice, FDriver, FPort, static_cast<intptr_t>(DeviceMode), {}));
  FPrinter->SetPrinter(FDevice, FDriver, FPort, DeviceMode);
}

// ---------------------------------------------------------------------------

TQRPrinterSettings::TQRPrinterSettings() {
  try {
    PrinterIndex = ThreadPrinter()->GetPrinterIndex();
  } catch (const EPrinter&) {
    // Only EPrinter is turned into "no printer"; other exceptions leave the constructor.
    PrinterIndex = -1;
  }
}

void ZvCheckDefaultPrinterOf(TPrinter* APrinter, const TZvDefaultPrinterTexts& ATexts) {
  TZvPrintLogScope scope(ATexts.LogName);
  DWORD needed = 0, returned = 0;
  // This call passes no buffer and is expected to fail with ERROR_INSUFFICIENT_BUFFER, which
  // yields the size needed. ERROR_INVALID_NAME is reported as no default printer being set.
  if (!EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 5, nullptr, 0, &needed, &returned)) {
    DWORD error = GetLastError();
    if (error == ERROR_INVALID_NAME) throw ZvError(0, ATexts.NoDefault, esFatal);
    if (error != ERROR_INSUFFICIENT_BUFFER) RaiseLastOSError(error);
  }
  std::vector<uint8_t> buffer(std::max<DWORD>(needed, 1));
  UnicodeString name, method;
  if (needed && EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 5, buffer.data(), needed, &needed, &returned) &&
      returned > 0) {
    name = reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data())->pPrinterName;
    method = u"EnumPrinters";
  } else {
    std::vector<WCHAR> profile(2048);
    GetProfileStringW(u"windows", u"device", u"", profile.data(), 2047);
    UnicodeString text(profile.data());
    // The profile entry reads "name,driver,port", so the name ends at the first comma:
    // "Office,winspool,Ne00:" gives "Office". Without a comma the whole text is taken.
    name = TrimLeft(text.substr(0, text.find(u',')));
    method = u"GetProfileString";
  }
  const std::vector<TZvPrinterEntry>& list = APrinter->PrinterEntries();
  for (const TZvPrinterEntry& p : list)
    if (SameText(p.Device, name)) return;
  // Tested before the not-found error, so an empty list is reported as having no printers and not
  // as a missing default.
  if (list.empty()) throw ZvError(0, ATexts.NoPrinter, esFatal);
  UnicodeString quoted = ZRLString::IsBlank(name) ? UnicodeString() : u"\"" + name + u"\"";
  throw ZvError(0, ATexts.NotFound, esFatal, {quoted, method});
}

void iZvCheckDefaultPrinter(TPrinter* APrinter) {
  static const TZvDefaultPrinterTexts texts{
      u"V systému není zvolena výchozí tiskárna (QR).",
      u"Výchozí tiskárna %s nebyla v systému nalezena. [QR,metoda hledání = %s]",
      u"V systému není dostupná žádná nainstalovaná  tiskárna (QR).", u"iZvCheckDefaultPrinter"};
  ZvCheckDefaultPrinterOf(APrinter, texts);
}

void ResetDriver(TThreadPrinter* APrinter) {
  TZvPrintLogScope scope(u"ResetDriver");
  UnicodeString device, driver, port;
  HGLOBAL mode = 0;
  APrinter->GetPrinter(device, driver, port, mode);
  CFxLog::Log(ZvPrintLog(), llDebug, Format(u"ResetDriver GetPrinter DevMode: %d", {static_cast<int64_t>(mode)}));
  CFxLog::Log(ZvPrintLog(), llDebug, TZvPrintLog::FormatSetPrinterInfo(device, driver, port, 0, {}));
  // Device, driver and port go back as they were read; only the device mode handle is replaced, by
  // 0.
  APrinter->SetPrinter(device, driver, port, 0);
}
