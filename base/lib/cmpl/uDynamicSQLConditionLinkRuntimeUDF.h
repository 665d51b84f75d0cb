// The user-field condition link: restricts a statement by one user-defined
// field of a business class. Fields with codes from 800000 to 999999 are
// columns of the alias's table; all others are rows of the class's
// user-data table (FIELDCODE, CLSID, ID, STRINGFIELDVALUE), reached through
// an exists-subquery. History fields read their value through the database
// function of the class. The SQL is made per type and per database dialect.
#pragma once

#include "iBusinessFields.h"
#include "uDynamicSQLConditionLinkRuntime.h"

// The two wage classes whose history goes through WageStringValueOfFld.
inline constexpr TGUID ZvWageClassCLSID1{0x5835F8BA, 0x72A0, 0x45B7, {0x89, 0x65, 0x58, 0xC7, 0x4E, 0x44, 0x2C, 0xEA}};
inline constexpr TGUID ZvWageClassCLSID2{0x7F536A45, 0x4641, 0x11D6, {0xBF, 0xB8, 0x00, 0x20, 0xAF, 0xF9, 0x25, 0x37}};
// Links to this class also match the firms whose Firm_ID it is.
inline constexpr TGUID ZvFirmClassCLSID{0xC8AE0624, 0xB1B5, 0x11D1, {0x95, 0x0D, 0x00, 0x00, 0xE8, 0xD7, 0x8F, 0x59}};

class TZvDynamicSQLConditionLinkRuntimeUDF : public TZvGeneratedConditionLink {
 public:
  static IRef<IZvConditionLink> New(const IRef<IZvDynamicSQLResolver>& ADynamicSQLResolver,
                                    TZvDynamicSQLConditionDesc* ADynamicSQLConditionDesc,
                                    const IRef<IZvSelectionManager>& ASelectionManager,
                                    const IRef<IZvObjectSpace>& AObjectSpace,
                                    const IRef<IZvDynamicSQLController>& ADynamicSQLController,
                                    const IRef<IZvApplicationContext>& AAppContext,
                                    const IRef<IZvDynamicSQL>& ADynamicSQL);

  UnicodeString GetConditionFragment() override;
  UnicodeString WrapConditionForStorage(const UnicodeString& ACondition) override;
  UnicodeString CompleteWithMissingValue(const UnicodeString& ACondition) override;
  TZvEditMethod GetEditMethod() override;
  bool IsColumnStored() override;
  TZvDataType GetFieldDataType() override;
  TZvUFDDataType GetFieldDBType() override;
  // User-field values always compare without regard to case.
  bool GetCaseSensitive() override { return false; }
  void DoSetDefaultValues() override;

  void SetFieldName(const UnicodeString& AValue) { fFieldName = AValue; }
  UnicodeString GetFieldName() const { return fFieldName; }

  void DoDispose() override { fBusinessObject = nullptr; }

  // The condition of a memo field filled from a roll over AColumn: a value
  // of exactly one selection gives an EXISTS over it, anything else must be
  // a comma list of (quoted) object identifiers, each a LIKE of its own; any
  // other item is refused (EDynamicSQL).
  UnicodeString RollMemoFragment(const UnicodeString& AValue, const UnicodeString& AColumn);

 private:
  IRef<IZvBusinessObject> BusinessObject();
  TZvBusinessFieldDescRecord FieldDesc();
  UnicodeString ValueReference();
  UnicodeString HistoryCall(const TZvBusinessFieldDescRecord& ADesc);
  UnicodeString TypeFragment(TZvDynSQLConditionKind AKind);
  UnicodeString TextFragment(TZvDynSQLConditionKind AKind, const TZvBusinessFieldDescRecord& ADesc);
  UnicodeString NumberFragment(const TZvBusinessFieldDescRecord& ADesc);
  UnicodeString DateTimeFragment(const TZvBusinessFieldDescRecord& ADesc);
  UnicodeString BooleanFragment(const TZvBusinessFieldDescRecord& ADesc);
  UnicodeString CommonFragment(const TZvBusinessFieldDescRecord& ADesc);
  UnicodeString EnumerationFragment();
  UnicodeString CheckListFragment();
  bool IsWageAgenda();

  IRef<IZvBusinessObject> fBusinessObject;
  UnicodeString fFieldName;
};
