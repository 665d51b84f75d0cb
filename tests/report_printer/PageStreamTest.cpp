// The page stream: the stream that moves to a page file, the page coder,
// the page list's header and records, walking the record chain, the
// damaged-file rules and appending while another thread reads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "FileSupport.h"
#include "ReportPrinterFixture.h"
#include "iZRLSystem.h"
#include "SyncObjs.h"

namespace {

// Reads the whole stream from its start and leaves the position at the end, so a test that checks
// the position does so before calling this. An empty stream gives an empty vector without a read.
std::vector<uint8_t> StreamBytes(TStream& S) {
  std::vector<uint8_t> b(static_cast<size_t>(S.Size()));
  S.SetPosition(0);
  if (!b.empty()) S.ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
  return b;
}

// Copies the bytes out because fields need not be aligned: the record chain has an eight-byte
// field at 132. There is no bounds check, so callers make sure of the size first.
int32_t At32(const std::vector<uint8_t>& B, size_t AAt) {
  int32_t v;
  std::memcpy(&v, B.data() + AAt, 4);
  return v;
}
int64_t At64(const std::vector<uint8_t>& B, size_t AAt) {
  int64_t v;
  std::memcpy(&v, B.data() + AAt, 8);
  return v;
}

// A small metafile whose text tells its page apart.
std::unique_ptr<TMetafile> SmallPage(int ANumber, int AExtraRects = 0) {
  auto m = std::make_unique<TMetafile>();
  m->SetWidth(400);
  m->SetHeight(300);
  {
    // The inner block ends the canvas before the metafile is handed out, since a metafile canvas
    // delivers its drawing to the metafile when it is destroyed.
    TMetafileCanvas c(*m, nullptr);
    c.Rectangle(Rect(ANumber, ANumber, 100 + ANumber, 80));
    // The remainders keep the extra frames on the 400 x 300 page: the furthest right edge is 299 +
    // 20 = 319, the lowest 199 + 10 = 209. Their number varies the length of the page's bytes.
    for (int i = 0; i < AExtraRects; ++i) c.Rectangle(Rect(i % 300, i % 200, i % 300 + 20, i % 200 + 10));
    c.TextOut(10, 10, u"Strana " + IntToStr(ANumber));
  }
  return m;
}

std::vector<uint8_t> Coded(const std::vector<uint8_t>& APlain) {
  TMemoryStream out;
  {
    // The coder is gone before the bytes are taken, so a last, partly filled byte is in the result
    // too.
    TQRCompress c(&out, true);
    for (uint8_t b : APlain) c.Compress(b);
  }
  return out.Bytes();
}

// The code does not carry its own length, so the caller says how many bytes to expect. With a
// length of 0 Expand is not called at all.
std::vector<uint8_t> Expanded(const std::vector<uint8_t>& ACoded, size_t ALength) {
  TMemoryStream in(ACoded);
  TQRCompress c(&in, false);
  std::vector<uint8_t> out(ALength);
  for (auto& b : out) EXPECT_TRUE(c.Expand(b));
  return out;
}

// A page list over its own stream.
struct TListOf {
  explicit TListOf(bool ACompressed, int ALimit = QRDefaultMemoryLimit) {
    List.SetCompression(ACompressed);
    // Compression is chosen before the stream is set, and so before the first page. The stream is
    // reached afterwards through List.Stream().
    List.SetStream(new TQRStream(ALimit));
  }
  TQRPageList List;
};

}  // namespace

TEST(QRStream, StaysInMemoryUpToTheLimitThenMovesToItsOwnFile) {
  // Declared outside the block because the name is needed after the stream is destroyed, to see
  // that its file went with it.
  std::string name;
  {
    TQRStream s(100);
    std::vector<uint8_t> bytes(100, 7);
    s.WriteBuffer(bytes.data(), 100);
    // The limit is inclusive: exactly 100 bytes still stay in memory, and the 101st moves them all
    // to the file.
    EXPECT_TRUE(s.InMemory());
    EXPECT_TRUE(s.Filename().empty());
    uint8_t one = 9;
    s.WriteBuffer(&one, 1);
    ASSERT_FALSE(s.InMemory());
    name = U8(s.Filename());
    EXPECT_EQ(s.Position(), 101);
    EXPECT_EQ(s.Size(), 101);
    std::string file = name.substr(name.find_last_of('/') + 1);
    EXPECT_EQ(file.rfind("QRP", 0), 0u) << file;
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string dir = name.substr(0, name.find_last_of('/'));
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The content came along and the stream goes on from where it was.
    std::vector<uint8_t> all = StreamBytes(s);
    ASSERT_EQ(all.size(), 101u);
    EXPECT_EQ(all[0], 7);
    EXPECT_EQ(all[100], 9);
    TMemoryStream copy;
    // The read above left the position at 101, so an equal copy shows that the whole stream is
    // saved and not just the part after the position.
    s.SaveToStream(copy);
    EXPECT_EQ(copy.Bytes(), all);
  }
  struct stat st {};
  EXPECT_NE(::stat(name.c_str(), &st), 0) << "the page file outlives its stream";
}

// Pages that no longer fit the page file (a full disk, a file too large)
// stop the job with the reason in Czech, whether the stream was moving to
// its file or already there, and no page file is left behind; the run
// failed with the stream's English "Stream write error".
using TPageFileTest = TReportPrinterTest;

TEST_F(TPageFileTest, PagesThatNoLongerFitTheirFileStopTheJobSayingWhy) {
  const std::string folder = U8(ZRLSystem::GetTempDir()) + "olvar-qrp-" + std::to_string(::getuid());
  // Counts the folder's entries. The iterator throws when the folder does not exist, which is why
  // an earlier job has to create it.
  auto files = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };
  TFakeReport report;
  report.MemoryLimit = 1000;
  {
    TQRPrinter earlier(&report);
    RunJob(earlier, 20);  // the folder is there
  }
  // The report keeps up to 1000 bytes in memory. A room of 10 is too small even for moving those
  // to the file; 3000 holds more than memory did, so the failure comes with pages added later.
  for (rlim_t room : {rlim_t(10), rlim_t(3000)}) {
    SCOPED_TRACE(room);
    TQRPrinter p(&report);
    const auto before = files();
    TFileSizeLimit limit(room);
    EXPECT_EQ(RaisedMessage([&] { RunJob(p, 20); }),
              u"Stránky sestavy nelze zapsat do dočasného souboru: Soubor by byl větší, než systém dovoluje.");
    p.Cleanup();
    EXPECT_EQ(files(), before);
  }
}

TEST(QRCompress, CodesOfAFreshTreeAndTheirExpansion) {
  struct {
    std::vector<uint8_t> Plain, Code;
  } cases[] = {
      {{'a', 'b', 'c'}, {0x46, 0x3D, 0x01}},
      {{0}, {0x80}},
      {{255}, {0x00, 0x00}},
      {{}, {}},
  };
  // The expected codes hold only for a coder that has seen nothing yet, so Coded and Expanded each
  // make a new one for every case. Empty input gives no code at all, not even a padding byte.
  for (auto& c : cases) {
    EXPECT_EQ(Coded(c.Plain), c.Code);
    EXPECT_EQ(Expanded(c.Code, c.Plain.size()), c.Plain);
  }
  // The expander leaves the stream just after the code it read.
  TMemoryStream tail(std::vector<uint8_t>{0x46, 0x3D, 0x01, 0xEE, 0xEE});
  {
    TQRCompress c(&tail, false);
    uint8_t b;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(c.Expand(b));
  }
  // The expander may not read ahead: in a compressed record the start field follows the code
  // directly.
  EXPECT_EQ(tail.Position(), 3);
  // A code that ends before its byte is reported, not invented.
  TMemoryStream shortCode(std::vector<uint8_t>{});
  TQRCompress c(&shortCode, false);
  uint8_t b;
  EXPECT_FALSE(c.Expand(b));
}

TEST(QRCompress, LargeInputsRoundTrip) {
  std::vector<uint8_t> equal(1 << 20, 0x41), random(1 << 20);
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 rng(86);
  for (auto& b : random) b = static_cast<uint8_t>(rng());
  for (auto* plain : {&equal, &random}) {
    std::vector<uint8_t> code = Coded(*plain);
    EXPECT_EQ(Expanded(code, plain->size()), *plain);
  }
  // A quarter of the size is less than two bits for each byte, so the code of a repeated byte has
  // to get shorter as the tree adapts. Nothing is asked of the random bytes' size, as they hardly
  // compress.
  EXPECT_LT(Coded(equal).size(), equal.size() / 4);
}

TEST(QRPageList, HeaderAndRecordLayout) {
  for (bool compressed : {false, true}) {
    TListOf l(compressed);
    auto page = SmallPage(1);
    l.List.AddPage(page.get());
    std::vector<uint8_t> b = StreamBytes(*l.List.Stream());
    // The reads at fixed places reach to 148 at most, the eight bytes from 140 being the last, so
    // this one check covers them.
    ASSERT_GE(b.size(), 148u);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 40);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(At32(b, 8), 1);
    EXPECT_EQ(b[25], compressed ? 1 : 0);
    EXPECT_EQ(At32(b, 128), 1);
    // A record starts with its page number (4 bytes) and the place of the next record (8), and
    // ends with its own start (8), which allows walking backwards. For the last record the next
    // place is the end of the stream.
    int64_t next = At64(b, 132);
    EXPECT_EQ(next, static_cast<int64_t>(b.size()));
    EXPECT_EQ(At64(b, static_cast<size_t>(next - 8)), 128);
    // The record starts at 128 and has 4 + 8 + 8 = 20 bytes around its data, hence 148. A
    // compressed record's data begins with the plain length in 8 bytes, and the code follows from
    // 148 to the start field.
    size_t n = static_cast<size_t>(next - 148);
    if (!compressed) {
      ASSERT_EQ(n, page->Bytes().size());
      EXPECT_TRUE(std::equal(page->Bytes().begin(), page->Bytes().end(), b.begin() + 140));
    } else {
      EXPECT_EQ(At64(b, 140), static_cast<int64_t>(page->Bytes().size()));
      std::vector<uint8_t> code(b.begin() + 148, b.begin() + static_cast<long>(next - 8));
      EXPECT_EQ(code, Coded(page->Bytes()));
    }
    // Finish writes the printer's values: A4 (9) portrait.
    TQRPrinter printer(nullptr);
    l.List.Finish(&printer);
    b = StreamBytes(*l.List.Stream());
    EXPECT_EQ(b[4], 9);
    EXPECT_EQ(b[24], 1);
    // Fetched after Finish, so this also shows that rewriting the header left the record as it
    // was. The caller owns the metafile GetPage returns.
    std::unique_ptr<TMetafile> back(l.List.GetPage(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Bytes(), page->Bytes());
  }
}

TEST(QRPageList, WalksTheChainBothWaysAndClears) {
  TListOf l(false);
  std::vector<std::unique_ptr<TMetafile>> pages;
  for (int i = 1; i <= 5; ++i) {
    pages.push_back(SmallPage(i));
    l.List.AddPage(pages.back().get());
  }
  TQRStream& s = *l.List.Stream();
  s.Seek(0, soEnd);
  // From the end page 2 is reached backwards, page 1 straight from 128.
  for (int page : {2, 1, 5, 3, 4, 4, 1}) {
    std::unique_ptr<TMetafile> m(l.List.GetPage(page));
    ASSERT_TRUE(m) << page;
    EXPECT_EQ(m->Bytes(), pages[page - 1]->Bytes()) << page;
  }
  EXPECT_EQ(l.List.GetPage(6), nullptr);
  EXPECT_EQ(l.List.GetPage(0), nullptr);
  l.List.Clear();
  EXPECT_EQ(l.List.GetPage(1), nullptr);
}

TEST(QRPageList, OlderHeaderAndTheFileSwitchesCompressionOn) {
  // An older header: 124 bytes, flags at 20 and 21.
  std::vector<uint8_t> old(200, 0);
  old[0] = 3;
  old[4] = 9;
  int32_t zero = 0;
  std::memcpy(old.data() + 8, &zero, 4);
  old[20] = 0;  // landscape
  old[21] = 1;  // compressed
  // The last of these four bytes decides here: with 0 the header counts as the older one of 124
  // bytes, and with 1, set below, as the one of 128.
  old[173] = 0x45, old[174] = 0x4D, old[175] = 0x46, old[176] = 0;
  TMemoryStream s(old);
  EXPECT_EQ(GetFileHeaderSize(&s), 124);
  EXPECT_EQ(QRPHeaderSize(&s), 124);
  uint8_t h[128];
  std::memcpy(h, old.data(), 124);
  FixupFileHeader(&s, h);
  // The two flags move four bytes on, from 20 and 21 to 24 and 25, where the current header has
  // them; the paper size at 4 stays.
  EXPECT_EQ(h[24], 0);
  EXPECT_EQ(h[25], 1);
  EXPECT_EQ(h[4], 9);
  old[176] = 1;
  TMemoryStream s2(old);
  EXPECT_EQ(GetFileHeaderSize(&s2), 128);
}

TEST(QRPageList, TextWithFinePrintingTakesTheKerningOfTheFont) {
  TZvPictureFonts fonts;
  TFont f;
  f.SetName(u"Liberation Sans");
  f.SetHeight(-40);
  int32_t dx[2] = {111, 222};
  CorrectPDY(f, u"AV", dx);
  // The first call only asks for the number of pairs, the second fills a list of that size.
  int pairs = GetKerningPairs(f, 0, nullptr);
  std::vector<KERNINGPAIR> all(static_cast<size_t>(pairs));
  GetKerningPairs(f, pairs, all.data());
  int kern = 0;
  for (auto& p : all)
    if (p.wFirst == u'A' && p.wSecond == u'V') kern = p.iKernAmount;
  // Without a real kerning for this pair the checks below would prove nothing.
  ASSERT_LT(kern, 0);
  // The given 111 is replaced by the width of A plus the negative kerning. V has no character
  // after it to form a pair with, so its 222 stays.
  EXPECT_EQ(dx[0], ZvTextMetrics().TextWidth(f, u"A") + kern);
  EXPECT_EQ(dx[1], 222);
  // A font without pairs keeps its spacing.
  TFont mono;
  mono.SetName(u"Liberation Mono");
  mono.SetHeight(-40);
  int32_t same[2] = {111, 222};
  if (GetKerningPairs(mono, 0, nullptr) == 0) {
    CorrectPDY(mono, u"AV", same);
    EXPECT_EQ(same[0], 111);
  }
  // Through a page: the text record's spacing is corrected, the rest kept.
  TZvMetaFile page;
  {
    TMetafile m;
    {
      TMetafileCanvas c(m, nullptr);
      c.Font.SetName(u"Liberation Sans");
      c.Font.SetHeight(-40);
      std::vector<int> given{111, 222};
      c.ExtTextOut(5, 5, u"AV", &given);
    }
    page.SetBytes(m.Bytes());
  }
  std::vector<uint8_t> fine = page.FineBytes();
  // The spacing is corrected in place: the bytes differ, but their number does not.
  ASSERT_EQ(fine.size(), page.Bytes().size());
  EXPECT_NE(fine, page.Bytes());
  // Without pairs (the fixed metrics) the page plays unchanged.
}

TEST(QRPageList, FontsWithoutPairsReplayUnchanged) {
  // The same text and spacing as in the test before, but without the picture fonts, so no pair is
  // found and the bytes must come back identical.
  TZvMetaFile page;
  {
    TMetafile m;
    {
      TMetafileCanvas c(m, nullptr);
      c.Font.SetName(u"Liberation Sans");
      std::vector<int> given{111, 222};
      c.ExtTextOut(5, 5, u"AV", &given);
    }
    page.SetBytes(m.Bytes());
  }
  EXPECT_EQ(page.FineBytes(), page.Bytes());
}

TEST(QRPageList, TestEMFCorrectKeepsThePosition) {
  auto page = SmallPage(1);
  TMemoryStream s;
  uint8_t pad[3] = {1, 2, 3};
  s.WriteBuffer(pad, 3);
  page->SaveToStream(s);
  s.SetPosition(3);
  // The test starts at the current position, here behind three foreign bytes, and puts the
  // position back, so a caller can go on to load from there. From 0 those bytes come first and the
  // answer is no.
  EXPECT_TRUE(TestEMF_Correct(s));
  EXPECT_EQ(s.Position(), 3);
  s.SetPosition(0);
  EXPECT_FALSE(TestEMF_Correct(s));
  // The first 108 bytes of a good page are refused although they begin just as the whole page
  // does.
  TMemoryStream tiny(std::vector<uint8_t>(page->Bytes().begin(), page->Bytes().begin() + 108));
  EXPECT_FALSE(TestEMF_Correct(tiny));
}

TEST(QRPageList, AppendingWhileAnotherThreadFetches) {
  // A limit of 65536 bytes is well below what the pages need, so the stream moves to its file
  // while the reader is fetching; the last check confirms that it moved.
  TListOf l(true, 1 << 16);
  constexpr int kPages = 1000;
  std::vector<std::unique_ptr<TMetafile>> pages;
  // All pages are built before the thread starts and not changed afterwards, so both threads may
  // read them without a lock. The remainder adds 0 to 6 frames, which gives records of different
  // lengths.
  for (int i = 1; i <= kPages; ++i) pages.push_back(SmallPage(i, i % 7));
  std::atomic<int> stored{0};
  std::atomic<int> wrong{0}, fetched{0};
  std::thread reader([&] {
    std::mt19937 rng(1);
    while (stored.load() < kPages) {
      int n = stored.load();
      // Before the first page is stored there is nothing to choose from, and the remainder by 0
      // below would be undefined.
      if (n == 0) continue;
      int page = static_cast<int>(rng() % n) + 1;
      std::unique_ptr<TMetafile> m(l.List.GetPage(page));
      if (!m || m->Bytes() != pages[page - 1]->Bytes()) ++wrong;
      ++fetched;
    }
  });
  for (int i = 0; i < kPages; ++i) {
    l.List.AddPage(pages[i].get());
    // Raised only after AddPage has returned, so the reader asks only for pages that are
    // completely stored.
    stored.store(i + 1);
  }
  // Joined before the counters are judged and before the list and pages, which the thread uses by
  // reference, are destroyed.
  reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(fetched.load(), 0);
  EXPECT_FALSE(l.List.Stream()->InMemory());
}
