#include "uObjects.h"

#include "iLocalization.h"
#include "iZALCrypt.h"
#include "iZRLFileUtils.h"
#include "iZRLStrings.h"
#include "iZRLSystem.h"
#include "uLogs.h"

namespace {

TZvFrameworkSettings& Settings() {
  static TZvFrameworkSettings settings;
  return settings;
}

// A password stored scrambled carries five characters of padding at its end.
UnicodeString UnscrambleProxyPassword(const UnicodeString& AStored) {
  try {
    UnicodeString plain = ZALPassword::Unscramble(AStored);
    if (plain.size() <= 5) return UnicodeString();
    return plain.substr(0, plain.size() - 5);
  } catch (const Exception&) {
    return UnicodeString();
  }
}

void ReadClient(const TZvMemIniFile& r, TZvFrameworkSettings& s) {
  static constexpr StringView c = u"Client";
  s.Local = r.ReadBool(c, u"Local", true);
  s.ServerName = DefaultString(r.ReadString(c, u"ServerName", u""), ZRLSystem::GetHostComputerName());
  s.RecvBufferSize = r.ReadInteger(c, u"RecvBufferSize", s.RecvBufferSize);
  s.SendBufferSize = r.ReadInteger(c, u"SendBufferSize", s.SendBufferSize);
  s.RecvTimeout = r.ReadInteger(c, u"RecvTimeout", s.RecvTimeout);
  s.CheckIfDatabaseRunning = r.ReadBool(c, u"CheckIfDatabaseRunning", s.CheckIfDatabaseRunning);
  s.QueryCaching = r.ReadBool(c, u"QueryCaching", s.QueryCaching);
  s.QueryMoveSeldatCondition = r.ReadBool(c, u"QueryMoveSeldatCondition", s.QueryMoveSeldatCondition);
  s.UserDefinedColumnsCache = r.ReadInteger(c, u"UserDefinedColumnsCache", s.UserDefinedColumnsCache);
  s.SeldatSweepInterval = r.ReadInteger(c, u"SeldatSweepInterval", s.SeldatSweepInterval);
  s.SeldatSweep = r.ReadBool(c, u"SeldatSweep", s.SeldatSweep);
  s.RestoreTransactionRecordCount =
      r.ReadInteger(c, u"RestoreTransactionRecordCount", s.RestoreTransactionRecordCount);
  s.RestoreTransactionByteCount = r.ReadInteger(c, u"RestoreTransactionByteCount", s.RestoreTransactionByteCount);
  s.SQLActionCacheDisabled = r.ReadBool(c, u"SQLActionCacheDisabled", s.SQLActionCacheDisabled);
  s.DefaultConnection = r.ReadString(c, u"DefaultConnection", u"");
  s.PessimisticEditLock = r.ReadBool(c, u"PessimisticEditLock", s.PessimisticEditLock);
  s.DisableBOAnsiStringValidation =
      r.ReadBool(c, u"DisableBOAnsiStringValidation", s.DisableBOAnsiStringValidation);
  s.SaveAverageStorePrices = r.ReadBool(c, u"SaveAverageStorePrices", s.SaveAverageStorePrices);
  s.AllowNegativeQuantityOnInventoryStoreDocsBatches = r.ReadBool(
      c, u"AllowNegativeQuantityOnInventoryStoreDocsBatches", s.AllowNegativeQuantityOnInventoryStoreDocsBatches);
  s.BusinessObjectEditLockTimeOut =
      r.ReadInteger(c, u"BusinessObjectEditLockTimeOut", s.BusinessObjectEditLockTimeOut);
  s.ValidateSameHeaderAmountLocalAmount =
      r.ReadBool(c, u"ValidateSameHeaderAmountLocalAmount", s.ValidateSameHeaderAmountLocalAmount);
  s.UseSimpleFastSearch = r.ReadBool(c, u"UseSimpleFastSearch", s.UseSimpleFastSearch);
  s.PDFFontHandlingAutoEmbed = r.ReadBool(c, u"PDFFontHandlingAutoEmbed", s.PDFFontHandlingAutoEmbed);
  s.KVORMsgNewCheckTime = r.ReadInteger(c, u"KVORMsgNewCheckTime", s.KVORMsgNewCheckTime);
  s.KVORMsgNewInfoDisplayTime = r.ReadInteger(c, u"KVORMsgNewInfoDisplayTime", s.KVORMsgNewInfoDisplayTime);
  s.AutoLayoutOn = r.ReadBool(c, u"AutoLayoutOn", s.AutoLayoutOn);
  s.AutoLayoutNeighborGap = r.ReadInteger(c, u"AutoLayoutNeighborGap", s.AutoLayoutNeighborGap);
  s.AutoLayoutSameRowDiff = r.ReadInteger(c, u"AutoLayoutSameRowDiff", s.AutoLayoutSameRowDiff);
  // A stretch below nothing or beyond four times the cell makes controls
  // vanish or run off every screen: such a value keeps the default.
  if (r.ValueExists(c, u"AutoLayoutStretchPerc")) {
    int64_t stretch = 0;
    if (ZvStoredIntInRange(u"ZELVO.CFG [Client]", u"AutoLayoutStretchPerc", r.ReadString(c, u"AutoLayoutStretchPerc", u""),
                           0, kZvAutoLayoutMaxStretchPerc, stretch))
      s.AutoLayoutStretchPerc = static_cast<int32_t>(stretch);
  }
  int64_t wait = r.ReadInteger(c, u"POSMaxWaitTime", s.POSMaxWaitTime);
  s.POSMaxWaitTime = static_cast<uint8_t>(wait < 0 ? -wait : wait);
  s.POSDebugLogDirectory = r.ReadString(c, u"POSDebugLogDirectory", u"");
  s.POSDebugDetails = r.ReadString(c, u"POSDebugDetails", u"1");
  s.ShowWarningEmptyPasswordRepository =
      r.ReadBool(c, u"ShowWarningEmptyPasswordRepository", s.ShowWarningEmptyPasswordRepository);
  s.CustomerPortalURLSubstitution = r.ReadString(c, u"CustomerPortalURLSubstitution", u"");
  s.UseJoinConditionStoreMenu = r.ReadBool(c, u"UseJoinConditionStoreMenu", s.UseJoinConditionStoreMenu);
  s.UseJoinConditionStoreSpecificFilter =
      r.ReadBool(c, u"UseJoinConditionStoreSpecificFilter", s.UseJoinConditionStoreSpecificFilter);
  s.AutoSkipUpdateTables = r.ReadBool(c, u"AutoSkipUpdateTables", s.AutoSkipUpdateTables);
  s.ThrottleLatency = r.ReadInteger(c, u"ThrottleLatency", s.ThrottleLatency);
  s.EditComplementaryDataOnStoreDocuments =
      r.ReadBool(c, u"EditComplementaryDataOnStoreDocuments", s.EditComplementaryDataOnStoreDocuments);
  s.ShowURLBeforeOpenHelp = r.ReadBool(c, u"ShowURLBeforeOpenHelp", s.ShowURLBeforeOpenHelp);
  s.CallcentrumGUIPollInterval = r.ReadInteger(c, u"CallcentrumGUIPollInterval", s.CallcentrumGUIPollInterval);
  s.EnableDetailedLoggingOfAmounts = r.ReadBool(c, u"EnableDetailedLoggingOfAmounts", s.EnableDetailedLoggingOfAmounts);
  s.AllowStoreDocRowInMultiPickingShippingList =
      r.ReadBool(c, u"AllowStoreDocRowInMultiPickingShippingList", s.AllowStoreDocRowInMultiPickingShippingList);
  s.NoSetFontOnFiscalPrinter = r.ReadBool(c, u"NoSetFontOnFiscalPrinter", s.NoSetFontOnFiscalPrinter);
  s.PositionAllowUseSmallerThanIndivisibleQuantity = r.ReadBool(
      c, u"PositionAllowUseSmallerThanIndivisibleQuantity", s.PositionAllowUseSmallerThanIndivisibleQuantity);
  s.AntiFlickerRedrawWindow = r.ReadBool(c, u"AntiFlickerRedrawWindow", s.AntiFlickerRedrawWindow);
  s.WebBrowserBlackList = r.ReadString(c, u"WebBrowserBlackList", u"");
  s.InstructionVideoHostCZ = r.ReadString(c, u"InstructionVideoHostCZ", u"");
  s.InstructionVideoHostSK = r.ReadString(c, u"InstructionVideoHostSK", u"");
}

void ReadServer(const TZvMemIniFile& r, const UnicodeString& APath, TZvFrameworkSettings& s) {
  static constexpr StringView c = u"Server";
  s.ProviderType = r.ReadInteger(c, u"ProviderType", s.ProviderType);
  s.StorageDLL = ZRLFile::GetFullPath(DefaultString(r.ReadString(c, u"StorageDLL", u""), u"ZvStg.dll"), APath);
  s.StorageFile = r.ReadString(c, u"StorageFile", u"Storage");
  s.CheckSingleInstance = r.ReadBool(c, u"CheckSingleInstance", s.CheckSingleInstance);
  s.MaxOpenedUnusedConnections = r.ReadInteger(c, u"MaxOpenedUnusedConnections", s.MaxOpenedUnusedConnections);
  s.UnusedConnectionLifeTime = r.ReadInteger(c, u"UnusedConnectionLifeTime", s.UnusedConnectionLifeTime);
  s.Port = r.ReadInteger(c, u"Port", s.Port);
  s.Locale = r.ReadString(c, u"Locale", GetDefaultServerLocale());
  s.ServiceNameSuffix = r.ReadString(c, u"ServiceNameSuffix", u"");
  s.ServerRecvTimeout = r.ReadInteger(c, u"RecvTimeout", s.ServerRecvTimeout);
  s.GenOIDBiggerStep = r.ReadBool(c, u"GenOIDBiggerStep", s.GenOIDBiggerStep);
  s.QueryUnprepare = r.ReadBool(c, u"QueryUnprepare", s.QueryUnprepare);
  s.AuthenticationDomain = r.ReadString(c, u"AuthenticationDomain", u"");
  s.Profiling = r.ReadBool(c, u"Profiling", s.Profiling);
  s.SQLDataBlockSizeLimit = r.ReadInteger(c, u"SQLDataBlockSizeLimit", s.SQLDataBlockSizeLimit);
  s.OracleINITRANS = r.ReadBool(c, u"OracleINITRANS", s.OracleINITRANS);
  s.OracleINITRANSTables = r.ReadInteger(c, u"OracleINITRANSTables", s.OracleINITRANSTables);
  s.OracleINITRANSIndexes = r.ReadInteger(c, u"OracleINITRANSIndexes", s.OracleINITRANSIndexes);
  s.KeepAliveTime = r.ReadInteger(c, u"KeepAliveTime", s.KeepAliveTime);
  s.KeepAliveInterval = r.ReadInteger(c, u"KeepAliveInterval", s.KeepAliveInterval);
  s.PagingWithNLS = r.ReadBool(c, u"PagingWithNLS", s.PagingWithNLS);
}

void ReadOthers(const TZvMemIniFile& r, TZvFrameworkSettings& s) {
  s.HttpProxy = ZvReadHttpProxyConfig(r);
  s.ProxyPasswordType = r.ReadInteger(u"HttpProxy", u"ProxyPasswordType", 0);
  s.AllowDeveloperScripting = r.ReadBool(u"Scripting", u"AllowDeveloperScripting", false);
  s.AllowDeveloperAPIEndpoints = r.ReadBool(u"API", u"AllowDeveloperAPIEndpoints", false);
  s.SchedulerAllowedClasses = r.ReadString(u"Scheduler", u"AllowedClasses", u"");
  s.SchedulerMaxSlaveCount = r.ReadInteger(u"Scheduler", u"MaxSlaveCount", -1);
}

}  // namespace

const TZvFrameworkSettings& ZvSettings() { return Settings(); }

TZvFrameworkSettings ZvReadFrameworkSettings(const TZvMemIniFile* AReader, const UnicodeString& APath) {
  TZvFrameworkSettings s;
  if (AReader && AReader->SectionExists(u"Client") && AReader->SectionExists(u"Server")) {
    ReadClient(*AReader, s);
    ReadServer(*AReader, APath, s);
    ReadOthers(*AReader, s);
  }
  if (ZRLString::IsBlank(s.StorageFile)) s.StorageFile = u"Storage";
  if (s.Local) s.ServerName = ZRLSystem::GetHostComputerName();
  if (s.RestoreTransactionRecordCount < 10 || s.RestoreTransactionRecordCount > 1000)
    s.RestoreTransactionRecordCount = 250;
  if (s.RestoreTransactionByteCount < 0) s.RestoreTransactionByteCount = 100000000;
  return s;
}

void LoadConfiguration(const UnicodeString& APath) {
  UnicodeString file = APath + SZvZelvoCfgFileName;
  if (APath.empty() || !ZRLFile::Exists(file)) {
    Settings() = ZvReadFrameworkSettings(nullptr, APath);
    return;
  }
  TZvMemIniFile reader(file);
  Settings() = ZvReadFrameworkSettings(&reader, APath);
}

UnicodeString GetDefaultServerLocale() {
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
      return u"cs_CZ.cp1250";
    case CFxLocalization::lkSlovak:
      return u"sk_SK.cp1250";
    case CFxLocalization::lkSwitzer:
      return u"de_CH.utf8";
  }
  ZRLAssertFailed(Format(u"Unknown national localization %0:s", {CFxLocalization::Code()}), __FILE__, __LINE__);
}

bool ZvHasInterface(const IRef<IInterface>& AObject, const TGUID& IID) {
  ZRL_ASSERT(AObject);
  void* p = nullptr;
  if (AObject->QueryInterface(IID, &p) != S_OK || !p) return false;
  // The answer's pointer type is IID's own; the object has one count, so
  // the reference is given back through the object itself.
  AObject->_Release();
  return true;
}

UnicodeString DefaultString(const UnicodeString& AValue, const UnicodeString& ADefault) {
  return AValue.empty() ? ADefault : AValue;
}

const TZvHttpProxyConfig& ZvHttpProxyConfig() { return Settings().HttpProxy; }

TZvHttpProxyConfig ZvReadHttpProxyConfig(const TZvMemIniFile& AReader) {
  TZvHttpProxyConfig c;
  if (!AReader.SectionExists(u"Client") || !AReader.SectionExists(u"Server")) return c;
  static constexpr StringView section = u"HttpProxy";
  c.ProxyServer = AReader.ReadString(section, u"ProxyServer", u"");
  c.ProxyPort = AReader.ReadInteger(section, u"ProxyPort", 0);
  c.ProxyUser = AReader.ReadString(section, u"ProxyUser", u"");
  c.ProxyPassword = AReader.ReadString(section, u"ProxyPassword", u"");
  if (AReader.ReadInteger(section, u"ProxyPasswordType", 0) == 1) c.ProxyPassword = UnscrambleProxyPassword(c.ProxyPassword);
  c.AllowUseIndividualProxy = AReader.ReadBool(section, u"AllowUseIndividualProxy", true);
  return c;
}

void ZvLoadHttpProxyConfig() { LoadConfiguration(CFxZelvoCfg::Folder()); }

void uObjectsInitialization() { LoadConfiguration(CFxZelvoCfg::Folder()); }
void uObjectsFinalization() { Settings() = TZvFrameworkSettings{}; }
