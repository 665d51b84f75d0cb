// The condition link: one condition of a dynamic-SQL definition at run
// time, the base of every runtime link. It keeps the kind the owner chose,
// the SQL of that kind with its value marks, the values, the definition
// parameters and the user's options (the value bag), notifies the
// statement's listeners of every change, builds composite conditions from
// its children and makes its SQL fragment; date-time conditions turn the
// user's period choice into day numbers each time.
//
// Values an owner sets are checked: a text or Boolean condition takes one
// SQL string literal, a number or date condition a number written with ".",
// an identifier condition a quoted object identifier; anything else is
// refused before it is stored, so no value can end its literal and change
// what the SQL does. A user's own SQL is pasted only when it is one closed
// condition.
#pragma once

#include <optional>

#include "Roll.Interfaces.h"
#include "iBusinessObjectsX.h"
#include "iProfiler.h"
#include "iDisposable.h"
#include "iDynamicSQL.h"
#include "iObjectSpaces.h"
#include "iZRLObjects.h"
#include "uZvObjects.h"

struct IZvSimpleIOC;

// The accounting periods of the host (class {7B53AD40-EE54-11D1-9911-00E0ED0111A9}).
struct IZvAccountingPeriod : public virtual IInterface {
  static constexpr TGUID IID{0x5E1A7C3A, 0x2B4D, 0x4F61, {0x9C, 0x0E, 0x7A, 0x3D, 0x11, 0x62, 0xB0, 0x45}};
  virtual TDateTime GetDateFrom() = 0;
  virtual TDateTime GetDateTo() = 0;
  // Nil when there is none.
  virtual IRef<IZvAccountingPeriod> GetPreviousPeriod() = 0;
};
struct IZvAccountingPeriods : public virtual IInterface {
  static constexpr TGUID IID{0x7B53AD43, 0xEE54, 0x11D1, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  virtual IRef<IZvAccountingPeriod> GetActualPeriod() = 0;
};
inline constexpr TGUID ZvAccountingPeriodCLSID{0x7B53AD40, 0xEE54, 0x11D1, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
// Business classes that condition links reach by identifier.
inline constexpr TGUID ZvFirmRollCLSID{0x5BCBE9A0, 0xF3DC, 0x11D1, {0xBC, 0x07, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
inline constexpr TGUID ZvFirmServicesCLSID{0xDFA429EA, 0xA47D, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};
inline constexpr TGUID ZvPeriodListCLSID{0x028491C5, 0x1BD3, 0x11D6, {0xAD, 0x85, 0x00, 0x50, 0x04, 0x0B, 0x73, 0x04}};
// Privileges that free a user from security links.
inline constexpr TGUID ZvDynSqlNoSecurityPrivilege{0xFF997260, 0xCE10, 0x11D1, {0x8E, 0x62, 0x00, 0x40, 0x95, 0x45, 0x2B, 0x84}};
inline constexpr TGUID ZvDynSqlNoSecurityPrivilege2{0x0982D8E9, 0xC1DE, 0x4AE2, {0x8F, 0x48, 0x33, 0x6A, 0x87, 0x14, 0x59, 0x27}};

// The names of GUIDs, an extension of the application context.
struct IZvGuidNames : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x44B960DE, 0xA917, 0x4D3C, {0xB4, 0x8E, 0x37, 0xDE, 0xC6, 0xDE, 0x64, 0xE1}};
  virtual UnicodeString GetGuidName(const TGUID& AGuid) = 0;
};

// The firm services: replaced firms and the firms of a selection with their
// ancestors.
struct IZvFirmServices : public virtual IInterface {
  static constexpr TGUID IID{0xAB3D1E80, 0xDEA3, 0x11D1, {0xBC, 0x07, 0x00, 0x60, 0x08, 0xA9, 0xD4, 0x50}};
  // AResult receives every ID of ASource, a replaced firm's by the current one.
  virtual void ReplaceFirms(TStrings* ASource, TStrings* AResult, const IRef<IZvContext>& AContext) = 0;
  // The IDs (between apostrophes) that belong to the firms of a selection.
  virtual void FirmsWithAncestors(const UnicodeString& ASelectionID, TStrings* AResult) = 0;
};

// The accounting periods as the period condition lists them.
struct IZvPeriodList : public virtual IInterface {
  static constexpr TGUID IID{0xA63ACCFB, 0x1BDA, 0x11D6, {0xAD, 0x85, 0x00, 0x50, 0x04, 0x0B, 0x73, 0x04}};
  // False when there is no current period.
  virtual bool GetActualPeriod(UnicodeString& AID, TDateTime& ADateFrom) = 0;
  // Empty when there is none.
  virtual UnicodeString GetPreviousPeriodID() = 0;
  // The periods that begin from AFrom to ATo.
  virtual void ListPeriods(TDateTime AFrom, TDateTime ATo, TStrings* AIDs) = 0;
};

// The company parameter that offers documents without rows.
inline constexpr TGUID ZvWithoutRowsParameterID{0x4ED32FD4, 0x52E5, 0x400B, {0xA3, 0x88, 0xBE, 0xF3, 0xF5, 0x6F, 0xA4, 0xF6}};

class TZvConditionLink : public TZvInterfacedObject,
                         public virtual IZvConditionLink,
                         public virtual IZvSQLPartsProvider,
                         public virtual IZvDynamicSQConditionDescInjection,
                         public virtual IZvDynamicSQLResolverInjection,
                         public virtual IZvDynamicSQLKeeper,
                         public virtual IZvDynamicSQLInjection,
                         public virtual IZvAppContext2,
                         public virtual IZvObjectSpaceInjection,
                         public virtual IZvDynamicSQLControllerInjection,
                         public virtual IZvSelectionManagerInjection,
                         public virtual IZvDisposable {
 public:
  TZvConditionLink();
  ~TZvConditionLink() override;
  static IRef<IZvConditionLink> New(const IRef<IZvDynamicSQLResolver>& ADynamicSQLResolver,
                                    TZvDynamicSQLConditionDesc* ADynamicSQLConditionDesc,
                                    const IRef<IZvSelectionManager>& ASelectionManager,
                                    const IRef<IZvObjectSpace>& AObjectSpace,
                                    const IRef<IZvDynamicSQLController>& ADynamicSQLController,
                                    const IRef<IZvApplicationContext>& AAppContext,
                                    const IRef<IZvDynamicSQL>& ADynamicSQL);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // --- virtual operations, in slot order
  virtual void ExpandSelectionIDs(TStrings* AIDs, const UnicodeString& ASelectionID);
  virtual bool NeedsExpandSelection();
  virtual void DoDispose() {}
  void Provide(TZvRollDynamicSQL* ADSQL) override {}
  IRef<IZvApplicationContext> GetAppContext() override { return fAppContext; }
  UnicodeString GetFinalSQL() override;
  virtual bool IsKindAllowed(TZvDynSQLConditionKind AKind, int32_t AValueCount);
  virtual void SetInteractive(bool Value);
  void WriteData(TZvWriter& Writer) override {}
  void ReadData(TZvReader& Reader) override {}
  void ChildNotify(const IRef<IZvConditionLink>& AChild, TZvChildOperation AOperation) override;
  virtual void Changed();
  virtual void DoChanged();
  virtual void AddValueParamsFromSQL();
  virtual void DoSetDefaultValues() {}
  virtual void LoadParamsFromDescriptor();
  virtual void LoadDescriptionFromDescriptor();
  TZvDynamicConditionDataType GetDataType() override;
  UnicodeString GetID() override;
  UnicodeString GetTemplate() override;
  UnicodeString GetCaption() override;
  TZvDynSQLConditionKind GetUsedKind() override { return FUsedKind; }
  UnicodeString GetIdentToHash() override;
  void DoOnDataChanged() override;
  void Assign(const IRef<IZvConditionLink>& ALink) override;
  void SetValueList(TStrings* Value) override;

  // --- the injections
  void SetDynamicSQLConditionDesc(TZvDynamicSQLConditionDesc* ADesc) override;
  void SetDynamicSQLResolver(const IRef<IZvDynamicSQLResolver>& AResolver) override { fResolver = AResolver; }
  IRef<IZvDynamicSQL> GetDynamicSQL() override { return fDynamicSQL; }
  void SetDynamicSQL(const IRef<IZvDynamicSQL>& ADynamicSQL) override { fDynamicSQL = ADynamicSQL; }
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
  void SetObjectSpace(const IRef<IZvObjectSpace>& AValue) override { fObjectSpace = AValue; }
  void SetDynamicSQLController(const IRef<IZvDynamicSQLController>& AController) override { fController = AController; }
  void SetSelectionManager(const IRef<IZvSelectionManager>& AManager) override { fSelectionManager = AManager; }
  void Dispose() override;

  // --- IZvConditionLink
  bool GetCaseSensitive() override { return !GetBooleanParamValue(u"IgnoreCase"); }
  TZvParameters* GetValuesParams() override { return FValues.get(); }
  int32_t GetSpecialSubtype() override;
  TZvParameter* GetValueBag() override;
  bool GetConvertWildChars() override { return GetBooleanParamValue(u"ConvertWildChars"); }
  bool SupportFulltext() override { return GetBooleanParamValue(u"FulltextAllow"); }
  Char GetFulltextEscapeChar() override;
  Char GetFulltextPhraseChar() override;
  bool GetDoUpper() override { return GetBooleanParamValue(u"DoUpper"); }
  void SetUsedKind(TZvDynSQLConditionKind AValue) override;
  UnicodeString GetDateValue() override;
  UnicodeString GetDateFromValue() override;
  UnicodeString GetDateToValue() override;
  UnicodeString GetDateToValueHighIncreased() override;
  bool IsNeedNationalConstPrefix() override;
  bool GetNoDynSQLSecurity() override { return GetBooleanParamValue(u"NoDynSQLSecurity"); }
  void SetNoDynSQLSecurity(bool AValue) override;
  UnicodeString GetValue() override;
  void SetValue(const UnicodeString& AValue) override { SetValues(0, AValue); }
  TStrings* GetValueList() override;
  void InitRollMaster(const IRef<IZvRollMaster>& ARollMaster, const IRef<IZvContext>& AContext) override;
  bool AlwaysList() override { return GetBooleanParamValue(u"ALWAYSLIST"); }
  bool GetUsed() override;
  bool GetHidden() override;
  bool CheckValues() override;
  bool CheckValuesEmpty() override;
  UnicodeString GetLastError() override { return FLastError; }
  int32_t GetValueCount() override { return FValues ? FValues->Count() : 0; }
  TZvParameter* GetValuesBackup() override { return fValuesBackup.get(); }
  UnicodeString GetValues(int32_t Index) override;
  void SetValues(int32_t Index, const UnicodeString& AValue) override;
  UnicodeString GetValueHigh() override;
  void SetValueHigh(const UnicodeString& AValue) override;
  void SetParams(TStrings* AValue) override;
  TStrings* GetParams() override;
  // A stored link's values, value list and bag pass the owner's checks: a
  // link whose stored values fail is cleared (and logged), not loaded.
  void LoadFromParam(TZvParameter* AParam) override;
  void SaveToParam(TZvParameter* AParam) override;
  bool MustUsedForSecurity() override { return !GetUsed() && IsSecurityLink(); }
  bool GetWithDocumentsWithoutRows() override;
  bool GetEnableWithDocumentsWithoutRowsCheckBox() override;
  void FillFValuesWithDates() override;
  void Clear() override;
  void DropSelection() override;
  bool GetIsReplacement() override { return GetBooleanParamValue(u"ReplacementLink"); }
  bool GetUsedForSecurity() override { return fUsedForSecurity; }
  void SetUsedForSecurity(bool Value) override;
  TZvConditionLinkTarget GetLinkTarget() override { return fLinkTarget; }
  void SetLinkTarget(TZvConditionLinkTarget AValue) override { fLinkTarget = AValue; }
  int32_t GetDataset() override;
  IRef<IZvConditionLink> GetParent() override { return FParent; }
  void SetParent(const IRef<IZvConditionLink>& AValue) override;
  UnicodeString GetParamValue(const UnicodeString& AName) override;
  void SetDefaultValues() override;
  void SetDescription(TStrings* AValue) override;
  TStrings* GetDescription() override;
  TZvDynamicSQLConditionDesc* GetDescriptor() override { return fDescriptor; }
  IRef<IZvList<IRef<IZvConditionLink>>> GetChildren() override { return FChildren; }
  void SetOnChanged(const TNotifyEvent& AValue) override { FOnChanged = AValue; }
  TNotifyEvent GetOnChanged() override { return FOnChanged; }
  bool GetHasChildren() override { return FChildren && FChildren->GetCount() > 0; }
  void SetSQL(TStrings* AValue) override;
  TStrings* GetSQL() override;
  void PrepareLink(int32_t ALinkIndex) override;
  void PrepareLinkForSelection(int32_t ALinkIndex) override;
  void UnPrepareLink() override;
  bool GetBooleanParamValue(const UnicodeString& AParamName) override;
  UnicodeString GetAssignedFrom() override;
  bool GetUsableForLocalization() override;
  int32_t GetSelectType() override { return fSelectType; }
  bool GetIsMultiSetup() override;
  UnicodeString GetDisplayText() override;
  IRef<IZvDynamicSQLResolver> GetResolver() override { return fResolver; }
  UnicodeString GetConditionSqlFromDescriptor(TZvDynSQLConditionKind AValue) override;
  UnicodeString GetSelectionID() override { return FSelectionID; }
  bool SupportNegation() override;
  bool GetShowInConditions() override { return GetBooleanParamValue(u"ShowInConditions"); }
  IRef<IZvRoll> GetRoll() override;
  int32_t GetSecurityMask() override;
  bool GetMultiChoice() override { return ParamExist(u"MultiChoice") && GetBooleanParamValue(u"MultiChoice"); }
  bool ParamExist(const UnicodeString& AName) override;
  IRef<IZvContext> GetContext() override;
  void SetReadOnlyByProgram(bool AValue) override { fReadOnlyByProgram = AValue; }
  TZvConditionLinkGetCaptionEvent GetOnGetCaption() override { return fOnGetCaption; }
  void SetOnGetCaption(const TZvConditionLinkGetCaptionEvent& AValue) override { fOnGetCaption = AValue; }
  bool GetFulltextOn() override { return GetBooleanParamValue(u"FulltextOn"); }
  void ClearDisplayTextCacheBuffer() override;
  UnicodeString SupportWithNull() override;
  void DeleteValueList() override { FValueList.reset(); }
  void GetValuesForSubType16(int32_t ASelectType) override;
  bool GetAlwaysUsed() override;
  UnicodeString GetSecurityRelated() override;
  bool GetIsNegation() override;
  bool GetIsReadOnly() override { return fReadOnlyByProgram || GetBooleanParamValue(u"ReadOnly"); }
  bool GetExcludeIfEmpty() override;
  bool SupportExcludeIfEmpty() override;
  bool GetAlwaysHidden() override { return GetBooleanParamValue(u"AlwaysHidden"); }
  UnicodeString GetValueByName(const UnicodeString& AName) override;
  void SetValueByName(const UnicodeString& AName, const UnicodeString& AValue) override;
  bool GetCanCallLinkChange() override { return fCanCallLinkChange; }
  void SetCanCallLinkChange(bool AValue) override { fCanCallLinkChange = AValue; }

  // --- public outside the interface
  UnicodeString GetFullCaption();
  bool GetAnyUsedChildren();
  void SetValueBag(TZvParameter* Value);
  bool HasDatesWithTime();
  bool IsSecurityLink();
  TGUID GetRollCLSID();
  // The roll's IDs the user may see, between apostrophes.
  void GetAllowedIDs(TStrings* AList);
  // The roll's IDs the link does not select.
  void InvertSelection(TStrings* AList);
  // "alias.xxx_ID" when the link's SQL begins so; else empty.
  UnicodeString GetIDFieldFromSQL();
  void SyncSelection(TStrings* AIDs);
  bool GetLinkPrepared() const { return fLinkPrepared; }
  // Tests only: 1 or 0 for the client's "QueryMoveSeldatCondition", -1 the
  // setting itself.
  static void SetMoveSeldatForTesting(int AValue);
  bool GetWithNull();
  bool GetSecurityWithNull() { return GetBooleanParamValue(u"SecurityWithNull"); }
  UnicodeString GetDocumentsWithoutRowsCheckBoxCaption();
  bool GetDocumentsWithoutRowsCheckBoxNotChecked();
  UnicodeString ExpandCaseOrMacro(const UnicodeString& AText, TZvParameters* AValues, bool AnUpperCase);
  // Marked column expressions ("<<" ... ">>") upper-cased or given the
  // case-sensitive collation; without AUse or with ARemove the marks go.
  static UnicodeString ApplyCaseMarks(const UnicodeString& AText, bool AUse, bool AUpper, bool ARemove);
  // The class's registry; "FinalSQL" makes a new final-SQL processor.
  static IZvSimpleIOC* Registry();
  // Links alive in the process (every runtime link counts too).
  static int32_t LiveCount() { return TZvDynSqlLiveCounter<TZvConditionLink>::Count(); }

 protected:
  TZvDynSqlLiveCounter<TZvConditionLink> fLive;
  bool HasTemplate();
  TZvTemplateDescriptor* FindTemplate();
  // The text of the SQL, for subtype 3 the documents-with-rows form.
  UnicodeString GetConditionSQL();
  bool IsTimeLink();
  // Whether the SQL compares a period's bounds as the doubles they are (a
  // column of day numbers); else in the fifteen digits of the text form,
  // as a comparison of values cast to ten decimals needs them.
  virtual bool ExactDateBounds() { return true; }
  // A bound of a period as the SQL compares with it.
  UnicodeString DateBoundText(TDateTime ABound);
  // Owner values pass the literal check; what the link writes itself not.
  void StoreValue(int32_t Index, const UnicodeString& AValue, bool ACheck);
  void CheckOwnerValue(const UnicodeString& AValue);
  // Every line of the value list, whoever added it.
  void CheckValueList();
  void ApplySpecialParams(TZvParameter* ASpecial);
  void UpdateUsedFromChildren();
  void RebuildValueFromChildren();
  IRef<IZvConditionLink> Self() { return IRef<IZvConditionLink>(static_cast<IZvConditionLink*>(this)); }
  // Hands a new link its partners in the fixed order, the description first.
  void Connect(const IRef<IZvDynamicSQLResolver>& ADynamicSQLResolver,
               TZvDynamicSQLConditionDesc* ADynamicSQLConditionDesc, const IRef<IZvSelectionManager>& ASelectionManager,
               const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IZvDynamicSQLController>& ADynamicSQLController,
               const IRef<IZvApplicationContext>& AAppContext, const IRef<IZvDynamicSQL>& ADynamicSQL);
  IRef<IZvProfiler> LinkProfiler();
  void FillSecurityIDs(TStrings* AList);
  void FillSecurityValueList();
  void RollNegation();
  // The roll's IDs, with the hidden ones when "ShowWithHidden" is "True".
  void GetRollIDs(TStrings* AList, TZvParameters* AFilter);
  // Saves the link into the backup once per preparation.
  void BackupValues();
  bool IsRollSubtype();
  // IDs of the stored form: the value list, else one value split at commas.
  bool StoredIDs(TZvParameter* AParam, TStrings* AList);
  void WriteStoredIDs(TZvParameter* AParam, TStrings* AList, bool AFromList);
  void RepairStoredIDs(TZvParameter* AParam);
  UnicodeString ComputeDisplayText();
  UnicodeString RollDisplayText(int32_t ASubtype);
  UnicodeString ObjectDisplayText();
  UnicodeString ChoiceDisplayText();
  UnicodeString BusinessObjectDisplayText();
  void SetComboDefault(int32_t AIndex);
  UnicodeString GetComboDisplayText();
  void SetRollDefault();
  void FillSelectedIDs(TStrings* AList);
  UnicodeString OptionName();

  TFormatSettings fFS;
  int32_t fSelectType = 0;
  IRef<IZvDynamicSQLResolver> fResolver;
  TZvDynamicSQLConditionDesc* fDescriptor = nullptr;
  TZvDynSQLConditionKind FUsedKind = ckUnknown;
  std::unique_ptr<TStringList> FSQL;
  std::unique_ptr<TStringList> FParams;
  std::optional<bool> fAlwaysUsed;
  std::unique_ptr<TStringList> FDescription;
  TNotifyEvent FOnChanged;
  bool FDeferredNotify = false;
  std::unique_ptr<TZvParameters> FValues;
  IRef<IZvProfiler> fProfiler;
  IRef<IZvConditionLink> FParent;
  IRef<IZvList<IRef<IZvConditionLink>>> FChildren;
  std::unique_ptr<TStringList> FValueList;
  UnicodeString FSelectionID;
  UnicodeString FLastError;
  bool FInteractive = false;
  std::unique_ptr<TZvParameter> FValueBag;
  UnicodeString fDisplayTextCacheBuffer;
  bool fDisplayTextCacheActive = false;
  std::optional<UnicodeString> fTemplate;
  IRef<IZvRoll> fRoll;
  bool fUsedForSecurity = false;
  int32_t fSecurityMask = -1;
  TGUID fRollCLSID{};
  std::unique_ptr<TStringList> fOldSelectionsIDs;
  std::unique_ptr<TStringList> fExpandSelectionsIDs;
  std::unique_ptr<TZvParameter> fValuesBackup;
  bool fCanDoOnChange = true;
  bool fLinkPrepared = false;
  bool fSelfAutoChecked = false;
  TZvConditionLinkGetCaptionEvent fOnGetCaption;
  bool fReadOnlyByProgram = false;
  TZvConditionLinkTarget fLinkTarget = cltWhere;
  TZvThreeStateBoolean fSupportNegation = Unspecified;
  TZvThreeStateBoolean fIsSecurityLink = Unspecified;
  bool fCanCallLinkChange = false;
  IRef<IZvSelectionManager> fSelectionManager;
  IRef<IZvObjectSpace> fObjectSpace;
  IRef<IZvDynamicSQLController> fController;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvDynamicSQL> fDynamicSQL;
  bool fDisposed = false;
  bool fBackupMade = false;
  bool fRestoring = false;
  bool fUserCut = false;
};

// The statement's list of links.
class TZvConditionLinkList : public TZvList<IRef<IZvConditionLink>> {
 public:
  static IRef<IZvConditionLinkList> New();
  // Puts links whose first description line holds the larger number first;
  // a line that is no integer raises the conversion error.
  class TZvConditionLinkComparer : public TInterfacedObject, public virtual IZvConditionLinkComparer {
   public:
    static IRef<IZvConditionLinkComparer> New();
    int Compare(const IRef<IZvConditionLink>& Left, const IRef<IZvConditionLink>& Right) override;
  };
};

// Tests only: 1 makes the build the Ibis edition for the visibility
// parameters, 0 another edition, -1 the build's own edition.
void ZvDynSqlSetIbisForTesting(int AValue);

// Date periods of date-time links: each answer is a day number written
// with "." (the time as the fraction), read anew from the bag every time.
UnicodeString ZvGetDateFromValueConditionLinkParams(const IRef<IZvObjectSpace>& AObjectSpace, TZvParameters* AParams,
                                                    const UnicodeString& AValue, bool AWithTime);
UnicodeString ZvGetDateToValueFromConditionLinkParams(const IRef<IZvObjectSpace>& AObjectSpace,
                                                      TZvParameters* AParams, const UnicodeString& AValue,
                                                      bool AWithTime, bool AIncrease);
UnicodeString ZvGetDateValueConditionLinkParams(const IRef<IZvObjectSpace>& AObjectSpace, TZvParameters* AParams,
                                                const UnicodeString& AValue);
// The current accounting period; nil on any failure (written to the error
// log).
IRef<IZvAccountingPeriod> ZvGetActualPeriod(const IRef<IZvObjectSpace>& AObjectSpace);
TDateTime PrepareDate(bool ADayDepend, bool AMonthDepend, bool AYearDepend, int32_t ADay, int32_t AMonth,
                      int32_t AYear, bool ASkipMonday, bool ASkipTuesday, bool ASkipWednesday, bool ASkipThursday,
                      bool ASkipFriday, bool ASkipSaturday, bool ASkipSunday, bool ASkipHolidays);
TDateTime PrepareTime(bool AHourDepend, bool AMinuteDepend, bool ASecondDepend, int32_t AHour, int32_t AMinute,
                      int32_t ASecond);
TDateTime IncDayWithSkip(TDateTime ADate, int32_t ADays, bool ASkipMonday, bool ASkipTuesday, bool ASkipWednesday,
                         bool ASkipThursday, bool ASkipFriday, bool ASkipSaturday, bool ASkipSunday,
                         bool ASkipHolidays);
