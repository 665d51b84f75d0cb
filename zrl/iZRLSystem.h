// The framework's door to the operating system for everything that is not a
// file or a stream: identity of process, thread, user and machine,
// environment, system figures, tick counts, debugger output and thin
// wrappers over platform routines.
//
// On Linux, facilities without a meaning here give neutral answers: no
// Windows version (wvUnknown), no access token, no domain, no idle time of
// the user session, no foreground window.
#pragma once

#include <functional>
#include <vector>

#include "FloatFormat.h"
#include "SysUtils.h"

class TStream;

struct ZRLSystem {
  enum TWindowsVersion {
    wvUnknown, wvWin95, wvWin95OSR2, wvWin98, wvWin98SE, wvWinME, wvWinNT31, wvWinNT35, wvWinNT351,
    wvWinNT4, wvWin2000, wvWinXP, wvWin2003, wvWinXP64, wvWin2003R2, wvWinVista, wvWinServer2008,
    wvWin7, wvWinServer2008R2, wvWin8, wvWin81, wvWin10
  };
  // Call stack of another thread, as a text.
  using TGetCallstack = std::function<UnicodeString(uint64_t threadHandle)>;

  static uint32_t GetCurrentProcessId();
  static uint64_t GetCurrentThreadId();
  // The process's first thread, or the one standing in for it
  // (TThread::TMainThreadStandIn).
  static bool IsMainThread();
  // Upper-case hexadecimal of size*2 digits; size must be 4 or 8.
  static UnicodeString ThreadIDToHex(uint64_t threadID, int size);
  // Full file name of the module holding the address (the executable for
  // nullptr).
  static UnicodeString GetDLLName(const void* addressInModule);
  // An address inside this module, for GetDLLName.
  static const void* HInstance();
  static UnicodeString GetUserName();
  static UnicodeString GetHostComputerName();
  // KVOR_NET when set, else "HOST.CLIENT" in a remote session, else the host.
  static UnicodeString GetMachineName();
  static UnicodeString MachineNameFor(const UnicodeString& hostName);
  static UnicodeString GetSessionClientName();
  // The value with %NAME% references expanded; empty when missing.
  static UnicodeString GetEnvironmentVariable(StringView name);
  static bool SetEnvironmentVar(StringView name, StringView value);
  static UnicodeString GetTempDir();  // with a trailing "/"
  static UnicodeString GetCurrentDir();
  static UnicodeString GetUserAppDataPath();  // $XDG_CONFIG_HOME or ~/.config
  static UnicodeString GetUserKvorAppDataPath();
  static UnicodeString GetDefaultBrowser();  // $BROWSER, else empty
  static uint64_t GetAccessToken() { return 0; }
  static bool GetDomainAndUser(UnicodeString& user, UnicodeString& domain, UnicodeString& domainID);
  static bool IsLoggedInDomain() { return false; }
  static bool RunningOnNT() { return false; }
  static bool IsWindows64bit() { return true; }
  static UnicodeString PlatformName() { return u"Linux"; }
  static UnicodeString OperationSystemVersionName();
  static UnicodeString OperationSystemVersion();
  static TWindowsVersion GetWindowsVersion() { return wvUnknown; }
  static UnicodeString GetWindowsVersionStr();
  static UnicodeString WindowsVersionStr(TWindowsVersion v, unsigned minorVersion);
  static bool WindowsVersionHigherThanVista(TWindowsVersion v);
  static bool WindowsVersionHigherThanVista() { return WindowsVersionHigherThanVista(GetWindowsVersion()); }
  static uint32_t WorkingSetSize();
  static uint32_t PageFileUsage();
  static UnicodeString WorkingSetSizeHuman();
  static UnicodeString WorkingSetSizeHuman(uint64_t size, const TFormatSettings& fs);
  static uint32_t GetIdleTime() { return 0; }
  static void ResetAppIdleTime();
  static uint32_t GetAppIdleTime();
  static uint32_t GetTickCount();
  static uint64_t GetTickCount64();
  static bool QueryPerformanceCounter(int64_t& counter);
  static bool QueryPerformanceFrequency(int64_t& frequency);
  static void SetRetrieveCallstack(TGetCallstack provider);
  // Threads cannot be suspended from outside here; the provider is asked
  // directly. Empty without a provider.
  static UnicodeString GetCallstack(uint64_t threadHandle);
  static bool ForceForegroundWindow(uint64_t) { return false; }

  static int PosEx(StringView subStr, StringView s, int offset = 1) { return Pos(subStr, s, offset); }
  static int StrIComp(StringView a, StringView b) { return CompareText(a, b); }
  static int StrLComp(StringView a, StringView b, size_t maxLen);
  static int AnsiIndexText(StringView text, const std::vector<UnicodeString>& values);
  static Char AnsiLastChar(StringView s) { return s.empty() ? Char(0) : s.back(); }
  static void FmtStr(UnicodeString& result, StringView fmt, TVarRecs args) { result = Format(fmt, args); }
  // The quoted text at src (doubled quotes read as one); src moves past the
  // closing quote. Empty when src does not start with the quote.
  static UnicodeString AnsiExtractQuotedStr(const Char*& src, Char quote);
  static UnicodeString Format(StringView fmt, TVarRecs args) { return ::Format(fmt, args); }
  static UnicodeString Format(StringView fmt, TVarRecs args, const TFormatSettings& fs) {
    return ::Format(fmt, args, fs);
  }
  static UnicodeString SysErrorMessage(int errorCode);
  static int GetLastError();
  static void Sleep(uint32_t milliseconds);
  [[noreturn]] static void ExitProcess(int exitCode);
  // Threads of the platform: BeginThread runs func(parameter) on a new
  // thread and answers its handle (0 on failure) and, in threadID, its
  // identifier as GetCurrentThreadId gives it there. The handle goes to
  // WaitForThread, which answers the exit code: func's result, the code
  // given to ExitThread, or 1 after an unhandled failure.
  using TThreadFunc = int32_t (*)(void* parameter);
  static uintptr_t BeginThread(TThreadFunc func, void* parameter, uint64_t& threadID);
  static uint32_t WaitForThread(uintptr_t handle);
  // Ends the calling thread, which BeginThread must have started; the
  // thread's objects are destroyed on the way out.
  [[noreturn]] static void ExitThread(uint32_t exitCode);
  // No console is attached to give up: answers success.
  static bool FreeConsole() { return true; }
  // The user's name from the password database: the full name (the first
  // part of its comment field) for NameDisplay, else the login name. The
  // buffer takes the name and a terminating zero; size counts characters,
  // in: the buffer's, out: the name's without the zero, or on false (buffer
  // too small) the size needed with it.
  enum TExtendedNameFormat {
    NameUnknown = 0, NameFullyQualifiedDN = 1, NameSamCompatible = 2, NameDisplay = 3, NameUniqueId = 6,
    NameCanonical = 7, NameUserPrincipal = 8, NameCanonicalEx = 9, NameServicePrincipal = 10, NameDnsDomain = 12
  };
  static bool GetUserNameEx(int nameFormat, Char* buffer, uint32_t& size);
  static UnicodeString ExceptionErrorMessage(const std::exception* e);
  [[noreturn]] static void NotImplemented();

  // Debugger output: to standard error when OLVAR_ODS is set, else nowhere.
  static bool ODS(StringView s);
  static bool ODS(StringView fmt, TVarRecs args);
  static bool ODS(int64_t number);
  static bool ODSD(StringView) { return true; }
  static bool ODSD(StringView, TVarRecs) { return true; }
  static bool ODSD(int64_t) { return true; }

  // The platform's conversion; "," or "-," alone (the decimal separator)
  // still reads as 0.
  static bool TextToFloat(const Char* buffer, double& value, TFloatValue valueType, const TFormatSettings& fs);

  // --- other processes (implemented in iZRLSystemProcess.cpp) ---
  // Programs are started from an argument vector, never through a shell;
  // a command line given as one text is split by the shell's quoting rules
  // (blanks separate, '...' literal, "..." with \ escapes, \ outside
  // quotes) without any expansion. A bare program name is looked up in PATH.
  enum TRegAction { raReg, raUnreg };
  struct TProcInfo {
    int64_t CPU = 0, CPUTotal = 0, WorkingSet = 0, WorkingSetPeak = 0, ThreadCount = 0, ProcessorTime = 0;
    void Clear() { *this = TProcInfo(); }
  };
  // hProcess is the process ID; hThread is always 0 here.
  struct TProcessInformation {
    int64_t hProcess = 0, hThread = 0;
    uint32_t dwProcessId = 0, dwThreadId = 0;
  };
  // Splits a command line into its arguments; EArgumentException on an
  // unterminated quote or a trailing backslash.
  static std::vector<UnicodeString> SplitCommandLine(StringView ACmdLine);
  // The argument quoted so that SplitCommandLine gives it back unchanged.
  static UnicodeString QuoteArgument(StringView AArg);
  // AHide has no meaning here. Without AWait, the child is reaped later.
  static bool ExecFile(StringView ACmdLine, bool AHide, bool AWait);
  // ACloseOnTerminate: the child is ended (SIGTERM) when this process exits.
  // The caller hands AProcessInfo to CloseProcessHandle (which reaps the
  // child once it has ended) unless it waited with WaitForProcess.
  static bool ExecFile(StringView ACmdLine, bool AHide, bool AWait, TProcessInformation& AProcessInfo,
                       bool ACloseOnTerminate);
  static bool ExecFileArgv(const std::vector<UnicodeString>& AArgv, bool AWait, TProcessInformation* AProcessInfo,
                           bool ACloseOnTerminate);
  // Waits for the process's end; its exit code, or -1 (signal, unknown).
  static int WaitForProcess(TProcessInformation& AProcessInfo);
  static void CloseProcessHandle(TProcessInformation& AProcessInfo);
  // Runs the program to its end; standard output and error go into AOutput
  // (discarded when nil), standard input is empty. Output is always read
  // while the child runs, so a chatty child never blocks on a full pipe.
  // Returns the exit code (-1 when killed by a signal).
  static int RunConsoleApp(StringView ACommandLine, TStream* AOutput, bool AShowWindow);
  static int RunConsoleApp(StringView ACommandLine, UnicodeString& AOutput, bool AShowWindow);
  static int RunConsoleAppArgv(const std::vector<UnicodeString>& AArgv, TStream* AOutput);
  // No COM servers here: empty with ASilent, else ENotImplemented.
  static UnicodeString RegisterAxLib(StringView ALibraryPath, TRegAction ARegAction, bool ASilent);
  // Starts the watchdog program "KvorGuard" (or "KvorGuard.exe") of the
  // module's own folder, never one of PATH or the current folder; once per
  // process. False when it was not started.
  static bool TerminateAppByKvorGuard(uint32_t AProcessID, int ATimeout, int AExitCode);
  static bool TerminateAppByKvorGuard(int ATimeout, int AExitCode);
  // No Windows services here: always false.
  static bool StartNTService(StringView) { return false; }
  static bool IsNTServiceRunning(StringView) { return false; }
  // Figures of the process from /proc, sampled over 750 ms; zeros for the
  // process fields when it does not exist.
  static TProcInfo GetProcInfo(int64_t APID);
};

// No management-instrumentation service here: every query answers zeros.
class TZvWMIHelper : public TObject {
 public:
  std::vector<int64_t> WMISelectProperties(StringView AWQL, const std::vector<UnicodeString>& AProperties);
};
TZvWMIHelper* WMIHelper();

void iZRLSystem_Initialize();
void iZRLSystem_Finalize();
