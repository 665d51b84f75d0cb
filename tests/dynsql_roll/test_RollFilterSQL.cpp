// The roll filter's fragment builders: a column compared with text, whole
// and decimal values, the identifier lists that go into the selection
// table, and the order of the refusals.
#include "RollRig.h"
#include "SysUtils.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLFloat.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLInteger.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLString.h"

namespace {

struct RollFilterSQL : RollRig {
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString> Text(const UnicodeString& AFragment) {
    auto b = IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>(
        MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>());
    b->SetFragment(AFragment);
    IntfCast<IZvSelectionDataInjection>(b)->SetSelectionData(IRef<IZvSelectionData>(selection));
    IntfCast<IZvAppContext2>(b)->ConnectToAppContext(app.Context());
    return b;
  }
  static void Semicolon(const IRef<IInterface>& ABuilder, const UnicodeString& AText) {
    IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues>(ABuilder)->SetSemicolonValues(AText);
  }
};

TEST_F(RollFilterSQL, TextConditionsAsTable) {
  const struct {
    const char16_t* Fragment;
    const char16_t* Values;  // handed as one text; nullptr: a single value
    const char16_t* Single;
    bool Negated;
    const char16_t* SQL;
  } cases[] = {
      {u"A.Code", u"X1, Y2", nullptr, false, u"A.Code IN ('X1',' Y2')"},
      {u"A.Firm_ID", u"X1, Y2", nullptr, false, u"A.Firm_ID IN ('X1','Y2')"},
      {u"A.ID", nullptr, u"0000000000", false, u"A.ID IS NULL"},
      {u"A.Code", nullptr, u"0000000000", false, u"A.Code='0000000000'"},
      {u"A.Code", nullptr, u"", false, u"A.Code=' '"},
      {u"A.ID", nullptr, u"", false, u"A.ID IS NULL"},
      {u"A.ID", u"", nullptr, false, u"1=0 /* A.ID IN ()  -- Optimization for empty list */"},
      {u"A.ID", u"", nullptr, true, u"not 1=0 /* A.ID IN ()  -- Optimization for empty list */"},
      {u"A.Name", nullptr, u"O'Neil", false, u"A.Name='O''Neil'"},
      {u"a.id", u" AB00000101 \r\nAB00000201", nullptr, false, u"a.id IN ('AB00000101','AB00000201')"},
      {u"OBJID", u"a;b;", nullptr, true, u"not OBJID IN ('a','b')"},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(row++);
    auto b = Text(c.Fragment);
    if (c.Values) Semicolon(b, c.Values);
    else b->SetValue(c.Single);
    b->SetIsNegation(c.Negated);
    EXPECT_EQ(b->GetSQL(), c.SQL);
  }
  EXPECT_TRUE(selection->Calls.empty());
}

TEST_F(RollFilterSQL, LongIdentifierListsGoIntoTheSelectionTable) {
  TStringList ids;
  for (int i = 0; i < 199; ++i) ids.Add(Format(u"AB%.8d", {i + 1}));
  ids.Add(u"0000000000");  // an empty identifier: kept inline, left out of the selection
  auto b = Text(u"A.ID");
  b->SetStringsValues(&ids);
  EXPECT_EQ(b->GetSQL(), u"A.ID IN (SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='S' )");
  ASSERT_EQ(selection->Calls.size(), 1u);
  EXPECT_EQ(selection->Calls[0].size(), 199u);
  EXPECT_EQ(selection->Calls[0].front(), u"'AB00000001'");

  ids.Delete(ids.Count() - 1);
  b->SetStringsValues(&ids);
  const UnicodeString inlineList = b->GetSQL();
  EXPECT_EQ(inlineList.substr(0, 23), u"A.ID IN ('AB00000001','");
  EXPECT_EQ(selection->Calls.size(), 1u) << "199 identifiers stay inline";

  // Other columns never go into the selection table; the limit is the client's.
  settings->Limit = 2;
  auto code = Text(u"A.Code");
  Semicolon(code, u"a;b");
  EXPECT_EQ(code->GetSQL(), u"A.Code IN ('a','b')");
  auto ref = Text(u"A.Firm_ID");
  Semicolon(ref, u"a;b");
  EXPECT_EQ(ref->GetSQL(), u"A.Firm_ID IN (SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='S' )");
  EXPECT_EQ(selection->Calls.size(), 2u);
}

TEST_F(RollFilterSQL, NumberConditions) {
  auto whole = IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger>(
      MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger>());
  whole->SetFragment(u"A.Kind");
  EXPECT_THROW_MSG(whole->GetSQL(), EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoValue,
                   u"Hodnota pro podmínku musí být zadána.");
  Semicolon(whole, u"");
  EXPECT_THROW(whole->GetSQL(), EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoValue);
  EXPECT_THROW_MSG(Semicolon(whole, u"1;;2"), EConvertError, u"'' is not a valid integer value");
  Semicolon(whole, u"7");
  EXPECT_EQ(whole->GetSQL(), u"A.Kind=7");
  Semicolon(whole, u"1,2;3");
  EXPECT_EQ(whole->GetSQL(), u"A.Kind IN (1,2,3)");
  whole->SetValue(5);
  Semicolon(whole, u"1;2");
  EXPECT_EQ(whole->GetSQL(), u"A.Kind=5") << "a single value wins over a later list";
  whole->SetIsNegation(true);
  EXPECT_EQ(whole->GetSQL(), u"not A.Kind=5");

  CommaLocale comma;
  auto number = IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>(
      MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>());
  number->SetFragment(u"A.Amount");
  Semicolon(number, u"2.5");
  EXPECT_EQ(number->GetSQL(), u"A.Amount=2.5");
  Semicolon(number, u"1,2");
  IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLChangeComparison>(number)->SetComparison(u">=");
  EXPECT_EQ(number->GetSQL(), u"A.Amount IN (1,2)") << "lists ignore the operator";
  EXPECT_THROW(Semicolon(number, u"2,5x"), EConvertError);
  number->SetValue(12.5);
  EXPECT_EQ(number->GetSQL(), u"A.Amount>=12.5");
}

TEST_F(RollFilterSQL, RefusalsComeInOrder) {
  // The regular expression first, even before a blank column.
  auto text = Text(u" ");
  text->SetValue(u"X1");
  text->SetIsRegEx(true);
  try {
    text->GetSQL();
    FAIL();
  } catch (const EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLRegexNotSupported& e) {
    const UnicodeString m = e.Message();
    const size_t first = m.find(u"\r\n"), second = m.find(u"\r\n", first + 2);
    EXPECT_EQ(m.substr(0, first),
              u"Pokoušíte se omezovat číselník pomocí regulárního výrazu  ('X1'), toto již není podporováno.");
    EXPECT_NE(second, UnicodeString::npos);
    EXPECT_EQ(m.find(u"\r\n", second + 2), UnicodeString::npos) << "three lines";
    EXPECT_EQ(m.substr(second + 2, 30), u"Více informací získáte v helpu");
  }
  auto whole = IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger>(
      MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger>());
  whole->SetIsRegEx(true);
  EXPECT_THROW_MSG(whole->GetSQL(), EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLRegexNotSupported,
                   u"Regulární výraz nelze použít.");
  whole->SetIsRegEx(false);
  EXPECT_THROW_MSG(whole->GetSQL(), EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoFragment,
                   u"Fragment podmínky nesmí být prázdný.");
  whole->SetFragment(u"A.Kind");
  EXPECT_THROW(whole->GetSQL(), EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoValue);
}

}  // namespace
