/*
 * Checks the copying, comparing and re-encoding of streams, and the helpers for hex texts and byte
 * arrays. Streams are filled from a fixed pattern or a short text, and a recording stream shows
 * how much is read at a time. The system files /dev/full and /proc/self/mem provide writes and
 * reads that really fail, so that errors can be told from the end of the data. What a count of 0
 * means differs between the copy functions.
 */
#include <unistd.h>

#include "TestSupport.h"
#include "Variants.h"
#include "iZRLBuffers.h"
#include "iZRLStreams.h"

// The second term keeps the pattern from repeating every 256 bytes: byte 256 is 1, while byte 0 is
// 0. A block copied twice or out of order therefore shows.
static TBytes Seq(size_t n) {
  TBytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return b;
}

// Stops at the first zero byte, which is not included.
static TBytes StreamBytes(const char* s) { return TBytes(s, s + std::strlen(s)); }

// Records the chunk sizes asked of it, to show how the copy buffer grows.
class TRecordingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  // Notes the size asked for, not the size delivered, so a read cut short by the end of the data
  // is recorded in full.
  int32_t Read(void* buffer, int32_t count) override {
    asked.push_back(count);
    return TMemoryStream::Read(buffer, count);
  }
  std::vector<int32_t> asked;
};

TEST(ZRLStream, CopyAllOrACount) {
  TRecordingStream src(Seq(100000));
  TMemoryStream dst;
  // Count 0 means everything. The requests grow fourfold up to 65536; the first five cover 87296
  // bytes, and a sixth takes the remaining 12704.
  EXPECT_EQ(ZRLStream::Copy(&src, &dst, 0), 100000);
  EXPECT_EQ(dst.Bytes(), Seq(100000));
  EXPECT_EQ(std::vector<int32_t>(src.asked.begin(), src.asked.begin() + 6),
            (std::vector<int32_t>{256, 1024, 4096, 16384, 65536, 65536}));

  TRecordingStream src2(Seq(100000));
  TMemoryStream dst2;
  // With a count, the last request is cut to what is missing, 300 - 256 = 44, so the source is not
  // read beyond it.
  EXPECT_EQ(ZRLStream::Copy(&src2, &dst2, 300), 300);
  EXPECT_EQ(src2.Position(), 300);
  EXPECT_EQ(src2.asked, (std::vector<int32_t>{256, 44}));

  TRecordingStream small(Seq(1000));
  TMemoryStream dst3;
  EXPECT_EQ(ZRLStream::Copy(&small, &dst3, 10), 10);
  EXPECT_EQ(small.asked, (std::vector<int32_t>{10}));

  TMemoryStream empty, out;
  EXPECT_EQ(ZRLStream::Copy(&empty, &out, 0), 0);
  EXPECT_EQ(out.Size(), 0);
}

// A full disk takes nothing: the copy fails instead of answering the bytes
// it read as copied.
TEST(ZRLStream, CopyIntoAFullDiskFails) {
  TMemoryStream src(Seq(5000));
  // A device that refuses every write as if the disk were full.
  TFileStream full(u"/dev/full", fmOpenWrite);
  EXPECT_RAISES(ZRLStream::Copy(&src, &full, 0), EWriteError, SWriteError);
  TMemoryStream src2(Seq(5000));
  TReader r(src2);
  EXPECT_THROW(ZRLStream::CopyFromReader(&r, &full, 3000), EWriteError);
}

// A read the system refuses (the process's own memory at address 0 gives
// an I/O error) is the read error with its reason, while the true end of a
// file still reads as 0 bytes.
TEST(TFileStream, AFailedReadIsTheReadErrorNotTheEnd) {
  TFileStream mem(u"/proc/self/mem", fmOpenRead);
  char buf[16];
  EXPECT_RAISES(mem.Read(buf, 4), EReadError,
                u"Soubor /proc/self/mem nelze přečíst: Chyba vstupu nebo výstupu zařízení.");
  TMemoryStream copy;
  EXPECT_THROW(copy.CopyFrom(mem, 4), EReadError);
  // A failed read must not leave bytes of an unfilled buffer in the target.
  EXPECT_EQ(copy.Size(), 0);

  char path[] = "/tmp/olvar-eofXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "abc", 3), 3);
  close(fd);
  {
    TFileStream f(UTF8ToString(path), fmOpenRead);
    // Asking for more than the file has returns the three bytes without an error; only the next
    // read returns 0.
    EXPECT_EQ(f.Read(buf, 16), 3);
    EXPECT_EQ(f.Read(buf, 16), 0);
  }
  unlink(path);
}

TEST(ZRLStream, ReaderAndWriterCopies) {
  TMemoryStream src(Seq(5000)), dst;
  TReader r(src);
  // Here a count of 0 copies nothing, whereas for Copy and CopyToWriter it means the whole source.
  EXPECT_EQ(ZRLStream::CopyFromReader(&r, &dst, 0), 0);
  EXPECT_EQ(ZRLStream::CopyFromReader(&r, &dst, 3000), 3000);
  EXPECT_THROW(ZRLStream::CopyFromReader(&r, &dst, 3000), EReadError);  // only 2000 left

  TMemoryStream src2(Seq(5000)), dst2;
  TWriter w(dst2);
  EXPECT_EQ(ZRLStream::CopyToWriter(&src2, &w, 0), 5000);
  // Read while the writer still exists, so the copy must not leave data waiting in the writer.
  EXPECT_EQ(dst2.Bytes(), Seq(5000));
}

TEST(ZRLStream, Equal) {
  TMemoryStream a, b;
  EXPECT_TRUE(ZRLStream::Equal(&a, &b, 16));
  TBytes x = Seq(1000), y = x;
  // Changes one bit of the last byte. With blocks of 64 it lies in the last, partial block, as
  // 1000 = 15 * 64 + 40.
  y.back() ^= 1;
  TMemoryStream c(x), d(y), e(x), f(Seq(999));
  EXPECT_FALSE(ZRLStream::Equal(&c, &d, 64));
  // Uses c again after a comparison that read it, so the result must not depend on where that call
  // left the stream.
  EXPECT_TRUE(ZRLStream::Equal(&c, &e, 64));
  // The first 999 bytes are equal and only the length differs.
  EXPECT_FALSE(ZRLStream::Equal(&c, &f, 64));
}

TEST(ZRLStream, ReadAndWriteBytesKeepPosition) {
  TMemoryStream m(Seq(10));
  // Starts at the end to show that ReadBytes takes the whole stream whatever the position is, and
  // then restores it.
  m.Seek(0, soEnd);
  EXPECT_EQ(ZRLStream::ReadBytes(&m), Seq(10));
  EXPECT_EQ(m.Position(), 10);
  // Only two of the five bytes from offset 8 exist. With false the shorter result is returned,
  // with true it is an error, and the position stays at 10 either way.
  EXPECT_EQ(ZRLStream::ReadBytes(&m, 8, 5, false), TBytes({Seq(10)[8], Seq(10)[9]}));
  EXPECT_THROW(ZRLStream::ReadBytes(&m, 8, 5, true), EReadError);
  EXPECT_EQ(m.Position(), 10);
  ZRLStream::WriteBytes(&m, {});
  // Writes at the current position, which is the end here, so the size grows from 10 to 12.
  ZRLStream::WriteBytes(&m, StreamBytes("xy"));
  EXPECT_EQ(m.Size(), 12);
  EXPECT_THROW(ZRLStream::WriteBytes(nullptr, StreamBytes("x")), EAssertionFailed);
}

TEST(ZRLStream, TextsAndByteOrderMarks) {
  TMemoryStream m;
  ZRLStream::WriteString(&m, u"Žluť", 1250);
  EXPECT_EQ(m.Bytes(), TBytes({0x8E, 'l', 'u', 0x9D}));
  EXPECT_EQ(S8(ZRLStream::ReadString(&m, 1250)), "Žluť");
  // Rewrites the content in place: four bytes in 1250 become a longer UTF-8 text, and the position
  // ends up behind it.
  ZRLStream::ConvertEncoding(&m, 1250, 65001);
  EXPECT_EQ(S8(ZRLStream::ReadString(&m, 65001)), "Žluť");
  EXPECT_EQ(m.Position(), m.Size());

  bool le = true;
  TMemoryStream one(TBytes{0xFE}), be(TBytes{0xFE, 0xFF, 0x00, 0x41}), lit(TBytes{0xFF, 0xFE}), none(StreamBytes("ab"));
  // One byte cannot hold a mark, even if it is the first half of one.
  EXPECT_FALSE(ZRLStream::ContainsUTF16(&one, le));
  EXPECT_TRUE(ZRLStream::ContainsUTF16(&be, le));
  EXPECT_FALSE(le);
  EXPECT_TRUE(ZRLStream::ContainsUTF16(&lit, le));
  EXPECT_TRUE(le);
  // No mark is found, and the byte order variable is still true as before; it says something only
  // when the function returns true.
  EXPECT_FALSE(ZRLStream::ContainsUTF16(&none, le));
  EXPECT_TRUE(le);
}

TEST(ZRLBuffer, HexTexts) {
  EXPECT_EQ(S8(ZRLBuffer::BinToHex(TBytes{0x0A, 0x1B, 0xFF})), "0A1BFF");
  // A text is taken as its UTF-16 bytes in memory, low byte first, so "A" gives 4100.
  EXPECT_EQ(S8(ZRLBuffer::BinToHex(StringView(u"A"))), "4100");
  EXPECT_EQ(S8(ZRLBuffer::BinToHexAnsi("\x01\xFE")), "01FE");
  TBytes b;
  ZRLBuffer::HexToBin(u"0a1bFF", b);
  EXPECT_EQ(b, TBytes({0x0A, 0x1B, 0xFF}));
  // The digit left over from an odd length is dropped: "ABC" gives only AB.
  ZRLBuffer::HexToBin(u"ABC", b);
  EXPECT_EQ(b, TBytes({0xAB}));
  UnicodeString s;
  ZRLBuffer::HexToBin(u"41007E01", s);
  EXPECT_EQ(S8(s), "Až");
  AnsiString a;
  ZRLBuffer::HexToBinAnsi("4142", a);
  EXPECT_EQ(a, "AB");
  uint32_t v = 1;
  // The first pair is the lowest byte: 0A, 0B gives 0x0B0A. Missing upper bytes are zero, so an
  // empty text gives 0 and the old value does not remain.
  ZRLBuffer::HexToBin(u"0A0B", v);
  EXPECT_EQ(v, 0x0B0Au);
  ZRLBuffer::HexToBin(u"", v);
  EXPECT_EQ(v, 0u);
}

TEST(ZRLBuffer, HexErrors) {
  TBytes b;
  EXPECT_RAISES(ZRLBuffer::HexToBin(u"0G", b), ZRLBuffer::EHexadecimalConversion,
                u"Řetězec obsahuje neplatné hexadecimální znaky.");
  EXPECT_RAISES(ZRLBuffer::HexToBin(u"00G1", b), ZRLBuffer::EHexadecimalConversion,
                u"Řetězec obsahuje neplatné hexadecimální znaky.");
  uint8_t buf[3] = {9, 9, 9};
  // The buffer must have exactly the decoded size; one too large is refused too, before anything
  // is written to it.
  EXPECT_RAISES(ZRLBuffer::HexToBin(u"0011", buf, 3), ZRLBuffer::EHexadecimalConversion,
                u"Výstupní buffer není kompatibilní. Očekává se 2 bajtů, ale je 3.");
  EXPECT_EQ(buf[0], 9);
  uint32_t v;
  // Five bytes do not fit the four of the number, which is an error and not a silent cut.
  EXPECT_RAISES(ZRLBuffer::HexToBin(u"0102030405", v), ZRLBuffer::EHexadecimalConversion,
                u"Zakódované číslo má větší rozsah než cardinal.");
}

TEST(ZRLBytes, RangesSearchAndReplace) {
  const TBytes abc = StreamBytes("abc");
  EXPECT_EQ(ZRLBytes::Right(abc, 5), abc);
  EXPECT_EQ(ZRLBytes::Right(abc, 2), StreamBytes("bc"));
  EXPECT_EQ(ZRLBytes::Left(abc, 2), StreamBytes("ab"));
  EXPECT_TRUE(ZRLBytes::Copy(abc, 10, 2).empty());
  // A negative start is moved to 0 without shortening the count, so two bytes are still returned.
  EXPECT_EQ(ZRLBytes::Copy(abc, -3, 2), StreamBytes("ab"));
  EXPECT_TRUE(ZRLBytes::Copy(abc, 1, -1).empty());
  EXPECT_EQ(ZRLBytes::Pos(StreamBytes("bc"), abc), 1);
  EXPECT_EQ(ZRLBytes::Pos(StreamBytes("abcd"), abc), -1);
  EXPECT_EQ(ZRLBytes::Pos(StreamBytes("x"), abc), -1);
  // An empty pattern is never found, and ReplaceBytes likewise returns its input unchanged for
  // one.
  EXPECT_EQ(ZRLBytes::Pos({}, abc), -1);
  EXPECT_EQ(ZRLBytes::ReplaceBytes(StreamBytes("abab"), StreamBytes("ab"), StreamBytes("X")), StreamBytes("XX"));
  // Goes from the left without overlapping: the first two bytes become "b" and the single "a" left
  // over stays.
  EXPECT_EQ(ZRLBytes::ReplaceBytes(StreamBytes("aaa"), StreamBytes("aa"), StreamBytes("b")), StreamBytes("ba"));
  EXPECT_EQ(ZRLBytes::ReplaceBytes(StreamBytes("xab"), StreamBytes("ab"), {}), StreamBytes("x"));
  EXPECT_EQ(ZRLBytes::ReplaceBytes(abc, {}, StreamBytes("z")), abc);
}

TEST(ZRLBytes, JoinRepeatCompareAndOthers) {
  EXPECT_EQ(ZRLBytes::Add(StreamBytes("ab"), StreamBytes("c")), StreamBytes("abc"));
  EXPECT_EQ(ZRLBytes::AdRange({StreamBytes("a"), {}, StreamBytes("bc")}), StreamBytes("abc"));
  EXPECT_EQ(ZRLBytes::Dupe(StreamBytes("ab"), 3), StreamBytes("ababab"));
  EXPECT_TRUE(ZRLBytes::Dupe(StreamBytes("ab"), 0).empty());
  EXPECT_TRUE(ZRLBytes::Dupe({}, 3).empty());
  EXPECT_TRUE(ZRLBytes::Compare({}, TBytes{}));
  EXPECT_TRUE(ZRLBytes::Compare(StreamBytes("ab"), {'a', 'b'}));
  EXPECT_FALSE(ZRLBytes::Compare(StreamBytes("ab"), {'a'}));
  EXPECT_TRUE(ZRLBytes::Random(0).empty());
  TBytes r = ZRLBytes::Random(5000);
  EXPECT_EQ(r.size(), 5000u);
  // The value 255 is never produced. If all 256 values were equally likely, about 20 of the 5000
  // bytes would have it, so finding none is hardly chance.
  EXPECT_EQ(std::count(r.begin(), r.end(), 255), 0);
  EXPECT_TRUE(ZRLBytes::PointerToBytes(nullptr).empty());
  int x;
  TBytes p = ZRLBytes::PointerToBytes(&x);
  uintptr_t back = 0;
  // The lowest byte comes first, so the address is put together from the last of its eight bytes
  // down.
  for (int i = 7; i >= 0; --i) back = back << 8 | p[i];
  EXPECT_EQ(back, reinterpret_cast<uintptr_t>(&x));
  // A null pointer is accepted as long as the count is zero or negative; only a positive count
  // raises.
  EXPECT_TRUE(ZRLBytes::Copy(nullptr, 0).empty());
  EXPECT_TRUE(ZRLBytes::Copy(nullptr, -5).empty());
  EXPECT_RAISES(ZRLBytes::Copy(nullptr, 2), ZRLBytes::EZRLBytes, u"Cannot copy nil data!");
  EXPECT_EQ(ZRLBytes::Copy("ab", 2), StreamBytes("ab"));
  Variant v = ZRLBytes::ToVariant(StreamBytes("ab"));
  // The variant is an array counted from 0, so two bytes have the bounds 0 and 1.
  EXPECT_EQ(VarArrayLowBound(v, 1), 0);
  EXPECT_EQ(VarArrayHighBound(v, 1), 1);
}
