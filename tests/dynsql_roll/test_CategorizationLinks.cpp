// Categorization links of the firm list: per category item the item link
// over FirmCategoriesMetadata, its value link (a firm user field, a linked
// fixed field or the stored value by type and dialect) and the change-date
// link, in that order, the last two under the first.
#include "MakerRig.h"

namespace {

// Checks the condition links that a statement over the firm list gets for its category items. A
// test stores the definition, fills the item records in makers and only then creates the
// statement, since the links and their SQL are built from those records at creation; a changed
// record or database type needs a new statement. The results are read back from the link
// descriptors, as parameters and as one SQL text per kind of condition. The conversions between
// data types are tested at the end without the fixture.
struct CategorizationLinks : MakerRig {
  // The firm list's definition: MAIN over the firms under alias A.
  void StoreFirms() {
    Store(ZvCategorizedDynSqlID, [](TZvDynamicSQLDescriptor& d) {
      TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", kMainSQL);
      Field(main, u"ID", u"A.ID");
      // The value links refer to this alias, as FakeUDFAlias=A or in A.Bank_ID, so it has to stay
      // "A".
      Alias(main, u"A", UnicodeString(), ZRLGuid::Pack(ZvFirmClassCLSID));
    });
  }
  // Each call also appends the ID to the item order, so a test that only wants to alter an item
  // writes to Items directly and does not list it twice.
  void Item(const UnicodeString& AOID, const TTestCatItemData& AData) {
    makers->Items[AOID] = AData;
    makers->Classes->ItemOrder.push_back(AOID);
  }
  IRef<IZvDynamicSQL> NewFirms() { return New(ZvCategorizedDynSqlID); }
  // The IDs of the links that start with "CatItem".
  static std::vector<UnicodeString> CatIDs(const IRef<IZvDynamicSQL>& AStatement) {
    std::vector<UnicodeString> r;
    for (const UnicodeString& id : LinkIDs(AStatement))
      if (id.rfind(u"CatItem", 0) == 0) r.push_back(id);
    return r;
  }
};

TEST_F(CategorizationLinks, ItemValueAndChangeDateLinksInOrder) {
  StoreFirms();
  // The last number is the category type: 2 makes the value link a text condition, and 4 would
  // make it a date one.
  Item(u"I000000001", {u"Region", {}, 2, 2});
  Item(u"I000000002", {u"Since", {}, 3, 4});
  IRef<IZvDynamicSQL> s = NewFirms();
  EXPECT_EQ(CatIDs(s), (std::vector<UnicodeString>{u"CatItemI000000001", u"CatItemValueI000000001",
                                                   u"CatItemChangeDateI000000001", u"CatItemI000000002",
                                                   u"CatItemValueI000000002", u"CatItemChangeDateI000000002"}));
  const std::vector<UnicodeString> ids = LinkIDs(s);
  // Gives the position of a link; an ID that is not found yields the size of the list.
  const auto at = [&](const UnicodeString& AID) { return std::find(ids.begin(), ids.end(), AID) - ids.begin(); };
  EXPECT_LT(at(u"CatItemChangeDateI000000002"), at(u"UserDynSQLCondition"));
  EXPECT_EQ(at(u"CatItemI000000001"), 0);

  TZvDynamicSQLConditionDesc* item = Desc(s, u"CatItemI000000001");
  EXPECT_EQ(item->DataType, ctSpecial);
  EXPECT_EQ(item->SpecialSubtype, 3);
  EXPECT_EQ(item->Caption, u"Region");
  // The item link ties a row of FirmCategoriesMetadata, under alias Y, to this one item. Its
  // children build on that row: StringValue and Y.ChangeDate$DATE are columns of it.
  EXPECT_EQ(KindSQL(item, ckLink),
            u"{:ANDWHERE}\r\nTableName=FirmCategoriesMetadata\r\nAlias=Y\r\nAddWhere=CategoryItem_ID='I000000001'\r\n"
            u"CheckBoxCaption=Rozšířit o nevyplněné\r\nCheckBoxNotChecked=TRUE\r\n"
            u"WithoutRowsAddWhere=CategoryItem_ID='I000000001'");
  EXPECT_EQ(Trim(item->Params()->Text()), u"CLASSID=" + ZRLGuid::Pack(ZvCategoryItemLinkCLSID));

  TZvDynamicSQLConditionDesc* value = Desc(s, u"CatItemValueI000000001");
  EXPECT_EQ(value->DataType, ctString);
  EXPECT_EQ(KindSQL(value, ckSingle), u"StringValue LIKE {:VALUE} ESCAPE '~'");
  EXPECT_EQ(Trim(value->Params()->Text()), u"FakeUDFAlias=A\r\nConvertWildChars=True");

  TZvDynamicSQLConditionDesc* changed = Desc(s, u"CatItemChangeDateI000000001");
  EXPECT_EQ(changed->DataType, ctDateTime);
  EXPECT_EQ(changed->Caption, u"Datum aktualizace");
  // The range is half-open, so a row dated exactly {:HIGH} is left out.
  EXPECT_EQ(KindSQL(changed, ckRange), u"Y.ChangeDate$DATE >= {:LOW} AND Y.ChangeDate$DATE < {:HIGH}");
  for (const char16_t* child : {u"CatItemValueI000000001", u"CatItemChangeDateI000000001"})
    EXPECT_EQ(s->LinkByID(child)->GetParent()->GetID(), u"CatItemI000000001");
}

TEST_F(CategorizationLinks, StoredValuesByTypeAndDialect) {
  struct Case {
    TZvDatabaseType Db;
    int32_t CatType, Precision, Scale;
    TZvDynamicConditionDataType Type;
    TZvDynSQLConditionKind Kind;
    const char16_t* SQL;
  };
  // StringValue holds every type as text, so numbers and dates are converted first, behind a test
  // that the text is not blank. A precision of 25 is cut to 18 and 0 also becomes 18, while 7
  // stands; the scale is kept even for the integer type. For decimals Oracle also checks the
  // pattern before TO_NUMBER, which would fail on other text. Dates are compared as numbers, up to
  // {:HIGH}-1.
  const Case cases[] = {
      {dbFirebird, 1, 25, 2, ctExtended, ckRange,
       u"(Trim(StringValue)<>'') AND CAST(StringValue AS NUMERIC(18,2)) BETWEEN {:LOW} AND {:HIGH}"},
      {dbFirebird, 0, 0, 2, ctInteger, ckRange,
       u"(Trim(StringValue)<>'') AND CAST(StringValue AS NUMERIC(18,2)) BETWEEN {:LOW} AND {:HIGH}"},
      {dbMSSQL, 0, 7, 0, ctInteger, ckRange,
       u"(ltrim(rtrim(StringValue))<>'') AND CAST(StringValue AS NUMERIC(7,0)) BETWEEN {:LOW} AND {:HIGH}"},
      {dbOracle, 1, 7, 3, ctExtended, ckRange,
       u"(StringValue<>' ') AND CASE WHEN (StringValue <> ' ' AND regexp_like(StringValue, '^[0-9]+(\\.[0-9]+)?$')) "
       u"THEN TO_NUMBER(StringValue, '999999999999999999.999999999999999999') ELSE 0 END BETWEEN {:LOW} AND {:HIGH}"},
      {dbFirebird, 4, 0, 0, ctDateTime, ckRange,
       u"(Trim(StringValue)<>'') AND CAST(StringValue AS DOUBLE PRECISION) BETWEEN {:LOW} AND {:HIGH}-1"},
      {dbMSSQL, 4, 0, 0, ctDateTime, ckRange,
       u"(ltrim(rtrim(StringValue))<>'') AND CAST(StringValue AS DOUBLE PRECISION) BETWEEN {:LOW} AND {:HIGH}-1"},
      {dbOracle, 4, 0, 0, ctDateTime, ckRange,
       u"(StringValue<>' ') AND TO_NUMBER(StringValue, '999999999999999999.999999999999999999') BETWEEN {:LOW} AND "
       u"{:HIGH}-1"},
      {dbFirebird, 3, 0, 0, ctBoolean, ckSingle, u"StringValue LIKE {:VALUE}"},
      {dbOracle, 3, 0, 0, ctBoolean, ckSingle, u"StringValue = {:VALUE}"},
      {dbMSSQL, 2, 0, 0, ctString, ckSingle, u"StringValue LIKE {:VALUE} ESCAPE '~'"},
  };
  StoreFirms();
  // Lists the ID once with an empty record; the loop then replaces only the record.
  Item(u"I000000001", {});
  for (const Case& c : cases) {
    makers->Items[u"I000000001"] = {u"Value", {}, 3, c.CatType, c.Precision, c.Scale};
    // Must come before NewFirms(), because the SQL for the dialect is built when the statement is
    // created.
    ZvSetActualDatabaseTypeForTesting(c.Db);
    TZvDynamicSQLConditionDesc* d = Desc(NewFirms(), u"CatItemValueI000000001");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->DataType, c.Type) << S8(c.SQL);
    EXPECT_EQ(KindSQL(d, c.Kind), c.SQL);
  }
}

TEST_F(CategorizationLinks, FieldItemsByUserFieldOrLinkedField) {
  StoreFirms();
  makers->UdfClass(ZvFirmClassCLSID);
  makers->UserField(ZvFirmClassCLSID, u"Rating", 800001, dtInteger, 1)->Precision = 0;
  TZvBusinessFieldDescRecord bank;
  bank.Name = u"Bank_ID";
  // This code is the key of the FirmLinks entry below, which supplies the class and the mask 3
  // seen later as SecurityMask=3.
  bank.Code = 5;
  bank.DataType = dtString;
  bank.Size = 10;
  bank.fDisplayLabel = u"Banka";
  makers->Fixed->RegisterField(bank);
  makers->FirmLinks[5] = {kRollClass, 3};
  // The class lists the name in capitals, while the field and the item spell it Bank_ID. The link
  // is made all the same, and its SQL keeps the spelling Bank_ID.
  makers->Classes->FieldNames = {u"BANK_ID"};
  Item(u"K000000000", {u"Plain", u"Note", 0});      // no user field: no value link
  Item(u"K000000001", {u"Rated", u"Rating", 0});    // the firm's user field
  Item(u"K000000002", {u"Bank", u"Bank_ID", 1});    // a linked fixed field
  Item(u"K000000003", {u"Other", u"Street", 1});    // neither
  Item(u"K000000004", {u"Odd", u"", 7});            // a kind without values
  IRef<IZvDynamicSQL> s = NewFirms();
  EXPECT_FALSE(s->LinkByID(u"CatItemValueK000000000"));
  EXPECT_FALSE(s->LinkByID(u"CatItemValueK000000003"));
  EXPECT_FALSE(s->LinkByID(u"CatItemValueK000000004"));
  // The change-date link does not depend on the value link, so even an item of a kind without
  // values has one.
  EXPECT_TRUE(s->LinkByID(u"CatItemChangeDateK000000004"));

  IRef<IZvConditionLink> rated = s->LinkByID(u"CatItemValueK000000001");
  ASSERT_TRUE(rated);
  // A new value link starts out of use and adds nothing until a kind is chosen.
  EXPECT_EQ(rated->GetUsedKind(), ckUnknown);
  TZvDynamicSQLConditionDesc* d = rated->GetDescriptor();
  EXPECT_EQ(d->Caption, u"Rated");
  EXPECT_EQ(d->ParentID, u"CatItemK000000001");
  EXPECT_EQ(Trim(d->Params()->Text()), u"FakeUDFCLSID=" + ZRLGuid::Pack(ZvFirmClassCLSID) +
                                           u"\r\nFakeUDFAlias=A\r\nFakeUDFFieldCode=800001\r\nFakeUDFEditMethod=0"
                                           u"\r\nFakeUDFFieldDBType=7");
  // The SQL holds just the two placeholders; the field itself is named only by the parameters
  // checked above, through its class, alias and code 800001.
  EXPECT_EQ(KindSQL(d, ckRange), u"{:LOW}{:HIGH}");

  IRef<IZvConditionLink> linked = s->LinkByID(u"CatItemValueK000000002");
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->GetUsedKind(), ckUnknown);
  d = linked->GetDescriptor();
  // The caption comes from the field's display label, not from the item, which is called "Bank". A
  // user field above keeps the item's caption, "Rated".
  EXPECT_EQ(d->Caption, u"Banka");
  EXPECT_EQ(Trim(d->Params()->Text()), u"ClassID=" + ZRLGuid::Pack(kRollClass) +
                                           u"\r\nSecurityMask=3\r\nTextField=Code\r\nDisplayField=Code");
  EXPECT_EQ(KindSQL(d, ckSingle), u"A.Bank_ID = {:VALUE}");
  EXPECT_EQ(KindSQL(d, ckList), u"A.Bank_ID IN ({:LIST})");
}

TEST_F(CategorizationLinks, NoItemsInvalidIdentifiersAndUnknownTypes) {
  StoreFirms();
  EXPECT_TRUE(CatIDs(NewFirms()).empty());

  // An identifier that is none is skipped; the others are made.
  Item(u"X'Y", {u"Bad", {}});
  Item(u"I000000001", {u"Good", {}});
  // Three links, for item, value and change date, all belong to the good item. The quote in X'Y
  // would end the literal in CategoryItem_ID='...' early.
  EXPECT_EQ(CatIDs(NewFirms()).size(), 3u);

  // Only the firm list gets the links.
  StoreMain();
  EXPECT_TRUE(CatIDs(New()).empty());

  // Type 5 lies just past the known category types 0 to 4, so creating the statement fails as a
  // whole instead of leaving this item out.
  Item(u"I000000002", {u"Broken", {}, 2, 5});
  EXPECT_EQ(Message([&] { NewFirms(); }).rfind("Assertion failure", 0), 0u);
}

TEST(CategorizationTypes, ConversionTables) {
  // Types without a condition type of their own fall to ctSpecial. That includes dtInt64, dtDate
  // and dtCurrency, although dtInteger, dtDateTime and dtFloat have one.
  const std::pair<TZvDataType, TZvDynamicConditionDataType> fields[] = {
      {dtString, ctString},    {dtMemo, ctString},       {dtSmallint, ctInteger}, {dtInteger, ctInteger},
      {dtWord, ctInteger},     {dtBoolean, ctBoolean},   {dtFloat, ctExtended},   {dtDateTime, ctDateTime},
      {dtCurrency, ctSpecial}, {dtDate, ctSpecial},      {dtTime, ctSpecial},     {dtInt64, ctSpecial},
      {dtUnknown, ctSpecial},  {dtGuid, ctSpecial}};
  for (const auto& [type, expected] : fields) EXPECT_EQ(ZvDataTypeToConditionDataType(type), expected) << type;
  // The position is the category type, so the order of this list matters: 0 is integer and 4 is
  // date and time.
  const TZvDynamicConditionDataType categories[] = {ctInteger, ctExtended, ctString, ctBoolean, ctDateTime};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(ZvConvertCatDataTypeToDynSQLDataType(i), categories[i]);
  EXPECT_EQ(Message([] { ZvConvertCatDataTypeToDynSQLDataType(5); }).rfind("Assertion failure", 0), 0u);
}

}  // namespace
