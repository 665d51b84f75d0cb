// The wait-window object: silent without a manager, a plain relay to one.
#include <gtest/gtest.h>

#include "RecordingWaitBoard.h"
#include "TestSupport.h"
#include "iWaitWinObjectFactory.h"

namespace {

TEST(WaitWinObject, WithoutManagerEveryCallIsSilent) {
  IRef<IZvWaitWinObject> w = CFxWaitWinObjectFactory::New(nullptr);
  w->Start(u"C", u"T", 10, 0);
  w->SetText(u"x");
  w->SetMax(3);
  w->Break();
  w->UnBreak();
  w->Reset();
  EXPECT_FALSE(w->StepIt());
  w->Stop(100);
  w->StopAll();
}

TEST(WaitWinObject, RelaysToItsManager) {
  TZvWaitWinManager manager;
  auto board = MakeObj<TRecordingWaitBoard>();
  manager.SetBoard(IRef<IZvWaitBoard>(board));
  IRef<IZvWaitWinObject> a = CFxWaitWinObjectFactory::New(&manager);
  IRef<IZvWaitWinObject> b = CFxWaitWinObjectFactory::New(&manager);

  a->Start(u"Caption", u"outer", 2, 0);  // time-out 0: shown at once
  EXPECT_TRUE(manager.Shown());
  b->Start(u"Caption", u"inner", 1, 5000);
  EXPECT_EQ(manager.Count(), 2);  // one stack for both objects
  EXPECT_TRUE(a->StepIt());
  EXPECT_FALSE(b->StepIt());  // the manager's answer: inner is at its maximum
  b->SetMax(5);
  EXPECT_EQ(manager.Top()->Max, 5);
  a->SetText(u"renamed");
  EXPECT_EQ(manager.Top()->Text, u"renamed");
  a->Reset();
  EXPECT_EQ(manager.Top()->Position, 0);
  b->Break();
  EXPECT_FALSE(manager.Shown());
  a->UnBreak();
  EXPECT_TRUE(manager.Shown());
  b->Stop(0);
  EXPECT_EQ(manager.Count(), 1);
  a->Stop(250);  // the last item: hidden after the time-out, not at once
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_TRUE(manager.HidePending());
  a->Start(u"C", u"again", 1, 0);
  b->StopAll();
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_FALSE(manager.Shown());
  EXPECT_EQ(board->Calls.front(), "show outer");
  EXPECT_EQ(board->Calls.back(), "hide");
}

}  // namespace
