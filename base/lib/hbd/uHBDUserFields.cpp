/*
 * Keeps user field names in a string list, with each numeric identifier stored in the object slot
 * beside its name, and reads a row's field text by name. A name found by its identifier can be
 * passed on to GetUserFieldValue.
 */
#include "uHBDUserFields.h"

#include "StringList.h"
#include "uHBDObj.h"
#include "uHBDServices.h"

namespace {
// The identifier travels in the item's object slot, as the list's owners
// expect; it is never dereferenced.
TObject* IdAsObject(int32_t AID) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(AID)); }
int32_t ObjectAsId(TObject* AObj) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(AObj)); }
}  // namespace

void CFxHBDriverUserFields::AddPaymentOrderUserFieldName(TStrings& AFields, int32_t AFieldID,
                                                         const UnicodeString& AFieldName) {
  AFields.AddObject(AFieldName, IdAsObject(AFieldID));
}

UnicodeString CFxHBDriverUserFields::GetPaymentOrderUserFieldName(const TStrings& AFields, int32_t AFieldID) {
  // With a repeated identifier the first item in the list wins.
  for (int i = 0; i < AFields.Count(); ++i)
    if (ObjectAsId(AFields.Objects(i)) == AFieldID) return AFields[i];
  return UnicodeString();
}

bool CFxHBDriverUserFields::GetUserFieldValue(TZvHBDPaymentOrderRow& ARow, const UnicodeString& AFieldName,
                                              UnicodeString& AResultValue) {
  // Testing first tells an empty text (true) from a missing field, which returns false and leaves
  // AResultValue untouched.
  if (!HBDParamExists(ARow.UserFields(), AFieldName)) return false;
  AResultValue = HBDParamStr(ARow.UserFields(), AFieldName, u"");
  return true;
}
