// A canvas on a radio group's font, for measuring its options' texts.
#pragma once

#include "ExtCtrls.h"

class TCustomRadioGroupHelper {
 public:
  TCustomRadioGroupHelper() = delete;
  static int TextWidth(TCustomRadioGroup* AGroup, const UnicodeString& AText);
  static int TextHeight(TCustomRadioGroup* AGroup, const UnicodeString& AText);
};
