// The SQL expression of a definition as it reaches an SQLite database
// through the free-SQL class, the statements it may not run, and the
// aggregate manager's debounced requests over the registered grids; the
// texts of aggregate cells.
#include <atomic>
#include <condition_variable>

#include "Clock.h"
#include "DynSqlStatementSupport.h"
#include "iDateTime.h"
#include "iZRLFloats.h"
#include "uMixFunc.h"
#include "uRepChnl.h"
#include "uZvSQLite3.h"
#include "ShowGridFixture.h"

namespace {

// Runs what it is given on the database; every row read and every text run
// is logged. While Hold is set the statement waits for Release.
struct TSqlWorld {
  TZvSQLite3Database Db{u":memory:"};
  std::mutex Lock;
  std::vector<UnicodeString> Ran;
  int RowsRead = 0;
  bool Hold = false;
  bool Holding = false;
  std::condition_variable Released;
  void Release() {
    std::lock_guard lock(Lock);
    Hold = false;
    Released.notify_all();
  }
};

class TSqlAction : public TTestStatementAction {
 public:
  TSqlAction(TSqlWorld& AWorld, std::vector<UnicodeString>& ALog) : TTestStatementAction(ALog), fWorld(AWorld) {}
  void ExecuteSQL(const UnicodeString& ASQL, bool) override {
    {
      std::unique_lock lock(fWorld.Lock);
      fWorld.Ran.push_back(ASQL);
      fWorld.Holding = fWorld.Hold;
      fWorld.Released.wait(lock, [&] { return !fWorld.Hold; });
      fWorld.Holding = false;
    }
    fStatement = std::make_unique<TZvSQLite3Statement>(fWorld.Db, ASQL);
    // The inputs bind the statement's ":NAME" parameters by name.
    for (int p = 1; p <= fStatement->ParamCount(); ++p) {
      const UnicodeString name = fStatement->ParamName(p).substr(1);
      TZvRowBufferStructure& st = Inputs.Structure();
      for (int32_t i = 0; i < st.FieldCount(); ++i)
        if (SameText(st.Fields(i).fFieldName, name)) fStatement->BindText(p, Inputs.GetStrData(i));
    }
  }
  bool ReadLine() override {
    if (!fStatement || !fStatement->Step()) return false;
    {
      std::lock_guard lock(fWorld.Lock);
      ++fWorld.RowsRead;
    }
    fRow.Clear();
    for (int i = 0; i < fStatement->ColumnCount(); ++i) fRow.NewStrData(fStatement->ColumnName(i), fStatement->ColumnText(i));
    return true;
  }
  TZvCustomRowBuffer* GetReadBuffer() override { return &fRow; }

  // The data sets of a statement definition: the text is the first input;
  // a column's type is the type of its first value, as a server describes
  // a computed column.
  void Prepare(TZvRowBufferStructure* AStructure) override {
    TZvSQLite3Statement st(fWorld.Db, Inputs.GetStrData(0));
    const bool any = st.Step();
    for (int i = 0; i < st.ColumnCount(); ++i)
      AStructure->AddNewField()->Init(st.ColumnName(i), any ? TypeOf(st.ColumnType(i)) : dtString, 50);
  }
  void Execute(bool) override {
    {
      std::lock_guard lock(fWorld.Lock);
      fWorld.Ran.push_back(Inputs.GetStrData(0));
    }
    fStatement = std::make_unique<TZvSQLite3Statement>(fWorld.Db, Inputs.GetStrData(0));
  }
  bool ReadLine(TZvParameters* ARow) override {
    if (!fStatement || !fStatement->Step()) return false;
    {
      std::lock_guard lock(fWorld.Lock);
      ++fWorld.RowsRead;
    }
    ARow->ClearMembers();
    for (int i = 0; i < fStatement->ColumnCount(); ++i) {
      TZvParameter* p = ARow->NewFromDataType(TypeOf(fStatement->ColumnType(i)), fStatement->ColumnName(i));
      switch (fStatement->ColumnType(i)) {
        case svtFloat: p->SetAsFloat(fStatement->ColumnDouble(i)); break;
        case svtInteger: p->SetAsInt64(fStatement->ColumnInt64(i)); break;
        default: p->SetAsString(fStatement->ColumnText(i));
      }
    }
    return true;
  }

 private:
  static TZvDataType TypeOf(TZvSQLite3ValueType AType) {
    return AType == svtFloat ? dtFloat : AType == svtInteger ? dtInt64 : dtString;
  }
  TSqlWorld& fWorld;
  std::unique_ptr<TZvSQLite3Statement> fStatement;
  TZvInputRowBuffer fRow;
};

class TSqlClass : public TTestStatementClassServices {
 public:
  TSqlClass(TSqlWorld& AWorld, std::vector<UnicodeString>& ALog)
      : TTestStatementClassServices(ALog, nullptr), fWorld(AWorld), fLog(ALog) {}
  IRef<IZvPersistAction> GetFastClassAction(int32_t, bool) override {
    return IRef<IZvPersistAction>(MakeObj<TSqlAction>(fWorld, fLog));
  }

 private:
  TSqlWorld& fWorld;
  std::vector<UnicodeString>& fLog;
};

// The session's object space: the free-SQL class over the database, and
// the company cache a manager finds its context through.
class TSqlSpace : public TTestStatementSpace, public virtual IZvCompanyCache {
 public:
  TSqlSpace(IRef<IZvApplicationContext> AApp, TSqlWorld& AWorld, std::shared_ptr<TSGShared> AShared)
      : TTestStatementSpace(std::move(AApp)), Sql(MakeObj<TSqlClass>(AWorld, Log)), fShared(std::move(AShared)) {}
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override {
    if (ACLSID == ZvFreeSQLClassID) return IRef<IZvObjectSpaceClassServices>(Sql);
    return nullptr;
  }
  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return u"0000000001"; }
  IRef<IZvContext> CreateContext() override { return IRef<IZvContext>(MakeObj<TSGInfoContext>(fShared)); }
  IRef<TSqlClass> Sql;

 private:
  std::shared_ptr<TSGShared> fShared;
};

}  // namespace

class ShowGridSql : public ShowGridTest {
 protected:
  void SetUp() override {
    ShowGridTest::SetUp();
    World.Db.Execute(
        u"create table T(ID VARCHAR(10), AMOUNT FLOAT);"
        u"insert into T values('A', 10.5), ('B', 20), ('A-1', 7);"
        u"create table SECRET(X INTEGER); insert into SECRET values(1);");
    Space = MakeObj<TSqlSpace>(app.Context(), World, Shared);
    Shared->ObjectSpace = IRef<IInterface>(static_cast<IZvObjectSpace*>(Space.get()));
  }
  void TearDown() override {
    World.Release();
    Quiesce();
    Form.reset();
    ShowGridTest::TearDown();
    Shared->ObjectSpace = nullptr;
    Space = nullptr;
  }
  // The SQL data of the expression over the firm; nil when nothing ran.
  std::unique_ptr<TZvParameters> Data(const UnicodeString& AExpr, bool* AResult = nullptr) {
    std::unique_ptr<TZvParameters> data;
    const bool r = TZvDBShowGrid::TZvSQLExpr::Exec(IRef<IZvBusinessObject>(Firm), AExpr, data, Context, nullptr);
    if (AResult) *AResult = r;
    return data;
  }
  // Starts a run of the definition whose statement waits until released.
  bool StartHeld(TSGGrid* g, TZvShowGridDefinition& d) {
    World.Hold = true;
    g->SetDefinition(&d);
    g->ActualizeData(adkAll, true);
    return PumpUntil([&] {
      std::lock_guard lock(World.Lock);
      return World.Holding;
    });
  }
  TSqlWorld World;
  IRef<TSqlSpace> Space;
};

TEST_F(ShowGridSql, OneSelectedRowBecomesTheSqlData) {
  bool ok = false;
  auto data = Data(u"'select AMOUNT as SUMA from T where AMOUNT > 10 and AMOUNT < 15'", &ok);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->ParamByName(u"SUMA"));
  EXPECT_EQ(data->ParamByName(u"SUMA")->GetAsString(), u"10.5");
  data = Data(u"'select count(*) as N from T where AMOUNT > 8'", &ok);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->ParamByName(u"N")->GetAsString(), u"2");
}

TEST_F(ShowGridSql, ValuesOfTheObjectAreBoundNeverPasted) {
  bool ok = false;
  auto data = Data(u"'select AMOUNT as SUMA from T where ID = :Code'", &ok);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->ParamByName(u"SUMA")->GetAsString(), u"7.0");
  {
    std::lock_guard lock(World.Lock);
    ASSERT_FALSE(World.Ran.empty());
    EXPECT_EQ(World.Ran.back(), u"select AMOUNT as SUMA from T where ID = :Code");
  }
  // A hostile value stays a value: it matches no row.
  Firm->SetFieldValueAsString(u"Code", u"x' or '1'='1");
  data = Data(u"'select count(*) as N from T where ID = :Code'", &ok);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->ParamByName(u"N")->GetAsString(), u"0");
  // A parameter the object has no field for runs nothing.
  const size_t ran = World.Ran.size();
  EXPECT_FALSE(Data(u"'select ID from T where ID = :NoSuchField'"));
  EXPECT_EQ(World.Ran.size(), ran);
  EXPECT_EQ(TZvDBShowGrid::TZvSQLExpr::ParameterNames(u"select ':x', a::int, :A, :b, :a from T"),
            (std::vector<UnicodeString>{u"A", u"b"}));
}

TEST_F(ShowGridSql, NoRowOrTwoRowsGiveAnEmptyList) {
  for (const char16_t* expr : {u"'select ID from T where AMOUNT > 100'", u"'select ID from T'"}) {
    SCOPED_TRACE(S8(expr));
    World.RowsRead = 0;
    bool ok = true;
    auto data = Data(expr, &ok);
    EXPECT_FALSE(ok);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Count(), 0);
    EXPECT_LE(World.RowsRead, 2);
  }
}

TEST_F(ShowGridSql, StatementsThatAreNoReadableSelectNeverRun) {
  Shared->RefusedTables.insert(u"SECRET");
  const char16_t* refused[] = {
      u"'delete from T'",
      u"'select 1; delete from T'",
      u"'select X from SECRET'",
      u"'select ID from T -- ' + [Name]",
      u"'select ID from T where ID = ''@{ macro }'''",
      // A bracketed name with a quote inside: a name to the database, the
      // start of a quoted name to a check that reads no brackets.
      u"'select 1 as [a\"], (select X from SECRET) as P --\"'",
      u"'select 1 as [a\"]; delete from T; --\"'",
      // An evaluation error is never run as text.
      u"'select ' + [NoSuchField]",
      u"   ",
  };
  for (const char16_t* expr : refused) {
    SCOPED_TRACE(S8(expr));
    bool ok = true;
    auto data = Data(expr, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(data);
  }
  EXPECT_TRUE(World.Ran.empty()) << S8(World.Ran.empty() ? u"" : World.Ran.front());
  // Without the right to run own selects nothing runs either.
  Shared->RefusedOperations.insert(ZvUserSQLOperation);
  EXPECT_FALSE(Data(u"'select ID from T where AMOUNT > 10 and AMOUNT < 15'"));
  EXPECT_TRUE(World.Ran.empty());
}

TEST_F(ShowGridSql, ARefreshWhileTheSqlWaitsCancelsTheOldRun) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  d.SetRowCount(1);
  d.SetColCount(1);
  d.SetSQLExpr(u"'select AMOUNT as SUMA from T where AMOUNT > 10 and AMOUNT < 15'");
  d.SetCellType(0, 0, 2);
  d.SetCellData(0, 0, u"[SUMA]");
  ASSERT_TRUE(StartHeld(g, d));
  g->Taken();
  // The second run cancels the first while its statement still waits.
  g->ActualizeData(adkAll, true);
  EXPECT_TRUE(PumpUntil([&] {
    auto m = g->Messages;
    return std::find(m.begin(), m.end(), u"4440/3") != m.end();
  }));
  {
    std::lock_guard lock(World.Lock);
    EXPECT_TRUE(World.Holding);
  }
  World.Release();
  EXPECT_TRUE(PumpUntil([&] {
    auto m = g->Messages;
    return std::find(m.begin(), m.end(), u"4440/2") != m.end();
  }));
  EXPECT_TRUE(PumpUntil([&] { return AliveMain(g) == 0; }));
  // The run that ended read the SQL data as its variables.
  EXPECT_NE(g->StoredText(0, 0).find(u"10"), UnicodeString::npos) << S8(g->StoredText(0, 0));
  EXPECT_EQ(g->StoredState(0, 0), ZvECRTrue);
}

TEST_F(ShowGridSql, AGridDestroyedDuringARunGetsNoSizeCorrection) {
  auto log = std::make_shared<std::vector<UnicodeString>>();
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  d.SetRowCount(1);
  d.SetColCount(1);
  d.SetSQLExpr(u"'select 1 as ONE'");
  ASSERT_TRUE(StartHeld(g, d));
  const UnicodeString id = g->GetIdentificationToThread();
  delete g;
  World.Release();
  EXPECT_TRUE(PumpUntil([&] {
    return Pool->GetNotCanceledTasksCount(kSGCross, id, 0) == 0 && fPoolImpl->GetTasksCount(kSGCross) == 0;
  }));
  // Nothing reached a window that no longer exists; the pool is idle.
  EXPECT_EQ(fPoolImpl->GetTasksCount(kSGCross), 0);
}

// ---------------------------------------------------------------------------
// Aggregates

class ShowGridAggregates : public ShowGridSql {
 protected:
  TSGGrid* AggregateGrid(const char16_t* AField = u"AMOUNT") {
    TSGGrid* g = NewGrid();
    TZvShowGridDefinition d;
    d.SetRowCount(1);
    d.SetColCount(2);
    d.SetCellType(0, 0, 3);
    d.SetCellData(0, 0, AField);
    d.SetCellAggregateFunction(0, 0, afSum);
    d.SetCellType(0, 1, 3);
    d.SetCellData(0, 1, AField);
    d.SetCellAggregateFunction(0, 1, afSum);
    g->SetAutoRecalculate(false);
    std::vector<TZvShowGridDefinition*> list{&d};
    g->SetDefaultDefinitionsList(&list);
    g->LoadDefinition(u"", false, true);
    return g;
  }
  std::unique_ptr<TStringList> Ids(std::initializer_list<const char16_t*> AIds) {
    auto l = std::make_unique<TStringList>();
    for (auto s : AIds) l->Add(s);
    return l;
  }
};

TEST_F(ShowGridAggregates, SelectionsWithinASecondRunOneQueryForTheLast) {
  TManualClock clock;
  auto manager = std::make_unique<TZvShowGridAggregateManager>(nullptr);
  manager->ConnectToAppContext(app.Context());
  TSGGrid* a = AggregateGrid();
  TSGGrid* b = AggregateGrid();
  manager->Init(IRef<IZvObjectSpace>(Space.get()), TGUID{0x5A5A0001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}});
  manager->RegisterShowGrid(a);
  manager->RegisterShowGrid(b);
  ASSERT_EQ(manager->GridCount(), 2);
  EXPECT_EQ(a->GridAggregateManager(), manager.get());

  // Selected, then cleared within the second: no query.
  manager->SelectedRecordsChanged(Ids({u"A"}).get());
  EXPECT_TRUE(manager->WaitingForDynSQL());
  clock.Advance(500);
  ZvPump();
  manager->SelectedRecordsChanged(Ids({}).get());
  EXPECT_FALSE(manager->WaitingForDynSQL());
  clock.Advance(2000);
  ZvPump();
  EXPECT_EQ(manager->ComputationsStarted(), 0);

  // Two selections within the second: one query, for the second.
  manager->SelectedRecordsChanged(Ids({u"A"}).get());
  clock.Advance(600);
  ZvPump();
  manager->SelectedRecordsChanged(Ids({u"A", u"B"}).get());
  clock.Advance(999);
  ZvPump();
  EXPECT_EQ(manager->ComputationsStarted(), 0);
  clock.Advance(1);
  ZvPump();
  ASSERT_EQ(manager->ComputationsStarted(), 1);
  // One request per aggregate of both grids, the selection as a value list.
  EXPECT_EQ(manager->LastUsedFields(), u"SUM|AMOUNT");
  TZvParameters* id = static_cast<TZvParameters*>(
      static_cast<TZvParameters*>(manager->LastParams()->ParamByName(u"CONDITIONS"))->ParamByName(u"ID"));
  ASSERT_TRUE(id);
  EXPECT_EQ(id->ParamAsInteger(u"UsedKind", 0), 3);
  EXPECT_EQ(id->ParamAsString(u"ValueList", u""), u"'A'\r\n'B'");
  std::vector<UnicodeString> fields;
  EXPECT_EQ(a->GetUsedAggregateFields(&fields, u""), u"SUM|AMOUNT");
  EXPECT_EQ(b->GetUsedAggregateFields(&fields, u"SUM|AMOUNT"), u"SUM|AMOUNT");
  EXPECT_EQ(fields, (std::vector<UnicodeString>{u"SUM_AMOUNT"}));

  // The computation ends (it has no statement definition here): the grids
  // are told and the cells read what the manager holds.
  EXPECT_TRUE(PumpUntil([&] { return !manager->WaitingForDynSQL(); }));
  EXPECT_TRUE(manager->IsAggregateFieldComputed());
  manager->Clear();
  EXPECT_EQ(a->GridAggregateManager(), nullptr);
}

TEST_F(ShowGridAggregates, AggregateCellsShowTheirDefinitionOrNothingWhileWaiting) {
  TManualClock clock;
  auto manager = std::make_unique<TZvShowGridAggregateManager>(nullptr);
  manager->ConnectToAppContext(app.Context());
  TSGGrid* g = AggregateGrid();
  manager->RegisterShowGrid(g);
  g->SetEditStyle(sgesShowDefinition);
  EXPECT_EQ(g->GetAggregateText(u"AMOUNT", u"", u"SUM"), u"SUM(AMOUNT)");
  manager->SelectedRecordsChanged(Ids({u"A"}).get());
  EXPECT_EQ(g->GetAggregateText(u"AMOUNT", u"", u"SUM"), u"");
  g->SetEditStyle(sgesShowValues);
  EXPECT_EQ(g->GetAggregateText(u"AMOUNT", u"", u"SUM"), u"");
  // The cells were cleared with the selection change.
  EXPECT_EQ(g->StoredText(0, 0), u"");
  EXPECT_EQ(g->StoredState(0, 0), ZvECRTrue);
  manager->Clear();
}

TEST_F(ShowGridAggregates, TheSelectedRowsSumIsReadFromTheDatabaseAndShown) {
  // The statement definition the manager computes over: the table's rows,
  // the amount as a field and the row identifiers as a list condition.
  const TGUID source{0x5A5A0003, 1, 2, {3, 4, 5, 6, 7, 8, 9, 11}};
  // The session's space over a context whose class registry makes the
  // host's statement controller (the business layer's; a plain one here)
  // and keeps the stored definitions.
  TTestAppContext sqlApp;
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  classes->Makers.emplace_back(ZvDefaultDynSqlControllerCLSID,
                               [] { return IRef<IInterface>(MakeObj<TTestStatementController>()); });
  sqlApp.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
  IRef<TSqlSpace> space = MakeObj<TSqlSpace>(sqlApp.Context(), World, Shared);
  Shared->ObjectSpace = IRef<IInterface>(static_cast<IZvObjectSpace*>(space.get()));
  {
    TZvDynamicSQLDescriptor d(sqlApp.Context());
    ASSERT_TRUE(d.Open(source, toWriteOnly));
    d.Name = u"Objednávky";
    TZvDynamicSQLDatasetDesc* main = d.NewDataSet();
    main->Name = u"MAIN";
    main->SQL = u"SELECT {FIELDS} FROM T A {WHERE}";
    TZvDynamicSQLFieldDesc* amount = main->NewField();
    amount->FieldName = u"AMOUNT";
    amount->Expression = u"A.AMOUNT";
    amount->DataType = dtFloat;
    TZvDynamicSQLConditionDesc* id = d.NewCondition();
    id->ID = u"ID";
    id->Caption = u"Záznam";
    id->DataType = ctString;
    TStringList list;
    list.SetText(u"A.ID IN ({:VALUE})");
    id->NewKindParams(ckList)->SetSQL(list);
    d.Flush();
  }
  TManualClock clock;
  auto manager = std::make_unique<TZvShowGridAggregateManager>(nullptr);
  manager->ConnectToAppContext(app.Context());
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  d.SetRowCount(1);
  d.SetColCount(2);
  for (int c = 0; c < 2; ++c) {
    d.SetCellType(0, c, 3);
    d.SetCellData(0, c, u"AMOUNT");
    d.SetCellAggregateFunction(0, c, afSum);
  }
  d.SetCellDisplayFormat(0, 1, u"0.00");
  g->SetAutoRecalculate(false);
  std::vector<TZvShowGridDefinition*> defaults{&d};
  g->SetDefaultDefinitionsList(&defaults);
  g->LoadDefinition(u"", false, true);
  manager->Init(IRef<IZvObjectSpace>(space.get()), source);
  manager->RegisterShowGrid(g);

  struct Case {
    std::vector<const char16_t*> Selected;
    double Sum;
  } cases[] = {{{u"A", u"B"}, 30.5}, {{u"A-1"}, 7}, {{u"B"}, 20}};
  for (const Case& k : cases) {
    SCOPED_TRACE(S8(k.Selected[0]));
    auto ids = std::make_unique<TStringList>();
    for (auto s : k.Selected) ids->Add(s);
    const size_t ranBefore = World.Ran.size();
    manager->SelectedRecordsChanged(ids.get());
    clock.Advance(1000);
    ZvPump();
    ASSERT_TRUE(PumpUntil([&] { return manager->IsAggregateFieldComputed(); }));
    // The pool thread marks the value computed before it tells the grid.
    ASSERT_TRUE(PumpUntil([&] { return !g->StoredText(0, 0).empty(); }));
    // One statement ran, over the selected rows only.
    {
      std::lock_guard lock(World.Lock);
      ASSERT_EQ(World.Ran.size(), ranBefore + 1);
      EXPECT_NE(World.Ran.back().find(u"SUM("), UnicodeString::npos) << S8(World.Ran.back());
    }
    // What the cells show: the value as the database gave it, and through
    // the cell's display format.
    EXPECT_EQ(g->StoredText(0, 0), FloatToStr(k.Sum));
    EXPECT_EQ(g->StoredText(0, 1), ZRLFloat::FormatFloat(u"0.00", k.Sum));
    EXPECT_EQ(g->StoredState(0, 1), ZvECRTrue);
    EXPECT_EQ(g->GetAggregateText(u"AMOUNT", u"0.00", u"SUM"), ZRLFloat::FormatFloat(u"0.00", k.Sum));
  }
  // An identifier that would close its literal selects nothing: no row's
  // amount reaches the cells.
  {
    auto ids = std::make_unique<TStringList>();
    ids->Add(u"x' OR '1'='1");
    manager->SelectedRecordsChanged(ids.get());
    clock.Advance(1000);
    ZvPump();
    ASSERT_TRUE(PumpUntil([&] { return manager->IsAggregateFieldComputed(); }));
    EXPECT_EQ(g->StoredText(0, 0), u"");
  }
  // A cleared selection clears the cells and runs nothing.
  const size_t ran = World.Ran.size();
  manager->SelectedRecordsChanged(Ids({}).get());
  clock.Advance(2000);
  ZvPump();
  EXPECT_EQ(World.Ran.size(), ran);
  EXPECT_EQ(g->StoredText(0, 0), u"");
  EXPECT_EQ(g->StoredText(0, 1), u"");
  manager->Clear();
  manager.reset();
  Quiesce();
  Shared->ObjectSpace = IRef<IInterface>(static_cast<IZvObjectSpace*>(Space.get()));
}

TEST(ShowGridFormat, AggregateValuesFollowTheDisplayFormat) {
  struct Case {
    const char16_t* Format;
    const char16_t* Value;
    UnicodeString Expected;
  } cases[] = {
      {u"", u"12.5", u"12.5"},
      // Values come as the database's texts in the user's locale.
      {u"FormatDurationInS,1", u"3725,5", CFxDateTime::FormatDurationInS(3725.5, 1, false)},
      {u"FormatDurationInS", u"3725,5", CFxDateTime::FormatDurationInS(3725.5, 0, false)},
      {u"FormatDurationInS, 2", u"61", CFxDateTime::FormatDurationInS(61, 2, false)},
      {u"0.00", u"2", ZRLFloat::FormatFloat(u"0.00", 2)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(S8(k.Format));
    EXPECT_EQ(TZvDBShowGrid::FormatAggregateValue(k.Format, k.Value), k.Expected);
  }
  EXPECT_EQ(CFxDateTime::FormatDurationInS(3725.5, 1, false), u"1:02:05,5");
  // A value the format cannot take shows the conversion's message.
  UnicodeString message;
  try {
    StrToFloat(u"abc");
  } catch (const Exception& e) {
    message = e.Message();
  }
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(TZvDBShowGrid::FormatAggregateValue(u"0.00", u"abc"), message);
}
