/*
 * Checks CFxFile, CFxDirectory and CFxTempFile, nearly throughout against the real file system.
 * Tests of files and folders work inside a fresh temporary folder that the fixture removes
 * afterwards, and after a refused call they check what is left on disk. The temporary file tests
 * hold the object in an inner block, keep its path outside, and look at the disk again once the
 * block has released it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "TestSupport.h"
#include "iZRLTempFunc.h"
#include "uFileUtils.h"

namespace {

// lstat looks at a link itself, so a link whose target is gone still counts as existing.
bool Exists(const UnicodeString& p) {
  struct stat st;
  return lstat(S8(p).c_str(), &st) == 0;
}

void WriteFile(const UnicodeString& p, const std::string& text) { std::ofstream(S8(p)) << text; }

std::string ReadFile(const UnicodeString& p) {
  std::ifstream f(S8(p));
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// "/a/b/f" gives "/a/b" without a trailing slash, so it can be applied again to climb further.
UnicodeString Parent(const UnicodeString& p) { return p.substr(0, p.find_last_of(u'/')); }

// A fresh folder of its own for each test.
struct FileFixture : ::testing::Test {
  UnicodeString dir;
  void SetUp() override {
    ASSERT_TRUE(ZRLTempFunc::CreateTempDir(dir));
    if (!dir.empty() && dir.back() == u'/') dir.pop_back();
  }
  void TearDown() override {
    // Gives the owner full access to "ro" again, so that Delete can empty it; in tests without
    // that folder the call fails and changes nothing.
    chmod((S8(dir) + "/ro").c_str(), 0700);
    CFxDirectory::Delete(dir, true);
  }
  UnicodeString P(const char16_t* name) { return dir + u"/" + name; }
};

}  // namespace

TEST(FileNames, NameHelpers) {
  // Just the last extension goes, and the dot in the folder b.c is not taken for one.
  EXPECT_EQ(CFxFile::ExtractFileNameWithoutExt(u"/a/b.c/report.tar.gz"), u"report.tar");
  EXPECT_EQ(CFxFile::ExtractFileNameWithoutExt(u"/a/b.c/README"), u"README");
  EXPECT_EQ(CFxFile::ReplaceNotAllowedChars(u"a:b?c\\d/e*f\"g<h>i|j", u"_"), u"a_b_c_d_e_f_g_h_i_j");
}

TEST_F(FileFixture, CopyRespectsOverwriteAndRenameNeverReplaces) {
  WriteFile(P(u"a"), "one");
  WriteFile(P(u"b"), "two");
  EXPECT_THROW(CFxFile::Copy(P(u"a"), P(u"b"), false), EOSError);
  EXPECT_EQ(ReadFile(P(u"b")), "two");
  CFxFile::Copy(P(u"a"), P(u"b"), true);
  EXPECT_EQ(ReadFile(P(u"b")), "one");
  CFxFile::Copy(P(u"a"), P(u"c"), false);
  EXPECT_EQ(ReadFile(P(u"c")), "one");
  EXPECT_THROW(CFxFile::Copy(P(u"missing"), P(u"d"), true), EOSError);
  EXPECT_FALSE(Exists(P(u"d")));

  // Rename has no overwrite flag: a target that exists makes it throw, and the source stays.
  EXPECT_THROW(CFxFile::Rename(P(u"a"), P(u"b")), EOSError);
  EXPECT_TRUE(Exists(P(u"a")));
  CFxFile::Rename(P(u"a"), P(u"e"));
  EXPECT_FALSE(Exists(P(u"a")));
  EXPECT_EQ(ReadFile(P(u"e")), "one");
}

TEST_F(FileFixture, MoveReplacesReadOnlyTarget) {
  WriteFile(P(u"src"), "new");
  WriteFile(P(u"dst"), "old");
  chmod(S8(P(u"dst")).c_str(), 0400);
  CFxFile::Move(P(u"src"), P(u"dst"));
  EXPECT_FALSE(Exists(P(u"src")));
  EXPECT_EQ(ReadFile(P(u"dst")), "new");
}

// A move that cannot be done leaves the target as it was: the source
// missing, or the target being the source under its own or another name.
TEST_F(FileFixture, FailedMoveKeepsTheTarget) {
  WriteFile(P(u"Výpis č. 1 ří"), "old");
  EXPECT_THROW(CFxFile::Move(P(u"missing"), P(u"Výpis č. 1 ří")), EOSError);
  EXPECT_EQ(ReadFile(P(u"Výpis č. 1 ří")), "old");

  CFxFile::Move(P(u"Výpis č. 1 ří"), P(u"Výpis č. 1 ří"));
  EXPECT_EQ(ReadFile(P(u"Výpis č. 1 ří")), "old");
  // A hard link gives one file two names, so comparing paths would not show that source and target
  // are the same.
  ASSERT_EQ(link(S8(P(u"Výpis č. 1 ří")).c_str(), S8(P(u"-same")).c_str()), 0);
  CFxFile::Move(P(u"-same"), P(u"Výpis č. 1 ří"));
  EXPECT_EQ(ReadFile(P(u"Výpis č. 1 ří")), "old");

  CFxDirectory::Create(P(u"folder"));
  WriteFile(P(u"src"), "new");
  EXPECT_THROW(CFxFile::Move(P(u"src"), P(u"folder")), EOSError);
  EXPECT_EQ(ReadFile(P(u"src")), "new");
  // Replaces the name "-same" alone: the other name still leads to the old contents, so Move does
  // not write into the shared file.
  CFxFile::Move(P(u"src"), P(u"-same"));
  EXPECT_FALSE(Exists(P(u"src")));
  EXPECT_EQ(ReadFile(P(u"-same")), "new");
  EXPECT_EQ(ReadFile(P(u"Výpis č. 1 ří")), "old");
}

TEST_F(FileFixture, DeleteErrorsAndIgnoring) {
  EXPECT_THROW(CFxFile::Delete(P(u"missing")), EOSError);
  EXPECT_NO_THROW(CFxFile::Delete(P(u"missing"), true));
}

TEST_F(FileFixture, FolderCreateEmptyDelete) {
  CFxDirectory::Create(P(u"x/y/z"));
  WriteFile(P(u"x/y/z/f"), "1");
  WriteFile(P(u"x/g"), "2");
  // A link to something outside is removed, never followed.
  WriteFile(P(u"outside"), "keep");
  ASSERT_EQ(symlink(S8(P(u"outside")).c_str(), S8(P(u"x/link")).c_str()), 0);
  // Empty clears nested folders, files and links but keeps x itself.
  CFxDirectory::Empty(P(u"x"));
  EXPECT_TRUE(Exists(P(u"x")));
  EXPECT_FALSE(Exists(P(u"x/y")));
  EXPECT_FALSE(Exists(P(u"x/link")));
  EXPECT_EQ(ReadFile(P(u"outside")), "keep");
  CFxDirectory::Delete(P(u"x"));
  EXPECT_FALSE(Exists(P(u"x")));
  WriteFile(P(u"plain"), "");
  EXPECT_THROW(CFxDirectory::Create(P(u"plain/sub")), EOSError);
}

// A folder named by a link is deleted as the link: the folder it points at
// keeps what it holds.
TEST_F(FileFixture, FolderDeleteOfALinkKeepsItsTarget) {
  CFxDirectory::Create(P(u"Doklady 2026"));
  WriteFile(P(u"Doklady 2026/výpis.sta"), "keep");
  ASSERT_EQ(symlink(S8(P(u"Doklady 2026")).c_str(), S8(P(u"-link")).c_str()), 0);
  CFxDirectory::Delete(P(u"-link"));
  EXPECT_FALSE(Exists(P(u"-link")));
  EXPECT_EQ(ReadFile(P(u"Doklady 2026/výpis.sta")), "keep");
}

TEST_F(FileFixture, ReadOnlyFileStopsFolderDelete) {
  CFxDirectory::Create(P(u"ro/sub"));
  WriteFile(P(u"ro/sub/locked"), "x");
  // The system would let the owner of the folder unlink a file with mode 0400, so the refusal is a
  // check of CFxDirectory's own.
  chmod(S8(P(u"ro/sub/locked")).c_str(), 0400);
  EXPECT_THROW(CFxDirectory::Delete(P(u"ro")), EOSError);
  EXPECT_NO_THROW(CFxDirectory::Delete(P(u"ro"), true));
  EXPECT_TRUE(Exists(P(u"ro/sub/locked")));
  // TearDown widens "ro" only, so the file must be writable again or its Delete would leave it
  // behind.
  chmod(S8(P(u"ro/sub/locked")).c_str(), 0600);
}

TEST(TempFile, NewCreatesFileAndReleaseRemovesIt) {
  UnicodeString path;
  {
    auto t = CFxTempFile::New();
    path = t->GetPath();
    EXPECT_TRUE(Exists(path));
  }
  EXPECT_FALSE(Exists(path));
}

TEST(TempFile, NewWithExtEndsInExtensionAndLeavesNothing) {
  for (const char16_t* ext : {u"xml", u".xml"}) {
    UnicodeString path;
    {
      auto t = CFxTempFile::NewWithExt(ext);
      path = t->GetPath();
      EXPECT_TRUE(path.ends_with(u".xml")) << S8(path);
      // Unlike New, this hands out a name and creates no file; what the caller writes there is
      // still removed on release.
      EXPECT_FALSE(Exists(path));
      WriteFile(path, "<a/>");
    }
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(Parent(path)));  // the shared temporary folder stays
  }
  auto t = CFxTempFile::NewWithExt(u"");
  // Only the last part of the path is searched, since a dot in a folder name would say nothing
  // about the extension.
  UnicodeString name = t->GetPath().substr(t->GetPath().find_last_of(u'/') + 1);
  EXPECT_EQ(name.find(u'.'), UnicodeString::npos) << S8(name);
}

TEST(TempFile, BareNameGetsOwnFolderRemovedOnRelease) {
  UnicodeString path;
  {
    auto t = CFxTempFile::NewWithFileName(u"export.csv", false);
    path = t->GetPath();
    EXPECT_TRUE(path.ends_with(u"/export.csv"));
    EXPECT_TRUE(Exists(Parent(path)));
    WriteFile(path, "a;b");
  }
  EXPECT_FALSE(Exists(path));
  EXPECT_FALSE(Exists(Parent(path)));
}

TEST(TempFile, SubdirLevelsRemovedWhenEmptyOnly) {
  UnicodeString path;
  {
    auto t = CFxTempFile::NewWithFileNameWithSubdir(u"one\\two/f.txt", true, false);
    path = t->GetPath();
    EXPECT_TRUE(path.ends_with(u"/one/two/f.txt")) << S8(path);
    EXPECT_TRUE(Exists(Parent(path)));
    WriteFile(path, "x");
  }
  // Climbs from one/two to one and then to the folder made above them; all three go, as each is
  // empty by then.
  UnicodeString two = Parent(path), one = Parent(two), gen = Parent(one);
  EXPECT_FALSE(Exists(two));
  EXPECT_FALSE(Exists(one));
  EXPECT_FALSE(Exists(gen));

  // Something the caller left in a level stops the removal there.
  {
    auto t = CFxTempFile::NewWithFileNameWithSubdir(u"one/f.txt", true, false);
    path = t->GetPath();
    WriteFile(Parent(path) + u"/other", "keep");
  }
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(Exists(Parent(path) + u"/other"));
  // The kept file leaves its folder and the one above it behind, so the test removes them itself.
  CFxDirectory::Delete(Parent(Parent(path)));

  EXPECT_THROW(CFxTempFile::NewWithFileNameWithSubdir(u"../escape/f.txt", true, false), EZvTempFile);
}

TEST_F(FileFixture, NamedExistingFileNeedsOverwrite) {
  UnicodeString f = P(u"given.txt");
  WriteFile(f, "mine");
  EXPECT_RAISES(CFxTempFile::NewWithFileName(f, false), EZvTempFile,
                u"Nepodařilo se vytvořit dočasný soubor " + f + u":\r\nSoubor již existuje");
  EXPECT_TRUE(Exists(f));  // the refused object does not touch it
  {
    auto t = CFxTempFile::NewWithFileName(f, true);
    EXPECT_EQ(t->GetPath(), f);
  }
  // Release deletes the file although it was there before the object, but not its folder, which
  // the object did not make.
  EXPECT_FALSE(Exists(f));
  EXPECT_TRUE(Exists(dir));
}
