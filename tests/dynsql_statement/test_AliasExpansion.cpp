// The expansion of a data set's aliases into fields of its description and
// into sort keys of the statement for the classes' user-defined fields.
#include "StatementRig.h"

namespace {

struct AliasExpansion : StatementRig {
  const UnicodeString kName40 = u"FieldNameThatIsExactlyFortyCharactersLng";
  AliasExpansion() {
    classes->Known.insert(ZRLGuid::Pack(kStmtClass));
    TTestStatementClassObject* cls = space->Object(kStmtClass);
    const TZvBusinessFieldKinds persistent = ZvFieldKinds({fkPersistent});
    cls->Field(u"Name", 1, persistent, u"Název");
    cls->Field(kName40, 2, persistent);
    cls->Field(u"Firm_ID", 3, ZvFieldKinds({fkPersistent, fkObjectLink}));
    cls->Field(u"Broken", 4, ZvFieldKinds({fkPersistent, fkObjectLink}));
    cls->Field(u"Virtual", 1000000, persistent);  // a code of the virtual range
    cls->Field(u"Computed", 6, 0);                // not persistent
  }
  // MAIN with one alias of the class, and ROWS with a second one.
  // AOwnField: MAIN has a field of its own first.
  void StoreAliases(const UnicodeString& APrefix, const UnicodeString& ADescription,
                    const UnicodeString& AOwnField = {}) {
    Store(kStmtDefinition, [&](TZvDynamicSQLDescriptor& d) {
      TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN");
      if (!AOwnField.empty()) main->NewField()->FieldName = AOwnField;
      TZvDynamicSQLAliasDesc* a = main->NewAlias();
      a->Alias = u"B";
      a->CLSID = ZRLGuid::Pack(kStmtClass);
      a->Prefix = APrefix;
      a->Description = ADescription;
      a->JoinSQL = u"LEFT JOIN Firms B ON B.ID = A.Firm_ID";
      TZvDynamicSQLDatasetDesc* rows = DataSet(d, u"ROWS");
      TZvDynamicSQLAliasDesc* r = rows->NewAlias();
      r->Alias = u"C";
      r->CLSID = ZRLGuid::Pack(kStmtClass);
      r->Prefix = APrefix;
    });
  }
  static std::vector<UnicodeString> FieldNames(TZvDynamicSQLDatasetDesc* ADataSet) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < ADataSet->FieldCount(); ++i) r.push_back(ADataSet->Fields(i)->FieldName);
    return r;
  }
};

TEST_F(AliasExpansion, WithoutPrefixTheNamesStayAndAnIDIsAdded) {
  // A field of MAIN of the same name in other letters keeps the class's out.
  StoreAliases(u"", u"Firma", u"kOD");
  space->Object(kStmtClass)->Field(u"Kod", 7, ZvFieldKinds({fkPersistent}));
  TZvDynamicSQLDatasetDesc* main = New()->GetDataSetDesc(0);
  EXPECT_EQ(FieldNames(main), (std::vector<UnicodeString>{u"kOD", u"Name", kName40.substr(0, 30), u"Firm_ID", u"Broken", u"ID"}));
  TZvDynamicSQLFieldDesc* name = main->Fields(1);
  EXPECT_EQ(name->Expression, u"B.Name");
  EXPECT_EQ(name->DisplayLabel, u"Firma - Název");
  EXPECT_EQ(name->DataType, dtString);
  EXPECT_EQ(name->FieldSize, 20);
  EXPECT_FALSE(name->PrefixedField);
  EXPECT_EQ(name->MasterMonikerPCLSID, ZRLGuid::Pack(kStmtClass));
  EXPECT_EQ(name->PackedCLSID, u"");
  EXPECT_EQ(name->SQLJoinBinding.Alias, u"");
  EXPECT_EQ(main->Fields(3)->PackedCLSID, ZRLGuid::Pack(kStmtLinkClass));
  EXPECT_EQ(main->Fields(4)->PackedCLSID, u"");  // its class could not be read
  TZvDynamicSQLFieldDesc* id = main->Fields(5);
  EXPECT_EQ(id->Expression, u"B.ID");
  EXPECT_EQ(id->DisplayLabel, u"Firma - Vlastní ID");
  EXPECT_EQ(id->PackedCLSID, ZRLGuid::Pack(kStmtClass));
  EXPECT_EQ(id->FieldSize, 10);
}

TEST_F(AliasExpansion, APrefixNamesCutsAndBindsTheFields) {
  StoreAliases(u"P", u"");
  IRef<IZvDynamicSQL> s = New();
  TZvDynamicSQLDatasetDesc* main = s->GetDataSetDesc(0);
  const UnicodeString cut = (u"P_" + kName40).substr(0, 30);
  EXPECT_EQ(FieldNames(main), (std::vector<UnicodeString>{u"P_Name", cut, u"P_Firm_ID", u"P_Broken", u"P_ID"}));
  TZvDynamicSQLFieldDesc* name = main->Fields(0);
  EXPECT_EQ(name->Expression, u"B.Name AS P_Name");
  EXPECT_EQ(name->DisplayLabel, u"Název");
  EXPECT_TRUE(name->PrefixedField);
  EXPECT_EQ(name->OriginalFieldName, u"Name");
  EXPECT_EQ(name->SQLJoinBinding.Alias, u"A");
  EXPECT_EQ(name->SQLJoinBinding.FieldName, u"Firm_ID");
  EXPECT_EQ(main->Fields(1)->Expression, u"B." + kName40 + u" AS " + cut);

  // Kept whole with the flag.
  TZvDynamicSQLDatasetDesc* whole = New(kStmtDefinition, true)->GetDataSetDesc(0);
  EXPECT_EQ(whole->Fields(1)->FieldName, u"P_" + kName40);

  // An ID field of the prefix's name stands already: no second one.
  Store(kStmtOtherDefinition, [](TZvDynamicSQLDescriptor& d) {
    TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN");
    main->NewField()->FieldName = u"p_id";
    TZvDynamicSQLAliasDesc* a = main->NewAlias();
    a->Alias = u"B";
    a->CLSID = ZRLGuid::Pack(kStmtClass);
    a->Prefix = u"P";
  });
  std::vector<UnicodeString> names = FieldNames(New(kStmtOtherDefinition)->GetDataSetDesc(0));
  EXPECT_EQ(std::count(names.begin(), names.end(), u"P_ID") + std::count(names.begin(), names.end(), u"p_id"), 1);

  // A class the registry does not know is not expanded.
  classes->Known.clear();
  EXPECT_EQ(New()->GetDataSetDesc(0)->FieldCount(), 0);
}

TEST_F(AliasExpansion, UserFieldsBecomeFieldsAndKeysOnce) {
  space->UserFieldService->Fields[ZRLGuid::Pack(kStmtClass)] = {
      {{u"Prefix", u"X_"}, {u"FieldName", u"Plain"}, {u"ViaRoll", u"0"}, {u"DisplayLabel", u"Obyčejné"}},
      {{u"Prefix", u"S_"},
       {u"FieldName", u"F"},
       {u"DisplayLabel", u"Sklad"},
       {u"FieldSize", u"12"},
       {u"DataType", IntToStr(dtInteger)},
       {u"SubSelectOLD", u"(SELECT V FROM U WHERE U.ID = {alias}.ID)"}},
      {{u"Prefix", u"X_"}, {u"FieldName", u"Roll"}, {u"ViaRoll", u"1"}, {u"SubSelectOLD", u"{Alias}.R"}},
      {{u"Prefix", u""}, {u"FieldName", u"Name"}, {u"DisplayLabel", u"Jméno"}},
  };
  StoreAliases(u"", u"");
  IRef<IZvDynamicSQL> s = New();
  TZvDynamicSQLDatasetDesc* main = s->GetDataSetDesc(0);
  TZvDynamicSQLFieldDesc* f = main->FieldByName(u"S_F");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Expression, u"(SELECT V FROM U WHERE U.ID = B.ID) as S_F");
  EXPECT_EQ(f->DisplayLabel, u"Sklad");
  EXPECT_EQ(f->FieldSize, 12);
  EXPECT_EQ(f->DataType, dtInteger);
  EXPECT_EQ(main->FieldByName(u"X_Plain"), nullptr);
  EXPECT_EQ(main->FieldByName(u"X_Roll")->Expression, u"B.R as X_Roll");
  // Keys: S_F, X_Roll and the class field Name, each once although ROWS
  // has the same class under its own alias.
  ASSERT_EQ(s->GetUserFieldKeyCount(), 3);
  TZvDynamicSQLKeyDesc* key = s->GetUserFieldKeyDesc(0);
  EXPECT_EQ(key->ID, u"S_F");
  EXPECT_EQ(key->SQL, u"%S_F%");
  EXPECT_EQ(key->DisplayLabel, u"Sklad");
  EXPECT_EQ(key->DataSet, 0);
  EXPECT_EQ(s->GetUserFieldKeyDesc(2)->ID, u"Name");
  EXPECT_EQ(s->GetUserFieldKeyDesc(3), nullptr);
  EXPECT_EQ(s->GetUserFieldKeyDesc(-1), nullptr);
  // The keys are orders of the statement; the field of ROWS stays a field.
  EXPECT_TRUE(s->OrderById(u"S_F"));
  EXPECT_EQ(s->GetDataSetDesc(1)->FieldByName(u"S_F")->Expression, u"(SELECT V FROM U WHERE U.ID = C.ID) as S_F");
}

}  // namespace
