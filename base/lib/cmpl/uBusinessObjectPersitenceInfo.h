// The table-name lookup: a business class, its persistence class, that
// class's table.
#pragma once

#include "iBusinessObjectPersitenceInfo.h"
#include "uZvObjects.h"

class TZvBusinessObjectPersitenceInfo : public TZvInterfacedObject, public virtual IZvBusinessObjectPersitenceInfo {
 public:
  UnicodeString TableName(const IRef<IZvObjectSpace>& AOS, const TGUID& ABOClsid) override;
  bool TryGetTableName(const IRef<IZvObjectSpace>& AOS, const TGUID& ABOClsid, UnicodeString& ATableName) override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
};
