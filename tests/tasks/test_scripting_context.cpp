// The per-thread scripting context.
#include <thread>

#include "TestSupport.h"
#include "Thread.Vars.h"
#include "iScriptingContext.h"
#include "uScriptHelper.h"

namespace {

TEST(ScriptingContext, LimitAdmitsLimitPlusOneFramesAndAnOverflowPushesNothing) {
  TScriptingContext c(2);
  for (int i = 0; i < 3; ++i) {
    c.PushFrame(u"S", u"", u"F");
    EXPECT_EQ(c.FrameStackTop(), i);
  }
  EXPECT_RAISES(c.PushFrame(u"S", u"", u"F"), EScriptingStackOverflow, u"Scripting callstack overflow(max 2)");
  EXPECT_EQ(c.FrameStackTop(), 2);
  for (int i = 0; i < 4; ++i) c.PopFrame();  // one too many: harmless
  EXPECT_EQ(c.FrameStackTop(), -1);
  c.PushFrame(u"S", u"", u"F");
  EXPECT_EQ(c.FrameStackTop(), 0);
}

// A script routine calling itself: each level pushes, runs and pops.
void Recurse(TScriptingContext& c, int& depth) {
  c.PushFrame(u"unit", u"1:1", u"Recurse");
  struct TPop {
    TScriptingContext& C;
    ~TPop() { C.PopFrame(); }
  } pop{c};
  // The context's own limit ends it long before this one.
  if (++depth > 100000) return;
  Recurse(c, depth);
}

TEST(ScriptingContext, AnOverflowUnwoundThroughThePopsLeavesTheStackEmpty) {
  TScriptingContext c(150);  // beyond the first 100 entries: the array grows
  int depth = 0;
  EXPECT_THROW(Recurse(c, depth), EScriptingStackOverflow);
  EXPECT_EQ(depth, 151);
  EXPECT_EQ(c.FrameStackTop(), -1);
}

TEST(ScriptingContext, CallstackTextNewestFirstWithFramesAndFailures) {
  TScriptingContext c(10);
  EXPECT_EQ(S8(c.Callstack()), "");
  c.PushCallstack([] { return UnicodeString(u"A"); });
  c.PushFrame(u"S", u"7", u"F");
  c.PushCallstack([] { return UnicodeString(u"x"); });
  c.PushCallstack([]() -> UnicodeString { throw Exception(u"e"); });
  EXPECT_EQ(S8(c.Callstack()), "\r\nException: e\r\nF (S):  x\r\n A");
  c.PopCallstack();
  c.PopCallstack();
  EXPECT_EQ(S8(c.Callstack()), "\r\n A");
  c.PopCallstack();
  c.PopCallstack();  // empty: harmless
  EXPECT_EQ(c.CallstackTop(), -1);
  for (int i = 0; i < 120; ++i) c.PushCallstack([] { return UnicodeString(u"n"); });
  EXPECT_EQ(c.CallstackTop(), 119);
}

TEST(ScriptingContext, EveryThreadHasItsOwnContextWithTheLimitReadOnce) {
  // Without a client configuration no context is made, and the next call
  // tries again.
  std::thread([] {
    EXPECT_THROW(ScriptingContext(), EInvalidCast);
    SetScriptingStackCountSource([] { return 7; });
    EXPECT_EQ(ScriptingContext().ScriptingStackCount(), 7);
    FinalizeThreadVars();
  }).join();
  SetScriptingStackCountSource([] { return 2; });
  TScriptingContext* mine = &ScriptingContext();
  EXPECT_EQ(mine, &ScriptingContext());
  SetScriptingStackCountSource([] { return 5; });
  EXPECT_EQ(mine->ScriptingStackCount(), 2);
  bool otherOverflowed = false;
  TScriptingContext* other = nullptr;
  int otherLimit = 0;
  std::thread t([&] {
    TScriptingContext& c = ScriptingContext();
    other = &c;
    otherLimit = c.ScriptingStackCount();
    try {
      for (;;) c.PushFrame(u"S", u"", u"F");
    } catch (const EScriptingStackOverflow&) {
      otherOverflowed = true;
    }
    FinalizeThreadVars();  // as a framework thread ends
  });
  t.join();
  EXPECT_TRUE(otherOverflowed);
  EXPECT_NE(other, mine);
  EXPECT_EQ(mine->FrameStackTop(), -1);
  EXPECT_EQ(otherLimit, 5);
  mine->PushFrame(u"S", u"", u"F");
  mine->PopFrame();
  uScriptHelper_Initialize();  // the configured source again
}

}  // namespace
