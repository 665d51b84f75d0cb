// The windowed control: its window and the map from handles to controls,
// the children, alignment and anchors, scaling, focus and the tab order,
// keys, the message dispatch with the mouse routed to graphic children,
// and the notifications a parent reflects to the child that sent them.
#include "Controls.h"
#include "ControlsInternal.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "AppEvnts.h"
#include "Forms.h"
#include "HintWindow.h"
#include "Themes.h"
#include "Menus.h"

namespace {

// Held only around access to the map and never while a control handles a message: the handling may
// call FindControl again, and a std::mutex cannot be locked twice by one thread.
std::mutex gControlsLock;
// An entry lives from WM_NCCREATE to the end of WM_NCDESTROY, both handled in InitWndProc. The map
// does not own the controls.
std::map<HWND, TWinControl*> gHandleControls;
const char16_t* kControlClass = u"TWinControl";

}  // namespace

// ---------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
  fControlStyle.Include(csAcceptsControls);
}

TWinControl::~TWinControl() {
  // Marks the control as being destroyed before the children go, so that RemoveControl finds
  // csDestroying and does not realign the ones that are left.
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

// Binds a window to its control. CreateWindowHandle passes the control as the creation parameter,
// which arrives here in lp with WM_NCCREATE. Storing the handle at that point lets the messages
// sent during creation reach WndProc before CreateWindowExW has returned.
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
  // The entry goes only after WndProc has run, so the control still handles its own WM_NCDESTROY.
  // fHandle is cleared only if it still names this window, which spares a newer handle.
  if (msg == WM_NCDESTROY) {
    std::lock_guard<std::mutex> g(gControlsLock);
    gHandleControls.erase(h);
    if (c->fHandle == h) c->fHandle = 0;
  }
  return m.Result;
}

// Reading the handle creates the window when there is none. Code that must not cause that, such as
// Focused or Invalidate, tests fHandle instead.
HWND TWinControl::Handle() {
  if (!fHandle) CreateHandle();
  return fHandle;
}

// Creates this window first and the children's after it, since a child window needs its parent's
// handle in CreateParams.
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
    // Handle() makes the parent's window if it is missing, so asking for a deep child's handle
    // creates the chain of windows above it as well.
    AParams.WndParent = fParent->Handle();
  }
  // Only a child window is created visible. One without a parent starts hidden, whatever fVisible
  // says.
  if (fVisible && fParent) AParams.Style |= WS_VISIBLE;
  if (!fEnabled) AParams.Style |= WS_DISABLED;
  if (fTabStop) AParams.Style |= WS_TABSTOP;
  if (fRightToLeft) AParams.ExStyle |= WS_EX_LAYOUTRTL;
  AParams.X = fLeft, AParams.Y = fTop, AParams.Width = fWidth, AParams.Height = fHeight;
  AParams.WinClassName = kControlClass;
}

// Collects the parameters, registers the class on first use and creates the window. csCreating is
// set for the whole time, which stops CreateHandle from starting a second window when the parent's
// creation comes back to this child.
void TWinControl::CreateWnd() {
  TCreateParams p;
  fControlState.Include(csCreating);
  try {
    CreateParams(p);
    if (!IsClassRegistered(p.WinClassName))
      RegisterClassW(p.WinClassName, &TWinControl::InitWndProc, p.WindowClass.style);
    // A native class keeps its procedure behind ours (subclassing).
    TWndProc native = ZvClassWindowProc(p.WinClassName);
    // For our own class there is nothing behind InitWndProc and DefaultHandler uses
    // DefWindowProcW. For a native class its procedure is kept, and DefaultHandler passes on to it
    // what the control leaves unhandled.
    fDefWndProc = native == &TWinControl::InitWndProc ? nullptr : native;
    if (fDefWndProc) ZvSetNextWindowProc(&TWinControl::InitWndProc);
    CreateWindowHandle(p);
  } catch (...) {
    // The next-procedure setting is meant for this one creation. It is cleared on failure as on
    // success, or a window created later could pick it up.
    ZvSetNextWindowProc(nullptr);
    fControlState.Exclude(csCreating);
    throw;
  }
  ZvSetNextWindowProc(nullptr);
  fControlState.Exclude(csCreating);
  // Thrown after csCreating is cleared, so a later call of Handle() can try again.
  if (!fHandle) throw EInvalidOperation(u"Error creating window");
}

void TWinControl::CreateWindowHandle(const TCreateParams& AParams) {
  // The class procedure of a class registered by others (a native control)
  // still needs to find this control: ours is put in front for creation.
  CreateWindowExW(AParams.ExStyle, AParams.WinClassName, AParams.Caption, AParams.Style, AParams.X, AParams.Y,
                  AParams.Width, AParams.Height, AParams.WndParent, reinterpret_cast<LPARAM>(this));
}

// The map entry is not touched here: DestroyWindow sends WM_NCDESTROY, and InitWndProc removes it
// then.
void TWinControl::DestroyWnd() {
  if (fHandle) DestroyWindow(fHandle);
}

// csDestroyingHandle is set while the window goes, which lets code reached by its last messages
// tell this from the end of the control. The control itself lives on and can get a new window.
void TWinControl::DestroyHandle() {
  if (!fHandle) return;
  fControlState.Include(csDestroyingHandle);
  DestroyWnd();
  fControlState.Exclude(csDestroyingHandle);
  fHandle = 0;
}

// Used when a style that is fixed at creation has changed. Without a window there is nothing to
// do, because the next CreateParams reads the new state anyway. The children's windows go with the
// old one and come back through the loop in CreateHandle.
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

void TWinControl::SetCtl3D(bool AValue) {
  // A value set on the control itself ends the following of the parent, otherwise the parent's
  // next change would overwrite it.
  fParentCtl3D = false;
  ApplyCtl3D(AValue);
}

void TWinControl::SetParentCtl3D(bool AValue) {
  fParentCtl3D = AValue;
  if (AValue && fParent) ApplyCtl3D(fParent->fCtl3D);
}

// Goes down through the children that follow their parent. A child with a value of its own stops
// it there, together with everything below that child.
void TWinControl::ApplyCtl3D(bool AValue) {
  fCtl3D = AValue;
  for (TControl* c : fControls)
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->fParentCtl3D) w->ApplyCtl3D(AValue);
}

// Links the child and brings it in line with its new parent. fParent and the list come first
// because the font, anchor and alignment steps that follow work from the parent; alignment comes
// last, when the inherited settings are in place.
void TWinControl::InsertControl(TControl* AControl) {
  AControl->fParent = this;
  fControls.push_back(AControl);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) fTabList.push_back(w);
  if (AControl->fParentFont) AControl->TakeParentFont();
  if (auto* w = dynamic_cast<TWinControl*>(AControl); w && w->fParentCtl3D && w->fCtl3D != fCtl3D)
    w->ApplyCtl3D(fCtl3D);
  if (AControl->fParentColor && AControl->fColor != fColor) {
    AControl->fColor = fColor;
    // Its own children that follow its colour follow it too.
    if (dynamic_cast<TWinControl*>(AControl))
      for (TControl* c : static_cast<TWinControl*>(AControl)->fControls) c->Perform(CM_PARENTCOLORCHANGED);
  }
  // The anchors are measured against the new parent, so this needs fParent and has to come before
  // the first alignment moves the control.
  AControl->UpdateAnchorRules();
  AControl->fAlignStamp = gAlignStamp++;
  // The last argument tells the direction: 1 for a control that joined, 0 in RemoveControl for one
  // that leaves.
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
  // If this window exists the child gets its own at once. If not, CreateHandle makes it later
  // together with the others.
  if (fHandle)
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) w->HandleNeeded();
  AControl->Invalidate();
  AlignControl(AControl);
}

// Unlinks a child without freeing it. A control that is not in the list is ignored, so a repeated
// call does no harm.
void TWinControl::RemoveControl(TControl* AControl) {
  auto it = std::find(fControls.begin(), fControls.end(), AControl);
  if (it == fControls.end()) return;
  // Done while the child still has its parent, as the area to repaint is the parent's.
  AControl->Invalidate();
  Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
  if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
    // The form is told while the control is still in the tree and has its window, so that it can
    // let go of a reference to it.
    if (TCustomForm* f = GetParentForm(this)) f->ControlRemoved(w);
    w->DestroyHandle();
    fTabList.erase(std::remove(fTabList.begin(), fTabList.end(), w), fTabList.end());
  }
  // The position is looked up again: the messages and the window's destruction above may have
  // changed fControls, which would make the first iterator invalid.
  fControls.erase(std::find(fControls.begin(), fControls.end(), AControl));
  AControl->fParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) Realign();
}

// Climbs from AControl through its parents. A control counts as containing itself, and null gives
// false.
bool TWinControl::ContainsControl(TControl* AControl) const {
  for (TControl* c = AControl; c; c = c->fParent)
    if (c == this) return true;
  return false;
}

// Calls nest: alignment stays off until EnableAlign has been called as many times as this.
void TWinControl::DisableAlign() { ++fAlignLevel; }

// A call too many is ignored. Only the outermost one realigns, and only if a request was noted
// meanwhile, so a run of changes costs one alignment at most.
void TWinControl::EnableAlign() {
  if (fAlignLevel == 0) return;
  if (--fAlignLevel == 0 && fControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignNow(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  // The alignment itself moves children, and a move asks for alignment again. Such requests are
  // dropped, since the running pass is already placing the controls.
  if (fControlState.Contains(csAligning)) return;
  if (AlignDisabled()) {
    fControlState.Include(csAlignmentNeeded);
    return;
  }
  AlignNow(AControl);
}

// Runs one alignment pass, guarded by csAligning against re-entry. The flag is cleared on an
// exception too, or this control would never align again.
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
  // The size follows the children only once they are placed and the pass is over.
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

// Places children in the order top, bottom, left, right, client, each one cutting its strip off
// ARect. In a client area of 200 by 100, a top child 20 high leaves 200 by 80, a left child 50
// wide then gets (0, 20) with 50 by 80, and the client child gets (50, 20) with 150 by 80. Several
// client children share the same rectangle.
void TWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  AdjustClientRect(ARect);
  // Tells whether c1 stands nearer its edge than c2. Top and left compare strictly, so on a tie
  // the control already listed stays in front; bottom and right use >=, so on a tie the newcomer
  // goes in front.
  auto before = [](TControl* c1, TControl* c2, TAlign a) {
    switch (a) {
      case alTop: return c1->fTop < c2->fTop;
      case alBottom: return c1->fTop + c1->fHeight >= c2->fTop + c2->fHeight;
      case alLeft: return c1->fLeft < c2->fLeft;
      case alRight: return c1->fLeft + c1->fWidth >= c2->fLeft + c2->fWidth;
      default: return false;
    }
  };
  // With right-to-left layout left and right change places here only; the fAlign the user set
  // stays as it is.
  auto effective = [&](TControl* c) {
    TAlign a = c->fAlign;
    if (fRightToLeft && a == alLeft) return alRight;
    if (fRightToLeft && a == alRight) return alLeft;
    return a;
  };
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    // The control that caused the alignment enters the list first and the rest are sorted in
    // around it by position.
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
          // The height is read back after SetBounds, because constraints may have changed it. A
          // child 20 high with margins of 3 above and below takes 26 from the rectangle.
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
  // Anchored children are not aligned and do not use what is left of ARect, so they are placed
  // from the whole client area.
  ApplyAnchors();
}

// Works out each position from the bounds and parent size remembered for the control, not from
// where it stands now, so rounding does not add up over many resizes. If the parent was 200 wide
// and is now 260, dw is 60: anchored left and right it gets 60 wider, right only it moves by 60,
// with neither it moves by 30.
void TWinControl::ApplyAnchors() {
  TRect cr = ClientRect();
  for (TControl* c : fControls) {
    if (c->fAlign != alNone || !c->fAnchorsKnown) continue;
    TAnchors an = c->fAnchors;
    // Left and top alone keep a control at a fixed distance from the origin, so a resize does not
    // concern it.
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

// Shrinks or grows the control to the far edges of its visible children. The aligned ones do not
// count, as they take their size from this control. With a width of 110, a client width of 100, a
// child reaching to 70 and a right padding of 5, the new width is 110 - 100 + 70 + 5 = 85.
void TWinControl::AdjustSize() {
  if (fControls.empty()) return;
  int r = 0, b = 0;
  for (TControl* c : fControls)
    if (c->fVisible && c->fAlign == alNone) r = std::max(r, c->fLeft + c->fWidth), b = std::max(b, c->fTop + c->fHeight);
  // With no child to measure the size stays, rather than collapsing to the frame.
  if (r == 0 && b == 0) return;
  TRect cr = ClientRect();
  int w = fWidth - cr.Width() + r + fPadding.Right, h = fHeight - cr.Height() + b + fPadding.Bottom;
  // The inherited version is called on purpose: the one of this class ends in Realign, which would
  // lead back here through AlignNow.
  if (w != fWidth || h != fHeight) TControl::SetBounds(fLeft, fTop, w, h);
}

void TWinControl::SetAutoSize(bool v) {
  fAutoSize = v;
  if (v) AdjustSize();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Constraints come first, so that resized compares the size the control will really get and a
  // refused change causes no alignment.
  ApplyConstraints(AWidth, AHeight);
  bool resized = AWidth != fWidth || AHeight != fHeight;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The window takes the values from the fields after the inherited method has stored them.
  // SWP_NOZORDER and SWP_NOACTIVATE leave the stacking and the activation alone.
  if (fHandle) SetWindowPos(fHandle, 0, fLeft, fTop, fWidth, fHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  // A mere move does not disturb the children, as their positions are relative to this control.
  if (resized) Realign();
}

// Scales by M / D, children before the control itself. MulDiv rounds to the nearest: from 96 to
// 120 a padding of 10 becomes 12.5 and so 13. Alignment is off throughout, since a pass in the
// middle would mix scaled and unscaled sizes.
void TWinControl::ChangeScale(int M, int D) {
  if (M == D) return;
  DisableAlign();
  try {
    fPadding = TPadding{MulDiv(fPadding.Left, M, D), MulDiv(fPadding.Top, M, D), MulDiv(fPadding.Right, M, D),
                        MulDiv(fPadding.Bottom, M, D)};
    for (TControl* c : std::vector<TControl*>(fControls)) c->ChangeScale(M, D);
    TControl::ChangeScale(M, D);
    // Controls that use the parent's font are told after that font has been scaled, so that they
    // take over the final one.
    for (TControl* c : fControls)
      if (c->fParentFont) c->Perform(CM_PARENTFONTCHANGED);
  } catch (...) {
    EnableAlign();
    throw;
  }
  // Noted by hand so that EnableAlign realigns even if no child asked for it.
  fControlState.Include(csAlignmentNeeded);
  EnableAlign();
}

bool TWinControl::Showing() const { return TControl::Showing(); }

void TWinControl::SetRightToLeft(bool v) {
  if (fRightToLeft == v) return;
  fRightToLeft = v;
  // The layout direction is a window style that CreateParams sets, so an existing window has to be
  // made again. The alignment after it swaps the left and right children.
  if (fHandle) RecreateWnd();
  Realign();
}

// The control and its parents up to the form must be visible and enabled. The form itself is not
// tested, so for a form this gives true; outside a form it is false.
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
    // Within a form the form moves the focus, which keeps its record of the active control in
    // step.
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

// The control is taken out before the clamp, so the highest index is the last place: of three
// controls two remain, and a value of 9 becomes 2. Negative values mean the first place.
void TWinControl::SetTabOrder(int AValue) {
  if (!fParent) return;
  auto& l = fParent->fTabList;
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  AValue = std::clamp(AValue, 0, static_cast<int>(l.size()));
  l.insert(l.begin() + AValue, this);
}

// Appends depth first: a control is followed at once by those inside it, which is the order Tab
// walks through nested containers.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& AList) {
  for (TWinControl* c : fTabList) {
    AList.push_back(c);
    c->GetTabOrderList(AList);
  }
}

// Walks the flattened tab order in a circle from ACurControl and returns the first control that
// qualifies, or null after one full round. ACheckParent limits the answer to direct children.
TWinControl* TWinControl::FindNextControl(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop,
                                          bool ACheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int count = static_cast<int>(list.size());
  auto found = std::find(list.begin(), list.end(), ACurControl);
  // If the current control is not in the list, the start is chosen so that the first step lands on
  // the end: forwards from count - 1 to 0, backwards from 0 to count - 1.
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
  // The last argument is the opposite of ACheckTabStop: a search by tab stops enters nested
  // containers, one without them stays among the direct children.
  if (TWinControl* c = FindNextControl(ACurControl, AGoForward, ACheckTabStop, !ACheckTabStop)) c->SetFocus();
}

void TWinControl::SelectFirst() {
  // Prefers a control with a tab stop and falls back to one that can take the focus without having
  // one.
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

// A form that previews keys hears a key's press and its release before
// the control that has the focus; a key it sets to 0 stops there.
bool TWinControl::DoKeyStroke(TMessage& Message, void (TWinControl::*AHandler)(uint16_t&, TShiftState)) {
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  TShiftState shift = KeyDataToShiftState(static_cast<uint32_t>(Message.LParam));
  TCustomForm* form = GetParentForm(this);
  // The test against this keeps a form that has the focus itself from hearing the same key twice.
  if (form && form != this && form->KeyPreview()) {
    (form->*AHandler)(key, shift);
    if (key == 0) return true;
  }
  (this->*AHandler)(key, shift);
  // A handler may have replaced the key. Written back, the new one is what DefaultHandler hands to
  // the native procedure.
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyDown(TMessage& Message) { return DoKeyStroke(Message, &TWinControl::KeyDown); }

bool TWinControl::DoKeyUp(TMessage& Message) { return DoKeyStroke(Message, &TWinControl::KeyUp); }

bool TWinControl::DoKeyPress(TMessage& Message) {
  char16_t key = static_cast<char16_t>(Message.WParam);
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyPress(key);
    if (key == 0) return true;
  }
  KeyPress(key);
  // As with the key strokes, the default handling sees the character the handlers left.
  Message.WParam = key;
  return key == 0;
}

// Offers the message to each child in turn until one answers with a result other than 0. The copy
// keeps the loop valid if a child changes the list.
void TWinControl::Broadcast(TMessage& Message) {
  for (TControl* c : std::vector<TControl*>(fControls)) {
    c->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

// Finds the control a key belongs to and offers it the key in its CN_ form before normal dispatch.
// The loop climbs from an inner window that has no control of its own to the nearest parent that
// has one, and stops at a window that is not a child. True means the key was used up.
bool TWinControl::IsKeyMsg(MSG& AMsg) {
  TWinControl* c = nullptr;
  for (HWND h = AMsg.hwnd; h && !c; h = (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD) ? GetParent(h) : 0)
    c = FindControl(h);
  if (!c) return false;
  return c->Perform(CN_BASE + AMsg.message, AMsg.wParam, AMsg.lParam) != 0;
}

TControl* TWinControl::ControlAtPos(TPoint APoint) { return ControlAtPos(APoint, false, false); }

TControl* TWinControl::ControlAtPos(TPoint APoint, bool AAllowDisabled, bool AAllowWinControls) {
  // Goes from the end of the list because the later children are painted on top. Right and bottom
  // edges are outside: a child at 10 with a width of 5 covers 10 to 14.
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
  // Notifications go back to the child that sent them before anything else, so the cases below do
  // not see them.
  if (ZvReflectNotification(this, Message)) return;
  // The wheel is left out because its coordinates are relative to the screen, unlike those of the
  // other mouse messages.
  if ((Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL) ||
      Message.Msg == WM_CANCELMODE) {
    // A graphic child holding the capture, else the one under the point.
    TControl* child = gCaptureControl && gCaptureControl->Parent() == this ? gCaptureControl : nullptr;
    // While some control holds the capture, a graphic child under the mouse gets nothing by
    // position alone.
    if (!child && !gCaptureControl && Message.Msg != WM_CANCELMODE)
      child = ControlAtPos(TPoint{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)});
    if (child) {
      // Coordinates become the child's: (50, 40) over a child at (30, 10) arrives as (20, 30).
      // WM_CANCELMODE carries no point.
      LPARAM l = Message.Msg == WM_CANCELMODE ? 0
                                               : ZvPointToLParam(ZvLParamX(Message.LParam) - child->Left(),
                                                                 ZvLParamY(Message.LParam) - child->Top());
      Message.Result = child->Perform(Message.Msg, Message.WParam, l);
      // A mouse message ends with the child, but WM_CANCELMODE goes on, so this control gives up
      // its own mouse state as well.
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
        // A cursor set for the whole screen wins. Otherwise the first one other than crDefault
        // counts, looked for from the graphic child under the mouse up through the parents.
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
      // The form is told only of focus that reaches a control inside it, and before the native
      // procedure reacts to it.
      if (TCustomForm* form = GetParentForm(this); form && form != this) form->FocusArrived(this);
      DefaultHandler(Message);
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!DoKeyDown(Message)) DefaultHandler(Message);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(Message)) DefaultHandler(Message);
      return;
    case WM_CHAR:
      if (!DoKeyPress(Message)) DefaultHandler(Message);
      return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: {
      // Counts as handled until proven otherwise: each early return below leaves 1, and only a key
      // nobody wanted gets to the 0 at the end. The order decides who wins: application events,
      // the form's shortcuts, the chain of parents, then dialog keys.
      Message.Result = 1;
      uint16_t key = static_cast<uint16_t>(Message.WParam);
      TCustomForm* form = GetParentForm(this);
      if (ZvApplicationEventsShortCut(reinterpret_cast<TWMKey&>(Message))) return;
      if (form && form->IsShortCut(key, KeyDataToShiftState(static_cast<uint32_t>(Message.LParam)))) return;
      if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) return;
      // Stays 0 for keys that have no meaning in a dialog, which skips the question to the form
      // below.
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
      // The form gets Tab, the arrows, Enter or Escape only if the control does not claim them.
      // One that answers WM_GETDLGCODE with DLGC_WANTTAB, for example, keeps Tab for itself.
      if (mask && Perform(CM_WANTSPECIALKEY, key) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0 && form &&
          form->Perform(CM_DIALOGKEY, key, Message.LParam) != 0)
        return;
      Message.Result = 0;
      return;
    }
    case CN_CHAR:
    case CN_SYSCHAR:
    // A result of 0 makes IsKeyMsg return false, so the message takes its normal way.
    case CN_KEYUP: Message.Result = 0; return;
    case CM_CHILDKEY:
      // Climbs parent by parent until one that answers it itself. LParam still names the control
      // where the key was pressed.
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

// Hands the message to the native procedure kept by CreateWnd, or to the system's default one.
// Without a window nothing happens and Result stays as it was.
void TWinControl::DefaultHandler(TMessage& Message) {
  if (fHandle)
    Message.Result = fDefWndProc ? CallWindowProcW(fDefWndProc, fHandle, Message.Msg, Message.WParam, Message.LParam)
                                 : DefWindowProcW(fHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::Invalidate() {
  // An opaque control covers its whole area itself, so no erasing is asked for.
  if (fHandle) InvalidateRect(fHandle, nullptr, !fControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (fHandle) UpdateWindow(fHandle);
}

void TWinControl::SetVisible(bool AValue) {
  if (fVisible == AValue) return;
  TControl::SetVisible(AValue);
  // SW_SHOWNOACTIVATE keeps a control that becomes visible from taking the activation.
  if (fHandle && fParent) ShowWindow(fHandle, AValue ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void TWinControl::SetEnabled(bool AValue) { TControl::SetEnabled(AValue); }

void TWinControl::SetText(const UnicodeString& AValue) {
  if (fHandle) SetWindowTextW(fHandle, AValue);
  TControl::SetText(AValue);
}

// Gives the window a notification came from, or 0 when the message is none. A menu's WM_COMMAND
// has no window in LParam and gives 0 too, so it is not reflected.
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

// Sends the message on to its sender, moved up by CN_BASE so that the child can tell it from one
// of its own. True means it was delivered, whatever the child answered, and the parent then does
// no more with it.
bool ZvReflectNotification(TWinControl* AParent, TMessage& Message) {
  HWND from = ZvNotificationSender(Message);
  if (!from) return false;
  TWinControl* child = TWinControl::FindControl(from);
  // A window without a control is left to the parent, and a message that names the parent itself
  // is not sent round to it again.
  if (!child || child == AParent) return false;
  Message.Result = child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
  return true;
}

// Goes down depth first, each control before its children; ARoot itself does not get the message.
// The count is read anew on each step, so a list that shrinks meanwhile does not lead past its
// end.
void ZvSendToAllControls(TWinControl* ARoot, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  if (!ARoot) return;
  for (int i = 0; i < ARoot->ControlCount(); ++i) {
    TControl* c = ARoot->Controls(i);
    c->Perform(AMsg, AWParam, ALParam);
    if (auto* w = dynamic_cast<TWinControl*>(c)) ZvSendToAllControls(w, AMsg, AWParam, ALParam);
  }
}
