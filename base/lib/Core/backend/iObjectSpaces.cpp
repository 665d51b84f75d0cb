/*
 * Free helpers over an object space: one empties its query cache, the others go through a class's
 * dummy object to find the persistence class and, from there, the display names of its objects.
 */
#include "iObjectSpaces.h"

#include "iZRLGuids.h"
#include "iZRLStrings.h"

void ZvForgetQueryResults(IZvObjectSpace& AObjectSpace) {
  // The cache is asked for only while caching is on, and must then exist.
  if (AObjectSpace.GetQueryCaching()) AObjectSpace.GetQueryCache()->Clear();
}

TGUID ZvGetPersistCLSIDforCOMCLSID(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& ACLSID) {
  ZRL_ASSERT(AObjectSpace);
  IRef<IZvBusinessPersistence> persistence = Supports<IZvBusinessPersistence>(AObjectSpace->GetDummyObject(ACLSID));
  ZRL_ASSERT(persistence);
  return persistence->GetPersistCLSID();
}

UnicodeString ZvGetBODisplayNames(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& ACLSID,
                                  const std::vector<UnicodeString>& AOIDs) {
  // Three identifiers give "(3)"; the object space is not touched on this path.
  if (ZRLGuid::IsNull(ACLSID)) return u"(" + IntToStr(static_cast<int64_t>(AOIDs.size())) + u")";
  IRef<IZvBusinessClass> cls = AObjectSpace->GetBusinessClass(ZvGetPersistCLSIDforCOMCLSID(AObjectSpace, ACLSID));
  ZRL_ASSERT(cls);
  UnicodeString joined;
  for (size_t i = 0; i < AOIDs.size(); ++i) {
    if (i > 0) joined += u';';
    joined += cls->GetObjectDisplayName(AOIDs[i]);
  }
  return ZRLToken::CompactTokenedString(joined);
}
