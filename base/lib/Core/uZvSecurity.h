// Access-right operations: whether the session's user may perform an
// operation on a secured point, and the text that names it.
#pragma once

#include "iZelvo.h"

inline constexpr const char16_t* SZvOperationUndefined = u"Nedefinováno";
inline constexpr int ZvErrSecurityPointNotFound = 3105;

// The registry of operation names, by operation GUID (an empty name removes
// the entry).
void ZvRegisterOperation(const TGUID& AGuid, const UnicodeString& AValue);
// "Nedefinováno" for an operation without a name.
UnicodeString ZvGetOperationName(const TGUID& AGuid);
UnicodeString ZvGetOperationName(const UnicodeString& APackedGuid);

// The point of a packed or braced GUID text; ZvHiddenError 3105
// "SecurityPointNotFound" when the definitions do not know it.
IRef<IZvSecurityPoint> ZvGetSecuredPoint(const IRef<IZvSecurityDefinitionManager>& ADefinitions, const TGUID& AGuid);
int32_t ZvGetPointOperationID(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                              const TGUID& AOperation);

// A point the definitions do not know, and an operation the point does not
// define, restrict nothing. Any other failure reading the point refuses.
bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                           const TGUID& AOperation);
bool ZvCanPerformOperation(const IRef<IZvContext>& AContext, const TGUID& APoint, const TGUID& AOperation);
// "group->point->operation"; empty when anything on the way fails.
UnicodeString ZvGetOperationMessage(const IRef<IZvContext>& AContext, const UnicodeString& APointGuidStr,
                                    const TGUID& AOperation);
