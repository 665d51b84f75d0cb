// What the source files of the common controls share: the position a
// scroll-bar message asks for, used by the tree and list views.
#pragma once

#include "ComCtrls.h"

namespace {

// The position a scroll-bar message asks for, from APos and the bar's
// page and range; false for a request that moves nothing.
inline bool ZvScrollMessagePos(HWND AHandle, int ABar, WPARAM AWParam, int ALine, int& APos) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(AHandle, ABar, si);
  switch (AWParam & 0xFFFF) {
    case SB_LINEUP: APos -= ALine; return true;
    case SB_LINEDOWN: APos += ALine; return true;
    case SB_PAGEUP: APos -= static_cast<int>(si.nPage); return true;
    case SB_PAGEDOWN: APos += static_cast<int>(si.nPage); return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: APos = static_cast<int>((AWParam >> 16) & 0xFFFF); return true;
    case SB_TOP: APos = 0; return true;
    case SB_BOTTOM: APos = si.nMax; return true;
    default: return false;
  }
}

}  // namespace
