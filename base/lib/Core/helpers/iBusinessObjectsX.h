// Business objects as the core helpers see them: display names, the code
// list (roll) of a field, and the key of a cached script.
#pragma once

#include <functional>

#include "Roll.Interfaces.h"
#include "iBusinessObjects.h"
#include "iScriptEngine.h"

struct TZvBOFieldRollParams;

// pmOnlyIfOne: the roll fills the value only when it has one candidate.
// Scoped: the visual layer's popup modes have a pmNone too.
enum class TZvPrefillingMethod : int32_t { pmNone, pmOnlyIfOne };
// A step that adds its own parameters to (or takes results from) the
// operation parameters of a roll request.
using TZvRollParamsProc = std::function<void(TZvBOFieldRollParams&)>;

// A code list (roll): the objects a reference field may point to. The
// requests take the named operation parameters ("_ID", "_Text", ...) and
// leave what they found in them.
struct IZvRoll : public virtual IInterface {
  static constexpr TGUID IID{0xA7623400, 0x6A82, 0x11D3, {0x90, 0x5B, 0x00, 0x50, 0x04, 0x74, 0x6B, 0x42}};
  virtual bool FindExact(TZvParameters* AParams) = 0;
  virtual bool FindPart(TZvParameters* AParams) = 0;
  // The initialisation (filter) parameters of the next request.
  virtual void InitParams(TZvParameters* AParams) = 0;
  virtual bool LookUp(TZvParameters* AParams) = 0;
  virtual bool Prefill(TZvParameters* AParams, TZvPrefillingMethod APrefilling) = 0;
  // What condition links ask of a roll. Rolls that offer none of it keep
  // these answers: no mask, no identifiers, nothing to correct.
  // The roll's security mask.
  virtual int32_t GetMask() { return 0; }
  // Every visible identifier (between apostrophes with AWithApostrophes),
  // narrowed by AFilterData when given.
  virtual void GetIDs(TZvParameters* AFilterData, TStrings* AList, bool AWithApostrophes) {}
  // The hidden items' identifiers, between apostrophes.
  virtual void PopulateHidden(TStrings* AList) {}
  virtual int32_t GetDefaultSecurityMask(const IRef<IInterface>& AObjectSpace) { return 0; }
  // Drops from the entry "_SelectedList" (texts "0", "1", ...) the
  // identifiers the user may no longer select.
  virtual void CorrectSelected(TZvParameters* AParams) {}
  // The null identifier as an SQL literal.
  virtual UnicodeString GetSQLNullID() { return u"'0000000000'"; }
  // The fields of the roll's records a user may edit (names, with their
  // values where known); a roll without any leaves both lists empty.
  virtual void EditableFields(TStrings* ANames, TStrings* AValues) {}
  // The empty identifier of the roll's records.
  virtual UnicodeString GetNullID() { return u"0000000000"; }
  // The field a roll shows by default (empty: the caller's own default).
  virtual UnicodeString GetDefaultTextKey() { return {}; }
  // The business class of the roll's records, whose record clipboard a
  // record-set condition fills from (null: not known, no clipboard).
  virtual TGUID GetBusinessObjectCLSID() { return TGUID{}; }
  // The site in which a user picks records. A roll without one keeps
  // these answers: no kept site, no site class, no caching.
  // The site the roll keeps for reuse (nil: none); SetRollSite with nil
  // lets it go.
  virtual IRef<IZvSite> GetRollSite() { return nullptr; }
  virtual void SetRollSite(const IRef<IZvSite>& ASite) {}
  virtual TGUID SiteClassID() { return TGUID{}; }
  virtual bool HasSiteCaching() { return false; }
  virtual bool IsNullID(const UnicodeString& AID) { return AID.empty() || AID == GetNullID(); }
  // One request of the kind AType (the edits' entry): the answer is left
  // in "_ID" and "_Text" of AParams. A roll without its own answers through
  // the request of that kind; a list request asks nothing.
  // The type-ahead list (whisperer). A roll without one keeps these
  // answers: no list, nothing to configure.
  virtual bool HasWhisperer() { return false; }
  // Only auto-complete items: no headers to show.
  virtual bool HasOnlyAutoCompleteDataSource() { return false; }
  // The text field and the request parameters of the following lists.
  virtual void ConfigWhisperer(const UnicodeString& ATextField, TZvParameters* AParams) {}
  // The items for the typed text (only the first with AOnlyFirstItem),
  // narrowed by the business object being edited when given.
  virtual IRef<IZvWhispererItems> GetWhispererItems(const UnicodeString& AText, bool AOnlyFirstItem,
                                                    const IRef<IZvBusinessObject>& ABusinessObject) {
    return nullptr;
  }
  // The least width of the list in pixels (0: the edit's).
  virtual int32_t GetWhispererMinWidth() { return 0; }
  virtual bool DeprecatedValidate(TZvValidate AType, TZvParameters* AParams, TZvPrefillingMethod APrefilling) {
    switch (AType) {
      case vkFindExact: return FindExact(AParams);
      case vkLookUp: return LookUp(AParams);
      case vkFindPart: return FindPart(AParams);
      case vkPrefill: return Prefill(AParams, APrefilling);
      case vkCorrectSelected: CorrectSelected(AParams); return true;
      case vkList: return false;
    }
    return false;
  }
};

// The optional capability of a roll whose values must be looked up again
// on every validation, even for an unchanged stored value.
struct IZvRollAlwaysLookUp : public virtual IInterface {
  static constexpr TGUID IID{0x8C3E5B21, 0x47D0, 0x4F19, {0xA2, 0x6B, 0x90, 0x1E, 0x3D, 0x7C, 0x55, 0xF4}};
  virtual bool GetAlwaysLookUp() = 0;
};

// The object space hands out the roll of a class under a security mask.
struct IZvRollCache : public virtual IInterface {
  static constexpr TGUID IID{0x6E0B7F3A, 0x2C51, 0x4A8D, {0x9B, 0x14, 0xD3, 0x62, 0x0F, 0xA8, 0x41, 0x7C}};
  virtual IRef<IZvRoll> GetRoll(const TGUID& ARollCLSID, int32_t AMask) = 0;
};

// The code-list services of a business object: the roll information of
// its reference fields, the roll requests with their steps, the walk along
// dotted field paths and the switch for validating security objects.
struct IZvBusinessValidation : public virtual IInterface {
  static constexpr TGUID IID{0x553C11C0, 0x030B, 0x11D3, {0x99, 0x16, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  virtual int32_t GetFieldCode(const UnicodeString& AName) = 0;
  // Whether the field has a roll, with the roll's class and security mask.
  virtual bool GetFieldRollInfo(int32_t AFieldCode, TGUID& ARollCLSID, int32_t& ARollMask) = 0;
  virtual bool GetFieldRollForcedField(int32_t AFieldCode) = 0;
  virtual bool GetFieldRollMultiChoice(int32_t AFieldCode) = 0;
  // True when the initialisation parameters hold at least one parameter.
  virtual bool FillRollInitParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams) = 0;
  virtual void CompleteRollValidateParams(int32_t AFieldCode, TZvBOFieldRollParams& AParams,
                                          TZvValidate AValidate) = 0;
  virtual void CompleteRollValidateParams(int32_t AFieldCode, TZvParameters* AParams, TZvValidate AValidate) = 0;
  virtual void AfterRollValidate(int32_t AFieldCode, bool AResult, TZvBOFieldRollParams& AParams,
                                 TZvValidate AValidate) = 0;
  // The object holding the path's last field; AFieldName is cut to it.
  virtual IRef<IZvBusinessObject> GetValidationObjectDottedField(UnicodeString& AFieldName) = 0;
  // The same walk over the object space's empty objects of the classes.
  virtual IRef<IZvBusinessObject> GetDummyValidationObjectDottedField(UnicodeString& AFieldName) = 0;
  virtual UnicodeString GetRollTextFieldValue(int32_t ACode, const UnicodeString& ATextField) = 0;
  // The roll check of a reference field, adding the validation error on
  // failure when asked.
  virtual bool RollValidate(int32_t AFieldCode, bool AAddError) = 0;
  virtual bool CompanyRollValidate(int32_t AFieldCode) = 0;
  virtual void RollPrefill(int32_t AFieldCode, const TZvRollParamsProc& AProc) = 0;
  virtual void RollPrefillWithValue(int32_t AFieldCode, const UnicodeString& ATextField, const UnicodeString& AText,
                                    bool APartial) = 0;
  virtual void RollPrefillWithOID(int32_t AFieldCode, const UnicodeString& AOID) = 0;
  virtual void RollValidateOrPrefill(int32_t AFieldCode) = 0;
  virtual void DisableSecurityObjectsValidation() = 0;
  virtual bool IsSecurityObjectsValidationDisabled() = 0;
  // The field's roll with freshly filled initialisation parameters.
  virtual IRef<IZvRoll> GetInitializedRoll(int32_t AFieldCode) = 0;
  virtual IRef<IZvRoll> GetInitializedRoll(const UnicodeString& AFieldName) = 0;
};

// The key of a cached script: the kind's ordinal, then the two parts.
struct TZvScriptDataCacheRecordIdentification {
  TZvScriptKind ScriptKind = skLibrary;
  UnicodeString Value;
  static TZvScriptDataCacheRecordIdentification Create(TZvScriptKind AKind, const UnicodeString& A,
                                                       const UnicodeString& B);
};

// The field's roll from the roll cache of the object's object space, under
// the field's security mask (0 while the object validates no security
// objects); nil when the field has no roll or no cache answers.
IRef<IZvRoll> ZvGetRoll(int32_t AFieldCode, const IRef<IZvBusinessValidation>& AObject);
// "type: name"; a row without a name of its own takes its parent's.
UnicodeString ZvGetDisplayName(const IRef<IZvBusinessObject>& AObject);
