// The statement's event dispatcher, the data-set factory and the table-name
// lookup.
#include "LinkRig.h"

#include "DB.h"
#include "RxMemDS.h"
#include "uBusinessObjectPersitenceInfo.h"
#include "uDynamicSQLDataSetFactory.h"
#include "uRowBuffer.h"

namespace {

using DispatchLog = std::shared_ptr<std::vector<std::string>>;

// Handles 2024 itself and leaves the rest to its default handler.
class DispatchListener : public TInterfacedObject {
 public:
  // The log is shared by the listeners of a test, so its entries also show the order in which the
  // listeners were called.
  DispatchListener(std::string AName, DispatchLog ALog) : fName(std::move(AName)), fLog(std::move(ALog)) {}
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == ZvMsgDynSqlLinkChanged) {
      fLog->push_back(fName + " handles " + std::to_string(Message.LParam));
      // Changes the message on purpose: the test checks that the sender's Result is still 0
      // afterwards.
      Message.Result = 1;
      return;
    }
    TInterfacedObject::Dispatch(Message);
  }
  // Reached through TInterfacedObject::Dispatch for messages that Dispatch above does not handle.
  void DefaultHandler(TMessage& Message) override { fLog->push_back(fName + " default " + std::to_string(Message.Msg)); }

 private:
  std::string fName;
  DispatchLog fLog;
};

// An action of which only the input buffer works, since that is where the SQL text is kept. The
// other methods do nothing or return an empty result.
class DispatchAction : public TInterfacedObject, public virtual IZvPersistAction {
 public:
  // Points into the action itself, so the buffer must not be used after the action is released.
  TZvInputRowBuffer* GetInputParams() override { return &Inputs; }
  void ReleaseAction() override {}
  bool ReadLine(TZvParameters*) override { return false; }
  bool ReadLine() override { return false; }
  TZvCustomRowBuffer* GetReadBuffer() override { return nullptr; }
  int32_t GetRowsAffected() override { return 0; }
  void Execute(bool) override {}
  void ExecuteSQL(const UnicodeString&, bool) override {}
  void Prepare(TZvRowBufferStructure*) override {}
  void Close() override {}
  TZvInputRowBuffer Inputs;
};

// Hands out a new action for each class action asked for and records the request: code 1 triggered
// by the user is logged as "1 user".
class DispatchClassServices : public TInterfacedObject, public virtual IZvObjectSpaceClassServices {
 public:
  IRef<IZvObjectSpaceInternalServices> GetObjectSpaceServices() override { return nullptr; }
  IRef<IZvBusinessClass> GetCommonBusinessClass() override { return nullptr; }
  IRef<IZvPersistAction> GetFastObjectAction(int32_t, const UnicodeString&, bool) override { return nullptr; }
  IRef<IZvPersistAction> GetFastClassAction(int32_t AActionCode, bool ATriggeredByUser) override {
    Calls.push_back(std::to_string(AActionCode) + (ATriggeredByUser ? " user" : ""));
    return IRef<IZvPersistAction>(MakeObj<DispatchAction>());
  }
  std::vector<std::string> Calls;
};

// Returns the same services for any class and notes the class asked for, so a test can check both
// which class was used and what was requested of it.
class DispatchSpace : public TTestDynSqlInternalSpace {
 public:
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override {
    Classes.push_back(ACLSID);
    return IRef<IZvObjectSpaceClassServices>(Services);
  }
  IRef<DispatchClassServices> Services = MakeObj<DispatchClassServices>();
  std::vector<TGUID> Classes;
};

// Inherits the constructors, so a test can pass the callback that supplies the statement or leave
// it out. No data set is ever created here.
class DispatchFactory : public TZvDynamicSQLDataSetFactory {
 public:
  using TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory;
  TZvCustomDataSet* CreateDataset() override { return nullptr; }
};

// A business object whose class has no persistence class.
class DispatchNoPersistence : public TZvBusinessObjectStub, public virtual IZvBusinessPersistence {
 public:
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return TGUID{}; }
};

}  // namespace

TEST(EventDispatcher, AListenerIsListedOnceAndDispatchKeepsTheOrder) {
  DispatchLog log = std::make_shared<std::vector<std::string>>();
  IRef<DispatchListener> a = MakeObj<DispatchListener>("a", log);
  IRef<DispatchListener> b = MakeObj<DispatchListener>("b", log);
  TZvEventDispatcher d;
  TMessage nobody;
  nobody.Msg = ZvMsgDynSqlLoaded;
  // Dispatching with no listeners must simply do nothing.
  d.DispatchEvent(nobody);
  d.AddListener(a.get());
  // The same object, now passed through an interface reference. It must be recognised as already
  // listed, otherwise it would get each event twice.
  d.AddListener(IRef<IInterface>(a));
  EXPECT_EQ(d.ListenerCount(), 1);
  d.AddListener(b.get());
  TMessage m;
  m.Msg = ZvMsgDynSqlLinkChanged;
  m.LParam = 7;
  d.DispatchEvent(m);
  EXPECT_EQ(m.Result, 0);  // each listener gets a copy
  m.Msg = ZvMsgDynSqlLoaded;
  d.DispatchEvent(m);
  // Both listeners get the first message before either gets the second, in the order they were
  // added.
  EXPECT_EQ(*log, (std::vector<std::string>{"a handles 7", "b handles 7", "a default 2026", "b default 2026"}));
  d.RemoveListener(a.get());
  d.RemoveListener(b.get());
  EXPECT_EQ(d.ListenerCount(), 0);
  EXPECT_EQ(ZvMsgDynSqlConditionListNotify, 17412u);
}

// The missing callback gives a null reference, not an exception.
TEST(DataSetFactory, WithoutCallbackThereIsNoStatement) {
  DispatchFactory f;
  EXPECT_FALSE(f.GetDynSQL());
}

TEST(DataSetFactory, FieldValuesBecomeInputsByType) {
  struct Case {
    TFieldType Type;
    int Size;
    Variant Value;
    TZvDataType Column;
  } cases[] = {{ftString, 10, Variant(u"ab"), dtString},       {ftWideString, 10, Variant(u"cd"), dtString},
               {ftInteger, 0, Variant(int32_t(7)), dtInteger},   {ftFloat, 0, Variant(1.5), dtFloat},
               {ftDate, 0, Variant(45427.0), dtFloat},          {ftTime, 0, Variant(0.25), dtFloat},
               {ftDateTime, 0, Variant(45427.5), dtFloat},      {ftLargeint, 0, Variant(int64_t(1) << 40), dtInt64}};
  for (const Case& c : cases) {
    TRxMemoryData t(nullptr);
    t.FieldDefs().Add(u"F", c.Type, c.Size);
    t.Open();
    t.AppendRecord({c.Value});
    // A new buffer for each case, so the converted field is the only one and has index 0.
    TZvInputRowBuffer inputs;
    TZvDynamicSQLDataSetFactory::FieldDataToPsaInputParams(t.FieldByName(u"F"), u"P", &inputs);
    ASSERT_EQ(inputs.Structure().FieldCount(), 1);
    EXPECT_EQ(inputs.Structure().Fields(0).fDataType, c.Column) << c.Type;
    EXPECT_EQ(S8(inputs.Structure().Fields(0).fFieldName), "P");
  }
  TRxMemoryData flags(nullptr);
  flags.FieldDefs().Add(u"B", ftBoolean);
  flags.Open();
  flags.AppendRecord({Variant(true)});
  TZvInputRowBuffer inputs;
  // A boolean field has no conversion and raises an assertion. Searching backwards from position 0
  // means "starts with", so the rest of the message does not matter. If nothing is raised, the
  // text is empty, the search fails and so does the test.
  EXPECT_EQ(LinkRaised([&] {
              TZvDynamicSQLDataSetFactory::FieldDataToPsaInputParams(flags.FieldByName(u"B"), u"P", &inputs);
            }).rfind("Assertion failure", 0),
            0u);
}

// The data set's position in DataSets selects the action in Actions. Renewal asks the space for a
// new action of the free SQL class, copies the "@{SQL}" input into it and puts it in the old one's
// place.
TEST(DataSetFactory, RenewActionGivesANewFreeSqlActionWithTheOldText) {
  IRef<TTestDynSqlStatement> statement = MakeObj<TTestDynSqlStatement>();
  IRef<DispatchSpace> space = MakeObj<DispatchSpace>();
  statement->ObjectSpace = IRef<IZvObjectSpace>(space);
  IRef<DispatchAction> old = MakeObj<DispatchAction>();
  old->Inputs.NewStrData(u"@{SQL}", u"SELECT 1");
  // Only the addresses of these two integers are used, as identities of data sets. Nothing may
  // follow the cast pointer as a real data set.
  int marker[2] = {};
  statement->DataSets = {&marker[0], &marker[1]};
  // The first data set has no action, so a lookup with the wrong index would show.
  statement->Actions = {nullptr, IRef<IZvPersistAction>(old)};
  // The lambda holds its own reference to the statement for as long as the factory lives.
  DispatchFactory f([statement] { return IRef<IZvDynamicSQL>(statement); });
  auto* dataSet = reinterpret_cast<TZvCustomDataSet*>(&marker[1]);
  EXPECT_EQ(f.GetAction(dataSet).get(), static_cast<IZvPersistAction*>(old.get()));
  IRef<IZvPersistAction> renewed = f.RenewAction(dataSet);
  ASSERT_TRUE(renewed);
  // The test still holds the old action, so its address cannot have been reused for the new one.
  EXPECT_NE(renewed.get(), static_cast<IZvPersistAction*>(old.get()));
  EXPECT_EQ(statement->Actions[1].get(), renewed.get());
  EXPECT_EQ(S8(renewed->GetInputParams()->GetStrData(0)), "SELECT 1");
  EXPECT_EQ(S8(renewed->GetInputParams()->Structure().Fields(0).fFieldName), "@{SQL}");
  EXPECT_EQ(space->Services->Calls, (std::vector<std::string>{"1 user"}));
  ASSERT_EQ(space->Classes.size(), 1u);
  EXPECT_EQ(space->Classes[0], ZvFreeSQLClassID);
}

TEST(PersistenceInfo, AClassWithoutPersistenceHasNoTable) {
  class NoPersistenceSpace : public TTestDynSqlSpace {
   public:
    IRef<IZvBusinessObject> GetDummyObject(const TGUID&) override {
      return IRef<IZvBusinessObject>(MakeObj<DispatchNoPersistence>());
    }
  };
  IRef<IZvObjectSpace> os(MakeObj<NoPersistenceSpace>());
  IRef<TZvBusinessObjectPersitenceInfo> info = MakeObj<TZvBusinessObjectPersitenceInfo>();
  const TGUID cls = TGUID{0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Starts with a value so the test can see that a failed lookup clears the output and does not
  // leave old text behind.
  UnicodeString table = u"stale";
  EXPECT_FALSE(info->TryGetTableName(os, cls, table));
  EXPECT_TRUE(table.empty());
  try {
    // Unlike TryGetTableName, this raises, and the message carries the packed class ID.
    // ADD_FAILURE runs only if nothing was raised; an exception of another type escapes and fails
    // the test as well.
    info->TableName(os, cls);
    ADD_FAILURE();
  } catch (const EBusinenessObjectPersistence_NotFound& e) {
    EXPECT_EQ(S8(e.Message()), "Tabulka pro " + S8(ZRLGuid::Pack(cls)) + " není definována!");
  }
  EXPECT_TRUE(Supports<IZvBusinessObjectPersitenceInfo>(IRef<IInterface>(info)));
}
