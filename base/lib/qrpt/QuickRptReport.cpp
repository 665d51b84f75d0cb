// The report object, its band order and layout, the controllers' tree,
// the band set and the create-report thread.
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "DB.h"
#include "QRCtrls.h"
#include "QuickRpt.h"
#include "WinApi.h"
#include "WinSpool.h"
#include "iGenericsCollectionsFactory.h"
#include "qrexpr.h"
#include "uLogs.h"

// When a log of that name and class exists, AProc is handed to it; with no log, or one of another
// class, the cast gives null and AProc runs directly. Callers put their real work in AProc, so
// both paths matter.
void QRLogGdiDifference(const UnicodeString& AInfo, const std::function<void()>& AProc) {
  if (auto* log = dynamic_cast<TZvGDIHandlesLog*>(ZvLogByName(u"GDIHandles"))) log->LogDifference(AProc, AInfo);
  else AProc();
}

// ---------------------------------------------------------------------------
// Controllers

TQRCustomController::TQRCustomController(TComponent* AOwner) : TComponent(nullptr), OrgOwner(AOwner) {
  // The base gets no owner, so AOwner neither lists nor frees the controller; the report deletes
  // its own one. OrgOwner keeps AOwner because BuildTree needs a place to start searching.
  PrintAfterList = CFxCollectionsFactory<TQRCustomController*>::NewList();
  PrintBeforeList = CFxCollectionsFactory<TQRCustomController*>::NewList();
  GroupList = CFxCollectionsFactory<TQRCustomBand*>::NewList();
  NotifyList = CFxCollectionsFactory<TQRPrintable*>::NewList();
  // SelfCheck is the component that others name as their master to attach here. A free-standing
  // controller stands for itself; a report's constructor replaces this with the report.
  SelfCheck = this;
}

// Takes null, a report, another controller, or a band that carries a controller other than this
// one. Anything else is ignored and the old master stays.
void TQRCustomController::SetMaster(TComponent* Value) {
  bool accepted = !Value || dynamic_cast<TCustomQuickRep*>(Value) ||
                  (dynamic_cast<TQRCustomController*>(Value) && Value != this) ||
                  (dynamic_cast<TQRCustomBand*>(Value) && static_cast<TQRCustomBand*>(Value)->BandController() &&
                   static_cast<TQRCustomBand*>(Value)->BandController() != this);
  if (!accepted) return;
  if (FMaster) FMaster->RemoveFreeNotification(this);
  FMaster = Value;
  // Asks to be told when the master is freed, so that Notification can null FMaster before it
  // dangles.
  if (Value) Value->FreeNotification(this);
}

void TQRCustomController::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMaster) FMaster = nullptr;
}

void TQRCustomController::NotifyClients(int ACode) {
  for (TQRPrintable* p : *NotifyList) p->Notify(this, ACode);
}

// Rebuilds the lists from nothing and recurses into attached controllers through BuildTreeFrom.
// Clearing first lets it run after each band change without piling up entries.
void TQRCustomController::BuildTree() {
  if (ComponentState().Contains(csDestroying)) return;
  PrintBeforeList->Clear();
  PrintAfterList->Clear();
  GroupList->Clear();
  // The search starts where sibling components live: OrgOwner for a free-standing controller, the
  // report's owner when SelfCheck is the report.
  TComponent* root = dynamic_cast<TQRCustomController*>(SelfCheck)
                         ? static_cast<TQRCustomController*>(SelfCheck)->OrgOwner
                         : SelfCheck->Owner();
  BuildTreeFrom(root);
  // The second pass finds components owned by SelfCheck itself, such as bands CreateBand gives to
  // a report without an owner. The test keeps one owner from being walked twice, which would list
  // its controllers and groups twice.
  if (SelfCheck != root) BuildTreeFrom(SelfCheck);
  AddDataSets();
}

// Attaches direct children only: components of AOwner whose master is SelfCheck. Deeper levels
// come from each child's own BuildTree. AOwner may be null, as a report need not have an owner.
void TQRCustomController::BuildTreeFrom(TComponent* AOwner) {
  if (!AOwner) return;
  for (int i = 0; i < AOwner->ComponentCount(); ++i) {
    TComponent* c = AOwner->Components(i);
    TQRCustomController* ctrl = dynamic_cast<TQRCustomController*>(c);
    if (!ctrl)
      if (auto* band = dynamic_cast<TQRCustomBand*>(c)) ctrl = band->BandController();
    if (ctrl && ctrl != this && ctrl->Master() == SelfCheck) {
      // Set before the child's BuildTree, because its AddDataSets returns early without a report
      // and its own children take the pointer from it.
      ctrl->ParentReport = ParentReport;
      (ctrl->PrintBefore() ? PrintBeforeList : PrintAfterList)->Add(ctrl);
      ctrl->BuildTree();
      continue;
    }
    // Reached only by components not attached as controllers above. A group has to name SelfCheck
    // as master, and one being destroyed is left out so the list holds no dying band.
    if (auto* band = dynamic_cast<TQRCustomBand*>(c);
        band && QRClassIs(band, u"TQRGroup") && band->MasterComponent() == SelfCheck && !band->Destroying()) {
      GroupList->Add(band);
      band->SetParentReport(ParentReport);
    }
  }
}

// Moves the free notification from the old data set to the new one; Notification relies on it to
// drop the pointer.
void TQRController::SetDataSet(TDataSet* Value) {
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = Value;
  if (Value) Value->FreeNotification(this);
}

void TQRController::Notification(TComponent* AComponent, TOperation Operation) {
  TQRCustomController::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // One component can fill several roles, so each pointer is tested on its own instead of stopping
  // at the first match.
  if (AComponent == FDataSet) FDataSet = nullptr;
  if (AComponent == Detail) Detail = nullptr;
  if (AComponent == Header) Header = nullptr;
  if (AComponent == Footer) Footer = nullptr;
}

// The call order here becomes the print order in the report's list. With groups G1 and G2 it gives
// header, G1, G2, controllers printed before, detail, controllers printed after, G2's footer, G1's
// footer, footer. The backward loop closes the innermost group first. Absent bands may be null,
// since RegisterBand skips them.
void TQRController::RegisterBands() {
  if (!ParentReport) return;
  ParentReport->RegisterBand(Header);
  for (TQRCustomBand* g : *GroupList) ParentReport->RegisterBand(g);
  for (TQRCustomController* c : *PrintBeforeList) c->RegisterBands();
  ParentReport->RegisterBand(Detail);
  for (TQRCustomController* c : *PrintAfterList) c->RegisterBands();
  for (int i = GroupList->GetCount() - 1; i >= 0; --i) ParentReport->RegisterBand(GroupList->GetItem(i)->FooterBandOf());
  ParentReport->RegisterBand(Footer);
}

// Runs at the end of BuildTree, so data sets of attached controllers come before this one. The
// list is made when the first data set turns up; until then it is null, which readers have to
// check.
void TQRController::AddDataSets() {
  if (!FDataSet || !ParentReport) return;
  if (!ParentReport->FAllDataSets) ParentReport->FAllDataSets = CFxCollectionsFactory<TDataSet*>::NewList();
  // Every rebuild walks the tree again: a data set is listed once.
  if (!ParentReport->FAllDataSets->Contains(FDataSet)) ParentReport->FAllDataSets->Add(FDataSet);
}

// ---------------------------------------------------------------------------
// Printers of the report: the current one and those retired by later
// runs each hold a count; a printer goes when its last holder lets go.

struct TCustomQuickRep::TPrinterHold {
  TQRPrinter* Current = nullptr;
  std::vector<TQRPrinter*> Retired;
  std::map<TQRPrinter*, int> Counts;
  // The map creates a missing entry with count 0, so the first hold makes it 1.
  void Hold(TQRPrinter* P) { ++Counts[P]; }
  // A printer without an entry is ignored, not deleted. The entry goes before the delete, so code
  // reached from the printer's destructor finds no stale count.
  void Drop(TQRPrinter* P) {
    auto it = Counts.find(P);
    if (it == Counts.end()) return;
    if (--it->second > 0) return;
    Counts.erase(it);
    delete P;
  }
  // Current and Retired are emptied before anything is dropped, so a printer's destructor that
  // looks back sees neither. A printer in both places has a count for each and is deleted at the
  // second drop.
  ~TPrinterHold() {
    TQRPrinter* cur = Current;
    Current = nullptr;
    if (cur) Drop(cur);
    std::vector<TQRPrinter*> retired;
    retired.swap(Retired);
    for (TQRPrinter* p : retired) Drop(p);
  }
};

// Shared by the report and its thread through a shared_ptr, so the thread can still unlock the
// mutex after a waiter has gone on to destroy the report. Lock guards Running and Thread; Ended is
// signalled when Running turns false.
struct TZvQRThreadState {
  std::mutex Lock;
  std::condition_variable Ended;
  bool Running = false;
  // The creation's thread (set once it runs).
  std::thread::id Thread;
};

// ---------------------------------------------------------------------------
// Report

namespace {

// These makers are passed as function pointers because a virtual call from the base constructor
// would not reach a derived class. TCustomQuickRep uses the plain controller, TQuickRep the one
// with data set and bands.
TQRCustomController* QRMakeCustomController(TCustomQuickRep* AReport) { return new TQRCustomController(AReport); }
TQRCustomController* QRMakeController(TCustomQuickRep* AReport) { return new TQRController(AReport); }

}  // namespace

TCustomQuickRep::TCustomQuickRep(TComponent* AOwner) : TCustomQuickRep(AOwner, QRMakeCustomController) {}

TCustomQuickRep::TCustomQuickRep(TComponent* AOwner, TQRCustomController* (*AController)(TCustomQuickRep*))
    : TQRBasePanel(AOwner) {
  QuickRptInitialization();
  FPrinters = std::make_unique<TPrinterHold>();
  FBGState = std::make_shared<TZvQRThreadState>();
  // Made once, of its final class: a controller made and replaced while a
  // stream builds the report would stay on the stream's loading list.
  FController = AController(this);
  // Links the controller to the report: ParentReport receives bands and data sets, and SelfCheck
  // makes components whose master is the report attach to this controller.
  FController->ParentReport = this;
  FController->SelfCheck = this;
  FBandList = CFxCollectionsFactory<TQRCustomBand*>::NewList();
  BandRegList = CFxCollectionsFactory<TQRCustomBand*>::NewList();
  FEnvironment = new TQREvEnvironment;
  fEvaluator = new TQREvaluator;
  FEnvironment->AddFunction(u"PAGENUMBER", u"0");
  FEnvironment->AddFunction(u"COLUMNNUMBER", u"0");
  FEnvironment->AddFunction(u"REPORTTITLE", u"''");
  FDescription = new TStringList;
  FBands = new TQuickRepBands(this);
  FPage = new TQRPage(this);
  FPrinterSettings = new TQuickRepPrinterSettings;
  SetColor(clWhite);
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  SetBounds(0, 0, Width(), Height());
  if (!QRLocaleIsJapanese()) {
    Font().SetName(u"Arial");
    Font().SetSize(10, QRFontPixelsPerInch);
  }
  // Serves only to measure text in TextWidth and TextHeight, so one pixel is enough.
  ReferenceDC = new TZvCanvas(1, 1);
  if (!ComponentState().Contains(csLoading)) {
    // Only for its paper size and to name the report its main report (a
    // report read from a stream has its paper in the stream).
    std::unique_ptr<TQRPrinter> probe(new TQRPrinter(this));
    probe->SetMainReport(this);
    if (probe->PrinterOK()) FPage->SetPaperSize(probe->PaperSize());
  }
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) form->SetScaled(false);
  SetPrintMetafileFromPreview(false);
  FontCharset = 238;
  FPage->UpdateParent();
}

// Cancels a running background creation and returns once it has ended. The state is read in its
// own block because WaitForBackground locks the same non-recursive mutex. Until the thread has
// stored its id, Thread is the empty id, which equals no running thread's, so an early caller also
// waits.
void TCustomQuickRep::StopBackgroundCreation() {
  if (!FBGState) return;
  bool running;
  {
    std::lock_guard<std::mutex> g(FBGState->Lock);
    // The creation itself (a handler freeing a band) cannot wait for itself.
    running = FBGState->Running && FBGState->Thread != std::this_thread::get_id();
  }
  if (!running) return;
  // Cancelled even before the creation marked the report busy.
  if (TQRPrinter* p = QRPrinter()) p->Cancel();
  FCancelled = true;
  WaitForBackground();
}

TCustomQuickRep::~TCustomQuickRep() {
  // Marks the report as being destroyed first, so that bands going away below do not trigger a
  // rebuild or a new layout of the list.
  Destroying();
  StopBackgroundCreation();
  // Bands and printables the report owns itself (as the layout editor
  // places them) go while the report is still whole: their destructors ask
  // it to stop creating.
  DestroyComponents();
  delete ReferenceDC;
  ReferenceDC = nullptr;
  delete FEnvironment;
  FEnvironment = nullptr;
  delete fEvaluator;
  fEvaluator = nullptr;
  delete FDescription;
  FDescription = nullptr;
  delete FPrinterSettings;
  FPrinterSettings = nullptr;
  delete UserPrinterSettings;
  UserPrinterSettings = nullptr;
  // The member is nulled before the page is deleted: code called back from the page's destructor
  // then finds no page, which Units and SetBandValues test for.
  TQRPage* page = FPage;
  FPage = nullptr;
  delete page;
  delete FBands;
  FBands = nullptr;
  delete FController;
  FController = nullptr;
  delete FPreviewPage;
  FPreviewPage = nullptr;
  FPrinters.reset();
}

// Takes ownership of Value and deletes the old controller. The equality test keeps the current one
// from being deleted and then stored again. ParentReport and SelfCheck of the new controller are
// not set here.
void TCustomQuickRep::SetController(TQRCustomController* Value) {
  if (Value == FController) return;
  delete FController;
  FController = Value;
}

TQRPrinter* TCustomQuickRep::QRPrinter() const { return FPrinters ? FPrinters->Current : nullptr; }

// Passing a printer adds the report's hold on it; replacing it drops that hold and deletes it if
// nobody else has one. The new printer is held and made current before the old one goes, so a
// destructor that asks for QRPrinter does not get the dying object.
void TCustomQuickRep::SetQRPrinter(TQRPrinter* AValue) {
  if (AValue == FPrinters->Current) return;
  if (AValue) FPrinters->Hold(AValue);
  TQRPrinter* old = FPrinters->Current;
  FPrinters->Current = AValue;
  if (old) FPrinters->Drop(old);
}

void TCustomQuickRep::RetireQRPrinter() {
  TQRPrinter* cur = FPrinters->Current;
  if (!cur) return;
  // The extra hold has to come first. The count goes from 1 to 2 here and back to 1 when
  // SetQRPrinter lets go, so the printer lives on in Retired; without it that call would delete
  // the printer.
  FPrinters->Hold(cur);
  FPrinters->Retired.push_back(cur);
  SetQRPrinter(nullptr);
}

void TCustomQuickRep::HoldQRPrinter(TQRPrinter* APrinter) {
  if (APrinter) FPrinters->Hold(APrinter);
}

// With AFree the last release deletes the printer. Without it the count still falls and the entry
// goes at zero, but the object survives and is then the caller's to free.
void TCustomQuickRep::ReleaseQRPrinter(TQRPrinter* APrinter, bool AFree) {
  if (!APrinter) return;
  if (AFree) {
    FPrinters->Drop(APrinter);
    return;
  }
  auto it = FPrinters->Counts.find(APrinter);
  if (it != FPrinters->Counts.end() && --it->second <= 0) FPrinters->Counts.erase(it);
}

// Two tests are needed: a background thread counts as running from its creation, while FAvailable
// may still be true because the creation has not yet marked the report busy.
bool TCustomQuickRep::RunInProgress() const {
  if (!FAvailable) return true;
  std::lock_guard<std::mutex> g(FBGState->Lock);
  return FBGState->Running;
}

int TCustomQuickRep::RetiredPrinterCount() const { return static_cast<int>(FPrinters->Retired.size()); }

// The report owns the metafile: the old one is deleted, and passing null just discards it.
void TCustomQuickRep::SetPreviewPage(TMetafile* Value) {
  if (Value == FPreviewPage) return;
  delete FPreviewPage;
  FPreviewPage = Value;
}

bool TCustomQuickRep::PrintIfEmpty() const { return FController && FController->PrintIfEmpty; }

void TCustomQuickRep::SetPrintIfEmpty(bool Value) {
  if (FController) FController->PrintIfEmpty = Value;
}

TQRUnit TCustomQuickRep::Units() const { return FPage ? FPage->Units() : TQRUnit::MM; }

// A grid step in millimetres is scaled, so 5 gives 18.88 pixels. In other units the number is
// returned unscaled.
double TCustomQuickRep::SnapToGridXInPixels() const {
  return Units() == TQRUnit::MM ? SnapToGridX * 3.776 : SnapToGridX;
}

double TCustomQuickRep::SnapToGridYInPixels() const {
  return Units() == TQRUnit::MM ? SnapToGridY * 3.776 : SnapToGridY;
}

bool TCustomQuickRep::QRUseStandardprinter() const { return FPrinterSettings && FPrinterSettings->UseStandardprinter; }

// The stored setting: the default kept every report's pages in memory up
// to 48 MiB whatever the report said.
int TCustomQuickRep::QRMemoryLimit() const {
  return FPrinterSettings ? FPrinterSettings->MemoryLimit : QRDefaultMemoryLimit;
}

double TCustomQuickRep::QRPageWidth() const { return FPage ? FPage->Width() : 0; }

double TCustomQuickRep::QRPageLength() const { return FPage ? FPage->Length() : 0; }

void TCustomQuickRep::AddBand(TQRCustomBand* ABand) {
  if (!ABand || FBandList->Contains(ABand)) return;
  FBandList->Add(ABand);
  // The rebuild comes before the layout because SetBandValues stacks bands in list order.
  RebuildBandList();
  SetBandValues();
}

void TCustomQuickRep::RemoveBand(TQRCustomBand* ABand) {
  if (IsDestroying() || !FBandList || !FBandList->Contains(ABand)) return;
  FBandList->Remove(ABand);
  RebuildBandList();
  SetBandValues();
}

// The band belongs to the report's owner, or to the report if it has none, so the caller must not
// delete it. BuildTree searches both places. The name is made unique within that same owner.
TQRBand* TCustomQuickRep::CreateBand(TQRBandType BandType) {
  TComponent* owner = Owner() ? Owner() : this;
  auto* band = new TQRBand(owner);
  band->SetParent(this);
  band->SetBandType(BandType);
  band->SetName(QRUniqueName(owner, QRBandTypeBaseName(BandType)));
  return band;
}

void TCustomQuickRep::RegisterBand(TQRCustomBand* ABand) {
  // The first registration fixes a band's place; later ones do nothing. RebuildBandList depends on
  // this, as it offers the same band by type, through the controller and once more at the end.
  if (!ABand || ABand->Destroying() || BandRegList->Contains(ABand)) return;
  BandRegList->Add(ABand);
  // The chain of children, each at most once.
  for (TQRCustomBand* c = ABand->ChildBand(); c && !BandRegList->Contains(c); c = c->ChildBand())
    BandRegList->Add(c);
}

// Sorts the bands into print order by registering them in BandRegList and then making that the
// band list. The controller is given its bands, then builds its tree, and only then registers,
// since each step reads what the one before has set.
void TCustomQuickRep::RebuildBandList() {
  if (!FBandList || !FController) return;
  if (!ComponentState().Contains(csLoading)) SetControllerBands();
  FController->BuildTree();
  BandRegList->Clear();
  auto registerType = [&](TQRBandType AType) {
    for (TQRCustomBand* b : std::vector<TQRCustomBand*>(FBandList->ToArray()))
      if (b->BandType() == AType) RegisterBand(b);
  };
  registerType(rbPageHeader);
  if (FBands->HasTitle()) registerType(rbTitle);
  registerType(rbColumnHeader);
  FController->RegisterBands();
  registerType(rbPageFooter);
  // Picks up bands that no type or controller claimed, in their former order, so a band without a
  // master still stays in the list.
  for (TQRCustomBand* b : std::vector<TQRCustomBand*>(FBandList->ToArray())) RegisterBand(b);
  FBandList = BandRegList;
  // A fresh list is needed here: sharing one would make the Clear of the next rebuild empty
  // FBandList too.
  BandRegList = CFxCollectionsFactory<TQRCustomBand*>::NewList();
  // Each turn moves the first band to the end: with FRotateBands 1, A B C becomes B C A; with 2, C
  // A B. An empty list has nothing to move.
  if (FBandList->GetCount() > 0)
    for (int i = 0; i < FRotateBands; ++i) FBandList->Move(0, FBandList->GetCount() - 1);
}

void TCustomQuickRep::FillBandList(const IRef<IZvList<TQRCustomBand*>>& AList) {
  ZRL_ASSERT(AList);
  if (FBandList) AList->AddList(FBandList);
}

void TCustomQuickRep::FillAllDataSetsList(const IRef<IZvList<TDataSet*>>& AList) {
  ZRL_ASSERT(AList);
  if (FAllDataSets) AList->AddList(FAllDataSets);
}

// A list is added to what is already known; null empties the report's list. The evaluator is
// handed AList itself in both cases, null included.
void TCustomQuickRep::SetAllDataSetsList(const IRef<IZvList<TDataSet*>>& AList) {
  if (AList) {
    if (!FAllDataSets) FAllDataSets = CFxCollectionsFactory<TDataSet*>::NewList();
    FAllDataSets->AddList(AList);
  } else if (FAllDataSets) {
    FAllDataSets->Clear();
  }
  if (fEvaluator) fEvaluator->SetDataSetsList(AList);
}

double TCustomQuickRep::GetBandHeight(const UnicodeString& ABandName) {
  TQRCustomBand* found = nullptr;
  // Names compare without regard to case. The walk goes on after a match so that a second band of
  // the same name raises an error instead of the first one winning silently.
  for (TQRCustomBand* b : *FBandList)
    if (SameText(b->GetDesignName(), ABandName)) {
      if (found) throw EQRError(Format(u"Duplicate band name '%s'", {ABandName}));
      found = b;
    }
  if (!found) throw EQRError(Format(u"Band '%s' not found", {ABandName}));
  return found->Size()->Height();
}

int TCustomQuickRep::TextWidth(const TFont& aFont, const UnicodeString& aText) {
  TQRPrinter* printer = QRPrinter();
  // When printing, text is measured with the printer's own canvas, whose units are device dots,
  // and scaled to 96 per inch: 300 dots at 600 per inch give 48. If the device reports no
  // resolution, the raw width is returned.
  if (printer && printer->Destination() == qrdPrinter && printer->Canvas()) {
    TMetafileCanvas* canvas = printer->Canvas();
    TFont saved = canvas->Font;
    canvas->Font = aFont;
    int w = canvas->TextWidth(aText);
    canvas->Font = saved;
    int ppi = GetDeviceCaps(printer->PrinterHandle(), LOGPIXELSX);
    return ppi > 0 ? QRRound(w * 96.0 / ppi) : w;
  }
  TZvFont saved = ReferenceDC->Font();
  ReferenceDC->SetFont(ZvCanvasFont(aFont));
  TSize extent = ReferenceDC->TextExtent(aText);
  ReferenceDC->SetFont(saved);
  // One pixel is added to the measured width, so 40 gives 41 and an empty text gives 1. A zero
  // extent for a text that is not empty counts as a failed measurement and returns 0.
  return extent.cx > 0 || aText.empty() ? extent.cx + 1 : 0;
}

int TCustomQuickRep::TextHeight(const TFont& aFont, const UnicodeString& aText) {
  TZvFont saved = ReferenceDC->Font();
  ReferenceDC->SetFont(ZvCanvasFont(aFont));
  // Text that is not empty is measured by a single letter, so the height depends on the font alone
  // and is that of one line, however many lines aText has.
  TSize extent = ReferenceDC->TextExtent(aText.empty() ? u"" : u"A");
  ReferenceDC->SetFont(saved);
  return extent.cy > 0 ? extent.cy : 0;
}

// Only the first change after FModified was cleared discards the preview and repaints. Changes
// made while the design view is being prepared do not count.
void TCustomQuickRep::Modify() {
  if (FModified || PreparingDesignTime) return;
  FModified = true;
  SetPreviewPage(nullptr);
  Invalidate();
}

void TCustomQuickRep::Cancel() {
  // FAvailable means no run is active, so there is nothing to cancel and FCancelled keeps its
  // value.
  if (FAvailable) return;
  // The printer first: a background creation that sees the report
  // cancelled may free it.
  if (TQRPrinter* p = QRPrinter()) p->Cancel();
  FCancelled = true;
}

void TCustomQuickRep::SetHideBands(bool Value) {
  if (Value == FHideBands) return;
  FHideBands = Value;
  SetBandValues();
}

void TCustomQuickRep::SetRotateBands(int Value) {
  if (Value == FRotateBands) return;
  FRotateBands = Value;
  // The rebuild sorts by type before it rotates, so the value is a total and not a further turn:
  // going from 1 to 2 makes two moves from the sorted order.
  RebuildBandList();
  SetBandValues();
}

void TCustomQuickRep::SetUnits(TQRUnit Value) {
  if (!FPage) return;
  FPage->SetUnits(Value);
  if (FBandList)
    for (TQRCustomBand* b : *FBandList) b->SetBandUnits(Value);
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TQRPrintable*>(Controls(i))) p->SetUnits(Value);
}

void TCustomQuickRep::AddNotifyClient(TQRPrintable* Value) {
  if (FController) FController->AddNotifyClient(Value);
}

void TCustomQuickRep::Execute() {
  if (FController) FController->Execute();
}

HRESULT TCustomQuickRep::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvInitialExpressionsPrepared::IID) return FInitialPrepared.QueryInterface(iid, obj);
  if (iid == IZvFinalExpressionsPrepared::IID) return FFinalPrepared.QueryInterface(iid, obj);
  if (iid == IZvInvalidPageExpressionPrepared::IID) return FInvalidPagePrepared.QueryInterface(iid, obj);
  return TQRBasePanel::QueryInterface(iid, obj);
}

void TCustomQuickRep::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TQRBasePanel::GetChildren(Proc, Root);
  // The base call passes on the visual children. When the report is itself the root being written,
  // the components it owns that have no parent are added here, or they would be missing from the
  // stream.
  if (Root == this)
    for (int i = 0; i < ComponentCount(); ++i)
      if (!Components(i)->HasParent()) Proc(Components(i));
}

void TCustomQuickRep::KeyUp(uint16_t& Key, TShiftState Shift) {
  // Keys held down while the report works are not replayed afterwards.
  MSG m;
  constexpr UINT kUniChar = 0x0109;  // WM_UNICHAR, the last keyboard message
  // The zero window handle takes keyboard messages for any window of this thread, and PM_REMOVE
  // discards them unhandled.
  while (PeekMessageW(m, 0, WM_KEYDOWN, kUniChar, PM_REMOVE)) {
  }
}

void TCustomQuickRep::Loaded() {
  // The base call has to come first: it ends the loading state, during which SetBandValues returns
  // early and RebuildBandList skips the controller's bands.
  TQRBasePanel::Loaded();
  ApplyStreamedFontSize();
  RebuildBandList();
  SetBandValues();
}

void TCustomQuickRep::DefineProperties(TFiler* Filer) {
  TQRBasePanel::DefineProperties(Filer);
  DefineFontSize(Filer);
}

void TCustomQuickRep::Notification(TComponent* AComponent, TOperation Operation) {
  // Something the report knows goes: a creation in the background must not
  // meet it half gone.
  if (Operation == opRemove) StopBackgroundCreation();
  TQRBasePanel::Notification(AComponent, Operation);
}

// ---------------------------------------------------------------------------
// Band layout on the design surface

void TCustomQuickRep::SetZoom(int Value) {
  // Values outside 1 to 300 are ignored, not clamped: 0 or 400 leaves the zoom as it was.
  if (Value < 1 || Value > 300) return;
  TQRBasePanel::SetZoom(Value);
  if (FPage) {
    FPage->Zoom = Value;
    FPage->UpdateParent();
  }
  SetBandValues();
}

void TCustomQuickRep::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compared before the base call, which overwrites the old size.
  bool sized = AWidth != Width() || AHeight != Height();
  TQRBasePanel::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Only custom paper follows the report's size; a named paper keeps its own measures.
  // ParentUpdating stops the loop in which a new page width would resize the report, which would
  // set the page again.
  if (FPage && !FPage->ParentUpdating && sized && FPage->PaperSize() == TQRPaperSize::Custom) {
    FPage->ParentUpdating = true;
    FPage->SaveAndSwitch();
    FPage->SetWidth(AWidth);
    FPage->SetLength(AHeight);
    FPage->Restore();
    FPage->ParentUpdating = false;
  }
  SetBandValues();
}

// Narrows a columnar band, its header and its footer until they fit side by side in aPageWidth; a
// row that fits is left alone. A width of 0 stands for the report's width less both margins.
void TCustomQuickRep::FitColumnarBandsOnPage(TQRCustomBand* ASubDetail, double aPageWidth) {
  const double kMin = 25;
  if (!ASubDetail || !ASubDetail->IsColumnar()) return;
  if (aPageWidth == 0)
    aPageWidth = Width() - QRRound(FPage->LoadUnit(FPage->Native(TQRPage::ixLeftMargin), TQRUnit::Pixels, true)) -
                 QRRound(FPage->LoadUnit(FPage->Native(TQRPage::ixRightMargin), TQRUnit::Pixels, true));
  TQRCustomBand* header = ASubDetail->HeaderBandOf();
  TQRCustomBand* footer = ASubDetail->FooterBandOf();
  double total = ASubDetail->Width() + (header ? header->Width() : 0) + (footer ? footer->Width() : 0);
  if (total <= aPageWidth) return;
  int d = (header ? 1 : 0) + (footer ? 1 : 0);
  double room = aPageWidth - ASubDetail->Width();
  // With a page of 200, a detail of 100 and both neighbours, room is 100. A header of 80 exceeds
  // 100 - 50, so it becomes 25 and the footer 50. A header of 40 stays and the footer gets 60.
  if (room >= kMin * d) {
    if (header && footer) {
      if (header->Width() > room - kMin * d) {
        header->SetWidth(static_cast<int>(kMin));
        room = room / d;
      } else {
        room = room - header->Width();
      }
    } else if (header) {
      header->SetWidth(QRRound(room));
      room = 0;
    }
    if (footer) footer->SetWidth(QRRound(room));
  } else {
    // Too little room beside the detail, so all share equally: page 210 with detail 180, header
    // and footer gives 70 each. A detail alone that is too wide also ends here, as room is
    // negative, and gets the full width.
    int w = QRRound(aPageWidth / (d + 1));
    ASubDetail->SetWidth(w);
    if (header) header->SetWidth(w);
    if (footer) footer->SetWidth(w);
  }
}

// Places the bands on the design surface in list order, with top as the running height and left as
// the position within a columnar row. It does nothing while loading or destroying, so Loaded has
// to call it afterwards.
void TCustomQuickRep::SetBandValues() {
  if (!FPage || !FBandList || IsDestroying() || ComponentState().Contains(csLoading)) return;
  // The last argument depends on whether the index lies after ixTopMargin, so the order of the
  // page's index constants matters here.
  auto px = [this](int AIndex) {
    return FPage->LoadUnit(FPage->Native(AIndex), TQRUnit::Pixels, AIndex > TQRPage::ixTopMargin);
  };
  // Has to be paired with Restore on every way out, which is why the loop sits in a try block that
  // restores and rethrows.
  FPage->SaveAndSwitch();
  try {
    const int lm = QRRound(px(TQRPage::ixLeftMargin));
    int top = QRRound(px(TQRPage::ixTopMargin));
    int left = lm;
    int inner = Width() - QRRound(px(TQRPage::ixLeftMargin) + px(TQRPage::ixRightMargin));
    int space = QRRound(px(TQRPage::ixColumnSpace));
    int n = std::max(1, FPage->Columns());
    // The gaps are taken off before dividing: an inner width of 700 with 3 columns and a space of
    // 10 gives 680 / 3, cut to 226. The minimum of 1 above prevents a division by zero.
    int column = (inner - space * (n - 1)) / n;
    for (TQRCustomBand* b : std::vector<TQRCustomBand*>(FBandList->ToArray())) {
      if (b->Destroying()) continue;
      b->FParentUpdating = true;
      // Clears the flag at the end of each turn, also when the turn is left by an exception, so no
      // band stays marked as being updated by its parent.
      struct TDone {
        TQRCustomBand* B;
        ~TDone() { B->FParentUpdating = false; }
      } done{b};
      auto* master = dynamic_cast<TQRCustomBand*>(MasterOfBand(b));
      bool columnarMaster = master && master->IsColumnar();
      // Hidden bands are set at the page length, below the visible paper, instead of being made
      // invisible.
      b->SetTop(FHideBands ? QRRound(px(TQRPage::ixLength)) : top);
      TQRBandType type = b->BandType();
      // A columnar row shares one top, and only its last band moves top on. With margin 20, a
      // group header of 60 sits at 20 and the detail of 200 at 80; the footer then starts at 280,
      // and left returns to 20 for the next row.
      if (b->IsColumnar()) {
        FitColumnarBandsOnPage(b, column);
        if (b->HeaderBandOf()) b->HeaderBandOf()->SetHeight(b->Height());
        if (b->FooterBandOf()) b->FooterBandOf()->SetHeight(b->Height());
        b->SetLeft(left);
        if (!b->FooterBandOf()) {
          left = lm;
          top += b->Height();
        }
      } else if (type == rbGroupHeader && columnarMaster) {
        b->SetLeft(lm);
        left = b->Left();
      } else if (type == rbGroupFooter && columnarMaster) {
        b->SetLeft(b->AlignFooterBandRight ? lm + QRRound(column - px(TQRPage::ixColumnSpace) - b->Width()) : left);
        left = lm;
        top += b->Height();
      } else {
        b->SetLeft(lm);
        top += b->Height();
      }
      // A child band takes its width rule from the first ancestor that is not a child, so a child
      // of a title spans the page as the title does.
      TQRCustomBand* root = QRNonChildAncestor(b);
      TQRBandType eff = root ? root->BandType() : type;
      bool groupBand = eff == rbGroupHeader || eff == rbGroupFooter;
      if (eff == rbTitle || eff == rbPageHeader || eff == rbPageFooter || eff == rbSummary || eff == rbOverlay ||
          (groupBand && FPage->PrintOrder() == RowByRow)) {
        b->SetWidth(inner);
      } else if (b->IsColumnar()) {
        if (b->FooterBandOf()) left += b->Width();
        else left = lm;
      } else if (!groupBand || !columnarMaster) {
        b->SetWidth(column);
        left = lm;
      } else if (eff == rbGroupHeader) {
        left += b->Width();
      } else {
        // What is left between the master's right edge and the right margin: page 800, margin 20,
        // master at 80 with width 200 leaves 500, so a footer of 600 is cut to 500.
        int room = QRRound(px(TQRPage::ixWidth)) - QRRound(px(TQRPage::ixRightMargin)) - master->Width() -
                   master->Left();
        if (b->Width() > room) b->SetWidth(room);
        // Set again because the width may just have shrunk, and a right-aligned footer is placed
        // by its width.
        b->SetLeft(b->AlignFooterBandRight ? lm + QRRound(column - px(TQRPage::ixColumnSpace) - b->Width())
                                           : master->Left() + master->Width());
      }
    }
  } catch (...) {
    FPage->Restore();
    throw;
  }
  FPage->Restore();
}

// ---------------------------------------------------------------------------
// TQuickRep

TQuickRep::TQuickRep(TComponent* AOwner) : TCustomQuickRep(AOwner, QRMakeController) {}

TQuickRep::~TQuickRep() {
  // The background creation calls this class's operations: it stops before
  // the object stops being one.
  StopBackgroundCreation();
  // The report's own teardown happens in the base destructors; the log
  // brackets what this class holds.
  QRLogGdiDifference(Format(u"TQuickRep.Destroy %0:s", {ReportTitle}), [] {});
}

TDataSet* TQuickRep::DataSet() const {
  auto* c = dynamic_cast<TQRController*>(Controller());
  return c ? c->DataSet() : nullptr;
}

void TQuickRep::SetDataSet(TDataSet* Value) {
  if (auto* c = dynamic_cast<TQRController*>(Controller())) c->SetDataSet(Value);
  // The report asks for notice as well as the controller, since its own Notification also has to
  // react when the data set is freed.
  if (Value) Value->FreeNotification(this);
}

int TQuickRep::RecordNumber() const {
  auto* c = dynamic_cast<TQRController*>(Controller());
  return c ? c->DetailNumber : 0;
}

// Gives 1 when there is no data set, when it is closed and when counting fails, so callers get a
// number instead of an exception.
int TQuickRep::RecordCount() {
  TDataSet* ds = DataSet();
  try {
    if (!ds || !ds->Active()) return 1;
    return ds->RecordCount();
  } catch (...) {
    return 1;
  }
}

// Copies the title, detail and summary bands from the band set into the controller.
// RebuildBandList calls it before the tree is built, and Execute again before a run. A controller
// of another class is left alone.
void TQuickRep::SetControllerBands() {
  auto* c = dynamic_cast<TQRController*>(Controller());
  if (!c) return;
  c->Detail = Bands()->DetailBand();
  c->Header = Bands()->TitleBand();
  c->Footer = Bands()->SummaryBand();
}

void TQuickRep::Execute() {
  QRLogGdiDifference(Format(u"TQuickRep.Execute %0:s", {ReportTitle}), [this] {
    SetControllerBands();
    // Copied at each run, so a handler assigned since the last one reaches the controller.
    if (auto* c = dynamic_cast<TQRController*>(Controller())) c->OnNeedData = OnNeedData;
    TCustomQuickRep::Execute();
  });
}

void TQuickRep::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomQuickRep::Notification(AComponent, Operation);
  // The base call has already stopped a background creation, so the data set is not detached under
  // a running report. If the controller was notified first, DataSet() is null by now and nothing
  // is left to do.
  if (Operation == opRemove && AComponent && AComponent == DataSet() && !IsDestroying()) SetDataSet(nullptr);
}

// ---------------------------------------------------------------------------
// Band set

TQRCustomBand* TQuickRepBands::FindBand(TQRBandType BandType) {
  // With several bands of one type the first in list order is returned, so sorting and rotation
  // can change which one that is.
  if (!FOwner || !FOwner->BandList()) return nullptr;
  for (TQRCustomBand* b : *FOwner->BandList())
    if (b->BandType() == BandType) return b;
  return nullptr;
}

namespace {

// Maps a property index to a band type: 4 gives rbDetail. For an index without a type, such as 5,
// it returns false and leaves AType unset, so GetBand gives null and SetHas does nothing.
bool QRBandSetType(int AIndex, TQRBandType& AType) {
  switch (AIndex) {
    case 1: AType = rbTitle; return true;
    case 2: AType = rbPageHeader; return true;
    case 3: AType = rbColumnHeader; return true;
    case 4: AType = rbDetail; return true;
    case 6: AType = rbPageFooter; return true;
    case 7: AType = rbSummary; return true;
    default: return false;
  }
}

}  // namespace

bool TQuickRepBands::GetHas(int Index) { return GetBand(Index) != nullptr; }

TQRCustomBand* TQuickRepBands::GetBand(int Index) {
  TQRBandType t;
  return QRBandSetType(Index, t) ? FindBand(t) : nullptr;
}

void TQuickRepBands::SetHas(int Index, bool Value) {
  TQRBandType t;
  if (!FOwner || !QRBandSetType(Index, t)) return;
  TQRCustomBand* band = FindBand(t);
  // Nothing happens if the wanted state already holds, so setting true twice does not create a
  // second band.
  if (Value == (band != nullptr)) return;
  if (Value) FOwner->CreateBand(t);
  else band->Free();
}

// ---------------------------------------------------------------------------
// The create-report thread

TQRCreateReportThread::TQRCreateReportThread(TCustomQuickRep* AReport)
    : FQRPrinter(AReport->QRPrinter()), FQuickRep(AReport), FState(AReport->FBGState) {}

// Starts the creation on a detached thread. The thread object deletes itself when Execute ends,
// which can be before this returns, so callers must not rely on the result staying valid.
TQRCreateReportThread* TQRCreateReportThread::Create(TCustomQuickRep* AReport) {
  auto* t = new TQRCreateReportThread(AReport);
  {
    std::lock_guard<std::mutex> g(t->FState->Lock);
    // Set before the thread starts, so a wait right after this call cannot find Running false and
    // return too early.
    t->FState->Running = true;
    AReport->BGThread = t;
  }
  try {
    std::thread([t] { t->Execute(); }).detach();
  } catch (...) {
    // If the thread cannot be started, Execute will not reset the state, and a later
    // WaitForBackground would wait forever. So it is undone here before the error goes on.
    std::lock_guard<std::mutex> g(t->FState->Lock);
    t->FState->Running = false;
    AReport->BGThread = nullptr;
    delete t;
    throw;
  }
  return t;
}

void TQRCreateReportThread::Execute() {
  // A copy of its own keeps mutex and condition alive to the end of this function, even once the
  // report and this object have let go of theirs.
  std::shared_ptr<TZvQRThreadState> state = FState;
  {
    std::lock_guard<std::mutex> g(state->Lock);
    state->Thread = std::this_thread::get_id();
  }
  try {
    FQuickRep->CreateReport(false);
    // A cancelled run gives up its printer; it is deleted here unless someone else holds it.
    if (FQuickRep->Cancelled()) FQuickRep->SetQRPrinter(nullptr);
  } catch (...) {
    // An exception leaving a thread's function would end the program. Handling it here also makes
    // sure the block below runs and waiters are released.
    ApplicationHandleException(FQuickRep);
  }
  {
    // The last writes to the report happen under the lock together with Running = false. A waiter
    // needs the same lock to see the change, so it cannot go on to destroy the report before they
    // are done.
    std::lock_guard<std::mutex> g(state->Lock);
    FQuickRep->PreparingDesignTime = false;
    FQuickRep->BGThread = nullptr;
    state->Running = false;
    state->Thread = std::thread::id();
    state->Ended.notify_all();
  }
  // Nothing of the report is touched from here on: it may be gone.
  delete this;
}

void TCustomQuickRep::CreateReportInBackground() { TQRCreateReportThread::Create(this); }

// Returns at once if nothing runs, and the condition is tested again after each wake-up. It must
// not be called from the creation's own thread, which would wait for itself;
// StopBackgroundCreation checks for that.
void TCustomQuickRep::WaitForBackground() {
  std::shared_ptr<TZvQRThreadState> state = FBGState;
  std::unique_lock<std::mutex> g(state->Lock);
  state->Ended.wait(g, [&] { return !state->Running; });
}
