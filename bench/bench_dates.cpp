// The number and date texts every statement line goes through: amounts to
// and from their interchange text, and statement dates through the
// tolerant date reader and the compact form.
#include <benchmark/benchmark.h>

#include "iDateTime.h"
#include "uCoreFunc.h"

static void BM_FloatToIBStr(benchmark::State& state) {
  double v = -1234.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ZvFloatToIBStr(v));
    v += 0.01;
  }
}
BENCHMARK(BM_FloatToIBStr);

static void BM_IBStrToFloat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ZvIBStrToFloat(u"-1234.56"));
}
BENCHMARK(BM_IBStrToFloat);

static void BM_FormatFloatAmount(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CFxFloat::FormatFloat(u"#,##0.00", 1234567.891, u","));
}
BENCHMARK(BM_FormatFloatAmount);

static void BM_RoundAndCompare(benchmark::State& state) {
  double v = 2.345;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CFxFloat::Equal6(CFxFloat::Round(v, ctArithmetic, 2), 2.35));
    v += 1e-9;
  }
}
BENCHMARK(BM_RoundAndCompare);

static void BM_DateReaderAligned(benchmark::State& state) {
  TDateTime d;
  for (auto _ : state) benchmark::DoNotOptimize(CFxDateTime::TryStrToDateFmt(u"dd.mm.yyyy", u"15.03.2024", d));
}
BENCHMARK(BM_DateReaderAligned);

static void BM_DateReaderFreeScan(benchmark::State& state) {
  TDateTime d;
  for (auto _ : state) benchmark::DoNotOptimize(CFxDateTime::TryStrToDateFmt(u"dd.mm.yyyy", u"1.2.2024", d));
}
BENCHMARK(BM_DateReaderFreeScan);

static void BM_CompactDate(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ZvDateToStr(ZvStrToDate(u"20240131")));
}
BENCHMARK(BM_CompactDate);
