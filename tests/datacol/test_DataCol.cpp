// Data items and collections: membership, notification, groups, prefetch,
// bookmarks, ordering and key search.
#include <gtest/gtest.h>

#include "DataColSupport.h"
#include "iDataSet.h"
#include "uError.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"
#include "uParams.h"

namespace {

// Records every notice of a collection: data changes, links, deletions.
class TColWatch : public TObject {
 public:
  explicit TColWatch(const IRef<TZvDataCollection>& ACol) : fCol(ACol) {
    ACol->SetOnDataChange([this](TObject*) { ++DataChanges; });
    ACol->SetOnDeleteDataItem([this](TZvDataItem* AItem) {
      if (FailDelete) throw Exception(u"refused");
      Deleted.push_back(AItem->GetID());
    });
    ACol->RegisterLink(TNotifyEventMethod::Bind<TColWatch, &TColWatch::Link>(this), true);
  }
  ~TColWatch() override { fCol->RegisterLink(TNotifyEventMethod::Bind<TColWatch, &TColWatch::Link>(this), false); }
  void Link(TObject*) { ++Links; }
  int DataChanges = 0;
  int Links = 0;
  bool FailDelete = false;
  std::vector<UnicodeString> Deleted;

 private:
  IRef<TZvDataCollection> fCol;
};

IRef<IZvKeysDefinition> ColKeys3() {
  IRef<IZvKeysDefinition> d = CfxKeysDefinitionFactory::New();
  const std::pair<const char16_t*, TZvKeyDataType> keys[] = {
      {u"Name", ktString}, {u"Code", ktInteger}, {u"Amount", ktCurrency}};
  for (auto [n, t] : keys) {
    TZvBusinessKeyDescRecord r;
    r.fName = n;
    r.DataType = t;
    d->GetKeyDescriptions()->Add(r);
  }
  return d;
}

int ColErrorCode(const std::function<void()>& f, UnicodeString* AMessage = nullptr) {
  try {
    f();
  } catch (const ZvError& e) {
    if (AMessage) *AMessage = e.Message();
    EXPECT_EQ(e.Severity(), esFatal);
    return e.ErrorCode();
  }
  return 0;
}

}  // namespace

TEST(DataCollection, MembershipMovesItemsWithoutFreeingThem) {
  IRef<TZvDataCollection> a = NewTestCollection(), b = NewTestCollection();
  TColWatch wa(a), wb(b);
  TTestDataItem stranger(u"s", u"", u"S");
  EXPECT_EQ(a->Remove(&stranger), -1);
  EXPECT_EQ(wa.DataChanges + wa.Links, 0);

  TTestDataItem* x = AddTestItem(a, u"x", u"", u"X");
  TTestDataItem* y = AddTestItem(a, u"y", u"", u"Y");
  wa.DataChanges = wa.Links = 0;
  // A member added again leaves (announced, kept) and comes back at the end.
  EXPECT_EQ(a->AddItem(x), 1);
  EXPECT_EQ(wa.Deleted, std::vector<UnicodeString>{u"X"});
  EXPECT_EQ(a->GetItem(0), y);
  EXPECT_EQ(wa.DataChanges, 2);

  wa.DataChanges = wa.Links = 0;
  x->SetCollection(b.get());
  EXPECT_EQ(a->GetCount(), 1);
  EXPECT_EQ(b->GetCount(), 1);
  EXPECT_EQ(x->Collection(), b.get());
  EXPECT_EQ(wa.DataChanges, 1);
  EXPECT_EQ(wb.DataChanges, 1);
  EXPECT_EQ(wa.Links, 1);
  EXPECT_EQ(wb.Links, 1);

  // An item freed by its owner leaves its collection first.
  delete y;
  EXPECT_EQ(a->GetCount(), 0);
}

TEST(DataCollection, DeleteGuardsAndFailures) {
  IRef<TZvDataCollection> c = NewTestCollection();
  TColWatch w(c);
  for (auto k : {u"a", u"b", u"c"}) AddTestItem(c, k, u"", k);
  UnicodeString msg;
  EXPECT_EQ(ColErrorCode([&] { c->Delete(7); }, &msg), 3400);
  EXPECT_EQ(msg, u"IndexOutOfBounds");
  EXPECT_EQ(ColErrorCode([&] { c->GetItem(-1); }), 3400);
  w.FailDelete = true;
  EXPECT_THROW(c->Delete(1), Exception);
  EXPECT_EQ(c->GetCount(), 3);  // a refused deletion keeps the item
  EXPECT_THROW(c->Clear(), Exception);
  EXPECT_EQ(c->GetCount(), 3);
  // An item freed by its owner leaves the list even when the notice fails.
  delete c->GetItem(2);
  EXPECT_EQ(c->GetCount(), 2);
  w.FailDelete = false;
  c->Clear();
  EXPECT_EQ(w.Deleted, (std::vector<UnicodeString>{u"b", u"a"}));
  EXPECT_THROW(c->MoveFirst(), ENotImplemented);
  EXPECT_THROW(c->SetMaxCapacity(3), ENotImplemented);
}

TEST(DataCollection, StopNotifyLinksNotifiesOnceAtTheLastEnd) {
  IRef<TZvDataCollection> c = NewTestCollection();
  TColWatch w(c);
  c->BeginStopNotifyLinks();
  c->BeginStopNotifyLinks();
  AddTestItem(c, u"a", u"", u"1");
  AddTestItem(c, u"b", u"", u"2");
  EXPECT_EQ(w.Links, 0);
  EXPECT_EQ(w.DataChanges, 2);  // not suppressed
  c->EndStopNotifyLinks();
  EXPECT_EQ(w.Links, 0);
  c->EndStopNotifyLinks();
  EXPECT_EQ(w.Links, 1);
  EXPECT_EQ(w.DataChanges, 2);
}

TEST(DataCollection, ALinkRemovedDuringNotificationIsNotCalled) {
  IRef<TZvDataCollection> c = NewTestCollection();
  auto* second = new TColWatch(c);
  struct TRemover : TObject {
    TColWatch** Target;
    void Link(TObject*) {
      delete *Target;
      *Target = nullptr;
    }
  } remover;
  remover.Target = &second;
  // Registered first: it removes the second link before its turn.
  c->RegisterLink(TNotifyEventMethod::Bind<TColWatch, &TColWatch::Link>(second), false);
  c->RegisterLink(TNotifyEventMethod::Bind<TRemover, &TRemover::Link>(&remover), true);
  c->RegisterLink(TNotifyEventMethod::Bind<TColWatch, &TColWatch::Link>(second), true);
  AddTestItem(c, u"a", u"", u"1");  // would call a freed watch
  EXPECT_EQ(second, nullptr);
  c->RegisterLink(TNotifyEventMethod::Bind<TRemover, &TRemover::Link>(&remover), false);
}

TEST(DataCollection, ReorderingByHand) {
  IRef<TZvDataCollection> c = NewTestCollection();
  for (auto k : {u"b", u"a"}) AddTestItem(c, k, u"", k);
  TColWatch w(c);
  c->Exchange(0, 1);
  EXPECT_EQ(TestKeys(c), u"a,b");
  c->Move(0, 1);
  EXPECT_EQ(TestKeys(c), u"b,a");
  c->SetSorted(true);
  EXPECT_EQ(TestKeys(c), u"a,b");
  w.DataChanges = w.Links = 0;
  c->Exchange(0, 1);
  EXPECT_EQ(TestKeys(c), u"a,b");
  EXPECT_EQ(w.DataChanges, 1);
  EXPECT_EQ(w.Links, 1);
  c->Move(0, 1);
  EXPECT_EQ(TestKeys(c), u"a,b");
  EXPECT_EQ(w.DataChanges, 1);
  // A sorted collection places inserted items by key.
  c->InsertItem(5, new TTestDataItem(u"aa", u"", u"AA"));
  EXPECT_EQ(TestKeys(c), u"a,aa,b");
  c->SetSorted(false);
  AddTestItem(c, u"0", u"", u"0");
  EXPECT_EQ(TestKeys(c), u"a,aa,b,0");
}

TEST(DataCollection, GroupsNumberNeighboursWithEqualGroupKeys) {
  IRef<TZvDataCollection> c = NewTestCollection();
  c->SetGrouped(true);
  TTestDataItem* i1 = AddTestItem(c, u"1", u"A", u"1");
  TTestDataItem* i2 = AddTestItem(c, u"2", u"A", u"2");
  TTestDataItem* i3 = AddTestItem(c, u"3", u"B", u"3");
  TTestDataItem* i4 = AddTestItem(c, u"4", u"b", u"4");
  EXPECT_EQ((std::vector<int>{i1->GroupID(), i2->GroupID(), i3->GroupID(), i4->GroupID()}),
            (std::vector<int>{0, 0, 1, 2}));
  c->BeginGroupUpdate();
  c->BeginGroupUpdate();
  TTestDataItem* i0 = new TTestDataItem(u"0", u"Z", u"0");
  c->InsertItem(0, i0);
  EXPECT_EQ(i1->GroupID(), 0);
  c->EndGroupUpdate();
  EXPECT_EQ(i1->GroupID(), 0);
  c->EndGroupUpdate();
  EXPECT_EQ(i0->GroupID(), 0);
  EXPECT_EQ(i1->GroupID(), 1);
  EXPECT_EQ(i4->GroupID(), 3);
}

TEST(DataCollection, PrefetchHandsOnePageAroundTheItem) {
  IRef<TTestPrefetchCollection> c = MakeObj<TTestPrefetchCollection>();
  for (int i = 0; i < 100; ++i) AddTestItem(c, IntToStr(i), u"", IntToStr(i));
  struct TCase {
    int Item;
    TZvPrefetchDirection Direction;
    std::vector<UnicodeString> Expected;
  };
  std::vector<UnicodeString> tenTo69;
  for (int i = 10; i < 70; ++i) tenTo69.push_back(IntToStr(i));
  const TCase cases[] = {
      {0, PrefetchPrev, {u"0"}},
      {99, PrefetchNext, {u"99"}},
      {10, PrefetchNext, tenTo69},
      {2, PrefetchPrev, {u"2", u"1", u"0"}},
      {100, PrefetchNext, {}},  // no such item: nothing
  };
  for (const TCase& t : cases) {
    c->Pages.clear();
    c->Prefetch(t.Item, t.Direction);
    if (t.Expected.empty()) {
      EXPECT_TRUE(c->Pages.empty());
    } else {
      ASSERT_EQ(c->Pages.size(), 1u) << t.Item;
      EXPECT_EQ(c->Pages[0], t.Expected) << t.Item;
    }
  }
  IRef<TZvDataCollection> plain = NewTestCollection();
  EXPECT_EQ(plain->GetOptimalPageItemsCount(), 60);
}

TEST(DataCollection, BookmarksAndIdentifiers) {
  IRef<TZvDataCollection> c = NewTestCollection();
  TTestDataItem* a = AddTestItem(c, u"a", u"", u"Id");
  TTestDataItem* b = AddTestItem(c, u"b", u"", u"X");
  AddTestItem(c, u"c", u"", u"X");
  TBytes bm = b->AsDataBookmark();
  ASSERT_EQ(bm.size(), 8u);
  EXPECT_EQ(ZvBookmarkToDataItem(bm), b);
  EXPECT_EQ(CFxBookmark::BookmarkToObject(bm), b);
  EXPECT_THROW(CFxBookmark::BookmarkToObject(TBytes(7, 0)), EZvDataSetException);
  EXPECT_TRUE(c->Exists(bm));
  EXPECT_FALSE(c->Exists(TBytes(7, 0)));
  try {
    ZvBookmarkToDataItem(TBytes(7, 0));
    FAIL();
  } catch (const EBookmark& e) {
    EXPECT_EQ(e.Message(), u"Invalid bookmark");
  }
  TZvDataItem* got = nullptr;
  EXPECT_THROW(c->GetDataItemByBookmark(TBytes(9, 0), got), EBookmark);
  EXPECT_EQ(c->GetDataItemIndexByOID(u"X"), 1);
  EXPECT_EQ(c->GetItemFromMemory(u"X"), b);
  TBytes found = {1};
  EXPECT_FALSE(c->SeekID(u"id", found));  // identifiers are case-sensitive
  EXPECT_EQ(found, TBytes{1});
  EXPECT_TRUE(c->SeekID(u"Id", found));
  EXPECT_EQ(ZvBookmarkToDataItem(found), a);

  IRef<IZvDataItemList> all = c->GetAllItems();
  EXPECT_EQ(all->GetCount(), 3);
  TZvParameter param;
  c->FillAllIDToParam(&param);
  ASSERT_EQ(param.Count(), 3);
  EXPECT_EQ(param.GetParam(2)->GetAsString(), u"X");

  c->Remove(b);
  // The bookmark of a freed item finds nothing.
  EXPECT_EQ(ZvBookmarkToDataItem(bm), nullptr);
  EXPECT_EQ(CFxBookmark::BookmarkToObject(bm), nullptr);
  EXPECT_FALSE(c->Exists(bm));
  c->GetDataItemByBookmark(bm, got);
  EXPECT_EQ(got, nullptr);
}

// The identifier lookups go through an index: it must follow every way the
// list changes and every way an item tells of a new identifier, and still
// answer the first of equal identifiers in the list's order.
TEST(DataCollection, IdentifierLookupsFollowTheListAndTheItemsNotices) {
  IRef<TZvDataCollection> c = NewTestCollection();
  auto at = [&](const char16_t* AID) { return c->GetDataItemIndexByOID(AID); };
  TTestDataItem* a = AddTestItem(c, u"c", u"", u"A");
  TTestDataItem* b1 = AddTestItem(c, u"b", u"", u"B");
  TTestDataItem* b2 = AddTestItem(c, u"a", u"", u"B");
  EXPECT_EQ(at(u"A"), 0);  // the first lookup files every item
  EXPECT_EQ(at(u"B"), 1);
  EXPECT_EQ(at(u"b"), -1);  // case-sensitive

  auto* d = new TTestDataItem(u"d", u"", u"D");
  c->InsertItem(0, d);
  EXPECT_EQ(at(u"D"), 0);
  EXPECT_EQ(at(u"A"), 1);
  c->Move(3, 0);  // the second "B" first in the list
  EXPECT_EQ(c->GetItemFromMemory(u"B"), b2);
  EXPECT_EQ(at(u"B"), 0);
  c->Exchange(0, 3);
  EXPECT_EQ(c->GetItemFromMemory(u"B"), b1);
  c->SetSorted(true);  // keys a, b, c, d
  EXPECT_EQ(at(u"B"), 0);
  EXPECT_EQ(c->GetItemFromMemory(u"B"), b2);
  EXPECT_EQ(at(u"A"), 2);

  c->Remove(b2);
  EXPECT_EQ(c->GetItemFromMemory(u"B"), b1);
  delete b1;  // an item freed by its owner leaves the index too
  EXPECT_EQ(at(u"B"), -1);

  // A notice of a new identifier refiles the item.
  a->ID = u"A2";
  a->NotifyCollection(deChangeID);
  EXPECT_EQ(at(u"A"), -1);
  EXPECT_EQ(c->GetItemFromMemory(u"A2"), a);
  // So does a posted row.
  a->ID = u"A3";
  c->PostFinished(a);
  EXPECT_EQ(c->GetItemFromMemory(u"A3"), a);
  // An identifier changed without a notice is not answered under the old one.
  d->ID = u"D2";
  EXPECT_EQ(at(u"D"), -1);
  EXPECT_EQ(c->GetItemFromMemory(u"D2"), d);
  // A row not filled in yet is asked again at each lookup.
  TTestDataItem* e = AddTestItem(c, u"e", u"", u"");
  EXPECT_EQ(at(u"E"), -1);
  e->ID = u"E";
  EXPECT_EQ(c->GetItemFromMemory(u"E"), e);

  // An item that moves to another collection leaves this one's index.
  IRef<TZvDataCollection> other = NewTestCollection();
  e->SetCollection(other.get());
  EXPECT_EQ(at(u"E"), -1);
  EXPECT_EQ(other->GetItemFromMemory(u"E"), e);
  c->Clear();
  EXPECT_EQ(at(u"A3"), -1);
  // Places known to the index follow appends, removals and a new order.
  c->SetSorted(false);
  TTestDataItem* f = AddTestItem(c, u"f", u"", u"F");
  EXPECT_EQ(at(u"F"), 0);
  AddTestItem(c, u"g", u"", u"G");
  AddTestItem(c, u"h", u"", u"H");
  EXPECT_EQ(at(u"H"), 2);
  c->Remove(f);
  EXPECT_EQ(at(u"H"), 1);
  c->Exchange(0, 1);
  EXPECT_EQ(at(u"H"), 0);
  EXPECT_EQ(at(u"G"), 1);
  TBytes none;
  EXPECT_FALSE(c->SeekID(u"", none));
}

// Several items under one identifier: whichever leaves first, the others
// stay filed, and the first of them in the list's order answers.
TEST(DataCollection, EqualIdentifiersLeaveAndMoveInAnyOrder) {
  IRef<TZvDataCollection> c = NewTestCollection();
  TTestDataItem* x1 = AddTestItem(c, u"1", u"", u"X");
  TTestDataItem* x2 = AddTestItem(c, u"2", u"", u"X");
  TTestDataItem* x3 = AddTestItem(c, u"3", u"", u"X");
  EXPECT_EQ(c->GetItemFromMemory(u"X"), x1);  // files all three
  c->Remove(x1);
  EXPECT_EQ(c->GetItemFromMemory(u"X"), x2);
  x2->ID = u"Y";
  x2->NotifyCollection(deChangeID);
  EXPECT_EQ(c->GetItemFromMemory(u"X"), x3);
  EXPECT_EQ(c->GetItemFromMemory(u"Y"), x2);
  x2->ID = u"X";  // back under the identifier it shares
  x2->NotifyCollection(deChangeID);
  EXPECT_EQ(c->GetItemFromMemory(u"Y"), nullptr);
  EXPECT_EQ(c->GetItemFromMemory(u"X"), x2);
  c->Remove(x2);
  EXPECT_EQ(c->GetItemFromMemory(u"X"), x3);
  c->Remove(x3);
  EXPECT_EQ(c->GetItemFromMemory(u"X"), nullptr);
  EXPECT_EQ(c->GetCount(), 0);
}

// Clearing drops the whole index; a lookup from a deletion's handler still
// finds the items not yet gone, and none is found afterwards.
TEST(DataCollection, ClearAnswersLookupsFromTheDeletionHandler) {
  IRef<TZvDataCollection> c = NewTestCollection();
  for (const char16_t* id : {u"A", u"B", u"C"}) AddTestItem(c, id, u"", id);
  EXPECT_EQ(c->GetDataItemIndexByOID(u"C"), 2);  // filed
  std::vector<UnicodeString> seen;
  c->SetOnDeleteDataItem([&](TZvDataItem* AItem) {
    const bool self = c->GetItemFromMemory(AItem->GetID()) == AItem;
    const bool first = c->GetItemFromMemory(u"A") != nullptr;
    seen.push_back(AItem->GetID() + (self ? u"+" : u"-") + (first ? u"A" : u""));
  });
  c->Clear();
  c->SetOnDeleteDataItem(nullptr);
  EXPECT_EQ(seen, (std::vector<UnicodeString>{u"C+A", u"B+A", u"A+A"}));
  for (const char16_t* id : {u"A", u"B", u"C"}) EXPECT_EQ(c->GetItemFromMemory(id), nullptr);
  AddTestItem(c, u"b", u"", u"B");
  EXPECT_EQ(c->GetDataItemIndexByOID(u"B"), 0);
}

TEST(DataCollection, ComparersOrderKeysByType) {
  struct TCase {
    TZvKeyDataType Type;
    bool Descending;
    std::vector<std::pair<const char16_t*, const char16_t*>> Items;  // key, ID
    const char16_t* Expected;                                        // IDs
  };
  const TCase cases[] = {
      {ktString, false, {{u"b", u"1"}, {u"A", u"3"}, {u"a", u"2"}}, u"2,3,1"},
      {ktString, true, {{u"b", u"1"}, {u"A", u"3"}, {u"a", u"2"}}, u"1,3,2"},
      {ktInteger, false, {{u"10", u"1"}, {u"9", u"2"}, {u"x", u"3"}}, u"3,2,1"},
      {ktString, false, {{u"10", u"1"}, {u"9", u"2"}, {u"x", u"3"}}, u"1,2,3"},
      {ktASCIIString, false, {{u"b", u"1"}, {u"B", u"3"}, {u"a", u"2"}}, u"2,1,3"},
      {ktDateTime, false, {{u"100", u"1"}, {u"20", u"2"}, {u"", u"3"}}, u"3,2,1"},
      {ktFloat, true, {{u"15", u"1"}, {u"2", u"2"}}, u"1,2"},
  };
  for (const TCase& t : cases) {
    IRef<TZvDataCollection> c = NewTestCollection();
    for (auto [k, id] : t.Items) AddTestItem(c, k, u"", id);
    c->SetKeyDataType(t.Type);
    c->SetDescendingOrder(t.Descending);
    c->SetSorted(true);
    EXPECT_EQ(TestIDs(c), t.Expected) << t.Type << " " << t.Descending;
  }
}

TEST(DataCollection, AnItemWithoutKeySortsLastAscendingAndFirstDescending) {
  IRef<TZvDataCollection> c = NewTestCollection();
  AddTestItem(c, u"b", u"", u"B");
  AddTestItem(c, u"a", u"", u"A")->FailKey = true;
  AddTestItem(c, u"c", u"", u"C");
  c->SetSorted(true);
  EXPECT_EQ(TestIDs(c), u"B,C,A");
  c->SetDescendingOrder(true);
  EXPECT_EQ(TestIDs(c), u"A,C,B");
}

TEST(DataCollection, SortingRunsInsideTheWaitWindowAndNotifiesOnce) {
  IRef<TTestPrefetchCollection> c = MakeObj<TTestPrefetchCollection>();
  TColWatch w(c);
  c->SetSorted(true);
  EXPECT_EQ(c->WaitLog, (std::vector<UnicodeString>{u"start \u0158azen\u00ED kolekce...", u"stop"}));
  EXPECT_EQ(w.DataChanges, 1);
  c->SetSorted(false);
  c->SetKeyTitle(u"N\u00E1zev");
  c->WaitLog.clear();
  c->SetSorted(true);
  EXPECT_EQ(c->WaitLog, (std::vector<UnicodeString>{
                            u"start \u0158azen\u00ED kolekce...podle kl\u00ED\u010De: N\u00E1zev", u"stop"}));
}

TEST(DataCollection, KeyDataTypeAndOrderSetters) {
  IRef<TZvDataCollection> c = NewTestCollection();
  UnicodeString msg;
  EXPECT_EQ(ColErrorCode([&] { c->SetKeyDataType(ktCurrency); }, &msg), 3407);
  EXPECT_EQ(msg, u"KeyDataTypeInvalid");
  EXPECT_EQ(ColErrorCode([&] { c->SetKeyDataType(ktUnknown); }), 3407);
  EXPECT_EQ(c->GetKeyDataType(), ktString);

  c->SetKeysDefinition(ColKeys3());
  EXPECT_EQ(ColErrorCode([&] { c->SetKeyDataType(ktInteger); }, &msg), 3406);
  EXPECT_EQ(msg, u"KeyDataTypeCannotBeChanged");
  c->SetOrder(2);
  EXPECT_EQ(c->GetKeyDataType(), ktInteger);
  EXPECT_EQ(c->GetOrderKeyName(), u"Code");
  EXPECT_EQ(ColErrorCode([&] { c->SetOrder(4); }, &msg), 3408);
  EXPECT_EQ(msg, u"DataCollectionInvalidOrder");
  EXPECT_EQ(c->GetOrder(), 4);
  EXPECT_EQ(c->GetOrderKeyName(), u"");
  // The definition types the third key as currency: no comparer to sort with.
  c->SetOrder(3);
  EXPECT_THROW(c->SetSorted(true), EAssertionFailed);
  EXPECT_FALSE(c->GetSorted());
  c->SetOrder(1);
  c->SetSorted(true);
  EXPECT_THROW(c->SetKeysDefinition(ColKeys3()), EAssertionFailed);

  IRef<TZvDataCollection> checked = NewTestCollection();
  checked->SetCheckBeforeSort(true);
  checked->SortedSoftly();
  EXPECT_THROW(checked->SortedSoftly(), EAssertionFailed);
  EXPECT_THROW(checked->SetDescendingOrder(true), EAssertionFailed);
  EXPECT_THROW(checked->SetKeyDataType(ktInteger), EAssertionFailed);
  EXPECT_FALSE(checked->GetDescendingOrder());
}

TEST(DataCollection, IndexOfKeyAndSeek) {
  IRef<TZvDataCollection> c = NewTestCollection();
  EXPECT_EQ(c->IndexOfKey(u"a", false, true), -1);
  AddTestItem(c, u"c", u"", u"2");
  AddTestItem(c, u"a", u"", u"1");
  EXPECT_EQ(c->IndexOfKey(u"a", false, false), 1);  // unsorted: linear
  c->SetSorted(true);
  struct TCase {
    const char16_t* Key;
    bool Partial, Approx;
    int Expected;
  };
  const TCase cases[] = {
      {u"b", false, true, 1}, {u"z", false, true, -1}, {u"b", false, false, -1},
      {u"A", false, false, 0}, {u"0", false, true, 0},
  };
  for (const TCase& t : cases) EXPECT_EQ(c->IndexOfKey(t.Key, t.Partial, t.Approx), t.Expected) << U8(t.Key);
  AddTestItem(c, u"ABC", u"", u"3");
  AddTestItem(c, u"abd", u"", u"4");
  EXPECT_EQ(TestKeys(c), u"a,ABC,abd,c");
  EXPECT_EQ(c->IndexOfKey(u"ab", true, false), 1);
  TBytes bm;
  ASSERT_TRUE(c->Seek(u"ab", ZvSeekFlag(sfPartial), bm));
  EXPECT_EQ(ZvBookmarkToDataItem(bm)->GetKey(), u"ABC");
  EXPECT_FALSE(c->Seek(u"ab", 0, bm));

  IRef<TZvDataCollection> n = NewTestCollection();
  n->SetKeyDataType(ktInteger);
  AddTestItem(n, u"1", u"", u"1");
  AddTestItem(n, u"12", u"", u"12");
  n->SetSorted(true);
  ASSERT_TRUE(n->Seek(u"1", ZvSeekFlag(sfPartial), bm));
  EXPECT_EQ(ZvBookmarkToDataItem(bm)->GetID(), u"1");
  EXPECT_FALSE(n->Seek(u"2", ZvSeekFlag(sfPartial), bm));  // not a prefix of 12

  IRef<TZvDataCollection> d = NewTestCollection();
  d->SetDescendingOrder(true);
  for (auto k : {u"a", u"c", u"e"}) AddTestItem(d, k, u"", k);
  d->SetSorted(true);
  EXPECT_EQ(d->IndexOfKey(u"c", false, false), 1);
  EXPECT_EQ(d->IndexOfKey(u"d", false, true), 1);
}

// Collated, keys that begin alike need not stand together ("Émil" sorts
// before "Eva"): a prefix search still finds the first key that begins with
// the text, in either direction, and the place the text would take.
TEST(DataCollection, PrefixSearchFindsCzechKeysWhereverTheCollationPutsThem) {
  for (bool descending : {false, true}) {
    IRef<TZvDataCollection> c = NewTestCollection();
    c->SetDescendingOrder(descending);
    for (auto k : {u"Ábel", u"Adam", u"Alena", u"Émil", u"Eva", u"Zora"}) AddTestItem(c, k, u"", k);
    c->SetSorted(true);
    EXPECT_EQ(TestKeys(c), descending ? u"Zora,Eva,Émil,Alena,Adam,Ábel" : u"Ábel,Adam,Alena,Émil,Eva,Zora");
    struct TCase {
      const char16_t* Prefix;
      const char16_t* Found;  // the key found, empty for none
    };
    for (const TCase& t : std::initializer_list<TCase>{{u"E", u"Eva"},
                                                       {u"É", u"Émil"},
                                                       {u"A", descending ? u"Alena" : u"Adam"},
                                                       {u"Á", u"Ábel"},
                                                       {u"B", u""}}) {
      const int i = c->IndexOfKey(t.Prefix, true, false);
      EXPECT_EQ(i < 0 ? UnicodeString() : c->GetItem(i)->GetKey(), UnicodeString(t.Found))
          << S8(t.Prefix) << " " << descending;
      TBytes bm;
      EXPECT_EQ(c->Seek(t.Prefix, ZvSeekFlag(sfPartial), bm), i >= 0);
    }
    // Not found, the place the text would take: between Alena and Émil.
    EXPECT_EQ(c->GetItem(c->IndexOfKey(u"B", true, true))->GetKey(), descending ? u"Alena" : u"Émil");
  }
}

TEST(DataCollection, ChangedKeyMovesTheItemInASortedCollection) {
  IRef<TZvDataCollection> c = NewTestCollection();
  for (auto k : {u"a", u"b", u"c"}) AddTestItem(c, k, u"", k);
  c->SetSorted(true);
  TTestDataItem* a = static_cast<TTestDataItem*>(c->GetItem(0));
  a->Key = u"d";
  a->NotifyCollection(deChangeKey);
  EXPECT_EQ(TestKeys(c), u"b,c,d");
}

// A key that cannot be read while an item is placed fails the placing but
// loses no item: a moved one stays where it was, a new one goes to the end
// as a collection member, found by its identifier and freed by its delete.
TEST(DataCollection, AnItemWhoseKeyFailsWhilePlacedStaysInTheCollection) {
  IRef<TZvDataCollection> c = NewTestCollection();
  for (auto k : {u"a", u"b", u"c"}) AddTestItem(c, k, u"", k);
  c->SetSorted(true);
  auto* b = static_cast<TTestDataItem*>(c->GetItem(1));
  b->FailKey = true;
  EXPECT_RAISES(b->NotifyCollection(deChangeKey), Exception, u"no key");
  EXPECT_EQ(TestIDs(c), u"a,b,c");
  auto* d = new TTestDataItem(u"d", u"", u"d");
  d->FailKey = true;
  EXPECT_RAISES(c->AddItem(d), Exception, u"no key");
  EXPECT_EQ(TestIDs(c), u"a,b,c,d");
  EXPECT_EQ(c->GetItemFromMemory(u"d"), d);
  EXPECT_EQ(c->Remove(d), 3);
  EXPECT_EQ(TestIDs(c), u"a,b,c");
}
