#include "ExtCtrls.h"
#include <algorithm>
#include "Styles.h"

LRESULT TTimer::WndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_TIMER) {
    auto* t = reinterpret_cast<TTimer*>(GetWindowLongPtrW(h, GWL_USERDATA));
    if (t && t->fEnabled && t->OnTimer) {
      try {
        t->OnTimer(t);
      } catch (...) {
        ApplicationHandleException(t);
      }
    }
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  if (!IsClassRegistered(u"TTimerWindow")) RegisterClassW(u"TTimerWindow", &TTimer::WndProc);
  fWindow = CreateWindowExW(0, u"TTimerWindow", u"", WS_POPUP, 0, 0, 0, 0, 0);
  SetWindowLongPtrW(fWindow, GWL_USERDATA, reinterpret_cast<intptr_t>(this));
  Update();
}

TTimer::~TTimer() {
  if (fWindow) {
    KillTimer(fWindow, 1);
    SetWindowLongPtrW(fWindow, GWL_USERDATA, 0);
    DestroyWindow(fWindow);
  }
}

void TTimer::Update() {
  if (!fWindow) return;
  KillTimer(fWindow, 1);
  if (fEnabled && fInterval > 0) SetTimer(fWindow, 1, fInterval);
}

void TTimer::SetEnabled(bool AValue) {
  if (fEnabled == AValue) return;
  fEnabled = AValue;
  Update();
}

void TTimer::SetInterval(UINT AValue) {
  if (fInterval == AValue) return;
  fInterval = AValue;
  Update();
}

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// ---------------------------------------------------------------------------
// TSplitter

namespace {
constexpr int crHSplit = -14, crVSplit = -15;
}  // namespace

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  fAlign = alLeft;
  fWidth = 3;
  fHeight = 100;
  fCursor = crHSplit;
  fColor = clBtnFace;
  fControlStyle.Include(csCaptureMouse);
}

TControl* TSplitter::FindResizeControl() const {
  if (!fParent) return nullptr;
  for (int i = 0; i < fParent->ControlCount(); ++i) {
    TControl* c = fParent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != fAlign) continue;
    bool touches = false;
    switch (fAlign) {
      case alLeft: touches = c->Left() + c->Width() == fLeft; break;
      case alRight: touches = c->Left() == fLeft + fWidth; break;
      case alTop: touches = c->Top() + c->Height() == fTop; break;
      case alBottom: touches = c->Top() == fTop + fHeight; break;
      default: break;
    }
    if (touches) return c;
  }
  return nullptr;
}

int TSplitter::SizeFor(int AParentPos) const {
  int delta = AParentPos - fDownPos;
  if (fAlign == alRight || fAlign == alBottom) delta = -delta;
  int size = std::min(fOldSize + delta, fMaxSize);
  if (size < fMinSize) size = fAutoSnap ? 0 : fMinSize;
  return std::max(size, 0);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !fParent) return;
  fControl = FindResizeControl();
  if (!fControl) return;
  bool h = Horizontal();
  fDownPos = h ? fTop + Y : fLeft + X;
  fOldSize = fNewSize = h ? fControl->Height() : fControl->Width();
  // The rest of the parent (what alClient controls take) keeps MinSize.
  TRect client = fParent->ClientRect();
  int used = 0;
  for (int i = 0; i < fParent->ControlCount(); ++i) {
    TControl* c = fParent->Controls(i);
    if (!c->Visible()) continue;
    if (h && (c->Align() == alTop || c->Align() == alBottom)) used += c->Height();
    if (!h && (c->Align() == alLeft || c->Align() == alRight)) used += c->Width();
  }
  int rest = (h ? client.Height() : client.Width()) - used;
  fMaxSize = fOldSize + rest - fMinSize;
  if (fMaxSize < fMinSize) fMaxSize = fOldSize;  // no room to grow
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!fControl) return;
  fNewSize = SizeFor(Horizontal() ? fTop + Y : fLeft + X);
  if (fResizeStyle == rsUpdate && Apply(fNewSize)) fResized = true;
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!fControl || Button != mbLeft) return;
  int size = SizeFor(Horizontal() ? fTop + Y : fLeft + X);
  if (fResizeStyle != rsUpdate && Apply(size)) fResized = true;
  fControl = nullptr;
  // One OnMoved a drag, after the last resize.
  if (fResized && OnMoved) OnMoved(this);
  fResized = false;
}

bool TSplitter::Apply(int ASize) {
  TControl* c = fControl;
  if (!c) return false;
  bool accept = true;
  if (OnCanResize) OnCanResize(this, ASize, accept);
  if (!accept) return false;
  int now = Horizontal() ? c->Height() : c->Width();
  if (ASize == now) return false;
  if (Horizontal())
    c->SetHeight(ASize);
  else
    c->SetWidth(ASize);
  // The splitter sits beside the control again after the realignment.
  if (fParent) fParent->Realign();
  return true;
}

void TSplitter::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_CANCELMODE) fControl = nullptr, fResized = false;
  TGraphicControl::Dispatch(Message);
  if (Message.Msg == CM_VISIBLECHANGED || Message.Msg == CM_ENABLEDCHANGED) Invalidate();
}

void TSplitter::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  fCursor = Horizontal() ? crVSplit : crHSplit;
  TRect r = Rect(0, 0, fWidth, fHeight);
  if (TStyleManager::IsCustomStyleActive()) {
    c->SetBrushColor(StyleServices()->GetStyleColor(scSplitter));
    c->FillRect(r);
  } else {
    c->SetBrushColor(ColorToRGB(fColor));
    c->FillRect(r);
    if (fBeveled) DrawEdge(c, r, BDR_RAISEDINNER, Horizontal() ? (BF_TOP | BF_BOTTOM) : (BF_LEFT | BF_RIGHT));
  }
  if (OnPaint) OnPaint(this);
}

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
