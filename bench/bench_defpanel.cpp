// The definable panel with 200 items on the host of its variants in memory:
// writing its definition text, applying it back, one rearrange flowing by
// tab order, and one data change choosing among ten variants by their
// conditions (nine false, the last true) through the framework evaluator.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchStyleContext.h"
#include "DatasetJoinSupport.h"
#include "DefPanelSupport.h"
#include "Forms.h"
#include "uRepChnl.h"
#include "uMovablePanels2.h"
#include "uObjectDataSet.h"
#include "uZvMemoryData.h"

namespace {

// Channels made and dropped without a repository behind them.
class TBenchChannels : public TZvApplicationContextExtension, public virtual IZvRepChnlACe {
 public:
  TBenchChannels() { Expose<IZvRepChnlACe>(); }
  UnicodeString CreateChannel(const IRef<IZvObjectSpace>&) override { return u"CH"; }
  UnicodeString CreateChannel(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IZvValueCrossCache>&) override {
    return CreateChannel(AObjectSpace);
  }
  void DropChannel(const UnicodeString&) override {}
  IRef<TZvReportChannel> ChannelByID(const UnicodeString&) override { return nullptr; }
};

struct TDefPanelBench {
  // AVariants conditions, one variant each; a global definition flowing
  // always for the first.
  explicit TDefPanelBench(int AVariants) {
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvRepChnlACe::IID, false);
    internals->RegisterExtension(IZvRepChnlACe::IID, IRef<IZvApplicationContextExtension>(Channels));
    Host = std::make_unique<defpanelhost::TFakeHost>();
    Form.SetBounds(0, 0, 1920, 1080);
    Form.Show();
    Panel = new TZvDefinablePanel(&Form);
    Panel->SetName(u"pnDef");
    Panel->SetBounds(0, 0, 1900, 1000);
    Panel->SetParent(&Form);
    for (int i = 0; i < 200; ++i) {
      auto* item = new TTestItem(&Form);
      item->SetName(u"pnItem" + IntToStr(i));
      item->SetBounds(5 + (i / 40) * 270, 3 + (i % 40) * 23, i % 17 == 0 ? 520 : 260, 23);
      item->SetInLabel_Caption(u"Položka " + IntToStr(i) + u":");
      item->SetTabOrder(i);
      item->SetParent(Panel);
    }
    for (int v = 0; v < AVariants; ++v) {
      const UnicodeString oid =
          Host->Host.AddLayout(u"Varianta " + IntToStr(v + 1), v + 1 == AVariants ? u"1=1" : u"1=2");
      if (v == 0) Host->Host.AddRow(oid, SZvNullUserID, u"Name=__DEFPANEL;\r\n", ddDynamicAlways);
    }
    auto* data = new TZvMemoryDataset(&Form);
    data->FieldDefs().Add(u"Name", ftWideString, 40);
    data->Open();
    data->AppendRecord({Variant(UnicodeString(u"Novák"))});
    Source = new TDataSource(&Form);
    Source->SetDataSet(data);
    Panel->SetDataSource(Source);
    Panel->Init(Host->Ctx(), u"SITE");
  }
  ~TDefPanelBench() {
    Form.Hide();
    delete Panel;
    Host.reset();
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvRepChnlACe::IID, false);
  }
  TBenchStyleContext Style;
  IRef<TBenchChannels> Channels = MakeObj<TBenchChannels>();
  std::unique_ptr<defpanelhost::TFakeHost> Host;
  TForm Form{nullptr};
  TZvDefinablePanel* Panel = nullptr;
  TDataSource* Source = nullptr;
};

void BM_WriteTheTextOf200Items(benchmark::State& state) {
  TDefPanelBench bench(1);
  size_t length = 0;
  for (auto _ : state) length = bench.Panel->BuildDefinitionText().size();
  state.counters["chars"] = static_cast<double>(length);
}
BENCHMARK(BM_WriteTheTextOf200Items)->Unit(benchmark::kMicrosecond);

void BM_ApplyTheTextOf200Items(benchmark::State& state) {
  TDefPanelBench bench(1);
  const UnicodeString text = bench.Panel->BuildDefinitionText();
  for (auto _ : state) bench.Panel->ApplyDefinition(text);
}
BENCHMARK(BM_ApplyTheTextOf200Items)->Unit(benchmark::kMicrosecond);

void BM_ReArrange200ItemsFlowing(benchmark::State& state) {
  TDefPanelBench bench(1);
  for (auto _ : state) bench.Panel->ReArrangePanels();
}
BENCHMARK(BM_ReArrange200ItemsFlowing)->Unit(benchmark::kMicrosecond);

void BM_DataChangeAmongTenVariants(benchmark::State& state) {
  TDefPanelBench bench(10);
  for (auto _ : state) bench.Panel->DataSourceDataChange(bench.Source, nullptr);
  state.counters["variant"] = bench.Panel->GetActualLayoutIndex();
}
BENCHMARK(BM_DataChangeAmongTenVariants)->Unit(benchmark::kMicrosecond);

// A text user field of the firms as the host defines it.
class TBenchUserField : public TInterfacedObject, public virtual IZvUserFieldDef2 {
 public:
  explicit TBenchUserField(const UnicodeString& AName) : fName(AName) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvUserFieldDef2>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  UnicodeString GetFlags() override { return {}; }
  UnicodeString GetFieldRollCLSID() override { return {}; }
  int32_t GetEditMethod() override { return emDefault; }
  UnicodeString GetEnumeration() override { return {}; }
  UnicodeString GetDefaultValue() override { return {}; }
  UnicodeString GetFieldName() override { return fName; }
  UnicodeString GetFieldDisplayLabel() override { return fName; }
  int32_t GetFieldDisplayWidth() override { return 20; }
  int32_t GetFieldSize() override { return 40; }

 private:
  UnicodeString fName;
};

// Every run a new panel over the firms applies a definition naming fifty
// user fields: fifty columns added to its own data set and fifty text items.
void BM_Create50UserFieldItemsFromADefinition(benchmark::State& state) {
  TDefPanelBench bench(1);
  IRef<TJoinSpace> space = MakeObj<TJoinSpace>();
  IRef<TJoinMonikers> monikers = MakeObj<TJoinMonikers>();
  ZvTestRegisterJoinFirms(space, monikers);
  UnicodeString text = u"Name=__DEFPANEL;\r\n";
  for (int i = 0; i < 50; ++i) {
    const UnicodeString name = u"Pole" + IntToStr(i);
    TZvBusinessFieldDescRecord r;
    r.Name = name;
    r.Code = 900 + i;
    r.DataType = dtString;
    r.Size = 40;
    r.UserFieldDef2 = IRef<IInterface>(static_cast<IZvUserFieldDef2*>(MakeObj<TBenchUserField>(name).get()));
    TTestFirm::TheClass().RegisterFieldStructure(kTestFirmClass, r);
    text += u"Name=mpn_" + name + u";UserFieldName=" + name + u";TabOrder=" + IntToStr(i) + u";Left=5;Top=" +
            IntToStr(3 + 23 * i) + u";\r\n";
  }
  std::unique_ptr<TZvObjectDataSet> main = ZvTestJoinDataSet(u"dsFirms", space);
  main->Open();
  auto* source = new TDataSource(&bench.Form);
  source->SetDataSet(main.get());
  bench.Host->Space->Other = IRef<IZvObjectSpace>(space);
  size_t made = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto* panel = new TZvDefinablePanel(&bench.Form);
    panel->SetBounds(0, 0, 1900, 1000);
    panel->SetParent(&bench.Form);
    panel->SetDataSource(source);
    panel->SetContext(bench.Host->Ctx());
    panel->CreateOwnDataSet();
    state.ResumeTiming();
    panel->ApplyDefinition(text);
    state.PauseTiming();
    made = panel->ItemPanels().size();
    delete panel;
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(made);
  main.reset();
  TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
}
BENCHMARK(BM_Create50UserFieldItemsFromADefinition)->Unit(benchmark::kMillisecond);

}  // namespace
