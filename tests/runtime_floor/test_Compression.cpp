/*
 * Packs and unpacks streams through the compression functions and checks the counts, the positions
 * and the behaviour on damaged input. The counts returned are of uncompressed bytes in both
 * directions. The functions work from the stream's current position, so packed data have to be
 * rewound before they are read.
 */
#include "TestSupport.h"
#include "iZRLZLibFunc.h"
#include "uZRLZLib.h"

// Repeats the first 21 bytes of the literal, so a shorter text is always the beginning of a longer
// one: Text(2000) equals the first 2000 bytes of Text(3000).
static TBytes Text(size_t n) {
  TBytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>("Příliš žluťoučký kůň "[i % 21]);
  return b;
}

TEST(ZRLZLib, LevelFromInteger) {
  struct Case {
    int in;
    ZRLZLib::TZRLZCompressionLevel out;
  };
  // Zero and below mean no compression, while numbers above 3 fall to fastest, not to the maximum.
  for (Case c : {Case{-5, ZRLZLib::zcNone}, Case{0, ZRLZLib::zcNone}, Case{1, ZRLZLib::zcFastest},
                 Case{2, ZRLZLib::zcDefault}, Case{3, ZRLZLib::zcMax}, Case{4, ZRLZLib::zcFastest},
                 Case{7, ZRLZLib::zcFastest}})
    EXPECT_EQ(ZRLZLib::ConvertZCompressionLevel(c.in), c.out) << c.in;
}

TEST(ZRLZLibFunc, EmptySourceGivesACompleteStream) {
  TMemoryStream src, dst;
  EXPECT_EQ(ZRLZLibFunc::Compress(&src, &dst, 0, 2), 0);
  EXPECT_EQ(dst.Bytes(), TBytes({0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
}

TEST(ZRLZLibFunc, RoundTripAtEveryLevel) {
  const TBytes data = Text(100000);
  // Goes past the known levels on both sides, as these must still give a readable stream. The
  // count 0 asks for the whole source.
  for (int level = -1; level <= 5; ++level) {
    TMemoryStream src(data), packed, unpacked;
    EXPECT_EQ(ZRLZLibFunc::Compress(&src, &packed, 0, level), 100000);
    packed.SetPosition(0);
    EXPECT_EQ(ZRLZLibFunc::Decompress(&packed, &unpacked, 0), 100000) << level;
    EXPECT_EQ(unpacked.Bytes(), data) << level;
  }
}

TEST(ZRLZLibFunc, LevelSevenIsFastest) {
  const TBytes data = Text(50000);
  TMemoryStream a(data), b(data), pa, pb;
  ZRLZLibFunc::Compress(&a, &pa, 0, 7);
  ZRLZLibFunc::Compress(&b, &pb, 0, 1);
  EXPECT_EQ(pa.Bytes(), pb.Bytes());
  EXPECT_EQ(pa.Bytes()[1], 0x01);  // header: fastest
}

TEST(ZRLZLibFunc, PartialCountsAndTrailingData) {
  TMemoryStream src(Text(1000)), packed, out;
  ZRLZLibFunc::Compress(&src, &packed, 0, 3);
  const int64_t end = packed.Size();
  packed.WriteBuffer("tail", 4);
  packed.SetPosition(0);
  // A limit stops the output at exactly 10 bytes, although 1000 are packed.
  EXPECT_EQ(ZRLZLibFunc::Decompress(&packed, &out, 10), 10);
  EXPECT_EQ(out.Size(), 10);
  // Reading the whole stream leaves the source right after the compressed data.
  packed.SetPosition(0);
  TMemoryStream all;
  EXPECT_EQ(ZRLZLibFunc::Decompress(&packed, &all, 0), 1000);
  // The four bytes of "tail" stay unread, so a caller can go on with whatever follows the packed
  // data.
  EXPECT_EQ(packed.Position(), end);
}

TEST(ZRLZLibFunc, ReaderAndWriterForms) {
  TMemoryStream src(Text(3000)), packed;
  TReader r(src);
  EXPECT_EQ(ZRLZLibFunc::CompressFromReader(&r, &packed, 2000, 2), 2000);
  packed.SetPosition(0);
  TMemoryStream out;
  TWriter w(out);
  // Only the 2000 bytes asked for were packed from the 3000, so unpacking everything gives 2000.
  EXPECT_EQ(ZRLZLibFunc::DecompressToWriter(&packed, &w, 0), 2000);
  EXPECT_EQ(out.Bytes(), Text(2000));
}

TEST(ZRLZLibFunc, DamagedInputRaisesAndKeepsWhatWasWritten) {
  TMemoryStream src(Text(200000)), packed;
  ZRLZLibFunc::Compress(&src, &packed, 0, 0);  // stored blocks: damage shows late
  TBytes bytes = packed.Bytes();
  bytes.resize(bytes.size() / 2);
  TMemoryStream cut(bytes), out;
  // Output written before the damage is met stays in the target; a caller that wants all or
  // nothing has to discard it.
  EXPECT_THROW(ZRLZLibFunc::Decompress(&cut, &out, 0), EZDecompressionError);
  EXPECT_GT(out.Size(), 0);
  TMemoryStream junk(TBytes{'n', 'o', 't', 'z', 'l', 'i', 'b'}), out2;
  EXPECT_THROW(ZRLZLibFunc::Decompress(&junk, &out2, 0), EZDecompressionError);
}

TEST(TZRLZDecompressionStream, SeekBackOneAnswersZero) {
  TMemoryStream src(Text(500)), packed;
  ZRLZLibFunc::Compress(&src, &packed, 0, 2);
  packed.SetPosition(0);
  TZRLZDecompressionStream z(packed, 15);
  uint8_t buf[10];
  EXPECT_EQ(z.Read(buf, 10), 10);
  // Stepping back by one is a special case: it answers 0 and moves nothing, so the position is
  // still 10. A forward seek reads on to 15, and going to the beginning starts the unpacking
  // again. Other steps back raise, like the -5 from position 10 at the end.
  EXPECT_EQ(z.Seek(-1, soCurrent), 0);
  EXPECT_EQ(z.Position(), 10);
  EXPECT_EQ(z.Seek(5, soCurrent), 15);
  EXPECT_EQ(z.Seek(0, soBeginning), 0);
  EXPECT_EQ(z.Read(buf, 10), 10);
  EXPECT_EQ(buf[0], Text(1)[0]);
  EXPECT_THROW(z.Seek(-5, soCurrent), EZDecompressionError);
}
