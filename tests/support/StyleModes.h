// The three style modes a control's pictures are checked in: styles off,
// the system style, and the product's own custom style from its style file.
// The custom style is loaded once per object and unregistered with it.
#pragma once

#include <functional>
#include <vector>

#include "uKvorStylesACe.h"

class TZvStyleModes {
 public:
  struct TMode {
    const char* Name;
    std::function<void()> Switch;
  };
  TZvStyleModes() { fKvor.LoadFromFile(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/KVOR_Brix.vsf"); }
  ~TZvStyleModes() {
    TStyleManager::SetStyle(nullptr);
    TStyleManager::UnRegisterStyle(&fKvor);
  }
  TZvStyleModes(const TZvStyleModes&) = delete;
  TZvStyleModes& operator=(const TZvStyleModes&) = delete;

  std::vector<TMode> Modes() {
    return {{"off", [] { TStyleManager::SetStyle(nullptr); }},
            {"system", [] { TStyleManager::SetSystemStyleEnabled(true); }},
            {"custom", [this] { TStyleManager::SetStyle(&fKvor); }}};
  }
  TZvKvorStyle& Kvor() { return fKvor; }

 private:
  TZvKvorStyle fKvor;
};
