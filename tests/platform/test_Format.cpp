#include <unicode/ucol.h>

#include <algorithm>
#include <random>

#include "Classes.h"
#include "FloatFormat.h"
#include "Interfaces.h"
#include "NumericLocale.h"
#include "TestSupport.h"

TEST(Format, PlatformStyleSpecifiers) {
  TFormatSettings fs = TFormatSettings::Czech();
  struct Case {
    const char16_t* fmt;
    std::vector<TVarRec> args;
    const char16_t* expected;
  } cases[] = {
      {u"%d|%5d|%-4d|%.3d", {7, 42, 1, 5}, u"7|   42|1   |005"},
      {u"%s=%s", {u"a", UnicodeString(u"č")}, u"a=č"},
      {u"%1:s %0:s", {u"x", u"y"}, u"y x"},
      {u"%x %.4x", {255, 10}, u"FF 000A"},
      {u"%.2f", {2.5}, u"2,50"},
      {u"%g", {0.1 + 0.2}, u"0,3"},
      {u"%g", {1e20}, u"1E20"},
      {u"%n", {1234567.891}, u"1\u00A0234\u00A0567,89"},
      {u"100%%", {}, u"100%"},
  };
  for (auto& c : cases) EXPECT_EQ(Format(c.fmt, c.args, fs), UnicodeString(c.expected)) << S8(c.fmt);
}

// The settings' separator is written whatever the host's numeric locale:
// a file or a statement written with the point keeps it.
TEST(Format, FloatsUnderAHostsNumericLocale) {
  const TFormatSettings point = TFormatSettings::Invariant();
  const auto texts = [&] {
    return Format(u"%.2f|%e|%g|%n|%m", {1.5, 1.5, 0.25, 1234.5, 2.5}, point) + u"|" +
           Format(u"%.2f|%g", {1.5, 0.25}, TFormatSettings::Czech()) + u"|" + FloatToStr(0.25, point);
  };
  const UnicodeString underC = texts();
  EXPECT_EQ(underC.substr(0, 5), u"1.50|");
  TCzechNumericLocale czech;
  SKIP_UNLESS_CZECH_NUMBERS(czech);
  EXPECT_EQ(texts(), underC);
}

TEST(Format, MismatchRaisesConvertError) {
  EXPECT_THROW(Format(u"%d", {u"text"}), EConvertError);
  EXPECT_THROW(Format(u"%s %s", {u"one"}), EConvertError);
  // A width, precision or index past 32 bits is a bad format, not a wrapped number.
  for (const char16_t* f : {u"%99999999999d", u"%.99999999999d", u"%-99999999999s", u"%99999999999:d"})
    EXPECT_RAISES(Format(f, {5}), EConvertError, u"Format '" + UnicodeString(f) + u"' invalid or incompatible with argument");
}

TEST(Exceptions, ClassNamesAreUnqualified) {
  try {
    throw EArgumentOutOfRangeException(u"Argument out of range");
  } catch (const Exception& e) {
    EXPECT_EQ(e.ClassName(), u"EArgumentOutOfRangeException");
  }
  try {
    ZRL_ASSERT(1 == 2);
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(S8(e.Message()).rfind("Assertion failure (test_Format.cpp, line ", 0), 0u);
  }
}

namespace {
struct IProbe : virtual IInterface {
  virtual int Value() = 0;
};
int gDestroyed = 0;
class TProbe : public TInterfacedObject, public IProbe {
 public:
  TProbe() {
    IRef<IProbe> self(this);  // a reference taken and dropped while constructing
  }
  ~TProbe() override {
    IRef<IProbe> self(this);  // ... and while destroying
    ++gDestroyed;
  }
  int Value() override { return 7; }
};
}  // namespace

TEST(Interfaces, GuardsKeepSelfReferencesSafe) {
  gDestroyed = 0;
  {
    IRef<IProbe> p = MakeObj<TProbe>();
    EXPECT_EQ(p->Value(), 7);
    IRef<IProbe> q = p;
    EXPECT_EQ(dynamic_cast<TProbe*>(q.get())->RefCount(), 2);
  }
  EXPECT_EQ(gDestroyed, 1);
}

TEST(Streams, ReadBufferRaisesOnShortRead) {
  TMemoryStream m(TBytes{1, 2, 3});
  uint8_t buf[4];
  EXPECT_RAISES(m.ReadBuffer(buf, 4), EReadError, u"Stream read error");
}

TEST(Strings, Utf8RoundTripAndCaseMapping) {
  UnicodeString s = u"Příliš žluťoučký kůň \U0001F600";
  EXPECT_EQ(UTF8ToString(StringToUTF8(s)), s);
  EXPECT_EQ(AnsiUpperCase(u"žluťoučký"), u"ŽLUŤOUČKÝ");
  EXPECT_TRUE(AnsiSameText(u"č", u"Č"));
  EXPECT_LT(AnsiCompareText(u"cena", u"čas"), 0);  // Czech collation: c < č
  EXPECT_LT(AnsiCompareText(u"hrad", u"chata"), 0); // ch sorts after h
}

// Texts of printable ASCII are compared without ICU's collator, in ICU's
// order: every text of up to two characters and random longer ones (rich in
// c, h and their capitals, for the digraph), sorted by ICU's Czech collator
// ignoring case, are in the same order, and equal where ICU finds them equal.
// The comparison is lexicographic over the characters' ranks, so neighbours
// agreeing means every pair does.
TEST(Strings, AsciiTextsCollateAsICUDoes) {
  UErrorCode st = U_ZERO_ERROR;
  UCollator* ci = ucol_open("cs_CZ", &st);
  ASSERT_TRUE(U_SUCCESS(st));
  ucol_setStrength(ci, UCOL_SECONDARY);
  auto icu = [&](const UnicodeString& a, const UnicodeString& b) {
    const UCollationResult r =
        ucol_strcoll(ci, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                     reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
  };
  std::vector<UnicodeString> texts{u""};
  for (Char x = 0x20; x < 0x7F; ++x) {
    texts.emplace_back(1, x);
    for (Char y = 0x20; y < 0x7F; ++y) texts.push_back(UnicodeString{x, y});
  }
  std::mt19937 rng(123);
  const UnicodeString digraphs = u"cChH -_a9z";
  for (int i = 0; i < 20000; ++i) {
    UnicodeString t;
    const bool rich = i % 3 != 0;
    for (size_t n = 1 + rng() % 8; n > 0; --n)
      t.push_back(rich ? digraphs[rng() % digraphs.size()] : static_cast<Char>(0x20 + rng() % 95));
    texts.push_back(t);
  }
  std::stable_sort(texts.begin(), texts.end(), [&](const auto& a, const auto& b) { return icu(a, b) < 0; });
  for (size_t i = 1; i < texts.size(); ++i) {
    const UnicodeString &a = texts[i - 1], &b = texts[i];
    ASSERT_EQ(AnsiCompareText(a, b), icu(a, b)) << S8(a) << " | " << S8(b);
    ASSERT_EQ(AnsiCompareText(b, a), icu(b, a)) << S8(b) << " | " << S8(a);
  }
  ucol_close(ci);
}
