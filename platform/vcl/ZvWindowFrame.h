// The non-client area of a top-level window: the frame and the caption a
// bordered form stands in. One model for both backends: the thicknesses
// come from the window's style and the metrics below, unless the desktop
// told the real frame a window manager put round the window.
#pragma once

#include <cstdint>

#include "WinApi.h"

// The frame and caption metrics, answered by GetSystemMetrics as well.
enum : int {
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CXDLGFRAME = 7,
  SM_CYDLGFRAME = 8,
  SM_CXFRAME = 32,
  SM_CYFRAME = 33,
  SM_CYSMCAPTION = 51,
  SM_CXPADDEDBORDER = 92
};
inline constexpr int SM_CXFIXEDFRAME = SM_CXDLGFRAME, SM_CYFIXEDFRAME = SM_CYDLGFRAME, SM_CXSIZEFRAME = SM_CXFRAME,
                     SM_CYSIZEFRAME = SM_CYFRAME;

// The hit codes of the frame (HTCAPTION is the caption's).
enum : int {
  HTLEFT = 10,
  HTRIGHT = 11,
  HTTOP = 12,
  HTTOPLEFT = 13,
  HTTOPRIGHT = 14,
  HTBOTTOM = 15,
  HTBOTTOMLEFT = 16,
  HTBOTTOMRIGHT = 17,
  HTBORDER = 18
};

// The metric of a frame or caption index; -1 for any other index.
int ZvFrameMetric(int AIndex);

// The thickness of the non-client area on each side (Left, Top, Right,
// Bottom) of a window of these styles: a top-level window with a caption
// has a frame (the sizing one with WS_THICKFRAME, else the fixed one) and
// a caption above its client (the small one with WS_EX_TOOLWINDOW); any
// other window has none.
TRect ZvFrameInsets(uint32_t AStyle, uint32_t AExStyle);

// The hit code of a point (in window coordinates, the frame's top-left
// corner at 0,0) of a window of the size W x H with these thicknesses:
// HTCLIENT inside the client area, HTCAPTION in the caption, the sizing
// edges and corners on a sizing frame, else HTBORDER.
int ZvFrameHitTest(const TRect& AInsets, int W, int H, TPoint P, bool ASizing);

// The window's non-client thicknesses: the desktop's frame when it set one,
// else its style's.
TRect ZvWindowFrame(HWND hWnd);
// The frame a window manager put round the window, as the desktop reads
// it; nullptr gives the window its style's frame again.
void ZvSetWindowFrame(HWND hWnd, const TRect* AInsets);
// The screen point of the top-left corner of the window's client area.
TPoint ZvClientOrigin(HWND hWnd);
