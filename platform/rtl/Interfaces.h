// Reference-counted interfaces in the platform's manner.
//
// Every interface derives virtually from IInterface, so an object that
// implements several interfaces has exactly one reference count. Objects are
// created through MakeObj<T>(...) which holds the construction guard (count 1
// while the constructor runs, so a constructor may hand out and drop
// references to itself) and returns the first owning reference.
// IRef<T> is the interface variable: copying adds a reference, leaving scope
// releases one.
#pragma once

#include <atomic>
#include <type_traits>
#include <utility>

#include "SysUtils.h"

struct IInterface {
  virtual int32_t _AddRef() = 0;
  virtual int32_t _Release() = 0;
  // Identity-based query by interface identifier; the default answers
  // E_NOINTERFACE. Typed queries in C++ use Supports<I>() (dynamic_cast).
  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;

 protected:
  virtual ~IInterface() = default;
};

template <class T>
class IRef {
 public:
  IRef() = default;
  IRef(std::nullptr_t) {}
  IRef(T* p) : FPtr(p) {
    if (FPtr) AsIntf(FPtr)->_AddRef();
  }
  IRef(const IRef& o) : FPtr(o.FPtr) {
    if (FPtr) AsIntf(FPtr)->_AddRef();
  }
  IRef(IRef&& o) noexcept : FPtr(o.FPtr) { o.FPtr = nullptr; }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  IRef(const IRef<U>& o) : FPtr(o.get()) {
    if (FPtr) AsIntf(FPtr)->_AddRef();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  IRef(IRef<U>&& o) noexcept : FPtr(o.detach()) {}
  ~IRef() { reset(); }

  IRef& operator=(const IRef& o) {
    IRef(o).swap(*this);
    return *this;
  }
  IRef& operator=(IRef&& o) noexcept {
    IRef(std::move(o)).swap(*this);
    return *this;
  }
  IRef& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  // Takes over a reference the caller already owns (no _AddRef).
  static IRef Adopt(T* p) {
    IRef r;
    r.FPtr = p;
    return r;
  }
  T* detach() {
    T* p = FPtr;
    FPtr = nullptr;
    return p;
  }
  void reset() {
    T* p = FPtr;
    FPtr = nullptr;
    if (p) AsIntf(p)->_Release();
  }
  void swap(IRef& o) noexcept { std::swap(FPtr, o.FPtr); }

  T* get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  T& operator*() const { return *FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  bool operator==(const IRef& o) const { return FPtr == o.FPtr; }
  bool operator!=(const IRef& o) const { return FPtr != o.FPtr; }
  bool operator==(std::nullptr_t) const { return FPtr == nullptr; }
  bool operator!=(std::nullptr_t) const { return FPtr != nullptr; }

 private:
  static IInterface* AsIntf(T* p) { return static_cast<IInterface*>(const_cast<std::remove_const_t<T>*>(p)); }
  T* FPtr = nullptr;
};

// The platform's TInterfacedObject: atomic count, construction guard and a
// release guard (a destructor that takes and drops a reference to itself
// does not destroy the object a second time).
class TInterfacedObject : public TObject, public virtual IInterface {
 public:
  TInterfacedObject() = default;
  TInterfacedObject(const TInterfacedObject&) = delete;
  TInterfacedObject& operator=(const TInterfacedObject&) = delete;

  int32_t _AddRef() override { return ++FRefCount; }
  int32_t _Release() override;
  HRESULT QueryInterface(const TGUID&, void** obj) override {
    if (obj) *obj = nullptr;
    return E_NOINTERFACE;
  }
  int32_t RefCount() const { return FRefCount.load(); }
  bool Destroying() const { return FDestroying; }
  // A new reference. The first call on an object made by plain new (not by
  // MakeObj, which hands its first reference to its caller) takes over the
  // construction guard instead, so that the reference owns the object.
  IRef<IInterface> TakeReference();

  // Called once after the constructor has finished (MakeObj).
  virtual void AfterConstruction() {}
  // Called once when the last reference goes, before the destructor.
  virtual void BeforeDestruction() {}

  template <class T, class... A>
  friend IRef<T> MakeObj(A&&... args);

 protected:
  ~TInterfacedObject() override = default;

 private:
  // Starts at 1: the construction guard, released by MakeObj.
  std::atomic<int32_t> FRefCount{1};
  bool FDestroying = false;
  bool FGuardTaken = false;  // the construction guard's reference has an owner
};

inline IRef<IInterface> TInterfacedObject::TakeReference() {
  IInterface* self = this;
  if (FGuardTaken) return IRef<IInterface>(self);
  FGuardTaken = true;
  return IRef<IInterface>::Adopt(self);
}

inline int32_t TInterfacedObject::_Release() {
  int32_t r = --FRefCount;
  if (r == 0 && !FDestroying) {
    FDestroying = true;
    // Keep the count positive while tearing down so that self-references
    // taken by BeforeDestruction or the destructor never reach zero again.
    FRefCount.store(1 << 30);
    BeforeDestruction();
    delete this;
  }
  return r;
}

// Creates an interfaced object and returns its first reference.
template <class T, class... A>
IRef<T> MakeObj(A&&... args) {
  T* p = new T(std::forward<A>(args)...);
  try {
    p->AfterConstruction();
  } catch (...) {
    p->FDestroying = true;
    delete p;
    throw;
  }
  p->FGuardTaken = true;
  return IRef<T>::Adopt(p);
}

// Typed query: the interface I of obj, or nil.
template <class I, class T>
IRef<I> Supports(const IRef<T>& obj) {
  return IRef<I>(dynamic_cast<I*>(obj.get()));
}
template <class I, class T>
bool Supports(const IRef<T>& obj, IRef<I>& out) {
  out = IRef<I>(dynamic_cast<I*>(obj.get()));
  return static_cast<bool>(out);
}
template <class I, class T>
I* SupportsPtr(T* obj) {
  return dynamic_cast<I*>(obj);
}

// QueryInterface by identifier for objects with the interfaces I...: the
// typed pointer of the matching one, or, with a nil obj, only whether one
// matches (nothing is counted then).
template <class... I>
HRESULT ZvQueryOwnInterfaces(TObject* self, const TGUID& iid, void** obj) {
  if (obj) *obj = nullptr;
  bool found = false;
  auto one = [&](auto* tag) {
    using J = std::remove_pointer_t<decltype(tag)>;
    if (found || iid != J::IID) return;
    if (J* p = dynamic_cast<J*>(self)) {
      found = true;
      if (obj) {
        p->_AddRef();
        *obj = p;
      }
    }
  };
  (one(static_cast<I*>(nullptr)), ...);
  return found ? S_OK : E_NOINTERFACE;
}
