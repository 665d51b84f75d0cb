// The object's remotable form, which a web-service layer sends out and
// takes back changed, and the object's small collection helpers: the
// collection of a field, the stored fragment that fills it, the message of
// a hidden linked record, the field-use test and the user data of the rows
// of owned collections.
#include "uBusObj.h"

#include <memory>

#include "StringList.h"
#include "uRepObj.h"

namespace {

// An empty link, or an object not stored yet.
bool WithoutIdentity(const UnicodeString& AOID) {
  // Used both when the form is built and when it is loaded. The two sides must agree, or rows left
  // out of the form would be taken for deleted ones.
  return AOID.empty() || AOID == u"0000000000" || AOID == u"__________";
}

IRef<IZvSOAPBusinessObject> SOAPOf(const IRef<IZvBusinessObject>& AObject) {
  IRef<IZvSOAPBusinessObject> r = Supports<IZvSOAPBusinessObject>(AObject);
  // A missing interface throws here, so callers can use the result without a test.
  if (!r) throw EIntfCastError(u"Interface not supported");
  return r;
}

enum class TSOAPValue { None, Text, Integer, Float, DateTime, Boolean };

// Decides which value member of an entry carries the data. Building and loading both rely on it,
// so a type added here is carried in both directions if it joins an existing group. Types not
// listed go out without a value and are ignored on the way back.
TSOAPValue SOAPValueOf(TZvDataType AType) {
  switch (AType) {
    case dtString:
    case dtMemo:
    case dtFmtMemo:
      return TSOAPValue::Text;
    case dtSmallint:
    case dtInteger:
    case dtWord:
      return TSOAPValue::Integer;
    case dtFloat:
    case dtCurrency:
      return TSOAPValue::Float;
    case dtDate:
    case dtTime:
    case dtDateTime:
      return TSOAPValue::DateTime;
    case dtBoolean:
      return TSOAPValue::Boolean;
    default:
      return TSOAPValue::None;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The remotable form

TZvSOAPBusinessObject* TZvCustomBusinessObject::GetSOAPBusinessObject() {
  TStringList names;
  GetFieldNames(&names);
  GetUserFieldNames(&names, true);
  // Held by a unique_ptr until the final release, so an exception on the way frees the partly
  // built form. The caller owns the returned pointer.
  auto form = std::make_unique<TZvSOAPBusinessObject>();
  form->SetCount(names.Count());
  for (int i = 0; i < names.Count(); ++i) {
    TZvSOAPBusinessObjectField& entry = *form->Fields[i];
    PZvBusinessFieldDescRecord d = GetFieldDesc(GetFieldCode(names[i]));
    entry.FieldName = d->Name;
    if (ZvHasFieldKind(d->Kind, fkObjectLink)) {
      entry.FieldDataKind = adkBusinesObject;
      IRef<IZvBusinessMoniker> m = ResolveReference(d->Code);
      // The entry keeps its name and kind but gets no object, and loading leaves the field alone
      // for such an entry.
      if (!m || WithoutIdentity(m->GetOID())) continue;
      // An owned object travels whole, by the same method on the object itself. Other links go out
      // only as display name, identifier and class, which keeps the form from spreading to objects
      // that do not belong to this one.
      if (ZvHasFieldKind(d->Kind, fkOwned))
        entry.BusinessObject = SOAPOf(m->GetBusinessObject())->GetSOAPBusinessObject();
      else
        entry.BusinessObject = TZvSOAPBusinessObject::NewReference(m->GetDisplayName(), m->GetOID(), d->CLSID);
    } else if (ZvHasFieldKind(d->Kind, fkObjectCollection)) {
      entry.FieldDataKind = adkCollection;
      entry.Collection = new TZvSOAPBusinessObjectCollection();
      IRef<IZvBusinessMonikerCollection> rows = GetLoadedCollectionMonikerForFieldCode(d->Code);
      int32_t count = rows ? rows->GetCount() : 0;
      // The list gets the size of the collection and items keep the index of their row. If row 1
      // of 3 has no identity, its place is left unfilled and the others stay at 0 and 2.
      entry.Collection->OnlySetCount(count);
      for (int32_t r = 0; r < count; ++r) {
        // A row without identity cannot be carried: the form cannot name it.
        IRef<IZvBusinessMoniker> m = rows->GetBusinessMoniker(r);
        if (!m || WithoutIdentity(m->GetOID())) continue;
        entry.Collection->Items[r] = SOAPOf(rows->GetBusinessObject(r))->GetSOAPBusinessObject();
      }
    } else {
      entry.FieldDataKind = adkData;
      // The type goes along because loading chooses the setter by the entry's type, not by the
      // descriptor's.
      entry.FieldDataType = d->DataType;
      switch (SOAPValueOf(d->DataType)) {
        case TSOAPValue::Text:
          entry.FieldValueAsString = GetFieldValueAsString(d->Name);
          break;
        case TSOAPValue::Integer:
          entry.FieldValueAsInteger = GetFieldValueAsInteger(d->Name);
          break;
        case TSOAPValue::Float:
          entry.FieldValueAsFloat = GetFieldValueAsFloat(d->Name);
          break;
        case TSOAPValue::DateTime:
          entry.FieldValueAsDateTime = GetFieldValueAsDateTime(d->Name);
          break;
        case TSOAPValue::Boolean:
          entry.FieldValueAsBoolean = GetFieldValueAsBoolean(d->Name);
          break;
        case TSOAPValue::None:
          break;
      }
    }
  }
  return form.release();
}

void TZvCustomBusinessObject::LoadFromSOAPBusinessObject(TZvSOAPBusinessObject* ASOAPBusinessObject) {
  if (!ASOAPBusinessObject) return;
  for (TZvSOAPBusinessObjectField* entry : ASOAPBusinessObject->Fields) {
    if (!entry) continue;
    int32_t code = GetFieldCode(entry->FieldName);
    // Names that this object does not know are skipped, so a form with extra fields still loads.
    if (code <= 0) continue;
    PZvBusinessFieldDescRecord d = GetFieldDesc(code);
    // Fields of this kind are sent out but not taken back, whatever the form says.
    if (ZvHasFieldKind(d->Kind, fkAutoRO)) continue;
    const UnicodeString& name = d->Name;
    switch (entry->FieldDataKind) {
      case adkData:
        // The entry's type chooses the setter; only what differs is set.
        switch (SOAPValueOf(entry->FieldDataType)) {
          case TSOAPValue::Text:
            if (GetFieldValueAsString(name) != entry->FieldValueAsString)
              SetFieldValueAsString(name, entry->FieldValueAsString);
            break;
          case TSOAPValue::Integer:
            if (GetFieldValueAsInteger(name) != entry->FieldValueAsInteger)
              SetFieldValueAsInteger(name, entry->FieldValueAsInteger);
            break;
          case TSOAPValue::Float:
            if (GetFieldValueAsFloat(name) != entry->FieldValueAsFloat)
              SetFieldValueAsFloat(name, entry->FieldValueAsFloat);
            break;
          case TSOAPValue::DateTime:
            if (GetFieldValueAsDateTime(name) != entry->FieldValueAsDateTime)
              SetFieldValueAsDateTime(name, entry->FieldValueAsDateTime);
            break;
          case TSOAPValue::Boolean:
            if (GetFieldValueAsBoolean(name) != entry->FieldValueAsBoolean)
              SetFieldValueAsBoolean(name, entry->FieldValueAsBoolean);
            break;
          case TSOAPValue::None:
            break;
        }
        break;
      case adkBusinesObject: {
        // The entry's kind comes from the form, so it is checked against the field before the
        // value is used as a link.
        if (!ZvHasFieldKind(d->Kind, fkObjectLink) || !entry->BusinessObject) break;
        if (!ZvHasFieldKind(d->Kind, fkOwned)) {
          UnicodeString id = entry->BusinessObject->ID();
          // For a link that is not owned only the identifier is taken over; the linked object
          // itself is not changed.
          if (GetFieldValueAsString(name) != id) SetFieldValueAsString(name, id);
          break;
        }
        IRef<IZvBusinessMoniker> m = ResolveReference(code);
        // An owned object is changed in place. When the link is null, nothing is created and the
        // entry is passed over.
        if (m && !m->GetIsNull()) SOAPOf(m->GetBusinessObject())->LoadFromSOAPBusinessObject(entry->BusinessObject);
        break;
      }
      case adkCollection: {
        // An entry without a collection leaves the rows untouched. A collection that is present
        // but has no items is different: each row with an identity is then marked for deletion
        // below.
        if (!entry->Collection) break;
        IRef<IZvBusinessMonikerCollection> rows = GetLoadedCollectionMonikerForFieldCode(code);
        if (!rows) break;
        // The rows the form may name, by index; a matched row leaves the
        // list without moving the others. Rows without identity are never
        // in the form, so their absence says nothing about them.
        std::vector<std::pair<UnicodeString, int32_t>> open;
        for (int32_t r = 0; r < rows->GetCount(); ++r) {
          IRef<IZvBusinessMoniker> m = rows->GetBusinessMoniker(r);
          UnicodeString oid = m ? m->GetOID() : UnicodeString();
          if (!WithoutIdentity(oid)) open.emplace_back(oid, r);
        }
        for (TZvSOAPBusinessObject* item : entry->Collection->Items) {
          if (!item) continue;
          UnicodeString id = item->ID();
          auto it = std::find_if(open.begin(), open.end(), [&](const auto& e) { return e.first == id; });
          if (it != open.end()) {
            // The index is read before the erase, which makes the iterator invalid. Taking the row
            // out of the list also means that a second item with the same identifier cannot match
            // it again.
            int32_t index = it->second;
            open.erase(it);
            SOAPOf(rows->GetBusinessObject(index))->LoadFromSOAPBusinessObject(item);
          } else {
            // An item whose identifier matches no open row, such as one without an identity,
            // becomes a new row.
            SOAPOf(rows->AddNewObject())->LoadFromSOAPBusinessObject(item);
          }
        }
        // What is left had an identity but no item in the form. With rows A, B, C and items for A
        // and C, only B is marked.
        for (const auto& [oid, index] : open) rows->GetBusinessObject(index)->MarkForDelete();
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Collection helpers

void TZvCustomBusinessObject::GetCollectionSQLFragment(int32_t AFieldCode, const UnicodeString& AFieldName,
                                                       UnicodeString& ASQLFragment) {
  ASQLFragment.clear();
  // One error for two cases: the field has no action code, or the action has no text.
  auto missing = [&] {
    return ZvError::CreateFmt(11, u"Nenalezena perzistentní akce pro naplnění kolekce %0:s na objektu %1:s",
                              esFatal, {AFieldName, ClassName()});
  };
  // The action meant for SQL is preferred and the fill action is the fallback; -1 means that there
  // is none.
  int32_t action = GetCollectionSQLActionCode(AFieldCode);
  if (action == -1) action = GetCollectionFillActionCode(AFieldCode);
  if (action == -1) throw missing();
  TZvPersistSQLClassDescriptor descriptor(GetAppContext());
  descriptor.BeginRepository();
  // Closes the repository on each way out, including the early return and the exception at the
  // end.
  struct TEnd {
    TZvPersistSQLClassDescriptor& D;
    ~TEnd() { D.EndRepository(); }
  } end{descriptor};
  descriptor.ClearData();
  // If the descriptor cannot be opened, the fragment stays empty and no error is thrown, so the
  // caller has to expect an empty text.
  if (!descriptor.Open(GetPersistCLSID(), toReadOnly)) return;
  TZvParameters* actions = descriptor.ObjectActions();
  for (int32_t i = 0; i < actions->Count(); ++i) {
    TZvParameter* a = (*actions)[i];
    // Actions are named by their number. A name that is not a number becomes -1, which cannot
    // match because action is known not to be -1 here.
    if (StrToIntDef(a->Name(), -1) != action) continue;
    ASQLFragment = a->GetAsString();
    break;
  }
  if (ASQLFragment.empty()) throw missing();
}

UnicodeString TZvCustomBusinessObject::GetHiddenRecordMessage(int32_t AFieldCode) {
  IRef<IZvBusinessMoniker> moniker = ResolveReference(AFieldCode);
  if (!moniker || moniker->GetIsNull()) return UnicodeString();
  // A linked object without this interface counts as visible and gives no message.
  IRef<IZvHiddenObject> hidden = Supports<IZvHiddenObject>(moniker->GetBusinessObject());
  if (!hidden || !hidden->GetHidden()) return UnicodeString();
  return Format(u"Záznam %s je skrytý.", {moniker->GetDisplayName()});
}

bool TZvCustomBusinessObject::UsingField(const UnicodeString& AFieldName) {
  // The existence test comes first, so IsFieldUsed is asked only about fields that the object has.
  return HasField(AFieldName) && IsFieldUsed(AFieldName);
}

void TZvCustomBusinessObject::DeleteUserDataOnCollections(bool& AHasOwnedCollections) {
  for (PZvBusinessFieldDescRecord d : FieldsOfKinds(fkObjectCollection, fkOwned)) {
    // The flag is set but not reset here, so the caller has to start it at false.
    AHasOwnedCollections = true;
    IRef<IZvObjectSpace> os = GetObjectSpace();
    // Whether rows have user fields is a question about their class, so it is put once per
    // collection to the empty object of that class. Without an object space or a class the answer
    // is no, and the rows keep their own user data.
    IRef<IZvUserDataHelper> rowClass = os && d->CLSID != TGUID{}
                                           ? Supports<IZvUserDataHelper>(os->GetDummyObject(d->CLSID))
                                           : nullptr;
    bool deleteRows = rowClass && rowClass->GetHasUserFields() && !KeepCollectionUserData(d->Code);
    IRef<IZvBusinessMonikerCollection> rows = ResolveCollectionReference(d->Code);
    for (int32_t r = 0; rows && r < rows->GetCount(); ++r) {
      IRef<IZvUserDataHelper> row = Supports<IZvUserDataHelper>(rows->GetBusinessObject(r));
      if (!row) continue;
      bool nested = false;
      // Nested collections are cleared before the row itself, and also when this row's own data is
      // kept, since the rows below may be of a class that has user fields. The nested flag is not
      // needed here.
      row->DeleteUserDataOnCollections(nested);
      if (deleteRows) row->DeleteUserData();
    }
  }
}
