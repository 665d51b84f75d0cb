// The entry control of a record code. For a new record whose class
// generates codes it shows the prefix, body and suffix as edits of their own,
// filled from the generator; for a stored record or a free code it shows one
// edit for the whole code.
#pragma once

#include <memory>

#include "DB.h"
#include "uZvEdit.h"
#include "uZvGenCodeManager.h"
#include "uZvPanel.h"

class TZvCustCodeEdit : public TZvPanel {
 public:
  explicit TZvCustCodeEdit(TComponent* AOwner);
  ~TZvCustCodeEdit() override;

  UnicodeString Formula();
  void SetFormula(const UnicodeString& AValue);
  TZvGenCodeManager* GenCodeManager();
  void SetGenCodeManager(const TZvGenCodeManager* AValue);
  bool IsNewCode() const { return fIsNewCode; }
  void SetIsNewCode(bool AValue);
  bool SelectByClick() const { return fSelectByClick; }
  void SetSelectByClick(bool AValue) { fSelectByClick = AValue; }
  TZvEdit* PrefixEdit() const { return fPrefixEdit; }
  TZvEdit* BodyEdit() const { return fBodyEdit; }
  TZvEdit* SuffixEdit() const { return fSuffixEdit; }
  TZvEdit* CodeEdit() const { return fCodeEdit; }
  TWinControl* ParentPanel() const { return fParentPanel; }
  void SetParentPanel(TWinControl* AValue) { fParentPanel = AValue ? AValue : this; }
  int LeftOffset() const { return fLeftOffset; }
  void SetLeftOffset(int AValue) { fLeftOffset = AValue; }

  TDataSource* DataSource() const { return fDataSource; }
  void SetDataSource(TDataSource* AValue);
  const UnicodeString& DataFieldPrefix() const { return fDataFieldPrefix; }
  void SetDataFieldPrefix(const UnicodeString& AValue);
  const UnicodeString& DataFieldBody() const { return fDataFieldBody; }
  void SetDataFieldBody(const UnicodeString& AValue);
  const UnicodeString& DataFieldSuffix() const { return fDataFieldSuffix; }
  void SetDataFieldSuffix(const UnicodeString& AValue);
  const UnicodeString& DataFieldCode() const { return fDataFieldCode; }
  void SetDataFieldCode(const UnicodeString& AValue);

  TZvNotifyEvent OnChangeAnyEdit;
  TZvNotifyEvent OnExitAnyEdit;

  // The code the part edits make; empty while none exists.
  UnicodeString Code();
  void GenerateCode();
  void GenerateNewCode();
  void GenerateVirtualCode(const UnicodeString& ALastBody);
  void GenerateVirtualCode();
  void BeginUpdate() { ++fNumUpdate; }
  void EndUpdate();
  void SetFocus() override;

  void OnChangeEdit(TObject* Sender);
  void OnClickEdit(TObject* Sender);
  virtual void OnKeyDownEdit(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void OnEnterEdit(TObject* ASender);
  void OnExitEdit(TObject* ASender);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void RebuildEdits();
  void ShowCodeInEdits(const UnicodeString& ACode, bool AWithPrefixAndSuffix);
  // The information box of Ctrl+Shift+P: the record holding the series'
  // last code.
  UnicodeString LastRecordText();

 private:
  TZvEdit* NewPartEdit(const UnicodeString& AField);
  void FreeEdit(TZvEdit*& AEdit);
  int CharsWidth(TZvEdit* AEdit, int ACount);

  std::unique_ptr<TZvGenCodeManager> fGenCodeManager;
  TZvEdit* fPrefixEdit = nullptr;
  TZvEdit* fBodyEdit = nullptr;
  TZvEdit* fSuffixEdit = nullptr;
  TZvEdit* fCodeEdit = nullptr;
  bool fIsNewCode = true;
  bool fSelectByClick = false;
  int fNumUpdate = 0;
  TWinControl* fParentPanel = nullptr;
  int fLeftOffset = 0;
  TDataSource* fDataSource = nullptr;
  UnicodeString fDataFieldPrefix;
  UnicodeString fDataFieldBody;
  UnicodeString fDataFieldSuffix;
  UnicodeString fDataFieldCode;
};

class TZvCodeEdit : public TZvCustCodeEdit {
 public:
  using TZvCustCodeEdit::TZvCustCodeEdit;
  int PrefixLen() { return GenCodeManager()->PrefixLen(); }
  void SetPrefixLen(int AValue);
  int SuffixLen() { return GenCodeManager()->SuffixLen(); }
  void SetSuffixLen(int AValue);
  int BodyLen() { return GenCodeManager()->BodyCodeLen(); }
  void SetBodyLen(int AValue);
};

// The business classes whose last-code box names its fields its own way.
inline constexpr TGUID ZvCodeEditPersonClass{0x7F536A45, 0x4641, 0x11D6, {0xBF, 0xB8, 0x00, 0x20, 0xAF, 0xF9, 0x25, 0x37}};
inline constexpr TGUID ZvCodeEditNamedClass{0xFF6EC540, 0xCE88, 0x11D3, {0x90, 0x5C, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}};
inline constexpr TGUID ZvCodeEditInventoryClasses[] = {
    {0x259728C0, 0x0C09, 0x11D5, {0x84, 0x9F, 0x00, 0x10, 0x5A, 0xD7, 0xF7, 0xB9}},
    {0xBD708922, 0x3D73, 0x11D5, {0x86, 0x4A, 0x00, 0x10, 0x5A, 0xD4, 0xEE, 0xE5}},
    {0xFB4FE301, 0x2C54, 0x11D6, {0x84, 0xA1, 0x00, 0x10, 0x5A, 0xD7, 0xF7, 0xB9}},
};
