/*
 * These tests drive the archive objects made by CfxZipFileFactory against real files in a
 * temporary folder owned by the ZipTest fixture. Archives come from two sources: the object
 * itself, through Open, Add and Close, or MakeRaw, which calls libzip directly and can therefore
 * store names and link entries of its own choosing. Results are then checked from outside, by
 * reading the disk with std::filesystem and Slurp, or by opening the archive again with a second
 * object. The extraction size limit is set by a free function and not on an archive object, so the
 * fixture puts it back after each test.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "Classes.h"
#include "TestSupport.h"
#include "uZipFile.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class ZipTest : public ::testing::Test {
 protected:
  // mkdtemp writes the unique name over the six X characters, so the template has to be a writable
  // array and not a string literal.
  void SetUp() override {
    char tmpl[] = "/tmp/olvar_zip_XXXXXX";
    root = mkdtemp(tmpl);
  }
  // The error_code form keeps a failed removal from throwing. The limit goes back to 1073741824
  // bytes, otherwise the 1500 and 10 bytes set by the size cap test would make later tests fail.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
    ZvSetZipExtractSizeLimit(int64_t(1) << 30);
  }
  // P and Path name the same place: P as UTF-16 for the archive object, Path as a narrow string
  // for libzip and the standard library.
  UnicodeString P(const std::string& rel) const { return U16(root + "/" + rel); }
  std::string Path(const std::string& rel) const { return root + "/" + rel; }
  // A file that can't be opened reads as an empty string, so comparing with non-empty content also
  // proves that the file exists.
  static std::string Slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }

  struct RawEntry {
    std::string name;
    std::string data;
    bool symlink = false;
  };
  // Builds an archive with names exactly as given (as a foreign tool might).
  void MakeRaw(const std::string& rel, const std::vector<RawEntry>& entries) {
    int err = 0;
    zip_t* z = zip_open(Path(rel).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
      // The last argument 0 leaves the bytes with the caller. libzip reads them no earlier than
      // zip_close, so the entries must stay alive until the end of this method.
      zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
      // A trailing slash makes a folder entry. The name must not be empty, because back() needs a
      // last character.
      zip_int64_t i = e.name.back() == '/' ? zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_RAW)
                                           : zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_RAW);
      ASSERT_GE(i, 0) << e.name;
      // zip_file_add takes over the source when it succeeds, while zip_dir_add takes none, so the
      // one made for a folder has to be released here.
      if (e.name.back() == '/') zip_source_free(src);
      // For a Unix entry the file mode sits in the upper 16 bits of the external attributes, hence
      // the shift. The entry's data then serves as the link's target.
      if (e.symlink) zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
  }

  std::string root;
};

}  // namespace

TEST_F(ZipTest, AddReadAndCaseInsensitiveLookup) {
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("a.zip"), zfomWrite);
  TMemoryStream data(TBytes{'h', 'i'});
  zip->Add(data, u"DIR\\A.TXT");
  TMemoryStream empty;
  zip->Add(empty, u"C:\\empty.txt");  // the drive is dropped
  EXPECT_EQ(zip->FileCount(), 2);
  EXPECT_EQ(zip->FileName(0), u"DIR\\A.TXT");
  EXPECT_EQ(zip->FileName(1), u"empty.txt");
  EXPECT_EQ(zip->IndexOf(u"dir\\a.txt"), 0);
  // Lookup accepts either slash, although FileName reports this entry with a backslash.
  EXPECT_EQ(zip->IndexOf(u"dir/A.txt"), 0);
  EXPECT_EQ(zip->IndexOf(u"nothing"), -1);
  EXPECT_EQ(zip->UncompressSize(0), 2u);
  // Indexes outside the list, here -1 and one past the end, give 0 instead of raising.
  EXPECT_EQ(zip->UncompressSize(-1), 0u);
  EXPECT_EQ(zip->ModifiedDateTime(zip->FileCount()), 0u);
  EXPECT_NE(zip->ModifiedDateTime(0), 0u);
  zip->Close();

  // A second object has to take the entries from the closed file, so this half proves that Close
  // wrote them.
  auto again = CfxZipFileFactory::NewZipFile();
  again->Open(P("a.zip"), zfomRead);
  TMemoryStream out;
  again->Read(u"dir\\a.txt", out);
  EXPECT_EQ(out.Bytes(), (TBytes{'h', 'i'}));
  again->Read(u"missing", out);  // not an error
  // The two bytes are left from the previous Read: a missing name does not clear the caller's
  // stream.
  EXPECT_EQ(out.Size(), 2);
}

TEST_F(ZipTest, DuplicateNameIsRefusedAndFirstEntryKept) {
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("d.zip"), zfomReadWrite);
  TMemoryStream one(TBytes{'1'});
  zip->Add(one, u"x.txt");
  // The second content is longer than the first, so the size of 1 checked below tells which of the
  // two was kept.
  TMemoryStream two(TBytes{'2', '2'});
  EXPECT_RAISES(zip->Add(two, u"X.TXT"), EZipFile, u"Nastala chyba při práci se souborem X.TXT.");
  EXPECT_EQ(zip->FileCount(), 1);
  EXPECT_EQ(zip->UncompressSize(0), 1u);
}

TEST_F(ZipTest, ExtractWithAndWithoutSubfolders) {
  MakeRaw("s.zip", {{"DIR/A.TXT", "abc"}});
  fs::create_directory(Path("out"));
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("s.zip"), zfomRead);
  // The file is named after the request, not after the stored "DIR/A.TXT", which matters on a file
  // system that respects case. The target folder may be given with or without a trailing slash.
  zip->Extract(u"dir\\a.txt", P("out/"), false);
  EXPECT_EQ(Slurp(Path("out/a.txt")), "abc");
  zip->Extract(u"dir\\a.txt", P("out"), true);
  EXPECT_EQ(Slurp(Path("out/dir/a.txt")), "abc");
  // Never over an existing file: the entry is refused and the file stays.
  std::ofstream(Path("out/a.txt")) << "old content";
  EXPECT_RAISES(zip->Extract(u"dir/a.txt", P("out"), false), EExtractZipFile,  // the name as the caller writes it
                u"Není možné rozbalit soubor DIR/A.TXT. Soubor tohoto názvu v cílové složce již je.");
  EXPECT_EQ(Slurp(Path("out/a.txt")), "old content");
  // The two items are a.txt and dir, so the refused extraction left no temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("out")), fs::directory_iterator()), 2);
  zip->Extract(u"nothing", P("out"), true);
  // The flag creates subfolders below the target, but not the target itself.
  EXPECT_THROW(zip->Extract(u"dir\\a.txt", P("no-such-folder"), true), EZipLibraryError);
}

TEST_F(ZipTest, ExtractAllNeedsSubfolderUnlessAsked) {
  MakeRaw("f.zip", {{"dir/", ""}, {"dir/a.sta", "stmt"}});
  fs::create_directory(Path("out"));
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("f.zip"), zfomRead);
  EXPECT_THROW(zip->ExtractAll(P("out"), false), EZipLibraryError);
  EXPECT_FALSE(fs::exists(Path("out/dir")));
  zip->ExtractAll(P("out"), true);
  EXPECT_EQ(Slurp(Path("out/dir/a.sta")), "stmt");
  // Only the file is removed: left in place it would be refused as already existing, while the
  // folder must remain for the call without the flag to succeed.
  fs::remove_all(Path("out/dir/a.sta"));
  zip->ExtractAll(P("out"), false);  // the folder exists now
  EXPECT_EQ(Slurp(Path("out/dir/a.sta")), "stmt");
}

TEST_F(ZipTest, UnsafeEntriesAreRefused) {
  // The target lies two levels below the root, so an entry that climbs out would land in t or in
  // the root, where the checks at the end can see it. For example "a/../../evil" under t/out
  // resolves to t/evil.
  fs::create_directories(Path("t/out"));
  // In the first case a good entry comes before the bad one, so the message must name the entry
  // that was refused and not simply the first.
  struct Case {
    std::vector<RawEntry> entries;
    const char16_t* refused;
    const char16_t* why;
  } cases[] = {
      {{{"ok.txt", "1"}, {"../evil", "x"}}, u"../evil", u" Cesta položky vede mimo cílovou složku."},
      {{{"a/../../evil", "x"}}, u"a/../../evil", u" Cesta položky vede mimo cílovou složku."},
      {{{"/tmp/evil", "x"}}, u"/tmp/evil", u" Cesta položky vede mimo cílovou složku."},
      {{{"C:/evil", "x"}}, u"C:/evil", u" Cesta položky vede mimo cílovou složku."},
      {{{"..\\evil", "x"}}, u"..\\evil", u" Cesta položky vede mimo cílovou složku."},
      {{{"link", "/etc/passwd", true}}, u"link", u" Položka je symbolický odkaz."},
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string name = "u" + std::to_string(n++) + ".zip";
    MakeRaw(name, c.entries);
    auto zip = CfxZipFileFactory::NewZipFile();
    zip->Open(P(name), zfomRead);
    EXPECT_RAISES(zip->ExtractAll(P("t/out"), true), EExtractZipFile,
                  u"Není možné rozbalit soubor " + UnicodeString(c.refused) + u"." + c.why);
  }
  // Nothing landed outside the target folder.
  EXPECT_FALSE(fs::exists(Path("t/evil")));
  EXPECT_FALSE(fs::exists(Path("evil")));
  EXPECT_FALSE(fs::exists("/tmp/evil"));
  // is_symlink looks at the link itself, whereas exists would follow it to its target.
  EXPECT_FALSE(fs::is_symlink(Path("t/out/link")));
}

TEST_F(ZipTest, FolderLinkInsideTargetDoesNotLeadOutside) {
  fs::create_directories(Path("out"));
  fs::create_directories(Path("elsewhere"));
  // The entry name "dir/a.txt" has nothing wrong in it. It leads outside only because dir on the
  // disk is a link, so a check of the name's text alone would let it through.
  fs::create_directory_symlink(Path("elsewhere"), Path("out/dir"));
  MakeRaw("l.zip", {{"dir/a.txt", "x"}});
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("l.zip"), zfomRead);
  EXPECT_THROW(zip->ExtractAll(P("out"), true), EExtractZipFile);
  EXPECT_FALSE(fs::exists(Path("elsewhere/a.txt")));
}

TEST_F(ZipTest, SizeCapStopsExtractionWithoutPartialFile) {
  MakeRaw("big.zip", {{"a.txt", std::string(1000, 'a')}, {"b.txt", std::string(1000, 'b')}});
  fs::create_directory(Path("out"));
  // a.txt takes 1000 of the 1500 bytes and fits. b.txt would bring the total to 2000, so it is the
  // entry named in the message.
  ZvSetZipExtractSizeLimit(1500);  // the total counts, not each entry
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("big.zip"), zfomRead);
  EXPECT_RAISES(zip->ExtractAll(P("out"), false), EExtractZipFile, u"Není možné rozbalit soubor b.txt. Rozbalená data přesahují limit 1500 bajtů.");
  // What the extraction wrote before the failing entry goes as well.
  EXPECT_FALSE(fs::exists(Path("out/a.txt")));
  EXPECT_FALSE(fs::exists(Path("out/b.txt")));
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("out")), fs::directory_iterator()), 0);
  TMemoryStream s;
  // The archive is already open, so the new limit has to be applied at the time of reading. It
  // covers reading into a stream as well: 1000 bytes against 10.
  ZvSetZipExtractSizeLimit(10);
  EXPECT_THROW(zip->Read(0, s), EExtractZipFile);
}

TEST_F(ZipTest, ReadingNeverCreatesOrModifiesFiles) {
  auto zip = CfxZipFileFactory::NewZipFile();
  EXPECT_THROW(zip->Open(P("missing.zip"), zfomRead), EZipLibraryError);
  EXPECT_FALSE(fs::exists(Path("missing.zip")));
  // A zero-byte file is an empty archive and stays zero bytes.
  std::ofstream(Path("zero.zip")).close();
  zip->Open(P("zero.zip"), zfomRead);
  EXPECT_EQ(zip->FileCount(), 0);
  TMemoryStream d(TBytes{'1'});
  // An archive opened for reading refuses Add. The size check after Close shows that nothing was
  // written for it either.
  EXPECT_THROW(zip->Add(d, u"x"), EZipFile);
  zip->Close();
  EXPECT_EQ(fs::file_size(Path("zero.zip")), 0u);
  // Not a ZIP file.
  std::ofstream(Path("junk.zip")) << "this is not an archive at all, certainly not";
  EXPECT_THROW(zip->Open(P("junk.zip"), zfomRead), EZipLibraryError);
  EXPECT_EQ(Slurp(Path("junk.zip")), "this is not an archive at all, certainly not");
  zip->Close();  // nothing open: harmless
}

TEST_F(ZipTest, NewOrEmptiedArchiveIsWrittenAsEmptyZip) {
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("new.zip"), zfomReadWrite);
  EXPECT_EQ(zip->FileCount(), 0);
  zip->Close();
  std::string eocd = Slurp(Path("new.zip"));
  // An archive without entries consists of just the end of central directory record, which is 22
  // bytes long when it has no comment.
  ASSERT_EQ(eocd.size(), 22u);
  EXPECT_EQ(eocd.substr(0, 4), std::string("PK\x05\x06"));
  // Write mode truncates an existing archive.
  MakeRaw("old.zip", {{"a.txt", "abc"}});
  zip->Open(P("old.zip"), zfomWrite);
  EXPECT_EQ(zip->FileCount(), 0);
  zip.reset();  // dropping the last reference closes
  EXPECT_EQ(fs::file_size(Path("old.zip")), 22u);
  // An archive with entries and no change is left as it was.
  MakeRaw("keep.zip", {{"a.txt", "abc"}});
  std::string before = Slurp(Path("keep.zip"));
  auto k = CfxZipFileFactory::NewZipFile();
  k->Open(P("keep.zip"), zfomReadWrite);
  k->Close();
  EXPECT_EQ(Slurp(Path("keep.zip")), before);
}

TEST_F(ZipTest, AddFileAndStreamArchives) {
  std::ofstream(Path("ST0101.STA")) << "statement";
  TMemoryStream archive;
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(archive, zfomReadWrite);
  // With an empty entry name, the file's own name is used without its folder.
  zip->Add(P("ST0101.STA"), u"");
  EXPECT_EQ(zip->FileName(0), u"ST0101.STA");
  zip->Close();
  // More than 22 bytes means more than an empty archive: Close has written the entry into the
  // caller's stream.
  EXPECT_GT(archive.Size(), 22);

  auto r = CfxZipFileFactory::NewZipFile();
  r->Open(archive, zfomRead);
  ASSERT_EQ(r->FileCount(), 1);
  TMemoryStream out;
  r->Read(0, out);
  EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), "statement");
}

TEST_F(ZipTest, EntryNamesInLegacyPageAndUtf8) {
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("n.zip"), zfomWrite);
  TMemoryStream a(TBytes{'1'}), b(TBytes{'2'});
  zip->Add(a, u"Příliš.txt");   // fits the legacy page
  zip->Add(b, u"日本.txt");      // needs UTF-8
  zip->Close();
  // A legacy name is stored as CP852 bytes, without the UTF-8 flag.
  std::string raw = Slurp(Path("n.zip"));
  // FD, A1 and E7 are ř, í and š in CP852. In UTF-8 each of them would take two bytes and the
  // search would find nothing.
  EXPECT_NE(raw.find("P\xFD\xA1l\x69\xE7.txt"), std::string::npos);
  // The letter a is written as \x61 because a plain "a" after \x8E would be read as a further hex
  // digit.
  MakeRaw("m.zip", {{"\x8E\x61.txt", "x"}});  // "Äa.txt" written by a DOS archiver

  auto r = CfxZipFileFactory::NewZipFile();
  r->Open(P("n.zip"), zfomRead);
  EXPECT_EQ(r->FileName(0), u"Příliš.txt");
  EXPECT_EQ(r->FileName(1), u"日本.txt");
  // Ignoring case has to work beyond ASCII too: Ř, Í and Š match their small forms.
  EXPECT_EQ(r->IndexOf(u"PŘÍLIŠ.TXT"), 0);
  // Open is called on an object that still has n.zip open, and it must switch to the new archive.
  r->Open(P("m.zip"), zfomRead);
  EXPECT_EQ(r->FileName(0), u"Äa.txt");
  // Backslashes stored by some tools are folder separators for lookups too.
  MakeRaw("b.zip", {{"dir\\b.txt", "x"}});
  r->Open(P("b.zip"), zfomRead);
  EXPECT_EQ(r->IndexOf(r->FileName(0)), 0);
  EXPECT_EQ(r->IndexOf(u"DIR/B.TXT"), 0);
}

TEST_F(ZipTest, PasswordProtectedEntries) {
  auto zip = CfxZipFileFactory::NewZipFile();
  zip->Open(P("p.zip"), zfomWrite);
  zip->SetPassword(u"tajné");
  TMemoryStream a(TBytes{'s', 'e', 'c'});
  zip->Add(a, u"s.txt");
  zip->Close();

  auto r = CfxZipFileFactory::NewZipFile();
  r->Open(P("p.zip"), zfomRead);
  TMemoryStream out;
  // No password and a wrong password give different messages, so both are checked.
  EXPECT_RAISES(r->Read(0, out), EExtractZipFile,
                u"Není možné rozbalit soubor s.txt. Archiv je zašifrovaný a nebylo zadáno heslo.");
  r->SetPassword(u"jiné");
  EXPECT_RAISES(r->Read(0, out), EExtractZipFile, u"Není možné rozbalit soubor s.txt. Heslo archivu není správné.");
  // About one wrong password in 256 passes the header's check byte and
  // decrypts to garbage: every one must still be refused as a wrong
  // password, and none may leave bytes in the caller's stream.
  for (int k = 0; k < 2000; ++k) {
    r->SetPassword(u"jiné" + IntToStr(k));
    EXPECT_RAISES(r->Read(0, out), EExtractZipFile,
                  u"Není možné rozbalit soubor s.txt. Heslo archivu není správné.");
    // This is an ASSERT so that the loop stops at the first password that leaves bytes behind. The
    // stream is shared by all the rounds, so each later one would fail as well.
    ASSERT_EQ(out.Size(), 0) << "password " << k;
  }
  // The same reader must still work after all the refusals, and the stream must hold just the
  // three bytes of the entry.
  r->SetPassword(u"tajné");
  r->Read(0, out);
  EXPECT_EQ(out.Bytes(), (TBytes{'s', 'e', 'c'}));
}
