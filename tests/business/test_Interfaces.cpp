/*
 * Checks three things about the business interfaces: their identifiers, the moniker list as seen
 * through its two interfaces, and the object-space routines that turn class and object ids into
 * names. The routines run against small fakes: the space hands out a dummy object, whose
 * persistence interface gives the class, and a business class, which gives the names. The space
 * counts these requests and notes the last class asked for, so the tests can check the path as
 * well as the result.
 */
#include <string>
#include <vector>

#include "BusinessObjectStubs.h"
#include "IdentityTable.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "iZRLGuids.h"

namespace {

// An interface is found at run time by its identifier, so a changed digit would make queries for
// it fail without any compile error. A new interface needs a row of its own here.
TEST(BusinessInterfaces, Identifiers) {
  const TIdentity table[] = {
      IDENTITY(IZvBusinessClass, "{CA2D6CE3-A9E3-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessObject, "{CA2D6CE2-A9E3-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessMonikerCollection, "{A4CB9D40-2883-11D2-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessKeys, "{A5F0BD80-262C-11D2-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessMonikerKeys, "{26B60680-CD56-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessObjectOLE, "{684DA388-9961-410E-BF3D-C8515501CB13}"),
      IDENTITY(IZvBusinessObjectXLinks, "{D28A8636-0469-43E7-98E6-FF91E8C99391}"),
      IDENTITY(IZvBusinessObjectInternalServices, "{BB1D4AA0-547A-11D5-A0BB-001060902721}"),
      IDENTITY(IZvBusinessObjectBoundFrom, "{7DBBFD9D-0765-4996-BE95-2402A804916A}"),
      IDENTITY(IZvBusinessObjectOwnershipContext, "{F2B7FDF9-E5E5-42FC-B6B1-EB5F13F18361}"),
      IDENTITY(IZvBusinessMoniker, "{C8AE0621-B1B5-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessMonikerInternalServices, "{5B0190E0-BCCA-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvNotPositionedDataRow, "{EEA9B7A0-4C8F-11D2-9912-00E0ED0111A9}"),
      IDENTITY(IZvDataRow, "{36982361-40EE-11D2-9706-00A0245A4537}"),
      IDENTITY(IZvBusinessObjectLoadCache, "{A17342DB-042D-4207-B7A4-26280F211150}"),
      IDENTITY(IZvDataProtectionBusinessObject, "{BA56D23B-141D-4B2E-AFDF-E62AD086AD5F}"),
      IDENTITY(IZvJWTSetting, "{64DFF110-79BE-4A1B-8443-DD69BF575DB3}"),
      IDENTITY(IZvBusinessObjectCollectionInternals, "{32477CA1-CEF0-49E5-954A-A529698A2763}"),
      IDENTITY(IZvBusinessObjectUserParams, "{6D9AD95C-CCDA-4819-81BE-046ACA093B41}"),
      IDENTITY(IZvWABusinessObject, "{407A25FE-A7D4-4FF6-A012-FDF3C247C8BF}"),
      IDENTITY(IZvBusinessObjectErrorMessages, "{A2284DF5-9307-4565-A85C-CDE5AD35D662}"),
      IDENTITY(IZvBusinessObjectInfo, "{D0106FEA-38C6-40E6-BD63-EB3FEB32A6D7}"),
      IDENTITY(IZvWABusinessObjectEditLock, "{C654812C-CAA9-4B6E-BEE3-CC51ECB71984}"),
      IDENTITY(IZvBusinessObjectEditLock, "{D576014F-E98B-4BBA-9EBD-76151E886A2C}"),
      IDENTITY(IZvBusinessMonikerEnumerator, "{ACA79AB1-DC02-4EC8-8506-2D189FABC0B6}"),
      IDENTITY(IZvBusinessObjectCollections, "{AE85CF1A-3FE9-4146-908B-346AF49395B0}"),
      IDENTITY(IZvListOfMonikers, "{192FE827-0F19-4608-8D9F-DB3D9043F26F}"),
      IDENTITY(IZvObjectSpaceCommonServices, "{4ADA26E0-ACF9-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvObjectSpace, "{72FC3660-AC39-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvObjectSpaceInternalServices, "{72FC3661-AC39-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvObjectSpaceDataProtection, "{9D54282C-33EB-48FC-B211-107E43D8AEE5}"),
      IDENTITY(IZvObjectSpaceClassList, "{E99ED93F-0AF8-4702-B30E-846879DF8719}"),
      IDENTITY(IZvWaitWinObject, "{F85E099A-A9B0-4E7F-A4EF-3BF3B8F1B302}"),
      IDENTITY(IZvObjectSpaceCache, "{BF5BE72B-D1BD-457F-A598-DF4A2945EFA5}"),
      IDENTITY(IZvObjectSpaceDataCache, "{477DE4DA-9D1F-44AB-8820-B8BE0FAF982C}"),
      IDENTITY(IZvObjectSpaceClassServices, "{72FC3664-AC39-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvObjectSpaceClassHandlerInternals, "{A30B12D6-A5E7-4C24-AB46-C9369546DBF9}"),
      IDENTITY(IZvCustomPersistAction, "{6A5A1D6C-514D-41D0-9D19-89BB11D115AF}"),
      IDENTITY(IZvPersistAction, "{2F913B67-1B7B-409B-9EF4-3FC2812D4827}"),
      IDENTITY(IZvPersistActionDontUse, "{65F7DD2B-2F37-4D33-90C1-32F7AAA2ACC2}"),
      IDENTITY(IZvObjectSpaceKeeper, "{87DD040E-E48B-4617-99FB-17D64826A04C}"),
      IDENTITY(IZvObjectSpaceInjection, "{76DA7494-D83E-4AFA-B058-995BA1626C75}"),
      IDENTITY(IZvObtainObjectSpace, "{1D5369F3-63B6-4FCA-A904-583464D2595F}"),
      IDENTITY(IZvConnectObjectSpace, "{F9B6999E-B60C-4140-B3E7-51ED02C70C1F}"),
      IDENTITY(IZvBusinessPersistence, "{4ADA26E1-ACF9-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessClassCache, "{97273A05-F5C1-4F1E-946B-8972C8FD5184}"),
      IDENTITY(IZvBusinessClasses, "{437EDAE0-CD4E-4DBE-AFE0-309C840C90B1}"),
      IDENTITY(IZvTransactionCallback, "{72FC3663-AC39-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessObjectHasScript, "{68E91237-E156-437E-B190-986C5CF3C699}"),
      IDENTITY(IZvBusinessObjectHasScriptCache, "{2B403BE7-EF25-4ADF-807C-C2B17AC4E538}"),
      IDENTITY(IEntityQuery, "{815A4A3F-8A7C-45D6-A057-D16557E03F8B}"),
      IDENTITY(IEntityValues, "{AB243BFB-8FD5-490F-9EE4-277AE93DC7A1}"),
      IDENTITY(IEntity, "{77D6294B-5A47-40BF-AAC7-BEB766473104}"),
  };
  ExpectIdentities(table, std::size(table));
  // For the generic caches the identifier is read through one sample instance, <int, int>. The
  // parentheses of GUIDToString keep the comma between the type arguments from splitting the
  // arguments of the macro.
  EXPECT_EQ(S8(GUIDToString(IZvManagedCache<int, int>::IID)), "{1D032DEF-E454-4CF2-BE87-303B821B888D}");
  EXPECT_EQ(S8(GUIDToString(IZvManagedCacheInternal<int, int>::IID)), "{BF5EB935-C996-4462-A404-40C7B4E90C13}");
}

// Adds nothing to the stub, so two instances differ in nothing but their address. That lets the
// list test show that IndexOf compares references.
struct TMoniker : TZvBusinessMonikerStub {};

TEST(BusinessInterfaces, ListOfMonikers) {
  IRef<IZvListOfMonikers> list = TZvListOfMonikers::New();
  EXPECT_EQ(list->GetCount(), 0);
  IRef<IZvBusinessMoniker> a(MakeObj<TMoniker>()), b(MakeObj<TMoniker>());
  list->Add(a);
  list->Add(b);
  EXPECT_EQ(list->IndexOf(b), 1);
  EXPECT_EQ(list->IndexOf(IRef<IZvBusinessMoniker>(MakeObj<TMoniker>())), -1);  // by reference

  // By identity query both identifiers answer the same list.
  void* p = nullptr;
  // A successful query hands back a reference that is already counted. Adopt takes it over without
  // counting again; an ordinary IRef made from the pointer would leave one reference too many. The
  // assertion stops the test before a failed query's pointer is adopted.
  ASSERT_EQ(list->QueryInterface(IZvListOfMonikers::IID, &p), S_OK);
  auto asOwn = IRef<IZvListOfMonikers>::Adopt(static_cast<IZvListOfMonikers*>(p));
  ASSERT_EQ(list->QueryInterface(IZvList<IRef<IZvBusinessMoniker>>::IID, &p), S_OK);
  // The untyped pointer has to be cast to exactly the interface that was asked for. The two
  // interfaces of one object may lie at different addresses, so the cast to the other type would
  // be undefined.
  auto asList = IRef<IZvList<IRef<IZvBusinessMoniker>>>::Adopt(static_cast<IZvList<IRef<IZvBusinessMoniker>>*>(p));
  EXPECT_EQ(asList->GetItem(0), a);
  EXPECT_EQ(asOwn->GetCount(), 2);
  // The way back from the generic interface must end at the same pointer, which ties both views to
  // one object.
  EXPECT_EQ(Supports<IZvListOfMonikers>(asList).get(), list.get());
}

// ---------------------------------------------------------------------------
// Object-space routines

const TGUID kPersistClass = {0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// Serves as business object and persistence interface in one, so the routine can get from the
// object it receives to the class id. The fixed id makes the result recognizable.
struct TDummy : TZvBusinessObjectStub, IZvBusinessPersistence {
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return nullptr; }
  TGUID GetPersistCLSID() override { return kPersistClass; }
};

struct TClass : TInterfacedObject, IZvBusinessClass {
  int32_t ObjectCount() override { return 0; }
  // Object 2 is "Alfa" and every other one "Beta", so the ids 1, 2, 3 give a repeated name and an
  // order that differs from the input.
  UnicodeString GetObjectDisplayName(const UnicodeString& AOID) override {
    return AOID == u"2" ? UnicodeString(u"Alfa") : u"Beta";
  }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return u"Třída"; }
};

// Asked counts requests of both kinds together, and AskedClass keeps the last class for which a
// business class was wanted.
struct TObjectSpace : TZvObjectSpaceStub {
  int Asked = 0;
  TGUID AskedClass{};
  // Ignores the id, so any class resolves to kPersistClass through the dummy.
  IRef<IZvBusinessObject> GetDummyObject(const TGUID&) override {
    ++Asked;
    return IRef<IZvBusinessObject>(MakeObj<TDummy>());
  }
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override {
    ++Asked;
    AskedClass = ACLSID;
    return IRef<IZvBusinessClass>(MakeObj<TClass>());
  }
};

TEST(ObjectSpaceRoutines, PersistClassAndDisplayNames) {
  auto os = MakeObj<TObjectSpace>();
  // A second reference to the same object: the routines take the interface, while os stays at hand
  // for reading the counters.
  IRef<IZvObjectSpace> space(os);
  // Without a class there are no names to look up, so the answer is just the number of ids, and
  // the next line checks that the space was not asked at all.
  EXPECT_EQ(S8(ZvGetBODisplayNames(space, ZRLGuid::Null, {u"1", u"2", u"3"})), "(3)");
  EXPECT_EQ(os->Asked, 0);
  // A missing space is a caller's error and asserted, not answered with an empty id.
  EXPECT_THROW(ZvGetPersistCLSIDforCOMCLSID(nullptr, ZRLGuid::CreateNew()), EAssertionFailed);

  // The id passed in is freshly created, so the expected constant can come from nowhere but the
  // dummy's persistence interface.
  EXPECT_EQ(ZvGetPersistCLSIDforCOMCLSID(space, ZRLGuid::CreateNew()), kPersistClass);
  EXPECT_EQ(os->Asked, 1);
  // The names come back as Beta, Alfa, Beta. They are sorted, equal ones are merged, and a name
  // found more than once carries its count: "Alfa; Beta(2)".
  EXPECT_EQ(S8(ZvGetBODisplayNames(space, ZRLGuid::CreateNew(), {u"1", u"2", u"3"})), "Alfa; Beta(2)");
  // The business class was requested with the resolved class, not with the id the caller gave.
  EXPECT_EQ(os->AskedClass, kPersistClass);
}

}  // namespace
