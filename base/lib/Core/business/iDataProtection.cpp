/*
 * Builds name sets and class maps by copying: each Add copies the receiver's content, extends the
 * copy and wraps it in a new object. Since the contents are not changed after wrapping, maps can
 * share sets and the empty objects can be reused. The map's Add overloads all end in the one
 * taking a dictionary, which does the merging.
 */
#include "iDataProtection.h"

#include <memory>

#include "StringList.h"
#include "iGenericsCollectionsFactory.h"

namespace {

// Sorting must be on for dupIgnore and Find to work. With case ignored, adding "Name" and then
// "NAME" keeps one entry.
std::unique_ptr<TStringList> NewNameList() {
  auto list = std::make_unique<TStringList>(dupAccept, false, false);
  list->SetSorted(true);
  list->SetDuplicates(dupIgnore);
  list->SetCaseSensitive(false);
  return list;
}

// Walks a list made for it alone, so it does not need the set to stay alive. MoveNext must succeed
// before GetCurrent: with two names the index goes from -1 to 0, 1 and then 2, which answers
// false.
class TNameEnumerator : public TInterfacedObject, public virtual IEnumerator<UnicodeString> {
 public:
  explicit TNameEnumerator(IRef<IZvList<UnicodeString>> AItems) : fItems(std::move(AItems)) {}
  bool MoveNext() override { return ++fIndex < fItems->GetCount(); }
  UnicodeString GetCurrent() override { return fItems->GetItem(fIndex); }
  void Reset() override { fIndex = -1; }

 private:
  IRef<IZvList<UnicodeString>> fItems;
  int fIndex = -1;
};

IRef<IZvDataProtectionFieldsDictionary> NewDictionary() {
  return CFxDictionaryFactory<TGUID, IRef<IZvDataProtectionFields>>::New(nullptr, 0);
}

}  // namespace

class TZvDataProtectionFields : public TInterfacedObject, public virtual IZvDataProtectionFields {
 public:
  // Takes over the list, which must follow NewNameList's rules because Contains searches by them.
  explicit TZvDataProtectionFields(std::unique_ptr<TStringList> AItems) : fItems(std::move(AItems)) {}

  bool IsEmpty() override { return fItems->Count() == 0; }
  bool Contains(const UnicodeString& AValue) override {
    int index;
    return fItems->Find(AValue, index);
  }
  IRef<IEnumerator<UnicodeString>> GetEnumerator() override { return MakeObj<TNameEnumerator>(ToList()); }
  IRef<IZvDataProtectionFields> Add(const UnicodeString& AItem) override {
    std::unique_ptr<TStringList> copy = Copy();
    copy->Add(AItem);
    return MakeObj<TZvDataProtectionFields>(std::move(copy));
  }
  // One copy serves the whole batch; adding names singly would copy the set each time.
  IRef<IZvDataProtectionFields> Add(const std::vector<UnicodeString>& AItems) override {
    std::unique_ptr<TStringList> copy = Copy();
    for (const UnicodeString& s : AItems) copy->Add(s);
    return MakeObj<TZvDataProtectionFields>(std::move(copy));
  }
  IRef<IZvDataProtectionFields> Add(const IRef<IZvDataProtectionFields>& AItems) override {
    std::unique_ptr<TStringList> copy = Copy();
    // A nil set adds nothing, yet the answer is still a new object.
    if (AItems) {
      IRef<IZvList<UnicodeString>> names = AItems->ToList();
      for (const UnicodeString& s : *names) copy->Add(s);
    }
    return MakeObj<TZvDataProtectionFields>(std::move(copy));
  }
  IRef<IZvList<UnicodeString>> ToList() override {
    IRef<IZvList<UnicodeString>> list = CFxCollectionsFactory<UnicodeString>::NewList();
    for (int i = 0; i < fItems->Count(); ++i) list->Add(fItems->Get(i));
    return list;
  }

 private:
  std::unique_ptr<TStringList> Copy() const {
    std::unique_ptr<TStringList> copy = NewNameList();
    for (int i = 0; i < fItems->Count(); ++i) copy->Add(fItems->Get(i));
    return copy;
  }
  std::unique_ptr<TStringList> fItems;
};

class TZvDataProtectionFieldsMap : public TInterfacedObject, public virtual IZvDataProtectionFieldsMap {
 public:
  // Keeps the given dictionary without copying it, so nobody may change it afterwards.
  explicit TZvDataProtectionFieldsMap(IRef<IZvDataProtectionFieldsDictionary> AItems) : fItems(std::move(AItems)) {}

  IRef<IZvDataProtectionFields> GetItem(const TGUID& ACLSID) override {
    IRef<IZvDataProtectionFields> fields;
    // A class held with a nil set is answered like a missing one.
    if (fItems->TryGetValue(ACLSID, fields) && fields) return fields;
    return CFxDataProtectionFieldsFactory::Empty();
  }
  IRef<IZvDataProtectionFieldsMap> Add(const TGUID& ACLSID, const IRef<IZvDataProtectionFields>& AFields) override {
    // Wrapped as a one-entry dictionary so that a class already held is merged, not replaced.
    IRef<IZvDataProtectionFieldsDictionary> other = NewDictionary();
    other->Add(ACLSID, AFields);
    return Add(other);
  }
  IRef<IZvDataProtectionFieldsMap> Add(const TGUID& ACLSID, const std::vector<UnicodeString>& AFields) override {
    return Add(ACLSID, CFxDataProtectionFieldsFactory::Empty()->Add(AFields));
  }
  IRef<IZvDataProtectionFieldsMap> Add(const IRef<IZvDataProtectionFieldsDictionary>& AItems) override {
    ZRL_ASSERT(AItems);
    IRef<IZvDataProtectionFieldsDictionary> copy = CopyOf(fItems);
    IRef<IEnumerable<TGUID>> keys = AItems->GetKeys();
    for (const TGUID& key : *keys) {
      IRef<IZvDataProtectionFields> held;
      IRef<IZvDataProtectionFields> added = AItems->GetItem(key);
      // A class on both sides gets the union: {A, B} with {b, C} gives {A, B, C}. A class new to
      // the map takes the added set itself, shared by reference.
      if (copy->TryGetValue(key, held))
        copy->SetItem(key, held->Add(added));
      else
        copy->Add(key, added);
    }
    return MakeObj<TZvDataProtectionFieldsMap>(copy);
  }
  IRef<IZvDataProtectionFieldsMap> Add(const IRef<IZvDataProtectionFieldsMap>& AMap) override {
    ZRL_ASSERT(AMap);
    // A map of this same class lends its dictionary directly, as the merge only reads it;
    // ToDictionary would make an extra copy.
    if (auto* own = dynamic_cast<TZvDataProtectionFieldsMap*>(AMap.get())) return Add(own->fItems);
    return Add(AMap->ToDictionary());
  }
  IRef<IZvDataProtectionFieldsDictionary> ToDictionary() override { return CopyOf(fItems); }

  // Copies the entries but shares the sets, which is enough because sets do not change. Later
  // changes to either dictionary stay out of the other.
  static IRef<IZvDataProtectionFieldsDictionary> CopyOf(const IRef<IZvDataProtectionFieldsDictionary>& ASource) {
    ZRL_ASSERT(ASource);
    IRef<IZvDataProtectionFieldsDictionary> copy = NewDictionary();
    IRef<IEnumerable<TGUID>> keys = ASource->GetKeys();
    for (const TGUID& key : *keys) copy->Add(key, ASource->GetItem(key));
    return copy;
  }

 private:
  IRef<IZvDataProtectionFieldsDictionary> fItems;
};

namespace {
// One per thread, so creating them on first use needs no lock.
thread_local IRef<IZvDataProtectionFields> tEmptyFields;
thread_local IRef<IZvDataProtectionFieldsMap> tEmptyMap;
}  // namespace

IRef<IZvDataProtectionFields> CFxDataProtectionFieldsFactory::Empty() {
  if (!tEmptyFields) tEmptyFields = MakeObj<TZvDataProtectionFields>(NewNameList());
  return tEmptyFields;
}

IRef<IZvDataProtectionFields> CFxDataProtectionFieldsFactory::FromList(const IRef<IZvList<UnicodeString>>& AList) {
  std::unique_ptr<TStringList> items = NewNameList();
  if (AList)
    for (const UnicodeString& s : *AList) items->Add(s);
  return MakeObj<TZvDataProtectionFields>(std::move(items));
}

IRef<IZvDataProtectionFieldsMap> CFxDataProtectionFieldsMapFactory::Empty() {
  if (!tEmptyMap) tEmptyMap = MakeObj<TZvDataProtectionFieldsMap>(NewDictionary());
  return tEmptyMap;
}

IRef<IZvDataProtectionFieldsMap> CFxDataProtectionFieldsMapFactory::FromDictionary(
    const IRef<IZvDataProtectionFieldsDictionary>& ADictionary) {
  return MakeObj<TZvDataProtectionFieldsMap>(TZvDataProtectionFieldsMap::CopyOf(ADictionary));
}

void iDataProtectionFinalization() {
  // References already handed out stay valid, and a later Empty creates a new object.
  tEmptyFields = nullptr;
  tEmptyMap = nullptr;
}
