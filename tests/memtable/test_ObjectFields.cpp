// Object fields over the in-memory table: an object field with named
// sub-fields, an array field, a data-set field, the flat field list, the
// two shapes of Fields and the sub-fields' lifetimes.
#include <gtest/gtest.h>

#include "RxMemDS.h"

namespace {

// ID, Addr (City, Zip), Scores[0..1], Orders, Note.
std::unique_ptr<TRxMemoryData> ObjectTable(bool AObjectView) {
  auto t = std::make_unique<TRxMemoryData>(nullptr);
  t->FieldDefs().Add(u"ID", ftInteger);
  TFieldDef* addr = t->FieldDefs().Add(u"Addr", ftADT);
  addr->ChildDefs()->Add(u"City", ftWideString, 10);
  addr->ChildDefs()->Add(u"Zip", ftInteger);
  TFieldDef* scores = t->FieldDefs().Add(u"Scores", ftArray);
  // An element's definition carries its full name with the index. City and Zip get the prefix
  // "Addr." in their full names, while elements are listed as "Scores[0]" without a further
  // prefix.
  scores->ChildDefs()->Add(u"Scores[0]", ftInteger);
  scores->ChildDefs()->Add(u"Scores[1]", ftInteger);
  t->FieldDefs().Add(u"Orders", ftDataSet);
  t->FieldDefs().Add(u"Note", ftWideString, 12);
  // Has to come before Open(), as an open table refuses to change its view.
  t->SetObjectView(AObjectView);
  t->Open();
  return t;
}

std::vector<UnicodeString> FullNames(TFields& AList) {
  std::vector<UnicodeString> r;
  for (int i = 0; i < AList.Count(); ++i) r.push_back(AList[i]->FullName());
  return r;
}

// The flat order: an object field stands directly before its sub-fields, which are followed by the
// next top-level field.
const std::vector<UnicodeString> kAll = {u"ID",        u"Addr",      u"Addr.City", u"Addr.Zip", u"Scores",
                                         u"Scores[0]", u"Scores[1]", u"Orders",    u"Note"};

TEST(ObjectFields, TheTwoShapesOfTheFieldsAndTheFlatList) {
  for (bool view : {true, false}) {
    SCOPED_TRACE(view ? "object view" : "flat");
    auto t = ObjectTable(view);
    // The flat list is the same in both views; it is Fields() that shows the top level alone in
    // object view.
    EXPECT_EQ(FullNames(t->FieldList()), kAll);
    if (view)
      EXPECT_EQ(FullNames(t->Fields()), (std::vector<UnicodeString>{u"ID", u"Addr", u"Scores", u"Orders", u"Note"}));
    else
      EXPECT_EQ(FullNames(t->Fields()), kAll);
    auto* addr = dynamic_cast<TADTField*>(t->FieldByName(u"Addr"));
    ASSERT_TRUE(addr);
    EXPECT_EQ(addr->FieldCount(), 2);
    TField* city = t->FieldByName(u"Addr.City");
    EXPECT_EQ(city->ParentField(), addr);
    EXPECT_EQ(city->FieldName(), u"City");
    // Index counts among the fields of the same parent: City is 0 within Addr. Note is 4 in both
    // views, although it stands at position 8 of the flat list.
    EXPECT_EQ(city->Index(), 0);
    EXPECT_EQ(t->FieldByName(u"Note")->Index(), 4);
    EXPECT_EQ(city->LifeCycle(), lcAutomatic);
    auto* scores = dynamic_cast<TArrayField*>(t->FieldByName(u"Scores"));
    ASSERT_TRUE(scores);
    EXPECT_EQ(t->FieldByName(u"Scores[1]")->ParentField(), scores);
    EXPECT_TRUE(dynamic_cast<TDataSetField*>(t->FieldByName(u"Orders")));
    EXPECT_ANY_THROW(t->FieldByName(u"Addr.Street"));
    EXPECT_ANY_THROW(t->SetObjectView(!view));  // only while closed
  }
}

TEST(ObjectFields, SubFieldsHoldTheirValuesAndTheObjectFieldListsThem) {
  auto t = ObjectTable(true);
  t->Append();
  t->FieldByName(u"ID")->SetAsInteger(1);
  t->FieldByName(u"Addr.City")->SetAsString(u"Praha");
  t->FieldByName(u"Addr.Zip")->SetAsInteger(11000);
  t->FieldByName(u"Scores[0]")->SetAsInteger(3);
  t->FieldByName(u"Scores[1]")->SetAsInteger(9);
  t->Post();
  t->Append();
  t->FieldByName(u"Addr.City")->SetAsString(u"Brno");
  t->Post();
  t->First();
  EXPECT_EQ(t->FieldByName(u"Addr.City")->AsString(), u"Praha");
  // The object field's text is put together from its sub-fields in their order.
  EXPECT_EQ(t->FieldByName(u"Addr")->DisplayText(), u"(Praha, 11000)");
  EXPECT_EQ(t->FieldByName(u"Scores")->DisplayText(), u"(3, 9)");
  EXPECT_EQ(t->FieldByName(u"Orders")->DisplayText(), u"(DataSet)");
  t->Next();
  // An empty sub-field keeps its place, so the comma stays with nothing after it.
  EXPECT_EQ(t->FieldByName(u"Addr")->DisplayText(), u"(Brno, )");
  EXPECT_TRUE(t->FieldByName(u"Addr.Zip")->IsNull());
}

TEST(ObjectFields, TheNestedDataSetIsLetGoWhenItIsFreed) {
  auto t = ObjectTable(true);
  auto* orders = static_cast<TDataSetField*>(t->FieldByName(u"Orders"));
  auto nested = std::make_unique<TRxMemoryData>(nullptr);
  // The field refers to the nested data set without owning it; the unique_ptr here still frees it.
  // The field must then drop its pointer, or it would point to freed memory.
  orders->SetNestedDataSet(nested.get());
  EXPECT_EQ(orders->NestedDataSet(), nested.get());
  nested.reset();
  EXPECT_EQ(orders->NestedDataSet(), nullptr);
}

TEST(ObjectFields, PersistentObjectFieldsAndTheirSubFields) {
  // Made by their owner, bound by full name when the table opens.
  for (bool view : {true, false}) {
    SCOPED_TRACE(view ? "object view" : "flat");
    TRxMemoryData t(nullptr);
    t.SetObjectView(view);
    // These fields are made with the table as owner, so it frees those the test does not delete
    // itself.
    auto* id = new TIntegerField(&t);
    id->SetFieldName(u"ID");
    id->SetDataSet(&t);
    auto* addr = new TADTField(&t);
    addr->SetFieldName(u"Addr");
    auto* city = new TWideStringField(&t);
    city->SetFieldName(u"City");
    city->SetSize(10);
    // City is given no data set of its own; it gets one through its object field when Addr is
    // attached.
    city->SetParentField(addr);
    addr->SetDataSet(&t);  // the sub-field follows
    EXPECT_EQ(city->DataSet(), &t);
    EXPECT_EQ(FullNames(t.FieldList()), (std::vector<UnicodeString>{u"ID", u"Addr", u"Addr.City"}));
    // Object view counts ID and Addr, the flat shape also Addr.City.
    EXPECT_EQ(t.Fields().Count(), view ? 2 : 3);
    TRxMemoryData other(nullptr);
    EXPECT_ANY_THROW(city->SetDataSet(&other));  // a sub-field stays in its object field
    EXPECT_EQ(city->DataSet(), &t);
    // Moving the object field takes its sub-field along, so Addr.City still stands right behind
    // it.
    addr->SetIndex(0);
    EXPECT_EQ(FullNames(t.FieldList()), (std::vector<UnicodeString>{u"Addr", u"Addr.City", u"ID"}));
    // No field definitions were added; the table opens with the fields made above, and the city
    // pointer can be used to set the value directly.
    t.Open();
    t.Append();
    city->SetAsString(u"Zlín");
    t.Post();
    EXPECT_EQ(addr->DisplayText(), u"(Zlín)");
    t.Close();
    // A sub-field freed alone leaves its object field and every list.
    delete city;
    EXPECT_EQ(addr->FieldCount(), 0);
    EXPECT_EQ(FullNames(t.FieldList()), (std::vector<UnicodeString>{u"Addr", u"ID"}));
    // With no sub-field left both views show the same two fields.
    EXPECT_EQ(t.Fields().Count(), 2);
    // An object field freed takes its sub-fields with it.
    auto* zip = new TIntegerField(&t);
    zip->SetFieldName(u"Zip");
    // Joining an object field that is already attached brings Zip into the table's list without a
    // SetDataSet call: Addr, Addr.Zip and ID make three.
    zip->SetParentField(addr);
    EXPECT_EQ(t.FieldList().Count(), 3);
    // The zip pointer is dead after this as well and must not be used or deleted.
    delete addr;
    EXPECT_EQ(FullNames(t.FieldList()), (std::vector<UnicodeString>{u"ID"}));
    EXPECT_EQ(t.Fields().Count(), 1);
  }
}

TEST(ObjectFields, AFieldCannotBeItsOwnSubField) {
  TRxMemoryData t(nullptr);
  auto* a = new TADTField(&t);
  auto* b = new TADTField(&t);
  b->SetParentField(a);
  // b already lies under a, so this would close a ring, with each field being the parent of the
  // other. The next line tries the shortest ring, a field under itself.
  EXPECT_ANY_THROW(a->SetParentField(b));
  EXPECT_ANY_THROW(a->SetParentField(a));
  delete a;  // b with it
  // Both fields have also left their owner's list, so the table will not free them a second time.
  EXPECT_EQ(t.ComponentCount(), 0);
}

}  // namespace
