/*
 * Tells which MultiCash versions a bank may use, from one bit mask per bank, and gives the version
 * texts and defaults. DefaultVersion and IsMultiCashBank have switches of their own, so a new bank
 * has to be considered there as well as in AllowedVersions.
 */
#include "uMultiCashConsts.h"

namespace {
constexpr unsigned Bit(TZvMultiCashVersion v) { return 1u << v; }

unsigned AllowedVersions(TZvHBDBank ABank) {
  switch (ABank) {
    case hbbNone: return Bit(mcvNone);
    // Ordinals 1, 2 and 3 give 2 | 4 | 8 = 14.
    case hbbCSOB_SK: return Bit(mcv201) | Bit(mcv301) | Bit(mcvW1SE);
    case hbbING_SK:
    case hbbHVB_SK:
    case hbbUniCredit_SK:
    case hbbSlSp_SK: return Bit(mcv201) | Bit(mcv301);
    case hbbSber_SK:
    case hbbTatra_SK: return Bit(mcv301);
    case hbbVUB_SK: return Bit(mcv301) | Bit(mcv320);
    // No bit is set, so such a bank is refused even mcvNone.
    default: return 0;
  }
}
}  // namespace

UnicodeString CFxMultiCashConsts::VersionText(TZvMultiCashVersion AVersion) {
  switch (AVersion) {
    case mcvNone: return u"<Žádná>";
    case mcv201: return u"2.01";
    case mcv301: return u"3.01";
    case mcvW1SE: return u"W1SE";
    case mcv320: return u"3.20";
  }
  return UnicodeString();
}

bool CFxMultiCashConsts::IsMultiCashBank(TZvHBDBank ABank) {
  switch (ABank) {
    case hbbNone:
    case hbbSlSp_SK:
    case hbbCSOB_SK:
    case hbbING_SK:
    case hbbTatra_SK:
    case hbbVUB_SK:
    case hbbHVB_SK:
    case hbbUniCredit_SK:
    case hbbSber_SK: return true;
    default: return false;
  }
}

bool CFxMultiCashConsts::IsVersionAllowed(TZvHBDBank ABank, TZvMultiCashVersion AVersion) {
  // The range test comes first because a stored ordinal can be any byte, and a shift by 32 or more
  // is undefined.
  return AVersion < MultiCashVersionCount && (AllowedVersions(ABank) & Bit(AVersion)) != 0;
}

TZvMultiCashVersion CFxMultiCashConsts::DefaultVersion(TZvHBDBank ABank) {
  switch (ABank) {
    case hbbCSOB_SK: return mcv201;
    case hbbING_SK:
    case hbbHVB_SK:
    case hbbUniCredit_SK:
    case hbbSlSp_SK: return mcv301;
    default: return mcvNone;
  }
}
