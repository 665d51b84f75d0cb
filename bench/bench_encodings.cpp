// Conversions between UTF-16 and the code pages of bank files, on a 1 MB
// text of Czech prose (mostly ASCII with diacritics, as statements are).
#include <benchmark/benchmark.h>

#include "UnitInit.h"
#include "iZRLEncodings.h"

namespace {

const UnicodeString& Text() {
  static const UnicodeString text = [] {
    const UnicodeString line = u"Platba za fakturu č. 2024-117, Příliš žluťoučký kůň úpěl ďábelské ódy; VS 1234567890\r\n";
    UnicodeString t;
    while (t.size() < (1u << 20)) t += line;
    t.resize(1u << 20);
    return t;
  }();
  return text;
}

void Encode(benchmark::State& state) {
  InitializeUnits();
  auto enc = ZRLEncoding::NewEncoding(static_cast<int>(state.range(0)));
  const UnicodeString& text = Text();
  for (auto _ : state) benchmark::DoNotOptimize(enc->GetBytes(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void Decode(benchmark::State& state) {
  InitializeUnits();
  auto enc = ZRLEncoding::NewEncoding(static_cast<int>(state.range(0)));
  const TBytes bytes = enc->GetBytes(Text());
  for (auto _ : state) benchmark::DoNotOptimize(enc->GetString(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

}  // namespace

// Throughput counts characters (encode) or bytes (decode): 1 MiB either way.
BENCHMARK(Encode)->Arg(1250)->Arg(852)->Arg(895)->Arg(65001)->Unit(benchmark::kMillisecond);
BENCHMARK(Decode)->Arg(1250)->Arg(852)->Arg(895)->Arg(65001)->Unit(benchmark::kMillisecond);
