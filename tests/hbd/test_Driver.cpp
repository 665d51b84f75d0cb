// The export bodies over a test driver: buffer rules, settings blob, the
// send and receive flows and their reporting.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

#include <csignal>
#include <limits>

#include "FileSupport.h"
#include "HBDTestDriver.h"
#include "ZRLMessageBox.h"
#include "TestSupport.h"
#include "uParams.h"
#include "uHBDExports.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"

namespace {
class HBDDriver : public ::testing::Test {
 protected:
  std::unique_ptr<TTestDriver> D = std::make_unique<TTestDriver>();
  std::string Dir = MakeTempDir();
  void TearDown() override { RemoveTree(Dir); }

  TTestDriver* d() { return D.get(); }
  void Prop(const char16_t* n, const UnicodeString& v) { CFxHBDExports::SetExtraProperty(d(), n, v.c_str()); }
  UnicodeString Setting(const char16_t* n) { return HBDParamStr(D->Params(), n, u"<missing>"); }
  void Settings(std::initializer_list<std::pair<const char16_t*, UnicodeString>> kv) {
    THBDParamsPtr p = HBDNewParams();
    for (auto& [k, v] : kv) HBDSetParamStr(*p, k, v);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(CFxHBDExports::InitDriverProperties(d(), ms.Memory(), int32_t(ms.Size())), 1);
  }
  int32_t Send(const std::string& xml) {
    return CFxHBDExports::SendPaymentOrder(d(), reinterpret_cast<const uint8_t*>(xml.data()), int32_t(xml.size()));
  }
  TBytes Received() {
    TBytes b(100000);
    b.resize(size_t(CFxHBDExports::GetReceivedData(d(), b.data(), int32_t(b.size()))));
    return b;
  }
};

const char* kOrder = "<Order><OrdNumber>1</OrdNumber><Rows><Row><Amount>5</Amount></Row></Rows></Order>";
}  // namespace

TEST_F(HBDDriver, DriverNameBufferRules) {
  char16_t buf[12];
  auto fill = [&] { std::fill(std::begin(buf), std::end(buf), u'#'); };
  fill();
  EXPECT_EQ(CFxHBDExports::GetDriverName(d(), buf, 18), 9);
  EXPECT_EQ(UnicodeString(buf, 9), u"MultiCash");
  EXPECT_EQ(buf[9], u'#');
  fill();
  EXPECT_EQ(CFxHBDExports::GetDriverName(d(), buf, 16), 0);
  EXPECT_EQ(UnicodeString(buf, 12), UnicodeString(12, u'#'));
  fill();
  EXPECT_EQ(CFxHBDExports::GetDriverName(d(), buf, 20), 9);
  EXPECT_EQ(buf[9], u'#');
  fill();
  EXPECT_EQ(CFxHBDExports::GetDriverName(d(), buf, 19), 0);
  EXPECT_EQ(buf[0], u'#');
  EXPECT_EQ(CFxHBDExports::GetDriverName(nullptr, buf, 18), 0);
}

TEST_F(HBDDriver, IdentityAndMissingDriver) {
  TGUID g;
  CFxHBDExports::GetDriverID(d(), &g);
  EXPECT_EQ(g, (TGUID{0x0D1750A6, 0x0F7A, 0x4D11, {0xBC, 0x08, 0xB9, 0xA2, 0xD4, 0xCB, 0xD6, 0x09}}));
  CFxHBDExports::GetDriverID(nullptr, &g);
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_EQ(CFxHBDExports::GetWhoIsWho(d()), 37004);
  EXPECT_EQ(CFxHBDExports::GetSupportedStructureID(d()), 1);
  EXPECT_EQ(CFxHBDExports::GetWhoIsWho(nullptr), 0);
  EXPECT_EQ(CFxHBDExports::InitDriverProperties(nullptr, nullptr, 0), 0);
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(nullptr), 0);
  EXPECT_EQ(CFxHBDExports::EditProperties(d()), 1);
}

TEST_F(HBDDriver, NoBytesWithALengthIsRefusedInCzechAndNamesTheCall) {
  Settings({{HBDKey::ExportPath, u"/x"}});
  HBDSetParamStr(D->Params(), HBDKey::ErrorMessage_NV, u"z minula");
  testing::internal::CaptureStderr();
  EXPECT_EQ(CFxHBDExports::SendPaymentOrder(d(), nullptr, 5), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no internal failure to tell of";
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)),
            "Funkce SendPaymentOrder dostala místo dat prázdný ukazatel (délka 5 bajtů): data nelze přečíst, nic "
            "nebylo provedeno.");
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");

  HBDSetParamStr(D->Params(), HBDKey::ErrorMessage_NV, UnicodeString());
  EXPECT_EQ(CFxHBDExports::InitDriverProperties(d(), nullptr, 7), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ExportPath)), "/x") << "the settings of before stay";
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)),
            "Funkce InitDriverProperties dostala místo dat prázdný ukazatel (délka 7 bajtů): data nelze přečíst, nic "
            "nebylo provedeno.");

  // The getters have nothing to fill and answer that nothing was copied.
  EXPECT_EQ(CFxHBDExports::GetPropertiesData(d(), nullptr, 8), 0);
  EXPECT_EQ(CFxHBDExports::GetDriverName(d(), nullptr, 18), 0);
  EXPECT_EQ(CFxHBDExports::GetReceivedData(d(), nullptr, 8), 0);
}

TEST_F(HBDDriver, SettingsBlob) {
  EXPECT_EQ(CFxHBDExports::InitDriverProperties(d(), nullptr, 0), 1);
  EXPECT_FALSE(HBDParamExists(D->Params(), HBDKey::SupportNonVisualExecution));

  THBDParamsPtr p = HBDNewParams();
  HBDSetParamInt(*p, HBDKey::SupportNonVisualExecution, 5);
  HBDSetParamStr(*p, HBDKey::ExportPath, u"/x");
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  ASSERT_EQ(CFxHBDExports::InitDriverProperties(d(), ms.Memory(), int32_t(ms.Size())), 1);
  EXPECT_EQ(HBDParamInt(D->Params(), HBDKey::SupportNonVisualExecution, 0), 11);

  const int32_t size = CFxHBDExports::GetPropertiesSize(d());
  ASSERT_GT(size, 4);
  TBytes all(static_cast<size_t>(size)), part(static_cast<size_t>(size), 0xAB);
  EXPECT_EQ(CFxHBDExports::GetPropertiesData(d(), all.data(), size), size);
  EXPECT_EQ(CFxHBDExports::GetPropertiesData(d(), part.data(), 4), 4);
  EXPECT_TRUE(std::equal(part.begin(), part.begin() + 4, all.begin()));
  EXPECT_EQ(part[4], 0xAB);

  // A blob that does not load fails and leaves the settings as they were.
  const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(CFxHBDExports::InitDriverProperties(d(), junk, sizeof junk), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ExportPath)), "/x");
  // So does one whose list counts its members below 0 (a damaged count;
  // the members follow it).
  {
    TBytes damaged = all;
    ASSERT_EQ(damaged[8], 0x02);  // the list's count, as one byte
    damaged[9] = 0xFF;
    EXPECT_EQ(CFxHBDExports::InitDriverProperties(d(), damaged.data(), int32_t(damaged.size())), 0);
    EXPECT_EQ(S8(Setting(HBDKey::ExportPath)), "/x");
  }
  // So does one cut to its first byte, whatever that byte is.
  for (const uint8_t* one : {junk, static_cast<const uint8_t*>(all.data())}) {
    EXPECT_EQ(CFxHBDExports::InitDriverProperties(d(), one, 1), 0);
    EXPECT_EQ(S8(Setting(HBDKey::ExportPath)), "/x");
  }
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
  EXPECT_EQ(CFxHBDExports::InitDriverProperties(d(), junk, 0), 1);
  EXPECT_EQ(S8(Setting(HBDKey::ExportPath)), "<missing>");

  // The level stored by a host as text gives way to the driver's: the host
  // reads the first member of the name back, which was the stale text.
  // The other settings keep their order around it.
  Settings({{HBDKey::ExportPath, u"/a"},
            {HBDKey::SupportNonVisualExecution, u"0"},
            {HBDKey::ImportPath, u"/b"}});
  EXPECT_EQ(HBDParamInt(D->Params(), HBDKey::SupportNonVisualExecution, 0), 11);
  TBytes back(static_cast<size_t>(CFxHBDExports::GetPropertiesSize(d())));
  ASSERT_EQ(CFxHBDExports::GetPropertiesData(d(), back.data(), int32_t(back.size())), int32_t(back.size()));
  TZvParameters stored;
  stored.LoadFromBytes(back);
  EXPECT_EQ(S8(stored.GetText()), "ExportPath=/a;ImportPath=/b;SupportNonVisualExecution=11;");
  EXPECT_EQ(stored.GetParam(2)->GetDataType(), dtInteger);
}

TEST_F(HBDDriver, MalformedOrderIsReportedNonVisually) {
  HBDSetParamStr(D->Params(), HBDKey::ErrorMessage_NV, u"earlier");
  EXPECT_EQ(Send("<Order><Rows>"), 0);
  const std::string msg = S8(Setting(HBDKey::ErrorMessage_NV));
  EXPECT_EQ(msg.rfind("earlier\r\nPři exportu platebního příkazu došlo k chybě:\r\n", 0), 0u) << msg;
  EXPECT_GT(msg.size(), std::string("earlier\r\nPři exportu platebního příkazu došlo k chybě:\r\n").size());
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");

  // Visible mode shows a box instead; where no screen shows it (as here,
  // headless) nobody reads it, and its reason goes to the result keys too.
  Prop(HBDKey::RunVisual, u"A");
  HBDSetParamStr(D->Params(), HBDKey::ErrorMessage_NV, u"");
  HBDRemoveParam(D->Params(), HBDKey::Result_State);
  const size_t boxes = ZvHeadlessDialogs().Boxes().size();
  EXPECT_EQ(Send("not xml"), 0);
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), boxes + 1);
  EXPECT_EQ(Setting(HBDKey::ErrorMessage_NV), ZvHeadlessDialogs().Boxes().back().Info.Text);
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
}

TEST_F(HBDDriver, SendWritesWholeFilesAndNeverOverwritesNonVisually) {
  Settings({{HBDKey::RunAfterExport, U16("touch %2after-%4")}});
  const UnicodeString file = U16(Dir + "order.SKI");
  D->OnExport = [&](TZvHBDPaymentOrder& o) {
    EXPECT_EQ(o.RowCount(), 1);
    D->WriteOrderFile(file, u"řádek\r\n");
  };
  Prop(HBDKey::RunVisual, u"a");  // lower case is not the visible mode
  EXPECT_EQ(Send(kOrder), 1);
  EXPECT_EQ(ReadText(Dir + "order.SKI"), "\xF8\xE1" "dek\r\n");  // windows-1250
  EXPECT_TRUE(Exists(Dir + "after-order"));
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "Byl vytvořen soubor s platebními příkazy:\r\n" + Dir + "order.SKI");
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "<missing>");

  WriteText(Dir + "order.SKI", "user data");
  EXPECT_EQ(Send(kOrder), 0);
  EXPECT_EQ(ReadText(Dir + "order.SKI"), "user data");
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "Soubor " + Dir + "order.SKI existuje.");
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
}

TEST_F(HBDDriver, FailedWriteLeavesNoFileAndIsReported) {
  D->OnExport = [&](TZvHBDPaymentOrder&) { D->WriteOrderFile(U16(Dir + "missing/folder/x.SKI"), u"x"); };
  EXPECT_EQ(Send(kOrder), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "Soubor " + Dir + "missing/folder/x.SKI nelze vytvořit: Soubor nebo "
                                                   "složka neexistuje.\r\nPlatební příkaz nelze vyexportovat.");
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
  EXPECT_FALSE(Exists(Dir + "missing"));
}

#include <sys/time.h>

#include "uHBDFiles.h"

TEST_F(HBDDriver, WrittenFilesFollowTheUmaskAndStaleTemporariesGo) {
  // A temporary file of a run killed two hours ago, one of a run still
  // writing, and a user's file that merely looks alike.
  const std::string stale = Dir + ".olvar-tmp-AbC123", fresh = Dir + ".olvar-tmp-XyZ789";
  const std::string user = Dir + ".olvar-tmp-notes.txt";
  for (const std::string& f : {stale, fresh, user}) WriteText(f, "partial");
  const timeval old[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
  ASSERT_EQ(utimes(stale.c_str(), old), 0);
  ASSERT_EQ(utimes(user.c_str(), old), 0);

  const mode_t saved = umask(0002);
  D->WriteBytesToFile(U16(Dir + "a.SKI"), TBytes{'x'});
  umask(0077);
  D->WriteBytesToFile(U16(Dir + "b.SKI"), TBytes{'y'});
  // Replacing (the user agreed) goes through a named temporary file.
  umask(0022);
  D->WriteBytesToFile(U16(Dir + "b.SKI"), TBytes{'z'}, true);
  umask(saved);
  struct stat st{};
  ASSERT_EQ(stat((Dir + "a.SKI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  ASSERT_EQ(stat((Dir + "b.SKI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(ReadText(Dir + "b.SKI"), "z");
  EXPECT_FALSE(Exists(stale));
  EXPECT_TRUE(Exists(fresh));
  EXPECT_TRUE(Exists(user));

  // Without the user's word an existing file is never replaced.
  EXPECT_THROW(D->WriteBytesToFile(U16(Dir + "a.SKI"), TBytes{'w'}), EZvHBDFileExists);
  EXPECT_EQ(ReadText(Dir + "a.SKI"), "x");
}

namespace {
// Runs AWrite with the process's files held to ABytes, as a disk that
// takes no more would hold them (a write beyond fails, its signal ignored).
template <class F>
void WithFileSizeLimit(rlim_t ABytes, F&& AWrite) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  rlimit small = limit;
  small.rlim_cur = ABytes;
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  AWrite();
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, previous);
}
}  // namespace

// A file written ahead is published with the rest of its pieces, and
// leaves nothing where it is dropped or its name was taken meanwhile.
TEST_F(HBDDriver, FileWrittenAheadIsPublishedOrLeavesNothing) {
  const std::vector<TBytes> pieces = {TBytes{'a', 'b'}, TBytes{}, TBytes{'c'}, TBytes{'d', 'e'}};
  {
    THBDFileAhead ahead(U16(Dir + "c.SKI"));
    ahead.Append(pieces[0]);
    ahead.Append(pieces[1]);
    ASSERT_EQ(ahead.Pieces(), 2u);
    EXPECT_FALSE(Exists(Dir + "c.SKI")) << "nothing shows before it is published";
    HBDPublishFile(U16(Dir + "c.SKI"), pieces, false, &ahead);
  }
  EXPECT_EQ(ReadText(Dir + "c.SKI"), "abcde");
  { THBDFileAhead(U16(Dir + "d.SKI")).Append(pieces[0]); }
  {
    THBDFileAhead ahead(U16(Dir + "e.SKI"));
    ahead.Append(pieces[0]);
    WriteText(Dir + "e.SKI", "theirs");
    EXPECT_THROW(HBDPublishFile(U16(Dir + "e.SKI"), pieces, false, &ahead), EZvHBDFileExists);
    // A name taken before is not written ahead at all.
    EXPECT_EQ(THBDFileAhead(U16(Dir + "e.SKI")).Pieces(), 0u);
  }
  EXPECT_EQ(ReadText(Dir + "e.SKI"), "theirs");
  EXPECT_FALSE(Exists(Dir + "d.SKI"));
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"c.SKI", "e.SKI"}));
}

// Pieces only the file written ahead holds (their places in the content
// empty) are published with the rest wherever the file goes: under its
// name, over a file the user agreed to replace, or through a named
// temporary file where nameless ones cannot be named; lost pieces are a
// failure, never a shorter file.
TEST_F(HBDDriver, PiecesOnlyTheFileAheadHoldsArePublishedOrFail) {
  const std::vector<TBytes> pieces = {TBytes{'a', 'b'}, TBytes{}, TBytes{}, TBytes{'e'}};
  auto ahead = [&](const std::string& name) {
    auto a = std::make_unique<THBDFileAhead>(U16(Dir + name));
    a->Append(pieces[0]);
    a->AppendOnly(reinterpret_cast<const uint8_t*>("cc"), 2);
    a->AppendOnly(reinterpret_cast<const uint8_t*>("d"), 1);
    return a;
  };
  HBDPublishFile(U16(Dir + "a.SKI"), pieces, false, ahead("a.SKI").get());
  EXPECT_EQ(ReadText(Dir + "a.SKI"), "abccde");
  {
    auto a = ahead("b.SKI");
    WriteText(Dir + "b.SKI", "theirs");
    EXPECT_THROW(HBDPublishFile(U16(Dir + "b.SKI"), pieces, false, a.get()), EZvHBDFileExists);
    EXPECT_EQ(ReadText(Dir + "b.SKI"), "theirs");
    HBDPublishFile(U16(Dir + "b.SKI"), pieces, true, a.get());
    EXPECT_EQ(ReadText(Dir + "b.SKI"), "abccde") << "replaced, as the user agreed";
  }
  {
    auto a = ahead("c.SKI");
    struct TRestore {
      ~TRestore() { HBDUseNamelessTempFiles(true); }
    } restore;
    HBDUseNamelessTempFiles(false);
    HBDPublishFile(U16(Dir + "c.SKI"), pieces, false, a.get());
  }
  EXPECT_EQ(ReadText(Dir + "c.SKI"), "abccde");
  {
    // A piece the disk did not take.
    THBDFileAhead a(U16(Dir + "d.SKI"));
    a.Append(pieces[0]);
    WithFileSizeLimit(3, [&] { a.AppendOnly(reinterpret_cast<const uint8_t*>("cc"), 2); });
    try {
      HBDPublishFile(U16(Dir + "d.SKI"), pieces, false, &a);
      ADD_FAILURE() << "published without its lost piece";
    } catch (const EWriteError& e) {
      EXPECT_EQ(S8(e.Message()), "Soubor " + Dir + "d.SKI nelze zapsat: Soubor by byl větší, než systém dovoluje.");
    }
  }
  EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"a.SKI", "b.SKI", "c.SKI"}));
}

// Pieces given together go to the file in as few writes as the system
// takes (a megabyte or 64 pieces a write): a content of many pieces of
// every size, empty ones among them, is published byte for byte, whether
// the pieces stay in the content or only the file ahead holds them; a
// write the disk takes only in part loses the file, never a piece. The
// same while the file is flushed behind its writing, every two megabytes
// as usual or after every write.
TEST_F(HBDDriver, PiecesWrittenTogetherArePublishedWhole) {
  std::vector<TBytes> pieces;
  std::string whole;
  for (size_t i = 0; i < 150; ++i) {
    const size_t size = i % 7 == 3 ? 0 : (i * 7919) % 40000 + (i % 50 == 0 ? (size_t(1) << 20) : 1);
    TBytes piece(size);
    for (size_t k = 0; k < size; ++k) piece[k] = uint8_t('a' + (i + k) % 26);
    whole.append(piece.begin(), piece.end());
    pieces.push_back(std::move(piece));
  }
  ASSERT_GT(whole.size(), size_t(4) << 20);
  const std::span<const TBytes> all(pieces);
  struct TRestore {
    ~TRestore() { HBDSetFlushStep(0); }
  } restore;
  for (const size_t step : {size_t(0), size_t(1)}) {
    HBDSetFlushStep(step);
    const std::string dir = Dir + "step" + std::to_string(step) + "/";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    {
      THBDFileAhead ahead(U16(dir + "a.SKI"));
      ahead.Append(pieces[0]);
      ahead.AppendAll(all.subspan(1, 100));
      ASSERT_EQ(ahead.Pieces(), 101u);
      HBDPublishFile(U16(dir + "a.SKI"), pieces, false, &ahead);
    }
    EXPECT_TRUE(ReadText(dir + "a.SKI") == whole) << "the pieces after the file ahead's are written after them";
    {
      THBDFileAhead ahead(U16(dir + "b.SKI"));
      ahead.AppendAllOnly(all.subspan(0, 149));
      std::vector<TBytes> content(149);
      content.push_back(pieces[149]);
      HBDPublishFile(U16(dir + "b.SKI"), content, false, &ahead);
    }
    EXPECT_TRUE(ReadText(dir + "b.SKI") == whole) << "the pieces only the file ahead holds";
    {
      THBDFileAhead ahead(U16(dir + "c.SKI"));
      WithFileSizeLimit((size_t(3) << 20) + 5, [&] { ahead.AppendAllOnly(all); });
      EXPECT_EQ(ahead.Pieces(), 0u) << "set aside";
      try {
        HBDPublishFile(U16(dir + "c.SKI"), std::vector<TBytes>(pieces.size()), false, &ahead);
        ADD_FAILURE() << "published without its lost pieces";
      } catch (const EWriteError& e) {
        EXPECT_EQ(S8(e.Message()), "Soubor " + dir + "c.SKI nelze zapsat: " + S8(HBDSystemErrorText(EFBIG)));
      }
    }
    // Dropped while its flusher may still be at work.
    { THBDFileAhead(U16(dir + "d.SKI")).AppendAll(all.subspan(0, 60)); }
    EXPECT_EQ(ListDir(dir), (std::vector<std::string>{"a.SKI", "b.SKI"})) << "step " << step;
  }
}

TEST_F(HBDDriver, WriteFailuresSayWhy) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const uint8_t b[4] = {1, 2, 3, 4};
  EXPECT_RAISES(HBDWriteAll(full, b, 4, u"/x/a.SKI"), EWriteError,
                u"Soubor /x/a.SKI nelze zapsat: Na disku není volné místo.");
  close(full);
  // The cause in the user's words, after the file it concerns.
  WriteText(Dir + "plain", "x");
  mkdir((Dir + "locked").c_str(), 0500);
  struct {
    std::string File, Cause;
  } const cases[] = {
      {Dir + "none/x.SKI", "Soubor nebo složka neexistuje."},
      {Dir + "plain/x.SKI", "Část cesty není složka."},
      {Dir + "locked/x.SKI", geteuid() == 0 ? "" : "Přístup byl odepřen."},
  };
  for (const auto& c : cases) {
    if (c.Cause.empty()) continue;  // a superuser writes anywhere
    D->OnExport = [&](TZvHBDPaymentOrder&) { D->WriteOrderFile(U16(c.File), u"x"); };
    EXPECT_EQ(Send(kOrder), 0);
    EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)),
              "Soubor " + c.File + " nelze vytvořit: " + c.Cause + "\r\nPlatební příkaz nelze vyexportovat.");
    EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
  }
  chmod((Dir + "locked").c_str(), 0700);
}

TEST_F(HBDDriver, ExtraPropertyReplacesItsValue) {
  Prop(HBDKey::ImportFile, U16(Dir + "a.sta"));
  Prop(HBDKey::ImportFile, U16(Dir + "b.sta"));
  EXPECT_EQ(S8(D->ExtraProperty(HBDKey::ImportFile)), Dir + "b.sta");
  EXPECT_EQ(S8(D->GetImportPath()), Dir);
  Prop(HBDKey::ImportPath, u" /other ");
  EXPECT_EQ(S8(D->GetImportPath()), "/other/");
}

TEST_F(HBDDriver, ReceiveKeepsLastGoodStatement) {
  WriteText(Dir + "s.sta", "line");
  Prop(HBDKey::ImportFile, U16(Dir + "s.sta"));
  D->OnParse = [](const UnicodeString&, TZvHBDBankStatement& st) {
    st.AddRow().Amount = 1234.5;
    st.AddRow().Amount = 100;
  };
  const int32_t n = CFxHBDExports::ReceiveBankStatement(d());
  ASSERT_GT(n, 0);
  const TBytes good = Received();
  ASSERT_EQ(good.size(), size_t(n));
  EXPECT_EQ(S8(Setting(HBDKey::StatementFileName)), Dir + "s.sta");
  const size_t bom = good[0] == 0xFF && good[1] == 0xFE ? 2 : 0;
  const std::string text = S8(BytesToUnicode(good.data() + bom, good.size() - bom));
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("<KVOR-VQ-BankStatement>"), std::string::npos);
  EXPECT_NE(text.find("<Amount>1234.5</Amount>"), std::string::npos);
  EXPECT_NE(text.find("<Amount>100</Amount>"), std::string::npos);

  // The framework's own failures say their message; a failed internal
  // check, and what a library raised in its own words, say that the driver
  // failed (the log has the rest); memory that ran out says so.
  struct Failure {
    std::function<void()> Raise;
    std::string Reason;
  } failures[] = {
      {[] { throw EConvertError(u"bad line"); }, "bad line"},
      {[] { ZRLAssertFailed(u"a check", __FILE__, __LINE__); }, "Vnitřní chyba ovladače; podrobnosti jsou v protokolu."},
      {[] { (void)std::string().at(1); }, "Vnitřní chyba ovladače; podrobnosti jsou v protokolu."},
      {[] { throw std::bad_alloc(); }, "Nedostatek paměti pro dokončení operace."},
      {[] { throw EOutOfMemory(u"Out of memory"); }, "Nedostatek paměti pro dokončení operace."},
  };
  for (const Failure& f : failures) {
    D->OnParse = [&f](const UnicodeString&, TZvHBDBankStatement&) { f.Raise(); };
    EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
    EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\n" + f.Reason);
    EXPECT_EQ(Received(), good);
  }

  // A missing file is reported once; a blank name is not reported.
  Prop(HBDKey::ImportFile, U16(Dir + "none.sta"));
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "Soubor " + Dir + "none.sta neexistuje.");
  EXPECT_EQ(Received(), good);
}

// A statement amount the answer cannot carry is a reported statement error,
// not a wrong text; the largest ones either side are answered whole. So is
// one whose hundredths would lose a part of it (the thousandths of a
// dinar), while the last place's noise of a sum in hundredths is answered.
TEST_F(HBDDriver, StatementAmountsBeyondTheAnswerAreRefused) {
  WriteText(Dir + "s.sta", "line");
  Prop(HBDKey::ImportFile, U16(Dir + "s.sta"));
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct TCase {
    double Amount, TAmount;
    const char* Answer;  // null: refused
    const char* Cut = nullptr;  // the amount named as cut, else out of range
  } cases[] = {{9999999999999.99, 0, "<Amount>9999999999999.99</Amount>"},
               {-9999999999999.99, 0, "<Amount>-9999999999999.99</Amount>"},
               {10000000000000, 0, nullptr},
               {-1e20, 0, nullptr},
               {1e300, 0, nullptr},
               {inf, 0, nullptr},
               {nan, 0, nullptr},
               {1, 1e20, nullptr},
               {1234.567, 0, nullptr, "1234.567"},
               {-0.004, 0, nullptr, "-0.004"},
               {1.005, 0, nullptr, "1.005"},
               {5, 12.345, nullptr, "12.345"},
               {9999999999.999, 0, nullptr, "9999999999.999"},
               {1234.560, 1000, "<Amount>1234.56</Amount><TAmount>1000</TAmount>"},
               {0.1 + 0.2, 0, "<Amount>.3</Amount>"},
               {1e12 + 0.1 + 0.2, 0, "<Amount>1000000000000.3</Amount>"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Amount);
    D->OnParse = [&](const UnicodeString&, TZvHBDBankStatement& st) {
      st.AddRow().Amount = 5;
      TZvHBDBankStatementRow& r = st.AddRow();
      r.Amount = c.Amount;
      r.TAmount = c.TAmount;
      r.CurrencyCode = u"BHD";
    };
    const int32_t n = CFxHBDExports::ReceiveBankStatement(d());
    if (c.Answer) {
      ASSERT_GT(n, 0);
      const TBytes b = Received();
      EXPECT_NE(S8(BytesToUnicode(b.data() + 2, b.size() - 2)).find(c.Answer), std::string::npos);
    } else if (c.Cut) {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)),
                "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nČástka " + std::string(c.Cut) +
                    " BHD na řádku 2 výpisu má více desetinných míst, než odpověď pojme (nejvýše dvě).");
      EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
    } else {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)),
                "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nČástka na řádku 2 výpisu je mimo rozsah, "
                "který odpověď pojme (-9999999999999.99 až 9999999999999.99).");
      EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
    }
  }
  EXPECT_THROW(HBDAmountToXML(1e20), EConvertError);
}

// The answer is made when the host fetches it: its size as counted, its
// first bytes for a smaller buffer, the same bytes on every fetch.
TEST_F(HBDDriver, AnswerFetchedWholeInPartsAndAgain) {
  WriteText(Dir + "s.sta", "line");
  Prop(HBDKey::ImportFile, U16(Dir + "s.sta"));
  EXPECT_EQ(CFxHBDExports::GetReceivedData(d(), nullptr, 0), 0);
  D->OnParse = [](const UnicodeString&, TZvHBDBankStatement& st) {
    for (int i = 0; i < 3000; ++i) {
      TZvHBDBankStatementRow& r = st.AddRow();
      r.Amount = i;
      r.Description = u"Nákup <&> \"x\" 'y'\r\nz \u0001" + IntToStr(i);
    }
  };
  const int32_t n = CFxHBDExports::ReceiveBankStatement(d());
  ASSERT_GT(n, 100000);
  TBytes whole(size_t(n) + 10, 0xAA);
  ASSERT_EQ(CFxHBDExports::GetReceivedData(d(), whole.data(), int32_t(whole.size())), n);
  EXPECT_EQ(whole[size_t(n)], 0xAA);
  whole.resize(size_t(n));
  const std::string text = S8(BytesToUnicode(whole.data() + 2, whole.size() - 2));
  EXPECT_EQ(text.substr(text.size() - 26), "</KVOR-VQ-BankStatement>\r\n");
  EXPECT_NE(text.find("<Description>Nákup &lt;&amp;&gt; &quot;x&quot; &apos;y&apos;&#xD;\r\nz 2999</Description>"),
            std::string::npos);
  for (int32_t cap : {1, 7, 40000, n - 1}) {
    TBytes part(size_t(cap) + 1, 0xAA);
    ASSERT_EQ(CFxHBDExports::GetReceivedData(d(), part.data(), cap), cap);
    EXPECT_EQ(part[size_t(cap)], 0xAA);
    part.resize(size_t(cap));
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << cap;
  }
  EXPECT_EQ(CFxHBDExports::GetReceivedData(d(), whole.data(), 0), 0);
  TBytes again(static_cast<size_t>(n));
  ASSERT_EQ(CFxHBDExports::GetReceivedData(d(), again.data(), n), n);
  EXPECT_EQ(again, whole);
}

// A large statement's answer is kept packed, its rows freed: fetched whole,
// cut inside a block, at an odd size and again, it must be the serial
// writer's text of the same rows, while the kept form is a small part of it.
TEST_F(HBDDriver, LargeAnswerFetchedAgainAndInPartsIsTheSerialText) {
  WriteText(Dir + "s.sta", "line");
  Prop(HBDKey::ImportFile, U16(Dir + "s.sta"));
  // Rows whose values repeat, change and come back, across three blocks:
  // dates, numbers and amounts (0, the amount again, others), texts empty,
  // wide, with characters to escape and long.
  auto fill = [](TZvHBDBankStatement& st) {
    st.DocDate = 45322;
    st.ExternalNumber = u"12";
    for (int i = 0; i < 10000; ++i) {
      TZvHBDBankStatementRow& r = st.AddRow();
      r.DocDate = 45322 + i / 1000;
      r.Credit = i % 3 == 0;
      r.Amount = i % 7 == 0 ? 0 : 12.5 + i;
      r.TAmount = i % 2 ? r.Amount : -0.07 * i;
      r.LocalAmount = i % 5 ? 0 : 1e9 + i;
      r.CurrencyCode = i % 100 < 90 ? u"CZK" : u"EUR";
      r.CurrencyBankCode = i % 4 ? u"" : u"0300";
      r.SetVarSymbol(IntToStr(i / 3));
      r.OwnBankAccount = i < 5000 ? u"CZ6508000000192000145399" : u"";
      r.BankAccount = IntToStr(100000 + i * 7) + u"/0800";
      r.SpecSymbol = i % 11 ? u"" : u"77";
      r.ConstSymbolCode = u"0308";
      r.Description = i % 13 == 0   ? u"Nákup <&> \"x\"\u0001 " + IntToStr(i)
                      : i % 17 == 0 ? UnicodeString(300, u'\u010D')
                                    : u"Platba " + IntToStr(i % 50);
      r.ExternalNumber = i / 2500;
      r.LegalSeqNumber = i % 3 ? -i : 2147483647;
      // A wide character only past the first sixteen.
      r.IBANCode = i % 6 ? u"" : i % 12 ? u"SK3112000000198742637541" : u"SK31120000001987426375\u0141";
      r.FirmName = i % 9 ? u"Firma s.r.o." : u"Příliš žluťoučký kůň \U0001F600";
    }
  };
  TZvHBDBankStatement serial;
  fill(serial);
  TBytes expected;
  HBDWriteStatementAnswer(&serial, expected);
  D->OnParse = [&](const UnicodeString&, TZvHBDBankStatement& st) { fill(st); };
  const int32_t n = CFxHBDExports::ReceiveBankStatement(d());
  ASSERT_EQ(size_t(n), expected.size());
  EXPECT_LT(D->ReceivedData()->PackedBytes(), expected.size() / 10);
  for (int round = 0; round < 2; ++round) {
    TBytes whole(size_t(n) + 1, 0xAA);
    ASSERT_EQ(CFxHBDExports::GetReceivedData(d(), whole.data(), n), n);
    EXPECT_EQ(whole[size_t(n)], 0xAA);
    whole.resize(size_t(n));
    EXPECT_TRUE(whole == expected) << round;
  }
  // Inside the first block, inside the second, an odd size, all but a byte.
  for (int32_t cap : {4001, n / 2, n / 2 + 1, n - 1}) {
    TBytes part(size_t(cap) + 1, 0xAA);
    ASSERT_EQ(CFxHBDExports::GetReceivedData(d(), part.data(), cap), cap);
    EXPECT_EQ(part[size_t(cap)], 0xAA) << cap;
    EXPECT_TRUE(std::equal(part.begin(), part.end() - 1, expected.begin())) << cap;
  }
}

TEST_F(HBDDriver, AnswerOfAFailedReceiveKeepsThePreviousOne) {
  WriteText(Dir + "s.sta", "line");
  Prop(HBDKey::ImportFile, U16(Dir + "s.sta"));
  D->OnParse = [](const UnicodeString&, TZvHBDBankStatement& st) { st.AddRow().Amount = 7; };
  ASSERT_GT(CFxHBDExports::ReceiveBankStatement(d()), 0);
  const TBytes good = Received();
  // The next statement fails half-way through its answer.
  D->OnRead = [](std::unique_ptr<TZvHBDBankStatement>& s) {
    s = std::make_unique<TZvHBDBankStatement>();
    s->AddRow().Amount = 1;
    s->AddRow().Amount = std::numeric_limits<double>::quiet_NaN();
    return true;
  };
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(Received(), good);
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)).rfind("Při zápisu odpovědi s výpisem došlo k chybě:\r\n", 0), 0u);
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
}

// Every receive and send that fails without a user leaves its reason.
TEST_F(HBDDriver, EveryFailedRunWithoutAUserSaysWhy) {
  WriteText(Dir + "s.sta", "x");
  mkdir((Dir + "folder.sta").c_str(), 0755);
  mkfifo((Dir + "pipe.sta").c_str(), 0644);
  const std::string big = Dir + "big.sta";
  WriteText(big, "");
  ASSERT_EQ(truncate(big.c_str(), (off_t(128) << 20) + 1), 0);  // sparse: no disk taken
  const std::pair<std::string, std::string> cases[] = {
      {"", "Nebyl zadán soubor výpisu."},
      {Dir + "folder.sta", "Soubor " + Dir + "folder.sta není běžný soubor."},
      {Dir + "pipe.sta", "Soubor " + Dir + "pipe.sta není běžný soubor."},
      {big, "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nSoubor výpisu " + big +
                " je větší než 128 MB, které lze zpracovat."},
  };
  for (const auto& [file, why] : cases) {
    Settings({{HBDKey::ImportPath, U16(Dir)}});
    Prop(HBDKey::ImportFile, U16(file));
    EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0) << file;
    EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), why);
    EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
  }
  EXPECT_EQ(D->ParseCalls, 0);
  // A send whose order leads to no file at all.
  Settings({});
  EXPECT_EQ(Send(kOrder), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "Nebyl vytvořen žádný soubor s platebními příkazy.");
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
}

TEST_F(HBDDriver, EmptyStatementAndCamtOnlyMode) {
  WriteText(Dir + "empty.sta", "");
  Prop(HBDKey::ImportFile, U16(Dir + "empty.sta"));
  EXPECT_GT(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(D->ParseCalls, 0);

  Settings({{HBDKey::SEPAStatementMode, u"1"}});
  Prop(HBDKey::ImportFile, U16(Dir + "none.sta"));
  EXPECT_GT(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(D->ParseCalls, 1);
  EXPECT_EQ(S8(D->LastContent), "");
  EXPECT_EQ(S8(Setting(HBDKey::StatementFileName)), "<missing>");
}

namespace {
void MakeZip(const std::string& file, std::initializer_list<std::pair<const char*, const char*>> entries) {
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (auto& [n, t] : entries) {
    zip_source_t* s = zip_source_buffer(z, t, strlen(t), 0);
    zip_file_add(z, n, s, ZIP_FL_OVERWRITE);
  }
  zip_close(z);
}
}  // namespace

TEST_F(HBDDriver, ZippedStatementReadsTheExtractedFile) {
  Settings({{HBDKey::StatementZipped, u"A"}, {HBDKey::ImportFileExt, u"STA"}});
  MakeZip(Dir + "s.zip", {{"stmt.sta", "content"}, {"readme.txt", "x"}});
  Prop(HBDKey::ImportFile, U16(Dir + "s.zip"));
  const mode_t saved = umask(0002);
  EXPECT_GT(CFxHBDExports::ReceiveBankStatement(d()), 0) << S8(Setting(HBDKey::ErrorMessage_NV));
  umask(saved);
  struct stat st{};
  ASSERT_EQ(stat((Dir + "stmt.sta").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u) << "the umask decides";
  EXPECT_EQ(S8(D->LastContent), "content");
  EXPECT_EQ(S8(Setting(HBDKey::StatementFileName)), Dir + "stmt.sta");
  EXPECT_EQ(S8(Setting(HBDKey::ZippedFileName)), Dir + "s.zip");

  // The names of the files used are the driver's texts: ones the host handed
  // back in another type would be read before them.
  {
    THBDParamsPtr p = HBDNewParams();
    HBDSetParamStr(*p, HBDKey::StatementZipped, u"A");
    HBDSetParamStr(*p, HBDKey::ImportFileExt, u"STA");
    HBDSetParamInt(*p, HBDKey::StatementFileName, 7);
    HBDSetParamBool(*p, HBDKey::ZippedFileName, true);
    TMemoryStream ms;
    HBDSaveParams(*p, ms);
    ASSERT_EQ(CFxHBDExports::InitDriverProperties(d(), ms.Memory(), int32_t(ms.Size())), 1);
    EXPECT_GT(CFxHBDExports::ReceiveBankStatement(d()), 0) << S8(Setting(HBDKey::ErrorMessage_NV));
    EXPECT_EQ(S8(Setting(HBDKey::StatementFileName)), Dir + "stmt.sta");
    EXPECT_EQ(S8(Setting(HBDKey::ZippedFileName)), Dir + "s.zip");
  }

  MakeZip(Dir + "two.zip", {{"a.sta", "1"}, {"b.sta", "2"}});
  Prop(HBDKey::ImportFile, U16(Dir + "two.zip"));
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");

  // An entry beyond what a receive takes is not even unpacked.
  {
    const std::string zeros((size_t(128) << 20) + 1, '\0');
    int err = 0;
    zip_t* z = zip_open((Dir + "big.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    zip_file_add(z, "big.sta", zip_source_buffer(z, zeros.data(), zeros.size(), 0), ZIP_FL_OVERWRITE);
    ASSERT_EQ(zip_close(z), 0);
  }
  Prop(HBDKey::ImportFile, U16(Dir + "big.zip"));
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)),
            "MultiCash: Archiv " + Dir + "big.zip nelze rozbalit: Soubor výpisu big.sta je větší než 128 MB, které lze "
            "zpracovat.");
  EXPECT_FALSE(Exists(Dir + "big.sta"));

  WriteText(Dir + "broken.zip", "not a zip");
  Prop(HBDKey::ImportFile, U16(Dir + "broken.zip"));
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "MultiCash: Archiv " + Dir + "broken.zip nelze rozbalit: Archiv " +
                                                       Dir + "broken.zip nelze otevřít: Soubor není archiv ZIP.");
  // An archive whose download did not finish: its start without its end.
  const std::string entry(4000, 'x');
  MakeZip(Dir + "whole.zip", {{"s.sta", entry.c_str()}});
  const std::string whole = ReadText(Dir + "whole.zip");
  WriteText(Dir + "cut.zip", whole.substr(0, whole.size() / 2));
  Prop(HBDKey::ImportFile, U16(Dir + "cut.zip"));
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)),
            "MultiCash: Archiv " + Dir + "cut.zip nelze rozbalit: Archiv " + Dir +
                "cut.zip nelze otevřít: Archiv je neúplný: chybí jeho konec (soubor je zřejmě zkrácený).");
  EXPECT_FALSE(Exists(Dir + "s.sta"));
}

// An archive never replaces a user's file, is looked at whole before any
// entry is unpacked, and a receive that fails leaves the import folder as
// it found it. Only an archive that holds nothing is said to hold nothing.
TEST_F(HBDDriver, ArchivesLeaveTheUsersFilesAlone) {
  Settings({{HBDKey::StatementZipped, u"A"}, {HBDKey::ImportFileExt, u"STA"}});
  D->OnParse = [](const UnicodeString& AContent, TZvHBDBankStatement&) {
    if (AContent == u"bad") throw Exception(u"Nečitelný výpis.");
  };
  const std::string refused = "MultiCash: Archiv " + Dir + "a.zip nelze rozbalit: Není možné rozbalit soubor ";
  const std::string taken = ". Soubor tohoto názvu v cílové složce již je.";
  std::vector<std::pair<std::string, std::string>> many;
  for (int i = 0; i <= 100; ++i) many.emplace_back("s" + std::to_string(i) + ".txt", "x");
  struct {
    std::vector<std::pair<std::string, std::string>> Entries;
    std::string Message;
  } const cases[] = {
      {{{"x.txt", "new"}, {"mine.sta", "new"}}, refused + "mine.sta" + taken},
      {{{"x.txt", "new"}, {"a.zip", "new"}}, refused + "a.zip" + taken},
      {{{"x.txt", "new"}, {"../evil.sta", "new"}}, refused + "../evil.sta. Cesta položky vede mimo cílovou složku."},
      // A control character in a name: nothing is unpacked, the name shown without it.
      {{{"x.txt", "new"}, {"a\nb.sta", "new"}}, refused + "a?b.sta. Název položky obsahuje řídicí znak."},
      {{{"x.txt", "new"}, {"d\t/s\x7F.sta", "new"}}, refused + "d?/s?.sta. Název položky obsahuje řídicí znak."},
      {many, "MultiCash: Archiv " + Dir +
                 "a.zip nelze rozbalit: Archiv obsahuje 101 položek, archiv výpisů jich smí mít nejvýše 100."},
      {{{"x.txt", "new"}, {"s.sta", "bad"}},
       "MultiCash: Při zpracování obsahu výpisu došlo k chybě:\r\nNečitelný výpis."},
      {{{"x.txt", "new"}, {"s.sta", "1"}, {"t.sta", "2"}},
       "MultiCash: Archiv " + Dir + "a.zip obsahuje více souborů výpisu. Import bude ukončen."},
      {{}, "MultiCash: Archiv " + Dir + "a.zip neobsahuje žádné soubory nebo je porušený. Import bude ukončen."},
      // An entry of the user's file's name that says it holds as many bytes
      // and holds a megabyte is read no further than those bytes.
      {{{"mine.sta", std::string(1 << 20, '\0')}},
       refused + "mine.sta. Rozbalená data přesahují limit 6 bajtů."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    RemoveTree(Dir);
    ASSERT_EQ(mkdir(Dir.c_str(), 0700), 0);
    Settings({{HBDKey::StatementZipped, u"A"}, {HBDKey::ImportFileExt, u"STA"}, {HBDKey::ImportPath, U16(Dir)}});
    WriteText(Dir + "mine.sta", "theirs");
    int err = 0;
    zip_t* z = zip_open((Dir + "a.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : c.Entries)
      zip_file_add(z, name.c_str(), zip_source_buffer(z, text.data(), text.size(), 0), ZIP_FL_OVERWRITE);
    ASSERT_EQ(zip_close(z), 0);
    if (c.Entries.empty()) WriteText(Dir + "a.zip", std::string("PK\5\6") + std::string(18, '\0'));
    if (c.Entries.size() == 1) {
      // The sizes its local header and its central record declare.
      std::string bytes = ReadText(Dir + "a.zip");
      const size_t central = bytes.find("PK\1\2");
      ASSERT_NE(central, std::string::npos);
      for (size_t at : {size_t(22), central + 24}) bytes.replace(at, 4, std::string("\6\0\0\0", 4));
      WriteText(Dir + "a.zip", bytes);
    }
    const std::string archive = ReadText(Dir + "a.zip");
    Prop(HBDKey::ImportFile, U16(Dir + "a.zip"));
    EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
    EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), c.Message);
    EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");
    // The user's files as they were, nothing unpacked left behind.
    EXPECT_EQ(ListDir(Dir), (std::vector<std::string>{"a.zip", "mine.sta"}));
    EXPECT_EQ(ReadText(Dir + "mine.sta"), "theirs");
    EXPECT_EQ(ReadText(Dir + "a.zip"), archive);
  }
}

TEST_F(HBDDriver, BeforeImportProgramGetsTheImportFolder) {
  WriteText(Dir + "s.sta", "x");
  Settings({{HBDKey::RunBeforeImport, u"touch %2before"}});
  Prop(HBDKey::ImportFile, U16(Dir + "s.sta"));
  EXPECT_GT(CFxHBDExports::ReceiveBankStatement(d()), 0);
  EXPECT_TRUE(Exists(Dir + "before"));
}

TEST_F(HBDDriver, VisibleModeShowsBoxesAndAsksBeforeOverwriting) {
  TZvHeadlessDialogService& dlg = ZvHeadlessDialogs();
  dlg.Reset();
  Prop(HBDKey::RunVisual, u"A");
  EXPECT_EQ(Send("<Order>"), 0);
  ASSERT_EQ(dlg.Boxes().size(), 1u);
  EXPECT_EQ(S8(dlg.Boxes()[0].Info.Caption), "Chyba");
  EXPECT_EQ(dlg.Boxes()[0].Info.Type, mdError);
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "N");  // the box went unseen

  const std::string file = Dir + "o.SKI";
  D->OnExport = [&](TZvHBDPaymentOrder&) { D->WriteOrderFile(U16(file), u"new"); };
  WriteText(file, "old");
  dlg.Reset();
  dlg.SetAnswers({mrNo});
  EXPECT_EQ(Send(kOrder), 0);
  EXPECT_EQ(ReadText(file), "old");
  ASSERT_EQ(dlg.Boxes().size(), 1u);  // the question only
  EXPECT_EQ(dlg.Boxes()[0].Info.Buttons, mdbYesNo);
  EXPECT_EQ(dlg.Boxes()[0].Info.Default, 2);
  EXPECT_EQ(S8(dlg.Boxes()[0].Info.Text), "Soubor " + file + " existuje.\r\nOpravdu jej chcete přepsat?");

  dlg.Reset();
  dlg.SetAnswers({mrYes});
  EXPECT_EQ(Send(kOrder), 1);
  EXPECT_EQ(ReadText(file), "new");
  ASSERT_EQ(dlg.Boxes().size(), 2u);
  EXPECT_EQ(dlg.Boxes()[1].Info.Type, mdInformation);
  EXPECT_EQ(S8(dlg.Boxes()[1].Info.Caption), "MultiCash");
  EXPECT_EQ(S8(Setting(HBDKey::ErrorMessage_NV)), "");

  dlg.Reset();
  Prop(HBDKey::ImportFile, U16(Dir + "none.sta"));
  const TZvHBDDriver::TFilePicker installed = TZvHBDDriver::FilePicker();
  TZvHBDDriver::SetFilePicker([&](const UnicodeString&, const UnicodeString&, const UnicodeString&,
                                  const TZvHBDDriver::TFileDescription&, TZvParameters*) {
    return U16(Dir + "none.sta");
  });
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  TZvHBDDriver::SetFilePicker(nullptr);
  ASSERT_EQ(dlg.Boxes().size(), 1u);
  EXPECT_EQ(dlg.Boxes()[0].Info.Type, mdError);
  EXPECT_EQ(S8(dlg.Boxes()[0].Info.Text), "Soubor " + Dir + "none.sta neexistuje.");
  // Without a file dialog, a visible receive says no file was chosen.
  dlg.Reset();
  EXPECT_EQ(CFxHBDExports::ReceiveBankStatement(d()), 0);
  ASSERT_EQ(dlg.Boxes().size(), 1u);
  EXPECT_EQ(S8(dlg.Boxes()[0].Info.Text), "Nebyl vybrán soubor výpisu.");
  TZvHBDDriver::SetFilePicker(installed);
  dlg.Reset();
}

// Another run publishes the name a sequence chose before this run checks
// it: the run takes the next free name instead of failing over a file it
// must not touch. A fixed name that exists is still refused.
TEST_F(HBDDriver, ANameTakenAfterItWasChosenMovesToTheNextFreeOne) {
  auto nextFree = [&] {
    for (int n = 1;; ++n) {
      const std::string f = Dir + "seq" + std::to_string(n) + ".SKI";
      if (!Exists(f)) return f;
    }
  };
  bool raced = false;
  D->OnExport = [&](TZvHBDPaymentOrder&) {
    D->WriteOrderFile(
        [&] {
          const std::string f = nextFree();
          if (!raced) {  // the other run wins the first name it was given
            raced = true;
            WriteText(f, "other run");
          }
          return U16(f);
        },
        [](const UnicodeString&) { return UnicodeString(u"ours"); });
  };
  EXPECT_EQ(Send(kOrder), 1);
  EXPECT_EQ(ReadText(Dir + "seq1.SKI"), "other run");
  EXPECT_EQ(ReadText(Dir + "seq2.SKI"), "ours");
  EXPECT_EQ(S8(Setting(HBDKey::Result_State)), "<missing>");

  const std::string fixed = Dir + "fixed.SKI";
  WriteText(fixed, "old");
  D->OnExport = [&](TZvHBDPaymentOrder&) { D->WriteOrderFile(U16(fixed), u"new"); };
  EXPECT_EQ(Send(kOrder), 0);
  EXPECT_EQ(ReadText(fixed), "old");
}
