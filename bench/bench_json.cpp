// Parsing and printing a large JSON document (100,000 records, about
// 14 MB of text) through the framework's JSON value.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "iJSONSuperObjectFactory.h"

namespace {

// Times parsing JSON from bytes and printing it back to text. Both benchmarks take their input
// from Document, which builds it on the first call and keeps it for the life of the process; they
// call it ahead of their loops, so building is never timed.
const TBytes& Document() {
  static TBytes bytes = [] {
    std::string s = "{\"rows\":[";
    for (int i = 0; i < 100000; ++i) {
      if (i) s += ',';
      // The doubled backslashes leave real JSON escapes in the text, so the parser has to decode
      // them.
      s += "{\"id\":" + std::to_string(i) +
           ",\"account\":\"CZ6508000000192000145399\",\"amount\":-1234.5,\"booked\":true,"
           "\"message\":\"Platba za slu\\u017eby \\/ faktura 2024\\/0123\",\"tags\":[1,2,3],\"note\":null}";
    }
    s += "]}";
    return TBytes(s.begin(), s.end());
  }();
  return bytes;
}

void BM_Parse(benchmark::State& state) {
  const TBytes& in = Document();
  for (auto _ : state) {
    auto v = CFxJSONSuperObjectFactory::ParseBytes(in, true, true, nullptr);
    benchmark::DoNotOptimize(v.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(in.size()));
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Linux reports the peak in kilobytes; it covers the whole process and never falls, so earlier
  // benchmarks count too.
  state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss / 1024);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Print(benchmark::State& state) {
  auto v = CFxJSONSuperObjectFactory::ParseBytes(Document(), true, true, nullptr);
  // Argument 0 prints without indentation, 1 with it.
  const bool indent = state.range(0) != 0;
  size_t n = 0;
  for (auto _ : state) {
    UnicodeString text = v->AsJson(indent, true);
    n = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}
BENCHMARK(BM_Print)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
