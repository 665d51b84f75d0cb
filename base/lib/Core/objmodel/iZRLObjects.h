// The framework's reference-counted base objects.
//
// TZRLInterfacedObject stands on the platform's interfaced object (its
// construction and release guards: a destructor that takes and drops a
// reference to itself destroys the object once) and adds the description,
// CanFree, and a release that reports a failing destruction to the
// debugger output before passing it on. TZRLInterfacedObject2 connects the
// object to an application context; TZRLCOMObject gives a COM object the
// same release guard, description and CanFree.
#pragma once

#include "iAppContext.h"
#include "uComObj.h"

struct IZvAppContext : public virtual IInterface {
  static constexpr TGUID IID{0xBA350903, 0x83CA, 0x4CF9, {0x96, 0xCB, 0xA3, 0x0A, 0xA5, 0xC5, 0xE3, 0x66}};
  virtual IRef<IZvApplicationContext> GetAppContext() = 0;
};

struct IZvAppContext2 : public virtual IInterface {
  static constexpr TGUID IID{0xB833DFC4, 0xE513, 0x4B06, {0xB3, 0x76, 0x61, 0x11, 0x5F, 0xD8, 0x4B, 0xB7}};
  virtual void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) = 0;
};

enum TZvComObjectRemote { corLocal, corRemoteSingle };

class TZRLInterfacedObject : public TInterfacedObject {
 public:
  int32_t _Release() override;
  // "TClassName (0x...)".
  virtual UnicodeString GetDescription() const;
  virtual bool CanFree() const { return true; }
};

class TZRLInterfacedObject2 : public TZRLInterfacedObject,
                              public virtual IZvAppContext2,
                              public virtual IZvAppContext,
                              public virtual IZvDisposable {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override;
  IRef<IZvApplicationContext> GetAppContext() override { return fAppContext; }
  // DoDispose, then the context goes. Also run once more when the last
  // reference goes, so a descendant's DoDispose may run twice.
  void Dispose() override;
  void BeforeDestruction() override { Dispose(); }

 protected:
  virtual void DoDispose() {}
  virtual void DoConnectToAppContext() {}

 private:
  IRef<IZvApplicationContext> fAppContext;
};

// A COM object whose last release guards its destruction: references taken
// and dropped while it is destroyed do not destroy it again, and a failure
// of the destruction goes to the debugger output before it is passed on.
class TZRLCOMObject : public TComObject {
 public:
  int32_t ObjRelease() override;
  // "TClassName (0x...)".
  virtual UnicodeString GetDescription() const;
  virtual bool CanFree() const { return true; }
  // Whether the object's class name is exactly AClassName: the same length
  // and the same bytes, letter case counting.
  bool FastClassNameIs(const std::string& AClassName) const;

 private:
  bool fDestroying = false;
};

// For classes that keep their reference count in a field of their own.
class TZvRefCountImplementation {
 public:
  TZvRefCountImplementation() = delete;
  static void MyNewInstance(std::atomic<int32_t>& ARefCount) { ARefCount = 1; }
  static void MyAfterConstruction(std::atomic<int32_t>& ARefCount) { --ARefCount; }
  static int32_t AddRef(std::atomic<int32_t>& ARefCount) { return ++ARefCount; }
  // Destroys AObject when this was the last reference.
  static int32_t Release(TObject* AObject, std::atomic<int32_t>& ARefCount);
  // S_OK when AObject answers the interface, else E_NOINTERFACE.
  static HRESULT QueryInterface(TObject* AObject, const TGUID& IID, void** Obj);
};

// The interface of obj (one of Is...) whose identifier is iid, with a
// reference added; false when none of them has it.
template <class... Is, class T>
bool ZvGetInterface(T* obj, const TGUID& iid, void** out) {
  void* found = nullptr;
  IInterface* counted = nullptr;
  auto tryOne = [&](auto* intf) {
    if (!found && iid == std::remove_pointer_t<decltype(intf)>::IID) found = intf, counted = intf;
  };
  (tryOne(static_cast<Is*>(obj)), ...);
  if (!found) return false;
  if (out) {
    counted->_AddRef();
    *out = found;
  }
  return true;
}

// The identifier of the base interface itself.
inline constexpr TGUID IID_IZvUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// An object whose interface references are not counted: its owner frees it.
// QueryInterface answers the base interface and whatever QueryOwnInterface
// of a descendant answers.
class TZvNoRefCountObject : public TObject, public virtual IInterface {
 public:
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  // Descendants name their interfaces: return ZvGetInterface<IA, IB>(this, iid, obj).
  virtual bool QueryOwnInterface(const TGUID&, void**) { return false; }
};

class TZvNoRefCountImplementation {
 public:
  TZvNoRefCountImplementation() = delete;
  static HRESULT QueryInterface(TObject* AObject, const TGUID& IID, void** Obj) {
    return TZvRefCountImplementation::QueryInterface(AObject, IID, Obj);
  }
  static int32_t AddRef() { return -1; }
  static int32_t Release() { return -1; }
};
