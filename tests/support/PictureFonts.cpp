/*
 * Swaps in one shared metrics object, built on first use; the destructor reinstates what the swap
 * returned.
 */
#include "PictureFonts.h"

#include "PangoText.h"

namespace {
TZvPangoTextMetrics& PictureMetrics() {
  static TZvPangoTextMetrics metrics(ZvProjectFontConfigFile());
  return metrics;
}
}  // namespace

TZvPictureFonts::TZvPictureFonts() : fOld(ZvSetTextMetrics(&PictureMetrics())) {}
TZvPictureFonts::~TZvPictureFonts() { ZvSetTextMetrics(static_cast<TZvTextMetrics*>(fOld)); }
