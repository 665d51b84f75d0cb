// The persistence lifecycle of a business object: new (with backend,
// given, pending or temporary identity), load and refresh (through the
// object space's load-data cache), save and delete in a transaction of the
// object space with the version check, the transaction callback, the
// original values and the step wrappers of saving and loading.
//
// With ExplicitTransaction the caller owns the transaction: the object
// counts as saved when Save returns, although the caller may still roll
// back (the object then keeps its raised version and empty state).
#include "uBusObj.h"

#include <atomic>

#include "Backend.Db.h"
#include "Lists.h"
#include "iPersistActions.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uLogs.h"
#include "uRowBuffer.h"
#include "uTCPFrames.h"

namespace {

// One process-wide counter: temporary identifiers are unique across
// objects, since caches key objects by identifier.
std::atomic<int64_t>& TemporaryIdentifiers() {
  // A static inside the function is set up on first use, whatever the start order of other
  // globals, and being atomic it gives two threads different numbers.
  static std::atomic<int64_t> counter{0};
  return counter;
}

// Stands in FOID after NewWithoutIdentity until InternalSave recognises it and fetches a real
// identifier. An object that carries it has no stored row yet.
constexpr const char16_t* kPendingIdentity = u"__________";

// The failures that say the stored row is not the one the object holds.
constexpr int32_t kZvErrChangedByAnotherUser = 18;
constexpr int32_t kZvErrObjectNotFound = 1107;
constexpr int32_t kZvErrNoRowAffected = 1110;
// Also raised here by InternalDwarfSave when its action does not change exactly one row.
constexpr int32_t kZvErrRowChanged = 1533;

// Copies a loaded value into an original by the loaded value's type.
void CopyOriginal(TZvParameter* ATarget, const TZvParameter* ASource) {
  // Goes by the type of the loaded value, not of the original, so the target may have to convert.
  // Types without a case of their own are taken over by Assign.
  switch (ASource->GetDataType()) {
    case dtString:
    case dtMemo:
      ATarget->SetAsString(ASource->GetAsString());
      break;
    case dtInteger:
      ATarget->SetAsInteger(ASource->GetAsInteger());
      break;
    case dtFloat:
      ATarget->SetAsFloat(ASource->GetAsFloat());
      break;
    default:
      ATarget->Assign(const_cast<TZvParameter*>(ASource));
  }
}

// A transaction callback that hands the outcome to a procedure.
class TZvTransactionEndProc : public TInterfacedObject, public virtual IZvTransactionCallback {
 public:
  // Lets FinishInExplicitTransaction register a closure where the object space expects a callback
  // object.
  explicit TZvTransactionEndProc(std::function<void(bool)> AProc) : fProc(std::move(AProc)) {}
  void TransactionEnded(bool ACommitted) override { fProc(ACommitted); }

 private:
  std::function<void(bool)> fProc;
};

}  // namespace

// Called while another exception is being handled. A rollback that fails as well is logged and
// swallowed, so the caller can still rethrow the first failure, which tells the cause.
void ZvRollBackKeepingFailure(const std::function<void()>& ARollBack) {
  try {
    ARollBack();
  } catch (const std::exception& e) {
    ZvErrorLog().LogException(e);
  }
}

// After this the temporary identifiers start from 1 again, so they can repeat those of objects
// made earlier in the process.
void ZvResetTemporaryIdentifiersForTesting() { TemporaryIdentifiers() = 0; }

// ---------------------------------------------------------------------------
// Hooks of the lifecycle

void TZvCustomBusinessObject::SelfHook(const char16_t* AHookName) {
  // Asks for the script on each call; CachedSelfHook goes through the hook cache instead and also
  // reports whether the hook ran.
  if (HasScript(AHookName)) RunHookSelf(AHookName);
}

bool TZvCustomBusinessObject::CachedSelfHook(
    bool (IZvBusinessObjectHasScriptCache::*AQuery)(const IRef<IZvBusinessObjectHasScript>&),
    const char16_t* AHookName) {
  if (!HookCache(AQuery)) return false;
  RunHookSelf(AHookName);
  return true;
}

// ---------------------------------------------------------------------------
// Identity

UnicodeString TZvCustomBusinessObject::CreateOID() {
  UnicodeString result;
  // The identifier comes from the generator class, which a descendant may set apart from the class
  // of the object.
  RunProfiled(u"CreateOID", [&] { result = Db::Run::CreateOID(GetObjectSpace(), GetGeneratorCLSID()); });
  return result;
}

void TZvCustomBusinessObject::New() {
  RunProfiled(u"New", [&] {
    TZvBOOperationLog log(ClassName(), u"New");
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_New_PreHook, u"_New_PreHook");
    // Kind 0 makes InternalNew choose the identifier itself; the zero string is ignored unless the
    // pre-hook changes the kind to 1.
    InternalNew(0, u"0000000000");
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::HasNew_Hook, u"New_Hook");
  });
}

void TZvCustomBusinessObject::NewWithoutIdentity() {
  TZvBOOperationLog log(ClassName(), u"NewWithoutIdentity");
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_NewWithoutIdentity_PreHook, u"_NewWithoutIdentity_PreHook");
  // Kind 2 leaves the placeholder in FOID, so an object that is never saved takes no identifier
  // from the backend.
  InternalNew(2, u"0000000000");
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_NewWithoutIdentity_PostHook, u"_NewWithoutIdentity_PostHook");
}

void TZvCustomBusinessObject::NewWithIdentity(const UnicodeString& AOID) {
  TZvBOOperationLog log(ClassName(), u"NewWithIdentity");
  // SelfHook passes nothing but the object, so this hook, which also needs the identifier, is
  // called directly.
  if (HasScript(u"_NewWithIdentity_PreHook"))
    RunHook(u"_NewWithIdentity_PreHook", CreateScriptingArgs({static_cast<const TObject*>(this), AOID}));
  InternalNew(1, AOID);
  SelfHook(u"_NewWithIdentity_PostHook");
}

// Common end of the three ways to make a new object. AKind 0 takes a backend or temporary
// identifier, 1 the one given in AOID, and another value the pending placeholder.
void TZvCustomBusinessObject::InternalNew(int32_t AKind, const UnicodeString& AOID) {
  int32_t kind = AKind;
  UnicodeString oid = AOID;
  if (HookCache(&IZvBusinessObjectHasScriptCache::Has_InternalNew_PreHook)) {
    Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), kind, oid});
    RunHookVar(u"_InternalNew_PreHook", args);
    // The script may change both values. The object itself is not counted in the result, so the
    // kind is element 0 and the identifier element 1; the other hooks here read their answers the
    // same way.
    kind = args.GetElement(0).AsInteger();
    oid = args.GetElement(1).AsString();
  }
  // Stands after the pre-hook, so it also catches a transition that the script has begun.
  CheckNotInTransition();
  ClearLoadedBusinessObjects();
  ForgetRecordDataProtection();
  IncludeInternalState(osInit);
  try {
    switch (kind) {
      case 0:
        if (IdentityOnNew()) {
          FOID = CreateOID();
        } else {
          // Incremented before use, so the first temporary identifier is built from 1. The prefix
          // marks it as one that the backend did not give out.
          FOID = ZvIntToOID(++TemporaryIdentifiers(), u"~~");
        }
        break;
      case 1:
        FOID = oid;
        break;
      default:
        FOID = kPendingIdentity;
    }
    // An object may be used again for a new record: version, original values and user originals of
    // the former one must all go, or changes would be measured against it.
    FVersion = 0;
    PrepareFieldParameters(OldFields());
    fOldCollectionIdentityString.clear();
    if (SupportsUserFields() && fOldUserFields) fOldUserFields->Clear();
    OriginalValuesReset();
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_InitNewIdentity_PreHook, u"_InitNewIdentity_PreHook");
    InitNewIdentity();
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_InitNewIdentity_PostHook, u"_InitNewIdentity_PostHook");
    AfterNewOrLoad();
    SetState(ZvMakeSet<TZvBusinessObjectStates>({osNew}));
    Invalidate();
  } catch (...) {
    // The flag must go on failure too, or the object would appear to be in transition for good.
    // osNew is set near the end of the steps, so an earlier failure does not reach it.
    ExcludeInternalState(osInit);
    throw;
  }
  ExcludeInternalState(osInit);
  // Listeners are told after the init flag is gone, so they meet an object that is ready for use.
  NotifyConnections(ZvBOChangeInit);
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_InternalNew_PostHook, u"_InternalNew_PostHook");
}

TZvParameters* TZvCustomBusinessObject::OldFields() {
  // Made on first use; the member keeps ownership and callers get a borrowed pointer.
  if (!fOldFields) fOldFields = std::make_unique<TZvParameters>();
  return fOldFields.get();
}

// ---------------------------------------------------------------------------
// Loading

void TZvCustomBusinessObject::Load(const UnicodeString& AOID, const TZvParameters* AData) {
  // Values come from the first source that has them: the caller's data, then the load-data cache
  // if the object space uses it, then the backend. All three end in LoadEntityValues.
  RunProfiled(u"Load", [&] {
    TZvBOOperationLog log(ClassName(), u"Load");
    if (ZvIsEmptyOID(AOID))
      throw ZvError::CreateFmt(
          1546, u"Není možné načíst objekt třídy %s, protože identifikátor objektu je neplatný (%s).", esFatal,
          {ClassName(), AOID});
    if (AData) {
      // The loaded values are kept behind a counted reference that may outlive this call, so the
      // caller's list is copied. The right side carries a plain parameter list, the left one an
      // entity row from the backend.
      TZvParameters* copy = new TZvParameters();
      copy->Assign(const_cast<TZvParameters*>(AData));
      LoadEntityValues(AOID, TZvLoadValues::FromRight(TRc<TZvParameters>::New(copy)), false);
      return;
    }
    IRef<IZvObjectSpace> os = GetObjectSpace();
    IRef<IZvObjectSpaceDataCache> cache;
    if (os && os->GetBussinesObjectLoadDataCaching()) cache = Supports<IZvObjectSpaceDataCache>(os->GetCache());
    if (cache) {
      TZvLoadValues values;
      // A miss falls through to the backend read, after which LoadValuesInto adds the row to the
      // cache.
      if (cache->GetBOLoadData()->Find(LoadDataKey(AOID), values)) {
        LoadEntityValues(AOID, values, false);
        return;
      }
    }
    IRef<IEntityValues> row = ReadEntity(AOID);
    LoadEntityValues(AOID, TZvLoadValues::FromLeft(row), false);
  });
}

IRef<IEntityValues> TZvCustomBusinessObject::ReadEntity(const UnicodeString& AOID) {
  IRef<IZvObjectSpace> os = GetObjectSpace();
  IRef<IEntityQuery> query = EntityQuery::Prepare(os, GetCOMCLSID(), TVec<UnicodeString>());
  return Run::Op<IRef<IEntityValues>>(os, Op::LoadEntity(os, query, AOID));
}

// The class is part of the key, so the same identifier in two classes gives two entries.
UnicodeString TZvCustomBusinessObject::LoadDataKey(const UnicodeString& AOID) const { return AOID + fPackedClsid; }

// Reads from the backend without asking the load-data cache, since the point is to see what is
// stored now. The fresh row then goes into that cache where caching is on.
void TZvCustomBusinessObject::Refresh() {
  RunProfiled(u"Refresh", [&] {
    TZvBOOperationLog log(ClassName(), u"Refresh");
    IRef<IZvObjectSpace> os = GetObjectSpace();
    os->SuspendQueryCaching();
    // Resumes on an exception too; otherwise a failed refresh would leave query caching off for
    // the whole object space.
    TZvScopeExit atEnd([&] { os->ResumeQueryCaching(); });
    IRef<IEntityValues> row = ReadEntity(FOID);
    LoadEntityValues(FOID, TZvLoadValues::FromLeft(row), true);
  });
}

void TZvCustomBusinessObject::LoadEntityValues(const IRef<IEntityValues>& AValues) {
  LoadEntityValues(AValues->GetObjId(), TZvLoadValues::FromLeft(AValues), false);
}

// Guards a load or refresh: it refuses one inside another transition, keeps osLoading set while
// values go in, and marks the object invalid when a step fails.
void TZvCustomBusinessObject::LoadEntityValues(const UnicodeString& AObjId, const TZvLoadValues& AValues,
                                               bool AIsRefresh) {
  RunProfiled(u"LoadEntityValues", [&] {
    CheckNotInTransition();
    ClearLoadedBusinessObjects();
    ForgetRecordDataProtection();
    IncludeInternalState(osLoading);
    try {
      {
        // The inner block ends the loading state before the collection identity is taken, and on
        // an exception before the handler runs.
        TZvScopeExit atEnd([&] { ExcludeInternalState(osLoading); });
        LoadValuesInto(AObjId, AValues, AIsRefresh);
      }
      fOldCollectionIdentityString = GetCollectionIdentityString();
      // Values fresh from their source count as valid until something changes them.
      fValidated = fSoftValidated = true;
    } catch (const std::exception& e) {
      // The values may be half replaced at this point, so the object is closed to further use.
      // Listeners are not notified, as they would read those values.
      SetStateWithoutNotification(FState | ZvMakeSet<TZvBusinessObjectStates>({osInvalid}));
      std::rethrow_exception(ConvertException(e));
    }
  });
  // Outside the try block, so a listener that throws does not make a well loaded object invalid.
  NotifyConnections(AIsRefresh ? ZvBOChangeData : ZvBOChangeInit);
}

void TZvCustomBusinessObject::LoadValuesInto(const UnicodeString& AObjId, const TZvLoadValues& AValues,
                                             bool AIsRefresh) {
  // Set before the hooks and field updates, which may need the new identity. A load that fails
  // later therefore leaves the new identifier in place.
  FOID = AObjId;
  PrepareFieldParameters(OldFields());
  // A refresh has hooks of its own and does not run BeforeLoad, whose steps belong to a first
  // load.
  if (AIsRefresh) {
    SelfHook(u"BeforeRefresh_Hook");
  } else {
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::HasBeforeLoad_Hook, u"BeforeLoad_Hook");
    DoBeforeLoad();
  }
  DoBeforeDataChange();
  IRef<IRc<TZvParameters>> values;
  if (AValues.GetIsLeft()) {
    values = TRc<TZvParameters>::New(new TZvParameters());
    CFxBufferFunc::CreateParametersFromRowBuffer(AValues.Left()->GetBuffer()->Get(), values->Get());
  } else {
    // Shared, not copied, so a change to this list would also show in other holders of the same
    // values.
    values = AValues.Right();
  }
  IRef<IZvObjectSpace> os = GetObjectSpace();
  // Any load passes here, whether its values came from the caller, the cache or the backend, so
  // the entry for the key is renewed each time.
  if (os && os->GetBussinesObjectLoadDataCaching())
    if (IRef<IZvObjectSpaceDataCache> cache = Supports<IZvObjectSpaceDataCache>(os->GetCache()))
      cache->GetBOLoadData()->Add(LoadDataKey(AObjId), AValues);
  UpdateFields(values->Get(), AIsRefresh, true);
  if (AValues.GetIsLeft()) {
    // Rows read together with this one are handed to the monikers of the references they belong
    // to. A field name unknown to the class breaks the assertion.
    for (const TEntityValuesField& f : AValues.Left()->GetFields()) {
      int32_t code = GetFieldCode(f.fName);
      AssertCondition(code > 0);
      IRef<IZvBusinessMoniker> moniker = ResolveReference(code);
      if (moniker && f.fValues.GetIsJust()) moniker->SetEntityValues(f.fValues.Value());
    }
    if (TEntityProcRef after = AValues.Left()->GetAfterLoad()) after(IRef<IEntity>(this));
  }
  TZvParameters* old = OldFields();
  // The originals are matched by name. A field that the loaded values lack keeps what
  // PrepareFieldParameters gave it.
  for (int32_t i = 0; i < old->Count(); ++i) {
    TZvParameter* target = old->GetParam(i);
    if (TZvParameter* loaded = values->Get()->ParamByName(target->Name())) CopyOriginal(target, loaded);
  }
  // Follows the copying, since the system fields are among the originals until then. They are
  // managed by saving itself and are no user changes to compare.
  RemoveSystemFields();
  OriginalValuesReset();
  AfterNewOrLoad();
  if (ObjectHasHistory()) PrepareDateOfChange();
  DoLoadChildren();
  DoAfterDataChange();
  // Clears new, invalid and the other states once children and history are in place; the
  // after-hooks then see a plain loaded object.
  SetState(0);
  if (AIsRefresh)
    SelfHook(u"AfterRefresh_Hook");
  else
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::HasAfterLoad_Hook, u"AfterLoad_Hook");
}

void TZvCustomBusinessObject::RemoveSystemFields() {
  TZvParameters* old = OldFields();
  std::vector<const char16_t*> names{u"ID", u"ObjVersion"};
  if (fClass->ClassSupportsRevisions())
    names.insert(names.end(),
                 {u"Revided_ID", u"RevisionDescription", u"RevisionDate$DATE", u"RevisionAuthor_ID", u"Revision"});
  for (const char16_t* n : names) {
    int32_t i = old->IndexOfName(n);
    // Deleting shifts the later entries, which is why the index is looked up again for each name.
    if (i >= 0) old->Delete(i);
  }
}

void TZvCustomBusinessObject::DoBeforeDataChange() {
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeDataChange_PreHook, u"_BeforeDataChange_PreHook");
  if (SupportsUserFields()) ForgetUserFieldValues();
  if (ObjectHasHistory()) ClearHistoryData();
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeDataChange_PostHook, u"_BeforeDataChange_PostHook");
}

void TZvCustomBusinessObject::ForgetUserFieldValues() {
  if (fUserFieldValues) fUserFieldValues->Clear();
  // The values are merely dropped; the cleared flag is what makes the next access read them again.
  fUserFieldValuesLoaded = false;
}

// A save hands the user-defined values over and forgets them, to read them
// again once committed; a save that is rolled back would leave the object
// reading the stored ones, the user's edits of them lost.
void TZvCustomBusinessObject::KeepUserFieldsOfSave() {
  // Any copy from an earlier save goes first. Without user fields the pointer stays null and
  // RestoreUserFieldsOfSave does nothing.
  fUserFieldsOfSave.reset();
  fUserFieldsOfSaveLoaded = fUserFieldValuesLoaded;
  if (SupportsUserFields() && fUserFieldValues) fUserFieldsOfSave.reset(fUserFieldValues->CloneList());
}

void TZvCustomBusinessObject::RestoreUserFieldsOfSave() {
  // Moving the copy out makes a second call harmless. That matters because both the rollback
  // callback and the handler in InternalSave or Delete may call this for one failure.
  if (!fUserFieldsOfSave) return;
  std::unique_ptr<TZvParameters> kept = std::move(fUserFieldsOfSave);
  fUserFieldValues->Assign(kept.get());
  fUserFieldValuesLoaded = fUserFieldsOfSaveLoaded;
}

TVec<TOp<TEntityProcRef>> TZvCustomBusinessObject::AfterLoadEntityValues(const UnicodeString&) {
  return TVec<TOp<TEntityProcRef>>();
}

bool TZvCustomBusinessObject::CanQueryEntity() { return DoCanQueryEntity(); }

// ---------------------------------------------------------------------------
// Changes against the original values

bool TZvCustomBusinessObject::IsFieldChange(const UnicodeString& AFieldName) {
  int32_t code = GetFieldCode(AFieldName);
  // A name that gives code 0 counts as changed, so a caller acts once too often rather than
  // missing a change.
  return code == 0 || IsFieldChange(code);
}

// True as soon as one field has changed; an empty list gives false.
bool TZvCustomBusinessObject::IsFieldChange(const std::vector<int32_t>& ACodes) {
  for (int32_t c : ACodes)
    if (IsFieldChange(c)) return true;
  return false;
}

bool TZvCustomBusinessObject::IsFieldChange(const std::vector<UnicodeString>& AFieldNames) {
  for (const UnicodeString& n : AFieldNames)
    if (IsFieldChange(n)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Transactions

IRef<IZvObjectSpaceInternalServices> TZvCustomBusinessObject::TransactionServices() {
  IRef<IZvObjectSpaceClassServices> c = GetClassServices();
  IRef<IZvObjectSpaceInternalServices> s = c ? c->GetObjectSpaceServices() : nullptr;
  AssertCondition(static_cast<bool>(s));
  return s;
}

void TZvCustomBusinessObject::CheckExplicitTransaction() {
  if (!TransactionServices()->GetInTransaction())
    ZRLAssertFailed(u"Transaction not started !", "base/lib/Core/uBusObj", __LINE__);
}

void TZvCustomBusinessObject::SetExplicitTransaction(bool Value) {
  // Setting the present value again is allowed even during a transition; a real change is refused
  // then, because the running operation has already decided who ends the transaction.
  if (Value == FExplicitTransaction) return;
  CheckNotInTransition();
  FExplicitTransaction = Value;
}

// Runs the steps in a transaction of the object space, or bare when the caller owns one; then
// neither commit nor rollback is done here. The commit takes this object as callback, and through
// it TransactionFinished learns the outcome.
void TZvCustomBusinessObject::RunInTransaction(const std::function<void()>& ASteps) {
  IRef<IZvObjectSpaceInternalServices> services = TransactionServices();
  if (!FExplicitTransaction) services->InternalStartTransaction(taReadCommited);
  try {
    ASteps();
    if (!FExplicitTransaction) services->InternalCommit(IRef<IZvTransactionCallback>(this));
  } catch (const ZvError& e) {
    if (!FExplicitTransaction) ZvRollBackKeepingFailure([&] { services->InternalRollBack(); });
    // Error 18 is replaced by one that names the record, and that call throws; other codes go on
    // unchanged to the rethrow below.
    if (e.ErrorCode() == 18) RaiseChangedByAnotherUser(e);
    throw;
  } catch (const ETCPRemoteError& e) {
    // The backend's concurrent-change answer comes over the channel.
    if (!FExplicitTransaction) ZvRollBackKeepingFailure([&] { services->InternalRollBack(); });
    if (e.Code() == 18) RaiseChangedByAnotherUser(e);
    throw;
  } catch (...) {
    // Catches what is no backend error as well, such as a failing hook, so that no path leaves the
    // transaction open.
    if (!FExplicitTransaction) ZvRollBackKeepingFailure([&] { services->InternalRollBack(); });
    throw;
  }
}

void TZvCustomBusinessObject::RaiseChangedByAnotherUser(const std::exception& E) {
  throw ZvError::ConvertToFmt(E, 18, u"Záznam \"%s\" byl změněn jiným uživatelem.", esFatal, {GetDisplayName()});
}

void TZvCustomBusinessObject::TransactionEnded(bool ACommitted) { TransactionFinished(ACommitted); }

// In the caller's transaction a save or delete counts at once, since the
// caller goes on inside it; when that transaction is rolled back, the object
// takes the count back and is again what the database holds: its state,
// version and original values from before the operation, so the user's
// edits are saved again instead of failing as changed by another user.
void TZvCustomBusinessObject::FinishInExplicitTransaction(TZvBusinessObjectStates ABefore) {
  // The copies must be taken before TransactionFinished below, which raises the version and
  // replaces the originals. With version 4 the object goes on as 5, and a rollback puts 4 back, so
  // the next save expects the version that is really stored.
  const int32_t version = FVersion;
  // Shared pointers, because the closure is stored in a std::function, which has to be copyable.
  std::shared_ptr<TZvParameters> old(OldFields()->CloneList());
  std::shared_ptr<TZvParameters> oldUser(fOldUserFields ? fOldUserFields->CloneList() : nullptr);
  const UnicodeString identity = fOldCollectionIdentityString;
  // the values kept for a rollback go with the callback: the commit below
  // would forget them
  std::shared_ptr<TZvParameters> userValues(std::move(fUserFieldsOfSave));
  const bool userLoaded = fUserFieldsOfSaveLoaded;
  // Keeps the object alive until the caller's transaction ends, which may be long after the last
  // other reference has gone.
  IRef<TZvCustomBusinessObject> self(this);
  auto takeBack = [self, ABefore, version, old, oldUser, identity, userValues, userLoaded](bool ACommitted) {
    // A commit needs no work, since the object has already counted the operation as done.
    if (ACommitted) return;
    if (userValues) {
      self->fUserFieldValues->Assign(userValues.get());
      self->fUserFieldValuesLoaded = userLoaded;
    }
    self->FVersion = version;
    self->OldFields()->Assign(old.get());
    if (oldUser)
      self->fOldUserFields.reset(oldUser->CloneList());
    else if (self->fOldUserFields)
      self->fOldUserFields->Clear();
    self->fOldCollectionIdentityString = identity;
    // Comes last, so the version, originals and user values are already back when the state
    // changes.
    self->SetState(ABefore);
  };
  // Registered before the operation is counted as done, so a failure to register leaves the
  // version and originals unchanged.
  TransactionServices()->AddCallback(IRef<IZvTransactionCallback>(MakeObj<TZvTransactionEndProc>(takeBack)));
  TransactionFinished(true);
}

// Ends a save or delete, reached from the commit or rollback callback or at once in an explicit
// transaction. The originals are renewed first, then the script is asked, and the new state and
// version come last.
void TZvCustomBusinessObject::TransactionFinished(bool ACommitted) {
  DoTransactionFinished(ACommitted);
  bool committed = ACommitted;
  if (ZvHasState(FInternalState, osSaving) || ZvHasState(FInternalState, osDeleting)) {
    if (committed)
      fUserFieldsOfSave.reset();
    else
      RestoreUserFieldsOfSave();
  }
  if (committed) {
    if (ZvHasState(FInternalState, osDeleting)) {
      // A deleted object has no stored record left to compare with, so its originals are emptied
      // rather than renewed.
      OldFields()->Clear();
      if (SupportsUserFields() && fOldUserFields) fOldUserFields->Clear();
    } else {
      // The saved values become the originals, the version among them.
      PrepareFieldParameters(OldFields());
      // Protection is ignored, because the originals have to be complete even where the user may
      // not see a field.
      GetFieldValues(OldFields(), true);
      if (SupportsUserFields()) {
        // A new object's user data are read although it is still new.
        fForcedFillUserData = true;
        // Reset by the scope exit, so a failed read does not leave the flag on for later reads.
        TZvScopeExit atEnd([&] { fForcedFillUserData = false; });
        UserFieldValues();
        CopyUserFieldsToOriginals();
      }
    }
    fOldCollectionIdentityString = GetCollectionIdentityString();
    OriginalValuesReset();
  }
  if (HookCache(&IZvBusinessObjectHasScriptCache::Has_AfterConfirmation_Hook)) {
    Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), committed});
    RunHookVar(u"_AfterConfirmation_Hook", args);
    // The script can turn a commit into a no: the object then leaves the saving state but keeps
    // its version and states. The opposite, a yes after a rollback, is refused below.
    bool answer = args.GetElement(0).AsBoolean();
    // A rolled-back save never turns into a saved one: its changes are
    // not in the database.
    if (answer && !ACommitted)
      CFxLog::Log(ZvLogByName(u"BOOperation"), llWarning, u"%s: _AfterConfirmation_Hook ignored after a rollback",
                  {ClassName()});
    else
      committed = answer;
  }
  if (ZvHasState(FInternalState, osDeleting)) {
    // The transition flag goes before the state changes and listeners are called, so they may
    // already start another operation on the object.
    ExcludeInternalState(osDeleting);
    if (committed) {
      SetState(ZvMakeSet<TZvBusinessObjectStates>({osDeleted}));
      NotifyConnections(ZvBOChangeDeleted);
    }
  } else if (ZvHasState(FInternalState, osSaving)) {
    ExcludeInternalState(osSaving);
    if (committed) {
      // Raised in step with the stored row, once per committed save. Delete and DwarfSave send
      // this number along, and a wrong one would make them fail as if another user had changed the
      // record.
      ++FVersion;
      SetState(0);
      NotifyConnections(ZvBOChangeSaved);
    }
  }
}

// ---------------------------------------------------------------------------
// Saving

void TZvCustomBusinessObject::Save() {
  // Entry point of saving. An object marked for deletion is deleted here instead, and one that is
  // both new and marked becomes deleted without touching the database.
  RunProfiled(u"Save", [&] {
    TZvBOOperationLog log(ClassName(), u"Save");
    // Both scope exits run on failure too and in reverse order: joint logging ends first, then the
    // save is finalized.
    TZvScopeExit atEnd([&] { DoFinalizeSave(); });
    TZvScopeExit joint([&] { EndJointLogging(); });
    if (fClass->ClassSupportsRevisions() && fRevided_ID && !fRevided_ID->GetIsNull())
      throw ZvError::Create(1548, u"Nelze ukládat objekt načtený z dat revize.", esSerious);
    if (FExplicitTransaction) CheckExplicitTransaction();
    AssertCondition(!ZvHasState(FState, osDeleted));
    if (ZvHasState(FState, osMarkForDelete)) {
      if (ZvHasState(FState, osNew))
        SetState(ZvMakeSet<TZvBusinessObjectStates>({osDeleted}));
      else
        Delete();
    } else {
      InternalSave();
    }
  });
}

// Validates first, then writes everything in one transaction. A refused validation changes neither
// the object's states nor the database.
void TZvCustomBusinessObject::InternalSave() {
  CheckNotInTransition();
  CheckNotInvalid();
  ClearValidateErrors();
  if (!Validate()) {
    UnicodeString field;
    throw ZvError::CreateFmt(1520, u"Chyba při validaci objektu \"%s\":\r\n%s", esInformational,
                             {GetDisplayName(), GetErrorMsg(field)});
  }
  AssertCondition(fValidated);
  // Done after validation, so a refused object uses up no identifier. Listeners are told because
  // they know the object by its placeholder.
  if (ZvHasState(FState, osNew) && FOID == kPendingIdentity) {
    FOID = CreateOID();
    NotifyConnections(ZvBOChangeInit);
  }
  // Taken before anything is written, for the case that the caller's transaction is rolled back
  // later.
  const TZvBusinessObjectStates before = FState;
  IncludeInternalState(osSaving);
  // Has to come before the transaction, because SaveChildren forgets the user values while it
  // runs.
  KeepUserFieldsOfSave();
  try {
    std::unique_ptr<TZvParameters> params = std::make_unique<TZvParameters>();
    PrepareFieldParameters(params.get());
    // A deleted object counts as an insert, as its row is gone; WriteEntity makes the same choice
    // and the two have to agree.
    const TZvBusinessObjectOperation kind =
        ZvHasState(FState, osNew) || ZvHasState(FState, osDeleted) ? boInsert : boUpdate;
    TZvScopeExit atEnd([&] { fLogObject = nullptr; });
    RunInTransaction([&] {
      // The order matters: hooks may still change fields, the values are collected after them, and
      // the object's own row is written before its children and related objects.
      DoBeforeSaveBlock();
      StartSaveChangesToLogObject(kind);
      DoBeforeSave();
      const bool history = ObjectHasHistory();
      if (history) SetFieldsFromDeletedLastHistory();
      try {
        // Read here and not earlier, so that changes made by DoBeforeSave are written as well.
        // Protection is ignored, since fields hidden from the user must be stored too.
        GetFieldValues(params.get(), true);
        AddOIDParameter(params.get());
        AddRevisionParameters(params.get());
        WriteEntity(params.get());
        DoSaveChildren();
        DoSaveRelatedObjects();
        DoAfterSave();
      } catch (...) {
        // With history the fields were switched before the write, so the values for the actual
        // date must be put back whether it succeeds or fails.
        if (history) ApplyHistoryAtActualDate();
        throw;
      }
      if (history) ApplyHistoryAtActualDate();
      FinishSaveChangesToLogObject(kind);
    });
  } catch (const std::exception& e) {
    // User values return first, then the decision whether the object stays usable, and the saving
    // flag goes last; the error is converted after all three.
    RestoreUserFieldsOfSave();
    if (!KeepsValuesAfterFailedWrite(e))
      SetStateWithoutNotification(FState | ZvMakeSet<TZvBusinessObjectStates>({osInvalid}));
    ExcludeInternalState(osSaving);
    std::rethrow_exception(ConvertException(e));
  }
  // Without an explicit transaction the commit callback has already done this, and a second call
  // would raise the version twice.
  if (FExplicitTransaction) FinishInExplicitTransaction(before);
}

// A refusal of the object's own transaction (a trigger, a constraint, a lost
// connection) was rolled back whole: the object keeps its values and states,
// so the user corrects them and saves again, or uses the record a refused
// delete left stored. A concurrent change or a row no
// longer there leaves it invalid for a reload, and so does any failure inside
// an enclosing transaction, whose end the object does not see.
bool TZvCustomBusinessObject::KeepsValuesAfterFailedWrite(const std::exception& E) const {
  if (FExplicitTransaction) return false;
  // An exception of another kind keeps code 0 and so falls under the default: the object stays
  // usable.
  int32_t code = 0;
  if (const auto* zv = dynamic_cast<const ZvError*>(&E))
    code = zv->ErrorCode();
  else if (const auto* remote = dynamic_cast<const ETCPRemoteError*>(&E))
    code = remote->Code();
  switch (code) {
    case kZvErrChangedByAnotherUser:
    case kZvErrObjectNotFound:
    case kZvErrNoRowAffected:
    case kZvErrRowChanged: return false;
    default: return true;
  }
}

void TZvCustomBusinessObject::WriteEntity(TZvParameters* AParams) {
  // A class may write its row in its own way; a true answer means it is done, and the steps below,
  // forgetting query results among them, are skipped.
  if (DirectSave(AParams)) return;
  IRef<IZvObjectSpace> os = GetObjectSpace();
  if (ZvHasState(FState, osNew) || ZvHasState(FState, osDeleted))
    Run::Op(os, Op::InsertEntity(GetPersistCLSID(), FOID, AParams));
  else
    Run::Op(os, Op::UpdateEntity(GetPersistCLSID(), FOID, AParams));
  // Stored query results may no longer match after the write. Delete does the same after removing
  // the row.
  ZvForgetQueryResults(*os);
}

// ---------------------------------------------------------------------------
// Deleting

void TZvCustomBusinessObject::Delete() {
  // Deletes the row and its children in one transaction, with the same handling of states, user
  // values and explicit transactions as InternalSave.
  RunProfiled(u"Delete", [&] {
    TZvBOOperationLog log(ClassName(), u"Delete");
    TZvScopeExit joint([&] { EndJointLogging(); });
    if (FExplicitTransaction) CheckExplicitTransaction();
    CheckNotInTransition();
    CheckNotInvalid();
    ClearValidateErrors();
    fInDelete = true;
    TZvBusinessObjectStates before = FState;
    {
      // Drops the flag on each way out of this block, before FinishInExplicitTransaction runs.
      TZvScopeExit atEnd([&] { fInDelete = false; });
      if (!CanDelete()) {
        UnicodeString field;
        throw ZvError::CreateFmt(1530, u"Objekt \"%s\" nelze smazat:\r\n%s", esInformational,
                                 {ZvGetDisplayName(IRef<IZvBusinessObject>(this)), GetErrorMsg(field)});
      }
      if (ZvHasState(FState, osNew)) throw ZvError::Create(1515, u"Nový objekt nelze mazat", esSerious);
      // Taken again, because CanDelete may run code that changes the state.
      before = FState;
      IncludeInternalState(osDeleting);
      KeepUserFieldsOfSave();
      try {
        try {
          RunInTransaction([&] {
            StartSaveChangesToLogObject(boDelete);
            DoBeforeDelete();
            SelfHook(u"BeforeDelete_Hook");
            // The version goes along, so the backend can refuse when the stored row is no longer
            // the one the object holds.
            Run::Op(GetObjectSpace(), Op::DeleteEntity(GetPersistCLSID(), FOID, FVersion));
            ZvForgetQueryResults(*GetObjectSpace());
            DoDeleteChildren();
            DoAfterDelete();
            FinishSaveChangesToLogObject(boDelete);
          });
        } catch (...) {
          // Cleared on failure and success alike, so that a later operation does not write to the
          // log of this one.
          fLogObject = nullptr;
          throw;
        }
        fLogObject = nullptr;
        // Inside an enclosing transaction the row is gone only when that one
        // commits (the callback marks the object deleted then); a rollback
        // leaves the object as it was, its row still stored.
        if (FExplicitTransaction || !ZvHasState(FInternalState, osDeleting))
          SetStateWithoutNotification(ZvMakeSet<TZvBusinessObjectStates>({osDeleted}));
      } catch (const std::exception& e) {
        RestoreUserFieldsOfSave();
        if (!KeepsValuesAfterFailedWrite(e))
          SetStateWithoutNotification(FState | ZvMakeSet<TZvBusinessObjectStates>({osInvalid}));
        ExcludeInternalState(osDeleting);
        std::rethrow_exception(ConvertException(e));
      }
    }
    if (FExplicitTransaction) FinishInExplicitTransaction(before);
  });
}

// Changes nothing in the database; the next Save carries out the deletion. On an already deleted
// object just the hook runs.
void TZvCustomBusinessObject::MarkForDelete() {
  CheckNotInTransition();
  CheckNotInvalid();
  if (!ZvHasState(FState, osDeleted)) {
    SetState(FState | ZvMakeSet<TZvBusinessObjectStates>({osMarkForDelete}));
    NotifyConnections(ZvBOChangeData);
  }
  SelfHook(u"_AfterMarkForDelete_Hook");
}

// ---------------------------------------------------------------------------
// Step wrappers

void TZvCustomBusinessObject::RunAddingErrors(const std::function<void()>& AStep) {
  // Keeps the message among the validation errors for display, filed under field code 0, and
  // rethrows so that the transaction is still rolled back.
  try {
    AStep();
  } catch (const std::exception& e) {
    ZvAddValidateError(IRef<IInterface>(static_cast<IZvBusinessObject*>(this)), ExceptionMessage(e), 0);
    throw;
  }
}

void TZvCustomBusinessObject::DoBeforeSaveBlock() {
  RunAddingErrors([&] {
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeSaveBlock_PreHook, u"_BeforeSaveBlock_PreHook");
    // The class's own step comes before the extensions, and both before the user and date are
    // filled in, so the script sees their results.
    RunProfiled(u"BeforeSaveBlock", [&] { BeforeSaveBlock(); });
    for (const IRef<IZvBOStructureExtension>& x : StructureExtensions()) x->BeforeSaveBlock();
    GetCreatedCorrectedUserAndDate();
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeSaveBlock_PostHook, u"_BeforeSaveBlock_PostHook");
  });
}

void TZvCustomBusinessObject::GetCreatedCorrectedUserAndDate() {
  // Without the script nothing is filled in or checked here.
  if (!HasScript(u"_GetCreatedCorrectedUserAndDate_Hook")) return;
  // A new object gets the creation fields, a stored one the correction fields.
  bool created = ZvHasState(FState, osNew);
  UnicodeString userField = created ? u"CreatedBy_ID" : u"CorrectedBy_ID";
  UnicodeString dateField = created ? u"CreatedAt$DATE" : u"CorrectedAt$DATE";
  // The user field is required once the script exists, while the date field may be missing; its
  // value is then 0 and is neither written nor checked.
  if (GetFieldCode(userField) <= 0)
    throw ZvError::CreateFmt(1511, u"Neznámá položka %s.%s", esSerious, {ClassName(), userField});
  int32_t dateCode = GetFieldCode(dateField);
  UnicodeString user = GetFieldValueAsString(userField);
  TDateTime date = dateCode > 0 ? GetFieldValueAsDateTime(dateField) : 0;
  Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), user, date});
  RunHookVar(u"_GetCreatedCorrectedUserAndDate_Hook", args);
  SetFieldValueAsString(userField, args.GetElement(0).AsString());
  if (dateCode > 0) SetFieldValueAsDateTime(dateField, args.GetElement(1).AsDate());
  RollValidate(GetFieldCode(userField), true);
  // A date of 0 or less counts as not filled in. The error is filed under the date field first and
  // then thrown, which stops the save.
  if (dateCode > 0 && GetFieldValueAsDateTime(dateField) <= 0) {
    UnicodeString label = GetFieldDesc(dateCode)->GetDisplayLabel();
    AddValidateErrorFmt(dateCode, u"Položka %s musí být vyplněna platným datumem.", {label});
    throw ZvError::CreateFmt(1520, u"Položka %s musí být vyplněna platným datumem.", esSerious, {label});
  }
}

void TZvCustomBusinessObject::DoBeforeSave() {
  RunAddingErrors([&] {
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeSave_PreHook, u"_BeforeSave_PreHook");
    RunProfiled(u"BeforeSave", [&] { BeforeSave(); });
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeSave_PostHook, u"_BeforeSave_PostHook");
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::HasBeforeSave_Hook, u"BeforeSave_Hook");
  });
}

void TZvCustomBusinessObject::DoSaveChildren() {
  RunAddingErrors([&] {
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_SaveChildren_PreHook, u"_SaveChildren_PreHook");
    // User data and history must be written before SaveChildren, because its basic form below
    // forgets both.
    if (SupportsUserFields() && HasStoredUserFields()) RunProfiled(u"SaveUserData", [&] { SaveUserData(); });
    if (ObjectHasHistory()) SaveHistoryData();
    RunProfiled(u"BeforeSaveChildren", [&] { BeforeSaveChildren(); });
    RunProfiled(u"SaveChildren", [&] { SaveChildren(); });
    CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_SaveChildren_PostHook, u"_SaveChildren_PostHook");
    FastSearchActualize();
  });
}

void TZvCustomBusinessObject::DoSaveRelatedObjects() {
  RunAddingErrors([&] {
    SaveRelatedObjects();
    // Extensions are optional, and those without the assign interface are passed over.
    if (!fExtensions) return;
    for (int32_t i = 0; i < fExtensions->Count(); ++i)
      if (IRef<IZvBOAssignExtension> x = Supports<IZvBOAssignExtension>(fExtensions->Get(i)))
        x->SaveRelatedObjectsFromAssign();
  });
}

void TZvCustomBusinessObject::DoFinalizeSave() {
  RunProfiled(u"FinalizeSave", [&] { FinalizeSave(); });
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_FinalizeSave_PreHook, u"_FinalizeSave_PreHook");
}

// Runs after failed saves as well, so the server time kept for one validation is not used by the
// next.
void TZvCustomBusinessObject::FinalizeSave() { fInternalValidateServerDateTime = 0; }

void TZvCustomBusinessObject::SaveChildren() {
  // The values are stored by now; dropping them makes the next access read them again.
  if (SupportsUserFields()) ForgetUserFieldValues();
  if (ObjectHasHistory()) ClearHistoryData();
}

void TZvCustomBusinessObject::DoBeforeLoad() {
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeLoad_PreHook, u"_BeforeLoad_PreHook");
  RunProfiled(u"BeforeLoad", [&] { BeforeLoad(); });
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_BeforeLoad_PostHook, u"_BeforeLoad_PostHook");
}

void TZvCustomBusinessObject::DoLoadChildren() {
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_LoadChildren_PreHook, u"_LoadChildren_PreHook");
  RunProfiled(u"LoadChildren", [&] { LoadChildren(); });
  CachedSelfHook(&IZvBusinessObjectHasScriptCache::Has_LoadChildren_PostHook, u"_LoadChildren_PostHook");
}

void TZvCustomBusinessObject::DoBeforeDelete() {
  SelfHook(u"_BeforeDelete_PreHook");
  RunProfiled(u"BeforeDelete", [&] { BeforeDelete(); });
  SelfHook(u"_BeforeDelete_PostHook");
}

void TZvCustomBusinessObject::BeforeDelete() {
  // Whether the object has owned collections is not needed here.
  bool hasOwnedCollections = false;
  DeleteUserDataOnCollections(hasOwnedCollections);
  // Forgotten after the stored user data of the collections is deleted, so nothing cached outlives
  // the record.
  if (SupportsUserFields()) ForgetUserFieldValues();
  if (ObjectHasHistory()) ClearHistoryData();
}

void TZvCustomBusinessObject::DoDeleteChildren() {
  SelfHook(u"_DeleteChildren_PreHook");
  RunProfiled(u"DeleteChildren", [&] { DeleteChildren(); });
  SelfHook(u"_DeleteChildren_PostHook");
}

// ---------------------------------------------------------------------------
// Modify rules, importing mode and the needs of saving

bool TZvCustomBusinessObject::CanModifyField(int32_t AFieldCode) {
  // Three conditions in order: protection, the rule of the class, the script. The script is asked
  // last and can refuse a field, but cannot open one that the others refused.
  if (UseOfDataProtection() && !Accessible(AFieldCode)) return false;
  if (!DoCanModifyField(AFieldCode)) return false;
  return Run_CanModifyField_Hook(AFieldCode);
}

bool TZvCustomBusinessObject::CanModifyField(const UnicodeString& AFieldName) {
  int32_t code = GetFieldCode(AFieldName);
  // An unknown name cannot be modified, whereas IsFieldChange counts a name with code 0 as
  // changed.
  return code > 0 && CanModifyField(code);
}

void TZvCustomBusinessObject::CheckCanModifyField(int32_t ACode) {
  // Values that come from loading or replication are stored data, not a user's edit, so the rules
  // do not apply.
  if (ZvHasState(FInternalState, osLoading) || ZvHasState(FInternalState, osReplicating)) return;
  // A counter above zero suspends the rules, and being a counter it allows such sections to be
  // nested.
  if (fModifyFieldsCounter > 0 || CanModifyField(ACode)) return;
  UnicodeString message = Format(u"Není možné zapsat hodnotu do objektu \"%s\" (položka (%d) %s).",
                                 {ZvGetDisplayName(IRef<IZvBusinessObject>(this)), ACode,
                                  GetFieldDesc(ACode)->GetDisplayLabel()});
  // The latest validation error usually says why. An entry of the form 5=Text adds just Text; one
  // without an equals sign is added whole.
  if (HasValidateErorrs()) {
    UnicodeString last = fValidateErrors->Get(fValidateErrors->Count() - 1);
    size_t eq = last.find(u'=');
    message += u"\r\n" + (eq == UnicodeString::npos ? last : last.substr(eq + 1));
  }
  throw ZvError::Create(1531, message, esFatal);
}

void TZvCustomBusinessObject::SetImportingMode() {
  // Allowed for a new object alone, since a stored one already has values that the import would
  // mix with.
  if (!ZvHasState(FState, osNew)) throw ZvError::Create(1543, u"Importovací mód není podporován.", esFatal);
  fImportingMode = true;
}

bool TZvCustomBusinessObject::FalsePostHook(const char16_t* AHookName) {
  if (!HasScript(AHookName)) return false;
  // The script starts from false and may answer true. It is asked when the class itself sees no
  // need, so it can add a reason to save or validate but not take one away.
  Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), false});
  RunHookVar(AHookName, args);
  return args.GetElement(0).AsBoolean();
}

bool TZvCustomBusinessObject::NeedSave() { return DoNeedSave() || FalsePostHook(u"_NeedSave_PostHook"); }

bool TZvCustomBusinessObject::NeedValidate() {
  return DoNeedValidate() || FalsePostHook(u"_NeedValidate_PostHook");
}

bool TZvCustomBusinessObject::DoNeedValidate() {
  return !ZvHasState(FState, osMarkForDelete) && !ZvHasState(FState, osDeleted);
}

// Saves a small set of fields chosen by a code, without children or related objects. It follows
// the frame of InternalSave but has its own validation and transaction steps.
void TZvCustomBusinessObject::DwarfSave(int32_t ADwarfCode) {
  // The basic form refuses any code, so a class has to override it before this way of saving works
  // at all.
  CheckDwarfCode(ADwarfCode);
  if (FExplicitTransaction) CheckExplicitTransaction();
  CheckNotInTransition();
  CheckNotInvalid();
  ClearValidateErrors();
  bool valid = DoDwarfValidate(ADwarfCode);
  // Asked after the class has agreed, so the script can veto but not rescue a refused save. The
  // code is element 0 of its answer, the verdict element 1.
  if (valid && HasScript(u"_DwarfValidate_Hook")) {
    Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), ADwarfCode, valid});
    RunHookVar(u"_DwarfValidate_Hook", args);
    valid = args.GetElement(1).AsBoolean();
  }
  if (!valid) {
    UnicodeString field;
    throw ZvError::CreateFmt(1520, u"Chyba při validaci objektu \"%s\":\r\n%s", esInformational,
                             {GetDisplayName(), GetErrorMsg(field)});
  }
  const TZvBusinessObjectStates before = FState;
  IncludeInternalState(osSaving);
  try {
    IRef<IZvObjectSpaceInternalServices> services = TransactionServices();
    if (!FExplicitTransaction) services->InternalStartTransaction(taReadCommited);
    try {
      auto codeHook = [&](const char16_t* AHook) {
        if (HasScript(AHook)) RunHook(AHook, CreateScriptingArgs({static_cast<const TObject*>(this), ADwarfCode}));
      };
      codeHook(u"_BeforeDwarfSave_Hook");
      InternalDwarfSave(ADwarfCode);
      // Done inside the transaction, before the hook and the commit, so the cache of the object
      // space learns of the change first.
      if (IRef<IZvObjectSpace> os = GetObjectSpace())
        if (IRef<IZvObjectSpaceCache> c = os->GetCache()) c->NotifyBOChange(IRef<IZvBusinessObject>(this));
      codeHook(u"_AfterDwarfSave_Hook");
      // The commit reports back to this object, and TransactionFinished then clears osSaving and
      // raises the version as after a full save.
      if (!FExplicitTransaction) services->InternalCommit(IRef<IZvTransactionCallback>(this));
    } catch (...) {
      if (!FExplicitTransaction) ZvRollBackKeepingFailure([&] { services->InternalRollBack(); });
      throw;
    }
  } catch (const std::exception& e) {
    // Stricter than InternalSave: any failure makes the object invalid, whatever the error code.
    SetStateWithoutNotification(FState | ZvMakeSet<TZvBusinessObjectStates>({osInvalid}));
    ExcludeInternalState(osSaving);
    std::rethrow_exception(ConvertException(e));
  }
  if (FExplicitTransaction) FinishInExplicitTransaction(before);
}

void TZvCustomBusinessObject::CheckDwarfCode(int32_t ACode) {
  throw ZvError::CreateFmt(1534, u"Pro kód %d není definované uložení objektu", esFatal, {ACode});
}

// Overridden together with CheckDwarfCode: the first accepts a code, this one names the action
// that carries it out.
int32_t TZvCustomBusinessObject::GetDwarfActionCode(int32_t ACode) {
  throw ZvError::CreateFmt(1535, u"Pro kód %d není definované číslo akce", esFatal, {ACode});
}

void TZvCustomBusinessObject::InternalDwarfSave(int32_t ACode) {
  std::unique_ptr<TZvParameters> params = std::make_unique<TZvParameters>();
  FillDwarfParams(ACode, params.get());
  if (HasScript(u"_FillDwarfParams_Hook"))
    RunHook(u"_FillDwarfParams_Hook", CreateScriptingArgs({static_cast<const TObject*>(this), ACode,
                                                            static_cast<const TObject*>(params.get())}));
  // Set after the hook, so a script cannot replace the version that the action is given.
  params->GetOrCreateParam(dtInteger, u"ObjVersion")->SetAsInteger(FVersion);
  IRef<IZvPersistAction> action = GetClassServices()->GetFastObjectAction(GetDwarfActionCode(ACode), FOID, true);
  int32_t rows = 0;
  {
    // The action is released on failure too, and the row count is read before that, while the
    // action is still held.
    TZvScopeExit atEnd([&] { action->ReleaseAction(); });
    action->GetInputParams()->NewFromParams(params.get());
    action->Execute(true);
    rows = action->GetRowsAffected();
  }
  // The action is expected to touch exactly the one row. No row means that the record with this
  // version is no longer there.
  if (rows != 1) throw ZvError::Create(1533, u"Záznam byl změněn jiným uživatelem", esFatal);
}

// By default a class numbers its own objects; an override lets several classes share one source of
// identifiers.
TGUID TZvCustomBusinessObject::GetGeneratorCLSID() { return GetCOMCLSID(); }

bool TZvCustomBusinessObject::IsDifferentExtraFieldsCLSID() {
  TGUID extra = GetExtraFieldsCLSID();
  return extra != GetCOMCLSID() && extra != TGUID{};
}

// Asks the backend whether a row with this identifier exists, without loading it or changing this
// object.
bool TZvCustomBusinessObject::Test(const UnicodeString& AOID) {
  return Run::Op<bool>(GetObjectSpace(), Op::EntityExists(GetPersistCLSID(), AOID));
}
