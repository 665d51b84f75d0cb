// The raw data-set factory over an in-process SQLite database reached
// through the free-SQL class: field types of the raw columns, the inputs an
// opening binds (the statement text and the master's values, never pasted
// into the text), statements that select nothing, and the trace lines.
#include <cstring>
#include <memory>

#include "DB.h"
#include "LogSupport.h"
#include "PrepareRig.h"
#include "RxMemDS.h"
#include "iFormatSettings.h"
#include "uRawDataSetFactory.h"
#include "uRowBuffer.h"
#include "uZvSQLite3.h"

namespace {

// A free-SQL action that runs its "@{SQL}" input on the database with the
// other inputs bound by name; the columns' types come from their declared
// types, as a server describes its result.
class TSqliteAction : public TInterfacedObject, public virtual IZvPersistAction {
 public:
  // Both references are kept, so the database and the log must outlive the action.
  TSqliteAction(TZvSQLite3Database& ADb, std::vector<UnicodeString>& ALog) : fDb(ADb), fLog(ALog) {}
  TZvInputRowBuffer* GetInputParams() override { return &Inputs; }
  void ReleaseAction() override {}
  bool ReadLine() override { return false; }
  TZvCustomRowBuffer* GetReadBuffer() override { return nullptr; }
  int32_t GetRowsAffected() override { return 0; }
  void ExecuteSQL(const UnicodeString&, bool) override {}
  // After this ReadLine reports no row, because it checks for a statement first.
  void Close() override { fStatement.reset(); }

  // A column's type from its declared type, as the server describes it.
  static TZvDataType TypeOf(TZvSQLite3Statement& AStatement, int AColumn, int32_t& ALength) {
    const UnicodeString decl = AnsiUpperCase(AStatement.ColumnDeclType(AColumn));
    // Length for strings without a declared one. For "VARCHAR(10)" the prefix takes 8 of 11
    // characters, so substr(8, 2) gives "10". Such a column then falls through to dtString, as
    // does any declaration not listed here.
    ALength = 50;
    if (decl.starts_with(u"VARCHAR(")) ALength = StrToInt(decl.substr(8, decl.size() - 9));
    else if (decl == u"FLOAT") return dtFloat;
    else if (decl == u"INTEGER") return dtInteger;
    else if (decl == u"BIGINT") return dtInt64;
    else if (decl == u"MEMO") return dtMemo;
    return dtString;
  }
  void Prepare(TZvRowBufferStructure* AStructure) override {
    // Compiled only to describe the columns. It is never stepped and nothing is bound, and
    // fStatement stays as it was.
    TZvSQLite3Statement st(fDb, Text());
    for (int i = 0; i < st.ColumnCount(); ++i) {
      int32_t length = 0;
      const TZvDataType type = TypeOf(st, i, length);
      AStructure->AddNewField()->Init(st.ColumnName(i), type, length);
    }
  }
  void Execute(bool) override {
    // Logged before anything is bound, as the text, a bar and the inputs. The tests compare this
    // line in full and also look for its first word.
    fLog.push_back(u"execute " + Text() + u" | " + InputText());
    fStatement = std::make_unique<TZvSQLite3Statement>(fDb, Text());
    // Each opening runs a fresh action: its rows carry the columns' types.
    fTypes.clear();
    for (int i = 0; i < fStatement->ColumnCount(); ++i) {
      int32_t length = 0;
      fTypes.push_back(TypeOf(*fStatement, i, length));
    }
    // SQLite numbers parameters from 1 and keeps the marker in the name, so ":FIRM_ID" loses its
    // first character before it is compared with the inputs. A parameter without an input of that
    // name stays unbound, which SQLite treats as NULL.
    for (int p = 1; p <= fStatement->ParamCount(); ++p) {
      UnicodeString name = fStatement->ParamName(p).substr(1);
      TZvRowBufferStructure& st = Inputs.Structure();
      for (int32_t i = 0; i < st.FieldCount(); ++i)
        if (AnsiSameText(st.Fields(i).fFieldName, name)) {
          // The binding follows the input's type, so an integer master value is compared as a
          // number and the rest as text.
          if (st.Fields(i).fDataType == dtInteger) fStatement->BindInteger(p, Inputs.GetIntData(i));
          else fStatement->BindText(p, Inputs.GetStrData(i));
        }
    }
  }
  bool ReadLine(TZvParameters* ARow) override {
    if (!fStatement || !fStatement->Step()) return false;
    // The caller's row may still hold the previous line. Without clearing it, each line would add
    // another set of members.
    ARow->ClearMembers();
    for (int i = 0; i < fStatement->ColumnCount(); ++i) {
      const TZvDataType t = fTypes[static_cast<size_t>(i)];
      TZvParameter* p = ARow->NewFromDataType(t, fStatement->ColumnName(i));
      // Both integer types go through 64 bits, since a value such as 9000000000 does not fit into
      // 32.
      if (t == dtFloat) p->SetAsFloat(fStatement->ColumnDouble(i));
      else if (t == dtInteger || t == dtInt64) p->SetAsInt64(fStatement->ColumnInt64(i));
      else p->SetAsString(fStatement->ColumnText(i));
    }
    return true;
  }

  // Renders the inputs in their order as name=value joined by semicolons, for example
  // "FIRM_ID=7;ID=0000000101". Integers have to be read through their own getter, as in Execute.
  UnicodeString InputText() {
    UnicodeString r;
    TZvRowBufferStructure& st = Inputs.Structure();
    for (int32_t i = 0; i < st.FieldCount(); ++i) {
      if (i) r += u";";
      r += st.Fields(i).fFieldName + u"=" +
           (st.Fields(i).fDataType == dtInteger ? IntToStr(Inputs.GetIntData(i)) : Inputs.GetStrData(i));
    }
    return r;
  }
  TZvInputRowBuffer Inputs;

 private:
  // Input 0 must be the statement text. Prepare, Execute and the log line all rely on that
  // position.
  UnicodeString Text() { return Inputs.GetStrData(0); }
  TZvSQLite3Database& fDb;
  std::vector<UnicodeString>& fLog;
  std::unique_ptr<TZvSQLite3Statement> fStatement;
  // Parallel to the columns of fStatement and rebuilt by Execute, so ReadLine can index it by
  // column number.
  std::vector<TZvDataType> fTypes;
};

class TSqliteFreeSQL : public TTestStatementClassServices {
 public:
  TSqliteFreeSQL(TZvSQLite3Database& ADb, std::vector<UnicodeString>& ALog)
      : TTestStatementClassServices(ALog, nullptr), fDb(ADb), fLog(ALog) {}
  // Ignores its arguments and makes a new action on each call, which lets a test tell the prepared
  // action from the one an opening runs.
  IRef<IZvPersistAction> GetFastClassAction(int32_t, bool) override {
    IRef<TSqliteAction> a = MakeObj<TSqliteAction>(fDb, fLog);
    Made.push_back(a);
    return IRef<IZvPersistAction>(a);
  }
  // Holding a reference to each action keeps raw pointers to it valid after the statement has
  // moved on to another. It also keeps an old address from being reused, so comparing two action
  // pointers is meaningful.
  std::vector<IRef<TSqliteAction>> Made;

 private:
  TZvSQLite3Database& fDb;
  std::vector<UnicodeString>& fLog;
};

// Amount is selected twice, once under the x$date alias and once plainly, so the same FLOAT column
// is seen both with and without the marker.
constexpr const char16_t* kKindsSQL =
    u"SELECT K.Amount AS \"x$date\", K.Flag, K.Mark, K.Amount, K.Big, K.Note FROM Kinds K WHERE 1=1 {WHERE}";

struct RawFactory : PrepareRig {
  RawFactory() {
    // In R only R1 matches both parent 0000000101 and firm 7. R2 differs in the firm and R3 in the
    // parent, so dropping either condition would bring in an extra row.
    db.Execute(
        u"CREATE TABLE Kinds (Amount FLOAT, Flag VARCHAR(1), Mark VARCHAR(1), Big BIGINT, Note MEMO);"
        u"INSERT INTO Kinds VALUES (45000.5, 'A', 'x', 9000000000, 'long');"
        u"CREATE TABLE R (ID VARCHAR(10), Parent_ID VARCHAR(10), Firm_ID INTEGER);"
        u"INSERT INTO R VALUES ('R1', '0000000101', 7), ('R2', '0000000101', 8), ('R3', '0000000102', 7);");
    space->FreeSQL = freeSQL;
    Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
      TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", kKindsSQL);
      // Described names differ from the column names in case (FLAG against Flag), so matching must
      // not depend on it. Mark is left undescribed on purpose of comparison: it has the same
      // declared type as Flag.
      Field(main, u"FLAG", u"K.Flag")->DataType = dtBoolean;
      Field(main, u"Amount", u"K.Amount")->DataType = dtInteger;
      TZvDynamicSQLFieldDesc* date = Field(main, u"X$DATE", u"K.Amount");
      date->DataType = dtDateTime;
      date->DisplayLabel = u"Datum";
      DataSet(d, u"ROWS", u"SELECT B.ID FROM R B WHERE B.Parent_ID = :ID AND B.Firm_ID = :FIRM_ID {WHERE}")->Master =
          u"MAIN";
    });
    master.FieldDefs().Add(u"ID", ftString, 10);
    master.FieldDefs().Add(u"FIRM_ID", ftInteger);
    master.SetName(u"MAIN");
    master.Open();
    // This single record is current from here on, so its two values are the ones a detail opening
    // takes.
    master.AppendRecord({Variant(u"0000000101"), Variant(int32_t(7))});
    source.SetDataSet(&master);
  }
  // Unlinks the source while both it and the master are still alive.
  ~RawFactory() override { source.SetDataSet(nullptr); }

  // Prepares both data sets of the stored definition, MAIN at index 0 and ROWS at index 1. A test
  // that depends on the database type sets it before calling this.
  IRef<IZvDynamicSQL> Statement() {
    IRef<IZvDynamicSQL> s = TZvDynamicSQL::New(kStmtDefinition, IRef<IZvObjectSpace>(space),
                                               TZvRawDataSetFactory::Class(), false);
    made.push_back(s);
    TZvParameters map;
    map.NewFromDataType(dtString, u"MAIN")->SetAsString(u"");
    map.NewFromDataType(dtString, u"ROWS")->SetAsString(u"");
    s->Prepare(&map, nullptr);
    return s;
  }
  // Gives null when the data set at the index is not of the raw class.
  static TZvDynamicSQLRawDataSet* Raw(const IRef<IZvDynamicSQL>& S, int32_t AIndex) {
    return dynamic_cast<TZvDynamicSQLRawDataSet*>(S->GetDataSet(AIndex));
  }
  // A type not listed prints as its number, so a failed comparison still says what was found.
  static std::string TypeName(TFieldType T) {
    switch (T) {
      case ftDateTime: return "ftDateTime";
      case ftBoolean: return "ftBoolean";
      case ftWideString: return "ftWideString";
      case ftFloat: return "ftFloat";
      case ftInteger: return "ftInteger";
      case ftLargeint: return "ftLargeint";
      case ftWideMemo: return "ftWideMemo";
      default: return "type " + std::to_string(int(T));
    }
  }
  // Name, type and size of each field definition.
  static std::vector<std::string> Defs(TDataSet* ADataSet) {
    std::vector<std::string> r;
    for (int i = 0; i < ADataSet->FieldDefs().Count(); ++i) {
      TFieldDef* d = ADataSet->FieldDefs()[i];
      r.push_back(S8(d->Name()) + " " + TypeName(d->DataType()) + " " + std::to_string(d->Size()) +
                  (d->Required() ? " req" : ""));
    }
    return r;
  }

  // The order of these members matters: freeSQL is initialised with db and with the log of the
  // base's space, so db has to be constructed before it and destroyed after it.
  TZvSQLite3Database db{u":memory:"};
  IRef<TSqliteFreeSQL> freeSQL = MakeObj<TSqliteFreeSQL>(db, space->Log);
  TRxMemoryData master{nullptr};
  TDataSource source{nullptr};
};

TEST_F(RawFactory, FieldTypesFollowTheColumnsTheMarkerAndTheDescriptor) {
  struct Case {
    TZvDatabaseType db;
    std::vector<std::string> defs;
  };
  // The cases differ only in Amount. The descriptor asks for an integer: on MSSQL the column's own
  // float stays, on Oracle the integer is taken. Flag becomes boolean on both through its
  // descriptor, while Mark remains a one-character string.
  const Case cases[] = {
      {dbMSSQL,
       {"x$date ftDateTime 0 req", "Flag ftBoolean 0 req", "Mark ftWideString 1 req", "Amount ftFloat 0 req",
        "Big ftLargeint 0 req", "Note ftWideMemo 0 req"}},
      {dbOracle,
       {"x$date ftDateTime 0 req", "Flag ftBoolean 0 req", "Mark ftWideString 1 req", "Amount ftInteger 0 req",
        "Big ftLargeint 0 req", "Note ftWideMemo 0 req"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.db));
    // Has to come before Statement, so that preparing and opening both see this type.
    ZvSetActualDatabaseTypeForTesting(k.db);
    IRef<IZvDynamicSQL> s = Statement();
    TZvDynamicSQLRawDataSet* ds = Raw(s, 0);
    ASSERT_NE(ds, nullptr);
    ds->Open();
    EXPECT_EQ(Defs(ds), k.defs);
    // The descriptor's label and the short date format on the date field.
    TField* date = ds->FieldByName(u"x$date");
    EXPECT_EQ(date->DisplayLabel(), u"Datum");
    EXPECT_EQ(dynamic_cast<TDateTimeField*>(date)->DisplayFormat(), ZRLFormatSettings::New().ShortDateFormat);
    EXPECT_EQ(ds->FieldByName(u"Mark")->DisplayLabel(), u"Mark");
    // The row arrives through the new action.
    EXPECT_FALSE(ds->Eof());
    // The value is beyond the 32-bit range, so a narrowing anywhere on the way would change it.
    EXPECT_EQ(ds->FieldByName(u"Big")->AsLargeInt(), 9000000000);
    EXPECT_EQ(ds->FieldByName(u"Note")->AsString(), u"long");
    ds->Close();
  }
}

TEST_F(RawFactory, MemoValuesArriveRowByRowWithoutPilingUp) {
  // Numbers 2 to 300 add 299 rows to the one from the constructor, 300 in all.
  for (int i = 2; i <= 300; ++i)
    db.Execute(Format(u"INSERT INTO Kinds VALUES (%d, 'N', 'y', %d, 'note %d')", {i, i, i}));
  IRef<IZvDynamicSQL> s = Statement();
  TZvDynamicSQLRawDataSet* ds = Raw(s, 0);
  ds->Open();
  std::vector<UnicodeString> notes;
  int most = 0;
  for (; !ds->Eof(); ds->Next()) {
    notes.push_back(ds->FieldByName(u"Note")->AsString());
    // Sampled after the memo has been read on the current row, so a stream kept for each passed
    // row would drive this towards 300.
    most = std::max(most, ds->BlobStreamCount());
  }
  ASSERT_EQ(notes.size(), 300u);
  EXPECT_EQ(notes.front(), u"long");
  EXPECT_EQ(notes.back(), u"note 300");
  // One stream per record buffer at most, however many rows went by.
  EXPECT_LE(most, 4);
  ds->Close();
}

TEST_F(RawFactory, MasterValuesAreBoundInputsInTokenOrder) {
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  IRef<IZvDynamicSQL> s = Statement();
  TZvDynamicSQLRawDataSet* rows = Raw(s, 1);
  rows->SetMasterSource(&source);
  // The uneven separators are part of the test: spaces and the empty item between ";" and "," must
  // be skipped. The inputs then follow this list, FIRM_ID before ID, although the statement names
  // :ID first.
  rows->SetMasterFields(u"FIRM_ID ;, ID");
  auto* prepared = dynamic_cast<TSqliteAction*>(s->GetSQLAction(1).get());
  ASSERT_NE(prepared, nullptr);
  // Taken before the opening, so the comparisons below also prove that the opening leaves the text
  // unchanged.
  const UnicodeString text = prepared->Inputs.GetStrData(0);
  rows->Open();
  // The opening adds the master's values to the prepared action's inputs, and the log line further
  // down shows the fresh action running with the same ones.
  EXPECT_EQ(prepared->InputText(), u"@{SQL}=" + text + u";FIRM_ID=7;ID=0000000101");
  EXPECT_NE(s->GetSQLAction(1).get(), prepared) << "each opening runs a fresh action";
  EXPECT_EQ(space->Log.back(), u"execute " + text + u" | @{SQL}=" + text + u";FIRM_ID=7;ID=0000000101");
  std::vector<UnicodeString> ids;
  for (; !rows->Eof(); rows->Next()) ids.push_back(rows->FieldByName(u"ID")->AsString());
  EXPECT_EQ(ids, (std::vector<UnicodeString>{u"R1"}));
  rows->Close();

  // A master value that looks like SQL stays a value: it selects nothing.
  master.Edit();
  // Pasted between quotes, this would read Parent_ID = 'x' OR '1'='1' AND Firm_ID = 7 and select
  // R1 and R3. Bound as text it equals no Parent_ID.
  master.FieldByName(u"ID")->SetAsString(u"x' OR '1'='1");
  master.Post();
  rows->Open();
  EXPECT_TRUE(rows->Eof());
  rows->Close();

  // Setting an unknown name is accepted here; the error comes from the opening, when the name is
  // looked up on the master.
  rows->SetMasterFields(u"ID;NOPE");
  ZvError e = RaisedZvError([&] { rows->Open(); });
  EXPECT_EQ(e.ErrorCode(), 2900);
  EXPECT_EQ(e.Severity(), esFatal);
  EXPECT_EQ(e.Message(), u"Vazební položka \"NOPE\" nebyla nalezena na datasetu \"MAIN\"");
}

TEST_F(RawFactory, NoSelectRunsNothing) {
  IRef<IZvDynamicSQL> s = Statement();
  s->SetNoSelect(true);
  // Preparing may already have logged lines, so only those added from here on are examined.
  size_t before = space->Log.size();
  TZvDynamicSQLRawDataSet* ds = Raw(s, 0);
  ds->Open();
  EXPECT_TRUE(ds->Eof());
  for (size_t i = before; i < space->Log.size(); ++i) EXPECT_FALSE(space->Log[i].starts_with(u"execute")) << S8(space->Log[i]);
  ds->Close();
}

TEST_F(RawFactory, TraceLinesHaveTheirLevels) {
  // Must exist before the opening, and at level 6, since the most detailed lines expected below
  // carry [6].
  TLogToMemory log(*ZvLogByName(u"DynSqlPstAct"), u"[Logs]\nEnabled=1\nLevel=6\n");
  IRef<IZvDynamicSQL> s = Statement();
  TZvDynamicSQLRawDataSet* ds = Raw(s, 0);
  ds->Open();
  while (!ds->Eof()) ds->Next();
  ds->Close();
  std::string t = log.Text();
  // The level stands in brackets before the thread.
  for (const char* line : {"[4] ", "Opening Dataset (MAIN)", "[6] ", "Reading Row (MAIN)", "[6] ",
                           "Setting EOF (MAIN)", "[5] ", "Closing Dataset (MAIN)"}) {
    // Each piece is searched for in what remains after the previous one, so the loop checks the
    // order as well as the presence. The repeated "[6] " therefore has to be found again after the
    // reading line.
    size_t at = t.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << t;
    t = t.substr(at + strlen(line));
  }
}

}  // namespace
