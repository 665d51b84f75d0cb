/*
 * Keeps two data sets in step, so that the secondary shows the object that a field of the
 * primary's current record refers to. Activate switches the reactions on and opens the secondary;
 * after that, scrolling, inserting and posting in the primary refill it through FillSecondary. The
 * secondary refuses to post, delete or cancel on its own: its changes mark the primary as
 * modified, and the primary's post or cancel ends its edit. The secondary is given a join moniker,
 * which walks the field path afresh for a call and forwards it to the moniker found there.
 */
#include "uDatasetJoin.h"

#include "Backend.Types.h"
#include "DB.h"
#include "iBOExtensions.h"
#include "iZRLObjects.h"
#include "iZRLScope.h"
#include "uDataCol.h"
#include "uDataSetEventHandlers.h"
#include "uObjectDataSet.h"

namespace {

// dsSetKey counts as editing too, so a data set in that state is not pushed into Edit or Insert by
// the join.
bool IsEditing(TDataSet* ADataSet) {
  const TDataSetState s = ADataSet->State();
  return s == dsEdit || s == dsInsert || s == dsSetKey;
}

}  // namespace

// ---------------------------------------------------------------------------
// The join

TZvDatasetJoin::TZvDatasetJoin() : fPrimaryDS(new TDataSource(nullptr)), fSecondaryDS(new TDataSource(nullptr)) {
  // Each handler captures the bare this pointer, which does not keep the join alive. That is why
  // the destructor has to deactivate and dispose of the handlers.
  auto make = [this](TZvDataSetNotifyEventType AType, void (TZvDatasetJoin::*AMethod)(TDataSet*)) {
    return IRef<IZvDataSetNotifyEventHandler>(
        MakeObj<TZvDataSetNotifyEventHandler>(AType, false, [this, AMethod](TDataSet* D) { (this->*AMethod)(D); }));
  };
  // The secondary's handlers first, then the primary's.
  fSecondaryBeforeInsert = make(neBeforeInsert, &TZvDatasetJoin::SecondaryBeforeInsert);
  fSecondaryBeforeOpen = make(neBeforeOpen, &TZvDatasetJoin::SecondaryBeforeOpen);
  fSecondaryBeforeEdit = make(neBeforeEdit, &TZvDatasetJoin::SecondaryBeforeEdit);
  fSecondaryBeforePost = make(neBeforePost, &TZvDatasetJoin::SecondaryBeforePost);
  fSecondaryBeforeDelete = make(neBeforeDelete, &TZvDatasetJoin::SecondaryBeforeDelete);
  fSecondaryBeforeCancel = make(neBeforeCancel, &TZvDatasetJoin::SecondaryBeforeCancel);
  fSecondaryBeforeClose = make(neBeforeClose, &TZvDatasetJoin::SecondaryBeforeClose);
  fPrimaryAfterScroll = make(neAfterScroll, &TZvDatasetJoin::PrimaryAfterScroll);
  fPrimaryBeforePost = make(neBeforePost, &TZvDatasetJoin::PrimaryBeforePost);
  fPrimaryAfterPost = make(neAfterPost, &TZvDatasetJoin::PrimaryAfterPost);
  fPrimaryBeforeCancel = make(neBeforeCancel, &TZvDatasetJoin::PrimaryBeforeCancel);
  fPrimaryAfterInsert = make(neAfterInsert, &TZvDatasetJoin::PrimaryAfterInsert);
  fPrimaryAfterClose = make(neAfterClose, &TZvDatasetJoin::PrimaryAfterClose);
  fPrimaryAfterOpen = make(neAfterOpen, &TZvDatasetJoin::PrimaryAfterOpen);
  fPrimaryBeforeDelete = make(neBeforeDelete, &TZvDatasetJoin::PrimaryBeforeDelete);
}

TZvDatasetJoin::~TZvDatasetJoin() {
  // The hooks go first: a data set outliving the join must not call into it.
  SetHandlersActive(false);
  RemoveHooks();
  for (IRef<IZvDataSetNotifyEventHandler>* h :
       {&fSecondaryBeforeInsert, &fSecondaryBeforeOpen, &fSecondaryBeforeEdit, &fSecondaryBeforePost,
        &fSecondaryBeforeDelete, &fSecondaryBeforeCancel, &fSecondaryBeforeClose, &fPrimaryAfterScroll,
        &fPrimaryBeforePost, &fPrimaryAfterPost, &fPrimaryBeforeCancel, &fPrimaryAfterInsert, &fPrimaryAfterClose,
        &fPrimaryAfterOpen, &fPrimaryBeforeDelete}) {
    // Releasing the member alone need not end the handler, because a data set it was added to may
    // still hold a reference. Dispose is therefore called explicitly.
    IRef<IZvDataSetNotifyEventHandler> taken = std::move(*h);
    if (auto d = Supports<IZvDisposable>(taken)) d->Dispose();
  }
  fPrimaryDS.reset();
  fSecondaryDS.reset();
}

HRESULT TZvDatasetJoin::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvDatasetJoin::IID) {
    *obj = static_cast<IZvDatasetJoin*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// fPrimary is a bare pointer, and the data source decides whether it may be used: once the source
// has no data set, the result is null even if fPrimary is still set. Other methods should go
// through this accessor and test the result on each use.
TZvCustomObjectDataSet* TZvDatasetJoin::Primary() const {
  return fPrimaryDS && fPrimaryDS->DataSet() ? fPrimary : nullptr;
}

TZvObjectDataSet* TZvDatasetJoin::Secondary() const {
  return fSecondaryDS && fSecondaryDS->DataSet() ? fSecondary : nullptr;
}

// Both checks come before any change, so a refused call leaves an earlier connection as it was.
// The hooks end up installed but with their flags off; EnableEvents, usually through Activate,
// turns them on.
void TZvDatasetJoin::Connect(TZvCustomObjectDataSet* APrimary, TZvObjectDataSet* ASecondary,
                             const UnicodeString& AField) {
  if (!APrimary) throw EDatasetJoinPrimaryMandatory(SZvDatasetJoinPrimaryNil);
  if (!ASecondary) throw EDatasetJoinSecondaryMandatory(SZvDatasetJoinSecondaryNil);
  // The old connection is undone before the fields are overwritten, because both calls find the
  // old data sets through Primary() and Secondary().
  RemoveHooks();
  RemoveEvents();
  fPrimary = APrimary;
  fSecondary = ASecondary;
  fSecondaryField = AField;
  fPrimaryDS->SetDataSet(APrimary);
  fSecondaryDS->SetDataSet(ASecondary);
  AddEvents();
  InstallHooks();
}

void TZvDatasetJoin::Disconnect() {
  // The hooks go with the data sets: a secondary kept by its owner must not
  // reach the join any more.
  SetHandlersActive(false);
  RemoveHooks();
  // This must precede the SetDataSet(nullptr) calls below. With an empty data source the accessors
  // return null, and the handlers would stay registered with the data sets.
  RemoveEvents();
  fPrimary = nullptr;
  fSecondary = nullptr;
  fSecondaryField.clear();
  fPrimaryDS->SetDataSet(nullptr);
  fSecondaryDS->SetDataSet(nullptr);
}

// Uses the pointers without a test, so both must be set first; Connect guarantees that.
void TZvDatasetJoin::AddEvents() {
  for (const auto* h : {&fPrimaryAfterScroll, &fPrimaryBeforePost, &fPrimaryAfterPost, &fPrimaryBeforeCancel,
                        &fPrimaryAfterInsert, &fPrimaryAfterClose, &fPrimaryAfterOpen, &fPrimaryBeforeDelete})
    fPrimary->AddEvent(*h);
  for (const auto* h : {&fSecondaryBeforeInsert, &fSecondaryBeforeOpen, &fSecondaryBeforeEdit, &fSecondaryBeforePost,
                        &fSecondaryBeforeDelete, &fSecondaryBeforeCancel, &fSecondaryBeforeClose})
    fSecondary->AddEvent(*h);
}

void TZvDatasetJoin::RemoveEvents() {
  if (TZvCustomObjectDataSet* p = Primary())
    for (const auto* h : {&fPrimaryAfterScroll, &fPrimaryBeforePost, &fPrimaryAfterPost, &fPrimaryBeforeCancel,
                          &fPrimaryAfterInsert, &fPrimaryAfterClose, &fPrimaryAfterOpen, &fPrimaryBeforeDelete})
      p->RemoveEvent(*h);
  if (TZvObjectDataSet* s = Secondary())
    for (const auto* h : {&fSecondaryBeforeInsert, &fSecondaryBeforeOpen, &fSecondaryBeforeEdit,
                          &fSecondaryBeforePost, &fSecondaryBeforeDelete, &fSecondaryBeforeCancel,
                          &fSecondaryBeforeClose})
      s->RemoveEvent(*h);
}

// Switches the handlers without unregistering them. The hook flags are separate and are set by
// SetHooksOn.
void TZvDatasetJoin::SetHandlersActive(bool AValue) {
  for (const auto* h : {&fSecondaryBeforeInsert, &fSecondaryBeforeOpen, &fSecondaryBeforeEdit, &fSecondaryBeforePost,
                        &fSecondaryBeforeDelete, &fSecondaryBeforeCancel, &fSecondaryBeforeClose,
                        &fPrimaryAfterScroll, &fPrimaryBeforePost, &fPrimaryAfterPost, &fPrimaryBeforeCancel,
                        &fPrimaryAfterInsert, &fPrimaryAfterClose, &fPrimaryAfterOpen, &fPrimaryBeforeDelete})
    if (*h) (*h)->SetActive(AValue);
}

// The hooks are set once per connection and switched by flags: a hook may
// switch the join's events off and on while it runs, and a callback must
// never replace itself while it runs.
void TZvDatasetJoin::InstallHooks() {
  fPrimaryDS->OnUpdateData = [this](TObject*) {
    if (fPrimaryUpdateDataOn) PrimaryUpdateData();
  };
  fPrimaryDS->OnDataChange = [this](TDataSource*, TField*) {
    if (fPrimaryDataChangeOn) PrimaryDataChange();
  };
  fSecondary->OnInsertObject = [this](TZvCustomObjectDataSet*) {
    // Switched off, the secondary makes its new object itself.
    return fSecondaryInsertOn ? SecondaryInsertObject() : IRef<IZvBusinessObject>();
  };
  fSecondaryDS->OnDataChange = [this](TDataSource*, TField*) {
    if (fSecondaryDataChangeOn) SecondaryDataChange();
  };
}

// The flags go off before the callbacks are emptied. The insert hook sits on the secondary itself,
// not on a data source, so it can be cleared only while Secondary() still finds the data set.
void TZvDatasetJoin::RemoveHooks() {
  SetHooksOn(false);
  if (fPrimaryDS) {
    fPrimaryDS->OnUpdateData = nullptr;
    fPrimaryDS->OnDataChange = nullptr;
  }
  if (TZvObjectDataSet* s = Secondary()) s->OnInsertObject = nullptr;
  if (fSecondaryDS) fSecondaryDS->OnDataChange = nullptr;
}

void TZvDatasetJoin::SetHooksOn(bool AValue) {
  fPrimaryUpdateDataOn = fPrimaryDataChangeOn = fSecondaryInsertOn = fSecondaryDataChangeOn = AValue;
}

// Turns on every handler and every hook flag. It does not restore an earlier mixture, so a flag
// that was switched off singly comes back on here.
void TZvDatasetJoin::EnableEvents() {
  SetHandlersActive(true);
  SetHooksOn(true);
}

void TZvDatasetJoin::DisableEvents() {
  SetHandlersActive(false);
  SetHooksOn(false);
}

void TZvDatasetJoin::Activate() {
  // Nothing to switch on without data sets.
  TZvObjectDataSet* s = Secondary();
  if (!s || !Primary()) return;
  // The secondary is reopened rather than refreshed, because SecondaryBeforeOpen is what fills it.
  // The events must be on before Open, or it would open without the primary's object.
  if (s->Active()) s->Close();
  EnableEvents();
  s->Open();
}

// The secondary has to be closed first, while its handlers can still pass pending changes to the
// primary in SecondaryBeforeClose. With an open secondary this throws and switches nothing off.
void TZvDatasetJoin::Deactivate() {
  if (TZvObjectDataSet* s = Secondary(); s && s->Active())
    throw EDatasetJoinSecondaryIsOpened(SZvDatasetJoinSecondaryOpened);
  DisableEvents();
}

// Brings pending control input into the secondary's record, then carries the modified mark over to
// the primary. The mark travels one way: a modified secondary marks the primary, but an unmodified
// one never clears the primary's mark.
void TZvDatasetJoin::UpdatePrimary() {
  TZvObjectDataSet* s = Secondary();
  TZvCustomObjectDataSet* p = Primary();
  if (!s) return;
  if (IsEditing(s)) s->UpdateRecord();
  if (p && s->Modified() && !p->Modified()) p->SetModifiedFlag(true);
}

// Cancels on behalf of the join. The flag keeps SecondaryBeforeCancel from refusing, and the scope
// exit resets it even if Cancel throws, so that a later cancel by the user is refused again.
void TZvDatasetJoin::CancelSecondary() {
  TZvObjectDataSet* s = Secondary();
  if (!s || !IsEditing(s)) return;
  fDoNotRaiseCancelException = true;
  TZvScopeExit atEnd([&] { fDoNotRaiseCancelException = false; });
  s->Cancel();
}

void TZvDatasetJoin::ClearSecondary() {
  if (TZvObjectDataSet* s = Secondary()) s->GetCollection()->Clear();
  CancelSecondary();
}

// During an insert the moniker is made from the current object; otherwise it is taken from the
// current item. The result is null when there is no primary, no current object or item, or an item
// that carries no moniker.
IRef<IZvBusinessMoniker> TZvDatasetJoin::GetPrimaryMoniker() {
  TZvCustomObjectDataSet* p = Primary();
  if (!p) return nullptr;
  if (p->State() == dsInsert) {
    IRef<IZvBusinessObject> current = p->GetCurrentObject();
    return current ? current->CreateMoniker() : nullptr;
  }
  if (auto* item = dynamic_cast<TZvMonikerData*>(p->GetCurrentItem())) return item->GetMoniker();
  return nullptr;
}

IRef<IZvBusinessMoniker> TZvDatasetJoin::CreateJoinMoniker(const IRef<IZvBusinessMoniker>& ATopMoniker) {
  return IRef<IZvBusinessMoniker>(MakeObj<TZvJoinMoniker>(ATopMoniker, fSecondaryField));
}

// The collection is emptied even when the primary has no current object, so the previous record's
// object does not stay visible. At most one moniker is added.
void TZvDatasetJoin::FillSecondary() {
  TZvObjectDataSet* s = Secondary();
  if (!s) return;
  s->GetCollection()->Clear();
  if (IRef<IZvBusinessMoniker> top = GetPrimaryMoniker()) s->AddMoniker(CreateJoinMoniker(top));
}

// Never returns: each branch throws, and the default branch serves the insert without a current
// primary object. The text's arguments are the secondary's name, then the primary's, with an empty
// name for a missing data set.
void TZvDatasetJoin::Refuse(const char16_t* AText, int AWhich) {
  const UnicodeString text =
      Format(AText, {Secondary() ? Secondary()->Name() : UnicodeString(), Primary() ? Primary()->Name() : UnicodeString()});
  switch (AWhich) {
    case ZvErrDatasetJoinPost:
      throw EDatasetJoinPost(text);
    case ZvErrDatasetJoinDelete:
      throw EDatasetJoinDelete(text);
    case ZvErrDatasetJoinCancel:
      throw EDatasetJoinCancel(text);
    default:
      throw EDatasetJoinSecondaryInsertWithoutCurrent(text);
  }
}

// ---------------------------------------------------------------------------
// The reactions

void TZvDatasetJoin::SecondaryBeforeInsert(TDataSet*) {
  // Insert on the primary runs PrimaryAfterInsert before the secondary has entered its own insert,
  // so an open secondary is refilled for the new primary object first. A primary already being
  // edited is left as it is.
  if (TZvCustomObjectDataSet* p = Primary(); p && !IsEditing(p)) p->Insert();
}

void TZvDatasetJoin::SecondaryBeforeOpen(TDataSet*) { FillSecondary(); }

void TZvDatasetJoin::SecondaryBeforeEdit(TDataSet*) {
  if (TZvCustomObjectDataSet* p = Primary(); p && !IsEditing(p)) p->Edit();
}

void TZvDatasetJoin::SecondaryBeforePost(TDataSet*) { Refuse(SZvDatasetJoinPost, ZvErrDatasetJoinPost); }

void TZvDatasetJoin::SecondaryBeforeDelete(TDataSet*) { Refuse(SZvDatasetJoinDelete, ZvErrDatasetJoinDelete); }

void TZvDatasetJoin::SecondaryBeforeCancel(TDataSet*) {
  if (!fDoNotRaiseCancelException) Refuse(SZvDatasetJoinCancel, ZvErrDatasetJoinCancel);
}

// The order matters: UpdatePrimary must see the secondary's edit and modified mark before
// ClearSecondary discards them.
void TZvDatasetJoin::SecondaryBeforeClose(TDataSet*) {
  UpdatePrimary();
  ClearSecondary();
}

void TZvDatasetJoin::PrimaryAfterScroll(TDataSet*) {
  TZvObjectDataSet* s = Secondary();
  TZvCustomObjectDataSet* p = Primary();
  if (!s || !p || !s->Active()) return;
  // A new primary record is not refilled here, since PrimaryAfterInsert does that. Only the
  // modified mark is reset, so that a record nobody has touched does not count as changed.
  if (p->State() == dsInsert) {
    p->SetModifiedFlag(false);
    return;
  }
  FillSecondary();
  s->First();
}

void TZvDatasetJoin::PrimaryBeforePost(TDataSet*) {
  TZvObjectDataSet* s = Secondary();
  if (!s || !IsEditing(s)) return;
  s->UpdateRecord();
  // Holds PrimaryDataChange back while the primary posts; PrimaryAfterPost sets the flag again.
  fPrimaryDataChangeOn = false;
}

void TZvDatasetJoin::PrimaryAfterPost(TDataSet*) {
  TZvObjectDataSet* s = Secondary();
  if (!s || !s->Active()) return;
  // The secondary's edit has to end before the refill. It is cancelled, not posted, because its
  // input already went into the object's record in PrimaryBeforePost.
  if (IsEditing(s)) ClearSecondary();
  fPrimaryDataChangeOn = true;
  FillSecondary();
  s->First();
}

void TZvDatasetJoin::PrimaryBeforeCancel(TDataSet*) { CancelSecondary(); }

void TZvDatasetJoin::PrimaryAfterInsert(TDataSet*) {
  TZvObjectDataSet* s = Secondary();
  if (!s || !s->Active() || IsEditing(s)) return;
  FillSecondary();
  s->First();
}

void TZvDatasetJoin::PrimaryAfterClose(TDataSet*) {
  if (TZvObjectDataSet* s = Secondary(); s && s->Active()) s->Close();
}

void TZvDatasetJoin::PrimaryAfterOpen(TDataSet*) {
  if (TZvObjectDataSet* s = Secondary(); s && !s->Active()) s->Open();
}

void TZvDatasetJoin::PrimaryBeforeDelete(TDataSet*) {
  if (TZvObjectDataSet* s = Secondary()) s->GetCollection()->Clear();
}

void TZvDatasetJoin::PrimaryUpdateData() { UpdatePrimary(); }

void TZvDatasetJoin::PrimaryDataChange() {
  // UpdateFields on one data set can raise a data change that leads back to the other. With the
  // events off for the duration, the two reactions cannot call each other in a loop.
  DisableEvents();
  TZvScopeExit atEnd([&] { EnableEvents(); });
  TZvObjectDataSet* s = Secondary();
  if (s && s->Active()) {
    IRef<IZvBusinessObject> current = s->GetCurrentObject();
    // GetState is a bit set, so the state's ordinal is shifted into a mask. A secondary without a
    // current object still has its fields updated; one whose object is marked invalid is skipped.
    if (!current || !(current->GetState() & (1u << osInvalid))) s->UpdateFields(false, false);
  }
}

void TZvDatasetJoin::SecondaryDataChange() {
  DisableEvents();
  TZvScopeExit atEnd([&] { EnableEvents(); });
  if (TZvCustomObjectDataSet* p = Primary(); p && p->Active()) {
    // The primary's pending input is taken over before its fields are updated. The update hook is
    // off at this point, so this does not run UpdatePrimary.
    if (IsEditing(p)) p->UpdateRecord();
    p->UpdateFields(false, false);
  }
}

// Inserting in the secondary takes the object the primary's field refers to instead of creating an
// unrelated one. The code relies on Refuse throwing, since top is used right after it. If the path
// leads to no object, the result is empty, just as when the hook is switched off.
IRef<IZvBusinessObject> TZvDatasetJoin::SecondaryInsertObject() {
  IRef<IZvBusinessMoniker> top = GetPrimaryMoniker();
  if (!top) Refuse(SZvDatasetJoinInsertWithoutCurrent, ZvErrDatasetJoinInsertWithoutCurrent);
  return CreateJoinMoniker(top)->GetBusinessObject();
}

// ---------------------------------------------------------------------------
// The join moniker

TZvJoinMoniker::TZvJoinMoniker(IRef<IZvBusinessMoniker> ATopMoniker, UnicodeString AField)
    : fTopMoniker(std::move(ATopMoniker)), fField(std::move(AField)) {}

HRESULT TZvJoinMoniker::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvBusinessMoniker::IID) {
    *obj = static_cast<IZvBusinessMoniker*>(this);
    _AddRef();
    return S_OK;
  }
  // The keys are the resolved moniker's own.
  if (iid == IZvBusinessMonikerKeys::IID) {
    *obj = nullptr;
    // The interface handed out belongs to the resolved moniker, so querying it further reaches
    // that moniker and not this wrapper.
    IRef<IZvBusinessMoniker> resolved = ResolveMoniker();
    return resolved ? resolved->QueryInterface(iid, obj) : E_NOINTERFACE;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// Follows the dotted path from the top object and returns the moniker of its last field, or null
// if an object on the way is missing. For "A.B.C" the loop resolves A, leaving "B.C", then B,
// leaving "C"; the last line resolves C without fetching its object. An empty path means the top
// moniker itself. Nothing is cached, so the result follows changed references, at the price of a
// full walk per call.
IRef<IZvBusinessMoniker> TZvJoinMoniker::ResolveMoniker() {
  if (fField.empty()) return fTopMoniker;
  if (!fTopMoniker) return nullptr;
  IRef<IZvBusinessObject> object = fTopMoniker->GetBusinessObject();
  if (!object) return nullptr;
  IRef<IZvBusinessData> data = IntfCast<IZvBusinessData>(object);
  UnicodeString rest = fField;
  for (size_t dot = rest.find(u'.'); dot != UnicodeString::npos; dot = rest.find(u'.')) {
    IRef<IZvBusinessMoniker> step = data->ResolveReference(data->GetFieldCode(rest.substr(0, dot)));
    // A reference without an object ends the walk.
    IRef<IZvBusinessObject> next = step ? step->GetBusinessObject() : nullptr;
    if (!next) return nullptr;
    data = IntfCast<IZvBusinessData>(next);
    rest = rest.substr(dot + 1);
  }
  return data->ResolveReference(data->GetFieldCode(rest));
}

bool TZvJoinMoniker::GetConnected() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m && m->GetConnected();
}

// With a path set, this connects the moniker at its end, not the top one. The walk comes first, so
// the top moniker must already be able to deliver its object.
void TZvJoinMoniker::ConnectToObjectSpace(const IRef<IInterface>& AObjectSpace) {
  if (IRef<IZvBusinessMoniker> m = ResolveMoniker()) m->ConnectToObjectSpace(AObjectSpace);
}

bool TZvJoinMoniker::GetBinded() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m && m->GetBinded();
}

// An unresolved path gives ten zeros here, whereas GetName and GetDisplayName give an empty
// string.
UnicodeString TZvJoinMoniker::GetOID() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m ? m->GetOID() : UnicodeString(u"0000000000");
}

IRef<IZvBusinessObject> TZvJoinMoniker::GetBusinessObject() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m ? m->GetBusinessObject() : nullptr;
}

TGUID TZvJoinMoniker::GetCLSID() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m ? m->GetCLSID() : TGUID{};
}

// A path that cannot be resolved counts as null, so callers need not tell a broken path from an
// empty reference.
bool TZvJoinMoniker::GetIsNull() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return !m || m->GetIsNull();
}

UnicodeString TZvJoinMoniker::GetDisplayName() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m ? m->GetDisplayName() : UnicodeString();
}

TZvBusinessObjectStates TZvJoinMoniker::GetState() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m ? m->GetState() : TZvBusinessObjectStates{0};
}

UnicodeString TZvJoinMoniker::GetName() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m ? m->GetName() : UnicodeString();
}

// Like the other forwarding calls without a result, this does nothing when the path does not
// resolve, and the caller is not told.
void TZvJoinMoniker::SetName(const UnicodeString& AValue) {
  if (IRef<IZvBusinessMoniker> m = ResolveMoniker()) m->SetName(AValue);
}

void TZvJoinMoniker::Unbind() {
  if (IRef<IZvBusinessMoniker> m = ResolveMoniker()) m->Unbind();
}

// Saves through the moniker at the end of the path; the objects passed on the way are not saved
// here.
void TZvJoinMoniker::Save() {
  if (IRef<IZvBusinessMoniker> m = ResolveMoniker()) m->Save();
}

IRef<IEntityValues> TZvJoinMoniker::GetEntityValues() {
  IRef<IZvBusinessMoniker> m = ResolveMoniker();
  return m ? m->GetEntityValues() : nullptr;
}

void TZvJoinMoniker::SetEntityValues(const IRef<IEntityValues>& AValues) {
  if (IRef<IZvBusinessMoniker> m = ResolveMoniker()) m->SetEntityValues(AValues);
}
