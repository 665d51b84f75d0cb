/*
 * Supplies and maintains the telemetry section of the configuration, with defaults that depend on
 * the build type. One table of measurements drives the per-measurement settings: its row index
 * selects the entry in the interval and exception arrays, and its text forms the key names used
 * for both reading and logging. SetDefaultValues fills the fields from the default functions,
 * LoadSection reads the keys into the same fields, and IsSetDefaultValues recomputes the defaults
 * to compare them with the current values.
 */
#include "uZelvoTelemetryACe.h"

#include "uVers.h"

// Row order is part of the contract: LogValues casts the row index to TZvTelemetryMeasurements, so
// each row must sit at its enumerator's value. Changing an ID also renames the configuration keys
// built from it.
const TZvTelemetryMeasurementDataR ZvTelemetryMeasurementData[kZvTelemetryMeasurementCount] = {
    {u"osversion", tmiNormal},        {u"zelvocfg", tmiNormal},         {u"basicperformance", tmiShort},
    {u"connectioninfo", tmiNormal},   {u"appserverstart", tmiNormal},   {u"applicationsusage", tmiNormal},
    {u"usedsites", tmiNormal},        {u"roleapps", tmiNormal},         {u"firmparameters", tmiLong},
    {u"usedsiteactions", tmiVeryLong}, {u"crashinfo", tmiWhenPossible}, {u"clientconnections", tmiLong},
};

namespace {

// Returns the result besides asserting it, so that callers can fall back to 0 or an empty text if
// execution continues past the assertion.
bool KnownType(int AVersionType) {
  bool known = AVersionType == vtDevelopment || AVersionType == vtProduction;
  ZRL_ASSERT(known);
  return known;
}

// Row 0, for example, gives "osversion.Interval". AMeasurement is not range-checked and must be a
// valid row index.
UnicodeString IntervalKey(int AMeasurement) {
  return Format(u"%s.Interval", {ZvTelemetryMeasurementData[AMeasurement].ID});
}
UnicodeString RaiseExceptionKey(int AMeasurement) {
  return Format(u"%s.RaiseException", {ZvTelemetryMeasurementData[AMeasurement].ID});
}

}  // namespace

int32_t ZvTelemetryDefaultTimer(int AVersionType) {
  if (!KnownType(AVersionType)) return 0;
  return AVersionType == vtDevelopment ? 60 : 600;
}

int32_t ZvTelemetryDefaultInterval(int AVersionType, int AIntervalClass) {
  // Both arrays are indexed directly by the interval class, so their entries must follow the order
  // of the tmi constants, and a new class needs an entry in each.
  static const int32_t kDevelopment[] = {60, 600, 600, 600, 600};
  static const int32_t kProduction[] = {600, 3600, 86400, 604800, 2592000};
  bool known = AIntervalClass >= tmiWhenPossible && AIntervalClass <= tmiVeryLong;
  ZRL_ASSERT(known);
  // This must come before the array access, since a class outside the range would read past the
  // arrays. A bad class returns 0 before the build type is even looked at.
  if (!known || !KnownType(AVersionType)) return 0;
  return AVersionType == vtDevelopment ? kDevelopment[AIntervalClass] : kProduction[AIntervalClass];
}

int32_t ZvTelemetryDefaultConnectionsLogTime(int AVersionType) {
  if (!KnownType(AVersionType)) return 0;
  return AVersionType == vtDevelopment ? 600 : 86400;
}

UnicodeString ZvTelemetryDefaultMainURL(int AVersionType) {
  if (!KnownType(AVersionType)) return UnicodeString();
  return AVersionType == vtDevelopment ? SZvTelemetryTestURL : SZvTelemetryProductionURL;
}

void TZvZelvoTelemetryACe::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
  const int type = ZvGetVersionType();
  fEnabled = true;
  fTimer = ZvTelemetryDefaultTimer(type);
  for (int i = 0; i < kZvTelemetryMeasurementCount; ++i) {
    fInterval[i] = ZvTelemetryDefaultInterval(type, ZvTelemetryMeasurementData[i].Interval);
    fRaiseException[i].clear();
  }
  // The literals 50, 14 and 37 here are repeated in IsSetDefaultValues and must change together
  // with it.
  fMaximumRecordsForOneSend = 50;
  fMainURL = ZvTelemetryDefaultMainURL(type);
  fRoleURL = SZvTelemetryRoleURL;
  fTelemetryTrySendDays = 14;
  fTelemetryDataPreservationDays = 37;
  fLabels.clear();
  fAppServerConnectionsLogMaxTimeToSave = ZvTelemetryDefaultConnectionsLogTime(type);
}

void TZvZelvoTelemetryACe::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
  ReadKey(AReader, u"Enabled", fEnabled);
  ReadKey(AReader, u"Timer", fTimer);
  for (int i = 0; i < kZvTelemetryMeasurementCount; ++i) {
    ReadKey(AReader, IntervalKey(i), fInterval[i]);
    ReadKey(AReader, RaiseExceptionKey(i), fRaiseException[i]);
  }
  ReadKey(AReader, u"MaximumRecordsForOneSend", fMaximumRecordsForOneSend);
  ReadKey(AReader, u"MainURL", fMainURL);
  ReadKey(AReader, u"RoleURL", fRoleURL);
  ReadKey(AReader, u"TrySendDays", fTelemetryTrySendDays);
  ReadKey(AReader, u"DataPreservationDays", fTelemetryDataPreservationDays);
  ReadKey(AReader, u"Labels", fLabels);
  ReadKey(AReader, u"AppServerConnectionsLogMaxTimeToSave", fAppServerConnectionsLogMaxTimeToSave);
}

void TZvZelvoTelemetryACe::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
  LogKey(ALog, u"Enabled", GetEnabled());
  LogKey(ALog, u"Timer", GetTimer());
  for (int i = 0; i < kZvTelemetryMeasurementCount; ++i) {
    // The getters take the enumeration, while the key helpers take the plain index; both must
    // denote the same measurement.
    auto m = static_cast<TZvTelemetryMeasurements>(i);
    LogKey(ALog, IntervalKey(i), GetInterval(m));
    LogKey(ALog, RaiseExceptionKey(i), GetRaiseException(m));
  }
  LogKey(ALog, u"MaximumRecordsForOneSend", GetMaximumRecordsForOneSend());
  LogKey(ALog, u"MainURL", GetMainURL());
  LogKey(ALog, u"RoleURL", GetRoleURL());
  LogKey(ALog, u"TrySendDays", GetTelemetryTrySendDays());
  LogKey(ALog, u"DataPreservationDays", GetTelemetryDataPreservationDays());
  LogKey(ALog, u"Labels", GetLabels());
}

int32_t TZvZelvoTelemetryACe::GetInterval(TZvTelemetryMeasurements AMeasurement) {
  // The index is used unchecked, so callers must pass a value below kZvTelemetryMeasurementCount.
  return Get(fInterval[AMeasurement]);
}

UnicodeString TZvZelvoTelemetryACe::GetRaiseException(TZvTelemetryMeasurements AMeasurement) {
  return Get(fRaiseException[AMeasurement]);
}

bool TZvZelvoTelemetryACe::IsSetDefaultValues() {
  const int type = ZvGetVersionType();
  if (!GetEnabled() || GetTimer() != ZvTelemetryDefaultTimer(type) || GetMaximumRecordsForOneSend() != 50 ||
      GetMainURL() != ZvTelemetryDefaultMainURL(type) || GetRoleURL() != SZvTelemetryRoleURL ||
      GetTelemetryTrySendDays() != 14 || GetTelemetryDataPreservationDays() != 37 ||
      GetAppServerConnectionsLogMaxTimeToSave() != ZvTelemetryDefaultConnectionsLogTime(type))
    return false;
  // The loop reads fInterval directly instead of through GetInterval, so the guard is held over
  // the whole scan.
  TLocked locked(*this);
  for (int i = 0; i < kZvTelemetryMeasurementCount; ++i)
    if (fInterval[i] != ZvTelemetryDefaultInterval(type, ZvTelemetryMeasurementData[i].Interval)) return false;
  return true;
}
