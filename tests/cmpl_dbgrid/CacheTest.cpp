// The result cache of a computed column on its own: the ring, the hash
// chains, the three lookup states, changes and clearing.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "uZvDBGrid.h"

namespace {

// Sets Data alone; the other members keep what a default-constructed result gives them, which is
// enough because the tests read back nothing else.
TZvEvalDisplayResult Text(const UnicodeString& AData) {
  TZvEvalDisplayResult r;
  r.Data = AData;
  return r;
}

// Pads to ten characters, so 7 becomes "0000000007". Small numbers all begin with "000", and the
// hash takes only three characters, so these identifiers share one chain for a given sub-key.
// Tests built on them therefore exercise long chains. The number must be non-negative for a plain
// zero-padded result.
UnicodeString Oid(int i) {
  UnicodeString s = IntToStr(i);
  return UnicodeString(10 - s.size(), u'0') + s;
}

// Keeps only the text of the result; the state comes back through AFound. An empty text alone does
// not prove a miss, so callers check the state too.
UnicodeString Lookup(TZvQREvResultCache& c, const UnicodeString& AOID, int AVersion, int ASubKey,
                     TQREvResultCacheFoundState& AFound) {
  return c.ValueResultOf(AOID, AVersion, ASubKey, AFound).Data;
}

// Every chain ends, and every slot stands in at most one chain once.
void ExpectChainsSound(const TZvQREvResultCache& c) {
  // One set serves all buckets, so a slot linked into two chains is caught as well as a chain that
  // loops back. The failed assertion returns from the helper, which is what ends the walk on a
  // looping chain.
  std::set<const TQREvResultCacheItem*> seen;
  for (int b = 0; b < c.Size(); ++b)
    for (const TQREvResultCacheItem* i = c.Bucket(b); i; i = i->Next) {
      ASSERT_TRUE(seen.insert(i).second) << "slot linked twice (bucket " << b << ")";
      // Recomputes the bucket from the key now in the slot. A slot that took a new key while still
      // linked under its old one shows up here.
      ASSERT_EQ(c.HashKey(i->Key, i->SubKey), b) << "slot in a foreign chain";
    }
}

TEST(ZvQREvResultCache, HashKeys) {
  TZvQREvResultCache c(150);
  struct Case {
    UnicodeString oid;
    int subKey;
    int bucket;
  };
  // With 0xE9 as the first character the top bit of the packed value is set, so it would be
  // negative as a signed 32-bit number. Shifting 0xE9424301 right once gives 0x74A12180, and that
  // modulo 150 is bucket 78.
  const uint32_t accented = ((0xE9u << 24) | (u'B' << 16) | (u'C' << 8) | 1u) >> 1;
  const Case cases[] = {
      {u"ABC", 1, 19},                                   // 0x41424301 mod 150
      {u"ABC0000007", 1, 19},                            // only three characters count
      {u"ABC", 0x101, 19},                               // only the sub-key's low byte
      {u"\u00e9BC", 1, static_cast<int>(accented % 150)},  // negative: shifted once
      {u"\u01e9BC", 1, static_cast<int>(accented % 150)},  // only the low byte of a character
      {u"AB", 2, 0},
      {u"", 0, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(c.HashKey(k.oid, k.subKey), k.bucket) << S8(k.oid);
  // The short identifiers work all the same.
  c.AddResult(u"AB", 1, 0, Text(u"short"));
  // Both keys have fewer than three characters and go to bucket 0. The later one is linked at the
  // head, which is why "AB" is expected second in the chain below.
  c.AddResult(u"A", 1, 0, Text(u"shorter"));
  TQREvResultCacheFoundState found;
  EXPECT_EQ(Lookup(c, u"AB", 1, 0, found), u"short");
  EXPECT_EQ(found, cfsValid);
  EXPECT_EQ(Lookup(c, u"A", 1, 0, found), u"shorter");
  EXPECT_EQ(c.Bucket(0)->Next->Key, u"AB") << "both in bucket 0";
}

TEST(ZvQREvResultCache, RingOverwritesTheOldest) {
  TZvQREvResultCache c(150);
  EXPECT_EQ(c.Newest(), -1);
  EXPECT_TRUE(c.IsClear());
  // Fills all 150 slots without overwriting. Every key starts with "000", so the whole ring hangs
  // in a single chain.
  for (int i = 1; i <= 150; ++i) c.AddResult(Oid(i), 1, 0, Text(IntToStr(i)));
  TQREvResultCacheFoundState found;
  EXPECT_EQ(Lookup(c, Oid(1), 1, 0, found), u"1");
  EXPECT_EQ(found, cfsValid);
  c.AddResult(Oid(151), 1, 0, Text(u"151"));
  EXPECT_EQ(c.Newest(), 0);
  EXPECT_EQ(c.Slot(0)->Key, Oid(151));
  Lookup(c, Oid(1), 1, 0, found);
  EXPECT_EQ(found, cfsNotFound) << "the first addition was overwritten";
  // All other entries must survive the overwriting: a wrong unlink of the oldest slot would cut
  // off its neighbours in the shared chain, not just lose one key.
  for (int i = 2; i <= 151; ++i) {
    EXPECT_EQ(Lookup(c, Oid(i), 1, 0, found), IntToStr(i));
    EXPECT_EQ(found, cfsValid) << i;
  }
  ExpectChainsSound(c);
}

TEST(ZvQREvResultCache, KeysSharingAChain) {
  TZvQREvResultCache c(150);
  c.AddResult(u"ABC0000001", 1, 0, Text(u"one"));
  c.AddResult(u"ABC0000002", 1, 0, Text(u"two"));
  // The version is no part of the hash, so this entry lands in the same chain as version 1 and is
  // told apart only when the keys are compared.
  c.AddResult(u"ABC0000001", 2, 0, Text(u"one, version 2"));
  c.AddResult(u"ABC0000001", 1, 2, Text(u"one, colour"));
  // A condition is kept under sub-key 1, next to the result under sub-key 0. The sub-key's low
  // byte enters the hash, so with 150 buckets the result is in bucket 18 and the condition in 19.
  c.AddCondition(u"ABC0000001", 1, ZvECRTrue);
  ASSERT_EQ(c.HashKey(u"ABC0000001", 0), c.HashKey(u"ABC0000002", 0));
  struct Case {
    UnicodeString oid;
    int version, subKey;
    UnicodeString data;
    TQREvResultCacheFoundState found;
  };
  const Case cases[] = {
      {u"ABC0000001", 1, 0, u"one", cfsValid},
      {u"ABC0000002", 1, 0, u"two", cfsValid},
      {u"ABC0000001", 2, 0, u"one, version 2", cfsValid},
      {u"ABC0000001", 1, 2, u"one, colour", cfsValid},
      {u"ABC0000003", 1, 0, u"", cfsNotFound},
      {u"ABC0000002", 2, 0, u"", cfsNotFound},
      {u"abc0000001", 1, 0, u"", cfsNotFound},  // compared exactly
  };
  for (const Case& k : cases) {
    TQREvResultCacheFoundState found;
    EXPECT_EQ(Lookup(c, k.oid, k.version, k.subKey, found), k.data) << S8(k.oid) << " v" << k.version;
    EXPECT_EQ(found, k.found) << S8(k.oid) << " v" << k.version << " s" << k.subKey;
  }
  TQREvResultCacheFoundState found;
  EXPECT_EQ(c.ValueConditionOf(u"ABC0000001", 1, found), ZvECRTrue);
  EXPECT_EQ(found, cfsValid);
  // A missing condition reads as ZvECRFalse, the same as a real negative answer; only the found
  // state separates the two.
  EXPECT_EQ(c.ValueConditionOf(u"ABC0000002", 1, found), ZvECRFalse);
  EXPECT_EQ(found, cfsNotFound);
  ExpectChainsSound(c);
}

TEST(ZvQREvResultCache, InvalidEntriesAndChanges) {
  TZvQREvResultCache c(10);
  c.AddResult(Oid(1), 3, 0, Text(u"old"));
  c.AddCondition(Oid(1), 3, ZvECRTrue);
  EXPECT_TRUE(c.GetIsValid(Oid(1), 3, 0));
  c.SetIsValid(Oid(1), 3, 0, false);
  // Sub-key 1 addresses the condition added above. Result and condition have separate validity, so
  // each must be invalidated by itself.
  c.SetIsValid(Oid(1), 3, 1, false);
  c.SetIsValid(Oid(9), 3, 0, false);  // absent: ignored
  EXPECT_FALSE(c.GetIsValid(Oid(1), 3, 0));
  EXPECT_FALSE(c.GetIsValid(Oid(9), 3, 0));
  TQREvResultCacheFoundState found;
  EXPECT_EQ(Lookup(c, Oid(1), 3, 0, found), u"old") << "the stale value";
  EXPECT_EQ(found, cfsNotValid);
  EXPECT_EQ(c.ValueConditionOf(Oid(1), 3, found), ZvECRTrue);
  EXPECT_EQ(found, cfsNotValid);

  // Changing an entry rewrites it in place and also makes it valid again, with no separate
  // SetIsValid call.
  c.ChangeValueResult(Oid(1), 3, 0, Text(u"new"));
  c.ChangeValueCondition(Oid(1), 3, ZvECRError);
  EXPECT_EQ(Lookup(c, Oid(1), 3, 0, found), u"new");
  EXPECT_EQ(found, cfsValid);
  EXPECT_EQ(c.ValueConditionOf(Oid(1), 3, found), ZvECRError);
  EXPECT_EQ(found, cfsValid);
  EXPECT_EQ(c.Newest(), 1) << "changes take no slot";

  // Two ways to miss: an identifier that was never added, and a known one under another version.
  // Each lambda has its own type, so both are wrapped in std::function to fit one initializer
  // list.
  for (auto change : {std::function<void()>([&] { c.ChangeValueCondition(Oid(2), 3, ZvECRTrue); }),
                      std::function<void()>([&] { c.ChangeValueResult(Oid(1), 4, 0, Text(u"x")); })}) {
    try {
      change();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(UnicodeString(e.Message()), u"Hodnota v cachi nenalezena");
    }
  }
}

TEST(ZvQREvResultCache, Clear) {
  TZvQREvResultCache c(5);
  // Seven additions into five slots, so the ring has already wrapped and Newest stands at 1 when
  // Clear is called.
  for (int i = 1; i <= 7; ++i) c.AddResult(Oid(i), 1, 0, Text(IntToStr(i)));
  c.Clear();
  EXPECT_TRUE(c.IsClear());
  EXPECT_EQ(c.Newest(), -1);
  TQREvResultCacheFoundState found;
  for (int i = 1; i <= 7; ++i) {
    Lookup(c, Oid(i), 1, 0, found);
    EXPECT_EQ(found, cfsNotFound) << i;
  }
  for (int s = 0; s < 5; ++s) {
    // A cleared slot carries a placeholder key made of ten zeros, which is also a possible
    // identifier. Whether a slot is in use can therefore not be told from its key.
    EXPECT_EQ(c.Slot(s)->Key, u"0000000000");
    EXPECT_EQ(c.Slot(s)->Value_R.Data, u"?????");
    EXPECT_EQ(c.Bucket(s), nullptr);
  }
  c.Clear();  // already clear: nothing happens
  EXPECT_TRUE(c.IsClear());
  c.AddResult(Oid(8), 1, 0, Text(u"8"));
  EXPECT_EQ(c.Newest(), 0) << "the next addition takes slot 0";
  EXPECT_FALSE(c.IsClear());
  EXPECT_EQ(Lookup(c, Oid(8), 1, 0, found), u"8");
  ExpectChainsSound(c);
}

// Reusing a slot for the key it already holds, a key added twice, and the
// identifier that reads like an empty slot: the chains stay sound.
TEST(ZvQREvResultCache, ReusedSlotsKeepTheChains) {
  TZvQREvResultCache c(2);
  c.AddResult(u"ABC0000001", 1, 0, Text(u"a"));
  c.AddResult(u"ABC0000002", 1, 0, Text(u"b"));
  // The slot must leave its chain before it is linked again. Linking it twice at the head could
  // make its Next point to itself.
  c.AddResult(u"ABC0000001", 1, 0, Text(u"a2"));  // wraps into the slot holding it
  TQREvResultCacheFoundState found;
  EXPECT_EQ(Lookup(c, u"ABC0000001", 1, 0, found), u"a2");
  EXPECT_EQ(Lookup(c, u"ABC0000002", 1, 0, found), u"b");
  EXPECT_EQ(found, cfsValid);
  ExpectChainsSound(c);

  TZvQREvResultCache d(3);
  d.AddResult(Oid(1), 1, 0, Text(u"first"));
  // Adding does not search for an existing key, so slots 0 and 1 now both hold Oid(1) until the
  // ring comes round.
  d.AddResult(Oid(1), 1, 0, Text(u"second"));  // the same key in another slot
  d.AddResult(Oid(2), 1, 0, Text(u"x"));
  d.AddResult(Oid(3), 1, 0, Text(u"y"));  // reuses the first slot
  ExpectChainsSound(d);
  // The fourth addition took slot 0, so exactly that slot had to be unlinked. Removing by key
  // could have dropped "second" in its place.
  EXPECT_EQ(Lookup(d, Oid(1), 1, 0, found), u"second");
  EXPECT_EQ(found, cfsValid);

  TZvQREvResultCache e(2);
  e.AddResult(u"0000000000", 1, 0, Text(u"inserted row"));
  EXPECT_EQ(Lookup(e, u"0000000000", 1, 0, found), u"inserted row");
  EXPECT_EQ(found, cfsValid);
  e.AddResult(Oid(5), 1, 0, Text(u"5"));
  // Slot 0 holds the key that looks like a placeholder. Skipping its unlinking on that ground
  // would leave it in its old chain when it takes Oid(6).
  e.AddResult(Oid(6), 1, 0, Text(u"6"));  // reuses its slot
  ExpectChainsSound(e);
  Lookup(e, u"0000000000", 1, 0, found);
  EXPECT_EQ(found, cfsNotFound);
  EXPECT_EQ(Lookup(e, Oid(6), 1, 0, found), u"6");
}

}  // namespace
