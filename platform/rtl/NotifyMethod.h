// A notify-event method pointer as the platform has it: a code pointer and
// the object it is bound to. Unlike a std::function it can be compared, so
// lists of handlers can find and remove a handler (same method of the same
// object).
#pragma once

#include "SysUtils.h"

struct TNotifyEventMethod {
  using TCode = void (*)(void* Data, TObject* Sender);
  TCode Code = nullptr;
  void* Data = nullptr;

  // TNotifyEventMethod::Bind<TForm, &TForm::DoChange>(form)
  template <class C, void (C::*M)(TObject*)>
  static TNotifyEventMethod Bind(C* obj) {
    return {&Thunk<C, M>, obj};
  }

  void operator()(TObject* Sender) const {
    if (Code) Code(Data, Sender);
  }
  explicit operator bool() const { return Code != nullptr; }
  bool operator==(const TNotifyEventMethod& o) const { return Code == o.Code && Data == o.Data; }
  bool operator!=(const TNotifyEventMethod& o) const { return !(*this == o); }
  // The platform's default order of method pointers: by object, then by
  // code, both unsigned.
  bool operator<(const TNotifyEventMethod& o) const {
    auto d1 = reinterpret_cast<uintptr_t>(Data), d2 = reinterpret_cast<uintptr_t>(o.Data);
    if (d1 != d2) return d1 < d2;
    return reinterpret_cast<uintptr_t>(Code) < reinterpret_cast<uintptr_t>(o.Code);
  }

 private:
  template <class C, void (C::*M)(TObject*)>
  static void Thunk(void* d, TObject* s) {
    (static_cast<C*>(d)->*M)(s);
  }
};
