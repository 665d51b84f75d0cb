// Explicit release of what an object holds; a second Dispose does nothing
// harmful.
#pragma once

#include "Interfaces.h"

struct IZvDisposable : public virtual IInterface {
  static constexpr TGUID IID{0x00DF0C74, 0x5CEF, 0x47C5, {0x90, 0x0F, 0xD1, 0x90, 0x5C, 0x1A, 0x6F, 0xC9}};
  virtual void Dispose() = 0;
};

// Dispose<T>::Now(ref): clears the variable, then disposes what it held
// (nothing for nil).
template <class T>
struct Dispose {
  static void Now(IRef<T>& AData) {
    IRef<T> held = std::move(AData);
    AData = nullptr;
    if (!held) return;
    if (IRef<IZvDisposable> d = Supports<IZvDisposable>(held)) d->Dispose();
  }
};
