/*
 * Joins the in-memory table to a sorter object, so that a request handled by the sorter and a
 * direct call both end in SortOnFields. After the inherited sort, SortOnFields lets the sorter
 * rebuild its items from the table's index fields and direction, so what the sorter reports
 * follows the table; opening the table does the same. Moving a row swaps it with its neighbour and
 * finds it again by bookmark.
 */
#include "uZALMemoryData.h"

#include "StringList.h"

// ---------------------------------------------------------------------------
// The sorter

bool TZALMemoryDataset::TZALSorter::DoSortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  // The crate must hold at least one item, as item 0 decides the direction for the whole sort.
  const bool descending = ADataCrate->GetItems(0)->GetSortingType() == dssDescending;
  DataSet()->SortOnFields(GetSortFieldNames(ADataCrate), true, descending);
  if (DataSet()->OnDatasetSorted) DataSet()->OnDatasetSorted(this);
  return true;
}

bool TZALMemoryDataset::TZALSorter::DoCanSortField(const UnicodeString& AFieldName) {
  // Either answer is enough: a field the inherited check turns down can still be sorted if the
  // table accepts it.
  return TZRLCustomFieldListDataSetSorter::DoCanSortField(AFieldName) || DataSet()->IsSortableField(AFieldName);
}

IRef<IZRLFieldsSortCrate> TZALMemoryDataset::TZALSorter::BuildSortCrate() {
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  TZALMemoryDataset* ds = DataSet();
  const TZRLDatasetSorting direction = ds->DescendingSort() ? dssDescending : dssAscending;
  // Index fields A and B on a descending table give two descending items; without index fields the
  // crate stays empty.
  for (int i = 0, n = ds->GetIndexFieldCount(); i < n; ++i) crate->Add(ds->GetIndexField(i), direction, u"");
  return crate;
}

void TZALMemoryDataset::TZALSorter::DoActualizeSortingInfo() { RefreshSortingItems(BuildSortCrate()); }

void TZALMemoryDataset::TZALSorter::DoAfterSort() {
  TZRLCustomFieldListDataSetSorter::DoAfterSort();
  // This handler gets the data set as its sender, while OnDatasetSorted gets the sorter.
  if (DataSet()->fOnAfterSort) DataSet()->fOnAfterSort(DataSet());
}

TStrings* TZALMemoryDataset::TZALSorter::GetFieldList() { return DataSet()->Mappings(); }

// ---------------------------------------------------------------------------
// The data set

TZALMemoryDataset::TZALMemoryDataset(TComponent* AOwner)
    : TRxMemoryData(AOwner), fMappings(std::make_unique<TStringList>()) {
  // During construction this call reaches the version of this class, not an override in a
  // descendant.
  fSorter = CreateSorter();
}

TZALMemoryDataset::~TZALMemoryDataset() {
  Destroying();
  try {
    // Closing here happens while the sorter and the mappings still exist. An exception must not
    // leave a destructor, so it goes to the application's handler.
    Close();
  } catch (...) {
    ApplicationHandleException(this);
  }
}

HRESULT TZALMemoryDataset::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvDatasetFields, IZvMoveRecord, IZRLDataSetSort, IZRLSort>(this, iid, obj) == S_OK)
    return S_OK;
  return TRxMemoryData::QueryInterface(iid, obj);
}

IRef<IZRLSorter> TZALMemoryDataset::CreateSorter() { return MakeObj<TZALSorter>(this); }

void TZALMemoryDataset::SetMappings(const TStrings& Value) { fMappings->Assign(Value); }

void TZALMemoryDataset::SetMappings(TStrings* Value) {
  if (Value)
    fMappings->Assign(*Value);
  else
    fMappings->Clear();
}

void TZALMemoryDataset::SortOnFields(const UnicodeString& FieldNames, bool CaseInsensitive, bool Descending) {
  TRxMemoryData::SortOnFields(FieldNames, CaseInsensitive, Descending);
  // Comes after the inherited sort, because the sorter reads the index fields and direction from
  // the table.
  fSorter->ActualizeSortingInfo();
}

void TZALMemoryDataset::DoBeforeSort(UnicodeString& FieldNames, bool& CaseInsensitive, bool& Descending) {
  if (OnBeforeSort) OnBeforeSort(this, FieldNames, CaseInsensitive, Descending);
}

void TZALMemoryDataset::DoBeforeLoad() {
  if (!fDisableRequiredFields) return;
  for (int i = 0; i < FieldCount(); ++i) Fields()[i]->SetRequired(false);
}

void TZALMemoryDataset::DoAfterOpen() {
  TRxMemoryData::DoAfterOpen();
  fSorter->ActualizeSortingInfo();
}

bool TZALMemoryDataset::GetHasUnicodeData(const UnicodeString& AFieldName) {
  // Without a handler every field counts as Unicode.
  bool isUnicode = true;
  if (OnGetHasUnicodeData) OnGetHasUnicodeData(this, AFieldName, isUnicode);
  return isUnicode;
}

void TZALMemoryDataset::MoveCurrentTo(int ATarget) {
  const int current = RecNo();
  TBookmark here = GetBookmark();
  // Record numbers count from 1, the exchange from 0: moving row 3 to 2 swaps indexes 2 and 1. The
  // bookmark has to be taken before this.
  ExchangeRecords(current - 1, ATarget - 1);
  // The cursor follows the row to its new place: the buffers are read
  // again and the row is found by its (unchanged) bookmark.
  UpdateCursorPos();
  Resync({});
  GotoBookmark(here);
}

void TZALMemoryDataset::MoveDown() {
  if (State() == dsEdit || State() == dsInsert) return;
  const int current = RecNo();
  // -1 means no move: of 5 rows, row 4 goes to 5 and row 5 stays, as does an empty table.
  const int next = RecordCount() > 0 && current < RecordCount() ? current + 1 : -1;
  if (next != -1) MoveCurrentTo(next);
}

void TZALMemoryDataset::MoveUp() {
  if (State() == dsEdit || State() == dsInsert) return;
  const int current = RecNo();
  const int prior = RecordCount() > 0 && current > 1 ? current - 1 : -1;
  if (prior != -1) MoveCurrentTo(prior);
}
