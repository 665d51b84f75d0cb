/*
 * Gives a collection the keys of a single moniker. The collection's order and grouping settings
 * decide which key GetKey and GetGroupKey return, and the values are read from the moniker at each
 * call, with nothing cached here. When the moniker is replaced, DataChanged tells the collection
 * that both keys may have changed.
 */
#include "uMonikerStandaloneData.h"

#include "iBusinessObjects.h"
#include "iKeysDefinition.h"
#include "uKeyDescriptions.h"

namespace {
// Asking for a key by index or name from a moniker without keys is an error, while
// GetAdditionalKeyByExpression answers the same case with an empty text.
IRef<IZvBusinessMonikerKeys> StandaloneKeys(const IRef<IZvBusinessMoniker>& AMoniker) {
  IRef<IZvBusinessMonikerKeys> k = Supports<IZvBusinessMonikerKeys>(AMoniker);
  if (!k) throw EInvalidCast(u"Invalid class typecast");
  return k;
}
}  // namespace

TZvMonikerStandaloneData::TZvMonikerStandaloneData(const IRef<IZvBusinessMoniker>& AMoniker) { SetMoniker(AMoniker); }

TZvMonikerStandaloneData::~TZvMonikerStandaloneData() = default;

void TZvMonikerStandaloneData::SetMoniker(const IRef<IZvBusinessMoniker>& Value) {
  // Compares object identity, not OIDs: setting the same object again notifies nobody, so a change
  // inside the moniker needs its own call of DataChanged.
  if (Value.get() == Moniker.get()) return;
  Moniker = Value;
  DataChanged();
}

void TZvMonikerStandaloneData::DataChanged() {
  NotifyCollection(deChangeKey);
  NotifyCollection(deChangeGroupKey);
}

IRef<IZvBusinessMoniker> TZvMonikerStandaloneData::GetMoniker() { return Moniker; }
UnicodeString TZvMonikerStandaloneData::GetMonikerOID() { return Moniker ? Moniker->GetOID() : u""; }
bool TZvMonikerStandaloneData::HasMoniker() { return static_cast<bool>(Moniker); }

UnicodeString TZvMonikerStandaloneData::GetKey() {
  IZvCustomDataCollection* c = Collection();
  if (!c) return u"";
  int order = c->GetOrder();
  if (order <= 0) return GetMonikerOID();
  // Orders count from 1 and key values from 0, so order 3 reads key value 2.
  return GetAdditionalKey(order - 1);
}

UnicodeString TZvMonikerStandaloneData::GetGroupKey() {
  IZvCustomDataCollection* c = Collection();
  if (!c || !c->GetGrouped()) return u"";
  return GetAdditionalKeyByName(c->GetGroupKeyName());
}

UnicodeString TZvMonikerStandaloneData::GetAdditionalKey(int AIndex) {
  if (!Moniker) return u"";
  return StandaloneKeys(Moniker)->KeyValue(AIndex);
}

UnicodeString TZvMonikerStandaloneData::GetAdditionalKeyByName(const UnicodeString& AName) {
  if (!Moniker) return u"";
  IRef<IZvBusinessMonikerKeys> k = StandaloneKeys(Moniker);
  IRef<IZvKeysDefinition> d = k->GetKeysDefinition();
  // A moniker without a keys definition is treated like an unknown name.
  int i = d ? d->GetKeyDescriptions()->IndexOfName(AName) : -1;
  return i < 0 ? u"" : k->KeyValue(i);
}

UnicodeString TZvMonikerStandaloneData::GetAdditionalKeyByExpression(const UnicodeString& AExpression) {
  IRef<IZvBusinessMonikerKeys> k = Supports<IZvBusinessMonikerKeys>(Moniker);
  if (!k) return u"";
  IRef<IZvKeysDefinition> d = k->GetKeysDefinition();
  if (!d) return u"";
  TZvKeyDescriptions* descs = d->GetKeyDescriptions();
  // Expressions are compared without regard to case, and the first description that matches
  // supplies the value.
  for (int i = 0, n = descs->Count(); i < n; ++i)
    if (AnsiSameText(descs->GetItem(i).fExpression, AExpression)) return k->KeyValue(i);
  return u"";
}
