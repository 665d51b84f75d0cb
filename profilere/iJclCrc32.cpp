#include "iJclCrc32.h"

namespace {

struct TCrc32TableHolder {
  TCrc32Table Table;
  TCrc32TableHolder() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t v = i << 24;
      for (int b = 0; b < 8; ++b) v = (v & 0x80000000u) ? (v << 1) ^ 0x04C11DB7u : v << 1;
      Table[i] = v;
    }
  }
};

}  // namespace

const TCrc32Table& Crc32Table() {
  static const TCrc32TableHolder holder;
  return holder.Table;
}

uint32_t Crc32_P(const TCrc32Table& ATable, const void* AData, size_t ACount, uint32_t ASeed) {
  uint32_t v = 0xFFFFFFFFu;
  const auto* p = static_cast<const uint8_t*>(AData);
  for (size_t i = 0; i < ACount; ++i) v = (v << 8) ^ ATable[v >> 24] ^ p[i];
  for (int i = 0; i < 4; ++i) {
    v = (v << 8) ^ ATable[v >> 24] ^ (ASeed >> 24);
    ASeed <<= 8;
  }
  return v;
}

uint32_t Crc32_P(const void* AData, size_t ACount, uint32_t ASeed) {
  return Crc32_P(Crc32Table(), AData, ACount, ASeed);
}
