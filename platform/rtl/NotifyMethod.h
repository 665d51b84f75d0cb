// Method pointers as the platform has them: a code pointer and the object
// it is bound to. Unlike a std::function they can be compared, so lists of
// handlers can find and remove a handler (same method of the same object),
// and they are ordered (by object, then by code, both unsigned).
// TMethodEvent<Args...> is the general form; TNotifyEventMethod is the one
// of notify events (Sender only).
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "SysUtils.h"

template <class... Args>
struct TMethodEvent {
  using TCode = void (*)(void* Data, Args... args);
  TCode Code = nullptr;
  void* Data = nullptr;

  // TMethodEvent<TObject*>::Bind<TForm, &TForm::DoChange>(form)
  template <class C, void (C::*M)(Args...)>
  static TMethodEvent Bind(C* obj) {
    return {&Thunk<C, M>, obj};
  }

  void operator()(Args... args) const {
    if (Code) Code(Data, args...);
  }
  explicit operator bool() const { return Code != nullptr; }
  bool operator==(const TMethodEvent& o) const { return Code == o.Code && Data == o.Data; }
  bool operator!=(const TMethodEvent& o) const { return !(*this == o); }
  bool operator<(const TMethodEvent& o) const {
    auto d1 = reinterpret_cast<uintptr_t>(Data), d2 = reinterpret_cast<uintptr_t>(o.Data);
    if (d1 != d2) return d1 < d2;
    return reinterpret_cast<uintptr_t>(Code) < reinterpret_cast<uintptr_t>(o.Code);
  }

 private:
  template <class C, void (C::*M)(Args...)>
  static void Thunk(void* d, Args... args) {
    (static_cast<C*>(d)->*M)(args...);
  }
};

using TNotifyEventMethod = TMethodEvent<TObject*>;

// The event properties of the visual classes, by signature
// (TZvEvent<void(TObject* Sender, bool& CanClose)>): a method pointer, which
// compares equal to the same method of the same object and which component
// streams store by the method's name; or a closure, for code that binds
// state of its own (equal only to copies of itself, never stored).
template <class Signature>
class TZvEvent;

template <class... Args>
class TZvEvent<void(Args...)> {
 public:
  using TMethodType = TMethodEvent<Args...>;
  TZvEvent() = default;
  TZvEvent(std::nullptr_t) {}
  TZvEvent(const TMethodType& AMethod) : fMethod(AMethod) {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TZvEvent> &&
                                              !std::is_same_v<std::decay_t<F>, TMethodType> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                              std::is_invocable_v<std::decay_t<F>&, Args...>>>
  TZvEvent(F&& AClosure) {
    // An empty function or a null function pointer stays an empty event; a
    // function named directly is never null.
    if constexpr (std::is_constructible_v<bool, const std::decay_t<F>&> &&
                  !std::is_function_v<std::remove_reference_t<F>>)
      if (!static_cast<bool>(AClosure)) return;
    fClosure = std::make_shared<const std::function<void(Args...)>>(std::forward<F>(AClosure));
  }
  // OnClick = TZvNotifyEvent::Bind<TForm1, &TForm1::ButtonClick>(form)
  template <class C, void (C::*M)(Args...)>
  static TZvEvent Bind(C* AObject) {
    return TMethodType::template Bind<C, M>(AObject);
  }

  void operator()(Args... args) const {
    if (fMethod) fMethod(args...);
    else if (fClosure) (*fClosure)(args...);
  }
  explicit operator bool() const { return fMethod || fClosure; }
  bool operator==(const TZvEvent& o) const { return fMethod == o.fMethod && fClosure == o.fClosure; }
  bool operator!=(const TZvEvent& o) const { return !(*this == o); }
  // The method pointer (no code for a closure or nothing).
  const TMethodType& Method() const { return fMethod; }

 private:
  TMethodType fMethod;
  std::shared_ptr<const std::function<void(Args...)>> fClosure;
};

using TZvNotifyEvent = TZvEvent<void(TObject* Sender)>;
