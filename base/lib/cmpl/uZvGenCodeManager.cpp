#include "uZvGenCodeManager.h"

#include <utility>

#include "iBusinessStructure.h"
#include "iPersistActions.h"
#include "iZRLGuids.h"
#include "iZelvo.h"
#include "uBusinessStructure.h"
#include "uCoreFunc.h"
#include "uParams.h"
#include "uRowBuffer.h"

namespace {

// No code field is this long. A stored formula may say anything: a length
// past it (or below zero) would have every padded part and mask built that
// many characters long, gigabytes for a damaged number.
constexpr int32_t kMaxCodePartLen = 1000;

// A length field of the formula: a decimal integer from 0 to the limit;
// anything else is the formula's conversion error.
int32_t FormulaLength(const UnicodeString& AField) {
  const int32_t value = StrToInt(AField);
  if (value < 0 || value > kMaxCodePartLen)
    throw EConvertError(u"'" + AField + u"' is not a valid length of a code part");
  return value;
}

TZvGenCodeManager::TFormulaDialog& CodeFormulaDialog() {
  static TZvGenCodeManager::TFormulaDialog dialog;
  return dialog;
}

UnicodeString CodePadRight(const UnicodeString& AText, int32_t ALen) {
  if (ALen <= 0) return UnicodeString();
  const auto len = static_cast<size_t>(ALen);
  if (AText.size() >= len) return AText.substr(0, len);
  return AText + UnicodeString(len - AText.size(), u' ');
}

UnicodeString CodePadLeftZeros(const UnicodeString& AText, int32_t ALen) {
  if (ALen <= 0) return UnicodeString();
  const auto len = static_cast<size_t>(ALen);
  if (AText.size() >= len) return AText.substr(0, len);
  return UnicodeString(len - AText.size(), u'0') + AText;
}

// Characters AFrom.. of the code (1-based), at most ACount of them.
UnicodeString CodeSlice(const UnicodeString& ACode, int32_t AFrom, int32_t ACount) {
  if (ACount <= 0 || AFrom < 1 || static_cast<size_t>(AFrom) > ACode.size()) return UnicodeString();
  return ACode.substr(static_cast<size_t>(AFrom - 1), static_cast<size_t>(ACount));
}

const char16_t* FormulaYesNo(bool AValue) { return AValue ? u"A" : u"N"; }

// One step up: true when every position carried (the body wrapped round).
bool StepBodyUp(UnicodeString& ABody) {
  for (size_t i = ABody.size(); i-- > 0;) {
    char16_t& c = ABody[i];
    if ((c >= u' ' && c <= u'8') || (c >= u'A' && c <= u'Y') || (c >= u'a' && c <= u'y')) {
      ++c;
      return false;
    }
    if (c == u'Z') c = u'A';
    else if (c == u'z') c = u'a';
    else c = u'0';
  }
  return true;
}

void StepBodyDown(UnicodeString& ABody) {
  for (size_t i = ABody.size(); i-- > 0;) {
    char16_t& c = ABody[i];
    if ((c >= u'1' && c <= u'9') || (c >= u'B' && c <= u'Z') || (c >= u'b' && c <= u'z') ||
        (c >= u' ' && c <= u'/')) {
      --c;
      return;
    }
    if (c == u'0') c = u'9';
    else if (c == u'A') c = u'Z';
    else if (c == u'a') c = u'z';
    else c = u'0';
  }
}

// Releases a persist action however the block that used it ends.
class TCodeActionRelease {
 public:
  explicit TCodeActionRelease(IRef<IZvPersistAction> AAction) : fAction(std::move(AAction)) {}
  ~TCodeActionRelease() {
    if (fAction) fAction->ReleaseAction();
  }
  TCodeActionRelease(const TCodeActionRelease&) = delete;
  TCodeActionRelease& operator=(const TCodeActionRelease&) = delete;

 private:
  IRef<IZvPersistAction> fAction;
};

}  // namespace

void TZvGenCodeManager::SetFormulaDialog(TFormulaDialog ADialog) { CodeFormulaDialog() = std::move(ADialog); }

TZvGenCodeManager::TZvGenCodeManager() = default;
TZvGenCodeManager::~TZvGenCodeManager() = default;

template <class F>
auto TZvGenCodeManager::Virtually(F&& AWork) {
  struct TOff {
    bool& flag;
    ~TOff() { flag = false; }
  } off{fVirtualCode};
  fVirtualCode = true;
  return AWork();
}

void TZvGenCodeManager::Initialize(const TGUID& ACOMCLSID, const IRef<IZvObjectSpace>& AObjectSpace,
                                   TZvParameters* AnAdditionalParams) {
  fCOMCLSID = ACOMCLSID;
  fObjectSpace = AObjectSpace;
  fPersistClass = ZvGetPersistCLSIDforCOMCLSID(AObjectSpace, ACOMCLSID);
  IRef<IZvBusinessObject> dummy = AObjectSpace->GetDummyObject(ACOMCLSID);
  IRef<IZvCodeFormulaProvider> provider = Supports<IZvCodeFormulaProvider>(dummy);
  if (!provider) throw EIntfCastError(u"Interface not supported");
  provider->GetCodeSettings(fAction, fFieldCode, AnAdditionalParams);
  if (IRef<IZvCodeGeneratorsProvider> generators = Supports<IZvCodeGeneratorsProvider>(dummy))
    fCodeGenerators = generators->GetCodeGenerators(AnAdditionalParams);
  else
    fCodeGenerators = nullptr;
  SetFormula(provider->GetCodeFormula(ZvGetContext(IRef<IInterface>(AObjectSpace))));
  fAdditionalParams.reset(AnAdditionalParams ? AnAdditionalParams->CloneList() : nullptr);
}

void TZvGenCodeManager::InitNewIdentity() {
  fLoadFormula = false;
  fObjectSpace = nullptr;
  fPersistClass = TGUID{};
}

void TZvGenCodeManager::Assign(const TZvGenCodeManager* ASource) {
  if (ASource) {
    fPersistClass = ASource->fPersistClass;
    fCOMCLSID = ASource->fCOMCLSID;
    fAction = ASource->fAction;
    fFieldCode = ASource->fFieldCode;
    fObjectSpace = ASource->fObjectSpace;
    fAdditionalParams.reset(ASource->fAdditionalParams ? ASource->fAdditionalParams->CloneList() : nullptr);
    SetFormula(ASource->GetFormula());
  } else {
    fPersistClass = TGUID{};
    fCOMCLSID = TGUID{};
    fAction = 0;
    fFieldCode = 0;
    fObjectSpace = nullptr;
    fAdditionalParams.reset();
    SetFormula(UnicodeString());
  }
}

UnicodeString TZvGenCodeManager::GetFormula() const {
  return fPrefixStr + u";" + IntToStr(fPrefixLen) + u";" + FormulaYesNo(fCanChangePrefix) + u";" + IntToStr(fBodyCodeLen) +
         u";" + fSuffixStr + u";" + IntToStr(fSuffixLen) + u";" + FormulaYesNo(fCanChangeSuffix) + u";" +
         FormulaYesNo(fSuffixGenCode) + u";" + FormulaYesNo(fIsUsed);
}

void TZvGenCodeManager::SetFormula(const UnicodeString& AData) {
  fPrefixStr.clear();
  fSuffixStr.clear();
  fPrefixLen = fBodyCodeLen = fSuffixLen = 0;
  fCanChangePrefix = fCanChangeSuffix = fSuffixGenCode = fIsUsed = false;

  UnicodeString rest = AData;
  UnicodeString field;
  int index = 0;
  // Fields are taken while text remains or the last field had text: a run
  // of separators at the end leaves the remaining fields at their reset.
  do {
    const size_t sep = rest.find(u';');
    if (sep == UnicodeString::npos) {
      field = rest;
      rest.clear();
    } else {
      field = rest.substr(0, sep);
      rest.erase(0, sep + 1);
    }
    ++index;
    const bool yes = field == u"A";
    switch (index) {
      case 1: fPrefixStr = field; break;
      case 2: fPrefixLen = FormulaLength(field); break;
      case 3: fCanChangePrefix = yes; break;
      case 4: fBodyCodeLen = FormulaLength(field); break;
      case 5: fSuffixStr = field; break;
      case 6: fSuffixLen = FormulaLength(field); break;
      case 7: fCanChangeSuffix = yes; break;
      case 8: fSuffixGenCode = yes; break;
      case 9: fIsUsed = yes; break;
      default: break;
    }
  } while (!rest.empty() || !field.empty());
  fLoadFormula = true;
  if (!fIsUsed) {
    fPrefixLen = 0;
    fSuffixLen = 0;
    fBodyCodeLen = GetMaxLen();
  }
}

bool TZvGenCodeManager::EditStructure(TComponent* AParentForm, bool AAlwaysEnabled) {
  const TFormulaDialog& dialog = CodeFormulaDialog();
  if (!dialog) return false;
  UnicodeString formula = GetFormula();
  if (!dialog(AParentForm, formula, fCOMCLSID, fObjectSpace, AAlwaysEnabled)) return false;
  SetFormula(formula);
  return true;
}

int32_t TZvGenCodeManager::GetMaxLen() const {
  int32_t size = 0;
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) {
    IRef<IZvBOFieldsStructure> structure;
    AManager->GetStructure(fCOMCLSID, structure);
    PZvBusinessFieldDescRecord desc = nullptr;
    if (structure && structure->FindDesc(fFieldCode, desc) && desc) size = desc->Size;
  });
  return size;
}

UnicodeString TZvGenCodeManager::GetPrefixStr() const { return CodePadRight(fPrefixStr, fPrefixLen); }
UnicodeString TZvGenCodeManager::GetSuffixStr() const { return CodePadRight(fSuffixStr, fSuffixLen); }
UnicodeString TZvGenCodeManager::DecodePrefix(const UnicodeString& ACode) const { return CodePadRight(ACode, fPrefixLen); }

UnicodeString TZvGenCodeManager::DecodeBody(const UnicodeString& ACode) const {
  return CodePadLeftZeros(CodeSlice(ACode, fPrefixLen + 1, fBodyCodeLen), fBodyCodeLen);
}

UnicodeString TZvGenCodeManager::DecodeSuffix(const UnicodeString& ACode) const {
  return CodePadRight(CodeSlice(ACode, fPrefixLen + fBodyCodeLen + 1, fSuffixLen), fSuffixLen);
}

UnicodeString TZvGenCodeManager::ReconstructBody(const UnicodeString& ABody) const {
  return CodePadLeftZeros(ABody, fBodyCodeLen);
}

bool TZvGenCodeManager::IsValidCodeByFormula(const UnicodeString& ACode) const {
  return static_cast<int64_t>(ACode.size()) == static_cast<int64_t>(fPrefixLen) + fBodyCodeLen + fSuffixLen &&
         DecodePrefix(ACode) == GetPrefixStr() && DecodeSuffix(ACode) == GetSuffixStr();
}

UnicodeString TZvGenCodeManager::GetCodeMask() const {
  UnicodeString mask = GetPrefixStr() + UnicodeString(static_cast<size_t>(std::max(fBodyCodeLen, 0)), u'_');
  mask += fSuffixGenCode ? GetSuffixStr() : UnicodeString(u"%");
  const int32_t max = GetMaxLen();
  if (max <= 0) return UnicodeString();
  if (mask.size() > static_cast<size_t>(max)) mask.resize(static_cast<size_t>(max));
  return mask;
}

bool TZvGenCodeManager::CanGenerate() const {
  return (fLoadFormula && fObjectSpace && !ZRLGuid::IsNull(fPersistClass)) || fVirtualCode;
}

IRef<IZvObjectSpaceClassServices> TZvGenCodeManager::ClassServices() const {
  IRef<IZvObjectSpaceInternalServices> internal = Supports<IZvObjectSpaceInternalServices>(fObjectSpace);
  if (!internal) throw EIntfCastError(u"Interface not supported");
  return internal->GetClassServices(fPersistClass);
}

void TZvGenCodeManager::AddInputs(const IRef<IZvPersistAction>& AAction, const UnicodeString& AMask,
                                  bool AUnstable) const {
  TZvInputRowBuffer* inputs = AAction->GetInputParams();
  if (fAdditionalParams) inputs->NewFromParams(fAdditionalParams.get());
  if (AUnstable)
    if (IRef<IZvPersistActionDontUse> marker = Supports<IZvPersistActionDontUse>(AAction))
      marker->MarkInputParametersUnstable();
  inputs->NewStrData(u"Formula", AMask);
}

UnicodeString TZvGenCodeManager::FirstCode(const UnicodeString& AMask, bool& AOk) {
  const UnicodeString virtualStart = GetPrefixStr() + ReconstructBody(fVirtualBody) + GetSuffixStr();
  if (fVirtualCode || fAction == -1) {
    AOk = true;
    return virtualStart;
  }
  IRef<IZvPersistAction> action = ClassServices()->GetFastClassAction(fAction, true);
  TCodeActionRelease release(action);
  AddInputs(action, AMask, true);
  // Without the cache: a code asked for right after the previous record was
  // saved must see that record's code, or it would be handed out again.
  action->Execute(false);
  AOk = action->ReadLine();
  if (AOk) {
    const UnicodeString last = action->GetReadBuffer()->GetDataAsString(0);
    // The mask's "_" and "%" also match codes of other series when the
    // prefix or suffix holds them; such a code is not of this series.
    const bool ours = DecodePrefix(last) == GetPrefixStr() && (!fSuffixGenCode || DecodeSuffix(last) == GetSuffixStr());
    if (ours) {
      UnicodeString body = DecodeBody(last);
      if (StepBodyUp(body)) return UnicodeString();
      return DecodePrefix(last) + body + GetSuffixStr();
    }
  }
  return GenNextCode(virtualStart);
}

bool TZvGenCodeManager::GetCodes(int32_t ACount, TZvParameters* AParams, bool ACanGetLastCode,
                                 bool ACanUpdateLastCode) {
  if (!CanGenerate() || !fIsUsed) return false;
  const UnicodeString mask = GetCodeMask();
  AParams->ClearMembers();
  if (mask.empty()) return false;
  bool ok = false;
  UnicodeString code = FirstCode(mask, ok);
  // A series whose highest code is the last one its body can hold would
  // wrap round to its first code, which is taken: nothing is handed out.
  if (code.empty()) return false;
  if (ACanGetLastCode && fCodeGenerators) {
    const UnicodeString candidate = GenNextCode(fCodeGenerators->ReadLastCode(mask));
    if (!candidate.empty() && candidate > code) code = candidate;
  }
  std::vector<UnicodeString> codes;
  for (int32_t i = 1; i <= ACount; ++i) {
    codes.push_back(code);
    ok = true;
    if (i < ACount) {
      UnicodeString body = DecodeBody(code);
      if (StepBodyUp(body)) return false;
      code = ReconstructCodeByBody(code, body);
    }
  }
  for (const UnicodeString& c : codes) AParams->NewFromDataType(dtString, c);
  if (ACanUpdateLastCode && fCodeGenerators && ACount > 0) fCodeGenerators->WriteLastCode(mask, code);
  if (fVirtualCode) fVirtualBody = DecodeBody(GenNextCode(code));
  return ok;
}

UnicodeString TZvGenCodeManager::GetCode(bool ACanGetLastCode, bool ACanUpdateLastCode) {
  TZvParameters codes;
  if (!GetCodes(1, &codes, ACanGetLastCode, ACanUpdateLastCode) || codes.Count() < 1) return UnicodeString();
  return codes.GetParam(0)->Name();
}

bool TZvGenCodeManager::GetVirtualCodes(int32_t ACount, TZvParameters* AParams, const UnicodeString& ABaseBody) {
  return Virtually([&] {
    fVirtualBody = ABaseBody;
    return GetCodes(ACount, AParams, false, true);
  });
}

UnicodeString TZvGenCodeManager::GetVirtualCode(const UnicodeString& ABaseBody) {
  return Virtually([&] {
    fVirtualBody = ABaseBody;
    return GetCode(false, false);
  });
}

UnicodeString TZvGenCodeManager::GetVirtualCode() {
  return Virtually([&] { return GetCode(true, true); });
}

UnicodeString TZvGenCodeManager::GenNextCode(const UnicodeString& ACode) const {
  UnicodeString body = DecodeBody(ACode);
  StepBodyUp(body);
  return ReconstructCodeByBody(ACode, body);
}

UnicodeString TZvGenCodeManager::GenPrevCode(const UnicodeString& ACode) const {
  UnicodeString body = DecodeBody(ACode);
  StepBodyDown(body);
  return ReconstructCodeByBody(ACode, body);
}

UnicodeString TZvGenCodeManager::ReconstructCodeByBody(const UnicodeString& ACode, const UnicodeString& ABody) const {
  if (!fIsUsed) return ACode;
  if (!ACode.empty()) return DecodePrefix(ACode) + ReconstructBody(ABody) + DecodeSuffix(ACode);
  return GetPrefixStr() + ReconstructBody(ABody) + GetSuffixStr();
}

UnicodeString TZvGenCodeManager::ReconstructCodeWithNewPrefix(const UnicodeString& ACode, const UnicodeString& APrefix) {
  fPrefixStr = APrefix;
  return fIsUsed ? GetCode(true, true) : ACode;
}

UnicodeString TZvGenCodeManager::ReconstructCodeWithNewSuffix(const UnicodeString& ACode, const UnicodeString& ASuffix) {
  fSuffixStr = ASuffix;
  if (!fIsUsed) return ACode;
  if (fSuffixGenCode) return GetCode(true, true);
  return DecodePrefix(ACode) + DecodeBody(ACode) + GetSuffixStr();
}

UnicodeString TZvGenCodeManager::GetLastCode() const {
  const UnicodeString mask = GetCodeMask();
  if (mask.empty() || !fCodeGenerators) return UnicodeString();
  return fCodeGenerators->ReadLastCode(mask);
}

void TZvGenCodeManager::SetLastCode(const UnicodeString& ALastCode) {
  const UnicodeString mask = GetCodeMask();
  if (!mask.empty() && fCodeGenerators) fCodeGenerators->WriteLastCode(mask, ALastCode);
}

void TZvGenCodeManager::ActualizeLastCodeGenerator() {
  if (!fCodeGenerators) return;
  const UnicodeString code = GetCode(false, false);
  const UnicodeString prev = GenPrevCode(code);
  if (prev < GetLastCode()) SetLastCode(prev);
}

UnicodeString TZvGenCodeManager::GetLastByCodeFormula(UnicodeString& ACode, UnicodeString& AName,
                                                      UnicodeString& ADescendant, bool& AHidden, bool& AIsAncestor) {
  UnicodeString result = u"0000000000";
  ACode.clear();
  AName.clear();
  ADescendant.clear();
  AHidden = false;
  AIsAncestor = false;
  const UnicodeString mask = GetCodeMask();
  if (mask.empty() || fAction == -1) return result;
  IRef<IZvObjectSpaceClassServices> services = ClassServices();
  UnicodeString ancestor;
  {
    IRef<IZvPersistAction> action = services->GetFastClassAction(fAction, true);
    TCodeActionRelease release(action);
    AddInputs(action, mask, false);
    action->Execute(true);
    if (action->ReadLine()) {
      TZvCustomRowBuffer* row = action->GetReadBuffer();
      const int32_t n = row->Structure().FieldCount();
      ACode = row->GetDataAsString(0);
      if (n > 1) result = row->GetDataAsString(1);
      if (n > 2) AName = row->GetDataAsString(2);
      if (n > 3) AHidden = row->GetBoolData(3);
      if (n > 4) {
        ancestor = row->GetDataAsString(4);
        AIsAncestor = !ZvIsEmptyOID(ancestor);
      }
    }
  }
  if (AIsAncestor && fPersistClass == ZvCodeSuccessorClass) {
    IRef<IZvPersistAction> action = services->GetFastObjectAction(1, ancestor, true);
    TCodeActionRelease release(action);
    action->Execute(true);
    if (action->ReadLine()) ADescendant = action->GetReadBuffer()->GetDataAsString(0);
  }
  return result;
}
