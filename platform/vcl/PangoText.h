// Text metrics shaped by pango (harfbuzz) over the project's pinned fonts:
// a fontconfig file listing only the Liberation and DejaVu folders, with
// the framework's family names mapped onto them. Serves review pictures
// and shaping; tests that assert widths keep the fixed metrics.
#pragma once

#include <memory>
#include <string>

#include "Controls.h"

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
  // The family the font resolves to among the pinned fonts.
  UnicodeString ResolvedFamily(const TFont& AFont);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
};

ZRL_DECLARE_EXCEPTION(EZvFontConfig, Exception);

// The project's fontconfig file written by the build (beside the binaries).
std::string ZvProjectFontConfigFile();

// How many pango text metrics are alive: their font maps hold cairo fonts,
// so cairo's static caches cannot be reset while any is.
int ZvLivePangoTextMetrics();
