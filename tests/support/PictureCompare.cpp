/*
 * Paints a control into an off-screen canvas and judges the pixels against a stored picture, or
 * stores them as the new reference when the environment asks for it. The comparison loads the
 * reference, requires equal sizes, then counts pixels beyond the tolerance while it fills a
 * difference canvas in the same pass. Pictures are written out only on failure, and the returned
 * assertion result carries their paths.
 */
#include "PictureCompare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Forms.h"
#include "VclGraphics.h"
#include "ZvWindowFrame.h"

namespace {

int Channel(uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// The largest difference of the three colour channels, not their sum: 0x102030 against 0x122838
// differs by 2, 8 and 8, which gives 8. The top byte is ignored.
int Delta(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, s) - Channel(b, s)));
  return d;
}

void SaveCanvas(TZvCanvas& C, const std::filesystem::path& AFile) {
  TPicture p;
  p.Bitmap().SetSize(C.Width(), C.Height());
  for (int y = 0; y < C.Height(); ++y) std::copy_n(C.PixelRow(y), C.Width(), p.Bitmap().ScanLine(y));
  p.SaveToFile(U16(AFile.string()));
}

}  // namespace

::testing::AssertionResult ZvPictureMatchesFile(TZvCanvas& AActual, const std::string& AReference,
                                                const std::string& AOutFolder, TZvPictureTolerance ATolerance) {
  std::filesystem::path reference = AReference, out = AOutFolder;
  std::filesystem::create_directories(out);
  std::string stem = reference.stem().string();
  std::filesystem::path actualFile = out / (stem + ".actual.png"), diffFile = out / (stem + ".diff.png");
  // Pictures left by an earlier failure go first, so after a pass none remain under this stem.
  std::filesystem::remove(actualFile);
  std::filesystem::remove(diffFile);
  TPicture ref;
  try {
    ref.LoadFromFile(U16(reference.string()));
  } catch (const Exception& e) {
    SaveCanvas(AActual, actualFile);
    return ::testing::AssertionFailure() << "no reference " << reference << " (" << U8(e.Message())
                                         << "); the picture painted: " << actualFile;
  }
  TBitmap& b = ref.Bitmap();
  // The loop below indexes both pictures by the canvas's width and height, so unequal sizes must
  // return before it.
  if (b.Width() != AActual.Width() || b.Height() != AActual.Height()) {
    SaveCanvas(AActual, actualFile);
    return ::testing::AssertionFailure() << "size " << AActual.Width() << "x" << AActual.Height() << " against "
                                         << b.Width() << "x" << b.Height() << " of " << reference
                                         << "; the picture painted: " << actualFile;
  }
  TZvCanvas diff(AActual.Width(), AActual.Height(), clWhite);
  int differing = 0, worst = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < AActual.Height(); ++y) {
    uint32_t* a = AActual.PixelRow(y);
    uint32_t* r = b.ScanLine(y);
    uint32_t* d = diff.PixelRow(y);
    for (int x = 0; x < AActual.Width(); ++x) {
      int delta = Delta(a[x] & 0xFFFFFF, r[x] & 0xFFFFFF);
      worst = std::max(worst, delta);
      // A difference equal to the tolerance still matches: with 24, a delta of 24 passes and 25
      // counts.
      if (delta > ATolerance.Channel) {
        if (differing++ == 0) firstX = x, firstY = y;
        d[x] = 0xFF0000;
      } else {
        // A faded copy, so the red marks show where they lie.
        uint32_t p = a[x];
        // Each channel lands between 192 (from 0) and 255 (from 255: 192 + 63), so it never
        // carries into its neighbour.
        d[x] = ((0xC0 + Channel(p, 16) / 4) << 16) | ((0xC0 + Channel(p, 8) / 4) << 8) | (0xC0 + Channel(p, 0) / 4);
      }
    }
  }
  diff.MarkDirty();
  if (differing <= kZvPictureDifferingPixels) return ::testing::AssertionSuccess();
  SaveCanvas(AActual, actualFile);
  SaveCanvas(diff, diffFile);
  return ::testing::AssertionFailure() << differing << " pixels differ from " << reference << " by more than "
                                       << ATolerance.Channel << " (worst " << worst << ", first at " << firstX
                                       << "," << firstY << "); painted: " << actualFile << ", difference: "
                                       << diffFile;
}

// The paint target is shared state, so the old one is put back on both the normal and the throwing
// path. RDW_UPDATENOW makes the painting happen before RedrawWindow returns, while the canvas is
// still the target.
void ZvPaintControl(TWinControl* AControl, TZvCanvas& ACanvas) {
  TZvCanvas* oldTarget = ZvPaintTarget();
  TPoint oldOrigin = ZvPaintTargetOrigin();
  ZvSetPaintTarget(&ACanvas, AControl->ClientToScreen(TPoint{0, 0}));
  try {
    RedrawWindow(AControl->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  } catch (...) {
    ZvSetPaintTarget(oldTarget, oldOrigin);
    throw;
  }
  ZvSetPaintTarget(oldTarget, oldOrigin);
}

::testing::AssertionResult ZvControlMatchesPicture(TWinControl* AControl, const std::string& AReference,
                                                   const std::string& AOutFolder) {
  // Must outlive the painting below, as its destructor puts the earlier text metrics back.
  TZvPictureFonts fonts;
  // A form's picture is its client area: the frame round it is the desktop's.
  const TRect frame = ZvWindowFrame(AControl->Handle());
  TZvCanvas image(AControl->Width() - frame.Left - frame.Right, AControl->Height() - frame.Top - frame.Bottom, clWhite);
  ZvPaintControl(AControl, image);
  // Only the exact value "1" updates; this path succeeds without comparing anything.
  if (const char* update = std::getenv("OLVAR_UPDATE_PICTURES"); update && std::string(update) == "1") {
    std::filesystem::path reference = AReference;
    std::filesystem::create_directories(reference.parent_path());
    SaveCanvas(image, reference);
    return ::testing::AssertionSuccess();
  }
  return ZvPictureMatchesFile(image, AReference, AOutFolder,
                              TZvPictureTolerance{24});
}
