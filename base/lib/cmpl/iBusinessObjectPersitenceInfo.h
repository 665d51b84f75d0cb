// The database table of a business class, for the FROM builder of dynamic
// SQL (found in a registry under "BusinessObjectPersitenceInfo").
#pragma once

#include "Interfaces.h"

struct IZvObjectSpace;

ZRL_DECLARE_EXCEPTION(EBusinenessObjectPersistence, Exception);
ZRL_DECLARE_EXCEPTION(EBusinenessObjectPersistence_NotFound, EBusinenessObjectPersistence);

inline constexpr const char16_t* SZvTableNotDefined = u"Tabulka pro %s není definována!";

struct IZvBusinessObjectPersitenceInfo : public virtual IInterface {
  static constexpr TGUID IID{0x334B893F, 0x09CB, 0x4EF8, {0xB9, 0xD2, 0xE1, 0x3C, 0x6D, 0x5F, 0x5B, 0xAD}};
  // Raises EBusinenessObjectPersistence_NotFound with the packed class
  // identifier when the class has no table.
  virtual UnicodeString TableName(const IRef<IZvObjectSpace>& AOS, const TGUID& ABOClsid) = 0;
  // False and the empty name when the class has no persistence or table.
  virtual bool TryGetTableName(const IRef<IZvObjectSpace>& AOS, const TGUID& ABOClsid, UnicodeString& ATableName) = 0;
};
