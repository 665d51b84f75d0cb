/*
 * Checks the thread-variable finalize list, the system wrappers and the tick comparisons. The
 * finalize procedures report through the shared gCalls, each appending its own digit, so a test
 * clears the vector, triggers a run and compares the whole sequence. Environment variables, the
 * finalize list and the callstack provider belong to the whole process, so a test that changes
 * them puts them back before it ends.
 */
#include <cstdlib>
#include <thread>

#include "TestSupport.h"
#include "Thread.Vars.h"
#include "iPerformance.h"
#include "iZRLSystem.h"
#include "uZvStackWalk.h"

namespace {
std::vector<int> gCalls;
void ProcA() { gCalls.push_back(1); }
void ProcB() { gCalls.push_back(2); }
void ProcRaises() {
  gCalls.push_back(3);
  throw Exception(u"boom");
}

// Sets environment variables for one test and restores them.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied into a string before the change, since setenv or unsetenv may
    // invalidate the pointer getenv returned. A null value removes the variable, and nullopt
    // records that it was not set before.
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvScope() {
    // Newest first matters when a name is set twice: SESSIONNAME set to "RDP-Tcp#3" and then
    // "console" is put back to "RDP-Tcp#3" and then to its value before the test.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};
}  // namespace

TEST(ThreadVars, OrderUnregisterAndFailures) {
  gCalls.clear();
  RegisterFinalizeProc(ProcA);
  RegisterFinalizeProc(ProcRaises);
  RegisterFinalizeProc(ProcB);
  RegisterFinalizeProc(ProcA);
  // Run on another thread, the list still holds what this thread registered. The join also makes
  // reading the unlocked gCalls safe from a race.
  std::thread([] { FinalizeThreadVars(); }).join();
  EXPECT_EQ(gCalls, (std::vector<int>{1, 2, 3, 1}));  // newest first, a raise stops nothing
  gCalls.clear();
  UnregisterFinalizeProc(ProcA);  // the newest registration only, run once
  EXPECT_EQ(gCalls, (std::vector<int>{1}));
  gCalls.clear();
  FinalizeThreadVars();
  // ProcA was registered first and last. With the last one gone the order is B, Raises, A;
  // dropping the first instead would give 1, 2, 3. The earlier runs did not empty the list.
  EXPECT_EQ(gCalls, (std::vector<int>{2, 3, 1}));
  // Unregistering runs the procedure too, so these calls empty the list for later tests and gCalls
  // is cleared again after them.
  UnregisterFinalizeProc(ProcA);
  UnregisterFinalizeProc(ProcB);
  UnregisterFinalizeProc(ProcRaises);
  gCalls.clear();
  UnregisterFinalizeProc(ProcB);  // not listed: nothing runs
  EXPECT_TRUE(gCalls.empty());
}

// The per-thread caches are freed by the thread-variable list and at thread
// end (the leak check of the sanitizer build watches the second).
TEST(ZRLSystem, PerThreadNamesAreReleased) {
  const UnicodeString user = ZRLSystem::GetUserName();
  EXPECT_FALSE(user.empty());
  FinalizeThreadVars();
  // The name must be built anew here, because the finalize run above released this thread's cached
  // one.
  EXPECT_EQ(ZRLSystem::GetUserName(), user);
  UnicodeString other;
  std::thread([&] {
    other = ZRLSystem::GetMachineName();
    ZRLSystem::GetUserName();
  }).join();
  EXPECT_EQ(other, ZRLSystem::GetMachineName());
}

TEST(ZRLSystem, ThreadIDToHex) {
  // The size counts bytes, two hex digits each: 4 gives eight digits and 8 gives sixteen, padded
  // with zeros.
  EXPECT_EQ(S8(ZRLSystem::ThreadIDToHex(0x1A2B, 4)), "00001A2B");
  EXPECT_EQ(S8(ZRLSystem::ThreadIDToHex(0x1A2B, 8)), "0000000000001A2B");
  EXPECT_RAISES(ZRLSystem::ThreadIDToHex(1, 2), EArgumentOutOfRangeException, u"ASize must be 4 or 8");
}

TEST(ZRLSystem, MachineAndSessionNames) {
  EnvScope env;
  // KVOR_NET overrides the session variables, as the last checks show, so a value from the outer
  // environment has to go first.
  env.Set("KVOR_NET", nullptr);
  env.Set("SESSIONNAME", "RDP-Tcp#3");
  env.Set("CLIENTNAME", "PC7");
  EXPECT_EQ(S8(ZRLSystem::MachineNameFor(u"SRV")), "SRV.PC7");
  EXPECT_EQ(S8(ZRLSystem::GetSessionClientName()), "PC7");
  // CLIENTNAME is still "PC7" here; a console session ignores it.
  env.Set("SESSIONNAME", "console");
  EXPECT_EQ(S8(ZRLSystem::MachineNameFor(u"SRV")), "SRV");
  EXPECT_EQ(S8(ZRLSystem::GetSessionClientName()), "");
  env.Set("KVOR_NET", "X1");
  EXPECT_EQ(S8(ZRLSystem::MachineNameFor(u"SRV")), "X1");
  EXPECT_EQ(S8(ZRLSystem::GetSessionClientName()), "X1");
}

TEST(ZRLSystem, EnvironmentExpandsReferences) {
  EnvScope env;
  env.Set("OLVAR_T_INNER", "in");
  // A reference to an unknown variable stays as written, percent signs included, while asking for
  // a missing variable directly gives an empty text.
  env.Set("OLVAR_T_OUTER", "a-%OLVAR_T_INNER%-%OLVAR_T_NONE%-b");
  EXPECT_EQ(S8(ZRLSystem::GetEnvironmentVariable(u"OLVAR_T_OUTER")), "a-in-%OLVAR_T_NONE%-b");
  EXPECT_EQ(ZRLSystem::GetEnvironmentVariable(u"OLVAR_T_MISSING"), u"");
  EXPECT_TRUE(ZRLSystem::SetEnvironmentVar(u"OLVAR_T_SET", u"ž"));
  EXPECT_EQ(S8(ZRLSystem::GetEnvironmentVariable(u"OLVAR_T_SET")), "ž");
  // Set past EnvScope, so it is removed by hand.
  unsetenv("OLVAR_T_SET");
}

TEST(ZRLSystem, FiguresAndNames) {
  TFormatSettings dot = TFormatSettings::Invariant();
  EXPECT_EQ(S8(ZRLSystem::WorkingSetSizeHuman(1023, dot)), "1023 bytes");
  // Units step by 1024: 1536 / 1024 = 1.50, while 1023 is still below the first step.
  EXPECT_EQ(S8(ZRLSystem::WorkingSetSizeHuman(1536, dot)), "1.50 KB");
  EXPECT_EQ(S8(ZRLSystem::WorkingSetSizeHuman(3 << 20, dot)), "3.00 MB");
  EXPECT_GT(ZRLSystem::WorkingSetSize(), 0u);
  EXPECT_TRUE(ZRLSystem::IsMainThread());
  // Starts as true so that only a write from the thread can make the check pass.
  bool other = true;
  std::thread([&] { other = ZRLSystem::IsMainThread(); }).join();
  EXPECT_FALSE(other);
  EXPECT_NE(ZRLSystem::GetDLLName(ZRLSystem::HInstance()).find(u"test_runtime_floor"), UnicodeString::npos);
  EXPECT_EQ(ZRLSystem::GetTempDir().back(), u'/');
  EXPECT_EQ(S8(ZRLSystem::WindowsVersionStr(ZRLSystem::wvWinNT351, 51)), "Windows NT 3.51");
  EXPECT_EQ(S8(ZRLSystem::WindowsVersionStr(ZRLSystem::wvWin81, 3)), "Windows 8.1");
  EXPECT_EQ(ZRLSystem::WindowsVersionStr(ZRLSystem::wvUnknown, 0), u"");
  EXPECT_TRUE(ZRLSystem::WindowsVersionHigherThanVista(ZRLSystem::wvWin7));
  EXPECT_FALSE(ZRLSystem::WindowsVersionHigherThanVista(ZRLSystem::wvWin10));
}

TEST(ZRLSystem, IdleTimeAndCallstack) {
  EXPECT_EQ(ZRLSystem::GetAppIdleTime(), 0u);
  ZRLSystem::ResetAppIdleTime();
  EXPECT_EQ(ZRLSystem::GetAppIdleTime(), 0u);
  // The unit start installs the thread-stack provider; no thread 1 here.
  EXPECT_EQ(ZRLSystem::GetCallstack(1), u"no callstack returned");
  ZRLSystem::SetRetrieveCallstack([](uint64_t h) { return u"stack of " + IntToStr(static_cast<int64_t>(h)); });
  EXPECT_EQ(S8(ZRLSystem::GetCallstack(7)), "stack of 7");
  ZRLSystem::SetRetrieveCallstack(nullptr);
  // No provider gives an empty text, unlike a provider that finds nothing for the thread.
  EXPECT_EQ(ZRLSystem::GetCallstack(1), u"");
  ZRLSystem::SetRetrieveCallstack(ZvThreadCallstackText);
}

TEST(ZRLSystem, WrappersAndTextToFloat) {
  const char16_t* src = u"'it''s' rest";
  const Char* p = src;
  // The call moves p past the closing quote, which is why the rest is read from p next; the
  // doubled quote comes out as one.
  EXPECT_EQ(S8(ZRLSystem::AnsiExtractQuotedStr(p, u'\'')), "it's");
  EXPECT_EQ(S8(UnicodeString(p)), " rest");
  EXPECT_EQ(ZRLSystem::AnsiIndexText(u"BETA", {u"alpha", u"beta"}), 1);
  EXPECT_EQ(ZRLSystem::AnsiIndexText(u"x", {u"alpha"}), -1);
  EXPECT_EQ(ZRLSystem::StrLComp(u"abcX", u"abcY", 3), 0);
  EXPECT_RAISES(ZRLSystem::NotImplemented(), ENotImplemented, u"not implemented");
  EXPECT_TRUE(ZRLSystem::ODSD(u"x"));

  TFormatSettings comma = TFormatSettings::Czech();
  // Starts at 5 so that a zero proves the call wrote it. A lone decimal separator reads as zero,
  // with or without a minus, but a bare minus is refused.
  double v = 5;
  EXPECT_TRUE(ZRLSystem::TextToFloat(u",", v, fvExtended, comma));
  EXPECT_EQ(v, 0);
  v = 5;
  EXPECT_TRUE(ZRLSystem::TextToFloat(u"-,", v, fvExtended, comma));
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(ZRLSystem::TextToFloat(u"-", v, fvExtended, comma));
  EXPECT_TRUE(ZRLSystem::TextToFloat(u"2,5", v, fvExtended, comma));
  EXPECT_EQ(v, 2.5);
}

TEST(CFxPerformance, TickComparisonsSurviveAWrap) {
  EXPECT_FALSE(CFxPerformance::isLess(uint64_t{100}, uint64_t{50}, uint64_t{10}));
  EXPECT_TRUE(CFxPerformance::isLess(uint64_t{100}, uint64_t{105}, uint64_t{10}));
  // Arguments are start, now and interval. From 4294967290 the counter takes 6 ticks to wrap and 5
  // more to reach 5, so 11 have passed: less than 20, not less than 10.
  EXPECT_TRUE(CFxPerformance::isLess32(4294967290u, 5u, 20u));
  EXPECT_FALSE(CFxPerformance::isLess32(4294967290u, 5u, 10u));
  EXPECT_TRUE(CFxPerformance::isLess(CFxPerformance::GetTickCount64(), uint64_t{60000}));
  EXPECT_THROW(CFxPerformance::CheckInterval(0, 1), EAssertionFailed);
}
