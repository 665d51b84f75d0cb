/*
 * Checks names for use in SQL and applies the clone filter, which can also be packed into 16
 * bytes. The checks work on plain values and keep no state.
 */
#include "iBusinessStructure.h"

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

bool CFxStructure::ValidateNameForSQL(StringView AName) {
  if (AName.empty() || !(IsAsciiLetter(AName[0]) || AName[0] == u'_')) return false;
  for (char16_t c : AName.substr(1))
    if (!(IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$')) return false;
  return true;
}

namespace {

void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

void TZvStructureCloneRecord::GetBytes(uint8_t (&ABytes)[16]) const {
  PutLE32(ABytes, IncludedKinds);
  PutLE32(ABytes + 4, ExcludedKinds);
  PutLE32(ABytes + 8, static_cast<uint32_t>(FldCodes.FromCode));
  PutLE32(ABytes + 12, static_cast<uint32_t>(FldCodes.ToCode));
}

bool TZvStructureCloneRecord::Passes(TZvBusinessFieldKinds AKind, int32_t ACode) const {
  // All included bits must be present: with a mask of 6, kind 2 fails and 7 passes. Exclusion
  // likewise needs its whole mask, so excluding 6 still lets 2 through.
  if (IncludedKinds != 0 && (AKind & IncludedKinds) != IncludedKinds) return false;
  if (ExcludedKinds != 0 && (AKind & ExcludedKinds) == ExcludedKinds) return false;
  // Codes 10 to 20 pass 10 and 19 but not 20.
  if (FldCodes.FromCode != 0 || FldCodes.ToCode != 0)
    return FldCodes.FromCode <= ACode && ACode < FldCodes.ToCode;
  return true;
}
