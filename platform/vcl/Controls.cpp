// The floor of the controls and TControl: the text metrics, accelerators,
// the key state, the parent form, the mouse control and capture, drag and
// drop, the mouse messages of a control, bounds, alignment settings,
// visibility, colours and fonts with the parent flags, the message
// dispatch, and the graphic control. The windowed control stands in
// ControlsWinControl.cpp, painting and the paint target in
// ControlsPaint.cpp, the context menu and action in ControlsActions.cpp.
#include "Controls.h"
#include "ControlsInternal.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>

#include "AppEvnts.h"
#include "Forms.h"
#include "HintWindow.h"
#include "Themes.h"
#include "Menus.h"

namespace {

// Indexed by the low byte of the virtual key. A held key has only the sign bit set, so "down" is
// tested as a value below zero; no toggle state is kept.
int16_t gKeys[256] = {};

// The font's height without its sign (a stored font may say INT_MIN).
int FixedHeight(const TFont& AFont) {
  // The widening comes before abs, since abs(INT_MIN) doesn't fit an int: it gives 2147483648 here
  // and is then cut to INT_MAX.
  return static_cast<int>(std::min<int64_t>(std::abs(int64_t(AFont.Height())), INT_MAX));
}

}  // namespace

// Every UTF-16 unit gets the same width, in proportion to the height. A height of -11 gives 7 per
// unit, or 8 when bold, so "abcd" measures 28 or 32.
int ZvFixedTextWidth(const TFont& AFont, StringView AText) {
  int h = FixedHeight(AFont);
  int per = MulDiv(7, h, 11) + (AFont.Style().Contains(fsBold) ? 1 : 0);
  // As wide as an int reaches: a long text in a large font from stored data.
  return static_cast<int>(std::min<int64_t>(int64_t(per) * int64_t(AText.size()), INT_MAX));
}

// One line's height, whatever the text: a font height of 11 or -11 gives 13, one of 22 gives 26.
int ZvFixedTextHeight(const TFont& AFont) {
  int h = FixedHeight(AFont);
  return MulDiv(13, h, 11);
}

namespace {

class TZvFixedTextMetrics : public TZvTextMetrics {
 public:
  int TextWidth(const TFont& AFont, StringView AText) override { return ZvFixedTextWidth(AFont, AText); }
  int TextHeight(const TFont& AFont) override { return ZvFixedTextHeight(AFont); }
};

TZvFixedTextMetrics gFixedMetrics;
// Null stands for the fixed metrics. The provider is not owned, so whoever installs one keeps it
// alive while it is in use.
std::atomic<TZvTextMetrics*> gTextMetrics{nullptr};

}  // namespace

TZvTextMetrics& ZvTextMetrics() {
  TZvTextMetrics* p = gTextMetrics.load();
  return p ? *p : gFixedMetrics;
}

// Returns the provider used until now, never null, so a caller can restore it with a second call.
// Passing null goes back to the fixed metrics.
TZvTextMetrics* ZvSetTextMetrics(TZvTextMetrics* AProvider) {
  TZvTextMetrics* old = gTextMetrics.exchange(AProvider);
  return old ? old : &gFixedMetrics;
}

// The first single ampersand decides, and a doubled one is skipped as a literal: in "Cut &&
// &Paste" the key is P. An ampersand at the very end marks nothing, and the i + 1 bound also
// covers an empty caption.
bool IsAccel(uint16_t AKey, StringView ACaption) {
  for (size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != u'&') continue;
    if (ACaption[i + 1] == u'&') {
      ++i;
      continue;
    }
    // Any letter of the caption, not only A to Z: "&Šablona" answers a
    // typed "š" as "&Save" answers "s".
    return CharUpper(ACaption[i + 1]) == CharUpper(static_cast<char16_t>(AKey));
  }
  return false;
}

int16_t GetKeyState(int AVirtualKey) { return gKeys[AVirtualKey & 0xFF]; }
void ZvSetKeyDown(int AVirtualKey, bool ADown) {
  gKeys[AVirtualKey & 0xFF] = ADown ? static_cast<int16_t>(0x8000) : 0;
}

// Shift is bit 1, Alt bit 2 and Ctrl bit 4, so Ctrl with Alt gives 6. Alt is read from the
// message's own data, the other two from the key table.
TShiftState KeyDataToShiftState(uint32_t AKeyData) {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= 1;
  if (AKeyData & KF_ALTDOWN_BIT) s |= 2;
  if (GetKeyState(VK_CONTROL) < 0) s |= 4;
  return s;
}

// Shared with ControlsWinControl.cpp (ControlsInternal.h).
namespace zv_controls {
// SetBounds and SetAlign hand these out in rising order, so of two controls the one with the
// larger stamp was placed or aligned later.
std::atomic<uint64_t> gAlignStamp{1};
// May be a graphic control, which has no window of its own; the system capture then sits on its
// parent's window. Not owned: the control's destructor clears it.
TControl* gCaptureControl = nullptr;  // holding the capture
}  // namespace zv_controls

// The search begins with AControl itself. With a form nested in another, ATopForm false gives the
// innermost form and true the outermost. The result is null when there is no form on the way up,
// or no control.
TCustomForm* GetParentForm(TControl* AControl, bool ATopForm) {
  TCustomForm* found = nullptr;
  for (TControl* c = AControl; c; c = c->Parent()) {
    if (auto* f = dynamic_cast<TCustomForm*>(c)) {
      found = f;
      if (!ATopForm) return f;
    }
  }
  return found;
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  fControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  // Every change made directly on the font object comes back through FontChanged, which ends the
  // use of the parent's font.
  fFont.OnChange = TNotifyEventMethod::Bind<TControl, &TControl::FontChanged>(this);
}

namespace {
TControl* gMouseControl = nullptr;    // under the mouse
// The drag that runs (Source nullptr: none).
struct TDragRun {
  TControl* Source = nullptr;
  TPoint Start;  // screen
  int Threshold = 5;
  bool Started = false;
  TControl* Target = nullptr;
  // Target's answer to the latest enter or move; EndDrag drops only when it is true.
  bool Accepted = false;
  TPoint Last;  // screen
};
TDragRun gDrag;
}  // namespace

TControl* ZvMouseControl() { return gMouseControl; }

void ZvSetMouseControl(TControl* AControl) {
  if (AControl == gMouseControl) return;
  TControl* old = gMouseControl;
  // Stored before any message goes out, so a leave handler already sees the new control.
  gMouseControl = AControl;
  if (old) old->Perform(CM_MOUSELEAVE);
  // The leave handler may have moved the mouse control on, or freed AControl, whose destructor
  // clears gMouseControl. The enter is sent only if AControl still holds the place.
  if (AControl && gMouseControl == AControl) AControl->Perform(CM_MOUSEENTER);
}

// Drops the state silently: no leave message, no end of drag, and the system's capture is not
// released.
void ZvResetMouse() {
  gMouseControl = gCaptureControl = nullptr;
  gDrag = TDragRun{};
}

// Clears the shared pointers that name this control, so later mouse, hint and drag steps don't
// reach a dead object. A dying source ends the whole drag without OnEndDrag; a dying target only
// leaves the drag without a target until the next move.
TControl::~TControl() {
  TStyleEngine::ControlDestroyed(this);
  // A control freed under the mouse: its hint's timer must not find it.
  if (Application()->HintControl() == this) Application()->CancelHint();
  if (gMouseControl == this) gMouseControl = nullptr;
  if (gCaptureControl == this) gCaptureControl = nullptr;
  ZvMousePressForget(this);
  if (gDrag.Source == this) gDrag = TDragRun{};
  else if (gDrag.Target == this) gDrag.Target = nullptr, gDrag.Accepted = false;
  if (fParent) fParent->RemoveControl(this);
}

bool TControl::MouseCapture() const { return gCaptureControl == this; }

// A graphic control borrows its parent's window. Without an allocated window the call does
// nothing, so MouseCapture() can still be false after asking for true.
void TControl::SetMouseCapture(bool AValue) {
  if (AValue == MouseCapture()) return;
  if (AValue) {
    TWinControl* w = dynamic_cast<TWinControl*>(this);
    if (!w) w = fParent;
    if (!w || !w->HandleAllocated()) return;
    gCaptureControl = this;
    SetCapture(w->Handle());
  } else {
    gCaptureControl = nullptr;
    ReleaseCapture();
  }
}

// ---------------------------------------------------------------------------
// Drag and drop

namespace {

// The enabled, visible control under a screen point: the window's, or its
// deepest graphic child there.
TControl* DragTargetAt(TPoint AScreen) {
  TWinControl* w = TWinControl::FindControl(WindowFromPoint(AScreen));
  if (!w) return nullptr;
  TControl* c = w->ControlAtPos(w->ScreenToClient(AScreen));
  return c ? c : w;
}

// The answer is reset to false first, so having no target counts as a refusal. The target gets the
// point in its own client coordinates.
void DragTellTarget(TControl* ATarget, TDragState AState, TPoint AScreen, bool& AAccept) {
  AAccept = false;
  if (!ATarget) return;
  TPoint p = ATarget->ScreenToClient(AScreen);
  ATarget->DragOver(gDrag.Source, p.X, p.Y, AState, AAccept);
}

void DragMove(TPoint AScreen) {
  gDrag.Last = AScreen;
  // A drag starts once either axis reaches the threshold. With 5 and a start at (100, 100), a move
  // to (104, 103) is still a press, while (105, 100) starts the drag.
  if (!gDrag.Started) {
    if (std::abs(AScreen.X - gDrag.Start.X) < gDrag.Threshold && std::abs(AScreen.Y - gDrag.Start.Y) < gDrag.Threshold)
      return;
    gDrag.Started = true;
    gDrag.Source->DoStartDrag();
    // The start handler may have ended the drag or freed the source; both leave Source null.
    if (!gDrag.Source) return;
  }
  TControl* t = DragTargetAt(AScreen);
  bool accept = false;
  // The old target hears the leave before the new one hears the enter. Each call resets the
  // answer, so what counts in the end is the reply of the control now under the mouse.
  if (t != gDrag.Target) {
    if (gDrag.Target) DragTellTarget(gDrag.Target, dsDragLeave, AScreen, accept);
    gDrag.Target = t;
    DragTellTarget(t, dsDragEnter, AScreen, accept);
  } else {
    DragTellTarget(t, dsDragMove, AScreen, accept);
  }
  gDrag.Accepted = accept;
}

}  // namespace

bool TControl::Dragging() const { return gDrag.Source == this; }

// Only one drag runs at a time; a call during another is ignored. A negative threshold means 5.
void TControl::BeginDrag(bool AImmediate, int AThreshold) {
  if (gDrag.Source) return;
  TPoint at;
  GetCursorPos(at);
  gDrag = TDragRun{this, at, AThreshold < 0 ? 5 : AThreshold, false, nullptr, false, at};
  SetMouseCapture(true);
  if (AImmediate) {
    // With a threshold of 0 even a move of no distance passes the test in DragMove, so the drag
    // starts within this call.
    gDrag.Threshold = 0;
    DragMove(at);
  }
}

void TControl::EndDrag(bool ADrop) {
  if (gDrag.Source != this) return;
  // The run is copied and cleared before the drop and end handlers are called. During these
  // Dragging() is false, and a nested EndDrag returns at once.
  TDragRun run = gDrag;
  gDrag = TDragRun{};
  if (MouseCapture()) SetMouseCapture(false);
  // A press that never reached the threshold was no drag, so no end event is raised;
  // ControlMouseMessage then handles the release as a normal one, which may click.
  if (!run.Started) return;
  TControl* target = nullptr;
  TPoint at{};
  if (run.Target) {
    bool ignored = false;
    if (ADrop && run.Accepted) {
      target = run.Target;
      at = target->ScreenToClient(run.Last);
      target->DragDrop(this, at.X, at.Y);
    } else {
      gDrag.Source = this;  // the leave still names the source
      DragTellTarget(run.Target, dsDragLeave, run.Last, ignored);
      gDrag.Source = nullptr;
    }
  }
  // The target is null when the drag was cancelled, refused or ended over nothing; the position is
  // then (0, 0).
  DoEndDrag(target, at.X, at.Y);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // With a handler the answer starts as true, so a handler that leaves Accept alone accepts.
  // Without one the control refuses.
  Accept = static_cast<bool>(OnDragOver);
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag() {
  if (OnStartDrag) OnStartDrag(this);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

// Uses the same bits for Shift and Ctrl as KeyDataToShiftState. The mouse key flags carry no Alt,
// so it is not reported here.
TShiftState MouseKeysToShift(WPARAM AKeys) {
  TShiftState s = 0;
  if (AKeys & MK_SHIFT) s |= 1;
  if (AKeys & MK_CONTROL) s |= 4;
  if (AKeys & MK_LBUTTON) s |= ssLeft;
  if (AKeys & MK_RBUTTON) s |= ssRight;
  if (AKeys & MK_MBUTTON) s |= ssMiddle;
  return s;
}

namespace {

// Button and kind of a mouse button message: 0 none, 1 down, 2 double, 3 up.
int ButtonMessage(UINT AMsg, TMouseButton& AButton) {
  switch (AMsg) {
    case WM_LBUTTONDOWN: AButton = mbLeft; return 1;
    case WM_LBUTTONDBLCLK: AButton = mbLeft; return 2;
    case WM_LBUTTONUP: AButton = mbLeft; return 3;
    case WM_RBUTTONDOWN: AButton = mbRight; return 1;
    case WM_RBUTTONDBLCLK: AButton = mbRight; return 2;
    case WM_RBUTTONUP: AButton = mbRight; return 3;
    case WM_MBUTTONDOWN: AButton = mbMiddle; return 1;
    case WM_MBUTTONUP: AButton = mbMiddle; return 3;
  }
  return 0;
}

}  // namespace

// Mouse messages of a control: false when the message is none of them.
static bool ControlMouseMessage(TControl* C, TMessage& Message) {
  int x = ZvLParamX(Message.LParam), y = ZvLParamY(Message.LParam);
  TShiftState shift = MouseKeysToShift(Message.WParam);
  TMouseButton button = mbLeft;
  // The hint follows the mouse; a press ends it.
  if (Message.Msg == WM_MOUSEMOVE) Application()->HintMouseMessage(C, Message);
  if (ButtonMessage(Message.Msg, button) == 1 || ButtonMessage(Message.Msg, button) == 2) Application()->CancelHint();
  if (gDrag.Source == C) {
    // The drag holds the mouse: moves go to it, the release ends it.
    TPoint screen = C->ClientToScreen(TPoint{x, y});
    if (Message.Msg == WM_MOUSEMOVE) {
      DragMove(screen);
      // Below the threshold the move goes on to the usual handling, so OnMouseMove still works
      // during a press.
      if (gDrag.Started) return true;
    } else if (Message.Msg == WM_LBUTTONUP || Message.Msg == WM_CANCELMODE) {
      // Kept in a local because EndDrag clears gDrag.
      bool started = gDrag.Started;
      // The drop lands where the button was released, not at the last move.
      if (started) gDrag.Last = screen;
      C->EndDrag(Message.Msg == WM_LBUTTONUP);
      if (started) {
        // The release of a real drag is consumed here, so the flag must go too, or a later release
        // could count as a click.
        C->ControlState().Exclude(csLButtonDown);
        return true;
      }
    }
  }
  switch (int kind = ButtonMessage(Message.Msg, button)) {
    case 1:
    case 2:
      if (button == mbLeft && kind == 1 && C->DragMode() == dmAutomatic) {
        // Set even though a drag may follow: a release below the threshold still has to click.
        if (C->ControlStyle().Contains(csClickEvents)) C->ControlState().Include(csLButtonDown);
        C->BeginDrag(false);
        // BeginDrag took the cursor's present position, which may have moved on since the press;
        // the threshold is measured from the message's point. The test is needed because BeginDrag
        // does nothing while another drag runs.
        if (gDrag.Source == C) gDrag.Start = gDrag.Last = C->ClientToScreen(TPoint{x, y});
        C->MouseDownHook(button, shift, x, y);
        return true;
      }
      // With the capture the release arrives here even when the mouse has left the control.
      if (C->ControlStyle().Contains(csCaptureMouse)) C->SetMouseCapture(true);
      if (button == mbLeft && C->ControlStyle().Contains(csClickEvents)) C->ControlState().Include(csLButtonDown);
      // A double click raises OnDblClick first, then the mouse down with ssDouble added.
      if (kind == 2) {
        C->DblClick();
        shift |= ssDouble;
      }
      C->MouseDownHook(button, shift, x, y);
      return true;
    case 3: {
      // Capture and press flag are cleared before Click, so its handler runs with the mouse free
      // and the press finished.
      if (C->MouseCapture()) C->SetMouseCapture(false);
      bool click = button == mbLeft && C->ControlState().Contains(csLButtonDown);
      if (button == mbLeft) C->ControlState().Exclude(csLButtonDown);
      TRect r = C->ClientRect();
      // The right and bottom edges lie outside: at width 75, x = 74 clicks and x = 75 does not.
      // Click comes before the mouse up event.
      if (click && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) C->Click();
      C->MouseUpHook(button, shift, x, y);
      if (button == mbRight) ZvControlRightButtonUp(C, x, y);
      return true;
    }
  }
  switch (Message.Msg) {
    case WM_MOUSEMOVE: C->MouseMoveHook(shift, x, y); return true;
    case WM_CANCELMODE:
      // The press ends without a click.
      C->ControlState().Exclude(csLButtonDown);
      if (C->MouseCapture()) C->SetMouseCapture(false);
      return true;
    case CM_MOUSEENTER:
      if (C->OnMouseEnter) C->OnMouseEnter(C);
      return true;
    case CM_MOUSELEAVE:
      if (C->OnMouseLeave) C->OnMouseLeave(C);
      return true;
    case WM_MOUSEWHEEL: Message.Result = C->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam); return true;
    case CM_MOUSEWHEEL: {
      // The high word is signed: 0xFF88 is -120, a turn the other way.
      int delta = static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF);
      TPoint pos{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      // An unhandled wheel climbs parent by parent until one takes it. The position is in screen
      // coordinates, so it is passed on unchanged. Result 1 means handled.
      if (C->WheelHook(MouseKeysToShift(Message.WParam & 0xFFFF), delta, pos)) Message.Result = 1;
      else if (C->Parent()) Message.Result = C->Parent()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
      return true;
    }
  }
  return false;
}

TComponent* TControl::GetParentComponent() { return fParent; }

void TControl::SetParentComponent(TComponent* AValue) {
  // A component that is not a windowed control, or null, is ignored, so this call cannot take a
  // control off its parent.
  if (auto* w = dynamic_cast<TWinControl*>(AValue)) SetParent(w);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Walks a copy, so Proc may change the child list. Children with another owner than Root are
  // left out.
  for (TControl* c : std::vector<TControl*>(fControls))
    if (c->Owner() == Root) Proc(c);
}

// Null only takes the control off its present parent. The old parent lets go before the new one
// takes over.
void TControl::SetParent(TWinControl* AParent) {
  if (fParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (fParent) fParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

// Zero means no limit. The minimum is applied last and wins a conflict: with a maximum of 50 and a
// minimum of 100, a width of 80 becomes 50, then 100.
void TControl::ApplyConstraints(int& W, int& H) const {
  if (fConstraints.MaxWidth > 0 && W > fConstraints.MaxWidth) W = fConstraints.MaxWidth;
  if (fConstraints.MinWidth > 0 && W < fConstraints.MinWidth) W = fConstraints.MinWidth;
  if (fConstraints.MaxHeight > 0 && H > fConstraints.MaxHeight) H = fConstraints.MaxHeight;
  if (fConstraints.MinHeight > 0 && H < fConstraints.MinHeight) H = fConstraints.MinHeight;
}

// Records the bounds together with the parent's client size at the same moment, as the pair that
// anchoring is measured from.
void TControl::UpdateAnchorRules() {
  if (!fParent) return;
  fAnchorBounds = BoundsRect();
  TRect r = fParent->ClientRect();
  fAnchorParentSize = TSize{r.Width(), r.Height()};
  fAnchorsKnown = true;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ApplyConstraints(AWidth, AHeight);
  bool changed = ALeft != fLeft || ATop != fTop || AWidth != fWidth || AHeight != fHeight;
  bool resized = AWidth != fWidth || AHeight != fHeight;
  // Marks the old place for painting while the fields still hold it; the call further down marks
  // the new one.
  if (changed && fParent && !fParent->fControlState.Contains(csAligning)) Invalidate();
  fLeft = ALeft, fTop = ATop, fWidth = AWidth, fHeight = AHeight;
  // A move made by the parent's own alignment must not become the new anchor reference or count as
  // a fresh placement. Any other call renews both, even with unchanged bounds.
  if (!fParent || !fParent->fControlState.Contains(csAligning)) {
    fAlignStamp = gAlignStamp++;
    UpdateAnchorRules();
  }
  if (changed) {
    Invalidate();
    if (fParent) fParent->AlignControl(this);
  }
  if (resized) Resize();
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

TRect TControl::ClientRect() { return Rect(0, 0, fWidth, fHeight); }

// Grows the outer size by the difference: at width 200 with a client width of 184, asking for 300
// gives 316.
void TControl::SetClientSize(int W, int H) {
  TRect c = ClientRect();
  SetBounds(fLeft, fTop, fWidth - c.Width() + W, fHeight - c.Height() + H);
}

// Adds up offsets to the top: a child at (10, 20) in a form at (100, 100) whose frame takes 8 and
// 31 maps (0, 0) to (118, 151).
TPoint TControl::ClientToScreen(TPoint P) {
  for (TControl* c = this; c; c = c->fParent) {
    P.X += c->fLeft, P.Y += c->fTop;
    // The top-level form's client lies inside its frame and under its caption.
    if (!c->fParent) {
      const TRect f = ZvTopLevelFrame(c);
      P.X += f.Left, P.Y += f.Top;
    }
  }
  return P;
}

// The offset is the same for every point, so mapping the origin and subtracting it reverses
// ClientToScreen.
TPoint TControl::ScreenToClient(TPoint P) {
  TPoint o = ClientToScreen(TPoint{0, 0});
  return TPoint{P.X - o.X, P.Y - o.Y};
}

void TControl::SetAlign(TAlign AValue) {
  if (fAlign == AValue) return;
  fAlign = AValue;
  fAlignStamp = gAlignStamp++;
  if (fParent) fParent->AlignControl(this);
}

void TControl::SetAnchors(TAnchors AValue) {
  fAnchors = AValue;
  UpdateAnchorRules();
}

void TControl::SetConstraints(const TSizeConstraints& AValue) {
  fConstraints = AValue;
  // Setting the present bounds again puts the new limits into force at once.
  SetBounds(fLeft, fTop, fWidth, fHeight);
}

void TControl::SetAlignWithMargins(bool v) {
  if (fAlignWithMargins == v) return;
  fAlignWithMargins = v;
  if (fParent) fParent->AlignControl(this);
}

void TControl::SetVisible(bool AValue) {
  if (fVisible == AValue) return;
  VisibleChanging();
  // Invalidate does nothing for a hidden control, so hiding marks the area before the flag changes
  // and showing marks it after.
  if (!AValue) Invalidate();
  fVisible = AValue;
  Perform(CM_VISIBLECHANGED, AValue ? 1 : 0);
  if (AValue) Invalidate();
  if (fParent) fParent->AlignControl(this);
}

bool TControl::Showing() const { return fVisible && (!fParent || fParent->Showing()); }

void TControl::SetEnabled(bool AValue) {
  if (fEnabled == AValue) return;
  fEnabled = AValue;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const UnicodeString& AValue) {
  if (fText == AValue) return;
  fText = AValue;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetColor(TColor AValue) {
  // Setting the colour already shown still matters while it comes from the parent: it makes the
  // colour the control's own.
  if (fColor == AValue && !fParentColor) return;
  fColor = AValue;
  fParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool AValue) {
  fParentColor = AValue;
  if (AValue && fParent) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetFont(const TFont& AValue) { fFont.Assign(const_cast<TFont*>(&AValue)); }

void TControl::FontChanged(TObject*) {
  // Quiet changes, from TakeParentFont and ChangeScale, must neither end the use of the parent's
  // font nor send a message.
  if (fFontQuiet) return;
  fParentFont = false;
  Perform(CM_FONTCHANGED);
}

// Needs a parent; the caller checks for one and sends CM_FONTCHANGED itself.
void TControl::TakeParentFont() {
  fFontQuiet = true;
  fFont = fParent->fFont;
  fFontQuiet = false;
}

bool TControl::ShowHint() const {
  return fParentShowHint && fParent ? fParent->ShowHint() : fShowHint;
}

void TControl::SetParentFont(bool AValue) {
  fParentFont = AValue;
  if (AValue && fParent) Perform(CM_PARENTFONTCHANGED);
}

// Runs the message at once, without a queue, and returns its result. A control without a window is
// logged with handle 0.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  auto* w = dynamic_cast<TWinControl*>(this);
  ZvMessageLogScope log(w ? w->fHandle : 0, Msg, WParam, LParam);
  WndProc(m);
  log.Done(m.Result);
  return m.Result;
}

// A style hook of the control's class sees the message first.
void TControl::WndProc(TMessage& Message) {
  if (TStyleEngine::HandleMessage(this, Message)) return;
  Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // LParam carries a THintInfo pointer and may be null; Result 1 refuses the hint.
    case CM_HINTSHOW:
      // The action decides the text (its shortcut added) and may refuse.
      if (fActionLink)
        if (auto* info = reinterpret_cast<THintInfo*>(Message.LParam); info && !fActionLink->DoShowHint(info->HintStr))
          Message.Result = 1;
      return;
    case CM_PARENTFONTCHANGED:
      if (fParentFont && fParent) {
        TakeParentFont();
        Perform(CM_FONTCHANGED);
      }
      return;
    case CM_PARENTCOLORCHANGED:
      if (fParentColor && fParent) {
        fColor = fParent->Color();
        Perform(CM_COLORCHANGED);
      }
      return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED: Invalidate(); return;
  }
  // The context menu is asked first, then the mouse handling; what neither takes goes to
  // DefaultHandler.
  if (Message.Msg == WM_CONTEXTMENU && ZvControlContextMenu(this, Message)) return;
  if (ControlMouseMessage(this, Message)) return;
  DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage& Message) {}

void TControl::Click() {
  // Without a handler of its own the control runs its action.
  if (!OnClick && fActionLink) {
    fActionLink->Execute(this);
    return;
  }
  if (OnClick) OnClick(this);
}

// The area is marked in the parent's window, in its client coordinates. The background is erased
// too unless the control is opaque.
void TControl::Invalidate() {
  if (fParent && fParent->HandleAllocated() && fVisible) {
    TRect r = BoundsRect();
    InvalidateRect(fParent->Handle(), &r, !fControlStyle.Contains(csOpaque));
  }
}

void TControl::Update() {
  if (fParent) fParent->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

// The end of the parent's list is the top and its beginning the bottom; a windowed control's
// system window is moved to match.
void TControl::BringToFront() {
  if (!fParent) return;
  auto& v = fParent->fControls;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->fHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::SendToBack() {
  if (!fParent) return;
  auto& v = fParent->fControls;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.insert(v.begin(), this);
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated())
    SetWindowPos(w->fHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Invalidate();
}

void TControl::ChangeScale(int M, int D) {
  if (M == D) return;
  int l = MulDiv(fLeft, M, D), t = MulDiv(fTop, M, D);
  // Scales both edges and takes the difference, so neighbours still touch. At 3/2, left 3 and
  // width 3 give edges 5 and 9, width 4, and a neighbour at 6 moves to 9; scaling the width itself
  // would give 5 and overlap it.
  int w = MulDiv(fLeft + fWidth, M, D) - l, h = MulDiv(fTop + fHeight, M, D) - t;
  // A top-level form's frame is the system's: its client area scales.
  if (const TRect f = ZvTopLevelFrame(this); f != TRect{}) {
    const int fw = f.Left + f.Right, fh = f.Top + f.Bottom;
    // Only the client part scales: width 216 with 16 of frame at 3/2 gives 300 + 16 = 316.
    w = MulDiv(std::max(fWidth - fw, 0), M, D) + fw, h = MulDiv(std::max(fHeight - fh, 0), M, D) + fh;
  }
  auto sc = [&](int& v) {
    if (v > 0) v = MulDiv(v, M, D);
  };
  sc(fConstraints.MinWidth), sc(fConstraints.MaxWidth), sc(fConstraints.MinHeight), sc(fConstraints.MaxHeight);
  fMargins = TMargins{MulDiv(fMargins.Left, M, D), MulDiv(fMargins.Top, M, D), MulDiv(fMargins.Right, M, D),
                      MulDiv(fMargins.Bottom, M, D)};
  if (!fParentFont) {
    // Told once, by the bounds and the children's parent-font messages.
    fFontQuiet = true;
    fFont.SetHeight(MulDiv(fFont.Height(), M, D));
    fFontQuiet = false;
  }
  // Comes last, so the new size is held against the scaled limits and not the old ones.
  SetBounds(l, t, w, h);
}

// The canvas is lent for this one Paint. The previous one is put back even when Paint throws, so
// calls can nest.
void TControl::PaintTo(TZvCanvas* ACanvas) {
  TZvCanvas* old = fCanvas;
  fCanvas = ACanvas;
  try {
    Paint();
  } catch (...) {
    fCanvas = old;
    throw;
  }
  fCanvas = old;
}

// ---------------------------------------------------------------------------
// TGraphicControl

void TGraphicControl::Dispatch(TMessage& Message) { TControl::Dispatch(Message); }
