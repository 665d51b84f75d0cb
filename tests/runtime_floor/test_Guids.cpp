#include "TestSupport.h"
#include "iZRLGuids.h"

#include <sys/wait.h>
#include <unistd.h>

static const TGUID kExample = StringToGUID(u"{00112233-4455-6677-8899-AABBCCDDEEFF}");

TEST(ZRLGuid, PackedFormIsTheStoredKeyFormat) {
  EXPECT_EQ(kExample.D1, 0x00112233u);
  EXPECT_EQ(kExample.D4[7], 0xFF);
  EXPECT_EQ(S8(ZRLGuid::Pack(kExample)), "AGL1202PCLVQH24TPEXWTRJIZW");
  EXPECT_EQ(ZRLGuid::NullPacked(), UnicodeString(26, u'0'));
  EXPECT_EQ(S8(ZRLGuid::FullPacked()), "ZZZZZZZZZZZZZZZZZZZZZZZZZW");
  EXPECT_EQ(ZRLGuid::Unpack(u"AGL1202PCLVQH24TPEXWTRJIZW"), kExample);
}

TEST(ZRLGuid, UnpackIsCaseInsensitiveAndLengthStrict) {
  EXPECT_EQ(ZRLGuid::Unpack(u"agl1202pclvqh24tpexwtrjizw"), kExample);
  EXPECT_FALSE(ZRLGuid::IsValidPackedGUID(u"agl1202pclvqh24tpexwtrjizw"));
  EXPECT_TRUE(ZRLGuid::IsValidPackedGUID(u"AGL1202PCLVQH24TPEXWTRJIZW"));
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

// Random bytes are taken from the kernel in blocks: a forked child must not
// make the GUIDs its parent makes next.
TEST(ZRLGuid, ForkedChildMakesOtherGuids) {
  (void)ZRLGuid::CreateNew();  // the parent's block is drawn
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const TGUID g = ZRLGuid::CreateNew();
    _exit(write(fds[1], &g, sizeof g) == sizeof g ? 0 : 1);
  }
  close(fds[1]);
  TGUID fromChild{};
  EXPECT_EQ(read(fds[0], &fromChild, sizeof fromChild), ssize_t(sizeof fromChild));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_NE(ZRLGuid::CreateNew(), fromChild);
}

TEST(ZRLGuid, BracedForm) {
  EXPECT_EQ(ZRLGuid::UnpackEx(u"{00112233-4455-6677-8899-AABBCCDDEEFF}"), ZRLGuid::UnpackEx(u"AGL1202PCLVQH24TPEXWTRJIZW"));
  EXPECT_EQ(S8(ZRLGuid::ToString(kExample)), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
  EXPECT_TRUE(ZRLGuid::IsValidGUID(u"{00112233-4455-6677-8899-aabbccddeeff}"));
  EXPECT_FALSE(ZRLGuid::IsValidGUID(u"00112233-4455-6677-8899-AABBCCDDEEFF"));
  EXPECT_FALSE(ZRLGuid::IsValidGUID(u"{00112233-4455-6677-8899-AABBCCDDEEFG}"));
  EXPECT_EQ(ZRLGuid::ToGuid(u"{00112233-4455-6677-8899-aabbccddeeff}"), kExample);
  EXPECT_RAISES(ZRLGuid::ToGuid(u"{bad}"), EConvertError, u"'{bad}' is not a valid GUID value");
  EXPECT_RAISES(ZRLGuid::UnpackEx(u"{00112233-4455-6677-8899-AABBCCDDEEF-}"), EConvertError,
                u"'{00112233-4455-6677-8899-AABBCCDDEEF-}' is not a valid GUID value");
}

TEST(ZRLGuid, NullAndFull) {
  EXPECT_TRUE(ZRLGuid::IsNull(ZRLGuid::Null));
  EXPECT_TRUE(ZRLGuid::IsFull(StringView(u"ZZZZZZZZZZZZZZZZZZZZZZZZZW")));
  EXPECT_TRUE(ZRLGuid::IsNullOrFull(ZRLGuid::Full));
  EXPECT_FALSE(ZRLGuid::IsNullOrFull(kExample));
}
