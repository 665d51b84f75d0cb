// The telemetry settings extension. Its defaults depend on the build type
// (development or production); the default endpoints are addresses under
// the reserved suffix ".invalid", so nothing could be sent to them.
#pragma once

#include "iZelvoTelemetryACe.h"
#include "uCfgReaderACe.h"

inline constexpr const char16_t* SZvTelemetryTestURL = u"https://telemetry-test.olvar.invalid/collect";
inline constexpr const char16_t* SZvTelemetryProductionURL = u"https://telemetry.olvar.invalid/collect";
inline constexpr const char16_t* SZvTelemetryRoleURL = u"https://telemetry.olvar.invalid/role";

// Defaults by build type (0 development, 1 production); anything else
// fails an assertion and gives 0 or the empty text.
int32_t ZvTelemetryDefaultTimer(int AVersionType);
int32_t ZvTelemetryDefaultInterval(int AVersionType, int AIntervalClass);
int32_t ZvTelemetryDefaultConnectionsLogTime(int AVersionType);
UnicodeString ZvTelemetryDefaultMainURL(int AVersionType);

class TZvZelvoTelemetryACe : public TZvZelvoConfigSectionACe, public virtual IZvZelvoTelemetryACe {
 public:
  TZvZelvoTelemetryACe() { Expose<IZvZelvoTelemetryACe>(); }
  bool GetEnabled() override { return Get(fEnabled); }
  int32_t GetTimer() override { return Get(fTimer); }
  int32_t GetInterval(TZvTelemetryMeasurements AMeasurement) override;
  int32_t GetMaximumRecordsForOneSend() override { return Get(fMaximumRecordsForOneSend); }
  UnicodeString GetMainURL() override { return Get(fMainURL); }
  UnicodeString GetRoleURL() override { return Get(fRoleURL); }
  UnicodeString GetLabels() override { return Get(fLabels); }
  int32_t GetTelemetryTrySendDays() override { return Get(fTelemetryTrySendDays); }
  int32_t GetTelemetryDataPreservationDays() override { return Get(fTelemetryDataPreservationDays); }
  UnicodeString GetRaiseException(TZvTelemetryMeasurements AMeasurement) override;
  bool IsSetDefaultValues() override;
  int32_t GetAppServerConnectionsLogMaxTimeToSave() override { return Get(fAppServerConnectionsLogMaxTimeToSave); }

 protected:
  void LoadSection(const IRef<IZvSectionReader>& AReader) override;
  void SetDefaultValues() override;
  void LogValues(const IRef<IZvCfgSectionLog>& ALog) override;
  void FillSectionNames(std::vector<UnicodeString>& ANames) override { ANames.push_back(u"Telemetry"); }

 private:
  bool fEnabled = true;
  int32_t fTimer = 0;
  int32_t fInterval[kZvTelemetryMeasurementCount] = {};
  int32_t fMaximumRecordsForOneSend = 50;
  UnicodeString fMainURL, fRoleURL;
  int32_t fTelemetryTrySendDays = 14;
  int32_t fTelemetryDataPreservationDays = 37;
  UnicodeString fRaiseException[kZvTelemetryMeasurementCount];
  UnicodeString fLabels;
  int32_t fAppServerConnectionsLogMaxTimeToSave = 0;
};
