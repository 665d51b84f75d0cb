// The roll filter and the categorized firm list: the convertor over filter
// data of 1,000 parameters (250 keys, each plain, negated, as a list and
// compared); an allowed list of 100,000 identifiers, which goes into one
// selection; the build and preparation of the firm list with 200 category
// items.
#include <benchmark/benchmark.h>

#include "MakerRig.h"
#include "RollClientSettings.h"
#include "UnitInit.h"
#include "uBusinessStructure.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterConvertor.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamKeys.h"

namespace {

// Times the roll filter convertor on two kinds of parameters, and the life of a categorized firm
// statement. ConvertorRig connects the convertor to 250 keys, to settings registered in a test
// context and to this class, which stores nothing: it answers with a fixed name and counts the
// calls and identifiers that reach its list overload. The firm benchmark works on MakerRig instead
// and creates, prepares and disposes one statement in each pass.
class CountingSelection : public TInterfacedObject, public virtual IZvSelectionData {
 public:
  UnicodeString CreateSelection(const IRef<IZvList<UnicodeString>>& ASelection) override {
    ++Calls;
    Items += ASelection->GetCount();
    return u"S";
  }
  // Not counted, so Calls and Items speak for the list overload alone.
  UnicodeString CreateSelection(TStrings*) override { return u"S"; }
  int Calls = 0;
  int64_t Items = 0;
};

struct ConvertorRig {
  // Declared first and so destroyed last, after the objects that are registered in it or connected
  // to it.
  TTestAppContext app;
  IRef<RollClientSettings> settings = MakeObj<RollClientSettings>();
  IRef<CountingSelection> selection = MakeObj<CountingSelection>();
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys> keys = IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>(
      MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>());
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor> convertor =
      IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor>(
          MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterConvertor>());
  ConvertorRig() {
    static const bool up = (InitializeUnits(), true);
    (void)up;
    // The settings are registered before the convertor is connected to this context at the end of
    // the constructor.
    app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(settings));
    IRef<TZvStructure> structure = MakeObj<TZvStructure>();
    for (int k = 0; k < 250; ++k) {
      TZvBusinessKeyDescRecord key;
      key.fName = u"KEY" + IntToStr(k);
      // The parameter names of the benchmark are built on this expression: @Key7 refers to the key
      // whose SQL is A.Col7.
      key.fExpression = u"Key" + IntToStr(k);
      key.fSQL = u"A.Col" + IntToStr(k);
      key.DataType = k % 2 ? ktInteger : ktString;
      structure->AddKey(key);
    }
    IntfCast<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeysInternal>(keys)->Fill(
        IRef<IZvKeysStructure>(structure), u"TFirm");
    IntfCast<IZvSelectionDataInjection>(convertor)->SetSelectionData(IRef<IZvSelectionData>(selection));
    IntfCast<IZvAppContext2>(convertor)->ConnectToAppContext(app.Context());
  }
};

void BM_RollConvertor1000Parameters(benchmark::State& state) {
  ConvertorRig rig;
  TZvParameters data;
  for (int k = 0; k < 250; ++k) {
    const UnicodeString key = u"Key" + IntToStr(k);
    // Follows the key types of the rig: odd keys are integers and get a number, even ones are
    // strings and get a text such as V12.
    const UnicodeString value = k % 2 ? IntToStr(k) : u"V" + IntToStr(k);
    // The marks after @ select the form: none is plain, ! negated, [>=] compared and # a list. The
    // value is doubled just for the name with #, so @#Key4 gets V4;V4.
    for (const UnicodeString& name : {u"@" + key, u"@!" + key, u"@[>=]" + key, u"@#" + key})
      data.NewFromDataType(dtString, name)->SetAsString(name.find(u'#') != UnicodeString::npos ? value + u";" + value : value);
  }
  size_t length = 0;
  for (auto _ : state) {
    const UnicodeString sql = rig.convertor->GetSQLFragment(&data, rig.keys);
    length = sql.size();
    benchmark::DoNotOptimize(length);
  }
  state.counters["fragment_chars"] = static_cast<double>(length);
}
BENCHMARK(BM_RollConvertor1000Parameters)->Unit(benchmark::kMillisecond);

void BM_RollAllowedList100000(benchmark::State& state) {
  ConvertorRig rig;
  UnicodeString allowed;
  // The number is padded to eight digits: 42 gives AB00000042; with its separator. At 11
  // characters an item the text grows to 1,100,000 characters.
  for (int i = 1; i <= 100000; ++i) allowed += Format(u"AB%.8d;", {i});
  TZvParameters data;
  data.NewFromDataType(dtString, u"_Allowed")->SetAsString(allowed);
  for (auto _ : state) benchmark::DoNotOptimize(rig.convertor->GetSQLFragment(&data, rig.keys));
  // Calls grows over all passes of this rig, so dividing by the pass count gives the selections
  // made by one conversion.
  state.counters["selections_per_run"] = static_cast<double>(rig.selection->Calls) / state.iterations();
  state.counters["ids_per_selection"] = static_cast<double>(rig.selection->Items) / rig.selection->Calls;
}
BENCHMARK(BM_RollAllowedList100000)->Unit(benchmark::kMillisecond);

// The firm list's rig outside a test run.
struct FirmsBenchRig : MakerRig {
  // Lets the test fixture be created as a plain object; there is no test to run.
  void TestBody() override {}
};

void BM_CategorizedFirmsNewAndPrepare200Items(benchmark::State& state) {
  static const bool up = (InitializeUnits(), true);
  (void)up;
  FirmsBenchRig rig;
  rig.StoreCategorizedFirms();
  // These items come on top of what StoreCategorizedFirms has stored.
  for (int i = 0; i < 197; ++i) {
    const UnicodeString oid = Format(u"X%.9d", {i});
    rig.makers->Items[oid] = {u"Item " + IntToStr(i), {}, 2, i % 5, 12, 2};
    // An item goes both into the map and into the order list, so the two have to be filled
    // together.
    rig.makers->Classes->ItemOrder.push_back(oid);
  }
  int32_t links = 0;
  size_t length = 0;
  for (auto _ : state) {
    IRef<IZvDynamicSQL> s = rig.New(ZvCategorizedDynSqlID);
    StatementRig::Use(s->LinkByID(u"CatItemValue" + UnicodeString(MakerRig::kRegion)), u"'North'");
    rig.PrepareMain(s, u"ID");
    links = s->GetLinkCount();
    length = MakerRig::SqlOf(s).size();
    ::Dispose<IZvDynamicSQL>::Now(s);
    // Emptied in each pass so that nothing is carried into the next. This and the disposal above
    // lie inside the timed loop, so the release is part of the result.
    rig.made.clear();
  }
  state.counters["links"] = links;
  state.counters["sql_chars"] = static_cast<double>(length);
}
BENCHMARK(BM_CategorizedFirmsNewAndPrepare200Items)->Unit(benchmark::kMillisecond);

}  // namespace
