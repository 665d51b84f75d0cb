// A business object that keeps an ordered extension list, falls back to it
// in its interface query, and runs the structure-extension hooks in the
// business object's order; with a validation server time, hash data, an
// updated flag, a small field table (descriptions, values, changes,
// references), validation errors, a data-row header and an object space
// with a company cache and a moniker factory.
#pragma once

#include <map>
#include <vector>

#include "BusinessObjectStubs.h"
#include "Classes.h"
#include "TestBackend.h"
#include "iBOExtensions.h"
#include "iZRLGuids.h"
#include "iZelvo.h"
#include "uAppContext.h"
#include "uObjectSpaces.h"
#include "uParams.h"

// A moniker that only keeps its class, identifier, display name, object
// and the object space it was connected to.
class TExtMoniker : public TZvBusinessMonikerStub, public virtual IZvBusinessMonikerInternalServices {
 public:
  TExtMoniker(const TGUID& ACLSID, UnicodeString AOID, IRef<IZvBusinessObject> AObject = nullptr)
      : CLSID(ACLSID), OID(std::move(AOID)), Object(std::move(AObject)) {}
  UnicodeString GetOID() override { return OID; }
  TGUID GetCLSID() override { return CLSID; }
  bool GetIsNull() override { return OID == u"0000000000"; }
  UnicodeString GetDisplayName() override { return DisplayName; }
  IRef<IZvBusinessObject> GetBusinessObject() override { return Object; }
  void ConnectToObjectSpace(const IRef<IInterface>& AObjectSpace) override { Space = AObjectSpace; }
  void BindToObject(const IRef<IZvBusinessObject>&, bool) override { throw ENotImplemented(u"BindToObject"); }
  void BindToIdentity(const UnicodeString& AOID) override { OID = AOID; }
  void BindToMoniker(const IRef<IZvBusinessMoniker>& AMoniker) override { OID = AMoniker->GetOID(); }
  void BindToOwnedMoniker(const IRef<IZvBusinessMoniker>&) override { throw ENotImplemented(u"BindToOwnedMoniker"); }
  void BindToInstance(TZvCOMObject*) override { throw ENotImplemented(u"BindToInstance"); }

  TGUID CLSID;
  UnicodeString OID;
  UnicodeString DisplayName;
  IRef<IZvBusinessObject> Object;
  IRef<IInterface> Space;
};

class TExtMonikerFactory : public TZvApplicationContextExtension, public virtual IZvBusinessMonikerFactory {
 public:
  TExtMonikerFactory() { Expose<IZvBusinessMonikerFactory>(); }
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString& AOID) override {
    return IRef<IZvBusinessMoniker>(MakeObj<TExtMoniker>(AClassID, AOID));
  }
};

// An object space that is its session's company cache (user, company
// parameters) and answers an application context with a moniker factory.
class TExtSpace : public TZvObjectSpaceStub, public virtual IZvCompanyCache {
 public:
  TExtSpace() {
    App.Register(IZvBusinessMonikerFactory::IID, IRef<IZvApplicationContextExtension>(MakeObj<TExtMonikerFactory>()));
  }
  IRef<IZvApplicationContext> GetAppContext() override { return App.Context(); }
  UnicodeString GetLoginID() override { return UserID; }
  UnicodeString GetUserID() override { return UserID; }
  IRef<IZvContext> CreateContext() override { throw ENotImplemented(u"CreateContext"); }
  int32_t GetParameterValue(const TGUID& AParameterID) override {
    ++ParameterReads;
    auto it = Parameters.find(ZRLGuid::Pack(AParameterID));
    return it == Parameters.end() ? 0 : it->second;
  }
  TTestAppContext App;
  UnicodeString UserID = u"USER000001";
  std::map<UnicodeString, int32_t> Parameters;  // by packed identifier
  int ParameterReads = 0;
};

class TExtObject : public TZvBusinessObjectStub,
                   public virtual IZvBusinessObjectExtensions,
                   public virtual IZvBORegisterExtension,
                   public virtual IZvBusinessObjectExtensionInternals,
                   public virtual IZvBusinessObjectInternalServices,
                   public virtual IZvBusinessObjectHashData,
                   public virtual IZvObtainObjectSpace,
                   public virtual IZvBusinessPersistence,
                   public TZvBusinessDataStub,
                   public virtual IZvBusinessObjectErrorMessages,
                   public virtual IZvDataRow {
 public:
  struct TField {
    TZvBusinessFieldDescRecord Desc;
    UnicodeString Text;
    double Number = 0;
    bool Changed = false;
    IRef<IZvBusinessMoniker> Ref;
  };

  // IZvBusinessObjectExtensions, IZvBORegisterExtension
  bool FindExtension(const TGUID& IID, IRef<IInterface>& AExtension) override {
    for (const IRef<IInterface>& e : Extensions)
      if (e->QueryInterface(IID, nullptr) == S_OK) {
        AExtension = e;
        return true;
      }
    return false;
  }
  void RegisterExtension(const IRef<IInterface>& AExtension) override {
    ZRL_ASSERT(AExtension);
    Extensions.push_back(AExtension);
  }
  template <class I>
  std::vector<IRef<I>> All() {
    std::vector<IRef<I>> r;
    for (const IRef<IInterface>& e : Extensions)
      if (IRef<I> i = Supports<I>(e)) r.push_back(i);
    return r;
  }
  // IZvBusinessObject
  TZvBusinessObjectStates GetState() override { return State; }
  bool IsFieldChange(int32_t ACode) override { return FieldOf(ACode).Changed; }
  UnicodeString GetFieldValueAsString(const UnicodeString& AName) override { return Field(AName).Text; }
  int32_t GetFieldValueAsInteger(const UnicodeString& AName) override {
    return static_cast<int32_t>(Field(AName).Number);
  }
  double GetFieldValueAsFloat(const UnicodeString& AName) override { return Field(AName).Number; }
  UnicodeString GetDisplayName() override { return DisplayName; }
  // IZvBusinessObjectExtensionInternals
  IRef<IZvBusinessMoniker> CreateOwnedCachedMoniker(int32_t AMonID, const TGUID& ACLSID,
                                                    const UnicodeString&) override {
    MonikerNumbers.push_back(AMonID);
    return IRef<IZvBusinessMoniker>(MakeObj<TExtMoniker>(ACLSID, u""));
  }
  void SetUpdated() override { State |= ZvMakeSet<TZvBusinessObjectStates>({osUpdated}); }
  // IZvBusinessObjectInternalServices
  void NewWithIdentity(const UnicodeString&) override {}
  void SetImportingMode() override {}
  bool ImportingMode() override { return false; }
  TZvBusinessObjectInternalStates GetInternalState() override { return 0; }
  bool GetInCanDelete() override { return false; }
  bool GetInDelete() override { return false; }
  TDateTime GetInternalValidateServerDateTime() override { return ServerTime; }
  bool CanShowField(int32_t) override { return true; }
  bool CanShowField(const UnicodeString&) override { return true; }
  void GetPersistentFieldSQLFragment(const IRef<IZvKeysDefinition>&, UnicodeString&) override {}
  // IZvBusinessObjectHashData
  TStream* GetHashData() override { return &HashData; }
  // IZvObtainObjectSpace, IZvBusinessPersistence
  IRef<IZvObjectSpace> GetObjectSpace() override { return Space; }
  bool GetConnected() override { return Space != nullptr; }
  TGUID GetPersistCLSID() override { return TGUID{}; }
  // IZvBusinessData
  PZvBusinessFieldDescRecord GetFieldDesc(const UnicodeString& AName) override {
    auto it = Fields.find(AName);
    return it == Fields.end() ? nullptr : &it->second.Desc;
  }
  bool FindFieldDesc(int32_t ACode, PZvBusinessFieldDescRecord& ADesc) override {
    for (auto& [name, f] : Fields)
      if (f.Desc.Code == ACode) {
        ADesc = &f.Desc;
        return true;
      }
    return false;
  }
  int32_t GetFieldCode(const UnicodeString& AName) override {
    auto it = Fields.find(AName);
    return it == Fields.end() ? 0 : it->second.Desc.Code;
  }
  IRef<IZvBusinessMoniker> ResolveReference(int32_t ACode) override { return FieldOf(ACode).Ref; }
  // IZvBusinessDataDataProtectionInternals
  void GetFieldValue(int32_t ACode, TZvParameter* AValue, bool AIgnoreDataProtection) override {
    ProtectionIgnored |= AIgnoreDataProtection;
    AValue->SetAsFloat(FieldOf(ACode).Number);
  }
  // IZvBusinessObjectErrorMessages
  void AddValidateError(int32_t AFieldCode, const UnicodeString& AMessage) override {
    ErrorCodes.push_back(AFieldCode);
    Errors.push_back(AMessage);
  }
  void AddValidateErrorFmt(int32_t AFieldCode, const UnicodeString& AMessage, TVarRecs AArgs) override {
    AddValidateError(AFieldCode, Format(AMessage, AArgs));
  }
  void AddValidateErrorStrings(const UnicodeString&, TStrings*) override {}
  void AddValidateErrorString(const UnicodeString&, const UnicodeString&) override {}
  bool HasValidateErorrs() override { return !Errors.empty(); }
  // IZvDataRow
  IRef<IZvBusinessMoniker> GetHeader() override { return Header; }
  int32_t GetPosition() override { return 0; }
  int32_t GetPositionInterval() override { return 0; }
  void SetPosition(int32_t) override {}
  int32_t GetHighestPosition() override { return 0; }
  TFuncRef<IRef<IZvBusinessMoniker>, bool> DecisionIgnoreRowPositionFunc() override { return nullptr; }

  // A field of the table (precision as in its description).
  TField& AddField(const UnicodeString& AName, int32_t ACode, int32_t APrecision = 0) {
    TField& f = Fields[AName];
    f.Desc.Name = AName;
    f.Desc.Code = ACode;
    f.Desc.Precision = APrecision;
    f.Desc.fDisplayLabel = AName + u" caption";
    return f;
  }
  TField& Field(const UnicodeString& AName) {
    auto it = Fields.find(AName);
    if (it == Fields.end()) throw Exception(u"no field " + AName);
    return it->second;
  }
  TField& FieldOf(int32_t ACode) {
    for (auto& [name, f] : Fields)
      if (f.Desc.Code == ACode) return f;
    throw Exception(u"no field code " + IntToStr(ACode));
  }

  // New identity: every structure extension's hook.
  void MakeNew() {
    State = ZvMakeSet<TZvBusinessObjectStates>({osNew});
    for (auto& e : All<IZvBOStructureExtension>()) e->InitNewIdentity();
  }
  // Connecting: every structure extension's hook.
  void Connect(const IRef<IZvObjectSpace>& ASpace) {
    Space = ASpace;
    for (auto& e : All<IZvBOStructureExtension>()) e->AfterConnect();
  }
  // The before-save block: each extension's hook; a failure becomes a
  // validation error and aborts the save.
  void SaveNow() {
    for (auto& e : All<IZvBOStructureExtension>()) {
      try {
        e->BeforeSaveBlock();
      } catch (const Exception& ex) {
        AddValidateError(0, ex.Message());
        throw;
      }
    }
    State = 0;
  }
  // A field read: the first extension that answers, else the object's own.
  UnicodeString Read(int32_t ACode) {
    TZvStringParameter p;
    for (auto& e : All<IZvBOStructureExtension>())
      if (e->GetFieldValue(ACode, &p)) return p.GetAsString();
    return u"own";
  }
  bool Write(int32_t ACode, TZvParameter* AValue) {
    for (auto& e : All<IZvBOStructureExtension>())
      if (e->SetFieldValue(ACode, AValue)) return true;
    return false;
  }
  // Field validation: each validation extension in list order until one
  // objects.
  bool FieldValidate(int32_t ACode) {
    for (auto& e : All<IZvBOValidationExtension>())
      if (!e->FieldValidate(ACode)) return false;
    return true;
  }
  bool Updated() const { return (State >> osUpdated) & 1u; }

  std::vector<IRef<IInterface>> Extensions;
  TZvBusinessObjectStates State = 0;
  TDateTime ServerTime = 0;
  TMemoryStream HashData;
  std::vector<UnicodeString> Errors;
  std::vector<int32_t> ErrorCodes;
  std::vector<int32_t> MonikerNumbers;
  std::map<UnicodeString, TField> Fields;
  IRef<IZvObjectSpace> Space;
  IRef<IZvBusinessMoniker> Header;
  UnicodeString DisplayName;
  bool ProtectionIgnored = false;
};
