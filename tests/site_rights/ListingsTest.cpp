// The listings of a user's effective rights: the supervisor and bypass
// preambles, privileges, object rights by mask bit, function rights grouped
// by their last remaining member, the current site's point, and the wait
// window closed also when the rights class fails.
#include <gtest/gtest.h>

#include "SecurityFakes.h"
#include "uWaitWin.h"
#include "uZvSecurity.h"

using namespace secfakes;

namespace {

constexpr const char* kUser = "0000000007";

// Records what the wait window shows.
class TRecordingBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  std::vector<std::string> Shown;
  // Keeps the text only. Updates are not recorded, so the size of Shown is the number of times a
  // window was put up.
  void ShowBoard(const TZvWaitItem& AItem) override { Shown.push_back(S8(AItem.Text)); }
  void UpdateBoard(const TZvWaitItem&) override {}
  void HideBoard() override {}
  void RestoreDefaultCursor() override {}
};

// The source of definitions for the listings. Tests fill Definitions directly, and the manager
// handed out refers to the same object, so later changes are seen too.
class TCompany : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  IRef<TDefinitions> Definitions = MakeObj<TDefinitions>();
  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return UTF8ToString(kUser); }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(Definitions);
  }
};

// The privilege IDs, the operation names and the wait board are set through free functions and so
// are shared by the whole process; SetUp puts them in place for each test.
class Listings : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvSetSecurityPrivilegeIDs(Packed(kSupervisor), Packed(kBypass));
    // Gives the operations Id(3, 0) to Id(3, 2) the names "Operace 0" to "Operace 2", which the
    // listings print.
    for (int i = 0; i < 3; ++i) ZvRegisterOperation(Id(3, uint8_t(i)), UTF8ToString("Operace " + std::to_string(i)));
    ZvWaitWinSetBoard(IRef<IZvWaitBoard>(Board));
  }
  void TearDown() override {
    // Detaches the board from the wait window, so it is not called after the test that owns it.
    ZvWaitWinSetBoard(nullptr);
    // Overwrites the names from SetUp, which would otherwise stay registered for later tests.
    for (int i = 0; i < 3; ++i) ZvRegisterOperation(Id(3, uint8_t(i)), u"");
  }
  IRef<IZvObjectSpace> Space() { return IRef<IZvObjectSpace>(ObjectSpace); }
  TSecurityUsers& Users() { return *ObjectSpace->Users; }
  // Takes the listing as a pointer, as the three listings of a user have the same signature.
  std::vector<std::string> Run(void (*AListing)(const IRef<IZvCompanyCache>&, const IRef<IZvObjectSpace>&, TStrings*,
                                                const UnicodeString&)) {
    TStringList list;
    // A leftover line that no expected result contains: each comparison of a whole listing thereby
    // also checks that the list is cleared first.
    list.Add(u"stale");
    AListing(IRef<IZvCompanyCache>(Company), Space(), &list, UTF8ToString(kUser));
    return Lines(list);
  }
  // A class of the three operations with objects A (mask AMask) and B (no
  // rights line).
  void OneClass(const UnicodeString& AMask) {
    // The order of the operations matters: the bit of a mask with a given position decides the
    // operation at that position in this list.
    Company->Definitions->Classes.push_back(
        MakeObj<TSecClass>(Id(1, 1), u"Faktury", std::vector<TGUID>{Id(3, 0), Id(3, 1), Id(3, 2)}));
    // An object is written as its ID, a bar and its name.
    Users().Objects[Packed(Id(1, 1))] = {u"0000000001|Faktura 1", u"0000000002|Faktura 2"};
    // A rights line is an ID, a semicolon and a decimal mask. The first line belongs to an object
    // that is not in the list and must be passed over, so lines cannot be matched to objects by
    // position.
    Users().ObjectRights[{Packed(Id(1, 1)), UTF8ToString(kUser)}] = {u"0000000009;7", u"0000000001;" + AMask};
  }

  const TGUID kSupervisor = Id(9, 1), kBypass = Id(9, 2);
  IRef<TCompany> Company = MakeObj<TCompany>();
  IRef<TSecurityObjectSpace> ObjectSpace = MakeObj<TSecurityObjectSpace>();
  IRef<TRecordingBoard> Board = MakeObj<TRecordingBoard>();
};

// The empty last string is the blank line that separates the preamble from the listing. It makes
// the preamble four lines long, which the tests below rely on when they cut it off.
const std::vector<std::string> kSupervisorPreamble = {"Uživatel má privilegium Supervisor.",
                                                      "Ostatní nastavená práva a privilegia nemají žádný význam.",
                                                      "Tento uživatel má neomezenou působnost.", ""};
const std::vector<std::string> kBypassPreamble = {"Uživatel má privilegium Obcházet práva k objektům.",
                                                  "Ostatní nastavená práva a privilegia nemají žádný význam.",
                                                  "Tento uživatel má neomezenou působnost.", ""};

TEST_F(Listings, MaskBitsDecideEachOperationAndAMissingLineForbidsAll) {
  // Mask 5 is binary 101: operations 0 and 2 are allowed and operation 1 is forbidden.
  OneClass(u"5");
  EXPECT_EQ(Run(&ZvGetAllUserEffectiveObjectSecurityRights),
            (std::vector<std::string>{"Faktury", "  Faktura 1", "    Operace 0 - Povoleno", "    Operace 1 - Zakázáno",
                                      "    Operace 2 - Povoleno", "  Faktura 2", "    Operace 0 - Zakázáno",
                                      "    Operace 1 - Zakázáno", "    Operace 2 - Zakázáno"}));
  EXPECT_EQ(Board->Shown, (std::vector<std::string>{"Generuji seznam všech efektivních práv"}));
  // No wait window is left open after a listing that succeeded.
  EXPECT_EQ(ZvWaitWinManager().Count(), 0);
}

TEST_F(Listings, ASupervisorGetsThePreambleAndStillTheStoredMasks) {
  OneClass(u"0");
  // The user holds the supervisor privilege and Id(9, 5), but not Id(9, 6), so "Export" must be
  // missing from the result.
  Users().Privileges[UTF8ToString(kUser)] = {Packed(kSupervisor), Packed(Id(9, 5))};
  Company->Definitions->Privileges = {MakeObj<TSecPrivilege>(Packed(Id(9, 5)), u"Tisk"),
                                      MakeObj<TSecPrivilege>(Packed(Id(9, 6)), u"Export"),
                                      MakeObj<TSecPrivilege>(Packed(kSupervisor), u"Supervisor")};
  std::vector<std::string> expected = kSupervisorPreamble;
  // The privileges come in the order of the definitions: "Tisk" is first, although the user's own
  // list starts with the supervisor.
  expected.insert(expected.end(), {"Tisk", "Supervisor"});
  EXPECT_EQ(Run(&ZvGetAllUserEffectivePrivileges), expected);
  const auto objects = Run(&ZvGetAllUserEffectiveObjectSecurityRights);
  ASSERT_GE(objects.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(objects.begin(), objects.begin() + 4), kSupervisorPreamble);
  EXPECT_EQ(objects[6], "    Operace 0 - Zakázáno");
}

TEST_F(Listings, TheBypassPreambleBelongsToTheObjectListingOnly) {
  OneClass(u"1");
  Users().Privileges[UTF8ToString(kUser)] = {Packed(kBypass)};
  const auto objects = Run(&ZvGetAllUserEffectiveObjectSecurityRights);
  EXPECT_EQ(std::vector<std::string>(objects.begin(), objects.begin() + 4), kBypassPreamble);
  // Empty for two reasons: this listing has no bypass preamble, and no privilege is defined for it
  // to name.
  EXPECT_EQ(Run(&ZvGetAllUserEffectivePrivileges), std::vector<std::string>{});
  EXPECT_EQ(Run(&ZvGetAllUserEffectiveFunctionSecurityRights), std::vector<std::string>{});
}

TEST_F(Listings, ARoleGetsItsOwnPreambleLines) {
  // With both privileges held, both preambles appear, the supervisor's first, each closed by its
  // own blank line.
  Users().Privileges[u"ROLE1"] = {Packed(kSupervisor), Packed(kBypass)};
  TStringList list;
  CheckSupervisorPrivilege(TZvSecuritySubject::Role, Space(), &list, u"ROLE1", true);
  EXPECT_EQ(Lines(list),
            (std::vector<std::string>{"Role má privilegium Supervisor.",
                                      "Ostatní nastavená práva a privilegia nemají žádný význam.",
                                      "Tato role má neomezenou působnost.", "", "Role má privilegium Obcházet práva k objektům.",
                                      "Ostatní nastavená práva a privilegia nemají žádný význam.",
                                      "Tato role má neomezenou působnost.", ""}));
  // One query for the privileges serves both checks.
  EXPECT_EQ(Users().Asked, std::vector<std::string>{"role-privileges"});
}

TEST_F(Listings, ARolesListingsAskTheRolesRights) {
  OneClass(u"1");
  // Mask 4 is binary 100, so only operation 2 of the second object is allowed. The user's own line
  // from OneClass must play no part here.
  Users().ObjectRights[{Packed(Id(1, 1)), u"ROLE1"}] = {u"0000000002;4"};
  Users().Asked.clear();
  TStringList list;
  GetAllEffectiveObjectSecurityRights(TZvSecuritySubject::Role, IRef<IZvCompanyCache>(Company), Space(), &list, u"ROLE1");
  // The order is part of the check: privileges for the preamble first, then the objects, then
  // their rights.
  EXPECT_EQ(Users().Asked, (std::vector<std::string>{"role-privileges", "objects", "role-object-rights"}));
  EXPECT_EQ(Lines(list)[5], "  Faktura 2");
  EXPECT_EQ(Lines(list)[8], "    Operace 2 - Povoleno");
  // Emptied so that the next comparison holds only the queries of the function listing, which asks
  // for no objects.
  Users().Asked.clear();
  GetAllEffectiveFunctionSecurityRights(TZvSecuritySubject::Role, IRef<IZvCompanyCache>(Company), Space(), &list,
                                        u"ROLE1");
  EXPECT_EQ(Users().Asked, (std::vector<std::string>{"role-privileges", "role-function-rights"}));
}

TEST_F(Listings, FunctionGroupsFollowTheirLastMemberAndLetterCaseSplitsThem) {
  auto point = [](uint8_t n, const char16_t* name, const char16_t* group) {
    return MakeObj<TSecClass>(Id(2, n), name, std::vector<TGUID>{Id(3, 0)}, group);
  };
  // Enumerated: P1 (A), P2 (a), P3 (A), P4 (B).
  Company->Definitions->Points = {point(1, u"P1", u"A"), point(2, u"P2", u"a"), point(3, u"P3", u"A"),
                                  point(4, u"P4", u"B")};
  // Only P3 has a rights line, and mask 1 allows its operation 0. The points without a line are
  // listed as forbidden.
  Users().FunctionRights[UTF8ToString(kUser)] = {Packed(Id(2, 3)) + u";1"};
  EXPECT_EQ(Run(&ZvGetAllUserEffectiveFunctionSecurityRights),
            (std::vector<std::string>{"B", "  P4", "    Operace 0 - Zakázáno", "A", "  P3", "    Operace 0 - Povoleno",
                                      "  P1", "    Operace 0 - Zakázáno", "a", "  P2", "    Operace 0 - Zakázáno"}));
  EXPECT_EQ(Board->Shown, (std::vector<std::string>{"Generuji seznam všech efektivních práv k funkcím"}));
}

TEST_F(Listings, TheSiteListingShowsItsOnePointOrOnlyThePreamble) {
  const TGUID site = Id(2, 8);
  Company->Definitions->Points = {MakeObj<TSecClass>(site, u"Faktury vydané", std::vector<TGUID>{Id(3, 0), Id(3, 1)},
                                                     u"Fakturace")};
  // Mask 2 is binary 10: operation 0 is forbidden and operation 1 allowed.
  Users().FunctionRights[UTF8ToString(kUser)] = {Packed(site) + u";2"};
  TStringList list;
  ZvGetAgendaUserEffectiveFunctionSecurityRights(IRef<IZvCompanyCache>(Company), Space(), &list, UTF8ToString(kUser),
                                                 site);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"Fakturace", "  Faktury vydané", "    Operace 0 - Zakázáno",
                                                   "    Operace 1 - Povoleno"}));
  // The same list is passed again with the old lines in it, and the site asked for has no
  // definition. What remains is the preamble alone, so the listing cleared the list itself.
  Users().Privileges[UTF8ToString(kUser)] = {Packed(kSupervisor)};
  ZvGetAgendaUserEffectiveFunctionSecurityRights(IRef<IZvCompanyCache>(Company), Space(), &list, UTF8ToString(kUser),
                                                 Id(2, 9));
  EXPECT_EQ(Lines(list), kSupervisorPreamble);
}

TEST_F(Listings, FailuresReachTheCallerAndTheWaitWindowCloses) {
  // The mask "x5" is not a number, so converting it throws.
  OneClass(u"x5");
  TStringList list;
  // A damaged mask is reported, not read as forbidden.
  EXPECT_THROW(ZvGetAllUserEffectiveObjectSecurityRights(IRef<IZvCompanyCache>(Company), Space(), &list,
                                                         UTF8ToString(kUser)),
               EConvertError);
  EXPECT_EQ(ZvWaitWinManager().Count(), 0);
  // The rights class fails after the preamble has been read, with the
  // wait window up.
  Users().Asked.clear();
  // Lets the first query through, the one for the privileges, and fails the next.
  Users().RaiseAfter = 1;
  // The first failed listing has already shown its window, so the record starts again for the
  // second.
  Board->Shown.clear();
  EXPECT_RAISES(ZvGetAllUserEffectiveFunctionSecurityRights(IRef<IZvCompanyCache>(Company), Space(), &list,
                                                            UTF8ToString(kUser)),
                Exception, u"Práva nelze načíst");
  // Proves that the window was up when the failure came; without this the zero count below could
  // also mean that it never opened.
  EXPECT_EQ(Board->Shown.size(), 1u);
  EXPECT_EQ(ZvWaitWinManager().Count(), 0);
}

}  // namespace
