// A reference-counted holder that owns one object and frees it (or hands it
// to a dispose procedure) when the last interface reference goes.
#pragma once

#include <functional>

#include "Interfaces.h"

template <class T>
struct IRc : public virtual IInterface {
  static constexpr TGUID IID{0xADDA447F, 0xCE87, 0x4C80, {0x9D, 0xE2, 0x0E, 0xD3, 0x73, 0x36, 0x9E, 0xDE}};
  virtual T* Get() = 0;
  virtual void Use(const std::function<void(T*)>& AProc) = 0;
};

template <class T>
class TRc : public TInterfacedObject, public IRc<T> {
 public:
  using TDispose = std::function<void(T*)>;
  TRc(T* AValue, TDispose ADispose) : fValue(AValue), fDispose(std::move(ADispose)) {}
  ~TRc() override {
    T* v = fValue;
    fValue = nullptr;
    if (fDispose) {
      TDispose d = std::move(fDispose);
      d(v);
    } else {
      delete v;
    }
  }
  // The holder owns AValue from here on.
  static IRef<IRc<T>> New(T* AValue, TDispose ADispose = nullptr) {
    return IRef<IRc<T>>(MakeObj<TRc<T>>(AValue, std::move(ADispose)));
  }
  T* Get() override { return fValue; }
  void Use(const std::function<void(T*)>& AProc) override { AProc(fValue); }

 private:
  T* fValue;
  TDispose fDispose;
};
