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
//   services and the actions they give, recording closes.
#pragma once

#include <functional>
#include <map>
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

class TTestQRServices {
 public:
  class TEvaluator : public TZvDynSqlQREvaluator {
   public:
    explicit TEvaluator(TTestQRServices& AOwner) : fOwner(AOwner) {}
    TQREvResult Evaluate(const UnicodeString& AExpression) override {
      fOwner.Log.push_back(u"eval " + AExpression);
      return fOwner.Answer(AExpression);
    }

   private:
    TTestQRServices& fOwner;
  };
  TTestQRServices() {
    TZvDynSqlReportServices s;
    s.CreateChannel = [this](const IRef<IZvObjectSpace>&) {
      Log.push_back(u"create");
      return UnicodeString(u"CH1");
    };
    s.DropChannel = [this](const IRef<IZvObjectSpace>&, const UnicodeString& AID) { Log.push_back(u"drop " + AID); };
    s.NewEvaluator = [this](const UnicodeString& AID) {
      Log.push_back(u"evaluator " + AID);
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
  void Close() override { fLog.push_back(u"close action"); }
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
    fLog.push_back(u"action " + IntToStr(AActionCode) + (ATriggeredByUser ? u" by user" : u""));
    IRef<TTestStatementAction> a = MakeObj<TTestStatementAction>(fLog);
    Actions.push_back(a);
    return IRef<IZvPersistAction>(a);
  }
  std::vector<IRef<TTestStatementAction>> Actions;

 private:
  std::vector<UnicodeString>& fLog;
  IRef<IZvBusinessClass> fClass;
};
