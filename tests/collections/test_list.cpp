/*
 * Checks the generic list and the lists built on it: owning object lists, event handler lists and
 * bookmark lists. A recording subclass overrides the notification hook, so tests can compare which
 * items were reported, in what order and with what count. Probe objects write their id to a log
 * when destroyed, which shows whether a list freed them. Other tests cover bounds errors, equality
 * and ordering by element kind, copying a list into itself, and enumerators that outlast the
 * caller's reference.
 */
#include "CollectionsTestSupport.h"
#include "iGenericsSpecializedCollectionsFactory.h"

namespace {

using IntList = IRef<IZvList<int>>;

IntList ListOf(std::initializer_list<int> v) {
  auto l = CFxCollectionsFactory<int>::NewList();
  l->AddRange(v);
  return l;
}

std::vector<int> Items(const IntList& l) { return l->ToArray(); }

// A list that records its notifications (and the count seen at each).
struct TNote {
  int Value;
  TCollectionNotification Action;
  int CountSeen;
  // Lets whole vectors of notes be compared in one expectation.
  bool operator==(const TNote& o) const { return Value == o.Value && Action == o.Action && CountSeen == o.CountSeen; }
};

class TRecordingList : public TZvList<int> {
 public:
  std::vector<TNote> Notes;

 protected:
  // Reads the count during the call, so a note tells whether the change had already been made when
  // the list reported it.
  void Notify(const int& Value, TCollectionNotification Action) override {
    Notes.push_back({Value, Action, Count()});
  }
};

// Clears the notes after filling the list, so tests see just what their own operations report.
IRef<TRecordingList> Recording(std::initializer_list<int> v) {
  auto l = MakeObj<TRecordingList>();
  l->AddRange(v);
  l->Notes.clear();
  return l;
}

}  // namespace

TEST(GenericList, BinarySearchAnswersLowestEqualOrInsertionPoint) {
  auto l = ListOf({1, 2, 2, 2, 5});
  // The index is checked for misses too: 3 belongs between the last 2 at index 3 and the 5 at
  // index 4, so the answer is 4. An item above all others, such as 9, answers the count, 5.
  struct {
    int Item;
    bool Found;
    int Index;
  } cases[] = {{2, true, 1}, {3, false, 4}, {9, false, 5}, {0, false, 0}, {5, true, 4}};
  for (auto& c : cases) {
    // No search answers -7, so a search that failed to write the index would be noticed.
    int index = -7;
    EXPECT_EQ(l->BinarySearch(c.Item, index), c.Found) << c.Item;
    EXPECT_EQ(index, c.Index) << c.Item;
  }
  int index = -7;
  EXPECT_FALSE(CFxCollectionsFactory<int>::NewList()->BinarySearch(3, index));
  EXPECT_EQ(index, 0);
  // A given comparer orders the search (descending here).
  auto desc = TComparer<int>::Construct([](const int& a, const int& b) { return b - a; });
  auto d = ListOf({9, 7, 7, 3});
  // The comparer has to match the order the list is already in. {9, 7, 7, 3} descends, and the
  // lower of the two equal items is at index 1.
  EXPECT_TRUE(d->BinarySearch(7, index, desc));
  EXPECT_EQ(index, 1);
}

TEST(GenericList, BoundsErrorsLeaveTheListUnchanged) {
  struct {
    const char* What;
    // Receives a list of two items, so 2 is the first invalid index for reading and 3 the first
    // for inserting. The two "of empty" cases ignore it and make their own empty list.
    std::function<void(const IntList&)> Op;
  } cases[] = {
      {"First of empty", [](const IntList&) { CFxCollectionsFactory<int>::NewList()->First(); }},
      {"Last of empty", [](const IntList&) { CFxCollectionsFactory<int>::NewList()->Last(); }},
      {"GetItem -1", [](const IntList& l) { l->GetItem(-1); }},
      {"GetItem count", [](const IntList& l) { l->GetItem(2); }},
      {"SetItem count", [](const IntList& l) { l->SetItem(2, 0); }},
      {"Delete count", [](const IntList& l) { l->Delete(2); }},
      {"Insert count+1", [](const IntList& l) { l->Insert(3, 0); }},
      {"Insert -1", [](const IntList& l) { l->Insert(-1, 0); }},
      {"InsertRange count+1", [](const IntList& l) { l->InsertRange(3, {7, 8}); }},
      {"Move 0 to 2", [](const IntList& l) { l->Move(0, 2); }},
      {"DeleteRange past end", [](const IntList& l) { l->DeleteRange(0, 3); }},
      {"DeleteRange negative", [](const IntList& l) { l->DeleteRange(-1, 1); }},
      {"SetCount -1", [](const IntList& l) { l->SetCount(-1); }},
      {"SetCapacity -1", [](const IntList& l) { l->SetCapacity(-1); }},
      {"Exchange outside", [](const IntList& l) { l->Exchange(0, 5); }},
  };
  for (auto& c : cases) {
    // A fresh list for each case keeps one operation from affecting the next.
    auto l = ListOf({1, 2});
    EXPECT_RAISES(c.Op(l), EArgumentOutOfRangeException, u"Argument out of range");
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2})) << c.What;
  }
  // The edges that are allowed.
  auto l = ListOf({1, 2});
  // Moving an item to its own index does nothing, even when that index is outside the list, as 5
  // is here.
  l->Move(5, 5);
  // A start equal to the count is accepted when no items are to be deleted.
  l->DeleteRange(2, 0);
  l->Insert(2, 3);
  EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3}));
  // The target is the item's final index: taking 1 out of {1, 2, 3} leaves {2, 3}, and putting it
  // back at 2 gives {2, 3, 1}.
  l->Move(0, 2);
  EXPECT_EQ(Items(l), (std::vector<int>{2, 3, 1}));
  l->Move(2, 0);
  EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3}));
}

TEST(GenericList, NotificationsComeAfterEachChangeInTheirOrder) {
  auto l = Recording({10, 30});
  // The old item is reported before the new one, and the count is 2 both times because replacing
  // never shortens the list.
  l->SetItem(0, 20);
  EXPECT_EQ(l->Notes, (std::vector<TNote>{{10, cnRemoved, 2}, {20, cnAdded, 2}}));

  l = Recording({1, 2, 3});
  // Extracting an absent item answers the default value and reports nothing. For ints that is 0,
  // which by itself can't be told from an extracted 0.
  EXPECT_EQ(l->Extract(9), 0);
  EXPECT_TRUE(l->Notes.empty());
  EXPECT_EQ(l->Extract(2), 2);
  EXPECT_EQ(l->Notes, (std::vector<TNote>{{2, cnExtracted, 2}}));

  // A range is reported after all of its items are out.
  l = Recording({1, 2, 3, 4});
  l->DeleteRange(1, 2);
  // Both notes see a count of 2. Reporting after each single removal would have shown 3 and then
  // 2.
  EXPECT_EQ(l->Notes, (std::vector<TNote>{{2, cnRemoved, 2}, {3, cnRemoved, 2}}));

  // Growing by SetCount adds defaults silently; shrinking to 0 keeps the storage.
  l = Recording({1, 2});
  l->SetCount(4);
  EXPECT_TRUE(l->Notes.empty());
  EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 0, 0}));
  int cap = l->GetCapacity();
  l->SetCount(0);
  // The two defaults added without a note are still reported when they leave, so four notes come
  // from a list that began with two items.
  EXPECT_EQ(l->Notes.size(), 4u);
  EXPECT_EQ(l->GetCapacity(), cap);

  l = Recording({1, 2, 3});
  // A capacity below the count cuts items off the end: 2 and 3 leave, and both notes see the count
  // of 1.
  l->SetCapacity(1);
  EXPECT_EQ(l->Notes, (std::vector<TNote>{{2, cnRemoved, 1}, {3, cnRemoved, 1}}));
  EXPECT_EQ(l->GetCapacity(), 1);

  l = Recording({5, 6});
  l->Clear();
  EXPECT_EQ(l->Notes, (std::vector<TNote>{{5, cnRemoved, 0}, {6, cnRemoved, 0}}));
  // Clear gives the storage back, unlike SetCount(0) above, which keeps the capacity.
  EXPECT_EQ(l->GetCapacity(), 0);

  // Reordering is silent.
  l = Recording({3, 1, 2});
  l->Sort();
  l->Reverse();
  l->Exchange(0, 1);
  l->Move(0, 2);
  EXPECT_TRUE(l->Notes.empty());
}

TEST(GenericList, EqualityFollowsTheElementKind) {
  auto l = ListOf({7, 8, 7});
  // Remove takes out the first match and answers the index it had; the later 7 stays.
  EXPECT_EQ(l->Remove(7), 0);
  EXPECT_EQ(Items(l), (std::vector<int>{8, 7}));
  l->Insert(0, 7);
  EXPECT_EQ(l->LastIndexOf(7), 2);
  EXPECT_EQ(l->Remove(99), -1);

  auto s = CFxCollectionsFactory<UnicodeString>::NewList();
  s->Add(u"ABC");
  EXPECT_EQ(s->IndexOf(u"abc"), -1);
  EXPECT_TRUE(s->Contains(u"ABC"));

  // Objects: only the very same instance.
  TProbe a(1, nullptr), b(1, nullptr);
  auto o = CFxCollectionsFactory<TObject*>::NewList();
  o->Add(&a);
  EXPECT_EQ(o->IndexOf(&b), -1);
  EXPECT_EQ(o->IndexOf(&a), 0);

  // Floating point items are equal by their bytes, ordered by value.
  auto f = CFxCollectionsFactory<double>::NewList();
  f->AddRange({2.5, -1.0, 0.0});
  // 0.0 and -0.0 compare equal as numbers but differ in the sign bit, so a search by bytes does
  // not find one for the other.
  EXPECT_EQ(f->IndexOf(-0.0), -1);
  f->Sort();
  EXPECT_EQ(f->ToArray(), (std::vector<double>{-1.0, 0.0, 2.5}));

  // GUIDs compare by all their bytes.
  TGUID g1{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}, g2 = g1;
  // Only the last byte differs, 11 against 12, so a comparison that stopped early would take the
  // two for equal.
  g2.D4[7] = 12;
  auto g = CFxCollectionsFactory<TGUID>::NewList();
  g->AddRange({g2, g1});
  EXPECT_EQ(g->IndexOf(g1), 1);
  g->Sort();
  EXPECT_EQ(g->IndexOf(g1), 0);
}

TEST(GenericList, SortsWithTheListOrGivenComparer) {
  auto l = ListOf({5, -3, 9, 0, 5, -3, 2});
  l->Sort();
  EXPECT_EQ(Items(l), (std::vector<int>{-3, -3, 0, 2, 5, 5, 9}));
  l->Sort(TComparer<int>::Construct([](const int& a, const int& b) { return b - a; }));
  EXPECT_EQ(Items(l), (std::vector<int>{9, 5, 5, 2, 0, -3, -3}));
  auto u = CFxCollectionsFactory<uint32_t>::NewList();
  u->AddRange({0xFFFFFFFFu, 1u});
  u->Sort();
  // Read as signed, 0xFFFFFFFF would be -1 and come first; the list has to compare these items as
  // unsigned.
  EXPECT_EQ(u->First(), 1u);
  // A comparer that contradicts itself must not run off the ends.
  auto big = CFxCollectionsFactory<int>::NewList();
  for (int i = 0; i < 200; ++i) big->Add((i * 37) % 101);
  // This comparer calls any item smaller than any other, itself included. No order can be expected
  // from it, so just the count is checked.
  big->Sort(TComparer<int>::Construct([](const int&, const int&) { return -1; }));
  EXPECT_EQ(big->GetCount(), 200);
}

TEST(GenericList, AddListAndRangesCopyWhatTheSourceHeldAtTheStart) {
  auto l = ListOf({1, 2});
  // The source is the list itself. Copying until its current end would never finish, as that end
  // moves with each added item.
  l->AddList(l);
  EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 1, 2}));
  l->AddRange(IRef<IEnumerable<int>>(l));
  EXPECT_EQ(l->GetCount(), 8);
  // The range goes in as a block in its own order, with 7 at index 1 and 8 at index 2.
  l->InsertRange(1, IRef<IEnumerable<int>>(ListOf({7, 8})));
  EXPECT_EQ(l->GetItem(1), 7);
  EXPECT_EQ(l->GetItem(2), 8);

  auto m = ListOf({3});
  EXPECT_THROW(m->AddList(nullptr), EAssertionFailed);
  EXPECT_EQ(Items(m), (std::vector<int>{3}));
}

TEST(GenericList, EnumerationIsLiveAndKeepsTheListAlive) {
  int destroyed = 0;
  // Declared outside the block so that it outlives the list variable and becomes the last holder.
  IRef<IEnumerator<IRef<IInterface>>> e;
  {
    auto l = CFxCollectionsFactory<IRef<IInterface>>::NewList();
    l->Add(MakeObj<TCountedIntf>(&destroyed));
    l->Add(MakeObj<TCountedIntf>(&destroyed));
    e = l->GetEnumerator();
  }
  // The list is gone from the caller's hands but the enumerator holds it.
  EXPECT_EQ(destroyed, 0);
  int n = 0;
  while (e->MoveNext()) {
    EXPECT_TRUE(e->GetCurrent());
    ++n;
  }
  EXPECT_EQ(n, 2);
  e = nullptr;
  // Releasing the last reference released the interface items.
  EXPECT_EQ(destroyed, 2);

  auto l = ListOf({1, 2, 3});
  std::vector<int> seen;
  for (int v : *l) {
    seen.push_back(v);
    // Adding just once, at 1, keeps the loop finite; adding on every visit would give the live
    // walk a new item each time.
    if (v == 1) l->Add(4);  // items added during the loop are visited
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(GenericList, LeavesPlainObjectsAlive) {
  std::vector<int> log;
  TProbe a(1, &log);
  {
    // Covers both ways out of a list: deleting the item, and releasing the list while it still
    // holds it.
    auto l = CFxCollectionsFactory<TProbe*>::NewList();
    l->Add(&a);
    l->Delete(0);
    l->Add(&a);
  }
  EXPECT_TRUE(log.empty());
}

TEST(GenericList, FactoryAnswersIndependentListsOfAnyKind) {
  auto a = CFxCollectionsFactory<UnicodeString>::NewList();
  auto b = CFxCollectionsFactory<UnicodeString>::NewList();
  a->Add(u"x");
  EXPECT_EQ(b->GetCount(), 0);
  auto bools = CFxCollectionsFactory<bool>::NewList();
  bools->AddRange({true, false, true});
  EXPECT_EQ(bools->LastIndexOf(true), 2);
  bools->Sort();
  // false sorts before true.
  EXPECT_FALSE(bools->First());
  auto bytes = CFxCollectionsFactory<TBytes>::NewList();
  bytes->AddRange({TBytes{1, 2, 3}, TBytes{1, 2}, TBytes{0, 9}});
  bytes->Sort();
  // Arrays are ordered byte by byte, and a shorter one comes before a longer one it begins: {1, 2}
  // precedes {1, 2, 3}.
  EXPECT_EQ(bytes->ToArray(), (std::vector<TBytes>{{0, 9}, {1, 2}, {1, 2, 3}}));
}

// ---------------------------------------------------------------------------
// Object list

TEST(ObjectList, OwningListFreesWhatLeavesIt) {
  std::vector<int> log;
  // The argument makes the list the owner. From here on, an object that leaves it is destroyed
  // unless it is extracted or ownership is switched off.
  auto l = CFxObjectCollectionsFactory<TProbe*>::NewObjectList(true);
  EXPECT_TRUE(l->GetOwnsObjects());
  for (int i = 1; i <= 5; ++i) l->Add(new TProbe(i, &log));
  l->Delete(0);
  EXPECT_EQ(log, (std::vector<int>{1}));
  // After the first deletion the list holds 2, 3, 4, 5, so index 1 is object 3. The pointer is
  // dangling once Remove has freed it.
  TProbe* three = l->GetItem(1);
  EXPECT_EQ(l->Remove(three), 1);
  EXPECT_EQ(log, (std::vector<int>{1, 3}));
  TProbe outsider(99, nullptr);
  EXPECT_EQ(l->Remove(&outsider), -1);
  // Replacing frees the old object, not the new one.
  l->SetItem(0, new TProbe(6, &log));
  EXPECT_EQ(log, (std::vector<int>{1, 3, 2}));
  // Extracted objects are handed over alive.
  TProbe* four = l->Extract(l->GetItem(1));
  EXPECT_EQ(four->Id(), 4);
  EXPECT_EQ(log.size(), 3u);
  delete four;
  log.clear();
  // Not owning: removal leaves the object alone.
  l->SetOwnsObjects(false);
  // Fetched before Delete, because a list that does not own its objects drops the pointer and the
  // test must still free it.
  TProbe* five = l->GetItem(1);
  l->Delete(1);
  EXPECT_TRUE(log.empty());
  delete five;
  log.clear();
  l->SetOwnsObjects(true);
  l->Add(new TProbe(7, &log));
  l->Add(new TProbe(8, &log));
  l = nullptr;  // releasing the last reference frees the rest, first to last
  EXPECT_EQ(log, (std::vector<int>{6, 7, 8}));
}

TEST(ObjectList, PackDropsNilItemsOnly) {
  // Must be declared before the list: locals are destroyed in reverse order, and the list still
  // frees probe 1 at the end, writing to this log.
  std::vector<int> log;
  auto l = CFxObjectCollectionsFactory<TProbe*>::NewObjectList(true);
  l->AddRange({new TProbe(1, &log), nullptr, new TProbe(2, &log), nullptr});
  l->Pack();
  EXPECT_EQ(l->GetCount(), 2);
  // Packing closes the gaps and keeps the order, so probe 2 moves from index 2 to index 1.
  EXPECT_EQ(l->GetItem(1)->Id(), 2);
  EXPECT_TRUE(log.empty());
  l->SetCount(1);
  EXPECT_EQ(log, (std::vector<int>{2}));
}

// ---------------------------------------------------------------------------
// Specializations

namespace {
// Offers two methods with the same signature, so handlers can differ by method, by object or by
// both. OnA counts its calls.
struct THandlerHost : TObject {
  int Calls = 0;
  void OnA(TObject*) { ++Calls; }
  void OnB(TObject*) {}
};
}  // namespace

TEST(SpecializedLists, NotifyEventListMatchesMethodAndObject) {
  THandlerHost h1, h2;
  auto a1 = TNotifyEventMethod::Bind<THandlerHost, &THandlerHost::OnA>(&h1);
  auto a2 = TNotifyEventMethod::Bind<THandlerHost, &THandlerHost::OnA>(&h2);
  auto b1 = TNotifyEventMethod::Bind<THandlerHost, &THandlerHost::OnB>(&h1);
  auto l = CFxSpecializedCollectionsFactory::NewNotifyEventList();
  l->Add(a1);
  l->Add(a1);
  l->Add(b1);
  EXPECT_EQ(l->IndexOf(a2), -1);
  // Takes out one of the two equal entries, leaving a1 and b1. The loop below therefore calls OnA
  // on h1 once.
  l->Remove(a1);
  EXPECT_EQ(l->GetCount(), 2);
  EXPECT_EQ(l->IndexOf(a1), 0);
  // Usable wherever a plain list of handlers is expected.
  IRef<IZvList<TNotifyEventMethod>> plain = l;
  for (auto h : *plain) h(nullptr);
  EXPECT_EQ(h1.Calls, 1);
  // Ordered by code pointer first.
  l->Add(a2);
  l->Sort();
  // Which method has the lower address is not known, so the test checks that code pointers never
  // decrease. Equal neighbours are allowed, since a1 and a2 share their code.
  for (int i = 1; i < l->GetCount(); ++i)
    EXPECT_LE(reinterpret_cast<intptr_t>(l->GetItem(i - 1).Code), reinterpret_cast<intptr_t>(l->GetItem(i).Code));
}

TEST(SpecializedLists, OwnInterfacesAndDefaults) {
  auto s = TZvListString::New();
  EXPECT_EQ(s->GetCount(), 0);
  s->Add(u"a");
  // The specialised list can be held as a plain list of strings; both references name the same
  // object.
  IRef<IZvList<UnicodeString>> plain = s;
  EXPECT_EQ(plain->IndexOf(u"a"), 0);
  auto c = CFxSpecializedCollectionsFactory::NewControlList();
  EXPECT_EQ(c->GetCount(), 0);
}

TEST(SpecializedLists, BookmarksAreFoundByIdentityOrderedByBytes) {
  auto b = CFxSpecializedCollectionsFactory::NewBookmarkList();
  // Added in the opposite of their byte order, so Sort has to swap them: 1 is less than 2,
  // although {1, 9} is the longer array.
  TBookmark second(TBytes{2}), first(TBytes{1, 9});
  b->Add(second);
  b->Add(first);
  EXPECT_EQ(b->IndexOf(first), 1);
  EXPECT_EQ(b->IndexOf(b->GetItem(0)), 0);
  EXPECT_EQ(b->IndexOf(TBookmark(TBytes{2})), -1);  // same bytes, another bookmark
  EXPECT_EQ(b->Remove(TBookmark(TBytes{1, 9})), -1);
  b->Sort();
  EXPECT_EQ(b->IndexOf(first), 0);
  EXPECT_EQ(b->GetItem(1).Bytes(), TBytes{2});
}
