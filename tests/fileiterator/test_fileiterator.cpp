#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "FileSupport.h"
#include "uZCLFileIterator.h"

namespace {

// root/a.txt (5 bytes), root/sub/b.txt, root/sub/deep/a.txt, root/.cache/c.txt,
// root/loop -> root (a link back to the root).
class FileIterator : public ::testing::Test {
 protected:
  TTempFolder tmp{"olvar-iter"};
  std::string root;
  TZCLFileIterator it{nullptr};
  std::vector<std::u16string> added;

  void SetUp() override {
    root = tmp.Path() + "root";
    mkdir(root.c_str(), 0700);
    mkdir((root + "/sub").c_str(), 0700);
    mkdir((root + "/sub/deep").c_str(), 0700);
    mkdir((root + "/.cache").c_str(), 0700);
    std::ofstream(root + "/a.txt") << "hello";
    std::ofstream(root + "/sub/b.txt") << "b";
    std::ofstream(root + "/sub/deep/a.txt") << "a";
    std::ofstream(root + "/.cache/c.txt") << "c";
    ASSERT_EQ(symlink(root.c_str(), (root + "/loop").c_str()), 0);
    it.SetRootFolder(U16(root));
    it.SetOnAddFile([this](TObject*, const UnicodeString& n, const TZCLFileInfo&) { added.push_back(n); });
  }
  std::vector<std::u16string> Sorted() {
    auto v = added;
    std::sort(v.begin(), v.end());
    return v;
  }
  std::u16string R(const char* rel) { return U16(root) + u"/" + U16(rel); }
};

TEST_F(FileIterator, WalksEveryFileDepthFirstSkippingDotFoldersAndFolderLinks) {
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{R("a.txt"), R("sub/b.txt"), R("sub/deep/a.txt")}));
  EXPECT_TRUE(it.IsIdle());
  // A trailing delimiter gives the same names.
  added.clear();
  it.SetRootFolder(U16(root + "/"));
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{R("a.txt"), R("sub/b.txt"), R("sub/deep/a.txt")}));
}

TEST_F(FileIterator, OptionsChooseNamesDetailsAndDepth) {
  TZCLFileInfo seen;
  std::vector<int> sizes;
  it.SetOnAddFile([&](TObject*, const UnicodeString& n, const TZCLFileInfo& i) {
    added.push_back(n);
    sizes.push_back(i.Size);
    if (i.Size == 5) seen = i;
  });
  it.SetOptions({fiDetails, fiRecurseFolders});  // bare names repeat across folders
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{u"a.txt", u"a.txt", u"b.txt"}));
  added.clear();
  it.SetOptions({fiPath});
  it.Iterate();
  EXPECT_EQ(Sorted(), std::vector<std::u16string>{R("a.txt")});
  EXPECT_EQ(it.Options(), TZCLFileIteratorOptions{fiPath});
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{0, 1, 1, 5}));  // details only while fiDetails
  EXPECT_NE(seen.Time, 0);
  EXPECT_TRUE(seen.Attr & faArchive);
}

TEST_F(FileIterator, QueryFiltersCancelStopsAndEventsBracketTheWalk) {
  std::vector<std::u16string> events;
  it.SetOnActivate([&](TObject*) { events.push_back(u"activate"); });
  it.SetOnTerminate([&](TObject*) { events.push_back(u"terminate"); });
  it.SetOnAddFileQuery([&](TObject*, const UnicodeString& n, const TZCLFileInfo&, bool& can) {
    if (n.find(u"b.txt") != std::u16string::npos) can = false;
  });
  it.Iterate();
  EXPECT_EQ(Sorted(), (std::vector<std::u16string>{R("a.txt"), R("sub/deep/a.txt")}));
  EXPECT_EQ(events, (std::vector<std::u16string>{u"activate", u"terminate"}));

  added.clear();
  it.SetOnAddFile([&](TObject*, const UnicodeString& n, const TZCLFileInfo&) {
    added.push_back(n);
    it.Cancel();
  });
  it.Iterate();
  EXPECT_EQ(added.size(), 1u);
  EXPECT_EQ(it.Status(), fsIdle);
}

TEST_F(FileIterator, ChangesAndNestedWalksAreRefusedWhileActive) {
  int refusals = 0;
  it.SetOnAddFile([&](TObject*, const UnicodeString&, const TZCLFileInfo&) {
    try {
      it.SetOptions({});
    } catch (const EZCLFileIteratorError& e) {
      EXPECT_EQ(e.Message(), SZCLFileIteratorChangeWhileActive);
      ++refusals;
    }
    try {
      it.Iterate();
    } catch (const EZCLFileIteratorError& e) {
      EXPECT_EQ(e.Message(), SZCLFileIteratorBusy);
      ++refusals;
    }
    it.Cancel();
  });
  it.Iterate();
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(it.Options(), (TZCLFileIteratorOptions{fiPath, fiDetails, fiRecurseFolders}));
}

TEST_F(FileIterator, HandlerErrorsReachTheCallerAfterTerminateAndUnlistableRootsEndAtOnce) {
  bool terminated = false;
  it.SetOnTerminate([&](TObject*) { terminated = true; });
  it.SetOnAddFile([](TObject*, const UnicodeString&, const TZCLFileInfo&) { throw EAbort(u"stop"); });
  EXPECT_THROW(it.Iterate(), EAbort);
  EXPECT_TRUE(terminated);
  EXPECT_TRUE(it.IsIdle());

  TZCLFileIterator fresh(nullptr);
  EXPECT_EQ(fresh.RootFolder(), u"C:");
  int events = 0, files = 0;
  fresh.SetOnActivate([&](TObject*) { ++events; });
  fresh.SetOnTerminate([&](TObject*) { ++events; });
  fresh.SetOnAddFile([&](TObject*, const UnicodeString&, const TZCLFileInfo&) { ++files; });
  fresh.Iterate();
  EXPECT_EQ(events, 2);
  EXPECT_EQ(files, 0);
  // Without an add handler nothing runs, not even the events.
  TZCLFileIterator idle(nullptr);
  idle.SetOnActivate([&](TObject*) { ++events; });
  idle.Iterate();
  EXPECT_EQ(events, 2);
}

}  // namespace
