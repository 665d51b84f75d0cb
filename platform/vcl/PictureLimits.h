#pragma once
// How large a picture read from bytes may be. The readers of every format
// ask ZvPictureFits before they make anything of the claimed size.
#include <cstdint>

// The most pixels a picture read from bytes may have (and 32,767 a side);
// stored pictures and those of reports, which come from outside, are read
// under the lower bound of kZvStoredPictureMaxPixels.
inline constexpr uint64_t kZvPictureMaxPixels = uint64_t{1} << 28;
inline constexpr uint64_t kZvStoredPictureMaxPixels = uint64_t{1} << 26;
// Whether a picture of the size may be read on this thread.
bool ZvPictureFits(uint64_t AWidth, uint64_t AHeight);
// While it lives, pictures read on this thread have at most APixels (a
// bound only lowers the one in force).
class TZvPictureLimit {
 public:
  explicit TZvPictureLimit(uint64_t APixels);
  ~TZvPictureLimit();
  TZvPictureLimit(const TZvPictureLimit&) = delete;
  TZvPictureLimit& operator=(const TZvPictureLimit&) = delete;

 private:
  uint64_t fSaved;
};
