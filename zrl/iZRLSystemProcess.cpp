// Starting and watching other processes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Classes.h"
#include "Encoding.h"
#include "iZRLEncodings.h"
#include "iZRLSystem.h"
#include "iZRLZelvoEnv.h"
#include "uFileUtils.h"

extern char** environ;

namespace {

std::mutex gChildLock;
std::vector<pid_t> gUnreaped;  // started without waiting, nobody to reap them
std::vector<pid_t> gTied;      // ended when this process exits
bool gTiedHook = false;
bool gGuardStarted = false;

void ReapFinished() {
  std::lock_guard<std::mutex> l(gChildLock);
  for (size_t i = 0; i < gUnreaped.size();) {
    if (waitpid(gUnreaped[i], nullptr, WNOHANG) != 0)
      gUnreaped.erase(gUnreaped.begin() + i);
    else
      ++i;
  }
}

void EndTiedChildren() {
  std::lock_guard<std::mutex> l(gChildLock);
  for (pid_t p : gTied) kill(p, SIGTERM);
  gTied.clear();
}

struct CArgv {
  std::vector<std::string> store;
  std::vector<char*> ptrs;
  explicit CArgv(const std::vector<UnicodeString>& a) {
    for (const auto& s : a) store.push_back(StringToUTF8(s));
    for (auto& s : store) ptrs.push_back(s.data());
    ptrs.push_back(nullptr);
  }
};

// posix_spawnp with the given file actions; the child's pid, or -errno.
pid_t Spawn(const std::vector<UnicodeString>& argv, posix_spawn_file_actions_t* fa) {
  if (argv.empty() || argv[0].empty()) return -ENOENT;
  CArgv a(argv);
  pid_t pid = 0;
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The child starts with default signal handling, whatever this process set.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  int rc = posix_spawnp(&pid, a.ptrs[0], fa, &attr, a.ptrs.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -rc;
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

int WaitPid(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitCodeOf(status);
}

}  // namespace

std::vector<UnicodeString> ZRLSystem::SplitCommandLine(StringView s) {
  std::vector<UnicodeString> r;
  UnicodeString cur;
  bool inWord = false;
  size_t i = 0, n = s.size();
  auto isBlank = [](Char c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  while (i < n) {
    Char c = s[i];
    if (isBlank(c)) {
      if (inWord) r.push_back(cur), cur.clear(), inWord = false;
      ++i;
    } else if (c == u'\'') {
      inWord = true;
      auto e = s.find(u'\'', i + 1);
      if (e == StringView::npos) throw EArgumentException(u"Neukončené uvozovky v příkazové řádce");
      cur.append(s.substr(i + 1, e - i - 1));
      i = e + 1;
    } else if (c == u'"') {
      inWord = true;
      ++i;
      bool closed = false;
      while (i < n) {
        Char d = s[i];
        if (d == u'"') {
          closed = true;
          ++i;
          break;
        }
        if (d == u'\\' && i + 1 < n && (s[i + 1] == u'"' || s[i + 1] == u'\\' || s[i + 1] == u'$' ||
                                        s[i + 1] == u'`')) {
          cur += s[i + 1];
          i += 2;
        } else if (d == u'\\' && i + 1 < n && s[i + 1] == u'\n') {
          i += 2;
        } else {
          cur += d;
          ++i;
        }
      }
      if (!closed) throw EArgumentException(u"Neukončené uvozovky v příkazové řádce");
    } else if (c == u'\\') {
      if (i + 1 >= n) throw EArgumentException(u"Zpětné lomítko na konci příkazové řádky");
      inWord = true;
      if (s[i + 1] != u'\n') cur += s[i + 1];
      i += 2;
    } else {
      inWord = true;
      cur += c;
      ++i;
    }
  }
  if (inWord) r.push_back(cur);
  return r;
}

UnicodeString ZRLSystem::QuoteArgument(StringView AArg) {
  UnicodeString r = u"'";
  for (Char c : AArg) {
    if (c == u'\'')
      r += u"'\\''";
    else
      r += c;
  }
  return r + u"'";
}

bool ZRLSystem::ExecFileArgv(const std::vector<UnicodeString>& AArgv, bool AWait, TProcessInformation* AProcessInfo,
                             bool ACloseOnTerminate) {
  ReapFinished();
  pid_t pid = Spawn(AArgv, nullptr);
  if (pid <= 0) return false;
  if (ACloseOnTerminate) {
    std::lock_guard<std::mutex> l(gChildLock);
    gTied.push_back(pid);
    if (!gTiedHook) {
      gTiedHook = true;
      atexit(EndTiedChildren);
    }
  }
  if (AWait) {
    WaitPid(pid);
    if (ACloseOnTerminate) {
      std::lock_guard<std::mutex> l(gChildLock);
      std::erase(gTied, pid);
    }
    if (AProcessInfo) *AProcessInfo = TProcessInformation{0, 0, uint32_t(pid), 0};
    return true;
  }
  if (AProcessInfo) {
    *AProcessInfo = TProcessInformation{pid, 0, uint32_t(pid), 0};
  } else {
    std::lock_guard<std::mutex> l(gChildLock);
    gUnreaped.push_back(pid);
  }
  return true;
}

bool ZRLSystem::ExecFile(StringView ACmdLine, bool AHide, bool AWait) {
  try {
    return ExecFileArgv(SplitCommandLine(ACmdLine), AWait, nullptr, false);
  } catch (const Exception&) {
    return false;
  }
}

bool ZRLSystem::ExecFile(StringView ACmdLine, bool AHide, bool AWait, TProcessInformation& AProcessInfo,
                         bool ACloseOnTerminate) {
  AProcessInfo = TProcessInformation();
  try {
    return ExecFileArgv(SplitCommandLine(ACmdLine), AWait, &AProcessInfo, ACloseOnTerminate);
  } catch (const Exception&) {
    return false;
  }
}

int ZRLSystem::WaitForProcess(TProcessInformation& AProcessInfo) {
  if (AProcessInfo.hProcess <= 0) return -1;
  int code = WaitPid(pid_t(AProcessInfo.hProcess));
  {
    std::lock_guard<std::mutex> l(gChildLock);
    std::erase(gTied, pid_t(AProcessInfo.hProcess));
  }
  AProcessInfo.hProcess = 0;
  return code;
}

void ZRLSystem::CloseProcessHandle(TProcessInformation& AProcessInfo) {
  if (AProcessInfo.hProcess <= 0) return;
  pid_t pid = pid_t(AProcessInfo.hProcess);
  AProcessInfo.hProcess = 0;
  std::lock_guard<std::mutex> l(gChildLock);
  if (waitpid(pid, nullptr, WNOHANG) == 0) gUnreaped.push_back(pid);
}

int ZRLSystem::RunConsoleAppArgv(const std::vector<UnicodeString>& AArgv, TStream* AOutput) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) ZvRaiseOSError(errno);
  int devnull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (devnull >= 0) posix_spawn_file_actions_adddup2(&fa, devnull, 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, out[1], 2);
  pid_t pid = Spawn(AArgv, &fa);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  if (devnull >= 0) close(devnull);
  if (pid <= 0) {
    close(out[0]);
    UnicodeString cmd;
    for (const auto& a : AArgv) cmd += (cmd.empty() ? u"" : u" ") + a;
    throw Exception(u"Create process \"" + cmd + u"\" failed.");
  }
  // Read until the pipe closes; once the child has ended, only what is
  // still waiting is read, so a grandchild keeping the pipe open cannot
  // hold us forever.
  std::vector<uint8_t> buf(65536);
  bool exited = false;
  int status = 0;
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    int pr = poll(&p, 1, exited ? 0 : 200);
    if (pr < 0 && errno == EINTR) continue;
    if (pr > 0) {
      ssize_t n = read(out[0], buf.data(), buf.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      if (AOutput) AOutput->Write(buf.data(), int32_t(n));
      continue;
    }
    if (exited) break;
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) exited = true;
  }
  close(out[0]);
  if (!exited) {
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return ExitCodeOf(status);
}

int ZRLSystem::RunConsoleApp(StringView ACommandLine, TStream* AOutput, bool AShowWindow) {
  return RunConsoleAppArgv(SplitCommandLine(ACommandLine), AOutput);
}

int ZRLSystem::RunConsoleApp(StringView ACommandLine, UnicodeString& AOutput, bool AShowWindow) {
  TMemoryStream ms;
  int code = RunConsoleApp(ACommandLine, &ms, AShowWindow);
  const uint8_t* p = static_cast<const uint8_t*>(ms.Memory());
  size_t n = size_t(ms.GetSize());
  int cp = ZRLEncoding::ConsoleCodePage();
  std::unique_ptr<TEncoding> enc;
  if (cp > 0 && cp != 65001) {
    try {
      enc = TEncoding::GetEncoding(cp);
    } catch (const Exception&) {
    }
  }
  AOutput = enc ? enc->GetString(p, n) : UTF8ToString(std::string_view(reinterpret_cast<const char*>(p), n));
  return code;
}

UnicodeString ZRLSystem::RegisterAxLib(StringView ALibraryPath, TRegAction, bool ASilent) {
  if (ASilent) return UnicodeString();
  throw ENotImplemented(u"Registrace knihovny \"" + UnicodeString(ALibraryPath) + u"\" není na tomto systému k dispozici");
}

bool ZRLSystem::TerminateAppByKvorGuard(uint32_t AProcessID, int ATimeout, int AExitCode) {
  {
    std::lock_guard<std::mutex> l(gChildLock);
    if (gGuardStarted) return false;
    gGuardStarted = true;
  }
  // Only the module's own folder: a program of that name elsewhere (PATH,
  // current folder) could be anybody's.
  UnicodeString mod = ZRLZelvoEnv::ModuleFileName();
  auto p = mod.find_last_of(u'/');
  if (p == UnicodeString::npos) return false;
  UnicodeString dir = mod.substr(0, p + 1);
  for (const char16_t* name : {u"KvorGuard", u"KvorGuard.exe"}) {
    UnicodeString exe = dir + name;
    if (access(StringToUTF8(exe).c_str(), X_OK) != 0) continue;
    return ExecFileArgv({exe, u"-KillProcess", UIntToStr(AProcessID), u"-ExitCode", IntToStr(AExitCode),
                         u"-Timeout", IntToStr(ATimeout)},
                        false, nullptr, true);
  }
  return false;
}

bool ZRLSystem::TerminateAppByKvorGuard(int ATimeout, int AExitCode) {
  return TerminateAppByKvorGuard(GetCurrentProcessId(), ATimeout, AExitCode);
}

namespace {

struct ProcSample {
  bool ok = false;
  int64_t cpuTicks = 0, rssKiB = 0, hwmKiB = 0, threads = 0;
};

ProcSample ReadProc(int64_t pid) {
  ProcSample r;
  std::ifstream st("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(st, line)) return r;
  // The command name may hold blanks and parentheses: fields follow the last ')'.
  auto e = line.rfind(')');
  if (e == std::string::npos) return r;
  std::istringstream is(line.substr(e + 2));
  std::vector<std::string> f;
  for (std::string w; is >> w;) f.push_back(w);
  if (f.size() < 13) return r;
  r.cpuTicks = std::stoll(f[11]) + std::stoll(f[12]);  // utime, stime
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  while (std::getline(status, line)) {
    auto num = [&] { return std::stoll(line.substr(line.find(':') + 1)); };
    if (line.rfind("VmRSS:", 0) == 0) r.rssKiB = num();
    else if (line.rfind("VmHWM:", 0) == 0) r.hwmKiB = num();
    else if (line.rfind("Threads:", 0) == 0) r.threads = num();
  }
  r.ok = true;
  return r;
}

bool ReadCpuTotals(int64_t& busy, int64_t& total) {
  std::ifstream st("/proc/stat");
  std::string cpu;
  if (!(st >> cpu) || cpu != "cpu") return false;
  busy = total = 0;
  for (int i = 0; i < 8; ++i) {
    int64_t v = 0;
    if (!(st >> v)) break;
    total += v;
    if (i != 3 && i != 4) busy += v;  // idle and iowait are not use
  }
  return true;
}

}  // namespace

ZRLSystem::TProcInfo ZRLSystem::GetProcInfo(int64_t APID) {
  TProcInfo r;
  int64_t hz = sysconf(_SC_CLK_TCK);
  if (hz <= 0) hz = 100;
  int64_t b1 = 0, t1 = 0, b2 = 0, t2 = 0;
  bool cpuOk = ReadCpuTotals(b1, t1);
  ProcSample s1 = ReadProc(APID);
  Sleep(750);
  ProcSample s2 = ReadProc(APID);
  cpuOk = ReadCpuTotals(b2, t2) && cpuOk;
  if (s1.ok && s2.ok) {
    double ms = double(s2.cpuTicks - s1.cpuTicks) * 1000.0 / double(hz);
    r.CPU = int64_t(std::nearbyint(ms * 100.0 / 750.0));
    r.WorkingSet = s1.rssKiB;
    r.WorkingSetPeak = s1.hwmKiB;
    r.ThreadCount = s1.threads;
    r.ProcessorTime = int64_t(std::nearbyint(double(s2.cpuTicks) * 1000.0 / double(hz)));
  }
  if (cpuOk && t2 > t1) {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    r.CPUTotal = int64_t(std::nearbyint(double(b2 - b1) * 100.0 / double(t2 - t1) * double(n > 0 ? n : 1)));
  }
  return r;
}

std::vector<int64_t> TZvWMIHelper::WMISelectProperties(StringView, const std::vector<UnicodeString>& AProperties) {
  return std::vector<int64_t>(AProperties.size(), 0);
}

TZvWMIHelper* WMIHelper() {
  thread_local TZvWMIHelper helper;
  return &helper;
}
