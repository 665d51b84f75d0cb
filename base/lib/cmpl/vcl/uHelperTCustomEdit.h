// Helper operations on the platform edit for other units: its protected
// settings (the setters are the platform's, with their side effects) and
// the data-bound key rules.
#pragma once

#include "System.h"

class TCustomEdit;
class TFieldDataLink;
enum class TFormBorderStyle;

class TCustomEditHelper {
 public:
  TCustomEditHelper() = delete;
  static bool GetAutoSelect(TCustomEdit* AEdit);
  static void SetAutoSelect(TCustomEdit* AEdit, bool AValue);
  static bool GetAutoSize(TCustomEdit* AEdit);
  static void SetAutoSize(TCustomEdit* AEdit, bool AValue);
  static TFormBorderStyle GetBorderStyle(TCustomEdit* AEdit);
  static void SetBorderStyle(TCustomEdit* AEdit, TFormBorderStyle AValue);
  // The rules of a bound edit (see ZvEditDBAwareKeyDown and ...KeyPress).
  static void DBAwareKeyDown(TFieldDataLink* ALink, bool ABound, uint16_t AKey, uint8_t AShift);
  static void DBAwareKeyPress(TCustomEdit* AEdit, TFieldDataLink* ALink, bool AValid, char16_t& AKey);
};
