// Stand-in for the platform's generic defaults: comparer and enumerator
// interfaces, the key/value pair, the collection notifications and the
// default equality, ordering and hashing of each element kind.
//
// Default per kind:
//   integers, Boolean, enumerations   by value (signed or unsigned as the type)
//   floating point                    equal when the bytes are equal, ordered by value
//   UnicodeString                     exact characters, ordinal by UTF-16 code unit
//   raw pointers (object references)  identity, ordered by address as a signed number
//   IRef<I> (interfaces)              identity, ordered by address unsigned
//   TBytes                            by content, byte by byte, then the shorter first
//   other types                       their == and <, else all bytes (memcmp)
#pragma once

#include <initializer_list>
#include <type_traits>
#include <utility>

#include "CollectionNotification.h"
#include "Interfaces.h"


template <class T>
struct IComparer : virtual IInterface {
  // Below 0 when Left comes first, 0 when equal, above 0 when Left comes after.
  virtual int Compare(const T& Left, const T& Right) = 0;
};

template <class T>
struct IEqualityComparer : virtual IInterface {
  virtual bool Equals(const T& Left, const T& Right) = 0;
  virtual uint32_t GetHashCode(const T& Value) = 0;
};

template <class T>
struct IEnumerator : virtual IInterface {
  virtual bool MoveNext() = 0;
  virtual T GetCurrent() = 0;
  virtual void Reset() = 0;
};

// For-in over any enumerator interface with MoveNext and GetCurrent: the
// iterator holds the enumerator (and so whatever the enumerator keeps alive)
// until the loop ends.
template <class E>
class TEnumeratorIterator {
 public:
  TEnumeratorIterator() = default;
  explicit TEnumeratorIterator(IRef<E> e) : FEnum(std::move(e)) { Advance(); }
  decltype(auto) operator*() const { return FEnum->GetCurrent(); }
  TEnumeratorIterator& operator++() {
    Advance();
    return *this;
  }
  bool operator!=(const TEnumeratorIterator& o) const { return FEnum != o.FEnum; }
  bool operator==(const TEnumeratorIterator& o) const { return FEnum == o.FEnum; }

 private:
  void Advance() {
    if (FEnum && !FEnum->MoveNext()) FEnum = nullptr;
  }
  IRef<E> FEnum;
};

template <class T>
struct IEnumerable : virtual IInterface {
  virtual IRef<IEnumerator<T>> GetEnumerator() = 0;
  TEnumeratorIterator<IEnumerator<T>> begin() { return TEnumeratorIterator<IEnumerator<T>>(GetEnumerator()); }
  TEnumeratorIterator<IEnumerator<T>> end() { return {}; }
};

template <class K, class V>
struct TPair {
  K Key{};
  V Value{};
  TPair() = default;
  TPair(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}
};

// ---------------------------------------------------------------------------
// Defaults per element kind

template <class T>
struct TIsIRef : std::false_type {};
template <class I>
struct TIsIRef<IRef<I>> : std::true_type {};

uint32_t HashBytes(const void* p, size_t n);

template <class T>
bool DefaultEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  } else if constexpr (TIsIRef<T>::value) {
    return a.get() == b.get();
  } else if constexpr (requires { a == b; }) {
    return static_cast<bool>(a == b);
  } else {
    static_assert(std::is_trivially_copyable_v<T>, "no default equality for this element type");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
}

template <class T>
int DefaultCompare(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, UnicodeString>) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  } else if constexpr (std::is_pointer_v<T>) {
    auto x = reinterpret_cast<intptr_t>(a), y = reinterpret_cast<intptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  } else if constexpr (TIsIRef<T>::value) {
    auto x = reinterpret_cast<uintptr_t>(a.get()), y = reinterpret_cast<uintptr_t>(b.get());
    return x < y ? -1 : (x > y ? 1 : 0);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || requires { a < b; }) {
    return a < b ? -1 : (b < a ? 1 : 0);
  } else {
    static_assert(std::is_trivially_copyable_v<T>, "no default order for this element type");
    int c = std::memcmp(&a, &b, sizeof(T));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
}

template <class T>
uint32_t DefaultHash(const T& v) {
  if constexpr (std::is_same_v<T, UnicodeString>) {
    return HashBytes(v.data(), v.size() * sizeof(char16_t));
  } else if constexpr (std::is_same_v<T, TBytes>) {
    return HashBytes(v.data(), v.size());
  } else if constexpr (TIsIRef<T>::value) {
    auto p = v.get();
    return HashBytes(&p, sizeof(p));
  } else if constexpr (std::is_floating_point_v<T> || std::is_trivially_copyable_v<T>) {
    return HashBytes(&v, sizeof(T));
  } else {
    static_assert(requires { v.Hash(); }, "no default hash for this element type");
    return v.Hash();
  }
}

// The platform's comparer objects.
template <class T>
class TComparer : public TInterfacedObject, public IComparer<T> {
 public:
  static IRef<IComparer<T>> Default() { return MakeObj<TComparer<T>>(); }
  // A comparer over any callable int(const T&, const T&).
  template <class F>
  static IRef<IComparer<T>> Construct(F f);
  int Compare(const T& Left, const T& Right) override { return DefaultCompare(Left, Right); }
};

template <class T, class F>
class TDelegatedComparer : public TInterfacedObject, public IComparer<T> {
 public:
  explicit TDelegatedComparer(F f) : FFunc(std::move(f)) {}
  int Compare(const T& Left, const T& Right) override { return FFunc(Left, Right); }

 private:
  F FFunc;
};

template <class T>
template <class F>
IRef<IComparer<T>> TComparer<T>::Construct(F f) {
  return MakeObj<TDelegatedComparer<T, F>>(std::move(f));
}

template <class T>
class TEqualityComparer : public TInterfacedObject, public IEqualityComparer<T> {
 public:
  static IRef<IEqualityComparer<T>> Default() { return MakeObj<TEqualityComparer<T>>(); }
  template <class FE, class FH>
  static IRef<IEqualityComparer<T>> Construct(FE equals, FH hash);
  bool Equals(const T& Left, const T& Right) override { return DefaultEquals(Left, Right); }
  uint32_t GetHashCode(const T& Value) override { return DefaultHash(Value); }
};

template <class T, class FE, class FH>
class TDelegatedEqualityComparer : public TInterfacedObject, public IEqualityComparer<T> {
 public:
  TDelegatedEqualityComparer(FE e, FH h) : FEquals(std::move(e)), FHash(std::move(h)) {}
  bool Equals(const T& Left, const T& Right) override { return FEquals(Left, Right); }
  uint32_t GetHashCode(const T& Value) override { return FHash(Value); }

 private:
  FE FEquals;
  FH FHash;
};

template <class T>
template <class FE, class FH>
IRef<IEqualityComparer<T>> TEqualityComparer<T>::Construct(FE equals, FH hash) {
  return MakeObj<TDelegatedEqualityComparer<T, FE, FH>>(std::move(equals), std::move(hash));
}
