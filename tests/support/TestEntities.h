// Business objects and an object space for tests of the entity backend:
// dummy objects with a persistence class, a query switch and the
// operations they add to their loads, and the fields of their classes in
// the structure manager.
#pragma once

#include <functional>
#include <map>

#include "BusinessObjectStubs.h"
#include "iBusinessStructure.h"
#include "uBusinessStructure.h"

class TTestEntityObject : public TZvBusinessObjectStub, public virtual IZvBusinessPersistence {
 public:
  explicit TTestEntityObject(const TGUID& APersistClassId) : PersistClassId(APersistClassId) {}
  // IEntity
  void LoadEntityValues(const IRef<IEntityValues>& AValues) override { Loaded.push_back(AValues); }
  TVec<TOp<TEntityProcRef>> AfterLoadEntityValues(const UnicodeString& AObjId) override {
    AfterLoadKeys.push_back(AObjId);
    return AfterLoad ? AfterLoad(AObjId) : TVec<TOp<TEntityProcRef>>();
  }
  bool CanQueryEntity() override { return CanQuery; }
  // IZvBusinessPersistence
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return PersistClassId; }

  TGUID PersistClassId;
  bool CanQuery = true;
  std::function<TVec<TOp<TEntityProcRef>>(const UnicodeString&)> AfterLoad;
  std::vector<UnicodeString> AfterLoadKeys;
  std::vector<IRef<IEntityValues>> Loaded;
};

class TTestEntitySpace : public TZvObjectSpaceStub {
 public:
  // Open when given a connection item (Run sends with its session record).
  IRef<IConnectionItem> GetConnection() override { return Connection; }
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext; }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override {
    auto it = Dummies.find(AClsid);
    if (it == Dummies.end()) throw ENotImplemented(u"GetDummyObject of an unknown class");
    return IRef<IZvBusinessObject>(it->second);
  }
  // A class with its dummy object.
  IRef<TTestEntityObject> AddClass(const TGUID& AClassId, const TGUID& APersistClassId) {
    auto d = MakeObj<TTestEntityObject>(APersistClassId);
    Dummies[AClassId] = d;
    return d;
  }
  std::map<TGUID, IRef<TTestEntityObject>> Dummies;
  IRef<IConnectionItem> Connection;
  IRef<IZvApplicationContext> AppContext;
};

// Registers a field of a class in the process's structure manager (object
// links to ALinked when given).
inline void AddTestField(const TGUID& AClassId, int32_t ACode, const UnicodeString& AName, TZvBusinessFieldKinds AKind,
                         const TGUID& ALinked = TGUID{}) {
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) {
    IRef<IZvStructureDefinition> def;
    AManager->GetStructure(AClassId, def);
    TZvBusinessFieldDescRecord r;
    r.Code = ACode;
    r.Name = AName;
    r.Kind = AKind;
    r.CLSID = ALinked;
    r.DataType = (AKind & ZvFieldKinds({fkObjectLink})) ? dtString : dtInteger;
    def->RegisterField(r);
  });
}
