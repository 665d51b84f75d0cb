/*
 * Paints strips of a window's colour onto the frames of the containers around it, so that the
 * window seems to lie over them. An overlapper walks up the parents and asks each container in
 * turn; the executor turns the request into a strip in its own coordinates, remembers it per side
 * and window, and fills it. The remembered strips let a moved or released window's old area go
 * back to the background colour.
 */
#include "uZCLOverlapControl.h"

#include <algorithm>

#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "iZRLScope.h"

// Does nothing without a paint target or a handle. The target is shared, so its origin, clip and
// brush are put back on leaving, even by an exception.
void ZvFillWindowRect(HWND AHandle, const TRect& ARect, TColor AColor) {
  TZvCanvas* target = ZvPaintTarget();
  if (!target || !AHandle) return;
  TRect window;
  GetWindowRect(AHandle, window);
  TPoint base = ZvPaintTargetOrigin();
  TPoint saved = target->Origin();
  TRect savedClip = target->SurfaceClip();
  TColor savedBrush = target->BrushColor();
  // Moves the origin to the window's corner, so that ARect and the clip below count from there.
  target->SetOrigin(window.Left - base.X, window.Top - base.Y);
  target->IntersectClipRect(Rect(0, 0, window.Width(), window.Height()));
  target->SetBrushColor(ColorToRGB(AColor));
  TZvScopeExit atEnd([&] {
    target->SetBrushColor(savedBrush);
    target->SetSurfaceClip(savedClip);
    target->SetOrigin(saved.X, saved.Y);
  });
  target->FillRect(ARect);
}

// ---------------------------------------------------------------------------
// TZCLOverlappedExecutor

bool TZCLOverlappedExecutor::ContainerVisible() { return IsWindowVisible(fContainer->GetHandle()); }

void TZCLOverlappedExecutor::Fill(const TRect& ARect, TColor AColor) {
  ZvFillWindowRect(fContainer->GetHandle(), ARect, AColor);
}

// With A spanning 0 to 100 across and B 60 to 140 at the same height, A.Right becomes 60.
TRect TZCLOverlappedExecutor::Cut(TRect A, const TRect& B) {
  if (!ZCLRect::IsIntersection(A, B)) return A;
  TRect i = ZCLRect::Intersection(A, B);
  if (A.Top < i.Top) A.Bottom = i.Top;
  if (i.Bottom < A.Bottom) A.Top = i.Bottom;
  if (A.Left < i.Left) A.Right = i.Left;
  if (i.Right < A.Right) A.Left = i.Right;
  return A;
}

bool TZCLOverlappedExecutor::Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) {
  if (!ContainerVisible()) return false;
  TPoint at = fContainer->GetScreenPosition();
  TRect local = ARect;
  ZCLRect::MoveBy(local, -at.X, -at.Y);
  TRect strip = fContainer->GetOverlapRect(local, ASide);
  // The strip must lie in the frame, not in the client area; a strip whose
  // edge lies on the client's edge covers none of it.
  const TRect common = ZCLRect::Intersection(strip, fContainer->GetWindowClientRect());
  if (common.Width() > 0 && common.Height() > 0) return false;
  UpdateCache(AHWND, strip, ASide, AColor);
  // The caller gets the strip back in screen coordinates; on a refusal ARect keeps its value.
  ARect = strip;
  ZCLRect::MoveBy(ARect, at.X, at.Y);
  return true;
}

void TZCLOverlappedExecutor::UpdateCache(HWND AHWND, const TRect& AStrip, TZCLOverlappingDirection ASide,
                                         TColor AColor) {
  TZvRectCache& cache = fRectCaches[ASide];
  auto it = std::find_if(cache.begin(), cache.end(), [AHWND](const auto& e) { return e.first == AHWND; });
  if (it != cache.end()) {
    if (it->second == AStrip) return;
    // The old strip goes back to the background, except where another
    // window's strip still covers it.
    TRect old = it->second;
    for (const auto& [h, r] : cache)
      if (h != AHWND) old = Cut(old, r);
    // The background goes first: the old and new strips may overlap, and the reverse order would
    // wipe part of the new one.
    Fill(old, fContainer->GetBackgroundColor());
    it->second = AStrip;
  } else {
    cache.emplace_back(AHWND, AStrip);
  }
  Fill(AStrip, AColor);
}

void TZCLOverlappedExecutor::ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) {
  TZvRectCache& cache = fRectCaches[ASide];
  auto it = std::find_if(cache.begin(), cache.end(), [AHWND](const auto& e) { return e.first == AHWND; });
  if (it == cache.end()) return;
  // Copied before the erase, which invalidates the iterator. The entry goes even when the
  // container is hidden; only the painting needs it visible.
  TRect strip = it->second;
  cache.erase(it);
  if (ContainerVisible()) Fill(strip, fContainer->GetBackgroundColor());
}

void TZCLOverlappedExecutor::NotifyOverlappers() {
  for (int side = odLeft; side <= odBottom; ++side)
    for (const auto& e : fRectCaches[side]) PostMessageW(e.first, WM_ZV_OVERLAPREQUEST, 0, side);
  // Emptied so that a window asking again counts as new and is painted even if its strip is
  // unchanged.
  for (TZvRectCache& cache : fRectCaches) cache.clear();
}

// ---------------------------------------------------------------------------
// TZCLOverlapper

void TZCLOverlapper::OverlapParents(TControl* AControl, TZCLOverlappingDirection ASide, TColor AColor) {
  // Each accepting container replaces r with its strip, which the next parent then receives.
  TRect r = fScreenTabsRect;
  TWinControl* p = AControl->Parent();
  for (; p; p = p->Parent()) {
    auto* container = dynamic_cast<IZCLOverlappedControl*>(p);
    if (!container) return;
    // Leaves p on the refusing container, so the release below starts with it. A parent that is no
    // container ends the whole walk instead.
    if (!container->Overlap(fHWND, r, ASide, AColor)) break;
  }
  // From the refusing container upwards, the window lies over none of them.
  for (; p; p = p->Parent()) {
    auto* container = dynamic_cast<IZCLOverlappedControl*>(p);
    if (!container) return;
    container->ReleaseOverlap(fHWND, ASide);
  }
}

void TZCLOverlapper::ReleaseParents(TControl* AControl, TZCLOverlappingDirection ASide) {
  for (TWinControl* p = AControl->Parent(); p; p = p->Parent()) {
    auto* container = dynamic_cast<IZCLOverlappedControl*>(p);
    if (!container) return;
    container->ReleaseOverlap(fHWND, ASide);
  }
}
