// The rig of the statement tests: definitions stored in the test
// repository of a context of their own, a class registry that makes the
// controllers and the values dialog, an object space whose free-SQL class
// services give recording actions and whose dummy objects carry the fields
// and keys of the alias classes, the user-field service, and the report
// channel with its evaluator.
#pragma once

#include <gtest/gtest.h>

#include "DynSqlStatementSupport.h"
#include "LogSupport.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "ZvErrorSupport.h"
#include "iBusinessKeys.h"
#include "iDBTypes.h"
#include "uBusinessStructure.h"
#include "uDynamicSQLOrderLink.h"
#include "uDynamicSQLResolver.h"
#include "uParams.h"

// Runs whole statements over definitions that Store writes under an id and New opens by that id.
// The class registry's makers supply the controllers and the values dialog, while the space looks
// up class services and dummy objects by class id. Definitions, dummy objects and the descriptor
// switch therefore have to be set up before the call of New that should see them. Each statement
// made by New is recorded, and the destructor disposes of them all while the surroundings still
// stand.
inline const TGUID kStmtDefinition{0x5A5A0001, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x01}};
inline const TGUID kStmtOtherDefinition{0x5A5A0002, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x02}};
inline const TGUID kStmtClass{0x5A5A0010, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x10}};
inline const TGUID kStmtLinkClass{0x5A5A0011, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x11}};
inline const TGUID kStmtOwnController{0x5A5A0020, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x20}};

// A dummy object of an alias class: its fields and keys in one structure;
// the field "Broken" fails to name its class.
class StmtClassObject : public TZvBusinessObjectStub,
                        public TZvBusinessDataStub,
                        public virtual IZvBusinessKeys {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvBusinessData)
    OLVAR_TEST_ANSWER(IZvBusinessKeys)
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  // The requested names and the source are ignored: the caller gets the whole structure. It is
  // shared, so fields registered later show up for a caller that still holds it.
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings*, TZvFieldsSource) override {
    return IRef<IZvFieldsStructure>(Structure);
  }
  // Every name except "Broken" gives the link class, even a name that was never registered or is
  // no object link.
  TGUID GetFieldClassID(const UnicodeString& AName) override {
    if (AName == u"Broken") throw Exception(u"no class");
    return kStmtLinkClass;
  }
  // Only the count and the descriptions carry key data; the calls for names and values leave their
  // arguments untouched.
  int32_t GetKeysCount() override { return Structure->GetKeyCount(); }
  void GetKeyNames(TStrings*) override {}
  IRef<IZvKeysStructure> GetKeyDescriptions(TStrings*) override { return IRef<IZvKeysStructure>(Structure); }
  void GetKeys(TStrings*, TZvParameters*) override {}
  void GetKeyValues(TZvParameters*) override {}

  // A field is always a string of size 20, and an empty label falls back to the name.
  void Field(const UnicodeString& AName, int32_t ACode, TZvBusinessFieldKinds AKind, const UnicodeString& ALabel = {}) {
    TZvBusinessFieldDescRecord f;
    f.Name = AName;
    f.Code = ACode;
    f.Kind = AKind;
    f.fDisplayLabel = ALabel.empty() ? AName : ALabel;
    f.DataType = dtString;
    f.Size = 20;
    // Only object links carry a class in their record. "Broken" registered as a link has it here
    // too, although GetFieldClassID throws for it.
    if (ZvHasFieldKind(AKind, fkObjectLink)) f.CLSID = kStmtLinkClass;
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
};

class StmtSpace : public TTestDynSqlInternalSpace {
 public:
  explicit StmtSpace(IRef<IZvApplicationContext> AContext) : fContext(std::move(AContext)) {}
  IRef<IZvApplicationContext> GetAppContext() override { return fContext; }
  // Two class ids are served, free SQL and user fields; any other gives null.
  IRef<IZvObjectSpaceClassServices> GetClassServices(const TGUID& ACLSID) override {
    if (ACLSID == ZvFreeSQLClassID) return IRef<IZvObjectSpaceClassServices>(FreeSQL);
    if (ACLSID == ZvUserFieldClassID) return IRef<IZvObjectSpaceClassServices>(UserFields);
    return nullptr;
  }
  // Looks up without creating, so a class that was never passed to Object gives null.
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override {
    auto it = Objects.find(ZRLGuid::Pack(AClsid));
    return it == Objects.end() ? nullptr : IRef<IZvBusinessObject>(it->second);
  }
  // Unpacks the text only for the other overload to pack it again, so the map is always searched
  // by the form that Pack produces.
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APacked) override {
    return GetDummyObject(ZRLGuid::Unpack(APacked));
  }
  // Creates the object at the first call and returns the same one afterwards, so repeated calls
  // add fields to one structure. The map owns it; the plain pointer is good as long as the entry
  // stands.
  StmtClassObject* Object(const TGUID& AClass) {
    IRef<StmtClassObject>& o = Objects[ZRLGuid::Pack(AClass)];
    if (!o) o = MakeObj<StmtClassObject>();
    return o.get();
  }
  // Log and UserFieldService have to stay above the two class services, whose initialisers use
  // them.
  std::vector<UnicodeString> Log;
  IRef<TTestUserFieldService> UserFieldService = MakeObj<TTestUserFieldService>();
  IRef<TTestStatementClassServices> FreeSQL = MakeObj<TTestStatementClassServices>(Log, nullptr);
  IRef<TTestStatementClassServices> UserFields =
      MakeObj<TTestStatementClassServices>(Log, IRef<IZvBusinessClass>(UserFieldService));
  std::map<UnicodeString, IRef<StmtClassObject>> Objects;

 private:
  IRef<IZvApplicationContext> fContext;
};

struct StatementRig : ::testing::Test {
  TTestAppContext app;
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  IRef<StmtSpace> space = MakeObj<StmtSpace>(app.Context());
  std::vector<IRef<TTestStatementControllerBase>> controllers;
  IRef<TTestValuesDialog> dialog = MakeObj<TTestValuesDialog>();
  // Read each time a controller is made, not when the rig is built. When true, the maker gives the
  // base controller class in place of the derived one.
  bool withoutDescriptorInjection = false;
  std::vector<IRef<IZvDynamicSQL>> made;

  StatementRig() {
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    // The default id and the own-controller id share one maker. Each call creates a new controller
    // and appends it, so controllers shows how many were made and in which order.
    for (const TGUID& cls : {ZvDefaultDynSqlControllerCLSID, kStmtOwnController})
      classes->Makers.emplace_back(cls, [this] {
        IRef<TTestStatementControllerBase> c = withoutDescriptorInjection
                                                   ? MakeObj<TTestStatementControllerBase>()
                                                   : IRef<TTestStatementControllerBase>(MakeObj<TTestStatementController>());
        controllers.push_back(c);
        return IRef<IInterface>(c);
      });
    // Unlike the controllers, the dialog is one object for all requests, so a test can prepare it
    // beforehand and inspect it afterwards.
    classes->Makers.emplace_back(ZvConditionValuesDialogCLSID, [this] { return IRef<IInterface>(dialog); });
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
  }
  ~StatementRig() override {
    // Statements go first, while their controllers, the space and the context are still alive;
    // only then are the recorded controllers dropped.
    for (IRef<IZvDynamicSQL>& s : made) ::Dispose<IZvDynamicSQL>::Now(s);
    controllers.clear();
  }

  // A definition stored under AID: AFill describes it.
  void Store(const TGUID& AID, const std::function<void(TZvDynamicSQLDescriptor&)>& AFill) {
    TZvDynamicSQLDescriptor d(app.Context());
    // A failed ASSERT leaves only this function, which has to return void for it. The test itself
    // goes on with the failure recorded and nothing filled in.
    ASSERT_TRUE(d.Open(AID, toWriteOnly));
    d.Name = u"Def";
    AFill(d);
    // The descriptor is local, so its content has to be written out before it goes out of scope.
    d.Flush();
  }
  static TZvDynamicSQLDatasetDesc* DataSet(TZvDynamicSQLDescriptor& D, const UnicodeString& AName,
                                           const UnicodeString& ASQL = u"SELECT A.ID FROM T A WHERE 1=1 {WHERE}") {
    TZvDynamicSQLDatasetDesc* d = D.NewDataSet();
    d->Name = AName;
    d->SQL = ASQL;
    d->DisplayLabel = AName + u" label";
    return d;
  }
  static TZvDynamicSQLConditionDesc* Condition(TZvDynamicSQLDescriptor& D, const UnicodeString& AID,
                                               TZvDynamicConditionDataType AType = ctString,
                                               const std::vector<UnicodeString>& AParams = {}) {
    TZvDynamicSQLConditionDesc* c = D.NewCondition();
    c->ID = AID;
    c->Caption = AID + u" caption";
    c->DataType = AType;
    TStringList sql;
    // Both kinds get the same text: C1 gives "A.C1 = {:VALUE}" for a single value and for a list.
    sql.SetText(u"A." + AID + u" = {:VALUE}");
    c->NewKindParams(ckSingle)->SetSQL(sql);
    c->NewKindParams(ckList)->SetSQL(sql);
    TStringList params;
    for (const UnicodeString& p : AParams) params.Add(p);
    c->SetParams(params);
    return c;
  }
  static TZvDynamicSQLKeyDesc* Key(TZvDynamicSQLDescriptor& D, const UnicodeString& AID, int32_t ADataSet = 0) {
    TZvDynamicSQLKeyDesc* k = D.NewKey();
    k->ID = AID;
    k->SQL = u"A." + AID;
    // The label equals the id here, while conditions and data sets get a suffix: key B has the SQL
    // "A.B" and the label "B".
    k->DisplayLabel = AID;
    k->DataSet = ADataSet;
    return k;
  }
  // A plain definition: MAIN with conditions C1 and C2 and keys A and B.
  void StorePlain(const TGUID& AID = kStmtDefinition) {
    // The order of creation fixes the indexes: C1 and A are 0, C2 and B are 1.
    Store(AID, [](TZvDynamicSQLDescriptor& d) {
      DataSet(d, u"MAIN");
      Condition(d, u"C1");
      Condition(d, u"C2");
      Key(d, u"A");
      Key(d, u"B");
    });
  }
  IRef<IZvDynamicSQL> New(const TGUID& AID = kStmtDefinition, bool ADoNotTruncate = false) {
    IRef<IZvDynamicSQL> s =
        TZvDynamicSQL::New(AID, IRef<IZvObjectSpace>(space), TTestDynSqlDataSetFactory::Class(), ADoNotTruncate);
    // A second call with the same id makes a second statement, and both are disposed of at the
    // end.
    made.push_back(s);
    return s;
  }
  // Gives access to members that the interface lacks. The result is null for another
  // implementation and holds no reference, so the caller has to keep its own.
  static TZvDynamicSQL* Obj(const IRef<IZvDynamicSQL>& AStatement) {
    return dynamic_cast<TZvDynamicSQL*>(AStatement.get());
  }
  static void Use(const IRef<IZvConditionLink>& ALink, const UnicodeString& AValue) {
    ALink->SetUsedKind(ckSingle);
    ALink->SetValue(AValue);
  }
};
