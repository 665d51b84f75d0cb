// Entity, session and action commands: their runs in the backend, the
// implicit transactions, the entity cache keys, paged reads of held
// results, and their wire forms.
#include "EntityDbSupport.h"
#include "RecordingWriter.h"
#include "RowBufferSupport.h"
#include "uLogs.h"
#include "uMonitor.h"

namespace {

// Commands sent through the memory channel to a test backend: every
// command is written, read back and run in the backend's session.
class EntityCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    sql().Exec(u"create table FIRM(ID VARCHAR(10), NAME VARCHAR(40), VER INTEGER, PARENT VARCHAR(10));");
    // Alfa names Beta's ID as its PARENT, which the nested load below follows.
    sql().Exec(u"insert into FIRM values('0000000001', 'Alfa', 1, '0000000002');");
    sql().Exec(u"insert into FIRM values('0000000002', 'Beta', 1, '');");
    auto& d = sql().DefineClass(cls);
    d.CmdSelect = u"select ID, NAME, VER, PARENT{FieldNames} from FIRM where ID = :ID";
    d.CmdInsert = u"insert into FIRM(ID, NAME, VER{FieldNames}) values(:ID, :NAME, :VER{FieldValues})";
    d.CmdUpdate = u"update FIRM set NAME=:NAME, VER=VER+1{FieldsAssignment} where ID=:ID and VER=:VER";
    d.CmdDelete = u"delete from FIRM where ID=:ID and VER=:VER";
    d.CmdAllIDs = u"select count(*) from FIRM";
    sql().Exec(u"create table R(ID INTEGER, T VARCHAR(45));");
    for (int i = 1; i <= 25; ++i) sql().Exec(u"insert into R values(" + IntToStr(i) + u", 'row');");
    // R's rows take 100 bytes each (5 for the integer slot, 95 for the text slot), which the page
    // sizes below rest on.
    d.SetCmdClassAction(7, u"select ID, T from R order by ID");
  }
  IRef<IMsg> Send(const IRef<ICmd>& ACmd) { return service->Execute(ACmd, Maybe::Nothing<TSessionConnectionItem>()); }
  IRef<TTestSession> Session() { return backend->Session(TGUID{}); }
  TTestSQLSession& sql() { return *Session()->SQL; }
  std::vector<UnicodeString>& DBCalls() { return Session()->DBConnection->Calls; }
  UnicodeString Packed() const { return ZRLGuid::Pack(cls); }
  TActionResult Page(const IRef<IMsg>& AReply) { return IntfCast<IExecuteActionMsg>(AReply)->Result(); }

  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestBackendService> service = MakeObj<TTestBackendService>(backend);
  TGUID cls = ZRLGuid::CreateNew();
};

IRef<ICmd> Load(const TGUID& ACls, const UnicodeString& AId, bool ACached) {
  return IRef<ICmd>(TLoadEntityCmd::New(ACls, AId, ACached));
}

std::string Recorded(const IRef<ICmd>& ACmd) {
  auto w = MakeObj<TRecordingWriter>();
  TCmd::SerializeTo(IRef<IZvTCPWriter>(w), ACmd);
  return w->Text();
}

template <class I>
IRef<I> RoundTrip(const IRef<ICmd>& ACmd) {
  auto reader = WireFrameOf([&](const IRef<IZvTCPWriter>& w) { TCmd::SerializeTo(w, ACmd); });
  IRef<I> r = Supports<I>(TCmd::DeserializeFrom(reader));
  // Fatal assertions of GoogleTest need a function returning void, so a failed read is recorded
  // here and null goes back.
  EXPECT_NE(r, nullptr);
  return r;
}

}  // namespace

TEST_F(EntityCommands, EmptyIdentifiersReadNothing) {
  // Ten zeros, nothing, ten blanks, nine and eleven characters: an identifier has to be ten long
  // and neither all zeros nor blank before the database is asked.
  for (const char16_t* id : {u"0000000000", u"", u"          ", u"000000001", u"00000000011"}) {
    EXPECT_NE(Supports<IEmptyMsg>(Send(Load(cls, id, true))), nullptr) << S8(id);
    EXPECT_EQ(IntfCast<IValueMsg>(Send(IRef<ICmd>(TEntityExistsCmd::New(cls, id))))->Value().AsBoolean(), false);
  }
  // No command key was asked for, so the answers came without touching the database.
  EXPECT_TRUE(sql().Keys.empty());
}

TEST_F(EntityCommands, CachedLoadsSendAnEntityOnce) {
  // The packed class comes first in the key, so equal IDs of two classes stay apart.
  UnicodeString key = Packed() + u"0000000001";
  // Uncached loads neither answer nor add the key.
  EXPECT_NE(Supports<ILoadEntityMsg>(Send(Load(cls, u"0000000001", false))), nullptr);
  IRef<ILoadEntityMsg> first = Supports<ILoadEntityMsg>(Send(Load(cls, u"0000000001", true)));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Key(), key);
  EXPECT_EQ(first->Row()->Get()->GetStrData(first->Row()->Get()->Structure().FindField(u"NAME")), u"Alfa");
  IRef<ICachedMsg> second = Supports<ICachedMsg>(Send(Load(cls, u"0000000001", true)));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Key(), key);
  EXPECT_NE(Supports<ILoadEntityMsg>(Send(Load(cls, u"0000000001", false))), nullptr);
  // Three reads: the uncached load, the first cached one and the uncached one after it.
  EXPECT_EQ(sql().Keys.size(), 3u);  // the cached reply read nothing

  // No row: no key, so the next cached load reads again.
  EXPECT_NE(Supports<IEmptyMsg>(Send(Load(cls, u"0000000009", true))), nullptr);
  EXPECT_NE(Supports<IEmptyMsg>(Send(Load(cls, u"0000000009", true))), nullptr);
  // Both loads of the absent ID went to the database, 3 + 2.
  EXPECT_EQ(sql().Keys.size(), 5u);
  EXPECT_FALSE(backend->SentEntityKeys(TGUID{})->Contains(Packed() + u"0000000009"));
  EXPECT_TRUE(IntfCast<IValueMsg>(Send(IRef<ICmd>(TEntityExistsCmd::New(cls, u"0000000002"))))->Value().AsBoolean());
  EXPECT_FALSE(IntfCast<IValueMsg>(Send(IRef<ICmd>(TEntityExistsCmd::New(cls, u"0000000009"))))->Value().AsBoolean());
}

TEST_F(EntityCommands, ChildLoadNamesItsObjectThroughTheParentRow) {
  // The parent load binds its row to P, and the batch runs after it with P in reach. P.PARENT then
  // stands for Alfa's PARENT, 0000000002, in the load and in the existence test alike.
  auto reply = Send(IRef<ICmd>(TNestedCmd::New(
      u"P", Load(cls, u"0000000001", false),
      IRef<ICmd>(TBatchCmd::New({Load(cls, u"P.PARENT", false), IRef<ICmd>(TEntityExistsCmd::New(cls, u"P.PARENT")),
                                 Load(cls, u"P.NOSUCH", false)})))));
  IRef<INestedMsg> nested = IntfCast<INestedMsg>(reply);
  TVec<IRef<IMsg>> items = IntfCast<IBatchMsg>(nested->Child())->Items();
  IRef<ILoadEntityMsg> child = IntfCast<ILoadEntityMsg>(items.GetItem(0));
  // The key carries the resolved ID, so it equals that of a direct load of the same row.
  EXPECT_EQ(child->Key(), Packed() + u"0000000002");
  EXPECT_TRUE(IntfCast<IValueMsg>(items.GetItem(1))->Value().AsBoolean());
  // "P.NOSUCH" names no column: taken as it is, an identifier of another length.
  EXPECT_NE(Supports<IEmptyMsg>(items.GetItem(2)), nullptr);

  TLoadEntityMsg::TEnv env(child->Row());
  // An unknown column gives an empty variant and no error; the lookup below shows that case does
  // not matter.
  EXPECT_TRUE(env.Apply(u"NOSUCH").IsEmpty());
  EXPECT_EQ(env.Apply(u"name").AsString(), u"Beta");
  EXPECT_EQ(env.Apply(u"VER").VarType(), varInteger);
}

TEST_F(EntityCommands, WritingCommandsRunInTheirOwnTransaction) {
  // The command objects are sent several times below, so their versions are chosen to fit: insert
  // writes VER 1, update asks for 1 and leaves 2, remove asks for 2.
  auto insert = IRef<ICmd>(TInsertEntityCmd::New(cls, FirmParams(u"0000000003", u"Gama", 1)));
  auto update = IRef<ICmd>(TUpdateEntityCmd::New(cls, FirmParams(u"0000000003", u"Delta", 1)));
  auto count = IRef<ICmd>(TEntityCountCmd::New(cls));
  auto remove = IRef<ICmd>(TDeleteEntityCmd::New(cls, u"0000000003", 2));
  Send(insert);
  Send(update);
  IRef<IValueMsg> n = IntfCast<IValueMsg>(Send(count));
  EXPECT_EQ(n->Value().VarType(), varInteger);
  EXPECT_EQ(n->Value().AsInteger(), 3);
  Send(remove);
  // Four commands, four pairs: the count only reads but gets a transaction of its own as well.
  EXPECT_EQ(DBCalls(), (std::vector<UnicodeString>{u"StartTransaction 0", u"Commit", u"StartTransaction 0", u"Commit",
                                                   u"StartTransaction 0", u"Commit", u"StartTransaction 0",
                                                   u"Commit"}));
  DBCalls().clear();
  EXPECT_THROW(Send(update), Exception);  // the version moved on: changed by another user
  // An error in the command's own transaction ends it with a rollback, not a commit.
  EXPECT_EQ(DBCalls(), (std::vector<UnicodeString>{u"StartTransaction 0", u"Rollback"}));

  DBCalls().clear();
  // With a transaction open, the commands up to the rollback join it and start none; hence a
  // single pair for five commands. The number is the ordinal of the type, 4 for taSerializable.
  Send(IRef<ICmd>(TStartTransactionCmd::New(taSerializable)));
  Send(insert);
  Send(count);
  Send(IRef<ICmd>(TDeleteEntityCmd::New(cls, u"0000000003", 1)));
  Send(IRef<ICmd>(TRollbackTransactionCmd::New()));
  EXPECT_EQ(DBCalls(), (std::vector<UnicodeString>{u"StartTransaction 4", u"Rollback"}));
  Send(IRef<ICmd>(TStartTransactionCmd::New(taReadCommited)));
  Send(IRef<ICmd>(TCommitTransactionCmd::New()));
  EXPECT_EQ(DBCalls().back(), u"Commit");
}

TEST_F(EntityCommands, SessionTasks) {
  TGUID connection = ZRLGuid::CreateNew();
  UnicodeString oid = IntfCast<IValueMsg>(Send(IRef<ICmd>(TCreateOIDCmd::New(cls))))->Value().AsString();
  // The length that the loading commands demand of an identifier.
  EXPECT_EQ(oid.size(), 10u);
  EXPECT_EQ(IntfCast<IValueMsg>(Send(IRef<ICmd>(TGetDBVersionCmd::New())))->Value().AsString(), u"test-1");
  Send(IRef<ICmd>(TSetClientIdentifierCmd::New(u"client 7")));
  EXPECT_EQ(Session()->DBConnection->ClientIdentifier, u"client 7");
  Send(IRef<ICmd>(TCreateDatabaseCmd::New(connection)));
  Send(IRef<ICmd>(TDropDatabaseCmd::New(connection)));
  Send(IRef<ICmd>(TSetRunningTestsCmd::New(false)));
  Send(IRef<ICmd>(TSetRunningTestsCmd::New(true)));
  EXPECT_EQ(IntfCast<IValueMsg>(Send(IRef<ICmd>(TTestConnectionCmd::New(u"db=x"))))->Value().AsString(), u"OK db=x");
  UnicodeString c = ZRLGuid::Pack(connection);
  // Switching the flag on also records TestsStarted after it; switching it off records nothing
  // more.
  EXPECT_EQ(Session()->Calls,
            (std::vector<UnicodeString>{u"CreateOID " + Packed(), u"CreateDatabase " + c, u"DropDatabase " + c,
                                        u"SetRunningTests 0", u"SetRunningTests 1", u"TestsStarted"}));
  // These tasks go without the implicit transaction of the entity commands.
  EXPECT_TRUE(DBCalls().empty());
}

TEST_F(EntityCommands, WireForms) {
  TGUID g = ZRLGuid::CreateNew();
  // The GUID is new in each run, so its recorded form is cut out of another command and used as
  // the expected text.
  std::string guid = Recorded(IRef<ICmd>(TCreateOIDCmd::New(g))).substr(std::string("S\"TCreateOIDCmd\" ").size());
  EXPECT_EQ(Recorded(Load(g, u"0000000001", true)), "S\"TLoadEntityCmd\" " + guid + " S\"0000000001\" B1");
  EXPECT_EQ(Recorded(IRef<ICmd>(TCommitTransactionCmd::New())), "S\"TCommitTransactionCmd\"");
  // The transaction type travels as its ordinal, here 5 for taBackup.
  EXPECT_EQ(Recorded(IRef<ICmd>(TStartTransactionCmd::New(taBackup))), "S\"TStartTransactionCmd\" I5");

  auto load = RoundTrip<ILoadEntityCmd>(Load(g, u"0000000001", true));
  EXPECT_EQ(load->PersistClassId(), g);
  EXPECT_EQ(load->ObjId(), u"0000000001");
  EXPECT_TRUE(load->Cached());
  auto exists = RoundTrip<IEntityExistsCmd>(IRef<ICmd>(TEntityExistsCmd::New(g, u"x")));
  EXPECT_EQ(exists->ObjId(), u"x");
  auto del = RoundTrip<IDeleteEntityCmd>(IRef<ICmd>(TDeleteEntityCmd::New(g, u"y", 42)));
  EXPECT_EQ(del->ObjVer(), 42);
  EXPECT_EQ(del->PersistClassId(), g);
  auto sent = FirmParams(u"0000000007", u"Name", 3);
  auto insert = RoundTrip<IInsertEntityCmd>(IRef<ICmd>(TInsertEntityCmd::New(g, sent)));
  ASSERT_NE(insert->Params(), nullptr);
  // Another object with the same content: the row went through the frame and was not handed over
  // by reference.
  EXPECT_NE(insert->Params().get(), sent.get());
  // Names and order of the columns travel with the row, so the receiver can look values up by
  // name.
  EXPECT_EQ(insert->Params()->Get()->Structure().Text(), u"ID;NAME;VER");
  EXPECT_EQ(insert->Params()->Get()->GetStrData(u"NAME"), u"Name");
  EXPECT_EQ(insert->Params()->Get()->GetIntData(u"VER"), 3);
  auto update = RoundTrip<IUpdateEntityCmd>(IRef<ICmd>(TUpdateEntityCmd::New(g, sent)));
  EXPECT_EQ(update->Params()->Get()->GetStrData(u"ID"), u"0000000007");
  EXPECT_EQ(RoundTrip<IEntityCountCmd>(IRef<ICmd>(TEntityCountCmd::New(g)))->PersistClassId(), g);
  EXPECT_EQ(RoundTrip<IStartTransactionCmd>(IRef<ICmd>(TStartTransactionCmd::New(taRepeatableReadReadOnly)))
                ->TransactionType(),
            taRepeatableReadReadOnly);
  EXPECT_EQ(RoundTrip<ISetClientIdentifierCmd>(IRef<ICmd>(TSetClientIdentifierCmd::New(u"c")))->Value(), u"c");
  EXPECT_EQ(RoundTrip<ICreateDatabaseCmd>(IRef<ICmd>(TCreateDatabaseCmd::New(g)))->ConnectionId(), g);
  EXPECT_EQ(RoundTrip<IDropDatabaseCmd>(IRef<ICmd>(TDropDatabaseCmd::New(g)))->ConnectionId(), g);
  EXPECT_TRUE(RoundTrip<ISetRunningTestsCmd>(IRef<ICmd>(TSetRunningTestsCmd::New(true)))->IsRunning());
  for (IRef<ICmd> c : {IRef<ICmd>(TRollbackTransactionCmd::New()), IRef<ICmd>(TGetDBVersionCmd::New()),
                       IRef<ICmd>(TTestConnectionCmd::New(u"p"))})
    EXPECT_EQ(RoundTrip<ICmd>(c)->GetClassName(), c->GetClassName());

  // An ordinal outside the transaction types is the peer's broken frame,
  // said as the channel says it, never an assertion of ours.
  for (int32_t ordinal : {6, -1}) {
    // Written by hand: the command name first, then the ordinal, in the order the reader takes
    // them.
    auto bad = WireFrameOf([ordinal](const IRef<IZvTCPWriter>& w) {
      w->WriteString(u"TStartTransactionCmd");
      w->WriteInteger(ordinal);
    });
    EXPECT_RAISES(TCmd::DeserializeFrom(bad), ETCPError,
                  u"Zpráva spojení se serverem je poškozená: druh transakce " + IntToStr(ordinal) + u".");
  }

  // The load reply carries its row with the structure.
  auto row = TRc<TZvRowBuffer>::New(new TZvRowBuffer());
  AddColumns(*row->Get(), {{u"ID", dtString, 10}, {u"N", dtInteger}});
  row->Get()->SetStrData(0, u"0000000001");
  row->Get()->SetIntData(1, 5);
  auto reader = WireFrameOf([&](const IRef<IZvTCPWriter>& w) { TMsg::SerializeTo(w, TLoadEntityMsg::New(row, u"k")); });
  IRef<ILoadEntityMsg> msg = IntfCast<ILoadEntityMsg>(TMsg::DeserializeFrom(reader));
  EXPECT_EQ(msg->Key(), u"k");
  // NewEnv works on the received row, so this needs both the columns and the value to have
  // crossed.
  EXPECT_EQ(msg->NewEnv()->Apply(u"N").AsInteger(), 5);
}

TEST_F(EntityCommands, ActionParametersAreCompleted) {
  IRef<TTestSession> session = Session();
  // Binds P.FIRM as a parent load would, without loading anything.
  auto ctx = IRef<IContext>(MakeObj<TTestContext>(session, New::Value(u"P.FIRM", Variant(u"0000000005")),
                                                  CFxHashSetFactory<UnicodeString>::New(0)));
  auto script = MakeObj<TTestScriptedCommand>(u"x");
  // The same scripted command answers every key, so the test sees only how the parameters are
  // completed and which keys are asked.
  sql().MakeCommand = [script](const UnicodeString&, const UnicodeString&) { return IRef<IZvSQLCommand>(script); };
  sql().DefineClass(cls).SetCmdObjectAction(7, u"select 1");
  // No ObjId and an empty one both leave OBJID out; a name such as P.FIRM is replaced by the value
  // in the context. A given SQL text is added as a further parameter, @{SQL}.
  struct Case {
    TMaybe<UnicodeString> ObjId;
    const char16_t* SQL;
    const char16_t* Columns;
  } cases[] = {
      {Maybe::Nothing<UnicodeString>(), u"", u"A"},
      {Maybe::Just<UnicodeString>(u""), u"", u"A"},
      {Maybe::Just<UnicodeString>(u"P.FIRM"), u"", u"A;OBJID"},
      {Maybe::Just<UnicodeString>(u"0000000001"), u"select 2", u"A;OBJID;@{SQL}"},
  };
  for (const auto& c : cases) {
    TActionItem item = TActionItem::Create(cls, 7, true);
    item.Params->Get()->NewIntData(u"A", 1);
    item.ObjId = c.ObjId;
    item.SQL = c.SQL;
    auto cmd = TExecuteActionCmd::New(item);
    EXPECT_TRUE(cmd->GetTriggeredByUser());
    cmd->Run(ctx);
    TZvInputRowBuffer* params = cmd->Action().Params->Get();
    EXPECT_EQ(params->Structure().Text(), c.Columns);
    if (c.ObjId.GetIsJust() && c.ObjId.Value() == u"P.FIRM") { EXPECT_EQ(params->GetStrData(u"OBJID"), u"0000000005"); }
  }
  TActionItem batch = TActionItem::Create(cls, 7, false);
  TZvParameters p;
  p.GetOrCreateParam(dtInteger, u"ID")->SetAsInteger(1);
  batch.AppendBatchRow(&p);
  auto prepare = TPrepareActionCmd::New(batch);
  // The batch was created without the user flag, yet preparing counts as triggered by the user.
  EXPECT_TRUE(prepare->GetTriggeredByUser());
  prepare->Run(ctx);
  TExecuteActionCmd::New(batch)->Run(ctx);
  // The keys are in the order of the runs: the batch run is last, and preparing, just before it,
  // uses the plain Action key.
  EXPECT_TRUE(sql().Keys.back().starts_with(u"BatchAction"));
  EXPECT_TRUE(sql().Keys[sql().Keys.size() - 2].starts_with(u"Action"));

  // Read from the wire, the item's user flag is gone.
  EXPECT_FALSE(RoundTrip<ICmd>(IRef<ICmd>(TExecuteActionCmd::New(batch)))->GetTriggeredByUser());
  EXPECT_TRUE(RoundTrip<ICmd>(IRef<ICmd>(TPrepareActionCmd::New(batch)))->GetTriggeredByUser());
  TActionResult none = TActionResult::Create(TRc<TZvParamMultiRowsBuffer>::New(new TZvParamMultiRowsBuffer()), 0,
                                             false, 0, u"");
  EXPECT_TRUE(RoundTrip<ICmd>(IRef<ICmd>(TExecuteActionNextDataCmd::New(none)))->GetTriggeredByUser());
}

TEST_F(EntityCommands, PagesOfAHeldResult) {
  auto profiler = MakeObj<TTestProfiler>();
  Session()->Profiler = profiler;
  TActionItem item = TActionItem::Create(cls, 7, true);
  // 350 bytes are not exceeded by three rows (300), so a fourth is taken before the page closes at
  // 400.
  item.DataSizeLimit = 350;  // four rows of 100 bytes a page
  TActionResult page = Page(Send(IRef<ICmd>(TExecuteActionCmd::New(item))));
  std::vector<int> ids;
  int pages = 1;
  auto take = [&](const TActionResult& r) {
    r.Rows->Get()->FirstRow();
    for (int i = 0; i < r.Rows->Get()->RowCount(); ++i, r.Rows->Get()->NextRow())
      ids.push_back(r.Rows->Get()->GetIntData(u"ID"));
  };
  take(page);
  // The reply names the held command as long as rows remain; an empty name marks the last page.
  // The result itself is sent back to ask for the next one, so it carries the budget along.
  while (!page.HoldSQLCommandID.empty()) {
    page = Page(Send(IRef<ICmd>(TExecuteActionNextDataCmd::New(page))));
    take(page);
    ++pages;
  }
  // Six pages of four rows and one of a single row make 25.
  EXPECT_EQ(pages, 7);
  ASSERT_EQ(ids.size(), 25u);
  for (int i = 0; i < 25; ++i) EXPECT_EQ(ids[static_cast<size_t>(i)], i + 1);
  // Reading the last page lets go of the command, without a separate call.
  EXPECT_EQ(sql().HeldCommands(), 0);
  EXPECT_EQ(sql().OpenCommands(), 0);
  // Entries 0 and 1 belong to the first run; 2 and 3 frame the first follow-up read.
  EXPECT_EQ(profiler->Calls[2], u"Enter " + Packed() + u" ReadNext?C7");
  EXPECT_EQ(profiler->Calls[3], u"Exit " + Packed() + u" ReadNext?C7");

  // Budget 0: the rest in one page.
  TActionResult first = Page(Send(IRef<ICmd>(TExecuteActionCmd::New(item))));
  first.DataSizeLimit = 0;
  TActionResult rest = Page(Send(IRef<ICmd>(TExecuteActionNextDataCmd::New(first))));
  EXPECT_EQ(rest.Rows->Get()->RowCount(), 21);
  EXPECT_TRUE(rest.HoldSQLCommandID.empty());

  // A negative budget only releases the command.
  TActionResult again = Page(Send(IRef<ICmd>(TExecuteActionCmd::New(item))));
  // FetchActionRows takes a negative budget as no limit, so the next-data command has to treat it
  // apart; otherwise all the remaining rows would be read here.
  again.DataSizeLimit = -1;
  TActionResult released = Page(Send(IRef<ICmd>(TExecuteActionNextDataCmd::New(again))));
  EXPECT_EQ(released.Rows->Get()->RowCount(), 0);
  EXPECT_EQ(released.Rows->Get()->Structure().Text(), u"ID;T");
  EXPECT_TRUE(released.HoldSQLCommandID.empty());
  EXPECT_EQ(sql().HeldCommands(), 0);
  EXPECT_EQ(sql().OpenCommands(), 0);
}

TEST_F(EntityCommands, FailedPageReadReleasesTheHold) {
  // The last row cannot be computed (an integer overflow the database raises
  // while it steps at that row; no sorting, which would compute every row at
  // the start): a later page fails midway.
  sql().DefineClass(cls).SetCmdClassAction(
      8, u"select ID, case when ID = 25 then abs(ID - 25 - 9223372036854775807 - 1) else T end as T from R");
  TActionItem item = TActionItem::Create(cls, 8, true);
  // One byte is exceeded by the first row, and that row is delivered nonetheless, so each read
  // gives one row and the failure comes in a later page.
  item.DataSizeLimit = 1;  // a row a page
  TActionResult page = Page(Send(IRef<ICmd>(TExecuteActionCmd::New(item))));
  ASSERT_FALSE(page.HoldSQLCommandID.empty());
  std::string failure;
  // Ends as well if no error comes; failure is then empty and the check after the loop reports it.
  while (failure.empty() && !page.HoldSQLCommandID.empty()) {
    EXPECT_EQ(sql().HeldCommands(), 1);
    try {
      page = Page(Send(IRef<ICmd>(TExecuteActionNextDataCmd::New(page))));
    } catch (const Exception& e) {
      failure = S8(e.Message());
    }
  }
  // For ID 25 the expression becomes abs(-9223372036854775808), whose positive value does not fit
  // into 64 bits.
  EXPECT_EQ(failure, "integer overflow");
  // The failed read has to release the command itself, because the caller got no reply to go on
  // with.
  EXPECT_EQ(sql().HeldCommands(), 0);
  EXPECT_EQ(sql().OpenCommands(), 0);
}

TEST_F(EntityCommands, UnknownHoldIsLoggedAndProfiled) {
  auto profiler = MakeObj<TTestProfiler>();
  Session()->Profiler = profiler;
  // The log and the monitor list outlive the test, so old entries are cleared before the command
  // is sent and the log is switched off again before the checks.
  TZvErrorLog& errors = ZvErrorLog();
  errors.InitInternalLog();
  errors.SetTargets(ltMemory);
  ZvMonitorList().SetMaxLogCount(100);
  ZvMonitorList().Get().Clear();
  TActionResult unknown = TActionResult::Create(TRc<TZvParamMultiRowsBuffer>::New(new TZvParamMultiRowsBuffer()), 0,
                                                true, 0, u"H404");
  // RaisedMessage catches the error, so the lines that reset the log are reached.
  std::string message = RaisedMessage([&] { Send(IRef<ICmd>(TExecuteActionNextDataCmd::New(unknown))); });
  std::string logged = S8(ZvMonitorList().Get().Summary());
  errors.SetEnabled(false);
  errors.SetTargets(ltFile);
  // rfind from position 0 tests the beginning only; more text may follow.
  EXPECT_EQ(message.rfind("Hold command for next read not found.", 0), 0u) << message;
  EXPECT_NE(logged.find("Hold command for next read not found."), std::string::npos) << logged;
  // Enter and Exit: the profiler's pair is closed although the read raised.
  ASSERT_EQ(profiler->Calls.size(), 2u);
  EXPECT_TRUE(profiler->Calls[1].starts_with(u"Exit "));
}
