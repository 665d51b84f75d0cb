#include "ZvWindowFrame.h"

namespace {

// The platform's metrics at 96 pixels per inch: a caption of 23 pixels (17
// for a tool window), a sizing frame of 4 pixels with 4 of padding round
// it, a fixed frame of 3.
constexpr int kCaption = 23, kSmallCaption = 17, kSizeFrame = 4, kPadding = 4, kFixedFrame = 3, kBorder = 1;

}  // namespace

int ZvFrameMetric(int AIndex) {
  switch (AIndex) {
    case SM_CYCAPTION: return kCaption;
    case SM_CYSMCAPTION: return kSmallCaption;
    case SM_CXBORDER: case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return kFixedFrame;
    case SM_CXFRAME: case SM_CYFRAME: return kSizeFrame;
    case SM_CXPADDEDBORDER: return kPadding;
  }
  return -1;
}

TRect ZvFrameInsets(uint32_t AStyle, uint32_t AExStyle) {
  if ((AStyle & WS_CHILD) || (AStyle & WS_CAPTION) != WS_CAPTION) return TRect{};
  const int frame = (AStyle & WS_THICKFRAME) ? ZvFrameMetric(SM_CXSIZEFRAME) + ZvFrameMetric(SM_CXPADDEDBORDER)
                                             : ZvFrameMetric(SM_CXFIXEDFRAME);
  const int caption = ZvFrameMetric((AExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  return Rect(frame, frame + caption, frame, frame);
}

int ZvFrameHitTest(const TRect& AInsets, int W, int H, TPoint P, bool ASizing) {
  const TRect& f = AInsets;
  if (P.X >= f.Left && P.X < W - f.Right && P.Y >= f.Top && P.Y < H - f.Bottom) return HTCLIENT;
  const int side = f.Left;  // the frame's own thickness: the caption lies inside it
  if (P.X >= side && P.X < W - f.Right && P.Y >= side && P.Y < f.Top) return HTCAPTION;
  if (!ASizing) return HTBORDER;
  const bool left = P.X < side, right = P.X >= W - f.Right, top = P.Y < side, bottom = P.Y >= H - f.Bottom;
  if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  return left ? HTLEFT : HTRIGHT;
}
