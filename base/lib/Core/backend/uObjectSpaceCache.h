// The object-space cache: a generic cache of interfaces keyed by an
// identifier and an optional parameter list, the cache of loaded business
// objects and of the data they were loaded from, and the loading that uses
// them. It reaches its object space through an event every time and holds
// no reference to it.
#pragma once

#include "iObjectSpaces.h"
#include "uManagedCache.h"
#include "uParams.h"
#include "uZvObjects.h"

namespace uObjectSpaceCache {

// An identifier and an optional parameter list. Its own equality and hash
// (identifier and list reference) only serve as the container's defaults:
// the cache compares with TDataEC.
struct TGenericKey : public TPair<TGUID, IRef<IRc<TZvParameters>>> {
  TGenericKey() = default;
  TGenericKey(const TGUID& AID, IRef<IRc<TZvParameters>> AParams)
      : TPair<TGUID, IRef<IRc<TZvParameters>>>(AID, std::move(AParams)) {}
  bool operator==(const TGenericKey& o) const { return Key == o.Key && Value.get() == o.Value.get(); }
  uint32_t Hash() const { return HashBytes(&Key, sizeof(TGUID)); }
};
using TLoadData = TEither<IRef<IEntityValues>, IRef<IRc<TZvParameters>>>;

class T : public TZvInterfacedObject, public virtual IZvObjectSpaceDataCache, public virtual IZvObjectSpaceCache {
 public:
  // Equal identifiers and equal parameter lists (basic comparison), or the
  // same list reference; lookup3 over the identifier's bytes and the list.
  class TDataEC : public TInterfacedObject, public virtual IEqualityComparer<TGenericKey> {
   public:
    bool Equals(const TGenericKey& Left, const TGenericKey& Right) override;
    uint32_t GetHashCode(const TGenericKey& Value) override;
  };

  explicit T(TZvOnGetObjectSpaceEvent AObjectSpaceEvent) : fObjectSpaceEvent(std::move(AObjectSpaceEvent)) {}

  // IZvObjectSpaceDataCache
  IRef<IZvManagedCache<UnicodeString, TLoadData>> GetBOLoadData() override;
  IRef<IZvManagedCache<UnicodeString, IRef<IZvBusinessObject>>> GetBO() override;
  void ClearGenericCache() override;
  // IZvObjectSpaceCache
  IRef<IInterface> GetInterface(const TGUID& AID, const TZvObjectSpaceFunc& AFunc) override;
  IRef<IInterface> GetInterface(const TGUID& AID, const IRef<IRc<TZvParameters>>& AParams,
                                const TZvObjectSpaceFunc& AFunc) override;
  void RemoveCache(const TGUID& AID, const IRef<IRc<TZvParameters>>& AParams) override;
  IRef<IZvBusinessObject> BOLoad(const TGUID& ACLSID, const UnicodeString& AOID, bool ACallTest,
                                 TZvSupportsBOCaching ASupportsBOCaching) override;
  void NotifyBOChange(const IRef<IZvBusinessObject>& ABusinessObject) override;
  void NotifyBOChange(const TGUID& AClassID) override;
  void Clear() override;

  // The key of the object and load-data caches.
  static UnicodeString Key(const TGUID& ACLSID, const UnicodeString& AOID);

 private:
  IRef<IZvObjectSpace> ObjectSpace();
  IRef<IZvManagedCache<TGenericKey, IRef<IInterface>>> Generic();
  void Invalidate(const TGUID& AClassID, const UnicodeString* AOID);
  template <class V>
  static void RemoveClass(const IRef<IZvManagedCache<UnicodeString, V>>& ACache, const UnicodeString& APacked);

  TZvOnGetObjectSpaceEvent fObjectSpaceEvent;
  IRef<IZvManagedCache<TGenericKey, IRef<IInterface>>> fGenericCache;
  IRef<IZvManagedCache<UnicodeString, TLoadData>> fBOLoadData;
  IRef<IZvManagedCache<UnicodeString, IRef<IZvBusinessObject>>> fBO;
};

}  // namespace uObjectSpaceCache

// The company cache's moniker service, reached through the object space:
// the moniker of an object, and the news that a class or object changed.
struct IZvCompanyMonikerService : public virtual IInterface {
  static constexpr TGUID IID{0x6ACE66F3, 0x0D40, 0x4AA2, {0xA7, 0xAF, 0xB7, 0xC4, 0xD5, 0xE4, 0x87, 0x9F}};
  virtual IRef<IZvBusinessMoniker> GetBusinessMoniker(const TGUID& AClassID, const UnicodeString& AOID) = 0;
  virtual void ClassChanged(const TGUID& AClassID) = 0;
  virtual void ObjectChanged(const TGUID& AClassID, const UnicodeString& AOID) = 0;
};

// The host's business layer relates a class to another one whose cached
// data must go when the first changes (the null GUID when none); an
// extension of the application context.
struct IZvRelatedClassService : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x84312728, 0xC732, 0x40BE, {0xA8, 0x4D, 0xAB, 0xE1, 0x49, 0x7B, 0x1C, 0x54}};
  virtual TGUID GetRelatedClassID(const TGUID& AClassID) = 0;
};

// A company-cache context that forgets what it keeps of a class.
struct IZvInvalidationContext : public virtual IInterface {
  static constexpr TGUID IID{0x655FE6F6, 0x4EBD, 0x4679, {0x81, 0x94, 0x10, 0x4C, 0x91, 0xEA, 0x1B, 0x69}};
  virtual void InvalidateClass(const TGUID& AClassID) = 0;
};
