// Reads of a business object's original values: the values its fields had
// when it was last read from or written to the database. A fixed field
// without original is an error; a user-defined field without one reads
// empty (its user data may not have been read yet).
#include "uBusObj.h"

#include "Lists.h"
#include "iZRLGuids.h"
#include "SysUtils.h"
#include "uError.h"

namespace {

bool IsUserOriginalName(const UnicodeString& AName) {
  return AName.size() >= 2 && (AName[0] == u'S' || AName[0] == u'U') && AName[1] == u'_';
}

[[noreturn]] void RaiseNoOriginal(const UnicodeString& AName) {
  throw ZvError::CreateFmt(1550, u"Není dostupná originální hodnota z %s!", esSerious, {AName});
}

// The original of the name: fixed fields first, then (for "S_" and "U_"
// names) the user fields; nil for a user field without one, 1550 for any
// other name without one.
TZvParameter* ZvOriginalOrNil(TZvParameters* AFixed, TZvParameters* AUser, const UnicodeString& AName) {
  if (TZvParameter* p = AFixed ? AFixed->ParamByName(AName) : nullptr) return p;
  if (!IsUserOriginalName(AName)) RaiseNoOriginal(AName);
  return AUser ? AUser->ParamByName(AName) : nullptr;
}

// A deleted object has no originals to offer to the forms that check.
void RefuseDeletedOriginal(TZvBusinessObjectStates AState, const UnicodeString& AName) {
  if (ZvHasState(AState, osDeleted))
    ZRLAssertFailed(Format(u"Cannot obtain %s original value from deleted business object!", {AName}),
                    "base/lib/Core/uBusObj", __LINE__);
}

}  // namespace

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString& AFieldName, UnicodeString& AResult) {
  AResult.clear();
  TZvParameter* p = ZvOriginalOrNil(fOldFields.get(), fOldUserFields.get(), AFieldName);
  if (!p) return;
  if (SameText(AFieldName, u"ID"))
    AResult = GetOID();
  else if (SameText(AFieldName, u"ObjVersion"))
    AResult = IntToStr(GetVersion());
  else
    AResult = p->GetAsString();
}

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString& AFieldName, double& AResult) {
  RefuseDeletedOriginal(FState, AFieldName);
  AResult = 0;
  if (TZvParameter* p = ZvOriginalOrNil(fOldFields.get(), fOldUserFields.get(), AFieldName))
    AResult = p->GetAsFloat();
}

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString& AFieldName, int32_t& AResult) {
  AResult = 0;
  TZvParameter* p = ZvOriginalOrNil(fOldFields.get(), fOldUserFields.get(), AFieldName);
  if (!p) return;
  AResult = SameText(AFieldName, u"ObjVersion") ? GetVersion() : p->GetAsInteger();
}

void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString& AFieldName, bool& AResult) {
  AResult = false;
  if (TZvParameter* p = ZvOriginalOrNil(fOldFields.get(), fOldUserFields.get(), AFieldName))
    AResult = p->GetAsBoolean();
}

void TZvCustomBusinessObject::GetOriginalDateTimeValue(const UnicodeString& AFieldName, TDateTime& AResult) {
  double value = 0;
  GetOriginalValue(AFieldName, value);
  AResult = value;
}

// A view, not the object's own parameter: a caller changing it would
// silently change what later counts as changed.
void TZvCustomBusinessObject::GetOriginalValue(const UnicodeString& AFieldName, const TZvParameter*& AResult) {
  RefuseDeletedOriginal(FState, AFieldName);
  AResult = ZvOriginalOrNil(fOldFields.get(), fOldUserFields.get(), AFieldName);
}

namespace {

// The original through the form of that result type.
template <class T>
T OriginalValueAs(TZvCustomBusinessObject& AObject, const UnicodeString& AFieldName) {
  T result{};
  AObject.GetOriginalValue(AFieldName, result);
  return result;
}

}  // namespace

UnicodeString TZvCustomBusinessObject::GetOriginalValueAsString(const UnicodeString& AFieldName) {
  return OriginalValueAs<UnicodeString>(*this, AFieldName);
}

double TZvCustomBusinessObject::GetOriginalValueAsFloat(const UnicodeString& AFieldName) {
  return OriginalValueAs<double>(*this, AFieldName);
}

int32_t TZvCustomBusinessObject::GetOriginalValueAsInteger(const UnicodeString& AFieldName) {
  return OriginalValueAs<int32_t>(*this, AFieldName);
}

bool TZvCustomBusinessObject::GetOriginalValueAsBoolean(const UnicodeString& AFieldName) {
  return OriginalValueAs<bool>(*this, AFieldName);
}

TDateTime TZvCustomBusinessObject::GetOriginalValueAsDateTime(const UnicodeString& AFieldName) {
  TDateTime result = 0;
  GetOriginalDateTimeValue(AFieldName, result);
  return result;
}

void TZvCustomBusinessObject::GetOriginalValues(TStrings* AFields, TZvParameters* AValues) {
  if (ZvHasState(FState, osDeleted))
    ZRLAssertFailed(u"Cannot obtain original value from deleted business object!", "base/lib/Core/uBusObj",
                    __LINE__);
  AValues->Clear();
  for (int i = 0; i < AFields->Count(); ++i) {
    const UnicodeString name = AFields->Get(i);
    TZvParameter* p = fOldFields ? fOldFields->ParamByName(name) : nullptr;
    if (!p && IsUserOriginalName(name) && fOldUserFields) p = fOldUserFields->ParamByName(name);
    if (p) {
      AValues->Add(p->Clone());
    } else if (SameText(name, u"ID")) {
      AValues->NewFromDataType(dtString, name)->SetAsString(GetOID());
    } else if (SameText(name, u"ObjVersion")) {
      AValues->NewFromDataType(dtInteger, name)->SetAsInteger(GetVersion());
    } else {
      RaiseNoOriginal(name);
    }
  }
}

// ---------------------------------------------------------------------------
// The default dynamic source

TGUID TZvCustomBusinessObject::GetDefaultDynSourceID() {
  const TGUID id = DoGetDefaultDynSourceID();
  if (!HasScript(u"_GetDefaultDynSourceID_Hook")) return id;
  Variant args = CreateScriptingArgs({static_cast<const TObject*>(this), ZRLGuid::Pack(id)});
  RunHookVar(u"_GetDefaultDynSourceID_Hook", args);
  return ZRLGuid::Unpack(args.GetElement(0).AsString());
}
