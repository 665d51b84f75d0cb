// The resolver: its build steps, WHERE and ORDER BY parts, look-ups, sort
// crates, identity hash, preparation and the runtime filters' facets.
#include "ResolverRig.h"
#include "ZvErrorSupport.h"
#include "iZRLDataSetSorter.h"
#include "uDynamicSQLOrderLink.h"

namespace {

using Resolver = ResolverRig;

// Records what a sort crate receives.
class ResCrate : public TInterfacedObject, public virtual IZRLFieldsSortCrate {
 public:
  // The count is the number of Add calls seen so far, so a refill of the same crate would add to
  // it instead of starting over.
  int GetCount() override { return static_cast<int>(Added.size()); }
  IRef<IZRLFldSortProps> GetItems(int) override { return nullptr; }
  // Each call becomes one text, the name plus a sign: K1 with a descending order is kept as "K1-".
  // Every sorting other than dssAscending gets the minus, and the third argument is dropped.
  void Add(const UnicodeString& AName, TZRLDatasetSorting ASorting, const UnicodeString&) override {
    Added.push_back(AName + (ASorting == dssAscending ? u"+" : u"-"));
  }
  std::vector<UnicodeString> Added;
};

// One statement is built four times with Release between the builds, because each build must start
// from the descriptor and not from the resolver before it. Only the descriptor, the roll flag and
// the class registry change from one build to the next.
TEST_F(Resolver, BuildStepsByStatementKind) {
  space->Main->Supports = true;
  classes->Known.insert(ZRLGuid::Pack(kResMainClass));
  Condition(statement, u"C1", {{ckSingle, u"A.Name = {:VALUE}"}});
  TZvDynamicSQLConditionDesc* sk = Condition(statement, u"SK", {{ckSingle, u"A.X = {:VALUE}"}});
  // The condition is limited to the Slovak legislative, so SK is in the descriptor but in none of
  // the expected link lists.
  sk->SetLegislatives(CFxLocalization::KindBit(CFxLocalization::lkSlovak));
  Key(statement, u"Code", u"A.Code");

  IRef<TZvDynamicSQLResolver> full = Build(statement);
  // The links of the definition come first and the generated ones after them. The checks below
  // rely on this: index 2 is IncludeRevisions.
  EXPECT_EQ(LinkIDs(full), (std::vector<UnicodeString>{u"C1", u"UserDynSQLCondition", u"IncludeRevisions"}));
  // Code is the only stored key; Revision and ID are added by the build. That gives three orders,
  // of which two count as hidden.
  EXPECT_EQ(OrderIDs(full), (std::vector<UnicodeString>{u"Code", u"Revision", u"ID"}));
  EXPECT_EQ(full->LinkByID(u"includerevisions"), full->GetLinks(2));
  EXPECT_EQ(full->GetLinks(2)->GetFinalSQL(), u"('N' = 'A') OR (('N' = 'N') AND (A.Revided_ID IS NULL))");
  EXPECT_EQ(full->GetOrders(2)->GetSQL(), u"A.ID");
  EXPECT_EQ(full->GetOrderHiddenCount(), 2);
  // With three links, 3 is the first index past the end; -1 tries the lower bound on the orders.
  // Both ends must assert and not return null.
  EXPECT_THROW(full->GetLinks(3), EAssertionFailed);
  EXPECT_THROW(full->GetOrders(-1), EAssertionFailed);
  Release(statement);

  // With the second argument true, the user expression, IncludeRevisions and the Revision order
  // are left out, while C1, Code and the generated ID order stay.
  IRef<TZvDynamicSQLResolver> roll = Build(statement, true);
  EXPECT_EQ(LinkIDs(roll), std::vector<UnicodeString>{u"C1"});
  EXPECT_EQ(OrderIDs(roll), (std::vector<UnicodeString>{u"Code", u"ID"}));
  Release(statement);

  // The ID order needs the class registry's yes and no order "ID" of its own.
  classes->Known.clear();
  EXPECT_EQ(OrderIDs(Build(statement, true)), std::vector<UnicodeString>{u"Code"});
  Release(statement);
  // The class is made known again, so the single ID found below can't be explained by the
  // registry's answer: the stored key alone keeps the generated one out.
  classes->Known.insert(ZRLGuid::Pack(kResMainClass));
  Key(statement, u"ID", u"A.ID DESC");
  IRef<TZvDynamicSQLResolver> own = Build(statement, true);
  EXPECT_EQ(OrderIDs(own), (std::vector<UnicodeString>{u"Code", u"ID"}));
  // The SQL shows which ID won. The generated order would read "A.ID", as in the first build.
  EXPECT_EQ(own->GetOrders(1)->GetSQL(), u"A.ID DESC");
}

TEST_F(Resolver, UserExpressionLinksPerDataSet) {
  // ROWS carries the {ANDWHERE} mark and PLAIN has none. The mark decides whether a data set can
  // take a user expression at all.
  DataSet(statement, u"ROWS", u"SELECT B.ID FROM R B WHERE 1=1 {ANDWHERE}");
  DataSet(statement, u"PLAIN", u"SELECT C.ID FROM P C");
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  // Of the four calls only the first adds a link: the second names the same data set in another
  // case, PLAIN has no mark and NONE is no data set. The new link's ID ends in 1, the index of
  // ROWS, so it differs from the one of MAIN.
  r->CreateUserDynSQLConditionLinkForDataset(u"rows");
  r->CreateUserDynSQLConditionLinkForDataset(u"ROWS");
  r->CreateUserDynSQLConditionLinkForDataset(u"PLAIN");
  r->CreateUserDynSQLConditionLinkForDataset(u"NONE");
  EXPECT_EQ(LinkIDs(r), (std::vector<UnicodeString>{u"UserDynSQLCondition", u"UserDynSQLCondition1"}));
  EXPECT_EQ(r->GetLinks(1)->GetDataset(), 1);
  EXPECT_EQ(r->GetLinks(0)->GetDataType(), ctDynUserSQL);
}

// Each condition stands for one reason to be in or out: A1 and B1 are plain, J becomes a join, R
// is a replacement link, O belongs to data set 1, K is a child of J, U is never used and S is used
// for security only.
TEST_F(Resolver, WherePartCollectsTheUsedTopLevelLinksOfTheDataSet) {
  Condition(statement, u"A1", {{ckSingle, u"a = {:VALUE}"}});
  // The line break checks the clean-up of the text: CR and LF together become one space, which
  // gives "b = '2'" in the result.
  Condition(statement, u"B1", {{ckSingle, u"b =\r\n{:VALUE}"}});
  Condition(statement, u"J", {{ckSingle, u"j = {:VALUE}"}});
  Condition(statement, u"R", {{ckSingle, u"r = {:VALUE}"}}, ctString, {u"ReplacementLink=1"});
  Condition(statement, u"O", {{ckSingle, u"o = {:VALUE}"}})->DataSet = 1;
  Condition(statement, u"K", {{ckSingle, u"k = {:VALUE}"}})->ParentID = u"J";
  Condition(statement, u"U", {{ckSingle, u"u = {:VALUE}"}});
  Condition(statement, u"S", {{ckSingle, u"s = {:VALUE}"}});
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  UnicodeString sql;
  EXPECT_EQ(r->GetWherePart(0, sql), u"") << "nothing used";
  Use(r->LinkByID(u"A1"), u"'1'");
  EXPECT_EQ(r->GetWherePart(0, sql), u"a = '1'") << "one piece unwrapped";
  Use(r->LinkByID(u"B1"), u"'2'");
  for (const char16_t* id : {u"J", u"R", u"O", u"K"}) Use(r->LinkByID(id), u"'x'");
  // J is used like the others, so only its join target can keep "j = 'x'" out of the WHERE part.
  r->LinkByID(u"J")->SetLinkTarget(cltJoin);
  Use(r->LinkByID(u"S"), u"'s'");
  // GetUsed turns false for such a link, yet its text must still reach the WHERE part. A filter on
  // GetUsed alone would lose the security condition.
  r->LinkByID(u"S")->SetUsedForSecurity(true);
  EXPECT_FALSE(r->LinkByID(u"S")->GetUsed()) << "used for security only";
  // From two pieces on, each piece gets its own parentheses before the AND, so an OR inside one
  // condition can't change the meaning of the others.
  EXPECT_EQ(r->GetWherePart(0, sql), u"(a = '1') AND (b = '2') AND (s = 's')");
  EXPECT_EQ(sql, u"");
  // Data set 1 sees only O, and a single piece again stays without parentheses.
  EXPECT_EQ(r->GetWherePart(1, sql), u"o = 'x'");
  // The links are still used at this point; the statement's NoSelect alone empties the part.
  statement->NoSelect = true;
  EXPECT_EQ(r->GetWherePart(0, sql), u"");
}

TEST_F(Resolver, OrderPartSortsByRankAndDropsRepeatedColumns) {
  Key(statement, u"K1", u"A.One");
  Key(statement, u"K2", u"A.Two");
  Key(statement, u"K3", u"A.Three\r\n");
  Key(statement, u"K4", u"A.One");
  // K4 repeats the column of K1 so that one of the two has to be dropped.
  Key(statement, u"D", u"A.Other", 1);
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  EXPECT_EQ(r->GetOrderPart(0), u"");
  // K1, K2 and K3 get ranks 3, 1 and 2, so the expected sequence is K2, K3, K1 and differs from
  // the order of definition.
  const int32_t ranks[] = {3, 1, 2};
  for (int i = 0; i < 3; ++i) {
    r->GetOrders(i)->SetUsedKind(okAscending);
    r->GetOrders(i)->SetOrder(ranks[i]);
  }
  r->GetOrders(3)->SetUsedKind(okDescending);
  // Rank 4 puts K4 behind K1. The earlier "A.One ASC" wins and K4 is dropped, although its
  // direction is the opposite one.
  r->GetOrders(3)->SetOrder(4);
  r->GetOrders(4)->SetUsedKind(okAscending);
  // The two spaces after A.Three come from the line break in the key's SQL, replaced by one space,
  // and the space before ASC.
  EXPECT_EQ(r->GetOrderPart(0), u"A.Two ASC,A.Three  ASC,A.One ASC");
  EXPECT_EQ(r->GetOrderPart(1), u"A.Other ASC");

  // The first entry for a column wins, whatever its direction or case. The other rows guard the
  // comparison: cutting "DESC" out as plain text would turn A.DESCRIPTION into A.RIPTION, and
  // commas inside a function call or a quoted text must not split an entry. Entries with a NULLS
  // clause are kept even when the column repeats.
  const struct {
    const char16_t* In;
    const char16_t* Out;
  } lists[] = {
      {u"A.Name ASC,A.Name DESC", u"A.Name ASC"},
      {u"A.DESCRIPTION ASC,A.RIPTION ASC", u"A.DESCRIPTION ASC,A.RIPTION ASC"},
      {u"A.Name ASC NULLS FIRST,a.name DESC NULLS LAST", u"A.Name ASC NULLS FIRST,a.name DESC NULLS LAST"},
      {u"COALESCE(A.X, A.Y) ASC,A.X ASC", u"COALESCE(A.X, A.Y) ASC,A.X ASC"},
      {u"CASE WHEN A.T = ',' THEN 1 END ASC,A.T DESC", u"CASE WHEN A.T = ',' THEN 1 END ASC,A.T DESC"},
      {u"A.X,A.Y,a.x desc", u"A.X,A.Y"},
  };
  for (const auto& c : lists) EXPECT_EQ(TZvDynamicSQLResolver::CreateUniqueListOrderBy(c.In), c.Out) << S8(c.In);
}

TEST_F(Resolver, SingleKeysMode) {
  statement->Descriptor.SingleKeys = true;
  IRef<TZvDynamicSQLResolver> none = Build(statement);
  // A statement without a key can't be ordered in this mode, so the order part raises 2913 instead
  // of returning an empty text.
  ZvError e = RaisedZvError([&] { none->GetOrderPart(0); });
  EXPECT_EQ(e.ErrorCode(), 2913);
  EXPECT_EQ(e.Message(), u"Musí být definován alespoň jeden klíč v režimu SingleKeys.");
  Release(statement);

  Key(statement, u"K1", u"A.One");
  Key(statement, u"K2", u"A.Two");
  // The key sits on data set 1, which this mode forbids. Its label is what the message of 2912
  // shows in parentheses.
  Key(statement, u"Číslo", u"B.Num", 1)->DisplayLabel = u"Číslo";
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  EXPECT_EQ(r->GetOrderPart(0), u"A.One ASC NULLS FIRST") << "no used key: the first ascending";
  r->GetOrders(1)->SetUsedKind(okDescending);
  r->GetOrders(2)->SetUsedKind(okAscending);
  // The used K2 replaces the fallback to the first key, and descending turns NULLS FIRST into
  // NULLS LAST. The used key on data set 1 does not disturb the part of MAIN; the error comes only
  // when data set 1 is asked for.
  EXPECT_EQ(r->GetOrderPart(0), u"A.Two DESC NULLS LAST");
  e = RaisedZvError([&] { r->GetOrderPart(1); });
  EXPECT_EQ(e.ErrorCode(), 2912);
  EXPECT_EQ(e.Message(), u"Klíče není dovoleno definovat na jiné datasety než MAIN v režimu SingleKeys (Číslo).");
}

TEST_F(Resolver, SortCrateAndIdentityHash) {
  Condition(statement, u"C1", {{ckSingle, u"A.Name = {:VALUE}"}});
  Key(statement, u"K1", u"A.One");
  Key(statement, u"K2", u"A.Two");
  Key(statement, u"K3", u"A.Three");
  // Both resolvers get their state through this one lambda, so any difference in the hash must
  // come from the build. K3 has rank 1, K1 rank 2, and K2 stays unused.
  auto setUp = [&](const IRef<TZvDynamicSQLResolver>& AResolver) {
    Use(AResolver->LinkByID(u"C1"), u"'x'");
    AResolver->OrderById(u"K1")->SetUsedKind(okDescending);
    AResolver->OrderById(u"K1")->SetOrder(2);
    AResolver->OrderById(u"K3")->SetUsedKind(okAscending);
    AResolver->OrderById(u"K3")->SetOrder(1);
  };
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  setUp(r);
  IRef<ResCrate> crate = MakeObj<ResCrate>();
  IRef<IZRLFieldsSortCrate> c(crate);
  r->FillSortCrate(c);
  // Only used orders reach the crate, sorted by rank and not by definition: K3 first, then K1,
  // without K2.
  EXPECT_EQ(crate->Added, (std::vector<UnicodeString>{u"K3+", u"K1-"}));

  IRef<ResStatement> other = MakeObj<ResStatement>(app.Context());
  others.push_back(other);
  other->ObjectSpace = space;
  TZvDynamicSQLDatasetDesc* m = DataSet(other, u"MAIN", main->SQL);
  m->NewAlias()->Alias = u"A";
  Condition(other, u"C1", {{ckSingle, u"A.Name = {:VALUE}"}});
  // The keys are first made with SQL such as "A.K1"; the three lines below replace it with the
  // columns of the first statement, so the two definitions match in content while sharing no key
  // object.
  for (const char16_t* k : {u"K1", u"K2", u"K3"}) Key(other, k, u"A." + UnicodeString(k));
  other->Descriptor.Keys(0)->SQL = u"A.One";
  other->Descriptor.Keys(1)->SQL = u"A.Two";
  other->Descriptor.Keys(2)->SQL = u"A.Three";
  IRef<TZvDynamicSQLResolver> o = Build(other);
  setUp(o);
  const UnicodeString hash = r->GetIdentHash();
  EXPECT_EQ(o->GetIdentHash(), hash) << "one state, one hash";
  // A changed value with the same links and orders must give another hash, since it selects other
  // rows.
  o->LinkByID(u"C1")->SetValue(u"'y'");
  EXPECT_NE(o->GetIdentHash(), hash);
  o->LinkByID(u"C1")->SetValue(u"'x'");
  o->OrderById(u"K2")->SetUsedKind(okAscending);
  EXPECT_NE(o->GetIdentHash(), hash);
  o->OrderById(u"K2")->SetUsedKind(okNone);
  // With the value and K2 back as they were, the old hash returns: it depends on the present state
  // and not on the changes that led there.
  EXPECT_EQ(o->GetIdentHash(), hash);
}

TEST_F(Resolver, PrepareLinksOfADataSetOrOfAll) {
  TZvDynamicSQLDatasetDesc* rows = DataSet(statement, u"ROWS", u"SELECT B.ID FROM R B");
  (void)rows;
  Condition(statement, u"M", {{ckList, u"A.Firm_ID IN ({:VALUE})"}});
  Condition(statement, u"R", {{ckList, u"B.Firm_ID IN ({:VALUE})"}})->DataSet = 1;
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  for (const char16_t* id : {u"M", u"R"}) {
    // Both links get the same two lines but no value text. The text appears only when the links
    // are prepared, so an empty GetValue marks a link that was passed over.
    IRef<IZvConditionLink> l = r->LinkByID(id);
    l->SetUsedKind(ckList);
    TStringList lines;
    lines.Add(u"'a'");
    lines.Add(u"'b'");
    l->SetValueList(&lines);
  }
  r->PrepareLinks(u"MAIN");
  EXPECT_EQ(r->LinkByID(u"M")->GetValue(), u"'a','b'");
  EXPECT_EQ(r->LinkByID(u"R")->GetValue(), u"");
  // M's preparation is undone first, so the next call starts with neither link prepared.
  r->UnPrepareLinks(u"MAIN");
  r->PrepareLinks(u"UNKNOWN");
  EXPECT_EQ(r->LinkByID(u"R")->GetValue(), u"'a','b'") << "an unknown data set prepares every link";
}

TEST_F(Resolver, RuntimeFiltersWithoutTheirLinksAreNotAvailable) {
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  const struct {
    std::function<void()> Call;
    const char16_t* Text;
  } cases[] = {
      {[&] { Supports<IZvDynamicSQLExactFilter>(IRef<IInterface>(r))->SetUp(u"A.X", dtString); },
       u"DynamicSQLConditionLinkRuntimeExactFilter is not available"},
      {[&] { Supports<IZvDynamicSQLLikeFilter>(IRef<IInterface>(r))->SetUp(u"A.X", dtString); },
       u"DynamicSQLConditionLinkRuntimeLikeFilter is not available"},
      {[&] { r->Deactivate(); }, u"DynamicSQLConditionLinkRuntimeSeekPaging is not available"},
  };
  // A call that returns normally is reported by ADD_FAILURE, and an exception of another type
  // leaves the loop and fails the test, so the type and the text are both checked.
  for (const auto& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << S8(c.Text);
    } catch (const EDynamicSQLSeekPagingNotAvailable& e) {
      EXPECT_EQ(e.Message(), c.Text);
    }
  }
  // The roll filter has an exception type of its own. The typed null names the overload that takes
  // TZvParameters.
  EXPECT_THROW(r->SetUp(static_cast<TZvParameters*>(nullptr)), EDynamicSQLRollFilterNotAvailable);
  EXPECT_THROW(r->Clear(), EDynamicSQLRollFilterNotAvailable);
  // A link of that ID without the filter's interface fails the cast.
  TZvDynamicSQLConditionDesc* d = Condition(statement, u"DynamicSQLConditionLinkRuntimeExactFilter",
                                            {{ckSingle, u"A.X = {:VALUE}"}});
  // The link goes straight into the resolver's list, so the look-up by ID now succeeds and the
  // error moves on from "not available" to the cast.
  r->LinksAdd(TZvConditionLink::New(IRef<IZvDynamicSQLResolver>(r), d, nullptr, IRef<IZvObjectSpace>(space),
                                    IRef<IZvDynamicSQLController>(controller), app.Context(),
                                    IRef<IZvDynamicSQL>(statement)));
  EXPECT_THROW(r->SetUpExactFilter(u"A.X", dtString), EIntfCastError);
}

TEST_F(Resolver, DisposeLetsEveryLinkAndOrderGo) {
  Condition(statement, u"C1", {{ckSingle, u"A.Name = {:VALUE}"}});
  // The parent ID is written "c1" while the condition is "C1", which makes the parent look-up
  // depend on comparing without case.
  Condition(statement, u"K", {{ckSingle, u"A.Kind = {:VALUE}"}})->ParentID = u"c1";
  Key(statement, u"K1", u"A.One");
  IRef<TZvDynamicSQLResolver> r = Build(statement);
  // The references are taken before the release, so both links outlive the resolver's list and can
  // be asked afterwards whether they were disposed.
  IRef<IZvConditionLink> link = r->GetLinks(0);
  IRef<IZvConditionLink> child = r->GetLinks(1);
  EXPECT_EQ(child->GetParent(), link) << "parents are found by ID in any case";
  EXPECT_EQ(r->UsedLinksCount(), 0);
  Use(link, u"'x'");
  EXPECT_EQ(r->UsedLinksCount(), 1);
  Release(statement);
  EXPECT_EQ(r->GetLinkCount(), 0);
  EXPECT_EQ(r->GetOrderCount(), 0);
  EXPECT_EQ(r->GetDynSQL(), nullptr);
  EXPECT_EQ(child->GetParent(), nullptr) << "the links were disposed";
  EXPECT_FALSE(link->GetHasChildren());
  // The resolver is already emptied here; one more Dispose must pass without an error.
  r->Dispose();
}

}  // namespace
