// The client section "Client" of "ZELVO.CFG": cache limits, user-interface
// delays and looks, scripting, printing and survey timings.
#pragma once

#include "iZelvoClientACe.h"
#include "uCfgReaderACe.h"

// The keys in field, reading and interface order:
// X(type, key, getter, default, logged).
#define ZV_CLIENT_KEYS(X)                                                                            \
  X(bool, Local, GetLocal, true, true)                                                               \
  X(UnicodeString, HelpUrl, GetHelpUrl, u"", true)                                                   \
  X(int32_t, LimitForUseSeldat, GetLimitForUseSeldat, 200, true)                                     \
  X(bool, UseCzechCollate, GetUseCzechCollate, false, true)                                          \
  X(bool, ScaleUI, GetScaleUI, true, true)                                                           \
  X(UnicodeString, NPSTestID, GetNPSTestID, u"", true)                                               \
  X(int32_t, NPSMinMinToDownload, GetNPSMinMinToDownload, 180, true)                                 \
  X(int32_t, NPSMinMinToSend, GetNPSMinMinToSend, 180, true)                                         \
  X(int32_t, NPSMinMinToShowOtherQuestion, GetNPSMinMinToShowOtherQuestion, 259200, true)            \
  X(UnicodeString, ServerName, GetServerName, SZvLoopbackHostName, true)                             \
  X(int32_t, PagingCacheMaxAge, GetPagingCacheMaxAge, 60, true)                                      \
  X(int32_t, PagingCacheMaxItems, GetPagingCacheMaxItems, 20, true)                                  \
  X(int32_t, BusinessObjectCacheMaxAge, GetBusinessObjectCacheMaxAge, 60, true)                      \
  X(int32_t, BusinessObjectCacheMaxItems, GetBusinessObjectCacheMaxItems, 1000, true)                \
  X(int32_t, BusinessRollCacheMaxAge, GetBusinessRollCacheMaxAge, 60, true)                          \
  X(int32_t, BusinessRollCacheMaxItems, GetBusinessRollCacheMaxItems, 1000, true)                    \
  X(int32_t, DelayToShowWhisperer, GetDelayToShowWhisperer, 600, true)                               \
  X(bool, ChromiumCacheInMemory, GetChromiumCacheInMemory, false, true)                              \
  X(int32_t, SecurityRollAllowedIDsCacheMaxAge, GetSecurityRollAllowedIDsCacheMaxAge, 0, true)       \
  X(bool, ModalDialogVeil, GetModalDialogVeil, true, true)                                           \
  X(bool, ScriptingARCE, GetScriptingARCE, false, true)                                              \
  X(bool, ScriptingARCECheckUseAfterFree, GetScriptingARCECheckUseAfterFree, false, true)            \
  X(bool, ScriptingARCELogCallstackWhenCreated, GetScriptingARCELogCallstackWhenCreated, false, false) \
  X(bool, GlobalScriptingLock, GetGlobalScriptingLock, false, true)                                  \
  X(int32_t, APIScriptingARCE, GetAPIScriptingARCE, 0, true)                                         \
  X(bool, QRFuncIfErrorAsFalse, GetQRFuncIfErrorAsFalse, false, false)                               \
  X(bool, SafeDDL, SafeDDL, false, true)                                                             \
  X(bool, BackupReadCommited, BackupReadCommited, false, true)                                       \
  X(int32_t, ScriptingStackCount, ScriptingStackCount, 1000, false)                                  \
  X(int32_t, DBExportThreadCount, GetDBExportThreadCount, ZvProcessorCount(), true)                  \
  X(bool, GlobalPrintingLock, GetGlobalPrintingLock, false, true)                                    \
  X(int32_t, IdleMinutToTest, GetIdleMinutToTest, -1, true)                                          \
  X(bool, ShowChromiumDevTool, GetShowChromiumDevTool, false, true)                                  \
  X(int32_t, ThrottleLatency, GetThrottleLatency, 0, true)                                           \
  X(bool, PreviewWithoutPrinter, GetPreviewWithoutPrinter, false, true)

// The loopback host name, the default of the server names.
inline constexpr const char16_t* SZvLoopbackHostName = u"localhost";
// The number of processors of the machine.
int32_t ZvProcessorCount();

class TZvZelvoClientACE : public TZvZelvoConfigSectionACe, public virtual IZvZelvoClientACe {
 public:
  TZvZelvoClientACE() { Expose<IZvZelvoClientACe>(); }

#define ZV_CLIENT_GETTER(type, key, getter, def, logged) \
  type getter() override { return Get(f##key); }
  ZV_CLIENT_KEYS(ZV_CLIENT_GETTER)
#undef ZV_CLIENT_GETTER

 protected:
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"Client"); }
  void SetDefaultValues() override;
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;

 private:
#define ZV_CLIENT_FIELD(type, key, getter, def, logged) type f##key{};
  ZV_CLIENT_KEYS(ZV_CLIENT_FIELD)
#undef ZV_CLIENT_FIELD
};
