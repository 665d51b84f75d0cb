// The resolver's parts of a prepared statement: the WHERE part, the ORDER BY
// part (with its de-duplication) and the identity hash of a statement with
// 50 used condition links and 10 used orders among 20 keys.
#include <benchmark/benchmark.h>

#include <memory>

#include "DynamicSQLStubs.h"
#include "UnitInit.h"
#include "iAppContext.h"
#include "iDBTypes.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLDescriptors.h"
#include "uDynamicSQLResolver.h"

namespace {

// Times three results that a resolver computes from one statement held in memory.
// ResBenchStatement serves its own descriptor through the stub's interface; ResBenchRig connects a
// resolver to it, creates the links and orders and puts some of them to use. A benchmark builds
// its own rig and then asks for the same result in each pass without changing the rig. This
// function has to run before the rig, whose statement takes AppContext() in its constructor.
void ResBenchUnitsUp() {
  static const bool up = (InitializeUnits(), true);
  (void)up;
}

class ResBenchStatement : public TZvDynamicSQLStub {
 public:
  ResBenchStatement() : Descriptor(AppContext()) {
    TZvDynamicSQLDatasetDesc* main = Descriptor.NewDataSet();
    main->Name = u"MAIN";
    main->SQL = u"SELECT A.ID FROM T A WHERE 1=1 {WHERE}";
    main->NewAlias()->Alias = u"A";
    // Ten more conditions than the rig uses, so the resolver also has unused links to pass over.
    for (int i = 0; i < 60; ++i) {
      TZvDynamicSQLConditionDesc* c = Descriptor.NewCondition();
      c->ID = u"C" + IntToStr(i);
      c->Caption = c->ID;
      c->DataType = ctString;
      TStringList sql;
      sql.Add(u"A.F" + IntToStr(i) + u" = {:VALUE}");
      c->NewKindParams(ckSingle)->SetSQL(sql);
    }
    for (int i = 0; i < 20; ++i) {
      TZvDynamicSQLKeyDesc* k = Descriptor.NewKey();
      k->ID = u"K" + IntToStr(i);
      // Keys 15 to 19 repeat the expressions of keys 0 to 4. The rig uses the even keys, where 16
      // gives A.S1 and 18 gives A.S3, so among the used ones the term that repeats is A.ID.
      k->SQL = u"A.S" + IntToStr(i % 15) + u" {DIR}, A.ID";
    }
  }
  TZvDynamicSQLDescriptor* GetDescriptor() override { return &Descriptor; }
  int32_t GetConditionCount() override { return Descriptor.ConditionCount(); }
  TZvDynamicSQLConditionDesc* GetConditionDesc(int32_t Index) override { return Descriptor.Conditions(Index); }
  int32_t GetKeyCount() override { return Descriptor.KeyCount(); }
  TZvDynamicSQLKeyDesc* GetKeyDesc(int32_t Index) override { return Descriptor.Keys(Index); }
  // Names are compared without regard to case; 0 is the one dataset made above and -1 means not
  // found.
  int32_t GetDataSetIndex(const UnicodeString& AName) override { return AnsiSameText(AName, u"MAIN") ? 0 : -1; }
  TZvDynamicSQLDescriptor Descriptor;
};

struct ResBenchRig {
  IRef<ResBenchStatement> statement = MakeObj<ResBenchStatement>();
  IRef<TZvDynamicSQLResolver> resolver = MakeObj<TZvDynamicSQLResolver>();
  ResBenchRig() {
    // Fixes the dialect, so that the result does not depend on what an earlier benchmark left set.
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
    resolver->SetDynamicSQL(IRef<IZvDynamicSQL>(statement));
    resolver->ConnectToAppContext(AppContext());
    // GetLinks and GetOrders below address what this call and the next one create.
    resolver->CreateOrdinaryLinks(TZvConditionLinkList::New());
    resolver->CreateOrdinaryOrders();
    for (int32_t i = 0; i < 50; ++i) {
      IRef<IZvConditionLink> l = resolver->GetLinks(i);
      l->SetUsedKind(ckSingle);
      l->SetValue(QuotedStr(u"value " + IntToStr(i)));
    }
    for (int32_t i = 0; i < 10; ++i) {
      IRef<IZvOrderLink> o = resolver->GetOrders(i * 2);
      o->SetUsedKind(i % 2 ? okDescending : okAscending);
      // Runs against the key positions: key 0 gets 10 and key 18 gets 1, so the creation order is
      // not the sort order.
      o->SetOrder(10 - i);
    }
  }
  // Runs before the members are released, so the statement still exists while the resolver is
  // disposed.
  ~ResBenchRig() { resolver->Dispose(); }
};

void BM_ResolverWherePart(benchmark::State& state) {
  ResBenchUnitsUp();
  ResBenchRig rig;
  UnicodeString sql;
  for (auto _ : state) benchmark::DoNotOptimize(rig.resolver->GetWherePart(0, sql));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResolverWherePart);

void BM_ResolverOrderPart(benchmark::State& state) {
  ResBenchUnitsUp();
  ResBenchRig rig;
  for (auto _ : state) benchmark::DoNotOptimize(rig.resolver->GetOrderPart(0));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResolverOrderPart);

void BM_ResolverIdentHash(benchmark::State& state) {
  ResBenchUnitsUp();
  ResBenchRig rig;
  for (auto _ : state) benchmark::DoNotOptimize(rig.resolver->GetIdentHash());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ResolverIdentHash);

}  // namespace
