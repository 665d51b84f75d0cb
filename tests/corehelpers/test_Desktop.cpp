// The desktop helpers: file names, the export folder under the user's
// documents folder, printer sessions, sorted-list prefix search, form
// sizes and the desktop opener (recorded, never started).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "FileSupport.h"
#include "StringList.h"
#include "TestSupport.h"
#include "iZRLFileUtils.h"
#include "uFunc.h"
#include "uMixFunc.h"

namespace {

// False for a missing path as well as for a plain file; a symbolic link counts as what it points
// to.
bool IsDir(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// HOME and XDG_CONFIG_HOME pointed at a fresh folder for one test.
class THomeFixture : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the old values are saved before they are
  // changed. The two XDG variables are removed so that a setting of the machine cannot decide the
  // result.
  void SetUp() override {
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
      const char* old = getenv(v);
      // An unset variable is kept as no value, which differs from one set to an empty text;
      // TearDown unsets the former and sets the latter.
      FSaved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    setenv("HOME", FHome.Path().substr(0, FHome.Path().size() - 1).c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  void TearDown() override {
    for (auto& [v, old] : FSaved)
      if (old) setenv(v.c_str(), old->c_str(), 1);
      else unsetenv(v.c_str());
  }
  // The folder's path ends with a slash, which is cut off so that tests can append "/Documents"
  // and compare whole paths.
  std::string Home() const { return FHome.Path().substr(0, FHome.Path().size() - 1); }
  TTempFolder FHome{"olvar-home"};
  std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

}  // namespace

// A name that is nothing but "." or ".." has its dots replaced too, while dots inside a longer
// name stay: "a..b.txt" is unchanged.
TEST(DesktopFiles, CorrectFileNameReplacesEveryForbiddenCharacterAndDotNames) {
  struct {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a:b*c?", u"a_b_c_"}, {u"<x>|y\"z/w\\v", u"_x__y_z_w_v"}, {u"..", u"__"}, {u".", u"_"},
      {u"a..b.txt", u"a..b.txt"}, {u"", u""},
  };
  for (auto& c : cases) EXPECT_EQ(CFxFiles::CorrectFileName(c.in, u'_'), c.out) << U8(c.in);
}

TEST(DesktopFiles, ExtractFileNameWithDirDropsOnlyTheNamesExtension) {
  EXPECT_EQ(CFxFiles::ExtractFileNameWithDir(u"/a/b/c.txt"), u"/a/b/c");
  // The dot belongs to a folder, so there is no extension to drop.
  EXPECT_EQ(CFxFiles::ExtractFileNameWithDir(u"/a.d/b"), u"/a.d/b");
  EXPECT_EQ(CFxFiles::ExtractFileNameWithDir(u"c.tar.gz"), u"c.tar");
}

TEST_F(THomeFixture, ExportFolderLiesInTheDocumentsFolderAndIsMade) {
  const std::string docs = Home() + "/Documents";
  // The path is answered before the folder exists; the test makes it in the next step.
  EXPECT_EQ(U8(ZRLFile::GetSpecialFolderLocation(CSIDL_PERSONAL)), docs);
  ASSERT_EQ(::mkdir(docs.c_str(), 0700), 0);
  // Makes both levels below the documents folder. With true the path ends with a slash, with false
  // it does not.
  EXPECT_EQ(U8(CFxFiles::MakeAndGetExportFolder(u"Bank", true)), docs + "/KVOR_EXPORT/Bank/");
  EXPECT_TRUE(IsDir(docs + "/KVOR_EXPORT"));
  EXPECT_TRUE(IsDir(docs + "/KVOR_EXPORT/Bank"));
  EXPECT_EQ(U8(CFxFiles::MakeAndGetExportFolder(u"Bank", false)), docs + "/KVOR_EXPORT/Bank");

  // Absolute paths and those with a ".." part are refused with an empty result, also when the
  // parts are split by backslashes.
  for (const char16_t* bad : {u"../x", u"a/../../x", u"/etc", u"..", u"a\\..\\b"}) {
    EXPECT_EQ(CFxFiles::MakeAndGetExportFolder(bad, true), u"") << U8(bad);
  }
  // The refused names must not have left a folder behind, neither beside the documents folder nor
  // in the export folder.
  EXPECT_EQ(ListDir(Home()), std::vector<std::string>{"Documents"});
  EXPECT_EQ(ListDir(docs + "/KVOR_EXPORT"), std::vector<std::string>{"Bank"});
}

TEST_F(THomeFixture, DocumentsFolderComesFromTheDesktopsUserFolders) {
  ::mkdir((Home() + "/.config").c_str(), 0700);
  // The unnamed stream is closed at the end of the statement, so the file is complete before it is
  // read.
  std::ofstream(Home() + "/.config/user-dirs.dirs") << "# written by the desktop\n"
                                                       "XDG_DESKTOP_DIR=\"$HOME/Plocha\"\n"
                                                       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n";
  // The quotes are removed and $HOME is filled in. The folder was never made, so the answer does
  // not depend on its existence.
  EXPECT_EQ(U8(CFxFiles::DocumentsFolder()), Home() + "/Dokumenty");
  std::ofstream(Home() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n";
  // The new answer after rewriting the file shows that it is read again and not remembered from
  // the first call.
  EXPECT_EQ(U8(CFxFiles::DocumentsFolder()), "/srv/docs");
  // "$HOME/" is how the desktop says there is no documents folder.
  std::ofstream(Home() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/\"\n";
  EXPECT_EQ(U8(CFxFiles::DocumentsFolder()), Home() + "/Documents");
}

TEST(DesktopFiles, CheckOrMakeDirectoryMakesOneLevelOnly) {
  TTempFolder t("olvar-mkdir");
  EXPECT_TRUE(CFxFiles::CheckOrMakeDirectory(U16(t.Path() + "a")));
  // A folder that is already there counts as success.
  EXPECT_TRUE(CFxFiles::CheckOrMakeDirectory(U16(t.Path() + "a")));
  // The parent "x" is missing and is not made on the way.
  EXPECT_FALSE(CFxFiles::CheckOrMakeDirectory(U16(t.Path() + "x/y")));
  std::ofstream(t.Path() + "f") << "x";
  // The name is taken by a plain file, which does not count as a folder.
  EXPECT_FALSE(CFxFiles::CheckOrMakeDirectory(U16(t.Path() + "f")));
}

TEST(DesktopTerminal, PrinterSessionFromTheRedirectedPrinterName) {
  // The number counts only after a part in brackets and a lower-case session word, English or
  // Czech; "Laser in session 3" has no brackets and gives 0. A number too large for 32 bits gives
  // 0 as well, not a cut-off value.
  struct {
    const char16_t* name;
    uint32_t session;
  } cases[] = {
      {u"Laser (from PC1) in session 3", 3}, {u"Laser (z PC1) v relace 12", 12}, {u"Laser", 0},
      {u"Laser (from PC1) in Session 3", 0}, {u"Laser in session 3", 0}, {u"Laser (PC1) session 4", 4},
      {u"Laser (from PC1) in session 99999999999", 0},
  };
  for (auto& c : cases) EXPECT_EQ(CFxTerminalServer::GetPrinterSessionId(c.name), c.session) << U8(c.name);
  EXPECT_EQ(CFxTerminalServer::GetSessionId(), 0u);
  EXPECT_FALSE(CFxTerminalServer::IsTerminalSession());
}

TEST(DesktopLists, FindSubStringGivesTheLowestIndexWithThePrefix) {
  TStringList l;
  for (auto s : {u"ab", u"abc", u"abd", u"b"}) l.Add(s);
  l.SetSorted(true);
  // A value no search returns, so the test can see that a failed search leaves the index alone.
  int idx = -7;
  EXPECT_TRUE(CFxStringList::FindSubString(&l, u"ab", idx));
  // Three entries begin with "ab", at 0 to 2 in sorted order; the first of them is the answer.
  EXPECT_EQ(idx, 0);
  EXPECT_TRUE(CFxStringList::FindSubString(&l, u"abd", idx));
  EXPECT_EQ(idx, 2);
  idx = -7;
  EXPECT_FALSE(CFxStringList::FindSubString(&l, u"c", idx));
  EXPECT_EQ(idx, -7);
  EXPECT_TRUE(CFxStringList::FindSubString(&l, u"AB", idx));  // the list ignores case
  l.SetCaseSensitive(true);
  EXPECT_FALSE(CFxStringList::FindSubString(&l, u"AB", idx));
}

TEST(DesktopForms, DefaultConstraintsByKind) {
  struct {
    uint8_t kind;
    int w, h;
  } cases[] = {{1, 400, 300}, {0, 900, 550}, {2, 900, 550}, {3, 900, 550}, {4, 7, 8}};
  for (auto& c : cases) {
    // Starts from 7 and 8 in each round, so the unknown kind 4 shows up as values left as they
    // were.
    TSizeConstraints k{7, 8, 0, 0};
    ZvSetDefaultConstraints(&k, c.kind);
    EXPECT_EQ(k.MinWidth, c.w) << int(c.kind);
    EXPECT_EQ(k.MinHeight, c.h) << int(c.kind);
  }
  ZvSetDefaultConstraints(nullptr, 1);  // nothing to change, nothing raised
}

namespace {

// Puts a recorder in place of the code that starts programs, so a test can read what would have
// been started.
class TOpenerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvHeadlessDialogs().Reset();
    ZvSetDesktopOpener([this](const std::vector<UnicodeString>& argv) {
      FCalls.push_back(argv);
      // Reports success, so callers behave as if the program had started.
      return true;
    });
  }
  void TearDown() override {
    // The recorder holds a pointer to this fixture and must be gone before the fixture is.
    ZvSetDesktopOpener(nullptr);
    ZvHeadlessDialogs().Reset();
  }
  // One entry for each start: the program first, then its arguments.
  std::vector<std::vector<UnicodeString>> FCalls;
};

}  // namespace

TEST_F(TOpenerFixture, OpenBrowserWarnsForNoAddressAndStartsNothing) {
  for (const char16_t* a : {u"", u"*****"}) {
    // Cleared in each round, so exactly one box must come from the call below.
    ZvHeadlessDialogs().Reset();
    ZvOpenBrowser(a);
    auto boxes = ZvHeadlessDialogs().Boxes();
    ASSERT_EQ(boxes.size(), 1u) << U8(a);
    EXPECT_EQ(boxes[0].Info.Caption, u"WWW stránka");
    EXPECT_EQ(boxes[0].Info.Text, u"Není zadána WWW adresa");
    EXPECT_EQ(boxes[0].Info.Type, mdWarning);
  }
  EXPECT_TRUE(FCalls.empty());
}

TEST_F(TOpenerFixture, OpenBrowserHandsTheAddressOverAsOneArgument) {
  // Spaces, quotes and shell characters in an address must neither split it nor be changed.
  const char16_t* addrs[] = {u"https://example.org/a?b=1", u"https://x/a b", u"https://x/;rm -rf ~",
                             u"https://x/\"q'"};
  for (auto a : addrs) ZvOpenBrowser(a);
  ASSERT_EQ(FCalls.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(FCalls[i], (std::vector<UnicodeString>{u"xdg-open", addrs[i]}));
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

TEST_F(TOpenerFixture, ShellOpenFilePassesAnAbsolutePath) {
  // The process number keeps test programs that run side by side out of each other's folder.
  const std::string dir = ::testing::TempDir() + "olvar-open-" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST, true);
  // The leading dash is the point: passed on as it stands, the name would read as an option. As an
  // absolute path it starts with a slash.
  std::ofstream(dir + "/-x.pdf") << "pdf";
  const std::string cwd = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
  EXPECT_TRUE(ZvShellOpenFile(u"-x.pdf"));
  // The current folder is shared by the whole process, so it is put back right after the one call
  // that needs it.
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(ZvShellOpenFile(U16(dir + "/-x.pdf")));
  EXPECT_FALSE(ZvShellOpenFile(U16(dir + "/missing.pdf")));
  EXPECT_FALSE(ZvShellOpenFile(u""));
  EXPECT_FALSE(ZvShellOpenFile(UnicodeString(1024, u'a')));
  // Only the two calls that returned true started anything; the refused ones left no entry.
  ASSERT_EQ(FCalls.size(), 2u);
  EXPECT_EQ(FCalls[0][1], U16(dir + "/-x.pdf"));
  EXPECT_EQ(FCalls[1][1], U16(dir + "/-x.pdf"));
  std::filesystem::remove_all(dir);
}

// One allow-list for every caller of the opener.
TEST_F(TOpenerFixture, TheOpenerTakesOnlyAddressesAndFilesThatExist) {
  const std::string file = ::testing::TempDir() + "olvar-allow-" + std::to_string(::getpid()) + ".txt";
  std::ofstream(file) << "x";
  const std::pair<UnicodeString, bool> cases[] = {
      {u"https://example.org/a?b=1", true},
      {u"HTTP://example.org/", true},
      {u"mailto:info@x.cz", true},
      {u"MAILTO:info@x.cz", true},
      {U16(file), true},
      {u"/", true},
      {u"-x.pdf", false},
      {u"--help", false},
      {u"x.pdf", false},
      {u"/no/such/file.pdf", false},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"ftp://example.org/", false},
      {u"smb://server/share", false},
      {u"http:evil", false},
      {u"https://", false},
      {u"http:///etc/passwd", false},
      {u"mailto:", false},
      {u"https://x/\x01", false},
      {u"https://x/a\nb", false},
      {u"", false},
  };
  for (const auto& [text, allowed] : cases) {
    FCalls.clear();
    // The question and the opener must agree on each row, and a refused text must start nothing.
    EXPECT_EQ(ZvDesktopMayOpen(text), allowed) << U8(text);
    EXPECT_EQ(ZvDesktopOpen(text), allowed) << U8(text);
    EXPECT_EQ(FCalls.size(), allowed ? 1u : 0u) << U8(text);
  }
  // The web-page helper goes the same way.
  FCalls.clear();
  ZvOpenBrowser(u"-x");
  ZvOpenBrowser(u"file:///etc/passwd");
  EXPECT_TRUE(FCalls.empty());
  std::remove(file.c_str());
}

TEST(DesktopWindows, NoWindowsToFindOrTypeInto) {
  // Without windows the search answers 0. The two calls after it have no result to check; the test
  // asks only that they return.
  EXPECT_EQ(CFxWindows::FindWindowContains(u"Notepad"), 0u);
  ZvPostKey(0x41, 4, false);
  ZvSendText(u"abc");
}
