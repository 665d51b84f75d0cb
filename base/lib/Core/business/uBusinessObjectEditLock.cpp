/*
 * Turns a class GUID and an object identifier into one text key and passes it to a server lock
 * that is made in the constructor and used by every call. Acquiring, asking and releasing all
 * build the key with ToKey, because a lock can be found again only under the same text. Batches go
 * out as a set of keys, and FromKey turns the returned keys back into pairs.
 */
#include "uBusinessObjectEditLock.h"

#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"
#include "uObjects.h"

namespace {
constexpr size_t kPackedLength = 26;
constexpr size_t kIDLength = 10;

IRef<IZvStringSet> KeySet(const TVec<TZvEditLockPair>& AIDs) {
  auto keys = CFxHashSetFactory<UnicodeString>::New(0);
  for (const TZvEditLockPair& p : AIDs) keys->Add(ToKey(p.Key, p.Value));
  return keys;
}
}  // namespace

// No separator is needed, because the GUID part has a fixed length: 26 characters, then an
// identifier of up to 10, make a key of at most 36.
UnicodeString ToKey(const TGUID& AGuid, const UnicodeString& AID) { return ZRLGuid::Pack(AGuid) + AID; }

TZvEditLockPair FromKey(const UnicodeString& AKey) {
  // Without this test a short key would be cut in the wrong place. A key of 25 characters gives a
  // null GUID and an empty identifier; one of exactly 26 gives its GUID and an empty identifier.
  if (AKey.size() < kPackedLength) return TZvEditLockPair(TGUID{}, UnicodeString());
  return TZvEditLockPair(ZRLGuid::Unpack(StringView(AKey).substr(0, kPackedLength)),
                         AKey.substr(kPackedLength, kIDLength));
}

TZvBusinessObjectEditLock::TZvBusinessObjectEditLock(const TGUID& AConnection,
                                                     const IRef<IZvApplicationContext>& AAppContext)
    : fServerLock(std::make_unique<TZvServerLock>(LockID, AConnection, ZvSettings().BusinessObjectEditLockTimeOut,
                                                  AAppContext)) {}

TZvBusinessObjectEditLock::~TZvBusinessObjectEditLock() = default;

bool TZvBusinessObjectEditLock::Acquire(const TGUID& ACLSID, const UnicodeString& AID) {
  return fServerLock->Acquire(ToKey(ACLSID, AID));
}

bool TZvBusinessObjectEditLock::Acquire(const TGUID& ACLSID, const UnicodeString& AID, TZvLockInfo& ALockInfo) {
  return fServerLock->Acquire(ToKey(ACLSID, AID), ALockInfo);
}

TVec<TZvEditLockPair> TZvBusinessObjectEditLock::Acquire(const TVec<TZvEditLockPair>& AIDs) {
  IRef<IZvStringSet> got = fServerLock->Acquire(KeySet(AIDs));
  // The pairs follow the order of the returned set, not that of AIDs, so a caller must match them
  // by value and not by position.
  std::vector<TZvEditLockPair> pairs;
  for (const UnicodeString& k : got->ToArray()) pairs.push_back(FromKey(k));
  return Vec::Create(std::move(pairs));
}

bool TZvBusinessObjectEditLock::AcquireWA(const TGUID& ACLSID, const UnicodeString& AID, TZvLockInfo& ALockInfo) {
  return fServerLock->AcquireWA(ToKey(ACLSID, AID), ALockInfo);
}

void TZvBusinessObjectEditLock::Release(const TGUID& ACLSID, const UnicodeString& AID) {
  fServerLock->Release(ToKey(ACLSID, AID));
}

void TZvBusinessObjectEditLock::Release(const TGUID& ACLSID, const UnicodeString& AID, const TGUID& ALockInfoGUID) {
  fServerLock->Release(ToKey(ACLSID, AID), ALockInfoGUID);
}

void TZvBusinessObjectEditLock::Release(const TVec<TZvEditLockPair>& AIDs) { fServerLock->Release(KeySet(AIDs)); }

bool TZvBusinessObjectEditLock::IsAcquired(const TGUID& ACLSID, const UnicodeString& AID) {
  return fServerLock->IsAcquired(ToKey(ACLSID, AID));
}

bool TZvBusinessObjectEditLock::IsAcquired(const TGUID& ACLSID, const UnicodeString& AID, TZvLockInfo& ALockInfo) {
  return fServerLock->IsAcquired(ToKey(ACLSID, AID), ALockInfo, nullptr);
}
