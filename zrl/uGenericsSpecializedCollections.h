// Named specialisations of the generic lists: each has an interface of its
// own so that it can be passed and recognised as a distinct type. Created
// by CFxSpecializedCollectionsFactory (iGenericsSpecializedCollectionsFactory.h);
// the string list is also constructed directly (TZvListString::New).
#pragma once

#include "Bookmark.h"
#include "NotifyMethod.h"
#include "uGenericsCollections.h"

class TControl;

struct IZvListString : virtual IZvList<UnicodeString> {
  static constexpr TGUID IID{0x0020383E, 0xD762, 0x4E14, {0x88, 0x12, 0x1D, 0x8B, 0x29, 0xEC, 0x39, 0x22}};
};

struct IZvControlList : virtual IZvList<TControl*> {
  static constexpr TGUID IID{0xCA8682CA, 0x6B14, 0x4BC9, {0x96, 0xBA, 0xDE, 0xAB, 0x1F, 0xF1, 0xAB, 0xBB}};
};

// Handlers are the same item only when both the method and the object are;
// the order is by code pointer, then object.
struct IZvNotifyEventList : virtual IZvList<TNotifyEventMethod> {
  static constexpr TGUID IID{0x42EFFBD8, 0xB324, 0x4BDC, {0x94, 0x22, 0xC7, 0xAD, 0x9D, 0x37, 0xC8, 0xA1}};
};

// Bookmarks of data rows: an item is found again only by the very bookmark
// that was added (or a copy of it), never by another one with equal bytes.
struct IZvBookmarkList : virtual IZvList<TBookmark> {
  static constexpr TGUID IID{0xC0778C61, 0x5398, 0x4FF4, {0xAF, 0xF8, 0x34, 0x68, 0xAB, 0x8E, 0xD7, 0x2C}};
};

// A string list with an integer per item. AddStrings takes the integers
// over from the objects of a platform string list.
struct IZvIntegerStrings : virtual IZvStrings<int32_t> {
  static constexpr TGUID IID{0xA4410F6A, 0x01EC, 0x4C3D, {0xA7, 0xED, 0xE9, 0x81, 0x5F, 0x1B, 0xD5, 0x14}};
  // Sorts the items by their integers, ascending (not stable).
  virtual void SortDataValues() = 0;
};

struct IZvInterfaceStrings : virtual IZvStrings<IRef<IInterface>> {
  static constexpr TGUID IID{0x6F90C4C6, 0x926A, 0x418F, {0xB0, 0xE0, 0xDE, 0x61, 0xE6, 0xD1, 0xE8, 0xB3}};
};

class TZvListString : public TZvList<UnicodeString>, public virtual IZvListString {
 public:
  static IRef<IZvListString> New();
};

// A dictionary of text keys in which keys differing only in letter case
// (by the locale's upper case, accented letters included) name one entry;
// it stores the upper-cased keys.
UnicodeString ZvNormalizeDictionaryKey(const UnicodeString& AKey);

template <class V>
class TZvCaseInsensitiveDictionary : public TZvDictionary<UnicodeString, V> {
  using TBase = TZvDictionary<UnicodeString, V>;

 public:
  TZvCaseInsensitiveDictionary(const IRef<IEqualityComparer<UnicodeString>>& AComparer, int ACapacity)
      : TBase(AComparer, ACapacity) {}
  static UnicodeString NormalizeKey(const UnicodeString& AKey) { return ZvNormalizeDictionaryKey(AKey); }

  V GetItem(const UnicodeString& Key) override { return TBase::GetItem(NormalizeKey(Key)); }
  void SetItem(const UnicodeString& Key, const V& Value) override { TBase::SetItem(NormalizeKey(Key), Value); }
  void Add(const UnicodeString& Key, const V& Value) override { TBase::Add(NormalizeKey(Key), Value); }
  void Remove(const UnicodeString& Key) override { TBase::Remove(NormalizeKey(Key)); }
  TPair<UnicodeString, V> ExtractPair(const UnicodeString& Key) override {
    return TBase::ExtractPair(NormalizeKey(Key));
  }
  bool TryGetValue(const UnicodeString& Key, V& Value) override { return TBase::TryGetValue(NormalizeKey(Key), Value); }
  void AddOrSetValue(const UnicodeString& Key, const V& Value) override {
    TBase::AddOrSetValue(NormalizeKey(Key), Value);
  }
  bool ContainsKey(const UnicodeString& Key) override { return TBase::ContainsKey(NormalizeKey(Key)); }
};
