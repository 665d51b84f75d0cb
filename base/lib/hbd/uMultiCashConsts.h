// MultiCash format versions, the banks the MultiCash driver offers, the
// versions each bank allows and the default file extensions.
#pragma once

#include "iHBD.h"

// Setting "Version" holds the ordinal.
enum TZvMultiCashVersion : uint8_t { mcvNone, mcv201, mcv301, mcvW1SE, mcv320 };
constexpr int MultiCashVersionCount = mcv320 + 1;

inline constexpr const char16_t* MultiCashDomesticExt = u"SKI";
inline constexpr const char16_t* MultiCashForeignExt = u"SKA";
inline constexpr const char16_t* MultiCashStatementExt = u"STA";

class CFxMultiCashConsts {
 public:
  CFxMultiCashConsts() = delete;
  static UnicodeString VersionText(TZvMultiCashVersion AVersion);
  static bool IsMultiCashBank(TZvHBDBank ABank);
  static bool IsVersionAllowed(TZvHBDBank ABank, TZvMultiCashVersion AVersion);
  static TZvMultiCashVersion DefaultVersion(TZvHBDBank ABank);
};
