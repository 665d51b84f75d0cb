// The interface surface of the business object: the identifiers of its
// interfaces, the answer to each, unknown identifiers, the cross-links
// view of the entity and its three methods, one view per identifier, the
// automation and extension copies of the main interface, aggregation,
// a failing destruction, extensions asked in their order, and the
// fast-search fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "BusObjSupport.h"
#include "IdentityTable.h"
#include "RowBufferSupport.h"
#include "aClasses.h"
#include "iZRLGuids.h"

namespace {

// Checks the interfaces that a business object answers, how those answers share one reference
// count, and how an object behaves inside an outer one. The table here and the slot table after it
// run in parallel: the first is queried on a live firm, the second is compared with the text of
// the headers. The helper classes play an extension, a fast-search definition, an outer object and
// a firm whose destruction throws. Destruction is observed through a static counter, so a test
// that reads it sets it to zero first and lets its references go out of scope before the final
// check.
const TIdentity kSurface[] = {
      IDENTITY(IZvBusinessObjectUserParams, "{6D9AD95C-CCDA-4819-81BE-046ACA093B41}"),
      IDENTITY(IZvIEBusinessObject, "{7BF25E2E-0D4C-4932-BDFD-5C92B905DF61}"),
      IDENTITY(IZvWABusinessObject, "{407A25FE-A7D4-4FF6-A012-FDF3C247C8BF}"),
      IDENTITY(IZvWABusinessObjectEditLock, "{C654812C-CAA9-4B6E-BEE3-CC51ECB71984}"),
      IDENTITY(IZvUserFieldFlags, "{24CE2F77-F69A-44F8-A7A3-0584E6F1AF13}"),
      IDENTITY(IZvUserDataHelper, "{47C0D6F8-3ACA-4B2C-A492-43BFF55F9ED1}"),
      IDENTITY(IZvTransactionCallback, "{72FC3663-AC39-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvSecretBusinessObjectHooks, "{2AB8C14B-0BCC-4006-86BA-CAE97BC8026B}"),
      IDENTITY(IZvSOAPBusinessObject, "{1FC6A2E7-6257-4E5F-888D-CA03800A3E6F}"),
      IDENTITY(IZvScriptHooksHolder, "{E040F0F7-060D-487B-9FDC-6BD669EFBD47}"),
      IDENTITY(IZvObtainObjectSpace, "{1D5369F3-63B6-4FCA-A904-583464D2595F}"),
      IDENTITY(IZvHistoryBusinessObject, "{1FAEE549-2B35-4391-A15E-24281A291B03}"),
      IDENTITY(IZvGDPRSubjectFields, "{E1A7FF4F-EE32-4FB1-B758-33CE86608919}"),
      IDENTITY(IZvFastSearchSupport, "{86F0E46C-4E83-454A-B1F5-11EC6168FCAC}"),
      IDENTITY(IZvExternalLoadCache, "{D8BD457B-5C0B-4D7F-9978-80300750BCC1}"),
      IDENTITY(IZvDataProtectionObject, "{CFD09FC6-35C5-40C7-8CB6-D83314D4741D}"),
      IDENTITY(IZvDataProtectionBusinessObjectShield, "{423E4226-F91B-4D96-AE8F-C7585FBDDA28}"),
      IDENTITY(IZvDataProtectionBusinessObjectFieldsInjection, "{F4A33C35-D192-46FD-9044-B5C04928DEB7}"),
      IDENTITY(IZvDataProtectionBusinessObjectFields, "{836E1C55-85A3-4226-B1A3-40130B350F25}"),
      IDENTITY(IZvDataProtectionBusinessObject, "{BA56D23B-141D-4B2E-AFDF-E62AD086AD5F}"),
      IDENTITY(IZvDataChangesLogging, "{49D9BC56-B720-42B0-B0FF-4773FB28230D}"),
      IDENTITY(IZvConnectObjectSpace, "{F9B6999E-B60C-4140-B3E7-51ED02C70C1F}"),
      IDENTITY(IZvBusinessValidation, "{553C11C0-030B-11D3-9916-00E0ED0111A9}"),
      IDENTITY(IZvBusinessRevisionServices, "{00D5217A-E553-4078-9DE4-78FF68DE7151}"),
      IDENTITY(IZvBusinessRevision, "{52F19F96-0975-4D73-8278-0914998E7210}"),
      IDENTITY(IZvBusinessPersistence, "{4ADA26E1-ACF9-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessObjectXLinks, "{D28A8636-0469-43E7-98E6-FF91E8C99391}"),
      IDENTITY(IZvBusinessObjectSetterState, "{767163FB-F709-4A6E-96D4-4C319FB3A2D0}"),
      IDENTITY(IZvBusinessObjectOwnershipContext, "{F2B7FDF9-E5E5-42FC-B6B1-EB5F13F18361}"),
      IDENTITY(IZvBusinessObjectLoadCache, "{A17342DB-042D-4207-B7A4-26280F211150}"),
      IDENTITY(IZvBusinessObjectInternalUserData, "{5E0AF40D-48A3-4061-AFC4-AA865280DBE9}"),
      IDENTITY(IZvBusinessObjectInternalServices, "{BB1D4AA0-547A-11D5-A0BB-001060902721}"),
      IDENTITY(IZvBusinessObjectInfo, "{D0106FEA-38C6-40E6-BD63-EB3FEB32A6D7}"),
      IDENTITY(IZvBusinessObjectHasScript, "{68E91237-E156-437E-B190-986C5CF3C699}"),
      IDENTITY(IZvBusinessObjectExtensions, "{91C37461-6F65-421F-8A7B-D35C22B799B6}"),
      IDENTITY(IZvBusinessObjectExtensionInternals, "{BF7A4E3E-D470-4501-9D44-DDA2CC00CB1F}"),
      IDENTITY(IZvBusinessObjectErrorMessages, "{A2284DF5-9307-4565-A85C-CDE5AD35D662}"),
      IDENTITY(IZvBusinessObjectEditLock, "{D576014F-E98B-4BBA-9EBD-76151E886A2C}"),
      IDENTITY(IZvBusinessObjectCollections, "{AE85CF1A-3FE9-4146-908B-346AF49395B0}"),
      IDENTITY(IZvBusinessObjectCollectionInternals, "{32477CA1-CEF0-49E5-954A-A529698A2763}"),
      IDENTITY(IZvBusinessObjectBoundFrom, "{7DBBFD9D-0765-4996-BE95-2402A804916A}"),
      IDENTITY(IZvBusinessObjectOLE, "{684DA388-9961-410E-BF3D-C8515501CB13}"),
      IDENTITY(IZvBusinessObject, "{CA2D6CE2-A9E3-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessMonikerClient, "{53671243-3AAE-4A88-A7A4-EBB889AB1A13}"),
      IDENTITY(IZvBusinessKeys, "{A5F0BD80-262C-11D2-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessDataDataProtectionInternals, "{978983EE-A77E-486D-8F3B-3E4E7FEDFBE3}"),
      IDENTITY(IZvBusinessData, "{4ADA26F7-ACF9-11D1-950D-0000E8D78F59}"),
      IDENTITY(IZvBusinessClasses, "{437EDAE0-CD4E-4DBE-AFE0-309C840C90B1}"),
      IDENTITY(IZvBORegisterExtension, "{4CBBA8EB-74AC-447B-8F9D-CD58A874AC03}"),
      IDENTITY(IZvAppContext2, "{B833DFC4-E513-4B06-B376-61115FD84BB7}"),
      IDENTITY(IZvAppContext, "{BA350903-83CA-4CF9-96CB-A30AA5C5E366}"),
      IDENTITY(IEntity, "{77D6294B-5A47-40BF-AAC7-BEB766473104}"),
};

// Each interface's own operations, as the published list counts them, with
// the header that declares it: a slot left out shifts every later one for a
// caller built against the list.
struct TSlots {
  // Used twice: it must equal the name in the same row of kSurface, and it is the text searched
  // for in the header.
  const char* name;
  // Relative to OLVAR_SOURCE_DIR, which the test puts in front with a slash.
  const char* header;
  // Operations inherited from a base interface are not included, because only the struct's own
  // body is scanned.
  int count;
};
// Rows follow the order of kSurface. A new interface needs a row at the same position in both
// tables, since the test walks them with one index and compares the names.
const TSlots kSlots[] = {
      {"IZvBusinessObjectUserParams", "base/lib/Core/business/iBusinessObjects.h", 2},
      {"IZvIEBusinessObject", "base/lib/Core/helpers/aClasses.h", 2},
      {"IZvWABusinessObject", "base/lib/Core/business/iBusinessObjects.h", 5},
      {"IZvWABusinessObjectEditLock", "base/lib/Core/business/iBusinessObjects.h", 1},
      {"IZvUserFieldFlags", "base/lib/Core/busobj/iUserData.h", 2},
      {"IZvUserDataHelper", "base/lib/Core/busobj/iUserData.h", 5},
      {"IZvTransactionCallback", "base/lib/Core/backend/iObjectSpaces.h", 1},
      {"IZvSecretBusinessObjectHooks", "base/lib/Core/backend/uObjectSpaces.h", 1},
      {"IZvSOAPBusinessObject", "base/lib/Core/business/uZvSOAPBusinessObjects.h", 2},
      {"IZvScriptHooksHolder", "base/lib/Core/objmodel/iScripting.h", 1},
      {"IZvObtainObjectSpace", "base/lib/Core/backend/iObjectSpaces.h", 1},
      {"IZvHistoryBusinessObject", "base/lib/Core/busobj/iHistoryData.h", 13},
      {"IZvGDPRSubjectFields", "base/lib/Core/business/iDataProtection.h", 1},
      {"IZvFastSearchSupport", "base/lib/Core/busobj/iBusinessObjectInternals.h", 1},
      {"IZvExternalLoadCache", "base/lib/Core/business/iBusinessObjectLoadCache.h", 2},
      {"IZvDataProtectionObject", "base/lib/Core/business/iDataProtection.h", 15},
      {"IZvDataProtectionBusinessObjectShield", "base/lib/Core/business/iDataProtection.h", 4},
      {"IZvDataProtectionBusinessObjectFieldsInjection", "base/lib/Core/business/iDataProtection.h", 3},
      {"IZvDataProtectionBusinessObjectFields", "base/lib/Core/business/iDataProtection.h", 3},
      {"IZvDataProtectionBusinessObject", "base/lib/Core/business/iBusinessObjects.h", 5},
      {"IZvDataChangesLogging", "base/lib/Core/busobj/iDataChangesLogs.h", 8},
      {"IZvConnectObjectSpace", "base/lib/Core/backend/iObjectSpaces.h", 1},
      {"IZvBusinessValidation", "base/lib/Core/helpers/iBusinessObjectsX.h", 21},
      {"IZvBusinessRevisionServices", "base/lib/Core/business/iBusinessRevisions.h", 7},
      {"IZvBusinessRevision", "base/lib/Core/busobj/uBusObj.h", 5},
      {"IZvBusinessPersistence", "base/lib/Core/backend/iObjectSpaces.h", 3},
      {"IZvBusinessObjectXLinks", "base/lib/Core/business/iBusinessObjects.h", 2},
      {"IZvBusinessObjectSetterState", "base/lib/Core/busobj/iBusinessObjectInternals.h", 1},
      {"IZvBusinessObjectOwnershipContext", "base/lib/Core/business/iBusinessObjects.h", 4},
      {"IZvBusinessObjectLoadCache", "base/lib/Core/business/iBusinessObjects.h", 2},
      {"IZvBusinessObjectInternalUserData", "base/lib/Core/busobj/iUserData.h", 1},
      {"IZvBusinessObjectInternalServices", "base/lib/Core/business/iBusinessObjects.h", 10},
      {"IZvBusinessObjectInfo", "base/lib/Core/business/iBusinessObjects.h", 2},
      {"IZvBusinessObjectHasScript", "base/lib/Core/business/iBusinessObjectHasScriptCache.h", 2},
      {"IZvBusinessObjectExtensions", "base/lib/Core/business/iBOExtensions.h", 1},
      {"IZvBusinessObjectExtensionInternals", "base/lib/Core/business/iBOExtensions.h", 2},
      {"IZvBusinessObjectErrorMessages", "base/lib/Core/business/iBusinessObjects.h", 5},
      {"IZvBusinessObjectEditLock", "base/lib/Core/business/iBusinessObjects.h", 5},
      {"IZvBusinessObjectCollections", "base/lib/Core/business/iBusinessObjects.h", 1},
      {"IZvBusinessObjectCollectionInternals", "base/lib/Core/business/iBusinessObjects.h", 2},
      {"IZvBusinessObjectBoundFrom", "base/lib/Core/business/iBusinessObjects.h", 4},
      {"IZvBusinessObjectOLE", "base/lib/Core/business/iBusinessObjects.h", 2},
      {"IZvBusinessObject", "base/lib/Core/business/iBusinessObjects.h", 92},
      {"IZvBusinessMonikerClient", "base/lib/Core/busobj/iBusinessObjectInternals.h", 5},
      {"IZvBusinessKeys", "base/lib/Core/business/iBusinessObjects.h", 5},
      {"IZvBusinessDataDataProtectionInternals", "base/lib/Core/business/iBOExtensions.h", 2},
      {"IZvBusinessData", "base/lib/Core/business/iBOExtensions.h", 44},
      {"IZvBusinessClasses", "base/lib/Core/backend/iObjectSpaces.h", 1},
      {"IZvBORegisterExtension", "base/lib/Core/business/iBOExtensions.h", 1},
      {"IZvAppContext2", "base/lib/Core/objmodel/iZRLObjects.h", 1},
      {"IZvAppContext", "base/lib/Core/objmodel/iZRLObjects.h", 1},
      {"IEntity", "base/lib/Core/backend/Backend.Db.Types.h", 3},
};

// The pure operations declared in the body of "struct AName : ...".
int DeclaredSlots(const std::string& AText, const std::string& AName) {
  // The space and colon after the name are part of the search. They keep IZvAppContext from
  // matching IZvAppContext2, and they pass over a forward declaration, which ends in a semicolon.
  const size_t at = AText.find("struct " + AName + " : ");
  // The result -1 means that the struct was not found, as distinct from 0 for a struct without
  // pure operations. No row expects -1, so a renamed or moved interface fails the comparison.
  if (at == std::string::npos) return -1;
  size_t i = AText.find('{', at);
  if (i == std::string::npos) return -1;
  // Steps past the opening brace, so the depth can start at 1 and the body begins with its first
  // character.
  const size_t from = ++i;
  // Inner braces, such as those of an identifier's initialiser, raise the depth and lower it
  // again. For "a{b}c}" the depth goes 1, 2, 1, 0, and the loop stops one past the closing brace.
  // That brace stays in the body, where the pattern ignores it.
  for (int depth = 1; depth > 0 && i < AText.size(); ++i) depth += AText[i] == '{' ? 1 : AText[i] == '}' ? -1 : 0;
  const std::string body = AText.substr(from, i - from);
  // The closing parenthesis is required, so "int Which() = 0;" counts while "int count = 0;" and
  // "= default" do not. White space may include line breaks, which covers declarations spread over
  // several lines.
  static const std::regex pure(R"(\)\s*(const\s*)?=\s*0\s*;)");
  return static_cast<int>(std::distance(std::sregex_iterator(body.begin(), body.end(), pure), std::sregex_iterator()));
}

// The debugger output goes to standard error, where a test reads it.
const bool kDebugOutputOn = (setenv("OLVAR_ODS", "1", 1), true);

// A firm that counts its destructions.
class TCountedFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;
  // Runs only when the object is really destroyed, so a leaked reference shows as a missing count
  // and a double destruction as an extra one.
  ~TCountedFirm() override { ++Destroyed; }
  // Shared by all instances and by all tests of the program, hence the reset at the start of each
  // test that reads it.
  static inline int Destroyed = 0;
};

// An interface that the firm does not implement itself, so an answer to it can only come from a
// registered extension.
struct IOnlyExtension : public virtual IInterface {
  static constexpr TGUID IID{0x0E0E0E0E, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
  virtual int Which() = 0;
};
// Two instances answer the same interface and differ only in the number given at construction.
// That number tells a test which of them was reached.
class TExtension : public TInterfacedObject, public virtual IOnlyExtension {
 public:
  explicit TExtension(int AWhich) : fWhich(AWhich) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    // The extension's own interface is tried first and everything else is left to the base class,
    // which also decides the answer for an unknown identifier.
    if (ZvQueryOwnInterfaces<IOnlyExtension>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  int Which() override { return fWhich; }

 private:
  int fWhich;
};

// Records what a business object offers for fast search. Nothing is filtered or merged, so the
// test sees the exact sequence of calls.
class TRecordingDefinition : public TInterfacedObject, public virtual IZvFastSearchDefinition {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvFastSearchDefinition>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  bool GetEnabled() override { return true; }
  void AddField(const UnicodeString& ACaption, const UnicodeString& APath) override {
    Fields.emplace_back(ACaption, APath);
  }
  void Actualize(const IRef<IZvBusinessObject>&) override {}
  // A vector of pairs keeps order and repeated captions. The firm offers the caption "Název" twice
  // with different paths, and a map keyed by caption would lose one of them.
  std::vector<std::pair<UnicodeString, UnicodeString>> Fields;
};

// Its destruction fails once when asked to.
class TFailingFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;
  // Off by default, so creating the firm and destroying it normally behave as in TTestFirm until a
  // test arms it.
  bool Fail = false;
  void BeforeDestruction() override {
    if (Fail) {
      // Cleared before the throw, so the next destruction of the same object passes. The test
      // depends on this when it deletes the object by hand.
      Fail = false;
      throw Exception(u"Zdroj nelze uvolnit");
    }
    // Reached only when nothing is thrown: a failed attempt leaves the base class's part undone,
    // and the later attempt carries it out.
    TTestFirm::BeforeDestruction();
  }
};

// Implemented by the outer object alone. Finding it through an interface of the inner firm proves
// that the query travelled outwards.
struct IOuterOnly : public virtual IInterface {
  static constexpr TGUID IID{0x0E0E0E0F, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
};
// An outer object carrying a firm: it answers its own interface and hands
// every other query to the firm; it counts what reaches it.
class TOuter : public TInterfacedObject, public virtual IOuterOnly {
 public:
  // The firm is given this object as its controller while the outer object is still under
  // construction. The cast picks the IOuterOnly path to the base interface, and the test compares
  // the controller with the same path.
  explicit TOuter(const IRef<IZvApplicationContext>& AContext)
      : Inner(TZvCustomBusinessObject::CreateAggregated<TCountedFirm>(static_cast<IOuterOnly*>(this), AContext)) {}
  // ObjRelease gives up the firm's own count. A plain _Release on an aggregated firm is passed to
  // the outer object, which is already being destroyed here.
  ~TOuter() override { Inner->ObjRelease(); }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    // Counts every query that arrives, including those that the outer object answers itself.
    ++Queries;
    if (ZvQueryOwnInterfaces<IOuterOnly>(this, iid, obj) == S_OK) return S_OK;
    // This must be the firm's own query method. The ordinary QueryInterface of an aggregated firm
    // leads back to the controller, so calling it here would recurse without end.
    return Inner->ObjQueryInterface(iid, obj);
  }
  // Counts the call and then does the normal work, so the real reference count stays right while a
  // test compares AddRefs before and after a step.
  int32_t _AddRef() override {
    ++AddRefs;
    return TInterfacedObject::_AddRef();
  }
  int32_t _Release() override {
    ++Releases;
    return TInterfacedObject::_Release();
  }
  // A raw pointer to an owned object: the count received at creation is returned in the
  // destructor. Tests may use it only while the outer object lives.
  TCountedFirm* Inner;
  // Running totals that are not reset. Tests note a value first and compare the difference,
  // because creation and earlier steps may already have added to them.
  int Queries = 0, AddRefs = 0, Releases = 0;
};

// Adds only the suite's name; the application context and the object helpers come from
// BusObjFixture.
class BoInterfaces : public BusObjFixture {};

}  // namespace

TEST_F(BoInterfaces, IdentifiersAndAnswers) {
  ExpectIdentities(kSurface, std::size(kSurface));
  IRef<TTestFirm> f = NewFirm();
  for (const TIdentity& row : kSurface) {
    // Set back to null for each row, so a pointer left from the previous interface cannot hide a
    // query that returned nothing.
    void* p = nullptr;
    EXPECT_EQ(f->QueryInterface(row.iid, &p), S_OK) << row.name;
    ASSERT_NE(p, nullptr) << row.name;
    // The answer is the typed interface; the count is the object's.
    f->_Release();
  }
  // Starts as a non-null value on purpose. The null check after the failed query then proves that
  // the query cleared the pointer and did not merely leave it alone.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(f->QueryInterface(TGUID{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}}, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(f->GetCollections(), nullptr);
}

// Needs no business object, hence no fixture, but it does need the source tree at OLVAR_SOURCE_DIR
// when the test runs.
TEST(BoInterfaceSlots, EachInterfaceDeclaresItsSlots) {
  // Stops the test when the sizes differ, because the loop reads both tables with one index and
  // would run past the shorter one.
  ASSERT_EQ(std::size(kSlots), std::size(kSurface));
  for (size_t i = 0; i < std::size(kSlots); ++i) {
    const TSlots& row = kSlots[i];
    EXPECT_STREQ(row.name, kSurface[i].name);
    std::ifstream in(std::string(OLVAR_SOURCE_DIR) + "/" + row.header);
    // Checked before reading: a file that cannot be opened would give an empty text and a
    // misleading count of -1 for the interface.
    ASSERT_TRUE(in) << row.header;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(DeclaredSlots(text.str(), row.name), row.count) << row.name;
  }
}

TEST_F(BoInterfaces, EntityViewAndCounting) {
  TCountedFirm::Destroyed = 0;
  {
    IRef<TCountedFirm> f = MakeObj<TCountedFirm>(app.Context());
    IRef<IZvBusinessObject> bo(f.get());
    IRef<IEntity> entity = Supports<IEntity>(bo);
    IRef<IZvBusinessObjectXLinks> links = Supports<IZvBusinessObjectXLinks>(bo);
    ASSERT_TRUE(entity && links);
    // The entity interface is a base part of the cross-links interface, so converting one to the
    // other must give the same address. A separate helper object for the entity view would fail
    // here.
    EXPECT_EQ(entity.get(), static_cast<IEntity*>(links.get()));
    void *a = nullptr, *b = nullptr;
    ASSERT_EQ(f->QueryInterface(IZvBusinessData::IID, &a), S_OK);
    ASSERT_EQ(f->QueryInterface(IZvBusinessData::IID, &b), S_OK);
    // Repeated queries return the same address, so a caller may compare interface pointers of one
    // type.
    EXPECT_EQ(a, b);
    // Each successful query added one reference, and raw pointers do not give it back. Without
    // these two calls the firm would outlive the block and the final count would be 0.
    static_cast<IZvBusinessData*>(a)->_Release();
    static_cast<IZvBusinessData*>(b)->_Release();
    EXPECT_EQ(TCountedFirm::Destroyed, 0);
  }
  EXPECT_EQ(TCountedFirm::Destroyed, 1);
}

TEST_F(BoInterfaces, ExtensionsInRegistrationOrderAndFastSearch) {
  IRef<TTestFirm> f = NewFirm();
  // The temporary reference to the extension ends with this statement. The query further down can
  // reach the extension only because the firm keeps a reference of its own.
  f->RegisterExtension(IRef<IInterface>(static_cast<IOnlyExtension*>(MakeObj<TExtension>(1).get())));
  f->RegisterExtension(IRef<IInterface>(static_cast<IOnlyExtension*>(MakeObj<TExtension>(2).get())));
  void* p = nullptr;
  ASSERT_EQ(f->QueryInterface(IOnlyExtension::IID, &p), S_OK);
  IRef<IOnlyExtension> x(static_cast<IOnlyExtension*>(p));
  // The reference wrapper took its own count when it was made, so the one from the query is
  // returned here. The order matters: releasing first could drop the last count.
  x->_Release();
  // Both extensions answer this interface, and 1 shows that the one registered first wins.
  EXPECT_EQ(x->Which(), 1);

  IRef<TRecordingDefinition> d = MakeObj<TRecordingDefinition>();
  Supports<IZvFastSearchSupport>(IRef<IZvBusinessObject>(f.get()))
      ->AddFastSearchFields(IRef<IInterface>(static_cast<IZvFastSearchDefinition*>(d.get())));
  using P = std::pair<UnicodeString, UnicodeString>;
  // The list is compared whole, so order counts too. A dotted path goes through a link:
  // "ResidenceAddress_ID.City" is the City field of the object to which ResidenceAddress_ID
  // points.
  EXPECT_EQ(d->Fields, (std::vector<P>{P(u"Název", u"DisplayName"), P(u"Název", u"Name"), P(u"Firma", u"Firm_ID.Name"),
                                       P(u"Ulice", u"ResidenceAddress_ID.Street"),
                                       P(u"Město", u"ResidenceAddress_ID.City")}));
}

TEST_F(BoInterfaces, EntityMethodsThroughTheView) {
  IRef<TTestFirm> f = NewFirm();
  IRef<IEntity> entity = ZvQueryInterface<IEntity>(IRef<IInterface>(static_cast<IZvBusinessObject*>(f.get())));
  ASSERT_TRUE(entity);
  EXPECT_TRUE(entity->CanQueryEntity());  // a business class
  EXPECT_EQ(entity->AfterLoadEntityValues(u"0000000107").GetCount(), 0);

  auto row = TRc<TZvRowBuffer>::New(new TZvRowBuffer());
  // The column order fixes the indexes used just below: 0 is ID, 1 is Name and 2 is Code.
  AddColumns(*row->Get(), {{u"ID", dtString, 10}, {u"Name", dtString, 20}, {u"Code", dtString, 10}});
  row->Get()->SetStrData(0, u"0000000107");
  row->Get()->SetStrData(1, u"Firma A");
  row->Get()->SetStrData(2, u"A1");
  // Kept as a plain address for comparison and not dereferenced, so it needs no reference of its
  // own.
  IEntity* seen = nullptr;
  // The callback runs inside this call, which is why it may capture a local variable by reference.
  // The field list is empty, yet Name and Code still arrive, so the values are matched to the
  // fields by the row's column names.
  entity->LoadEntityValues(
      TEntityValues::Create(row, [&](const IRef<IEntity>& AEntity) { seen = AEntity.get(); }, TVec<TEntityValuesField>()));
  EXPECT_EQ(f->GetOID(), u"0000000107");
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Firma A");
  EXPECT_EQ(f->GetFieldValueAsString(u"Code"), u"A1");
  // Loading leaves no state flag behind: the firm counts neither as new nor as updated, although
  // its fields have just been filled.
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_EQ(seen, entity.get());  // the after-load step gets the same view

  // This object has the same class identifier as the firm but is the plain base type. The
  // differing answer therefore depends on the object's type and not on its identifier.
  IRef<TZvCustomBusinessObject> base = MakeObj<TZvCustomBusinessObject>(kTestFirmClass);
  EXPECT_FALSE(ZvQueryInterface<IEntity>(IRef<IInterface>(static_cast<IZvBusinessObject*>(base.get())))->CanQueryEntity());
}

TEST_F(BoInterfaces, AutomationAndExtensionCopies) {
  IRef<TTestFirm> f = SpaceFirm(true);
  f->NewWithIdentity(u"0000000107");
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_GetDefaultDynSourceID_Hook"};
  // Plays the script's side of the hook: it returns a two-element array with the original first
  // argument and the packed row class as the answer. The array is built apart because the first
  // argument is still read from AArgs, which is replaced last.
  e.WriteBack = [&](const UnicodeString&, Variant& AArgs) {
    Variant r = VarArrayCreate(0, 1, varVariant);
    r.SetElement(0, AArgs.GetElement(0));
    r.SetElement(1, Variant(ZRLGuid::Pack(kTestRowClass)));
    AArgs = r;
  };
  IRef<IInterface> unk(static_cast<IZvBusinessObject*>(f.get()));
  IRef<IZvBusinessObject> main = ZvQueryInterface<IZvBusinessObject>(unk);
  IRef<IZvBusinessObjectOLE> ole = ZvQueryInterface<IZvBusinessObjectOLE>(unk);
  IRef<IZvBusinessObjectExtensionInternals> ext = ZvQueryInterface<IZvBusinessObjectExtensionInternals>(unk);
  ASSERT_TRUE(main && ole && ext);
  // Slot 51: the script sees the main interface's answer only.
  EXPECT_EQ(main->GetDefaultDynSourceID(), kTestRowClass);
  EXPECT_EQ(ole->GetDefaultDynSourceID(), TGUID{});
  EXPECT_EQ(ext->GetDefaultDynSourceID(), TGUID{});
  EXPECT_EQ(f->GetDefaultDynSourceIDStatic(), TGUID{});

  // The copies are views of their own, the same one for every query, and
  // everything else goes to the object.
  EXPECT_NE(static_cast<IZvBusinessObject*>(ole.get()), main.get());
  EXPECT_EQ(ZvQueryInterface<IZvBusinessObjectOLE>(unk).get(), ole.get());
  // Asked through the extension copy, the automation view is still the same one. The copies pass
  // queries on to the object and do not create views of their own.
  EXPECT_EQ(ZvQueryInterface<IZvBusinessObjectOLE>(IRef<IInterface>(ext.get())).get(), ole.get());
  EXPECT_EQ(ZvQueryInterface<IZvBusinessData>(IRef<IInterface>(ole.get())).get(),
            static_cast<IZvBusinessData*>(f.get()));
  // The COM rule of identity: a query for IUnknown gives the same pointer from any interface of
  // one object. Callers rely on it to tell whether two interfaces belong together.
  EXPECT_EQ(ZvQueryInterface<IInterface>(IRef<IInterface>(ext.get()), IID_IUnknown).get(),
            ZvQueryInterface<IInterface>(unk, IID_IUnknown).get());
  // Written through one view and read from the object itself, which shows that the copy keeps no
  // values of its own.
  ole->SetFieldValueAsString(u"Name", u"Přes automatizaci");
  EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Přes automatizaci");
  EXPECT_EQ(ext->GetOID(), u"0000000107");
  EXPECT_EQ(ole->GetDisplayName(), f->GetDisplayName());
  // The extension copy's own slots.
  f->SetStateForTest(0);
  // The state was set to 0 just before, so the flag found afterwards can only come from this call.
  ext->SetUpdated();
  EXPECT_TRUE(ZvHasState(f->GetState(), osUpdated));
  EXPECT_TRUE(ext->CreateOwnedCachedMoniker(1, kTestFirmClass, UnicodeString()));
}

TEST_F(BoInterfaces, ViewsShareTheObjectsCount) {
  TCountedFirm::Destroyed = 0;
  {
    IRef<IInterface> unk;
    {
      IRef<TCountedFirm> f = MakeObj<TCountedFirm>(app.Context());
      unk = IRef<IInterface>(static_cast<IZvBusinessObject*>(f.get()));
    }
    // Read through a plain pointer, because another reference wrapper would raise the count being
    // measured.
    const int32_t count = dynamic_cast<TCountedFirm*>(unk.get())->RefCount();
    IRef<IZvBusinessObjectOLE> ole = ZvQueryInterface<IZvBusinessObjectOLE>(unk);
    IRef<IZvBusinessObjectExtensionInternals> ext = ZvQueryInterface<IZvBusinessObjectExtensionInternals>(unk);
    // Each view adds one count to the firm itself: a baseline of 1 would become 3. The views have
    // no separate lifetime.
    EXPECT_EQ(dynamic_cast<TCountedFirm*>(unk.get())->RefCount(), count + 2);
    unk = nullptr;
    ole = nullptr;
    EXPECT_EQ(TCountedFirm::Destroyed, 0);  // the extension copy still holds it
  }
  EXPECT_EQ(TCountedFirm::Destroyed, 1);
}

TEST_F(BoInterfaces, AggregatedObjectAnswersThroughItsController) {
  TCountedFirm::Destroyed = 0;
  {
    IRef<TOuter> outer = MakeObj<TOuter>(app.Context());
    TCountedFirm* inner = outer->Inner;
    // Repeats the cast used in the constructor of TOuter, so both sides name the same base part
    // and the addresses are comparable.
    EXPECT_EQ(inner->Controller(), static_cast<IInterface*>(static_cast<IOuterOnly*>(outer.get())));
    const int32_t innerCount = inner->RefCount();
    const int32_t outerCount = outer->RefCount();

    // The inner object's interface counts on the outer object.
    void* p = nullptr;
    ASSERT_EQ(inner->ObjQueryInterface(IZvBusinessData::IID, &p), S_OK);
    // Adopt takes over the count that the query already added. An ordinary wrapper would add a
    // second one, and the outer count would then be two higher instead of one.
    IRef<IZvBusinessData> data = IRef<IZvBusinessData>::Adopt(static_cast<IZvBusinessData*>(p));
    EXPECT_EQ(outer->RefCount(), outerCount + 1);
    EXPECT_EQ(inner->RefCount(), innerCount);
    // A query through it is the outer object's: it finds the outer's own
    // interface, and the business interfaces come back through it.
    const int queries = outer->Queries;
    // The wrapper made here is temporary and gives its count back at the end of the statement, so
    // only the query total changes for good.
    EXPECT_TRUE(ZvQueryInterface<IOuterOnly>(IRef<IInterface>(data.get())));
    IRef<IZvBusinessObjectOLE> ole = ZvQueryInterface<IZvBusinessObjectOLE>(IRef<IInterface>(data.get()));
    ASSERT_TRUE(ole);
    EXPECT_EQ(outer->Queries, queries + 2);
    // Noted after the automation view was fetched, so the differences below belong to the next two
    // calls alone.
    const int addRefs = outer->AddRefs, releases = outer->Releases;
    // Adding before releasing keeps the count above its starting value, so the pair cannot destroy
    // anything.
    ole->_AddRef();
    ole->_Release();
    EXPECT_EQ(outer->AddRefs, addRefs + 1);
    EXPECT_EQ(outer->Releases, releases + 1);
    EXPECT_EQ(inner->RefCount(), innerCount);
    data = nullptr;
    ole = nullptr;
    EXPECT_EQ(outer->RefCount(), outerCount);
    EXPECT_EQ(TCountedFirm::Destroyed, 0);
  }
  EXPECT_EQ(TCountedFirm::Destroyed, 1);  // the outer object let it go
}

TEST_F(BoInterfaces, FailingDestructionIsReportedAndPassedOn) {
  TFailingFirm* raw = nullptr;
  {
    IRef<TFailingFirm> f = MakeObj<TFailingFirm>(app.Context());
    // The wrapper forgets the object when it is set to null, so this pointer is the only way to
    // reach the object after the failed destruction.
    raw = f.get();
    raw->Fail = true;
    testing::internal::CaptureStderr();
    try {
      // The last reference is dropped by assignment, inside the try block, so the exception can be
      // caught. Leaving it to the end of the scope would throw from a destructor, which normally
      // ends the program.
      f = nullptr;
      ADD_FAILURE() << "the release passed";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Zdroj nelze uvolnit");
    }
    // The text names TTestFirm although the object is a TFailingFirm, so the name does not come
    // from the C++ type. Reading the captured text also ends the capture.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in TTestFirm.ObjRelease()\r\nZdroj nelze uvolnit\n");
  }
  // Under destruction it counts nothing more.
  EXPECT_EQ(raw->_Release(), 0);
  // The failed attempt left the object in memory. The switch was cleared by the first throw, so
  // this time destruction goes through.
  delete raw;
}
