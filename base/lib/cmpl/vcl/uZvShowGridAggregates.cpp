// The aggregate manager of the panel grids and the SQL expression of a
// definition.
#include <algorithm>
#include <memory>

#include "DB.h"
#include "StringList.h"
#include "Thread.Vars.h"
#include "iDisposable.h"
#include "iDynamicSQL.h"
#include "iObjectSpaces.h"
#include "iPersistActions.h"
#include "iProfiler.h"
#include "iProfilerACe.h"
#include "iThreadPoolACe.h"
#include "iZRLGuids.h"
#include "iZRLSystem.h"
#include "iZCLMessages.h"
#include "uDataset.h"
#include "uDynamicSQL.h"
#include "uDynamicSQLDataSetFactory.h"
#include "uEvalObj.h"
#include "uMixFunc.h"
#include "uRawDataSetFactory.h"
#include "uRepChnl.h"
#include "uRowBuffer.h"
#include "uSql.h"
#include "uThreadPoolACe.h"
#include "uZvShowGrid.h"

// ---------------------------------------------------------------------------
// The per-thread dynamic SQL

namespace {

// A node in a linked list that caches one prepared-on-demand dynamic SQL object per definition
// GUID. The list head is thread-local, so lookups and inserts need no lock, and a pool thread that
// runs several aggregate tasks for the same definition builds the object once.
struct TShowGridDynamicSQLItem {
  uint64_t Thread = 0;
  TGUID DynSource{};
  IRef<IZvDynamicSQL> DynSQL;
  TShowGridDynamicSQLItem* Next = nullptr;

  static TShowGridDynamicSQLItem*& Head() {
    thread_local TShowGridDynamicSQLItem* head = nullptr;
    return head;
  }
  // The calling thread's item for the definition; an existing item is
  // returned whatever object space is given.
  static IRef<IZvDynamicSQL> GetItem(const TGUID& ADynSource, const IRef<IZvObjectSpace>& AObjectSpace) {
    const uint64_t thread = ZRLSystem::GetCurrentThreadId();
    for (TShowGridDynamicSQLItem* i = Head(); i; i = i->Next)
      if (i->Thread == thread && i->DynSource == ADynSource) return i->DynSQL;
    // The node stays in a unique_ptr until the dynamic SQL has been created. If that creation
    // throws, the node is freed and the list is unchanged.
    auto item = std::make_unique<TShowGridDynamicSQLItem>();
    item->Thread = thread;
    item->DynSource = ADynSource;
    item->DynSQL = TZvDynamicSQL::New(ADynSource, AObjectSpace, TZvRawDataSetFactory::Class(), false);
    item->Next = Head();
    Head() = item.release();
    return Head()->DynSQL;
  }
  // Frees the list of the calling thread, since Head() resolves to that thread's own variable. The
  // head is detached before anything is disposed, so the list already reads as empty while the
  // nodes go away.
  static void Finalize() {
    TShowGridDynamicSQLItem* i = Head();
    Head() = nullptr;
    while (i) {
      // The successor is read before the node is deleted. A failing Dispose is swallowed so that
      // the remaining nodes are still released.
      TShowGridDynamicSQLItem* next = i->Next;
      if (i->DynSQL) {
        if (auto d = Supports<IZvDisposable>(i->DynSQL)) {
          try {
            d->Dispose();
          } catch (...) {
          }
        }
      }
      delete i;
      i = next;
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The aggregate task

class TZvShowGridAggregateManager::TZvAggregateTask : public TZvThreadPoolACe::TZvTask {
 public:
  // Copies out of the manager and its grids what the run needs, on the thread that builds the
  // task. DoExec and DoFinished then work without the manager pointer, so the manager may be
  // destroyed while the task is still running.
  TZvAggregateTask(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AApp,
                   const UnicodeString& AMaster, TZvShowGridAggregateManager* AManager,
                   std::function<void(bool)> AProc, const IRef<IZvProfiler>& AProfiler)
      : TZvTask(AInfo, AApp, AMaster, ptExecuting, nullptr, AProfiler),
        fDynSource(AManager->DynSource()),
        fState(AManager->fState),
        fProc(std::move(AProc)),
        fProfilerRef(AProfiler),
        fApp(AApp),
        fContextId(AInfo.ContextCrossIdentification) {
    fParams = std::make_unique<TZvParameters>();
    auto* conditions = static_cast<TZvParameters*>(fParams->NewFromDataType(dtList, u"CONDITIONS"));
    auto* id = static_cast<TZvParameters*>(conditions->NewFromDataType(dtList, u"ID"));
    id->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(3);
    TStringList selected;
    // The selected records travel as one check-list string under CONDITIONS/ID/ValueList, next to
    // the UsedKind entry.
    for (const UnicodeString& s : AManager->fAggregateConditions) selected.Add(s);
    id->NewFromDataType(dtString, u"ValueList")->SetAsString(ZvStringsToCkListStr(&selected));
    for (TZvDBShowGrid* grid : AManager->fShowGridList) {
      grid->ApplyDynSQLDefaultParams(fParams.get());
      // The result of one grid is fed into the call for the next, so the field text and fFieldList
      // build up over all registered grids and a single statement serves them together.
      fUsedFields = grid->GetUsedAggregateFields(&fFieldList, fUsedFields);
    }
  }
  const UnicodeString& UsedFields() const { return fUsedFields; }
  TZvParameters* Params() const { return fParams.get(); }

 protected:
  // Runs the aggregate statement and stores one text per field in the shared state. An Exception
  // is logged here and does not leave the method.
  void DoExec() override {
    const UnicodeString cls = u"TZvAggregateTask";
    TZvProfilerScope scope(fProfilerRef, u"TZvAggregateTask", u"TZvAggregateTask.DoExecute");
    try {
      ZRL_ASSERT(!fUsedFields.empty());
      IRef<IZvContext> context = GetContext();
      IRef<IZvObjectSpace> space = context ? Supports<IZvObjectSpace>(context->GetObjectSpace()) : nullptr;
      if (!space) throw Exception(u"The session has no object space.");
      IRef<IZvDynamicSQL> sql = TShowGridDynamicSQLItem::GetItem(fDynSource, space);
      // The dynamic SQL may come from the thread's cache and still carry an earlier run's
      // parameters, so it is cleared before the new ones are loaded.
      sql->Clear(fParams.get());
      sql->LoadFromParam(fParams.get());
      // From here on Params() returns null, so whoever wants a copy of the parameters has to take
      // it before the task is started.
      fParams.reset();
      {
        TZvParameters dataSets;
        // The data set named MAIN is prepared with the collected field text as its field
        // selection; the same name fetches it below.
        dataSets.NewFromDataType(dtString, u"MAIN")->SetAsString(fUsedFields);
        sql->Prepare(&dataSets, nullptr);
      }
      TZvCustomDataSet* main = sql->DataSetByName(u"MAIN");
      ZRL_ASSERT(main);
      main->Open();
      std::vector<std::pair<UnicodeString, UnicodeString>> values;
      // Columns are matched to names by position, and the shorter side sets the limit: with three
      // names and two columns, two values are stored. The order of fFieldList therefore has to
      // follow the order of the selected fields.
      for (int i = 0; i < main->Fields().Count() && i < int(fFieldList.size()); ++i)
        values.emplace_back(fFieldList[i], main->Fields().Fields(i)->AsString());
      main->Close();
      // The lock is taken after the database work is finished and covers just the swap, so a grid
      // reading its texts does not wait for the query.
      TZvLock lock(fState->Lock);
      fState->Values = std::move(values);
    } catch (const Exception& e) {
      ZRLSystem::ODSD(cls + u" [%s]: Except = %s", {TaskId(), e.Message()});
    }
    if (GetStatus() == TTaskStatus::Canceled) ZRLSystem::ODSD(cls + u" [%s]: Task is canceled", {TaskId()});
  }

  void DoFinished() override {
    auto pool = ZvQueryExtension<IZvThreadPoolACe>(fApp);
    // The result counts as final when the pool holds no executing task of this context and manager
    // that is not canceled. If a newer one is counted, for example a count of 1, this task reports
    // false and the grids keep waiting for the newer one. A missing pool also gives false.
    const bool computed =
        pool && pool->GetNotCanceledTasksCount(fContextId, GetMasterIdentification(), ZvPoolTypes({ptExecuting})) == 0;
    if (fProc) fProc(computed);
  }

 private:
  std::unique_ptr<TZvParameters> fParams;
  TGUID fDynSource;
  // Shared with the manager, so the values and flags outlive it for as long as a task still refers
  // to them.
  std::shared_ptr<TZvShowGridAggregateState> fState;
  UnicodeString fUsedFields;
  // Names of the aggregates in the order of the selected columns; DoExec relies on that order.
  std::vector<UnicodeString> fFieldList;
  std::function<void(bool)> fProc;
  IRef<IZvProfiler> fProfilerRef;
  IRef<IZvApplicationContext> fApp;
  UnicodeString fContextId;
};

// ---------------------------------------------------------------------------
// The manager

TZvShowGridAggregateManager::TZvShowGridAggregateManager(TComponent* AOwner) : TComponent(AOwner) {
  fAggregateTimer = new TTimer(this);
  fAggregateTimer->SetEnabled(false);
  // The delay of one second, in milliseconds, collects a burst of selection changes into one
  // computation.
  fAggregateTimer->SetInterval(1000);
  fAggregateTimer->OnTimer = [this](TObject* s) { OnAggregateTimer(s); };
  // Identifies this manager's tasks in the pool, so that ClearTasks and the count in DoFinished
  // leave the tasks of other managers alone.
  fIdentificationToThread = ZRLGuid::CreateNewPacked();
}

TZvShowGridAggregateManager::~TZvShowGridAggregateManager() {
  // The timer is stopped first so that it cannot start a new task during teardown. An error while
  // clearing the pool is swallowed because an exception leaving a destructor would end the
  // process.
  fAggregateTimer->SetEnabled(false);
  try {
    if (IRef<IZvContext> context = Context())
      if (auto info = Supports<IZvContextSupportingInfoProvider>(context))
        if (auto pool = ZvQueryExtension<IZvThreadPoolACe>(GetAppContext()))
          pool->ClearTasks(info->GetCrossIdentification(), fIdentificationToThread, ZvPoolTypes({ptExecuting}));
  } catch (...) {
  }
  // Unregistering makes the grids drop their pointer to this manager before it is gone.
  Clear();
  // A completion still running on the pool finds no grid to tell.
  TZvLock lock(fState->Lock);
  fState->GridHandles.clear();
}

IRef<IZvApplicationContext> TZvShowGridAggregateManager::GetAppContext() const {
  return fAppContext ? fAppContext : AppContext();
}

// Null until Init has supplied an object space; callers have to check for that.
IRef<IZvContext> TZvShowGridAggregateManager::Context() { return fObjectSpace ? ZvGetContext(fObjectSpace) : nullptr; }

// Binds the manager to a session and a definition and clears its executing tasks for that context.
// Registered grids and the stored selection stay as they are.
void TZvShowGridAggregateManager::Init(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& ADynSource) {
  ZRL_ASSERT(AObjectSpace);
  IRef<IZvContext> context = ZvGetContext(AObjectSpace);
  ZRL_ASSERT(context);
  fObjectSpace = AObjectSpace;
  fDynSource = ADynSource;
  if (auto info = Supports<IZvContextSupportingInfoProvider>(context))
    if (auto pool = ZvQueryExtension<IZvThreadPoolACe>(GetAppContext()))
      pool->ClearTasks(info->GetCrossIdentification(), fIdentificationToThread, ZvPoolTypes({ptExecuting}));
}

void TZvShowGridAggregateManager::RegisterShowGrid(TZvDBShowGrid* AShowGrid) {
  ZRL_ASSERT(AShowGrid);
  // Registering the same grid twice has no effect, so the list holds no duplicates and one
  // unregistration is enough.
  if (std::find(fShowGridList.begin(), fShowGridList.end(), AShowGrid) != fShowGridList.end()) return;
  fShowGridList.push_back(AShowGrid);
  // Asks the grid to announce its destruction; Notification then removes the pointer before it
  // dangles.
  AShowGrid->FreeNotification(this);
  AShowGrid->SetGridAggregateManager(this);
  GridHandlesChanged();
}

void TZvShowGridAggregateManager::UnregisterShowGrid(TZvDBShowGrid* AShowGrid) {
  ZRL_ASSERT(AShowGrid);
  auto it = std::find(fShowGridList.begin(), fShowGridList.end(), AShowGrid);
  // A grid that is not registered is left untouched, including its link to whatever manager it
  // has.
  if (it == fShowGridList.end()) return;
  fShowGridList.erase(it);
  AShowGrid->RemoveFreeNotification(this);
  AShowGrid->SetGridAggregateManager(nullptr);
  GridHandlesChanged();
}

void TZvShowGridAggregateManager::Clear() {
  while (!fShowGridList.empty()) UnregisterShowGrid(fShowGridList.front());
}

// Handles a grid that is being destroyed. Its pointer is just compared and erased, without the
// calls UnregisterShowGrid makes on a live grid.
void TZvShowGridAggregateManager::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  auto it = std::find(fShowGridList.begin(), fShowGridList.end(), AComponent);
  if (it != fShowGridList.end()) {
    fShowGridList.erase(it);
    GridHandlesChanged();
  }
}

// Rebuilds the list of windows that Completed uses on the pool thread, where fShowGridList must
// not be walked. Grids without a window, or already being destroyed, are left out; a window
// created later is missing until this runs again.
void TZvShowGridAggregateManager::GridHandlesChanged() {
  std::vector<HWND> handles;
  for (TZvDBShowGrid* g : fShowGridList)
    if (g->HandleAllocated() && !g->ComponentState().Contains(csDestroying)) handles.push_back(g->Handle());
  // The handles are gathered before the lock is taken, so no grid method runs while it is held.
  TZvLock lock(fState->Lock);
  fState->GridHandles = std::move(handles);
}

// Gates the computation: with no visible grid that has aggregate cells, no task is started.
bool TZvShowGridAggregateManager::AnyVisibleGridWithAggregates() {
  for (TZvDBShowGrid* g : fShowGridList)
    if (g->Visible() && g->HasAggregateCells()) return true;
  return false;
}

bool TZvShowGridAggregateManager::WaitingForDynSQL() {
  TZvLock lock(fState->Lock);
  return fState->WaitingForDynSQL;
}

bool TZvShowGridAggregateManager::IsAggregateFieldComputed() {
  TZvLock lock(fState->Lock);
  return fState->IsAggregateFieldComputed;
}

// Looks for an exact, case-sensitive name. An empty result can mean an unknown name as well as an
// aggregate whose text is empty.
UnicodeString TZvShowGridAggregateManager::AggregateValue(const UnicodeString& AName) {
  TZvLock lock(fState->Lock);
  for (const auto& [name, value] : fState->Values)
    if (name == AName) return value;
  return u"";
}

std::vector<UnicodeString> TZvShowGridAggregateManager::AggregateValues() {
  TZvLock lock(fState->Lock);
  std::vector<UnicodeString> r;
  for (const auto& [name, value] : fState->Values) r.push_back(name + u"=" + value);
  return r;
}

// Takes the new selection. A null list keeps the stored conditions and computes them again, an
// empty list drops them and clears the grids, and a filled list replaces them.
void TZvShowGridAggregateManager::SelectedRecordsChanged(TStrings* AList) {
  if (!AnyVisibleGridWithAggregates()) return;
  // Stopping the timer here and starting it below restarts the full interval. Changes at 0, 400
  // and 800 ms thus lead to one computation at about 1800 ms.
  fAggregateTimer->SetEnabled(false);
  {
    TZvLock lock(fState->Lock);
    fState->IsAggregateFieldComputed = false;
  }
  if (AList && AList->Count() == 0) {
    {
      TZvLock lock(fState->Lock);
      fState->WaitingForDynSQL = false;
    }
    // The grids are told to clear just when there was a selection before, so repeated empty
    // selections send no messages.
    if (!fAggregateConditions.empty()) NotifyShowGrids(adkClearAggregate);
    fAggregateConditions.clear();
    return;
  }
  if (AList) {
    fAggregateConditions.clear();
    for (int i = 0; i < AList->Count(); ++i) fAggregateConditions.push_back(AList->Strings(i));
  } else if (fAggregateConditions.empty()) {
    return;
  }
  fAggregateTimer->SetEnabled(true);
  {
    // The flag is set before the grids are notified, because SendMessage is synchronous and a grid
    // may ask WaitingForDynSQL while handling it. The lock is released first, since that question
    // takes it again.
    TZvLock lock(fState->Lock);
    fState->WaitingForDynSQL = true;
  }
  NotifyShowGrids(adkClearAggregate);
}

void TZvShowGridAggregateManager::OnAggregateTimer(TObject*) {
  // Makes the timer fire once per selection change; without this it would repeat every second.
  fAggregateTimer->SetEnabled(false);
  ZRL_ASSERT(!fAggregateConditions.empty());
  DoAggregate();
}

// Starts one background computation for the current conditions. Without a context that supplies
// supporting information, or without a pool, it does nothing.
void TZvShowGridAggregateManager::DoAggregate() {
  IRef<IZvContext> context = Context();
  auto info = Supports<IZvContextSupportingInfoProvider>(context);
  IRef<IZvThreadPoolACe> pool = ZvQueryExtension<IZvThreadPoolACe>(GetAppContext());
  if (!info || !pool) return;
  // Older tasks are withdrawn before the conditions are checked, so they are cleared even when no
  // new task follows.
  pool->ClearTasks(info->GetCrossIdentification(), fIdentificationToThread, ZvPoolTypes({ptExecuting}));
  if (fAggregateConditions.empty() || !AnyVisibleGridWithAggregates()) return;
  NotifyShowGrids(adkClearAggregate);
  if (!fProfiler)
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(GetAppContext())) fProfiler = profilers->GetSGProfiler();
  TZvContextSupportingInfo supporting;
  info->FillSupportingInfo(supporting);
  // The completion captures the shared state and not the manager, so it stays valid if the manager
  // is destroyed before the task ends.
  auto task = MakeObj<TZvAggregateTask>(supporting, GetAppContext(), fIdentificationToThread, this,
                                        [state = fState](bool AComputed) { Completed(state, AComputed); }, fProfiler);
  // Overwrites the local copy of the passphrase with zeros. This has to follow the construction of
  // the task, which is given the same structure.
  supporting.ConnectionPassphrase.assign(supporting.ConnectionPassphrase.size(), u'\0');
  fLastUsedFields = task->UsedFields();
  // The parameters are cloned before the task is handed to the pool, because DoExec releases the
  // originals on another thread.
  fLastParams.reset(static_cast<TZvParameters*>(task->Params()->Clone()));
  ++fComputationsStarted;
  pool->AddAndStart(IRef<ITask>(task.get()));
}

// On the pool thread: the windows are taken under the lock and told after
// it is released, so a grid asking for its texts meanwhile never waits on
// this thread; a window destroyed meanwhile answers 0.
void TZvShowGridAggregateManager::Completed(const std::shared_ptr<TZvShowGridAggregateState>& AState,
                                            bool AComputed) {
  std::vector<HWND> handles;
  {
    TZvLock lock(AState->Lock);
    AState->IsAggregateFieldComputed = AComputed;
    // An outcome that is not final keeps the waiting flag set, so the grids go on showing that a
    // newer computation is due.
    AState->WaitingForDynSQL = !AComputed;
    handles = AState->GridHandles;
  }
  // Sent from the pool thread, this blocks until the thread owning the window has handled the
  // message. That is why the handles were copied and the lock released above.
  for (HWND h : handles) SendMessageW(h, WM_ZV_SHOWGRIDNOTIFY, adkUpdateAggregateOnly, 1);
}

void TZvShowGridAggregateManager::NotifyShowGrids(TZvActualizeDataKind AKind) {
  // Iterates over a copy, so a grid that registers or unregisters while handling the message does
  // not invalidate the loop. Grids without a window are skipped, as asking for Handle() could
  // create one.
  for (TZvDBShowGrid* g : std::vector<TZvDBShowGrid*>(fShowGridList))
    if (g->HandleAllocated()) SendMessageW(g->Handle(), WM_ZV_SHOWGRIDNOTIFY, AKind, 1);
}

// ---------------------------------------------------------------------------
// The SQL expression

namespace {

// Evaluates an expression against a business object or a data set row and puts the result text
// into ASQL. It serves both for the statement itself and for single parameter values.
template <class TSource>
bool ShowGridEvalSQL(const IRef<IZvContext>& AContext, const TSource& ASource, const UnicodeString& AExpr,
             const IRef<IZvValueCrossCache>& ACache, UnicodeString& ASQL) {
  ASQL.clear();
  IRef<IZvObjectSpace> space = AContext ? Supports<IZvObjectSpace>(AContext->GetObjectSpace()) : nullptr;
  TZvObjectEvaluator evaluator;
  IRef<IZvRepChnlACe> channels;
  if (space) channels = ZvQueryExtension<IZvRepChnlACe>(space->GetAppContext());
  if (channels) evaluator.SetReportChannel(channels->CreateChannel(space, ACache));
  // Drops the report channel on every way out, including an exception from the evaluation. It is
  // declared after the evaluator and the channel service, so it is destroyed before both and its
  // references are still valid.
  struct TDrop {
    IRef<IZvRepChnlACe>& Channels;
    TZvObjectEvaluator& Evaluator;
    ~TDrop() {
      if (Channels && !Evaluator.ReportChannel().empty()) {
        try {
          Channels->DropChannel(Evaluator.ReportChannel());
        } catch (...) {
        }
      }
    }
  } drop{channels, evaluator};
  TZvEvalDisplayResult r = evaluator.EvalDisplay(ASource, nullptr, AExpr, u"");
  // The text is fetched before the error state is checked, so ASQL may be filled although the
  // function returns false; callers have to go by the return value.
  r.ResultString(ASQL);
  return !r.IsError();
}

}  // namespace

bool TZvDBShowGrid::TZvSQLExpr::EvalSQLExpr(const IRef<IZvContext>& AContext, const IRef<IZvBusinessObject>& AObject,
                                           const UnicodeString& ASQLExpr, const IRef<IZvValueCrossCache>& ACache,
                                           UnicodeString& ASQL) {
  return ShowGridEvalSQL(AContext, AObject, ASQLExpr, ACache, ASQL);
}

bool TZvDBShowGrid::TZvSQLExpr::EvalSQLExpr(const IRef<IZvContext>& AContext,
                                           const IRef<IZvDataSetToEvaluator>& ADataSet, const UnicodeString& ASQLExpr,
                                           const IRef<IZvValueCrossCache>& ACache, UnicodeString& ASQL) {
  return ShowGridEvalSQL(AContext, ADataSet, ASQLExpr, ACache, ASQL);
}

bool TZvDBShowGrid::TZvSQLExpr::Exec(const IRef<IZvBusinessObject>& AObject, const UnicodeString& ASQLExpr,
                                    std::unique_ptr<TZvParameters>& ASQLData, const IRef<IZvContext>& AContext,
                                    const IRef<IZvValueCrossCache>& ACache) {
  // A blank expression or a missing object ends here with ASQLData untouched.
  if (ASQLExpr.find_first_not_of(u" \t\r\n") == UnicodeString::npos || !AObject) return false;
  UnicodeString sql;
  if (!EvalSQLExpr(AContext, AObject, ASQLExpr, ACache, sql)) {
    ZRLSystem::ODS(u"TZvSQLExpr: the expression failed, nothing runs");
    return false;
  }
  return ExecSQL(sql, ASQLData, AContext, [&](const UnicodeString& AName, UnicodeString& AValue) {
    // A parameter is resolved by evaluating its name in brackets against the same object: for
    // :Code in the statement, the expression [Code] supplies the value.
    return ShowGridEvalSQL(AContext, AObject, u"[" + AName + u"]", ACache, AValue);
  });
}

bool TZvDBShowGrid::TZvSQLExpr::Exec(const IRef<IZvDataSetToEvaluator>& ADataSet, const UnicodeString& ASQLExpr,
                                    std::unique_ptr<TZvParameters>& ASQLData, const IRef<IZvContext>& AContext,
                                    const IRef<IZvValueCrossCache>& ACache) {
  if (ASQLExpr.find_first_not_of(u" \t\r\n") == UnicodeString::npos || !ADataSet) return false;
  UnicodeString sql;
  if (!EvalSQLExpr(AContext, ADataSet, ASQLExpr, ACache, sql)) {
    ZRLSystem::ODS(u"TZvSQLExpr: the expression failed, nothing runs");
    return false;
  }
  // Same course as for a business object, with the parameter values read from the data set.
  return ExecSQL(sql, ASQLData, AContext, [&](const UnicodeString& AName, UnicodeString& AValue) {
    return ShowGridEvalSQL(AContext, ADataSet, u"[" + AName + u"]", ACache, AValue);
  });
}

namespace {

// A comment or a second statement outside literals and quoted names, or a
// span the databases read otherwise than each other: what follows them is
// not what the checks read.
bool ShowGridSqlHasCommentOrSeparator(const UnicodeString& ASQL) {
  TZvSqlLexer lex(ASQL);
  for (TZvSqlLexToken t; lex.Next(t);)
    if (t.Kind == TZvSqlLexKind::Comment || t.Kind == TZvSqlLexKind::Semicolon || t.Kind == TZvSqlLexKind::Bad)
      return true;
  return false;
}

}  // namespace

namespace {
// Accepts ASCII letters, digits and the underscore; any other character ends a parameter name.
bool ShowGridNameChar(Char c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
}  // namespace

// Collects the :name parameters outside quotes, without case-insensitive duplicates and in order
// of first appearance. For "select a::int, ':x' from t where k = :Id or m = :id" the result is the
// single name Id: the double colon is a cast, :x lies in a literal and :id repeats Id.
std::vector<UnicodeString> TZvDBShowGrid::TZvSQLExpr::ParameterNames(const UnicodeString& ASQL) {
  std::vector<UnicodeString> names;
  Char quote = 0;
  for (size_t i = 0; i < ASQL.size(); ++i) {
    const Char c = ASQL[i];
    if (quote) {
      // A doubled quote inside a literal closes and at once reopens it, so in 'it''s' the scan is
      // still inside the literal after the pair.
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
      continue;
    }
    if (c != u':' || (i > 0 && ASQL[i - 1] == u':')) continue;
    size_t end = i + 1;
    while (end < ASQL.size() && ShowGridNameChar(ASQL[end])) ++end;
    // A colon with no name character after it, or a name directly followed by another colon, is
    // not taken as a parameter.
    if (end == i + 1 || (end < ASQL.size() && ASQL[end] == u':')) continue;
    const UnicodeString name = ASQL.substr(i + 1, end - i - 1);
    if (std::find_if(names.begin(), names.end(), [&](const UnicodeString& n) { return SameText(n, name); }) ==
        names.end())
      names.push_back(name);
    // Moves to the last character of the name; the loop's increment then goes on behind it.
    i = end - 1;
  }
  return names;
}

// Returns the reason why a statement may not run, or an empty string if it may. It has to be given
// the final text, after the expression was evaluated, because the checks apply to exactly what
// will be executed.
UnicodeString TZvDBShowGrid::TZvSQLExpr::RefusalOf(const UnicodeString& ASQL, const IRef<IZvContext>& AContext) {
  if (!AContext) return u"no context";
  if (ShowGridSqlHasCommentOrSeparator(ASQL)) return u"a comment or a second statement";
  // A macro of the backend would change the statement after the checks.
  if (ASQL.find(u"@{") != UnicodeString::npos) return u"a macro";
  switch (ZvCanExecuteZvSQLSelect(ASQL, AContext)) {
    case zsqlAllowed: return u"";
    case zsqlNotSelect: return u"not one SELECT statement";
    case zsqlNoUserSQLRight: return u"no right to run own selects";
    case zsqlNoTableRight: return u"a table the user may not read";
    // A result not listed above counts as a refusal, so a new code cannot let a statement through
    // by accident.
    default: return u"refused";
  }
}

// Runs a checked statement and succeeds when it yields exactly one row. One row gives true and its
// values; none or two give false and an empty ASQLData. A refusal or a failed execution leaves
// ASQLData as it was.
bool TZvDBShowGrid::TZvSQLExpr::ExecSQL(const UnicodeString& ASQL, std::unique_ptr<TZvParameters>& ASQLData,
                                       const IRef<IZvContext>& AContext, const TValueSource& AValues) {
  const UnicodeString refusal = RefusalOf(ASQL, AContext);
  if (!refusal.empty()) {
    ZRLSystem::ODS(u"TZvSQLExpr: refused (" + refusal + u")");
    return false;
  }
  // The values the statement names travel as its parameters.
  std::vector<std::pair<UnicodeString, UnicodeString>> bound;
  for (const UnicodeString& name : ParameterNames(ASQL)) {
    UnicodeString value;
    // A name without a value stops the run before a database action is requested.
    if (!AValues || !AValues(name, value)) {
      ZRLSystem::ODS(u"TZvSQLExpr: refused (no value for the parameter " + name + u")");
      return false;
    }
    bound.emplace_back(name, value);
  }
  IRef<IZvObjectSpace> space = Supports<IZvObjectSpace>(AContext->GetObjectSpace());
  auto services = Supports<IZvObjectSpaceInternalServices>(space);
  IRef<IZvObjectSpaceClassServices> cls = services ? services->GetClassServices(ZvFreeSQLClassID) : nullptr;
  IRef<IZvPersistAction> action = cls ? cls->GetFastClassAction(1, true) : nullptr;
  if (!action) return false;
  // Returns the action on all later exits. Exceptions are swallowed because one leaving the
  // destructor would terminate the program.
  struct TRelease {
    IRef<IZvPersistAction>& Action;
    ~TRelease() {
      try {
        Action->ReleaseAction();
      } catch (...) {
      }
    }
  } release{action};
  try {
    if (!bound.empty()) {
      TZvInputRowBuffer* inputs = action->GetInputParams();
      if (!inputs) return false;
      // Values are bound as string data before execution and are not pasted into the statement
      // text, so quotes within a value do not alter the SQL.
      for (const auto& [name, value] : bound) inputs->NewStrData(name, value);
    }
    action->ExecuteSQL(ASQL, true);
  } catch (const Exception& e) {
    // Errors while binding or executing are logged and become false, whereas errors while reading
    // rows, further below, are passed on to the caller.
    ZRLSystem::ODS(u"TZvSQLExpr: " + e.Message());
    return false;
  }
  ASQLData = std::make_unique<TZvParameters>();
  try {
    if (!action->ReadLine()) return false;
    auto row = std::make_unique<TZvParameters>();
    // The first row is converted before the next ReadLine moves on, and it is handed to the caller
    // after that call has found no further row.
    CFxBufferFunc::CreateParametersFromRowBuffer(action->GetReadBuffer(), row.get());
    // A second row makes the data ambiguous; nothing past it is read.
    if (action->ReadLine()) return false;
    ASQLData = std::move(row);
    return true;
  } catch (...) {
    // On a read error the caller is left with a null ASQLData, not with an empty set that could
    // pass for a result.
    ASQLData.reset();
    throw;
  }
}

// ---------------------------------------------------------------------------
// Unit

void uZvShowGridAggregatesInitialization() { RegisterFinalizeProc(&TShowGridDynamicSQLItem::Finalize); }
// Has to name the same function that was registered, so that the finalize list no longer refers to
// it.
void uZvShowGridAggregatesFinalization() { UnregisterFinalizeProc(&TShowGridDynamicSQLItem::Finalize); }
