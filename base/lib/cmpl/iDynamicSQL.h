// Declarations shared by the dynamic-SQL statement and its condition links:
// the conversion of user wildcards into LIKE patterns, the display texts of
// date and date-range conditions with the captions of their kinds, the ID
// prefixes of categorization links; the interfaces of the statement, its
// controller, resolver, condition links and order links with their
// enumerations, and the exception family of dynamic SQL.
#pragma once

#include <atomic>
#include <functional>

#include "StringList.h"
#include "iBusinessObjectsX.h"
#include "iGenericsCollections.h"
#include "uDynamicSQLDescriptors.h"

struct IZvUserFieldDef2;
class TZvParameter;
class TZvParameters;
class TZvReader;
class TZvWriter;
class TObjectList;
class TDataSet;
class TDataSource;
class TCustomForm;
class TZvCustomDataSet;
class TZvEventDispatcher;
struct IZvObjectSpace;
struct IZvApplicationContext;
struct IZvPersistAction;
struct IZvContext;
struct IZvRoll;
struct IZvRollMaster;
struct IZRLFieldsSortCrate;
struct IZvProfiler;
struct IZvIntegerStrings;

// Date-range kinds (stored as these ordinals).
enum TZvDateFromToFilterType : int32_t {
  dftftSpecifiedDates,
  dftftOwnSetting,
  dftftActualYear,
  dftftLastYear,
  dftftActualMonth,
  dftftLastMonth,
  dftftActualWeek,
  dftftLastWeek,
  dftftActualQuarter,
  dftftLastQuarter,
  dftftYesterday,
  dftftToday,
  dftftActualFiscalYear,
  dftftLastFiscalYear,
  dftftInLastYear
};

// Single-date kinds.
enum TZvDateFilterType : int32_t { dftSpecifiedDates, dftOwnSetting, dftYesterday, dftToday };

struct TZvDateFromToFilterTypeCaption {
  const char16_t* Caption;
  TZvDateFromToFilterType Kind;
};
struct TZvDateFilterTypeCaption {
  const char16_t* Caption;
  TZvDateFilterType Kind;
};

// The captions in the order the kinds are offered.
extern const TZvDateFromToFilterTypeCaption ZvDateFromToFilterTypeCaptions[15];
extern const TZvDateFilterTypeCaption ZvDateFilterTypeCaptions[4];

inline constexpr const char16_t* SZvDateNotGiven = u"Žádné zadané";

// ID prefixes of the categorization links.
inline constexpr const char16_t* SZvCatItemPrefix = u"CatItem";
inline constexpr const char16_t* SZvCatItemValuePrefix = u"CatItemValue";
inline constexpr const char16_t* SZvCatItemChangeDatePrefix = u"CatItemChangeDate";

// A user's search text as a LIKE pattern with the escape character "~":
// "*" and "?" are the wildcards, "%" and "_" match themselves, "~" goes. A
// text between apostrophes is read as an SQL literal: its value is
// converted and written back as a literal, so "'O''Brien*'" gives
// "'O''Brien%'".
UnicodeString ZvConvertWildChars(const UnicodeString& AText);

// One SQL string literal: apostrophes at both ends, every inner one doubled.
bool ZvDynSqlIsStringLiteral(const UnicodeString& AText);
// The text as an SQL string literal: enclosed in apostrophes, each inner
// apostrophe doubled, so the stored value can never end the literal early.
UnicodeString ZvDynTextLiteral(const UnicodeString& AText);
// The text of a stored literal: a value enclosed in apostrophes loses them
// and its doubled apostrophes become single; any other value is the text.
UnicodeString ZvDynLiteralText(const UnicodeString& AValue);
// Digits with an optional sign, at most one "." and an exponent.
bool ZvDynSqlIsNumber(const UnicodeString& AText);

// The caption of the link's "DATEFILTERTYPE" with the range; the stored end
// (AFrom, ATo as database number texts) is exclusive: one second before it
// with times, one day without.
UnicodeString ZvGetDisplayTextFromDateFromToConditionLinkParams(TZvParameters* AParams, const UnicodeString& AFrom,
                                                                const UnicodeString& ATo, bool AWithTime);
// The caption of the link's "SINGLEDATEFILTERTYPE" with the date.
UnicodeString ZvGetDisplayTextFromDateConditionLinkParams(TZvParameters* AParams, const UnicodeString& ADate);

// Counts the live objects of the class that holds one as a member: the
// statement, its resolver, its links and orders (the release checks read
// it).
template <class T>
class TZvDynSqlLiveCounter {
 public:
  TZvDynSqlLiveCounter() { ++fCount; }
  TZvDynSqlLiveCounter(const TZvDynSqlLiveCounter&) { ++fCount; }
  TZvDynSqlLiveCounter& operator=(const TZvDynSqlLiveCounter&) = default;
  ~TZvDynSqlLiveCounter() { --fCount; }
  static int32_t Count() { return fCount.load(); }

 private:
  static inline std::atomic<int32_t> fCount{0};
};

// ---------------------------------------------------------------------------
// The statement's exception family. Each carries a message only.

ZRL_DECLARE_EXCEPTION(EDynamicSQL, Exception);
ZRL_DECLARE_EXCEPTION(EDynamicSQL_MainDataSetNotInDynamicSQL, EDynamicSQL);
ZRL_DECLARE_EXCEPTION(EDynamicSQLAliasedJoinAlreadyExists, EDynamicSQL);
ZRL_DECLARE_EXCEPTION(EZvEmptyParameterValue, Exception);
ZRL_DECLARE_EXCEPTION(EZvLimitNotDefinedOnDynSQL, Exception);

// Framework error codes of the condition links.
inline constexpr int ZvErrDynSqlCannotUse = 2901;
inline constexpr int ZvErrDynSqlKindNotSupported = 2902;
inline constexpr int ZvErrDynSqlParamFormat = 2905;
inline constexpr int ZvErrDynSqlParamValue = 2910;
inline constexpr int ZvErrDynSqlFullTextSyntax = 2921;

inline constexpr const char16_t* SZvDynSqlCannotUse = u"Akci nelze použít";
inline constexpr const char16_t* SZvDynSqlKindNotSupported = u"Typ podmínky není podporován.\r\n  ID: %s\r\n  Caption: %s";
inline constexpr const char16_t* SZvDynSqlParamFormat =
    u"Nesprávný formát zápisu parametru \"%s\" v DynSQL podmínce \"%s\".";
inline constexpr const char16_t* SZvDynSqlParamValue = u"Nesprávná hodnota parametru \"%s\" v DynSQL podmínce \"%s\".";
inline constexpr const char16_t* SZvDynSqlConditionError = u"Chyba v podmínce DynSQL.\r\nSQL: %s";
inline constexpr const char16_t* SZvDynSqlValuesMissing = u"Nejsou specifikovány všechny hodnoty.";
inline constexpr const char16_t* SZvDynSqlFullTextError = u"Chyba v rozšířené syntaxi hledání (%s)";
inline constexpr const char16_t* SZvDynSqlWithoutRowsCaption = u"Rozšířit o doklady bez řádků";
// Raised for an owner's value that is no literal of the condition's type,
// and for a user's SQL text that is no closed condition.
inline constexpr const char16_t* SZvDynSqlBadValue = u"Podmínka DynSQL \"%s\": hodnota %s není platný literál.";
inline constexpr const char16_t* SZvDynSqlBadUserSQL = u"Podmínka DynSQL \"%s\": uživatelské SQL %s není uzavřená podmínka.";
inline constexpr const char16_t* SZvDynSqlUserSQLNoTableRight =
    u"Podmínka DynSQL \"%s\": uživatelské SQL %s čte tabulku, ke které uživatel nemá právo, nebo je nelze jednoznačně přečíst.";

// ---------------------------------------------------------------------------
// Enumerations of the statement and its links.

enum TZvConditionLinkTarget : int32_t { cltWhere, cltJoin };
enum TZvChildOperation : int32_t { cnInsert, cnRemove, cnChange, cnDataChange };
enum TZvThreeStateBoolean : int32_t { Unspecified, TFalse, TTrue };
enum TZvDynamicSqlStateType : int32_t { dsLoading, dsSaving, dsClearing };
using TZvDynamicSqlStateTypes = uint8_t;  // bit (1 << TZvDynamicSqlStateType)
enum TZvOrderKind : uint8_t { okNone = 0, okAscending = 1, okDescending = 2 };

struct IZvConditionLink;
struct IZvOrderLink;
struct IZvDynamicSQL;
struct IZvDynamicSQLResolver;
struct IZvDynamicSQLController;

using IZvConditionLinkList = IZvList<IRef<IZvConditionLink>>;
using IZvConditionLinkComparer = IComparer<IRef<IZvConditionLink>>;
// Receives the caption to fill and the link.
using TZvConditionLinkGetCaptionEvent = std::function<void(UnicodeString& ACaption, IZvConditionLink* ALink)>;
// The preparation's hooks: an extra restriction of MAIN, the ORDER BY text.
using TZvCreateSQLFragmentEvet = std::function<void(UnicodeString& AFragment)>;
using TZvCreateSQLOrderByEvet = std::function<void(UnicodeString& AOrderBy)>;

// The statement's selection tables (the selection manager implements it):
// sets of object IDs the server keeps in SELDAT under a selection ID.
struct IZvSelectionManager : public virtual IInterface {
  static constexpr TGUID IID{0xE1710DE9, 0x3C56, 0x4C39, {0xA5, 0x44, 0x0B, 0x64, 0x1C, 0x0D, 0x02, 0x43}};
  virtual UnicodeString CreateSelection() = 0;
  virtual void DeleteSelections() = 0;
  virtual void DeleteSelection(const UnicodeString& AID) = 0;
  virtual void AddToSelection(const UnicodeString& AID, TStrings* AObjIDs) = 0;
  virtual void AddToSelection(const UnicodeString& AID, const IRef<IZvIntegerStrings>& AObjIDs) = 0;
  virtual void AddToSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs) = 0;
  virtual void AddToSelection(const UnicodeString& AID, const IRef<IZvHashSet<UnicodeString>>& AObjIDs) = 0;
  virtual void AddToSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs,
                              const IRef<IZvList<UnicodeString>>& ATags) = 0;
  virtual void RemoveFromSelection(const UnicodeString& AID, TStrings* AObjIDs) = 0;
  virtual void RemoveFromSelection(const UnicodeString& AID, const IRef<IZvIntegerStrings>& AObjIDs) = 0;
  virtual void RemoveFromSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs) = 0;
  virtual void RemoveFromSelection(const UnicodeString& AID, const IRef<IZvList<UnicodeString>>& AObjIDs,
                                   const IRef<IZvList<UnicodeString>>& ATags) = 0;
  virtual void Sweep() = 0;
};
struct IZvSelectionManagerKeeper : public virtual IInterface {
  static constexpr TGUID IID{0xFB0A43CF, 0x4A1D, 0x4809, {0xAD, 0x0F, 0x2F, 0x34, 0x43, 0x4F, 0xC6, 0x5D}};
  virtual IRef<IZvSelectionManager> GetSelectionManager() = 0;
};

// The condition templates of the application context: by upper-cased
// template name, the stored template (data type, subtype, caption,
// parameter lines and the SQL per kind ordinal under "SQL"). Its identifier
// is the project's own: the context already keeps the local storage pool
// under the one the stored definitions name.
struct IZvConditionTemplateRegistry : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C30, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  // Nil when the registry has no template of that name.
  virtual TZvTemplateDescriptor* FindTemplate(const UnicodeString& AUpperName) = 0;
};

// The one-operation injection and keeper interfaces of the links.
struct IZvDynamicSQConditionDescInjection : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C31, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual void SetDynamicSQLConditionDesc(TZvDynamicSQLConditionDesc* ADesc) = 0;
};
struct IZvDynamicSQLResolverInjection : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C32, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual void SetDynamicSQLResolver(const IRef<IZvDynamicSQLResolver>& AResolver) = 0;
};
struct IZvDynamicSQLKeeper : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C33, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual IRef<IZvDynamicSQL> GetDynamicSQL() = 0;
};
struct IZvDynamicSQLInjection : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C34, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual void SetDynamicSQL(const IRef<IZvDynamicSQL>& ADynamicSQL) = 0;
};
struct IZvDynamicSQLControllerInjection : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C35, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual void SetDynamicSQLController(const IRef<IZvDynamicSQLController>& AController) = 0;
};
struct IZvSelectionManagerInjection : public virtual IInterface {
  static constexpr TGUID IID{0x03F2936C, 0xEE72, 0x47C9, {0xA8, 0x79, 0xF3, 0x01, 0x75, 0x19, 0xB1, 0x74}};
  virtual void SetSelectionManager(const IRef<IZvSelectionManager>& AManager) = 0;
};

// ---------------------------------------------------------------------------
// A condition link: one condition of a definition at run time.

struct IZvConditionLink : public virtual IInterface {
  static constexpr TGUID IID{0x05DEA2AD, 0xE516, 0x43E3, {0xAD, 0x4F, 0xCF, 0x2B, 0x5B, 0xA2, 0xC4, 0xDF}};
  virtual bool GetCaseSensitive() = 0;
  virtual TZvParameters* GetValuesParams() = 0;
  virtual TZvDynamicConditionDataType GetDataType() = 0;
  virtual int32_t GetSpecialSubtype() = 0;
  virtual TZvParameter* GetValueBag() = 0;
  virtual bool GetConvertWildChars() = 0;
  virtual bool SupportFulltext() = 0;
  virtual Char GetFulltextEscapeChar() = 0;
  virtual Char GetFulltextPhraseChar() = 0;
  virtual bool GetDoUpper() = 0;
  virtual TZvDynSQLConditionKind GetUsedKind() = 0;
  virtual void SetUsedKind(TZvDynSQLConditionKind AValue) = 0;
  virtual UnicodeString GetDateValue() = 0;
  virtual UnicodeString GetDateFromValue() = 0;
  virtual UnicodeString GetDateToValue() = 0;
  virtual UnicodeString GetDateToValueHighIncreased() = 0;
  virtual bool IsNeedNationalConstPrefix() = 0;
  virtual bool GetNoDynSQLSecurity() = 0;
  virtual void SetNoDynSQLSecurity(bool AValue) = 0;
  virtual UnicodeString GetValue() = 0;
  virtual void SetValue(const UnicodeString& AValue) = 0;
  virtual TStrings* GetValueList() = 0;
  virtual void InitRollMaster(const IRef<IZvRollMaster>& ARollMaster, const IRef<IZvContext>& AContext) = 0;
  virtual bool AlwaysList() = 0;
  virtual UnicodeString GetCaption() = 0;
  virtual UnicodeString GetID() = 0;
  virtual bool GetUsed() = 0;
  virtual bool GetHidden() = 0;
  virtual bool CheckValues() = 0;
  virtual bool CheckValuesEmpty() = 0;
  virtual UnicodeString GetLastError() = 0;
  virtual int32_t GetValueCount() = 0;
  virtual TZvParameter* GetValuesBackup() = 0;
  virtual UnicodeString GetValues(int32_t Index) = 0;
  virtual void SetValues(int32_t Index, const UnicodeString& AValue) = 0;
  virtual UnicodeString GetValueHigh() = 0;
  virtual void SetValueHigh(const UnicodeString& AValue) = 0;
  virtual void ReadData(TZvReader& Reader) = 0;
  virtual void WriteData(TZvWriter& Writer) = 0;
  virtual void SetParams(TStrings* AValue) = 0;
  virtual TStrings* GetParams() = 0;
  virtual void LoadFromParam(TZvParameter* AParam) = 0;
  virtual void SaveToParam(TZvParameter* AParam) = 0;
  virtual bool MustUsedForSecurity() = 0;
  virtual bool GetWithDocumentsWithoutRows() = 0;
  virtual bool GetEnableWithDocumentsWithoutRowsCheckBox() = 0;
  virtual void FillFValuesWithDates() = 0;
  virtual void Clear() = 0;
  virtual void DropSelection() = 0;
  virtual bool GetIsReplacement() = 0;
  virtual bool GetUsedForSecurity() = 0;
  virtual void SetUsedForSecurity(bool Value) = 0;
  virtual TZvConditionLinkTarget GetLinkTarget() = 0;
  virtual void SetLinkTarget(TZvConditionLinkTarget AValue) = 0;
  virtual int32_t GetDataset() = 0;
  virtual IRef<IZvConditionLink> GetParent() = 0;
  virtual void SetParent(const IRef<IZvConditionLink>& AValue) = 0;
  virtual void Assign(const IRef<IZvConditionLink>& ALink) = 0;
  virtual UnicodeString GetParamValue(const UnicodeString& AName) = 0;
  virtual void SetDefaultValues() = 0;
  virtual void SetDescription(TStrings* AValue) = 0;
  virtual TStrings* GetDescription() = 0;
  virtual TZvDynamicSQLConditionDesc* GetDescriptor() = 0;
  virtual UnicodeString GetFinalSQL() = 0;
  virtual IRef<IZvList<IRef<IZvConditionLink>>> GetChildren() = 0;
  virtual void ChildNotify(const IRef<IZvConditionLink>& AChild, TZvChildOperation AOperation) = 0;
  virtual void SetOnChanged(const TNotifyEvent& AValue) = 0;
  virtual TNotifyEvent GetOnChanged() = 0;
  virtual bool GetHasChildren() = 0;
  virtual UnicodeString GetTemplate() = 0;
  virtual void SetSQL(TStrings* AValue) = 0;
  virtual TStrings* GetSQL() = 0;
  virtual void PrepareLink(int32_t ALinkIndex) = 0;
  virtual void PrepareLinkForSelection(int32_t ALinkIndex) = 0;
  virtual void UnPrepareLink() = 0;
  virtual bool GetBooleanParamValue(const UnicodeString& AParamName) = 0;
  virtual UnicodeString GetAssignedFrom() = 0;
  virtual bool GetUsableForLocalization() = 0;
  virtual int32_t GetSelectType() = 0;
  virtual bool GetIsMultiSetup() = 0;
  virtual UnicodeString GetDisplayText() = 0;
  virtual IRef<IZvDynamicSQLResolver> GetResolver() = 0;
  virtual UnicodeString GetConditionSqlFromDescriptor(TZvDynSQLConditionKind AValue) = 0;
  virtual UnicodeString GetSelectionID() = 0;
  virtual bool SupportNegation() = 0;
  virtual bool GetShowInConditions() = 0;
  virtual IRef<IZvRoll> GetRoll() = 0;
  virtual int32_t GetSecurityMask() = 0;
  virtual bool GetMultiChoice() = 0;
  virtual bool ParamExist(const UnicodeString& AName) = 0;
  virtual IRef<IZvContext> GetContext() = 0;
  virtual void SetReadOnlyByProgram(bool AValue) = 0;
  virtual void SetValueList(TStrings* Value) = 0;
  virtual TZvConditionLinkGetCaptionEvent GetOnGetCaption() = 0;
  virtual void SetOnGetCaption(const TZvConditionLinkGetCaptionEvent& AValue) = 0;
  virtual void DoOnDataChanged() = 0;
  virtual bool GetFulltextOn() = 0;
  virtual void ClearDisplayTextCacheBuffer() = 0;
  virtual UnicodeString SupportWithNull() = 0;
  virtual void DeleteValueList() = 0;
  virtual void GetValuesForSubType16(int32_t ASelectType) = 0;
  virtual bool GetAlwaysUsed() = 0;
  virtual UnicodeString GetSecurityRelated() = 0;
  virtual bool GetIsNegation() = 0;
  virtual bool GetIsReadOnly() = 0;
  virtual bool GetExcludeIfEmpty() = 0;
  virtual bool SupportExcludeIfEmpty() = 0;
  virtual IRef<IZvApplicationContext> GetAppContext() = 0;
  virtual bool GetAlwaysHidden() = 0;
  virtual UnicodeString GetValueByName(const UnicodeString& AName) = 0;
  virtual void SetValueByName(const UnicodeString& AName, const UnicodeString& AValue) = 0;
  virtual UnicodeString GetIdentToHash() = 0;
  virtual bool GetCanCallLinkChange() = 0;
  virtual void SetCanCallLinkChange(bool AValue) = 0;
};

// The last step of a link's SQL: values, options and CASE blocks.
struct IZvFinalSQL : public virtual IInterface {
  static constexpr TGUID IID{0x4003891C, 0x5539, 0x4661, {0xBE, 0x63, 0x8F, 0xD9, 0x7A, 0xD4, 0xDF, 0x9B}};
  virtual void ProcessValues(UnicodeString& AResult, bool AIgnoreCase) = 0;
  virtual UnicodeString ExpandCaseOrMacro(const UnicodeString& AText, TZvParameters* AValues, bool AnUpperCase) = 0;
  virtual IRef<IZvConditionLink> GetConditionLink() = 0;
  virtual void SetConditionLink(const IRef<IZvConditionLink>& ALink) = 0;
};

// One sort key of a statement.
struct IZvOrderLink : public virtual IInterface {
  static constexpr TGUID IID{0x31A68516, 0xEBDC, 0x4E77, {0xBF, 0x13, 0x5B, 0xDD, 0x4C, 0x66, 0x86, 0x7B}};
  virtual void WriteData(TZvWriter& Writer) = 0;
  virtual void ReadData(TZvReader& Reader) = 0;
  virtual void SaveToParam(TZvParameter* AParam) = 0;
  virtual void LoadFromParam(TZvParameter* AParam) = 0;
  virtual void SaveToString(UnicodeString& AString) = 0;
  virtual void LoadFromString(const UnicodeString& AString) = 0;
  virtual void Clear() = 0;
  virtual void Assign(const IRef<IZvOrderLink>& ALink) = 0;
  virtual bool GetUsed() = 0;
  virtual TZvOrderKind GetUsedKind() = 0;
  virtual void SetUsedKind(TZvOrderKind Value) = 0;
  virtual UnicodeString GetID() = 0;
  virtual int32_t GetDataSetIndex() = 0;
  virtual int32_t GetOrder() = 0;
  virtual void SetOrder(int32_t Value) = 0;
  virtual UnicodeString GetCaption() = 0;
  virtual UnicodeString GetSQL() = 0;
  virtual bool GetHidden() = 0;
  virtual UnicodeString GetTemporarySortFieldName() = 0;
  virtual void SetTemporarySortFieldName(const UnicodeString& Value) = 0;
  virtual UnicodeString GetFinalSQL() = 0;
  virtual UnicodeString GetFinalSQL(TZvOrderKind AOrderKind) = 0;
};

// The resolver: the statement's condition links and order links.
struct IZvDynamicSQLResolver : public virtual IInterface {
  static constexpr TGUID IID{0x46C8CB78, 0x0E54, 0x4010, {0x80, 0x9D, 0x1E, 0x25, 0x13, 0x14, 0xEC, 0x76}};
  virtual IRef<IZvDynamicSQL> GetDynSQL() = 0;
  virtual IRef<IZvConditionLink> LinkByID(const UnicodeString& AID) = 0;
  virtual int32_t GetLinkCount() = 0;
  virtual IRef<IZvConditionLink> GetLinks(int32_t AnIndex) = 0;
  virtual int32_t GetOrderCount() = 0;
  virtual IRef<IZvApplicationContext> GetAppContext() = 0;
  virtual void PrepareLinks(const UnicodeString& ADataSetName) = 0;
  virtual void UnPrepareLinks(const UnicodeString& ADataSetName) = 0;
  virtual UnicodeString GetWherePart(int32_t DatasetIndex, UnicodeString& ASQL) = 0;
  virtual UnicodeString GetOrderPart(int32_t DatasetIndex) = 0;
  virtual void FillSortCrate(IRef<IZRLFieldsSortCrate>& ACrate) = 0;
  virtual void CreateUserDynSQLConditionLinkForDataset(const UnicodeString& ADatasetName) = 0;
  virtual int32_t GetDatasetIndex(const UnicodeString& ADatasetName) = 0;
  virtual bool CheckFastSearchLink() = 0;
  virtual int32_t GetOrderHiddenCount() = 0;
  virtual IRef<IZvOrderLink> GetOrders(int32_t AnIndex) = 0;
  virtual IRef<IZvOrderLink> OrderById(const UnicodeString& AID) = 0;
  virtual UnicodeString GetMainAlias() = 0;
  virtual UnicodeString GetIdentHash() = 0;
};

// The owner's callbacks; created by class identifier, implemented outside.
struct IZvDynamicSQLController : public virtual IInterface {
  static constexpr TGUID IID{0x9BCA2102, 0xB3A4, 0x11D3, {0x98, 0x52, 0x00, 0x50, 0x04, 0x63, 0x4B, 0xC3}};
  virtual UnicodeString LinkValueToMessage(const IRef<IZvConditionLink>& ALink) = 0;
  virtual UnicodeString FormatLinkValue(const IRef<IZvConditionLink>& ALink, const UnicodeString& AValue) = 0;
  virtual void ValueBagChanged(const IRef<IZvConditionLink>& ALink) = 0;
  virtual void DoBeforeValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters* AParams,
                                TZvValidate AType) = 0;
  virtual void DoAfterValidate(const IRef<IZvConditionLink>& ALink, bool& AResult, TZvParameters* AParams,
                               TZvValidate AType) = 0;
  virtual void FillComboValues(const IRef<IZvConditionLink>& ALink, TStrings* ANames, TStrings* AValues) = 0;
  virtual void SetDefaultLinkData(const IRef<IZvConditionLink>& ALink) = 0;
  virtual void DoSetDefaultLinkParams() = 0;
  virtual void ReplaceSpecialParams() = 0;
  virtual void ReplaceSpecialParamsForLink(const IRef<IZvConditionLink>& ALink) = 0;
  virtual void BeforePrepareDynSql() = 0;
  virtual void FillUserParams(TZvParameter* AParams) = 0;
  virtual TNotifyEvent GetOnLinkChanged() = 0;
  virtual void SetOnLinkChanged(const TNotifyEvent& AValue) = 0;
  virtual TNotifyEvent GetOnLinkDataChanged() = 0;
  virtual void SetOnLinkDataChanged(const TNotifyEvent& AValue) = 0;
  virtual bool CheckLinkValue(UnicodeString& ALinkID, UnicodeString& AMessage) = 0;
  virtual bool NeedDeepChecking(UnicodeString& ADescription, TGUID& ASiteClassID) = 0;
  virtual void GetReportsOrExportsFilterParams(TZvParameters* AParams, bool AIsReport) = 0;
};

// The statement as everything outside it sees it.
struct IZvDynamicSQL : public virtual IInterface {
  static constexpr TGUID IID{0xE1FE321F, 0xE25F, 0x4FB6, {0x9F, 0xF7, 0x17, 0x56, 0x68, 0xB5, 0x76, 0xEE}};
  virtual int32_t GetConditionCount() = 0;
  virtual TZvDynamicSQLDescriptor* GetDescriptor() = 0;
  virtual TGUID GetID() = 0;
  virtual int32_t GetKeyCount() = 0;
  virtual int32_t GetUserFieldKeyCount() = 0;
  virtual IRef<IZvDynamicSQLResolver> GetResolver() = 0;
  virtual IRef<IZvApplicationContext> GetAppContext() = 0;
  virtual int32_t GetDataSetCount() = 0;
  virtual TDataSource* GetDataSource(int32_t Index) = 0;
  virtual TZvEventDispatcher* GetEventDispatcher() = 0;
  virtual IRef<IZvObjectSpace> GetObjectSpace() = 0;
  virtual IRef<IZvPersistAction> GetSQLAction(int32_t AIndex) = 0;
  virtual bool GetNoSelect() = 0;
  virtual void SetNoSelect(bool AValue) = 0;
  virtual TObjectList* GetDataSets() = 0;
  virtual void ExchangeSQLAction(int32_t AIndex, const IRef<IZvPersistAction>& AAction) = 0;
  virtual bool GetSortedByObjectKey() = 0;
  virtual void SetSortedbyObjectKey(bool AValue) = 0;
  virtual UnicodeString GetSortObjectKeyName() = 0;
  virtual void SetSortObjectKeyName(const UnicodeString& AValue) = 0;
  virtual TZvCustomDataSet* DataSetByName(const UnicodeString& AName) = 0;
  virtual bool SupportsObjectKeySorting() = 0;
  virtual TZvDynamicSQLConditionDesc* GetConditionDesc(int32_t Index) = 0;
  virtual TZvDynamicSQLKeyDesc* GetKeyDesc(int32_t Index) = 0;
  virtual TZvDynamicSQLKeyDesc* GetUserFieldKeyDesc(int32_t Index) = 0;
  virtual bool GetSingleKeys() = 0;
  virtual IRef<IZvSelectionManager> GetSelectionManager() = 0;
  virtual IRef<IZvDynamicSQLController> GetController() = 0;
  virtual TZvDynamicSQLDatasetDesc* GetDataSetDesc(int32_t Index) = 0;
  virtual TZvParameters* GetParameters() = 0;
  virtual int32_t GetDataSetIndex(const UnicodeString& AName) = 0;
  virtual void Assign(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink, bool AWithoutOrders) = 0;
  virtual TZvCustomDataSet* GetDataSet(int32_t Index) = 0;
  virtual void Prepare() = 0;
  virtual void Prepare(TZvParameters* ADataSets, TStrings* AErrors) = 0;
  virtual void CloseDatasets() = 0;
  virtual bool GetPrepared() = 0;
  virtual void SetPrepared(bool AValue) = 0;
  virtual TZvParameters* GetUsedDatasets() = 0;
  virtual TZvCreateSQLFragmentEvet GetOnCreateSQLFragment() = 0;
  virtual void SetOnCreateSQLFragment(const TZvCreateSQLFragmentEvet& AValue) = 0;
  virtual TZvCreateSQLOrderByEvet GetOnCreateSQLOrderBy() = 0;
  virtual void SetOnCreateSQLOrderBy(const TZvCreateSQLOrderByEvet& AValue) = 0;
  virtual UnicodeString GetOrderByDisplayText() = 0;
  virtual TZvDynamicSqlStateTypes GetState() = 0;
  virtual void Clear(TZvParameter* AParam) = 0;
  virtual void LoadFromParam(TZvParameter* AParam) = 0;
  virtual void SaveToParam(TZvParameter* AParam) = 0;
  virtual TGUID GetSortObjectCLSID() = 0;
  virtual void SetSortObjectCLSID(const TGUID& AValue) = 0;
  virtual void FillListsWithObjectKeys(TStringList* ANamesList, TStringList* ADescList) = 0;
  virtual IRef<IZvDynamicSQL> Clone() = 0;
  virtual void Close() = 0;
  virtual bool CheckAndQueryUncompleteConditions(TCustomForm* AParentForm, bool AInteractive) = 0;
  virtual bool GetPreferSortedByObjectKey() = 0;
  virtual void SetPreferSortedByObjectKey(bool AValue) = 0;
  virtual int32_t IndexOfDataSet(TDataSet* ADataset) = 0;
  virtual void AssignConditions(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) = 0;
  virtual void AssignOrders(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) = 0;
  virtual UnicodeString EvaluateQRExpresionsInSQL(const UnicodeString& ASQL) = 0;
  virtual IRef<IZvConditionLink> LinkByID(const UnicodeString& AID) = 0;
  virtual int32_t GetLinkCount() = 0;
  virtual IRef<IZvConditionLink> GetLinks(int32_t AnIndex) = 0;
  virtual int32_t GetOrderCount() = 0;
  virtual int32_t GetOrderHiddenCount() = 0;
  virtual IRef<IZvOrderLink> GetOrders(int32_t AnIndex) = 0;
  virtual IRef<IZvOrderLink> OrderById(const UnicodeString& AID) = 0;
  virtual UnicodeString GetMainAlias() = 0;
  virtual bool CheckFastSearchLink() = 0;
  virtual void CreateUserDynSQLConditionLinkForDataset(const UnicodeString& ADatasetName) = 0;
  virtual void PrepareLinks(const UnicodeString& ADataSetName) = 0;
  virtual void FillSortCrate(IRef<IZRLFieldsSortCrate>& ACrate) = 0;
  virtual UnicodeString GetIdentHash() = 0;
};

// ---------------------------------------------------------------------------
// The resolver's build steps, its service to the link makers, and the
// runtime filters the statement and the resolver forward to their links.

struct IZvSpecificFiltersList;
// The filter data and the options of a roll filter, as a callback may alter them.
using TZvAlterSpecificFiltersCallBackEvent = std::function<void(TZvParameters* AFilterData, TZvParameters* AOptions)>;

struct IZvDynamicSQLControllerKeeper : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C50, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual IRef<IZvDynamicSQLController> GetController() = 0;
};

// The data set index of a runtime link's condition or key description.
struct IZvDatasetInjection : public virtual IInterface {
  static constexpr TGUID IID{0x821A5178, 0x72C4, 0x475D, {0x99, 0x24, 0x73, 0x3D, 0x34, 0x2E, 0x61, 0x27}};
  virtual void SetDataset(int32_t AValue) = 0;
};

struct IZvBuildDynamicSQLResolver : public virtual IInterface {
  static constexpr TGUID IID{0xEAD9BAB9, 0xBB2B, 0x4E98, {0xA4, 0x1D, 0x4B, 0x4B, 0xE0, 0x37, 0x02, 0xC3}};
  virtual void CreateOrdinaryLinks(const IRef<IZvConditionLinkList>& mList) = 0;
  virtual void CreateUserDefinedRowConditionLinks(const IRef<IZvConditionLinkList>& mList) = 0;
  virtual void CreateUserDefinedConditionLinks() = 0;
  virtual void CreateCategorizationLinks() = 0;
  virtual void CreateUserDynSQLConditionLink() = 0;
  virtual void CreateRevisionsConditionLinks() = 0;
  virtual bool CreateFastSearchConditionLinks() = 0;
  virtual void CreateDynamicSQLConditionLinkRuntimeRollFilter() = 0;
  virtual void CreateDynamicSQLConditionLinkRuntimeSeekPaging() = 0;
  virtual void CreateDynamicSQLConditionLinkRuntimeLikeFilter() = 0;
  virtual void CreateDynamicSQLConditionLinkRuntimeExactFilter() = 0;
  virtual void FixupLinkReferences() = 0;
  virtual void CreateOrdinaryOrders() = 0;
  virtual void CreateUserDefinedOrders() = 0;
  virtual void CreateRevisionsOrders() = 0;
  virtual void CreateDynamicSQLOrderLinkRuntimeSeekPaging() = 0;
  virtual void CreateDynamicSQLOrderLinkID() = 0;
  virtual void CreateDynamicSQLConditionLinkRuntimeScriptingFilter() = 0;
};

// What the link makers build into a resolver with. The descriptions in
// the list are owned by the resolver.
struct IZvDynamicSQLLinksMakerInternal : public virtual IInterface {
  static constexpr TGUID IID{0x2BA593CA, 0xB8B3, 0x44DA, {0x87, 0xE2, 0xFD, 0x4F, 0xB7, 0xF7, 0xE9, 0x79}};
  virtual int32_t GetMainDatasetIndex() = 0;
  virtual std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>>& GetAdditionalLinksDescs() = 0;
  virtual TZvDynamicSQLDatasetDesc* GetMainDataset() = 0;
  virtual TZvDynamicSQLAliasDesc* GetMainAliasForDataset(TZvDynamicSQLDatasetDesc* ADataset) = 0;
  virtual void LinksInsert(int32_t AIndex, const IRef<IZvConditionLink>& ALink) = 0;
  virtual void LinksAdd(const IRef<IZvConditionLink>& ALink) = 0;
  // The shapes of a user-field condition by the field's kind of editing;
  // each fills the description and makes no link.
  virtual void PrepareUserDefinedLinkForRoll(TZvDynamicSQLConditionDesc* ACondDesc,
                                             const IRef<IZvUserFieldDef2>& AUserFieldDef2, bool AWithNull) = 0;
  virtual void PrepareUserDefinedLinkForEnumeration(TZvDynamicSQLConditionDesc* ACondDesc,
                                                    const IRef<IZvUserFieldDef2>& AUserFieldDef2) = 0;
  virtual void PrepareUserDefinedLinkForKeyEnumeration(TZvDynamicSQLConditionDesc* ACondDesc,
                                                       const IRef<IZvUserFieldDef2>& AUserFieldDef2) = 0;
  virtual void PrepareUserDefinedLinkForNumber(TZvDynamicSQLConditionDesc* ACondDesc, int32_t ADecimalPlaces,
                                               bool AIsFloat) = 0;
  virtual void PrepareUserDefinedLinkForString(TZvDynamicSQLConditionDesc* ACondDesc) = 0;
};

// The facets of the statement and the resolver that switch runtime
// filters on.
struct IZvDynamicSQLExactFilter : public virtual IInterface {
  static constexpr TGUID IID{0x6C696799, 0x21F9, 0x4466, {0x88, 0xFE, 0x5A, 0xB5, 0x76, 0xBB, 0xFE, 0xC7}};
  virtual void SetUp(const UnicodeString& ASQLExpression, TZvDataType ADataType) = 0;
};
struct IZvDynamicSQLLikeFilter : public virtual IInterface {
  static constexpr TGUID IID{0xCC7A1F42, 0xAA38, 0x4033, {0xAA, 0xC8, 0x3A, 0xAC, 0x4D, 0xD9, 0x6A, 0x5D}};
  virtual void SetUp(const UnicodeString& ASQLExpression, TZvDataType ADataType) = 0;
};
struct IZvDynamicSQLRollFilter : public virtual IInterface {
  static constexpr TGUID IID{0x950C6E45, 0x4DE4, 0x4DB5, {0xA0, 0x16, 0xE8, 0x26, 0x04, 0x19, 0xBE, 0x7C}};
  virtual void SetUp(TZvParameters* AFilterData) = 0;
};
struct IZvDynamicSQLSeekPaging : public virtual IInterface {
  static constexpr TGUID IID{0x3FB82CDC, 0x05DF, 0x47B3, {0xB7, 0x2E, 0xA9, 0xEB, 0x48, 0xE8, 0xB5, 0x7A}};
  virtual void SetUp(TZvParameter* AOrderValue, TZvParameter* AOrderID, TZvOrderKind ADirection) = 0;
  virtual void Deactivate() = 0;
  virtual void SetUpCompliant(const UnicodeString& AField, const UnicodeString& AFieldValue, TZvDataType AFieldType,
                              bool AIsUField, bool AIsUnicode) = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeSpecRollFilter : public virtual IInterface {
  static constexpr TGUID IID{0x6D363899, 0x3EA7, 0x490E, {0x97, 0xBF, 0xE6, 0xE6, 0x52, 0x3E, 0x81, 0x89}};
  virtual void SetUp(const IRef<IZvSpecificFiltersList>& AParams) = 0;
  virtual void Clear() = 0;
  virtual void SetOnAlterSpecificFiltersCallBack(const TZvAlterSpecificFiltersCallBackEvent& AValue) = 0;
};

// The exact and the like filter's facets share one signature; these give
// each its own name in the classes that answer both (the statement and
// its resolver). The aliased joins and the specific roll filters share
// Clear likewise.
struct TZvExactFilterFacet : public virtual IZvDynamicSQLExactFilter {
  void SetUp(const UnicodeString& ASQLExpression, TZvDataType ADataType) final {
    SetUpExactFilter(ASQLExpression, ADataType);
  }
  virtual void SetUpExactFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) = 0;
};
struct TZvLikeFilterFacet : public virtual IZvDynamicSQLLikeFilter {
  void SetUp(const UnicodeString& ASQLExpression, TZvDataType ADataType) final {
    SetUpLikeFilter(ASQLExpression, ADataType);
  }
  virtual void SetUpLikeFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) = 0;
};
struct TZvSpecRollFilterFacet : public virtual IZvDynamicSQLConditionLinkRuntimeSpecRollFilter {
  void Clear() final { ClearSpecRollFilter(); }
  virtual void ClearSpecRollFilter() = 0;
};

// The runtime links' own operations, as the resolver forwards to them.
struct IZvDynamicSQLConditionLinkRuntimeRollFilter : public virtual IInterface {
  static constexpr TGUID IID{0x4F3D3E96, 0xA81B, 0x4E18, {0x8B, 0x60, 0xBB, 0x37, 0x37, 0xFC, 0x03, 0x9E}};
  virtual void PrepareSQLFragment(TZvParameters* AFilterData) = 0;
  virtual void InsertSpecifictFilter(const IRef<IZvSpecificFiltersList>& AParams) = 0;
  virtual void ClearSpecificFilters() = 0;
  virtual void SetOnAlterSpecificFiltersCallBack(const TZvAlterSpecificFiltersCallBackEvent& AValue) = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeSeekPaging : public virtual IInterface {
  static constexpr TGUID IID{0xC3626A10, 0xA027, 0x41F1, {0xAA, 0x97, 0xB9, 0x0D, 0x56, 0x52, 0x68, 0x8D}};
  virtual void BuildSQLFragment(TZvParameter* AOrderValue, TZvParameter* AOrderID, TZvOrderKind ADirection) = 0;
  virtual void Deactivate() = 0;
  virtual void BuildSQLFragmentCompliant(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& AField,
                                         const UnicodeString& AFieldValue, TZvDataType AFieldType, bool AIsUField,
                                         bool AIsUnicode) = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeLikeFilter : public virtual IInterface {
  static constexpr TGUID IID{0xEE03116B, 0x3D63, 0x451D, {0x93, 0xCA, 0x25, 0x91, 0x63, 0xE4, 0xB8, 0x46}};
  virtual void BuildSQLFragment(const UnicodeString& ASQLExpression, TZvDataType ADataType) = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeExactFilter : public virtual IInterface {
  static constexpr TGUID IID{0x0C8F8B64, 0x24A7, 0x4BEE, {0x9D, 0x7D, 0x76, 0x02, 0x5D, 0xEA, 0xEF, 0xB5}};
  virtual void BuildSQLFragment(const UnicodeString& ASQLExpression, TZvDataType ADataType) = 0;
};

// The link makers of the fast-search and the categorization links.
struct IZvDynamicSQLFastSearchConditionLinksMaker : public virtual IInterface {
  static constexpr TGUID IID{0x9AD1975D, 0xC555, 0x4423, {0x9E, 0xBE, 0x77, 0x40, 0x7B, 0x58, 0x8C, 0x10}};
  // Whether at least one link was made.
  virtual bool Make() = 0;
};
struct IZvDynamicSQLCategorizationLinksForAliasMaker : public virtual IInterface {
  static constexpr TGUID IID{0x401D2026, 0x1875, 0x4B07, {0x99, 0xB5, 0x9F, 0xF7, 0xF6, 0x4F, 0x17, 0x03}};
  virtual void Make(const UnicodeString& AnAlias) = 0;
};

ZRL_DECLARE_EXCEPTION(EDynamicSQLRollFilterNotAvailable, Exception);
ZRL_DECLARE_EXCEPTION(EDynamicSQLSeekPagingNotAvailable, Exception);

inline constexpr int ZvErrDynSqlSingleKeysOtherDataSet = 2912;
inline constexpr int ZvErrDynSqlSingleKeysNone = 2913;
inline constexpr const char16_t* SZvDynSqlSingleKeysOtherDataSet =
    u"Klíče není dovoleno definovat na jiné datasety než MAIN v režimu SingleKeys (%s).";
inline constexpr const char16_t* SZvDynSqlSingleKeysNone = u"Musí být definován alespoň jeden klíč v režimu SingleKeys.";

// ---------------------------------------------------------------------------
// The statement's build steps, its facets and the partners its controller
// is handed.

// The steps a statement runs after construction; New calls them in the
// order tweak join, data sets, controller, resolver, then the resolver's
// own steps, then SetUpController and AfterInit.
struct IZvBuildDynamicSQL : public virtual IInterface {
  static constexpr TGUID IID{0xFD048747, 0x17F6, 0x42C1, {0xB0, 0x01, 0x0C, 0x6E, 0x2D, 0xD3, 0xB4, 0x78}};
  virtual void CreateDatasets() = 0;
  virtual void CreateController() = 0;
  virtual void SetUpController() = 0;
  virtual void CreateResolver() = 0;
  virtual void AfterInit() = 0;
  virtual void CreateTweakJoin() = 0;
};

// Runs the whole build again on an existing statement.
struct IZvDynamicSQLInternal : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C60, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual void Rebuild() = 0;
};

// What the controller is handed besides the injections the links know.
struct IZvSQLParametersInjection : public virtual IInterface {
  static constexpr TGUID IID{0x004C2ACF, 0xB094, 0x4E18, {0xA8, 0x79, 0xEE, 0xA3, 0xE1, 0x9A, 0x69, 0x6A}};
  virtual void SetSQLParameters(TZvParameters* AValue) = 0;
};
struct IZvDynamicSQLDescriptorInjection : public virtual IInterface {
  static constexpr TGUID IID{0x2EC1CF20, 0x4368, 0x412C, {0x8D, 0xE7, 0x31, 0xC5, 0x15, 0x14, 0x1E, 0x29}};
  virtual void SetDynamicSQLDescriptor(TZvDynamicSQLDescriptor* AValue) = 0;
};

// The row limit of the MAIN data set (0: none).
struct IZvDynamicSQLLimit : public virtual IInterface {
  static constexpr TGUID IID{0x85C895E1, 0xE0B2, 0x41AC, {0xA7, 0xA6, 0x58, 0x7B, 0x14, 0xF7, 0xBD, 0xF4}};
  virtual void Setup(int32_t AValue) = 0;
};
struct IZvDynamicSQLLimitKeeper : public virtual IInterface {
  static constexpr TGUID IID{0xEE6960DD, 0xCF98, 0x4541, {0xA7, 0xFD, 0x7F, 0xC2, 0xC6, 0x13, 0x03, 0x75}};
  virtual int32_t GetCount() = 0;
};

// Joins added under an alias to the MAIN data set at run time.
struct IZvDynamicSQLAliasedJoins : public virtual IInterface {
  static constexpr TGUID IID{0xB392DA9F, 0x1F24, 0x4B6C, {0xB3, 0xEC, 0xCD, 0x0C, 0x55, 0x46, 0x72, 0x29}};
  virtual void Add(const UnicodeString& AAlias, const UnicodeString& AJoinSQL) = 0;
  virtual void Clear() = 0;
  virtual bool Exists(const UnicodeString& AAlias) = 0;
};
struct TZvAliasedJoinsFacet : public virtual IZvDynamicSQLAliasedJoins {
  void Clear() final { ClearAliasedJoins(); }
  virtual void ClearAliasedJoins() = 0;
};

// Whether a preparation keeps a copy of the used conditions, and that copy.
struct IZvSaveConditionAfterPrepare : public virtual IInterface {
  static constexpr TGUID IID{0xD46FE0DC, 0x3F3E, 0x4F13, {0x8D, 0x6C, 0x61, 0x0F, 0x6B, 0x19, 0x57, 0x7A}};
  virtual bool GetEnabled() = 0;
  virtual void SetEnabled(bool AValue) = 0;
  // Nil when no copy exists.
  virtual TZvParameters* GetCondition() = 0;
};

// The preparation of a statement, made anew for every Prepare.
struct IZvDynamicSQLPrepare : public virtual IInterface {
  static constexpr TGUID IID{0x10B79465, 0x08FD, 0x4288, {0x99, 0x3D, 0x91, 0xA3, 0x34, 0xD4, 0xE1, 0x87}};
  // ADataSets nil: every data set; else one string member per data set
  // to prepare, holding its requested field list.
  virtual void Execute(const IRef<IZvDynamicSQL>& ADynamicSQL, TZvParameters* ADataSets) = 0;
  virtual UnicodeString CompleteFieldAggregation(const UnicodeString& AFieldAlias,
                                                 const IRef<IZvStrings<UnicodeString>>& AUsedFields,
                                                 const UnicodeString& AFieldName,
                                                 const UnicodeString& AAggregateFunction,
                                                 const UnicodeString& AOrderKind, bool AIsMSSQL) = 0;
  // Owned by the preparation.
  virtual TStrings* GetErrors() = 0;
  virtual void BuildFrom(UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADatasetDesc,
                         const IRef<IZvObjectSpace>& AOS) = 0;
};

// The user-defined-field service of the host (the common business class of
// the user-field class): fills one member list per user-defined field of a
// class ("Prefix", "FieldName", "DisplayLabel", "FieldSize", "DataType",
// "ViaRoll", "SubSelectOLD").
inline constexpr TGUID ZvUserFieldClassID{0xB9F365E2, 0x1EF7, 0x11D6, {0xBF, 0xB7, 0x00, 0x20, 0xAF, 0xF9, 0x25, 0x37}};
// The context's side of that service, handed on when the context has it.
struct IZvUserFieldsContext : public virtual IInterface {
  static constexpr TGUID IID{0xB577D677, 0x09B6, 0x4DC8, {0x84, 0xC0, 0x00, 0xB2, 0x29, 0xDA, 0x51, 0xE5}};
};
struct IZvUserDefinedFieldsService : public virtual IInterface {
  static constexpr TGUID IID{0xC5A5C76C, 0x1EF2, 0x11D6, {0xBF, 0xB7, 0x00, 0x20, 0xAF, 0xF9, 0x25, 0x37}};
  virtual void FillUserDefinedFields(const TGUID& ACLSID, TZvParameters* AFields,
                                     const IRef<IZvUserFieldsContext>& AContext) = 0;
};

// The owner's default controller class.
inline constexpr TGUID ZvDefaultDynSqlControllerCLSID{
    0x1FCA42A2, 0xC74B, 0x11D3, {0x98, 0x52, 0x00, 0x50, 0x04, 0x63, 0x4B, 0xC3}};

inline constexpr int ZvErrDynSqlNotInRepository = 2920;
inline constexpr int ZvErrDynSqlQRExpression = 2922;
inline constexpr const char16_t* SZvDynSqlNotInRepository = u"DynSQL s identifikací %s není v repozitoři";
inline constexpr const char16_t* SZvDynSqlQRNoEnd =
    u"Ve výrazu chybí ukončující sekvence QRExpression bloku: ##QRFUNCEND#";
inline constexpr const char16_t* SZvDynSqlQRFailed = u"Nepodařilo se vyhodnotit výraz uvnitř SQL (výraz: %0:s, chyba: %1:s)";
inline constexpr const char16_t* SZvDynSqlNoMainDataSet = u"DynSQL '%s' neobsahuje MAIN dataset";
inline constexpr const char16_t* SZvDynSqlAliasExists = u"Alias %0:s je již definovaný";
inline constexpr const char16_t* SZvDynSqlConditionGone =
    u"Změnilo se nastavení podmínek omezení. Podmínka %s (%s) již neexistuje.";
inline constexpr const char16_t* SZvDynSqlOrderGone = u"Změnilo se nastavení třídících klíčů. Klíč %s (%s) již neexistuje.";
inline constexpr const char16_t* SZvDynSqlNoOrders = u"Žádné";
inline constexpr const char16_t* SZvDynSqlOwnID = u"Vlastní ID";
