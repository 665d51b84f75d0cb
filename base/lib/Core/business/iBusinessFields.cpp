/*
 * Resets field description records and builds the numeric display formats they carry.
 * InitDefaultDisplayFormat picks a format from the record's data type, gets numeric ones from the
 * ZvCreateDisplayFormat functions and stores the result through SetDisplayFormat, which cuts it to
 * length. Both ZvCreateDisplayFormat overloads end in the three-argument ZvCreateDisplayFormatEx,
 * which writes the units place and the decimals.
 */
#include "iBusinessFields.h"

#include <algorithm>

void TZvBusinessFieldDescRecord::Clear() {
  Name.clear();
  Code = 0;
  Kind = 0;
  DataType = dtUnknown;
  Size = -1;
  Precision = 0;
  fDisplayLabel.clear();
  fDisplayHint.clear();
  DisplayWidth = 1;
  ValidChars.clear();
  CLSID = TGUID{};
  fDisplayFormat = SZvDefaultDisplayFormat;
  Alignment = faDefault;
  MinValueFloat = MaxValueFloat = MinValueInteger = MaxValueInteger = 0;
  PosIndex = 0;
  ShowTime = false;
  UserFieldDef2 = nullptr;
}

// Reads DataType, Kind, Size and Precision, so these must be set before the call; a freshly
// cleared record has dtUnknown and ends with an empty format.
void TZvBusinessFieldDescRecord::InitDefaultDisplayFormat(const TFormatSettings& ASettings) {
  switch (DataType) {
    case dtSmallint:
    case dtInteger:
    case dtWord:
      SetDisplayFormat(ZvHasFieldKind(Kind, fkEnumeration) ? UnicodeString(u"0") : ZvCreateDisplayFormat(Size, 0));
      break;
    case dtFloat:
    case dtCurrency:
    case dtBCD:
      SetDisplayFormat(ZvCreateDisplayFormat(Size, Precision));
      break;
    case dtDate:
    case dtTime:
    case dtDateTime:
      // Times and date-times get the short date format too; ShowTime is not consulted here.
      SetDisplayFormat(ASettings.ShortDateFormat);
      break;
    default:
      SetDisplayFormat(UnicodeString());
  }
}

void TZvBusinessFieldDescRecord::SetDisplayLabel(const UnicodeString& AValue) {
  fDisplayLabel = AValue.substr(0, ZvFieldLabelMaxLength);
}
void TZvBusinessFieldDescRecord::SetDisplayHint(const UnicodeString& AValue) {
  fDisplayHint = AValue.substr(0, ZvFieldLabelMaxLength);
}
void TZvBusinessFieldDescRecord::SetDisplayFormat(const UnicodeString& AValue) {
  fDisplayFormat = AValue.substr(0, ZvFieldLabelMaxLength);
}

bool ZvIsSystemFieldCode(int32_t ACode) { return ACode < ZvFirstUserFieldCode; }

TAlignment ZvGetAlignmentFromFieldAlignment(TZvFieldAlignment AAlignment) {
  switch (AAlignment) {
    case faRightJustify:
      return taRightJustify;
    case faCenter:
      return taCenter;
    default:
      return taLeftJustify;
  }
}

UnicodeString ZvCreateDisplayFormat(int32_t ASize, int32_t ADecimals) {
  return ZvCreateDisplayFormatEx(ASize, ADecimals, ADecimals, false);
}

UnicodeString ZvCreateDisplayFormat(int32_t ADecimals) { return ZvCreateDisplayFormatEx(ADecimals, ADecimals, false); }

UnicodeString ZvCreateDisplayFormatEx(int32_t ASize, int32_t ADecimals, int32_t AMinDecimals, bool AExtended) {
  // One place is taken off because the "0" of the decimal form already stands for it. Size 10 with
  // 2 decimals gives 10 - 2 - 1 = 7 hashes and "#######0,.00"; the cleared Size of -1 gives -2,
  // which counts as no hashes.
  const int32_t hashes = ASize - ADecimals - 1;
  UnicodeString r(hashes > 0 ? static_cast<size_t>(hashes) : 0, u'#');
  return r + ZvCreateDisplayFormatEx(ADecimals, AMinDecimals, AExtended);
}

UnicodeString ZvCreateDisplayFormatEx(int32_t ADecimals, int32_t AMinDecimals, bool AExtended) {
  ZRL_ASSERT(ADecimals >= AMinDecimals);
  UnicodeString r = u"0,";
  if (ADecimals > 0) {
    r += u'.';
    r.append(static_cast<size_t>(std::max(AMinDecimals, 0)), u'0');
    int32_t optional = ADecimals - AMinDecimals;
    // With 2 decimals, all of them required, optional rises from 0 to 9 - 2 = 7, giving
    // "0,.00#######".
    if (AExtended) optional = std::max(optional, 9 - AMinDecimals);
    if (optional > 0) r.append(static_cast<size_t>(optional), u'#');
  }
  return r;
}

TZvUserFieldValueStatusSet CFxUserFieldValueStatus::GetUserFieldValueStatusSet(
    TZvUserFieldValueStatusSet AOmitStatuses) {
  // The four statuses make 0x0F; omitting usDeleted (bit 3) leaves 0x07.
  const TZvUserFieldValueStatusSet all = ZvUserFieldValueStatuses({usNotAffected, usUpdated, usInserted, usDeleted});
  return static_cast<TZvUserFieldValueStatusSet>(all & ~AOmitStatuses);
}
