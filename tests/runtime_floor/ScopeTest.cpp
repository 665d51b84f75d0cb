/*
 * Checks two guards: one runs a function when its scope ends, the other sets a variable and puts
 * the old value back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "iZRLScope.h"

// One counter runs through the cases: 1 after a normal end, 2 after an early return, 3 after an
// exception, and still 3 after Release.
TEST(ScopeExit, RunsOnEveryWayOutAndNotWhenReleased) {
  int runs = 0;
  { TZvScopeExit atEnd([&] { ++runs; }); }
  EXPECT_EQ(runs, 1);
  auto leaveEarly = [&](bool AEarly) {
    TZvScopeExit atEnd([&] { ++runs; });
    if (AEarly) return 1;
    return 2;
  };
  EXPECT_EQ(leaveEarly(true), 1);
  EXPECT_EQ(runs, 2);
  EXPECT_THROW(
      {
        TZvScopeExit atEnd([&] { ++runs; });
        throw std::runtime_error("work failed");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 3);
  {
    TZvScopeExit atEnd([&] { ++runs; });
    atEnd.Release();
  }
  EXPECT_EQ(runs, 3);
}

// An exception that leaves a destructor during unwinding ends the process. The guard must
// therefore hold back the clean-up's failure while another exception is under way, and let it out
// when there is none.
TEST(ScopeExit, TheFirstFailureReachesTheCaller) {
  // The work fails and its clean-up fails as well: the work's failure is the one the caller sees.
  try {
    TZvScopeExit atEnd([] { throw std::logic_error("clean-up failed"); });
    throw std::runtime_error("work failed");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "work failed");
  } catch (...) {
    ADD_FAILURE() << "the clean-up's failure replaced the work's";
  }
  // The work succeeds and only the clean-up fails: that failure is not lost.
  EXPECT_THROW({ TZvScopeExit atEnd([] { throw std::logic_error("clean-up failed"); }); }, std::logic_error);
}

TEST(ScopeRestore, PutsTheOldValueBackHoweverTheScopeEnds) {
  bool busy = false;
  std::string mode = "browse";
  {
    TZvRestore<bool> guard(busy, true);
    TZvRestore<std::string> modeGuard(mode, "edit");
    EXPECT_TRUE(busy);
    EXPECT_EQ(mode, "edit");
  }
  EXPECT_FALSE(busy);
  EXPECT_EQ(mode, "browse");
  // The guard lives inside the try block, so the value is already back when the handler is
  // entered.
  try {
    TZvRestore<bool> guard(busy, true);
    throw std::runtime_error("failed while busy");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(busy);
}
