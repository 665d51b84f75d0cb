// Persist actions run once, per batch row and only prepared: their SQL and
// text parameters, the byte budget and the held command, the row checks,
// the error log, the profiler and the profiling log.
#include "EntityDbSupport.h"
#include "LogSupport.h"
#include "iZelvoCfg.h"
#include "uLogs.h"
#include "uMonitor.h"

namespace {

// Runs declared actions against an SQLite table through ExecuteActionSQL, ExecuteBatchActionSQL
// and PrepareActionSQL. SetUp declares numbered commands for one class; a test builds an item for
// one of the numbers, adds parameters or batch rows and runs it. It then checks the returned rows,
// the raised error, the log text or the records kept by the support objects, such as built SQL,
// command keys, open commands and transaction calls. Several of these records grow in call order,
// so the order of calls inside a test is part of what it expects.
class PersistActions : public EntityDbTest {
 protected:
  void SetUp() override {
    EntityDbTest::SetUp();
    sql().Exec(u"create table R(ID INTEGER, T VARCHAR(45));");
    // The checks rely on IDs 1 to 10 all holding 'row': ID 100 matches nothing, ID >= 9 matches
    // exactly two rows and a full select gives ten.
    for (int i = 1; i <= 10; ++i) sql().Exec(u"insert into R values(" + IntToStr(i) + u", 'row');");
    auto& d = sql().DefineClass(cls);
    d.SetCmdClassAction(3, u"select 'C' as K");
    // Code 3 is declared as a class action and as an object action, so that only the item's ObjId
    // decides which text runs.
    d.SetCmdObjectAction(3, u"select 'O' as K");
    d.SetCmdClassAction(4, u"{SQL}");
    d.SetCmdClassAction(5, u"select '{V}' as V");
    d.SetCmdClassAction(6, u"select '{SQL}' as V, '{N}' as W");
    d.SetCmdClassAction(7, u"select ID, T from R order by ID");
    d.SetCmdClassAction(8, u"update R set T = :T where ID = :ID");
    d.SetCmdClassAction(9, u"update R set T = :T where ID >= :ID");
    d.SetCmdClassAction(10, u"insert into R(ID, T) values(:ID, :T)");
    d.SetCmdObjectAction(11, u"update FIRM set NAME = :NAME where ID = :OBJID");
    d.SetCmdClassAction(12, u"select :NOPE as V");
    d.SetCmdClassAction(13, u"select '{V}' as V");
  }
  TActionItem Item(int32_t ACode) { return TActionItem::Create(cls, ACode, true); }
  UnicodeString Column(const TActionResult& AResult, const UnicodeString& AName) {
    AResult.Rows->Get()->FirstRow();
    return AResult.Rows->Get()->GetDataAsString(AName);
  }
  // Each row carries ID first and T second; the column list expected in
  // BatchColumnsFollowTheParameters depends on this order.
  void Batch(TActionItem& AItem, std::initializer_list<std::pair<int, const char16_t*>> ARows) {
    for (const auto& r : ARows) {
      TZvParameters p;
      p.GetOrCreateParam(dtInteger, u"ID")->SetAsInteger(r.first);
      p.GetOrCreateParam(dtString, u"T")->SetAsString(r.second);
      AItem.AppendBatchRow(&p);
    }
  }
};

}  // namespace

TEST_F(PersistActions, ClassAndObjectActionsUnderTheirKeys) {
  TActionItem item = Item(3);
  EXPECT_EQ(Column(ExecuteActionSQL(ctx, item), u"K"), u"C");
  // Setting ObjId switches the same item from the class action to the object action. The two get
  // separate command keys, ending in 03 and -13 for code 3.
  item.ObjId = Maybe::Just<UnicodeString>(u"0000000001");
  EXPECT_EQ(Column(ExecuteActionSQL(ctx, item), u"K"), u"O");
  EXPECT_EQ(sql().Keys, (std::vector<UnicodeString>{u"Action" + Packed() + u"03", u"Action" + Packed() + u"-13"}));
  EXPECT_EQ(sql().OpenCommands(), 0);
}

TEST_F(PersistActions, TextParametersArePastedOnce) {
  TActionItem select = Item(4);
  // The parameter name is the placeholder with a leading @. Here the placeholder is the whole
  // command, so the value itself runs as SQL and counts the ten rows.
  select.Params->Get()->NewStrData(u"@{SQL}", u"select count(*) as N from R");
  EXPECT_EQ(Column(ExecuteActionSQL(ctx, select), u"N"), u"10");
  EXPECT_TRUE(sql().BuilderFlags.back());

  // Pasting is a single pass over the declared text: in the third case {N} turns into {SQL} and
  // stays so, although a value for {SQL} exists. An empty value becomes one space, a placeholder
  // without a value is left standing, and @@{SQL}@ names the same placeholder as @{SQL}.
  struct Case {
    int32_t Code;
    std::vector<std::pair<const char16_t*, const char16_t*>> Params;
    const char16_t* SQL;
    bool Flag;
  } cases[] = {
      {5, {{u"@{V}", u""}}, u"select ' ' as V", true},
      {5, {{u"@", u"x"}}, u"select '{V}' as V", false},  // one character: a bind parameter
      {6, {{u"@{SQL}", u"x{SQL}y"}, {u"@{N}", u"{SQL}"}}, u"select 'x{SQL}y' as V, '{SQL}' as W", true},
      {6, {{u"@@{SQL}@", u"a"}, {u"@{SQL}", u"b"}}, u"select 'b' as V, '{N}' as W", true},  // the later value
  };
  for (const auto& c : cases) {
    TActionItem item = Item(c.Code);
    for (const auto& p : c.Params) item.Params->Get()->NewStrData(p.first, p.second);
    Script(u"Action");
    ExecuteActionSQL(ctx, item);
    EXPECT_EQ(sql().BuiltSQL.back(), c.SQL);
    EXPECT_EQ(sql().BuilderFlags.back(), c.Flag) << S8(c.SQL);
  }

  // A pasted parameter has to be a string; an integer under a placeholder name raises an
  // assertion. A match at position 0 means that the message starts with that text.
  TActionItem wrongType = Item(13);
  wrongType.Params->Get()->NewIntData(u"@{V}", 1);
  EXPECT_EQ(RaisedMessage([&] { ExecuteActionSQL(ctx, wrongType); }).rfind("Assertion failure", 0), 0u);
}

TEST_F(PersistActions, BudgetHoldsTheCommandWithTheRestOfTheRows) {
  TActionItem item = Item(7);
  // This limit lets three of the ten rows through. The rest stay behind the command, which remains
  // open and is found again by the returned identifier.
  item.DataSizeLimit = 250;
  TActionResult first = ExecuteActionSQL(ctx, item);
  EXPECT_EQ(first.Rows->Get()->RowCount(), 3);
  EXPECT_FALSE(first.HoldSQLCommandID.empty());
  EXPECT_TRUE(first.IsSelect);
  EXPECT_EQ(sql().OpenCommands(), 1);
  EXPECT_EQ(sql().HeldCommands(), 1);
  THoldSQLCommand held = sql().GetHoldSQLCommand(first.HoldSQLCommandID);
  EXPECT_EQ(held.Code, 7);
  EXPECT_TRUE(held.ObjId.GetIsNothing());
  // A held command counts as open until it is released, so the check for zero open commands after
  // the next run needs this call.
  sql().ReleaseHoldSQLCommand(first.HoldSQLCommandID);

  // Zero means no limit: all ten rows come at once and no command is held.
  item.DataSizeLimit = 0;
  TActionResult all = ExecuteActionSQL(ctx, item);
  EXPECT_EQ(all.Rows->Get()->RowCount(), 10);
  EXPECT_TRUE(all.HoldSQLCommandID.empty());
  EXPECT_EQ(sql().OpenCommands(), 0);

  // Replaces the text that SetUp declared for code 12. A select without rows is complete at once,
  // so there is nothing to hold.
  sql().DefineClass(cls).SetCmdClassAction(12, u"select ID, T from R where ID > 100");
  TActionResult none = ExecuteActionSQL(ctx, Item(12));
  EXPECT_EQ(none.Rows->Get()->RowCount(), 0);
  EXPECT_TRUE(none.HoldSQLCommandID.empty());
  EXPECT_EQ(sql().OpenCommands(), 0);
  EXPECT_TRUE(DBCalls().empty());  // selects run without a transaction
}

TEST_F(PersistActions, OneRowCheck) {
  // Runs one checked update and returns its error. The updates bind only :T and :ID; OBJID, when
  // given, supplies the extended text of the error.
  auto run = [&](int32_t ACode, int AId, bool AObjIdFirst) {
    TActionItem item = Item(ACode);
    if (AObjIdFirst) item.Params->Get()->NewStrData(u"OBJID", u"0000000042");
    item.Params->Get()->NewIntData(u"ID", AId);
    item.Params->Get()->NewStrData(u"T", u"new");
    item.CheckOneRowAffected = true;
    return RaisedZvError([&] { ExecuteActionSQL(ctx, item); });
  };
  ZvError none = run(8, 100, true);
  EXPECT_EQ(none.ErrorCode(), 1110);
  EXPECT_EQ(S8(none.Message()), "Příkaz v dávce se nevykonal, záznam byl změněn jiným uživatelem.");
  EXPECT_EQ(S8(none.ExtendedText()), "0000000042");
  // ID >= 9 hits rows 9 and 10, so the check fails for too many rows instead of none.
  ZvError two = run(9, 9, false);
  EXPECT_EQ(S8(two.Message()), "Příkaz v dávce se vykonal více něž jednou.");
  EXPECT_EQ(S8(two.ExtendedText()), "");
  // This count has to come before the successful run below, which leaves 'new' in row 1 for good.
  TZvSQLite3Statement changed(*sql().Database, u"select count(*) from R where T = 'new'");
  changed.Step();
  EXPECT_EQ(changed.ColumnInt64(0), 0);
  // The update of row 1 affects exactly one row, so no error is raised and the helper reports -1.
  EXPECT_EQ(run(8, 1, false).ErrorCode(), -1);
  // The failed run was rolled back, the good one committed.
  EXPECT_EQ(DBCalls(), (std::vector<UnicodeString>{u"StartTransaction 0", u"Rollback", u"StartTransaction 0",
                                                   u"Rollback", u"StartTransaction 0", u"Commit"}));
  EXPECT_EQ(sql().OpenCommands(), 0);
}

TEST_F(PersistActions, FailedBatchLeavesNothingWritten) {
  TActionItem item = Item(8);
  item.CheckOneRowAffected = true;
  Batch(item, {{1, u"a"}, {100, u"b"}, {2, u"c"}});
  // The object identifier of each row travels as a batch column.
  TActionItem withIds = item;
  // The copy starts with the rows already appended to item; they are dropped so that the batch
  // holds only the three rows with an OBJID.
  withIds.BatchRows = nullptr;
  for (const auto& r : {std::pair{1, u"0000000001"}, std::pair{100, u"0000000100"}, std::pair{2, u"0000000002"}}) {
    TZvParameters p;
    p.GetOrCreateParam(dtInteger, u"ID")->SetAsInteger(r.first);
    p.GetOrCreateParam(dtString, u"T")->SetAsString(u"changed");
    p.GetOrCreateParam(dtString, u"OBJID")->SetAsString(r.second);
    withIds.AppendBatchRow(&p);
  }
  // Row 1 is updated first, then ID 100 matches nothing and stops the batch. The error carries the
  // OBJID of the failing row, and the update of row 1 is undone too, because one transaction spans
  // the whole batch.
  ZvError e = RaisedZvError([&] { ExecuteBatchActionSQL(ctx, withIds); });
  EXPECT_EQ(e.ErrorCode(), 1110);
  EXPECT_EQ(S8(e.ExtendedText()), "0000000100");
  EXPECT_EQ(Count(u"1=1"), 0);
  TZvSQLite3Statement changed(*sql().Database, u"select count(*) from R where T = 'changed'");
  changed.Step();
  EXPECT_EQ(changed.ColumnInt64(0), 0);
  EXPECT_EQ(DBCalls(), (std::vector<UnicodeString>{u"StartTransaction 0", u"Rollback"}));

  TActionItem insert = Item(10);
  Batch(insert, {{21, u"x"}, {22, u"y"}});
  TActionResult r = ExecuteBatchActionSQL(ctx, insert);
  // Two rows are inserted but the result says 1, so RowsAffected is not a total over the batch.
  EXPECT_EQ(r.RowsAffected, 1);
  TZvSQLite3Statement added(*sql().Database, u"select count(*) from R where ID > 20");
  added.Step();
  EXPECT_EQ(added.ColumnInt64(0), 2);
  EXPECT_EQ(sql().OpenCommands(), 0);

  // A batch action needs at least one batch row; an item without them raises an assertion.
  EXPECT_EQ(RaisedMessage([&] { ExecuteBatchActionSQL(ctx, Item(10)); }).rfind("Assertion failure", 0), 0u);
}

TEST_F(PersistActions, BatchColumnsFollowTheParameters) {
  auto cmd = Script(u"BatchAction");
  TActionItem item = Item(8);
  item.Params->Get()->NewStrData(u"T", u"fixed");
  item.Params->Get()->NewIntData(u"K", 1);
  Batch(item, {{1, u"long text"}, {2, u"b"}});
  ExecuteBatchActionSQL(ctx, item);
  // The item's own parameters come first and the columns of the batch row follow, so T appears
  // twice. The list is the same for both rows.
  EXPECT_EQ(cmd->ExecutedColumns, (std::vector<UnicodeString>{u"T;K;ID;T", u"T;K;ID;T"}));
  EXPECT_EQ(cmd->Closes, 3);  // after each row and at the end
  EXPECT_EQ(sql().Keys, (std::vector<UnicodeString>{u"BatchAction" + Packed() + u"08"}));
}

TEST_F(PersistActions, PrepareGivesTheColumnsOnly) {
  TActionResult r = PrepareActionSQL(ctx, Item(7));
  // R holds ten rows, yet preparing returns none of them, only the structure.
  EXPECT_EQ(r.Rows->Get()->RowCount(), 0);
  EXPECT_EQ(r.Rows->Get()->Structure().Text(), u"ID;T");
  EXPECT_TRUE(r.HoldSQLCommandID.empty());
  ExecuteActionSQL(ctx, Item(7));
  EXPECT_EQ(sql().Keys[0], sql().Keys[1]);  // preparing and running share the command
  EXPECT_EQ(sql().OpenCommands(), 0);
}

TEST_F(PersistActions, ProfilerStepsAndErrorLog) {
  auto profiler = MakeObj<TTestProfiler>();
  session->Profiler = profiler;
  ExecuteActionSQL(ctx, Item(7));
  TActionItem object = Item(11);
  object.ObjId = Maybe::Just<UnicodeString>(u"0000000001");
  object.Params->Get()->NewStrData(u"NAME", u"n");
  object.Params->Get()->NewStrData(u"OBJID", u"0000000001");
  ExecuteActionSQL(ctx, object);
  TActionItem batch = Item(10);
  Batch(batch, {{30, u"x"}});
  ExecuteBatchActionSQL(ctx, batch);
  // Preparing adds no Enter or Exit, so the list below ends with the batch pair.
  PrepareActionSQL(ctx, Item(7));
  EXPECT_EQ(profiler->Calls, (std::vector<UnicodeString>{
                                 u"Enter " + Packed() + u" Execute?C7", u"Exit " + Packed() + u" Execute?C7",
                                 u"Enter " + Packed() + u" Execute?O11", u"Exit " + Packed() + u" Execute?O11",
                                 u"Enter " + Packed() + u" BatchExecute?C10", u"Exit " + Packed() + u" BatchExecute?C10",
                             }));

  TLogToMemory errors(ZvErrorLog());
  // Nothing supplies a value for :NOPE, so the run fails; the name must reach both the raised
  // message and the error log.
  EXPECT_NE(RaisedMessage([&] { ExecuteActionSQL(ctx, Item(12)); }).find("NOPE"), std::string::npos);
  std::string logged = errors.Text();
  EXPECT_NE(logged.find("NOPE"), std::string::npos) << logged;

  ZvMonitorList().Get().Clear();
  TActionItem failingBatch = Item(8);
  failingBatch.CheckOneRowAffected = true;
  Batch(failingBatch, {{100, u"b"}});
  RaisedZvError([&] { ExecuteBatchActionSQL(ctx, failingBatch); });
  EXPECT_NE(errors.Text().find("1110"), std::string::npos) << errors.Text();

  // An undeclared action fails before the protected part: nothing logged.
  ZvMonitorList().Get().Clear();
  EXPECT_NE(RaisedMessage([&] { ExecuteActionSQL(ctx, Item(99)); }).find("Neexistující akce třídy"), std::string::npos);
  EXPECT_EQ(errors.Text().find("Neexistující"), std::string::npos) << errors.Text();
}

TEST_F(PersistActions, ProfilingLogAboveItsThreshold) {
  std::string packed = S8(Packed());
  {
    // A threshold of 0 lets even this quick select be logged. The enclosing block ends this
    // capture before the next one on the same log begins.
    TLogToMemory profiling(ZvProfilingLog(), u"[Log.ProfilingSQL]\nThreshold=0\n");
    ExecuteActionSQL(ctx, Item(7));
    std::string text = profiling.Text();
    size_t at = text.find("(ProfilingSQL) ");
    ASSERT_NE(at, std::string::npos) << text;
    // The event is written at the debug level: "<stamp> [<level>] <thread> (ProfilingSQL)".
    std::string head = text.substr(0, at);
    // Searching backwards finds the last bracket before the thread, which is the level.
    size_t level = head.rfind(" [");
    ASSERT_NE(level, std::string::npos) << text;
    EXPECT_EQ(head.substr(level, head.find(']', level) + 1 - level), " [" + std::to_string(logDebug) + "]") << text;
    // The tag "(ProfilingSQL) " is 15 characters long. After it come ten digits, then a space, the
    // packed class and " C 7", which is why the comparison takes 1 + packed.size() + 4 characters.
    std::string line = text.substr(at + 15);
    EXPECT_TRUE(std::all_of(line.begin(), line.begin() + 10, ::isdigit)) << line;
    EXPECT_EQ(line.substr(10, 1 + packed.size() + 4), " " + packed + " C 7") << line;
    EXPECT_NE(line.find("select ID, T from R"), std::string::npos) << line;  // its first 20 characters

    // The line of the successful run must be gone, because the check below expects the tag to be
    // absent after a failed run.
    ZvMonitorList().Get().Clear();
    RaisedMessage([&] { ExecuteActionSQL(ctx, Item(12)); });
    EXPECT_EQ(profiling.Text().find("(ProfilingSQL)"), std::string::npos);
  }
  // Without a configured threshold the same quick select leaves no line.
  TLogToMemory profiling(ZvProfilingLog());
  ExecuteActionSQL(ctx, Item(7));
  EXPECT_EQ(profiling.Text().find("(ProfilingSQL)"), std::string::npos);
}
