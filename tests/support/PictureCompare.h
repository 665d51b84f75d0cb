// Pixel checks of painted pictures against reviewed reference PNGs kept
// with the tests. A channel may differ by the tolerance (antialiased
// glyph edges); anything more fails, and the failure writes the new
// picture and a difference picture (differing pixels red on a faded copy)
// into the build folder "pictures/" and names both in the message.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "PictureFonts.h"

class TZvCanvas;
class TWinControl;

struct TZvPictureTolerance {
  int Channel = 40;       // largest difference of one colour channel that still matches
  int Pixels = 0;         // pixels allowed beyond it
};

// The reference file against the canvas's pixels; a failure's pictures
// go into AOutFolder.
::testing::AssertionResult ZvPictureMatchesFile(TZvCanvas& AActual, const std::string& AReference,
                                                const std::string& AOutFolder, TZvPictureTolerance ATolerance);
// The reference APath relative to the source tree (e.g.
// "tests/pictures/data/gallery-off.png"), failures into the build folder.
#ifdef OLVAR_SOURCE_DIR
inline ::testing::AssertionResult ZvPictureMatches(TZvCanvas& AActual, const std::string& APath,
                                                   TZvPictureTolerance ATolerance = {}) {
  return ZvPictureMatchesFile(AActual, std::string(OLVAR_SOURCE_DIR) + "/" + APath,
                              std::string(OLVAR_BINARY_DIR) + "/pictures", ATolerance);
}
#endif

// Paints the control (with its children) into a canvas of its size, the
// whole control invalidated and painted at once.
void ZvPaintControl(TWinControl* AControl, TZvCanvas& ACanvas);

