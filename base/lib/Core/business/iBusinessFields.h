// Fields of business classes: the field description record, its kinds and
// alignment, the user-field value statuses and the display formats.
#pragma once

#include <vector>

#include "Core.Types.h"
#include "Interfaces.h"
#include "UITypes.h"
#include "uParams.h"

enum TZvBusinessFieldKind : uint8_t {
  fkPersistent,
  fkObjectLink,
  fkObjectCollection,
  fkReplicatable,
  fkOwned,
  fkObjectValidate,
  fkAutoRO,
  fkDoNotIterateDA,
  fkNotUserEdit,
  fkUseInDynSQL,
  fkHistory,
  fkForcedField,
  fkOwner,
  fkImportable,
  fkNotForBevel,
  fkCurrency,
  fkInCurrency,
  fkInLocalCurrency,
  fkCurrRate,
  fkRefCurrRate,
  fkMultiChangeable,
  fkUDFCaseSensitive,
  fkDurationInS,
  fkAnsiCaseSensitive,
  fkEnumeration,
  fkDataProtectionUnable,
  fkAutoWO,
  fkAPIAdminOnlyAccess,
  fkAPINoAccess,
  fkSharedPicture,
  fkAPIPersistent,
};
// A set of field kinds: bit N for the kind of ordinal N.
using TZvBusinessFieldKinds = uint32_t;
constexpr TZvBusinessFieldKinds ZvFieldKinds(std::initializer_list<TZvBusinessFieldKind> AKinds) {
  return ZvMakeSet<TZvBusinessFieldKinds>(AKinds);
}
constexpr bool ZvHasFieldKind(TZvBusinessFieldKinds ASet, TZvBusinessFieldKind AKind) { return (ASet >> AKind) & 1u; }

enum TZvFieldAlignment : uint8_t { faDefault, faLeftJustify, faRightJustify, faCenter };

// The platform's text alignment.

enum TZvUserFieldValueStatus : uint8_t { usNotAffected, usUpdated, usInserted, usDeleted };
// A set of statuses: bit N for the status of ordinal N.
using TZvUserFieldValueStatusSet = uint8_t;
constexpr TZvUserFieldValueStatusSet ZvUserFieldValueStatuses(std::initializer_list<TZvUserFieldValueStatus> A) {
  return ZvMakeSet<TZvUserFieldValueStatusSet>(A);
}

inline constexpr const char16_t* SZvDefaultDisplayFormat = u"<Default>";
constexpr int ZvFieldLabelMaxLength = 100;
// Codes below this are fixed (system) fields, from it up user-defined ones.
constexpr int32_t ZvFirstUserFieldCode = 800000;

// The description of one field of a business class. Label, hint and
// display format keep at most 100 characters.
struct TZvBusinessFieldDescRecord {
  UnicodeString fDisplayLabel;
  UnicodeString fDisplayHint;
  UnicodeString fDisplayFormat;
  UnicodeString Name;
  int32_t Code = 0;
  TZvBusinessFieldKinds Kind = 0;
  TZvDataType DataType = dtUnknown;
  int32_t Size = -1;
  int32_t Precision = 0;
  int32_t DisplayWidth = 1;
  UnicodeString ValidChars;
  TGUID CLSID{};
  TZvFieldAlignment Alignment = faDefault;
  double MinValueFloat = 0;
  double MaxValueFloat = 0;
  double MinValueInteger = 0;
  double MaxValueInteger = 0;
  int32_t PosIndex = 0;
  bool ShowTime = false;
  IRef<IInterface> UserFieldDef2;

  TZvBusinessFieldDescRecord() { Clear(); }

  void Clear();
  // The display format by data type: numbers from their size and
  // precision ("0" for enumerations), dates the short date format.
  void InitDefaultDisplayFormat(const TFormatSettings& ASettings);

  const UnicodeString& GetDisplayLabel() const { return fDisplayLabel; }
  void SetDisplayLabel(const UnicodeString& AValue);
  const UnicodeString& GetDisplayHint() const { return fDisplayHint; }
  void SetDisplayHint(const UnicodeString& AValue);
  const UnicodeString& GetDisplayFormat() const { return fDisplayFormat; }
  void SetDisplayFormat(const UnicodeString& AValue);
};
using PZvBusinessFieldDescRecord = TZvBusinessFieldDescRecord*;
using TZvBusinessFieldDescArray = std::vector<TZvBusinessFieldDescRecord>;

bool ZvIsSystemFieldCode(int32_t ACode);
TAlignment ZvGetAlignmentFromFieldAlignment(TZvFieldAlignment AAlignment);
// "#" for the integer places beyond the first, then the decimal form.
UnicodeString ZvCreateDisplayFormat(int32_t ASize, int32_t ADecimals);
// The decimal form: "0," then, with decimals, "." and the places.
UnicodeString ZvCreateDisplayFormat(int32_t ADecimals);
UnicodeString ZvCreateDisplayFormatEx(int32_t ASize, int32_t ADecimals, int32_t AMinDecimals, bool AExtended);
// AMinDecimals zeros, then optional "#" places (with AExtended up to at
// least nine places); fewer decimals than the minimum fail an assertion.
UnicodeString ZvCreateDisplayFormatEx(int32_t ADecimals, int32_t AMinDecimals, bool AExtended);

class CFxUserFieldValueStatus {
 public:
  CFxUserFieldValueStatus() = delete;
  // All four statuses less the omitted ones.
  static TZvUserFieldValueStatusSet GetUserFieldValueStatusSet(TZvUserFieldValueStatusSet AOmitStatuses);
};
