// The link warehouse and the user-field links: storage by field code, the
// fragments per type and dialect, negation, completion and the identity.
#include "UserFieldRig.h"

namespace {

struct UserFieldLinks : UserFieldRig {};

TEST_F(UserFieldLinks, WarehouseMakesPlainLinksWithTemplateParams) {
  // The warehouse connects its links to the process-wide context.
  IRef<TTestConditionTemplates> templates = MakeObj<TTestConditionTemplates>();
  IRef<IZvApplicationContextInternals> process = Supports<IZvApplicationContextInternals>(AppContext());
  process->RegisterExtension(IZvConditionTemplateRegistry::IID, templates);
  // The registration is process-wide, so it is undone by a destructor, which also runs when the
  // test ends early. Otherwise later tests would still find these templates.
  struct TUnregister {
    IRef<IZvApplicationContextInternals> P;
    ~TUnregister() { P->UnregisterExtension(IZvConditionTemplateRegistry::IID, false); }
  } unregister{process};
  TZvTemplateDescriptor* t = templates->Add(u"Tpl", ctString, {{ckSingle, u"A.N = {:VALUE}"}});
  t->Params()->Add(u"X=1");
  t->Params()->Add(u"Y=2");
  auto make = [&](TZvDynamicSQLConditionDesc* ADesc) {
    IRef<IZvConditionLink> l = TZvDynamicSQLConditionLinkWarehouse::CreateLink(
        ADesc->DataType, ADesc->SpecialSubtype, IRef<IZvDynamicSQLResolver>(resolver), ADesc,
        IRef<IZvSelectionManager>(manager), IRef<IZvObjectSpace>(space), IRef<IZvDynamicSQLController>(controller),
        app.Context(), IRef<IZvDynamicSQL>(statement));
    // The resolver is given the link by hand, as CreateLink is not relied on to list it.
    resolver->Links.push_back(l);
    return l;
  };
  IRef<IZvConditionLink> plain = make(Desc(u"C1", ctString, {{ckSingle, u"A.N = {:VALUE}"}}, {u"Z=3"}));
  EXPECT_EQ(plain->GetParams()->Text(), u"Z=3\r\n");
  TZvDynamicSQLConditionDesc* withTemplate = Desc(u"C2", ctString, {{ckSingle, u"A.N = {:VALUE}"}}, {u"Z=3"});
  withTemplate->Template = u"Tpl";
  // The template's parameters come first and the descriptor's own after them. Without a template
  // just Z=3 remains, as above.
  EXPECT_EQ(make(withTemplate)->GetParams()->Text(), u"X=1\r\nY=2\r\nZ=3\r\n");

  for (TZvDynamicConditionDataType type : {ctString, ctInteger, ctBoolean, ctSpecial})
    for (int32_t subtype : {0, 4, 8, 16}) {
      IRef<IZvConditionLink> l = make(Desc(u"T", type, {{ckSingle, u"{:VALUE}"}}, {}, subtype));
      const TObject& made = *dynamic_cast<TObject*>(l.get());
      // typeid compares the exact class, where a dynamic_cast would also accept a derived one. The
      // sixteen pairs of type and subtype all give the plain link class.
      EXPECT_EQ(typeid(made), typeid(TZvConditionLink));
      EXPECT_EQ(l->GetUsedKind(), ckUnknown);
    }
  Field(5, dtString);
  IRef<IZvConditionLink> udf = Udf(5, emDefault, {}, u"U_Name");
  // The cast to a reference throws if the warehouse made another class, so a wrong link cannot
  // pass unnoticed.
  EXPECT_EQ(dynamic_cast<TZvDynamicSQLConditionLinkRuntimeUDF&>(*udf).GetFieldName(), u"U_Name");
  EXPECT_EQ(udf->GetUsedKind(), ckUnknown);
}

TEST_F(UserFieldLinks, CaseSensitiveFieldsStartCaseSensitive) {
  Field(5, dtString);
  IRef<IZvConditionLink> sensitive = Udf(5);
  sensitive->SetDefaultValues();
  // The next line reads through this pointer, so a missing parameter has to stop the test here.
  ASSERT_NE(sensitive->GetValueBag()->ParamByName(u"{IGNORECASE}"), nullptr);
  EXPECT_FALSE(sensitive->GetValueBag()->ParamByName(u"{IGNORECASE}")->GetAsBoolean());
  // The marked column then compares with the case-sensitive collation.
  Single(sensitive, u"'ab'");
  EXPECT_NE(sensitive->GetFinalSQL().find(u"STRINGFIELDVALUE " + ZvDBCollateClause(dcUnicodeCS)), UnicodeString::npos);
  // A field that ignores case gets no {IGNORECASE} parameter at all, rather than one set to true.
  IRef<IZvConditionLink> ignoring = Udf(5, emDefault, {u"FakeUDFIgnoreCase=True"});
  ignoring->SetDefaultValues();
  EXPECT_EQ(ignoring->GetValueBag()->ParamByName(u"{IGNORECASE}"), nullptr);
}

TEST_F(UserFieldLinks, StorageByFieldCode) {
  struct Case {
    int32_t Code;
    bool Column, High;
  };
  // Codes from 800000 to 999999 are stored in columns of the object's own table. Codes on both
  // sides are stored as rows, and from 1000000 up they also count as high. The four values are the
  // edges of these ranges.
  for (const Case& c : {Case{799999, false, false}, Case{800000, true, false}, Case{999999, true, false},
                        Case{1000000, false, true}}) {
    Field(c.Code, dtString);
    IRef<IZvConditionLink> l = Udf(c.Code);
    EXPECT_EQ(Gen(l).IsColumnStored(), c.Column) << c.Code;
    EXPECT_EQ(Gen(l).HasHighFieldCode(), c.High) << c.Code;
  }
  // Two links differing only in a code above 999999.
  const UnicodeString low = Udf(799999)->GetIdentToHash(), high = Udf(1000000)->GetIdentToHash();
  // The identity ends with the high-code mark, 0 for no and -1 for yes, so 799999 and 1000000 are
  // told apart by it.
  EXPECT_EQ(low.substr(low.size() - 1), u"0");
  EXPECT_EQ(high.substr(high.size() - 2), u"-1");
}

TEST_F(UserFieldLinks, TextConditionsOverRowsAndColumns) {
  Field(5, dtString);
  IRef<IZvConditionLink> rows = Udf(5);
  Single(rows, u"'ab*'");
  const UnicodeString sql = rows->GetFinalSQL();
  // A field stored as rows is searched by an exists over UDT, tied to the document by its ID. The
  // user's ab* becomes the pattern 'ab%', with ~ as the escape character.
  EXPECT_EQ(sql, u"exists (SELECT 1 FROM UDT WHERE FIELDCODE=5 AND CLSID='" + P +
                     u"' AND ID = A.ID AND (STRINGFIELDVALUE LIKE 'ab%' ESCAPE '~'))");
  log.Db->Execute(
      u"create table OBJS(ID VARCHAR(10)); create table UDT(FIELDCODE INT, CLSID VARCHAR(26), ID VARCHAR(10), "
      u"STRINGFIELDVALUE VARCHAR(100));"
      u"insert into OBJS values('O1'); insert into OBJS values('O2'); insert into OBJS values('O3');");
  for (const auto& row : {std::pair<const char16_t*, const char16_t*>{u"O1", u"abc"}, {u"O2", u"xab"}, {u"O3", u"ab"}})
    log.Run(u"insert into UDT values(5, ?, ?, ?)", {P, row.first, row.second});
  // abc and ab match 'ab%' and xab does not, which leaves O1 and O3.
  EXPECT_EQ(Docs(u"SELECT A.ID FROM OBJS A WHERE " + sql), (std::vector<UnicodeString>{u"O1", u"O3"}));

  Field(800001, dtString, u"U_Note");
  IRef<IZvConditionLink> column = Udf(800001, emDefault, {}, u"U_Note");
  Single(column, u"'ab*'", true);
  // A comparison with null is unknown, and NOT leaves it unknown, so documents without a note
  // would be lost from the negated condition. The added null test keeps them.
  EXPECT_EQ(column->GetFinalSQL(), u"NOT (A.U_Note LIKE 'ab%' ESCAPE '~') OR (A.U_Note is Null)");
}

// A document without a row counts as No. Looking for a stored 'N' would miss it, so the condition
// asks for documents that have no row with 'A'.
TEST_F(UserFieldLinks, BooleanNoOnRowsSelectsRowsWithoutYes) {
  Field(5, dtBoolean);
  IRef<IZvConditionLink> l = Udf(5);
  Single(l, u"'N'");
  EXPECT_EQ(l->GetFinalSQL(), u"NOT (exists (SELECT 1 FROM UDT WHERE FIELDCODE=5 AND CLSID='" + P +
                                  u"' AND ID = A.ID AND (STRINGFIELDVALUE LIKE 'A')))");
}

// A missing number counts as zero. The range -5 to 5 contains zero and so takes in the null
// columns, while 1 to 5 does not. Negated, 1 to 5 leaves zero outside the range, and the null
// columns come back.
TEST_F(UserFieldLinks, NumberRangesAddRowsWithoutValueWhenZeroIsInside) {
  Field(800002, dtInteger, u"U_Qty").Size = 10;
  IRef<IZvConditionLink> l = Udf(800002, emDefault, {}, u"U_Qty");
  Range(l, u"-5", u"5");
  EXPECT_EQ(l->GetFinalSQL(), u"CAST(A.U_Qty AS NUMERIC(10,0)) BETWEEN -5 AND 5 OR (A.U_Qty is Null)");
  Range(l, u"1", u"5");
  EXPECT_EQ(l->GetFinalSQL(), u"CAST(A.U_Qty AS NUMERIC(10,0)) BETWEEN 1 AND 5");
  Range(l, u"1", u"5", true);
  EXPECT_EQ(l->GetFinalSQL(), u"NOT (CAST(A.U_Qty AS NUMERIC(10,0)) BETWEEN 1 AND 5) OR (A.U_Qty is Null)");
  // The field size gives the precision of the cast, held between 1 and 18: size 0 becomes 1 and
  // size 25 becomes 18.
  for (const auto& size : {std::pair<int32_t, const char16_t*>{0, u"NUMERIC(1,0)"}, {25, u"NUMERIC(18,0)"}}) {
    object->Fields[800002].Size = size.first;
    // The link is not made again after the size changes, so this relies on the fragment being
    // built from the field at the time of the call.
    EXPECT_NE(Gen(l).GetConditionFragment().find(size.second), UnicodeString::npos) << size.first;
  }
}

TEST_F(UserFieldLinks, HistoryFieldsReadThroughTheClassFunction) {
  Field(5, dtString).Kind = ZvFieldKinds({fkHistory});
  // The same object is registered under the given class, so the class alone decides which function
  // the fragment reads through. The packed class is returned too, since the expected SQL contains
  // it.
  auto fragment = [&](const TGUID& AClass) {
    space->Objects[AClass] = IRef<IZvBusinessObject>(object);
    const UnicodeString packed = ZRLGuid::Pack(AClass);
    TZvDynamicSQLConditionDesc* d = Desc(u"H", ctString, {{ckSingle, u"{:VALUE}"}},
                                         {u"FakeUDFCLSID=" + packed, u"FakeUDFAlias=A", u"FakeUDFFieldCode=5",
                                          u"FakeUDFEditMethod=0", u"FakeUDFFieldDBType=7"});
    IRef<IZvConditionLink> l = TZvDynamicSQLConditionLinkWarehouse::CreateUDFLink(
        IRef<IZvDynamicSQLResolver>(resolver), d, u"U_F", IRef<IZvSelectionManager>(manager),
        IRef<IZvObjectSpace>(space), IRef<IZvDynamicSQLController>(controller), app.Context(),
        IRef<IZvDynamicSQL>(statement));
    resolver->Links.push_back(l);
    return std::make_pair(Gen(l).GetConditionFragment(), packed);
  };
  auto [wage, packed] = fragment(ZvWageClassCLSID1);
  // The history date stays in the fragment as the placeholder {$HistoryDate}, and the value as
  // {:VALUE}; neither is filled in at this point.
  EXPECT_EQ(wage, u"(SELECT SValue FROM WageStringValueOfFld(A.ID, '" + packed +
                      u"', 5, {$HistoryDate})) LIKE {:VALUE} ESCAPE '~'");
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  // Wage classes read through WageStringValueOfFld and the other class through StringValueOfField.
  // MSSQL calls them as dbo functions, while Firebird selects SValue from them.
  EXPECT_NE(fragment(ZvWageClassCLSID2).first.find(u"(dbo.WageStringValueOfFld(A.ID, '"), UnicodeString::npos);
  EXPECT_NE(fragment(kUdfClass).first.find(u"(dbo.StringValueOfField(A.ID, '"), UnicodeString::npos);
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  EXPECT_NE(fragment(kUdfClass).first.find(u"(SELECT SValue FROM StringValueOfField(A.ID, '"), UnicodeString::npos);
}

TEST_F(UserFieldLinks, CheckListAndEnumerationBranches) {
  Field(5, dtString);
  IRef<IZvConditionLink> l = Udf(5, emCheckListBox, {u"FakeUDFKeyEnumSource=a=1\r\nb=0\r\nc=1"});
  // The lines of the check list come as one parameter line: set them whole.
  TStrings* params = l->GetParams();
  for (int i = 0; i < params->Count(); ++i)
    if (params->Get(i).find(u"FakeUDFKeyEnumSource") == 0) params->Put(i, u"FakeUDFKeyEnumSource=a=1\r\nb=0\r\nc=1");
  const UnicodeString text = Gen(l).GetConditionFragment();
  // The checked keys are matched by their position in the stored text. a is first, giving '1%'. c
  // is third, giving '__1', where each underscore skips one character. The unchecked b gets no
  // branch, so c is branch 2 and there is no branch 3.
  EXPECT_NE(text.find(u"##1#STRINGFIELDVALUE LIKE '1%'"), UnicodeString::npos) << S8(text);
  EXPECT_NE(text.find(u"##2#STRINGFIELDVALUE LIKE '__1'"), UnicodeString::npos) << S8(text);
  EXPECT_EQ(text.find(u"##3#"), UnicodeString::npos);
}

TEST_F(UserFieldLinks, MemoRollValuesAreSelectionsOrIdentifierLists) {
  Field(5, dtMemo);
  IRef<IZvConditionLink> l = Udf(5, emRoll);
  l->SetUsedKind(ckSingle);
  // A memo can hold several IDs in one text, so equality would not find them. Each OBJ_ID of the
  // selection is searched for inside the text instead.
  l->GetValuesParams()->GetParam(0)->SetAsString(u"SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='ABCDEFG~01'");
  EXPECT_NE(l->GetFinalSQL().find(u"EXISTS (SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='ABCDEFG~01' AND "
                                  u"STRINGFIELDVALUE LIKE '%' || OBJ_ID || '%')"),
            UnicodeString::npos);
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  // The pattern is put together with + on MSSQL and with || on Firebird.
  EXPECT_NE(Gen(l).GetConditionFragment().find(u"LIKE '%' + OBJ_ID + '%')"), UnicodeString::npos);
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  // Anything else than a selection or identifiers is refused in Czech.
  for (const UnicodeString& bad : {UnicodeString(u"SELECT OBJ_ID FROM SELDAT; X"), Q(kI1) + u",'x'' OR 1=1 --'"}) {
    // Both values begin like an accepted one, a SELDAT selection and a quoted ID, so a check of
    // the beginning alone would let them through.
    l->GetValuesParams()->GetParam(0)->SetAsString(bad);
    try {
      l->GetFinalSQL();
      // This line is reached just when GetFinalSQL returns without raising, which would otherwise
      // pass in silence.
      ADD_FAILURE() << "not refused: " << S8(bad);
    } catch (const EDynamicSQL& e) {
      EXPECT_EQ(e.Message(), u"Podmínka DynSQL \"U5\": hodnota " + QuotedStr(bad) + u" není platný literál.");
    }
  }
  l->GetValuesParams()->GetParam(0)->SetAsString(Q(kI1) + u"," + Q(kI2));
  // A list of IDs needs no selection: each ID loses its quotes and gets a LIKE of its own, joined
  // by OR.
  EXPECT_EQ(Gen(l).GetConditionFragment(),
            u"<<STRINGFIELDVALUE>> LIKE '%" + kI1 + u"%' OR <<STRINGFIELDVALUE>> LIKE '%" + kI2 + u"%'");
}

// A document with no firm also counts as not having firm I1, so the negated condition must take in
// the empty forms: the zero ID and the empty value.
TEST_F(UserFieldLinks, NegatedFirmLinkAddsTheEmptyComparisonsPerDialect) {
  TZvBusinessFieldDescRecord& d = Field(5, dtString);
  d.Kind = ZvFieldKinds({fkObjectLink});
  d.CLSID = ZvFirmClassCLSID;
  IRef<IZvConditionLink> l = Udf(5, emRoll);
  Single(l, Q(kI1), true);
  // Oracle stores an empty string as null, so a comparison with '' would match nothing there and
  // the fragment tests for null. On Firebird the two differ, and the fragment compares with ''.
  ZvSetActualDatabaseTypeForTesting(dbOracle);
  EXPECT_NE(Gen(l).GetConditionFragment().find(
                u"OR (STRINGFIELDVALUE = '0000000000') OR (STRINGFIELDVALUE is null)"),
            UnicodeString::npos);
  ZvSetActualDatabaseTypeForTesting(dbFirebird);
  EXPECT_NE(Gen(l).GetConditionFragment().find(u"OR (STRINGFIELDVALUE = '0000000000') OR (STRINGFIELDVALUE = '')"),
            UnicodeString::npos);
}

}  // namespace
