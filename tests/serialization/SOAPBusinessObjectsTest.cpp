// The SOAP trees of business objects: counts, ownership, lookups.
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uZvSOAPBusinessObjects.h"

// SetCount fills every slot it adds with a new field, so the fields can be used at once.
TEST(SOAPBusinessObjects, CountsAndOwnership) {
  TZvSOAPBusinessObject o;
  o.SetCount(3);
  ASSERT_EQ(o.Count(), 3);
  for (auto* f : o.Fields) ASSERT_NE(f, nullptr);
  o.Fields[0]->FieldName = u"ID";
  o.SetCount(1);  // frees two (AddressSanitizer would see them leak otherwise)
  EXPECT_EQ(o.Count(), 1);
  // The lookup ignores letter case, so "id" finds the field named "ID"; an unknown name gives null
  // and raises nothing.
  EXPECT_EQ(o.GetFieldByName(u"id"), o.Fields[0]);
  EXPECT_EQ(o.GetFieldByName(u"none"), nullptr);

  TZvSOAPBusinessObjectCollection c;
  // OnlySetCount changes the length alone and leaves null in the new slots, whereas SetCount, used
  // on the collection further down, also makes the objects.
  c.OnlySetCount(2);
  ASSERT_EQ(c.Count(), 2);
  EXPECT_EQ(c.Items[0], nullptr);
  EXPECT_EQ(c.Items[1], nullptr);
  c.Items[1] = new TZvSOAPBusinessObject();
  // The pointer is taken before the cut, because afterwards the collection no longer leads to the
  // object.
  auto* kept = c.Items[1];
  c.OnlySetCount(1);  // cut off but not freed: the caller's
  delete kept;

  // A tree owns everything below it.
  auto* root = new TZvSOAPBusinessObject();
  root->SetCount(2);
  root->Fields[0]->FieldDataKind = adkBusinesObject;
  root->Fields[0]->BusinessObject = TZvSOAPBusinessObject::NewReference(u"Firma", u"0000000001", TGUID{1, 2, 3, {4}});
  root->Fields[1]->FieldDataKind = adkCollection;
  root->Fields[1]->Collection = new TZvSOAPBusinessObjectCollection();
  root->Fields[1]->Collection->SetCount(2);
  root->Fields[1]->Collection->Items[0]->SetCount(1);
  delete root;
}

TEST(SOAPBusinessObjects, IdentifiersAndReferenceStubs) {
  TZvSOAPBusinessObject none;
  EXPECT_TRUE(none.ClassID() == TGUID{});
  EXPECT_EQ(S8(none.ID()), "");

  const TGUID g{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  // NewReference hands over a raw pointer that the caller must free.
  std::unique_ptr<TZvSOAPBusinessObject> stub(TZvSOAPBusinessObject::NewReference(u"Název", u"00000000A1", g));
  ASSERT_EQ(stub->Count(), 3);
  // One joined string checks both the names and their order.
  EXPECT_EQ(S8(stub->Fields[0]->FieldName + stub->Fields[1]->FieldName + stub->Fields[2]->FieldName),
            "DisplayNameIDCLSID");
  EXPECT_EQ(stub->Fields[2]->FieldDataType, dtString);
  EXPECT_EQ(S8(stub->ID()), "00000000A1");
  EXPECT_TRUE(stub->ClassID() == g);
  // "CLASSID" comes first when both stand.
  const TGUID h{9, 9, 9, {9}};
  // Growing from 3 to 4 keeps the CLSID field, so both names stand and the result h shows which
  // one wins.
  stub->SetCount(4);
  stub->Fields[3]->FieldName = u"ClassID";
  stub->Fields[3]->FieldValueAsString = ZRLGuid::Pack(h);
  EXPECT_TRUE(stub->ClassID() == h);
  // An identifier of ten zeros or ten underscores refers to nothing: the answer is null and there
  // is no stub to free.
  EXPECT_EQ(TZvSOAPBusinessObject::NewReference(u"x", u"0000000000", g), nullptr);
  EXPECT_EQ(TZvSOAPBusinessObject::NewReference(u"x", u"__________", g), nullptr);
}

TEST(SOAPBusinessObjects, Vocabulary) {
  EXPECT_EQ(S8(ZvSOAPTypeNames[10]), S8(ZvSOAPTypeNames[11]));  // two captions share "TDoubleDynArray"
  EXPECT_EQ(S8(ZvSOAPTypeNames[13]), "TZvSOAPBusinessObjects");
  EXPECT_EQ(S8(ZvSOAPTypeCaptions[3]), "Desetinné číslo s dvojitou přesností");
  EXPECT_EQ(S8(ZvSOAPTypeCaptions[13]), "Pole (Business object)");
}
