// The desktop library (SDL2) as a table of its functions, opened at the
// first window a desktop shows rather than when the module loads: a run
// without a user never maps it, and a machine without it runs headless.
#pragma once

#include <SDL2/SDL.h>

// The window-manager query of SDL_syswm.h, declared here alone: that header
// brings the X display library's names along.
struct SDL_SysWMinfo;
extern "C" SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

#define ZV_SDL_FUNCTIONS(X)                                                                                         \
  X(SDL_Init) X(SDL_QuitSubSystem) X(SDL_WasInit) X(SDL_Quit) X(SDL_GetError) X(SDL_SetHint)                       \
  X(SDL_GetCurrentVideoDriver) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_ShowWindow) X(SDL_HideWindow)        \
  X(SDL_RaiseWindow) X(SDL_SetWindowTitle) X(SDL_SetWindowPosition) X(SDL_GetWindowPosition) X(SDL_SetWindowSize) \
  X(SDL_GetWindowSize) X(SDL_GetWindowID) X(SDL_GetWindowFromID) X(SDL_SetWindowModalFor)                          \
  X(SDL_SetWindowInputFocus) X(SDL_GetWindowSurface) X(SDL_UpdateWindowSurface) X(SDL_GetWindowFlags)             \
  X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_FreeSurface) X(SDL_UpperBlit) X(SDL_SetSurfaceBlendMode)             \
  X(SDL_PollEvent) X(SDL_WaitEventTimeout) X(SDL_PushEvent) X(SDL_RegisterEvents) X(SDL_StartTextInput)           \
  X(SDL_GetNumVideoDisplays) X(SDL_GetDisplayBounds) X(SDL_GetDisplayUsableBounds) X(SDL_GetModState)             \
  X(SDL_CreateSystemCursor) X(SDL_SetCursor) X(SDL_FreeCursor) X(SDL_GetClipboardText) X(SDL_SetClipboardText)     \
  X(SDL_HasClipboardText) X(SDL_free) X(SDL_GetWindowSizeInPixels) X(SDL_SetWindowResizable)       \
  X(SDL_GetWindowTitle) X(SDL_GetKeyboardFocus) X(SDL_SetWindowIcon) X(SDL_GetWindowWMInfo)  \
  X(SDL_GetWindowBordersSize) X(SDL_PeepEvents)

struct TZvSdl {
#define ZV_SDL_MEMBER(N) decltype(&::N) N = nullptr;
  ZV_SDL_FUNCTIONS(ZV_SDL_MEMBER)
#undef ZV_SDL_MEMBER
};

// The table, the library opened on the first call; nullptr when it cannot
// be opened or lacks a function (the reason in AWhy).
const TZvSdl* ZvSdl(const char** AWhy = nullptr);
