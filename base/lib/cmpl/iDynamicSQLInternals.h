// What the statement shares with its own helpers: the tweak join, which
// restricts the main table to the records that every one of a set of filter
// subqueries returns (one UNION ALL grouped by Parent_ID and joined on ID),
// with its saved form and its identity hash.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "SysUtils.h"
#include "iAppContext.h"
#include "iClassRegistry.h"
#include "iDynamicSQL.h"
#include "iProfiler.h"
#include "iSelectionData.h"
#include "iZRLObjects.h"
#include "uZvObjects.h"

// The application context's class registry. It shares its identifier with
// the context's object factory, so the extension found under it is the
// factory; the factory is the registry when it answers the registry's
// operations as well. Nil when it does not.
IRef<IZvClassRegistry> ZvDynSqlClassRegistry(const IRef<IZvApplicationContext>& AContext);

// A profiler scope of the statement's parts: EnterProc with the category
// and the name at its start, ExitProc on every way out (a profiler that
// fails to leave is logged, never raised from the destructor); nothing
// without a profiler.
class TZvDynSqlProfilerScope : public TZvProfilerScope {
 public:
  TZvDynSqlProfilerScope(const IRef<IZvProfiler>& AProfiler, const char16_t* ACategory, const char16_t* AName)
      : TZvProfilerScope(AProfiler, ACategory, AName) {}
};

// The kind of filter that contributed a union part.
enum TZvTweakType : uint8_t { gbhtScripting = 0, gbhtFulltext = 1, gbhtSpecfilters = 2 };

struct IZvTweakJoin : public virtual IInterface {
  static constexpr TGUID IID{0xB2D1E9A6, 0xF8E1, 0x48AC, {0xA9, 0x17, 0x9F, 0x61, 0xA9, 0xE9, 0xFD, 0x07}};
  virtual void Add(const UnicodeString& AUnionSQL, TZvTweakType AType) = 0;
  virtual UnicodeString SQL() = 0;
  virtual void Clear(TZvTweakType AType) = 0;
  virtual void ClearAll() = 0;
  virtual UnicodeString SQLJoin(const UnicodeString& AMainAlias) = 0;
  virtual UnicodeString SQLJoinTable() = 0;
  virtual UnicodeString SQLJoinExpression(const UnicodeString& AMainAlias) = 0;
};

struct IZvTweakPersistence : public virtual IInterface {
  static constexpr TGUID IID{0x7B3625E8, 0x9281, 0x46C7, {0x9F, 0x4D, 0x7B, 0x1C, 0x1D, 0x43, 0x1C, 0x7A}};
  virtual void Load(const UnicodeString& AData) = 0;
  virtual UnicodeString Save() = 0;
};

struct IZvTweakIdentHash : public virtual IInterface {
  static constexpr TGUID IID{0x34D2BED2, 0xA282, 0x459C, {0xA3, 0xE7, 0x08, 0x64, 0x72, 0x5E, 0x2C, 0xBA}};
  virtual UnicodeString GetIdentHash() = 0;
};

ZRL_DECLARE_EXCEPTION(EZvTweakJoin, Exception);
ZRL_DECLARE_EXCEPTION(EUnionAlreadyExists, EZvTweakJoin);

inline constexpr const char16_t* SZvUnionAlreadyExists = u"Union se SQL %0:s už existuje";
// A saved part that is not one plain SELECT.
inline constexpr const char16_t* SZvTweakPartRefused = u"Uložená část spojení %s není jeden dotaz SELECT.";

// Base64 of the SHA-256 digest of a text in code page 1250; a text that
// code page cannot write whole is hashed over its UTF-8 bytes, so that no
// two texts meet through the replacement character.
UnicodeString ZvDynSqlIdentHash(const UnicodeString& AText);

// A double as SQL text that the databases read back as the same double: the
// usual fifteen digits where they name it ("45427", "12.5"), otherwise as
// many digits as it takes, in the exponent form the database reads as a
// double; on Firebird, whose reading of long decimals and of exponents
// misses by a unit of the last bit, as a mantissa scaled by powers of two
// (10:00 of day 45427 as
// "(CAST(6243496605603157 AS DOUBLE PRECISION)/137438953472)"). Fifteen
// digits may name a neighbour (a time of day, a third), and a comparison
// with the row's own value would then go the wrong way.
UnicodeString ZvDynSqlExactNumber(double AValue);

class TZvTweakJoin : public TZvInterfacedObject,
                     public virtual IZvTweakPersistence,
                     public virtual IZvTweakIdentHash,
                     public virtual IZvTweakJoin {
 public:
  // One union part.
  struct TStoreItem {
    UnicodeString fUnionSQL;
    TZvTweakType fType = gbhtScripting;
    static TStoreItem New(const UnicodeString& AUnionSQL, TZvTweakType AType) { return TStoreItem{AUnionSQL, AType}; }
  };
  // Orders parts by type, then by text (ordinal, case-sensitive).
  struct TStoreItemComparer {
    static int Compare(const TStoreItem& A, const TStoreItem& B);
  };

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  void Add(const UnicodeString& AUnionSQL, TZvTweakType AType) override;
  UnicodeString SQL() override;
  void Clear(TZvTweakType AType) override;
  void ClearAll() override;
  UnicodeString SQLJoin(const UnicodeString& AMainAlias) override;
  UnicodeString SQLJoinTable() override;
  UnicodeString SQLJoinExpression(const UnicodeString& AMainAlias) override;

  // "<text>|DeLiM|<type>|DeLiM|" for each part. A loaded part must be one
  // SELECT that stands as a closed piece; the first that is not stops the
  // load with EZvTweakJoin naming it (logged), the parts before it staying.
  void Load(const UnicodeString& AData) override;
  UnicodeString Save() override;

  UnicodeString GetIdentHash() override;

  const std::vector<TStoreItem>& Unions() const { return fUnions; }

 private:
  std::vector<TStoreItem> fUnions;
};

// Values that condition links paste into a statement's text while it is
// prepared. The preparation fills marks of the definition's own texts after
// the links have written the WHERE part; a value a user typed must reach the
// server as typed, so while a guard lives on this thread every pasted value
// is wrapped between ZvDynSqlPastedBegin and ZvDynSqlPastedEnd (those two
// characters are dropped from the value itself), and the preparation keeps
// the wrapped spans aside until the text is complete.
inline constexpr char16_t ZvDynSqlPastedBegin = u'\uE000';
inline constexpr char16_t ZvDynSqlPastedEnd = u'\uE001';

class TZvDynSqlPastedValueGuard {
 public:
  TZvDynSqlPastedValueGuard();
  ~TZvDynSqlPastedValueGuard();
  TZvDynSqlPastedValueGuard(const TZvDynSqlPastedValueGuard&) = delete;
  TZvDynSqlPastedValueGuard& operator=(const TZvDynSqlPastedValueGuard&) = delete;
  static bool Active();

 private:
  bool fOuter;
};

// AValue wrapped when a guard is active, else AValue as it is.
UnicodeString ZvDynSqlMarkPasted(const UnicodeString& AValue);
// AText without the wrapping characters: the form of a text built under a
// guard that is read outside a preparation (shown, hashed, compared).
UnicodeString ZvDynSqlUnmarkPasted(const UnicodeString& AText);

// A user's SQL condition judged as the link pastes it. AEvaluated is the
// text with its report expressions evaluated; comments are left out of it
// (a text of comments alone, or one that cannot be read, stays as written
// and is refused). Pasted is what goes inside the parentheses (empty: no
// condition); Refusal, when not empty, the message the refusal raises,
// naming the link and the text as the user wrote it (AWritten).
struct TZvDynSqlUserSQLJudgement {
  UnicodeString Pasted;
  UnicodeString Refusal;
};
TZvDynSqlUserSQLJudgement ZvDynSqlJudgeUserSQL(const UnicodeString& ALinkID, const UnicodeString& AWritten,
                                               const UnicodeString& AEvaluated, const IRef<IZvContext>& AContext);
// ASQL with each report-expression block standing as a neutral value (a
// number between spaces), for judging a text before its blocks can be
// evaluated; nullopt when a block has no end mark (the evaluation refuses
// such a text).
std::optional<UnicodeString> ZvDynSqlQRBlocksAsValues(const UnicodeString& ASQL);
// The refusal of a user's SQL text at save, before the statement is
// prepared: report-expression blocks stand as values, the rest is judged as
// the preparation judges it (the same message). Empty when the text may be
// stored; a text that passes here is judged again when prepared.
UnicodeString ZvDynSqlUserSQLRefusalAtSave(const IRef<IZvConditionLink>& ALink, const UnicodeString& AText);

// The pieces joined by " AND ", each inside parentheses when there are
// several: a piece with an OR of its own keeps the meaning its author wrote
// and cannot switch off the pieces beside it.
UnicodeString ZvDynSqlAndPieces(const std::vector<UnicodeString>& APieces);

// One interface of a QueryInterface answer.
#define OLVAR_DYNSQL_UNIT_ANSWER(I) \
  if (iid == I::IID) {              \
    *obj = static_cast<I*>(this);   \
    _AddRef();                      \
    return S_OK;                    \
  }

// ---------------------------------------------------------------------------
// Roll filters: the SQL pieces a roll's filter data turns into. A fragment
// builder compares one column expression with one value or a list of values;
// the parameter objects turn one parameter of the filter data each into a
// condition through a builder; the convertor joins their conditions.

struct IZvKeysStructure;
struct TZvBusinessKeyDescRecord;
class TStrings;

struct IZvDynamicSQLConditionLinkRuntimeRollFilterSQL : public virtual IInterface {
  static constexpr TGUID IID{0xBF44E025, 0x04DE, 0x43BC, {0xAB, 0x65, 0x48, 0x16, 0xC9, 0xD5, 0xA7, 0xC6}};
  virtual void SetFragment(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetFragment() = 0;
  virtual UnicodeString GetSQL() = 0;
  virtual void SetIsNegation(bool AValue) = 0;
  virtual bool GetIsNegation() = 0;
  virtual void SetIsRegEx(bool AValue) = 0;
  virtual bool GetIsRegEx() = 0;
};

struct IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString : public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQL {
  static constexpr TGUID IID{0x5451DAC3, 0xE39D, 0x4329, {0x9A, 0x87, 0x72, 0x37, 0x76, 0x7A, 0x3F, 0x14}};
  virtual void SetValue(const UnicodeString& AValue) = 0;
  virtual void SetStringsValues(const TStrings* AStrings) = 0;
  virtual int32_t ValuesCount() = 0;
};

struct IZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger
    : public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQL {
  static constexpr TGUID IID{0x1F3FF3D6, 0x921E, 0x4206, {0xB1, 0x9D, 0xC0, 0x0D, 0x61, 0x03, 0x27, 0x0E}};
  virtual void SetValue(int32_t AValue) = 0;
};

struct IZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat : public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQL {
  static constexpr TGUID IID{0x350C0056, 0xCAC6, 0x491C, {0x84, 0x31, 0x6B, 0x19, 0x40, 0x5F, 0x2A, 0x55}};
  virtual void SetValue(double AValue) = 0;
};

// Values in one text: "," and line breaks separate like ";".
struct IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues : public virtual IInterface {
  static constexpr TGUID IID{0x1EE6BF6E, 0xFD68, 0x44BF, {0x8D, 0xCA, 0xA2, 0x19, 0x79, 0xF5, 0x0F, 0x3E}};
  virtual void SetSemicolonValues(const UnicodeString& AValue) = 0;
};

struct IZvDynamicSQLConditionLinkRuntimeRollFilterSQLChangeComparison : public virtual IInterface {
  static constexpr TGUID IID{0x38FB566F, 0x61CA, 0x4A10, {0xA2, 0x11, 0x20, 0x87, 0x72, 0x6F, 0xC8, 0x02}};
  virtual void SetComparison(const UnicodeString& AValue) = 0;
};

ZRL_DECLARE_EXCEPTION(EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoFragment, EDynamicSQL);
ZRL_DECLARE_EXCEPTION(EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoValue, EDynamicSQL);
ZRL_DECLARE_EXCEPTION(EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLRegexNotSupported, EDynamicSQL);

inline constexpr const char16_t* SZvRollFilterSQLNoFragment = u"Fragment podmínky nesmí být prázdný.";
inline constexpr const char16_t* SZvRollFilterSQLNoValue = u"Hodnota pro podmínku musí být zadána.";
inline constexpr const char16_t* SZvRollFilterSQLRegexNotSupported = u"Regulární výraz nelze použít.";
// The text builder's refusal tells the user where the expression belongs.
inline constexpr const char16_t* SZvRollFilterSQLStringRegexNotSupported =
    u"Pokoušíte se omezovat číselník pomocí regulárního výrazu %s, toto již není podporováno.\r\n"
    u"Je potřeba změnit filtr na _AndWhere a přepsat regulární výraz do SQL fragmentu.\r\n"
    u"Více informací získáte v helpu -> Další PDF -> Ostatní -> TECHNICKÁ DOKUMENTACE SOUVISEJÍCÍ S PŘECHODEM NA "
    u"NOVOU TECHNOLOGII ČÍSELNÍKŮ";

// A list of identifiers long enough for the selection table, and no
// selection service to take it.
inline constexpr const char16_t* SZvRollFilterNoSelectionData = u"Seznam identifikátorů nelze uložit: chybí služba výběrů.";

struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys : public virtual IInterface {
  static constexpr TGUID IID{0x1F5B025D, 0x21E8, 0x445F, {0xBB, 0x5F, 0x99, 0x3F, 0x29, 0x41, 0xDC, 0x6E}};
  // The first key whose expression (name) equals the text by the user's
  // string sort, ignoring case; an empty description when none does.
  virtual TZvBusinessKeyDescRecord FindByExpression(const UnicodeString& AExpression) = 0;
  virtual TZvBusinessKeyDescRecord FindByName(const UnicodeString& AName) = 0;
  virtual UnicodeString GetClassName() = 0;
};

struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeysInternal : public virtual IInterface {
  static constexpr TGUID IID{0x2D9D6C90, 0x2534, 0x48A9, {0x88, 0x7C, 0xE1, 0x47, 0x38, 0xEB, 0xCB, 0x29}};
  virtual void Fill(const IRef<IZvKeysStructure>& AKeys, const UnicodeString& AClassName) = 0;
};

struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys : public virtual IInterface {
  static constexpr TGUID IID{0xE201D024, 0xBE15, 0x40E2, {0x95, 0xCD, 0x83, 0x18, 0x34, 0x0E, 0x9E, 0x0E}};
  virtual void SetKeys(const IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>& AKeys) = 0;
};

// Markers that tell the kinds of parameter apart.
struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression : public virtual IInterface {
  static constexpr TGUID IID{0xC8B42D4A, 0xBE1C, 0x4A4C, {0xBA, 0x3E, 0x95, 0x4F, 0x04, 0xB9, 0xF1, 0xCD}};
  virtual void Dummy() = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName : public virtual IInterface {
  static constexpr TGUID IID{0x8D2758A7, 0x13D2, 0x40EB, {0x96, 0xC2, 0xCD, 0x5B, 0x6C, 0xBE, 0xE5, 0x10}};
  virtual void Dummy() = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey : public virtual IInterface {
  static constexpr TGUID IID{0x36AB305D, 0x6F49, 0x4A67, {0x9C, 0x3A, 0x61, 0x6C, 0x49, 0x12, 0xCE, 0x4E}};
  virtual void Dummy() = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamExcluded : public virtual IInterface {
  static constexpr TGUID IID{0xEC98F82F, 0xC8AF, 0x48D7, {0x93, 0xA0, 0xFA, 0x00, 0x60, 0x28, 0xF1, 0x8E}};
  virtual void dummy() = 0;
};
struct IZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed : public virtual IInterface {
  static constexpr TGUID IID{0x9AC9378F, 0x6093, 0x45C0, {0x84, 0x4C, 0x54, 0x2A, 0x0D, 0xFC, 0x23, 0x6C}};
  virtual void dummy() = 0;
};

class TZvParameters;
struct IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor : public virtual IInterface {
  static constexpr TGUID IID{0x1BF8FB17, 0xD17C, 0x43C1, {0xAD, 0xB7, 0x58, 0x0A, 0xAB, 0xC6, 0x18, 0xC0}};
  // The conditions of the filter data's parameters joined by " AND "; empty
  // for nil data.
  virtual UnicodeString GetSQLFragment(const TZvParameters* AFilters,
                                       const IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>& AParamKeys) = 0;
};

ZRL_DECLARE_EXCEPTION(EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists, EDynamicSQL);
ZRL_DECLARE_EXCEPTION(EZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeysMusSet, EDynamicSQL);
ZRL_DECLARE_EXCEPTION(EZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKeyValuesDifferKeys, EDynamicSQL);

inline constexpr const char16_t* SZvRollFilterKeyNotExists = u"Klíč %0:s=%1:s (%2:s) neexistuje.";
inline constexpr const char16_t* SZvRollFilterKeysMustBeSet = u"Není nastaven seznam parametrů klíčů";
inline constexpr const char16_t* SZvRollFilterValuesDifferKeys = u"Počet hodnot je jiný než počet klíčů.";
inline constexpr const char16_t* SZvRollFilterKindExpression = u"Expression";
inline constexpr const char16_t* SZvRollFilterKindName = u"Name";
// A comparison operator of a key parameter that is none of the six.
inline constexpr const char16_t* SZvRollFilterBadComparison = u"Neplatný operátor porovnání '%0:s' v parametru %1:s.";
// An "_AndWhere" text that would not stay one piece of the WHERE part.
inline constexpr const char16_t* SZvRollFilterBadAndWhere =
    u"Text parametru %0:s není samostatná podmínka SQL: %1:s";

// The selection service of an object: its own interface, else what its
// interface query answers (an object space answers through its extension
// delegates). Nil when neither does.
IRef<IZvSelectionData> ZvDynSqlSelectionData(const IRef<IInterface>& AObject);

// What every roll-filter object hands on: the selection service for long
// identifier lists and the application context of the client settings.
class TZvRollFilterServices : public TZvInterfacedObject,
                              public virtual IZvAppContext2,
                              public virtual IZvAppContext,
                              public virtual IZvSelectionDataInjection {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fApplicationContext = AAppContext; }
  IRef<IZvApplicationContext> GetAppContext() override { return fApplicationContext; }
  void SetSelectionData(const IRef<IZvSelectionData>& AValue) override { fSelectionData = AValue; }

 protected:
  // Gives both to an object that takes them.
  void Inject(const IRef<IInterface>& ATarget) const;

  IRef<IZvSelectionData> fSelectionData;
  IRef<IZvApplicationContext> fApplicationContext;
};
