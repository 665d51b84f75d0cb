/*
 * Each read or write of a field's text first asks the component helper, by data set and field
 * name, whether protected data may be shown.
 */
#include "uHelperTField.h"

#include "iDatasetDataProtection.h"

bool TFieldHelper::DataProtectionAccessible(TField* AField) {
  return TComponentHelper::DataProtectionAccessible(AField, AField->DataSet(), AField->FieldName(), UnicodeString());
}

// Asked anew at each call; no answer is kept here in the field or the helper.
UnicodeString TFieldHelper::DataProtectedAsString(TField* AField) {
  return DataProtectionAccessible(AField) ? AField->AsString() : UnicodeString(SZvProtectedFieldText);
}

UnicodeString TFieldHelper::DataProtectedDisplayText(TField* AField) {
  return DataProtectionAccessible(AField) ? AField->DisplayText() : UnicodeString(SZvProtectedFieldText);
}

UnicodeString TFieldHelper::DataProtectedText(TField* AField) {
  return DataProtectionAccessible(AField) ? AField->Text() : UnicodeString(SZvProtectedFieldText);
}

void TFieldHelper::DataProtectedSetText(TField* AField, const UnicodeString& AValue) {
  if (DataProtectionAccessible(AField)) AField->SetText(AValue);
}
