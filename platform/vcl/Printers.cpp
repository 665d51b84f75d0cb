/*
 * Turns drawing on page canvases into a PDF job and hands that job to a replaceable printer
 * backend. A TPrinter works on a snapshot of the backend's destinations taken by Refresh; the
 * selected index and the device mode together give the capabilities from which page sizes and the
 * PDF scale are derived. A job runs from BeginDoc through Canvas and NewPage to EndDoc, which
 * replays the recorded pages into one document and submits it, or to Abort, which drops them. The
 * built-in virtual backend keeps submitted jobs in memory and also writes a file when the printer
 * has a folder. The process-wide backend and printer are each reached under their own lock.
 */
#include "Printers.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "SysUtils.h"
#include "WholeFile.h"

TZvPrinterDestination ZvPrinterDestination(const UnicodeString& ADevice, const UnicodeString& ADriver,
                                           const UnicodeString& APort, uint32_t AFields) {
  TZvPrinterDestination d;
  d.Device = ADevice;
  d.Driver = ADriver;
  d.DriverPath = ADriver;
  d.Port = APort;
  DEVMODEW& m = d.Defaults;
  // At most 31 units are copied, which leaves the last of the 32 places of dmDeviceName for the
  // terminating zero.
  size_t n = std::min<size_t>(ADevice.size(), 31);
  std::copy_n(ADevice.data(), n, m.dmDeviceName);
  m.dmSpecVersion = 0x401;
  m.dmSize = sizeof(DEVMODEW);
  m.dmFields = AFields;
  m.dmOrientation = DMORIENT_PORTRAIT;
  m.dmPaperSize = DMPAPER_A4;
  // Lengths in a device mode are tenths of a millimetre: 2970 by 2100 is A4, 297 by 210 mm, given
  // upright whatever the orientation.
  m.dmPaperLength = 2970;
  m.dmPaperWidth = 2100;
  m.dmScale = 100;
  m.dmCopies = 1;
  m.dmDefaultSource = 7;
  m.dmPrintQuality = 600;
  m.dmColor = 1;
  m.dmDuplex = DMDUP_SIMPLEX;
  m.dmYResolution = 600;
  m.dmCollate = 0;
  return d;
}

// ---------------------------------------------------------------------------
// The virtual backend

std::vector<TZvPrinterDestination> TZvVirtualPrinterBackend::Destinations() {
  TZvLock g(fLock);
  return Printers;
}

// An explicit DefaultName wins over the Default flags; without it the first flagged printer is
// taken, and the name is empty when none is flagged. AListed and AError pass on the backend's own
// settings and are not worked out from the list.
UnicodeString TZvVirtualPrinterBackend::DefaultPrinter(bool& AListed, DWORD& AError) {
  TZvLock g(fLock);
  AListed = DefaultListed;
  AError = DefaultError;
  if (!DefaultName.empty()) return DefaultName;
  for (const auto& p : Printers)
    if (p.Default) return p.Device;
  return UnicodeString();
}

// DriverFailures is a countdown: with 2, the first two reads of that printer fail with
// ERROR_UNKNOWN_PRINTER_DRIVER and the third gives the path. A device that is not listed gives
// ERROR_INVALID_PRINTER_NAME instead, and ADriverPath is left alone on failure.
bool TZvVirtualPrinterBackend::ReadDriver(const UnicodeString& ADevice, UnicodeString& ADriverPath, DWORD& AError) {
  TZvLock g(fLock);
  for (auto& p : Printers) {
    if (!SameText(p.Device, ADevice)) continue;
    if (p.DriverFailures > 0) {
      --p.DriverFailures;
      AError = ERROR_UNKNOWN_PRINTER_DRIVER;
      return false;
    }
    ADriverPath = p.DriverPath;
    return true;
  }
  AError = ERROR_INVALID_PRINTER_NAME;
  return false;
}

// Leaves a trace in the log and changes no printer. The mode is logged as the number of its
// handle; the memory behind it is not read.
void TZvVirtualPrinterBackend::Selected(const UnicodeString& ADevice, const UnicodeString& ADriver,
                                        const UnicodeString& APort, HGLOBAL ADeviceMode) {
  TZvLock g(fLock);
  fLog.push_back("SetPrinter \"" + U8(ADevice) + "\" \"" + U8(ADriver) + "\" \"" + U8(APort) + "\" " +
                 std::to_string(ADeviceMode));
}

namespace {

// The file name a job's title gives: no folder parts, no control
// characters.
UnicodeString JobFileBase(const UnicodeString& ATitle) {
  UnicodeString base;
  // Separators become underscores before leading dots and spaces go, so "../a" turns into ".._a"
  // and then "_a".
  for (char16_t c : ATitle) base += (c < 0x20 || c == u'/' || c == u'\\') ? u'_' : c;
  while (!base.empty() && (base[0] == u'.' || base[0] == u' ')) base.erase(0, 1);
  // A long title is cut where the name, with a number and ".pdf" after it,
  // still fits the 255 bytes a file name may have; never inside a character.
  size_t bytes = 0, keep = 0;
  // Counts the UTF-8 bytes of the UTF-16 title. A low surrogate is passed over because its high
  // half was already counted as the whole four-byte character.
  for (size_t i = 0; i < base.size(); ++i) {
    const char16_t c = base[i];
    if (c >= 0xDC00 && c <= 0xDFFF) continue;
    const size_t width = c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c <= 0xDBFF) ? 4 : 3;
    // The 11 bytes held back fit the longest ending, " (1000)" with 7 and ".pdf" with 4. That
    // leaves 244, so a title of 300 two-byte letters is cut to 122.
    if (bytes + width > 255 - 11) break;
    bytes += width;
    keep = i + ((c >= 0xD800 && c <= 0xDBFF) ? 2 : 1);
  }
  // A lone high surrogate at the end sets keep one past the length; without the minimum, resize
  // would add a zero character.
  base.resize(std::min(keep, base.size()));
  return base.empty() ? UnicodeString(u"Olvar") : base;
}

// Tries "T.pdf", then "T (2).pdf" up to "T (1000).pdf", and stops at the first name whose commit
// succeeds. Failures of the file leave here as EPrinter with the folder named, so callers have one
// exception type to handle.
void WriteJobFile(const UnicodeString& AFolder, const TZvPrintJob& AJob) {
  const UnicodeString base =
      AFolder + (AFolder.empty() || AFolder.back() != u'/' ? u"/" : u"") + JobFileBase(AJob.Title);
  try {
    for (int n = 1; n <= 1000; ++n) {
      TWholeFileStream f(base + (n > 1 ? u" (" + IntToStr(n) + u")" : UnicodeString()) + u".pdf");
      f.Write(AJob.Pdf.data(), static_cast<int32_t>(AJob.Pdf.size()));
      if (f.CommitNoReplace()) return;
    }
  } catch (const EFCreateError&) {
    // The user who printed reads why, in the user's words.
    throw EPrinter(u"Dokument nelze zapsat do složky " + AFolder + u": " +
                   ZvSystemErrorText(TWholeFileStream::LastError()));
  } catch (const Exception& e) {
    throw EPrinter(u"Dokument nelze zapsat do složky " + AFolder + u": " + e.Message());
  }
  throw EPrinter(u"Dokument nelze zapsat do složky " + AFolder + u": všechny názvy souborů jsou obsazené.");
}

// Takes a whole decimal number from 0 to 1000000 and gives the default for anything else, such as
// "", "96dpi" or "-1". Zero is accepted, which is why the readers of resolution and page size
// raise the result to at least 1.
int PositiveOr(const std::string& AValue, int ADefault) {
  char* end = nullptr;
  const long v = std::strtol(AValue.c_str(), &end, 10);
  return !AValue.empty() && *end == 0 && v >= 0 && v <= 1000000 ? static_cast<int>(v) : ADefault;
}

}  // namespace

// The job is added to the list after its file is written, so a job whose file failed is not
// recorded as printed. An empty folder means the job is kept in memory without a file.
void TZvVirtualPrinterBackend::Submit(TZvPrintJob AJob) {
  UnicodeString folder;
  bool listed = false;
  {
    // The lock covers the lookup and is released before the file is written, so a slow disk does
    // not hold up other callers of the backend. The folder is copied out for that reason.
    TZvLock g(fLock);
    for (const auto& p : Printers)
      if (SameText(p.Device, AJob.Device)) folder = p.Folder, listed = true;
  }
  // A printer removed while its job ran takes nothing: the job must not be
  // taken as printed.
  if (!listed) throw EPrinter(u"Dokument nelze vytisknout: tiskárna " + AJob.Device + u" již není k dispozici.");
  if (!folder.empty()) WriteJobFile(folder, AJob);
  TZvLock g(fLock);
  fJobs.push_back(std::move(AJob));
}

// Reads sections headed "[device name]" with key=value lines that apply to the latest section.
// Returns false, with APrinters untouched, when the file cannot be opened or names no printer.
bool ZvReadVirtualPrinters(const UnicodeString& AFileName, std::vector<TZvPrinterDestination>& APrinters) {
  std::ifstream in(U8(AFileName));
  if (!in) return false;
  std::vector<TZvPrinterDestination> read;
  // Runs parallel to read: true once a section gave a width or a height, which turns off the A4
  // size for both.
  std::vector<bool> sized;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[' && line.back() == ']' && line.size() > 2) {
      read.push_back(ZvPrinterDestination(UTF8ToString(line.substr(1, line.size() - 2)), u"Olvar PDF", u"PDF:",
                                          DM_ALLFIELDS));
      sized.push_back(false);
      continue;
    }
    const size_t eq = line.find('=');
    // A key before the first section has no printer to go to and is skipped, as is a line without
    // an equals sign.
    if (read.empty() || eq == std::string::npos) continue;
    TZvPrinterDestination& d = read.back();
    // The key is compared in lower case but its spaces are kept: "DPI=300" is recognised, "dpi
    // =300" is not.
    const std::string key = U8(LowerCase(UTF8ToString(line.substr(0, eq)))), value = line.substr(eq + 1);
    if (key == "driver") d.Driver = d.DriverPath = UTF8ToString(value);
    else if (key == "port") d.Port = UTF8ToString(value);
    else if (key == "default") d.Default = value == "1";
    else if (key == "dpi") d.PixelsX = d.PixelsY = std::max(1, PositiveOr(value, 96));
    else if (key == "width") d.PhysicalWidth = std::max(1, PositiveOr(value, d.PhysicalWidth)), sized.back() = true;
    else if (key == "height") d.PhysicalHeight = std::max(1, PositiveOr(value, d.PhysicalHeight)), sized.back() = true;
    else if (key == "offsetx") d.OffsetX = PositiveOr(value, 0);
    else if (key == "offsety") d.OffsetY = PositiveOr(value, 0);
    else if (key == "folder") d.Folder = UTF8ToString(value);
  }
  if (read.empty()) return false;
  // Done after the whole file is read, because a section may give its dpi on any of its lines. At
  // 300 dpi the default page comes to 2480 by 3508 pixels.
  for (size_t i = 0; i < read.size(); ++i)
    if (!sized[i]) {
      // A4 at the printer's resolution.
      read[i].PhysicalWidth = static_cast<int>(std::lround(210 / 25.4 * read[i].PixelsX));
      read[i].PhysicalHeight = static_cast<int>(std::lround(297 / 25.4 * read[i].PixelsY));
    }
  APrinters = std::move(read);
  return true;
}

std::vector<std::string> TZvVirtualPrinterBackend::Log() const {
  TZvLock g(fLock);
  return fLog;
}

// The list is copied under the lock, so a job submitted later does not alter what the caller is
// reading.
std::vector<TZvPrintJob> TZvVirtualPrinterBackend::Jobs() const {
  TZvLock g(fLock);
  return fJobs;
}

void TZvVirtualPrinterBackend::ClearLog() {
  TZvLock g(fLock);
  fLog.clear();
}

namespace {

// Guards the process's backend; the built-in one is made once.
TZvMutex gBackendLock;
// Null stands for the built-in backend. The pointer is not owned: whoever sets a backend must keep
// it alive while it is in force.
TZvPrinterBackend* gBackend ZV_GUARDED_BY(gBackendLock) = nullptr;

// Made on first use and not destroyed, so pointers handed out earlier stay good to the end of the
// process. The environment variable may name a printer file; when it is unset, empty or gives no
// printers, one default PDF printer is listed.
TZvVirtualPrinterBackend& BuiltInBackend() {
  static TZvVirtualPrinterBackend* b = [] {
    auto* v = new TZvVirtualPrinterBackend;
    if (const char* file = std::getenv(kZvVirtualPrintersVariable);
        file && *file && ZvReadVirtualPrinters(UTF8ToString(file), v->Printers))
      return v;
    TZvPrinterDestination d = ZvPrinterDestination(u"Olvar Virtual PDF", u"Olvar PDF", u"PDF:", DM_ALLFIELDS);
    d.Default = true;
    v->Printers.push_back(d);
    return v;
  }();
  return *b;
}

}  // namespace

TZvPrinterBackend* ZvPrinterBackend() {
  TZvLock g(gBackendLock);
  return gBackend ? gBackend : &BuiltInBackend();
}

// Returns the backend that was in force, for putting back later; passing null brings back the
// built-in one. A TPrinter that already exists keeps its old list until its next Refresh.
TZvPrinterBackend* ZvSetPrinterBackend(TZvPrinterBackend* ABackend) {
  TZvLock g(gBackendLock);
  TZvPrinterBackend* old = gBackend ? gBackend : &BuiltInBackend();
  gBackend = ABackend;
  return old;
}

// ---------------------------------------------------------------------------
// TPrinter

TPrinter::TPrinter() { Refresh(); }

// Capabilities are registered under the canvas's address, so they are withdrawn while the canvases
// still exist; the members free the canvases afterwards.
TPrinter::~TPrinter() {
  if (fInfo) ZvUnregisterDeviceCaps(fInfo.get());
  for (auto& p : fPages) ZvUnregisterDeviceCaps(p.get());
  if (fDeviceMode) GlobalFree(fDeviceMode);
}

std::vector<UnicodeString> TPrinter::Printers() const {
  std::vector<UnicodeString> r;
  for (const auto& e : fEntries) r.push_back(e.Device);
  return r;
}

// The selection is carried over by device name, since positions may shift. With B chosen in A, B,
// C, the loss of A moves it from 1 to 0, and because the index changed the device mode is dropped
// too. A chosen printer that has gone leaves -1, which means the default.
void TPrinter::Refresh() {
  UnicodeString current;
  if (fIndex >= 0 && fIndex < static_cast<int>(fEntries.size())) current = fEntries[fIndex].Device;
  fDestinations = ZvPrinterBackend()->Destinations();
  bool listed = true;
  DWORD error = 0;
  fDefault = ZvPrinterBackend()->DefaultPrinter(listed, error);
  fEntries.clear();
  for (const auto& d : fDestinations) fEntries.push_back({d.Device, d.Driver, d.Port});
  int found = -1;
  for (size_t i = 0; i < fEntries.size() && !current.empty(); ++i)
    if (fEntries[i].Device == current) found = static_cast<int>(i);
  if (found != fIndex) ReplaceMode(0);
  fIndex = found;
}

int TPrinter::DefaultIndex() const {
  for (size_t i = 0; i < fEntries.size(); ++i)
    if (!fDefault.empty() && SameText(fEntries[i].Device, fDefault)) return static_cast<int>(i);
  return -1;
}

int TPrinter::PrinterIndex() const {
  if (fIndex >= 0) return fIndex;
  int d = DefaultIndex();
  if (d < 0) throw EPrinter(u"There is no default printer currently selected");
  return d;
}

// The check for a default comes before the assignment, so a refused -1 leaves the selection as it
// was. Dropping the mode makes the next LockMode start from the newly selected printer's defaults.
void TPrinter::SetPrinterIndex(int AValue) {
  if (AValue < -1 || AValue >= static_cast<int>(fEntries.size())) throw EPrinter(u"Printer index out of range");
  if (AValue == -1) PrinterIndex();  // raises when there is no default
  fIndex = AValue;
  ReplaceMode(0);
}

int TPrinter::Current() {
  if (fEntries.empty()) throw EPrinter(u"There is no default printer currently selected");
  return PrinterIndex();
}

// The index serves both lists because Refresh fills fEntries from fDestinations in the same order.
// The reference holds until the next Refresh.
const TZvPrinterDestination& TPrinter::Destination() { return fDestinations[Current()]; }

// The printer owns its mode handle. Being given the same handle again must not free it, as happens
// when a caller passes back what GetPrinter returned; 0 just drops the mode.
void TPrinter::ReplaceMode(HGLOBAL AMode) {
  if (fDeviceMode && fDeviceMode != AMode) GlobalFree(fDeviceMode);
  fDeviceMode = AMode;
}

// Creates the mode on first need from the destination's defaults. The result is null, with nothing
// locked, when the block is smaller than a DEVMODEW, which a handle from SetPrinter may be; a
// caller that gets a pointer must unlock it.
DEVMODEW* TPrinter::LockMode() {
  if (!fDeviceMode) {
    const DEVMODEW& defaults = Destination().Defaults;
    fDeviceMode = GlobalAlloc(GHND, sizeof(DEVMODEW));
    std::memcpy(GlobalLock(fDeviceMode), &defaults, sizeof(DEVMODEW));
    GlobalUnlock(fDeviceMode);
  }
  if (GlobalSize(fDeviceMode) < sizeof(DEVMODEW)) return nullptr;
  return static_cast<DEVMODEW*>(GlobalLock(fDeviceMode));
}

// The lock and unlock are there to bring the mode into being, so the handle returned is not 0
// merely because nobody had asked for it. It stays the printer's property: the caller must not
// free it.
void TPrinter::GetPrinter(UnicodeString& ADevice, UnicodeString& ADriver, UnicodeString& APort, HGLOBAL& ADeviceMode) {
  const TZvPrinterEntry& e = fEntries[Current()];
  ADevice = e.Device;
  ADriver = e.Driver;
  APort = e.Port;
  if (LockMode()) GlobalUnlock(fDeviceMode);
  ADeviceMode = fDeviceMode;
}

// On success the printer takes over ADeviceMode and frees it later; when the device is not listed
// the exception comes first and the handle remains the caller's.
void TPrinter::SetPrinter(const UnicodeString& ADevice, const UnicodeString& ADriver, const UnicodeString& APort,
                          HGLOBAL ADeviceMode) {
  int found = -1;
  for (size_t i = 0; i < fEntries.size(); ++i)
    if (SameText(fEntries[i].Device, ADevice)) found = static_cast<int>(i);
  if (found < 0) throw EPrinter(u"Printer selected is not valid");
  ZvPrinterBackend()->Selected(ADevice, ADriver, APort, ADeviceMode);
  fIndex = found;
  ReplaceMode(ADeviceMode);
}

TZvDeviceCaps TPrinter::Caps() {
  const TZvPrinterDestination& d = Destination();
  TZvDeviceCaps c;
  c.PixelsX = d.PixelsX;
  c.PixelsY = d.PixelsY;
  c.PhysicalWidth = d.PhysicalWidth;
  c.PhysicalHeight = d.PhysicalHeight;
  c.OffsetX = d.OffsetX;
  c.OffsetY = d.OffsetY;
  // Destinations describe the upright sheet, so landscape exchanges each pair, resolution and
  // offsets included: 2480 by 3508 becomes 3508 by 2480.
  if (Orientation() == poLandscape) {
    std::swap(c.PixelsX, c.PixelsY);
    std::swap(c.PhysicalWidth, c.PhysicalHeight);
    std::swap(c.OffsetX, c.OffsetY);
  }
  return c;
}

// During a job this is the page being drawn. Otherwise a one-pixel canvas serves as a handle to
// hang the capabilities on, and they are registered again at each call so that a change of printer
// or orientation shows.
HDC TPrinter::Handle() {
  if (fPrinting) return fPages.back().get();
  TZvDeviceCaps caps = Caps();
  if (!fInfo) fInfo = std::make_unique<TZvCanvas>(1, 1);
  ZvRegisterDeviceCaps(fInfo.get(), caps);
  return fInfo.get();
}

TPrinterOrientation TPrinter::Orientation() {
  DEVMODEW* m = LockMode();
  bool landscape = m && (m->dmFields & DM_ORIENTATION) && m->dmOrientation == DMORIENT_LANDSCAPE;
  if (m) GlobalUnlock(fDeviceMode);
  return landscape ? poLandscape : poPortrait;
}

// The field flag is set along with the value because Orientation ignores a value without it. A
// running job refuses the change, since EndDoc applies one set of capabilities to all its pages.
void TPrinter::SetOrientation(TPrinterOrientation AValue) {
  if (fPrinting) throw EPrinter(u"Cannot change orientation while printing");
  if (DEVMODEW* m = LockMode()) {
    m->dmFields |= DM_ORIENTATION;
    m->dmOrientation = AValue == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    GlobalUnlock(fDeviceMode);
  }
}

int TPrinter::Copies() {
  DEVMODEW* m = LockMode();
  int copies = m && (m->dmFields & DM_COPIES) ? m->dmCopies : 1;
  if (m) GlobalUnlock(fDeviceMode);
  return copies;
}

void TPrinter::SetCopies(int AValue) {
  if (fPrinting) throw EPrinter(u"Cannot change the number of copies while printing");
  if (DEVMODEW* m = LockMode()) {
    m->dmFields |= DM_COPIES;
    m->dmCopies = static_cast<int16_t>(AValue);
    GlobalUnlock(fDeviceMode);
  }
}

// The printable width, taking the left offset as the margin on both sides: 2480 with an offset of
// 50 gives 2380. It does not fall below 1, so a canvas can still be made.
int TPrinter::PageWidth() {
  TZvDeviceCaps c = Caps();
  return std::max(1, c.PhysicalWidth - 2 * c.OffsetX);
}

int TPrinter::PageHeight() {
  TZvDeviceCaps c = Caps();
  return std::max(1, c.PhysicalHeight - 2 * c.OffsetY);
}

void TPrinter::BeginDoc() {
  if (fPrinting) throw EPrinter(u"Printing in progress");
  // Raises when no printer can be used, before the state changes to printing.
  Current();
  fPrinting = true;
  fPages.clear();
  NewPage();
}

// A page of a running job: kept as drawing records at device resolution,
// so the job's document is vectors however fine the device.
namespace {
// A page remembers its printer so that StartPage can tell a page of a running job from any other
// canvas.
class TZvPrinterPage : public TZvVectorCanvas {
 public:
  TZvPrinterPage(TPrinter* AOwner, int AWidth, int AHeight) : TZvVectorCanvas(AWidth, AHeight), Owner(AOwner) {}
  // Cleared when the job ends (its records outlive the printer).
  TPrinter* Owner;
};
}  // namespace

// Accepts just the current page of a running job; an earlier page, or one whose job has ended,
// gives SP_ERROR. Owner is tested before it is followed, because it is null once the job is over.
int StartPage(HDC ADC) {
  auto* page = dynamic_cast<TZvPrinterPage*>(ADC);
  if (!page || !page->Owner || !page->Owner->Printing() || page->Owner->Handle() != ADC) return SP_ERROR;
  // A new page starts from the device's defaults, whatever the last one
  // left selected.
  while (page->RestoreDC(-1)) {
  }
  page->SetOrigin(0, 0);
  page->SetSurfaceClip(Rect(0, 0, page->Width(), page->Height()));
  page->SetPenColor(clBlack);
  page->SetBrushColor(clWhite);
  page->SetTextColor(clBlack);
  page->SetFont(TZvFont{});
  return 1;
}

// The canvas is as large as the printable area; the offset is added when the document is written.
// The TCanvas is replaced here, so a reference taken from Canvas() before this call must not be
// used after it.
void TPrinter::NewPage() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  TZvDeviceCaps caps = Caps();
  fPages.push_back(std::make_unique<TZvPrinterPage>(this, PageWidth(), PageHeight()));
  ZvRegisterDeviceCaps(fPages.back().get(), caps);
  fCanvas = std::make_unique<TCanvas>(fPages.back().get());
}

TCanvas& TPrinter::Canvas() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  return *fCanvas;
}

namespace {
cairo_status_t AppendPdf(void* AClosure, const unsigned char* AData, unsigned int ALength) {
  static_cast<std::string*>(AClosure)->append(reinterpret_cast<const char*>(AData), ALength);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

// Writes the pages into a PDF, frees the printer for the next job, and then submits. The document
// is put into fDocuments before Submit, so it is still there when the backend refuses the job.
void TPrinter::EndDoc() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  TZvDeviceCaps caps = Caps();
  // PDF lengths are points, 72 to the inch: at 300 dpi the scale is 0.24 and 2480 pixels become
  // 595.2 points.
  double sx = 72.0 / caps.PixelsX, sy = 72.0 / caps.PixelsY;
  std::string pdf;
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(AppendPdf, &pdf, caps.PhysicalWidth * sx,
                                                           caps.PhysicalHeight * sy);
  cairo_t* cr = cairo_create(s);
  TZvPrintJob job;
  // Counted here because fPages is emptied before the job's fields are filled in.
  size_t pages = fPages.size();
  if (int keep = ZvPrinterBackend()->KeptPageWidth(); keep > 0)
    for (auto& page : fPages) {
      double f = double(keep) / std::max(page->Width(), 1);
      auto kept = std::make_shared<TZvCanvas>(keep, std::max(1, int(std::lround(page->Height() * f))), clWhite);
      // Cairo plays a recording true to scale only at halvings of its
      // size: the page is played at the nearest halving above the kept
      // size, and that picture scaled down.
      double half = 1;
      while (half / 2 >= f) half /= 2;
      // A page 2380 wide kept at 500 has f of about 0.21, so half stops at 0.25: the page is
      // played 595 wide and then scaled by 0.84. Where the kept width exceeds the page's, half
      // stays 1 and the second step enlarges.
      TZvCanvas played(std::max(1, int(std::ceil(page->Width() * half))), std::max(1, int(std::ceil(page->Height() * half))),
                       clWhite);
      cairo_t* h = cairo_create(played.Surface());
      cairo_scale(h, half, half);
      cairo_set_source_surface(h, page->Surface(), 0, 0);
      cairo_paint(h);
      cairo_destroy(h);
      cairo_surface_flush(played.Surface());
      cairo_t* k = cairo_create(kept->Surface());
      cairo_scale(k, f / half, f / half);
      cairo_set_source_surface(k, played.Surface(), 0, 0);
      // The filter belongs to the source pattern, so it can be set only after the source is.
      cairo_pattern_set_filter(cairo_get_source(k), CAIRO_FILTER_GOOD);
      cairo_paint(k);
      cairo_destroy(k);
      kept->MarkDirty();
      job.Kept.push_back(std::move(kept));
    }
  for (auto& page : fPages) {
    cairo_save(cr);
    cairo_scale(cr, sx, sy);
    // The page's records are played onto the document as they are: text,
    // paths and images, no picture of the page.
    cairo_set_source_surface(cr, page->Surface(), caps.OffsetX, caps.OffsetY);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing sends the rest of the PDF through AppendPdf, so pdf is complete only from here on;
  // the status is read before the surface is given up.
  cairo_surface_finish(s);
  cairo_status_t st = cairo_surface_status(s);
  cairo_surface_destroy(s);
  // The canvas draws on the last page, so it goes before the pages are handed to the job.
  fCanvas.reset();
  for (auto& p : fPages) {
    ZvUnregisterDeviceCaps(p.get());
    static_cast<TZvPrinterPage*>(p.get())->Owner = nullptr;
    job.Records.emplace_back(std::move(p));
  }
  fPages.clear();
  fPrinting = false;
  // Raised after the job's state is cleared, so a failed document does not block the next
  // BeginDoc.
  if (st != CAIRO_STATUS_SUCCESS) throw EPrinter(u"Cannot write the document");
  job.Pages = static_cast<int>(pages);
  job.Device = fEntries[Current()].Device;
  job.Title = Title;
  if (DEVMODEW* m = LockMode()) {
    job.DevMode = *m;
    GlobalUnlock(fDeviceMode);
  }
  job.Pdf = pdf;
  fDocuments.push_back(std::move(pdf));
  ZvPrinterBackend()->Submit(std::move(job));
}

// Drops the recorded pages without making a document or telling the backend. With no job running
// it has nothing to drop and raises nothing.
void TPrinter::Abort() {
  fCanvas.reset();
  for (auto& p : fPages) ZvUnregisterDeviceCaps(p.get());
  fPages.clear();
  fPrinting = false;
}

namespace {
// Guards the process's printer and the one made when none was set.
TZvMutex gPrinterLock;
// Points at the printer in use without owning it; gOwnPrinter owns the one made on demand.
TPrinter* gPrinter ZV_GUARDED_BY(gPrinterLock) = nullptr;
std::unique_ptr<TPrinter> gOwnPrinter ZV_GUARDED_BY(gPrinterLock);
}  // namespace

TPrinter* Printer() {
  TZvLock g(gPrinterLock);
  if (!gPrinter) {
    // The constructor calls Refresh, which takes the backend's lock while this one is held. Code
    // holding the backend's lock must therefore not call Printer(), or the two could deadlock.
    if (!gOwnPrinter) gOwnPrinter = std::make_unique<TPrinter>();
    gPrinter = gOwnPrinter.get();
  }
  return gPrinter;
}

// Returns null when no printer was set or made yet. Setting null makes the next Printer() fall
// back to the process's own one, and the caller keeps ownership of what it passes in.
TPrinter* SetPrinter(TPrinter* APrinter) {
  TZvLock g(gPrinterLock);
  TPrinter* old = gPrinter;
  gPrinter = APrinter;
  return old;
}
