// Class factories of business objects: registry entries, repository
// descriptors and registration with the class-object service.
#include "TestBackend.h"
#include "TestSupport.h"
#include "iAppContext.h"
#include "iZRLGuids.h"
#include "iZRLZelvoEnv.h"
#include "uAppContext.h"
#include "uError.h"
#include "uRepObj.h"
#include "uZvObjects.h"

namespace {

// Builds class factories over a small fake server and looks at the places where they leave traces:
// the registry map, the repository descriptor and the class-object service. TServer supplies the
// file and server names, TProcessStorage puts the test object factory into the process context for
// the length of a test, and TService takes the same slot, by the same interface id, to record what
// is registered. Context and registry are process-wide, so a test clears the registry before it
// looks and unregisters its extension at the end.
class TServer : public TComServerObject {
 public:
  explicit TServer(UnicodeString file) : FFile(std::move(file)) {}
  UnicodeString GetServerFileName() override { return FFile; }
  UnicodeString GetServerName() override { return u"Olvar"; }
  UnicodeString FFile;
};

class TService : public TZvApplicationContextExtension, public IZvObjectFactoryACe {
 public:
  TService() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID& id, TZvComObjectRemote remote) override {
    // Plays a service that refuses the class; the factory must turn this plain exception into a
    // ZvError.
    if (Fail) throw Exception(u"busy");
    LastRemote = remote;
    // ActivateClassObject must be given this same number, which shows that the factory passes the
    // result of the first call on to the second.
    return 42;
  }
  void ActivateClassObject(int32_t r) override { Activated = r; }
  bool Fail = false;
  TZvComObjectRemote LastRemote = corLocal;
  int32_t Activated = 0;
};

const TGUID kClass{0x11112222, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
TComClass Cls() { return TComClass{u"TZvOrder", nullptr}; }

// The test object factory with its repository storages in the process
// context, for as long as the fixture lives.
struct TProcessStorage {
  // Initialised before the constructor body, which registers it. The fixture keeps its own
  // reference so that tests can look into LocalStorage.
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
  TProcessStorage() {
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
  }
  ~TProcessStorage() {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvObjectFactoryACe::IID, true);
  }
  bool HasDescriptor() { return factory->LocalStorage->Has(ROOT, u"\\CLASSES_ROOT\\" + ZRLGuid::Pack(kClass)); }
};

}  // namespace

TEST(ComFactory, ShortConstructorGivesAnInternalLocalClassWithADescriptorOnly) {
  TProcessStorage storage;
  // The file lies below the package path, so the descriptor keeps only the rest, bin/Olvar.hbd.
  TServer server(ZRLZelvoEnv::ZRLPackagePath() + u"bin/Olvar.hbd");
  TZvComObjectFactory f(&server, Cls(), kClass);
  EXPECT_EQ(f.Instancing(), ciInternal);
  EXPECT_EQ(f.Remote(), corLocal);
  EXPECT_TRUE(f.Description().empty());
  // Construction alone enters the factory in the class manager; no call to UpdateRegistry is
  // needed for it.
  EXPECT_EQ(ComClassManager().GetFactoryFromClassID(kClass), &f);
  ComRegistry().clear();
  f.UpdateRegistry(true);
  EXPECT_TRUE(ComRegistry().empty());  // internal: no standard entries
  // The class descriptor (persistent class 80) in the repository.
  Variant data = storage.factory->LocalStorage->Get(ROOT, u"\\CLASSES_ROOT\\" + ZRLGuid::Pack(kClass), u"Data");
  ASSERT_NE(data.ByteArray(), nullptr);
  EXPECT_EQ((*data.ByteArray())[1], 80);
  TZvClassDescriptor rec(AppContext());
  ASSERT_TRUE(rec.Open(kClass, toReadOnly));
  EXPECT_EQ(S8(rec.Name), "TZvOrder");
  // With no description given the class name is stored in its place, although f.Description()
  // itself stays empty.
  EXPECT_EQ(S8(rec.Description), "TZvOrder");
  EXPECT_EQ(S8(rec.RelativePath), "bin/Olvar.hbd");
  EXPECT_EQ(rec.Remote, corLocal);
  f.UpdateRegistry(false);
  EXPECT_FALSE(storage.HasDescriptor());
}

TEST(ComFactory, PublicClassWritesAndRemovesRegistryEntries) {
  TProcessStorage storage;
  TServer server(u"");
  {
    // The inner scope ends the factory's life, so that the lookup after it shows the class leaving
    // the manager with its factory.
    TZvComObjectFactory f(&server, Cls(), kClass, u"Order", u"Platební příkaz", ciMultiInstance, corRemoteSingle);
    ComRegistry().clear();
    f.UpdateRegistry(true);
    UnicodeString key = u"CLSID\\" + GUIDToString(kClass);
    EXPECT_EQ(S8(ComRegistry()[key]), "Platební příkaz");
    // The key joins the server name and the class name passed in: Olvar and Order give
    // Olvar.Order.
    EXPECT_EQ(S8(ComRegistry()[u"Olvar.Order\\Clsid"]), S8(GUIDToString(kClass)));
    EXPECT_FALSE(storage.HasDescriptor());  // no server file: no descriptor
    f.UpdateRegistry(false);
    EXPECT_TRUE(ComRegistry().empty());
  }
  EXPECT_EQ(ComClassManager().GetFactoryFromClassID(kClass), nullptr);
}

TEST(ComFactory, RegistrationWithTheClassObjectService) {
  // No TProcessStorage here: it would fill the slot that the first registration has to find empty.
  TServer server(u"");
  TZvRemotableComObjectFactory f(&server, Cls(), kClass, u"Order", u"", ciInternal, corRemoteSingle);
  // Without the service the registration fails with the framework error.
  try {
    f.RegisterZelvoClassObject();
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1714);
    // rfind from position 0 is a test for a prefix; the text after the line break is left open.
    EXPECT_EQ(S8(e.Message()).rfind("Selhala registrace třídy Order.\r\n", 0), 0u) << S8(e.Message());
  }
  auto service = MakeObj<TService>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  ASSERT_TRUE(internals);
  internals->RegisterExtension(IZvObjectFactoryACe::IID, service);
  f.RegisterZelvoClassObject();
  EXPECT_EQ(service->Activated, 42);
  EXPECT_EQ(service->LastRemote, corRemoteSingle);
  service->Fail = true;
  EXPECT_THROW(f.RegisterZelvoClassObject(), ZvError);
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, true);
}

TEST(ComFactory, DescriptorUpdatesNeedWriteAccess) {
  TProcessStorage storage;
  TZvClassDescriptor d(AppContext());
  EXPECT_FALSE(d.Open(kClass, toReadOnly));
  try {
    // The descriptor was last opened read-only and not found, and an update must be refused in
    // that state.
    d.BeginUpdate();
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1801);
  }
  // The common part /opt is dropped: two steps up from /opt/a/b/ reach it, and c/x.so leads down
  // again.
  d.SetRelativePath(u"/opt/a/b/", u"/opt/c/x.so");
  EXPECT_EQ(S8(d.RelativePath), "../../c/x.so");
}
