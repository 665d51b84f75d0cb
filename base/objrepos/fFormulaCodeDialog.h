// The dialog that edits a business class's code formula: whether codes are
// generated, the prefix and suffix with their lengths and permissions and
// the body length, each kept within the class's code field, with a preview
// of the first code.
#pragma once

#include <memory>

#include "fModalDialog.h"
#include "uZvGenCodeManager.h"

class TZvCheckBox;
class TZvGroupBox;
class TZvLabel;
class TZvEdit;
class TZvNumEdit;

class TZvFormulaCodeDialog : public TModalDialog {
 public:
  explicit TZvFormulaCodeDialog(TComponent* AOwner);
  ~TZvFormulaCodeDialog() override;

  TZvPanel* pnTop;
  TZvCheckBox* chkIsUsed;
  TZvGroupBox* GroupBox1;
  TZvLabel* lblPrefixLen;
  TZvNumEdit* edPrefixLen;
  TZvLabel* lblPrefix;
  TZvEdit* edPrefix;
  TZvCheckBox* chkCanChangePrefix;
  TZvGroupBox* gbBodyLen;
  TZvLabel* lblBodyLen;
  TZvNumEdit* edBodyLen;
  TZvGroupBox* GroupBox2;
  TZvLabel* lblSuffixLen;
  TZvNumEdit* edSuffixLen;
  TZvLabel* lblSuffix;
  TZvEdit* edSuffix;
  TZvCheckBox* chkCanChangeSuffix;
  TZvCheckBox* chkSuffixGenCode;
  TZvGroupBox* gbPreview;
  TZvLabel* lblPreview;
  TZvLabel* lblRestChars;

  TZvGenCodeManager* GenCodeManager();
  void InitSelf(const UnicodeString& AFormulaCode, const TGUID& ACOMCLSID, const IRef<IZvObjectSpace>& AObjectSpace);

  void edPrefixChange(TObject* Sender);
  void edSuffixChange(TObject* Sender);
  void edPrefixLenChange(TObject* Sender);
  void edSuffixLenChange(TObject* Sender);
  void edBodyLenChange(TObject* Sender);
  void chkIsUsedClick(TObject* Sender);
  void chkCanChangePrefixClick(TObject* Sender);
  void chkCanChangeSuffixClick(TObject* Sender);
  void chkSuffixGenCodeClick(TObject* Sender);
  void UpdatePreview();

 protected:
  bool Validate() override;

 private:
  void LengthTooLong();
  void PartLenChange(TZvNumEdit* AEdit, TZvEdit* AText, bool APrefix);
  void PartTextChange(TZvEdit* AText, bool APrefix);

  UnicodeString fFormulaCode;
  TGUID fCOMCLSID{};
  std::unique_ptr<TZvGenCodeManager> fGenCodeManager;
  IRef<IZvObjectSpace> fObjectSpace;
  bool fCreating = true;
  int fLocks = -1;
};

// Edits AFormula for the class; true with the new formula on OK. With
// AAlwaysEnabled generation cannot be switched off.
bool ZvFormulaCodeDialog(UnicodeString& AFormula, const TGUID& ACOMCLSID, const IRef<IZvObjectSpace>& AObjectSpace,
                         TComponent* AParentForm, bool AAlwaysEnabled);

// The unit's start lets the record-code generator open this dialog.
void fFormulaCodeDialogInitialization();
void fFormulaCodeDialogFinalization();
