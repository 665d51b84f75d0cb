// The framework's configuration-section extensions: one section each, with
// its keys, defaults and reading rules. All but the build information read
// "ZELVO.CFG"; the build information reads "ServicePack.ver" beside the
// module.
#pragma once

#include "iThreadPoolConfigACe.h"
#include "iZelvoSectionsACe.h"
#include "uCfgReaderACe.h"

// The task pool's default thread counts.
inline int32_t ZvTaskPoolDefaultMainThreadCount = 1;
inline int32_t ZvTaskPoolDefaultExecutingThreadCount = 1;

class TZvZelvoServerACe : public TZvZelvoConfigSectionACe, public virtual IZvZelvoServerACe {
 public:
  TZvZelvoServerACe() { Expose<IZvZelvoServerACe>(); }
  UnicodeString GetOCIDLL() override { return Get(fOCIDLL); }
  UnicodeString GetFBClientDLL() override { return Get(fFBClientDLL); }
  UnicodeString GetSQLNCLIGUID() override { return Get(fSQLNCLIGUID); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"Server"); }

 private:
  UnicodeString fFBClientDLL, fOCIDLL, fSQLNCLIGUID;
};

class TZvZelvoBIACE : public TZvZelvoConfigSectionACe, public virtual IZvZelvoBIACe {
 public:
  TZvZelvoBIACE() { Expose<IZvZelvoBIACe>(); }
  UnicodeString GetJREPath() override { return Get(fJREPath); }
  bool GetEnabled() override { return Get(fEnabled); }
  int32_t GetPort() override { return Get(fPort); }
  UnicodeString GetServerName() override;
  UnicodeString GetProtocol() override { return Get(fProtocol); }
  UnicodeString GetServerPath() override { return Get(fServerPath); }
  UnicodeString GetServer() override;
  UnicodeString GetAdditionalJavaParam() override { return Get(fAdditionJavaParam); }
  bool GetAutoStart() override { return Get(fAutoStart); }
  bool GetAutoClean() override { return Get(fAutoClean); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"KvorBI"); }

 private:
  UnicodeString fJREPath;
  bool fEnabled = true;
  int32_t fPort = 8081;
  UnicodeString fServerName, fProtocol, fServerPath, fAdditionJavaParam;
  bool fAutoStart = true, fAutoClean = true;
};

class TZvZelvoScriptDebuggerACe : public TZvZelvoConfigSectionACe, public virtual IZvZelvoScriptDebuggerACe {
 public:
  TZvZelvoScriptDebuggerACe() { Expose<IZvZelvoScriptDebuggerACe>(); }
  UnicodeString GetIP() override { return Get(fIP); }
  int32_t GetPort() override { return Get(fPort); }
  bool GetEnabled() override { return Get(fEnabled); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"ScriptDebugger"); }

 private:
  UnicodeString fIP;
  int32_t fPort = 8438;
  bool fEnabled = true;
};

class TZvZelvoUnusedNumbersACe : public TZvZelvoConfigSectionACe, public virtual IZvZelvoUnusedNumbersACe {
 public:
  TZvZelvoUnusedNumbersACe() { Expose<IZvZelvoUnusedNumbersACe>(); }
  int32_t CleanInterval() override { return Get(fCleanInterval); }
  int32_t CleanCorrectedTimeDelta() override { return Get(fCleanCorrectedTimeDelta); }
  int32_t NewOrdNumberTryInterval() override { return Get(fNewOrdNumberTryInterval); }
  int32_t MaxProcessed() override { return Get(fMaxProcessed); }
  bool CleanerDeactivate() override { return Get(fCleanerDeactivate); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"UnusedNumbers"); }

 private:
  int32_t fCleanInterval = 20, fCleanCorrectedTimeDelta = 30, fNewOrdNumberTryInterval = 30, fMaxProcessed = 20;
  bool fCleanerDeactivate = false;
};

class TZvBuildInfoACe : public TZvConfigSectionACe, public virtual IZvBuildInfoACe {
 public:
  TZvBuildInfoACe() { Expose<IZvBuildInfoACe>(); }
  bool HasHotfix() override { return Get(fVersion) != 0; }
  int32_t GetHotfixVersion() override { return Get(fVersion); }
  int32_t GetMajorVersion() override;
  int32_t GetMinorVersion() override;
  int32_t GetBuildVersion() override { return 11; }
  UnicodeString GetNationalLocalization() override;
  uint8_t GetSystemID() override;
  UnicodeString GetRawSystemCode() override;
  UnicodeString VersionString() override;
  UnicodeString VersionStringWithHotFix() override;
  UnicodeString BuildConfiguration() override { return u"release"; }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"SERVICEPACK"); }
  // "ServicePack.ver" beside the module.
  UnicodeString GetDefaultConfigFileName() override;

 private:
  int32_t fVersion = 0;
};

class TZvZelvoDataProtectionACe : public TZvZelvoConfigSectionACe, public virtual IZvZelvoDataProtectionACe {
 public:
  TZvZelvoDataProtectionACe() { Expose<IZvZelvoDataProtectionACe>(); }
  int32_t GetCacheLifeSpan() override { return Get(fCacheLifeSpan); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"DataProtection"); }

 private:
  int32_t fCacheLifeSpan = 36000;
};

class TZvZelvoTasksACe : public TZvZelvoConfigSectionACe, public virtual IZvZelvoTasksACe {
 public:
  TZvZelvoTasksACe() { Expose<IZvZelvoTasksACe>(); }
  UnicodeString GetURL() override { return Get(fURL); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"Tasks"); }

 private:
  UnicodeString fURL;
};

class TZvThreadPoolConfigACe : public TZvZelvoConfigSectionACe, public virtual IZvThreadPoolConfigACe {
 public:
  TZvThreadPoolConfigACe() { Expose<IZvThreadPoolConfigACe>(); }
  Cardinal GetThreadMaxAge() override { return Get(fThreadMaxAge); }
  int32_t GetThreadExecutingCount() override { return Get(fThreadExecutingCount); }
  int32_t GetThreadMainCount() override { return Get(fThreadMainCount); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override {
    ANames.push_back(u"AsynchronousTaskProcessing");
  }

 private:
  Cardinal fThreadMaxAge = 300;
  int32_t fThreadMainCount = 1, fThreadExecutingCount = 1;
};
