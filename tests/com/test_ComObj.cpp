// COM objects without operating-system COM: counting and aggregation, class
// factories and their registry, registry keys, and the HRESULT a failing
// call answers.
#include <thread>

#include "GuidUtils.h"
#include "TestSupport.h"
#include "uComObj.h"

namespace {

// Server double with fixed names, so that the ProgID and file names expected below can be written
// out. The server name and the factory's class name are joined by a dot: "Olvar" and "Greeter"
// give "Olvar.Greeter".
class TServer : public TComServerObject {
 public:
  UnicodeString GetServerFileName() override { return u"/opt/olvar/Olvar.hbd"; }
  UnicodeString GetServerName() override { return u"Olvar"; }
  // Objects is a live count: up by one on creation, down by one on destruction, so it is back at
  // zero once the counted objects are gone.
  void CountObject(bool Created) override { Objects += Created ? 1 : -1; }
  int Objects = 0;
};

struct IGreeter : public virtual IInterface {
  static constexpr TGUID IID{0x5A1C0E10, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
  virtual UnicodeString Greet() = 0;
};

// Running total over the whole test program; a test that compares exact numbers resets it first.
int gDestroyed = 0;

class TGreeter : public TComObject, public virtual IGreeter {
 public:
  ~TGreeter() override { ++gDestroyed; }
  UnicodeString Greet() override { return u"Ahoj"; }
  // Answers the class's own interface first and leaves the rest, a null Obj included, to
  // TComObject.
  HRESULT ObjQueryInterface(const TGUID& IID, void** Obj) override {
    if (Obj && IID == IGreeter::IID) return GetInterface<IGreeter>(Obj);
    return TComObject::ObjQueryInterface(IID, Obj);
  }
};

// An outer object with its own count, to see where an aggregate counts.
class TOuter : public TInterfacedObject {};

const TGUID kGreeterClass{0x0C0FFEE0, 0x0001, 0x4000, {0x80, 1, 2, 3, 4, 5, 6, 7}};

// Takes over the reference that came with p without adding one. p must have been requested as
// IID_IUnknown, because a void pointer is cast back without adjustment.
IRef<IInterface> Adopt(void* p) { return IRef<IInterface>::Adopt(static_cast<IInterface*>(p)); }

}  // namespace

TEST(ComObject, SafeCallConvertsExceptionsToHResults) {
  TServer server;
  server.SetHelpFileName(u"olvar.chm");
  // Locals go in reverse order, so obj is released before its factory, and the factory before its
  // server.
  TComObjectFactory factory(&server, ComClassOf<TGreeter>(), kGreeterClass, u"Greeter", u"", ciMultiInstance,
                            tmSingle);
  IRef<IGreeter> obj;
  {
    void* p = nullptr;
    ASSERT_EQ(factory.CreateInstance(nullptr, IGreeter::IID, &p), S_OK);
    obj = IRef<IGreeter>::Adopt(static_cast<IGreeter*>(p));
  }
  // IGreeter and TComObject are separate bases of TGreeter, so crossing from one to the other
  // needs dynamic_cast.
  auto* com = dynamic_cast<TComObject*>(obj.get());
  struct Case {
    std::function<void()> Raise;
    HRESULT Expected;
    const char* Description;
    int HelpContext;
  };
  // Code 1 is not a failure HRESULT, so it must not pass as the result and becomes E_UNEXPECTED.
  // EAbort has a code of its own, an ordinary Exception keeps its help context of 7, and a thrown
  // int, which carries no message, gives an empty description and help context -1.
  const Case cases[] = {
      {[] { throw EOleSysError(u"denied", E_ACCESSDENIED, 0); }, E_ACCESSDENIED, "denied", 0},
      {[] { throw EOleSysError(u"positive", 1, 0); }, E_UNEXPECTED, "positive", 0},
      {[] { throw EAbort(u"silent"); }, ZV_E_SILENTABORT, "silent", 0},
      {[] { throw Exception(u"Chyba výpočtu", 7); }, E_UNEXPECTED, "Chyba výpočtu", 7},
      {[] { throw 42; }, E_UNEXPECTED, "", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(com->SafeCall(c.Raise), c.Expected) << c.Description;
    TComErrorInfo info;
    ASSERT_TRUE(GetComErrorInfo(info));
    EXPECT_EQ(S8(info.Description), c.Description);
    EXPECT_EQ(info.HelpContext, c.HelpContext);
    EXPECT_EQ(S8(info.Source), "Olvar.Greeter");
    EXPECT_EQ(S8(info.HelpFile), "olvar.chm");
    EXPECT_FALSE(GetComErrorInfo(info));  // taken
  }
  EXPECT_EQ(com->SafeCall([] {}), S_OK);

  // A server exception handler may take the failure over.
  struct THandler : TInterfacedObject, IServerExceptionHandler {
    void OnException(const UnicodeString& ServerClass, const UnicodeString& ExceptionClass,
                     const UnicodeString& ErrorMessage, void*, const UnicodeString&, const UnicodeString& ProgID,
                     bool& Handled, HRESULT& Result) override {
      Seen = ServerClass + u"/" + ExceptionClass + u"/" + ErrorMessage + u"/" + ProgID;
      Handled = true;
      // With Handled set, SafeCall returns this code instead of deriving one from the exception.
      Result = E_FAIL;
    }
    UnicodeString Seen;
  };
  auto handler = MakeObj<THandler>();
  com->SetServerExceptionHandler(handler);
  EXPECT_EQ(com->SafeCall([] { throw EConvertError(u"bad"); }), E_FAIL);
  EXPECT_EQ(S8(handler->Seen), "TGreeter/EConvertError/bad/Olvar.Greeter");
  // handler is declared after obj and leaves scope first, so it is detached while both still
  // exist.
  com->SetServerExceptionHandler(nullptr);
}

TEST(ComObject, CreateInstanceCountsAndAggregates) {
  TServer server;
  TComObjectFactory factory(&server, ComClassOf<TGreeter>(), kGreeterClass, u"Greeter", u"", ciMultiInstance,
                            tmSingle);
  // Greeters destroyed in earlier tests may already have raised the count.
  gDestroyed = 0;
  void* p = reinterpret_cast<void*>(1);
  // Plain: the object's own count; an interface it lacks frees it at once.
  ASSERT_EQ(factory.CreateInstance(nullptr, IID_IUnknown, &p), S_OK);
  {
    IRef<IInterface> unk = Adopt(p);
    auto* com = dynamic_cast<TComObject*>(unk.get());
    EXPECT_EQ(com->RefCount(), 1);
    EXPECT_EQ(server.Objects, 1);
    EXPECT_EQ(com->InterfaceSupportsErrorInfo(IGreeter::IID), S_OK);
    EXPECT_EQ(com->InterfaceSupportsErrorInfo(IClassFactory::IID), S_FALSE);
    // Asking about error info must not leave a reference behind, or the object would outlive unk.
    EXPECT_EQ(com->RefCount(), 1);
  }
  EXPECT_EQ(gDestroyed, 1);
  EXPECT_EQ(server.Objects, 0);
  // The greeter is made before the query fails, hence gDestroyed goes from 1 to 2. p still holds
  // the address of the first, freed object, so the null check below proves that a failed call
  // clears it.
  EXPECT_EQ(factory.CreateInstance(nullptr, IClassFactory::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(gDestroyed, 2);

  // Aggregated: counting goes to the outer object; the object keeps one
  // reference of its own for the outer object.
  auto outer = MakeObj<TOuter>();
  // Counts on the outer object are compared with this start value rather than with fixed numbers.
  const int outerCount = outer->RefCount();
  ASSERT_EQ(factory.CreateInstance(outer.get(), IID_IUnknown, &p), S_OK);
  auto* inner = dynamic_cast<TComObject*>(static_cast<IInterface*>(p));
  EXPECT_EQ(outer->RefCount(), outerCount + 1);
  EXPECT_EQ(inner->RefCount(), 1);
  EXPECT_EQ(inner->Controller(), outer.get());
  // Forwarded to the outer object, whose count rises from outerCount + 1 to outerCount + 2 while
  // the inner count stays at 1.
  inner->_AddRef();
  EXPECT_EQ(outer->RefCount(), outerCount + 2);
  inner->_Release();
  inner->_Release();  // the reference CreateInstance handed out
  EXPECT_EQ(outer->RefCount(), outerCount);
  EXPECT_EQ(inner->RefCount(), 1);
  void* greeter = nullptr;
  EXPECT_EQ(inner->QueryInterface(IGreeter::IID, &greeter), E_NOINTERFACE);  // the outer object answers
  // Drops the object's own last reference, which the forwarded _Release calls left alone, and so
  // destroys it.
  inner->ObjRelease();
  EXPECT_EQ(gDestroyed, 3);

  // Under an outer object the first request has to be for IID_IUnknown; a null result pointer is
  // refused as well.
  EXPECT_EQ(factory.CreateInstance(outer.get(), IGreeter::IID, &p), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory.CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
  EXPECT_EQ(gDestroyed, 3);  // nothing was made for either

  // A class whose creation fails.
  TComObjectFactory broken(&server, TComClass{u"TBroken", [](TComObjectFactory*, IInterface*) -> TComObject* {
                                                 // Plays a creation that fails; CreateInstance has to
                                                 // turn the exception into an HRESULT instead of
                                                 // letting it escape.
                                                 throw Exception(u"no memory");
                                               }},
                           TGUID{9}, u"", u"", ciInternal, tmSingle);
  EXPECT_EQ(broken.CreateInstance(nullptr, IID_IUnknown, &p), E_UNEXPECTED);
}

TEST(ComObject, FactoriesAreFoundByClassAndClassID) {
  TServer server;
  // An unknown ClassID gives null, while an unknown class raises. This check also needs the
  // factories of earlier tests to have left the registry when they were destroyed.
  EXPECT_EQ(ComClassManager().GetFactoryFromClassID(kGreeterClass), nullptr);
  EXPECT_RAISES(ComClassManager().GetFactoryFromClass(TComClass{u"TNobody", nullptr}), EOleError,
                u"Object factory for class TNobody missing");
  EXPECT_RAISES(TComObject::Create<TGreeter>(), EOleError, u"Object factory for class TGreeter missing");
  {
    TComObjectFactory older(&server, ComClassOf<TGreeter>(), kGreeterClass, u"Old", u"", ciInternal, tmSingle);
    TComObjectFactory newer(&server, ComClassOf<TGreeter>(), kGreeterClass, u"New", u"", ciInternal, tmSingle);
    EXPECT_EQ(ComClassManager().GetFactoryFromClassID(kGreeterClass), &newer);  // newest first
    EXPECT_EQ(ComClassManager().GetFactoryFromClass(ComClassOf<TGreeter>()), &newer);

    // Made directly, not through CreateInstance: from the class's factory,
    // not counted at the server.
    IRef<IGreeter> direct(TComObject::Create<TGreeter>());
    EXPECT_EQ(dynamic_cast<TComObject*>(direct.get())->Factory(), &newer);
    EXPECT_EQ(server.Objects, 0);

    // The procedure may remove the factory it is given.
    TServer other;
    // Belongs to another server, so the walk over the factories of server must pass it by.
    TComObjectFactory foreign(&other, ComClassOf<TGreeter>(), TGUID{7}, u"", u"", ciInternal, tmSingle);
    std::vector<UnicodeString> seen;
    // The walk has to survive a removal and a lookup made from inside the procedure on the same
    // thread.
    ComClassManager().ForEachFactory(&server, [&](TComObjectFactory* f) {
      seen.push_back(f->ClassName_());
      ComClassManager().RemoveObjectFactory(f);
      EXPECT_EQ(ComClassManager().GetFactoryFromClassID(TGUID{7}), &foreign);
    });
    EXPECT_EQ(seen, (std::vector<UnicodeString>{u"New", u"Old"}));
    // Both factories still exist as locals but are no longer listed, so their destructors must
    // cope with entries that are already gone.
    EXPECT_EQ(ComClassManager().GetFactoryFromClassID(kGreeterClass), nullptr);
  }
  EXPECT_EQ(ComClassManager().GetFactoryFromClassID(TGUID{7}), nullptr);
}

TEST(ComObject, UpdateRegistryWritesIntoTheStandInRegistry) {
  TServer server;
  auto& reg = ComRegistry();
  const UnicodeString clsKey = u"CLSID\\" + GUIDToString(kGreeterClass);
  {
    // Without a class name there is no ProgID: class and server keys only.
    TComObjectFactory f(&server, ComClassOf<TGreeter>(), kGreeterClass, u"", u"Pozdrav", ciMultiInstance,
                        tmApartment);
    EXPECT_TRUE(f.GetProgID().empty());
    // Leftovers from other registrations would spoil the comparison of the whole map.
    reg.clear();
    f.UpdateRegistry(true);
    // A key's default value is stored under the key itself, a named value under the key followed
    // by \@ and the name.
    std::map<UnicodeString, UnicodeString> expected{
        {clsKey, u"Pozdrav"},
        {clsKey + u"\\InprocServer32", u"/opt/olvar/Olvar.hbd"},
        {clsKey + u"\\InprocServer32\\@ThreadingModel", u"Apartment"}};
    EXPECT_EQ(reg, expected);
    f.UpdateRegistry(false);
    EXPECT_TRUE(reg.empty());
  }
  {
    // Per-user registration, with a ProgID.
    TServer::SetPerUserRegistration(true);
    TComObjectFactory f(&server, ComClassOf<TGreeter>(), kGreeterClass, u"Greeter", u"Pozdrav", ciMultiInstance,
                        tmSingle);
    f.UpdateRegistry(true);
    const UnicodeString root = u"HKEY_CURRENT_USER\\Software\\Classes\\";
    // Counted before the lookups below, because operator[] on a map inserts a missing key and
    // would change the size.
    EXPECT_EQ(reg.size(), 5u);
    EXPECT_EQ(S8(reg[root + u"Olvar.Greeter\\Clsid"]), S8(GUIDToString(kGreeterClass)));
    EXPECT_EQ(S8(reg[root + clsKey + u"\\ProgID"]), "Olvar.Greeter");
    f.UpdateRegistry(false);
    // The switch is static and would redirect later tests. It is reset after unregistering, which
    // has to find the same root.
    TServer::SetPerUserRegistration(false);
    EXPECT_TRUE(reg.empty());
  }
  // A key that still has subkeys stays; values go with their key.
  CreateRegKey(u"A", u"", u"1");
  CreateRegKey(u"A\\B", u"Name", u"2");
  DeleteRegKey(u"A");
  EXPECT_EQ(reg.size(), 2u);
  // Child first: this removes A\B together with its value Name, after which A has no subkey and
  // can go.
  DeleteRegKey(u"A\\B");
  DeleteRegKey(u"A");
  DeleteRegKey(u"never there");
  EXPECT_TRUE(reg.empty());
  EXPECT_RAISES(CreateRegKey(u"", u"", u"x"), EOleRegistrationError, u"Error creating system registry entry");
}

TEST(ComObject, OleErrorsAndChecks) {
  // An empty message is replaced by one built from the code, E_FAIL being 80004005 in hexadecimal.
  EXPECT_EQ(S8(EOleSysError(u"", E_FAIL, 0).Message()), "OLE error 80004005");
  EXPECT_EQ(S8(EOleSysError(u"vlastní", E_FAIL, 0).Message()), "vlastní");
  // S_FALSE is a success code, so it is returned unchanged rather than raised.
  EXPECT_EQ(OleCheck(S_FALSE), S_FALSE);
  try {
    OleCheck(CLASS_E_CLASSNOTAVAILABLE);
    FAIL() << "no error";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(S8(e.Message()), "OLE error 80040111");
  }
  const TGUID g = CreateGUID();
  EXPECT_EQ(uComObj::StringToGUID(uComObj::GUIDToString(g)), g);
  try {
    uComObj::StringToGUID(u"{nope}");
    FAIL() << "no error";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode(), CO_E_CLASSSTRING);
  }
}

TEST(ComObject, RegistryServesSeveralThreads) {
  TServer server;
  std::atomic<int> misses{0};
  auto work = [&](int t) {
    for (int i = 0; i < 200; ++i) {
      // Identifiers do not overlap between threads: thread 1 uses 1000 to 1199, thread 4 uses 4000
      // to 4199.
      const TGUID id{static_cast<uint32_t>(t * 1000 + i), 1, 2};
      // Listed on construction and removed at the end of the iteration, which makes 800 additions
      // and 800 removals over the four threads.
      TComObjectFactory f(&server, ComClassOf<TGreeter>(), id, u"", u"", ciInternal, tmSingle);
      if (ComClassManager().GetFactoryFromClassID(id) != &f) ++misses;
      // Walks at i = 0, 50, 100 and 150 while other threads add and remove factories.
      if (i % 50 == 0) ComClassManager().ForEachFactory(&server, [](TComObjectFactory*) {});
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t <= 4; ++t) threads.emplace_back(work, t);
  for (auto& th : threads) th.join();
  EXPECT_EQ(misses.load(), 0);
  // The identifier of thread 1's first factory, which left the registry with its iteration.
  EXPECT_EQ(ComClassManager().GetFactoryFromClassID(TGUID{1000, 1, 2}), nullptr);
}
