// The two helper objects of overlapping windows: the executor does a
// container's work (one strip cache per side), the overlapper notifies
// every enclosing container of one window.
#pragma once

#include <utility>
#include <vector>

#include "iZCLOverlapControl.h"

class TZCLOverlappedExecutor : public TInterfacedObject, public virtual IZCLOverlappedControl {
 public:
  // The strips of one side by window, in the order they came.
  using TZvRectCache = std::vector<std::pair<HWND, TRect>>;

  explicit TZCLOverlappedExecutor(IZCLOverlappedControlInfo* AContainer) : fContainer(AContainer) {}
  bool Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) override;
  void ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) override;
  void NotifyOverlappers() override;
  const TZvRectCache& Cache(TZCLOverlappingDirection ASide) const { return fRectCaches[ASide]; }
  // A minus B: A's sides pulled back to B's where B covers them.
  static TRect Cut(TRect A, const TRect& B);

 private:
  void UpdateCache(HWND AHWND, const TRect& AStrip, TZCLOverlappingDirection ASide, TColor AColor);
  void Fill(const TRect& ARect, TColor AColor);
  bool ContainerVisible();
  // Not counted: the container owns the executor.
  IZCLOverlappedControlInfo* fContainer;
  TZvRectCache fRectCaches[4];
};

class TZCLOverlapper : public TInterfacedObject, public virtual IZCLOverlapper {
 public:
  TZCLOverlapper(HWND AHWND, const TRect& AScreenTabsRect) : fHWND(AHWND), fScreenTabsRect(AScreenTabsRect) {}
  void OverlapParents(TControl* AControl, TZCLOverlappingDirection ASide, TColor AColor) override;
  void ReleaseParents(TControl* AControl, TZCLOverlappingDirection ASide) override;

 private:
  HWND fHWND;
  TRect fScreenTabsRect;
};

// Fills a rectangle of a window, frame included (window coordinates), on
// the paint target.
void ZvFillWindowRect(HWND AHandle, const TRect& ARect, TColor AColor);
