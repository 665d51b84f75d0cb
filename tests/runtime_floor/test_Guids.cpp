/*
 * Checks the GUID helpers: the packed text of 26 characters, the braced text, the null and full
 * values, and the making of new GUIDs. Packing is compared with fixed texts and with a slow
 * bit-by-bit version written here, and unpacking must lead back to the same GUID. Bad input is
 * treated differently by form: a packed text of wrong length gives the null GUID, while a
 * malformed braced text raises an error.
 */
#include "ChildProcess.h"
#include "TestSupport.h"
#include "iZRLGuids.h"

#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

static const TGUID kExample = StringToGUID(u"{00112233-4455-6677-8899-AABBCCDDEEFF}");

// Packing reads the bytes as they lie in memory, so D1 starts with 33 22. Their bits begin 00110
// 01100 10001, that is 6, 12 and 17, written A, G, L.
TEST(ZRLGuid, PackedFormIsTheStoredKeyFormat) {
  EXPECT_EQ(kExample.D1, 0x00112233u);
  EXPECT_EQ(kExample.D4[7], 0xFF);
  EXPECT_EQ(S8(ZRLGuid::Pack(kExample)), "AGL1202PCLVQH24TPEXWTRJIZW");
  EXPECT_EQ(ZRLGuid::NullPacked(), UnicodeString(26, u'0'));
  // Ends in W because the last character has only three bits of the GUID: 11100 is 28, which is W.
  EXPECT_EQ(S8(ZRLGuid::FullPacked()), "ZZZZZZZZZZZZZZZZZZZZZZZZZW");
  EXPECT_EQ(ZRLGuid::Unpack(u"AGL1202PCLVQH24TPEXWTRJIZW"), kExample);
}

TEST(ZRLGuid, UnpackIsCaseInsensitiveAndLengthStrict) {
  EXPECT_EQ(ZRLGuid::Unpack(u"agl1202pclvqh24tpexwtrjizw"), kExample);
  // Lower case unpacks but does not count as valid, so the check is stricter than the conversion.
  EXPECT_FALSE(ZRLGuid::IsValidPackedGUID(u"agl1202pclvqh24tpexwtrjizw"));
  EXPECT_TRUE(ZRLGuid::IsValidPackedGUID(u"AGL1202PCLVQH24TPEXWTRJIZW"));
  // Lengths 0, 25 and 27, on both sides of the required 26.
  for (const UnicodeString& t : {UnicodeString(), UnicodeString(u"AGL1202PCLVQH24TPEXWTRJIZ"),
                                 UnicodeString(u"AGL1202PCLVQH24TPEXWTRJIZWA")}) {
    EXPECT_TRUE(ZRLGuid::Unpack(t).IsEmpty()) << t.size();
    EXPECT_TRUE(ZRLGuid::IsNull(StringView(t)));
  }
}

TEST(ZRLGuid, RoundTripOfRandomGuids) {
  for (int i = 0; i < 200; ++i) {
    TGUID g = ZRLGuid::CreateNew();
    UnicodeString p = ZRLGuid::Pack(g);
    ASSERT_TRUE(ZRLGuid::IsValidPackedGUID(p));
    ASSERT_EQ(ZRLGuid::Unpack(p), g);
    ASSERT_TRUE(ZRLGuid::Compare(g, StringView(p)));
    ASSERT_EQ(StringToGUID(GUIDToString(g)), g);
  }
  EXPECT_NE(ZRLGuid::CreateNew(), ZRLGuid::CreateNew());
}

// Both packings against the form's definition read bit by bit: the 128 bits
// of the bytes in memory order, five at a time from the top, the last
// character's two missing bits zero. Each single bit set, the null and the
// full GUID and many random ones.
TEST(ZRLGuid, PackIntoRoomEqualsPackedText) {
  // The index is the five-bit value: 0 to 5 are the digits, 6 to 31 the letters A to Z.
  static const char kAlphabet[] = "012345ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto byDefinition = [](const TGUID& g) {
    // One byte more than a GUID: 26 characters read 130 bits, and bits 128 and 129 come from this
    // zero byte.
    uint8_t b[17] = {};
    std::memcpy(b, &g, 16);
    std::string s;
    for (int c = 0; c < 26; ++c) {
      unsigned v = 0;
      // Takes the highest bit of each byte first. Bit 5, for example, is in byte 0 and is moved
      // down by 2.
      for (int bit = 5 * c; bit < 5 * c + 5; ++bit) v = v << 1 | ((b[bit / 8] >> (7 - bit % 8)) & 1);
      s += kAlphabet[v];
    }
    return s;
  };
  std::vector<TGUID> guids{ZRLGuid::Null, ZRLGuid::Full, kExample};
  for (int bit = 0; bit < 128; ++bit) {
    uint8_t b[16] = {};
    // Sets one bit, counted from the top: bit 9 gives 0x40 in byte 1.
    b[bit / 8] = static_cast<uint8_t>(0x80 >> bit % 8);
    TGUID g;
    std::memcpy(static_cast<void*>(&g), b, 16);
    guids.push_back(g);
  }
  for (int i = 0; i < 5000; ++i) guids.push_back(ZRLGuid::CreateNew());
  for (const TGUID& g : guids) {
    // Exactly 26 characters with no terminator, so the length is given when a string is made of
    // it.
    Char room[26];
    ZRLGuid::Pack(g, room);
    const std::string expected = byDefinition(g);
    ASSERT_EQ(S8(UnicodeString(room, 26)), expected) << S8(GUIDToString(g));
    ASSERT_EQ(S8(ZRLGuid::Pack(g)), expected);
  }
}

// Random bytes are taken from the kernel in blocks: a forked child must not
// make the GUIDs its parent makes next.
TEST(ZRLGuid, ForkedChildMakesOtherGuids) {
  (void)ZRLGuid::CreateNew();  // the parent's block is drawn
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = ZvForkQuietly();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const TGUID g = ZRLGuid::CreateNew();
    // Leaves by _exit so that the child neither goes on with the remaining tests nor flushes
    // output buffers copied from the parent.
    _exit(write(fds[1], &g, sizeof g) == sizeof g ? 0 : 1);
  }
  // With its own write end open, the parent would wait forever in read if the child ended without
  // writing.
  close(fds[1]);
  TGUID fromChild{};
  EXPECT_EQ(read(fds[0], &fromChild, sizeof fromChild), ssize_t(sizeof fromChild));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // Had the child gone on from the inherited random block, its first GUID would be the one the
  // parent makes now.
  EXPECT_NE(ZRLGuid::CreateNew(), fromChild);
}

TEST(ZRLGuid, BracedForm) {
  // UnpackEx accepts both the braced and the packed form.
  EXPECT_EQ(ZRLGuid::UnpackEx(u"{00112233-4455-6677-8899-AABBCCDDEEFF}"), ZRLGuid::UnpackEx(u"AGL1202PCLVQH24TPEXWTRJIZW"));
  EXPECT_EQ(S8(ZRLGuid::ToString(kExample)), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
  EXPECT_TRUE(ZRLGuid::IsValidGUID(u"{00112233-4455-6677-8899-aabbccddeeff}"));
  EXPECT_FALSE(ZRLGuid::IsValidGUID(u"00112233-4455-6677-8899-AABBCCDDEEFF"));
  EXPECT_FALSE(ZRLGuid::IsValidGUID(u"{00112233-4455-6677-8899-AABBCCDDEEFG}"));
  EXPECT_EQ(ZRLGuid::ToGuid(u"{00112233-4455-6677-8899-aabbccddeeff}"), kExample);
  EXPECT_RAISES(ZRLGuid::ToGuid(u"{bad}"), EConvertError, u"'{bad}' is not a valid GUID value");
  // Has the right length and braces but a dash in place of a hex digit, and raises instead of
  // giving the null GUID.
  EXPECT_RAISES(ZRLGuid::UnpackEx(u"{00112233-4455-6677-8899-AABBCCDDEEF-}"), EConvertError,
                u"'{00112233-4455-6677-8899-AABBCCDDEEF-}' is not a valid GUID value");
}

TEST(ZRLGuid, NullAndFull) {
  EXPECT_TRUE(ZRLGuid::IsNull(ZRLGuid::Null));
  EXPECT_TRUE(ZRLGuid::IsFull(StringView(u"ZZZZZZZZZZZZZZZZZZZZZZZZZW")));
  EXPECT_TRUE(ZRLGuid::IsNullOrFull(ZRLGuid::Full));
  EXPECT_FALSE(ZRLGuid::IsNullOrFull(kExample));
}
