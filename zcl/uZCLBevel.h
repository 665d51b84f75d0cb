// The framework's bevel: the platform bevel drawn in one colour, so that it
// stays visible under every visual style (the platform's two-colour bevel
// vanishes on a dark custom style).
#pragma once

#include "ExtCtrls.h"

enum TZvBevelVisualStyle { bvsDefault, bvsVisibleInAllStyles };

class TZCLBevel : public TBevel {
 public:
  using TBevel::TBevel;
  TZvBevelVisualStyle VisualStyle() const { return FVisualStyle; }
  // Only stored: the next paint uses it.
  void SetVisualStyle(TZvBevelVisualStyle AValue) { FVisualStyle = AValue; }
  // The one colour every line is drawn in.
  TColor LineColor() const;
  void Paint() override;

 private:
  TZvBevelVisualStyle FVisualStyle = bvsDefault;
};

struct TZvEnumInfo;
const TZvEnumInfo& ZvBevelVisualStyleInfo();
// Registers the bevel's class with its published visual style.
void uZCLBevelInitialization();
void uZCLBevelFinalization();
