// The registry of payment-order user fields a driver supports: a string
// list whose items are the field names and whose objects carry the
// integer field identifiers.
#pragma once

#include "SysUtils.h"

class TStrings;
class TZvHBDPaymentOrderRow;

class CFxHBDriverUserFields {
 public:
  CFxHBDriverUserFields() = delete;
  static void AddPaymentOrderUserFieldName(TStrings& AFields, int32_t AFieldID, const UnicodeString& AFieldName);
  // Empty when no field has the identifier.
  static UnicodeString GetPaymentOrderUserFieldName(const TStrings& AFields, int32_t AFieldID);
  // The text of the row's user field of that name, when there is one.
  static bool GetUserFieldValue(TZvHBDPaymentOrderRow& ARow, const UnicodeString& AFieldName,
                                UnicodeString& AResultValue);
};
