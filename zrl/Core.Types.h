// Small functional value types for generic code: a value or nothing, a
// shared read-only vector, and procedure references.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "GenericsDefaults.h"
#include "SysUtils.h"

using TProcRef = std::function<void()>;
template <class T, class R>
using TFuncRef = std::function<R(const T&)>;

// Stands for "no value"; any two are equal.
struct TVoid {
  friend bool operator==(TVoid, TVoid) { return true; }
  friend bool operator<(TVoid, TVoid) { return false; }
};

// An optional value: the record of a flag and a value; a nothing keeps the
// value it was made with (row buffers store the data bytes of a null).
template <class T>
struct TMaybe {
  bool fIsJust = false;
  T fValue{};

  TMaybe() = default;
  TMaybe(bool isNothing, T value) : fIsJust(!isNothing), fValue(std::move(value)) {}
  static TMaybe Create(bool AIsNothing, T AValue) { return TMaybe(AIsNothing, std::move(AValue)); }
  bool GetIsJust() const { return fIsJust; }
  bool GetIsNothing() const { return !fIsJust; }
  bool IsJust() const { return fIsJust; }
  bool IsNothing() const { return !fIsJust; }
  const T& Value() const { return fValue; }
};

// Items shared by reference on copy.
template <class T>
struct TVec {
  TVec() : fItems(std::make_shared<std::vector<T>>()) {}
  explicit TVec(std::shared_ptr<std::vector<T>> items) : fItems(std::move(items)) {}
  static TVec FromArray(std::initializer_list<T> items) { return TVec(std::make_shared<std::vector<T>>(items)); }
  int GetCount() const { return static_cast<int>(fItems->size()); }
  // A copy (a reference would dangle for the packed vector of bool).
  T GetItem(int index) const { return fItems->at(index); }
  auto begin() const { return fItems->cbegin(); }
  auto end() const { return fItems->cend(); }

 private:
  std::shared_ptr<std::vector<T>> fItems;
};

struct Vec {
  template <class T>
  static TVec<T> Create(std::initializer_list<T> items) {
    return TVec<T>::FromArray(items);
  }
  // Takes over the items of a built array.
  template <class T>
  static TVec<T> Create(std::vector<T> items) {
    return TVec<T>(std::make_shared<std::vector<T>>(std::move(items)));
  }
  // AFunc of each item, in order.
  template <class T, class F>
  static auto Map(const TVec<T>& v, F&& AFunc) {
    using R = std::decay_t<decltype(AFunc(std::declval<const T&>()))>;
    std::vector<R> r;
    r.reserve(static_cast<size_t>(v.GetCount()));
    for (const T& x : v) r.push_back(AFunc(x));
    return Create(std::move(r));
  }
  template <class T>
  static std::vector<T> ToArray(const TVec<T>& v) {
    return std::vector<T>(v.begin(), v.end());
  }
  // Both stop at the first item that decides the answer.
  template <class T>
  static bool AllOf(const TVec<T>& v, const TFuncRef<T, bool>& pred) {
    for (const T& x : v)
      if (!pred(x)) return false;
    return true;
  }
  template <class T>
  static bool AnyOf(const TVec<T>& v, const TFuncRef<T, bool>& pred) {
    for (const T& x : v)
      if (pred(x)) return true;
    return false;
  }
  static bool All(const TVec<bool>& v) { return AllOf<bool>(v, [](bool b) { return b; }); }
  static bool Any(const TVec<bool>& v) { return AnyOf<bool>(v, [](bool b) { return b; }); }
};

struct Maybe {
  template <class T>
  static TMaybe<T> Just(T value) {
    return TMaybe<T>(false, std::move(value));
  }
  template <class T>
  static TMaybe<T> Nothing() {
    return TMaybe<T>(true, T());
  }
  // AFunc of the value held, or ADefault when there is none.
  template <class T, class F, class R>
  static R MapOr(const TMaybe<T>& AMaybe, F&& AFunc, R ADefault) {
    return AMaybe.GetIsJust() ? static_cast<R>(AFunc(AMaybe.Value())) : ADefault;
  }
};

// Pairs of two values are the platform's TPair: Key is the first part,
// Value the second (one pair type serves the collections and generic code).
struct Pair {
  template <class A, class B>
  static TPair<A, B> Create(A first, B second) {
    return TPair<A, B>(std::move(first), std::move(second));
  }
};

// One of two values: the left one when fIsLeft, else the right one; the
// other member keeps its type's default.
template <class L, class R>
struct TEither {
  bool fIsLeft = false;
  L fLeft{};
  R fRight{};

  TEither() = default;
  TEither(bool AIsLeft, L ALeft, R ARight) : fIsLeft(AIsLeft), fLeft(std::move(ALeft)), fRight(std::move(ARight)) {}
  static TEither Create(bool AIsLeft, L ALeft, R ARight) {
    return TEither(AIsLeft, std::move(ALeft), std::move(ARight));
  }
  static TEither FromLeft(L ALeft) { return TEither(true, std::move(ALeft), R{}); }
  static TEither FromRight(R ARight) { return TEither(false, L{}, std::move(ARight)); }
  bool GetIsLeft() const { return fIsLeft; }
  bool GetIsRight() const { return !fIsLeft; }
  const L& Left() const { return fLeft; }
  const R& Right() const { return fRight; }
};

struct Either {
  template <class L, class R>
  static TEither<L, R> Left(L ALeft) {
    return TEither<L, R>::FromLeft(std::move(ALeft));
  }
  template <class L, class R>
  static TEither<L, R> Right(R ARight) {
    return TEither<L, R>::FromRight(std::move(ARight));
  }
  // AOnLeft of the left value or AOnRight of the right one.
  template <class L, class R, class FL, class FR>
  static auto Match(const TEither<L, R>& AEither, FL&& AOnLeft, FR&& AOnRight) {
    return AEither.GetIsLeft() ? AOnLeft(AEither.fLeft) : AOnRight(AEither.fRight);
  }
};

// A value computed by its function on the first GetValue and kept from
// then on; copies share the one computation (it runs once even when
// threads ask at the same time).
template <class T>
class TThunk {
 public:
  using TFunc = std::function<T()>;
  TThunk() : TThunk(TFunc([] { return T{}; })) {}
  explicit TThunk(TFunc AFunc) : fState(std::make_shared<TState>()) { fState->fFunc = std::move(AFunc); }
  static TThunk Create(TFunc AFunc) { return TThunk(std::move(AFunc)); }
  const T& GetValue() const {
    TState& s = *fState;
    std::call_once(s.fOnce, [&s] {
      s.fValue = s.fFunc();
      s.fFunc = nullptr;
    });
    return s.fValue;
  }

 private:
  struct TState {
    std::once_flag fOnce;
    TFunc fFunc;
    T fValue{};
  };
  std::shared_ptr<TState> fState;
};

struct Thunk {
  template <class F>
  static auto Create(F&& AFunc) {
    using T = std::decay_t<decltype(AFunc())>;
    return TThunk<T>(typename TThunk<T>::TFunc(std::forward<F>(AFunc)));
  }
};

// A set of enumeration values as a bit mask: bit N for the value of ordinal N.
template <class S, class E>
constexpr S ZvMakeSet(std::initializer_list<E> AValues) {
  S s = 0;
  for (E v : AValues) s = static_cast<S>(s | (S(1) << v));
  return s;
}

struct Func {
  using TTickFunc = uint32_t (*)();
  // A procedure that runs AProc only when AInterval ms have passed since it
  // was made or last ran; a wrapped-around tick count lets the call through.
  static TProcRef Debounce(TProcRef proc, uint32_t interval, TTickFunc tick = nullptr);
};
