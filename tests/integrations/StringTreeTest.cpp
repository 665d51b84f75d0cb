#include <gtest/gtest.h>

#include <memory>

#include "uZvVirtualStringTree.h"
#include "uVisualEffects.h"

namespace {

class TLoadableTree : public TZvVirtualStringTree {
 public:
  using TZvVirtualStringTree::TZvVirtualStringTree;
  using TZvVirtualStringTree::Loaded;
};

std::unique_ptr<TLoadableTree> TreeWithColumns(std::initializer_list<int> AWidths) {
  auto tree = std::make_unique<TLoadableTree>(nullptr);
  for (int w : AWidths) tree->Header().AddColumn(u"c", w);
  return tree;
}

std::string Layout(TBaseVirtualTree* ATree) {
  UnicodeString s = ZvGetTreeViewProperties(ATree);
  return std::string(s.begin(), s.end());
}

}  // namespace

TEST(StringTreeLayout, ReadsPositionsAndWidthsInColumnOrder) {
  auto tree = TreeWithColumns({120, 80, 200});
  EXPECT_EQ(Layout(tree.get()), "0=120;1=80;2=200;");
  EXPECT_EQ(Layout(TreeWithColumns({}).get()), "");
}

TEST(StringTreeLayout, AppliesTextsPairByPair) {
  struct Case {
    const char16_t* text;
    const char* layout;  // read back after applying to three columns 120, 80, 200
  } cases[] = {
      // a run of separators is one: the third pair reaches column 1
      {u"0=100;;2=50;", "0=100;2=50;2=200;"},
      // numbers that do not parse count 0
      {u"x=100;1=y;", "0=100;1=0;2=200;"},
      // a pair with an empty part is skipped but still counts its place
      {u"=100;1=;2=7;", "0=120;1=80;2=7;"},
      // pairs past the last column are skipped
      {u"2=1;1=2;0=3;5=5;", "2=1;1=2;0=3;"},
      {u"", "0=120;1=80;2=200;"},
  };
  for (const Case& c : cases) {
    auto tree = TreeWithColumns({120, 80, 200});
    ZvSetTreeViewProperties(tree.get(), c.text);
    EXPECT_EQ(Layout(tree.get()), c.layout) << std::string(c.layout);
  }
}

TEST(StringTreeLayout, LeftEdgesFollowThePositions) {
  auto tree = TreeWithColumns({120, 80, 200});
  ZvSetTreeViewProperties(tree.get(), u"2=120;0=80;1=200;");
  EXPECT_EQ(tree->Header().Column(1)->Left(), 0);
  EXPECT_EQ(tree->Header().Column(2)->Left(), 80);
  EXPECT_EQ(tree->Header().Column(0)->Left(), 280);
}

TEST(StringTree, LoadedKeepsTheDesignedLayoutAndRestoresIt) {
  auto tree = TreeWithColumns({120, 80});
  tree->TreeOptions()->SetPaintOptions(tree->TreeOptions()->PaintOptions() | toShowVertGridLines);
  tree->Loaded();
  EXPECT_EQ(std::string(tree->DefaultSetting().begin(), tree->DefaultSetting().end()), "0=120;1=80;");
  // the user's option for vertical grid lines is off here
  ASSERT_FALSE(ZvGetShowVerticalLineOnGrid());
  EXPECT_FALSE(tree->TreeOptions()->PaintOptions() & toShowVertGridLines);

  ZvSetTreeViewProperties(tree.get(), u"1=10;0=20;");
  tree->RestoreFromDefaultSetting();
  EXPECT_EQ(Layout(tree.get()), "0=120;1=80;");
}
