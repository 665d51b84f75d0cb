// Files written whole or not at all: in a folder others may write to (a
// shared sticky folder), a name planted beside the target, a link to one
// of the victim's files above all, is never followed by any writer.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "QREditor.h"
#include "Registry.h"
#include "StringList.h"
#include "TestSupport.h"
#include "VclGraphics.h"
#include "WholeFile.h"
#include "iJSONSuperObjectFactory.h"
#include "iZRLTempFunc.h"
#include "uFileUtils.h"
#include "uDataTree.h"
#include "uParams.h"
#include "uProfilerFile.h"
#include "uQuricol.h"
#include "uXML.h"
#include "uValue.h"
#include "uVclDBGrids.h"
#include "uXMLTree.h"
#include "uZRLMemoryStream.h"
#include "uZipFile.h"
#include "uZvAutomation.h"
#include "uZvDBGrid.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Put(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

struct WholeFileFixture : ::testing::Test {
  std::string dir, victim;
  void SetUp() override {
    UnicodeString d;
    ASSERT_TRUE(ZRLTempFunc::CreateTempDir(d));
    dir = S8(d);
    if (dir.back() != '/') dir += '/';
    fs::create_directories(dir + "shared");
    victim = dir + "notes.txt";
    Put(victim, "the victim's notes");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Every name a side file of the target was ever given in this tree that
  // another user could guess, planted as a link to the victim's file.
  std::vector<std::string> Plant(const std::string& target) {
    std::vector<std::string> names = {target + ".part", target + ".part" + std::to_string(::getpid()),
                                      target + ".tmp", target + ".tmp-hbd-keys", target + ".tmp-hbd-host"};
    for (const std::string& n : names) EXPECT_EQ(::symlink(victim.c_str(), n.c_str()), 0) << n;
    return names;
  }

  // What is in the shared folder apart from the planted links.
  std::vector<std::string> Others(const std::vector<std::string>& planted) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(dir + "shared")) {
      const std::string p = e.path().string();
      if (std::find(planted.begin(), planted.end(), p) == planted.end()) r.push_back(e.path().filename().string());
    }
    std::sort(r.begin(), r.end());
    return r;
  }
};

constexpr size_t kSaverBytes = 64 * 1024;

struct TWriterCase {
  const char* Name;
  std::function<void(const std::string& target, const std::string& dir)> Write;
};

const TWriterCase kWriters[] = {
    {"string list", [](const std::string& t, const std::string&) {
       TStringList l;
       l.Add(u"line");
       l.SaveToFile(UTF8ToString(t));
     }},
    {"memory stream", [](const std::string& t, const std::string&) {
       TZRLMemoryStream m(TBytes{1, 2, 3});
       m.SaveToFile(UTF8ToString(t));
     }},
    {"QR picture", [](const std::string& t, const std::string&) {
       CFxQuricol::SetLibraryAvailable(true);
       CFxQuricol::GenerateBitmapFile(UTF8ToString(t), u"olvar", 1, 2, TErrorCorretion::QualityLow);
     }},
    {"report layout", [](const std::string& t, const std::string&) {
       TCustomEditor editor(nullptr);
       editor.Save(UTF8ToString(t));
     }},
    {"grid text export", [](const std::string& t, const std::string&) {
       TZvDBGrid::SaveTextToFile(UTF8ToString(t), u"a;b\r\n", 65001);
     }},
    {"XML document", [](const std::string& t, const std::string&) {
       TZvXMLDOMDocument doc;
       doc.CreateEmpty(u"root", u"");
       doc.SaveToFile(UTF8ToString(t));
     }},
    {"profiler file", [](const std::string& t, const std::string&) {
       ZvSaveProfilerFileWhole(UTF8ToString(t), [](TStream& s) { s.WriteBuffer("kp", 2); });
     }},
    {"file copy", [](const std::string& t, const std::string& d) {
       Put(d + "source", "copied");
       CFxFile::Copy(UTF8ToString(d + "source"), UTF8ToString(t), true);
     }},
    {"empty archive", [](const std::string& t, const std::string&) {
       IRef<IZvZipFile> zip = CfxZipFileFactory::NewZipFile();
       zip->Open(UTF8ToString(t), zfomWrite);
       zip->Close();
     }},
    {"settings store", [](const std::string& t, const std::string&) {
       TRegistry::SetFolder(UTF8ToString(t.substr(0, t.find_last_of('/'))));
       {
         TRegistry reg;
         ASSERT_TRUE(reg.OpenKey(u"Software\\Olvar", true));
         reg.WriteString(u"Value", u"1");
       }
       TRegistry::SetFolder(u"");
     }},
};

// The framework's own savers, each given ABytes or more to write.
const TWriterCase kSavers[] = {
    {"XML tree", [](const std::string& t, const std::string&) {
       TZvXMLTree x;
       x.NewRootElement(u"Root");
       x.SetElementText(UnicodeString(kSaverBytes, u'x'));
       x.SaveToFile(UTF8ToString(t));
     }},
    {"data tree", [](const std::string& t, const std::string&) {
       auto root = ZvCreateBinaryDataTree();
       auto l = ZvCreateValueList();
       l->Add(valBinaryData)->SetAsBinary(TBytes(kSaverBytes, 7));
       l->SaveToTree(root);
       root->SaveToFile(UTF8ToString(t));
     }},
    {"JSON", [](const std::string& t, const std::string&) {
       auto o = CFxJSONSuperObjectFactory::ParseString(u"{}", true);
       o->PutS(u"text", UnicodeString(kSaverBytes, u'x'));
       if (o->SaveTo(UTF8ToString(t), false, true) == 0) throw EWriteError(u"JSON not saved");
     }},
    {"grid columns", [](const std::string& t, const std::string&) {
       TDBGridColumns columns(nullptr, &TColumn::NewItem);
       for (size_t i = 0; i < kSaverBytes / 1000; ++i) columns.Add()->SetFieldName(UnicodeString(1000, u'f'));
       columns.SaveToFile(UTF8ToString(t));
     }},
    {"picture", [](const std::string& t, const std::string&) {
       TPicture p;
       p.Bitmap().SetSize(200, 200);
       uint32_t noise = 12345;
       for (int y = 0; y < 200; ++y)
         for (int x = 0; x < 200; ++x) p.Bitmap().ScanLine(y)[x] = 0xFF000000u | ((noise = noise * 1103515245u + 12345u) >> 8);
       p.SaveToFile(UTF8ToString(t));
     }},
    {"memory stream", [](const std::string& t, const std::string&) {
       TMemoryStream m;
       m.WriteBuffer(std::string(kSaverBytes, 'x').data(), kSaverBytes);
       m.SaveToFile(UTF8ToString(t));
     }},
    {"memo parameter", [](const std::string& t, const std::string&) {
       TZvMemoParameter m(u"memo");
       m.SetAsString(UnicodeString(kSaverBytes, u'x'));
       m.SaveDataToFile(UTF8ToString(t));
     }},
};

}  // namespace

// A save that cannot finish (a full disk, a quota) leaves the file that was
// there before as it was, and nothing of its own beside it.
TEST_F(WholeFileFixture, ASaveThatFailsLeavesTheFileBeforeIt) {
  const std::string target = dir + "shared/out.png";
  for (const TWriterCase& w : kSavers) {
    SCOPED_TRACE(w.Name);
    ASSERT_NO_THROW(w.Write(target, dir));
    EXPECT_GE(fs::file_size(target), kSaverBytes / 2);
    Put(target, "the file before");
    // Writing past the limit fails with EFBIG, as a full disk fails.
    struct rlimit was{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    auto* oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
      w.Write(target, dir);
    } catch (const Exception&) {
      failed = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, oldSignal);
    EXPECT_TRUE(failed) << "the failure is reported";
    EXPECT_TRUE(ReadAll(target) == "the file before") << "the file before is kept";
    EXPECT_EQ(Others({}), std::vector<std::string>{"out.png"});
  }
}

TEST_F(WholeFileFixture, NoWriterFollowsALinkPlantedBesideItsTarget) {
  std::vector<TWriterCase> all(std::begin(kWriters), std::end(kWriters));
  all.insert(all.end(), std::begin(kSavers), std::end(kSavers));
  for (const TWriterCase& w : all) {
    SCOPED_TRACE(w.Name);
    fs::remove_all(dir + "shared");
    fs::create_directories(dir + "shared");
    // The settings store names its file itself.
    const std::string target = dir + "shared/" + (std::string(w.Name) == "settings store" ? "registry" : "out.png");
    const std::vector<std::string> planted = Plant(target);
    w.Write(target, dir);
    EXPECT_EQ(ReadAll(victim), "the victim's notes");
    struct stat st{};
    ASSERT_EQ(::lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Nothing of the writer's own is left beside the target.
    EXPECT_EQ(Others(planted), std::vector<std::string>{target.substr(target.find_last_of('/') + 1)});
  }
}

TEST_F(WholeFileFixture, AFileIsThereWholeOrNotAtAll) {
  const std::string target = dir + "shared/out.txt";
  Put(target, "old");
  ::chmod(target.c_str(), 0640);
  {
    // Dropped before Commit (an exception on the way): the old file stays.
    TWholeFileStream f(UTF8ToString(target));
    f.WriteBuffer("new", 3);
  }
  EXPECT_EQ(ReadAll(target), "old");
  EXPECT_EQ(Others({}), std::vector<std::string>{"out.txt"});

  TWholeFileStream::WriteFile(UTF8ToString(target), "new", 3);
  EXPECT_EQ(ReadAll(target), "new");
  struct stat st{};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "a replaced file keeps its mode";
  TWholeFileStream::WriteFile(UTF8ToString(target), "secret", 6, 0600);
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << "never wider than asked";

  // Never over a file that is there.
  TWholeFileStream f(UTF8ToString(target));
  f.WriteBuffer("other", 5);
  EXPECT_FALSE(f.CommitNoReplace());
  EXPECT_EQ(ReadAll(target), "secret");
  EXPECT_EQ(Others({}), std::vector<std::string>{"out.txt"});

  // A link in the target's own place is replaced, its target untouched.
  const std::string link = dir + "shared/linked.txt";
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  TWholeFileStream::WriteFile(UTF8ToString(link), "mine", 4);
  EXPECT_EQ(ReadAll(victim), "the victim's notes");
  EXPECT_EQ(ReadAll(link), "mine");

  // A folder that is not there: a clear error, nothing made.
  EXPECT_THROW(TWholeFileStream::WriteFile(UTF8ToString(dir + "missing/x"), "x", 1), EFCreateError);
  EXPECT_FALSE(fs::exists(dir + "missing"));
}

// The folder of the copies the spreadsheet suite opens, under a folder
// every user may write to: a folder or link another user made first is
// refused, and only the export's own old copies are ever removed.
TEST_F(WholeFileFixture, TheSpreadsheetFolderIsTheUsersOwn) {
  const std::string shared = dir + "shared", source = dir + "export.xls";
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  Put(source, "rows");
  const char* saved = getenv("XDG_CACHE_HOME");
  const std::string keep = saved ? saved : "";
  setenv("XDG_CACHE_HOME", shared.c_str(), 1);
  struct TRestore {
    const std::string& Keep;
    bool Had;
    ~TRestore() { Had ? setenv("XDG_CACHE_HOME", Keep.c_str(), 1) : unsetenv("XDG_CACHE_HOME"); }
  } restore{keep, saved != nullptr};
  auto age = [](const std::string& p) {
    struct timespec t[2] = {{::time(nullptr) - 3 * 86400, 0}, {::time(nullptr) - 3 * 86400, 0}};
    ::utimensat(AT_FDCWD, p.c_str(), t, AT_SYMLINK_NOFOLLOW);
  };

  // A link planted where the export's folder goes, to the victim's folder.
  const std::string theirs = dir + "theirs";
  fs::create_directories(theirs + "/spreadsheet-export");
  Put(theirs + "/spreadsheet-export/1-2-3-old.xls", "the victim's");
  age(theirs + "/spreadsheet-export/1-2-3-old.xls");
  ASSERT_EQ(::symlink(theirs.c_str(), (shared + "/olvar").c_str()), 0);
  EXPECT_THROW(ZvCopyForLiveOffice(UTF8ToString(source)), EInOutError);
  EXPECT_EQ(ReadAll(theirs + "/spreadsheet-export/1-2-3-old.xls"), "the victim's");
  fs::remove(shared + "/olvar");

  // A real folder, of another user.
  fs::create_directories(shared + "/olvar/spreadsheet-export");
  if (::geteuid() == 0 && ::chown((shared + "/olvar").c_str(), 54321, 54321) == 0) {
    EXPECT_THROW(ZvCopyForLiveOffice(UTF8ToString(source)), EInOutError);
    ASSERT_EQ(::chown((shared + "/olvar").c_str(), 0, 0), 0);
  }

  // The user's own: an old copy of the export goes, nothing else does.
  const std::string folder = shared + "/olvar/spreadsheet-export/";
  Put(folder + "1-2-3-old.xls", "old copy");
  Put(folder + "notes.txt", "kept");
  ASSERT_EQ(::symlink(victim.c_str(), (folder + "4-5-6-link.xls").c_str()), 0);
  for (const char* n : {"1-2-3-old.xls", "notes.txt", "4-5-6-link.xls"}) age(folder + n);
  const std::string copy = S8(ZvCopyForLiveOffice(UTF8ToString(source)));
  EXPECT_EQ(ReadAll(copy), "rows");
  EXPECT_FALSE(fs::exists(folder + "1-2-3-old.xls"));
  EXPECT_EQ(ReadAll(folder + "notes.txt"), "kept");
  EXPECT_TRUE(fs::is_symlink(folder + "4-5-6-link.xls"));
  EXPECT_EQ(ReadAll(victim), "the victim's notes");
  struct stat st{};
  ASSERT_EQ(::lstat((shared + "/olvar").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Without a cache folder of the user's, the checked private temporary one.
  unsetenv("XDG_CACHE_HOME");
  const char* home = getenv("HOME");
  const std::string keepHome = home ? home : "";
  unsetenv("HOME");
  EXPECT_EQ(S8(ZvLiveOfficeFolder()), S8(ZRLTempFunc::GetTempDir()) + "olvar/spreadsheet-export");
  if (home) setenv("HOME", keepHome.c_str(), 1);
}
