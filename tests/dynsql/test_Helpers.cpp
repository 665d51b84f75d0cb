// Preset conditions and the program-point look-ups.
#include "DynSqlSupport.h"
#include "StringList.h"
#include "iFormatSettings.h"
#include "uGenericsCollections.h"

namespace {

TEST(DynSqlPresets, ListSingleAndRange) {
  TZvParameters p;
  TStringList items;
  items.Add(u"A");
  items.Add(u"B");
  items.Add(u"O'Brien");
  // Each condition becomes a parameter named by its ID below one shared CONDITIONS parameter.
  // UsedKind tells how it is filled: 1 for a single value, 2 for a range, 3 for a list.
  CFxDynSqlConditionHelper::AddListCondition(&p, u"L", &items);
  TStringList none;
  CFxDynSqlConditionHelper::AddListCondition(&p, u"E", &none);
  // The last argument decides about quoting: True stores 'O''Brien' as a finished literal, False
  // stores the text unchanged, for values the caller has already prepared.
  CFxDynSqlConditionHelper::AddSingleCondition(&p, u"Q", u"O'Brien", true);
  CFxDynSqlConditionHelper::AddSingleCondition(&p, u"U", u"O'Brien", false);

  TFormatSettings comma = ZRLFormatSettings::New();
  // The numbers end up in SQL, where a decimal comma would split 1.5 into two values. The range
  // must therefore use a point whatever the thread's settings are.
  comma.DecimalSeparator = u',';
  ZRLFormatSettings::SetThreadSettings(comma);
  CFxDynSqlConditionHelper::AddRangeCondition(&p, u"R", 1.5, 10);
  // Reset ahead of the first ASSERT, which would leave the test at once and let the comma reach
  // later tests.
  ZRLFormatSettings::ResetThread();

  ASSERT_EQ(p.Count(), 1);
  TZvParameter* c = p.ParamByName(u"CONDITIONS");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Count(), 5);
  TZvParameter* l = c->ParamByName(u"L");
  EXPECT_EQ(l->ParamAsInteger(u"UsedKind", 0), 3);
  // List values are always quoted here and stand one to a line. An empty list still stores one
  // empty literal, so the SQL does not end up with empty brackets.
  EXPECT_EQ(l->ParamAsString(u"ValueList", u""), u"'A'\r\n'B'\r\n'O''Brien'");
  EXPECT_EQ(c->ParamByName(u"E")->ParamAsString(u"ValueList", u""), u"''");
  TZvParameter* q = c->ParamByName(u"Q");
  EXPECT_EQ(q->ParamAsInteger(u"UsedKind", 0), 1);
  EXPECT_EQ(q->ParamByName(u"Values")->ParamAsString(u"{:VALUE}", u""), u"'O''Brien'");
  EXPECT_EQ(c->ParamByName(u"U")->ParamByName(u"Values")->ParamAsString(u"{:VALUE}", u""), u"O'Brien");
  TZvParameter* r = c->ParamByName(u"R");
  EXPECT_EQ(r->ParamAsInteger(u"UsedKind", 0), 2);
  EXPECT_EQ(r->ParamByName(u"Values")->ParamAsString(u"{:LOW}", u""), u"1.5");
  EXPECT_EQ(r->ParamByName(u"Values")->ParamAsString(u"{:HIGH}", u""), u"10");
}

TEST(DynSqlPresets, BadInputsAddNothing) {
  TZvParameters p;
  CFxDynSqlConditionHelper::AddSingleCondition(&p, u"ID", u"1", false);
  // A second condition with the same ID raises an error that begins with the ID, and the first one
  // keeps its value "1".
  const std::string twice = DynSqlRaised([&] { CFxDynSqlConditionHelper::AddSingleCondition(&p, u"ID", u"2", false); });
  EXPECT_EQ(twice.rfind("ID", 0), 0u) << twice;
  EXPECT_NE(twice.find("uDynamicSQLDescriptors.cpp"), std::string::npos) << twice;
  EXPECT_EQ(p.ParamByName(u"CONDITIONS")->Count(), 1);
  EXPECT_EQ(p.ParamByName(u"CONDITIONS")->ParamByName(u"ID")->ParamByName(u"Values")->ParamAsString(u"{:VALUE}", u""),
            u"1");
  // Null parameters, an empty ID and a null list each fail an assertion before anything is stored,
  // so the count below is still 1.
  for (auto bad : std::initializer_list<std::function<void()>>{
           [&] { CFxDynSqlConditionHelper::AddSingleCondition(nullptr, u"X", u"1", false); },
           [&] { CFxDynSqlConditionHelper::AddRangeCondition(&p, u"", 1, 2); },
           [&] { CFxDynSqlConditionHelper::AddListCondition(&p, u"Y", nullptr); }})
    EXPECT_NE(DynSqlRaised(bad).find("Assertion failure"), std::string::npos);
  EXPECT_EQ(p.ParamByName(u"CONDITIONS")->Count(), 1);
}

struct DynSqlLookUps : DynSqlStore {
  const TGUID P1 = DynSqlGuid(1), D1 = DynSqlGuid(11), D2 = DynSqlGuid(12);
  // Stores a program point and then one relation for each definition given. A relation is opened
  // by the pair of both GUIDs, the point first. A failed ASSERT leaves only this helper, not the
  // test that called it.
  void AddPoint(const TGUID& APoint, const UnicodeString& AName, std::initializer_list<TGUID> ARelations) {
    TZvProgPointDescriptor p(ctx());
    ASSERT_TRUE(p.Open(APoint, toWriteOnly));
    p.Name = AName;
    p.Flush();
    for (const TGUID& r : ARelations) {
      TZvProgPointRelationDescriptor d(ctx());
      ASSERT_TRUE(d.Open(APoint, r, toWriteOnly));
      d.Flush();
    }
  }
};

TEST_F(DynSqlLookUps, ProgramPointsOfDefinitions) {
  AddPoint(P1, u"Faktury", {D1, D2});
  // D2 is the second relation of the point, so finding it shows that the search goes past the
  // first. An unknown definition answers 26 zeros, not an empty text, and callers have to compare
  // with that.
  EXPECT_EQ(CFxDynSql::GetProgPointForDynSource(ctx(), D2), ZRLGuid::Pack(P1));
  EXPECT_EQ(CFxDynSql::GetProgPointForDynSource(ctx(), DynSqlGuid(99)), UnicodeString(26, u'0'));
  EXPECT_EQ(CFxDynSql::GetProgPointName(ctx(), P1), u"Faktury");
  EXPECT_EQ(CFxDynSql::GetProgPointName(ctx(), DynSqlGuid(99)), u"");

  // Read once: a program point added later is seen after FreeProgPoints.
  AddPoint(DynSqlGuid(2), u"Later", {});
  EXPECT_EQ(CFxDynSql::GetProgPointName(ctx(), DynSqlGuid(2)), u"");
  // Program points are kept after the first look-up, so code that adds or renames one must call
  // this before the change can be seen. The next look-up reads the repository again.
  CFxDynSql::FreeProgPoints();
  EXPECT_EQ(CFxDynSql::GetProgPointName(ctx(), ZRLGuid::Pack(DynSqlGuid(2))), u"Later");

  IRef<IZvStrings<UnicodeString>> guids = TZvStrings<UnicodeString>::New();
  // An old entry that must be gone afterwards: the list is replaced, then holds the packed GUIDs
  // in ascending order with the names as their data.
  guids->Add(u"stale");
  CFxDynSql::FillProgPointGuids(ctx(), guids);
  ASSERT_EQ(guids->GetCount(), 2);
  EXPECT_LT(guids->GetString(0), guids->GetString(1));
  EXPECT_EQ(guids->GetDataValue(guids->IndexOf(ZRLGuid::Pack(P1))), u"Faktury");
}

TEST_F(DynSqlLookUps, DefinitionNamesAndConditions) {
  TZvDynamicSQLDescriptor d(ctx());
  ASSERT_TRUE(d.Open(D1, toWriteOnly));
  d.Name = u"Doklady";
  d.NewCondition()->ID = u"Code";
  d.Flush();
  EXPECT_EQ(CFxDynSql::GetDynSourceName(ctx(), D1), u"Doklady");
  EXPECT_TRUE(CFxDynSql::ExistConditionByName(u"code", D1));
  EXPECT_FALSE(CFxDynSql::ExistConditionByName(u"Name", D1));
  // D2 was never stored. Such a definition has an empty name and no conditions, and neither
  // look-up raises an error.
  EXPECT_EQ(CFxDynSql::GetDynSourceName(ctx(), D2), u"");
  EXPECT_FALSE(CFxDynSql::ExistConditionByName(u"Code", D2));
}

}  // namespace
