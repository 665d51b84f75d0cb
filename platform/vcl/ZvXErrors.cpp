#include "ZvXErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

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

}  // namespace

void ZvGuardXErrors() {
  // Loaded once and kept: the desktop library unloads the display library
  // when it stops, which would take our handler and the one behind it along.
  static void* const x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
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
