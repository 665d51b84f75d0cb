/*
 * Tests the parameter record behind a field's roll and the container for revision data. Adding a
 * parameter also raises flags telling whether a filter exists and whether it depends on a changed
 * field. Copies of a record share its state, while Clone makes an independent one, and the
 * comparer looks at content. For parameters tied to a moniker, the kind is worked out from the
 * moniker's state and its object's changed fields.
 */
#include "BusinessObjectStubs.h"
#include "TestSupport.h"
#include "uBOFieldRollParams.h"
#include "uRevisionsData.h"

namespace {

TEST(RollParams, FlagsByKind) {
  struct {
    std::function<void(TZvBOFieldRollParams&)> add;
    bool related, exist;
  } cases[] = {
      {[](TZvBOFieldRollParams& p) { p.Add(u"T", u"text", pkNonFilter); }, false, false},
      {[](TZvBOFieldRollParams& p) { p.Add(u"I", 5, pkUnrelated, dtInteger); }, false, true},
      {[](TZvBOFieldRollParams& p) { p.Add(u"F", 1.5, pkRelated); }, true, true},
      {[](TZvBOFieldRollParams& p) { p.Add(u"C", u"x", {10, 20}); }, false, true},
      {[](TZvBOFieldRollParams& p) { p.Add(dtString, u"D", pkRelated); }, true, true},
      {[](TZvBOFieldRollParams& p) { p.Add([](TZvBOFieldRollParams&) {}, std::vector<int32_t>{1}); }, false, false},
      {[](TZvBOFieldRollParams& p) { p.Add([](TZvBOFieldRollParams&) {}, [] { return pkRelated; }); }, true, true},
  };
  // Each row gets a new record because the flags build up. A non-filter sets neither flag, an
  // unrelated filter just the second, a related one both. Field codes given with a value count as
  // an unrelated filter.
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto p = ZvBOFieldRollParams::New();
    cases[i].add(p);
    EXPECT_EQ(p.GetRelatedFilter(), cases[i].related) << i;
    EXPECT_EQ(p.GetExistFilter(), cases[i].exist) << i;
  }
}

// The second string replaces the first in place. The integer under the same name becomes a second
// parameter, so a name alone does not identify one.
TEST(RollParams, SameNameReusedOnlyWithTheSameDataType) {
  auto p = ZvBOFieldRollParams::New();
  p.Add(u"X", u"first", pkNonFilter);
  p.Add(u"X", u"second", pkNonFilter);
  ASSERT_EQ(p.Params()->Count(), 1);
  EXPECT_EQ(S8(p.Params()->GetParam(0)->GetAsString()), "second");
  p.Add(u"X", 7, pkNonFilter);
  EXPECT_EQ(p.Params()->Count(), 2);
  EXPECT_EQ(p.Params()->GetParam(1)->GetDataType(), dtInteger);
}

TEST(RollParams, ClonesCopiesAndTheComparer) {
  auto a = ZvBOFieldRollParams::New();
  a.Add(u"N", u"v", {3, 1});
  a.Add(u"G", TGUID{1, 2, 3, {4}}, pkNonFilter);
  auto b = a.Clone();
  auto ec = TZvBOFieldRollParams::EqualityComparer();
  EXPECT_TRUE(ec->Equals(a, b));
  EXPECT_EQ(ec->GetHashCode(a), ec->GetHashCode(b));
  // From here each variant differs in one respect: the flag, a dependency code, then a value under
  // a name already present.
  b.SetRelatedFilter();
  EXPECT_FALSE(ec->Equals(a, b));
  EXPECT_FALSE(a.GetRelatedFilter());  // the clone is independent

  auto c = a.Clone();
  c.InternalDependsOn->Add(9);
  EXPECT_FALSE(ec->Equals(a, c));
  auto d = a.Clone();
  d.Add(u"N", u"other", pkNonFilter);
  EXPECT_FALSE(ec->Equals(a, d));

  auto copy = a;  // a copy shares everything
  a.Add(u"Late", 1, pkNonFilter);
  a.SetRelatedFilter();
  // N, G and Late: the parameter was added through a after the copy was made, yet the copy sees
  // it.
  EXPECT_EQ(copy.Params()->Count(), 3);
  EXPECT_TRUE(copy.GetRelatedFilter());
}

// A list passed in stays the caller's. Both records go at the inner brace, and the list must still
// hold what the copy added.
TEST(RollParams, ForeignListOutlivesTheRecords) {
  auto list = std::make_unique<TZvParameters>();
  {
    auto p = ZvBOFieldRollParams::New(list.get());
    auto copy = p;
    copy.Add(u"A", u"1", pkNonFilter);
  }
  ASSERT_EQ(list->Count(), 1);  // still ours, still whole
  EXPECT_EQ(S8(list->GetParam(0)->GetAsString()), "1");
}

// Reports a change when the first code is 5, or for any names at all.
struct TChangedObject : TZvBusinessObjectStub {
  bool IsFieldChange(const std::vector<int32_t>& ACodes) override { return !ACodes.empty() && ACodes[0] == 5; }
  bool IsFieldChange(const std::vector<UnicodeString>& ANames) override { return !ANames.empty(); }
};

struct TRollMoniker : TZvBusinessMonikerStub {
  bool isNull = false, bound = true;
  bool GetIsNull() override { return isNull; }
  bool GetBinded() override { return bound; }
  IRef<IZvBusinessObject> GetBusinessObject() override { return IRef<IZvBusinessObject>(MakeObj<TChangedObject>()); }
};

// Being related takes a bound, non-null moniker whose object reports a change. Field 5 is changed,
// yet with bound off it gives unrelated; a null moniker does the same, though its filter still
// exists.
TEST(RollParams, MonikerDependencies) {
  auto m = MakeObj<TRollMoniker>();
  IRef<IZvBusinessMoniker> mon(m);
  EXPECT_EQ(TZvBOFieldRollParams::KindOf(mon, std::vector<int32_t>{5}), pkRelated);
  EXPECT_EQ(TZvBOFieldRollParams::KindOf(mon, std::vector<int32_t>{6}), pkUnrelated);
  EXPECT_EQ(TZvBOFieldRollParams::KindOf(mon, std::vector<UnicodeString>{u"Firma"}), pkRelated);
  m->bound = false;
  EXPECT_EQ(TZvBOFieldRollParams::KindOf(mon, std::vector<int32_t>{5}), pkUnrelated);
  m->bound = true;
  m->isNull = true;
  auto p = ZvBOFieldRollParams::New();
  p.Add(u"S", UnicodeString(u"x"), mon, std::vector<int32_t>{5});
  EXPECT_FALSE(p.GetRelatedFilter());
  EXPECT_TRUE(p.GetExistFilter());
  EXPECT_EQ(TZvBOFieldRollParams::KindOf(nullptr, std::vector<int32_t>{5}), pkUnrelated);

  EXPECT_EQ(ZvMakeRollUsage(2), 2);
  // The argument goes into the high byte and 4 into the low: 3 * 256 + 4 = 772.
  EXPECT_EQ(ZvMakePrefillRollUsage(3), 0x0304);
}

// AddItem returns the very item the container holds, not a copy. Clearing an empty container is
// allowed, and an index past the end throws.
TEST(RevisionsData, Container) {
  TZvRevisionsData d;
  EXPECT_EQ(d.GetCount(), 0);
  d.Clear();
  EXPECT_EQ(d.GetCount(), 0);
  d.AddItem(u"R1", u"první", 45000.5, u"Novák", 1, u"0000000001");
  TZvRevisionsDataItem* second = d.AddItem(u"R2", u"druhá", 45001, u"Svoboda", 2, u"0000000001");
  EXPECT_EQ(d.GetItems(1), second);
  EXPECT_EQ(S8(d.GetItems(0)->AuthorName()), "Novák");
  EXPECT_EQ(second->Revision(), 2);
  EXPECT_THROW(d.GetItems(2), EListError);
  d.Clear();
  EXPECT_EQ(d.GetCount(), 0);
}

}  // namespace
