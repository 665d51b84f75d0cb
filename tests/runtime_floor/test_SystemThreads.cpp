/*
 * Runs thread bodies that return, exit early or throw, and checks the code each wait yields, then
 * the buffer rules of the user name call. A body reports through a Probe on the test's stack,
 * which must outlive the thread and is read after the wait.
 */
#include <atomic>

#include "TestSupport.h"
#include "iZRLSystem.h"

namespace {

struct Probe {
  std::atomic<uint64_t> id{0};
  std::atomic<bool> destroyed{false}, pastExit{false};
};

struct SetOnDestroy {
  std::atomic<bool>& flag;
  ~SetOnDestroy() { flag = true; }
};

int32_t Returns5(void* p) {
  static_cast<Probe*>(p)->id = ZRLSystem::GetCurrentThreadId();
  return 5;
}
int32_t Exits7(void* p) {
  auto* probe = static_cast<Probe*>(p);
  SetOnDestroy guard{probe->destroyed};
  // Has to unwind the stack so that guard is destroyed; the lines below must not run, and code 7
  // rather than 0 shows it.
  ZRLSystem::ExitThread(7);
  probe->pastExit = true;
  return 0;
}
// An exception leaving the body ends the thread with code 1.
int32_t Fails(void*) { throw EAbort(u"body failed"); }

}  // namespace

TEST(ZRLSystem, ThreadsBegunAndEnded) {
  struct Case {
    ZRLSystem::TThreadFunc func;
    uint32_t code;
  } cases[] = {{&Returns5, 5}, {&Exits7, 7}, {&Fails, 1}};
  for (const auto& c : cases) {
    Probe probe;
    uint64_t id = 0;
    uintptr_t h = ZRLSystem::BeginThread(c.func, &probe, id);
    ASSERT_NE(h, 0u);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, ZRLSystem::GetCurrentThreadId());
    EXPECT_EQ(ZRLSystem::WaitForThread(h), c.code);
    if (c.func == &Returns5) { EXPECT_EQ(probe.id, id); }
    if (c.func == &Exits7) {
      EXPECT_TRUE(probe.destroyed);  // the thread's objects went away on its way out
      EXPECT_FALSE(probe.pastExit);
    }
  }
  // Starts at 1 so that the zero proves a failed start clears it.
  uint64_t id = 1;
  EXPECT_EQ(ZRLSystem::BeginThread(nullptr, nullptr, id), 0u);
  EXPECT_EQ(id, 0u);
}

TEST(ZRLSystem, UserNameExAndConsole) {
  EXPECT_TRUE(ZRLSystem::FreeConsole());
  UnicodeString login = ZRLSystem::GetUserName();
  uint32_t size = 1;
  Char small[1];
  EXPECT_FALSE(ZRLSystem::GetUserNameEx(ZRLSystem::NameSamCompatible, small, size));
  // When the buffer is too small, size returns the room needed with the terminator; on success,
  // the length without it. A login of five letters gives 6, then 5.
  EXPECT_EQ(size, login.size() + 1);
  std::vector<Char> buf(size);
  ASSERT_TRUE(ZRLSystem::GetUserNameEx(ZRLSystem::NameSamCompatible, buf.data(), size));
  EXPECT_EQ(size, login.size());
  EXPECT_EQ(S8(UnicodeString(buf.data())), S8(login));
  // The last call left the login's length here, so the capacity is set again.
  size = 256;
  Char display[256];
  EXPECT_TRUE(ZRLSystem::GetUserNameEx(ZRLSystem::NameDisplay, display, size));
  EXPECT_GT(size, 0u);
}
