// Entity queries built by hand and from dotted field paths.
#include <gtest/gtest.h>

#include "Backend.Db.h"
#include "TestEntities.h"
#include "uBusinessStructure.h"
#include "TestSupport.h"
#include "iZRLGuids.h"

namespace {

TZvBusinessFieldKinds Link() { return ZvFieldKinds({fkPersistent, fkObjectLink}); }

std::vector<std::string> Names(const IRef<IEntityQuery>& AQuery) {
  std::vector<std::string> r;
  for (const auto& f : AQuery->GetFields()) r.push_back(S8(f.fName));
  return r;
}

TEntityQueryField FieldOf(const IRef<IEntityQuery>& AQuery, int AIndex) {
  return AQuery->GetFields().GetItem(AIndex);
}

// Order -> Firm -> Address, with fields that are no persistent links
// besides; every class has new identifiers so the process's structure
// manager holds no fields of another test.
class EntityQueries : public ::testing::Test {
 protected:
  void SetUp() override {
    space->AddClass(order, ZRLGuid::CreateNew());
    space->AddClass(firm, ZRLGuid::CreateNew());
    space->AddClass(address, ZRLGuid::CreateNew());
    refusing = space->AddClass(hidden, ZRLGuid::CreateNew());
    refusing->CanQuery = false;
    AddTestField(order, 1, u"Firm", Link(), firm);
    AddTestField(order, 2, u"Loose", ZvFieldKinds({fkObjectLink}), firm);
    AddTestField(order, 3, u"Amount", ZvFieldKinds({fkPersistent}));
    AddTestField(order, 4, u"Hidden", Link(), hidden);
    AddTestField(firm, 1, u"Address", Link(), address);
    AddTestField(firm, 2, u"Name", ZvFieldKinds({fkPersistent}));
  }
  IRef<IEntityQuery> Prepare(const TGUID& AClass, std::initializer_list<UnicodeString> APaths) {
    return EntityQuery::Prepare(IRef<IZvObjectSpace>(space), AClass, APaths);
  }
  IRef<TTestEntitySpace> space = MakeObj<TTestEntitySpace>();
  IRef<TTestEntityObject> refusing;
  TGUID order = ZRLGuid::CreateNew(), firm = ZRLGuid::CreateNew(), address = ZRLGuid::CreateNew(),
        hidden = ZRLGuid::CreateNew();
};

}  // namespace

TEST_F(EntityQueries, PathsWithoutDotsGiveNoFields) {
  auto q = Prepare(order, {});
  EXPECT_TRUE(Names(q).empty());
  EXPECT_EQ(q->GetClassId(), order);
  EXPECT_EQ(q->GetPersistClassId(), space->Dummies[order]->PersistClassId);
  EXPECT_TRUE(Names(Prepare(order, {u"Firm", u"Amount"})).empty());
}

TEST_F(EntityQueries, PathsFollowLinksLevelByLevel) {
  auto q = Prepare(order, {u"Firm.Name", u"Firm.Address.City"});
  ASSERT_EQ(Names(q), (std::vector<std::string>{"Firm"}));
  auto firmQuery = FieldOf(q, 0).fQuery;
  EXPECT_EQ(firmQuery->GetClassId(), firm);
  ASSERT_EQ(Names(firmQuery), (std::vector<std::string>{"Address"}));
  auto addressQuery = FieldOf(firmQuery, 0).fQuery;
  EXPECT_EQ(addressQuery->GetPersistClassId(), space->Dummies[address]->PersistClassId);
  EXPECT_TRUE(Names(addressQuery).empty());
}

TEST_F(EntityQueries, SkippedPathsRaiseNothing) {
  // Not persistent, not a link, a class that refuses, a field that does not exist.
  EXPECT_TRUE(Names(Prepare(order, {u"Loose.X", u"Amount.X", u"Hidden.X", u"Nothing.X", u".X"})).empty());
}

TEST_F(EntityQueries, WithoutAStructureManagerNoPathGivesAField) {
  // Between the structure unit's end and a new start there is no manager:
  // dotted paths give nothing and raise nothing.
  uBusinessStructureFinalization();
  struct TRestart {
    ~TRestart() { uBusinessStructureInitialization(); }
  } restart;
  auto q = Prepare(order, {u"Firm.Name", u"Firm.Address.City"});
  EXPECT_TRUE(Names(q).empty());
  EXPECT_EQ(q->GetClassId(), order);
  EXPECT_EQ(q->GetPersistClassId(), space->Dummies[order]->PersistClassId);
  EXPECT_TRUE(Names(Prepare(order, {u"Firm"})).empty());
}

TEST_F(EntityQueries, RunsFollowOrdinalOrder) {
  TGUID cls = ZRLGuid::CreateNew(), target = ZRLGuid::CreateNew();
  space->AddClass(cls, ZRLGuid::CreateNew());
  space->AddClass(target, ZRLGuid::CreateNew());
  AddTestField(target, 1, u"X", Link(), address);
  AddTestField(target, 2, u"Y", Link(), address);
  AddTestField(cls, 1, u"B", Link(), target);
  AddTestField(cls, 2, u"a", Link(), target);

  auto together = Prepare(cls, {u"b.Y.Q", u"B.X.Q"});
  ASSERT_EQ(Names(together), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Names(FieldOf(together, 0).fQuery), (std::vector<std::string>{"X", "Y"}));

  // "B.X" < "a.Z" < "b.Y": the b run is apart from the B run.
  auto apart = Prepare(cls, {u"b.Y.Q", u"a.Z", u"B.X.Q"});
  ASSERT_EQ(Names(apart), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_EQ(Names(FieldOf(apart, 0).fQuery), (std::vector<std::string>{"X"}));
  EXPECT_EQ(Names(FieldOf(apart, 2).fQuery), (std::vector<std::string>{"Y"}));
}

TEST(EntityQuery, NewKeepsFieldsAndNewFieldSharesTheQuery) {
  auto sub = EntityQuery::New(ZRLGuid::CreateNew(), ZRLGuid::CreateNew(), {});
  TEntityQueryField f = EntityQuery::NewField(u"Firm", sub);
  EXPECT_EQ(f.fName, u"Firm");
  EXPECT_EQ(f.fQuery.get(), sub.get());
  TGUID cls = ZRLGuid::CreateNew(), persist = ZRLGuid::CreateNew();
  auto q = EntityQuery::New(cls, persist, {f, EntityQuery::NewField(u"Address", nullptr)});
  EXPECT_EQ(q->GetClassId(), cls);
  EXPECT_EQ(q->GetPersistClassId(), persist);
  EXPECT_EQ(Names(q), (std::vector<std::string>{"Firm", "Address"}));
}
