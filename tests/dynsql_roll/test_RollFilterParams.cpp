// A roll's filter data read by the convertor: key parameters with their
// modifiers, several keys at once, identifier lists and the author's own
// SQL, joined by " AND " with each piece in parentheses.
#include "RollRig.h"
#include "uBusinessStructure.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterConvertor.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamKeys.h"

namespace {

TZvBusinessKeyDescRecord Key(const UnicodeString& AName, const UnicodeString& AExpression, const UnicodeString& ASQL,
                             TZvKeyDataType AType) {
  TZvBusinessKeyDescRecord k;
  k.fName = AName;
  k.fExpression = AExpression;
  k.fSQL = ASQL;
  k.DataType = AType;
  return k;
}

struct RollFilterParams : RollRig {
  RollFilterParams() {
    IRef<TZvStructure> structure = MakeObj<TZvStructure>();
    structure->AddKey(Key(u"CODE", u"Code", u"A.Code", ktString));
    structure->AddKey(Key(u"NAME", u"", u"A.Name", ktString));
    structure->AddKey(Key(u"AMOUNT", u"Amount", u"A.Amount", ktFloat));
    structure->AddKey(Key(u"KIND", u"Kind", u"A.Kind", ktInteger));
    IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeysInternal>(keys)->Fill(
        IRef<IZvKeysStructure>(structure), u"TFirm");
    IntfCast<IZvSelectionDataInjection>(convertor)->SetSelectionData(IRef<IZvSelectionData>(selection));
    IntfCast<IZvAppContext2>(convertor)->ConnectToAppContext(app.Context());
  }
  UnicodeString Fragment() { return convertor->GetSQLFragment(&filters, keys); }
  // One parameter alone.
  UnicodeString One(const UnicodeString& AName, const UnicodeString& AValue) {
    filters.Clear();
    AddString(AName, AValue);
    return Fragment();
  }

  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys> keys =
      IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>());
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor> convertor =
      IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterConvertor>());
};

TEST_F(RollFilterParams, KeyParametersAndModifiers) {
  const struct {
    const char16_t* Name;
    const char16_t* Value;
    const char16_t* SQL;
  } cases[] = {
      {u"@Code", u"X1", u"A.Code='X1'"},
      {u"@code", u"X1", u"A.Code='X1'"},  // keys compare ignoring case
      {u"@@CODE", u"X1", u"A.Code='X1'"},
      {u"@!Code", u"X1", u"not A.Code='X1'"},
      {u"@#Code", u"X1;X2", u"A.Code IN ('X1','X2')"},
      {u"@#!Code", u"X1;X2", u"not A.Code IN ('X1','X2')"},
      {u"@!#Code", u"X1;X2", u"not A.Code IN ('X1','X2')"},
      {u"@[>=]Amount", u"100", u"A.Amount>=100"},
      {u"@[<>]Amount", u"2", u"A.Amount<>2"},
      {u"@#Amount", u"1,2.5", u"A.Amount IN (1,2.5)"},
      {u"@[>=]Code", u"X1", u"A.Code='X1'"},
      {u"@[]Code", u"X1", u"A.Code='X1'"},
      {u"@#Kind", u"1;2", u"A.Kind IN (1,2)"},
      {u"@Kind", u"3", u"A.Kind=3"},
      {u"@$CODE;NAME", u"X1;Acme", u"((A.Code='X1') OR (A.Name='Acme'))"},
      {u"@$!CODE;NAME", u"X1;Acme", u"not ((A.Code='X1') OR (A.Name='Acme'))"},
      {u"@$", u"", u""},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(row++);
    EXPECT_EQ(One(c.Name, c.Value), c.SQL);
  }
  // A number key reads the parameter as a number, written with ".".
  filters.Clear();
  AddFloat(u"@[<]Amount", 1.5);
  CommaLocale comma;
  EXPECT_EQ(Fragment(), u"A.Amount<1.5");
}

TEST_F(RollFilterParams, KeyParameterErrors) {
  EXPECT_THROW(One(u"@^Code", u"X1"), EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLRegexNotSupported);
  EXPECT_THROW_MSG(One(u"@Nothing", u"X1"), EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists,
                   u"Klíč Expression=Nothing (TFirm) neexistuje.");
  EXPECT_THROW_MSG(One(u"@@!Nothing", u"X1"), EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists,
                   u"Klíč Name=!Nothing (TFirm) neexistuje.");
  // Two modifiers at most: "^Code" is the key text.
  EXPECT_THROW_MSG(One(u"@!#^Code", u"X1"), EZvDynamicSQLConditionLinkRuntimeRollFilterGenericKeyNotExists,
                   u"Klíč Expression=!#^Code (TFirm) neexistuje.");
  // The operator is pasted between column and value: only comparisons pass.
  for (const char16_t* bad : {u"@[=1 OR 1=1]Amount", u"@[=1 OR 1=1 OR A.Amount=]Amount", u"@[LIKE]Amount"})
    EXPECT_THROW(One(bad, u"1"), EDynamicSQL) << "refused";
  EXPECT_THROW(One(u"@[>=Amount", u"1"), EAssertionFailed);
  EXPECT_THROW_MSG(One(u"@$CODE;NAME", u"X1;Acme;Z"),
                   EZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKeyValuesDifferKeys,
                   u"Počet hodnot je jiný než počet klíčů.");
  EXPECT_THROW_MSG(One(u"@$CODE;NOKEY", u"X1;Acme"), EZvDynamicSQLConditionLinkRuntimeRollFilterStringSQLNoFragment,
                   u"Fragment podmínky nesmí být prázdný.");
  EXPECT_THROW(One(u"@$", u"X"), EZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKeyValuesDifferKeys);
  filters.Clear();
  AddString(u"@Code", u"X1");
  EXPECT_THROW_MSG(convertor->GetSQLFragment(&filters, nullptr),
                   EZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeysMusSet,
                   u"Není nastaven seznam parametrů klíčů");
}

TEST_F(RollFilterParams, ListsAndTheAuthorsSQL) {
  AddString(u"_AndWhere", u"A.Hidden = 'N'");
  AddString(u"_Other", u"x");
  AddString(u"_Allowed", u"'a';'b'");
  EXPECT_EQ(Fragment(), u"(A.Hidden = 'N') AND (A.ID IN ('''a''','''b'''))");
  const struct {
    const char16_t* Name;
    const char16_t* Value;
    const char16_t* SQL;
  } cases[] = {
      {u"_Allowed", u"a;b", u"A.ID IN ('a','b')"},
      {u"_AllowedInternal", u"AB00000001", u"A.ID='AB00000001'"},
      {u"_Excluded", u"", u""},
      {u"_Excluded", u";", u"not A.ID IS NULL"},
      {u"_ExcludedInternal", u"a,b", u"not A.ID IN ('a','b')"},
      {u"_Allowed", u"", u"1=0 /* A.ID IN ()  -- Optimization for empty list */"},
      {u"_SecurityAccess", u"", u"1=0 /* A.ID IN ()  -- Optimization for empty list */"},
      {u"_SecurityAccess", u"AB00000001", u"A.ID='AB00000001'"},
      {u"_SecurityAccess", u"a", u"A.ID IS NULL"},  // no identifier: an empty one
      {u"_excluded", u"a", u""},
      {u"_Excluded2", u"a", u""},
      {u"_AndWhere", u"", u""},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(row++);
    EXPECT_EQ(One(c.Name, c.Value), c.SQL);
  }
  filters.Clear();
  AddString(u"_Allowed", u"AB00000001");
  AddString(u"_AllowedInternal", u"b;c");
  EXPECT_EQ(Fragment(), u"(A.ID='AB00000001') AND (A.ID IN ('b','c'))");

  // String lists: one identifier a line.
  filters.Clear();
  TStringList ids;
  ids.Add(u"");
  auto* p = filters.New<TZvObjectParameter>(u"_ExcludedStrings");
  p->SetAsObject(&ids);
  EXPECT_EQ(Fragment(), u"not A.ID IS NULL");

  EXPECT_EQ(convertor->GetSQLFragment(nullptr, keys), u"");
  // SQL that would leave its piece of the WHERE part is refused.
  for (const char16_t* bad : {u"x) OR (1=1", u"A.X = 1 -- rest", u"A.X = 1; DELETE FROM T",
                               u"1=0 UNION SELECT ID FROM Secret"})
    EXPECT_THROW(One(u"_AndWhere", bad), EDynamicSQL);
}

TEST_F(RollFilterParams, LongAllowedListsGoIntoTheSelectionTable) {
  UnicodeString ids;
  for (int i = 0; i < 200; ++i) ids += Format(u"AB%.8d;", {i});
  EXPECT_EQ(One(u"_Allowed", ids), u"A.ID IN (SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='S' )");
  ASSERT_EQ(selection->Calls.size(), 1u);
  EXPECT_EQ(selection->Calls[0].size(), 200u);
}

}  // namespace
