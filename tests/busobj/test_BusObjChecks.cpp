// Validation of a firm together with its linked firm and its rows, in full
// and soft; the notifications the firm receives as the owner of its rows'
// collection; the base answers for collections and extra fields.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "Lists.h"
#include "iAppContext.h"
#include "uError.h"

namespace {

constexpr int32_t kParentCode = 10;  // a link validated with the firm
constexpr int32_t kLinesCode = 11;   // owned rows validated with the firm

// A row that fails its checks with Bad on Code and records the masters it
// is bound to and unbound from.
class TCheckedRow : public TTestRow {
 public:
  using TTestRow::TTestRow;
  bool InternalValidate(bool AValidateAll) override {
    bool ok = TTestRow::InternalValidate(AValidateAll);
    if (Bad.empty()) return ok;
    AddValidateError(5, Bad);
    return false;
  }
  void BindToMaster(TZvCOMObject* AMaster) override {
    Masters.push_back(u"bind");
    Bound = AMaster;
  }
  void UnbindFromMaster(TZvCOMObject* AMaster) override {
    Masters.push_back(u"unbind");
    Bound = AMaster;
  }
  UnicodeString Bad;
  std::vector<UnicodeString> Masters;
  TZvCOMObject* Bound = nullptr;
  bool RefuseDelete = false;
  int DeleteAsked = 0;

 protected:
  void DoSoftValidate() override {
    if (!Bad.empty()) AddValidateError(5, Bad);
  }
  void DoSoftDelete() override {
    if (!Bad.empty()) AddValidateError(5, Bad);
  }
  bool DoCanDelete() override {
    ++DeleteAsked;
    if (!RefuseDelete) return true;
    AddValidateError(0, u"vázáno");
    return false;
  }
};

// A firm with a validated link Parent_ID and validated rows Lines; with
// Bad it fails its own check on Name.
class TCheckedFirm : public TTestFirm {
 public:
  explicit TCheckedFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(std::move(AContext)) {
    Links[kParentCode] = Parent;
    Collections[kLinesCode] = Lines;
    Collections[8] = Rows;
    SetStateForTest(0);
  }
  bool InternalValidate(bool AValidateAll) override {
    bool ok = TTestFirm::InternalValidate(AValidateAll);
    if (Bad.empty()) return ok;
    AddValidateError(1, Bad);
    return false;
  }
  IRef<TBoundMoniker> Parent = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
  IRef<TTestCollection> Lines = MakeObj<TTestCollection>();
  IRef<TTestCollection> Rows = MakeObj<TTestCollection>();  // owned, not validated
  UnicodeString Bad;
  std::vector<bool> AfterValidate;
  // The history check: each call as "<code> <reference> <value>".
  bool History = false;
  bool HistoryValid = true;
  std::vector<UnicodeString> HistoryChecks;
  bool ObjectHasHistory() override { return History; }
  bool ValidateFieldHistory(int32_t ACode, bool AReference, TZvParameter* AValue) override {
    HistoryChecks.push_back(IntToStr(ACode) + (AReference ? u" roll " : u" field ") + AValue->GetAsString());
    return HistoryValid;
  }

 protected:
  bool DoAfterValidate(bool AResult) override {
    AfterValidate.push_back(AResult);
    return false;  // never the result of Validate
  }
  void DoSoftValidate() override {
    if (!Bad.empty()) AddValidateError(1, Bad);
  }
};

// An extension refusing the object it validates, with a line of its own.
class TRefusingCheck : public TInterfacedObject, public virtual IZvBOValidationExtension {
 public:
  explicit TRefusingCheck(TZvCustomBusinessObject* AOwner) : Owner(AOwner) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvBOValidationExtension>(this, iid, obj) == S_OK) return S_OK;
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  bool Validate() override {
    Owner->AddValidateError(0, u"rozšíření nesouhlasí");
    return false;
  }
  bool FieldValidate(int32_t) override { return true; }
  TZvCustomBusinessObject* Owner;
};

class BusObjChecks : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    AddField(u"Parent_ID", kParentCode, ZvFieldKinds({fkObjectLink, fkObjectValidate}), kTestFirmClass);
    AddField(u"Lines", kLinesCode, ZvFieldKinds({fkObjectCollection, fkObjectValidate, fkOwned}), kTestRowClass);
  }
  static void AddField(const char16_t* AName, int32_t ACode, TZvBusinessFieldKinds AKind, const TGUID& ALinked) {
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, AName, ACode, dtString, 10, AKind, u"", ALinked);
  }
  // A firm valid in itself: dated.
  IRef<TCheckedFirm> Firm(const UnicodeString& AName) {
    IRef<TCheckedFirm> f = MakeObj<TCheckedFirm>(app.Context());
    f->BeginModifyFields();
    f->SetFieldValueAsString(u"Name", AName);
    f->SetFieldValueAsDateTime(u"Datum", 45100);
    f->EndModifyFields();
    f->SetStateForTest(0);
    return f;
  }
  IRef<TCheckedRow> Row(const UnicodeString& ABad = u"") {
    IRef<TCheckedRow> r = MakeObj<TCheckedRow>(app.Context());
    r->SetStateForTest(0);
    r->Bad = ABad;
    return r;
  }
  static void AddRow(TCheckedFirm& AFirm, const IRef<TCheckedRow>& ARow) { AddRowTo(*AFirm.Lines, ARow); }
  static void AddRowTo(TTestCollection& ACollection, const IRef<TCheckedRow>& ARow) {
    ACollection.Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, IRef<IZvBusinessObject>(ARow)));
  }
  static UnicodeString Lines(TZvCustomBusinessObject& O) {
    TStringList l;
    O.GetValidateErrors(&l);
    return l.Text();
  }
  static std::vector<UnicodeString> Fields(const TVec<TValidationRec>& ARecords) {
    std::vector<UnicodeString> r;
    for (int32_t i = 0; i < ARecords.GetCount(); ++i) r.push_back(ARecords.GetItem(i).fField);
    return r;
  }
};

}  // namespace

TEST_F(BusObjChecks, ValidateAllCollectsFieldLinkExtensionAndRowErrors) {
  IRef<TCheckedFirm> f = Firm(u"Firma A"), parent = Firm(u"Matka");
  parent->Bad = u"jméno matky";
  f->Parent->Object = IRef<IZvBusinessObject>(parent);
  AddRow(*f, Row());
  AddRow(*f, Row(u"kód řádku"));
  AddRow(*f, Row(u"další řádek"));  // later rows are the collection's to report
  IRef<TRefusingCheck> check = MakeObj<TRefusingCheck>(f.get());
  f->RegisterExtension(IRef<IInterface>(static_cast<IZvBOValidationExtension*>(check.get())));
  f->SetFieldValueAsDateTime(u"Datum", 0);
  EXPECT_FALSE(f->Validate(true));
  EXPECT_EQ(Lines(*f),
            u"Datum=Položka Datum musí být vyplněna platným datumem.\r\n"
            u"Parent_ID.Name=jméno matky\r\n"
            u"Unknown=rozšíření nesouhlasí\r\n"
            u"Lines[1].Code=kód řádku\r\n");
  TVec<TValidationRec> records = f->GetValidations();
  EXPECT_EQ(Fields(records), (std::vector<UnicodeString>{u"Datum", u"Parent_ID", u"Unknown", u"Lines"}));
  EXPECT_EQ(Fields(records.GetItem(1).fItems), std::vector<UnicodeString>{u"Name"});
  EXPECT_EQ(Fields(records.GetItem(3).fItems), std::vector<UnicodeString>{u"Code"});
  EXPECT_EQ(f->AfterValidate, std::vector<bool>{false});
  EXPECT_FALSE(f->GetValidated());

  // Without AValidateAll the first bad field ends the checks, yet the
  // after-validate step runs.
  EXPECT_FALSE(f->Validate(false));
  EXPECT_EQ(Lines(*f), u"Datum=Položka Datum musí být vyplněna platným datumem.\r\n");
  EXPECT_EQ(f->AfterValidate, (std::vector<bool>{false, false}));

  // A valid firm is valid although its after-validate step says false.
  IRef<TCheckedFirm> g = Firm(u"Firma B");
  EXPECT_TRUE(g->Validate(true));
  EXPECT_EQ(g->AfterValidate, std::vector<bool>{true});
  EXPECT_TRUE(g->GetValidated());
}

TEST_F(BusObjChecks, SoftValidationVisitsEveryLinkAndChangedRow) {
  IRef<TCheckedFirm> f = Firm(u"Firma A"), parent = Firm(u"Matka");
  parent->Bad = u"matka neprošla";
  f->Parent->Object = IRef<IZvBusinessObject>(parent);
  IRef<TCheckedRow> marked = Row(u"smazaný"), first = Row(u"první"), last = Row(u"poslední");
  marked->NewWithIdentity(u"0000000301");
  marked->SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osMarkForDelete}));
  first->NewWithIdentity(u"0000000302");
  last->NewWithIdentity(u"0000000303");
  AddRow(*f, Row());   // number 0, passes
  AddRow(*f, marked);  // needs no validation: takes no number
  f->Lines->Rows.push_back(MakeObj<TBoundMoniker>(kTestRowClass, nullptr));  // not in memory: not asked
  AddRow(*f, first);                                                          // number 1
  AddRow(*f, last);                                                           // number 2
  for (int run = 0; run < 2; ++run) {
    EXPECT_FALSE(f->SoftValidate());
    EXPECT_EQ(Lines(*f),
              u"Parent_ID.Name=matka neprošla\r\n"
              u"Lines[1].Code=první\r\n"
              u"Lines[2].Code=poslední\r\n")
        << run;
    EXPECT_FALSE(f->GetSoftValidated());
  }
  TVec<TValidationRec> records = f->GetValidations();
  EXPECT_EQ(Fields(records), (std::vector<UnicodeString>{u"Parent_ID", u"Lines"}));
  TVec<TValidationRec> rows = records.GetItem(1).fItems;
  EXPECT_EQ(Fields(rows), (std::vector<UnicodeString>{u"0000000302", u"0000000303"}));
  EXPECT_EQ(Fields(rows.GetItem(0).fItems), std::vector<UnicodeString>{u"Code"});
}

namespace {

// An object space that only hands out its company's settings, inside a
// transaction of its caller.
class TCompanySpace : public TZvObjectSpaceStub {
 public:
  bool GetInTransaction() override { return true; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvCompanyCache::IID) return Company->QueryInterface(iid, obj);
    return TZvObjectSpaceStub::QueryInterface(iid, obj);
  }
  IRef<TTestCompanyCache> Company = MakeObj<TTestCompanyCache>();
};

class TCompanyFirm : public TCheckedFirm {
 public:
  using TCheckedFirm::TCheckedFirm;
  IRef<IZvObjectSpace> GetObjectSpace() override { return IRef<IZvObjectSpace>(Space); }
  IRef<TCompanySpace> Space = MakeObj<TCompanySpace>();
};

// A row's moniker that holds no object until it is asked for it.
class TLazyMoniker : public TBoundMoniker {
 public:
  explicit TLazyMoniker(IRef<IZvBusinessObject> ARow) : TBoundMoniker(kTestRowClass, nullptr), Row(std::move(ARow)) {}
  IRef<IZvBusinessObject> GetBusinessObject() override {
    if (!Object) Object = Row;
    return Object;
  }
  IRef<IZvBusinessObject> Row;
};

}  // namespace

// The company setting: every row of a collection named "Rows" is checked
// again, also a row not in memory (it is loaded for the check); without it
// only rows in memory are, and another collection never loads its rows.
TEST_F(BusObjChecks, TheCompanySettingRevalidatesEveryRowOfRows) {
  constexpr TGUID kRevalidateRows{0xE7046C39, 0xA840, 0x4F93, {0xBE, 0x75, 0x91, 0x20, 0x8B, 0x36, 0x16, 0x02}};
  TTestFirm::TheClass().UnregisterFieldStructure(kTestFirmClass, 8);
  AddField(u"Rows", 8, ZvFieldKinds({fkObjectCollection, fkObjectValidate, fkOwned}), kTestRowClass);
  for (int setting : {0, 1}) {
    IRef<TCompanyFirm> f = MakeObj<TCompanyFirm>(app.Context());
    f->SetFieldValueAsString(u"Name", u"Firma");
    f->SetFieldValueAsDateTime(u"Datum", 45100);
    f->SetStateForTest(0);
    f->Space->Company->ParameterValues[kRevalidateRows] = setting;
    AddRowTo(*f->Rows, Row(u"kód zrušen"));
    f->Rows->Rows.push_back(MakeObj<TLazyMoniker>(IRef<IZvBusinessObject>(Row(u"nenačtený"))));
    AddRow(*f, Row(u"kód zrušen"));
    f->Lines->Rows.push_back(MakeObj<TLazyMoniker>(IRef<IZvBusinessObject>(Row(u"nenačtený"))));
    EXPECT_FALSE(f->SoftValidate());
    EXPECT_EQ(Lines(*f), setting == 0 ? u"Lines[0].Code=kód zrušen\r\nRows[0].Code=kód zrušen\r\n"
                                      : u"Lines[0].Code=kód zrušen\r\nRows[0].Code=kód zrušen\r\n"
                                        u"Rows[1].Code=nenačtený\r\n")
        << setting;
  }
}

TEST_F(BusObjChecks, OwnerNotificationsOfItsCollection) {
  IRef<TCheckedFirm> f = Firm(u"Firma A");
  IRef<TCheckedRow> a = Row(), b = Row();
  AddRow(*f, a);
  AddRow(*f, b);
  TObject* sender = f->Lines.get();
  f->CollectionItemBound(sender);  // no last sender yet
  f->Lines->LastSender = 1;
  f->CollectionItemBound(sender);
  f->CollectionItemUnbound(sender);
  TBoundMoniker* notACollection = f->Parent.get();
  f->CollectionItemBound(notACollection);
  EXPECT_TRUE(a->Masters.empty());
  EXPECT_EQ(b->Masters, (std::vector<UnicodeString>{u"bind", u"unbind"}));
  EXPECT_EQ(b->Bound, static_cast<TZvCOMObject*>(f.get()));

  // Codes 1 to 3 mark the owner changed and invalidate it; others nothing.
  ASSERT_TRUE(f->Validate());
  IRef<TTestChangeSink> s = ZvTestAdvise(*f);
  for (int32_t code : {0, 4}) f->MonikerChanged(sender, code);
  EXPECT_EQ(f->GetState(), 0);
  EXPECT_TRUE(f->GetValidated());
  EXPECT_TRUE(s->Codes.empty());
  f->MonikerChanged(sender, 2);
  EXPECT_EQ(f->GetState(), ZvMakeSet<TZvBusinessObjectStates>({osUpdated}));
  EXPECT_FALSE(f->GetValidated());
  EXPECT_EQ(s->Codes, std::vector<int32_t>{ZvBOChangeData});
  // Already updated: only invalidated.
  ASSERT_TRUE(f->Validate());
  f->MonikerChanged(sender, 3);
  EXPECT_FALSE(f->GetValidated());
  EXPECT_EQ(s->Codes, std::vector<int32_t>{ZvBOChangeData});
  // The notifications are reached through the interface too.
  IRef<IZvBusinessMonikerClient> client =
      ZvQueryInterface<IZvBusinessMonikerClient>(IRef<IInterface>(static_cast<IZvBusinessObject*>(f.get())));
  ASSERT_TRUE(client);
  client->MonikerClientHookA(sender, 1);
  EXPECT_EQ(s->Codes.size(), 1u);
}

TEST_F(BusObjChecks, BaseAnswersForCollectionsAndExtraFields) {
  IRef<TCheckedFirm> f = Firm(u"Firma A");
  EXPECT_THROW(f->IsCollectionLoaded(kLinesCode), EAssertionFailed);
  EXPECT_THROW(f->IsCollectionUpdated(kLinesCode), EAssertionFailed);
  EXPECT_EQ(f->GetExtraFieldsCLSID(), kTestFirmClass);
  EXPECT_EQ(f->GetGeneratorCLSID(), kTestFirmClass);
  EXPECT_FALSE(f->IsDifferentExtraFieldsCLSID());

  class TExtraFirm : public TTestFirm {
   public:
    using TTestFirm::TTestFirm;
    TGUID GetExtraFieldsCLSID() override { return Extra; }
    TGUID Extra{};
  };
  IRef<TExtraFirm> x = MakeObj<TExtraFirm>(app.Context());
  EXPECT_FALSE(x->IsDifferentExtraFieldsCLSID());  // the null class
  x->Extra = kTestRowClass;
  EXPECT_TRUE(x->IsDifferentExtraFieldsCLSID());
}

TEST_F(BusObjChecks, SoftDeleteCollectsTheLinesOfEveryRow) {
  IRef<TCheckedFirm> f = Firm(u"Firma A");
  AddRow(*f, Row(u"první"));
  AddRow(*f, Row());
  AddRow(*f, Row(u"třetí"));
  AddRowTo(*f->Rows, Row(u"jinde"));
  f->AddValidateError(0, u"dřívější");  // cleared first
  EXPECT_FALSE(f->SoftDelete());
  EXPECT_EQ(Lines(*f), u"Rows[0].Code=jinde\r\nLines[0].Code=první\r\nLines[2].Code=třetí\r\n");
  EXPECT_EQ(f->GetInternalState(), 0);
  f->Lines->Rows.clear();
  f->Rows->Rows.clear();
  AddRow(*f, Row());
  EXPECT_TRUE(f->SoftDelete());
}

TEST_F(BusObjChecks, CanDeleteReportsTheFirstRefusingRowOfEachCollection) {
  IRef<TCheckedFirm> f = Firm(u"Firma A");
  IRef<TCheckedRow> l0 = Row(), l1 = Row(), l2 = Row(), r0 = Row(), r1 = Row();
  l1->RefuseDelete = l2->RefuseDelete = r0->RefuseDelete = true;
  for (const IRef<TCheckedRow>& r : {l0, l1, l2}) AddRow(*f, r);
  for (const IRef<TCheckedRow>& r : {r0, r1}) AddRowTo(*f->Rows, r);
  EXPECT_FALSE(f->CanDelete());
  EXPECT_EQ(Lines(*f), u"Rows[0].Unknown=vázáno\r\nLines[1].Unknown=vázáno\r\n");
  EXPECT_EQ((std::vector<int>{l0->DeleteAsked, l1->DeleteAsked, l2->DeleteAsked, r0->DeleteAsked, r1->DeleteAsked}),
            (std::vector<int>{1, 1, 0, 1, 0}));
  EXPECT_EQ(f->GetInternalState(), 0);
  // A record with a system identifier is protected only where the class
  // says so.
  IRef<TCheckedFirm> sys = Firm(u"Systémová");
  sys->NewWithIdentity(u"1234567012");
  EXPECT_TRUE(sys->CanDelete());
}

TEST_F(BusObjChecks, HistoryEntriesPassTheFieldsCheck) {
  IRef<TCheckedFirm> f = Firm(u"Firma A");
  TZvBusinessFieldDescRecord name = *f->GetFieldDesc(1);
  name.Kind = ZvFieldKinds({fkPersistent, fkHistory});
  EXPECT_TRUE(f->InternalFieldValidate(name));
  EXPECT_TRUE(f->HistoryChecks.empty());  // the class keeps no history
  f->History = true;
  EXPECT_TRUE(f->InternalFieldValidate(name));
  f->HistoryValid = false;
  EXPECT_FALSE(f->InternalFieldValidate(name));
  EXPECT_EQ(f->HistoryChecks, (std::vector<UnicodeString>{u"1 field Firma A", u"1 field Firma A"}));
  // Neither a field without history nor one failing its value check.
  TZvBusinessFieldDescRecord code = *f->GetFieldDesc(5);
  EXPECT_TRUE(f->InternalFieldValidate(code));
  TZvBusinessFieldDescRecord date = *f->GetFieldDesc(4);
  date.Kind = ZvFieldKinds({fkPersistent, fkHistory});
  f->SetFieldValueAsDateTime(u"Datum", 0);
  EXPECT_FALSE(f->InternalFieldValidate(date));
  EXPECT_EQ(f->HistoryChecks.size(), 2u);
}
