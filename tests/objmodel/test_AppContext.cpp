// The application context: registration, lazy initialization by
// dependency, lookups through parents and the two-phase disposal.
#include "StringList.h"
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uAppContext.h"
#include "uError.h"

namespace {

// Registers journaling extensions under fixed identifiers in a context tree and checks what
// lookup, initialization and disposal do with them. An extension is initialized by the first query
// that needs it, after the extensions it names as dependencies, and writes this to the journal of
// the fixture. The order of the journal entries is therefore the main evidence in these tests.
// Errors are compared with their full text.
constexpr TGUID kA{0x11111111, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 1}};
constexpr TGUID kB{0x22222222, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 2}};
constexpr TGUID kC{0x33333333, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 3}};

struct IServiceA : public virtual IZvApplicationContextExtension {
  static constexpr TGUID IID = kA;
  virtual int Answer() = 0;
};

// An extension that records what happens to it in a shared journal.
class TJournalExt : public TZvApplicationContextExtension, public IServiceA {
 public:
  TJournalExt(std::vector<std::string>& journal, std::string name, std::vector<TGUID> deps = {})
      : fJournal(journal), fName(std::move(name)), fDeps(std::move(deps)) {
    // One interface is exposed under all three identifiers, so the same class can be registered
    // under kA, kB or kC and still be found as an IServiceA.
    Expose<IServiceA>(kA);
    Expose<IServiceA>(kB);
    Expose<IServiceA>(kC);
  }
  int Answer() override { return 42; }
  IRef<IZvApplicationContext> Context() const { return GetAppContext(); }

 protected:
  void DoInit() override { fJournal.push_back("init " + fName); }
  void DoDispose() override { fJournal.push_back("dispose " + fName); }
  // Dependencies are handed over as identifier text, one list entry per GUID.
  void GetDependencies(TStrings& AList) override {
    for (const TGUID& g : fDeps) AList.Add(ZRLGuid::ToString(g));
  }

 private:
  std::vector<std::string>& fJournal;
  std::string fName;
  std::vector<TGUID> fDeps;
};

IRef<IZvApplicationContextInternals> Internals(const IRef<IZvApplicationContext>& c) {
  return IRef<IZvApplicationContextInternals>(dynamic_cast<IZvApplicationContextInternals*>(c.get()));
}

// The cast result is used unchecked, so the context must be non-null and disposable.
void DisposeContext(const IRef<IZvApplicationContext>& c) { dynamic_cast<IZvDisposable*>(c.get())->Dispose(); }

struct AppContextTest : ::testing::Test {
  // Declared before root, so it is destroyed after it: the extensions hold a reference to this
  // vector and may still write to it while the context goes away.
  std::vector<std::string> journal;
  IRef<IZvApplicationContext> root = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TJournalExt> Ext(const std::string& name, std::vector<TGUID> deps = {}) {
    return MakeObj<TJournalExt>(journal, name, std::move(deps));
  }
  // Runs also after a test that has already disposed the root, so a second Dispose on a context
  // has to be harmless.
  void TearDown() override { DisposeContext(root); }
};

}  // namespace

TEST_F(AppContextTest, DependencyInitializesFirstAndIsDisposedLast) {
  auto a = Ext("A"), b = Ext("B", {kA});
  // B goes in before A although it needs A. The order "init A", "init B" can then come only from
  // the dependency, not from the registration.
  Internals(root)->RegisterExtension(kB, b);
  Internals(root)->RegisterExtension(kA, a);
  EXPECT_TRUE(journal.empty());  // registration initializes nothing
  IRef<IServiceA> svc = ZvQueryExtension<IServiceA>(root, kB);
  ASSERT_TRUE(svc);
  EXPECT_EQ(svc->Answer(), 42);
  EXPECT_EQ(journal, (std::vector<std::string>{"init A", "init B"}));
  svc = nullptr;
  journal.clear();
  DisposeContext(root);
  // Initialized ones in reverse initialization order, then all registered
  // ones in reverse registration order.
  EXPECT_EQ(journal, (std::vector<std::string>{"dispose B", "dispose A", "dispose A", "dispose B"}));
  // After disposal a lookup just finds nothing, while a registration raises.
  EXPECT_FALSE(ZvQueryExtension<IServiceA>(root, kB));
  EXPECT_RAISES(Internals(root)->RegisterExtension(kC, Ext("C")), EApplicationContext,
                u"Operace není proveditelná, protože instance již uvolnila své zdroje!");
}

TEST_F(AppContextTest, RegistrationErrors) {
  auto first = Ext("first");
  Internals(root)->RegisterExtension(kA, first);
  EXPECT_RAISES(Internals(root)->RegisterExtension(kA, Ext("second")), EApplicationContext,
                u"Doplněk {11111111-0000-0000-0000-000000000001} je již zaregistrovaný.");
  // The refused second registration must leave the first extension in place.
  EXPECT_EQ(ZvQueryExtension<IServiceA>(root, kA).get(), static_cast<IServiceA*>(first.get()));

  IRef<IZvApplicationContext> child = Internals(root)->CreateChildContext();
  IRef<IZvApplicationContext> grandchild = Internals(child)->CreateChildContext();
  // The check climbs the whole parent chain: the identifier is held by the root, two levels above.
  EXPECT_RAISES(Internals(grandchild)->RegisterExtension(kA, Ext("deep")), EApplicationContext,
                u"Doplněk {11111111-0000-0000-0000-000000000001} obsahuje rodičovský kontext.");
  // A child's lookup reaches the parent's extension, initialized with the parent.
  EXPECT_TRUE(ZvQueryExtension<IServiceA>(grandchild, kA));
  // Although the query came through the grandchild, the extension belongs to the context that
  // registered it.
  EXPECT_EQ(first->Context().get(), root.get());
  void* p = nullptr;
  // GetExtension raises for an unknown identifier, unlike ZvQueryExtension, which gives an empty
  // reference.
  EXPECT_RAISES(child->GetExtension(kC, &p), EApplicationContext,
                u"Doplněk {33333333-0000-0000-0000-000000000003} není zaregistrovaný.");
  // The innermost context is disposed first; the root follows in TearDown.
  DisposeContext(grandchild);
  DisposeContext(child);
}

TEST_F(AppContextTest, MissingDependencyRaisesUntilItIsRegistered) {
  Internals(root)->RegisterExtension(kB, Ext("B", {kA}));
  // Two rounds show that a failed initialization leaves no trace: B is not taken for initialized,
  // and the second query raises the same error. Once A is registered, the same B works.
  for (int i = 0; i < 2; ++i)
    EXPECT_RAISES(ZvQueryExtension<IServiceA>(root, kB), EApplicationContextDependenceNotFound,
                  u"Inicializace vyžaduje doplněk {11111111-0000-0000-0000-000000000001}.");
  Internals(root)->RegisterExtension(kA, Ext("A"));
  EXPECT_TRUE(ZvQueryExtension<IServiceA>(root, kB));
}

TEST_F(AppContextTest, DependencyCycleEndsInTheFrameworkError) {
  Internals(root)->RegisterExtension(kA, Ext("A", {kB}));
  Internals(root)->RegisterExtension(kB, Ext("B", {kA}));
  EXPECT_THROW(ZvQueryExtension<IServiceA>(root, kA), ZvError);
  // Neither DoInit was reached, since A waits for B and B for A.
  EXPECT_TRUE(journal.empty());
}

TEST_F(AppContextTest, UnregisterAndTheContextAsTheServiceItself) {
  auto a = Ext("A");
  Internals(root)->RegisterExtension(kA, a);
  // Casting the context to the service interface runs the lookup.
  EXPECT_TRUE(ZvQueryInterface<IServiceA>(IRef<IInterface>(root.get()), kA));
  // With false the extension is removed but not disposed, so the journal still holds only "init A"
  // and the test has to dispose it by hand at the end.
  Internals(root)->UnregisterExtension(kA, false);
  EXPECT_FALSE(ZvQueryExtension<IServiceA>(root, kA));
  EXPECT_EQ(journal, (std::vector<std::string>{"init A"}));
  Internals(root)->RegisterExtension(kA, Ext("A2"));
  // With true it is disposed on removal, even though A2 was never queried and so never
  // initialized.
  Internals(root)->UnregisterExtension(kA, true);
  EXPECT_EQ(journal.back(), "dispose A2");
  a->Dispose();
}

TEST(AppContextRoot, ExistsAfterStartUpAndStyleSlotStartsNil) {
  EXPECT_TRUE(AppContext());
  EXPECT_FALSE(CurrentStyle());
}
