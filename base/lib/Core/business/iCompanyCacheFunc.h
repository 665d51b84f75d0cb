// Which user acts in a session: for stamping records with their author,
// per-user defaults and stored definitions.
#pragma once

#include "iObjectSpaces.h"

// The supervisor user, the answer for sessions without a company cache.
inline constexpr const char16_t* SZvSupervisorUserID = u"SUPER00000";

// The company cache's user when the object offers the session's company
// cache, else the supervisor's identifier; never raises.
UnicodeString ZvGetActualUserID(const IRef<IInterface>& AObject);
// The same asked of the object space of a business persistence; an
// interface without IZvBusinessPersistence raises EInvalidCast.
UnicodeString ZvGetActualUserIDOfPersistence(const IRef<IInterface>& ABusinessPersistence);
