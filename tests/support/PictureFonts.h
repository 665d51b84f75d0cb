// The fonts pictures are painted with (no test framework needed, so
// benchmarks use it too).
#pragma once

// Installs the pango text metrics over the pinned fonts while it lives, so
// what is laid out is measured as it is drawn.
class TZvPictureFonts {
 public:
  TZvPictureFonts();
  ~TZvPictureFonts();
  TZvPictureFonts(const TZvPictureFonts&) = delete;
  TZvPictureFonts& operator=(const TZvPictureFonts&) = delete;

 private:
  void* fOld;
};
