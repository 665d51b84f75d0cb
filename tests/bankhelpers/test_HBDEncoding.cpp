/*
 * Converts payment orders and statements between UTF-16 bytes and the banks' character sets and
 * compares the exact bytes. The settings first select a set, by a fixed precedence, and the
 * conversion then uses it; orders go from UTF-16 to that set and statements come back. The same
 * choice is tested from a plain settings record and from a driver's parameter list. Sets are
 * numbered from 0 to 5 in the order that FillList gives.
 */
#include "StringList.h"
#include "TestSupport.h"
#include "uHBDEncoding.h"
#include "uParams.h"

namespace {
// Takes int so that hex values and character literals can share one list; each value is cut to its
// low byte.
TBytes B(std::initializer_list<int> v) {
  TBytes r;
  for (int x : v) r.push_back(static_cast<uint8_t>(x));
  return r;
}
// Its ř, í and š have different codes in several of the sets, so a wrong choice of set shows in
// the bytes: ř is F8 in Windows-1250, FD in CP 852 and A9 in CP 895.
const UnicodeString kWord = u"Příliš";
}  // namespace

TEST(HBDEncoding, DefaultsWithoutParameters) {
  TZvHBDEncodingSettings none;
  EXPECT_EQ(CFxHBDEncoding::PaymentOrderConvertCharSet(UnicodeToBytes(kWord), none),
            B({0x50, 0xF8, 0xED, 0x6C, 0x69, 0x9A}));
  // A statement is read in the set the caller assumes.
  EXPECT_EQ(CFxHBDEncoding::BankStatementConvertCharSet(B({0x50, 0xF8, 0xED, 0x6C, 0x69, 0x9A}), none,
                                                        hbdWINDOWS_1250),
            UnicodeToBytes(kWord));
  // The same missing settings with another assumed set: the caller's argument alone decides how
  // FD, A1 and E7 are read.
  EXPECT_EQ(CFxHBDEncoding::BankStatementConvertCharSet(B({0x50, 0xFD, 0xA1, 0x6C, 0x69, 0xE7}), none, hbdCP_852),
            UnicodeToBytes(kWord));
}

TEST(HBDEncoding, ImportEncodingChoosesStatementSet) {
  TZvHBDEncodingSettings s;
  s.SupportEncoding = true;
  // Ordinal 3 is CP 852. It has to win over the Windows-1250 passed by the caller, under which
  // these bytes would give other letters.
  s.ImportEncoding = 3;
  EXPECT_EQ(CFxHBDEncoding::BankStatementConvertCharSet(B({0x50, 0xFD, 0xA1, 0x6C, 0x69, 0xE7}), s,
                                                        hbdWINDOWS_1250),
            UnicodeToBytes(kWord));
  // Without the support switch (or with it off) the import set is ignored.
  s.SupportEncoding = false;
  EXPECT_EQ(CFxHBDEncoding::BankStatementEncoding(s, hbdUTF_8), hbdUTF_8);
  // An unset switch counts as off, just like false.
  s.SupportEncoding.reset();
  EXPECT_EQ(CFxHBDEncoding::BankStatementEncoding(s, hbdUTF_8), hbdUTF_8);
  s.SupportEncoding = true;
  // The switch alone is not enough: with no import set the caller's assumption stands.
  s.ImportEncoding.reset();
  EXPECT_EQ(CFxHBDEncoding::BankStatementEncoding(s, hbdCP_852), hbdCP_852);
}

TEST(HBDEncoding, OrderSetChoice) {
  // Rows run from SEPA flag to expected set. The order of precedence is the SEPA order set for
  // SEPA orders, then the export set if support is on, then the default, UTF-8 for SEPA and
  // Windows-1250 otherwise.
  struct Case {
    bool sepa;
    std::optional<int> sepaOrder;
    std::optional<bool> support;
    std::optional<int> exportEnc;
    TZvHBDEncoding expected;
  } cases[] = {
      {false, {}, {}, {}, hbdWINDOWS_1250},
      {true, {}, {}, {}, hbdUTF_8},
      {true, 5, true, 0, hbdUTF_16},  // a fixed SEPA set beats the user's set
      {true, {}, true, 3, hbdCP_852}, // the user's set beats the SEPA default
      {false, {}, false, 3, hbdWINDOWS_1250},
      {false, {}, true, 2, hbdISO_8859_2},
      {false, 1, {}, {}, hbdWINDOWS_1250},  // SEPA order set counts only for SEPA orders
  };
  for (const auto& c : cases) {
    TZvHBDEncodingSettings s;
    s.SEPACheckEncoding = c.sepa;
    s.SEPAOrderEncoding = c.sepaOrder;
    s.SupportEncoding = c.support;
    s.ExportEncoding = c.exportEnc;
    EXPECT_EQ(CFxHBDEncoding::PaymentOrderEncoding(s), c.expected);
  }
  TZvHBDEncodingSettings utf16;
  utf16.SEPACheckEncoding = true;
  utf16.SEPAOrderEncoding = 5;
  // Read as little-endian UTF-16 this is "A" and a lone high surrogate D800. A real conversion
  // would have to replace the surrogate, so equality proves that the bytes pass through when the
  // target is UTF-16 too.
  TBytes odd = B({0x41, 0x00, 0x00, 0xD8});  // unchanged, even when not valid text
  EXPECT_EQ(CFxHBDEncoding::PaymentOrderConvertCharSet(odd, utf16), odd);
}

TEST(HBDEncoding, ConversionsRoundTripAndKeepMarks) {
  const TBytes text = UnicodeToBytes(u"\uFEFF" + kWord);
  for (int e = 0; e < HBDEncodingCount; ++e) {
    auto enc = static_cast<TZvHBDEncoding>(e);
    if (enc == hbdWINDOWS_1250 || enc == hbdISO_8859_2 || enc == hbdCP_852 || enc == hbdCP_895) {
      // The mark has no place in 8-bit sets.
      TBytes b = CFxHBDEncoding::ConvertBytes(UnicodeToBytes(kWord), hbdUTF_16, enc);
      // One byte for each of the six letters, and no question marks, as the way back restores the
      // word.
      EXPECT_EQ(b.size(), 6u) << e;
      EXPECT_EQ(CFxHBDEncoding::ConvertBytes(b, enc, hbdUTF_16), UnicodeToBytes(kWord)) << e;
    } else {
      TBytes b = CFxHBDEncoding::ConvertBytes(text, hbdUTF_16, enc);
      EXPECT_EQ(CFxHBDEncoding::ConvertBytes(b, enc, hbdUTF_16), text) << e;
    }
    EXPECT_TRUE(CFxHBDEncoding::ConvertBytes(TBytes(), hbdUTF_16, enc).empty());
    EXPECT_TRUE(CFxHBDEncoding::ConvertBytes(TBytes(), enc, hbdUTF_16).empty());
  }
  // The mark FEFF is converted like a character, to EF BB BF, and not dropped.
  EXPECT_EQ(CFxHBDEncoding::ConvertBytes(UnicodeToBytes(u"\uFEFFA"), hbdUTF_16, hbdUTF_8), B({0xEF, 0xBB, 0xBF, 0x41}));
}

TEST(HBDEncoding, UnmappableCharactersAndBadOrdinals) {
  // CP 852 has no euro sign, so a question mark takes its place and the conversion goes on.
  EXPECT_EQ(CFxHBDEncoding::ConvertBytes(UnicodeToBytes(u"a€b"), hbdUTF_16, hbdCP_852), B({'a', '?', 'b'}));
  // Valid ordinals are 0 to 5, so 6 is the first one refused.
  EXPECT_THROW(CFxHBDEncoding::FromOrdinal(6), EArgumentOutOfRangeException);
  TZvHBDEncodingSettings s;
  s.SupportEncoding = true;
  // Storing a bad ordinal raises nothing; the exception comes when the set is needed.
  s.ExportEncoding = 9;
  EXPECT_THROW(CFxHBDEncoding::PaymentOrderConvertCharSet(UnicodeToBytes(kWord), s), EArgumentOutOfRangeException);
}

TEST(HBDEncoding, KamenickyCodePage) {
  // Kamenický puts the Czech letters where code page 437 has others.
  EXPECT_EQ(CFxHBDEncoding::ConvertBytes(UnicodeToBytes(u"Čeština"), hbdUTF_16, hbdCP_895),
            B({0x80, 'e', 0xA8, 't', 'i', 'n', 'a'}));
  EXPECT_EQ(CFxHBDEncoding::ConvertBytes(B({0x50, 0xA9, 0xA1, 0x6C, 0x69, 0xA8}), hbdCP_895, hbdUTF_16),
            UnicodeToBytes(kWord));
}

TEST(HBDEncoding, FillListAppends) {
  TStringList list;
  list.Add(u"first");
  CFxHBDEncoding::FillList(list);
  // The entry already in the list stays, followed by the six set names in ordinal order.
  ASSERT_EQ(list.Count(), 7);
  const char16_t* names[] = {u"first", u"WINDOWS_1250", u"UTF_8", u"ISO_8859_2", u"CP_852", u"CP_895", u"UTF_16"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(list[i], names[i]);
}

TEST(HBDEncoding, ReadsDriverParameterList) {
  TZvParameters params;
  params.New<TZvStringParameter>(u"SEPACheckEncoding")->SetAsString(u"");  // presence counts
  params.New<TZvBooleanParameter>(u"SupportEncoding")->SetAsBoolean(true);
  params.New<TZvIntegerParameter>(u"ExportEncoding")->SetAsInteger(3);
  params.New<TZvIntegerParameter>(u"ImportEncoding")->SetAsInteger(3);
  EXPECT_EQ(CFxHBDEncoding::PaymentOrderConvertCharSet(UnicodeToBytes(kWord), &params),
            B({0x50, 0xFD, 0xA1, 0x6C, 0x69, 0xE7}));
  EXPECT_EQ(CFxHBDEncoding::BankStatementConvertCharSet(B({0x50, 0xFD, 0xA1, 0x6C, 0x69, 0xE7}), &params,
                                                        hbdWINDOWS_1250),
            UnicodeToBytes(kWord));
  // Beats ExportEncoding 3 only because the empty SEPACheckEncoding above marks the order as SEPA.
  // Ordinal 1 is UTF-8, hence two bytes for ř.
  params.New<TZvIntegerParameter>(u"SEPAOrderEncoding")->SetAsInteger(1);
  EXPECT_EQ(CFxHBDEncoding::PaymentOrderConvertCharSet(UnicodeToBytes(u"ř"), &params), B({0xC5, 0x99}));
  // No parameter list behaves like empty settings: Windows-1250.
  EXPECT_EQ(CFxHBDEncoding::PaymentOrderConvertCharSet(UnicodeToBytes(kWord), nullptr),
            B({0x50, 0xF8, 0xED, 0x6C, 0x69, 0x9A}));
}
