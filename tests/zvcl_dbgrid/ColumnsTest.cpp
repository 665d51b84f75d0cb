// Columns: default values read from the field or the grid, widths of
// default and stored columns, notifications, write-through of default
// columns, the collection's state, restoring defaults, streaming and
// moving a column with its children.
#include "DbGridFixture.h"
#include "Menus.h"

namespace {

// A collection without a grid that counts its updates (nullptr: all items).
class TCountingColumns : public TDBGridColumns {
 public:
  // The nullptr stands where a grid would go, so columns added here have no grid to take defaults
  // from and no field behind them.
  TCountingColumns() : TDBGridColumns(nullptr, &TColumn::NewItem) {}
  std::vector<TCollectionItem*> Updates;

 protected:
  // The base method is not called, so a notification is only recorded. Tests clear Updates after
  // their setup so that only the step under test is counted.
  void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
};

class ColumnsTest : public DbGridTest {};

TEST_F(ColumnsTest, DefaultWidthComesFromTheFieldTheGridOrTheFixedDefault) {
  TTestDBGrid* g = NewGrid();
  ASSERT_EQ(g->Columns()->Count(), 3);
  // "Name" shows 10 characters: 10 x 7 + 4.
  EXPECT_EQ(g->Columns()->Items(1)->DefaultWidth(), 74);
  // With neither a field nor a grid to ask, the width falls back to the fixed 64.
  TCountingColumns bare;
  EXPECT_EQ(bare.Add()->DefaultWidth(), 64);
  // This column has no field name, so the grid's default width applies. It is set after the column
  // was added, which shows that the default is looked up when asked for and not copied on
  // creation.
  TColumn* unbound = g->Columns()->Add();
  g->SetDefaultColWidth(51);
  EXPECT_EQ(unbound->DefaultWidth(), 51);
}

TEST_F(ColumnsTest, WidthOfADefaultColumnWritesTheDisplayWidthAndIsStored) {
  TTestDBGrid* g = NewGrid();
  TColumn* c = g->Columns()->Items(1);
  ASSERT_FALSE(c->Stored());
  // A column that is not stored passes its width on to the field. 200 is a width that converts
  // without a remainder: 28 characters give 28 x 7 + 4 = 200 again.
  c->SetWidth(200);
  EXPECT_EQ(fTable->FieldByName(u"Name")->DisplayWidth(), 28);  // (200 - 4) div 7
  EXPECT_EQ(c->Width(), 200);
  // Inside a layout from the data set an unassigned width is not stored;
  // outside it is.
  TColumn* d = g->Columns()->Items(2);
  // With field updates off the width no longer reaches the field. 123 would be 17 characters (17 x
  // 7 + 4), yet inside the layout the column still reads 74, so neither the field nor the column
  // took it.
  g->SetUpdateFields(false);
  g->SetLayoutFromDataset(true);
  d->SetWidth(123);
  EXPECT_FALSE(d->AssignedValues().Contains(cvWidth));
  EXPECT_EQ(d->Width(), 74);
  g->SetLayoutFromDataset(false);
  d->SetWidth(123);
  EXPECT_TRUE(d->AssignedValues().Contains(cvWidth));
  EXPECT_EQ(d->Width(), 123);
}

TEST_F(ColumnsTest, StoredWidthsOfMinusOneOrTheDefaultAreNotAssigned) {
  TTestDBGrid* g = NewGrid();
  // Customizing turns the default columns into stored ones; otherwise the widths below would be
  // written to the field.
  g->Columns()->SetState(csCustomized);
  TColumn* c = g->Columns()->Items(1);
  ASSERT_TRUE(c->Stored());
  c->SetWidth(-1);
  EXPECT_FALSE(c->AssignedValues().Contains(cvWidth));
  c->SetWidth(c->DefaultWidth());
  EXPECT_FALSE(c->AssignedValues().Contains(cvWidth));
  EXPECT_FALSE(c->IsWidthStored());
  // It follows the default width afterwards.
  fTable->FieldByName(u"Name")->SetDisplayWidth(20);
  // 20 x 7 + 4 = 144. Had the earlier call stored the default as an assigned width, the column
  // would have stayed at 74.
  EXPECT_EQ(c->Width(), 144);
}

TEST_F(ColumnsTest, TheSameColourTwiceNotifiesOnce) {
  TCountingColumns cols;
  TColumn* c = cols.Add();
  cols.Updates.clear();
  c->SetColor(clRed);
  c->SetColor(clRed);
  EXPECT_EQ(cols.Updates.size(), 1u);
  EXPECT_TRUE(c->AssignedValues().Contains(cvColor));
}

TEST_F(ColumnsTest, TitleCaptionOfADefaultColumnWritesTheDisplayLabel) {
  TTestDBGrid* g = NewGrid();
  TColumn* c = g->Columns()->Items(0);
  // The caption is kept by the field alone: the column's own value stays unassigned and reading it
  // goes back to the field.
  c->Title()->SetCaption(u"Number");
  EXPECT_EQ(fTable->FieldByName(u"ID")->DisplayLabel(), u"Number");
  EXPECT_FALSE(c->AssignedValues().Contains(cvTitleCaption));
  EXPECT_EQ(c->Title()->Caption(), u"Number");
}

TEST_F(ColumnsTest, CustomizingWithoutADataSetLeavesTheCollectionEmpty) {
  // A negative row count gives a grid with no data source, so there are no fields to make columns
  // from. The state then reads csDefault even though csCustomized was just set.
  TTestDBGrid* g = NewGrid(-1);
  g->Columns()->SetState(csCustomized);
  EXPECT_EQ(g->Columns()->Count(), 0);
  EXPECT_EQ(g->Columns()->State(), csDefault);
}

TEST_F(ColumnsTest, RestoreDefaultsNotifiesAllItemsOnlyAfterAnAssignedFont) {
  TCountingColumns cols;
  TColumn* c = cols.Add();
  c->SetColor(clRed);
  cols.Updates.clear();
  c->RestoreDefaults();
  ASSERT_FALSE(cols.Updates.empty());
  EXPECT_EQ(cols.Updates.back(), c);
  // Changing the font in place, through the reference, is enough to mark it as assigned. Restoring
  // it then ends with a notification for all items, where the colour alone ended with one for this
  // column.
  c->Font().SetHeight(-20);
  EXPECT_TRUE(c->AssignedValues().Contains(cvFont));
  cols.Updates.clear();
  c->RestoreDefaults();
  EXPECT_EQ(cols.Updates.back(), nullptr);
  EXPECT_FALSE(c->AssignedValues().Contains(cvFont));
}

TEST_F(ColumnsTest, AStreamRoundTripKeepsFieldNamesAndAssignedValues) {
  TTestDBGrid* g = NewGrid();
  g->Columns()->SetState(csCustomized);
  g->Columns()->Items(1)->SetColor(clYellow);
  g->Columns()->Items(2)->Title()->SetCaption(u"Sum");
  g->Columns()->Items(2)->SetWidth(90);
  g->Columns()->Items(2)->SetReadOnly(true);
  g->Columns()->Items(2)->Title()->SetAlignment(taCenter);
  g->Columns()->Items(1)->Font().SetHeight(-17);
  g->Columns()->Items(1)->SetVisible(false);
  g->Columns()->Items(1)->SetButtonStyle(cbsEllipsis);
  for (const char16_t* p : {u"Brno", u"Praha"}) g->Columns()->Items(1)->PickList()->Add(p);
  TMemoryStream s;
  g->Columns()->SaveToStream(s);
  // A component stream: the signature, then the wrapper carrying the columns.
  ASSERT_GT(s.Size(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 4), "TPF0");
  // The second grid shares the table, but NewGrid replaces the data source, destroying the one the
  // first grid used. From here on only the new grid is read.
  TTestDBGrid* h = NewGrid();
  // Writing left the position at the end, and loading reads from the current position.
  s.SetPosition(0);
  h->Columns()->LoadFromStream(s);
  ASSERT_EQ(h->Columns()->Count(), 3);
  EXPECT_EQ(h->Columns()->Items(0)->FieldName(), u"ID");
  EXPECT_EQ(h->Columns()->Items(1)->Color(), clYellow);
  EXPECT_EQ(h->Columns()->Items(2)->Title()->Caption(), u"Sum");
  EXPECT_EQ(h->Columns()->Items(2)->Width(), 90);
  EXPECT_TRUE(h->Columns()->Items(2)->ReadOnly());
  EXPECT_EQ(h->Columns()->Items(2)->Title()->Alignment(), taCenter);
  EXPECT_EQ(h->Columns()->Items(1)->Font().Height(), -17);
  EXPECT_FALSE(h->Columns()->Items(1)->RawVisible());
  EXPECT_EQ(h->Columns()->Items(1)->ButtonStyle(), cbsEllipsis);
  ASSERT_TRUE(h->Columns()->Items(1)->HasPickList());
  EXPECT_EQ(h->Columns()->Items(1)->PickList()->Get(1), u"Praha");
  // What was not assigned is not carried: it still follows the field.
  EXPECT_FALSE(h->Columns()->Items(0)->AssignedValues().Contains(cvColor));
  EXPECT_FALSE(h->Columns()->Items(0)->AssignedValues().Contains(cvFont));
  EXPECT_FALSE(h->Columns()->Items(0)->AssignedValues().Contains(cvWidth));
  // A broken stream raises and leaves the columns.
  TMemoryStream bad;
  // One byte is too short even for the four-byte signature.
  bad.WriteBuffer("x", 1);
  bad.SetPosition(0);
  EXPECT_ANY_THROW(h->Columns()->LoadFromStream(bad));
  EXPECT_EQ(h->Columns()->Count(), 3);
}

TEST_F(ColumnsTest, SetIndexOfAParentMovesItsChildren) {
  TTestDBGrid* g = NewObjectGrid();
  g->Columns()->Clear();
  // A dotted name makes a column the child of the column named before the dot, so "Addr" is added
  // ahead of its two children.
  for (const char16_t* n : {u"ID", u"Addr", u"Addr.City", u"Addr.Zip"}) g->Columns()->Add()->SetFieldName(n);
  ASSERT_EQ(g->Columns()->Items(2)->ParentColumn(), g->Columns()->Items(1));
  EXPECT_EQ(g->Columns()->Items(3)->Depth(), 1);
  auto names = [&] {
    std::vector<UnicodeString> r;
    for (int i = 0; i < g->Columns()->Count(); ++i) r.push_back(g->Columns()->Items(i)->FieldName());
    return r;
  };
  g->Columns()->Items(1)->SetIndex(0);
  EXPECT_EQ(names(), (std::vector<UnicodeString>{u"Addr", u"Addr.City", u"Addr.Zip", u"ID"}));
  // The parent does not end at index 3: its block of three fills the last places, 1 to 3, and "ID"
  // moves to the front.
  g->Columns()->Items(0)->SetIndex(3);
  EXPECT_EQ(names(), (std::vector<UnicodeString>{u"ID", u"Addr", u"Addr.City", u"Addr.Zip"}));
}

TEST_F(ColumnsTest, ARemovedPopupMenuLeavesTheColumns) {
  TTestDBGrid* g = NewGrid();
  // The menu has no owner, so the test deletes it itself. The column has to drop its pointer at
  // that moment, or it would be left pointing at a destroyed menu.
  auto* menu = new TPopupMenu(nullptr);
  g->Columns()->Items(0)->SetPopupMenu(menu);
  delete menu;
  EXPECT_EQ(g->Columns()->Items(0)->PopupMenu(), nullptr);
}

}  // namespace
