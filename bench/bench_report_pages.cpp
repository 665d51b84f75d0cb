// The report printer's page stream: appending and fetching 1,000 pages of
// about 50 KB (a report page of texts and rectangles) with and without
// compression (pages/s, MB/s), saving and loading that file, and the page
// coder alone (MB/s both ways).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "Metafile.h"
#include "QRPrntr.h"

namespace {

// Measures storing and fetching report pages, using one drawn page as the unit of work. BenchPage
// draws it once, and Fill puts kPages copies into a list. Rates turns page counts into throughput
// for the append, fetch and file cases. BM_Coder leaves the list out and runs the page's bytes
// through TQRCompress alone. In the list cases, argument 1 turns compression on and 0 turns it
// off.
constexpr int kPages = 1000;

// About 50 KB of records: texts with their spacing and alternating boxes.
const TMetafile& BenchPage() {
  // Built on first use and kept for the life of the process, so the returned reference stays valid
  // and the drawing is paid for once.
  static TMetafile* m = [] {
    auto* page = new TMetafile;
    page->SetWidth(16800);
    page->SetHeight(23760);
    TMetafileCanvas c(*page, nullptr);
    c.Font.SetName(u"Liberation Sans");
    c.Font.SetHeight(-96);
    c.Brush.SetStyle(bsClear);
    // Six columns: the last text, i = 159, lands in column 3 of row 26, at 8200, 10280, inside the
    // 16800 x 23760 page.
    for (int i = 0; i < 160; ++i) c.TextOut(400 + (i % 6) * 2600, 400 + (i / 6) * 380, u"Položka 12345,67 Kč");
    c.Brush.SetStyle(bsSolid);
    for (int i = 0; i < 280; ++i) {
      c.Brush.SetColor(i % 2 ? clWhite : clSilver);
      c.Rectangle(Rect(300 + (i % 10) * 1600, 300 + (i / 10) * 380, 1800 + (i % 10) * 1600, 600 + (i / 10) * 380));
    }
    return page;
  }();
  return *m;
}

void Fill(TQRPageList& AList, bool ACompressed) {
  // Set before the first AddPage, so all pages of the list are stored the same way.
  AList.SetCompression(ACompressed);
  AList.SetStream(new TQRStream(QRDefaultMemoryLimit));
  TMetafile page;
  // The cast only satisfies Assign's parameter; the source page is shared by all benchmarks and
  // must stay unchanged.
  page.Assign(const_cast<TMetafile*>(&BenchPage()));
  for (int i = 0; i < kPages; ++i) AList.AddPage(&page);
}

// APages is the total over all iterations, as kIsRate divides by the elapsed time. Bytes are
// counted at the plain page size even when the list compresses, which keeps the MB/s of both modes
// comparable.
void Rates(benchmark::State& state, double APages) {
  double bytes = APages * static_cast<double>(BenchPage().Bytes().size());
  state.counters["pages/s"] = benchmark::Counter(APages, benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
}

void BM_AppendPages(benchmark::State& state) {
  bool compressed = state.range(0) != 0;
  for (auto _ : state) {
    TQRPageList list;
    Fill(list, compressed);
    benchmark::DoNotOptimize(list.PageCount());
  }
  Rates(state, double(kPages) * state.iterations());
  state.counters["page bytes"] = static_cast<double>(BenchPage().Bytes().size());
}
BENCHMARK(BM_AppendPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FetchPages(benchmark::State& state) {
  TQRPageList list;
  Fill(list, state.range(0) != 0);
  for (auto _ : state)
    for (int i = 1; i <= kPages; ++i) delete list.GetPage(i);
  // Pages are numbered from 1, and each GetPage result is deleted by the loop, or 1,000 pages
  // would leak per iteration.
  Rates(state, double(kPages) * state.iterations());
  state.counters["stream MB"] = static_cast<double>(list.Stream()->Size()) / 1e6;
}
BENCHMARK(BM_FetchPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoad(benchmark::State& state) {
  // The process id keeps two runs at the same time from writing the same file.
  std::string path = "/tmp/bench_report_pages-" + std::to_string(::getpid()) + ".qrp";
  TQRPageList list;
  Fill(list, state.range(0) != 0);
  TQRPrinter printer(nullptr);
  for (auto _ : state) {
    list.SaveToFile(U16(path));
    printer.Load(U16(path));
    benchmark::DoNotOptimize(printer.PageCount());
  }
  Rates(state, double(kPages) * state.iterations());
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveAndLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Coder(benchmark::State& state) {
  const std::vector<uint8_t>& plain = BenchPage().Bytes();
  TMemoryStream coded;
  {
    // This coder is destroyed at the end of the block, before the coded stream is read.
    TQRCompress c(&coded, true);
    for (uint8_t b : plain) c.Compress(b);
  }
  bool compress = state.range(0) != 0;
  std::vector<uint8_t> out(plain.size());
  for (auto _ : state) {
    if (compress) {
      TMemoryStream s;
      TQRCompress c(&s, true);
      for (uint8_t b : plain) c.Compress(b);
      benchmark::DoNotOptimize(s.Size());
    } else {
      // Each expansion must start at the first coded byte; without the rewind the second iteration
      // would begin where the first stopped.
      coded.SetPosition(0);
      TQRCompress c(&coded, false);
      // The size of out, equal to the plain size, decides how many bytes are expanded; the loop
      // looks for no end mark.
      for (auto& b : out) c.Expand(b);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["MB/s"] =
      benchmark::Counter(double(plain.size()) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
  // Coded size over plain size: 0.25 would mean a page shrunk to a quarter.
  state.counters["ratio"] = double(coded.Size()) / double(plain.size());
}
BENCHMARK(BM_Coder)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
