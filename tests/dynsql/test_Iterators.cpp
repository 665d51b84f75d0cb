// The iterators over definitions, program points and relations.
#include "DynSqlSupport.h"
#include "StringList.h"
#include "uRepos.h"

namespace {

struct DynSqlIterators : DynSqlStore {
  void StoreDefinition(const TGUID& AID, const UnicodeString& AName) {
    TZvDynamicSQLDescriptor d(ctx());
    ASSERT_TRUE(d.Open(AID, toWriteOnly));
    d.Name = AName;
    d.Flush();
  }
};

TEST_F(DynSqlIterators, OneCachedDescriptorAtATime) {
  StoreDefinition(DynSqlGuid(1), u"One");
  StoreDefinition(DynSqlGuid(2), u"Two");
  auto it = TZvDynamicSQLIterator::Create(ctx());
  ASSERT_EQ(it->GetCount(), 2);
  auto* first = static_cast<TZvDynamicSQLDescriptor*>(it->GetItems(0));
  ASSERT_NE(first, nullptr);
  // Copied because the iterator holds one descriptor at a time: after GetItems(1) the pointer
  // first must not be used any more.
  const UnicodeString firstName = first->Name;
  auto* second = static_cast<TZvDynamicSQLDescriptor*>(it->GetItems(1));
  ASSERT_NE(second, nullptr);
  // The order of the two names depends on their packed GUIDs, so the test asks only that they
  // differ.
  EXPECT_NE(second->Name, firstName);
  EXPECT_EQ(it->GetItems(1), second);
  // A second look-up of the same name reloads what another writer stored.
  StoreDefinition(ZRLGuid::Unpack(it->Names().Strings(1)), u"Changed");
  EXPECT_EQ(static_cast<TZvDynamicSQLDescriptor*>(it->GetItems(1))->Name, u"Changed");
  EXPECT_EQ(it->ItemByName(u"nothing"), nullptr);

  // One of its own stays valid past further look-ups.
  std::unique_ptr<TZvCustomDescriptor> own(it->GetItemByNameFree(it->Names().Strings(0)));
  ASSERT_NE(own, nullptr);
  it->GetItems(1);
  it->GetItems(0);
  EXPECT_EQ(static_cast<TZvDynamicSQLDescriptor*>(own.get())->Name, firstName);
  EXPECT_EQ(it->GetItemByNameFree(u"nothing"), nullptr);
  EXPECT_ANY_THROW(it->GetItems(2));
}

TEST_F(DynSqlIterators, NewSqlOpensForWriting) {
  StoreDefinition(DynSqlGuid(1), u"Stored");
  auto it = TZvDynamicSQLIterator::Create(ctx());
  // For a stored GUID NewSQL loads the existing definition and opens it for writing, so nothing is
  // lost and the count stays 1.
  TZvDynamicSQLDescriptor* d = it->NewSQL(DynSqlGuid(1));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Name, u"Stored");
  EXPECT_EQ(d->TypeOpen(), toWriteOnly);
  EXPECT_EQ(it->GetCount(), 1);

  const UnicodeString key = u"\\DYNSQL\\DYNSQLS\\" + ZRLGuid::Pack(DynSqlGuid(9));
  TZvDynamicSQLDescriptor* fresh = it->NewSQL(DynSqlGuid(9));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Name, u"");
  // For a new GUID the key is there and listed before any Flush; the name is stored only by the
  // Flush below.
  EXPECT_TRUE(local().Has(ROOT, key));
  EXPECT_EQ(it->GetCount(), 2);
  fresh->Name = u"Fresh";
  fresh->Flush();
  EXPECT_EQ(CFxDynSql::GetDynSourceName(ctx(), DynSqlGuid(9)), u"Fresh");
}

TEST_F(DynSqlIterators, DeletingByIdentifier) {
  StoreDefinition(DynSqlGuid(1), u"One");
  auto it = TZvDynamicSQLIterator::Create(ctx());
  const int calls = local().Calls("DeleteKey");
  EXPECT_FALSE(it->DeleteSQL(DynSqlGuid(5)));
  // An unknown GUID is answered from the list of names, without a call to the repository.
  EXPECT_EQ(local().Calls("DeleteKey"), calls);
  EXPECT_TRUE(it->DeleteSQL(DynSqlGuid(1)));
  EXPECT_EQ(it->GetCount(), 0);
  EXPECT_FALSE(local().Has(ROOT, u"\\DYNSQL\\DYNSQLS\\" + ZRLGuid::Pack(DynSqlGuid(1))));

  // Relations are found by their names: a key with nothing under it too.
  const TGUID point = DynSqlGuid(3);
  const UnicodeString folder = u"\\DYNSQL\\PROGPOINTS\\" + ZRLGuid::Pack(point);
  local().Resolve(ROOT, folder + u"\\" + ZRLGuid::Pack(DynSqlGuid(4)), true);
  auto rel = TZvProgPointRelationsIterator::Create(ctx(), point);
  ASSERT_EQ(rel->GetCount(), 1);
  EXPECT_FALSE(rel->DeleteRelation(DynSqlGuid(5)));
  // Removes the relation's key only; the folder of the program point stays, even when it is empty.
  EXPECT_TRUE(rel->DeleteRelation(DynSqlGuid(4)));
  EXPECT_FALSE(local().Has(ROOT, folder + u"\\" + ZRLGuid::Pack(DynSqlGuid(4))));
  EXPECT_TRUE(local().Has(ROOT, folder));
}

TEST_F(DynSqlIterators, FoldersAreMadeAndListedAgain) {
  auto points = TZvProgPointIterator::Create(ctx());
  EXPECT_EQ(points->GetCount(), 0);
  // Creating the iterator makes its folder when there is none, so listing an empty repository is
  // no error.
  EXPECT_TRUE(local().Has(ROOT, u"\\DYNSQL\\PROGPOINTS"));
  TZvProgPointDescriptor p(ctx());
  ASSERT_TRUE(p.Open(DynSqlGuid(1), toWriteOnly));
  p.Name = u"Added";
  p.Flush();
  // The names were read when the iterator was made, so what another descriptor stores is not seen
  // until Refresh. NewProgPoint and DeleteProgPoint bring the list up to date themselves.
  EXPECT_EQ(points->GetCount(), 0);
  points->Refresh();
  ASSERT_EQ(points->GetCount(), 1);
  EXPECT_EQ(static_cast<TZvProgPointDescriptor*>(points->GetItems(0))->Name, u"Added");

  TZvProgPointDescriptor* made = points->NewProgPoint(DynSqlGuid(2));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(points->GetCount(), 2);
  EXPECT_TRUE(points->DeleteProgPoint(DynSqlGuid(1)));
  EXPECT_EQ(points->GetCount(), 1);

  auto rel = TZvProgPointRelationsIterator::Create(ctx(), DynSqlGuid(8));
  EXPECT_EQ(rel->GetCount(), 0);
  EXPECT_TRUE(local().Has(ROOT, u"\\DYNSQL\\PROGPOINTS\\" + ZRLGuid::Pack(DynSqlGuid(8))));
  TZvCustomProgPointRelationDescriptor* r = rel->NewRelation(DynSqlGuid(9));
  ASSERT_NE(r, nullptr);
  // The relation takes its master from the GUID given to the iterator, so NewRelation needs only
  // the other side. No program point has to be stored for that.
  EXPECT_EQ(r->Master(), DynSqlGuid(8));
  // Byte 0 is the type mark of the integer, byte 1 the class ID: 70 for a relation, where a
  // definition has 72.
  EXPECT_EQ(r->SaveToBytes()[1], 70);

  // Unlike DeleteRelation this removes the folder of the program point as well as the relations in
  // it.
  EXPECT_TRUE(rel->DeleteAllKey());
  EXPECT_EQ(rel->GetCount(), 0);
  EXPECT_FALSE(local().Has(ROOT, u"\\DYNSQL\\PROGPOINTS\\" + ZRLGuid::Pack(DynSqlGuid(8))));
}

// Asks for a second repository.
class TDynSqlTwoRepositories : public TZvDynamicSQLIterator {
 public:
  // Init() already makes the repository, so the single call in Again() is the second request and
  // has to be refused.
  explicit TDynSqlTwoRepositories(const IRef<IZvApplicationContext>& c) : TZvDynamicSQLIterator(c) { Init(); }
  void Again() { CreateRepository(); }
};

TEST_F(DynSqlIterators, OneRepositoryPerIterator) {
  TDynSqlTwoRepositories it(ctx());
  EXPECT_EQ(DynSqlRaised([&] { it.Again(); }), "RepositoryAlreadyAssigned");
}

}  // namespace
