// The client configuration extension (section Client of the configuration
// file), reached through the application context.
#pragma once

#include "iAppContext.h"

// Read-only client settings that code asks for through the application context by this interface's
// identifier. The values are plain flags, numbers and texts, and there are no setters, so a user
// of the interface cannot change the configuration through it. All members are pure virtual: an
// added setting must be implemented by every concrete class that provides the interface.
struct IZvZelvoClientACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0x23884961, 0x80F8, 0x4130, {0xB6, 0x0C, 0xA5, 0xCF, 0x54, 0x0A, 0x67, 0xC1}};
  virtual bool GetLocal() = 0;
  virtual UnicodeString GetHelpUrl() = 0;
  virtual int32_t GetLimitForUseSeldat() = 0;
  virtual bool GetUseCzechCollate() = 0;
  virtual bool GetScaleUI() = 0;
  virtual UnicodeString GetNPSTestID() = 0;
  virtual int32_t GetNPSMinMinToDownload() = 0;
  virtual int32_t GetNPSMinMinToSend() = 0;
  virtual int32_t GetNPSMinMinToShowOtherQuestion() = 0;
  virtual UnicodeString GetServerName() = 0;
  // The paging, business object and business roll caches each have two limits, an age and an item
  // count; the interface states no unit for the ages.
  virtual int32_t GetPagingCacheMaxAge() = 0;
  virtual int32_t GetPagingCacheMaxItems() = 0;
  virtual int32_t GetBusinessObjectCacheMaxAge() = 0;
  virtual int32_t GetBusinessObjectCacheMaxItems() = 0;
  virtual int32_t GetBusinessRollCacheMaxAge() = 0;
  virtual int32_t GetBusinessRollCacheMaxItems() = 0;
  virtual int32_t GetDelayToShowWhisperer() = 0;
  virtual bool GetChromiumCacheInMemory() = 0;
  virtual int32_t GetSecurityRollAllowedIDsCacheMaxAge() = 0;
  virtual bool GetModalDialogVeil() = 0;
  virtual bool GetScriptingARCE() = 0;
  virtual bool GetScriptingARCECheckUseAfterFree() = 0;
  virtual bool GetScriptingARCELogCallstackWhenCreated() = 0;
  virtual bool GetGlobalScriptingLock() = 0;
  // A number, unlike the boolean GetScriptingARCE, so the two are not interchangeable.
  virtual int32_t GetAPIScriptingARCE() = 0;
  virtual bool GetQRFuncIfErrorAsFalse() = 0;
  virtual bool SafeDDL() = 0;
  virtual bool BackupReadCommited() = 0;
  virtual int32_t ScriptingStackCount() = 0;
  virtual int32_t GetDBExportThreadCount() = 0;
  virtual bool GetGlobalPrintingLock() = 0;
  virtual int32_t GetIdleMinutToTest() = 0;
  virtual bool GetShowChromiumDevTool() = 0;
  virtual int32_t GetThrottleLatency() = 0;
  virtual bool GetPreviewWithoutPrinter() = 0;
};
