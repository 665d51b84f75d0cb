#include "GenericsDefaults.h"

// FNV-1a: cheap and good enough for hash-table buckets.
uint32_t HashBytes(const void* p, size_t n) {
  auto* b = static_cast<const uint8_t*>(p);
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 16777619u;
  }
  return h;
}
