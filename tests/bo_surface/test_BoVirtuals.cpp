// The base answers of the business object's overridable operations, each
// reached from its step by a descendant's override, and the unit's
// counted initialization.
#include <gtest/gtest.h>

#include "BusObjSupport.h"

namespace {

// Overrides reached from the steps that call them; each records its name.
class TOverridingFirm : public TTestFirm {
 public:
  using TTestFirm::TTestFirm;
  // The log of overrides reached, in call order; where an override takes an argument, it is part
  // of the entry.
  std::vector<UnicodeString> Reached;
  bool DoAfterValidateOf(bool A) { return TTestFirm::DoAfterValidate(A); }
  // The qualified name bypasses the override below, so the base class's own answer can be read
  // from an overriding object.
  bool DoCanQueryEntityOfBase() { return TZvCustomBusinessObject::DoCanQueryEntity(); }

 protected:
  bool DoCanQueryEntity() override {
    Reached.push_back(u"DoCanQueryEntity");
    return true;
  }
  // Says no for Note alone, so the false seen from UsingField can be traced to this answer.
  bool IsFieldUsed(const UnicodeString& AFieldName) override {
    Reached.push_back(u"IsFieldUsed " + AFieldName);
    return AFieldName != u"Note";
  }
  bool KeepCollectionUserData(int32_t ACode) override {
    Reached.push_back(u"KeepCollectionUserData " + IntToStr(ACode));
    return true;
  }
  bool InternalValidateEditLock() override {
    Reached.push_back(u"InternalValidateEditLock");
    return false;
  }
  void BeforeSaveFromOLE() override { Reached.push_back(u"BeforeSaveFromOLE"); }
  UnicodeString GetHiddenRecordMessage(int32_t ACode) override {
    Reached.push_back(u"GetHiddenRecordMessage " + IntToStr(ACode));
    return u"skrytý";
  }
};

class BoVirtuals : public BusObjFixture {
 protected:
  // The fixture's own set-up runs first; the factory is then told to build TOverridingFirm for the
  // firm's class id and to pass other ids on to OtherClass.
  void SetUp() override {
    BusObjFixture::SetUp();
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TOverridingFirm>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
  }
};

}  // namespace

TEST_F(BoVirtuals, BaseAnswers) {
  IRef<TZvCustomBusinessObject> base = MakeObj<TZvCustomBusinessObject>(kTestFirmClass);
  EXPECT_FALSE(base->SupportsUserFields());
  EXPECT_FALSE(base->SupportsScripting());
  EXPECT_FALSE(base->CanQueryEntity());
  EXPECT_FALSE(base->IsDescendantClass());
  EXPECT_EQ(base->GetFieldRollKind(), 2);
  EXPECT_TRUE(base->IsFieldUsed(u"ID"));
  EXPECT_FALSE(base->KeepCollectionUserData(8));
  ZvTestExpectError([&] { base->ResolveLoadedCollectionReference(1); }, 1521, u"Požadována položka typu odkaz");
  ZvTestExpectError([&] { base->ResolveCollectionReference(1); }, 1521, u"Požadována položka typu odkaz");
  // The code passed in, 7, has to appear in the message.
  ZvTestExpectError([&] { base->DwarfSave(7); }, 1534, u"Pro kód 7 není definované uložení objektu");
  IRef<TOverridingFirm> f = MakeObj<TOverridingFirm>(app.Context());
  EXPECT_TRUE(f->DoAfterValidateOf(true));
  EXPECT_FALSE(f->DoAfterValidateOf(false));
  EXPECT_TRUE(f->IsDescendantClass());
  EXPECT_TRUE(f->DoCanQueryEntityOfBase());
}

TEST_F(BoVirtuals, OverridesAreReachedFromTheirSteps) {
  IRef<IZvBusinessObject> bo = space->CreateObject(kTestFirmClass);
  // The cast finds a TOverridingFirm because SetUp made the factory build one for this class id.
  IRef<TOverridingFirm> f(dynamic_cast<TOverridingFirm*>(bo.get()));
  f->NewWithIdentity(u"0000000107");
  struct TStep {
    const char16_t* Expected;
    std::function<void()> Run;
  };
  // Each step pairs a public operation with the log entry its override must leave.
  const TStep steps[] = {
      {u"DoCanQueryEntity", [&] { EXPECT_TRUE(Supports<IEntity>(bo)->CanQueryEntity()); }},
      {u"IsFieldUsed Note", [&] { EXPECT_FALSE(bo->UsingField(u"Note")); }},
      {u"InternalValidateEditLock", [&] { EXPECT_FALSE(f->InternalValidate(false)); }},
      {u"BeforeSaveFromOLE", [&] { ZvQueryInterface<IZvBusinessObjectOLE>(bo)->BeforeSaveFromOLE(); }},
      {u"KeepCollectionUserData 8",
       [&] {
         // A collection is stored under code 8 so that there is one to ask about; the override
         // then receives 8 and its true comes back in has.
         f->Collections[8] = MakeObj<TTestCollection>();
         bool has = false;
         f->DeleteUserDataOnCollections(has);
         EXPECT_TRUE(has);
       }},
  };
  // Clearing the log first keeps an earlier step from satisfying a later one. The entry is
  // searched for, not compared with the whole log, so a step may reach other overrides as well.
  for (const TStep& s : steps) {
    f->Reached.clear();
    s.Run();
    EXPECT_NE(std::find(f->Reached.begin(), f->Reached.end(), s.Expected), f->Reached.end()) << U8(s.Expected);
  }
}

TEST_F(BoVirtuals, UnitInitializationIsCounted) {
  // Holding this reference keeps the services object alive, so an equal address later cannot
  // belong to a new object that reused the memory.
  IRef<IZvSimpleIOC> before = ZvBusinessObjectServices();
  ASSERT_TRUE(before);
  uBusObjInitialization();
  EXPECT_EQ(ZvBusinessObjectServices().get(), before.get());
  // Undoes just the extra initialization above. The count from the first one remains, so the
  // services must still be there; the two calls have to stay paired.
  uBusObjFinalization();
  EXPECT_EQ(ZvBusinessObjectServices().get(), before.get());
  // The first name is wrapped in UnicodeString because two bare pointers cannot be added; the
  // joined text checks the names in index order.
  EXPECT_EQ(UnicodeString(ZvNewKindNames[0]) + ZvNewKindNames[1] + ZvNewKindNames[2],
            u"NewNewWithIdentityNewWithoutIdentity");
}
