// Query definitions (dynamic SQL) and their companions in the repository
// folder \DYNSQL\: the definition descriptor with its datasets, aliases,
// fields, conditions and keys; condition templates, program points,
// reporting groups, their relations and the business-object field info;
// the iterators over definitions, program points and relations; the
// preset-condition helpers and the process-wide program-point look-ups.
//
// Every descriptor is one versioned persistent stream in the value "Data"
// under its packed GUID. Stored streams come from earlier runs and other
// writers: every count is checked against the bytes left before anything
// is made for it.
#pragma once

#include <memory>
#include <vector>

#include "iGenericsCollections.h"
#include "iLocalization.h"
#include "uDescriptorIterators.h"
#include "uParams.h"
#include "uRepObj.h"

class TStrings;
class TStringList;

enum TZvDynSQLConditionKind : int32_t { ckUnknown, ckSingle, ckRange, ckList, ckLink, ckSpecial, ckNull };
inline constexpr int ZvDynSQLConditionKindCount = ckNull + 1;

enum TZvDynamicConditionDataType : int32_t {
  ctString,
  ctInteger,
  ctExtended,
  ctDateTime,
  ctBoolean,
  ctSpecial,
  ctDynUserSQL
};

// The parent side a join fragment binds an alias to; both empty: none.
struct TZvSQLJoinBindingResult {
  UnicodeString Alias;
  UnicodeString FieldName;
};

inline constexpr const char16_t* SZvDynSQLsKey = u"\\DYNSQL\\DYNSQLS\\";
inline constexpr const char16_t* SZvDynSQLTemplatesKey = u"\\DYNSQL\\DYNSQLTEMPLATES\\";
inline constexpr const char16_t* SZvProgPointsKey = u"\\DYNSQL\\PROGPOINTS\\";
inline constexpr const char16_t* SZvReportingGroupsKey = u"\\DYNSQL\\REPORTING_GROUPS\\";
inline constexpr const char16_t* SZvBOFieldsKey = u"\\DYNSQL\\BOFIELDS\\";

// "CZ, SK" <-> the legislation set; the empty text is every legislation.
// An unknown code fails an assertion.
CFxLocalization::TKindSet NationalLocalizationToLegislatives(const UnicodeString& AText);
UnicodeString LegislativesToNationalLocalization(CFxLocalization::TKindSet ASet);

// ---------------------------------------------------------------------------
// The common base of every dynamic-SQL descriptor (format version 6).

class TZvCustomDynamicDescriptor : public TZvPersistCustomDescriptor {
 public:
  using TZvPersistCustomDescriptor::TZvPersistCustomDescriptor;
  // The GUID under which the descriptor is open.
  TGUID SQLID() const { return GetSQLID(); }
  bool System = false;
  UnicodeString NationalLocalization;
  CFxLocalization::TKindSet Legislatives() const { return NationalLocalizationToLegislatives(NationalLocalization); }
  void SetLegislatives(CFxLocalization::TKindSet v) { NationalLocalization = LegislativesToNationalLocalization(v); }

  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  int32_t GetVersion() override { return 6; }
  void ClearData() override;
};

// ---------------------------------------------------------------------------
// The descriptions of a definition. Each belongs to its container.

class TZvDynamicSQLFieldDesc {
 public:
  UnicodeString Expression;
  UnicodeString FieldName;
  UnicodeString DisplayLabel;
  UnicodeString PackedCLSID;
  int32_t FieldSize = 0;
  TZvDataType DataType = dtUnknown;
  UnicodeString NationalLocalization;
  // Run time only: filled when an alias's class fields are expanded.
  bool PrefixedField = false;
  UnicodeString MasterMonikerPCLSID;
  TZvSQLJoinBindingResult SQLJoinBinding;
  UnicodeString OriginalFieldName;
  CFxLocalization::TKindSet Legislatives() const { return NationalLocalizationToLegislatives(NationalLocalization); }
  void SetLegislatives(CFxLocalization::TKindSet v) { NationalLocalization = LegislativesToNationalLocalization(v); }
};

class TZvDynamicSQLAliasDesc {
 public:
  UnicodeString Alias;
  UnicodeString CLSID;
  UnicodeString Prefix;
  UnicodeString Description;
  UnicodeString JoinSQL;
  // Run time only: an alias added by the statement that it may remove again.
  bool Clearable = false;
  // The parent side of JoinSQL, read on the first call; a fragment that
  // cannot be read is tried again on the next call.
  TZvSQLJoinBindingResult SQLJoinBinding();

 private:
  bool fTryMakeMater = false;
  TZvSQLJoinBindingResult fSQLJoinBinding;
};

class TZvDynamicSQLDatasetDesc : public TObject {
 public:
  TZvDynamicSQLDatasetDesc();
  ~TZvDynamicSQLDatasetDesc() override;
  UnicodeString Name;
  UnicodeString SQL;
  UnicodeString Master;
  UnicodeString DisplayLabel;
  UnicodeString NationalLocalization;
  // Run time only: the row limit of the main dataset.
  int32_t Limit = 0;

  int FieldCount() const { return static_cast<int>(fFields.size()); }
  TZvDynamicSQLFieldDesc* Fields(int AIndex) const;
  int AliasCount() const { return static_cast<int>(fAliases.size()); }
  TZvDynamicSQLAliasDesc* Aliases(int AIndex) const;
  // A field whose Expression is 8 random characters, appended.
  TZvDynamicSQLFieldDesc* NewField();
  void DeleteField(TZvDynamicSQLFieldDesc* AField);
  TZvDynamicSQLAliasDesc* NewAlias();
  void DeleteAlias(TZvDynamicSQLAliasDesc* AAlias);
  TZvDynamicSQLFieldDesc* FieldByName(const UnicodeString& AName) const;
  // The ":name" parameters of SQL, each once, joined by ",".
  UnicodeString MasterFields() const;
  // Whether every part of SQL that begins at a top-level FROM carries a
  // restriction mark and a join mark.
  bool MatchingJoinWhereMarks() const;
  CFxLocalization::TKindSet Legislatives() const { return NationalLocalizationToLegislatives(NationalLocalization); }
  void SetLegislatives(CFxLocalization::TKindSet v) { NationalLocalization = LegislativesToNationalLocalization(v); }

 private:
  std::vector<std::unique_ptr<TZvDynamicSQLFieldDesc>> fFields;
  std::vector<std::unique_ptr<TZvDynamicSQLAliasDesc>> fAliases;
};

class TZvDynamicSQLConditionKindParamDesc {
 public:
  explicit TZvDynamicSQLConditionKindParamDesc(TZvDynSQLConditionKind AKind);
  ~TZvDynamicSQLConditionKindParamDesc();
  TZvDynSQLConditionKind Kind() const { return fKind; }
  TStrings* SQL() const;
  void SetSQL(const TStrings& Value);

 private:
  TZvDynSQLConditionKind fKind;
  std::unique_ptr<TStringList> fSQL;
};

class TZvDynamicSQLConditionDesc {
 public:
  TZvDynamicSQLConditionDesc();
  ~TZvDynamicSQLConditionDesc();
  UnicodeString ID;
  int32_t DataSet = 0;
  UnicodeString ParentID;
  TZvDynamicConditionDataType DataType = ctString;
  int32_t SpecialSubtype = 0;
  UnicodeString Caption;
  UnicodeString Template;
  UnicodeString Alias;
  UnicodeString NationalLocalization;

  // Option lines Name=Value and free text lines; the setters copy.
  TStrings* Params() const;
  void SetParams(const TStrings& Value);
  TStrings* Description() const;
  void SetDescription(const TStrings& Value);
  int KindParamsCount() const { return static_cast<int>(fKindParams.size()); }
  TZvDynamicSQLConditionKindParamDesc* KindParams(int AIndex) const;
  // The description of that kind, nil when none.
  TZvDynamicSQLConditionKindParamDesc* GetKindParams(TZvDynSQLConditionKind AKind) const;
  // The existing description of that kind, else a new one appended.
  TZvDynamicSQLConditionKindParamDesc* NewKindParams(TZvDynSQLConditionKind AKind);
  CFxLocalization::TKindSet Legislatives() const { return NationalLocalizationToLegislatives(NationalLocalization); }
  void SetLegislatives(CFxLocalization::TKindSet v) { NationalLocalization = LegislativesToNationalLocalization(v); }

 private:
  std::unique_ptr<TStringList> fParams;
  std::unique_ptr<TStringList> fDescription;
  std::vector<std::unique_ptr<TZvDynamicSQLConditionKindParamDesc>> fKindParams;
};

class TZvDynamicSQLKeyDesc {
 public:
  UnicodeString ID;
  UnicodeString SQL;
  int32_t DataSet = 0;
  UnicodeString DisplayLabel;
  UnicodeString NationalLocalization;
  bool Hidden = false;
  CFxLocalization::TKindSet Legislatives() const { return NationalLocalizationToLegislatives(NationalLocalization); }
  void SetLegislatives(CFxLocalization::TKindSet v) { NationalLocalization = LegislativesToNationalLocalization(v); }
};

// ---------------------------------------------------------------------------
// A query definition, class 72, under "\DYNSQL\DYNSQLS\" + packed GUID.

class TZvDynamicSQLDescriptor : public TZvCustomDynamicDescriptor {
 public:
  explicit TZvDynamicSQLDescriptor(const IRef<IZvApplicationContext>& AAppContext);
  ~TZvDynamicSQLDescriptor() override;

  UnicodeString Name;
  // The controller class of the statement; null: the default controller.
  TGUID ControllerCLSID;
  bool SingleKeys = false;

  int DataSetCount() const { return static_cast<int>(fDataSets.size()); }
  TZvDynamicSQLDatasetDesc* DataSets(int AIndex) const;
  int ConditionCount() const { return static_cast<int>(fConditions.size()); }
  TZvDynamicSQLConditionDesc* Conditions(int AIndex) const;
  int KeyCount() const { return static_cast<int>(fKeys.size()); }
  TZvDynamicSQLKeyDesc* Keys(int AIndex) const;

  // New descriptions carry an 8-character random name or ID from 0-9, A-Z.
  TZvDynamicSQLDatasetDesc* NewDataSet();
  // Frees the dataset; conditions and keys of it move to dataset 0, those of
  // later datasets keep pointing at the same dataset.
  void DeleteDataSet(TZvDynamicSQLDatasetDesc* ADataSet);
  TZvDynamicSQLConditionDesc* NewCondition();
  TZvDynamicSQLKeyDesc* NewKey();
  void DeleteCondition(TZvDynamicSQLConditionDesc* ACondition);
  void DeleteKey(TZvDynamicSQLKeyDesc* AKey);
  // By ID ignoring case.
  TZvDynamicSQLConditionDesc* GetCondition(const UnicodeString& AName) const;
  // By exact ID and dataset position.
  TZvDynamicSQLKeyDesc* GetKey(const UnicodeString& AName, int32_t ADataSet) const;
  TZvDynamicSQLDatasetDesc* DataSetByName(const UnicodeString& AName) const;

  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  UnicodeString GetDescriptorKey() override { return SZvDynSQLsKey; }
  void ClearData() override;

 private:
  void ClearLists();
  std::vector<std::unique_ptr<TZvDynamicSQLDatasetDesc>> fDataSets;
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> fConditions;
  std::vector<std::unique_ptr<TZvDynamicSQLKeyDesc>> fKeys;
};

// ---------------------------------------------------------------------------
// The companions.

// A stored condition description, class 78.
class TZvTemplateDescriptor : public TZvCustomDynamicDescriptor {
 public:
  explicit TZvTemplateDescriptor(const IRef<IZvApplicationContext>& AAppContext);
  ~TZvTemplateDescriptor() override;
  UnicodeString Name;
  int32_t DataType = 0;
  int32_t SpecialSubType = 0;
  UnicodeString Caption;
  UnicodeString DefaultAlias;
  TStringList* Params() const { return fParams.get(); }
  TStringList* Description() const { return fDescription.get(); }
  TZvParameters* ConditionKinds() const { return fConditionKinds.get(); }

  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  UnicodeString GetDescriptorKey() override { return SZvDynSQLTemplatesKey; }
  void ClearData() override;

 private:
  std::unique_ptr<TStringList> fParams;
  std::unique_ptr<TStringList> fDescription;
  std::unique_ptr<TZvParameters> fConditionKinds;
};

class TZvCustomProgPointDescriptor : public TZvCustomDynamicDescriptor {
 public:
  using TZvCustomDynamicDescriptor::TZvCustomDynamicDescriptor;
  UnicodeString Name;
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  void ClearData() override;
};

// A program point, class 60.
class TZvProgPointDescriptor : public TZvCustomProgPointDescriptor {
 public:
  using TZvCustomProgPointDescriptor::TZvCustomProgPointDescriptor;
  UnicodeString GetDescriptorKey() override { return SZvProgPointsKey; }
};

// A reporting group of a site, class 74.
class TZvRepGroupDescriptor : public TZvCustomProgPointDescriptor {
 public:
  using TZvCustomProgPointDescriptor::TZvCustomProgPointDescriptor;
  TGUID SiteID;
  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  UnicodeString GetDescriptorKey() override { return SZvReportingGroupsKey; }
  void ClearData() override;
};

// The link of a program point or reporting group (the master) to one
// definition, whose GUID is the relation's own; stored below the master.
class TZvCustomProgPointRelationDescriptor : public TZvCustomDynamicDescriptor {
 public:
  using TZvCustomDynamicDescriptor::TZvCustomDynamicDescriptor;
  using TZvCustomDynamicDescriptor::Delete;
  using TZvCustomDynamicDescriptor::Open;
  bool Open(const TGUID& AMaster, const TGUID& AID, TZvTypeOpen ATypeOpen);
  bool Delete(const TGUID& AMaster, const TGUID& AID);
  const TGUID& Master() const { return fMaster; }
  UnicodeString GetDescriptorKey() override;
  virtual UnicodeString GetBaseKey() = 0;

 protected:
  TGUID fMaster;
};

// Class 70.
class TZvProgPointRelationDescriptor : public TZvCustomProgPointRelationDescriptor {
 public:
  using TZvCustomProgPointRelationDescriptor::TZvCustomProgPointRelationDescriptor;
  UnicodeString GetBaseKey() override { return SZvProgPointsKey; }
};

// Class 71.
class TZvRepGroupRelationDescriptor : public TZvCustomProgPointRelationDescriptor {
 public:
  using TZvCustomProgPointRelationDescriptor::TZvCustomProgPointRelationDescriptor;
  UnicodeString GetBaseKey() override { return SZvReportingGroupsKey; }
};

class TZvBOFieldInfoDesc {
 public:
  TZvBOFieldInfoDesc(int32_t AFieldCode, int32_t ASecurityMask, bool AWithNull)
      : fFieldCode(AFieldCode), fSecurityMask(ASecurityMask), fWithNull(AWithNull) {}
  int32_t FieldCode() const { return fFieldCode; }
  int32_t SecurityMask() const { return fSecurityMask; }
  bool WithNull() const { return fWithNull; }

 private:
  int32_t fFieldCode, fSecurityMask;
  bool fWithNull;
};

// Per field code of a business object a security mask and a flag, class 89,
// format version 1.
class TZvBOFieldInfoDescriptor : public TZvPersistCustomDescriptor {
 public:
  explicit TZvBOFieldInfoDescriptor(const IRef<IZvApplicationContext>& AAppContext);
  ~TZvBOFieldInfoDescriptor() override;
  int BOFieldInfoCount() const { return static_cast<int>(fFieldInfo.size()); }
  TZvBOFieldInfoDesc* FieldInfo(int AIndex) const;
  // An entry of the same code is replaced; the new one is last.
  TZvBOFieldInfoDesc* NewFieldInfo(int32_t AFieldCode, int32_t ASecurityMask, bool AWithNull);
  void DeleteFieldInfo(TZvBOFieldInfoDesc* AFieldInfo);

  void ReadData(TZvReader& Reader) override;
  void WriteData(TZvWriter& Writer) override;
  UnicodeString GetDescriptorKey() override { return SZvBOFieldsKey; }

 private:
  std::vector<std::unique_ptr<TZvBOFieldInfoDesc>> fFieldInfo;
};

// ---------------------------------------------------------------------------
// Iterators. A descriptor they answer belongs to the iterator and lives
// until the next look-up of another name; a caller that keeps one longer
// takes its own with GetItemByNameFree.

// The folder of one descriptor class, each entry under its packed GUID.
template <class D>
class TZvDynSqlGuidIterator : public TZvCustomDescriptorIterator {
 public:
  // Every answer is loaded again from the repository, also a cached one.
  TZvCustomDescriptor* GetItemByName(const UnicodeString& AName) override;
  TZvCustomDescriptor* GetItemByNameFree(const UnicodeString& AName) override;

 protected:
  TZvDynSqlGuidIterator(const IRef<IZvApplicationContext>& AAppContext, const UnicodeString& AKey);
  void FillNames() override { ListFolder(); }
  // The stored descriptor (loaded) or an empty one, open for writing; the
  // key exists at once.
  D* NewByGuid(const TGUID& AGuid);
  // The first entry whose stored identifier is AGuid; entries with nothing
  // stored have the null identifier and never match.
  bool DeleteByGuid(const TGUID& AGuid);
};

class TZvDynamicSQLIterator : public TZvDynSqlGuidIterator<TZvDynamicSQLDescriptor> {
 public:
  static std::unique_ptr<TZvDynamicSQLIterator> Create(const IRef<IZvApplicationContext>& AAppContext);
  TZvDynamicSQLDescriptor* NewSQL(const TGUID& AGuid) { return NewByGuid(AGuid); }
  bool DeleteSQL(const TGUID& AGuid) { return DeleteByGuid(AGuid); }

 protected:
  explicit TZvDynamicSQLIterator(const IRef<IZvApplicationContext>& AAppContext)
      : TZvDynSqlGuidIterator(AAppContext, SZvDynSQLsKey) {}
};

class TZvProgPointIterator : public TZvDynSqlGuidIterator<TZvProgPointDescriptor> {
 public:
  static std::unique_ptr<TZvProgPointIterator> Create(const IRef<IZvApplicationContext>& AAppContext);
  TZvProgPointDescriptor* NewProgPoint(const TGUID& AGuid) { return NewByGuid(AGuid); }
  bool DeleteProgPoint(const TGUID& AGuid) { return DeleteByGuid(AGuid); }

 protected:
  explicit TZvProgPointIterator(const IRef<IZvApplicationContext>& AAppContext)
      : TZvDynSqlGuidIterator(AAppContext, SZvProgPointsKey) {}
};

class TZvCustomProgPointRelationsIterator : public TZvCustomDescriptorIterator {
 public:
  TZvCustomDescriptor* GetItemByName(const UnicodeString& AName) override;
  TZvCustomDescriptor* GetItemByNameFree(const UnicodeString& AName) override;
  TZvCustomProgPointRelationDescriptor* NewRelation(const TGUID& AGuid);
  // By the names alone: a key with nothing stored under it is found too.
  bool DeleteRelation(const TGUID& AGuid);
  const TGUID& Master() const { return fMaster; }
  virtual UnicodeString GetBaseKey() = 0;

 protected:
  TZvCustomProgPointRelationsIterator(const IRef<IZvApplicationContext>& AAppContext, const TGUID& AMaster,
                                      const UnicodeString& ABaseKey);
  void FillNames() override;
  TGUID fMaster;
};

class TZvProgPointRelationsIterator : public TZvCustomProgPointRelationsIterator {
 public:
  static std::unique_ptr<TZvProgPointRelationsIterator> Create(const IRef<IZvApplicationContext>& AAppContext,
                                                               const TGUID& AMaster);
  UnicodeString GetBaseKey() override { return SZvProgPointsKey; }
  TZvCustomDescriptor* CreateDescriptor() override;

 protected:
  TZvProgPointRelationsIterator(const IRef<IZvApplicationContext>& AAppContext, const TGUID& AMaster)
      : TZvCustomProgPointRelationsIterator(AAppContext, AMaster, SZvProgPointsKey) {}
};

// ---------------------------------------------------------------------------
// Preset conditions in the form a statement saves and loads its links:
// "CONDITIONS" / <ID> / "UsedKind", "Values" or "ValueList".

class CFxDynSqlConditionHelper {
 public:
  CFxDynSqlConditionHelper() = delete;
  static void AddListCondition(TZvParameters* AParams, const UnicodeString& AConditionID, TStrings* AList);
  // AQuoted: the value as an SQL text literal.
  static void AddSingleCondition(TZvParameter* AParams, const UnicodeString& AConditionID,
                                 const UnicodeString& AValue, bool AQuoted);
  // The bounds with "." as decimal separator, whatever the locale.
  static void AddRangeCondition(TZvParameter* AParams, const UnicodeString& AConditionID, double AValueLow,
                                double AValueHigh);
  // "''" for an empty list, else each item quoted, CR LF between them.
  static UnicodeString GetConditionStringFromList(TStrings* AList);
};

// Answers about stored definitions. Program points and their relations are
// read once into two process-wide caches (guarded by one lock: pool threads
// and tests ask as well as the user interface); changes written later are
// seen after FreeProgPoints.
class CFxDynSql {
 public:
  CFxDynSql() = delete;
  static UnicodeString GetProgPointName(const IRef<IZvApplicationContext>& AAppContext, const TGUID& AProgPoint);
  static UnicodeString GetProgPointName(const IRef<IZvApplicationContext>& AAppContext,
                                        const UnicodeString& AProgPoint);
  // The packed program point with a relation to the definition; the packed
  // null GUID when none.
  static UnicodeString GetProgPointForDynSource(const IRef<IZvApplicationContext>& AAppContext,
                                                const TGUID& ADynSource);
  static UnicodeString GetProgPointForDynSource(const IRef<IZvApplicationContext>& AAppContext,
                                                const UnicodeString& ADynSource);
  // Packed program points with their names as data, in sorted order.
  static void FillProgPointGuids(const IRef<IZvApplicationContext>& AAppContext,
                                 const IRef<IZvStrings<UnicodeString>>& AGuids);
  static void FreeProgPoints();
  static UnicodeString GetDynSourceName(const IRef<IZvApplicationContext>& AAppContext, const TGUID& ADynSource);
  // With the process's application context.
  static bool ExistConditionByName(const UnicodeString& AConditionName, const TGUID& ADynSource);
};

void uDynamicSQLDescriptorsInitialization();
void uDynamicSQLDescriptorsFinalization();
