/*
 * Implements the database commands a client sends and the replies they bring back. New fills a
 * command, Serialize and Deserialize carry its fields in one fixed order, and Run does the work
 * against the context's session and wraps the outcome in a message. Entity writes run inside the
 * implicit transaction, while the explicit transaction commands act on the connection directly. A
 * long action result is read in pages: the session holds the open SQL command under an identifier,
 * and the next-data command continues from it until the rows end, the client gives up or a read
 * fails.
 */
#include "Backend.Db.Cmds.h"

#include "Backend.Db.Sql.h"
#include "Backend.Env.h"
#include "iGenericsCollections.h"
#include "iZRLGuids.h"
#include "uCoreFunc.h"
#include "uLogs.h"
#include "iProfiler.h"

namespace {

template <class T>
IRef<IRc<T>> NewBuffer() {
  return TRc<T>::New(new T());
}

// The identifier an object identifier names in the context's environment,
// else the identifier itself.
UnicodeString ResolveObjId(const IRef<IContext>& AContext, const UnicodeString& AObjId) {
  // With "FIRM_ID" as the identifier and a column of that name holding "ABC" in the environment,
  // the result is "ABC"; a name the environment does not know gives an empty variant and stays as
  // it is.
  Variant v = AContext->GetEnv()->Apply(AObjId);
  return v.IsEmpty() ? AObjId : VarToStr(v);
}

IRef<IMsg> Empty() { return IRef<IMsg>(TEmptyMsg::New()); }
IRef<IMsg> Value(const Variant& AValue) { return IRef<IMsg>(TValueMsg::New(AValue)); }

// The writing commands' work inside the implicit transaction.
IRef<IMsg> InTransaction(const IRef<IContext>& AContext, const std::function<IRef<IMsg>()>& ABody) {
  // The last argument is the one for which the next-data command passes GetIsSelectSQL; false
  // means the body is not treated as a plain read.
  return Transaction::Run<IRef<IMsg>>(AContext, ABody, false);
}

IRef<IZvBackendDBConnection> ConnectionOf(const IRef<IContext>& AContext) {
  return AContext->GetSession()->GetConnection();
}

// "OBJID" and "@{SQL}" into the item's own parameters.
void CompleteActionParams(const IRef<IContext>& AContext, TActionItem& AItem) {
  // An absent or empty object identifier adds no parameter, so the item keeps just what the client
  // sent.
  if (AItem.ObjId.GetIsJust() && !AItem.ObjId.Value().empty()) {
    UnicodeString id = ResolveObjId(AContext, AItem.ObjId.Value());
    AItem.WithParams([&](TZvInputRowBuffer& AParams) { AParams.NewStrData(u"OBJID", id); });
  }
  if (!AItem.SQL.empty())
    AItem.WithParams([&](TZvInputRowBuffer& AParams) { AParams.NewStrData(u"@{SQL}", AItem.SQL); });
}

// A missing buffer or unknown column gives an empty variant, which ResolveObjId takes as "not a
// name". A null value in a text column is different: it comes back as an empty string and counts
// as found.
Variant ColumnOf(TZvCustomRowBuffer* ABuffer, const UnicodeString& AName) {
  if (!ABuffer) return Variant();
  int32_t i = ABuffer->Structure().FindField(AName);
  return i < 0 ? Variant() : RowBufferValueToVariant(ABuffer, i);
}

}  // namespace

// ---------------------------------------------------------------------------
// Entity commands

IRef<ILoadEntityCmd> TLoadEntityCmd::New(const TGUID& APersistClassId, const UnicodeString& AObjId, bool ACached) {
  auto c = MakeObj<TLoadEntityCmd>();
  c->fPersistClassId = APersistClassId;
  c->fObjId = AObjId;
  c->fCached = ACached;
  return c;
}

IRef<IMsg> TLoadEntityCmd::Run(const IRef<IContext>& AContext) {
  UnicodeString id = ResolveObjId(AContext, fObjId);
  // Tested after resolving, because a name can lead to a column without an identifier. Nothing is
  // read from the database then.
  if (ZvIsEmptyOID(id)) return Empty();
  // The class is part of the key, so equal identifiers in two persistence classes do not collide.
  UnicodeString key = ZRLGuid::Pack(fPersistClassId) + id;
  // Null when the client did not ask for caching; every use below therefore tests it first.
  IRef<IZvHashSet<UnicodeString>> sent = fCached ? AContext->GetSentEntityKeys() : nullptr;
  // The reply carries only the key. The first cached load of an entity sends its row and notes the
  // key; a second one with the same set of sent keys ends here without touching the database.
  if (sent && sent->Contains(key)) return IRef<IMsg>(TCachedMsg::New(key));
  IRef<IRc<TZvRowBuffer>> row = ExecuteLoadSQL(AContext, fPersistClassId, id);
  if (!row) return Empty();
  // Noted only once a row was found, so an entity that is missing now is looked up again next time
  // instead of being reported as already sent.
  if (sent) sent->Add(key);
  return IRef<IMsg>(TLoadEntityMsg::New(row, key));
}

// Deserialize reads these fields in the same order and types; a change here must be made there as
// well, and the same holds for the other commands.
void TLoadEntityCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  AWriter->WriteGuid(fPersistClassId);
  AWriter->WriteString(fObjId);
  AWriter->WriteBoolean(fCached);
}

void TLoadEntityCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fPersistClassId = AReader->ReadGuid();
  fObjId = AReader->ReadString();
  fCached = AReader->ReadBoolean();
}

IRef<IEntityExistsCmd> TEntityExistsCmd::New(const TGUID& APersistClassId, const UnicodeString& AObjId) {
  auto c = MakeObj<TEntityExistsCmd>();
  c->fPersistClassId = APersistClassId;
  c->fObjId = AObjId;
  return c;
}

IRef<IMsg> TEntityExistsCmd::Run(const IRef<IContext>& AContext) {
  UnicodeString id = ResolveObjId(AContext, fObjId);
  if (ZvIsEmptyOID(id)) return Value(false);
  // Uses the same load as TLoadEntityCmd and keeps only whether a row came back. The sent keys
  // stay untouched, as the client gets no row here and a later cached load must still send it.
  return Value(static_cast<bool>(ExecuteLoadSQL(AContext, fPersistClassId, id)));
}

void TEntityExistsCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  AWriter->WriteGuid(fPersistClassId);
  AWriter->WriteString(fObjId);
}

void TEntityExistsCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fPersistClassId = AReader->ReadGuid();
  fObjId = AReader->ReadString();
}

IRef<IDeleteEntityCmd> TDeleteEntityCmd::New(const TGUID& APersistClassId, const UnicodeString& AObjId,
                                             int32_t AObjVer) {
  auto c = MakeObj<TDeleteEntityCmd>();
  c->fPersistClassId = APersistClassId;
  c->fObjId = AObjId;
  c->fObjVer = AObjVer;
  return c;
}

IRef<IMsg> TDeleteEntityCmd::Run(const IRef<IContext>& AContext) {
  return InTransaction(AContext, [&] {
    // The identifier goes on as it was given, without the ResolveObjId step of the loading
    // commands.
    ExecuteDeleteSQL(AContext, fPersistClassId, fObjId, fObjVer);
    return Empty();
  });
}

void TDeleteEntityCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  AWriter->WriteGuid(fPersistClassId);
  AWriter->WriteString(fObjId);
  AWriter->WriteInteger(fObjVer);
}

void TDeleteEntityCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fPersistClassId = AReader->ReadGuid();
  fObjId = AReader->ReadString();
  fObjVer = AReader->ReadInteger();
}

void TEntityParamsCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  AWriter->WriteGuid(fPersistClassId);
  // The parameters have no null form in the frame: Deserialize reads a buffer unconditionally, so
  // sending without one would shift everything after it.
  ZRL_ASSERT(fParams);
  fParams->Get()->NetSaveS(*AWriter);
}

void TEntityParamsCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fPersistClassId = AReader->ReadGuid();
  // A new buffer, so no columns of an earlier load can mix with the ones read now.
  fParams = NewBuffer<TZvInputRowBuffer>();
  fParams->Get()->NetLoad(*AReader);
}

IRef<IInsertEntityCmd> TInsertEntityCmd::New(const TGUID& APersistClassId,
                                             const IRef<IRc<TZvInputRowBuffer>>& AParams) {
  auto c = MakeObj<TInsertEntityCmd>();
  c->fPersistClassId = APersistClassId;
  c->fParams = AParams;
  return c;
}

IRef<IMsg> TInsertEntityCmd::Run(const IRef<IContext>& AContext) {
  return InTransaction(AContext, [&] {
    ExecuteInsertSQL(AContext, fPersistClassId, fParams);
    return Empty();
  });
}

IRef<IUpdateEntityCmd> TUpdateEntityCmd::New(const TGUID& APersistClassId,
                                             const IRef<IRc<TZvInputRowBuffer>>& AParams) {
  auto c = MakeObj<TUpdateEntityCmd>();
  c->fPersistClassId = APersistClassId;
  c->fParams = AParams;
  return c;
}

IRef<IMsg> TUpdateEntityCmd::Run(const IRef<IContext>& AContext) {
  return InTransaction(AContext, [&] {
    ExecuteUpdateSQL(AContext, fPersistClassId, fParams);
    return Empty();
  });
}

IRef<IEntityCountCmd> TEntityCountCmd::New(const TGUID& APersistClassId) {
  auto c = MakeObj<TEntityCountCmd>();
  c->fPersistClassId = APersistClassId;
  return c;
}

IRef<IMsg> TEntityCountCmd::Run(const IRef<IContext>& AContext) {
  // Counting goes through the same wrapper as the writing commands, with the same false flag.
  return InTransaction(AContext, [&] { return Value(ExecuteCountSQL(AContext, fPersistClassId)); });
}

// ---------------------------------------------------------------------------
// Session commands

IRef<IStartTransactionCmd> TStartTransactionCmd::New(TZvTransactionType ATransactionType) {
  auto c = MakeObj<TStartTransactionCmd>();
  c->fTransactionType = ATransactionType;
  return c;
}

IRef<IMsg> TStartTransactionCmd::Run(const IRef<IContext>& AContext) {
  // Goes straight to the connection rather than through InTransaction, since this transaction has
  // to outlast the command; the commit and rollback commands end it on the same session's
  // connection.
  ConnectionOf(AContext)->StartTransaction(fTransactionType);
  return Empty();
}

void TStartTransactionCmd::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  AWriter->WriteInteger(static_cast<int32_t>(fTransactionType));
}

void TStartTransactionCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  int32_t t = AReader->ReadInteger();
  // The peer's number: a kind we do not know is a broken frame, not our fault.
  if (t < taReadCommited || t > taBackup)
    throw ETCPError(Format(STCPFrameMalformed, {u"druh transakce " + IntToStr(t)}));
  // The cast comes after the range test, which takes taReadCommited and taBackup as the lowest and
  // highest kinds. A new kind outside these two would be refused until the test is widened.
  fTransactionType = static_cast<TZvTransactionType>(t);
}

IRef<IMsg> TCommitTransactionCmd::Run(const IRef<IContext>& AContext) {
  ConnectionOf(AContext)->Commit();
  return Empty();
}

IRef<IMsg> TRollbackTransactionCmd::Run(const IRef<IContext>& AContext) {
  ConnectionOf(AContext)->Rollback();
  return Empty();
}

IRef<ICreateOIDCmd> TCreateOIDCmd::New(const TGUID& AClassId) {
  auto c = MakeObj<TCreateOIDCmd>();
  c->fClassId = AClassId;
  return c;
}

IRef<IMsg> TCreateOIDCmd::Run(const IRef<IContext>& AContext) {
  return Value(AContext->GetSession()->CreateOID(fClassId));
}

IRef<IMsg> TGetDBVersionCmd::Run(const IRef<IContext>& AContext) { return Value(ConnectionOf(AContext)->GetDBVersion()); }

IRef<ISetClientIdentifierCmd> TSetClientIdentifierCmd::New(const UnicodeString& AValue) {
  auto c = MakeObj<TSetClientIdentifierCmd>();
  c->fValue = AValue;
  return c;
}

IRef<IMsg> TSetClientIdentifierCmd::Run(const IRef<IContext>& AContext) {
  ConnectionOf(AContext)->SetClientIdentifier(fValue);
  return Empty();
}

IRef<ICreateDatabaseCmd> TCreateDatabaseCmd::New(const TGUID& AConnectionId) {
  auto c = MakeObj<TCreateDatabaseCmd>();
  c->fConnectionId = AConnectionId;
  return c;
}

IRef<IMsg> TCreateDatabaseCmd::Run(const IRef<IContext>& AContext) {
  AContext->GetSession()->CreateDatabase(fConnectionId);
  return Empty();
}

IRef<IDropDatabaseCmd> TDropDatabaseCmd::New(const TGUID& AConnectionId) {
  auto c = MakeObj<TDropDatabaseCmd>();
  c->fConnectionId = AConnectionId;
  return c;
}

IRef<IMsg> TDropDatabaseCmd::Run(const IRef<IContext>& AContext) {
  AContext->GetSession()->DropDatabase(fConnectionId);
  return Empty();
}

IRef<ISetRunningTestsCmd> TSetRunningTestsCmd::New(bool AIsRunning) {
  auto c = MakeObj<TSetRunningTestsCmd>();
  c->fIsRunning = AIsRunning;
  return c;
}

IRef<IMsg> TSetRunningTestsCmd::Run(const IRef<IContext>& AContext) {
  IRef<ISession> session = AContext->GetSession();
  session->SetRunningTests(fIsRunning);
  // The flag is set first, so TestsStarted already runs with the session in test mode. Switching
  // off only clears the flag.
  if (fIsRunning) session->TestsStarted();
  return Empty();
}

IRef<ITestConnectionCmd> TTestConnectionCmd::New(const UnicodeString& AConnectionParams) {
  auto c = MakeObj<TTestConnectionCmd>();
  c->fConnectionParams = AConnectionParams;
  return c;
}

IRef<IMsg> TTestConnectionCmd::Run(const IRef<IContext>& AContext) {
  return Value(AContext->GetSession()->TestConnection(fConnectionParams));
}

// ---------------------------------------------------------------------------
// Action commands

IRef<IExecuteActionCmd> TExecuteActionCmd::New(const TActionItem& AnAction) {
  auto c = MakeObj<TExecuteActionCmd>();
  c->fAction = AnAction;
  return c;
}

IRef<IMsg> TExecuteActionCmd::Run(const IRef<IContext>& AContext) {
  // Done before the choice below, because the batch and the single execution both get the item
  // with its completed parameters.
  CompleteActionParams(AContext, fAction);
  // The presence of batch rows alone decides: with them the action runs for the batch, without
  // them once.
  TActionResult r = fAction.BatchRows ? ExecuteBatchActionSQL(AContext, fAction) : ExecuteActionSQL(AContext, fAction);
  return IRef<IMsg>(TExecuteActionMsg::New(r));
}

void TExecuteActionCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  // Starts from a blank item, so nothing from earlier use of the command survives the read.
  fAction = TActionItem();
  fAction.Deserialize(AReader);
}

IRef<IPrepareActionCmd> TPrepareActionCmd::New(const TActionItem& AnAction) {
  auto c = MakeObj<TPrepareActionCmd>();
  c->fAction = AnAction;
  return c;
}

IRef<IMsg> TPrepareActionCmd::Run(const IRef<IContext>& AContext) {
  // The same completion as for execution, so the action is prepared with the "OBJID" and "@{SQL}"
  // parameters it would run with.
  CompleteActionParams(AContext, fAction);
  return IRef<IMsg>(TPrepareActionMsg::New(PrepareActionSQL(AContext, fAction)));
}

void TPrepareActionCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fAction = TActionItem();
  fAction.Deserialize(AReader);
}

// The previous page's result is itself the request: its hold identifier names the open command,
// its rows give the column structure and its size limit sets the size of the next page.
IRef<IExecuteActionNextDataCmd> TExecuteActionNextDataCmd::New(const TActionResult& AAction) {
  auto c = MakeObj<TExecuteActionNextDataCmd>();
  c->fAction = AAction;
  return c;
}

IRef<IMsg> TExecuteActionNextDataCmd::Run(const IRef<IContext>& AContext) {
  IRef<ISession> session = AContext->GetSession();
  THoldSQLCommand held = session->GetHoldSQLCommand(fAction.HoldSQLCommandID);
  // This reference keeps the command alive after the session lets go of it below; RowsAffected and
  // GetIsSelectSQL are still called on it then.
  IRef<IZvSQLCommand> command = held.SQLCommand.Value;
  // Non-empty as long as this call has not released the held command. It also goes into the reply,
  // where an empty value tells the client that there is no further page.
  UnicodeString holdId = fAction.HoldSQLCommandID;
  try {
    // The label tells held commands apart: code 12 with an object identifier reads "ReadNext?O12",
    // without one "ReadNext?C12".
    TZvProfilerScope scope(
        TZvProfilerScope::IfEnabled(session->GetProfiler()), [&held] { return ZRLGuid::Pack(held.PersistClassId); },
        [&held] { return u"ReadNext?" + UnicodeString(held.ObjId.GetIsJust() ? u"O" : u"C") + IntToStr(held.Code); });
    // Stands inside the try block so that an unknown or already released identifier is logged too.
    ZRL_ASSERT_MSG(command, u"Hold command for next read not found.");
    IRef<IRc<TZvParamMultiRowsBuffer>> rows = NewBuffer<TZvParamMultiRowsBuffer>();
    // Only the columns are taken over from the previous page, not its rows.
    if (fAction.Rows) rows->Get()->Structure().AssignFrom(fAction.Rows->Get()->Structure());
    TActionResult page = Transaction::Run<TActionResult>(
        AContext,
        [&] {
          // A negative limit fetches nothing and falls into the release below, which lets a client
          // close a result early. A limit of 0 reads all the remaining rows; a positive one stops
          // after the row that exceeds it.
          bool more = fAction.DataSizeLimit >= 0 && FetchActionRows(command, rows->Get(), fAction.DataSizeLimit);
          if (!more) {
            session->ReleaseHoldSQLCommand(fAction.HoldSQLCommandID);
            // Cleared right after the release, so a failure later in the transaction does not make
            // the handler release the command a second time.
            holdId.clear();
          }
          // Fetching leaves the buffer on its last row, while the reply has to start at the first.
          rows->Get()->FirstRow();
          return TActionResult::Create(rows, command->RowsAffected(), command->GetIsSelectSQL(),
                                       fAction.DataSizeLimit, holdId);
        },
        command->GetIsSelectSQL());
    return IRef<IMsg>(TExecuteActionMsg::New(page));
  } catch (const std::exception& e) {
    // Logged here in the backend, then passed on unchanged by the bare throw, which keeps the
    // exception's real type.
    ZvErrorLog().LogException(e);
    // As on the first read: the client drops a result whose read failed, so
    // nobody would ask for its next page or release it.
    if (!holdId.empty()) session->ReleaseHoldSQLCommand(holdId);
    throw;
  }
}

void TExecuteActionNextDataCmd::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fAction = TActionResult();
  fAction.Deserialize(AReader);
}

// ---------------------------------------------------------------------------
// Replies

Variant TLoadEntityMsg::TEnv::Apply(const UnicodeString& AName) { return ColumnOf(fRow ? fRow->Get() : nullptr, AName); }

IRef<ILoadEntityMsg> TLoadEntityMsg::New(const IRef<IRc<TZvRowBuffer>>& ARow, const UnicodeString& AKey) {
  auto m = MakeObj<TLoadEntityMsg>();
  m->fRow = ARow;
  m->fKey = AKey;
  return m;
}

void TLoadEntityMsg::Serialize(const IRef<IZvTCPWriter>& AWriter) {
  // A reply of this kind needs its row; TLoadEntityCmd answers a missing entity with an empty
  // message instead.
  ZRL_ASSERT(fRow);
  fRow->Get()->NetSaveS(*AWriter);
  AWriter->WriteString(fKey);
}

void TLoadEntityMsg::Deserialize(const IRef<IZvTCPReader>& AReader) {
  fRow = NewBuffer<TZvRowBuffer>();
  fRow->Get()->NetLoad(*AReader);
  fKey = AReader->ReadString();
}

// Reads the buffer's current row only, so the result depends on where the rows stand; the
// next-data command leaves them on the first one.
Variant TActionRowsEnv::Apply(const UnicodeString& AName) { return ColumnOf(fRows ? fRows->Get() : nullptr, AName); }

IRef<IExecuteActionMsg> TExecuteActionMsg::New(const TActionResult& AResult) {
  auto m = MakeObj<TExecuteActionMsg>();
  m->fResult = AResult;
  return m;
}

IRef<IPrepareActionMsg> TPrepareActionMsg::New(const TActionResult& AResult) {
  auto m = MakeObj<TPrepareActionMsg>();
  m->fResult = AResult;
  return m;
}

// ---------------------------------------------------------------------------

void BackendDbInitialization() {
  // A command or reply class added to this unit needs its entry here. TEntityParamsCmd is not
  // listed, only the insert and update commands that use its parameters; TEmptyMsg, TValueMsg and
  // TCachedMsg are used above but not registered by this unit.
  TCmd::Register({TCmdClass::Of<TStartTransactionCmd>(), TCmdClass::Of<TCommitTransactionCmd>(),
                  TCmdClass::Of<TRollbackTransactionCmd>(), TCmdClass::Of<TLoadEntityCmd>(),
                  TCmdClass::Of<TEntityExistsCmd>(), TCmdClass::Of<TDeleteEntityCmd>(),
                  TCmdClass::Of<TInsertEntityCmd>(), TCmdClass::Of<TUpdateEntityCmd>(),
                  TCmdClass::Of<TEntityCountCmd>(), TCmdClass::Of<TExecuteActionCmd>(),
                  TCmdClass::Of<TExecuteActionNextDataCmd>(), TCmdClass::Of<TCreateOIDCmd>(),
                  TCmdClass::Of<TGetDBVersionCmd>(), TCmdClass::Of<TSetClientIdentifierCmd>(),
                  TCmdClass::Of<TCreateDatabaseCmd>(), TCmdClass::Of<TDropDatabaseCmd>(),
                  TCmdClass::Of<TPrepareActionCmd>(), TCmdClass::Of<TSetRunningTestsCmd>(),
                  TCmdClass::Of<TTestConnectionCmd>()});
  TMsg::Register({TMsgClass::Of<TLoadEntityMsg>(), TMsgClass::Of<TExecuteActionMsg>(),
                  TMsgClass::Of<TPrepareActionMsg>()});
}

void BackendDbFinalization() {}
