// Process-wide values that the framework reads from the configuration file
// "ZELVO.CFG" once at start-up (sections "Client", "Server", "HttpProxy",
// "Scripting", "API" and "Scheduler"), and two small object helpers.
#pragma once

#include "Interfaces.h"
#include "iZelvoCfg.h"

struct TZvHttpProxyConfig {
  UnicodeString ProxyServer;
  int ProxyPort = 0;
  UnicodeString ProxyUser;
  UnicodeString ProxyPassword;  // never logged
  bool AllowUseIndividualProxy = true;
};

// The framework's settings with their built-in defaults. Written only while
// the configuration loads (start-up, on one thread), read without locks.
// The widest stretch of the automatic layout's cell a setting may ask for.
inline constexpr int32_t kZvAutoLayoutMaxStretchPerc = 400;

struct TZvFrameworkSettings {
  // [Client]
  bool Local = false;  // false whenever the file is not read
  UnicodeString ServerName;
  int32_t RecvBufferSize = 32768;
  int32_t SendBufferSize = 32768;
  int32_t RecvTimeout = -2;
  bool CheckIfDatabaseRunning = true;
  bool QueryCaching = true;
  bool QueryMoveSeldatCondition = true;
  int32_t UserDefinedColumnsCache = 150;
  int32_t SeldatSweepInterval = 60;
  bool SeldatSweep = false;
  int32_t RestoreTransactionRecordCount = 250;
  int32_t RestoreTransactionByteCount = 100000000;
  bool SQLActionCacheDisabled = false;
  UnicodeString DefaultConnection;
  bool PessimisticEditLock = true;
  bool DisableBOAnsiStringValidation = false;
  bool SaveAverageStorePrices = true;
  bool AllowNegativeQuantityOnInventoryStoreDocsBatches = false;
  int32_t BusinessObjectEditLockTimeOut = 600000;
  bool ValidateSameHeaderAmountLocalAmount = true;
  bool UseSimpleFastSearch = true;
  bool PDFFontHandlingAutoEmbed = false;
  int32_t KVORMsgNewCheckTime = 60;
  int32_t KVORMsgNewInfoDisplayTime = 15;
  bool AutoLayoutOn = true;
  int32_t AutoLayoutNeighborGap = 4;
  int32_t AutoLayoutSameRowDiff = 4;
  int32_t AutoLayoutStretchPerc = 20;  // 0 .. kZvAutoLayoutMaxStretchPerc
  uint8_t POSMaxWaitTime = 5;  // the absolute value read, kept in one byte
  UnicodeString POSDebugLogDirectory;
  UnicodeString POSDebugDetails = u"1";
  bool ShowWarningEmptyPasswordRepository = true;
  UnicodeString CustomerPortalURLSubstitution;
  bool UseJoinConditionStoreMenu = true;
  bool UseJoinConditionStoreSpecificFilter = true;
  bool AutoSkipUpdateTables = false;
  int32_t ThrottleLatency = 0;
  bool EditComplementaryDataOnStoreDocuments = false;
  bool ShowURLBeforeOpenHelp = false;
  int32_t CallcentrumGUIPollInterval = 100;
  bool EnableDetailedLoggingOfAmounts = false;
  bool AllowStoreDocRowInMultiPickingShippingList = false;
  bool NoSetFontOnFiscalPrinter = false;
  bool PositionAllowUseSmallerThanIndivisibleQuantity = false;
  bool AntiFlickerRedrawWindow = true;
  UnicodeString WebBrowserBlackList;
  // The web sites of the instruction videos (host names; empty: no link).
  UnicodeString InstructionVideoHostCZ;
  UnicodeString InstructionVideoHostSK;
  // [Server]
  int32_t ProviderType = 0;
  UnicodeString StorageDLL;  // absolute; set only when the file is read
  UnicodeString StorageFile = u"Storage";
  bool CheckSingleInstance = true;
  int32_t MaxOpenedUnusedConnections = 100;
  int32_t UnusedConnectionLifeTime = 60;
  int32_t Port = 8090;
  UnicodeString Locale;  // GetDefaultServerLocale when the file is read
  UnicodeString ServiceNameSuffix;
  int32_t ServerRecvTimeout = 60000;  // "RecvTimeout" of [Server]
  bool GenOIDBiggerStep = true;
  bool QueryUnprepare = false;
  UnicodeString AuthenticationDomain;
  bool Profiling = true;
  int32_t SQLDataBlockSizeLimit = 4096;
  bool OracleINITRANS = true;
  int32_t OracleINITRANSTables = 3;
  int32_t OracleINITRANSIndexes = 3;
  int32_t KeepAliveTime = 360;
  int32_t KeepAliveInterval = 1;
  bool PagingWithNLS = true;
  // [HttpProxy]
  TZvHttpProxyConfig HttpProxy;
  int32_t ProxyPasswordType = 0;  // 1: stored scrambled
  // [Scripting], [API], [Scheduler]
  bool AllowDeveloperScripting = false;
  bool AllowDeveloperAPIEndpoints = false;
  UnicodeString SchedulerAllowedClasses;
  int32_t SchedulerMaxSlaveCount = -1;
};

// The settings in force (loaded by the unit's initialization).
const TZvFrameworkSettings& ZvSettings();
// Reads APath + "ZELVO.CFG" (APath ends with a folder separator) into the
// process-wide settings; the defaults stay where the file, both sections
// "Client" and "Server", or a key are missing.
void LoadConfiguration(const UnicodeString& APath);
// The settings a reader gives, by the same rules (APath resolves
// "StorageDLL"); a null reader is no file.
TZvFrameworkSettings ZvReadFrameworkSettings(const TZvMemIniFile* AReader, const UnicodeString& APath);
// "cs_CZ.cp1250", "sk_SK.cp1250" or "de_CH.utf8" by the national localization.
UnicodeString GetDefaultServerLocale();
// True when AObject answers IID; the reference taken for the test is
// released at once. AObject is required (assertion).
bool ZvHasInterface(const IRef<IInterface>& AObject, const TGUID& IID);
// AValue, or ADefault when AValue is empty (no trimming).
UnicodeString DefaultString(const UnicodeString& AValue, const UnicodeString& ADefault);

// The proxy values read at start-up (empty server, user and password and
// port 0 when the file lacks either of the sections "Client" and "Server").
const TZvHttpProxyConfig& ZvHttpProxyConfig();
// The values as a reader gives them, by the rules above.
TZvHttpProxyConfig ZvReadHttpProxyConfig(const TZvMemIniFile& AReader);
// Reads the file of CFxZelvoCfg::Folder() again (start-up; tests).
void ZvLoadHttpProxyConfig();

void uObjectsInitialization();
void uObjectsFinalization();
