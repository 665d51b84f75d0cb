// The stored version of an object, asked before an object is edited to
// learn whether it must be reloaded first.
#pragma once

#include "iObjectSpaces.h"

class CFxDynammicSqlClass {
 public:
  CFxDynammicSqlClass() = delete;
  // True and the version when the table has a row with that identifier;
  // false (AObjVersion untouched) when not. Always read from the backend,
  // past the query cache: a cached answer would defeat the question.
  static bool GetObjectVersion(const IRef<IZvObjectSpace>& AObjectSpace, const UnicodeString& ATableName,
                               const UnicodeString& AId, int32_t& AObjVersion);
  // The table of the persistence class (empty for an unknown class).
  static bool GetObjectVersion(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& APersistClsid,
                               const UnicodeString& AId, int32_t& AObjVersion);
};
