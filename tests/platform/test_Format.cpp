#include "Classes.h"
#include "Interfaces.h"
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

TEST(Format, MismatchRaisesConvertError) {
  EXPECT_THROW(Format(u"%d", {u"text"}), EConvertError);
  EXPECT_THROW(Format(u"%s %s", {u"one"}), EConvertError);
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
