// The small site services: picture identifiers, the hook libraries and
// the entry points found through the class-object factory.
#include <dlfcn.h>

#include "SiteHostFakes.h"
#include "TestSupport.h"
#include "iAppContext.h"
#include "iSiteServices.h"
#include "iSimpleIOC.h"
#include "uDllHooks.h"
#include "uZvObjects.h"

namespace {

// The two identifiers have to differ, since the checks tell the slots of the result apart by
// comparing with them.
const TGUID kLarge{0xB1770001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
const TGUID kSmall{0xB1770002, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

// Entries fill the slots from the front and a slot without an entry stays the null GUID: one entry
// gives {kLarge, null}, two fill both slots.
TEST(SmallServices, BitmapIdsFillFromTheLargePictureOn) {
  EXPECT_EQ(ZvCreateBitmapIds({}), (TZvBitmapIds{TGUID{}, TGUID{}}));
  EXPECT_EQ(ZvCreateBitmapIds({kLarge}), (TZvBitmapIds{kLarge, TGUID{}}));
  EXPECT_EQ(ZvCreateBitmapIds({kLarge, kSmall})[bkSmall], kSmall);
  // Three entries for two slots raise an error; the surplus is not dropped.
  EXPECT_THROW(ZvCreateBitmapIds({kLarge, kSmall, kLarge}), ERangeError);
}

// The list from HookLibraries is the one FreeHookLibraries works on, so what the test adds here is
// what the call has to release.
TEST(SmallServices, FreeHookLibrariesUnloadsLoadedOnesAndEmptiesTheList) {
  IRef<IZvStrings<uintptr_t>> libs = HookLibraries();
  ASSERT_TRUE(libs);
  // A real library is opened because the stored handle has to be one the loader accepts when it is
  // unloaded.
  void* handle = dlopen("libz.so.1", RTLD_NOW);
  ASSERT_NE(handle, nullptr);
  // A zero handle marks an entry that was never loaded. It has to leave the list as well.
  libs->AddData(u"not loaded", 0);
  libs->AddData(u"libz.so.1", reinterpret_cast<uintptr_t>(handle));
  CFxDllHooks::FreeHookLibraries();
  EXPECT_EQ(libs->GetCount(), 0);
  // A second call finds the list empty and does nothing.
  CFxDllHooks::FreeHookLibraries();
  EXPECT_EQ(libs->GetCount(), 0);
}

// The application context's class-object factory with the classes a test
// registers.
class TFactory : public TZvApplicationContextExtension, public IZvObjectFactoryACe {
 public:
  TFactory() { Expose<IZvObjectFactoryACe>(); }
  std::map<TGUID, std::function<IRef<IInterface>()>> Classes;
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  // An identifier without a registered maker answers null and raises nothing here; turning that
  // null into an error is left to the caller.
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    auto it = Classes.find(AClassID);
    return it == Classes.end() ? nullptr : it->second();
  }
};

// It has none of the helper or sum-fields interfaces, so it also serves as the object of the wrong
// kind in the tests below.
class TWizard : public TInterfacedObject, public virtual IZvCustomerPortalSendWizard {
 public:
  // Static, because the wizard is made inside the call under test and the test never holds it. The
  // list outlives a test and is cleared before use.
  static inline std::vector<std::string> Runs;
  void Execute(TCustomForm*, const IRef<IZvContext>& AContext, const TZvCustomerPortalSendWizardData& AData) override {
    Runs.push_back(S8(AData.SystemInfoData.ErrorMessage) + (AContext ? " with context" : ""));
  }
};

class THelper : public TInterfacedObject, public virtual IZvWDRHelperInit, public virtual IZvWDRHelper {
 public:
  UnicodeString GetOwnDefinitionID() override { return ZRLGuid::NullPacked(); }
  bool IsOwnDefinitionOnly() override { return false; }
};

class SmallServicesFactory : public ::testing::Test {
 protected:
  // Whatever factory the context holds under this identifier is taken out first, and then the
  // test's own takes its place.
  void SetUp() override {
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
  }
  void TearDown() override {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvObjectFactoryACe::IID, true);
  }
  IRef<TFactory> Factory = MakeObj<TFactory>();
};

TEST_F(SmallServicesFactory, TheWizardRunsThroughItsRegisteredClass) {
  TWizard::Runs.clear();
  Factory->Classes[ZvCustomerPortalSendWizardCLSID] = [] { return IRef<IInterface>(MakeObj<TWizard>()); };
  TZvCustomerPortalSendWizardData data;
  data.SystemInfoData.ErrorMessage = u"Chyba";
  CFxCustomerPortalSendWizard::Execute(nullptr, IRef<IZvContext>(MakeObj<sitefakes::TFakeContext>()), data);
  EXPECT_EQ(TWizard::Runs, std::vector<std::string>{"Chyba with context"});
}

// Two failures are kept apart: a null from the factory means the class is not registered, while an
// object that lacks the wanted interface is a failed cast.
TEST_F(SmallServicesFactory, AnUnknownClassOrAMissingInterfaceRaises) {
  try {
    CFxCustomerPortalSendWizard::Execute(nullptr, nullptr, {});
    FAIL();
  } catch (const ESimpleIOC_HaveNotBeenRegistered& e) {
    EXPECT_EQ(e.Message(), u"Třída {7D92F468-5D20-4F15-BBB5-24D430282622} nebyla registrována!");
  }
  // The editor's class answers an object without the editor's interface.
  Factory->Classes[ZvSumFieldsEditorCLSID] = [] { return IRef<IInterface>(MakeObj<TWizard>()); };
  EXPECT_THROW(CFxSumFieldsEditor::Execute(nullptr, nullptr, {}), EIntfCastError);
}

TEST_F(SmallServicesFactory, HelpersAreCreatedAppendedAndReleasedWithTheList) {
  const TGUID helperClass{0x4E1B0001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 3}};
  const TGUID strangerClass{0x4E1B0002, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 4}};
  Factory->Classes[helperClass] = [] { return IRef<IInterface>(MakeObj<THelper>()); };
  Factory->Classes[strangerClass] = [] { return IRef<IInterface>(MakeObj<TWizard>()); };
  // Declared outside the block so that the helper outlives the list and its count can be read
  // afterwards.
  IRef<IZvWDRHelperInit> kept;
  {
    TZvWDRHelperList list;
    kept = list.Add(helperClass);
    // The failed addition leaves no entry behind: the count stays at 1.
    EXPECT_THROW(list.Add(strangerClass), EIntfCastError);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_TRUE(list.GetItem(0));
    // Two references: the list's and the one in kept. When the list goes, one remains.
    EXPECT_EQ(dynamic_cast<TInterfacedObject*>(kept.get())->RefCount(), 2);
  }
  EXPECT_EQ(dynamic_cast<TInterfacedObject*>(kept.get())->RefCount(), 1);
}

}  // namespace
