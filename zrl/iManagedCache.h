// The bounded key/value cache of the data layer: its forget policy and its
// two interfaces. The cache itself is TZvManagedCache (uManagedCache.h).
#pragma once

#include "Core.Types.h"
#include "Interfaces.h"

// When entries are forgotten. AgeGreater above 0: an entry older than that
// many milliseconds is outdated; 0: no age limit, and a hit moves its entry
// to the young end (least recently used); below 0: no age limit, no moving.
// MaxItems 0 or more bounds the count; below 0 there is no bound.
class TZvManagedCacheForgetWhen : public TObject {
 public:
  int32_t AgeGreater = 0;
  int32_t MaxItems = 0;

  TZvManagedCacheForgetWhen() = default;
  TZvManagedCacheForgetWhen(int32_t AAgeGreater, int32_t AMaxItems) : AgeGreater(AAgeGreater), MaxItems(AMaxItems) {}
  // Copies both numbers; nothing for nil.
  void Assign(const TZvManagedCacheForgetWhen* AValue) {
    if (!AValue) return;
    AgeGreater = AValue->AgeGreater;
    MaxItems = AValue->MaxItems;
  }
  bool Unlimited() const { return MaxItems < 0; }
  bool IsOutdated(uint64_t AValue) const { return AgeGreater > 0 && static_cast<uint64_t>(AgeGreater) < AValue; }
  bool IsOverloaded(int32_t AValue) const { return MaxItems >= 0 && MaxItems < AValue; }
};

template <class K, class V>
struct IZvManagedCache : public virtual IInterface {
  static constexpr TGUID IID{0x1D032DEF, 0xE454, 0x4CF2, {0xBE, 0x87, 0x30, 0x3B, 0x82, 0x1B, 0x88, 0x8D}};
  // Empties this cache, then adds the source's pairs oldest first; the
  // source must be a managed cache too (else EIntfCastError).
  virtual void Assign(const IRef<IZvManagedCache<K, V>>& ASource) = 0;
  virtual void Clear() = 0;
  virtual void Add(const K& AKey, const V& AValue) = 0;
  // On a miss answers false and leaves AValue as it was.
  virtual bool Find(const K& AKey, V& AValue) = 0;
  // The cache's own policy object: changes apply from the next Add or Find.
  virtual TZvManagedCacheForgetWhen* GetForgetWhen() = 0;
  virtual void SetForgetWhen(const TZvManagedCacheForgetWhen* AValue) = 0;
  virtual void Remove(const K& AKey) = 0;
  virtual int32_t GetCount() = 0;
};

template <class K, class V>
struct IZvManagedCacheInternal : public virtual IInterface {
  static constexpr TGUID IID{0xBF5EB935, 0xC996, 0x4462, {0xA4, 0x04, 0x40, 0xC7, 0xB4, 0xE9, 0x0C, 0x13}};
  // Every pair, oldest first.
  virtual TVec<TPair<K, V>> GetAllItems() = 0;
};
