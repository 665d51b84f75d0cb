// Storage data types of the key/value repository and its two records.
#pragma once

#include "System.h"

enum TZvStorageDataType : uint8_t {
  zvUnknown,
  zvCurrency,
  zvBinary,
  zvBoolean,
  zvDateTime,
  zvFloat,
  zvInteger,
  zvAnsiString,
  zvString,
};

inline constexpr const char16_t* const ZvStorageDataTypeNames[] = {
    u"Unknown", u"Currency", u"Binary", u"Boolean", u"DateTime", u"Float", u"Integer", u"AnsiString", u"String"};

struct TZvKeyInfo {
  int32_t NumSubKeys = 0;
  int32_t MaxSubKeyLen = 0;
  int32_t NumValues = 0;
  int32_t MaxValueLen = 0;
  int32_t MaxDataLen = 0;
};

struct TZvDataInfo {
  TZvStorageDataType DataType = zvUnknown;
  int32_t DataSize = 0;
};
