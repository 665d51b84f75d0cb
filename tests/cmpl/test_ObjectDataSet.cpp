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
#include "ExtCtrls.h"
#include "Forms.h"
#include "iCmplZelvo.h"
#include "iKeysDefinition.h"
#include "uZCLDatasetSeams.h"
#include "uBusinessStructure.h"
#include "uCustomObjectDataSet.h"
#include "uDatasetKeysSorter.h"
#include "uObjectDataSet.h"
#include "Filer.h"
#include "TypInfo.h"
#include "iZRLProperties.h"
#include "Backend.Connection.h"
#include "PackageRig.h"
#include "TestBackend.h"
#include "TestEntities.h"
#include "uRowBuffer.h"
#include "uBusinessObjectLoadCache.h"
#include "iDataRowsHeader.h"
#include "uPackageDataSet.h"
#include "DynamicSQLStubs.h"
#include "uDynamicSQLDataSetCompact.h"
#include "uDynamicSQLDataSetFactory.h"
#include "uDynamicSQLDescriptors.h"
#include "uRawDataSet.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"
#include "uDataCol.h"
#include "uError.h"
#include "uMonikerStandaloneData.h"
#include "uParams.h"

namespace {

// A firm whose persistence is recorded: saving, deleting and refreshing
// count and fail on request; New and Prefill give it an identity and a name.
class TOdsFirm : public TTestFirm,
                 public virtual IZvDataProtectionBusinessObject,
                 public virtual IZvBusinessKeys {
 public:
  // 20 and 21 are the codes under which the fixture's SetUp registers Person_ID and Doba. A test
  // that registers another field for these firms has to look at this set as well.
  TOdsFirm() { Own.insert({20, 21}); }
  // The counter is shared by all firms of the process and starts at 100, so the first new firm is
  // "NEW101". The number a test sees depends on which tests ran before it, so no expectation may
  // name such an identifier. The state is replaced, not extended: afterwards osNew is the only
  // flag set.
  void New() override {
    ++News;
    static int next = 100;
    LoadedOID = UnicodeString(u"NEW") + IntToStr(++next);
    SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osNew}));
  }
  // The name "Nový" is the visible trace of a prefill: the tests tell a prefilled row from an
  // untouched one by it.
  void Prefill() override {
    ++Prefills;
    SetName(u"Nový");
  }
  // The attempt is counted before it can fail, so Saves also grows on a refused save. On failure
  // the state keeps its flags and gains osInvalid only when InvalidOnFailure asks for it; on
  // success all flags go, osNew included. SaveError stays set, so a second Post fails the same way
  // until the test changes it.
  void Save() override {
    ++Saves;
    if (SaveError) {
      if (InvalidOnFailure) SetStateForTest(GetState() | (1u << osInvalid));
      std::rethrow_exception(SaveError);
    }
    SetStateForTest(0);
  }
  // Counts attempts, failed ones too, and leaves the state alone. A test that finds Deletes at 0
  // therefore knows that the data set never asked the object.
  void Delete() override {
    ++Deletes;
    if (DeleteError) std::rethrow_exception(DeleteError);
  }
  // Only osInvalid is dropped; other flags such as osUpdated stay, and no value changes. A test
  // that wants to see "reloaded" data has to set the new value itself beforehand. When
  // RefreshError is thrown the state is not touched at all.
  void Refresh() override {
    ++Refreshes;
    if (RefreshError) std::rethrow_exception(RefreshError);
    // Reloaded: valid again.
    SetStateForTest(GetState() & ~(1u << osInvalid));
  }
  // Takes over values only, each as a clone, so that source and target never share a parameter.
  // The identifier and the state stay the target's own, and a value the source lacks remains in
  // the target. The source has to be a TOdsFirm.
  void Assign(const IRef<IZvBusinessObject>& ASource) override {
    auto* source = dynamic_cast<TOdsFirm*>(ASource.get());
    for (const auto& [code, value] : source->Values) Values[code].reset(value->Clone());
  }
  void Invalidate() override {}
  // The hard check passes when there is no message or when SoftOnly is set; the soft check fails
  // whenever there is a message. With ErrorMsg "Chybí kód" and SoftOnly true, Validate answers
  // true and SoftValidate false, which is the case where a user may still decide to go on.
  bool Validate() override { return ErrorMsg.empty() || SoftOnly; }
  bool Validate(bool) override { return Validate(); }
  bool SoftValidate() override { return ErrorMsg.empty(); }
  // The same split for deleting, driven by DeleteMsg. SoftOnly is shared with the validation, so
  // one test cannot have a hard delete failure beside a soft validation failure on the same firm.
  bool CanDelete() override { return DeleteMsg.empty() || SoftOnly; }
  bool SoftDelete() override { return DeleteMsg.empty(); }
  void ClearValidateErrors() override {}
  // A delete message hides the validation message. The field name is filled from ErrorField in
  // both cases, so it can be empty beside a message.
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld) override {
    ErrorFld = ErrorField;
    return DeleteMsg.empty() ? ErrorMsg : DeleteMsg;
  }
  // The name is upper-cased but not trimmed before the lookup, so entries of Locked must be upper
  // case and carry any blank the caller's name has. Hidden below follows the same rule.
  bool CanUpdateField(const UnicodeString& AFieldName) override { return !Locked.count(UpperCase(AFieldName)); }
  // IZvDataProtectionBusinessObject
  bool Accessible(const UnicodeString& AFieldName) override { return !Hidden.count(UpperCase(AFieldName)); }
  bool IsProtected(const UnicodeString& AFieldName) override { return !Accessible(AFieldName); }
  UnicodeString DisplayText(const UnicodeString&) override { return u"*****"; }
  UnicodeString DisplayName() override { return GetDisplayName(); }
  // Only counts the call. Hidden stays as the test set it, so a test sees that the recomputation
  // was asked for, not a changed protection.
  void RefreshUnaccessible() override { ++Recomputed; }
  // IZvBusinessKeys: the keys of the class as the tests give them.
  // One GetCount serves both the fields and the keys: the fields keep it.
  int32_t GetCount() override { return TTestFirm::GetCount(); }
  // Without keys the list is left as it came, not cleared.
  void GetKeyNames(TStrings* AList) override {
    if (Keys) Keys->FillKeyNames(AList, false);
  }
  // The named keys only, when names are given.
  IRef<IZvKeysStructure> GetKeyDescriptions(TStrings* ANames) override {
    // A missing or empty list of names means "all keys" and hands out the shared structure itself.
    // With names a new structure is built, in the order of the names, and a name the class does
    // not know is dropped silently, so the result may hold fewer keys than were asked for.
    if (!Keys || !ANames || ANames->Count() == 0) return Keys;
    IRef<TZvStructure> named = MakeObj<TZvStructure>();
    PZvBusinessKeyDescRecord desc = nullptr;
    for (int i = 0; i < ANames->Count(); ++i)
      if (Keys->FindKeyDesc(ANames->Strings(i), desc)) named->RegisterKey(*desc);
    return IRef<IZvKeysStructure>(named);
  }
  void GetKeys(TStrings*, TZvParameters*) override {}
  void GetKeyValues(TZvParameters*) override {}
  IRef<IZvKeysStructure> Keys;

  // Linked fields are described as the firm's Name (the prototype has no
  // object space to find the linked class's prototype in).
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings* ANames, TZvFieldsSource AKind) override {
    // Names with a dot are paths through a link and are kept apart from the plain ones, because
    // the inherited method is to see only fields of the firm itself.
    TStringList plain;
    std::vector<UnicodeString> paths;
    for (int i = 0; ANames && i < ANames->Count(); ++i)
      if (ANames->Strings(i).find(u'.') != UnicodeString::npos)
        paths.push_back(ANames->Strings(i));
      else
        plain.Add(ANames->Strings(i));
    // Without a path the original list goes on unchanged, also when it is null; only a request
    // with at least one path is put together here.
    if (paths.empty()) return TTestFirm::GetFieldDescriptions(ANames, AKind);
    IRef<IZvFieldsStructure> r = TTestFirm::GetFieldDescriptions(&plain, AKind);
    // Each path is added under its full name with the description of Name, so "Firm_ID.Name" comes
    // back as a text field called "Firm_ID.Name".
    for (const UnicodeString& p : paths)
      Supports<IZvFieldsStructureCloneServices>(r)->AddField(*GetFieldDesc(u"Name"), p);
    return r;
  }
  // The owned rows are not part of the firm's values here.
  void GetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden, bool AIgnoreDataProtection) override {
    if (SameText(AValue->Name(), u"Rows")) return AValue->ClearData();
    TTestFirm::GetFieldValueRec(AValue, AForbidden, AIgnoreDataProtection);
  }
  // Values is keyed by field code: 1 is Name here, as 5 is Code and 21 is Doba in the tests below.
  // The old parameter is replaced as a whole. Nothing is told to a data set showing the firm,
  // which lets tests change an object behind its row.
  void SetName(const UnicodeString& AName) {
    std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"Name"));
    p->SetAsString(AName);
    Values[1] = std::move(p);
  }
  UnicodeString Name() { return GetDisplayName(); }

  // Calls are counted before an injected error is thrown, so a counter tells how often the data
  // set asked, not how often it succeeded.
  int News = 0, Prefills = 0, Saves = 0, Deletes = 0, Refreshes = 0, Recomputed = 0;
  // Null means success. A stored error is rethrown on each call until the test replaces it, and
  // the exception arrives with the type it was made with, which the data set's error handling
  // depends on.
  std::exception_ptr SaveError, DeleteError, RefreshError;
  bool InvalidOnFailure = false;
  // A failing validation (hard unless SoftOnly) and its field.
  UnicodeString ErrorMsg, ErrorField, DeleteMsg;
  bool SoftOnly = false;
  // Compared with upper-cased field names, so an entry such as "Name" would never match; write
  // "NAME".
  std::set<UnicodeString> Hidden, Locked;
};

// The state is set to 0, so the firm counts as neither new, changed nor deleted. That makes it
// stand for a row loaded from storage, in contrast to the firms CreateObject makes.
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
  // The class asked for is ignored. The object comes back without New or Prefill having been
  // called, because the tests count whether the data set does that. Last holds a reference, so a
  // test can still look at the object after the data set has let it go.
  IRef<IZvBusinessObject> CreateObject(const TGUID&) override {
    ++Created;
    Last = MakeObj<TOdsFirm>();
    return IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(Last.get()));
  }
  IRef<IZvBusinessObject> CreateObject(const UnicodeString&) override { return CreateObject(TGUID{}); }
  // The prototype is made on the first request and then kept. Tests that give the class keys call
  // this first, since Proto is null until then, and set Keys on it afterwards.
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
  // The flag is never reset by a refresh, so while it is set each Edit on the row finds it changed
  // again.
  bool NeedRefreshBeforeEdit() override { return ChangedElsewhere; }
  bool ChangedElsewhere = false;
};

// The keys of the collections in the sorting tests; a key's value is the
// object's value of its expression field.
IRef<IZvKeysDefinition>& OdsKeys() {
  // One definition serves all monikers of the process, because a moniker has no way to reach the
  // fixture. Whoever sets it must set it back to null at the end; otherwise the monikers of later
  // tests would report keys as well.
  static IRef<IZvKeysDefinition> keys;
  return keys;
}

// A moniker of a loaded object.
class TOdsMoniker : public TBoundMoniker, public virtual IZvBusinessMonikerKeys {
 public:
  using TBoundMoniker::TBoundMoniker;
  bool HasKeys() override { return static_cast<bool>(OdsKeys()); }
  IRef<IZvKeysDefinition> GetKeysDefinition() override { return OdsKeys(); }
  void SetKeysDefinition(const IRef<IZvKeysDefinition>&) override {}
  void SetKeyValues(TStringList*) override {}
  // Looks up the expression of the key at this index and reads that field from the bound object. A
  // moniker without an object must not be asked. The typed variants below answer constants, so
  // only string keys, which OdsKey makes, sort meaningfully here.
  UnicodeString KeyValue(int32_t AIndex) override {
    const UnicodeString field = OdsKeys()->GetKeyDescriptions()->GetItem(AIndex).fExpression;
    return Object->GetFieldValueAsString(field);
  }
  TDateTime KeyValueAsDateTime(int32_t) override { return 0; }
  bool KeyValueAsBoolean(int32_t) override { return false; }
  int32_t KeyValueAsInteger(int32_t) override { return 0; }
  double KeyValueAsFloat(int32_t) override { return 0; }
  // A moniker made by the factories below starts without an object: it counts as not loaded and
  // has state 0 until the data set binds one to it.
  bool IsLoaded() override { return static_cast<bool>(Object); }
  TZvBusinessObjectStates GetState() override { return Object ? Object->GetState() : 0; }
};

IRef<IZvBusinessMoniker> OdsMoniker(const IRef<IZvBusinessObject>& AObject) {
  return IRef<IZvBusinessMoniker>(MakeObj<TOdsMoniker>(kTestFirmClass, AObject));
}

// The data set: rows are the firms given, new rows bind the new object.
class TOdsDataSet : public TZvCustomObjectDataSet {
 public:
  explicit TOdsDataSet(IRef<TOdsSpace> ASpace, std::vector<IRef<TOdsFirm>> AFirms = {})
      : TZvCustomObjectDataSet(nullptr), Space(std::move(ASpace)), Firms(std::move(AFirms)) {
    // With a null space the event stays unset, which gives the tests a data set that has no object
    // space to ask.
    if (Space) SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(Space); });
  }
  // The data set is closed here, while the overrides of this class can still be reached. In the
  // base destructor virtual calls no longer arrive at them, so closing any later would run with
  // the base's versions.
  ~TOdsDataSet() override {
    Destroying();
    Close();
  }
  TGUID GetBusinessObjectCLSID() override { return kTestFirmClass; }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  // The row is bound to the object being inserted, so NewObject has to be in place before the item
  // is made. Rows of stored firms do not come this way; DoOpen builds them itself.
  TZvDataItem* CreateDataItem() override { return new TOdsItem(OdsMoniker(NewObject())); }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
  // The rows are put into the collection before the inherited step runs. Firms is read again on
  // each opening, so a test can change the list between Close and Open and get other rows.
  void DoOpen() override {
    for (const IRef<TOdsFirm>& f : Firms) AddItem(new TOdsItem(OdsMoniker(IRef<IZvBusinessObject>(f))), true);
    TZvCustomObjectDataSet::DoOpen();
  }
  // Records the code instead of reacting to it. In the tests below code 1 arrives after an insert
  // or an explicit refresh of the linked data sets, and code 2 after a field value was written.
  void LinkedDatasetChanged(TZvDataDataSet*, int ACode) override { Linked.push_back(ACode); }
  // The cast holds because both DoOpen and CreateDataItem make their rows as TOdsItem.
  TOdsItem* Item(int i) { return static_cast<TOdsItem*>(Collection()->GetItem(i)); }
  // Answers null when there is no current object. While a row is being inserted this is the new
  // object, not the one of the row the cursor came from.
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
    // The structure is registered for each test and removed in TearDown, so the extra fields 20
    // and 21 do not reach tests of other fixtures that use the same firm class.
    TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
    // A link to a class whose rows decide what the firm may show.
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Person_ID", 20, dtString, 10,
                        ZvFieldKinds({fkPersistent, fkObjectLink}), u"Osoba", ZvProtectionRelevantLinkClasses[2]);
    // The kind fkDurationInS marks the float as a number of seconds; it is what gives the field
    // its hours, minutes and seconds text later on.
    ZvTestRegisterField(TTestFirm::TheClass(), kTestFirmClass, u"Doba", 21, dtFloat, -1,
                        ZvFieldKinds({fkPersistent, fkDurationInS}), u"Doba");
    ZvHeadlessDialogs().Reset();
  }
  void TearDown() override {
    ZvHeadlessDialogs().Reset();
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
  }
  // A data set with fields Name and Code (and the given extra fields).
  std::unique_ptr<TOdsDataSet> Make(std::vector<IRef<TOdsFirm>> AFirms,
                                    std::initializer_list<const char16_t*> AFields = {u"Name", u"Code"}) {
    // The fields belong to the data set, which frees them, so the raw pointers need no clean-up.
    // They have to be there before Open, so each test gets the data set closed.
    auto ds = std::make_unique<TOdsDataSet>(space, std::move(AFirms));
    for (const char16_t* n : AFields) {
      auto* f = new TWideStringField(ds.get());
      f->SetFieldName(n);
      f->SetSize(20);
      // A name with a dot has no value of its own in the row; as a calculated field it gets its
      // text through the link instead of being read and written like a stored one.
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
  // Once closed there is no current object, and the identifier is answered as an empty text
  // instead of an error.
  ds->Close();
  EXPECT_EQ(ds->CurrentObjectOID(), u"");
}

// An object that the event supplies is taken as it is: New, the event before the prefill and
// Prefill are skipped, and only the final event still runs. An application can so insert a
// prepared object without having its values overwritten.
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
  // Counted after opening, so that only objects made by the insert itself would show up in the
  // comparison.
  const int created = space->Created;
  ds->Insert();
  EXPECT_EQ(calls, (std::vector<UnicodeString>{u"insert", u"final given"}));
  EXPECT_EQ(given->News + given->Prefills, 0);
  EXPECT_EQ(space->Created, created);
  EXPECT_EQ(ds->Name(), u"Daná");
  // The linked data set hears of the insert exactly once, with code 1.
  EXPECT_EQ(child->Linked, (std::vector<int>{1}));
}

// The texts hold the counters at the moment of each event. "before 1/0" means one New and no
// Prefill yet, "final 1" means one Prefill is done; so the order is New, the before event,
// Prefill, the final event.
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
  // Cancel drops the new object and leaves the cursor on the last stored row, the second firm.
  // NewObject has to be null again, because CreateDataItem takes its object from there.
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
  // Taking the event away leaves the data set open with its rows. Insert must find out about the
  // missing space before it changes anything: the state stays dsBrowse and the count stays 2.
  open->SetOnGetObjectSpace(nullptr);
  EXPECT_RAISES(open->Insert(), Exception, u"ObjectSpace is not Assigned.");
  EXPECT_EQ(open->State(), dsBrowse);
  EXPECT_EQ(open->RecordCount(), 2);
}

// One post means exactly one Save of the new object. The row count goes from 2 to 3 only through
// the post, and the posted row keeps the very object that was made for the insert.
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
  // The values of Beta have to reach the new object as well as the row, and the new row must have
  // an object of its own; sharing Beta's object would let an edit of the copy change the original.
  ds->AppendWithCarry();
  EXPECT_EQ(ds->Name(), u"Beta");
  EXPECT_NE(ds->Current(), ds->Firms[1].get());
  EXPECT_EQ(ds->Current()->Name(), u"Beta");
}

TEST_F(ObjectDataSet, WriteThroughGoesIntoTheObjectAtOnce) {
  auto ds = Make(Two());
  auto child = Make({});
  ds->AddLinkedDataSet(child.get());
  // With forced updates a value goes into the object at the moment it is set, and linked data sets
  // are told with code 2, both before any Post.
  ds->SetForcedFieldUpdates(true);
  ds->Open();
  ds->Edit();
  ds->FieldByName(u"Name")->SetAsString(u"Alfa 2");
  EXPECT_EQ(ds->Firms[0]->Name(), u"Alfa 2");
  EXPECT_EQ(child->Linked, (std::vector<int>{2}));
  // A second write within the same edit makes the cancel meaningful: the object must go back to
  // "Alfa", the value before the edit, and not to "Alfa 2", the value before the last write.
  ds->FieldByName(u"Name")->SetAsString(u"Alfa 2b");
  // Cancelled, the object holds its own value again, and so does the row.
  ds->Cancel();
  EXPECT_EQ(ds->Firms[0]->Name(), u"Alfa");
  EXPECT_EQ(ds->FieldByName(u"Name")->AsString(), u"Alfa");
  // A posted write-through stays.
  ds->Edit();
  ds->FieldByName(u"Name")->SetAsString(u"Alfa 2");
  ds->Post();
  EXPECT_EQ(ds->Firms[0]->Name(), u"Alfa 2");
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
  // Code 1 is Name, so the object itself refuses the write.
  ds->Firms[0]->Protected = {1};
  ds->Edit();
  // EAbort is the silent exception: the user has already been told by the warning box, so nothing
  // may report the failure a second time. The edit goes on and the user can enter another value.
  EXPECT_THROW(ds->FieldByName(u"Name")->SetAsString(u"X"), EAbort);
  EXPECT_EQ(ds->State(), dsEdit);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Upozornění");
  EXPECT_EQ(Boxes()[0].Info.Type, mdWarning);
  // A result of 0 means that the box text begins with this sentence; what follows it is left open.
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
  // Protection is checked on writing too, and with the same exception as on reading. Edit itself
  // is allowed, since only the one field is hidden.
  ds->Edit();
  EXPECT_THROW(ds->FieldByName(u"Name")->SetAsString(u"X"), EDataProtection_CannotRead);
  ds->Cancel();
  // With an empty second name the first one is checked. With a second name, that one decides: Name
  // with Code is accessible although Name is hidden, and Code with Name is not. A name the class
  // does not know counts as accessible.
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

// Firm_ID is a link too, but only Person_ID points to a class that decides about protection. So
// two ordinary writes leave the counter at 0 and the third raises it to 1, at once and not only on
// Post.
TEST_F(ObjectDataSet, WritingAProtectionRelevantLinkRecomputesWhatIsHidden) {
  auto ds = Make(Two(), {u"Name", u"Firm_ID", u"Person_ID"});
  ds->Open();
  ds->Edit();
  ds->FieldByName(u"Firm_ID")->SetAsString(u"BBBB000101");
  ds->FieldByName(u"Name")->SetAsString(u"Alfa 2");
  EXPECT_EQ(ds->Firms[0]->Recomputed, 0);
  ds->FieldByName(u"Person_ID")->SetAsString(u"CCCC000101");
  EXPECT_EQ(ds->Firms[0]->Recomputed, 1);
}

// Marks the error as known. The data set passes such an error on with its own type and text
// instead of wrapping it into a database error.
ZvError OdsKnown(int ACode, const UnicodeString& AMsg) {
  ZvError e(ACode, AMsg, esSerious);
  e.SetKnown(true);
  return e;
}

// The outcome depends on whether the row is new, whether the object became invalid and which
// settings are on. A stored invalid object is refreshed; a new invalid one is made new and
// prefilled again, but only with AutomaticRecover. The message gets the recovered suffix when one
// of these happened, and the sentence about saving only for a valid object in interactive mode.
TEST_F(ObjectDataSet, AFailedSaveExplainsAndRecovers) {
  const UnicodeString cannot = u"\r\nZáznam nelze uložit.";
  struct Case {
    const char* What;
    bool New, Invalid, Recover, Interactive;
    UnicodeString Message;
  } cases[] = {
      {"stored, not invalid", false, false, true, true, u"disk je plný" + cannot},
      {"stored, not invalid, quiet", false, false, true, false, u"disk je plný"},
      {"stored, invalid: reloaded", false, true, true, true, u"disk je plný" + UnicodeString(SZvRecoveredSuffix)},
      {"new, invalid, recovering", true, true, true, true, u"disk je plný" + UnicodeString(SZvRecoveredSuffix)},
      {"new, invalid, not recovering", true, true, false, true, u"disk je plný"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto ds = Make(Two());
    ds->SetAutomaticRecover(c.Recover);
    ds->SetInteractiveErrorMessages(c.Interactive);
    ds->Open();
    TOdsFirm* firm = ds->Firms[0].get();
    if (c.New) {
      ds->Append();
      firm = space->Last.get();
    } else {
      ds->Edit();
    }
    ds->FieldByName(u"Name")->SetAsString(u"Změněná");
    firm->SaveError = std::make_exception_ptr(Exception(u"disk je plný"));
    firm->InvalidOnFailure = c.Invalid;
    // Taken after Append, which has already called New and Prefill once for a new row. The
    // differences below thus count only what the recovery did.
    const int news = firm->News, prefills = firm->Prefills, refreshes = firm->Refreshes;
    EXPECT_RAISES(ds->Post(), EZvDatabaseError, c.Message);
    // A failed post never ends the edit or the insert; the user stays in the row and can correct
    // it or cancel.
    EXPECT_EQ(ds->State(), c.New ? dsInsert : dsEdit);
    // Only one combination is made new again. In the last case of the table the new object is
    // invalid but recovery is off, so the object is left alone and all three differences are 0.
    const bool renewed = c.New && c.Invalid && c.Recover;
    EXPECT_EQ(firm->News - news, renewed ? 1 : 0);
    EXPECT_EQ(firm->Prefills - prefills, renewed ? 1 : 0);
    EXPECT_EQ(firm->Refreshes - refreshes, !c.New && c.Invalid ? 1 : 0);
    // A recovered row shows its object again (prefilled or reloaded).
    if (renewed) { EXPECT_EQ(ds->Name(), u"Nový"); }
    // A row being inserted does not count until it is posted, so the count is still that of the
    // stored rows.
    if (c.New) { EXPECT_EQ(ds->RecordCount(), 2); }
  }
}

TEST_F(ObjectDataSet, ASaveFailingValidationShowsTheObjectsMessage) {
  auto ds = Make(Two());
  ds->Open();
  ds->Edit();
  TOdsFirm* firm = ds->Firms[0].get();
  firm->SaveError = std::make_exception_ptr(ZvError(1520, u"neplatný", esSerious));
  firm->ErrorMsg = u"Chybí kód";
  firm->ErrorField = u"Code";
  firm->SoftOnly = true;
  // Switches off the validation that would run before saving. The message thus surfaces only
  // through the error Save throws, which is the path under test.
  ds->SetOptions(ZvDataDataSetOptions({doNoValidate}));
  // For an object that is still valid the error is replaced by the object's own message in a
  // warning box, and a silent abort ends the post.
  EXPECT_THROW(ds->Post(), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Text, u"Chybí kód");
  EXPECT_EQ(Boxes()[0].Info.Type, mdWarning);
  // Of an invalid object the message becomes the saving report.
  firm->InvalidOnFailure = true;
  EXPECT_RAISES(ds->Post(), EZvDatabaseError,
                u"neplatný" + UnicodeString(SZvRecoveredSuffix) + u"\r\n\r\nHlášení získané během ukládání:\r\nChybí kód");
  // A known framework error passes on as it is.
  firm->SaveError = std::make_exception_ptr(OdsKnown(77, u"známá"));
  EXPECT_RAISES(ds->Post(), ZvError, u"známá");
}

// After a failed delete the object is refreshed once to learn whether it still exists. If that
// refresh reports it as not found, the delete ends silently; otherwise the error of the delete is
// reported. In all four cases the row stays in the data set.
TEST_F(ObjectDataSet, RemovingEndsSilentlyWhenTheObjectIsGone) {
  struct Case {
    const char* What;
    std::exception_ptr Delete, Refresh;
    int Outcome;  // 0 abort, 1 database error, 2 the known error
  } cases[] = {
      {"abort", std::make_exception_ptr(EAbort(u"x")), nullptr, 0},
      {"not found on refresh", std::make_exception_ptr(Exception(u"zámek")),
       std::make_exception_ptr(ZvError(1107, u"nenalezen", esSerious)), 0},
      {"other", std::make_exception_ptr(Exception(u"zámek")), nullptr, 1},
      {"known", std::make_exception_ptr(OdsKnown(5, u"známá")), nullptr, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    auto ds = Make(Two());
    // Without this the data set would refresh the object before deleting too, and the count of 1
    // below could not be put down to the check after the failure.
    ds->SetRefreshBeforeDelete(false);
    ds->Open();
    ds->Firms[0]->DeleteError = c.Delete;
    ds->Firms[0]->RefreshError = c.Refresh;
    try {
      ds->Delete();
      // Reached only when Delete returns normally, which none of the cases may do.
      ADD_FAILURE();
    } catch (const EAbort&) {
      EXPECT_EQ(c.Outcome, 0);
    } catch (const EZvDatabaseError& e) {
      EXPECT_EQ(c.Outcome, 1);
      EXPECT_EQ(UnicodeString(e.Message()), u"zámek");
    } catch (const ZvError& e) {
      EXPECT_EQ(c.Outcome, 2);
    }
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->Firms[0]->Refreshes, 1);
  }
}

// Hide and Delete differ in the validation. Hide asks only its own event and ignores the object's
// delete message, but still deletes the object; Delete consults the object and stops with an abort
// when it refuses.
TEST_F(ObjectDataSet, HideValidatesByItsOwnEventAndDeletes) {
  auto ds = Make(Two());
  ds->Open();
  ds->Firms[0]->DeleteMsg = u"Nelze";
  std::vector<IZvBusinessObject*> hidden;
  ds->OnValidateHide = [&](TZvCustomObjectDataSet*, const IRef<IZvBusinessObject>& O) { hidden.push_back(O.get()); };
  ds->Hide();
  EXPECT_EQ(hidden, (std::vector<IZvBusinessObject*>{ds->Firms[0].get()}));
  EXPECT_EQ(ds->Firms[0]->Deletes, 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ds->RecordCount(), 1);
  // Delete itself runs the delete validation.
  ds->Firms[1]->DeleteMsg = u"Nelze";
  EXPECT_THROW(ds->Delete(), EAbort);
  EXPECT_EQ(ds->RecordCount(), 1);
  // With OnDeleteObject nothing else deletes the object.
  ds->Firms[1]->DeleteMsg.clear();
  int handled = 0;
  // The handler takes over the whole work on the object: Deletes stays 0, while the row leaves the
  // data set as usual.
  ds->OnDeleteObject = [&](TZvCustomObjectDataSet*, const IRef<IZvBusinessObject>&) { ++handled; };
  ds->Delete();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(ds->Firms[1]->Deletes, 0);
  EXPECT_EQ(ds->RecordCount(), 0);
}

TEST_F(ObjectDataSet, DeletingTheLastRowLowersTheRecordNumber) {
  auto ds = Make({OdsFirm(u"AAAA000101", u"Alfa"), OdsFirm(u"BBBB000101", u"Beta"), OdsFirm(u"CCCC000101", u"Gama")});
  ds->Open();
  ds->Last();
  EXPECT_EQ(ds->RecNo(), 3);
  // Record numbers start at 1. Of three rows the third is current; once it is gone the cursor
  // stands on the new last row, so the number falls to 2 together with the count.
  ds->Delete();
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(ds->Name(), u"Beta");
}

TEST_F(ObjectDataSet, RefreshBeforeEditTellsAndFailsWithABox) {
  auto ds = Make(Two());
  ds->SetRefreshBeforeEdit(true);
  ds->Open();
  ds->Item(0)->ChangedElsewhere = true;
  // Stands for what the other user stored. The refresh of a test firm loads nothing, so the new
  // name has to be in the object already for the row to pick it up.
  ds->Firms[0]->SetName(u"Alfa jinde");
  ds->Edit();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Informační sdělení");
  EXPECT_EQ(Boxes()[0].Info.Type, mdInformation);
  EXPECT_EQ(ds->Firms[0]->Refreshes, 1);
  EXPECT_EQ(ds->Name(), u"Alfa jinde");
  ds->Cancel();
  // Without interactive mode no box, still refreshed.
  ZvHeadlessDialogs().Reset();
  // Only the information box depends on this mode. The refresh is done all the same, and the error
  // box further down still appears although the mode stays off.
  ds->SetInteractiveMode(false);
  ds->Edit();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ds->Firms[0]->Refreshes, 2);
  ds->Cancel();
  ds->Firms[0]->RefreshError = std::make_exception_ptr(Exception(u"smazán"));
  // When the refresh fails the row must not enter edit, because the user would be working on a
  // record that may no longer exist.
  EXPECT_THROW(ds->Edit(), EAbort);
  EXPECT_EQ(ds->State(), dsBrowse);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Chyba");
  EXPECT_EQ(Boxes()[0].Info.Type, mdError);
  EXPECT_EQ(Boxes()[0].Info.Text,
            u"Záznam nenalezen. Je možné, že jej smazal jiný uživatel.\r\nDoporučujeme občerstvit agendu.");
  // The refresh before delete fails the same way.
  ZvHeadlessDialogs().Reset();
  EXPECT_THROW(ds->Delete(), EAbort);
  EXPECT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(ObjectDataSet, EditRefreshesAnUpdatedObjectAndSwallowsFailures) {
  auto ds = Make(Two());
  ds->Open();
  ds->Edit();
  ds->Cancel();
  EXPECT_EQ(ds->Firms[0]->Refreshes, 0);
  // The flag osUpdated makes Edit refresh the object without any setting. The refresh is told to
  // fail, and unlike the refresh before edit this one neither shows a box nor stops the edit.
  ds->Firms[0]->SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osUpdated}));
  ds->Firms[0]->RefreshError = std::make_exception_ptr(Exception(u"x"));
  ds->Edit();
  EXPECT_EQ(ds->Firms[0]->Refreshes, 1);
  EXPECT_EQ(ds->State(), dsEdit);
  ds->Cancel();
  // Now the state is 0 and only the forced refresh can be the reason for the second call.
  // RefreshError is still set, so its failure is swallowed here as well.
  ds->SetForcedRefresh(true);
  ds->Firms[0]->SetStateForTest(0);
  ds->Edit();
  EXPECT_EQ(ds->Firms[0]->Refreshes, 2);
}

TEST_F(ObjectDataSet, RefreshAndRestoreFindsTheRowAgain) {
  auto ds = Make(Two());
  int scrolls = 0;
  ds->AfterScroll = [&](TDataSet*) { ++scrolls; };
  ds->Open();
  ds->Next();
  scrolls = 0;
  EXPECT_TRUE(ds->RefreshAndRestoreLastSelectedItem());
  EXPECT_EQ(ds->Name(), u"Beta");
  auto empty = Make({});
  int emptyScrolls = 0;
  empty->Open();
  empty->AfterScroll = [&](TDataSet*) { ++emptyScrolls; };
  // With no row to return to the answer is false, but AfterScroll still runs once, so controls
  // that depend on it are brought up to date for the empty data set too.
  EXPECT_FALSE(empty->RefreshAndRestoreLastSelectedItem());
  EXPECT_EQ(emptyScrolls, 1);
}

TEST_F(ObjectDataSet, HashesOfTheObjectAndOfTheBuffer) {
  auto ds = Make(Two());
  ds->Open();
  TZvParameters values;
  ds->Firms[0]->GetFields(nullptr, &values);
  // GetFields first fills the list with the fields, and GetFieldValues then puts the values into
  // it; the other way round there would be nothing to fill.
  ds->Firms[0]->GetFieldValues(&values, false);
  const UnicodeString text = values.GetText();
  // The checksum runs over the bytes of the text. Each UTF-16 unit takes two, so "Alfa" would
  // count as 8 bytes, not 4.
  EXPECT_EQ(ds->GetHashOfCurrentObject(), ZALCRC32::Calc(text.data(), static_cast<uint32_t>(text.size() * 2)));
  const uint32_t first = ds->GetHashOfActiveBuffer();
  ds->Next();
  EXPECT_NE(ds->GetHashOfActiveBuffer(), first);
  EXPECT_NE(ds->GetHashOfCurrentObject(), ZALCRC32::Calc(text.data(), static_cast<uint32_t>(text.size() * 2)));
}

// The fields are moved, not copied: the source ends with none and the copy owns both. Options,
// settings, mappings and events come along, apart from OnOpen, because the copy must fill itself
// and not run the opening code written for the source.
TEST_F(ObjectDataSet, AWorkingCopyTakesFieldsSettingsAndEventsButNotOnOpen) {
  auto source = Make(Two());
  source->SetForcedFieldUpdates(true);
  source->SetRefreshBeforeDelete(false);
  source->SetOptions(ZvDataDataSetOptions({doNoDelete}));
  source->Mappings()->Add(u"Name=NameKey");
  int opened = 0, inserted = 0;
  source->OnOpen = [&](TZvCustomDataSet*) { ++opened; };
  source->OnInsertObject = [&](TZvCustomObjectDataSet*) {
    ++inserted;
    return IRef<IZvBusinessObject>();
  };
  source->BeforePost = [](TDataSet*) {};
  TOdsDataSet copy(space, Two());
  copy.ZvAssignDataset(source.get());
  EXPECT_EQ(source->FieldCount(), 0);
  ASSERT_EQ(copy.FieldCount(), 2);
  EXPECT_EQ(copy.Fields()[0]->DataSet(), &copy);
  EXPECT_TRUE(copy.ForcedFieldUpdates());
  EXPECT_FALSE(copy.RefreshBeforeDelete());
  EXPECT_TRUE(copy.HasOption(doNoDelete));
  EXPECT_EQ(copy.Mappings()->Values(u"Name"), u"NameKey");
  EXPECT_TRUE(static_cast<bool>(copy.BeforePost));
  EXPECT_FALSE(static_cast<bool>(copy.OnOpen));
  copy.Open();
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(copy.Name(), u"Alfa");
  copy.Append();
  // The insert event did come over with the copy. It returns no object here, which does not stop
  // the append.
  EXPECT_EQ(inserted, 1);
}

// Records what the data set asks of controls.
class TOdsControls : public TInterfacedObject, public virtual IZvReadOnlyControlsService {
 public:
  // False means that the control shows no field. A control whose field name is only blanks still
  // answers true and leaves the decision to the data set.
  bool GetDataField(TControl* AControl, UnicodeString& ADataField) override {
    auto it = Fields.find(AControl);
    if (it == Fields.end()) return false;
    ADataField = it->second;
    return true;
  }
  // A control listed in Pages is only a container: its children are visited, but its own state is
  // not to be touched.
  void GetWalkChildren(TControl* AControl, std::vector<TControl*>& AChildren, bool& AUpdateSelf) override {
    AChildren = Children[AControl];
    AUpdateSelf = !Pages.count(AControl);
  }
  void SetReadOnly(TControl* AControl, bool AReadOnly) override { Set.push_back({AControl, AReadOnly}); }
  std::map<TControl*, UnicodeString> Fields;
  std::map<TControl*, std::vector<TControl*>> Children;
  std::set<TControl*> Pages;
  std::vector<std::pair<TControl*, bool>> Set;
};

TEST_F(ObjectDataSet, ReadOnlyControlsFollowTheCurrentObject) {
  // Controls are only compared by address here.
  auto* page = reinterpret_cast<TControl*>(0x10);
  // These addresses are never dereferenced; the maps of the service only use them as keys.
  auto* name = reinterpret_cast<TControl*>(0x20);
  auto* code = reinterpret_cast<TControl*>(0x30);
  auto* blank = reinterpret_cast<TControl*>(0x40);
  IRef<TOdsControls> controls = MakeObj<TOdsControls>();
  controls->Fields = {{page, u"Name"}, {name, u" Name"}, {code, u"Code"}, {blank, u"  "}};
  controls->Children[page] = {name, code, blank};
  controls->Pages = {page};
  // The service is global, so it is taken away again in the last line of the test. Otherwise later
  // data sets would keep asking this recorder.
  ZvSetReadOnlyControlsService(IRef<IZvReadOnlyControlsService>(controls));
  auto ds = Make(Two());
  ds->Open();
  // The blank belongs to the entry: the control's field is " Name", the firm is asked with that
  // name as it stands, and its upper-case form is " NAME".
  ds->Firms[0]->Locked = {u" NAME"};
  ds->UpdateReadOnlyControlsStateRecursive(page);
  using TSet = std::vector<std::pair<TControl*, bool>>;
  // The page has a field but is a container and gets no call. The control with the blank field
  // name is skipped as well, so only two of the four controls are set.
  EXPECT_EQ(controls->Set, (TSet{{name, true}, {code, false}}));
  controls->Set.clear();
  auto empty = Make({});
  empty->Open();
  empty->UpdateReadOnlyControlsState({name, blank});
  // Without a current object every control passed in becomes read-only, also the one with a blank
  // field name that was skipped above.
  EXPECT_EQ(controls->Set, (TSet{{name, true}, {blank, true}}));
  EXPECT_THROW(ds->UpdateReadOnlyControlsState(nullptr), Exception);
  ZvSetReadOnlyControlsService(nullptr);
}

TEST_F(ObjectDataSet, CalculatedLinkFieldsShowTheLinkedObjectsText) {
  auto ds = Make(Two(), {u"Name", u"Firm_ID.Name", u"A.B.C"});
  IRef<TOdsFirm> linked = OdsFirm(u"LLLL000101", u"Propojená");
  // 7 is the code of the link Firm_ID. Only the first firm gets a link, so the second one shows
  // what a missing link gives.
  ds->Firms[0]->Links[7] = OdsMoniker(IRef<IZvBusinessObject>(linked));
  ds->Open();
  EXPECT_EQ(ds->FieldByName(u"Firm_ID.Name")->AsString(), u"Propojená");
  // A path that leads nowhere shows an empty text, as does an empty link below; neither may raise
  // an error while a grid is being painted.
  EXPECT_EQ(ds->FieldByName(u"A.B.C")->AsString(), u"");
  ds->Next();
  EXPECT_EQ(ds->FieldByName(u"Firm_ID.Name")->AsString(), u"");
}

TEST_F(ObjectDataSet, FloatsGetThousandSeparatorsAndDurationsTheirText) {
  auto ds = Make(Two(), {u"Name"});
  for (const char16_t* n : {u"Amount", u"Doba"}) {
    auto* f = new TFloatField(ds.get());
    f->SetFieldName(n);
    f->SetDataSet(ds.get());
  }
  ds->Firms[0]->Values[21].reset(TZvParameter::CreateFromDataType(dtFloat, u"Doba"));
  ds->Firms[0]->Values[21]->SetAsFloat(3725);
  ds->Open();
  auto* amount = static_cast<TFloatField*>(ds->FieldByName(u"Amount"));
  // The amount's 15 digits with its 2 places, the thousands grouped.
  EXPECT_EQ(amount->DisplayFormat(), u"############0,.00");
  EXPECT_FALSE(static_cast<bool>(amount->OnGetText));
  TField* duration = ds->FieldByName(u"Doba");
  ASSERT_TRUE(static_cast<bool>(duration->OnGetText));
  // 3725 seconds are 1 × 3600 + 2 × 60 + 5, hence "1:02:05". The event serves the display text
  // only; the text for editing stays empty.
  EXPECT_EQ(duration->DisplayText(), u"1:02:05");
  EXPECT_EQ(duration->Text(), u"");
}

// A session context over an object space.
class TOdsContext : public TInterfacedObject, public virtual IZvContext {
 public:
  // The space is held as a plain interface, as the context hands it out, and may be null; the
  // search for an object space has to cope with both.
  explicit TOdsContext(IRef<IInterface> ASpace) : Space(std::move(ASpace)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return nullptr; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return nullptr; }
  IRef<IInterface> GetObjectSpace() override { return Space; }
  IRef<IZvContext> Clone(bool) override { throw ENotImplemented(u"Clone"); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IInterface> Space;
};

// Components and controls that may know a context.
template <class Base>
class TOdsContextual : public Base, public virtual IZvContextualObject {
 public:
  using Base::Base;
  IRef<IZvContext> GetContext() override { return Context; }
  IRef<IZvContext> Context;
};

TEST_F(ObjectDataSet, ContextsAreFoundThroughOwnersDataSetsAndParents) {
  IRef<IZvContext> ofSpace(MakeObj<TOdsContext>(IRef<IInterface>(static_cast<IZvObjectSpace*>(space.get()))));
  IRef<IZvContext> empty(MakeObj<TOdsContext>(nullptr));
  // A data source without a context of its own, whose owner has none
  // either, gives its data set's.
  TOdsContextual<TComponent> module(nullptr);
  TDataSource source(&module);
  TOdsContextual<TOdsDataSet> rows(space);
  rows.Context = ofSpace;
  source.SetDataSet(&rows);
  int asked = 0;
  // Counts the calls that come without a sender, and gives no context, so the search has to go on
  // to the listed objects. Exactly one such call is expected for the whole search.
  TZvOnGetContextEvent none = [&](TObject* S) {
    asked += S == nullptr;
    return IRef<IZvContext>();
  };
  // The null entry in the list is passed over. From the data source the way leads to its owner,
  // which has no context yet, and then to its data set, whose context is found.
  EXPECT_EQ(CFxCmplZelvo::FindContext(none, {nullptr, &source}).get(), ofSpace.get());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(CFxCmplZelvo::FindObjectSpace(nullptr, {&source}).get(), static_cast<IZvObjectSpace*>(space.get()));
  // The first context found answers, also without an object space.
  module.Context = empty;
  EXPECT_EQ(CFxCmplZelvo::FindObjectSpace(nullptr, {&source}), nullptr);
  // A context from the event goes before whatever the listed objects could offer.
  EXPECT_EQ(CFxCmplZelvo::FindContext([&](TObject*) { return ofSpace; }, {&source}).get(), ofSpace.get());
  // A control goes up its parents once the window layer tells them.
  TOdsContextual<TForm> form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  // Made without an owner, so the form can only be reached through the parents and not by the way
  // over owners. For the same reason nobody else frees it, and the test deletes it below.
  auto* inner = new TPanel(nullptr);
  inner->SetParent(panel);
  form.Context = ofSpace;
  // Without a resolver the parents are unknown, and nothing is found although the form has a
  // context. The initialization below installs the resolver, after which the same call succeeds.
  CFxCmplZelvo::SetParentResolver(nullptr);
  EXPECT_EQ(CFxCmplZelvo::FindContext(nullptr, {inner}), nullptr);
  uZCLDatasetSeamsInitialization();
  EXPECT_EQ(CFxCmplZelvo::FindContext(nullptr, {inner}).get(), ofSpace.get());
  delete inner;
  // An object data set finds its object space through its owner.
  TOdsDataSet owned(nullptr);
  EXPECT_EQ(owned.ObjectSpace(), nullptr);
  module.Context = ofSpace;
  auto* inModule = new TOdsDataSet(nullptr);
  // The module becomes the owner and frees the data set, so there is no delete for it here. The
  // data set has no event for its space and finds it through this owner alone.
  module.InsertComponent(inModule);
  EXPECT_EQ(inModule->ObjectSpace().get(), static_cast<IZvObjectSpace*>(space.get()));
}

// The key sorter of the tests: internal keys are not offered.
class TOdsSorter : public TZvCustomDatasetKeysSorter {
 public:
  using TZvCustomDatasetKeysSorter::TZvCustomDatasetKeysSorter;
  using TZvCustomDatasetKeysSorter::DoCanSortField;

 protected:
  // A key is refused when the bit of kfInternal is set in its flags, whatever else is set beside
  // it.
  bool DoAcceptKey(const TZvBusinessKeyDescRecord& ADesc) override { return !(ADesc.Flags & (1u << kfInternal)); }
};

// All keys are of type string, because the test monikers supply real values only through KeyValue.
TZvBusinessKeyDescRecord OdsKey(const char16_t* AName, const char16_t* AExpression, TZvBusinessKeyFlags AFlags = 0) {
  TZvBusinessKeyDescRecord r;
  r.fName = AName;
  r.fExpression = AExpression;
  r.DataType = ktString;
  r.Flags = AFlags;
  return r;
}

// The class's keys: Kod (Code), TitleKey (Name), Firm (Firm_ID), Datum,
// DocNumber and an internal one named like a field; the collection carries
// all but Datum.
class ObjectDataSetSorting : public ObjectDataSet {
 protected:
  void SetUp() override {
    ObjectDataSet::SetUp();
    IRef<TZvStructure> keys = MakeObj<TZvStructure>();
    for (const TZvBusinessKeyDescRecord& k :
         {OdsKey(u"Kod", u"Code"), OdsKey(u"TitleKey", u"Name"), OdsKey(u"Firm", u"Firm_ID"),
          OdsKey(u"Datum", u"Datum"), OdsKey(u"DocNumber", u"Code"), OdsKey(u"Name", u"Name", ZvKeyFlags({kfInternal}))})
      keys->RegisterKey(k);
    // Makes sure the prototype exists before keys are attached to it; without this call Proto
    // would still be null.
    space->GetDummyObject(kTestFirmClass);
    space->Proto->Keys = IRef<IZvKeysStructure>(keys);
    // The collection's definition is a separate object, filled with every key but Datum. The class
    // therefore knows a key that the rows cannot be sorted by, which the sorter has to tell apart.
    OdsKeys() = CfxKeysDefinitionFactory::New();
    for (int i = 0; i < keys->GetKeyCount(); ++i)
      if (keys->GetKeyDesc(i)->fName != u"Datum") OdsKeys()->GetKeyDescriptions()->Add(*keys->GetKeyDesc(i));
  }
  void TearDown() override {
    // The definition lives in a static and would outlast the fixture.
    OdsKeys() = nullptr;
    ObjectDataSet::TearDown();
  }
  std::unique_ptr<TOdsDataSet> Sorted() {
    auto ds = Make({OdsFirm(u"AAAA000101", u"Beta"), OdsFirm(u"BBBB000101", u"Alfa"), OdsFirm(u"CCCC000101", u"Gama")});
    ds->SetKeysDefinition(OdsKeys());
    // Only the first firm gets a Code. By Code ascending the two empty values come before "3", so
    // Beta moves to the end: Alfa, Gama, Beta.
    ds->Firms[0]->Values[5].reset(TZvParameter::CreateFromDataType(dtString, u"Code"));
    ds->Firms[0]->Values[5]->SetAsString(u"3");
    return ds;
  }
  // Walks the data set from the start and leaves the cursor at the end, so the current row of the
  // caller is lost.
  std::vector<UnicodeString> Names(TOdsDataSet& ADataSet) {
    std::vector<UnicodeString> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) r.push_back(ADataSet.Name());
    return r;
  }
};

TEST_F(ObjectDataSetSorting, AMappedFieldSortsByItsKeyAndIsReportedBack) {
  auto ds = Sorted();
  ds->Mappings()->Add(u"Title=TitleKey");
  int changes = 0;
  ds->OnChangeOrder = [&](TObject* S) { changes += S == ds.get(); };
  ds->Open();
  IRef<TOdsSorter> sorter = MakeObj<TOdsSorter>(ds.get());
  EXPECT_TRUE(sorter->SortByField(u"Title", dssDescending));
  EXPECT_EQ(Names(*ds), (std::vector<UnicodeString>{u"Gama", u"Beta", u"Alfa"}));
  // TitleKey is the second key of the definition, index 1, and orders count one higher than key
  // indexes. Order 0 is left for the identifier, as the package tests below use it.
  EXPECT_EQ(ds->Collection()->GetOrder(), 2);
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(sorter->GetSortingItemsCount(), 1);
  // Reads the sorting back from the collection, which knows only keys. The mapping turns TitleKey
  // into Title again, so a grid can mark the column the user clicked.
  sorter->ActualizeSortingInfo();
  ASSERT_EQ(sorter->GetSortingItemsCount(), 1);
  EXPECT_EQ(sorter->GetSortingItems(0)->GetName(), u"Title");
  EXPECT_EQ(sorter->GetSortingItems(0)->GetSortingType(), dssDescending);
  EXPECT_EQ(sorter->GetKeyNameForField(u"Title"), u"TitleKey");
  // Two fields cannot be sorted by one key; the order stays.
  IRef<IZRLFieldsSortCrate> two = TZRLFieldsSortCrate::New();
  two->Add(u"Title", dssAscending, u"");
  two->Add(u"Code", dssAscending, u"");
  // The objects sort by one key at a time, so a request for two fields is refused before anything
  // changes; the earlier descending order is still there afterwards.
  EXPECT_RAISES(sorter->SortData(two), EZRLDataSetSorterException,
                u"Nelze třídit přes více položek pomocí klíče na business objektu");
  EXPECT_EQ(Names(*ds), (std::vector<UnicodeString>{u"Gama", u"Beta", u"Alfa"}));
}

// Code is the expression of both Kod and DocNumber, and the one registered first wins. "kod"
// matches a key name regardless of case, "Datum$DATE" loses its suffix, and "DisplayName" goes to
// DocNumber by a fixed rule. Name gets TitleKey, since the key that bears its own name is
// internal. Datum is found but cannot sort, because the collection lacks it.
TEST_F(ObjectDataSetSorting, FieldsFindTheirKeysByExpressionNameMappingAndLegacyRules) {
  auto ds = Sorted();
  ds->Open();
  IRef<TOdsSorter> sorter = MakeObj<TOdsSorter>(ds.get());
  struct Case {
    const char16_t* Field;
    const char16_t* Key;
    bool CanSort;
  } cases[] = {
      {u"Code", u"Kod", true},         {u"kod", u"Kod", true},          {u"Firm_ID", u"Firm", true},
      {u"Datum$DATE", u"Datum", false}, {u"DisplayName", u"DocNumber", true}, {u"Name", u"TitleKey", true},
      {u"Nic", u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S8(c.Field));
    EXPECT_EQ(sorter->GetKeyNameForField(c.Field), c.Key);
    EXPECT_EQ(sorter->HasKeyForField(c.Field), UnicodeString(c.Key) != u"");
    EXPECT_EQ(sorter->DoCanSortField(c.Field), c.CanSort);
  }
  // A field without key keeps the order; a key the collection lacks too.
  EXPECT_FALSE(sorter->SortByField(u"Nic", dssAscending));
  EXPECT_FALSE(sorter->SortByField(u"Datum$DATE", dssAscending));
  EXPECT_FALSE(ds->Collection()->GetSorted());
  EXPECT_EQ(Names(*ds), (std::vector<UnicodeString>{u"Beta", u"Alfa", u"Gama"}));
  EXPECT_TRUE(sorter->SortByField(u"Code", dssAscending));
  EXPECT_EQ(Names(*ds), (std::vector<UnicodeString>{u"Alfa", u"Gama", u"Beta"}));
  sorter->ActualizeSortingInfo();
  // Without a mapping line there is no way back from the key to the field, so the item bears the
  // key's name Kod although the sort was asked for by Code.
  EXPECT_EQ(sorter->GetSortingItems(0)->GetName(), u"Kod");
}

// The moniker factory of the object data set's space: unbound test monikers.
class TOdsMonikerFactory : public TZvApplicationContextExtension, public virtual IZvBusinessMonikerFactory {
 public:
  TOdsMonikerFactory() { Expose<IZvBusinessMonikerFactory>(); }
  // The identifier is not used: the data set binds an object to the moniker afterwards. Made lets
  // the tests see whether monikers were created or those of the rows were taken.
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString& AOID) override {
    ++Made;
    return IRef<IZvBusinessMoniker>(MakeObj<TOdsMoniker>(AClassID, nullptr));
  }
  int Made = 0;
};

class TOdsFactorySpace : public TOdsSpace {
 public:
  IRef<IZvApplicationContext> GetAppContext() override { return App.Context(); }
  TTestAppContext App;
};

// The rows of a collection moniker; the test collection answers its class
// and object space here.
class TOdsRows : public TTestCollection {
 public:
  TGUID GetCLSID() override { return kTestFirmClass; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return Space; }
  IRef<IZvObjectSpace> Space;
};

class ObjectDataSetFilled : public ObjectDataSet {
 protected:
  void SetUp() override {
    ObjectDataSet::SetUp();
    factory = MakeObj<TOdsMonikerFactory>();
    fspace = MakeObj<TOdsFactorySpace>();
    // Registered under the interface's identifier in the application context of the space; the
    // data set has no other way to the factory.
    fspace->App.Register(IZvBusinessMonikerFactory::IID, IRef<IZvApplicationContextExtension>(factory));
    ds = std::make_unique<TZvObjectDataSet>(nullptr);
    ds->SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(fspace); });
    ds->SetBusinessObjectCLSID(ZRLGuid::Pack(kTestFirmClass));
    AddNameAndCode(ds.get());
  }
  void TearDown() override {
    // The data set goes first, while the space and the registered structure of its class are still
    // there.
    ds.reset();
    ObjectDataSet::TearDown();
  }
  // Text fields Name and Code.
  static void AddNameAndCode(TDataSet* ADataSet) {
    for (const char16_t* n : {u"Name", u"Code"}) {
      auto* f = new TWideStringField(ADataSet);
      f->SetFieldName(n);
      f->SetSize(20);
      f->SetDataSet(ADataSet);
    }
  }
  std::vector<UnicodeString> Names() {
    std::vector<UnicodeString> r;
    for (ds->First(); !ds->Eof(); ds->Next()) r.push_back(ds->FieldByName(u"Name")->AsString());
    return r;
  }
  IRef<TOdsMonikerFactory> factory;
  IRef<TOdsFactorySpace> fspace;
  std::unique_ptr<TZvObjectDataSet> ds;
};

TEST_F(ObjectDataSetFilled, RowsComeFromACollectionMonikerWithoutDeletedMarkedOrFilteredOnes) {
  IRef<TOdsRows> rows = MakeObj<TOdsRows>();
  rows->Space = IRef<IZvObjectSpace>(fspace);
  struct Seed {
    const char16_t* Name;
    TZvBusinessObjectStates State;
  } seeds[] = {{u"Smazaná", 1u << osDeleted},
               {u"Alfa", 0},
               {u"Označená", 1u << osMarkForDelete},
               {u"Vyřazená", 0},
               {u"Beta", 1u << osUpdated}};
  std::vector<IRef<TOdsFirm>> firms;
  for (const Seed& s : seeds) {
    // The identifier is built from the number of firms before this one is added, so the first is
    // "ID0" and Beta is "ID4".
    firms.push_back(OdsFirm(u"ID" + IntToStr(static_cast<int>(firms.size())), s.Name));
    firms.back()->SetStateForTest(s.State);
    rows->Rows.push_back(MakeObj<TOdsMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(firms.back())));
  }
  // The filter gets the moniker of the collection, not a row of the data set, and decides before a
  // row is made.
  ds->OnFilterRowEvent = [](const IRef<IZvBusinessMoniker>& ARow, bool& AAccept) {
    AAccept = ARow->GetBusinessObject()->GetDisplayName() != u"Vyřazená";
  };
  ds->OnOpen = [&](TZvCustomDataSet*) {
    ds->FillFromCollectionMoniker(IRef<IZvBusinessMonikerCollection>(rows));
  };
  ds->Open();
  // Of the five seeds the deleted one, the marked one and the one the filter refuses are left out.
  // A changed firm stays, so osUpdated alone does not hide a row.
  EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"Alfa", u"Beta"}));
  // One new moniker for each row that is kept; the three rows left out cost none.
  EXPECT_EQ(factory->Made, 2);
  // Each row has a moniker of its own bound to the row's object.
  IRef<IZvMonikerDataCollection> collection = ds->GetCollection();
  ASSERT_EQ(collection->GetCount(), 2);
  EXPECT_NE(collection->GetMonikerItem(0)->GetMoniker().get(), static_cast<IZvBusinessMoniker*>(rows->Rows[1].get()));
  EXPECT_EQ(collection->GetMonikerItem(0)->GetMoniker()->GetBusinessObject().get(),
            static_cast<IZvBusinessObject*>(firms[1].get()));
  // The class cannot be changed while rows of the old class are loaded, even before a single row
  // is touched.
  EXPECT_THROW(ds->SetBusinessObjectCLSID(ZRLGuid::Pack(kTestRowClass)), EDatabaseError);
  // A working copy takes the class identifier over.
  ds->Close();
  TZvObjectDataSet copy(nullptr);
  copy.ZvAssignDataset(ds.get());
  EXPECT_EQ(copy.GetBusinessObjectCLSID(), kTestFirmClass);
  EXPECT_EQ(copy.FieldCount(), 2);
}

TEST_F(ObjectDataSetFilled, NewRowsGetAMonikerBoundToTheNewObject) {
  ds->OnOpen = [&](TZvCustomDataSet*) {
    ds->AddMoniker(OdsMoniker(IRef<IZvBusinessObject>(OdsFirm(u"AAAA000101", u"Alfa"))));
  };
  ds->Open();
  ds->Append();
  ds->FieldByName(u"Name")->SetAsString(u"Gama");
  ds->Post();
  // The moniker handed to AddMoniker is used as it is; the factory is asked only for the appended
  // row.
  EXPECT_EQ(factory->Made, 1);
  EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"Alfa", u"Gama"}));
  ds->Last();
  EXPECT_EQ(ds->GetCurrentObject().get(), static_cast<IZvBusinessObject*>(fspace->Last.get()));
  EXPECT_EQ(fspace->Last->Saves, 1);
  // Inserting puts the row where the cursor stands.
  ds->First();
  // Append adds at the end, Insert at the cursor. From the first row the new one comes to stand
  // before Alfa, and it must keep that place after the post.
  ds->Insert();
  ds->FieldByName(u"Name")->SetAsString(u"Nula");
  ds->Post();
  EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"Nula", u"Alfa", u"Gama"}));
  EXPECT_THROW(ds->AddMoniker(nullptr), Exception);
}

TEST_F(ObjectDataSetFilled, SortsThroughItsRegistrysSorter) {
  IRef<TZvStructure> keys = MakeObj<TZvStructure>();
  keys->RegisterKey(OdsKey(u"Jmeno", u"Name"));
  keys->RegisterKey(OdsKey(u"Name", u"Name", ZvKeyFlags({kfInternal})));
  fspace->GetDummyObject(kTestFirmClass);
  fspace->Proto->Keys = IRef<IZvKeysStructure>(keys);
  OdsKeys() = CfxKeysDefinitionFactory::New();
  OdsKeys()->GetKeyDescriptions()->Add(*keys->GetKeyDesc(0));
  ds->SetKeysDefinition(OdsKeys());
  ds->OnOpen = [&](TZvCustomDataSet*) {
    for (const char16_t* n : {u"Beta", u"Alfa", u"Gama"})
      ds->AddMoniker(OdsMoniker(IRef<IZvBusinessObject>(OdsFirm(UnicodeString(n) + u"000101", n))));
  };
  ds->Open();
  EXPECT_TRUE(ds->CanSortField(u"Jmeno"));
  // The internal key is not offered, though it is named like the field.
  EXPECT_EQ(Supports<IZRLSorter>(ds->Registry()->New(SZvObjectDataSetSorterKey)) != nullptr, true);
  EXPECT_TRUE(ds->SortByField(u"Jmeno", dssAscending));
  EXPECT_EQ(Names(), (std::vector<UnicodeString>{u"Alfa", u"Beta", u"Gama"}));
  EXPECT_EQ(ds->GetSortingItemsCount(), 1);
  IRef<TZvCustomDatasetKeysSorter> sorter(
      dynamic_cast<TZvCustomDatasetKeysSorter*>(ds->Registry()->New(SZvObjectDataSetSorterKey).get()));
  // The field finds Jmeno by its expression, not the key that has the field's own name, because
  // the sorter of the registry refuses internal keys as well.
  EXPECT_EQ(sorter->GetKeyNameForField(u"Name"), u"Jmeno");
  // This fixture's TearDown does not touch the shared definition, so the test clears it itself.
  OdsKeys() = nullptr;
}


// ---------------------------------------------------------------------------
// Package data sets

// A firm that makes its own moniker and whose keys are its field values.
class TOdsPkgFirm : public TOdsFirm {
 public:
  // Each call makes another moniker, all bound to this same firm.
  IRef<IZvBusinessMoniker> CreateMoniker() override {
    return OdsMoniker(IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(this)));
  }
  // The values have to stand in the order of the definition, because a key is addressed by its
  // index and not by its name.
  void PopulateKeys(TStrings* AKeys, const IRef<IZvKeysDefinition>& ADefinition) override {
    TZvKeyDescriptions* d = ADefinition->GetKeyDescriptions();
    AKeys->Clear();
    for (int i = 0; i < d->Count(); ++i) AKeys->Add(GetFieldValueAsString(d->GetItem(i).fExpression));
  }
};

// Exposes the step that adds a key to the package.
class TOdsPkgSorter : public TZvPackageDataSet::TZvSorter {
 public:
  using TZvPackageDataSet::TZvSorter::TZvSorter;
  using TZvPackageDataSet::TZvSorter::DoAddIndex;
};

// Three firms in a package that carries the key TitleKey only.
class PackageDataSet : public ObjectDataSetSorting {
 protected:
  void SetUp() override {
    ObjectDataSetSorting::SetUp();
    package.BusinessObjectCLSID = kTestFirmClass;
    package.ObjectSpace = IRef<IZvObjectSpace>(space);
    package.KeysDefinition()->GetKeyDescriptions()->Add(OdsKey(u"TitleKey", u"Name"));
    // The three orders differ on purpose: as added it is Beta, Alfa, Gama, by name Alfa, Beta,
    // Gama, and by code Gama, Beta, Alfa. A test can thus tell from the rows which order is in
    // force.
    const std::tuple<const char16_t*, const char16_t*, const char16_t*> rows[] = {
        {u"AAAA000101", u"Beta", u"2"}, {u"BBBB000101", u"Alfa", u"3"}, {u"CCCC000101", u"Gama", u"1"}};
    for (auto [oid, name, code] : rows) {
      IRef<TOdsPkgFirm> f = MakeObj<TOdsPkgFirm>();
      f->LoadedOID = oid;
      f->SetName(name);
      f->Values[5].reset(TZvParameter::CreateFromDataType(dtString, u"Code"));
      f->Values[5]->SetAsString(code);
      f->SetStateForTest(0);
      firms[oid] = f;
      package.Add(f->CreateMoniker());
    }
    package.OnGetBusinessObject = [this](const UnicodeString& AOID, IRef<IZvBusinessObject>& AObject) {
      // Finds the firm by its identifier. An unknown identifier adds an empty entry to the map and
      // leaves the object null.
      AObject = IRef<IZvBusinessObject>(static_cast<IZvBusinessObject*>(firms[AOID].get()));
    };
  }
  std::unique_ptr<TZvPackageDataSet> MakePkg() {
    auto ds = std::make_unique<TZvPackageDataSet>(nullptr);
    for (const char16_t* n : {u"Name", u"Code"}) {
      auto* f = new TWideStringField(ds.get());
      f->SetFieldName(n);
      f->SetSize(20);
      f->SetDataSet(ds.get());
    }
    // The data set gets the address of the fixture's package, so several data sets of one test
    // share it, and a key added through one is there for the others. Auto fill brings the
    // package's monikers in as rows on opening.
    ds->SetPackage(&package);
    ds->SetAutoFill(true);
    return ds;
  }
  std::vector<UnicodeString> Rows(TDataSet& ADataSet) {
    std::vector<UnicodeString> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) r.push_back(ADataSet.FieldByName(u"Name")->AsString());
    return r;
  }

  TZvMonikerPackage package;
  std::map<UnicodeString, IRef<TOdsPkgFirm>> firms;
};

TEST_F(PackageDataSet, RowsAreThePackagesCookiesAndThePackageIsRequired) {
  auto ds = MakePkg();
  ds->Open();
  EXPECT_EQ(Rows(*ds), (std::vector<UnicodeString>{u"Beta", u"Alfa", u"Gama"}));
  EXPECT_EQ(ds->GetBusinessObjectCLSID(), kTestFirmClass);
  EXPECT_EQ(ds->GetKeysDefinition(), package.KeysDefinition());
  EXPECT_RAISES(ds->SetPackage(nullptr), EDatabaseError, u"Cannot perform this operation on an open dataset");
  // A cookie stands for a moniker's place in the package. Deleting it takes the row out of this
  // data set only; the package keeps the moniker, and so the same cookie can be added again.
  ds->DeleteCookie(1);
  EXPECT_EQ(ds->Collection()->GetCount(), 2);
  ds->AddCookie(1);
  EXPECT_EQ(ds->Collection()->GetCount(), 3);
  ds->Close();
  TZvPackageDataSet bare(nullptr);
  EXPECT_RAISES(bare.GetPackage(), EZvDatabaseError, SZvPackageNotSet);
  // The event is passed on to the package, so even clearing it needs a package.
  EXPECT_RAISES(bare.SetOnGetObjectSpace(nullptr), EZvDatabaseError, SZvPackageNotSet);
  // The event's object space reaches the package at once.
  package.ObjectSpace = nullptr;
  ds->SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(space); });
  EXPECT_EQ(package.ObjectSpace.get(), static_cast<IZvObjectSpace*>(space.get()));
}

TEST_F(PackageDataSet, SeekIDUsesTheCollectionsSeekOrThePrimaryIndex) {
  auto ds = MakePkg();
  ds->Open();
  EXPECT_TRUE(ds->SeekID(u"CCCC000101"));  // not indexed: the base's walk
  EXPECT_EQ(ds->CurrentObjectOID(), u"CCCC000101");
  package.RebuildIndexes();
  ds->First();
  EXPECT_TRUE(ds->SeekID(u"BBBB000101"));
  EXPECT_EQ(ds->CurrentObjectOID(), u"BBBB000101");
  EXPECT_FALSE(ds->SeekID(u"ZZZZ000101"));
  // Sorted by order 0, the rows lie by identifier, and the collection can search them itself. This
  // is the third way to a row after the plain walk and the index of the package.
  ds->Collection()->SetOrder(0);
  ds->Collection()->SetSorted(true);
  EXPECT_TRUE(ds->SeekID(u"AAAA000101"));
  EXPECT_EQ(ds->CurrentObjectOID(), u"AAAA000101");
}

// The primary index finds a row the filter hides: the search answers no and
// the data set stays on its row.
TEST_F(PackageDataSet, SeekIDThroughTheIndexDoesNotFindARowTheFilterHides) {
  auto ds = MakePkg();
  ds->SetOnFilterRecord([](TDataSet* d, bool& accept) { accept = d->FieldByName(u"Name")->AsString() != u"Alfa"; });
  ds->SetFiltered(true);
  ds->Open();
  package.RebuildIndexes();
  // Puts the cursor on a visible row other than the one searched for, so a search that moved it
  // would be noticed.
  ds->Last();
  EXPECT_FALSE(ds->SeekID(u"BBBB000101"));
  EXPECT_EQ(ds->CurrentObjectOID(), u"CCCC000101");
  // Going back from the last row skips the hidden Alfa and reaches Beta. This shows that the
  // failed search left not only the current row but also the neighbourhood of the cursor in order.
  ds->Prior();
  EXPECT_EQ(ds->CurrentObjectOID(), u"AAAA000101");
  EXPECT_TRUE(ds->SeekID(u"CCCC000101"));
  EXPECT_EQ(ds->CurrentObjectOID(), u"CCCC000101");
}

TEST_F(PackageDataSet, SortingByAKeyThePackageLacksAddsItAndSortsByIt) {
  auto ds = MakePkg();
  std::vector<UnicodeString> events;
  ds->OnAddIndex = [&](TObject*) { events.push_back(u"add"); };
  ds->SetOnAfterSort([&](TObject* S) { events.push_back(S == ds.get() ? u"after(ds)" : u"after(?)"); });
  ds->Open();
  EXPECT_TRUE(ds->CanSortField(u"Code"));  // the class has the key, the package not yet
  ASSERT_TRUE(ds->SortByField(u"Code", dssAscending));
  EXPECT_EQ(Rows(*ds), (std::vector<UnicodeString>{u"Gama", u"Beta", u"Alfa"}));
  // The new key is added behind TitleKey, so it gets index 1 and existing key indexes keep their
  // meaning.
  EXPECT_EQ(package.KeysDefinition()->GetKeyDescriptions()->IndexOfName(u"Kod"), 1);
  EXPECT_TRUE(package.Indexed());
  // One index for each of the two keys and the primary one over the identifiers.
  EXPECT_EQ(package.GetIndexCount(), 3);
  // The event for the added index comes before the one for the finished sort, and the latter names
  // the data set as sender, not the sorter.
  EXPECT_EQ(events, (std::vector<UnicodeString>{u"add", u"after(ds)"}));
  // Refused by the event: nothing is added.
  ds->OnCanAddIndex = [] { return false; };
  // The class does have a key for Firm_ID, so only the event stands in the way. The answer is a
  // plain false, not an error.
  EXPECT_FALSE(ds->SortByField(u"Firm_ID", dssAscending));
  EXPECT_EQ(package.KeysDefinition()->GetKeyDescriptions()->Count(), 2);
  // A key the class does not know.
  ds->OnCanAddIndex = nullptr;
  IRef<TOdsPkgSorter> sorter = MakeObj<TOdsPkgSorter>(ds.get());
  int index = -1;
  EXPECT_RAISES(sorter->DoAddIndex(u"Nic", false, index), EZRLDataSetSorterException,
                u"Definice klíče Nic nebyla nelezena, klíč nelze přidat do package datasetu.");
  EXPECT_EQ(package.KeysDefinition()->GetKeyDescriptions()->Count(), 2);
  // Internal keys are never offered.
  IRef<IZvIntegerStrings> names = sorter->GetKeyNameList();
  EXPECT_EQ(names->IndexOf(u"Name"), -1);
  EXPECT_NE(names->IndexOf(u"TitleKey"), -1);
  ds->Close();
  package.BusinessObjectCLSID = TGUID{};
  // Without a class identifier there is no prototype to take keys from, so the package cannot be
  // extended and the field cannot be sorted by.
  EXPECT_FALSE(ds->CanSortField(u"Code"));
}

// A moniker that can take a load cache from outside.
class TOdsCacheMoniker : public TOdsMoniker, public virtual IZvExternalLoadCache {
 public:
  using TOdsMoniker::TOdsMoniker;
  IRef<IZvBusinessObjectLoadCache> GetExternalLoadCache() override { return Cache; }
  // Counts only settings that come through the interface. Tests assign Cache directly, which
  // leaves Sets at 0.
  void SetExternalLoadCache(const IRef<IZvBusinessObjectLoadCache>& AValue) override {
    Cache = AValue;
    ++Sets;
  }
  IRef<IZvBusinessObjectLoadCache> Cache;
  int Sets = 0;
};

TEST_F(PackageDataSet, RowMonikersShareTheDataSetsLoadCacheWhileItIsLent) {
  TZvMonikerPackage own;
  own.BusinessObjectCLSID = kTestFirmClass;
  own.ObjectSpace = IRef<IZvObjectSpace>(space);
  own.KeysDefinition()->GetKeyDescriptions()->Add(OdsKey(u"TitleKey", u"Name"));
  std::vector<IRef<TOdsCacheMoniker>> monikers;
  // The map runs by identifier, so index 2 is the firm "CCCC000101" whatever order the firms were
  // added in.
  for (const auto& [oid, firm] : firms) {
    monikers.push_back(MakeObj<TOdsCacheMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(firm)));
    own.Add(IRef<IZvBusinessMoniker>(monikers.back()));
  }
  // One moniker has a cache of its own already.
  IRef<IZvBusinessObjectLoadCache> mine = TZvBusinessObjectLoadCache::New();
  monikers[2]->Cache = mine;
  auto ds = MakePkg();
  ds->SetPackage(&own);
  ds->SetLoadCache(true);
  ds->Open();
  // Two passes over the rows, so that each moniker is visited again after it got the cache. Sets
  // must still be 1: a moniker that has a cache is not given one again.
  Rows(*ds);
  Rows(*ds);
  ASSERT_NE(ds->GetExternalLoadCache(), nullptr);
  EXPECT_EQ(monikers[0]->Cache, ds->GetExternalLoadCache());
  EXPECT_EQ(monikers[1]->Cache, ds->GetExternalLoadCache());
  EXPECT_EQ(monikers[0]->Sets, 1);
  // A cache set by somebody else is never replaced, not even while the data set lends its own.
  EXPECT_EQ(monikers[2]->Cache, mine);
  EXPECT_EQ(monikers[2]->Sets, 0);
  // Not lent while LoadCache is off.
  for (const IRef<TOdsCacheMoniker>& m : monikers) m->Cache = nullptr;
  auto off = MakePkg();
  off->SetPackage(&own);
  off->Open();
  Rows(*off);
  for (const IRef<TOdsCacheMoniker>& m : monikers) EXPECT_EQ(m->Cache, nullptr);
}

// Adds names to the proposed keys.
class TOdsCustomKeys : public TInterfacedObject, public virtual IZvMonikerPackageCustomKeys {
 public:
  void Add(TStrings* AKeyNames) override {
    // Taken before the extra names are added, so Seen holds exactly what the package proposed.
    Seen = AKeyNames->CommaText();
    for (const UnicodeString& n : Extra) AKeyNames->Add(n);
  }
  std::vector<UnicodeString> Extra;
  UnicodeString Seen;
};

TEST_F(PackageDataSet, DefaultKeysAreTheGivenTheDefaultAndInternalAndTheCustomOnesTheClassKnows) {
  IRef<TZvStructure> keys = MakeObj<TZvStructure>();
  keys->RegisterKey(OdsKey(u"Kod", u"Code", ZvKeyFlags({kfDefault})));
  keys->RegisterKey(OdsKey(u"Int", u"Name", ZvKeyFlags({kfInternal})));
  keys->RegisterKey(OdsKey(u"Jmeno", u"Name"));
  keys->RegisterKey(OdsKey(u"Datum", u"Datum"));
  space->GetDummyObject(kTestFirmClass);
  space->Proto->Keys = IRef<IZvKeysStructure>(keys);
  auto names = [](TZvMonikerPackage& P) {
    std::vector<UnicodeString> r;
    TZvKeyDescriptions* d = P.KeysDefinition()->GetKeyDescriptions();
    for (int i = 0; i < d->Count(); ++i) r.push_back(d->GetItem(i).fName);
    return r;
  };
  // In the first case the given Jmeno and Nic are followed by Kod, which is flagged as default,
  // and Int, which is internal; that is the list seen. The custom names Datum and Zadny are added
  // after that. Nic and Zadny are unknown to the class and drop out, which leaves Jmeno, Kod, Int,
  // Datum, and the unknown default Bogus becomes Jmeno.
  struct Case {
    std::vector<UnicodeString> Given, Custom;
    UnicodeString DefaultKey;
    std::vector<UnicodeString> Keys;
    UnicodeString Seen, DefaultAfter;
  } cases[] = {
      // Unknown names go; an unknown default key becomes the first key
      // that is not internal.
      {{u"Jmeno", u"Nic"}, {u"Datum", u"Zadny"}, u"Bogus", {u"Jmeno", u"Kod", u"Int", u"Datum"},
       u"Jmeno,Nic,Kod,Int", u"Jmeno"},
      // A known default key is appended and stays.
      {{}, {}, u"Datum", {u"Kod", u"Int", u"Datum"}, u"Kod,Int", u"Datum"},
      // A given default key is not proposed again.
      {{u"Datum", u"Kod"}, {}, u"Kod", {u"Datum", u"Kod", u"Int"}, u"Datum,Kod,Int", u"Kod"},
  };
  for (const Case& c : cases) {
    TZvMonikerPackage p;
    p.ObjectSpace = IRef<IZvObjectSpace>(space);
    TStringList given;
    for (const UnicodeString& n : c.Given) given.Add(n);
    IRef<TOdsCustomKeys> custom = MakeObj<TOdsCustomKeys>();
    custom->Extra = c.Custom;
    UnicodeString defaultKey = c.DefaultKey;
    // The default key is passed by reference: it is both a wish and an answer. A name the class
    // does not know comes back replaced, so the caller has to go on with the returned one.
    p.SetDefaultKeysDefinition(kTestFirmClass, &given, defaultKey, IRef<IZvMonikerPackageCustomKeys>(custom));
    EXPECT_EQ(custom->Seen, c.Seen) << U8(c.DefaultKey);
    EXPECT_EQ(names(p), c.Keys) << U8(c.DefaultKey);
    EXPECT_EQ(defaultKey, c.DefaultAfter);
  }
  // Every key internal: the default key stays as it was.
  IRef<TZvStructure> internal = MakeObj<TZvStructure>();
  internal->RegisterKey(OdsKey(u"Int", u"Name", ZvKeyFlags({kfInternal})));
  space->Proto->Keys = IRef<IZvKeysStructure>(internal);
  TZvMonikerPackage p;
  p.ObjectSpace = IRef<IZvObjectSpace>(space);
  UnicodeString defaultKey = u"Nic";
  p.SetDefaultKeysDefinition(kTestFirmClass, nullptr, defaultKey,
                             IRef<IZvMonikerPackageCustomKeys>(MakeObj<TOdsCustomKeys>()));
  EXPECT_EQ(names(p), (std::vector<UnicodeString>{u"Int"}));
  EXPECT_EQ(defaultKey, u"Nic");
  EXPECT_NE(RaisedMessage([&] { p.SetDefaultKeysDefinition(kTestFirmClass, nullptr, defaultKey, nullptr); })
                .find(u"Assertion failure"),
            UnicodeString::npos);
}

// Rig monikers of the given identifiers in a package, shown by a package data
// set with the text field NAME.
struct TPrefetchView {
  // The collection is filled directly and the data set is never opened. The tests can so call the
  // read-ahead themselves without rows having been fetched by an opening.
  TPrefetchView(TPackageRig& ARig, std::initializer_list<const char16_t*> AOIDs,
                std::initializer_list<const char16_t*> AFields = {u"NAME"})
      : ds(nullptr) {
    package.BusinessObjectCLSID = ARig.firm;
    package.ObjectSpace = IRef<IZvObjectSpace>(ARig.space);
    for (const char16_t* oid : AOIDs) {
      monikers.push_back(MakeObj<TPackageRigMoniker>(ARig.firm, oid));
      package.Add(IRef<IZvBusinessMoniker>(monikers.back()));
    }
    for (const char16_t* field : AFields) {
      auto* f = new TWideStringField(&ds);
      f->SetFieldName(field);
      f->SetSize(20);
      f->SetDataSet(&ds);
    }
    ds.SetPackage(&package);
    // A reference of its own for the event, so the handler does not depend on the rig that was
    // passed in.
    IRef<TTestEntitySpace> space = ARig.space;
    ds.SetOnGetObjectSpace([space](TObject*) { return IRef<IZvObjectSpace>(space); });
    collection = dynamic_cast<TZvCustPackageDataCollection*>(ds.Collection().get());
    if (collection) package.FillCollection(collection);
  }
  UnicodeString Name(size_t AIndex) const { return NameOf(monikers[AIndex]->Values); }
  // Reads the column from the loaded row, finding it by name in the row's structure. The values
  // must have been read before; a moniker not yet loaded has none.
  static UnicodeString NameOf(const IRef<IEntityValues>& AValues) {
    TZvRowBuffer* row = AValues->GetBuffer()->Get();
    return row->GetStrData(row->Structure().FindField(u"NAME"));
  }
  // Declared before the data set, so that it is destroyed after it; the data set only points to
  // the package.
  TZvMonikerPackage package;
  std::vector<IRef<TPackageRigMoniker>> monikers;
  TZvPackageDataSet ds;
  TZvCustPackageDataCollection* collection = nullptr;
};

const char16_t* const kThreeFirms =
    u"create table FIRMS(ID VARCHAR(10), NAME VARCHAR(20));"
    u"insert into FIRMS values('0000000001', 'Alfa');"
    u"insert into FIRMS values('0000000002', 'Beta');"
    u"insert into FIRMS values('0000000003', 'Gama');";

// The rows of a package read ahead from a SQLite table of the test backend.
TEST(PackagePrefetch, APageOfMonikersIsLoadedInOneBatchWithTheirEntityValues) {
  TPackageRig rig(kThreeFirms);
  TPrefetchView view(rig, {u"0000000001", u"0000000002", u"0000000003"});
  ASSERT_NE(view.collection, nullptr);
  ASSERT_EQ(view.collection->GetCount(), 3);

  // Building the view may already have sent commands, so only the difference counts. Three firms
  // have to cost one more command, a single batch, and not one each.
  const size_t before = rig.backend->Commands().size();
  view.collection->Prefetch(0, PrefetchNext);
  const std::vector<UnicodeString> sent = rig.backend->Commands();
  ASSERT_EQ(sent.size(), before + 1);
  EXPECT_EQ(sent.back(), u"TBatchCmd");
  const char16_t* names[] = {u"Alfa", u"Beta", u"Gama"};
  for (size_t i = 0; i < view.monikers.size(); ++i) {
    ASSERT_NE(view.monikers[i]->Values, nullptr) << i;
    EXPECT_EQ(view.monikers[i]->Sets, 1);
    EXPECT_EQ(view.Name(i), names[i]);
  }
  // Read ahead once: the next pass sends nothing.
  view.collection->Prefetch(0, PrefetchNext);
  EXPECT_EQ(rig.backend->Commands().size(), before + 1);
}

// The session remembers what it sent with caching; a page read ahead later in
// the same session (another data set, or the same rows again) gets the firms
// whole again instead of "Objekt nenalezen".
TEST(PackagePrefetch, APageReadAgainInTheSameSessionGetsItsEntityValues) {
  TPackageRig rig(
      u"create table FIRMS(ID VARCHAR(10), NAME VARCHAR(20));"
      u"insert into FIRMS values('0000000001', 'Alfa');"
      u"insert into FIRMS values('0000000002', 'Beta');");
  const char16_t* names[] = {u"Alfa", u"Beta"};
  // Each pass builds a new view, so its monikers start without values, while the rig and with it
  // the session remain. The second pass therefore asks for rows the session has already sent.
  for (int pass = 0; pass < 2; ++pass) {
    TPrefetchView view(rig, {u"0000000001", u"0000000002"});
    ASSERT_NE(view.collection, nullptr);
    view.collection->Prefetch(0, PrefetchNext);
    for (size_t i = 0; i < view.monikers.size(); ++i) {
      ASSERT_NE(view.monikers[i]->Values, nullptr) << pass << " " << i;
      EXPECT_EQ(view.Name(i), names[i]) << pass;
    }
  }
}

// A firm's parent that an earlier page already read comes again with the firm,
// where the firm came without it and nothing said so.
TEST(PackagePrefetch, AReferencedFirmReadByAnEarlierPageComesWithItsFirm) {
  TPackageRig rig(
      u"create table FIRMS(ID VARCHAR(10), NAME VARCHAR(20), PARENT VARCHAR(10));"
      u"insert into FIRMS values('0000000001', 'Alfa', '0000000002');"
      u"insert into FIRMS values('0000000002', 'Beta', '');"
      u"insert into FIRMS values('0000000003', 'Gama', '0000000002');");
  AddTestField(rig.firm, 1, u"PARENT", ZvFieldKinds({fkPersistent, fkObjectLink}), rig.firm);
  AddTestField(rig.firm, 2, u"NAME", ZvFieldKinds({fkPersistent}));
  // Firm 1 and firm 3 have the same parent, firm 2. The first page reads the parent, the second
  // one asks for it again in the same session and must get it whole.
  for (const char16_t* oid : {u"0000000001", u"0000000003"}) {
    // The field "PARENT.NAME" is what makes the read-ahead bring the parent along; with NAME alone
    // there would be nothing to fetch through the link.
    TPrefetchView view(rig, {oid}, {u"NAME", u"PARENT.NAME"});
    ASSERT_NE(view.collection, nullptr);
    view.collection->Prefetch(0, PrefetchNext);
    ASSERT_NE(view.monikers[0]->Values, nullptr) << S8(oid);
    TVec<TEntityValuesField> fields = view.monikers[0]->Values->GetFields();
    // One linked object is expected beside the firm's own values, the parent, and it must really
    // hold values and not merely be announced.
    ASSERT_EQ(fields.GetCount(), 1) << S8(oid);
    ASSERT_TRUE(fields.GetItem(0).fValues.GetIsJust()) << S8(oid);
    EXPECT_EQ(TPrefetchView::NameOf(fields.GetItem(0).fValues.Value()), u"Beta") << S8(oid);
  }
}

// A row another user deleted fails the batch of its page: the other rows of
// the page are read all the same, and only a move to the deleted row itself
// fails, in Czech, naming that row.
TEST(PackagePrefetch, ARowDeletedMeanwhileFailsOnlyTheMoveToIt) {
  TPackageRig rig(kThreeFirms);
  TPrefetchView view(rig, {u"0000000001", u"0000000002", u"0000000003"});
  ASSERT_NE(view.collection, nullptr);
  // Deleted straight in the session's database after the package was filled, so the package still
  // holds a moniker for a row that is gone.
  rig.backend->Session(rig.connection->SessionItem.SessionID)->SQL->Exec(u"delete from FIRMS where ID = '0000000002';");
  // Row 0 is the one being moved to, and it exists, so this call must not fail although its page
  // contains the missing row. That row is simply left without values.
  view.collection->Prefetch(0, PrefetchNext);
  ASSERT_NE(view.monikers[0]->Values, nullptr);
  EXPECT_EQ(view.Name(0), u"Alfa");
  EXPECT_EQ(view.monikers[1]->Values, nullptr);
  ASSERT_NE(view.monikers[2]->Values, nullptr);
  EXPECT_EQ(view.Name(2), u"Gama");
  // Now the missing row itself is the target. Only at this point may the error appear.
  const UnicodeString failure = RaisedMessage([&] { view.collection->Prefetch(1, PrefetchNext); });
  EXPECT_NE(failure.find(u"Objekt nenalezen"), UnicodeString::npos) << S8(failure);
  EXPECT_NE(failure.find(u"0000000002"), UnicodeString::npos) << S8(failure);
}

TEST_F(PackageDataSet, TheCompactDataSetOwnsItsPackageAndTakesItsKeysByName) {
  TZvCompactDataSet ds(nullptr);
  ds.SetBusinessObjectCLSID(ZRLGuid::Pack(kTestFirmClass));
  auto* f = new TWideStringField(&ds);
  f->SetFieldName(u"Name");
  f->SetSize(20);
  f->SetDataSet(&ds);
  TStringList keyNames;
  keyNames.Add(u"Kod");
  ds.SetKeyNames(keyNames);
  EXPECT_EQ(ds.MaxMonikers(), 200);
  ds.SetMinMonikers(10);
  EXPECT_EQ(ds.GetPackage()->MinMonikers, 10);
  // A failed opening leaves the data set closed, so the object space can be set and Open tried
  // again.
  EXPECT_RAISES(ds.Open(), Exception, SZvObjectSpaceNotAssigned);
  ds.SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(space); });
  ds.SetOnGetBusinessObject(package.OnGetBusinessObject);
  // Only the identifier is added; the firm behind it comes from the event set above, on demand.
  ds.GetPackage()->Add(u"AAAA000101");
  ds.SetAutoFill(true);
  ds.Open();
  TZvKeyDescriptions* keys = ds.GetPackage()->KeysDefinition()->GetKeyDescriptions();
  // The class has six keys, but the package takes only the one that was named.
  ASSERT_EQ(keys->Count(), 1);
  EXPECT_EQ(keys->GetItem(0).fName, u"Kod");
  EXPECT_EQ(ds.FieldByName(u"Name")->AsString(), u"Beta");
  EXPECT_RAISES(ds.SetKeyNames(keyNames), EDatabaseError, u"Cannot perform this operation on an open dataset");
}


// ---------------------------------------------------------------------------
// The compact dynamic-SQL data set

// An order link of the fake statement: its settings as fields.
class TOdsOrderLink : public TInterfacedObject, public virtual IZvOrderLink {
 public:
  explicit TOdsOrderLink(UnicodeString AID) : ID(std::move(AID)) {}
  void WriteData(TZvWriter&) override {}
  void ReadData(TZvReader&) override {}
  void SaveToParam(TZvParameter*) override {}
  void LoadFromParam(TZvParameter*) override {}
  void SaveToString(UnicodeString&) override {}
  void LoadFromString(const UnicodeString&) override {}
  void Clear() override {}
  void Assign(const IRef<IZvOrderLink>&) override {}
  // A link takes part in the sorting exactly when its kind is not okNone; the tests read Kind
  // directly for the same purpose.
  bool GetUsed() override { return Kind != okNone; }
  TZvOrderKind GetUsedKind() override { return Kind; }
  void SetUsedKind(TZvOrderKind Value) override { Kind = Value; }
  UnicodeString GetID() override { return ID; }
  int32_t GetDataSetIndex() override { return 0; }
  int32_t GetOrder() override { return Order; }
  void SetOrder(int32_t Value) override { Order = Value; }
  UnicodeString GetCaption() override { return ID; }
  UnicodeString GetSQL() override { return {}; }
  bool GetHidden() override { return false; }
  UnicodeString GetTemporarySortFieldName() override { return Temporary; }
  void SetTemporarySortFieldName(const UnicodeString& Value) override { Temporary = Value; }
  UnicodeString GetFinalSQL() override { return {}; }
  UnicodeString GetFinalSQL(TZvOrderKind) override { return {}; }
  UnicodeString ID, Temporary;
  // Kind and Order start with values that no cleared link has. A test that finds okNone and -1
  // thus knows that the sorter really reset the link.
  TZvOrderKind Kind = okAscending;
  int32_t Order = 5;
};

// A statement that prefers object-key sorting, with order links Name, Code
// and ORD_TITLE and a "MAIN" data set describing the field Kod.
class TOdsDynSQL : public TZvDynamicSQLStub {
 public:
  TOdsDynSQL() {
    Main.SetDataPointer(&MainDesc);
    MainDesc.Name = u"MAIN";
    // Only Kod is described. A search key whose field is missing here, such as TitleKey, is not
    // available for sorting by object key in this statement.
    MainDesc.NewField()->FieldName = u"Kod";
    for (const char16_t* id : {u"Name", u"Code", u"ORD_TITLE"}) Orders.push_back(MakeObj<TOdsOrderLink>(id));
  }
  bool GetSortedByObjectKey() override { return SortedByKey; }
  void SetSortedbyObjectKey(bool AValue) override { SortedByKey = AValue; }
  void SetSortObjectKeyName(const UnicodeString& AValue) override { KeyName = AValue; }
  TZvCustomDataSet* DataSetByName(const UnicodeString& AName) override { return AName == u"MAIN" ? &Main : nullptr; }
  bool SupportsObjectKeySorting() override { return true; }
  bool GetPreferSortedByObjectKey() override { return true; }
  int32_t GetOrderCount() override { return static_cast<int32_t>(Orders.size()); }
  IRef<IZvOrderLink> GetOrders(int32_t AnIndex) override { return IRef<IZvOrderLink>(Orders.at(AnIndex)); }
  TOdsOrderLink* Link(const char16_t* AID) {
    for (auto& l : Orders)
      if (l->ID == AID) return l.get();
    return nullptr;
  }

  bool SortedByKey = false;
  UnicodeString KeyName;
  TZvRawDataSet Main{nullptr};
  TZvDynamicSQLDatasetDesc MainDesc;
  std::vector<IRef<TOdsOrderLink>> Orders;
};

class TOdsDynFactory : public TZvDynamicSQLDataSetFactory {
 public:
  using TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory;
  // Never used to make a data set here: the fixture constructs it itself and passes the factory
  // only for the statement.
  TZvCustomDataSet* CreateDataset() override { return nullptr; }
};

// The package fixture with search keys Kod (Code) and TitleKey (Name).
class DynSQLCompactDataSet : public PackageDataSet {
 protected:
  void SetUp() override {
    PackageDataSet::SetUp();
    IRef<TZvStructure> keys = MakeObj<TZvStructure>();
    keys->RegisterKey(OdsKey(u"Kod", u"Code", ZvKeyFlags({kfForSearch})));
    keys->RegisterKey(OdsKey(u"TitleKey", u"Name", ZvKeyFlags({kfForSearch})));
    // Replaces the keys of the package fixture. Both are flagged for search, so it is the
    // statement's description, not the flag, that separates Kod from TitleKey.
    space->Proto->Keys = IRef<IZvKeysStructure>(keys);
    ds = std::make_unique<TZvDynSQLCompactDataSet>(nullptr, &factory);
    ds->SetBusinessObjectCLSID(ZRLGuid::Pack(kTestFirmClass));
    auto* f = new TWideStringField(ds.get());
    f->SetFieldName(u"Name");
    f->SetSize(20);
    f->SetDataSet(ds.get());
    TStringList names;
    names.Add(u"Kod");
    ds->SetKeyNames(names);
    ds->SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(space); });
    // The package is filled anew on opening, in the order of the identifiers, because the firms
    // come from a map.
    ds->OnOpen = [this](TZvCustomDataSet*) {
      for (const auto& [oid, firm] : firms) ds->GetPackage()->Add(firm->CreateMoniker());
    };
    ds->SetAutoFill(true);
    ds->Open();
  }
  void TearDown() override {
    // The data set holds the address of the factory and goes before the rest of the fixture.
    ds.reset();
    PackageDataSet::TearDown();
  }
  // The order of the items is the order of precedence in sorting.
  IRef<IZRLFieldsSortCrate> Crate(std::initializer_list<std::pair<const char16_t*, TZRLDatasetSorting>> AItems) {
    IRef<IZRLFieldsSortCrate> c = TZRLFieldsSortCrate::New();
    for (auto [n, t] : AItems) c->Add(n, t, u"");
    return c;
  }

  IRef<TOdsDynSQL> sql = MakeObj<TOdsDynSQL>();
  TOdsDynFactory factory{[this] { return IRef<IZvDynamicSQL>(sql); }};
  std::unique_ptr<TZvDynSQLCompactDataSet> ds;
};

TEST_F(DynSQLCompactDataSet, OneSearchKeyFieldSortsByTheKeyAndClearsTheOrderLinks) {
  std::vector<TObject*> senders;
  ds->SetOnAfterSort([&](TObject* S) { senders.push_back(S); });
  EXPECT_EQ(ds->DynSQL().get(), static_cast<IZvDynamicSQL*>(sql.get()));
  EXPECT_TRUE(ds->CanSortField(u"Code"));
  ASSERT_TRUE(ds->SortData(Crate({{u"Code", dssAscending}})));
  EXPECT_TRUE(sql->SortedByKey);
  EXPECT_EQ(sql->KeyName, u"Kod");
  EXPECT_EQ(Rows(*ds), (std::vector<UnicodeString>{u"Gama", u"Beta", u"Alfa"}));
  // Sorting by the object key and sorting by the statement exclude each other, so all links are
  // switched off, also those whose field was not asked for.
  for (auto& l : sql->Orders) {
    EXPECT_EQ(l->Kind, okNone);
    EXPECT_EQ(l->Order, -1);
  }
  ASSERT_EQ(senders.size(), 1u);
  // Here the sender of the event is the sorter, whereas the plain package data set names itself.
  EXPECT_NE(dynamic_cast<TZvDynSQLCompactDataSet::TZvSorter*>(senders[0]), nullptr);
  // TitleKey's field is not in the MAIN description: no key for Name, but
  // its order link still sorts it.
  EXPECT_TRUE(ds->CanSortField(u"Name"));
  EXPECT_FALSE(ds->CanSortField(u"Nothing"));
}

TEST_F(DynSQLCompactDataSet, TwoFieldsGoToTheOrderLinksAndAnUnmatchedFieldAnswersFalse) {
  // Two fields cannot go to an object key, so the links take over. Their Order is the position in
  // the request, 0 for Code and 1 for Name, and the grid's field name is kept beside it.
  ASSERT_TRUE(ds->SortData(Crate({{u"Code", dssDescending}, {u"Name", dssAscending}})));
  EXPECT_FALSE(sql->SortedByKey);
  EXPECT_EQ(sql->Link(u"Code")->Kind, okDescending);
  EXPECT_EQ(sql->Link(u"Code")->Order, 0);
  EXPECT_EQ(sql->Link(u"Code")->Temporary, u"Code");
  EXPECT_EQ(sql->Link(u"Name")->Kind, okAscending);
  EXPECT_EQ(sql->Link(u"Name")->Order, 1);
  EXPECT_EQ(sql->Link(u"ORD_TITLE")->Kind, okNone);
  // The sorting items come back from the links in the statement's order.
  ds->Sorter()->ActualizeSortingInfo();
  ASSERT_EQ(ds->GetSortingItemsCount(), 2);
  // The items follow the order in which the statement lists its links, not the precedence: Name
  // comes first although Code has order 0.
  EXPECT_EQ(ds->GetSortingItems(0)->GetName(), u"Name");
  EXPECT_EQ(ds->GetSortingItems(1)->GetSortingType(), dssDescending);
  // False does not mean that nothing happened. Name is already set to descending when Nothing
  // finds no link, and Code from the earlier sort has been cleared.
  EXPECT_FALSE(ds->SortData(Crate({{u"Name", dssDescending}, {u"Nothing", dssAscending}})));
  EXPECT_EQ(sql->Link(u"Name")->Kind, okDescending);  // set before the miss
  EXPECT_EQ(sql->Link(u"Code")->Kind, okNone);
}

TEST_F(DynSQLCompactDataSet, AMappingLineTiesAGridFieldToALinkElseTheLegacyRuleMatches) {
  // The link's identifier is found regardless of case: "ord_title" is the link ORD_TITLE.
  ds->Mappings()->Add(u"Title=ord_title");
  ASSERT_TRUE(ds->SortData(Crate({{u"Title", dssAscending}, {u"Code_ID", dssAscending}})));
  EXPECT_EQ(sql->Link(u"ORD_TITLE")->Kind, okAscending);
  EXPECT_EQ(sql->Link(u"ORD_TITLE")->Temporary, u"Title");
  EXPECT_EQ(sql->Link(u"Code")->Order, 1);  // Code_ID is Code by the legacy rule
  ds->Mappings()->Clear();
  ds->Mappings()->Add(u"Name=ORD_TITLE");
  IRef<TZvDynSQLCompactDataSet::TZvSorter> sorter = MakeObj<TZvDynSQLCompactDataSet::TZvSorter>(ds.get());
  // Once a field has a mapping line it is tied to that link alone, even if another link has
  // exactly the field's name. Fields without a line go on by the usual rule.
  EXPECT_FALSE(sorter->MatchesOrderLink(u"Name", u"Name"));  // the line decides, not the rule
  EXPECT_TRUE(sorter->MatchesOrderLink(u"Code", u"Code"));
}

}  // namespace

// ---------------------------------------------------------------------------
// The rows data set

namespace {

// The rows of a header object: new rows are test firms bound to monikers.
class TOdsRowsColl : public TOdsRows {
 public:
  // The collection makes the object, calls New on it and keeps it at once, still without a
  // prefill. The new row is thus part of the header before it is posted, and a cancelled insert
  // has to take it out again.
  IRef<IZvBusinessObject> AddNewObject() override {
    IRef<TOdsFirm> f = MakeObj<TOdsFirm>();
    f->New();
    Rows.push_back(MakeObj<TOdsMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(f)));
    return IRef<IZvBusinessObject>(f);
  }
  // Compares the objects by address, not by identifier, so it also finds a new object that was
  // never stored; -1 means it is not in the rows.
  int32_t IndexOfObject(const IRef<IZvBusinessObject>& AObject) override {
    for (size_t i = 0; i < Rows.size(); ++i)
      if (Rows[i]->Object.get() == AObject.get()) return static_cast<int32_t>(i);
    return -1;
  }
  void Remove(int32_t AIndex) override { Rows.erase(Rows.begin() + AIndex); }
  UnicodeString GetOID(int32_t AIndex) override { return Rows.at(AIndex)->GetOID(); }
  void Add(const IRef<TOdsFirm>& AFirm) {
    Rows.push_back(MakeObj<TOdsMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(AFirm)));
  }
};

// A firm heading rows.
class TOdsHeaderFirm : public TOdsFirm, public virtual IZvDataRowsHeader {
 public:
  IRef<IZvBusinessMonikerCollection> GetRows() override { return IRef<IZvBusinessMonikerCollection>(Rows); }
  IRef<TOdsRowsColl> Rows = MakeObj<TOdsRowsColl>();
};

// The OID of row n of a header: "H1R0000002".
UnicodeString OdsRowOID(const UnicodeString& AHeader, int ARow) { return AHeader + Format(u"R%.7d", {ARow}); }

// Rows are numbered from 1, which lets a test compute the identifier of any row from the header's.
IRef<TOdsHeaderFirm> OdsHeader(const UnicodeString& AOID, std::initializer_list<const char16_t*> ARows) {
  IRef<TOdsHeaderFirm> h = MakeObj<TOdsHeaderFirm>();
  h->LoadedOID = AOID;
  h->SetName(u"Hlavička " + AOID);
  h->SetStateForTest(0);
  int n = 0;
  for (const char16_t* r : ARows) h->Rows->Add(OdsFirm(OdsRowOID(AOID, ++n), r));
  return h;
}

class RowsDataSet : public ObjectDataSetFilled {
 protected:
  void SetUp() override {
    ObjectDataSetFilled::SetUp();
    first = OdsHeader(u"H1", {u"Alfa", u"Beta"});
    second = OdsHeader(u"H2", {u"Gama"});
    header = std::make_unique<TOdsDataSet>(space, std::vector<IRef<TOdsFirm>>{first, second});
    // Header values go into the object at once and are announced to the rows at once, without
    // waiting for the header's post.
    header->SetForcedFieldUpdates(true);
    AddNameAndCode(header.get());
    header->OnAfterUpdateFields = [this](TObject*) { ++headerUpdates; };
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(header.get());
    rows = std::make_unique<TZvNotPositionedRowsObjectDataSet>(nullptr);
    rows->SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(fspace); });
    rows->SetBusinessObjectCLSID(ZRLGuid::Pack(kTestFirmClass));
    AddNameAndCode(rows.get());
  }
  void TearDown() override {
    // Taken down from the dependent end: the rows listen to the source, and the source to the
    // header.
    rows.reset();
    source.reset();
    header.reset();
    ObjectDataSetFilled::TearDown();
  }
  // Header open on its first firm, the rows bound and open.
  void OpenBoth() {
    header->Open();
    rows->SetHeaderSource(source.get());
    rows->Open();
  }
  std::vector<UnicodeString> RowNames() {
    std::vector<UnicodeString> r;
    for (rows->First(); !rows->Eof(); rows->Next()) r.push_back(rows->FieldByName(u"Name")->AsString());
    return r;
  }
  TOdsFirm* RowFirm(TOdsHeaderFirm* AHeader, int AIndex) {
    return dynamic_cast<TOdsFirm*>(AHeader->Rows->Rows.at(AIndex)->Object.get());
  }

  IRef<TOdsHeaderFirm> first, second;
  std::unique_ptr<TOdsDataSet> header;
  std::unique_ptr<TDataSource> source;
  std::unique_ptr<TZvNotPositionedRowsObjectDataSet> rows;
  int headerUpdates = 0;
};

TEST_F(RowsDataSet, RowsFollowTheHeadersCurrentObjectAndItsRowsCollection) {
  std::vector<UnicodeString> events;
  rows->HeaderDatasetAfterSet = [&](TDataSet* D) { events.push_back(u"after " + D->Name()); };
  rows->HeaderDatasetBeforeSet = [&](TDataSet* D) { events.push_back(u"before " + D->Name()); };
  header->SetName(u"Hlavicka");
  // Without a header the rows cannot be had.
  ZvTestExpectError([&] { rows->Open(); }, ZvErrNotAssignedHeaderDataSet, u"NotAssignedHeaderDataSet");
  EXPECT_EQ(rows->State(), dsInactive);
  // Bound when the link turns active.
  rows->SetHeaderSource(source.get());
  EXPECT_EQ(rows->HeaderDataSet(), nullptr);
  header->Open();
  EXPECT_EQ(rows->HeaderDataSet(), header.get());
  EXPECT_EQ(events, (std::vector<UnicodeString>{u"after Hlavicka"}));
  // Rows deleted, marked or refused do not show.
  RowFirm(first.get(), 1)->SetStateForTest(1u << osMarkForDelete);
  first->Rows->Add(OdsFirm(OdsRowOID(u"H1", 3), u"Smazaná"));
  RowFirm(first.get(), 2)->SetStateForTest(1u << osDeleted);
  first->Rows->Add(OdsFirm(OdsRowOID(u"H1", 4), u"Vyřazená"));
  first->Rows->Add(OdsFirm(OdsRowOID(u"H1", 5), u"Delta"));
  rows->OnFilterRowEvent = [](const IRef<IZvBusinessMoniker>& R, bool& A) {
    A = R->GetBusinessObject()->GetDisplayName() != u"Vyřazená";
  };
  rows->Open();
  // Five rows are in the collection by now. Beta is marked, Smazaná is deleted and Vyřazená is
  // refused by the filter, so two remain.
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Alfa", u"Delta"}));
  // The rows' own monikers, not new ones.
  EXPECT_EQ(rows->GetCollection()->GetMonikerItem(0)->GetMoniker().get(),
            static_cast<IZvBusinessMoniker*>(first->Rows->Rows[0].get()));
  EXPECT_EQ(factory->Made, 0);
  // Another header record: the rows are read again.
  header->Next();
  // Asks the linked data sets to read again right now, so the expectation does not depend on when
  // a move of the header would do it.
  header->RefreshLinkedDataSets();
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Gama"}));
  // The event's collection goes first.
  IRef<TOdsRowsColl> other = MakeObj<TOdsRowsColl>();
  other->Add(OdsFirm(u"XXXX000001", u"Jiná"));
  rows->OnGetRowsCollection = [&](const IRef<IZvBusinessObject>&) { return IRef<IZvBusinessMonikerCollection>(other); };
  rows->Close();
  rows->Open();
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Jiná"}));
  // A header without a current object opens the rows empty.
  rows->OnGetRowsCollection = nullptr;
  rows->Close();
  header->Close();
  // The header reads this list on opening, so the next Open gives it no row and therefore no
  // current object.
  header->Firms.clear();
  header->Open();
  rows->Open();
  EXPECT_EQ(rows->RecordCount(), 0);
  EXPECT_TRUE(rows->Eof());
  // A new header source lets the old header go.
  TOdsDataSet plain(space);
  plain.SetName(u"Jina");
  TDataSource plainSource(nullptr);
  plainSource.SetDataSet(&plain);
  rows->Close();
  plain.Open();
  rows->SetHeaderSource(&plainSource);
  EXPECT_EQ(rows->HeaderDataSet(), &plain);
  // The old header is announced before it is let go and the new one after it is set. The first
  // binding had nothing to let go, so it made only one entry.
  EXPECT_EQ(events, (std::vector<UnicodeString>{u"after Hlavicka", u"before Hlavicka", u"after Jina"}));
  // The local source and header are destroyed at the end of the test, while the rows live on in
  // the fixture; they are unbound before that.
  rows->SetHeaderSource(nullptr);
}

TEST_F(RowsDataSet, EditingARowPutsTheHeaderIntoEditAndTheHeadersPostPostsTheRow) {
  OpenBoth();
  ASSERT_EQ(header->State(), dsBrowse);
  // A change to a row is a change to the header's document, so the header has to be in edit and
  // modified too, or its own post would have nothing to save.
  rows->Edit();
  rows->FieldByName(u"Name")->SetAsString(u"Alfa 2");
  EXPECT_EQ(rows->State(), dsEdit);
  EXPECT_EQ(header->State(), dsEdit);
  EXPECT_TRUE(header->Modified());
  // The row's soft validation fails: posted by the header, nothing is asked.
  TOdsFirm* row = RowFirm(first.get(), 0);
  row->ErrorMsg = u"Kontrola kódu";
  row->ErrorField = u"Code";
  row->SoftOnly = true;
  // The header's post first posts the open row. The soft check is suppressed for that one post,
  // and the option that does it must be off again afterwards, or later posts of the row would stay
  // silent as well.
  header->Post();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(rows->State(), dsBrowse);
  EXPECT_EQ(row->Name(), u"Alfa 2");
  EXPECT_EQ(row->Saves, 1);
  EXPECT_FALSE(rows->HasOption(doNoSoftValidate));
  EXPECT_GE(headerUpdates, 1);
  // Posted by itself the row asks, with the rows' question.
  rows->Edit();
  rows->FieldByName(u"Name")->SetAsString(u"Alfa 3");
  // The answer has to be queued before Post, because the headless service takes it the moment the
  // question is asked.
  ZvHeadlessDialogs().PushAnswer(mrYes);
  rows->Post();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Text, u"Kontrola kódu\r\nPokračovat?");
  // The header's cancel cancels the row.
  header->Edit();
  rows->Edit();
  rows->FieldByName(u"Name")->SetAsString(u"Zapomenutá");
  header->Cancel();
  EXPECT_EQ(rows->State(), dsBrowse);
  // The cancelled text never reaches the object, which still has the value of the last post.
  EXPECT_EQ(row->Name(), u"Alfa 3");
}

TEST_F(RowsDataSet, ANewRowIsMadeByTheRowsAndCancellingItRemovesAndMarksIt) {
  OpenBoth();
  rows->Append();
  EXPECT_EQ(header->State(), dsEdit);
  ASSERT_EQ(first->Rows->Rows.size(), 3u);
  TOdsFirm* made = RowFirm(first.get(), 2);
  // New was called by the collection and Prefill by the data set. Each is expected once, so the
  // data set must not call New again on an object it got from the rows.
  EXPECT_EQ(made->News, 1);
  EXPECT_EQ(made->Prefills, 1);
  EXPECT_EQ(rows->FieldByName(u"Name")->AsString(), u"Nový");
  // A reference for the test: the cancel removes the row from the collection, and the object has
  // to live on for its state to be read.
  IRef<TOdsFirm> keep(made);
  const int updates = headerUpdates;
  rows->Cancel();
  EXPECT_EQ(first->Rows->Rows.size(), 2u);
  EXPECT_TRUE(keep->GetState() & (1u << osMarkForDelete));
  EXPECT_GT(headerUpdates, updates);
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Alfa", u"Beta"}));
  // Posted, the new row stays in the rows.
  rows->Append();
  rows->FieldByName(u"Name")->SetAsString(u"Nová");
  rows->Post();
  EXPECT_EQ(first->Rows->Rows.size(), 3u);
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Alfa", u"Beta", u"Nová"}));
}

TEST_F(RowsDataSet, DeletingARowOnlyMarksItsObjectAndMayHideMarkedRows) {
  OpenBoth();
  rows->SetRefreshBeforeDelete(false);
  const int updates = headerUpdates;
  // The object is only marked; it is not deleted and stays in the header's collection. The row
  // vanishes because marked rows are not shown.
  rows->Delete();
  TOdsFirm* alfa = RowFirm(first.get(), 0);
  EXPECT_EQ(first->Rows->Rows.size(), 2u);
  EXPECT_TRUE(alfa->GetState() & (1u << osMarkForDelete));
  EXPECT_EQ(alfa->Deletes, 0);
  EXPECT_GT(headerUpdates, updates);
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Beta"}));
  // Hiding: rows the header marked meanwhile go with the deleted one.
  rows->Close();
  // Takes the mark off again, so the reopened data set starts with Alfa, Beta and Gama.
  alfa->SetStateForTest(0);
  first->Rows->Add(OdsFirm(OdsRowOID(u"H1", 3), u"Gama"));
  rows->Open();
  rows->SetHideDeletedDependentRows(true);
  // Marked directly on the object, as a header might do, so the data set still shows the row. The
  // next Delete takes Alfa and, with the setting on, Gama too, and only Beta remains.
  RowFirm(first.get(), 2)->MarkForDelete();
  rows->Delete();
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Beta"}));
  EXPECT_EQ(rows->RecordCount(), 1);
}

TEST_F(RowsDataSet, AHeaderRefreshCancelsTheRowEditAndKeepsTheRowByOID) {
  std::vector<int> codes;
  rows->OnLinkedDatasetNotificationEvent = [&](TZvDataDataSet*, int C) { codes.push_back(C); };
  OpenBoth();
  rows->Next();
  rows->Edit();
  rows->FieldByName(u"Name")->SetAsString(u"Beta 2");
  // The new row at the front moves Beta from index 1 to 2. Going back by position would end on
  // Alfa; going back by identifier finds Beta.
  first->Rows->Rows.insert(first->Rows->Rows.begin(),
                           MakeObj<TOdsMoniker>(kTestFirmClass, IRef<IZvBusinessObject>(OdsFirm(OdsRowOID(u"H1", 0), u"Nula"))));
  header->RefreshLinkedDataSets();
  EXPECT_EQ(codes, (std::vector<int>{1}));
  EXPECT_EQ(rows->State(), dsBrowse);
  EXPECT_EQ(RowFirm(first.get(), 2)->Name(), u"Beta");
  EXPECT_EQ(rows->CurrentObjectOID(), OdsRowOID(u"H1", 2));
  EXPECT_EQ(rows->FieldByName(u"Name")->AsString(), u"Beta");
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Nula", u"Alfa", u"Beta"}));
  // Changed header fields re-read the row's.
  RowFirm(first.get(), 0)->SetName(u"Nula 2");
  rows->First();
  header->Edit();
  header->FieldByName(u"Code")->SetAsString(u"K");
  EXPECT_EQ(codes.back(), 2);
  EXPECT_EQ(rows->FieldByName(u"Name")->AsString(), u"Nula 2");
  header->Cancel();
}

TEST_F(RowsDataSet, TheHeaderLinkComesFromTheClassRegistryAndAFreedHeaderUnbinds) {
  ASSERT_NE(ZvRowsDataSetClassRegistry(), nullptr);
  IRef<IZvHeaderDataLink> link = ZvRowsDataSetClassRegistry()->NewAs<IZvHeaderDataLink>(SZvRowsDataSetHeaderLinkKey);
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->Active());
  EXPECT_EQ(rows->GetSaveAnywayQuestion(), u"Pokračovat?");
  OpenBoth();
  // Sorted by a key: the rows' own sorter tells OnAfterSort.
  int sorted = 0;
  rows->SetOnAfterSort([&](TObject* S) {
    EXPECT_EQ(S, static_cast<TObject*>(rows.get()));
    ++sorted;
  });
  IRef<TZvStructure> keys = MakeObj<TZvStructure>();
  keys->RegisterKey(OdsKey(u"Jmeno", u"Name"));
  fspace->GetDummyObject(kTestFirmClass);
  fspace->Proto->Keys = IRef<IZvKeysStructure>(keys);
  OdsKeys() = CfxKeysDefinitionFactory::New();
  OdsKeys()->GetKeyDescriptions()->Add(*keys->GetKeyDesc(0));
  // The rows are closed and opened again below, so they are read anew with the key definition in
  // place.
  rows->SetKeysDefinition(OdsKeys());
  rows->Close();
  rows->Open();
  EXPECT_TRUE(rows->SortByField(u"Jmeno", dssDescending));
  EXPECT_EQ(RowNames(), (std::vector<UnicodeString>{u"Beta", u"Alfa"}));
  EXPECT_EQ(sorted, 1);
  OdsKeys() = nullptr;
  // The header goes first: the rows forget it and live on.
  header.reset();
  EXPECT_EQ(source->DataSet(), nullptr);
  EXPECT_EQ(rows->HeaderDataSet(), nullptr);
  EXPECT_EQ(rows->State(), dsBrowse);
  rows->Close();
  ZvTestExpectError([&] { rows->Open(); }, ZvErrNotAssignedHeaderDataSet, u"NotAssignedHeaderDataSet");
}

}  // namespace

// ---------------------------------------------------------------------------
// Class registration

namespace {

// A form holding data sets: its children are what it owns.
class TOdsForm : public TComponent {
 public:
  explicit TOdsForm(TComponent* AOwner) : TComponent(AOwner) {}
  // The writer stores the children that this reports. Without it the stream would hold the form
  // alone and none of the data sets.
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }
};

TEST(DataSetClasses, AreKnownByNameMadeWithTheirOwnerAndStreamTheirSettings) {
  TOdsForm owner(nullptr);
  struct Case {
    const char16_t* Name;
    const char16_t* Parent;
  } cases[] = {
      {u"TZvObjectDataSet", u"TZvCustomObjectDataSet"},
      {u"TZvNotPositionedRowsObjectDataSet", u"TZvObjectDataSet"},
      {u"TZvPackageDataSet", u"TZvCustomObjectDataSet"},
      {u"TZvCompactDataSet", u"TZvPackageDataSet"},
      {u"TZvRawDataSet", u"TDataSet"},
      {u"TZALMemoryDataset", u"TDataSet"},
      {u"TZvMemoryDataset", u"TZALMemoryDataset"},
  };
  for (const Case& c : cases) {
    TZvClassRef info = FindClass(c.Name);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->Parent, nullptr);
    EXPECT_EQ(info->Parent->ClassName, c.Parent) << U8(c.Name);
    ASSERT_TRUE(info->CreateOwned) << U8(c.Name);
    // The owner takes the object over, and the class information of the result must be the very
    // one it was made from, not that of a parent class.
    TObject* made = info->CreateOwned(&owner);
    EXPECT_EQ(ZvClassInfoOf(made), info);
    EXPECT_EQ(dynamic_cast<TComponent*>(made)->Owner(), &owner);
  }
  // Made by its statement's factory: known, not made by streams.
  ASSERT_NE(GetClass(u"TZvDynSQLCompactDataSet"), nullptr);
  EXPECT_FALSE(GetClass(u"TZvDynSQLCompactDataSet")->CreateOwned);
  while (owner.ComponentCount() > 0) delete owner.Components(0);

  // Settings through the type information, and through a stream.
  auto* compact = new TZvCompactDataSet(&owner);
  compact->SetName(u"Firmy");
  // Set by property name as text or number, the way a stream or an inspector does it, which also
  // shows that the properties are published under these names.
  ZRLProperty::SetStrProp(compact, u"BusinessObjectCLSID", ZRLGuid::Pack(kTestFirmClass));
  ZRLProperty::SetOrdProp(compact, u"MaxMonikers", 500);
  EXPECT_EQ(compact->MaxMonikers(), 500);
  auto* raw = new TZvRawDataSet(&owner);
  raw->SetName(u"Radky");
  raw->SetMaxCachedRows(5);
  auto* rows = new TZvNotPositionedRowsObjectDataSet(&owner);
  rows->SetName(u"Polozky");
  ZRLProperty::SetBooleanProp(rows, u"HideDeletedDependentRows", true);
  rows->SetRefreshBeforeDelete(false);
  // A static initialised by a function registers the form class once per process, also when the
  // test is repeated.
  static bool formKnown = [] {
    TZvClassBuilder<TOdsForm>(u"TOdsForm", nullptr).Owned();
    return true;
  }();
  (void)formKnown;
  TMemoryStream out;
  TWriter writer(out);
  writer.WriteRootComponent(&owner);
  TMemoryStream in(out.Bytes());
  TReader reader(in);
  TOdsForm copy(nullptr);
  reader.ReadRootComponent(&copy);
  auto* compact2 = dynamic_cast<TZvCompactDataSet*>(copy.FindComponent(u"Firmy"));
  auto* raw2 = dynamic_cast<TZvRawDataSet*>(copy.FindComponent(u"Radky"));
  auto* rows2 = dynamic_cast<TZvNotPositionedRowsObjectDataSet*>(copy.FindComponent(u"Polozky"));
  ASSERT_TRUE(compact2 && raw2 && rows2);
  EXPECT_EQ(compact2->GetBusinessObjectCLSID(), kTestFirmClass);
  EXPECT_EQ(compact2->MaxMonikers(), 500);
  // Never set above, so the reader must leave the default in place; the same holds for
  // AutomaticRecover below.
  EXPECT_EQ(compact2->MinMonikers(), 100);
  EXPECT_EQ(raw2->MaxCachedRows(), 5);
  EXPECT_TRUE(rows2->HideDeletedDependentRows());
  EXPECT_FALSE(rows2->RefreshBeforeDelete());
  EXPECT_TRUE(rows2->AutomaticRecover());

  // A working copy of a compact data set takes its key names.
  TStringList names;
  names.Add(u"Kod");
  compact->SetKeyNames(names);
  TZvCompactDataSet target(nullptr);
  target.ZvAssignDataset(compact);
  EXPECT_EQ(target.KeyNames()->CommaText(), u"Kod");
  EXPECT_EQ(target.GetBusinessObjectCLSID(), kTestFirmClass);
}

}  // namespace

// ---------------------------------------------------------------------------
// The object data set over firms of an object space on the test backend's
// SQLite database

namespace {

// New rows get a moniker the data set can bind to the new object.
class TOdsStoreMonikers : public TTestMonikerMaker {
 public:
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString&) override {
    return IRef<IZvBusinessMoniker>(MakeObj<TOdsMoniker>(AClassID, nullptr));
  }
};

// A data set with the fields Name, Code and Amount over the stored firm
// "0000000107" of the table FIRMA.
class OdsStore : public BusObjFixture {
 protected:
  // Done in the constructor, so the monikers are in place before any SetUp runs.
  OdsStore() { monikers = MakeObj<TOdsStoreMonikers>(); }
  void SetUp() override {
    BusObjFixture::SetUp();
    ZvHeadlessDialogs().Reset();
    // Firms that can take their link and rows when they are read.
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      // Only the firm class is made specially; any other class goes to the fixture's own rule.
      if (ACLSID != kTestFirmClass) return OtherClass(ACLSID);
      IRef<TTestFirm> f = NewFirm();
      f->Links[7] = MakeObj<TBoundMoniker>(kTestFirmClass, nullptr);
      f->Collections[8] = MakeObj<TTestCollection>();
      return IRef<IInterface>(static_cast<IZvBusinessObject*>(f.get()));
    };
    os = OpenFirmSpace();
    ds = std::make_unique<TZvObjectDataSet>(nullptr);
    ds->SetOnGetObjectSpace([this](TObject*) { return IRef<IZvObjectSpace>(os); });
    ds->SetBusinessObjectCLSID(ZRLGuid::Pack(kTestFirmClass));
    for (const char16_t* n : {u"Name", u"Code"}) {
      auto* f = new TWideStringField(ds.get());
      f->SetFieldName(n);
      f->SetSize(20);
      f->SetDataSet(ds.get());
    }
    auto* amount = new TFloatField(ds.get());
    amount->SetFieldName(u"Amount");
    amount->SetDataSet(ds.get());
    // The firm is loaded from the database on each opening, so a reopened data set never shows an
    // object of an earlier one.
    ds->OnOpen = [this](TZvCustomDataSet*) {
      IRef<IZvBusinessObject> bo = os->CreateObject(kTestFirmClass);
      bo->Load(u"0000000107", nullptr);
      ds->AddMoniker(OdsMoniker(bo));
    };
  }
  void TearDown() override {
    ds.reset();
    os = nullptr;
    ZvHeadlessDialogs().Reset();
    BusObjFixture::TearDown();
  }
  // The stored firm as "NAME|CODE|AMOUNT|OBJVERSION".
  UnicodeString Stored() {
    // Asks the database directly, past the object space, so it shows what is really stored and not
    // what an object holds in memory. A missing row answers "(none)".
    TZvSQLite3Statement s(*SQL(os).Database,
                          u"select NAME || '|' || CODE || '|' || AMOUNT || '|' || OBJVERSION from FIRMA"
                          u" where ID = '0000000107'");
    return s.Step() ? s.ColumnText(0) : UnicodeString(u"(none)");
  }
  IRef<TZvObjectSpace> os;
  std::unique_ptr<TZvObjectDataSet> ds;
};

}  // namespace

// Entering edit reloads a row another user changed (or whose refused
// changes were cancelled); the row shows what was reloaded, so the post
// stores the user's change over the database's values, not over the
// values the row showed before.
TEST_F(OdsStore, EnteringEditShowsTheReloadedRowAndThePostKeepsIt) {
  ds->SetForcedRefresh(true);
  ds->Open();
  EXPECT_EQ(ds->FieldByName(u"Name")->AsString(), u"Firma A");
  // Another user's change, made past the object space, with its own step of the version to 4. The
  // object in the data set knows nothing of it until Edit reloads it.
  SQL(os).Exec(u"update FIRMA set NAME = 'Jinde', OBJVERSION = 4 where ID = '0000000107';");
  ds->Edit();
  EXPECT_EQ(ds->FieldByName(u"Name")->AsString(), u"Jinde");
  ds->FieldByName(u"Code")->SetAsString(u"B");
  ds->Post();
  // Jinde is the other user's name, B is the change made here, and the version went from the
  // reloaded 4 to 5. A row still showing the old name would have written "Firma A" back.
  EXPECT_EQ(Stored(), u"Jinde|B|0|5");
}

TEST_F(OdsStore, ACancelledRefusedChangeIsNeverStoredLater) {
  // The database itself refuses negative amounts, so the object passes its own checks and the
  // failure arises only while saving.
  SQL(os).Exec(
      u"create trigger FIRMA_CASTKA before update on FIRMA when new.AMOUNT < 0 "
      u"begin select raise(abort, 'záporná částka'); end;");
  ds->Open();
  ds->Edit();
  ds->FieldByName(u"Amount")->SetAsFloat(-5);
  try {
    ds->Post();
    ADD_FAILURE() << "posted";
  } catch (const Exception& e) {
    EXPECT_NE(UnicodeString(e.Message()).find(u"Záznam nelze uložit."), UnicodeString::npos) << S8(e.Message());
  }
  // Still editable; nothing of the refused change is stored.
  EXPECT_EQ(ds->State(), dsEdit);
  // The version is still 3, so the failed save left no trace, not even a raised version.
  EXPECT_EQ(Stored(), u"Firma A|A|0|3");
  ds->Cancel();
  // The next edit starts from the stored row: its post stores its own
  // change only.
  ds->Edit();
  // The refused -5 must be gone from both the row and the object; if it lingered in the object,
  // the next post would carry it along with the change of Code.
  EXPECT_EQ(ds->FieldByName(u"Amount")->AsFloat(), 0);
  ds->FieldByName(u"Code")->SetAsString(u"C");
  ds->Post();
  // Only Code differs from the stored row, and the version rose by one for the single successful
  // post.
  EXPECT_EQ(Stored(), u"Firma A|C|0|4");
}

// A text longer than its field is cut to the field's size in whole
// characters: an emoji is never stored halved.
TEST_F(OdsStore, ATextCutToItsFieldKeepsWholeCharacters) {
  ds->Open();
  ds->Edit();
  UnicodeString emoji;
  // Each of these emoji takes two UTF-16 units, so ten of them are 20 units.
  for (int i = 0; i < 10; ++i) emoji += u"😀";
  ds->FieldByName(u"Name")->SetAsString(u"a" + emoji);
  // With the "a" the text has 21 units and the field holds 20. A cut at 20 would leave half of the
  // tenth emoji, so nine are kept: 1 + 18 = 19 units, one fewer than would fit.
  const UnicodeString kept = u"a" + emoji.substr(0, 18);
  EXPECT_EQ(ds->FieldByName(u"Name")->AsString(), kept);
  ds->Post();
  EXPECT_EQ(Stored(), kept + u"|A|0|4");
}
