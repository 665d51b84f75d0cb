// Helper operations on the platform mask edit for other units.
#pragma once

class TCustomMaskEdit;

class TCustomMaskEditHelper {
 public:
  TCustomMaskEditHelper() = delete;
  static int GetMaxLength(TCustomMaskEdit* AEdit);
  static void SetMaxLength(TCustomMaskEdit* AEdit, int AValue);
};
