// Whisperer items and the roll's dynamic-SQL holder.
#include <gtest/gtest.h>

#include "Roll.Interfaces.h"
#include "TestSupport.h"
#include "uParams.h"

namespace {

// ---------------------------------------------------------------------------
// Whisperer

IRef<TZvWhispererItems> ListOf(int n) {
  // Captions run c0, c1 and so on in insertion order, so a test can check the cursor's path by
  // caption alone. With n of 0 the loop is skipped and the caller gets an empty list. A one-digit
  // number keeps the ID at ten characters, the length of the other IDs used in these tests.
  IRef<TZvWhispererItems> l = MakeObj<TZvWhispererItems>();
  for (int i = 0; i < n; ++i)
    l->Add(MakeObj<TZvWhispererItemAutoComplete>(u"000000000" + IntToStr(i), u"c" + IntToStr(i), u"head"));
  return l;
}

// Standing on the last item is not yet Eof; only the Next that fails there turns it on. With three
// items, two calls of Next succeed and the third returns false and sets Eof.
TEST(Whisperer, CursorTurnsEofOnlyOnNextAtTheLastItem) {
  IRef<TZvWhispererItems> l = ListOf(3);
  l->First();
  EXPECT_FALSE(l->Eof());
  // First already stands on item 0, so its caption is taken before the loop, and the loop adds the
  // other two.
  std::vector<std::string> seen{S8(l->GetItem()->GetCaption())};
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(l->Next());
    EXPECT_FALSE(l->Eof());
    seen.push_back(S8(l->GetItem()->GetCaption()));
  }
  EXPECT_FALSE(l->Next());
  EXPECT_TRUE(l->Eof());
  EXPECT_EQ(seen, (std::vector<std::string>{"c0", "c1", "c2"}));

  // With a single item the very first Next fails, yet First alone must not report Eof, or a caller
  // would skip the only item.
  IRef<TZvWhispererItems> one = ListOf(1);
  one->First();
  EXPECT_FALSE(one->Eof());
  EXPECT_FALSE(one->Next());
  EXPECT_TRUE(one->Eof());

  // First on an empty list lands at the end at once, and GetItem answers null there instead of
  // raising.
  IRef<TZvWhispererItems> empty = ListOf(0);
  empty->First();
  EXPECT_TRUE(empty->Eof());
  EXPECT_EQ(empty->GetItem(), nullptr);
}

// Two items built with the same ID still get different 26-character identifications, so FindItem
// can tell them apart. Looking up by the ten-character ID finds nothing.
TEST(Whisperer, ItemsAreFoundByIdentificationOnly) {
  IRef<TZvWhispererItems> l = MakeObj<TZvWhispererItems>();
  IRef<IZvWhispererItem> a = MakeObj<TZvWhispererItemAutoComplete>(u"ABCDEFGHIJ", u"x", u"h");
  IRef<IZvWhispererItem> b = MakeObj<TZvWhispererItemAutoComplete>(u"ABCDEFGHIJ", u"y", u"h");
  l->Add(a);
  l->Add(b);
  EXPECT_NE(a->GetIdentification(), b->GetIdentification());
  EXPECT_EQ(a->GetIdentification().size(), 26u);
  EXPECT_EQ(l->FindItem(u"ABCDEFGHIJ"), nullptr);
  EXPECT_EQ(l->FindItem(b->GetIdentification()), b);
  EXPECT_EQ(S8(a->GetClassIdentification()), "TZvWhispererItemAutoComplete");
  EXPECT_FALSE(a->GetHasSecondaryRow());
}

TEST(Whisperer, ErrorItem) {
  // The caption is passed first and the header second. The error item's ID of ten zeros is also
  // what ListOf gives its first item, so code has to ask GetIsError rather than compare IDs.
  IRef<IZvWhispererItem> e = TZvWhispererItemAutoComplete::CreateError(u"Chyba", u"Hlavička");
  EXPECT_EQ(S8(e->GetID()), "0000000000");
  EXPECT_TRUE(e->GetIsError());
  EXPECT_EQ(S8(e->GetHaderCaption()), "Hlavička");
  EXPECT_EQ(S8(e->GetCaption()), "Chyba");
}

TEST(Whisperer, HoldKeepsOneSelfReference) {
  IRef<TZvWhispererItems> l = ListOf(1);
  // The raw pointer adds no reference, so RefCount shows just what l and the hold contribute, and
  // the object can still be inspected after l is cleared.
  TZvWhispererItems* raw = l.get();
  l->Unhold();  // without Hold: nothing
  EXPECT_EQ(raw->RefCount(), 1);
  // Hold is not counted: a second call adds nothing, so the count goes from 1 to 2 and a single
  // Unhold is enough to undo both.
  l->Hold();
  l->Hold();
  EXPECT_EQ(raw->RefCount(), 2);
  IRef<IZvHeldObject> held = ZvQueryInterface<IZvHeldObject>(IRef<IInterface>(static_cast<IZvWhispererItems*>(raw)));
  ASSERT_TRUE(held);
  // The queried interface holds a reference of its own. It has to go before l does, or the count
  // checked below would be 2 instead of 1.
  held = nullptr;
  l = nullptr;  // the hold keeps it alive
  EXPECT_EQ(raw->RefCount(), 1);
  EXPECT_FALSE(raw->Destroying());
  IRef<IZvInstance> inst = ZvQueryInterface<IZvInstance>(IRef<IInterface>(static_cast<IZvWhispererItems*>(raw)));
  EXPECT_EQ(inst->GetInstance(), static_cast<TObject*>(raw));
  // Dropping inst first leaves the hold as the last reference, so the Unhold that follows destroys
  // the object. raw dangles after that and must not be used.
  inst = nullptr;
  raw->Unhold();  // frees it (the sanitizer build sees a leak otherwise)
}

// ---------------------------------------------------------------------------
// Roll dynamic SQL

using TRollSQL = TZvRollDynamicSQL;

TEST(RollDynamicSQL, AddersCheckTheirPieces) {
  TRollSQL d;
  d.Joins().Add(u"A", u"join T A", u"A.ID = X.A_ID");
  EXPECT_RAISES(d.Joins().Add(u"A", u"join U A", u"1=1"), EOnSQLHookJoinsAliasAlreadyExists, u"Alias 'A' už existuje.");
  // Aliases are compared with case: "a" is accepted beside "A", which brings the count to 2.
  d.Joins().Add(u"a", u"join U a", u"1=1");
  EXPECT_EQ(d.Joins().GetCount(), 2);

  struct TCase {
    const char16_t *alias, *join, *cond;
    const char16_t* message;
  } refused[] = {
      {u" ", u"j", u"c", u"Alias pro SQL nemůže být prázdný."},
      {u"B", u"\t", u"c", u"SQL pro připojení pomocí join nemůže být prázdné."},
      {u"B", u"j", u"   ", u"Podmínka pro připojení pomocí join nemůže být prázdná."},
  };
  // In each row exactly one piece is blank, made of spaces or a tab, so the message shows which
  // check fired. The count stays at 2 because a refused join leaves nothing behind.
  for (const TCase& c : refused) {
    EXPECT_RAISES(d.Joins().Add(c.alias, c.join, c.cond), EOnSQLHook, c.message);
    EXPECT_EQ(d.Joins().GetCount(), 2);
  }
  // The loop above names the base class EOnSQLHook; this line pins the specific class raised for a
  // blank condition.
  EXPECT_THROW(d.Joins().Add(u"B", u"j", u"  "), EOnSQLHookJoinsConditionIsEmpty);

  // A tweak has no alias, just its SQL text, so the text itself is what must not repeat.
  d.Joins().Tweak().Add(u"left join Z on 1=1");
  EXPECT_RAISES(d.Joins().Tweak().Add(u"left join Z on 1=1"), EOnSQLHookTweakSqlAlreadyExists,
                u"SQL pro připojení pomocí tweak join už existuje.");
  EXPECT_RAISES(d.Joins().Tweak().Add(u""), EOnSQLHookTweakSqlIsEmpty,
                u"SQL pro připojení pomocí tweak join nemůže být prázdné.");
  // Where conditions, unlike joins and tweaks, may repeat, and their outer spaces are kept. Two
  // adds give indexes 0 and 1, so index 2 is out of range.
  d.Where().Add(u" X=1 ");
  d.Where().Add(u" X=1 ");
  EXPECT_RAISES(d.Where().Add(u" "), EOnSQLHookWhereConditionIsEmpty, u"Podmínka nemůže být prázdná.");
  EXPECT_EQ(S8(d.Where().GetCondition(1)), " X=1 ");
  EXPECT_THROW(d.Where().GetCondition(2), EArgumentOutOfRangeException);
}

TEST(RollDynamicSQL, ClearKeepsTweaksClearAllDoesNot) {
  TRollSQL d;
  d.Joins().Add(u"A", u"j", u"c");
  d.Joins().Tweak().Add(u"t");
  d.Where().Add(u"w");
  // The tweaks hang under Joins but are a list of their own: clearing the joins leaves them, and
  // ClearAll is what empties all three lists.
  d.Joins().Clear();
  EXPECT_EQ(d.Joins().GetCount(), 0);
  EXPECT_EQ(d.Joins().Tweak().GetCount(), 1);
  d.ClearAll();
  EXPECT_EQ(d.Joins().Tweak().GetCount(), 0);
  EXPECT_EQ(d.Where().GetCount(), 0);
}

TEST(RollDynamicSQL, AddAndAssign) {
  TRollSQL src, dst;
  src.Where().Add(u"w1");
  src.Joins().Add(u"A", u"j", u"c");
  src.Joins().Tweak().Add(u"t");
  dst.Joins().Tweak().Add(u"old");
  // Assign replaces what the target held: the tweak "old" is gone and "t" stands alone at index 0.
  dst.Assign(src);
  EXPECT_EQ(dst.Joins().Tweak().GetCount(), 1);
  EXPECT_EQ(S8(dst.Joins().Tweak().GetSQL(0)), "t");
  // A second Add repeats the alias: the where condition came in first.
  EXPECT_THROW(dst.Add(src), EOnSQLHookJoinsAliasAlreadyExists);
  // Add is not all or nothing. One condition from Assign plus one from the failed Add makes 2,
  // while the joins stay at 1, so a caller that catches the exception keeps a partly extended
  // holder.
  EXPECT_EQ(dst.Where().GetCount(), 2);
  EXPECT_EQ(dst.Joins().GetCount(), 1);
}

std::vector<std::string> Names(const TZvParameters& p) {
  std::vector<std::string> r;
  for (int i = 0; i < p.Count(); ++i) r.push_back(S8(p.GetParam(i)->Name()));
  return r;
}

// Compares two holders piece by piece, in order. The counts are checked first because the loops
// index both sides by the counts of a, and a shorter b would raise out of range instead of giving
// false.
bool Same(TRollSQL& a, TRollSQL& b) {
  auto& ja = a.Joins();
  auto& jb = b.Joins();
  if (a.Where().GetCount() != b.Where().GetCount() || ja.GetCount() != jb.GetCount() ||
      ja.Tweak().GetCount() != jb.Tweak().GetCount())
    return false;
  for (int i = 0; i < a.Where().GetCount(); ++i)
    if (a.Where().GetCondition(i) != b.Where().GetCondition(i)) return false;
  for (int i = 0; i < ja.GetCount(); ++i)
    if (ja.GetAlias(i) != jb.GetAlias(i) || ja.GetJoinSQL(i) != jb.GetJoinSQL(i) ||
        ja.GetCondition(i) != jb.GetCondition(i))
      return false;
  for (int i = 0; i < ja.Tweak().GetCount(); ++i)
    if (ja.Tweak().GetSQL(i) != jb.Tweak().GetSQL(i)) return false;
  return true;
}

TEST(RollDynamicSQL, SavesAndLoadsItsKeys) {
  TRollSQL d;
  d.Where().Add(u"X.A = 1");
  d.Where().Add(u"X.B = 2");
  d.Joins().Add(u"F", u"join Firms F", u"F.ID = X.Firm_ID");
  d.Joins().Tweak().Add(u"left join Z on Z.ID = X.Z_ID");
  TZvParameters p;
  p.New<TZvStringParameter>(u"Other")->SetAsString(u"kept");
  // Saving appends after parameters it does not own. Numbers start at 1 for each kind, and a join
  // is spread over three parameters that share its number.
  d.SaveToParams(&p);
  EXPECT_EQ(Names(p), (std::vector<std::string>{"Other", "_RollDynamicSQLWhereCondition_1",
                                                "_RollDynamicSQLWhereCondition_2", "_RollDynamicSQLJoinsAlias_1",
                                                "_RollDynamicSQLJoinsJoinSQL_1", "_RollDynamicSQLJoinsCondition_1",
                                                "_RollDynamicSQLJoinsTweakSQL_1"}));
  TRollSQL back;
  back.LoadFromParams(&p, false);
  EXPECT_TRUE(Same(d, back));
}

TEST(RollDynamicSQL, ASaveReplacesAnEarlierOne) {
  TRollSQL three, one;
  for (auto w : {u"a", u"b", u"c"}) three.Where().Add(w);
  three.Joins().Add(u"A", u"j", u"c");
  one.Where().Add(u"only");
  TZvParameters p;
  // Saving must first remove the holder's earlier keys. Otherwise conditions 2 and 3 and the join
  // of the first save would remain and come back with the next load.
  three.SaveToParams(&p);
  one.SaveToParams(&p);
  EXPECT_EQ(Names(p), (std::vector<std::string>{"_RollDynamicSQLWhereCondition_1"}));
  TRollSQL back;
  back.LoadFromParams(&p, false);
  EXPECT_TRUE(Same(one, back));
}

TEST(RollDynamicSQL, LoadReadsJoinsThroughTheirAlias) {
  TZvParameters p;
  // Numbers need neither start at 1 nor be contiguous. Join 7 has an alias and a condition but no
  // join SQL, so it is skipped; join 2 is complete, and its lower-case key still matches.
  p.New<TZvStringParameter>(u"_RollDynamicSQLJoinsAlias_7")->SetAsString(u"Q");
  p.New<TZvStringParameter>(u"_RollDynamicSQLJoinsCondition_7")->SetAsString(u"1=1");
  p.New<TZvStringParameter>(u"_RollDynamicSQLJoinsAlias_2")->SetAsString(u"A");
  p.New<TZvStringParameter>(u"_rolldynamicsqljoinsjoinsql_2")->SetAsString(u"join T A");
  p.New<TZvStringParameter>(u"_RollDynamicSQLJoinsCondition_2")->SetAsString(u"A.ID = 1");
  p.New<TZvStringParameter>(u"_RollDynamicSQLWhereCondition_9")->SetAsString(u"w9");
  TRollSQL d;
  d.Where().Add(u"dropped");
  d.Joins().Tweak().Add(u"stays");
  // This load clears the where conditions, so "dropped" gives way to "w9", but the tweak added
  // beforehand survives because the parameters bring none.
  d.LoadFromParams(&p, false);
  ASSERT_EQ(d.Joins().GetCount(), 1);
  EXPECT_EQ(S8(d.Joins().GetJoinSQL(0)), "join T A");
  ASSERT_EQ(d.Where().GetCount(), 1);
  EXPECT_EQ(S8(d.Where().GetCondition(0)), "w9");
  EXPECT_EQ(d.Joins().Tweak().GetCount(), 1);
  // Only the where conditions were cleared: the held join repeats.
  EXPECT_THROW(d.LoadFromParams(&p, false), EOnSQLHookJoinsAliasAlreadyExists);
  // Both directions assert on a null parameter list, whatever the second argument of the load is.
  EXPECT_THROW(d.LoadFromParams(nullptr, true), EAssertionFailed);
  EXPECT_THROW(d.SaveToParams(nullptr), EAssertionFailed);
}

}  // namespace

namespace {

// A roll-specific filter and a parts provider as a roll hands them on.
struct TFakeFilter : TInterfacedObject, IZvRollSpecificFilter, IZvSQLPartsProvider {
  bool CanProcess(TZvParameter*) override { return true; }
  // The filter's SQL and the parts provider share one body: GetSQL passes just ADSQL on to
  // Provide, which is why the test may hand in null for the other arguments.
  void GetSQL(TZvParameter*, TZvRollDynamicSQL* ADSQL, TZvParameters*, TZvParameters*) override { Provide(ADSQL); }
  UnicodeString GetDescription() override { return u"Pobočky"; }
  bool IsAlwaysProcess() override { return false; }
  void GetSpecificFiltersTests(const IRef<IZvList<IRef<IRc<TZvParameters>>>>& ATests) override {
    ATests->Add(TRc<TZvParameters>::New(new TZvParameters));
  }
  void Provide(TZvRollDynamicSQL* ADSQL) override { ADSQL->Joins().Add(u"B", u"join Branches B", u"B.ID = X.B_ID"); }
};

TEST(RollDynamicSQL, SpecificFiltersFillTheHolder) {
  IRef<IZvSpecificFiltersList> filters(MakeObj<TZvSpecificFiltersList>());
  filters->Add(IRef<IZvRollSpecificFilter>(MakeObj<TFakeFilter>()));
  ASSERT_EQ(filters->GetCount(), 1);
  TZvRollDynamicSQL d;
  // The holder starts empty, so the join that Provide adds is at index 0 under alias B.
  filters->GetItem(0)->GetSQL(nullptr, &d, nullptr, nullptr);
  EXPECT_EQ(S8(d.Joins().GetAlias(0)), "B");
  auto tests = CFxCollectionsFactory<IRef<IRc<TZvParameters>>>::NewList();
  filters->GetItem(0)->GetSpecificFiltersTests(tests);
  EXPECT_EQ(tests->GetCount(), 1);
  EXPECT_THROW(filters->GetItem(1), EArgumentOutOfRangeException);
}

}  // namespace
