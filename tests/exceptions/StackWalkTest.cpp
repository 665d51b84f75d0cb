// Stack capture of another thread: the signal road, its bounds, the
// procedure binder and the thread-stack provider's text.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "iZRLSystem.h"
#include "uZvStackWalk.h"

namespace {

// A thread that recurses ADepth levels, then waits in Blocked until told to
// end; Blocked records the return address into its caller.
class TParkedThread {
 public:
  explicit TParkedThread(int ADepth, bool ABlockCaptureSignal = false) {
    fThread = std::thread([this, ADepth, ABlockCaptureSignal] {
      if (ABlockCaptureSignal) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGRTMAX - 3);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
      }
      fTid = ZRLSystem::GetCurrentThreadId();
      Descend(ADepth);
    });
    while (!fParked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TParkedThread() {
    fStop = true;
    fThread.join();
  }
  uint64_t Tid() const { return fTid; }
  uint64_t CallerReturn() const { return fCallerReturn; }

 private:
  __attribute__((noinline)) void Blocked() {
    fCallerReturn = reinterpret_cast<uint64_t>(__builtin_return_address(0));
    fParked = true;
    while (!fStop.load()) ::usleep(2000);
    asm volatile("" ::: "memory");  // no tail call into the wait
  }
  __attribute__((noinline)) void Descend(int ALeft) {
    if (ALeft > 0)
      Descend(ALeft - 1);
    else
      Blocked();
    asm volatile("" ::: "memory");
  }

  std::thread fThread;
  std::atomic<uint64_t> fTid{0};
  std::atomic<bool> fParked{false}, fStop{false};
  uint64_t fCallerReturn = 0;
};

TEST(StackCapture, SkipCountShortensTheWalk) {
  TParkedThread t(300);
  uint64_t frames[128];
  EXPECT_EQ(CaptureStack(t.Tid(), 1, 128, frames), 127);
  EXPECT_EQ(CaptureStack(t.Tid(), 0, 10, frames), 10);

  // Fewer frames than skips: nothing captured, nothing written.
  for (auto& f : frames) f = 0xABCD;
  EXPECT_EQ(CaptureStack(t.Tid(), 5, 3, frames), 0);
  EXPECT_EQ(CaptureStack(t.Tid(), 0, 0, frames), 0);
  for (auto f : frames) ASSERT_EQ(f, 0xABCDu);
}

TEST(StackCapture, ThreadBlockedInKnownFunctionShowsItsCaller) {
  TParkedThread t(3);
  uint64_t frames[64];
  uint16_t n = CaptureStack(t.Tid(), 0, 64, frames);
  ASSERT_GT(n, 0);
  bool found = false;
  for (uint16_t i = 0; i < n; ++i) found = found || frames[i] == t.CallerReturn();
  EXPECT_TRUE(found);

  auto list = TZvJclStackInfoList::NewStack(t.Tid());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ThreadHandle(), t.Tid());
  ASSERT_GT(list->Items().size(), 1u);

  // The provider's text: one line per frame, each led by its address.
  std::string text = S8(ZRLSystem::GetCallstack(t.Tid()));
  EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 3) << text;
  EXPECT_EQ(text.rfind("[", 0), 0u) << text;
  EXPECT_NE(text.find("\r\n["), std::string::npos) << text;
}

TEST(StackCapture, ThreadThatDoesNotAnswerGivesNothingInBoundedTime) {
  uint32_t saved = ZvStackCaptureTimeout();
  ZvSetStackCaptureTimeout(100);
  {
    TParkedThread t(2, true);
    uint64_t frames[16];
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CaptureStack(t.Tid(), 0, 16, frames), 0);
    EXPECT_EQ(TZvJclStackInfoList::NewStack(t.Tid()), nullptr);
    EXPECT_EQ(ZRLSystem::GetCallstack(t.Tid()), u"no callstack returned");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  // A thread that is gone answers at once; the next live one is served.
  EXPECT_EQ(TZvJclStackInfoList::NewStack(0x3FFFFFF0), nullptr);
  ZvSetStackCaptureTimeout(saved);
  TParkedThread live(1);
  uint64_t frames[8];
  EXPECT_GT(CaptureStack(live.Tid(), 0, 8, frames), 0);
}

TEST(StackCapture, ProcedureBinding) {
  void* proc = nullptr;
  EXPECT_RAISES(GetProcedureAddress(proc, u"libc.so.6", u"nosuch"), EZvStackWalkException,
                u"Cannot locate procedure nosuch in library libc.so.6");
  EXPECT_EQ(proc, nullptr);
  EXPECT_RAISES(GetProcedureAddress(proc, u"libolvar-nosuch.so", u"x"), EZvStackWalkException,
                u"Cannot load library libolvar-nosuch.so");
  GetProcedureAddress(proc, u"libc.so.6", u"getpid");
  ASSERT_NE(proc, nullptr);
  void* bound = proc;
  GetProcedureAddress(proc, u"libc.so.6", u"nosuch");  // bound once: not looked up again
  EXPECT_EQ(proc, bound);
}

TEST(StackCapture, ProcedureOfALibraryItLoadedStaysCallable) {
  // A library this program does not link, so the binder has to load it.
  const char* lib = "liblzma.so.5";
  if (void* h = ::dlopen(lib, RTLD_NOW | RTLD_NOLOAD)) {
    ::dlclose(h);
    GTEST_SKIP() << lib << " is already loaded";
  }
  void* proc = nullptr;
  GetProcedureAddress(proc, u"liblzma.so.5", u"lzma_version_string");
  ASSERT_NE(proc, nullptr);
  void* still = ::dlopen(lib, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(still, nullptr) << "the library was closed under the bound address";
  if (!still) return;
  ::dlclose(still);
  const char* version = reinterpret_cast<const char* (*)()>(proc)();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version[0], '5');
}

}  // namespace
