// The marshaller's SQLite half: a table of 100,000 rows of mixed columns
// written from a data tree into an in-memory database and read back (rows
// per second each way).
#include <benchmark/benchmark.h>

#include "UnitInit.h"
#include "iZvMarshalDataSet.h"
#include "uMarshal.h"
#include "uZvSQLite3.h"

namespace {

// Times copying one table from a data tree into an in-memory SQLite database and back out. Tree
// supplies the source for both directions: the load benchmark writes it to a new database in each
// iteration, while the save benchmark loads it once, untimed, and then reads it into a new tree
// each time. Units has to run before either touches the marshaller.
constexpr int kRows = 100000;

void Units() {
  // The static initializer runs InitializeUnits on the first call only; the comma expression then
  // yields true.
  static bool done = (InitializeUnits(), true);
  (void)done;
}

IRef<IZvDataTreeNode> Tree() {
  static IRef<IZvDataTreeNode> tree = [] {
    auto root = ZvCreateBinaryDataTree();
    auto t = root->AddChild(u"T");
    auto defs = t->AddChild(u"FieldDefs");
    // The F children of each row carry no names, so they are added below in this same column
    // order.
    const std::pair<const char16_t*, int> cols[] = {
        {u"ID", zftInteger}, {u"Name", zftString}, {u"Amount", zftFloat}, {u"Big", zftLargeint}, {u"Data", zftBlob}};
    for (auto& [name, type] : cols) {
      auto d = defs->AddChild(u"FieldDef");
      d->WriteString(u"Name", name, u"");
      d->WriteInteger(u"DataType", type, 0);
    }
    auto rows = t->AddChild(u"Rows");
    for (int i = 0; i < kRows; ++i) {
      auto r = rows->AddChild(u"R");
      r->AddChild(u"F")->SetAsInteger(i);
      r->AddChild(u"F")->SetAsString(u"Položka č. " + IntToStr(i));
      r->AddChild(u"F")->SetAsFloat(i * 1.25);
      // The shift takes every row but the first past 32 bits: row 1 stores 8589934592.
      r->AddChild(u"F")->SetAsInt64(int64_t(i) << 33);
      // The first byte wraps at 256, so row 257 starts with 1.
      r->AddChild(u"F")->SetAsData({uint8_t(i), 1, 2, 3, 4, 5, 6, 7});
    }
    return root;
  }();
  return tree;
}

void BM_LoadSQLite3Table(benchmark::State& st) {
  Units();
  auto tree = Tree();
  for (auto _ : st) {
    TZvSQLite3Database db(u":memory:");
    // One explicit transaction spares SQLite a commit for every statement.
    db.Execute(u"BEGIN");
    ZvMarshal().LoadSQLite3Table(tree, u"T", &db, u"T");
    db.Execute(u"COMMIT");
  }
  st.counters["rows/s"] = benchmark::Counter(double(st.iterations()) * kRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadSQLite3Table)->Unit(benchmark::kMillisecond);

void BM_SaveSQLite3Table(benchmark::State& st) {
  Units();
  TZvSQLite3Database db(u":memory:");
  db.Execute(u"BEGIN");
  ZvMarshal().LoadSQLite3Table(Tree(), u"T", &db, u"T");
  db.Execute(u"COMMIT");
  for (auto _ : st) {
    auto out = ZvCreateBinaryDataTree();
    ZvMarshal().SaveSQLite3Table(out, u"T", &db, u"T");
    benchmark::DoNotOptimize(out->GetFirstChild());
  }
  st.counters["rows/s"] = benchmark::Counter(double(st.iterations()) * kRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SaveSQLite3Table)->Unit(benchmark::kMillisecond);

}  // namespace
