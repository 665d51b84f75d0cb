// Streaming 10,000 parameters of mixed types out and back in.
#include <benchmark/benchmark.h>

#include "UnitInit.h"
#include "uParams.h"

namespace {

// The kind follows i % 6. 10000 = 6 * 1666 + 4, so the first four kinds occur 1667 times and the
// last two 1666 times.
void Fill(TZvParameters& list) {
  for (int i = 0; i < 10000; ++i) {
    UnicodeString name = u"Param" + IntToStr(i);
    switch (i % 6) {
      case 0: list.New<TZvIntegerParameter>(name)->SetAsInteger(i * 37); break;
      case 1: list.New<TZvStringParameter>(name)->SetAsString(u"hodnota č. " + IntToStr(i)); break;
      case 2: list.New<TZvFloatParameter>(name)->SetAsFloat(i / 7.0); break;
      case 3: list.New<TZvBooleanParameter>(name)->SetAsBoolean(i & 1); break;
      case 4: list.New<TZvCurrencyParameter>(name)->SetAsInteger(i); break;
      // A nested list with a single date in it, so streaming also has to go down a level.
      default: list.New<TZvParameters>(name)->New<TZvDateTimeParameter>(u"d")->SetAsDateTime(45000 + i); break;
    }
  }
}

void BM_ParametersRoundTrip(benchmark::State& state) {
  InitializeUnits();
  TZvParameters list;
  Fill(list);
  size_t bytes = 0;
  for (auto _ : state) {
    TBytes b = list.SaveToBytes();
    // A new list each turn, so loading always starts from an empty one; its construction and
    // destruction are timed too.
    TZvParameters back;
    back.LoadFromBytes(b);
    bytes = b.size();
    benchmark::DoNotOptimize(back.Count());
  }
  state.counters["blob_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ParametersRoundTrip)->Unit(benchmark::kMillisecond);

void BM_FastFindLookup(benchmark::State& state) {
  InitializeUnits();
  TZvParameters list;
  Fill(list);
  // Obtained once before the loop, so only the lookups are timed.
  IRef<TZvParameters::IZvFastFind> ff = list.FastFind();
  for (auto _ : state) {
    TZvParameter* p = nullptr;
    // The last name Fill adds, a boolean since 9999 % 6 = 3. A search from the front of the list
    // would have to pass all the others first.
    ff->Find(u"Param9999", p);
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_FastFindLookup);

}  // namespace
