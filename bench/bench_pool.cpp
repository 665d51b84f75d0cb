// The task library on tiny work: queued items and tasks per second on one,
// two and all cores, a tree of nested tasks queued from workers (work
// stealing), against the same work on one thread and on plain std::thread
// workers sharing one locked queue.
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "System.Threading.zv.h"
#include "UnitInit.h"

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
BENCHMARK(BM_NestedTaskTree)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
