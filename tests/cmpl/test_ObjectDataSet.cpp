// The object data set over test firms in a small object space: new rows
// and their objects, write-through, saving with recovery, removing and
// hiding, refreshing, protection of reads and writes, hashes, working
// copies and read-only controls.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "StringList.h"
#include "TestSupport.h"
#include "ZRLMessageBox.h"
#include "iZALCrypt.h"
#include "uCustomObjectDataSet.h"
#include "uDataCol.h"
#include "uError.h"
#include "uMonikerStandaloneData.h"
#include "uParams.h"

namespace {

// A firm whose persistence is recorded: saving, deleting and refreshing
// count and fail on request; New and Prefill give it an identity and a name.
class TOdsFirm : public TTestFirm, public virtual IZvDataProtectionBusinessObject {
 public:
  using TTestFirm::TTestFirm;
  void New() override {
    ++News;
    static int next = 100;
    LoadedOID = UnicodeString(u"NEW") + IntToStr(++next);
    SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osNew}));
  }
  void Prefill() override {
    ++Prefills;
    SetName(u"Nový");
  }
  void Save() override {
    ++Saves;
    if (SaveError) {
      if (InvalidOnFailure) SetStateForTest(GetState() | (1u << osInvalid));
      std::rethrow_exception(SaveError);
    }
    SetStateForTest(0);
  }
  void Delete() override {
    ++Deletes;
    if (DeleteError) std::rethrow_exception(DeleteError);
  }
  void Refresh() override {
    ++Refreshes;
    if (RefreshError) std::rethrow_exception(RefreshError);
  }
  void Assign(const IRef<IZvBusinessObject>& ASource) override {
    auto* source = dynamic_cast<TOdsFirm*>(ASource.get());
    for (const auto& [code, value] : source->Values) Values[code].reset(value->Clone());
  }
  void Invalidate() override {}
  bool Validate() override { return ErrorMsg.empty() || SoftOnly; }
  bool Validate(bool) override { return Validate(); }
  bool SoftValidate() override { return ErrorMsg.empty(); }
  bool CanDelete() override { return DeleteMsg.empty() || SoftOnly; }
  bool SoftDelete() override { return DeleteMsg.empty(); }
  void ClearValidateErrors() override {}
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld) override {
    ErrorFld = ErrorField;
    return DeleteMsg.empty() ? ErrorMsg : DeleteMsg;
  }
  bool CanUpdateField(const UnicodeString& AFieldName) override { return !Locked.count(UpperCase(AFieldName)); }
  // IZvDataProtectionBusinessObject
  bool Accessible(const UnicodeString& AFieldName) override { return !Hidden.count(UpperCase(AFieldName)); }
  bool IsProtected(const UnicodeString& AFieldName) override { return !Accessible(AFieldName); }
  UnicodeString DisplayText(const UnicodeString&) override { return u"*****"; }
  UnicodeString DisplayName() override { return GetDisplayName(); }
  void RefreshUnaccessible() override { ++Recomputed; }

  void SetName(const UnicodeString& AName) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Name"));
    p->SetAsString(AName);
    Values[1] = std::move(p);
  }
  UnicodeString Name() { return GetDisplayName(); }

  int News = 0, Prefills = 0, Saves = 0, Deletes = 0, Refreshes = 0, Recomputed = 0;
  std::exception_ptr SaveError, DeleteError, RefreshError;
  bool InvalidOnFailure = false;
  // A failing validation (hard unless SoftOnly) and its field.
  UnicodeString ErrorMsg, ErrorField, DeleteMsg;
  bool SoftOnly = false;
  std::set<UnicodeString> Hidden, Locked;
};

IRef<TOdsFirm> OdsFirm(const UnicodeString& AOID, const UnicodeString& AName) {
  IRef<TOdsFirm> f = MakeObj<TOdsFirm>();
  f->LoadedOID = AOID;
  f->SetName(AName);
  f->SetStateForTest(0);
  return f;
}

// The object space of the tests: it makes test firms and keeps one
// prototype.
class TOdsSpace : public TZvObjectSpaceStub {
 public:
  IRef<IZvBusinessObject> CreateObject(const TGUID&) override {
    ++Created;
    Last = MakeObj<TOdsFirm>();
    return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(Last.get()));
  }
  IRef<IZvBusinessObject> CreateObject(const UnicodeString&) override { return CreateObject(TGUID{}); }
  IRef<IZvBusinessObject> GetDummyObject(const TGUID&) override {
    if (!Proto) Proto = MakeObj<TOdsFirm>();
    return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(Proto.get()));
  }
  int Created = 0;
  IRef<TOdsFirm> Last, Proto;
};

// A row: a stand-alone moniker item that can claim a change by another user.
class TOdsItem : public TZvMonikerStandaloneData {
 public:
  using TZvMonikerStandaloneData::TZvMonikerStandaloneData;
  bool NeedRefreshBeforeEdit() override { return ChangedElsewhere; }
  bool ChangedElsewhere = false;
};

IRef<IZvBusinessMoniker> OdsMoniker(const IRef<IZvBusinessObject>& AObject) {
  return IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, AObject));
}

// The data set: rows are the firms given, new rows bind the new object.
class TOdsDataSet : public TZvCustomObjectDataSet {
 public:
  explicit TOdsDataSet(IRef<TOdsSpace> ASpace, std::vector<IRef<TOdsFirm>> AFirms = {})
      : TZvCustomObjectDataSet(nullptr), Space(std::move(ASpace)), Firms(std::move(AFirms)) {
    if (Space) SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(Space); });
  }
  ~TOdsDataSet() override {
    Destroying();
    Close();
  }
  TGUID GetBusinessObjectCLSID() override { return kTestFirmClass; }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  TZvDataItem* CreateDataItem() override { return new TOdsItem(OdsMoniker(NewObject())); }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
  void DoOpen() override {
    for (const IRef<TOdsFirm>& f : Firms) AddItem(new TOdsItem(OdsMoniker(IRef<IZvBusinessObject>(f))), true);
    TZvCustomObjectDataSet::DoOpen();
  }
  void LinkedDatasetChanged(TZvDataDataSet*, int ACode) override { Linked.push_back(ACode); }
  TOdsItem* Item(int i) { return static_cast<TOdsItem*>(Collection()->GetItem(i)); }
  TOdsFirm* Current() { return dynamic_cast<TOdsFirm*>(GetCurrentObject().get()); }
  UnicodeString Name() { return FieldByName(u"Name")->AsString(); }

  IRef<TOdsSpace> Space;
  std::vector<IRef<TOdsFirm>> Firms;
  std::vector<int> Linked;
};

// Firms made on first use; the structure of the class registered.
class ObjectDataSet : public ::testing::Test {
 protected:
  void SetUp() override {
    TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
    ZvHeadlessDialogs().Reset();
  }
  void TearDown() override {
    ZvHeadlessDialogs().Reset();
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
  }
  // A data set with fields Name and Code (and the given extra fields).
  std::unique_ptr<TOdsDataSet> Make(std::vector<IRef<TOdsFirm>> AFirms,
                                    std::initializer_list<const char16_t*> AFields = {u"Name", u"Code"}) {
    auto ds = std::make_unique<TOdsDataSet>(space, std::move(AFirms));
    for (const char16_t* n : AFields) {
      auto* f = new TWideStringField(ds.get());
      f->SetFieldName(n);
      f->SetSize(20);
      if (UnicodeString(n).find(u'.') != UnicodeString::npos) f->SetFieldKind(fkCalculated);
      f->SetDataSet(ds.get());
    }
    return ds;
  }
  std::vector<IRef<TOdsFirm>> Two() { return {OdsFirm(u"AAAA000101", u"Alfa"), OdsFirm(u"BBBB000101", u"Beta")}; }
  std::vector<TZvHeadlessDialogService::TBoxRecord> Boxes() { return ZvHeadlessDialogs().Boxes(); }

  IRef<TOdsSpace> space = MakeObj<TOdsSpace>();
};

TEST_F(ObjectDataSet, RowsShowTheirObjects) {
  auto ds = Make(Two());
  ds->Open();
  EXPECT_EQ(ds->Name(), u"Alfa");
  EXPECT_EQ(ds->CurrentObjectOID(), u"AAAA000101");
  ds->Next();
  EXPECT_EQ(ds->Name(), u"Beta");
  EXPECT_EQ(ds->GetActiveObject().get(), static_cast<IZvBusinessObject*>(ds->Firms[1].get()));
  EXPECT_EQ(ds->BookmarkToID(ds->GetBookmark()), u"BBBB000101");
  EXPECT_EQ(ds->GetPackedBusinessObjectCLSID(), ZRLGuid::Pack(kTestFirmClass));
  EXPECT_TRUE(ds->GetHasUnicodeData(u"cokoli"));
  ds->Close();
  EXPECT_EQ(ds->CurrentObjectOID(), u"");
}

TEST_F(ObjectDataSet, AnObjectFromTheInsertEventIsNeitherMadeNewNorPrefilled) {
  auto ds = Make(Two());
  IRef<TOdsFirm> given = OdsFirm(u"GGGG000101", u"Daná");
  std::vector<UnicodeString> calls;
  ds->OnInsertObject = [&](TZvCustomObjectDataSet*) {
    calls.push_back(u"insert");
    return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(given.get()));
  };
  ds->OnBeforePrefillObject = [&](TZvCustomObjectDataSet*, const IRef<IZvBusinessObject>&) {
    calls.push_back(u"before");
  };
  ds->OnFinalPrefillObject = [&](TZvCustomObjectDataSet*, const IRef<IZvBusinessObject>& O) {
    calls.push_back(O.get() == static_cast<IZvBusinessObject*>(given.get()) ? u"final given" : u"final other");
  };
  auto child = Make({});
  ds->AddLinkedDataSet(child.get());
  ds->Open();
  const int created = space->Created;
  ds->Insert();
  EXPECT_EQ(calls, (std::vector<UnicodeString>{u"insert", u"final given"}));
  EXPECT_EQ(given->News + given->Prefills, 0);
  EXPECT_EQ(space->Created, created);
  EXPECT_EQ(ds->Name(), u"Daná");
  EXPECT_EQ(child->Linked, (std::vector<int>{1}));
}

TEST_F(ObjectDataSet, ACreatedObjectIsMadeNewThenPrefilled) {
  auto ds = Make(Two());
  std::vector<UnicodeString> calls;
  ds->OnBeforePrefillObject = [&](TZvCustomObjectDataSet*, const IRef<IZvBusinessObject>& O) {
    auto* f = dynamic_cast<TOdsFirm*>(O.get());
    calls.push_back(u"before " + IntToStr(f->News) + u"/" + IntToStr(f->Prefills));
  };
  ds->OnFinalPrefillObject = [&](TZvCustomObjectDataSet*, const IRef<IZvBusinessObject>& O) {
    calls.push_back(u"final " + IntToStr(dynamic_cast<TOdsFirm*>(O.get())->Prefills));
  };
  ds->Open();
  ds->Append();
  EXPECT_EQ(calls, (std::vector<UnicodeString>{u"before 1/0", u"final 1"}));
  // While inserting the new object is the current one; after Cancel the
  // row's again.
  EXPECT_EQ(ds->Current(), space->Last.get());
  EXPECT_EQ(ds->Name(), u"Nový");
  ds->Cancel();
  EXPECT_EQ(ds->Current(), ds->Firms[1].get());
  EXPECT_EQ(ds->NewObject(), nullptr);
}

TEST_F(ObjectDataSet, WithoutObjectSpaceNothingIsInserted) {
  auto ds = std::make_unique<TOdsDataSet>(nullptr);
  space->GetDummyObject(kTestFirmClass);
  EXPECT_RAISES(ds->Open(), Exception, u"ObjectSpace is not Assigned.");
  // Opened over a space, then the space goes away.
  auto open = Make(Two());
  open->Open();
  open->SetOnGetObjectSpace(nullptr);
  EXPECT_RAISES(open->Insert(), Exception, u"ObjectSpace is not Assigned.");
  EXPECT_EQ(open->State(), dsBrowse);
  EXPECT_EQ(open->RecordCount(), 2);
}

TEST_F(ObjectDataSet, PostingANewRowSavesItsObject) {
  auto ds = Make(Two());
  ds->Open();
  ds->Append();
  ds->FieldByName(u"Code")->SetAsString(u"K1");
  ds->Post();
  TOdsFirm* made = space->Last.get();
  EXPECT_EQ(made->Saves, 1);
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->Current(), made);
  EXPECT_EQ(ds->FieldByName(u"Code")->AsString(), u"K1");
  EXPECT_EQ(ds->NewObject(), nullptr);
}

TEST_F(ObjectDataSet, AppendWithCarryTakesTheCurrentValues) {
  auto ds = Make(Two());
  ds->Open();
  ds->Next();
  ds->AppendWithCarry();
  EXPECT_EQ(ds->Name(), u"Beta");
  EXPECT_NE(ds->Current(), ds->Firms[1].get());
  EXPECT_EQ(ds->Current()->Name(), u"Beta");
}

TEST_F(ObjectDataSet, WriteThroughGoesIntoTheObjectAtOnce) {
  auto ds = Make(Two());
  auto child = Make({});
  ds->AddLinkedDataSet(child.get());
  ds->SetForcedFieldUpdates(true);
  ds->Open();
  ds->Edit();
  ds->FieldByName(u"Name")->SetAsString(u"Alfa 2");
  EXPECT_EQ(ds->Firms[0]->Name(), u"Alfa 2");
  EXPECT_EQ(child->Linked, (std::vector<int>{2}));
  ds->Cancel();
  // Without forced updates the object waits for the post.
  ds->SetForcedFieldUpdates(false);
  ds->Edit();
  ds->FieldByName(u"Name")->SetAsString(u"Alfa 3");
  EXPECT_EQ(ds->Firms[0]->Name(), u"Alfa 2");
  ds->Post();
  EXPECT_EQ(ds->Firms[0]->Name(), u"Alfa 3");
}

TEST_F(ObjectDataSet, ARefusedWrittenValueWarnsAndKeepsTheEdit) {
  auto ds = Make(Two());
  ds->SetForcedFieldUpdates(true);
  ds->Open();
  ds->FieldByName(u"Name")->SetDisplayLabel(u"Název");
  ds->Firms[0]->Protected = {1};
  ds->Edit();
  EXPECT_THROW(ds->FieldByName(u"Name")->SetAsString(u"X"), EAbort);
  EXPECT_EQ(ds->State(), dsEdit);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Upozornění");
  EXPECT_EQ(Boxes()[0].Info.Type, mdWarning);
  EXPECT_EQ(Boxes()[0].Info.Text.find(u"Změna hodnoty \"Název\" není povolena nebo není povolena změna jiné hodnoty, "
                                      u"která se změní po změně položky \"Název\".\r\n"),
            0u);
}

TEST_F(ObjectDataSet, ProtectedFieldsAreNeitherReadNorWritten) {
  auto ds = Make(Two());
  ds->Open();
  ds->Firms[0]->Hidden = {u"NAME"};
  EXPECT_RAISES(ds->FieldByName(u"Name")->AsString(), EDataProtection_CannotRead,
                u"Nemáte oprávnění k hodnotě chráněné položky \"Name\" z třídy \"Firma\" záznamu \"AAAA000101\"!");
  EXPECT_NO_THROW(ds->FieldByName(u"Code")->AsString());
  ds->Edit();
  EXPECT_THROW(ds->FieldByName(u"Name")->SetAsString(u"X"), EDataProtection_CannotRead);
  ds->Cancel();
  EXPECT_FALSE(ds->Accessible(u"Name", u""));
  EXPECT_TRUE(ds->Accessible(u"Name", u"Code"));
  EXPECT_FALSE(ds->Accessible(u"Code", u"Name"));
  EXPECT_TRUE(ds->Accessible(u"Neznama", u""));
  // An empty data set has no active object: nothing is checked.
  auto empty = Make({});
  empty->Open();
  EXPECT_EQ(empty->FieldByName(u"Name")->AsString(), u"");
  EXPECT_TRUE(empty->AccessibleByField(empty->FieldByName(u"Name")));
}

}  // namespace
