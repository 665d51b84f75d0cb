// The desktop backend of the window layer: top-level windows of the main
// thread shown as windows of the user's desktop (X11 or Wayland, through
// SDL2), painted by the same canvas the headless layer paints, the
// desktop's keyboard, text input and mouse fed into the same input path
// the simulation uses, the desktop's clipboard for text and its displays
// as the screen's monitors.
//
// The backend is chosen at a form's first show: the desktop when the run
// has a user (ZvInteractiveScope), a display is named (WAYLAND_DISPLAY or
// DISPLAY), it answers and OLVAR_HEADLESS is not "1"; headless otherwise.
// It stops (the display connection closed, the library's video part shut
// down) when its last window is hidden or destroyed, so a module inside a
// host's process holds the display only while it shows something.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "WinApi.h"
#include "ZvInteractive.h"

// The decision above, once per interactive stretch (a failed start is not
// tried again until the run has a user anew). Never raises.
void ZvChooseWindowBackend();
// Starts the desktop backend over the named video driver of the library
// ("x11", "wayland", "offscreen"; empty: its own choice); false with the
// reason when the library or the display is missing.
bool ZvStartScreen(const std::string& ADriver, std::string* AWhy = nullptr);
// Stops it: every desktop window goes, the layer's windows stay.
void ZvStopScreen();
bool ZvScreenRunning();

// The activation went to another program (the window manager's side, in
// WinApi.cpp): the active window gets WM_ACTIVATE WA_INACTIVE and none is
// active until one is activated again (the focus stays, as the window it
// returns to takes it back).
void ZvDeactivateActiveWindow();

// The message loops' side. Poll turns the desktop's waiting events into
// the layer's messages without waiting (true when any came); Present puts
// what was painted since onto the desktop; Wait, while AWnd's top-level
// window shows on the desktop, presents and then waits for the desktop's
// next event, the next timer or a wake from another thread (false at once
// when it does not show there: a headless loop has nothing to wait for).
bool ZvScreenPoll();
void ZvScreenPresent();
bool ZvScreenWait(HWND AWnd);

// The desktop window of a top-level window (the library's window id; 0
// when it shows none) and the pixels last presented there (0x00RRGGBB,
// row by row); false when it shows none.
uint32_t ZvScreenWindowId(HWND AWnd);
bool ZvScreenPixels(HWND AWnd, std::vector<uint32_t>& APixels, int& AWidth, int& AHeight);

// Key translation of the desktop's keyboard: the virtual key of a key
// (the library's key code, scan code as the fallback for keys of other
// layouts), 0 for none.
uint16_t ZvScreenVirtualKey(int32_t AKeyCode, int AScanCode);
// The cursor shape of the library (SDL_SystemCursor) for a cr* value.
int ZvScreenSystemCursor(int ACursor);

// Alt (alone) with a key of the desktop's keyboard whose letter in the
// desktop's layout lies beyond ASCII ("ě" on the key of "2" of a Czech
// keyboard): the key's press goes as any key's, and its character is that
// letter, the accelerator the user pressed, never the digit of the key's
// place. The key data carries the mark below, so TranslateMessage makes no
// second character of the key.
void ZvInputAltLetterKey(uint16_t AKey, char16_t ALetter, bool ARepeat);
inline constexpr uint32_t KF_ZV_CHARAPART_BIT = 1u << 27;
