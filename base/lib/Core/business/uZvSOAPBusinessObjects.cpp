/*
 * Builds and frees the trees of objects, fields and collections, and looks fields up by name.
 * Ownership runs downwards: an object or a collection deletes its entries when destroyed, and a
 * field deletes the object and the collection it points to, so deleting the root frees the whole
 * tree. A node must therefore hang in one place at a time.
 */
#include "uZvSOAPBusinessObjects.h"

#include "iZRLGuids.h"

// Runs parallel to ZvSOAPTypeCaptions: index 3 is "Double" here and "Desetinné číslo s dvojitou
// přesností" there, so an entry added or moved in one table must be added or moved in the other.
const char16_t* const ZvSOAPTypeNames[kZvSOAPTypeCount] = {
    u"Byte",          u"Integer",          u"TDateTime",         u"Double",          u"Extended",
    u"String",        u"TZvSOAPBusinessObject", u"TByteDynArray", u"TIntegerDynArray", u"TDateTimeDynArray",
    u"TDoubleDynArray", u"TDoubleDynArray", u"TStringDynArray",   u"TZvSOAPBusinessObjects"};

const char16_t* const ZvSOAPTypeCaptions[kZvSOAPTypeCount] = {
    u"Malé číslo",
    u"Celé číslo",
    u"Datum a čas",
    u"Desetinné číslo s dvojitou přesností",
    u"Velké desetinné číslo",
    u"Řetězec",
    u"Business object",
    u"Pole (Malé číslo)",
    u"Pole (Celé číslo)",
    u"Pole (Datum a čas)",
    u"Pole (Desetinné číslo s dvojitou přesností)",
    u"Pole (Velké desetinné číslo)",
    u"Pole (Řetězec)",
    u"Pole (Business object)"};

namespace {

// Frees the items from AValue on, or fills the new slots with new items.
template <class T>
void SetOwnedCount(std::vector<T*>& AItems, int AValue) {
  // A negative count is taken as 0. Going from 5 to 3 deletes items 3 and 4, where a null slot
  // does no harm; going from 3 to 5 keeps the first three.
  if (AValue < 0) AValue = 0;
  const size_t n = static_cast<size_t>(AValue);
  if (n < AItems.size()) {
    for (size_t i = n; i < AItems.size(); ++i) delete AItems[i];
    AItems.resize(n);
  } else {
    // With the room reserved, push_back does not allocate, so it cannot throw and lose the item
    // just created.
    AItems.reserve(n);
    while (AItems.size() < n) AItems.push_back(new T());
  }
}

TZvSOAPBusinessObjectField* NewTextField(TZvSOAPBusinessObject& AObject, const char16_t* AName,
                                          const UnicodeString& AValue) {
  auto* f = new TZvSOAPBusinessObjectField();
  AObject.Fields.push_back(f);
  f->FieldName = AName;
  f->FieldDataType = dtString;
  f->FieldValueAsString = AValue;
  return f;
}

}  // namespace

TZvSOAPBusinessObject::~TZvSOAPBusinessObject() { SetCount(0); }
void TZvSOAPBusinessObject::SetCount(int Value) { SetOwnedCount(Fields, Value); }
// Slots added here are null, which GetFieldByName skips.
void TZvSOAPBusinessObject::OnlySetCount(int ACount) { Fields.resize(static_cast<size_t>(std::max(ACount, 0))); }

TZvSOAPBusinessObjectField* TZvSOAPBusinessObject::GetFieldByName(StringView Index) const {
  for (auto* f : Fields)
    if (f && AnsiSameText(f->FieldName, Index)) return f;
  return nullptr;
}

UnicodeString TZvSOAPBusinessObject::ID() const {
  auto* f = GetFieldByName(u"ID");
  return f ? f->FieldValueAsString : UnicodeString();
}

TGUID TZvSOAPBusinessObject::ClassID() const {
  auto* f = GetFieldByName(u"CLASSID");
  // Tried when there is no CLASSID field, not when that field exists with an empty value.
  if (!f) f = GetFieldByName(u"CLSID");
  return f ? ZRLGuid::Unpack(f->FieldValueAsString) : TGUID{};
}

TZvSOAPBusinessObject* TZvSOAPBusinessObject::NewReference(const UnicodeString& ADisplayName, const UnicodeString& AID,
                                                           const TGUID& AClassID) {
  if (AID == u"0000000000" || AID == u"__________") return nullptr;
  auto* o = new TZvSOAPBusinessObject();
  NewTextField(*o, u"DisplayName", ADisplayName);
  NewTextField(*o, u"ID", AID);
  NewTextField(*o, u"CLSID", ZRLGuid::Pack(AClassID));
  return o;
}

TZvSOAPBusinessObjectCollection::~TZvSOAPBusinessObjectCollection() { SetCount(0); }
void TZvSOAPBusinessObjectCollection::SetCount(int Value) { SetOwnedCount(Items, Value); }
void TZvSOAPBusinessObjectCollection::OnlySetCount(int ACount) {
  Items.resize(static_cast<size_t>(std::max(ACount, 0)));
}

TZvSOAPBusinessObjectField::~TZvSOAPBusinessObjectField() {
  delete BusinessObject;
  delete Collection;
}
