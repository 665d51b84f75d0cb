// The contexts of a frame form. Its own interfaces answer first; any other
// query goes to the contexts in the order they were added, and the first
// that has the interface answers with its own reference.
#pragma once

#include "iFrameContextContainer.h"
#include "iGenericsCollections.h"
#include "uZvObjects.h"

class TZvFrameContextContainer : public TZvInterfacedObject, public virtual IZvFrameContextContainer {
 public:
  TZvFrameContextContainer();
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Add(const std::vector<IRef<IInterface>>& AArray) override;

 private:
  IRef<IZvList<IRef<IInterface>>> fItems;
};
