// Work spread over a few threads the process keeps for it, the hint that
// makes a large buffer's pages present before it is written, and a
// thread's heap grown at once for the many small blocks it is about to
// make.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// Helpers for one share-out of work: ARun started on up to AHelpers threads
// that the process keeps for such work, while the caller goes on. ARun
// shares the work out itself (each thread taking what is left until
// nothing is), and the caller always takes part, so that work gets done
// even where no helper comes (none could be made, or all are busy with
// other work); ARun catches what its work raises. Join waits for every
// helper that started and withdraws the start from those that did not.
// A helper runs on the processors the caller may run on. The threads stay
// for the next share-out: made anew each time, their stacks and heaps cost
// calls that hold the whole address space while the others' page faults
// wait.
class TWorkerCrew {
 public:
  TWorkerCrew(size_t AHelpers, std::function<void()> ARun);
  ~TWorkerCrew() { Join(); }
  TWorkerCrew(const TWorkerCrew&) = delete;
  TWorkerCrew& operator=(const TWorkerCrew&) = delete;
  void Join();
  // Whether helpers were asked for (the caller may not be alone).
  bool Asked() const { return fOffer != nullptr; }
  struct TOffer;

 private:
  TOffer* fOffer = nullptr;
};

// Makes ready, on threads of their own while the caller goes on, the kept
// threads a share-out of AHelpers helpers about to come will want, so that
// it finds them idle instead of waiting for their making.
void PrepareWorkerThreads(size_t AHelpers);

// Runs AWork(b) for every block b < ACount on AWorkers threads, the
// caller's among them, the blocks taken in turn. What a block raises is
// raised once all have stopped: the earliest block's exception, as a loop
// over the blocks in order would have raised it (blocks after it are not
// started). Where threads cannot be made, fewer do the work.
template <class F>
void ForEachBlock(size_t ACount, size_t AWorkers, const F& AWork) {
  std::atomic<size_t> next{0};
  std::mutex failure;
  size_t failedBlock = ACount;
  std::exception_ptr error;
  auto run = [&] {
    for (size_t b; (b = next.fetch_add(1, std::memory_order_relaxed)) < ACount;) {
      {
        std::lock_guard<std::mutex> lock(failure);
        if (b > failedBlock) return;
      }
      try {
        AWork(b);
      } catch (...) {
        std::lock_guard<std::mutex> lock(failure);
        if (b < failedBlock) {
          failedBlock = b;
          error = std::current_exception();
        }
      }
    }
  };
  {
    TWorkerCrew crew(AWorkers > 0 ? AWorkers - 1 : 0, std::ref(run));
    run();
  }
  if (error) std::rethrow_exception(error);
}

// Items published one at a time by the calling thread while threads of
// their own take them in order and work on each, so that the first are done
// while the rest are still being found: AWork(item) on up to AWorkers - 1
// threads, and on the caller's once Finish has been called. Items stay in
// place as more are published. What AWork raises is AWork's to catch.
template <class T>
class TPublishedWork {
 public:
  TPublishedWork(size_t AWorkers, std::function<void(T&)> AWork)
      : fWork(std::move(AWork)), fCrew(AWorkers > 0 ? AWorkers - 1 : 0, [this] { Run(); }) {}
  ~TPublishedWork() { Finish(); }
  TPublishedWork(const TPublishedWork&) = delete;
  TPublishedWork& operator=(const TPublishedWork&) = delete;

  void Publish(T AItem) {
    {
      std::lock_guard<std::mutex> hold(fLock);
      fItems.push_back(std::move(AItem));
    }
    fPublished.notify_one();
  }
  // No more items: the caller works with the threads until all are done.
  void Finish() {
    {
      std::lock_guard<std::mutex> hold(fLock);
      if (fEnded) return;
      fEnded = true;
    }
    fPublished.notify_all();
    Run();
    fCrew.Join();
  }
  // The caller takes the items no thread has taken yet, until none is left
  // (a publisher that runs ahead of its threads, or has none, helps them).
  void Help() { Take(false); }
  // The items in the order published (after Finish).
  std::deque<T>& Items() { return fItems; }

 private:
  // A thread's loop: items until none is left and (AWait) none will be.
  void Run() { Take(true); }
  void Take(bool AWait) {
    for (;;) {
      std::unique_lock<std::mutex> hold(fLock);
      if (AWait) fPublished.wait(hold, [&] { return fTaken < fItems.size() || fEnded; });
      if (fTaken == fItems.size()) return;
      T& item = fItems[fTaken++];
      hold.unlock();
      fWork(item);
    }
  }

  std::function<void(T&)> fWork;
  std::deque<T> fItems;
  std::mutex fLock;
  std::condition_variable fPublished;
  size_t fTaken = 0;
  bool fEnded = false;
  TWorkerCrew fCrew;  // last: its helpers use the members above
};

// The hardware threads there are, at least one, at most ALimit.
size_t WorkerThreads(size_t ALimit);

// The pages of a large buffer about to be written whole, made present in
// one call rather than one fault a page (a hint only: the call fails
// harmlessly where the system does not offer it).
void PrefaultPages(uint8_t* ABuffer, size_t ASize);

// For a thread about to make many small blocks of ABytes in all (the
// texts of many rows): the heap the allocator keeps for the thread is grown
// for them at once. It would otherwise grow a page at a time, each step a
// call that holds the process's address space while the other threads'
// page faults wait. Nothing is touched: the blocks made for it are freed at
// once, and the pages stay unused until the blocks need them (a hint only:
// an allocator that grows otherwise loses nothing by it). The room stays
// the thread's, pages and all, until ReleaseThreadHeap: on a kept thread
// once it has been idle a few seconds (rows freed and made again within a
// call, or by the next call, do not fault their pages in again), on any
// other thread when its share-out ends.
void ReserveThreadHeap(size_t ABytes);
void ReleaseThreadHeap();

// Asks for the large pages of the system (2 MiB) where a buffer of many
// megabytes, not yet touched, is about to be written whole: one fault and
// one page cleared in place of five hundred, which is most of the cost of
// fresh memory on a machine whose faults are dear. Only the whole large
// pages inside the buffer are asked for, only while the system holds
// enough of them free, and never under a hypervisor that takes back the
// guest's free large blocks (there a large page given out again is the
// dearest memory of all); a hint as PrefaultPages is.
void AdviseLargePages(uint8_t* ABuffer, size_t ASize);
