// Generic event handlers and handler lists: a handler is of one event type
// and active or not; a list holds each handler once, in registration order,
// until it is disposed.
#pragma once

#include "iDisposable.h"
#include "iGenericsCollectionsFactory.h"

template <class T>
struct IZvEventHandler : public virtual IInterface {
  static constexpr TGUID IID{0xB4D58520, 0x300F, 0x4E56, {0x95, 0x69, 0xA8, 0x27, 0xF7, 0xE2, 0x1A, 0x63}};
  virtual T EventType() = 0;
  virtual bool GetActive() = 0;
  virtual void SetActive(bool AValue) = 0;
};

template <class T>
struct IZvEventHandlers : public virtual IInterface {
  static constexpr TGUID IID{0xEF6B43EC, 0x4472, 0x4A40, {0x89, 0x8B, 0x1A, 0xC7, 0x5C, 0x89, 0x7E, 0x0F}};
  virtual void Add(const IRef<IZvEventHandler<T>>& AEvent) = 0;
  virtual void Remove(const IRef<IZvEventHandler<T>>& AEvent) = 0;
};

template <class T>
class TZvEventHandler : public TInterfacedObject, public virtual IZvDisposable, public virtual IZvEventHandler<T> {
 public:
  TZvEventHandler(T AType, bool AActive) : Type(AType), Active(AActive) {}
  ~TZvEventHandler() override = default;
  // The clean-up runs here and not in the destructor, because the object is still whole at this
  // point and the virtual call still reaches a Dispose that a derived class overrides.
  void BeforeDestruction() override {
    Dispose();
    TInterfacedObject::BeforeDestruction();
  }
  T EventType() override { return Type; }
  bool GetActive() override { return Active; }
  void SetActive(bool AValue) override { Active = AValue; }
  // Deactivates the handler for good.
  void Dispose() override { Active = false; }

 protected:
  T Type;
  bool Active;
};

template <class T>
class TZvEventHandlers : public TInterfacedObject, public virtual IZvDisposable, public virtual IZvEventHandlers<T> {
 public:
  // The list exists from construction on, so a null EventHandlers means that the object has been
  // disposed.
  TZvEventHandlers() : EventHandlers(CFxCollectionsFactory<IRef<IZvEventHandler<T>>>::NewList()) {}
  void BeforeDestruction() override {
    Dispose();
    TInterfacedObject::BeforeDestruction();
  }
  void Add(const IRef<IZvEventHandler<T>>& AEvent) override {
    // After Dispose, Add is silently ignored instead of failing. The IndexOf test comes before the
    // append, so registering the same handler again changes neither its place nor the count, and
    // one Remove undoes any number of Adds.
    if (EventHandlers && EventHandlers->IndexOf(AEvent) == -1) EventHandlers->Add(AEvent);
  }
  void Remove(const IRef<IZvEventHandler<T>>& AEvent) override {
    if (EventHandlers) EventHandlers->Remove(AEvent);
  }
  // Releases the list together with the references it holds to its handlers. A second call finds
  // the pointer already null, so an explicit Dispose may be followed by the one in
  // BeforeDestruction.
  void Dispose() override { EventHandlers = nullptr; }

 protected:
  IRef<IZvList<IRef<IZvEventHandler<T>>>> EventHandlers;
};
