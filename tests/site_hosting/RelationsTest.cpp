// The relation catalogue: keys, the three look-ups, the registration
// forms and the built-in rows.
#include <functional>

#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uRelReg.h"

namespace {

TGUID G(const char16_t* AText) { return ZRLGuid::ToGuid(AText); }

// Classes of the tests' own registrations, outside the catalogue's.
const TGUID kA{0x7E570001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kB{0x7E570002, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

// The built-in rows are entered at the registry's first use, not when its
// unit starts: a registry made anew holds at its first look-up what the
// start's held, and a relation registered before any look-up comes after
// the built-in rows, as it did when they were entered at the start.
TEST(Relations, TheBuiltInRowsComeAtFirstUseAndFirst) {
  auto records = [] {
    std::vector<TZvRelationRecord> r;
    for (int32_t i = 0; i < ZvRelationCount(); ++i) r.push_back(ZvRelationRecord(i));
    return r;
  };
  uRelRegFinalization();
  uRelRegInitialization();
  const std::vector<TZvRelationRecord> builtIn = records();
  ASSERT_FALSE(builtIn.empty());
  uRelRegFinalization();
  uRelRegInitialization();
  ZvRegisterRelation(987654, 99, kA, kB);
  const std::vector<TZvRelationRecord> now = records();
  ASSERT_EQ(now.size(), builtIn.size() + 1);
  for (size_t i = 0; i < builtIn.size(); ++i) {
    EXPECT_EQ(now[i].RelationType, builtIn[i].RelationType) << i;
    EXPECT_EQ(now[i].RelationGroup, builtIn[i].RelationGroup) << i;
    EXPECT_EQ(now[i].LeftClass, builtIn[i].LeftClass) << i;
    EXPECT_EQ(now[i].RightClass, builtIn[i].RightClass) << i;
  }
  EXPECT_EQ(now.back().RelationType, 987654);
  int32_t type = -1;
  EXPECT_TRUE(ZvFindRelationType(99, kA, kB, type));
  EXPECT_EQ(type, 987654);
  // The other tests find the registry as the start left it.
  uRelRegFinalization();
  uRelRegInitialization();
}

TEST(Relations, TheKeyOfASoftLinkMapsBackToItsType) {
  const UnicodeString key = GetRelationTypeKey(10, G(u"{E0E24001-C0D4-11D3-991A-00E0ED0111A9}"),
                                               G(u"{E0E2400A-C0D4-11D3-991A-00E0ED0111A9}"));
  EXPECT_EQ(key, u"10-{E0E24001-C0D4-11D3-991A-00E0ED0111A9}-{E0E2400A-C0D4-11D3-991A-00E0ED0111A9}");
  int32_t type = -1;
  ASSERT_TRUE(ZvFindRelationType(10, G(u"{E0E24001-C0D4-11D3-991A-00E0ED0111A9}"),
                                 G(u"{E0E2400A-C0D4-11D3-991A-00E0ED0111A9}"), type));
  EXPECT_EQ(type, 1601);
}

TEST(Relations, TheGivenRowsLoadWithTheirGroups) {
  struct Row {
    int32_t Type, Group;
    const char16_t *Left, *Right;
  };
  const Row rows[] = {
      {0, 0, u"{439ACEA0-523C-11D2-9912-00E0ED0111A9}", u"{C813F040-25F9-11D2-9911-00E0ED0111A9}"},
      {100, 3, u"{439ACEA0-523C-11D2-9912-00E0ED0111A9}", u"{C813F040-25F9-11D2-9911-00E0ED0111A9}"},
      {200, 1, u"{439ACEA0-523C-11D2-9912-00E0ED0111A9}", u"{936981C0-E6B5-11D2-A21F-00104BB54898}"},
      {400, 2, u"{B0509B60-92CD-11D3-905B-005004746B42}", u"{B0509B60-92CD-11D3-905B-005004746B42}"},
      {600, 4, u"{439ACEA0-523C-11D2-9912-00E0ED0111A9}", u"{CEF2A461-A7CD-45C5-B621-DEC6EC1F7ADB}"},
      {1000, 5, u"{11A09A20-637F-11D2-9912-00E0ED0111A9}", u"{30FB2480-0C06-11D5-864A-00105AD4EEE5}"},
      {1134, 6, u"{73DE5A0A-EE72-11D2-9916-00E0ED0111A9}", u"{0B87211D-F4BD-4305-89F7-AFC7A26BB964}"},
      {2031, 11, u"{034192E2-3912-11D3-9849-005004634BC3}", u"{0B87211D-F4BD-4305-89F7-AFC7A26BB964}"},
      {1200, 7, u"{FB17F636-3665-4FE7-B6C8-8012443D7A46}", u"{439ACEA0-523C-11D2-9912-00E0ED0111A9}"},
      {1600, 10, u"{E0E2400A-C0D4-11D3-991A-00E0ED0111A9}", u"{E0E24001-C0D4-11D3-991A-00E0ED0111A9}"},
      {2100, 12, u"{439ACEA1-523C-11D2-9912-00E0ED0111A9}", u"{439ACEA1-523C-11D2-9912-00E0ED0111A9}"},
      {2101, 12, u"{632900E2-3943-11D3-9917-00E0ED0111A9}", u"{632900E2-3943-11D3-9917-00E0ED0111A9}"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Type);
    TZvRelationRecord got;
    ASSERT_TRUE(ZvFindRelation(r.Type, got));
    EXPECT_EQ(got.RelationGroup, r.Group);
    EXPECT_EQ(got.LeftClass, G(r.Left));
    EXPECT_EQ(got.RightClass, G(r.Right));
  }
}

TEST(Relations, GatheringRowsRepeatUnderTheirThreeGroups) {
  // Every gathering pair stands in groups 5, 6 and 11 under type, type +
  // 100 and type + 1000; 1008 and 1023 to 1029 are gaps.
  for (int32_t type : {1000, 1001, 1007, 1009, 1022, 1030, 1034}) {
    TZvRelationRecord g5, g6, g11;
    ASSERT_TRUE(ZvFindRelation(type, g5)) << type;
    ASSERT_TRUE(ZvFindRelation(type + 100, g6)) << type;
    ASSERT_TRUE(ZvFindRelation(type + 1000, g11)) << type;
    EXPECT_EQ((std::vector<int32_t>{g5.RelationGroup, g6.RelationGroup, g11.RelationGroup}),
              (std::vector<int32_t>{5, 6, 11}));
    EXPECT_EQ(g6.LeftClass, g5.LeftClass);
    EXPECT_EQ(g11.RightClass, g5.RightClass);
  }
  for (int32_t gap : {28, 52, 1008, 1023, 1029, 1108, 2008}) {
    TZvRelationRecord none;
    EXPECT_FALSE(ZvFindRelation(gap, none)) << gap;
  }
  EXPECT_EQ(ZvRelationsOfGroup(5).size(), 27u);
  EXPECT_EQ(ZvRelationsOfGroup(11).size(), 27u);
  // A group lists its record indexes in ascending order.
  const std::vector<int32_t> g6 = ZvRelationsOfGroup(6);
  EXPECT_TRUE(std::is_sorted(g6.begin(), g6.end()));
  EXPECT_TRUE(ZvRelationsOfGroup(99).empty());
}

TEST(Relations, RepeatedTypesAndTriplesAreRefusedAndLeaveNothingBehind) {
  const int32_t before = ZvRelationCount();
  EXPECT_THROW(ZvRegisterRelation(0, 9, kA, kB), Exception);
  // The same triple as type 0 under a new type.
  EXPECT_THROW(ZvRegisterRelation(9990, 0, G(u"{439ACEA0-523C-11D2-9912-00E0ED0111A9}"),
                                  G(u"{C813F040-25F9-11D2-9911-00E0ED0111A9}")),
               Exception);
  EXPECT_EQ(ZvRelationCount(), before);
  TZvRelationRecord none;
  EXPECT_FALSE(ZvFindRelation(9990, none));
}

// A registration of several rows that is refused in a later row leaves
// none of its rows: no soft link stands in one direction only.
TEST(Relations, ARefusedRowOfAJointRegistrationLeavesNoneOfItsRows) {
  ZvRegisterRelation(9901, 98, kA, kA);
  ZvRegisterRelation(9611, 98, kB, kB);
  // The third row of the gathering form repeats this triple.
  ZvRegisterRelation(99999, 11, kA, kB);
  const int32_t before = ZvRelationCount();
  const std::vector<int32_t> group10 = ZvRelationsOfGroup(10), group0 = ZvRelationsOfGroup(0);
  struct Case {
    const char* What;
    std::function<void()> Register;
    std::vector<int32_t> Types;  // of the rows that must not stand
  };
  const Case cases[] = {
      {"the way back's type is taken", [] { ZvRegisterSoftLinkRelation(9900, kA, kB); }, {9900}},
      // Both directions of a class linked to itself are the one triple.
      {"a class to itself", [] { ZvRegisterSoftLinkRelation(9910, kA, kA); }, {9910, 9911}},
      {"type + 100 is taken", [] { ZvRegisterAccountingRelation(9511, kA, kB); }, {9511}},
      {"type + 1000 is a triple of another", [] { ZvRegisterGatheringRelation(9400, kA, kB); }, {9400, 9500, 10400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_THROW(c.Register(), Exception);
    EXPECT_EQ(ZvRelationCount(), before);
    for (int32_t type : c.Types) {
      TZvRelationRecord none;
      EXPECT_FALSE(ZvFindRelation(type, none)) << type;
    }
    int32_t type = -1;
    EXPECT_FALSE(ZvFindRelationType(10, kA, kB, type));
    EXPECT_FALSE(ZvFindRelationType(10, kA, kA, type));
    EXPECT_FALSE(ZvFindRelationType(0, kA, kB, type));
    EXPECT_FALSE(ZvFindRelationType(5, kA, kB, type));
    EXPECT_FALSE(ZvFindRelationType(6, kA, kB, type));
    EXPECT_EQ(ZvRelationsOfGroup(10), group10);
    EXPECT_EQ(ZvRelationsOfGroup(0), group0);
    EXPECT_TRUE(ZvRelationsOfGroup(5).size() == 27u && ZvRelationsOfGroup(6).size() == 27u);
  }
  // The rows after a refusal take the indexes the refused ones left free.
  ZvRegisterSoftLinkRelation(9920, kA, kB);
  TZvRelationRecord back;
  ASSERT_TRUE(ZvFindRelation(9921, back));
  EXPECT_EQ(ZvRelationRecord(before + 1).RelationType, 9921);
  EXPECT_EQ(ZvRelationsOfGroup(10).back(), before + 1);
  // The other tests find the registry as the start left it.
  uRelRegFinalization();
  uRelRegInitialization();
}

TEST(Relations, ASoftLinkRegistersBothDirectionsUnderTwoTypes) {
  const int32_t before = ZvRelationCount();
  ZvRegisterSoftLinkRelation(9800, kA, kB);
  TZvRelationRecord there, back;
  ASSERT_TRUE(ZvFindRelation(9800, there));
  ASSERT_TRUE(ZvFindRelation(9801, back));
  EXPECT_EQ(there.RelationGroup, 10);
  EXPECT_EQ(back.RelationGroup, 10);
  EXPECT_EQ(there.LeftClass, kA);
  EXPECT_EQ(back.LeftClass, kB);
  EXPECT_EQ(back.RightClass, kA);
  EXPECT_EQ(ZvRelationCount(), before + 2);
  const std::vector<int32_t> group = ZvRelationsOfGroup(10);
  EXPECT_EQ(group.back(), before + 1);
  // The accounting form: type in group 0 and type + 100 in group 3.
  ZvRegisterAccountingRelation(9600, kA, kA);
  TZvRelationRecord acc;
  ASSERT_TRUE(ZvFindRelation(9600, acc));
  EXPECT_EQ(acc.RelationGroup, 0);
  int32_t type = 0;
  ASSERT_TRUE(ZvFindRelationType(3, kA, kA, type));
  EXPECT_EQ(type, 9700);
}

}  // namespace
