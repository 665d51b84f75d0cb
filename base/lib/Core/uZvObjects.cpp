/*
 * Answers interface queries for the base objects by casting the object to one of three known
 * interfaces; other IDs get E_NOINTERFACE.
 */
#include "uZvObjects.h"

HRESULT ZvQueryBaseInterfaces(TObject* self, const TGUID& iid, void** obj) {
  if (!obj) return E_NOINTERFACE;
  *obj = nullptr;
  IInterface* found = nullptr;
  if (iid == IZvHeldObject::IID) {
    if (auto* p = dynamic_cast<IZvHeldObject*>(self)) found = p;
  } else if (iid == IZvInstance::IID) {
    if (auto* p = dynamic_cast<IZvInstance*>(self)) found = p;
  } else if (iid == IZvCOMObject::IID) {
    if (auto* p = dynamic_cast<IZvCOMObject*>(self)) found = p;
  }
  if (!found) return E_NOINTERFACE;
  // The reference is taken before the pointer is handed out, so a caller that gets S_OK owns one
  // reference and must release it.
  found->_AddRef();
  // The pointer handed out is the one of the asked interface.
  if (iid == IZvHeldObject::IID)
    *obj = dynamic_cast<IZvHeldObject*>(self);
  else if (iid == IZvInstance::IID)
    *obj = dynamic_cast<IZvInstance*>(self);
  else
    *obj = dynamic_cast<IZvCOMObject*>(self);
  return S_OK;
}
