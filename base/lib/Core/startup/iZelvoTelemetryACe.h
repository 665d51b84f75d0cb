// The telemetry settings (section "Telemetry"). The collector that reads
// them is not part of this module: nothing here collects or sends.
#pragma once

#include "iAppContext.h"

enum TZvTelemetryMeasurements : uint8_t {
  tmOSVersion,
  tmZelvoCfg,
  tmBasicPerformance,
  tmConnectionInfo,
  tmAppServerStart,
  tmApplicationsUsage,
  tmUsedSites,
  tmRoleApps,
  tmFirmParameters,
  tmUsedSitesActions,
  tmCrashInfo,
  tmClientConnections,
};
inline constexpr int kZvTelemetryMeasurementCount = 12;

enum TZvTelemetryMeasurementIntervals : uint8_t { tmiWhenPossible, tmiShort, tmiNormal, tmiLong, tmiVeryLong };

struct TZvTelemetryMeasurementDataR {
  const char16_t* ID;
  TZvTelemetryMeasurementIntervals Interval;
};

// One row per measurement, in enumeration order.
extern const TZvTelemetryMeasurementDataR ZvTelemetryMeasurementData[kZvTelemetryMeasurementCount];

struct IZvZelvoTelemetryACe : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID{0xD55FA85A, 0x81EF, 0x4A81, {0xA2, 0x31, 0x00, 0xDB, 0x8A, 0x62, 0x8F, 0x32}};
  virtual bool GetEnabled() = 0;
  virtual int32_t GetTimer() = 0;
  virtual int32_t GetInterval(TZvTelemetryMeasurements AMeasurement) = 0;
  virtual int32_t GetMaximumRecordsForOneSend() = 0;
  virtual UnicodeString GetMainURL() = 0;
  virtual UnicodeString GetRoleURL() = 0;
  virtual UnicodeString GetLabels() = 0;
  virtual int32_t GetTelemetryTrySendDays() = 0;
  virtual int32_t GetTelemetryDataPreservationDays() = 0;
  virtual UnicodeString GetRaiseException(TZvTelemetryMeasurements AMeasurement) = 0;
  // True while every compared value holds its default ("Labels" and the
  // exception keys are not compared).
  virtual bool IsSetDefaultValues() = 0;
  virtual int32_t GetAppServerConnectionsLogMaxTimeToSave() = 0;
};
