/*
 * Shows sets of business objects as data set rows, each row a data item over one moniker. The
 * first data set is filled from outside, by AddMoniker or FillFromCollectionMoniker, and sorts
 * through a sorter that its own registry makes on first use. The rows data set fills itself in
 * DoOpen from the rows of the header's current object, and follows the header through a header
 * link, the linked data set list and two event handlers. Row changes travel the other way: they
 * put the header into edit state and refresh its fields. The initialization at the end sets up the
 * class information and the registry that the rows data sets take header links from.
 */
#include "uObjectDataSet.h"

#include "StringList.h"
#include "iAppContext.h"
#include "iBusinessKeys.h"
#include "iBusinessObjects.h"
#include "iDataRowsHeader.h"
#include "iZRLScope.h"
#include "uDataSetEventHandlers.h"
#include "uError.h"
#include "TypInfo.h"
#include "uSimpleIOC.h"
#include "iZRLGuids.h"
#include "uDataCollectionNavigators.h"
#include "uKeysDefinition.h"
#include "uMonikerStandaloneData.h"
#include "uObjectSpaces.h"

// ---------------------------------------------------------------------------
// The moniker collection

HRESULT TZvMonikerDataCollection::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvGetInterface<IZvMonikerDataCollection, IZvDisposable>(this, iid, obj)) return S_OK;
  return TZvDataCollection::QueryInterface(iid, obj);
}

// The item starts without a moniker; AddMoniker makes the same kind of item and sets the moniker
// before the item enters the collection.
TZvDataItem* TZvMonikerDataCollection::CreateDataItem() { return new TZvMonikerStandaloneData(nullptr); }

TZvMonikerStandaloneData* TZvMonikerDataCollection::GetMonikerItem(int AIndex) {
  // An item of another kind gives null here, not an exception.
  return dynamic_cast<TZvMonikerStandaloneData*>(GetItem(AIndex));
}

int TZvMonikerDataCollection::AddMoniker(const IRef<IZvBusinessMoniker>& AMoniker) {
  auto* item = new TZvMonikerStandaloneData(nullptr);
  item->SetMoniker(AMoniker);
  return AddItem(item);
}

// ---------------------------------------------------------------------------
// The data set

bool TZvObjectDataSet::TZvSorter::DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) {
  // kfInternal is a bit number and not a mask, hence the shift.
  return (ADesc.Flags & (1u << kfInternal)) == 0;
}

TZvObjectDataSet::TZvObjectDataSet(TComponent* AOwner)
    : TZvCustomObjectDataSet(AOwner), IOC(IRef<IZvSimpleIOC>(MakeObj<TZvSimpleIOC>())) {
  // The factory captures this data set, so the registry must not be asked for a sorter once the
  // data set is gone. Nothing is made yet; Sorter() asks on its first call.
  IOC->RegisterType(SZvObjectDataSetSorterKey, [this] {
    return IRef<IInterface>(static_cast<IZRLSorter*>(MakeObj<TZvSorter>(this).get()));
  });
}

TZvObjectDataSet::~TZvObjectDataSet() {
  Destroying();
  // The close has to happen in this body: once the base destructor runs, virtual calls no longer
  // reach this class's overrides.
  CloseWhileDestroying();
  fSorter = nullptr;
  IOC = nullptr;
}

HRESULT TZvObjectDataSet::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZRLDataSetSort, IZRLSort>(this, iid, obj) == S_OK) return S_OK;
  return TZvCustomObjectDataSet::QueryInterface(iid, obj);
}

void TZvObjectDataSet::SetBusinessObjectCLSID(const UnicodeString& Value) {
  CheckInactive();
  fBusinessObjectCLSID = ZRLGuid::Unpack(Value);
  // The definition held so far was made for the previous class, so it must not outlive the change.
  SetKeysDefinition(nullptr);
}

IRef<IZvKeysDefinition> TZvObjectDataSet::GetKeysDefinition() {
  // A definition already set wins. Only without one is a new one made, and it is stored, so later
  // calls and all monikers added later share it.
  IRef<IZvKeysDefinition> definition = TZvCustomObjectDataSet::GetKeysDefinition();
  if (definition) return definition;
  definition = CreateKeysDefinition();
  SetKeysDefinition(definition);
  return definition;
}

IRef<IZvMonikerDataCollection> TZvObjectDataSet::GetCollection() {
  EnsureCollection();
  // AddMoniker uses the result without a check, so a derived class that overrides CreateCollection
  // must still return a collection with this interface.
  return Supports<IZvMonikerDataCollection>(fCollection);
}

IRef<IZvCustomDataCollection> TZvObjectDataSet::CreateCollection() {
  return IRef<IZvCustomDataCollection>(MakeObj<TZvMonikerDataCollection>(this));
}

int TZvObjectDataSet::AddMoniker(const IRef<IZvBusinessMoniker>& AMoniker) {
  ZRL_ASSERT(AMoniker != nullptr);
  // The moniker gets the data set's keys before it becomes a row. This call also creates the
  // definition when there is none yet. A moniker without the keys interface is added as it is.
  if (IRef<IZvBusinessMonikerKeys> keys = Supports<IZvBusinessMonikerKeys>(AMoniker))
    keys->SetKeysDefinition(GetKeysDefinition());
  return GetCollection()->AddMoniker(AMoniker);
}

void TZvObjectDataSet::AddItem(TZvDataItem* AItem, bool AAppend) {
  EnsureCollection();
  // A row that is not appended goes in at the navigator's current position. Before the first row
  // that position can be negative, and it is raised to 0: current 3 inserts at index 3, current -1
  // at index 0.
  if (AAppend)
    fCollection->AddItem(AItem);
  else
    fCollection->InsertItem(std::max(fNavigator->GetCurrent(), 0), AItem);
}

IRef<IZvBusinessMoniker> TZvObjectDataSet::NewRowMoniker(const TGUID& AClassID, const IRef<IZvBusinessObject>& AObject) {
  // The moniker factory is reached through the object space's application context, so without an
  // object space no row can be made and the call throws.
  IRef<IZvObjectSpace> os = FindObjectSpace();
  if (!os) throw Exception(SZvObjectSpaceNotAssigned);
  IRef<IZvBusinessMoniker> moniker =
      ZvGetExtension<IZvBusinessMonikerFactory>(os->GetAppContext())->NewMoniker(AClassID, UnicodeString());
  // The keys come from the collection alone. Unlike AddMoniker, this does not build a definition:
  // with no collection, or none set in it, the moniker stays without keys. They are set before the
  // object is bound.
  if (IRef<IZvKeysDefinition> definition = fCollection ? fCollection->GetKeysDefinition() : nullptr)
    if (IRef<IZvBusinessMonikerKeys> keys = Supports<IZvBusinessMonikerKeys>(moniker))
      keys->SetKeysDefinition(definition);
  if (IRef<IZvBusinessMonikerInternalServices> bind = Supports<IZvBusinessMonikerInternalServices>(moniker))
    bind->BindToObject(AObject, false);
  return moniker;
}

TZvDataItem* TZvObjectDataSet::CreateDataItem() {
  // NewRowMoniker would silently leave out the keys if the collection did not exist yet.
  EnsureCollection();
  return new TZvMonikerStandaloneData(NewRowMoniker(fBusinessObjectCLSID, GetCurrentObject()));
}

void TZvObjectDataSet::FillFromCollectionMoniker(const IRef<IZvBusinessMonikerCollection>& ACollMoniker) {
  ZRL_ASSERT(ACollMoniker != nullptr);
  EnsureCollection();
  // Sorting is off while the collection is emptied, given other keys and filled, so the rows go in
  // by plain appending. The flag found here is put back on both ways out.
  const bool sorted = fCollection->GetSorted();
  fCollection->SetSorted(false);
  try {
    fCollection->Clear();
    TStringList none;
    // The definition is made for the collection moniker's class, which need not be the data set's
    // own, and with an empty list of key names.
    IRef<IZvKeysDefinition> definition =
        CfxKeysDefinitionFactory::New(ACollMoniker->GetCLSID(), &none, ACollMoniker->GetObjectSpace());
    // Set before the loop, because the rows' monikers are given their keys as they are made.
    SetKeysDefinition(definition);
    // The rows in the collection's order (its enumerator walks the same).
    for (int32_t i = 0; i < ACollMoniker->GetCount(); ++i) {
      IRef<IZvBusinessMoniker> row = ACollMoniker->GetBusinessMoniker(i);
      if (!row) continue;
      const TZvBusinessObjectStates states = row->GetState();
      // Both states are bit numbers, and either one drops the row. The test comes before the
      // filter event, so a handler never sees such rows.
      if (states & ((1u << osDeleted) | (1u << osMarkForDelete))) continue;
      if (OnFilterRowEvent) {
        // A handler that leaves the flag alone keeps the row.
        bool accept = true;
        OnFilterRowEvent(row, accept);
        if (!accept) continue;
      }
      // The row gets a moniker of its own over the same business object; the one in the source
      // collection is not shared. FillFromRows differs here and takes the source monikers
      // themselves.
      IRef<IZvBusinessMoniker> moniker = NewRowMoniker(ACollMoniker->GetCLSID(), row->GetBusinessObject());
      // NewRowMoniker has already dealt with the keys, so the moniker goes straight to the
      // collection and not through this class's AddMoniker.
      GetCollection()->AddMoniker(moniker);
    }
  } catch (...) {
    // Rows added before the exception stay in the collection; only the sorting flag is restored.
    fCollection->SetSorted(sorted);
    throw;
  }
  fCollection->SetSorted(sorted);
}

IRef<IZRLSorter> TZvObjectDataSet::Sorter() {
  // The sorter is kept, so the sorting items read later come from the same sorter that did the
  // sorting.
  if (!fSorter) fSorter = IOC->NewAs<IZRLSorter>(SZvObjectDataSetSorterKey);
  return fSorter;
}

bool TZvObjectDataSet::SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  TZvDataSetProfilerScope scope(this, u"SortData");
  return Sorter()->SortData(ADataCrate);
}

bool TZvObjectDataSet::SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) {
  return Sorter()->SortByField(AFieldName, ASortingType);
}

bool TZvObjectDataSet::CanSortField(const UnicodeString& AFieldName) { return Sorter()->CanSortField(AFieldName); }

int TZvObjectDataSet::GetSortingItemsCount() { return Sorter()->GetSortingItemsCount(); }

IRef<IZRLFldSortProps> TZvObjectDataSet::GetSortingItems(int AIndex) { return Sorter()->GetSortingItems(AIndex); }

// ---------------------------------------------------------------------------
// The rows data set

namespace {

// The class registry of the rows data sets.
IZvSimpleIOC* gRowsDataSetRegistry = nullptr;

// Counts dsSetKey as editing too, while the handlers for the header's post and cancel look only at
// dsEdit and dsInsert.
bool RowsEditState(TDataSetState AState) { return AState == dsEdit || AState == dsInsert || AState == dsSetKey; }

IRef<IZvHeaderDataLink> NewHeaderLink() {
  return IRef<IZvHeaderDataLink>(static_cast<IZvHeaderDataLink*>(new TZvHeaderDataLink()));
}

void DisposeHandler(IRef<IZvDataSetNotifyEventHandler>& AHandler) {
  // The handlers' functions capture the data set, so they are disposed explicitly and do not wait
  // for the last reference to go.
  if (IRef<IZvDisposable> d = Supports<IZvDisposable>(AHandler)) d->Dispose();
  AHandler = nullptr;
}

void RegisterObjectDataSetClasses() {
  // Class information that exists already ends the call, so nothing is built or registered twice.
  if (ZvClassInfo<TZvObjectDataSet>()) return;
  using O = TZvObjectDataSet;
  TZvClassBuilder<O>(u"TZvObjectDataSet", ZvClassInfo<TZvCustomObjectDataSet>())
      .Owned()
      .Prop(u"BusinessObjectCLSID", &O::GetPackedBusinessObjectCLSID, &O::SetBusinessObjectCLSID)
      .ObjectProp<TStrings>(u"Mappings", &O::Mappings, &O::SetMappings);
  using R = TZvNotPositionedRowsObjectDataSet;
  // Names the class information of TZvObjectDataSet as its parent, so that one has to be built
  // first.
  TZvClassBuilder<R>(u"TZvNotPositionedRowsObjectDataSet", ZvClassInfo<O>())
      .Owned()
      .ObjectProp<TDataSource>(u"HeaderSource", &R::HeaderSource, &R::SetHeaderSource)
      .Prop(u"HideDeletedDependentRows", &R::HideDeletedDependentRows, &R::SetHideDeletedDependentRows)
      .Default(false);
  RegisterClass(ZvClassInfo<O>());
  RegisterClass(ZvClassInfo<R>());
}

}  // namespace

// A borrowed pointer: no reference is added for the caller, and it holds only until
// uObjectDataSetFinalization.
IZvSimpleIOC* ZvRowsDataSetClassRegistry() { return gRowsDataSetRegistry; }

void uObjectDataSetInitialization() {
  RegisterObjectDataSetClasses();
  // The class information and the registry are checked separately, so a repeated call leaves both
  // as they are.
  if (gRowsDataSetRegistry) return;
  IRef<IZvSimpleIOC> registry = ZvCreateSimpleIOC();
  registry->RegisterType(SZvRowsDataSetHeaderLinkKey, [] { return IRef<IInterface>(NewHeaderLink()); });
  // The unit holds its own reference until its end.
  registry->_AddRef();
  gRowsDataSetRegistry = registry.get();
}

void uObjectDataSetFinalization() {
  if (!gRowsDataSetRegistry) return;
  IZvSimpleIOC* registry = gRowsDataSetRegistry;
  // Cleared before the release, so code that runs during the release finds no registry. Rows data
  // sets constructed later make their link directly.
  gRowsDataSetRegistry = nullptr;
  registry->_Release();
}

void TZvNotPositionedRowsObjectDataSet::TZvSorter::DoAfterSort() {
  // The inherited step runs first, so the handler is told when the sort is wholly done. The event
  // is kept in the data set, and the sorter only reaches it through the cast.
  TZvObjectDataSet::TZvSorter::DoAfterSort();
  auto* ds = dynamic_cast<TZvNotPositionedRowsObjectDataSet*>(GetServicedDataSet());
  if (ds && ds->fOnAfterSort) ds->fOnAfterSort(ds);
}

TZvNotPositionedRowsObjectDataSet::TZvNotPositionedRowsObjectDataSet(TComponent* AOwner) : TZvObjectDataSet(AOwner) {
  // Outside the unit's life (no registry) the link is made directly.
  fHeaderLink = gRowsDataSetRegistry ? gRowsDataSetRegistry->NewAs<IZvHeaderDataLink>(SZvRowsDataSetHeaderLinkKey)
                                     : NewHeaderLink();
  ZRL_ASSERT(fHeaderLink != nullptr);
  // The link keeps a way back to this data set to report changes of its active state; the
  // destructor has to clear it again.
  fHeaderLink->SetRowsDataSet(this);
  // CreateSorter is virtual, but from a constructor the call lands in this class's version. An
  // override in a derived class is not used here.
  fRowsSorter = CreateSorter();
  // Both handlers are made once and kept, because SetHeaderDataSet must remove from the old header
  // the same objects that it added.
  fHandlerOnBeforePost = IRef<IZvDataSetNotifyEventHandler>(
      MakeObj<TZvDataSetNotifyEventHandler>(neBeforePost, true, [this](TDataSet*) { HeaderBeforePost(); }, this));
  fHandlerOnBeforeCancel = IRef<IZvDataSetNotifyEventHandler>(
      MakeObj<TZvDataSetNotifyEventHandler>(neBeforeCancel, true, [this](TDataSet*) { HeaderBeforeCancel(); }, this));
}

TZvNotPositionedRowsObjectDataSet::~TZvNotPositionedRowsObjectDataSet() {
  Destroying();
  // Closed while this class's steps still run; the header forgets this
  // data set (its lists hold plain pointers), without the events.
  CloseWhileDestroying();
  SetHeaderDataSet(nullptr, false);
  DisposeHandler(fHandlerOnBeforePost);
  DisposeHandler(fHandlerOnBeforeCancel);
  // The way back is cut before the source is taken away, so the change of source finds no rows
  // data set to report to.
  fHeaderLink->SetRowsDataSet(nullptr);
  fHeaderLink->SetDataSource(nullptr);
  fHeaderLink = nullptr;
  fRowsSorter = nullptr;
}

HRESULT TZvNotPositionedRowsObjectDataSet::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvHeaderRowsDataSet>(this, iid, obj) == S_OK) return S_OK;
  return TZvObjectDataSet::QueryInterface(iid, obj);
}

IRef<IZRLSorter> TZvNotPositionedRowsObjectDataSet::CreateSorter() {
  return IRef<IZRLSorter>(static_cast<IZRLSorter*>(MakeObj<TZvSorter>(this).get()));
}

// ---- The header

TDataSource* TZvNotPositionedRowsObjectDataSet::HeaderSource() { return fHeaderLink->GetDataSource(); }

void TZvNotPositionedRowsObjectDataSet::SetHeaderSource(TDataSource* Value) {
  fHeaderLink->SetDataSource(Value);
  // Called here as well as from the link's notification. A second call for the same header does
  // nothing, since SetHeaderDataSet returns early.
  HeaderChanged();
}

void TZvNotPositionedRowsObjectDataSet::HeaderActiveChanged() { HeaderChanged(); }

void TZvNotPositionedRowsObjectDataSet::HeaderChanged() {
  // An inactive link changes nothing: a header bound earlier stays bound when its data set closes,
  // until another one becomes active or the header is freed.
  if (fHeaderLink && fHeaderLink->Active()) SetHeaderDataSet(fHeaderLink->GetDataSet());
}

void TZvNotPositionedRowsObjectDataSet::SetHeaderDataSet(TDataSet* AValue, bool ANotify) {
  // A data set of any other kind counts as no header: the old one is let go and none is bound.
  auto* header = dynamic_cast<TZvCustomObjectDataSet*>(AValue);
  // Without this test the same header would be unbound and bound again, with both events fired for
  // no change.
  if (header == fHeaderDataSet) return;
  if (TZvCustomObjectDataSet* old = fHeaderDataSet) {
    // Undoes step by step what the binding below does. Whatever is added there must be removed
    // here, or the old header keeps calling this data set.
    old->RemoveLinkedDataSet(this);
    old->RemoveEvent(fHandlerOnBeforePost);
    old->RemoveEvent(fHandlerOnBeforeCancel);
    old->RemoveFreeNotification(this);
    RemoveFreeNotification(old);
    fHeaderDataSet = nullptr;
    // Fires only when there was a header, and by then HeaderDataSet() is already nil. Going from A
    // to B gives BeforeSet(A), then AfterSet(B); a first binding gives only AfterSet, and an
    // unbinding only BeforeSet.
    if (ANotify && HeaderDatasetBeforeSet) HeaderDatasetBeforeSet(old);
  }
  if (!header) return;
  fHeaderDataSet = header;
  header->AddLinkedDataSet(this);
  header->AddEvent(fHandlerOnBeforePost);
  header->AddEvent(fHandlerOnBeforeCancel);
  // Asks to be told when the header is freed, so that Notification can clear the plain pointer.
  header->FreeNotification(this);
  if (ANotify && HeaderDatasetAfterSet) HeaderDatasetAfterSet(header);
}

void TZvNotPositionedRowsObjectDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  // The pointer below is cleared directly and not through SetHeaderDataSet, which would call into
  // the header that is going away.
  TZvObjectDataSet::Notification(AComponent, Operation);
  // The header is being freed: nothing of it may be called any more.
  if (Operation == opRemove && AComponent && AComponent == static_cast<TComponent*>(fHeaderDataSet))
    fHeaderDataSet = nullptr;
}

void TZvNotPositionedRowsObjectDataSet::HeaderBeforePost() {
  // Runs inside the header's own post, before it goes on. A row that is not being edited has
  // nothing to store.
  if (State() != dsEdit && State() != dsInsert) return;
  // The header's post decides: the row's soft questions are not asked.
  const bool switched = !HasOption(doNoValidate) && SwitchNoSoftValidate(true);
  // Restores the soft validation also when Post throws.
  TZvScopeExit atEnd([&] { if (switched) SwitchNoSoftValidate(false); });
  Post();
}

void TZvNotPositionedRowsObjectDataSet::HeaderBeforeCancel() {
  if (State() == dsEdit || State() == dsInsert) Cancel();
}

TDataSet* TZvNotPositionedRowsObjectDataSet::HeaderSourceDataSet() {
  // Takes whatever data set the source has, active or not and of any class, so it can differ from
  // the bound fHeaderDataSet.
  TDataSource* source = HeaderSource();
  return source ? source->DataSet() : nullptr;
}

void TZvNotPositionedRowsObjectDataSet::HeaderEdit() {
  TDataSet* header = HeaderSourceDataSet();
  // A header already being edited is left alone, its modified flag included.
  if (!header || RowsEditState(header->State())) return;
  header->Edit();
  // Entering edit state does not by itself count as a modification. The flag is set because the
  // change is in a row and not in a field of the header.
  if (auto* common = dynamic_cast<TZvCommonDataSet*>(header)) common->SetModifiedFlag(true);
}

void TZvNotPositionedRowsObjectDataSet::UpdateHeaderFields() {
  if (!fUpdateHeaderDatasetFields) return;
  if (auto* header = dynamic_cast<TZvCustomObjectDataSet*>(HeaderSourceDataSet())) header->UpdateFields(false, false);
}

void TZvNotPositionedRowsObjectDataSet::SetUpdateHeaderDatasetFields(bool Value) {
  // Only the change from off to on refreshes; setting true again does nothing. The new value is
  // stored first, because UpdateHeaderFields returns while the option is off.
  const bool switchedOn = Value && !fUpdateHeaderDatasetFields;
  fUpdateHeaderDatasetFields = Value;
  if (switchedOn) UpdateHeaderFields();
}

void TZvNotPositionedRowsObjectDataSet::LinkedDatasetChanged(TZvDataDataSet* ASender, int ACode) {
  TZvObjectDataSet::LinkedDatasetChanged(ASender, ACode);
  if (OnLinkedDatasetNotificationEvent) OnLinkedDatasetNotificationEvent(ASender, ACode);
  if (ACode == 1) {
    // Another header record: the row edit goes, the rows are read again.
    if (RowsEditState(State())) Cancel();
    if (State() != dsInactive) {
      RefreshAndRestoreLastSelectedItem();
      // Passes the change on, so that data sets which have this one as their header read their
      // rows again too.
      NotifyLinkedDataSets(1);
    }
  } else if (ACode == 2) {
    UpdateFields(false, false);
  }
}

// ---- The rows

IRef<IZvBusinessMonikerCollection> TZvNotPositionedRowsObjectDataSet::GetRowsCollection() {
  // The header object is asked for on each call and never kept, so the result follows the header's
  // current record.
  if (!fHeaderDataSet) throw ZvError(ZvErrNotAssignedHeaderDataSet, SZvNotAssignedHeaderDataSet, esFatal);
  IRef<IZvBusinessObject> header = fHeaderDataSet->GetCurrentObject();
  if (!header) return nullptr;
  IRef<IZvBusinessMonikerCollection> rows;
  if (OnGetRowsCollection) rows = OnGetRowsCollection(header);
  // A handler that returns null does not mean no rows: the header's own rows are tried next. Null
  // comes back only when the header object does not offer them either.
  if (!rows)
    if (auto* owner = dynamic_cast<IZvDataRowsHeader*>(header.get())) rows = owner->GetRows();
  return rows;
}

void TZvNotPositionedRowsObjectDataSet::FillFromRows(const IRef<IZvBusinessMonikerCollection>& ARows) {
  // ARows must not be null; DoOpen checks that first.
  EnsureCollection();
  const bool sorted = fCollection->GetSorted();
  fCollection->SetSorted(false);
  try {
    fCollection->Clear();
    for (int32_t i = 0; i < ARows->GetCount(); ++i) {
      IRef<IZvBusinessMoniker> row = ARows->GetBusinessMoniker(i);
      if (!row) continue;
      if (row->GetState() & ((1u << osDeleted) | (1u << osMarkForDelete))) continue;
      if (OnFilterRowEvent) {
        bool accept = true;
        OnFilterRowEvent(row, accept);
        if (!accept) continue;
      }
      // Skipped rows make the positions here differ from those in the rows collection. With A, B
      // and C where B is marked for deletion, C has index 2 there and index 1 here, so other
      // methods match rows by OID and not by position.
      AddMoniker(row);
    }
  } catch (...) {
    fCollection->SetSorted(sorted);
    throw;
  }
  fCollection->SetSorted(sorted);
}

void TZvNotPositionedRowsObjectDataSet::DoOpen() {
  TZvObjectDataSet::DoOpen();
  // With no current header object the data set opens empty; with no header data set
  // GetRowsCollection throws and the open fails.
  if (IRef<IZvBusinessMonikerCollection> rows = GetRowsCollection()) FillFromRows(rows);
}

void TZvNotPositionedRowsObjectDataSet::DoAfterOpen() {
  TZvObjectDataSet::DoAfterOpen();
  fRowsSorter->ActualizeSortingInfo();
}

IRef<IZvBusinessObject> TZvNotPositionedRowsObjectDataSet::DoInsertObject() {
  // The inherited way of making an object comes first, and only without a result does the header's
  // collection make one. That object is among the header's rows from this moment, so
  // DoBeforeCancel has to take it out again. Prefill runs only for objects made here.
  IRef<IZvBusinessObject> object = TZvObjectDataSet::DoInsertObject();
  if (object) return object;
  if (IRef<IZvBusinessMonikerCollection> rows = GetRowsCollection()) {
    object = rows->AddNewObject();
    if (object) object->Prefill();
  }
  return object;
}

void TZvNotPositionedRowsObjectDataSet::DeleteItem(TZvDataItem* AItem) {
  // The row stays in the header's rows, marked; the header's save deletes it.
  if (IRef<IZvBusinessObject> object = ItemObject(AItem)) object->MarkForDelete();
}

void TZvNotPositionedRowsObjectDataSet::DoBeforeCancel() {
  // Read before the inherited step, so nothing done there can change the answer. Cancelling an
  // edit of an existing row leaves the header's rows as they are.
  const bool inserting = State() == dsInsert;
  TZvObjectDataSet::DoBeforeCancel();
  if (!inserting) return;
  if (IRef<IZvBusinessObject> object = GetCurrentObject()) {
    // The handler replaces only the marking; the removal from the header's rows follows in both
    // cases.
    if (OnDeleteObject)
      OnDeleteObject(this, object);
    else
      object->MarkForDelete();
    if (IRef<IZvBusinessMonikerCollection> rows = GetRowsCollection()) {
      // Looked up after the handler has run. If the handler has taken the object out already, the
      // negative index means there is nothing left to remove.
      const int32_t i = rows->IndexOfObject(object);
      if (i >= 0) rows->Remove(i);
    }
  }
  UpdateHeaderFields();
}

void TZvNotPositionedRowsObjectDataSet::InternalDelete() {
  TZvObjectDataSet::InternalDelete();
  if (!fHideDeletedDependentRows) return;
  IRef<IZvBusinessMonikerCollection> rows = GetRowsCollection();
  if (!rows) return;
  // Looks at all the header's rows and not just the one deleted, so other rows marked along with
  // it leave the view too.
  for (int32_t i = 0; i < rows->GetCount(); ++i) {
    IRef<IZvBusinessObject> object = rows->GetBusinessObject(i);
    if (!object || !(object->GetState() & (1u << osMarkForDelete))) continue;
    const UnicodeString oid = object->GetOID();
    for (int k = 0; k < fCollection->GetCount(); ++k)
      if (TZvDataItem* item = fCollection->GetItem(k); item && item->GetID() == oid) {
        // The loop ends after the removal, because the count and the positions after k are no
        // longer those it started with.
        fCollection->Remove(item);
        break;
      }
  }
  const int count = GetRecordCount();
  // fRecNo counts from 0. Being on record 2 of three with one removed leaves a count of 2, so it
  // becomes 1; when no rows are left it becomes -1.
  if (fRecNo >= count && count >= 0) fRecNo = count - 1;
}

void TZvNotPositionedRowsObjectDataSet::DoAfterDelete() {
  TZvObjectDataSet::DoAfterDelete();
  UpdateHeaderFields();
}

void TZvNotPositionedRowsObjectDataSet::DoAfterPost() {
  TZvObjectDataSet::DoAfterPost();
  UpdateHeaderFields();
}

void TZvNotPositionedRowsObjectDataSet::DoBeforeEdit() {
  TZvObjectDataSet::DoBeforeEdit();
  // The header goes into edit state before the row does, so an exception from its Edit keeps the
  // row from being edited.
  HeaderEdit();
}

void TZvNotPositionedRowsObjectDataSet::DoBeforeInsert() {
  TZvObjectDataSet::DoBeforeInsert();
  HeaderEdit();
}

void TZvNotPositionedRowsObjectDataSet::RowsFocusControl(int ACollectionIndex, const UnicodeString& AFieldName) {
  IRef<IZvBusinessMonikerCollection> rows = GetRowsCollection();
  if (!rows) return;
  // The index belongs to the header's rows collection, so it is turned into an OID and the row is
  // looked for by that.
  const UnicodeString oid = rows->GetOID(ACollectionIndex);
  EnsureCollection();
  for (int k = 0; k < fCollection->GetCount(); ++k) {
    auto* item = dynamic_cast<TZvMonikerData*>(fCollection->GetItem(k));
    if (!item || item->GetMonikerOID() != oid) continue;
    First();
    // k counts from the first row, hence the move to First before it: k = 2 ends on the third row.
    MoveBy(k);
    FocusControl(AFieldName);
    return;
  }
}

// ---- Sorting over this class's own sorter

bool TZvNotPositionedRowsObjectDataSet::SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  // This and the following sorting methods go to fRowsSorter, made in the constructor, and not to
  // the registry's sorter that the inherited versions use.
  return fRowsSorter->SortData(ADataCrate);
}

bool TZvNotPositionedRowsObjectDataSet::SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) {
  return fRowsSorter->SortByField(AFieldName, ASortingType);
}

bool TZvNotPositionedRowsObjectDataSet::CanSortField(const UnicodeString& AFieldName) {
  return fRowsSorter->CanSortField(AFieldName);
}

int TZvNotPositionedRowsObjectDataSet::GetSortingItemsCount() { return fRowsSorter->GetSortingItemsCount(); }

IRef<IZRLFldSortProps> TZvNotPositionedRowsObjectDataSet::GetSortingItems(int AIndex) {
  return fRowsSorter->GetSortingItems(AIndex);
}
