// Loading and saving a statement-sized document (100,000 rows, about
// 20 MB) through the cursor document; the reference is libxml2's
// streaming reader on the same file.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "uXML.h"

namespace {

// Builds one large statement in memory, then times loading it, saving it and reading it with an
// outside tool. Statement makes the bytes on its first call and keeps them in a static, so the
// benchmarks work on the same input and fetch it before their timed loops. The load and save runs
// also report the process's peak memory.
const TBytes& Statement() {
  static TBytes bytes = [] {
    auto d = ZvCreateXMLDOMDocument();
    d->CreateEmpty(u"KVOR-VQ-BankStatement", u"");
    d->CreateChildElement(u"Statement");
    d->AddChildElementWithText(u"Account", u"CZ6508000000192000145399");
    for (int i = 0; i < 100000; ++i) {
      // The clone is a second cursor on the same document: it moves down into the new Item, while
      // d stays on Statement, ready for the next row.
      auto row = d->Clone();
      row->CreateChildElement(u"Item");
      row->SetAttributeValue(u"id", IntToStr(i));
      row->AddChildElementWithText(u"Date", u"20240131");
      row->AddChildElementWithText(u"Amount", u"-1234.50");
      row->AddChildElementWithText(u"Currency", u"CZK");
      row->AddChildElementWithText(u"CounterAccount", u"123456789/0800");
      row->AddChildElementWithText(u"VariableSymbol", u"2024000123");
      row->AddChildElementWithText(u"Message", u"Platba za služby – faktura č. 2024/0123");
    }
    TBytes b;
    d->SaveToBytes(b, 65001);
    return b;
  }();
  return bytes;
}

long PeakRssMB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Linux gives ru_maxrss in kilobytes. It is a high-water mark for the whole process, so a later
  // benchmark also shows the peak of earlier ones.
  return ru.ru_maxrss / 1024;
}

void BM_Load(benchmark::State& state) {
  const TBytes& in = Statement();
  for (auto _ : state) {
    auto d = ZvCreateXMLDOMDocument();
    d->LoadFromBytes(in, true);
    benchmark::DoNotOptimize(d->GetElementCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  state.counters["MB"] = static_cast<double>(in.size()) / 1e6;
  state.counters["peakRSS_MB"] = static_cast<double>(PeakRssMB());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  auto d = ZvCreateXMLDOMDocument();
  d->LoadFromBytes(Statement(), true);
  size_t n = 0;
  for (auto _ : state) {
    TBytes out;
    d->SaveToBytes(out, static_cast<int>(state.range(0)));
    // The same document and argument give the same size each time, so the last n stands for all
    // iterations.
    n = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
  state.counters["peakRSS_MB"] = static_cast<double>(PeakRssMB());
}
BENCHMARK(BM_Save)->Arg(65001)->Arg(1200)->Arg(1250)->Unit(benchmark::kMillisecond);

// libxml2's streaming reader over the same file, process start included.
void BM_XmllintStreamReference(benchmark::State& state) {
  const TBytes& in = Statement();
  std::string file = "/tmp/olvar_bench_xml.xml";
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(in.data(), 1, in.size(), f);
    std::fclose(f);
  }
  std::string cmd = "xmllint --stream --noout " + file;
  for (auto _ : state)
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("xmllint failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * in.size()));
  std::remove(file.c_str());
}
// The parsing runs in a child process, whose CPU time the benchmark doesn't count, so wall time is
// the figure to use.
BENCHMARK(BM_XmllintStreamReference)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
