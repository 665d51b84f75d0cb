// The progress bar over the native window class "msctls_progress32",
// answering its PBM_ messages. The other common controls stand in
// ComCtrlsBars.cpp (the tool bar with its buttons, the status bar),
// ComCtrlsTabs.cpp (the tab window's items, the tab and page controls),
// ComCtrlsMonthCalendar.cpp, ComCtrlsTreeView.cpp, ComCtrlsRichEdit.cpp
// and ComCtrlsListView.cpp; the scrolled view both views stand on in
// ComCtrlsScrolledView.cpp.
#include "ComCtrls.h"

#include <algorithm>

#include "Styles.h"

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  fWidth = 150;
  fHeight = 16;
}

void TProgressBar::CreateParams(TCreateParams& AParams) {
  TWinControl::CreateParams(AParams);
  AParams.WinClassName = u"msctls_progress32";
}

void TProgressBar::SetMin(int v) {
  fMin = v;
  if (fMax < fMin) fMax = fMin;
  // The limits must be in order before this call, since std::clamp requires a low bound no greater
  // than the high one. SetPosition repaints only when the position changes, so the Invalidate
  // below covers a change of range alone.
  SetPosition(fPosition);
  Invalidate();
}

void TProgressBar::SetMax(int v) {
  fMax = v;
  if (fMin > fMax) fMin = fMax;
  SetPosition(fPosition);
  Invalidate();
}

void TProgressBar::SetPosition(int v) {
  v = std::clamp(v, fMin, fMax);
  if (v == fPosition) return;
  fPosition = v;
  Invalidate();
}

void TProgressBar::StepIt() {
  int64_t next = static_cast<int64_t>(fPosition) + fStep;
  // The overshoot is carried round, with Max + 1 landing on Min: in 0 to 100, position 95 with
  // step 10 gives 105, then (105 - 100 - 1) % 101 = 4. The 64-bit sum keeps a step near the int
  // limit from overflowing.
  if (next > fMax) next = fMin + (next - fMax - 1) % (static_cast<int64_t>(fMax) - fMin + 1);
  // A negative step does not wrap; it stops at Min.
  if (next < fMin) next = fMin;
  SetPosition(static_cast<int>(next));
}

void TProgressBar::SetOrientation(TProgressBarOrientation v) {
  fOrientation = v;
  Invalidate();
}
void TProgressBar::SetSmooth(bool v) {
  fSmooth = v;
  Invalidate();
}
void TProgressBar::SetStyle(TProgressBarStyle v) {
  fStyle = v;
  Invalidate();
}
void TProgressBar::SetState(TProgressBarState v) {
  fState = v;
  Invalidate();
}

// Works inside a one-pixel border. At 150 by 16, position 50 of 0 to 100 fills 50 * 148 / 100 = 74
// pixels, from 1 to 75. A vertical bar grows upwards from the bottom.
TRect TProgressBar::BarRect() const {
  TRect r = Rect(1, 1, std::max(1, fWidth - 1), std::max(1, fHeight - 1));
  // An empty range leaves here too, which keeps the divisions by span below from dividing by zero.
  if (fStyle == pbstMarquee || fMax <= fMin) return Rect(r.Left, r.Top, r.Left, r.Top);
  int64_t span = static_cast<int64_t>(fMax) - fMin, done = static_cast<int64_t>(fPosition) - fMin;
  if (fOrientation == pbHorizontal)
    r.Right = r.Left + static_cast<int>(done * r.Width() / span);
  else
    r.Top = r.Bottom - static_cast<int>(done * r.Height() / span);
  return r;
}

void TProgressBar::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case PBM_SETRANGE32:
      // The old limits are packed into the answer, minimum in the low word and maximum in the high
      // word, so this must come before the fields are overwritten.
      M.Result = (fMin & 0xFFFF) | (fMax << 16);
      fMin = static_cast<int>(M.WParam);
      fMax = std::max(fMin, static_cast<int>(M.LParam));
      SetPosition(fPosition);
      Invalidate();
      return;
    case PBM_GETRANGE:
      M.Result = M.WParam ? fMin : fMax;
      return;
    case PBM_SETPOS:
      M.Result = fPosition;
      SetPosition(static_cast<int>(M.WParam));
      return;
    case PBM_GETPOS:
      M.Result = fPosition;
      return;
    case PBM_DELTAPOS:
      M.Result = fPosition;
      // Unlike PBM_STEPIT, which wraps past Max, this stops at either limit; the answer is the
      // position before the move.
      StepBy(static_cast<int>(M.WParam));
      return;
    case PBM_SETSTEP:
      M.Result = fStep;
      fStep = static_cast<int>(M.WParam);
      return;
    case PBM_STEPIT:
      M.Result = fPosition;
      StepIt();
      return;
    case PBM_SETMARQUEE:
      M.Result = 1;
      if (M.LParam) fMarqueeInterval = static_cast<int>(M.LParam);
      return;
    case PBM_SETSTATE:
      // Relies on the order of TProgressBarState: normal, error and paused are 0, 1 and 2, and the
      // PBST_ values are 1, 2 and 3. Paint uses the same sum for the themed chunk's state, so
      // reordering the enum would break both.
      M.Result = fState + 1;
      SetState(M.WParam == PBST_ERROR ? pbsError : M.WParam == PBST_PAUSED ? pbsPaused : pbsNormal);
      return;
    case PBM_GETSTATE:
      M.Result = fState + 1;
      return;
    default:
      TWinControl::Dispatch(M);
  }
}

void TProgressBar::Paint() {
  HDC DC = Canvas();
  if (!DC) return;
  TRect all = Rect(0, 0, fWidth, fHeight);
  TCustomStyleServices* style = StyleServices();
  TColor chunk = fState == pbsError ? TColor(0x0000FF) : fState == pbsPaused ? TColor(0x00C0FF) : TColor(clHighlight);
  if (style->Enabled()) {
    // Part 1 the horizontal bar, 2 the vertical; 3 and 4 their chunks.
    int bar = fOrientation == pbHorizontal ? 1 : 2;
    style->DrawElement(DC, {teProgress, bar, 1}, all);
    TRect fill = BarRect();
    if (!fill.IsEmpty()) style->DrawElement(DC, {teProgress, bar + 2, fState + 1}, fill);
    return;
  }
  DC->SetBrushColor(ColorToRGB(clBtnFace));
  DC->FillRect(all);
  TRect edge = all;
  // This edge is one pixel thick, matching the border BarRect leaves, so the chunk filled
  // afterwards does not paint over it.
  DrawEdge(DC, edge, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  TRect fill = BarRect();
  if (!fill.IsEmpty()) {
    DC->SetBrushColor(ColorToRGB(chunk));
    DC->FillRect(fill);
  }
}
