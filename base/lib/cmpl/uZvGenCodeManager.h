// The record-code generator: a code is a prefix, a counting body and a
// suffix of fixed widths, described by the business class's formula. New
// codes follow the highest code of the series in the database (asked through
// a persist action of the class) or the last code the series' store handed
// out, whichever is higher; the virtual mode counts from a body the caller
// gives, without the database (the formula dialog's preview).
#pragma once

#include <functional>
#include <memory>

#include "Classes.h"
#include "iCodeGenerators.h"
#include "iObjectSpaces.h"

class TZvParameters;

class TZvGenCodeManager : public TObject {
 public:
  TZvGenCodeManager();
  ~TZvGenCodeManager() override;
  TZvGenCodeManager(const TZvGenCodeManager&) = delete;
  TZvGenCodeManager& operator=(const TZvGenCodeManager&) = delete;

  // Binds the generator to a business class: its persistence class, code
  // settings, series store and formula.
  void Initialize(const TGUID& ACOMCLSID, const IRef<IZvObjectSpace>& AObjectSpace,
                  TZvParameters* AnAdditionalParams);
  void InitNewIdentity();
  void Assign(const TZvGenCodeManager* ASourceGenCodeManager);

  UnicodeString GetFormula() const;
  void SetFormula(const UnicodeString& AData);
  bool EditStructure(TComponent* AParentForm, bool AAlwaysEnabled);
  int32_t GetMaxLen() const;
  bool IsValidCodeByFormula(const UnicodeString& ACode) const;
  UnicodeString GetCodeMask() const;
  bool CanGenerate() const;

  bool GetCodes(int32_t ACount, TZvParameters* AParams, bool ACanGetLastCode, bool ACanUpdateLastCode);
  UnicodeString GetCode(bool ACanGetLastCode, bool ACanUpdateLastCode);
  bool GetVirtualCodes(int32_t ACount, TZvParameters* AParams, const UnicodeString& ABaseBody);
  UnicodeString GetVirtualCode(const UnicodeString& ABaseBody);
  UnicodeString GetVirtualCode();

  UnicodeString GenNextCode(const UnicodeString& ACode) const;
  UnicodeString GenPrevCode(const UnicodeString& ACode) const;
  UnicodeString ReconstructCodeByBody(const UnicodeString& ACode, const UnicodeString& ABody) const;
  UnicodeString ReconstructCodeWithNewPrefix(const UnicodeString& ACode, const UnicodeString& APrefix);
  UnicodeString ReconstructCodeWithNewSuffix(const UnicodeString& ACode, const UnicodeString& ASuffix);

  UnicodeString GetLastCode() const;
  void SetLastCode(const UnicodeString& ALastCode);
  void ActualizeLastCodeGenerator();
  UnicodeString GetLastByCodeFormula(UnicodeString& ACode, UnicodeString& AName, UnicodeString& ADescendant,
                                     bool& AHidden, bool& AIsAncestor);

  // The parts of a code, as the formula places them.
  UnicodeString GetPrefixStr() const;
  UnicodeString GetSuffixStr() const;
  UnicodeString DecodePrefix(const UnicodeString& ACode) const;
  UnicodeString DecodeBody(const UnicodeString& ACode) const;
  UnicodeString DecodeSuffix(const UnicodeString& ACode) const;
  UnicodeString ReconstructBody(const UnicodeString& ABody) const;

  const UnicodeString& PrefixStr() const { return fPrefixStr; }
  void SetPrefixStr(const UnicodeString& AValue) { fPrefixStr = AValue; }
  int32_t PrefixLen() const { return fPrefixLen; }
  void SetPrefixLen(int32_t AValue) { fPrefixLen = AValue; }
  bool CanChangePrefix() const { return fCanChangePrefix; }
  void SetCanChangePrefix(bool AValue) { fCanChangePrefix = AValue; }
  int32_t BodyCodeLen() const { return fBodyCodeLen; }
  void SetBodyCodeLen(int32_t AValue) { fBodyCodeLen = AValue; }
  const UnicodeString& SuffixStr() const { return fSuffixStr; }
  void SetSuffixStr(const UnicodeString& AValue) { fSuffixStr = AValue; }
  int32_t SuffixLen() const { return fSuffixLen; }
  void SetSuffixLen(int32_t AValue) { fSuffixLen = AValue; }
  bool CanChangeSuffix() const { return fCanChangeSuffix; }
  void SetCanChangeSuffix(bool AValue) { fCanChangeSuffix = AValue; }
  bool SuffixGenCode() const { return fSuffixGenCode; }
  void SetSuffixGenCode(bool AValue) { fSuffixGenCode = AValue; }
  bool IsUsed() const { return fIsUsed; }
  void SetIsUsed(bool AValue) { fIsUsed = AValue; }
  const UnicodeString& VirtualBody() const { return fVirtualBody; }
  void SetVirtualBody(const UnicodeString& AValue) { fVirtualBody = AValue; }
  UnicodeString Formula() const { return GetFormula(); }
  void SetFormulaText(const UnicodeString& AValue) { SetFormula(AValue); }

  const TGUID& COMCLSID() const { return fCOMCLSID; }
  const TGUID& PersistClass() const { return fPersistClass; }
  const IRef<IZvObjectSpace>& ObjectSpace() const { return fObjectSpace; }
  int32_t Action() const { return fAction; }
  int32_t FieldCode() const { return fFieldCode; }
  TZvParameters* AdditionalParams() const { return fAdditionalParams.get(); }

  // The formula dialog, registered by the unit that has windows: it edits
  // AFormula in place and answers whether the user confirmed.
  using TFormulaDialog = std::function<bool(TComponent* AParentForm, UnicodeString& AFormula, const TGUID& ACOMCLSID,
                                            const IRef<IZvObjectSpace>& AObjectSpace, bool AAlwaysEnabled)>;
  static void SetFormulaDialog(TFormulaDialog ADialog);

 private:
  // The first code of a run, after the highest of the series the mask
  // selects (or the virtual body); empty when the series is full.
  UnicodeString FirstCode(const UnicodeString& AMask, bool& AOk);
  IRef<IZvObjectSpaceClassServices> ClassServices() const;
  void AddInputs(const IRef<IZvPersistAction>& AAction, const UnicodeString& AMask, bool AUnstable) const;
  template <class F>
  auto Virtually(F&& AWork);

  bool fLoadFormula = false;
  int32_t fAction = 0;
  IRef<IZvObjectSpace> fObjectSpace;
  TGUID fPersistClass{};
  UnicodeString fPrefixStr;
  int32_t fPrefixLen = 0;
  bool fCanChangePrefix = false;
  int32_t fBodyCodeLen = 0;
  UnicodeString fSuffixStr;
  int32_t fSuffixLen = 0;
  bool fCanChangeSuffix = false;
  bool fSuffixGenCode = false;
  bool fVirtualCode = false;
  UnicodeString fVirtualBody;
  bool fIsUsed = false;
  int32_t fFieldCode = 0;
  TGUID fCOMCLSID{};
  std::unique_ptr<TZvParameters> fAdditionalParams;
  IRef<IZvCodeGenerators> fCodeGenerators;
};

// The class whose records name their successor: the last code's record may
// be an ancestor, and its successor's name is looked up.
inline constexpr TGUID ZvCodeSuccessorClass{0xDFA429EA, 0xA47D, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
