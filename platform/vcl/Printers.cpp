#include "Printers.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "SysUtils.h"

TZvPrinterDestination ZvPrinterDestination(const UnicodeString& ADevice, const UnicodeString& ADriver,
                                           const UnicodeString& APort, uint32_t AFields) {
  TZvPrinterDestination d;
  d.Device = ADevice;
  d.Driver = ADriver;
  d.DriverPath = ADriver;
  d.Port = APort;
  DEVMODEW& m = d.Defaults;
  size_t n = std::min<size_t>(ADevice.size(), 31);
  std::copy_n(ADevice.data(), n, m.dmDeviceName);
  m.dmSpecVersion = 0x401;
  m.dmSize = sizeof(DEVMODEW);
  m.dmFields = AFields;
  m.dmOrientation = DMORIENT_PORTRAIT;
  m.dmPaperSize = DMPAPER_A4;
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
  std::lock_guard<std::mutex> g(fLock);
  return Printers;
}

UnicodeString TZvVirtualPrinterBackend::DefaultPrinter(bool& AListed, DWORD& AError) {
  std::lock_guard<std::mutex> g(fLock);
  AListed = DefaultListed;
  AError = DefaultError;
  if (!DefaultName.empty()) return DefaultName;
  for (const auto& p : Printers)
    if (p.Default) return p.Device;
  return UnicodeString();
}

bool TZvVirtualPrinterBackend::ReadDriver(const UnicodeString& ADevice, UnicodeString& ADriverPath, DWORD& AError) {
  std::lock_guard<std::mutex> g(fLock);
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

void TZvVirtualPrinterBackend::Selected(const UnicodeString& ADevice, const UnicodeString& ADriver,
                                        const UnicodeString& APort, HGLOBAL ADeviceMode) {
  std::lock_guard<std::mutex> g(fLock);
  fLog.push_back("SetPrinter \"" + U8(ADevice) + "\" \"" + U8(ADriver) + "\" \"" + U8(APort) + "\" " +
                 std::to_string(ADeviceMode));
}

void TZvVirtualPrinterBackend::Submit(TZvPrintJob AJob) {
  std::lock_guard<std::mutex> g(fLock);
  fJobs.push_back(std::move(AJob));
}

std::vector<std::string> TZvVirtualPrinterBackend::Log() const {
  std::lock_guard<std::mutex> g(fLock);
  return fLog;
}

std::vector<TZvPrintJob> TZvVirtualPrinterBackend::Jobs() const {
  std::lock_guard<std::mutex> g(fLock);
  return fJobs;
}

void TZvVirtualPrinterBackend::ClearLog() {
  std::lock_guard<std::mutex> g(fLock);
  fLog.clear();
}

namespace {

std::mutex gBackendLock;
TZvPrinterBackend* gBackend = nullptr;

TZvVirtualPrinterBackend& BuiltInBackend() {
  static TZvVirtualPrinterBackend* b = [] {
    auto* v = new TZvVirtualPrinterBackend;
    TZvPrinterDestination d = ZvPrinterDestination(u"Olvar Virtual PDF", u"Olvar PDF", u"PDF:", DM_ALLFIELDS);
    d.Default = true;
    v->Printers.push_back(d);
    return v;
  }();
  return *b;
}

}  // namespace

TZvPrinterBackend* ZvPrinterBackend() {
  std::lock_guard<std::mutex> g(gBackendLock);
  return gBackend ? gBackend : &BuiltInBackend();
}

TZvPrinterBackend* ZvSetPrinterBackend(TZvPrinterBackend* ABackend) {
  std::lock_guard<std::mutex> g(gBackendLock);
  TZvPrinterBackend* old = gBackend ? gBackend : &BuiltInBackend();
  gBackend = ABackend;
  return old;
}

// ---------------------------------------------------------------------------
// TPrinter

TPrinter::TPrinter() { Refresh(); }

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

const TZvPrinterDestination& TPrinter::Destination() { return fDestinations[Current()]; }

void TPrinter::ReplaceMode(HGLOBAL AMode) {
  if (fDeviceMode && fDeviceMode != AMode) GlobalFree(fDeviceMode);
  fDeviceMode = AMode;
}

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

void TPrinter::GetPrinter(UnicodeString& ADevice, UnicodeString& ADriver, UnicodeString& APort, HGLOBAL& ADeviceMode) {
  const TZvPrinterEntry& e = fEntries[Current()];
  ADevice = e.Device;
  ADriver = e.Driver;
  APort = e.Port;
  if (LockMode()) GlobalUnlock(fDeviceMode);
  ADeviceMode = fDeviceMode;
}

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
  if (Orientation() == poLandscape) {
    std::swap(c.PixelsX, c.PixelsY);
    std::swap(c.PhysicalWidth, c.PhysicalHeight);
    std::swap(c.OffsetX, c.OffsetY);
  }
  return c;
}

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
  Current();
  fPrinting = true;
  fPages.clear();
  NewPage();
}

void TPrinter::NewPage() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  TZvDeviceCaps caps = Caps();
  fPages.push_back(std::make_unique<TZvCanvas>(PageWidth(), PageHeight(), clWhite));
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

void TPrinter::EndDoc() {
  if (!fPrinting) throw EPrinter(u"Printer is not currently printing");
  TZvDeviceCaps caps = Caps();
  double sx = 72.0 / caps.PixelsX, sy = 72.0 / caps.PixelsY;
  std::string pdf;
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(AppendPdf, &pdf, caps.PhysicalWidth * sx,
                                                           caps.PhysicalHeight * sy);
  cairo_t* cr = cairo_create(s);
  TZvPrintJob job;
  size_t pages = fPages.size();
  if (int keep = ZvPrinterBackend()->KeptPageWidth(); keep > 0)
    for (auto& page : fPages) {
      double f = double(keep) / std::max(page->Width(), 1);
      auto kept = std::make_shared<TZvCanvas>(keep, std::max(1, int(std::lround(page->Height() * f))), clWhite);
      cairo_t* k = cairo_create(kept->Surface());
      cairo_scale(k, f, f);
      cairo_surface_flush(page->Surface());
      cairo_set_source_surface(k, page->Surface(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(k), CAIRO_FILTER_GOOD);
      cairo_paint(k);
      cairo_destroy(k);
      kept->MarkDirty();
      job.Kept.push_back(std::move(kept));
    }
  for (auto& page : fPages) {
    cairo_save(cr);
    cairo_scale(cr, sx, sy);
    cairo_surface_flush(page->Surface());
    cairo_set_source_surface(cr, page->Surface(), caps.OffsetX, caps.OffsetY);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(s);
  cairo_status_t st = cairo_surface_status(s);
  cairo_surface_destroy(s);
  fCanvas.reset();
  for (auto& p : fPages) ZvUnregisterDeviceCaps(p.get());
  fPages.clear();
  fPrinting = false;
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

void TPrinter::Abort() {
  fCanvas.reset();
  for (auto& p : fPages) ZvUnregisterDeviceCaps(p.get());
  fPages.clear();
  fPrinting = false;
}

namespace {
std::mutex gPrinterLock;
TPrinter* gPrinter = nullptr;
std::unique_ptr<TPrinter> gOwnPrinter;
}  // namespace

TPrinter* Printer() {
  std::lock_guard<std::mutex> g(gPrinterLock);
  if (!gPrinter) {
    if (!gOwnPrinter) gOwnPrinter = std::make_unique<TPrinter>();
    gPrinter = gOwnPrinter.get();
  }
  return gPrinter;
}

TPrinter* SetPrinter(TPrinter* APrinter) {
  std::lock_guard<std::mutex> g(gPrinterLock);
  TPrinter* old = gPrinter;
  gPrinter = APrinter;
  return old;
}
