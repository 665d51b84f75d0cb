// What the history dialog must know of the field whose history it edits:
// the value's data type and kinds, for a link field its class, code-list
// mask, forced flag, text field and code-list parameters, for an integer
// field its enumeration, and the minimal and viewed dates.
#pragma once

#include <memory>

#include "iBusinessFields.h"
#include "iZelvo.h"
#include "uParams.h"

class TStringList;
class TStrings;

class TZvHistoryFieldParameters : public TObject {
 public:
  TZvHistoryFieldParameters();
  ~TZvHistoryFieldParameters() override;

  // Every member of ASource (nothing for none).
  void Assign(TZvHistoryFieldParameters* ASource);
  void Clear();

  TZvDataType DataType() const { return fDataType; }
  void SetDataType(TZvDataType AValue) { fDataType = AValue; }
  TZvBusinessFieldKinds Kind() const { return fKind; }
  void SetKind(TZvBusinessFieldKinds AValue) { fKind = AValue; }
  bool IsObjectLink() const { return ZvHasFieldKind(fKind, fkObjectLink); }
  const IRef<IZvContext>& Context() const { return fContext; }
  void SetContext(const IRef<IZvContext>& AValue) { fContext = AValue; }
  const TGUID& CLSID() const { return fCLSID; }
  void SetCLSID(const TGUID& AValue) { fCLSID = AValue; }
  int32_t RollMask() const { return fRollMask; }
  void SetRollMask(int32_t AValue) { fRollMask = AValue; }
  bool ForcedField() const { return fForcedField; }
  void SetForcedField(bool AValue) { fForcedField = AValue; }
  const UnicodeString& TextField() const { return fTextField; }
  void SetTextField(const UnicodeString& AValue) { fTextField = AValue; }
  TStrings* ValidPars() const;
  TStrings* Items() const;
  TStrings* Values() const;
  void SetValidPars(TStrings* AValue);
  void SetItems(TStrings* AValue);
  void SetValues(TStrings* AValue);
  TDateTime MinDate() const { return fMinDate; }
  void SetMinDate(TDateTime AValue) { fMinDate = AValue; }
  TDateTime ViewedDate() const { return fViewedDate; }
  void SetViewedDate(TDateTime AValue) { fViewedDate = AValue; }

 private:
  TZvDataType fDataType = dtUnknown;
  TZvBusinessFieldKinds fKind = 0;
  IRef<IZvContext> fContext;
  TGUID fCLSID{};
  int32_t fRollMask = 0;
  bool fForcedField = false;
  UnicodeString fTextField;
  std::unique_ptr<TStringList> fValidPars, fItems, fValues;
  TDateTime fMinDate = 0, fViewedDate = 0;
};
