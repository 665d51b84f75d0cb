// Fast persist actions over the test backend: the query cache (keys,
// ignored inputs, the size bound, held results, suspension), reading
// across held blocks, releasing a held result, Prepare, and the profiler's
// texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "LogSupport.h"
#include "ObjectSpaceFixture.h"
#include "iZRLGuids.h"
#include "uPersistAction.h"

namespace {

// Actions are run against a small SQL database behind a backend that records its commands. An
// action asks the query cache or the backend, then hands out rows one by one and fetches further
// blocks when the backend holds the rest. The tests tell the cases apart by counting commands: a
// cache hit sends none, a held result needs further next-data commands, and closing it sends a
// last one. Changes made straight through the SQL session bypass the space, so old values read
// afterwards prove that the cache answered.
class PersistActionTest : public ObjectSpaceFixture {
 protected:
  void SetUp() override {
    ObjectSpaceFixture::SetUp();
    os = OpenSpace();
    TTestSQLSession& sql = SQL(os);
    sql.Exec(
        u"create table R(ID INTEGER, T VARCHAR(10));"
        u"insert into R values(1, 'a'), (2, 'b'), (3, 'c'), (4, 'd'), (5, 'e');"
        u"create table V(N VARCHAR(10)); insert into V values('old');");
    auto& d = sql.DefineClass(kFirmClass);
    d.SetCmdClassAction(1, u"select ID, T from R order by ID");
    d.SetCmdClassAction(2, u"select N from V");
    // Action 5 takes its whole statement from the caller, which lets a test run any SQL under one
    // action code.
    d.SetCmdClassAction(5, u"{SQL}");
    // Actions 7 and 8 count all five rows for a null input and only matching rows otherwise, so
    // null and an empty value give visibly different answers.
    d.SetCmdClassAction(7, u"select count(*) from R where :S is null or T = :S");
    d.SetCmdClassAction(8, u"select count(*) from R where :I is null or ID = :I");
    d.SetCmdObjectAction(6, u"select ID from R where ID = 1");
  }
  // A limit of 0 leaves the block size to the configuration. A small limit makes the backend hold
  // the rest of the result.
  IRef<TZvFastPersistAction> Action(int32_t ACode, int32_t ADataSizeLimit = 0) {
    TActionItem item = TActionItem::Create(kFirmClass, ACode, true);
    item.DataSizeLimit = ADataSizeLimit;
    return MakeObj<TZvFastPersistAction>(app.Context(), IRef<IZvObjectSpace>(os), item);
  }
  // Counts executions that reached the backend since the test began. Statements run directly on
  // the session are not among them.
  size_t Executes() { return CommandCount(u"TExecuteActionCmd"); }
  size_t NextData() { return CommandCount(u"TExecuteActionNextDataCmd"); }
  // The texts of column 1 read to the end.
  static UnicodeString ReadAll(const IRef<TZvFastPersistAction>& AAction) {
    UnicodeString r;
    while (AAction->ReadLine()) r += AAction->GetReadBuffer()->GetDataAsString(1);
    return r;
  }
  // Each call moves the action on by one row and answers a dash at the end.
  UnicodeString ReadN(const IRef<TZvFastPersistAction>& AAction) {
    return AAction->ReadLine() ? AAction->GetReadBuffer()->GetDataAsString(0) : UnicodeString(u"-");
  }
  // N of table V through the cache.
  UnicodeString ReadV() {
    // A new action for each read, so a repeated answer can come only from the space's cache and
    // not from the action.
    auto a = Action(2);
    a->Execute(true);
    return ReadN(a);
  }
  void Cached(const std::function<void()>& AProc) { os->UseCache(Types({oscPersistActionExecute}), AProc); }
  // The data size of one row of action 1.
  int32_t RowSize() {
    // This runs an execution of its own, so tests that count commands call it before they take
    // their starting count.
    auto a = Action(1);
    a->Execute(false);
    return a->GetReadBuffer()->GetDataSize();
  }

  IRef<TZvObjectSpace> os;
};

// The first read executes and the second hits, which makes 1. Under suspension both reads execute,
// which makes 3. These runs still store what they read, so after resuming, the new value comes
// from the cache without a fourth execution.
TEST_F(PersistActionTest, RepeatedExecutionsHitTheQueryCacheUntilSuspended) {
  ZvSetQueryCachingForTesting(1);
  Cached([&] {
    EXPECT_EQ(ReadV(), u"old");
    SQL(os).Exec(u"update V set N = 'new';");
    EXPECT_EQ(ReadV(), u"old");
    EXPECT_EQ(Executes(), 1u);
    os->SuspendQueryCaching();
    EXPECT_EQ(ReadV(), u"new");
    EXPECT_EQ(ReadV(), u"new");
    EXPECT_EQ(Executes(), 3u);
    os->ResumeQueryCaching();
    EXPECT_EQ(ReadV(), u"new");  // the entry was replaced
    EXPECT_EQ(Executes(), 3u);
  });
}

// A write through the object space drops the cached results: the SELECT
// after it reads what the database now holds.
TEST_F(PersistActionTest, AWriteActionDropsTheCachedResults) {
  ZvSetQueryCachingForTesting(1);
  Cached([&] {
    EXPECT_EQ(ReadV(), u"old");
    // The write drops the cached results whether or not the call allows caching; the second write
    // passes false. The five executions are read, write, read, write, read, and the repeated read
    // between the writes is a hit.
    Action(5)->ExecuteSQL(u"update V set N = 'new'", true);
    EXPECT_EQ(ReadV(), u"new");
    EXPECT_EQ(ReadV(), u"new");
    Action(5)->ExecuteSQL(u"update V set N = 'newer'", false);
    EXPECT_EQ(ReadV(), u"newer");
    EXPECT_EQ(Executes(), 5u);
  });
}

// The inputs for the current date, time and language are left out of the key, in any letter case.
// For the others the border between name and value counts: AB with C and A with BC both join to
// ABC but must stay apart.
TEST_F(PersistActionTest, WhichInputsShareACacheEntry) {
  ZvSetQueryCachingForTesting(1);
  using TInputs = std::vector<std::pair<const char16_t*, const char16_t*>>;
  struct TCase {
    TInputs first, second;
    size_t executes;
  } cases[] = {
      {{{u"A", u"1"}, {u"ActualDate", u"x"}}, {{u"A", u"1"}, {u"ActualDate", u"y"}}, 1},
      {{{u"A", u"1"}, {u"actualdatetime", u"x"}, {u"ActualLangID", u"CZ"}},
       {{u"A", u"1"}, {u"ActualDateTime", u"y"}, {u"ActualLangID", u"EN"}}, 1},
      {{{u"AB", u"C"}}, {{u"A", u"BC"}}, 2},
      {{{u"A", u"B"}, {u"C", u""}}, {{u"A", u""}, {u"BC", u""}}, 2},
      {{{u"A", u"1"}}, {{u"A", u"2"}}, 2},
  };
  for (const auto& c : cases) {
    const size_t before = Executes();
    // Every case runs in its own caching block and starts empty. Otherwise the second case would
    // find the entry of the first, as both reduce to A=1, and would execute nothing.
    Cached([&] {
      for (const TInputs* inputs : {&c.first, &c.second}) {
        auto a = Action(2);
        for (const auto& [name, value] : *inputs) a->GetInputParams()->NewStrData(name, value);
        a->Execute(true);
        EXPECT_EQ(ReadN(a), u"old");
      }
    });
    EXPECT_EQ(Executes() - before, c.executes) << S8(c.second[0].first);
  }
}

// A null input is no empty text nor 0: "where :S is null or ..." reads other
// rows for it, so the two must not share a cached result.
TEST_F(PersistActionTest, ANullInputAndItsEmptyValueHaveEntriesOfTheirOwn) {
  ZvSetQueryCachingForTesting(1);
  Cached([&] {
    auto count = [&](int32_t ACode, const std::function<void(TZvInputRowBuffer&)>& AInput) {
      auto a = Action(ACode);
      AInput(*a->GetInputParams());
      a->Execute(true);
      return ReadN(a);
    };
    EXPECT_EQ(count(7, [](TZvInputRowBuffer& p) { p.NewStrDataN(u"S", Maybe::Nothing<UnicodeString>()); }), u"5");
    EXPECT_EQ(count(7, [](TZvInputRowBuffer& p) { p.NewStrData(u"S", u""); }), u"0");
    EXPECT_EQ(count(7, [](TZvInputRowBuffer& p) { p.NewStrDataN(u"S", Maybe::Nothing<UnicodeString>()); }), u"5");
    EXPECT_EQ(count(8, [](TZvInputRowBuffer& p) { p.NewIntDataN(u"I", Maybe::Nothing<int32_t>()); }), u"5");
    EXPECT_EQ(count(8, [](TZvInputRowBuffer& p) { p.NewIntData(u"I", 0); }), u"0");
  });
  EXPECT_EQ(Executes(), 4u);
}

// The keys are compared directly here, without running the actions.
TEST_F(PersistActionTest, CacheKeysKeepInputsApart) {
  auto action = [&](std::initializer_list<std::pair<const char16_t*, const char16_t*>> AInputs) {
    auto a = Action(5);
    for (const auto& i : AInputs) a->GetInputParams()->NewStrData(i.first, i.second);
    return a;
  };
  EXPECT_NE(action({{u"A", u"BC"}})->CacheKey(), action({{u"AB", u"C"}})->CacheKey());
  EXPECT_EQ(action({{u"A", u"1"}, {u"ActualDate", u"x"}})->CacheKey(),
            action({{u"A", u"1"}, {u"ActualDate", u"y"}})->CacheKey());
  // Blobs: every byte and the length count, an empty blob is not a missing one.
  std::vector<UnicodeString> blobKeys;
  for (const TBytes& bytes : {TBytes{0x41}, TBytes{0x42}, TBytes{}, TBytes{0x41, 0x42}, TBytes{0x42, 0x41},
                              TBytes{0x41, 0x00}}) {
    auto a = Action(5);
    a->GetInputParams()->NewBlobData(u"B", bytes);
    blobKeys.push_back(a->CacheKey());
  }
  // An empty text under the same name must also differ from an empty blob.
  blobKeys.push_back(action({{u"B", u""}})->CacheKey());
  std::vector<UnicodeString> distinct = blobKeys;
  // Sorting brings equal keys together, so unique returns the end only if all seven keys differ.
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // An object action of the same code is another entry.
  auto objectAction = IRef<TZvFastPersistAction>(
      Supports<TZvFastPersistAction>(os->GetClassServices(kFirmClass)->GetFastObjectAction(5, u"0000000001", true)));
  EXPECT_NE(objectAction->CacheKey(), action({})->CacheKey());
}

TEST_F(PersistActionTest, LargeHeldOrUncachedResultsStayOutOfTheCache) {
  ZvSetQueryCachingForTesting(1);
  // The size is measured on the real table, because the number of rows needed to reach the bound
  // depends on it.
  const int32_t rowSize = [&] {
    SQL(os).Exec(u"create table B(T VARCHAR(255)); insert into B values('x');");
    auto a = Action(5);
    a->ExecuteSQL(u"select T from B", false);
    return a->GetReadBuffer()->GetDataSize();
  }();
  // The first row count whose data reaches the bound, and one row fewer.
  const int32_t n = (ZvQueryCacheMaxResultBytes + rowSize - 1) / rowSize;
  SQL(os).Exec(u"delete from B; with recursive c(x) as (select 1 union all select x + 1 from c where x < " +
               IntToStr(n) + u") insert into B select 'x' from c;");
  // Runs the same statement twice in one caching block and returns the executions: 1 if the second
  // run was a hit, 2 if nothing was kept.
  auto twice = [&](const UnicodeString& ASQL, int32_t ALimit, bool ACanCache) {
    const size_t before = Executes();
    Cached([&] {
      for (int i = 0; i < 2; ++i) {
        auto a = Action(5, ALimit);
        a->ExecuteSQL(ASQL, ACanCache);
        // Gives up what the backend may still hold, so that no run leaves a held result for the
        // next.
        a->Close();
      }
    });
    return Executes() - before;
  };
  EXPECT_EQ(twice(u"select T from B", 0, true), 2u);
  EXPECT_EQ(twice(u"select T from B limit " + IntToStr(n - 1), 0, true), 1u);
  EXPECT_EQ(twice(u"select ID from R", 1, true), 2u);  // held by the backend
  EXPECT_EQ(twice(u"select ID from R", 0, false), 2u);
  EXPECT_EQ(twice(u"update V set N = N", 0, true), 2u);  // not a select

  // Execute(false) neither reads nor fills the cache.
  Cached([&] {
    auto a = Action(2);
    a->Execute(false);
    EXPECT_EQ(os->GetQueryCache()->GetCount(), 0);
    a->Execute(true);
    EXPECT_EQ(os->GetQueryCache()->GetCount(), 1);
    const size_t before = Executes();
    a->Execute(false);
    // An entry for this action exists by now, yet the call goes to the backend.
    EXPECT_EQ(Executes(), before + 1);
  });
}

// The first block arrives with the execution, so rows 1 and 2 need no fetch. Row 3 brings the
// second block and row 5 the third, which gives 0, 0, 1, 1, 2.
TEST_F(PersistActionTest, ReadLineFetchesEachBlockWhenThePreviousEnds) {
  // A budget of one row's data gives blocks of two rows: 2, 2, 1.
  auto a = Action(1, RowSize());
  const size_t before = NextData();
  a->Execute(false);
  std::vector<size_t> fetchedBefore;
  UnicodeString ids;
  while (a->ReadLine()) {
    fetchedBefore.push_back(NextData() - before);
    ids += a->GetReadBuffer()->GetDataAsString(0);
  }
  EXPECT_EQ(ids, u"12345");
  EXPECT_EQ(fetchedBefore, (std::vector<size_t>{0, 0, 1, 1, 2}));
  EXPECT_FALSE(a->ReadLine());
  // The last block says that it is the last: reading past the end sends nothing more, and the
  // backend has already let go of the result.
  EXPECT_EQ(NextData() - before, 2u);
  EXPECT_EQ(SQL(os).HeldCommands(), 0);
}

// The run has a transaction of its own that ends before the rows are read, so the later blocks
// must come from the held result alone.
TEST_F(PersistActionTest, AReadOnlyRunWritesNothingAndReadsAHeldResultToTheEnd) {
  // Blocks of two rows: the rest is fetched after the transaction ended.
  auto a = Action(1, RowSize());
  a->ExecuteReadOnly();
  UnicodeString ids;
  while (a->ReadLine()) ids += a->GetReadBuffer()->GetDataAsString(0);
  EXPECT_EQ(ids, u"12345");
  EXPECT_FALSE(os->GetInTransaction());
  // A write in the statement fails in the database; the space writes again
  // afterwards.
  auto writing = Action(5);
  // An input named in this form fills the placeholder in the statement text, here the whole
  // statement of action 5.
  writing->GetInputParams()->NewStrData(u"@{SQL}", u"update V set N = 'new'");
  EXPECT_THROW(writing->ExecuteReadOnly(), std::exception);
  EXPECT_FALSE(os->GetInTransaction());
  auto n = Action(2);
  // Run after the failure, this shows that the space is still usable and that the refused update
  // left no trace.
  n->ExecuteReadOnly();
  EXPECT_EQ(ReadN(n), u"old");
  SQL(os).Exec(u"update V set N = 'new';");
  // Inside a transaction of the space the statement would run in that one.
  os->StartTransaction(taReadCommited);
  EXPECT_THROW(Action(2)->ExecuteReadOnly(), EZvReadOnlyAction);
  os->RollBack();
}

// Closing an unfinished result sends exactly one command, a next-data request with the limit -1.
// Afterwards the action has no rows and nothing left to release, so its destruction must stay
// silent.
TEST_F(PersistActionTest, CloseReleasesAHeldResultOnce) {
  const int32_t rowSize = RowSize();
  auto a = Action(1, rowSize);
  a->Execute(false);
  EXPECT_EQ(ReadN(a), u"1");
  EXPECT_EQ(SQL(os).HeldCommands(), 1);
  const size_t commands = backend->Commands().size();
  a->Close();
  EXPECT_EQ(backend->Commands().size(), commands + 1);
  EXPECT_EQ(backend->Commands().back(), u"TExecuteActionNextDataCmd");
  EXPECT_EQ(backend->NextDataLimits().back(), -1);  // release only, no rows
  EXPECT_EQ(SQL(os).HeldCommands(), 0);
  EXPECT_FALSE(a->ReadLine());
  EXPECT_EQ(a->GetRowsAffected(), 0);
  a = nullptr;  // nothing more at destruction
  EXPECT_EQ(backend->Commands().size(), commands + 1);

  // Without a held result Close only empties it.
  auto b = Action(1);
  b->Execute(false);
  // The whole result came in one block, so the backend holds nothing and closing is a local
  // matter.
  const size_t before = backend->Commands().size();
  b->Close();
  EXPECT_EQ(backend->Commands().size(), before);
  EXPECT_FALSE(b->ReadLine());

  // ReleaseAction and destruction release a held result too.
  auto c = Action(1, rowSize);
  c->Execute(false);
  c->ReleaseAction();
  EXPECT_EQ(SQL(os).HeldCommands(), 0);
  auto d = Action(1, rowSize);
  d->Execute(false);
  EXPECT_EQ(SQL(os).HeldCommands(), 1);
  d = nullptr;
  EXPECT_EQ(SQL(os).HeldCommands(), 0);
}

// A size given with the item is kept, and 0 is replaced by the configured one when the action is
// created.
TEST_F(PersistActionTest, BlockSizeOfTheItemOrTheConfiguration) {
  EXPECT_EQ(Action(1, 500)->Item().DataSizeLimit, 500);
  EXPECT_EQ(Action(1, 0)->Item().DataSizeLimit, 4194304);
  auto a = Action(1);
  EXPECT_FALSE(a->Item().UnstableInputParameters);
  a->MarkInputParametersUnstable();
  EXPECT_TRUE(a->Item().UnstableInputParameters);
}

// The rows are shared but the position belongs to the reader. The interleaved reads of a and b
// each give five rows and then the end mark, and the first reader goes on at row 2, where it had
// stopped.
TEST_F(PersistActionTest, ReadersOfOneCachedResultEachReadAllRowsInOrder) {
  ZvSetQueryCachingForTesting(1);
  Cached([&] {
    auto first = Action(1);
    first->Execute(true);
    EXPECT_EQ(ReadN(first), u"1");
    auto a = Action(1), b = Action(1);
    a->Execute(true);
    b->Execute(true);
    EXPECT_EQ(Executes(), 1u);
    UnicodeString ra, rb;
    for (int i = 0; i < 6; ++i) {
      ra += ReadN(a);
      rb += ReadN(b);
    }
    EXPECT_EQ(ra, u"12345-");
    EXPECT_EQ(rb, u"12345-");
    EXPECT_EQ(ReadN(first), u"2");
  });
}

// Prepare learns the fields without an execute command. No result is open afterwards, so reading
// gives no row.
TEST_F(PersistActionTest, PrepareCopiesTheStructureAndReadsNoRow) {
  auto a = Action(1);
  TZvRowBufferStructure structure(nullptr);
  a->Prepare(&structure);
  ASSERT_EQ(structure.FieldCount(), 2);
  EXPECT_EQ(structure.Fields(0).fFieldName, u"ID");
  EXPECT_EQ(structure.Fields(1).fFieldName, u"T");
  EXPECT_FALSE(a->ReadLine());
  EXPECT_EQ(Executes(), 0u);
}

// The row's columns become parameters under their field names.
TEST_F(PersistActionTest, ReadLineIntoParameters) {
  auto a = Action(1);
  a->Execute(false);
  TZvParameters row;
  ASSERT_TRUE(a->ReadLine(&row));
  EXPECT_EQ(row.ParamAsString(u"T", u""), u"a");
  EXPECT_EQ(row.ParamAsInteger(u"ID", 0), 1);
}

// The texts consist of the class, the step, then C or O for a class or object action with its
// code, and the inputs.
TEST_F(PersistActionTest, ProfilerTextsWithSecretsMasked) {
  UseProfiler();
  const UnicodeString cls = ZRLGuid::Pack(kFirmClass);
  auto a = Action(5);
  a->ExecuteSQL(u"select 1", false);
  EXPECT_EQ(profilers->Actions->Calls, (std::vector<UnicodeString>{u"Enter " + cls + u" Execute?C5SQL=select 1",
                                                                   u"Exit " + cls + u" Execute?C5SQL=select 1"}));
  profilers->Actions->Calls.clear();
  auto b = Action(5);
  b->GetInputParams()->NewStrData(u"@{UserPassword}", u"s3cret");
  b->GetInputParams()->NewStrData(u"Plain", u"p");
  b->ExecuteSQL(u"select 1", false);
  // Inputs that fill placeholders are listed, separated by the character 1E, while the ordinary
  // input Plain does not appear. The password keeps its name and loses its value.
  EXPECT_EQ(profilers->Actions->Calls.front(), u"Enter " + cls + u" Execute?C5UserPassword=***\x1ESQL=select 1");
  for (const auto* calls : {&profilers->Actions->Calls, &profilers->Space->Calls})
    for (const auto& c : *calls) EXPECT_EQ(c.find(u"s3cret"), UnicodeString::npos) << S8(c);

  // An object action; a held block's next read.
  profilers->Actions->Calls.clear();
  auto o = IRef<TZvFastPersistAction>(
      Supports<TZvFastPersistAction>(os->GetClassServices(kFirmClass)->GetFastObjectAction(6, u"0000000001", true)));
  o->Execute(false);
  EXPECT_EQ(profilers->Actions->Calls.front(), u"Enter " + cls + u" Execute?O6");
  // The action is created before the calls are cleared, because RowSize runs an action that would
  // be recorded as well.
  auto held = Action(1, RowSize());
  profilers->Actions->Calls.clear();
  held->Execute(false);
  ReadAll(held);
  // Five rows in blocks of two need two fetches after the execution.
  EXPECT_EQ(CountCalls(std::make_shared<std::vector<UnicodeString>>(profilers->Actions->Calls),
                       u"Enter " + cls + u" ReadNext?C1"),
            2u);

  // Disabled: no scopes at all.
  profilers->Actions->Enabled = false;
  profilers->Actions->Calls.clear();
  Action(5)->ExecuteSQL(u"select 1", false);
  EXPECT_TRUE(profilers->Actions->Calls.empty());
}

// Both profilers fail on leaving a scope, once after a successful action and once while an error
// is on its way out. Neither failure may replace the action's own outcome.
TEST_F(PersistActionTest, ProfilerFailingOnExitIsLoggedNotRaised) {
  UseProfiler();
  profilers->Actions->FailExit = true;
  profilers->Space->FailExit = true;
  TLogToMemory errors(ZvErrorLog());
  auto ok = Action(5);
  ok->ExecuteSQL(u"select 1", false);  // the action's answer stands
  EXPECT_EQ(ReadN(ok), u"1");
  // While a failure unwinds: the action's own error comes out.
  auto bad = Action(5);
  // The caller must see the database's message with the table name and not the profiler's.
  EXPECT_NE(RaisedMessage([&] { bad->ExecuteSQL(u"select * from NOSUCH", false); }).find(u"NOSUCH"),
            UnicodeString::npos);
  // The profiler's failure is not lost; it ends up in the error log, which is captured in memory
  // here.
  EXPECT_NE(errors.Text().find("profiler exit failed"), std::string::npos) << errors.Text();
}

}  // namespace
