#include "uZelvoClientACe.h"

#include <thread>

int32_t ZvProcessorCount() {
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int32_t>(n);
}

void TZvZelvoClientACE::SetDefaultValues() {
  TZvZelvoConfigSectionACe::SetDefaultValues();
#define ZV_CLIENT_DEFAULT(type, key, getter, def, logged) f##key = def;
  ZV_CLIENT_KEYS(ZV_CLIENT_DEFAULT)
#undef ZV_CLIENT_DEFAULT
}

void TZvZelvoClientACE::LoadSection(const IRef<IZvSectionReader>& AReader) {
  TZvZelvoConfigSectionACe::LoadSection(AReader);
#define ZV_CLIENT_READ(type, key, getter, def, logged) ReadKey(AReader, u## #key, f##key);
  ZV_CLIENT_KEYS(ZV_CLIENT_READ)
#undef ZV_CLIENT_READ
}

void TZvZelvoClientACE::LogValues(const IRef<IZvCfgSectionLog>& ALog) {
  TZvZelvoConfigSectionACe::LogValues(ALog);
#define ZV_CLIENT_LOG(type, key, getter, def, logged) \
  if (logged) LogKey(ALog, u## #key, getter());
  ZV_CLIENT_KEYS(ZV_CLIENT_LOG)
#undef ZV_CLIENT_LOG
}
