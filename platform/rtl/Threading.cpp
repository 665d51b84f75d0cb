#include "Threading.h"

#include <sys/mman.h>

#include <algorithm>

size_t WorkerThreads(size_t ALimit) {
  const size_t hardware = std::max(std::thread::hardware_concurrency(), 1u);
  return std::max<size_t>(std::min(hardware, ALimit), 1);
}

void PrefaultPages(uint8_t* ABuffer, size_t ASize) {
  constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE
  constexpr size_t kPage = 4096;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(ABuffer) + kPage - 1) & ~(kPage - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(ABuffer) + ASize) & ~(kPage - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite);
}
