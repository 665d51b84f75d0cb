// The null columns manager and the entries to the order-by and grid-find
// services through the application context's object factory.
#include "ZclDBGridFixture.h"
#include "iDynamicSQL.h"
#include "iGridFindDialog.h"
#include "iOrderByDialog.h"
#include "oDummyGridColumnsManager.h"
#include "uZvObjects.h"

namespace {

using ContractsTest = ZclDBGridTest;

TEST_F(ContractsTest, TheNullManagerIsHarmless) {
  IRef<IZvGridManager> m(MakeObj<TZvDummyGridColumnsManager>());
  EXPECT_TRUE(m->IsDummy());
  EXPECT_EQ(m->GetFactoryLayout().get(), m->GetFactoryLayout().get());
  EXPECT_NE(m->GetFactoryLayout().get(), m->GetCloseLayout().get());
  EXPECT_EQ(m->GetLayouts().get(), m->GetLayouts().get());
  EXPECT_NE(m->GetLayouts().get(), m->GetVolatileLayouts().get());
  // Both temporaries live until the end of the full expression, so two different addresses prove
  // two objects and not one freed address used again.
  EXPECT_NE(m->GetLayouts()->New().get(), m->GetLayouts()->New().get());
  EXPECT_EQ(m->IndexOfColumn(u"ID"), -1);
  EXPECT_EQ(m->GetColumnCount(), 0);
  EXPECT_FALSE(m->GetColumn(0));
  EXPECT_FALSE(m->GetActiveLayout());
  EXPECT_FALSE(m->GetLayoutStorage());
  EXPECT_FALSE(m->GetSupportsEdit());
  EXPECT_EQ(m->GetGridID(), TGUID{});
  IRef<IZvGridLayouts> lists = m->GetLayouts();
  IRef<IZvGridLayout> layout = lists->New();
  // The null list hands out layouts through New but stores none: Add answers -1 and the count
  // stays 0.
  EXPECT_EQ(lists->Add(layout), -1);
  EXPECT_EQ(lists->GetCount(), 0);
  EXPECT_EQ(lists->IndexOf(u"x", true), -1);
  EXPECT_FALSE(lists->GetDefaultLayout());
  // The name is dropped without an error, so code that names a layout and reads the name back must
  // cope with an empty string.
  layout->SetName(u"named");
  EXPECT_EQ(layout->GetName(), u"");
  EXPECT_EQ(layout->Add(nullptr), -1);
  EXPECT_EQ(layout->SaveToPackedColumns(), u"");
  EXPECT_EQ(layout->IndexOf(u"ID"), -1);
  EXPECT_FALSE(layout->New());
  m->Init(nullptr);
  m->Reset();
  m->DeleteColumn(3);
  EXPECT_TRUE(Supports<IZvDisposable>(m));
}

// The order-by service: records its arguments and answers as told.
class TFakeOrderBy : public TInterfacedObject, public IZvOrderByDialog {
 public:
  // The keys go to the static Kept as well as to the member, since the member dies with the object
  // before a test can look at it.
  bool Execute(const IRef<IZvDynamicSQL>&, TCustomForm*, TWinControl*, TStrings*, const UnicodeString& S) override {
    Keys = S;
    Kept = Keys;
    return true;
  }
  bool Execute(const IRef<IZvDatasetProvider>&, const IRef<IZvObjectSpace>&, TCustomForm*, TWinControl*, TStrings*,
               const UnicodeString& S) override {
    // This overload leaves Kept alone and answers false, which keeps it distinguishable from the
    // dynamic-SQL one.
    Keys = S;
    return false;
  }
  bool ExecuteMemoryDialog(const IRef<IZvContext>&, UnicodeString& ASorted, bool& ADescending, TStringList* All,
                           TWinControl* W) override {
    // The snapshot has to come before the two assignments below: ASorted and ADescending are
    // references to the caller's variables, so a later copy would record the answer instead of the
    // input.
    Got = {ASorted, ADescending, All, W};
    ASorted = u"Name;ID";
    ADescending = true;
    return true;
  }
  // Freed is dereferenced without a test, so whoever makes this object must set the pointer before
  // the last reference goes.
  ~TFakeOrderBy() override { ++*Freed; }
  // What the last call received (kept past the object's release).
  struct TGot {
    UnicodeString Sorted;
    bool Descending;
    TStringList* Columns;
    TWinControl* Parent;
  };
  // Static, so it outlasts the object, and also carries over from one test to the next. The
  // Columns and Parent pointers are for comparing addresses only.
  static inline TGot Got;
  static inline UnicodeString Kept;
  UnicodeString Keys;
  int* Freed = nullptr;
};

class TFakeFactory : public TZvApplicationContextExtension, public virtual IZvObjectFactoryACe {
 public:
  // Expose is called with the interface the application context is later asked for, the same one
  // whose IID the fixture registers.
  TFakeFactory() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    Asked.push_back(AClassID);
    // With no Make set the factory answers null, which is how a test plays an unregistered class.
    // The class asked for is recorded either way.
    return Make ? Make() : nullptr;
  }
  std::function<IRef<IInterface>()> Make;
  std::vector<TGUID> Asked;
};

// Puts the fake factory into the application context for the length of each test. Registration
// follows the base set-up and removal precedes the base tear-down, so the context exists at both
// moments.
class EntriesTest : public ContractsTest {
 protected:
  void SetUp() override {
    ContractsTest::SetUp();
    Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory.get()));
  }
  void TearDown() override {
    Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    ContractsTest::TearDown();
  }
  // The fixture's own reference keeps the factory alive while it is unregistered, so it can be
  // registered again and its Asked list read.
  IRef<TFakeFactory> Factory = MakeObj<TFakeFactory>();
};

TEST_F(EntriesTest, TheMemoryDialogGetsItsArgumentsAndItsAnswerComesBack) {
  int freed = 0;
  // The lambda captures freed by reference, so the counter must outlive every object made here.
  Factory->Make = [&] {
    auto o = MakeObj<TFakeOrderBy>();
    o->Freed = &freed;
    return IRef<IInterface>(o);
  };
  UnicodeString sorted = u"ID";
  bool descending = false;
  TStringList all;
  all.Add(u"ID");
  EXPECT_TRUE(CFxOrderByDialog::ExecuteMemoryDialog(nullptr, sorted, descending, &all, fForm.get()));
  EXPECT_EQ(TFakeOrderBy::Got.Sorted, u"ID");
  EXPECT_FALSE(TFakeOrderBy::Got.Descending);
  EXPECT_EQ(TFakeOrderBy::Got.Columns, &all);
  EXPECT_EQ(TFakeOrderBy::Got.Parent, fForm.get());
  // The dialog's answer travels back through the reference parameters: "ID" went in and "Name;ID"
  // comes out.
  EXPECT_EQ(sorted, u"Name;ID");
  EXPECT_TRUE(descending);
  EXPECT_EQ(freed, 1) << "the service object is released after the call";
  ASSERT_EQ(Factory->Asked.size(), 1u);
  EXPECT_EQ(Factory->Asked[0], CLSID_ZvOrderByDialog);
  // The second call makes a new one; the dynamic-SQL form hands its keys on.
  EXPECT_TRUE(CFxOrderByDialog::Execute(IRef<IZvDynamicSQL>(nullptr), nullptr, nullptr, nullptr, u"keys"));
  EXPECT_EQ(TFakeOrderBy::Kept, u"keys");
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(Factory->Asked.size(), 2u);
}

TEST_F(EntriesTest, AMissingServiceOrInterfaceRaisesTheCastError) {
  UnicodeString sorted;
  bool descending = false;
  // No object for the class.
  EXPECT_THROW(CFxOrderByDialog::ExecuteMemoryDialog(nullptr, sorted, descending, nullptr, nullptr), EIntfCastError);
  // Make is still empty here, so the factory answers null for both dialogs and the entry raises
  // instead of returning false.
  EXPECT_THROW(CFxGridFindDialog::ExecuteMultiGridFindDialog(nullptr), EIntfCastError);
  // An object without the interface.
  int freed = 0;
  Factory->Make = [&] {
    auto o = MakeObj<TFakeOrderBy>();
    o->Freed = &freed;
    return IRef<IInterface>(o);
  };
  // The factory delivers an order-by object where the find dialog is wanted. The cast fails, and
  // the count of 1 below shows that the object is released even though an exception leaves the
  // call.
  EXPECT_THROW(CFxGridFindDialog::ExecuteDBGridFindDialog(nullptr, nullptr, u""), EIntfCastError);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(Factory->Asked.back(), CLSID_ZvGridFindDialog);
  // No factory at all.
  Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  EXPECT_THROW(CFxOrderByDialog::ExecuteMemoryDialog(nullptr, sorted, descending, nullptr, nullptr), EIntfCastError);
  // TearDown unregisters the extension, so it is put back to leave the context as SetUp made it.
  Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory.get()));
}

}  // namespace
