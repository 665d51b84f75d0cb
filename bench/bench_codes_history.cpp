// Record codes and field history on the rigs of their tests: 10,000 codes
// of a series in one run of the generator, with the series store and the
// highest code asked of the class's action over an in-process SQLite table
// of 1,000 cards; the history dialog saving 1,000 entries from its grid's data set and
// loading them again (each row closing the one before).
#include <benchmark/benchmark.h>

#include "../tests/objrepos_codes_history/CodesFixture.h"
#include "../tests/zcl_boxes/ZclBoxesFixture.h"
#include "DateUtils.h"
#include "Forms.h"
#include "UnitInit.h"
#include "fHistoryEditDialog.h"
#include "uZvMemoryData.h"
#include "uZvHistoryFieldParameters.h"

namespace {

void StartOnce() {
  static bool once = [] {
    InitializeUnits();
    return true;
  }();
  (void)once;
}

// The window layer's styles and named image lists, as the dialog's tests
// have them.
class TBoxesRig : public ZclBoxesTest {
 public:
  TBoxesRig() { SetUp(); }
  ~TBoxesRig() override { TearDown(); }
  void TestBody() override {}
};

void BM_GetCodes10000WithStoreAndAction(benchmark::State& state) {
  StartOnce();
  CardsRig rig;
  UnicodeString values;
  for (int i = 1; i <= 1000; ++i)
    values += (i > 1 ? u", ('" : u"('") + IntToStr(i) + u"', 'FA " + IntToStr(100000 + i).substr(1) + u"')";
  rig.Cards(values);
  TZvGenCodeManager gen;
  gen.Initialize(kCardClass, IRef<IZvObjectSpace>(rig.space), nullptr);
  for (auto _ : state) {
    // The store starts behind the table each round: the table's highest
    // code decides, the store takes the run's last.
    rig.space->Card->Store->Last[u"FA _____%"] = u"FA 00500";
    rig.space->Card->Store->Writes.clear();
    TZvParameters codes;
    if (!gen.GetCodes(10000, &codes, true, true) || codes.Count() != 10000) {
      state.SkipWithError("the series gave no 10,000 codes");
      break;
    }
    benchmark::DoNotOptimize(codes.Count());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GetCodes10000WithStoreAndAction)->Unit(benchmark::kMillisecond);

void BM_HistoryDialogLoadAndSave1000(benchmark::State& state) {
  StartOnce();
  TBoxesRig boxes;
  TZvHistoryFieldParameters field;
  field.SetDataType(dtString);
  field.SetViewedDate(EncodeDate(2024, 1, 1) + 500);
  TZvParameters rows;
  for (int i = 0; i < 1000; ++i) {
    const TDateTime from = EncodeDate(2024, 1, 1) + i;
    TZvParameter* e = rows.NewFromDataType(dtList, FloatToStr(from));
    e->NewFromDataType(dtString, u"StringValue")->SetAsString(u"hodnota " + IntToStr(i));
    e->NewFromDataType(dtDateTime, u"ValidFrom")->SetAsDateTime(from);
  }
  TZvHistoryEditDialog dlg(nullptr);
  dlg.SetFieldParameters(&field);
  dlg.SetData(&rows);
  dlg.Initialize();
  for (auto _ : state) {
    // Saving rebuilds the dialog's rows from the grid, which the next
    // round loads again.
    dlg.SaveRows();
    dlg.LoadRows();
    if (dlg.Data()->Count() != 1000 || dlg.dtMain->RecordCount() != 1000) {
      state.SkipWithError("the rows did not come back whole");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_HistoryDialogLoadAndSave1000)->Unit(benchmark::kMillisecond);

}  // namespace
