// The rig of the condition-link tests: a statement with its dispatcher,
// a resolver, a recording controller (listening to the dispatcher), an
// object space with a company cache, and condition descriptions made to
// measure. Links made here are disposed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "DateUtils.h"
#include "DynSqlLinkSupport.h"
#include "TestSupport.h"
#include "ZvErrorSupport.h"
#include "iDBTypes.h"
#include "uCoreFunc.h"
#include "uDynamicSQLConditionFullTextSQL.h"
#include "uSimpleIOC.h"
#include "uSql.h"
#include "uDynamicSQLConditionFinalSQL.h"

// Pairs a condition kind with its SQL template so that a test can write a link's templates as a
// brace list, such as {{ckSingle, u"D = {:A}"}}. Desc turns the list into the std::pair form that
// DynSqlTestDesc takes.
struct LinkKindSql {
  TZvDynSQLConditionKind Kind;
  UnicodeString SQL;
};

// Each test gets a fresh rig, but the clock, the database type and the Ibis setting are global to
// the process. That is why the constructor sets the first two and the destructor puts values back,
// even when a test changed them midway.
struct LinkRig : ::testing::Test {
  IRef<TTestDynSqlStatement> statement = MakeObj<TTestDynSqlStatement>();
  IRef<TTestDynSqlResolver> resolver = MakeObj<TTestDynSqlResolver>();
  IRef<TTestDynSqlController> controller = MakeObj<TTestDynSqlController>();
  IRef<TTestDynSqlSpace> space = MakeObj<TTestDynSqlSpace>();
  IRef<TTestCompanyCache> company = MakeObj<TTestCompanyCache>();
  // Declared last and so destroyed first among the members. The links were given raw pointers to
  // these descriptions, which is sound because the destructor's body disposes the links before any
  // member goes.
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> descs;

  // The fixed clock makes "today" day 45427, so date tests can compare with constant day numbers.
  LinkRig() {
    statement->Dispatcher.AddListener(controller.get());
    statement->ObjectSpace = space;
    space->Company = company;
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    // Wednesday 15 May 2024, noon.
    SetFixedClock(EncodeDate(2024, 5, 15) + 0.5);
  }
  // Links are disposed here, in the body, while the statement, controller and space they were
  // built with still exist. The loop variable is a copy, so it holds its own reference during the
  // disposal.
  ~LinkRig() override {
    ResetClock();
    // Goes back to Firebird, the rig's own default, and not to whatever was set before the test.
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    ZvDynSqlSetIbisForTesting(-1);
    for (IRef<IZvConditionLink> l : resolver->Links) Dispose<IZvConditionLink>::Now(l);
    resolver->Links.clear();
  }

  // The result is a plain pointer that the caller must not delete; it is good for the life of the
  // rig.
  TZvDynamicSQLConditionDesc* Desc(const UnicodeString& AID, TZvDynamicConditionDataType AType,
                                   const std::vector<LinkKindSql>& AKinds,
                                   const std::vector<UnicodeString>& AParams = {}) {
    std::vector<std::pair<TZvDynSQLConditionKind, UnicodeString>> kinds;
    for (const LinkKindSql& k : AKinds) kinds.emplace_back(k.Kind, k.SQL);
    return DynSqlTestDesc(descs, AID, u"Cena", AType, kinds, AParams);
  }

  // Adding the link to the resolver's list is what gets it disposed at the end. A test that makes
  // a link without this method has to dispose of it itself.
  IRef<IZvConditionLink> Link(TZvDynamicSQLConditionDesc* ADesc) {
    IRef<IZvConditionLink> l = TZvConditionLink::New(IRef<IZvDynamicSQLResolver>(resolver), ADesc, nullptr,
                                                     IRef<IZvObjectSpace>(space),
                                                     IRef<IZvDynamicSQLController>(controller), AppContext(),
                                                     IRef<IZvDynamicSQL>(statement));
    resolver->Links.push_back(l);
    return l;
  }
  // A ckSingle text link "C1" over ASQL with the value set.
  IRef<IZvConditionLink> Single(const UnicodeString& ASQL, const UnicodeString& AValue,
                                const std::vector<UnicodeString>& AParams = {}, const UnicodeString& AID = u"C1") {
    IRef<IZvConditionLink> l = Link(Desc(AID, ctString, {{ckSingle, ASQL}}, AParams));
    l->SetUsedKind(ckSingle);
    l->SetValue(AValue);
    return l;
  }
  // Compares whole entries, so a call recorded twice counts as 2 and a partial text as 0.
  size_t Count(const UnicodeString& ACall) const {
    return static_cast<size_t>(std::count(controller->Calls.begin(), controller->Calls.end(), ACall));
  }
  // Setting the same name again overwrites the entry, since the parameter is created only when it
  // is missing.
  static void Bag(const IRef<IZvConditionLink>& ALink, const UnicodeString& AName, const UnicodeString& AValue) {
    ALink->GetValueBag()->GetOrCreateParam(dtString, AName)->SetAsString(AValue);
  }
  static void BagBoolean(const IRef<IZvConditionLink>& ALink, const UnicodeString& AName, bool AValue) {
    ALink->GetValueBag()->GetOrCreateParam(dtBoolean, AName)->SetAsBoolean(AValue);
  }
};

// The message of what the procedure raises; empty when it raises nothing.
inline std::string LinkRaised(const std::function<void()>& AProc) {
  // Only Exception and its descendants are caught; anything else passes through and fails the
  // test. An exception with an empty message looks the same as none.
  try {
    AProc();
  } catch (const Exception& e) {
    return S8(e.Message());
  }
  return std::string();
}
