/*
 * Finds the roll of a reference field, builds script cache keys and composes display names,
 * reaching the roll cache and a row's header through interfaces the object may lack, in which case
 * the answer is null or the object's own name.
 */
#include "iBusinessObjectsX.h"

#include "iObjectSpaces.h"

TZvScriptDataCacheRecordIdentification TZvScriptDataCacheRecordIdentification::Create(TZvScriptKind AKind,
                                                                                       const UnicodeString& A,
                                                                                       const UnicodeString& B) {
  // Ordinal 3 with "A" and "B" gives the value "3AB".
  return {AKind, IntToStr(static_cast<int>(AKind)) + A + B};
}

IRef<IZvRoll> ZvGetRoll(int32_t AFieldCode, const IRef<IZvBusinessValidation>& AObject) {
  TGUID rollClass{};
  int32_t mask = 0;
  if (!AObject || !AObject->GetFieldRollInfo(AFieldCode, rollClass, mask)) return nullptr;
  // Must follow GetFieldRollInfo, which fills in the mask this line overrides.
  if (AObject->IsSecurityObjectsValidationDisabled()) mask = 0;
  IRef<IZvBusinessPersistence> persistence = Supports<IZvBusinessPersistence>(IRef<IInterface>(AObject));
  IRef<IZvRollCache> cache = persistence ? Supports<IZvRollCache>(persistence->GetObjectSpace()) : nullptr;
  return cache ? cache->GetRoll(rollClass, mask) : nullptr;
}

namespace {
// Positioned rows are rows too: one query finds the header of both.
IRef<IZvBusinessMoniker> ParentMoniker(const IRef<IZvBusinessObject>& AObject) {
  if (IRef<IZvNotPositionedDataRow> row = Supports<IZvNotPositionedDataRow>(AObject)) return row->GetHeader();
  return nullptr;
}
}  // namespace

UnicodeString ZvGetDisplayName(const IRef<IZvBusinessObject>& AObject) {
  if (!AObject) return UnicodeString();
  UnicodeString result = AObject->GetDisplayName();
  if (result.empty()) {
    // Goes one level up only and takes the owner's bare name, without its type: a nameless row of
    // type "Row" under "Order 5" reads "Row: Order 5".
    IRef<IZvBusinessMoniker> parent = ParentMoniker(AObject);
    if (parent && !parent->GetIsNull())
      if (IRef<IZvBusinessObject> owner = parent->GetBusinessObject()) result = owner->GetDisplayName();
  }
  UnicodeString type = AObject->GetDisplayTypeName();
  if (!type.empty()) result = type + u": " + result;
  return result;
}
