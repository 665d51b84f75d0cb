// Our spooler and device calls in the shape the framework calls them: the
// device-mode record with its DM_ flags, movable memory over a handle table
// (handles are numbers, never addresses; an unknown or freed handle locks
// to nil), the printer enumeration, driver information and paper list of
// the printer backend (Printers), the profile's default device, the
// device capabilities of a device context, and the calling thread's last
// error with its text. Rules: docs/contracts/printing.md.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Canvas.h"
#include "WinApi.h"

using WORD = uint16_t;
using WCHAR = char16_t;
using LPWSTR = char16_t*;
using HGLOBAL = uintptr_t;
using HANDLE = uintptr_t;

// Device-mode fields a driver fills (dmFields).
enum : uint32_t {
  DM_ORIENTATION = 0x1, DM_PAPERSIZE = 0x2, DM_PAPERLENGTH = 0x4, DM_PAPERWIDTH = 0x8, DM_SCALE = 0x10,
  DM_COPIES = 0x100, DM_DEFAULTSOURCE = 0x200, DM_PRINTQUALITY = 0x400, DM_COLOR = 0x800, DM_DUPLEX = 0x1000,
  DM_YRESOLUTION = 0x2000, DM_TTOPTION = 0x4000, DM_COLLATE = 0x8000
};
constexpr uint32_t DM_ALLFIELDS = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                                  DM_COPIES | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX |
                                  DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE;
enum : int16_t { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
enum : int16_t { DMDUP_SIMPLEX = 1, DMDUP_VERTICAL = 2, DMDUP_HORIZONTAL = 3 };
enum : int16_t { DMPAPER_A4 = 9, DMPAPER_USER = 256 };

// The device-mode record, 220 bytes in the published field order.
struct DEVMODEW {
  WCHAR dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  int16_t dmOrientation;
  int16_t dmPaperSize;
  int16_t dmPaperLength;
  int16_t dmPaperWidth;
  int16_t dmScale;
  int16_t dmCopies;
  int16_t dmDefaultSource;
  int16_t dmPrintQuality;
  int16_t dmColor;
  int16_t dmDuplex;
  int16_t dmYResolution;
  int16_t dmTTOption;
  int16_t dmCollate;
  WCHAR dmFormName[32];
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmICMMethod;
  DWORD dmICMIntent;
  DWORD dmMediaType;
  DWORD dmDitherType;
  DWORD dmReserved1;
  DWORD dmReserved2;
  DWORD dmPanningWidth;
  DWORD dmPanningHeight;
};
static_assert(sizeof(DEVMODEW) == 220, "the device mode keeps its published size");
static_assert(offsetof(DEVMODEW, dmFields) == 72 && offsetof(DEVMODEW, dmCollate) == 100,
              "the device mode keeps its published layout");

// The device-names block of print dialogs: offsets in characters from the
// block's start, then the three zero-terminated texts.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};

// Movable memory: GMEM_ZEROINIT fills it with zeros (every block here is
// movable; locking answers its bytes, nil for 0, an unknown or a freed
// handle).
enum : UINT { GMEM_FIXED = 0, GMEM_MOVEABLE = 0x2, GMEM_ZEROINIT = 0x40, GHND = 0x42 };
HGLOBAL GlobalAlloc(UINT AFlags, size_t ABytes);
void* GlobalLock(HGLOBAL AMem);
bool GlobalUnlock(HGLOBAL AMem);
// 0 when freed, the handle when it was unknown.
HGLOBAL GlobalFree(HGLOBAL AMem);
size_t GlobalSize(HGLOBAL AMem);
// How many blocks are allocated (tests: no call leaves one behind).
int ZvGlobalBlockCount();

// The last error of the calling thread.
enum : DWORD {
  ERROR_SUCCESS = 0, ERROR_INVALID_HANDLE = 6, ERROR_NOT_ENOUGH_MEMORY = 8, ERROR_INVALID_PARAMETER = 87,
  ERROR_INSUFFICIENT_BUFFER = 122, ERROR_INVALID_NAME = 123, ERROR_INVALID_LEVEL = 124,
  ERROR_UNKNOWN_PRINTER_DRIVER = 1797, ERROR_INVALID_PRINTER_NAME = 1801
};
DWORD GetLastError();
void SetLastError(DWORD ACode);
// The system's text of an error code ("" for 0).
UnicodeString SysErrorMessage(DWORD ACode);
// EOSError "System Error.  Code: N.\r\n<text>" of the last error ("A call
// to an OS function failed" when it is 0).
[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(DWORD ACode);

// Printer enumeration (sizes first: a buffer too small answers false with
// ERROR_INSUFFICIENT_BUFFER and the bytes needed).
enum : DWORD { PRINTER_ENUM_DEFAULT = 0x1, PRINTER_ENUM_LOCAL = 0x2 };
enum : DWORD { PRINTER_ATTRIBUTE_DEFAULT = 0x4, PRINTER_ATTRIBUTE_LOCAL = 0x40 };
struct PRINTER_INFO_5W {
  LPWSTR pPrinterName;
  LPWSTR pPortName;
  DWORD Attributes;
  DWORD DeviceNotSelectedTimeout;
  DWORD TransmissionRetryTimeout;
};
struct PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  DEVMODEW* pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  void* pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
};
// PRINTER_ENUM_DEFAULT with level 5 (the default printer, none when the
// backend lists none), PRINTER_ENUM_LOCAL with level 2 (every printer).
bool EnumPrintersW(DWORD AFlags, const WCHAR* AName, DWORD ALevel, uint8_t* APrinterEnum, DWORD ACbBuf,
                   DWORD* APcbNeeded, DWORD* APcReturned);

struct DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
};
// A printer handle of the backend's printer of that device name
// (ERROR_INVALID_PRINTER_NAME for another).
bool OpenPrinterW(const WCHAR* APrinterName, HANDLE* APrinter, void* ADefault);
bool ClosePrinter(HANDLE APrinter);
// Level 2 only; the driver information of the opened printer (a driver the
// backend cannot read fails with its error).
bool GetPrinterDriverW(HANDLE APrinter, const WCHAR* AEnvironment, DWORD ALevel, uint8_t* ADriverInfo, DWORD ACbBuf,
                       DWORD* APcbNeeded);

// DC_PAPERS: the driver codes of its papers (WORDs into AOutput when
// given); the count, -1 for an unknown device or capability.
enum : WORD { DC_PAPERS = 2 };
int DeviceCapabilitiesW(const WCHAR* ADevice, const WCHAR* APort, WORD ACapability, WCHAR* AOutput,
                        const DEVMODEW* ADevMode);

// The user's profile: section "windows", key "device" answers
// "<default device>,winspool,<its port>" of the backend; anything else the
// default text. Answers the characters copied (without the zero).
DWORD GetProfileStringW(const WCHAR* AAppName, const WCHAR* AKeyName, const WCHAR* ADefault, WCHAR* AReturned,
                        DWORD ASize);

// Device capabilities. A device context registered with its capabilities
// (a printer's) answers them; any other context, and nil, the screen's
// (Screen(): its pixels per inch and size).
enum : int {
  HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90,
  PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111, PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113, NUMCOLORS = 24
};
struct TZvDeviceCaps {
  int PixelsX = 96, PixelsY = 96;
  int PhysicalWidth = 0, PhysicalHeight = 0;  // device pixels
  int OffsetX = 0, OffsetY = 0;                // device pixels
};
int GetDeviceCaps(HDC ADC, int AIndex);
// The virtual screen's NUMCOLORS: -1 (true colour) unless a test sets a
// palette size such as 256; answers the previous value.
int ZvSetScreenNumColors(int AColors);
void ZvRegisterDeviceCaps(HDC ADC, const TZvDeviceCaps& ACaps);
void ZvUnregisterDeviceCaps(HDC ADC);
