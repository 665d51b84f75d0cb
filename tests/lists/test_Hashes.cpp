// The hashed string list: its index answers IndexOf of an unsorted list and
// must stay in step with the items through every change.
#include "TestSupport.h"
#include "uZRLHashes.h"

namespace {

void Fill(TStringList& l, std::initializer_list<const char16_t*> items) {
  for (auto s : items) l.Add(s);
}

// Every item must be found at its own position (for lists without equal
// items), and a string that is not held must not be found.
void ExpectInStep(const TZRLHashedStringList& l) {
  for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(l.IndexOf(l.Get(i)), i) << S8(l.Get(i));
  EXPECT_EQ(l.IndexOf(u"<absent>"), -1);
}

}  // namespace

TEST(HashedStringList, IndexFollowsDeleteExchangeInsertPutAndMove) {
  TZRLHashedStringList l;
  Fill(l, {u"x", u"y", u"z"});
  l.Delete(0);
  EXPECT_EQ(l.IndexOf(u"z"), 1);
  EXPECT_EQ(l.IndexOf(u"x"), -1);

  l.Clear();
  Fill(l, {u"x", u"y", u"z"});
  l.Exchange(0, 2);
  EXPECT_EQ(l.IndexOf(u"x"), 2);
  EXPECT_EQ(l.IndexOf(u"z"), 0);

  l.Insert(1, u"w");  // z w y x
  EXPECT_EQ(l.IndexOf(u"w"), 1);
  EXPECT_EQ(l.IndexOf(u"x"), 3);
  l.Put(1, u"v");
  EXPECT_EQ(l.IndexOf(u"w"), -1);
  EXPECT_EQ(l.IndexOf(u"v"), 1);
  l.Move(0, 3);  // v y x z
  ExpectInStep(l);
  EXPECT_EQ(l.IndexOf(u"z"), 3);
}

TEST(HashedStringList, DuplicatesModes) {
  TZRLHashedStringList accept;
  accept.SetDuplicates(dupAccept);
  accept.Add(u"a");
  accept.Add(u"a");
  EXPECT_EQ(accept.Count(), 2);
  EXPECT_EQ(accept.IndexOf(u"a"), 1);  // the newest entry heads its chain

  // Ignore (the default), unsorted, case-insensitive: an equal item in any
  // case is not added, and the answer is the count.
  TZRLHashedStringList ignore;
  ignore.Add(u"Abc");
  EXPECT_EQ(ignore.Add(u"ABC"), 1);
  EXPECT_EQ(ignore.Count(), 1);
  TStringList plain;
  plain.Add(u"Abc");
  plain.Add(u"ABC");
  EXPECT_EQ(plain.Count(), 2);  // the platform's unsorted list does not look

  TZRLHashedStringList error;
  error.SetDuplicates(dupError);
  error.Add(u"a");
  EXPECT_RAISES(error.Add(u"A"), EStringListError, u"String list does not allow duplicates");
  EXPECT_EQ(error.Count(), 1);
  ExpectInStep(error);
}

TEST(HashedStringList, AssignTakesEveryItemOfTheSource) {
  TStringList source;
  Fill(source, {u"a", u"A", u"b", u"a"});
  TZRLHashedStringList l;
  l.Add(u"old");
  l.Assign(source);
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l.IndexOf(u"old"), -1);
  EXPECT_EQ(l.IndexOf(u"b"), 2);
  EXPECT_EQ(l.IndexOf(u"a"), 3);  // the last of equal items
  l.Add(u"c");
  EXPECT_EQ(l.IndexOf(u"C"), 4);
}

TEST(HashedStringList, CaseSensitivityRebuildsTheIndex) {
  TZRLHashedStringList l;
  l.Add(u"abc");
  l.Add(u"čaj");
  EXPECT_EQ(l.IndexOf(u"ABC"), 0);
  EXPECT_EQ(l.IndexOf(u"ČAJ"), 1);  // locale upper case, not only ASCII
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf(u"ABC"), -1);
  EXPECT_EQ(l.IndexOf(u"abc"), 0);
  l.SetCaseSensitive(false);
  EXPECT_EQ(l.IndexOf(u"ABC"), 0);
}

TEST(HashedStringList, BucketCountGrowsWithInsertions) {
  struct Case {
    int Items;
    uint32_t Buckets;
  };
  for (Case c : {Case{1, 37}, Case{100, 37}, Case{101, 151}, Case{1001, 1031}, Case{10001, 2017}}) {
    TZRLHashedStringList l;
    for (int i = 0; i < c.Items; ++i) l.Add(u"item" + IntToStr(i));
    ASSERT_NE(l.Hash(), nullptr);
    EXPECT_EQ(l.Hash()->BucketSize(), c.Buckets) << c.Items;
    EXPECT_EQ(l.IndexOf(u"item" + IntToStr(c.Items - 1)), c.Items - 1);
    EXPECT_EQ(l.IndexOf(u"ITEM0"), 0);
    // Rebuilt after a sort, it is sized for the items, not started over.
    l.Sort();
    EXPECT_EQ(l.IndexOf(u"item0"), 0);
    EXPECT_EQ(l.Hash()->BucketSize(), c.Buckets) << c.Items;
  }
}

TEST(HashedStringList, SortingDropsTheIndex) {
  TZRLHashedStringList l;
  Fill(l, {u"b", u"a"});
  EXPECT_EQ(l.IndexOf(u"a"), 1);
  l.Sort();  // the sorted flag stays false
  EXPECT_EQ(l.Hash(), nullptr);
  l.Delete(0);
  EXPECT_EQ(l.IndexOf(u"b"), 0);
  EXPECT_EQ(l.IndexOf(u"a"), -1);

  TZRLHashedStringList s;
  Fill(s, {u"c", u"a", u"b"});
  EXPECT_EQ(s.IndexOf(u"c"), 0);
  s.SetSorted(true);  // binary search from now on, no index
  EXPECT_EQ(s.IndexOf(u"c"), 2);
  EXPECT_EQ(s.Hash(), nullptr);
  s.Add(u"d");
  EXPECT_EQ(s.Hash(), nullptr);
  s.SetSorted(false);
  s.Add(u"0");  // rebuilt from the items, then kept in step
  ASSERT_NE(s.Hash(), nullptr);
  ExpectInStep(s);
}

TEST(HashedStringList, BadPositionsRaiseTheListErrorAndKeepTheIndex) {
  TZRLHashedStringList l;
  Fill(l, {u"x", u"y"});
  EXPECT_THROW(l.Delete(2), EStringListError);
  EXPECT_THROW(l.Put(-1, u"q"), EStringListError);
  EXPECT_THROW(l.Exchange(0, 5), EStringListError);
  EXPECT_THROW(l.Insert(3, u"q"), EStringListError);
  ExpectInStep(l);
  l.Clear();
  EXPECT_EQ(l.IndexOf(u"x"), -1);
  l.Add(u"x");
  EXPECT_EQ(l.IndexOf(u"x"), 0);
}

TEST(HashedStringList, IndexOutOfStepFailsAnAssertion) {
  TZRLHashedStringList l;
  Fill(l, {u"x", u"y"});
  TZvSLHash hash(&l, 37);
  hash.Add(1);  // a second entry for "y"
  EXPECT_THROW(hash.Modify(5, 0), EAssertionFailed);
  l.TStringList::Delete(1);  // the plain delete leaves the entries behind
  EXPECT_THROW(hash.IndexOf(u"y"), EAssertionFailed);
}
