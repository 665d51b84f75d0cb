#include "SyncObjs.h"

#include <atomic>
#include <mutex>
#include <thread>

struct TCriticalSection::TImpl {
  std::recursive_mutex M;
  // The holder and its depth, so that a thread can ask whether it holds
  // the lock (written only by the holder, under the lock).
  std::atomic<std::thread::id> Owner{};
  int Depth = 0;
};

TCriticalSection::TCriticalSection() : FImpl(new TImpl) {}
TCriticalSection::~TCriticalSection() { delete FImpl; }

void TCriticalSection::Enter() {
  FImpl->M.lock();
  if (FImpl->Depth++ == 0) FImpl->Owner.store(std::this_thread::get_id());
}

void TCriticalSection::Leave() {
  if (--FImpl->Depth == 0) FImpl->Owner.store(std::thread::id());
  FImpl->M.unlock();
}

bool TCriticalSection::TryEnter() {
  if (!FImpl->M.try_lock()) return false;
  if (FImpl->Depth++ == 0) FImpl->Owner.store(std::this_thread::get_id());
  return true;
}

bool TCriticalSection::HeldByCurrentThread() const { return FImpl->Owner.load() == std::this_thread::get_id(); }
