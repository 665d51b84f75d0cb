// Report panels, bands, child and link bands and band names.
#include <cmath>

#include "Filer.h"
#include "QRCtrls.h"
#include "QuickRpt.h"
#include "iZCLMessageBox.h"
#include "iZRLScope.h"
#include "qrexpr.h"

namespace {

// SetLinkBand and SetParentBand share this text and call it only while designing; at run time a
// refused link is simply not made.
void QRCircularLinkMessage() { ZCLMessageBox::ShowSimpleMessage(u"Circular linking not allowed", nullptr); }

}  // namespace

// ---------------------------------------------------------------------------
// Base panel

TQRBasePanel::TQRBasePanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  // The hold is given back on both ways out of the constructor. A constructor that throws never
  // gets its own destructor run, so the failing path must release it here before the exception
  // goes on.
  try {
    FFrame = new TQRFrame;
    FFrame->SetParent(this);
  } catch (...) {
    ReleaseHold();
    throw;
  }
  FFontSize = 12;
  FZoom = 100;
  ReleaseHold();
}

TQRBasePanel::~TQRBasePanel() {
  delete FFrame;
  FFrame = nullptr;
  // The panel's own teardown runs under the printing lock (released when
  // the last base goes).
  TakeHold();
}

// Zero is ignored and leaves the former zoom in place. Any other value goes down the whole tree:
// printables take it directly, nested panels pass it on to their own children, and other controls
// are skipped.
void TQRBasePanel::SetZoom(int Value) {
  if (Value == 0) return;
  FZoom = Value;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (auto* p = dynamic_cast<TQRPrintable*>(c)) p->SetZoom(Value);
    else if (auto* panel = dynamic_cast<TQRBasePanel*>(c)) panel->SetZoom(Value);
  }
}

// Walks the children depth first, so printables on nested panels are prepared too.
// UnpreparePrintables makes the same walk and has to reach the same controls, or some would stay
// prepared.
void TQRBasePanel::PreparePrintables() {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (auto* p = dynamic_cast<TQRPrintable*>(c)) p->Prepare();
    else if (auto* panel = dynamic_cast<TQRBasePanel*>(c)) panel->PreparePrintables();
  }
}

void TQRBasePanel::UnpreparePrintables() {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (auto* p = dynamic_cast<TQRPrintable*>(c)) p->Unprepare();
    else if (auto* panel = dynamic_cast<TQRBasePanel*>(c)) panel->UnpreparePrintables();
  }
}

// The design surface's painting stands in QuickRptDesign.cpp.

void TQRBasePanel::DefineFontSize(TFiler* Filer) {
  // The size read is only parked in fStreamedFontSize; ApplyStreamedFontSize puts it on the font
  // after loading. It is written only when the font resolution differs from 96 and the panel has a
  // font of its own.
  Filer->DefineProperty(
      u"FontSize", [this](TReader& R) { fStreamedFontSize = static_cast<int>(R.ReadInteger()); },
      [this](TWriter& W) { W.WriteInteger(Font().Size(QRFontPixelsPerInch)); },
      QRFontPixelsPerInch != 96 && !ParentFont());
}

void TQRBasePanel::ApplyStreamedFontSize() {
  if (ParentFont()) return;
  // Zero means that no size came from the stream, so one is derived from the font height at 96
  // pixels per inch: a height of -16 gives -(-16 * 72 / 96) = 12 points. The field is zeroed
  // afterwards, so a later call derives the size afresh.
  if (fStreamedFontSize == 0) fStreamedFontSize = -QRRound(Font().Height() * 72.0 / 96);
  Font().SetSize(fStreamedFontSize, QRFontPixelsPerInch);
  fStreamedFontSize = 0;
}

// ---------------------------------------------------------------------------
// Bands

TQRCustomBand::TQRCustomBand(TComponent* AOwner, const UnicodeString& AClassName) : TQRBasePanel(AOwner) {
  // The report classes must be registered before a band is built; after the first call this costs
  // next to nothing.
  QuickRptInitialization();
  FSize = new TQRBandSize(this);
  FSize->ParentReport = nullptr;
  // The default name is the class name without its first letter, so TQRBand starts from QRBand,
  // made unique by QRUniqueName. The design name stays empty until GetDesignName first works it
  // out.
  SetName(QRUniqueName(AOwner, AClassName.substr(1)));
  DesignName.clear();
  SetAlign(alNone);
  SetCaption(u"");
  SetColor(clWhite);
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  FEnabled = true;
  ButtonDown = false;
  // Both heights start at 40 because SetBounds and Loaded read 40 as "no height was given". A new
  // default would have to change in all of these places together.
  SetHeight(40);
  LoadedHeight = 40;
  NotifyController = nullptr;
}

TQRCustomBand::~TQRCustomBand() {
  // Background creation has to end before the band leaves the report and its members are freed,
  // since it may still be working with them.
  StopReportCreation();
  // The component's own marking, not the band's query of the same name: the
  // band list is rebuilt below while groups and sub-details still point at
  // this band (they hear of its going only later, from the base), and only
  // the mark keeps it from being registered again.
  TComponent::Destroying();
  if (FParentReport) FParentReport->RemoveBand(this);
  // The size goes only after RemoveBand has returned. The pointer is cleared because SetZoom,
  // SetBounds and GetBandUnits take a null FSize to mean that the band has no size object.
  delete FSize;
  FSize = nullptr;
  delete fEvaluator;
  fEvaluator = nullptr;
}

void TQRCustomBand::StopReportCreation() {
  if (FParentReport) FParentReport->StopBackgroundCreation();
}

// Created on first use and then kept; the band owns it and deletes it in its destructor, so
// callers must not free it.
TQREvaluator* TQRCustomBand::Evaluator() {
  if (!fEvaluator) fEvaluator = new TQREvaluator;
  return fEvaluator;
}

void TQRCustomBand::SetBandEnabled(bool Value) {
  FEnabled = Value;
  Invalidate();
}

// The lengths are carried over in native units, so the copy does not depend on what units either
// band shows. FSize is switched to Native only for the two writes and ends in the units of the
// source. Null and the band's own size object are ignored.
void TQRCustomBand::SetSize(TQRBandSize* Value) {
  if (!Value || Value == FSize) return;
  FSize->SetUnits(Value->Units());
  double len = Value->NativeLength(), width = Value->NativeWidth();
  TQRUnit u = FSize->Units();
  FSize->SetUnits(TQRUnit::Native);
  FSize->SetLength(len);
  FSize->SetWidth(width);
  FSize->SetUnits(u);
}

void TQRCustomBand::SetParent(TWinControl* AParent) {
  // The band leaves its old report's list before it joins a new one. Setting the same parent again
  // skips the removal.
  if (auto* old = dynamic_cast<TCustomQuickRep*>(Parent()); old && AParent != old) old->RemoveBand(this);
  // A band dropped on a band lands beside it.
  if (auto* band = dynamic_cast<TQRCustomBand*>(AParent)) AParent = band->Parent();
  TQRBasePanel::SetParent(AParent);
  if (auto* rep = dynamic_cast<TCustomQuickRep*>(AParent)) {
    // The report is known to the band and to FSize before the zoom is set, because SetZoom ends in
    // FSize->UpdateParent, which then works with the new report.
    SetParentReport(rep);
    rep->AddBand(this);
    FSize->ParentReport = rep;
    SetZoom(rep->Zoom());
  } else {
    SetParentReport(nullptr);
    FSize->ParentReport = nullptr;
  }
}

// Null detaches the band. The value is handed only to printables lying directly on the band, so
// each of them points at the same report as the band does.
void TQRCustomBand::SetParentReport(TCustomQuickRep* Value) {
  FParentReport = Value;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TQRPrintable*>(Controls(i))) p->SetParentReport(Value);
}

void TQRCustomBand::SetBandType(TQRBandType Value) {
  FQRBandType = Value;
  // The list is rebuilt first, as the type has changed, and the band values are then set from the
  // new list. Without a report only the type is kept.
  if (FParentReport) {
    FParentReport->RebuildBandList();
    FParentReport->SetBandValues();
  }
}

void TQRCustomBand::SetZoom(int Value) {
  TQRBasePanel::SetZoom(Value);
  if (!FSize) return;
  // FZoom is used and not Value: the base refuses zero, and the size must then keep the zoom the
  // band really has.
  FSize->Zoom = FZoom;
  FSize->UpdateParent();
}

void TQRCustomBand::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // While loading, bounds are not applied at all; only a height other than 40 is remembered for
  // Loaded. Past this test there are three cases: no report, a change coming from FSize itself,
  // and a change from outside.
  bool loading = ComponentState().Contains(csLoading);
  if (loading || !FSize) {
    if (loading && AHeight != 40) LoadedHeight = AHeight;
    return;
  }
  if (!FParentReport) {
    TQRBasePanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  // FSize is moving the band here, so the bounds go straight to the base. Writing them back into
  // FSize would send the change round again. Printables aligned to the band are told, unless
  // FParentUpdating is set.
  if (FSize->ParentUpdating) {
    TQRBasePanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (!FParentUpdating)
      for (int i = 0; i < ControlCount(); ++i)
        if (auto* p = dynamic_cast<TQRPrintable*>(Controls(i)); p && p->AlignToBand()) p->Notify(nullptr, 2);
    return;
  }
  // A change from outside is turned into lengths: going from a height of 40 to 60 calls
  // SetLength(60) and leaves an unchanged width alone. The scope exit restores the switched units
  // even if a setter throws.
  FSize->SaveAndSwitch();
  {
    TZvScopeExit atEnd([&] { FSize->Restore(); });
    if (AHeight != Height()) FSize->SetLength(AHeight);
    if (AWidth != Width()) FSize->SetWidth(AWidth);
    // Position is not part of FSize and goes to the base directly. Width() and Height() are read
    // again here because the length setters above may have changed them.
    if (ATop != Top() || ALeft != Left()) TQRBasePanel::SetBounds(ALeft, ATop, Width(), Height());
  }
  FParentReport->Modify();
}

void TQRCustomBand::Loaded() {
  TQRBasePanel::Loaded();
  ApplyStreamedFontSize();
  FSize->UpdateParent();
  // The fallback for a band whose height came only through SetBounds: with 75 remembered and the
  // band still at 40 after UpdateParent, it becomes 75. A height that UpdateParent has already
  // changed wins.
  if (LoadedHeight != 40 && Height() == 40) SetHeight(LoadedHeight);
  // The report lays its bands out when it is loaded, while they still load
  // and take no bounds: each band read is laid out again once it can.
  if (FParentReport && !FParentReport->ComponentState().Contains(csLoading)) FParentReport->SetBandValues();
}

void TQRCustomBand::DefineProperties(TFiler* Filer) {
  TQRBasePanel::DefineProperties(Filer);
  DefineFontSize(Filer);
}

void TQRCustomBand::Notification(TComponent* AComponent, TOperation Operation) {
  TQRBasePanel::Notification(AComponent, Operation);
  // SetLinkBand asks for this notice, so a freed band never stays behind as a dangling link.
  if (Operation == opRemove && AComponent == FLinkBand) FLinkBand = nullptr;
}

void TQRCustomBand::SetBandUnits(TQRUnit Units) {
  FSize->SetUnits(Units);
  Invalidate();
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* p = dynamic_cast<TQRPrintable*>(Controls(i))) p->SetUnits(Units);
}

TQRUnit TQRCustomBand::GetBandUnits() const { return FSize ? FSize->Units() : TQRUnit::Native; }

HRESULT TQRCustomBand::QueryInterface(const TGUID& iid, void** obj) {
  for (IZvExpressionPrepared* p : std::initializer_list<IZvExpressionPrepared*>{
           &FConditionPrepared, &FCountPrepared, &FBeforePrepared, &FAfterPrepared})
    if (p->QueryInterface(iid, obj) == S_OK && iid != IZvExpressionPrepared::IID) return S_OK;
  return TQRBasePanel::QueryInterface(iid, obj);
}

// ---------------------------------------------------------------------------
// Child bands and links

TQRCustomBand* TQRCustomBand::ChildBand() {
  // The child is looked up in the report's band list and not stored in the parent, so a band
  // without a report or list has no child here, and a child missing from the list is not found.
  if (!FParentReport || !FParentReport->BandList()) return nullptr;
  for (TQRCustomBand* b : *FParentReport->BandList())
    if (b->BandType() == rbChild)
      if (auto* c = dynamic_cast<TQRChildBand*>(b); c && c->ParentBand() == this) return c;
  return nullptr;
}

void TQRCustomBand::SetHasChild(bool Value) {
  TQRCustomBand* child = ChildBand();
  if (Value && !child) {
    auto* c = new TQRChildBand(Owner());
    c->SetName(QRUniqueName(Owner(), u"ChildBand"));
    // The order matters: SetParent gives the new child its report, and SetParentBand accepts a
    // parent only when the child has one.
    c->SetParent(Parent());
    c->SetParentBand(this);
  } else if (!Value && child) {
    // Closes the gap before the child goes. In a chain A, B, C, removing the child of A hangs C on
    // A and then frees B; otherwise C would lose its parent band along with B.
    if (TQRCustomBand* grandchild = child->ChildBand())
      static_cast<TQRChildBand*>(grandchild)->SetParentBand(this);
    child->Free();
  }
}

void TQRCustomBand::SetLinkBand(TQRCustomBand* Value) {
  // Follows the links from the new value. If A links to B, giving B a link to A walks A, then B,
  // meets this band and keeps the old link. A band cannot link to itself either. LinkedHeight
  // relies on this to come to an end.
  for (TQRCustomBand* b = Value; b; b = b->LinkBand())
    if (b == this) {
      if (ComponentState().Contains(csDesigning)) QRCircularLinkMessage();
      return;
    }
  if (FLinkBand) FLinkBand->RemoveFreeNotification(this);
  FLinkBand = Value;
  if (Value) Value->FreeNotification(this);
}

double TQRCustomBand::LinkedHeight(bool IncludeLinks) {
  double h = FSize->Length();
  // The linked band counts once, by its length in the same units; its
  // control's height on the screen is pixels and would ask for room that
  // is not needed.
  if (IncludeLinks && FLinkBand) h += FLinkBand->LinkedHeight(true);
  return h;
}

UnicodeString TQRCustomBand::GetBandTypeCaption() {
  if (QRClassIs(this, u"TQRLoopBand")) return QRBandTypeCaption(rbOverlay);
  // A group header band that is not itself a TQRGroup belongs to a sub-detail when its master is
  // one, and then gets a caption of its own.
  if (FQRBandType == rbGroupHeader && !QRClassIs(this, u"TQRGroup") && QRClassIs(MasterOfBand(this), u"TQRSubDetail"))
    return u"Hlavička vnořeného detailu";
  if (FQRBandType == rbGroupFooter && QRClassIs(MasterOfBand(this), u"TQRSubDetail"))
    return u"Patička vnořeného detailu";
  return QRBandTypeCaption(FQRBandType);
}

UnicodeString TQRCustomBand::GetBandTypeName() {
  if (QRClassIs(this, u"TQRLoopBand")) return QRBandTypeBaseName(rbOverlay);
  return QRBandTypeBaseName(FQRBandType);
}

UnicodeString TQRCustomBand::GetDesignName() {
  // The name is worked out once and kept, so it does not follow a later change of band type.
  if (!DesignName.empty()) return DesignName;
  UnicodeString base = u"Band";
  switch (FQRBandType) {
    case rbTitle: base = u"Title"; break;
    case rbPageHeader: base = u"PageHeader"; break;
    case rbDetail: base = u"Detail"; break;
    case rbPageFooter: base = u"PageFooter"; break;
    case rbSummary: base = u"Summary"; break;
    case rbGroupHeader: base = QRClassIs(this, u"TQRGroup") ? u"GroupHeader" : u"SubDetailHeader"; break;
    case rbGroupFooter:
      base = QRClassIs(MasterOfBand(this), u"TQRSubDetail") ? u"SubDetailFooter" : u"GroupFooter";
      break;
    case rbSubDetail: base = u"SubDetail"; break;
    case rbColumnHeader: base = u"ColumnHeader"; break;
    case rbOverlay: base = u"LoopBand"; break;
    case rbChild: base = u"Child"; break;
    case rbUnknown: break;
  }
  if (QRClassIs(this, u"TQRLoopBand")) base = u"LoopBand";
  int n = 1;
  // Compares the stored names of the owner's other bands without regard to case: with "detail1"
  // taken, the next detail band becomes Detail2. Bands never asked for their name still have an
  // empty one and block nothing.
  auto taken = [&](const UnicodeString& AName) {
    if (!Owner()) return false;
    for (int i = 0; i < Owner()->ComponentCount(); ++i)
      if (auto* b = dynamic_cast<TQRCustomBand*>(Owner()->Components(i));
          b && b != this && SameText(b->DesignName, AName))
        return true;
    return false;
  };
  while (taken(base + IntToStr(n))) ++n;
  DesignName = base + IntToStr(n);
  return DesignName;
}

// Only for group footers. It finds the TQRGroup whose footer is this band, so the footer of a
// sub-detail gets null.
TQRCustomBand* TQRCustomBand::GetHeaderBand() {
  ZRL_ASSERT_MSG(FQRBandType == rbGroupFooter, Format(u"Typ pruhu \"%s\" není podporován", {GetBandTypeCaption()}));
  if (!FParentReport || !FParentReport->BandList()) return nullptr;
  for (TQRCustomBand* b : *FParentReport->BandList())
    if (QRClassIs(b, u"TQRGroup") && b->FooterBandOf() == this) return b;
  return nullptr;
}

TQRChildBand::TQRChildBand(TComponent* AOwner, const UnicodeString& AClassName) : TQRCustomBand(AOwner, AClassName) {
  FQRBandType = rbChild;
}

void TQRChildBand::SetParentBand(TQRCustomBand* Value) {
  bool circular = false;
  // Climbs from the new parent through child bands and ends at the first band that is not a child.
  // Meeting this band on the way means that it would become its own ancestor.
  for (TQRCustomBand* b = Value; b; b = dynamic_cast<TQRChildBand*>(b) ? static_cast<TQRChildBand*>(b)->ParentBand() : nullptr)
    if (b == this) {
      circular = true;
      break;
    }
  if (circular) {
    if (ComponentState().Contains(csDesigning)) QRCircularLinkMessage();
  } else if (FParentReport) {
    // The free notification moves with the parent, so that Notification can clear the pointer. A
    // band without a report keeps its old parent. The list is not rebuilt for a report that is
    // being destroyed.
    if (FParentBand) FParentBand->RemoveFreeNotification(this);
    FParentBand = Value;
    if (Value) Value->FreeNotification(this);
    if (!FParentReport->IsDestroying()) {
      FParentReport->RebuildBandList();
      FParentReport->SetBandValues();
    }
  }
  // Runs on every path, a refused change included, so the name matches the parent the band really
  // has.
  FParentBandName = FParentBand ? FParentBand->Name() : UnicodeString();
}

void TQRChildBand::Notification(TComponent* AComponent, TOperation Operation) {
  TQRCustomBand::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FParentBand) FParentBand = nullptr;
}

// Climbs to the band that holds the master: a child of a child of a sub-detail gives the
// sub-detail, and a child of a group footer gives that footer's group. A child under a title or a
// page header gives null.
TQRCustomBand* TQRChildBand::GetBandWithMaster() {
  if (!FParentBand) return nullptr;
  switch (FParentBand->BandType()) {
    case rbGroupHeader:
    case rbSubDetail:
      return FParentBand;
    case rbGroupFooter:
      return FParentBand->GetHeaderBand();
    case rbChild:
      if (auto* c = dynamic_cast<TQRChildBand*>(FParentBand)) return c->GetBandWithMaster();
      return nullptr;
    case rbOverlay:
    case rbUnknown:
      ZRL_ASSERT_MSG(false, Format(u"Typ pruhu \"%s\" není podporován", {FParentBand->GetBandTypeCaption()}));
      return nullptr;
    default:
      return nullptr;
  }
}

TQRCustomBand* QRNonChildAncestor(TQRCustomBand* ABand) {
  TQRCustomBand* b = ABand;
  int guard = 0;
  // A child without a parent band is returned as it is, and so is a band of another type. The
  // guard ends the climb after 10000 steps, even in a ring of parents.
  while (b && b->BandType() == rbChild && guard++ < 10000) {
    auto* c = dynamic_cast<TQRChildBand*>(b);
    if (!c || !c->ParentBand()) break;
    b = c->ParentBand();
  }
  return b;
}

// ---------------------------------------------------------------------------
// Merging bands in the editor

void TQRCustomBand::CopySettings(TQRCustomBand* ASource) {
  // The controls are listed first because SetParent below takes them out of the source, which
  // would shift the indexes of a loop running over it.
  std::vector<TControl*> moved;
  for (int i = 0; i < ASource->ControlCount(); ++i) moved.push_back(ASource->Controls(i));
  for (TControl* c : moved) {
    UnicodeString base = c->Name();
    // The name is emptied before the control changes owner, so it cannot clash with one already
    // there; the old name is then made unique in the new owner. Controls that had no name stay
    // without one.
    c->SetName(u"");
    if (c->Owner()) c->Owner()->RemoveComponent(c);
    if (Owner()) Owner()->InsertComponent(c);
    c->SetParent(this);
    if (!base.empty()) c->SetName(QRUniqueName(Owner(), base));
  }
  AlignToBottom = ASource->AlignToBottom;
  SetColor(ASource->Color());
  Font().Assign(&ASource->Font());
  ForceNewColumn = ASource->ForceNewColumn;
  ForceNewPage = ASource->ForceNewPage;
  SetParentFont(ASource->ParentFont());
  // Both bands are left in native units. AssignBand remembers the units of each and puts them
  // back, so other callers must do the same. Only the length is copied, not the width.
  FSize->SetUnits(TQRUnit::Native);
  ASource->FSize->SetUnits(TQRUnit::Native);
  FSize->SetLength(ASource->FSize->NativeLength());
  // Each condition or script travels with its prepared form; copying the text alone would leave
  // this band running the old preparation.
  PrintCountCondition = ASource->PrintCountCondition;
  fPreparedPrintCountCondition = ASource->fPreparedPrintCountCondition;
  PrintCondition = ASource->PrintCondition;
  fPreparedPrintCondition = ASource->fPreparedPrintCondition;
  BeforePrintScript = ASource->BeforePrintScript;
  FPreparedBeforePrintScript = ASource->FPreparedBeforePrintScript;
  AfterPrintScript = ASource->AfterPrintScript;
  FPreparedAfterPrintScript = ASource->FPreparedAfterPrintScript;
  FFrame->Assign(ASource->FFrame);
  DesignName = ASource->DesignName;
}

// The controls are moved and not copied, so ABand is left empty. Null does nothing.
void TQRCustomBand::AssignBand(TQRCustomBand* ABand) {
  if (!ABand) return;
  TQRUnit mine = FSize->Units(), theirs = ABand->FSize->Units();
  CopySettings(ABand);
  FSize->SetUnits(mine);
  ABand->FSize->SetUnits(theirs);
}

TQRCustomBand* TQRCustomBand::InsertAndAssignChild(TQRCustomBand* AInsertedChildBand) {
  if (!AInsertedChildBand) return nullptr;
  auto* old = dynamic_cast<TQRChildBand*>(ChildBand());
  // The old child is detached first, or SetHasChild(true) would find it and create nothing. With A
  // holding C, the new band N goes in between, and hanging C on N gives A, N, C.
  if (old) old->SetParentBand(nullptr);
  SetHasChild(true);
  auto* child = static_cast<TQRChildBand*>(ChildBand());
  child->AssignBand(AInsertedChildBand);
  if (old) old->SetParentBand(child);
  return child;
}

TQRPrintable* TQRCustomBand::AddPrintable(const std::function<TQRPrintable*(TComponent*)>& ACreate) {
  TQRPrintable* p = ACreate(Owner());
  p->SetParent(this);
  // Looks for the furthest right edge among the printables on the band: edges at 120 and 200 put
  // the new one at 210.
  int right = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* q = dynamic_cast<TQRPrintable*>(Controls(i))) right = std::max(right, q->Left() + q->Width());
  p->SetLeft(right + 10);
  return p;
}
