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

// How many pixels of any picture may differ beyond the channel tolerance:
// one fixed few for every check, whatever the picture's size, below the
// shortest stroke a regression erases (a letter's accelerator underline
// is 5 to 8 pixels). A share of the picture would let a missing underline,
// frame or a list item's text pass in a large picture.
inline constexpr int kZvPictureDifferingPixels = 4;

struct TZvPictureTolerance {
  int Channel = 40;       // largest difference of one colour channel that still matches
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

// The control painted (with its children, the pinned fonts) against the
// reference AReference: a pixel differs when a channel differs by more
// than 24, and at most kZvPictureDifferingPixels of them may. With
// OLVAR_UPDATE_PICTURES=1 the picture painted becomes the reference (for
// review; never set in CI).
::testing::AssertionResult ZvControlMatchesPicture(TWinControl* AControl, const std::string& AReference,
                                                   const std::string& AOutFolder);
// ZvExpectPicture(control, name): against "pictures/<name>.png" beside the
// test's source file (tests/<program>/pictures), failures into the build
// folder "pictures/".
#ifdef OLVAR_BINARY_DIR
#define ZvExpectPicture(AControl, AName)                                                                        \
  EXPECT_TRUE(ZvControlMatchesPicture(                                                                          \
      (AControl), std::string(__FILE__).substr(0, std::string(__FILE__).find_last_of('/')) + "/pictures/" +     \
                      std::string(AName) + ".png",                                                              \
      std::string(OLVAR_BINARY_DIR) + "/pictures"))
#endif

// Paints the control (with its children) into a canvas of its size, the
// whole control invalidated and painted at once.
void ZvPaintControl(TWinControl* AControl, TZvCanvas& ACanvas);

