// Access-right operations over a fake security service, the system event
// hook with a recording script engine, and the print export kinds.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LogSupport.h"
#include "TestSupport.h"
#include "iScriptEngine.h"
#include "iTCPComm.h"
#include "iZRLGuids.h"
#include "iZvObjects.h"
#include "uMixFunc.h"
#include "uObjectHandles.h"
#include "uPrintExportKinds.h"
#include "uSysEventHook.h"
#include "uZvSecurity.h"
#include "uZvObjects.h"
#include "uError.h"
#include "iGenericsCollectionsFactory.h"
#include "iKvorSystem.h"

namespace {

struct TPoint : TInterfacedObject, IZvSecurityPoint {
  UnicodeString Name, Group;
  std::vector<TGUID> Operations;
  UnicodeString Get_Name() override { return Name; }
  UnicodeString Get_GroupName() override { return Group; }
  int32_t GetOperationID(const TGUID& AOperation) override {
    for (size_t i = 0; i < Operations.size(); ++i)
      if (Operations[i] == AOperation) return static_cast<int32_t>(i);
    return -1;
  }
};

struct TPrivilege : TInterfacedObject, IZvSecurityPrivilege {
  UnicodeString Name;
  UnicodeString Get_Name() override { return Name; }
};

enum class TFailure { None, Service, Disconnected, Check };

// Points with groups and operations, privileges, and a manager answering
// masks and privileges; failures can be injected into the point reads.
struct TSecurity : TInterfacedObject, IZvSecurityManager, IZvSecurityDefinitionManager {
  std::map<UnicodeString, IRef<IZvSecurityPoint>> Points;
  std::map<UnicodeString, IRef<IZvSecurityPrivilege>> PrivilegeDefs;
  std::set<std::pair<UnicodeString, int32_t>> Granted;
  std::set<UnicodeString> Held;
  TFailure Failure = TFailure::None;
  std::vector<int32_t> Masks;

  IRef<IZvSecurityPoint> GetPoint(const UnicodeString& APointID) override {
    if (Failure == TFailure::Service) throw Exception(u"service down");
    if (Failure == TFailure::Disconnected) throw ETCPDisconnected(u"lost");
    auto it = Points.find(APointID);
    return it == Points.end() ? nullptr : it->second;
  }
  IRef<IZvSecurityPrivilege> GetPrivilege(const UnicodeString& AID) override {
    auto it = PrivilegeDefs.find(AID);
    return it == PrivilegeDefs.end() ? nullptr : it->second;
  }
  void EnumPoints(TZvSecurityEnumFuncClass AFunc, const IRef<IInterface>& AList) override {
    for (auto& p : Points) AFunc(IRef<IZvSecurityCommon>(p.second), AList);
  }
  bool PointAccessCheck(const UnicodeString&, const UnicodeString& APoint, int32_t AMask) override {
    Masks.push_back(AMask);
    if (Failure == TFailure::Check) throw Exception(u"check failed");
    return Granted.count({APoint, AMask}) > 0;
  }
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString& APrivilege) override {
    return Held.count(APrivilege) > 0;
  }
  bool GetTableAcces(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
};

// Records its calls; a handler may change the array it receives.
struct TEngine : TInterfacedObject, IZvScriptingEngine {
  bool Available = true;
  std::vector<std::string> Calls;
  std::vector<Variant> Received;
  std::function<void(Variant&)> Handler;
  bool IsAvailableScript(TZvScriptKind AKind, const UnicodeString& AID) override {
    Calls.push_back("available " + std::to_string(AKind) + " " + S8(AID));
    return Available;
  }
  Variant Run(TZvScriptKind AKind, const UnicodeString& AID, const UnicodeString& AHook, Variant& AParams) override {
    Calls.push_back("run " + std::to_string(AKind) + " " + S8(AHook));
    Received.push_back(AParams);
    if (Handler) Handler(AParams);
    return Variant(42);
  }
  Variant Run1(TZvScriptKind, const UnicodeString&, const UnicodeString&, Variant&) override { return {}; }
  bool HasScript(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return false; }
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg>) override { return {}; }
  void ClearCache(TZvScriptKind) override {}
  UnicodeString ScriptSignature(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return {}; }
  IRef<IZvList<TScriptFunction>> GetScriptFuncs(TZvScriptKinds, std::function<bool(const TScriptFunction&)>) override {
    return nullptr;
  }
};

struct TCentral : TInterfacedObject, IZvCentralCache {
  IRef<TSecurity> Security = MakeObj<TSecurity>();
  IRef<TEngine> Engine = MakeObj<TEngine>();
  IRef<IZvSecurityManager> GetSecurityManager() override {
    return NoManager ? nullptr : IRef<IZvSecurityManager>(Security.get());
  }
  bool NoManager = false;
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(Security.get());
  }
  TGUID GetConnectionGUID() override { return {}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  IRef<IZvScriptingEngine> GetScriptEngine() override { return IRef<IZvScriptingEngine>(Engine.get()); }
};

struct TCompany : TInterfacedObject, IZvCompanyCache {
  UnicodeString GetLoginID() override { return u"jan"; }
  UnicodeString GetUserID() override { return u"U1"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
};

struct TContext : TZvInterfacedObject, IZvContext {
  IRef<TCentral> Central = MakeObj<TCentral>();
  IRef<TCompany> Company = MakeObj<TCompany>();
  IRef<IZvCentralCache> GetCentralCache() override {
    return NoCentral ? nullptr : IRef<IZvCentralCache>(Central.get());
  }
  IRef<IZvCompanyCache> GetCompanyCache() override {
    return NoCompany ? nullptr : IRef<IZvCompanyCache>(Company.get());
  }
  bool NoCentral = false, NoCompany = false;  // a session missing that part
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return nullptr; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
};

const TGUID kPoint{0xAAAA0000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kOp0{0xBBBB0000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kOp3{0xBBBB0003, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};
const TGUID kOtherOp{0xBBBB0009, 0, 0, {0, 0, 0, 0, 0, 0, 0, 9}};
const TGUID kPrivilege{0xCCCC0000, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

struct AccessRights : ::testing::Test {
  IRef<TContext> ctx = MakeObj<TContext>();
  TSecurity& sec = *ctx->Central->Security;
  TEngine& engine = *ctx->Central->Engine;
  IRef<IZvContext> Ctx() { return IRef<IZvContext>(ctx.get()); }
  void SetUp() override {
    IRef<TPoint> p = MakeObj<TPoint>();
    p->Group = u"Sklad";
    p->Name = u"Příjemky";
    p->Operations = {kOp0, TGUID{1, 1, 1, {}}, TGUID{2, 2, 2, {}}, kOp3};
    sec.Points[ZRLGuid::Pack(kPoint)] = p;
    engine.Available = false;
    CFxScripting::SetOn();
  }
  void TearDown() override {
    CFxScripting::Stop();
    CFxLocalization::SetKind(CFxLocalization::lkCzech);
    ZvFreeOperationRegistry();
    ZvCreateOperationRegistry();
    ZvRegisterAllOperations();
  }
};

std::size_t FreshRegistryCount(CFxLocalization::TKind AKind, bool ASystem3) {
  ZvFreeOperationRegistry();
  ZvCreateOperationRegistry();
  ZvRegisterAllOperationsFor(AKind, ASystem3);
  return ZvRegisteredOperations().size();
}

TEST_F(AccessRights, RegistryFollowsTheInstallation) {
  EXPECT_EQ(ZvRegisteredOperations().size(), 275u);  // made at unit initialization
  EXPECT_EQ(FreshRegistryCount(CFxLocalization::lkCzech, false), 275u);
  EXPECT_EQ(FreshRegistryCount(CFxLocalization::lkSwitzer, false), 275u);
  EXPECT_EQ(FreshRegistryCount(CFxLocalization::lkSlovak, false), 274u);
  EXPECT_EQ(FreshRegistryCount(CFxLocalization::lkCzech, true), 273u);
  EXPECT_EQ(FreshRegistryCount(CFxLocalization::lkSlovak, true), 272u);
  EXPECT_THROW(FreshRegistryCount(static_cast<CFxLocalization::TKind>(7), false), EAssertionFailed);
  FreshRegistryCount(CFxLocalization::lkCzech, false);
  // Registration order: the general operations come first.
  EXPECT_EQ(S8(ZvRegisteredOperations()[0]),
            S8(ZRLGuid::Pack(ZRLGuid::UnpackEx(u"{AB5BCECE-839D-492D-B3F8-F4FB32518A85}")) + u"=Zobrazit"));
}

// The unit's start leaves the table for the registry's first use: what that
// use finds is what registering at the start gave, in the same order, and
// an operation registered before the first use follows the table's.
TEST_F(AccessRights, TheTableRegisteredAtFirstUseIsTheStartsTable) {
  for (const bool slovak : {false, true}) {
    const CFxLocalization::TKind kind = slovak ? CFxLocalization::lkSlovak : CFxLocalization::lkCzech;
    CFxLocalization::SetKind(kind);
    FreshRegistryCount(kind, ZRLKvorSystem::IsSystem3());
    const std::vector<UnicodeString> atStart = ZvRegisteredOperations();
    ZvFreeOperationRegistry();
    uZvSecurityInitialization();
    EXPECT_EQ(ZvRegisteredOperations(), atStart) << (slovak ? "Slovak" : "Czech");

    ZvFreeOperationRegistry();
    uZvSecurityInitialization();
    ZvRegisterOperation(kOtherOp, u"Vlastní");
    std::vector<UnicodeString> expected = atStart;
    expected.push_back(ZRLGuid::Pack(kOtherOp) + u"=Vlastní");
    EXPECT_EQ(ZvRegisteredOperations(), expected);
    EXPECT_EQ(S8(ZvGetOperationName(kOtherOp)), "Vlastní");
  }
}

TEST_F(AccessRights, OperationNames) {
  struct {
    TGUID guid;
    const char* name;
  } cases[] = {
      {ZRLGuid::UnpackEx(u"{AB5BCECE-839D-492D-B3F8-F4FB32518A85}"), "Zobrazit"},
      {TGUID{0x4A9CD1C9, 0x4A89, 0x4EF6, {0x9D, 0xE2, 0xAB, 0xF3, 0x6E, 0xE9, 0xE3, 0x69}}, "Obnovit"},
      {TGUID{0x60BCAD0F, 0xA2C1, 0x4747, {0x9E, 0x87, 0x6B, 0x0F, 0xD2, 0xAE, 0xFC, 0xD7}}, "Zkompilovat skript"},
      {ZRLGuid::UnpackEx(u"{E77031A5-3489-4453-9E2A-7F86F14D60A5}"), "Použít funkci SQLSelect/ZvSQLSelect"},
      {ZRLGuid::UnpackEx(u"{87300915-3E25-419F-956C-4080A50306D9}"), "Zadávat požadavky přes zákaznický portál"},
      {kOtherOp, "Nedefinováno"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(S8(ZvGetOperationName(c.guid)), c.name);
    EXPECT_EQ(S8(ZvGetOperationName(ZRLGuid::Pack(c.guid))), c.name);
  }
  UnicodeString packed = ZRLGuid::Pack(cases[0].guid);
  EXPECT_EQ(S8(ZvGetOperationName(packed.substr(0, 25))), "Nedefinováno");
  // A second registration replaces the name in place; an empty name removes it.
  ZvRegisterOperation(kOtherOp, u"první");
  ZvRegisterOperation(kOtherOp, u"druhý");
  std::vector<UnicodeString> lines = ZvRegisteredOperations();
  EXPECT_EQ(lines.size(), 276u);
  EXPECT_EQ(S8(lines.back()), S8(ZRLGuid::Pack(kOtherOp) + u"=druhý"));
  ZvRegisterOperation(kOtherOp, u"");
  EXPECT_EQ(ZvRegisteredOperations().size(), 275u);
  // Without a registry nothing is kept and every name is undefined.
  ZvFreeOperationRegistry();
  ZvRegisterOperation(kOtherOp, u"x");
  EXPECT_EQ(S8(ZvGetOperationName(cases[0].guid)), "Nedefinováno");
  EXPECT_TRUE(ZvRegisteredOperations().empty());
}

TEST_F(AccessRights, CanPerformOperation) {
  sec.Granted.insert({ZRLGuid::Pack(kPoint), 1});
  EXPECT_TRUE(ZvCanPerformOperation(Ctx(), kPoint, kOp0));
  EXPECT_FALSE(ZvCanPerformOperation(Ctx(), kPoint, kOp3));
  EXPECT_EQ(sec.Masks, (std::vector<int32_t>{1, 8}));  // masks from ZvCreateMask
  EXPECT_TRUE(ZvCanPerformOperation(Ctx(), kPoint, kOtherOp));           // the point does not define it
  EXPECT_TRUE(ZvCanPerformOperation(Ctx(), TGUID{9, 9, 9, {}}, kOp3));  // nobody defined the point
  EXPECT_EQ(sec.Masks.size(), 2u);

  sec.Failure = TFailure::Service;
  {
    TLogToMemory errors(ZvErrorLog());
    EXPECT_FALSE(ZvCanPerformOperation(Ctx(), kPoint, kOp0));  // refused, written to the error log
    EXPECT_NE(errors.Text().find("service down"), std::string::npos) << errors.Text();
  }
  sec.Failure = TFailure::Check;
  {
    TLogToMemory errors(ZvErrorLog());
    EXPECT_FALSE(ZvCanPerformOperation(Ctx(), kPoint, kOp0));  // the check itself fails: logged the same way
    EXPECT_NE(errors.Text().find("check failed"), std::string::npos) << errors.Text();
  }
  sec.Failure = TFailure::Disconnected;
  EXPECT_THROW(ZvCanPerformOperation(Ctx(), kPoint, kOp0), ETCPDisconnected);
}

// A session that lacks what rights are read through refuses every right
// and privilege and names none, with the script on: nothing is dereferenced
// that is not there.
TEST_F(AccessRights, ABrokenSessionRefuses) {
  sec.Granted.insert({ZRLGuid::Pack(kPoint), 1});
  sec.Held.insert(ZRLGuid::Pack(kPrivilege));
  engine.Available = true;
  struct TCase {
    const char* What;
    bool Context, Central, Company, Manager;
  } cases[] = {{"no session", false, true, true, true},
               {"no central cache", true, false, true, true},
               {"no company cache", true, true, false, true},
               {"no security manager", true, true, true, false}};
  for (const TCase& c : cases) {
    ctx->NoCentral = !c.Central;
    ctx->NoCompany = !c.Company;
    ctx->Central->NoManager = !c.Manager;
    IRef<IZvContext> session = c.Context ? Ctx() : nullptr;
    TLogToMemory errors(ZvErrorLog());
    EXPECT_FALSE(ZvCanPerformOperation(session, kPoint, kOp0)) << c.What;
    EXPECT_FALSE(ZvCheckPrivilege(session, kPrivilege)) << c.What;
    UnicodeString message;
    EXPECT_FALSE(ZvCheckPrivilege(session, kPrivilege, message)) << c.What;
    EXPECT_EQ(S8(message), "Nemáte privilegium .") << c.What;
    EXPECT_EQ(ZvGetPrivilegeName(session, ZRLGuid::Pack(kPrivilege)), u"") << c.What;
  }
  // What stays whole in a session missing the rest still answers.
  ctx->NoCentral = false;
  ctx->NoCompany = true;
  EXPECT_EQ(S8(ZvGetOperationMessage(Ctx(), ZRLGuid::Pack(kPoint), kOp0)), "Sklad->Příjemky->Nedefinováno");
  EXPECT_EQ(ZvGetOperationMessage(nullptr, ZRLGuid::Pack(kPoint), kOp0), u"");
}

TEST_F(AccessRights, HookMayChangeTheAnswer) {
  ZvRegisterOperation(kOp3, u"Vystavit");
  engine.Available = true;
  engine.Handler = [](Variant& a) { a.SetElement(2, Variant(true)); };
  EXPECT_TRUE(ZvCanPerformOperation(Ctx(), kPoint, kOp3));
  ASSERT_EQ(engine.Received.size(), 1u);
  const Variant& got = engine.Received[0];
  EXPECT_EQ(got.ArrayHighBound(), 3);
  EXPECT_EQ(TZvObjectHandles::Lookup(got.GetElement(0).AsInt64()), static_cast<TObject*>(ctx.get()));
  EXPECT_EQ(S8(got.GetElement(1).AsString()), S8(ZRLGuid::Pack(kOp3)));
  EXPECT_FALSE(got.GetElement(2).AsBoolean());
  EXPECT_EQ(S8(got.GetElement(3).AsString()), "Sklad->Příjemky->Vystavit");
  EXPECT_EQ(engine.Calls.back(), "run 5 _CanBasePerformOperation_Hook");

  // A refusing script, and scripting switched off: the computed answer stands.
  engine.Handler = [](Variant& a) { a.SetElement(2, Variant(false)); };
  EXPECT_FALSE(ZvCanPerformOperation(Ctx(), kPoint, kOtherOp));
  CFxScripting::Stop();
  engine.Handler = [](Variant& a) { a.SetElement(2, Variant(true)); };
  EXPECT_FALSE(ZvCanPerformOperation(Ctx(), kPoint, kOp3));
  EXPECT_EQ(engine.Received.size(), 2u);
}

TEST_F(AccessRights, SecuredPointsAndPrivileges) {
  IRef<IZvSecurityDefinitionManager> defs(&sec);
  try {
    ZvGetSecuredPoint(defs, kOtherOp);
    FAIL();
  } catch (const ZvHiddenError& e) {
    EXPECT_EQ(e.ErrorCode(), 3105);
    EXPECT_EQ(e.Severity(), esFatal);
    EXPECT_NE(S8(e.Message()).find("SecurityPointNotFound"), std::string::npos);
  }
  try {
    ZvGetSecuredPrivilege(defs, kPrivilege);
    FAIL();
  } catch (const ZvHiddenError&) {
    FAIL() << "not hidden";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 3108);
    EXPECT_EQ(e.Severity(), esSerious);
  }
  UnicodeString message = u"stale";
  EXPECT_FALSE(ZvCheckPrivilege(Ctx(), kPrivilege, message));
  EXPECT_EQ(S8(message), "Nemáte privilegium .");
  IRef<TPrivilege> priv = MakeObj<TPrivilege>();
  priv->Name = u"Správce";
  sec.PrivilegeDefs[ZRLGuid::Pack(kPrivilege)] = priv;
  EXPECT_EQ(S8(ZvGetPrivilegeName(Ctx(), ZRLGuid::ToString(kPrivilege))), "Správce");
  EXPECT_FALSE(ZvCheckPrivilege(Ctx(), kPrivilege, message));
  EXPECT_EQ(S8(message), "Nemáte privilegium Správce.");
  sec.Held.insert(ZRLGuid::Pack(kPrivilege));
  EXPECT_TRUE(ZvCheckPrivilege(Ctx(), kPrivilege, message));
  EXPECT_EQ(S8(message), "");

  IRef<IZvList<IRef<IInterface>>> list = CFxCollectionsFactory<IRef<IInterface>>::NewList();
  sec.EnumPoints(&TZvSecurityEnumFunc::SecurityEnumFunc, list);
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_TRUE(Supports<IZvSecurityPoint>(list->First()));
}

TEST_F(AccessRights, SystemEventHook) {
  const Variant caller = VarArrayOf({Variant(1), Variant(u"a")});
  CFxScripting::Stop();
  Variant params = caller;
  ZvRunSystemEventHook(Ctx(), u"X_Hook", params);
  EXPECT_EQ(params.ArrayHighBound(), 1);
  Variant scalar(int32_t(7));
  ZvRunSystemEventHook(Ctx(), u"X_Hook", scalar);
  EXPECT_EQ(scalar.AsInteger(), 7);
  EXPECT_TRUE(engine.Calls.empty());

  CFxScripting::SetOn();
  ZvRunSystemEventHook(Ctx(), u"X_Hook", params);  // no system-event script
  ASSERT_EQ(params.ArrayHighBound(), 1);
  EXPECT_EQ(params.GetElement(0).AsInteger(), 1);
  EXPECT_EQ(S8(params.GetElement(1).AsString()), "a");
  EXPECT_EQ(engine.Calls, (std::vector<std::string>{"available 5 " + S8(ZRLGuid::Pack(ZvSystemEventScriptID))}));
  EXPECT_TRUE(engine.Received.empty());

  engine.Available = true;
  engine.Handler = [](Variant& a) { a.SetElement(1, Variant(u"changed")); };
  ZvRunSystemEventHook(Ctx(), u"X_Hook", params);
  EXPECT_EQ(engine.Calls.back(), "run 5 X_Hook");
  EXPECT_EQ(engine.Received[0].GetElement(0).AsInt64(), ZvObjectAsIntForScript(ctx.get()));
  EXPECT_EQ(S8(params.GetElement(0).AsString()), "changed");

  EXPECT_THROW(ZvRunSystemEventHook(nullptr, u"X_Hook", params), EAssertionFailed);
}

TEST(PrintExportKinds, FromStoredNumber) {
  struct {
    int32_t stored;
    TZvPrintExportKind kind;
  } cases[] = {{0, pekPDF}, {6, pekPDF}, {1, pekExcel}, {9, pekExcelXLSX}, {10, pekPDF}, {-1, pekPDF}, {3, pekCSV}};
  for (auto& c : cases) EXPECT_EQ(ZvPrintToFileFormatFromInt(c.stored), c.kind) << c.stored;
  EXPECT_EQ(S8(ZvPrintExportKindNames[pekPDFSigned]), "Portable Data Format s el. podpisem (PDF)");
}

}  // namespace
