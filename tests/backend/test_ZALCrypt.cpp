// Hash adapter: CRC-32, digests, the scrambler and scrambled passwords.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "TestSupport.h"
#include "iZALCrypt.h"
#include "iZRLBuffers.h"
#include "ujwt.h"

namespace {
UnicodeString Hex(const TBytes& b) { return ZRLBuffer::BinToHex(b); }
}  // namespace

TEST(ZALCRC32, CheckValuesAndContinuation) {
  const char* digits = "123456789";
  EXPECT_EQ(ZALCRC32::Calc(digits, 9), 0xCBF43926u);
  EXPECT_EQ(ZALCRC32::Calc(TBytes(digits, digits + 9)), 0xCBF43926u);
  // One character: its two UTF-16LE bytes 31 00.
  EXPECT_EQ(ZALCRC32::Calc(UnicodeString(u"1")), 0x8784154Du);
  EXPECT_EQ(ZALCRC32::Calc(TBytes{0x31, 0x00}), 0x8784154Du);

  // CalcEx takes and returns the running value without the final inversion, so a calculation can
  // go on over several pieces. The caller starts with all bits set and inverts the last result.
  uint32_t first = ZALCRC32::CalcEx(digits, 4, 0xFFFFFFFFu);
  EXPECT_EQ(~ZALCRC32::CalcEx(digits + 4, 5, first), 0xCBF43926u);
  // This variant does the final inversion itself, so its result is compared without the ~.
  EXPECT_EQ(ZALCRC32::CalcSameAsPHP(digits, 9, 0xFFFFFFFFu), 0xCBF43926u);

  TBytes big(32769, 7);
  // 32768 bytes is the largest length accepted; one more raises a range error.
  EXPECT_NO_THROW(ZALCRC32::CalcSameAsPHP(big.data(), 32768, 0xFFFFFFFFu));
  EXPECT_THROW(ZALCRC32::CalcSameAsPHP(big.data(), 32769, 0xFFFFFFFFu), ERangeError);
}

TEST(ZALShaHash, DigestsOfAbc) {
  struct {
    TShaHashAlgoritm alg;
    const char16_t* hex;
  } cases[] = {
      {aMD5, u"900150983CD24FB0D6963F7D28E17F72"},
      {aSHA1, u"A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {aSHA256, u"BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
      {aSHA3_256, u"3A985DA74FE225B2045C172D6BD390BD855F086E3E9D525B46BFE24511431532"},
  };
  for (auto& c : cases) EXPECT_EQ(S8(Hex(ZALShaHash::HashOfString(u"abc", c.alg))), S8(c.hex)) << int(c.alg);
  // Indexed by the enumeration value, so the order here must follow TShaHashAlgoritm: SHA-1 with
  // 20 bytes is first and MD5 with 16 is fifth.
  size_t lengths[] = {20, 32, 48, 64, 16, 28, 32, 48, 64};
  for (int a = aSHA1; a <= aSHA3_512; ++a)
    EXPECT_EQ(ZALShaHash::HashOfBytes({}, static_cast<TShaHashAlgoritm>(a)).size(), lengths[a]);
}

TEST(ZALShaHash, StreamsFromTheStartInChunks) {
  TBytes data(200000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  TMemoryStream s(data);
  // The stream is left at its end on purpose. Hashing from the current position would give the
  // digest of no data.
  s.Seek(0, soEnd);
  EXPECT_EQ(ZALShaHash::HashOfStream(s, aSHA256), ZALShaHash::HashOfBytes(data, aSHA256));
  // Exactly one chunk: the empty read after it ends the loop.
  TBytes chunk(ZALShaHash::BufferSize, 1);
  TMemoryStream c(chunk);
  EXPECT_EQ(ZALShaHash::HashOfStream(c, aSHA1), ZALShaHash::HashOfBytes(chunk, aSHA1));
}

TEST(ZALShaHash, AStreamThatArrivesInPiecesIsHashedToItsEnd) {
  // A named pipe whose writer pauses after its first piece: the first read
  // gives that piece alone.
  char dir[] = "/tmp/olvar-hash-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  const std::string fifo = std::string(dir) + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  TBytes data(150000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13 + 5);
  // Opening a named pipe waits until the other side is opened too, so writer and reader need
  // separate threads.
  std::thread writer([&] {
    // A reader that stops early must fail the compare, not end the program.
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGPIPE);
    // With the signal blocked in this thread, a write to a closed pipe returns an error and the
    // loop below ends.
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    ssize_t first = ::write(fd, data.data(), 1000);
    // The pause lets the reader receive the first 1000 bytes alone. A loop that took any read
    // shorter than its buffer for the end would hash just those.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One write may accept only part of the data, so the loop goes on from the number of bytes
    // actually written.
    for (size_t at = first > 0 ? size_t(first) : 0; at < data.size();) {
      ssize_t n = ::write(fd, data.data() + at, data.size() - at);
      if (n <= 0) break;
      at += size_t(n);
    }
    ::close(fd);
  });
  TBytes digest;
  {
    // The stream is closed at the end of this block, before the join. If hashing stopped early,
    // the writer could be waiting on a full pipe, and only closing the reading side would let it
    // finish.
    TFileStream s(UTF8ToString(fifo), fmOpenRead);
    digest = ZALShaHash::HashOfStream(s, aSHA256);
  }
  writer.join();
  ::unlink(fifo.c_str());
  ::rmdir(dir);
  EXPECT_EQ(S8(Hex(digest)), S8(Hex(ZALShaHash::HashOfBytes(data, aSHA256))));
}

TEST(ZALShaHash, UnsupportedAlgorithms) {
  // The number in the message is the value of the enumeration, also for a value such as 40 that
  // has no name.
  EXPECT_RAISES(ZALShaHash::HashOfBytes({1}, aHMAC_SHA256), EZALShaHash, u"Nepodporovaný algoritmus(9)");
  EXPECT_RAISES(ZALShaHash::HashOfBytes({1}, aHMAC_SHA512), EZALShaHash, u"Nepodporovaný algoritmus(10)");
  EXPECT_RAISES(ZALShaHash::HashOfBytes({1}, static_cast<TShaHashAlgoritm>(40)), EZALShaHash,
                u"Nepodporovaný algoritmus(40)");
}

TEST(ZALCrypt, RoundTrips) {
  // The fixed seed makes every run use the same bytes.
  std::mt19937 gen(5);
  for (size_t n : {0, 1, 2, 17, 1000}) {
    TBytes x(n);
    for (auto& b : x) b = static_cast<uint8_t>(gen());
    TBytes e = ZALCrypt::Encrypt(x);
    // The scrambled form is one byte longer than its input, so even empty input gives one byte.
    // Decrypt still accepts an array with no bytes and returns it empty.
    EXPECT_EQ(e.size(), n + 1);
    EXPECT_EQ(ZALCrypt::Decrypt(e), x);
  }
  EXPECT_TRUE(ZALCrypt::Decrypt({}).empty());
}

TEST(ZALPassword, ScrambleAndVerify) {
  // Even an empty password gives 5 bytes, written as 10 hex digits. The five letters of the next
  // one add 10 more digits.
  EXPECT_EQ(ZALPassword::Scramble(u"").size(), 10u);
  UnicodeString h = ZALPassword::Scramble(u"heslo");
  EXPECT_EQ(h.size(), 20u);
  for (Char c : h) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
  UnicodeString p = u"Žluťoučký kůň";
  EXPECT_EQ(S8(ZALPassword::Unscramble(ZALPassword::Scramble(p))), S8(p));
  UnicodeString a = ZALPassword::Scramble(u"heslo"), b = ZALPassword::Scramble(u"heslo");
  // Scrambling the same password twice gives different texts, so two scrambled forms must be
  // compared with Verify and never as strings.
  EXPECT_NE(a, b);
  EXPECT_TRUE(ZALPassword::Verify(a, b));
  EXPECT_FALSE(ZALPassword::Verify(a, ZALPassword::Scramble(u"Heslo")));
  EXPECT_FALSE(ZALPassword::Verify(a, ZALPassword::Scramble(u"hesl")));
  // Two bytes are fewer than the 5 an empty password takes. Such input gives an empty text and
  // raises nothing.
  EXPECT_EQ(ZALPassword::Unscramble(u"0A0B"), u"");
  EXPECT_EQ(ZALPassword::Unscramble(ZALPassword::Scramble(u"")), u"");
}

TEST(ZALRandomChars, DigitsAndCapitals) {
  // With 500 characters, one from outside the two allowed ranges is likely to show up if the
  // generator can produce it.
  UnicodeString r = ZALRandomChars(500);
  ASSERT_EQ(r.size(), 500u);
  for (Char c : r) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'));
}

TEST(TZALVerification, ThreeConstructors) {
  EXPECT_FALSE(TZALVerification::New().fIsVerified);
  auto v = TZALVerification::New(true, u"iss", u"login", prpAccess, 1.5, 2.5);
  EXPECT_TRUE(v.fIsVerified);
  EXPECT_EQ(v.fLogin, u"login");
  EXPECT_EQ(v.fExpiration, 2.5);
  EXPECT_TRUE(v.fError.empty());
  // A verification made from an exception is never verified, and its error text is the class name,
  // a space and the message.
  auto e = TZALVerification::New(EConvertError(u"bad"));
  EXPECT_FALSE(e.fIsVerified);
  EXPECT_EQ(S8(e.fError), "EConvertError bad");
  EXPECT_EQ(ZALJWTPurposeText(prpRefresh), u"rt");
}
