// The profiler's context extension: the area getters, start and stop with
// the thread filter, areas, export and output preparation, the window
// factory and the exception hooks' "E" scopes.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <memory>
#include <new>
#include <optional>

#include "ProfilerSupport.h"
#include "iZRLObjects.h"
#include "uExceptionHookLog.h"
#include "uExceptionProvider.h"

// The allocations of the calling thread, counted by the program's own
// operator new. The sanitizer builds keep their allocator and count nothing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PROFILER_ACE_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PROFILER_ACE_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef PROFILER_ACE_COUNTS_ALLOCATIONS
#define PROFILER_ACE_COUNTS_ALLOCATIONS 1
#endif

namespace {
thread_local int64_t tProfilerAceAllocations = 0;
}  // namespace

#if PROFILER_ACE_COUNTS_ALLOCATIONS
void* operator new(std::size_t ASize) {
  ++tProfilerAceAllocations;
  if (void* p = std::malloc(ASize ? ASize : 1)) return p;
  throw std::bad_alloc();
}
#endif

namespace {

// An extension in a context of its own with a memory store not yet set.
struct ProfilerExtension : ::testing::Test {
  TProfilerSeams seams;
  TProfilerRig rig{false, true};
  IRef<TZvProfilerACe>& ace = rig.Ace;
  IRef<IZvApplicationContext>& ctx = rig.Ctx;
  TProfilerMemoryStore* store = rig.Memory();
  std::vector<std::string> Export() { return rig.Export(); }
};

std::string AceAssertText(const std::function<void()>& AProc) {
  try {
    AProc();
  } catch (const EAssertionFailed& e) {
    UnicodeString m = e.Message();
    return StringToUTF8(m.substr(0, m.find(u" (")));
  }
  return "no assertion";
}

TEST_F(ProfilerExtension, GettersGiveTheirAreasOnce) {
  ace->SetDataStore(store);
  IZvProfilerACe& intf = *ace;
  for (const TZvProfilerAreaInfo& a : ZvProfilerAreas) {
    IRef<IZvProfiler> p = (intf.*a.Getter)();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetArea(), a.Code);
    EXPECT_EQ(p.get(), (intf.*a.Getter)().get()) << StringToUTF8(a.Code);
    EXPECT_TRUE(Supports<IZvProfilerInternals>(p)) << StringToUTF8(a.Code);
    EXPECT_EQ(p->GetOwner().get(), static_cast<IZvProfilerOwner*>(ace.get()));
  }
  EXPECT_EQ(ace->GetPSAProfiler()->GetArea(), u"PA");
  EXPECT_EQ(ace->GetBackendProfiler()->GetArea(), u"BND");
  EXPECT_EQ(ace->GetStoreClosingProfiler()->GetArea(), u"STCL");
  EXPECT_EQ(ZvExceptionProfiler().get(), ace->GetEProfiler().get());
}

TEST_F(ProfilerExtension, GetterBeforeTheStoreKeepsADummy) {
  IRef<IZvProfiler> early = ace->GetCPNTProfiler();
  ace->SetDataStore(store);
  ace->Start();
  EXPECT_EQ(ace->GetCPNTProfiler().get(), early.get());
  EXPECT_FALSE(early->GetEnabled());
  EXPECT_FALSE(early->NewMethodData({u"A"}, {1}));
  EXPECT_FALSE(early->GetOwner());
  early->EnterProc(u"X", u"Y", nullptr);
  EXPECT_EQ(Export(), (std::vector<std::string>{"Finish"}));
  EXPECT_TRUE(ace->GetUFProfiler()->GetEnabled());
}

// The usual pair of a stopped system is not called at all: the dummies and
// the area profilers of a stopped extension hold nobody's call, while a
// profiler of another kind (a caller's own) is always called, nil values
// and all, and so is everyone once a start runs.
TEST_F(ProfilerExtension, AStoppedPairReachesOnlyAnOutsideProfiler) {
  struct TCounting : public TInterfacedObject, public virtual IZvProfiler {
    int Enters = 0, Exits = 0;
    void EnterProc(const UnicodeString&, const UnicodeString&, const IRef<IZvMethodData>& AMD) override {
      Enters += AMD ? 100 : 1;
    }
    void ExitProc(const UnicodeString&, const UnicodeString&, const IRef<IZvMethodData>&) override { ++Exits; }
  };
  IRef<IZvProfiler> early = ace->GetCPNTProfiler();
  ace->SetDataStore(store);
  IRef<IZvProfiler> area = ace->GetBOProfiler();
  EXPECT_FALSE(IZvProfiler::MayRecord());
  {
    IRef<TCounting> own = MakeObj<TCounting>();
    IRef<IZvProfiler> asProfiler(own.get());
    EXPECT_TRUE(IZvProfiler::MayRecord());
    asProfiler->EnterProc(u"X", u"Y", nullptr);
    asProfiler->EnterProc(u"X", 7, nullptr);
    asProfiler->ExitProc(u"X", u"Y", nullptr);
    area->EnterProc(u"X", u"Stopped", nullptr);
    EXPECT_EQ(own->Enters, 2);
    EXPECT_EQ(own->Exits, 1);
  }
  EXPECT_FALSE(IZvProfiler::MayRecord());
  ace->Start();
  EXPECT_TRUE(IZvProfiler::MayRecord());
  area->EnterProc(u"X", u"Started", nullptr);
  area->ExitProc(u"X", u"Started", nullptr);
  ace->Stop();
  EXPECT_FALSE(IZvProfiler::MayRecord());
  std::vector<std::string> lines = Export();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("BO/X/") != l.npos; }), 2);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Started") != l.npos; }), 2);
}

// The scope of a stopped profiler copies none of its texts and makes none
// given as a call, so it allocates nothing, with or without IfEnabled; once
// profiling runs the same scopes record their exact texts, and a scope
// entered before the start leaves unrecorded.
TEST_F(ProfilerExtension, AStoppedScopeMakesNoTextAndAllocatesNothing) {
  ace->SetDataStore(store);
  IRef<IZvProfiler> bo = ace->GetBOProfiler();
  const UnicodeString packed = u"0ZU8H7VHZ4P1GDTFLQ1K8L0A3W";
  int made = 0;
  auto className = [&made] {
    ++made;
    return UnicodeString(u"TZvCustomBusinessObjectOfFirms");
  };
  const int64_t before = tProfilerAceAllocations;
  {
    TZvProfilerScope held(bo, packed, u"TDataProtection.IsProtected");
    TZvProfilerScope viaIfEnabled(TZvProfilerScope::IfEnabled(bo), packed, u"TDataProtection.OnSave");
    TZvProfilerScope named(bo, className, u"TDataProtection.RefreshUnaccessible");
  }
  if (PROFILER_ACE_COUNTS_ALLOCATIONS) {
    EXPECT_EQ(tProfilerAceAllocations - before, 0);
  }
  EXPECT_EQ(made, 0);
  std::optional<TZvProfilerScope> early(std::in_place, bo, className, u"Early");
  ace->Start();
  {
    TZvProfilerScope held(bo, packed, u"TDataProtection.IsProtected");
    TZvProfilerScope named(bo, className, u"TDataProtection.RefreshUnaccessible");
    early.reset();
  }
  ace->Stop();
  EXPECT_EQ(made, 1);
  std::vector<std::string> events;
  for (const std::string& e : Export()) events.push_back(e.substr(0, e.find(" #")));
  EXPECT_EQ(events, (std::vector<std::string>{
                        "Enter 1 BO/0ZU8H7VHZ4P1GDTFLQ1K8L0A3W/TDataProtection.IsProtected @0",
                        "Enter 1 BO/TZvCustomBusinessObjectOfFirms/TDataProtection.RefreshUnaccessible @0",
                        "Exit 1 BO/TZvCustomBusinessObjectOfFirms/TDataProtection.RefreshUnaccessible @0",
                        "Exit 1 BO/0ZU8H7VHZ4P1GDTFLQ1K8L0A3W/TDataProtection.IsProtected @0", "Finish"}));
}

TEST_F(ProfilerExtension, StartStopNesting) {
  ace->SetDataStore(store);
  EXPECT_EQ(store->Stream, nullptr);
  ace->Start();
  ace->Start();
  ace->Stop();
  EXPECT_TRUE(ace->GetEnabled());
  ace->Stop();
  EXPECT_FALSE(ace->GetEnabled());
  EXPECT_EQ(AceAssertText([&] { ace->Stop(); }), "Profiler: chyba v zanoření Start() a Stop()");
}

// Two contexts, each with its own extension: a start in one records
// nothing of the other's profilers, and an extension that goes while it
// still runs leaves the others as they were.
TEST_F(ProfilerExtension, OnlyTheStartedExtensionRecords) {
  ace->SetDataStore(store);
  IRef<IZvProfiler> mine = ace->GetBOProfiler();
  {
    TProfilerRig other;
    IRef<IZvProfiler> theirs = other.Ace->GetBOProfiler();
    other.Ace->Start();
    mine->EnterProc(u"X", u"Mine", nullptr);
    theirs->EnterProc(u"X", u"Theirs", nullptr);
    theirs->ExitProc(u"X", u"Theirs", nullptr);
    EXPECT_EQ(Export(), (std::vector<std::string>{"Finish"}));
    EXPECT_EQ(other.ScopeCounts("BO/X/Theirs"), std::make_pair(1, 1));
  }
  {
    IRef<IZvApplicationContext> ctx2 = MakeObj<TZvApplicationContext>(nullptr);
    IRef<TZvProfilerACe> ace2 = MakeObj<TZvProfilerACe>();
    IRef<TProfilerMemoryStore> store2 = MakeObj<TProfilerMemoryStore>();
    Supports<IZvApplicationContextInternals>(ctx2)->RegisterExtension(IZvProfilerACe::IID, ace2);
    ZvQueryExtension<IZvProfilerACe>(ctx2);
    store2->Init();
    ace2->SetDataStore(store2);
    ace2->Start();
    Supports<IZvDisposable>(ctx2)->Dispose();
    store2->Dispose();
  }
  mine->EnterProc(u"X", u"Mine", nullptr);
  EXPECT_EQ(Export(), (std::vector<std::string>{"Finish"}));
  ace->Start();
  mine->EnterProc(u"X", u"Mine", nullptr);
  mine->ExitProc(u"X", u"Mine", nullptr);
  ace->Stop();
  mine->EnterProc(u"X", u"Mine", nullptr);
  EXPECT_EQ(rig.ScopeCounts("BO/X/Mine"), std::make_pair(1, 1));
}

TEST_F(ProfilerExtension, ThreadFilter) {
  ace->SetDataStore(store);
  ace->AddEnabledThread(5);
  ace->AddEnabledThread(5);
  ace->Start();
  EXPECT_EQ(AceAssertText([&] { ace->AddEnabledThread(6); }),
            "Profiler: Povolená vlákna lze přidávat jenom při zastaveném profilování");
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  for (uint32_t t : {5u, 6u}) {
    TProfilerSeams::Thread = t;
    p->EnterProc(u"X", u"Y", nullptr);
  }
  EXPECT_EQ(Export(), (std::vector<std::string>{"Enter 5 BO/X/Y @0", "Finish"}));
  // The last Stop empties the filter.
  ace->Stop();
  ace->Start();
  p->EnterProc(u"X", u"Y", nullptr);
  EXPECT_EQ(Export().size(), 2u);
}

TEST_F(ProfilerExtension, DataStoreOnlyWhileStopped) {
  ace->SetDataStore(store);
  ace->Start();
  auto other = MakeObj<TProfilerMemoryStore>();
  other->Init();
  EXPECT_THROW(ace->SetDataStore(other), EAssertionFailed);
  EXPECT_EQ(ace->GetDataStore().get(), static_cast<IZvProfilerDataStore*>(store));
  ace->Stop();
  other->Dispose();
}

TEST_F(ProfilerExtension, Areas) {
  EXPECT_EQ(AceAssertText([&] { ace->RegisterArea(nullptr); }), "Area helper instance was not specified.");
  ace->RegisterArea(MakeObj<TZvProfilerArea>(u"BO", u"BusinessObject"));
  EXPECT_THROW(ace->RegisterArea(MakeObj<TZvProfilerArea>(u"BO", u"Other")), EAssertionFailed);
  EXPECT_EQ(ace->FindArea(u"BO")->GetFullAreaName(), u"BusinessObject");
  IRef<IZvProfilerArea> xyz = ace->FindArea(u"XYZ");
  EXPECT_EQ(xyz->GetFullAreaName(), u"XYZ");
  EXPECT_EQ(ace->FindArea(u"XYZ").get(), xyz.get());
}

class TAceContextOutput : public TProfilerEventOutput, public virtual IZvAppContext2 {
 public:
  IRef<IZvApplicationContext> Context;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { Context = AAppContext; }
};

TEST_F(ProfilerExtension, ExportAndOutputs) {
  EXPECT_EQ(AceAssertText([&] { ace->ExportStatistics(nullptr, ogbArea); }), "ADestination instance is required.");
  // Without a data store nothing was recorded.
  EXPECT_EQ(Export(), (std::vector<std::string>{"Finish"}));
  auto out = MakeObj<TAceContextOutput>();
  ace->SetFrequency(1000);
  ace->InitOutput(out);
  EXPECT_EQ(out->Frequency, 1000);
  EXPECT_EQ(out->Context.get(), ctx.get());
  // A counter of -1 is read from the clock.
  ace->SetDataStore(store);
  ace->Start();
  TProfilerSeams::Now = 777;
  ace->EnterProc(u"BO", u"X", u"Y", nullptr, -1);
  ace->ExitProc(u"BO", u"X", u"Y", nullptr, 5);
  auto events = Export();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "Enter 1 BO/X/Y @777");
  EXPECT_EQ(events[1].rfind("Exit 1 BO/X/Y @5 ", 0), 0u);
}

class TAceTestWindow : public TInterfacedObject, public virtual IZvProfilingWindow {
 public:
  static inline int Made = 0, Shown = 0, Freed = 0;
  void Show() override { ++Shown; }
  void Free() override { ++Freed; }
};

TEST_F(ProfilerExtension, ShowFormThroughTheFactory) {
  // The module's start registers the real window; this test puts its own in.
  ZvSetProfilingWindowFactory(nullptr);
  ace->ShowForm();  // no factory: nothing
  TAceTestWindow::Made = TAceTestWindow::Shown = TAceTestWindow::Freed = 0;
  IRef<IZvApplicationContext> seen;
  ZvSetProfilingWindowFactory([&](const IRef<IZvApplicationContext>& AContext) -> IRef<IZvProfilingWindow> {
    seen = AContext;
    ++TAceTestWindow::Made;
    return MakeObj<TAceTestWindow>();
  });
  ace->ShowForm();
  ace->ShowForm();
  ZvSetProfilingWindowFactory(nullptr);
  EXPECT_EQ(TAceTestWindow::Made, 1);
  EXPECT_EQ(TAceTestWindow::Shown, 2);
  EXPECT_EQ(seen.get(), ctx.get());
  Supports<IZvDisposable>(ctx)->Dispose();
  EXPECT_EQ(TAceTestWindow::Freed, 1);
}

TEST_F(ProfilerExtension, ExceptionHooksReportAreaE) {
  ace->SetDataStore(store);
  ace->Start();
  TZvExceptionHookLog log(u"ProfilerHookTest", false);
  bool hooked = CFxExceptionProvider::Hook();
  bool added = CFxExceptionProvider::AddNotifier(log.GetExceptNotifier());
  try {
    throw EConvertError(u"boom");
  } catch (const Exception&) {
  }
  if (added) CFxExceptionProvider::RemoveNotifier(log.GetExceptNotifier());
  if (hooked) CFxExceptionProvider::Unhook();
  ace->Stop();
  std::vector<std::string> events = Export();
  std::vector<std::string> scopes;
  for (std::string e : events) scopes.push_back(e.substr(0, e.find(" @")));
  EXPECT_EQ(scopes, (std::vector<std::string>{"Enter 1 E/Exception/HookedRaiseException",
                                              "Enter 1 E/TZvExceptionHookLog/ExceptNotifyProc",
                                              "Exit 1 E/TZvExceptionHookLog/ExceptNotifyProc",
                                              "Exit 1 E/Exception/HookedRaiseException", "Finish"}));
  Supports<IZvDisposable>(ctx)->Dispose();
  EXPECT_FALSE(ZvExceptionProfiler());
}

// Runs AStep on a thread of its own; a step still running after ten seconds
// waits on a lock for good, and the program stops there.
void AceWithin10s(const char* AWhat, const std::function<void()>& AStep) {
  std::packaged_task<void()> task(AStep);
  std::future<void> done = task.get_future();
  std::thread(std::move(task)).detach();
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << AWhat << " hangs";
    std::_Exit(1);
  }
  done.get();
}

TEST_F(ProfilerExtension, FailuresInsideTheStoreUnderTheExceptionHooks) {
  // Recording onto a disk that takes nothing, with the hooks that profile
  // every raise: the failed write raises while the store is locked.
  struct TFullDisk : public TMemoryStream {
    int32_t Write(const void*, int32_t) override { return 0; }
  };
  store->Target = new TFullDisk();
  ace->SetDataStore(store);
  ace->Start();
  bool hooked = CFxExceptionProvider::Hook();
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  AceWithin10s("a report onto a full disk", [&] { p->EnterProc(u"X", u"Y", nullptr); });
  AceWithin10s("the export after it", [&] {
    EXPECT_RAISES(Export(), EProfiler, u"Profiler recording is incomplete: Stream write error");
  });
  if (hooked) CFxExceptionProvider::Unhook();
  ace->Stop();
}

}  // namespace
