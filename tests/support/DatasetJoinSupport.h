// Test firms for the dataset join: Name and Code in a buffer, references
// in Links (Bank and Country), new firms without a backend, an object space
// that makes them and monikers bound to objects.
#pragma once

#include <memory>
#include <vector>

#include "BusObjSupport.h"
#include "DB.h"
#include "TestBackend.h"
#include "uObjectDataSet.h"

constexpr int32_t kBank = 30, kCountry = 31;

// The moniker factory of the firms and the space: monikers bound to objects.
class TJoinMonikers : public TTestMonikerMaker {
 public:
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString&) override {
    ++Made;
    return IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(AClassID, nullptr));
  }
};

// A firm: Name and Code in its buffer, its references in Links.
class TJoinFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;
  // A new firm gets an identity of its own, without a backend.
  void New() override {
    static int next = 100;
    LoadedOID = u"NEW" + IntToStr(++next);
    SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osNew}));
  }
  void Save() override { SetStateForTest(0); }
  bool Validate() override { return true; }
  bool Validate(bool) override { return true; }
  bool SoftValidate() override { return true; }
  void SetValue(int32_t ACode, const UnicodeString& AValue) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, ACode == 1 ? u"Name" : u"Code"));
    p->SetAsString(AValue);
    Values[ACode] = std::move(p);
  }
  UnicodeString Value(int32_t ACode) {
    auto it = Values.find(ACode);
    return it == Values.end() ? UnicodeString() : it->second->GetAsString();
  }
  void Refer(int32_t ACode, const IRef<IZvBusinessObject>& ATo) {
    Links[ACode] = IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, ATo));
  }
};

// The space: new firms for new rows, one prototype.
class TJoinSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvBusinessObject> CreateObject(const TGUID&) override {
    Made.push_back(MakeObj<TJoinFirm>(App.Context()));
    return Obj(Made.back());
  }
  IRef<IZvBusinessObject> CreateObject(const UnicodeString&) override { return CreateObject(TGUID{}); }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID&) override {
    if (!Proto) Proto = MakeObj<TJoinFirm>(App.Context());
    return Obj(Proto);
  }
  IRef<IZvApplicationContext> GetAppContext() override { return App.Context(); }
  static IRef<IZvBusinessObject> Obj(const IRef<TJoinFirm>& AFirm) {
    return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(AFirm.get()));
  }
  TTestAppContext App;
  std::vector<IRef<TJoinFirm>> Made;
  IRef<TJoinFirm> Proto;
};


// Data sets of test firms with the fields Name and Code, over the space.
inline std::unique_ptr<TZvObjectDataSet> ZvTestJoinDataSet(const char16_t* AName, const IRef<TJoinSpace>& ASpace) {
  auto ds = std::make_unique<TZvObjectDataSet>(nullptr);
  ds->SetName(AName);
  ds->SetOnGetObjectSpace([ASpace](TObject*) { return IRef<IZvObjectSpace>(ASpace); });
  ds->SetBusinessObjectCLSID(ZRLGuid::Pack(kTestFirmClass));
  // Firms without a backend: nothing to refresh from; a typed value goes
  // into the object at once.
  ds->SetRefreshBeforeDelete(false);
  ds->SetRefreshBeforeEdit(false);
  ds->SetForcedFieldUpdates(true);
  for (const char16_t* n : {u"Name", u"Code"}) {
    auto* f = new TWideStringField(ds.get());
    f->SetFieldName(n);
    f->SetSize(20);
    f->SetDataSet(ds.get());
  }
  return ds;
}

// The firm class with its two references; the space's moniker factory.
inline void ZvTestRegisterJoinFirms(const IRef<TJoinSpace>& ASpace, const IRef<TJoinMonikers>& AMonikers) {
  TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
  ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Bank", kBank, dtString, 10,
                      ZvFieldKinds({fkPersistent, fkObjectLink}), u"Banka", kTestFirmClass);
  ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Country", kCountry, dtString, 10,
                      ZvFieldKinds({fkPersistent, fkObjectLink}), u"Země", kTestFirmClass);
  ASpace->App.Register(IZvBusinessMonikerFactory::IID, IRef<IZvApplicationContextExtension>(AMonikers));
}

// A stored firm of that name and identifier (its code the name's first letter).
inline IRef<TJoinFirm> ZvTestJoinFirm(const IRef<TJoinSpace>& ASpace, const UnicodeString& AName,
                                      const UnicodeString& AOID) {
  IRef<TJoinFirm> f = MakeObj<TJoinFirm>(ASpace->App.Context());
  f->SetValue(1, AName);
  f->SetValue(5, AName.substr(0, 1));
  f->LoadedOID = AOID;
  f->SetStateForTest(0);
  return f;
}
