#include "uObjectDataSet.h"

#include "StringList.h"
#include "iAppContext.h"
#include "iBusinessKeys.h"
#include "iBusinessObjects.h"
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

TZvDataItem* TZvMonikerDataCollection::CreateDataItem() { return new TZvMonikerStandaloneData(nullptr); }

TZvMonikerStandaloneData* TZvMonikerDataCollection::GetMonikerItem(int AIndex) {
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
  return (ADesc.Flags & (1u << kfInternal)) == 0;
}

TZvObjectDataSet::TZvObjectDataSet(TComponent* AOwner)
    : TZvCustomObjectDataSet(AOwner), IOC(IRef<IZvSimpleIOC>(MakeObj<TZvSimpleIOC>())) {
  IOC->RegisterType(SZvObjectDataSetSorterKey, [this] {
    return IRef<IInterface>(static_cast<IZRLSorter*>(MakeObj<TZvSorter>(this).get()));
  });
}

TZvObjectDataSet::~TZvObjectDataSet() {
  Destroying();
  Close();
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
  SetKeysDefinition(nullptr);
}

IRef<IZvKeysDefinition> TZvObjectDataSet::GetKeysDefinition() {
  IRef<IZvKeysDefinition> definition = TZvCustomObjectDataSet::GetKeysDefinition();
  if (definition) return definition;
  definition = CreateKeysDefinition();
  SetKeysDefinition(definition);
  return definition;
}

IRef<IZvMonikerDataCollection> TZvObjectDataSet::GetCollection() {
  EnsureCollection();
  return Supports<IZvMonikerDataCollection>(fCollection);
}

IRef<IZvCustomDataCollection> TZvObjectDataSet::CreateCollection() {
  return IRef<IZvCustomDataCollection>(MakeObj<TZvMonikerDataCollection>(this));
}

int TZvObjectDataSet::AddMoniker(const IRef<IZvBusinessMoniker>& AMoniker) {
  ZRL_ASSERT(AMoniker != nullptr);
  if (IRef<IZvBusinessMonikerKeys> keys = Supports<IZvBusinessMonikerKeys>(AMoniker))
    keys->SetKeysDefinition(GetKeysDefinition());
  return GetCollection()->AddMoniker(AMoniker);
}

void TZvObjectDataSet::AddItem(TZvDataItem* AItem, bool AAppend) {
  EnsureCollection();
  if (AAppend)
    fCollection->AddItem(AItem);
  else
    fCollection->InsertItem(std::max(fNavigator->GetCurrent(), 0), AItem);
}

IRef<IZvBusinessMoniker> TZvObjectDataSet::NewRowMoniker(const TGUID& AClassID, const IRef<IZvBusinessObject>& AObject) {
  IRef<IZvObjectSpace> os = FindObjectSpace();
  if (!os) throw Exception(SZvObjectSpaceNotAssigned);
  IRef<IZvBusinessMoniker> moniker =
      ZvGetExtension<IZvBusinessMonikerFactory>(os->GetAppContext())->NewMoniker(AClassID, UnicodeString());
  if (IRef<IZvKeysDefinition> definition = fCollection ? fCollection->GetKeysDefinition() : nullptr)
    if (IRef<IZvBusinessMonikerKeys> keys = Supports<IZvBusinessMonikerKeys>(moniker))
      keys->SetKeysDefinition(definition);
  if (IRef<IZvBusinessMonikerInternalServices> bind = Supports<IZvBusinessMonikerInternalServices>(moniker))
    bind->BindToObject(AObject, false);
  return moniker;
}

TZvDataItem* TZvObjectDataSet::CreateDataItem() {
  EnsureCollection();
  return new TZvMonikerStandaloneData(NewRowMoniker(fBusinessObjectCLSID, GetCurrentObject()));
}

void TZvObjectDataSet::FillFromCollectionMoniker(const IRef<IZvBusinessMonikerCollection>& ACollMoniker) {
  ZRL_ASSERT(ACollMoniker != nullptr);
  EnsureCollection();
  const bool sorted = fCollection->GetSorted();
  fCollection->SetSorted(false);
  try {
    fCollection->Clear();
    TStringList none;
    IRef<IZvKeysDefinition> definition =
        CfxKeysDefinitionFactory::New(ACollMoniker->GetCLSID(), &none, ACollMoniker->GetObjectSpace());
    SetKeysDefinition(definition);
    // The rows in the collection's order (its enumerator walks the same).
    for (int32_t i = 0; i < ACollMoniker->GetCount(); ++i) {
      IRef<IZvBusinessMoniker> row = ACollMoniker->GetBusinessMoniker(i);
      if (!row) continue;
      const TZvBusinessObjectStates states = row->GetState();
      if (states & ((1u << osDeleted) | (1u << osMarkForDelete))) continue;
      if (OnFilterRowEvent) {
        bool accept = true;
        OnFilterRowEvent(row, accept);
        if (!accept) continue;
      }
      IRef<IZvBusinessMoniker> moniker = NewRowMoniker(ACollMoniker->GetCLSID(), row->GetBusinessObject());
      GetCollection()->AddMoniker(moniker);
    }
  } catch (...) {
    fCollection->SetSorted(sorted);
    throw;
  }
  fCollection->SetSorted(sorted);
}

IRef<IZRLSorter> TZvObjectDataSet::Sorter() {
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
