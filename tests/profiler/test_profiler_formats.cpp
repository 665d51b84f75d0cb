// The profiler's shared forms: the version check, areas, CRC-32 and the
// grouping hashes, the stream strings, the write-buffered stream and the
// call data's stream form.
#include "Graphics.h"
#include "ProfilerSupport.h"
#include "iJclCrc32.h"
#include "uHelperTStream.h"
#include "uProfilerMathodCallData.h"
#include "uZRLWriteBufferedStream.h"

namespace {

// Pins the exact bytes and hash values that recorded data depends on, so a change to a stored form
// shows up here as a changed literal. Strings are checked first, then the buffered stream that
// carries a recording, then the call data built from those strings. The CRC cases and the grouping
// hashes share a value, which ties the hash to its key text. This helper copies a stream's content
// from its start whatever the position, so it can be used straight after writing.
TBytes FormatsBytes(TMemoryStream& S) { return TBytes(S.Memory(), S.Memory() + S.GetSize()); }

TEST(ProfilerForms, DataVersionCheck) {
  // The first argument is the version found, the second the highest one accepted. Versions 1 and 2
  // pass against 2, while 0 and 3 are refused.
  EXPECT_NO_THROW(CFxProfilerFunc::CheckDataVersion(1, 1));
  EXPECT_NO_THROW(CFxProfilerFunc::CheckDataVersion(1, 2));
  EXPECT_RAISES(CFxProfilerFunc::CheckDataVersion(0, 2), EProfilerDataVersion, u"Data nejsou konzistentní.");
  EXPECT_RAISES(CFxProfilerFunc::CheckDataVersion(3, 2), EProfilerDataVersion, u"Data nejsou konzistentní.");
}

class TCountingArea : public TZvProfilerArea {
 public:
  using TZvProfilerArea::TZvProfilerArea;
  int Initialized = 0;

 protected:
  void DoInitialize() override { ++Initialized; }
};

TEST(ProfilerForms, AreaDefaults) {
  EXPECT_THROW(MakeObj<TZvProfilerArea>(u"", u"x"), EAssertionFailed);
  try {
    MakeObj<TZvProfilerArea>(u"", u"x");
  } catch (const EAssertionFailed& e) {
    // Compares the start of the message, so text after it may vary. That the constructor raises at
    // all is proved by the check before the try.
    EXPECT_EQ(e.Message().rfind(u"Area is not defined.", 0), 0u);
  }
  auto area = MakeObj<TCountingArea>(u"BO", u"BusinessObject");
  area->Initialize();
  // A repeated Initialize must not reach DoInitialize again, so the counter stays at 1.
  area->Initialize();
  EXPECT_EQ(area->Initialized, 1);
  auto call = MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"Y", 12);
  // An area that does not override the decoding hands back the call's own class and method text.
  EXPECT_EQ(area->DecodeClass(call), u"X");
  EXPECT_EQ(area->DecodeMethod(call), u"Y");
  EXPECT_EQ(area->GetFontColor(), clWindowText);
  EXPECT_EQ(area->GetColor(), clWindow);
  EXPECT_EQ(area->GetFullAreaName(), u"BusinessObject");
}

TEST(ProfilerForms, Crc32) {
  // Entry 1 of a table built from the high bit downwards is the polynomial itself. A bit-reflected
  // table would hold another value here.
  EXPECT_EQ(Crc32Table()[1], 0x04C11DB7u);
  struct {
    const char16_t* Text;
    uint32_t Crc;
  } cases[] = {{u"abc", 0xA6E8C2EFu}, {u"12BOXY", 0x309BE7AEu}, {u"", 0xC704DD7Bu}};
  for (const auto& c : cases) {
    UnicodeString t = c.Text;
    std::string bytes;
    // The hash runs over UTF-16 units, low byte first: "abc" becomes 61 00 62 00 63 00, six bytes.
    for (char16_t ch : t) bytes += {static_cast<char>(ch & 0xFF), static_cast<char>(ch >> 8)};
    EXPECT_EQ(Crc32_P(bytes.data(), bytes.size(), 0), c.Crc) << StringToUTF8(t);
    EXPECT_EQ(Crc32_P(Crc32Table(), bytes.data(), bytes.size(), 0), c.Crc);
  }
  auto call = MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"Y", 12);
  // Same value as the "12BOXY" row: the key is the thread ID in decimal, then area, class and
  // method, with no separator. AB with C and A with BC therefore hash alike, so a hash alone does
  // not identify a scope.
  EXPECT_EQ(call->GetHash(ogbAreaClassMethod), 0x309BE7AEu);
  EXPECT_EQ(call->GetHash(ogbAreaMethod), 0x73F57892u);
  EXPECT_EQ(call->GetHash(ogbArea), 0xD90ECDF7u);
  EXPECT_THROW(call->GetHash(static_cast<TZvOutputGroupBy>(3)), EAssertionFailed);
}

TEST(ProfilerForms, StreamStrings) {
  // The text follows a 4-byte count, low byte first. The count is in UTF-16 units for one form and
  // in bytes for the other, so "ž" is counted as 1 or as 2.
  struct {
    bool Utf16;
    const char16_t* Text;
    TBytes Bytes;
  } cases[] = {
      {false, u"", {0, 0, 0, 0}},
      {true, u"", {0, 0, 0, 0}},
      {true, u"ž", {1, 0, 0, 0, 0x7E, 0x01}},
      {false, u"ž", {2, 0, 0, 0, 0xC5, 0xBE}},
  };
  for (const auto& c : cases) {
    TMemoryStream s;
    if (c.Utf16)
      TStreamHelper::WriteUnicodeString(s, c.Text);
    else
      TStreamHelper::WriteUTF8String(s, c.Text);
    EXPECT_EQ(FormatsBytes(s), c.Bytes);
    s.SetPosition(0);
    EXPECT_EQ(c.Utf16 ? TStreamHelper::ReadUnicodeString(s) : TStreamHelper::ReadUTF8String(s), c.Text);
  }
  // These bytes are the signed count -5, which reads as an empty text and not as an error.
  TMemoryStream negative(TBytes{0xFB, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(TStreamHelper::ReadUTF8String(negative), u"");
  TMemoryStream raw;
  TStreamHelper::WriteRawUTF8String(raw, "\xC5\xBE");
  raw.SetPosition(0);
  EXPECT_EQ(TStreamHelper::ReadRawUTF8String(raw), "\xC5\xBE");
  // Counts beyond the end, and an early end inside the count.
  for (TBytes b : {TBytes{5, 0, 0, 0, 'a'}, TBytes{0xFF, 0xFF, 0xFF, 0x7F}, TBytes{1, 0}}) {
    // Two streams over the same bytes, because a read moves the position. The count 2147483647 no
    // longer fits 32 bits once doubled to bytes for UTF-16, and still has to end as a read error.
    TMemoryStream a(b), u(b);
    EXPECT_RAISES(TStreamHelper::ReadUTF8String(a), EReadError, u"Stream read error");
    EXPECT_THROW(TStreamHelper::ReadUnicodeString(u), EReadError);
  }
}

// A target that takes at most Limit bytes in all, then nothing.
class TFormatsShortTarget : public TMemoryStream {
 public:
  int64_t Limit = 3;
  // Static, because the target is destroyed inside the stream that owns it and leaves no object to
  // ask.
  static inline int Freed = 0;
  ~TFormatsShortTarget() override { ++Freed; }
  int32_t Write(const void* buffer, int32_t count) override {
    // The limit is on the total size, not per call: ten bytes offered to an empty target store 3
    // and return 3, and the next call returns 0.
    int32_t n = static_cast<int32_t>(std::min<int64_t>(count, Limit - GetSize()));
    return n > 0 ? TMemoryStream::Write(buffer, n) : 0;
  }
};

TEST(ProfilerForms, WriteBufferedStream) {
  // Sizes before the flush, with the default buffer of 10240. A write that just fills it stays
  // buffered, and a larger one into an empty buffer goes straight through. After 6000 and 6000,
  // the second write fills the buffer with 4240 bytes, 10240 go out and 1760 remain.
  struct {
    std::vector<int> Writes;
    int64_t Target, Buffered;
  } cases[] = {{{10240}, 0, 10240}, {{10241}, 10241, 0}, {{6000, 6000}, 10240, 1760}, {{1, 10240}, 10240, 1}};
  for (const auto& c : cases) {
    auto* target = new TMemoryStream();
    TZRLWriteBufferedStream s(target);
    std::vector<uint8_t> data(20000, 0x5A);
    for (int n : c.Writes) EXPECT_EQ(s.Write(data.data(), n), n);
    EXPECT_EQ(target->GetSize(), c.Target);
    EXPECT_EQ(s.Buffered(), c.Buffered);
    s.Flush();
    EXPECT_EQ(target->GetSize(), c.Target + c.Buffered);
  }
  {
    TZRLWriteBufferedStream nowhere;
    uint8_t b[5000] = {};
    EXPECT_EQ(nowhere.Write(b, 5000), 5000);
    EXPECT_NO_THROW(nowhere.Flush());
    uint8_t r;
    EXPECT_RAISES(nowhere.Position(), ZvWriteBufferedStreamSeekError, u"Function not supported");
    EXPECT_RAISES(nowhere.Read(&r, 1), ZvWriteBufferedStreamReadError, u"Function not supported");
    EXPECT_RAISES(nowhere.SetSize(0), ZvWriteBufferedStreamSetSizeError, u"Function not supported");
    EXPECT_THROW(nowhere.Size(), ZvWriteBufferedStreamError);
  }
  {
    // Clear empties the target; the next write starts at its beginning.
    auto* target = new TMemoryStream();
    TZRLWriteBufferedStream s(16, target);
    s.Write("abcdef", 6);
    s.Clear();
    EXPECT_EQ(target->GetSize(), 0);
    s.Write("xy", 2);
    // GetStream has to write out the buffer first: "xy" fits into 16 bytes, and nothing else
    // flushes it before the target is compared.
    EXPECT_EQ(s.GetStream(), target);
    EXPECT_EQ(FormatsBytes(*target), (TBytes{'x', 'y'}));
    s.SetBufferSize(4);
    EXPECT_EQ(s.GetBufferSize(), 4);
  }
  // A short write raises; destruction frees the owned target also when its
  // flush raises.
  TFormatsShortTarget::Freed = 0;
  {
    TZRLWriteBufferedStream s(new TFormatsShortTarget());
    uint8_t b[10] = {};
    // Ten bytes fit the default buffer, so the short target is not met until the destructor
    // flushes. That error must not leave the destructor.
    EXPECT_EQ(s.Write(b, 10), 10);
  }
  EXPECT_EQ(TFormatsShortTarget::Freed, 1);
  {
    TZRLWriteBufferedStream s(4, new TFormatsShortTarget());
    uint8_t b[10] = {};
    // With a 4-byte buffer the target is reached during Write, so the caller gets the error at
    // once.
    EXPECT_RAISES(s.Write(b, 10), EWriteError, u"Stream write error");
  }
  EXPECT_EQ(TFormatsShortTarget::Freed, 2);
  {
    TZRLWriteBufferedStream s(new TFormatsShortTarget());
    uint8_t b[10] = {};
    s.Write(b, 10);
    EXPECT_RAISES(s.Flush(), EWriteError, u"Stream write error");
  }
}

TEST(ProfilerForms, CallDataStreamForm) {
  auto call = MakeObj<TZvProfilerMathodCallData>(u"BO", u"Třída", u"M", 77);
  TMemoryStream s;
  call->SaveToStream(s);
  s.SetPosition(0);
  auto back = MakeObj<TZvProfilerMathodCallData>();
  back->LoadFromStream(s);
  EXPECT_EQ(back->GetArea(), u"BO");
  EXPECT_EQ(back->GetClass(), u"Třída");
  EXPECT_EQ(back->GetMethod(), u"M");
  EXPECT_EQ(back->GetThreadID(), 77u);
  // Loading stops exactly behind the call's own data, which lets other data follow it in a stream.
  EXPECT_EQ(s.Position(), s.GetSize());

  // Version 1 carries three counted strings and no thread ID. The object still holds 77 from the
  // load above, so the 0 expected below shows that the load resets it.
  TMemoryStream v1(TBytes{1, 2, 0, 0, 0, 'B', 'O', 1, 0, 0, 0, 'X', 1, 0, 0, 0, 'Y'});
  back->LoadFromStream(v1);
  EXPECT_EQ(back->GetThreadID(), 0u);
  EXPECT_EQ(back->GetHash(ogbAreaClassMethod), MakeObj<TZvProfilerMathodCallData>(u"BO", u"X", u"Y", 0)->GetHash(ogbAreaClassMethod));

  TMemoryStream v3(TBytes{3, 2, 0, 0, 0, 'B', 'O'});
  // The version is checked before the fields: the stream stands at 1, just behind the version
  // byte, and the object keeps its area.
  EXPECT_RAISES(back->LoadFromStream(v3), EProfilerDataVersion, u"Data nejsou konzistentní.");
  EXPECT_EQ(v3.Position(), 1);
  EXPECT_EQ(back->GetArea(), u"BO");
}

}  // namespace
