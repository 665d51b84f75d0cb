// Marking by parameters and handing the marks out in each form, over a
// framework data set walked by its collection and over one that must be
// walked by its rows.
#include "DataGridFixture.h"
#include "Lists.h"
#include "iGenericsCollectionsFactory.h"
#include "iGenericsSpecializedCollectionsFactory.h"
#include "uError.h"
#include "uValue.h"

namespace {

// A framework data set that filters by a handler (letting every row
// through) and says its rows cannot be walked by number.
class TUnsequencedItemsSet : public TTestItemsSet {
 public:
  explicit TUnsequencedItemsSet(int ARows) : TTestItemsSet(ARows) {
    SetOnFilterRecord([](TDataSet*, bool& AAccept) { AAccept = true; });
  }
  bool IsSequenced() override { return false; }
};

struct TVariant {
  const char* Name;
  bool Sequenced;
};
// The tests that loop over these expect the same results from both, so a difference between the
// two ways of walking the rows shows up under the variant's name.
const TVariant kVariants[] = {{"sequenced", true}, {"not sequenced", false}};

class ZvDBGridParamsTest : public ZvDBGridDataTest {
 protected:
  // The check makes sure that the intended way of walking is the one in use; otherwise both
  // variants could run the same path unnoticed.
  TZvDBGrid* Grid(const TVariant& V, int ARows) {
    TZvDBGrid* g = V.Sequenced ? DataGrid(ARows) : DataGridOver(std::make_unique<TUnsequencedItemsSet>(ARows));
    EXPECT_EQ(g->IsDataSetSequenced(), V.Sequenced);
    return g;
  }
  static void AddIDs(TZvParameters& AParams, std::initializer_list<const char16_t*> AIDs) {
    for (const char16_t* id : AIDs) AParams.NewFromDataType(dtString, u"")->SetAsString(id);
  }
  // The count has to be looked at because the sorted form falls back to the current row when
  // nothing is marked. Without it, an empty selection would read as one marked row.
  std::string Marked(TZvDBGrid* g) {
    TStringList ids;
    g->FillSortedStringsFromSelectedRows(&ids);
    return g->SelectedRows()->Count() == 0 ? std::string() : StringToUTF8(ids.CommaText());
  }
  // A new form for the next variant's grid.
  void Restart() {
    // Taken down from the user to the used: the form with its grid, then the data source, then the
    // data set, so that none of them is left pointing at something already deleted.
    fForm.reset();
    fDataSource.reset();
    fData.reset();
    fForm = std::make_unique<TForm>(nullptr);
    fForm->SetBounds(0, 0, 500, 300);
    fForm->Show();
  }
  // N counts from 1. Moving relative to the first row needs no row numbers, so it also works on
  // the data set that is not sequenced.
  void Current(int N) {
    fData->First();
    fData->MoveBy(N - 1);
  }
};

TEST_F(ZvDBGridParamsTest, ParametersMarkAndUnmarkByIDs) {
  for (const TVariant& v : kVariants) {
    SCOPED_TRACE(v.Name);
    TZvDBGrid* g = Grid(v, 6);
    TZvParameters empty;
    EXPECT_EQ(g->SelectRowsFromParams(&empty), 0);
    EXPECT_EQ(g->SelectedRows()->Count(), 0) << "an empty list marks nothing";
    TZvParameters numbers;
    numbers.NewFromDataType(dtInteger, u"")->SetAsInteger(2);
    try {
      g->SelectRowsFromParams(&numbers);
      ADD_FAILURE() << "no refusal";
    } catch (const ZvError& e) {
      EXPECT_EQ(e.ErrorCode(), 1);
      EXPECT_EQ(e.Message(), u"Selecting rows based on params works only for IDs");
    }
    // The refusal must leave no mark behind.
    EXPECT_EQ(g->SelectedRows()->Count(), 0);
    TZvParameters ids;
    // The unknown ID is passed over without an error, so four IDs give three marks. They are
    // handed in as 5, 2, 3 and read back in data order.
    AddIDs(ids, {u"R5", u"nope", u"R2", u"R3"});
    EXPECT_EQ(g->SelectRowsFromParams(&ids), 3);
    EXPECT_EQ(Marked(g), "R2,R3,R5");
    // Unmarking: IDs compare ignoring case, unknown ones do nothing.
    int reports = 0;
    g->AfterSelectionChanged = [&](TObject*, TStrings*) { ++reports; };
    TZvParameters off;
    AddIDs(off, {u"r5", u"R1", u"nope", u"R3"});
    // The result is the number of marks that stay, not of those removed: R5 and R3 go, R1 was not
    // marked, and of three marks one is left.
    EXPECT_EQ(g->UnSelectRows(&off), 1);
    EXPECT_EQ(Marked(g), "R2");
    EXPECT_EQ(reports, 1);
    // Here 0 comes back although R2 is still marked, so a result of 0 does not prove that the
    // selection is empty.
    EXPECT_EQ(g->UnSelectRows(&empty), 0);
    EXPECT_EQ(Marked(g), "R2") << "an empty list unmarks nothing";
    // The handler refers to a counter that ends with this pass of the loop, so it is removed
    // before more marks change.
    g->AfterSelectionChanged = nullptr;
    // nil: every row.
    g->SelectRowsFromParams(nullptr);
    EXPECT_EQ(g->SelectedRows()->Count(), 6);
    EXPECT_EQ(g->UnSelectRows(nullptr), 0);
    EXPECT_EQ(g->SelectedRows()->Count(), 0);
    Restart();
  }
}

TEST_F(ZvDBGridParamsTest, UnmarkingByIDsNeedsAFrameworkDataSet) {
  TZvDBGrid* g = NewGrid(3);
  g->SetMultiSelect(true);
  g->SelectRows(u"");
  TZvParameters ids;
  AddIDs(ids, {u"1"});
  // Marking with an empty string works on such a data set, but unmarking by ID raises, and it has
  // to do so before the first mark is touched.
  EXPECT_THROW(g->UnSelectRows(&ids), EInvalidCast);
  EXPECT_EQ(g->SelectedRows()->Count(), 3);
}

TEST_F(ZvDBGridParamsTest, TheMarksInEachForm) {
  for (const TVariant& v : kVariants) {
    SCOPED_TRACE(v.Name);
    TZvDBGrid* g = Grid(v, 5);
    // Marked 4 and then 1, the current row 3.
    for (int n : {4, 1}) g->SelectedRows()->AddBookmark(fData->Mark(n));
    Current(3);
    TStringList sorted;
    g->FillSortedStringsFromSelectedRows(&sorted);
    EXPECT_EQ(sorted.CommaText(), u"R1,R4") << "data order";
    IRef<IZvList<UnicodeString>> list = CFxCollectionsFactory<UnicodeString>::NewList();
    // The entry put in beforehand has to be gone after the call: filling replaces the content and
    // does not add to it.
    list->Add(u"old");
    g->FillSortedListFromSelectedRows(list);
    EXPECT_EQ(list->ToArray(), (std::vector<UnicodeString>{u"R1", u"R4"}));
    IRef<IZvBookmarkList> marks = CFxSpecializedCollectionsFactory::NewBookmarkList();
    g->FillSortedListFromSelectedRows(marks);
    ASSERT_EQ(marks->GetCount(), 2);
    EXPECT_EQ(marks->GetItem(0).Bytes(), fData->Mark(1));
    EXPECT_EQ(marks->GetItem(1).Bytes(), fData->Mark(4));
    TList items;
    g->FillSortedListFromSelectedRows(&items);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(static_cast<TZvDataItem*>(items[1])->GetID(), u"R4");
    // The marking-order forms hold the same IDs.
    IRef<IZvHashSet<UnicodeString>> set = CFxHashSetFactory<UnicodeString>::New(0);
    // The second argument says whether the current row is taken when nothing is marked, as the
    // calls after UnselectAll show. The other containers below already hold two entries each, so a
    // count of 2 and not 4 means they are emptied first.
    g->FillListFromSelectedRows(set, false);
    EXPECT_EQ(set->GetCount(), 2);
    EXPECT_TRUE(set->Contains(u"R1") && set->Contains(u"R4"));
    g->FillListFromSelectedRows(list, false);
    EXPECT_EQ(list->GetCount(), 2);
    g->FillListFromSelectedRows(marks, false);
    EXPECT_EQ(marks->GetCount(), 2);
    g->FillListFromSelectedRows(&items, false);
    EXPECT_EQ(items.Count(), 2);
    IRef<IZvValueList> values = g->GetSelectedIDs();
    EXPECT_EQ(values->GetCount(), 2);
    TZvParameters params;
    g->SelectedToParam(&params);
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params.GetParam(0)->GetDataType(), dtString);
    EXPECT_TRUE(set->Contains(params.GetParam(1)->GetAsString()));
    EXPECT_EQ(g->GetSelectedOrCurrentRows(false)->GetItem(0)->GetID(), u"R1");
    // With true the current row leads the result even though it is not marked itself.
    EXPECT_EQ(g->GetSelectedOrCurrentRows(true)->GetItem(0)->GetID(), u"R3") << "the active detail";
    // No marks: the current row, where the form takes it.
    g->UnselectAll();
    g->FillSortedStringsFromSelectedRows(&sorted);
    EXPECT_EQ(sorted.CommaText(), u"R3");
    g->FillSortedListFromSelectedRows(marks);
    ASSERT_EQ(marks->GetCount(), 1);
    EXPECT_EQ(marks->GetItem(0).Bytes(), fData->Mark(3));
    // With false nothing replaces the missing marks, but the set is still emptied of R1 and R4.
    // The sorted forms above take the current row without being asked.
    g->FillListFromSelectedRows(set, false);
    EXPECT_EQ(set->GetCount(), 0);
    g->FillListFromSelectedRows(set, true);
    EXPECT_TRUE(set->Contains(u"R3"));
    EXPECT_EQ(g->GetSelectedIDs()->GetItem(0)->GetAsString(), u"R3");
    EXPECT_EQ(g->GetSelectedOrCurrentRows(false)->GetCount(), 1);
    g->FillListFromCurrentRow(list);
    EXPECT_EQ(list->ToArray(), (std::vector<UnicodeString>{u"R3"}));
    Restart();
  }
}

// Another data set is walked for the marks in data order; the user's row
// stays where it was.
TEST_F(ZvDBGridParamsTest, TheSortedBookmarksOfAnotherDataSetKeepTheRow) {
  TZvDBGrid* g = NewGrid(5);
  g->SetMultiSelect(true);
  for (int n : {4, 2}) g->SelectedRows()->AddBookmark(fTable->Mark(n));
  fTable->RecNoTo(3);
  IRef<IZvBookmarkList> marks = CFxSpecializedCollectionsFactory::NewBookmarkList();
  g->FillSortedListFromSelectedRows(marks);
  ASSERT_EQ(marks->GetCount(), 2);
  EXPECT_EQ(marks->GetItem(0).Bytes(), fTable->Mark(2));
  EXPECT_EQ(marks->GetItem(1).Bytes(), fTable->Mark(4));
  EXPECT_EQ(fTable->RecNo(), 3);
  // The ID forms need a framework data set and leave their list alone.
  IRef<IZvList<UnicodeString>> list = CFxCollectionsFactory<UnicodeString>::NewList();
  list->Add(u"kept");
  // Even with the current row asked for, the list is neither filled nor emptied: the one entry is
  // the one put in above.
  g->FillListFromSelectedRows(list, true);
  EXPECT_EQ(list->GetCount(), 1);
}

}  // namespace
