/*
 * Turns a sort request on the data set into settings on its dynamic-SQL statement. DoSortData
 * chooses between the inherited sort by business key and switching order links, and records the
 * choice in the statement's sorted-by-object-key flag. DoAfterSort and DoGetSortCrate read that
 * flag later, so it has to agree with the links. The statement is fetched through the factory on
 * each use and holds the sort state; the sorter adds no fields of its own.
 */
#include "uDynamicSQLDataSetCompact.h"

#include "StringList.h"
#include "TypInfo.h"
#include "iBusinessKeys.h"
#include "uDynamicSQLDataSetFactory.h"
#include "uDynamicSQLDescriptors.h"
#include "uZRLDataSetSorter.h"

// ---------------------------------------------------------------------------
// The sorter

IRef<IZvDynamicSQL> TZvDynSQLCompactDataSet::TZvSorter::GetDynamicSQL() { return CompactDataSet()->GetDynSQL(); }

// Leaves the temporary field names in place; DoGetSortCrate skips links of kind okNone, so it does
// not read a stale one.
void TZvDynSQLCompactDataSet::TZvSorter::ClearOrders() {
  IRef<IZvDynamicSQL> sql = GetDynamicSQL();
  for (int32_t i = 0, n = sql->GetOrderCount(); i < n; ++i) {
    IRef<IZvOrderLink> link = sql->GetOrders(i);
    link->SetUsedKind(okNone);
    link->SetOrder(-1);
  }
}

bool TZvDynSQLCompactDataSet::TZvSorter::MatchesOrderLink(const UnicodeString& ASortingField,
                                                          const UnicodeString& AOrderID) {
  TStrings* mappings = CompactDataSet()->Mappings();
  const int line = mappings ? mappings->IndexOfName(ASortingField) : -1;
  // A mapping line decides alone: with "Name=O1" the field Name matches only the order ID O1, in
  // any letter case, and the legacy rule is not tried.
  if (line >= 0) return AnsiSameText(mappings->ValueFromIndex(line), AOrderID);
  return CZRLSorterLegacy::CompareField(ASortingField, AOrderID);
}

// The first match in the statement's order wins; null means that no link sorts this field.
IRef<IZvOrderLink> TZvDynSQLCompactDataSet::TZvSorter::FindOrderLink(const UnicodeString& AName) {
  IRef<IZvDynamicSQL> sql = GetDynamicSQL();
  for (int32_t i = 0, n = sql->GetOrderCount(); i < n; ++i)
    if (IRef<IZvOrderLink> link = sql->GetOrders(i); MatchesOrderLink(AName, link->GetID())) return link;
  return nullptr;
}

bool TZvDynSQLCompactDataSet::TZvSorter::CanSortByKey(const UnicodeString& AName) {
  return GetDynamicSQL()->SupportsObjectKeySorting() && HasKeyForField(AName);
}

bool TZvDynSQLCompactDataSet::TZvSorter::DoSortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  IRef<IZvDynamicSQL> sql = GetDynamicSQL();
  const bool keySorting = sql->GetSortedByObjectKey() || sql->GetPreferSortedByObjectKey();
  // Key sorting handles exactly one field. Two or more fields, or one without a key, go to the
  // order links below.
  if (keySorting && ADataCrate->GetCount() == 1 && CanSortByKey(ADataCrate->GetItems(0)->GetName())) {
    sql->SetSortedbyObjectKey(true);
    const bool result = TZvCustomDatasetKeysSorter::DoSortData(ADataCrate);
    // The key now gives the order, so links left from an earlier sort must not add theirs.
    ClearOrders();
    return result;
  }
  sql->SetSortedbyObjectKey(false);
  ClearOrders();
  for (int i = 0, n = ADataCrate->GetCount(); i < n; ++i) {
    IRef<IZRLFldSortProps> item = ADataCrate->GetItems(i);
    IRef<IZvOrderLink> link = FindOrderLink(item->GetName());
    // A single field without an order link fails the whole request.
    if (!link) return false;
    const TZRLDatasetSorting type = item->GetSortingType();
    ZRL_ASSERT(type == dssAscending || type == dssDescending);
    link->SetUsedKind(type == dssAscending ? okAscending : okDescending);
    // The position in the request becomes the sort priority: Name, then Date gives Name 0 and Date
    // 1.
    link->SetOrder(i);
    // Keeps the name the caller sorted by, which may differ from the link's ID, so that
    // DoGetSortCrate can report it back.
    link->SetTemporarySortFieldName(item->GetName());
  }
  return true;
}

void TZvDynSQLCompactDataSet::TZvSorter::DoAfterSort() {
  IRef<IZvDynamicSQL> sql = GetDynamicSQL();
  // The count check protects the access to item 0, since a sort may have no items.
  if (sql->GetSortedByObjectKey() && GetSortingItemsCount() > 0)
    sql->SetSortObjectKeyName(GetKeyNameForField(GetSortingItems(0)->GetName()));
  if (TNotifyEvent after = CompactDataSet()->GetOnAfterSort()) after(this);
}

bool TZvDynSQLCompactDataSet::TZvSorter::DoCanSortField(const UnicodeString& AFieldName) {
  if (CanSortByKey(AFieldName) && TZvCustomDatasetKeysSorter::DoCanSortField(AFieldName)) return true;
  return FindOrderLink(AFieldName) != nullptr;
}

bool TZvDynSQLCompactDataSet::TZvSorter::DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) {
  // kfForSearch is a bit position, so it is shifted into a mask before the test.
  if ((ADesc.Flags & (1u << kfForSearch)) == 0) return false;
  TZvCustomDataSet* main = GetDynamicSQL()->DataSetByName(u"MAIN");
  // A missing "MAIN" data set or a descriptor of another type gives null here, and the key is then
  // rejected.
  auto* desc = main ? dynamic_cast<TZvDynamicSQLDatasetDesc*>(main->DataPointer()) : nullptr;
  return desc && desc->FieldByName(ADesc.fName);
}

IRef<IZRLFieldsSortCrate> TZvDynSQLCompactDataSet::TZvSorter::DoGetSortCrate() {
  IRef<IZvDynamicSQL> sql = GetDynamicSQL();
  // With key sorting the links are all cleared and would yield an empty crate, so the inherited
  // sorter answers.
  if (sql->GetSortedByObjectKey()) return TZvCustomDatasetKeysSorter::DoGetSortCrate();
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  for (int32_t i = 0, n = sql->GetOrderCount(); i < n; ++i) {
    IRef<IZvOrderLink> link = sql->GetOrders(i);
    const TZvOrderKind kind = link->GetUsedKind();
    if (kind == okNone) continue;
    const UnicodeString temporary = link->GetTemporarySortFieldName();
    crate->Add(temporary.empty() ? link->GetID() : temporary, kind == okAscending ? dssAscending : dssDescending,
               u"");
  }
  return crate;
}

// ---------------------------------------------------------------------------
// The data set

TZvDynSQLCompactDataSet::TZvDynSQLCompactDataSet(TComponent* AOwner, TZvDynamicSQLDataSetFactory* ADatasetFactory)
    : TZvCompactDataSet(AOwner), fDatasetFactory(ADatasetFactory) {
  ZRL_ASSERT(ADatasetFactory != nullptr);
}

IRef<IZvDynamicSQL> TZvDynSQLCompactDataSet::GetDynSQL() { return fDatasetFactory->GetDynSQL(); }

// The sorter is built on this data set, which is what makes the unchecked downcast in its
// CompactDataSet() valid.
IRef<IZRLSorter> TZvDynSQLCompactDataSet::CreateSorter() { return IRef<IZRLSorter>(MakeObj<TZvSorter>(this)); }

// ---------------------------------------------------------------------------
// Class information

void uDynamicSQLDataSetCompactInitialization() {
  // A repeated call finds the class information present and registers nothing twice.
  if (ZvClassInfo<TZvDynSQLCompactDataSet>()) return;
  TZvClassBuilder<TZvDynSQLCompactDataSet>(u"TZvDynSQLCompactDataSet", ZvClassInfo<TZvCompactDataSet>());
}

void uDynamicSQLDataSetCompactFinalization() {}
