// The items and collections the data-collection tests share.
#pragma once

#include "uDataCol.h"

// A plain item: key, group key and ID as given; FailKey makes GetKey raise.
class TTestDataItem : public TZvDataItem {
 public:
  TTestDataItem(UnicodeString AKey, UnicodeString AGroupKey, UnicodeString AID)
      : Key(std::move(AKey)), GroupKey(std::move(AGroupKey)), ID(std::move(AID)) {}
  // The flag is read at each call, so a test can add a working item first and make it fail later.
  UnicodeString GetKey() override {
    if (FailKey) throw Exception(u"no key");
    return Key;
  }
  UnicodeString GetGroupKey() override { return GroupKey; }
  UnicodeString GetID() override { return ID; }
  UnicodeString Key, GroupKey, ID;
  bool FailKey = false;
};

// A collection that loads lazily: it records the pages it is handed and
// the wait-window calls.
class TTestPrefetchCollection : public TZvDataCollection {
 public:
  // Pages gets one entry for each DoPrefetch call, so its size also tells how often loading took
  // place.
  std::vector<std::vector<UnicodeString>> Pages;
  std::vector<UnicodeString> WaitLog;
  std::vector<std::pair<int, TZvPrefetchDirection>> Asked;

 protected:
  // Answers yes to every question, so the decision never holds loading back; Asked keeps the items
  // and directions in the order they came.
  bool NeedPrefetch(int AItem, TZvPrefetchDirection ADirection) override {
    Asked.emplace_back(AItem, ADirection);
    return true;
  }
  // IDs are noted, not item pointers, so the log stays readable even if the items are gone.
  void DoPrefetch(const std::vector<TZvDataItem*>& AItems) override {
    std::vector<UnicodeString> ids;
    for (TZvDataItem* i : AItems) ids.push_back(i->GetID());
    Pages.push_back(ids);
  }
  void WaitWinStart(const UnicodeString& AText) override { WaitLog.push_back(u"start " + AText); }
  void WaitWinStop() override { WaitLog.push_back(u"stop"); }
};

inline IRef<TZvDataCollection> NewTestCollection() { return MakeObj<TZvDataCollection>(); }

template <class C>
TTestDataItem* AddTestItem(const IRef<C>& ACol, const UnicodeString& AKey, const UnicodeString& AGroupKey,
                           const UnicodeString& AID) {
  // The raw pointer is returned so a test can still change the item, for example set FailKey;
  // nothing here frees it.
  auto* i = new TTestDataItem(AKey, AGroupKey, AID);
  ACol->AddItem(i);
  return i;
}

template <class C>
UnicodeString TestKeys(const IRef<C>& ACol) {
  // Joins the keys in the collection's present order, so items A and B give "A,B" and an empty
  // collection gives an empty text. An item with FailKey set makes this raise.
  UnicodeString r;
  for (int i = 0; i < ACol->GetCount(); ++i) r += (i ? u"," : u"") + ACol->GetItem(i)->GetKey();
  return r;
}

template <class C>
UnicodeString TestIDs(const IRef<C>& ACol) {
  // Reads IDs only, so it also works with items whose key fails.
  UnicodeString r;
  for (int i = 0; i < ACol->GetCount(); ++i) r += (i ? u"," : u"") + ACol->GetItem(i)->GetID();
  return r;
}
