// Monikers made by a business object: its own, and the owned monikers it
// keeps in its managed list until its last release; the ownership context
// of an owned object; the creation hook; and the SQL helpers that list
// the object's stored columns and the key columns of a collection fill.
#include "uBusObj.h"

#include <set>

#include "Lists.h"
#include "iZRLStrings.h"
#include "uError.h"
#include "uKeyDescriptions.h"
#include "uObjectSpaces.h"
#include "uRepObj.h"

IRef<IInterface> TZvCustomBusinessObject::NewMonikerFrom(bool AOwned, int32_t AMonID, const TGUID& ACLSID,
                                                         bool ACached, const UnicodeString& AName, bool AEx) {
  IRef<IZvBusinessMonikerFactory> f = ZvQueryExtension<IZvBusinessMonikerFactory>(GetAppContext());
  if (!f) throw ZvError::Create(1553, u"Aplikační kontext není k dispozici!", esFatal);
  TZvCOMObject* owner = AOwned ? this : nullptr;
  if (AEx) return f->CreateMonikerEx(owner, AMonID, ACLSID, ACached, AName);
  return IRef<IInterface>(f->CreateMoniker(owner, AMonID, ACLSID, ACached, AName));
}

IRef<IZvBusinessMoniker> TZvCustomBusinessObject::CreateMoniker() {
  IRef<IZvBusinessMoniker> m = Supports<IZvBusinessMoniker>(NewMonikerFrom(false, 1, GetCOMCLSID(), false, {}, false));
  if (IRef<IZvBusinessMonikerInternalServices> s = Supports<IZvBusinessMonikerInternalServices>(m))
    s->BindToObject(IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(this)), false);
  return m;
}

IRef<IZvBusinessMoniker> TZvCustomBusinessObject::CreateOwnedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                                                     const UnicodeString& AName) {
  IRef<IInterface> m = NewMonikerFrom(true, AMonID, ACLSID, false, AName, false);
  GetManagedMonikers()->Add(m);
  return Supports<IZvBusinessMoniker>(m);
}

IRef<IZvBusinessMoniker> TZvCustomBusinessObject::CreateOwnedCachedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                                                           const UnicodeString& AName) {
  IRef<IInterface> m = NewMonikerFrom(true, AMonID, ACLSID, true, AName, false);
  GetManagedMonikers()->Add(m);
  return Supports<IZvBusinessMoniker>(m);
}

IRef<IInterface> TZvCustomBusinessObject::CreateOwnedMonikerEx(int32_t AMonID, const TGUID& ACLSID,
                                                               const UnicodeString& AName) {
  IRef<IInterface> m = NewMonikerFrom(true, AMonID, ACLSID, false, AName, true);
  GetManagedMonikers()->Add(m);
  return m;
}

IRef<IInterface> TZvCustomBusinessObject::CreateOwnedCachedMonikerEx(int32_t AMonID, const TGUID& ACLSID,
                                                                     const UnicodeString& AName) {
  IRef<IInterface> m = NewMonikerFrom(true, AMonID, ACLSID, true, AName, true);
  GetManagedMonikers()->Add(m);
  return m;
}

IRef<IZvBusinessMoniker> TZvCustomBusinessObject::CreateManagedMoniker(const TGUID& ACLSID, const UnicodeString& AName,
                                                                       int32_t AMonID) {
  return CreateOwnedMoniker(AMonID, ACLSID, AName);
}

TInterfaceList* TZvCustomBusinessObject::GetManagedMonikers() {
  if (!fManagedMonikers) fManagedMonikers = std::make_unique<TInterfaceList>();
  return fManagedMonikers.get();
}

void TZvCustomBusinessObject::ReleaseManagedMonikers() {
  if (!fManagedMonikers) return;
  for (int i = 0; i < fManagedMonikers->Count(); ++i) {
    IRef<IInterface> m = fManagedMonikers->Get(i);
    if (IRef<IZvBusinessMonikerRelease> r = Supports<IZvBusinessMonikerRelease>(m)) r->Release();
    if (IRef<IZvOwnedBusinessMoniker> o = Supports<IZvOwnedBusinessMoniker>(m)) o->SetOwner(nullptr);
  }
  fManagedMonikers->Clear();
}

// ---------------------------------------------------------------------------
// Ownership

TZvCOMObject* TZvCustomBusinessObject::GetUpMonikerClient() { return fUpMonikerClient ? *fUpMonikerClient : nullptr; }

void TZvCustomBusinessObject::SetUpMonikerClient(TZvCOMObject* AValue) {
  auto* owner = dynamic_cast<TZvCustomBusinessObject*>(AValue);
  if (AValue && !owner) throw EInvalidCast(u"Invalid class typecast");
  fUpMonikerClient = owner ? owner->fSelfWeak : nullptr;
}

bool TZvCustomBusinessObject::IsOwned() {
  if (GetUpMonikerClient() && !fUpMonikerName.empty()) return true;
  return DoIsOwned();
}

IRef<IZvBusinessObject> TZvCustomBusinessObject::Owner() {
  if (!IsOwned()) return nullptr;
  TZvCustomBusinessObject* owner = fUpMonikerClient ? *fUpMonikerClient : nullptr;
  return owner ? IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(owner)) : nullptr;
}

TGUID TZvCustomBusinessObject::OwnerClassID() {
  if (!IsOwned()) return TGUID{};
  if (TZvCustomBusinessObject* owner = fUpMonikerClient ? *fUpMonikerClient : nullptr) return owner->GetClassID();
  return DoGetOwnerClassID();
}

UnicodeString TZvCustomBusinessObject::MonikerName() {
  if (!IsOwned()) return UnicodeString();
  if (DoIsOwned()) return DoGetMonikerName();
  return fUpMonikerName;
}

void TZvCustomBusinessObject::CreateHook(const IRef<IInterface>&) { RunCreate_Hook(); }

// ---------------------------------------------------------------------------
// SQL helpers

namespace {

void Append(UnicodeString& AText, const UnicodeString& AItem) {
  if (!AText.empty()) AText += u", ";
  AText += AItem;
}

}  // namespace

void TZvCustomBusinessObject::GetPersistentFieldSQLFragment(const IRef<IZvKeysDefinition>& AKeys,
                                                            UnicodeString& ASQLFragment) {
  std::set<UnicodeString> names{u"ID"};
  if (AKeys) {
    if (TZvKeyDescriptions* keys = AKeys->GetKeyDescriptions())
      for (int32_t i = 0; i < keys->GetCount(); ++i) names.insert(UpperCase(keys->GetItem(i).fName));
  } else {
    ASQLFragment = u"A.ID";
  }
  IRef<IZvFieldsStructure> fields = GetFieldDescriptions(nullptr, fsBoth);
  for (int32_t i = 0; fields && i < fields->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fields->GetDesc(i);
    if (!ZvHasFieldKind(d->Kind, fkPersistent) || d->Code >= 1000000) continue;
    if (!names.insert(UpperCase(d->Name)).second) continue;
    Append(ASQLFragment, u"A." + d->Name);
  }
  if (fClass->ClassSupportsRevisions())
    for (const char16_t* c : {u"A.Revided_ID", u"A.RevisionDescription", u"A.RevisionDate$DATE",
                              u"A.RevisionAuthor_ID", u"A.Revision"})
      Append(ASQLFragment, c);
}

UnicodeString TZvCustomBusinessObject::GetTableName() {
  IRef<IZvObjectSpace> os = GetObjectSpace();
  IRef<IZvApplicationContext> c = os ? os->GetAppContext() : GetAppContext();
  return UpperCase(TZvPersistSQLClassIterator::GetTableNameForPersistCLSID(c, GetPersistCLSID()));
}

void TZvCustomBusinessObject::BuildCollectionKeyFields(const IRef<IZvKeysDefinition>& AKeys, int32_t ABaseAction,
                                                       int32_t& AAction, UnicodeString& ASQLFragment) {
  UnicodeString text = u"A.ID";
  TZvKeyDescriptions* keys = AKeys ? AKeys->GetKeyDescriptions() : nullptr;
  if (!keys) {
    AAction = ABaseAction;
    ASQLFragment = text;
    return;
  }
  uint8_t mask = 255;
  for (int32_t i = 0; i < keys->GetCount(); ++i) {
    TZvBusinessKeyDescRecord k = keys->GetItem(i);
    UnicodeString expr;
    uint8_t variants = 1;
    if (ZvHasKeyFlag(k.Flags, kfNoSQLFragment)) {
      switch (k.DataType) {
        case ktString: case ktASCIIString: expr = u"' '"; break;
        case ktInteger: case ktFloat: case ktCurrency: case ktDateTime: expr = u"0"; break;
        default:
          throw ZvError::CreateFmt(1559, u"Klíč %0:s třídy %1:s je neznámého datového typu!", esSerious,
                                   {k.fName, ClassName()});
      }
    } else {
      expr = k.fSQL;
      if (ZRLString::IsBlank(expr))
        throw ZvError::CreateFmt(1552, u"Klíč %0:s třídy %1:s má prázdný SQL fragment!", esSerious,
                                 {k.fName, ClassName()});
      variants = k.Map ? k.Map : 1;
    }
    text += u"," + expr + u" as " + k.fName;
    mask &= variants;
  }
  if (mask == 0) throw ZvError::Create(1523, u"Nepodporovaná sekvence klíčů", esSerious);
  int lowest = 0;
  while (!((mask >> lowest) & 1u)) ++lowest;
  AAction = ABaseAction + lowest;
  ASQLFragment = text;
}

// ---------------------------------------------------------------------------
// Notifications of the owned collections and monikers

namespace {

// The business object at the sending collection's last-sender index; nil
// when the sender is no collection or names no item.
IRef<IZvBusinessObject> LastSentItem(TObject* ASender) {
  IZvBusinessMonikerCollection* c = dynamic_cast<IZvBusinessMonikerCollection*>(ASender);
  if (!c) return nullptr;
  int32_t index = c->GetLastSender();
  return index < 0 ? nullptr : c->GetBusinessObject(index);
}

}  // namespace

void TZvCustomBusinessObject::CollectionItemBound(TObject* ASender) {
  if (IRef<IZvBusinessObject> item = LastSentItem(ASender)) item->BindToMaster(this);
}

void TZvCustomBusinessObject::CollectionItemUnbound(TObject* ASender) {
  if (IRef<IZvBusinessObject> item = LastSentItem(ASender)) item->UnbindFromMaster(this);
}

void TZvCustomBusinessObject::MonikerChanged(TObject*, int32_t ACode) {
  if (ACode < 1 || ACode > 3) return;
  if (!ZvHasState(FState, osUpdated)) SetUpdated();
  if (fValidated || fSoftValidated) Invalidate();
}
