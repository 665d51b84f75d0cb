/*
 * Keeps loaded objects under a text key and checks a hit before answering with it. A miss or a
 * stale hit goes to the object space, which must be connected by then.
 */
#include "uBusinessObjectCache.h"

#include "iZRLGuids.h"
#include "uManagedCache.h"

TZvBusinessObjectCache::TZvBusinessObjectCache()
    : fCache(TZvManagedCache<UnicodeString, IRef<IZvBusinessObject>>::New(0, 10000)) {}

TZvBusinessObjectCache::~TZvBusinessObjectCache() {
  fCache = nullptr;
  fObjectSpace = nullptr;
}

UnicodeString TZvBusinessObjectCache::Key(const TGUID& ACLSID, const UnicodeString& AOID) {
  return ZRLGuid::Pack(ACLSID) + AOID;
}

void TZvBusinessObjectCache::ClearLoadedBusinessObjects() { fCache->Clear(); }

// A null source just leaves this cache empty.
void TZvBusinessObjectCache::Assign(const TZvBusinessObjectCache* ASource) {
  ClearLoadedBusinessObjects();
  if (ASource && ASource != this) fCache->Assign(ASource->fCache);
}

IRef<IZvBusinessObject> TZvBusinessObjectCache::LoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID,
                                                                   bool ATest) {
  const UnicodeString key = Key(ACLSID, AOID);
  IRef<IZvBusinessObject> found;
  if (fCache->Find(key, found)) {
    // An object that took another identity since it was kept, or that was
    // deleted or outdated meanwhile, is no longer the one asked for.
    if (found && found->GetOID() == AOID && !ZvIsOutdatedCachedObject(found)) return found;
    // Removed before loading, so a failed load leaves no stale entry behind.
    fCache->Remove(key);
  }
  // Checked only here, so a valid kept object is answered even without a space.
  ZRL_ASSERT_MSG(fObjectSpace != nullptr, u"The business-object cache has no object space");
  IRef<IZvBusinessObject> loaded = fObjectSpace->Load(ACLSID, AOID, ATest, sbocEnable);
  // A nil result is not kept; the next call asks again.
  if (loaded) fCache->Add(key, loaded);
  return loaded;
}
