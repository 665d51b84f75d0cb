// The printable control base and its size objects.
#include <mutex>

#include "Filer.h"
#include "Metafile.h"
#include "QuickRpt.h"
#include "WinApi.h"
#include "iZRLScope.h"

namespace {

// Guards both hooks below. Setters and callers hold it just long enough to swap or copy a hook,
// never while one runs.
std::mutex gQRSelectionLock;
TZvQRSelectionProbe gQRSelectionProbe;
TZvQRFocusFrameHook gQRFocusFrameHook;

bool QRHorizontalIndex(int AIndex) {
  return AIndex == TQRPrintableSize::ixLeft || AIndex == TQRPrintableSize::ixWidth;
}

}  // namespace

// Hands back the probe that was installed before, so a caller can put it back later. An empty
// probe switches the query off.
TZvQRSelectionProbe ZvSetQRSelectionProbe(TZvQRSelectionProbe AProbe) {
  std::lock_guard<std::mutex> g(gQRSelectionLock);
  std::swap(gQRSelectionProbe, AProbe);
  return AProbe;
}

// Clears both results first, so without a probe the caller gets false, not selected and a count of
// 0.
bool QRControlInEditor(TControl* AControl, bool& ASelected, int& ACount) {
  TZvQRSelectionProbe probe;
  {
    // The probe is copied under the lock and called after it is released. std::mutex is not
    // recursive, so a probe that installed another one while the lock was held would deadlock.
    std::lock_guard<std::mutex> g(gQRSelectionLock);
    probe = gQRSelectionProbe;
  }
  ASelected = false;
  ACount = 0;
  return probe && probe(AControl, ASelected, ACount);
}

TZvQRFocusFrameHook ZvSetQRFocusFrameHook(TZvQRFocusFrameHook AHook) {
  std::lock_guard<std::mutex> g(gQRSelectionLock);
  std::swap(gQRFocusFrameHook, AHook);
  return AHook;
}

void QRUpdateFocusFrame(TControl* AControl) {
  TZvQRFocusFrameHook hook;
  {
    std::lock_guard<std::mutex> g(gQRSelectionLock);
    hook = gQRFocusFrameHook;
  }
  if (hook) hook(AControl);
}

// ---------------------------------------------------------------------------
// Size objects

TQRPrintableSize::TQRPrintableSize(TQRPrintable* AParent) : Parent(AParent) {}

double TQRPrintableSize::GetByIndex(int Index) {
  double v = LoadUnit(FValues[Index], Units(), QRHorizontalIndex(Index));
  // Zoom counts for pixels alone: a width of 80 pixels on a panel at zoom 50 reads as 40. Other
  // units, and a control whose parent is no TQRBasePanel, give the plain value.
  if (Units() == TQRUnit::Pixels && Parent)
    if (auto* panel = dynamic_cast<TQRBasePanel*>(Parent->Parent())) v = v * panel->Zoom() / 100;
  return v;
}

void TQRPrintableSize::SetByIndex(int Index, double Value) {
  // An index out of range stores nothing, but the control's bounds are still applied again below.
  if (Index >= 0 && Index <= ixWidth)
    FValues[Index] = SaveUnit(FValues[Index], Value, Units(), QRHorizontalIndex(Index));
  UpdateParent();
}

// Pushes the stored sizes to the control as rounded pixels. ParentUpdating tells
// TQRPrintable::SetBounds that the call comes from here; without it the rounded pixels would be
// written back over the exact sizes.
void TQRPrintableSize::UpdateParent() {
  if (!Parent) return;
  ParentUpdating = true;
  TZvScopeExit atEnd([&] { ParentUpdating = false; });
  Parent->SetBounds(QRRound(LoadUnit(FValues[ixLeft], TQRUnit::Pixels, true)),
                    QRRound(LoadUnit(FValues[ixTop], TQRUnit::Pixels, false)),
                    QRRound(LoadUnit(FValues[ixWidth], TQRUnit::Pixels, true)),
                    QRRound(LoadUnit(FValues[ixHeight], TQRUnit::Pixels, false)));
}

// Expects as many floats as FValues holds, in the order WriteValues wrote them. The control does
// not move yet; TQRPrintable::Loaded applies the sizes.
void TQRPrintableSize::ReadValues(TReader& Reader) {
  Reader.ReadListBegin();
  for (double& v : FValues) v = Reader.ReadFloat();
  Reader.ReadListEnd();
}

void TQRPrintableSize::WriteValues(TWriter& Writer) {
  Writer.WriteListBegin();
  for (double v : FValues) Writer.WriteFloat(v);
  Writer.WriteListEnd();
}

TQRValueSize::TQRValueSize(TQRPrintable* AParent) : FParent(AParent) {}

double TQRValueSize::Value() {
  double v = LoadUnit(FValue, Units(), true);
  if (Units() == TQRUnit::Pixels && FParent)
    if (auto* panel = dynamic_cast<TQRBasePanel*>(FParent->Parent())) v = v * panel->Zoom() / 100;
  return v;
}

void TQRValueSize::SetValue(double AValue) {
  FValue = SaveUnit(FValue, AValue, Units(), true);
  UpdateParent();
}

// Pixels whatever the current unit is, and without the panel zoom that Value applies.
int TQRValueSize::ValueInPixels() { return QRRound(LoadUnit(FValue, TQRUnit::Pixels, true)); }

void TQRValueSize::ReadValues(TReader& Reader) {
  Reader.ReadListBegin();
  FValue = Reader.ReadFloat();
  Reader.ReadListEnd();
}

void TQRValueSize::WriteValues(TWriter& Writer) {
  Writer.WriteListBegin();
  Writer.WriteFloat(FValue);
  Writer.WriteListEnd();
}

// ---------------------------------------------------------------------------
// Printable

TQRPrintable::TQRPrintable(TComponent* AOwner, const UnicodeString& AClassName) : TCustomControl(AOwner) {
  ReleaseHold();
  QuickRptInitialization();
  if (AOwner) SetName(QRUniqueName(AOwner, AClassName.substr(1)));
  // Made before the height and width are set below, since SetBounds records bounds in FSize when
  // there is one.
  FSize = new TQRPrintableSize(this);
  FFrame = new TQRFrame;
  FFrame->SetParent(this);
  SetColor(clWhite);
  fEnabled = true;
  SetHeight(10);
  SetWidth(10);
  FAlignment = taLeftJustify;
  FAlignToBand = false;
  FPrintFinished = true;
  FIsPrinting = false;
}

TQRPrintable::~TQRPrintable() {
  // Printed by a creation in the background: that ends first.
  if (FParentReport) FParentReport->StopBackgroundCreation();
  delete FSize;
  // SetBounds takes a null FSize as the sign to go straight to the base class, so the pointer must
  // not be left dangling.
  FSize = nullptr;
  delete FFrame;
  FFrame = nullptr;
  TakeHold();
}

// Takes ownership: the old frame is deleted and the new one is freed by this control, so the
// caller must not free it. Null or the present frame changes nothing but still repaints.
void TQRPrintable::SetFrame(TQRFrame* Value) {
  if (Value && Value != FFrame) {
    delete FFrame;
    FFrame = Value;
  }
  Invalidate();
}

// Copies the values and leaves Value with its caller, unlike SetFrame. Both sides use native units
// during the copy, so nothing is converted or rounded on the way; the unit in use is put back
// afterwards.
void TQRPrintable::SetSize(TQRPrintableSize* Value) {
  if (!Value || Value == FSize) return;
  TQRUnit u = FSize->Units();
  FSize->SetUnits(TQRUnit::Native);
  for (int i = 0; i <= TQRPrintableSize::ixWidth; ++i) FSize->SetByIndex(i, Value->Native(i));
  FSize->SetUnits(u);
}

void TQRPrintable::SetZoom(int Value) {
  FSize->Zoom = Value;
  FSize->UpdateParent();
}

void TQRPrintable::SetTransparent(bool Value) {
  if (Value) ControlStyle().Exclude(csOpaque);
  else ControlStyle().Include(csOpaque);
  Invalidate();
}

void TQRPrintable::Loaded() {
  TCustomControl::Loaded();
  FSize->UpdateParent();
  // A bound that is still 0 after the stored sizes were applied falls back to the one SetBounds
  // noted during loading. With a stored left of 0 and a noted 40, the control goes to 40.
  if (Left() == 0 && LoadedLeft != 0) SetLeft(LoadedLeft);
  if (Top() == 0 && LoadedTop != 0) SetTop(LoadedTop);
  if (Width() == 0 && LoadedWidth != 0) SetWidth(LoadedWidth);
  if (Height() == 0 && LoadedHeight != 0) SetHeight(LoadedHeight);
}

void TQRPrintable::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!FSize) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  // Called back from UpdateParent: the sizes already hold these bounds, so just the window control
  // moves.
  if (FSize->ParentUpdating) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (FParentReport) FParentReport->Modify();
  } else if (ComponentState().Contains(csLoading) || (FParentReport && FParentReport->PreparingDesignTime)) {
    // Only a bound the stream gives counts: the reader and the parent also
    // pass the bounds the control already has (those of a new control), and
    // a control saved at 0 would be moved there by them.
    if (ALeft && ALeft != Left()) LoadedLeft = ALeft;
    if (ATop && ATop != Top()) LoadedTop = ATop;
    if (AWidth && AWidth != Width()) LoadedWidth = AWidth;
    if (AHeight && AHeight != Height()) LoadedHeight = AHeight;
  } else {
    bool changed = false;
    FSize->SaveAndSwitch();
    {
      TZvScopeExit atEnd([&] { FSize->Restore(); });
      // Writes just the bounds that differ. A stored width of 10.4 pixels shows as 10, and a plain
      // move leaves it at 10.4 instead of cutting it to 10.
      if (AHeight != Height()) FSize->SetHeight(AHeight), changed = true;
      if (AWidth != Width()) FSize->SetWidth(AWidth), changed = true;
      if (ATop != Top()) FSize->SetTop(ATop), changed = true;
      if (ALeft != Left()) FSize->SetLeft(ALeft), changed = true;
    }
    // In the layout designer the form that holds the editor learns of it.
    if (changed && Parent() && Parent()->Parent() && Parent()->Parent()->Parent())
      if (auto* host = dynamic_cast<TWinControl*>(Parent()->Parent()->Parent()->Owner()))
        PostMessageW(host->Handle(), WM_QR_BOUNDSCHANGED, 0, 0);
  }
  // AlignToParentBand moves the control through SetLeft, which can lead back here; AlignUpdating
  // stops the recursion.
  if (FAlignToBand && !AlignUpdating) AlignToParentBand();
}

// Unit, report and zoom come from the new parent, either a report or a band. With any other
// parent, or null, they stay as they were.
void TQRPrintable::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  if (auto* rep = dynamic_cast<TQuickRep*>(AParent)) {
    FSize->SetUnits(rep->Units());
    FParentReport = rep;
    FSize->ParentReport = rep;
    SetZoom(rep->Zoom());
  } else if (auto* band = dynamic_cast<TQRCustomBand*>(AParent)) {
    FSize->SetUnits(band->GetBandUnits());
    // A band that has no report yet passes on its unit alone.
    if (band->ParentReport()) {
      FParentReport = band->ParentReport();
      FSize->ParentReport = FParentReport;
      SetZoom(FParentReport->Zoom());
    }
  }
}

void TQRPrintable::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  if (FAlignToBand) AlignToParentBand();
  Invalidate();
}

// Switching it off leaves the control where it is, as AlignToParentBand then returns at once.
void TQRPrintable::SetAlignToBand(bool Value) {
  FAlignToBand = Value;
  AlignToParentBand();
}

// Left alignment works in any parent, right and centre need a band. In a band 700 wide, a control
// 101 wide goes to 599 for right and to 299 for centre, the half pixel being dropped.
void TQRPrintable::AlignToParentBand() {
  if (!FAlignToBand) return;
  AlignUpdating = true;
  TZvScopeExit atEnd([&] { AlignUpdating = false; });
  auto* band = dynamic_cast<TQRCustomBand*>(Parent());
  if (FAlignment == taLeftJustify) SetLeft(0);
  else if (band && FAlignment == taRightJustify) SetLeft(band->Width() - Width());
  else if (band && FAlignment == taCenter) SetLeft((band->Width() - Width()) / 2);
}

bool TQRPrintable::IsEnabledForPrint() { return fEnabled || !Visible(); }

void TQRPrintable::Prepare() {
  FIsPrinting = true;
  // Fetched at each Prepare because the report makes a new printer for its runs.
  FQRPrinter = FParentReport ? FParentReport->QRPrinter() : nullptr;
}

void TQRPrintable::Notify(TQRCustomController* Sender, int Operation) {
  if (Operation == 2) AlignToParentBand();
}

// Draws the frame and nothing else, so a control without frame lines, report or printer leaves no
// output here.
void TQRPrintable::Print(int OfsX, int OfsY) {
  if (!FFrame->AnyFrame() || !FParentReport) return;
  TQRPrinter* printer = FParentReport->QRPrinter();
  if (!printer) return;
  TMetafileCanvas* canvas = printer->Canvas();
  // clWindowText follows the desktop's colour scheme, so it is replaced by black for the page.
  if (canvas && canvas->Font.Color() == clWindowText) canvas->Font.SetColor(clBlack);
  // Each edge is converted from its own summed position, not from a scaled width, so controls that
  // share an edge also share it on the page.
  TRect r = Rect(printer->XPos(OfsX + FSize->Left()), printer->YPos(OfsY + FSize->Top()),
                 printer->XPos(OfsX + FSize->Left() + FSize->Width()),
                 printer->YPos(OfsY + FSize->Top() + FSize->Height()));
  FFrame->PrintIt(FParentReport, canvas, r, printer->XFactor(), printer->YFactor());
}

void TQRPrintable::Paint() {
  TZvCanvas* target = Canvas();
  if (!target) return;
  TCanvas canvas(target);
  if (canvas.Font.Color() == clWindowText) canvas.Font.SetColor(clBlack);
  // Set by Prepare; while it holds, nothing is drawn on screen.
  if (FIsPrinting) return;
  int w = Width(), h = Height();
  if (!Transparent()) {
    canvas.Brush.SetColor(clWhite);
    canvas.Brush.SetStyle(bsSolid);
    canvas.FillRect(Rect(0, 0, w, h));
  }
  // Filled in by QRControlInEditor in the condition below, before they are read. The last argument
  // of the corner marks is true when this control is one of several selected.
  int count = 0;
  bool selected = false;
  if (dynamic_cast<TQuickRep*>(Owner()) && QRControlInEditor(this, selected, count))
    QRPaintCornerMarks(canvas, w, h, selected && count > 1);
  // Screen pixels per tenth of a millimetre at 96 pixels per inch, scaled by the zoom: about 0.378
  // at zoom 100 and 0.189 at 50.
  double factor = 96.0 / 254 * Zoom() / 100;
  FFrame->PaintIt(canvas, Rect(0, 0, w, h), factor, factor);
  QRUpdateFocusFrame(this);
}

HRESULT TQRPrintable::QueryInterface(const TGUID& iid, void** obj) {
  // These two interfaces are answered by the FConditionPrepared member, all others by the base
  // class.
  if (iid == IZvConditionPrepared::IID || iid == IZvExpressionPrepared::IID)
    return FConditionPrepared.QueryInterface(iid, obj);
  return TCustomControl::QueryInterface(iid, obj);
}
