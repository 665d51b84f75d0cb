#include "Threading.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

namespace {
// The free blocks of a large page or more the system holds at hand, in
// large pages (/proc/buddyinfo: per zone, the free blocks of each order,
// order 9 being 2 MiB); 0 where that cannot be read.
size_t FreeLargePages() {
  const int fd = ::open("/proc/buddyinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[4096];
  size_t length = 0;
  for (ssize_t got; length < sizeof text - 1 && (got = ::read(fd, text + length, sizeof text - 1 - length)) > 0;)
    length += static_cast<size_t>(got);
  ::close(fd);
  text[length] = 0;
  size_t pages = 0;
  for (char* line = text; *line;) {
    char* end = std::strchr(line, '\n');
    if (end) *end = 0;
    // "Node 0, zone   Normal  c0 c1 ... c10": the counts follow the zone's name.
    if (char* zone = std::strstr(line, "zone")) {
      char* p = zone + 4;
      while (*p == ' ') ++p;
      while (*p && *p != ' ') ++p;
      for (int order = 0;; ++order) {
        char* after = nullptr;
        const unsigned long long count = std::strtoull(p, &after, 10);
        if (after == p) break;
        if (order >= 9) pages += static_cast<size_t>(count) << (order - 9);
        p = after;
      }
    }
    if (!end) break;
    line = end + 1;
  }
  return pages;
}
}  // namespace

void AdviseLargePages(uint8_t* ABuffer, size_t ASize) {
  constexpr size_t kLarge = size_t(2) << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(ABuffer) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(ABuffer) + ASize) & ~(kLarge - 1);
  if (to <= from) return;
  // Where the free memory is in small pieces a large page would wait for
  // the system to compact it, which costs more than the small pages'
  // faults: the buffer asks for them only while enough lie free, with room
  // to spare for the others who take them meanwhile.
  if (FreeLargePages() < 2 * ((to - from) / kLarge)) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
