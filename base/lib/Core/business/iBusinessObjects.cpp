/*
 * Tests whether a cached object is outdated and lets the moniker list answer to its own identifier
 * besides the generic one.
 */
#include "iBusinessObjects.h"

bool ZvIsOutdatedCachedObject(const IRef<IZvBusinessObject>& AObject) {
  // The state is read once and tested twice, for osDeleted (0x08) and osInvalid (0x04).
  const TZvBusinessObjectStates s = AObject->GetState();
  return ((s >> osDeleted) & 1u) || ((s >> osInvalid) & 1u);
}

HRESULT TZvListOfMonikers::QueryInterface(const TGUID& iid, void** obj) {
  if (!obj) return E_NOINTERFACE;
  *obj = nullptr;
  if (iid == IZvListOfMonikers::IID) {
    // The conversion picks the subobject of the requested interface; storing plain this in a void
    // pointer could give the caller the wrong address.
    IZvListOfMonikers* p = this;
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  if (iid == IZvList<IRef<IZvBusinessMoniker>>::IID) {
    IZvList<IRef<IZvBusinessMoniker>>* p = this;
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  return TZvList<IRef<IZvBusinessMoniker>>::QueryInterface(iid, obj);
}
