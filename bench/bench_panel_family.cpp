// The members of the item family made, bound and sized on the recording
// definable panel (200 items of mixed kinds), and the dataset join
// following a primary of 10,000 records while its secondary is open.
#include <benchmark/benchmark.h>

#include "DatasetJoinSupport.h"
#include "DefPanelSupport.h"
#include "Forms.h"
#include "UnitInit.h"
#include "uDatasetJoin.h"

namespace {

// One iteration covers the whole life of 200 items: construction, parenting, data binding, placing
// and deletion. Form, panel and open dataset are shared by all iterations.
void BM_MakeBindAndSize200MixedItems(benchmark::State& state) {
  InitializeUnits();
  uMovablePanelsInitialization();
  TForm form(nullptr);
  form.SetBounds(0, 0, 1280, 1024);
  auto* panel = new TDefPanelDouble(&form);
  panel->SetBounds(0, 0, 1280, 1024);
  panel->SetParent(&form);
  auto* data = new TZvMemoryDataset(&form);
  // The only field; every item below binds to it, whatever its kind.
  data->FieldDefs().Add(u"Name", ftWideString, 40);
  data->Open();
  auto* source = new TDataSource(&form);
  source->SetDataSet(data);
  for (auto _ : state) {
    std::vector<TZvComponentsBackGroundPanel*> items;
    for (int i = 0; i < 200; ++i) {
      TZvComponentsBackGroundPanel* item = nullptr;
      // 200 = 22 * 9 + 2, so kinds 0 and 1 occur 23 times and the others 22 times. The label takes
      // the remaining case, 8.
      switch (i % 9) {
        case 0: item = new TZvCheckBoxMovablePanel(&form); break;
        case 1: item = new TZvEnumerationComboMovablePanel(&form); break;
        case 2: item = new TZvRadioGroupMovablePanel(&form); break;
        case 3: item = new TZvMemoMovablePanel(&form); break;
        case 4: item = new TZvTextEditMovablePanel(&form); break;
        case 5: item = new TZvNumEditMovablePanel(&form); break;
        case 6: item = new TZvDateEditMovablePanel(&form); break;
        case 7: item = new TZvCheckListBoxMovablePanel(&form); break;
        default: item = new TZvLabelMovablePanel(&form); break;
      }
      item->SetParent(panel);
      item->SetInEdit_DataSource(source);
      item->SetInEdit_DataField(u"Name");
      // Four columns 310 apart, rows 20 apart. With a height of 60 an item overlaps the two rows
      // below it; item 199 lands at (935, 985).
      item->SetBounds(5 + (i % 4) * 310, 5 + (i / 4) * 20, 300, 60);
      item->DefaultLeftDistanceChanged();
      items.push_back(item);
    }
    // The form owns the items too, but would free them only at the end, so without this each
    // iteration would leave 200 more on the panel.
    for (auto* item : items) delete item;
  }
  state.SetItemsProcessed(state.iterations() * 200);
  uMovablePanelsFinalization();
}
BENCHMARK(BM_MakeBindAndSize200MixedItems)->Unit(benchmark::kMillisecond);

void BM_JoinFollowsScrollingOf10000Records(benchmark::State& state) {
  InitializeUnits();
  IRef<TJoinSpace> space = MakeObj<TJoinSpace>();
  IRef<TJoinMonikers> monikers = MakeObj<TJoinMonikers>();
  // Registered for this run and unregistered at the end, since the function can be called more
  // than once in a process.
  ZvTestRegisterJoinFirms(space, monikers);
  std::vector<IRef<TJoinFirm>> firms;
  // The firms are made once, before the loop. The numbers run from 1000000 to 1009999, so all have
  // seven digits.
  for (int i = 0; i < 10000; ++i) firms.push_back(ZvTestJoinFirm(space, u"Firma " + IntToStr(i), IntToStr(1000000 + i)));
  {
    auto main = ZvTestJoinDataSet(u"dsMain", space);
    auto own = ZvTestJoinDataSet(u"dsOwn", space);
    // The handler fills the primary while it opens, so it has to be set before main->Open(). It
    // wraps the firms already in memory, and captures them by reference, so they must outlive the
    // dataset.
    main->OnOpen = [&](TZvCustomDataSet*) {
      for (const IRef<TJoinFirm>& f : firms)
        main->AddMoniker(IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, TJoinSpace::Obj(f))));
    };
    IRef<TZvDatasetJoin> join = MakeObj<TZvDatasetJoin>();
    join->Connect(main.get(), own.get(), u"");
    main->Open();
    join->Activate();
    for (auto _ : state) {
      // One iteration walks the primary from the first record to the end and reads the secondary's
      // count at each of the 10,000 stops, which is the number used for items processed.
      for (main->First(); !main->Eof(); main->Next()) benchmark::DoNotOptimize(own->RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
    // The secondary is closed and the join taken down while both datasets still exist. The
    // enclosing block then releases them all before the class structure is unregistered.
    own->Close();
    join->Deactivate();
    join->Disconnect();
  }
  TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
}
BENCHMARK(BM_JoinFollowsScrollingOf10000Records)->Unit(benchmark::kMillisecond);

}  // namespace
