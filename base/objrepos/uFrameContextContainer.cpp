/*
 * Joins several context objects behind one object, so that one query can reach an interface of any
 * of them.
 */
#include "uFrameContextContainer.h"

#include "iGenericsCollectionsFactory.h"

TZvFrameContextContainer::TZvFrameContextContainer()
    : fItems(CFxCollectionsFactory<IRef<IInterface>>::NewList()) {}

HRESULT TZvFrameContextContainer::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvFrameContextContainer>(this, iid, obj) == S_OK) return S_OK;
  // Answered before the contexts are asked, since each of them would answer IUnknown too and give
  // the caller another object's identity.
  if (iid == IID_IUnknown) {
    if (obj) {
      IInterface* self = this;
      self->_AddRef();
      *obj = self;
    }
    return S_OK;
  }
  if (fItems)
    for (int i = 0; i < fItems->GetCount(); ++i) {
      IRef<IInterface> item = fItems->GetItem(i);
      if (item && item->QueryInterface(iid, obj) == S_OK) return S_OK;
    }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvFrameContextContainer::Add(const std::vector<IRef<IInterface>>& AArray) {
  for (const IRef<IInterface>& item : AArray) fItems->Add(item);
}
