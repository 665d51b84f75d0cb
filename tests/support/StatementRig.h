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

// Test ids share the middle of their bytes and differ in the first field and the last byte, so no
// two of them compare equal.
inline const TGUID kStmtDefinition{0x5A5A0001, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x01}};
inline const TGUID kStmtOtherDefinition{0x5A5A0002, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x02}};
inline const TGUID kStmtClass{0x5A5A0010, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x10}};
inline const TGUID kStmtLinkClass{0x5A5A0011, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x11}};
inline const TGUID kStmtOwnController{0x5A5A0020, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x20}};

// What AProc raised, or "(nothing raised)".
inline std::string Message(const std::function<void()>& AProc) {
  // Catches what derives from std::exception; anything else thrown passes on to the caller. An
  // exception with an empty text gives "", which stays distinct from the result for no exception.
  try {
    AProc();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// Members are built in the order declared and destroyed in reverse, so app must stay ahead of
// space, which takes its context.
struct StatementRig : ::testing::Test {
  TTestAppContext app;
  IRef<TTestDynSqlClassRegistry> classes = MakeObj<TTestDynSqlClassRegistry>();
  IRef<TTestStatementSpace> space = MakeObj<TTestStatementSpace>(app.Context());
  std::vector<IRef<TTestStatementControllerBase>> controllers;
  // One dialog for the whole rig: its maker hands out this same object each time, so a test can
  // prepare it beforehand and look at it afterwards.
  IRef<TTestValuesDialog> dialog = MakeObj<TTestValuesDialog>();
  // Read when a controller is made, not when the rig is built, so a test must set it before that
  // moment. True gives the plain base controller.
  bool withoutDescriptorInjection = false;
  std::vector<IRef<IZvDynamicSQL>> made;

  StatementRig() {
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    // Both controller classes get the same maker. It captures the rig and appends each controller
    // to the list, which therefore stands in order of creation.
    for (const TGUID& cls : {ZvDefaultDynSqlControllerCLSID, kStmtOwnController})
      classes->Makers.emplace_back(cls, [this] {
        IRef<TTestStatementControllerBase> c = withoutDescriptorInjection
                                                   ? MakeObj<TTestStatementControllerBase>()
                                                   : IRef<TTestStatementControllerBase>(MakeObj<TTestStatementController>());
        controllers.push_back(c);
        return IRef<IInterface>(c);
      });
    classes->Makers.emplace_back(ZvConditionValuesDialogCLSID, [this] { return IRef<IInterface>(dialog); });
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    space->LinkClass = kStmtLinkClass;
  }
  ~StatementRig() override {
    // The destructor body runs before any member is destroyed, so the statements are disposed of
    // while their controllers, space and context still exist.
    for (IRef<IZvDynamicSQL>& s : made) ::Dispose<IZvDynamicSQL>::Now(s);
    controllers.clear();
  }

  // A definition stored under AID: AFill describes it.
  void Store(const TGUID& AID, const std::function<void(TZvDynamicSQLDescriptor&)>& AFill) {
    // ASSERT_TRUE leaves only Store when the open fails: AFill is not run, nothing is flushed, and
    // the calling test goes on. The name is set before AFill, which may therefore replace it.
    TZvDynamicSQLDescriptor d(app.Context());
    ASSERT_TRUE(d.Open(AID, toWriteOnly));
    d.Name = u"Def";
    AFill(d);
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
  // The id also makes the caption and the SQL: C1 gives "C1 caption" and "A.C1 = {:VALUE}". The
  // single and list kinds share that text. A in it is the table alias of DataSet's default SQL.
  static TZvDynamicSQLConditionDesc* Condition(TZvDynamicSQLDescriptor& D, const UnicodeString& AID,
                                               TZvDynamicConditionDataType AType = ctString,
                                               const std::vector<UnicodeString>& AParams = {}) {
    TZvDynamicSQLConditionDesc* c = D.NewCondition();
    c->ID = AID;
    c->Caption = AID + u" caption";
    c->DataType = AType;
    TStringList sql;
    sql.SetText(u"A." + AID + u" = {:VALUE}");
    c->NewKindParams(ckSingle)->SetSQL(sql);
    c->NewKindParams(ckList)->SetSQL(sql);
    TStringList params;
    for (const UnicodeString& p : AParams) params.Add(p);
    c->SetParams(params);
    return c;
  }
  // The id doubles as column and label: key B selects A.B and is labelled B.
  static TZvDynamicSQLKeyDesc* Key(TZvDynamicSQLDescriptor& D, const UnicodeString& AID, int32_t ADataSet = 0) {
    TZvDynamicSQLKeyDesc* k = D.NewKey();
    k->ID = AID;
    k->SQL = u"A." + AID;
    k->DisplayLabel = AID;
    k->DataSet = ADataSet;
    return k;
  }
  // A plain definition: MAIN with conditions C1 and C2 and keys A and B.
  void StorePlain(const TGUID& AID = kStmtDefinition) {
    Store(AID, [](TZvDynamicSQLDescriptor& d) {
      DataSet(d, u"MAIN");
      Condition(d, u"C1");
      Condition(d, u"C2");
      Key(d, u"A");
      Key(d, u"B");
    });
  }
  // Each statement is also kept in made, so the destructor disposes of it even when the test has
  // dropped its own reference.
  IRef<IZvDynamicSQL> New(const TGUID& AID = kStmtDefinition, bool ADoNotTruncate = false) {
    IRef<IZvDynamicSQL> s =
        TZvDynamicSQL::New(AID, IRef<IZvObjectSpace>(space), TTestDynSqlDataSetFactory::Class(), ADoNotTruncate);
    made.push_back(s);
    return s;
  }
  // Gives null when the statement is null or of another class.
  static TZvDynamicSQL* Obj(const IRef<IZvDynamicSQL>& AStatement) {
    return dynamic_cast<TZvDynamicSQL*>(AStatement.get());
  }
  // Picks the single kind, for which Condition stored SQL, and then gives the value.
  static void Use(const IRef<IZvConditionLink>& ALink, const UnicodeString& AValue) {
    ALink->SetUsedKind(ckSingle);
    ALink->SetValue(AValue);
  }
};
