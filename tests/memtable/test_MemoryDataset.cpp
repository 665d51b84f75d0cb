// The memory data sets over the in-memory table: sorting through the sort
// protocol (name mappings, one direction, the sort events), the sorting
// items after direct sorts and reopening, moving rows, the Unicode answer,
// the evaluator bridge, and the open failures.
#include <gtest/gtest.h>

#include "LogSupport.h"
#include "TestSupport.h"
#include "iZRLDataSetSorter.h"
#include "uDataset.h"
#include "uZRLDataSetSorter.h"
#include "uZvMemoryData.h"

namespace {

// One row in the order of the field definitions. TitleSort is a separate text so that its order
// can differ from that of Title.
struct TMemRow {
  int ID;
  const char16_t* Title;
  const char16_t* TitleSort;
};

// ID, Title, TitleSort and a calculated Calc, open with the rows.
class MemoryDatasetTest : public ::testing::Test {
 protected:
  // Defines the fields but leaves the data set closed, so a test can still set withCalc before
  // calling Open().
  void SetUp() override {
    ds = std::make_unique<TZvMemoryDataset>(nullptr);
    ds->FieldDefs().Add(u"ID", ftInteger);
    ds->FieldDefs().Add(u"Title", ftWideString, 20);
    ds->FieldDefs().Add(u"TitleSort", ftWideString, 20);
  }
  void Open(const std::vector<TMemRow>& rows) {
    if (withCalc) {
      // Calc is added by hand, so the field list is no longer empty when the data set opens; the
      // fields of the definitions are therefore made by hand as well. The data set is passed as
      // owner and frees them.
      for (int i = 0; i < ds->FieldDefs().Count(); ++i) ds->FieldDefs()[i]->CreateField(ds.get());
      auto* calc = new TIntegerField(ds.get());
      calc->SetFieldName(u"Calc");
      calc->SetFieldKind(fkCalculated);
      calc->SetDataSet(ds.get());
    }
    ds->Open();
    // The order of appending is the creation order, which decides between rows that compare as
    // equal.
    for (const TMemRow& r : rows) ds->AppendRecord({r.ID, UnicodeString(r.Title), UnicodeString(r.TitleSort)});
    ds->First();
  }
  // Walks the cursor to the end, so a check of the current row has to come before this call.
  std::vector<int> IDs() {
    std::vector<int> r;
    for (ds->First(); !ds->Eof(); ds->Next()) r.push_back(ds->FieldByName(u"ID")->AsInteger());
    return r;
  }
  // The names as the sorting items show them; these can differ from the fields the table really
  // sorts on.
  std::vector<UnicodeString> SortingNames() {
    std::vector<UnicodeString> r;
    for (int i = 0; i < ds->GetSortingItemsCount(); ++i) r.push_back(ds->GetSortingItems(i)->GetName());
    return r;
  }

  std::unique_ptr<TZvMemoryDataset> ds;
  // Has an effect only when set before Open().
  bool withCalc = false;
};

TEST_F(MemoryDatasetTest, MappedSortRequestSortsOnTheMappedFieldAndReopeningForgetsIt) {
  Open({{1, u"a", u"3"}, {2, u"b", u"1"}, {3, u"c", u"2"}});
  ds->Mappings()->Add(u"Title=TitleSort");
  std::vector<UnicodeString> events;
  TObject* sorterSender = nullptr;
  ds->SetOnAfterSort([&](TObject* s) { events.push_back(s == ds.get() ? u"after(ds)" : u"after(?)"); });
  ds->OnDatasetSorted = [&](TObject* s) {
    sorterSender = s;
    events.push_back(u"sorted");
  };
  ASSERT_TRUE(ds->SortByField(u"Title", dssAscending));
  // TitleSort is 3, 1, 2 for the IDs 1, 2, 3, so ascending order gives 2, 3, 1. Sorting on Title
  // itself would have left 1, 2, 3.
  EXPECT_EQ(IDs(), (std::vector<int>{2, 3, 1}));
  // The item keeps the name that was asked for, while the table's index field is the mapped one.
  EXPECT_EQ(SortingNames(), std::vector<UnicodeString>{u"Title"});
  ASSERT_EQ(ds->IndexFieldCount(), 1);
  EXPECT_EQ(ds->IndexField(0), u"TitleSort");
  EXPECT_EQ(events, (std::vector<UnicodeString>{u"sorted", u"after(ds)"}));
  // OnDatasetSorted comes first and passes the sorter as its sender; OnAfterSort follows with the
  // data set. The cast turns the sorter's interface into the object, so that the same kind of
  // pointer is compared.
  EXPECT_EQ(sorterSender, dynamic_cast<TObject*>(ds->Sorter().get()));
  // A direct sort shows the table's own index fields.
  ds->SortOnFields(u"ID", true, true);
  EXPECT_EQ(SortingNames(), std::vector<UnicodeString>{u"ID"});
  EXPECT_EQ(ds->GetSortingItems(0)->GetSortingType(), dssDescending);
  ds->Close();
  ds->Open();
  EXPECT_EQ(ds->GetSortingItemsCount(), 0);
  EXPECT_EQ(ds->IndexFields(), u"");
}

TEST_F(MemoryDatasetTest, TheFirstItemsDirectionAppliesToAllFieldsAndErrorsKeepTheLastSort) {
  Open({{1, u"a", u"x"}, {2, u"a", u"y"}, {3, u"b", u"x"}});
  IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
  crate->Add(u"Title", dssDescending, u"Název");
  crate->Add(u"ID", dssAscending, u"");
  ASSERT_TRUE(ds->SortData(crate));
  EXPECT_TRUE(ds->DescendingSort());
  // The table has one direction for all its fields, so ID also runs downwards although its item
  // says ascending: b comes first (3), then the two a rows as 2, 1. With ID ascending the result
  // would be 3, 1, 2.
  EXPECT_EQ(IDs(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(ds->IndexFields(), u"Title;ID;");
  EXPECT_EQ(ds->GetSortingItems(0)->GetTitle(), u"Název");
  // A field the table cannot sort: the error propagates, the items stay.
  EXPECT_THROW(ds->SortByField(u"Nothing", dssAscending), std::exception);
  // The items are replaced only by a sort that succeeds, so they still describe the order the rows
  // are in.
  EXPECT_EQ(SortingNames(), (std::vector<UnicodeString>{u"Title", u"ID"}));
}

TEST_F(MemoryDatasetTest, BeforeSortCanMakeTheSortRespectLetterCase) {
  Open({{1, u"A", u""}, {2, u"a", u""}});
  ds->SortByField(u"Title", dssAscending);
  EXPECT_EQ(IDs(), (std::vector<int>{1, 2}));  // equal ignoring case: creation order
  UnicodeString seenNames;
  // The handler gets its arguments by reference, so what it changes takes effect in the sort that
  // is about to run.
  ds->OnBeforeSort = [&](TObject*, UnicodeString& AFieldNames, bool& ACaseSensitive, bool&) {
    seenNames = AFieldNames;
    EXPECT_TRUE(ACaseSensitive);  // carries "ignore case", as requested by the sorter
    ACaseSensitive = false;
  };
  ds->SortByField(u"Title", dssAscending);
  EXPECT_EQ(seenNames, u"Title;");
  // This is the order of a language-aware comparison; by character code A (65) would come before a
  // (97) and the result would be 1, 2.
  EXPECT_EQ(IDs(), (std::vector<int>{2, 1}));  // lower case first
}

TEST_F(MemoryDatasetTest, CanSortFieldAsksMappingsThenTheTable) {
  withCalc = true;
  Open({{1, u"a", u"x"}});
  EXPECT_TRUE(ds->CanSortField(u"Title"));
  // The table cannot sort on a calculated field, and an unknown name gives false without raising.
  // The mapping to ID added below makes Calc sortable, since the question is then put for ID.
  EXPECT_FALSE(ds->CanSortField(u"Calc"));
  EXPECT_FALSE(ds->CanSortField(u"Missing"));
  ds->Mappings()->Add(u"Calc=ID");
  EXPECT_TRUE(ds->CanSortField(u"Calc"));
}

TEST_F(MemoryDatasetTest, MovingRowsSwapsNeighboursAndStopsAtTheEndsAndWhileEditing) {
  Open({{1, u"a", u""}, {2, u"b", u""}, {3, u"c", u""}});
  IRef<IZvMoveRecord> move;
  ASSERT_EQ(ds->QueryInterface(IZvMoveRecord::IID, reinterpret_cast<void**>(&move)), S_OK);
  ds->First();
  move->MoveDown();
  // The cursor stays with the moved row: ID 1 is still current but is now the second record. This
  // is checked before IDs() moves the cursor away.
  EXPECT_EQ(ds->FieldByName(u"ID")->AsInteger(), 1);
  EXPECT_EQ(ds->RecNo(), 2);
  EXPECT_EQ(IDs(), (std::vector<int>{2, 1, 3}));
  ds->Last();
  move->MoveDown();  // last row: nothing
  EXPECT_EQ(IDs(), (std::vector<int>{2, 1, 3}));
  ds->First();
  move->MoveUp();  // first row: nothing
  EXPECT_EQ(IDs(), (std::vector<int>{2, 1, 3}));
  ds->Last();
  // From 2, 1, 3 the last row changes places with its neighbour, giving 2, 3, 1, and again stays
  // current.
  move->MoveUp();
  EXPECT_EQ(ds->FieldByName(u"ID")->AsInteger(), 3);
  EXPECT_EQ(IDs(), (std::vector<int>{2, 3, 1}));
  ds->First();
  ds->Insert();
  move->MoveDown();  // inserting: nothing
  // The refused move neither posts nor cancels the new row; the insert is still open and has to be
  // cancelled here.
  EXPECT_EQ(ds->State(), dsInsert);
  ds->Cancel();
  ds->Edit();
  move->MoveDown();
  ds->Cancel();
  EXPECT_EQ(IDs(), (std::vector<int>{2, 3, 1}));
}

TEST_F(MemoryDatasetTest, FieldAnswersUnicodeClassAndEvaluatorTexts) {
  Open({{7, u"žluť", u""}});
  EXPECT_TRUE(ds->GetHasUnicodeData(u"Title"));
  // The handler receives the data set's own answer and may overrule it: true comes in for Title,
  // false goes out.
  ds->OnGetHasUnicodeData = [](TObject*, const UnicodeString& AName, bool& AIsUnicode) {
    EXPECT_TRUE(AIsUnicode);
    AIsUnicode = AName != u"Title";
  };
  EXPECT_FALSE(ds->GetHasUnicodeData(u"Title"));
  EXPECT_EQ(ds->GetCLSIDForField(u"ID"), u"");
  // The class starts as an empty text, so fields the handler does not touch keep that answer.
  ds->OnGetCLSIDForField = [](TObject*, const UnicodeString& AName, UnicodeString& ACLSID) {
    EXPECT_EQ(ACLSID, u"");
    if (AName == u"ID") ACLSID = u"{CLS}";
  };
  EXPECT_EQ(ds->GetCLSIDForField(u"ID"), u"{CLS}");
  IRef<IZvDataSetToEvaluator> eval;
  ASSERT_EQ(ds->QueryInterface(IZvDataSetToEvaluator::IID, reinterpret_cast<void**>(&eval)), S_OK);
  EXPECT_EQ(eval->GetFieldDisplayText(u"Title"), u"žluť");
  // The evaluator asks by name and must cope with unknown ones: it gets an empty text or
  // ftUnknown, not an exception.
  EXPECT_EQ(eval->GetFieldDisplayText(u"Nope"), u"");
  EXPECT_EQ(eval->GetFieldToEvaluatorData(u"ID").DataInt, 7);
  EXPECT_EQ(eval->GetFieldToEvaluatorData(u"Nope").DataType, ftUnknown);
  IRef<IZvDatasetFields> fields;
  EXPECT_EQ(ds->QueryInterface(IZvDatasetFields::IID, reinterpret_cast<void**>(&fields)), S_OK);
}

TEST_F(MemoryDatasetTest, DisableRequiredFieldsClearsTheFlagsBeforeALoad) {
  Open({});
  TZvMemoryDataset source(nullptr);
  source.FieldDefs().Add(u"ID", ftInteger);
  source.Open();
  source.AppendRecord({5});
  for (bool disable : {false, true}) {
    // Set again in each round so that both start alike. The load clears the flag when disabling is
    // on and leaves it set otherwise.
    ds->FieldByName(u"ID")->SetRequired(true);
    ds->SetDisableRequiredFields(disable);
    ds->LoadFromDataSet(&source, 0, TRxMemoryData::lmAppend);
    EXPECT_EQ(ds->FieldByName(u"ID")->Required(), !disable);
  }
}

TEST(MemoryDatasetOpen, ARowTooLargeIsToldInPlainWords) {
  TZvMemoryDataset big(nullptr);
  big.FieldDefs().Add(u"A", ftString, 65534);
  // The failure is turned into the data set's own exception type and text, and the data set stays
  // closed.
  EXPECT_RAISES(big.Open(), EZvDataSetException, SZvRowSizeExceeded);
  EXPECT_FALSE(big.Active());
  // Three line breaks, so the message has four lines. The begin and end come from two temporary
  // views, which works because both look at the same characters.
  EXPECT_EQ(std::count(std::u16string_view(SZvRowSizeExceeded).begin(), std::u16string_view(SZvRowSizeExceeded).end(),
                       u'\n'),
            3);
}

// Its first open fails, the next ones succeed (or all fail).
class TFlakyMemoryDataset : public TZvMemoryDataset {
 public:
  using TZvMemoryDataset::TZvMemoryDataset;
  // How many opens still fail. With 1 the first attempt throws and the second succeeds; with 5
  // both attempts throw.
  int Failures = 1;
  int Attempts = 0;

 protected:
  void InternalOpen() override {
    // Counted before the throw, so failed attempts are included.
    ++Attempts;
    if (Failures-- > 0) throw EDatabaseError(u"disk gone");
    TZvMemoryDataset::InternalOpen();
  }
};

TEST(MemoryDatasetOpen, AnotherFailureIsLoggedAndTriedOnceMore) {
  TLogToMemory group(*ZvLogByName(u"DataSets~Group"), u"[Logs]\nEnabled=1\nLevel=6\n");
  TLogToMemory log(*ZvDataSetLog(), u"[Logs]\nEnabled=1\nLevel=6\n");
  TFlakyMemoryDataset once(nullptr);
  once.SetName(u"Tabulka");
  once.FieldDefs().Add(u"ID", ftInteger);
  // No exception reaches the test: the first failure is logged and the second attempt opens the
  // data set.
  once.Open();
  EXPECT_TRUE(once.Active());
  EXPECT_EQ(once.Attempts, 2);
  // The line names the class, the component name in parentheses and the original error, so the
  // failure can be traced even though Open() succeeded.
  EXPECT_NE(log.Text().find("TFlakyMemoryDataset(Tabulka).OpenCursor EDatabaseError: disk gone"), std::string::npos)
      << log.Text();
  TFlakyMemoryDataset always(nullptr);
  always.Failures = 5;
  always.FieldDefs().Add(u"ID", ftInteger);
  // The second failure goes to the caller with its own type and text. There is no third attempt,
  // although Failures would allow more.
  EXPECT_RAISES(always.Open(), EDatabaseError, u"disk gone");
  EXPECT_EQ(always.Attempts, 2);
  EXPECT_FALSE(always.Active());
}

}  // namespace
