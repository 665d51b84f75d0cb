// The persistent value codec, the class registry and object records.
#include <cmath>
#include <functional>
#include <limits>

#include "TestSupport.h"
#include "uParams.h"

namespace {

// Pins the byte format of single values, then builds on it for whole object records. Written and
// Reading wrap a writer and a reader around a memory stream, so a test can compare exact bytes in
// one direction and the value in the other. The record tests go through SaveToBytes and
// LoadFromBytes, which rely on the class registry to turn a stored identifier back into a class.
// Malformed input must end in an exception of a known type.
TBytes Written(const std::function<void(TZvWriter&)>& f) {
  TMemoryStream ms;
  {
    // The writer buffers its output, so it lives in an inner scope: its bytes reach the stream at
    // the latest on destruction, before ms.Bytes() is taken.
    TZvWriter w(ms, 4096);
    f(w);
  }
  return ms.Bytes();
}

// R has to be named at the call, because it cannot be deduced from a lambda passed as
// std::function.
template <class R>
R Reading(const TBytes& b, const std::function<R(TZvReader&)>& f) {
  TMemoryStream ms(b);
  TZvReader r(ms, 4096);
  return f(r);
}

TBytes Repeat(uint8_t b, size_t n) { return TBytes(n, b); }
TBytes Cat(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

// The first byte tells the width, and the value follows as a signed number, low byte first. 200
// does not fit a signed byte, whose limit is 127, so it takes two bytes, C8 00. The value decides
// and not the argument type: 5 written through the 64-bit overload still takes one byte.
TEST(ValueCodec, IntegersTakeTheSmallestForm) {
  struct {
    int64_t v;
    bool wide;
    TBytes bytes;
  } cases[] = {
      {100, false, {0x02, 0x64}},
      {-1, false, {0x02, 0xFF}},
      {-128, false, {0x02, 0x80}},
      {200, false, {0x03, 0xC8, 0x00}},
      {-32768, false, {0x03, 0x00, 0x80}},
      {70000, false, {0x04, 0x70, 0x11, 0x01, 0x00}},
      {5, true, {0x02, 0x05}},
      {int64_t{1} << 32, true, {0x13, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
  };
  for (auto& c : cases) {
    TBytes b = Written([&](TZvWriter& w) {
      if (c.wide)
        w.WriteInteger(c.v);
      else
        w.WriteInteger(static_cast<int32_t>(c.v));
    });
    EXPECT_EQ(b, c.bytes) << c.v;
    EXPECT_EQ(Reading<int64_t>(b, [](TZvReader& r) { return r.ReadInt64(); }), c.v);
  }
  // A boolean has no payload; the leading byte is the value.
  EXPECT_EQ(Written([](TZvWriter& w) { w.WriteBoolean(true); }), TBytes{0x09});
  EXPECT_EQ(Written([](TZvWriter& w) { w.WriteBoolean(false); }), TBytes{0x08});
}

// Short ASCII text has a one-byte length, longer text four bytes: 300 is 2C 01 00 00. Otherwise
// the smaller encoding wins. "čaj" needs 4 bytes in UTF-8 and 6 in UTF-16, so UTF-8 is taken; "č"
// needs 2 in both, and the tie goes to UTF-16. The UTF-8 length counts bytes, the UTF-16 length
// counts code units.
TEST(ValueCodec, StringsPickTheirForm) {
  struct {
    UnicodeString s;
    TBytes bytes;
  } cases[] = {
      {u"", {0x12, 0, 0, 0, 0}},
      {u"abc", {0x06, 0x03, 0x61, 0x62, 0x63}},
      {UnicodeString(300, u'a'), Cat({0x0C, 0x2C, 0x01, 0x00, 0x00}, Repeat(0x61, 300))},
      {u"č", {0x12, 0x01, 0, 0, 0, 0x0D, 0x01}},
      {u"čaj", {0x14, 0x04, 0, 0, 0, 0xC4, 0x8D, 0x61, 0x6A}},
      // An unpaired surrogate has no UTF-8 form: it travels as UTF-16.
      {UnicodeString(u"ab") + Char(0xD800), {0x12, 0x03, 0, 0, 0, 0x61, 0, 0x62, 0, 0x00, 0xD8}},
  };
  for (auto& c : cases) {
    TBytes b = Written([&](TZvWriter& w) { w.WriteString(c.s); });
    EXPECT_EQ(b, c.bytes) << S8(c.s);
    EXPECT_EQ(Reading<UnicodeString>(b, [](TZvReader& r) { return r.ReadString(); }), c.s);
  }
  // 8-bit strings of older writers are code page 1250.
  EXPECT_EQ(Reading<UnicodeString>({0x06, 0x02, 0xE8, 0x9A}, [](TZvReader& r) { return r.ReadString(); }), u"čš");
  EXPECT_EQ(Reading<UnicodeString>({0x0C, 0x01, 0, 0, 0, 0x8E}, [](TZvReader& r) { return r.ReadString(); }), u"Ž");
}

// The 10-byte extended format stores the leading 1 of the mantissa explicitly. For 1.0 the
// mantissa is thus 80 followed by zeros and the exponent is the bias 3FFF, all written low byte
// first.
TEST(ValueCodec, FloatsAreExtendedBothWays) {
  EXPECT_EQ(Written([](TZvWriter& w) { w.WriteFloat(1.0); }),
            (TBytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}));
  const double values[] = {0.0,
                           -0.0,
                           1.0,
                           -2.5,
                           0.1,
                           3.141592653589793,
                           1e308,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(),
                           2.2250738585072e-310,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    TBytes b = Written([&](TZvWriter& w) { w.WriteFloat(v); });
#if defined(__x86_64__) || defined(__i386__)
    long double ld = v;  // the x87 format itself
    // Compares 10 bytes and not sizeof(long double), which includes padding; the + 1 skips the
    // type byte.
    EXPECT_EQ(0, std::memcmp(&ld, b.data() + 1, 10)) << v;
#endif
    double back = Reading<double>(b, [](TZvReader& r) { return r.ReadFloat(); });
    // The sign is checked separately because -0.0 == 0.0 holds.
    EXPECT_EQ(std::signbit(back), std::signbit(v));
    EXPECT_EQ(back, v);
  }
  TBytes nan = Written([](TZvWriter& w) { w.WriteFloat(std::nan("")); });
  // NaN stays out of the list above, since it is unequal to itself and the round-trip comparison
  // would fail.
  EXPECT_EQ(nan, (TBytes{0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF}));
  EXPECT_TRUE(std::isnan(Reading<double>(nan, [](TZvReader& r) { return r.ReadFloat(); })));
  // Integers and doubles are floats to the reader too.
  EXPECT_EQ(Reading<double>({0x02, 0x07}, [](TZvReader& r) { return r.ReadFloat(); }), 7.0);
  TBytes dbl{0x15};
  double half = 0.5;
  // Copies the double in the byte order of the host, which must match the low-byte-first order of
  // the stream.
  dbl.insert(dbl.end(), reinterpret_cast<uint8_t*>(&half), reinterpret_cast<uint8_t*>(&half) + 8);
  EXPECT_EQ(Reading<double>(dbl, [](TZvReader& r) { return r.ReadFloat(); }), 0.5);
}

TEST(ValueCodec, ExtendedValuesRoundToNearestEven) {
#if defined(__x86_64__) || defined(__i386__)
  // Extended values a double cannot hold: the conversion must round as the
  // hardware does.
  const long double values[] = {1.0L + 0x1p-53L, 1.0L + 0x3p-54L, 1.0L + 0x1p-60L, 0x1.fffffffffffffffep1023L,
                                0x1p-1075L, 0x1.8p-1075L, 0x1p-16000L, 1e4000L, -0x1.00000000000008p-1022L};
  // 1 + 2^-53 lies halfway between 1 and the next double and goes to the even one, 1. 1 + 3 *
  // 2^-54 is past the middle and goes up. 2^-1075 is half the smallest subnormal and becomes 0,
  // while 1.5 times that rounds up to the subnormal. 1e4000 overflows to infinity.
  for (long double v : values) {
    uint8_t raw[10];
    std::memcpy(raw, &v, 10);
    EXPECT_EQ(ZvExtendedToDouble(raw), static_cast<double>(v)) << static_cast<double>(v);
  }
#endif
}

// Two failures are kept apart: a type byte that does not suit the call gives "Invalid property
// value", data that ends too early gives "Stream read error". The latter includes a string that
// claims 0x7FFFFFFF characters and brings only one.
TEST(ValueCodec, WrongValueTypesAndShortStreamsRaise) {
  EXPECT_RAISES(Reading<int>({0x09}, [](TZvReader& r) { return r.ReadInteger(); }), EReadError,
                u"Invalid property value");
  EXPECT_RAISES(Reading<bool>({0x02, 0x01}, [](TZvReader& r) { return r.ReadBoolean(); }), EReadError,
                u"Invalid property value");
  EXPECT_RAISES(Reading<UnicodeString>({0x10}, [](TZvReader& r) { return r.ReadString(); }), EReadError,
                u"Invalid property value");
  EXPECT_RAISES(Reading<int>({0x04, 0x01, 0x02}, [](TZvReader& r) { return r.ReadInteger(); }), EReadError,
                u"Stream read error");
  EXPECT_RAISES(Reading<UnicodeString>({0x0C, 0xFF, 0xFF, 0xFF, 0x7F, 0x41},
                                       [](TZvReader& r) { return r.ReadString(); }),
                EReadError, u"Stream read error");
  EXPECT_RAISES(Reading<int>({}, [](TZvReader& r) { return r.ReadInteger(); }), EReadError, u"Stream read error");
  // CheckValue skips the unexpected value before raising.
  TMemoryStream ms(TBytes{0x06, 0x02, 0x41, 0x42, 0x02, 0x05});
  TZvReader r(ms, 4096);
  EXPECT_RAISES(r.CheckValue(vaList), EReadError, u"Invalid property value");
  // Reading 5 proves that the whole string, length and both characters included, was skipped and
  // the reader stands on the next value.
  EXPECT_EQ(r.ReadInteger(), 5);
}

// The reader fills its buffer with more than it is asked for, here all six bytes. On destruction
// it has to move the stream back to position 4, or whoever reads on from the stream would miss AA
// BB.
TEST(ValueCodec, ReaderLeavesTheStreamBehindWhatItConsumed) {
  TMemoryStream ms(TBytes{0x02, 0x01, 0x02, 0x02, 0xAA, 0xBB});
  {
    TZvReader r(ms, 4096);
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_EQ(r.ReadInteger(), 2);
  }
  EXPECT_EQ(ms.Position(), 4);
}

TEST(PersistentRegistry, LookupsAndTheirErrors) {
  EXPECT_EQ(ZvGetPersistentClass(1), ZvClassInfo<TZvParameters>());
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvCursorParameter>()), 34);
  EXPECT_EQ(ZvGetPersistentID(ZvClassInfo<TZvParameter>()), 61469);
  try {
    ZvGetPersistentClass(4711);
    // Reached only if the lookup did not raise.
    ADD_FAILURE();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1750);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_EQ(S8(e.Message()), "Perzistentní třída není registrována");
  }
  // A second registration of an identifier does not replace the first.
  ZvRegisterPersistentClass(2, ZvClassInfo<TZvMemoParameter>());
  EXPECT_EQ(ZvGetPersistentClass(2), ZvClassInfo<TZvStringParameter>());
}

TEST(PersistentRecord, UnknownClassAndClassMismatchRaise) {
  TZvParameters list;
  // The record starts with the class identifier as an ordinary integer: 67 12 is 0x1267, that is
  // 4711, which is not registered.
  TBytes unknown{0x03, 0x67, 0x12, 0x12, 0, 0, 0, 0};
  try {
    list.LoadFromBytes(unknown);
    ADD_FAILURE();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1750);
  }
  // A string parameter's record read into a list: the class read is a
  // descendant of the list class, still a mismatch.
  TZvStringParameter s(u"x");
  TBytes bytes = s.SaveToBytes();
  try {
    list.LoadFromBytes(bytes);
    ADD_FAILURE();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1751);
    EXPECT_EQ(S8(e.Message()),
              "Nesprávný datový stream. Očekávaná třída: TZvParameters, načtená třída: TZvStringParameter");
  }
  EXPECT_RAISES(list.Assign(nullptr); TZvPersistent().Assign(&list), ZvError,
                u"Přiřazení perzistentního objektu není implementováno");
}

namespace {
// Records the order in which Loaded reaches the objects of one read.
std::vector<UnicodeString>* gLoadedOrder = nullptr;
// Logs its name before calling the base, so a list appears ahead of whatever the base call may do.
// The name must already be loaded at this point.
class TLoggedList : public TZvParameters {
 public:
  void Loaded() override {
    EXPECT_TRUE(IsLoading());
    if (gLoadedOrder) gLoadedOrder->push_back(Name());
    TZvParameters::Loaded();
  }
};
}  // namespace

TEST(PersistentRecord, LoadedRunsInReadingOrderAfterTheWholeRead) {
  static const int kId = 199999;  // a test-only identifier
  // Loading creates the nested lists from their stored identifiers, so the class has to be
  // creatable and registered under an identifier.
  TZvClassBuilder<TLoggedList>(u"TLoggedList", ZvClassInfo<TZvParameters>()).Creatable();
  ZvRegisterPersistentClass(kId, ZvClassInfo<TLoggedList>());
  TLoggedList root;
  root.SetName(u"root");
  auto* a = root.New<TLoggedList>(u"a");
  a->New<TLoggedList>(u"a1");
  root.New<TLoggedList>(u"b");
  TBytes bytes = root.SaveToBytes();

  std::vector<UnicodeString> order;
  gLoadedOrder = &order;
  TLoggedList back;
  back.LoadFromBytes(bytes);
  // order is a local vector, so the global pointer must not outlive this test.
  gLoadedOrder = nullptr;
  // back was never named, so "root" shows that the names had been read before Loaded ran.
  EXPECT_EQ(order, (std::vector<UnicodeString>{u"root", u"a", u"a1", u"b"}));
  EXPECT_FALSE(back.GetParam(0)->GetParam(0)->IsLoading());
}

TEST(PersistentRecord, VariantAndBytesForms) {
  TZvParameters list;
  list.New<TZvStringParameter>(u"a")->SetAsString(u"1");
  Variant v = list.SaveToVariant();
  ASSERT_TRUE(v.IsArray());
  EXPECT_EQ(v.ArrayElementType(), varByte);
  EXPECT_EQ(*v.ByteArray(), list.SaveToBytes());
  TZvParameters back;
  back.LoadFromVariant(v);
  EXPECT_EQ(back.GetText(), u"a=1;");
  TZvVariantStream empty;
  // Starts from a filled variant, so that the empty stream has something to clear.
  Variant cleared = v;
  empty.WriteToVariant(cleared);
  EXPECT_TRUE(cleared.IsEmpty());
}

TEST(PersistentRecord, DeepForgedNestingIsRefused) {
  // Each level: class 1, empty name, kind, member count 1.
  TBytes b;
  // 100000 levels of 7 bytes, each promising one more child. A reader that simply recursed into
  // them could exhaust the stack; the load has to end in EReadError instead.
  for (int i = 0; i < 100000; ++i) b.insert(b.end(), {0x02, 0x01, 0x06, 0x00, 0x00, 0x02, 0x01});
  TZvParameters list;
  EXPECT_THROW(list.LoadFromBytes(b), EReadError);
}
