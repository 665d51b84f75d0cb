// The per-user default presentation of lists in the company's properties,
// and the session context of a component.
#include <gtest/gtest.h>

#include "ObjectSpaceFixture.h"
#include "iCmplZelvo.h"
#include "uParams.h"

namespace {

// Saves and loads two boolean list settings through CFxCmplZelvo and checks what ends up in the
// company cache behind the object space. SetUp has to connect that cache to the space, because
// both calls fail on a space without one. The tests then look at the result from two sides:
// through Load, and directly in the Properties and Log of the shared company object. The last test
// leaves the cache aside and asks components for their context.
class SortingTest : public ObjectSpaceFixture {
 protected:
  void SetUp() override {
    ObjectSpaceFixture::SetUp();
    os = NewSpace();
    ConnectSessionCaches(os, company);
  }
  std::pair<bool, bool> Load() {
    // The start values are the reverse of the defaults (true, false), so a load that falls back to
    // the defaults visibly changes both.
    bool show = false, sorted = true;
    CFxCmplZelvo::LoadDefaultValueOfSorting(IRef<IZvObjectSpace>(os), show, sorted);
    return {show, sorted};
  }
  IRef<TZvObjectSpace> os;
  IRef<TTestCompanyCache> company = MakeObj<TTestCompanyCache>(u"USER000001");
};

TEST_F(SortingTest, SavedPerUserWithDefaultsForOthers) {
  CFxCmplZelvo::SaveDefaultValueOfSorting(IRef<IZvObjectSpace>(os), false, true);
  EXPECT_EQ(Load(), std::make_pair(false, true));
  CFxCmplZelvo::SaveDefaultValueOfSorting(IRef<IZvObjectSpace>(os), true, false);
  EXPECT_EQ(Load(), std::make_pair(true, false));
  CFxCmplZelvo::SaveDefaultValueOfSorting(IRef<IZvObjectSpace>(os), false, true);
  // Only the user changes, the cache stays the same. The last pair saved was (false, true), so
  // getting (true, false) shows that nothing leaks from one user to the other.
  company->UserID = u"USER000002";
  EXPECT_EQ(Load(), std::make_pair(true, false));
  EXPECT_EQ(company->Log->back(), u"Load USER000002/ShowFirstDisplayName");
}

TEST_F(SortingTest, TheStoredListAndItsSubKey) {
  CFxCmplZelvo::SaveDefaultValueOfSorting(IRef<IZvObjectSpace>(os), false, true);
  ASSERT_EQ(company->Properties.size(), 1u);
  // Dereferencing begin() needs a non-empty map, hence the ASSERT on the size before it.
  const auto& [subKey, list] = *company->Properties.begin();
  EXPECT_EQ(subKey, u"USER000001/ShowFirstDisplayName");
  ASSERT_EQ(list->Count(), 2);
  // The parameter names keep the literal %s; the user is put only into the sub-key.
  EXPECT_EQ(list->GetParam(0)->Name(), u"%s/ShowFirstDisplayName");
  EXPECT_EQ(list->GetParam(1)->Name(), u"%s/SortObjectField");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(list->GetParam(i)->GetDataType(), dtBoolean);
  EXPECT_FALSE(list->GetParam(0)->GetAsBoolean());
  EXPECT_TRUE(list->GetParam(1)->GetAsBoolean());
}

TEST_F(SortingTest, AListLackingANameGivesThatDefault) {
  auto* partial = new TZvParameters();
  partial->NewFromDataType(dtBoolean, u"%s/SortObjectField")->SetAsBoolean(true);
  // The map entry takes ownership of the raw pointer here. Only the second setting is stored, so
  // the first value of the expected (true, true) is the default and the second comes from the
  // list.
  company->Properties[u"USER000001/ShowFirstDisplayName"].reset(partial);
  EXPECT_EQ(Load(), std::make_pair(true, true));
}

TEST_F(SortingTest, WithoutAnObjectSpaceOrACompanyCache) {
  bool show = false, sorted = true;
  // A null space is accepted silently and leaves the caller's values as they were.
  CFxCmplZelvo::LoadDefaultValueOfSorting(nullptr, show, sorted);
  EXPECT_EQ(std::make_pair(show, sorted), std::make_pair(false, true));
  CFxCmplZelvo::SaveDefaultValueOfSorting(nullptr, true, true);
  EXPECT_TRUE(company->Log->empty());

  IRef<IZvObjectSpace> plain(NewSpace());
  EXPECT_THROW(CFxCmplZelvo::LoadDefaultValueOfSorting(plain, show, sorted), EIntfCastError);
  EXPECT_THROW(CFxCmplZelvo::SaveDefaultValueOfSorting(plain, true, true), EIntfCastError);
  // The failed load must not have written to its output arguments before raising.
  EXPECT_EQ(std::make_pair(show, sorted), std::make_pair(false, true));
}

// A component that also offers a context, which may be null, so the test can tell a missing
// interface from an unassigned context.
class TContextual : public TComponent, public virtual IZvContextualObject {
 public:
  explicit TContextual(IRef<IZvContext> AContext) : TComponent(nullptr), fContext(std::move(AContext)) {}
  IRef<IZvContext> GetContext() override { return fContext; }

 private:
  IRef<IZvContext> fContext;
};

TEST(NodeContext, TheComponentsOwnContextOrNil) {
  EXPECT_EQ(CFxCmplZelvo::GetNodeContext(nullptr), nullptr);
  TComponent plain(nullptr);
  EXPECT_EQ(CFxCmplZelvo::GetNodeContext(&plain), nullptr);
  TContextual unassigned(nullptr);
  EXPECT_EQ(CFxCmplZelvo::GetNodeContext(&unassigned), nullptr);
  IRef<IZvContext> ctx(MakeObj<TTestCompanyContext>(std::make_shared<std::vector<UnicodeString>>()));
  TContextual assigned(ctx);
  EXPECT_EQ(CFxCmplZelvo::GetNodeContext(&assigned).get(), ctx.get());
}

}  // namespace
