// Templates, program points, reporting groups, relations and field info.
#include "DynSqlSupport.h"
#include "StringList.h"

namespace {

struct DynSqlCompanions : DynSqlStore {};

TEST_F(DynSqlCompanions, FieldInfoReplacesACodeAndKeepsItsOrder) {
  TZvBOFieldInfoDescriptor d(ctx());
  d.NewFieldInfo(1, 10, false);
  d.NewFieldInfo(2, 20, true);
  d.NewFieldInfo(3, 30, false);
  TZvBOFieldInfoDesc* again = d.NewFieldInfo(1, 11, true);
  ASSERT_EQ(d.BOFieldInfoCount(), 3);
  EXPECT_EQ(d.FieldInfo(2), again);

  TZvBOFieldInfoDescriptor r(ctx());
  r.NewFieldInfo(9, 9, false);  // a load replaces the list
  r.LoadFromBytes(d.SaveToBytes());
  ASSERT_EQ(r.BOFieldInfoCount(), 3);
  const int32_t codes[] = {2, 3, 1}, masks[] = {20, 30, 11};
  const bool nulls[] = {true, false, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.FieldInfo(i)->FieldCode(), codes[i]);
    EXPECT_EQ(r.FieldInfo(i)->SecurityMask(), masks[i]);
    EXPECT_EQ(r.FieldInfo(i)->WithNull(), nulls[i]);
  }
  EXPECT_EQ(r.ReadVersion(), 1);
  r.DeleteFieldInfo(r.FieldInfo(0));
  EXPECT_EQ(r.BOFieldInfoCount(), 2);
  EXPECT_EQ(d.SaveToBytes()[1], 89);
}

TEST_F(DynSqlCompanions, ReportingGroupKeepsItsSite) {
  TZvRepGroupDescriptor g(ctx());
  g.Name = u"Group";
  g.SiteID = DynSqlGuid(7);
  TZvRepGroupDescriptor r(ctx());
  r.LoadFromBytes(g.SaveToBytes());
  EXPECT_EQ(r.Name, u"Group");
  EXPECT_EQ(r.SiteID, DynSqlGuid(7));

  // Before version 4 there is no site.
  TMemoryStream s;
  {
    TZvWriter w(s, 64);
    w.WriteInteger(74);
    w.WriteInteger(3);
    w.WriteBoolean(false);
    w.WriteString(u"SK");
    w.WriteString(u"Old");
  }
  TZvRepGroupDescriptor old(ctx());
  old.LoadFromBytes(s.Bytes());
  EXPECT_EQ(old.Name, u"Old");
  EXPECT_EQ(old.NationalLocalization, u"SK");
  EXPECT_EQ(old.SiteID, TGUID());
}

TEST_F(DynSqlCompanions, RelationLivesBelowItsProgramPoint) {
  const TGUID p = DynSqlGuid(1), rel = DynSqlGuid(2);
  const UnicodeString key = u"\\DYNSQL\\PROGPOINTS\\" + ZRLGuid::Pack(p) + u"\\" + ZRLGuid::Pack(rel);
  TZvProgPointRelationDescriptor d(ctx());
  ASSERT_TRUE(d.Open(p, rel, toWriteOnly));
  d.Flush();
  EXPECT_TRUE(local().Has(ROOT, key));
  const UnicodeString other = u"\\DYNSQL\\PROGPOINTS\\" + ZRLGuid::Pack(p) + u"\\" + ZRLGuid::Pack(DynSqlGuid(3));
  TZvProgPointRelationDescriptor d2(ctx());
  ASSERT_TRUE(d2.Open(p, DynSqlGuid(3), toWriteOnly));
  d2.Flush();

  TZvProgPointRelationDescriptor r(ctx());
  EXPECT_TRUE(r.Open(p, rel, toReadOnly));
  EXPECT_EQ(r.SQLID(), rel);
  EXPECT_EQ(r.Master(), p);
  EXPECT_TRUE(r.Delete(p, rel));
  EXPECT_FALSE(local().Has(ROOT, key));
  EXPECT_TRUE(local().Has(ROOT, other));

  TZvRepGroupRelationDescriptor g(ctx());
  ASSERT_TRUE(g.Open(p, rel, toWriteOnly));
  EXPECT_EQ(g.GetDescriptorKey(), u"\\DYNSQL\\REPORTING_GROUPS\\" + ZRLGuid::Pack(p));
  EXPECT_EQ(g.SaveToBytes()[1], 71);
}

TEST_F(DynSqlCompanions, TemplateRoundTripsItsListsAndKinds) {
  TZvTemplateDescriptor t(ctx());
  t.Name = u"Tpl";
  t.DataType = 3;
  t.SpecialSubType = 2;
  t.Caption = u"Datum";
  t.DefaultAlias = u"A";
  t.Params()->SetText(u"Hidden=True\r\nNames=X");
  t.Description()->SetText(u"one\ntwo\rthree");
  t.ConditionKinds()->NewFromDataType(dtList, u"1")->NewFromDataType(dtString, u"SQL")->SetAsString(u"{ALIAS}.D = {:VALUE}");
  const TBytes b = t.SaveToBytes();

  TZvTemplateDescriptor r(ctx());
  r.LoadFromBytes(b);
  EXPECT_EQ(r.Name, u"Tpl");
  EXPECT_EQ(r.DataType, 3);
  EXPECT_EQ(r.SpecialSubType, 2);
  EXPECT_EQ(r.Caption, u"Datum");
  EXPECT_EQ(r.DefaultAlias, u"A");
  EXPECT_EQ(r.Params()->Text(), u"Hidden=True\r\nNames=X\r\n");
  EXPECT_EQ(r.Description()->Count(), 3);
  EXPECT_EQ(r.Description()->Get(2), u"three");
  ASSERT_NE(r.ConditionKinds()->ParamByName(u"1"), nullptr);
  EXPECT_EQ(r.ConditionKinds()->ParamByName(u"1")->ParamAsString(u"SQL", u""), u"{ALIAS}.D = {:VALUE}");
  EXPECT_EQ(r.SaveToBytes(), b);

  // The stream by hand: Description before Params, then a nested object of
  // another class, which fails with the reader's error.
  TMemoryStream s;
  {
    TZvWriter w(s, 64);
    w.WriteInteger(78);
    w.WriteInteger(6);
    w.WriteBoolean(false);
    w.WriteString(u"");
    w.WriteString(u"Hand");
    w.WriteInteger(1);
    w.WriteInteger(0);
    w.WriteString(u"C");
    w.WriteString(u"described\r\n");
    w.WriteString(u"P=1\r\n");
    w.WriteString(u"B");
    TZvProgPointDescriptor other(ctx());
    w.WriteObject(other);
  }
  TZvTemplateDescriptor e(ctx());
  EXPECT_EQ(RaisedZvError([&] { e.LoadFromBytes(s.Bytes()); }).ErrorCode(), 1751);
  EXPECT_EQ(e.Description()->Get(0), u"described");
  EXPECT_EQ(e.Params()->Get(0), u"P=1");
}

TEST_F(DynSqlCompanions, ProgramPointsAreStoredUnderTheirFolder) {
  TZvProgPointDescriptor p(ctx());
  ASSERT_TRUE(p.Open(DynSqlGuid(5), toWriteOnly));
  p.Name = u"Faktury";
  p.System = true;
  p.Flush();
  EXPECT_TRUE(local().Has(ROOT, u"\\DYNSQL\\PROGPOINTS\\" + ZRLGuid::Pack(DynSqlGuid(5))));
  TZvProgPointDescriptor r(ctx());
  ASSERT_TRUE(r.Open(DynSqlGuid(5), toReadOnly));
  EXPECT_EQ(r.Name, u"Faktury");
  EXPECT_TRUE(r.System);
  EXPECT_EQ(r.ReadVersion(), 6);
}

}  // namespace
