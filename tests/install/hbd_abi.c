/* The public header as a C host sees it: compiled as C99 with every
 * warning an error, it loads the module given on the command line with
 * dlopen, finds every export through the header's types and calls each.
 *   hbd_abi MODULE
 * Prints nothing and exits 0 when every call answers as the header says;
 * otherwise names each call that did not. */
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "olvar/hbd.h"

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "hbd_abi: %s\n", what);
    ++failures;
  }
}

/* dlsym answers an object pointer; POSIX guarantees it converts to a
 * function pointer, which ISO C does not say, hence the copy. */
static void bind(void* module, const char* name, void* fn, size_t size) {
  void* p = dlsym(module, name);
  if (!p) {
    fprintf(stderr, "hbd_abi: the module does not export %s\n", name);
    ++failures;
  }
  memcpy(fn, &p, size);
}
#define BIND(module, var, name) bind(module, name, &var, sizeof var)

int main(int argc, char** argv) {
  static const OlvarChar16 kRunVisual[] = {'R', 'u', 'n', 'V', 'i', 's', 'u', 'a', 'l', 0};
  static const OlvarChar16 kNo[] = {'N', 0};
  static const OlvarChar16 kName[] = {'M', 'u', 'l', 't', 'i', 'C', 'a', 's', 'h'};
  static const uint8_t kNotXml[] = "<Order";
  static const OlvarGUID kId = {0x0D1750A6u, 0x0F7A, 0x4D11, {0xBC, 0x08, 0xB9, 0xA2, 0xD4, 0xCB, 0xD6, 0x09}};
  /* Typed by the header's own declarations. */
  __typeof__(&GetDriverName) getDriverName = NULL;
  __typeof__(&GetDriverID) getDriverID = NULL;
  __typeof__(&GetBankInfo) getBankInfo = NULL;
  __typeof__(&GetSupportedStructureID) getSupportedStructureID = NULL;
  __typeof__(&InitDriverProperties) initDriverProperties = NULL;
  __typeof__(&EditProperties) editProperties = NULL;
  __typeof__(&GetPropertiesSize) getPropertiesSize = NULL;
  __typeof__(&GetPropertiesData) getPropertiesData = NULL;
  __typeof__(&SendPaymentOrder) sendPaymentOrder = NULL;
  __typeof__(&ReceiveBankStatement) receiveBankStatement = NULL;
  __typeof__(&GetReceivedData) getReceivedData = NULL;
  __typeof__(&GetWhoIsWho) getWhoIsWho = NULL;
  __typeof__(&SetExtraProperty) setExtraProperty = NULL;
  OlvarChar16 name[10];
  OlvarGUID id;
  uint8_t blob[4096];
  int32_t size;
  void* module;

  if (argc != 2) {
    fprintf(stderr, "usage: hbd_abi MODULE\n");
    return 2;
  }
  module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    fprintf(stderr, "hbd_abi: cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  BIND(module, getDriverName, "GetDriverName");
  BIND(module, getDriverID, "GetDriverID");
  BIND(module, getBankInfo, "GetBankInfo");
  BIND(module, getSupportedStructureID, "GetSupportedStructureID");
  BIND(module, initDriverProperties, "InitDriverProperties");
  BIND(module, editProperties, "EditProperties");
  BIND(module, getPropertiesSize, "GetPropertiesSize");
  BIND(module, getPropertiesData, "GetPropertiesData");
  BIND(module, sendPaymentOrder, "SendPaymentOrder");
  BIND(module, receiveBankStatement, "ReceiveBankStatement");
  BIND(module, getReceivedData, "GetReceivedData");
  BIND(module, getWhoIsWho, "GetWhoIsWho");
  BIND(module, setExtraProperty, "SetExtraProperty");
  if (failures) return 1;

  /* No terminator, the rest untouched; too small or odd: 0, untouched. */
  memset(name, 0x55, sizeof name);
  check(getDriverName(name, 20) == 9, "GetDriverName(20 bytes) is not 9");
  check(memcmp(name, kName, sizeof kName) == 0, "GetDriverName did not copy \"MultiCash\"");
  check(name[9] == 0x5555, "GetDriverName wrote past the name");
  memset(name, 0x55, sizeof name);
  check(getDriverName(name, 16) == 0 && name[0] == 0x5555, "GetDriverName(16 bytes) wrote or answered");
  check(getDriverName(name, 19) == 0 && name[0] == 0x5555, "GetDriverName(odd size) wrote or answered");

  memset(&id, 0xAA, sizeof id);
  getDriverID(&id);
  check(memcmp(&id, &kId, sizeof id) == 0, "GetDriverID is not {0D1750A6-0F7A-4D11-BC08-B9A2D4CBD609}");
  getDriverID(NULL);

  check(initDriverProperties(NULL, 0) == 1, "InitDriverProperties(empty) is not true");
  check(getBankInfo() == 0, "GetBankInfo without settings is not 0");
  check(getSupportedStructureID() == 1, "GetSupportedStructureID is not 1");
  check(getWhoIsWho() == 37004, "GetWhoIsWho is not 37004");
  check(editProperties() == 1, "EditProperties is not true");
  check(setExtraProperty(kRunVisual, kNo) == 1, "SetExtraProperty is not true");
  check(setExtraProperty(NULL, NULL) == 1, "SetExtraProperty(null, null) is not true");

  /* A broken order fails and says so in the settings blob. */
  check(sendPaymentOrder(kNotXml, (int32_t)(sizeof kNotXml - 1)) == 0, "SendPaymentOrder(broken XML) is not false");
  size = getPropertiesSize();
  check(size > 0 && size <= (int32_t)sizeof blob, "GetPropertiesSize after a failed send");
  if (size > 0 && size <= (int32_t)sizeof blob) {
    check(getPropertiesData(blob, size) == size, "GetPropertiesData did not copy the whole blob");
    check(getPropertiesData(blob, 3) == 3, "GetPropertiesData(3) did not copy 3 bytes");
    check(initDriverProperties(blob, size) == 1, "InitDriverProperties(its own blob) is not true");
  }

  /* No statement file: nothing received, nothing kept. */
  check(receiveBankStatement() == 0, "ReceiveBankStatement without a statement is not 0");
  check(getReceivedData(blob, (int32_t)sizeof blob) == 0, "GetReceivedData without a statement is not 0");

  dlclose(module);
  return failures ? 1 : 0;
}
