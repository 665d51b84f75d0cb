// The framework's configuration sections as the application context
// answers them: database client libraries, the business-intelligence
// server, the script debugger, the unused-numbers cleaner, the build
// information, the data-protection cache and the task service.
#pragma once

#include "iAppContext.h"

struct IZvZelvoServerACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xBD78380E, 0x7786, 0x44A2, {0xA9, 0xB9, 0x0D, 0xD4, 0xF7, 0xE3, 0x1B, 0x7E}};
  virtual UnicodeString GetOCIDLL() = 0;
  virtual UnicodeString GetFBClientDLL() = 0;
  virtual UnicodeString GetSQLNCLIGUID() = 0;
};

struct IZvZelvoBIACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x26C35C31, 0x06E4, 0x4596, {0xB2, 0x02, 0x35, 0x8B, 0x23, 0x7E, 0xB3, 0xD6}};
  virtual UnicodeString GetJREPath() = 0;
  virtual bool GetEnabled() = 0;
  virtual int32_t GetPort() = 0;
  // Empty in the section: the client section's server name, kept.
  virtual UnicodeString GetServerName() = 0;
  virtual UnicodeString GetProtocol() = 0;
  virtual UnicodeString GetServerPath() = 0;
  // Protocol "://" server ":" port "/" path.
  virtual UnicodeString GetServer() = 0;
  virtual UnicodeString GetAdditionalJavaParam() = 0;
  virtual bool GetAutoStart() = 0;
  virtual bool GetAutoClean() = 0;
};

struct IZvZelvoScriptDebuggerACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xD8570B49, 0x8FBA, 0x49A9, {0xBA, 0x56, 0xFC, 0xFB, 0x96, 0x4E, 0x8E, 0x1B}};
  virtual UnicodeString GetIP() = 0;
  virtual int32_t GetPort() = 0;
  virtual bool GetEnabled() = 0;
};

struct IZvZelvoUnusedNumbersACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xB16089A6, 0x6C9C, 0x4D85, {0x94, 0x81, 0x55, 0xFB, 0xB4, 0x61, 0xCA, 0xFE}};
  virtual int32_t CleanInterval() = 0;
  virtual int32_t CleanCorrectedTimeDelta() = 0;
  virtual int32_t NewOrdNumberTryInterval() = 0;
  virtual int32_t MaxProcessed() = 0;
  virtual bool CleanerDeactivate() = 0;
};

struct IZvBuildInfoACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x82417FCA, 0x43C4, 0x41CC, {0xA4, 0x20, 0xEE, 0x87, 0xE5, 0x9B, 0x36, 0x48}};
  virtual bool HasHotfix() = 0;
  virtual int32_t GetHotfixVersion() = 0;
  virtual int32_t GetMajorVersion() = 0;
  virtual int32_t GetMinorVersion() = 0;
  virtual int32_t GetBuildVersion() = 0;
  virtual UnicodeString GetNationalLocalization() = 0;
  virtual uint8_t GetSystemID() = 0;
  virtual UnicodeString GetRawSystemCode() = 0;
  virtual UnicodeString VersionString() = 0;
  virtual UnicodeString VersionStringWithHotFix() = 0;
  virtual UnicodeString BuildConfiguration() = 0;
};

struct IZvZelvoDataProtectionACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x24CB4F1B, 0xE53D, 0x49F9, {0xA2, 0x18, 0x30, 0xEF, 0xC1, 0x50, 0x35, 0x0A}};
  virtual int32_t GetCacheLifeSpan() = 0;
};

struct IZvZelvoTasksACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xF37799AB, 0x4D7E, 0x490E, {0x83, 0x70, 0x02, 0xBF, 0x87, 0x5F, 0xAF, 0x1F}};
  virtual UnicodeString GetURL() = 0;
};
