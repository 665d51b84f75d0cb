// What the object space, the data-protection part, the field extensions
// and the has-script cache assume of a business object, met by a
// descendant of the real base: creation through the object space with its
// script hook, a protection part answering for the object's own record,
// extension fields stamped and checked in the real save on SQLite.
#include <gtest/gtest.h>

#include <algorithm>

#include "BusObjSupport.h"
#include "iDataProtectionInternals.h"
#include "uBOExtensions.h"
#include "uBOFieldInfo.h"
#include "uBusinessObjectDataProtection.h"
#include "uZvSQLite3.h"

namespace {

// A protection engine: the class's protected fields, and per record the
// protected and the unaccessible ones; it records the records it is asked
// about.
class TEngine : public TInterfacedObject, public virtual IZvDataProtection {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvDataProtection>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  IRef<IZvDataProtectionFieldsMap> ClassProtectedFields() override {
    return CFxDataProtectionFieldsMapFactory::Empty()->Add(kTestFirmClass, {u"Name", u"Code"});
  }
  IRef<IZvDataProtectionFields> AccessibleFields(const IRef<IZvDataProtectionObject>& AData) override {
    Asked.push_back(AData->GetOID());
    if (!OnlyRecord.empty() && AData->GetOID() != OnlyRecord) return CFxDataProtectionFieldsFactory::Empty();
    return CFxDataProtectionFieldsFactory::Empty()->Add(std::vector<UnicodeString>{u"Name"});
  }
  IRef<IZvDataProtectionFields> ProtectedFields(const IRef<IZvDataProtectionObject>& AData) override {
    if (OthersUnprotected && AData->GetOID() != OnlyRecord) return CFxDataProtectionFieldsFactory::Empty();
    return CFxDataProtectionFieldsFactory::Empty()->Add(std::vector<UnicodeString>{u"Name", u"Code"});
  }
  std::vector<UnicodeString> Asked;
  // When set, only this record's "Name" is unaccessible.
  UnicodeString OnlyRecord;
  // With OnlyRecord set: the other records protect nothing at all.
  bool OthersUnprotected = false;
};

class TRaisingBlock : public TZvFieldExtension {
 public:
  using TZvFieldExtension::TZvFieldExtension;
  void BeforeSaveBlock() override { throw Exception(u"broken"); }
};

class BoCrossCheck : public BusObjSpaceFixture {
 protected:
  // A firm whose protection part answers through AEngine under the company
  // behaviour, and the names of two records it is loaded with.
  IRef<TTestFirm> CompanyFirm(const IRef<TEngine>& AEngine) {
    world.DefineClassObject(CLSID_ZvDataProtection).UseOfDataProtection = true;
    IRef<TTestFirm> f = Created();
    IRef<IZvDataProtectionLogic> part = f->GetDataProtection();
    Supports<IZvDataProtectionInjection>(part)->SetDataProtection(AEngine);
    Supports<IZvDataProtectionLogicInternals>(part)->Switch2Company();
    a.NewFromDataType(dtString, u"Name")->SetAsString(u"Veřejná");
    b.NewFromDataType(dtString, u"Name")->SetAsString(u"Tajná");
    return f;
  }
  TZvParameters a, b;
  int64_t Rows() {
    TZvSQLite3Statement s(*SQL(os).Database, u"select count(*) from FIRMA");
    return s.Step() ? s.ColumnInt64(0) : -1;
  }
};

}  // namespace

TEST_F(BoCrossCheck, CreationConnectsAndRunsTheCreateHookAskedOncePerClass) {
  CFxScripting::SetOn();
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"Create_Hook"};
  IRef<TTestFirm> a = Created();
  EXPECT_EQ(a->GetObjectSpace().get(), static_cast<IZvObjectSpace*>(os.get()));
  IRef<TTestFirm> b = Created();
  auto count = [&](const char16_t* ACall) { return std::count(e.Calls.begin(), e.Calls.end(), UnicodeString(ACall)); };
  EXPECT_EQ(count(u"has Create_Hook"), 1);  // the class's cache answers the second object
  EXPECT_EQ(count(u"run Create_Hook"), 2);
}

TEST_F(BoCrossCheck, WithoutTheScriptCreationRunsNoHook) {
  CFxScripting::SetOn();
  TTestEngine& e = *central->Engine;
  Created();
  Created();
  EXPECT_EQ(std::count(e.Calls.begin(), e.Calls.end(), UnicodeString(u"has Create_Hook")), 1);
  EXPECT_EQ(e.Runs(), std::vector<UnicodeString>());
}

TEST_F(BoCrossCheck, ProtectionPartAnswersForTheObjectsRecord) {
  world.DefineClassObject(CLSID_ZvDataProtection).UseOfDataProtection = true;
  IRef<TTestFirm> f = Created();
  f->NewWithIdentity(u"0000000107");
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Name"));
  p->SetAsString(u"Firma A");
  f->InternalSetFieldValue(1, p.get(), true);
  IRef<TEngine> engine = MakeObj<TEngine>();
  IRef<IZvDataProtectionLogic> part = f->GetDataProtection();
  ASSERT_NE(dynamic_cast<TZvBusinessObjectDataProtection*>(part.get()), nullptr);  // the unit's own part
  Supports<IZvDataProtectionInjection>(part)->SetDataProtection(engine);
  Supports<IZvDataProtectionLogicInternals>(part)->Switch2Company();
  auto dp = Supports<IZvDataProtectionBusinessObject>(IRef<IZvBusinessObject>(f.get()));
  EXPECT_FALSE(dp->Accessible(u"Name"));
  EXPECT_TRUE(dp->IsProtected(u"Name"));
  EXPECT_TRUE(dp->Accessible(u"Code"));
  EXPECT_TRUE(dp->IsProtected(u"Code"));
  EXPECT_TRUE(dp->Accessible(u"Amount"));
  // The engine saw the record through the object's protection view.
  ASSERT_FALSE(engine->Asked.empty());
  EXPECT_EQ(engine->Asked[0], u"0000000107");

  EXPECT_THROW(f->GetFieldValue(1, p.get(), false), EDataProtection_CannotRead);
  f->GetFieldValue(1, p.get(), true);
  EXPECT_EQ(p->GetAsString(), u"Firma A");
  // With the shields off the field reads, and they are on again after.
  f->CallProcWithShieldsOff([&] { EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Firma A"); });
  EXPECT_TRUE(part->GetActive());
  EXPECT_THROW(f->GetFieldValue(1, p.get(), false), EDataProtection_CannotRead);
}

// The answers about one record never stand for the next record the object
// holds: loaded or made new with another identity, it asks again, so a
// protected value of that record is not shown.
TEST_F(BoCrossCheck, ProtectionIsAskedAgainForEachRecordTheObjectHolds) {
  IRef<TEngine> engine = MakeObj<TEngine>();
  engine->OnlyRecord = u"0000000108";
  IRef<TTestFirm> f = CompanyFirm(engine);
  auto dp = Supports<IZvDataProtectionBusinessObject>(IRef<IZvBusinessObject>(f.get()));
  f->Load(u"0000000107", &a);
  EXPECT_TRUE(dp->Accessible(u"Name"));
  EXPECT_EQ(dp->DisplayText(u"Name"), u"Veřejná");
  f->Load(u"0000000108", &b);
  EXPECT_FALSE(dp->Accessible(u"Name"));
  EXPECT_EQ(dp->DisplayText(u"Name"), u"*****");
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Name"));
  EXPECT_THROW(f->GetFieldValue(1, p.get(), false), EDataProtection_CannotRead);
  f->NewWithIdentity(u"0000000107");
  EXPECT_TRUE(dp->Accessible(u"Name"));
  f->NewWithIdentity(u"0000000108");
  EXPECT_FALSE(dp->Accessible(u"Name"));
}

// A record that protects nothing lets the object answer every field as
// accessible without asking again; the next record it holds, or the same
// one once the engine protects it, is judged anew.
TEST_F(BoCrossCheck, ARecordWithoutProtectedFieldsDoesNotOpenTheNextOne) {
  IRef<TEngine> engine = MakeObj<TEngine>();
  engine->OnlyRecord = u"0000000108";
  engine->OthersUnprotected = true;
  IRef<TTestFirm> f = CompanyFirm(engine);
  IRef<IZvDataProtectionLogic> part = f->GetDataProtection();
  auto dp = Supports<IZvDataProtectionBusinessObject>(IRef<IZvBusinessObject>(f.get()));
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Name"));
  f->Load(u"0000000107", &a);
  EXPECT_TRUE(dp->Accessible(u"Name"));
  EXPECT_FALSE(dp->IsProtected(u"Name"));
  f->Load(u"0000000108", &b);
  EXPECT_FALSE(dp->Accessible(u"Name"));
  EXPECT_EQ(dp->DisplayText(u"Name"), u"*****");
  EXPECT_THROW(f->GetFieldValue(1, p.get(), false), EDataProtection_CannotRead);
  // Loaded while the shields are off: judged once they are on again.
  f->Load(u"0000000107", &a);
  EXPECT_TRUE(dp->Accessible(u"Name"));
  f->CallProcWithShieldsOff([&] {
    f->Load(u"0000000108", &b);
    EXPECT_EQ(f->GetFieldValueAsString(u"Name"), u"Tajná");
  });
  EXPECT_FALSE(dp->Accessible(u"Name"));
  // The same record once the engine protects it, after a refresh.
  f->Load(u"0000000107", &a);
  EXPECT_TRUE(dp->Accessible(u"Name"));
  engine->OnlyRecord = u"0000000107";
  part->RefreshUnaccessible(Supports<IZvDataProtectionObject>(IRef<IZvBusinessObject>(f.get())));
  EXPECT_FALSE(dp->Accessible(u"Name"));
  // Switched to disabled on purpose, the object stays so across records.
  Supports<IZvDataProtectionLogicInternals>(part)->Switch2Disabled();
  f->Load(u"0000000108", &b);
  f->Load(u"0000000107", &a);
  EXPECT_TRUE(dp->Accessible(u"Name"));
}

TEST_F(BoCrossCheck, ExtensionFieldsAreStampedInTheRealSave) {
  IRef<TTestServerClock> clock = MakeObj<TTestServerClock>();
  app.Register(IZvServerDateTime::IID, IRef<IZvApplicationContextExtension>(clock));
  IRef<TTestFirm> f = Created();
  CFxBOExt::CreatedAt(20)->InitObject(f.get());
  CFxBOExt::CorrectedAt(21)->InitObject(f.get());
  IRef<IZvBusinessObject> bo(f.get());
  bo->New();
  bo->SetFieldValueAsString(u"Name", u"Firma A");
  bo->SetFieldValueAsDateTime(u"Datum", 36526);
  bo->Save();
  EXPECT_EQ(Rows(), 2);
  TZvDateTimeParameter at;
  f->GetFieldValue(20, &at, true);
  EXPECT_EQ(at.GetAsDateTime(), 45001);
  f->GetFieldValue(21, &at, true);
  EXPECT_EQ(at.GetAsDateTime(), 0);  // a new record is not corrected
  EXPECT_EQ(bo->GetState(), 0);      // the stamps leave the object saved

  bo->SetFieldValueAsString(u"Name", u"Firma B");
  bo->Save();
  f->GetFieldValue(20, &at, true);
  EXPECT_EQ(at.GetAsDateTime(), 45001);
  f->GetFieldValue(21, &at, true);
  EXPECT_EQ(at.GetAsDateTime(), 45002);
  // The first registered extension answers for the object.
  IRef<IZvCreatedAt> created = ZvBusinessObjectSupports<IZvCreatedAt>(bo);
  ASSERT_TRUE(created);
  EXPECT_EQ(created.get(), ZvQueryInterface<IZvCreatedAt>(IRef<IInterface>(bo.get())).get());
}

TEST_F(BoCrossCheck, FailingBeforeSaveBlockStopsTheRealSave) {
  IRef<TTestFirm> f = Created();
  f->RegisterExtension(
      IRef<IInterface>(static_cast<IZvBOStructureExtension*>(MakeObj<TRaisingBlock>(f.get(), 22).get())));
  IRef<IZvBusinessObject> bo(f.get());
  bo->New();
  bo->SetFieldValueAsString(u"Name", u"Firma A");
  bo->SetFieldValueAsDateTime(u"Datum", 36526);
  EXPECT_THROW(bo->Save(), Exception);
  EXPECT_NE(bo->GetValidateTextErrors().find(u"broken"), UnicodeString::npos);
  EXPECT_TRUE(ZvHasState(bo->GetState(), osNew));
  EXPECT_EQ(Rows(), 1);  // nothing was written
}
