// The data-collection data set over plain items: opening with field
// definitions from descriptions, fake fields, the cursor, bookmarks,
// seeking and locating, grouping and selection fields, notifications and
// linked data sets.
#include <gtest/gtest.h>

#include "BusinessObjectStubs.h"
#include "StringList.h"
#include "ZRLMessageBox.h"
#include "uError.h"
#include "TestSupport.h"
#include "uBusinessStructure.h"
#include "uDataCol.h"
#include "iDynamicSQLInternals.h"
#include "uDataset.h"
#include "LogSupport.h"
#include "uParams.h"

namespace {

// The business object of a row, in the given states.
class TDdsObject : public TZvBusinessObjectStub {
 public:
  explicit TDdsObject(TZvBusinessObjectStates AState) : State(AState) {}
  TZvBusinessObjectStates GetState() override { return State; }
  TZvBusinessObjectStates State;
};
// Hands out the business object it was given, so a row can be linked to an object in a chosen
// state.
class TDdsMoniker : public TZvBusinessMonikerStub {
 public:
  explicit TDdsMoniker(IRef<IZvBusinessObject> AObject) : Object(std::move(AObject)) {}
  IRef<IZvBusinessObject> GetBusinessObject() override { return Object; }
  IRef<IZvBusinessObject> Object;
};

// A row: its values in a parameter list, read and written by name; with an
// object it stands for that business object.
class TDdsItem : public TZvMonikerData {
 public:
  TDdsItem(const UnicodeString& AID, const UnicodeString& AName, int32_t AQty) {
    Values.New<TZvStringParameter>(u"ID")->SetAsString(AID);
    Values.New<TZvStringParameter>(u"Name")->SetAsString(AName);
    Values.New<TZvIntegerParameter>(u"Qty")->SetAsInteger(AQty);
  }
  // Fills only the parameters the row has a value for; a name it lacks, such as a fake field or
  // "Firm_ID.Name", is left as the caller passed it. Each call is counted.
  void GetFieldValues(TZvParameters* AParams) override {
    ++Reads;
    for (TZvParameter* p : *AParams)
      if (TZvParameter* v = Values.ParamByName(p->Name())) p->Assign(v);
  }
  // A refusal is raised before the first value is written, so the item is either updated with
  // every name it knows or not touched.
  void SetFieldValues(TZvParameters* AParams) override {
    if (RefuseValues) throw ZvError(1531, u"refused", esSerious);
    for (TZvParameter* p : *AParams)
      if (TZvParameter* v = Values.ParamByName(p->Name())) v->Assign(p);
  }
  UnicodeString GetID() override { return Values.ParamByName(u"ID")->GetAsString(); }
  UnicodeString GetMonikerOID() override { return GetID(); }
  // An item takes part as a business object only once a test has set Object.
  bool HasMoniker() override { return Object != nullptr; }
  IRef<IZvBusinessMoniker> GetMoniker() override { return IRef<IZvBusinessMoniker>(MakeObj<TDdsMoniker>(Object)); }
  UnicodeString GetKey() override { return Values.ParamByName(u"ID")->GetAsString(); }
  // Groups by the first character of the name: "ABCD" falls into group "A", "beta" into "b".
  UnicodeString GetGroupKey() override { return Values.ParamByName(u"Name")->GetAsString().substr(0, 1); }
  // Plays back what the test has set. CanSave false is a hard refusal; CanSave true with a field
  // name returned is a soft one, where the user may still decide to save. With neither, the row is
  // valid.
  UnicodeString Validate(UnicodeString& Msg, bool& ACanSave) override {
    ++Validations;
    Msg = ValidateMsg;
    ACanSave = CanSave;
    return ValidateField;
  }
  // The same idea for deleting: the result tells whether there is an objection, and ACanDelete
  // whether the user may override it.
  bool ValidateDelete(UnicodeString& Msg, bool& ACanDelete) override {
    Msg = DeleteMsg;
    ACanDelete = CanDelete;
    return DeleteOK;
  }
  // A failing save raises before anything is counted. With Log set, the count goes there and the
  // item's own Saves stays at 0, so a test must look at the right one of the two.
  void Save() override {
    if (FailSave) throw Exception(u"disk je plný");
    ++(Log ? Log->Saves : Saves);
  }
  void Delete() override { ++(Log ? Log->Deletes : Deletes); }
  void Refresh() override { ++Refreshes; }
  UnicodeString GetDisplayName() override { return u"Položka " + GetID(); }

  // Counts that outlive the item.
  struct TCounts {
    int Saves = 0, Deletes = 0;
  };
  TZvParameters Values;
  int Reads = 0, Validations = 0, Saves = 0, Deletes = 0, Refreshes = 0;
  UnicodeString ValidateMsg, ValidateField, DeleteMsg;
  bool CanSave = true, DeleteOK = true, CanDelete = true, FailSave = false, RefuseValues = false;
  // Not owned, and written to by Save and Delete, so it must live as long as the item may still be
  // saved or deleted.
  TCounts* Log = nullptr;
  IRef<IZvBusinessObject> Object;
};

struct TDdsSeed {
  const char16_t* ID;
  const char16_t* Name;
  int32_t Qty;
};

// Descriptions of "ID" (text 10), "Name" (text 20), "Qty" (integer) and
// "Firm_ID.Name" (text 30, a linked object's field).
class TDdsItems : public TZvDataDataSet {
 public:
  explicit TDdsItems(std::vector<TDdsSeed> ASeeds = {}) : TZvDataDataSet(nullptr), Seeds(std::move(ASeeds)) {}
  // Closes while this class's overrides can still be reached. This variant of closing is the one
  // for a data set on its way out: pending cached changes are logged and dropped, not saved.
  ~TDdsItems() override {
    Destroying();
    CloseWhileDestroying();
  }
  // Describes the fields asked for by name and notes them in Described. An empty list means all
  // fields without a full stop in their name, which gives "ID", "Name" and "Qty"; "Firm_ID.Name"
  // is described only when named.
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings* AFieldNames) override {
    Described.clear();
    IRef<TZvStructure> s = MakeObj<TZvStructure>();
    struct D {
      const char16_t* Name;
      TZvDataType Type;
      int Size;
    } all[] = {{u"ID", dtString, 10}, {u"Name", dtString, 20}, {u"Qty", dtInteger, 0}, {u"Firm_ID.Name", dtString, 30}};
    int code = 1;
    for (const D& d : all) {
      // Counted before the skips, so a field's code depends only on its place in the table: "ID"
      // is 2 and "Qty" is 4, whichever fields are asked for.
      ++code;
      if (AFieldNames->Count() && AFieldNames->IndexOf(d.Name) < 0) continue;
      if (!AFieldNames->Count() && UnicodeString(d.Name).find(u'.') != UnicodeString::npos) continue;
      TZvBusinessFieldDescRecord r;
      r.Name = d.Name;
      r.Code = code;
      r.DataType = d.Type;
      r.Size = d.Size;
      r.Kind = ZvFieldKinds({fkPersistent});
      r.SetDisplayLabel(UnicodeString(u"Popis ") + d.Name);
      r.DisplayWidth = 12;
      r.ValidChars = ValidChars;
      s->RegisterField(r);
      Described.push_back(d.Name);
    }
    return IRef<IZvFieldsStructure>(s);
  }
  // Rebuilds the row's parameters, one per name, typed after the field of that name, so the fields
  // must exist by now. Prepared keeps the names for the tests to compare.
  void PrepareRow(TStrings* AFieldNames, TZvParameters* ARow) override {
    ARow->ClearMembers();
    Prepared.clear();
    for (int i = 0; i < AFieldNames->Count(); ++i) {
      const UnicodeString& n = AFieldNames->Strings(i);
      Prepared.push_back(n);
      ARow->Add(ZvCreateParamFromFieldType(FieldByName(n)->DataType(), n));
    }
  }
  // Makes the blank item for an insert. Its saves and deletes are counted in the data set's
  // Counts, and Prepare may change it before the data set sees it. Rows from Seeds do not come
  // this way.
  TZvDataItem* CreateDataItem() override {
    auto* i = new TDdsItem(u"", u"", 0);
    i->Log = &Counts;
    if (Prepare) Prepare(i);
    return i;
  }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
  // Builds new items from Seeds at each open. Anything a test set on an item, such as Log or
  // FailSave, is therefore gone after closing and opening again.
  void DoOpen() override {
    for (const TDdsSeed& s : Seeds) AddItem(new TDdsItem(s.ID, s.Name, s.Qty), true);
  }
  void LinkedDatasetChanged(TZvDataDataSet* ASender, int ACode) override { Linked.push_back(ACode); }
  // Notes the identifier and then does the real search, so a test can tell whether Locate went
  // through here.
  bool SeekID(const UnicodeString& AID) override {
    SoughtIDs.push_back(AID);
    return TZvDataDataSet::SeekID(AID);
  }
  using TComponent::SetDesigning;
  // Takes the position in the collection, counted from 0, not the record number, which starts at
  // 1. The cast holds because every item these tests put in is a TDdsItem.
  TDdsItem* Item(int i) { return static_cast<TDdsItem*>(Collection()->GetItem(i)); }
  // Walks the records through the cursor, so filters apply and the data set is left at its end.
  std::vector<int32_t> Qtys() {
    std::vector<int32_t> r;
    for (First(); !Eof(); Next()) r.push_back(FieldByName(u"Qty")->AsInteger());
    return r;
  }

  std::vector<TDdsSeed> Seeds;
  std::vector<UnicodeString> Described, Prepared;
  std::vector<int> Linked;
  std::vector<UnicodeString> SoughtIDs;
  TDdsItem::TCounts Counts;
  std::function<void(TDdsItem*)> Prepare;
  UnicodeString ValidChars;
};

// "ABCD" is in capitals so that a search for "abc" depends on the case option. The first four
// characters of the identifiers differ, which makes them usable as partial keys.
const std::vector<TDdsSeed> kDdsRows = {{u"AAAA000101", u"ABCD", 1}, {u"BBBB000101", u"beta", 2}, {u"CCCC000101", u"gama", 3}};

TEST(DataDataSet, AnEmptyCollectionHasNoRecords) {
  TDdsItems ds;
  ds.Open();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 0);
  EXPECT_EQ(ds.RecordCount(), 0);
  int32_t v = 0;
  // Without a record the field reports that it has no value.
  EXPECT_FALSE(ds.FieldByName(u"Qty")->GetData(&v));
  EXPECT_FALSE(ds.Locate(u"Name", Variant(u"x"), {}));
}

TEST(DataDataSet, OpensWithDefinitionsFromTheDescriptions) {
  TDdsItems ds(kDdsRows);
  ds.Open();
  // No field names were given, so the dotted description is left out and three fields remain.
  ASSERT_EQ(ds.FieldCount(), 3);
  EXPECT_EQ(ds.FieldByName(u"ID")->DataType(), ftWideString);
  EXPECT_EQ(ds.FieldByName(u"ID")->Size(), 10);
  EXPECT_EQ(ds.FieldByName(u"Qty")->DataType(), ftInteger);
  EXPECT_EQ(ds.FieldByName(u"Name")->DisplayLabel(), u"Popis Name");
  EXPECT_EQ(ds.FieldByName(u"Name")->DisplayWidth(), 12);
  EXPECT_EQ(ds.Qtys(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ds.BookmarkSize(), 8);
  ds.Last();
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.FieldByName(u"Name")->AsString(), u"gama");
}

TEST(DataDataSet, DesignStateRefusesToOpen) {
  TDdsItems ds(kDdsRows);
  ds.SetName(u"Polozky");
  // Set before opening, because it is the open that refuses; the message starts with the
  // component's name.
  ds.SetDesigning(true);
  EXPECT_RAISES(ds.Open(), EZvDatabaseError, u"Polozky: Not allowed in design mode.");
  EXPECT_FALSE(ds.Active());
}

TEST(DataDataSet, FakeFieldsComeFromTheirEvent) {
  TDdsItems ds(kDdsRows);
  for (const char16_t* n : {u"ID", u"Name", u"Qty"}) {
    // The fields are made by hand and owned by the data set, which makes them persistent: the open
    // uses these instead of creating its own.
    TField* f = n == UnicodeString(u"Qty") ? static_cast<TField*>(new TIntegerField(&ds)) : new TWideStringField(&ds);
    f->SetFieldName(n);
    if (f->DataType() == ftWideString) f->SetSize(20);
    f->SetDataSet(&ds);
  }
  auto* fake = new TIntegerField(&ds);
  fake->SetFieldName(u"fake_x");
  fake->SetDataSet(&ds);
  // Fills the fake field from another field of the same row. For the second row, with quantity 2,
  // that gives 20.
  ds.OnGetFakeFields = [](TZvDataDataSet* D, TZvParameters* AFake) {
    // The row's other fields read through the field objects meanwhile.
    AFake->ParamByName(u"fake_x")->SetAsInteger(D->FieldByName(u"Qty")->AsInteger() * 10);
  };
  ds.Open();
  // The fake field is not asked of the items; it is missing from the prepared row although it has
  // a field definition.
  EXPECT_EQ(ds.Prepared, (std::vector<UnicodeString>{u"ID", u"Name", u"Qty"}));
  EXPECT_NE(ds.FieldDefs().Find(u"fake_x"), nullptr);
  EXPECT_EQ(ds.FieldDefs().Find(u"fake_x")->DataType(), ftInteger);
  ds.Next();
  EXPECT_EQ(fake->AsInteger(), 20);
  // The prefix counts in any case but needs its underscore, so "FaKe_y" is a fake name and "FAKEX"
  // is not.
  EXPECT_TRUE(ZvIsFakeFieldName(u"FaKe_y"));
  EXPECT_FALSE(ZvIsFakeFieldName(u"FAKEX"));
}

TEST(DataDataSet, LinkedObjectFieldsAreDescribedWithOneFullStopOnly) {
  TDdsItems ds(kDdsRows);
  for (const char16_t* n : {u"Name", u"Firm_ID.Name", u"A.B.C"}) {
    auto* f = new TWideStringField(&ds);
    f->SetFieldName(n);
    f->SetSize(20);
    if (n != UnicodeString(u"Name")) f->SetFieldKind(fkCalculated);
    f->SetDataSet(&ds);
  }
  ds.Open();
  // "Firm_ID.Name" appears because a field of that name exists; the persistent fields decide which
  // names are asked for.
  EXPECT_EQ(ds.Described, (std::vector<UnicodeString>{u"Name", u"Firm_ID.Name"}));
}

TEST(DataDataSet, OpenWithSeekStandsOnTheRowOfTheIdentifier) {
  struct Case {
    // The last case has an identifier no row carries: the data set still opens and stands on its
    // first row.
    const char16_t* ID;
    const char16_t* Name;
  } cases[] = {{u"CCCC000101", u"gama"}, {u"BBBB000101", u"beta"}, {u"nic", u"ABCD"}};
  for (const Case& c : cases) {
    TDdsItems ds(kDdsRows);
    ds.OpenWithSeek(c.ID, false);
    EXPECT_EQ(ds.FieldByName(u"Name")->AsString(), c.Name) << S8(c.ID);
  }
}

TEST(DataDataSet, LocateBySeekIDAndByComparingFields) {
  TDdsItems ds(kDdsRows);
  ds.Open();
  EXPECT_TRUE(ds.Locate(u"ID", Variant(u"CCCC000101"), {}));
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 3);
  // Searching by the identifier field alone is handed to SeekID, once and with the value
  // unchanged.
  EXPECT_EQ(ds.SoughtIDs, std::vector<UnicodeString>{u"CCCC000101"});
  // "abc" finds "ABCD" only with both options together; the next search leaves out the case option
  // and fails.
  EXPECT_TRUE(ds.Locate(u"Name", Variant(u"abc"), TLocateOptions{loPartialKey, loCaseInsensitive}));
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 1);
  EXPECT_FALSE(ds.Locate(u"Name", Variant(u"abc"), TLocateOptions{loPartialKey}));
  // Not found: the position stays.
  ds.Last();
  EXPECT_FALSE(ds.Locate(u"Qty", Variant(42), {}));
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 3);
  // A Null key matches no data field.
  EXPECT_FALSE(ds.Locate(u"Qty", Variant::Null(), {}));
  EXPECT_TRUE(ds.Locate(u"Qty", Variant(2), {}));
  // An unknown field is an error, unlike a value that is not found.
  EXPECT_THROW(ds.Locate(u"Nothing", Variant(1), {}), EDatabaseError);
  EXPECT_TRUE(ds.SeekID(u"AAAA000101"));
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_FALSE(ds.SeekID(u""));
}

// A row the filter hides is not found by its identifier or its key: the
// search answers no and the data set stays on its row, where it raised the
// platform's "Record not found".
TEST(DataDataSet, SearchesDoNotFindARowTheFilterHides) {
  TDdsItems ds(kDdsRows);
  // Hides the row with quantity 2, "beta", leaving the quantities 1 and 3 visible.
  ds.SetOnFilterRecord([](TDataSet* d, bool& accept) { accept = d->FieldByName(u"Qty")->AsInteger() != 2; });
  ds.SetFiltered(true);
  ds.Open();
  // Seek looks rows up by key, so the collection is put in order first.
  ds.Collection()->SetSorted(true);
  const std::function<bool()> searches[] = {
      [&] { return ds.Locate(u"ID", Variant(u"BBBB000101"), {}); },
      [&] { return ds.SeekID(u"BBBB000101"); },
      [&] { return ds.Seek(u"BBBB", ZvSeekFlag(sfPartial)); },
  };
  // Each search starts on the last row and must fail without moving. Stepping back afterwards
  // lands on quantity 1, which shows that the cursor beneath was not left on the hidden row.
  for (const auto& search : searches) {
    ds.Last();
    EXPECT_FALSE(search());
    EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 3);
    ds.Prior();
    EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 1);
    EXPECT_TRUE(ds.Bof() || ds.RecNo() == 1);
  }
  // Rows that pass the filter are still found, by identifier and by partial key.
  EXPECT_TRUE(ds.SeekID(u"CCCC000101"));
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 3);
  EXPECT_TRUE(ds.Seek(u"AAAA", ZvSeekFlag(sfPartial)));
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 1);
}

TEST(DataDataSet, RecNoOutsideTheRowsChangesNothing) {
  TDdsItems ds(kDdsRows);
  ds.Open();
  ds.Next();
  // Record numbers run from 1 to 3 here, so these are the nearest values outside on both sides.
  for (int bad : {0, 4}) {
    ds.SetRecNo(bad);
    EXPECT_EQ(ds.RecNo(), 2);
  }
  ds.SetRecNo(3);
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 3);
}

TEST(DataDataSet, BookmarksHoldTheItems) {
  TDdsItems ds(kDdsRows);
  ds.Open();
  ds.Next();
  TBookmark b = ds.GetBookmark();
  EXPECT_EQ(b.Bytes(), ds.Item(1)->AsDataBookmark());
  EXPECT_EQ(ds.DataBookmark(), ds.Item(1));
  // Two empty bookmarks are equal, and an empty one sorts behind a real one, in either argument
  // position.
  EXPECT_EQ(ds.CompareBookmarks(TBookmark(), TBookmark()), 0);
  EXPECT_EQ(ds.CompareBookmarks(b, TBookmark()), -1);
  EXPECT_EQ(ds.CompareBookmarks(TBookmark(), b), 1);
  EXPECT_EQ(ds.CompareBookmarks(b, ds.GetBookmark()), 0);
  ds.Last();
  ds.GotoBookmark(b);
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 2);
  EXPECT_TRUE(ds.BookmarkValid(b));
  ds.SetDataBookmark(ds.Item(2));
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 3);
  // A bookmark of an item that is gone.
  TDdsItem gone(u"X", u"x", 0);
  // The item was never in the collection, so its bookmark looks like that of a row since removed.
  TBookmark stale(gone.AsDataBookmark());
  EXPECT_FALSE(ds.BookmarkValid(stale));
  EXPECT_RAISES(ds.GotoBookmark(stale), EZvDatabaseError, u"Bookmark not found");
  // Sorting a grid's list and finding what is no longer there.
  std::vector<TBytes> list{ds.Item(2)->AsDataBookmark(), gone.AsDataBookmark(), ds.Item(0)->AsDataBookmark()};
  // The result is a new list in the collection's order without the unknown entry: third item,
  // stranger, first item becomes first item, third item. The list passed in stays as it was, which
  // the next check relies on.
  EXPECT_EQ(ds.SortBookmarkList(list), (std::vector<TBytes>{list[2], list[0]}));
  EXPECT_EQ(ds.GetInvalidBookmarks(list), std::vector<TBytes>{list[1]});
  // Neither of the two list functions moves the data set from its row.
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 3);
}

TEST(DataDataSet, DirectReadingTakesTheItemsCurrentValue) {
  TDdsItems ds(kDdsRows);
  ds.Open();
  // Changes the item without telling the data set, whose record still holds the 1. Only direct
  // reading goes to the item and finds 77.
  ds.Item(0)->Values.ParamByName(u"Qty")->SetAsInteger(77);
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 1);
  ds.SetDirectFieldReading(true);
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 77);
}

TEST(DataDataSet, GroupAndSelectFieldsExistOnlyWithoutPersistentFields) {
  for (bool persistent : {false, true}) {
    TDdsItems ds(kDdsRows);
    ds.SetGroupFieldName(u"Grp");
    ds.SetSelectFieldName(u"Sel");
    ds.SetGroupKeyName(u"Skupina");
    ds.SetGrouped(true);
    // A single persistent field is enough to stop the data set from creating fields by itself, the
    // group and selection fields included.
    if (persistent) {
      auto* f = new TIntegerField(&ds);
      f->SetFieldName(u"Qty");
      f->SetDataSet(&ds);
    }
    ds.Open();
    EXPECT_EQ(ds.FindField(u"Grp") != nullptr, !persistent);
    EXPECT_EQ(ds.FindField(u"Sel") != nullptr, !persistent);
    if (!persistent) {
      // Set on the item directly; the selection field shows it once the cursor gets to that row.
      ds.Item(1)->SetSelected(true);
      ds.Next();
      EXPECT_TRUE(ds.FieldByName(u"Sel")->AsBoolean());
      EXPECT_EQ(ds.FieldByName(u"Grp")->AsInteger(), ds.Item(1)->GroupID());
    }
  }
}

TEST(DataDataSet, NotificationsBeforeFirstAfterLast) {
  TDdsItems ds(kDdsRows);
  std::vector<std::string> log;
  ds.BeforeOpen = [&](TDataSet*) { log.push_back("BeforeOpen event"); };
  ds.AfterOpen = [&](TDataSet*) { log.push_back("AfterOpen event"); };
  ds.AddEvent(IRef<IZvDataSetNotifyEventHandler>(MakeObj<TZvDataSetNotifyEventHandler>(
      neBeforeOpen, true, [&](TDataSet*) { log.push_back("BeforeOpen handler"); })));
  ds.AddEvent(IRef<IZvDataSetNotifyEventHandler>(MakeObj<TZvDataSetNotifyEventHandler>(
      neAfterOpen, true, [&](TDataSet*) { log.push_back("AfterOpen handler"); })));
  ds.Open();
  // The added handlers enclose the event properties: first to hear before the open, last to hear
  // after it.
  EXPECT_EQ(log, (std::vector<std::string>{"BeforeOpen handler", "BeforeOpen event", "AfterOpen event",
                                           "AfterOpen handler"}));
}

TEST(DataDataSet, LinkedDataSetsHearInListOrder) {
  TDdsItems a, b, c;
  a.AddLinkedDataSet(&b);
  // A null entry is ignored, while the same data set added twice stays in the list twice and hears
  // each code twice.
  a.AddLinkedDataSet(nullptr);
  a.AddLinkedDataSet(&b);
  a.NotifyLinkedDataSets(1);
  EXPECT_EQ(b.Linked, (std::vector<int>{1, 1}));
  // Takes the links over rather than copying them: afterwards code 2 reaches the target twice
  // through the new owner, and code 3 sent by the old one reaches nobody.
  c.AssignLinks(&a);
  c.NotifyLinkedDataSets(2);
  EXPECT_EQ(b.Linked, (std::vector<int>{1, 1, 2, 2}));
  a.NotifyLinkedDataSets(3);
  EXPECT_EQ(b.Linked.size(), 4u);
  // Removes one of the two entries, so the last code arrives once and the count goes from 4 to 5.
  c.RemoveLinkedDataSet(&b);
  c.NotifyLinkedDataSets(4);
  EXPECT_EQ(b.Linked.size(), 5u);
}

TEST(DataDataSet, TheParentFormHandlerHasTheLastWord) {
  TDdsItems ds;
  EXPECT_EQ(ds.FindParentForm(), nullptr);
  // Only compared, not used as a form, so any distinct address will do.
  auto* marker = reinterpret_cast<TCustomForm*>(&ds);
  ds.OnParentForm = [marker] { return marker; };
  EXPECT_EQ(ds.FindParentForm(), marker);
}

// Edits against plain items with the headless dialog service answering.
struct DataDataSetEditing : public ::testing::Test {
  // The dialog service is shared by all tests; boxes or answers left in it would show up in the
  // next one.
  void SetUp() override { ZvHeadlessDialogs().Reset(); }
  void TearDown() override { ZvHeadlessDialogs().Reset(); }
  std::vector<TZvHeadlessDialogService::TBoxRecord> Boxes() { return ZvHeadlessDialogs().Boxes(); }
  TDdsItems ds{kDdsRows};
};

TEST_F(DataDataSetEditing, PostingWritesTheItemAndSavesIt) {
  ds.Open();
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(10);
  EXPECT_EQ(ds.Item(0)->Values.ParamByName(u"Qty")->GetAsInteger(), 1);  // nothing while typing
  ds.Post();
  EXPECT_EQ(ds.Item(0)->Values.ParamByName(u"Qty")->GetAsInteger(), 10);
  EXPECT_EQ(ds.Item(0)->Saves, 1);
  EXPECT_EQ(ds.Item(0)->Validations, 1);
}

TEST_F(DataDataSetEditing, NoUpdateValidatesAndSavesButLeavesTheItem) {
  ds.SetOptions(ZvDataDataSetOptions({doNoUpdate}));
  // Values reach the item neither during typing nor on posting under this option, while validation
  // and saving still take place.
  ds.Open();
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(10);
  ds.Post();
  EXPECT_EQ(ds.Item(0)->Values.ParamByName(u"Qty")->GetAsInteger(), 1);
  EXPECT_EQ(ds.Item(0)->Validations, 1);
  EXPECT_EQ(ds.Item(0)->Saves, 1);
}

TEST_F(DataDataSetEditing, InsertingMakesASavedItem) {
  ds.Open();
  ds.Append();
  ds.FieldByName(u"ID")->SetAsString(u"DDDD000101");
  ds.FieldByName(u"Qty")->SetAsInteger(4);
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 4);
  // The new item came from CreateDataItem, so its save is counted in the data set and not in the
  // item.
  EXPECT_EQ(ds.Counts.Saves, 1);
  EXPECT_EQ(ds.FieldByName(u"Qty")->AsInteger(), 4);
}

TEST_F(DataDataSetEditing, AFailingInsertAtTheEndLeavesTheNavigatorBehindTheLastRow) {
  // Affects only the item made for the insert; the three rows of the open can still be saved.
  ds.Prepare = [](TDdsItem* i) { i->FailSave = true; };
  ds.SetInteractiveErrorMessages(true);
  ds.Open();
  ds.Last();
  ds.Append();
  ds.FieldByName(u"Qty")->SetAsInteger(4);
  // Interactive messages add a second line to the item's own error; with them switched off further
  // down, the error arrives alone.
  EXPECT_RAISES(ds.Post(), EZvDatabaseError, u"disk je plný\r\nZáznam nelze uložit.");
  // The failed record stays in insert state and is not counted as a row, so the user can correct
  // and post it again, or cancel.
  EXPECT_EQ(ds.State(), dsInsert);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_TRUE(ds.Navigator()->IsEOF());
  ds.SetInteractiveErrorMessages(false);
  EXPECT_RAISES(ds.Post(), EZvDatabaseError, u"disk je plný");
  ds.Cancel();
  EXPECT_EQ(ds.Qtys(), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(DataDataSetEditing, ARefusedValueShowsTheWarningAndAborts) {
  ds.Open();
  // Set after opening, because the items do not exist before.
  ds.Item(0)->RefuseValues = true;
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(10);
  // The box has already told the user, so the post ends with EAbort, which applications do not
  // show as another error. Nothing was saved.
  EXPECT_THROW(ds.Post(), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Upozornění");
  EXPECT_EQ(Boxes()[0].Info.Text, u"Změna hodnoty některých položek není povolena.");
  EXPECT_EQ(ds.Item(0)->Saves, 0);
}

TEST_F(DataDataSetEditing, AHardSaveRefusalShowsTheMessageAndAborts) {
  ds.Open();
  ds.Item(0)->CanSave = false;
  ds.Edit();
  EXPECT_THROW(ds.Post(), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Položka AAAA000101");
  // The item gave no message of its own, so the general sentence is shown, under the item's
  // display name.
  EXPECT_EQ(Boxes()[0].Info.Text,
            u"Objekt nesplňuje podmínky pro uložení. Konkrétní příčinu není možné v tuto chvíli specifikovat.");
  EXPECT_EQ(Boxes()[0].Info.Type, mdWarning);
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.Item(0)->Saves, 0);
}

TEST_F(DataDataSetEditing, ASoftRefusalAsksAndNoKeepsEditing) {
  ds.Open();
  // A field name with CanSave left true makes this a soft refusal: the user is asked, and the
  // named field is to get the focus.
  ds.Item(0)->ValidateField = u"Qty";
  ds.Item(0)->ValidateMsg = u"Množství je podezřelé.";
  int aborts = 0;
  ds.OnSoftValidateAbort = [&](TDataSet*) { ++aborts; };
  std::vector<UnicodeString> focused;
  ds.OnBeforeFocusControl = [&](TObject*, const UnicodeString& AName, bool& AFocused) {
    focused.push_back(AName);
    // Tells the data set that the focus has been taken care of.
    AFocused = true;
  };
  ds.Edit();
  // Answers are queued before the call that opens the box, since nobody is there to press a
  // button.
  ZvHeadlessDialogs().PushAnswer(mrNo);
  EXPECT_THROW(ds.Post(), EAbort);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Text, u"Množství je podezřelé.\r\nChcete záznam přesto uložit?");
  EXPECT_EQ(Boxes()[0].Info.Buttons, mdbYesNo);
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(aborts, 1);
  EXPECT_EQ(focused, std::vector<UnicodeString>{u"Qty"});
  ZvHeadlessDialogs().PushAnswer(mrYes);
  ds.Post();
  EXPECT_EQ(ds.Item(0)->Saves, 1);
  // Without the soft part the question is not asked.
  ds.Edit();
  ZvCheckBrowseMode(&ds, nullptr, true);
  // The two boxes are those answered no and yes above; this post was saved without a third. The
  // option checked afterwards is off, so skipping the question applied to that one call.
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(ds.Item(0)->Saves, 2);
  EXPECT_FALSE(ds.HasOption(doNoSoftValidate));
}

// A post the item refuses leaves the item as it was: the cancelled edit
// shows the row's own values again, and a later post of another field does
// not save the refused value with it.
TEST_F(DataDataSetEditing, ARefusedPostOfAnEditLeavesTheItemAsItWas) {
  struct Case {
    const char* Name;
    bool CanSave;
    const char16_t* Field;  // a soft refusal names its field
  } cases[] = {{"hard refusal", false, u""}, {"soft refusal answered no", true, u"Qty"}};
  for (const Case& c : cases) {
    // Each case starts with no boxes and no answers from the one before, and with its own data set
    // below.
    ZvHeadlessDialogs().Reset();
    TDdsItems d(kDdsRows);
    d.Open();
    TDdsItem* first = d.Item(0);
    first->CanSave = c.CanSave;
    first->ValidateField = c.Field;
    first->ValidateMsg = u"Množství je podezřelé.";
    d.Edit();
    d.FieldByName(u"Qty")->SetAsInteger(10);
    // Only the soft refusal asks a question; a hard one has no choice to offer.
    ZvHeadlessDialogs().PushAnswer(mrNo);
    EXPECT_THROW(d.Post(), EAbort) << c.Name;
    EXPECT_EQ(d.State(), dsEdit) << c.Name;
    EXPECT_EQ(d.FieldByName(u"Qty")->AsInteger(), 10) << c.Name;  // the typed value stays in the editor
    EXPECT_EQ(first->Values.ParamByName(u"Qty")->GetAsInteger(), 1) << c.Name;
    d.Cancel();
    EXPECT_EQ(d.FieldByName(u"Qty")->AsInteger(), 1) << c.Name;
    first->CanSave = true;
    first->ValidateField = u"";
    // The second edit changes the name only. The item's quantity must still be 1 after this save;
    // a 10 would mean the refused value was left behind.
    d.Edit();
    d.FieldByName(u"Name")->SetAsString(u"alfa");
    d.Post();
    EXPECT_EQ(first->Saves, 1) << c.Name;
    EXPECT_EQ(first->Values.ParamByName(u"Qty")->GetAsInteger(), 1) << c.Name;
    EXPECT_EQ(first->Values.ParamByName(u"Name")->GetAsString(), u"alfa") << c.Name;
  }
}

TEST_F(DataDataSetEditing, DeleteValidations) {
  struct Case {
    const char* Name;
    bool DeleteOK, CanDelete;
    TZvDataDataSetOptions Options;
    int Answer;
    bool Handler;
    bool HandlerAllows;
    bool Deleted;
    const char16_t* Text;  // the box, nullptr for none
  } cases[] = {
      {"soft, yes", false, true, 0, mrYes, false, false, true, u"Vazby.\r\nChcete záznam přesto smazat?"},
      {"soft, no", false, true, 0, mrNo, false, false, false, u"Vazby.\r\nChcete záznam přesto smazat?"},
      {"hard", false, false, 0, mrOk, false, false, false, u"Vazby.\r\nZáznam nelze smazat."},
      {"hard, handler leaves Perform", false, false, 0, mrOk, true, false, false, nullptr},
      {"hard, handler allows", false, false, 0, mrOk, true, true, true, nullptr},
      {"no soft delete", false, false, ZvDataDataSetOptions({doNoSoftDelete}), mrOk, false, false, true, nullptr},
  };
  for (const Case& c : cases) {
    ZvHeadlessDialogs().Reset();
    TDdsItems d(kDdsRows);
    d.SetOptions(c.Options);
    d.Open();
    TDdsItem* first = d.Item(0);
    first->DeleteOK = c.DeleteOK;
    first->CanDelete = c.CanDelete;
    first->DeleteMsg = u"Vazby.";
    // The handler is told of a refusal with APerform false. Leaving it so keeps the row, setting
    // it deletes the row, and in both cases no box appears.
    if (c.Handler)
      d.OnValidateDelete = [&c](TZvDataDataSet*, const UnicodeString&, bool& APerform) {
        EXPECT_FALSE(APerform);
        APerform = c.HandlerAllows;
      };
    ZvHeadlessDialogs().PushAnswer(c.Answer);
    // A refused deletion ends in EAbort; whether it took place is read from the row count instead,
    // so both outcomes are checked the same way.
    try {
      d.Delete();
    } catch (const EAbort&) {
    }
    // Under doNoSoftDelete the row goes without any box, although the item in that case refuses
    // even hard.
    EXPECT_EQ(d.RecordCount(), c.Deleted ? 2 : 3) << c.Name;
    if (c.Text) {
      ASSERT_EQ(Boxes().size(), 1u) << c.Name;
      EXPECT_EQ(Boxes()[0].Info.Text, c.Text) << c.Name;
    } else {
      EXPECT_TRUE(Boxes().empty()) << c.Name;
    }
  }
}

TEST_F(DataDataSetEditing, NoDeleteRemovesTheRowWithoutDeletingTheItem) {
  for (bool noDelete : {false, true}) {
    TDdsItems d(kDdsRows);
    TDdsItem::TCounts counts;
    d.SetOptions(noDelete ? ZvDataDataSetOptions({doNoDelete}) : 0);
    d.Open();
    // The item leaves the data set with the deletion, so the count is kept outside it.
    d.Item(2)->Log = &counts;
    d.Last();
    EXPECT_EQ(d.RecNo(), 3);
    d.Delete();
    EXPECT_EQ(d.RecordCount(), 2);
    EXPECT_EQ(counts.Deletes, noDelete ? 0 : 1);
    EXPECT_EQ(d.RecNo(), 2);  // the last row went: the number goes down
  }
}

TEST_F(DataDataSetEditing, CachedInsertThenDeleteLeavesNothing) {
  ds.SetCachedUpdates(true);
  ds.Open();
  ds.Append();
  ds.FieldByName(u"Qty")->SetAsInteger(4);
  ds.Post();
  EXPECT_EQ(ds.Updates()->GetCount(), 1);
  EXPECT_EQ(ds.Updates()->Bucket(0)->State(), ZvUpdateOp(uoNew));
  ds.Delete();
  // The new row was not saved anywhere, so deleting it cancels its bucket instead of adding a
  // delete, and applying has nothing left to do.
  EXPECT_EQ(ds.Updates()->GetCount(), 0);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.ApplyUpdates();
  EXPECT_EQ(ds.Counts.Saves, 0);
}

TEST_F(DataDataSetEditing, CachedEditThenDeleteAndCancel) {
  ds.SetCachedUpdates(true);
  ds.Open();
  TDdsItem* first = ds.Item(0);
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(10);
  ds.Post();
  EXPECT_EQ(first->Saves, 0);
  ds.Delete();
  ASSERT_EQ(ds.Updates()->GetCount(), 1);
  // One item has one bucket that collects what happened to it: the edit and then the deletion are
  // both marked in its state.
  EXPECT_EQ(ds.Updates()->Bucket(0)->State(), ZvUpdateOp(uoUpdate) | ZvUpdateOp(uoDelete));
  EXPECT_EQ(ds.Deleted()->GetCount(), 1);
  // A deleted item is kept aside until the updates are applied or cancelled, which lets
  // CancelUpdates bring the row back.
  EXPECT_EQ(ds.Deleted()->GetItem(0), first);
  EXPECT_EQ(ds.RecordCount(), 2);
  ds.CancelUpdates();
  EXPECT_EQ(ds.Updates()->GetCount(), 0);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.Deleted()->GetCount(), 0);
  EXPECT_EQ(first->Deletes, 0);
}

TEST_F(DataDataSetEditing, ApplyingADeletedNeverStoredObjectOnlyDropsIt) {
  ds.SetCachedUpdates(true);
  ds.Open();
  // In the first round the object is marked new, so there is nothing stored to delete and the item
  // is just dropped. In the second it is an ordinary object and Delete is called.
  for (TZvBusinessObjectStates state : {TZvBusinessObjectStates(1u << osNew), TZvBusinessObjectStates(0)}) {
    TDdsItem::TCounts counts;
    ds.First();
    ds.Item(0)->Log = &counts;
    ds.Item(0)->Object = IRef<IZvBusinessObject>(MakeObj<TDdsObject>(state));
    ds.Delete();
    ASSERT_EQ(ds.Deleted()->GetCount(), 1);
    ds.ApplyUpdates();
    EXPECT_EQ(ds.Deleted()->GetCount(), 0);
    EXPECT_EQ(counts.Deletes, state ? 0 : 1);
  }
  // Each round removed the row that was first at the time, so one of the three is left.
  EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(DataDataSetEditing, ApplyingAndClosingSaveThePendingBuckets) {
  ds.SetCachedUpdates(true);
  ds.Open();
  TDdsItem::TCounts counts;
  ds.Item(0)->Log = &counts;
  ds.Item(1)->Log = &counts;
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(10);
  ds.Post();
  ds.Next();
  ds.Delete();  // the second row
  EXPECT_EQ(ds.Updates()->GetCount(), 2);
  // Closing applies what is pending: the edited row is saved, the removed one deleted, and no
  // bucket remains.
  ds.Close();
  EXPECT_EQ(counts.Saves, 1);
  EXPECT_EQ(counts.Deletes, 1);
  EXPECT_EQ(ds.Updates()->GetCount(), 0);
}

TEST_F(DataDataSetEditing, AFailingApplyKeepsThatBucketAndTheLaterOnes) {
  ds.SetCachedUpdates(true);
  ds.Open();
  for (int i = 0; i < 3; ++i) {
    ds.Edit();
    // Gives the rows the quantities 10, 11 and 12 and so makes three buckets in row order.
    ds.FieldByName(u"Qty")->SetAsInteger(10 + i);
    ds.Post();
    ds.Next();
  }
  ds.Item(1)->FailSave = true;
  EXPECT_THROW(ds.ApplyUpdates(), Exception);
  // Buckets are applied in order and dropped as they succeed. The first is done, the second
  // failed, and the third was not tried, so those two wait and the second call finishes them
  // without saving the first again.
  EXPECT_EQ(ds.Item(0)->Saves, 1);
  ASSERT_EQ(ds.Updates()->GetCount(), 2);
  EXPECT_EQ(ds.Updates()->Bucket(0)->GetDataItem(), ds.Item(1));
  EXPECT_EQ(ds.Updates()->Bucket(1)->GetDataItem(), ds.Item(2));
  ds.Item(1)->FailSave = false;
  ds.ApplyUpdates();
  EXPECT_EQ(ds.Updates()->GetCount(), 0);
}

// A close whose cached save fails is refused: the data set stays open with
// its changes, the user fixes the cause or cancels; a destroyed data set
// never raises nor saves behind the user's back, and logs what it drops.
TEST_F(DataDataSetEditing, AFailedApplyRefusesTheCloseAndADestroyLogsTheDroppedChange) {
  TDdsItem::TCounts saved;
  ds.SetCachedUpdates(true);
  ds.Open();
  ds.Item(0)->Log = &saved;
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(10);
  ds.Post();
  ds.Item(0)->FailSave = true;
  EXPECT_THROW(ds.Close(), Exception);
  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(ds.Updates()->GetCount(), 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  ds.Item(0)->FailSave = false;
  ds.Close();
  EXPECT_EQ(saved.Saves, 1);
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 3);

  // Cancelling after a refused close saves nothing and reopens the rows.
  ds.Item(0)->Log = &saved;
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(11);
  ds.Post();
  ds.Item(0)->FailSave = true;
  EXPECT_THROW(ds.Close(), Exception);
  // With the changes dropped, closing has nothing to save and goes through although the item would
  // still fail.
  ds.CancelUpdates();
  ds.Close();
  ds.Open();
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(saved.Saves, 1);

  // Collects the error log in memory so the test can read what the destruction writes.
  TLogToMemory errors(ZvErrorLog());
  // Held by pointer so that the destruction happens in the middle of the test, while the log and
  // the counter can still be checked.
  auto owned = std::make_unique<TDdsItems>(kDdsRows);
  owned->SetName(u"Polozky");
  owned->SetCachedUpdates(true);
  owned->Open();
  owned->Edit();
  owned->FieldByName(u"Qty")->SetAsInteger(12);
  owned->Post();
  owned->Item(0)->FailSave = true;
  TDdsItem::TCounts counts;
  owned->Item(0)->Log = &counts;
  // Destroying with a pending change must not raise, must not save, and must name the data set in
  // the log.
  owned.reset();
  EXPECT_EQ(counts.Saves, 0);
  EXPECT_NE(errors.Text().find("Polozky"), std::string::npos) << errors.Text();
  EXPECT_NE(errors.Text().find("změna"), std::string::npos) << errors.Text();
}

TEST_F(DataDataSetEditing, ValidateNowInInsertLeavesTheCountEitherWay) {
  ds.Open();
  for (bool valid : {true, false}) {
    ds.Prepare = [valid](TDdsItem* i) { i->CanSave = valid; };
    ds.Append();
    // In an insert, validation gives the item's verdict, but the record is not added: the count
    // stays at 3 for a valid and for a refused item.
    EXPECT_EQ(ds.ValidateNow(), valid);
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.Cancel();
  }
  ds.First();
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(9);
  // In an edit, the typed value has to be in the item for it to be judged, so it is written there
  // without a save.
  EXPECT_TRUE(ds.ValidateNow());
  EXPECT_EQ(ds.Item(0)->Values.ParamByName(u"Qty")->GetAsInteger(), 9);  // written, not saved
  EXPECT_EQ(ds.Item(0)->Saves, 0);
  ds.Cancel();
}

TEST_F(DataDataSetEditing, FocusAndValidCharacters) {
  ds.Open();
  EXPECT_FALSE(ds.FocusControl(u"Nic"));
  bool asked = false;
  // This event is the last resort, asked after no field of that name was found.
  ds.OnFocusControl = [&](TObject*, const UnicodeString&, bool& AFocused) { asked = AFocused = true; };
  EXPECT_TRUE(ds.FocusControl(u"Nic"));
  EXPECT_TRUE(asked);
  EXPECT_TRUE(ds.FocusControl(u"Qty"));  // a field takes it itself
  // A field that takes the focus, or a handler before that says so, has
  // the active control highlighted; the event after a missing field does
  // not.
  int highlights = 0;
  ZvSetActiveControlHighlighter([&] { ++highlights; });
  EXPECT_TRUE(ds.FocusControl(u"Qty"));
  EXPECT_TRUE(ds.FocusControl(u"Nic"));
  // One highlight from two calls: "Qty" took the focus itself, whereas "Nic" was settled by the
  // later event, which does not highlight.
  EXPECT_EQ(highlights, 1);
  ds.OnBeforeFocusControl = [](TObject*, const UnicodeString&, bool& AFocused) { AFocused = true; };
  EXPECT_TRUE(ds.FocusControl(u"Nic"));
  EXPECT_EQ(highlights, 2);
  // The highlighter is global and refers to a local counter, so it must be taken away before the
  // test ends.
  ZvSetActiveControlHighlighter(nullptr);
  EXPECT_TRUE(ds.FocusControl(u"Qty"));
  EXPECT_EQ(highlights, 2);
  // Set after opening and still effective, because the descriptions are asked for again when a
  // character is checked. An empty name and a fake field have no description to restrict them, so
  // they accept the letter.
  ds.ValidChars = u"[0-9]";
  EXPECT_TRUE(ds.IsValidChar(u"Qty", u'5'));
  EXPECT_FALSE(ds.IsValidChar(u"Qty", u'a'));
  EXPECT_TRUE(ds.IsValidChar(u"", u'a'));
  EXPECT_TRUE(ds.IsValidChar(u"FAKE_q", u'a'));
}

TEST_F(DataDataSetEditing, AppendWithoutDataSavesTheItemsOwnValues) {
  ds.Open();
  ds.AppendRecordWithoutData();
  // The blank item is added and saved as CreateDataItem made it, with no field set by the caller.
  EXPECT_EQ(ds.RecordCount(), 4);
  EXPECT_EQ(ds.Counts.Saves, 1);
}

}  // namespace

namespace {
// A profiler whose every ExitProc raises, as one whose store is gone does.
class TRaisingProfiler : public TInterfacedObject, public virtual IZvProfiler {
 public:
  std::vector<std::string> Entered;
  int Exits = 0;
  void EnterProc(const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>&) override {
    Entered.push_back(StringToUTF8(AClass + u"." + AMethod));
  }
  // Counts before raising, so the tests can see that the exit was reached even though it failed.
  void ExitProc(const UnicodeString&, const UnicodeString&, const IRef<IZvMethodData>&) override {
    ++Exits;
    throw Exception(u"profiler store is gone");
  }
};
}  // namespace

// A profiler that fails to leave a scope never ends the process nor the
// operation: the data set opens, a statement part's failure stays its own.
TEST(DataDataSet, ARaisingProfilerBreaksNeitherTheDataSetNorTheStatement) {
  IRef<TRaisingProfiler> profiler = MakeObj<TRaisingProfiler>();
  TDdsItems ds(kDdsRows);
  ds.SetProfiler(IRef<IZvProfiler>(profiler));
  ds.Open();
  EXPECT_EQ(ds.Qtys(), (std::vector<int32_t>{1, 2, 3}));
  // The scope reports the class of the actual object, here the test's own, with the method's name.
  EXPECT_NE(std::find(profiler->Entered.begin(), profiler->Entered.end(), "TDdsItems.InternalOpen"),
            profiler->Entered.end());
  EXPECT_GE(profiler->Exits, 2);
  {
    // The scope ends at the closing brace, where its failing exit must be swallowed; an exception
    // leaving a destructor would end the process.
    TZvDataSetProfilerScope scope(&ds, u"Step");
  }
  // Left while another failure unwinds: that failure is what the caller gets.
  const int exits = profiler->Exits;
  try {
    // Both scopes are left while the exception is on its way out. A second one escaping then would
    // terminate the program, and the count below shows that both exits were nonetheless tried.
    TZvDynSqlProfilerScope scope(IRef<IZvProfiler>(profiler), u"DynamicSQL", u"Prepare");
    TZvDataSetProfilerScope inner(&ds, u"Read");
    throw EDatabaseError(u"the statement's own failure");
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"the statement's own failure");
  }
  EXPECT_EQ(profiler->Exits, exits + 2);
  ds.Close();
}

namespace {
// A second data set over the collection of another, as a program holding a
// collection gets: it opens over the rows already there.
class TDdsSharing : public TDdsItems {
 public:
  explicit TDdsSharing(IRef<IZvCustomDataCollection> AShared) : Shared(std::move(AShared)) {}
  IRef<IZvCustomDataCollection> CreateCollection() override { return Shared; }
  // The shared collection already has its rows, so there is nothing to add.
  void DoOpen() override {}
  IRef<IZvCustomDataCollection> Shared;
};

// A grid's link: it repaints on each change it hears.
class TDdsGridLink : public TDataLink {
 public:
  int Changes = 0;

 protected:
  // Counts instead of painting, so a test can see whether a change under the data set was
  // announced.
  void DataSetChanged() override { ++Changes; }
};

// Moves the data set through all its records and leaves it at the end, so the position before the
// call is lost.
std::vector<UnicodeString> Names(TDdsItems& d) {
  std::vector<UnicodeString> r;
  for (d.First(); !d.Eof(); d.Next()) r.push_back(d.FieldByName(u"Name")->AsString());
  return r;
}
}  // namespace

// Rows another data set removes or adds under a browsing data set are what
// its records show next: the row that took a removed one's place, no row
// when none is left. Before, the removed row stayed on show, and an edit of
// it was posted into the item that had taken its place.
TEST(DataDataSet, ABrowsingDataSetShowsTheRowsAnotherChangedUnderIt) {
  TDdsItems a(kDdsRows);
  a.Open();
  TDdsSharing b(a.Collection());
  b.Open();
  TDdsGridLink grid;  // a grid of ten rows over the first data set
  TDataSource source(nullptr);
  // Larger than the number of rows, so the first data set holds all of them in its buffers when
  // the other one changes the collection.
  grid.SetBufferCount(10);
  grid.SetDataSource(&source);
  source.SetDataSet(&a);
  a.Next();  // beta
  b.Next();
  ASSERT_EQ(b.FieldByName(u"Name")->AsString(), u"beta");
  // Opening and moving were heard as well, so counting starts again just before the deletion.
  grid.Changes = 0;
  b.Delete();
  // "beta" stood at position 1, and after its removal "gama" stands there. The edit that follows
  // must therefore land in the item now at position 1 and leave the first one alone.
  EXPECT_EQ(a.FieldByName(u"Name")->AsString(), u"gama");
  EXPECT_EQ(a.RecordCount(), 2);
  EXPECT_GT(grid.Changes, 0);
  a.Edit();
  a.FieldByName(u"Qty")->SetAsInteger(50);
  a.Post();
  EXPECT_EQ(a.Item(1)->Values.ParamByName(u"Name")->GetAsString(), u"gama");
  EXPECT_EQ(a.Item(1)->Values.ParamByName(u"Qty")->GetAsInteger(), 50);
  EXPECT_EQ(a.Item(0)->Values.ParamByName(u"Qty")->GetAsInteger(), 1);
  b.Append();
  b.FieldByName(u"ID")->SetAsString(u"DDDD000101");
  b.FieldByName(u"Name")->SetAsString(u"delta");
  b.Post();
  // The row appended through the other data set shows up here without reopening.
  EXPECT_EQ(Names(a), (std::vector<UnicodeString>{u"ABCD", u"gama", u"delta"}));
  b.First();
  while (!b.IsEmpty()) b.Delete();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_TRUE(a.Eof() && a.Bof());
  EXPECT_TRUE(Names(a).empty());
}

// A record being edited whose item another data set removes is not posted
// into another item: the post says why in Czech and the edit stays; cancelled,
// the data set shows the row that took its place.
TEST_F(DataDataSetEditing, APostOfARecordWhoseItemLeftIsRefused) {
  ds.Open();
  TDdsSharing other(ds.Collection());
  other.Open();
  ds.Next();  // beta
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(50);
  // The other data set has its own cursor, still on the first row, and must step to "beta" itself
  // before deleting it.
  other.Next();
  other.Delete();
  EXPECT_RAISES(ds.Post(), EDatabaseError, u"Upravovaný záznam mezitím z dat zmizel, změnu nelze uložit.");
  EXPECT_EQ(ds.State(), dsEdit);
  // "gama" has moved up to where the edited row was. Its quantity of 3 proves that the 50 was not
  // written by position.
  EXPECT_EQ(ds.Item(1)->Values.ParamByName(u"Name")->GetAsString(), u"gama");
  EXPECT_EQ(ds.Item(1)->Values.ParamByName(u"Qty")->GetAsInteger(), 3);
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName(u"Name")->AsString(), u"gama");
  // An edit of a row that only moved is posted into its own item.
  ds.Edit();
  ds.FieldByName(u"Qty")->SetAsInteger(30);
  // Inserting in front moves "gama" from position 1 to 2 in the middle of its edit. The post
  // follows the item and not the position, so the 30 ends up at position 2.
  other.Collection()->InsertItem(0, new TDdsItem(u"0000000101", u"nula", 0));
  ds.Post();
  EXPECT_EQ(ds.FieldByName(u"Name")->AsString(), u"gama");
  EXPECT_EQ(ds.Item(2)->Values.ParamByName(u"Name")->GetAsString(), u"gama");
  EXPECT_EQ(ds.Item(2)->Values.ParamByName(u"Qty")->GetAsInteger(), 30);
}
