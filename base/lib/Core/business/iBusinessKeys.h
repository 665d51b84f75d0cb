// Keys of business classes: the key description record, its flags and the
// comparison of key texts by key data type.
#pragma once

#include <cstdint>

#include "Core.Types.h"

enum TZvKeyDataType : uint8_t { ktUnknown, ktString, ktASCIIString, ktInteger, ktFloat, ktCurrency, ktDateTime };

enum TZvBusinessKeyFlag : uint8_t {
  kfDefault,
  kfInternal,
  kfIndexed,
  kfUnique,
  kfImmutable,
  kfDefaultTextKey,
  kfForSearch,
  kfNotForCombo,
  kfNoSQLFragment,
  kfWhisperer,
  kfDoNotCreateCrossTableIndex,
};
// A set of key flags: bit N for the flag of ordinal N.
using TZvBusinessKeyFlags = uint16_t;
constexpr TZvBusinessKeyFlags ZvKeyFlags(std::initializer_list<TZvBusinessKeyFlag> AFlags) {
  return ZvMakeSet<TZvBusinessKeyFlags>(AFlags);
}
constexpr bool ZvHasKeyFlag(TZvBusinessKeyFlags ASet, TZvBusinessKeyFlag AFlag) { return (ASet >> AFlag) & 1u; }

// A set over the action range 0..7: bit N for action N.
using TZvBusinessKeyActionMap = uint8_t;

inline constexpr const char16_t* SZvIDKeyDisplayName = u"Interní identifikátor";
constexpr int ZvKeyNameMaxLength = 30;

// A named sort and search key of a business class. Names and display
// names keep at most 30 characters; the SQL is stored as the current
// database platform runs it.
struct TZvBusinessKeyDescRecord {
  UnicodeString fName;
  UnicodeString fDisplayName;
  int32_t fExpressionFieldCode = 0;
  UnicodeString fExpression;
  UnicodeString fSQL;
  UnicodeString fJoinSQL;
  UnicodeString fSimpleFilterCondition;
  UnicodeString fOrderLinkID;
  int32_t fCheckClearKeyStructure = 0;
  TZvKeyDataType DataType = ktUnknown;
  TZvBusinessKeyFlags Flags = 0;
  TZvBusinessKeyActionMap Map = 0;

  TZvBusinessKeyDescRecord() { Clear(); }

  // Empties the texts and the expression code, marks the record cleared
  // (MaxInt), type ktUnknown, no flags, empty map.
  void Clear();
  // The identifier key every business class has.
  void InitializeIDKey();
  void InitializeExpressionFieldCode(int32_t AValue) { fExpressionFieldCode = AValue; }

  const UnicodeString& GetName() const { return fName; }
  void SetName(const UnicodeString& AValue);
  const UnicodeString& GetDisplayName() const { return fDisplayName; }
  void SetDisplayName(const UnicodeString& AValue);
  const UnicodeString& GetSQL() const { return fSQL; }
  void SetSQL(const UnicodeString& AValue);
  // The join SQL, or the SQL when no join SQL is given.
  const UnicodeString& GetJoinSQL() const;
  void SetJoinSQL(const UnicodeString& AValue) { fJoinSQL = AValue; }
};
using PZvBusinessKeyDescRecord = TZvBusinessKeyDescRecord*;

// Comparison of key texts: -1, 0 or 1 (ktASCIIString: any sign). Numbers
// that do not convert count as 0. Currency keys compare as numbers, like
// float keys, and unknown keys by the user's string sort: every key type
// has a proper order.
class CfxBusinessKey {
 public:
  CfxBusinessKey() = delete;
  static int Compare(TZvKeyDataType ADataType, StringView AKey1, StringView AKey2);
  // As Compare, but empty texts of numeric and date keys sort after all
  // others, and unknown keys take the user's string sort.
  static int CompareTakeIntoAccountKeyType(StringView AString1, StringView AString2, TZvKeyDataType k);
};
