// The classic drawing controls use with styles off (the system's frame
// controls and edges), and the style-hook bases that the framework's
// hooks derive from. Every frame-control call is written to the style
// drawing log ("DrawFrameControl 4 1024 0,0,13,13": type, state, rect).
#pragma once

#include "Themes.h"
#include "Forms.h"

#include <functional>

#include "WinApi.h"

enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };
enum : UINT {
  DFCS_BUTTONCHECK = 0x0000, DFCS_BUTTONRADIOIMAGE = 0x0001, DFCS_BUTTONRADIOMASK = 0x0002,
  DFCS_BUTTONRADIO = 0x0004, DFCS_BUTTON3STATE = 0x0008, DFCS_BUTTONPUSH = 0x0010,
  DFCS_SCROLLUP = 0x0000, DFCS_SCROLLDOWN = 0x0001, DFCS_SCROLLLEFT = 0x0002, DFCS_SCROLLRIGHT = 0x0003,
  DFCS_INACTIVE = 0x0100, DFCS_PUSHED = 0x0200, DFCS_CHECKED = 0x0400, DFCS_FLAT = 0x4000, DFCS_MONO = 0x8000
};
// The glyphs frame controls and the system style draw: a disc centred in
// the square of side D at (L, T); the ring of a round button (its upper
// left half in the first colour); a filled triangle pointing up, down,
// left or right (0 to 3) centred in the rectangle; the check mark.
void ZvFillDisc(HDC DC, int L, int T, double D, TColor AColor);
void ZvDrawRing(HDC DC, int L, int T, int D, TColor AUpperLeft, TColor ALowerRight);
void ZvDrawArrow(HDC DC, const TRect& R, int ADirection, TColor AColor);
void ZvDrawCheckMark(HDC DC, const TRect& R, TColor AColor);

enum : UINT { BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8 };
enum : UINT { EDGE_RAISED = 5, EDGE_SUNKEN = 10, EDGE_ETCHED = 6, EDGE_BUMP = 9 };
enum : UINT { BF_LEFT = 1, BF_TOP = 2, BF_RIGHT = 4, BF_BOTTOM = 8, BF_RECT = 15, BF_ADJUST = 0x2000 };

// The classic look of a button, check box, radio button or scroll arrow.
bool DrawFrameControl(HDC DC, const TRect& R, UINT AType, UINT AState);
// Edges of the classic look; BF_ADJUST shrinks R by the edges drawn.
bool DrawEdge(HDC DC, TRect& R, UINT AEdge, UINT AFlags);

class TBitmap;
// The system's check-box bitmap: four columns by three rows of cells of
// ZvSystemCheckBoxCell pixels on the transparent colour clFuchsia, drawn
// once by the classic frame controls. Row 0 holds the check box unchecked,
// checked, unchecked inactive and checked inactive; row 1 the radio button
// and row 2 the three-state box in the same states.
inline constexpr int ZvSystemCheckBoxCell = 13;
TBitmap& ZvSystemCheckBoxes();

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

// The style hook of edits: under a custom style it paints the frame
// (WM_NCPAINT, PaintNC) in the style's border colour, the highlight colour
// while the edit is focused or the mouse is over it, and the background
// (WM_ERASEBKGND, PaintBackground) in the style's edit colour; every other
// message goes on to the edit. Painting goes to the paint target
// (ZvSetPaintTarget) at the control's place.
class TEditStyleHook : public TMouseTrackControlStyleHook {
 public:
  using TMouseTrackControlStyleHook::TMouseTrackControlStyleHook;

 protected:
  void WndProc(TMessage& Message) override;
  void MouseEnter() override;
  void MouseLeave() override;
  virtual void PaintBackground(HDC ACanvas);
  virtual void PaintNC(HDC ACanvas);
  // The colours of the frame and of the background in the control's state.
  TColor BorderColor() const;
  TColor BackgroundColor() const;
  // Runs APaint on the paint target with the control's origin.
  void PaintOnTarget(void (TEditStyleHook::*APaint)(HDC));
};

// The memo's hook: the edit hook's frame and background, and the strips of
// the memo's window scroll bars in the style's panel colour.
class TMemoStyleHook : public TEditStyleHook {
 public:
  using TEditStyleHook::TEditStyleHook;

 protected:
  void PaintNC(HDC ACanvas) override;
};

// Registers (true) or removes (false) the registrations of TEdit and
// TMaskEdit with the edit hook and of TMemo with the memo hook.
void ZvRegisterEditStyleHooks(bool ARegister);

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.


// Paints a check box on WM_PAINT in the active style: the background, the
// mark of the state BM_GETCHECK answers (hot under the mouse, pressed
// while BM_GETSTATE says so; a grayed box shows the disabled checked
// mark), the caption beside it in the style's font colour, and a focus
// frame while the control has the focus.
class TCheckBoxStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TCheckBoxStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {}
  bool DoubleBuffered() const { return fDoubleBuffered; }
  void SetDoubleBuffered(bool AValue) { fDoubleBuffered = AValue; }
  // What WM_PAINT runs, on any canvas whose origin is the control's.
  void PaintTo(TZvCanvas* ACanvas);

 protected:
  void WndProc(TMessage& Message) override;
  void MouseEnter() override { InvalidateControl(); }
  void MouseLeave() override { InvalidateControl(); }
  virtual void PaintBackground(TZvCanvas* ACanvas);
  virtual void Paint(TZvCanvas* ACanvas);
  // The hook's standard text drawing: the style's text in its font colour.
  virtual void DrawControlText(TZvCanvas* ACanvas, const TThemedElementDetails& ADetails, const UnicodeString& AText,
                               TRect& ARect, TTextFormat AFlags);
  // The mark's element in the control's present state.
  virtual TThemedElementDetails MarkDetails();
  // The mark at the right (right-to-left or BS_LEFTTEXT).
  bool IsRightAligned();
  bool ControlFocused();
  void InvalidateControl();
  static constexpr int kMarkSize = 13;

 private:
  void PaintMessage();
  bool fDoubleBuffered = false;
};

class TRadioButtonStyleHook : public TCheckBoxStyleHook {
 public:
  using TCheckBoxStyleHook::TCheckBoxStyleHook;

 protected:
  TThemedElementDetails MarkDetails() override;
};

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
  // The press as descendants see it: the bar (SB_HORZ, SB_VERT; -1 none)
  // and its part (3 the thumb); a drag restarted from the mouse point of
  // Message at position APos.
  int PressBar() const { return fPressBar; }
  int PressPart() const { return fPressPart; }
  void SetDragReference(const TMessage& Message, float APos);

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

// Gives a list box its colours in the active style (and, as a scrolling
// hook, its window bars): the reflected
// control-colour notification (CN_CTLCOLORLISTBOX and its kin) gets the
// hook's brush and font colours, which the box paints its items in.
// Descendants set Brush and FontColor (UpdateColors runs when the hook is
// made and on CM_ENABLEDCHANGED, which the control still sees).
class TListBoxStyleHook : public TScrollingStyleHook {
 public:
  explicit TListBoxStyleHook(TControl* AControl);
  TColor Brush() const { return fBrush; }
  void SetBrush(TColor AValue) { fBrush = AValue; }
  TColor FontColor() const { return fFontColor; }
  void SetFontColor(TColor AValue) { fFontColor = AValue; }

 protected:
  void WndProc(TMessage& Message) override;
  // Enabled: scListBox and sfWindowTextNormal; disabled: scListBoxDisabled
  // and sfButtonTextDisabled.
  virtual void UpdateColors();

 private:
  TColor fBrush = clWindow, fFontColor = clWindowText;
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


// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

// The style hook of tab and page controls (any control over the tab
// window): the tab geometry read from the window, the hot tab under the
// mouse, and the painting under a custom style: the background, every tab
// but the selected one, then the selected one on top. The controls hand
// their painting to it while it lives.
class TTabControlStyleHook : public TMouseTrackControlStyleHook {
 public:
  using TMouseTrackControlStyleHook::TMouseTrackControlStyleHook;
  int TabCount() const;
  TRect TabRect(int AIndex) const;
  // -1 without a selection.
  int TabIndex() const;
  // The tab under the mouse; -1 off every tab.
  int HotTabIndex() const { return fHotTabIndex; }
  UnicodeString TabCaption(int AIndex) const;
  // The page area the tabs leave.
  TRect DisplayRect() const;
  // The tab window's style bits (TCS_BOTTOM, TCS_VERTICAL, ...).
  uint32_t TabStyle() const;
  virtual void Paint(TZvCanvas* ACanvas);
  virtual void PaintBackground(TZvCanvas* ACanvas);
  virtual void DrawTab(TZvCanvas* ACanvas, int AIndex);

 protected:
  // The mouse's tab; WM_ERASEBKGND paints the background onto the
  // canvas in wParam (answer 1).
  void WndProc(TMessage& Message) override;
  void MouseLeave() override;

 private:
  TWinControl* TabControl() const { return dynamic_cast<TWinControl*>(Control()); }
  int fHotTabIndex = -1;
};

// The form's style hook: the non-client parts a custom style paints, as
// rectangles in window coordinates: the border sizes (left, caption,
// right, bottom), the caption, the system-menu button and the close,
// maximize and minimize buttons of the border icons (each the caption
// height less 4 square, from the right, 2 apart; empty without the icon).
// The status bar's hook: the bar paints its panels and grip in the style's
// elements itself, the hook follows the mouse.
class TStatusBarStyleHook : public TMouseTrackControlStyleHook {
 public:
  using TMouseTrackControlStyleHook::TMouseTrackControlStyleHook;
};

class TFormStyleHook : public TMouseTrackControlStyleHook {
 public:
  using TMouseTrackControlStyleHook::TMouseTrackControlStyleHook;
  static constexpr int kCaptionHeight = 23, kSmallCaptionHeight = 17;
  static constexpr int kSizeableFrame = 4, kDialogFrame = 3;
  TCustomForm* Form() const { return dynamic_cast<TCustomForm*>(Control()); }
  // All zero for a form without border or with styles off.
  virtual TRect GetBorderSize() const;
  TRect CaptionRect() const;
  TRect SysMenuButtonRect() const;
  TRect CloseButtonRect() const;
  TRect MaxButtonRect() const;
  TRect MinButtonRect() const;
  int Width() const;
  int Height() const;
  int XOffset() const { return fXOffset; }
  void SetXOffset(int AValue) { fXOffset = AValue; }
  int YOffset() const { return fYOffset; }
  void SetYOffset(int AValue) { fYOffset = AValue; }
  // The caption's active look (WM_NCACTIVATE).
  bool FormActive() const { return fFormActive; }
  // Paints the caption, its buttons and the frame onto ACanvas (window
  // coordinates).
  virtual void PaintNC(TZvCanvas* ACanvas);
  // Painted by PaintNC (each call counts).
  int NCPaints() const { return fNCPaints; }

 protected:
  // WM_NCACTIVATE keeps the active look; WM_SETTEXT and WM_SIZE repaint
  // the frame.
  void WndProc(TMessage& Message) override;

 private:
  // The button rectangle ASlot places from the right (0 the close button).
  TRect ButtonRect(int ASlot) const;
  void InvalidateFrame();
  int fXOffset = 0, fYOffset = 0;
  bool fFormActive = true;
  int fNCPaints = 0;
};

// The tree view's hook: the scrolling hook's bars, the background in the
// style's tree colour.
class TTreeViewStyleHook : public TScrollingStyleHook {
 public:
  using TScrollingStyleHook::TScrollingStyleHook;
  TColor BackgroundColor() const;

 protected:
  void WndProc(TMessage& Message) override;
};

// The rich edit's hook: the scrolling hook's bars, the background in the
// style's edit colour, the border an edit element.
class TRichEditStyleHook : public TScrollingStyleHook {
 public:
  using TScrollingStyleHook::TScrollingStyleHook;
  TColor BackgroundColor() const;
  void PaintBorder(TZvCanvas* ACanvas);

 protected:
  void WndProc(TMessage& Message) override;
};

// Registers the tab hook for TTabControl and TPageControl; the
// unregistration takes it back. Each is counted: the first registration and the last
// unregistration do the work.
void ZvRegisterStandardStyleHooks();
void ZvUnRegisterStandardStyleHooks();

// Makes every hook class of this layer known to the style engine by name
// (its factory), once; which control class a hook serves is registered
// apart (RegisterStyleHook) by whoever uses it.
void ZvRegisterStyleHookClasses();
