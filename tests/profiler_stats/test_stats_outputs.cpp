// Statistics outputs: replays of scripted recordings, regrouping, the
// output's stream form and the profiler data file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "FileSupport.h"
#include "ProfilerSupport.h"
#include "uHelperTStream.h"
#include "uProfilerFile.h"
#include "uProfilerOutput.h"

namespace {

using TOutputRow = std::tuple<uint32_t, std::string, int32_t, int64_t, int64_t, size_t>;

// Every entry as (thread, method, calls, total, own, children).
std::vector<TOutputRow> OutputRows(IZvMethodsList& L) {
  std::vector<TOutputRow> r;
  for (int i = 0; i < L.GetCount(); ++i) {
    auto e = L.GetItem(i);
    r.emplace_back(e->GetMethodCallData()->GetThreadID(), S8(e->GetMethodCallData()->GetMethod()),
                   e->GetNumberOfCalls(), e->GetSpendTime(), e->GetOwnSpendTime(),
                   static_cast<size_t>(e->GetChildrenCalls()->GetCount()));
  }
  return r;
}

struct StatsOutputs : ::testing::Test {
  IRef<TZvProfilerOutputStatistics> out = MakeObj<TZvProfilerOutputStatistics>();
  StatsOutputs() { out->Init(1000); }
  ~StatsOutputs() override { out->Dispose(); }
};

TEST_F(StatsOutputs, Replays) {
  struct {
    std::vector<TProfilerReplayEvent> Events;
    std::vector<TOutputRow> Rows;
  } cases[] = {
      {{{1, true, "BO/X/A", 100}, {1, true, "BO/X/B", 110}, {1, false, "BO/X/B", 130}, {1, false, "BO/X/A", 160}},
       {{1, "A", 1, 60, 40, 1}, {1, "B", 1, 20, 20, 0}}},
      {{{1, true, "BO/X/A", 100}, {2, true, "BO/X/A", 100}, {1, true, "BO/X/B", 110}, {2, true, "BO/X/B", 110},
        {1, false, "BO/X/B", 130}, {2, false, "BO/X/B", 130}, {1, false, "BO/X/A", 160}, {2, false, "BO/X/A", 160}},
       {{1, "A", 1, 60, 40, 1}, {2, "A", 1, 60, 40, 1}, {1, "B", 1, 20, 20, 0}, {2, "B", 1, 20, 20, 0}}},
      // An exit without an open call lasts from the first entry.
      {{{1, true, "BO/X/A", 100}, {1, false, "BO/X/A", 120}, {1, false, "BO/X/C", 150}},
       {{1, "A", 1, 20, 20, 0}, {1, "C", 1, 50, 50, 0}}},
      // An exit of B while A is innermost closes A.
      {{{1, true, "BO/X/A", 100}, {1, false, "BO/X/B", 105}}, {{1, "A", 1, 5, 5, 0}}},
      // Open at the end: closed innermost first up to the largest counter.
      {{{1, true, "BO/X/A", 100}, {1, true, "BO/X/B", 110}, {1, true, "BO/X/C", 125}},
       {{1, "A", 1, 25, 10, 1}, {1, "B", 1, 15, 15, 1}, {1, "C", 1, 0, 0, 0}}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    auto o = MakeObj<TZvProfilerOutputStatistics>();
    o->Init(1000);
    ProfilerReplay(*o, c.Events);
    EXPECT_EQ(OutputRows(*o), c.Rows);
    if (c.Events.empty()) { EXPECT_EQ(o->GetStartPerfCntr(), 0); }
    o->Dispose();
  }
}

TEST_F(StatsOutputs, Regrouping) {
  ProfilerReplay(*out, {{1, true, "BO/X/A", 100},
                        {1, true, "PA/Y/B", 110},
                        {1, false, "PA/Y/B", 130},
                        {1, false, "BO/X/A", 160},
                        {1, true, "BO/Z/C", 200},
                        {1, false, "BO/Z/C", 205},
                        {2, true, "BO/X/A", 300},
                        {2, false, "BO/X/A", 303}});
  auto byArea = MakeObj<TZvProfilerOutputStatistics>();
  byArea->Init(1000);
  out->ExportStatistics(byArea, ogbArea);
  std::vector<std::string> rows;
  for (int i = 0; i < byArea->GetCount(); ++i) {
    auto e = byArea->GetItem(i);
    rows.push_back(std::to_string(e->GetMethodCallData()->GetThreadID()) + S8(e->GetMethodCallData()->GetArea()) + " " +
                   std::to_string(e->GetNumberOfCalls()) + " " + std::to_string(e->GetSpendTime()) + " " +
                   std::to_string(e->GetMinCall()) + " " + std::to_string(e->GetMaxCall()) + " " +
                   std::to_string(e->GetChildrenCalls()->GetCount()));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1BO 2 65 5 60 1", "1PA 1 20 20 20 0", "2BO 1 3 3 3 0"}));
  EXPECT_EQ(byArea->GetItem(0)->GetOwnSpendTime(), 45);
  byArea->Dispose();
  // A thread key selected on the source limits the export.
  out->SetSelectKey(2);
  auto only = MakeObj<TZvProfilerOutputStatistics>();
  only->Init(1000);
  out->ExportStatistics(only, ogbAreaMethod);
  EXPECT_EQ(only->GetCount(), 1);
  only->Dispose();
}

TEST_F(StatsOutputs, Failures) {
  auto bare = MakeObj<TZvProfilerOutputStatistics>();
  auto call = MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"Y", 1);
  try {
    bare->RegisterCall(call, ogbAreaClassMethod);
    ADD_FAILURE();
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message().rfind(u"ProfilerOutput not initialized", 0), 0u);
  }
  EXPECT_RAISES(out->AddCall(call, ogbAreaClassMethod, nullptr, 5, nullptr, nullptr), EProfiler,
                u"Profiling data consistency error.");
  bare->Dispose();
}

TEST_F(StatsOutputs, StreamFormVersions) {
  TMemoryStream v1(TBytes{1, 1, 0, 0, 0, 0});
  out->LoadFromStream(v1);
  EXPECT_EQ(out->GetPerformanceFrequency(), 1000);
  TMemoryStream v3(TBytes{3, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
  EXPECT_RAISES(out->LoadFromStream(v3), EProfilerDataVersion, u"Data nejsou konzistentní.");
}

// An extension with a memory store, profiling stopped, for the file tests.
struct StatsFile : ::testing::Test {
  TTempFolder dir{"olvar-kp"};
  TProfilerRig rig;
  IRef<TZvProfilerACe>& ace = rig.Ace;
  TProfilerMemoryStore* store = rig.Memory();
  std::string Name(const char* AName) const { return dir.Path() + AName; }
  std::string Read(IRef<IZvProfilerOutput> (&AOut)[3], const std::string& AFile) {
    try {
      ZvReadProfilerFile(UTF8ToString(AFile), ace, AOut);
    } catch (const EProfiler& e) {
      return S8(e.Message());
    } catch (const EReadError& e) {
      return "read error";
    }
    return "";
  }
};

TEST_F(StatsFile, EmptySessionFile) {
  ace->Start();
  ace->GetBOProfiler()->EnterProc(u"X", u"Y", nullptr);
  ace->Stop();
  ace->Start();
  ace->Stop();
  store->Clear();
  std::string f = Name("empty.kp");
  CFxProfilerOutputStatistic::SaveToFile(ace, UTF8ToString(f));
  std::string bytes = ReadFile(f);
  std::string expected = std::string("\x0D\0\0\0", 4) + "Kvor profiler";
  for (int i = 0; i < 3; ++i) expected += std::string("\x02\x00\xCA\x9A\x3B\0\0\0\0\x01\0\0\0\0", 14);
  expected += std::string("\x03\0\0\0", 4) + "EOF";
  EXPECT_EQ(bytes.size(), 66u);
  EXPECT_EQ(bytes, expected);
  IRef<IZvProfilerOutput> outs[3];
  EXPECT_EQ(Read(outs, f), "");
  for (auto& o : outs) {
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetPerformanceFrequency(), 1000000000);
    EXPECT_EQ(Supports<IZvMethodsList>(o)->GetCount(), 0);
    ZvDisposeProfilerOutput(o);
  }
}

TEST_F(StatsFile, SessionRoundTrip) {
  TProfilerSeams seams;
  TProfilerSeams::Now = 100;
  TProfilerSeams::Step = 7;
  ace->Start();
  IRef<IZvProfiler> p = ace->GetBOProfiler(), q = ace->GetPSAProfiler();
  p->EnterProc(u"X", u"A", nullptr);
  q->EnterProc(u"Y", u"B", nullptr);
  q->ExitProc(u"Y", u"B", nullptr);
  p->ExitProc(u"X", u"A", nullptr);
  ace->Stop();
  std::string f = Name("s.kp"), g = Name("t.kp");
  CFxProfilerOutputStatistic::SaveToFile(ace, UTF8ToString(f));
  EXPECT_EQ(store->Stream->GetSize(), 0);
  IRef<IZvProfilerOutput> outs[3];
  ASSERT_EQ(Read(outs, f), "");
  EXPECT_EQ(Supports<IZvMethodsList>(outs[0])->GetCount(), 2);
  EXPECT_EQ(Supports<IZvMethodsList>(outs[2])->GetCount(), 2);
  ZvWriteProfilerFile(UTF8ToString(g), outs[0], outs[1], outs[2]);
  EXPECT_EQ(ReadFile(g), ReadFile(f));
  for (auto& o : outs) ZvDisposeProfilerOutput(o);
  // A failed save leaves the existing file as it was.
  std::string before = ReadFile(f);
  EXPECT_THROW(ZvSaveProfilerFileWhole(UTF8ToString(f),
                                       [](TStream& S) {
                                         std::string junk(100, 'x');
                                         S.WriteBuffer(junk.data(), 100);
                                         throw EWriteError(u"Stream write error");
                                       }),
               EWriteError);
  EXPECT_EQ(ReadFile(f), before);
  EXPECT_EQ(ListDir(dir.Path()).size(), 2u);
}

TEST_F(StatsFile, ASaveThatCannotCreateItsFileKeepsTheRecording) {
  TProfilerSeams seams;
  TProfilerSeams::Now = 100;
  TProfilerSeams::Step = 7;
  ace->Start();
  ace->GetBOProfiler()->EnterProc(u"X", u"A", nullptr);
  ace->GetBOProfiler()->ExitProc(u"X", u"A", nullptr);
  ace->Stop();
  const int64_t recorded = store->Stream->GetSize();
  EXPECT_THROW(CFxProfilerOutputStatistic::SaveToFile(ace, UTF8ToString(Name("missing/s.kp"))), EFCreateError);
  EXPECT_EQ(store->Stream->GetSize(), recorded) << "the recording is still there";
  std::string f = Name("s.kp");
  CFxProfilerOutputStatistic::SaveToFile(ace, UTF8ToString(f));
  IRef<IZvProfilerOutput> outs[3];
  ASSERT_EQ(Read(outs, f), "");
  EXPECT_EQ(Supports<IZvMethodsList>(outs[0])->GetCount(), 1);
  for (auto& o : outs) ZvDisposeProfilerOutput(o);
}

TEST_F(StatsFile, RefusedFiles) {
  std::string good = Name("good.kp");
  CFxProfilerOutputStatistic::SaveToFile(ace, UTF8ToString(good));
  std::string bytes = ReadFile(good);
  auto with = [&](const char* AName, const std::string& AContent) {
    std::ofstream(Name(AName), std::ios::binary) << AContent;
    return Name(AName);
  };
  std::string eox = bytes.substr(0, bytes.size() - 3) + "EOX";
  // Count of entries 2147483647 in the first list.
  std::string huge = bytes;
  huge.replace(17 + 9 + 1, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  // The signature's length beyond the file.
  std::string longer = std::string("\x40\0\0\0", 4) + "Kvor profiler";
  // The figures of every entry and the counter frequency of every output.
  struct TFigures {
    int64_t Frequency = 1000;
    int32_t Calls = 1;
    int64_t Total = 1, Min = 1, Max = 1, Children = 0;
  };
  // Children ADepth deep.
  auto nested = [](int ADepth, TFigures AFigures = {}) {
    TMemoryStream s;
    std::function<void(int)> entry = [&](int d) {
      TStreamHelper::WriteU8(s, 1);
      TStreamHelper::WriteU8(s, 2);
      for (int i = 0; i < 3; ++i) TStreamHelper::WriteUTF8String(s, u"A");
      TStreamHelper::WriteU32(s, 1);
      TStreamHelper::WriteI32(s, AFigures.Calls);
      for (int64_t v : {AFigures.Total, AFigures.Min, AFigures.Max}) TStreamHelper::WriteI64(s, v);
      TStreamHelper::WriteU8(s, 1);
      TStreamHelper::WriteI32(s, d > 0 ? 1 : 0);
      if (d > 0) entry(d - 1);
      TStreamHelper::WriteI64(s, AFigures.Children);
      TStreamHelper::WriteU8(s, 0);
    };
    TStreamHelper::WriteUTF8String(s, u"Kvor profiler");
    for (int o = 0; o < 3; ++o) {
      TStreamHelper::WriteU8(s, 2);
      TStreamHelper::WriteI64(s, AFigures.Frequency);
      TStreamHelper::WriteU8(s, 1);
      TStreamHelper::WriteI32(s, o == 0 ? 1 : 0);
      if (o == 0) entry(ADepth);
    }
    TStreamHelper::WriteUTF8String(s, u"EOF");
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.GetSize()));
  };
  struct {
    std::string File;
    std::string Error;
  } cases[] = {
      {with("zero.kp", std::string(4, '\0')), "file"},
      {with("eox.kp", eox), "file"},
      {with("huge.kp", huge), "Data nejsou konzistentní."},
      {with("long.kp", longer), "Data nejsou konzistentní."},
      {with("deep.kp", nested(33)), "Data nejsou konzistentní."},
      {with("deep32.kp", nested(32)), ""},
      // Figures no recording makes: every time would show as nothing, the
      // calls as a negative count.
      {with("freq0.kp", nested(0, {.Frequency = 0})), "Data nejsou konzistentní."},
      {with("freqneg.kp", nested(0, {.Frequency = -1000})), "Data nejsou konzistentní."},
      {with("calls.kp", nested(0, {.Calls = -1})), "Data nejsou konzistentní."},
      {with("childcalls.kp", nested(1, {.Calls = INT32_MIN})), "Data nejsou konzistentní."},
      // An entry without calls has no shortest call; spans below 0 a
      // recording can hold (a call ending as the recording started) and
      // the largest figures stand.
      {with("nocall.kp", nested(0, {.Calls = 0, .Total = 0, .Min = -1, .Max = 0})), ""},
      {with("spans.kp", nested(1, {.Total = -3, .Min = -3, .Max = -3, .Children = -3})), ""},
      {with("largest.kp", nested(1, {.Frequency = INT64_MAX, .Calls = INT32_MAX, .Total = INT64_MAX,
                                     .Min = INT64_MAX, .Max = INT64_MAX, .Children = INT64_MAX})),
       ""},
  };
  for (auto& c : cases) {
    if (c.Error == "file") c.Error = "Zdá se, že soubor " + c.File + " neobsahuje profilovací údaje.";
    IRef<IZvProfilerOutput> outs[3];
    EXPECT_EQ(Read(outs, c.File), c.Error) << c.File;
    for (auto& o : outs) {
      EXPECT_EQ(static_cast<bool>(o), c.Error.empty());
      ZvDisposeProfilerOutput(o);
    }
  }
}

// The peak of the process's resident memory, in kilobytes, since the last
// ResetPeakMemory.
long PeakMemoryKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

TEST_F(StatsFile, LargeForeignFileIsRefusedWithoutBeingRead) {
  // A ZIP archive's head and a gigabyte behind it (sparse: no disk taken).
  std::string zip = Name("archive.kp");
  std::ofstream(zip, std::ios::binary) << std::string("PK\x03\x04\x14\0\0\0", 8);
  std::filesystem::resize_file(zip, std::uintmax_t{1} << 30);
  ResetPeakMemory();
  const long before = PeakMemoryKB();
  IRef<IZvProfilerOutput> outs[3];
  EXPECT_EQ(Read(outs, zip), "Zdá se, že soubor " + zip + " neobsahuje profilovací údaje.");
  EXPECT_LT(PeakMemoryKB() - before, 64 * 1024);
  for (auto& o : outs) EXPECT_FALSE(o);
}

}  // namespace
