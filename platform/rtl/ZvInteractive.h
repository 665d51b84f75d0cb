// Whether the run has a user who reads and clicks: the host opening the
// driver's settings dialog, a visible send or receive. The window layer
// shows its forms on the user's desktop only then; the layers below it say
// so without knowing of windows.
#pragma once

#include <cstdint>

// Runs inside a scope have a user; scopes nest (any thread).
class TZvInteractiveScope {
 public:
  TZvInteractiveScope();
  ~TZvInteractiveScope();
  TZvInteractiveScope(const TZvInteractiveScope&) = delete;
  TZvInteractiveScope& operator=(const TZvInteractiveScope&) = delete;
};
bool ZvInteractive();
// Counts the stretches with a user (each outermost scope begins one).
uint64_t ZvInteractiveStretch();
