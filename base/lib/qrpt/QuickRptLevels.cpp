// The levels of a report run: the controllers' preparation and detail
// loop with the group checks, groups, controller bands, sub-details and
// loop bands. Rules: docs/contracts/reports.md ("The run").
#include <cmath>

#include "DB.h"
#include "QRCtrls.h"
#include "QuickRpt.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "qrexpr.h"
#include "ThreadSync.h"
#include "iDataProtection.h"
#include "uDbUtil.h"
#include "uEvalObjResultTypes.h"
#include "uFunc.h"
#include "uRepFunc.h"

namespace {

// Gives null for an entry that is not a group, so callers test the result before using it.
TQRGroup* QRGroupAt(const IRef<IZvList<TQRCustomBand*>>& AList, int AIndex) {
  return dynamic_cast<TQRGroup*>(AList->GetItem(AIndex));
}

// Adds the entry to the error log of the report's printer.
void QRLogError(TCustomQuickRep* AReport, const UnicodeString& AText) {
  // The entry is dropped silently when there is no report, no printer or no log list.
  if (!AReport) return;
  if (TQRPrinter* p = AReport->QRPrinter(); p && p->ReportErrorLogList()) p->ReportErrorLogList()->CreateNewLog(AText);
}

// The first expression of AText (comments removed) and whether more
// followed it.
UnicodeString QRFirstExpression(const UnicodeString& AText, bool& AMore) {
  // Works on a copy, because comment removal and the token call both change the string they are
  // given. For "A; B" the result is "A", and the rest left behind sets AMore.
  UnicodeString rest = AText;
  ZvClearZelvoCommentsFromString(rest);
  UnicodeString first = ZvExpressionToken(rest, u';');
  AMore = !ZRLString::IsBlank(rest);
  return first;
}

const char16_t* const kQRMoreExpressions = u"Více výrazů za sebou není dovoleno.";

// The report's message pump, only on the thread that runs the user
// interface: a background creation never pumps its queue.
void QRProcessMessages(TCustomQuickRep* AReport) {
  TQRPrinter* p = AReport->QRPrinter();
  if (p && p->AllowProcessMessages && TThread::IsMainThread()) Application()->ProcessMessages();
}

}  // namespace

// ---------------------------------------------------------------------------
// Controllers: preparation, the levels before and after, the groups

TQREvResult TQRCustomController::CurrentValue() { return TQREvResult::Error(); }

// Publishes CurrentValue under the constant that Prepare looked up, so expressions can read it by
// name. Without such a constant nothing happens.
void TQRCustomController::UpdateConstant() {
  if (EvConstant) TQREvEnvironment::SetConstant(EvConstant, CurrentValue());
}

// Prepares the whole tree below this controller by recursion, along with its own groups.
// NotifyList is emptied, so clients added earlier are gone afterwards.
void TQRCustomController::Prepare() {
  NotifyList->Clear();
  for (TQRCustomController* c : *PrintBeforeList) c->Prepare();
  for (TQRCustomController* c : *PrintAfterList) c->Prepare();
  for (int i = 0; i < GroupList->GetCount(); ++i)
    if (TQRGroup* g = QRGroupAt(GroupList, i)) g->PrepareGroup();
  // Cleared first, so no pointer from an earlier run remains when the report has no function list
  // now. The lookup goes by the name of OrgOwner.
  EvConstant = nullptr;
  if (ParentReport && ParentReport->Functions() && OrgOwner)
    EvConstant = ParentReport->Functions()->GetConstant(OrgOwner->Name());
}

void TQRCustomController::Unprepare() {
  for (TQRCustomController* c : *PrintBeforeList) c->Unprepare();
  for (TQRCustomController* c : *PrintAfterList) c->Unprepare();
  for (int i = 0; i < GroupList->GetCount(); ++i)
    if (TQRGroup* g = QRGroupAt(GroupList, i)) {
      // The evaluator lets go of the list of data sets that PrepareGroup gave it, so it holds none
      // of them between runs.
      g->GroupEvaluator()->SetDataSetsList(nullptr);
      g->GroupEvaluator()->UnPrepare();
    }
  EvConstant = nullptr;
}

void TQRCustomController::ExecuteBefore() {
  // Runs over a copy of the list, so a change to PrintBeforeList during printing cannot upset the
  // loop.
  for (TQRCustomController* c : std::vector<TQRCustomController*>(PrintBeforeList->ToArray())) c->Execute();
}

void TQRCustomController::ExecuteAfter() {
  for (TQRCustomController* c : std::vector<TQRCustomController*>(PrintAfterList->ToArray())) c->Execute();
}

void TQRCustomController::PrintEmpty() {
  ExecuteBefore();
  ExecuteAfter();
}

// A plain controller has no data to walk through; it only runs the levels before and after it, and
// only when PrintIfEmpty is set.
void TQRCustomController::Execute() {
  if (PrintIfEmpty) PrintEmpty();
}

// Re-evaluates every group after AFirst and flags it.
static void QRBreakInnerGroups(const IRef<IZvList<TQRCustomBand*>>& AGroups, int AFirst) {
  // A new outer group starts its inner groups afresh even if their values stay the same. Their
  // values are taken from the current record now, so the next check compares with the right ones.
  for (int j = AFirst + 1; j < AGroups->GetCount(); ++j)
    if (TQRGroup* inner = QRGroupAt(AGroups, j)) {
      *inner->GroupValue() = inner->EvaluateGroup();
      inner->Reprint = true;
      inner->HasResult = true;
    }
}

// Goes from the outermost group inwards and stops at the first break. With three groups, a change
// in the second leaves the first unflagged and flags the second and third. On true the caller
// prints footers and, on its next pass, headers.
bool TQRCustomController::CheckGroups() {
  // Until PrintGroupHeaders has run for this check, a flagged group counts as a break still to be
  // printed; ReprintGroupHeaders depends on this.
  fBreakHeadersPrinted = false;
  for (int i = 0; i < GroupList->GetCount(); ++i) {
    TQRGroup* g = QRGroupAt(GroupList, i);
    if (!g) continue;
    g->CheckBreak();
    if (g->Reprint) {
      QRBreakInnerGroups(GroupList, i);
      return true;
    }
  }
  return false;
}

// A header repeated on a new page stands on that page: its forced page is
// for the start of its group, not for its repetitions.
static void QRPrintRepeatedHeader(TQRGroup* AGroup) {
  // The detail break is on only while the header prints, and is switched off again at once so that
  // it does not reach the bands after it.
  SetQRDetailBreak(true);
  AGroup->PrintGroupHeader();
  SetQRDetailBreak(false);
}

// Headers go from the outermost group to the innermost. The Reprint flags are left standing; the
// next CheckGroups resets them.
void TQRCustomController::PrintGroupHeaders(bool ARepeated) {
  for (int i = 0; i < GroupList->GetCount(); ++i)
    if (TQRGroup* g = QRGroupAt(GroupList, i); g && g->Reprint) {
      if (ARepeated)
        QRPrintRepeatedHeader(g);
      else
        g->PrintGroupHeader();
    }
  fBreakHeadersPrinted = true;
}

void TQRCustomController::PrintGroupFooters() {
  // Footers close in the reverse order of the headers, so the innermost group ends first.
  for (int i = GroupList->GetCount() - 1; i >= 0; --i)
    if (TQRGroup* g = QRGroupAt(GroupList, i); g && g->Reprint) g->PrintGroupFooter();
}

// After the last record this flags exactly the groups whose footers are still owed. If the last
// check broke at the second of three groups, the footers of the second and third are out already,
// and turning the flags round leaves only the first. Without a break, all groups become flagged.
void TQRCustomController::ToggleGroupBreaks() {
  for (int i = 0; i < GroupList->GetCount(); ++i)
    if (TQRGroup* g = QRGroupAt(GroupList, i)) g->Reprint = !g->Reprint;
}

void TQRCustomController::ReprintOpenGroupHeaders() {
  int first = 0;
  while (first < GroupList->GetCount()) {
    TQRGroup* g = QRGroupAt(GroupList, first);
    // Looks for the outermost group whose header has to be repeated; if none is due, first ends at
    // the count and nothing prints.
    if (g && g->HeaderDueOnNewPage()) break;
    ++first;
  }
  // The groups inside the first one due come with it, as on any new page;
  // those whose header is still to print print it themselves.
  for (int i = first; i < GroupList->GetCount(); ++i)
    if (TQRGroup* g = QRGroupAt(GroupList, i); g && g->InGroup) QRPrintRepeatedHeader(g);
}

void TQRCustomController::ReprintGroupHeaders() {
  // A page begun by the repeated headers themselves repeats nothing more.
  if (fRepeatingHeaders) return;
  // The flag returns to its old value on every way out of the method, the early return included.
  TZvRestore<bool> repeating(fRepeatingHeaders, true);
  // A break whose headers are still to print (the page began before them or
  // inside the footers before them) prints them there itself.
  if (!fBreakHeadersPrinted)
    for (int i = 0; i < GroupList->GetCount(); ++i)
      if (TQRGroup* g = QRGroupAt(GroupList, i); g && g->Reprint) {
        ReprintOpenGroupHeaders();
        return;
      }
  // The order matches the printing order: levels before the detail, then this controller's groups,
  // then the levels after it.
  for (TQRCustomController* c : *PrintBeforeList) c->ReprintGroupHeaders();
  for (int i = 0; i < GroupList->GetCount(); ++i) {
    TQRGroup* g = QRGroupAt(GroupList, i);
    if (!g) continue;
    g->CheckNewPage();
    if (g->Reprint) {
      // CheckNewPage has set only this group's flag. The groups inside it are flagged too, so
      // their headers follow the repeated outer one, and the single call to PrintGroupHeaders
      // below prints them all.
      QRBreakInnerGroups(GroupList, i);
      PrintGroupHeaders(true);
      break;
    }
  }
  for (TQRCustomController* c : *PrintAfterList) c->ReprintGroupHeaders();
}

// ---------------------------------------------------------------------------
// The detail loop

bool TQRController::IsEof(TDataSet* ADataSet) {
  // The common data set reports its end through GetEOF; any other uses the usual Eof.
  if (auto* common = dynamic_cast<TZvCommonDataSet*>(ADataSet)) return common->GetEOF();
  return ADataSet->Eof();
}

// Stands in for the detail loop when there is no data: header, levels before, levels after and
// footer, without detail or group bands.
void TQRController::PrintEmpty() {
  if (ParentReport) ParentReport->PrintBand(Header);
  ExecuteBefore();
  ExecuteAfter();
  if (ParentReport) ParentReport->PrintBand(Footer);
}

// Runs one level of the report. Clearing HasResult makes the first CheckGroups open every group.
// Each pass then prints headers, the levels before, the detail and the levels after, moves on, and
// prints the footers of groups that ended. Groups still open are closed after the loop, followed
// by the footer band.
void TQRController::Execute() {
  // 1.
  for (int i = 0; i < GroupList->GetCount(); ++i)
    if (TQRGroup* g = QRGroupAt(GroupList, i)) g->HasResult = false;
  TCustomQuickRep* r = ParentReport;
  // 2.
  if ((!FDataSet && !OnNeedData) || !r) {
    // Without a data set or a need-data handler there is nothing to loop over. A controller
    // without a report returns here as well, and PrintEmpty then leaves out its header and footer.
    if (PrintIfEmpty) PrintEmpty();
    return;
  }
  const bool designing = ComponentState().Contains(csDesigning);
  // 3.
  bool moreData = true;
  // The count serves only to show progress; it stays 1 when the report is not a TQuickRep.
  int recordCount = 1;
  auto* quickRep = dynamic_cast<TQuickRep*>(r);
  if (FDataSet) {
    if (!FDataSet->Bof()) FDataSet->Refresh();
    moreData = !IsEof(FDataSet);
    if (quickRep) recordCount = quickRep->RecordCount();
    // Printing goes no further than this for an empty data set, because the test of moreData below
    // returns.
    if (!moreData && PrintIfEmpty) PrintEmpty();
  } else if (!designing) {
    // The handler answers through moreData, which is true on this first call and false before each
    // later one. A handler that leaves it alone thus gets one detail. In the designer it is not
    // called at all, which also gives one detail.
    OnNeedData(SelfCheck, moreData);
  }
  // 4.
  DetailNumber = 0;
  if (Detail) Detail->NotifyController = this;
  // 5.
  if (!moreData) return;
  QRProcessMessages(r);
  // Pumping messages can let the user cancel, so the state is read again straight after it.
  if (r->Cancelled()) return;
  r->PrintBand(Header);
  // Only the controller that belongs to the report itself sets this flag. It stays on through the
  // column header, the group headers and the first detail, and is cleared once that detail has
  // printed.
  if (SelfCheck == r) r->NoForceNewPage = true;
  // The column header is printed here only by the report's own controller, and only up to the
  // first page or within a composite report.
  if ((r->PageNumber() <= 1 || CompositeReportRunning()) && SelfCheck == r) {
    TQRCustomBand* columnHeader = r->Bands()->ColumnHeaderBand();
    if (columnHeader && columnHeader->BandEnabled()) {
      r->PrintBand(columnHeader);
      r->NoForceNewPage = true;
    }
  }
  // The result is ignored on purpose: on the first record all groups open, but none has ended, so
  // no footer is due.
  CheckGroups();
  while (moreData) {
    QRProcessMessages(r);
    // A cancelled run leaves at once, without the group footers still open and without the footer
    // band.
    if ((r->QRPrinter() && r->QRPrinter()->Cancelled()) || r->Cancelled()) return;
    // Preparing for the designer stops once the first page is full.
    if (r->PreparingDesignTime && r->PageNumber() > 1) return;
    ++DetailNumber;
    PrintGroupHeaders();
    ExecuteBefore();
    r->PrintBand(Detail);
    r->NoForceNewPage = false;
    ExecuteAfter();
    if (FDataSet) {
      FDataSet->Next();
      moreData = !IsEof(FDataSet);
    } else {
      moreData = false;
      if (!designing) OnNeedData(SelfCheck, moreData);
    }
    // The check reads the record just moved to; the flags it sets drive the footers here and the
    // headers at the start of the next pass.
    if (CheckGroups()) {
      // The footers print while the data set stands on the group's last record.
      if (FDataSet) {
        FDataSet->Prior();
        PrintGroupFooters();
        // Back to the first record of the new group, which the next pass prints.
        FDataSet->Next();
      } else {
        PrintGroupFooters();
      }
    }
    // Only the report's main data set drives the progress, so nested levels do not disturb it, and
    // a record count of zero is kept out of the division. Detail 50 of 200 gives 25.
    if (FDataSet && quickRep && quickRep->DataSet() == FDataSet && recordCount != 0 && r->QRPrinter())
      r->QRPrinter()->SetProgress(DetailNumber * 100 / recordCount);
  }
  // 6.
  ToggleGroupBreaks();
  PrintGroupFooters();
  // 7.
  if (Footer) {
    // Page number 0 means that no page has been started yet, so the footer gets one first.
    if (r->PageNumber() == 0) r->NewPage();
    r->PrintBand(Footer);
  }
  // 8.
  if (quickRep && r->QRPrinter()) r->QRPrinter()->SetProgress(r->QRPrinter()->Progress());
}

// ---------------------------------------------------------------------------
// Groups

TQRGroup::TQRGroup(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRCustomBand(AOwner, AClassName), FGroupValue(std::make_unique<TQREvResult>()) {
  // The group is its own header band, which is why PrintGroupHeader passes the group itself to
  // PrintBand.
  FQRBandType = rbGroupHeader;
  FGroupEvaluator = new TQREvaluator;
}

TQRGroup::~TQRGroup() {
  // Comes first, while the evaluator that a running report uses still exists.
  StopReportCreation();
  delete FGroupEvaluator;
  FGroupEvaluator = nullptr;
}

// Once the prepared expression holds text it takes precedence over FExpression, until it is blank
// again. PrepareGroup fills it from whichever one was in use.
UnicodeString TQRGroup::ExpressionInUse() const {
  return ZRLString::IsBlank(FPreparedExpression) ? FExpression : FPreparedExpression;
}

HRESULT TQRGroup::QueryInterface(const TGUID& iid, void** obj) {
  // The prepared expression's interface is served by a member object; all other interfaces go to
  // the band.
  if (iid == IZvExpressionPrepared::IID) return FExpressionPrepared.QueryInterface(iid, obj);
  return TQRCustomBand::QueryInterface(iid, obj);
}

// The free notification lets Notification clear the pointer when the band is destroyed elsewhere.
// The band replaced is only released from this link, not deleted.
void TQRGroup::SetFooterBand(TQRCustomBand* Value) {
  if (FFooterBand && FFooterBand != Value) FFooterBand->RemoveFreeNotification(this);
  FFooterBand = Value;
  if (Value) {
    Value->SetBandType(rbGroupFooter);
    Value->FreeNotification(this);
  }
}

// Switching on creates a footer band beside the group and needs a report as parent, otherwise
// nothing changes. Switching off deletes the band.
void TQRGroup::SetHasFooterBand(bool Value) {
  if (Value == HasFooterBand()) return;
  if (Value) {
    auto* report = dynamic_cast<TCustomQuickRep*>(Parent());
    if (!report) return;
    TQRBand* footer = report->CreateBand(rbGroupFooter);
    footer->SetParent(Parent());
    SetFooterBand(footer);
  } else {
    TQRCustomBand* footer = FFooterBand;
    // The link is cut before the band is deleted, so the group never holds a pointer to a freed
    // band.
    SetFooterBand(nullptr);
    delete footer;
  }
}

void TQRGroup::SetMaster(TComponent* Value) {
  // Only a report or a controller band can be a master. A null value fails both casts and is
  // ignored, so the link is cleared only through Notification.
  bool accepted = dynamic_cast<TCustomQuickRep*>(Value) || dynamic_cast<TQRControllerBand*>(Value);
  if (!accepted) return;
  if (FMaster && FMaster != Value) FMaster->RemoveFreeNotification(this);
  FMaster = Value;
  // The band lists depend on the masters and are rebuilt at once, except while the report is being
  // destroyed.
  if (FParentReport && !FParentReport->IsDestroying()) {
    FParentReport->RebuildBandList();
    FParentReport->SetBandValues();
  }
  Value->FreeNotification(this);
}

void TQRGroup::SetParent(TWinControl* AParent) {
  TQRCustomBand::SetParent(AParent);
  // A group without a master falls back to the report it is placed on; a master set before is
  // kept.
  if (!FMaster)
    if (auto* report = dynamic_cast<TCustomQuickRep*>(Parent())) SetMaster(report);
}

void TQRGroup::Notification(TComponent* AComponent, TOperation Operation) {
  TQRCustomBand::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FFooterBand) FFooterBand = nullptr;
  if (AComponent == FMaster) FMaster = nullptr;
}

void TQRGroup::PrepareGroup() {
  // 1.
  TQREvaluator* ev = FGroupEvaluator;
  if (FParentReport) {
    // The evaluator gets the report's data sets, functions and report channel before the
    // expression is prepared, so that names in it can be resolved.
    IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
    FParentReport->FillAllDataSetsList(sets);
    ev->SetDataSetsList(sets);
    ev->SetEnvironment(FParentReport->Functions());
    if (FParentReport->Evaluator()) ev->SetReportChannel(FParentReport->Evaluator()->ReportChannel());
  }
  // 2.
  UnicodeString d = GetComponentDescription(this);
  // 3.
  UnicodeString inUse = ExpressionInUse();
  FPreparedExpression = Trim(inUse);
  // 4.-5.
  bool more = false;
  UnicodeString first = QRFirstExpression(inUse, more);
  // More than one expression is logged as an error but does not stop the report; the first one is
  // used.
  if (more)
    QRLogError(FParentReport, u"Chyba ve výrazu (" + d + u"):\r\n" + kQRMoreExpressions + u"\r\n" + FExpression);
  // 6.
  if (ev->Prepared()) ev->UnPrepare();
  // The expression goes in unchanged when it is a single one without comments; otherwise only its
  // cleaned first part is prepared.
  ev->Prepare(Trim(first) != Trim(inUse) ? first : inUse);
  // 7.
  HasResult = false;
  PrintPageNumber = 1;
}

// A data protection error becomes an error value plus a log entry, so the report goes on. Other
// exceptions pass through to the caller.
TQREvResult TQRGroup::EvaluateGroup() {
  try {
    return FGroupEvaluator->Value();
  } catch (const EDataProtection& e) {
    QRLogError(FParentReport, Format(u"Chyba ve výrazu (%s):", {GetComponentDescription(this)}) + FExpression +
                                  u"\r\n" + e.Message());
    return TQREvResult::Error(e.Message());
  }
}

void TQRGroup::CheckBreak() {
  Reprint = false;
  // The first record of a run has nothing to compare with, so it starts the group.
  if (!HasResult) {
    *FGroupValue = EvaluateGroup();
    Reprint = true;
    HasResult = true;
    return;
  }
  TQREvResult v = EvaluateGroup();
  // A change of kind alone is a break: an integer 1 followed by a double 1.0 starts a new group,
  // and so does a value followed by an error.
  if (v.Kind != FGroupValue->Kind) {
    Reprint = true;
  } else {
    switch (v.Kind) {
      case resInt: Reprint = v.intResult != FGroupValue->intResult; break;
      case resDouble: Reprint = v.dblResult != FGroupValue->dblResult; break;
      case resString: Reprint = v.strResult != FGroupValue->strResult; break;
      case resBool: Reprint = v.booResult != FGroupValue->booResult; break;
      // Two errors in a row count as the same value; otherwise every record that fails would print
      // its own header and footer.
      case resError: Reprint = false; break;
    }
  }
  if (Reprint) *FGroupValue = v;
}

// True for an open group that repeats its header and last printed it on a page other than the
// current one.
bool TQRGroup::HeaderDueOnNewPage() const {
  return ReprintOnNewPage && InGroup && FParentReport && PrintPageNumber != FParentReport->PageNumber();
}

void TQRGroup::CheckNewPage() {
  if (HeaderDueOnNewPage()) {
    Reprint = true;
    // The page is noted before the header prints, so a second check on the same page finds nothing
    // due.
    PrintPageNumber = FParentReport->PageNumber();
  } else {
    Reprint = false;
  }
}

void TQRGroup::PrintGroupHeader() {
  if (!FParentReport) return;
  FParentReport->PrintBand(this);
  // The group opens only after its header is out, so a page begun by that header does not repeat
  // it. The page number is also read afterwards, because printing may have moved to a new page.
  InGroup = true;
  PrintPageNumber = FParentReport->PageNumber();
}

void TQRGroup::PrintGroupFooter() {
  if (FParentReport && FFooterBand) FParentReport->PrintBand(FFooterBand);
  // The group closes even without a footer band. While the footer prints it is still open, so a
  // page begun by the footer can repeat the header.
  InGroup = false;
}

// ---------------------------------------------------------------------------
// Controller bands

TQRControllerBand::TQRControllerBand(TComponent* AOwner, const UnicodeString& AClassName,
                                     TQRCustomController* (*AController)(TQRControllerBand*))
    : TQRCustomBand(AOwner, AClassName) {
  // The function runs before the derived band is constructed, so it may keep the pointer but must
  // not use the derived part. The band owns the controller it returns and deletes it in its
  // destructor.
  FController = AController(this);
  FController->SelfCheck = this;
}

TQRControllerBand::~TQRControllerBand() {
  StopReportCreation();
  if (LocalVarCreated && FParentReport && !FParentReport->IsDestroying()) DeleteLocalVariable();
  delete FController;
  FController = nullptr;
}

bool TQRControllerBand::PrintBefore() const { return FController->PrintBefore(); }

void TQRControllerBand::SetPrintBefore(bool Value) {
  if (Value == FController->PrintBefore()) return;
  FController->SetPrintBefore(Value);
  // Moving the controller to the other side of the detail changes the printing order, so the band
  // lists are built again.
  if (FParentReport) {
    FParentReport->RebuildBandList();
    FParentReport->SetBandValues();
  }
}

bool TQRControllerBand::PrintIfEmpty() const { return FController->PrintIfEmpty; }
void TQRControllerBand::SetPrintIfEmpty(bool Value) { FController->PrintIfEmpty = Value; }

void TQRControllerBand::SetMaster(TComponent* Value) {
  if (Value == this) return;
  // Walks up the chain of masters to refuse a circle. If A already hangs under B, giving B the
  // master A leads from A back to B, and the old master stays. The message appears only in the
  // designer. Null is accepted here and detaches the band.
  for (TComponent* m = Value; m;) {
    auto* band = dynamic_cast<TQRControllerBand*>(m);
    if (!band) break;
    if (band == this) {
      if (ComponentState().Contains(csDesigning)) ZvShowMessage(u"", u"Circular linking not allowed");
      return;
    }
    m = band->Master();
  }
  if (FMaster && FMaster != Value) FMaster->RemoveFreeNotification(this);
  FMaster = Value;
  // The band and its controller each hold the master, so both are changed together, as they are in
  // Notification.
  FController->SetMaster(Value);
  if (FParentReport && !FParentReport->IsDestroying()) {
    FParentReport->RebuildBandList();
    FParentReport->SetBandValues();
  }
  if (Value) Value->FreeNotification(this);
}

void TQRControllerBand::SetParent(TWinControl* AParent) {
  TQRCustomBand::SetParent(AParent);
  if (!FMaster)
    if (auto* report = dynamic_cast<TCustomQuickRep*>(Parent())) SetMaster(report);
}

void TQRControllerBand::SetParentReport(TCustomQuickRep* Value) {
  TQRCustomBand::SetParentReport(Value);
  // The variable needs the report's function list, so it is created as soon as a report is known
  // and only if there is none yet.
  if (Value && !LocalVarCreated) CreateLocalVariable();
}

void TQRControllerBand::SetName(const UnicodeString& Value) {
  // The variable is registered under the band's name, so it is removed while the old name still
  // stands and added again under the new one.
  if (LocalVarCreated) DeleteLocalVariable();
  TQRCustomBand::SetName(Value);
  if (FParentReport) CreateLocalVariable();
}

void TQRControllerBand::CreateLocalVariable() {
  UnicodeString value = GetLocalVariableValue();
  // An empty value means that this kind of band has no variable of its own.
  if (value.empty() || !FParentReport || !FParentReport->Functions() || Name().empty()) return;
  FParentReport->Functions()->AddFunction(Name(), value);
  LocalVarCreated = true;
}

void TQRControllerBand::DeleteLocalVariable() {
  if (FParentReport && FParentReport->Functions() && !Name().empty())
    FParentReport->Functions()->DeleteFunction(Name());
  LocalVarCreated = false;
}

void TQRControllerBand::RegisterOwnBands() {
  if (FParentReport) FParentReport->RegisterBand(this);
}

void TQRControllerBand::Notification(TComponent* AComponent, TOperation Operation) {
  TQRCustomBand::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMaster) {
    FMaster = nullptr;
    if (FController) FController->SetMaster(nullptr);
  }
}

// ---------------------------------------------------------------------------
// Sub-details

namespace {

TQRCustomController* QRMakeSubDetailController(TQRControllerBand* ABand) {
  auto* c = new TQRController(ABand);
  // The band is the detail of its own controller, so each record printed is one print of this
  // band.
  c->Detail = ABand;
  return c;
}

TQRCustomController* QRMakeLoopController(TQRControllerBand* ABand) {
  auto* c = new TQRLoopController(ABand);
  c->Detail = ABand;
  return c;
}

}  // namespace

TQRSubDetail::TQRSubDetail(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRControllerBand(AOwner, AClassName, QRMakeSubDetailController) {
  FQRBandType = rbSubDetail;
  FBands = new TQRSubDetailGroupBands(this);
}

TQRSubDetail::~TQRSubDetail() {
  StopReportCreation();
  delete FBands;
  FBands = nullptr;
}

TDataSet* TQRSubDetail::DataSet() const {
  auto* c = dynamic_cast<TQRController*>(FController);
  return c ? c->DataSet() : nullptr;
}

void TQRSubDetail::SetDataSet(TDataSet* Value) {
  if (auto* c = dynamic_cast<TQRController*>(FController)) c->SetDataSet(Value);
  if (Value) Value->FreeNotification(this);
}

// The cast is unchecked; it holds because QRMakeSubDetailController is what the constructor
// passes, and that makes a TQRController.
TQROnNeedDataEvent& TQRSubDetail::OnNeedData() { return static_cast<TQRController*>(FController)->OnNeedData; }

TQRCustomBand* TQRSubDetail::HeaderBand() const {
  auto* c = dynamic_cast<TQRController*>(FController);
  return c ? c->Header : nullptr;
}

TQRCustomBand* TQRSubDetail::FooterBand() const {
  auto* c = dynamic_cast<TQRController*>(FController);
  return c ? c->Footer : nullptr;
}

void TQRSubDetail::SetHeaderBand(TQRCustomBand* Value) {
  auto* c = dynamic_cast<TQRController*>(FController);
  if (!c) return;
  // The band is stored in the controller, where the detail loop reads it. Both the sub-detail and
  // the controller ask to be told when it is freed.
  c->Header = Value;
  if (Value) {
    Value->SetBandType(rbGroupHeader);
    Value->FreeNotification(this);
    Value->FreeNotification(c);
  }
}

void TQRSubDetail::SetFooterBand(TQRCustomBand* Value) {
  auto* c = dynamic_cast<TQRController*>(FController);
  if (!c) return;
  c->Footer = Value;
  if (Value) {
    Value->SetBandType(rbGroupFooter);
    Value->FreeNotification(this);
    Value->FreeNotification(c);
  }
}

// Columnar printing allows no child bands, so they are taken from the sub-detail, its header and
// its footer. Switching it off again does not bring them back.
void TQRSubDetail::SetColumnarSubDetail(bool Value) {
  FColumnarSubDetail = Value;
  if (!Value) return;
  SetHasChild(false);
  if (HeaderBand()) HeaderBand()->SetHasChild(false);
  if (FooterBand()) FooterBand()->SetHasChild(false);
}

void TQRSubDetail::AddNotifyClient(TQRPrintable* APrintable) { FController->AddNotifyClient(APrintable); }

void TQRSubDetail::RegisterOwnBands() {
  if (Destroying() || !FParentReport) return;
  // Registered in printing order: header, detail, footer.
  FParentReport->RegisterBand(HeaderBand());
  FParentReport->RegisterBand(this);
  FParentReport->RegisterBand(FooterBand());
}

void TQRSubDetail::Notification(TComponent* AComponent, TOperation Operation) {
  TQRControllerBand::Notification(AComponent, Operation);
  // Header, footer and data set are all read through the controller, so without one there is
  // nothing to clear.
  if (Operation != opRemove || !FController) return;
  if (AComponent == FooterBand()) SetFooterBand(nullptr);
  if (AComponent == HeaderBand()) SetHeaderBand(nullptr);
  if (AComponent && AComponent == DataSet()) SetDataSet(nullptr);
}

bool TQRSubDetailGroupBands::HasHeader() const { return FOwner->HeaderBand() != nullptr; }
bool TQRSubDetailGroupBands::HasFooter() const { return FOwner->FooterBand() != nullptr; }
TQRCustomBand* TQRSubDetailGroupBands::HeaderBand() const { return FOwner->HeaderBand(); }
TQRCustomBand* TQRSubDetailGroupBands::FooterBand() const { return FOwner->FooterBand(); }

namespace {

// Makes (of AType) or frees the band the sub-detail holds through AGet/ASet.
void QRSwitchSubDetailBand(TQRSubDetail* AOwner, bool AValue, TQRBandType AType,
                           TQRCustomBand* (TQRSubDetail::*AGet)() const,
                           void (TQRSubDetail::*ASet)(TQRCustomBand*)) {
  TQRCustomBand* band = (AOwner->*AGet)();
  if (AValue == (band != nullptr)) return;
  if (AValue) {
    // A band can be made only when the sub-detail is placed on a report; otherwise the request has
    // no effect.
    if (auto* report = dynamic_cast<TCustomQuickRep*>(AOwner->Parent())) (AOwner->*ASet)(report->CreateBand(AType));
  } else {
    (AOwner->*ASet)(nullptr);
    delete band;
  }
}

}  // namespace

void TQRSubDetailGroupBands::SetHasHeader(bool Value) {
  QRSwitchSubDetailBand(FOwner, Value, rbGroupHeader, &TQRSubDetail::HeaderBand, &TQRSubDetail::SetHeaderBand);
}

void TQRSubDetailGroupBands::SetHasFooter(bool Value) {
  QRSwitchSubDetailBand(FOwner, Value, rbGroupFooter, &TQRSubDetail::FooterBand, &TQRSubDetail::SetFooterBand);
}

// ---------------------------------------------------------------------------
// Loop bands

TQRLoopController::TQRLoopController(TComponent* AOwner) : TQRCustomController(AOwner) {
  FEvaluator = new TQREvaluator;
}

TQRLoopController::~TQRLoopController() {
  delete FEvaluator;
  FEvaluator = nullptr;
}

// The value published to expressions is the zero-based number of the current repetition.
TQREvResult TQRLoopController::CurrentValue() { return TQREvResult::Int(Count); }

void TQRLoopController::Prepare() {
  // The base class comes first, since it finds the constant that UpdateConstant writes to. The
  // count expression is not prepared here; Execute evaluates it anew each time.
  TQRCustomController::Prepare();
  if (ParentReport) {
    FEvaluator->SetEnvironment(ParentReport->Functions());
    IRef<IZvList<TDataSet*>> sets = CFxCollectionsFactory<TDataSet*>::NewList();
    ParentReport->FillAllDataSetsList(sets);
    FEvaluator->SetDataSetsList(sets);
    if (ParentReport->Evaluator()) FEvaluator->SetReportChannel(ParentReport->Evaluator()->ReportChannel());
  }
}

void TQRLoopController::RegisterBands() {
  if (!ParentReport) return;
  for (TQRCustomController* c : *PrintBeforeList) c->RegisterBands();
  ParentReport->RegisterBand(Detail);
  for (TQRCustomController* c : *PrintAfterList) c->RegisterBands();
}

// Evaluates the count on every call, so it can follow the master's current record, and then prints
// the detail that many times with the levels around it.
void TQRLoopController::Execute() {
  TCustomQuickRep* r = ParentReport;
  if (!r) return;
  // 1.
  bool more = false;
  UnicodeString first = QRFirstExpression(PrintCountCondition, more);
  if (more)
    QRLogError(r, u"Chyba ve výrazu (" + GetComponentDescription(Detail) + u"):\r\n" + kQRMoreExpressions + u"\r\n" +
                      PrintCountCondition);
  // 2.
  if (ZRLString::IsBlank(first)) first = u"0";
  // 3.
  TZvEvalDisplayResult res = FEvaluator->EvalDisplay(first, u"");
  double v = 0;
  res.ResultExtend(v);
  int n = 0;
  // 4. A count no int holds is refused as a failed expression is, never
  // converted.
  UnicodeString error = res.ExceptionError;
  // The result is rounded to a whole number first; in the default rounding mode 2.5 gives 2 and
  // 3.5 gives 4. An evaluation error skips the conversion, and in either case of failure the band
  // prints no repetitions and the error is logged.
  if (res.IsError() || !QRRepetitionCount(std::nearbyint(v), n, error)) {
    n = 0;
    QRLogError(r, u"Chyba ve výrazu pro počet opakování (Cyklický pruh):\r\n" + PrintCountCondition + u"\r\n" + error);
  }
  // 5.
  for (int i = 0; i < n; ++i) {
    if (r->Cancelled()) break;
    Count = i;
    // Done before the levels and the detail print, so their expressions see this repetition. A
    // count of 3 shows them 0, 1 and 2.
    UpdateConstant();
    ExecuteBefore();
    r->PrintBand(Detail);
    ExecuteAfter();
  }
  // 6.
  Count = 0;
}

TQRLoopBand::TQRLoopBand(TComponent* AOwner, const UnicodeString& AClassName)
    : TQRControllerBand(AOwner, AClassName, QRMakeLoopController) {
  FQRBandType = rbSubDetail;
}

// Unchecked cast; the constructor passes QRMakeLoopController, which makes a TQRLoopController.
TQRLoopController* TQRLoopBand::LoopController() const { return static_cast<TQRLoopController*>(FController); }
const UnicodeString& TQRLoopBand::PrintCountCondition() const { return LoopController()->PrintCountCondition; }
void TQRLoopBand::SetPrintCountCondition(const UnicodeString& Value) { LoopController()->PrintCountCondition = Value; }
int TQRLoopBand::PrintCount() const { return LoopController()->PrintCount; }
void TQRLoopBand::SetPrintCount(int Value) { LoopController()->PrintCount = Value; }
int64_t TQRLoopBand::Count() const { return LoopController()->Count; }
TQREvaluator* TQRLoopBand::LoopEvaluator() const { return LoopController()->Evaluator(); }
// A value that is never empty, so a loop band on a report gets its variable as soon as it has a
// name; it starts from the current count.
UnicodeString TQRLoopBand::GetLocalVariableValue() { return IntToStr(Count()); }
