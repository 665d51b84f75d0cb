/*
 * Tests path arithmetic, mask matching, file queries and the lookup of special and package
 * folders. Passing the backslash W as separator selects Windows rules even on this system; calls
 * without it use the forward slash. Tests that touch the disk build their layout in a TempDir, and
 * the one that redirects XDG_DATA_HOME puts it back.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "TextFixtures.h"
#include "iZRLFileUtils.h"
#include "iZRLZelvoEnv.h"

namespace {

constexpr Char W = u'\\';

TEST(ZRLFile, GetFullPathWindowsRules) {
  struct Case {
    const char16_t *path, *base, *expect;
  };
  const Case cases[] = {
      {u"sub\\a.txt", u"C:\\base", u"C:\\base\\sub\\a.txt"},
      {u"..\\a.txt", u"C:\\base\\x", u"C:\\base\\a.txt"},
      {u"\\a.txt", u"C:\\base", u"C:\\a.txt"},
      {u"\\a.txt", u"\\\\srv\\share\\dir", u"\\\\srv\\share\\a.txt"},
      {u"D:\\a.txt", u"C:\\base", u"D:\\a.txt"},
      {u"D:\\x\\.\\y\\..\\a.txt", u"", u"D:\\x\\a.txt"},
      {u"..\\..\\..\\a.txt", u"C:\\b", u"C:\\a.txt"},  // ".." stops at the root
      {u"a/b.txt", u"C:\\base\\", u"C:\\base\\a\\b.txt"},
      {u"\\\\srv\\share\\d\\..\\f", u"C:\\x", u"\\\\srv\\share\\f"},
  };
  for (const auto& c : cases) EXPECT_EQ(S8(ZRLFile::GetFullPath(c.path, c.base, W)), S8(c.expect)) << S8(c.path);
}

TEST(ZRLFile, GetFullPathPosix) {
  EXPECT_EQ(S8(ZRLFile::GetFullPath(u"../c/./f.txt", u"/a/b")), "/a/c/f.txt");
  // A doubled slash collapses to one, but a trailing slash is kept.
  EXPECT_EQ(S8(ZRLFile::GetFullPath(u"/etc//x/", u"/a")), "/etc/x/");
  std::string cwd = std::filesystem::current_path().string();
  // An empty base stands for the current directory.
  EXPECT_EQ(S8(ZRLFile::GetFullPath(u"f.txt", u"")), cwd + "/f.txt");
}

TEST(ZRLFile, SplitAndEllipsis) {
  struct Case {
    const char16_t *in, *drive, *path, *file;
  };
  // For a network path the drive part is the server alone, and the share opens the path part. A
  // drive needs its backslash, so "C:f.txt" is all file name. Outer spaces are trimmed.
  const Case cases[] = {
      {u"C:\\dir\\sub\\file.txt", u"C:\\", u"dir\\sub\\", u"file.txt"},
      {u"\\\\srv\\share\\dir\\f.txt", u"\\\\srv\\", u"share\\dir\\", u"f.txt"},
      {u"file.txt", u"", u"", u"file.txt"},
      {u"  C:\\f.txt  ", u"C:\\", u"", u"f.txt"},
      {u"C:f.txt", u"", u"", u"C:f.txt"},
  };
  for (const auto& c : cases) {
    UnicodeString d, p, f;
    ZRLFile::SplitPathToParts(c.in, d, p, f, W);
    EXPECT_EQ(S8(d), S8(c.drive)) << S8(c.in);
    EXPECT_EQ(S8(p), S8(c.path)) << S8(c.in);
    EXPECT_EQ(S8(f), S8(c.file)) << S8(c.in);
  }
  UnicodeString d, p, f;
  ZRLFile::SplitPathToParts(u"/usr/lib/x.so", d, p, f);
  EXPECT_EQ(S8(d + u"|" + p + u"|" + f), "/|usr/lib/|x.so");

  // 3 for the drive, 1 letter of the folder, 3 dots and 8 for the name make exactly 15.
  EXPECT_EQ(S8(ZRLFile::TrimPathWithEllipsis(u"C:\\dir\\sub\\file.txt", 15, W)), "C:\\d...file.txt");
  // The dots are put in even when the path fits the limit.
  EXPECT_EQ(S8(ZRLFile::TrimPathWithEllipsis(u"C:\\dir\\file.txt", 100, W)), "C:\\dir\\...file.txt");
}

TEST(ZRLFile, MasksAndNames) {
  EXPECT_TRUE(ZRLFile::MatchesMasks(u"report.TXT", u"*.pdf; *.txt"));
  // Empty masks between separators are skipped and do not match everything.
  EXPECT_FALSE(ZRLFile::MatchesMasks(u"report.TXT", u";;"));
  EXPECT_FALSE(ZRLFile::MatchesMasks(u"report.TXT", u""));
  // The tab and the space around the mask are trimmed; then ? takes "a" and [0-9] takes "1".
  EXPECT_TRUE(ZRLFile::MatchesMasks(u"a1.sta", u"\t?[0-9].STA ;x"));
  EXPECT_FALSE(ZRLFile::MatchesMasks(u"ab.sta", u"?[!a-z].sta"));
  EXPECT_TRUE(ZRLFile::MatchesMasks(u"žluť.txt", u"ŽLUŤ.*"));
  // Many stars do not make matching explode.
  EXPECT_FALSE(ZRLFile::MatchesMasks(UnicodeString(200, u'a'), u"*a*a*a*a*a*a*a*a*a*a*a*a*b"));

  // Here a drive without a backslash is cut off, unlike in SplitPathToParts.
  EXPECT_EQ(S8(ZRLFile::ExtractFileNameFromWindowsPath(u"C:file.txt")), "file.txt");
  EXPECT_EQ(S8(ZRLFile::ExtractFileNameFromWindowsPath(u"file.txt")), "file.txt");
  EXPECT_EQ(S8(ZRLFile::ExtractFileNameFromWindowsPath(u"C:\\a\\b.txt")), "b.txt");
}

TEST(ZRLFile, RelativePaths) {
  // The common part is C:\a, so one step up leaves b and the rest is appended.
  EXPECT_EQ(S8(ZRLFile::PathRelativePathTo(u"C:\\a\\other\\f.txt", u"C:\\a\\b", W)), "..\\other\\f.txt");
  EXPECT_EQ(S8(ZRLFile::PathRelativePathTo(u"C:\\a\\b\\f.txt", u"c:\\A\\B", W)), ".\\f.txt");
  // No relative path leads from one drive to another, so the answer is empty.
  EXPECT_EQ(S8(ZRLFile::PathRelativePathTo(u"D:\\a\\f.txt", u"C:\\a", W)), "");
  EXPECT_EQ(S8(ZRLFile::PathRelativePathTo(u"/x/y/f", u"/x/z/w")), "../../y/f");
  EXPECT_EQ(S8(ZRLFile::PathRelativePathTo(u"/x/Y/f", u"/x/y")), "../Y/f");  // case matters on this system
}

TEST(ZRLFile, ExistsAndSize) {
  TempDir t;
  t.Touch("a.txt", "12345");
  ::mkdir(t.P("dir").c_str(), 0700);
  EXPECT_TRUE(ZRLFile::Exists(t.U("a.txt")));
  EXPECT_FALSE(ZRLFile::Exists(t.U("dir")));
  EXPECT_FALSE(ZRLFile::Exists(u""));
  EXPECT_FALSE(ZRLFile::Exists(t.U("none")));
  EXPECT_EQ(ZRLFile::FileSize(t.U("a.txt")), 5);
  // The last part may be a mask, matched without regard to case, so *.TXT finds a.txt.
  EXPECT_EQ(ZRLFile::FileSize(t.U("*.TXT")), 5);
  // -1 marks a file that was not found, since 0 is a valid size.
  EXPECT_EQ(ZRLFile::FileSize(t.U("*.pdf")), -1);
  EXPECT_EQ(ZRLFile::FileSize(t.U("none")), -1);
}

TEST(ZRLFile, SpecialFolders) {
  TempDir t;
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", t.P("data").c_str(), 1);
  EXPECT_EQ(S8(ZRLFile::GetSpecialFolderLocation(CSIDL_LOCAL_APPDATA)), t.P("data"));
  UnicodeString dir = ZRLFile::GetKvorLocalAppDataDir();
  EXPECT_EQ(S8(dir), t.P("data/Kvor Software/"));
  struct stat st {};
  // Neither "data" nor the folder below it was made by the test, so the call itself has to create
  // both.
  ASSERT_EQ(::stat(U8(dir).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  if (old)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  // A known folder without a path gives an empty text, while an unknown number raises.
  EXPECT_EQ(S8(ZRLFile::GetSpecialFolderLocation(0x0011)), "");  // a virtual folder
  EXPECT_RAISES(ZRLFile::GetSpecialFolderLocation(0x7777), EZRLFile,
                u"Chyba při volání winapi funkce SHGetSpecialFolderLocation");
}

TEST(ZRLZelvoEnv, PackagePath) {
  TempDir t;
  ::mkdir(t.P("app").c_str(), 0700);
  ::mkdir(t.P("app/bin").c_str(), 0700);
  UnicodeString module = t.U("app/bin/Olvar.hbd");
  // With no zrl280.bpl about, the module's own folder is the answer. A copy in the parent folder
  // moves it there, and one beside the module wins over the parent's.
  EXPECT_EQ(S8(ZRLZelvoEnv::PackagePathOf(module)), t.P("app/bin/"));
  t.Touch("app/zrl280.bpl");
  EXPECT_EQ(S8(ZRLZelvoEnv::PackagePathOf(module)), t.P("app/"));
  t.Touch("app/bin/zrl280.bpl");
  EXPECT_EQ(S8(ZRLZelvoEnv::PackagePathOf(module)), t.P("app/bin/"));

  // Linked into this test program: its own real location.
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(S8(ZRLZelvoEnv::ModuleFileName()), self);
  UnicodeString pkg = ZRLZelvoEnv::ZRLPackagePath();
  ASSERT_FALSE(pkg.empty());
  // GetFilePath puts the name straight after this path, so it must end with a slash.
  EXPECT_EQ(pkg.back(), u'/');
  EXPECT_EQ(S8(ZRLZelvoEnv::GetFilePath(u"ZELVO.CFG")), S8(pkg) + "ZELVO.CFG");
}

}  // namespace
