// The report printer: a job's pages to metafiles or to the thread's
// printer, its coordinates and paper values, printing the stored pages,
// saved-report files and the printer setup.
#include <cmath>
#include <cstring>

#include "Forms.h"
#include "QRPrntr.h"
#include "StringList.h"
#include "Thread.Printers.h"
#include "WinApi.h"
#include "iZRLScope.h"
#include "qrprnsu.h"
#include "uBaseObjects.h"
#include "uCoreFunc.h"
#include "uEMFUtils.h"
#include "uError.h"
#include "uPrinterIndexFix.h"
#include "uRepFunc.h"

// Runs a report job from its first page to paper, to stored pages or to a file. BeginDoc, NewPage
// and EndDoc move the status from ready through busy to finished, and Cleanup brings it back to
// ready. Each page is recorded in a metafile first; ending it either adds it to the page list,
// draws it on the thread's printer or drops it. Stored pages are served to the preview and to
// printing by their number, counted from 1. Lengths are in tenths of a millimetre and become
// canvas units through the factors here.
int QRFontPixelsPerInch = 96;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// The value must fit an int.
int QRRound(double AValue) { return static_cast<int>(std::nearbyint(AValue)); }

namespace {

// Kept per thread rather than per printer. Load switches it on for everything that follows on the
// thread.
thread_local bool tQRPrintMetafileFromPreview = false;

// Virtual canvas units of a printer page from its device pixels.
int QRVirtual(int APixels, int APerInch, double AFactor) {
  // 4960 pixels at 600 per inch are 2099.73 tenths of a millimetre, and 16798 units at factor 8. A
  // device that reports no resolution gives 0 instead of a division by zero.
  return APerInch > 0 ? QRRound(APixels * 254.0 / APerInch * AFactor) : 0;
}

}  // namespace

void SetPrintMetafileFromPreview(bool AValue) { tQRPrintMetafileFromPreview = AValue; }
bool GetPrintMetafileFromPreview() { return tQRPrintMetafileFromPreview; }

// ---------------------------------------------------------------------------
// Construction

TQRPrinter::TQRPrinter(TObject* AParentReport) {
  TZvPrintLogScope scope(u"TQRPrinter.Create");
  try {
    fReportErrorLogList = new TZvReportErrorLogList;
    fReportDataProtectionErrorLogLost = new TZvReportErrorLogList;
    aPrinter = ThreadPrinter();
    // Without printers the object is still built and can record pages to metafiles; PrintPages and
    // SetPrinterIndex then do nothing.
    FPrinterOK = !aPrinter->Printers().empty();
    aPrinterSettings = new TPrinterSettings;
    // The report is remembered only if it offers the printer interface. Otherwise Report returns
    // null and the callers use their defaults.
    if (auto* report = dynamic_cast<IQRPrinterReport*>(AParentReport)) {
      FParentReport = AParentReport;
      aPrinterSettings->SetUseStandardprinter(report->QRUseStandardprinter());
      aPrinterSettings->SetMemoryLimit(report->QRMemoryLimit());
    } else {
      aPrinterSettings->SetUseStandardprinter(false);
    }
    if (FPrinterOK) {
      aPrinterSettings->SetPrinter(aPrinter);
      aPrinterSettings->SetPaperSize(TQRPaperSize::A4);
      int index = aPrinter->PrinterIndex();
      if (index > static_cast<int>(aPrinter->Printers().size())) {
        CFxLog::Log(ZvPrintLog(), llDebug, TZvPrintLog::FormatPrinterIndexIn(index, {}));
        CFxPrinterIndexFix::ChangePrinterIndex(aPrinter, index);
        CFxLog::Log(ZvPrintLog(), llDebug, TZvPrintLog::FormatPrinterIndexOut(TZvLogPrinterOf(*aPrinter)));
      }
    }
    FTopWaste = aPrinterSettings->TopOffset();
    FLeftWaste = aPrinterSettings->LeftOffset();
    FPageList = new TQRPageList;
    FClientHolder = new TZvComponentHolder(nullptr);
  } catch (...) {
    // A constructor that throws does not get its destructor run, so the parts made so far are
    // deleted here. FClientHolder is made last and needs no entry.
    delete fReportErrorLogList;
    delete fReportDataProtectionErrorLogLost;
    delete aPrinterSettings;
    delete FPageList;
    throw;
  }
}

TQRPrinter::~TQRPrinter() {
  try {
    if (FStatus != mpReady) Cleanup();
  } catch (...) {
    // A printer going away leaves nothing open behind it.
  }
  // The canvas goes before the metafile it records into.
  FreeCanvas();
  FreeMetafile();
  delete fReportErrorLogList;
  delete fReportDataProtectionErrorLogLost;
  delete aPrinterSettings;
  delete FPageList;
  delete FPage;
  // The printer belongs to the thread, not to this object, so it is only let go.
  aPrinter = nullptr;
  // A preview still showing this job must not keep the freed printer: its
  // next resize, wheel or paint would read it.
  if (auto* preview = dynamic_cast<TQRPreview*>(Client())) {
    // SetQRPrinter with null does not touch the printer's client, so it is cleared separately.
    // FClientHolder is deleted after this because both steps go through it.
    preview->SetQRPrinter(nullptr);
    SetClient(nullptr);
  }
  delete FClientHolder;
}

// Brings the job back to ready from any state, which BeginDoc requires. A busy job loses its open
// page, and a running print is aborted; the stored pages go as well.
void TQRPrinter::Cleanup() {
  if (FStatus == mpBusy) {
    Cancel();
    // The open page and a running printer job go with the job.
    FreeCanvas();
    FreeMetafile();
    FreeHyperlinks();
    fPrinterPageOpen = false;
    if (FDestination == qrdPrinter && aPrinter->Printing()) aPrinter->Abort();
  }
  // The page list lets go of the stream before it is deleted.
  FPageList->SetStream(nullptr);
  delete aStream;
  aStream = nullptr;
  FPageList->Clear();
  FStatus = mpReady;
}

// ---------------------------------------------------------------------------
// Coordinates and paper

IQRPrinterReport* TQRPrinter::Report() const { return dynamic_cast<IQRPrinterReport*>(FParentReport); }

bool TQRPrinter::Exporting() const {
  IQRPrinterReport* r = Report();
  return r && r->QRExporting();
}

// Canvas units per tenth of a millimetre. Normally 8, so a 2100 wide page has 16800 units; an
// export with a printer uses 96 / 254, which makes it 794 pixels. The lower bound replaces a
// factor that a small QRFontPixelsPerInch, such as 25, would give.
double TQRPrinter::XFactor() const {
  double f = 8.0;
  if (!QRPreviewWithoutPrinter() && Exporting()) f = QRFontPixelsPerInch / 254.0;
  return f < 0.1 ? 0.37755 : f;
}

// Positions count from the printable corner and so lose the margin the printer cannot reach; sizes
// do not. With a left waste of 40 and factor 8, position 100 becomes 480 while size 100 becomes
// 800.
int TQRPrinter::XPos(double Value) const { return QRRound((Value - FLeftWaste) * XFactor()); }
int TQRPrinter::YPos(double Value) const { return QRRound((Value - FTopWaste) * YFactor()); }
int TQRPrinter::XSize(double Value) const { return QRRound(Value * XFactor()); }
int TQRPrinter::YSize(double Value) const { return QRRound(Value * YFactor()); }
// These two convert at QRFontPixelsPerInch whatever XFactor currently returns.
int TQRPrinter::XPos1(double Value) const { return QRRound((Value - FLeftWaste) * QRFontPixelsPerInch / 254.0); }
int TQRPrinter::YPos1(double Value) const { return QRRound((Value - FTopWaste) * QRFontPixelsPerInch / 254.0); }

// The result is in tenths of a millimetre and the paper table in millimetres, hence the 10. A4
// gives 2100 upright and 2970 in landscape. Default and custom sizes come from the settings, with
// no swap for the orientation here.
int TQRPrinter::PaperWidthValue() const {
  TQRPaperSize size = PaperSize();
  if (size == TQRPaperSize::Default || size == TQRPaperSize::Custom) return aPrinterSettings->PaperWidth();
  const TQRPaperInfo& p = QRPaperInfo(size);
  return QRRound((Orientation() == poLandscape ? p.Length : p.Width) * 10);
}

int TQRPrinter::PaperLengthValue() const {
  TQRPaperSize size = PaperSize();
  if (size == TQRPaperSize::Default || size == TQRPaperSize::Custom) return aPrinterSettings->PaperLength();
  const TQRPaperInfo& p = QRPaperInfo(size);
  return QRRound((Orientation() == poLandscape ? p.Width : p.Length) * 10);
}

bool TQRPrinter::ReportPageDiffers() const {
  IQRPrinterReport* r = Report();
  if (!r) return false;
  TQRUnit saved = r->QRPageUnits();
  // The page size is read in native units to match the paper values. The guard below restores the
  // report's own units, also if reading throws.
  r->SetQRPageUnits(TQRUnit::Native);
  bool same;
  {
    TZvScopeExit atEnd([&] { r->SetQRPageUnits(saved); });
    same = CFxFloat::Equal(r->QRPageWidth(), PaperWidthValue(), 3) &&
           CFxFloat::Equal(r->QRPageLength(), PaperLengthValue(), 3);
  }
  return !same;
}

// Only printer output has an unprintable margin to subtract; pages recorded to metafiles start at
// the paper's corner.
int TQRPrinter::LeftWaste() const { return FDestination == qrdPrinter ? aPrinterSettings->LeftOffset() : 0; }
int TQRPrinter::TopWaste() const { return FDestination == qrdPrinter ? aPrinterSettings->TopOffset() : 0; }

// ---------------------------------------------------------------------------
// Properties

TWinControl* TQRPrinter::Client() const { return dynamic_cast<TWinControl*>(FClientHolder->Component()); }
void TQRPrinter::SetClient(TWinControl* AValue) { FClientHolder->SetComponent(AValue); }
bool TQRPrinter::Compression() const { return FPageList->Compression(); }
void TQRPrinter::SetCompression(bool AValue) { FPageList->SetCompression(AValue); }
int TQRPrinter::PrinterIndex() const { return aPrinter->PrinterIndex(); }
HDC TQRPrinter::PrinterHandle() const { return aPrinter->Handle(); }

std::vector<UnicodeString> TQRPrinter::Printers() const {
  std::vector<UnicodeString> names;
  // The names are copied while the print lock is held, so the caller's list does not depend on the
  // printer afterwards.
  TThreadPrinter::LockPrint([&] { names = aPrinter->Printers(); });
  return names;
}

// ---------------------------------------------------------------------------
// Pages of a job

void TQRPrinter::CreateMetafileCanvas() {
  // The page has the size of the whole paper, unlike StartPrinterPage, which takes the printable
  // area.
  FMetafile = new TMetafile;
  FMetafile->SetWidth(XSize(PaperWidthValue()));
  FMetafile->SetHeight(YSize(PaperLengthValue()));
  // Without a printer the frame follows the screen's resolution.
  FCanvas = new TMetafileCanvas(*FMetafile, QRPreviewWithoutPrinter() ? nullptr : aPrinter->Handle());
  FHyperlinks = std::make_unique<std::vector<std::unique_ptr<THyperlink>>>();
}

// A limit of 0 or less is open. With 2 and 4, pages 2 to 4 pass; with 3 and 0, page 3 and all
// later ones do.
bool TQRPrinter::PageInRange() const {
  return (FFirstPage <= 0 || FPageCount >= FFirstPage) && (FLastpage <= 0 || FLastpage >= FPageCount);
}

void TQRPrinter::StartPrinterPage() {
  if (aPrinter->Printing()) {
    StartPage(aPrinter->Handle());
  } else {
    // The document starts with the first page to be printed, not in BeginDoc. A job with no page
    // in its range thus opens no printer document.
    aPrinter->Title = FTitle;
    aPrinter->BeginDoc();
  }
  // The page is recorded at the job's units and drawn on the printer's
  // canvas at device resolution when it ends.
  HDC dc = aPrinter->Handle();
  int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
  FMetafile = new TMetafile;
  FMetafile->SetWidth(QRVirtual(aPrinter->PageWidth(), dpiX, XFactor()));
  FMetafile->SetHeight(QRVirtual(aPrinter->PageHeight(), dpiY, YFactor()));
  FCanvas = new TMetafileCanvas(*FMetafile, dc);
  FHyperlinks = std::make_unique<std::vector<std::unique_ptr<THyperlink>>>();
  // Tells the ending code that this page is to be drawn on the printer. Pages outside the range
  // leave it false and are dropped.
  fPrinterPageOpen = true;
}

void TQRPrinter::FlushPrinterPage() {
  if (!fPrinterPageOpen) return;
  fPrinterPageOpen = false;
  // Deleting the canvas completes the recording; until then the metafile holds no page to draw.
  FreeCanvas();
  // If the print job has been aborted meanwhile, the page is discarded undrawn.
  if (FMetafile && aPrinter->Printing())
    StretchDraw(aPrinter->Canvas(), Rect(0, 0, aPrinter->PageWidth(), aPrinter->PageHeight()), *FMetafile);
  FreeMetafile();
  FreeHyperlinks();
}

void TQRPrinter::EndPrinterPage() {
  FlushPrinterPage();
  // FPageCount still names the page just ended, since NewPage raises it afterwards. With FLastpage
  // 4, ending page 4 asks for no further sheet.
  if (aPrinter->Printing() && FPageCount != FLastpage) aPrinter->NewPage();
}

void TQRPrinter::FreeCanvas() {
  delete FCanvas;
  FCanvas = nullptr;
}

void TQRPrinter::FreeMetafile() {
  delete FMetafile;
  FMetafile = nullptr;
}

// Closes the page on the canvas. With AKeep false the drawing is thrown away, as for pages outside
// the print range.
void TQRPrinter::FinishMetafilePage(bool AKeep) {
  FreeCanvas();
  if (AKeep && FMetafile && FHyperlinks && !FHyperlinks->empty()) {
    std::vector<std::pair<TRect, UnicodeString>> links;
    for (const auto& h : *FHyperlinks) links.emplace_back(h->Area, h->Link);
    TZvLock g(FPageLinksLock);
    // Stored under the same number that GetPage takes, so the preview can ask for a page and its
    // links together. The lock is the one PageHyperlinks reads under.
    FPageLinks[FPageCount] = std::move(links);
  }
  // The metafile is freed just below, so the list must not depend on this pointer after the call.
  if (AKeep && FMetafile) FPageList->AddPage(FMetafile);
  FreeMetafile();
  FreeHyperlinks();
}

// Returns a copy, so that the caller uses the links without holding the lock. A page without links
// gives an empty list.
std::vector<std::pair<TRect, UnicodeString>> TQRPrinter::PageHyperlinks(int APage) const {
  TZvLock g(FPageLinksLock);
  auto it = FPageLinks.find(APage);
  return it == FPageLinks.end() ? std::vector<std::pair<TRect, UnicodeString>>() : it->second;
}

void TQRPrinter::BeginDoc() {
  {
    TZvLock g(FPageLinksLock);
    FPageLinks.clear();
  }
  FAvailablePages = 0;
  FMasterProgressStart = 0;
  FMasterProgressEnd = 0;
  FCancelled = false;
  // Applied before the margins are read, since those come from the same settings.
  if (FDestination == qrdPrinter) aPrinterSettings->ApplySettings();
  FTopWaste = TopWaste();
  FLeftWaste = LeftWaste();
  if (FStatus != mpReady) throw EQRError(u"QRPrinter not ready");
  FPageNumber = 0;
  FPageCount = 0;
  FStatus = mpBusy;
  if (FDestination == qrdMetafile) {
    // Holds the pages of the job, with the memory limit taken from the report. Cleanup deletes it
    // after detaching it from the page list.
    aStream = new TQRStream(aPrinterSettings->MemoryLimit());
    FPageList->SetStream(aStream);
  }
}

// Ends the page before, if any, and opens the next. The page before is stored for a metafile job,
// drawn for a printer job, or dropped when it lay outside the print range.
void TQRPrinter::NewPage() {
  if (FStatus != mpBusy) throw EQRError(u"Illegal call to NewPage");
  if (FPageNumber > 0) {
    if (FDestination == qrdMetafile)
      FinishMetafilePage(true);
    else if (fPrinterPageOpen)
      EndPrinterPage();
    else
      FinishMetafilePage(false);
    // Follows the storing of the page, because a preview that gets the message fetches the page at
    // once.
    SetAvailablePages(FAvailablePages + 1);
  }
  // Raised before the range test below, which looks at FPageCount.
  ++FPageCount;
  ++FPageNumber;
  // A page not to be printed still gets a canvas, so the report can draw it as usual and its pages
  // keep their numbers.
  if (FDestination == qrdPrinter && PageInRange())
    StartPrinterPage();
  else
    CreateMetafileCanvas();
}

void TQRPrinter::EndDoc() {
  if (FStatus != mpBusy) return;
  if (FDestination == qrdPrinter) {
    if (fPrinterPageOpen)
      FlushPrinterPage();
    else
      FinishMetafilePage(false);
    // No document is open if no page fell into the range.
    if (aPrinter->Printing()) aPrinter->EndDoc();
  } else if (FPageCount > 0) {
    FinishMetafilePage(true);
  }
  // Set before the messages are processed, so that handlers run from there find a finished job.
  FStatus = mpFinished;
  SetAvailablePages(FAvailablePages + 1);
  // Gives the page messages posted so far a chance to reach the preview.
  Application()->ProcessMessages();
  if (FDestination == qrdMetafile)
    FPageList->Finish(this);
  else if (AfterPrint)
    AfterPrint(this);
}

void TQRPrinter::AbortDoc() {
  if (FDestination == qrdPrinter) {
    // With the flag cleared, the open page is dropped instead of being drawn.
    fPrinterPageOpen = false;
    FinishMetafilePage(false);
    if (aPrinter->Printing()) aPrinter->Abort();
  } else if (FCanvas || FMetafile) {
    // Outside an export the unfinished page is kept, so what was drawn before the abort can still
    // be looked at.
    FinishMetafilePage(!Exporting());
  }
  FStatus = mpFinished;
}

// Pages count from 1. Null means a job neither running nor finished, or a number outside the
// range; a metafile returned is the caller's to delete.
TMetafile* TQRPrinter::GetPage(int Value) {
  if ((FStatus != mpBusy && FStatus != mpFinished) || Value < 1 || Value > FPageCount) return nullptr;
  return FPageList->GetPage(Value);
}

void TQRPrinter::SetPageNumber(int Value) {
  if (Value <= 0 || Value > FPageCount || (Value == FPageNumber && FPage)) return;
  delete FPage;
  // Cleared before the fetch: if GetPage throws, no pointer to the deleted page remains, and
  // FPageNumber keeps its old value.
  FPage = nullptr;
  FPage = GetPage(Value);
  FPageNumber = Value;
}

void TQRPrinter::AddHyperlink(const TRect& ARect, const UnicodeString& AHyperlink) {
  // Without an open page there is no list, and the link is dropped.
  if (FHyperlinks) FHyperlinks->push_back(std::make_unique<THyperlink>(ARect, AHyperlink));
}

void TQRPrinter::FreeHyperlinks() { FHyperlinks.reset(); }

void TQRPrinter::AddOutline(int Level, const UnicodeString& Caption, const TRect& Target) {
  // Entries are taken only while the job runs, and refer to the page being drawn.
  if (FStatus == mpBusy) FPageList->AddOutline(Level, Caption, Target, FPageNumber);
}

void TQRPrinter::SetAvailablePages(int Value) {
  FAvailablePages = Value;
  // The message is posted, so the job does not wait for the preview. The test comes first because
  // asking for a handle could create the window.
  if (TWinControl* c = Client(); c && c->HandleAllocated())
    PostMessageW(c->Handle(), WM_QR_PAGEAVAILABLE, static_cast<WPARAM>(Value), 0);
}

void TQRPrinter::SetProgress(int Value) {
  FProgress = Value;
  if (TWinControl* c = Client(); c && c->HandleAllocated())
    PostMessageW(c->Handle(), WM_QR_PROGRESS, static_cast<WPARAM>(Value), 0);
}

// ---------------------------------------------------------------------------
// Preview and export hooks

void TQRPrinter::Preview() {
  if (OnPreview) OnPreview(this);
}

void TQRPrinter::PreviewModal() {
  if (OnPreview) OnPreview(this);
}

void TQRPrinter::ExportToFilter(TQRExportFilter* aFilter) {
  if (OnExportToFilter) OnExportToFilter(aFilter);
}

// Acts when the preview goes from shown to closed. A running job is cancelled, and AfterPreview
// runs while the flag is still true.
void TQRPrinter::SetShowingPreview(bool Value) {
  if (FShowingPreview && !Value) {
    if (FStatus == mpBusy) Cancel();
    if (AfterPreview) AfterPreview(this);
  }
  FShowingPreview = Value;
}

void TQRPrinter::ClosePreview(TWinControl*) {
  // Sent, not posted, so the master has dealt with it before the flag falls. Setting the flag
  // directly means that AfterPreview is not raised from here.
  if (FMaster) SendMessageW(FMaster->Handle(), WM_QR_CLOSEPREVIEW, 0, reinterpret_cast<LPARAM>(this));
  FShowingPreview = false;
}

// The nodes come from the function a preview installs. With null, or before one is installed, the
// control is stored but the outline keeps the nodes it had.
void TQRPrinter::SetOutline(TZCLTreeView* Value) {
  FOutlineControl = Value;
  TQROutlineNodesOf nodesOf = QROutlineNodesOf();
  if (Value && nodesOf) FPageList->QROutline()->SetTreeNodes(nodesOf(Value));
}

// ---------------------------------------------------------------------------
// Printing the stored pages

TRect TQRPrinter::PrintTargetRect() {
  double xf = aPrinterSettings->PixelsPerX() / 254.0, yf = aPrinterSettings->PixelsPerY() / 254.0;
  // The printer's canvas begins at the printable corner, so the paper's corner lies at minus the
  // offsets. At 600 per inch and an offset of 42 the stretched page runs from -99 to 4861 for a
  // 2100 wide paper.
  int left = aPrinterSettings->LeftOffset(), top = aPrinterSettings->TopOffset();
  double pw = PaperWidthValue(), pl = PaperLengthValue();
  ZRL_ASSERT(PrintPlacementKind == ppkStretch || PrintPlacementKind == ppkPlace);
  if (PrintPlacementKind == ppkStretch)
    return Rect(-QRRound(left * xf), -QRRound(top * yf), QRRound((pw - left) * xf), QRRound((pl - top) * yf));
  double w = pw, len = pl;
  if (IQRPrinterReport* r = Report()) {
    TQRUnit saved = r->QRPageUnits();
    // Placed pages keep the report's own size, so it is read in the units of the paper values;
    // without a report the paper size stands in.
    r->SetQRPageUnits(TQRUnit::Native);
    w = r->QRPageWidth();
    len = r->QRPageLength();
    r->SetQRPageUnits(saved);
  }
  double mLeft = -left, mTop = -top;
  switch (HorizontalPrintPosition) {
    case hppLeft: mLeft = -left; break;
    // For paper 2100, report 1000 and offset 42 this is 1050 - 42 - 500 = 508; the right-hand case
    // gives 1058.
    case hppMiddle: mLeft = pw / 2 - left - w / 2; break;
    case hppRight: mLeft = pw - left - w; break;
    default: ZRL_ASSERT(false);
  }
  switch (VerticalPrintPosition) {
    case vppTop: mTop = -top; break;
    case vppMiddle: mTop = pl / 2 - top - len / 2; break;
    case vppBottom: mTop = pl - top - len; break;
    default: ZRL_ASSERT(false);
  }
  return Rect(QRRound(mLeft * xf), QRRound(mTop * yf), QRRound((mLeft + w) * xf), QRRound((mTop + len) * yf));
}

void TQRPrinter::Print() {
  // The lock covers the whole job, so the pages of two threads do not mix.
  TThreadPrinter::LockPrint([this] { PrintPages(); });
}

void TQRPrinter::PrintPages() {
  // A preview of a live report asks its master window to print and leaves the stored pages unused.
  // Loaded reports, and jobs set to print their metafiles, go on below.
  if (FMaster && !FReportLoaded && !PrintMetafile() && FStatus == mpFinished) {
    PostMessageW(FMaster->Handle(), WM_QR_PRINT, 0, 0);
    return;
  }
  if (FStatus != mpFinished || !FPrinterOK) return;
  // Logged report errors stop the print with their texts, unless the caller chose to print
  // regardless.
  if (fReportErrorLogList->Count() > 0 && !JustPrintWithError) {
    TStringList lines;
    fReportErrorLogList->ToStrings(lines);
    UnicodeString text;
    for (int i = 0; i < lines.Count(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
    // The texts are the report's own: they go out as they are, a "%" in
    // them included.
    throw ZvError(0, text, esFatal);
  }
  // A range reaching past the pages there are prints those it holds: the
  // pages beyond would come out of the printer as blank sheets.
  int fromPage = std::max(FFirstPage ? FFirstPage : 1, 1);
  int toPage = std::min(FLastpage ? FLastpage : FPageCount, FPageCount);
  if (fromPage > toPage) return;
  int c = Copies(), p = toPage - fromPage + 1, l = fromPage, h = toPage;
  bool emulate = EmulateCopies;
  // Stretches the loop over all copies: 3 pages from page 2 in 2 copies end at 3 * 2 + 2 - 1 = 7.
  if (emulate) h = p * c + fromPage - 1;
  // Re-reading the driver takes its one copy back into the settings, so
  // the emulated copies are given back after it.
  // A job that failed on its way (a damaged page) is given up, not ended:
  // ended, its pages so far came out as the whole document, a PDF of them
  // written under the report's name.
  auto finish = [&](bool AFailed) {
    if (aPrinter->Printing()) {
      if (AFailed) aPrinter->Abort();
      else aPrinter->EndDoc();
      SetPrinterIndex(aPrinter->PrinterIndex());
    }
    if (emulate) SetCopies(c);
  };
  try {
    aPrinter->Title = FTitle;
    // A document left open on this printer would make the new one fail to start cleanly, so it is
    // given up first.
    if (aPrinter->Printing()) aPrinter->Abort();
    // The driver prints one copy of what the loop repeats itself.
    if (emulate) SetCopies(1);
    aPrinterSettings->ApplySettings();
    aPrinter->BeginDoc();
    for (int i = l; i <= h; ++i) {
      // Repeats the range as complete sets: with pages 2 to 4 and i from 2 to 7, j runs 2, 3, 4,
      // 2, 3, 4.
      int j = emulate ? l + (i - l) % p : i;
      // Lets a cancel come in during the loop; FCancelled is looked at after the page has been
      // drawn.
      if (AllowProcessMessages) Application()->ProcessMessages();
      SetProgress(QRRound(double(i - l + 1) / (h - l + 1) * 100));
      SetPageNumber(j);
      // Separate from the copy SetPageNumber keeps in FPage, so changing it for printing leaves
      // that one alone.
      std::unique_ptr<TMetafile> page(GetPage(j));
      auto* fine = dynamic_cast<TZvMetaFile*>(page.get());
      if (fine) fine->SetFinePrinting(true);
      TRect target = PrintTargetRect();
      if (fine)
        fine->Draw(aPrinter->Canvas(), target);
      else if (page)
        StretchDraw(aPrinter->Canvas(), target, *page);
      page.reset();
      // Only between pages, or the last would be followed by an empty sheet.
      if (i < h) aPrinter->NewPage();
      if (FCancelled) {
        // The job is over after this, and the finish call below finds no open document to end.
        aPrinter->Abort();
        break;
      }
    }
  } catch (...) {
    finish(true);
    throw;
  }
  finish(false);
}

// Prints a range of stored pages over the printable area, or over the set paper size for custom
// paper. The range is not cut to the job's pages, so the caller must pass one that lies within
// them.
void TQRPrinter::PrintMetafileDirect(const UnicodeString&, int frompage, int topage) {
  if (FStatus != mpFinished) return;
  aPrinter->BeginDoc();
  HDC dc = aPrinter->Handle();
  double xr = GetDeviceCaps(dc, LOGPIXELSX) / 254.0, yr = GetDeviceCaps(dc, LOGPIXELSY) / 254.0;
  double w = aPrinter->PageWidth(), h = aPrinter->PageHeight();
  if (PaperSize() == TQRPaperSize::Custom) {
    w = aPrinterSettings->PaperWidth() * xr;
    h = aPrinterSettings->PaperLength() * yr;
  }
  try {
    for (int i = frompage; i <= topage; ++i) {
      std::unique_ptr<TMetafile> page(GetPage(i));
      if (page) StretchDraw(aPrinter->Canvas(), Rect(0, 0, QRRound(w), QRRound(h)), *page);
      if (i < topage) aPrinter->NewPage();
    }
  } catch (...) {
    // An incomplete document is aborted rather than ended, and the caller gets the error.
    if (aPrinter->Printing()) aPrinter->Abort();
    throw;
  }
  aPrinter->EndDoc();
}

// ---------------------------------------------------------------------------
// Files

void TQRPrinter::Save(const UnicodeString& Filename) {
  if (FStatus == mpFinished) FPageList->SaveToFile(Filename);
}

void TQRPrinter::Load(const UnicodeString& Filename) {
  // Releases the pages and stream of an earlier job before the file's pages take their place.
  if (FStatus != mpReady) Cleanup();
  FPageCount = 0;
  FPageNumber = 0;
  delete FPage;
  FPage = nullptr;
  FPageList->LoadFromFile(Filename, this);
  FPageCount = FPageList->PageCount();
  try {
    GuessPaper();
  } catch (...) {
    // A first page that cannot be read leaves the printer ready and empty.
    TQRStream* stream = FPageList->Stream();
    FPageList->SetStream(nullptr);
    delete stream;
    FPageList->Clear();
    FPageCount = 0;
    throw;
  }
  aStream = FPageList->Stream();
  // From here on GetPage, Save and Print treat the file like a job that ran to its end.
  FStatus = mpFinished;
  OnAfterPrintSetup = nullptr;
  OnExportToFilter = nullptr;
  // Makes PrintPages print the stored pages instead of asking the master window.
  FReportLoaded = true;
  SetPrintMetafileFromPreview(true);
}

void TQRPrinter::GuessPaper() {
  if (FPageCount > 0) {
    std::unique_ptr<TMetafile> first(FPageList->GetPage(1));
    // Both sides are compared in whole steps of 4 millimetres, which absorbs rounding in the
    // recorded size. An A4 page of 16800 by 23760 units at factor 8 gives 52 and 74, as do 210 / 4
    // and 297 / 4. If nothing matches, the paper settings stay as they were.
    int w4 = static_cast<int>(first->Width() / XFactor() / 40);
    int h4 = static_cast<int>(first->Height() / XFactor() / 40);
    // The first size that fits wins: Letter before its small and note
    // forms, A4 before A4 Small.
    for (int s = static_cast<int>(TQRPaperSize::Letter); s <= static_cast<int>(TQRPaperSize::ESheet); ++s) {
      const TQRPaperInfo& p = QRPaperInfo(static_cast<TQRPaperSize>(s));
      int pw = static_cast<int>(p.Width / 4), pl = static_cast<int>(p.Length / 4);
      if (pw == w4 && pl == h4) {
        SetPaperSize(static_cast<TQRPaperSize>(s));
        SetOrientation(poPortrait);
        break;
      }
      // The same sheet turned on its side: the page's height is held against the paper's width.
      if (pw == h4 && pl == w4) {
        SetPaperSize(static_cast<TQRPaperSize>(s));
        SetOrientation(poLandscape);
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Setup

void TQRPrinter::PrinterSetup(bool ASimple, bool& AExecute, TCustomForm* AParentForm) {
  TZvPrintLogScope scope(u"TQRPrinter.PrinterSetup");
  std::unique_ptr<TQRPrintDialog> dialog(new TQRPrintDialog(Application()));
  dialog->Printer = aPrinter;
  dialog->MinPage = 0;
  dialog->MaxPage = 9999;
  // A finished job offers its real pages; before that the count is unknown and the range stays
  // wide.
  if (FStatus == mpFinished) {
    dialog->MinPage = 1;
    dialog->MaxPage = FPageCount;
    dialog->FromPage = 1;
    dialog->ToPage = FPageCount;
  }
  dialog->Options = ASimple ? TPrintDialogOptions{poWarning} : TPrintDialogOptions{poPageNums, poWarning};
  // Hands the current choice to the dialog, which works on this same printer object.
  aPrinter->SetOrientation(Orientation());
  dialog->SetCopies(Copies());
  dialog->Collate = Collate();
  AExecute = dialog->Execute(AParentForm);
  // After a cancel nothing is read back, and OnAfterPrintSetup is not raised.
  if (!AExecute) return;
  if (PrinterIndex() != dialog->Printer->PrinterIndex()) SetPrinterIndex(dialog->Printer->PrinterIndex());
  // Comes before the dialog's values are taken over, since reading the driver would otherwise
  // replace them.
  aPrinterSettings->GetPrinterSettings();
  SetOrientation(dialog->Printer->Orientation());
  SetCopies(dialog->Copies());
  SetCollate(dialog->Collate);
  if (dialog->PrintRange == prPageNums) {
    FFirstPage = dialog->FromPage;
    FLastpage = dialog->ToPage;
  } else {
    // Two zeros mean all pages, both for PageInRange and for PrintPages.
    FFirstPage = 0;
    FLastpage = 0;
  }
  if (OnAfterPrintSetup) OnAfterPrintSetup(this);
}

void TQRPrinter::SetPrinterIndex(int Value) {
  TZvPrintLogScope scope(u"TQRPrinter.SetPrinterIndex");
  // Does nothing without printers, or when the report is bound to the standard printer.
  if (!FPrinterOK || UseStandardPrinter()) return;
  if (Value != aPrinter->PrinterIndex()) {
    CFxLog::Log(ZvPrintLog(), llDebug, TZvPrintLog::FormatPrinterIndexIn(Value, {}));
    CFxPrinterIndexFix::ChangePrinterIndex(aPrinter, Value);
    CFxLog::Log(ZvPrintLog(), llDebug, TZvPrintLog::FormatPrinterIndexOut(TZvLogPrinterOf(*aPrinter)));
    ResetDriver(aPrinter);
  }
  // Read again even if the index did not change; PrintPages calls with the same index after a job
  // for just this effect.
  aPrinterSettings->GetPrinterSettings();
}

void TQRPrinter::UpdatePort() {
  std::vector<UnicodeString> names = aPrinter->Printers();
  int index = aPrinter->PrinterIndex();
  if (index < 0 || index >= static_cast<int>(names.size())) return;
  const UnicodeString& name = names[static_cast<size_t>(index)];
  DWORD needed = 0, returned = 0;
  // Called without a buffer to learn the size needed; the second call fills it.
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return;
  std::vector<uint8_t> buffer(needed);
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned)) return;
  // The names in the entries point into the buffer, which must stay alive and unresized through
  // the loop.
  const auto* entries = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) {
    if (!entries[i].pPrinterName || name != UnicodeString(entries[i].pPrinterName)) continue;
    UnicodeString device, driver, port;
    HGLOBAL mode = 0;
    aPrinter->GetPrinter(device, driver, port, mode);
    // Only the port changes; device, driver and mode go back as they were read. An entry without a
    // port keeps the old one.
    aPrinter->SetPrinter(device, driver, entries[i].pPortName ? UnicodeString(entries[i].pPortName) : port, mode);
    break;
  }
}
