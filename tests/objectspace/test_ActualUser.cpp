/*
 * Checks which user identifier is derived from an interface reference, and how an interface is
 * turned back into the object behind it. A space that also offers the company cache yields that
 * cache's user; a plain space or null yields the fixed u"SUPER00000". The persistence variant
 * takes one step more: it asks the persistence for its object space, here whichever space the stub
 * was built with, and then applies the same choice.
 */
#include <gtest/gtest.h>

#include "BusinessObjectStubs.h"
#include "iCompanyCacheFunc.h"
#include "iZelvo.h"
#include "iZvObjectsFunc.h"

namespace {

class TCompanySpace : public TZvObjectSpaceStub, public virtual IZvCompanyCache {
 public:
  UnicodeString GetLoginID() override { return u"login"; }
  UnicodeString GetUserID() override { return u"USER000001"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
};

class TPersistence : public TInterfacedObject, public virtual IZvBusinessPersistence {
 public:
  explicit TPersistence(IRef<IZvObjectSpace> AOs) : fOs(std::move(AOs)) {}
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return fOs; }
  TGUID GetPersistCLSID() override { return TGUID{}; }
  IRef<IZvObjectSpace> fOs;
};

TEST(ActualUser, CompanyCacheUserOrSupervisor) {
  IRef<IZvObjectSpace> company(MakeObj<TCompanySpace>()), plain(MakeObj<TZvObjectSpaceStub>());
  EXPECT_EQ(ZvGetActualUserID(IRef<IInterface>(company)), u"USER000001");
  EXPECT_EQ(ZvGetActualUserID(IRef<IInterface>(plain)), u"SUPER00000");
  EXPECT_EQ(ZvGetActualUserID(nullptr), u"SUPER00000");
  EXPECT_EQ(ZvGetActualUserIDOfPersistence(IRef<IInterface>(MakeObj<TPersistence>(company))), u"USER000001");
  EXPECT_EQ(ZvGetActualUserIDOfPersistence(IRef<IInterface>(MakeObj<TPersistence>(plain))), u"SUPER00000");
  // An object space is no persistence, so the cast raises here; the supervisor identifier does not
  // cover a wrong kind of object.
  EXPECT_THROW(ZvGetActualUserIDOfPersistence(IRef<IInterface>(plain)), EInvalidCast);
}

TEST(ActualUser, InterfaceToInstance) {
  EXPECT_EQ(CFxCOMObjects::Interface2Instance(nullptr), nullptr);
  IRef<TZvCOMObject> obj = MakeObj<TZvCOMObject>();
  EXPECT_EQ(CFxCOMObjects::Interface2Instance(IRef<IInterface>(obj)), obj.get());
  IRef<TZvInterfacedObject> other = MakeObj<TZvInterfacedObject>();
  // Only null maps to null; an object that is not a TZvCOMObject raises.
  EXPECT_THROW(CFxCOMObjects::Interface2Instance(IRef<IInterface>(other)), EInvalidCast);
  EXPECT_THROW(CFxCOMObjects::Interface2Instance(IRef<IInterface>(MakeObj<TZvObjectSpaceStub>())), EInvalidCast);
}

}  // namespace
