// The business-object load cache: a business-object cache connected to an
// object space, handed around as an interface.
#pragma once

#include <memory>

#include "iBusinessObjectLoadCache.h"
#include "iObjectSpaces.h"
#include "uBusinessObjectCache.h"

// A thin shell: its interfaces all forward to the same owned cache, so an object space set through
// one of them is the one that loading through another works with. No other state is kept here.
class TZvBusinessObjectLoadCache : public TInterfacedObject,
                                   public virtual IZvObtainObjectSpace,
                                   public virtual IZvObjectSpaceInjection,
                                   public virtual IZvBusinessObjectLoadCacheInternalServices,
                                   public virtual IZvBusinessObjectLoadCache {
 public:
  // The cache is made with the object and never replaced, so the forwarding methods use it without
  // a null test.
  TZvBusinessObjectLoadCache() : fBusinessObjectCache(std::make_unique<TZvBusinessObjectCache>()) {}
  static IRef<IZvBusinessObjectLoadCache> New() {
    return IRef<IZvBusinessObjectLoadCache>(MakeObj<TZvBusinessObjectLoadCache>());
  }

  // IZvObtainObjectSpace
  IRef<IZvObjectSpace> GetObjectSpace() override { return fBusinessObjectCache->ObjectSpace(); }
  // IZvObjectSpaceInjection
  void SetObjectSpace(const IRef<IZvObjectSpace>& AValue) override { fBusinessObjectCache->ConnectToObjectSpace(AValue); }
  // IZvBusinessObjectLoadCacheInternalServices
  void AssignBusinessObjectLoadCache(const TZvBusinessObjectCache* ASource) override {
    // A null source leaves the present content as it is; it does not clear the cache.
    if (ASource) fBusinessObjectCache->Assign(ASource);
  }
  // The pointer is only lent: it stays valid as long as this object lives, and the caller must not
  // delete it.
  TZvBusinessObjectCache* GetBusinessObjectCache() override { return fBusinessObjectCache.get(); }
  // IZvBusinessObjectLoadCache
  IRef<IZvBusinessObject> LoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID, bool ATest) override {
    return fBusinessObjectCache->LoadBusinessObject(ACLSID, AOID, ATest);
  }
  void ClearLoadedBusinessObjects() override { fBusinessObjectCache->ClearLoadedBusinessObjects(); }

 private:
  std::unique_ptr<TZvBusinessObjectCache> fBusinessObjectCache;
};
