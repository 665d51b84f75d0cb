// The load cache a data set lends to the business objects it makes, so
// that they share the objects their link fields refer to, and the
// interface through which business objects and monikers take one.
#pragma once

#include "iBusinessObjects.h"

class TZvBusinessObjectCache;

// The load cache's own cache, for handing loaded objects over between a
// business object and a load cache. It carries the load cache's identifier.
struct IZvBusinessObjectLoadCacheInternalServices : public virtual IInterface {
  static constexpr TGUID IID = IZvBusinessObjectLoadCache::IID;
  // Takes the source's entries in place of its own; nil changes nothing.
  virtual void AssignBusinessObjectLoadCache(const TZvBusinessObjectCache* ASource) = 0;
  // The cache itself, not a copy.
  virtual TZvBusinessObjectCache* GetBusinessObjectCache() = 0;
};

// Offered by business objects and monikers: the load cache shared from
// outside through which referenced objects are loaded.
struct IZvExternalLoadCache : public virtual IInterface {
  static constexpr TGUID IID{0xD8BD457B, 0x5C0B, 0x4D7F, {0x99, 0x78, 0x80, 0x30, 0x07, 0x50, 0xBC, 0xC1}};
  virtual IRef<IZvBusinessObjectLoadCache> GetExternalLoadCache() = 0;
  virtual void SetExternalLoadCache(const IRef<IZvBusinessObjectLoadCache>& AValue) = 0;
};
