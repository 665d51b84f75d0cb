// Factory of the named list specialisations and of the case-insensitive
// dictionary.
#pragma once

#include "uGenericsSpecializedCollections.h"

// The named factories are only declared here, while the dictionary factory is a template whose
// body must be visible wherever it is instantiated.
class CFxSpecializedCollectionsFactory {
 public:
  CFxSpecializedCollectionsFactory() = delete;
  static IRef<IZvIntegerStrings> NewIntegerStrings();
  static IRef<IZvControlList> NewControlList();
  static IRef<IZvNotifyEventList> NewNotifyEventList();
  static IRef<IZvInterfaceStrings> NewInterfaceStrings();
  static IRef<IZvBookmarkList> NewBookmarkList();
  // CFxSpecializedCollectionsFactory::NewCaseInsensitiveDictionary<TZvParameters*>()
  template <class T>
  static IRef<IZvDictionary<UnicodeString, T>> NewCaseInsensitiveDictionary() {
    // No argument mentions T, so the caller has to name the value type explicitly; the key is
    // fixed to UnicodeString.
    return MakeObj<TZvCaseInsensitiveDictionary<T>>(nullptr, 0);
  }
};
