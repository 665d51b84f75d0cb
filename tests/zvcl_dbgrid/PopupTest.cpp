// Nested data sets in floating sub-grids: one per data set, shown again
// when asked twice, freed when the link changes.
#include "DbGridFixture.h"
#include "DockForm.h"

namespace {

using PopupTest = DbGridTest;

int ColumnOf(TZVclCustomDBGrid* G, const UnicodeString& AField) {
  for (int i = 0; i < G->Columns()->Count(); ++i)
    if (G->Columns()->Items(i)->FieldName() == AField) return i;
  return -1;
}

std::vector<TZVclCustomDBGrid*> Popups(TZVclCustomDBGrid* G) {
  std::vector<TZVclCustomDBGrid*> r;
  for (int i = 0; i < G->ComponentCount(); ++i)
    if (auto* g = dynamic_cast<TZVclCustomDBGrid*>(G->Components(i)); g && g->DragKind() == dkDock) r.push_back(g);
  return r;
}

TEST_F(PopupTest, ADataSetFieldFloatsOneSubGridShownAgainWhenPressedTwice) {
  TTestDBGrid* g = NewObjectGrid(false);
  const int orders = ColumnOf(g, u"Orders");
  ASSERT_GE(orders, 0);
  g->SetSelectedIndex(orders);
  EXPECT_EQ(g->GetEditStyle(g->Col(), g->Row()), esEllipsis);
  g->EditButtonClick();
  ZvPump();
  auto popups = Popups(g);
  ASSERT_EQ(popups.size(), 1u);
  TZVclCustomDBGrid* sub = popups[0];
  TCustomForm* host = sub->HostDockSite();
  ASSERT_TRUE(host);
  EXPECT_TRUE(dynamic_cast<TCustomDockForm*>(host));
  EXPECT_EQ(sub->Parent(), host);
  EXPECT_EQ(host->Parent(), nullptr) << "a top-level form";
  EXPECT_TRUE(host->Visible());
  EXPECT_EQ(sub->Align(), alClient);
  EXPECT_EQ(sub->DataSource()->DataSet(), &fObjectTable->Nested);
  EXPECT_EQ(sub->Options(), g->Options());
  // Below the current cell, a quarter of the screen high.
  const TRect cell = g->CellRect(g->Col(), g->Row());
  const TPoint corner = g->ClientToScreen({cell.Right, cell.Bottom});
  EXPECT_EQ(host->Left(), corner.X);
  EXPECT_EQ(host->Top(), corner.Y);
  EXPECT_EQ(host->Height(), Screen()->Height() / 4);
  // Pressed again: the same one, focused.
  g->SetFocus();
  host->Hide();
  g->EditButtonClick();
  ZvPump();
  EXPECT_EQ(Popups(g).size(), 1u);
  EXPECT_TRUE(host->Visible());
  EXPECT_TRUE(sub->Focused());
  // A press on its corner cell starts a drag of it (a data cell does not).
  auto pressAt = [&](int ACol, int ARow) {
    const TRect r = sub->CellRect(ACol, ARow);
    const TPoint p = sub->ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    ZvSimulateMouseDown(mbLeft, p.X, p.Y);
    const bool dragging = sub->Dragging();
    ZvSimulateMouseUp(mbLeft, p.X, p.Y);
    if (sub->Dragging()) sub->EndDrag(false);
    return dragging;
  };
  EXPECT_FALSE(pressAt(1, 1));
  EXPECT_TRUE(pressAt(0, 0));
  // A new link frees the pop-ups.
  fObjectSource->SetDataSet(nullptr);
  EXPECT_TRUE(Popups(g).empty());
}

TEST_F(PopupTest, AnEllipsisOverAPlainFieldDoesNothingWithoutAHandler) {
  TTestDBGrid* g = NewObjectGrid(false);
  const int note = ColumnOf(g, u"Note");
  ASSERT_GE(note, 0);
  g->Columns()->Items(note)->SetButtonStyle(cbsEllipsis);
  g->SetSelectedIndex(note);
  EXPECT_EQ(g->GetEditStyle(g->Col(), g->Row()), esEllipsis);
  g->EditButtonClick();
  EXPECT_TRUE(Popups(g).empty());
  int pressed = 0;
  g->OnEditButtonClick = [&](TObject*) { ++pressed; };
  g->SetSelectedIndex(ColumnOf(g, u"Orders"));
  g->EditButtonClick();
  EXPECT_EQ(pressed, 1);
  EXPECT_TRUE(Popups(g).empty()) << "the handler stands in for the pop-up";
}

}  // namespace
