// The rig of the selection tests: the selection class's actions run over
// an SQLite database with SELDAT(SEL_ID, OBJ_ID, TAG) and a header table
// SELHEAD(SEL_ID, STATION), so selections exist while the fragments that
// read them run. Class actions come from recording class services; the
// row actions (4 and 5) leave through Run to a recording service of the
// context's pool. Both record what they were given and can fail on demand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Backend.Db.Cmds.h"
#include "Backend.Run.h"
#include "DynSqlLinkSupport.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "iDBTypes.h"
#include "iPersistActions.h"
#include "iZRLSystem.h"
#include "uRowBuffer.h"
#include "uSelectionManager.h"
#include "uZvSQLite3.h"
#include "uZvWaitWinManager.h"

// What reached the server, one text per call: "3 SELECTION_ID=..;STATION=..",
// "4 SEL row:OBJECT_ID/TAG ...".
struct SelLog {
  // Entries stand in the order of the calls, class actions and row actions together, so a test can
  // check the sequence across both routes.
  std::vector<UnicodeString> Calls;
  // Holds "start", "commit" and "rollback" in order, whether or not the database takes part in the
  // transactions.
  std::vector<UnicodeString> Transactions;
  std::shared_ptr<TZvSQLite3Database> Db = std::make_shared<TZvSQLite3Database>(u":memory:");
  // The next N executions of these actions fail.
  int FailCreate = 0, FailSweepSecond = 0, FailRows = 0;
  // The object space's transactions are the database's own.
  bool DatabaseTransactions = false;
  // The key on SELHEAD makes the database itself refuse a second header with the same ID. SELDAT
  // has no key, so the same object can be stored twice in one selection.
  SelLog() {
    Db->Execute(
        u"create table SELDAT(SEL_ID VARCHAR(10), OBJ_ID VARCHAR(10), TAG VARCHAR(40));"
        u"create table SELHEAD(SEL_ID VARCHAR(10) primary key, STATION VARCHAR(60));");
  }
  // Binds the values as text in the order of the question marks.
  void Run(const UnicodeString& ASQL, const std::vector<UnicodeString>& AValues) {
    TZvSQLite3Statement s(*Db, ASQL);
    // SQLite numbers its parameters from 1, hence the shift from the vector's index.
    for (size_t i = 0; i < AValues.size(); ++i) s.BindText(static_cast<int>(i + 1), AValues[i]);
    // Inserts and deletes take effect only when stepped. Rows that a statement returns are passed
    // over.
    while (s.Step()) {
    }
  }
  // Reads the first column of the first row, and gives 0 when there is no row at all.
  int Count(const UnicodeString& ASQL) {
    TZvSQLite3Statement s(*Db, ASQL);
    return s.Step() ? static_cast<int>(s.ColumnInt64(0)) : 0;
  }
};

class SelAction : public TInterfacedObject, public virtual IZvPersistAction {
 public:
  SelAction(SelLog& ALog, int32_t ACode) : fLog(ALog), fCode(ACode) {}
  // The caller fills this buffer and then calls Execute, which reads it. The pointer is valid as
  // long as the action lives.
  TZvInputRowBuffer* GetInputParams() override { return &Inputs; }
  void ReleaseAction() override { fLog.Calls.push_back(u"release " + IntToStr(fCode)); }
  bool ReadLine(TZvParameters*) override { return false; }
  bool ReadLine() override { return false; }
  TZvCustomRowBuffer* GetReadBuffer() override { return nullptr; }
  int32_t GetRowsAffected() override { return 0; }
  void ExecuteSQL(const UnicodeString&, bool) override {}
  void Prepare(TZvRowBufferStructure*) override {}
  void Close() override {}
  // Writes the call to the log before doing the work, so an execution that is made to fail appears
  // in Calls as well. SelService does the opposite and logs a call only after its rows went
  // through.
  void Execute(bool) override {
    UnicodeString text = IntToStr(fCode);
    const char16_t* sep = u" ";
    for (int i = 0; i < Inputs.Structure().FieldCount(); ++i) {
      text += sep + Inputs.Structure().GetField(i)->fFieldName + u"=" + Inputs.GetStrData(i);
      sep = u";";
    }
    fLog.Calls.push_back(text);
    // Finds inputs by field name, so the order in which the caller defined them affects the logged
    // text but not the statements.
    auto input = [this](const char16_t* AName) { return Inputs.GetStrData(Inputs.Structure().FindField(AName)); };
    switch (fCode) {
      // Takes the rows as well as the header, so nothing of the selection is left in either table.
      case saDeleteSelection:
        fLog.Run(u"delete from SELDAT where SEL_ID=?", {input(u"SELECTION_ID")});
        fLog.Run(u"delete from SELHEAD where SEL_ID=?", {input(u"SELECTION_ID")});
        break;
      // Removes the headers alone; rows in SELDAT that belong to the station's selections stay
      // where they are.
      case saDeleteStation: fLog.Run(u"delete from SELHEAD where STATION=?", {input(u"STATION")}); break;
      case saCreateSelection:
        // Counts down one per failure and throws before the insert. With FailCreate at 2, two
        // creations fail without leaving a header and the third one succeeds.
        if (fLog.FailCreate > 0) {
          --fLog.FailCreate;
          throw Exception(u"duplicate selection " + input(u"SELECTION_ID"));
        }
        fLog.Run(u"insert into SELHEAD values(?, ?)", {input(u"SELECTION_ID"), input(u"STATION")});
        break;
      case saSweepSecond:
        if (fLog.FailSweepSecond > 0) {
          --fLog.FailSweepSecond;
          throw Exception(u"sweep failed");
        }
        // A sweep that does not fail changes no data here. Its only trace is the entry in Calls.
        break;
      default: break;
    }
  }
  TZvInputRowBuffer Inputs;

 private:
  // A reference, so the log must outlive the action. SelectRig ensures this by declaring log as
  // its first member.
  SelLog& fLog;
  int32_t fCode;
};

class SelClassServices : public TInterfacedObject, public virtual IZvObjectSpaceClassServices {
 public:
  explicit SelClassServices(SelLog& ALog) : fLog(ALog) {}
  IRef<IZvObjectSpaceInternalServices> GetObjectSpaceServices() override { return nullptr; }
  IRef<IZvBusinessClass> GetCommonBusinessClass() override { return nullptr; }
  IRef<IZvPersistAction> GetFastObjectAction(int32_t, const UnicodeString&, bool) override { return nullptr; }
  // Makes a new action for each request, so inputs filled for one never reach another. All of them
  // write to the same log.
  IRef<IZvPersistAction> GetFastClassAction(int32_t ACode, bool AUser) override {
    EXPECT_TRUE(AUser);
    return IRef<IZvPersistAction>(MakeObj<SelAction>(fLog, ACode));
  }

 private:
  SelLog& fLog;
};

// Runs the row actions on the database and records them as
// "<code> <SELECTION_ID> <OBJECT_ID>/<TAG> ...".
class SelService : public TInterfacedObject, public virtual IService {
 public:
  explicit SelService(SelLog& ALog) : fLog(ALog) {}
  // Carries a whole batch of rows for one selection. The selection ID comes from the parameters,
  // and the object and tag from each row.
  IRef<IMsg> Execute(const IRef<ICmd>& ACmd, const TMaybe<TSessionConnectionItem>&) override {
    IRef<IExecuteActionCmd> cmd = IntfCast<IExecuteActionCmd>(ACmd);
    TActionItem item = cmd->Action();
    EXPECT_EQ(item.PersistClassId, ZvSelectionPersistCLSID);
    TZvInputRowBuffer* params = item.Params->Get();
    const UnicodeString id = params->GetStrData(params->Structure().FindField(u"SELECTION_ID"));
    UnicodeString text = IntToStr(item.Code) + u" " + id;
    // Fails before any row is read, so a failed batch leaves neither rows in SELDAT nor an entry
    // in Calls.
    if (fLog.FailRows > 0) {
      --fLog.FailRows;
      throw Exception(u"rows failed");
    }
    TZvBatchRowsBuffer* rows = item.BatchRows->Get();
    // The columns are the same for the whole batch, so their positions are looked up once, before
    // the loop.
    const int32_t o = rows->Structure().FindField(u"OBJECT_ID"), t = rows->Structure().FindField(u"TAG");
    rows->Each([&](TZvCustomRowBuffer& ARow) {
      const UnicodeString obj = ARow.GetStrData(o), tag = ARow.GetStrData(t);
      text += u" " + obj + u"/" + tag;
      // Every code other than saAddRows is treated as a removal. The removal goes by selection and
      // object and ignores the tag, so all rows of that object in the selection are deleted.
      if (item.Code == saAddRows) fLog.Run(u"insert into SELDAT values(?, ?, ?)", {id, obj, tag});
      else fLog.Run(u"delete from SELDAT where SEL_ID=? and OBJ_ID=?", {id, obj});
    });
    fLog.Calls.push_back(text);
    return IRef<IMsg>(TExecuteActionMsg::New(TActionResult::Empty()));
  }

 private:
  SelLog& fLog;
};

class SelPool : public TZvApplicationContextExtension, public virtual IZvServicePoolACe, public virtual IServicePool {
 public:
  explicit SelPool(SelLog& ALog) : fService(MakeObj<SelService>(ALog)) { Expose<IZvServicePoolACe>(); }
  IRef<IServicePool> GetPool() override { return IRef<IServicePool>(this); }
  // Hands out the same service each time, and Release has nothing to do, so no test can run out of
  // services.
  IRef<IService> Acquire() override { return IRef<IService>(fService); }
  void Release(const IRef<IService>&) override {}

 private:
  IRef<SelService> fService;
};

class SelConnection : public TInterfacedObject, public virtual IConnectionItem {
 public:
  TGUID GetSessionID() override { return TGUID{}; }
  TGUID GetID() override { return TGUID{}; }
  bool GetServiceMode() override { return false; }
  UnicodeString GetPassphrase() override { return UnicodeString(); }
  UnicodeString GetClientIdentifier() override { return UnicodeString(); }
  void Serialize(const IRef<IZvTCPWriter>&) override {}
  void Deserialize(const IRef<IZvTCPReader>&) override {}
  TSessionConnectionItem GetSessionItem() override { return TSessionConnectionItem{}; }
};

// The object factory: the lock service, and the class registry's count.
class SelFactory : public TTestObjectFactory, public IZvClassRegistryCount {
 public:
  int32_t GetCount() override { return Count; }
  int32_t Count = 1;
};

// An object space whose effects a test can see or steer: created objects come from Objects, stored
// ones from Stored, class actions from Services, and transactions go to the log and, if wanted, to
// the database.
class SelSpace : public TTestDynSqlInternalSpace {
 public:
  explicit SelSpace(SelLog& ALog) : fLog(ALog), Services(MakeObj<SelClassServices>(ALog)) {}
  bool GetInTransaction() override { return InTransaction; }
  void StartTransaction(TZvTransactionType) override {
    // SQLite refuses a begin inside an open transaction. The expectation reports a nested start
    // even when the database takes no part.
    EXPECT_FALSE(InTransaction);
    InTransaction = true;
    fLog.Transactions.push_back(u"start");
    if (fLog.DatabaseTransactions) fLog.Db->Execute(u"begin");
  }
  void Commit() override {
    InTransaction = false;
    fLog.Transactions.push_back(u"commit");
    if (fLog.DatabaseTransactions) fLog.Db->Execute(u"commit");
  }
  void RollBack() override {
    InTransaction = false;
    fLog.Transactions.push_back(u"rollback");
    // Without DatabaseTransactions a rollback is merely recorded and rows already written stay in
    // the tables. A test that expects them gone has to set the flag before the start.
    if (fLog.DatabaseTransactions) fLog.Db->Execute(u"rollback");
  }
  IRef<IZvBusinessObject> CreateObject(const TGUID& ACLSID) override {
    auto it = Objects.find(ACLSID);
    if (it != Objects.end()) return it->second;
    return TTestDynSqlSpace::CreateObject(ACLSID);
  }
  IRef<IConnectionItem> GetConnection() override { return IRef<IConnectionItem>(MakeObj<SelConnection>()); }
  // Falls back to AppContext() while Context is null. The fixture sets Context, so its tests get
  // the context in which the pool and the factory are registered.
  IRef<IZvApplicationContext> GetAppContext() override { return Context ? Context : AppContext(); }
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override {
    EXPECT_EQ(ACLSID, ZvSelectionPersistCLSID);
    return IRef<IZvObjectSpaceClassServices>(Services);
  }

  // Stored objects by ID; a look-up records "<packed class>/<ID>".
  using TTestDynSqlInternalSpace::LoadWhenExists;
  // Notes the look-up before searching, so misses are in Looked too. Stored is searched by ID
  // alone, the class being recorded but not compared, and AResult is left untouched on a miss. The
  // using line keeps the base's other overloads visible, which this one would hide.
  bool LoadWhenExists(const TGUID& ACLSID, const UnicodeString& AOID, IRef<IZvBusinessObject>& AResult) override {
    Looked.push_back(ZRLGuid::Pack(ACLSID) + u"/" + AOID);
    auto it = Stored.find(AOID);
    if (it == Stored.end()) return false;
    AResult = it->second;
    return true;
  }

  std::map<TGUID, IRef<IZvBusinessObject>> Objects;
  std::map<UnicodeString, IRef<IZvBusinessObject>> Stored;
  std::vector<UnicodeString> Looked;
  bool InTransaction = false;
  IRef<IZvApplicationContext> Context;

 private:
  SelLog& fLog;

 public:
  IRef<SelClassServices> Services;
};

// Records what the wait window showed: "show <caption>/<text>", "hide".
class SelBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  // Updates are not recorded, so the expected sequence consists of shows and hides only.
  void ShowBoard(const TZvWaitItem& AItem) override { Calls.push_back(u"show " + AItem.Caption + u"/" + AItem.Text); }
  void UpdateBoard(const TZvWaitItem&) override {}
  void HideBoard() override { Calls.push_back(u"hide"); }
  void RestoreDefaultCursor() override {}
  std::vector<UnicodeString> Calls;
};

struct SelectRig : ::testing::Test {
  // Declared first and therefore destroyed last, because the pool and the space keep references to
  // it.
  SelLog log;
  TTestAppContext app;
  IRef<SelPool> pool = MakeObj<SelPool>(log);
  IRef<SelFactory> factory = MakeObj<SelFactory>();
  IRef<SelSpace> space = MakeObj<SelSpace>(log);
  IRef<SelBoard> board = MakeObj<SelBoard>();

  SelectRig() {
    // Thread state outlives a fixture, so it is cleared here and again in the destructor. A test
    // neither meets leftovers nor leaves any.
    ZvBackendRunClearThreadVars();
    app.Register(IZvServicePoolACe::IID, pool);
    app.Register(IZvObjectFactoryACe::IID, factory);
    space->Context = app.Context();
    // Held outside the fixture as well. The destructor sets it again, so a test that switches the
    // type does not affect the next one.
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    TZvSelectionManager::ResetStationCleanUpForTesting();
    TZvSelectionManager::SetSweepSettingsForTesting(false, 60);
    ZvWaitWinManager().SetBoard(IRef<IZvWaitBoard>(board));
  }
  ~SelectRig() override {
    // Stops the waiting while the board is still in place, then detaches the board so that the
    // manager keeps no reference to this test's object.
    ZvWaitWinManager().StopAll();
    ZvWaitWinManager().SetBoard(nullptr);
    TZvSelectionManager::SetSweepSettingsForTesting(false, -1);
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    ZvBackendRunClearThreadVars();
  }
  IRef<TZvSelectionManager> Manager() {
    // The station clean-up is tried by the first creation of the process.
    return MakeObj<TZvSelectionManager>(IRef<IZvObjectSpace>(space));
  }
  // The calls of one action number, with its text.
  std::vector<UnicodeString> CallsOf(const UnicodeString& APrefix) const {
    // A plain prefix comparison, so the blank after the number matters: "4" would also match an
    // action 40, "4 " would not. A call shorter than the prefix does not match.
    std::vector<UnicodeString> r;
    for (const UnicodeString& c : log.Calls)
      if (c.substr(0, APrefix.size()) == APrefix) r.push_back(c);
    return r;
  }
};
