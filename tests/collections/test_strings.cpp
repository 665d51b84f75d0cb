/*
 * Checks string lists that carry a typed value beside each string. Most tests build a small list,
 * change it, and compare a dump of strings and values, so a value that lost its string shows at
 * once. They cover sorting, duplicate rules, loading text, name=value items, change events and
 * copying a list into itself. Specialised lists add sorting by integer and releasing of interface
 * values. The last tests enumerate string and value pairs, which are copies detached from the
 * list.
 */
#include <unistd.h>

#include "CollectionsTestSupport.h"
#include "iGenericsSpecializedCollectionsFactory.h"

namespace {

using IntStrings = IRef<IZvStrings<int>>;

IntStrings Of(std::initializer_list<std::pair<const char16_t*, int>> items) {
  auto l = CFxCollectionsFactory<int>::NewStrings();
  for (auto& [s, d] : items) l->AddData(s, d);
  return l;
}

// "s=d" for every item, to compare strings and values together.
std::vector<UnicodeString> Dump(const IntStrings& l) {
  std::vector<UnicodeString> r;
  // Joins with a colon, so items of the name=value form stay readable: "a=1" with the value 4
  // becomes "a=1:4".
  for (int i = 0; i < l->GetCount(); ++i) r.push_back(l->GetString(i) + u":" + IntToStr(l->GetDataValue(i)));
  return r;
}

using V = std::vector<UnicodeString>;

}  // namespace

TEST(StringKeyedList, ValuesStayWithTheirStrings) {
  auto l = Of({{u"a", 10}, {u"b", 20}, {u"c", 30}});
  l->Delete(0);
  EXPECT_EQ(l->GetCount(), 2);
  EXPECT_EQ(Dump(l), (V{u"b:20", u"c:30"}));
  EXPECT_EQ(l->IndexOfData(30), 1);
  EXPECT_EQ(l->IndexOfData(99), -1);

  l = Of({{u"b", 2}, {u"a", 1}});
  l->Sort();
  EXPECT_EQ(Dump(l), (V{u"a:1", u"b:2"}));
  // Exchange turns a, b into b, a and Move puts them back. InsertData then places m between them,
  // and each value has to follow its string through all three steps.
  l->Exchange(0, 1);
  l->Move(0, 1);
  l->InsertData(1, u"m", 5);
  EXPECT_EQ(Dump(l), (V{u"a:1", u"m:5", u"b:2"}));
  EXPECT_EQ(l->ToDataValuesArray(), (std::vector<int>{1, 5, 2}));

  // Among equal values the one stored first is found, wherever it sits.
  l = Of({{u"z", 7}, {u"a", 7}});
  l->Sort();
  // Sorting puts "a" at index 0, but "z" was stored first, so its index 1 is the answer. The
  // search follows the order of storing, not of display.
  EXPECT_EQ(l->IndexOfData(7), 1);

  // After Clear the store starts again at its first slot.
  l->Clear();
  l->AddData(u"n", 3);
  EXPECT_EQ(l->GetDataValue(0), 3);
}

TEST(StringKeyedList, SortedDuplicatesPolicy) {
  auto l = CFxCollectionsFactory<int>::NewStrings();
  l->SetSorted(true);
  l->AddData(u"x", 10);
  EXPECT_EQ(l->AddData(u"x", 20), 0);  // dupIgnore answers the existing item
  EXPECT_EQ(l->GetCount(), 1);
  EXPECT_EQ(l->GetDataValue(0), 10);
  // The ignored value left nothing behind that IndexOfData could stumble on.
  l->AddData(u"y", 20);
  EXPECT_EQ(l->IndexOfData(20), 1);

  l->SetDuplicates(dupError);
  // "X" counts as a duplicate of "x" because the list ignores case here. The refused add must
  // leave neither a string nor the value 30 behind.
  EXPECT_RAISES(l->AddData(u"X", 30), EStringListError, u"String list does not allow duplicates");
  EXPECT_EQ(l->GetCount(), 2);
  EXPECT_EQ(l->IndexOfData(30), -1);

  l->SetDuplicates(dupAccept);
  l->AddData(u"x", 40);
  EXPECT_EQ(l->GetCount(), 3);

  // A sorted list picks positions itself, so inserting at a given one is refused. Setting a value
  // for a new name is refused as well, and the count stays at 3.
  EXPECT_RAISES(l->Insert(0, u"q"), EStringListError, u"Operation not allowed on sorted list");
  EXPECT_RAISES(l->SetValue(u"k", u"v"), EStringListError, u"Operation not allowed on sorted list");
  EXPECT_EQ(l->GetCount(), 3);
}

TEST(StringKeyedList, IndexErrorsNameTheIndex) {
  auto l = Of({{u"a", 1}});
  // The nearest invalid indexes on either side of a list with one item.
  for (int bad : {-1, 1}) {
    auto msg = RaisedMessage([&] { l->GetDataValue(bad); });
    EXPECT_NE(msg.find(IntToStr(bad)), UnicodeString::npos) << S8(msg);
    EXPECT_THROW(l->Delete(bad), EStringListError);
  }
  // This getter answers an empty string for a bad index where GetDataValue raises.
  EXPECT_EQ(l->GetValueFromIndex(-1), u"");
  EXPECT_EQ(Dump(l), (V{u"a:1"}));
}

TEST(StringKeyedList, TextsAndLoadsResetTheValues) {
  auto l = Of({{u"a", 1}, {u"b", 2}});
  l->SetTextStr(u"x\r\ny\r\n");
  EXPECT_EQ(Dump(l), (V{u"x:0", u"y:0"}));
  // Plants a value other than the default, so the next load would be caught if it kept old values.
  l->SetDataValue(0, 5);
  l->SetCommaText(u"p,q,r");
  EXPECT_EQ(Dump(l), (V{u"p:0", u"q:0", u"r:0"}));
  l->SetDataValue(2, 5);
  l->SetDelimitedText(u"u,v");
  EXPECT_EQ(Dump(l), (V{u"u:0", u"v:0"}));

  // The process id keeps test runs in the same directory from using each other's file.
  UnicodeString file = U16(OLVAR_BINARY_DIR "/collections_strings_") + IntToStr(getpid()) + u".txt";
  auto src = Of({{u"jedna", 1}, {u"dva", 2}, {u"t\u0159i", 3}});
  src->SaveToFile(file, seUTF8);
  l->SetDataValue(0, 9);
  // No encoding is passed, yet the non-ASCII letter saved as UTF-8 has to come back intact. The
  // values are not restored from the file.
  l->LoadFromFile(file);
  unlink(U8(file).c_str());
  EXPECT_EQ(Dump(l), (V{u"jedna:0", u"dva:0", u"t\u0159i:0"}));
}

TEST(StringKeyedList, NamesAndValues) {
  auto l = Of({{u"a=1", 4}});
  // An unknown name is appended as a new "k=v" item with the default value 0.
  l->SetValue(u"k", u"v");
  EXPECT_EQ(Dump(l), (V{u"a=1:4", u"k=v:0"}));
  EXPECT_EQ(l->GetValue(u"K"), u"v");
  l->SetValue(u"a", u"2");
  EXPECT_EQ(l->GetDataValue(0), 4);  // a changed value keeps its item's data
  // Setting an empty value removes the whole item, its data included.
  l->SetValue(u"k", u"");
  EXPECT_EQ(Dump(l), (V{u"a=2:4"}));
  l->SetValueFromIndex(0, u"3");
  EXPECT_EQ(l->GetString(0), u"a=3");
  int v = -1;
  // TryGetValue looks up the whole string, not the name before the equals sign, and a miss leaves
  // the int as it was.
  EXPECT_FALSE(l->TryGetValue(u"nothing", v));
  EXPECT_EQ(v, -1);
  EXPECT_TRUE(l->TryGetValue(u"A=3", v));
  EXPECT_EQ(v, 4);
  UnicodeString text = u"kept";
  EXPECT_FALSE(CFxCollectionsFactory<UnicodeString>::NewStrings()->TryGetValue(u"x", text));
  // With string values a miss empties the variable, unlike the int case above.
  EXPECT_EQ(text, u"");
}

TEST(StringKeyedList, EqualsComparesByPositionAndExactStrings) {
  auto a = Of({{u"a", 1}, {u"b", 2}});
  EXPECT_TRUE(a->Equals(Of({{u"a", 1}, {u"b", 2}})));
  EXPECT_FALSE(a->Equals(Of({{u"b", 2}, {u"a", 1}})));
  EXPECT_FALSE(a->Equals(Of({{u"A", 1}, {u"b", 2}})));  // case counts even when not CaseSensitive
  EXPECT_FALSE(a->Equals(Of({{u"a", 1}})));
  EXPECT_FALSE(a->Equals(Of({{u"a", 1}, {u"b", 3}})));
  // Replaces the comparison of values, so lists with the same strings but values 1, 2 and 8, 9 are
  // equal.
  auto allEqual = TEqualityComparer<int>::Construct([](const int&, const int&) { return true; },
                                                    [](const int&) { return 0u; });
  EXPECT_TRUE(a->Equals(Of({{u"a", 8}, {u"b", 9}}), allEqual));
}

TEST(StringKeyedList, CustomSortSeesStringsAndValues) {
  int calls = 0;
  // Orders by the value and ignores both strings. Calls are counted through a pointer, so the
  // counter must outlive the comparer. The subtraction suits the small numbers used here but could
  // overflow for ones far apart.
  struct TByData : TInterfacedObject, IZvStringsComparer<int> {
    int* Calls;
    explicit TByData(int* c) : Calls(c) {}
    int Compare(const UnicodeString&, const UnicodeString&, const int& l, const int& r) override {
      ++*Calls;
      return l - r;
    }
  };
  auto cmp = MakeObj<TByData>(&calls);
  auto l = Of({{u"x", 1}});
  l->CustomSort(cmp);
  CFxCollectionsFactory<int>::NewStrings()->CustomSort(cmp);
  // Lists with one item or none are sorted without asking the comparer.
  EXPECT_EQ(calls, 0);
  l = Of({{u"c", 5}, {u"a", 9}, {u"b", 1}, {u"d", 3}, {u"e", 7}});
  l->CustomSort(cmp);
  EXPECT_EQ(Dump(l), (V{u"b:1", u"d:3", u"c:5", u"e:7", u"a:9"}));
}

TEST(StringKeyedList, CopyingAListIntoItselfUsesASnapshot) {
  auto l = Of({{u"a", 1}, {u"b", 2}});
  // The source is also the target, so emptying the target before reading the source would lose
  // everything.
  l->Assign(l);
  EXPECT_EQ(Dump(l), (V{u"a:1", u"b:2"}));
  l->AddGenericStrings(l);
  EXPECT_EQ(Dump(l), (V{u"a:1", u"b:2", u"a:1", u"b:2"}));
  auto other = Of({{u"z", 26}});
  other->Assign(l);
  EXPECT_TRUE(other->Equals(l));
}

TEST(StringKeyedList, BulkCopiesNotifyOnceAndSingleChangesEachTime) {
  auto l = CFxCollectionsFactory<int>::NewStrings();
  int changes = 0, changing = 0;
  l->SetOnChange([&](TObject*) { ++changes; });
  l->SetOnChanging([&](TObject*) { ++changing; });
  l->AddGenericStrings(Of({{u"a", 1}, {u"b", 2}, {u"c", 3}}));
  // Three items are copied, but the handlers hear of one change, not three.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(changing, 1);
  changes = 0;
  l->Add(u"d");
  EXPECT_EQ(changes, 1);
  changes = 0;
  l->SetDataValue(0, 7);  // only the data store changes
  EXPECT_EQ(changes, 0);
  l->Delete(0);  // the removal, then one renumbered slot per later item
  // The list holds a, b, c and d, so deleting the first gives one change for the removal and three
  // for the items behind it.
  EXPECT_EQ(changes, 4);
}

TEST(StringKeyedList, TakesPlatformStringsWithTheirObjects) {
  TStringList src;
  // The object slot carries a plain number disguised as a pointer; it must never be used as an
  // object.
  src.AddObject(u"five", reinterpret_cast<TObject*>(intptr_t(5)));
  src.AddObject(u"seven", reinterpret_cast<TObject*>(intptr_t(7)));
  auto ints = CFxSpecializedCollectionsFactory::NewIntegerStrings();
  ints->AddStrings(src);
  EXPECT_EQ(ints->ToDataValuesArray(), (std::vector<int>{5, 7}));
  auto generic = CFxCollectionsFactory<int>::NewStrings();
  generic->AddStrings(src);
  // The generic list takes the strings but not the numbers in the object slots, while the integer
  // list above turns them back into 5 and 7.
  EXPECT_EQ(generic->ToDataValuesArray(), (std::vector<int>{0, 0}));
}

TEST(StringKeyedList, IntegerStringsSortByTheirIntegers) {
  auto l = CFxSpecializedCollectionsFactory::NewIntegerStrings();
  // Sorting an empty list, and a list of one item below, must be harmless.
  l->SortDataValues();
  l->AddData(u"b", 3);
  l->SortDataValues();
  l->AddData(u"a", 1);
  l->AddData(u"c", 2);
  l->AddData(u"n", -4);
  l->SortDataValues();
  EXPECT_EQ(l->ToStringArray(), (std::vector<UnicodeString>{u"n", u"a", u"c", u"b"}));
  EXPECT_EQ(l->ToDataValuesArray(), (std::vector<int>{-4, 1, 2, 3}));
}

TEST(StringKeyedList, InterfaceValuesAreReleasedWithTheirItems) {
  int destroyed = 0;
  auto l = CFxSpecializedCollectionsFactory::NewInterfaceStrings();
  l->AddData(u"one", MakeObj<TCountedIntf>(&destroyed));
  l->AddData(u"two", MakeObj<TCountedIntf>(&destroyed));
  l->Delete(0);
  // Deleting an item releases its interface at once, not when the list goes. The list held the
  // last reference.
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(l->GetDataValue(0));
  l = nullptr;
  EXPECT_EQ(destroyed, 2);
}

// ---------------------------------------------------------------------------
// Pair enumeration

TEST(StringPairs, EnumerationYieldsDetachedPairsInOrder) {
  EXPECT_FALSE(CFxCollectionsFactory<int>::NewStrings()->GetEnumerator()->MoveNext());

  auto l = Of({{u"a", 1}, {u"b", 2}});
  V seen;
  for (auto p : *l) {
    seen.push_back(p->GetStr() + u":" + IntToStr(p->GetData()));
    // Changes the detached pair alone; the dump after the loop still shows the original strings
    // and values.
    p->SetStr(u"changed");
    p->SetData(99);
  }
  EXPECT_EQ(seen, (V{u"a:1", u"b:2"}));
  EXPECT_EQ(Dump(l), (V{u"a:1", u"b:2"}));

  auto e = l->GetEnumerator();
  EXPECT_THROW(e->GetCurrent(), EStringListError);  // before the first item
  ASSERT_TRUE(e->MoveNext());
  auto p1 = e->GetCurrent(), p2 = e->GetCurrent();
  // Two calls at the same position give two separate pairs with equal content.
  EXPECT_NE(p1.get(), p2.get());
  EXPECT_EQ(p1->GetStr(), p2->GetStr());
}

TEST(StringPairs, CountIsReadAtEveryStep) {
  auto l = Of({{u"a", 1}, {u"b", 2}, {u"c", 3}});
  V seen;
  for (auto p : *l) {
    seen.push_back(p->GetStr());
    // At "a" the list grows to a, b, c, d. Deleting index 1 at "b" leaves a, c, d, so the next
    // index, 2, is "d".
    if (p->GetStr() == u"a") l->Add(u"d");
    if (p->GetStr() == u"b") l->Delete(1);  // "c" moves into b's place and is skipped
  }
  EXPECT_EQ(seen, (V{u"a", u"b", u"d"}));
}

TEST(StringPairs, EnumeratorKeepsItsListAndGuidsWhole) {
  // Sixteen different bytes, so a value cut short or mixed up in the store would not compare
  // equal.
  TGUID g{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  IRef<IZvStringsPairEnumerator<TGUID>> e;
  {
    auto l = CFxCollectionsFactory<TGUID>::NewStrings();
    l->AddData(u"g", g);
    e = l->GetEnumerator();
  }
  ASSERT_TRUE(e->MoveNext());
  EXPECT_EQ(e->GetCurrent()->GetData(), g);
  EXPECT_FALSE(e->MoveNext());
  EXPECT_EQ(e->GetCurrent()->GetStr(), u"g");  // past the end stays on the last item
}
