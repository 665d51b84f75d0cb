// Query definitions: legislations, the stream in every version, the
// repository entry, and the look-ups and texts of the descriptions.
#include <regex>

#include "DynSqlSupport.h"
#include "StringList.h"
#include "uRepos.h"

namespace {

using TKinds = CFxLocalization::TKindSet;
constexpr TKinds kCZ = CFxLocalization::KindBit(CFxLocalization::lkCzech);
constexpr TKinds kSK = CFxLocalization::KindBit(CFxLocalization::lkSlovak);
constexpr TKinds kCH = CFxLocalization::KindBit(CFxLocalization::lkSwitzer);

TEST(DynSqlLegislations, TextsAndSets) {
  struct {
    // Codes are trimmed and read without regard to case, and an empty text stands for all three
    // countries. Reading ends at an empty entry, so "CZ,,SK" yields the Czech bit alone.
    const char16_t* Text;
    TKinds Set;
  } reads[] = {{u"", kCZ | kSK | kCH}, {u"CZ", kCZ}, {u" sk , CH ", kSK | kCH}, {u"CZ,,SK", kCZ}};
  for (const auto& c : reads) EXPECT_EQ(NationalLocalizationToLegislatives(c.Text), c.Set) << S8(c.Text);
  // The order of the written codes comes from the function and not from the caller. The full set
  // and the empty set both become an empty text, so an empty set reads back as all three
  // countries.
  EXPECT_EQ(LegislativesToNationalLocalization(kCH | kCZ), u"CZ, CH");
  EXPECT_EQ(LegislativesToNationalLocalization(kCZ | kSK | kCH), u"");
  EXPECT_EQ(LegislativesToNationalLocalization(0), u"");
  EXPECT_EQ(NationalLocalizationToLegislatives(LegislativesToNationalLocalization(0)), kCZ | kSK | kCH);

  TZvDynamicSQLKeyDesc key;
  // An unknown code raises an assertion that names the source file, and the stored text stays as
  // it was, so a later SetLegislatives can still replace it.
  key.NationalLocalization = u"CZ, XX";
  const std::string raised = DynSqlRaised([&] { key.Legislatives(); });
  EXPECT_NE(raised.find("Assertion failure"), std::string::npos) << raised;
  EXPECT_NE(raised.find("uDynamicSQLDescriptors.cpp"), std::string::npos) << raised;
  EXPECT_EQ(key.NationalLocalization, u"CZ, XX");
  key.SetLegislatives(kSK);
  EXPECT_EQ(key.NationalLocalization, u"SK");
}

// Equals the bytes 1 to 16 that DefinitionStream writes: the first three parts are little-endian,
// so the bytes 1, 2, 3, 4 read as 0x04030201.
const TGUID kController{0x04030201, 0x0605, 0x0807, {9, 10, 11, 12, 13, 14, 15, 16}};

// A definition in the stream layout of a format version: what that version
// holds of two datasets, three conditions and two keys.
TBytes DefinitionStream(int32_t AVersion, int32_t AClassID = 72) {
  TMemoryStream s;
  {
    // The writer buffers its output, so its block has to end before s.Bytes() is taken at the
    // bottom.
    TZvWriter w(s, 256);
    // National localizations exist from version 2 on. The definition, its conditions, datasets,
    // fields and keys all go through this lambda, so the older layout has none of these strings.
    auto nl = [&](const char16_t* ALocalization) {
      if (AVersion >= 2) w.WriteString(ALocalization);
    };
    // The class ID and the version come first, because the version decides which of the later
    // values are there at all. Nothing in the stream names its fields, so one value too many or
    // too few shifts all that follow.
    w.WriteInteger(AClassID);
    w.WriteInteger(AVersion);
    w.WriteBoolean(true);
    nl(u"CZ");
    w.WriteString(u"Orders");
    const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    w.Write(guid, 16);
    if (AVersion >= 4) w.WriteBoolean(true);
    w.WriteInteger(3);
    for (int i = 0; i < 3; ++i) {
      w.WriteString(UnicodeString(u"C") + static_cast<Char>(u'0' + i));
      // The dataset index goes 0, 1, 0, and the third condition names C0 as its parent, so both
      // kinds of reference are covered.
      w.WriteInteger(i % 2);
      w.WriteString(i == 2 ? u"C0" : u"");
      w.WriteInteger(i);
      // Up to version 5 a condition carries one more string here. The reader has to consume it
      // without keeping it, or the integer after it would be read from the wrong place.
      if (AVersion <= 5) w.WriteString(u"obsolete");
      w.WriteInteger(10 + i);
      w.WriteString(u"Caption");
      w.WriteString(u"Hidden=True\r\nNames=CLSID\r\n");
      w.WriteString(u"TEMPLATE");
      w.WriteString(u"A");
      nl(i == 1 ? u"SK" : u"");
      // The SQL texts form a list closed by an end mark, with no count in front: each entry is a
      // kind number and its text. Kinds 1 and 3 are written and 2 is left out, so ExpectDefinition
      // can check that ckRange has no parameters.
      w.WriteListBegin();
      w.WriteInteger(1);
      w.WriteString(u"{ALIAS}.ID = {:VALUE}\r\n");
      w.WriteInteger(3);
      w.WriteString(u"{ALIAS}.ID IN ({:LIST})\r\nOR 1=0\r\n");
      w.WriteListEnd();
    }
    w.WriteInteger(2);
    for (int d = 0; d < 2; ++d) {
      w.WriteString(d == 0 ? u"MAIN" : u"DETAIL");
      w.WriteString(d == 0 ? u"SELECT {FIELDS} FROM T A {JOIN} {WHERE}" : u"SELECT * FROM D WHERE D.M_ID = :ID");
      w.WriteString(d == 0 ? u"" : u"MAIN");
      w.WriteString(u"Label");
      nl(u"");
      w.WriteInteger(1);
      w.WriteString(u"A");
      w.WriteString(u"CLSIDPACKED");
      w.WriteString(u"P_");
      w.WriteString(u"Alias caption");
      // The join text of an alias was added with version 5; in older streams the field count
      // follows the caption directly.
      if (AVersion >= 5) w.WriteString(u"LEFT JOIN X B ON B.A_ID = A.ID");
      w.WriteInteger(2);
      for (int f = 0; f < 2; ++f) {
        w.WriteString(f == 0 ? u"A.Code" : u"A.Name");
        w.WriteString(f == 0 ? u"Code" : u"Name");
        w.WriteString(u"Field");
        w.WriteString(u"");
        w.WriteInteger(40 + f);
        w.WriteInteger(static_cast<int32_t>(dtString));
        nl(f == 1 ? u"CH" : u"");
      }
    }
    w.WriteInteger(2);
    for (int k = 0; k < 2; ++k) {
      w.WriteString(k == 0 ? u"Code" : u"Name");
      w.WriteString(k == 0 ? u"A.Code" : u"A.Name");
      w.WriteInteger(k);
      w.WriteString(u"Key");
      nl(u"");
      if (AVersion >= 3) w.WriteBoolean(k == 1);
    }
  }
  return s.Bytes();
}

// Compares a loaded definition with what DefinitionStream wrote for the same version. Values that
// a version lacks must hold their defaults: an empty text or False. A change to the stream layout
// needs the same change in both functions.
void ExpectDefinition(const TZvDynamicSQLDescriptor& d, int32_t AVersion) {
  const bool nl = AVersion >= 2;
  EXPECT_EQ(d.ReadVersion(), AVersion);
  EXPECT_TRUE(d.System);
  EXPECT_EQ(d.NationalLocalization, nl ? u"CZ" : u"");
  EXPECT_EQ(d.Name, u"Orders");
  EXPECT_EQ(d.ControllerCLSID, kController);
  EXPECT_EQ(d.SingleKeys, AVersion >= 4);
  ASSERT_EQ(d.ConditionCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const TZvDynamicSQLConditionDesc* c = d.Conditions(i);
    EXPECT_EQ(c->ID, UnicodeString(u"C") + static_cast<Char>(u'0' + i));
    EXPECT_EQ(c->DataSet, i % 2);
    EXPECT_EQ(c->ParentID, i == 2 ? u"C0" : u"");
    EXPECT_EQ(c->DataType, static_cast<TZvDynamicConditionDataType>(i));
    EXPECT_EQ(c->SpecialSubtype, 10 + i);
    // The parameters were written as one text with two line breaks and come back as two lines, the
    // last break adding no empty third one.
    EXPECT_EQ(c->Params()->Count(), 2);
    EXPECT_EQ(c->Params()->Get(1), u"Names=CLSID");
    EXPECT_EQ(c->Template, u"TEMPLATE");
    EXPECT_EQ(c->Alias, u"A");
    EXPECT_EQ(c->NationalLocalization, nl && i == 1 ? u"SK" : u"");
    ASSERT_EQ(c->KindParamsCount(), 2);
    EXPECT_EQ(c->GetKindParams(ckSingle)->SQL()->Text(), u"{ALIAS}.ID = {:VALUE}\r\n");
    EXPECT_EQ(c->GetKindParams(ckList)->SQL()->Count(), 2);
    EXPECT_EQ(c->GetKindParams(ckRange), nullptr);
  }
  ASSERT_EQ(d.DataSetCount(), 2);
  const TZvDynamicSQLDatasetDesc* detail = d.DataSets(1);
  EXPECT_EQ(detail->Name, u"DETAIL");
  EXPECT_EQ(detail->Master, u"MAIN");
  // Limit, like Clearable, PrefixedField and the other field values checked for emptiness below,
  // has no place in the stream and so must be at its default after loading.
  EXPECT_EQ(detail->Limit, 0);
  ASSERT_EQ(detail->AliasCount(), 1);
  EXPECT_EQ(detail->Aliases(0)->Prefix, u"P_");
  EXPECT_EQ(detail->Aliases(0)->Description, u"Alias caption");
  EXPECT_EQ(detail->Aliases(0)->JoinSQL, AVersion >= 5 ? u"LEFT JOIN X B ON B.A_ID = A.ID" : u"");
  EXPECT_FALSE(detail->Aliases(0)->Clearable);
  ASSERT_EQ(detail->FieldCount(), 2);
  const TZvDynamicSQLFieldDesc* name = detail->Fields(1);
  EXPECT_EQ(name->Expression, u"A.Name");
  EXPECT_EQ(name->FieldName, u"Name");
  EXPECT_EQ(name->FieldSize, 41);
  EXPECT_EQ(name->DataType, dtString);
  EXPECT_EQ(name->NationalLocalization, nl ? u"CH" : u"");
  EXPECT_FALSE(name->PrefixedField);
  EXPECT_EQ(name->MasterMonikerPCLSID, u"");
  EXPECT_EQ(name->OriginalFieldName, u"");
  ASSERT_EQ(d.KeyCount(), 2);
  EXPECT_EQ(d.Keys(1)->SQL, u"A.Name");
  EXPECT_EQ(d.Keys(1)->DataSet, 1);
  // Only the second key is written as hidden, and only from version 3 on; in older streams both
  // keys are visible.
  EXPECT_EQ(d.Keys(1)->Hidden, AVersion >= 3);
  EXPECT_FALSE(d.Keys(0)->Hidden);
}

struct DynSqlDefinition : DynSqlStore {};

TEST_F(DynSqlDefinition, EveryVersionLoads) {
  for (int32_t v : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(v);
    TZvDynamicSQLDescriptor d(ctx());
    d.LoadFromBytes(DefinitionStream(v));
    ExpectDefinition(d, v);
  }
}

TEST_F(DynSqlDefinition, WritesTheCurrentLayoutAndReadsItBack) {
  TZvDynamicSQLDescriptor d(ctx());
  d.LoadFromBytes(DefinitionStream(6));
  // Run-time values are not stored.
  d.DataSets(0)->Limit = 100;
  d.DataSets(0)->Aliases(0)->Clearable = true;
  d.DataSets(0)->Fields(0)->PrefixedField = true;
  d.DataSets(0)->Fields(0)->OriginalFieldName = u"Code";
  // Saving must give the version 6 bytes exactly, although run-time values were changed above. A
  // run-time value that slipped into the stream would make the two arrays differ.
  const TBytes written = d.SaveToBytes();
  EXPECT_EQ(written, DefinitionStream(6));
  // Small integers take two bytes, a type mark and the value, so the class ID 72 and the version 6
  // fill the first four.
  EXPECT_EQ(TBytes(written.begin(), written.begin() + 4), (TBytes{vaInt8, 72, vaInt8, 6}));

  // Loading again replaces the content: one copy of everything.
  d.LoadFromBytes(written);
  // The counts of three conditions, two datasets and two keys would double if loading added to the
  // old content.
  ExpectDefinition(d, 6);
  EXPECT_EQ(d.DataSets(0)->Limit, 0);
  EXPECT_FALSE(d.DataSets(0)->Aliases(0)->Clearable);
  EXPECT_FALSE(d.DataSets(0)->Fields(0)->PrefixedField);
}

TEST_F(DynSqlDefinition, KindListHoldsOnlyTheKindsWithSQL) {
  TZvDynamicSQLDescriptor d(ctx());
  TZvDynamicSQLConditionDesc* c = d.NewCondition();
  // Made in the other order: written in kind order.
  c->NewKindParams(ckList)->SQL()->SetText(u"L");
  c->NewKindParams(ckSingle)->SQL()->SetText(u"S");
  // Asking for a kind that exists returns the object already there, so its SQL is not lost.
  EXPECT_EQ(c->NewKindParams(ckList), c->GetKindParams(ckList));
  TMemoryStream tail;
  {
    TZvWriter w(tail, 64);
    w.WriteListBegin();
    w.WriteInteger(1);
    w.WriteString(u"S\r\n");
    w.WriteInteger(3);
    w.WriteString(u"L\r\n");
    w.WriteListEnd();
    w.WriteInteger(0);  // datasets
    w.WriteInteger(0);  // keys
  }
  const TBytes b = d.SaveToBytes();
  const TBytes& t = tail.Bytes();
  ASSERT_GE(b.size(), t.size());
  // Only the end of the stream is compared, so values before the list, such as the ID the new
  // condition was given, need not be known. The two zero counts belong to the expected tail
  // because they follow the condition.
  EXPECT_EQ(TBytes(b.end() - static_cast<long>(t.size()), b.end()), t);
}

TEST_F(DynSqlDefinition, BadStreamsFailWithTheReadersErrors) {
  TZvDynamicSQLDescriptor d(ctx());
  // The layout is right but the class ID is 60 instead of 72, and this is refused with an error
  // code of its own rather than a plain read error.
  const ZvError wrong = RaisedZvError([&] { d.LoadFromBytes(DefinitionStream(6, 60)); });
  EXPECT_EQ(wrong.ErrorCode(), 1751);
  EXPECT_NE(wrong.Message().find(u"Nesprávný datový stream. Očekávaná třída:"), UnicodeString::npos);

  // A claimed count far beyond the bytes that follow fails before anything
  // is made for it; what was read before stays.
  TMemoryStream s;
  {
    TZvWriter w(s, 64);
    w.WriteInteger(72);
    w.WriteInteger(6);
    w.WriteBoolean(false);
    w.WriteString(u"");
    w.WriteString(u"Kept");
    const uint8_t guid[16] = {};
    w.Write(guid, 16);
    w.WriteBoolean(false);
    // Stands where the number of conditions is expected, with no bytes after it. Allocating by
    // this number would exhaust memory long before the end of the stream was noticed.
    w.WriteInteger(2000000000);
  }
  EXPECT_LT(s.Bytes().size(), 40u);
  EXPECT_THROW(d.LoadFromBytes(s.Bytes()), EReadError);
  EXPECT_EQ(d.Name, u"Kept");
  EXPECT_EQ(d.ConditionCount(), 0);

  // A kind beyond the kinds is no kind.
  TBytes bad = DefinitionStream(6);
  TMemoryStream k;
  {
    TZvWriter w(k, 16);
    w.WriteListBegin();
    w.WriteInteger(1);
  }
  // The pattern is the list mark followed by the two bytes of the integer 1, so at[2] is the kind
  // number of the first condition's first entry.
  auto at = std::search(bad.begin(), bad.end(), k.Bytes().begin(), k.Bytes().end());
  ASSERT_NE(at, bad.end());
  at[2] = 7;
  EXPECT_THROW(d.LoadFromBytes(bad), EReadError);
  // Truncated anywhere: the reader's error, never a crash.
  const TBytes whole = DefinitionStream(6);
  // Cuts after 2, 9, 16 and so on bytes, with a new descriptor for each, so that no content of an
  // earlier attempt can hide a failure.
  for (size_t n = 2; n < whole.size(); n += 7) {
    TZvDynamicSQLDescriptor t(ctx());
    EXPECT_ANY_THROW(t.LoadFromBytes(TBytes(whole.begin(), whole.begin() + static_cast<long>(n)))) << n;
  }
}

TEST_F(DynSqlDefinition, LivesUnderItsPackedGuid) {
  const TGUID id = DynSqlGuid(1);
  const UnicodeString key = u"\\DYNSQL\\DYNSQLS\\" + ZRLGuid::Pack(id);
  {
    TZvDynamicSQLDescriptor d(ctx());
    ASSERT_TRUE(d.Open(id, toWriteOnly));
    d.Name = u"Stored";
    d.NewDataSet()->SQL = u"SELECT 1";
    d.Flush();
  }
  Variant data = local().Get(ROOT, key, u"Data");
  // The Data value is the definition's stream itself, which is why it starts with the class ID.
  ASSERT_NE(data.ByteArray(), nullptr);
  EXPECT_EQ(TBytes(data.ByteArray()->begin(), data.ByteArray()->begin() + 2), (TBytes{vaInt8, 72}));

  TZvDynamicSQLDescriptor r(ctx());
  ASSERT_TRUE(r.Open(id, toReadOnly));
  EXPECT_EQ(r.Name, u"Stored");
  EXPECT_EQ(r.SQLID(), id);
  ASSERT_EQ(r.DataSetCount(), 1);

  // Nothing is read for the null GUID; nothing stored: False.
  TZvDynamicSQLDescriptor n(ctx());
  EXPECT_TRUE(n.Open(TGUID(), toReadOnly));
  EXPECT_EQ(n.DataSetCount(), 0);
  EXPECT_FALSE(n.Open(DynSqlGuid(2), toReadOnly));
  EXPECT_EQ(n.ConditionCount(), 0);

  EXPECT_TRUE(r.Delete(id));
  EXPECT_FALSE(local().Has(ROOT, key));
}

TEST(DynSqlDescriptions, MasterFieldsAndMarks) {
  TZvDynamicSQLDatasetDesc d;
  // Each name is listed once, in order of first appearance, so the second :ID adds nothing. A name
  // may contain $ and _, and a colon followed by a quote starts no name.
  d.SQL = u"SELECT * FROM D WHERE D.M = :ID AND D.C = :Code OR D.X = :ID AND :$a_1 = 1 AND ': '";
  EXPECT_EQ(d.MasterFields(), u"ID,Code,$a_1");
  d.SQL = u"SELECT * FROM D";
  EXPECT_EQ(d.MasterFields(), u"");

  // The join and where marks have to go together within each SELECT. {AndWhere} counts as a where
  // mark, and case does not matter. In the nested query the outer SELECT has no marks while the
  // inner one has, which is refused, as are marks in front of the first SELECT. A text without
  // marks matches.
  struct {
    const char16_t* Sql;
    bool Matching;
  } marks[] = {
      {u"SELECT {FIELDS} FROM T A {JOIN} {WHERE} {ORDERBY}", true},
      {u"SELECT * FROM T A {join} {AndWhere}", true},
      {u"SELECT * FROM T A {WHERE}", false},
      {u"SELECT * FROM (SELECT * FROM T {JOIN} {WHERE}) X", false},
      {u"SELECT * FROM T {JOIN} {WHERE} UNION SELECT * FROM U {WHERE}", false},
      {u"SELECT * FROM T {JOIN} {WHERE} UNION ALL SELECT * FROM U {JOIN} {WHERE}", true},
      {u"{JOIN} {WHERE} SELECT * FROM T", false},
      {u"SELECT 1", true},
      {u"", true},
  };
  for (const auto& c : marks) {
    d.SQL = c.Sql;
    EXPECT_EQ(d.MatchingJoinWhereMarks(), c.Matching) << S8(c.Sql);
  }
}

TEST(DynSqlDescriptions, DeletingADatasetRenumbersConditionsAndKeys) {
  TZvDynamicSQLDescriptor d(AppContext());
  TZvDynamicSQLDatasetDesc* ds[3] = {d.NewDataSet(), d.NewDataSet(), d.NewDataSet()};
  for (int i = 0; i < 3; ++i) {
    d.NewCondition()->DataSet = i;
    d.NewKey()->DataSet = i;
  }
  // References are indexes, so they must follow the shift: 2 becomes 1, and the 1 that pointed at
  // the deleted dataset becomes 0. Conditions and keys themselves are kept. ds[1] must not be used
  // after this call.
  d.DeleteDataSet(ds[1]);
  ASSERT_EQ(d.DataSetCount(), 2);
  EXPECT_EQ(d.DataSets(1), ds[2]);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(d.Conditions(i)->DataSet, i == 2 ? 1 : 0) << i;
    EXPECT_EQ(d.Keys(i)->DataSet, i == 2 ? 1 : 0) << i;
  }
  // A dataset of another definition is left alone.
  TZvDynamicSQLDescriptor other(AppContext());
  d.DeleteDataSet(other.NewDataSet());
  EXPECT_EQ(d.DataSetCount(), 2);
  EXPECT_EQ(other.DataSetCount(), 1);
  EXPECT_THROW(d.DataSets(2), EListError);
}

TEST(DynSqlDescriptions, LookUpsAndNewIdentifiers) {
  TZvDynamicSQLDescriptor d(AppContext());
  d.NewCondition()->ID = u"Code";
  d.NewKey()->ID = u"Code";
  TZvDynamicSQLDatasetDesc* main = d.NewDataSet();
  main->Name = u"MAIN";
  // Conditions, datasets and fields are found without regard to case. A key is matched by exact
  // case, and its dataset index has to fit too.
  EXPECT_EQ(d.GetCondition(u"code"), d.Conditions(0));
  EXPECT_EQ(d.GetKey(u"code", 0), nullptr);
  EXPECT_EQ(d.GetKey(u"Code", 0), d.Keys(0));
  EXPECT_EQ(d.GetKey(u"Code", 1), nullptr);
  EXPECT_EQ(d.DataSetByName(u"main"), main);
  main->NewField()->FieldName = u"Name";
  EXPECT_EQ(main->FieldByName(u"NAME"), main->Fields(0));

  const std::regex id("^[0-9A-Z]{8}$");
  // New objects get an identifier of eight digits or capital letters. For a field it goes into
  // Expression, not FieldName.
  for (const UnicodeString& s :
       {d.NewCondition()->ID, d.NewKey()->ID, d.NewDataSet()->Name, main->NewField()->Expression})
    EXPECT_TRUE(std::regex_match(S8(s), id)) << S8(s);
  d.DeleteCondition(d.Conditions(0));
  EXPECT_EQ(d.GetCondition(u"Code"), nullptr);
}

}  // namespace
