#include "ZvScreenBackend.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cairo.h>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "AppEvnts.h"
#include "Canvas.h"
#include "Clipbrd.h"
#include "FloatFormat.h"
#include "Forms.h"
#include "HintWindow.h"
#include "VclGraphics.h"
#include "ZvSdl.h"
#include "ZvWindowFrame.h"
#include "ZvXErrors.h"

namespace {

// The stretch with a user in which a start failed: not tried again until
// the run has a user anew.
uint64_t gFailedStretch = 0;

// Connects to the X display's socket with a short timeout: a display on a
// host that does not answer must not hold the run for minutes.
bool XDisplayAnswers(const std::string& ADisplay) {
  size_t colon = ADisplay.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = ADisplay.substr(0, colon), rest = ADisplay.substr(colon + 1);
  int number = std::atoi(rest.c_str());
  if (host.empty() || host == "unix") {
    // A local server: its socket in the file system or the abstract one.
    std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int abstract = 0; abstract < 2; ++abstract) {
      int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      if (fd < 0) return false;
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      std::memcpy(a.sun_path + abstract, path.c_str(), path.size());
      socklen_t len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + abstract + path.size());
      bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), len) == 0;
      ::close(fd);
      if (ok) return true;
    }
    return false;
  }
  addrinfo hints{}, *res = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  std::string port = std::to_string(6000 + number);
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &res) != 0 || !res) return false;
  bool ok = false;
  for (addrinfo* r = res; r && !ok; r = r->ai_next) {
    int fd = ::socket(r->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) continue;
    if (::connect(fd, r->ai_addr, r->ai_addrlen) == 0) {
      ok = true;
    } else if (errno == EINPROGRESS) {
      pollfd p{fd, POLLOUT, 0};
      int err = 0;
      socklen_t el = sizeof err;
      ok = ::poll(&p, 1, 1000) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &el) == 0 && err == 0;
    }
    ::close(fd);
  }
  ::freeaddrinfo(res);
  return ok;
}

UnicodeString FromUtf8(const char* AText) { return UnicodeString(U16(std::string(AText ? AText : ""))); }

struct TScreenWindow {
  SDL_Window* Win = nullptr;
  uint32_t Id = 0;
  std::unique_ptr<TZvCanvas> Back;
  bool Shown = false, Dirty = false;
  // The screen rectangle the desktop window stands at: the window's client
  // area, a window manager's frame (if any) round it where the layer's
  // frame is.
  TRect Bounds;
  TRect Frame;  // the window manager's frame last read
};

// The screen rectangle of the window's client area.
TRect ClientOnScreen(HWND h) {
  TRect c;
  GetClientRect(h, c);
  const TPoint o = ZvClientOrigin(h);
  return Rect(o.X, o.Y, o.X + c.Right, o.Y + c.Bottom);
}

class TScreen final : public TZvWindowBackend {
 public:
  bool Start(const std::string& ADriver, std::string* AWhy);
  void Stop();
  bool Running() const { return fS != nullptr; }
  // Whether the video driver SDL took is a desktop's (X11 or Wayland).
  bool OnDesktop() const;

  void WindowShown(HWND AWnd, bool AShown) override;
  void WindowBoundsChanged(HWND AWnd) override;
  void WindowTextChanged(HWND AWnd) override;
  void WindowDestroyed(HWND AWnd) override;
  TZvCanvas* PaintSurface(HWND ATop) override;
  void Painted(HWND ATop) override;
  void Wake() override;

  bool Poll();
  void Present();
  bool Wait(HWND AWnd);
  TScreenWindow* Find(HWND h) {
    auto it = fWins.find(h);
    return it == fWins.end() ? nullptr : &it->second;
  }

 private:
  bool OwnThread() const { return GetCurrentThreadId() == fThread; }
  void Handle(const SDL_Event& E);
  void HandleOutside(const SDL_Event& E);
  HWND ById(uint32_t AId) const {
    for (auto& [h, w] : fWins)
      if (w.Id == AId) return h;
    return 0;
  }
  void Create(HWND h);
  void SetIcon(SDL_Window* AWin);
  void Drop(HWND h);
  // The keyboard to the active window, when it is another than AGone and
  // we are the active program.
  void KeysToActiveWindow(HWND AGone);
  void Resize(HWND h, TScreenWindow& w);
  void SyncModifiers();
  TShiftState Shift() const;
  // The letter beyond ASCII the next waiting event types, 0 when it types
  // none or another.
  char16_t NextTextLetter() const;
  // The modifiers as the last key event left them: the library's own state
  // runs ahead of the events still waiting.
  uint16_t fMod = 0;
  void UserMovedOrSized(HWND h, int X, int Y, int W, int H);
  void ReadFrame(HWND h, TScreenWindow& w);
  void ApplyCursor();
  void ReadMonitors();

  const TZvSdl* fS = nullptr;
  DWORD fThread = 0;
  uint32_t fWakeEvent = 0;
  std::atomic<bool> fWakePending{false};
  // Another thread's wake is a message to the library's own wake-up
  // window on a connection of its own; were the window destroyed before
  // the display took that message, the display's error would end the
  // host's process. So a wake is sent only while the main thread waits on
  // the display (a wake otherwise finds the queue at the next turn of the
  // loop), and windows are destroyed only while none is on its way.
  std::mutex fWakeLock;
  bool fInWait = false;
  std::map<HWND, TScreenWindow> fWins;
  std::map<int, SDL_Cursor*> fCursors;
  int fShownCursor = 0;
  TPoint fMouse;
  bool fInPoll = false;
  // A window of ours lost the keyboard focus; whether to another of ours
  // is known once the events waiting are handled.
  bool fFocusLost = false;
  bool fAppActive = true;
  std::vector<TMonitor> fSavedMonitors;
  int fSavedPpi = 96;
};

TScreen gScreen;

bool TScreen::Start(const std::string& ADriver, std::string* AWhy) {
  if (fS) return true;
  const char* why = "";
  const TZvSdl* s = ZvSdl(&why);
  if (!s) {
    if (AWhy) *AWhy = why;
    return false;
  }
  // A library inside a host's process: no signal handlers of its own, the
  // screen saver and the compositor left as they are, and the last window
  // closing ends nothing.
  s->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  s->SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  s->SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  s->SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  s->SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The windows' pictures go by the display's own shared images, never
  // through an OpenGL renderer (a software one would take cores to copy).
  s->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  s->SDL_SetHint(SDL_HINT_VIDEODRIVER, ADriver.empty() ? nullptr : ADriver.c_str());
  ZvGuardXErrors();
  if (s->SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (AWhy) *AWhy = std::string("the display cannot be opened: ") + s->SDL_GetError();
    return false;
  }
  fS = s;
  fThread = GetCurrentThreadId();
  fWakeEvent = s->SDL_RegisterEvents(1);
  fMod = static_cast<uint16_t>(s->SDL_GetModState());
  s->SDL_StartTextInput();
  fSavedPpi = Screen()->PixelsPerInch();
  fSavedMonitors.clear();
  for (int i = 0; i < Screen()->MonitorCount(); ++i) fSavedMonitors.push_back(*Screen()->Monitors(i));
  ReadMonitors();
  ZvSetDesktopClipboard(TZvDesktopClipboard{
      [this](UnicodeString& AText) {
        if (!fS || !fS->SDL_HasClipboardText()) return false;
        char* t = fS->SDL_GetClipboardText();
        AText = FromUtf8(t);
        fS->SDL_free(t);
        return !AText.empty();
      },
      [this](const UnicodeString& AText) {
        if (fS) fS->SDL_SetClipboardText(U8(AText).c_str());
      }});
  ZvSetWindowBackend(this);
  return true;
}

bool TScreen::OnDesktop() const {
  const char* driver = fS ? fS->SDL_GetCurrentVideoDriver() : nullptr;
  return driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

void TScreen::ReadMonitors() {
  // The scale the desktop asks for: 96 pixels per inch times it, so forms
  // scale as they do for a high-resolution screen.
  double scale = 1;
  if (const char* g = std::getenv("GDK_SCALE"))
    if (const double asked = CStrToD(g, nullptr); asked >= 1) scale = asked;
  int ppi = static_cast<int>(96 * scale + 0.5);
  std::vector<TMonitor> monitors;
  int n = fS->SDL_GetNumVideoDisplays();
  for (int i = 0; i < n; ++i) {
    SDL_Rect b{}, u{};
    if (fS->SDL_GetDisplayBounds(i, &b) != 0) continue;
    if (fS->SDL_GetDisplayUsableBounds(i, &u) != 0) u = b;
    monitors.push_back(TMonitor{i, Rect(b.x, b.y, b.x + b.w, b.y + b.h), Rect(u.x, u.y, u.x + u.w, u.y + u.h),
                                i == 0, ppi});
  }
  if (!monitors.empty()) Screen()->SetMonitors(monitors);
  Screen()->SetPixelsPerInch(ppi);
}

void TScreen::Stop() {
  if (!fS) return;
  ZvSetWindowBackend(nullptr);
  ZvSetDesktopClipboard({});
  {
    std::lock_guard<std::mutex> g(fWakeLock);
    for (auto& [h, w] : fWins)
      if (w.Win) fS->SDL_DestroyWindow(w.Win);
    fWins.clear();
    for (auto& [c, cur] : fCursors) fS->SDL_FreeCursor(cur);
    fCursors.clear();
    fShownCursor = 0;
    fS->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    fS = nullptr;
  }
  if (!fSavedMonitors.empty()) Screen()->SetMonitors(fSavedMonitors);
  Screen()->SetPixelsPerInch(fSavedPpi);
}

void TScreen::Create(HWND h) {
  const TRect r = ClientOnScreen(h);
  uint32_t style = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE)),
           ex = static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_EXSTYLE));
  uint32_t flags = SDL_WINDOW_HIDDEN;
  TWinControl* control = TWinControl::FindControl(h);
  if ((style & WS_CAPTION) == WS_CAPTION) {
    if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    if (ex & WS_EX_TOOLWINDOW) flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
  } else if (dynamic_cast<TCustomForm*>(control)) {
    // A form without a border (the wait window): undecorated, yet a window
    // of its own.
    flags |= SDL_WINDOW_BORDERLESS;
  } else {
    // Popup menus, drop-downs, whisperers and hints: undecorated, placed
    // exactly, never in the task bar.
    flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR |
             (dynamic_cast<THintWindow*>(control) ? SDL_WINDOW_TOOLTIP : SDL_WINDOW_POPUP_MENU);
  }
  if (ex & WS_EX_TOPMOST) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  SDL_Window* win = fS->SDL_CreateWindow(U8(GetWindowTextW(h)).c_str(), r.Left, r.Top, std::max(r.Width(), 1),
                                         std::max(r.Height(), 1), flags);
  if (!win) return;
  ZvSetXWindowName(win, fS->SDL_GetWindowWMInfo, U8(GetWindowTextW(h)).c_str());
  SetIcon(win);
  TScreenWindow& w = fWins[h];
  w.Win = win;
  w.Id = fS->SDL_GetWindowID(win);
  w.Bounds = r;
  w.Back = std::make_unique<TZvCanvas>(std::max(r.Width(), 1), std::max(r.Height(), 1), clWhite);
}

// The application's icon on a desktop window, its masked pixels clear.
void TScreen::SetIcon(SDL_Window* AWin) {
  const TZvIconImage* icon = Application()->Icon().Image();
  if (!icon || icon->Width <= 0 || icon->Height <= 0) return;
  std::vector<uint32_t> argb(icon->Pixels.size());
  for (size_t i = 0; i < argb.size(); ++i)
    argb[i] = i < icon->Mask.size() && icon->Mask[i] ? 0 : 0xFF000000u | (icon->Pixels[i] & 0xFFFFFF);
  SDL_Surface* s = fS->SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), icon->Width, icon->Height, 32, icon->Width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  fS->SDL_SetWindowIcon(AWin, s);
  fS->SDL_FreeSurface(s);
}

void TScreen::Drop(HWND h) {
  auto it = fWins.find(h);
  if (it == fWins.end()) return;
  if (it->second.Win) {
    std::lock_guard<std::mutex> g(fWakeLock);
    fS->SDL_DestroyWindow(it->second.Win);
  }
  fWins.erase(it);
}

void TScreen::WindowShown(HWND AWnd, bool AShown) {
  if (!fS || !OwnThread()) return;
  if (AShown) {
    TScreenWindow* w = Find(AWnd);
    if (!w) {
      Create(AWnd);
      w = Find(AWnd);
      if (!w) return;
    }
    w->Shown = true;
    // Owned by a window the layer disabled for it: a modal window of that
    // window (the owner, else the one active before).
    HWND owner = GetWindow(AWnd, GW_OWNER);
    TScreenWindow* ow = owner ? Find(owner) : nullptr;
    if (!ow || !ow->Shown) {
      owner = GetActiveWindow();
      ow = owner && owner != AWnd ? Find(owner) : nullptr;
    }
    fS->SDL_ShowWindow(w->Win);
    uint32_t flags = fS->SDL_GetWindowFlags(w->Win);
    if (ow && ow->Shown && !IsWindowEnabled(owner) && !(flags & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP)))
      fS->SDL_SetWindowModalFor(w->Win, ow->Win);
    if (!(flags & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP)) &&
        !(GetWindowLongPtrW(AWnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE))
      fS->SDL_RaiseWindow(w->Win);
    w->Dirty = true;
    return;
  }
  if (TScreenWindow* w = Find(AWnd)) {
    w->Shown = false;
    const bool popup = fS->SDL_GetWindowFlags(w->Win) & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP);
    const bool hadKeys = fS->SDL_GetKeyboardFocus() == w->Win;
    fS->SDL_HideWindow(w->Win);
    // Without a window manager the display gives the keyboard to nobody
    // when an unmapped window held it or lay under the pointer: a hint or
    // a drop-down that goes, or a window that had the keys, while we are
    // the active program hands it back to the active window, or the next
    // keys would go nowhere.
    if (popup || hadKeys) KeysToActiveWindow(AWnd);
  }
  for (auto& [h, w] : fWins)
    if (w.Shown) return;
  // The last window went: the display is let go.
  Stop();
}

void TScreen::KeysToActiveWindow(HWND AGone) {
  if (!fAppActive) return;
  if (HWND active = GetActiveWindow(); active && active != AGone)
    if (TScreenWindow* a = Find(active); a && a->Shown) fS->SDL_SetWindowInputFocus(a->Win);
}

void TScreen::WindowDestroyed(HWND AWnd) {
  if (!fS || !OwnThread()) return;
  TScreenWindow* w = Find(AWnd);
  if (!w) return;
  const bool hadKeys = w->Shown && w->Win && fS->SDL_GetKeyboardFocus() == w->Win;
  Drop(AWnd);
  if (hadKeys) KeysToActiveWindow(AWnd);
  for (auto& [h, w] : fWins)
    if (w.Shown) return;
  Stop();
}

void TScreen::Resize(HWND h, TScreenWindow& w) {
  int width = std::max(w.Bounds.Width(), 1), height = std::max(w.Bounds.Height(), 1);
  if (w.Back && w.Back->Width() == width && w.Back->Height() == height) return;
  w.Back = std::make_unique<TZvCanvas>(width, height, clWhite);
  RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TScreen::WindowBoundsChanged(HWND AWnd) {
  if (!fS || !OwnThread()) return;
  TScreenWindow* w = Find(AWnd);
  if (!w) return;
  const TRect r = ClientOnScreen(AWnd);
  if (r.Left != w->Bounds.Left || r.Top != w->Bounds.Top) fS->SDL_SetWindowPosition(w->Win, r.Left, r.Top);
  bool sized = r.Width() != w->Bounds.Width() || r.Height() != w->Bounds.Height();
  w->Bounds = r;
  if (sized) {
    fS->SDL_SetWindowSize(w->Win, std::max(r.Width(), 1), std::max(r.Height(), 1));
    Resize(AWnd, *w);
  }
}

void TScreen::WindowTextChanged(HWND AWnd) {
  if (!fS || !OwnThread()) return;
  if (TScreenWindow* w = Find(AWnd)) {
    const std::string title = U8(GetWindowTextW(AWnd));
    fS->SDL_SetWindowTitle(w->Win, title.c_str());
    ZvSetXWindowName(w->Win, fS->SDL_GetWindowWMInfo, title.c_str());
  }
}

TZvCanvas* TScreen::PaintSurface(HWND ATop) {
  if (!fS || !OwnThread()) return nullptr;
  TScreenWindow* w = Find(ATop);
  return w ? w->Back.get() : nullptr;
}

void TScreen::Painted(HWND ATop) {
  if (TScreenWindow* w = Find(ATop)) w->Dirty = true;
}

void TScreen::Wake() {
  std::lock_guard<std::mutex> g(fWakeLock);
  if (!fS || !fInWait || fWakePending.exchange(true)) return;
  SDL_Event e{};
  e.type = fWakeEvent;
  fS->SDL_PushEvent(&e);
}

// A window manager tells the frame it put round a window once it framed
// it: the layer's frame of the window becomes that one, the client staying
// where the desktop shows it, so that the form's bounds are the frame's.
void TScreen::ReadFrame(HWND h, TScreenWindow& w) {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (fS->SDL_GetWindowBordersSize(w.Win, &top, &left, &bottom, &right) != 0) return;
  const TRect f = Rect(left, top, right, bottom);
  if ((top | left | bottom | right) == 0 || f == w.Frame) return;
  w.Frame = f;
  if ((static_cast<uint32_t>(GetWindowLongPtrW(h, GWL_STYLE)) & WS_CAPTION) != WS_CAPTION) return;
  ZvSetWindowFrame(h, &f);
  UserMovedOrSized(h, w.Bounds.Left, w.Bounds.Top, w.Bounds.Width(), w.Bounds.Height());
}

void TScreen::Present() {
  if (!fS) return;
  for (auto& [h, w] : fWins)
    if (w.Shown) ReadFrame(h, w);
  for (auto& [h, w] : fWins) {
    if (!w.Shown || !w.Dirty || !w.Back) continue;
    w.Dirty = false;
    SDL_Surface* target = fS->SDL_GetWindowSurface(w.Win);
    if (!target) continue;
    cairo_surface_t* cs = w.Back->Surface();
    cairo_surface_flush(cs);
    SDL_Surface* src = fS->SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(cs), cairo_image_surface_get_width(cs), cairo_image_surface_get_height(cs), 32,
        cairo_image_surface_get_stride(cs), SDL_PIXELFORMAT_RGB888);
    if (!src) continue;
    fS->SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    fS->SDL_UpperBlit(src, nullptr, target, nullptr);
    fS->SDL_FreeSurface(src);
    fS->SDL_UpdateWindowSurface(w.Win);
  }
  ApplyCursor();
}

void TScreen::ApplyCursor() {
  int c = ZvShownCursor();
  if (c == fShownCursor) return;
  fShownCursor = c;
  SDL_Cursor*& cur = fCursors[c];
  if (!cur) cur = fS->SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(ZvScreenSystemCursor(c)));
  if (cur) fS->SDL_SetCursor(cur);
}

char16_t TScreen::NextTextLetter() const {
  SDL_Event next;
  if (fS->SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
    return 0;
  const UnicodeString text = FromUtf8(next.text.text);
  return text.size() == 1 && text[0] >= 0x80 ? text[0] : 0;
}

TShiftState TScreen::Shift() const {
  const uint16_t m = fMod;
  TShiftState s = 0;
  if (m & KMOD_SHIFT) s |= 1;
  // The right Alt is AltGr on the layouts that type with it.
  if (m & KMOD_LALT) s |= 2;
  if (m & KMOD_CTRL) s |= 4;
  return s;
}

void TScreen::SyncModifiers() {
  TShiftState s = Shift();
  ZvSetKeyDown(VK_SHIFT, (s & 1) != 0);
  ZvSetKeyDown(VK_MENU, (s & 2) != 0);
  ZvSetKeyDown(VK_CONTROL, (s & 4) != 0);
}

void TScreen::UserMovedOrSized(HWND h, int X, int Y, int W, int H) {
  TScreenWindow* w = Find(h);
  if (!w) return;
  // The layer's bounds follow first, so its change is no news here. The
  // desktop window is the client area: the form's bounds take the frame in.
  w->Bounds = Rect(X, Y, X + W, Y + H);
  const TRect f = ZvWindowFrame(h);
  const int oX = X - f.Left, oY = Y - f.Top, oW = W + f.Left + f.Right, oH = H + f.Top + f.Bottom;
  if (TWinControl* c = TWinControl::FindControl(h))
    c->SetBounds(oX, oY, oW, oH);
  else
    SetWindowPos(h, 0, oX, oY, oW, oH, SWP_NOZORDER | SWP_NOACTIVATE);
  // Constraints may have kept another size: the desktop window takes it.
  const TRect r = ClientOnScreen(h);
  if (r.Width() != W || r.Height() != H) fS->SDL_SetWindowSize(w->Win, std::max(r.Width(), 1), std::max(r.Height(), 1));
  w->Bounds = r;
  Resize(h, *w);
}

void TScreen::Handle(const SDL_Event& E) {
  if (E.type == fWakeEvent) {
    fWakePending = false;
    return;
  }
  switch (E.type) {
    case SDL_WINDOWEVENT: {
      HWND h = ById(E.window.windowID);
      TScreenWindow* w = Find(h);
      if (!w) return;
      switch (E.window.event) {
        case SDL_WINDOWEVENT_MOVED: {
          if (E.window.data1 == w->Bounds.Left && E.window.data2 == w->Bounds.Top) return;
          UserMovedOrSized(h, E.window.data1, E.window.data2, w->Bounds.Width(), w->Bounds.Height());
          return;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          if (E.window.data1 == w->Bounds.Width() && E.window.data2 == w->Bounds.Height()) return;
          UserMovedOrSized(h, w->Bounds.Left, w->Bounds.Top, E.window.data1, E.window.data2);
          return;
        }
        case SDL_WINDOWEVENT_EXPOSED: w->Dirty = true; return;
        case SDL_WINDOWEVENT_CLOSE: PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0); return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A window we hid gives the focus up for our own reason.
          if (w->Shown) fFocusLost = true;
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: {
          fAppActive = true;
          if (fS->SDL_GetWindowFlags(w->Win) & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP)) return;
          if (IsWindowEnabled(h)) {
            SetActiveWindow(h);
            return;
          }
          // A window a modal one disabled: the modal one comes forward.
          for (HWND t : ZvTopLevelWindows())
            if (TScreenWindow* m = Find(t); m && m->Shown && IsWindowEnabled(t) &&
                                            !(fS->SDL_GetWindowFlags(m->Win) & (SDL_WINDOW_POPUP_MENU | SDL_WINDOW_TOOLTIP))) {
              fS->SDL_RaiseWindow(m->Win);
              return;
            }
          return;
        }
        case SDL_WINDOWEVENT_LEAVE: ZvSetMouseControl(nullptr); return;
      }
      return;
    }
    case SDL_DISPLAYEVENT: {
      ReadMonitors();
      for (auto& [h, w] : fWins) RedrawWindow(h, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      fMod = E.key.keysym.mod;
      uint16_t vk = ZvScreenVirtualKey(E.key.keysym.sym, E.key.keysym.scancode);
      if (!vk) return;
      SyncModifiers();
      // Alt alone with a key that types a letter beyond ASCII in the
      // layout: the library sends that letter as the text right after the
      // key, which it gives the code of its place (a digit's, on the Czech
      // number row).
      if (const char16_t letter = E.type == SDL_KEYDOWN && Shift() == 2 ? NextTextLetter() : 0) {
        ZvInputAltLetterKey(vk, letter, E.key.repeat != 0);
        return;
      }
      ZvInputKey(E.type == SDL_KEYDOWN, vk, E.key.repeat != 0);
      return;
    }
    case SDL_TEXTINPUT: {
      // With Ctrl or the left Alt held the keys are shortcuts, not text.
      if (Shift() & (2 | 4)) return;
      ZvInputText(FromUtf8(E.text.text));
      return;
    }
    case SDL_MOUSEMOTION: {
      TScreenWindow* w = Find(ById(E.motion.windowID));
      if (!w) return;
      SyncModifiers();
      fMouse = TPoint{w->Bounds.Left + E.motion.x, w->Bounds.Top + E.motion.y};
      TShiftState s = Shift();
      if (E.motion.state & SDL_BUTTON_LMASK) s |= ssLeft;
      if (E.motion.state & SDL_BUTTON_RMASK) s |= ssRight;
      if (E.motion.state & SDL_BUTTON_MMASK) s |= ssMiddle;
      ZvInputMouseMove(fMouse.X, fMouse.Y, s);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      TScreenWindow* w = Find(ById(E.button.windowID));
      if (!w) return;
      TMouseButton b;
      switch (E.button.button) {
        case SDL_BUTTON_LEFT: b = mbLeft; break;
        case SDL_BUTTON_RIGHT: b = mbRight; break;
        case SDL_BUTTON_MIDDLE: b = mbMiddle; break;
        default: return;
      }
      SyncModifiers();
      fMouse = TPoint{w->Bounds.Left + E.button.x, w->Bounds.Top + E.button.y};
      ZvInputMouseButton(E.type == SDL_MOUSEBUTTONDOWN, b, fMouse.X, fMouse.Y, Shift());
      return;
    }
    case SDL_MOUSEWHEEL: {
      int steps = E.wheel.y * (E.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
      if (steps) ZvInputMouseWheel(steps * WHEEL_DELTA, fMouse.X, fMouse.Y, Shift());
      return;
    }
  }
}

bool TScreen::Poll() {
  if (!fS || !OwnThread() || fInPoll) return false;
  fInPoll = true;
  bool any = false;
  SDL_Event e;
  // Each event may stop the backend (its last window closed).
  while (fS && fS->SDL_PollEvent(&e)) {
    any = true;
    try {
      HandleOutside(e);
    } catch (...) {
      fInPoll = false;
      throw;
    }
  }
  fInPoll = false;
  // The focus left every window of ours: another program has it. The
  // active form is deactivated and the application's listeners told.
  if (fS && fFocusLost) {
    fFocusLost = false;
    if (!fS->SDL_GetKeyboardFocus() && fAppActive) {
      fAppActive = false;
      ZvDeactivateActiveWindow();
      ZvApplicationEventsDeactivate();
    }
  }
  return any;
}

void TScreen::HandleOutside(const SDL_Event& E) {
  // A handler that pumps must not read the desktop's events again inside.
  const bool was = fInPoll;
  fInPoll = true;
  try {
    Handle(E);
  } catch (...) {
    fInPoll = was;
    throw;
  }
  fInPoll = was;
}

bool TScreen::Wait(HWND AWnd) {
  if (!fS || !OwnThread()) return false;
  HWND top = AWnd;
  while (top && (GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD)) top = GetParent(top);
  TScreenWindow* w = Find(top);
  if (!w || !w->Shown) return false;
  Present();
  if (ZvQueueHasPosted()) return true;
  int64_t timer = ZvMillisecondsToNextTimer();
  if (timer == 0) return true;
  // Woken by the desktop, a timer or another thread; the bound only guards
  // against a wake that never came.
  int timeout = static_cast<int>(timer < 0 ? 500 : std::min<int64_t>(timer, 500));
  {
    std::lock_guard<std::mutex> g(fWakeLock);
    fInWait = true;
  }
  // A message posted between the look at the queue above and here has
  // woken nothing: look again now that a wake would be sent.
  if (ZvQueueHasPosted()) {
    std::lock_guard<std::mutex> g(fWakeLock);
    fInWait = false;
    return true;
  }
  SDL_Event e;
  int got = fS->SDL_WaitEventTimeout(&e, timeout);
  {
    std::lock_guard<std::mutex> g(fWakeLock);
    fInWait = false;
  }
  if (got == 1) HandleOutside(e);
  return true;
}

}  // namespace

void ZvChooseWindowBackend() {
  if (gScreen.Running() || !ZvInteractive()) return;
  const uint64_t stretch = ZvInteractiveStretch();
  if (gFailedStretch == stretch) return;
  bool failed = true;
  if (GetCurrentThreadId() != MainThreadID()) return;
  const char* headless = std::getenv("OLVAR_HEADLESS");
  if (headless && std::strcmp(headless, "1") == 0) return;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x = std::getenv("DISPLAY");
  bool hasWayland = wayland && *wayland, hasX = x && *x;
  if (!hasWayland && !hasX) return;
  try {
    failed = (!hasWayland && !XDisplayAnswers(x)) || !ZvStartScreen("");
    // Where the display named does not open (a Wayland socket that is gone,
    // an X server that refuses this user), SDL falls back to a driver that
    // draws on no screen: a dialog there waited for ever for a user who
    // never saw it. Such a start is no desktop.
    if (!failed && !gScreen.OnDesktop()) {
      gScreen.Stop();
      failed = true;
    }
  } catch (...) {
  }
  if (failed) gFailedStretch = stretch;
}

bool ZvStartScreen(const std::string& ADriver, std::string* AWhy) { return gScreen.Start(ADriver, AWhy); }
void ZvStopScreen() { gScreen.Stop(); }
bool ZvScreenRunning() { return gScreen.Running(); }
bool ZvScreenPoll() { return gScreen.Poll(); }
void ZvScreenPresent() { gScreen.Present(); }
bool ZvScreenWait(HWND AWnd) { return gScreen.Wait(AWnd); }

uint32_t ZvScreenWindowId(HWND AWnd) {
  TScreenWindow* w = gScreen.Find(AWnd);
  return w ? w->Id : 0;
}

bool ZvScreenPixels(HWND AWnd, std::vector<uint32_t>& APixels, int& AWidth, int& AHeight) {
  TScreenWindow* w = gScreen.Find(AWnd);
  const TZvSdl* s = ZvSdl();
  if (!w || !s) return false;
  SDL_Surface* surf = s->SDL_GetWindowSurface(w->Win);
  if (!surf || surf->format->BytesPerPixel != 4) return false;
  AWidth = surf->w, AHeight = surf->h;
  APixels.resize(static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight));
  const SDL_PixelFormat* f = surf->format;
  for (int y = 0; y < AHeight; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surf->pixels) + y * surf->pitch);
    for (int x = 0; x < AWidth; ++x) {
      uint32_t p = row[x];
      uint32_t r = (p & f->Rmask) >> f->Rshift, g = (p & f->Gmask) >> f->Gshift, b = (p & f->Bmask) >> f->Bshift;
      APixels[static_cast<size_t>(y) * static_cast<size_t>(AWidth) + static_cast<size_t>(x)] = (r << 16) | (g << 8) | b;
    }
  }
  return true;
}

uint16_t ZvScreenVirtualKey(int32_t AKeyCode, int AScanCode) {
  if (AKeyCode >= SDLK_a && AKeyCode <= SDLK_z) return static_cast<uint16_t>('A' + (AKeyCode - SDLK_a));
  if (AKeyCode >= SDLK_0 && AKeyCode <= SDLK_9) return static_cast<uint16_t>('0' + (AKeyCode - SDLK_0));
  if (AKeyCode >= SDLK_F1 && AKeyCode <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (AKeyCode - SDLK_F1));
  if (AKeyCode >= SDLK_KP_1 && AKeyCode <= SDLK_KP_9) return static_cast<uint16_t>(0x61 + (AKeyCode - SDLK_KP_1));
  switch (AKeyCode) {
    case SDLK_KP_0: return 0x60;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_KP_MULTIPLY: return 0x6A;
    case SDLK_KP_PLUS: return 0x6B;
    case SDLK_KP_MINUS: return 0x6D;
    case SDLK_KP_PERIOD: return 0x6E;
    case SDLK_KP_DIVIDE: return 0x6F;
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS:
    case SDLK_PLUS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    case SDLK_APPLICATION: return 0x5D;
  }
  // Keys the layout gives characters of its own (the Czech number row, say):
  // the key's place decides.
  if (AScanCode >= SDL_SCANCODE_A && AScanCode <= SDL_SCANCODE_Z)
    return static_cast<uint16_t>('A' + (AScanCode - SDL_SCANCODE_A));
  if (AScanCode >= SDL_SCANCODE_1 && AScanCode <= SDL_SCANCODE_9)
    return static_cast<uint16_t>('1' + (AScanCode - SDL_SCANCODE_1));
  if (AScanCode == SDL_SCANCODE_0) return '0';
  switch (AScanCode) {
    case SDL_SCANCODE_MINUS: return 0xBD;
    case SDL_SCANCODE_EQUALS: return 0xBB;
    case SDL_SCANCODE_LEFTBRACKET: return 0xDB;
    case SDL_SCANCODE_RIGHTBRACKET: return 0xDD;
    case SDL_SCANCODE_BACKSLASH: return 0xDC;
    case SDL_SCANCODE_SEMICOLON: return 0xBA;
    case SDL_SCANCODE_APOSTROPHE: return 0xDE;
    case SDL_SCANCODE_GRAVE: return 0xC0;
    case SDL_SCANCODE_COMMA: return 0xBC;
    case SDL_SCANCODE_PERIOD: return 0xBE;
    case SDL_SCANCODE_SLASH: return 0xBF;
    case SDL_SCANCODE_NONUSBACKSLASH: return 0xE2;
  }
  return 0;
}

int ZvScreenSystemCursor(int ACursor) {
  switch (ACursor) {
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crSizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case crSizeNS:
    case crVSplit: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case crSizeWE:
    case crHSplit: return SDL_SYSTEM_CURSOR_SIZEWE;
    case crHourGlass: return SDL_SYSTEM_CURSOR_WAIT;
    case crNo: return SDL_SYSTEM_CURSOR_NO;
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}
