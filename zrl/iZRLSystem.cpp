/*
 * Answers the framework's system questions on Linux from POSIX calls, /proc and environment
 * variables, often in the shape of the Windows calls of the same names. User and machine name are
 * looked up once per thread and then served from thread-local pointers, so later changes in the
 * environment do not show there. A thread begun here publishes its id before BeginThread returns,
 * and its exit code travels through the trampoline to WaitForThread. The idle tick and the call
 * stack provider are shared by all threads, one atomic, the other behind a lock.
 */
#include "iZRLSystem.h"

#include <dlfcn.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cxxabi.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "Thread.Vars.h"
#include "ThreadSync.h"

namespace {

// Per-thread caches behind plain thread-local pointers: releasing them (also
// while the module is being unloaded) never creates thread-local objects
// with destructors; the owner that frees them at thread end is made only
// when a value is first stored.
thread_local UnicodeString* tUserName = nullptr;
thread_local UnicodeString* tMachineName = nullptr;

// Frees the calling thread's values only. The pointers go back to null, so a second run does no
// harm and a later getter looks its value up again. It runs both from the owner's destructor and
// as a finalize procedure.
void ReleaseThreadValues() {
  delete tUserName;
  tUserName = nullptr;
  delete tMachineName;
  tMachineName = nullptr;
}

struct TThreadValuesOwner {
  ~TThreadValuesOwner() { ReleaseThreadValues(); }
};

// The slot must be null on entry, since an old value would not be freed; both getters test for
// that. Passing the declaration of the owner for the first time in a thread registers its
// destructor for the thread's end.
void Store(UnicodeString*& slot, UnicodeString value) {
  thread_local TThreadValuesOwner owner;
  (void)owner;
  slot = new UnicodeString(std::move(value));
}

// 0 means that ResetAppIdleTime has not run yet.
std::atomic<uint64_t> gAppIdleTick{0};
std::mutex gCallstackLock;
ZRLSystem::TGetCallstack gCallstack;

// An unset and an empty variable look the same here; callers that must tell them apart use getenv
// directly.
UnicodeString RawEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? U16(v) : UnicodeString();
}

// The key includes the colon, and parsing starts right behind it: "VmRSS:   1234 kB" gives 1234,
// as strtoull skips blanks and stops at the unit. Without a matching line, or when the file cannot
// be opened, the result is 0.
uint64_t StatusKiB(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(f, line))
    if (line.compare(0, n, key) == 0) return std::strtoull(line.c_str() + n, nullptr, 10);
  return 0;
}

// Saturates instead of wrapping, so 5 GiB is reported as 4294967295 and not as 1 GiB.
uint32_t Clip32(uint64_t v) { return v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v); }

}  // namespace

uint32_t ZRLSystem::GetCurrentProcessId() { return static_cast<uint32_t>(::getpid()); }
uint64_t ZRLSystem::GetCurrentThreadId() { return static_cast<uint64_t>(::syscall(SYS_gettid)); }
// The main thread's identifier is the process identifier.
bool ZRLSystem::IsMainThread() { return TThread::IsMainThread(); }

// The size counts bytes, two hex digits each: 4 keeps the low 32 bits and asks for 8 digits, 8
// asks for 16.
UnicodeString ZRLSystem::ThreadIDToHex(uint64_t threadID, int size) {
  if (size != 4 && size != 8) throw EArgumentOutOfRangeException(u"ASize must be 4 or 8");
  if (size == 4) threadID &= 0xFFFFFFFFu;
  return IntToHex(threadID, size * 2);
}

const void* ZRLSystem::HInstance() {
  static const void* handle = [] {
    const void* self = reinterpret_cast<const void*>(&ZRLSystem::HInstance);
    // The instrumented test programs carry the layers as one shared library
    // of the build (libolvar_framework.so); there the layers are the
    // program's own code, as they are in a program linked statically.
    static constexpr char kFramework[] = "/libolvar_framework.so";
    Dl_info info{};
    if (::dladdr(self, &info) && info.dli_fname) {
      size_t n = std::strlen(info.dli_fname), k = sizeof(kFramework) - 1;
      // The program headers lie inside the main executable, so GetDLLName resolves this address to
      // the program and not to the shared library.
      if (n >= k && std::strcmp(info.dli_fname + n - k, kFramework) == 0)
        return reinterpret_cast<const void*>(::getauxval(AT_PHDR));
    }
    return self;
  }();
  return handle;
}

UnicodeString ZRLSystem::GetDLLName(const void* addressInModule) {
  std::string path;
  Dl_info info{};
  if (addressInModule && ::dladdr(addressInModule, &info) && info.dli_fname && *info.dli_fname)
    path = info.dli_fname;
  // For the main program dladdr can report the bare name it was started with, which realpath would
  // look for in the current directory; the /proc link leads to the real executable.
  if (path.empty() || path.find('/') == std::string::npos) path = "/proc/self/exe";
  char buf[PATH_MAX];
  // When resolving fails, the path stays as it was found.
  if (::realpath(path.c_str(), buf)) path = buf;
  return U16(path);
}

UnicodeString ZRLSystem::GetUserName() {
  if (!tUserName) {
    UnicodeString name;
    struct passwd pw{}, *res = nullptr;
    char buf[4096];
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name)
      name = U16(res->pw_name);
    else
      name = RawEnv("USER");
    // The cut to 256 units happens before caching. An empty name is cached as well, because the
    // getter tests the pointer and not the text.
    Store(tUserName, name.substr(0, 256));
  }
  return *tUserName;
}

// The size goes both ways. When false is returned it holds the units needed with the terminator,
// when true the length without it: for "anna" a size of 4 fails and becomes 5, and the next call
// succeeds and sets 4.
bool ZRLSystem::GetUserNameEx(int nameFormat, Char* buffer, uint32_t& size) {
  UnicodeString name;
  struct passwd pw{}, *res = nullptr;
  char buf[4096];
  if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &res) == 0 && res) {
    std::string full = res->pw_gecos ? res->pw_gecos : "";
    // The name is the part before the first comma; with no comma, find gives npos and the whole
    // field stays.
    full = full.substr(0, full.find(','));
    name = U16(nameFormat == NameDisplay && !full.empty() ? full : std::string(res->pw_name ? res->pw_name : ""));
  }
  if (name.empty()) name = GetUserName();
  if (!buffer || size < name.size() + 1) {
    size = static_cast<uint32_t>(name.size() + 1);
    return false;
  }
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = 0;
  size = static_cast<uint32_t>(name.size());
  return true;
}

namespace {

// Start record shared by BeginThread and the new thread. The id stays 0 until the thread has
// stored its own, which is what the creator waits on.
struct TThreadStart {
  ZRLSystem::TThreadFunc func = nullptr;
  void* parameter = nullptr;
  std::atomic<uint64_t> id{0};
};

// The forced unwind of pthread_exit has no exception object, so catching it
// by reference binds a null reference; the null check of the undefined-
// behaviour sanitizer would flag the standard rethrow idiom here.
__attribute__((no_sanitize("null"))) void* ThreadTrampoline(void* p) {
  // Both sides hold the start record until they are done with it.
  std::shared_ptr<TThreadStart> start(std::move(*static_cast<std::shared_ptr<TThreadStart>*>(p)));
  delete static_cast<std::shared_ptr<TThreadStart>*>(p);
  // Both values are copied out because the record may be gone after the reset below.
  ZRLSystem::TThreadFunc func = start->func;
  void* parameter = start->parameter;
  start->id.store(ZRLSystem::GetCurrentThreadId(), std::memory_order_release);
  // The creator may wake and drop its share at once; the share still held here keeps the atomic
  // alive during the notification.
  start->id.notify_one();
  start.reset();
  intptr_t code = 1;
  try {
    // Going through 32 unsigned bits keeps a code with the top bit set from being sign-extended in
    // the wider integer.
    code = static_cast<uint32_t>(func(parameter));
  } catch (abi::__forced_unwind&) {
    // The forced unwind has to go on: the C library aborts the process when it is swallowed, as
    // the handler below would do.
    throw;  // ExitThread on its way out
  } catch (...) {
    code = 1;
  }
  return reinterpret_cast<void*>(code);
}

}  // namespace

// Returns a joinable handle, or 0 with threadID 0 when func is null or the thread cannot be
// created. WaitForThread must get the handle to release the thread's resources.
uintptr_t ZRLSystem::BeginThread(TThreadFunc func, void* parameter, uint64_t& threadID) {
  threadID = 0;
  if (!func) return 0;
  auto start = std::make_shared<TThreadStart>();
  start->func = func;
  start->parameter = parameter;
  // pthread_create passes one raw pointer, so the share travels in a heap object. The trampoline
  // deletes it; when no thread was created, that is done here.
  auto* handOver = new std::shared_ptr<TThreadStart>(start);
  pthread_t t;
  if (::pthread_create(&t, nullptr, &ThreadTrampoline, handOver) != 0) {
    delete handOver;
    return 0;
  }
  // Returns at once when the id is already stored, so it does not matter which thread gets there
  // first.
  start->id.wait(0, std::memory_order_acquire);
  threadID = start->id.load(std::memory_order_acquire);
  return static_cast<uintptr_t>(t);
}

// Joining uses the handle up, so it may be waited for once. A result of 0 can be the thread's own
// code, a zero handle or a failed join.
uint32_t ZRLSystem::WaitForThread(uintptr_t handle) {
  void* code = nullptr;
  if (!handle || ::pthread_join(static_cast<pthread_t>(handle), &code) != 0) return 0;
  return static_cast<uint32_t>(reinterpret_cast<intptr_t>(code));
}

void ZRLSystem::ExitThread(uint32_t exitCode) {
  ::pthread_exit(reinterpret_cast<void*>(static_cast<intptr_t>(exitCode)));
}

UnicodeString ZRLSystem::GetHostComputerName() {
  // Zeroed and filled to one byte less than its size, so the text is terminated even when the host
  // name is cut.
  char buf[256] = {};
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  std::string h = buf;
  // The short name, as the network name of a machine.
  h = h.substr(0, h.find('.'));
  return U16(h);
}

// KVOR_NET wins when not empty. Otherwise a session not named Console adds its client: host "pc7"
// with client "desk2" gives "pc7.desk2".
UnicodeString ZRLSystem::MachineNameFor(const UnicodeString& hostName) {
  const UnicodeString net = RawEnv("KVOR_NET");
  if (!net.empty()) return net;
  const char* session = std::getenv("SESSIONNAME");
  const char* client = std::getenv("CLIENTNAME");
  if (session && client && !SameText(U16(session), u"Console")) return hostName + u"." + U16(client);
  return hostName;
}

UnicodeString ZRLSystem::GetMachineName() {
  if (!tMachineName) Store(tMachineName, MachineNameFor(GetHostComputerName()));
  return *tMachineName;
}

UnicodeString ZRLSystem::GetSessionClientName() {
  // Unlike in MachineNameFor, a KVOR_NET that is set but empty decides here too, and the answer is
  // empty.
  const char* net = std::getenv("KVOR_NET");
  if (net) return U16(net);
  const char* session = std::getenv("SESSIONNAME");
  if (session && !SameText(U16(session), u"Console")) return RawEnv("CLIENTNAME");
  return {};
}

UnicodeString ZRLSystem::GetEnvironmentVariable(StringView name) {
  const char* v = std::getenv(U8(name).c_str());
  if (!v || !*v) return {};
  // References of the form %NAME% are expanded once; unknown ones stay.
  UnicodeString raw = U16(v), out;
  size_t i = 0;
  while (i < raw.size()) {
    size_t close = raw[i] == u'%' ? raw.find(u'%', i + 1) : UnicodeString::npos;
    // The second test leaves "%%" alone, as there is no name between the signs.
    if (close != UnicodeString::npos && close > i + 1) {
      const char* ref = std::getenv(U8(StringView(raw).substr(i + 1, close - i - 1)).c_str());
      if (ref) {
        out += U16(ref);
        // Continues behind the reference in the raw text, so percent signs inside the inserted
        // value are not expanded.
        i = close + 1;
        continue;
      }
    }
    // Only one character is copied, so the closing sign of an unknown name may open the next: with
    // HOME=/home/a, "%NO%HOME%" becomes "%NO/home/a".
    out.push_back(raw[i++]);
  }
  return out;
}

bool ZRLSystem::SetEnvironmentVar(StringView name, StringView value) {
  return ::setenv(U8(name).c_str(), U8(value).c_str(), 1) == 0;
}

UnicodeString ZRLSystem::GetTempDir() {
  UnicodeString t = RawEnv("TMPDIR");
  if (t.empty()) t = u"/tmp";
  // Callers can append a file name directly; the fallback above makes sure back() has a character
  // to read.
  if (t.back() != u'/') t.push_back(u'/');
  return t;
}

UnicodeString ZRLSystem::GetCurrentDir() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? U16(buf) : UnicodeString();
}

// XDG_CONFIG_HOME is taken as it is; otherwise .config under HOME, or under the home directory of
// the user database. Empty when none of them is known.
UnicodeString ZRLSystem::GetUserAppDataPath() {
  UnicodeString x = RawEnv("XDG_CONFIG_HOME");
  if (!x.empty()) return x;
  UnicodeString home = RawEnv("HOME");
  if (home.empty()) {
    struct passwd pw{}, *res = nullptr;
    char buf[4096];
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_dir) home = U16(res->pw_dir);
  }
  return home.empty() ? UnicodeString() : home + u"/.config";
}

UnicodeString ZRLSystem::GetUserKvorAppDataPath() { return GetUserAppDataPath() + u"/Kvor Software"; }

UnicodeString ZRLSystem::GetDefaultBrowser() { return RawEnv("BROWSER"); }

bool ZRLSystem::GetDomainAndUser(UnicodeString&, UnicodeString&, UnicodeString&) { return false; }

UnicodeString ZRLSystem::OperationSystemVersionName() {
  struct utsname u{};
  if (::uname(&u) != 0) return u"Linux";
  return U16(std::string(u.sysname) + " " + u.release);
}

UnicodeString ZRLSystem::OperationSystemVersion() {
  struct utsname u{};
  int major = 0, minor = 0, build = 0;
  // Scanning stops at the first mismatch and the remaining numbers keep their 0:
  // "6.8.0-45-generic" gives 6, 8, 0 and "6.8-rc1" gives 6, 8, 0 too.
  if (::uname(&u) == 0) std::sscanf(u.release, "%d.%d.%d", &major, &minor, &build);
  return Format(u"%d.%d Build: %d, SP: %d.%d", {major, minor, build, 0, 0});
}

UnicodeString ZRLSystem::WindowsVersionStr(TWindowsVersion v, unsigned minorVersion) {
  // Indexed by the enum's value, so the entries must keep its order. Only the NT entries hold a
  // %u, and only those go through Format.
  static const char16_t* const kNames[] = {
      u"", u"Windows 95", u"Windows 95 OSR2", u"Windows 98", u"Windows 98 SE", u"Windows ME",
      u"Windows NT 3.%u", u"Windows NT 3.%u", u"Windows NT 3.%u", u"Windows NT 4.%u", u"Windows 2000",
      u"Windows XP", u"Windows Server 2003", u"Windows XP x64", u"Windows Server 2003 R2", u"Windows Vista",
      u"Windows Server 2008", u"Windows 7", u"Windows Server 2008 R2", u"Windows 8", u"Windows 8.1",
      u"Windows 10"};
  if (v < wvUnknown || v > wvWin10) return {};
  if (v >= wvWinNT31 && v <= wvWinNT4) return Format(kNames[v], {minorVersion});
  return kNames[v];
}

UnicodeString ZRLSystem::GetWindowsVersionStr() { return WindowsVersionStr(GetWindowsVersion(), 0); }

bool ZRLSystem::WindowsVersionHigherThanVista(TWindowsVersion v) {
  return v == wvWinVista || v == wvWinServer2008 || v == wvWin7 || v == wvWinServer2008R2;
}

uint32_t ZRLSystem::WorkingSetSize() { return Clip32(StatusKiB("VmRSS:") * 1024); }
uint32_t ZRLSystem::PageFileUsage() { return Clip32(StatusKiB("VmData:") * 1024); }

// Units step by 1024 and each upper bound is exclusive: 1536 is shown as 1.5 in KB, 1048576 as 1
// in MB.
UnicodeString ZRLSystem::WorkingSetSizeHuman(uint64_t size, const TFormatSettings& fs) {
  const double s = static_cast<double>(size);
  if (size < 1024) return ::Format(u"%d bytes", {static_cast<long long>(size)}, fs);
  if (size < (uint64_t{1} << 20)) return ::Format(u"%f KB", {s / 1024.0}, fs);
  if (size < (uint64_t{1} << 30)) return ::Format(u"%f MB", {s / 1048576.0}, fs);
  if (size < (uint64_t{1} << 40)) return ::Format(u"%f GB", {s / 1073741824.0}, fs);
  return ::Format(u"%f TB", {s / 1099511627776.0}, fs);
}

UnicodeString ZRLSystem::WorkingSetSizeHuman() { return WorkingSetSizeHuman(WorkingSetSize(), GlobalFormatSettings()); }

void ZRLSystem::ResetAppIdleTime() { gAppIdleTick.store(GetTickCount64()); }

// Whole seconds, rounded down: 2999 ms give 2. Before the first reset the answer is 0, not the
// time since boot.
uint32_t ZRLSystem::GetAppIdleTime() {
  const uint64_t last = gAppIdleTick.load();
  if (last == 0) return 0;
  return static_cast<uint32_t>((GetTickCount64() - last) / 1000);
}

// The monotonic clock is not moved by setting the system time, so differences between two ticks
// stay valid.
uint64_t ZRLSystem::GetTickCount64() {
  struct timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

// Wraps to 0 after about 49.7 days; intervals must be computed in unsigned 32-bit arithmetic.
uint32_t ZRLSystem::GetTickCount() { return static_cast<uint32_t>(GetTickCount64()); }

bool ZRLSystem::QueryPerformanceCounter(int64_t& counter) {
  struct timespec ts{};
  if (::clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  // Counts nanoseconds, which must match the frequency of 1000000000 reported by
  // QueryPerformanceFrequency.
  counter = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  return true;
}

bool ZRLSystem::QueryPerformanceFrequency(int64_t& frequency) {
  frequency = 1000000000;
  return true;
}

void ZRLSystem::SetRetrieveCallstack(TGetCallstack provider) {
  std::lock_guard<std::mutex> g(gCallstackLock);
  gCallstack = std::move(provider);
}

UnicodeString ZRLSystem::GetCallstack(uint64_t threadHandle) {
  TGetCallstack p;
  {
    std::lock_guard<std::mutex> g(gCallstackLock);
    // Copied under the lock but called outside it, so a slow provider blocks nobody and may itself
    // call SetRetrieveCallstack without a deadlock.
    p = gCallstack;
  }
  return p ? p(threadHandle) : UnicodeString();
}

int ZRLSystem::StrLComp(StringView a, StringView b, size_t maxLen) {
  return CompareStr(a.substr(0, maxLen), b.substr(0, maxLen));
}

int ZRLSystem::AnsiIndexText(StringView text, const std::vector<UnicodeString>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    if (AnsiSameText(text, values[i])) return static_cast<int>(i);
  return -1;
}

// Reads a quoted text at src and moves src behind the closing quote; a doubled quote counts as
// one, so 'it''s'x gives it's and leaves src at x. If src does not start with the quote, it stays
// put and the result is empty. An unclosed text runs to the terminator and is still returned.
UnicodeString ZRLSystem::AnsiExtractQuotedStr(const Char*& src, Char quote) {
  UnicodeString out;
  if (!src || *src != quote) return out;
  const Char* p = src + 1;
  while (*p) {
    if (*p == quote) {
      if (p[1] == quote) {
        out.push_back(quote);
        p += 2;
        continue;
      }
      ++p;
      break;
    }
    out.push_back(*p++);
  }
  src = p;
  return out;
}

UnicodeString ZRLSystem::SysErrorMessage(int errorCode) { return U16(std::strerror(errorCode)); }
// errno belongs to the calling thread and later library calls may change it, so read it right
// after the failing call.
int ZRLSystem::GetLastError() { return errno; }
void ZRLSystem::Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
void ZRLSystem::ExitProcess(int exitCode) { std::exit(exitCode); }

UnicodeString ZRLSystem::ExceptionErrorMessage(const std::exception* e) {
  if (!e) return {};
  UnicodeString module = GetDLLName(HInstance());
  size_t slash = module.rfind(u'/');
  if (slash != UnicodeString::npos) module.erase(0, slash + 1);
  UnicodeString msg = ::Format(u"Exception %s in module %s: %s.", {ExceptionClassName(*e), module, ExceptionMessage(*e)});
  return msg.substr(0, 4096);
}

void ZRLSystem::NotImplemented() { throw ENotImplemented(u"not implemented"); }

bool ZRLSystem::ODS(StringView s) {
  // The variable is read at the first call only; setting it later has no effect. The result is
  // true whether or not anything is written.
  static const bool on = std::getenv("OLVAR_ODS") != nullptr;
  if (on) std::fprintf(stderr, "%s\n", U8(s).c_str());
  return true;
}
bool ZRLSystem::ODS(StringView fmt, TVarRecs args) { return ODS(::Format(fmt, args)); }
bool ZRLSystem::ODS(int64_t number) { return ODS(IntToStr(number)); }

// Accepts what the general conversion does, plus a lone decimal separator with or without a minus:
// with a comma as separator, "," and "-," both give 0.
bool ZRLSystem::TextToFloat(const Char* buffer, double& value, TFloatValue valueType, const TFormatSettings& fs) {
  if (::TextToFloat(buffer, value, valueType, fs)) return true;
  if (!buffer) return false;
  const StringView t(buffer);
  if ((t.size() == 1 && t[0] == fs.DecimalSeparator) ||
      (t.size() == 2 && t[0] == u'-' && t[1] == fs.DecimalSeparator)) {
    value = 0;
    return true;
  }
  return false;
}

// Lets finalization free the values of the thread it runs on. iZRLSystem_Finalize must take the
// procedure back out, so the two calls belong together.
void iZRLSystem_Initialize() { RegisterFinalizeProc(ReleaseThreadValues); }
void iZRLSystem_Finalize() { UnregisterFinalizeProc(ReleaseThreadValues); }
