// The settings blob: one streamed parameter list, byte-exact both ways.
#include "TestSupport.h"
#include "uParams.h"

namespace {

// Turns a hex dump into bytes, so expected blobs can be written in readable groups. Each pass
// takes two digits and the extra ++s steps over the second, for example "1A" gives 1 * 16 + 10 =
// 26. Blanks and bars are skipped only between pairs, so the two digits of a byte must stand
// together. OR-ing with 0x20 folds letters to lower case, so both cases are accepted.
TBytes Hex(const char* s) {
  TBytes out;
  auto val = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (; *s; ++s) {
    if (*s == ' ' || *s == '|') continue;
    out.push_back(static_cast<uint8_t>(val(s[0]) * 16 + val(s[1])));
    ++s;
  }
  return out;
}

// Leaves out the terminating zero, because the length comes from strlen.
TBytes Ascii(const char* s) { return TBytes(s, s + std::strlen(s)); }

TBytes Cat(std::initializer_list<TBytes> parts) {
  TBytes out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The pieces add up to 14 + 25 + 5 = 44 bytes, the 25 being the letters of the parameter name.
// Both the in-memory test and the file test compare against this constant.
const TBytes kSettingsBlob = Cat({Hex("02 01 | 12 00 00 00 00 | 00 | 02 01 | 02 04 | 06 19"),
                                  Ascii("SupportNonVisualExecution"), Hex("00 | 02 00 | 02 0B")});

}  // namespace

TEST(SettingsBlob, ExampleListIsExactlyTheseBytesBothWays) {
  ASSERT_EQ(kSettingsBlob.size(), 44u);
  TZvParameters list;
  list.New<TZvIntegerParameter>(u"SupportNonVisualExecution")->SetAsInteger(11);
  EXPECT_EQ(list.SaveToBytes(), kSettingsBlob);

  // Loads into a fresh list, so whatever is found below can only come from the bytes. The default
  // 0 differs from the stored 11, so a lost member fails the check. The final save shows that
  // loading dropped and added nothing.
  TZvParameters back;
  back.LoadFromBytes(kSettingsBlob);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.ParamAsInteger(u"SupportNonVisualExecution", 0), 11);
  EXPECT_EQ(back.GetParam(0)->GetDataType(), dtInteger);
  EXPECT_FALSE(back.IsLoading());
  EXPECT_EQ(back.SaveToBytes(), kSettingsBlob);
}

// Input too short to load must leave the list as it was, not clear it: "Keep" still reads "x", and
// the default "" would reveal its loss. The one-byte case is the first byte of a valid blob.
TEST(SettingsBlob, FewerThanTwoBytesLoadNothing) {
  for (const TBytes& b : {TBytes{}, TBytes{0x02}}) {
    TZvParameters list;
    list.New<TZvStringParameter>(u"Keep")->SetAsString(u"x");
    list.LoadFromBytes(b);
    EXPECT_EQ(list.ParamAsString(u"Keep", u""), u"x");
  }
}

// Values sit at the edges where a narrower or lossy form would show: -70000 needs more than 16
// bits, 65535 fills a word, INT64_MIN needs all 64 bits, and the "vb" value is empty. A type made
// streamable later needs its own line here.
TEST(SettingsBlob, EveryStreamableTypeRoundTrips) {
  TZvParameters list(u"root");
  list.SetKind(pkInputOutput);
  list.New<TZvStringParameter>(u"s")->SetAsString(u"Žluťoučký kůň");
  list.New<TZvMemoParameter>(u"memo")->SetAsString(u"řádek\r\nřádek");
  list.New<TZvIntegerParameter>(u"i")->SetAsInteger(-70000);
  list.New<TZvSmallIntParameter>(u"si")->SetAsInteger(5);
  list.New<TZvWordParameter>(u"w")->SetAsInteger(65535);
  list.New<TZvInt64Parameter>(u"i64")->SetAsInt64(INT64_MIN);
  list.New<TZvFloatParameter>(u"f")->SetAsFloat(3.141592653589793);
  list.New<TZvDateTimeParameter>(u"dt")->SetAsDateTime(45000.25);
  list.New<TZvDateParameter>(u"d")->SetAsDateTime(45000);
  list.New<TZvTimeParameter>(u"t")->SetAsDateTime(0.5);
  list.New<TZvCurrencyParameter>(u"c")->SetAsCurrency(Currency{-125000});
  list.New<TZvBooleanParameter>(u"b")->SetAsBoolean(true);
  TGUID g{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
  list.New<TZvGuidParameter>(u"g")->SetAsGuid(g);
  list.New<TZvBytesParameter>(u"by")->SetAsBytes({1, 2, 3});
  list.New<TZvVarBytesParameter>(u"vb")->SetAsBytes({});
  list.New<TZvGraphicParameter>(u"gr")->SetAsBytes({9});
  list.New<TZvCursorParameter>(u"cu")->SetAsBytes({8, 7});
  list.New<TZvTypedBinaryParameter>(u"tb")->SetAsBytes({0});
  list.New<TZvRawParameter>(u"raw")->SetAsBytes({0xFF});
  list.New<TZvFmtMemoParameter>(u"fm")->SetAsString(u"{\\rtf}");
  auto* nested = list.New<TZvParameters>(u"nested");
  nested->New<TZvStringParameter>(u"inner")->SetAsString(u"in");
  // A parameter of the base class, given no value, must stream as well.
  nested->New<TZvParameter>(u"plain");

  TBytes bytes = list.SaveToBytes();
  TZvParameters back;
  back.LoadFromBytes(bytes);
  EXPECT_TRUE(list.IsSame(&back, ckBasic)) << S8(back.GetText());
  EXPECT_EQ(back.Name(), u"root");
  EXPECT_EQ(back.Kind(), pkInputOutput);
  EXPECT_EQ(back.ParamByName(u"i64")->GetAsInt64(), INT64_MIN);
  EXPECT_EQ(back.ParamByName(u"g")->GetAsGuid(), g);
  // Memo and string both hold text, so the data type is checked apart from the value.
  EXPECT_EQ(back.ParamByName(u"memo")->GetDataType(), dtMemo);
  EXPECT_EQ(back.FindParamRecursive(u"inner", 0)->GetAsString(), u"in");
  EXPECT_EQ(back.SaveToBytes(), bytes);
}

// An integer parameter can hold a value wider than 32 bits in a separate full form. While it does,
// both ordinary getters answer 0 and do not raise, so a caller must ask IsFullInt64 first and then
// read GetAsFullInt64.
TEST(SettingsBlob, FullInt64IntegerIsSavedWhole) {
  TZvParameters list;
  auto* p = list.New<TZvIntegerParameter>(u"big");
  p->SetAsFullInt64(int64_t{1} << 40);
  EXPECT_TRUE(p->IsFullInt64());
  EXPECT_EQ(p->GetAsInteger(), 0);
  EXPECT_EQ(p->GetAsInt64(), 0);
  TBytes bytes = list.SaveToBytes();
  // ... the value in the codec's 64-bit form after the member's header.
  TBytes tail(bytes.end() - 9, bytes.end());
  // After the leading 13 come eight bytes, lowest first. The 01 is at index 5, which is 2 to the
  // power 5 * 8 = 40.
  EXPECT_EQ(tail, Hex("13 00 00 00 00 00 01 00 00"));
  TZvParameters back;
  back.LoadFromBytes(bytes);
  auto* q = static_cast<TZvIntegerParameter*>(back.ParamByName(u"big"));
  EXPECT_TRUE(q->IsFullInt64());
  EXPECT_EQ(q->GetAsFullInt64(), int64_t{1} << 40);
  // An ordinary assignment leaves the full form again.
  q->SetAsInteger(5);
  EXPECT_FALSE(q->IsFullInt64());
}

// These types can be added to a list without complaint; the error comes only when the list is
// saved.
TEST(SettingsBlob, UnstreamableParametersRaise1750) {
  struct TCase {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer. Their
    // spelled-out return type is needed because New returns the derived type.
    TZvParameter* (*add)(TZvParameters&);
  };
  const TCase cases[] = {
      {"object", [](TZvParameters& l) -> TZvParameter* { return l.New<TZvObjectParameter>(u"o"); }},
      {"interface", [](TZvParameters& l) -> TZvParameter* { return l.New<TZvInterfaceParameter>(u"i"); }},
      {"custom memo", [](TZvParameters& l) -> TZvParameter* { return l.New<TZvCustomMemoParameter>(u"m"); }},
  };
  for (const TCase& c : cases) {
    TZvParameters list;
    c.add(list);
    try {
      list.SaveToBytes();
      // Reached only if saving did not raise. It records the failure without leaving the loop, so
      // the remaining types are still tried.
      ADD_FAILURE() << c.name;
    } catch (const ZvError& e) {
      EXPECT_EQ(e.ErrorCode(), 1750) << c.name;
      EXPECT_EQ(S8(e.Message()), "Perzistentní třída není registrována");
    }
  }
}

TEST(SettingsBlob, FileFormIsThePersistentForm) {
  UnicodeString file = U16(OLVAR_BINARY_DIR) + u"/params_blob_test.bin";
  TZvParameters list;
  list.New<TZvIntegerParameter>(u"SupportNonVisualExecution")->SetAsInteger(11);
  list.SaveToFile(file);
  TFileStream f(file, fmOpenRead);
  // The buffer takes the file's real size, so extra bytes before or after the blob would fail the
  // comparison.
  TBytes onDisk(static_cast<size_t>(f.Size()));
  f.ReadBuffer(onDisk.data(), f.Size());
  EXPECT_EQ(onDisk, kSettingsBlob);
  TZvParameters back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.ParamAsInteger(u"SupportNonVisualExecution", 0), 11);
  std::remove(U8(file).c_str());
}
