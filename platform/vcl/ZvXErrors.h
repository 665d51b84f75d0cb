// The X display's errors that the desktop backend answers itself, and the
// window name it sets itself.
#pragma once

#include "ZvSdl.h"

// Puts the backend's error handler in front of the display library's own,
// once for the run (the display library is loaded for it and kept). Called
// before each start of the desktop library, which keeps the handler it finds
// behind its own and puts it back as it stops.
void ZvGuardXErrors();

// Sets the window's WM_NAME and _NET_WM_NAME to the UTF-8 title: the desktop
// library writes WM_NAME in the C locale as UTF-8 bytes under the Latin-1
// type, which every window list shows garbled. WM_NAME becomes Latin-1
// text where the title fits it, UTF8_STRING otherwise; AWindow is the
// window of the desktop library, asked through its AGetWMInfo (nothing
// happens on another video driver).
void ZvSetXWindowName(SDL_Window* AWindow, decltype(&SDL_GetWindowWMInfo) AGetWMInfo, const char* AUtf8);
