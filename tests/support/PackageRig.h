// A package's business class over a SQLite table of the test backend: the
// application context with its service pool and object factory, one client
// connection and an entity space that knows the class. The package tests
// and the package benchmark read their rows ahead through it.
#pragma once

#include "Backend.Connection.h"
#include "Backend.Run.h"
#include "BusinessObjectStubs.h"
#include "TestBackend.h"
#include "TestEntities.h"
#include "iZRLGuids.h"

// A moniker of the class that is never bound: it only keeps the entity
// values a prefetch hands it and counts how often they were set.
class TPackageRigMoniker : public TZvBusinessMonikerStub {
 public:
  TPackageRigMoniker(TGUID ACLSID, UnicodeString AOID) : CLSID(ACLSID), OID(std::move(AOID)) {}
  bool GetBinded() override { return false; }
  UnicodeString GetOID() override { return OID; }
  TGUID GetCLSID() override { return CLSID; }
  IRef<IEntityValues> GetEntityValues() override { return Values; }
  void SetEntityValues(const IRef<IEntityValues>& AValues) override {
    Values = AValues;
    ++Sets;
  }
  TGUID CLSID;
  UnicodeString OID;
  IRef<IEntityValues> Values;
  int Sets = 0;
};

struct TPackageRig {
  // ASetUp fills the session's tables; the class reads FIRMS by ID.
  explicit TPackageRig(const UnicodeString& ASetUp) {
    // The thread keeps the service pool it met first: this rig's is taken.
    ZvBackendRunClearThreadVars();
    objects->Backend = backend;
    app.Register(IZvServicePoolACe::IID, pool);
    app.Register(IZvObjectFactoryACe::IID, objects);
    connection->SessionItem = TSessionConnectionItem::Create(ZRLGuid::CreateNew(), false, u"", u"client", false);
    TTestSQLSession& sql = *backend->Session(connection->SessionItem.SessionID)->SQL;
    sql.Exec(ASetUp);
    sql.DefineClass(persist).CmdSelect = u"select *{FieldNames} from FIRMS where ID = :ID";
    space->AddClass(firm, persist);
    space->AppContext = app.Context();
    space->Connection = connection;
  }
  ~TPackageRig() { ZvBackendRunClearThreadVars(); }
  TTestAppContext app;
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestObjectFactory> objects = MakeObj<TTestObjectFactory>();
  const TGUID firm = ZRLGuid::CreateNew(), persist = ZRLGuid::CreateNew();
  IRef<TConnectionItem> connection = MakeObj<TConnectionItem>(app.Context());
  IRef<TTestEntitySpace> space = MakeObj<TTestEntitySpace>();
};
