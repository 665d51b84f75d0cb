#include "uHelperTCustomMaskEdit.h"

#include "Mask.h"

int TCustomMaskEditHelper::GetMaxLength(TCustomMaskEdit* AEdit) { return AEdit->MaxLength(); }
void TCustomMaskEditHelper::SetMaxLength(TCustomMaskEdit* AEdit, int AValue) { AEdit->SetMaxLength(AValue); }
