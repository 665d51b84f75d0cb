// The definable-data panel under test: a shown form with the grid, the
// host's session as the grid and its tasks meet it (the properties store of
// both scopes, the rights, the supporting information that opens a worker's
// own context), the real thread pool of the application context, and the
// test firm as the current business object. The grid records the messages
// it handles, so a test reads what a run sent and in which order.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "BusObjSupport.h"
#include "Forms.h"
#include "StringList.h"
#include "../tasks/TaskTestSupport.h"
#include "iThreadPoolConfigACe.h"
#include "iZCLMessages.h"
#include "iZvSecurity.h"
#include "uGUIProject.h"
#include "iReportFunctionLibrary.h"
#include "uParams.h"
#include "uRepChnl.h"
#include "uThreadPoolACe.h"
#include "uZvShowGrid.h"

// The host's properties store: one parameter tree per key and scope.
struct TSGShared {
  // Guards the stores, the log and the refusal sets where the classes below use them. It is not
  // recursive, so code that holds it must not call Note, which takes it too.
  std::mutex Lock;
  // A key has no entry until something is saved under it. The map owns the saved trees.
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> User, Company;
  // One line per load, save and delete, such as "save user KEY". Listing names leaves no line.
  std::vector<UnicodeString> Log;
  // Refused operations (by the operation's identifier) and tables.
  std::set<TGUID> RefusedOperations;
  // Entries must be in upper case: the check upper-cases the table it is asked about, so an entry
  // with a small letter would never match.
  std::set<UnicodeString> RefusedTables;
  IRef<IZvApplicationContext> App;
  // Empty until a test sets it. Contexts read it on each GetObjectSpace call, so a change also
  // reaches contexts that already exist.
  IRef<IInterface> ObjectSpace;
  // The two counters are atomic because they are raised without taking Lock.
  std::atomic<int> SupportingInfoFills{0};
  std::atomic<int> WorkerContexts{0};
  void Note(const UnicodeString& ALine) {
    std::lock_guard lock(Lock);
    Log.push_back(ALine);
  }
};

// Both scopes run through the same four private helpers; the store passed in decides the scope,
// and the scope's text only goes into the log line.
class TSGCompanyCache : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  explicit TSGCompanyCache(std::shared_ptr<TSGShared> AShared) : fShared(std::move(AShared)) {}
  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return u"0000000001"; }
  // A new context of the session (with the supporting information).
  IRef<IZvContext> CreateContext() override;
  void LoadProperties(const UnicodeString& AKey, TZvParameters* AParams) override { Load(fShared->User, u"user", AKey, AParams); }
  void SaveProperties(const UnicodeString& AKey, TZvParameters* AParams) override { Save(fShared->User, u"user", AKey, AParams); }
  void DeleteProperties(const UnicodeString& AKey) override { Delete(fShared->User, u"user", AKey); }
  void GetPropertiesNames(const UnicodeString& APrefix, TStrings* ANames) override {
    Names(fShared->User, APrefix, ANames);
  }
  void LoadPropertiesForCompany(const UnicodeString& AKey, TZvParameters* AParams) override {
    Load(fShared->Company, u"company", AKey, AParams);
  }
  void SavePropertiesForCompany(const UnicodeString& AKey, TZvParameters* AParams) override {
    Save(fShared->Company, u"company", AKey, AParams);
  }
  void DeletePropertiesForCompany(const UnicodeString& AKey) override { Delete(fShared->Company, u"company", AKey); }
  void GetPropertiesNamesForCompany(const UnicodeString& APrefix, TStrings* ANames) override {
    Names(fShared->Company, APrefix, ANames);
  }

 private:
  using TStore = std::map<UnicodeString, std::unique_ptr<TZvParameters>>;
  void Load(TStore& AStore, const char16_t* AScope, const UnicodeString& AKey, TZvParameters* AParams) {
    // Note locks for itself, so it has to run before the guard on the next line; the other way
    // round the thread would block on its own lock.
    fShared->Note(UnicodeString(u"load ") + AScope + u" " + AKey);
    std::lock_guard lock(fShared->Lock);
    auto it = AStore.find(AKey);
    // An unknown key leaves AParams as the caller filled it; it is not cleared.
    if (it != AStore.end()) AParams->Assign(it->second.get());
  }
  void Save(TStore& AStore, const char16_t* AScope, const UnicodeString& AKey, TZvParameters* AParams) {
    fShared->Note(UnicodeString(u"save ") + AScope + u" " + AKey);
    std::lock_guard lock(fShared->Lock);
    // The store keeps a clone, so it never takes over the caller's object. Saving a key again
    // frees the tree held before.
    AStore[AKey].reset(static_cast<TZvParameters*>(AParams->Clone()));
  }
  void Delete(TStore& AStore, const char16_t* AScope, const UnicodeString& AKey) {
    fShared->Note(UnicodeString(u"delete ") + AScope + u" " + AKey);
    std::lock_guard lock(fShared->Lock);
    // Deleting a key that was never saved changes nothing, but it has been logged all the same.
    AStore.erase(AKey);
  }
  // Replaces what ANames held with the matching keys in the map's sorted order. An empty prefix
  // matches every key.
  void Names(TStore& AStore, const UnicodeString& APrefix, TStrings* ANames) {
    std::lock_guard lock(fShared->Lock);
    ANames->Clear();
    for (const auto& [key, value] : AStore)
      if (key.starts_with(APrefix)) ANames->Add(key);
  }
  std::shared_ptr<TSGShared> fShared;
};

// The rights: every operation is allowed unless refused, every table
// readable unless refused.
class TSGPoint : public TInterfacedObject, public virtual IZvSecurityPoint {
 public:
  UnicodeString Get_Name() override { return u"Panel"; }
  UnicodeString Get_GroupName() override { return u"Systém"; }
  // Numbers operations in the order they are first asked for: the first gets 0, the second 1, and
  // asking for the first again gives 0. The mutex is a function static, so it covers all points,
  // as the list it protects does.
  int32_t GetOperationID(const TGUID& AOperation) override {
    static std::mutex lock;
    std::lock_guard guard(lock);
    auto it = std::find(fKnown.begin(), fKnown.end(), AOperation);
    if (it == fKnown.end()) {
      fKnown.push_back(AOperation);
      return int32_t(fKnown.size() - 1);
    }
    return int32_t(it - fKnown.begin());
  }
  // Shared by all points and kept for the whole process. GetPoint hands out a new point each time,
  // and PointAccessCheck uses a temporary one; their positions agree only because of this common
  // list.
  static std::vector<TGUID> fKnown;
};
inline std::vector<TGUID> TSGPoint::fKnown;

class TSGRights : public TInterfacedObject,
                  public virtual IZvSecurityDefinitionManager,
                  public virtual IZvSecurityManager {
 public:
  explicit TSGRights(std::shared_ptr<TSGShared> AShared) : fShared(std::move(AShared)) {}
  IRef<IZvSecurityPoint> GetPoint(const UnicodeString&) override { return MakeObj<TSGPoint>(); }
  // Turns each refused operation back into its position and compares the mask with that single
  // bit: an operation at position 3 is refused for mask 8. The comparison is for equality, so a
  // mask of several bits is allowed. Positions must stay below 32 for the shift to be defined.
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t AMask) override {
    std::lock_guard lock(fShared->Lock);
    for (const TGUID& op : fShared->RefusedOperations) {
      // Takes the point's own mutex while the shared lock is held. GetOperationID must therefore
      // not take the shared lock itself.
      const int32_t pos = TSGPoint().GetOperationID(op);
      if (AMask == int32_t(1u << pos)) return false;
    }
    return true;
  }
  // No privilege is ever granted, whatever the refusal sets hold.
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString&) override { return false; }
  bool GetTableAcces(const UnicodeString&, const UnicodeString& ATable, int32_t) override {
    std::lock_guard lock(fShared->Lock);
    return !fShared->RefusedTables.count(UpperCase(ATable));
  }

 private:
  std::shared_ptr<TSGShared> fShared;
};

class TSGCentral : public TInterfacedObject, public virtual IZvCentralCache {
 public:
  explicit TSGCentral(std::shared_ptr<TSGShared> AShared)
      : fRights(MakeObj<TSGRights>(AShared)), fShared(std::move(AShared)) {}
  // One rights object answers for both security interfaces, so operations and tables are checked
  // against the same refusal sets.
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(fRights); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(fRights);
  }
  TGUID GetConnectionGUID() override { return kTestConnection; }
  IRef<IZvContext> CreateContext() override { return nullptr; }

 private:
  // Must stay declared before fShared. Members are initialised in declaration order, and the
  // constructor moves AShared away for fShared; in the other order the rights would be built from
  // an empty pointer.
  IRef<TSGRights> fRights;
  std::shared_ptr<TSGShared> fShared;
};

// The session context; the grid's offers the supporting information.
class TSGContext : public TInterfacedObject, public virtual IZvContext {
 public:
  // Each context builds its own caches, but all of them work on the one TSGShared, so properties
  // saved through one context are loaded through another.
  explicit TSGContext(std::shared_ptr<TSGShared> AShared)
      : fShared(AShared), fCompany(MakeObj<TSGCompanyCache>(AShared)), fCentral(MakeObj<TSGCentral>(AShared)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(fCentral); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return IRef<IZvCompanyCache>(fCompany); }
  IRef<IInterface> GetObjectSpace() override { return fShared->ObjectSpace; }
  // The clone is a plain TSGContext even when made from a TSGInfoContext, so it does not offer the
  // supporting information.
  IRef<IZvContext> Clone(bool) override { return IRef<IZvContext>(MakeObj<TSGContext>(fShared)); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  // Contexts here count as logged on from the start, so an attempt to connect one is recorded as a
  // test failure; the run itself goes on.
  void ConnectOn(const TGUID&, const UnicodeString&) override { ADD_FAILURE() << "a worker reconnected"; }
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvApplicationContext> GetAppContext() override { return fShared->App; }

 protected:
  std::shared_ptr<TSGShared> fShared;
  IRef<TSGCompanyCache> fCompany;
  IRef<TSGCentral> fCentral;
};

class TSGWorkerThread : public TInterfacedObject, public virtual IZvCentralServiceThread {
 public:
  explicit TSGWorkerThread(std::shared_ptr<TSGShared> AShared) : fShared(std::move(AShared)) {}
  // Counts the contexts made for workers, so a test can tell whether a run opened its own. They
  // are plain contexts without the supporting information.
  IRef<IZvContext> CreateContext() override {
    ++fShared->WorkerContexts;
    return IRef<IZvContext>(MakeObj<TSGContext>(fShared));
  }

 private:
  std::shared_ptr<TSGShared> fShared;
};

// The fixture counts the pool's tasks under this text. It has to be the one the context reports,
// or Quiesce and AliveMain would find no tasks and stop waiting too early.
inline constexpr const char16_t* kSGCross = u"SG-CROSS-1";

class TSGInfoContext : public TSGContext, public virtual IZvContextSupportingInfoProvider {
 public:
  using TSGContext::TSGContext;
  void FillSupportingInfo(TZvContextSupportingInfo& AInfo) override {
    ++fShared->SupportingInfoFills;
    AInfo.ConnectionID = kTestConnection;
    AInfo.LoginName = u"novak";
    AInfo.ConnectionPassphrase = u"heslo";
    AInfo.ContextCrossIdentification = kSGCross;
    // Every fill hands out a new thread object, but its contexts are counted in the same shared
    // state.
    AInfo.CentralSvcThread = IRef<IZvCentralServiceThread>(MakeObj<TSGWorkerThread>(fShared));
  }
  UnicodeString GetCrossIdentification() override { return kSGCross; }
};

// Defined here and not in the class because it creates a TSGInfoContext, which has to be a
// complete type first.
inline IRef<IZvContext> TSGCompanyCache::CreateContext() { return IRef<IZvContext>(MakeObj<TSGInfoContext>(fShared)); }

class TSGPoolConfig : public TZvApplicationContextExtension, public virtual IZvThreadPoolConfigACe {
 public:
  TSGPoolConfig() { Expose<IZvThreadPoolConfigACe>(); }
  Cardinal GetThreadMaxAge() override { return 300; }
  int32_t GetThreadExecutingCount() override { return 4; }
  int32_t GetThreadMainCount() override { return 2; }
};

// The GUI services as far as the grid asks them: whether controls are
// adjusted to their texts (the user's language).
class TSGGuiServices : public TZvApplicationContextExtension, public virtual IZvGUIServicesACe {
 public:
  TSGGuiServices() { Expose<IZvGUIServicesACe>(); }
  IRef<IZvDialogServices> GetDialogServices() override { return nullptr; }
  void SetDialogServices(const IRef<IZvDialogServices>&) override {}
  bool AdjustControlsNeeded() override { return Adjust; }
  // Atomic, so a test may switch it while another thread asks.
  std::atomic<bool> Adjust{true};
};

// One message the grid handled: "4440/4", "4441/5 r,c state text", ...
class TSGGrid : public TZvDBShowGrid {
 public:
  using TZvDBShowGrid::TZvDBShowGrid;
  // The two grid messages are recorded before the grid handles them, so a message sent during
  // handling is listed after the one that caused it. AfterMessage is called for all messages, not
  // only the recorded ones.
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_ZV_SHOWGRIDNOTIFY) Record(u"4440/" + IntToStr(int(M.LParam)));
    if (M.Msg == WM_ZV_SHOWGRIDREQUEST) Record(u"4441/" + IntToStr(int(M.LParam)));
    TZvDBShowGrid::WndProc(M);
    if (AfterMessage) AfterMessage(M);
  }
  // Sees every message once the grid has handled it (the sender still waits).
  std::function<void(const TMessage&)> AfterMessage;
  void Record(const UnicodeString& ALine) {
    std::lock_guard lock(fLock);
    Messages.push_back(ALine);
  }
  // Hands over the lines recorded since the last call and leaves the list empty, so two calls
  // never return the same line.
  std::vector<UnicodeString> Taken() {
    std::lock_guard lock(fLock);
    std::vector<UnicodeString> r;
    r.swap(Messages);
    return r;
  }
  // Wait conditions look at this list directly because Taken would remove the lines they still
  // need.
  std::vector<UnicodeString> Messages;

 private:
  std::mutex fLock;
};

class ShowGridTest : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    app.Register(IZvThreadPoolConfigACe::IID, IRef<IZvApplicationContextExtension>(MakeObj<TSGPoolConfig>()));
    fPoolImpl = MakeObj<TZvThreadPoolACe>();
    app.Register(IZvThreadPoolACe::IID, IRef<IZvApplicationContextExtension>(fPoolImpl));
    app.Register(IZvGUIServicesACe::IID, IRef<IZvApplicationContextExtension>(Gui));
    // The evaluator finds its report channels in the process context.
    if (!ZvQueryExtension<IZvRepChnlACe>(AppContext())) {
      // The process context outlives a single test, so this registration happens only when the
      // channels are not there yet; later tests find them.
      auto root = Supports<IZvApplicationContextInternals>(AppContext());
      root->RegisterExtension(IZvRepChnlACe::IID, ZvNewReportChannelsACe());
      root->RegisterExtension(IZvReportFunctionLibrary::IID, ZvNewReportFunctionLibraryACe());
    }
    Pool = ZvGetExtension<IZvThreadPoolACe>(app.Context());
    Shared->App = app.Context();
    Context = IRef<IZvContext>(MakeObj<TSGInfoContext>(Shared));
    Form = std::make_unique<TForm>(nullptr);
    Form->SetBounds(0, 0, 500, 300);
    Form->Show();
    Firm = MakeObj<TTestFirm>(app.Context());
    Firm->SetFieldValueAsString(u"Name", u"Alfa s.r.o.");
    // The SQL tests bind this as :Code. Their table has a row with the ID A-1 and the amount 7.
    Firm->SetFieldValueAsString(u"Code", u"A-1");
    Firm->SetFieldValueAsFloat(u"Amount", 1234.5);
  }
  void TearDown() override {
    // Runs wait for this thread: they are cancelled and pumped to their end
    // before their windows and the pool go.
    Quiesce();
    // Destroys the grids the form owns. A derived fixture may have reset the form already; a
    // second reset does nothing.
    Form.reset();
    // Destroying the grids does not prove that their tasks have left the pool, so the count is
    // waited for again before the shutdown.
    Quiesce();
    if (Pool) Pool->ShutDown();
    Pool = nullptr;
    fPoolImpl = nullptr;
    Context = nullptr;
    Firm = nullptr;
    BusObjFixture::TearDown();
  }

  // A visible grid on the form with the session and, unless told
  // otherwise, the firm as its current object.
  TSGGrid* NewGrid(bool AWithFirm = true, bool AWithPopup = false) {
    // The form owns the grid. The pointer is valid until the form goes, unless a test deletes the
    // grid earlier.
    auto* g = new TSGGrid(Form.get(), AWithPopup);
    // The names count up as panel1, panel2 and so on, while the ID below is the same for every
    // grid.
    g->SetName(u"panel" + IntToStr(++fGrids));
    g->SetID(u"Orders");
    g->SetBounds(0, 0, 400, 120);
    g->OnGetContext = [this](TObject*) { return Context; };
    // Firm is read at each request, so the grid meets the values a test has set since the grid was
    // made.
    if (AWithFirm) g->OnGetCurrentObject = [this] { return IRef<IZvBusinessObject>(Firm); };
    g->HandleNeeded();
    ZvPump();
    // Drops what creating the window recorded, so a test starts with an empty list.
    g->Taken();
    return g;
  }
  // Pumps until the condition holds (generous for loaded machines).
  bool PumpUntil(const std::function<bool()>& ACond, uint32_t AMs = 30000) {
    // The steady clock: a test may have the platform clock stand still.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    // The condition is tried before the first pump, so one that already holds cannot time out.
    while (!ACond()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Runs wait for this thread, so it has to keep handling messages; only sleeping here would
      // leave them stuck.
      ZvPump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more round for messages still queued when the condition became true.
    ZvPump();
    return true;
  }
  void Quiesce() {
    if (!Pool) return;
    Pool->ClearTasks(u"", u"", 0);
    // A cancelled task counts until it has really ended. A timeout is recorded as a failure, but
    // the teardown continues.
    EXPECT_TRUE(PumpUntil([&] { return fPoolImpl->GetTasksCount(kSGCross) == 0; }));
  }
  // Counts only main tasks of this grid that are not cancelled; Quiesce, in contrast, waits for
  // all tasks of the session.
  int AliveMain(TZvDBShowGrid* g) {
    return Pool->GetNotCanceledTasksCount(kSGCross, g->GetIdentificationToThread(), ZvPoolTypes({ptMain}));
  }
  // Runs a full refresh and pumps until it ended.
  std::vector<UnicodeString> Run(TSGGrid* g) {
    // An end message left over from an earlier run would otherwise satisfy the wait below at once.
    g->Taken();
    g->ActualizeData(adkAll, true);
    // Either line ends the wait: the SQL tests see 4440/3 when a newer run cancels this one and
    // 4440/2 when a run completes.
    EXPECT_TRUE(PumpUntil([&] {
      auto m = g->Messages;
      return std::find(m.begin(), m.end(), u"4440/2") != m.end() ||
             std::find(m.begin(), m.end(), u"4440/3") != m.end();
    }));
    // The message can arrive while the task is still in the pool, so the next step waits until no
    // live main task of the grid remains.
    EXPECT_TRUE(PumpUntil([&] { return AliveMain(g) == 0; }));
    return g->Taken();
  }

  // Made anew with the fixture object, which the test framework creates per test, so the stores,
  // log and refusals start empty.
  std::shared_ptr<TSGShared> Shared = std::make_shared<TSGShared>();
  int fGrids = 0;
  IRef<IZvContext> Context;
  IRef<TSGGuiServices> Gui = MakeObj<TSGGuiServices>();
  // The same object as Pool, kept by its class because the fixture calls GetTasksCount on it.
  // TearDown releases both.
  IRef<TZvThreadPoolACe> fPoolImpl;
  IRef<IZvThreadPoolACe> Pool;
  std::unique_ptr<TForm> Form;
  IRef<TTestFirm> Firm;
};
