// The result cache of a computed column: a ring of slots found through
// hash chains.
#include "uZvDBGrid.h"

namespace {
// Marks a reset slot only for show. Whether a slot is in use is told by Linked, never by this
// text.
constexpr const char16_t* kEmptyKey = u"0000000000";
}

// A negative size becomes 0, which turns the cache off: the public calls test fSize before they
// touch a bucket. There are as many buckets as slots, so a full cache averages one slot per chain.
TZvQREvResultCache::TZvQREvResultCache(int32_t ASize) : fSize(ASize > 0 ? ASize : 0) {
  fItems.resize(static_cast<size_t>(fSize));
  fBuckets.assign(static_cast<size_t>(fSize), nullptr);
  for (TQREvResultCacheItem& item : fItems) Reset(&item);
}

TZvQREvResultCache::~TZvQREvResultCache() {
  // The slots go from the last to the first.
  while (!fItems.empty()) fItems.pop_back();
}

// ObjVersion, SubKey and IsValid keep their old contents. Nothing reads them while the slot is
// unlinked, and the Add methods set all three when the slot is used again.
void TZvQREvResultCache::Reset(TQREvResultCacheItem* AItem) {
  AItem->Next = nullptr;
  AItem->Linked = false;
  AItem->Key = kEmptyKey;
  AItem->Value_R.Data = u"?????";
  AItem->Value_R.DataBool = false;
  AItem->Value_R.DataExt = 0;
  AItem->Value_C = ZvECRFalse;
}

// The low bytes of the first three characters and of the subkey form one 32-bit number. With
// "ABC", subkey 1 and 10 slots that is 0x41424301, or 1094861569, giving bucket 9. The object
// version is left out, so versions of one key share a chain and FindItem has to compare it.
int32_t TZvQREvResultCache::HashKey(const UnicodeString& AOID, int32_t ASubKey) const {
  if (fSize == 0) return 0;
  // Keys too short to supply three characters all share bucket 0.
  if (AOID.size() < 3) return 0;
  uint32_t h = (static_cast<uint32_t>(AOID[0] & 0xFF) << 24) | (static_cast<uint32_t>(AOID[1] & 0xFF) << 16) |
               (static_cast<uint32_t>(AOID[2] & 0xFF) << 8) | (static_cast<uint32_t>(ASubKey) & 0xFF);
  // A value negative as a signed number is halved without its sign.
  if (h & 0x80000000u) h >>= 1;
  return static_cast<int32_t>(h % static_cast<uint32_t>(fSize));
}

// Returns the address of the pointer that leads to the match, or of the null pointer ending the
// chain on a miss, so the result itself is never null. Needs fSize above 0, since an empty bucket
// vector has no element 0.
TQREvResultCacheItem** TZvQREvResultCache::FindItem(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey) {
  TQREvResultCacheItem** link = &fBuckets[static_cast<size_t>(HashKey(AOID, ASubKey))];
  while (*link) {
    const TQREvResultCacheItem* item = *link;
    if (item->ObjVersion == AObjVersion && item->SubKey == ASubKey && item->Key == AOID) return link;
    link = &(*link)->Next;
  }
  return link;
}

TQREvResultCacheItem* TZvQREvResultCache::Take(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey) {
  // The ring overwrites its oldest slot. With 3 slots, fNewest goes 0, 1, 2 and back to 0; after
  // Clear it is -1, so slot 0 comes first.
  fNewest = fNewest + 1 >= fSize ? 0 : fNewest + 1;
  TQREvResultCacheItem* slot = &fItems[static_cast<size_t>(fNewest)];
  fIsClear = false;
  // Only the slot whose turn it is gets compared. The same key in another slot stays there as an
  // older duplicate.
  if (slot->Linked && slot->ObjVersion == AObjVersion && slot->SubKey == ASubKey && slot->Key == AOID) return slot;
  // Unlinked by its address: the key alone may also be held by a later
  // slot (a caller adding a key twice), and "0000000000" may be a real
  // identifier (a row being inserted).
  if (slot->Linked) {
    // The chain is found from the old key and subkey, so this must run before they are overwritten
    // below.
    TQREvResultCacheItem** link = &fBuckets[static_cast<size_t>(HashKey(slot->Key, slot->SubKey))];
    while (*link && *link != slot) link = &(*link)->Next;
    if (*link) *link = slot->Next;
  }
  slot->Key = AOID;
  slot->ObjVersion = AObjVersion;
  slot->SubKey = ASubKey;
  TQREvResultCacheItem*& head = fBuckets[static_cast<size_t>(HashKey(AOID, ASubKey))];
  // Linking at the head makes a lookup meet the newest of several duplicates first.
  slot->Next = head;
  head = slot;
  slot->Linked = true;
  return slot;
}

void TZvQREvResultCache::AddResult(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey,
                                   const TZvEvalDisplayResult& AValue) {
  if (fSize == 0) return;
  TQREvResultCacheItem* slot = Take(AOID, AObjVersion, ASubKey);
  slot->Value_R = AValue;
  slot->IsValid = true;
}

void TZvQREvResultCache::AddCondition(const UnicodeString& AOID, int32_t AObjVersion,
                                      TZvEvaluationConditionResult AValue) {
  if (fSize == 0) return;
  // Conditions are filed under subkey 1, and ValueConditionOf and ChangeValueCondition must look
  // them up with the same number.
  TQREvResultCacheItem* slot = Take(AOID, AObjVersion, 1);
  slot->Value_C = AValue;
  slot->IsValid = true;
}

TZvEvalDisplayResult TZvQREvResultCache::ValueResultOf(const UnicodeString& AOID, int32_t AObjVersion,
                                                       int32_t ASubKey, TQREvResultCacheFoundState& AFound) {
  AFound = cfsNotFound;
  if (fSize == 0) return {};
  const TQREvResultCacheItem* item = Find(AOID, AObjVersion, ASubKey);
  if (!item) return {};
  // An invalidated entry still hands back its stored value; the caller has to read AFound to tell
  // it from a valid one.
  AFound = item->IsValid ? cfsValid : cfsNotValid;
  return item->Value_R;
}

TZvEvaluationConditionResult TZvQREvResultCache::ValueConditionOf(const UnicodeString& AOID, int32_t AObjVersion,
                                                                  TQREvResultCacheFoundState& AFound) {
  AFound = cfsNotFound;
  if (fSize == 0) return ZvECRFalse;
  const TQREvResultCacheItem* item = Find(AOID, AObjVersion, 1);
  if (!item) return ZvECRFalse;
  AFound = item->IsValid ? cfsValid : cfsNotValid;
  return item->Value_C;
}

void TZvQREvResultCache::Clear() {
  // Take lowers this flag, so repeated clears of an unused cache cost nothing.
  if (fIsClear) return;
  for (TQREvResultCacheItem& item : fItems) Reset(&item);
  // Slots and buckets must be reset together, or a bucket would still lead to a slot marked as
  // unlinked.
  std::fill(fBuckets.begin(), fBuckets.end(), nullptr);
  fNewest = -1;
  fIsClear = true;
}

bool TZvQREvResultCache::GetIsValid(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey) {
  if (fSize == 0) return false;
  const TQREvResultCacheItem* item = Find(AOID, AObjVersion, ASubKey);
  return item && item->IsValid;
}

void TZvQREvResultCache::SetIsValid(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey, bool AValue) {
  if (fSize == 0) return;
  // An unknown key is ignored here, whereas the Change methods throw for it.
  if (TQREvResultCacheItem* item = Find(AOID, AObjVersion, ASubKey)) item->IsValid = AValue;
}

void TZvQREvResultCache::ChangeValueResult(const UnicodeString& AOID, int32_t AObjVersion, int32_t ASubKey,
                                           const TZvEvalDisplayResult& AValue) {
  TQREvResultCacheItem* item = fSize == 0 ? nullptr : Find(AOID, AObjVersion, ASubKey);
  // A cache of size 0 also ends here, because it can hold no entry to change.
  if (!item) throw Exception(SZvCacheValueNotFound);
  item->Value_R = AValue;
  item->IsValid = true;
}

void TZvQREvResultCache::ChangeValueCondition(const UnicodeString& AOID, int32_t AObjVersion,
                                              TZvEvaluationConditionResult AValue) {
  TQREvResultCacheItem* item = fSize == 0 ? nullptr : Find(AOID, AObjVersion, 1);
  if (!item) throw Exception(SZvCacheValueNotFound);
  item->Value_C = AValue;
  item->IsValid = true;
}
