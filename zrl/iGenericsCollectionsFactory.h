// The factories through which every caller obtains its collections. Each
// operation answers a new, empty collection as its interface; that is the
// only reference, so the collection lives as long as the caller keeps it.
#pragma once

#include "uGenericsCollections.h"

template <class T>
class CFxCollectionsFactory {
 public:
  CFxCollectionsFactory() = delete;
  static IRef<IZvStrings<T>> NewStrings() { return MakeObj<TZvStrings<T>>(); }
  static IRef<IZvList<T>> NewList() { return MakeObj<TZvList<T>>(); }
  static IRef<IZvThreadList<T>> NewThreadList(TDuplicates ADuplicates) {
    return MakeObj<TZvThreadList<T>>(ADuplicates);
  }
  static IRef<IZvThreadStrings<T>> NewThreadStrings(TDuplicates ADuplicates) {
    return MakeObj<TZvThreadStrings<T>>(ADuplicates);
  }
};

// T is the object pointer type (TZvParameters*).
template <class T>
class CFxObjectCollectionsFactory {
 public:
  CFxObjectCollectionsFactory() = delete;
  static IRef<IZvObjectList<T>> NewObjectList(bool AOwnsObjects) { return MakeObj<TZvObjectList<T>>(AOwnsObjects); }
  static IRef<IZvThreadObjectList<T>> NewThreadObjectList(bool AOwnsObjects) {
    return MakeObj<TZvThreadObjectList<T>>(AOwnsObjects);
  }
};

template <class K, class V>
class CFxDictionaryFactory {
 public:
  CFxDictionaryFactory() = delete;
  // AComparer may be nil (the key type's default equality); ACapacity 0 for
  // the default, negative fails with "Argument out of range".
  static IRef<IZvDictionary<K, V>> New(const IRef<IEqualityComparer<K>>& AComparer, int ACapacity) {
    return MakeObj<TZvDictionary<K, V>>(AComparer, ACapacity);
  }
};

template <class T>
class CFxHashSetFactory {
 public:
  CFxHashSetFactory() = delete;
  static IRef<IZvHashSet<T>> New(int ACapacity) { return MakeObj<TZvHashSet<T>>(ACapacity); }
};
