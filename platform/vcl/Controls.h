// Controls of the visual class library over our window layer: TControl
// (parent, bounds, alignment with TMargins and TPadding, visibility,
// enabled state, colour and font with the parent flags, text, messages
// through WndProc and Dispatch), TWinControl (a window handle made on
// demand through TCreateParams and CreateWnd, children, alignment of its
// children, focus and the key chain), TGraphicControl and TCustomControl;
// the base of the buttons (TButtonControl) and the link of a control to
// its action (TControlActionLink). Beside them: the paint target, the
// keyboard and mouse state, the reflection of notifications and the
// context menu. The rules of alignment, focus and message order are
// written in docs/contracts/windows.md.
#pragma once

#include <functional>
#include <vector>

#include "Canvas.h"
#include "Classes.h"
#include "NotifyMethod.h"
#include "Graphics.h"
#include "Messages.h"
#include "UITypes.h"
#include "WinApi.h"
#include <memory>
#include "ActnList.h"

class TWinControl;
class TCustomForm;
class TPopupMenu;
class TControlActionLink;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
// The parts of a control a style paints: its font colour, its client area
// and its border.
enum TStyleElement { seFont, seClient, seBorder };
using TStyleElements = TSet<TStyleElement>;

enum TControlStyleItem {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
  csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
  csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground,
  csPannable, csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy,
  csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning, csRecreating, csAligning,
  csGlassPaint, csPrintClient
};
using TControlState = TSet<TControlStateItem>;

struct TMargins {
  int Left = 3, Top = 3, Right = 3, Bottom = 3;
};

struct TPadding {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TShiftState = uint8_t;  // 1 shift, 2 alt, 4 ctrl
// Mouse parts of a shift state.
enum : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TMouseEvent = TZvEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TZvEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TMouseWheelEvent =
    TZvEvent<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
// Cursor shapes (crDefault: the parent's, at the top the arrow).
enum : int {
  crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8,
  crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12, crHSplit = -14, crVSplit = -15, crNo = -18, crHandPoint = -21,
};
using TKeyEvent = TZvEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = TZvEvent<void(TObject* Sender, char16_t& Key)>;

// Drag and drop: a drag starts at once (BeginDrag(true)), or once the
// mouse moved Threshold pixels with the button held (BeginDrag(false), and
// every left press of a dmAutomatic control); while it runs, the control
// under the mouse hears DragOver (enter, move, leave; it accepts when it
// has an OnDragOver that says so), the release over an accepting control
// drops there (DragDrop), and the source hears EndDrag with the target
// (nullptr when nothing took it). A drag that ends is no click.
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TDragOverEvent =
    TZvEvent<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = TZvEvent<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = TZvEvent<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = TZvEvent<void(TObject* Sender)>;

// The character after the single "&" of a caption ("&&" is a literal "&"),
// compared ignoring case.
bool IsAccel(uint16_t AKey, StringView ACaption);

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return fParent; }
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() override { return fParent != nullptr; }
  TComponent* GetParentComponent() override;
  // A stream's child takes its parent this way.
  void SetParentComponent(TComponent* AValue) override;

  int Left() const { return fLeft; }
  int Top() const { return fTop; }
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  void SetLeft(int v) { SetBounds(v, fTop, fWidth, fHeight); }
  void SetTop(int v) { SetBounds(fLeft, v, fWidth, fHeight); }
  void SetWidth(int v) { SetBounds(fLeft, fTop, v, fHeight); }
  void SetHeight(int v) { SetBounds(fLeft, fTop, fWidth, v); }
  TRect BoundsRect() const { return Rect(fLeft, fTop, fLeft + fWidth, fTop + fHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  // Applies the constraints, moves the window, tells the parent to realign.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  virtual TRect ClientRect();
  int ClientWidth() { return ClientRect().Width(); }
  int ClientHeight() { return ClientRect().Height(); }
  void SetClientSize(int W, int H);
  // Screen points: a top-level form's client lies inside its frame and
  // under its caption.
  TPoint ClientToScreen(TPoint P);
  TPoint ScreenToClient(TPoint P);
  TPoint ClientOrigin() { return ClientToScreen(TPoint{0, 0}); }

  TAlign Align() const { return fAlign; }
  void SetAlign(TAlign AValue);
  TAnchors Anchors() const { return fAnchors; }
  void SetAnchors(TAnchors AValue);
  TSizeConstraints& Constraints() { return fConstraints; }
  void SetConstraints(const TSizeConstraints& AValue);
  TMargins& Margins() { return fMargins; }
  // Which parts the style paints, and the name of the style the control
  // asks for (empty: the application's); both are kept and streamed for
  // the forms that set them, the one style engine paints every control.
  TStyleElements StyleElements() const { return fStyleElements; }
  void SetStyleElements(TStyleElements AValue) { fStyleElements = AValue; }
  const UnicodeString& StyleName() const { return fStyleName; }
  void SetStyleName(const UnicodeString& AValue) { fStyleName = AValue; }
  bool AlignWithMargins() const { return fAlignWithMargins; }
  void SetAlignWithMargins(bool v);

  bool Visible() const { return fVisible; }
  virtual void SetVisible(bool AValue);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and every parent showing.
  virtual bool Showing() const;
  bool Enabled() const { return fEnabled; }
  virtual void SetEnabled(bool AValue);

  const UnicodeString& Caption() const { return fText; }
  void SetCaption(const UnicodeString& v) { SetText(v); }
  const UnicodeString& Text() const { return fText; }
  virtual void SetText(const UnicodeString& AValue);
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& v) { fHint = v; }
  // Whether the application shows the control's hint: with ParentShowHint
  // (the default) the parent's answer; setting it ends following the parent.
  bool ShowHint() const;
  void SetShowHint(bool AValue) {
    fShowHint = AValue;
    fParentShowHint = false;
  }
  bool ParentShowHint() const { return fParentShowHint; }
  void SetParentShowHint(bool AValue) { fParentShowHint = AValue; }

  TColor Color() const { return fColor; }
  void SetColor(TColor AValue);
  bool ParentColor() const { return fParentColor; }
  void SetParentColor(bool AValue);
  // The control's font: a change of any of its properties repaints the
  // control (and re-measures it where its size follows the text), and the
  // control no longer takes its parent's font.
  const TFont& Font() const { return fFont; }
  TFont& Font() { return fFont; }
  void SetFont(const TFont& AValue);
  bool ParentFont() const { return fParentFont; }
  void SetParentFont(bool AValue);

  TControlStyle& ControlStyle() { return fControlStyle; }
  TControlState& ControlState() { return fControlState; }

  // Messages: Perform runs WndProc on the calling thread.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  virtual void WndProc(TMessage& Message);
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

  virtual void Invalidate();
  virtual void Update();
  void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // Multiplies position, size, constraints and (unless ParentFont) the
  // font by M / D; windowed controls go on down their children.
  void ScaleBy(int M, int D) { ChangeScale(M, D); }
  virtual void ChangeScale(int M, int D);

  TZvNotifyEvent OnClick;
  TZvNotifyEvent OnResize;
  virtual void Click();

  // Mouse. Pressing a button of a control with csCaptureMouse captures the
  // mouse until the release or a cancel mode (WM_CANCELMODE).
  TZvNotifyEvent OnDblClick, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  virtual void DblClick();
  // The protected handlers, for the message handling.
  void MouseDownHook(TMouseButton B, TShiftState S, int X, int Y) { MouseDown(B, S, X, Y); }
  void MouseUpHook(TMouseButton B, TShiftState S, int X, int Y) { MouseUp(B, S, X, Y); }
  void MouseMoveHook(TShiftState S, int X, int Y) { MouseMove(S, X, Y); }
  bool WheelHook(TShiftState S, int D, TPoint P) { return DoMouseWheel(S, D, P); }
  bool MouseCapture() const;
  void SetMouseCapture(bool AValue);
  int Cursor() const { return fCursor; }
  void SetCursor(int AValue) { fCursor = AValue; }

  TDragMode DragMode() const { return fDragMode; }
  void SetDragMode(TDragMode AValue) { fDragMode = AValue; }
  // Threshold < 0: the system's 5 pixels.
  void BeginDrag(bool AImmediate, int AThreshold = -1);
  // Drop: over the control under the mouse when it accepts.
  void EndDrag(bool ADrop);
  bool Dragging() const;
  TStartDragEvent OnStartDrag;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  // The drag's handlers (X, Y in this control's client coordinates).
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void DoStartDrag();
  virtual void DoEndDrag(TObject* Target, int X, int Y);

  // The canvas the control paints on while it paints; nullptr outside.
  TZvCanvas* Canvas() const { return fCanvas; }
  // Paints onto ACanvas, whose origin is the control's top-left.
  virtual void Paint() {}
  // The parent's painting calls this for controls without a window.
  void PaintTo(TZvCanvas* ACanvas);

  // Menus and actions: the context menu, the action and its link.
  TPopupMenu* PopupMenu() const { return fPopupMenu; }
  void SetPopupMenu(TPopupMenu* AValue);
  TBasicAction* Action() const;
  void SetAction(TBasicAction* AValue);
  TControlActionLink* ActionLink() const { return fActionLink.get(); }
  // The action's caption, state and hint reach the control (CheckDefaults:
  // only where the control still has its default).
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  // The action updates itself (idle updates, shortcuts).
  virtual void InitiateAction();
  TZvEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)> OnContextPopup;

 protected:
  friend class TCustomForm;
  friend class TWinControl;
  virtual void Resize();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  // True when handled; else CM_MOUSEWHEEL goes on to the parent.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void VisibleChanging() {}
  virtual void CreateParamsHook() {}
  void ApplyConstraints(int& W, int& H) const;
  // Remembers the distances the anchors keep (after a move by code).
  void UpdateAnchorRules();
  TWinControl* fParent = nullptr;
  int fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
  TAlign fAlign = alNone;
  TAnchors fAnchors{akLeft, akTop};
  TSizeConstraints fConstraints;
  TMargins fMargins;
  TStyleElements fStyleElements{seFont, seClient, seBorder};
  UnicodeString fStyleName;
  bool fAlignWithMargins = false;
  bool fVisible = true, fEnabled = true;
  UnicodeString fText, fHint;
  bool fShowHint = false, fParentShowHint = true;
  int fCursor = crDefault;
  TDragMode fDragMode = dmManual;
  TColor fColor = clWindow;
  bool fParentColor = false;
  TFont fFont;
  bool fParentFont = true;
  // The font's OnChange; quiet while the control itself changes the font
  // and tells itself afterwards.
  void FontChanged(TObject* Sender);
  bool fFontQuiet = false;
  // Copies the parent's font quietly.
  void TakeParentFont();
  TControlStyle fControlStyle;
  TControlState fControlState;
  TZvCanvas* fCanvas = nullptr;
  // Anchor rules: the bounds and the parent's client size they were kept at.
  TRect fAnchorBounds;
  TSize fAnchorParentSize;
  bool fAnchorsKnown = false;
  // Order kept among controls of one alignment: the last positioned by code
  // wins a tie.
  uint64_t fAlignStamp = 0;
  // Menus and actions.
  virtual TControlActionLink* CreateActionLink();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TPopupMenu* fPopupMenu = nullptr;
  std::unique_ptr<TControlActionLink> fActionLink;
};

// Parameters of a window as CreateParams fills them.
struct TCreateParams {
  UnicodeString Caption;
  uint32_t Style = 0, ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = 0;
  UnicodeString WinClassName;
  // The class style the window's class is registered with (CS_*), taken
  // when the class is first registered.
  struct {
    uint32_t style = 0;
  } WindowClass;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  HWND Handle();
  bool HandleAllocated() const { return fHandle != 0; }
  // The non-windowed children AFilter accepts (all without one) painted
  // onto the canvas, whose origin is this control's (a style hook that
  // paints the control itself paints its children with it).
  void PaintControlsTo(TZvCanvas* ACanvas, const TRect& AClip,
                       const std::function<bool(const TControl*)>& AFilter = {});
  void HandleNeeded() { Handle(); }
  void DestroyHandle();
  // Destroys and makes the window again (csRecreating meanwhile).
  void RecreateWnd();
  // The control of a window of ours; nullptr for others.
  static TWinControl* FindControl(HWND AHandle);
  // The shown, enabled control without a window at the client point,
  // topmost first; nullptr for none.
  TControl* ControlAtPos(TPoint APoint);
  // The direct child at the client point, topmost first: disabled ones
  // with AAllowDisabled, windowed ones with AAllowWinControls.
  TControl* ControlAtPos(TPoint APoint, bool AAllowDisabled, bool AAllowWinControls);

  int ControlCount() const { return static_cast<int>(fControls.size()); }
  TControl* Controls(int Index) const { return fControls[Index]; }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* AControl) const;

  // Alignment.
  void DisableAlign();
  void EnableAlign();
  void Realign();
  bool AlignDisabled() const { return fAlignLevel > 0; }
  virtual void AlignControls(TControl* AControl, TRect& ARect);
  virtual void AdjustClientRect(TRect& ARect);
  TPadding& Padding() { return fPadding; }
  void SetPadding(const TPadding& v);
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool v);
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void ChangeScale(int M, int D) override;
  bool Showing() const override;
  // Mirrored placement of aligned children and anchors.
  bool UseRightToLeftAlignment() const { return fRightToLeft; }
  void SetRightToLeft(bool v);

  // Focus.
  virtual bool CanFocus();
  bool Focused();
  virtual void SetFocus();
  int TabOrder() const;
  void SetTabOrder(int AValue);
  bool TabStop() const { return fTabStop; }
  void SetTabStop(bool v) { fTabStop = v; }
  // The 3-D look of the old frames: kept and streamed for the forms that
  // set it, never painted (the style draws every frame alike). With
  // ParentCtl3D the control takes its parent's value and follows it.
  bool Ctl3D() const { return fCtl3D; }
  void SetCtl3D(bool AValue);
  bool ParentCtl3D() const { return fParentCtl3D; }
  void SetParentCtl3D(bool AValue);
  // The next control in tab order after ACurControl (wrapping); with
  // ACheckTabStop only tab stops, with ACheckParent only direct children.
  TWinControl* FindNextControl(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop, bool ACheckParent);
  void SelectNext(TWinControl* ACurControl, bool AGoForward, bool ACheckTabStop);
  void SelectFirst();
  // Every windowed control below this one in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& AList);

  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TZvNotifyEvent OnEnter, OnExit;
  // A stream holds the controls the root owns, in their order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Invalidate() override;
  void Update() override;
  void SetVisible(bool AValue) override;
  void SetEnabled(bool AValue) override;
  void SetText(const UnicodeString& AValue) override;

  // Runs when a key message reaches a window of ours through the
  // application: CN_ forms first; true when the key was taken.
  static bool IsKeyMsg(MSG& AMsg);

 protected:
  virtual void CreateParams(TCreateParams& AParams);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& AParams);
  virtual void DestroyWnd();
  virtual void CreateHandle();
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char16_t& Key);
  // True when the form's preview or OnKeyDown took the key.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyStroke(TMessage& Message, void (TWinControl::*AHandler)(uint16_t&, TShiftState));
  virtual void PaintWindow(HDC ADC);
  void PaintHandler(TMessage& Message);
  void PaintControls(TZvCanvas* ACanvas, const TRect& AClip);
  void AlignControl(TControl* AControl);
  virtual void DoEnter();
  virtual void DoExit();
  // Sizes the control round its children (AutoSize).
  virtual void AdjustSize();
  void Broadcast(TMessage& Message);

  std::vector<TControl*> fControls;   // bottom first
  std::vector<TWinControl*> fTabList;
  friend class TControl;
  HWND fHandle = 0;
  int fAlignLevel = 0;
  TPadding fPadding;
  bool fAutoSize = false;
  bool fTabStop = false;
  bool fCtl3D = true;
  bool fParentCtl3D = true;
  bool fRightToLeft = false;
  bool fDoubleBuffered = false;
  // The native procedure of a subclassed window class; nullptr for ours.
  TWndProc fDefWndProc = nullptr;

 private:
  static LRESULT InitWndProc(HWND, UINT, WPARAM, LPARAM);
  // The value, passed on to the children that follow their parent's.
  void ApplyCtl3D(bool AValue);
  void AlignNow(TControl* AControl);
  void ApplyAnchors();
};

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
  void Dispatch(TMessage& Message) override;
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

 protected:
  void PaintWindow(HDC ADC) override;
};

// The form a control sits on (the top-level one with ATopForm).
TCustomForm* GetParentForm(TControl* AControl, bool ATopForm = true);

// The canvas painting goes to, whose (0, 0) is the screen point given;
// nullptr: painting runs without drawing. While a control paints, the
// canvas's origin is the control's top-left. Each paint also writes
// "Paint <name> l,t,r,b" to the paint log.
void ZvSetPaintTarget(TZvCanvas* ACanvas, TPoint AScreenOrigin = TPoint{0, 0});
TPoint ZvPaintTargetOrigin();
TZvCanvas* ZvPaintTarget();
std::vector<std::string> ZvPaintLog();
void ZvClearPaintLog();

// The keyboard state input simulation sets (GetKeyState's answer: bit 15
// while down).
int16_t GetKeyState(int AVirtualKey);
void ZvSetKeyDown(int AVirtualKey, bool ADown);
TShiftState KeyDataToShiftState(uint32_t AKeyData);
// The shift state of a mouse message's MK_ keys (Alt is not among them).
TShiftState MouseKeysToShift(WPARAM AKeys);
// The control the mouse is over; changing it sends CM_MOUSELEAVE to the
// old one, then CM_MOUSEENTER to the new one.
TControl* ZvMouseControl();
void ZvSetMouseControl(TControl* AControl);
// Forgets the mouse's control and the captured control (between tests).
void ZvResetMouse();

inline constexpr const char16_t* SCannotFocus = u"Cannot focus a disabled or invisible window";
inline constexpr const char16_t* SParentRequired = u"Control '%s' has no parent window";

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// The window a notification names: WM_COMMAND and WM_CTLCOLOR… the
// lParam handle, WM_NOTIFY the header's sender, the item structures their
// window; 0 for other messages.
HWND ZvNotificationSender(const TMessage& Message);
// Sends a notification a window of ours got back to the child control it
// names as CN_; false when it names no control of ours (the message then
// takes its default course).
bool ZvReflectNotification(TWinControl* AParent, TMessage& Message);
// Sends the message to every control below ARoot, depth-first in
// Controls order, each parent before its children (the focus-change
// broadcast a form sends on each focus move: CM_FOCUSCHANGED with the
// new control in lParam).
void ZvSendToAllControls(TWinControl* ARoot, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

// Buttons, check boxes and radio buttons: windows of the native class
// "BUTTON" whose native part turns a press and release (mouse, Space) or
// BM_CLICK into WM_COMMAND BN_CLICKED to the parent, which reflects it
// back as CN_COMMAND. What a click does is the descendant's (ButtonClick).
class TButtonControl : public TCustomControl {
 public:
  explicit TButtonControl(TComponent* AOwner);
  bool ClicksDisabled() const { return fClicksDisabled; }
  void SetClicksDisabled(bool AValue) { fClicksDisabled = AValue; }
  // The mouse button or Space is held down on the control.
  bool Pressed() const { return fPressed; }
  // The mouse is over the control (the hot look under a style).
  bool MouseInside() const { return fMouseInside; }
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool AValue);
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  // The BS_ bits of the native window's style.
  virtual uint32_t ButtonStyleBits() const { return 0; }
  // The native click: BN_CLICKED to the parent (or straight to the
  // control while it has no parent window).
  void NotifyClick();
  // A reflected BN_CLICKED of an enabled control.
  virtual void ButtonClick() {}
  // The caption's accelerator was typed (CM_DIALOGCHAR): the focus comes
  // to the control, which then clicks.
  virtual void AccelClick();
  void SetPressed(bool AValue);
  bool fClicksDisabled = false;
  bool fPressed = false;
  bool fMouseDown = false;
  bool fMouseInside = false;
  bool fWordWrap = false;
};
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// The direction of a scroll bar.
enum TScrollBarKind { sbHorizontal, sbVertical };

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// The link of a control to its action: caption, enabled, visible, hint,
// help context and the check state (as BM_SETCHECK, so no click fires)
// follow the action while the control still shows the action's value.
class TControlActionLink : public TActionLink {
 public:
  explicit TControlActionLink(TControl* AClient) : TActionLink(AClient), fControl(AClient) {}
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsHintLinked() override;
  bool IsVisibleLinked() override;
  void SetCaption(const UnicodeString& AValue) override;
  void SetChecked(bool AValue) override;
  void SetEnabled(bool AValue) override;
  void SetHint(const UnicodeString& AValue) override;
  void SetVisible(bool AValue) override;
  // The action's hint, with its shortcut in parentheses when the
  // application shows shortcuts in hints.
  bool DoShowHint(UnicodeString& AHintStr) override;

 protected:
  TControl* fControl;
};

// WM_CONTEXTMENU of a control: OnContextPopup, then its PopupMenu, else
// its parent's handling; true when the message was answered.
bool ZvControlContextMenu(TControl* AControl, TMessage& AMessage);
// A right button release at the control's client point: WM_CONTEXTMENU.
void ZvControlRightButtonUp(TControl* AControl, int X, int Y);
