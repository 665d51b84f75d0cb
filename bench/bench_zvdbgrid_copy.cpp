// The framework grid's text: a copy of 100,000 marked rows of ten columns
// of a memory data set to the clipboard, a copy to strings over a
// framework data set (rows sought by identifier), one row line alone, and
// the writing of the export file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>

#include "../tests/cmpl_dbgrid/DataItemsSet.h"
#include "Forms.h"
#include "uAppContext.h"
#include "uZvDBGrid.h"
#include "uZvMemoryData.h"

namespace {

constexpr int kRows = 100000;

// Ten columns: four integers, three floats with a grouped format and three
// wide strings.
std::unique_ptr<TZvMemoryDataset> NewMemoryData(int ARows) {
  auto d = std::make_unique<TZvMemoryDataset>(nullptr);
  for (int c = 0; c < 4; ++c) d->FieldDefs().Add(u"I" + IntToStr(c), ftInteger);
  for (int c = 0; c < 3; ++c) d->FieldDefs().Add(u"F" + IntToStr(c), ftFloat);
  for (int c = 0; c < 3; ++c) d->FieldDefs().Add(u"S" + IntToStr(c), ftWideString, 20);
  // The order matters: the field definitions must be complete before the data set opens, and the
  // display formats are set only afterwards, on the fields that opening provides.
  d->Open();
  for (int c = 0; c < 3; ++c)
    static_cast<TNumericField*>(d->FieldByName(u"F" + IntToStr(c)))->SetDisplayFormat(u"#,##0.00");
  // Keeps linked controls from following each of the appended records. The matching EnableControls
  // comes after First, so they see only the finished data at its first row.
  d->DisableControls();
  // One buffer serves all the records, since every slot is overwritten each time: 0 to 3 integers,
  // 4 to 6 floats, 7 to 9 strings. For r = 2 they are 20 to 23, then 2.5, 3.5 and 4.5, then three
  // times text "2" with the quotes inside the value.
  std::vector<Variant> row(10);
  for (int r = 0; r < ARows; ++r) {
    for (int c = 0; c < 4; ++c) row[static_cast<size_t>(c)] = Variant(r * 10 + c);
    for (int c = 0; c < 3; ++c) row[static_cast<size_t>(4 + c)] = Variant(r * 1.25 + c);
    for (int c = 0; c < 3; ++c) row[static_cast<size_t>(7 + c)] = Variant(u"text \"" + IntToStr(r) + u"\"");
    d->AppendRecord(row);
  }
  d->First();
  d->EnableControls();
  return d;
}

// Items with identifiers of the proper length, so that they are sought.
class TBenchItemsSet : public TTestItemsSet {
 public:
  // The base is given no rows; the count is kept here and the items are added on opening, with
  // identifiers in this class's own form.
  explicit TBenchItemsSet(int ARows) : TTestItemsSet(0), fCount(ARows) {}
  void DoOpen() override {
    for (int i = 1; i <= fCount; ++i) {
      UnicodeString n = IntToStr(i);
      // The number is padded with zeros to seven digits, so 42 gives ROW0000042, always ten
      // characters. The count must stay below 10,000,000: with eight digits the unsigned
      // subtraction would wrap round.
      AddItem(new TTestItem(u"ROW" + UnicodeString(7 - n.size(), u'0') + n, u"Položka " + n), true);
    }
  }

 private:
  int fCount;
};

// A shown grid over the given data set with all its rows marked. The rig takes over the data set,
// which the callers have already opened.
struct TCopyRig {
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  std::unique_ptr<TDataSet> Data;
  std::unique_ptr<TDataSource> Source = std::make_unique<TDataSource>(nullptr);
  TZvDBGrid* Grid;
  TCopyRig(std::unique_ptr<TDataSet> AData) : Data(std::move(AData)) {
    if (!AppContext()) CreateAppContext();
    uZvDBGridInitialization();
    Form->SetBounds(0, 0, 800, 600);
    Source->SetDataSet(Data.get());
    Grid = new TZvDBGrid(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 780, 580);
    Grid->SetDataSource(Source.get());
    Grid->SetMultiSelect(true);
    Form->Show();
    ZvPump();
    // Marking needs the grid linked and multi-select on, so it comes last. The data set then goes
    // back to its first record as a known starting point.
    Grid->SelectAll();
    Data->First();
  }
  // The form goes first and takes the grid with it, then the source, then the data. The members'
  // own order of destruction would leave the form to the end, with its grid still tied to a source
  // and data already gone.
  ~TCopyRig() {
    Form.reset();
    Source.reset();
    Data.reset();
  }
};

TCopyRig& MemoryRig() {
  // Built on the first call and kept until exit, so the two benchmarks that use it share one set
  // of 100,000 rows. They call this before their loops, which keeps the building out of the time.
  static TCopyRig rig(NewMemoryData(kRows));
  return rig;
}

void BM_SaveDataToClipboard2(benchmark::State& state) {
  TCopyRig& r = MemoryRig();
  for (auto _ : state) r.Grid->SaveDataToClipboard2(false, 0);
  state.SetItemsProcessed(state.iterations() * r.Grid->SelectedRows()->Count());
}
BENCHMARK(BM_SaveDataToClipboard2)->Unit(benchmark::kMillisecond);

void BM_SaveDataToStrings(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  auto items = std::make_unique<TBenchItemsSet>(rows);
  items->Open();
  // This rig is local, as the row count changes with the argument. Filling and marking happen
  // before the loop and are not timed.
  TCopyRig r(std::move(items));
  TStringList out;
  for (auto _ : state) r.Grid->SaveDataToStrings(false, 1, false, false, 0, &out);
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_SaveDataToStrings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuildRowLine(benchmark::State& state) {
  TCopyRig& r = MemoryRig();
  TStringList ids;
  // The same list goes to the heading and then to every row line, so the heading is built once,
  // ahead of the loop.
  r.Grid->BuildHeadingLine(&ids, r.Data.get());
  int row = 2;
  for (auto _ : state) benchmark::DoNotOptimize(r.Grid->BuildRowLine(&ids, r.Data.get(), nullptr, row));
}
BENCHMARK(BM_BuildRowLine)->Unit(benchmark::kMicrosecond);

void BM_SaveTextToFile(benchmark::State& state) {
  UnicodeString text;
  const UnicodeString line = u"12345\t\"Položka s textem\"\t1234,50\t\"další buňka\"\r\n";
  while (text.size() < 8u * 1024 * 1024) text += line;
  // The process number keeps runs at the same time from writing to one file. Every iteration uses
  // the same path, so a single unlink after the loop is enough.
  const UnicodeString file = u"/tmp/olvar-bench-export-" + IntToStr(getpid()) + u".xls";
  for (auto _ : state) TZvDBGrid::SaveTextToFile(file, text, 65001);
  unlink(StringToUTF8(file).c_str());
  // The rate counts UTF-8 bytes, the encoding of code page 65001, and not UTF-16 units: accented
  // letters such as ž take two bytes. This conversion runs after the loop and is not timed.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(StringToUTF8(text).size()));
}
BENCHMARK(BM_SaveTextToFile)->Unit(benchmark::kMillisecond);

}  // namespace
