// The in-memory index and its key store.
#include <gtest/gtest.h>

#include "Clock.h"
#include "TestSupport.h"
#include "uIndexes.h"

namespace {

using TIndexEntries = std::vector<std::pair<UnicodeString, NativeInt>>;

// Collects the entries in index order, starting at FirstKey and stepping with NextKey until a step
// returns false. An empty index gives an empty list, because FirstKey already fails. The walk
// moves the index's cursor, so a test that relies on the cursor must seek again afterwards.
TIndexEntries IndexWalk(TZvIndex& AIndex) {
  TIndexEntries r;
  UnicodeString k;
  NativeInt d;
  for (bool ok = AIndex.FirstKey(k, d); ok; ok = AIndex.NextKey(k, d)) r.emplace_back(k, d);
  return r;
}

// Adds the entries in the order given, so a test can pass them unsorted and check that the build
// sorts them.
void IndexBuild(TZvIndex& AIndex, const TIndexEntries& AEntries) {
  AIndex.BeginBuild();
  for (const auto& [k, d] : AEntries) AIndex.AddKey(k, d);
  AIndex.EndBuild();
}

}  // namespace

TEST(KeyStrings, ComparesByKeyDataTypeAndRefusesTypesWithoutOrder) {
  IRef<IZvKeyStrings<NativeInt>> s = TZvKeyStrings<NativeInt>::New();
  EXPECT_EQ(s->GetKeyDataType(), ktString);
  EXPECT_EQ(s->KeyCompare(u"abc", u"ABC"), 0);
  s->SetCaseSensitive(true);
  EXPECT_NE(s->KeyCompare(u"abc", u"ABC"), 0);
  s->SetKeyDataType(ktInteger);
  // As integers 9 is below 10; compared as texts the order would be the other way round, since "9"
  // comes after "1".
  EXPECT_LT(s->KeyCompare(u"9", u"10"), 0);
  EXPECT_GT(s->KeyCompare(u"", u"10"), 0);  // empty counts as the largest integer
  // A text that is no number counts as 2147483647, the same value that puts the empty text last.
  EXPECT_EQ(s->KeyCompare(u"x", u"2147483647"), 0);
  s->SetKeyDataType(ktFloat);
  EXPECT_GT(s->KeyCompare(u"abc", u"1e300"), 0);
  // The refused types must leave the data type as it was, which is why ktFloat is still read back
  // at the end.
  EXPECT_THROW(s->SetKeyDataType(ktUnknown), EAssertionFailed);
  EXPECT_THROW(s->SetKeyDataType(ktCurrency), EAssertionFailed);
  EXPECT_EQ(s->GetKeyDataType(), ktFloat);
}

TEST(KeyStrings, FindRequiresSortedStoreAndFindsTheFirstOfEqualKeys) {
  IRef<IZvKeyStrings<NativeInt>> s = TZvKeyStrings<NativeInt>::New();
  // Needed for the three "b" entries below to stand side by side.
  s->SetDuplicates(dupAccept);
  s->AddData(u"b", 1);
  int i;
  try {
    s->Find(u"b", i);
    FAIL() << "unsorted Find";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(u"uKeyStrings.Collections"), UnicodeString::npos) << U8(e.Message());
  }
  s->SetSorted(true);
  // Each insertion goes to the first position its key allows: [b1] becomes [a2 b1], then [a2 b3
  // b1], then [a2 b4 b3 b1]. Find therefore gives index 1 with data 4.
  s->AddData(u"a", 2);
  s->AddData(u"b", 3);
  s->AddData(u"b", 4);
  ASSERT_TRUE(s->Find(u"b", i));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(s->GetDataValue(1), 4);  // inserted in front of equal keys
  // On a miss the index is still set, to the place where the key would be inserted: "c" belongs
  // after all four entries, so 4.
  EXPECT_FALSE(s->Find(u"c", i));
  EXPECT_EQ(i, 4);
}

TEST(KeyStrings, SortedOrderIsTheKeyComparisonsOrder) {
  const char16_t* texts[] = {u"\u010D", u"c", u"ch", u"h", u"Ab", u"a-b", u"ab", u"\u00C1", u"AB", u"", u"z", u"\u017E", u"a b"};
  for (bool caseSensitive : {false, true}) {
    TZvIndex idx(caseSensitive);
    idx.BeginBuild();
    NativeInt ref = 100;
    // The references fall from 99 to 87 while the keys go in, so equal keys arrive in the wrong
    // order of references. Without case, "Ab", "ab" and "AB" get 95, 93 and 91 and must come out
    // as 91, 93, 95.
    for (auto t : texts) idx.AddKey(t, --ref);
    idx.EndBuild();
    TIndexEntries e = IndexWalk(idx);
    IRef<IZvKeyStrings<NativeInt>> cmp = TZvKeyStrings<NativeInt>::New();
    cmp->SetCaseSensitive(caseSensitive);
    for (size_t i = 1; i < e.size(); ++i) {
      int c = cmp->KeyCompare(e[i - 1].first, e[i].first);
      EXPECT_LE(c, 0) << U8(e[i - 1].first) << " / " << U8(e[i].first);
      // A tie in the comparison must be settled by the data reference, strictly rising.
      if (c == 0) {
        EXPECT_LT(e[i - 1].second, e[i].second);
      }
    }
  }
}

TEST(Index, BuildOrdersEqualKeysByDataReference) {
  TZvIndex idx(false);
  idx.SetAllowDuplicates(true);
  IndexBuild(idx, {{u"b", 3}, {u"a", 1}, {u"b", 2}});
  EXPECT_TRUE(idx.Builded());
  EXPECT_EQ(IndexWalk(idx), (TIndexEntries{{u"a", 1}, {u"b", 2}, {u"b", 3}}));
  NativeInt d;
  // Among equal keys the seek stops at the lowest reference, here 2, though 3 was added first.
  ASSERT_TRUE(idx.SeekKey(u"b", d));
  EXPECT_EQ(d, 2);
  EXPECT_FALSE(idx.SeekKey(u"c", d));
  EXPECT_EQ(d, -1);

  // With duplicates allowed the key alone does not name an entry: the reference must match too, so
  // "b" with 9 deletes nothing.
  EXPECT_TRUE(idx.DeleteKey(u"b", 3));
  EXPECT_FALSE(idx.DeleteKey(u"b", 9));
  EXPECT_EQ(IndexWalk(idx), (TIndexEntries{{u"a", 1}, {u"b", 2}}));
  // Changing a key also moves its entry: "a" becomes "c" and goes from first place to last.
  EXPECT_TRUE(idx.ChangeKey(u"a", 1, u"c"));
  EXPECT_FALSE(idx.ChangeKey(u"x", 1, u"y"));
  EXPECT_EQ(IndexWalk(idx), (TIndexEntries{{u"b", 2}, {u"c", 1}}));
}

TEST(Index, NumericKeysPutEmptyTextsLast) {
  TZvIndex idx(false);
  idx.SetKeyDataType(ktInteger);
  IndexBuild(idx, {{u"2", 1}, {u"", 2}, {u"10", 3}});
  EXPECT_EQ(IndexWalk(idx), (TIndexEntries{{u"2", 1}, {u"10", 3}, {u"", 2}}));
  EXPECT_THROW(idx.SetKeyDataType(ktString), EAssertionFailed);  // after a build
}

TEST(Index, PartialAndApproximateSeeks) {
  TZvIndex idx(false);
  idx.SetAllowDuplicates(true);
  IndexBuild(idx, {{u"ab2", 2}, {u"AB1", 1}, {u"b", 3}});
  UnicodeString found;
  NativeInt d;
  // The prefix is compared without case here, so "ab" reaches "AB1" first and "ab2" next.
  ASSERT_TRUE(idx.SeekKeyEx(u"ab", found, d, ZvSeekFlag(sfPartial)));
  EXPECT_EQ(found, u"AB1");
  // Continues from the cursor that SeekKeyEx left. When no further key matches, the outputs are
  // reset to -1 and an empty key.
  ASSERT_TRUE(idx.SeekNextKey(u"ab", found, d, ZvSeekFlag(sfPartial)));
  EXPECT_EQ(found, u"ab2");
  EXPECT_EQ(d, 2);
  EXPECT_FALSE(idx.SeekNextKey(u"ab", found, d, ZvSeekFlag(sfPartial)));
  EXPECT_EQ(d, -1);
  EXPECT_EQ(found, u"");
  EXPECT_FALSE(idx.SeekKeyEx(u"ab", found, d, 0));  // whole keys only

  TZvIndex ac(false);
  IndexBuild(ac, {{u"a", 1}, {u"c", 2}});
  // With no equal key an approximate seek takes the next larger one, so "b" lands on "c". In the
  // index holding only "a" nothing is larger and the seek fails.
  ASSERT_TRUE(ac.SeekKeyEx(u"b", found, d, ZvSeekFlag(sfApprox)));
  EXPECT_EQ(found, u"c");
  TZvIndex a(false);
  IndexBuild(a, {{u"a", 1}});
  EXPECT_FALSE(a.SeekKeyEx(u"b", found, d, ZvSeekFlag(sfApprox)));
  EXPECT_EQ(d, -1);
}

// Collated, the accents weigh after the letters of the whole key, so keys
// that begin alike need not stand together ("Émil" sorts before "Eva", "Ábel"
// before "Adam"); a prefix seek finds them all the same, and the walk steps
// over the keys between them.
TEST(Index, PrefixSeeksFindCzechKeysWhereverTheCollationPutsThem) {
  TZvIndex idx(false);
  IndexBuild(idx, {{u"Ábel", 1}, {u"Adam", 2}, {u"Alena", 3}, {u"Čech", 4}, {u"Dana", 5}, {u"Émil", 6},
                   {u"Eva", 7}, {u"Ó", 8}, {u"Oskar", 9}, {u"Ota", 10}, {u"hora", 11}, {u"chata", 12}});
  struct TCase {
    const char16_t* Prefix;
    const char16_t* Found;  // every key a seek and its walk reach, in order
  };
  // Case is ignored in a prefix but accents are not: "a" finds "Adam" and "Alena" yet not "Ábel",
  // and "O" passes over "Ó".
  for (const TCase& c : std::initializer_list<TCase>{{u"E", u"Eva"},
                                                     {u"É", u"Émil"},
                                                     {u"a", u"Adam,Alena"},
                                                     {u"á", u"Ábel"},
                                                     {u"O", u"Oskar,Ota"},
                                                     {u"č", u"Čech"},
                                                     {u"ch", u"chata"},
                                                     {u"x", u""}}) {
    UnicodeString found, all;
    NativeInt d;
    for (bool ok = idx.SeekKeyEx(c.Prefix, found, d, ZvSeekFlag(sfPartial)); ok;
         ok = idx.SeekNextKey(c.Prefix, found, d, ZvSeekFlag(sfPartial)))
      all += (all.empty() ? u"" : u",") + found;
    EXPECT_EQ(all, UnicodeString(c.Found)) << S8(c.Prefix);
  }
}

TEST(Index, NumericPartialSeekComparesWholeNumbers) {
  TZvIndex idx(false);
  idx.SetKeyDataType(ktInteger);
  // As integers the order is 1, 12. The seek for "1" finds reference 2, and "12" is no
  // continuation of it, although its text begins with "1".
  IndexBuild(idx, {{u"12", 1}, {u"1", 2}});
  UnicodeString found;
  NativeInt d;
  ASSERT_TRUE(idx.SeekKeyEx(u"1", found, d, ZvSeekFlag(sfPartial)));
  EXPECT_EQ(d, 2);
  EXPECT_FALSE(idx.SeekNextKey(u"1", found, d, ZvSeekFlag(sfPartial)));
}

TEST(Index, DuplicatesRefusedAfterTheBuildAndKeptFromIt) {
  TZvIndex idx(false);
  EXPECT_TRUE(idx.GetAllowDuplicates());  // the default
  idx.SetAllowDuplicates(false);
  NativeInt d;
  // Equal keys (case aside) entered during the build fail it: the index is
  // not built with them.
  EXPECT_RAISES(IndexBuild(idx, {{u"x", 1}, {u"y", 2}, {u"X", 3}}), Exception,
                u"Index nepřipouští duplicitní klíč \"X\".");
  EXPECT_FALSE(idx.Builded());
  EXPECT_EQ(idx.Count(), 0);
  // The failed build leaves the index empty and ready to be built again.
  IndexBuild(idx, {{u"x", 1}, {u"y", 2}});
  EXPECT_TRUE(idx.Builded());
  EXPECT_FALSE(idx.GetAllowDuplicates());
  // After the build the refusal comes from AddKey at once, and the count stays at 2.
  EXPECT_RAISES(idx.AddKey(u"X", 3), EStringListError, u"Index nepřipouští duplicitní klíč \"X\".");
  EXPECT_EQ(idx.Count(), 2);
  // A change refused by the new key leaves the entry under its old one.
  EXPECT_RAISES(idx.ChangeKey(u"y", 2, u"x"), EStringListError, u"Index nepřipouští duplicitní klíč \"x\".");
  EXPECT_TRUE(idx.SeekKey(u"y", d));
  EXPECT_EQ(d, 2);
  EXPECT_EQ(idx.Count(), 2);
  EXPECT_TRUE(idx.DeleteKey(u"x", 99));  // without duplicates any reference goes
  EXPECT_FALSE(idx.SeekKey(u"x", d));
  EXPECT_TRUE(idx.SeekKey(u"y", d));
}

TEST(Index, ProtocolAssertions) {
  TZvIndex idx(false);
  UnicodeString k;
  NativeInt d;
  EXPECT_THROW(idx.SeekKey(u"a", d), EAssertionFailed);  // not built
  EXPECT_FALSE(idx.DeleteKey(u"a", 1));                 // never built: nothing to find
  // Builds nest: two BeginBuild calls need two EndBuild calls, and the index counts as built only
  // after the outer one.
  idx.BeginBuild();
  idx.BeginBuild();
  EXPECT_THROW(idx.SetAllowDuplicates(true), EAssertionFailed);
  idx.AddKey(u"a", 1);
  idx.EndBuild();
  EXPECT_FALSE(idx.Builded());
  idx.EndBuild();
  EXPECT_TRUE(idx.Builded());
  // A built index takes neither call any more.
  EXPECT_THROW(idx.BeginBuild(), EAssertionFailed);
  EXPECT_THROW(idx.EndBuild(), EAssertionFailed);
  // A failed seek does not set the cursor, so NextKey and PrevKey below still assert.
  EXPECT_FALSE(idx.SeekKey(u"b", d));
  try {
    idx.NextKey(k, d);  // the cursor was never set
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(u"uIndexes"), UnicodeString::npos);
  }
  EXPECT_THROW(idx.PrevKey(k, d), EAssertionFailed);
  // Clear takes the index back to the state before a build, where SeekKey asserts, while AddKey
  // and FirstKey work without BeginBuild.
  idx.Clear();
  EXPECT_THROW(idx.SeekKey(u"a", d), EAssertionFailed);
  // A cleared index keeps its order: keys added now go in order.
  idx.AddKey(u"c", 3);
  idx.AddKey(u"b", 2);
  ASSERT_TRUE(idx.FirstKey(k, d));
  EXPECT_EQ(k, u"b");
}

TEST(Index, CursorAtTheEnds) {
  TZvIndex empty(false);
  // Starting values that differ from the failure values, so that the reset to an empty key and -1
  // shows.
  UnicodeString k = u"x";
  NativeInt d = 5;
  IndexBuild(empty, {});
  EXPECT_FALSE(empty.FirstKey(k, d));
  EXPECT_EQ(d, -1);
  EXPECT_EQ(k, u"");
  EXPECT_FALSE(empty.LastKey(k, d));

  TZvIndex idx(false);
  IndexBuild(idx, {{u"a", 1}, {u"b", 2}});
  ASSERT_TRUE(idx.LastKey(k, d));
  EXPECT_FALSE(idx.NextKey(k, d));
  // Positions count from zero, so 1 is the last of two entries, and PrevKey goes on from there to
  // "a".
  EXPECT_EQ(idx.Position().Position(), 1);  // a failed step leaves the cursor
  ASSERT_TRUE(idx.PrevKey(k, d));
  EXPECT_EQ(k, u"a");
  EXPECT_FALSE(idx.PrevKey(k, d));
}

TEST(Index, IterateReportsProgressOnlyForSlowRuns) {
  TZvIndex small(false);
  IndexBuild(small, {{u"c", 3}, {u"a", 1}, {u"b", 2}});
  std::vector<int> pos;
  UnicodeString order;
  // The argument true walks from the last key to the first, hence "cba". A position of -1 means
  // there is no progress to report.
  small.Iterate(
      [&](UnicodeString& AKey, NativeInt& ADataRef, void*, int AWaitWinPos) {
        pos.push_back(AWaitWinPos);
        order += AKey;
        AKey = u"z";  // a copy: the index keeps its key
        ADataRef = 0;
      },
      true, nullptr);
  EXPECT_EQ(pos, (std::vector<int>{-1, -1, -1}));
  EXPECT_EQ(order, u"cba");
  NativeInt d;
  EXPECT_TRUE(small.SeekKey(u"a", d));
  EXPECT_EQ(d, 1);

  TManualClock clock;
  TZvIndex big(false);
  big.SetKeyDataType(ktInteger);
  big.BeginBuild();
  for (int i = 0; i < 20000; ++i) big.AddKey(IntToStr(i), i);
  big.EndBuild();
  std::vector<int> reported;
  int calls = 0;
  big.Iterate(
      [&](UnicodeString&, NativeInt&, void* AData, int AWaitWinPos) {
        EXPECT_EQ(AData, &clock);
        // The clock moves only here, at call 4000. From then on the run counts as slow, and each
        // multiple of 5000 up to 20000 is reported; the calls between still get -1.
        if (++calls == 4000) clock.Advance(600);
        if (AWaitWinPos != -1) reported.push_back(AWaitWinPos);
      },
      false, &clock);
  EXPECT_EQ(reported, (std::vector<int>{5000, 10000, 15000, 20000}));
}
