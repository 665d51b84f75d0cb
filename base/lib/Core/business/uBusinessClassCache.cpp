/*
 * Answers class lookups from a sorted list keyed by packed identifier, asking the object space on
 * a miss. The space is fetched through the callback each time, not kept.
 */
#include "uBusinessClassCache.h"

#include "iBusinessClasses.h"
#include "iZRLGuids.h"

TZvBusinessClassCache::TZvBusinessClassCache() : fBusinessClasses(std::make_unique<TZvSortedGUIDsInterfaceList>()) {}

// Kept answers came from the former space, so they must go with it.
void TZvBusinessClassCache::ConnectToObjectSpace(const TZvOnGetObjectSpaceEvent& AObjectSpaceEvent) {
  fObjectSpaceEvent = AObjectSpaceEvent;
  fBusinessClasses->Clear();
}

IRef<IZvObjectSpace> TZvBusinessClassCache::GetObjectSpace() {
  return fObjectSpaceEvent ? fObjectSpaceEvent(this) : nullptr;
}

IRef<IZvBusinessClass> TZvBusinessClassCache::GetBusinessClass(const TGUID& ACLSID) {
  // A nil answer is cached too: presence is told by the key, not the object.
  if (fBusinessClasses->IndexOf(ZRLGuid::Pack(ACLSID)) >= 0)
    return Supports<IZvBusinessClass>(fBusinessClasses->FindObject(ACLSID));
  IRef<IZvObjectSpace> space = GetObjectSpace();
  // Leaving this uncached lets a later call try again.
  if (!space) return nullptr;
  IRef<IZvBusinessClass> cls = space->GetBusinessClass(ACLSID);
  fBusinessClasses->Add(ACLSID, IRef<IInterface>(cls));
  return cls;
}
