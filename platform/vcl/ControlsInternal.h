// What the source files of the controls share: the stamp of the
// alignment runs and the control holding the mouse capture (defined in
// Controls.cpp, in a namespace of their own since the files compile in
// batches with others).
#pragma once

#include <atomic>
#include <cstdint>

#include "Controls.h"

namespace zv_controls {
extern std::atomic<uint64_t> gAlignStamp;
extern TControl* gCaptureControl;  // holding the capture
}  // namespace zv_controls

// A control going: the mouse's last press forgets it (Forms.cpp), so that
// a new control made at its address is not taken for the same one and a
// first press on it for the second of a double click.
void ZvMousePressForget(TControl* AControl);

// The frame and caption round the client area of a top-level form (its
// window's, else those its border style gives); none for any other control
// (Forms.cpp).
TRect ZvTopLevelFrame(const TControl* AControl);

using zv_controls::gAlignStamp;
using zv_controls::gCaptureControl;
