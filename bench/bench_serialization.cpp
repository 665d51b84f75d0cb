// The XML tree on a document of about 20 MB (loading, writing, peak
// memory) and the data tree's binary form on a million nodes of mixed
// values (saving and loading).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "uDataTree.h"
#include "uXMLTree.h"

namespace {

// Kilobytes divided by 1024. The value never falls during the process, so it includes whatever ran
// earlier, the building of the document among it.
long PeakRssMB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024;
}

// Built on the first call and kept for the rest of the process, so both XML benchmarks work on the
// same bytes. Each calls it before its loop, which keeps the building out of the timing.
const TBytes& Document() {
  static TBytes bytes = [] {
    TZvXMLTree t;
    t.NewRootElement(u"Statement");
    for (int i = 0; i < 100000; ++i) {
      // Back to the root first, so that the new Item becomes a sibling of the previous one and not
      // its child.
      t.GoToRootElement();
      t.NewChildElement(u"Item");
      t.SetAttribute(u"id", IntToStr(i));
      t.IncludeElement(u"Date", u"20240131");
      t.IncludeElement(u"Amount", u"-1234.50");
      t.IncludeElement(u"Currency", u"CZK");
      t.IncludeElement(u"CounterAccount", u"123456789/0800");
      t.IncludeElement(u"VariableSymbol", u"2024000123");
      // The & and < have to be escaped on writing and decoded on loading, and the accented letters
      // and the dash take several bytes in UTF-8.
      t.IncludeElement(u"Message", u"Platba za služby – faktura č. 2024/0123 & další <text>");
    }
    t.SetIndented(true);
    TMemoryStream m;
    t.SaveToStream(&m, u"UTF-8");
    return m.Bytes();
  }();
  return bytes;
}

void BM_XMLTreeLoad(benchmark::State& st) {
  const TBytes& doc = Document();
  for (auto _ : st) {
    TZvXMLTree t;
    // A new stream each pass, so that reading starts at the first byte.
    TPointerStream s(doc.data(), doc.size());
    t.LoadFromStream(&s);
    benchmark::DoNotOptimize(t.IsEmpty());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * doc.size()));
  st.counters["peak_MB"] = static_cast<double>(PeakRssMB());
}
BENCHMARK(BM_XMLTreeLoad)->Unit(benchmark::kMillisecond);

// The tree is loaded once outside the loop; only writing it into a fresh memory stream is timed.
void BM_XMLTreeSave(benchmark::State& st) {
  const TBytes& doc = Document();
  TZvXMLTree t;
  TPointerStream s(doc.data(), doc.size());
  t.LoadFromStream(&s);
  for (auto _ : st) {
    TMemoryStream m;
    t.SaveToStream(&m, u"UTF-8");
    benchmark::DoNotOptimize(m.Size());
  }
  // The rate counts the size of the source document, not of the stream just written.
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * doc.size()));
}
BENCHMARK(BM_XMLTreeSave)->Unit(benchmark::kMillisecond);

// Each pass adds one R node with eight children, nine nodes in all, one child for each kind of
// value.
IRef<IZvDataTreeNode> MixedTree() {
  auto root = ZvCreateBinaryDataTree();
  for (int i = 0; i < 100000; ++i) {
    auto r = root->AddChild(u"R");
    r->AddChild(u"I")->SetAsInteger(i);
    // From i = 1 on the value needs more than 32 bits: 1 << 33 is 8589934592.
    r->AddChild(u"L")->SetAsInt64(int64_t(i) << 33);
    r->AddChild(u"F")->SetAsFloat(i * 0.25);
    r->AddChild(u"B")->SetAsBoolean(i & 1);
    r->AddChild(u"S")->SetAsString(u"text");
    // Unlike S above, this text has letters outside ASCII.
    r->AddChild(u"U")->SetAsString(u"žluťoučký");
    r->AddChild(u"D")->SetAsData(TBytes(16, 7));
    r->AddChild(u"G")->SetAsString(u"");
    r->WriteIntegerAttribute(u"n", i, -1);
  }
  return root;  // 900,001 nodes plus 100,000 attributes
}

void BM_DataTreeSave(benchmark::State& st) {
  auto root = MixedTree();
  int64_t bytes = 0;
  for (auto _ : st) {
    TMemoryStream m;
    root->SaveToStream(m);
    // Kept outside the loop because the stream is gone after each pass; the tree doesn't change,
    // so the last size stands for all.
    bytes = m.Size();
  }
  st.SetBytesProcessed(st.iterations() * bytes);
}
BENCHMARK(BM_DataTreeSave)->Unit(benchmark::kMillisecond);

void BM_DataTreeLoad(benchmark::State& st) {
  TMemoryStream m;
  // The tree is a temporary, freed after saving; the loop reads just the bytes in m.
  MixedTree()->SaveToStream(m);
  for (auto _ : st) {
    auto n = ZvCreateBinaryDataTree();
    // Saving, and each load, leaves the position at the end; without the rewind there would be
    // nothing to read.
    m.SetPosition(0);
    n->LoadFromStream(m);
  }
  st.SetBytesProcessed(st.iterations() * m.Size());
}
BENCHMARK(BM_DataTreeLoad)->Unit(benchmark::kMillisecond);

}  // namespace
