// Painting: the paint target and the paint log tests read, the painting
// of a windowed control with its graphic children, and the custom
// control's window painting.
#include "Controls.h"

#include <mutex>
#include <optional>

#include "Forms.h"
#include "Themes.h"

namespace {

// Guards the target, its origin and the log. Each accessor releases it before returning, so the
// canvas from ZvPaintTarget is used unlocked and has to outlive the painting.
std::mutex gPaintLock;
TZvCanvas* gPaintTarget = nullptr;
TPoint gPaintBase;
std::vector<std::string> gPaintLog;

std::string NameOf(TControl* c) {
  return c->Name().empty() ? U8(c->ClassName()) : U8(c->Name());
}

void PaintLogLine(TControl* c, const TRect& r) {
  std::lock_guard<std::mutex> g(gPaintLock);
  gPaintLog.push_back("Paint " + NameOf(c) + " " + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," +
                      std::to_string(r.Right) + "," + std::to_string(r.Bottom));
}

// Edges are half-open, so rectangles that only touch do not meet: with a.Right = 10 and b.Left =
// 10 the test 10 < 10 fails.
bool Intersects(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

}  // namespace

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
  // Logged before the target is looked up, so a paint leaves its line in the log even when no
  // target is set.
  PaintLogLine(this, ps.rcPaint);
  TZvCanvas* target = ZvPaintTarget();
  // Without a target the painting runs on a scratch canvas of one pixel.
  std::optional<TZvRecordingCanvas> scratch;
  if (!target) scratch.emplace(1, 1);
  TZvCanvas* canvas = target ? target : &*scratch;
  int saved = canvas->SaveDC();
  // The origin is the control's screen position less the target's: a client area at (130, 90) on a
  // target based at (100, 50) draws from (30, 40). On the scratch canvas both are equal and the
  // origin is (0, 0).
  TPoint at = ClientToScreen(TPoint{0, 0}), base = target ? ZvPaintTargetOrigin() : at;
  canvas->SetOrigin(at.X - base.X, at.Y - base.Y);
  if (target) {
    // Only the update region of the client area, inside every parent's.
    TRect vis = ZvVisibleScreenRect(fHandle, true);
    // The visible rectangle is in screen coordinates, while the clip is relative to the origin
    // just set, hence the subtraction.
    canvas->IntersectClipRect(Rect(vis.Left - at.X, vis.Top - at.Y, vis.Right - at.X, vis.Bottom - at.Y));
    canvas->IntersectClipRect(ps.rcPaint);
  }
  SelectControlLook(canvas, fFont, fColor);
  try {
    // Nobody erased the background: the control's colour fills it.
    if (ps.fErase && target) canvas->FillRect(ClientRect());
    // The control's own content goes first, so the graphic children lie on top of it.
    PaintWindow(canvas);
    PaintControls(canvas, ps.rcPaint);
  } catch (...) {
    // The target canvas is shared by the controls painted on it, so origin, clip and look must be
    // put back on the way out of an exception too, and BeginPaint needs its EndPaint.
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
  // The loop runs over a copy because a child's painting may add or remove controls.
  for (TControl* c : std::vector<TControl*>(fControls)) {
    // Windowed children are left out, as they paint in answer to their own WM_PAINT.
    if (dynamic_cast<TWinControl*>(c) || !c->fVisible) continue;
    if (AFilter && !AFilter(c)) continue;
    if (!Intersects(c->BoundsRect(), AClip)) continue;
    PaintLogLine(c, c->BoundsRect());
    int saved = ACanvas->SaveDC();
    TPoint o = ACanvas->Origin();
    // Origins add up: a parent drawing from (30, 40) with a child at (5, 6) gives (35, 46), and
    // the child then paints from its own (0, 0).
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
