/*
 * Checks hash sets and dictionaries made by their factories and reached through reference-counted
 * interfaces. Helpers build a set from a value list, sort results into a fixed order and recognise
 * the error for changing a set during a walk. The tests then cover what counts as the same element
 * or key, how failures are reported, and what may change while an enumerator or callback is
 * running. Several tests drop the collection first and walk it afterwards, so lifetime rests on
 * the references held by enumerators and views.
 */
#include <algorithm>

#include "CollectionsTestSupport.h"
#include "iGenericsSpecializedCollectionsFactory.h"

namespace {

// Works on its own copy, so the caller's vector keeps its order. Hash collections promise no
// order, hence the sorting before comparing.
template <class T>
std::vector<T> Sorted(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v;
}

IRef<IZvHashSet<int>> SetOf(std::initializer_list<int> v) {
  auto s = CFxHashSetFactory<int>::New(0);
  for (int x : v) s->Add(x);
  return s;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test. The
// line number in the message is left open.
bool IsIterationMessage(const UnicodeString& msg) {
  return msg.rfind(SZvChangeWhileIterating, 0) == 0 && msg.find(u"(uGenericsCollections, line ") != UnicodeString::npos;
}

}  // namespace

TEST(HashSet, DistinctValuesByTheElementKind) {
  auto s = SetOf({3, 1, 3});
  EXPECT_EQ(s->GetCount(), 2);
  EXPECT_TRUE(s->Contains(1));
  // 7 was never added; removing an absent value is silent and leaves the count alone.
  s->Remove(7);
  s->Remove(1);
  EXPECT_EQ(s->ToArray(), (std::vector<int>{3}));

  auto t = CFxHashSetFactory<UnicodeString>::New(16);
  t->Add(u"a");
  t->Add(u"A");
  EXPECT_EQ(t->GetCount(), 2);

  auto b = CFxHashSetFactory<TBytes>::New(0);
  // Two separate arrays with the same bytes count as one element, so arrays are compared by
  // content.
  b->Add(TBytes{1, 2});
  b->Add(TBytes{1, 2});
  EXPECT_EQ(b->GetCount(), 1);

  EXPECT_TRUE(CFxHashSetFactory<int>::New(0)->ToArray().empty());
  EXPECT_RAISES(CFxHashSetFactory<int>::New(-1), EArgumentOutOfRangeException, u"Argument out of range");
}

TEST(HashSet, RefusesChangesWhileAnEnumeratorLives) {
  auto s = SetOf({1, 2, 3});
  int visited = 0;
  for (int v : *s) {
    ++visited;
    // 10 + v gives 11, 12 and 13, none of them in the set, so every Add here would be a real
    // change and not a harmless duplicate.
    EXPECT_TRUE(IsIterationMessage(RaisedMessage([&] { s->Add(10 + v); })));
    EXPECT_THROW(s->Remove(v), EAssertionFailed);
    EXPECT_THROW(s->Clear(), EAssertionFailed);
    EXPECT_THROW(s->Remove([](const int&) { return true; }), EAssertionFailed);
  }
  EXPECT_EQ(visited, 3);
  EXPECT_EQ(s->GetCount(), 3);
  // Loop over: changes work again.
  s->Add(4);
  EXPECT_EQ(s->GetCount(), 4);
  auto e = s->GetEnumerator();
  EXPECT_RAISES(e->Reset(), ENotImplemented, u"not implemented");
  // The enumerator must be released before Clear, because a living one makes the set refuse
  // changes.
  e = nullptr;
  s->Clear();
  EXPECT_EQ(s->GetCount(), 0);
}

TEST(HashSet, SnapshotOperations) {
  auto s = SetOf({1, 2, 3, 4});
  std::vector<int> seen;
  // The callback may change the set because the walk covers the elements present at the start.
  // From {1, 2, 3, 4} it removes 2 and 4 and adds 101 to 104, yet visits just the first four.
  s->Each([&](const int& v) {
    seen.push_back(v);
    if (v % 2 == 0) s->Remove(v);
    s->Add(v + 100);
  });
  EXPECT_EQ(Sorted(seen), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Sorted(s->ToArray()), (std::vector<int>{1, 3, 101, 102, 103, 104}));
  s->Remove([](const int& v) { return v > 100; });
  EXPECT_EQ(Sorted(s->ToArray()), (std::vector<int>{1, 3}));
  s->Remove([](const int&) { return true; });
  EXPECT_EQ(s->GetCount(), 0);

  auto a = SetOf({1, 2, 3, 4}), b = SetOf({3, 4, 5});
  // Given another set, Contains answers how many elements are shared: {1, 2, 3, 4} and {3, 4, 5}
  // have 3 and 4 in common, so 2.
  EXPECT_EQ(a->Contains(b), 2);
  EXPECT_EQ(a->Contains(a), 4);
}

TEST(HashSet, EnumeratorKeepsTheSetAlive) {
  IRef<IEnumerator<UnicodeString>> e;
  {
    auto s = CFxHashSetFactory<UnicodeString>::New(0);
    s->Add(u"only");
    e = s->GetEnumerator();
  }
  ASSERT_TRUE(e->MoveNext());
  EXPECT_EQ(e->GetCurrent(), u"only");
  EXPECT_FALSE(e->MoveNext());
}

// ---------------------------------------------------------------------------
// Dictionary

TEST(Dictionary, KeyFailuresAndTheirQuietForms) {
  // With no comparer given, string keys must match exactly, which is why "A" is not found further
  // down.
  auto d = CFxDictionaryFactory<UnicodeString, int>::New(nullptr, 0);
  d->Add(u"a", 1);
  EXPECT_RAISES(d->Add(u"a", 2), EListError, u"Duplicates not allowed");
  EXPECT_EQ(d->GetItem(u"a"), 1);
  d->AddOrSetValue(u"a", 3);
  EXPECT_EQ(d->GetItem(u"a"), 3);
  EXPECT_RAISES(d->GetItem(u"A"), EListError, u"Item not found");
  EXPECT_RAISES(d->SetItem(u"b", 1), EListError, u"Item not found");
  EXPECT_EQ(d->GetCount(), 1);
  // Starts at 42 so that the reset to 0 on a failed lookup is visible.
  int v = 42;
  EXPECT_FALSE(d->TryGetValue(u"b", v));
  EXPECT_EQ(v, 0);
  // A missing key gives back the key asked for with a default value, and nothing is removed.
  auto p = d->ExtractPair(u"b");
  EXPECT_EQ(p.Key, u"b");
  EXPECT_EQ(p.Value, 0);
  EXPECT_EQ(d->GetCount(), 1);
  p = d->ExtractPair(u"a");
  EXPECT_EQ(p.Value, 3);
  EXPECT_EQ(d->GetCount(), 0);
  d->Remove(u"nothing");
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_RAISES((CFxDictionaryFactory<int, int>::New(nullptr, -1)), EArgumentOutOfRangeException,
                u"Argument out of range");
}

TEST(Dictionary, CaseInsensitiveKeysNameOneEntry) {
  auto d = CFxSpecializedCollectionsFactory::NewCaseInsensitiveDictionary<int>();
  d->Add(u"abc", 1);
  EXPECT_RAISES(d->Add(u"ABC", 2), EListError, u"Duplicates not allowed");
  EXPECT_TRUE(d->ContainsKey(u"aBc"));
  d->Add(u"\u010D", 3);  // č
  EXPECT_EQ(d->GetItem(u"\u010C"), 3);  // Č
  d->SetItem(u"AbC", 4);
  EXPECT_EQ(d->GetItem(u"abc"), 4);
  std::vector<UnicodeString> keys;
  // The view needs a name: a temporary reference made in the loop header could be released before
  // the first step.
  auto view = d->GetKeys();
  for (auto k : *view) keys.push_back(k);
  // Keys come out in upper case, whatever case they were added in.
  EXPECT_EQ(Sorted(keys), (std::vector<UnicodeString>{u"ABC", u"\u010C"}));
  EXPECT_EQ(d->ExtractPair(u"\u010D").Key, u"\u010C");
  int v = 0;
  EXPECT_TRUE(d->TryGetValue(u"ABC", v));
  d->Remove(u"abc");
  EXPECT_EQ(d->GetCount(), 0);
}

TEST(Dictionary, EnumerationViewsAndOwnership) {
  std::vector<int> log;
  // Lives on the stack and logs its destruction, so a dictionary that freed its values would show
  // up in the log.
  TProbe kept(1, &log);
  auto d = CFxDictionaryFactory<int, TProbe*>::New(nullptr, 8);
  d->Add(1, &kept);
  d->Add(2, nullptr);
  EXPECT_TRUE(d->ContainsValue(&kept));
  d->Remove(1);
  EXPECT_TRUE(log.empty());  // removing an object value does not free it
  EXPECT_FALSE(d->ContainsValue(&kept));

  auto m = CFxDictionaryFactory<TGUID, int>::New(nullptr, 0);
  TGUID g1{1, 0, 0, {}}, g2{2, 0, 0, {}};
  m->Add(g1, 10);
  m->Add(g2, 20);
  int sum = 0;
  for (auto p : *m) sum += p.Value;
  EXPECT_EQ(sum, 30);
  int vsum = 0;
  IRef<IEnumerable<int>> values;
  {
    auto tmp = CFxDictionaryFactory<int, int>::New(nullptr, 0);
    tmp->Add(5, 50);
    values = tmp->GetValues();  // the view holds its dictionary
  }
  for (int v : *values) vsum += v;
  EXPECT_EQ(vsum, 50);
  // Adding during a walk ends the walk with an error, never a dangling step.
  auto e = m->GetEnumerator();
  ASSERT_TRUE(e->MoveNext());
  // Unlike the hash set, which refuses the change itself, the dictionary accepts the Add and lets
  // the next MoveNext fail.
  m->Add(TGUID{3, 0, 0, {}}, 30);
  EXPECT_THROW(e->MoveNext(), EInvalidOpException);
}

TEST(Dictionary, GivenComparerDecidesKeyEquality) {
  // The hash must agree with the equality: "ab" and "xy" are equal by length and both hash to 2.
  // Hashes that differed for equal keys would make lookups miss.
  auto byLength = TEqualityComparer<UnicodeString>::Construct(
      [](const UnicodeString& a, const UnicodeString& b) { return a.size() == b.size(); },
      [](const UnicodeString& a) { return static_cast<uint32_t>(a.size()); });
  auto d = CFxDictionaryFactory<UnicodeString, int>::New(byLength, 0);
  d->Add(u"ab", 1);
  EXPECT_TRUE(d->ContainsKey(u"xy"));
  EXPECT_RAISES(d->Add(u"cd", 2), EListError, u"Duplicates not allowed");
}
