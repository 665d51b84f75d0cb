// The order targets' driver and settings: one driver made once, and the
// settings the first byte chooses (the bank, the MultiCash version, the
// SEPA mode and the localization), with the export folder given.
#pragma once

#include <cstdint>
#include <string>

#include "iHBD.h"
#include "iLocalization.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"

inline TZvMultiCashDriver& FuzzOrderDriver() {
  static TZvMultiCashDriver* driver = [] {
    auto* d = new TZvMultiCashDriver;
    d->AfterConstruction();
    return d;
  }();
  return *driver;
}

inline THBDParamsPtr FuzzOrderSettings(uint8_t APick, const std::string& AExportDir) {
  THBDParamsPtr settings = HBDNewParams();
  HBDSetParamStr(*settings, HBDKey::ExportPath, UTF8ToString(AExportDir));
  HBDSetParamInt(*settings, HBDKey::Bank, APick % HBDBankCount);
  HBDSetParamInt(*settings, HBDKey::Version, 1 + (APick >> 5) % 4);
  HBDSetParamInt(*settings, HBDKey::SEPAOrderMode, (APick >> 3) % 4);
  HBDSetParamStr(*settings, HBDKey::SEPAExportFileExt, u"XML");
  CFxLocalization::SetKind(APick & 0x80 ? CFxLocalization::lkSwitzer : CFxLocalization::lkCzech);
  return settings;
}
