// Small times for the pool's rounds and waits, restored after each test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "System.Threading.zv.h"
#include "iPerformance.h"

class FastPoolTimes : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = TThreadPool::Times();
    TThreadPool::TTimes t = FSaved;
    t.IdleRoundMs = 40;
    t.RetiredWaitMs = 10;
    t.RetiredWaitCapMs = 80;
    t.MonitorPeriodMs = 20;
    t.SuspendSpacingMs = 100;
    t.SuspendPauseMs = 10;
    t.ShutdownWaitMs = 10000;
    TThreadPool::SetTimes(t);
  }
  void TearDown() override {
    TThreadPool::SetTimes(FSaved);
    TThreadPool::SetThreadMaxAgeSource(nullptr);
  }
  TThreadPool::TTimes FSaved;
};

// Polls cond for up to ms milliseconds: generous, since a loaded machine
// under the sanitizers may be slow; a condition that holds returns at once.
inline bool WaitUntil(const std::function<bool()>& cond, uint32_t ms = 30000) {
  const uint64_t end = CFxPerformance::GetTickCount64() + ms;
  while (!cond()) {
    if (CFxPerformance::GetTickCount64() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
