// Moniker items (on a business object), the stand-alone moniker item, the
// sort protocol's base sorters and the data-set helper.
#include <gtest/gtest.h>

#include "BusinessObjectStubs.h"
#include "DataColSupport.h"
#include "ObjectSpaceFixture.h"
#include "RxMemDS.h"
#include "iRc.h"
#include "uDynamicSql.h"
#include "uHelperTDataSet.h"
#include "uKeyDescriptions.h"
#include "uKeysDefinition.h"
#include "uMonikerStandaloneData.h"
#include "uZRLDataSetSorter.h"

namespace {

using TMonLog = std::vector<UnicodeString>;

// Keeps just a transaction flag and logs each transaction call, so a test can check both that a
// transaction ran and where it stood among the object's calls. The log is a borrowed pointer and
// must outlive this object.
class TMonObjectSpace : public TZvObjectSpaceStub {
 public:
  explicit TMonObjectSpace(TMonLog* ALog) : fLog(ALog) {}
  bool GetInTransaction() override { return InTransaction; }
  void StartTransaction(TZvTransactionType) override {
    fLog->push_back(u"StartTransaction");
    InTransaction = true;
  }
  void Commit() override {
    fLog->push_back(u"Commit");
    InTransaction = false;
  }
  void RollBack() override {
    fLog->push_back(u"RollBack");
    InTransaction = false;
  }
  // Open to the tests, which set it to pretend that a transaction is already running.
  bool InTransaction = false;

 private:
  TMonLog* fLog;
};

// A business object with string fields: Values by name, Protected names
// closed by data protection.
class TMonBusinessObject : public TZvBusinessObjectStub,
                           public TZvBusinessDataStub,
                           public virtual IZvBusinessPersistence {
 public:
  explicit TMonBusinessObject(TMonLog* ALog) : fLog(ALog) {}
  TZvBusinessObjectStates GetState() override {
    // Lets a test make the mere question about the state fail, apart from any state value.
    if (FailState) throw Exception(u"state");
    return States;
  }
  int32_t GetVersion() override { return Version; }
  void Invalidate() override { fLog->push_back(u"Invalidate"); }
  bool Validate() override {
    fLog->push_back(u"Validate");
    if (FailValidate) throw Exception(u"validate raised");
    return ValidateResult;
  }
  bool SoftValidate() override {
    fLog->push_back(u"SoftValidate");
    return SoftResult;
  }
  void ClearValidateErrors() override { fLog->push_back(u"ClearValidateErrors"); }
  bool CanDelete() override { return CanDeleteResult; }
  bool SoftDelete() override { return SoftDeleteResult; }
  // The field and the message are fixed, so a test can tell that an answer was taken from the
  // object.
  UnicodeString GetErrorMsg(UnicodeString& ErrorFld) override {
    ErrorFld = u"Name";
    return u"Chyba";
  }
  void Refresh() override { fLog->push_back(u"Refresh"); }
  void Save() override { fLog->push_back(u"Save"); }
  void Delete() override { fLog->push_back(u"Delete"); }

  // Splits off the protected fields. With none protected it returns false and a null AEnabled, and
  // the caller goes on with the full set. Otherwise it returns true and a new set of the open
  // fields: {Name, Salary} with Salary protected gives {Name}. If all are protected, that set is
  // empty but not null.
  bool ExcludeDisabledFields(TZvParameters* AAll, IRef<IRc<TZvParameters>>& AEnabled, bool, bool) override {
    bool any = false;
    // Built before it is known whether it will be needed; it is deleted again when nothing was
    // protected and otherwise handed to the reference-counted holder.
    auto* enabled = new TZvParameters();
    for (int i = 0; i < AAll->Count(); ++i) {
      TZvParameter* p = AAll->GetParam(i);
      if (Protected.count(p->Name()))
        any = true;
      else
        enabled->NewFromDataType(p->GetDataType(), p->Name())->Assign(p);
    }
    if (!any) {
      delete enabled;
      AEnabled = nullptr;
      return false;
    }
    AEnabled = TRc<TZvParameters>::New(enabled);
    return true;
  }
  void GetFieldValues(TZvParameters* AParams, bool) override {
    for (int i = 0; i < AParams->Count(); ++i) {
      TZvParameter* p = AParams->GetParam(i);
      // Raises for a protected name, so a caller that passes an unfiltered set is caught at once.
      // A name without a value is read as an empty text, because the map creates the entry.
      if (Protected.count(p->Name())) throw Exception(u"protected read");
      p->SetAsString(Values[p->Name()]);
    }
  }
  // Writes whatever it is given, with no look at Protected. A protected value that stays unchanged
  // therefore shows that the caller left it out.
  void SetFieldValues(TZvParameters* AParams) override {
    for (int i = 0; i < AParams->Count(); ++i) Values[AParams->GetParam(i)->Name()] = AParams->GetParam(i)->GetAsString();
  }
  // The object's completion, which the item must use: it records the mode.
  void FillValuesFromEnabledFields(TZvParameters* AAll, TZvParameters* AEnabled,
                                   TZvDataProtectionDisabledFieldsFillMode AMode) override {
    FillModes.push_back(AMode);
    for (int i = 0; i < AAll->Count(); ++i) {
      TZvParameter* p = AAll->GetParam(i);
      // An open field takes its value from AEnabled. A closed one is cleared or masked by the
      // mode, and under any other mode, such as dpfmIgnore, keeps what the caller had in it.
      if (TZvParameter* e = AEnabled->ParamByName(p->Name()))
        p->Assign(e);
      else if (AMode == dpfmClear)
        p->ClearData();
      else if (AMode == dpfmAnonymize)
        p->SetAsString(u"*****");
    }
  }
  std::vector<TZvDataProtectionDisabledFieldsFillMode> FillModes;
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return ObjectSpace; }
  TGUID GetPersistCLSID() override { return kFirmClass; }

  TZvBusinessObjectStates States = 0;
  bool FailState = false, FailValidate = false;
  bool ValidateResult = true, SoftResult = true, CanDeleteResult = true, SoftDeleteResult = true;
  int32_t Version = 1;
  std::map<UnicodeString, UnicodeString> Values;
  std::set<UnicodeString> Protected;
  IRef<IZvObjectSpace> ObjectSpace;

 private:
  TMonLog* fLog;
};

// Offers the keys interface besides the moniker's own. Its OID, loaded flag and keys are plain
// fields that a test changes directly, without any notice going to the item or its collection.
class TMonMoniker : public TZvBusinessMonikerStub, public virtual IZvBusinessMonikerKeys {
 public:
  TMonMoniker(UnicodeString AOID, IRef<TMonBusinessObject> AObject) : OID(std::move(AOID)), Object(std::move(AObject)) {}
  UnicodeString GetOID() override { return OID; }
  IRef<IZvBusinessObject> GetBusinessObject() override { return IRef<IZvBusinessObject>(Object); }
  UnicodeString GetDisplayName() override { return u"Moniker " + OID; }
  // A moniker without an object reports an empty state instead of failing.
  TZvBusinessObjectStates GetState() override { return Object ? Object->States : 0; }
  bool IsLoaded() override { return Loaded; }
  bool HasKeys() override { return true; }
  IRef<IZvKeysDefinition> GetKeysDefinition() override { return Definition; }
  void SetKeysDefinition(const IRef<IZvKeysDefinition>& AValue) override { Definition = AValue; }
  void SetKeyValues(TStringList*) override {}
  // The only getter with real data. An index out of range gives "?", which no fixture key equals,
  // so a wrong index shows up in a comparison.
  UnicodeString KeyValue(int32_t AIndex) override { return AIndex >= 0 && AIndex < int(Keys.size()) ? Keys[AIndex] : u"?"; }
  TDateTime KeyValueAsDateTime(int32_t) override { return 0; }
  bool KeyValueAsBoolean(int32_t) override { return false; }
  int32_t KeyValueAsInteger(int32_t) override { return 0; }
  double KeyValueAsFloat(int32_t) override { return 0; }

  UnicodeString OID;
  IRef<TMonBusinessObject> Object;
  bool Loaded = true;
  std::vector<UnicodeString> Keys;
  IRef<IZvKeysDefinition> Definition;
};

// A moniker without keys.
class TMonPlainMoniker : public TZvBusinessMonikerStub {
 public:
  UnicodeString GetOID() override { return u"0000000009"; }
};

// The order of the three keys matters: the fixture's key values "Beta", "20" and "Brno" belong to
// them by position. The name and the expression of the town key differ, which lets the lookups by
// name and by expression be told apart.
IRef<IZvKeysDefinition> MonKeys() {
  IRef<IZvKeysDefinition> d = CfxKeysDefinitionFactory::New();
  const std::tuple<const char16_t*, TZvKeyDataType, const char16_t*> keys[] = {
      {u"Name", ktString, u"NAME"}, {u"Code", ktInteger, u"CODE"}, {u"Town", ktString, u"ADDRESS.TOWN"}};
  for (auto [n, t, e] : keys) {
    TZvBusinessKeyDescRecord r;
    r.fName = n;
    r.DataType = t;
    r.fExpression = e;
    d->GetKeyDescriptions()->Add(r);
  }
  return d;
}

// The order of the members matters. Log comes first because Space and Object take its address, and
// Object comes before Moniker, which holds it. They are destroyed in reverse, so the log outlives
// the fixture's own references to its users.
struct TMonFixture {
  TMonFixture() {
    Object->ObjectSpace = IRef<IZvObjectSpace>(Space);
    Moniker->Definition = MonKeys();
    Moniker->Keys = {u"Beta", u"20", u"Brno"};
  }
  TMonLog Log;
  IRef<TMonObjectSpace> Space = MakeObj<TMonObjectSpace>(&Log);
  IRef<TMonBusinessObject> Object = MakeObj<TMonBusinessObject>(&Log);
  IRef<TMonMoniker> Moniker = MakeObj<TMonMoniker>(u"0000000001", Object);
};

std::unique_ptr<TZvParameters> MonParams(std::initializer_list<const char16_t*> ANames) {
  auto p = std::make_unique<TZvParameters>();
  // The starting text "old" separates a parameter that was cleared from one that was never
  // touched.
  for (auto n : ANames) p->NewFromDataType(dtString, n)->SetAsString(u"old");
  return p;
}

// Records the events its items report.
class TMonCollection : public TZvDataCollection {
 public:
  // Records first and then passes the event on, so the collection behaves as it would without the
  // log.
  void DataItemNotify(TZvDataItem* AItem, TZvDataItemEventType AEvent) override {
    Events.push_back(AEvent);
    TZvDataCollection::DataItemNotify(AItem, AEvent);
  }
  std::vector<TZvDataItemEventType> Events;
};

}  // namespace

TEST(MonikerData, FieldValuesHonourStateAndDataProtection) {
  TMonFixture f;
  TZvMonikerStandaloneData item(IRef<IZvBusinessMoniker>(f.Moniker));
  f.Object->Values = {{u"Name", u"Firma"}, {u"Salary", u"100"}};
  IRef<TTestProfiler> profiler = MakeObj<TTestProfiler>();
  item.SetProfiler2(IRef<IZvProfiler>(profiler), u"");

  auto all = MonParams({u"Name", u"Salary"});
  item.GetFieldValues(all.get());
  EXPECT_EQ(all->GetParam(0)->GetAsString(), u"Firma");
  EXPECT_EQ(all->GetParam(1)->GetAsString(), u"100");

  // From here on a read of Salary has to be left out before it reaches the object, which raises
  // for protected names.
  f.Object->Protected = {u"Salary"};
  auto some = MonParams({u"Name", u"Salary"});
  item.GetFieldValues(some.get());
  EXPECT_EQ(some->GetParam(0)->GetAsString(), u"Firma");
  EXPECT_EQ(some->GetParam(1)->GetAsString(), u"");  // closed: cleared

  // Two reasons for an object not being readable: first the state osInvalid, then a GetState that
  // raises. In both the item swallows the problem and gives an empty value instead of "old".
  for (bool failState : {false, true}) {
    f.Object->States = failState ? 0 : ZvMakeSet<TZvBusinessObjectStates>({osInvalid});
    f.Object->FailState = failState;
    auto none = MonParams({u"Name"});
    item.GetFieldValues(none.get());
    EXPECT_EQ(none->GetParam(0)->GetAsString(), u"") << failState;
  }
  f.Object->FailState = false;
  f.Object->States = 0;

  auto write = MonParams({u"Name", u"Salary"});
  write->GetParam(0)->SetAsString(u"Nova");
  write->GetParam(1)->SetAsString(u"999");
  // Only Name reaches the object. The caller's own parameter keeps 999, so the write does not
  // alter what it was given. Of all the calls here just this one and the read of a closed Salary
  // need the object's completion, hence two recorded modes.
  item.SetFieldValues(write.get());
  EXPECT_EQ(f.Object->Values[u"Name"], u"Nova");
  EXPECT_EQ(f.Object->Values[u"Salary"], u"100");  // closed: not written
  EXPECT_EQ(write->GetParam(1)->GetAsString(), u"999");
  // A read clears what it may not show, a write leaves what it did not write.
  EXPECT_EQ(f.Object->FillModes, (std::vector<TZvDataProtectionDisabledFieldsFillMode>{dpfmClear, dpfmIgnore}));

  EXPECT_EQ(profiler->Calls.front(), u"Enter TZvMonikerStandaloneData GetFieldValues");
  EXPECT_EQ(profiler->Calls.back(), u"Exit TZvMonikerStandaloneData SetFieldValues");
  // Four reads and one write, each with an Enter and an Exit, make ten. The reads of an invalid or
  // failing object are counted too, so their Exit is not skipped.
  EXPECT_EQ(profiler->Calls.size(), 10u);
}

TEST(MonikerData, RefreshOnlyOfLoadedStoredObjects) {
  TMonFixture f;
  TZvMonikerStandaloneData item(IRef<IZvBusinessMoniker>(f.Moniker));
  // An object that is not loaded yet, and below it one that is new, have nothing to refresh: the
  // log stays empty through both calls.
  f.Moniker->Loaded = false;
  item.Refresh();
  f.Moniker->Loaded = true;
  f.Object->States = ZvMakeSet<TZvBusinessObjectStates>({osNew});
  item.Refresh();
  EXPECT_TRUE(f.Log.empty());
  f.Object->States = 0;
  item.Refresh();
  item.Save();
  item.Delete();
  EXPECT_EQ(f.Log, (TMonLog{u"Refresh", u"Save", u"Delete"}));
  // An item without a moniker accepts Refresh and does nothing.
  TZvMonikerStandaloneData none(nullptr);
  none.Refresh();
  EXPECT_EQ(item.GetID(), u"0000000001");
  EXPECT_EQ(item.GetDisplayName(), u"Moniker 0000000001");
}

TEST(MonikerData, ValidateRunsInATransactionOfItsOwnWhenNoneRuns) {
  TMonFixture f;
  TZvMonikerStandaloneData item(IRef<IZvBusinessMoniker>(f.Moniker));
  // Both outputs start at the opposite of the expected result, so the test sees that Validate sets
  // them.
  UnicodeString msg = u"x";
  bool canSave = false;
  EXPECT_EQ(item.Validate(msg, canSave), u"");
  EXPECT_TRUE(canSave);
  EXPECT_EQ(msg, u"");
  // The transaction encloses the whole check, and Invalidate comes before Validate. SoftValidate
  // runs only once Validate has passed.
  EXPECT_EQ(f.Log, (TMonLog{u"StartTransaction", u"Invalidate", u"Validate", u"SoftValidate", u"Commit"}));

  f.Log.clear();
  // A soft failure returns the field and the message but still lets the object be saved.
  f.Object->SoftResult = false;
  EXPECT_EQ(item.Validate(msg, canSave), u"Name");
  EXPECT_EQ(msg, u"Chyba");
  EXPECT_TRUE(canSave);
  EXPECT_EQ(f.Log.back(), u"Commit");  // committed also when it fails

  f.Log.clear();
  // A hard failure forbids the save and ends the check before SoftValidate; the transaction is
  // still committed.
  f.Object->ValidateResult = false;
  item.Validate(msg, canSave);
  EXPECT_FALSE(canSave);
  EXPECT_EQ(f.Log, (TMonLog{u"StartTransaction", u"Invalidate", u"Validate", u"Commit"}));

  f.Log.clear();
  // Inside a running transaction the item neither starts nor commits one, since that is up to
  // whoever opened it. SoftValidate is missing from the log because ValidateResult is still false.
  f.Space->InTransaction = true;
  item.Validate(msg, canSave);
  EXPECT_EQ(f.Log, (TMonLog{u"Invalidate", u"Validate"}));

  f.Log.clear();
  f.Space->InTransaction = false;
  // An exception rolls back the item's own transaction and then reaches the caller, so none is
  // left open.
  f.Object->FailValidate = true;
  EXPECT_THROW(item.Validate(msg, canSave), Exception);
  EXPECT_EQ(f.Log.back(), u"RollBack");
  EXPECT_FALSE(f.Space->InTransaction);
}

TEST(MonikerData, ValidateDeleteGivesTheObjectsMessage) {
  TMonFixture f;
  TZvMonikerStandaloneData item(IRef<IZvBusinessMoniker>(f.Moniker));
  UnicodeString msg = u"x";
  bool canDelete = false;
  EXPECT_TRUE(item.ValidateDelete(msg, canDelete));
  EXPECT_TRUE(canDelete);
  EXPECT_EQ(msg, u"");
  // The hard refusal: the result and canDelete are both false, and the message comes from the
  // object.
  f.Object->CanDeleteResult = false;
  EXPECT_FALSE(item.ValidateDelete(msg, canDelete));
  EXPECT_FALSE(canDelete);
  EXPECT_EQ(msg, u"Chyba");
  f.Object->CanDeleteResult = true;
  // The soft refusal returns false as well but leaves canDelete true, so a caller must look at
  // both.
  f.Object->SoftDeleteResult = false;
  EXPECT_FALSE(item.ValidateDelete(msg, canDelete));
  EXPECT_TRUE(canDelete);
  // Errors left from an earlier check are cleared before the first question is asked.
  EXPECT_EQ(f.Log.front(), u"ClearValidateErrors");
}

using MonikerDataVersionTest = ObjectSpaceFixture;

// Compares the version held by the object with the one stored in the row. The object stays at 3
// throughout: a stored 3 gives false, a stored 4 gives true, and an OID without a row gives false.
TEST_F(MonikerDataVersionTest, NeedRefreshBeforeEditOnlyAfterTheStoredVersionMovedOn) {
  IRef<TZvObjectSpace> os = OpenSpace();
  TTestSQLSession& sql = SQL(os);
  sql.Exec(u"create table FIRM(ID VARCHAR(10), VER INTEGER); insert into FIRM values('0000000001', 3);");
  // The statement that answers the version question; it finds the row by the moniker's OID.
  sql.DefineClass(CLSID_ZvSystemClass).SetCmdClassAction(13, u"select VER from FIRM where ID = :ID");
  TMonFixture f;
  f.Object->ObjectSpace = IRef<IZvObjectSpace>(os);
  f.Object->Version = 3;
  TZvMonikerStandaloneData item(IRef<IZvBusinessMoniker>(f.Moniker));
  // The persistence class's table comes from the process's repository; the
  // version statement here names its table itself.
  IRef<TTestObjectFactory> storages = MakeObj<TTestObjectFactory>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  // The extension is registered in the application context, not in this fixture, so it has to be
  // taken out again before the test ends.
  internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(storages));
  std::vector<bool> answers;
  answers.push_back(item.NeedRefreshBeforeEdit());
  sql.Exec(u"update FIRM set VER = 4;");
  answers.push_back(item.NeedRefreshBeforeEdit());
  f.Moniker->OID = u"0000000002";  // no stored row: no refresh
  answers.push_back(item.NeedRefreshBeforeEdit());
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
}

// A new object takes its identity at a save: by the item (which tells the
// collection), or by its owner's save, which the item never sees.
TEST(MonikerStandaloneData, ANewObjectsIdentityGivenAtASaveIsFound) {
  TMonFixture f;
  IRef<TMonCollection> c = MakeObj<TMonCollection>();
  f.Object->States = ZvMakeSet<TZvBusinessObjectStates>({osNew});
  // The placeholder identity of an object that has not been saved; the collection finds the item
  // under it as under any other.
  f.Moniker->OID = u"__________";
  auto* item = new TZvMonikerStandaloneData(IRef<IZvBusinessMoniker>(f.Moniker));
  c->AddItem(item);
  TBytes found;
  EXPECT_TRUE(c->SeekID(u"__________", found));
  // The owner saved it.
  f.Moniker->OID = u"0000000042";
  f.Object->States = 0;
  // The moniker changed without a word to the collection, so the lookup itself has to notice the
  // new identity. The placeholder must then stop finding the item.
  EXPECT_EQ(c->GetDataItemIndexByOID(u"0000000042"), 0);
  EXPECT_FALSE(c->SeekID(u"__________", found));
  // Saved through the item.
  f.Moniker->OID = u"0000000043";
  // The object's Save only writes to the log, and the identity was changed just before. What is
  // tested is that the item's Save makes the collection drop 0000000042 and know 0000000043.
  item->Save();
  EXPECT_EQ(c->GetItemFromMemory(u"0000000043"), item);
  EXPECT_EQ(c->GetItemFromMemory(u"0000000042"), nullptr);
}

TEST(MonikerStandaloneData, KeysComeFromTheCollectionsOrder) {
  TMonFixture f;
  IRef<TMonCollection> c = MakeObj<TMonCollection>();
  auto* item = new TZvMonikerStandaloneData(IRef<IZvBusinessMoniker>(f.Moniker));
  EXPECT_EQ(item->GetKey(), u"");  // outside a collection
  c->AddItem(item);
  // Without key definitions the item's key is its OID.
  EXPECT_EQ(item->GetKey(), u"0000000001");
  c->SetKeysDefinition(MonKeys());
  // Orders count from one: 2 is Code, whose value stands at index 1 of the moniker's keys. The
  // collection's key data type follows the same definition.
  c->SetOrder(2);
  EXPECT_EQ(item->GetKey(), u"20");
  EXPECT_EQ(c->GetKeyDataType(), ktInteger);
  EXPECT_EQ(item->GetGroupKey(), u"");
  // The group key stays empty until grouping is on. Town is the third key, so its value is "Brno".
  c->SetGroupKeyName(u"Town");
  c->SetGrouped(true);
  EXPECT_EQ(item->GetGroupKey(), u"Brno");
  // Names and expressions are matched without regard to case, and an unknown one gives an empty
  // text instead of an error.
  EXPECT_EQ(item->GetAdditionalKeyByName(u"town"), u"Brno");
  EXPECT_EQ(item->GetAdditionalKeyByName(u"Street"), u"");
  EXPECT_EQ(item->GetAdditionalKeyByExpression(u"address.town"), u"Brno");
  EXPECT_EQ(item->GetAdditionalKeyByExpression(u"none"), u"");

  c->Events.clear();
  // Setting the moniker the item already has reports nothing, which spares the collection needless
  // work on its order.
  item->SetMoniker(IRef<IZvBusinessMoniker>(f.Moniker));
  EXPECT_TRUE(c->Events.empty());
  IRef<TMonMoniker> other = MakeObj<TMonMoniker>(u"0000000002", f.Object);
  // A different moniker counts as a change even though it holds the same business object. The key
  // is reported before the group key.
  item->SetMoniker(IRef<IZvBusinessMoniker>(other));
  EXPECT_EQ(c->Events, (std::vector<TZvDataItemEventType>{deChangeKey, deChangeGroupKey}));

  c->SetGrouped(false);  // a moniker without keys has no group key
  item->SetMoniker(IRef<IZvBusinessMoniker>(MakeObj<TMonPlainMoniker>()));
  // Access by index insists on the keys interface and raises without it, while the lookup by
  // expression answers with an empty text.
  EXPECT_THROW(item->GetAdditionalKey(0), EInvalidCast);
  EXPECT_EQ(item->GetAdditionalKeyByExpression(u"NAME"), u"");

  // With no moniker at all the questions for the OID and for keys give empty texts, so callers
  // need no check of their own.
  TZvMonikerStandaloneData none(nullptr);
  EXPECT_FALSE(none.HasMoniker());
  EXPECT_EQ(none.GetMonikerOID(), u"");
  EXPECT_EQ(none.GetAdditionalKeyByName(u"Name"), u"");
}

namespace {

// Stands in for a real sorter: it records the field names it would sort by and answers as the test
// tells it. The steps around the sorting are left to the base class.
class TMonSorter : public TZRLCustomFieldListDataSetSorter {
 public:
  TMonSorter() : TZRLCustomFieldListDataSetSorter(nullptr) {
    // The left side is the name offered for sorting and the right side the field sorted by. Code
    // has an empty right side, so it is sorted by its own name.
    Fields.Add(u"Name=NameSort");
    Fields.Add(u"Code=");
  }
  bool Answer = true;
  std::vector<UnicodeString> Sorted;
  int AfterSort = 0;

 protected:
  bool DoSortData(const IRef<IZRLFieldsSortCrate>& ACrate) override {
    Sorted.push_back(GetSortFieldNames(ACrate));
    return Answer;
  }
  void DoActualizeSortingInfo() override {}
  void DoAfterSort() override { ++AfterSort; }
  TStrings* GetFieldList() override { return &Fields; }

 private:
  TStringList Fields;
};

}  // namespace

TEST(DataSetSorter, SortDataOrderOfSteps) {
  IRef<TMonSorter> s = MakeObj<TMonSorter>();
  try {
    // A missing crate is an error and raises, unlike an empty one, which just gives false.
    s->SortData(nullptr);
    FAIL();
  } catch (const EZRLDataSetSorterException& e) {
    EXPECT_EQ(e.Message(), u"Nebyly p\u0159ed\u00E1ny informace pot\u0159ebn\u00E9 k set\u0159\u00EDd\u011Bn\u00ED datasetu.");
  }
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  crate->Add(u"B", dssDescending, u"Bé");
  crate->Add(u"A", dssAscending, u"");
  // After a sort that succeeded the sorter remembers the items in the crate's order, with
  // direction and title, and calls DoAfterSort once.
  ASSERT_TRUE(s->SortData(crate));
  EXPECT_EQ(s->AfterSort, 1);
  ASSERT_EQ(s->GetSortingItemsCount(), 2);
  EXPECT_EQ(s->GetSortingItems(0)->GetName(), u"B");
  EXPECT_EQ(s->GetSortingItems(0)->GetSortingType(), dssDescending);
  EXPECT_EQ(s->GetSortingItems(0)->GetTitle(), u"Bé");
  // Comparing the pointers shows that the sorter holds items of its own, so later changes to the
  // caller's items do not reach it.
  EXPECT_NE(s->GetSortingItems(0).get(), crate->GetItems(0).get());  // a copy

  EXPECT_FALSE(s->SortData(TZRLFieldsSortCrate::New()));  // empty: nothing sorted, items kept
  EXPECT_EQ(s->GetSortingItemsCount(), 2);
  // A sort that the derived class refuses was still attempted, as the last entry in Sorted shows.
  // The remembered items stay those of the last successful sort, and DoAfterSort is not called
  // again.
  s->Answer = false;
  EXPECT_FALSE(s->SortByField(u"Name", dssAscending));
  EXPECT_EQ(s->GetSortingItemsCount(), 2);
  EXPECT_EQ(s->AfterSort, 1);
  EXPECT_EQ(s->Sorted.back(), u"NameSort;");
}

TEST(DataSetSorter, FieldListMapsNames) {
  IRef<TMonSorter> s = MakeObj<TMonSorter>();
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  crate->Add(u"Name", dssAscending, u"");
  crate->Add(u"Code", dssAscending, u"");
  // Each name is followed by a semicolon, the last one too, and an empty crate gives an empty
  // text.
  EXPECT_EQ(s->GetSortFieldNames(crate), u"NameSort;Code;");
  EXPECT_EQ(s->GetSortFieldNames(TZRLFieldsSortCrate::New()), u"");
  EXPECT_TRUE(s->CanSortField(u"Code"));
  // A name missing from the list cannot be sorted by, yet MapFieldName returns it unchanged
  // instead of failing.
  EXPECT_FALSE(s->CanSortField(u"Other"));
  EXPECT_EQ(s->MapFieldName(u"Other"), u"Other");
}

TEST(DataSetHelper, HasDefaultFields) {
  TRxMemoryData automatic(nullptr);
  EXPECT_TRUE(TDataSetHelper::HasDefaultFields(&automatic));  // no fields at all
  // Only a definition is given here. Open creates the field object from it, so the one field
  // present still counts as a default field.
  automatic.FieldDefs().Add(u"ID", ftInteger);
  automatic.Open();
  ASSERT_EQ(automatic.FieldCount(), 1);
  EXPECT_TRUE(TDataSetHelper::HasDefaultFields(&automatic));

  TRxMemoryData declared(nullptr);
  auto* id = new TIntegerField(&declared);
  id->SetFieldName(u"ID");
  // This attaches the field to the data set. It has to happen before Open, which then finds a
  // field in place and creates none of its own.
  id->SetDataSet(&declared);
  declared.Open();
  EXPECT_FALSE(TDataSetHelper::HasDefaultFields(&declared));
}
