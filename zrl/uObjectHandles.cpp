/*
 * Hands out integer handles for objects and for plain addresses from one table behind one mutex.
 * Objects and addresses have separate pairs of maps, one for each direction, but draw their
 * numbers from the same counter. When an object with a handle is freed, the Freed hook removes its
 * entry from both object maps. The public methods answer nil and 0 themselves, so the table sees
 * neither.
 */
#include "uObjectHandles.h"

#include <mutex>
#include <unordered_map>

#include "TypInfo.h"

namespace {

struct THandleEntry {
  TObject* Obj = nullptr;
  IRef<IInterface> Keep;  // an interfaced object stays alive while Refs > 0
  int Refs = 0;
};

class THandleTable {
 public:
  THandleTable() { TObject::SetHandleFreedHook(&THandleTable::Freed); }

  int64_t HandleOf(TObject* obj) {
    std::lock_guard<std::mutex> g(fLock);
    return EntryOf(obj);
  }

  int64_t Acquire(TObject* obj) {
    std::lock_guard<std::mutex> g(fLock);
    int64_t h = EntryOf(obj);
    THandleEntry& e = fByHandle[h];
    // Only the step from 0 to 1 takes the interface; further references just count. For an object
    // without IInterface the cast gives nil, so its count does not keep it alive.
    if (e.Refs++ == 0) e.Keep = IRef<IInterface>(dynamic_cast<IInterface*>(obj));
    return h;
  }

  bool AddRef(int64_t h) {
    std::lock_guard<std::mutex> g(fLock);
    auto it = fByHandle.find(h);
    if (it == fByHandle.end()) return false;
    THandleEntry& e = it->second;
    if (e.Refs++ == 0) e.Keep = IRef<IInterface>(dynamic_cast<IInterface*>(e.Obj));
    return true;
  }

  void Release(int64_t h) {
    // Declared before the inner block so that it is destroyed after the mutex is unlocked. Freed
    // locks the same mutex, which is not recursive.
    IRef<IInterface> drop;
    {
      std::lock_guard<std::mutex> g(fLock);
      auto it = fByHandle.find(h);
      // With Refs at 2 the count drops to 1 and Keep stays; at 1 it drops to 0 and Keep is given
      // up. A count of 0 is left alone, so it never goes negative.
      if (it == fByHandle.end() || it->second.Refs == 0 || --it->second.Refs > 0) return;
      drop = std::move(it->second.Keep);
    }
    // The last reference may free the object, whose destruction comes back
    // here: outside the lock.
  }

  int64_t HandleOfAddress(const void* p) {
    std::lock_guard<std::mutex> g(fLock);
    auto it = fByAddress.find(p);
    if (it != fByAddress.end()) return it->second;
    int64_t h = ++fNext;
    fByAddress[p] = h;
    fAddresses[h] = p;
    return h;
  }

  const void* LookupAddress(int64_t h) {
    std::lock_guard<std::mutex> g(fLock);
    auto it = fAddresses.find(h);
    return it == fAddresses.end() ? nullptr : it->second;
  }

  TObject* Lookup(int64_t h) {
    std::lock_guard<std::mutex> g(fLock);
    auto it = fByHandle.find(h);
    return it == fByHandle.end() ? nullptr : it->second.Obj;
  }

 private:
  // The caller must hold fLock.
  int64_t EntryOf(TObject* obj) {
    auto it = fByObj.find(obj);
    if (it != fByObj.end()) return it->second;
    int64_t h = ++fNext;
    fByHandle[h].Obj = obj;
    fByObj[obj] = h;
    obj->FHasHandle.store(true, std::memory_order_release);
    return h;
  }

  static void Freed(TObject* obj);

  std::mutex fLock;
  std::unordered_map<int64_t, THandleEntry> fByHandle;
  // Keyed by address, so an entry must go with its object, or a new object at that address would
  // get the old handle.
  std::unordered_map<const TObject*, int64_t> fByObj;
  std::unordered_map<const void*, int64_t> fByAddress;
  std::unordered_map<int64_t, const void*> fAddresses;
  // Incremented before use: the first handle is 1, and 0 stays free for nil.
  int64_t fNext = 0;
};

THandleTable& Table() {
  static THandleTable* t = new THandleTable;  // outlives every object that has a handle
  return *t;
}

void THandleTable::Freed(TObject* obj) {
  THandleTable& t = Table();
  // Takes the interface out of the entry before the erase, which would otherwise release it on an
  // object in destruction.
  IRef<IInterface> keep;
  {
    std::lock_guard<std::mutex> g(t.fLock);
    auto it = t.fByObj.find(obj);
    if (it == t.fByObj.end()) return;
    auto e = t.fByHandle.find(it->second);
    // An object freed under a counted reference (not reference counted, or
    // freed by force): its holders now resolve to nil.
    keep = std::move(e->second.Keep);
    t.fByHandle.erase(e);
    t.fByObj.erase(it);
  }
  // Never released: the object is already going.
  (void)keep.detach();
}

// Objects cross the calls of published methods as handles of this table.
[[maybe_unused]] const bool gCallHandlesSet =
    (ZvSetCallObjectHandles(&TZvObjectHandles::HandleOf, &TZvObjectHandles::Lookup), true);

}  // namespace

int64_t TZvObjectHandles::HandleOf(const TObject* AObject) {
  return AObject ? Table().HandleOf(const_cast<TObject*>(AObject)) : 0;
}
TObject* TZvObjectHandles::Lookup(int64_t AHandle) { return AHandle ? Table().Lookup(AHandle) : nullptr; }
int64_t TZvObjectHandles::Acquire(TObject* AObject) { return AObject ? Table().Acquire(AObject) : 0; }
bool TZvObjectHandles::AddRef(int64_t AHandle) { return AHandle && Table().AddRef(AHandle); }
void TZvObjectHandles::Release(int64_t AHandle) {
  if (AHandle) Table().Release(AHandle);
}
int64_t TZvObjectHandles::HandleOfAddress(const void* AAddress) {
  return AAddress ? Table().HandleOfAddress(AAddress) : 0;
}
// Finds address handles only: if an object got 1 and an address 2, then 1 gives nil here.
const void* TZvObjectHandles::LookupAddress(int64_t AHandle) {
  return AHandle ? Table().LookupAddress(AHandle) : nullptr;
}
