// Test firms for computed columns: an object space that makes and loads
// firms, counts what it is asked and answers user-field definitions with
// enumerations (tests and benchmarks).
#pragma once

#include <map>
#include <set>

#include "../support/FirmRowsSupport.h"
#include "iAppContext.h"
#include "iBOExtensions.h"
#include "iBusinessObjects.h"
#include "uEvalObj.h"

inline constexpr TGUID kExtLinkedClass{0xB0B0F3F3, 0x3, 0x3, {3, 3, 3, 3, 3, 3, 3, 3}};

// A user field's definition: its edit method and enumeration; the reads of
// the enumeration are counted.
class TExtUserFieldDef : public TInterfacedObject, public virtual IZvUserFieldDef2 {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvUserFieldDef2>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  UnicodeString GetFlags() override { return {}; }
  UnicodeString GetFieldRollCLSID() override { return {}; }
  int32_t GetEditMethod() override { return EditMethod; }
  UnicodeString GetEnumeration() override {
    ++Reads;
    return Enumeration;
  }
  UnicodeString GetDefaultValue() override { return {}; }
  int32_t GetFirstValue() override { return First; }
  int32_t EditMethod = emCombo;
  UnicodeString Enumeration = u"A\r\nB\r\nC";
  int32_t First = 1;
  int Reads = 0;
};

class TExtSpace;

// A firm with an identifier and version of its own; loading takes the
// identifier (or raises what the test asks); Firm_ID links to
// kExtLinkedClass; user fields come from the space's definitions.
class TExtFirm : public TTestFirm {
 public:
  TExtFirm(TExtSpace* ASpace, const TGUID& AClass) : Space(ASpace), Class(AClass) {}
  UnicodeString GetOID() override { return Oid; }
  int32_t GetVersion() override { return Version; }
  void Load(const UnicodeString& AOID, const TZvParameters*) override;
  TGUID GetFieldClassID(const UnicodeString& AName) override {
    if (SameText(AName, u"Firm_ID")) return kExtLinkedClass;
    throw Exception(u"no link " + AName);
  }
  bool FindFieldDesc(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) override;
  void GetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden, bool AIgnoreDataProtection) override {
    ++Reads;
    TTestFirm::GetFieldValueRec(AValue, AForbidden, AIgnoreDataProtection);
  }
  void Put(int32_t ACode, TZvDataType AType, const UnicodeString& AName, const UnicodeString& AValue) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(AType, AName));
    p->SetAsString(AValue);
    Values[ACode] = std::move(p);
  }
  // Data protection keeps these fields of this record from the user.
  bool Accessible(const UnicodeString& AName) override { return !Kept.count(AName) && TTestFirm::Accessible(AName); }
  std::set<UnicodeString> Kept;
  TExtSpace* Space;
  TGUID Class;
  UnicodeString Oid = u"0000000000";
  int32_t Version = 1;
  int Reads = 0;
  TZvBusinessFieldDescRecord UserDesc;
};

class TExtSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvApplicationContext> GetAppContext() override { return AppContext(); }
  IRef<IZvBusinessObject> CreateObject(const TGUID& AClass) override {
    Created.push_back(AClass);
    IRef<TExtFirm> f = MakeObj<TExtFirm>(this, AClass);
    LastCreated = f;
    return IRef<IZvBusinessObject>(f);
  }
  IRef<IZvBusinessObject> CreateObject(const UnicodeString& APacked) override {
    return CreateObject(ZRLGuid::UnpackEx(APacked));
  }
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APacked) override {
    return GetDummyObject(ZRLGuid::UnpackEx(APacked));
  }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClass) override {
    Dummies.push_back(AClass);
    return IRef<IZvBusinessObject>(MakeObj<TExtFirm>(this, AClass));
  }
  // A user field of the class with an enumeration definition.
  IRef<TExtUserFieldDef> Define(const TGUID& AClass, const UnicodeString& AName) {
    IRef<TExtUserFieldDef> d = MakeObj<TExtUserFieldDef>();
    Defs[Key(AClass, AName)] = d;
    return d;
  }
  static UnicodeString Key(const TGUID& AClass, const UnicodeString& AName) {
    return ZRLGuid::Pack(AClass) + u"|" + UpperCase(AName);
  }
  std::map<UnicodeString, IRef<TExtUserFieldDef>> Defs;
  std::vector<TGUID> Created, Dummies;
  IRef<TExtFirm> LastCreated;
  std::exception_ptr LoadFailure;
  int Loads = 0;
};

inline void TExtFirm::Load(const UnicodeString& AOID, const TZvParameters*) {
  ++Space->Loads;
  if (Space->LoadFailure) std::rethrow_exception(Space->LoadFailure);
  Oid = AOID;
  Put(1, dtString, u"Name", u"Firma " + AOID);
}

inline bool TExtFirm::FindFieldDesc(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) {
  auto it = Space->Defs.find(TExtSpace::Key(Class, AName));
  if (it == Space->Defs.end()) return TTestFirm::FindFieldDesc(AName, ADesc);
  UserDesc = TZvBusinessFieldDescRecord();
  UserDesc.Name = AName;
  UserDesc.DataType = dtInteger;
  UserDesc.UserFieldDef2 = IRef<IInterface>(static_cast<IZvUserFieldDef2*>(it->second.get()));
  ADesc = &UserDesc;
  return true;
}

using TExtRows = TTestFirmRows<TExtFirm>;

// Counts the names the evaluator reads (first among its sources, knowing
// none of them).
class TExtCounter : public TInterfacedObject, public virtual TZvQREvaluator::IZvCalculateVariable {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<TZvQREvaluator::IZvCalculateVariable>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  bool CalculateVariable(const UnicodeString&, TQREvResult&) override {
    ++Count;
    return false;
  }
  int64_t Count = 0;
};
