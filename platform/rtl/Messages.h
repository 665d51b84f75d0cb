// The window messages of the platform: their numbers and the message
// record, shared by the runtime library's message logs and the window
// layer (platform/vcl), which delivers them.
#pragma once

#include <cstddef>
#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT = uint32_t;

// One message as a window procedure receives it.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
  uint16_t WParamLo() const { return static_cast<uint16_t>(WParam & 0xFFFF); }
  uint16_t WParamHi() const { return static_cast<uint16_t>((WParam >> 16) & 0xFFFF); }
  int16_t LParamLo() const { return static_cast<int16_t>(LParam & 0xFFFF); }
  int16_t LParamHi() const { return static_cast<int16_t>((LParam >> 16) & 0xFFFF); }
};

inline constexpr LPARAM MakeLParam(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}

enum : UINT {
  WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003, WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_ENABLE = 0x000A, WM_SETREDRAW = 0x000B,
  WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D, WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012, WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015, WM_SHOWWINDOW = 0x0018,
  WM_SETTINGCHANGE = 0x001A, WM_ACTIVATEAPP = 0x001C, WM_CANCELMODE = 0x001F, WM_SETCURSOR = 0x0020,
  WM_MOUSEACTIVATE = 0x0021, WM_GETMINMAXINFO = 0x0024, WM_SETFONT = 0x0030, WM_GETFONT = 0x0031,
  WM_WINDOWPOSCHANGING = 0x0046, WM_WINDOWPOSCHANGED = 0x0047, WM_NOTIFY = 0x004E, WM_STYLECHANGING = 0x007C,
  WM_STYLECHANGED = 0x007D, WM_GETICON = 0x007F, WM_SETICON = 0x0080, WM_NCCREATE = 0x0081,
  WM_NCDESTROY = 0x0082, WM_NCCALCSIZE = 0x0083, WM_NCHITTEST = 0x0084, WM_NCPAINT = 0x0085,
  WM_NCACTIVATE = 0x0086, WM_GETDLGCODE = 0x0087, WM_KEYFIRST = 0x0100, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_SYSCHAR = 0x0106, WM_KEYLAST = 0x0109,
  WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115, WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORBTN = 0x0135, WM_CTLCOLORSTATIC = 0x0138,
  WM_MOUSEFIRST = 0x0200, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MOUSEWHEEL = 0x020A, WM_MOUSELAST = 0x020E,
  WM_PARENTNOTIFY = 0x0210, WM_CAPTURECHANGED = 0x0215, WM_MOUSELEAVE = 0x02A3, WM_DPICHANGED = 0x02E0,
  WM_PRINT = 0x0317, WM_PRINTCLIENT = 0x0318, WM_THEMECHANGED = 0x031A, WM_USER = 0x0400, WM_APP = 0x8000,
};

// The visual class library's component messages (CM_) and the
// notifications it reflects to the child that caused them (CN_).
enum : UINT {
  CM_BASE = 0xB000,
  CM_ACTIVATE = CM_BASE + 0, CM_DEACTIVATE = CM_BASE + 1, CM_GOTFOCUS = CM_BASE + 2, CM_LOSTFOCUS = CM_BASE + 3,
  CM_CANCELMODE = CM_BASE + 4, CM_DIALOGKEY = CM_BASE + 5, CM_DIALOGCHAR = CM_BASE + 6, CM_FOCUSCHANGED = CM_BASE + 7,
  CM_PARENTFONTCHANGED = CM_BASE + 8, CM_PARENTCOLORCHANGED = CM_BASE + 9, CM_HITTEST = CM_BASE + 10,
  CM_VISIBLECHANGED = CM_BASE + 11, CM_ENABLEDCHANGED = CM_BASE + 12, CM_COLORCHANGED = CM_BASE + 13,
  CM_FONTCHANGED = CM_BASE + 14, CM_CURSORCHANGED = CM_BASE + 15, CM_CTL3DCHANGED = CM_BASE + 16,
  CM_PARENTCTL3DCHANGED = CM_BASE + 17, CM_TEXTCHANGED = CM_BASE + 18, CM_MOUSEENTER = CM_BASE + 19,
  CM_MOUSELEAVE = CM_BASE + 20, CM_MENUCHANGED = CM_BASE + 21, CM_APPKEYDOWN = CM_BASE + 22,
  CM_APPSYSCOMMAND = CM_BASE + 23, CM_BUTTONPRESSED = CM_BASE + 24, CM_SHOWINGCHANGED = CM_BASE + 25,
  CM_ENTER = CM_BASE + 26, CM_EXIT = CM_BASE + 27, CM_DESIGNHITTEST = CM_BASE + 28, CM_ICONCHANGED = CM_BASE + 29,
  CM_WANTSPECIALKEY = CM_BASE + 30, CM_INVOKEHELP = CM_BASE + 31, CM_WINDOWHOOK = CM_BASE + 32,
  CM_RELEASE = CM_BASE + 33, CM_SHOWHINTCHANGED = CM_BASE + 34, CM_PARENTSHOWHINTCHANGED = CM_BASE + 35,
  CM_SYSCOLORCHANGE = CM_BASE + 36, CM_WININICHANGE = CM_BASE + 37, CM_FONTCHANGE = CM_BASE + 38,
  CM_TIMECHANGE = CM_BASE + 39, CM_TABSTOPCHANGED = CM_BASE + 40, CM_UIACTIVATE = CM_BASE + 41,
  CM_UIDEACTIVATE = CM_BASE + 42, CM_DOCWINDOWACTIVATE = CM_BASE + 43, CM_CONTROLLISTCHANGE = CM_BASE + 44,
  CM_GETDATALINK = CM_BASE + 45, CM_CHILDKEY = CM_BASE + 46, CM_DRAG = CM_BASE + 47, CM_HINTSHOW = CM_BASE + 48,
  CM_DIALOGHANDLE = CM_BASE + 49, CM_ISTOOLCONTROL = CM_BASE + 50, CM_RECREATEWND = CM_BASE + 51,
  CM_INVALIDATE = CM_BASE + 52, CM_SYSFONTCHANGED = CM_BASE + 53, CM_CONTROLCHANGE = CM_BASE + 54,
  CM_CHANGED = CM_BASE + 55, CM_BORDERCHANGED = CM_BASE + 59, CM_BIDIMODECHANGED = CM_BASE + 60,
  CM_PARENTBIDIMODECHANGED = CM_BASE + 61, CM_ALLCHILDRENFLIPPED = CM_BASE + 62, CM_ACTIONUPDATE = CM_BASE + 63,
  CM_ACTIONEXECUTE = CM_BASE + 64, CM_HINTSHOWPAUSE = CM_BASE + 65, CM_DOCKNOTIFICATION = CM_BASE + 66,
  CM_MOUSEWHEEL = CM_BASE + 67, CM_ISSHORTCUT = CM_BASE + 68, CM_INVALIDATEDOCKHOST = CM_BASE + 70,
  CM_SETACTIVECONTROL = CM_BASE + 71, CM_POPUPHWNDDESTROY = CM_BASE + 72, CM_CREATEPOPUP = CM_BASE + 73,
  CM_DESTROYHANDLE = CM_BASE + 74, CM_MOUSEACTIVATE = CM_BASE + 75, CM_CONTROLLISTCHANGING = CM_BASE + 76,
  CM_BUFFEREDPRINTCLIENT = CM_BASE + 77, CM_UNTHEMECONTROL = CM_BASE + 78, CM_DOUBLEBUFFEREDCHANGED = CM_BASE + 79,
  CM_PARENTDOUBLEBUFFEREDCHANGED = CM_BASE + 80, CM_STYLECHANGED = CM_BASE + 81, CM_GESTURE = CM_BASE + 82,
  CM_CUSTOMGESTURESCHANGED = CM_BASE + 83, CM_GESTUREMANAGERCHANGED = CM_BASE + 84,
  CM_STANDARDGESTURESCHANGED = CM_BASE + 85, CM_INPUTLANGCHANGE = CM_BASE + 86,
  CM_TABLETOPTIONSCHANGED = CM_BASE + 87, CM_PARENTTABLETOPTIONSCHANGED = CM_BASE + 88,
  CM_CUSTOMSTYLECHANGED = CM_BASE + 89, CM_SYSFONTSALLCHANGED = CM_BASE + 90,
  CM_PARENTVISIBLECHANGED = CM_BASE + 91, CM_SYSCOMMAND = CM_BASE + 92, CM_INPUTLANGCHANGEREQUEST = CM_BASE + 93,
  CM_GETACTIVECONTROL = CM_BASE + 94,
};

enum : UINT {
  CN_BASE = 0xBC00,
  CN_CHARTOITEM = CN_BASE + 0x002F, CN_COMMAND = CN_BASE + WM_COMMAND, CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT,
  CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN, CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC,
  CN_HSCROLL = CN_BASE + WM_HSCROLL, CN_VSCROLL = CN_BASE + WM_VSCROLL, CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
  CN_KEYUP = CN_BASE + WM_KEYUP, CN_CHAR = CN_BASE + WM_CHAR, CN_SYSKEYDOWN = CN_BASE + WM_SYSKEYDOWN,
  CN_SYSCHAR = CN_BASE + WM_SYSCHAR, CN_NOTIFY = CN_BASE + WM_NOTIFY,
};

// Owner drawing of a child, and its reflection to the child's control.
enum : UINT {
  WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C, CN_DRAWITEM = CN_BASE + WM_DRAWITEM,
  CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM,
};
// The colour questions of the other child kinds.
enum : UINT {
  WM_CTLCOLORMSGBOX = 0x0132, WM_CTLCOLORLISTBOX = 0x0134, WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSCROLLBAR = 0x0137,
  CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX,
};

// WM_SYSCOMMAND codes.
enum : UINT { SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060,
              SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120 };

// WM_GETDLGCODE answers.
enum : UINT { DLGC_WANTARROWS = 0x1, DLGC_WANTTAB = 0x2, DLGC_WANTALLKEYS = 0x4, DLGC_WANTMESSAGE = 0x4,
              DLGC_HASSETSEL = 0x8, DLGC_WANTCHARS = 0x80, DLGC_BUTTON = 0x2000 };

// Virtual keys.
enum : uint16_t {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
  VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_F1 = 0x70, VK_F2 = 0x71, VK_F4 = 0x73, VK_F12 = 0x7B,
};

// The control characters a key press delivers for the editing shortcuts (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X).
enum : uint16_t { CHAR_CTRL_A = 0x01, CHAR_CTRL_C = 0x03, CHAR_CTRL_V = 0x16, CHAR_CTRL_X = 0x18 };

// The key messages' record over a TMessage: the character or virtual key
// (the low word of WParam) and the key data (the low half of LParam; bit
// 29 set while Alt is down).
struct TWMKey {
  UINT Msg;
  uint32_t MsgFiller;
  uint16_t CharCode;
  uint16_t Unused;
  uint32_t CharCodeFiller;
  int32_t KeyData;
  uint32_t KeyDataFiller;
  LRESULT Result;
};
inline constexpr uint32_t KF_ALTDOWN_BIT = 1u << 29;
// Set on key messages of a keyboard whose characters come as text input
// of their own (a desktop's), so TranslateMessage makes no second copy.
inline constexpr uint32_t KF_ZV_TEXTAPART_BIT = 1u << 25;
// Set on key messages made while Ctrl was down: a desktop's events are read
// in bursts ahead of their messages, so the state when the message is
// handled may already be the one after the chord.
inline constexpr uint32_t KF_ZV_CTRLDOWN_BIT = 1u << 26;

// WM_NCHITTEST answers; the mouse keys of the mouse messages' wParam.
enum : int { HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1, HTCAPTION = 2 };
enum : uint32_t { MK_LBUTTON = 0x1, MK_RBUTTON = 0x2, MK_SHIFT = 0x4, MK_CONTROL = 0x8, MK_MBUTTON = 0x10 };
inline constexpr int WHEEL_DELTA = 120;
inline LPARAM ZvPointToLParam(int X, int Y) {
  return static_cast<LPARAM>(static_cast<uint16_t>(X) | (static_cast<uint32_t>(static_cast<uint16_t>(Y)) << 16));
}
inline int ZvLParamX(LPARAM L) { return static_cast<int16_t>(L & 0xFFFF); }
inline int ZvLParamY(LPARAM L) { return static_cast<int16_t>((L >> 16) & 0xFFFF); }

// The mouse messages' record over a TMessage: the key state and the client
// position.
struct TWMMouse {
  UINT Msg;
  uint32_t MsgFiller;
  uint32_t Keys;
  uint32_t KeysFiller;
  int16_t XPos, YPos;
  uint32_t XYFiller;
  LRESULT Result;
};

static_assert(sizeof(TWMKey) == sizeof(TMessage) && offsetof(TWMKey, CharCode) == offsetof(TMessage, WParam) &&
              offsetof(TWMKey, KeyData) == offsetof(TMessage, LParam) &&
              offsetof(TWMKey, Result) == offsetof(TMessage, Result));
static_assert(sizeof(TWMMouse) == sizeof(TMessage) && offsetof(TWMMouse, Keys) == offsetof(TMessage, WParam) &&
              offsetof(TWMMouse, XPos) == offsetof(TMessage, LParam) &&
              offsetof(TWMMouse, Result) == offsetof(TMessage, Result));
