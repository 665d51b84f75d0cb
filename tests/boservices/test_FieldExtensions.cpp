// The system-field extensions on a test business object.
#include <gtest/gtest.h>

#include "TestExtObject.h"
#include "TestSupport.h"
#include "iBusinessObjectsX.h"
#include "uBOFieldInfo.h"
#include "uBusinessStructure.h"

namespace {
const TGUID kExtClass{0x44444444, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// An object space of a session without a company cache.
class TTestSpaceWithoutUser : public TZvObjectSpaceStub {};

struct Fixture {
  IRef<TExtObject> obj = MakeObj<TExtObject>();
  void Attach(const IRef<IZvBOFactoryExtension>& AFactory) { AFactory->InitObject(obj.get()); }
};

class TFunc : public TInterfacedObject, public virtual IZvBOAssignFunc {
 public:
  TFunc(const TGUID& AID, bool AActive, std::vector<UnicodeString>* ALog, UnicodeString AName)
      : fID(AID), fActive(AActive), fLog(ALog), fName(std::move(AName)) {}
  TGUID GetID() override { return fID; }
  UnicodeString GetCaption() override { return fName; }
  UnicodeString GetDescription() override { return fName; }
  bool GetActive() override { return fActive; }
  void SetActive(bool AValue) override { fActive = AValue; }
  void AssignFromObject(const IRef<IZvBusinessObject>&) override { fLog->push_back(fName + u".FromObject"); }
  void AssignFromFunc(const IRef<IZvBOAssignFunc>& AFrom) override {
    fLog->push_back(fName + u".FromFunc " + AFrom->GetCaption());
  }
  void SaveRelatedObjects() override { fLog->push_back(fName + u".Save"); }

 private:
  TGUID fID;
  bool fActive;
  std::vector<UnicodeString>* fLog;
  UnicodeString fName;
};
}  // namespace

TEST(FieldExtensions, CreatedAndCorrectedAt) {
  Fixture f;
  f.Attach(CFxBOExt::CreatedAt(1));
  f.Attach(CFxBOExt::CorrectedAt(2));
  f.obj->MakeNew();
  f.obj->ServerTime = 46000.25;
  f.obj->SaveNow();
  TZvDateTimeParameter p;
  auto exts = f.obj->All<IZvBOStructureExtension>();
  ASSERT_TRUE(exts[0]->GetFieldValue(1, &p));
  EXPECT_EQ(p.GetAsDateTime(), 46000.25);
  ASSERT_TRUE(exts[1]->GetFieldValue(2, &p));
  EXPECT_EQ(p.GetAsDateTime(), 0);
  EXPECT_FALSE(f.obj->Updated());  // stamps do not mark the object

  f.obj->ServerTime = 46001.5;
  f.obj->SaveNow();
  exts[0]->GetFieldValue(1, &p);
  EXPECT_EQ(p.GetAsDateTime(), 46000.25);
  exts[1]->GetFieldValue(2, &p);
  EXPECT_EQ(p.GetAsDateTime(), 46001.5);

  // Writing the same value changes nothing; another marks the object.
  p.SetAsDateTime(46001.5);
  EXPECT_TRUE(f.obj->Write(2, &p));
  EXPECT_FALSE(f.obj->Updated());
  p.SetAsDateTime(46002);
  f.obj->Write(2, &p);
  EXPECT_TRUE(f.obj->Updated());
  // A code no extension serves falls through to the object.
  EXPECT_EQ(f.obj->Read(99), u"own");
  bool allow = true;
  EXPECT_TRUE(exts[0]->AllowDateValidate(1, allow));
  EXPECT_FALSE(allow);
  EXPECT_FALSE(exts[0]->AllowDateValidate(2, allow));
}

TEST(FieldExtensions, CreatedAndCorrectedBy) {
  Fixture f;
  auto space = MakeObj<TExtSpace>();
  f.Attach(CFxBOExt::CreatedBy(3));
  f.Attach(CFxBOExt::CorrectedBy(4));
  EXPECT_EQ(f.obj->MonikerNumbers, (std::vector<int32_t>{1, 1}));
  f.obj->Connect(space);
  f.obj->MakeNew();
  EXPECT_EQ(f.obj->Read(3), u"USER000001");  // the acting user before any save
  EXPECT_EQ(f.obj->Read(4), u"0000000000");
  f.obj->SaveNow();
  EXPECT_EQ(f.obj->Read(4), u"0000000000");  // the first save keeps the null identifier
  space->UserID = u"USER000002";
  f.obj->SaveNow();
  EXPECT_EQ(f.obj->Read(3), u"USER000001");
  EXPECT_EQ(f.obj->Read(4), u"USER000002");
  EXPECT_FALSE(f.obj->Updated());

  auto exts = f.obj->All<IZvBOStructureExtension>();
  IRef<IZvBusinessMoniker> m = exts[0]->ResolveReference(3);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->GetCLSID(), ZvUsersClassID);
  EXPECT_EQ(dynamic_cast<TExtMoniker*>(m.get())->Space, IRef<IInterface>(space));
  EXPECT_FALSE(exts[0]->ResolveReference(4));
  for (int32_t i : {0, 1}) {
    TGUID roll{};
    int32_t mask = -1;
    ASSERT_TRUE(exts[i]->GetFieldRollInfo(3 + i, roll, mask));
    EXPECT_EQ(roll, ZvUsersRollID);
    EXPECT_EQ(mask, 0);
    EXPECT_FALSE(exts[i]->GetFieldRollInfo(4 - i, roll, mask));
  }

  // Writing an identifier binds through the moniker factory; the same one
  // again changes nothing.
  TZvStringParameter p;
  p.SetAsString(u"USER000001");
  EXPECT_TRUE(f.obj->Write(3, &p));
  EXPECT_FALSE(f.obj->Updated());
  p.SetAsString(u"USER000009");
  f.obj->Write(3, &p);
  EXPECT_TRUE(f.obj->Updated());
  EXPECT_EQ(f.obj->Read(3), u"USER000009");
  EXPECT_EQ(m->GetOID(), u"USER000009");  // the held moniker was rebound
}

TEST(FieldExtensions, ReferenceWithoutAUserOrAClass) {
  // Without a company cache the supervisor created the record.
  Fixture f;
  f.Attach(CFxBOExt::CreatedBy(3));
  f.obj->Connect(MakeObj<TTestSpaceWithoutUser>());
  f.obj->MakeNew();
  EXPECT_EQ(f.obj->Read(3), u"SUPER00000");
  // The base reference extension names no class.
  EXPECT_THROW(MakeObj<TZvBusinessMonikerExtension>(f.obj.get(), 5)->Initialize(), EAbstractError);
}

TEST(FieldExtensions, ReferenceFieldValidationIsTheObjectsRollCheck) {
  // An object with roll checks (its own object-space query differs from the
  // test object's, so it keeps its one extension itself).
  class TValidated : public TZvBusinessObjectStub,
                     public virtual IZvBORegisterExtension,
                     public virtual IZvBusinessObjectExtensionInternals,
                     public virtual TZvBusinessValidationStub {
   public:
    void RegisterExtension(const IRef<IInterface>& AExtension) override { Extension = AExtension; }
    IRef<IZvBusinessMoniker> CreateOwnedCachedMoniker(int32_t, const TGUID& ACLSID, const UnicodeString&) override {
      return IRef<IZvBusinessMoniker>(MakeObj<TExtMoniker>(ACLSID, u""));
    }
    void SetUpdated() override {}
    bool RollValidate(int32_t AFieldCode, bool AAddError) override {
      Checked.push_back(AFieldCode);
      EXPECT_TRUE(AAddError);
      return Valid;
    }
    bool FieldValidate(int32_t ACode) { return Supports<IZvBOValidationExtension>(Extension)->FieldValidate(ACode); }
    IRef<IInterface> Extension;
    std::vector<int32_t> Checked;
    bool Valid = false;
  };
  auto obj = MakeObj<TValidated>();
  CFxBOExt::CreatedBy(3)->InitObject(obj.get());
  EXPECT_FALSE(obj->FieldValidate(3));
  EXPECT_TRUE(obj->FieldValidate(4));  // another code is not its field
  EXPECT_EQ(obj->Checked, (std::vector<int32_t>{3}));
  // An object without roll checks cannot validate its reference.
  Fixture f;
  f.Attach(CFxBOExt::CreatedBy(3));
  EXPECT_THROW(f.obj->FieldValidate(3), EIntfCastError);
}

TEST(FieldExtensions, FirstRegisteredAnswersThroughTheObject) {
  Fixture f;
  f.Attach(CFxBOExt::CreatedAt(1));
  f.Attach(CFxBOExt::CreatedAt(3));
  f.obj->MakeNew();
  f.obj->ServerTime = 7;
  f.obj->SaveNow();
  IRef<IZvCreatedAt> c = ZvBusinessObjectSupports<IZvCreatedAt>(IRef<IZvBusinessObject>(f.obj));
  ASSERT_TRUE(c);
  EXPECT_EQ(c, Supports<IZvCreatedAt>(f.obj->Extensions[0]));
}

TEST(FieldExtensions, HashOfTheHashData) {
  Fixture f;
  f.Attach(CFxBOExt::HashSHA1(8));
  f.obj->MakeNew();
  f.obj->SaveNow();
  EXPECT_EQ(f.obj->Read(8), u"2jmj7l5rSw0yVb/vlWAYkK/YBwk=");  // empty data
  f.obj->HashData.Write("abc", 3);
  f.obj->SaveNow();
  UnicodeString h = f.obj->Read(8);
  EXPECT_EQ(h.size(), 28u);
  EXPECT_EQ(h.back(), u'=');
  EXPECT_NE(h, u"2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
  EXPECT_FALSE(f.obj->Updated());
  // Text fields mark the object only for a different text.
  TZvStringParameter p;
  p.SetAsString(h);
  f.obj->Write(8, &p);
  EXPECT_FALSE(f.obj->Updated());
  p.SetAsString(u"x");
  f.obj->Write(8, &p);
  EXPECT_TRUE(f.obj->Updated());
}

TEST(FieldExtensions, FailingBeforeSaveBlockAbortsTheSave) {
  Fixture f;
  f.Attach(CFxBOExt::HashSHA1(8));
  // An extension whose hook raises: the message is recorded and the save stops.
  class TRaising : public TZvFieldExtension {
   public:
    using TZvFieldExtension::TZvFieldExtension;
    void BeforeSaveBlock() override { throw Exception(u"broken"); }
  };
  f.obj->RegisterExtension(IRef<IInterface>(MakeObj<TRaising>(f.obj.get(), 10)));
  f.obj->MakeNew();
  EXPECT_THROW(f.obj->SaveNow(), Exception);
  ASSERT_EQ(f.obj->Errors.size(), 1u);
  EXPECT_EQ(f.obj->Errors[0], u"broken");
  EXPECT_TRUE((f.obj->State >> osNew) & 1u);
  EXPECT_THROW(MakeObj<TZvStringExtension>(nullptr, 1), EAssertionFailed);
}

TEST(FieldExtensions, RegisterStructureAddsTheSystemField) {
  IRef<IZvBOFactoryExtension> hash = CFxBOExt::HashSHA1(8);
  hash->RegisterStructure(kExtClass);
  IRef<IZvFieldsStructure> s;
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) { AManager->GetStructure(kExtClass, s); });
  ASSERT_TRUE(s);
  int32_t code = 0;
  ASSERT_TRUE(s->FindCode(u"hash", code));
  EXPECT_EQ(code, 8);
  auto* f = dynamic_cast<TZvFieldFactoryExtension*>(hash.get());
  EXPECT_EQ(f->Field().Name, u"Hash");
  EXPECT_EQ(f->Field().DataType, dtString);
  EXPECT_EQ(f->Field().Size, 28);
  EXPECT_EQ(f->Field().fDisplayLabel, u"Hash");
  EXPECT_EQ(f->Field().Kind, ZvFieldKinds({fkPersistent, fkNotUserEdit, fkAnsiCaseSensitive}));
  // A reference field is kept by the structure as a 10-character string.
  CFxBOExt::CreatedBy(7)->RegisterStructure(kExtClass);
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) { AManager->GetStructure(kExtClass, s); });
  PZvBusinessFieldDescRecord by = nullptr;
  ASSERT_TRUE(s->FindDescByName(u"CreatedBy_ID", by));
  EXPECT_EQ(by->Code, 7);
  EXPECT_EQ(by->Kind, ZvFieldKinds({fkPersistent, fkObjectLink, fkNotUserEdit, fkDataProtectionUnable}));
  EXPECT_EQ(by->CLSID, ZvUsersClassID);
  EXPECT_EQ(by->DataType, dtString);
  EXPECT_EQ(by->Size, 10);
  EXPECT_EQ(by->fDisplayLabel, u"Vytvořil");
  EXPECT_EQ(by->fDisplayHint, u"Uživatel, který záznam vytvořil");
  IRef<IZvBOFactoryExtension> correctedBy = CFxBOExt::CorrectedBy(9);
  auto* corrected = dynamic_cast<TZvFieldFactoryExtension*>(correctedBy.get());
  EXPECT_EQ(corrected->Field().Name, u"CorrectedBy_ID");
  EXPECT_EQ(corrected->Field().fDisplayLabel, u"Opravil");
  EXPECT_EQ(corrected->Field().fDisplayHint, u"Uživatel, který záznam naposledy opravil");
  EXPECT_EQ(corrected->Field().CLSID, ZvUsersClassID);

  IRef<IZvBOFactoryExtension> created = CFxBOExt::CreatedAt(1);
  auto* c = dynamic_cast<TZvFieldFactoryExtension*>(created.get());
  EXPECT_EQ(c->Field().Name, u"CreatedAt$DATE");
  EXPECT_TRUE(c->Field().ShowTime);
  EXPECT_EQ(c->Field().fDisplayHint, u"Datum a čas vytvoření");
  EXPECT_EQ(c->Field().Kind, ZvFieldKinds({fkPersistent, fkDataProtectionUnable}));
}

TEST(FieldExtensions, AssignFunctions) {
  std::vector<UnicodeString> log;
  const TGUID a{1, 0, 0, {0}}, b{2, 0, 0, {0}};
  auto target = MakeObj<TExtObject>(), source = MakeObj<TExtObject>();
  IRef<IZvBusinessObject> t(target), s(source);
  CFxBOExt::AddAssignFunc(t, IRef<IZvBOAssignFunc>(MakeObj<TFunc>(a, true, &log, u"A")));
  CFxBOExt::AddAssignFunc(t, IRef<IZvBOAssignFunc>(MakeObj<TFunc>(b, false, &log, u"B")));
  EXPECT_EQ(target->Extensions.size(), 1u);  // one extension for both
  CFxBOExt::AddAssignFunc(s, IRef<IZvBOAssignFunc>(MakeObj<TFunc>(a, true, &log, u"SA")));
  auto ext = Supports<IZvBOAssignExtension>(target->Extensions[0]);
  ext->Assign(s);
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"A.FromFunc SA", u"A.FromObject"}));
  log.clear();
  ext->SaveRelatedObjectsFromAssign();
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"A.Save"}));
  EXPECT_EQ(ext->GetCount(), 2);
  EXPECT_EQ(ext->FindAssignFunc(b), ext->GetAssignFunc(1));
  EXPECT_THROW(CFxBOExt::AddAssignFunc(nullptr, ext->GetAssignFunc(0)), EAssertionFailed);
  // No source: the active functions assign from nothing; a source without
  // assign functions cannot be assigned from.
  log.clear();
  ext->Assign(nullptr);
  EXPECT_EQ(log, (std::vector<UnicodeString>{u"A.FromObject"}));
  EXPECT_THROW(ext->Assign(IRef<IZvBusinessObject>(MakeObj<TExtObject>())), EIntfCastError);
}
