// The joins and the FROM part of a prepared data set.
#include "PrepareRig.h"
#include "Roll.Interfaces.h"
#include "iBusinessObjects.h"
#include "uDynamicSQLJoins.h"
#include "uRepObj.h"

namespace {

using Joins = PrepareRig;

// The definition names kFirmClass on an alias, while the table name is stored under kFirmPersist.
// PersistObject leads from the first to the second.
const TGUID kFirmClass{0x5A5A0030, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x30}};
const TGUID kFirmPersist{0x5A5A0031, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x31}};

constexpr const char16_t* kFirmJoin = u"LEFT JOIN FIRMS F ON F.ID = A.Firm_ID";
// Refers to F, so whoever needs C also needs kFirmJoin, and needs it earlier in the text.
constexpr const char16_t* kCountryJoin = u"LEFT JOIN COUNTRY C ON C.ID = F.Country_ID";

// A link that hands roll-filter joins and tweak texts to the preparation.
class RollJoinsLink : public TZvConditionLink {
 public:
  // The counter gives each link its own ID, so two of them can sit in one statement. The
  // description is a member because the base is handed its address.
  RollJoinsLink() {
    fDesc.ID = u"Roll" + IntToStr(++fMade);
    SetDynamicSQLConditionDesc(&fDesc);
  }
  // Reads Joined and Tweaks anew at each call, so a test can change them between two preparations
  // of the same statement.
  void Provide(TZvRollDynamicSQL* ADSQL) override {
    for (const auto& [alias, join] : Joined) ADSQL->Joins().Add(alias, join, u"1=1");
    for (const UnicodeString& t : Tweaks) ADSQL->Joins().Tweak().Add(t);
  }
  std::vector<std::pair<UnicodeString, UnicodeString>> Joined;
  std::vector<UnicodeString> Tweaks;

 private:
  TZvDynamicSQLConditionDesc fDesc;
  static inline int fMade = 0;
};

// Stores a chain of aliases: A has no join, F hangs on A, C hangs on F, and B has a blank join.
// The optional ROWS data set shares the text but defines no aliases of its own.
void StoreAliases(PrepareRig& R, const UnicodeString& ASQL, bool ASecondDataSet = false) {
  R.Limit = 0;
  R.Store(kStmtDefinition, [&](TZvDynamicSQLDescriptor& d) {
    TZvDynamicSQLDatasetDesc* main = PrepareRig::DataSet(d, u"MAIN", ASQL);
    PrepareRig::Field(main, u"ID", u"A.ID");
    PrepareRig::Alias(main, u"A", UnicodeString());
    PrepareRig::Alias(main, u"F", kFirmJoin);
    PrepareRig::Alias(main, u"C", kCountryJoin);
    PrepareRig::Alias(main, u"B", u"  ");
    if (ASecondDataSet) PrepareRig::Field(PrepareRig::DataSet(d, u"ROWS", ASQL), u"ID", u"A.ID");
  });
}

// An alias class stored through the persistence class APersist (none when
// null).
class PersistObject : public TTestStatementClassObject, public virtual IZvBusinessPersistence {
 public:
  explicit PersistObject(const TGUID& APersist) : fPersist(APersist) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    // Answers the persistence interface here and leaves other requests to the base class.
    OLVAR_TEST_ANSWER(IZvBusinessPersistence)
    return TTestStatementClassObject::QueryInterface(iid, obj);
  }
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return fPersist; }

 private:
  TGUID fPersist;
};

// Returns the link so that the caller can still fill Joined and Tweaks after adding it; they are
// first needed when the statement is prepared.
IRef<RollJoinsLink> AddRollLink(const IRef<IZvDynamicSQL>& AStatement) {
  IRef<RollJoinsLink> l = MakeObj<RollJoinsLink>();
  IntfCast<IZvDynamicSQLLinksMakerInternal>(AStatement->GetResolver())->LinksAdd(IRef<IZvConditionLink>(l));
  return l;
}

TEST_F(Joins, AJoinComesWithTheJoinsItNeedsOnce) {
  const struct {
    const char16_t* SQL;
    const char16_t* Joins;
  } cases[] = {
      {u"SELECT A.ID FROM T A {JOIN} WHERE C.Name = 'x'", u"LEFT JOIN FIRMS F ON F.ID = A.Firm_ID\r\n"
                                                         u"LEFT JOIN COUNTRY C ON C.ID = F.Country_ID"},
      {u"SELECT A.ID FROM T A {join} WHERE C.Name = F.Name", u"LEFT JOIN FIRMS F ON F.ID = A.Firm_ID\r\n"
                                                            u"LEFT JOIN COUNTRY C ON C.ID = F.Country_ID"},
      {u"SELECT A.ID FROM T A {JOIN} WHERE B.X = 1", u""},
      {u"SELECT A.ID FROM T A {JOIN}", u""},
  };
  // In the first case the text names only C, but C's join mentions F, so F is pulled in and placed
  // before it. In the second F is both named and needed, and still comes once. A blank join, or no
  // alias beyond A, leaves the mark empty.
  for (const auto& c : cases) {
    StoreAliases(*this, c.SQL);
    IRef<IZvDynamicSQL> s = New();
    PrepareMain(s, u"ID");
    EXPECT_EQ(SqlOf(s), StringReplace(c.SQL, u"{JOIN}", c.Joins, rfReplaceAll | rfIgnoreCase)) << S8(c.SQL);
  }
}

TEST_F(Joins, AJoinLinkFollowsTheJoinsItNeeds) {
  // A link whose selection goes in as a join (as a long selection list does).
  class JoinLink : public TZvConditionLink {
   public:
    JoinLink() {
      fDesc.ID = u"JoinLink";
      SetDynamicSQLConditionDesc(&fDesc);
    }
    // This target sends the link's value to {JOIN} instead of the WHERE part.
    TZvConditionLinkTarget GetLinkTarget() override { return cltJoin; }
    // Mentions F, which the statement's text does not, so F's join can only come in through this
    // value.
    UnicodeString GetValue() override { return u"JOIN X ON X.Firm_ID = F.ID"; }
    bool GetUsed() override { return Used; }
    bool Used = true;

   private:
    TZvDynamicSQLConditionDesc fDesc;
  };
  StoreAliases(*this, u"SELECT A.ID FROM T A {JOIN}");
  IRef<IZvDynamicSQL> s = New();
  IRef<JoinLink> j = MakeObj<JoinLink>();
  IntfCast<IZvDynamicSQLLinksMakerInternal>(s->GetResolver())->LinksAdd(IRef<IZvConditionLink>(j));
  PrepareMain(s, u"ID");
  // F's join stands before the link's, since X is joined on F.ID.
  EXPECT_EQ(SqlOf(s), u"SELECT A.ID FROM T A LEFT JOIN FIRMS F ON F.ID = A.Firm_ID\r\nJOIN X ON X.Firm_ID = F.ID");
  j->Used = false;
  PrepareMain(s, u"ID");
  // With the link unused, F is no longer needed either and both joins disappear.
  EXPECT_EQ(SqlOf(s), u"SELECT A.ID FROM T A ");
}

TEST_F(Joins, RollFilterJoinsAndTheTweakJoin) {
  StoreAliases(*this, u"SELECT A.ID FROM T A {JOIN} WHERE R.X = 1 AND S.Y = 2", true);
  IRef<IZvDynamicSQL> s = New();
  IRef<RollJoinsLink> roll = AddRollLink(s);
  // The text uses R but not Q, so just one of the two joins may appear. S is also used, but
  // neither the definition nor a link knows it, and that alone is no error.
  roll->Joined = {{u"R", u"JOIN RT R ON R.ID = A.R_ID"}, {u"Q", u"JOIN QT Q ON Q.ID = A.Q_ID"}};
  roll->Tweaks = {u"SELECT P.ID FROM P"};
  TZvParameters map;
  map.NewFromDataType(dtString, u"MAIN")->SetAsString(u"ID");
  map.NewFromDataType(dtString, u"ROWS")->SetAsString(u"ID");
  s->Prepare(&map, nullptr);
  const UnicodeString first = SqlOf(s);
  // Takes the tweak join from the statement itself, so the expectations below don't depend on how
  // it is worded.
  const UnicodeString tweak = IntfCast<IZvTweakJoin>(s)->SQLJoin(s->GetMainAlias());
  ASSERT_FALSE(tweak.empty());
  // The tweak join first, then the roll filter's join the text uses; the
  // unused one is left out.
  EXPECT_EQ(first, u"SELECT A.ID FROM T A " + tweak + u"\r\nJOIN RT R ON R.ID = A.R_ID WHERE R.X = 1 AND S.Y = 2");
  // The other data set gets the tweak join too, without the roll filter's
  // join of MAIN, and the tweak text is not added twice.
  EXPECT_EQ(SqlOf(s, 1), u"SELECT A.ID FROM T A " + tweak + u" WHERE R.X = 1 AND S.Y = 2");
  // Asking again must not change the answer, as the same join was pasted into both data sets.
  EXPECT_EQ(IntfCast<IZvTweakJoin>(s)->SQLJoin(s->GetMainAlias()), tweak);
  // A second preparation does not add the tweak text again.
  s->Prepare(&map, nullptr);
  EXPECT_EQ(SqlOf(s), first);

  // An alias of the definition, or one joined already, is refused.
  roll->Joined = {{u"f", u"JOIN FF f ON 1=1"}};
  // The link says f and the definition F: aliases clash regardless of case. The message quotes the
  // definition's join.
  EXPECT_EQ(Message([&] { s->Prepare(&map, nullptr); }),
            "Alias f je již obsažen v systémové definici (LEFT JOIN FIRMS F ON F.ID = A.Firm_ID).");
  // A failed preparation clears the flag, although the two before it succeeded.
  EXPECT_FALSE(s->GetPrepared());
  roll->Joined = {{u"S", u"JOIN ST S ON 1=1"}};
  // Both roll links stay in the statement and now offer S with different joins, so the clash is
  // between two links and not with the definition.
  AddRollLink(s)->Joined = {{u"S", u"JOIN ST2 S ON 1=1"}};
  EXPECT_EQ(Message([&] { s->Prepare(&map, nullptr); }), "Alias S je již definován jinou podmínkou.");
}

TEST_F(Joins, FromTakesTheTableOfAliasA) {
  // The class of alias A is stored in FIRMS.
  TZvPersistSQLClassDescriptor persist(app.Context());
  ASSERT_TRUE(persist.Open(kFirmPersist, toWriteOnly));
  persist.TableName = u"FIRMS";
  // The table name has to be written out before a preparation can read it.
  persist.Flush();
  // The object space finds the class by its packed GUID, the same form the alias stores below.
  space->Objects[ZRLGuid::Pack(kFirmClass)] = MakeObj<PersistObject>(kFirmPersist);

  const struct {
    const char16_t* Alias;
    const char16_t* SQL;
    const char16_t* Expected;
  } cases[] = {
      {u"A", u"SELECT A.ID FROM {FROM} WHERE 1=1", u"SELECT A.ID FROM FIRMS A WHERE 1=1"},
      {u"a", u"SELECT A.ID FROM {FROM}", u"SELECT A.ID FROM  A"},
      {u"A", u"SELECT A.ID FROM {from}", u"SELECT A.ID FROM {from}"},
  };
  for (const auto& c : cases) {
    Limit = 0;
    Store(kStmtDefinition, [&](TZvDynamicSQLDescriptor& d) {
      TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", c.SQL);
      Alias(main, c.Alias, UnicodeString(), ZRLGuid::Pack(kFirmClass));
    });
    IRef<IZvDynamicSQL> s = New();
    s->Prepare();
    // Both the alias and the mark are matched by exact case. Alias a does not count as A, so the
    // table name stays empty and two spaces remain, and {from} is left in the text as it is.
    EXPECT_EQ(SqlOf(s), c.Expected) << S8(c.Alias);
  }
  // A class without a table.
  const TGUID bare{0x5A5A0032, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x32}};
  Store(kStmtDefinition, [&](TZvDynamicSQLDescriptor& d) {
    Alias(DataSet(d, u"MAIN", u"SELECT A.ID FROM {FROM}"), u"A", UnicodeString(), ZRLGuid::Pack(bare));
  });
  // The empty GUID means that the class has no persistence class and so no table. {FROM} then
  // raises an error that names the packed class.
  space->Objects[ZRLGuid::Pack(bare)] = MakeObj<PersistObject>(TGUID{});
  IRef<IZvDynamicSQL> s = New();
  EXPECT_EQ(Message([&] { s->Prepare(); }), "Tabulka pro " + S8(ZRLGuid::Pack(bare)) + " není definována!");
}

}  // namespace
