#include "WinSpool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "Forms.h"
#include "Printers.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// Movable memory

namespace {

struct TSpoolState {
  std::mutex Lock;
  std::map<HGLOBAL, std::vector<uint8_t>> Blocks;
  HGLOBAL Next = 0x10;
  std::map<HANDLE, UnicodeString> OpenPrinters;
  HANDLE NextPrinter = 0x1000;
  std::map<HDC, TZvDeviceCaps> Caps;
};

TSpoolState& Spool() {
  static TSpoolState* s = new TSpoolState;
  return *s;
}

thread_local DWORD tLastError = 0;

}  // namespace

HGLOBAL GlobalAlloc(UINT AFlags, size_t ABytes) {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  HGLOBAL h = s.Next;
  s.Next += 4;
  // Zero-filled always: a block never shows another block's old bytes.
  s.Blocks[h].assign(std::max<size_t>(ABytes, 1), 0);
  return h;
}

void* GlobalLock(HGLOBAL AMem) {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  auto it = s.Blocks.find(AMem);
  return it == s.Blocks.end() ? nullptr : it->second.data();
}

bool GlobalUnlock(HGLOBAL AMem) { return false; }

HGLOBAL GlobalFree(HGLOBAL AMem) {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  return s.Blocks.erase(AMem) ? 0 : AMem;
}

size_t GlobalSize(HGLOBAL AMem) {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  auto it = s.Blocks.find(AMem);
  return it == s.Blocks.end() ? 0 : it->second.size();
}

int ZvGlobalBlockCount() {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  return static_cast<int>(s.Blocks.size());
}

// ---------------------------------------------------------------------------
// Errors

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD ACode) { tLastError = ACode; }

UnicodeString SysErrorMessage(DWORD ACode) {
  switch (ACode) {
    case ERROR_SUCCESS: return UnicodeString();
    case ERROR_INVALID_HANDLE: return u"The handle is invalid";
    case ERROR_NOT_ENOUGH_MEMORY: return u"Not enough memory resources are available to process this command";
    case ERROR_INVALID_PARAMETER: return u"The parameter is incorrect";
    case ERROR_INSUFFICIENT_BUFFER: return u"The data area passed to a system call is too small";
    case ERROR_INVALID_NAME: return u"The filename, directory name, or volume label syntax is incorrect";
    case ERROR_INVALID_LEVEL: return u"The system call level is not correct";
    case ERROR_UNKNOWN_PRINTER_DRIVER: return u"The printer driver is unknown";
    case ERROR_INVALID_PRINTER_NAME: return u"The printer name is invalid";
    default: return u"Unknown error (" + IntToStr(static_cast<int>(ACode)) + u")";
  }
}

void RaiseLastOSError() { RaiseLastOSError(GetLastError()); }

void RaiseLastOSError(DWORD ACode) {
  if (ACode == 0) throw EOSError(u"A call to an OS function failed");
  throw EOSError(u"System Error.  Code: " + IntToStr(static_cast<int>(ACode)) + u".\r\n" + SysErrorMessage(ACode));
}

// ---------------------------------------------------------------------------
// The spooler

namespace {

// Lays out fixed records followed by their texts in one caller buffer.
class TZvSpoolBuffer {
 public:
  TZvSpoolBuffer(uint8_t* ABuffer, DWORD ASize, size_t AFixed) : fBuffer(ABuffer), fSize(ASize), fTextAt(AFixed) {}
  // Reserves a text (measuring only when the buffer is too small).
  LPWSTR Text(const UnicodeString& AText) {
    size_t bytes = (AText.size() + 1) * sizeof(WCHAR);
    size_t at = fTextAt;
    fTextAt += bytes;
    if (!Fits()) return nullptr;
    auto* p = reinterpret_cast<WCHAR*>(fBuffer + at);
    std::copy(AText.begin(), AText.end(), p);
    p[AText.size()] = 0;
    return p;
  }
  void* Bytes(size_t ACount) {
    size_t at = (fTextAt + 7) & ~size_t(7);
    fTextAt = at + ACount;
    return Fits() ? fBuffer + at : nullptr;
  }
  bool Fits() const { return fBuffer && fTextAt <= fSize; }
  size_t Needed() const { return fTextAt; }

 private:
  uint8_t* fBuffer;
  DWORD fSize;
  size_t fTextAt;
};

bool Answer(const TZvSpoolBuffer& ABuffer, DWORD* APcbNeeded) {
  if (APcbNeeded) *APcbNeeded = static_cast<DWORD>(ABuffer.Needed());
  if (!ABuffer.Fits()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  return true;
}

const TZvPrinterDestination* Find(const std::vector<TZvPrinterDestination>& AList, const UnicodeString& ADevice) {
  for (const auto& d : AList)
    if (SameText(d.Device, ADevice)) return &d;
  return nullptr;
}

UnicodeString FromW(const WCHAR* AText) { return AText ? UnicodeString(AText) : UnicodeString(); }

}  // namespace

bool EnumPrintersW(DWORD AFlags, const WCHAR* AName, DWORD ALevel, uint8_t* APrinterEnum, DWORD ACbBuf,
                   DWORD* APcbNeeded, DWORD* APcReturned) {
  if (APcReturned) *APcReturned = 0;
  std::vector<TZvPrinterDestination> list = ZvPrinterBackend()->Destinations();
  if (AFlags & PRINTER_ENUM_DEFAULT) {
    if (ALevel != 5) {
      SetLastError(ERROR_INVALID_LEVEL);
      return false;
    }
    bool listed = true;
    DWORD error = 0;
    UnicodeString name = ZvPrinterBackend()->DefaultPrinter(listed, error);
    if (error) {
      if (APcbNeeded) *APcbNeeded = 0;
      SetLastError(error);
      return false;
    }
    bool one = listed && !name.empty();
    TZvSpoolBuffer b(APrinterEnum, ACbBuf, one ? sizeof(PRINTER_INFO_5W) : 0);
    if (one) {
      const TZvPrinterDestination* d = Find(list, name);
      LPWSTR n = b.Text(name);
      LPWSTR p = b.Text(d ? d->Port : UnicodeString());
      if (b.Fits()) {
        auto* info = reinterpret_cast<PRINTER_INFO_5W*>(APrinterEnum);
        *info = PRINTER_INFO_5W{n, p, PRINTER_ATTRIBUTE_DEFAULT | PRINTER_ATTRIBUTE_LOCAL, 15000, 45000};
      }
    }
    if (!Answer(b, APcbNeeded)) return false;
    if (APcReturned) *APcReturned = one ? 1 : 0;
    return true;
  }
  if (!(AFlags & PRINTER_ENUM_LOCAL) || ALevel != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return false;
  }
  bool listed = true;
  DWORD error = 0;
  UnicodeString def = ZvPrinterBackend()->DefaultPrinter(listed, error);
  TZvSpoolBuffer b(APrinterEnum, ACbBuf, list.size() * sizeof(PRINTER_INFO_2W));
  for (size_t i = 0; i < list.size(); ++i) {
    const TZvPrinterDestination& d = list[i];
    PRINTER_INFO_2W info{};
    info.pPrinterName = b.Text(d.Device);
    info.pPortName = b.Text(d.Port);
    info.pDriverName = b.Text(d.Driver);
    info.pDevMode = static_cast<DEVMODEW*>(b.Bytes(sizeof(DEVMODEW)));
    if (info.pDevMode) *info.pDevMode = d.Defaults;
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL | (SameText(d.Device, def) ? DWORD(PRINTER_ATTRIBUTE_DEFAULT) : DWORD(0));
    if (b.Fits()) reinterpret_cast<PRINTER_INFO_2W*>(APrinterEnum)[i] = info;
  }
  if (!Answer(b, APcbNeeded)) return false;
  if (APcReturned) *APcReturned = static_cast<DWORD>(list.size());
  return true;
}

bool OpenPrinterW(const WCHAR* APrinterName, HANDLE* APrinter, void* ADefault) {
  UnicodeString name = FromW(APrinterName);
  std::vector<TZvPrinterDestination> list = ZvPrinterBackend()->Destinations();
  if (!APrinter || !Find(list, name)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  HANDLE h = s.NextPrinter++;
  s.OpenPrinters[h] = name;
  *APrinter = h;
  SetLastError(ERROR_SUCCESS);
  return true;
}

bool ClosePrinter(HANDLE APrinter) {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  if (s.OpenPrinters.erase(APrinter)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

bool GetPrinterDriverW(HANDLE APrinter, const WCHAR* AEnvironment, DWORD ALevel, uint8_t* ADriverInfo, DWORD ACbBuf,
                       DWORD* APcbNeeded) {
  UnicodeString name;
  {
    TSpoolState& s = Spool();
    std::lock_guard<std::mutex> g(s.Lock);
    auto it = s.OpenPrinters.find(APrinter);
    if (it == s.OpenPrinters.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    name = it->second;
  }
  if (ALevel != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return false;
  }
  std::vector<TZvPrinterDestination> list = ZvPrinterBackend()->Destinations();
  const TZvPrinterDestination* d = Find(list, name);
  UnicodeString path;
  DWORD error = 0;
  if (!d || !ZvPrinterBackend()->ReadDriver(name, path, error)) {
    SetLastError(d ? error : ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  TZvSpoolBuffer b(ADriverInfo, ACbBuf, sizeof(DRIVER_INFO_2W));
  DRIVER_INFO_2W info{};
  info.cVersion = 3;
  info.pName = b.Text(d->Driver);
  info.pEnvironment = b.Text(AEnvironment ? FromW(AEnvironment) : UnicodeString(u"Linux"));
  info.pDriverPath = b.Text(path);
  info.pDataFile = b.Text(UnicodeString());
  info.pConfigFile = b.Text(UnicodeString());
  if (!Answer(b, APcbNeeded)) return false;
  *reinterpret_cast<DRIVER_INFO_2W*>(ADriverInfo) = info;
  return true;
}

int DeviceCapabilitiesW(const WCHAR* ADevice, const WCHAR* APort, WORD ACapability, WCHAR* AOutput,
                        const DEVMODEW* ADevMode) {
  std::vector<TZvPrinterDestination> list = ZvPrinterBackend()->Destinations();
  const TZvPrinterDestination* d = Find(list, FromW(ADevice));
  if (!d || ACapability != DC_PAPERS) return -1;
  if (AOutput)
    for (size_t i = 0; i < d->Papers.size(); ++i) AOutput[i] = static_cast<WCHAR>(d->Papers[i]);
  return static_cast<int>(d->Papers.size());
}

DWORD GetProfileStringW(const WCHAR* AAppName, const WCHAR* AKeyName, const WCHAR* ADefault, WCHAR* AReturned,
                        DWORD ASize) {
  UnicodeString value = FromW(ADefault);
  if (SameText(FromW(AAppName), u"windows") && SameText(FromW(AKeyName), u"device")) {
    bool listed = true;
    DWORD error = 0;
    UnicodeString name = ZvPrinterBackend()->DefaultPrinter(listed, error);
    if (!name.empty()) {
      std::vector<TZvPrinterDestination> list = ZvPrinterBackend()->Destinations();
      const TZvPrinterDestination* d = Find(list, name);
      value = name + u",winspool," + (d ? d->Port : UnicodeString());
    }
  }
  if (!AReturned || ASize == 0) return 0;
  DWORD n = static_cast<DWORD>(std::min<size_t>(value.size(), ASize - 1));
  std::copy_n(value.data(), n, AReturned);
  AReturned[n] = 0;
  return n;
}

// ---------------------------------------------------------------------------
// Device capabilities

void ZvRegisterDeviceCaps(HDC ADC, const TZvDeviceCaps& ACaps) {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  s.Caps[ADC] = ACaps;
}

void ZvUnregisterDeviceCaps(HDC ADC) {
  TSpoolState& s = Spool();
  std::lock_guard<std::mutex> g(s.Lock);
  s.Caps.erase(ADC);
}

namespace {
std::atomic<int> gScreenNumColors{-1};
}

int ZvSetScreenNumColors(int AColors) { return gScreenNumColors.exchange(AColors); }

int GetDeviceCaps(HDC ADC, int AIndex) {
  TZvDeviceCaps c;
  bool found = false;
  {
    TSpoolState& s = Spool();
    std::lock_guard<std::mutex> g(s.Lock);
    auto it = s.Caps.find(ADC);
    if (it != s.Caps.end()) c = it->second, found = true;
  }
  if (!found) {
    c.PixelsX = c.PixelsY = Screen()->PixelsPerInch();
    c.PhysicalWidth = Screen()->Width();
    c.PhysicalHeight = Screen()->Height();
  }
  int horz = c.PhysicalWidth - 2 * c.OffsetX, vert = c.PhysicalHeight - 2 * c.OffsetY;
  switch (AIndex) {
    case HORZSIZE: return MulDiv(horz, 254, c.PixelsX * 10);
    case VERTSIZE: return MulDiv(vert, 254, c.PixelsY * 10);
    case HORZRES: return horz;
    case VERTRES: return vert;
    case LOGPIXELSX: return c.PixelsX;
    case LOGPIXELSY: return c.PixelsY;
    case PHYSICALWIDTH: return found ? c.PhysicalWidth : 0;
    case PHYSICALHEIGHT: return found ? c.PhysicalHeight : 0;
    case PHYSICALOFFSETX: return found ? c.OffsetX : 0;
    case PHYSICALOFFSETY: return found ? c.OffsetY : 0;
    case NUMCOLORS: return found ? -1 : gScreenNumColors.load();
    default: return 0;
  }
}
