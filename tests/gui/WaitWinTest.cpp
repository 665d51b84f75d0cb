// The wait-window manager: its item stack, suspensions, delayed shows and
// hides, progress, and one manager per thread.
#include <thread>

#include "RecordingWaitBoard.h"
#include "TestSupport.h"
#include "uZvWaitWinManager.h"

namespace {

struct WaitWin : ::testing::Test {
  TZvWaitWinManager M;
  IRef<TRecordingWaitBoard> Board = MakeObj<TRecordingWaitBoard>();
  WaitWin() { M.SetBoard(IRef<IZvWaitBoard>(Board.get())); }
};

TEST_F(WaitWin, StackOfItems) {
  M.Start(u"C", u"outer", 3, 0);
  M.Start(u"C", u"inner", -1, 500);  // shown already: at once
  EXPECT_EQ(M.Count(), 2);
  EXPECT_FALSE(M.StepIt());  // negative maximum
  M.Stop();
  EXPECT_EQ(M.Top()->Text, u"outer");
  EXPECT_TRUE(M.StepIt());
  EXPECT_TRUE(M.StepIt());
  M.SetMax(1);
  EXPECT_EQ(M.Top()->Position, 1);
  EXPECT_FALSE(M.StepIt());
  M.Reset();
  EXPECT_EQ(M.Top()->Position, 0);
  M.SetText(u"renamed");
  M.Stop();
  EXPECT_FALSE(M.Shown());
  M.Stop();  // no item: only the cursor
  EXPECT_FALSE(M.StepIt());
  EXPECT_EQ(Board->Calls, (std::vector<std::string>{"show outer", "show inner", "update outer 0",
                                                    "update renamed 0", "hide", "cursor"}));
}

TEST_F(WaitWin, DelayedShowAndHideRunOnTick) {
  M.Start(u"C", u"slow", 10, 1000);
  EXPECT_FALSE(M.Shown());
  EXPECT_TRUE(M.ShowPending());
  M.Tick(0);
  EXPECT_FALSE(M.Shown());
  M.Tick(UINT64_MAX);
  EXPECT_TRUE(M.Shown());
  M.StepIt();
  M.Tick(UINT64_MAX);  // the debounced update
  M.Stop(1000);
  EXPECT_TRUE(M.HidePending());
  EXPECT_TRUE(M.Shown());
  M.Break();  // no item and a hide pending: everything stops
  EXPECT_FALSE(M.Shown());
  EXPECT_FALSE(M.HidePending());
  EXPECT_EQ(Board->Calls, (std::vector<std::string>{"show slow", "update slow 1", "hide"}));
}

TEST_F(WaitWin, SuspensionsHideUntilTheLastUnBreak) {
  M.Start(u"C", u"t", 0, 0);
  M.Break();
  M.Break();
  EXPECT_FALSE(M.Shown());
  M.UnBreak();
  EXPECT_FALSE(M.Shown());
  M.UnBreak();
  EXPECT_TRUE(M.Shown());
  M.UnBreak();  // none left: nothing
  M.StopAll();
  EXPECT_EQ(M.Count(), 0);
  EXPECT_FALSE(M.Shown());
}

// A dialog suspends the running wait window; one started and stopped while
// the dialog is up leaves the outer one hidden until the dialog closes.
TEST_F(WaitWin, AnInnerItemStoppedWhileTheOuterIsSuspendedLeavesItHidden) {
  M.Start(u"C", u"outer", -1, 0);
  M.Break();
  M.Start(u"C", u"inner", -1, 0);
  EXPECT_TRUE(M.Shown());
  M.Stop();
  EXPECT_FALSE(M.Shown());
  // An inner show still pending when it stops is dropped as well.
  M.Start(u"C", u"slow", -1, 500);
  EXPECT_TRUE(M.ShowPending());
  M.Stop();
  EXPECT_FALSE(M.ShowPending());
  M.Tick(UINT64_MAX);
  EXPECT_FALSE(M.Shown());
  M.UnBreak();
  EXPECT_TRUE(M.Shown());
  M.StopAll();
  EXPECT_EQ(Board->Calls, (std::vector<std::string>{"show outer", "hide", "show inner", "hide", "show outer", "hide"}));
  // A dialog that closes with its own wait window still running: the
  // suspension ends on the outer item, which shows again when the inner stops.
  Board->Calls.clear();
  M.Start(u"C", u"outer", -1, 0);
  M.Break();
  M.Start(u"C", u"inner", -1, 0);
  M.UnBreak();
  EXPECT_TRUE(M.Shown());
  M.Stop();
  EXPECT_TRUE(M.Shown());
  EXPECT_EQ(M.Top()->Text, u"outer");
  EXPECT_EQ(M.Top()->Suspended, 0);
  M.StopAll();
  EXPECT_EQ(Board->Calls, (std::vector<std::string>{"show outer", "hide", "show inner", "update outer 0", "hide"}));
}

TEST(WaitWinManager, OnePerThread) {
  TZvWaitWinManager* mine = &ZvWaitWinManager();
  EXPECT_EQ(mine, &ZvWaitWinManager());
  TZvWaitWinManager* other = nullptr;
  std::thread([&] {
    other = &ZvWaitWinManager();
    other->Start(u"C", u"t", 1, 0);
  }).join();
  EXPECT_NE(other, mine);
  EXPECT_EQ(mine->Count(), 0);
}

}  // namespace
