// The per-session cache of business-class objects by class identifier,
// filled on demand from the session's object space.
#pragma once

#include <memory>

#include "iObjectSpaces.h"
#include "uClasses.h"
#include "uZvObjects.h"

class TZvBusinessClassCache : public TZvInterfacedObject,
                              public virtual IZvObtainObjectSpace,
                              public virtual IZvConnectObjectSpace,
                              public virtual IZvBusinessClassCache {
 public:
  TZvBusinessClassCache();
  // Keeps the callback and empties the cache.
  void ConnectToObjectSpace(const TZvOnGetObjectSpaceEvent& AObjectSpaceEvent) override;
  // Nil without a callback.
  IRef<IZvObjectSpace> GetObjectSpace() override;
  // A class asked once is answered from the cache; without an object
  // space the answer is nil and nothing is cached.
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override;

 private:
  std::unique_ptr<TZvSortedGUIDsInterfaceList> fBusinessClasses;
  TZvOnGetObjectSpaceEvent fObjectSpaceEvent;
};
