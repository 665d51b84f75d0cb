/*
 * Holds the version numbers as constants and picks development or production when the program is
 * compiled.
 */
#include "uVers.h"

#include "SysUtils.h"

namespace {

constexpr int32_t kMajor = 24;
constexpr int32_t kMinor = 0;
constexpr int32_t kRelease = 11;
const char16_t* const kSuffix = u"";

#ifdef OLVAR_PRODUCTION_BUILD
constexpr TZvVersionType kVersionType = vtProduction;
#else
constexpr TZvVersionType kVersionType = vtDevelopment;
#endif

// Indexed by the value of TZvVersionType, so the order must follow that enum: vtProduction is 1
// and gives "production".
const char16_t* const kVersionTypeCodes[] = {u"development", u"production"};

}  // namespace

UnicodeString ZvGetVersionString() { return Format(u"%d.%d.%d%s", {kMajor, kMinor, kRelease, kSuffix}); }
int32_t ZvGetMajorVersionInt() { return kMajor; }
int32_t ZvGetMinorVersionInt() { return kMinor; }
TZvVersionType ZvGetVersionType() { return kVersionType; }
UnicodeString ZvGetVersionTypeCode() { return kVersionTypeCodes[ZvGetVersionType()]; }
