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
