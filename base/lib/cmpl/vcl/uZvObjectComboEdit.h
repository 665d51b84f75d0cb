// The roll combo edit on a field of a business object shown through an
// object data set: the roll's class and mask, multi-choice, the forced
// flag and prefilling come from the field's definition (dotted names go
// through the linked objects), and the business object adds its filter
// parameters to every roll request and hears every answer.
#pragma once

#include "uZvCustRollComboEdit.h"

struct IZvBusinessValidation;

class TZvObjectComboEdit : public TZvCustRollComboEdit {
 public:
  using TZvCustRollComboEdit::TZvCustRollComboEdit;

  // The class and mask of the field's roll (the null class when the field
  // has none or the data set cannot tell).
  void TakeRollClassFromField();

  void CheckClassID() override;
  TZvPrefillingMethod GetPrefilling() override;
  bool GetMultiChoice() override;
  bool GetForcedField() override;
  bool PrepareWhispererParameters(TZvParameters* AParams, TZvValidate AType) override;
  void FillRollParameters(TZvParameters* AParams, const UnicodeString& AID, const UnicodeString& AText,
                          TZvValidate AType) override;
  void DoAfterValidate(bool AResult, TZvParameters* AParams, TZvValidate AType) override;
  void Loaded() override;
  void DataFieldChanged() override;
  void DataSourceChanged() override;
  void ActiveChange() override;

 private:
  // The current object's validation of the field, asked anew each time:
  // none unbound, without a current object or when a link on the way of a
  // dotted field is empty.
  struct TFieldValidation {
    IRef<IZvBusinessValidation> Validation;
    int32_t Code = 0;
  };
  TFieldValidation CurrentFieldValidation();
};

void uZvObjectComboEditInitialization();
void uZvObjectComboEditFinalization();
