#include "Threading.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

size_t WorkerThreads(size_t ALimit) {
  // Read once: the count is read from a file of the system each time it is
  // asked, which costs more than many a block of work it is asked for.
  static const size_t hardware = std::max(std::thread::hardware_concurrency(), 1u);
  return std::max<size_t>(std::min(hardware, ALimit), 1);
}

namespace {
// What a thread reserved of its heap, and the small block made after the
// reserved ones: while it stays, the room freed below it is not the heap's
// free end, which the allocator would hand back to the system at the next
// large free (and the next rows would fault its pages in again).
struct TThreadHeap {
  size_t Reserved = 0;
  void* Fence = nullptr;
  ~TThreadHeap() { Release(); }
  void Release() {
    std::free(Fence);
    Fence = nullptr;
    Reserved = 0;
  }
};
thread_local TThreadHeap tHeap;
// Set on the threads the process keeps for share-outs: any other thread
// (the host's) lets its reserved heap go when its share-out ends.
thread_local bool tKept = false;
}  // namespace

void ReserveThreadHeap(size_t ABytes) {
  // Blocks below the smallest size the allocator maps apart (128 KiB) come
  // from the thread's heap; freed, they make one free room below the fence.
  // A thread reserves only beyond what it reserved before, and a heap holds
  // 64 MiB at most.
  constexpr size_t kBlock = size_t(96) << 10, kMost = size_t(32) << 20;
  TThreadHeap& heap = tHeap;
  const size_t want = std::min(ABytes, kMost);
  if (want <= heap.Reserved) return;
  std::vector<void*> blocks;
  blocks.reserve(want / kBlock + 1);
  for (size_t got = 0; got < want; got += kBlock)
    if (void* b = std::malloc(kBlock))
      blocks.push_back(b);
    else
      break;
  void* fence = std::malloc(16);
  for (void* b : blocks) std::free(b);
  std::free(heap.Fence);
  heap.Fence = fence;
  heap.Reserved = want;
}

void ReleaseThreadHeap() { tHeap.Release(); }

// ---------------------------------------------------------------------------
// The threads kept for share-outs of work

struct TWorkerCrew::TOffer {
  std::function<void()> Run;
  cpu_set_t Cpus;
  bool HasCpus = false;
  size_t Left = 0;    // helpers still to start
  size_t Active = 0;  // helpers running
  std::condition_variable Done;
};

namespace {
class TWorkerPool {
 public:
  // A thread idle this long lets its reserved heap go back to the system.
  static constexpr auto kIdleRelease = std::chrono::seconds(5);
  static constexpr size_t kMostThreads = 256;

  ~TWorkerPool() { Stop(); }

  // False once stopped: the caller then works alone.
  bool Offer(TWorkerCrew::TOffer* AOffer) {
    std::lock_guard<std::mutex> hold(fLock);
    if (fStopped) return false;
    fOffers.push_back(AOffer);
    // Enough threads for every helper asked for that no idle one can be.
    size_t wanted = 0;
    for (const TWorkerCrew::TOffer* o : fOffers) wanted += o->Left;
    while (fIdle + fStarting + fPending < wanted && fThreads.size() + fPending < kMostThreads) {
      try {
        fThreads.emplace_back([this] { Serve(); });
        ++fStarting;
      } catch (const std::system_error&) {
        break;
      } catch (const std::bad_alloc&) {
        break;
      }
    }
    fWake.notify_all();
    return true;
  }

  // Threads made ahead for a share-out of AHelpers helpers to come, so
  // that it finds as many kept (those busy now will be idle by then); the
  // caller goes on meanwhile.
  void Prepare(size_t AHelpers) {
    std::lock_guard<std::mutex> hold(fLock);
    const size_t kept = fThreads.size() + fPending, wanted = std::min(AHelpers, kMostThreads);
    if (!fStopped && kept < wanted) MakeThreads(wanted - kept);
  }

  void Withdraw(TWorkerCrew::TOffer* AOffer) {
    std::unique_lock<std::mutex> hold(fLock);
    if (AOffer->Left > 0) {
      AOffer->Left = 0;
      fOffers.erase(std::find(fOffers.begin(), fOffers.end(), AOffer));
    }
    AOffer->Done.wait(hold, [&] { return AOffer->Active == 0; });
  }

  void Stop() {
    std::vector<std::thread> threads;
    {
      std::lock_guard<std::mutex> hold(fLock);
      fStopped = true;
      threads.swap(fThreads);
    }
    fWake.notify_all();
    for (std::thread& t : threads) t.join();
  }

 private:
  // Under the lock: AMissing more threads. The caller makes only the
  // first; the threads made make the rest, each handing half of what is
  // left to the next one it makes, so that the caller is not held up by the
  // making of every thread (each one maps a stack, which holds the whole
  // address space), and the last one starts after a few makings, not after
  // all of them.
  void MakeThreads(size_t AMissing) {
    try {
      fThreads.emplace_back([this, more = AMissing - 1] { MakeThenServe(more); });
      ++fStarting;
      fPending += AMissing - 1;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }

  // A thread that is to make AMore threads before it serves.
  void MakeThenServe(size_t AMore) {
    while (AMore > 0) {
      const size_t handed = (AMore - 1) / 2;
      std::unique_lock<std::mutex> hold(fLock);
      if (fStopped) {
        fPending -= AMore;
        break;
      }
      try {
        fThreads.emplace_back([this, handed] { MakeThenServe(handed); });
        ++fStarting;
        fPending -= 1;
      } catch (const std::system_error&) {
        fPending -= AMore;
        break;
      } catch (const std::bad_alloc&) {
        fPending -= AMore;
        break;
      }
      hold.unlock();
      AMore -= 1 + handed;
    }
    Serve();
  }

  void Serve() {
    cpu_set_t mine;
    bool known = false;
    // Whether the thread may hold a reserved heap: once it has let it go,
    // it sleeps until it is needed (an idle host is not woken by it).
    bool holding = true;
    tKept = true;
    std::unique_lock<std::mutex> hold(fLock);
    --fStarting;
    for (;;) {
      ++fIdle;
      while (fOffers.empty() && !fStopped) {
        if (!holding) {
          fWake.wait(hold);
        } else if (fWake.wait_for(hold, kIdleRelease) == std::cv_status::timeout && fOffers.empty()) {
          hold.unlock();
          ReleaseThreadHeap();
          hold.lock();
          holding = false;
        }
      }
      --fIdle;
      if (fOffers.empty()) return;  // stopped
      TWorkerCrew::TOffer* o = fOffers.front();
      if (--o->Left == 0) fOffers.pop_front();
      ++o->Active;
      holding = true;
      hold.unlock();
      if (o->HasCpus && (!known || !CPU_EQUAL(&mine, &o->Cpus))) {
        if (sched_setaffinity(0, sizeof o->Cpus, &o->Cpus) == 0) {
          mine = o->Cpus;
          known = true;
        }
      }
      o->Run();
      hold.lock();
      if (--o->Active == 0) o->Done.notify_all();
    }
  }

  std::mutex fLock;
  std::condition_variable fWake;
  std::deque<TWorkerCrew::TOffer*> fOffers;
  std::vector<std::thread> fThreads;
  // fPending: threads still to be made by the threads made before them.
  size_t fIdle = 0, fStarting = 0, fPending = 0;
  bool fStopped = false;
};

// Made at first use and stopped when the process ends or the module that
// holds it is unloaded (its threads must not outlive the code they run).
// A child of fork has none of its parent's threads: it starts afresh.
std::atomic<TWorkerPool*> gPool{nullptr};
std::mutex gPoolMaking;

void ForgetPoolInChild() { gPool.store(nullptr, std::memory_order_relaxed); }

struct TPoolOwner {
  ~TPoolOwner() {
    if (TWorkerPool* p = gPool.load(std::memory_order_acquire)) p->Stop();
  }
} gPoolOwner;

TWorkerPool& Pool() {
  if (TWorkerPool* p = gPool.load(std::memory_order_acquire)) return *p;
  std::lock_guard<std::mutex> hold(gPoolMaking);
  if (TWorkerPool* p = gPool.load(std::memory_order_relaxed)) return *p;
  static const bool forgetsOnFork = (pthread_atfork(nullptr, nullptr, ForgetPoolInChild), true);
  (void)forgetsOnFork;
  // Kept to the end: a share-out in a late destructor finds it stopped and
  // works alone.
  auto* p = new TWorkerPool();
  gPool.store(p, std::memory_order_release);
  return *p;
}
}  // namespace

TWorkerCrew::TWorkerCrew(size_t AHelpers, std::function<void()> ARun) {
  if (AHelpers == 0) return;
  try {
    auto offer = std::make_unique<TOffer>();
    offer->Run = std::move(ARun);
    offer->Left = AHelpers;
    offer->HasCpus = sched_getaffinity(0, sizeof offer->Cpus, &offer->Cpus) == 0;
    if (Pool().Offer(offer.get())) fOffer = offer.release();
  } catch (const std::system_error&) {
    // None but the caller.
  } catch (const std::bad_alloc&) {
  }
}

void PrepareWorkerThreads(size_t AHelpers) {
  if (AHelpers == 0) return;
  try {
    Pool().Prepare(AHelpers);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
}

void TWorkerCrew::Join() {
  if (!tKept) ReleaseThreadHeap();
  if (!fOffer) return;
  Pool().Withdraw(fOffer);
  delete fOffer;
  fOffer = nullptr;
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
