// Object identifiers: tests, comparison, increment and integer conversion.
#include <set>

#include "TestSupport.h"
#include "iOID.h"

TEST(CFxOID, EmptyValidSystem) {
  for (const char16_t* e : {u"", u"0000000000", u"          ", u"12345", u"00000000001"})
    EXPECT_TRUE(CFxOID::IsEmpty(e)) << S8(e);
  EXPECT_FALSE(CFxOID::IsEmpty(u"0000000001"));
  EXPECT_TRUE(CFxOID::IsValid(u"0000000000"));
  EXPECT_TRUE(CFxOID::IsValid(u"#000000001"));
  EXPECT_FALSE(CFxOID::IsValid(u"__________"));
  EXPECT_FALSE(CFxOID::IsValid(u"0000000~01"));
  EXPECT_FALSE(CFxOID::IsValid(u"00000000a1"));  // upper-case letters only
  EXPECT_TRUE(CFxOID::IsFull(CFxOID::Full()));
  EXPECT_TRUE(CFxOID::IsEmptyOrFull(u"__________"));
  EXPECT_TRUE(CFxOID::IsSystem(u"ABCDEFG001"));
  EXPECT_FALSE(CFxOID::IsSystem(u"~BCDEFG001"));
  EXPECT_FALSE(CFxOID::IsSystem(u"ABCDEF0"));
  EXPECT_TRUE(CFxOID::IsValid(u"1234567X01", u"X", u"01"));
  EXPECT_FALSE(CFxOID::IsValid(u"1234567X01", u"Y", u"01"));
  EXPECT_TRUE(CFxOID::IsValid(u"~X00000001", u"X", u"~~"));
  EXPECT_FALSE(CFxOID::IsValid(u"~X00000001", u"X", u"##"));
  EXPECT_EQ(S8(CFxOID::GetCorrectWhenEmpty(u"")), "0000000000");
  EXPECT_TRUE(CFxOID::IsZeroOrValidLength(u""));
  EXPECT_FALSE(CFxOID::IsZeroOrValidLength(u"123"));
}

TEST(CFxOID, Compare) {
  EXPECT_EQ(CFxOID::Compare(u"0000000000", u"1000000001"), -1);
  EXPECT_EQ(CFxOID::Compare(u"1000000001", u""), 1);
  EXPECT_LT(CFxOID::Compare(u"2000000001", u"1000000002"), 0);  // the site decides first
  EXPECT_GT(CFxOID::Compare(u"1000000002", u"2000000001"), 0);
  EXPECT_EQ(CFxOID::Compare(u"~000000001", u"Z000000001"), 1);
  EXPECT_LT(CFxOID::Compare(u"#000000009", u"~000000001"), 0);
  EXPECT_EQ(CFxOID::Compare(u"1100000001", u"1100000001"), 0);
}

TEST(CFxOID, Inc) {
  EXPECT_EQ(S8(CFxOID::Inc(u"Z000000001", 1, u"")), "0100000001");
  EXPECT_EQ(S8(CFxOID::Inc(u"9000000001", 1, u"")), "A000000001");
  EXPECT_EQ(S8(CFxOID::Inc(u"~00000000Z", 1, u"")), "~000000010");
  EXPECT_EQ(S8(CFxOID::Inc(u"0000000001", 3, u"")), "0010000001");
  EXPECT_EQ(S8(CFxOID::Inc(u"a000000001", 1, u"")), "0000000001");  // outside the alphabet: reset, no carry
  const char16_t* full = u"Byla dosažena maximální velikost OID.\r\nZapněte používání nového schématu pro generování "
                         u"identifikátorů v nastavení spojení v aplikaci Tarnik.";
  EXPECT_RAISES(CFxOID::Inc(u"ZZZZZZZ001", 1, u""), EOID, full);
  EXPECT_RAISES(CFxOID::Inc(u"~AZZZZZZZZ", 1, u"A"), EOID,
                u"Byla dosažena maximální velikost OID v daném rozsahu.\r\nPoužíjte nový rozsah pomocí změny OID "
                u"infix pro generování ID v nastavení spojení v aplikaci Tarnik.");
  EXPECT_RAISES(CFxOID::Inc(u"~ZZZZZZZZZ", 1, u""), EOID,
                u"Byla dosažena maximální velikost OID.\r\nKontaktujte výrobce systému.");
  EXPECT_RAISES(CFxOID::Inc(u"abc", 0, u""), EOID, u"Out of range (Order 0)");  // order before length
  EXPECT_RAISES(CFxOID::Inc(u"abc", 1, u""), EOID, u"Wrong length (Length 3)");
  // Orders past the counter digits would edit the site or the infix.
  EXPECT_RAISES(CFxOID::Inc(u"0000000001", 8, u""), EOID, u"Out of range (Order 8)");
  EXPECT_RAISES(CFxOID::Inc(u"~A00000001", 9, u"A"), EOID, u"Out of range (Order 9)");
}

TEST(CFxOID, IntegerConversion) {
  EXPECT_EQ(S8(CFxOID::ToOID(35, u"AB")), "Z0000000AB");
  EXPECT_EQ(S8(CFxOID::ToOID(36, u"AB")), "01000000AB");
  EXPECT_EQ(S8(CFxOID::ToOID(37, u"01")), "1100000001");
  EXPECT_EQ(S8(CFxOID::ToOID(37, u"~~")), "~000000011");
  EXPECT_EQ(S8(CFxOID::ToOID(36, u"##")), "#000000010");
  EXPECT_EQ(S8(CFxOID::ToOID(0, u"##")), "#000000000");
  for (int64_t v : {int64_t(0), int64_t(35), int64_t(36), int64_t(37), int64_t(2821109907455)}) {
    EXPECT_EQ(CFxOID::ToInt(CFxOID::ToOID(v, u"01")), v);
    EXPECT_EQ(CFxOID::ToInt(CFxOID::ToOID(v, u"~~")), v);
  }
  EXPECT_EQ(CFxOID::ToInt(CFxOID::ToOID(101559956668415, u"##")), 101559956668415);
  // Values beyond the counter digits, and negative ones, are refused rather
  // than cut into an identifier another value already has.
  EXPECT_THROW(CFxOID::ToOID(2821109907456, u"01"), EOID);
  EXPECT_THROW(CFxOID::ToOID(101559956668416, u"~~"), EOID);
  EXPECT_THROW(CFxOID::ToOID(-1, u"01"), EOID);
  EXPECT_THROW(CFxOID::ToOID(1, u"0~"), EAssertionFailed);
}

TEST(CFxOID, RandomIdentifiers) {
  std::set<UnicodeString> seen;
  for (int i = 0; i < 50; ++i) {
    UnicodeString id = CFxOID::CreateRandomOIDInSite(u"01", u"~");
    EXPECT_TRUE(id.size() == 10 && id.substr(7) == u"~01") << S8(id);
    seen.insert(id);
  }
  EXPECT_GT(seen.size(), 45u);
  UnicodeString id = CFxOID::CreateRandomOID(nullptr);
  EXPECT_TRUE(CFxOID::IsValid(id, u"", u"01")) << S8(id);
  EXPECT_FALSE(CFxOID::IsEmpty(id));
}
