// The platform's printer over a printer backend. The backend lists the
// destinations (device, driver, port, the driver's capabilities and default
// device mode), names the default one, reads drivers, is told every
// selection and takes the finished jobs. Its one implementation here is the
// virtual backend, whose printers a test or the host tool configures; each
// job is kept as a PDF file (one page per page drawn, its text, lines and
// fills vectors, its pictures images) with the device mode it was printed
// with. Rules:
// docs/contracts/printing.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ThreadSafety.h"
#include "VclGraphics.h"
#include "WinSpool.h"

ZRL_DECLARE_EXCEPTION(EPrinter, Exception);

// One printer of a backend.
struct TZvPrinterDestination {
  UnicodeString Device, Driver, DriverPath, Port;
  bool Default = false;
  // The driver's default device mode; its dmFields are what the driver
  // supports.
  DEVMODEW Defaults{};
  std::vector<int16_t> Papers{DMPAPER_A4};
  int PixelsX = 96, PixelsY = 96;
  // Device pixels, portrait.
  int OffsetX = 0, OffsetY = 0;
  int PhysicalWidth = 794, PhysicalHeight = 1123;
  // Reading the driver fails this many more times (failure tests).
  int DriverFailures = 0;
  // The folder each finished job of the printer is written to as a PDF
  // file named by its title (empty: the job is only kept).
  UnicodeString Folder;
};
// A destination with a device mode of the given fields (A4 portrait, one
// copy, simplex, automatic bin) and the rest of its description.
TZvPrinterDestination ZvPrinterDestination(const UnicodeString& ADevice, const UnicodeString& ADriver,
                                           const UnicodeString& APort, uint32_t AFields);

struct TZvPrintJob {
  UnicodeString Device, Title;
  DEVMODEW DevMode{};
  int Pages = 0;
  std::string Pdf;
  // The pages' drawing records (vector canvases at device resolution).
  std::vector<std::shared_ptr<TZvCanvas>> Records;
  // The pages scaled to the backend's KeptPageWidth (none when that is 0).
  std::vector<std::shared_ptr<TZvCanvas>> Kept;
};

class TZvPrinterBackend {
 public:
  virtual ~TZvPrinterBackend() = default;
  virtual std::vector<TZvPrinterDestination> Destinations() = 0;
  // The system's default printer: AListed false when only the user's
  // profile names it; AError a failure of the spooler's default query.
  virtual UnicodeString DefaultPrinter(bool& AListed, DWORD& AError) = 0;
  // The driver path of a destination; false with the error when it cannot
  // be read.
  virtual bool ReadDriver(const UnicodeString& ADevice, UnicodeString& ADriverPath, DWORD& AError) = 0;
  // A printer selected the destination with a device mode (0: the driver's
  // defaults).
  virtual void Selected(const UnicodeString& ADevice, const UnicodeString& ADriver, const UnicodeString& APort,
                        HGLOBAL ADeviceMode) = 0;
  virtual void Submit(TZvPrintJob AJob) = 0;
  // Jobs keep their pages scaled to this width in pixels (0: none).
  virtual int KeptPageWidth() const { return 0; }
};

class TZvVirtualPrinterBackend : public TZvPrinterBackend {
 public:
  TZvVirtualPrinterBackend() = default;
  // The configured printers (change them before printers read them).
  std::vector<TZvPrinterDestination> Printers;
  // The default by name (may name a printer that is not installed); empty:
  // the first printer marked Default.
  UnicodeString DefaultName;
  // False: the spooler lists no default, only the profile names it.
  bool DefaultListed = true;
  // A failure of the spooler's default query (ERROR_INVALID_NAME: none set).
  DWORD DefaultError = 0;
  // Jobs keep their pages at this width (tests look at what was printed).
  int KeepPagesWidth = 0;
  int KeptPageWidth() const override { return KeepPagesWidth; }

  std::vector<TZvPrinterDestination> Destinations() override;
  UnicodeString DefaultPrinter(bool& AListed, DWORD& AError) override;
  bool ReadDriver(const UnicodeString& ADevice, UnicodeString& ADriverPath, DWORD& AError) override;
  void Selected(const UnicodeString& ADevice, const UnicodeString& ADriver, const UnicodeString& APort,
                HGLOBAL ADeviceMode) override;
  // Keeps the job; a printer with a Folder writes it there first, as
  // "<title>.pdf" (" (2)" and on when the name is taken, never over a
  // file), EPrinter when it cannot.
  void Submit(TZvPrintJob AJob) override;
  // "SetPrinter \"<device>\" \"<driver>\" \"<port>\" <mode handle>" per selection.
  std::vector<std::string> Log() const;
  std::vector<TZvPrintJob> Jobs() const;
  void ClearLog();

 private:
  // Guards fLog and fJobs: a report printed on a worker thread submits its job while the main thread reads them.
  // The public settings above are set before printers read them; the reads hold it too.
  mutable TZvMutex fLock;
  std::vector<std::string> fLog ZV_GUARDED_BY(fLock);
  std::vector<TZvPrintJob> fJobs ZV_GUARDED_BY(fLock);
};

// The virtual printers a file describes, as the host tool writes it: a
// section "[<device>]" a printer, with the lines Driver=, Port=, Default=1,
// Dpi= (both directions), Width= and Height= (device pixels, portrait; A4
// at the resolution when left out), OffsetX=, OffsetY= and Folder=; other
// lines are skipped. False, with nothing read, when the file cannot be read
// or describes no printer.
bool ZvReadVirtualPrinters(const UnicodeString& AFileName, std::vector<TZvPrinterDestination>& APrinters);
// The environment variable naming the built-in backend's file.
inline constexpr const char* kZvVirtualPrintersVariable = "OLVAR_VIRTUAL_PRINTERS";

// The backend printers use (a virtual one with the printers of the file
// named by OLVAR_VIRTUAL_PRINTERS, else the printer "Olvar Virtual PDF" at
// 96 pixels per inch, unless another is installed); installing
// answers the previous one, the caller keeps ownership (nullptr: back to
// the built-in one).
TZvPrinterBackend* ZvPrinterBackend();
TZvPrinterBackend* ZvSetPrinterBackend(TZvPrinterBackend* ABackend);

enum TPrinterOrientation { poPortrait, poLandscape };

struct TZvPrinterEntry {
  UnicodeString Device, Driver, Port;
};

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The printers known since the last Refresh (the device names).
  std::vector<UnicodeString> Printers() const;
  const std::vector<TZvPrinterEntry>& PrinterEntries() const { return fEntries; }
  // Reads the backend's printers again; the selection stays on the same
  // device when it is still there, else goes back to the default.
  void Refresh();
  // The selected printer; -1 selected the default, whose index is
  // answered (EPrinter "There is no default printer currently selected"
  // when there is none).
  int PrinterIndex() const;
  // EPrinter "Printer index out of range" outside -1 .. count - 1; the
  // device mode goes back to the driver's defaults.
  void SetPrinterIndex(int AValue);
  // The selected printer's names and device mode (made from the driver's
  // defaults when the printer holds none; the printer owns it).
  void GetPrinter(UnicodeString& ADevice, UnicodeString& ADriver, UnicodeString& APort, HGLOBAL& ADeviceMode);
  // Selects the device by name (EPrinter "Printer selected is not valid"
  // for an unknown one) with the device mode, which the printer takes
  // over (0: the driver's defaults); the backend is told.
  void SetPrinter(const UnicodeString& ADevice, const UnicodeString& ADriver, const UnicodeString& APort,
                  HGLOBAL ADeviceMode);
  // The device context of the printer: the page's canvas while printing,
  // else an information context; both answer GetDeviceCaps.
  HDC Handle();

  UnicodeString Title;
  TPrinterOrientation Orientation();
  void SetOrientation(TPrinterOrientation AValue);
  int Copies();
  void SetCopies(int AValue);
  // The printable page in device pixels (physical size less the offsets
  // on both sides), in the device mode's orientation.
  int PageWidth();
  int PageHeight();
  bool Printing() const { return fPrinting; }
  int PageNumber() const { return static_cast<int>(fPages.size()); }
  // EPrinter while printing, or without a document for NewPage/EndDoc.
  void BeginDoc();
  void NewPage();
  void EndDoc();
  // Ends the document and keeps nothing.
  void Abort();
  // The canvas of the current page (EPrinter when not printing).
  TCanvas& Canvas();
  // The finished documents, each a PDF file with one page per page drawn.
  const std::vector<std::string>& Documents() const { return fDocuments; }

 private:
  int DefaultIndex() const;
  int Current();
  const TZvPrinterDestination& Destination();
  DEVMODEW* LockMode();
  void ReplaceMode(HGLOBAL AMode);
  TZvDeviceCaps Caps();
  int fIndex = -1;
  HGLOBAL fDeviceMode = 0;
  std::vector<TZvPrinterEntry> fEntries;
  std::vector<TZvPrinterDestination> fDestinations;
  UnicodeString fDefault;
  bool fPrinting = false;
  // The pages drawn, as drawing records (TZvVectorCanvas).
  std::vector<std::unique_ptr<TZvCanvas>> fPages;
  std::unique_ptr<TCanvas> fCanvas;
  std::unique_ptr<TZvCanvas> fInfo;
  std::vector<std::string> fDocuments;
};

// The device's start of a page on a printer's page context: its state
// goes back to the device's defaults (origin, clip, colours, font, nothing
// saved); SP_ERROR for a context that is no running job's current page.
constexpr int SP_ERROR = -1;
int StartPage(HDC ADC);

// The platform's global printer (made on first use) and its replacement:
// answers the previous one; the caller keeps ownership of what it installs.
TPrinter* Printer();
TPrinter* SetPrinter(TPrinter* APrinter);
