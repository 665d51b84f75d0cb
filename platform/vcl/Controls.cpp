#include "Controls.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

#include "AppEvnts.h"
#include "Forms.h"
#include "HintWindow.h"
#include "Themes.h"
#include "Menus.h"

namespace {

std::mutex gControlsLock;
std::map<HWND, TWinControl*> gHandleControls;
const char16_t* kControlClass = u"TWinControl";

std::mutex gPaintLock;
TZvCanvas* gPaintTarget = nullptr;
TPoint gPaintBase;
std::vector<std::string> gPaintLog;

std::atomic<uint64_t> gAlignStamp{1};
int16_t gKeys[256] = {};

std::string NameOf(TControl* c) {
  return c->Name().empty() ? U8(c->ClassName()) : U8(c->Name());
}

void PaintLogLine(TControl* c, const TRect& r) {
  std::lock_guard<std::mutex> g(gPaintLock);
  gPaintLog.push_back("Paint " + NameOf(c) + " " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                      std::to_string(r.Right) + "," + std::to_string(r.Bottom));
}

bool Intersects(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

int ZvFixedTextWidth(const TFont& AFont, StringView AText) {
  int h = AFont.Height() < 0 ? -AFont.Height() : AFont.Height();
  int per = MulDiv(7, h, 11) + (AFont.Style().Contains(fsBold) ? 1 : 0);
  return per * static_cast<int>(AText.size());
}

int ZvFixedTextHeight(const TFont& AFont) {
  int h = AFont.Height() < 0 ? -AFont.Height() : AFont.Height();
  return MulDiv(13, h, 11);
}

namespace {

class TZvFixedTextMetrics : public TZvTextMetrics {
 public:
  int TextWidth(const TFont& AFont, StringView AText) override { return ZvFixedTextWidth(AFont, AText); }
  int TextHeight(const TFont& AFont) override { return ZvFixedTextHeight(AFont); }
};

TZvFixedTextMetrics gFixedMetrics;
std::atomic<TZvTextMetrics*> gTextMetrics{nullptr};

}  // namespace

TZvTextMetrics& ZvTextMetrics() {
  TZvTextMetrics* p = gTextMetrics.load();
  return p ? *p : gFixedMetrics;
}

TZvTextMetrics* ZvSetTextMetrics(TZvTextMetrics* AProvider) {
  TZvTextMetrics* old = gTextMetrics.exchange(AProvider);
  return old ? old : &gFixedMetrics;
}

bool IsAccel(uint16_t AKey, StringView ACaption) {
  for (size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != u'&') continue;
    if (ACaption[i + 1] == u'&') {
      ++i;
      continue;
    }
    char16_t c = ACaption[i + 1], k = static_cast<char16_t>(AKey);
    auto up = [](char16_t x) { return (x >= u'a' && x <= u'z') ? static_cast<char16_t>(x - 32) : x; };
    return up(c) == up(k);
  }
  return false;
}

int16_t GetKeyState(int AVirtualKey) { return gKeys[AVirtualKey & 0xFF]; }
void ZvSetKeyDown(int AVirtualKey, bool ADown) {
  gKeys[AVirtualKey & 0xFF] = ADown ? static_cast<int16_t>(0x8000) : 0;
}

TShiftState KeyDataToShiftState(uint32_t AKeyData) {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= 1;
  if (AKeyData & KF_ALTDOWN_BIT) s |= 2;
  if (GetKeyState(VK_CONTROL) < 0) s |= 4;
  return s;
}

void ZvSetPaintTarget(TZvCanvas* ACanvas, TPoint AScreenOrigin) {
  std::lock_guard<std::mutex> g(gPaintLock);
  gPaintTarget = ACanvas;
  gPaintBase = AScreenOrigin;
}

TPoint ZvPaintTargetOrigin() {
  std::lock_guard<std::mutex> g(gPaintLock);
  return gPaintBase;
}

TZvCanvas* ZvPaintTarget() {
  std::lock_guard<std::mutex> g(gPaintLock);
  return gPaintTarget;
}

std::vector<std::string> ZvPaintLog() {
  std::lock_guard<std::mutex> g(gPaintLock);
  return gPaintLog;
}

void ZvClearPaintLog() {
  std::lock_guard<std::mutex> g(gPaintLock);
  gPaintLog.clear();
}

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
  fFont.OnChange = TNotifyEventMethod::Bind<TControl, &TControl::FontChanged>(this);
}

namespace {
TControl* gMouseControl = nullptr;    // under the mouse
TControl* gCaptureControl = nullptr;  // holding the capture
// The drag that runs (Source nullptr: none).
struct TDragRun {
  TControl* Source = nullptr;
  TPoint Start;  // screen
  int Threshold = 5;
  bool Started = false;
  TControl* Target = nullptr;
  bool Accepted = false;
  TPoint Last;  // screen
};
TDragRun gDrag;
}  // namespace

TControl* ZvMouseControl() { return gMouseControl; }

void ZvSetMouseControl(TControl* AControl) {
  if (AControl == gMouseControl) return;
  TControl* old = gMouseControl;
  gMouseControl = AControl;
  if (old) old->Perform(CM_MOUSELEAVE);
  if (AControl && gMouseControl == AControl) AControl->Perform(CM_MOUSEENTER);
}

void ZvResetMouse() {
  gMouseControl = gCaptureControl = nullptr;
  gDrag = TDragRun{};
}

TControl::~TControl() {
  TStyleEngine::ControlDestroyed(this);
  // A control freed under the mouse: its hint's timer must not find it.
  if (Application()->HintControl() == this) Application()->CancelHint();
  if (gMouseControl == this) gMouseControl = nullptr;
  if (gCaptureControl == this) gCaptureControl = nullptr;
  if (gDrag.Source == this) gDrag = TDragRun{};
  else if (gDrag.Target == this) gDrag.Target = nullptr, gDrag.Accepted = false;
  if (fParent) fParent->RemoveControl(this);
}

bool TControl::MouseCapture() const { return gCaptureControl == this; }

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

void DragTellTarget(TControl* ATarget, TDragState AState, TPoint AScreen, bool& AAccept) {
  AAccept = false;
  if (!ATarget) return;
  TPoint p = ATarget->ScreenToClient(AScreen);
  ATarget->DragOver(gDrag.Source, p.X, p.Y, AState, AAccept);
}

void DragMove(TPoint AScreen) {
  gDrag.Last = AScreen;
  if (!gDrag.Started) {
    if (std::abs(AScreen.X - gDrag.Start.X) < gDrag.Threshold && std::abs(AScreen.Y - gDrag.Start.Y) < gDrag.Threshold)
      return;
    gDrag.Started = true;
    gDrag.Source->DoStartDrag();
    if (!gDrag.Source) return;
  }
  TControl* t = DragTargetAt(AScreen);
  bool accept = false;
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

void TControl::BeginDrag(bool AImmediate, int AThreshold) {
  if (gDrag.Source) return;
  TPoint at;
  GetCursorPos(at);
  gDrag = TDragRun{this, at, AThreshold < 0 ? 5 : AThreshold, false, nullptr, false, at};
  SetMouseCapture(true);
  if (AImmediate) {
    gDrag.Threshold = 0;
    DragMove(at);
  }
}

void TControl::EndDrag(bool ADrop) {
  if (gDrag.Source != this) return;
  TDragRun run = gDrag;
  gDrag = TDragRun{};
  if (MouseCapture()) SetMouseCapture(false);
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
  DoEndDrag(target, at.X, at.Y);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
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
      if (gDrag.Started) return true;
    } else if (Message.Msg == WM_LBUTTONUP || Message.Msg == WM_CANCELMODE) {
      bool started = gDrag.Started;
      if (started) gDrag.Last = screen;
      C->EndDrag(Message.Msg == WM_LBUTTONUP);
      if (started) {
        C->ControlState().Exclude(csLButtonDown);
        return true;
      }
    }
  }
  switch (int kind = ButtonMessage(Message.Msg, button)) {
    case 1:
    case 2:
      if (button == mbLeft && kind == 1 && C->DragMode() == dmAutomatic) {
        if (C->ControlStyle().Contains(csClickEvents)) C->ControlState().Include(csLButtonDown);
        C->BeginDrag(false);
        if (gDrag.Source == C) gDrag.Start = gDrag.Last = C->ClientToScreen(TPoint{x, y});
        C->MouseDownHook(button, shift, x, y);
        return true;
      }
      if (C->ControlStyle().Contains(csCaptureMouse)) C->SetMouseCapture(true);
      if (button == mbLeft && C->ControlStyle().Contains(csClickEvents)) C->ControlState().Include(csLButtonDown);
      if (kind == 2) {
        C->DblClick();
        shift |= ssDouble;
      }
      C->MouseDownHook(button, shift, x, y);
      return true;
    case 3: {
      if (C->MouseCapture()) C->SetMouseCapture(false);
      bool click = button == mbLeft && C->ControlState().Contains(csLButtonDown);
      if (button == mbLeft) C->ControlState().Exclude(csLButtonDown);
      TRect r = C->ClientRect();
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
      int delta = static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF);
      TPoint pos{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      if (C->WheelHook(MouseKeysToShift(Message.WParam & 0xFFFF), delta, pos)) Message.Result = 1;
      else if (C->Parent()) Message.Result = C->Parent()->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
      return true;
    }
  }
  return false;
}

TComponent* TControl::GetParentComponent() { return fParent; }

void TControl::SetParentComponent(TComponent* AValue) {
  if (auto* w = dynamic_cast<TWinControl*>(AValue)) SetParent(w);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TControl* c : std::vector<TControl*>(fControls))
    if (c->Owner() == Root) Proc(c);
}

void TControl::SetParent(TWinControl* AParent) {
  if (fParent == AParent) return;
  if (AParent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
  if (fParent) fParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

void TControl::ApplyConstraints(int& W, int& H) const {
  if (fConstraints.MaxWidth > 0 && W > fConstraints.MaxWidth) W = fConstraints.MaxWidth;
  if (fConstraints.MinWidth > 0 && W < fConstraints.MinWidth) W = fConstraints.MinWidth;
  if (fConstraints.MaxHeight > 0 && H > fConstraints.MaxHeight) H = fConstraints.MaxHeight;
  if (fConstraints.MinHeight > 0 && H < fConstraints.MinHeight) H = fConstraints.MinHeight;
}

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
  if (changed && fParent && !fParent->fControlState.Contains(csAligning)) Invalidate();
  fLeft = ALeft, fTop = ATop, fWidth = AWidth, fHeight = AHeight;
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

void TControl::SetClientSize(int W, int H) {
  TRect c = ClientRect();
  SetBounds(fLeft, fTop, fWidth - c.Width() + W, fHeight - c.Height() + H);
}

TPoint TControl::ClientToScreen(TPoint P) {
  for (TControl* c = this; c; c = c->fParent) P.X += c->fLeft, P.Y += c->fTop;
  return P;
}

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
  if (fFontQuiet) return;
  fParentFont = false;
  Perform(CM_FONTCHANGED);
}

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
  int w = MulDiv(fLeft + fWidth, M, D) - l, h = MulDiv(fTop + fHeight, M, D) - t;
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
  SetBounds(l, t, w, h);
}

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

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  fControlStyle.Include(csAcceptsControls);
}

TWinControl::~TWinControl() {
  Destroying();
  if (fParent) fParent->RemoveControl(this);
  // Children leave first (they are owned elsewhere), then the window goes.
  while (!fControls.empty()) fControls.back()->SetParent(nullptr);
  DestroyHandle();
}

TWinControl* TWinControl::FindControl(HWND AHandle) {
  std::lock_guard<std::mutex> g(gControlsLock);
  auto it = gHandleControls.find(AHandle);
  return it == gHandleControls.end() ? nullptr : it->second;
}

LRESULT TWinControl::InitWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  TWinControl* c = FindControl(h);
  if (!c && msg == WM_NCCREATE && lp) {
    c = reinterpret_cast<TWinControl*>(lp);
    c->fHandle = h;
    std::lock_guard<std::mutex> g(gControlsLock);
    gHandleControls[h] = c;
  }
  if (!c) return DefWindowProcW(h, msg, wp, lp);
  TMessage m{msg, wp, lp, 0};
  c->WndProc(m);
  if (msg == WM_NCDESTROY) {
    std::lock_guard<std::mutex> g(gControlsLock);
    gHandleControls.erase(h);
    if (c->fHandle == h) c->fHandle = 0;
  }
  return m.Result;
}

HWND TWinControl::Handle() {
  if (!fHandle) CreateHandle();
  return fHandle;
}

void TWinControl::CreateHandle() {
  // A window being made is not begun again (its parent's making, which
  // makes the children, reaches it from its own CreateParams).
  if (fHandle || fControlState.Contains(csCreating)) return;
  CreateWnd();
  if (!fHandle) return;
  for (TControl* c : fControls)
    if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
}

void TWinControl::CreateParams(TCreateParams& AParams) {
  AParams.Caption = fText;
  AParams.Style = WS_CLIPCHILDREN;
  AParams.ExStyle = 0;
  if (fParent) {
    AParams.Style |= WS_CHILD | WS_CLIPSIBLINGS;
    AParams.WndParent = fParent->Handle();
  }
  if (fVisible && fParent) AParams.Style |= WS_VISIBLE;
  if (!fEnabled) AParams.Style |= WS_DISABLED;
  if (fTabStop) AParams.Style |= WS_TABSTOP;
  if (fRightToLeft) AParams.ExStyle |= WS_EX_LAYOUTRTL;
  AParams.X = fLeft, AParams.Y = fTop, AParams.Width = fWidth, AParams.Height = fHeight;
  AParams.WinClassName = kControlClass;
}

void TWinControl::CreateWnd() {
  TCreateParams p;
  fControlState.Include(csCreating);
  try {
    CreateParams(p);
    if (!IsClassRegistered(p.WinClassName)) RegisterClassW(p.WinClassName, &TWinControl::InitWndProc);
    // A native class keeps its procedure behind ours (subclassing).
    TWndProc native = ZvClassWindowProc(p.WinClassName);
    fDefWndProc = native == &TWinControl::InitWndProc ? nullptr : native;
    if (fDefWndProc) ZvSetNextWindowProc(&TWinControl::InitWndProc);
    CreateWindowHandle(p);
  } catch (...) {
    ZvSetNextWindowProc(nullptr);
    fControlState.Exclude(csCreating);
    throw;
  }
  ZvSetNextWindowProc(nullptr);
  fControlState.Exclude(csCreating);
  if (!fHandle) throw EInvalidOperation(u"Error creating window");
}

void TWinControl::CreateWindowHandle(const TCreateParams& AParams) {
  // The class procedure of a class registered by others (a native control)
  // still needs to find this control: ours is put in front for creation.
  CreateWindowExW(AParams.ExStyle, AParams.WinClassName, AParams.Caption, AParams.Style, AParams.X, AParams.Y,
                  AParams.Width, AParams.Height, AParams.WndParent, reinterpret_cast<LPARAM>(this));
}

void TWinControl::DestroyWnd() {
  if (fHandle) DestroyWindow(fHandle);
}

void TWinControl::DestroyHandle() {
  if (!fHandle) return;
  fControlState.Include(csDestroyingHandle);
  DestroyWnd();
  fControlState.Exclude(csDestroyingHandle);
  fHandle = 0;
}

void TWinControl::RecreateWnd() {
  if (!fHandle) return;
  fControlState.Include(csRecreating);
  try {
    DestroyHandle();
    HandleNeeded();
  } catch (...) {
    fControlState.Exclude(csRecreating);
    throw;
  }
  fControlState.Exclude(csRecreating);
}

void TWinControl::InsertControl(TControl* AControl) {
  AControl->fParent = this;
  fControls.push_back(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) fTabList.push_back(w);
  if (AControl->fParentFont) AControl->TakeParentFont();
  if (AControl->fParentColor && AControl->fColor != fColor) {
    AControl->fColor = fColor;
    // Its own children that follow its colour follow it too.
    if (dynamic_cast<TWinControl*>(AControl))
      for (TControl* c : static_cast<TWinControl*>(AControl)->fControls) c->Perform(CM_PARENTCOLORCHANGED);
  }
  AControl->UpdateAnchorRules();
  AControl->fAlignStamp = gAlignStamp++;
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  if (fHandle)
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->HandleNeeded();
  AControl->Invalidate();
  AlignControl(AControl);
}

void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(fControls.begin(), fControls.end(), AControl);
  if (it == fControls.end()) return;
  AControl->Invalidate();
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    if (TCustomForm* f = GetParentForm(this)) f->ControlRemoved(w);
    w->DestroyHandle();
    fTabList.erase(std::remove(fTabList.begin(), fTabList.end(), w), fTabList.end());
  }
  fControls.erase(std::find(fControls.begin(), fControls.end(), AControl));
  AControl->fParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) Realign();
}

bool TWinControl::ContainsControl(TControl* AControl) const {
  for (TControl* c = AControl; c; c = c->fParent)
    if (c == this) return true;
  return false;
}

void TWinControl::DisableAlign() { ++fAlignLevel; }

void TWinControl::EnableAlign() {
  if (fAlignLevel == 0) return;
  if (--fAlignLevel == 0 && fControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignNow(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (fControlState.Contains(csAligning)) return;
  if (AlignDisabled()) {
    fControlState.Include(csAlignmentNeeded);
    return;
  }
  AlignNow(AControl);
}

void TWinControl::AlignNow(TControl* AControl) {
  if (AlignDisabled()) {
    fControlState.Include(csAlignmentNeeded);
    return;
  }
  if (fControlState.Contains(csAligning)) return;
  fControlState.Include(csAligning);
  try {
    TRect r = ClientRect();
    AlignControls(AControl, r);
  } catch (...) {
    fControlState.Exclude(csAligning);
    throw;
  }
  fControlState.Exclude(csAligning);
  fControlState.Exclude(csAlignmentNeeded);
  if (fAutoSize) AdjustSize();
}

void TWinControl::AdjustClientRect(TRect& ARect) {
  ARect.Left += fPadding.Left, ARect.Top += fPadding.Top;
  ARect.Right -= fPadding.Right, ARect.Bottom -= fPadding.Bottom;
}

void TWinControl::SetPadding(const TPadding& v) {
  fPadding = v;
  Realign();
}

void TWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  AdjustClientRect(ARect);
  auto before = [](TControl* c1, TControl* c2, TAlign a) {
    switch (a) {
      case alTop: return c1->fTop < c2->fTop;
      case alBottom: return c1->fTop + c1->fHeight >= c2->fTop + c2->fHeight;
      case alLeft: return c1->fLeft < c2->fLeft;
      case alRight: return c1->fLeft + c1->fWidth >= c2->fLeft + c2->fWidth;
      default: return false;
    }
  };
  auto effective = [&](TControl* c) {
    TAlign a = c->fAlign;
    if (fRightToLeft && a == alLeft) return alRight;
    if (fRightToLeft && a == alRight) return alLeft;
    return a;
  };
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    if (AControl && AControl->fVisible && effective(AControl) == a) list.push_back(AControl);
    for (TControl* c : fControls) {
      if (c == AControl || !c->fVisible || effective(c) != a) continue;
      auto pos = list.begin();
      while (pos != list.end() && !before(c, *pos, a)) ++pos;
      list.insert(pos, c);
    }
    for (TControl* c : list) {
      TMargins m = c->fAlignWithMargins ? c->fMargins : TMargins{0, 0, 0, 0};
      int w = c->fWidth, h = c->fHeight;
      switch (a) {
        case alTop:
          c->SetBounds(ARect.Left + m.Left, ARect.Top + m.Top, ARect.Width() - m.Left - m.Right, h);
          ARect.Top += c->fHeight + m.Top + m.Bottom;
          break;
        case alBottom:
          c->SetBounds(ARect.Left + m.Left, ARect.Bottom - h - m.Bottom, ARect.Width() - m.Left - m.Right, h);
          ARect.Bottom -= c->fHeight + m.Top + m.Bottom;
          break;
        case alLeft:
          c->SetBounds(ARect.Left + m.Left, ARect.Top + m.Top, w, ARect.Height() - m.Top - m.Bottom);
          ARect.Left += c->fWidth + m.Left + m.Right;
          break;
        case alRight:
          c->SetBounds(ARect.Right - w - m.Right, ARect.Top + m.Top, w, ARect.Height() - m.Top - m.Bottom);
          ARect.Right -= c->fWidth + m.Left + m.Right;
          break;
        case alClient:
          c->SetBounds(ARect.Left + m.Left, ARect.Top + m.Top, ARect.Width() - m.Left - m.Right,
                       ARect.Height() - m.Top - m.Bottom);
          break;
        default: break;
      }
    }
  }
  ApplyAnchors();
}

void TWinControl::ApplyAnchors() {
  TRect cr = ClientRect();
  for (TControl* c : fControls) {
    if (c->fAlign != alNone || !c->fAnchorsKnown) continue;
    TAnchors an = c->fAnchors;
    if (an == TAnchors{akLeft, akTop}) continue;
    int dw = cr.Width() - c->fAnchorParentSize.cx, dh = cr.Height() - c->fAnchorParentSize.cy;
    TRect b = c->fAnchorBounds;
    int l = b.Left, t = b.Top, w = b.Width(), h = b.Height();
    if (an.Contains(akLeft) && an.Contains(akRight))
      w += dw;
    else if (an.Contains(akRight))
      l += dw;
    else if (!an.Contains(akLeft))
      l += dw / 2;
    if (an.Contains(akTop) && an.Contains(akBottom))
      h += dh;
    else if (an.Contains(akBottom))
      t += dh;
    else if (!an.Contains(akTop))
      t += dh / 2;
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::AdjustSize() {
  if (fControls.empty()) return;
  int r = 0, b = 0;
  for (TControl* c : fControls)
    if (c->fVisible && c->fAlign == alNone) r = std::max(r, c->fLeft + c->fWidth), b = std::max(b, c->fTop + c->fHeight);
  if (r == 0 && b == 0) return;
  TRect cr = ClientRect();
  int w = fWidth - cr.Width() + r + fPadding.Right, h = fHeight - cr.Height() + b + fPadding.Bottom;
  if (w != fWidth || h != fHeight) TControl::SetBounds(fLeft, fTop, w, h);
}

void TWinControl::SetAutoSize(bool v) {
  fAutoSize = v;
  if (v) AdjustSize();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  ApplyConstraints(AWidth, AHeight);
  bool resized = AWidth != fWidth || AHeight != fHeight;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (fHandle) SetWindowPos(fHandle, 0, fLeft, fTop, fWidth, fHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  if (resized) Realign();
}

void TWinControl::ChangeScale(int M, int D) {
  if (M == D) return;
  DisableAlign();
  try {
    fPadding = TPadding{MulDiv(fPadding.Left, M, D), MulDiv(fPadding.Top, M, D), MulDiv(fPadding.Right, M, D),
                        MulDiv(fPadding.Bottom, M, D)};
    for (TControl* c : std::vector<TControl*>(fControls)) c->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    for (TControl* c : fControls)
      if (c->fParentFont) c->Perform(CM_PARENTFONTCHANGED);
  } catch (...) {
    EnableAlign();
    throw;
  }
  fControlState.Include(csAlignmentNeeded);
  EnableAlign();
}

bool TWinControl::Showing() const { return TControl::Showing(); }

void TWinControl::SetRightToLeft(bool v) {
  if (fRightToLeft == v) return;
  fRightToLeft = v;
  if (fHandle) RecreateWnd();
  Realign();
}

bool TWinControl::CanFocus() {
  TCustomForm* form = GetParentForm(this);
  if (!form) return false;
  for (TControl* c = this; c && c != form; c = c->fParent)
    if (!c->fVisible || !c->fEnabled) return false;
  return true;
}

bool TWinControl::Focused() { return fHandle && GetFocus() == fHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(this)) {
    form->FocusControl(this);
  } else if (fParent == nullptr || CanFocus()) {
    ::SetFocus(Handle());
  }
}

int TWinControl::TabOrder() const {
  if (!fParent) return -1;
  auto& l = fParent->fTabList;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void TWinControl::SetTabOrder(int AValue) {
  if (!fParent) return;
  auto& l = fParent->fTabList;
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  AValue = std::clamp(AValue, 0, static_cast<int>(l.size()));
  l.insert(l.begin() + AValue, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& AList) {
  for (TWinControl* c : fTabList) {
    AList.push_back(c);
    c->GetTabOrderList(AList);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop,
                                          bool ACheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), ACurControl);
  int start = found == list.end() ? (AGoForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
  int i = start;
  do {
    if (AGoForward) {
      if (++i == count) i = 0;
    } else {
      if (i == 0) i = count;
      --i;
    }
    TWinControl* c = list[i];
    if (c != ACurControl && c->CanFocus() && (!ACheckTabStop || c->fTabStop) && (!ACheckParent || c->fParent == this))
      return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop) {
  if (TWinControl* c = FindNextControl(ACurControl, AGoForward, ACheckTabStop, !ACheckTabStop)) c->SetFocus();
}

void TWinControl::SelectFirst() {
  TWinControl* c = FindNextControl(nullptr, true, true, false);
  if (!c) c = FindNextControl(nullptr, true, false, false);
  if (c) c->SetFocus();
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char16_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  TShiftState shift = KeyDataToShiftState(static_cast<uint32_t>(Message.LParam));
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyDown(key, shift);
    if (key == 0) return true;
  }
  KeyDown(key, shift);
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  char16_t key = static_cast<char16_t>(Message.WParam);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyPress(key);
    if (key == 0) return true;
  }
  KeyPress(key);
  Message.WParam = key;
  return key == 0;
}

void TWinControl::Broadcast(TMessage& Message) {
  for (TControl* c : std::vector<TControl*>(fControls)) {
    c->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

bool TWinControl::IsKeyMsg(MSG& AMsg) {
  TWinControl* c = nullptr;
  for (HWND h = AMsg.hwnd; h && !c; h = (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : 0)
    c = FindControl(h);
  if (!c) return false;
  return c->Perform(CN_BASE + AMsg.message, AMsg.wParam, AMsg.lParam) != 0;
}

TControl* TWinControl::ControlAtPos(TPoint APoint) { return ControlAtPos(APoint, false, false); }

TControl* TWinControl::ControlAtPos(TPoint APoint, bool AAllowDisabled, bool AAllowWinControls) {
  for (size_t i = fControls.size(); i-- > 0;) {
    TControl* c = fControls[i];
    if ((!AAllowWinControls && dynamic_cast<TWinControl*>(c)) || !c->Visible() || (!AAllowDisabled && !c->Enabled()))
      continue;
    if (APoint.X >= c->Left() && APoint.X < c->Left() + c->Width() && APoint.Y >= c->Top() &&
        APoint.Y < c->Top() + c->Height())
      return c;
  }
  return nullptr;
}

void TWinControl::Dispatch(TMessage& Message) {
  if (ZvReflectNotification(this, Message)) return;
  if ((Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL) ||
      Message.Msg == WM_CANCELMODE) {
    // A graphic child holding the capture, else the one under the point.
    TControl* child = gCaptureControl && gCaptureControl->Parent() == this ? gCaptureControl : nullptr;
    if (!child && !gCaptureControl && Message.Msg != WM_CANCELMODE)
      child = ControlAtPos(TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)});
    if (child) {
      LPARAM l = Message.Msg == WM_CANCELMODE ? 0
                                               : ZvPointToLParam(ZvLParamX(Message.LParam) - child->Left(),
                                                                 ZvLParamY(Message.LParam) - child->Top());
      Message.Result = child->Perform(Message.Msg, Message.WParam, l);
      if (Message.Msg != WM_CANCELMODE) return;
    }
  }
  switch (Message.Msg) {
    case WM_SETCURSOR:
      if ((Message.LParam & 0xFFFF) == HTCLIENT) {
        int cursor = Screen()->Cursor();
        TControl* over = this;
        TPoint p;
        GetCursorPos(p);
        TPoint origin = ClientToScreen(TPoint{0, 0});
        if (TControl* g = ControlAtPos(TPoint{p.X - origin.X, p.Y - origin.Y})) over = g;
        for (TControl* c = over; cursor == crDefault && c; c = c->Parent()) cursor = c->Cursor();
        ZvSetShownCursor(cursor == crDefault ? crArrow : cursor);
        Message.Result = 1;
        return;
      }
      break;
    case WM_PAINT: PaintHandler(Message); return;
    // Not erased here: the paint that follows fills the background in the
    // control's colour (within its clip) unless the control is opaque or
    // shows its parent's background under a style.
    case WM_ERASEBKGND:
      Message.Result = fControlStyle.Contains(csOpaque) ||
                               (fControlStyle.Contains(csParentBackground) && StyleServices()->Enabled())
                           ? 1
                           : 0;
      return;
    case WM_SETFOCUS:
      if (TCustomForm* form = GetParentForm(this); form && form != this) form->FocusArrived(this);
      DefaultHandler(Message);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!DoKeyDown(Message)) DefaultHandler(Message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      KeyUp(key, KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)));
      if (key) DefaultHandler(Message);
      return;
    }
    case WM_CHAR:
      if (!DoKeyPress(Message)) DefaultHandler(Message);
      return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      Message.Result = 1;
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      TCustomForm* form = GetParentForm(this);
      if (ZvApplicationEventsShortCut(reinterpret_cast<TWMKey&>(Message))) return;
      if (form && form->IsShortCut(key, KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)))) return;
      if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) return;
      UINT mask = 0;
      switch (key) {
        case VK_TAB: mask = DLGC_WANTTAB; break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: mask = DLGC_WANTARROWS; break;
        case VK_RETURN:
        case VK_ESCAPE: mask = DLGC_WANTALLKEYS; break;
      }
      if (mask && Perform(CM_WANTSPECIALKEY, key) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0 && form &&
          form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0)
        return;
      Message.Result = 0;
      return;
    }
    case CN_CHAR:
    case CN_SYSCHAR:
    case CN_KEYUP: Message.Result = 0; return;
    case CM_CHILDKEY:
      Message.Result = fParent ? fParent->Perform(CM_CHILDKEY, Message.WParam, Message.LParam) : 0;
      return;
    case CM_WANTSPECIALKEY:
    case WM_GETDLGCODE: Message.Result = 0; return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR: Broadcast(Message); return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case CM_FONTCHANGED:
      for (TControl* c : fControls) c->Perform(CM_PARENTFONTCHANGED);
      Invalidate();
      return;
    case CM_COLORCHANGED:
      for (TControl* c : fControls) c->Perform(CM_PARENTCOLORCHANGED);
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      if (fHandle) EnableWindow(fHandle, fEnabled);
      return;
    case WM_NCDESTROY:
      DefaultHandler(Message);
      return;
  }
  TControl::Dispatch(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (fHandle)
    Message.Result = fDefWndProc ? CallWindowProcW(fDefWndProc, fHandle, Message.Msg, Message.WParam, Message.LParam)
                                 : DefWindowProcW(fHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::Invalidate() {
  if (fHandle) InvalidateRect(fHandle, nullptr, !fControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (fHandle) UpdateWindow(fHandle);
}

void TWinControl::SetVisible(bool AValue) {
  if (fVisible == AValue) return;
  TControl::SetVisible(AValue);
  if (fHandle && fParent) ShowWindow(fHandle, AValue ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void TWinControl::SetEnabled(bool AValue) { TControl::SetEnabled(AValue); }

void TWinControl::SetText(const UnicodeString& AValue) {
  if (fHandle) SetWindowTextW(fHandle, AValue);
  TControl::SetText(AValue);
}

namespace {

// A control paints in its own font and colours.
void SelectControlLook(TZvCanvas* ACanvas, const TFont& AFont, TColor AColor) {
  ACanvas->SetFont(ZvCanvasFont(AFont));
  ACanvas->SetTextColor(AFont.Color());
  ACanvas->SetBrushColor(AColor);
}

}  // namespace

void TWinControl::PaintHandler(TMessage& Message) {
  PAINTSTRUCT ps;
  BeginPaint(fHandle, ps);
  PaintLogLine(this, ps.rcPaint);
  TZvCanvas* target = ZvPaintTarget();
  // Without a target the painting runs on a scratch canvas of one pixel.
  std::optional<TZvRecordingCanvas> scratch;
  if (!target) scratch.emplace(1, 1);
  TZvCanvas* canvas = target ? target : &*scratch;
  int saved = canvas->SaveDC();
  TPoint at = ClientToScreen(TPoint{0, 0}), base = target ? ZvPaintTargetOrigin() : at;
  canvas->SetOrigin(at.X - base.X, at.Y - base.Y);
  if (target) {
    // Only the update region of the client area, inside every parent's.
    TRect vis = ZvVisibleScreenRect(fHandle, true);
    canvas->IntersectClipRect(Rect(vis.Left - at.X, vis.Top - at.Y, vis.Right - at.X, vis.Bottom - at.Y));
    canvas->IntersectClipRect(ps.rcPaint);
  }
  SelectControlLook(canvas, fFont, fColor);
  try {
    // Nobody erased the background: the control's colour fills it.
    if (ps.fErase && target) canvas->FillRect(ClientRect());
    PaintWindow(canvas);
    PaintControls(canvas, ps.rcPaint);
  } catch (...) {
    canvas->RestoreDC(saved);
    EndPaint(fHandle, ps);
    throw;
  }
  canvas->RestoreDC(saved);
  EndPaint(fHandle, ps);
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(TZvCanvas* ACanvas, const TRect& AClip) { PaintControlsTo(ACanvas, AClip); }

void TWinControl::PaintControlsTo(TZvCanvas* ACanvas, const TRect& AClip,
                                  const std::function<bool(const TControl*)>& AFilter) {
  for (TControl* c : std::vector<TControl*>(fControls)) {
    if (dynamic_cast<TWinControl*>(c) || !c->fVisible) continue;
    if (AFilter && !AFilter(c)) continue;
    if (!Intersects(c->BoundsRect(), AClip)) continue;
    PaintLogLine(c, c->BoundsRect());
    int saved = ACanvas->SaveDC();
    TPoint o = ACanvas->Origin();
    ACanvas->SetOrigin(o.X + c->fLeft, o.Y + c->fTop);
    ACanvas->IntersectClipRect(c->ClientRect());
    SelectControlLook(ACanvas, c->fFont, c->fColor);
    try {
      c->PaintTo(ACanvas);
    } catch (...) {
      ACanvas->RestoreDC(saved);
      throw;
    }
    ACanvas->RestoreDC(saved);
  }
}

void TCustomControl::PaintWindow(HDC ADC) { PaintTo(ADC); }

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

HWND ZvNotificationSender(const TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
      return static_cast<HWND>(Message.LParam);
    case WM_NOTIFY:
      return Message.LParam ? reinterpret_cast<const NMHDR*>(Message.LParam)->hwndFrom : 0;
    case WM_DRAWITEM:
      return Message.LParam ? reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam)->hwndItem : 0;
    case WM_MEASUREITEM:
      return Message.LParam ? reinterpret_cast<const MEASUREITEMSTRUCT*>(Message.LParam)->hwndItem : 0;
  }
  if (Message.Msg >= WM_CTLCOLORMSGBOX && Message.Msg <= WM_CTLCOLORSTATIC) return static_cast<HWND>(Message.LParam);
  return 0;
}

bool ZvReflectNotification(TWinControl* AParent, TMessage& Message) {
  HWND from = ZvNotificationSender(Message);
  if (!from) return false;
  TWinControl* child = TWinControl::FindControl(from);
  if (!child || child == AParent) return false;
  Message.Result = child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
  return true;
}

void ZvSendToAllControls(TWinControl* ARoot, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!ARoot) return;
  for (int i = 0; i < ARoot->ControlCount(); ++i) {
    TControl* c = ARoot->Controls(i);
    c->Perform(AMsg, AWParam, ALParam);
    if (auto* w = dynamic_cast<TWinControl*>(c)) ZvSendToAllControls(w, AMsg, AWParam, ALParam);
  }
}

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// ---------------------------------------------------------------------------
// The control's context menu and action

namespace {
// The button messages a linked control's check state travels as.
constexpr UINT kBmGetCheck = 0x00F0, kBmSetCheck = 0x00F1;
}  // namespace

void TControl::SetPopupMenu(TPopupMenu* AValue) {
  if (fPopupMenu == AValue) return;
  if (fPopupMenu) fPopupMenu->RemoveFreeNotification(this);
  fPopupMenu = AValue;
  if (AValue) AValue->FreeNotification(this);
}

TBasicAction* TControl::Action() const { return fActionLink ? fActionLink->Action() : nullptr; }

TControlActionLink* TControl::CreateActionLink() { return new TControlActionLink(this); }

void TControl::SetAction(TBasicAction* AValue) {
  TBasicAction* old = Action();
  if (old == AValue) return;
  if (old) old->RemoveFreeNotification(this);
  if (!AValue) {
    fActionLink.reset();
    return;
  }
  if (!fActionLink) fActionLink.reset(CreateActionLink());
  fActionLink->SetAction(AValue);
  ActionChange(AValue, ComponentState().Contains(csLoading));
  AValue->FreeNotification(this);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(Sender);
  if (!a) return;
  if (!CheckDefaults || fText.empty() || fText == Name()) SetCaption(a->Caption());
  if (!CheckDefaults || fEnabled) SetEnabled(a->Enabled());
  if (!CheckDefaults || fHint.empty()) SetHint(a->Hint());
  if (!CheckDefaults || fVisible) SetVisible(a->Visible());
  if (!CheckDefaults || Perform(kBmGetCheck) == 0) Perform(kBmSetCheck, a->Checked() ? 1 : 0);
}

void TControl::InitiateAction() {
  if (fActionLink) fActionLink->Update();
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == fPopupMenu) fPopupMenu = nullptr;
  if (fActionLink && AComponent == fActionLink->Action()) SetAction(nullptr);
}

bool TControlActionLink::IsCaptionLinked() { return Custom() && fControl->Caption() == Custom()->Caption(); }
bool TControlActionLink::IsCheckedLinked() {
  return Custom() && (fControl->Perform(kBmGetCheck) == 1) == Custom()->Checked();
}
bool TControlActionLink::IsEnabledLinked() { return Custom() && fControl->Enabled() == Custom()->Enabled(); }
bool TControlActionLink::IsHintLinked() { return Custom() && fControl->Hint() == Custom()->Hint(); }
bool TControlActionLink::IsVisibleLinked() { return Custom() && fControl->Visible() == Custom()->Visible(); }

void TControlActionLink::SetCaption(const UnicodeString& v) {
  if (IsCaptionLinked()) fControl->SetCaption(v);
}
void TControlActionLink::SetChecked(bool v) {
  if (IsCheckedLinked()) fControl->Perform(kBmSetCheck, v ? 1 : 0);
}
void TControlActionLink::SetEnabled(bool v) {
  if (IsEnabledLinked()) fControl->SetEnabled(v);
}
void TControlActionLink::SetHint(const UnicodeString& v) {
  if (IsHintLinked()) fControl->SetHint(v);
}
void TControlActionLink::SetVisible(bool v) {
  if (IsVisibleLinked()) fControl->SetVisible(v);
}

bool TControlActionLink::DoShowHint(UnicodeString& AHintStr) {
  TCustomAction* a = Custom();
  if (a && a->DoHint(AHintStr) && Application()->HintShortCuts && a->ShortCut() != 0 && !AHintStr.empty())
    AHintStr = Format(u"%s (%s)", {AHintStr, ShortCutToText(a->ShortCut())});
  return true;
}

bool ZvControlContextMenu(TControl* AControl, TMessage& AMessage) {
  TPoint pos{ZvLParamX(AMessage.LParam), ZvLParamY(AMessage.LParam)};
  bool keyboard = pos.X == -1 && pos.Y == -1;
  TPoint origin = AControl->ClientToScreen(TPoint{0, 0});
  if (AControl->OnContextPopup) {
    bool handled = false;
    AControl->OnContextPopup(AControl, keyboard ? pos : TPoint{pos.X - origin.X, pos.Y - origin.Y}, handled);
    if (handled) {
      AMessage.Result = 1;
      return true;
    }
  }
  TPopupMenu* menu = AControl->PopupMenu();
  if (menu && menu->AutoPopup()) {
    menu->SetPopupComponent(AControl);
    if (keyboard) pos = origin;
    menu->Popup(pos.X, pos.Y);
    AMessage.Result = 1;
    return true;
  }
  if (!AControl->Parent()) return false;
  AMessage.Result = AControl->Parent()->Perform(WM_CONTEXTMENU, AMessage.WParam, AMessage.LParam);
  return true;
}

void ZvControlRightButtonUp(TControl* AControl, int X, int Y) {
  TPoint p = AControl->ClientToScreen(TPoint{X, Y});
  auto* w = dynamic_cast<TWinControl*>(AControl);
  if (!w) w = AControl->Parent();
  HWND h = w && w->HandleAllocated() ? w->Handle() : 0;
  AControl->Perform(WM_CONTEXTMENU, h, ZvPointToLParam(p.X, p.Y));
}
