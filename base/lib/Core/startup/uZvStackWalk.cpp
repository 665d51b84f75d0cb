#include "uZvStackWalk.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "iZRLSystem.h"

namespace {

// The most frames one capture brings back.
constexpr int kMaxFrames = 256;
// Frames above the interrupted one in the handler's own walk: the handler
// and the signal return trampoline (used when the interrupted instruction
// is not found in the walk).
constexpr int kHandlerFrames = 2;

enum TSlotState : int { ssIdle, ssPending, ssBusy, ssDone };

// The one request slot: static, so a handler that answers late never
// writes into memory a caller has given up.
struct TCaptureSlot {
  std::atomic<int> State{ssIdle};
  std::atomic<pid_t> Target{0};
  uint32_t Want = 0;
  uint64_t Frames[kMaxFrames];
  uint32_t Count = 0;
  uint64_t Pc = 0;
  sem_t Done;
};

TCaptureSlot gSlot;
std::mutex gCallers;
std::atomic<bool> gInstalled{false};
std::atomic<uint32_t> gTimeoutMs{1000};

int CaptureSignal() { return SIGRTMAX - 3; }

pid_t OwnTid() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// Runs on the target thread. Only async-signal-safe work: the unwinder
// (after its warm-up at installation), plain stores and sem_post.
void CaptureHandler(int, siginfo_t*, void* AContext) {
  int savedErrno = errno;
  TCaptureSlot& s = gSlot;
  int expected = ssPending;
  if (s.Target.load() == OwnTid() && s.State.compare_exchange_strong(expected, ssBusy)) {
    void* walk[kMaxFrames + 8];
    int n = ::backtrace(walk, kMaxFrames + 8);
    uint64_t pc = 0;
#if defined(__x86_64__)
    pc = static_cast<uint64_t>(static_cast<ucontext_t*>(AContext)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    pc = static_cast<uint64_t>(static_cast<ucontext_t*>(AContext)->uc_mcontext.pc);
#endif
    // The first frame kept is the one after the interrupted instruction.
    int first = n < kHandlerFrames + 1 ? n : kHandlerFrames + 1;
    for (int i = 0; i < n; ++i)
      if (reinterpret_cast<uint64_t>(walk[i]) == pc) {
        first = i + 1;
        break;
      }
    uint32_t count = 0;
    for (int i = first; i < n && count < s.Want; ++i) s.Frames[count++] = reinterpret_cast<uint64_t>(walk[i]);
    s.Count = count;
    s.Pc = pc;
    s.State.store(ssDone);
    ::sem_post(&s.Done);
  }
  errno = savedErrno;
}

timespec Deadline(uint32_t AMs) {
  timespec t;
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  t.tv_sec += AMs / 1000;
  t.tv_nsec += static_cast<long>(AMs % 1000) * 1000000L;
  if (t.tv_nsec >= 1000000000L) {
    t.tv_sec += 1;
    t.tv_nsec -= 1000000000L;
  }
  return t;
}

// Waits for a post of the slot until the deadline; false on time-out.
bool WaitDone(const timespec& ADeadline) {
  for (;;) {
    if (::sem_clockwait(&gSlot.Done, CLOCK_MONOTONIC, &ADeadline) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The capture's handler is installed by the first capture, on the thread
// that asks, not by the unit's start: a process that never asks for another
// thread's stack keeps its signal dispositions as they were, and the load
// does not walk a stack to bring in the unwinder. A signal someone else
// handles stays theirs, and captures then answer nothing.
void EnsureInstalled() {
  if (gInstalled.load(std::memory_order_acquire)) return;
  static std::mutex lock;
  std::lock_guard<std::mutex> g(lock);
  if (gInstalled.load()) return;
  struct sigaction old {};
  if (::sigaction(CaptureSignal(), nullptr, &old) != 0) return;
  if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL) {
    ::sem_init(&gSlot.Done, 0, 0);
    // The first walk loads the unwinder; it must not happen in a handler.
    // One frame is enough for that.
    void* warm[1];
    ::backtrace(warm, 1);
    struct sigaction sa {};
    sa.sa_sigaction = CaptureHandler;
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    if (::sigaction(CaptureSignal(), &sa, nullptr) == 0) gInstalled.store(true);
  } else if (old.sa_sigaction == CaptureHandler) {
    gInstalled.store(true);
  }
}

// One capture of up to AWant frames; false when the thread did not answer.
bool Capture(uint64_t AThread, uint32_t AWant, uint64_t* AFrames, uint32_t& ACount, uint64_t& APc) {
  ACount = 0;
  APc = 0;
  if (AThread == 0 || AThread > static_cast<uint64_t>(INT32_MAX)) return false;
  EnsureInstalled();
  if (!gInstalled.load()) return false;
  std::lock_guard<std::mutex> g(gCallers);
  TCaptureSlot& s = gSlot;
  timespec deadline = Deadline(gTimeoutMs.load());
  // A handler still busy with a request its caller gave up: let it end.
  while (s.State.load() == ssBusy)
    if (!WaitDone(deadline)) return false;
  while (::sem_trywait(&s.Done) == 0) {
  }
  s.State.store(ssIdle);
  s.Want = AWant < kMaxFrames ? AWant : kMaxFrames;
  s.Target.store(static_cast<pid_t>(AThread));
  s.State.store(ssPending);
  if (::syscall(SYS_tgkill, ::getpid(), static_cast<pid_t>(AThread), CaptureSignal()) != 0) {
    s.State.store(ssIdle);
    return false;
  }
  while (WaitDone(deadline)) {
    if (s.State.load() == ssDone) break;
  }
  int expected = ssPending;
  if (s.State.compare_exchange_strong(expected, ssIdle)) return false;  // never answered
  if (s.State.load() != ssDone) return false;  // still walking: left to end on its own
  ACount = s.Count;
  APc = s.Pc;
  for (uint32_t i = 0; i < s.Count; ++i) AFrames[i] = s.Frames[i];
  s.State.store(ssIdle);
  return true;
}

UnicodeString Hex(uint64_t AValue) { return IntToHex(AValue, 16); }

}  // namespace

void GetProcedureAddress(void*& AProc, const UnicodeString& ALibrary, const UnicodeString& AProcName) {
  if (AProc) return;
  std::string lib = U8(ALibrary);
  void* handle = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) handle = ::dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw EZvStackWalkException(Format(SZvCannotLoadLibrary, {ALibrary}));
  void* proc = ::dlsym(handle, U8(AProcName).c_str());
  if (!proc) {
    ::dlclose(handle);
    throw EZvStackWalkException(Format(SZvCannotLocateProcedure, {AProcName, ALibrary}));
  }
  // The bound address lives as long as the process: the library keeps the
  // reference taken here, or closing it could unload the code it points into.
  AProc = proc;
}

uint16_t CaptureStack(uint64_t AThread, uint32_t AFramesToSkip, uint32_t AFramesToCapture, uint64_t* ABackTrace,
                      uint32_t*) {
  if (AFramesToSkip >= AFramesToCapture || !ABackTrace) return 0;
  uint32_t want = AFramesToCapture - AFramesToSkip;
  if (want > UINT16_MAX) want = UINT16_MAX;
  uint32_t count;
  uint64_t pc;
  if (!Capture(AThread, want, ABackTrace, count, pc)) return 0;
  return static_cast<uint16_t>(count);
}

void ZvSetStackCaptureTimeout(uint32_t AMilliseconds) { gTimeoutMs.store(AMilliseconds); }
uint32_t ZvStackCaptureTimeout() { return gTimeoutMs.load(); }

std::unique_ptr<TZvJclStackInfoList> TZvJclStackInfoList::NewStack(uint64_t AThreadHandle) {
  uint64_t frames[kMaxFrames];
  uint32_t count;
  uint64_t pc;
  if (!Capture(AThreadHandle, kMaxFrames, frames, count, pc)) return nullptr;
  std::vector<uint64_t> items;
  items.reserve(count + 1);
  items.push_back(pc);
  items.insert(items.end(), frames, frames + count);
  return std::make_unique<TZvJclStackInfoList>(AThreadHandle, std::move(items));
}

UnicodeString ZvStackFrameLine(uint64_t AAddress, bool AWithModule) {
  UnicodeString line = u"[" + Hex(AAddress) + u"]";
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(AAddress), &info) == 0) return line;
  if (AWithModule && info.dli_fname) {
    std::string module = info.dli_fname;
    size_t slash = module.rfind('/');
    if (slash != std::string::npos) module.erase(0, slash + 1);
    line += u" " + U16(module) + u" + 0x" +
            IntToHex(AAddress - reinterpret_cast<uint64_t>(info.dli_fbase), 1);
  }
  if (info.dli_sname) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    line += u" " + U16(status == 0 && demangled ? demangled : info.dli_sname);
    std::free(demangled);
    if (AWithModule) line += u" + 0x" + IntToHex(AAddress - reinterpret_cast<uint64_t>(info.dli_saddr), 1);
  }
  return line;
}

UnicodeString TZvJclStackInfoList::Lines() const {
  UnicodeString text;
  for (size_t i = 0; i < fItems.size(); ++i) {
    if (i) text += u"\r\n";
    text += ZvStackFrameLine(fItems[i], true);
  }
  return text;
}

UnicodeString ZvThreadCallstackText(uint64_t AThreadHandle) {
  try {
    std::unique_ptr<TZvJclStackInfoList> list = TZvJclStackInfoList::NewStack(AThreadHandle);
    if (!list) return u"no callstack returned";
    return list->Lines();
  } catch (const std::exception& e) {
    return Format(u"Exception when try to get callstack %0:s: %1:s", {ExceptionClassName(e), ExceptionMessage(e)});
  }
}

void uZvStackWalkInitialization() { ZRLSystem::SetRetrieveCallstack(ZvThreadCallstackText); }

void uZvStackWalkFinalization() { ZRLSystem::SetRetrieveCallstack(nullptr); }
