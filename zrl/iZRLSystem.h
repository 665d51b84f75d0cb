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
};

void iZRLSystem_Initialize();
void iZRLSystem_Finalize();
