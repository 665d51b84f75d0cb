// The area profiler and the data store: the records, method data, scope
// identity, export and the recording's life.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "FileSupport.h"
#include "ProfilerSupport.h"
#include "uHelperTStream.h"
#include "uZRLWriteBufferedStream.h"

namespace {

// TMPDIR set for one test, restored afterwards.
class TStoreTmpEnv {
 public:
  // The old value is copied before setenv, because the pointer from getenv may no longer be valid
  // once the environment changes.
  explicit TStoreTmpEnv(const std::string& AValue) {
    const char* old = std::getenv("TMPDIR");
    fHad = old != nullptr;
    if (old) fOld = old;
    ::setenv("TMPDIR", AValue.c_str(), 1);
  }
  ~TStoreTmpEnv() {
    // An unset variable and an empty one differ: without the flag, a variable that was missing
    // before would be left behind as an empty one.
    if (fHad)
      ::setenv("TMPDIR", fOld.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }

 private:
  bool fHad = false;
  std::string fOld;
};

TBytes StoreBytes(TMemoryStream& S) { return TBytes(S.Memory(), S.Memory() + S.GetSize()); }

// An extension with a memory store in a context of its own, profiling
// started; the clock advances by 10 per reading from 100.
struct ProfilerStore : ::testing::Test {
  TProfilerSeams seams;
  TProfilerRig rig;
  // A reference into the rig, so the rig has to be declared before it. The same order serves the
  // store pointer below.
  IRef<TZvProfilerACe>& ace = rig.Ace;
  TProfilerMemoryStore* store = rig.Memory();
  ProfilerStore() {
    // Set before Start, which must take no reading of its own: the first record is expected at
    // 100, the next at 110.
    TProfilerSeams::Now = 100;
    TProfilerSeams::Step = 10;
    ace->Start();
  }
  std::vector<std::string> Export() { return rig.Export(); }
};

TEST_F(ProfilerStore, EnterRecordAndNumberMethods) {
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  p->EnterProc(u"X", u"Y", nullptr);
  // Asking again for a scope already recorded gives the ID its record carries.
  uint32_t id = store->GetMethodID(u"BO", u"X", u"Y", 1);
  // The 14 bytes of an enter record without method data: 2, the ID in four bytes, the time 100 in
  // eight, both low byte first, then 4. The thread is not among them, so at export it comes from
  // the scope the ID stands for.
  TBytes expected{2};
  for (int i = 0; i < 4; ++i) expected.push_back(static_cast<uint8_t>(id >> (8 * i)));
  for (uint8_t b : {100, 0, 0, 0, 0, 0, 0, 0, 4}) expected.push_back(b);
  EXPECT_EQ(StoreBytes(*store->Stream), expected);
  p->ExitProc(u"X", u"Y", nullptr);
  // A numeric method is recorded as its decimal text, so this scope is the same as one named "42".
  p->EnterProc(u"N", 42, nullptr);
  p->ExitProc(u"N", 42, nullptr);
  EXPECT_EQ(Export(), (std::vector<std::string>{"Enter 1 BO/X/Y @100", "Exit 1 BO/X/Y @110 #" + std::to_string(id),
                                                "Enter 1 BO/N/42 @120",
                                                "Exit 1 BO/N/42 @130 #" +
                                                    std::to_string(store->GetMethodID(u"BO", u"N", u"42", 1)),
                                                "Finish"}));
}

TEST_F(ProfilerStore, MethodData) {
  IRef<IZvProfiler> p = ace->GetPSAProfiler();
  // No names and no values give a null reference, not an empty object.
  EXPECT_FALSE(p->NewMethodData({}, {}));
  IRef<IZvMethodData> md = p->NewMethodData({u"A", u"B"}, {5, true});
  ASSERT_TRUE(md);
  EXPECT_EQ(md->GetText(), u"A=5\r\nB=1\r\n");
  EXPECT_EQ(md->GetCount(), 2);
  EXPECT_EQ(md->GetName(1), u"B");
  EXPECT_EQ(md->GetValue(1), u"1");
  // A character, a text and a number beyond 32 bits each keep their own text form.
  IRef<IZvMethodData> kinds = p->NewMethodData({u"c", u"s", u"l"}, {u'ž', u"text", 1234567890123LL});
  EXPECT_EQ(kinds->GetText(), u"c=ž\r\ns=text\r\nl=1234567890123\r\n");
  try {
    // A floating-point value is refused by an assertion instead of being rounded into some text.
    p->NewMethodData({u"f"}, {1.5});
    ADD_FAILURE() << "a float was taken";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message().rfind(u"3 (", 0), 0u) << StringToUTF8(e.Message());
  }
  p->EnterProc(u"C", u"M", md);
  p->ExitProc(u"C", u"M", nullptr);
  auto events = Export();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "Enter 1 PA/C/M @100 [A=5;B=1]");
}

TEST_F(ProfilerStore, ScopeIdentity) {
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  TProfilerSeams::Thread = 7;
  // The order of these calls decides the IDs: the first of two scopes with one CRC keeps it, the
  // later one moves to the next free value.
  p->EnterProc(u"X", u"cDLBqp", nullptr);
  p->EnterProc(u"X", u"DmbnaVd", nullptr);
  p->EnterProc(u"AB", u"C", nullptr);
  p->EnterProc(u"A", u"BC", nullptr);
  std::thread([&] {
    // Set inside the worker, since the value holds for the thread that sets it. The join comes
    // before the export, so the fifth record is sure to be at 140.
    TProfilerSeams::Thread = 8;
    p->EnterProc(u"X", u"cDLBqp", nullptr);
  }).join();
  uint32_t a = store->GetMethodID(u"BO", u"X", u"cDLBqp", 7), b = store->GetMethodID(u"BO", u"X", u"DmbnaVd", 7);
  // One CRC for both keys: the second scope takes the next value.
  EXPECT_EQ(a, 0xC6C16A64u);
  EXPECT_EQ(b, 0xC6C16A65u);
  // Both scopes join to the same text, so telling them apart needs the separate parts and not the
  // hashed key.
  EXPECT_NE(store->GetMethodID(u"BO", u"AB", u"C", 7), store->GetMethodID(u"BO", u"A", u"BC", 7));
  EXPECT_NE(store->GetMethodID(u"BO", u"X", u"cDLBqp", 8), a);
  EXPECT_EQ(Export(), (std::vector<std::string>{"Enter 7 BO/X/cDLBqp @100", "Enter 7 BO/X/DmbnaVd @110",
                                                "Enter 7 BO/AB/C @120", "Enter 7 BO/A/BC @130",
                                                "Enter 8 BO/X/cDLBqp @140", "Finish"}));
}

TEST_F(ProfilerStore, ExportConsumesTheRecording) {
  EXPECT_EQ(Export(), (std::vector<std::string>{"Finish"}));
  IRef<IZvProfiler> p = ace->GetBackendProfiler();
  p->EnterProc(u"Run", u"Cmd", nullptr);
  p->ExitProc(u"Run", u"Cmd", nullptr);
  EXPECT_EQ(Export().size(), 3u);
  EXPECT_EQ(Export(), (std::vector<std::string>{"Finish"}));
  // The export empties the stream as well; otherwise the next recording would follow records
  // already delivered.
  EXPECT_EQ(store->Stream->GetSize(), 0);
}

TEST_F(ProfilerStore, CorruptRecordings) {
  struct {
    // The first message speaks of a data size of 2 although one byte is written, because the
    // export adds a byte of its own before reading. The second case fails at its last byte, and
    // the third at an ID that no scope has.
    TBytes Bytes;
    const char16_t* Error;
  } cases[] = {
      {{9}, u"Profiler stream: Unexpected TransmitTag 9 Position: 1 Data size: 2"},
      {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}, u"Data nejsou konzistentní."},
      {{2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, u"Cannot find method!"},
  };
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  for (const auto& c : cases) {
    store->Stream->WriteBuffer(c.Bytes.data(), static_cast<int64_t>(c.Bytes.size()));
    if (c.Bytes.size() > 1) {
      // A registered scope with ID 0 for the record above.
      uint32_t id = store->GetMethodID(u"BO", u"Z", u"Z", 1);
      // Position 1 skips the record's first byte, so the four bytes of a real ID replace the
      // zeros. Without this the record would fail at the method lookup and not at its last byte.
      store->Stream->SetPosition(1);
      uint8_t le[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                       static_cast<uint8_t>(id >> 24)};
      if (c.Bytes[1] == 0) store->Stream->WriteBuffer(le, 4);
      // Back to the end, so that whatever is written next follows the record instead of
      // overwriting it.
      store->Stream->Seek(0, soEnd);
    }
    auto out = MakeObj<TProfilerEventOutput>();
    EXPECT_RAISES(ace->ExportStatistics(out, ogbArea), EProfiler, c.Error);
    // A failed export drops the recording too, or the bad bytes would spoil the next export as
    // well.
    EXPECT_EQ(store->Stream->GetSize(), 0);
    // Recording again afterwards.
    p->EnterProc(u"X", u"Y", nullptr);
    EXPECT_EQ(Export().size(), 2u);
  }
}

TEST_F(ProfilerStore, FailedWriteIsReportedAtExport) {
  // A fresh store whose recording is a buffer over a target taking 20 bytes.
  ace->Stop();
  struct TStoreShortTarget : public TMemoryStream {
    int32_t Write(const void* buffer, int32_t count) override {
      // Counts the room left below 20 bytes in all; once it is used up, the target takes nothing.
      int32_t n = static_cast<int32_t>(std::min<int64_t>(count, 20 - GetSize()));
      return n > 0 ? TMemoryStream::Write(buffer, n) : 0;
    }
  };
  auto cut = MakeObj<TProfilerMemoryStore>();
  cut->Init();
  // A 14-byte buffer holds one enter record. Four records make 56 bytes, so at least 42 must go to
  // a target that takes 20, and the write fails while recording is still going on.
  cut->Target = new TZRLWriteBufferedStream(14, new TStoreShortTarget());
  ace->SetDataStore(cut);
  ace->Start();
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  // Reporting a call must not raise in the profiled code; the stream's error is kept and comes out
  // at the export.
  for (int i = 0; i < 4; ++i) EXPECT_NO_THROW(p->EnterProc(u"X", u"Y", nullptr));
  auto out = MakeObj<TProfilerEventOutput>();
  EXPECT_RAISES(ace->ExportStatistics(out, ogbAreaClassMethod), EProfiler,
                u"Profiler recording is incomplete: Stream write error");
  // Not even the records that did fit are delivered, so a cut recording cannot pass for a whole
  // one.
  EXPECT_TRUE(out->Events.empty());
  ace->Stop();
  cut->Dispose();
}

TEST(ProfilerStoreLife, TemporaryFile) {
  TTempFolder dir("olvar-profiler");
  // Declared after the folder, so the variable is restored before the folder is removed.
  TStoreTmpEnv tmp(dir.Path());
  auto store = MakeObj<TZvProfilerDataStore>();
  store->Init();
  // Init alone opens nothing; the file appears with PrepareStream.
  EXPECT_FALSE(store->HasStream());
  EXPECT_EQ(store->GetTempFileName(), u"");
  store->PrepareStream();
  std::string name = StringToUTF8(store->GetTempFileName());
  ASSERT_FALSE(name.empty());
  struct stat st;
  ASSERT_EQ(::stat(name.c_str(), &st), 0);
  // Owner access only, as the temporary folder may be shared and records can carry method data.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  store->Dispose();
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(ProfilerStoreLife, UnwritableFolderRecordsInMemory) {
  TTempFolder dir("olvar-profiler");
  // A file where the folder should be: no temporary file can be made.
  std::string closed = dir.Path() + "closed";
  std::ofstream(closed) << "x";
  TStoreTmpEnv tmp(closed);
  auto store = MakeObj<TZvProfilerDataStore>();
  store->Init();
  store->PrepareStream();
  EXPECT_TRUE(store->HasStream());
  // An empty name beside an existing stream is how the fallback to memory shows.
  EXPECT_EQ(store->GetTempFileName(), u"");
  store->EnterProc(store->GetMethodID(u"BO", u"X", u"Y", 1), 1, 5, nullptr);
  auto out = MakeObj<TProfilerEventOutput>();
  store->ExportStatistics(out, ogbArea);
  EXPECT_EQ(out->Events, (std::vector<std::string>{"Enter 1 BO/X/Y @5", "Finish"}));
  store->Dispose();
}

// Counts whole calls per thread and checks each thread's stack.
class TStoreBalanceOutput : public TInterfacedObject, public virtual IZvProfilerOutputExport {
 public:
  std::map<uint32_t, std::vector<std::string>> Stacks;
  int Calls = 0, Faults = 0;
  void Init(int64_t) override {}
  int64_t GetPerformanceFrequency() override { return 1; }
  void EnterProc(const IRef<IZvProfilerMathodCallData>& C, int64_t, const IRef<IZvMethodData>&) override {
    Stacks[C->GetThreadID()].push_back(StringToUTF8(C->GetMethod()));
  }
  void ExitProc(const IRef<IZvProfilerMathodCallData>& C, int64_t, const IRef<IZvMethodData>&, uint32_t) override {
    auto& s = Stacks[C->GetThreadID()];
    // An exit must match the innermost open call of its own thread. An exit without an enter, or
    // out of order, counts as a fault and leaves the stack as it is.
    if (s.empty() || s.back() != StringToUTF8(C->GetMethod()))
      ++Faults;
    else
      s.pop_back(), ++Calls;
  }
  void Finish() override {}
};

TEST_F(ProfilerStore, ThreadsReplayWhole) {
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 4; ++t)
    threads.emplace_back([p, t] {
      TProfilerSeams::Thread = 100 + t;
      // Two whole calls per round: 4 threads by 5000 rounds by 2 calls make the 40000 expected
      // below.
      for (int i = 0; i < 5000; ++i) {
        p->EnterProc(u"C", u"Outer", nullptr);
        p->EnterProc(u"C", u"Inner", nullptr);
        p->ExitProc(u"C", u"Inner", nullptr);
        p->ExitProc(u"C", u"Outer", nullptr);
      }
    });
  for (auto& t : threads) t.join();
  auto out = MakeObj<TStoreBalanceOutput>();
  ace->ExportStatistics(out, ogbAreaClassMethod);
  EXPECT_EQ(out->Calls, 40000);
  EXPECT_EQ(out->Faults, 0);
  EXPECT_EQ(out->Stacks.size(), 4u);
  // A stack left with entries would mean an exit was lost, which the fault counter alone does not
  // show.
  for (auto& [thread, stack] : out->Stacks) EXPECT_TRUE(stack.empty()) << thread;
}

TEST_F(ProfilerStore, AReportAcrossAnExportIsRecordedAfterIt) {
  // The two steps of a report with an export between them: the scope's ID
  // is taken, the export clears the registry, then the record is appended.
  uint32_t id = store->GetMethodID(u"BO", u"X", u"Y", 1);
  EXPECT_EQ(Export(), (std::vector<std::string>{"Finish"}));
  // Goes straight to the store with its own time, so the clock takes no part. The ID must still
  // lead to its scope although the export has cleared the registry.
  store->EnterProc(id, 1, 500, nullptr);
  EXPECT_EQ(Export(), (std::vector<std::string>{"Enter 1 BO/X/Y @500", "Finish"}));
  // An ID no registry gave is not recorded: the rest of the recording
  // stays readable.
  store->EnterProc(id + 1, 1, 600, nullptr);
  ace->GetBOProfiler()->EnterProc(u"X", u"Z", nullptr);
  const std::vector<std::string> events = Export();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].rfind("Enter 1 BO/X/Z @", 0), 0u) << events[0];
}

TEST_F(ProfilerStore, ExportsWhileThreadsRecord) {
  IRef<IZvProfiler> p = ace->GetBOProfiler();
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < 3; ++t)
    threads.emplace_back([p, t, &stop] {
      TProfilerSeams::Thread = 100 + t;
      while (!stop) {
        p->EnterProc(u"C", u"Outer", nullptr);
        p->ExitProc(u"C", u"Outer", nullptr);
      }
    });
  int failed = 0;
  for (int i = 0; i < 200; ++i) try {
      // The output's fault count is not looked at, because an export may fall between an enter and
      // its exit and leave half a call on either side.
      ace->ExportStatistics(MakeObj<TStoreBalanceOutput>(), ogbAreaClassMethod);
    } catch (const EProfiler&) {
      // Counted instead of failing at once, so the loop ends normally and the threads are stopped
      // and joined.
      ++failed;
    }
  // The workers loop until this is set, so it must come before the joins.
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed, 0) << "an export lost its recording";
  EXPECT_NO_THROW(ace->ExportStatistics(MakeObj<TStoreBalanceOutput>(), ogbAreaClassMethod));
}

}  // namespace
