#include "uBinary.h"

#include "iBinaryFactory.h"

IRef<IZvBinary> CFxBinaryFactory::New(const TBytes& AData) { return MakeObj<TZvBinary>(AData); }

bool TZvBinary::IsSameAs(const IRef<IZvBinary>& AOther) {
  if (!AOther) return false;
  return AOther->GetData() == fData;
}

IRef<IZvBinary> TZvBinary::Duplicate() { return MakeObj<TZvBinary>(fData); }

HRESULT TZvBinary::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && iid == IZvBinary::IID) {
    IZvBinary* p = this;
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  return TInterfacedObject::QueryInterface(iid, obj);
}
