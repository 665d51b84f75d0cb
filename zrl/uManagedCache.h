// The managed cache: a hash index from key to chain entry and a doubly
// linked chain of the same entries, oldest (head) to youngest (tail).
// The forget policy drops entries from the head only, at the end of every
// Add and the start of every Find; nothing runs on a timer. No operation
// locks: a cache belongs to one owner and its thread.
#pragma once

#include <atomic>

#include "iGenericsCollectionsFactory.h"
#include "iManagedCache.h"

// The millisecond tick source of every managed cache: the monotonic clock,
// replaceable (tests drive a fake clock; nil restores the real one).
struct CFxManagedCacheClock {
  using TTickSource = uint64_t (*)();
  static uint64_t Now();
  static void SetSource(TTickSource ASource);
};

template <class K, class V>
class TZvManagedCache : public TInterfacedObject,
                        public virtual IZvManagedCache<K, V>,
                        public virtual IZvManagedCacheInternal<K, V> {
 public:
  // One entry of the chain; owned by the cache, freed when it leaves.
  struct TZvChainEye {
    TZvChainEye* fPrevious;
    TZvChainEye* fNext;
    K fKey;
    uint64_t fCreateTime;
    V fValue;
    TZvChainEye(const K& AKey, const V& AValue, TZvChainEye* APrev, TZvChainEye* ANext)
        : fPrevious(APrev), fNext(ANext), fKey(AKey), fCreateTime(CFxManagedCacheClock::Now()), fValue(AValue) {}
  };

  TZvManagedCache(int32_t AMaxAge, int32_t AMaxItems, const IRef<IEqualityComparer<K>>& AComparer = nullptr)
      : fForgetWhen(AMaxAge, AMaxItems), fItems(CFxDictionaryFactory<K, TZvChainEye*>::New(AComparer, 0)) {}
  ~TZvManagedCache() override { Clear(); }

  static IRef<IZvManagedCache<K, V>> New(int32_t AMaxAge, int32_t AMaxItems,
                                         const IRef<IEqualityComparer<K>>& AComparer = nullptr) {
    return IRef<IZvManagedCache<K, V>>(MakeObj<TZvManagedCache<K, V>>(AMaxAge, AMaxItems, AComparer));
  }

  void Assign(const IRef<IZvManagedCache<K, V>>& ASource) override {
    IRef<IZvManagedCacheInternal<K, V>> src = Supports<IZvManagedCacheInternal<K, V>>(ASource);
    if (!src) throw EIntfCastError(u"Interface not supported");
    TVec<TPair<K, V>> items = src->GetAllItems();  // before clearing: the source may be this cache
    Clear();
    for (const TPair<K, V>& p : items) Add(p.Key, p.Value);
  }

  void Clear() override {
    fItems->Clear();
    TZvChainEye* e = fHead;
    fHead = fTail = nullptr;
    while (e) {
      TZvChainEye* next = e->fNext;
      delete e;
      e = next;
    }
  }

  void Add(const K& AKey, const V& AValue) override {
    TZvChainEye* e = nullptr;
    if (fItems->TryGetValue(AKey, e)) {
      e->fValue = AValue;
    } else {
      Append(AKey, AValue);
    }
    Purge();
  }

  bool Find(const K& AKey, V& AValue) override {
    Purge();
    TZvChainEye* e = nullptr;
    if (!fItems->TryGetValue(AKey, e)) return false;
    AValue = e->fValue;
    if (fForgetWhen.MaxItems >= 0 && fForgetWhen.AgeGreater == 0 && e != fTail) {
      // A hit moves the entry to the young end with a new age.
      Unlink(e);
      fItems->Remove(AKey);
      V value = std::move(e->fValue);
      delete e;
      Append(AKey, value);
      Purge();
    }
    return true;
  }

  TZvManagedCacheForgetWhen* GetForgetWhen() override { return &fForgetWhen; }
  void SetForgetWhen(const TZvManagedCacheForgetWhen* AValue) override { fForgetWhen.Assign(AValue); }

  void Remove(const K& AKey) override {
    TZvChainEye* e = nullptr;
    if (!fItems->TryGetValue(AKey, e)) return;
    Unlink(e);
    fItems->Remove(AKey);
    delete e;
  }

  int32_t GetCount() override { return fItems->GetCount(); }

  TVec<TPair<K, V>> GetAllItems() override {
    auto items = std::make_shared<std::vector<TPair<K, V>>>();
    items->reserve(static_cast<size_t>(GetCount()));
    for (TZvChainEye* e = fHead; e; e = e->fNext) items->emplace_back(e->fKey, e->fValue);
    ZRL_ASSERT(static_cast<int32_t>(items->size()) == GetCount());
    return TVec<TPair<K, V>>(std::move(items));
  }

 private:
  void Append(const K& AKey, const V& AValue) {
    auto* e = new TZvChainEye(AKey, AValue, fTail, nullptr);
    try {
      fItems->Add(AKey, e);
    } catch (...) {
      delete e;
      throw;
    }
    if (fTail) fTail->fNext = e;
    else fHead = e;
    fTail = e;
  }

  void Unlink(TZvChainEye* e) {
    if (e == fHead) fHead = e->fNext;
    if (e == fTail) fTail = e->fPrevious;
    if (e->fPrevious) e->fPrevious->fNext = e->fNext;
    if (e->fNext) e->fNext->fPrevious = e->fPrevious;
  }

  void Purge() {
    const int32_t age = fForgetWhen.AgeGreater;
    const int32_t maxItems = fForgetWhen.MaxItems;
    if (age == 0 && maxItems < 0) return;
    const uint64_t now = CFxManagedCacheClock::Now();
    while (fHead) {
      const uint64_t headAge = now - fHead->fCreateTime;
      const bool outdated = age > 0 && headAge > static_cast<uint64_t>(age);
      if (!outdated && !(maxItems >= 0 && GetCount() > maxItems)) break;
      TZvChainEye* e = fHead;
      Unlink(e);
      fItems->Remove(e->fKey);
      delete e;
    }
  }

  TZvManagedCacheForgetWhen fForgetWhen;
  IRef<IZvDictionary<K, TZvChainEye*>> fItems;
  TZvChainEye* fHead = nullptr;
  TZvChainEye* fTail = nullptr;
};
