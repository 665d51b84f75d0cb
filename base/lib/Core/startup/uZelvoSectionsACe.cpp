#include "uZelvoSectionsACe.h"

#include <climits>

#include "iKvorSystem.h"
#include "iLocalization.h"
#include "iZRLStrings.h"
#include "iZRLZelvoEnv.h"
#include "iZelvoClientACe.h"
#include "uCoreFunc.h"
#include "uVers.h"
#include "uZelvoClientACe.h"

// ---------------------------------------------------------------------------
// Server

void TZvZelvoServerACe::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  fFBClientDLL.clear();
  fOCIDLL.clear();
  fSQLNCLIGUID.clear();
}

void TZvZelvoServerACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  ReadKey(AReader, u"FBClientDLL", fFBClientDLL);
  ReadKey(AReader, u"OCIDLL", fOCIDLL);
  ReadKey(AReader, u"SQLNCLIGUID", fSQLNCLIGUID);
}

void TZvZelvoServerACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"FBClientDLL", GetFBClientDLL());
  LogKey(ALog, u"OCIDLL", GetOCIDLL());
  LogKey(ALog, u"SQLNCLIGUID", GetSQLNCLIGUID());
}

// ---------------------------------------------------------------------------
// Business intelligence

namespace {

UnicodeString NormalizedProtocol(const UnicodeString& AValue) {
  UnicodeString p = LowerCase(Trim(AValue));
  return p == u"http" || p == u"https" ? p : UnicodeString(u"http");
}

UnicodeString NormalizedPath(const UnicodeString& AValue) {
  UnicodeString p = Trim(AValue);
  if (p.empty()) return p;
  if (p[0] == u'/') p.erase(0, 1);
  if (!ZRLString::IsBlank(p) && p.back() != u'/') p += u'/';
  return ZRLString::IsBlank(p) ? UnicodeString() : p;
}

}  // namespace

void TZvZelvoBIACE::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  fJREPath = u"jre.win\\";
  fEnabled = true;
  fPort = 8081;
  fServerName.clear();
  fProtocol = u"http";
  fServerPath.clear();
  fAdditionJavaParam.clear();
  fAutoStart = true;
  fAutoClean = true;
}

void TZvZelvoBIACE::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  ReadKey(AReader, u"JREPath", fJREPath);
  ReadKey(AReader, u"Enabled", fEnabled);
  ReadKey(AReader, u"Port", fPort);
  ReadKey(AReader, u"ServerName", fServerName);
  fProtocol = NormalizedProtocol(AReader->ReadString(u"Protocol", fProtocol));
  fServerPath = NormalizedPath(AReader->ReadString(u"Path", fServerPath));
  ReadKey(AReader, u"AdditionalJavaParam", fAdditionJavaParam);
  ReadKey(AReader, u"AutoStart", fAutoStart);
  ReadKey(AReader, u"AutoClean", fAutoClean);
}

void TZvZelvoBIACE::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"JREPath", GetJREPath());
  LogKey(ALog, u"Enabled", GetEnabled());
  LogKey(ALog, u"Port", GetPort());
  LogKey(ALog, u"ServerName", GetServerName());
  LogKey(ALog, u"Protocol", GetProtocol());
  LogKey(ALog, u"Path", GetServerPath());
  LogKey(ALog, u"AdditionalJavaParam", GetAdditionalJavaParam());
  LogKey(ALog, u"AutoStart", GetAutoStart());
  LogKey(ALog, u"AutoClean", GetAutoClean());
}

UnicodeString TZvZelvoBIACE::GetServerName() {
  TLocked locked(*this);
  Load();
  if (fServerName.empty())
    if (auto client = ZvQueryExtension<IZvZelvoClientACe>(GetAppContext())) fServerName = client->GetServerName();
  return fServerName;
}

UnicodeString TZvZelvoBIACE::GetServer() {
  TLocked locked(*this);
  return GetProtocol() + u"://" + GetServerName() + u":" + IntToStr(GetPort()) + u"/" + GetServerPath();
}

// ---------------------------------------------------------------------------
// Script debugger

void TZvZelvoScriptDebuggerACe::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  fIP = SZvLoopbackHostName;
  fPort = 8438;
  fEnabled = true;
}

void TZvZelvoScriptDebuggerACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  ReadKey(AReader, u"IP", fIP);
  ReadKey(AReader, u"PORT", fPort);
  ReadKey(AReader, u"Enabled", fEnabled);
}

void TZvZelvoScriptDebuggerACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"IP", GetIP());
  LogKey(ALog, u"PORT", GetPort());
  LogKey(ALog, u"Enabled", GetEnabled());
}

// ---------------------------------------------------------------------------
// Unused numbers

void TZvZelvoUnusedNumbersACe::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  fCleanInterval = 20;
  fCleanCorrectedTimeDelta = 30;
  fNewOrdNumberTryInterval = 30;
  fMaxProcessed = 20;
  fCleanerDeactivate = false;
}

void TZvZelvoUnusedNumbersACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  fCleanInterval = AReader->ReadInteger(u"CleanInterval", 10, INT_MAX, 20);
  fCleanCorrectedTimeDelta = AReader->ReadInteger(u"CleanCorrectedTimeDelta", 10, INT_MAX, 30);
  fNewOrdNumberTryInterval = AReader->ReadInteger(u"NewOrdNumberTryInterval", 1, INT_MAX, 30);
  fMaxProcessed = AReader->ReadInteger(u"MaxProcessed", 1, INT_MAX, 20);
  ReadKey(AReader, u"CleanerDeactivate", fCleanerDeactivate);
}

void TZvZelvoUnusedNumbersACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"CleanInterval", CleanInterval());
  LogKey(ALog, u"CleanCorrectedTimeDelta", CleanCorrectedTimeDelta());
}

// ---------------------------------------------------------------------------
// Build information

void TZvBuildInfoACe::SetDefaultValues() {
  TZvConfigSectionACe::SetDefaultValues();
  fVersion = 0;
}

void TZvBuildInfoACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvConfigSectionACe::LoadSection(AReader);
  ReadKey(AReader, u"Version", fVersion);
}

void TZvBuildInfoACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"Version", GetHotfixVersion());
}

UnicodeString TZvBuildInfoACe::GetDefaultConfigFileName() {
  UnicodeString module = ZRLZelvoEnv::ModuleFileName();
  size_t slash = module.rfind(u'/');
  return ZvCorrectPath(slash == UnicodeString::npos ? UnicodeString() : module.substr(0, slash)) + u"ServicePack.ver";
}

int32_t TZvBuildInfoACe::GetMajorVersion() { return ZvGetMajorVersionInt(); }
int32_t TZvBuildInfoACe::GetMinorVersion() { return ZvGetMinorVersionInt(); }
UnicodeString TZvBuildInfoACe::GetNationalLocalization() { return CFxLocalization::Code(); }
uint8_t TZvBuildInfoACe::GetSystemID() { return static_cast<uint8_t>(ZRLKvorSystem::SystemID() & 0xFF); }
UnicodeString TZvBuildInfoACe::GetRawSystemCode() { return ZRLKvorSystem::RawSystemCode(); }
UnicodeString TZvBuildInfoACe::VersionString() { return ZvGetVersionString(); }

UnicodeString TZvBuildInfoACe::VersionStringWithHotFix() {
  if (!HasHotfix()) return VersionString();
  return Format(u"%d.%d.%d.%d%s",
                {GetMajorVersion(), GetMinorVersion(), GetBuildVersion(), GetHotfixVersion(), UnicodeString()});
}

// ---------------------------------------------------------------------------
// Data protection, tasks, task pool

void TZvZelvoDataProtectionACe::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  fCacheLifeSpan = 36000;
}

void TZvZelvoDataProtectionACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  fCacheLifeSpan = AReader->ReadInteger(u"CacheLifeSpan", 36000);
}

void TZvZelvoDataProtectionACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"CacheLifeSpan", GetCacheLifeSpan());
}

void TZvZelvoTasksACe::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  fURL.clear();
}

void TZvZelvoTasksACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  ReadKey(AReader, u"URL", fURL);
}

void TZvZelvoTasksACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"URL", GetURL());
}

void TZvThreadPoolConfigACe::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  fThreadMaxAge = 300;
  fThreadMainCount = ZvTaskPoolDefaultMainThreadCount;
  fThreadExecutingCount = ZvTaskPoolDefaultExecutingThreadCount;
}

void TZvThreadPoolConfigACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  fThreadMaxAge = static_cast<Cardinal>(AReader->ReadInteger(u"ThreadMaxAge", 300));
  ReadKey(AReader, u"ThreadMainCount", fThreadMainCount);
  ReadKey(AReader, u"ThreadExecutingCount", fThreadExecutingCount);
}

void TZvThreadPoolConfigACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"ThreadMaxAge", static_cast<int32_t>(GetThreadMaxAge()));
  LogKey(ALog, u"ThreadMainCount", GetThreadMainCount());
  LogKey(ALog, u"ThreadExecutingCount", GetThreadExecutingCount());
}
