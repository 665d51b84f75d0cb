// Text metrics shaped by pango (harfbuzz) over the project's pinned fonts:
// a fontconfig file listing only the Liberation and DejaVu folders, with
// the framework's family names mapped onto them. Canvases draw every text
// through it; installed as ZvTextMetrics() it also measures (pictures),
// while tests that assert widths keep the fixed metrics.
#pragma once

#include <memory>
#include <string>

#include "Canvas.h"

typedef struct _cairo_surface cairo_surface_t;

class TZvPangoTextMetrics : public TZvTextMetrics {
 public:
  // AConfigFile: the fontconfig file; EZvFontConfig when it cannot be read.
  explicit TZvPangoTextMetrics(const std::string& AConfigFile);
  ~TZvPangoTextMetrics() override;
  TZvPangoTextMetrics(const TZvPangoTextMetrics&) = delete;
  TZvPangoTextMetrics& operator=(const TZvPangoTextMetrics&) = delete;

  // Logical width of the shaped text in pixels.
  int TextWidth(const TFont& AFont, StringView AText) override;
  // Height of one line in pixels.
  int TextHeight(const TFont& AFont) override;
  // One line with its top-left at the surface point, in the font's colour,
  // clipped to the surface rectangle (grey antialiasing, no hinting, so a
  // picture is the same wherever the pinned fonts are).
  void Draw(cairo_surface_t* ASurface, const TFont& AFont, StringView AText, int X, int Y, const TRect& AClip);
  // The family the font resolves to among the pinned fonts.
  UnicodeString ResolvedFamily(const TFont& AFont);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
};

ZRL_DECLARE_EXCEPTION(EZvFontConfig, Exception);

// The project's fontconfig file written by the build (beside the binaries).
std::string ZvProjectFontConfigFile();

// Draws through one shared pango backend over the project's fonts, made
// on first use; false when those fonts cannot be loaded.
bool ZvDrawPangoText(cairo_surface_t* ASurface, const TFont& AFont, StringView AText, int X, int Y,
                     const TRect& AClip);
// Gives back the shared drawing backend (made again when needed); true
// when there was one.
bool ZvReleasePangoDrawing();

// How many pango text metrics are alive: their font maps hold cairo fonts,
// so cairo's static caches cannot be reset while any is.
int ZvLivePangoTextMetrics();
