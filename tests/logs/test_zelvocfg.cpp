/*
 * Checks how ZELVO.CFG is found, decoded and turned into typed settings, and how the ini reader
 * beneath it treats numbers and names. The first call of CFxZelvoCfg::ZelvoCfg() reads the file
 * from the folder set before, and later calls return the same settings until Reset(). A test
 * therefore sets the folder, writes the file and only then asks for the settings.
 */
#include "GuidUtils.h"
#include "LogsTestSupport.h"
#include "TestSupport.h"
#include "iZelvoCfg.h"

namespace {

struct ZelvoCfgFolder : TempFolder {
  ZelvoCfgFolder() {
    CFxZelvoCfg::SetFolder(UTF8ToString(path));
    // Settings read by an earlier test would otherwise be returned again and the new folder
    // ignored. The destructor does the same so that nothing read here stays behind.
    CFxZelvoCfg::Reset();
  }
  ~ZelvoCfgFolder() {
    CFxZelvoCfg::SetFolder(u"");
    CFxZelvoCfg::Reset();
  }
};

}  // namespace

TEST(ZelvoCfg, DefaultsWithoutFile) {
  ZelvoCfgFolder f;
  const TZvZelvoCfg& c = CFxZelvoCfg::ZelvoCfg();
  EXPECT_TRUE(c.Ole().ShowTrayIcon());
  EXPECT_EQ(c.Client().UseOutLookWithOLE(), owoWhenSMapiDefault);
  EXPECT_FALSE(c.Client().AllowRestoreFromNewerDB());
  for (int i = 0; i < TZvOleSection::SynonymCount; ++i) {
    EXPECT_TRUE(c.Ole().Synonymum(i).ProgID.empty());
    EXPECT_EQ(S8(GUIDToString(c.Ole().Synonymum(i).ClassID)), "{00000000-0000-0000-0000-000000000000}");
  }
  // An empty name tells that no file was read; the defaults above do not depend on one.
  EXPECT_TRUE(c.FileName().empty());
}

TEST(ZelvoCfg, ReadOnceIgnoringCaseOfNames) {
  ZelvoCfgFolder f;
  // The text mixes what the reader must accept: a comment line, CR LF and bare LF, names in other
  // letter case, blanks around "=" and around a value, and a hexadecimal $0 for false.
  f.Write("ZELVO.CFG",
          "; settings\r\n[client]\r\nallowrestorefromnewerdb = 1\r\nUseOutLookWithOLE=2\r\n"
          "[OLE]\nKvorOLE.ZvStrings.Synonymum.ProgID=My.Strings\n"
          "KvorOLE.ZvStrings.Synonymum.ClassID={12345678-1234-1234-1234-123456789ABC}\n"
          "KvorOLELib.ShowTrayIcon=$0\n[Replications]\nRepServiceNameSuffix= _B \n");
  const TZvZelvoCfg& c = CFxZelvoCfg::ZelvoCfg();
  EXPECT_TRUE(c.Client().AllowRestoreFromNewerDB());
  EXPECT_EQ(c.Client().UseOutLookWithOLE(), owoAlways);
  EXPECT_FALSE(c.Ole().ShowTrayIcon());
  // Slot 4 belongs to KvorOLE.ZvStrings; its ProgID and ClassID come from two separate lines.
  EXPECT_EQ(S8(c.Ole().Synonymum(4).ProgID), "My.Strings");
  EXPECT_EQ(S8(GUIDToString(c.Ole().Synonymum(4).ClassID)), "{12345678-1234-1234-1234-123456789ABC}");
  EXPECT_EQ(S8(c.Replications().RepServiceNameSuffix()), "_B");
  EXPECT_EQ(S8(c.FileName()), f.File("ZELVO.CFG"));
  // Later changes of the file change nothing in the running process.
  f.Write("ZELVO.CFG", "[Client]\nAllowRestoreFromNewerDB=0\n");
  EXPECT_TRUE(CFxZelvoCfg::ZelvoCfg().Client().AllowRestoreFromNewerDB());
}

// A file saved as UTF-16 with its mark, or in Windows-1250 without one, is
// read with its accented letters; UTF-8 with or without a mark as well.
TEST(ZelvoCfg, EncodingsOfTheFile) {
  // A hexadecimal escape takes in every hex digit after it. The letter n and the next backslash
  // end these, so a new text must not put a digit or a to f right behind one.
  const std::string ansi = "[Client]\r\nAllowRestoreFromNewerDB=1\r\nAuthenticationDomain=Dom\xE9na \xE8\xED\xF8\r\n";
  std::string utf16le = "\xFF\xFE", utf16be = "\xFE\xFF";
  for (Char c : UnicodeString(u"[Client]\r\nAllowRestoreFromNewerDB=1\r\nAuthenticationDomain=Doména číř\r\n")) {
    // UTF-16 is written low byte first, then high byte first. The letter č (U+010D) gives the
    // bytes 0D 01 or 01 0D, so a reader that split lines before decoding would see a false line
    // end inside the value.
    utf16le += static_cast<char>(c & 0xFF);
    utf16le += static_cast<char>(c >> 8);
    utf16be += static_cast<char>(c >> 8);
    utf16be += static_cast<char>(c & 0xFF);
  }
  const std::string utf8 = "[Client]\nAllowRestoreFromNewerDB=1\nAuthenticationDomain=Doména číř\n";
  const std::string files[] = {ansi, utf16le, utf16be, utf8, "\xEF\xBB\xBF" + utf8};
  for (size_t i = 0; i < std::size(files); ++i) {
    // Made anew in each round, since its constructor drops the settings read from the previous
    // file.
    ZelvoCfgFolder f;
    f.Write("ZELVO.CFG", files[i]);
    const TZvZelvoCfg& c = CFxZelvoCfg::ZelvoCfg();
    EXPECT_TRUE(c.Client().AllowRestoreFromNewerDB()) << i;
    EXPECT_EQ(S8(c.Client().AuthenticationDomain()), "Doména číř") << i;
  }
}

TEST(ZelvoCfg, IntegerForms) {
  TZvMemIniFile ini;
  ini.SetText(u"[A]\nd=42\nh1=$1F\nh2=0x1f\nneg=-7\nbad=12a\nempty=\nbig=99999999999\n");
  struct Case {
    const char16_t* key;
    // The value -1 is the default passed below and marks input that is refused: trailing letters,
    // an empty value, a number beyond 32 bits or a missing key. $1F and 0x1f both give 1*16+15 =
    // 31.
    int32_t expected;
  } cases[] = {{u"d", 42}, {u"h1", 31}, {u"H2", 31}, {u"neg", -7}, {u"bad", -1}, {u"empty", -1}, {u"big", -1}, {u"none", -1}};
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger(u"a", c.key, -1), c.expected) << S8(c.key);
  // "12a" is no number, so the caller's default comes back; asking with both defaults shows that
  // the value itself decides nothing.
  EXPECT_TRUE(ini.ReadBool(u"A", u"bad", true));
  EXPECT_FALSE(ini.ReadBool(u"A", u"bad", false));
  EXPECT_TRUE(ini.SectionExists(u"a"));
  EXPECT_FALSE(ini.SectionExists(u"B"));
}

TEST(ZelvoCfg, MalformedClassIdIsNotPublished) {
  ZelvoCfgFolder f;
  f.Write("ZELVO.CFG", "[OLE]\nZvServ.ZvAccRep.Synonymum.ClassID=nonsense\n");
  EXPECT_ANY_THROW(CFxZelvoCfg::ZelvoCfg());
  f.Write("ZELVO.CFG", "[Client]\nAuthenticationDomain=CORP\n");
  // The failed read above left nothing cached, so this call reads the corrected file without a
  // Reset().
  EXPECT_EQ(S8(CFxZelvoCfg::ZelvoCfg().Client().AuthenticationDomain()), "CORP");
}
