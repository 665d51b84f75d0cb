// The panel grid's actualization run and its sub-tasks: the SQL data, the
// row and column conditions, the cells and the constant-text sizes. The
// tasks hold the grid's window handle only; every exchange with the grid is
// a synchronous request that the grid handles on its own thread.
#include <pthread.h>

#include <memory>

#include "DB.h"
#include "iProfiler.h"
#include "iThreadPoolACe.h"
#include "iZRLScope.h"
#include "iZRLSystem.h"
#include "iZCLMessages.h"
#include "iDataProtection.h"
#include "iObjectSpaces.h"
#include "iTCPComm.h"
#include "uEvalObj.h"
#include "uGUIProject.h"
#include "uLinkBusinessObject.h"
#include "uRepChnl.h"
#include "uThreadPoolACe.h"
#include "uZvDataSetToEvaluator.h"
#include "uZvShowGrid.h"

namespace ZvShowGridTasks {

using TShowGridDefinitionRef = std::shared_ptr<TZvShowGridDefinition>;
using TShowGridSQLDataRef = std::shared_ptr<TZvParameters>;
// Length of one waiting round. The run looks for a cancellation between rounds, so a longer round
// makes it react later.
constexpr int32_t kShowGridWaitRound = 300;

// What every task of a run shares, read only while the run lives.
struct TShowGridRunInputs {
  // A handle instead of a grid pointer: a request sent to it is carried out by the thread that
  // owns the window.
  HWND GridHandle = 0;
  // Each task copies this structure, so the shared pointer keeps the definition alive even if a
  // task outlasts the run that made it.
  TShowGridDefinitionRef Definition;
  IRef<IZvBusinessObject> LinkBO;  // the link seen as a business object
  IRef<IZvDataSetToEvaluator> LinkDataSet;
  // One cache per run, handed to every sub-task, so values found by one task can serve the others.
  IRef<IZvValueCrossCache> ValueCrossCache;
};

// The frame every task follows: the thread named after the task, a
// profiler scope, the cancellation check, failures traced and swallowed.
class TShowGridTask : public TZvThreadPoolACe::TZvTask {
 public:
  // The label is kept as a bare pointer and must outlive the task; the tasks below pass string
  // literals.
  TShowGridTask(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AApp,
                const UnicodeString& AMaster, TZvThreadPoolType APool, const IRef<IZvProfiler>& AProfiler,
                const char16_t* ALabel)
      : TZvTask(AInfo, AApp, AMaster, APool, nullptr, AProfiler), fApp(AApp), fProfilerRef(AProfiler), fLabel(ALabel) {}
  bool Canceled() { return GetStatus() == TTaskStatus::Canceled; }

 protected:
  virtual void Work() = 0;
  // Final, so a task supplies only Work. An Exception is traced and goes no further, which means
  // that a waiting run sees the task end and does not learn from here that it failed.
  void DoExec() final {
    // The platform keeps 15 bytes of a thread's name.
    std::string name = U8(fLabel).substr(0, 15);
    pthread_setname_np(pthread_self(), name.c_str());
    const UnicodeString cls = fLabel;
    TZvProfilerScope scope(fProfilerRef, cls, [&cls] { return cls + u".DoExecute"; });
    // A task cancelled while still queued skips its work but is traced and cleaned up below like
    // the others.
    if (!Canceled()) {
      try {
        Work();
      } catch (const Exception& e) {
        ZRLSystem::ODSD(cls + u" [%s]: Except = %s", {TaskId(), e.Message()});
      }
    }
    if (Canceled()) ZRLSystem::ODSD(cls + u" [%s]: Task is canceled", {TaskId()});
    // The work is done: its own context is dropped and needs no pass phrase.
    WipeContextPassphrase();
  }
  IRef<IZvApplicationContext> fApp;
  IRef<IZvProfiler> fProfilerRef;
  const char16_t* fLabel;
};

// A task's own evaluator with its report channel, dropped however the work
// ends.
class TShowGridEvaluatorScope {
 public:
  // Builds the channel step by step: without a context there is no object space, without that no
  // channel service is asked for, and without the service the evaluator works with no channel.
  TShowGridEvaluatorScope(const IRef<IZvContext>& AContext, const IRef<IZvApplicationContext>& AApp,
                  const IRef<IZvValueCrossCache>& ACache)
      : fCache(ACache) {
    if (AContext) fSpace = Supports<IZvObjectSpace>(AContext->GetObjectSpace());
    if (fSpace) fChannels = ZvQueryExtension<IZvRepChnlACe>(AApp);
    if (fChannels) Evaluator.SetReportChannel(fChannels->CreateChannel(fSpace, ACache));
  }
  ~TShowGridEvaluatorScope() {
    if (fChannels && !Evaluator.ReportChannel().empty()) {
      // Dropping may happen while an exception unwinds, so a failure must not leave the
      // destructor.
      try {
        fChannels->DropChannel(Evaluator.ReportChannel());
      } catch (...) {
      }
    }
  }
  // A further channel for one evaluation only.
  UnicodeString ExtraChannel() { return fChannels ? fChannels->CreateChannel(fSpace, fCache) : UnicodeString(); }
  void DropExtra(const UnicodeString& AChannel) {
    if (fChannels && !AChannel.empty()) fChannels->DropChannel(AChannel);
  }
  TZvObjectEvaluator Evaluator;

 private:
  IRef<IZvObjectSpace> fSpace;
  IRef<IZvRepChnlACe> fChannels;
  IRef<IZvValueCrossCache> fCache;
};

// A task without its own context still evaluates, without a channel.
IRef<IZvContext> ShowGridTaskContext(const std::function<IRef<IZvContext>()>& AGet) {
  try {
    return AGet();
  } catch (const Exception&) {
    return nullptr;
  }
}

TZvEvaluationConditionResult ShowGridStateOf(const TZvEvalConditionResult& AResult) {
  // Starts as an error, so a result that delivers no state is read as a failed condition and not
  // as true or false.
  TZvEvaluationConditionResult r = ZvECRError;
  AResult.Result(r);
  return r;
}

// Reads a row or column state from the grid, where the condition tasks stored it. False means that
// the grid did not answer the request; AState is then unchanged, and the callers stop their loops.
bool ShowGridAskState(HWND AGrid, TZvEvaluateConditionsTaskType AKind, int AIndex, TZvEvaluationConditionResult& AState) {
  TZvActualDataStateRec rec{AKind, AIndex, ZvECRFalse};
  if (ZvSendShowGridRequest(AGrid, sgrGetState, &rec) == 0) return false;
  AState = rec.State;
  return true;
}

// Only these three states count as unfinished. Completed, cancelled and failed tasks all end a
// waiting loop.
bool ShowGridTaskRunning(const IRef<ITask>& ATask) {
  const TTaskStatus s = ATask->GetStatus();
  return s == TTaskStatus::WaitingToRun || s == TTaskStatus::Running || s == TTaskStatus::WaitingForChildren;
}

}  // namespace ZvShowGridTasks

using namespace ZvShowGridTasks;

// ---------------------------------------------------------------------------
// The SQL data

class TZvDBShowGrid::TZvEvalSQLExprTask : public TShowGridTask {
 public:
  TZvEvalSQLExprTask(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AApp,
                     const UnicodeString& AMaster, const IRef<IZvProfiler>& AProfiler, const TShowGridRunInputs& AInputs)
      : TShowGridTask(AInfo, AApp, AMaster, ptExecuting, AProfiler, u"TZvEvalSQLExprTask"), fInputs(AInputs) {}
  // The run's own copy of the result; nil when no statement ran.
  TShowGridSQLDataRef GetSQLData() {
    // The lock covers the copying, so Work cannot replace the data meanwhile. Each call makes a
    // new clone, which stays valid after the task is released.
    std::lock_guard lock(fLock);
    if (!fSQLData) return nullptr;
    return TShowGridSQLDataRef(static_cast<TZvParameters*>(fSQLData->Clone()));
  }

 protected:
  void Work() override {
    {
      std::lock_guard lock(fLock);
      // Emptied first, so a failed or cancelled execution leaves nil and not an earlier result.
      fSQLData.reset();
    }
    const UnicodeString expr = fInputs.Definition->GetSQLExpr();
    std::unique_ptr<TZvParameters> result;
    // If the context cannot be had, the exception ends Work here, the result stays nil, and the
    // run goes on without SQL data.
    IRef<IZvContext> context = GetContext();
    // The business object takes precedence over the data set. With neither, no statement is
    // executed.
    if (fInputs.LinkBO)
      TZvSQLExpr::Exec(fInputs.LinkBO, expr, result, context, fInputs.ValueCrossCache);
    else if (fInputs.LinkDataSet)
      TZvSQLExpr::Exec(fInputs.LinkDataSet, expr, result, context, fInputs.ValueCrossCache);
    if (result) {
      // The lock is taken only for handing over the finished result, not while the statement
      // executes.
      std::lock_guard lock(fLock);
      fSQLData = std::move(result);
    }
  }

 private:
  TShowGridRunInputs fInputs;
  std::mutex fLock;
  std::unique_ptr<TZvParameters> fSQLData;
};

// ---------------------------------------------------------------------------
// A row or column condition

class TZvDBShowGrid::TZvEvaluateConditionTask : public TShowGridTask {
 public:
  TZvEvaluateConditionTask(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AApp,
                           const UnicodeString& AMaster, const IRef<IZvProfiler>& AProfiler,
                           const TShowGridRunInputs& AInputs, TShowGridSQLDataRef ASQLData, const UnicodeString& ACondition,
                           int AIndex, TZvEvaluateConditionsTaskType AType)
      : TShowGridTask(AInfo, AApp, AMaster, ptExecuting, AProfiler, u"TZvEvaluateConditionsTask"),
        fInputs(AInputs),
        fSQLData(std::move(ASQLData)),
        fCondition(ACondition),
        fIndex(AIndex),
        fTaskType(AType) {}

 protected:
  void Work() override {
    TShowGridEvaluatorScope eval(ShowGridTaskContext([this] { return GetContext(); }), fApp, fInputs.ValueCrossCache);
    TZvEvaluationConditionResult result = ZvECRError;
    // Checked again after the evaluator is set up, because the evaluation is the part that can
    // take long.
    if (Canceled()) return;
    // A failure of any kind becomes the state ZvECRError, which is then sent. If it got through to
    // DoExec, the grid would receive no state for this row or column.
    try {
      if (fInputs.LinkBO)
        result = ShowGridStateOf(eval.Evaluator.EvalCondition(fInputs.LinkBO, fSQLData.get(), fCondition));
      else if (fInputs.LinkDataSet)
        result = ShowGridStateOf(eval.Evaluator.EvalCondition(fInputs.LinkDataSet, fSQLData.get(), fCondition));
    } catch (...) {
      result = ZvECRError;
    }
    // Cancelled while evaluating: the grid has moved on to another record,
    // and its next run's state must not be overwritten by this one.
    if (Canceled()) return;
    // The record can live on the stack because the request returns only after the grid has handled
    // it.
    TZvActualDataStateRec rec{fTaskType, fIndex, result};
    ZvSendShowGridRequest(fInputs.GridHandle, sgrSetState, &rec);
  }

 private:
  TShowGridRunInputs fInputs;
  TShowGridSQLDataRef fSQLData;
  UnicodeString fCondition;
  int fIndex;
  TZvEvaluateConditionsTaskType fTaskType;
};

// ---------------------------------------------------------------------------
// Which constant texts are shown

class TZvDBShowGrid::TZvCorrectGridSizeTask : public TShowGridTask {
 public:
  TZvCorrectGridSizeTask(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AApp,
                         const UnicodeString& AMaster, const IRef<IZvProfiler>& AProfiler, const TShowGridRunInputs& AInputs,
                         TShowGridSQLDataRef ASQLData)
      : TShowGridTask(AInfo, AApp, AMaster, ptExecuting, AProfiler, u"TZvCorrectGridSizeTask"),
        fInputs(AInputs),
        fSQLData(std::move(ASQLData)) {}
  // Returns a copy under the lock. It is empty when Work left before publishing.
  TZvCellShowInfo GetCellShow() {
    std::lock_guard lock(fLock);
    return fCellShow;
  }

 protected:
  void Work() override {
    TShowGridEvaluatorScope eval(ShowGridTaskContext([this] { return GetContext(); }), fApp, fInputs.ValueCrossCache);
    auto gui = ZvQueryExtension<IZvGUIServicesACe>(fApp);
    // The sizes are worked out only for a business object and only if the application asks for
    // adjusted controls. Otherwise the published information stays empty.
    if (!fInputs.LinkBO || !gui || !gui->AdjustControlsNeeded()) return;
    TZvGridSizeInfoRec size;
    if (ZvSendShowGridRequest(fInputs.GridHandle, sgrSizeInfo, &size) == 0) return;
    // Indexed by column first and then by row. A negative count from the grid is treated as zero.
    TZvCellShowInfo show(std::max(size.ColCount, 0));
    auto publish = [&] {
      std::lock_guard lock(fLock);
      fCellShow = show;
    };
    for (int c = size.FixedCols; c < size.ColCount; ++c) {
      // The column starts with every row set to false, so rows that a break or continue leaves out
      // count as not shown.
      show[c].assign(std::max(size.RowCount, 0), false);
      if (Canceled()) break;
      TZvEvaluationConditionResult colState;
      if (!ShowGridAskState(fInputs.GridHandle, evttCol, c, colState)) break;
      // Only a column whose condition is true is examined; false, error and protection leave it
      // hidden.
      if (colState != ZvECRTrue) continue;
      bool stop = false;
      for (int r = size.FixedRows; r < size.RowCount; ++r) {
        if (Canceled()) {
          stop = true;
          break;
        }
        const UnicodeString condition = fInputs.Definition->GetCellCondition(r, c);
        TZvEvaluationConditionResult rowState;
        if (!ShowGridAskState(fInputs.GridHandle, evttRow, r, rowState)) {
          stop = true;
          break;
        }
        // Type 0 is the constant text, which a cell task outputs unchanged. Its own condition is
        // evaluated only if the row is true as well, which saves evaluations.
        bool shown = fInputs.Definition->GetCellType(r, c) == 0 && rowState == ZvECRTrue;
        if (shown) {
          TZvEvaluationConditionResult cell = ZvECRError;
          try {
            cell = ShowGridStateOf(eval.Evaluator.EvalCondition(fInputs.LinkBO, fSQLData.get(), condition));
          } catch (...) {
          }
          // Only a clear false hides the text. A condition that fails keeps ZvECRError, so the
          // text stays visible and its place is kept.
          shown = cell != ZvECRFalse;
        }
        show[c][r] = shown;
      }
      // The breaks above leave only the row loop; this one carries the stop out of the column
      // loop.
      if (stop) break;
    }
    // Also reached after an early stop, so the columns examined so far are published.
    publish();
  }

 private:
  TShowGridRunInputs fInputs;
  TShowGridSQLDataRef fSQLData;
  std::mutex fLock;
  TZvCellShowInfo fCellShow;
};

// ---------------------------------------------------------------------------
// One cell

class TZvDBShowGrid::TZvCalculateCellTask : public TShowGridTask {
 public:
  TZvCalculateCellTask(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AApp,
                       const UnicodeString& AMaster, const IRef<IZvProfiler>& AProfiler, const TShowGridRunInputs& AInputs,
                       bool AGridCanEdit, TZvShowGridEditStyle AEditStyle, TShowGridSQLDataRef ASQLData, int ARow, int ACol,
                       TZvEvaluationConditionResult AEvaluateField, bool AHasAggregate)
      : TShowGridTask(AInfo, AApp, AMaster, ptExecuting, AProfiler, u"TZvCalculateCellTask"),
        fInputs(AInputs),
        fGridCanEdit(AGridCanEdit),
        fGridEditStyle(AEditStyle),
        fSQLData(std::move(ASQLData)),
        fRow(ARow),
        fCol(ACol),
        fEvaluateField(AEvaluateField),
        fHasAggregate(AHasAggregate) {}

 protected:
  // The one way a cell's result reaches the grid: position, state and text travel in one record,
  // so they cannot get out of step.
  void SendCellData(TZvEvaluationConditionResult AState, const UnicodeString& AText) {
    TWMZvSetDataRec rec{fRow, fCol, AState, AText};
    ZvSendShowGridRequest(fInputs.GridHandle, sgrSetCell, &rec);
  }

  UnicodeString EvaluateObjectExpression(const UnicodeString& AExpression, const UnicodeString& ADisplayFormat,
                                         TZvObjectEvaluator& AEvaluator) {
    // The only caller tests LinkBO before the call, so the assertion states a precondition.
    ZRL_ASSERT(fInputs.LinkBO);
    // In definition mode the formula itself is shown and nothing is evaluated.
    if (fGridEditStyle == sgesShowDefinition) return Format(SZvShowGridExprDef, {AExpression});
    const UnicodeString mask = ADisplayFormat.empty() ? UnicodeString(SZvShowGridDefaultMask) : ADisplayFormat;
    UnicodeString text;
    // The display mask is always filled by now: the cell's own format or, if that is empty, the
    // default mask.
    AEvaluator.EvalDisplayWithDateTimeOption(fInputs.LinkBO, fSQLData.get(), AExpression, mask).ResultString(text);
    return text;
  }

  void Work() override {
    // A protected row or column settles the cell before a context, a channel or an expression is
    // touched, so the protected value is not computed at all.
    if (fEvaluateField == ZvECRDataProtection) {
      SendCellData(ZvECRDataProtection, SZvShowGridProtected);
      return;
    }
    TShowGridEvaluatorScope eval(ShowGridTaskContext([this] { return GetContext(); }), fApp, fInputs.ValueCrossCache);
    TZvShowGridDefinition& d = *fInputs.Definition;
    const UnicodeString data = d.GetCellData(fRow, fCol);
    const int type = d.GetCellType(fRow, fCol);
    UnicodeString text;
    // The cell's own condition counts for readers and in values mode. An editor in another mode
    // keeps the state given by the run, so cells that would be hidden can still be seen and
    // edited.
    if (fInputs.LinkBO && (!fGridCanEdit || fGridEditStyle == sgesShowValues))
      fEvaluateField =
          ShowGridStateOf(eval.Evaluator.EvalCondition(fInputs.LinkBO, fSQLData.get(), d.GetCellCondition(fRow, fCol)));
    if (Canceled()) return;
    // An unknown type is traced and nothing is sent, so this task does not change the grid's entry
    // for the cell.
    if (type < 0 || type > 4) {
      ZRLSystem::ODSD(u"TZvCalculateCellTask: unknown cell type %d", {type});
      return;
    }
    // Only a true cell gets a text. A false or failed condition is still sent below, with an empty
    // text.
    if (fEvaluateField == ZvECRTrue) {
      try {
        switch (type) {
          case 0: text = data; break;
          case 1:
            if (fGridEditStyle == sgesShowDefinition)
              text = Format(SZvShowGridFieldDef, {data});
            else if (auto* view = dynamic_cast<TZvDataSetToEvaluator*>(fInputs.LinkDataSet.get()))
              text = view->GetProtectedDisplayText(data);
            else if (fInputs.LinkDataSet)
              text = fInputs.LinkDataSet->GetFieldDisplayText(data);
            break;
          case 2:
            if (fInputs.LinkBO) text = EvaluateObjectExpression(data, d.GetCellDisplayFormat(fRow, fCol), eval.Evaluator);
            break;
          case 3:
            // Without an aggregate manager the cell stays true with an empty text. With one, the
            // grid computes the value on its own thread, and this task waits for the answer.
            if (fHasAggregate) {
              TZvCalculateCellTaskGet get{data, d.GetCellDisplayFormat(fRow, fCol),
                                          ZvShowGridAggregateName(d.GetCellAggregateFunction(fRow, fCol)), u""};
              // A refusal leaves the cell as the grid shows it.
              if (ZvSendShowGridRequest(fInputs.GridHandle, sgrAggregateText, &get) == 0) return;
              text = get.Result;
            }
            break;
          case 4:
            if (fGridEditStyle == sgesShowDefinition) {
              text = Format(SZvShowGridExprDef, {data});
            } else if (fInputs.LinkDataSet) {
              const UnicodeString display = d.GetCellDisplayFormat(fRow, fCol);
              const UnicodeString mask = display.empty() ? UnicodeString(SZvShowGridDefaultMask) : display;
              const UnicodeString extra = eval.ExtraChannel();
              // Tied to the scope, so the extra channel is dropped even when the evaluation
              // throws.
              TZvScopeExit atEnd([&] { eval.DropExtra(extra); });
              eval.Evaluator.EvalDisplayWithDateTimeOption(fInputs.LinkDataSet, fSQLData.get(), data, mask)
                  .ResultString(text);
            }
            break;
        }
      } catch (const ETCPDisconnected&) {
        // The specific handlers must stand before the general one. A lost connection is passed on
        // to DoExec and nothing is sent, since it says nothing about this cell.
        throw;
      } catch (const EDataProtection&) {
        // Protection met during evaluation replaces the text only; the state stays true. That
        // differs from the protected row or column at the top, which is sent as
        // ZvECRDataProtection.
        text = SZvShowGridProtected;
      } catch (const Exception&) {
        fEvaluateField = ZvECRError;
      }
    }
    // A cancelled run must not write into the grid, whose store may already belong to the next
    // record.
    if (!Canceled()) SendCellData(fEvaluateField, text);
  }

 private:
  TShowGridRunInputs fInputs;
  bool fGridCanEdit;
  TZvShowGridEditStyle fGridEditStyle;
  TShowGridSQLDataRef fSQLData;
  int fRow, fCol;
  TZvEvaluationConditionResult fEvaluateField;
  bool fHasAggregate;
};

// ---------------------------------------------------------------------------
// The run

class TZvDBShowGrid::TZvActualizeDataTask : public TShowGridTask {
 public:
  // Everything the run needs from the grid is read here through AGrid, which is not kept. The
  // constructor must therefore run where the grid may be accessed directly. The pool type ptMain
  // is what the grid's IsBusy counts.
  TZvActualizeDataTask(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AApp,
                       const UnicodeString& AMaster, TZvDBShowGrid* AGrid, const IRef<IZvProfiler>& AProfiler)
      : TShowGridTask(AInfo, AApp, AMaster, ptMain, AProfiler, u"TZvActualizeDataTask"), fInfo(AInfo) {
    fInputs.ValueCrossCache = IRef<IZvValueCrossCache>(MakeObj<TZvValueCrossCache>());
    fInputs.GridHandle = AGrid->Handle();
    // The tasks work on this copy, so a definition chosen during the run does not change the rows
    // and columns they loop over.
    fInputs.Definition = std::make_shared<TZvShowGridDefinition>();
    fInputs.Definition->Assign(AGrid->Definition());
    // The readers make the containers on first touch: made here, before
    // the tasks share the clone, every later access only reads.
    fInputs.Definition->GetColWidths(0);
    fInputs.Definition->GetColCondition(0);
    fInputs.Definition->GetRowCondition(0);
    fInputs.Definition->GetCellType(0, 0);
    if (IRef<IZvBusinessObject> bo = AGrid->BusinessObject())
      fInputs.LinkBO = Supports<IZvBusinessObject>(ZvCreateLinkBusinessObject(bo, fInputs.GridHandle));
    if (TDataSet* ds = AGrid->GetDataSet())
      fInputs.LinkDataSet = IRef<IZvDataSetToEvaluator>(MakeObj<TZvDataSetToEvaluator>(ds, fInputs.GridHandle));
    // Taken once, so all cells of the run are calculated in the same mode even if the grid's mode
    // changes meanwhile.
    fGridCanEdit = AGrid->CanEdit();
    fGridEditStyle = AGrid->EditStyle();
    fHasAggregate = AGrid->GridAggregateManager() != nullptr;
    // SendMessage returns only after the window has handled the notification, so the grid has seen
    // it before the task can be started.
    SendMessageW(fInputs.GridHandle, WM_ZV_SHOWGRIDNOTIFY, 0, 0);
  }

 protected:
  // The stages run one after another: SQL data, row and column conditions, cells, sizes. Within
  // the condition and cell stages the tasks run side by side. Each stage reads what the earlier
  // ones produced, so their order must be kept.
  void Work() override {
    SendMessageW(fInputs.GridHandle, WM_ZV_SHOWGRIDNOTIFY, 0, 4);
    // The SQL data first: every condition and expression reads it.
    auto sqlTask = MakeObj<TZvEvalSQLExprTask>(fInfo, fApp, GetMasterIdentification(), fProfilerRef, fInputs);
    // The same task is held twice: as ITask for the pool and with its own type for reading the
    // result.
    IRef<ITask> sql(sqlTask.get());
    Pool()->AddAndStart(sql);
    for (;;) {
      // Cancelling the run does not by itself end the wait for a sub-task, so the run passes it on
      // and leaves.
      if (Canceled()) {
        sql->Cancel();
        return;
      }
      // Waits in rounds instead of until the end, so a cancellation is noticed while the statement
      // is still executing.
      sql->Wait(kShowGridWaitRound);
      if (!ShowGridTaskRunning(sql)) break;
    }
    // Nil if there was no statement or it failed. The later tasks then evaluate with a null
    // pointer for the SQL data.
    TShowGridSQLDataRef sqlData = sqlTask->GetSQLData();
    sql = nullptr;
    sqlTask = nullptr;
    EvaluateConditions(sqlData);
    if (Canceled()) return;

    std::vector<IRef<ITask>> cells;
    bool completed = true;
    TZvShowGridDefinition& d = *fInputs.Definition;
    const int rows = d.GetRowCount(), cols = d.GetColCount();
    for (int r = 0; r < rows && completed; ++r) {
      TZvEvaluationConditionResult rowState;
      // The states come from the grid, where the condition tasks have put them, so this loop must
      // follow EvaluateConditions.
      if (!ShowGridAskState(fInputs.GridHandle, evttRow, r, rowState) || Canceled()) {
        completed = false;
        break;
      }
      // A reader gets no tasks for hidden rows: of 10 rows with 4 columns, 3 false rows leave 28
      // cells instead of 40. An editor gets every cell.
      if (!fGridCanEdit && rowState == ZvECRFalse) continue;
      for (int c = 0; c < cols; ++c) {
        TZvEvaluationConditionResult colState;
        if (Canceled() || !ShowGridAskState(fInputs.GridHandle, evttCol, c, colState)) {
          // Leaves the column loop only; the completed flag in the row loop's condition ends the
          // outer one.
          completed = false;
          break;
        }
        if (!fGridCanEdit && colState == ZvECRFalse) continue;
        // Protection of either the row or the column wins. Every other combination starts as true,
        // so an editor also gets the cell calculated when a row is false or in error.
        const TZvEvaluationConditionResult initial =
            rowState == ZvECRDataProtection || colState == ZvECRDataProtection ? ZvECRDataProtection : ZvECRTrue;
        IRef<ITask> cell(MakeObj<TZvCalculateCellTask>(fInfo, fApp, GetMasterIdentification(), fProfilerRef, fInputs,
                                                        fGridCanEdit, fGridEditStyle, sqlData, r, c, initial,
                                                        fHasAggregate)
                             .get());
        Pool()->AddAndStart(cell);
        if (Canceled()) {
          // This cell is not in the list yet, so CancelTasks below would miss it.
          cell->Cancel();
          completed = false;
          break;
        }
        cells.push_back(cell);
      }
    }
    if (!completed) {
      // The cells already started are cancelled, since the run leaves without waiting for them.
      CancelTasks(cells);
      return;
    }
    WaitForTasks(cells, kShowGridWaitRound);
    // After a wait that ended early, some cells may still be running; they must not go on beyond
    // the run.
    CancelTasks(cells);
    if (Canceled()) return;
    // Last stage, because it asks the grid for the row and column states again and its result is
    // applied to the finished grid.
    auto sizeTask = MakeObj<TZvCorrectGridSizeTask>(fInfo, fApp, GetMasterIdentification(), fProfilerRef, fInputs,
                                                    sqlData);
    IRef<ITask> size(sizeTask.get());
    Pool()->AddAndStart(size);
    for (;;) {
      if (Canceled()) {
        size->Cancel();
        return;
      }
      size->Wait(kShowGridWaitRound);
      if (!ShowGridTaskRunning(size)) break;
    }
    TZvCorrectSize correct{sizeTask->GetCellShow()};
    // Sent even when the size task published nothing; the grid then receives an empty list.
    ZvSendShowGridRequest(fInputs.GridHandle, sgrCorrectSize, &correct);
  }

  void DoFinished() override {
    // Tells the grid how the run ended, with 3 after a cancellation and 2 otherwise. A run that
    // failed with an exception also reports 2, because DoExec swallowed it.
    SendMessageW(fInputs.GridHandle, WM_ZV_SHOWGRIDNOTIFY, 0, Canceled() ? 3 : 2);
  }

 private:
  IRef<IZvThreadPoolACe> Pool() { return ZvGetExtension<IZvThreadPoolACe>(fApp); }

  // Starts one task per row and column and waits until they have sent their states to the grid.
  // Without a link there is nothing to evaluate against, so no state is sent.
  void EvaluateConditions(const TShowGridSQLDataRef& ASQLData) {
    TZvProfilerScope scope(fProfilerRef, fLabel, u"EvaluateConditions");
    if (!fInputs.LinkBO && !fInputs.LinkDataSet) return;
    std::vector<IRef<ITask>> tasks;
    try {
      TZvShowGridDefinition& d = *fInputs.Definition;
      // Starts the tasks of one kind. It returns false after a cancellation, so that no column
      // tasks follow the rows.
      auto make = [&](TZvEvaluateConditionsTaskType AType, int ACount) {
        for (int i = 0; i < ACount; ++i) {
          const UnicodeString condition = AType == evttRow ? d.GetRowCondition(i) : d.GetColCondition(i);
          IRef<ITask> t(MakeObj<TZvEvaluateConditionTask>(fInfo, fApp, GetMasterIdentification(), fProfilerRef,
                                                           fInputs, ASQLData, condition, i, AType)
                            .get());
          Pool()->AddAndStart(t);
          // Stored before the cancellation check, so a task started last is covered by CancelTasks
          // as well.
          tasks.push_back(t);
          if (Canceled()) {
            t->Cancel();
            return false;
          }
        }
        return true;
      };
      if (make(evttRow, d.GetRowCount())) make(evttCol, d.GetColCount());
      WaitForTasks(tasks, kShowGridWaitRound);
    } catch (const Exception& e) {
      ZRLSystem::ODSD(UnicodeString(fLabel) + u": Except = %s", {e.Message()});
    }
    // Outside the try block, so tasks already started are cancelled too when starting or waiting
    // fails.
    CancelTasks(tasks);
  }

  TZvContextSupportingInfo fInfo;
  TShowGridRunInputs fInputs;
  bool fGridCanEdit = false;
  TZvShowGridEditStyle fGridEditStyle = sgesShowValues;
  bool fHasAggregate = false;
};

// Creates the run but does not start it; that is left to the caller. The grid's identification
// becomes the master identification, which the run passes on to its sub-tasks.
IRef<ITask> ZvNewShowGridRun(const TZvContextSupportingInfo& AInfo, const IRef<IZvApplicationContext>& AAppContext,
                             TZvDBShowGrid* AGrid, const IRef<IZvProfiler>& AProfiler) {
  return IRef<ITask>(MakeObj<TZvDBShowGrid::TZvActualizeDataTask>(AInfo, AAppContext,
                                                                  AGrid->GetIdentificationToThread(), AGrid, AProfiler)
                         .get());
}
