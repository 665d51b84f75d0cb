// Helpers of the profiler tests: the injected clock and thread ID, an output
// that writes the replayed events as text, and a data store recording into a
// memory stream the test can reach.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "Classes.h"
#include "TestSupport.h"
#include "uProfiler.h"
#include "uProfilerACe.h"
#include "uProfilerMathodCallData.h"

// The clock answers Now (raised by Step after each reading when Step is not
// 0); the thread ID is the calling thread's Thread, else 1.
class TProfilerSeams {
 public:
  static inline std::atomic<int64_t> Now{0};
  static inline std::atomic<int64_t> Step{0};
  static inline thread_local uint32_t Thread = 1;
  TProfilerSeams() {
    Now = 0;
    Step = 0;
    Thread = 1;
    ZvSetProfilerClock(&Clock);
    ZvSetProfilerThreadId(&ThreadId);
  }
  ~TProfilerSeams() {
    ZvSetProfilerClock(nullptr);
    ZvSetProfilerThreadId(nullptr);
  }
  static int64_t Clock() { return Now.fetch_add(Step.load()); }
  static uint32_t ThreadId() { return Thread; }
};

// Writes every replayed event as one line: "Enter 7 BO/X/Y @100 [A=5]",
// "Exit 7 BO/X/Y @110 #<id>", "Finish".
class TProfilerEventOutput : public TInterfacedObject, public virtual IZvProfilerOutputExport {
 public:
  std::vector<std::string> Events;
  int64_t Frequency = 0;
  void Init(int64_t APerformanceFrequency) override { Frequency = APerformanceFrequency; }
  int64_t GetPerformanceFrequency() override { return Frequency; }
  void EnterProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr,
                 const IRef<IZvMethodData>& AMD) override {
    Events.push_back("Enter " + Scope(ACallData) + " @" + std::to_string(APerfCntr) + Data(AMD));
  }
  void ExitProc(const IRef<IZvProfilerMathodCallData>& ACallData, int64_t APerfCntr, const IRef<IZvMethodData>& AMD,
                uint32_t AMethodID) override {
    Events.push_back("Exit " + Scope(ACallData) + " @" + std::to_string(APerfCntr) + Data(AMD) + " #" +
                     std::to_string(AMethodID));
  }
  void Finish() override { Events.push_back("Finish"); }

 private:
  static std::string Scope(const IRef<IZvProfilerMathodCallData>& C) {
    return std::to_string(C->GetThreadID()) + " " + StringToUTF8(C->GetArea()) + "/" + StringToUTF8(C->GetClass()) +
           "/" + StringToUTF8(C->GetMethod());
  }
  static std::string Data(const IRef<IZvMethodData>& AMD) {
    if (!AMD) return "";
    std::string s = " [";
    for (int32_t i = 0; i < AMD->GetCount(); ++i)
      s += (i ? ";" : "") + StringToUTF8(AMD->GetName(i)) + "=" + StringToUTF8(AMD->GetValue(i));
    return s + "]";
  }
};

// A data store whose recording is a memory stream (Stream, owned by the
// store), or Target when the test sets one before the first Start.
class TProfilerMemoryStore : public TZvProfilerDataStore {
 public:
  TMemoryStream* Stream = nullptr;
  TStream* Target = nullptr;

 protected:
  TStream* CreateStream() override {
    if (Target) return Target;
    Stream = new TMemoryStream();
    return Stream;
  }
};

// A context of its own with a profiler extension and a data store (a
// memory store unless AFileStore); the store is set unless ANoStore.
struct TProfilerRig {
  IRef<IZvApplicationContext> Ctx = MakeObj<TZvApplicationContext>(nullptr);
  IRef<TZvProfilerACe> Ace = MakeObj<TZvProfilerACe>();
  IRef<TZvProfilerDataStore> Store;
  explicit TProfilerRig(bool AFileStore = false, bool ANoStore = false) {
    if (AFileStore)
      Store = MakeObj<TZvProfilerDataStore>();
    else
      Store = MakeObj<TProfilerMemoryStore>();
    Supports<IZvApplicationContextInternals>(Ctx)->RegisterExtension(IZvProfilerACe::IID, Ace);
    ZvQueryExtension<IZvProfilerACe>(Ctx);
    Store->Init();
    if (!ANoStore) Ace->SetDataStore(Store);
  }
  ~TProfilerRig() {
    while (Ace->GetEnabled()) Ace->Stop();
    Supports<IZvDisposable>(Ctx)->Dispose();
    Store->Dispose();
  }
  TProfilerMemoryStore* Memory() const { return dynamic_cast<TProfilerMemoryStore*>(Store.get()); }
  // The events of an export of the recording.
  std::vector<std::string> Export() {
    auto out = MakeObj<TProfilerEventOutput>();
    Ace->ExportStatistics(out, ogbAreaClassMethod);
    return out->Events;
  }
  // How often the recording entered and left the scope ("class/method").
  std::pair<int, int> ScopeCounts(const std::string& AScope) {
    int enters = 0, exits = 0;
    for (const std::string& line : Export()) {
      if (line.find(AScope) == std::string::npos) continue;
      enters += line.rfind("Enter", 0) == 0;
      exits += line.rfind("Exit", 0) == 0;
    }
    return {enters, exits};
  }
};

// One replayed event: thread, enter or exit, "area/class/method", counter.
struct TProfilerReplayEvent {
  uint32_t Thread;
  bool Enter;
  const char* Scope;
  int64_t Counter;
};

// Feeds the events to AOutput as a data store's replay would, then Finish.
inline void ProfilerReplay(IZvProfilerOutputExport& AOutput, const std::vector<TProfilerReplayEvent>& AEvents) {
  std::map<std::pair<uint32_t, std::string>, IRef<IZvProfilerMathodCallData>> calls;
  for (const auto& e : AEvents) {
    IRef<IZvProfilerMathodCallData>& call = calls[{e.Thread, e.Scope}];
    if (!call) {
      std::string s = e.Scope;
      size_t a = s.find('/'), b = s.find('/', a + 1);
      call = MakeObj<TZvProfilerMathodCallData>(UTF8ToString(s.substr(0, a)), UTF8ToString(s.substr(a + 1, b - a - 1)),
                                                UTF8ToString(s.substr(b + 1)), e.Thread);
    }
    if (e.Enter)
      AOutput.EnterProc(call, e.Counter, nullptr);
    else
      AOutput.ExitProc(call, e.Counter, nullptr, 0);
  }
  AOutput.Finish();
}
