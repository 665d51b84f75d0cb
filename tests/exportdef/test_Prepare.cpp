// Prepared expressions and used fields, with Name of the firm class
// protected; and exports over firms' rows in SQLite whose protected values
// are read through the firm objects.
#include <algorithm>

#include "LogSupport.h"
#include "iZRLGuids.h"
#include "ExportFixture.h"
#include "uParams.h"
#include "uRawDataSet.h"
#include "uZvSQLite3.h"

namespace {

// Checks how a walk over an export definition redirects protected fields to the business object
// behind a row. The fixtures put the protected field names of a class on the space's company,
// register data sets with the provider and call GetUsedFields, which collects the used names and
// also leaves prepared values beside the settings. The tests compare those prepared values with
// the settings, and the later ones run the export over SQLite rows where row and object hold
// different texts, so the output shows which was read. The names passed to the walk decide whose
// references in expressions are rewritten.
const TGUID kFirmClass{0x51A70001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};

// Only Name is protected for the class, so the City fields show what happens to a field that has a
// class but no protection.
class PrepareTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    // The protected name is in upper case while the data sets describe the field as Name; the
    // rewrite has to match them regardless of case.
    space->Company->ClassFields = CFxDataProtectionFieldsMapFactory::Empty()->Add(kFirmClass, {UnicodeString(u"NAME")});
    firms = std::make_unique<TDescribedDataSet>(u"Firms");
    firms->AddField(u"Name", ZRLGuid::Pack(kFirmClass));
    firms->AddField(u"City", ZRLGuid::Pack(kFirmClass));
    orders = std::make_unique<TDescribedDataSet>(u"Orders");
    // A field joined from another table: its original name is Name and its key is Firm_ID, so it
    // is rewritten to ORDERS.Firm_ID.Name and not to a path through ID.
    TZvDynamicSQLFieldDesc* joined = orders->AddField(u"FirmName", ZRLGuid::Pack(kFirmClass));
    joined->PrefixedField = true;
    joined->OriginalFieldName = u"Name";
    joined->SQLJoinBinding.FieldName = u"Firm_ID";
    // Its original field is also Name, so it would be protected too, but its key Missing_ID is no
    // field of Orders. With no key to reach the object, the reference stays as FirmCity.
    TZvDynamicSQLFieldDesc* unbound = orders->AddField(u"FirmCity", ZRLGuid::Pack(kFirmClass));
    unbound->PrefixedField = true;
    unbound->OriginalFieldName = u"Name";
    unbound->SQLJoinBinding.FieldName = u"Missing_ID";
    // The join key must itself be a field of the data set, or FirmName would stay unrewritten like
    // FirmCity.
    orders->AddPersistentField(u"Firm_ID");
    def->Provider.Items.push_back({{u"Firms", u"Firmy", u"", u""}, firms.get()});
    def->Provider.Items.push_back({{u"Orders", u"Objednávky", u"", u""}, orders.get()});
    names.Add(u"Firms");
    names.Add(u"Orders");
  }
  // The provider's items hold plain pointers to the data sets, so the list is emptied first and
  // the data sets are freed last, after the base class has finished.
  void TearDown() override {
    def->Provider.Items.clear();
    ExportTest::TearDown();
    orders.reset();
    firms.reset();
  }
  // Called for its side effect as well: the walk renews the prepared values, so tests that drop
  // the result still need the call before they read an effective value.
  std::vector<std::string> UsedFields(TStrings& ANames) {
    TStringList used;
    def->GetUsedFields(&ANames, &used);
    std::vector<std::string> out;
    for (int i = 0; i < used.Count(); ++i) out.push_back(S8(used.Get(i)));
    return out;
  }

  std::unique_ptr<TDescribedDataSet> firms;
  std::unique_ptr<TDescribedDataSet> orders;
  TStringList names;
};

TEST_F(PrepareTest, ConditionIsRewrittenThroughTheObject) {
  auto* t = Text(def.get(), u"x");
  t->SetCondition(u"  Firms.Name = 'X'  ");
  // Used fields are reported in upper case, while the prepared text below keeps the spelling Name.
  EXPECT_EQ(UsedFields(names), (std::vector<std::string>{"FIRMS.ID.NAME"}));
  EXPECT_EQ(S8(t->EffectiveCondition()), "FIRMS.ID.Name = 'X'");
  // The setting keeps its blanks and its original reference; only the prepared value is trimmed
  // and rewritten.
  EXPECT_EQ(S8(t->Condition()), "  Firms.Name = 'X'  ");

  struct TCase {
    const char16_t* Setting;
    const char* Prepared;
  };
  // Comments in braces are cut out, but the blanks round them stay: in the fourth case the blank
  // before {b} and the one after it both remain, which gives two blanks after the plus. Only the
  // ends of the text are trimmed. A path of three parts and a data set outside the names are left
  // alone.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"Firms.Name + Firms.Name", "FIRMS.ID.Name + FIRMS.ID.Name"},
           {u"Firms.Address.City", "Firms.Address.City"},
           {u"{note} Firms.Name = 'X'", "FIRMS.ID.Name = 'X'"},
           {u"{a} Firms.City + {b} Firms.Name", "Firms.City +  FIRMS.ID.Name"},
           {u"Other.Name", "Other.Name"},
           // The references of a later data set that stand first in the text.
           {u"Orders.FirmName + Firms.Name", "ORDERS.Firm_ID.Name + FIRMS.ID.Name"},
           // A data set whose name ends in another's hides none of the latter's fields.
           {u"SubFirms.Name + Firms.Name", "SubFirms.Name + FIRMS.ID.Name"},
           // Text in quotes is written as it stands.
           {u"'Firms.Name: ' + Firms.Name + 'it''s Firms.Name'", "'Firms.Name: ' + FIRMS.ID.Name + 'it''s Firms.Name'"},
       }) {
    // The same object serves every case, so each walk must start from the new setting and replace
    // what the previous one prepared.
    t->SetCondition(c.Setting);
    UsedFields(names);
    EXPECT_EQ(S8(t->EffectiveCondition()), c.Prepared) << S8(c.Setting);
  }
}

TEST_F(PrepareTest, ScriptsKeepTheirLines) {
  // Each line is trimmed by itself and the rewrite leaves the line breaks between statements in
  // place, so three lines go in and three come out.
  def->SetBeforeScript(u"  a := Firms.Name;  \r\n  b;\r\n c := Firms.City  \r\n");
  EXPECT_EQ(UsedFields(names), (std::vector<std::string>{"FIRMS.ID.NAME", "FIRMS.CITY"}));
  TStringList lines;
  lines.SetText(def->EffectiveBeforeScript());
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(S8(lines.Get(0)), "a := FIRMS.ID.Name;");
  EXPECT_EQ(S8(lines.Get(1)), "b;");
  EXPECT_EQ(S8(lines.Get(2)), "c := Firms.City");
  // Trimming the whole text changes nothing, so no line break is left after the last line.
  EXPECT_EQ(S8(Trim(def->EffectiveBeforeScript())), S8(def->EffectiveBeforeScript()));
}

TEST_F(PrepareTest, DbTextOverAJoinField) {
  auto* db = Add<TZvExportableDbText>(def.get());
  db->SetDatasetName(u"Orders");
  db->SetFieldName(u"FirmName");
  auto* unbound = Add<TZvExportableDbText>(def.get());
  unbound->SetDatasetName(u"Orders");
  unbound->SetFieldName(u"FirmCity");
  auto* own = Add<TZvExportableDbText>(def.get());
  own->SetDatasetName(u"Firms");
  // Typed in lower case; the prepared name still comes out as ID.Name.
  own->SetFieldName(u"name");
  // The used names carry the data set, but the effective field names below do not, because a db
  // text keeps its data set in a property of its own. The unbound field is still reported, under
  // its plain name.
  EXPECT_EQ(UsedFields(names), (std::vector<std::string>{"ORDERS.FIRM_ID.NAME", "ORDERS.FIRMCITY", "FIRMS.ID.NAME"}));
  EXPECT_EQ(S8(db->EffectiveFieldName()), "Firm_ID.Name");
  EXPECT_EQ(S8(db->FieldName()), "FirmName");
  EXPECT_EQ(S8(unbound->EffectiveFieldName()), "FirmCity");
  EXPECT_EQ(S8(own->EffectiveFieldName()), "ID.Name");
}

TEST_F(PrepareTest, OrderOfUsedFields) {
  // The table has only the field N, yet Rows.A, Rows.C and the others are collected below: the
  // walk gathers references without asking whether the field exists.
  Table(u"Rows", {{u"N", ftInteger}});
  names.Add(u"Rows");
  auto* band = TableBand(def.get(), u"Rows");
  band->SetBeforeScript(u"Rows.A");
  band->SetCondition(u"Rows.C");
  auto* e = Expr(band, u"Rows.E");
  e->SetAfterScript(u"Rows.S");
  auto* repetition = Add<TZvExportableRepetitionBand>(band);
  repetition->SetRepetitionCondition(u"Rows.R");
  auto* group = Add<TZvExportableGroupBand>(band);
  group->SetExpression(u"Rows.G");
  // The band's script comes first, then its children in the order they were added, then its own
  // condition, and last its data set as a name with a dot and no field. Within the expression, the
  // after script S precedes the expression E.
  EXPECT_EQ(UsedFields(names),
            (std::vector<std::string>{"ROWS.A", "ROWS.S", "ROWS.E", "ROWS.R", "ROWS.G", "ROWS.C", "Rows."}));
}

TEST_F(PrepareTest, EmptyNameListTrimsAndStillRewritesDbTexts) {
  Table(u"Rows", {{u"N", ftInteger}});
  auto* band = TableBand(def.get(), u"Rows");
  band->SetCondition(u"  Firms.Name  ");
  auto* e = Expr(band, u"  Firms.Name  ");
  auto* db = Add<TZvExportableDbText>(band);
  // A db text names its data set directly, so it is rewritten even when no names are given,
  // although its field is then missing from the used list.
  db->SetDatasetName(u"Firms");
  db->SetFieldName(u"Name");
  def->SetAfterScript(u"  x  \r\n  y ");
  TStringList none;
  EXPECT_EQ(UsedFields(none), (std::vector<std::string>{"Rows."}));
  EXPECT_EQ(S8(band->EffectiveCondition()), "Firms.Name");
  // The expression result keeps its value as given, trimmed by the walk.
  EXPECT_EQ(S8(e->ExpressionPrepared()->GetExpression()), "Firms.Name");
  EXPECT_EQ(S8(db->EffectiveFieldName()), "ID.Name");
  TStringList lines;
  lines.SetText(def->EffectiveAfterScript());
  EXPECT_EQ(S8(lines.CommaText()), "x,y");
}

TEST_F(PrepareTest, LogLines) {
  TLogToMemory log(*ZvLogByName(u"DataProtectionReportExport"), u"[Logs]\nEnabled=1\nLevel=6\n");
  auto* t = Text(def.get(), u"x");
  t->SetCondition(u"Firms.Name + Firms.City");
  UsedFields(names);
  const std::string text = log.Text();
  // The line gives the old field in upper case without its data set, and the new reference in
  // full.
  EXPECT_NE(text.find("Change field from \"NAME\" to \"FIRMS.ID.Name\""), std::string::npos) << text;
  // City has a class but is not in its protected list, so the walk logs that it cannot tell and
  // leaves the reference alone.
  EXPECT_NE(text.find("It is not possible to determine whether the field \"Firms.CITY\" is under data protection."),
            std::string::npos)
      << text;
  // A data set the provider does not have.
  std::string missing;
  {
    // A second capture in its own block holds the lines of the second walk. Its text is copied to
    // the outer string because the capture ends with the block.
    TLogToMemory again(*ZvLogByName(u"DataProtectionReportExport"), u"[Logs]\nEnabled=1\nLevel=6\n");
    auto* db = Add<TZvExportableDbText>(def.get());
    db->SetDatasetName(u"Nowhere");
    db->SetFieldName(u"Name");
    UsedFields(names);
    missing = again.Text();
    EXPECT_EQ(S8(db->EffectiveFieldName()), "Name");
  }
  EXPECT_NE(missing.find("Can't change the field \"Name\" due to unassigned dataset."), std::string::npos) << missing;
}

TEST_F(PrepareTest, WithoutAContextNothingIsRewritten) {
  TLogToMemory log(*ZvLogByName(u"DataProtectionReportExport"), u"[Logs]\nEnabled=1\nLevel=6\n");
  auto plain = MakeObj<TTestReportSpace>();
  // This replaces the space whose company was given the protected fields in SetUp. The field is
  // still collected, but nothing says it is protected, so the condition stays as typed.
  def->Space = IRef<IZvObjectSpace>(plain);
  auto* t = Text(def.get(), u"x");
  t->SetCondition(u"Firms.Name = 'X'");
  EXPECT_EQ(UsedFields(names), (std::vector<std::string>{"FIRMS.NAME"}));
  EXPECT_EQ(S8(t->EffectiveCondition()), "Firms.Name = 'X'");
  EXPECT_NE(log.Text().find("whether the field \"Firms.NAME\" is under data protection."), std::string::npos)
      << log.Text();
}

TEST_F(PrepareTest, PreparedFieldIsReadThroughTheChannel) {
  // A protected read through the business object comes back as the
  // export's evaluation error, not as a silent value.
  TRxMemoryData& t = Table(u"Firms2", {{u"ID", ftWideString}, {u"Name", ftWideString}});
  t.Append();
  // The row's ID is also the key under which the object is registered below. Row and object hold
  // different names, so the output tells which of them was read.
  t.FieldByName(u"ID")->SetAsString(u"0000000001");
  t.FieldByName(u"Name")->SetAsString(u"straight");
  t.Post();
  t.First();
  auto obj = MakeObj<TTestReportObject>();
  obj->Add(u"Name", dtString, u"through", 0, true);
  space->Objects[u"0000000001"] = IRef<IZvBusinessObject>(obj);
  TStringList classes;
  // The class is assigned to the key field, because a path such as ID.Name finds its object
  // through the value of ID.
  classes.Add(u"Firms2.ID=" + ZRLGuid::Pack(kFirmClass));
  channels->ChannelByID(channelID)->ObjectManager()->SetFieldClasses(classes);
  auto* band = TableBand(def.get(), u"Firms2");
  auto* db = Add<TZvExportableDbText>(band);
  db->SetDatasetName(u"Firms2");
  db->SetFieldName(u"Name");
  EXPECT_EQ(Run(), "straight");
  // The prepared name is set by hand here, in the form the walk would give it. The setting is
  // still Name.
  db->DataFieldPrepared()->SetFieldName(u"ID.Name");
  t.First();
  EXPECT_EQ(RunError().ErrorCode(), kZvExportEvaluationError);
  // Nothing but the flag changes, so the error above came from the protection and not from the
  // path.
  obj->Values[u"Name"].Protected = false;
  t.First();
  EXPECT_EQ(Run(), "through");
}

// A dynamic-SQL data set over SQLite: the rows of a select, every column a
// text, and a description of the fields ID, Name, City and Amount of the
// firm class.
class TSqliteDataSet : public TZvRawDataSet {
 public:
  // The whole behaviour is supplied as handlers that capture this, so the object has to stay where
  // it was built.
  TSqliteDataSet(TZvSQLite3Database& ADatabase, const UnicodeString& AName, const UnicodeString& ASQL)
      : TZvRawDataSet(nullptr), fDatabase(ADatabase), fSQL(ASQL) {
    SetName(AName);
    // The description is a member, so this pointer stays valid as long as the data set does.
    SetDataPointer(&Description);
    OnInitFieldDefs = [this](TZvCustomDataSet* d) {
      // A statement of its own, used just for the column names and never stepped, so it does not
      // touch the reading position of fRows.
      TZvSQLite3Statement columns(fDatabase, fSQL);
      for (int c = 0; c < columns.ColumnCount(); ++c) d->FieldDefs().Add(columns.ColumnName(c), ftWideString, 40);
    };
    // Each opening makes a new statement, so reading starts at the first row again.
    OnOpen = [this](TZvCustomDataSet*) { fRows = std::make_unique<TZvSQLite3Statement>(fDatabase, fSQL); };
    OnClose = [this](TZvCustomDataSet*) { fRows.reset(); };
    OnReadRow = [this](TZvCustomDataSet* d) {
      if (!fRows->Step()) {
        SetEOF();
        return;
      }
      TZvParameters* row = d->Row();
      for (int c = 0; c < fRows->ColumnCount(); ++c) {
        const UnicodeString name = fRows->ColumnName(c);
        // The parameters are created on the first row and reused afterwards; without the check
        // each further row would add the same names again.
        if (!row->ParamExist(name)) row->Add(ZvCreateParamFromFieldType(ftWideString, name));
        row->ParamByName(name)->SetAsString(fRows->ColumnText(c));
      }
    };
    // The columns of the select are in upper case, but prepared texts take the spelling given
    // here, as in FIRMS.ID.Name.
    for (const char16_t* name : {u"ID", u"Name", u"City", u"Amount"}) {
      TZvDynamicSQLFieldDesc* f = Description.NewField();
      f->FieldName = name;
      f->MasterMonikerPCLSID = ZRLGuid::Pack(kFirmClass);
    }
  }
  TZvDynamicSQLDatasetDesc Description;

 private:
  // Held by reference, so the database must outlive the data set.
  TZvSQLite3Database& fDatabase;
  UnicodeString fSQL;
  // Set only between opening and closing; reading a row relies on it.
  std::unique_ptr<TZvSQLite3Statement> fRows;
};

// The firms' rows in SQLite, their Name protected; the firm object behind
// the row answers "through" for it.
class ProtectedRowsTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    space->Company->ClassFields = CFxDataProtectionFieldsMapFactory::Empty()->Add(kFirmClass, {UnicodeString(u"NAME")});
    database.Open(u":memory:");
    database.Execute(u"CREATE TABLE FIRMS (ID VARCHAR(10), NAME VARCHAR(40), CITY VARCHAR(40), AMOUNT VARCHAR(10));"
                     u"INSERT INTO FIRMS VALUES ('0000000001', 'Novak', 'Brno', '10');");
    firms = std::make_unique<TSqliteDataSet>(database, u"Firms", u"SELECT ID, NAME, CITY, AMOUNT FROM FIRMS");
    def->Provider.Items.push_back({{u"Firms", u"Firmy", u"", u""}, firms.get()});
    firm = MakeObj<TTestReportObject>();
    // The row says Novak and the object says through, so a result of through proves that the value
    // came from the object.
    firm->Add(u"Name", dtString, u"through");
    firm->Add(u"Amount", dtFloat, u"10", 10);
    space->Objects[u"0000000001"] = IRef<IZvBusinessObject>(firm);
    TStringList classes;
    classes.Add(u"Firms.ID=" + ZRLGuid::Pack(kFirmClass));
    channels->ChannelByID(channelID)->ObjectManager()->SetFieldClasses(classes);
    names.Add(u"Firms");
    band = TableBand(def.get(), u"Firms");
    result = Expr(band, u"");
  }
  void TearDown() override {
    def->Provider.Items.clear();
    ExportTest::TearDown();
    firms.reset();
  }
  // The used fields of the expression, its prepared text and what the
  // export writes, over the data sets as they are open.
  struct TOutcome {
    std::vector<std::string> Used;
    std::string Prepared;
    std::string Written;
  };
  TOutcome Export(const UnicodeString& AExpression) {
    result->SetExpression(AExpression);
    // The data set is reopened before the walk, because a field without its data set is looked up
    // in the open ones, and so that the run starts at the first row.
    if (firms->Active()) firms->Close();
    firms->Open();
    TOutcome o;
    TStringList used;
    // The walk has to precede Run, which writes from the prepared text.
    def->GetUsedFields(&names, &used);
    for (int i = 0; i < used.Count(); ++i) o.Used.push_back(S8(used.Get(i)));
    o.Prepared = S8(result->ExpressionPrepared()->GetExpression());
    o.Written = Run();
    return o;
  }

  // Declared before firms, so it is destroyed after the data set that refers to it.
  TZvSQLite3Database database;
  std::unique_ptr<TSqliteDataSet> firms;
  IRef<TTestReportObject> firm;
  TStringList names;
  TZvExportableTableBand* band = nullptr;
  TZvExportableExpression* result = nullptr;
};

TEST_F(ProtectedRowsTest, AFieldNamedWithoutItsDataSetIsReadThroughTheObject) {
  struct TCase {
    const char16_t* Expression;
    const char* Prepared;
    const char* Written;
  };
  // Only the name is replaced; brackets, blanks and empty parentheses stay round it. In the fourth
  // case name is read from the object and City from the row, which gives through/Brno.
  for (const TCase& c : std::initializer_list<TCase>{
           {u"Firms.Name", "FIRMS.ID.Name", "through"},
           {u"Name", "FIRMS.ID.Name", "through"},
           {u"[Name]", "[FIRMS.ID.Name]", "through"},
           {u"[ name ] + '/' + City", "[ FIRMS.ID.Name ] + '/' + City", "through/Brno"},
           {u"name()", "FIRMS.ID.Name()", "through"},
           // Fields the protection does not list, and texts, stay as given.
           {u"City + [CITY]", "City + [CITY]", "BrnoBrno"},
           {u"'Name: ' + City", "'Name: ' + City", "Name: Brno"},
       }) {
    const TOutcome o = Export(c.Expression);
    EXPECT_EQ(o.Prepared, c.Prepared) << S8(c.Expression);
    EXPECT_EQ(o.Written, c.Written) << S8(c.Expression);
  }
  EXPECT_EQ(Export(u"Name").Used, (std::vector<std::string>{"FIRMS.ID.NAME", "Firms."}));
  // A protected value read through the object fails the export.
  firm->Values[u"Name"].Protected = true;
  // The steps of Export are repeated by hand, since Export ends with Run and this case needs
  // RunError.
  result->SetExpression(u"[Name]");
  firms->Close();
  firms->Open();
  TStringList used;
  def->GetUsedFields(&names, &used);
  EXPECT_EQ(RunError().ErrorCode(), kZvExportEvaluationError);
}

TEST_F(ProtectedRowsTest, ANameResolvesAsTheCompilerResolvesIt) {
  // The first open data set that has the field gives it; a data set left
  // out of the names, or a name that is a function, is not rewritten.
  TRxMemoryData& people = Table(u"People", {{u"Name", ftWideString}});
  people.Append();
  people.FieldByName(u"Name")->SetAsString(u"person");
  people.Post();
  // Moves the last provider item, People, to the front, because the order of the items decides
  // which data set a bare name belongs to.
  std::rotate(def->Provider.Items.begin(), def->Provider.Items.end() - 1, def->Provider.Items.end());
  names.Add(u"People");
  EXPECT_EQ(Export(u"Name").Prepared, "Name");
  EXPECT_EQ(Export(u"Name").Written, "person");
  people.Close();
  // With People closed the lookup passes on to Firms, whose Name is protected.
  EXPECT_EQ(Export(u"Name").Prepared, "FIRMS.ID.Name");
  // Removes Firms from the names. The bare name still evaluates to the field of Firms, but without
  // the rewrite, so the row's own Novak is written.
  names.Delete(0);
  EXPECT_EQ(Export(u"Name").Prepared, "Name");
  EXPECT_EQ(Export(u"Name").Written, "Novak");

  // Started only now, so that the lines of the earlier walks do not count.
  TLogToMemory log(*ZvLogByName(u"DataProtectionReportExport"), u"[Logs]\nEnabled=1\nLevel=6\n");
  names.Add(u"Firms");
  EXPECT_EQ(Export(u"City + Name").Prepared, "City + FIRMS.ID.Name");
  EXPECT_NE(log.Text().find("Change field from \"NAME\" to \"FIRMS.ID.Name\""), std::string::npos) << log.Text();
  // A bare name that is not protected leaves no line, unlike Firms.City written with its data set.
  EXPECT_EQ(log.Text().find("CITY"), std::string::npos) << log.Text();
}

TEST_F(ProtectedRowsTest, ASumThatMissesAProtectedRowFailsTheExport) {
  // The second firm's amount is kept from the export: a total without it
  // is no total, and the export says so instead of writing it.
  space->Company->ClassFields =
      CFxDataProtectionFieldsMapFactory::Empty()->Add(kFirmClass, {UnicodeString(u"NAME"), UnicodeString(u"AMOUNT")});
  database.Execute(u"INSERT INTO FIRMS VALUES ('0000000002', 'Dvorak', 'Zlin', '5');"
                   u"INSERT INTO FIRMS VALUES ('0000000003', 'Cerny', 'Brno', '7');");
  auto second = MakeObj<TTestReportObject>();
  // The last argument marks the value as protected; the third firm below is added without it.
  second->Add(u"Amount", dtFloat, u"5", 5, true);
  space->Objects[u"0000000002"] = IRef<IZvBusinessObject>(second);
  auto third = MakeObj<TTestReportObject>();
  third->Add(u"Amount", dtFloat, u"7", 7);
  space->Objects[u"0000000003"] = IRef<IZvBusinessObject>(third);
  result->SetMask(u"0");
  result->SetExpression(u"SUM(Firms.Amount)");
  // Written on the last row, which is readable.
  result->SetCondition(u"[Firms.ID] = '0000000003'");
  firms->Open();
  TStringList used;
  def->GetUsedFields(&names, &used);
  // The argument is rewritten because AMOUNT was added to the protected list for this test.
  EXPECT_EQ(S8(result->ExpressionPrepared()->GetExpression()), "SUM(FIRMS.ID.Amount)");
  const ZvExprError e = RunError();
  EXPECT_EQ(e.ErrorCode(), kZvExportEvaluationError);
  EXPECT_NE(S8(e.Message()).find(S8(u"chráněn")), std::string::npos) << S8(e.Message());
  // Readable, every row counts.
  second->Values[u"Amount"].Protected = false;
  firms->Close();
  firms->Open();
  // The sum takes 10 + 5 + 7 from the three objects; leaving out the second firm would have given
  // 17.
  EXPECT_EQ(Run(), "22");
}

}  // namespace

