/*
 * Measures a text in pixels on a throwaway 1 by 1 bitmap given the group's font, so the group's
 * own canvas is not needed.
 */
#include "uHelperTCustomRadioGroup.h"

#include "VclGraphics.h"

int TCustomRadioGroupHelper::TextWidth(TCustomRadioGroup* AGroup, const UnicodeString& AText) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&AGroup->Font());
  return scratch.Canvas().TextWidth(AText);
}

int TCustomRadioGroupHelper::TextHeight(TCustomRadioGroup* AGroup, const UnicodeString& AText) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&AGroup->Font());
  return scratch.Canvas().TextHeight(AText);
}
