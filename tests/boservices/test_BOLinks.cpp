// Link managers found through the registrations of the test storage and
// made by the test object factory.
#include <gtest/gtest.h>

#include "TestBackend.h"
#include "TestSupport.h"
#include "iBOLinks.h"
#include "iZRLGuids.h"
#include "uError.h"

namespace {
const TGUID kSource{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kTarget{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 9}};
const TGUID kManager1{0x22222222, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 1}};
const TGUID kManager2{0x22222222, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 2}};

class TManager : public TInterfacedObject, public virtual IZvBOLinkManager {
 public:
  explicit TManager(const TGUID& AClass) : Class(AClass) {}
  TGUID Class;
};

class BOLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    CZvBOLinkManager::FreeCache();
    factory->MakeOther = [this](const TGUID& AClass) -> IRef<IInterface> {
      ++Made;
      return IRef<IInterface>(MakeObj<TManager>(AClass));
    };
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
  }
  void TearDown() override { CZvBOLinkManager::FreeCache(); }
  void Register(const TGUID& AManager, const TGUID& ASource, const TGUID& ATarget) {
    UnicodeString key = u"\\BOLinkManagers\\" + ZRLGuid::Pack(AManager);
    factory->LocalStorage->Put(CLASSES_ROOT, key, u"SourceCLSID", Variant(ZRLGuid::Pack(ASource)));
    factory->LocalStorage->Put(CLASSES_ROOT, key, u"TargetCLSID", Variant(ZRLGuid::Pack(ATarget)));
  }
  TGUID NewClass() {
    IRef<IZvBOLinkManager> m = CZvBOLinkManager::New(kSource, kTarget, app.Context());
    return dynamic_cast<TManager*>(m.get())->Class;
  }
  int Code(const std::function<void()>& AProc) {
    try {
      AProc();
    } catch (const ZvError& e) {
      Message = e.Message();
      return e.ErrorCode();
    }
    return 0;
  }
  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  int Made = 0;
  UnicodeString Message;
};
}  // namespace

TEST_F(BOLinks, WithoutRegistrationsEveryNewRaises) {
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Code([&] { CZvBOLinkManager::New(kSource, kTarget, app.Context()); }), 19402);
    EXPECT_EQ(Message, u"Nepodařilo se nalézt manažeru vazeb pro zdrojové CLSID " + ZRLGuid::Pack(kSource) +
                           u" a cílové CLSID " + ZRLGuid::Pack(kTarget) + u".");
  }
  EXPECT_EQ(Made, 0);
}

TEST_F(BOLinks, RegisteredManagerIsMadeByTheFactory) {
  Register(kManager1, kSource, kTarget);
  EXPECT_EQ(NewClass(), kManager1);
  EXPECT_EQ(Made, 1);
  // The reverse pair is not registered.
  EXPECT_EQ(Code([&] { CZvBOLinkManager::New(kTarget, kSource, app.Context()); }), 19402);

  // The cache holds until it is freed.
  Register(kManager2, kTarget, kSource);
  EXPECT_EQ(Code([&] { CZvBOLinkManager::New(kTarget, kSource, app.Context()); }), 19402);
  CZvBOLinkManager::FreeCache();
  EXPECT_NO_THROW(CZvBOLinkManager::New(kTarget, kSource, app.Context()));
}

TEST_F(BOLinks, TwoRegistrationsForOnePair) {
  Register(kManager1, kSource, kTarget);
  Register(kManager2, kSource, kTarget);
  TGUID got = NewClass();
  EXPECT_TRUE(got == kManager1 || got == kManager2);
}

TEST_F(BOLinks, FailedLoadIsReadAgain) {
  Register(kManager1, kSource, kTarget);
  UnicodeString key = u"\\BOLinkManagers\\" + ZRLGuid::Pack(kManager1);
  factory->LocalStorage->RefuseKey(CLASSES_ROOT, key);
  EXPECT_THROW(CZvBOLinkManager::New(kSource, kTarget, app.Context()), EAssertionFailed);
  // A repository whose keys open now: the next New loads afresh.
  factory->LocalStorage = MakeObj<TTestStorageData>();
  Register(kManager1, kSource, kTarget);
  EXPECT_EQ(NewClass(), kManager1);
}
