// The naming rules by which older definitions tied a grid's sorting field
// (Firm_ID.Name) to an order-by identifier of the data source (Firm_ID,
// FirmName). Callers with an explicit mapping use that first.
#pragma once

#include "SysUtils.h"

class CZRLSorterLegacy {
 public:
  CZRLSorterLegacy() = delete;
  // Whether the sorting field and the order-by identifier mean the same
  // thing; two blank texts never do.
  static bool CompareField(const UnicodeString& ASortingField, const UnicodeString& AOrderID);
};
