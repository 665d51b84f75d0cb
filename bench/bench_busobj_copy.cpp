// Copies, keys and change lists of the base business object on the
// business-object test classes: Assign and Clone of a firm with 100 owned
// rows (objects per second), GetKeyValues of three field keys and the
// change list of an update with 50 changed fields (operations per second).
#include <benchmark/benchmark.h>

#include "BusObjSupport.h"
#include "UnitInit.h"
#include "uBusObj.h"
#include "uBusinessStructure.h"

namespace {

// Times copying, key reading and change collecting on firms held in memory. Every benchmark first
// builds a TBenchCopyWorld, which registers the fields and keys, makes the factory hand out
// TBenchCopyFirm objects and opens the object space. Firms are then created and filled before the
// timed loop, so only the call under test is measured. The world is declared first in each
// benchmark and is therefore destroyed last, after the firms made through it.
constexpr int kBenchRows = 100;

// Rows in memory; new rows are made here.
class TBenchRows : public TTestCollection {
 public:
  explicit TBenchRows(IRef<IZvApplicationContext> AContext) : Context(std::move(AContext)) {}
  // The row is marked osNew before it is bound into Rows, and the caller gets that same object
  // back. Firm() uses this path too and then clears the mark to turn the row into a stored one.
  IRef<IZvBusinessObject> AddNewObject() override {
    IRef<TTestRow> r = MakeObj<TTestRow>(Context);
    r->SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osNew}));
    Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(r)));
    return IRef<IZvBusinessObject>(r);
  }
  IRef<IZvApplicationContext> Context;
};

class TBenchCopyFirm : public TTestFirm {
 public:
  explicit TBenchCopyFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(AContext) {
    Rows = MakeObj<TBenchRows>(AContext);
    // Rows and Collections[8] are one object under two types. The code 8 must agree with
    // IsCollectionLoaded and with the registration of the field "Rows" in TBenchCopyWorld.
    Collections[8] = IRef<IZvBusinessMonikerCollection>(Rows);
  }
  bool IsCollectionLoaded(int32_t ACode) override { return ACode == 8; }
  IRef<TBenchRows> Rows;
};

class TBenchCopyWorld : public BusObjFixture {
 public:
  TBenchCopyWorld() {
    // The static local makes the units start once per process, although every benchmark run builds
    // its own world.
    static bool once = [] {
      InitializeUnits();
      return true;
    }();
    (void)once;
    // The fixture is driven by hand here: the constructor and destructor call SetUp and TearDown,
    // and the empty TestBody only makes the class concrete.
    SetUp();
    const TZvBusinessFieldKinds rep = ZvFieldKinds({fkPersistent, fkReplicatable});
    Replace(TTestFirm::TheClass(), kTestFirmClass, u"Name", 1, 20, rep);
    Replace(TTestFirm::TheClass(), kTestFirmClass, u"Code", 5, 10, rep);
    Replace(TTestFirm::TheClass(), kTestFirmClass, u"Rows", 8, 10,
            ZvFieldKinds({fkObjectCollection, fkOwned, fkReplicatable}), kTestRowClass);
    Replace(TTestRow::TheClass(), kTestRowClass, u"Name", 1, 20, rep);
    Replace(TTestRow::TheClass(), kTestRowClass, u"Code", 5, 10, rep);
    StructureManager::Write([&](const IRef<IZvStructureManager>& m) {
      IRef<IZvStructureDefinition> d;
      m->GetStructure(kTestFirmClass, d);
      // Each key carries the name of its field and finds it by code. Name and Code were registered
      // again above, while Datum keeps the definition it already had.
      for (auto [name, code] : {std::pair{u"Name", 1}, std::pair{u"Code", 5}, std::pair{u"Datum", 4}}) {
        TZvBusinessKeyDescRecord k;
        k.SetName(name);
        k.InitializeExpressionFieldCode(code);
        k.Flags = ZvKeyFlags({kfNoSQLFragment});
        d->RegisterKey(k);
      }
    });
    // Firm() casts what the object space creates to TBenchCopyFirm, so the firm class must be
    // answered here; other classes go on to the test world.
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TBenchCopyFirm>(app.Context()).get()));
      return world.Make(ACLSID);
    };
    os = OpenSpace();
    os->SetOnCentralCache([this](TObject*) { return IRef<IZvCentralCache>(central); });
  }
  ~TBenchCopyWorld() override {
    // As a member, os would otherwise outlive this destructor body and be released only after
    // TearDown.
    os = nullptr;
    TearDown();
  }
  void TestBody() override {}
  static void Replace(const TZvBusinessObjectClass& C, const TGUID& AClass, const char16_t* AName, int32_t ACode,
                      int32_t ASize, TZvBusinessFieldKinds AKind, TGUID ALinked = TGUID{}) {
    // The old definition is removed by code, not by name, so the new one takes its place under the
    // same number.
    C.UnregisterFieldStructure(AClass, ACode);
    ZvTestRegisterField(C, AClass, AName, ACode, dtString, ASize, AKind, u"", ALinked);
  }
  // A stored firm with its rows.
  IRef<TBenchCopyFirm> Firm(int ARows) {
    IRef<IZvBusinessObject> bo = os->CreateObject(kTestFirmClass);
    IRef<TBenchCopyFirm> f(dynamic_cast<TBenchCopyFirm*>(bo.get()));
    f->NewWithIdentity(u"0000000117");
    f->SetStateForTest(0);
    f->SetFieldValueAsString(u"Name", u"Firma A");
    f->SetFieldValueAsString(u"Code", u"A");
    f->SetFieldValueAsDateTime(u"Datum", 45292.5);
    for (int i = 0; i < ARows; ++i) {
      IRef<IZvBusinessObject> r = f->Rows->AddNewObject();
      auto* row = dynamic_cast<TTestRow*>(r.get());
      row->SetStateForTest(0);
      row->SetFieldValueAsString(u"Name", u"Řádek " + IntToStr(i));
      row->SetFieldValueAsString(u"Code", IntToStr(i));
    }
    return f;
  }
  IRef<TZvObjectSpace> os;
};

// Into a target holding as many rows, which are assigned in place.
void BM_AssignWithRows(benchmark::State& state) {
  TBenchCopyWorld w;
  // Both firms get equal contents and the same identity, yet they are separate objects with
  // separate rows.
  IRef<TBenchCopyFirm> source = w.Firm(kBenchRows), target = w.Firm(kBenchRows);
  IRef<IZvBusinessObject> from(source);
  for (auto _ : state) target->Assign(from);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AssignWithRows)->Unit(benchmark::kMicrosecond);

// A new object with 100 new rows each time.
void BM_CloneWithRows(benchmark::State& state) {
  TBenchCopyWorld w;
  IRef<TBenchCopyFirm> source = w.Firm(kBenchRows);
  // The clone is a temporary, so letting it go is part of the measured time.
  for (auto _ : state) benchmark::DoNotOptimize(source->Clone());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CloneWithRows)->Unit(benchmark::kMicrosecond);

// Two text keys and a date key.
void BM_GetKeyValuesOfFieldKeys(benchmark::State& state) {
  TBenchCopyWorld w;
  IRef<TBenchCopyFirm> f = w.Firm(0);
  TZvParameters keys;
  // The names must match the keys registered in TBenchCopyWorld. All three parameters are text,
  // the one for the date included.
  for (const char16_t* name : {u"Name", u"Code", u"Datum"}) keys.NewFromDataType(dtString, name);
  for (auto _ : state) f->GetKeyValues(&keys);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetKeyValuesOfFieldKeys);

// An update of a loaded firm whose 50 text fields all changed.
void BM_SaveChangesToParametersOfAnUpdate(benchmark::State& state) {
  constexpr int kChanged = 50;
  TBenchCopyWorld w;
  for (int i = 0; i < kChanged; ++i)
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, (u"F" + IntToStr(i)).c_str(), 100 + i, dtString, 20);
  IRef<IZvBusinessObject> bo = w.os->CreateObject(kTestFirmClass);
  IRef<TBenchCopyFirm> f(dynamic_cast<TBenchCopyFirm*>(bo.get()));
  TZvParameters stored;
  stored.NewFromDataType(dtString, u"Firm_ID")->SetAsString(u"0000000000");
  for (int i = 0; i < kChanged; ++i) {
    f->Own.insert(100 + i);
    stored.NewFromDataType(dtString, u"F" + IntToStr(i))->SetAsString(u"původní " + IntToStr(i));
  }
  f->Load(u"0000000117", &stored);
  // Each new text differs from the loaded one, for example "původní 3" becomes "nová 3", so all 50
  // fields count as changed.
  for (int i = 0; i < kChanged; ++i) f->SetFieldValueAsString(u"F" + IntToStr(i), u"nová " + IntToStr(i));
  TZvParameters changes;
  for (auto _ : state) {
    // Emptying the list each round lets the check after the loop see the entries of the last round
    // alone.
    changes.Clear();
    f->SaveChangesToParameters(&changes, boUpdate);
  }
  if (changes.Count() != kChanged) state.SkipWithError("the change list lost entries");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveChangesToParametersOfAnUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
