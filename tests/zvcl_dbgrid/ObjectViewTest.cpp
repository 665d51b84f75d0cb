// The grid over object fields: default columns for sub-fields, title rows
// per column depth, expanding and collapsing, rebuilt stored columns, the
// spanning title with its expand button, the flat shape, and the
// right-to-left paths of titles and cells.
#include "DbGridFixture.h"
#include "Styles.h"
#include "Themes.h"

namespace {

class ObjectViewTest : public DbGridTest {
 protected:
  std::vector<UnicodeString> ColumnNames(TTestDBGrid* G) {
    std::vector<UnicodeString> r;
    for (int i = 0; i < G->Columns()->Count(); ++i) r.push_back(G->Columns()->Items(i)->FieldName());
    return r;
  }
  TColumn* Col(TTestDBGrid* G, StringView AName) {
    for (int i = 0; i < G->Columns()->Count(); ++i)
      if (SameText(G->Columns()->Items(i)->FieldName(), AName)) return G->Columns()->Items(i);
    return nullptr;
  }
};

const std::vector<UnicodeString> kColumns = {u"ID",        u"Addr",      u"Addr.City", u"Addr.Zip", u"Scores",
                                             u"Scores[0]", u"Scores[1]", u"Orders",    u"Note"};

TEST_F(ObjectViewTest, DefaultColumnsShowTheSubFieldsUnderTwoTitleRows) {
  TTestDBGrid* g = NewObjectGrid();
  EXPECT_EQ(ColumnNames(g), kColumns);
  TColumn* addr = Col(g, u"Addr");
  EXPECT_TRUE(addr->Expandable());
  EXPECT_TRUE(addr->Expanded());
  EXPECT_FALSE(addr->Showing());  // its sub-fields show in its place
  EXPECT_EQ(addr->Width(), -1);
  EXPECT_GT(addr->RealWidth(), 0);
  EXPECT_EQ(Col(g, u"Addr.City")->Depth(), 1);
  EXPECT_EQ(Col(g, u"Addr.City")->ParentColumn(), addr);
  EXPECT_FALSE(Col(g, u"Orders")->Expandable());  // a data-set field opens a pop-up instead
  EXPECT_EQ(g->TitleOffset(), 2);
  EXPECT_EQ(g->FixedRows(), 2);
  EXPECT_EQ(g->GetRowHeights(0), 21);
  EXPECT_EQ(g->GetRowHeights(1), 21);
  EXPECT_EQ(g->Row(), 2);  // the first record under both title rows
  EXPECT_TRUE(g->IsDoubleBuffered());
  // The cells show the sub-fields' values.
  EXPECT_EQ(g->GetCellText(2, 2), u"Praha");
  EXPECT_EQ(g->GetCellText(2, 6), u"1");  // Scores[1] of the current record
}

TEST_F(ObjectViewTest, CollapsingAndExpandingMovesTheCurrentCellAndTheTitleBand) {
  TTestDBGrid* g = NewObjectGrid();
  g->SetSelectedIndex(2);  // Addr.City
  Col(g, u"Addr")->SetExpanded(false);
  EXPECT_TRUE(Col(g, u"Addr")->Showing());
  EXPECT_FALSE(Col(g, u"Addr.City")->Showing());
  EXPECT_EQ(Col(g, u"Addr.City")->Width(), -1);
  EXPECT_GT(Col(g, u"Addr.City")->RealWidth(), 0);
  EXPECT_EQ(g->SelectedIndex(), 1);  // to the parent
  EXPECT_EQ(g->GetCellText(2, 1), u"(Praha, 10001)");
  EXPECT_EQ(g->TitleOffset(), 2);  // the scores still show a sub-field
  Col(g, u"Scores")->SetExpanded(false);
  EXPECT_EQ(g->TitleOffset(), 1);
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->SelectedIndex(), 1);  // a new count of title rows keeps the current cell
  Col(g, u"Addr")->SetExpanded(true);
  EXPECT_EQ(g->SelectedIndex(), 2);  // to the first sub-field
  EXPECT_EQ(g->TitleOffset(), 2);
}

TEST_F(ObjectViewTest, AnExpandableTitleIsAtLeastAScrollBarHigh) {
  TTestDBGrid* g = NewObjectGrid();
  g->SetVerticalRowPadding(3);
  TFont small;
  small.Assign(&g->TitleFont());
  small.SetHeight(-7);
  g->SetTitleFont(small);
  const int text = ZvTextMetrics().TextHeight(small) + 3 + 1;
  ASSERT_LT(text, g->ScaledMetric(SM_CYHSCROLL));
  EXPECT_EQ(g->GetRowHeights(0), g->ScaledMetric(SM_CYHSCROLL));  // Addr and Scores are expandable
  EXPECT_EQ(g->GetRowHeights(1), text);                           // their sub-fields are not
}

TEST_F(ObjectViewTest, StoredColumnsAreRebuiltDepthFirst) {
  TTestDBGrid* g = NewObjectGrid();
  g->Columns()->SetState(csCustomized);
  EXPECT_EQ(ColumnNames(g), kColumns);
  EXPECT_TRUE(g->Columns()->Items(2)->Stored());
  EXPECT_EQ(g->Columns()->Items(2)->Field(), fObjectTable->FieldByName(u"Addr.City"));
  EXPECT_EQ(g->TitleOffset(), 2);
  // A sparse map over full names: a sub-field missing gives no field.
  g->Columns()->Items(3)->SetFieldName(u"Addr.Street");
  EXPECT_EQ(g->Fields(3), nullptr);
  EXPECT_EQ(g->Fields(2), fObjectTable->FieldByName(u"Addr.City"));
}

TEST_F(ObjectViewTest, OutsideObjectViewTheTitlesStayOneRow) {
  TTestDBGrid* g = NewObjectGrid(false);
  EXPECT_EQ(ColumnNames(g), kColumns);
  EXPECT_EQ(g->TitleOffset(), 1);
  EXPECT_FALSE(g->IsDoubleBuffered());
}

TEST_F(ObjectViewTest, TheSpanningTitleAndItsExpandButton) {
  TTestDBGrid* g = NewObjectGrid();
  TColumn* master = nullptr;
  TRect r;
  // The parent's title over its two sub-fields, one row high.
  g->CalcTitleRect(Col(g, u"Addr.City"), 0, master, r);
  EXPECT_EQ(master, Col(g, u"Addr"));
  const TRect city = g->CellRect(3, 0), zip = g->CellRect(4, 0);
  EXPECT_EQ(r.Left, city.Left);
  EXPECT_EQ(r.Right, zip.Right);
  EXPECT_EQ(r.Bottom, city.Bottom - 1);
  // A column without sub-fields takes both title rows.
  g->CalcTitleRect(Col(g, u"ID"), 0, master, r);
  EXPECT_EQ(master, Col(g, u"ID"));
  EXPECT_EQ(r.Bottom, g->CellRect(1, 1).Bottom - 1);
  // The sub-field's own title in the second row.
  g->CalcTitleRect(Col(g, u"Addr.Zip"), 1, master, r);
  EXPECT_EQ(master, Col(g, u"Addr.Zip"));
  EXPECT_EQ(r.Left, zip.Left);
  // The whole spanning title is one cell for the mouse.
  const TGridRect span = g->CoordToGridRect({3, 0});
  EXPECT_EQ(span.Left, 3);
  EXPECT_EQ(span.Right, 4);
  EXPECT_EQ(span.Top, 0);
  EXPECT_EQ(span.Bottom, 0);
  // Painted: an expanded column's button points left, a collapsed one's right.
  auto buttons = [&] {
    ZvClearStyleDrawLog();
    PaintCalls(g);
    // Each cell under a spanning title paints it (clipped to itself).
    std::vector<std::string> r;
    for (auto& l : ZvStyleDrawLog())
      if (l.rfind("DrawFrameControl " + std::to_string(DFC_SCROLL) + " ", 0) == 0 && l.find(",1,") != std::string::npos &&
          std::find(r.begin(), r.end(), l) == r.end())
        r.push_back(l);
    return r;
  };
  const std::string left = " " + std::to_string(DFCS_SCROLLLEFT | DFCS_FLAT) + " ";
  const std::string right = " " + std::to_string(DFCS_SCROLLRIGHT | DFCS_FLAT) + " ";
  auto drawn = buttons();
  ASSERT_EQ(drawn.size(), 2u) << ::testing::PrintToString(drawn);  // Addr and Scores
  EXPECT_NE(drawn[0].find(left), std::string::npos) << drawn[0];
  g->SetSelectedIndex(0);
  Col(g, u"Addr")->SetExpanded(false);
  drawn = buttons();
  ASSERT_EQ(drawn.size(), 2u) << ::testing::PrintToString(drawn);
  EXPECT_NE(drawn[0].find(right), std::string::npos) << drawn[0];
}

TEST_F(ObjectViewTest, RightToLeftTitlesSpanToTheLeftAndCellsReadRightToLeft) {
  TTestDBGrid* g = NewObjectGrid();
  g->SetBiDiMode(bdRightToLeft);
  g->InternalLayout();
  EXPECT_FALSE(g->IsDoubleBuffered());
  EXPECT_EQ(GetColumnBiDiMode(Col(g, u"Addr.City")), bdRightToLeft);
  g->Columns()->SetState(csCustomized);
  g->Columns()->Add();  // no field: the grid's own mode
  EXPECT_EQ(GetColumnBiDiMode(g->Columns()->Items(g->Columns()->Count() - 1)), bdRightToLeft);
  TColumn* master = nullptr;
  TRect r;
  g->CalcTitleRect(Col(g, u"Addr.City"), 0, master, r);
  EXPECT_EQ(r.Left, g->CellRect(4, 0).Left);  // the span grows over the last sub-field's left edge
  g->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(GetColumnBiDiMode(Col(g, u"Addr.City")), bdLeftToRight);
}

}  // namespace
