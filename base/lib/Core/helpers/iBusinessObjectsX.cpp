#include "iBusinessObjectsX.h"

TZvScriptDataCacheRecordIdentification TZvScriptDataCacheRecordIdentification::Create(TZvScriptKind AKind,
                                                                                       const UnicodeString& A,
                                                                                       const UnicodeString& B) {
  return {AKind, IntToStr(static_cast<int>(AKind)) + A + B};
}

bool IZvBusinessValidation::RollValidate(int32_t, bool) { throw ENotImplemented(u"RollValidate"); }

IRef<IZvRoll> ZvGetRoll(int32_t AFieldCode, const IRef<IZvBusinessValidation>& AObject) {
  UnicodeString rollID;
  int64_t stamp = 0;
  if (!AObject || !AObject->GetFieldRoll(AFieldCode, rollID, stamp)) return nullptr;
  if (AObject->GetClearRollTimeStamp(AFieldCode)) stamp = 0;
  IRef<IZvRollCache> cache = Supports<IZvRollCache>(AObject->GetObjectSpace());
  return cache ? cache->GetRoll(rollID, stamp) : nullptr;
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
    IRef<IZvBusinessMoniker> parent = ParentMoniker(AObject);
    if (parent && !parent->GetIsNull())
      if (IRef<IZvBusinessObject> owner = parent->GetBusinessObject()) result = owner->GetDisplayName();
  }
  UnicodeString type = AObject->GetDisplayTypeName();
  if (!type.empty()) result = type + u": " + result;
  return result;
}
