// The profiler on the job's path: an enter/exit pair while profiling is
// stopped (the normal state of a running system: no lock, no allocation),
// a stopped scope with a class text and a method name, the pair while
// recording into the temporary file behind the write buffer on one and four
// threads, the replay of a recording into a counting output; then the
// statistics: a replay into a statistics output, both regroupings, sorting
// 100,000 entries by each field, writing and reading the session's profiler
// data file, and reading a file whose entries come from many threads.
#include <benchmark/benchmark.h>

#include <atomic>

#include <filesystem>

#include "FileSupport.h"
#include "ProfilerSupport.h"
#include "uHelperTStream.h"
#include "uProfilerFile.h"
#include "uProfilerOutput.h"

namespace {

// The extension over the data store of a running system: a temporary
// file behind the write buffer.
struct TBenchProfiler : TProfilerRig {
  TBenchProfiler() : TProfilerRig(true) {}
};

const UnicodeString kBenchClass = u"TZvObjectSpace", kBenchMethod = u"LoadObject";

void BM_ProfilerPairStopped(benchmark::State& state) {
  TBenchProfiler p;
  IRef<IZvProfiler> prof = p.Ace->GetPCHProfiler();
  for (auto _ : state) {
    prof->EnterProc(kBenchClass, kBenchMethod, nullptr);
    prof->ExitProc(kBenchClass, kBenchMethod, nullptr);
  }
}
BENCHMARK(BM_ProfilerPairStopped);

// A scope while profiling is stopped, as the business objects and the grids
// make theirs: the area profiler, a class text and a method name. The class
// text is held by the caller (a packed class identifier) or made from the
// object's class name, which the scope asks for only when it reports.
const UnicodeString kBenchPackedClsid = u"0ZU8H7VHZ4P1GDTFLQ1K8L0A3W";

class TBenchScoped : public TObject {};

void BM_ProfilerScopeStopped(benchmark::State& state) {
  TBenchProfiler p;
  IRef<IZvProfiler> prof = p.Ace->GetBOProfiler();
  for (auto _ : state) {
    TZvProfilerScope scope(prof, kBenchPackedClsid, u"TDataProtection.IsProtected");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProfilerScopeStopped);

void BM_ProfilerScopeStoppedClassName(benchmark::State& state) {
  TBenchProfiler p;
  IRef<IZvProfiler> prof = p.Ace->GetUserInteractionProfiler();
  TBenchScoped obj;
  for (auto _ : state) {
    TZvProfilerScope scope(prof, [&obj] { return obj.ClassName(); }, u"SaveDataToClipboard");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProfilerScopeStoppedClassName);

void BM_ProfilerScopeStoppedIfEnabled(benchmark::State& state) {
  TBenchProfiler p;
  IRef<IZvProfiler> prof = p.Ace->GetBOProfiler();
  for (auto _ : state) {
    TZvProfilerScope scope(TZvProfilerScope::IfEnabled(prof), kBenchPackedClsid, u"TDataProtection.IsProtected");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ProfilerScopeStoppedIfEnabled);

TBenchProfiler* gBenchShared = nullptr;

void BM_ProfilerPairRecording(benchmark::State& state) {
  if (state.thread_index() == 0) {
    gBenchShared = new TBenchProfiler();
    gBenchShared->Ace->Start();
  }
  // The other threads wait in the framework's barrier before the loop.
  IRef<IZvProfiler> prof;
  for (auto _ : state) {
    if (!prof) prof = gBenchShared->Ace->GetPCHProfiler();
    prof->EnterProc(kBenchClass, kBenchMethod, nullptr);
    prof->ExitProc(kBenchClass, kBenchMethod, nullptr);
  }
  state.counters["bytes/pair"] = 28;
  state.SetItemsProcessed(state.iterations());
  prof = nullptr;
  if (state.thread_index() == 0) {
    delete gBenchShared;
    gBenchShared = nullptr;
  }
}
BENCHMARK(BM_ProfilerPairRecording)->Threads(1)->Iterations(2000000)->UseRealTime();
BENCHMARK(BM_ProfilerPairRecording)->Threads(4)->Iterations(1000000)->UseRealTime();

class TBenchCountingOutput : public TInterfacedObject, public virtual IZvProfilerOutputExport {
 public:
  int64_t Events = 0;
  void Init(int64_t) override {}
  int64_t GetPerformanceFrequency() override { return 1; }
  void EnterProc(const IRef<IZvProfilerMathodCallData>&, int64_t, const IRef<IZvMethodData>&) override { ++Events; }
  void ExitProc(const IRef<IZvProfilerMathodCallData>&, int64_t, const IRef<IZvMethodData>&, uint32_t) override {
    ++Events;
  }
  void Finish() override {}
};

void BM_ProfilerReplay(benchmark::State& state) {
  TBenchProfiler p;
  IRef<IZvProfiler> prof = p.Ace->GetBOProfiler();
  int64_t events = 0;
  for (auto _ : state) {
    state.PauseTiming();
    p.Ace->Start();
    for (int i = 0; i < 1000000; ++i) {
      prof->EnterProc(kBenchClass, kBenchMethod, nullptr);
      prof->ExitProc(kBenchClass, kBenchMethod, nullptr);
    }
    p.Ace->Stop();
    auto out = MakeObj<TBenchCountingOutput>();
    state.ResumeTiming();
    p.Ace->ExportStatistics(out, ogbAreaClassMethod);
    events += out->Events;
  }
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfilerReplay)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

namespace {

// A recording of 1,000,000 enter/exit pairs over 5,000 scopes on 8 threads
// (each pair inside one outer call of its thread) replayed into a
// statistics output, then both regroupings.
struct TBenchSession {
  std::vector<IRef<IZvProfilerMathodCallData>> Scopes;
  TBenchSession() {
    for (int i = 0; i < 5000; ++i)
      Scopes.push_back(MakeObj<TZvProfilerMathodCallData>(i % 3 ? u"BO" : u"PA", u"Class" + IntToStr(i % 50),
                                                          u"Method" + IntToStr(i), static_cast<uint32_t>(i % 8)));
  }
  IRef<TZvProfilerOutputStatistics> Replay(int64_t APairs) {
    auto out = MakeObj<TZvProfilerOutputStatistics>();
    out->Init(1000000000);
    int64_t t = 1;
    for (int th = 0; th < 8; ++th) out->EnterProc(Scopes[static_cast<size_t>(th)], t++, nullptr);
    for (int64_t i = 0; i < APairs; ++i) {
      const auto& s = Scopes[static_cast<size_t>(8 + i % 4992)];
      out->EnterProc(s, t++, nullptr);
      out->ExitProc(s, t++, nullptr, 0);
    }
    out->Finish();
    return out;
  }
};

void BM_ProfilerStatisticsReplay(benchmark::State& state) {
  TBenchSession session;
  for (auto _ : state) {
    auto out = session.Replay(1000000);
    state.PauseTiming();
    out->Dispose();
    state.ResumeTiming();
  }
  state.counters["events/s"] = benchmark::Counter(2e6 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfilerStatisticsReplay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProfilerRegroup(benchmark::State& state) {
  TBenchSession session;
  auto out = session.Replay(1000000);
  for (auto _ : state) {
    auto dest = MakeObj<TZvProfilerOutputStatistics>();
    dest->Init(1000000000);
    out->ExportStatistics(dest, static_cast<TZvOutputGroupBy>(state.range(0)));
    state.PauseTiming();
    dest->Dispose();
    state.ResumeTiming();
  }
  out->Dispose();
}
BENCHMARK(BM_ProfilerRegroup)->Arg(ogbAreaMethod)->Arg(ogbArea)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProfilerSortBy(benchmark::State& state) {
  auto out = MakeObj<TZvProfilerOutputStatistics>();
  out->Init(1000);
  for (int i = 0; i < 100000; ++i) {
    auto call = MakeObj<TZvProfilerMathodCallData>(u"BO", u"C", u"M" + IntToStr(i), static_cast<uint32_t>(i % 8));
    out->RegisterCall(call, ogbAreaClassMethod);
    out->AddCall(call, ogbAreaClassMethod, nullptr, (i * 7919) % 10007, nullptr, nullptr);
  }
  auto field = static_cast<TZvSortField>(state.range(0));
  for (auto _ : state) {
    out->SortBy(field);
    state.PauseTiming();
    out->SetSort(0);
    state.ResumeTiming();
  }
  out->Dispose();
}
BENCHMARK(BM_ProfilerSortBy)->DenseRange(sfMethod, sfThread)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ProfilerFile(benchmark::State& state) {
  TBenchSession session;
  auto out = session.Replay(1000000);
  IRef<IZvProfilerOutput> by[3] = {out, MakeObj<TZvProfilerOutputStatistics>(), MakeObj<TZvProfilerOutputStatistics>()};
  for (int g = 1; g < 3; ++g) {
    by[g]->Init(1000000000);
    out->ExportStatistics(by[g], static_cast<TZvOutputGroupBy>(g));
  }
  TTempFolder dir("olvar-kpbench");
  UnicodeString name = UTF8ToString(dir.Path() + "s.kp");
  TProfilerRig rig;
  if (state.range(0) == 1) ZvWriteProfilerFile(name, by[0], by[1], by[2]);
  int64_t bytes = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      ZvWriteProfilerFile(name, by[0], by[1], by[2]);
    } else {
      IRef<IZvProfilerOutput> back[3];
      ZvReadProfilerFile(name, rig.Ace, back);
      state.PauseTiming();
      for (auto& b : back) ZvDisposeProfilerOutput(b);
      state.ResumeTiming();
    }
    bytes += static_cast<int64_t>(std::filesystem::file_size(U8(name)));
  }
  state.SetBytesProcessed(bytes);
  for (auto& b : by) ZvDisposeProfilerOutput(b);
}
BENCHMARK(BM_ProfilerFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// A profiler data file of N entries, each of a thread of its own: every
// thread is a key of the lists, which the reading sorts by name.
void BM_ProfilerFileManyThreads(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TMemoryStream file;
  TStreamHelper::WriteUTF8String(file, u"Kvor profiler");
  for (int o = 0; o < 3; ++o) {
    TStreamHelper::WriteU8(file, 2);
    TStreamHelper::WriteI64(file, 1000000000);
    TStreamHelper::WriteU8(file, 1);
    TStreamHelper::WriteI32(file, o == 0 ? n : 0);
    for (int i = 0; o == 0 && i < n; ++i) {
      TStreamHelper::WriteU8(file, 1);
      TStreamHelper::WriteU8(file, 2);
      for (const char16_t* text : {u"BO", u"TBench", u"Run"}) TStreamHelper::WriteUTF8String(file, text);
      TStreamHelper::WriteU32(file, static_cast<uint32_t>(i) * 7919u);
      TStreamHelper::WriteI32(file, 1);
      for (int k = 0; k < 3; ++k) TStreamHelper::WriteI64(file, 1000);
      TStreamHelper::WriteU8(file, 1);
      TStreamHelper::WriteI32(file, 0);
      TStreamHelper::WriteI64(file, 0);
      TStreamHelper::WriteU8(file, 0);
    }
  }
  TStreamHelper::WriteUTF8String(file, u"EOF");
  TProfilerRig rig;
  for (auto _ : state) {
    file.SetPosition(0);
    IRef<IZvProfilerOutput> back[3];
    ZvReadProfilerStream(file, u"threads.kp", rig.Ace, back);
    state.PauseTiming();
    for (auto& b : back) ZvDisposeProfilerOutput(b);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ProfilerFileManyThreads)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
