// The multi-line grid's model: layouts, placing of the columns, the row
// geometry, the options that change it, the parent check of the columns and
// the framework messages.
#include "MultiGridSupport.h"
#include "uCtlFunc.h"
#include "ExtCtrls.h"
#include "uError.h"

namespace {

using Model = MultiGridTest;

TEST_F(Model, AnEmptyGridHasOneEmptyLayoutAndTheDefaultRow) {
  TZvMultiGrid* g = NewGrid(-1);
  EXPECT_EQ(g->LayoutCount(), 1);
  ASSERT_TRUE(g->GetLayouts(0));
  EXPECT_EQ(g->GetLayouts(0)->GetCount(), 0);
  EXPECT_FALSE(g->GetLayouts(-1));
  EXPECT_FALSE(g->GetLayouts(g->LayoutCount()));
  EXPECT_EQ(g->RowHeight(), 22);
  EXPECT_EQ(g->DataRowCount(), 1);
  // The client width of 300 without the vertical bar (17), less both edges.
  EXPECT_EQ(g->RowWidth(), 263);
  EXPECT_EQ(g->GapSize(), 12);
  EXPECT_EQ(g->GetEdgeLeft(), 10);
  EXPECT_EQ(g->GetEdgeRight(), 10);
  // The default options are ordinals 0 to 9.
  for (int o = goHeaders; o <= goClearHighlightRowOnLostFocus; ++o)
    EXPECT_EQ(g->Options().Contains(static_cast<TZvMultiGridOption>(o)), o <= goAllowEdit) << o;
}

TEST_F(Model, ColumnsOnlyInLayoutTwoLeaveTheFirstLayoutsEmpty) {
  TZvMultiGrid* g = NewGrid(3);
  AddColumn(g, u"A", u"ID", 50, 2);
  AddColumn(g, u"B", u"Name", 50, 2, 0, 1);
  ASSERT_EQ(g->LayoutCount(), 3);
  EXPECT_EQ(g->GetLayouts(0)->GetCount(), 0);
  EXPECT_EQ(g->GetLayouts(1)->GetCount(), 0);
  EXPECT_EQ(g->GetLayouts(2)->GetCount(), 2);
  // The records take the default layout 0: nothing can be edited.
  EXPECT_EQ(g->ActiveRows()->GetRows(0)->Layout(), 0);
}

TEST_F(Model, TheElasticColumnTakesTheRestOfItsLine) {
  struct TCase {
    const char* Name;
    int AWidth;       // the fixed column before the elastic one
    bool SecondElastic;
    int BWidth, BLeft;
  } cases[] = {
      {"rest of the row", 100, false, 149, 101},
      // 263 - (300 + 1) - 1 - 12 is below the smallest width.
      {"over-full line", 300, false, 3, 301},
      {"a second elastic", 100, true, 100 - 100 - 1 - 1 - 1 - 12 + 263, 101},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TZvMultiGrid* g = NewGrid(3);
    AddColumn(g, u"A", u"ID", c.AWidth);
    auto* b = AddColumn(g, u"B", u"Name", 50, 0, 0, 1);
    b->SetElastic(true);
    TZvMultiGridCustomColumn* second = nullptr;
    if (c.SecondElastic) {
      second = AddColumn(g, u"C", u"Amount", 100, 0, 0, 2);
      second->SetElastic(true);
      EXPECT_FALSE(second->Elastic());
      EXPECT_EQ(second->Width(), 100);
      g->LayoutChanged();
      EXPECT_FALSE(second->Elastic());
      EXPECT_EQ(second->Width(), 100);
      // The first elastic column gives room to the other two.
      EXPECT_EQ(b->Width(), 263 - 101 - 101 - 1 - 12);
    } else {
      EXPECT_EQ(b->Width(), c.BWidth);
    }
    EXPECT_EQ(b->Left(), c.BLeft);
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Model, RowGeometry) {
  TZvMultiGrid* g = NewGrid(5);
  AddColumn(g, u"A", u"ID", 100);
  EXPECT_EQ(g->RowHeight(), 22);
  const TRect r = g->RowRect(2);
  // The vertical bar (17) lies outside the client area.
  EXPECT_EQ(r, Rect(10, 46, 273, 68));
  EXPECT_EQ(g->DataRect(2), Rect(22, 46, 273, 68));
  EXPECT_EQ(g->FullRowRect(2), Rect(0, 45, 283, 69));
  EXPECT_EQ(g->DisplayRow(0), 1);
  // Without row lines the rows lie closer.
  TZvMultiGridOptions o = g->Options();
  o.Exclude(goRowLines);
  g->SetOptions(o);
  EXPECT_EQ(g->RowRect(2), Rect(10, 44, 273, 66));
  // Without the gap the data starts at the edge.
  o.Exclude(goGap);
  g->SetOptions(o);
  EXPECT_EQ(g->GapSize(), 0);
  EXPECT_EQ(g->DataRect(1).Left, 10);
  // A row height below the default gives the default.
  g->SetRowHeight(5);
  EXPECT_EQ(g->RowHeight(), 22);
}

TEST_F(Model, TheTallestLayoutGivesEveryRowItsHeight) {
  TZvMultiGrid* g = NewGrid(5);
  AddColumn(g, u"A", u"ID", 100);
  auto* x = AddColumn(g, u"X", u"ID", 60, 1, 0);
  auto* y = AddColumn(g, u"Y", u"Name", 60, 1, 1);
  auto* z = AddColumn(g, u"Z", u"Amount", 60, 1, 2);
  // Three lines of 22 and a pixel of line between them.
  EXPECT_EQ(g->RowHeight(), 68);
  EXPECT_EQ(x->Top(), 0);
  EXPECT_EQ(y->Top(), 23);
  EXPECT_EQ(z->Top(), 46);
  TZvMultiGridOptions o = g->Options();
  o.Exclude(goRowLines);
  g->SetOptions(o);
  EXPECT_EQ(g->RowHeight(), 66);
  EXPECT_EQ(y->Top(), 22);
  EXPECT_EQ(z->Top(), 44);
}

TEST_F(Model, ColumnsOrderByLayoutLineAndOrderAndKeepTheirRegistrationWhenEqual) {
  TZvMultiGrid* g = NewGrid(1);
  auto* c = AddColumn(g, u"C", u"ID", 10, 0, 2, 0);
  auto* b = AddColumn(g, u"B", u"ID", 10, 0, 1, 2);
  auto* a = AddColumn(g, u"A", u"ID", 10, 0, 1, 1);
  auto* a2 = AddColumn(g, u"A2", u"ID", 10, 0, 1, 1);
  EXPECT_LT(TZvMultiGrid::TZvColumnComparer::Compare(a, b), 0);
  EXPECT_LT(TZvMultiGrid::TZvColumnComparer::Compare(b, c), 0);
  EXPECT_EQ(TZvMultiGrid::TZvColumnComparer::Compare(a, a2), 0);
  std::vector<TZvMultiGridCustomColumn*> order = g->GetLayouts(0)->ToArray();
  EXPECT_EQ(order, (std::vector<TZvMultiGridCustomColumn*>{a, a2, b, c}));
}

TEST_F(Model, AlwaysShowEditorOnAReadOnlyGridLeavesEditModeOff) {
  TZvMultiGrid* g = NewGrid(3);
  AddColumn(g, u"A", u"Name", 100);
  g->SetReadOnly(true);
  TZvMultiGridOptions o = g->Options();
  o.Include(goAlwaysShowEditor);
  g->SetOptions(o);
  EXPECT_FALSE(g->EditMode());
  // Editable again: the option switches edit mode on.
  g->SetReadOnly(false);
  EXPECT_TRUE(g->EditMode());
}

TEST_F(Model, AColumnRefusesAForeignParentAndStaysWithItsGrid) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"Name", 100);
  TPanel other(nullptr);
  try {
    a->SetParentComponent(&other);
    FAIL() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 5400);
    EXPECT_EQ(e.Message(), u"Grid is not TZvMultiGrid");
  }
  EXPECT_EQ(a->Grid(), g);
  EXPECT_EQ(g->ColumnCount(), 1);
  // Freed, the column leaves its grid.
  delete a;
  EXPECT_EQ(g->ColumnCount(), 0);
}

TEST_F(Model, TheReadOnlyMessageAnswersOne) {
  TZvMultiGrid* g = NewGrid(3);
  EXPECT_EQ(g->Perform(ZV_WM_SETREADONLY, 1, 0), 1);
  EXPECT_TRUE(g->ReadOnly());
  EXPECT_EQ(g->Perform(ZV_WM_SETREADONLY, 0, 0), 1);
  EXPECT_FALSE(g->ReadOnly());
}

TEST_F(Model, AFailingLayoutEventGivesLayoutZeroAndRestoresTheRecord) {
  TZvMultiGrid* g = NewGrid(5);
  AddColumn(g, u"A", u"ID", 100);
  AddColumn(g, u"B", u"ID", 100, 1);
  std::vector<int> seen;
  g->OnLayoutIndexNeeded = [&](TObject*, int& L) {
    seen.push_back(fTable->FieldByName(u"ID")->AsInteger());
    if (seen.back() == 3) throw Exception(u"bad record");
    L = 1;
  };
  const int before = g->DataLink()->ActiveRecord();
  TZvActiveRow* row = g->ActiveRows()->GetRows(2);
  EXPECT_THROW(row->Layout(), Exception);
  EXPECT_EQ(row->KnownLayout(), 0);
  EXPECT_EQ(g->DataLink()->ActiveRecord(), before);
  EXPECT_EQ(g->ActiveRows()->GetRows(1)->Layout(), 1);
  EXPECT_EQ(seen, (std::vector<int>{3, 2}));
  g->OnLayoutIndexNeeded = nullptr;
  // A stale row forgets its layout and asks again.
  row->SetDirty(true);
  EXPECT_EQ(row->KnownLayout(), -1);
}

TEST_F(Model, SinksAndLayoutEventsHearEveryRebuild) {
  struct TSink : TZvGridEventCustomSink {
    int Count = 0;
    void ColumnLayoutChanged() override { ++Count; }
  } sink;
  TZvMultiGrid* g = NewGrid(2);
  int change = 0, changed = 0;
  g->OnLayoutsChange = [&](TObject*) { ++change; };
  g->OnLayoutsChanged = [&](TObject*) { ++changed; };
  g->AddSink(&sink);
  g->BeginLayout();
  AddColumn(g, u"A", u"ID", 100);
  AddColumn(g, u"B", u"ID", 100, 0, 0, 1);
  EXPECT_EQ(sink.Count, 0);
  g->EndLayout();
  EXPECT_EQ(sink.Count, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_GE(change, 1);
  g->RemoveSink(&sink);
  g->LayoutChanged();
  EXPECT_EQ(sink.Count, 1);
  g->OnLayoutsChange = nullptr;
  g->OnLayoutsChanged = nullptr;
}

}  // namespace
