// The tweak join: the union of filter parts joined to the main alias, its
// saved form and its identity hash.
#include "TestSupport.h"
#include "ZALShaHash.h"
#include "iDynamicSQLInternals.h"
#include "iZRLStrings.h"

namespace {

// Tests the join on its own, without a statement or a database: Tweak builds one from texts and
// types, and the tests read back its SQL, saved text, hash and remaining parts. TweakTexts writes
// every part as text/type, so that a single comparison covers text, type and order.
IRef<TZvTweakJoin> Tweak(const std::vector<std::pair<UnicodeString, TZvTweakType>>& AParts) {
  IRef<TZvTweakJoin> t = MakeObj<TZvTweakJoin>();
  for (const auto& p : AParts) t->Add(p.first, p.second);
  return t;
}

std::vector<UnicodeString> TweakTexts(const IRef<TZvTweakJoin>& ATweak) {
  std::vector<UnicodeString> r;
  for (const TZvTweakJoin::TStoreItem& i : ATweak->Unions()) r.push_back(i.fUnionSQL + u"/" + IntToStr(i.fType));
  return r;
}

}  // namespace

TEST(TweakJoin, JoinsTheUnionOfItsPartsToTheMainAlias) {
  IRef<TZvTweakJoin> t = Tweak({{u"P1", gbhtScripting}, {u"P2", gbhtSpecfilters}});
  // UNION ALL keeps repeats, and the HAVING number is the count of parts, so the join keeps what
  // all parts return. If each part returns an ID once, one found by both P1 and P2 makes two rows
  // and passes; one found by P1 alone makes one row and drops out.
  EXPECT_EQ(t->SQLJoin(u"M"),
            u"JOIN (SELECT Parent_ID FROM (\r\n--unioncnd\r\nP1\r\nUNION ALL\r\n--unioncnd\r\nP2\r\n) "
            u"FASTSEARCHFILTERUNION GROUP BY Parent_ID HAVING COUNT(*) = 2) FASTSEARCHFILTER ON M.ID = "
            u"FASTSEARCHFILTER.Parent_ID");
  // Each text and each type number is closed by the separator, the last one too; Load relies on
  // that.
  EXPECT_EQ(t->Save(), u"P1|DeLiM|0|DeLiM|P2|DeLiM|2|DeLiM|");

  IRef<TZvTweakJoin> none = Tweak({});
  EXPECT_EQ(none->SQL(), u"");
  EXPECT_EQ(none->SQLJoinTable(), u"");
  EXPECT_EQ(none->SQLJoin(u"M"), u"");
  EXPECT_EQ(none->Save(), u"");
}

TEST(TweakJoin, PartsAreUniquePerTypeAndClearedByType) {
  IRef<TZvTweakJoin> t = Tweak({{u"P1", gbhtScripting}, {u"P1", gbhtFulltext}, {u"P2", gbhtSpecfilters}});
  EXPECT_EQ(t->Unions().size(), 3u) << "one text under two types is two parts";
  try {
    t->Add(u"P1", gbhtScripting);
    FAIL() << "a repeated part";
  } catch (const EUnionAlreadyExists& e) {
    EXPECT_EQ(e.Message(), u"Union se SQL P1 už existuje");
  }
  t->Add(u"P3", gbhtSpecfilters);
  t->Add(u"P4", gbhtScripting);
  // Clearing by type takes P2 and the later P3, while the rest keep their order.
  t->Clear(gbhtSpecfilters);
  EXPECT_EQ(TweakTexts(t), (std::vector<UnicodeString>{u"P1/0", u"P1/1", u"P4/0"}));
  t->ClearAll();
  EXPECT_TRUE(t->Unions().empty());
}

TEST(TweakJoin, HashCoversTheTextsInOrderOnly) {
  const UnicodeString h = Tweak({{u"P1", gbhtScripting}, {u"P2", gbhtSpecfilters}})->GetIdentHash();
  // The fixed value also catches a change that would alter all hashes alike and pass the
  // comparisons below.
  EXPECT_EQ(h, u"5Vbz5FcACLqr3sCwUW+xcrEk3L5OS+WM+5Ti3v/IDjk=");
  EXPECT_EQ(Tweak({{u"P1", gbhtFulltext}, {u"P2", gbhtFulltext}})->GetIdentHash(), h);
  EXPECT_NE(Tweak({{u"P2", gbhtScripting}, {u"P1", gbhtSpecfilters}})->GetIdentHash(), h);
  // Omega has no place in code page 1250: it must not hash as "?".
  EXPECT_NE(Tweak({{u"SELECT '\u03A9'", gbhtScripting}})->GetIdentHash(),
            Tweak({{u"SELECT '?'", gbhtScripting}})->GetIdentHash());
  // Czech letters are written in code page 1250.
  EXPECT_EQ(ZvDynSqlIdentHash(u"\u010d\r\n"), ZRLBase64::EncodeBase64(ZALShaHash::HashOfBytes({0xE8, 0x0D, 0x0A}, aSHA256)));
}

TEST(TweakJoin, LoadRestoresOnlyPlainSelects) {
  IRef<TZvTweakJoin> saved = Tweak({{u"SELECT ID AS Parent_ID FROM A", gbhtScripting},
                                    {u"SELECT Parent_ID FROM B WHERE X = 'a|b'", gbhtSpecfilters}});
  IRef<TZvTweakJoin> loaded = Tweak({{u"old", gbhtFulltext}});
  // The lone bar inside 'a|b' must not split the text; only the full separator does. The part
  // "old" is replaced, not kept.
  loaded->Load(saved->Save());
  EXPECT_EQ(TweakTexts(loaded), TweakTexts(saved));
  EXPECT_EQ(loaded->GetIdentHash(), saved->GetIdentHash());

  // The type x stops the load at the second part, so SELECT 3 is not reached.
  EXPECT_THROW(loaded->Load(u"SELECT 1|DeLiM|0|DeLiM|SELECT 2|DeLiM|x|DeLiM|SELECT 3|DeLiM|0|DeLiM|"), EConvertError);
  EXPECT_EQ(TweakTexts(loaded), std::vector<UnicodeString>{u"SELECT 1/0"}) << "parts before the bad type stay";

  try {
    loaded->Load(u"SELECT 1|DeLiM|0|DeLiM|SELECT 1; DELETE FROM T|DeLiM|0|DeLiM|");
    FAIL() << "a second statement in a part";
  } catch (const EZvTweakJoin& e) {
    EXPECT_NE(e.Message().find(u"SELECT 1; DELETE FROM T"), UnicodeString::npos);
  }
  EXPECT_EQ(TweakTexts(loaded), std::vector<UnicodeString>{u"SELECT 1/0"});
  EXPECT_THROW(loaded->Load(u"DELETE FROM T|DeLiM|0|DeLiM|"), EZvTweakJoin);
  // Loaded parts are held to the same uniqueness as added ones.
  EXPECT_THROW(loaded->Load(u"SELECT 1|DeLiM|0|DeLiM|SELECT 1|DeLiM|0|DeLiM|"), EUnionAlreadyExists);
  loaded->Load(u"SELECT 1|DeLiM|0");
  EXPECT_TRUE(loaded->Unions().empty()) << "no closing separator, no part";
}
