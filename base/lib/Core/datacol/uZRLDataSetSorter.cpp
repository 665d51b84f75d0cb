/*
 * Runs a sort in fixed steps and remembers which fields it used. Callers fill a crate with field
 * names and directions, SortData hands it to the concrete sorter's DoSortData, and after success
 * the fields are copied for later queries. The sorter based on a field list also translates the
 * requested names into those the data set sorts by.
 */
#include "uZRLDataSetSorter.h"

#include "SysUtils.h"

IRef<IZRLFieldsSortCrate> TZRLFieldsSortCrate::New() { return IRef<IZRLFieldsSortCrate>(MakeObj<TZRLFieldsSortCrate>()); }

IRef<IZRLFldSortProps> TZRLFieldsSortCrate::GetItems(int AIndex) {
  // The vector's own indexing does not check the range, so it is tested here.
  if (AIndex < 0 || AIndex >= GetCount()) throw EArgumentOutOfRangeException(u"Argument out of range");
  return List[AIndex];
}

void TZRLFieldsSortCrate::Add(const UnicodeString& AName, TZRLDatasetSorting ASortingType,
                              const UnicodeString& ATitle) {
  List.push_back(IRef<IZRLFldSortProps>(MakeObj<TZRLFldSortProps>(AName, ASortingType, ATitle)));
}

IRef<IZRLFldSortProps> TZRLCustomDataSetSorter::TZvSortingItems::GetItem(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException(u"Argument out of range");
  return Items[AIndex];
}

void TZRLCustomDataSetSorter::TZvSortingItems::Refresh(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  Items.clear();
  for (int i = 0, n = ADataCrate->GetCount(); i < n; ++i) {
    IRef<IZRLFldSortProps> p = ADataCrate->GetItems(i);
    // New objects are made from the values, so the remembered fields do not depend on the caller's
    // crate or its items.
    Items.push_back(IRef<IZRLFldSortProps>(MakeObj<TZRLFldSortProps>(p->GetName(), p->GetSortingType(), p->GetTitle())));
  }
}

TZRLCustomDataSetSorter::TZRLCustomDataSetSorter(TDataSet* ADataSet)
    : SortingItems(new TZvSortingItems()), ServicedDataSet(ADataSet) {}

TZRLCustomDataSetSorter::~TZRLCustomDataSetSorter() { delete SortingItems; }

bool TZRLCustomDataSetSorter::SortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  if (!ADataCrate) throw EZRLDataSetSorterException(SZRLSortCrateMissing);
  if (ADataCrate->GetCount() == 0) return false;
  // A sort that is refused or throws leaves the fields of the previous sort in place. DoAfterSort
  // comes last and already sees the new ones.
  if (!DoSortData(ADataCrate)) return false;
  RefreshSortingItems(ADataCrate);
  DoAfterSort();
  return true;
}

bool TZRLCustomDataSetSorter::SortByField(const UnicodeString& AFieldName, TZRLDatasetSorting ASortingType) {
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  crate->Add(AFieldName, ASortingType, u"");
  return SortData(crate);
}

bool TZRLCustomFieldListDataSetSorter::DoCanSortField(const UnicodeString& AFieldName) {
  return GetFieldList()->IndexOfName(AFieldName) != -1;
}

UnicodeString TZRLCustomFieldListDataSetSorter::MapFieldName(const UnicodeString& AFieldName) {
  TStrings* list = GetFieldList();
  int i = list->IndexOfName(AFieldName);
  if (i < 0) return AFieldName;
  UnicodeString v = list->ValueFromIndex(i);
  // With the lines "Name=LastName" and "Code=", Name becomes LastName while Code stays Code; a
  // name not in the list is also returned unchanged.
  return v.empty() ? AFieldName : v;
}

UnicodeString TZRLCustomFieldListDataSetSorter::GetSortFieldNames(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  UnicodeString r;
  // Fields Name and Code from such a list give "LastName;Code;". The sort directions are not part
  // of the text, and an empty crate gives an empty one.
  for (int i = 0, n = ADataCrate->GetCount(); i < n; ++i) r += MapFieldName(ADataCrate->GetItems(i)->GetName()) + u";";
  return r;
}
