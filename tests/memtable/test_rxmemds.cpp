/*
 * Drives the in-memory table through its dataset interface and checks row layout, bookmarks,
 * counters, blobs, filters, sorting, searching and copying. Table() builds and fills a two-column
 * table and leaves it on its first row. Names() reads the rows back in their current order but
 * moves the cursor, so cursor checks must come before it or after a new First(). The copy tests
 * run in a fixture that swaps the shared wait-window hooks for a recorder and puts them back, so
 * start, progress and stop calls can be compared as plain texts. The last test sends a table
 * through the marshaller's data tree and back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Clock.h"
#include "RxMemDS.h"
#include "TestSupport.h"
#include "ZRLMessageBox.h"
#include "rxDBUtils.h"
#include "uZvWaitWinManager.h"

namespace {

// Both members are variants so that a row can carry a null name, as {2, Variant::Null()} does in
// the sort and copy tests.
struct TRow {
  Variant ID;
  Variant Name;
};

// ID integer, Name wide string 20, filled in order.
std::unique_ptr<TRxMemoryData> Table(const std::vector<TRow>& rows) {
  // The table gets no owner, so the returned pointer alone is responsible for freeing it.
  auto t = std::make_unique<TRxMemoryData>(nullptr);
  t->FieldDefs().Add(u"ID", ftInteger);
  t->FieldDefs().Add(u"Name", ftWideString, 20);
  t->Open();
  for (const TRow& r : rows) t->AppendRecord({r.ID, r.Name});
  // Appending leaves the cursor on the row added last; going back to the first one gives the tests
  // a common starting point.
  t->First();
  return t;
}

// Walks the whole table from its first row, so a filter in force also limits this list. The cursor
// is left past the last row. A null name is listed as "<null>", which keeps it apart from a name
// that is present but empty.
std::vector<std::u16string> Names(TRxMemoryData& t) {
  std::vector<std::u16string> r;
  t.First();
  while (!t.Eof()) {
    r.push_back(t.FieldByName(u"Name")->IsNull() ? u"<null>" : t.FieldByName(u"Name")->AsString());
    t.Next();
  }
  return r;
}

// Builds a bookmark from the four bytes of a row ID as they lie in memory. This lets a test ask
// about an ID that has not been given to a row, or about one whose row is gone.
TBookmark BookmarkOf(int32_t id) {
  TBytes b(4);
  std::memcpy(b.data(), &id, 4);
  return TBookmark(b);
}

// A data field of a type the table keeps no slot for.
class TInterfaceTypedField : public TField {
 public:
  // The type is set in the constructor, so the field already carries it when it is attached to a
  // table and the table derives its definitions.
  explicit TInterfaceTypedField(TComponent* AOwner) : TField(AOwner) { SetDataType(ftInterface); }
};

// The expected sizes include one has-value byte per field. A string of 20 takes 20 characters, a
// terminator and that byte, 22 in all; a wide string of 20 takes 21 * 2 + 1 = 43. A blob adds
// nothing to the row size, not even the has-value byte.
TEST(MemTable, RowSizeLimitAndSlotSizes) {
  struct TCase {
    TFieldType Type;
    int Size;
    int SlotWithFlag;
  } cases[] = {{ftString, 20, 22}, {ftWideString, 20, 43}, {ftBoolean, 0, 3}, {ftDate, 0, 5},
               {ftDateTime, 0, 9}, {ftBCD, 0, 35},        {ftVarBytes, 10, 13}, {ftVariant, 0, 25},
               {ftGuid, 38, 40},   {ftBlob, 0, 0}};
  for (const TCase& c : cases) {
    TRxMemoryData t(nullptr);
    t.FieldDefs().Add(u"F", c.Type, c.Size);
    t.Open();
    EXPECT_EQ(t.RecordSize(), c.SlotWithFlag) << FieldTypeName(c.Type).size();
  }
  // Exactly 65535 bytes open; one more does not, and the table stays closed.
  TRxMemoryData ok(nullptr);
  ok.FieldDefs().Add(u"A", ftString, 65533);  // 65534 + the has-value byte
  ok.Open();
  EXPECT_EQ(ok.RecordSize(), 65535);
  TRxMemoryData big(nullptr);
  // One character more than the table above: 65534 plus terminator plus has-value byte makes
  // 65536, the size the message reports.
  big.FieldDefs().Add(u"A", ftString, 65534);
  try {
    big.Open();
    // Reached only when Open returns normally; without it a table that accepted the oversized row
    // would pass unnoticed.
    FAIL();
  } catch (const ERxMemDSRecordSizeOverflow& e) {
    EXPECT_NE(e.Message().find(u"max. mo\u017en\u00e1 velikost 65535, aktu\u00e1ln\u00ed velikost 65536"),
              std::u16string::npos);
  }
  EXPECT_FALSE(big.Active());
  // Fields of an unknown type are refused when the definitions come from them.
  TRxMemoryData plain(nullptr);
  // The field is created with the table as its owner, so the test does not delete it. No
  // definitions are added by hand, and Open has to derive the single one from this field.
  auto* f = new TIntegerField(&plain);
  f->SetFieldName(u"X");
  f->SetDataSet(&plain);
  plain.Open();  // a supported field opens
  EXPECT_EQ(plain.FieldDefs().Count(), 1);
  TRxMemoryData odd(nullptr);
  auto* g = new TInterfaceTypedField(&odd);
  g->SetFieldName(u"Y");
  g->SetDataSet(&odd);
  try {
    odd.Open();
    FAIL() << "a field of an unknown type opened";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(e.Message().find(u"Field 'Y' is of an unknown type"), std::u16string::npos);
  }
  EXPECT_FALSE(odd.Active());
  // A refused open must also leave no half-built definitions behind, not only a closed table.
  EXPECT_EQ(odd.FieldDefs().Count(), 0);
}

// Row IDs count up from -2147483647, so three rows get -2147483647, -2147483646 and -2147483645. A
// bookmark holds such an ID, which is why it matters that no ID is handed out twice while the
// table object lives.
TEST(MemTable, RowIDsAreBookmarksAndAreNotReusedWhenTheTableEmpties) {
  auto t = Table({{1, u"a"}, {2, u"b"}, {3, u"c"}});
  EXPECT_EQ(t->RowID(0), -2147483647);
  EXPECT_EQ(t->RowID(2), -2147483645);
  // Deleting the middle row keeps the counter.
  t->Next();
  TBookmark deleted = t->GetBookmark();
  t->Delete();
  // Delete moves the cursor on to the following row, so "c" is current without a call of Next.
  EXPECT_EQ(t->FieldByName(u"Name")->AsString(), u"c");
  EXPECT_EQ(t->LastID(), -2147483645);
  // The bookmark of the deleted row reports valid, going to it stays put.
  EXPECT_TRUE(t->BookmarkValid(deleted));
  t->GotoBookmark(deleted);
  EXPECT_EQ(t->FieldByName(u"Name")->AsString(), u"c");
  // This ID is one above LastID, so no row has had it yet. That separates it from the deleted
  // row's ID, which was given out and is still accepted.
  EXPECT_FALSE(t->BookmarkValid(BookmarkOf(-2147483644)));
  // An empty bookmark sorts before a filled one and equals another empty one. Two filled ones
  // compare as signed numbers, so 5 comes after -5.
  EXPECT_EQ(t->CompareBookmarks(deleted, TBookmark()), 1);
  EXPECT_EQ(t->CompareBookmarks(TBookmark(), deleted), -1);
  EXPECT_EQ(t->CompareBookmarks(TBookmark(), TBookmark()), 0);
  EXPECT_EQ(t->CompareBookmarks(BookmarkOf(5), BookmarkOf(-5)), 1);
  t->First();
  // The first call removes "a" and leaves the cursor on "c", the second removes "c".
  t->Delete();
  t->Delete();
  EXPECT_TRUE(t->IsEmpty());
  // The counter goes on: no earlier bookmark names the new row.
  TBookmark first = BookmarkOf(-2147483647);
  // With no rows left, even an ID that was once given out is refused, unlike the deleted row's
  // bookmark while other rows remained.
  EXPECT_FALSE(t->BookmarkValid(first));
  t->AppendRecord({4, u"d"});
  // This is the fourth ID given out: -2147483647 + 3 = -2147483644.
  EXPECT_EQ(t->RowID(0), -2147483644);
  EXPECT_FALSE(t->BookmarkValid(first));
  // Closing frees the rows; reopening starts empty.
  t->Close();
  t->Open();
  EXPECT_EQ(t->RecordCount(), 0);
}

// A table emptied and filled again, as a refresh reloads it: the bookmarks
// kept from before name none of the new rows, whichever way the rows went
// (emptied, closed and reopened, deleted one by one).
TEST(MemTable, BookmarksKeptOverAReloadNameNoNewRow) {
  // Each entry empties a filled table in its own way, and the same checks then run on all of them.
  const std::vector<std::function<void(TRxMemoryData&)>> empties = {
      [](TRxMemoryData& t) { t.EmptyTable(); },
      [](TRxMemoryData& t) {
        t.Close();
        t.Open();
      },
      [](TRxMemoryData& t) {
        // Each Delete leaves the cursor on a remaining row, so the loop needs no Next.
        t.First();
        while (!t.IsEmpty()) t.Delete();
      },
  };
  for (size_t i = 0; i < empties.size(); ++i) {
    SCOPED_TRACE(i);
    auto t = Table({{1, u"a"}, {2, u"b"}, {3, u"c"}});
    t->Next();
    // The marked row stands second, and the refilled table has a second row too, with ID 8. If the
    // counter started again from its first value, this bookmark would name that row.
    TBookmark b = t->GetBookmark();
    empties[i](*t);
    for (int id : {7, 8, 9}) t->AppendRecord({id, u"new"});
    t->First();
    EXPECT_FALSE(t->BookmarkValid(b));
    t->GotoBookmark(b);
    EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 7) << "going to it stays put";
    // The new rows' own bookmarks lead to them.
    t->Last();
    TBookmark last = t->GetBookmark();
    t->First();
    ASSERT_TRUE(t->BookmarkValid(last));
    t->GotoBookmark(last);
    EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 9);
  }
}

// Every bookmark leads to its own row whatever happened to the order since:
// appends, inserts, a sort, deletes.
TEST(MemTable, BookmarksFindTheirRowsAfterEveryChangeOfOrder) {
  auto t = Table({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}});
  // Pairs each bookmark with the name its row had when marked. The names in this test are all
  // different, so the name alone tells whether a bookmark led to the right row.
  std::vector<std::pair<TBookmark, UnicodeString>> marks;
  // Adds to the list without clearing it and leaves the cursor at the end. Callers empty the list
  // first when they want the marks of the present order only.
  auto mark = [&] {
    for (t->First(); !t->Eof(); t->Next()) marks.emplace_back(t->GetBookmark(), t->FieldByName(u"Name")->AsString());
  };
  auto check = [&](const char* AWhen) {
    for (const auto& [b, name] : marks) {
      // Bookmarks the table calls invalid are passed over; the check is about where the valid ones
      // lead.
      if (!t->BookmarkValid(b)) continue;
      t->GotoBookmark(b);
      EXPECT_EQ(t->FieldByName(u"Name")->AsString(), name) << AWhen;
    }
  };
  mark();
  check("marked");
  t->AppendRecord({5, u"e"});
  marks.clear();
  mark();
  check("appended");
  t->First();
  t->Next();
  // The new row goes in before "b", so it has the newest row ID but the second place. Row IDs and
  // positions no longer run in step from here on.
  t->Insert();
  t->FieldByName(u"ID")->SetAsInteger(6);
  t->FieldByName(u"Name")->SetAsString(u"f");
  t->Post();
  marks.clear();
  mark();
  check("inserted");
  // The second argument ignores case and the third sorts descending, which gives f, e, d, c, b, a.
  t->SortOnFields(u"Name", true, true);
  check("sorted");
  t->First();
  const TBookmark gone = t->GetBookmark();
  t->Delete();
  // The deleted row's mark has to go before the next check. Its bookmark may still be reported
  // valid while going to it does not move the cursor, so the name found would belong to another
  // row.
  marks.erase(std::remove_if(marks.begin(), marks.end(), [](const auto& m) { return m.second == u"f"; }), marks.end());
  check("deleted");
  t->GotoBookmark(gone);  // the deleted row's bookmark leads nowhere: the cursor stays
  // The check before went through the marks in order and ended on the last one, so that row must
  // still be current.
  EXPECT_EQ(t->FieldByName(u"Name")->AsString(), marks.back().second);
  t->Last();
  EXPECT_EQ(t->FieldByName(u"Name")->AsString(), u"a");
  t->GotoBookmark(marks.front().first);
  EXPECT_EQ(t->RecNo(), 5);  // "a", last after the descending sort
}

TEST(MemTable, AutoIncrementEmptyTextsAndRecordNumbers) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"A", ftAutoInc);
  t.FieldDefs().Add(u"B", ftAutoInc);
  t.FieldDefs().Add(u"S", ftWideString, 5);
  t.Open();
  t.Append();
  t.FieldByName(u"A")->SetAsInteger(77);  // overwritten at post
  t.FieldByName(u"S")->SetAsString(u"");
  t.Post();
  t.Append();
  t.Post();
  t.First();
  // Both counters show 1 in the first row, so filling A does not use up a number that B would then
  // miss.
  EXPECT_EQ(t.FieldByName(u"A")->AsInteger(), 1);
  EXPECT_EQ(t.FieldByName(u"B")->AsInteger(), 1);
  EXPECT_FALSE(t.FieldByName(u"S")->IsNull());  // set to empty: present
  t.Next();
  EXPECT_EQ(t.FieldByName(u"A")->AsInteger(), 2);
  // Nothing was assigned to S in this row, so it is null, whereas the empty text assigned in the
  // first row counts as a value.
  EXPECT_TRUE(t.FieldByName(u"S")->IsNull());
  EXPECT_EQ(t.RecNo(), 2);
  t.SetRecNo(1);
  EXPECT_EQ(t.FieldByName(u"A")->AsInteger(), 1);
  t.SetRecNo(9);  // ignored
  EXPECT_EQ(t.RecNo(), 1);
  t.Close();
  t.Open();
  t.AppendRecord({});
  EXPECT_EQ(t.FieldByName(u"A")->AsInteger(), 1);  // the counter restarts after close
}

TEST(MemTable, BlobStreamsWorkOnTheBufferAndCancelLeavesTheRow) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"ID", ftInteger);
  t.FieldDefs().Add(u"B", ftBlob);
  t.Open();
  t.Append();
  auto* blob = static_cast<TBlobField*>(t.FieldByName(u"B"));
  {
    // The inner block destroys the stream before Post, so the row is not posted with a stream
    // still open on its blob.
    auto s = t.CreateBlobStream(blob, bmReadWrite);
    uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // The blob is still empty, so the position lies beyond its end. Writing ten bytes there gives
    // 5 + 10 = 15 bytes, and the skipped part reads back as zero.
    s->Seek(5, soBeginning);
    EXPECT_EQ(s->Write(ten, 10), 10);
    EXPECT_EQ(s->Size(), 15);
    s->Seek(0, soBeginning);
    uint8_t back[20] = {};
    EXPECT_EQ(s->Read(back, 20), 15);
    EXPECT_EQ(back[0], 0);
    EXPECT_EQ(back[5], 1);
    EXPECT_EQ(s->Read(back, 20), 0);  // past the end
  }
  t.Post();
  EXPECT_EQ(blob->AsBytes().size(), 15u);
  t.Edit();
  // The new value is visible through the field at once, but the posted 15 bytes are kept aside
  // until Post, so Cancel can bring them back.
  blob->SetAsBytes({9, 9});
  EXPECT_EQ(blob->AsBytes().size(), 2u);
  t.Cancel();
  EXPECT_EQ(blob->AsBytes().size(), 15u);
  // Writing needs an editing state.
  try {
    t.CreateBlobStream(blob, bmWrite);
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Dataset not in edit or insert mode");
  }
}

TEST(MemTable, FilterEventDecidesTheRowsAndHandlerErrorsAreSwallowed) {
  auto t = Table({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}});
  // Row 1 is refused, rows 2 and 4 are accepted, and row 3 raises before it assigns the flag. The
  // flag keeps the value it came in with, which leaves "c" among the rows.
  t->SetOnFilterRecord([](TDataSet* ds, bool& accept) {
    int id = ds->FieldByName(u"ID")->AsInteger();
    if (id == 3) throw EConvertError(u"boom");
    accept = id % 2 == 0;
  });
  t->SetFiltered(true);
  EXPECT_EQ(Names(*t), (std::vector<std::u16string>{u"b", u"c", u"d"}));  // the raising row kept Accept true
  EXPECT_FALSE(t->IsSequenced());
  EXPECT_EQ(t->RecordCount(), 4);  // the filter is ignored here
  t->SetFiltered(false);
  EXPECT_EQ(Names(*t).size(), 4u);
}

TEST(MemTableSort, NullsFirstCreationOrderForEqualsAndDescending) {
  auto t = Table({{1, u"b"}, {2, Variant::Null()}, {3, u"a"}, {4, u"B"}, {5, u"a"}});
  t->SortOnFields(u"Name", true, false);
  // Case is ignored, so "b" (ID 1) and "B" (ID 4) are equal and stand in the order they were
  // created. The null comes before all texts.
  EXPECT_EQ(Names(*t), (std::vector<std::u16string>{u"<null>", u"a", u"a", u"b", u"B"}));
  t->First();
  t->Next();
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 3);  // equal rows by creation
  t->SortOnFields(u"Name", true, true);
  // Descending is the exact reverse of the ascending order, ties included: IDs 4, 1, 5, 3 and the
  // null row last.
  EXPECT_EQ(Names(*t), (std::vector<std::u16string>{u"B", u"b", u"a", u"a", u"<null>"}));
  t->First();
  t->Next();
  t->Next();
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 5);  // reversed descending
  EXPECT_EQ(t->GetIndexFieldCount(), 1);
  EXPECT_TRUE(t->FieldByName(u"Name")->IsIndexField());
  // Case-sensitive: the locale order with string sort puts lower case first.
  t->SortOnFields(u"Name", false, false);
  EXPECT_EQ(Names(*t), (std::vector<std::u16string>{u"<null>", u"a", u"a", u"b", u"B"}));
  // Two fields.
  t->SortOnFields(u"Name;ID", true, true);
  EXPECT_EQ(t->GetIndexField(1), u"ID");
}

TEST(MemTableSort, ARecordBeingEditedOrInsertedIsPostedBeforeTheSort) {
  auto t = Table({{1, u"c"}, {2, u"a"}, {3, u"b"}});
  t->Next();  // ID 2
  t->Edit();
  t->FieldByName(u"Name")->SetAsString(u"žluťoučký");
  t->SortOnFields(u"Name", true, false);
  EXPECT_EQ(t->State(), dsBrowse);
  // The renamed row moved from second to last place, and the cursor has to follow the row, not the
  // position. This is checked before Names() moves the cursor.
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 2) << "the cursor stays on the edited row";
  EXPECT_EQ(Names(*t), (std::vector<std::u16string>{u"b", u"c", u"žluťoučký"}));
  // A new record typed into is kept as well; an untouched one goes.
  t->Append();
  t->FieldByName(u"ID")->SetAsInteger(4);
  t->FieldByName(u"Name")->SetAsString(u"a");
  t->SortOnFields(u"Name", true, true);
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 4);
  EXPECT_EQ(Names(*t), (std::vector<std::u16string>{u"žluťoučký", u"c", u"b", u"a"}));
  t->Append();
  t->SortOnFields(u"Name", true, false);
  EXPECT_EQ(t->State(), dsBrowse);
  // Three rows from the start and the typed one make four; the untouched append added none.
  EXPECT_EQ(t->RecordCount(), 4);
}

TEST(MemTableSort, NotSortableFieldsAndTheCursorStaysOnItsRow) {
  TRxMemoryData t(nullptr);
  auto* id = new TIntegerField(&t);
  id->SetFieldName(u"ID");
  id->SetDataSet(&t);
  auto* v = new TVariantField(&t);
  v->SetFieldName(u"V");
  v->SetDataSet(&t);
  auto* calc = new TIntegerField(&t);
  calc->SetFieldName(u"C");
  calc->SetFieldKind(fkCalculated);
  calc->SetDataSet(&t);
  // The calculated field follows the ID, so the row appended last, with ID 2, must show 20.
  t.OnCalcFields = [](TDataSet* ds) { ds->FieldByName(u"C")->SetAsInteger(ds->FieldByName(u"ID")->AsInteger() * 10); };
  t.Open();
  for (int i : {3, 1, 2}) t.AppendRecord({i, Variant(u"x")});
  EXPECT_EQ(calc->AsInteger(), 20);
  t.First();
  t.Next();  // ID 1
  t.SortOnFields(u"ID");
  EXPECT_EQ(id->AsInteger(), 1);
  // ID 1 was the second row and is first after the sort, and the cursor went with it.
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_EQ(v->AsString(), u"x");
  try {
    t.SortOnFields(u"ID;C");
    FAIL();
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), u"Field 'C' is not sortable due to its FieldKind and DataType");
  }
  // The refused sort replaced nothing: the index still consists of the ID field from the sort
  // before.
  EXPECT_EQ(t.GetIndexFieldCount(), 1);
  EXPECT_THROW(t.SortOnFields(u"Nope"), EDatabaseError);
  // A variant field sorts as all equal: ID order stays.
  t.SortOnFields(u"V");
  t.First();
  // All variant values tie, so creation order decides and ID 3, appended first, leads. The earlier
  // sort by ID leaves no trace.
  EXPECT_EQ(id->AsInteger(), 3);
  EXPECT_FALSE(t.IsSortableField(u"C"));
  EXPECT_TRUE(t.IsSortableField(u"V"));
}

TEST(MemTableLocate, CurrentRowFirstPartialKeysAndSeveralFields) {
  auto t = Table({{1, u"Adam"}, {2, u"Bedrich"}, {3, u"Cyril"}});
  int scrolls = 0;
  t->BeforeScroll = [&](TDataSet*) { ++scrolls; };
  t->Next();
  // Next has scrolled as well, so the count starts again from zero just before the search.
  scrolls = 0;
  EXPECT_TRUE(t->Locate(u"Name", u"Bedrich", {}));
  EXPECT_EQ(t->RecNo(), 2);
  // The current row already matches, yet the search reports one scroll.
  EXPECT_EQ(scrolls, 1);
  EXPECT_TRUE(t->Locate(u"Name", u"cyr", {loPartialKey, loCaseInsensitive}));
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 3);
  EXPECT_FALSE(t->Locate(u"Name", u"cyr", {loPartialKey}));
  EXPECT_EQ(t->FieldByName(u"ID")->AsInteger(), 3);  // not found: back where it was
  EXPECT_TRUE(t->Locate(u"ID", 1, {loPartialKey}));   // options play no part for integers
  // Several fields take an array with one value per field, in the order the fields are named. One
  // row has to match all of them, so 2 with "Adam", taken from two rows, finds nothing.
  EXPECT_TRUE(t->Locate(u"ID;Name", VarArrayOf({2, u"Bedrich"}), {}));
  EXPECT_EQ(t->RecNo(), 2);
  EXPECT_FALSE(t->Locate(u"ID;Name", VarArrayOf({2, u"Adam"}), {}));
  EXPECT_THROW(t->Locate(u"Nope", 1, {}), EDatabaseError);
  auto empty = Table({});
  EXPECT_FALSE(empty->Locate(u"ID", 1, {}));
}

class MemTableLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvHeadlessDialogs().Reset();
    // The three hooks record starting, changing the text and stopping as plain lines. They hold a
    // pointer to this fixture, so they must not outlive it.
    RxWaitWindow() = {[this](const UnicodeString& c, const UnicodeString& t) { Wait.push_back(u"start " + c + u"/" + t); },
                      [this](const UnicodeString& t) { Wait.push_back(u"text " + t); },
                      [this](uint32_t ms) { Wait.push_back(u"stop " + IntToStr(ms)); }};
  }
  void TearDown() override {
    // The hooks are shared state: left in place, they would write into a destroyed fixture during
    // later tests.
    RxWaitWindow() = RxDefaultWaitWindow();
    ZvHeadlessDialogs().Reset();
  }
  std::vector<std::u16string> Wait;
};

TEST_F(MemTableLoad, CopiesAllFromTheStartOrALimitFromTheCurrentRow) {
  auto src = Table({{1, u"a"}, {2, u"b"}, {3, u"c"}, {4, u"d"}, {5, u"e"}, {6, u"f"}, {7, u"g"}});
  TRxMemoryData dst(nullptr);
  src->Last();
  // A limit of 0 means all rows, counted from the first one although the source stands on its
  // last.
  EXPECT_EQ(dst.LoadFromDataSet(src.get(), 0, TRxMemoryData::lmCopy), 7);
  EXPECT_EQ(dst.RecordCount(), 7);
  EXPECT_EQ(dst.FieldByName(u"ID")->AsInteger(), 1);  // the table is on its first row
  src->First();
  src->Next();
  EXPECT_EQ(dst.LoadFromDataSet(src.get(), 5, TRxMemoryData::lmCopy), 5);
  // With a limit the copy starts at the current row: five rows from "b" end at "f". The seven rows
  // loaded earlier are replaced.
  EXPECT_EQ(Names(dst), (std::vector<std::u16string>{u"b", u"c", u"d", u"e", u"f"}));
  EXPECT_EQ(dst.LoadFromDataSet(src.get(), 0, TRxMemoryData::lmAppend), 7);
  EXPECT_EQ(dst.RecordCount(), 12);
  // Loading a table from itself, or saving it into itself, copies nothing and does not raise.
  EXPECT_EQ(dst.LoadFromDataSet(&dst, 0, TRxMemoryData::lmAppend), 0);
  EXPECT_EQ(dst.SaveToDataSet(&dst, 0), 0);
  // A closed source is opened for the load and closed again.
  TRxMemoryData empty(nullptr);
  empty.FieldDefs().Add(u"ID", ftInteger);
  EXPECT_EQ(dst.LoadFromDataSet(&empty, 0, TRxMemoryData::lmCopy), 0);
  EXPECT_FALSE(empty.Active());
  EXPECT_TRUE(Wait.empty());  // no wait window asked for
}

// A row that cannot be posted fails the copy; the rows copied before it stay,
// and no half row is left being inserted in the table copied into.
TEST_F(MemTableLoad, ARowThatCannotBePostedLeavesTheRowsCopiedBeforeIt) {
  auto src = Table({{1, u"a"}, {2, Variant::Null()}, {3, u"c"}});
  auto dst = Table({{0, u"z"}});
  dst->FieldByName(u"Name")->SetRequired(true);
  // The fourth argument asks for the wait window, the fifth for the question about a long load.
  // The second source row has a null name, which the required field refuses, so "c" is not tried
  // either.
  EXPECT_RAISES(dst->LoadFromDataSet(src.get(), 0, TRxMemoryData::lmAppend, true, false), EDatabaseError,
                u"Pole 'Name' musí mít hodnotu");
  EXPECT_EQ(dst->State(), dsBrowse);
  EXPECT_EQ(Names(*dst), (std::vector<std::u16string>{u"z", u"a"}));
  // The wait window has to be closed on the failing path too.
  EXPECT_EQ(Wait.back(), u"stop 100");
  // Saved the other way, into a table that refuses the second row.
  auto into = Table({});
  into->FieldByName(u"Name")->SetRequired(true);
  EXPECT_RAISES(src->SaveToDataSet(into.get(), 0), EDatabaseError, u"Pole 'Name' musí mít hodnotu");
  EXPECT_EQ(into->State(), dsBrowse);
  EXPECT_EQ(Names(*into), (std::vector<std::u16string>{u"a"}));
}

TEST(MemTableLoadWindow, TheDefaultWaitWindowIsTheThreadsManagerAndGoesAway) {
  auto src = Table({{1, u"a"}});
  TRxMemoryData dst(nullptr);
  // This test does not use the recording fixture, so the default hooks are in force and show up in
  // the manager's count.
  int before = ZvWaitWinManager().Count();
  EXPECT_EQ(dst.LoadFromDataSet(src.get(), 0, TRxMemoryData::lmCopy, true, false), 1);
  EXPECT_EQ(ZvWaitWinManager().Count(), before);
}

TEST_F(MemTableLoad, AsksOnceAfterTenSecondsAndNoKeepsTheRowsSoFar) {
  TRxMemoryData src(nullptr);
  src.FieldDefs().Add(u"ID", ftInteger);
  src.Open();
  for (int i = 0; i < 2000; ++i) src.AppendRecord({i});
  TManualClock clock;
  // The clock moves 6 s every 500 rows (read only at those rows).
  int seen = 0;
  // Time moves only here. At 500 rows 6 s have passed, still under the limit of ten; at 1000 rows
  // it is 12 s and the question is due.
  src.AfterScroll = [&](TDataSet*) {
    if (++seen % 500 == 0) clock.Advance(6000);
  };
  // The answers are used up in order: No to the question whether to go on, then OK to the notice
  // about incomplete content.
  ZvHeadlessDialogs().SetAnswers({mrNo, mrOk});
  TRxMemoryData dst(nullptr);
  EXPECT_THROW(dst.LoadFromDataSet(&src, 0, TRxMemoryData::lmCopy, true, true), EAbort);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Info.Text, u"Nahr\u00e1v\u00e1n\u00ed prob\u00edh\u00e1 d\u00e9le ne\u017e 10 vte\u0159in, chcete pokra\u010dovat?");
  EXPECT_EQ(boxes[0].Info.Buttons, mdbYesNo);
  EXPECT_EQ(boxes[1].Info.Text, u"Z d\u016fvodu p\u0159eru\u0161en\u00ed nebude zobrazen\u00fd obsah \u00fapln\u00fd");
  EXPECT_EQ(dst.RecordCount(), 1000);  // asked at row 1000 (12 s): the rows so far stay
  EXPECT_EQ(Wait.front(), u"start Nahr\u00e1v\u00e1m/Nahr\u00e1vaj\u00ed se data");
  EXPECT_EQ(Wait.back(), u"stop 100");
  EXPECT_EQ(std::count(Wait.begin(), Wait.end(), u"stop 100"), 1);

  // Yes: asked once only, the load runs to the end.
  ZvHeadlessDialogs().Reset();
  ZvHeadlessDialogs().SetAnswers({mrYes});
  Wait.clear();
  // Restarts the row count, so that the clock steps fall on the same rows as in the first load.
  seen = 0;
  EXPECT_EQ(dst.LoadFromDataSet(&src, 0, TRxMemoryData::lmCopy, true, true), 2000);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  EXPECT_NE(std::find(Wait.begin(), Wait.end(), u"text Nahr\u00e1no 1500 z\u00e1znam\u016f"), Wait.end());
}

TEST(MemTableCopy, StructureAssignAndSave) {
  TRxMemoryData src(nullptr);
  src.FieldDefs().Add(u"ID", ftInteger);
  src.FieldDefs().Add(u"Name", ftWideString, 10);
  src.FieldDefs().Add(u"Cur", ftCursor);  // unsupported: dropped by the copy
  src.FieldDefs().Add(u"Memo", ftWideMemo);
  TRxMemoryData dst(nullptr);
  dst.CopyStructure(&src);
  EXPECT_EQ(dst.FieldDefs().Count(), 3);
  EXPECT_EQ(dst.FieldCount(), 3);

  auto a = Table({{1, u"x"}, {2, u"y"}});
  TRxMemoryData b(nullptr);
  b.FieldDefs().Add(u"Other", ftInteger);
  b.Open();
  b.Append();
  // The source's ID goes to "Other" because both come first; the source's name has no partner and
  // is dropped.
  AssignRecord(a.get(), &b, false);  // by position: only one definition pairs up
  EXPECT_EQ(b.FieldByName(u"Other")->AsInteger(), 1);
  b.Cancel();
  EXPECT_THROW(AssignRecord(a.get(), &b, true), EDatabaseError);

  auto c = Table({});
  EXPECT_EQ(a->SaveToDataSet(c.get(), 0), 2);
  EXPECT_EQ(Names(*c), (std::vector<std::u16string>{u"x", u"y"}));
  EXPECT_THROW(c->CopyStructure(a.get()), EDatabaseError);  // open
}

TEST(MemTable, DisplayFormatsFromTheEvent) {
  TRxMemoryData t(nullptr);
  auto* f = new TFloatField(&t);
  f->SetFieldName(u"F");
  f->SetDisplayWidth(10);
  f->SetDataSet(&t);
  auto* g = new TFloatField(&t);
  g->SetFieldName(u"G");
  g->SetDisplayFormat(u"0.0");
  g->SetDataSet(&t);
  t.OnGetFieldFormatDecimalPlaces = [](TObject*, TField*, uint8_t& d, uint8_t& m) {
    d = 2;
    m = 2;
    return true;
  };
  t.FieldDefs().Update();  // the information-only open
  // Only the field without a format of its own gets one built from its width and the handler's two
  // decimals.
  EXPECT_EQ(f->DisplayFormat(), u"#######0,.00#########");
  EXPECT_EQ(g->DisplayFormat(), u"0.0");  // a format of its own stays
  EXPECT_FALSE(t.Active());
  // More mandatory than total decimals is a fault of the handler.
  f->SetDisplayFormat(u"");
  t.OnGetFieldFormatDecimalPlaces = [](TObject*, TField*, uint8_t& d, uint8_t& m) {
    d = 1;
    m = 2;
    return true;
  };
  EXPECT_THROW(t.FieldDefs().Update(), EAssertionFailed);
}

}  // namespace

#include "uDataTree.h"
#include "uMarshal.h"
#include "uMarshalDataSet.h"

namespace {

TEST(MemTableMarshal, TheMarshallersLayoutRoundTripsATable) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"S", ftWideString, 10);
  t.FieldDefs().Add(u"I", ftInteger);
  t.FieldDefs().Add(u"B", ftBoolean);
  t.FieldDefs().Add(u"D", ftDateTime);
  t.FieldDefs().Add(u"Blob", ftBlob);
  t.FieldDefs().Add(u"L", ftLargeint);
  t.Open();
  // The bytes include zero and values above 127, which a detour through text would damage.
  const TBytes blob{0, 1, 0xFF, 0x80, 'x'};
  // Together the two rows cover an empty text, a negative number, a null blob, a time of day (the
  // .25 is six o'clock) and a number too large for 32 bits.
  t.AppendRecord({Variant(u""), Variant(-7), Variant(false), Variant::FromDate(45000.25), Variant(), Variant(int64_t(1) << 40)});
  t.AppendRecord({Variant(u"druh\u00fd"), Variant(-6), Variant(true), Variant::FromDate(45001.25), VarArrayFromBytes(blob),
                  Variant((int64_t(1) << 40) + 1)});
  t.First();
  // The table is put on its second row, so the check after saving shows that the marshaller
  // returned to it and did not stay at an end.
  t.Next();
  TZvMarshalDataSetAdapter a(t);
  auto root = ZvCreateBinaryDataTree();
  ZvMarshal().SaveDataSet(root, u"D", &a);
  EXPECT_EQ(t.FieldByName(u"I")->AsInteger(), -6);  // back on its row

  TRxMemoryData back(nullptr);
  // The receiving table has another structure and a row of its own; loading must replace both.
  back.FieldDefs().Add(u"Old", ftInteger);
  back.Open();
  back.AppendRecord({Variant(1)});
  TZvMarshalDataSetAdapter b(back);
  ZvMarshal().LoadDataSet(root, u"D", &b);
  ASSERT_EQ(back.RecordCount(), 2);
  ASSERT_EQ(back.FieldDefs().Count(), 6);
  EXPECT_EQ(back.FieldDefs()[0]->DataType(), ftWideString);
  EXPECT_EQ(back.FieldDefs()[0]->Size(), 10);
  back.First();
  EXPECT_EQ(back.FieldByName(u"I")->AsInteger(), -7);
  back.Next();
  EXPECT_EQ(back.FieldByName(u"S")->AsString(), u"druh\u00fd");
  EXPECT_TRUE(back.FieldByName(u"B")->AsBoolean());
  EXPECT_EQ(back.FieldByName(u"D")->AsDateTime(), 45001.25);
  EXPECT_EQ(back.FieldByName(u"Blob")->AsBytes(), blob);
  EXPECT_EQ(back.FieldByName(u"L")->AsLargeInt(), (int64_t(1) << 40) + 1);
}

}  // namespace
