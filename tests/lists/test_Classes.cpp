// The framework's small lists: factories, the owning string list, the
// sorted interface lists and the index sort and search over callbacks.
#include <vector>

#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uClasses.h"

namespace {

// An object that reports its destruction.
class TTracked : public TObject {
 public:
  explicit TTracked(int& deaths) : FDeaths(deaths) {}
  ~TTracked() override { ++FDeaths; }

 private:
  int& FDeaths;
};

class TItem : public TInterfacedObject {
 public:
  explicit TItem(int v) : V(v) {}
  int V;
};

int ValueOf(const IRef<IInterface>& i) { return i ? dynamic_cast<TItem*>(i.get())->V : 0; }

}  // namespace

TEST(ListFactories, CreateTheFrameworksStringListAndThePlatformsLists) {
  auto plain = ZvCreateTStringList();
  EXPECT_NE(dynamic_cast<TZRLStringList*>(plain.get()), nullptr);
  EXPECT_FALSE(plain->Sorted());
  auto sorted = ZvCreateTStringList(true, dupError);
  EXPECT_NE(dynamic_cast<TZRLStringList*>(sorted.get()), nullptr);
  EXPECT_TRUE(sorted->Sorted());
  EXPECT_EQ(sorted->Duplicates(), dupError);

  int deaths = 0;
  {
    auto owning = ZvCreateTObjectList();
    owning->Add(new TTracked(deaths));
    auto borrowing = ZvCreateTObjectList(false);
    TTracked kept(deaths);
    borrowing->Add(&kept);
    EXPECT_THROW(borrowing->Get(1), EListError);
  }
  EXPECT_EQ(deaths, 2);  // the owned one with its list, the kept one on its own
  EXPECT_EQ(ZvCreateTList()->Count(), 0);
  EXPECT_EQ(ZvCreateTInterfaceList()->Add(MakeObj<TItem>(1)), 0);
}

TEST(ObjectStringList, OwnsTheObjectsOfItsItems) {
  int deaths = 0;
  {
    TZvObjectStringList l;
    auto* first = new TTracked(deaths);
    l.AddObject(u"a", first);
    l.PutObject(0, first);  // the same object again: kept alive
    EXPECT_EQ(deaths, 0);
    l.PutObject(0, new TTracked(deaths));  // another: the first is freed
    EXPECT_EQ(deaths, 1);
    l.Delete(0);  // frees the second
    EXPECT_EQ(deaths, 2);

    for (auto s : {u"x", u"y", u"z"}) l.AddObject(s, new TTracked(deaths));
    int changes = 0;
    l.OnChange = [&](TObject*) { ++changes; };
    l.Clear();
    EXPECT_EQ(deaths, 5);
    EXPECT_GT(changes, 0);
    l.AddObject(u"w", new TTracked(deaths));
    changes = 0;
  }  // the destructor frees the last one without calling the handler
  EXPECT_EQ(deaths, 6);
}

TEST(SortedInterfaceList, KeysSortedSlotsStable) {
  TZvSortedInterfaceList l;
  auto one = MakeObj<TItem>(1), two = MakeObj<TItem>(2), three = MakeObj<TItem>(3);
  EXPECT_EQ(l.Add(u"b", one), 0);
  EXPECT_EQ(l.Add(u"a", two), 1);
  EXPECT_EQ(S8(l.GetItem(0)), "a");
  EXPECT_EQ(ValueOf(l.GetObject(0)), 2);
  EXPECT_EQ(ValueOf(l.FindObject(u"b")), 1);
  EXPECT_EQ(ValueOf(l.FindObjectByKey(1)), 1);
  EXPECT_EQ(l.GetObjectIndexOf(u"a"), 1);

  l.Delete(u"a");
  l.Delete(u"absent");  // nothing
  EXPECT_EQ(l.Add(u"c", three), 2);
  EXPECT_EQ(l.GetObjectByObjectIndex(1), nullptr);
  EXPECT_EQ(l.GetCount(), 2);
  int index = 7;
  EXPECT_FALSE(l.Find(u"a", index));
  EXPECT_EQ(index, -1);
  EXPECT_EQ(l.FindObject(u"a"), nullptr);
  EXPECT_TRUE(l.Find(u"c", index));
  EXPECT_EQ(index, 1);
  l.SetObject(1, one);
  EXPECT_EQ(ValueOf(l.GetObjectByObjectIndex(2)), 1);

  // Errors: the duplicate is refused after its slot was taken; an absent
  // key has no slot; positions out of range.
  EXPECT_ANY_THROW(l.Add(u"c", two));
  EXPECT_EQ(l.GetCount(), 2);
  EXPECT_EQ(ValueOf(l.GetObjectByObjectIndex(3)), 2);
  EXPECT_ANY_THROW(l.GetObjectIndexOf(u"a"));
  EXPECT_THROW(l.GetObjectByObjectIndex(9), EListError);
  l.Clear();
  EXPECT_EQ(l.GetCount(), 0);
  EXPECT_THROW(l.GetObjectByObjectIndex(0), EListError);

  TZvSortedInterfaceList ignoring(dupIgnore);
  ignoring.Add(u"k", one);
  EXPECT_EQ(ignoring.Add(u"K", two), 1);  // a slot no key names
  EXPECT_EQ(ValueOf(ignoring.FindObject(u"k")), 1);
}

TEST(SortedInterfaceList, GuidKeys) {
  TZvSortedGUIDsInterfaceList l;
  const TGUID a = ZRLGuid::CreateNew(), b = ZRLGuid::CreateNew();
  l.Add(a, MakeObj<TItem>(1));
  l.Add(b, MakeObj<TItem>(2));
  EXPECT_EQ(ValueOf(l.FindObject(a)), 1);
  EXPECT_EQ(ValueOf(l.FindObject(ZRLGuid::Pack(b))), 2);
  l.Delete(a);
  EXPECT_EQ(l.FindObject(a), nullptr);
  EXPECT_EQ(l.GetCount(), 1);
}

namespace {

struct TSortContext {
  std::vector<int> Items;
  std::vector<std::pair<int, int>> Exchanges;
};

void ExchangeItems(void* c, int i, int j) {
  auto* ctx = static_cast<TSortContext*>(c);
  ctx->Exchanges.emplace_back(i, j);
  std::swap(ctx->Items[i], ctx->Items[j]);
}

int CompareItems(void* c, int i, int j) {
  auto* ctx = static_cast<TSortContext*>(c);
  return ctx->Items[i] - ctx->Items[j];
}

}  // namespace

TEST(IndexSort, QuickSortExchangesAlsoEqualPositions) {
  TSortContext ctx{{3, 1, 2}, {}};
  ZvQuickSort(0, 2, &ctx, ExchangeItems, CompareItems);
  EXPECT_EQ(ctx.Items, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ctx.Exchanges, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
  // Where both scans meet on the pivot, it is exchanged with itself.
  TSortContext ordered{{1, 2, 3}, {}};
  ZvQuickSort(0, 2, &ordered, ExchangeItems, CompareItems);
  EXPECT_EQ(ordered.Items, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ordered.Exchanges, (std::vector<std::pair<int, int>>{{1, 1}}));

  // The method form, over a larger range with repeats, and a part of it.
  TSortContext big;
  for (int i = 0; i < 200; ++i) big.Items.push_back((i * 37) % 23);
  std::vector<int> expected = big.Items;
  std::sort(expected.begin() + 10, expected.begin() + 151);
  int calls = 0;
  ZvQuickSort(10, 150, &big, ExchangeItems, [&calls](void* c, int i, int j) {
    ++calls;
    return CompareItems(c, i, j);
  });
  EXPECT_EQ(big.Items, expected);
  EXPECT_GT(calls, 0);

  TSortContext empty;
  ZvQuickSort(0, -1, &empty, ExchangeItems, CompareItems);  // no item touched
  EXPECT_TRUE(empty.Exchanges.empty());
}

TEST(IndexSort, BinarySearch) {
  std::vector<int> items{1, 3, 5};
  auto getItem = [](void* c, int i) -> void* { return &(*static_cast<std::vector<int>*>(c))[i]; };
  auto compare = [](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); };
  struct Case {
    int Value, Count, Index;
    bool Found;
  };
  for (Case c : {Case{4, 3, 2, false}, Case{3, 3, 1, true}, Case{1, 3, 0, true}, Case{6, 3, 3, false},
                 Case{0, 3, 0, false}, Case{3, 0, 0, false}}) {
    bool found = !c.Found;
    int value = c.Value;
    EXPECT_EQ(ZvBinarySearch(&items, &value, c.Count, getItem, compare, found), c.Index) << c.Value;
    EXPECT_EQ(found, c.Found) << c.Value;
  }
}
