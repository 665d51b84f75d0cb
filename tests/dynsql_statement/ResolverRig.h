// The rig of the resolver tests: a statement over a definition made to
// measure (data sets, conditions, keys), a resolver injected as the
// statement does it, a space whose main class may keep revisions and a
// class registry that answers yes or no per packed class.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "DynSqlLinkSupport.h"
#include "DynSqlStatementSupport.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "iBusinessRevisions.h"
#include "iClassRegistry.h"
#include "iDBTypes.h"
#include "iZRLGuids.h"
#include "uDynamicSQL.h"
#include "uDynamicSQLResolver.h"

// Wires a resolver to a descriptor that a test fills by hand, so that its build can be checked
// without a stored definition. The fixture's constructor registers the class registry with the
// context, gives the statement its space and controller, and starts the descriptor with the data
// set MAIN, whose alias A names the class below. A test adds further conditions, keys and data
// sets through the static helpers and then calls Build, which runs the build steps. The statement
// holds the resolver from then on, and the destructor takes it away and disposes of it through
// Release.
inline const TGUID kResMainClass{0x2A2A2A2A, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};

// A business object of the main class: revisions on demand.
class ResRevisionObject : public TZvBusinessObjectStub, public virtual IZvBusinessRevisionServices {
 public:
  // The cast selects the right base subobject before the address goes into an untyped pointer. The
  // reference is added by hand because the caller receives a raw pointer that it has to release.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvBusinessRevisionServices::IID) {
      *obj = static_cast<IZvBusinessRevisionServices*>(this);
      _AddRef();
      return S_OK;
    }
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  UnicodeString CreateRevision(const UnicodeString&, TZvParameters*) override { return UnicodeString(); }
  // A test turns revisions on by setting Supports on the space's Main object; the other revision
  // calls do nothing or return an empty, zero or false value.
  bool SupportsRevisions() override { return Supports; }
  bool CanGetUserDefinedFields() override { return false; }
  void GetRevisionsData(TZvRevisionsData*) override {}
  void ChangeRevisionDescription(const UnicodeString&, const UnicodeString&) override {}
  void RevisionDelete(const UnicodeString&) override {}
  int32_t GetLastRevision() override { return 0; }
  bool CanCompareFieldWithRevision(int32_t) override { return false; }
  bool Supports = false;
};

class ResSpace : public TTestDynSqlSpace {
 public:
  // The same Main comes back at each call, so a flag set on it shows in later lookups. A class
  // other than the main one gives null.
  IRef<IZvBusinessObject> GetDummyObject(const UnicodeString& APackedClsid) override {
    return APackedClsid == ZRLGuid::Pack(kResMainClass) ? IRef<IZvBusinessObject>(Main) : nullptr;
  }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override { return GetDummyObject(ZRLGuid::Pack(AClsid)); }
  IRef<ResRevisionObject> Main = MakeObj<ResRevisionObject>();
};

// The statement over its own definition; orders are found through the resolver.
class ResStatement : public TTestDynSqlStatement {
 public:
  explicit ResStatement(const IRef<IZvApplicationContext>& AContext) : Descriptor(AContext) {}
  // Points into the statement itself, so the result is valid only while the statement lives.
  TZvDynamicSQLDescriptor* GetDescriptor() override { return &Descriptor; }
  TGUID GetID() override { return ID; }
  // Counts and entries are read from the descriptor at each call, so whatever a helper adds later
  // is seen at once.
  int32_t GetConditionCount() override { return Descriptor.ConditionCount(); }
  TZvDynamicSQLConditionDesc* GetConditionDesc(int32_t Index) override { return Descriptor.Conditions(Index); }
  int32_t GetKeyCount() override { return Descriptor.KeyCount(); }
  TZvDynamicSQLKeyDesc* GetKeyDesc(int32_t Index) override { return Descriptor.Keys(Index); }
  bool GetSingleKeys() override { return Descriptor.SingleKeys; }
  TZvDynamicSQLDatasetDesc* GetDataSetDesc(int32_t Index) override { return Descriptor.DataSets(Index); }
  // Case is ignored and the first match wins: with MAIN and then ROWS, "rows" gives 1. An unknown
  // name gives -1.
  int32_t GetDataSetIndex(const UnicodeString& AName) override {
    for (int i = 0; i < Descriptor.DataSetCount(); ++i)
      if (AnsiSameText(Descriptor.DataSets(i)->Name, AName)) return i;
    return -1;
  }
  // Before Build and after Release there is no resolver; the order is then null and the hash below
  // is an empty string.
  IRef<IZvOrderLink> OrderById(const UnicodeString& AID) override { return Resolver ? Resolver->OrderById(AID) : nullptr; }
  UnicodeString GetIdentHash() override { return Resolver ? Resolver->GetIdentHash() : UnicodeString(); }
  TZvDynamicSQLDescriptor Descriptor;
  TGUID ID{};
  IRef<TZvDynamicSQLResolver> Resolver;
};

struct ResolverRig : ::testing::Test {
  // Must stay the first member: the statement's initialiser takes its context, and members are
  // initialised in declaration order and destroyed in reverse.
  TTestAppContext app;
  IRef<ResStatement> statement = MakeObj<ResStatement>(app.Context());
  IRef<ResSpace> space = MakeObj<ResSpace>();
  IRef<TTestDynSqlController> controller = MakeObj<TTestDynSqlController>();
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  // Further statements that a test builds belong here, because the destructor releases the
  // resolvers of these and of the rig's own statement only.
  std::vector<IRef<ResStatement>> others;
  TZvDynamicSQLDatasetDesc* main = nullptr;

  ResolverRig() {
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    statement->ObjectSpace = space;
    // The dispatcher is handed a plain pointer; the rig's own reference keeps the controller alive
    // while the test runs.
    statement->Dispatcher.AddListener(controller.get());
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    main = DataSet(statement, u"MAIN", u"SELECT A.ID FROM T A {JOIN} WHERE 1=1 {WHERE}");
    TZvDynamicSQLAliasDesc* a = main->NewAlias();
    a->Alias = u"A";
    // Packed in the same way as in ResSpace::GetDummyObject, so a lookup by this alias's class
    // finds Main.
    a->CLSID = ZRLGuid::Pack(kResMainClass);
  }
  ~ResolverRig() override {
    for (IRef<ResStatement>& s : others) Release(s);
    Release(statement);
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
  }
  // The resolver leaves the statement before it is disposed of, so a call into the statement
  // during Dispose finds none, while the local reference keeps the object alive until Dispose
  // returns. A statement that was never built, or was released already, is left as it is.
  static void Release(const IRef<ResStatement>& AStatement) {
    IRef<TZvDynamicSQLResolver> r = AStatement->Resolver;
    AStatement->Resolver = nullptr;
    if (r) r->Dispose();
  }
  static TZvDynamicSQLDatasetDesc* DataSet(const IRef<ResStatement>& AStatement, const UnicodeString& AName,
                                           const UnicodeString& ASQL) {
    TZvDynamicSQLDatasetDesc* d = AStatement->Descriptor.NewDataSet();
    d->Name = AName;
    d->SQL = ASQL;
    return d;
  }
  // A condition of the definition with the SQL of its kinds.
  static TZvDynamicSQLConditionDesc* Condition(const IRef<ResStatement>& AStatement, const UnicodeString& AID,
                                               const std::vector<std::pair<TZvDynSQLConditionKind, UnicodeString>>& AKinds,
                                               TZvDynamicConditionDataType AType = ctString,
                                               const std::vector<UnicodeString>& AParams = {}) {
    TZvDynamicSQLConditionDesc* c = AStatement->Descriptor.NewCondition();
    c->ID = AID;
    c->Caption = AID;
    c->DataType = AType;
    // One set of kind parameters is made per pair, in the order given. SetText splits the SQL at
    // line breaks, so a text of two lines is stored as two strings.
    for (const auto& k : AKinds) {
      TStringList sql;
      sql.SetText(k.second);
      c->NewKindParams(k.first)->SetSQL(sql);
    }
    TStringList params;
    for (const UnicodeString& p : AParams) params.Add(p);
    c->SetParams(params);
    return c;
  }
  static TZvDynamicSQLKeyDesc* Key(const IRef<ResStatement>& AStatement, const UnicodeString& AID,
                                   const UnicodeString& ASQL, int32_t ADataSet = 0) {
    TZvDynamicSQLKeyDesc* k = AStatement->Descriptor.NewKey();
    k->ID = AID;
    k->SQL = ASQL;
    k->DisplayLabel = AID + u" caption";
    // An index in order of creation: on the rig's own statement 0 is MAIN, and the first data set
    // that a test adds is 1.
    k->DataSet = ADataSet;
    return k;
  }
  // A resolver injected as the statement does it, built by every step, or
  // by the roll service's steps.
  IRef<TZvDynamicSQLResolver> Build(const IRef<ResStatement>& AStatement, bool ARollService = false) {
    // Meant for one call per statement between releases, since Release disposes only of the
    // resolver that the statement holds at that moment.
    IRef<TZvDynamicSQLResolver> r = MakeObj<TZvDynamicSQLResolver>();
    r->SetDynamicSQL(IRef<IZvDynamicSQL>(AStatement));
    // Statements kept in others share this space and the controller with the rig's own one.
    r->SetObjectSpace(IRef<IZvObjectSpace>(space));
    r->SetDynamicSQLController(IRef<IZvDynamicSQLController>(controller));
    r->ConnectToAppContext(app.Context());
    // Set before the steps run, so that OrderById and GetIdentHash already answer through this
    // resolver if a step asks the statement.
    AStatement->Resolver = r;
    TZvDynamicSQL::RunResolverBuildSteps(IRef<IZvBuildDynamicSQLResolver>(r), ARollService);
    return r;
  }
  // Keeps the resolver's sequence, so comparing the result with a list checks the order of the
  // links as well as their presence.
  static std::vector<UnicodeString> LinkIDs(const IRef<TZvDynamicSQLResolver>& AResolver) {
    std::vector<UnicodeString> r;
    for (int32_t i = 0; i < AResolver->GetLinkCount(); ++i) r.push_back(AResolver->GetLinks(i)->GetID());
    return r;
  }
  static std::vector<UnicodeString> OrderIDs(const IRef<TZvDynamicSQLResolver>& AResolver) {
    std::vector<UnicodeString> r;
    for (int32_t i = 0; i < AResolver->GetOrderCount(); ++i) r.push_back(AResolver->GetOrders(i)->GetID());
    return r;
  }
  static void Use(const IRef<IZvConditionLink>& ALink, const UnicodeString& AValue) {
    ALink->SetUsedKind(ckSingle);
    ALink->SetValue(AValue);
  }
};
