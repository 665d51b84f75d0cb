// The report-layout editor control: event hooking, selection, the mouse
// protocol (press, move, release, double click, right button), resizing,
// moving, the rubber band and placing new controls; the unit's list of
// placeable control classes.
#include <algorithm>
#include <mutex>

#include "DB.h"
#include "Forms.h"
#include "QRCtrls.h"
#include "QREditor.h"
#include "WinApi.h"

namespace {

// Guards the vector behind EditorClasses(). Registration and the copying getter both take it, so a
// reader gets a complete list even while another thread registers.
std::mutex gEditorClassesLock;
// The list is built on first use, so a registration made during static initialization finds it
// whatever the order of the units. It is deliberately never deleted, which keeps it usable during
// exit. The caller must hold gEditorClassesLock.
std::vector<TZvClassRef>& EditorClasses() {
  static std::vector<TZvClassRef>* list = new std::vector<TZvClassRef>;
  return *list;
}

bool QRIsGrabHandle(TObject* Sender) { return dynamic_cast<TGrabHandle*>(Sender) != nullptr; }

// Whether the two rectangles have a non-empty intersection.
bool QRRectsMeet(const TRect& A, const TRect& B) {
  // The comparisons are strict, so rectangles that only share an edge do not meet: 0..10 and
  // 10..20 give max left 10 < min right 10, which is false. An empty rectangle meets nothing.
  return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) && std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

}  // namespace

// A null class is ignored. A class registered twice is listed twice. The lock is released before
// RegisterClass, so the two registrations never nest their locking.
void RegisterEditorControl(TZvClassRef AClass) {
  if (!AClass) return;
  {
    std::lock_guard<std::mutex> g(gEditorClassesLock);
    EditorClasses().push_back(AClass);
  }
  RegisterClass(AClass);
}

// Returns a copy made while the lock is held, so the caller may iterate it without locking.
std::vector<TZvClassRef> QREditorControlClasses() {
  std::lock_guard<std::mutex> g(gEditorClassesLock);
  return EditorClasses();
}

// ---------------------------------------------------------------------------
// Construction and mode

TCustomEditor::TCustomEditor(TComponent* AOwner) : TCustomPanel(AOwner) {
  QREditorInitialization();
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
  FSelectionList = new TSelectionList(this);
}

TCustomEditor::~TCustomEditor() {
  TSelectionList* list = FSelectionList;
  // The field is nulled before the delete because Notification tests it: a removal notice arriving
  // during or after the list's destruction then skips Forget.
  FSelectionList = nullptr;
  delete list;
}

// Searches the direct children on every call and returns the first report, or null when there is
// none. Callers must handle null.
TQuickRep* TCustomEditor::Report() {
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* r = dynamic_cast<TQuickRep*>(Controls(i))) return r;
  return nullptr;
}

void TCustomEditor::SetEditing(bool Value) {
  if (Value) {
    // Hooks only the controls that exist now; ones added later are hooked by Add and DoAdd.
    SetEvents(this);
    FModified = false;
  } else if (FSelectionList) {
    FSelectionList->FocusList->Clear();
    FSelectionList->FreeMainFrame();
    CleanEvents(this);
  }
  FEditing = Value;
}

void TCustomEditor::SetModified(bool Value) {
  // OnModified fires only on the change from false to true, and before the field is set, so a
  // handler that reads Modified() still sees false.
  if (Value && !FModified && OnModified) OnModified(this);
  FModified = Value;
}

// ---------------------------------------------------------------------------
// Event hooking

void TCustomEditor::SetEventsToControl(TControl* AControl) {
  // Handlers are assigned, not chained: whatever the control had before is replaced, and hooking
  // the same control twice is harmless. SetEvents and this method call each other to reach the
  // whole subtree.
  if (auto* w = dynamic_cast<TWinControl*>(AControl))
    w->OnKeyDown = TKeyEvent::Bind<TCustomEditor, &TCustomEditor::ControlKeyDown>(this);
  AControl->OnMouseDown = TMouseEvent::Bind<TCustomEditor, &TCustomEditor::ControlMouseDown>(this);
  AControl->OnMouseMove = TMouseMoveEvent::Bind<TCustomEditor, &TCustomEditor::ControlMouseMove>(this);
  AControl->OnMouseUp = TMouseEvent::Bind<TCustomEditor, &TCustomEditor::ControlMouseUp>(this);
  AControl->OnDblClick = TZvNotifyEvent::Bind<TCustomEditor, &TCustomEditor::ControlDblClick>(this);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) SetEvents(w);
}

void TCustomEditor::SetEvents(TWinControl* AControl) {
  for (int i = 0; i < AControl->ControlCount(); ++i) SetEventsToControl(AControl->Controls(i));
}

// Sets the handlers to null through the whole subtree; handlers that a control had before
// SetEventsToControl are not brought back.
void TCustomEditor::CleanControlEvents(TControl* AControl) {
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->OnKeyDown = nullptr;
  AControl->OnMouseDown = nullptr;
  AControl->OnMouseMove = nullptr;
  AControl->OnMouseUp = nullptr;
  AControl->OnDblClick = nullptr;
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) CleanEvents(w);
}

void TCustomEditor::CleanEvents(TWinControl* AControl) {
  for (int i = 0; i < AControl->ControlCount(); ++i) CleanControlEvents(AControl->Controls(i));
}

// ---------------------------------------------------------------------------
// Selection

void TCustomEditor::Select(TControl* AControl, bool MultiSelect) {
  // The main control can never become part of the selection; such a call leaves the current
  // selection as it was, even without MultiSelect.
  if (!AControl || AControl == FMainControl) return;
  if (!MultiSelect) FSelectionList->Clear();
  // Controls are usually owned by the report, not the editor, so the notice must be requested;
  // Notification then drops a destroyed control from the selection.
  AControl->FreeNotification(this);
  FSelectionList->Add(AControl);
  FSelectionList->SetState(FSelectionList->Count() > 1 ? TFocusFrameState::fsDim : TFocusFrameState::fsNormal);
  if (OnSelectControl) OnSelectControl(AControl);
}

void TCustomEditor::Unselect(TControl* AControl) {
  FSelectionList->Remove(AControl);
  if (OnUnselectControl) OnUnselectControl(AControl);
}

void TCustomEditor::UnselectAll() {
  // The starting count bounds the loop, so it ends even if an OnUnselectControl handler selects
  // something again.
  for (int n = FSelectionList->Count(); n > 0 && FSelectionList->Count() > 0; --n) {
    TControl* c = FSelectionList->GetItem(0);
    FSelectionList->Remove(c);
    if (OnUnselectControl) OnUnselectControl(c);
  }
}

void TCustomEditor::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMainControl) FMainControl = nullptr;
  if (FSelectionList) FSelectionList->Forget(AComponent);
}

void TCustomEditor::UpdateGrabHandles() {
  // Checks both counts because the control list and the frame list are separate lists.
  for (int i = 0; i < FSelectionList->Count() && i < FSelectionList->FocusList->GetCount(); ++i)
    FSelectionList->FocusList->GetItem(i)->UpdateGrabHandles();
}

// ---------------------------------------------------------------------------
// Mouse

TPoint TCustomEditor::EditorPoint(TObject* Sender, int X, int Y) {
  auto* c = dynamic_cast<TControl*>(Sender);
  if (!c) return TPoint{X, Y};
  // Goes through screen coordinates because the sender may be nested at any depth, and a grab
  // handle or a control on a band must give comparable points. A sender that is not a control
  // leaves the point unchanged.
  return ScreenToClient(c->ClientToScreen(TPoint{X, Y}));
}

void TCustomEditor::ControlMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // One-shot flag set by ControlDblClick: the next press is swallowed, so a double click does not
  // also start a drag.
  if (fMouseDownNotAllowed) {
    fMouseDownNotAllowed = false;
    return;
  }
  if (FState == esResize || FState == esMove || FState == esSelect) return;
  auto* control = dynamic_cast<TControl*>(Sender);
  if (!control) return;
  TControl* first = FSelectionList->Count() > 0 ? FSelectionList->GetItem(0) : nullptr;
  const bool shift = (Shift & ssShift) != 0;
  // Compares the first entry with the one from before this press. If the press has replaced it,
  // neither a move nor a rubber band starts below, so that click only selects.
  auto firstStill = [&] { return FSelectionList->Count() > 0 && FSelectionList->GetItem(0) == first; };
  if (Button == mbRight) {
    if (QRIsGrabHandle(Sender)) return;
    // A right click inside the selection keeps it whole for the popup. This branch returns before
    // MouseIsDown is set, so it cannot begin a drag.
    if (!FSelectionList->IsSelected(control)) Select(control, shift);
    TPoint s = control->ClientToScreen(TPoint{X, Y});
    DoPopup(s.X, s.Y);
    return;
  }
  TPoint p = EditorPoint(Sender, X, Y);
  if (auto* handle = dynamic_cast<TGrabHandle*>(Sender)) {
    if (!dynamic_cast<TQuickRep*>(handle->ParentControl())) {
      // A handle with the default cursor does not resize; dragging it moves the selection. Handles
      // of the report itself do neither.
      if (handle->Cursor() != crDefault) StartResize(handle->Position(), p);
      else StartMove(p);
    }
  } else if (FSelectionList->IsSelected(control)) {
    // One band or report anywhere in the selection blocks moving all of it.
    bool bandSelected = false;
    for (int i = 0; i < FSelectionList->Count(); ++i)
      if (dynamic_cast<TQuickRep*>(FSelectionList->GetItem(i)) || dynamic_cast<TQRCustomBand*>(FSelectionList->GetItem(i)))
        bandSelected = true;
    // Shift takes a control out only while others remain, so the last selected one stays.
    if (FSelectionList->Count() > 1 && shift) Unselect(control);
    else if (!bandSelected && !shift) StartMove(p);
  } else {
    Select(control, shift);
    if (firstStill() && !dynamic_cast<TQuickRep*>(control) && !dynamic_cast<TQRCustomBand*>(control) && !shift)
      StartMove(p);
  }
  // The rubber band needs a plain press on a band when the first selected entry was there before
  // the press. It gets the band's own coordinates, not p, because the frame is parented to the
  // band.
  if (firstStill() && !dynamic_cast<TQuickRep*>(control) && dynamic_cast<TQRCustomBand*>(control) && !shift)
    StartSelection(TPoint{X, Y});
  // Placement still pends here because StartMove, StartResize and StartSelection return at once in
  // esAdd. The selection made above decides the container.
  if (FState == esAdd) DoAdd(X, Y);
  MouseIsDown = true;
}

void TCustomEditor::ControlMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  // Without a press seen by ControlMouseDown, moves are ignored.
  if (!MouseIsDown) return;
  switch (FState) {
    // Resize and move work in editor coordinates, the rubber band in those of the band, matching
    // how each start method stored Origin.
    case esResize: ResizeTo(EditorPoint(Sender, X, Y)); break;
    case esMove: MoveTo(EditorPoint(Sender, X, Y)); break;
    case esSelect: SelectTo(TPoint{X, Y}); break;
    default: break;
  }
}

void TCustomEditor::ControlMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  MouseIsDown = false;
  switch (FState) {
    case esResize: EndResize(EditorPoint(Sender, X, Y)); break;
    case esMove: EndMove(EditorPoint(Sender, X, Y)); break;
    case esSelect: EndSelection(TPoint{X, Y}); break;
    default: break;
  }
  FState = esNormal;
}

void TCustomEditor::ControlDblClick(TObject* Sender) {
  fMouseDownNotAllowed = true;
  Application()->ProcessMessages();
  // Posted rather than called, so DoDblClick runs from WndProc after this handler has returned and
  // not inside the clicked control's own mouse handling.
  PostMessageW(Handle(), WM_QR_EDITOR_DBLCLICK, 0, 0);
}

void TCustomEditor::WndProc(TMessage& Message) {
  if (Message.Msg == WM_QR_EDITOR_DBLCLICK) {
    DoDblClick();
    return;
  }
  TCustomPanel::WndProc(Message);
}

int TCustomEditor::DoPopup(int X, int Y) { return FSelectionList->Count(); }

// Handles a press on the editor's bare surface. Unselecting first matters: with nothing selected,
// DoAdd uses the editor itself as the container.
void TCustomEditor::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  UnselectAll();
  if (FState == esAdd) DoAdd(X, Y);
}

// ---------------------------------------------------------------------------
// Resize, move, rubber band

void TCustomEditor::StartResize(TGrabPosition Position, TPoint APoint) {
  if (FState == esAdd) return;
  // Rows follow the order of TGrabPosition, which is used as the index. For example gpSE is 3, and
  // row 3 sets down and right. Reordering the enum requires reordering this table.
  static const bool kEdges[8][4] = {  // up, down, left, right
      {true, false, false, false}, {true, false, false, true}, {false, false, false, true},
      {false, true, false, true},  {false, true, false, false}, {false, true, true, false},
      {false, false, true, false}, {true, false, true, false}};
  SizeUp = kEdges[Position][0];
  SizeDown = kEdges[Position][1];
  SizeLeft = kEdges[Position][2];
  SizeRight = kEdges[Position][3];
  FSelectionList->UpdateControls(true);
  // The start point is snapped just like every later point, so the deltas are differences between
  // snapped positions.
  FSelectionList->SnapToGridInPixelsForOne(APoint.X);
  FSelectionList->SnapToGridInPixelsForOne(APoint.Y);
  Origin = APoint;
  FState = esResize;
  FSelectionList->SetState(TFocusFrameState::fsFrame);
}

void TCustomEditor::ResizeTo(TPoint APoint) {
  FSelectionList->SnapToGridInPixelsForOne(APoint.X);
  FSelectionList->SnapToGridInPixelsForOne(APoint.Y);
  // Each argument is the outward growth of one edge. Going from X 100 to 108 gives +8 on the right
  // edge but -8 on the left, which shrinks it. Edges not being dragged get 0.
  FSelectionList->Size(SizeLeft ? Origin.X - APoint.X : 0, SizeUp ? Origin.Y - APoint.Y : 0,
                       SizeRight ? APoint.X - Origin.X : 0, SizeDown ? APoint.Y - Origin.Y : 0);
  if (ZvIsResizingEvent) ZvIsResizingEvent(FSelectionList);
  // Origin advances on each step, so every call passes only the newest increment.
  Origin = APoint;
}

void TCustomEditor::EndOperation() {
  FSelectionList->SetState(FSelectionList->Count() != 1 ? TFocusFrameState::fsDim : TFocusFrameState::fsNormal);
  FState = esNormal;
  bool changed = FSelectionList->UpdateControls(true);
  // A drag without effect keeps an earlier modified mark instead of clearing it. OnControlMoved
  // fires after resizes too, changed or not.
  SetModified(changed || FModified);
  if (OnControlMoved) OnControlMoved(this);
}

void TCustomEditor::EndResize(TPoint APoint) {
  // The release point may differ from the last mouse move, so it is applied before finishing.
  ResizeTo(APoint);
  EndOperation();
}

void TCustomEditor::StartMove(TPoint APoint) {
  if (FState == esAdd) return;
  FSelectionList->SetState(TFocusFrameState::fsFrame);
  FState = esMove;
  FSelectionList->UpdateControls(true);
  FSelectionList->SnapToGridInPixelsForOne(APoint.X);
  FSelectionList->SnapToGridInPixelsForOne(APoint.Y);
  Origin = APoint;
}

void TCustomEditor::MoveTo(TPoint APoint) {
  FSelectionList->SnapToGridInPixelsForOne(APoint.X);
  FSelectionList->SnapToGridInPixelsForOne(APoint.Y);
  // The deltas are old minus new, so positive means left or up: from X 100 to 92 passes 8. The
  // moving event fires only when the snapped point has changed.
  FSelectionList->Move(Origin.X - APoint.X, Origin.Y - APoint.Y);
  if ((APoint.X != Origin.X || APoint.Y != Origin.Y) && ZvIsMovingEvent) ZvIsMovingEvent(FSelectionList);
  Origin = APoint;
}

void TCustomEditor::EndMove(TPoint APoint) {
  MoveTo(APoint);
  EndOperation();
}

void TCustomEditor::StartSelection(TPoint APoint) {
  if (FState == esAdd) return;
  FState = esSelect;
  // Here Origin is in the band's client coordinates and stays fixed for the whole selection,
  // unlike in a move or resize.
  Origin = APoint;
  auto* first = dynamic_cast<TWinControl*>(FSelectionList->GetItem(0));
  delete fSelectFrame;
  fSelectFrame = new TSelectionFrame(first);
  fSelectFrame->SetParent(first);
}

void TCustomEditor::SelectTo(TPoint APoint) {
  if (fSelectFrame) fSelectFrame->SizeFrame(Origin.X, Origin.Y, APoint.X, APoint.Y);
}

void TCustomEditor::EndSelection(TPoint APoint) {
  if (!fSelectFrame) {
    FState = esNormal;
    return;
  }
  fSelectFrame->SizeFrame(Origin.X, Origin.Y, APoint.X, APoint.Y);
  fSelectFrame->PaintFrame();
  TRect r = fSelectFrame->CurrentRect();
  TWinControl* host = fSelectFrame->Parent();
  // Candidates may sit on other bands, so everything is compared in screen coordinates. The host
  // must be read before the frame is deleted.
  TPoint a = host->ClientToScreen(TPoint{r.Left, r.Top}), b = host->ClientToScreen(TPoint{r.Right, r.Bottom});
  TRect screen = Rect(a.X, a.Y, b.X, b.Y);
  TSelectionFrame* frame = fSelectFrame;
  fSelectFrame = nullptr;
  delete frame;
  // Taken before any unselecting, as it depends on the first selected control. Its components are
  // walked rather than its children, which also reaches printables it owns that are parented to
  // bands.
  TWinControl* owner = FSelectionList->Count() > 0 ? FSelectionList->GetItem(0)->Parent() : nullptr;
  bool first = true;
  if (owner)
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      auto* p = dynamic_cast<TQRPrintable*>(owner->Components(i));
      if (!p || !p->Parent()) continue;
      TPoint pa = p->Parent()->ClientToScreen(TPoint{p->Left(), p->Top()});
      TRect pr = Rect(pa.X, pa.Y, pa.X + p->Width(), pa.Y + p->Height());
      if (!QRRectsMeet(screen, pr)) continue;
      // The old selection is dropped only at the first hit, so a rubber band that catches nothing
      // leaves it as it was.
      if (first) UnselectAll();
      first = false;
      Select(p, true);
    }
  FState = esNormal;
}

// ---------------------------------------------------------------------------
// Placing

void TCustomEditor::AddClass(TNewComponentClass ComponentClass) {
  // Only arms the placement; the next press creates the component through DoAdd.
  NewComponentClass = ComponentClass;
  FState = esAdd;
}

void TCustomEditor::DoAdd(int X, int Y) {
  TWinControl* container = this;
  if (FSelectionList->Count() == 1)
    if (auto* w = dynamic_cast<TWinControl*>(FSelectionList->GetItem(0))) container = w;
  TComponent* made = nullptr;
  // With the report itself as the single selection, nothing is created. The class must also offer
  // a factory.
  if (!dynamic_cast<TCustomQuickRep*>(container) && NewComponentClass && NewComponentClass->CreateOwned) {
    TPoint p{X, Y};
    // A selected control that lies on a band is not a container: the band takes the new control
    // and the point is converted. A press at (5, 5) in a control at (30, 10) becomes (35, 15).
    if (!dynamic_cast<TQRCustomBand*>(container) && dynamic_cast<TQRCustomBand*>(container->Parent())) {
      p = container->Parent()->ScreenToClient(container->ClientToScreen(p));
      container = container->Parent();
    }
    // Already owned by the report, so Add passes over its naming and ownership step.
    TObject* o = NewComponentClass->CreateOwned(Report());
    made = dynamic_cast<TComponent*>(o);
    if (!made) delete o;
    if (made) {
      if (auto* c = dynamic_cast<TControl*>(made)) {
        c->SetLeft(p.X);
        c->SetTop(p.Y);
      }
      FSelectionList->Clear();
      Add(made, container);
    }
  }
  SetEvents(this);
  FState = esNormal;
  // Called with null when nothing was placed, so handlers must accept that.
  if (OnAddedControl) OnAddedControl(made);
}

void TCustomEditor::Add(TComponent* AComponent, TWinControl* AParent) {
  TQuickRep* report = Report();
  if (AComponent->Owner() != report || !report) {
    if (report) {
      TZvClassRef info = ZvClassInfoOf(AComponent);
      // Drops the first letter of the class name and appends the first free number: TQRLabel
      // becomes QRLabel1, or QRLabel2 if that name is taken.
      UnicodeString base = info ? info->ClassName.substr(1) : UnicodeString(u"Component");
      UnicodeString name;
      for (int n = 1;; ++n) {
        name = base + IntToStr(n);
        if (!report->FindComponent(name)) break;
      }
      // Leaves the old owner first and is renamed before joining the report, so its former name
      // cannot clash with a component there.
      if (AComponent->Owner()) AComponent->Owner()->RemoveComponent(AComponent);
      AComponent->SetName(name);
      report->InsertComponent(AComponent);
    } else if (!AComponent->Owner()) {
      // A report read into the editor: the editor frees it.
      InsertComponent(AComponent);
    }
  }
  // A component that is not a control only changes owner. A control is parented before it is
  // selected, and it replaces the selection.
  if (auto* c = dynamic_cast<TControl*>(AComponent)) {
    c->SetParent(AParent);
    SetEventsToControl(c);
    Select(c, false);
  }
}
