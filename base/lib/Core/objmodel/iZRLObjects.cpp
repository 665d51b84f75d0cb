/*
 * Implements the release guards, interface lookup and context handling of the base objects. Both
 * release methods answer 0 once destruction has begun, so a reference dropped inside a destructor
 * does not start it again. Interface queries that a class does not answer itself go on to its base
 * class or to a descendant's hook.
 */
#include "iZRLObjects.h"

#include <cstdio>

#include "iZRLSystem.h"

int32_t TZRLInterfacedObject::_Release() {
  if (Destroying()) return 0;
  try {
    return TInterfacedObject::_Release();
  } catch (const Exception& e) {
    ZRLSystem::ODS(u"Error in %s.ObjRelease()\r\n%s", {ClassName(), e.Message()});
    throw;
  }
}

namespace {
UnicodeString Description(const TObject* AObject) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", static_cast<const void*>(AObject));
  return AObject->ClassName() + u" (" + AsciiToString(buf) + u")";
}
}  // namespace

UnicodeString TZRLInterfacedObject::GetDescription() const { return Description(this); }

int32_t TZRLCOMObject::ObjRelease() {
  if (fDestroying) return 0;
  // Set before the base class counts down: with two references the first release leaves it false,
  // the second sets it and destroys the object.
  fDestroying = RefCount() == 1;
  // The name is taken first: a failing destruction leaves no object to ask.
  const UnicodeString name = fDestroying ? ClassName() : UnicodeString();
  try {
    return TComObject::ObjRelease();
  } catch (const Exception& e) {
    ZRLSystem::ODS(u"Error in %s.ObjRelease()\r\n%s", {name.empty() ? ClassName() : name, e.Message()});
    throw;
  }
}

UnicodeString TZRLCOMObject::GetDescription() const { return Description(this); }

bool TZRLCOMObject::FastClassNameIs(const std::string& AClassName) const {
  return StringToUTF8(ClassName()) == AClassName;
}

HRESULT TZRLInterfacedObject2::QueryInterface(const TGUID& iid, void** obj) {
  IInterface* p = nullptr;
  void* typed = nullptr;
  if (iid == IZvAppContext::IID) {
    IZvAppContext* i = this;
    p = i;
    typed = i;
  } else if (iid == IZvAppContext2::IID) {
    IZvAppContext2* i = this;
    p = i;
    typed = i;
  } else if (iid == IZvDisposable::IID) {
    IZvDisposable* i = this;
    p = i;
    typed = i;
  }
  if (!p) return TZRLInterfacedObject::QueryInterface(iid, obj);
  // A null obj only asks whether the interface is there and adds no reference.
  if (obj) {
    p->_AddRef();
    *obj = typed;
  }
  return S_OK;
}

void TZRLInterfacedObject2::ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) {
  // Stored first, so that the hook can already use GetAppContext.
  fAppContext = AAppContext;
  DoConnectToAppContext();
}

void TZRLInterfacedObject2::Dispose() {
  // The hook runs while the context is still held; afterwards GetAppContext gives null.
  DoDispose();
  fAppContext = nullptr;
}

int32_t TZvRefCountImplementation::Release(TObject* AObject, std::atomic<int32_t>& ARefCount) {
  // The result is kept in a local because the counter may lie inside the object being deleted.
  int32_t r = --ARefCount;
  if (r == 0) delete AObject;
  return r;
}

HRESULT TZvRefCountImplementation::QueryInterface(TObject* AObject, const TGUID& IID, void** Obj) {
  auto* intf = dynamic_cast<IInterface*>(AObject);
  if (!intf) {
    if (Obj) *Obj = nullptr;
    return E_NOINTERFACE;
  }
  return intf->QueryInterface(IID, Obj);
}

HRESULT TZvNoRefCountObject::QueryInterface(const TGUID& iid, void** obj) {
  // Cleared first, so an unanswered query leaves null behind.
  if (obj) *obj = nullptr;
  if (iid == IID_IZvUnknown) {
    if (obj) *obj = static_cast<IInterface*>(this);
    return S_OK;
  }
  return QueryOwnInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}
