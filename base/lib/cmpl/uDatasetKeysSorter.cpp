/*
 * Turns a request to sort by a field into an ordering of the data set's collection by a business
 * key. The field is matched to a position in the class's key structure, that position gives the
 * key's name, and the name is looked up in the key definition the data set carries. DoGetSortCrate
 * goes the other way, from the collection's order back to a field name. The matching relies on two
 * parallel key lists, built together on first use and then kept.
 */
#include "uDatasetKeysSorter.h"

#include "StringList.h"
#include "iBusinessKeys.h"
#include "iBusinessObjects.h"
#include "iBusinessStructure.h"
#include "iGenericsSpecializedCollectionsFactory.h"
#include "iKeysDefinition.h"
#include "iZRLDataSetSorter.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uGenericsSpecializedCollections.h"
#include "uKeyDescriptions.h"

TZvCustomDatasetKeysSorter::TZvCustomDatasetKeysSorter(TZvCustomObjectDataSet* ADataSet)
    : TZRLCustomFieldListDataSetSorter(ADataSet) {}

TZvCustomDatasetKeysSorter::~TZvCustomDatasetKeysSorter() {
  fKeyNames = nullptr;
  fKeyExpressions = nullptr;
}

// Null when the serviced data set is absent or of another type; key lists built in that state are
// empty.
TZvCustomObjectDataSet* TZvCustomDatasetKeysSorter::DataSet() const {
  return dynamic_cast<TZvCustomObjectDataSet*>(GetServicedDataSet());
}

// The keys are read from the class's dummy object, so no row has to be loaded.
IRef<IZvKeysStructure> TZvCustomDatasetKeysSorter::KeysStructure() {
  TZvCustomObjectDataSet* ds = DataSet();
  IRef<IZvObjectSpace> os = ds ? ds->GetObjectSpace() : nullptr;
  if (!os) return nullptr;
  IRef<IZvBusinessKeys> keys = ZvBusinessObjectSupports<IZvBusinessKeys>(os->GetDummyObject(ds->GetBusinessObjectCLSID()));
  return keys ? keys->GetKeyDescriptions(nullptr) : nullptr;
}

void TZvCustomDatasetKeysSorter::BuildLists() {
  // The lists are built once, even when they come out empty, so the class and object space in
  // place at first use decide them from then on.
  if (fKeyNames) return;
  IRef<IZvIntegerStrings> names = CFxSpecializedCollectionsFactory::NewIntegerStrings();
  IRef<IZvIntegerStrings> expressions = CFxSpecializedCollectionsFactory::NewIntegerStrings();
  if (IRef<IZvKeysStructure> keys = KeysStructure()) {
    for (int32_t i = 0; i < keys->GetKeyCount(); ++i) {
      PZvBusinessKeyDescRecord d = keys->GetKeyDesc(i);
      // Rejected keys leave gaps in the stored positions. With class keys Code, Date and Name and
      // Date rejected, the lists hold Code with 0 and Name with 2, so list position 1 stands for
      // class position 2.
      if (!d || !DoAcceptKey(*d)) continue;
      names->AddData(d->fName, i);
      expressions->AddData(d->fExpression, i);
    }
  }
  fKeyNames = names;
  fKeyExpressions = expressions;
}

IRef<IZvIntegerStrings> TZvCustomDatasetKeysSorter::GetKeyNameList() {
  BuildLists();
  return fKeyNames;
}

IRef<IZvIntegerStrings> TZvCustomDatasetKeysSorter::GetKeyExpressionList() {
  BuildLists();
  return fKeyExpressions;
}

TStrings* TZvCustomDatasetKeysSorter::GetFieldList() {
  TZvCustomObjectDataSet* ds = DataSet();
  return ds ? ds->Mappings() : nullptr;
}

UnicodeString TZvCustomDatasetKeysSorter::GetMappedKeyName(const UnicodeString& AFieldName) {
  TStrings* list = GetFieldList();
  if (!list) return UnicodeString();
  const int i = list->IndexOfName(AFieldName);
  return i < 0 ? UnicodeString() : list->ValueFromIndex(i);
}

// Answers a position in the name list, not in the class's keys; FindKeyIndex does the conversion.
int TZvCustomDatasetKeysSorter::FindLegacyKeyIndex(const UnicodeString& AFieldName) {
  IRef<IZvIntegerStrings> names = GetKeyNameList();
  for (int i = 0; i < names->GetCount(); ++i)
    if (CZRLSorterLegacy::CompareField(AFieldName, names->GetString(i))) return i;
  return -1;
}

// The first match wins, in this order: key expression, key name, the name mapped to the field,
// then the legacy comparison.
int TZvCustomDatasetKeysSorter::FindKeyIndex(const UnicodeString& AFieldName) {
  IRef<IZvIntegerStrings> expressions = GetKeyExpressionList();
  IRef<IZvIntegerStrings> names = GetKeyNameList();
  int position = expressions->IndexOf(AFieldName);
  if (position < 0) position = names->IndexOf(AFieldName);
  if (position < 0) {
    const UnicodeString mapped = GetMappedKeyName(AFieldName);
    if (!mapped.empty()) position = names->IndexOf(mapped);
  }
  if (position < 0) position = FindLegacyKeyIndex(AFieldName);
  // Both lists hold the accepted keys in one order.
  return position < 0 ? -1 : expressions->GetDataValue(position);
}

// Takes a class position, so it searches the stored data; using AIndex directly as a list position
// would go wrong after a rejected key.
UnicodeString TZvCustomDatasetKeysSorter::GetKeyNameOfIndex(int AIndex) {
  IRef<IZvIntegerStrings> names = GetKeyNameList();
  for (int i = 0; i < names->GetCount(); ++i)
    if (names->GetDataValue(i) == AIndex) return names->GetString(i);
  return UnicodeString();
}

UnicodeString TZvCustomDatasetKeysSorter::GetKeyNameForField(const UnicodeString& AFieldName) {
  const int index = FindKeyIndex(AFieldName);
  if (index == -1) return UnicodeString();
  IRef<IZvKeysStructure> keys = KeysStructure();
  PZvBusinessKeyDescRecord d = keys ? keys->GetKeyDesc(index) : nullptr;
  return d ? d->fName : UnicodeString();
}

void TZvCustomDatasetKeysSorter::ResyncDataSet() {
  TZvCustomObjectDataSet* ds = DataSet();
  if (!ds) return;
  if (ds->Active() && ds->Collection() && ds->Collection()->GetSorted()) {
    ds->Resync({});
    ds->UpdateCursorPos();
  }
  // The event fires even when the data set is closed or unsorted and no rows were resynchronised.
  if (ds->OnChangeOrder) ds->OnChangeOrder(ds);
}

// The key must already be in the carried definition. DoAddIndex is not asked here, though
// DoSortData does ask it.
bool TZvCustomDatasetKeysSorter::DoCanSortField(const UnicodeString& AFieldName) {
  const int index = FindKeyIndex(AFieldName);
  if (index == -1) return false;
  IRef<IZvKeysDefinition> definition = DataSet()->GetKeysDefinition();
  if (!definition) return false;
  return definition->GetKeyDescriptions()->IndexOfName(GetKeyNameOfIndex(index)) >= 0;
}

bool TZvCustomDatasetKeysSorter::DoSortData(const IRef<IZRLFieldsSortCrate>& ADataCrate) {
  if (ADataCrate->GetCount() > 1) throw EZRLDataSetSorterException(SZvCannotSortByMoreKeys);
  IRef<IZRLFldSortProps> first = ADataCrate->GetItems(0);
  const int index = FindKeyIndex(first->GetName());
  if (index == -1) return false;
  TZvCustomObjectDataSet* ds = DataSet();
  IRef<IZvCustomDataCollection> collection = ds->Collection();
  // Sorting goes off before anything else changes: the GetSorted test below takes a sorted
  // collection as a sign that DoAddIndex has ordered it.
  collection->SetSorted(false);
  const bool descending = first->GetSortingType() == dssDescending;
  const UnicodeString keyName = GetKeyNameOfIndex(index);
  IRef<IZvKeysDefinition> definition = ds->GetKeysDefinition();
  int keyIndex = definition ? definition->GetKeyDescriptions()->IndexOfName(keyName) : -1;
  // On success DoAddIndex must put the new key's place in the definition into keyIndex, because
  // the order is computed from it.
  if (keyIndex < 0 && !DoAddIndex(keyName, descending, keyIndex)) return false;
  if (collection->GetSorted()) {
    // A descendant's index step has ordered it already.
    ZRL_ASSERT(collection->GetOrder() == keyIndex + 1);
    return true;
  }
  // Orders count from one and 0 means no key: the key at place 2 gets order 3, and DoGetSortCrate
  // subtracts the one again.
  collection->SetOrder(keyIndex + 1);
  collection->SetDescendingOrder(descending);
  ds->SetKeyTitle(first->GetTitle());
  if (!collection->GetSorted()) {
    collection->SetSorted(true);
    ResyncDataSet();
  }
  return true;
}

IRef<IZRLFieldsSortCrate> TZvCustomDatasetKeysSorter::DoGetSortCrate() {
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  TZvCustomObjectDataSet* ds = DataSet();
  IRef<IZvCustomDataCollection> collection = ds ? ds->Collection() : nullptr;
  if (!collection || !collection->GetSorted() || collection->GetOrder() == 0) return crate;
  IRef<IZvKeysDefinition> definition = ds->GetKeysDefinition();
  if (!definition) return crate;
  TZvKeyDescriptions* keys = definition->GetKeyDescriptions();
  const int at = collection->GetOrder() - 1;
  if (at < 0 || at >= keys->Count()) return crate;
  UnicodeString name = keys->GetItem(at).fName;
  // Translates the key back to the field mapped to it: with the mapping "Number=Code", key Code is
  // reported as Number. The first match counts, and an unmapped key is reported under its own
  // name.
  if (TStrings* list = GetFieldList()) {
    for (int i = 0; i < list->Count(); ++i)
      if (SameText(list->ValueFromIndex(i), name)) {
        name = list->Names(i);
        break;
      }
  }
  crate->Add(name, collection->GetDescendingOrder() ? dssDescending : dssAscending, u"");
  return crate;
}
