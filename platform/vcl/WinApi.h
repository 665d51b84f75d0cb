// The handle-level window functions of the platform over our own window
// manager: window classes whose procedures are ours, windows with styles,
// owner, parent, z-order, the thread that made them, enabled and visible
// state, one message queue per thread, sent messages across threads,
// update regions, window timers and the window-manager log tests read;
// then the scroll bars (window bars and the scroll-bar control), menu
// messages, subclassing and the common controls' native tab window with
// its arrows. The source stands in WinApi.cpp (the window manager),
// WinApiScrollBars.cpp and WinApiCommonControls.cpp.
//
// Windows live in one table under one lock; a window procedure always runs
// on its window's thread and never under the lock. Handles are numbers that
// are never reused, so a handle of a destroyed window stays invalid.
//
// Message order a thread's GetMessage keeps: messages sent from other
// threads are handled first (inside the call), then posted messages in
// order, then WM_PAINT for a window of the thread with an update region
// (when nothing is posted), then WM_TIMER for a due timer (likewise).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Graphics.h"
#include "Messages.h"

using HWND = uintptr_t;
using DWORD = uint32_t;

using TWndProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint64_t time = 0;
};

// Window styles.
enum : uint32_t {
  WS_OVERLAPPED = 0, WS_TABSTOP = 0x00010000, WS_MAXIMIZEBOX = 0x00010000, WS_GROUP = 0x00020000,
  WS_MINIMIZEBOX = 0x00020000, WS_THICKFRAME = 0x00040000, WS_SYSMENU = 0x00080000, WS_HSCROLL = 0x00100000,
  WS_VSCROLL = 0x00200000, WS_DLGFRAME = 0x00400000, WS_BORDER = 0x00800000, WS_CAPTION = 0x00C00000,
  WS_MAXIMIZE = 0x01000000, WS_CLIPCHILDREN = 0x02000000, WS_CLIPSIBLINGS = 0x04000000,
  WS_DISABLED = 0x08000000, WS_VISIBLE = 0x10000000, WS_MINIMIZE = 0x20000000, WS_CHILD = 0x40000000,
  WS_POPUP = 0x80000000,
  WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
};
enum : uint32_t {
  WS_EX_DLGMODALFRAME = 0x1, WS_EX_TOPMOST = 0x8, WS_EX_TRANSPARENT = 0x20, WS_EX_TOOLWINDOW = 0x80,
  WS_EX_WINDOWEDGE = 0x100, WS_EX_CLIENTEDGE = 0x200, WS_EX_CONTROLPARENT = 0x10000, WS_EX_APPWINDOW = 0x40000,
  WS_EX_LEFTSCROLLBAR = 0x4000, WS_EX_LAYERED = 0x80000, WS_EX_LAYOUTRTL = 0x400000, WS_EX_NOACTIVATE = 0x8000000,
};

enum : int { GWL_STYLE = -16, GWL_EXSTYLE = -20, GWL_HWNDPARENT = -8, GWL_USERDATA = -21 };
enum : int { GCL_STYLE = -26 };
enum : uint32_t { CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_SAVEBITS = 0x800 };
enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_SHOWNA = 8, SW_SHOWNOACTIVATE = 4 };

enum : UINT {
  SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8, SWP_NOACTIVATE = 0x10,
  SWP_FRAMECHANGED = 0x20, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80, SWP_NOOWNERZORDER = 0x200,
};
inline constexpr HWND HWND_TOP = 0, HWND_BOTTOM = 1, HWND_TOPMOST = static_cast<HWND>(-1),
                      HWND_NOTOPMOST = static_cast<HWND>(-2);

enum : UINT {
  RDW_INVALIDATE = 0x1, RDW_INTERNALPAINT = 0x2, RDW_ERASE = 0x4, RDW_VALIDATE = 0x8, RDW_NOINTERNALPAINT = 0x10,
  RDW_NOERASE = 0x20, RDW_NOCHILDREN = 0x40, RDW_ALLCHILDREN = 0x80, RDW_UPDATENOW = 0x100, RDW_ERASENOW = 0x200,
  RDW_FRAME = 0x400, RDW_NOFRAME = 0x800,
};

enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };

// The window procedure every class of ours ends in: WM_CLOSE destroys,
// WM_SYSCOMMAND SC_CLOSE closes, Alt+F4 (WM_SYSKEYDOWN) asks SC_CLOSE,
// WM_SETREDRAW switches painting (1 also sets the visible style), WM_PAINT
// validates, WM_ERASEBKGND answers 1; everything else answers 0.
LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Registers (or replaces) a class by name with its class style (CS_*);
// false for an empty name.
bool RegisterClassW(const UnicodeString& AClassName, TWndProc AProc, uint32_t AClassStyle = 0);
// The class style of the window's class (GCL_STYLE); 0 for another index
// or an unknown window. The style is kept, not acted on: this layer keeps
// no saved screen bits under a pop-up, it repaints what it uncovers.
uint32_t GetClassLongW(HWND hWnd, int AIndex);
bool IsClassRegistered(const UnicodeString& AClassName);

// Makes a window of a registered class on the calling thread; with
// WS_CHILD hWndParent is the parent, else the owner. Sends WM_NCCREATE and
// WM_CREATE (lParam = ACreateParam); 0 when the class is unknown or
// WM_NCCREATE answers 0 or WM_CREATE answers -1. A visible style shows.
HWND CreateWindowExW(uint32_t AExStyle, const UnicodeString& AClassName, const UnicodeString& AText,
                     uint32_t AStyle, int X, int Y, int W, int H, HWND hWndParent, LPARAM ACreateParam = 0);
// WM_DESTROY to the window, then to its children (each before its own
// children), then WM_NCDESTROY children first; owned windows go first.
bool DestroyWindow(HWND hWnd);
bool IsWindow(HWND hWnd);
// The window's visible style and every parent's.
bool IsWindowVisible(HWND hWnd);
bool IsWindowEnabled(HWND hWnd);
// The window's system menu, reduced to the enabled state of its commands
// (SC_CLOSE, ...); the handle is the window's. With ARevert the states are
// reset and 0 returned.
using HMENU = HWND;
enum : UINT { MF_BYCOMMAND = 0x0, MF_ENABLED = 0x0, MF_GRAYED = 0x1, MF_DISABLED = 0x2 };
HMENU GetSystemMenu(HWND hWnd, bool ARevert);
// The item's previous state; -1 for an unknown menu.
int EnableMenuItem(HMENU hMenu, UINT AIDEnableItem, UINT AEnable);
UINT GetMenuState(HMENU hMenu, UINT AId, UINT AFlags);
bool EnableWindow(HWND hWnd, bool AEnable);
bool ShowWindow(HWND hWnd, int ACmdShow);
HWND GetParent(HWND hWnd);
HWND SetParent(HWND hWnd, HWND hWndNewParent);
HWND GetWindow(HWND hWnd, UINT ACmd);
HWND GetDesktopWindow();
DWORD GetWindowThreadProcessId(HWND hWnd);
intptr_t GetWindowLongPtrW(HWND hWnd, int AIndex);
intptr_t SetWindowLongPtrW(HWND hWnd, int AIndex, intptr_t AValue);
UnicodeString GetClassNameW(HWND hWnd);
bool SetWindowTextW(HWND hWnd, const UnicodeString& AText);
UnicodeString GetWindowTextW(HWND hWnd);
// Position relative to the parent's client area (the screen for top-level
// windows); the client rectangle is the window's own size.
bool SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int W, int H, UINT AFlags);
bool MoveWindow(HWND hWnd, int X, int Y, int W, int H, bool ARepaint);
bool GetWindowRect(HWND hWnd, TRect& ARect);  // screen coordinates
bool GetClientRect(HWND hWnd, TRect& ARect);
// Top-level windows of the calling thread's order, and children of a
// parent, topmost first.
std::vector<HWND> ZvChildWindows(HWND hWndParent);
std::vector<HWND> ZvTopLevelWindows();

HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND GetFocus();
// WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new one.
HWND SetFocus(HWND hWnd);
HWND GetCapture();
HWND SetCapture(HWND hWnd);
bool ReleaseCapture();
// The deepest shown window under the screen point (children before their
// parent, topmost first); 0 over no window.
HWND WindowFromPoint(TPoint APoint);
// The mouse position (screen) as input simulation left it.
bool GetCursorPos(TPoint& APoint);
void ZvSetCursorPos(TPoint APoint);
// The cursor shape shown (a cr* value), set by the WM_SETCURSOR handling.
int ZvShownCursor();
void ZvSetShownCursor(int ACursor);
// Two presses closer in time than this (ms of the platform clock) and in
// space than SM_CXDOUBLECLK / 2 make a double click.
UINT GetDoubleClickTime();

// Messages.
LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
bool PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
bool PostThreadMessageW(DWORD AThreadId, UINT Msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int AExitCode);
// False for WM_QUIT. Filters: 0, 0 takes everything.
bool GetMessageW(MSG& AMsg, HWND hWnd, UINT AMin, UINT AMax);
bool PeekMessageW(MSG& AMsg, HWND hWnd, UINT AMin, UINT AMax, UINT ARemove);
// WM_KEYDOWN/WM_SYSKEYDOWN of a key with a character posts WM_CHAR /
// WM_SYSCHAR (the high word of lParam bit 13 = Alt).
bool TranslateMessage(const MSG& AMsg);
LRESULT DispatchMessageW(const MSG& AMsg);
// True when the calling thread's queue holds a posted message.
bool ZvQueueHasPosted();
DWORD GetCurrentThreadId();
DWORD MainThreadID();

// Painting.
bool InvalidateRect(HWND hWnd, const TRect* ARect, bool AErase);
bool ValidateRect(HWND hWnd, const TRect* ARect);
bool GetUpdateRect(HWND hWnd, TRect& ARect);
bool UpdateWindow(HWND hWnd);
bool RedrawWindow(HWND hWnd, const TRect* ARect, UINT AFlags);
// The window's painting switch (WM_SETREDRAW).
bool ZvRedrawEnabled(HWND hWnd);
// Scrolls the update region and invalidates the uncovered strip.
bool ScrollWindowEx(HWND hWnd, int dx, int dy, const TRect* AScroll, UINT AFlags);
struct PAINTSTRUCT {
  TRect rcPaint;
  bool fErase = false;
};
// Takes the update region; EndPaint does nothing more.
void BeginPaint(HWND hWnd, PAINTSTRUCT& APs);
void EndPaint(HWND hWnd, const PAINTSTRUCT& APs);

// Window timers (milliseconds of the platform clock).
uintptr_t SetTimer(HWND hWnd, uintptr_t AId, UINT AElapse);
bool KillTimer(HWND hWnd, uintptr_t AId);
// Milliseconds until the calling thread's next timer is due (0: one is
// due now); -1 without timers.
int64_t ZvMillisecondsToNextTimer();

// The caret of the calling thread: made hidden, shown once the shows
// outnumber the hides (hWnd 0: whichever window has it).
bool CreateCaret(HWND hWnd, int W, int H);
bool DestroyCaret();
bool ShowCaret(HWND hWnd);
bool HideCaret(HWND hWnd);
struct TZvCaretInfo {
  HWND Wnd = 0;
  int Width = 0, Height = 0;
  bool Visible = false;
};
TZvCaretInfo ZvCaretInfo();
bool SetCaretPos(int X, int Y);
bool GetCaretPos(TPoint& APoint);

int MulDiv(int ANumber, int ANumerator, int ADenominator);

// The system message box. Nothing is shown here: a box is recorded (owner,
// texts, flags) and answered by the installed answer source, else with
// IDOK for boxes with an OK button and the first button otherwise.
enum : uint32_t {
  MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40, MB_TOPMOST = 0x40000, MB_RTLREADING = 0x100000,
  MB_ICONHAND = 0x10, MB_ICONEXCLAMATION = 0x30, MB_ICONASTERISK = 0x40, MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200, MB_DEFBUTTON4 = 0x300, MB_SYSTEMMODAL = 0x1000, MB_HELP = 0x4000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };
struct TZvMessageBoxRecord {
  HWND Owner;
  UnicodeString Text, Caption;
  uint32_t Flags;
  int Result;
  // Buttons relabelled before the box showed (dialog-item identifier and
  // caption), in the order they were set.
  std::vector<std::pair<int, UnicodeString>> ButtonCaptions;
};
int MessageBoxW(HWND hWnd, const UnicodeString& AText, const UnicodeString& ACaption, uint32_t AFlags);
// The next box of the calling thread gets these button captions; cleared
// when that box returns or with an empty list (the relabelling a CBT hook
// does when the box activates).
void ZvRelabelNextMessageBox(std::vector<std::pair<int, UnicodeString>> ACaptions);
void ZvSetMessageBoxAnswers(std::function<int(const TZvMessageBoxRecord&)> AAnswer);
std::vector<TZvMessageBoxRecord> ZvMessageBoxRecords();
void ZvClearMessageBoxRecords();

// The desktop the top-level windows of one thread show on. None installed
// (the headless run), windows are records of the table only. The backend
// hears each top-level window of its thread shown or hidden, moved or
// sized, retitled and destroyed (outside the table's lock); a paint of any
// window goes into the backing image the backend keeps for its top-level
// window, and the backend hears when it is done.
class TZvCanvas;
class TZvWindowBackend {
 public:
  virtual ~TZvWindowBackend() = default;
  virtual void WindowShown(HWND AWnd, bool AShown) = 0;
  virtual void WindowBoundsChanged(HWND AWnd) = 0;
  virtual void WindowTextChanged(HWND AWnd) = 0;
  // Any window destroyed (the backend ignores those it does not show).
  virtual void WindowDestroyed(HWND AWnd) = 0;
  // The backing image of a top-level window whose (0, 0) is the window's
  // top-left; nullptr: the window is not shown on the desktop.
  virtual TZvCanvas* PaintSurface(HWND ATop) = 0;
  virtual void Painted(HWND ATop) = 0;
  // Another thread queued something for the backend's thread (safe to
  // call from any thread).
  virtual void Wake() = 0;
};
// Installs the backend for the calling thread's windows (nullptr: none).
void ZvSetWindowBackend(TZvWindowBackend* ABackend);
TZvWindowBackend* ZvWindowBackend();

// Window-manager log: activation, z-order, SetWindowPos and RedrawWindow
// flags, style changes, as text lines ("SetWindowPos 5 flags=$B7", ...);
// it keeps the last 10,000 lines at least.
std::vector<std::string> ZvWindowManagerLog();
void ZvClearWindowManagerLog();
void ZvWindowManagerLogLine(const std::string& ALine);

// Message log of the window procedures: each delivered message with its
// window, parameters, result and nesting depth, in order of delivery.
struct TZvMessageLogEntry {
  HWND Wnd;
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
  int Depth;
};
void ZvSetMessageLogging(bool AOn);
// One delivery in the log (window procedures and Perform write it).
class ZvMessageLogScope {
 public:
  ZvMessageLogScope(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  ~ZvMessageLogScope();
  void Done(LRESULT AResult);
  ZvMessageLogScope(const ZvMessageLogScope&) = delete;
  ZvMessageLogScope& operator=(const ZvMessageLogScope&) = delete;

 private:
  size_t fIndex = 0;
  bool fLogged = false;
};
std::vector<TZvMessageLogEntry> ZvMessageLog();
void ZvClearMessageLog();

// Destroys every window and forgets every queue (between tests).
void ZvResetWindowManager();

// Notifications and owner drawing of the standard controls. A control
// tells its parent through WM_COMMAND (lParam its window) or WM_NOTIFY
// (lParam points at a header naming it); owner-drawn items are measured and
// drawn by the parent through WM_MEASUREITEM and WM_DRAWITEM.
struct NMHDR {
  HWND hwndFrom = 0;
  uintptr_t idFrom = 0;
  UINT code = 0;
};
class TZvCanvas;
enum : UINT { ODT_LISTBOX = 2, ODT_COMBOBOX = 3, ODT_BUTTON = 4, ODT_TAB = 101 };
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT {
  ODS_SELECTED = 0x1, ODS_GRAYED = 0x2, ODS_DISABLED = 0x4, ODS_CHECKED = 0x8, ODS_FOCUS = 0x10,
  ODS_DEFAULT = 0x20, ODS_HOTLIGHT = 0x40, ODS_NOFOCUSRECT = 0x200,
};
using TOwnerDrawState = UINT;  // ODS_ flags
// What WM_DRAWITEM carries (lParam points at it).
struct DRAWITEMSTRUCT {
  UINT CtlType = 0, CtlID = 0, itemID = 0, itemAction = 0, itemState = 0;
  HWND hwndItem = 0;
  TZvCanvas* hDC = nullptr;
  TRect rcItem;
  uintptr_t itemData = 0;
};
// What WM_MEASUREITEM carries; the window asking is named too, so the
// parent finds it without control identifiers.
struct MEASUREITEMSTRUCT {
  UINT CtlType = 0, CtlID = 0, itemID = 0, itemWidth = 0, itemHeight = 0;
  uintptr_t itemData = 0;
  HWND hwndItem = 0;
};

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Scroll bars: the window bars (WS_HSCROLL, WS_VSCROLL) in the non-client
// area and the scroll-bar control (class "SCROLLBAR"). The rules stand in
// docs/contracts/controls.md (CS1 to CS5).
enum : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };
enum : UINT {
  SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1, SB_PAGEUP = 2, SB_PAGELEFT = 2,
  SB_PAGEDOWN = 3, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_LEFT = 6,
  SB_BOTTOM = 7, SB_RIGHT = 7, SB_ENDSCROLL = 8,
};
enum : UINT { SIF_RANGE = 0x1, SIF_PAGE = 0x2, SIF_POS = 0x4, SIF_DISABLENOSCROLL = 0x8, SIF_TRACKPOS = 0x10,
              SIF_ALL = 0x17 };
enum : UINT { ESB_ENABLE_BOTH = 0, ESB_DISABLE_LTUP = 1, ESB_DISABLE_LEFT = 1, ESB_DISABLE_UP = 1,
              ESB_DISABLE_RTDN = 2, ESB_DISABLE_RIGHT = 2, ESB_DISABLE_DOWN = 2, ESB_DISABLE_BOTH = 3 };
enum : uint32_t { SBS_HORZ = 0, SBS_VERT = 1 };
enum : UINT {
  SBM_SETPOS = 0x00E0, SBM_GETPOS = 0x00E1, SBM_SETRANGE = 0x00E2, SBM_GETRANGE = 0x00E3,
  SBM_ENABLE_ARROWS = 0x00E4, SBM_SETRANGEREDRAW = 0x00E6, SBM_SETSCROLLINFO = 0x00E9,
  SBM_GETSCROLLINFO = 0x00EA, SBM_GETSCROLLBARINFO = 0x00EB,
};
// The non-client mouse messages (wParam the hit code, lParam the screen
// point) and the hit codes of the bars.
enum : UINT { WM_NCMOUSEMOVE = 0x00A0, WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2,
              WM_NCLBUTTONDBLCLK = 0x00A3 };
enum : int { HTHSCROLL = 6, HTVSCROLL = 7 };
enum : int { SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYVTHUMB = 9, SM_CXHTHUMB = 10, SM_CYVSCROLL = 20,
             SM_CXHSCROLL = 21, SM_CXFOCUSBORDER = 83, SM_CYFOCUSBORDER = 84 };
// Whether a window's bars are managed through the functions below (a
// scroll record exists: SetScrollInfo, SetScrollPos, SetScrollRange,
// ShowScrollBar or EnableScrollBar was called for it). Before that its
// WS_HSCROLL/WS_VSCROLL bits take no room and show nothing: windows whose
// procedures keep no bars stay as they were.
bool ZvWindowBarsManaged(HWND hWnd);
// The scroll-bar metrics (17 pixels) and the focus frame's width and height
// (1 pixel on the virtual screen); 0 for other indexes.
int GetSystemMetrics(int AIndex);

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0, nMax = 0;
  UINT nPage = 0;
  int nPos = 0, nTrackPos = 0;
};
// The new position (after clamping); 0 for no window.
int SetScrollInfo(HWND hWnd, int ABar, const SCROLLINFO& AInfo, bool ARedraw);
bool GetScrollInfo(HWND hWnd, int ABar, SCROLLINFO& AInfo);
// The previous position.
int SetScrollPos(HWND hWnd, int ABar, int APos, bool ARedraw);
int GetScrollPos(HWND hWnd, int ABar);
bool SetScrollRange(HWND hWnd, int ABar, int AMin, int AMax, bool ARedraw);
bool GetScrollRange(HWND hWnd, int ABar, int& AMin, int& AMax);
bool ShowScrollBar(HWND hWnd, int ABar, bool AShow);
// ESB_ flags: which arrows are disabled (SB_BOTH: both window bars).
bool EnableScrollBar(HWND hWnd, UINT ABar, UINT AArrows);

enum : int32_t { OBJID_HSCROLL = -6, OBJID_VSCROLL = -5, OBJID_CLIENT = -4 };
enum : DWORD { STATE_SYSTEM_UNAVAILABLE = 0x1, STATE_SYSTEM_PRESSED = 0x8, STATE_SYSTEM_INVISIBLE = 0x8000 };
// rgstate: 0 the bar, 1 the up or left arrow, 2 the page above the thumb,
// 3 the thumb, 4 the page below, 5 the down or right arrow.
struct SCROLLBARINFO {
  UINT cbSize = sizeof(SCROLLBARINFO);
  TRect rcScrollBar;  // screen coordinates
  int dxyLineButton = 0;
  int xyThumbTop = 0, xyThumbBottom = 0;  // from the bar's start
  int reserved = 0;
  DWORD rgstate[6] = {};
};
bool GetScrollBarInfo(HWND hWnd, int32_t AObject, SCROLLBARINFO& AInfo);

// A bar's parts in window coordinates (the scroll-bar control: client
// coordinates). Empty rectangles for a hidden bar; no thumb: Thumb empty.
struct TZvScrollBarParts {
  bool Visible = false, Vertical = false, Enabled = true;
  TRect Bar, Arrow1, Arrow2, Track, Thumb;
  UINT DisabledArrows = 0;  // ESB_ flags
};
TZvScrollBarParts ZvScrollBarParts(HWND hWnd, int ABar);
// The position a thumb whose leading edge would stand at AThumbStart (in
// the bar's coordinates along its length) gives.
int ZvScrollPosFromThumb(HWND hWnd, int ABar, int AThumbStart);
// The hit code the mouse input of a capture window carries: HTVSCROLL or
// HTHSCROLL while one of its window bars is tracked, else HTCLIENT.
int ZvScrollTrackingHit(HWND hWnd);
// The native parts of the window procedure for scroll bars: the window
// bars' hit test, mouse tracking and classic painting (DefWindowProcW
// calls it; true when it answered), and the scroll-bar control's
// procedure.
bool ZvDefScrollBarProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, LRESULT& AResult);
LRESULT ZvScrollBarControlProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The native window class "SCROLLBAR" with that procedure (registered on
// the first call; controls subclass it).
void ZvRegisterScrollBarClass();
// Paints a window's bars (and the corner between two) on the canvas, whose
// origin is the window's top-left, the way the active style mode draws.
class TZvCanvas;
void ZvPaintWindowScrollBars(HWND hWnd, TZvCanvas* ACanvas);
// The part of the window (its client area with AClient) inside every
// parent's client area, in screen coordinates: where its painting may
// reach. Empty for an unknown window.
TRect ZvVisibleScreenRect(HWND hWnd, bool AClient);
// Runs APaint on the paint target (else a scratch canvas) with the origin
// at the window's top-left, clipped to the window's visible part: how a
// window paints its non-client parts.
void ZvOnWindowCanvas(HWND hWnd, const std::function<void(TZvCanvas*)>& APaint);

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Menu messages.
enum : UINT {
  WM_CONTEXTMENU = 0x007B, WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117, WM_MENUSELECT = 0x011F,
  WM_ENTERMENULOOP = 0x0211, WM_EXITMENULOOP = 0x0212,
};

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.

// Subclassing. A window's procedure can be replaced (the platform's
// GWL_WNDPROC); the one replaced stays callable through CallWindowProcW.
TWndProc ZvGetWindowProc(HWND hWnd);
// Answers the procedure replaced; nullptr for no window.
TWndProc ZvSetWindowProc(HWND hWnd, TWndProc AProc);
// The procedure a class was registered with; nullptr for an unknown class.
TWndProc ZvClassWindowProc(const UnicodeString& AClassName);
// The next window this thread makes gets AProc in place of its class's
// procedure from WM_NCCREATE on (taken by that one window only).
void ZvSetNextWindowProc(TWndProc AProc);
LRESULT CallWindowProcW(TWndProc AProc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

class TZvCanvas;
class TImageList;
using HIMAGELIST = TImageList*;

// WM_PRINTCLIENT paints a window's client area onto the canvas in wParam.
enum : UINT { PRF_CLIENT = 0x4 };

// The common controls' window classes, registered on demand.
enum : uint32_t { ICC_TAB_CLASSES = 0x8, ICC_UPDOWN_CLASS = 0x10 };
bool InitCommonControlsEx(uint32_t AClasses);
inline constexpr const char16_t* WC_TABCONTROL = u"SysTabControl32";
inline constexpr const char16_t* UPDOWN_CLASS = u"msctls_updown32";

// The tab window's styles.
enum : uint32_t {
  TCS_SCROLLOPPOSITE = 0x0001, TCS_BOTTOM = 0x0002, TCS_RIGHT = 0x0002, TCS_MULTISELECT = 0x0004,
  TCS_FLATBUTTONS = 0x0008, TCS_FORCEICONLEFT = 0x0010, TCS_FORCELABELLEFT = 0x0020, TCS_HOTTRACK = 0x0040,
  TCS_VERTICAL = 0x0080, TCS_TABS = 0x0000, TCS_BUTTONS = 0x0100, TCS_SINGLELINE = 0x0000,
  TCS_MULTILINE = 0x0200, TCS_RIGHTJUSTIFY = 0x0000, TCS_FIXEDWIDTH = 0x0400, TCS_RAGGEDRIGHT = 0x0800,
  TCS_FOCUSONBUTTONDOWN = 0x1000, TCS_OWNERDRAWFIXED = 0x2000, TCS_TOOLTIPS = 0x4000, TCS_FOCUSNEVER = 0x8000,
};

// Its messages.
enum : UINT {
  TCM_FIRST = 0x1300, TCM_GETIMAGELIST = TCM_FIRST + 2, TCM_SETIMAGELIST = TCM_FIRST + 3,
  TCM_GETITEMCOUNT = TCM_FIRST + 4, TCM_DELETEITEM = TCM_FIRST + 8, TCM_DELETEALLITEMS = TCM_FIRST + 9,
  TCM_GETITEMRECT = TCM_FIRST + 10, TCM_GETCURSEL = TCM_FIRST + 11, TCM_SETCURSEL = TCM_FIRST + 12,
  TCM_HITTEST = TCM_FIRST + 13, TCM_ADJUSTRECT = TCM_FIRST + 40, TCM_SETITEMSIZE = TCM_FIRST + 41,
  TCM_SETPADDING = TCM_FIRST + 43, TCM_GETROWCOUNT = TCM_FIRST + 44, TCM_GETCURFOCUS = TCM_FIRST + 47,
  TCM_SETCURFOCUS = TCM_FIRST + 48, TCM_DESELECTALL = TCM_FIRST + 50, TCM_HIGHLIGHTITEM = TCM_FIRST + 51,
  TCM_GETITEMW = TCM_FIRST + 60, TCM_SETITEMW = TCM_FIRST + 61, TCM_INSERTITEMW = TCM_FIRST + 62,
  TCM_GETITEM = TCM_GETITEMW, TCM_SETITEM = TCM_SETITEMW, TCM_INSERTITEM = TCM_INSERTITEMW,
};
enum : UINT { TCIF_TEXT = 0x1, TCIF_IMAGE = 0x2, TCIF_RTLREADING = 0x4, TCIF_PARAM = 0x8, TCIF_STATE = 0x10 };
enum : uint32_t { TCIS_BUTTONPRESSED = 0x1, TCIS_HIGHLIGHTED = 0x2 };
// One item (TCM_GETITEM fills the text into pszText, at most cchTextMax
// units with the terminating zero).
struct TCITEMW {
  UINT mask = 0;
  uint32_t dwState = 0;
  uint32_t dwStateMask = 0;
  char16_t* pszText = nullptr;
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
enum : UINT { TCHT_NOWHERE = 0x1, TCHT_ONITEMICON = 0x2, TCHT_ONITEMLABEL = 0x4, TCHT_ONITEM = 0x6 };
struct TCHITTESTINFO {
  TPoint pt;
  UINT flags = 0;
};
// Notification codes (TCN_FIRST is -550).
enum : UINT {
  TCN_KEYDOWN = static_cast<UINT>(-550), TCN_SELCHANGE = static_cast<UINT>(-551),
  TCN_SELCHANGING = static_cast<UINT>(-552),
};
// The tab window's font for its layout: WM_SETFONT with wParam pointing at
// a TFont (copied); the default font otherwise.

// The size of the arrows an overflowing single row shows.
inline constexpr int kTabArrowsWidth = 34, kTabArrowsHeight = 17;
