// The task library on tiny work: queued items and tasks per second on one,
// two and all cores, tasks through the default pool and through a session
// context's pool of the thread-pool extension, a tree of nested tasks
// queued from workers (work stealing), against the same work on one thread
// and on plain std::thread workers sharing one locked queue.
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "System.Threading.zv.h"
#include "UnitInit.h"
#include "iThreadPoolConfigACe.h"
#include "uAppContext.h"
#include "uThreadPoolACe.h"

namespace {

constexpr int kItems = 100000;
std::atomic<int64_t> gSink{0};

void Tiny() { gSink.fetch_add(1, std::memory_order_relaxed); }

void EnsureUnits() { static bool initialized = (InitializeUnits(), true); }

int Threads(const benchmark::State& st) {
  return st.range(0) > 0 ? static_cast<int>(st.range(0)) : static_cast<int>(std::thread::hardware_concurrency());
}

void BM_OneThread(benchmark::State& st) {
  for (auto _ : st)
    for (int i = 0; i < kItems; ++i) Tiny();
  st.SetItemsProcessed(st.iterations() * kItems);
}

void BM_StdThreadWorkers(benchmark::State& st) {
  const int threads = Threads(st);
  for (auto _ : st) {
    std::mutex m;
    std::deque<std::function<void()>> q;
    for (int i = 0; i < kItems; ++i) q.push_back(&Tiny);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&] {
        for (;;) {
          std::function<void()> f;
          {
            std::lock_guard<std::mutex> l(m);
            if (q.empty()) return;
            f = std::move(q.front());
            q.pop_front();
          }
          f();
        }
      });
    for (auto& w : workers) w.join();
  }
  st.SetItemsProcessed(st.iterations() * kItems);
}

void BM_PoolWorkItems(benchmark::State& st) {
  EnsureUnits();
  const int threads = Threads(st);
  TThreadPool pool;
  pool.SetMinWorkerThreads(threads);
  pool.SetMaxWorkerThreads(threads);
  int peak = 0;
  for (auto _ : st) {
    std::atomic<int> done{0};
    for (int i = 0; i < kItems; ++i) pool.QueueWorkItem([&done] {
        Tiny();
        done.fetch_add(1, std::memory_order_release);
      });
    while (done.load(std::memory_order_acquire) < kItems) {
      peak = std::max(peak, pool.WorkerThreadCount());
      std::this_thread::yield();
    }
  }
  st.SetItemsProcessed(st.iterations() * kItems);
  st.counters["peak_threads"] = peak;
}

void BM_DefaultPoolTasks(benchmark::State& st) {
  EnsureUnits();
  int peak = 0;
  for (auto _ : st) {
    std::vector<IRef<ITask>> tasks;
    tasks.reserve(kItems);
    for (int i = 0; i < kItems; ++i) tasks.push_back(TTask::Run(&Tiny));
    peak = std::max(peak, TThreadPool::Default()->WorkerThreadCount());
    TTask::WaitForAll(tasks);
  }
  st.SetItemsProcessed(st.iterations() * kItems);
  st.counters["peak_threads"] = peak;
}

// The pool sizes a context's pools take: both types the same count.
class TBenchPoolConfig : public TZvApplicationContextExtension, public virtual IZvThreadPoolConfigACe {
 public:
  explicit TBenchPoolConfig(int32_t ACount) : fCount(ACount) { Expose<IZvThreadPoolConfigACe>(); }
  Cardinal GetThreadMaxAge() override { return 300; }
  int32_t GetThreadExecutingCount() override { return fCount; }
  int32_t GetThreadMainCount() override { return fCount; }

 private:
  int32_t fCount;
};

// The same tasks through the pool the extension keeps for one session
// context (its size from the configuration: 1, 2, all cores), beside the
// default pool above.
void BM_ContextPoolTasks(benchmark::State& st) {
  EnsureUnits();
  const int threads = Threads(st);
  IRef<IZvApplicationContext> root(MakeObj<TZvApplicationContext>(nullptr));
  auto internals = Supports<IZvApplicationContextInternals>(root);
  internals->RegisterExtension(IZvThreadPoolConfigACe::IID, MakeObj<TBenchPoolConfig>(threads));
  internals->RegisterExtension(IZvThreadPoolACe::IID, MakeObj<TZvThreadPoolACe>());
  IRef<IZvThreadPoolACe> ext = ZvGetExtension<IZvThreadPoolACe>(root);
  TThreadPool* pool = ext->GetThreadPool(u"bench-session", ptMain);
  int peak = 0;
  for (auto _ : st) {
    std::vector<IRef<ITask>> tasks;
    tasks.reserve(kItems);
    for (int i = 0; i < kItems; ++i) tasks.push_back(TTask::Run(&Tiny, pool));
    peak = std::max(peak, pool->WorkerThreadCount());
    TTask::WaitForAll(tasks);
  }
  st.SetItemsProcessed(st.iterations() * kItems);
  st.counters["peak_threads"] = peak;
  ext->ShutDown();
  if (auto d = Supports<IZvDisposable>(root)) d->Dispose();
}

// 4^8 = 65536 leaves; every inner task queues its children on its own
// worker and waits for them.
void Tree(int depth) {
  if (depth == 0) {
    Tiny();
    return;
  }
  std::vector<IRef<ITask>> children;
  for (int i = 0; i < 4; ++i) children.push_back(TTask::Run([depth] { Tree(depth - 1); }));
  TTask::WaitForAll(children);
}

void BM_NestedTaskTree(benchmark::State& st) {
  EnsureUnits();
  const int threads = Threads(st);
  TThreadPool pool;
  pool.SetMinWorkerThreads(threads);
  pool.SetMaxWorkerThreads(threads);
  for (auto _ : st) TTask::Run([] { Tree(8); }, &pool)->Wait();
  st.SetItemsProcessed(st.iterations() * 87381);  // every node of the tree is a task
  st.counters["peak_threads"] = pool.WorkerThreadCount();
}

}  // namespace

BENCHMARK(BM_OneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdThreadWorkers)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PoolWorkItems)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DefaultPoolTasks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContextPoolTasks)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NestedTaskTree)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
