// Work spread over a few threads made for one call, and the hint that makes
// a large buffer's pages present before it is written.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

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
  std::vector<std::thread> threads;
  try {
    threads.reserve(AWorkers > 0 ? AWorkers - 1 : 0);
    for (size_t i = 1; i < AWorkers; ++i) threads.emplace_back(run);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  run();
  for (std::thread& t : threads) t.join();
  if (error) std::rethrow_exception(error);
}

// The hardware threads there are, at least one, at most ALimit.
size_t WorkerThreads(size_t ALimit);

// The pages of a large buffer about to be written whole, made present in
// one call rather than one fault a page (a hint only: the call fails
// harmlessly where the system does not offer it).
void PrefaultPages(uint8_t* ABuffer, size_t ASize);

// Asks for the large pages of the system (2 MiB) where a buffer of many
// megabytes, not yet touched, is about to be written whole: one fault and
// one page cleared in place of five hundred, which is most of the cost of
// fresh memory on a machine whose faults are dear. Only the whole large
// pages inside the buffer are asked for, only while the system holds
// enough of them free, and never under a hypervisor that takes back the
// guest's free large blocks (there a large page given out again is the
// dearest memory of all); a hint as PrefaultPages is.
void AdviseLargePages(uint8_t* ABuffer, size_t ASize);
