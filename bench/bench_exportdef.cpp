// Export definitions: an export of 100,000 rows of a memory table with five
// results (three data-set fields, two expressions) and one group, as plain
// text and as XML, in UTF-8 and in code page 1250 (rows/s, bytes/s); as the
// floor the same bytes written straight to a memory stream, one row's worth
// per write; and GetUsedFields over a definition of 200 nodes.
#include <benchmark/benchmark.h>

#include <memory>

#include "ExportDefinitionSupport.h"
#include "RxMemDS.h"
#include "UnitInit.h"
#include "iAppContext.h"
#include "uRepChnl.h"

namespace {

// This is both the size of the table and the divisor of the per-row figures, including the chunk
// size in BM_ExportFloor.
constexpr int kRows = 100000;

struct TBenchWorld {
  TBenchWorld() {
    InitializeUnits();
    if (!ZvQueryExtension<IZvRepChnlACe>(AppContext())) ZvRegisterReportChannels(AppContext());
    // No object space is passed: the expressions here refer only to fields of the data set.
    channel = ZvGetExtension<IZvRepChnlACe>(AppContext())->CreateChannel(nullptr);
    table = std::make_unique<TRxMemoryData>(nullptr);
    table->SetName(u"Rows");
    table->FieldDefs().Add(u"G", ftInteger);
    table->FieldDefs().Add(u"A", ftInteger);
    table->FieldDefs().Add(u"B", ftFloat);
    table->FieldDefs().Add(u"C", ftWideString, 20);
    table->Open();
    for (int i = 0; i < kRows; ++i) {
      table->Append();
      // G is i / 100 in integers, so rows 0 to 99 get 0 and the last hundred get 999: 1,000
      // groups. Equal values lie next to each other, as a group band that watches for a change of
      // value needs.
      table->FieldByName(u"G")->SetAsInteger(i / 100);
      table->FieldByName(u"A")->SetAsInteger(i);
      table->FieldByName(u"B")->SetAsFloat(i * 0.25);
      table->FieldByName(u"C")->SetAsString(u"Řádek " + IntToStr(i));
      table->Post();
    }
  }
  UnicodeString channel;
  std::unique_ptr<TRxMemoryData> table;
};

// The table and its cursor are shared by all the benchmarks, so code that reads the rows cannot
// count on the cursor's position; RunOnce rewinds it for this reason.
TBenchWorld& World() {
  static TBenchWorld world;
  return world;
}

// Creates a node without an owner, puts it under AParent and hands it back for further setup. With
// the defaults the node is plain text and has no name.
template <class T>
T* Add(TZvHierarchicalComponent* AParent, TZvItemExportKind AKind = iekPlainText, const UnicodeString& AName = u"") {
  auto* node = new T(nullptr);
  AParent->Add(node);
  node->SetItemKind(AKind);
  node->SetItemName(AName);
  return node;
}

// The definition: a band over the rows, a group every 100 rows, five results.
std::unique_ptr<TTestExportDefinition> NewDefinition(bool AXML, TZvExportEncodingType AEncoding) {
  TBenchWorld& w = World();
  auto def = std::make_unique<TTestExportDefinition>(nullptr);
  def->SetChannel(w.channel);
  def->SetEncoding(AEncoding);
  // The definition gets a bare pointer to the table, which stays valid because the world is
  // static. The name "Rows" is the key that SetDatasetName and expressions such as [Rows.G] use,
  // so it must be the same in all of them.
  def->Provider.Items.push_back({{u"Rows", u"Řádky", u"", u""}, w.table.get()});
  const TZvItemExportKind tag = AXML ? iekXMLTag : iekPlainText;
  auto* band = Add<TZvExportableTableBand>(def.get(), tag, u"Rows");
  band->SetDatasetName(u"Rows");
  auto* group = Add<TZvExportableGroupBand>(band);
  group->SetExpression(u"[Rows.G]");
  // The header and footer go under the group, while the row below goes directly under the band as
  // the group's sibling.
  Add<TZvExportableText>(Add<TZvExportableGroupHeaderBand>(group), tag, u"Group")->SetText(u"Skupina");
  Add<TZvExportableText>(Add<TZvExportableGroupFooterBand>(group), tag, u"End")->SetText(u"Konec");
  auto* row = Add<TZvExportableText>(band, tag, u"Row");
  // Each field name serves twice, as the item name and as the data field.
  for (const char16_t* f : {u"A", u"B", u"C"}) {
    auto* db = Add<TZvExportableDbText>(row, tag, f);
    db->SetDatasetName(u"Rows");
    db->SetFieldName(f);
    // Only plain text gets a width; in XML the tags already separate the values.
    if (!AXML) db->SetWidth(12);
  }
  Add<TZvExportableExpression>(row, tag, u"D")->SetExpression(u"[Rows.A] * 2");
  auto* last = Add<TZvExportableExpression>(row, tag, u"E");
  last->SetExpression(u"[Rows.B] + 1");
  // Exactly one of these two flags is set. In plain text it is on E, the last result of the row;
  // in XML it is on the enclosing Row item.
  last->SetCRLF(!AXML);
  row->SetCRLF(AXML);
  return def;
}

// Performs one whole export and returns a copy of its bytes, which does not change when the stream
// is used again.
std::string RunOnce(TTestExportDefinition& ADef, TMemoryStream& AStream) {
  // The previous export has moved the shared cursor, so it is put back to the first row, and the
  // stream is emptied so that its size is that of this run alone.
  World().table->First();
  AStream.SetSize(0);
  // Prepare and UnPrepare bracket each export, so their cost is counted in BM_Export.
  ADef.Prepare();
  ADef.Export(&AStream, epRows);
  ADef.UnPrepare();
  return std::string(AStream.Bytes().begin(), AStream.Bytes().end());
}

void BM_Export(benchmark::State& state) {
  const bool xml = state.range(0) != 0;
  const auto encoding = state.range(1) != 0 ? eeWINDOWS_1250 : eeUTF_8;
  auto def = NewDefinition(xml, encoding);
  TMemoryStream m;
  size_t bytes = 0;
  for (auto _ : state) {
    // The definition and the data do not change between passes, so the size of the last export
    // times the iterations gives the total below.
    bytes = RunOnce(*def, m).size();
    benchmark::DoNotOptimize(m.Memory());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
  state.SetLabel(std::string(xml ? "XML" : "plain") + (encoding == eeUTF_8 ? " UTF-8" : " cp1250") + ", " +
                 std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_Export)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// The floor: the export's bytes written straight, one row's share per write.
void BM_ExportFloor(benchmark::State& state) {
  // The argument chooses plain text or XML; the encoding is UTF-8 in both cases. The export itself
  // runs once, before the timing starts.
  auto def = NewDefinition(state.range(0) != 0, eeUTF_8);
  TMemoryStream m;
  const std::string bytes = RunOnce(*def, m);
  // The division rounds down, so the remainder takes extra writes: 5,000,070 bytes give chunks of
  // 50, and the 70 bytes left need two more writes, of 50 and 20. The export must have at least
  // kRows bytes, because a chunk of 0 would never move the loop forward.
  const size_t chunk = bytes.size() / kRows;
  for (auto _ : state) {
    TMemoryStream out;
    for (size_t at = 0; at < bytes.size(); at += chunk)
      out.WriteBuffer(bytes.data() + at, static_cast<int64_t>(std::min(chunk, bytes.size() - at)));
    benchmark::DoNotOptimize(out.Memory());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ExportFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// GetUsedFields over a band with 199 results, each with a condition.
void BM_GetUsedFields(benchmark::State& state) {
  TTestExportDefinition def(nullptr);
  def.SetChannel(World().channel);
  def.Provider.Items.push_back({{u"Rows", u"Řádky", u"", u""}, World().table.get()});
  auto* band = Add<TZvExportableTableBand>(&def);
  band->SetDatasetName(u"Rows");
  for (int i = 0; i < 199; ++i) {
    auto* e = Add<TZvExportableExpression>(band);
    // The number makes each expression text different. The three settings of a node name different
    // fields in different places: A in the expression, B in the condition and C in the script.
    e->SetExpression(u"[Rows.A] + " + IntToStr(i));
    e->SetCondition(u"Rows.B > 1");
    e->SetBeforeScript(u"x := Rows.C;\r\ny := 1");
  }
  TStringList names;
  names.Add(u"Rows");
  for (auto _ : state) {
    // A fresh list on each pass keeps the names found earlier from affecting the next call.
    TStringList used;
    def.GetUsedFields(&names, &used);
    benchmark::DoNotOptimize(used.Count());
  }
  // The 200 are the band and its 199 expressions; the definition itself is not counted.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_GetUsedFields)->Unit(benchmark::kMicrosecond);

}  // namespace
