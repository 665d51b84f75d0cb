// An application context with the test backend, the object factory over a
// test business world, the moniker factory, the client configuration and
// a recording profiler extension; object spaces opened on it.
#pragma once

#include <gtest/gtest.h>

#include "ObjectSpaceSupport.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "ZvErrorSupport.h"
#include "uZelvoClientACe.h"

inline constexpr TGUID kTestConnection{0x0C0C0C0D, 0x1, 0x2, {9, 9, 9, 9, 9, 9, 9, 9}};
inline constexpr TGUID kFirmClass{0xF1F1F1F1, 0x1, 0x1, {1, 1, 1, 1, 1, 1, 1, 1}};
inline constexpr TGUID kStoreClass{0xF2F2F2F2, 0x2, 0x2, {2, 2, 2, 2, 2, 2, 2, 2}};

// The context and its extensions, for fixtures that need object spaces on
// the test backend beside their own setting (Plug before use, Unplug after).
class ObjectSpaceRig {
 public:
  void Plug() {
    ZvBackendRunClearThreadVars();
    factory->Backend = backend;
    world.PlugInto(*factory);
    app.Register(IZvBackendServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    app.Register(IZvServicePoolACe::IID, IRef<IZvApplicationContextExtension>(pool));
    app.Register(IZvBackendServiceFactoryACe::IID, IRef<IZvApplicationContextExtension>(serviceFactory));
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
    app.Register(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(client));
    app.Register(IZvBusinessMonikerFactory::IID, IRef<IZvApplicationContextExtension>(monikers));
    app.Register(IZvRelatedClassService::IID, IRef<IZvApplicationContextExtension>(related));
  }
  void Unplug() {
    ZvSetQueryCachingForTesting(-1);
    ZvBackendRunClearThreadVars();
  }
  void UseProfiler() { app.Register(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(profilers)); }
  IRef<TZvObjectSpace> NewSpace() { return MakeObj<TZvObjectSpace>(app.Context(), true); }
  IRef<TZvObjectSpace> OpenSpace() {
    IRef<TZvObjectSpace> os = NewSpace();
    os->Open(kTestConnection, u"", false);
    return os;
  }
  IRef<TTestSession> Session(const IRef<TZvObjectSpace>& AOs) {
    return backend->Session(AOs->GetConnection()->GetSessionID());
  }
  TTestSQLSession& SQL(const IRef<TZvObjectSpace>& AOs) { return *Session(AOs)->SQL; }
  // The transaction calls the session's database connection got.
  std::vector<UnicodeString> TxCalls(const IRef<TZvObjectSpace>& AOs) { return Session(AOs)->DBConnection->Calls; }
  size_t CommandCount(const UnicodeString& AClassName) {
    size_t n = 0;
    for (const auto& c : backend->Commands()) n += c == AClassName;
    return n;
  }
  static TZvObjecSpaceCachingTypes Types(std::initializer_list<TZvObjecSpaceCachingType> ATypes) {
    return ZvMakeSet<TZvObjecSpaceCachingTypes>(ATypes);
  }

  TTestAppContext app;
  IRef<TTestBackend> backend = MakeObj<TTestBackend>();
  IRef<TTestServicePool> pool = MakeObj<TTestServicePool>();
  IRef<TTestServiceFactory> serviceFactory = MakeObj<TTestServiceFactory>(backend);
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  IRef<TZvZelvoClientACE> client = MakeObj<TZvZelvoClientACE>();
  IRef<TTestMonikerFactory> monikers = MakeObj<TTestMonikerFactory>();
  IRef<TTestRelatedClasses> related = MakeObj<TTestRelatedClasses>();
  IRef<TTestProfilerACe> profilers = MakeObj<TTestProfilerACe>();
  TTestBusinessWorld world;
};

class ObjectSpaceFixture : public ::testing::Test, public ObjectSpaceRig {
 protected:
  void SetUp() override { Plug(); }
  void TearDown() override { Unplug(); }
};
