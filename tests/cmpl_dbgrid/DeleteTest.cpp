// Deleting from the framework grid: the bulk delete of the marked rows with
// its question, the failures collected, the data set's own question
// answered through the delete master (Cancel stops), the single delete,
// the switches that forbid it; and the column operations by field name.
#include <map>

#include "Clock.h"
#include "DataItemsSet.h"
#include "RxMemDS.h"
#include "SqliteRun.h"
#include "ZRLMessageBox.h"
#include "ZvDBGridFixture.h"
#include "fConfirm.h"
#include "iZCLDialogs.h"
#include "uZCLLabel.h"

namespace {

class ZvDBGridDeleteTest : public ZvDBGridTest {
 protected:
  void SetUp() override {
    ZvDBGridTest::SetUp();
    ZvHeadlessDialogs().Reset();
    // Boxes answer from the script; the result form is read, then closed.
    ZvSetModalHook(ZvResultFormHook(Results));
  }
  void TearDown() override {
    fForm.reset();
    fSrc.reset();
    fData.reset();
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    ZvDBGridTest::TearDown();
  }
  TZvDBGrid* Grid(int ARows, std::set<int> ASoft = {}) {
    TZvDBGrid* g = NewGrid(-1);
    fData = std::make_unique<TDeletableSet>(ARows, ASoft);
    fData->Open();
    fSrc = std::make_unique<TDataSource>(nullptr);
    fSrc->SetDataSet(fData.get());
    g->SetDataSource(fSrc.get());
    g->SetMultiSelect(true);
    ZvPump();
    return g;
  }
  void Mark(TZvDBGrid* G, std::vector<int> ARows) {
    for (int r : ARows) G->SelectedRows()->SetSelected(fData->Mark(r), true);
  }
  std::vector<UnicodeString> Texts() {
    std::vector<UnicodeString> r;
    for (auto& b : ZvHeadlessDialogs().Boxes()) r.push_back(b.Info.Text);
    return r;
  }
  std::unique_ptr<TDeletableSet> fData;
  std::unique_ptr<TDataSource> fSrc;
  std::vector<std::pair<UnicodeString, UnicodeString>> Results;
};

TEST_F(ZvDBGridDeleteTest, ABulkDeleteAsksOnceAndTellsHowManyWent) {
  TZvDBGrid* g = Grid(5);
  Mark(g, {1, 3, 5});
  // No: nothing goes.
  ZvHeadlessDialogs().SetAnswers({mrNo});
  g->DoDelete();
  EXPECT_TRUE(fData->Deleted.empty());
  ZvHeadlessDialogs().Reset();
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Info.Caption, ZvApplicationTitle());
  EXPECT_EQ(boxes[0].Info.Text, u"Opravdu chcete vymazat 3 označené záznamy?");
  EXPECT_EQ(boxes[0].Info.Type, mdWarning);
  EXPECT_EQ(boxes[0].Info.Buttons, mdbYesNo);
  EXPECT_EQ(boxes[0].Info.Default, 2);
  // Without failures the master's result is a plain message.
  EXPECT_EQ(boxes[1].Info.Text, u"Počet smazaných záznamů: 3");
  std::set<UnicodeString> gone(fData->Deleted.begin(), fData->Deleted.end());
  EXPECT_EQ(gone, (std::set<UnicodeString>{u"R1", u"R3", u"R5"}));
  EXPECT_EQ(fData->RecordCount(), 2);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
  EXPECT_FALSE(fData->OnValidateDelete) << "the data set's question is its own again";
  EXPECT_FALSE(g->DeleteAutoConfirmation()->Started());
}

TEST_F(ZvDBGridDeleteTest, AFailingDeleteIsCollectedAndTheRestGoOn) {
  TZvDBGrid* g = Grid(5);
  fData->Failing = {u"R3"};
  Mark(g, {1, 3, 5});
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  std::set<UnicodeString> gone(fData->Deleted.begin(), fData->Deleted.end());
  EXPECT_EQ(gone, (std::set<UnicodeString>{u"R1", u"R5"}));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].first, u"Hromadné mazání - výsledek");
  EXPECT_EQ(Results[0].second, u"Počet smazaných záznamů: 2");
  EXPECT_EQ(g->DeleteAutoConfirmation()->ErrorMessages(), std::vector<UnicodeString>{u"Nelze smazat R3"});
  EXPECT_EQ(g->SelectedRows()->Count(), 1) << "the mark of the row that stayed";
}

TEST_F(ZvDBGridDeleteTest, AMarkedRowGoneMeanwhileIsSkippedNotAnotherDeleted) {
  TZvDBGrid* g = Grid(5);
  // Deleting either takes the other along.
  fData->Together = {{u"R1", u"R3"}, {u"R3", u"R1"}};
  Mark(g, {1, 3});
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  EXPECT_EQ(fData->Deleted.size(), 1u);
  EXPECT_EQ(fData->RecordCount(), 3);
  IRef<IZvDataItemList> items = fData->Collection()->GetAllItems();
  std::vector<UnicodeString> left;
  for (int i = 0; i < items->GetCount(); ++i) left.push_back(items->GetItem(i)->GetID());
  EXPECT_EQ(left, (std::vector<UnicodeString>{u"R2", u"R4", u"R5"}));
  // Nothing failed: the row is simply gone.
  EXPECT_TRUE(g->DeleteAutoConfirmation()->ErrorMessages().empty());
  EXPECT_TRUE(Results.empty());
}

// Rows marked by Ctrl+click in a grid over a memory table read from the
// database, the table emptied and read again after another user deleted a
// row: the marks do not pass to the rows that took the old places, and the
// bulk delete removes from the database the rows the user marked next.
TEST_F(ZvDBGridDeleteTest, MarksDoNotPassToOtherRowsWhenTheTableIsReloaded) {
  TPrepareSqlite db;
  db.Exec(u"CREATE TABLE PARTNER (ID INTEGER PRIMARY KEY, NAME TEXT)");
  for (int id = 1; id <= 5; ++id) db.Exec(u"INSERT INTO PARTNER VALUES (" + IntToStr(id) + u", 'P" + IntToStr(id) + u"')");
  TRxMemoryData table(nullptr);
  table.FieldDefs().Add(u"ID", ftInteger);
  table.FieldDefs().Add(u"Name", ftWideString, 10);
  table.Open();
  // Deleting a row deletes the partner it shows.
  table.BeforeDelete = [&](TDataSet* D) {
    db.Exec(u"DELETE FROM PARTNER WHERE ID = " + IntToStr(D->FieldByName(u"ID")->AsInteger()));
  };
  auto reload = [&] {
    table.DisableControls();
    table.EmptyTable();
    TZvSQLite3Statement st(*db.Session->Database, u"SELECT ID, NAME FROM PARTNER ORDER BY ID");
    while (st.Step()) table.AppendRecord({Variant(StrToInt(st.ColumnText(0))), Variant(st.ColumnText(1))});
    table.First();
    table.EnableControls();
    ZvPump();
  };
  reload();
  TZvDBGrid* g = NewGrid(-1);
  fSrc = std::make_unique<TDataSource>(nullptr);
  fSrc->SetDataSet(&table);
  g->SetDataSource(fSrc.get());
  g->SetMultiSelect(true);
  auto* panel = new TZvInfoGridPanel(fForm.get());
  panel->SetParent(fForm.get());
  g->SetInfoGridPanel(panel);
  ZvPump();
  TManualClock clock;
  auto ctrlClick = [&](int ARow) {
    clock.Advance(2000);
    const TRect r = g->GridCellRect(1, ARow);
    const TPoint p = g->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    ZvSimulateMouseDown(mbLeft, p.X, p.Y, ssCtrl);
    ZvSimulateMouseUp(mbLeft, p.X, p.Y, ssCtrl);
    ZvPump();
  };
  ctrlClick(2);
  ctrlClick(3);
  ASSERT_EQ(g->SelectedRows()->Count(), 2);
  EXPECT_EQ(panel->SelectedCount(), 2);
  // Another user deletes partner 1; the grid is read again.
  db.Exec(u"DELETE FROM PARTNER WHERE ID = 1");
  reload();
  EXPECT_EQ(g->SelectedRows()->Count(), 0) << "the marked places now hold partners 3 and 4";
  EXPECT_EQ(panel->SelectedCount(), 0);
  EXPECT_EQ(panel->AllCount(), 4);
  for (table.First(); !table.Eof(); table.Next())
    EXPECT_FALSE(g->SelectedRows()->CurrentRowSelected()) << table.FieldByName(u"ID")->AsInteger();
  table.First();
  ZvPump();
  ctrlClick(2);  // partner 3
  ASSERT_EQ(g->SelectedRows()->Count(), 1);
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  EXPECT_EQ(db.Column(u"SELECT ID FROM PARTNER ORDER BY ID"), (std::vector<UnicodeString>{u"2", u"4", u"5"}));
  delete g;
  delete panel;
}

// Over a memory table a deleted row's bookmark still reports valid: the
// bulk delete goes to it, stays where it stood, and deletes nothing there.
TEST_F(ZvDBGridDeleteTest, AMarkedMemoryRowGoneMeanwhileTakesNoOtherRowWithIt) {
  TRxMemoryData table(nullptr);
  table.FieldDefs().Add(u"ID", ftInteger);
  table.Open();
  for (int id = 1; id <= 5; ++id) table.AppendRecord({Variant(id)});
  TZvDBGrid* g = NewGrid(-1);
  fSrc = std::make_unique<TDataSource>(nullptr);
  fSrc->SetDataSet(&table);
  g->SetDataSource(fSrc.get());
  g->SetMultiSelect(true);
  ZvPump();
  auto mark = [&](int AID) {
    ASSERT_TRUE(table.Locate(u"ID", Variant(AID), {}));
    g->SelectedRows()->SetCurrentRowSelected(true);
  };
  mark(2);
  mark(4);
  ASSERT_TRUE(table.Locate(u"ID", Variant(2), {}));
  table.Delete();
  ASSERT_TRUE(table.Locate(u"ID", Variant(5), {}));
  ZvPump();
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  std::vector<int> left;
  for (table.First(); !table.Eof(); table.Next()) left.push_back(table.FieldByName(u"ID")->AsInteger());
  EXPECT_EQ(left, (std::vector<int>{1, 3, 5}));
  delete g;
}

TEST_F(ZvDBGridDeleteTest, CancelInTheDataSetsQuestionStopsAfterThatRow) {
  TZvDBGrid* g = Grid(5, {1, 2, 3, 4, 5});
  Mark(g, {1, 2, 3, 4, 5});
  // Yes to the bulk question, Yes to the first row's, Cancel to the next.
  ZvHeadlessDialogs().SetAnswers({mrYes, mrYes, mrCancel});
  g->DoDelete();
  EXPECT_EQ(fData->Deleted.size(), 1u);
  EXPECT_EQ(fData->RecordCount(), 4);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].Info.Caption, ZvApplicationTitle() + u" ");
  EXPECT_EQ(boxes[1].Info.Text, u"Záznam je použit.\r\nChcete záznam přesto smazat?");
  // The count so far, with the cancelled row among the errors.
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].second, u"Počet smazaných záznamů: 1");
  EXPECT_FALSE(fData->OnValidateDelete);
}

TEST_F(ZvDBGridDeleteTest, TheCurrentRowIsDeletedAfterItsQuestion) {
  TZvDBGrid* g = Grid(3, {2});
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  EXPECT_EQ(Texts(), std::vector<UnicodeString>{u"Opravdu chcete vymazat aktuální záznam?"});
  EXPECT_EQ(fData->Deleted, std::vector<UnicodeString>{u"R1"});
  // The data set's own question answered No: the abort is silent.
  ASSERT_EQ(fData->CurrentItem()->GetID(), u"R2");
  ZvHeadlessDialogs().Reset();
  ZvHeadlessDialogs().SetAnswers({mrYes, mrNo});
  EXPECT_NO_THROW(g->DoDelete());
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 2u);
  EXPECT_EQ(fData->RecordCount(), 2);
  // A failure other than an abort travels on.
  fData->Failing = {u"R2"};
  ZvHeadlessDialogs().Reset();
  ZvHeadlessDialogs().SetAnswers({mrYes, mrYes});
  EXPECT_THROW(g->DoDelete(), Exception);
  EXPECT_EQ(fData->RecordCount(), 2);
}

TEST_F(ZvDBGridDeleteTest, NothingIsDeletedWhereDeletingIsNotAllowed) {
  TZvDBGrid* g = NewGrid(4);
  g->SetMultiSelect(true);
  g->SelectedRows()->SetSelected(fTable->Mark(2), true);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    g->SetReadOnly(c == 0);
    g->ZvOptions = c == 0 ? TZvDBGridOptions{ngoAllowDelete} : TZvDBGridOptions{};
    ZvHeadlessDialogs().SetAnswers({mrYes, mrYes});
    g->DoDelete();
    EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
    EXPECT_EQ(fTable->RecordCount(), 4);
  }
  // An empty data set has no current row to delete.
  g->SetReadOnly(false);
  g->ZvOptions = TZvDBGridOptions{ngoAllowDelete};
  g->SetMultiSelect(false);
  while (!fTable->IsEmpty()) fTable->Delete();
  g->DoDelete();
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

TEST_F(ZvDBGridDeleteTest, ColumnsByFieldName) {
  TZvDBGrid* g = NewGrid(3);
  auto add = [&](const UnicodeString& AField, const UnicodeString& AExtField = u"") {
    auto* c = static_cast<TZvColumn*>(g->Columns()->Add());
    c->SetFieldName(AField);
    c->ColExtender()->SetFieldName(AExtField);
  };
  add(u"ID");
  add(u"Name");
  add(u"", u"Amount");
  add(u"Name");
  auto fields = [&] {
    std::vector<UnicodeString> r;
    for (int i = 0; i < g->Columns()->Count(); ++i) {
      TZvColumn* c = g->ZvColumns()->Items(i);
      r.push_back((c->Visible() ? u"" : u"-") + (c->FieldName().empty() ? c->ColExtender()->GetFieldName()
                                                                          : c->FieldName()));
    }
    return r;
  };
  // By the column's or the extender's field name, exactly.
  g->HideColumnsByFieldNames({u"Amount", u"name"});
  EXPECT_EQ(fields(), (std::vector<UnicodeString>{u"ID", u"Name", u"-Amount", u"Name"}));
  g->DeleteColumnByFieldName(u"nope");
  EXPECT_EQ(g->Columns()->Count(), 4) << "an unknown name deletes nothing";
  g->DeleteColumnByFieldName(u"NAME");
  EXPECT_EQ(fields(), (std::vector<UnicodeString>{u"ID", u"-Amount", u"Name"})) << "the first, any case";
  g->DropColumn(u"id");
  EXPECT_EQ(fields(), (std::vector<UnicodeString>{u"-Amount", u"Name"}));
  add(u"ID");
  g->DeleteColumnsByFieldNames({u"Amount", u"Name"});
  EXPECT_EQ(fields(), std::vector<UnicodeString>{u"ID"});
}

}  // namespace
