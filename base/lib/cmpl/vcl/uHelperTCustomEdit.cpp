#include "uHelperTCustomEdit.h"

#include "StdCtrls.h"
#include "uZCLEdit.h"

bool TCustomEditHelper::GetAutoSelect(TCustomEdit* AEdit) { return AEdit->AutoSelect(); }
void TCustomEditHelper::SetAutoSelect(TCustomEdit* AEdit, bool AValue) { AEdit->SetAutoSelect(AValue); }
bool TCustomEditHelper::GetAutoSize(TCustomEdit* AEdit) { return AEdit->AutoSize(); }
void TCustomEditHelper::SetAutoSize(TCustomEdit* AEdit, bool AValue) { AEdit->SetAutoSize(AValue); }
TFormBorderStyle TCustomEditHelper::GetBorderStyle(TCustomEdit* AEdit) { return AEdit->BorderStyle(); }
void TCustomEditHelper::SetBorderStyle(TCustomEdit* AEdit, TFormBorderStyle AValue) { AEdit->SetBorderStyle(AValue); }

void TCustomEditHelper::DBAwareKeyDown(TFieldDataLink* ALink, bool ABound, uint16_t AKey, uint8_t AShift) {
  ZvEditDBAwareKeyDown(ALink, ABound, AKey, AShift);
}

void TCustomEditHelper::DBAwareKeyPress(TCustomEdit* AEdit, TFieldDataLink* ALink, bool AValid, char16_t& AKey) {
  ZvEditDBAwareKeyPress(AEdit, ALink, AValid, AKey);
}
