// Loaded business objects by class and object identifier, over one managed
// cache, loading a missing one through an object space. The business
// object's own cache of referenced objects and the data sets' load caches
// stand on it.
#pragma once

#include "iObjectSpaces.h"

class TZvBusinessObjectCache : public TObject {
 public:
  TZvBusinessObjectCache();
  ~TZvBusinessObjectCache() override;

  // The object space used for loading.
  void ConnectToObjectSpace(const IRef<IZvObjectSpace>& AObjectSpace) { fObjectSpace = AObjectSpace; }
  const IRef<IZvObjectSpace>& ObjectSpace() const { return fObjectSpace; }
  void ClearLoadedBusinessObjects();
  // Takes the source's entries in place of its own; the object space stays.
  void Assign(const TZvBusinessObjectCache* ASource);
  // The kept object of that class and identifier; else loaded through the
  // object space and kept when found (nil when it is not).
  IRef<IZvBusinessObject> LoadBusinessObject(const TGUID& ACLSID, const UnicodeString& AOID, bool ATest);
  int32_t Count() const { return fCache->GetCount(); }

  // The key: the packed class identifier, then the object identifier.
  static UnicodeString Key(const TGUID& ACLSID, const UnicodeString& AOID);

 private:
  IRef<IZvManagedCache<UnicodeString, IRef<IZvBusinessObject>>> fCache;
  IRef<IZvObjectSpace> fObjectSpace;
};
