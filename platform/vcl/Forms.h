// Forms, the application and the screen of the visual class library, and
// the headless backend that drives them: a virtual screen (monitors set
// per test, 96 pixels per inch unless told), the modal hook every modal
// loop runs through, Pump (posted messages, due timers, calls waiting for
// the main thread and paints, until idle) and input simulation. Where the
// run has a user and a desktop, the desktop backend (ZvScreenBackend.h)
// shows the same windows there and feeds the same input path.
#pragma once

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

#include "Controls.h"
#include "UITypes.h"

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
inline constexpr TFormBorderStyle bsSingle = TFormBorderStyle::bsSingle, bsSizeable = TFormBorderStyle::bsSizeable,
                                  bsDialog = TFormBorderStyle::bsDialog,
                                  bsToolWindow = TFormBorderStyle::bsToolWindow,
                                  bsSizeToolWin = TFormBorderStyle::bsSizeToolWin;
// The help command that shows a help context.
inline constexpr UINT HELP_CONTEXT = 1;
// The help command that shows the help's contents.
inline constexpr UINT HELP_CONTENTS = 3;

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
enum TPopupMode { pmNone, pmAuto, pmExplicit };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
// The headless screen has no multiple-document frame: the two MDI styles
// are kept and streamed, and a form of them shows as a normal one.
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
class TIcon;
class TMainMenu;
class THintWindow;
class TTimer;
struct THintInfo;

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Scrolling controls: a control whose children may lie beyond its client
// area, with a window bar per direction (docs/contracts/controls.md CS8).
class TScrollingWinControl;

class TControlScrollBar {
 public:
  TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind) : fControl(AControl), fKind(AKind) {}
  TScrollBarKind Kind() const { return fKind; }
  // The extent of the content in pixels. Setting it switches the control's
  // automatic range off.
  int Range() const { return fRange; }
  void SetRange(int AValue);
  // The scroll offset, within 0 .. Range - the client extent; a change
  // moves the children by the difference.
  int Position() const { return fPosition; }
  void SetPosition(int AValue);
  // The line step (arrows and wheel).
  int Increment() const { return fIncrement; }
  void SetIncrement(int AValue) { fIncrement = AValue < 1 ? 1 : AValue; }
  bool Visible() const { return fVisible; }
  void SetVisible(bool AValue);
  // Thumb tracking moves the content while the thumb is dragged.
  bool Tracking() const { return fTracking; }
  void SetTracking(bool AValue) { fTracking = AValue; }
  // Whether the bar is shown now (visible and the range beyond the client).
  bool IsScrollBarVisible() const { return fShown; }
  // The client extent along the bar.
  int ControlSize() const;
  // A WM_HSCROLL/WM_VSCROLL request of the control's own bar.
  void ScrollMessage(UINT ACode, int APos);

 private:
  friend class TScrollingWinControl;
  TScrollingWinControl* fControl;
  TScrollBarKind fKind;
  int fRange = 0, fPosition = 0, fIncrement = 8;
  bool fVisible = true, fTracking = false, fShown = false;
};

class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  TControlScrollBar& HorzScrollBar() { return fHorz; }
  TControlScrollBar& VertScrollBar() { return fVert; }
  // The ranges follow the children (their extent, at the positions of
  // now); off: the ranges as set.
  bool AutoScroll() const { return fAutoScroll; }
  void SetAutoScroll(bool AValue);
  // Moves every not aligned child by (dx, dy).
  void ScrollBy(int ADeltaX, int ADeltaY);
  // Scrolls so the child lies within the client area.
  void ScrollInView(TControl* AControl);
  // Ranges, the bars shown and the positions kept in range; true when the
  // bars shown changed.
  bool UpdateScrollBars();
  TRect ClientRect() override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateWnd() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

 private:
  friend class TControlScrollBar;
  void CalcAutoRange();
  void SendBarsToWindow();
  TControlScrollBar fHorz, fVert;
  bool fAutoScroll = true, fUpdating = false;
};

// A scrolling container with a sunken border (BorderStyle bsSingle).
class TScrollBox : public TScrollingWinControl {
 public:
  explicit TScrollBox(TComponent* AOwner);
  TFormBorderStyle BorderStyle() const { return fBorderStyle; }
  // bsNone or bsSingle.
  void SetBorderStyle(TFormBorderStyle AValue);
  void AdjustClientRect(TRect& ARect) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void PaintWindow(HDC ADC) override;

 private:
  TFormBorderStyle fBorderStyle = bsSingle;
};

// A frame: a designed container that lives on another control. It owns
// the components made for it, keeps its design size, and is made by class
// reference with an owner and no parent (New): the class's constructor
// builds the designed components, then each of them and the frame get
// Loaded (the frame rescales there by the screen font height against its
// design font height), then AfterConstruction. Its children may be
// reparented onto another control.
class TZvClassInfo;
using TZvClassRef = const TZvClassInfo*;
class TCustomFrame : public TScrollingWinControl {
 public:
  explicit TCustomFrame(TComponent* AOwner);
  // A frame of the class (which must descend from TCustomFrame and have its
  // owned constructor) owned by AOwner, loaded and constructed; nil for nil.
  static TCustomFrame* New(TZvClassRef AClass, TComponent* AOwner);
  // The design font height the frame's sizes were made for (-11 at 96).
  int DesignFontHeight() const { return fDesignFontHeight; }
  void SetDesignFontHeight(int AValue) { fDesignFontHeight = AValue; }
  // Runs once after Loaded, from New.
  virtual void AfterConstruction() {}

 protected:
  void Loaded() override;
  // The standard font height of the screen now; by its resolution here.
  virtual int ScreenFontHeight();

 private:
  int fDesignFontHeight = -11;
  bool fScaledDone = false;
};

class TFrame : public TCustomFrame {
 public:
  explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
};

using TCloseQueryEvent = TZvEvent<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = TZvEvent<void(TObject* Sender, TCloseAction& Action)>;
using TShortCutEvent = TZvEvent<void(uint16_t Key, TShiftState Shift, bool& Handled)>;

// A form scrolls like its base, with AutoScroll off unless set.
class TCustomForm : public TScrollingWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  // Maximized, a shown form covers its monitor's work area; back to
  // normal, it takes the bounds it had before. Minimized, it keeps its
  // bounds (the headless screen has no task bar to shrink it into).
  TWindowState WindowState() const { return fWindowState; }
  void SetWindowState(TWindowState AValue);
  TFormStyle FormStyle() const { return fFormStyle; }
  // fsStayOnTop makes the window top-most.
  void SetFormStyle(TFormStyle AValue);
  // The form's main menu (its shortcuts come first); cleared when the
  // menu goes.
  TMainMenu* Menu() const { return fMenu; }
  void SetMenu(TMainMenu* AValue);

  TFormBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TFormBorderStyle AValue);
  TBorderIcons BorderIcons() const { return fBorderIcons; }
  void SetBorderIcons(TBorderIcons AValue);
  TPosition Position() const { return fPosition; }
  void SetPosition(TPosition AValue) { fPosition = AValue; }
  TCustomForm* PopupParent() const { return fPopupParent; }
  void SetPopupParent(TCustomForm* AValue);
  TPopupMode PopupMode() const { return fPopupMode; }
  void SetPopupMode(TPopupMode AValue) { fPopupMode = AValue; }
  bool KeyPreview() const { return fKeyPreview; }
  void SetKeyPreview(bool v) { fKeyPreview = v; }
  TModalResult ModalResult() const { return fModalResult; }
  void SetModalResult(TModalResult v) { fModalResult = v; }
  TFormState FormState() const { return fFormState; }
  bool AlphaBlend() const { return fAlphaBlend; }
  void SetAlphaBlend(bool v);
  uint8_t AlphaBlendValue() const { return fAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t v) { fAlphaBlendValue = v; }
  bool Active() const { return fActive; }
  // The resolution the form was designed at; Scaled forms are scaled to the
  // screen's once, before their window is made.
  int PixelsPerInch() const { return fPixelsPerInch; }
  void SetPixelsPerInch(int v) { fPixelsPerInch = v; }
  bool Scaled() const { return fScaled; }
  void SetScaled(bool v) { fScaled = v; }
  void ScaleToScreen();

  // Shows the form and runs its modal loop through the modal hook; the
  // modal result. A result nobody set when the loop is idle is mrCancel.
  virtual int ShowModal();
  // A modal form gets mrCancel; another asks OnCloseQuery, then OnClose
  // decides (hide by default; the main form ends the application).
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages waiting now are handled.
  void Release();

  TWinControl* ActiveControl() const { return fActiveControl; }
  // Tells the active control that ASender takes over the mouse (a menu
  // dropping down): it drops any tracking or open list (CM_CANCELMODE).
  void SendCancelMode(TControl* ASender);
  // Raises EInvalidOperation for a control not on this form or one that
  // cannot take the focus.
  void SetActiveControl(TWinControl* AControl);
  void FocusControl(TWinControl* AControl);
  bool IsShortCut(uint16_t Key, TShiftState Shift);

  void SetVisible(bool AValue) override;
  void Dispatch(TMessage& Message) override;
  // The components the root owns that are no controls first, then its
  // controls.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override { TWinControl::KeyDown(Key, Shift); }
  void KeyPress(char16_t& Key) override { TWinControl::KeyPress(Key); }

  TZvNotifyEvent OnShow, OnHide, OnActivate, OnDeactivate, OnCreate, OnDestroy;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TShortCutEvent OnShortCut;

  // A control of the form got the focus from outside FocusControl.
  void FocusArrived(TWinControl* AControl);
  void ControlRemoved(TWinControl* AControl);

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateHandle() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Puts a shown window in its WindowState's place.
  void ApplyWindowState();
  virtual void Activate();
  virtual void Deactivate();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  // Keeps a form made for the screen AOld on the one the desktop brought:
  // centred again when it was centred there, moved onto it otherwise.
  void FitToNewScreen(const TRect& AOld, TPoint AOldMiddle);
  void ApplyPosition();
  // CM_EXIT to the old control, the window focus, CM_ENTER to the new one.
  void MoveFocus(TWinControl* AControl, bool ASetWindowFocus);
  // The window that takes the keys when the form that had them goes
  // (hidden or freed): its visible owner, or else the window that was
  // active when it came; 0: none.
  HWND ActivationHeir();

  TFormBorderStyle fBorderStyle = bsSizeable;
  TBorderIcons fBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition fPosition = poDefaultPosOnly;
  TCustomForm* fPopupParent = nullptr;
  TPopupMode fPopupMode = pmNone;
  bool fKeyPreview = false;
  TModalResult fModalResult = mrNone;
  TFormState fFormState;
  bool fAlphaBlend = false;
  uint8_t fAlphaBlendValue = 255;
  bool fActive = false;
  // The window that was active when the form showed and took the keys.
  HWND fActiveBefore = 0;
  int fPixelsPerInch = 96;
  bool fScaled = true, fScaledDone = false;
  TWinControl* fActiveControl = nullptr;
  TWinControl* fFocusedControl = nullptr;
  bool fFocusing = false;
  TWindowState fWindowState = wsNormal;
  TFormStyle fFormStyle = fsNormal;
  TMainMenu* fMenu = nullptr;
  // The bounds of the normal state while maximized.
  TRect fNormalBounds;
  bool fHasNormalBounds = false;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // The hidden application window (made on first use).
  HWND Handle();
  TCustomForm* MainForm() const { return fMainForm; }
  void SetMainForm(TCustomForm* AForm) { fMainForm = AForm; }
  const UnicodeString& Title() const { return fTitle; }
  void SetTitle(const UnicodeString& v);
  // The application's icon: every window the desktop shows carries it
  // (empty: the desktop's own). It is drawn by the maker set, at its first
  // use: a run that shows nothing never paints it.
  TIcon& Icon();
  // Who draws the icon, for every application object: set by a unit's
  // start without making the application object (which would take over
  // the handling of exceptions from then on).
  static void SetIconMaker(std::function<void(TIcon&)> AMaker);
  bool Terminated() const { return fTerminated; }
  void Terminate();
  void ResetTerminated() { fTerminated = false; }
  // Handles one waiting message (or call for the main thread); false when
  // nothing waited.
  bool ProcessOne();
  void ProcessMessage(MSG& AMsg);
  void ProcessMessages();
  // One message, or the idle step when nothing waits (never blocks).
  void HandleMessage();
  // The application's loop: messages and idle steps until Terminate or the
  // main form closes; on the desktop it waits for the user between them,
  // headless it ends when idle (nobody can come).
  void Run();
  // An exception no handler caught: OnException hears it when set, else it
  // is recorded and, in a run with a user, shown (ShowException); an abort
  // (EAbort) has said what it had to and is only recorded.
  void HandleException(TObject* Sender, const std::exception& E);
  // Shows the exception to the user: a stop box with its message, titled
  // with the application's title, or "Chyba" as a box without a title is.
  void ShowException(const std::exception& E);
  // Who shows that box: the component layer sets the framework's message
  // box at its start; without one it is the platform's box (recorded).
  using TZvExceptionBox = void (*)(const UnicodeString& ACaption, const UnicodeString& AText);
  static void SetExceptionBox(TZvExceptionBox ABox);
  int ModalLevel() const { return fModalLevel; }
  bool UseRightToLeftReading() const { return fRightToLeft; }
  void SetRightToLeft(bool v) { fRightToLeft = v; }

  TZvNotifyEvent OnIdle;
  TZvEvent<void(TObject* Sender, const std::exception& E)> OnException;
  std::function<HWND()> OnGetActiveFormHandle;

  // Exceptions handled by the default handler: "EClass: message" (shown
  // to the user or not).
  std::vector<UnicodeString> HandledExceptions;

  // Menus and actions: the application's say on every action, and whether
  // hints show the action's shortcut.
  std::function<void(TBasicAction* Action, bool& Handled)> OnActionExecute, OnActionUpdate;
  bool HintShortCuts = true;

  // Help: no help viewer here, so every request is kept in HelpLog
  // (command, data) and answered as shown.
  bool HelpCommand(UINT ACommand, NativeInt AData) {
    HelpLog.emplace_back(ACommand, AData);
    return true;
  }
  std::vector<std::pair<UINT, NativeInt>> HelpLog;

  // Hints (HintWindow.h): shown at all, the pauses in milliseconds of the
  // platform clock, the window's colour.
  bool ShowHint() const { return fShowHint; }
  void SetShowHint(bool AValue);
  unsigned HintPause = 500, HintShortPause = 50, HintHidePause = 2500;
  TColor HintColor = clInfoBk;
  // The long hint of the control under the mouse; OnHint hears each change.
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& AValue);
  TZvNotifyEvent OnHint;
  TZvEvent<void(UnicodeString& HintStr, bool& CanShow, THintInfo& HintInfo)> OnShowHint;
  // A mouse move over the control (client coordinates in the message).
  void HintMouseMessage(TControl* AControl, const TMessage& AMessage);
  // Shows the hint of the control under the screen point now.
  void ActivateHint(TPoint ACursorPos);
  // Hides the hint and forgets its control.
  void CancelHint();
  // The control the pending or shown hint is of; nullptr for none.
  TControl* HintControl() const { return fHintControl; }
  // nullptr until the first hint shows.
  THintWindow* HintWindow() const { return fHintWindow; }
  // Back to the start: no hint window, the default pauses and handlers.
  void ResetHints();

 private:
  std::unique_ptr<TIcon> fIcon;
  friend class TCustomForm;
  void HintTimerExpired();
  void StartHintTimer(unsigned AMilliseconds, bool AShowing);
  void HideHint();
  bool fShowHint = true;
  UnicodeString fHint;
  THintWindow* fHintWindow = nullptr;
  TTimer* fHintTimer = nullptr;
  TControl* fHintControl = nullptr;
  // The timer brings the hint (true) or takes it away (false).
  bool fHintTimerShows = false;
  TRect fHintCursorRect;
  HWND fHandle = 0;
  TCustomForm* fMainForm = nullptr;
  UnicodeString fTitle;
  bool fTerminated = false;
  int fModalLevel = 0;
  bool fRightToLeft = false;
  // A box of ShowException is up: a failure while it shows (an idle update
  // failing again and again) is recorded, not stacked box upon box.
  std::atomic<bool> fShowingException{false};
};

class TMonitor {
 public:
  int MonitorNum = 0;
  TRect BoundsRect;
  TRect WorkareaRect;
  bool Primary = false;
  int PixelsPerInch = 96;
  uintptr_t Handle() const { return static_cast<uintptr_t>(MonitorNum + 1); }
};

enum TMonitorDefaultTo { mdNearest, mdNull, mdPrimary };

class TScreen {
 public:
  TScreen();
  int PixelsPerInch() const { return fPixelsPerInch; }
  void SetPixelsPerInch(int v) { fPixelsPerInch = v; }
  int MonitorCount() const { return static_cast<int>(fMonitors.size()); }
  TMonitor* Monitors(int I) { return &fMonitors[I]; }
  TMonitor* PrimaryMonitor();
  TMonitor* MonitorFromPoint(TPoint P, TMonitorDefaultTo ADefault = mdNearest);
  TMonitor* MonitorFromRect(const TRect& R, TMonitorDefaultTo ADefault = mdNearest);
  TMonitor* MonitorFromWindow(HWND AHandle, TMonitorDefaultTo ADefault = mdNearest);
  // Replaces the monitors (the first listed primary unless one says so).
  void SetMonitors(std::vector<TMonitor> AMonitors);
  TRect WorkAreaRect() { return PrimaryMonitor()->WorkareaRect; }
  int Width() { return PrimaryMonitor()->BoundsRect.Width(); }
  int Height() { return PrimaryMonitor()->BoundsRect.Height(); }

  int FormCount() const { return static_cast<int>(fForms.size()); }
  TCustomForm* Forms(int I) const { return fForms[I]; }
  TCustomForm* ActiveForm() const { return fActiveForm; }
  TWinControl* ActiveControl() const { return fActiveControl; }
  TZvNotifyEvent OnActiveControlChange, OnActiveFormChange;
  int Cursor() const { return fCursor; }
  // Over every control's own cursor until set back to crDefault.
  void SetCursor(int v);
  TFont MessageFont, MenuFont, HintFont, IconFont;

  // The focus moved (the form tells).
  void SetActiveControl(TWinControl* AControl);
  void SetActiveForm(TCustomForm* AForm);
  void AddForm(TCustomForm* AForm);
  void RemoveForm(TCustomForm* AForm);

 private:
  std::vector<TMonitor> fMonitors;
  int fPixelsPerInch = 96;
  std::vector<TCustomForm*> fForms;
  TCustomForm* fActiveForm = nullptr;
  TWinControl* fActiveControl = nullptr;
  int fCursor = 0;
};

TApplication* Application();
TScreen* Screen();

// The modal hook: called once a modal form is shown; it may set the
// modal result, simulate input and pump. Nothing installed: the loop ends
// when idle.
using TZvModalHook = std::function<void(TCustomForm* AForm)>;
void ZvSetModalHook(TZvModalHook AHook);
TZvModalHook ZvModalHook();
// Why headless modal loops ended without an answer: one line a form that
// had to close as cancelled ("<form>: no answer, closed as cancelled",
// with "; OnCloseQuery refused" when the form refused to close).
std::vector<std::string> ZvModalLog();
void ZvClearModalLog();

// Handles waiting messages and main-thread calls until none is left (at
// most AMax steps); true when anything ran.
bool ZvPump(int AMax = 100000);
// Posts a key press (down, up) to the window with the focus (else the
// active window); AShift: 1 shift, 2 alt, 4 ctrl (a letter with Ctrl and
// no Alt types its control character, as a keyboard's does).
void ZvSimulateKey(uint16_t AKey, TShiftState AShift = 0);
// Posts WM_CHAR for each UTF-16 unit (a surrogate pair gives two).
void ZvSimulateText(StringView AText);
// Mouse input at a screen point: to the window holding the capture, else
// to the window under the point (WM_NCHITTEST; HTTRANSPARENT passes it to
// the parent), after WM_SETCURSOR; moves send CM_MOUSELEAVE/CM_MOUSEENTER
// when the control under the mouse changes. A second press of the button
// on the same control within GetDoubleClickTime() on the platform clock
// and 2 pixels is a double click (controls with csDoubleClicks). Each call
// pumps.
void ZvSimulateMouseMove(int X, int Y, TShiftState AShift = 0);
void ZvSimulateMouseDown(TMouseButton AButton, int X, int Y, TShiftState AShift = 0);
void ZvSimulateMouseUp(TMouseButton AButton, int X, int Y, TShiftState AShift = 0);
void ZvSimulateClick(int X, int Y, TMouseButton AButton = mbLeft);
// WM_MOUSEWHEEL to the window with the focus (else the one under the
// point); ADelta in WHEEL_DELTA steps.
void ZvSimulateMouseWheel(int ADelta, int X, int Y, TShiftState AShift = 0);
// The input of a desktop's devices, down the same path as the simulation
// but only posted (the loop reading the device handles it): a key press
// or release to the focus window (the shift state as GetKeyState has it;
// the key data marks that the device's text comes as WM_CHAR of its own
// and whether Ctrl was down),
// text as WM_CHAR per UTF-16 unit, mouse moves, buttons (the double click
// decided as above) and the wheel at a screen point.
void ZvInputKey(bool ADown, uint16_t AKey, bool ARepeat = false);
void ZvInputText(StringView AText);
void ZvInputMouseMove(int X, int Y, TShiftState AShift = 0);
void ZvInputMouseButton(bool ADown, TMouseButton AButton, int X, int Y, TShiftState AShift = 0);
void ZvInputMouseWheel(int ADelta, int X, int Y, TShiftState AShift = 0);
// Paints the shown control and its children into a picture of its size
// and writes it as PNG (pictures for review; never compared in tests).
void ZvRenderToPng(TWinControl* AControl, const UnicodeString& AFileName);
// Destroys the forms' windows, forgets focus and queues, resets the
// screen (between tests).
void ZvResetHeadless();

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// The shortcuts of a form beyond OnShortCut: its main menus, the popup
// menus of the focused control and its parents, its action lists.
bool ZvFormIsShortCut(TCustomForm* AForm, uint16_t AKey, TShiftState AShift);
// The idle step of the actions: every shown form updates the actions of
// its controls and of the items of the menus it owns.
void ZvActionIdle();

// Gives the platform's control and form classes their class information
// (published properties and events, each class under its real parent) and
// registers them for component streams. Runs once; again after the class
// registry was emptied.
void ZvRegisterControlClasses();
