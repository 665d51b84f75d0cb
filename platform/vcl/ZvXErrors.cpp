#include "ZvXErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/Xatom.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

namespace {

// The handler before ours: every error but the one below still goes there.
XErrorHandler gPreviousXErrorHandler = nullptr;

// Another thread's wake is an event the desktop library sends to one of its
// windows on a connection of its own. The display may take the destruction
// of that window, asked on the main connection, before it takes the wake,
// although the wake was sent first; it then answers the wake with an error,
// which the display library's default handler turns into the end of the
// host's process. A wake that finds its window gone has nothing left to wake.
int ZvXError(Display* ADisplay, XErrorEvent* AError) {
  if (AError->error_code == BadWindow && AError->request_code == X_SendEvent) return 0;
  return gPreviousXErrorHandler ? gPreviousXErrorHandler(ADisplay, AError) : 0;
}

// Loaded once and kept: the desktop library unloads the display library
// when it stops, which would take our handler and the one behind it along.
void* X11() {
  static void* const x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  return x11;
}

// The title as Latin-1 bytes; false when a character lies outside it (or
// the UTF-8 is broken).
bool ToLatin1(const char* AUtf8, std::string& AOut) {
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(AUtf8); *p;) {
    if (*p < 0x80) {
      AOut += static_cast<char>(*p++);
    } else if ((*p & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80) {
      unsigned c = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
      if (c < 0xA0 || c > 0xFF) return false;
      AOut += static_cast<char>(c);
      p += 2;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void ZvSetXWindowName(SDL_Window* AWindow, decltype(&SDL_GetWindowWMInfo) AGetWMInfo, const char* AUtf8) {
  void* const x11 = X11();
  if (!x11 || !AWindow || !AGetWMInfo || !AUtf8) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!AGetWMInfo(AWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
  static const auto change = reinterpret_cast<decltype(&XChangeProperty)>(dlsym(x11, "XChangeProperty"));
  static const auto intern = reinterpret_cast<decltype(&XInternAtom)>(dlsym(x11, "XInternAtom"));
  if (!change || !intern) return;
  Display* d = info.info.x11.display;
  const Window w = info.info.x11.window;
  const Atom utf8 = intern(d, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(AUtf8);
  const int length = static_cast<int>(std::strlen(AUtf8));
  change(d, w, intern(d, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, bytes, length);
  std::string latin1;
  if (ToLatin1(AUtf8, latin1)) {
    change(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(latin1.data()),
           static_cast<int>(latin1.size()));
    return;
  }
  // Beyond Latin-1 the display library's own conversion depends on the
  // locale the host runs in (the C locale turns every letter into "?"):
  // the UTF-8 type the window lists read.
  change(d, w, XA_WM_NAME, utf8, 8, PropModeReplace, bytes, length);
}

void ZvGuardXErrors() {
  void* const x11 = X11();
  if (!x11) return;
  static const auto set = reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
  if (!set) return;
  // The desktop library keeps the handler it finds as it starts behind its
  // own, and puts it back as it stops, before it closes its connections: an
  // answer read then goes to that handler, so ours must be the one found.
  // Ours is set once; a later start finds it still there.
  static const bool guarded = [] {
    gPreviousXErrorHandler = set(&ZvXError);
    return true;
  }();
  (void)guarded;
}
