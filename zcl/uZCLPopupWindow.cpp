#include "uZCLPopupWindow.h"

#include <cmath>

#include "DateUtils.h"
#include "iZCLEdit.h"

namespace {

constexpr uint16_t kPopupVkAdd = 0x6B, kPopupVkSubtract = 0x6D, kPopupVkT = 'T';
constexpr LRESULT kPopupNoActivate = 3;  // MA_NOACTIVATE
constexpr TShiftState kPopupShift = 1, kPopupAlt = 2, kPopupCtrl = 4;

}  // namespace

LPARAM iShiftStateToKeys(TShiftState AShift) {
  LPARAM r = 0;
  if (AShift & kPopupShift) r |= 4;
  if (AShift & kPopupCtrl) r |= 8;
  return r;
}

// ---------------------------------------------------------------------------
// Popup window

TZCLPopupWindow::TZCLPopupWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  fEditor = dynamic_cast<TWinControl*>(AOwner);
  fControlStyle.Include(csAcceptsControls);
  // A press inside keeps the mouse, so its release outside still comes here.
  fControlStyle.Include(csCaptureMouse);
  fVisible = false;
  // The window is a popup of the screen, owned by the edit's window: its
  // position is in screen coordinates, so it has no parent control. It
  // counts as a control inside the edit all the same (it is the edit's
  // component; see ZvPopupBelongsTo).
  OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) { PopupMouseUp(B, S, X, Y); };
}

void TZCLPopupWindow::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  AParams.Style = WS_POPUP | WS_CLIPCHILDREN | WS_BORDER;
  AParams.WndParent = fEditor ? fEditor->Handle() : 0;
}

void TZCLPopupWindow::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // The thin border of the window, drawn in its own client area.
  c->SetBrushColor(ColorToRGB(fColor));
  c->FillRect(Rect(0, 0, fWidth, fHeight));
  c->SetPenColor(ColorToRGB(clWindowFrame));
  c->Polyline({TPoint{0, 0}, TPoint{fWidth - 1, 0}, TPoint{fWidth - 1, fHeight - 1}, TPoint{0, fHeight - 1},
               TPoint{0, 0}});
}

bool ZvPopupBelongsTo(TControl* AControl, TWinControl* AEdit) {
  for (TControl* c = AControl; c; c = c->Parent()) {
    if (c == AEdit) return c != AControl;
    if (auto* p = dynamic_cast<TZCLPopupWindow*>(c)) return p->Editor() == AEdit;
  }
  return false;
}

void TZCLPopupWindow::WndProc(TMessage& Message) {
  // The focus stays in the edit: keys come here only through its forwarding.
  if (Message.Msg == WM_SETFOCUS) return;
  TCustomControl::WndProc(Message);
  if (Message.Msg == WM_MOUSEACTIVATE) Message.Result = kPopupNoActivate;
}

void TZCLPopupWindow::CloseUp(bool AAccept) {
  if (OnCloseUp) OnCloseUp(AAccept);
}

void TZCLPopupWindow::Show(TPoint AOrigin) {
  SetBounds(AOrigin.X, AOrigin.Y, fWidth, fHeight);
  SetWindowPos(Handle(), HWND_TOP, AOrigin.X, AOrigin.Y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetVisible(true);
}

void TZCLPopupWindow::Hide() {
  if (HandleAllocated())
    SetWindowPos(Handle(), 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  SetVisible(false);
}

void TZCLPopupWindow::InvalidateEditor() {
  if (!fEditor || !fEditor->HandleAllocated()) return;
  TRect r = fEditor->ClientRect();
  if (auto* buttoned = dynamic_cast<IZCLButtonInCustomEdit*>(fEditor)) {
    int button = buttoned->GetButton() ? buttoned->GetButton()->GetWidth() : 0;
    r = Rect(0, 0, fEditor->ClientWidth() - button, fEditor->ClientHeight() + 1);
  }
  InvalidateRect(fEditor->Handle(), &r, false);
  UpdateWindow(fEditor->Handle());
}

void TZCLPopupWindow::PopupMouseUp(TMouseButton AButton, TShiftState, int X, int Y) {
  if (AButton != mbLeft) return;
  TRect r = ClientRect();
  CloseUp(X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom);
}

// ---------------------------------------------------------------------------
// Month calendar

TZCLMonthCalendar::TZCLMonthCalendar(TComponent* AOwner) : TMonthCalendar(AOwner) {
  // Neither its font, its client area nor its border follow an application
  // style: the calendar keeps its own look.
}

void TZCLMonthCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft || (Shift & (kPopupShift | kPopupAlt | kPopupCtrl))) return;
  MCHITTESTINFO info;
  info.cbSize = 60;
  info.pt = TPoint{X, Y};
  UINT hit = static_cast<UINT>(Perform(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (hit == MCHT_CALENDARDATE || hit == MCHT_CALENDARDATENEXT || hit == MCHT_CALENDARDATEPREV)
    if (OnSelectDay) OnSelectDay(this);
}

// ---------------------------------------------------------------------------
// Popup calendar

TZCLPopupCalendar::TZCLPopupCalendar(TComponent* AOwner) : TZCLPopupWindow(AOwner) {
  fCalendar = new TZCLMonthCalendar(this);
  fCalendar->SetWeekNumbers(true);
  fCalendar->SetParent(this);
  fCalendar->SetLeft(1);
  fCalendar->SetTop(1);
  fCalendar->SetVisible(true);
  fCalendar->SetAutoSize(true);
  fCalendar->OnSelectDay = [this](TObject*) { CloseUp(true); };
  AdjustPanelSize();
}

void TZCLPopupCalendar::AdjustPanelSize() {
  SetBounds(fLeft, fTop, fCalendar->Width() + 2, fCalendar->Height() + 2);
}

void TZCLPopupCalendar::Show(TPoint AOrigin) {
  TZCLPopupWindow::Show(AOrigin);
  AdjustPanelSize();
}

IRef<IInterface> TZCLPopupCalendar::GetValue() {
  TDate v = ComponentState().Contains(csDesigning) ? 0 : fCalendar->Date();
  return IRef<IZvPopupValue<TDate>>(MakeObj<TZvPopupValue<TDate>>(v));
}

void TZCLPopupCalendar::SetValue(const IRef<IInterface>& AValue) {
  if (ComponentState().Contains(csDesigning)) return;
  fCalendar->SetDate(ZvPopupValueOf<TDate>(AValue));
}

void TZCLPopupCalendar::KeyDown(uint16_t& Key, TShiftState Shift) {
  TZCLPopupWindow::KeyDown(Key, Shift);
  if (!fCalendar) return;
  TShiftState keys = Shift & (kPopupShift | kPopupAlt | kPopupCtrl);
  TDateTime base = CFxMonthCalendar::NvlDate(fCalendar->Date(), Now());
  if (Key == kPopupVkT) {
    fCalendar->SetDate(Now());
    Key = 0;
  } else if (Key == kPopupVkAdd || Key == kPopupVkSubtract) {
    bool plus = Key == kPopupVkAdd;
    if (keys == 0) {
      fCalendar->SetDate(base + (plus ? 1 : -1));
      Key = 0;
    } else if (keys == kPopupShift) {
      fCalendar->SetDate(plus ? CFxMonthCalendar::IncMonth(base) : CFxMonthCalendar::DecMonth(base));
      Key = 0;
    } else if (keys == (kPopupShift | kPopupCtrl)) {
      fCalendar->SetDate(plus ? CFxMonthCalendar::IncYear(base) : CFxMonthCalendar::DecYear(base));
      Key = 0;
    }
  }
  if (Key != 0) fCalendar->Perform(WM_KEYDOWN, Key, iShiftStateToKeys(Shift));
}

TZCLPopupCalendar* CreatePopupCalendar(TWinControl* AOwner) { return new TZCLPopupCalendar(AOwner); }

// ---------------------------------------------------------------------------
// Steps

TDateTime CFxMonthCalendar::IncMonth(TDateTime ADate) { return ::IncMonth(ADate, 1); }
TDateTime CFxMonthCalendar::DecMonth(TDateTime ADate) { return ::IncMonth(ADate, -1); }
TDateTime CFxMonthCalendar::IncYear(TDateTime ADate) { return ::IncMonth(ADate, 12); }
TDateTime CFxMonthCalendar::DecYear(TDateTime ADate) { return ::IncMonth(ADate, -12); }
TDateTime CFxMonthCalendar::IncHour(TDateTime ATime) { return ATime + 1.0 / 24; }
TDateTime CFxMonthCalendar::DecHour(TDateTime ATime) {
  TDateTime r = ATime - 1.0 / 24;
  return r < 0 ? ATime + 1 - 1.0 / 24 : r;
}
TDateTime CFxMonthCalendar::IncMin(TDateTime ATime) { return ATime + 1.0 / 1440; }
TDateTime CFxMonthCalendar::DecMin(TDateTime ATime) {
  TDateTime r = ATime - 1.0 / 1440;
  return r < 0 ? ATime + 1 - 1.0 / 1440 : r;
}
TDateTime CFxMonthCalendar::IncSec(TDateTime ATime) { return ATime + 1.0 / 86400; }
TDateTime CFxMonthCalendar::DecSec(TDateTime ATime) {
  TDateTime r = ATime - 1.0 / 86400;
  return r < 0 ? ATime + 1 - 1.0 / 86400 : r;
}
TDateTime CFxMonthCalendar::NvlDate(TDateTime ADateValue, TDateTime ADefaultValue) {
  return ADateValue == 0 ? ADefaultValue : ADateValue;
}
