/*
 * Composes styled scroll bars off screen, fills the corner between them, and passes the end of a
 * thumb drag on to the control. Most other painting is left to the inherited methods, wrapped in
 * trace lines that are written while the log is active. WndProc numbers the messages it logs, and
 * the paint lines carry the running counter in their tag. During a drag the scroll handlers hold
 * back thumb requests, and the button release posts the final position before the inherited
 * release handling runs.
 */
#include "uZCLScrollingStyleHook.h"

#include <cmath>

#include "VclGraphics.h"
#include "iAppContext.h"
#include "iKVORStylesACe.h"
#include "uLogs.h"

namespace {

// A plausibility limit of 1,048,576 pixels a side. The bitmap limit below is tighter, so a bar
// 40,000 long passes IsSaneRect and still gets no canvas.
constexpr int kMaxSide = 0x100000;
constexpr int kMaxSurfaceSide = 32767;
const char16_t* const kHookClass = u"TZCLScrollingStyleHook";

UnicodeString Num(int64_t v) { return IntToStr(v); }

// The prefixes of one bar painter's trace lines.
struct TBarTexts {
  // DrawBar reaches the early exits in the order A, H, B, D, V, C; X heads the sizes logged after
  // an exception. The two tables below are filled by position, so a change in this order must be
  // made there too.
  const char16_t *Before, *After, *A, *B, *V, *C, *D, *H, *Exception, *X;
};
const TBarTexts kHorzTexts = {
    u"TZCLScrollingStyleHook.DrawHorzScroll_Before:", u"TZCLScrollingStyleHook.DrawHorzScroll_After :",
    u"TZCLScrollingStyleHook.DrawHorzScroll_ExceptionA :", u"TZCLScrollingStyleHook.DrawHorzScroll_ExceptionB :",
    u"TZCLScrollingStyleHook.DrawHorzScroll_ExceptionV :", u"TZCLScrollingStyleHook.DrawhorzScroll_ExceptionC :",
    u"TZCLScrollingStyleHook.DrawHorzScroll_ExceptionD:", u"TZCLScrollingStyleHook.DrawHorzScroll_ExceptionH:",
    u"TZCLScrollingStyleHook.DrawHorzScroll.Exception:", u"TZCLScrollingStyleHook.DrawHorzScroll_ExceptionX :"};
const TBarTexts kVertTexts = {
    u"TZCLScrollingStyleHook.DrawVertScroll_Before:", u"TZCLScrollingStyleHook.DrawVertScroll_After :",
    u"TZCLScrollingStyleHook.DrawVertScroll_ExceptionA :", u"TZCLScrollingStyleHook.DrawVertScroll_ExceptionB :",
    u"TZCLScrollingStyleHook.DrawVertScroll_ExceptionV :", u"TZCLScrollingStyleHook.DrawVertScroll_ExceptionC :",
    u"TZCLScrollingStyleHook.DrawVertScroll_ExceptionD:", u"TZCLScrollingStyleHook.DrawVertScroll_ExceptionH:",
    u"TZCLScrollingStyleHook.DrawVertScroll.Exception:", u"TZCLScrollingStyleHook.DrawVertScroll_ExceptionX :"};

WPARAM ThumbPosition(float APos) {
  return SB_THUMBPOSITION | (static_cast<WPARAM>(static_cast<uint16_t>(std::lround(APos))) << 16);
}

}  // namespace

// The sides are computed in 64 bits, since a rectangle from -2,000,000,000 to 2,000,000,000 would
// overflow an int. A side of 0 passes and a negative one fails.
bool TZCLScrollingStyleHook::IsSaneRect(const TRect& R) {
  int64_t w = static_cast<int64_t>(R.Right) - R.Left, h = static_cast<int64_t>(R.Bottom) - R.Top;
  return w >= 0 && h >= 0 && w <= kMaxSide && h <= kMaxSide;
}

TZvCustomLog* TZCLScrollingStyleHook::ActiveLog() {
  TZvCustomLog* log = ZvLogByName(u"GridPaintMsg");
  return log && log->GetActive() ? log : nullptr;
}

// WndProc has already raised the counter when a paint runs inside it, so the paints of a message
// logged as 7 are tagged 8, or higher after nested messages.
UnicodeString TZCLScrollingStyleHook::Tag() const { return Control()->Name() + u"_" + Num(fNumberMessage); }

// Runs ARun between a before and an after line, or bare when the log is off. An exception is
// logged and thrown on, so the caller sees the same outcome either way; one not derived from
// std::exception passes without a line.
template <class F>
void TZCLScrollingStyleHook::Traced(const char16_t* ABefore, const char16_t* AAfter, const char16_t* AException,
                                    F ARun) {
  TZvCustomLog* log = ActiveLog();
  if (!log) {
    ARun();
    return;
  }
  log->WriteEvent(logDebug, ABefore + Tag());
  try {
    ARun();
  } catch (const std::exception& e) {
    // The log is looked up again instead of reusing the pointer, because the run may have switched
    // it off.
    if (TZvCustomLog* l = ActiveLog()) l->WriteException(AException + Tag(), e, logError);
    throw;
  }
  if (TZvCustomLog* l = ActiveLog()) l->WriteEvent(logDebug, AAfter + Tag());
}

void TZCLScrollingStyleHook::WndProc(TMessage& Message) {
  TZvCustomLog* log = ActiveLog();
  if (!log) {
    TScrollingStyleHook::WndProc(Message);
    return;
  }
  // Kept in a local, since messages handled inside this one raise the counter again and the
  // closing line must carry the same number as the opening one.
  int32_t number = fNumberMessage++;
  UnicodeString tag = Control()->Name() + u"_" + Num(number);
  log->WriteWndMessage(u"TZCLScrollingStyleHook.WndProc_Before:" + tag, Message, logDebug);
  try {
    TScrollingStyleHook::WndProc(Message);
  } catch (const std::exception& e) {
    if (TZvCustomLog* l = ActiveLog()) {
      l->WriteWndMessage(u"TZCLScrollingStyleHook.WndProc.ExceptMessage:" + tag, Message, logDebug);
      l->WriteException(u"TZCLScrollingStyleHook.WndProc.Exception:" + tag, e, logError);
    }
    throw;
  }
  if (TZvCustomLog* l = ActiveLog()) l->WriteWndMessage(u"TZCLScrollingStyleHook.WndProc_After :" + tag, Message, logDebug);
}

void TZCLScrollingStyleHook::Paint(HDC ACanvas) {
  // Here and in the wrappers below, the method name in the before and after prefixes is cut or
  // padded to 14 characters, which lines the trace up in columns.
  Traced(u"TZCLScrollingStyleHook.Paint         _Before:", u"TZCLScrollingStyleHook.Paint         _After :",
         u"TZCLScrollingStyleHook.Paint.Exception:", [&] { TScrollingStyleHook::Paint(ACanvas); });
}

void TZCLScrollingStyleHook::PaintBackground(HDC ACanvas) {
  Traced(u"TZCLScrollingStyleHook.PaintBackgroun_Before:", u"TZCLScrollingStyleHook.PaintBackgroun_After :",
         u"TZCLScrollingStyleHook.PaintBackgroun.Exception:", [&] { TScrollingStyleHook::PaintBackground(ACanvas); });
}

void TZCLScrollingStyleHook::PaintNC(HDC ACanvas) {
  Traced(u"TZCLScrollingStyleHook.PaintNC       _Before:", u"TZCLScrollingStyleHook.PaintNC       _After :",
         u"TZCLScrollingStyleHook.PaintNC.Exception:", [&] { TScrollingStyleHook::PaintNC(ACanvas); });
  // The corner between two bars shown: the framework's colour.
  TRect v = VertScrollRect(), h = HorzScrollRect();
  // The sides come from the vertical bar and the top and bottom from the horizontal one. If the
  // first has no width or the second no height, there is no corner to fill.
  TRect corner = Rect(v.Left, h.Top, v.Right, h.Bottom);
  if (corner.Width() <= 0 || corner.Height() <= 0 || !ACanvas) return;
  // Stays in use when the application context offers no style manager.
  TColor color = clBtnFace;
  if (auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext()))
    color = styles->GetKVORColor(u"acl_ScrollBarBetweenColor");
  ACanvas->SetBrushColor(ColorToRGB(color));
  ACanvas->FillRect(corner);
}

void TZCLScrollingStyleHook::PaintScroll() {
  Traced(u"TZCLScrollingStyleHook.PaintScroll   _Before:", u"TZCLScrollingStyleHook.PaintScroll   _After :",
         u"TZCLScrollingStyleHook.PaintScroll.Exception:", [&] { TScrollingStyleHook::PaintScroll(); });
}

void TZCLScrollingStyleHook::DrawBorder() {
  Traced(u"TZCLScrollingStyleHook.DrawBorder    _Before:", u"TZCLScrollingStyleHook.DrawBorder    _After :",
         u"TZCLScrollingStyleHook.DrawBorder.Exception:", [&] { TScrollingStyleHook::DrawBorder(); });
}

void TZCLScrollingStyleHook::DrawHorzScroll(HDC DC) { DrawBar(DC, true); }
void TZCLScrollingStyleHook::DrawVertScroll(HDC DC) { DrawBar(DC, false); }

// The bar is drawn on a bitmap of its size at its place, then copied to
// the window: nothing is drawn or sized from a rectangle of absurd size.
void TZCLScrollingStyleHook::DrawBar(HDC DC, bool AHorizontal) {
  const TBarTexts& T = AHorizontal ? kHorzTexts : kVertTexts;
  TRect R;
  auto event = [&](const char16_t* APrefix, const UnicodeString& ARest) {
    if (TZvCustomLog* l = ActiveLog()) l->WriteEvent(logDebug, APrefix + ARest);
  };
  // R is captured by reference, so a trace line shows the rectangle as last read, including the
  // one that failed the check.
  auto sizes = [&] { return Tag() + u"_Width:" + Num(R.Width()) + u"_Height:" + Num(R.Height()); };
  auto bar = [&] { return AHorizontal ? HorzScrollRect() : VertScrollRect(); };
  event(T.Before, Tag());
  if (!Handle() || !DC) return;
  R = bar();
  // A bar without thickness is not shown; this is a normal end, so it logs the after line and not
  // one of the exits.
  if ((AHorizontal ? R.Height() : R.Width()) <= 0) {
    event(T.After, Tag());
    return;
  }
  TBitmap B;
  try {
    if (!IsSaneRect(R)) {
      event(T.A, sizes());
      return;
    }
    // Image surfaces here are at most 32,767 pixels a side: a larger bar
    // gets no bitmap canvas at all.
    TZvCanvas* BC = nullptr;
    if (R.Width() <= kMaxSurfaceSide && R.Height() <= kMaxSurfaceSide) {
      B.SetSize(R.Width(), R.Height());
      BC = B.Canvas().Target();
    }
    if (!BC) {
      event(T.H, Control()->Name() + u"_B.Canvas.Handle = 0");
      return;
    }
    // Moves window coordinates onto the bitmap: for a bar whose left edge is at 183, x = 183 lands
    // in column 0. The button, track and thumb rectangles can then be used unchanged.
    BC->SetOrigin(-R.Left, -R.Top);
    TCustomStyleServices* s = StyleServices();
    if (s->Enabled()) {
      R = bar();
      if (!IsSaneRect(R)) {
        event(T.B, sizes());
        return;
      }
      TRect first = AHorizontal ? HorzUpButtonRect() : VertUpButtonRect();
      TRect second = AHorizontal ? HorzDownButtonRect() : VertDownButtonRect();
      // The track is what the two buttons leave: with the first ending at 17 and the second
      // starting at 183 it runs from 17 to 183. In a bar too short for both, the size comes out
      // zero or negative and the track is not drawn.
      TRect track = R;
      if (AHorizontal)
        track.Left = first.Right, track.Right = second.Left;
      else
        track.Top = first.Bottom, track.Bottom = second.Top;
      if (track.Height() > 0 && track.Width() > 0)
        s->DrawElement(BC, s->GetElementDetails(AHorizontal ? tsUpperTrackHorzNormal : tsUpperTrackVertNormal), track);
      TRect thumb = AHorizontal ? HorzSliderRect() : VertSliderRect();
      if (thumb.Height() > 0)
        s->DrawElement(BC, s->GetElementDetails(AHorizontal ? fHorzSliderState : fVertSliderState), thumb);
      // No thumb: nothing to scroll, both arrows disabled.
      bool none = thumb.Height() < 1;
      // The stored states serve only while there is a thumb; the members themselves are left
      // untouched when the arrows are drawn disabled.
      TThemedScrollBar up = AHorizontal ? fHorzUpState : fVertUpState;
      TThemedScrollBar down = AHorizontal ? fHorzDownState : fVertDownState;
      if (none) {
        up = AHorizontal ? tsArrowBtnLeftDisabled : tsArrowBtnUpDisabled;
        down = AHorizontal ? tsArrowBtnRightDisabled : tsArrowBtnDownDisabled;
      }
      s->DrawElement(BC, s->GetElementDetails(up), first);
      s->DrawElement(BC, s->GetElementDetails(down), second);
    }
    if (!BC || !DC) {
      event(T.D, Control()->Name() + u"_B.Canvas.Handle=" + Num(static_cast<int64_t>(reinterpret_cast<uintptr_t>(BC))) +
                     u"_DC");
      return;
    }
    R = bar();
    if (!IsSaneRect(R)) {
      event(T.V, sizes());
      return;
    }
    // Back to zero, so that the copy below, which reads from (0, 0), starts at the bitmap's own
    // corner.
    BC->SetOrigin(0, 0);
    // The place is read afresh but the size copied is the bitmap's, so a bar that moved meanwhile
    // lands at its new place in the size it was drawn.
    R = bar();
    if (!IsSaneRect(R)) {
      event(T.C, sizes());
      return;
    }
    BitBlt(DC, R.Left, R.Top, B.Width(), B.Height(), BC, 0, 0, SRCCOPY);
  } catch (const std::exception& e) {
    if (TZvCustomLog* l = ActiveLog()) {
      l->WriteException(T.Exception + Tag(), e, logError);
      l->WriteEvent(logDebug, T.X + sizes());
    }
    throw;
  }
  event(T.After, Tag());
}

void TZCLScrollingStyleHook::CMChildKey(TMessage& Message) {
  // Default handling comes first, so the bars are redrawn at the position the key has led to.
  // Marking the message handled then keeps it from being processed a second time.
  CallDefaultProc(Message);
  PaintScroll();
  SetHandled(true);
}

// While a thumb is held its track and position requests stop here: the
// release posts the one that counts.
void TZCLScrollingStyleHook::WMHScroll(TMessage& Message) {
  UINT code = Message.WParamLo();
  // Only the two thumb codes are held back; line and page requests pass even during a drag.
  if (fHorzSliderState == tsThumbBtnHorzPressed && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
    Message.Result = 0;
    SetHandled(true);
    return;
  }
  TScrollingStyleHook::WMHScroll(Message);
}

void TZCLScrollingStyleHook::WMVScroll(TMessage& Message) {
  UINT code = Message.WParamLo();
  if (fVertSliderState == tsThumbBtnVertPressed && (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)) {
    Message.Result = 0;
    SetHandled(true);
    return;
  }
  TScrollingStyleHook::WMVScroll(Message);
}

// The pressed thumb state is what tells that a drag is ending, so this must run before the
// inherited release handling, which may reset it. The message is posted, not sent: sent now, it
// would meet the still pressed state in WMVScroll or WMHScroll and be swallowed there. Posted, it
// is handled after the release.
void TZCLScrollingStyleHook::PostDragEnd() {
  HWND h = Handle();
  if (!h) return;
  if (fVertSliderState == tsThumbBtnVertPressed) PostMessageW(h, WM_VSCROLL, ThumbPosition(fScrollPos), 0);
  if (fHorzSliderState == tsThumbBtnHorzPressed) PostMessageW(h, WM_HSCROLL, ThumbPosition(fScrollPos), 0);
}

void TZCLScrollingStyleHook::WMLButtonUp(TMessage& Message) {
  PostDragEnd();
  TScrollingStyleHook::WMLButtonUp(Message);
}

void TZCLScrollingStyleHook::WMNCLButtonUp(TMessage& Message) {
  PostDragEnd();
  TScrollingStyleHook::WMNCLButtonUp(Message);
}

void uZCLScrollingStyleHookInitialization() {
  // The factory captures nothing, so it depends on no object's lifetime and makes a new hook for
  // the control it is given. Finalization passes null under the same name.
  TStyleEngine::RegisterStyleHookClass(kHookClass,
                                       [](TControl* c) { return std::make_unique<TZCLScrollingStyleHook>(c); });
}

void uZCLScrollingStyleHookFinalization() { TStyleEngine::RegisterStyleHookClass(kHookClass, nullptr); }
