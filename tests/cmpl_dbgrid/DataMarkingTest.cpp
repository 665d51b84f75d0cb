// Marking over a framework data set: by the collection's items, by IDs,
// the marks handed out in data order, stale marks and their items.
#include "DataGridFixture.h"
#include "RecordingWaitBoard.h"
#include "iZvPagingDataSet.h"
#include "uWaitWin.h"

namespace {

TEST_F(ZvDBGridDataTest, MarkingByIDsIgnoresUnknownOnes) {
  TZvDBGrid* g = DataGrid(6);
  ASSERT_TRUE(g->IsDataSetSequenced());
  int reports = 0;
  g->AfterSelectionChanged = [&](TObject*, TStrings* AList) {
    ++reports;
    EXPECT_EQ(AList->Count(), g->SelectedRows()->Count());
  };
  EXPECT_EQ(g->SelectRows(u"R5;nope;R2"), 2);
  EXPECT_TRUE(g->SelectedRows()->Contains(fData->Mark(2)));
  EXPECT_TRUE(g->SelectedRows()->Contains(fData->Mark(5)));
  EXPECT_EQ(reports, 1);
  // Joined without a trailing separator.
  UnicodeString text;
  g->FillStringFromSelectedRows(text, false);
  EXPECT_TRUE(text == u"R2;R5" || text == u"R5;R2") << StringToUTF8(text);
  TStringList sorted;
  g->FillSortedListFromSelectedRows(&sorted);
  EXPECT_EQ(sorted.Count(), 2);
  EXPECT_EQ(sorted.Strings(0), u"R2");
  EXPECT_EQ(sorted.Strings(1), u"R5");
  EXPECT_EQ(g->GetID(fData->Mark(5)), u"R5");
  EXPECT_EQ(g->SelectRows(u""), 6) << "an empty list marks every row";
  // Inverting 1 and 3 of the six.
  g->UnselectAll();
  g->SelectRows(u"R1;R3");
  reports = 0;
  g->InvertSelectedRows();
  EXPECT_EQ(reports, 1);
  g->FillSortedListFromSelectedRows(&sorted);
  EXPECT_EQ(sorted.CommaText(), u"R2,R4,R5,R6");
  EXPECT_EQ(g->UnselectAll(), 0) << "over a framework data set: what remains";
  // No marks: the current row when asked for.
  fData->First();
  fData->MoveBy(2);
  g->FillStringFromSelectedRows(text, true);
  EXPECT_EQ(text, u"R3");
  g->FillStringFromSelectedRows(text, false);
  EXPECT_EQ(text, u"");
}

TEST_F(ZvDBGridDataTest, StaleMarksGiveNoItemAndDoNotStopTheSortedList) {
  TZvDBGrid* g = DataGrid(4);
  g->SelectRows(u"R1;R3");
  // A bookmark of the right size that no item of the collection has.
  TBytes stale(8, 0x5A);
  g->SelectedRows()->AddBookmark(stale);
  EXPECT_EQ(g->DataItem(stale), nullptr);
  EXPECT_EQ(g->GetID(stale), u"");
  ASSERT_NE(g->DataItem(fData->Mark(3)), nullptr);
  EXPECT_EQ(g->DataItem(fData->Mark(3))->GetID(), u"R3");
  // The walk for the sorted items ends at the collection's end.
  IRef<IZvDataItemList> items = CFxDataItemListFactory::New();
  g->FillSortedListFromSelectedRows(items);
  ASSERT_EQ(items->GetCount(), 2);
  EXPECT_EQ(items->GetItem(1)->GetID(), u"R3");
  const std::vector<TBytes>& sorted = g->GetSortedSelectedRows();
  EXPECT_EQ(sorted, (std::vector<TBytes>{fData->Mark(1), fData->Mark(3)})) << "the stale mark is left out";
  // With the current row taking part.
  g->DropSortedSelectedRows();
  g->SetAddActualBookmarkToSortedSelectedRows(true);
  fData->First();
  fData->MoveBy(1);
  EXPECT_EQ(g->GetSortedSelectedRows(), (std::vector<TBytes>{fData->Mark(1), fData->Mark(2), fData->Mark(3)}));
}

TEST_F(ZvDBGridDataTest, TheWaitWindowCountsEveryHundredRowsAndStopsOnARaise) {
  auto board = MakeObj<TRecordingWaitBoard>();
  ZvWaitWinSetBoard(IRef<IZvWaitBoard>(board.get()));
  TZvDBGrid* g = DataGrid(250);
  g->SelectRows(u"");
  ZvWaitWinUpdate();
  std::vector<std::string> counts;
  for (const std::string& c : board->Calls) {
    const size_t at = c.find("gridu: ");
    if (at != std::string::npos) counts.push_back(c.substr(at + 7, c.find(' ', at + 7) - at - 7));
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"0", "100", "200"}));
  // Stopped: the window goes after its short delay.
  EXPECT_TRUE(ZvWaitWinManager().HidePending() || !ZvWaitWinManager().Shown());
  EXPECT_EQ(g->SelectedRows()->Count(), 250);
  // A failure at the end of the walk still closes the window.
  g->UnselectAll();
  board->Calls.clear();
  g->AfterSelectionChanged = [](TObject*, TStrings*) { throw Exception(u"x"); };
  EXPECT_THROW(g->SelectRows(u""), Exception);
  EXPECT_TRUE(ZvWaitWinManager().HidePending() || !ZvWaitWinManager().Shown());
  g->AfterSelectionChanged = nullptr;
  ZvWaitWinSetBoard(ZvNullWaitWinBoard());
}

// A paging data set: the item forms refuse.
class TPagingItemsSet : public TTestItemsSet, public virtual IZvPagingDataSet {
 public:
  using TTestItemsSet::TTestItemsSet;
};

TEST_F(ZvDBGridDataTest, APagingDataSetRefusesTheItemForms) {
  TZvDBGrid* g = NewGrid(-1);
  TPagingItemsSet paging(3);
  paging.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&paging);
  g->SetDataSource(&source);
  IRef<IZvDataItemList> items = CFxDataItemListFactory::New();
  try {
    g->FillListFromCurrentRow(items);
    ADD_FAILURE() << "no refusal";
  } catch (const ENotSupportedException& e) {
    EXPECT_EQ(e.Message(), u"Method FillListFromCurrentRow is not supported on PagingDataSet");
  }
  try {
    g->DataItem(paging.Mark(1));
    ADD_FAILURE() << "no refusal";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1);
    EXPECT_EQ(e.Message(), SZvDataItemNotOnPagingDataSet);
  }
  EXPECT_FALSE(g->IsDataSetSequenced() && !paging.IsSequenced()) << "pages: not sequenced unless it says so";
  g->SetDataSource(nullptr);
}

}  // namespace
