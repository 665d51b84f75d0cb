// The settings blob the host keeps for the module and hands back through
// InitDriverProperties, any bytes of it; then the calls that read settings
// before a run (name, bank, structure, who-is-who). A blob that does not
// load leaves the settings as they were, with the reason added; one that loads is given back by
// GetPropertiesData so that loading that again gives the same blob.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"

namespace {
TBytes Blob(TZvHBDDriver* ADriver) {
  TBytes b(size_t(CFxHBDExports::GetPropertiesSize(ADriver)));
  b.resize(size_t(CFxHBDExports::GetPropertiesData(ADriver, b.data(), int32_t(b.size()))));
  return b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  static TZvMultiCashDriver* driver = [] {
    auto* d = new TZvMultiCashDriver;
    d->AfterConstruction();
    return d;
  }();
  static const TBytes start = [] {
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamInt(*p, HBDKey::Bank, 9);
    HBDSetParamStr(*p, HBDKey::ImportFileExt, u"sta");
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    return TBytes(static_cast<const uint8_t*>(ms.Memory()), static_cast<const uint8_t*>(ms.Memory()) + ms.Size());
  }();
  if (!CFxHBDExports::InitDriverProperties(driver, start.data(), int32_t(start.size()))) __builtin_trap();
  if (CFxHBDExports::InitDriverProperties(driver, data, int32_t(size))) {
    // Given back and loaded again (the first pass may add the keys every
    // loaded blob gets), the blob stays the same.
    TBytes loaded = Blob(driver);
    if (!CFxHBDExports::InitDriverProperties(driver, loaded.data(), int32_t(loaded.size()))) __builtin_trap();
    loaded = Blob(driver);
    if (!CFxHBDExports::InitDriverProperties(driver, loaded.data(), int32_t(loaded.size()))) __builtin_trap();
    if (Blob(driver) != loaded) __builtin_trap();
  } else {
    // Refused: the settings are those of before, and they say why.
    TZvParameters& p = driver->Params();
    if (HBDParamInt(p, HBDKey::Bank, -1) != 9 || HBDParamStr(p, HBDKey::ImportFileExt, u"") != u"sta") __builtin_trap();
    if (Trim(HBDParamStr(p, HBDKey::ErrorMessage_NV, u"")).empty() || HBDParamStr(p, HBDKey::Result_State, u"") != u"N")
      __builtin_trap();
  }
  char16_t name[256];
  (void)CFxHBDExports::GetDriverName(driver, name, 256);
  (void)CFxHBDExports::GetBankInfo(driver);
  (void)CFxHBDExports::GetSupportedStructureID(driver);
  (void)CFxHBDExports::GetWhoIsWho(driver);
  return 0;
}
