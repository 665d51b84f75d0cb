// The classic drawing controls use with styles off (the system's frame
// controls and edges), and the style-hook bases that the framework's
// hooks derive from. Every frame-control call is written to the style
// drawing log ("DrawFrameControl 4 1024 0,0,13,13": type, state, rect).
#pragma once

#include "Themes.h"

#include <functional>

#include "WinApi.h"

enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };
enum : UINT {
  DFCS_BUTTONCHECK = 0x0000, DFCS_BUTTONRADIOIMAGE = 0x0001, DFCS_BUTTONRADIOMASK = 0x0002,
  DFCS_BUTTONRADIO = 0x0004, DFCS_BUTTON3STATE = 0x0008, DFCS_BUTTONPUSH = 0x0010,
  DFCS_SCROLLUP = 0x0000, DFCS_SCROLLDOWN = 0x0001, DFCS_SCROLLLEFT = 0x0002, DFCS_SCROLLRIGHT = 0x0003,
  DFCS_INACTIVE = 0x0100, DFCS_PUSHED = 0x0200, DFCS_CHECKED = 0x0400, DFCS_FLAT = 0x4000, DFCS_MONO = 0x8000
};
enum : UINT { BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8 };
enum : UINT { EDGE_RAISED = 5, EDGE_SUNKEN = 10, EDGE_ETCHED = 6, EDGE_BUMP = 9 };
enum : UINT { BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_RECT = 15, BF_ADJUST = 0x2000 };

// The classic look of a button, check box, radio button or scroll arrow.
bool DrawFrameControl(HDC DC, const TRect& R, UINT AType, UINT AState);
// Edges of the classic look; BF_ADJUST shrinks R by the edges drawn.
bool DrawEdge(HDC DC, TRect& R, UINT AEdge, UINT AFlags);

// A hook that follows the mouse: whether it is over the control, and
// which part of it is hot.
class TMouseTrackControlStyleHook : public TStyleHook {
 public:
  using TStyleHook::TStyleHook;
  bool MouseInControl() const { return fMouseInControl; }

 protected:
  void WndProc(TMessage& Message) override;
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  bool fMouseInControl = false;
};

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// The hook of a scrolling control under a custom style: it paints the
// control's window bars itself (the non-client area) from its own arrow
// and thumb states, follows the mouse over them and turns presses, drags
// and releases into WM_HSCROLL/WM_VSCROLL requests sent to the control's
// window (docs/contracts/controls.md CS5). Rectangles are in window
// coordinates; a dragged thumb stands at ScrollPos.
class TScrollingStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TScrollingStyleHook(TControl* AControl);
  // The control's window; 0 for none.
  HWND Handle() const;
  TThemedScrollBar HorzSliderState() const { return fHorzSliderState; }
  TThemedScrollBar VertSliderState() const { return fVertSliderState; }
  float ScrollPos() const { return fScrollPos; }

  virtual TRect HorzScrollRect();
  virtual TRect VertScrollRect();
  TRect HorzUpButtonRect();
  TRect HorzDownButtonRect();
  TRect VertUpButtonRect();
  TRect VertDownButtonRect();
  TRect HorzTrackRect();
  TRect VertTrackRect();
  virtual TRect HorzSliderRect();
  virtual TRect VertSliderRect();

 protected:
  void WndProc(TMessage& Message) override;
  // The client painting's slots (nothing of their own): Paint after the
  // control painted, PaintBackground on WM_ERASEBKGND.
  virtual void Paint(HDC ACanvas) {}
  virtual void PaintBackground(HDC ACanvas) {}
  // The non-client area: the border, then the bars.
  virtual void PaintNC(HDC ACanvas);
  virtual void DrawBorder();
  virtual void DrawHorzScroll(HDC DC);
  virtual void DrawVertScroll(HDC DC);
  // Both bars on the window's canvas.
  virtual void PaintScroll();
  // The handlers of the messages the hook takes.
  virtual void WMNCLButtonDown(TMessage& Message);
  virtual void WMNCMouseMove(TMessage& Message);
  virtual void WMMouseMove(TMessage& Message);
  virtual void WMNCLButtonUp(TMessage& Message);
  virtual void WMLButtonUp(TMessage& Message);
  virtual void WMHScroll(TMessage& Message);
  virtual void WMVScroll(TMessage& Message);
  virtual void CMChildKey(TMessage& Message);
  // Runs APaint on the window's canvas (origin at the window's top-left).
  void OnWindowCanvas(const std::function<void(HDC)>& APaint);

  TThemedScrollBar fHorzSliderState = tsThumbBtnHorzNormal, fVertSliderState = tsThumbBtnVertNormal;
  TThemedScrollBar fHorzUpState = tsArrowBtnLeftNormal, fHorzDownState = tsArrowBtnRightNormal;
  TThemedScrollBar fVertUpState = tsArrowBtnUpNormal, fVertDownState = tsArrowBtnDownNormal;
  float fScrollPos = 0;

 private:
  // The press: the bar (SB_HORZ, SB_VERT; -1 none) and its part (1 the
  // first arrow, 2 the page before the thumb, 3 the thumb, 4 the page
  // after it, 5 the second arrow).
  int fPressBar = -1, fPressPart = 0;
  TPoint fDownPoint;
  float fDownPos = 0;
  void EndPress();
  void Drag(TPoint AWindowPoint);
  void UpdateHot(TPoint AWindowPoint);
  TRect SliderRect(int ABar);
  TPoint WindowPoint(const TMessage& Message, bool AScreen);
};

// The hook of a group box under a custom style: the box's painting goes
// to Paint (background, frame, caption).
class TGroupBoxStyleHook : public TMouseTrackControlStyleHook {
 public:
  using TMouseTrackControlStyleHook::TMouseTrackControlStyleHook;
  // Called by the group box's painting while the hook lives.
  void PaintControl(HDC ACanvas) { Paint(ACanvas); }
  virtual TRect GetCaptionRect(HDC ACanvas);

 protected:
  virtual void Paint(HDC ACanvas);
  virtual void PaintBackground(HDC ACanvas);
  virtual void DrawFrame(HDC ACanvas, const TRect& ABox);
};

// The hook of a scroll box: the scrolling hook's bars, its background
// painted in the style's window colour (PaintBackground).
class TScrollBoxStyleHook : public TScrollingStyleHook {
 public:
  using TScrollingStyleHook::TScrollingStyleHook;
  // Called by the scroll box's painting while the hook lives.
  void PaintControlBackground(HDC ACanvas) { PaintBackground(ACanvas); }

 protected:
  void PaintBackground(HDC ACanvas) override;
  void DrawBorder() override;
};

// Copies the source's pixels (0, 0)..(W, H) to the target at (X, Y), each
// in its canvas's origin; only SRCCOPY.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
bool BitBlt(HDC ADest, int X, int Y, int W, int H, HDC ASource, int XSrc, int YSrc, uint32_t ARop);

// Registers the platform's hooks' factories ("TScrollingStyleHook",
// "TGroupBoxStyleHook", "TScrollBoxStyleHook") once.
void ZvRegisterContainerStyleHookClasses();

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
