// Method pointers as the platform has them: a code pointer and the object
// it is bound to. Unlike a std::function they can be compared, so lists of
// handlers can find and remove a handler (same method of the same object),
// and they are ordered (by object, then by code, both unsigned).
// TMethodEvent<Args...> is the general form; TNotifyEventMethod is the one
// of notify events (Sender only).
#pragma once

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
