// Code lists (rolls): the items of the type-ahead list (whisperer) and the
// holder of the SQL pieces with which a roll narrows its records.
#pragma once

#include "iGenericsCollectionsFactory.h"
#include "iRc.h"
#include "iWhispererActuallySearched.h"
#include "uGenericsSpecializedCollections.h"
#include "uZvObjects.h"

#include "iDisposable.h"
#include "Site.Interfaces.h"

class TZvParameter;
class TZvParameters;
class TForm;
struct IZvRoll;
struct IZvContext;
struct IZvObjectSpace;
class TWinControl;

// The kinds of a roll request, in their published order.
enum TZvValidate : int32_t { vkFindExact, vkList, vkLookUp, vkFindPart, vkPrefill, vkCorrectSelected };

// ---------------------------------------------------------------------------
// Whisperer items

struct IZvWhispererItem : public virtual IInterface {
  static constexpr TGUID IID{0xBD57A054, 0xEAF0, 0x4517, {0xAF, 0x92, 0xAA, 0x5C, 0x0D, 0xE0, 0x05, 0x0D}};
  // Unique per item: the key by which the popup finds an item again.
  virtual UnicodeString GetIdentification() = 0;
  // The offered record's object ID ("0000000000" for none).
  virtual UnicodeString GetID() = 0;
  virtual UnicodeString GetCaption() = 0;
  virtual UnicodeString GetSecondaryRow() = 0;
  virtual bool GetHasSecondaryRow() = 0;
  virtual UnicodeString GetHaderCaption() = 0;
  virtual bool GetIsError() = 0;
  virtual UnicodeString GetClassIdentification() = 0;
};

struct IZvWhispererItems : public virtual IInterface {
  static constexpr TGUID IID{0x483A439B, 0x55A3, 0x4F60, {0x81, 0xF9, 0xBA, 0x84, 0xB3, 0x05, 0x16, 0x87}};
  // A reader calls First, then while not Eof takes GetItem and calls Next;
  // Eof turns true only when Next is called on the last item.
  virtual void First() = 0;
  virtual bool Next() = 0;
  virtual bool Eof() = 0;
  virtual IRef<IZvWhispererItem> GetItem() = 0;
  // By identification (not record ID), exactly; nil when none.
  virtual IRef<IZvWhispererItem> FindItem(const UnicodeString& AItemID) = 0;
  virtual void Add(const IRef<IZvWhispererItem>& AItem) = 0;
};

inline constexpr const char16_t* ZvWhispererNoID = u"0000000000";

class TZvWhispererItem : public TZvInterfacedObject, public virtual IZvWhispererItem {
 public:
  TZvWhispererItem(const UnicodeString& AID, const UnicodeString& AHaderCaption);
  struct TError {};
  // An item that stands for an error, with no record.
  TZvWhispererItem(TError, const UnicodeString& AHaderCaption);

  UnicodeString GetIdentification() override { return fIdentification; }
  UnicodeString GetID() override { return fID; }
  UnicodeString GetHaderCaption() override { return fHaderCaption; }
  bool GetIsError() override { return fIsError; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  UnicodeString fIdentification;
  UnicodeString fID;
  UnicodeString fHaderCaption;
  bool fIsError = false;
};

class TZvWhispererItemAutoComplete : public TZvWhispererItem {
 public:
  TZvWhispererItemAutoComplete(const UnicodeString& AID, const UnicodeString& ACaption,
                               const UnicodeString& AHaderCaption)
      : TZvWhispererItem(AID, AHaderCaption), fCaption(ACaption) {}
  TZvWhispererItemAutoComplete(TError e, const UnicodeString& ACaption, const UnicodeString& AHaderCaption)
      : TZvWhispererItem(e, AHaderCaption), fCaption(ACaption) {}
  static IRef<IZvWhispererItem> CreateError(const UnicodeString& ACaption, const UnicodeString& AHaderCaption) {
    return MakeObj<TZvWhispererItemAutoComplete>(TError{}, ACaption, AHaderCaption);
  }

  UnicodeString GetCaption() override { return fCaption; }
  UnicodeString GetSecondaryRow() override { return UnicodeString(); }
  bool GetHasSecondaryRow() override { return false; }
  UnicodeString GetClassIdentification() override { return u"TZvWhispererItemAutoComplete"; }

 private:
  UnicodeString fCaption;
};

// The list a roll answers, with its cursor over the items in the order
// they were added. While held it keeps one counted reference to itself.
class TZvWhispererItems : public TZvInterfacedObject,
                          public virtual IZvWhispererActuallySearched,
                          public virtual IZvWhispererItems {
 public:
  TZvWhispererItems() : fItems(CFxCollectionsFactory<IRef<IZvWhispererItem>>::NewList()) {}

  void First() override;
  bool Next() override;
  bool Eof() override { return fEof; }
  IRef<IZvWhispererItem> GetItem() override;
  IRef<IZvWhispererItem> FindItem(const UnicodeString& AItemID) override;
  void Add(const IRef<IZvWhispererItem>& AItem) override { fItems->Add(AItem); }

  UnicodeString GetActuallySearched() override { return fActuallySearched; }
  bool GetUseActuallySearched() override { return fUseActuallySearched; }
  void SetActuallySearched(const UnicodeString& Value) override { fActuallySearched = Value; }
  void SetUseActuallySearched(bool Value) override { fUseActuallySearched = Value; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  IRef<IZvList<IRef<IZvWhispererItem>>> fItems;
  int fActualItem = 0;
  bool fEof = false;
  UnicodeString fActuallySearched;
  bool fUseActuallySearched = false;
};

// ---------------------------------------------------------------------------
// Roll dynamic SQL

ZRL_DECLARE_EXCEPTION(EOnSQLHook, Exception);
ZRL_DECLARE_EXCEPTION(EOnSQLHookJoinsAliasIsEmpty, EOnSQLHook);
ZRL_DECLARE_EXCEPTION(EOnSQLHookJoinsJoinSQLIsEmpty, EOnSQLHook);
ZRL_DECLARE_EXCEPTION(EOnSQLHookJoinsConditionIsEmpty, EOnSQLHook);
ZRL_DECLARE_EXCEPTION(EOnSQLHookJoinsAliasAlreadyExists, EOnSQLHook);
ZRL_DECLARE_EXCEPTION(EOnSQLHookTweakSqlIsEmpty, EOnSQLHook);
ZRL_DECLARE_EXCEPTION(EOnSQLHookTweakSqlAlreadyExists, EOnSQLHook);
ZRL_DECLARE_EXCEPTION(EOnSQLHookWhereConditionIsEmpty, EOnSQLHook);

inline constexpr const char16_t* SOnSQLHookJoinsAliasIsEmpty = u"Alias pro SQL nemůže být prázdný.";
inline constexpr const char16_t* SOnSQLHookJoinsJoinSQLIsEmpty = u"SQL pro připojení pomocí join nemůže být prázdné.";
inline constexpr const char16_t* SOnSQLHookJoinsConditionIsEmpty =
    u"Podmínka pro připojení pomocí join nemůže být prázdná.";
inline constexpr const char16_t* SOnSQLHookJoinsAliasAlreadyExists = u"Alias '%s' už existuje.";
inline constexpr const char16_t* SOnSQLHookTweakSqlIsEmpty =
    u"SQL pro připojení pomocí tweak join nemůže být prázdné.";
inline constexpr const char16_t* SOnSQLHookTweakSqlAlreadyExists =
    u"SQL pro připojení pomocí tweak join už existuje.";
inline constexpr const char16_t* SOnSQLHookWhereConditionIsEmpty = u"Podmínka nemůže být prázdná.";

// Keys of the parameter form; N counts from 1.
inline constexpr const char16_t* ZvRollDynamicSQLWhereConditionKey = u"_RollDynamicSQLWhereCondition_";
inline constexpr const char16_t* ZvRollDynamicSQLJoinsAliasKey = u"_RollDynamicSQLJoinsAlias_";
inline constexpr const char16_t* ZvRollDynamicSQLJoinsJoinSQLKey = u"_RollDynamicSQLJoinsJoinSQL_";
inline constexpr const char16_t* ZvRollDynamicSQLJoinsConditionKey = u"_RollDynamicSQLJoinsCondition_";
inline constexpr const char16_t* ZvRollDynamicSQLJoinsTweakSQLKey = u"_RollDynamicSQLJoinsTweakSQL_";

// The SQL pieces a roll filter hands to the dynamic-SQL layer: joins (a
// table under an alias, joined only when the statement uses the alias, with
// its join condition), complete join texts ("tweaks") and where conditions.
// Every piece is checked when it is added and stored as given.
class TZvRollDynamicSQL : public TObject {
 public:
  class TZvRollDynamicSQLJoins {
   public:
    class TZvRollDynamicSQLTweak {
     public:
      // Refuses a blank text and one already held.
      void Add(const UnicodeString& ASQL);
      void Clear() { fSQLs->Clear(); }
      int GetCount() { return fSQLs->GetCount(); }
      UnicodeString GetSQL(int AIndex) { return fSQLs->GetItem(AIndex); }

     private:
      IRef<IZvListString> fSQLs = TZvListString::New();
    };

    // Refuses blank texts and an alias already held (letter case counts).
    void Add(const UnicodeString& AAlias, const UnicodeString& AJoinSQL, const UnicodeString& ACondition);
    // The joins only; the tweak texts stay.
    void Clear();
    int GetCount() { return fAliases->GetCount(); }
    UnicodeString GetAlias(int AIndex) { return fAliases->GetItem(AIndex); }
    UnicodeString GetJoinSQL(int AIndex) { return fJoinSQLs->GetItem(AIndex); }
    UnicodeString GetCondition(int AIndex) { return fConditions->GetItem(AIndex); }
    TZvRollDynamicSQLTweak& Tweak() { return fTweak; }

   private:
    // Parallel: entry i of each belongs to join i.
    IRef<IZvListString> fAliases = TZvListString::New();
    IRef<IZvListString> fJoinSQLs = TZvListString::New();
    IRef<IZvListString> fConditions = TZvListString::New();
    TZvRollDynamicSQLTweak fTweak;
  };

  class TZvRollDynamicSQLWhere {
   public:
    // Refuses a blank condition; equal conditions may repeat.
    void Add(const UnicodeString& ACondition);
    void Clear() { fConditions->Clear(); }
    int GetCount() { return fConditions->GetCount(); }
    UnicodeString GetCondition(int AIndex) { return fConditions->GetItem(AIndex); }

   private:
    IRef<IZvListString> fConditions = TZvListString::New();
  };

  TZvRollDynamicSQLJoins& Joins() { return fJoins; }
  TZvRollDynamicSQLWhere& Where() { return fWhere; }

  // Appends everything of ADSQL through the checks: where conditions, then
  // joins, then tweak texts. What came in before a refusal stays.
  void Add(TZvRollDynamicSQL& ADSQL);
  void Assign(TZvRollDynamicSQL& ADSQL);
  void ClearAll();
  // Replaces the parameters of the five key families with this holder's
  // pieces, so that loading the list gives back exactly these pieces.
  void SaveToParams(TZvParameters* AParams);
  // Reads the pieces in the order of the parameters; without AAppend the
  // where conditions are cleared first (the joins and tweaks stay).
  void LoadFromParams(TZvParameters* AParams, bool AAppend);

 private:
  TZvRollDynamicSQLJoins fJoins;
  TZvRollDynamicSQLWhere fWhere;
};

struct IZvSQLPartsProvider : public virtual IInterface {
  static constexpr TGUID IID{0x941645EE, 0x13CC, 0x45C9, {0xB9, 0x1F, 0xE1, 0x9B, 0x71, 0x21, 0xBC, 0x73}};
  virtual void Provide(TZvRollDynamicSQL* ADSQL) = 0;
};

struct IZvRollSpecificFilter : public virtual IInterface {
  static constexpr TGUID IID{0x45747C21, 0x7DE3, 0x49A0, {0x9D, 0xD2, 0x42, 0x47, 0x48, 0x61, 0x94, 0xE8}};
  virtual bool CanProcess(TZvParameter* AFilterParam) = 0;
  virtual void GetSQL(TZvParameter* AFilterParam, TZvRollDynamicSQL* ADSQL, TZvParameters* AFilterData,
                      TZvParameters* AScriptParams) = 0;
  virtual UnicodeString GetDescription() = 0;
  virtual bool IsAlwaysProcess() = 0;
  // Appends test cases, each a parameter list held by a counted reference.
  virtual void GetSpecificFiltersTests(const IRef<IZvList<IRef<IRc<TZvParameters>>>>& ATestsParams) = 0;
};

struct IZvSpecificFiltersList : public virtual IZvList<IRef<IZvRollSpecificFilter>> {
  static constexpr TGUID IID{0x8904561D, 0x2666, 0x4DBE, {0xB6, 0xEA, 0x94, 0x63, 0xD7, 0x6F, 0x1D, 0x1B}};
};

class TZvSpecificFiltersList : public TZvList<IRef<IZvRollSpecificFilter>>, public virtual IZvSpecificFiltersList {};

// ---------------------------------------------------------------------------
// Roll provider and roll master

// The session context hands out the roll of a class under a security mask.
// Its identifier is the project's own: the stored one already names the
// invalidation context on the same contexts.
struct IZvRollProvider : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C40, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual IRef<IZvRoll> GetRoll(const TGUID& ARollCLSID, int32_t AMask) = 0;
};

// The roll form: the host shows a roll's selection (or a record's agenda)
// over a parent form. True when the user chose a record: its "_ID" and
// "_Text" are in AParams; a form left open sets "_AsyncRequest" in AParams
// and answers later by message to the object in "_AsyncRequestObject".
struct IZvShowRoll : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C42, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual bool Execute(const IRef<IZvContext>& AContext, TForm* AParentForm, const IRef<IZvRoll>& ARoll,
                       TZvParameters* AParams, const UnicodeString& ASiteCommand) = 0;
};
// A roll choice: the named parameters of the choice go in, the site leaves
// its answer ("_ID", "_Text", "_SelectedList") in them and says through the
// result whether a record was chosen. A docked site's answer reaches the
// object of "_AsyncRequestObject" later as message ZvAsyncRollAnswer, whose
// first parameter is the request's handle of the object handle table
// (never its address).
struct IZvValidateRequest : public virtual IZvSiteRequest {
  static constexpr TGUID IID{0x03B9FFC0, 0xFE91, 0x11D2, {0xB3, 0x6B, 0xCE, 0xBB, 0xA0, 0x93, 0x69, 0x94}};
  // The request's own list (not to be freed); SetParams copies into it.
  virtual TZvParameters* GetParams() = 0;
  virtual void SetParams(TZvParameters* AValue) = 0;
  virtual bool GetResult() = 0;
  virtual void SetResult(bool AValue) = 0;
};
// A selection of records beside the choice's parameters.
struct IZvSelectionRequest : public virtual IZvValidateRequest {
  static constexpr TGUID IID{0xB9E70B20, 0x0DD8, 0x11D3, {0x99, 0x16, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  virtual TZvParameters* GetSelection() = 0;
  virtual void SetSelection(TZvParameters* AValue) = 0;
};
inline constexpr unsigned ZvAsyncRollAnswer = ZvMsgRollRequestAnswer;

// The host registers its roll form (nil: none).
void ZvSetShowRollService(const IRef<IZvShowRoll>& AService);
// The roll of the class and mask from the context's roll provider, shown by
// the registered roll form; false without one, without a provider or roll.
bool ZvShowRoll(const IRef<IZvContext>& AContext, TForm* AParentForm, const TGUID& ARollClassID,
                TZvParameters* AParams, int32_t AMask, const UnicodeString& ASiteCommand);

// Events of a roll master: before a choice or prefill and after a choice
// (AResult by value), and the chosen identifiers when a choice finished.
using TEventValidate = TZvEvent<void(TObject* Sender, bool AResult, TZvParameters* AParams, TZvValidate AType)>;
using TZvValidateFinishedEvent = TZvEvent<void(TZvParameters* AListOID, bool AResult)>;

// Drives a choice of one or more records of a roll for a control that is
// no roll edit, names a selection and prefills. Initialised for a class and
// mask, it turns a list of identifiers (unnamed text entries) into their
// display text.
struct IZvRollMaster : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C41, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual void AfterConstruction() = 0;
  virtual void BeforeDestruction() = 0;
  virtual void Init(const IRef<IZvContext>& AContext, const TGUID& ACLSID, int32_t AMask,
                    const UnicodeString& ATextField, const UnicodeString& ADisplayField) = 0;
  virtual UnicodeString GetDisplayText(TZvParameters* AIDs) = 0;
  virtual void CorrectSelected(TZvParameters* AListOID, TZvParameters* AParams) = 0;
  virtual bool Prefill() = 0;
  virtual void SetOnBeforeValidate(const TEventValidate& AValue) = 0;
  virtual void SetOnAfterValidate(const TEventValidate& AValue) = 0;
  virtual void SetOnValidateFinished(const TZvValidateFinishedEvent& AValue) = 0;
  virtual void SetAddOnFilterParams(TZvParameters* AValue) = 0;
  virtual IRef<IZvRoll> GetRoll() = 0;
  virtual TEventValidate GetOnBeforeValidate() = 0;
  virtual TEventValidate GetOnAfterValidate() = 0;
  virtual TZvValidateFinishedEvent GetOnValidateFinished() = 0;
  virtual TGUID GetRollClassID() = 0;
  virtual bool GetInAsyncRequest() = 0;
  virtual TZvParameters* GetAddOnFilterParams() = 0;
  // Opens the choice; false for a docked one, whose answer comes later.
  virtual bool Execute(TForm* AParentForm, TZvParameters* AListOID, TWinControl* AControl, bool AMultiSelect,
                       const UnicodeString& AText) = 0;
};

// The roll master comes from the host; without a factory set, asking for
// one raises ENotImplemented.
using TZvRollMasterFactory = IRef<IZvRollMaster> (*)();
void ZvSetRollMasterFactory(TZvRollMasterFactory AFactory);
IRef<IZvRollMaster> ZvNewRollMaster();

// The roll filters of a data set (site forms implement them): they reach
// the data set's object space through its event; disposed with the data set.
struct IZvRollFilters : public virtual IZvDisposable {
  static constexpr TGUID IID{0x7A2E5D13, 0x4C8B, 0x4E9F, {0x8D, 0x31, 0x5B, 0x0C, 0x96, 0xE2, 0x17, 0xA4}};
  virtual void SetOnGetObjectSpace(const std::function<IRef<IZvObjectSpace>(TObject* Sender)>& AValue) = 0;
};

// One parameter of a roll's filter data turned into one SQL condition; the
// factory picks the kind of parameter by its name (nil for a name of no kind).
struct IZvRollFilterParam : public virtual IInterface {
  static constexpr TGUID IID{0x97609DB8, 0x7F79, 0x4AD8, {0x93, 0xBE, 0xD0, 0x4D, 0x16, 0x75, 0xA2, 0x2A}};
  // May be empty.
  virtual UnicodeString GetSQLFragment(TZvParameter* AParams) = 0;
};

struct IZvRollFilterParamFactory : public virtual IInterface {
  static constexpr TGUID IID{0x22500F60, 0x9021, 0x452A, {0x90, 0x66, 0x2B, 0x9D, 0x77, 0xDB, 0x5E, 0xA9}};
  virtual IRef<IZvRollFilterParam> CreateRollParam(const UnicodeString& AParamName) = 0;
};
