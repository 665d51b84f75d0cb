/*
 * Runs the SQL of entities and of persist actions on commands that the session supplies under text
 * keys. The entity routines share one frame that expands the class's template, runs a callback on
 * the command and closes it. Actions paste their text parameters into the statement, run inside
 * Transaction::Run and gather their rows in one buffer. An executed action that still has rows
 * when its size budget is spent leaves its command open, held by the session under an identifier,
 * while prepared and batch actions close theirs before returning. Failures of actions are logged
 * and rethrown.
 */
#include "Backend.Db.Sql.h"

#include <exception>

#include "StringList.h"
#include "iBusinessStructure.h"
#include "iPerformance.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "iProfiler.h"
#include "uRepObj.h"

// The column's declared type picks the getter, because the buffer has a separate one for each
// type. AIndex is not checked here and must name an existing column.
Variant RowBufferValueToVariant(TZvCustomRowBuffer* ABuffer, int32_t AIndex) {
  switch (ABuffer->Structure().Fields(AIndex).fDataType) {
    case dtString: return Variant(ABuffer->GetStrData(AIndex));
    case dtInteger: return Variant(ABuffer->GetIntData(AIndex));
    case dtFloat: return Variant(ABuffer->GetFloatData(AIndex));
    // The blob's own bytes: the slot of an out-of-row column holds only
    // its size and reference bytes, whatever the blob holds.
    case dtVarBytes: return VarArrayFromBytes(ABuffer->GetBlobData(AIndex));
    case dtMemo: return Variant(ABuffer->GetMemoData(AIndex));
    case dtInt64: return Variant(ABuffer->GetInt64Data(AIndex));
    default: return Variant();
  }
}

// Appends rows until the command is at its end or the budget is passed, and returns true when an
// unread row remains. A budget of 0 or less sets no limit here, so a caller that means "read
// nothing" by a negative value must not get this far.
bool FetchActionRows(const IRef<IZvSQLCommand>& ACommand, TZvParamMultiRowsBuffer* ARows, int32_t ABudget) {
  bool more = false;
  int64_t total = 0;
  while (!ACommand->GetEOF()) {
    ARows->NewRow();
    ACommand->Fetch(ARows);
    total += ARows->GetDataSize();
    // Moves on before the budget is tested, so that "more" tells whether a row follows the one
    // just stored. Testing first would leave it describing the row already fetched.
    more = ACommand->Next();
    // The row that passes the budget is kept. With a budget of 100 and reported sizes of 60 and
    // 60, the totals are 60 and 120, so the loop stops after two rows; a single row of 500 is
    // still delivered whole.
    if (ABudget > 0 && total > ABudget) break;
  }
  return more;
}

// With the check on, just a count of 1 passes. A count of 0 gets the "no row" message and any
// other count, 2 or a negative one alike, the "many rows" message. AParams may be null.
void CheckBatchResult(bool ACheck, int32_t ARowsAffected, TZvParamRowBuffer* AParams) {
  if (!ACheck || ARowsAffected == 1) return;
  ZvError e(ZvErrBatchRowsAffected, ARowsAffected == 0 ? SZvBatchNoRowAffected : SZvBatchManyRowsAffected,
            esSerious);
  // Adds the object's identifier to the error when the parameters have an "OBJID" column; a null
  // row or a missing column gives -1 and leaves the error without it.
  int32_t i = AParams ? AParams->Structure().FindField(u"OBJID") : -1;
  if (i >= 0) e.SetExtendedText(AParams->GetStrData(i));
  throw e;
}

// Drops an exception thrown by the rollback itself, so that the failure the caller is already
// handling is the one that gets reported.
void Transaction::RollbackKeepingFailure(const IRef<IZvBackendDBConnection>& AConnection) {
  try {
    AConnection->Rollback();
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Entity SQL

namespace {

// Closes the command on every way out.
class TCloseCommand {
 public:
  explicit TCloseCommand(IRef<IZvSQLCommand> ACommand) : fCommand(std::move(ACommand)) {}
  // Declared noexcept(false) because destructors are noexcept by default, and a failing Close on
  // the normal way out would then end the program instead of reaching the caller.
  ~TCloseCommand() noexcept(false) {
    // More exceptions in flight than at construction means this scope is being unwound, where a
    // second exception would terminate the program, so a failure of Close is dropped. Comparing
    // with the stored count and not with 0 keeps this right when the object is created during
    // another unwinding.
    if (std::uncaught_exceptions() > fUncaught) {
      try {
        fCommand->Close();
      } catch (...) {
      }
    } else {
      fCommand->Close();
    }
  }
  TCloseCommand(const TCloseCommand&) = delete;
  TCloseCommand& operator=(const TCloseCommand&) = delete;

 private:
  IRef<IZvSQLCommand> fCommand;
  int fUncaught = std::uncaught_exceptions();
};

// The class's extra fields, each name checked before it may enter SQL.
IRef<IRc<TZvBOExtraFieldsDescriptor>> CheckedExtraFields(const IRef<ISession>& ASession,
                                                        const TGUID& APersistClassId) {
  IRef<IRc<TZvBOExtraFieldsDescriptor>> extra = ASession->GetExtraFieldsDescriptor(APersistClassId);
  if (extra && extra->Get())
    for (TZvParameter* p : *extra->Get()->BOExtraFields())
      if (!CFxStructure::ValidateNameForSQL(p->Name()))
        throw TError(Format(SZvInvalidExtraField, {p->Name(), ZRLGuid::Pack(APersistClassId)}));
  return extra;
}

// Selects which of the three placeholders a template may contain. With all three false,
// RunEntitySQL neither loads the extra fields nor scans the text.
struct TPlaceholders {
  bool Names = false, Values = false, Assignment = false;
};

// AText with the placeholders of the extra fields replaced.
UnicodeString ExpandTemplate(const UnicodeString& AText, const IRef<IRc<TZvBOExtraFieldsDescriptor>>& AExtra,
                             TPlaceholders AWhich) {
  // Without extra fields the chosen placeholders are still listed, with an empty text, so that
  // they vanish from the statement instead of reaching the database as "{FieldNames}".
  TZvBOExtraFieldsDescriptor* d = AExtra ? AExtra->Get() : nullptr;
  TStringList list;
  if (AWhich.Names) list.Add(u"{FieldNames}=" + (d ? d->FieldsAssociatedBy(u",") : UnicodeString()));
  if (AWhich.Values) list.Add(u"{FieldValues}=" + (d ? d->FieldsAssociatedBy(u",:") : UnicodeString()));
  if (AWhich.Assignment) list.Add(u"{FieldsAssignment}=" + (d ? d->FieldsForUpdate() : UnicodeString()));
  return ZvReplaceByList(AText, &list, false);
}

// The frame of the five entity routines: the session, the descriptor, the
// profiler scope, the extra fields when a placeholder needs them, the
// command of the key; ARun with the command, which is closed afterwards.
template <class T, class F>
T RunEntitySQL(const IRef<IContext>& AContext, const TGUID& APersistClassId, const char16_t* AKeyPrefix,
               const char16_t* AStep, UnicodeString TZvPersistSQLClassDescriptor::*ATemplate, TPlaceholders AWhich,
               F&& ARun) {
  IRef<ISession> session = AContext->GetSession();
  IRef<IRc<TZvPersistSQLClassDescriptor>> descriptor = session->GetPersistDescriptor(APersistClassId);
  UnicodeString packed = ZRLGuid::Pack(APersistClassId);
  TZvProfilerScope scope(TZvProfilerScope::IfEnabled(session->GetProfiler()), packed, AStep);
  IRef<IRc<TZvBOExtraFieldsDescriptor>> extra;
  // Runs on each call that uses a placeholder and before the command is requested, so a bad field
  // name raises its error before any SQL is built.
  if (AWhich.Names || AWhich.Values || AWhich.Assignment) extra = CheckedExtraFields(session, APersistClassId);
  // The prefix keeps the operations of one class apart: the same class yields "Load" plus its
  // packed GUID for loading and "Insert" plus the same GUID for inserting.
  UnicodeString key = AKeyPrefix + packed;
  // Captures by value, so the callback holds its own references to the descriptor and the extra
  // fields and does not depend on this frame.
  TZvSQLCommandPair pair = session->GetSQLCommand(key, [descriptor, extra, ATemplate, AWhich](bool& ADependsOnParams) {
    // The text depends on the class and its extra fields but not on the values of a call, which
    // are bound later, so the session is told that it does not vary with parameters.
    ADependsOnParams = false;
    const UnicodeString& text = descriptor->Get()->*ATemplate;
    return AWhich.Names || AWhich.Values || AWhich.Assignment ? ExpandTemplate(text, extra, AWhich) : text;
  });
  IRef<IZvSQLCommand> command = pair.Value;
  // Declared after the profiler scope and therefore destroyed before it, so the time spent closing
  // still falls inside the profiled step.
  TCloseCommand closer(command);
  return ARun(command);
}

// The first six characters of the command's text, upper-cased, are AWord.
// A template laid out on lines starts with a line break or an indent.
bool TextBeginsWith(const IRef<IZvSQLCommand>& ACommand, const char16_t* AWord) {
  // AWord must be upper-case and six letters long, as "UPDATE" and "DELETE" are. A text such as a
  // line break, two blanks and "update T" is trimmed, cut to "update" and matches.
  return UpperCase(ZvLeft(TrimLeft(ACommand->GetSQL()), 6)) == AWord;
}

[[noreturn]] void RaiseRecordChanged() { throw ZvError(ZvErrRecordChanged, SZvRecordChanged, esInformational); }

}  // namespace

IRef<IRc<TZvRowBuffer>> ExecuteLoadSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId,
                                       const UnicodeString& AObjId) {
  return RunEntitySQL<IRef<IRc<TZvRowBuffer>>>(
      AContext, APersistClassId, u"Load", u"Load", &TZvPersistSQLClassDescriptor::CmdSelect, {true, false, false},
      [&](const IRef<IZvSQLCommand>& ACommand) -> IRef<IRc<TZvRowBuffer>> {
        IRef<IRc<TZvRowBuffer>> row = TRc<TZvRowBuffer>::New(new TZvRowBuffer());
        // An object that is not found gives a null reference and no exception, so the caller has
        // to test the result before using the row.
        return ACommand->Load(AObjId, row->Get()) ? row : nullptr;
      });
}

void ExecuteInsertSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId,
                      const IRef<IRc<TZvInputRowBuffer>>& AParams) {
  // Names and values are both expanded, since an insert lists its columns and their parameters
  // separately. The callback returns an empty TVoid because the shared frame needs a value to
  // return.
  RunEntitySQL<TVoid>(AContext, APersistClassId, u"Insert", u"Insert", &TZvPersistSQLClassDescriptor::CmdInsert,
                      {true, true, false}, [&](const IRef<IZvSQLCommand>& ACommand) {
                        ACommand->BindServerInputParams(AParams->Get());
                        ACommand->Insert(AParams->Get());
                        return TVoid{};
                      });
}

void ExecuteUpdateSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId,
                      const IRef<IRc<TZvInputRowBuffer>>& AParams) {
  RunEntitySQL<TVoid>(AContext, APersistClassId, u"Update", u"Save", &TZvPersistSQLClassDescriptor::CmdUpdate,
                      {false, false, true}, [&](const IRef<IZvSQLCommand>& ACommand) {
                        ACommand->BindServerInputParams(AParams->Get());
                        // A false result means a changed or vanished record just when the
                        // statement is a plain UPDATE. A template that starts with another word,
                        // such as a procedure call, may report false without that meaning, so it
                        // passes silently.
                        if (!ACommand->Save(AParams->Get()) && TextBeginsWith(ACommand, u"UPDATE"))
                          RaiseRecordChanged();
                        return TVoid{};
                      });
}

void ExecuteDeleteSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId, const UnicodeString& AObjId,
                      int32_t AObjVer) {
  RunEntitySQL<TVoid>(AContext, APersistClassId, u"Delete", u"Delete", &TZvPersistSQLClassDescriptor::CmdDelete, {},
                      [&](const IRef<IZvSQLCommand>& ACommand) {
                        // The same rule as for the update, here with DELETE: a template that
                        // performs the deletion by some other statement does not raise the
                        // record-changed error.
                        if (!ACommand->Delete(AObjId, AObjVer) && TextBeginsWith(ACommand, u"DELETE"))
                          RaiseRecordChanged();
                        return TVoid{};
                      });
}

int32_t ExecuteCountSQL(const IRef<IContext>& AContext, const TGUID& APersistClassId) {
  // Reuses the template that selects all identifiers and lets the command work out the number, so
  // the descriptor needs no separate counting text for this.
  return RunEntitySQL<int32_t>(AContext, APersistClassId, u"Count", u"ObjectCount",
                               &TZvPersistSQLClassDescriptor::CmdAllIDs, {},
                               [&](const IRef<IZvSQLCommand>& ACommand) { return ACommand->GetObjectCount(); });
}

// ---------------------------------------------------------------------------
// Persist actions

namespace {

// Builds the profiler's step name: prefix "Execute?" and code 12 give "Execute?O12" for an item
// with an object identifier and "Execute?C12" for one without.
UnicodeString ActionStep(const char16_t* APrefix, const TActionItem& AItem) {
  return APrefix + UnicodeString(AItem.ObjId.GetIsJust() ? u"O" : u"C") + IntToStr(AItem.Code);
}

// Null when the item has no parameters, which callers must allow for. The pointer is borrowed and
// stays valid while the item keeps its reference.
TZvInputRowBuffer* ParamsOf(const TActionItem& AItem) { return AItem.Params ? AItem.Params->Get() : nullptr; }

// The start tick of a run the profiling log may report, when it is active.
struct TProfilingWatch {
  // Must stay declared before Start, whose initializer reads it. The state is sampled once, so a
  // log switched on during a run does not report an elapsed time measured from 0.
  bool Active = ZvProfilingLog().GetActive();
  uint32_t Start = Active ? CFxPerformance::GetTickCount() : 0;
  void Report(const IRef<IZvSQLCommand>& ACommand, const TActionItem& AItem) const {
    if (!Active) return;
    // Unsigned subtraction stays right when the tick counter wraps: a start of 4294967290 and an
    // end of 10 give 16.
    uint32_t elapsed = CFxPerformance::GetTickCount() - Start;
    TZvProfilingLog& log = ZvProfilingLog();
    if (elapsed >= log.Threshold())
      log.WriteProfileEvent(logDebug, ACommand->GetSQL(), elapsed, AItem.PersistClassId, AItem.Code,
                            AItem.ObjId.GetIsJust());
  }
};

IRef<IRc<TZvParamMultiRowsBuffer>> NewRows() { return TRc<TZvParamMultiRowsBuffer>::New(new TZvParamMultiRowsBuffer()); }

// New rows, the bound parameters and the body in the implicit transaction
// (none for a select): the run shared by executing and preparing.
TActionResult RunAction(const IRef<IContext>& AContext, const IRef<IZvSQLCommand>& ACommand, TZvInputRowBuffer* AParams,
                        const std::function<TActionResult(const IRef<IRc<TZvParamMultiRowsBuffer>>&)>& ABody) {
  IRef<IRc<TZvParamMultiRowsBuffer>> rows = NewRows();
  // Binding precedes the transaction, so a failure here happens before Transaction::Run has been
  // entered for this action.
  ACommand->BindServerInputParams(AParams);
  bool readOnly = ACommand->GetIsSelectSQL();
  return Transaction::Run<TActionResult>(AContext, [&] { return ABody(rows); }, readOnly);
}

}  // namespace

TZvSQLCommandPair GetCommandForAction(const IRef<ISession>& ASession, const TActionItem& AItem,
                                      const UnicodeString& AKey) {
  IRef<IRc<TZvPersistSQLClassDescriptor>> descriptor = ASession->GetPersistDescriptor(AItem.PersistClassId);
  // The item is captured by value, so the callback reads its own copy of the parameter reference
  // and codes.
  TZvSQLCommandPair pair = ASession->GetSQLCommand(AKey, [descriptor, AItem](bool& ADependsOnParams) {
    TZvPersistSQLClassDescriptor* d = descriptor->Get();
    // One code can stand for two statements: an item with an object identifier uses the object
    // action of that code, any other item the class action.
    UnicodeString sql = AItem.ObjId.GetIsJust() ? d->GetCmdObjectAction(AItem.Code) : d->GetCmdClassAction(AItem.Code);
    TStringList textParams;
    bool any = false;
    if (TZvInputRowBuffer* params = ParamsOf(AItem)) {
      for (int32_t i = 0; i < params->Structure().FieldCount(); ++i) {
        const TZvRowBufferField& f = params->Structure().Fields(i);
        // Just names that start with "@" and have something after it are text parameters, pasted
        // into the statement; the rest are left for binding. "@{SQL}" loses its "@" and so
        // replaces the placeholder "{SQL}".
        if (f.fFieldName.size() <= 1 || f.fFieldName[0] != u'@') continue;
        ZRL_ASSERT(f.fDataType == dtString);
        // A parameter with an empty text thus puts one blank in place of its placeholder, and the
        // placeholder itself does not stay in the statement.
        UnicodeString value = params->GetStrData(i);
        // An empty value would remove the entry.
        textParams.SetValues(ZRLString::Trim(f.fFieldName, u"@"), value.empty() ? UnicodeString(u" ") : value);
        any = true;
      }
    }
    // Tells the session that this text was built from the values of this one item, so a command
    // made from it does not fit another item that merely has the same key.
    ADependsOnParams = any;
    // One pass: a pasted value is never scanned for placeholders again.
    return any ? ZvReplaceByList(sql, &textParams, false) : sql;
  });
  // Positions remembered for an earlier parameter row may not fit this one, so an item that marks
  // its parameters as unstable has them looked up anew.
  if (AItem.UnstableInputParameters) pair.Value->ClearInputParametersIndexCache();
  return pair;
}

TActionResult ExecuteActionSQL(const IRef<IContext>& AContext, const TActionItem& AItem) {
  TProfilingWatch watch;
  IRef<ISession> session = AContext->GetSession();
  TZvProfilerScope scope(TZvProfilerScope::IfEnabled(session->GetProfiler()),
                         [&AItem] { return ZRLGuid::Pack(AItem.PersistClassId); },
                         [&AItem] { return ActionStep(u"Execute?", AItem); });
  // Needed twice: to get the command, and again to hold it when rows remain.
  UnicodeString key = u"Action" + AItem.Key(false);
  TZvSQLCommandPair pair = GetCommandForAction(session, AItem, key);
  IRef<IZvSQLCommand> command = pair.Value;
  TZvInputRowBuffer* params = ParamsOf(AItem);
  // Declared outside the try block because the body sets it and the handler must know whether the
  // command has already been handed to the session.
  UnicodeString holdId;
  TActionResult result;
  try {
    result = RunAction(AContext, command, params, [&](const IRef<IRc<TZvParamMultiRowsBuffer>>& rows) {
          command->Execute(params, rows->Get());
          // Holding happens just when unread rows remain after the budget. If all rows fit, holdId
          // stays empty and the command is closed below.
          if (FetchActionRows(command, rows->Get(), AItem.DataSizeLimit))
            holdId = session->HoldSQLCommand(key, AItem.PersistClassId, AItem.Code, AItem.ObjId, pair);
          // Fetching leaves the cursor on the last row read; readers of the result expect to start
          // at the first.
          rows->Get()->FirstRow();
          // Checked inside the transaction: a failed check leaves nothing
          // written unless the client holds the transaction.
          CheckBatchResult(AItem.CheckOneRowAffected, command->RowsAffected(), params);
          return TActionResult::Create(rows, command->RowsAffected(), command->GetIsSelectSQL(), AItem.DataSizeLimit,
                                       holdId);
        });
  } catch (const std::exception& e) {
    ZvErrorLog().LogException(e);
    // The client never hears of a command held before the failure.
    if (!holdId.empty()) session->ReleaseHoldSQLCommand(holdId);
    else command->Close();
    throw;
  }
  // A held command must stay open for the next page, which is why this routine closes by hand and
  // does not use TCloseCommand as the others do.
  if (holdId.empty()) command->Close();
  watch.Report(command, AItem);
  return result;
}

// Obtains an action's column structure without fetching rows or holding the command. It uses the
// same key as ExecuteActionSQL, so both ask the session for the same command.
TActionResult PrepareActionSQL(const IRef<IContext>& AContext, const TActionItem& AItem) {
  TProfilingWatch watch;
  IRef<ISession> session = AContext->GetSession();
  TZvSQLCommandPair pair = GetCommandForAction(session, AItem, u"Action" + AItem.Key(false));
  IRef<IZvSQLCommand> command = pair.Value;
  TZvInputRowBuffer* params = ParamsOf(AItem);
  TActionResult result;
  {
    // The inner block ends before the report, so the command is closed and the closing time
    // counted. When the handler below rethrows, this object closes the command during unwinding
    // and the original failure survives.
    TCloseCommand closer(command);
    try {
      result = RunAction(AContext, command, params, [&](const IRef<IRc<TZvParamMultiRowsBuffer>>& rows) {
            // The description is collected in a separate structure and then replaces that of the
            // rows buffer, so the buffer ends up with exactly the prepared columns.
            TZvRowBufferStructure structure(rows->Get());
            command->PrepareStructure(&structure, params);
            rows->Get()->Structure().Clear();
            rows->Get()->Structure().AssignFrom(structure);
            CheckBatchResult(AItem.CheckOneRowAffected, command->RowsAffected(), params);
            return TActionResult::Create(rows, command->RowsAffected(), command->GetIsSelectSQL(),
                                         AItem.DataSizeLimit, UnicodeString());
          });
    } catch (const std::exception& e) {
      ZvErrorLog().LogException(e);
      throw;
    }
  }
  watch.Report(command, AItem);
  return result;
}

namespace {

// The input row of a batch: the item's parameters, then one column per
// batch column holding a placeholder of its type and size.
void PrepareBatchInput(TZvInputRowBuffer& AInput, TZvInputRowBuffer* AParams, TZvBatchRowsBuffer& ABatch) {
  // Has to come first: the string placeholders below are sized from the maximum that this call
  // brings up to date.
  ABatch.UpdateMaxStrSize();
  AInput.Clear();
  // The item's own parameters must come before the batch columns, because CopyBatchRow finds the
  // latter by an offset equal to the number of parameters.
  if (AParams) AInput.Assign(AParams);
  for (int32_t i = 0; i < ABatch.Structure().FieldCount(); ++i) {
    const TZvRowBufferField& f = ABatch.Structure().Fields(i);
    switch (f.fDataType) {
      // Halving the size gives the number of two-byte characters: a MaxStrSize of 40 makes a
      // placeholder of 20 blanks, room enough for the longest text in the batch.
      case dtString: AInput.NewStrData(f.fFieldName, UnicodeString(static_cast<size_t>(f.MaxStrSize / 2), u' ')); break;
      case dtInteger: AInput.NewIntData(f.fFieldName, 0); break;
      case dtFloat: case dtDate: case dtTime: case dtDateTime: AInput.NewFloatData(f.fFieldName, 0, f.fDataType); break;
      case dtVarBytes: AInput.NewBlobData(f.fFieldName, TBytes()); break;
      case dtMemo: AInput.NewMemoData(f.fFieldName, UnicodeString()); break;
      case dtInt64: AInput.NewInt64Data(f.fFieldName, 0); break;
      // A column type added to the buffers needs a case here and in CopyBatchRow; until then a
      // batch that uses it stops at this assertion.
      default: ZRL_ASSERT(false);
    }
  }
}

// The batch's current row into the input's batch columns.
void CopyBatchRow(TZvBatchRowsBuffer& ABatch, TZvInputRowBuffer& AInput, int32_t AFirst) {
  for (int32_t i = 0; i < ABatch.Structure().FieldCount(); ++i) {
    // With three item parameters AFirst is 3, so batch column 0 goes to input column 3 and column
    // 1 to column 4. The parameters in columns 0 to 2 keep their values for each row.
    int32_t to = AFirst + i;
    switch (ABatch.Structure().Fields(i).fDataType) {
      case dtString: AInput.SetStrDataN(to, ABatch.GetStrDataN(i)); break;
      case dtInteger: AInput.SetIntDataN(to, ABatch.GetIntDataN(i)); break;
      case dtFloat: case dtDate: case dtTime: case dtDateTime: AInput.SetFloatDataN(to, ABatch.GetFloatDataN(i)); break;
      case dtVarBytes: AInput.SetBlobDataN(to, ABatch.GetBlobDataN(i)); break;
      case dtMemo: AInput.SetMemoDataN(to, ABatch.GetMemoDataN(i)); break;
      case dtInt64: AInput.SetIntDataN(to, ABatch.GetInt64DataN(i)); break;
      default: ZRL_ASSERT(false);
    }
  }
}

}  // namespace

// The whole batch is one body of Transaction::Run, so a failing row throws out of the same run
// that carried the rows before it. The rows of all executions are collected in a single result.
TActionResult ExecuteBatchActionSQL(const IRef<IContext>& AContext, const TActionItem& AItem) {
  return Transaction::Run<TActionResult>(
      AContext,
      [&]() {
        // Guards the dereference of BatchRows below; an item without batch rows is a caller's
        // error and not an empty run.
        ZRL_ASSERT(AItem.HasAnyBatchRow());
        TProfilingWatch watch;
        IRef<ISession> session = AContext->GetSession();
        TZvProfilerScope scope(TZvProfilerScope::IfEnabled(session->GetProfiler()),
                               [&AItem] { return ZRLGuid::Pack(AItem.PersistClassId); },
                               [&AItem] { return ActionStep(u"BatchExecute?", AItem); });
        // The prefix differs from the "Action" of single runs, so a batch asks for a command of
        // its own even for the same item key.
        TZvSQLCommandPair pair = GetCommandForAction(session, AItem, u"BatchAction" + AItem.Key(false));
        IRef<IZvSQLCommand> command = pair.Value;
        TZvInputRowBuffer* params = ParamsOf(AItem);
        TZvInputRowBuffer input;
        TActionResult result;
        {
          TCloseCommand closer(command);
          try {
            TZvBatchRowsBuffer& batch = *AItem.BatchRows->Get();
            PrepareBatchInput(input, params, batch);
            // Counted on the item's parameters and not on the input row, which by now also
            // contains the batch columns.
            int32_t first = params ? params->Structure().FieldCount() : 0;
            IRef<IRc<TZvParamMultiRowsBuffer>> rows = NewRows();
            command->BindServerInputParams(params);
            batch.FirstRow();
            for (int32_t r = 0; r < batch.RowCount(); ++r) {
              CopyBatchRow(batch, input, first);
              command->Execute(&input, rows->Get());
              // Reads each execution to its end. The item's size limit is not applied here and no
              // command is held, so a batch delivers its rows in one piece.
              while (!command->GetEOF()) {
                rows->Get()->NewRow();
                command->Fetch(rows->Get());
                command->Next();
              }
              rows->Get()->FirstRow();
              // Receives the input row and not the item's parameters, so an "OBJID" supplied as a
              // batch column lets the error name the row that failed.
              CheckBatchResult(AItem.CheckOneRowAffected, command->RowsAffected(), &input);
              // Ends this execution before the next one starts. After the last row the closer
              // calls Close again at the end of the block, so Close has to accept a command that
              // is already closed.
              command->Close();
              // The loop counts rows while the getters read at the batch's cursor, so this step
              // must go with every pass to keep the two together.
              batch.NextRow();
            }
            result = TActionResult::Create(rows, command->RowsAffected(), command->GetIsSelectSQL(),
                                           AItem.DataSizeLimit, UnicodeString());
          } catch (const std::exception& e) {
            ZvErrorLog().LogException(e);
            throw;
          }
        }
        watch.Report(command, AItem);
        return result;
      },
      false);
}
