// The wait-window manager on the window layer's clock: StepIt's refresh of
// the board at most once a second, the last steps shown by a later tick,
// and delayed shows due on the same clock.
#include <gtest/gtest.h>

#include "Clock.h"
#include "RecordingWaitBoard.h"
#include "TestSupport.h"
#include "uWaitWin.h"

// T8.
TEST(WaitWinStep, HundredStepsInASecondRefreshOnce) {
  TManualClock clock;
  TZvWaitWinManager m;
  auto board = MakeObj<TRecordingWaitBoard>();
  m.SetBoard(IRef<IZvWaitBoard>(board.get()));
  m.Start(u"C", u"Working", 200, 0);
  for (int i = 0; i < 100; ++i) {
    clock.Advance(10);
    m.StepIt();
    m.Tick();  // the timer runs in between: it refreshes no sooner
  }
  EXPECT_EQ(board->Updates, 1);
  EXPECT_EQ(board->LastPosition, 100) << "the step at the full second";
  // Steps inside the next second wait for a tick after it.
  for (int i = 0; i < 5; ++i) m.StepIt();
  clock.Advance(999);
  m.Tick();
  EXPECT_EQ(board->Updates, 1);
  clock.Advance(1);
  m.Tick();
  EXPECT_EQ(board->Updates, 2);
  EXPECT_EQ(board->LastPosition, 105);
  m.Tick();
  EXPECT_EQ(board->Updates, 2) << "nothing pending";
  m.StopAll();
}

// T8.
TEST(WaitWinStep, DelayedShowFollowsThePlatformClock) {
  TManualClock clock;
  TZvWaitWinManager m;
  auto board = MakeObj<TRecordingWaitBoard>();
  m.SetBoard(IRef<IZvWaitBoard>(board.get()));
  m.Start(u"C", u"Slow", -1, 500);
  clock.Advance(499);
  m.Tick();
  EXPECT_EQ(board->Shows, 0);
  clock.Advance(1);
  m.Tick();
  EXPECT_EQ(board->Shows, 1);
  EXPECT_FALSE(m.StepIt()) << "no progress: nothing";
  m.StopAll();
}
