// Test doubles around the dynamic-SQL statement, beside the link doubles:
// - TTestDynSqlDataSetFactory: makes raw data sets and counts them;
// - TTestDynSqlClassRegistry: the context's class registry: objects by
//   class (the controller, the values dialog), a yes or no per packed
//   class, a count, and the classes it was asked to create;
// - TTestStatementController: the owner's controller with its six
//   injections, recorded in order ("inject SQLParameters"), a listener of
//   the dispatcher; its base lacks the descriptor injection;
// - TTestValuesDialog: the host's values dialog, recording what it got;
// - TTestQRServices: the report channel and an evaluator whose answers a
//   test sets, installed for the life of the object;
// - TTestUserFieldService: the host's user-defined-field service, one
//   member list per field;
// - TTestStatementAction, TTestStatementClassServices: the free-SQL class
//   services and the actions they give, recording closes;
// - TTestStatementClassObject, TTestStatementSpace: the dummy objects of
//   alias classes and the object space with the class services.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "DynSqlLinkSupport.h"
#include "TestBackend.h"
#include "iClassRegistry.h"
#include "iConditionValuesEnteringDialog.h"
#include "iPersistActions.h"
#include "iZRLGuids.h"
#include "uDynamicSQL.h"
#include "uRawDataSet.h"
#include "uRowBuffer.h"
#include "uBusinessStructure.h"
#include "iBusinessKeys.h"

class TTestDynSqlDataSetFactory : public TZvDynamicSQLDataSetFactory {
 public:
  using TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory;
  TZvCustomDataSet* CreateDataset() override {
    ++Made;
    return new TZvRawDataSet(nullptr);
  }
  static TZvDataSetFactoryClass Class() {
    return [](TZvOnGetDynamicSQLEvent AEvent) { return new TTestDynSqlDataSetFactory(std::move(AEvent)); };
  }
  static inline int Made = 0;
};

// The registry shares its identifier with the context's object factory, so
// it is the test object factory (the repository's storages) as well.
class TTestDynSqlClassRegistry : public TTestObjectFactory, public virtual IZvClassRegistry {
 public:
  IRef<IInterface> CreateObject(const TGUID& ACLSID) override {
    for (const auto& [cls, make] : Makers)
      if (cls == ACLSID) {
        Created.push_back(ACLSID);
        return make();
      }
    IRef<IInterface> r = TTestObjectFactory::CreateObject(ACLSID);
    if (!r) Created.push_back(ACLSID);
    return r;
  }
  bool IsRegistered(const UnicodeString& APacked) override { return Known.count(APacked) > 0; }
  int32_t GetCount() override { return static_cast<int32_t>(Known.size()); }
  std::vector<std::pair<TGUID, std::function<IRef<IInterface>()>>> Makers;
  std::set<UnicodeString> Known;
  std::vector<TGUID> Created;
};

// Without the descriptor injection: a controller the statement refuses.
class TTestStatementControllerBase : public TTestDynSqlController,
                                     public virtual IZvSQLParametersInjection,
                                     public virtual IZvDynamicSQLResolverInjection,
                                     public virtual IZvObjectSpaceInjection,
                                     public virtual IZvDynamicSQLInjection,
                                     public virtual IZvAppContext2,
                                     public virtual IZvDisposable {
 public:
  void SetSQLParameters(TZvParameters*) override { Calls.push_back(u"inject SQLParameters"); }
  void SetDynamicSQLResolver(const IRef<IZvDynamicSQLResolver>& AValue) override {
    Calls.push_back(u"inject Resolver");
    Resolver = AValue;
  }
  void SetObjectSpace(const IRef<IZvObjectSpace>&) override { Calls.push_back(u"inject ObjectSpace"); }
  void SetDynamicSQL(const IRef<IZvDynamicSQL>& AValue) override {
    Calls.push_back(u"inject DynamicSQL");
    Statement = AValue;
  }
  void ConnectToAppContext(const IRef<IZvApplicationContext>&) override { Calls.push_back(u"inject AppContext"); }
  void DoSetDefaultLinkParams() override { Calls.push_back(u"DoSetDefaultLinkParams"); }
  void Dispose() override {
    Calls.push_back(u"Dispose");
    Resolver = nullptr;
    Statement = nullptr;
  }
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == ZvMsgDynSqlLoaded) {
      Calls.push_back(u"Msg 2026");
      return;
    }
    TTestDynSqlController::Dispatch(Message);
  }
  IRef<IZvDynamicSQLResolver> Resolver;
  IRef<IZvDynamicSQL> Statement;
};

class TTestStatementController : public TTestStatementControllerBase,
                                 public virtual IZvDynamicSQLDescriptorInjection {
 public:
  void SetDynamicSQLDescriptor(TZvDynamicSQLDescriptor*) override { Calls.push_back(u"inject Descriptor"); }
};

class TTestValuesDialog : public TInterfacedObject, public virtual IZvConditionValuesEnteringDialog {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvConditionValuesEnteringDialog)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  bool Execute(const IRef<IZvContext>&, TStringList* ALinkValuesArchive, TStringList* AEnteredValuesArchive,
               const IRef<IZvDynamicSQL>& ADynamicSQL, TCustomForm* AParentForm, bool ANoDialog) override {
    ++Runs;
    Offered = ALinkValuesArchive->Text();
    Entered = AEnteredValuesArchive;
    Statement = ADynamicSQL.get();
    ParentForm = AParentForm;
    NoDialog = ANoDialog;
    AEnteredValuesArchive->Add(u"typed " + IntToStr(Runs));
    return Answer;
  }
  int Runs = 0;
  UnicodeString Offered;
  TStringList* Entered = nullptr;
  IZvDynamicSQL* Statement = nullptr;
  TCustomForm* ParentForm = nullptr;
  bool NoDialog = false, Answer = true;
};

// The doubles' log lines: the pool's threads close and make actions while others do, so each line is added under
// one lock.
inline void ZvTestLogLine(std::vector<UnicodeString>& ALog, UnicodeString ALine) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  ALog.push_back(std::move(ALine));
}

class TTestQRServices {
 public:
  class TEvaluator : public TZvDynSqlQREvaluator {
   public:
    explicit TEvaluator(TTestQRServices& AOwner) : fOwner(AOwner) {}
    TQREvResult Evaluate(const UnicodeString& AExpression) override {
      ZvTestLogLine(fOwner.Log, u"eval " + AExpression);
      return fOwner.Answer(AExpression);
    }

   private:
    TTestQRServices& fOwner;
  };
  TTestQRServices() {
    TZvDynSqlReportServices s;
    s.CreateChannel = [this](const IRef<IZvObjectSpace>&) {
      ZvTestLogLine(Log, u"create");
      return UnicodeString(u"CH1");
    };
    s.DropChannel = [this](const IRef<IZvObjectSpace>&, const UnicodeString& AID) { ZvTestLogLine(Log, u"drop " + AID); };
    s.NewEvaluator = [this](const UnicodeString& AID) {
      ZvTestLogLine(Log, u"evaluator " + AID);
      return std::unique_ptr<TZvDynSqlQREvaluator>(new TEvaluator(*this));
    };
    fPrevious = ZvSetDynSqlReportServices(s);
  }
  ~TTestQRServices() { ZvSetDynSqlReportServices(fPrevious); }
  std::function<TQREvResult(const UnicodeString&)> Answer = [](const UnicodeString&) {
    return TQREvResult::String(u"2");
  };
  std::vector<UnicodeString> Log;

 private:
  TZvDynSqlReportServices fPrevious;
};

// The common business class of the user-field class.
class TTestUserFieldService : public TInterfacedObject,
                              public virtual IZvBusinessClass,
                              public virtual IZvUserDefinedFieldsService {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvBusinessClass)
    OLVAR_TEST_ANSWER(IZvUserDefinedFieldsService)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return UnicodeString(); }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return UnicodeString(); }
  void FillUserDefinedFields(const TGUID& ACLSID, TZvParameters* AFields,
                             const IRef<IZvUserFieldsContext>&) override {
    auto it = Fields.find(ZRLGuid::Pack(ACLSID));
    if (it == Fields.end()) return;
    for (const auto& members : it->second) {
      TZvParameter* entry = AFields->NewFromDataType(dtList, IntToStr(AFields->Count()));
      for (const auto& [name, value] : members) entry->NewFromDataType(dtString, name)->SetAsString(value);
    }
  }
  // By packed class: the member lists ("Prefix" to "X_" and so on).
  std::map<UnicodeString, std::vector<std::map<UnicodeString, UnicodeString>>> Fields;
};

class TTestStatementAction : public TInterfacedObject, public virtual IZvPersistAction {
 public:
  explicit TTestStatementAction(std::vector<UnicodeString>& ALog) : fLog(ALog) {}
  TZvInputRowBuffer* GetInputParams() override { return &Inputs; }
  void ReleaseAction() override {}
  bool ReadLine(TZvParameters*) override { return false; }
  bool ReadLine() override { return false; }
  TZvCustomRowBuffer* GetReadBuffer() override { return nullptr; }
  int32_t GetRowsAffected() override { return 0; }
  void Execute(bool) override {}
  void ExecuteSQL(const UnicodeString&, bool) override {}
  void Prepare(TZvRowBufferStructure*) override {}
  void Close() override { ZvTestLogLine(fLog, u"close action"); }
  TZvInputRowBuffer Inputs;

 private:
  std::vector<UnicodeString>& fLog;
};

class TTestStatementClassServices : public TInterfacedObject, public virtual IZvObjectSpaceClassServices {
 public:
  TTestStatementClassServices(std::vector<UnicodeString>& ALog, IRef<IZvBusinessClass> AClass)
      : fLog(ALog), fClass(std::move(AClass)) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvObjectSpaceClassServices)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  IRef<IZvObjectSpaceInternalServices> GetObjectSpaceServices() override { return nullptr; }
  IRef<IZvBusinessClass> GetCommonBusinessClass() override { return fClass; }
  IRef<IZvPersistAction> GetFastObjectAction(int32_t, const UnicodeString&, bool) override { return nullptr; }
  IRef<IZvPersistAction> GetFastClassAction(int32_t AActionCode, bool ATriggeredByUser) override {
    ZvTestLogLine(fLog, u"action " + IntToStr(AActionCode) + (ATriggeredByUser ? u" by user" : u""));
    IRef<TTestStatementAction> a = MakeObj<TTestStatementAction>(fLog);
    Actions.push_back(a);
    return IRef<IZvPersistAction>(a);
  }
  std::vector<IRef<TTestStatementAction>> Actions;

 private:
  std::vector<UnicodeString>& fLog;
  IRef<IZvBusinessClass> fClass;
};

// A dummy object of an alias class: its fields and keys in one structure;
// the field "Broken" fails to name its class, the other link fields name
// LinkClass.
class TTestStatementClassObject : public TZvBusinessObjectStub,
                        public TZvBusinessDataStub,
                        public virtual IZvBusinessKeys {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvBusinessData)
    OLVAR_TEST_ANSWER(IZvBusinessKeys)
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings*, TZvFieldsSource) override {
    return IRef<IZvFieldsStructure>(Structure);
  }
  TGUID GetFieldClassID(const UnicodeString& AName) override {
    if (AName == u"Broken") throw Exception(u"no class");
    return LinkClass;
  }
  // Whether the class offers user-defined fields; none unless a test says.
  bool CanGetUserDefinedFields() override { return UserFields; }
  bool UserFields = false;
  int32_t GetKeysCount() override { return Structure->GetKeyCount(); }
  void GetKeyNames(TStrings*) override {}
  IRef<IZvKeysStructure> GetKeyDescriptions(TStrings*) override { return IRef<IZvKeysStructure>(Structure); }
  void GetKeys(TStrings*, TZvParameters*) override {}
  void GetKeyValues(TZvParameters*) override {}

  void Field(const UnicodeString& AName, int32_t ACode, TZvBusinessFieldKinds AKind, const UnicodeString& ALabel = {}) {
    TZvBusinessFieldDescRecord f;
    f.Name = AName;
    f.Code = ACode;
    f.Kind = AKind;
    f.fDisplayLabel = ALabel.empty() ? AName : ALabel;
    f.DataType = dtString;
    f.Size = 20;
    if (ZvHasFieldKind(AKind, fkObjectLink)) f.CLSID = LinkClass;
    Structure->RegisterField(f);
  }
  void Key(const UnicodeString& AName, const UnicodeString& ADisplay, TZvBusinessKeyFlags AFlags) {
    TZvBusinessKeyDescRecord k;
    k.fName = AName;
    k.fDisplayName = ADisplay;
    k.Flags = AFlags;
    k.fSQL = AName;
    Structure->RegisterKey(k);
  }
  IRef<TZvStructure> Structure = MakeObj<TZvStructure>();
  TGUID LinkClass{};
};

class TTestStatementSpace : public TTestDynSqlInternalSpace {
 public:
  explicit TTestStatementSpace(IRef<IZvApplicationContext> AContext) : fContext(std::move(AContext)) {}
  // The selection service of the space when one is set.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvSelectionData::IID && SelectionData) {
      *obj = static_cast<IZvSelectionData*>(SelectionData.get());
      SelectionData->_AddRef();
      return S_OK;
    }
    return TTestDynSqlInternalSpace::QueryInterface(iid, obj);
  }
  IRef<IZvSelectionData> SelectionData;
  IRef<IZvApplicationContext> GetAppContext() override { return fContext; }
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override {
    if (ACLSID == ZvFreeSQLClassID) return IRef<IZvObjectSpaceClassServices>(FreeSQL);
    if (ACLSID == ZvUserFieldClassID) return IRef<IZvObjectSpaceClassServices>(UserFields);
    return nullptr;
  }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override {
    auto it = Objects.find(ZRLGuid::Pack(AClsid));
    return it == Objects.end() ? nullptr : IRef<IZvBusinessObject>(it->second);
  }
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APacked) override {
    return GetDummyObject(ZRLGuid::Unpack(APacked));
  }
  // The dummy object of a class, made on first use; its link fields name
  // LinkClass.
  TTestStatementClassObject* Object(const TGUID& AClass) {
    IRef<TTestStatementClassObject>& o = Objects[ZRLGuid::Pack(AClass)];
    if (!o) {
      o = MakeObj<TTestStatementClassObject>();
      o->LinkClass = LinkClass;
    }
    return o.get();
  }
  TGUID LinkClass{};
  std::vector<UnicodeString> Log;
  IRef<TTestUserFieldService> UserFieldService = MakeObj<TTestUserFieldService>();
  IRef<TTestStatementClassServices> FreeSQL = MakeObj<TTestStatementClassServices>(Log, nullptr);
  IRef<TTestStatementClassServices> UserFields =
      MakeObj<TTestStatementClassServices>(Log, IRef<IZvBusinessClass>(UserFieldService));
  std::map<UnicodeString, IRef<TTestStatementClassObject>> Objects;

 private:
  IRef<IZvApplicationContext> fContext;
};

// Switches the statement's runtime links (seek paging, like, exact and
// scripting filters, the seek-paging order) on or off in the resolver's
// registry; off, the resolver's steps for them make nothing.
#include "uDynamicSQLConditionLinkRuntimeExactFilter.h"
#include "uDynamicSQLConditionLinkRuntimeLikeFilter.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilter.h"
#include "uDynamicSQLConditionLinkRuntimeScriptingFilter.h"
#include "uDynamicSQLConditionLinkRuntimeSeekPaging.h"
#include "uDynamicSQLOrderLinkRuntimeSeekPaging.h"
#include "uDynamicSQLResolver.h"
#include "iSelectionData.h"
#include "iSimpleIOC.h"

template <class T>
inline TIOCFunc TestRuntimeLinkMaker(bool AOn) {
  if (!AOn) return [] { return IRef<IInterface>(); };
  return [] { return IRef<IInterface>(MakeObj<T>()); };
}

inline void TestSetRuntimeLinks(bool AOn) {
  IZvSimpleIOC* r = TZvDynamicSQLResolver::Registry();
  r->Exchange(ZvResolverKeyRollFilter, TestRuntimeLinkMaker<TZvDynamicSQLConditionLinkRuntimeRollFilter>(AOn));
  r->Exchange(ZvResolverKeySeekPaging, TestRuntimeLinkMaker<TZvDynamicSQLConditionLinkRuntimeSeekPaging>(AOn));
  r->Exchange(ZvResolverKeyLikeFilter, TestRuntimeLinkMaker<TZvDynamicSQLConditionLinkRuntimeLikeFilter>(AOn));
  r->Exchange(ZvResolverKeyExactFilter, TestRuntimeLinkMaker<TZvDynamicSQLConditionLinkRuntimeExactFilter>(AOn));
  r->Exchange(ZvResolverKeySeekPagingOrder, TestRuntimeLinkMaker<TZvDynamicSQLOrderLinkRuntimeSeekPaging>(AOn));
  r->Exchange(ZvResolverKeyScriptingFilter,
              TestRuntimeLinkMaker<TZvDynamicSQLConditionLinkRuntimeScriptingFilter>(AOn));
}
