/*
 * Checks conversion of text between UTF-16 and numbered code pages, its lookups and errors, the
 * helpers built on it, and the national setting. Most tests turn a text into bytes or back and
 * compare with literal bytes; a flag passed by reference tells whether a character had to be
 * replaced. The default ANSI code page and the localization kind are state shared by the whole
 * process. A test that changes either one puts it back before it ends, because others expect 1250
 * and Czech.
 */
#include "Classes.h"
#include "TestSupport.h"
#include "iAnsiStrings.h"
#include "iLocalization.h"
#include "iZRLEncodings.h"
#include "uEncodingCP895.h"
#include "uHelperTEncoding.h"

// Takes ints so that hex values and character literals can be mixed in one list; each is cut to
// its low eight bits.
static TBytes B(std::initializer_list<int> v) {
  TBytes b;
  for (int x : v) b.push_back(static_cast<uint8_t>(x));
  return b;
}

TEST(CP895, CzechLettersRoundTrip) {
  auto e = ZRLEncoding::NewEncoding(895);
  const UnicodeString text = u"Příliš žluťoučký kůň";
  TBytes bytes = e->GetBytes(text);
  // One byte per UTF-16 unit: 20 letters and spaces give 20 bytes. The ASSERT ends the test here
  // if that fails.
  ASSERT_EQ(bytes.size(), text.size());
  EXPECT_EQ(e->GetString(bytes), text);
  // ř ž ť č ý ů ň
  EXPECT_EQ(e->GetBytes(u"řžťčýůň"), B({0xA9, 0x91, 0x9F, 0x87, 0x98, 0x96, 0xA4}));
  EXPECT_EQ(S8(e->GetString(B({0xA9, 0x91, 0x9F, 0x87, 0x98, 0x96, 0xA4}))), "řžťčýůň");
}

TEST(CP895, UpperHalfFollowsCodePage437ExceptSixSigns) {
  TZvEncodingCP895 e;
  auto cp437 = TEncoding::GetEncoding(437);
  // Pairs of a byte and the character expected for it. Byte 0xE1, for example, is U+00DF in code
  // page 437 but must read as U+03B2 here.
  const std::pair<int, Char> own[] = {{0xE1, 0x03B2}, {0xE6, 0x03BC}, {0xED, 0x2205},
                                      {0xF8, 0x2218}, {0xF9, 0x00B7}, {0xFA, 0x2219}};
  // Goes through 80 bytes: 74 must agree with code page 437 and the six listed ones with their own
  // sign. Bytes 0x80 to 0xAF are left out, and the letters checked above fall in that range.
  for (int b = 0xB0; b <= 0xFF; ++b) {
    Char expected = cp437->GetString(B({b}))[0];
    for (auto& [ob, oc] : own)
      if (ob == b) expected = oc;
    EXPECT_EQ(e.GetString(B({b}))[0], expected) << std::hex << b;
  }
}

TEST(CP895, UnmappedCharacterBecomesQuestionMark) {
  auto e = ZRLEncoding::NewEncoding(895);
  bool replaced = false;
  EXPECT_EQ(e->GetBytes(u"€Ł", replaced), B({'?', '?'}));
  EXPECT_TRUE(replaced);
  // The flag is still true from the call before, so the next check shows that GetBytes also writes
  // false and does not only ever set it.
  e->GetBytes(u"Žluť", replaced);
  EXPECT_FALSE(replaced);
}

TEST(CP895, NameAndLookupByName) {
  auto e = ZRLEncoding::NewEncoding(895);
  EXPECT_EQ(S8(e->EncodingName()), "895   (Kamenicky)");
  // The displayed name works as a lookup key, with its three spaces, so changing the name changes
  // what callers can look up.
  EXPECT_EQ(ZRLEncoding::NewEncoding(u"895   (Kamenicky)")->CodePage(), 895);
  EXPECT_EQ(e->Clone()->CodePage(), 895);
  EXPECT_TRUE(e->IsSingleByte());
  EXPECT_TRUE(e->Preamble().empty());
}

// A character the code page cannot hold is "?", never a look-alike or its
// low byte.
TEST(Encodings, UnrepresentableIsQuestionMarkAndReported) {
  // The replaced field is the expected flag, kept apart from the bytes because a "?" in the output
  // could also come from a "?" in the text.
  struct Case {
    int cp;
    const char16_t* text;
    TBytes bytes;
    bool replaced;
  };
  // The flag covers the whole text: in the 28592 case Ł has a byte and only € is lost, yet the
  // result counts as replaced.
  const Case cases[] = {
      {1250, u"Łódź €", B({0xA3, 0xF3, 0x64, 0x9F, 0x20, 0x80}), false},
      {1250, u"Ω", B({'?'}), true},
      {852, u"Łž", B({0x9D, 0xA7}), false},
      {852, u"€", B({'?'}), true},
      {28592, u"Ł€", B({0xA3, '?'}), true},
      {1252, u"Ł", B({'?'}), true},
      {20127, u"aé", B({'a', '?'}), true},
      {1250, u"\U0001F600", B({'?', '?'}), true},  // one "?" per UTF-16 unit: lengths stay
  };
  for (const Case& c : cases) {
    // Starts from the opposite of the expected value, so a conversion that leaves the flag
    // unwritten fails the check.
    bool replaced = !c.replaced;
    EXPECT_EQ(ZRLEncoding::Convert(c.text, c.cp, replaced), c.bytes) << c.cp << " " << S8(c.text);
    EXPECT_EQ(replaced, c.replaced) << c.cp << " " << S8(c.text);
  }
}

// Convert adds no byte order mark: "ab" in 1200 is just 61 00 62 00. The mark is available
// separately through Preamble.
TEST(Encodings, UnicodeFormsAndPreambles) {
  EXPECT_EQ(ZRLEncoding::Convert(u"ab", 1200), B({0x61, 0, 0x62, 0}));
  EXPECT_EQ(ZRLEncoding::Convert(u"ab", 1250), B({0x61, 0x62}));
  // 1201 puts the high byte first, so U+017E gives 01 7E, where 1200 would give 7E 01.
  EXPECT_EQ(ZRLEncoding::Convert(u"ž", 1201), B({0x01, 0x7E}));
  EXPECT_EQ(ZRLEncoding::Convert(u"ž\U0001F600", 65001), B({0xC5, 0xBE, 0xF0, 0x9F, 0x98, 0x80}));
  bool replaced = false;
  // A surrogate without its partner has no UTF-8 form, so U+FFFD is encoded in its place as EF BF
  // BD and reported.
  EXPECT_EQ(ZRLEncoding::Convert(UnicodeString(1, Char(0xD800)), 65001, replaced), B({0xEF, 0xBF, 0xBD}));
  EXPECT_TRUE(replaced);
  EXPECT_EQ(ZRLEncoding::UTF8().GetString(B({0xC5, 0xBE})), u"ž");
  // Three bytes are one whole unit and a half: 7E 01 is ž, and the leftover 41 becomes U+FFFD
  // instead of being dropped.
  EXPECT_EQ(ZRLEncoding::Unicode().GetString(B({0x7E, 0x01, 0x41})), u"ž\uFFFD");
  EXPECT_EQ(ZRLEncoding::UTF8().Preamble(), B({0xEF, 0xBB, 0xBF}));
  EXPECT_EQ(ZRLEncoding::Unicode().Preamble(), B({0xFF, 0xFE}));
}

// Every length of UTF-8 form, and surrogates out of their pairs, each
// replaced by U+FFFD and reported.
TEST(Encodings, Utf8FormsAndLoneSurrogates) {
  // Together they are U+1F600: 0x10000 + (0x3D << 10) + 0x200. In hi + hi + lo only the first one
  // is alone, since the second pairs with lo.
  const UnicodeString hi(1, Char(0xD83D)), lo(1, Char(0xDE00));
  struct Case {
    UnicodeString text;
    TBytes bytes;
    bool replaced;
  } cases[] = {
      {u"", {}, false},
      {u"a\u00E9\u20AC", B({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), false},
      {u"\u07FF\u0800\uFFFF", B({0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}), false},
      {hi + lo, B({0xF0, 0x9F, 0x98, 0x80}), false},
      {u"x" + hi, B({0x78, 0xEF, 0xBF, 0xBD}), true},
      {lo + u"x", B({0xEF, 0xBF, 0xBD, 0x78}), true},
      {hi + u"x" + lo, B({0xEF, 0xBF, 0xBD, 0x78, 0xEF, 0xBF, 0xBD}), true},
      {hi + hi + lo, B({0xEF, 0xBF, 0xBD, 0xF0, 0x9F, 0x98, 0x80}), true},
      {u"abcdefgh\u00E9ijk" + hi + lo + u"lmnop",
       B({0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0xC3, 0xA9, 0x69, 0x6A, 0x6B, 0xF0, 0x9F, 0x98, 0x80, 0x6C,
          0x6D, 0x6E, 0x6F, 0x70}),
       false},
      {u"abc" + hi + u"defg" + lo, B({0x61, 0x62, 0x63, 0xEF, 0xBF, 0xBD, 0x64, 0x65, 0x66, 0x67, 0xEF, 0xBF, 0xBD}), true},
  };
  // Long ASCII runs are copied by blocks: a wider character anywhere in or
  // after a block ends it.
  for (size_t at : {0, 1, 15, 16, 17, 31, 40}) {
    // Puts a two-byte letter among 48 units, at the start, around offset 16, and at 31 and 40, so
    // that it falls at different places of a block.
    UnicodeString text(48, u'a');
    text[at] = u'\u00E9';
    TBytes bytes(48, 0x61);
    bytes[at] = 0xC3;
    // The second byte of é goes right behind its lead byte. With at = 15, C3 stands at 15, A9 at
    // 16, and the result has 49 bytes.
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at) + 1, 0xA9);
    EXPECT_EQ(ZRLEncoding::UTF8().GetBytes(text), bytes) << at;
  }
  for (const Case& c : cases) {
    bool replaced = !c.replaced;
    EXPECT_EQ(ZRLEncoding::UTF8().GetBytes(c.text, replaced), c.bytes) << S8(c.text);
    EXPECT_EQ(replaced, c.replaced) << S8(c.text);
  }
}

// Each step takes the bytes of the step before. A letter lost on the way would become "?" and
// could not come back, so comparing the ends covers the whole chain.
TEST(Encodings, ConvertBetweenCodePagesKeepsLetters) {
  const UnicodeString text = u"Příliš žluťoučký kůň úpěl ďábelské ódy";
  TBytes in1250 = ZRLEncoding::Convert(text, 1250);
  TBytes in852 = ZRLEncoding::Convert(in1250, 1250, 852);
  TBytes in895 = ZRLEncoding::Convert(in852, 852, 895);
  EXPECT_EQ(ZRLEncoding::NewEncoding(895)->GetString(in895), text);
  EXPECT_EQ(ZRLEncoding::Convert(ZRLEncoding::Convert(in895, 895, 1200), 1200, 1250), in1250);
}

// Code page 1250 assigns no character to 0x81 and 0x98. They read as the control characters of the
// same number, which lets unknown bytes pass through text unchanged.
TEST(Encodings, UndefinedByteSurvivesRoundTrip) {
  auto e = ZRLEncoding::NewEncoding(1250);
  UnicodeString s = e->GetString(B({0x81, 0x98}));
  EXPECT_EQ(s, UnicodeString(u"\u0081\u0098"));
  EXPECT_EQ(e->GetBytes(s), B({0x81, 0x98}));
}

// Characters here may take more than one byte, so the result is checked by decoding it. Ř has no
// place in 932 and comes back as "?".
TEST(Encodings, MultiByteCodePageThroughSystemConverter) {
  auto e = ZRLEncoding::NewEncoding(932);
  bool replaced = false;
  TBytes b = e->GetBytes(u"日本a\u0158", replaced);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(S8(e->GetString(b)), "日本a?");
}

TEST(Encodings, LookupByName) {
  EXPECT_EQ(ZRLEncoding::NewEncoding(u"windows-1250")->CodePage(), 1250);
  EXPECT_EQ(ZRLEncoding::NewEncoding(u"UTF-8")->CodePage(), 65001);
  EXPECT_EQ(ZRLEncoding::NewEncoding(u"ISO-8859-2")->CodePage(), 28592);
  EXPECT_EQ(S8(ZRLEncoding::NewEncoding(852)->MIMEName()), "ibm852");
  // An unknown name raises the class's own error, with the name quoted in both the Czech and the
  // English part.
  EXPECT_RAISES(ZRLEncoding::NewEncoding(u"klingon"), EZRLEncoding,
                u"Není možné vytvořit třídu pro kódování \"klingon\". [Encoding \"klingon\" is not supported]");
}

TEST(Encodings, UnsupportedCodePageRaises) {
  EXPECT_RAISES(ZRLEncoding::NewEncoding(99999), EZRLEncoding,
                u"Není možné vytvořit třídu pro kódovou stránku 99999. [Code page 99999 is not supported]");
}

// -1 ends in a failed assertion, unlike 99999 above, which raises EZRLEncoding.
TEST(Encodings, MinusOneIsAProgrammingError) {
  try {
    ZRLEncoding::Convert(u"x", -1);
    FAIL();
  } catch (const EAssertionFailed& e) {
    // Compares only the start of the message, up to the line number, so edits to the unit do not
    // break the test.
    EXPECT_NE(S8(e.Message()).find("Assertion failure (iZRLEncodings.cpp, line "), std::string::npos);
  }
}

TEST(Encodings, WritePreamble) {
  TMemoryStream m;
  EXPECT_RAISES(ZRLEncoding::WritePreamble(nullptr, 65001), EZRLEncoding,
                u"Nelze zapsat preamble do nevytvořeného streamu.");
  // Leaves the stream at position 3, which WritePreamble refuses; the size checked afterwards
  // shows that nothing was added.
  m.WriteBuffer("abc", 3);
  EXPECT_RAISES(ZRLEncoding::WritePreamble(&m, 65001), EZRLEncoding,
                u"Pro zápis preamble musí být stream nastaven na pozici 0.");
  EXPECT_EQ(m.Size(), 3);
  struct Case {
    int cp;
    TBytes pre;
  };
  // Code pages without a preamble are no error: the call succeeds and the stream stays empty.
  for (const Case& c : {Case{65001, B({0xEF, 0xBB, 0xBF})}, Case{1200, B({0xFF, 0xFE})}, Case{895, {}},
                        Case{1250, {}}}) {
    TMemoryStream s;
    ZRLEncoding::WritePreamble(&s, c.cp);
    EXPECT_EQ(s.Bytes(), c.pre) << c.cp;
  }
}

TEST(Encodings, RemoveDiacritics) {
  EXPECT_EQ(S8(ZRLEncoding::RemoveDiacritics(u"Žluťoučký kůň")), "Zlutoucky kun");
  // Only marks that Unicode splits off canonically are removed. Ł has no such decomposition and
  // stays, while ó and ź lose theirs; ß, Æ, đ and ǅ stay for the same reason.
  EXPECT_EQ(S8(ZRLEncoding::RemoveDiacritics(u"Łódź")), "Łodz");
  EXPECT_EQ(S8(ZRLEncoding::RemoveDiacritics(u"Straße Æ đ")), "Straße Æ đ");
  EXPECT_EQ(S8(ZRLEncoding::RemoveDiacritics(u"Ǻÿ ǅ")), "Ay ǅ");
  // Covers a letter with its mark built in, a separate combining mark after e, and Ǻ, which
  // carries two marks.
  EXPECT_EQ(S8(ZRLEncoding::RemoveDiacritics(u"Ḱe\u0301 Ǻ")), "Ke A");
  EXPECT_EQ(ZRLEncoding::RemoveDiacritics(u""), u"");
  // Each Latin letter as a text of Latin letters gives what it gives in a
  // text that is decomposed whole (U+0250 takes a text that way).
  for (Char c = 0x80; c < 0x250; ++c) {
    // Two copies of the letter make a text of Latin letters only. U+0250 itself has no marks to
    // lose, so it can be added to the first result to make both sides comparable.
    const UnicodeString alone(2, c);
    EXPECT_EQ(ZRLEncoding::RemoveDiacritics(alone) + u"\u0250", ZRLEncoding::RemoveDiacritics(alone + u"\u0250"))
        << int(c);
  }
}

TEST(Encodings, HelperOnTheEncodingClass) {
  TEncoding& ansi = ZRLEncoding::ZvAnsi();
  EXPECT_EQ(ansi.CodePage(), 1250);
  EXPECT_TRUE(TEncodingHelper::HasUnsupportedChars(ansi, u"Ω"));
  EXPECT_FALSE(TEncodingHelper::HasUnsupportedChars(ansi, u"Šárka"));
  EXPECT_FALSE(TEncodingHelper::HasUnsupportedChars(ansi, u""));
  EXPECT_EQ(S8(TEncodingHelper::NormalizeC(u"Z\u030Cluty")), "Žluty");
  // The text is composed before unsupported characters are replaced. U+030C alone has no byte in
  // 1250, so without composing first the caron would be lost to a "?".
  EXPECT_EQ(S8(ZRLEncoding::CorrectToAnsiCharacters(u"Z\u030Cluty Ω")), "Žluty ?");
}

// Relies on the default code page being 1250 when it runs, as the ANSI functions here are given no
// code page.
TEST(Encodings, AnsiStringsAreCodePage1250) {
  EXPECT_EQ(DefaultSystemCodePage(), 1250);
  EXPECT_EQ(ZvAnsiCodePage, 1250);
  EXPECT_EQ(ZvAnsiString(u"Šá"), std::string("\x8A\xE1"));
  EXPECT_EQ(S8(ZvAnsiToString("\x8A\xE1")), "Šá");
  EXPECT_EQ(UnicodeToAnsi(u"ř"), std::string("\xF8"));
}

// A text of ASCII bytes read as ANSI is what the system's converter of the
// ANSI code page makes of it, for each code page whose first half is ASCII;
// a byte above it goes through the code page's table. Checked with every
// such code page as the system's ANSI one.
TEST(Encodings, AnsiTextOfAsciiBytesReadsAsTheCodePageReadsIt) {
  // Contains byte 0 as well, so the text is passed on by pointer and size and not as a terminated
  // string.
  std::string ascii;
  for (int b = 0; b < 0x80; ++b) ascii += static_cast<char>(b);
  // The setting is process-wide and is put back after the loop; the last check already needs it.
  const int saved = DefaultSystemCodePage();
  for (int cp : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 20127, 28591, 28592, 28593, 28594, 28595,
                 28596, 28597, 28598, 28599, 65001}) {
    std::unique_ptr<TEncoding> e;
    try {
      // Fetched before the default is changed, so a skipped code page leaves the setting alone.
      e = TEncoding::GetEncoding(cp);
    } catch (const Exception&) {
      continue;  // a code page this system's converter lacks
    }
    SetDefaultSystemCodePage(cp);
    const UnicodeString viaTable = e->GetString(reinterpret_cast<const uint8_t*>(ascii.data()), ascii.size());
    EXPECT_EQ(AnsiToUnicode(ascii), viaTable) << cp;
    // In 65001 the byte E1 starts a sequence that never finishes, and in 20127 it is no character.
    // Both ways of reading must still agree on the result.
    EXPECT_EQ(AnsiToUnicode(ascii + "\xE1"),
              e->GetString(reinterpret_cast<const uint8_t*>((ascii + "\xE1").data()), ascii.size() + 1))
        << cp;
  }
  SetDefaultSystemCodePage(saved);
  EXPECT_EQ(S8(AnsiToUnicode("Styl\xE1")), "Stylá");
}

TEST(Localization, CzechByDefaultAndSettableForOtherVariants) {
  EXPECT_EQ(CFxLocalization::Kind(), CFxLocalization::lkCzech);
  EXPECT_EQ(S8(CFxLocalization::Code()), "CZ");
  EXPECT_EQ(S8(CFxLocalization::LanguageCode()), "cs");
  EXPECT_EQ(CFxLocalization::AnsiCodePage(), 1250);
  EXPECT_EQ(S8(CFxLocalization::UnknownLocalizationMessage()), "Unknown national localization CZ");
  CFxLocalization::SetKind(CFxLocalization::lkSwitzer);
  EXPECT_EQ(S8(CFxLocalization::Code()), "CH");
  // The kind is static, so Czech is restored for tests that run later.
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
}
