#include "Threading.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

size_t WorkerThreads(size_t ALimit) {
  // Read once: the count is read from a file of the system each time it is
  // asked, which costs more than many a block of work it is asked for.
  static const size_t hardware = std::max(std::thread::hardware_concurrency(), 1u);
  return std::max<size_t>(std::min(hardware, ALimit), 1);
}

void ReserveThreadHeap(size_t ABytes) {
  // Blocks below the smallest size the allocator maps apart (128 KiB) come
  // from the thread's heap; freed in the order made, they join its free end
  // only with the last one, which gives the pages back once. A thread
  // reserves only beyond what it reserved before, and a heap holds 64 MiB
  // at most.
  constexpr size_t kBlock = size_t(96) << 10, kMost = size_t(32) << 20;
  thread_local size_t reserved = 0;
  const size_t want = std::min(ABytes, kMost);
  if (want <= reserved) return;
  std::vector<void*> blocks;
  blocks.reserve((want - reserved) / kBlock + 1);
  for (size_t got = reserved; got < want; got += kBlock)
    if (void* b = std::malloc(kBlock))
      blocks.push_back(b);
    else
      break;
  for (void* b : blocks) std::free(b);
  reserved = want;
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

// Whether the system runs under a hypervisor that takes back the memory
// it leaves free: a virtio balloon offering free page reporting (feature
// bit 5 of the device's "features" line of 0s and 1s). Such a guest hands
// its free blocks of 2 MiB and more to the host after a few seconds, and
// the first touch of each small page of one given out again is a fault of
// the host's: a large page then costs more than its five hundred small
// ones, which come from the blocks below that size the host still backs.
bool HostReclaimsFreeLargePages() {
  const char* const kDevices = "/sys/bus/virtio/drivers/virtio_balloon";
  DIR* dir = ::opendir(kDevices);
  if (!dir) return false;
  bool reporting = false;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strncmp(e->d_name, "virtio", 6) != 0) continue;
    char path[512];
    std::snprintf(path, sizeof path, "%s/%s/features", kDevices, e->d_name);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char bits[8] = {};
    const ssize_t got = ::read(fd, bits, sizeof bits);
    ::close(fd);
    constexpr int kFreePageReporting = 5;  // VIRTIO_BALLOON_F_REPORTING
    if (got > kFreePageReporting && bits[kFreePageReporting] == '1') reporting = true;
  }
  ::closedir(dir);
  return reporting;
}
}  // namespace

void AdviseLargePages(uint8_t* ABuffer, size_t ASize) {
  constexpr size_t kLarge = size_t(2) << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(ABuffer) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(ABuffer) + ASize) & ~(kLarge - 1);
  if (to <= from) return;
  static const bool reclaimed = HostReclaimsFreeLargePages();
  if (reclaimed) return;
  // Where the free memory is in small pieces a large page would wait for
  // the system to compact it, which costs more than the small pages'
  // faults: the buffer asks for them only while enough lie free, with room
  // to spare for the others who take them meanwhile.
  if (FreeLargePages() < 2 * ((to - from) / kLarge)) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
