// Entity operations sent with Run to the test backend: the typed results,
// the parameter forms, and loads of query trees in one request with and
// without the entity cache.
#include "Backend.Db.h"
#include "EntityDbSupport.h"
#include "RowBufferSupport.h"
#include "TestEntities.h"
#include "Thread.Vars.h"

namespace {

// Order -> Firm -> Address in three tables; the order's FIRM column and the
// firm's ADDRESS column hold the linked identifiers.
class EntityOps : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvBackendRunClearThreadVars();
    factory->Backend = backend;
    app.Register(IZvServicePoolACe::IID, pool);
    app.Register(IZvObjectFactoryACe::IID, factory);
    sql().Exec(
        u"create table ORD(ID VARCHAR(10), FIRM VARCHAR(10));"
        u"create table FIRMS(ID VARCHAR(10), ADDRESS VARCHAR(10), NAME VARCHAR(20));"
        u"create table ADDR(ID VARCHAR(10), CITY VARCHAR(20));"
        u"insert into ORD values('0000000001', '0000000011');"
        u"insert into ORD values('0000000002', '0000000099');"
        u"insert into FIRMS values('0000000011', '0000000021', 'Alfa');"
        u"insert into ADDR values('0000000021', 'Brno');");
    Define(orderP, u"ORD");
    Define(firmP, u"FIRMS");
    Define(addrP, u"ADDR");
    space->AddClass(order, orderP);
    space->AddClass(firm, firmP);
    space->AddClass(address, addrP);
  }
  void TearDown() override { ZvBackendRunClearThreadVars(); }
  void Define(const TGUID& AClass, const UnicodeString& ATable) {
    auto& d = sql().DefineClass(AClass);
    d.CmdSelect = u"select *{FieldNames} from " + ATable + u" where ID = :ID";
    d.CmdAllIDs = u"select count(*) from " + ATable;
    d.CmdInsert = u"insert into " + ATable + u"(ID{FieldNames}) values(:OBJID{FieldValues})";
  }
  TTestSQLSession& sql() { return *backend->Session(TGUID{})->SQL; }
  template <class T>
  T RunOp(const TOp<T>& AOp) {
    return Run::Op<T>(app.Context(), none, AOp);
  }
  IRef<IEntityQuery> FirmQuery() {
    auto addressQuery = EntityQuery::New(address, addrP, {});
    auto firmQuery = EntityQuery::New(firm, firmP, {EntityQuery::NewField(u"Address", addressQuery)});
    return EntityQuery::New(order, orderP, {EntityQuery::NewField(u"Firm", firmQuery)});
  }
  IRef<IZvObjectSpace> Space() { return IRef<IZvObjectSpace>(space); }

  TTestAppContext app;
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  IRef<TTestEntitySpace> space = MakeObj<TTestEntitySpace>();
  TMaybe<TSessionConnectionItem> none = Maybe::Nothing<TSessionConnectionItem>();
  TGUID order = ZRLGuid::CreateNew(), firm = ZRLGuid::CreateNew(), address = ZRLGuid::CreateNew();
  TGUID orderP = ZRLGuid::CreateNew(), firmP = ZRLGuid::CreateNew(), addrP = ZRLGuid::CreateNew();
};

// The object identifiers of every load in a command tree, in order.
void LoadKeys(const IRef<ICmd>& ACmd, std::vector<UnicodeString>& AKeys) {
  if (auto load = Supports<ILoadEntityCmd>(ACmd)) AKeys.push_back(load->ObjId());
  if (auto nested = Supports<INestedCmd>(ACmd)) {
    LoadKeys(nested->Parent(), AKeys);
    LoadKeys(nested->Child(), AKeys);
  }
  if (auto batch = Supports<IBatchCmd>(ACmd))
    for (const auto& c : batch->Items()) LoadKeys(c, AKeys);
}

UnicodeString Text(const IRef<IEntityValues>& AValues, const UnicodeString& AColumn) {
  TZvRowBuffer* row = AValues->GetBuffer()->Get();
  return row->GetStrData(row->Structure().FindField(AColumn));
}

}  // namespace

TEST_F(EntityOps, TypedResults) {
  EXPECT_EQ(RunOp(Op::EntityCount(orderP)), 2);
  sql().Exec(u"delete from ADDR;");
  EXPECT_EQ(RunOp(Op::EntityCount(addrP)), 0);
  EXPECT_TRUE(RunOp(Op::EntityExists(orderP, u"0000000001")));
  EXPECT_FALSE(RunOp(Op::EntityExists(orderP, u"0000000003")));
  EXPECT_EQ(RunOp(Op::GetDBVersion()), u"test-1");
  EXPECT_EQ(RunOp(Op::TestConnection(u"x")), u"OK x");
  EXPECT_EQ(Db::Run::CreateOID(app.Context(), none, order).size(), 10u);
  RunOp(Op::SetClientIdentifier(u"me"));
  RunOp(Op::SetRunningTests(true));
  RunOp(Op::CreateDatabase(order));
  RunOp(Op::DropDatabase(order));
  EXPECT_EQ(backend->Session(TGUID{})->Calls.size(), 5u);

  TActionItem item = TActionItem::Create(orderP, 1, true);
  sql().DefineClass(orderP).SetCmdClassAction(1, u"select ID from ORD order by ID");
  TActionResult r = RunOp(Op::ExecuteAction(item));
  EXPECT_EQ(r.Rows->Get()->RowCount(), 2);
  EXPECT_EQ(RunOp(Op::PrepareAction(item)).Rows->Get()->Structure().Text(), u"ID");
  RunOp(Op::ExecuteVoidAction(item));
  // The void action still wants an execute-action reply.
  EXPECT_THROW(Op::ExecuteVoidAction(item).fHandle(IRef<IMsg>(TEmptyMsg::New())), EIntfCastError);
  EXPECT_THROW(Op::ExecuteAction(item).fHandle(IRef<IMsg>(TPrepareActionMsg::New(r))), EIntfCastError);

  backend->Session(TGUID{})->DBConnection->Calls.clear();  // the counts had their own
  RunOp(Op::StartTransaction(taRepeatableRead));
  RunOp(Op::CommitTransaction());
  RunOp(Op::StartTransaction(taReadCommited));
  RunOp(Op::RollbackTransaction());
  EXPECT_EQ(backend->Session(TGUID{})->DBConnection->Calls,
            (std::vector<UnicodeString>{u"StartTransaction 2", u"Commit", u"StartTransaction 0", u"Rollback"}));
}

TEST_F(EntityOps, ParameterForms) {
  auto op = Op::InsertEntity(orderP, u"0000000005", nullptr);
  auto params = IntfCast<IInsertEntityCmd>(op.fCmd)->Params()->Get();
  EXPECT_EQ(params->Structure().Text(), u"OBJID");
  RunOp(op);
  EXPECT_TRUE(RunOp(Op::EntityExists(orderP, u"0000000005")));

  TZvParameters list;
  list.GetOrCreateParam(dtString, u"NAME")->SetAsString(u"first");
  auto update = Op::UpdateEntity(firmP, u"0000000011", &list);
  list.GetOrCreateParam(dtString, u"NAME")->SetAsString(u"later");  // read when built
  auto row = IntfCast<IUpdateEntityCmd>(update.fCmd)->Params()->Get();
  EXPECT_EQ(row->Structure().Text(), u"NAME;OBJID");
  EXPECT_EQ(row->GetStrData(u"NAME"), u"first");
  auto filled = Op::UpdateEntity(firmP, [](TZvInputRowBuffer& AParams) { AParams.NewIntData(u"N", 4); });
  EXPECT_EQ(IntfCast<IUpdateEntityCmd>(filled.fCmd)->Params()->Get()->GetIntData(u"N"), 4);
}

TEST_F(EntityOps, LoadByIdentifier) {
  IRef<IEntityValues> v = RunOp(Op::LoadEntity(orderP, u"0000000001", false));
  EXPECT_EQ(Text(v, u"FIRM"), u"0000000011");
  EXPECT_TRUE(v->GetFields().GetCount() == 0);
  ASSERT_TRUE(static_cast<bool>(v->GetAfterLoad()));

  ZvError e = RaisedZvError([&] { RunOp(Op::LoadEntity(orderP, u"0000000009", false)); });
  EXPECT_EQ(e.ErrorCode(), 1107);
  EXPECT_EQ(e.Severity(), esInformational);
  EXPECT_EQ(S8(e.Message()), "Objekt nenalezen. PersistCLSID: " + S8(ZRLGuid::Pack(orderP)) + ", OID: 0000000009");

  // The second cached load of the same entity is only its key.
  RunOp(Op::LoadEntity(orderP, u"0000000002", true));
  EXPECT_RAISES_PREFIX(RunOp(Op::LoadEntity(orderP, u"0000000002", true)), EAssertionFailed, "Assertion failure");
}

TEST_F(EntityOps, QueryWithoutFieldsIsOnePlainLoad) {
  auto op = Op::LoadEntity(Space(), EntityQuery::New(order, orderP, {}), u"0000000001");
  IRef<ILoadEntityCmd> load = Supports<ILoadEntityCmd>(op.fCmd);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->ObjId(), u"0000000001");
  EXPECT_FALSE(load->Cached());
  IRef<IEntityValues> v = RunOp(op);
  EXPECT_EQ(v->GetFields().GetCount(), 0);
  EXPECT_FALSE(static_cast<bool>(v->GetAfterLoad()));
  EXPECT_EQ(space->Dummies[order]->AfterLoadKeys, (std::vector<UnicodeString>{u"0000000001"}));
}

TEST_F(EntityOps, QueryTreeInOneRequest) {
  auto op = Op::LoadEntity(Space(), FirmQuery(), u"0000000001");
  std::vector<UnicodeString> keys;
  LoadKeys(op.fCmd, keys);
  EXPECT_EQ(keys, (std::vector<UnicodeString>{u"0000000001", u"0000000001.Firm", u"Firm.Address"}));
  size_t before = backend->Commands().size();
  IRef<IEntityValues> v = RunOp(op);
  EXPECT_EQ(backend->Commands().size(), before + 1);
  EXPECT_EQ(backend->Commands().back(), u"TNestedCmd");
  ASSERT_EQ(v->GetFields().GetCount(), 1);
  const TEntityValuesField& f = v->GetFields().GetItem(0);
  EXPECT_EQ(f.fName, u"Firm");
  ASSERT_TRUE(f.fValues.GetIsJust());
  EXPECT_EQ(Text(f.fValues.Value(), u"NAME"), u"Alfa");
  const TEntityValuesField& a = f.fValues.Value()->GetFields().GetItem(0);
  ASSERT_TRUE(a.fValues.GetIsJust());
  EXPECT_EQ(Text(a.fValues.Value(), u"CITY"), u"Brno");

  // A missing firm row: nothing in its field, the order still loads.
  IRef<IEntityValues> missing = RunOp(Op::LoadEntity(Space(), FirmQuery(), u"0000000002"));
  EXPECT_TRUE(missing->GetFields().GetItem(0).fValues.GetIsNothing());
  ZvError e = RaisedZvError([&] { RunOp(Op::LoadEntity(Space(), FirmQuery(), u"0000000009")); });
  EXPECT_EQ(e.ErrorCode(), 1107);
  EXPECT_EQ(S8(e.Message()), "Objekt nenalezen. PersistCLSID: " + S8(ZRLGuid::Pack(orderP)) + ", OID: 0000000009");
}

TEST_F(EntityOps, ExtraOperationsOfTheClassRunAfterLoad) {
  std::vector<std::string> ran;
  space->Dummies[order]->AfterLoad = [&](const UnicodeString& AKey) {
    auto count = Op::Map(Op::EntityCount(firmP), [&ran](int32_t n) -> TEntityProcRef {
      return [&ran, n](const IRef<IEntity>&) { ran.push_back("firms " + std::to_string(n)); };
    });
    auto exists = Op::Map(Op::EntityExists(addrP, u"0000000021"), [&ran](bool b) -> TEntityProcRef {
      return [&ran, b](const IRef<IEntity>&) { ran.push_back(b ? "address" : "no address"); };
    });
    return Vec::Create({count, exists});
  };
  IRef<IEntityValues> v = RunOp(Op::LoadEntity(Space(), EntityQuery::New(order, orderP, {}), u"0000000001"));
  ASSERT_TRUE(static_cast<bool>(v->GetAfterLoad()));
  v->GetAfterLoad()(nullptr);
  EXPECT_EQ(ran, (std::vector<std::string>{"firms 1", "address"}));
}

TEST_F(EntityOps, CacheGivesEntitiesSentBefore) {
  TEntityCache cache = CFxDictionaryFactory<UnicodeString, IRef<IEntityValues>>::New(nullptr, 0);
  IRef<IEntityValues> first = RunOp(Op::LoadEntity(Space(), FirmQuery(), u"0000000001", cache));
  EXPECT_EQ(cache->GetCount(), 3);
  size_t reads = sql().Keys.size();
  IRef<IEntityValues> second = RunOp(Op::LoadEntity(Space(), FirmQuery(), u"0000000001", cache));
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(sql().Keys.size(), reads);  // nothing read again

  // A plain load through a cached query level.
  IRef<IEntityValues> city =
      RunOp(Op::LoadEntity(Space(), EntityQuery::New(address, addrP, {}), u"0000000021", cache));
  EXPECT_EQ(city.get(), first->GetFields().GetItem(0).fValues.Value()->GetFields().GetItem(0).fValues.Value().get());
  EXPECT_EQ(JoinEntityProcs(TVec<TEntityProcRef>()) != nullptr, true);
}

TEST_F(EntityOps, CreateOIDThroughTheObjectSpace) {
  auto item = MakeObj<TConnectionItem>(app.Context());
  item->Internal = true;
  item->SessionItem = TSessionConnectionItem::Create(ZRLGuid::CreateNew(), false, u"", u"client", false);
  space->Connection = item;
  space->AppContext = app.Context();
  UnicodeString oid = Db::Run::CreateOID(Space(), order);
  EXPECT_EQ(oid, u"0000000001");
  EXPECT_EQ(backend->Session(item->SessionItem.SessionID)->Calls,
            (std::vector<UnicodeString>{u"CreateOID " + ZRLGuid::Pack(order)}));
}
