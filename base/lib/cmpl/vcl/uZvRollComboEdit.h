// The published code-list combo edit: its class as a packed GUID text in
// form files, the before-validate event and the roll's own parameters in
// every request it prepares, and a changed answer admitted.
#pragma once

#include "uZvCustRollComboEdit.h"

class TZvRollComboEdit : public TZvCustRollComboEdit {
 public:
  using TZvCustRollComboEdit::TZvCustRollComboEdit;

  // The class GUID in its 26-character packed form.
  UnicodeString ClassID() const;
  void SetClassID(const UnicodeString& AValue);

  bool PrepareWhispererParameters(TZvParameters* AParams, TZvValidate AType) override;
  void FillRollParameters(TZvParameters* AParams, const UnicodeString& AID, const UnicodeString& AText,
                          TZvValidate AType) override;
  bool AdmitChangeOnValidate() override { return true; }
};

void uZvRollComboEditInitialization();
void uZvRollComboEditFinalization();
