// The service registry: registration rules, creation by name, exchange and
// restore.
#include "TestSupport.h"
#include "uSimpleIOC.h"

namespace {

struct IService : public virtual IInterface {
  virtual int Tag() = 0;
};

class TService : public TInterfacedObject, public IService {
 public:
  explicit TService(int ATag) : fTag(ATag) {}
  int Tag() override { return fTag; }

 private:
  int fTag;
};

TIOCFunc Factory(int ATag) {
  return [ATag] { return IRef<IInterface>(MakeObj<TService>(ATag)); };
}

int TagOf(const IRef<IZvSimpleIOC>& ioc, const UnicodeString& name) { return ioc->NewAs<IService>(name)->Tag(); }

TEST(ServiceRegistry, RefusesBadRegistrations) {
  auto ioc = ZvCreateSimpleIOC();
  ioc->RegisterType(u"A", Factory(1));
  EXPECT_RAISES(ioc->RegisterType(u"a", Factory(2)), ESimpleIOC_AlreadyRegistered, u"Druhá registrace třídy a!");
  EXPECT_RAISES(ioc->RegisterType(u"", Factory(2)), ESimpleIOC_EmptyTypeName, u"Název musí být vyplněn!");
  // An empty name is reported before a missing factory.
  EXPECT_RAISES(ioc->Exchange(u"", nullptr), ESimpleIOC_EmptyTypeName, u"Název musí být vyplněn!");
  EXPECT_RAISES(ioc->RegisterType(u"X", nullptr), ESimpleIOC_NilProc, u"Proc pro typ X musí být předána!");
  EXPECT_RAISES(ioc->Exchange(u"X", nullptr), ESimpleIOC_NilProc, u"Proc pro typ X musí být předána!");
  EXPECT_RAISES(ioc->New(u"X"), ESimpleIOC_HaveNotBeenRegistered, u"Třída X nebyla registrována!");
  // The refused second registration left the first one in place.
  EXPECT_EQ(TagOf(ioc, u"a"), 1);
}

TEST(ServiceRegistry, CreatesANewInstancePerCall) {
  auto ioc = ZvCreateSimpleIOC();
  ioc->RegisterType(u"Frame", Factory(7));
  auto a = ioc->New(u"FRAME");
  auto b = ioc->New(u"frame");
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(Supports<IService>(a)->Tag(), 7);
}

TEST(ServiceRegistry, ExchangeAndRestore) {
  auto ioc = ZvCreateSimpleIOC();
  ioc->RegisterType(u"Shield", Factory(1));
  ioc->Exchange(u"SHIELD", Factory(2));
  EXPECT_EQ(TagOf(ioc, u"Shield"), 2);
  ioc->Exchange(u"Shield", Factory(3));  // a second exchange replaces the first
  EXPECT_EQ(TagOf(ioc, u"Shield"), 3);
  // An unknown name is registered by the exchange and survives the restore.
  ioc->Exchange(u"Docking", Factory(9));
  ioc->RestoreAll();
  EXPECT_EQ(TagOf(ioc, u"Shield"), 1);
  EXPECT_EQ(TagOf(ioc, u"Docking"), 9);
  EXPECT_RAISES(ioc->RegisterType(u"docking", Factory(4)), ESimpleIOC_AlreadyRegistered,
                u"Druhá registrace třídy docking!");
}

TEST(ServiceRegistry, FactoryFailurePassesToTheCaller) {
  auto ioc = ZvCreateSimpleIOC();
  ioc->RegisterType(u"Bad", []() -> IRef<IInterface> { throw EAbort(u"no"); });
  EXPECT_RAISES(ioc->New(u"Bad"), EAbort, u"no");
}

}  // namespace
