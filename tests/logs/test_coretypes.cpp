#include "Core.Types.h"
#include "TestSupport.h"

namespace {
uint32_t gTick = 0;
uint32_t FakeTick() { return gTick; }
}  // namespace

TEST(CoreTypes, DebounceDropsCallsWithinInterval) {
  gTick = 1000;
  int runs = 0;
  TProcRef p = Func::Debounce([&] { ++runs; }, 500, &FakeTick);
  p();
  EXPECT_EQ(runs, 0);
  gTick = 1600;
  p();
  EXPECT_EQ(runs, 1);
  gTick = 1700;
  p();
  EXPECT_EQ(runs, 1);
  gTick = 5;  // wrapped around
  p();
  EXPECT_EQ(runs, 2);
}

TEST(CoreTypes, VectorsAndMaybe) {
  EXPECT_TRUE(Vec::All(Vec::Create<bool>({})));
  EXPECT_FALSE(Vec::Any(Vec::Create<bool>({})));
  int seen = 0;
  EXPECT_FALSE(Vec::AllOf<bool>(Vec::Create<bool>({true, false, true}), [&](bool b) { ++seen; return b; }));
  EXPECT_EQ(seen, 2);
  EXPECT_TRUE(Maybe::Just<int>(0).GetIsJust());
  auto n = Maybe::Nothing<UnicodeString>();
  EXPECT_TRUE(n.GetIsNothing());
  EXPECT_TRUE(n.Value().empty());
  auto pair = Pair::Create(UnicodeString(u"first"), 2);
  EXPECT_EQ(S8(pair.Key), "first");
  EXPECT_EQ(pair.Value, 2);
}

TEST(CoreTypes, EitherAndThunk) {
  auto l = Either::Left<int, UnicodeString>(7);
  EXPECT_TRUE(l.GetIsLeft());
  EXPECT_FALSE(l.GetIsRight());
  EXPECT_TRUE(l.fRight.empty());
  auto r = TEither<int, UnicodeString>::FromRight(u"r");
  EXPECT_TRUE(r.GetIsRight());
  EXPECT_EQ(r.fLeft, 0);
  EXPECT_EQ(Either::Match(r, [](int) { return 1; }, [](const UnicodeString& s) { return int(s.size()) + 10; }), 11);

  int runs = 0;
  auto t = Thunk::Create([&runs] { return ++runs * 10; });
  auto copy = t;
  EXPECT_EQ(runs, 0);  // nothing computed before the first question
  EXPECT_EQ(copy.GetValue(), 10);
  EXPECT_EQ(t.GetValue(), 10);
  EXPECT_EQ(runs, 1);
}
