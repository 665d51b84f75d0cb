// Trade-mark and identification texts of the product.
#pragma once

#include "SysUtils.h"

class ZRLKvorProduct {
 public:
  ZRLKvorProduct() = delete;
  static UnicodeString TradeMark(bool ADetailed, bool AASCII);
  // Short or detailed, with the registered-mark sign or in plain ASCII.
  static UnicodeString TradeMark(uint8_t ASystemID, bool ADetailed, bool AASCII);
  static UnicodeString Identification();
  // The product name with the database server it runs on.
  static UnicodeString Identification(uint8_t ASystemID);
};
