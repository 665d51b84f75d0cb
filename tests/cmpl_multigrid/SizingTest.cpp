// The multi-line grid's header: dragging column borders with the mouse,
// the visible line with its menu, the hints, and the column lookups.
#include "Menus.h"
#include "MultiGridSupport.h"
#include "WinApi.h"
#include "iZCLMessages.h"
#include "uZvPopupMenu.h"

namespace {

class Sizing : public MultiGridTest {
 protected:
  // Drags the right border of the header cell of AColumn by the offsets,
  // one mouse move each, then lets go; AKeys are the MK_ keys held.
  void Drag(TZvMultiGrid* AGrid, TZvMultiGridCustomColumn* AColumn, std::vector<int> AOffsets, WPARAM AKeys = 0) {
    const int x = AGrid->DataRect(0).Left + AColumn->Left() + AColumn->Width(), y = 5;
    AGrid->Perform(WM_LBUTTONDOWN, MK_LBUTTON | AKeys, MakeLParam(x, y));
    ASSERT_EQ(AGrid->GridState(), gsColSizing);
    for (int d : AOffsets) AGrid->Perform(WM_MOUSEMOVE, MK_LBUTTON | AKeys, MakeLParam(x + d, y));
    AGrid->Perform(WM_LBUTTONUP, AKeys, MakeLParam(x + AOffsets.back(), y));
    EXPECT_EQ(AGrid->GridState(), gsNormal);
  }
};

TEST_F(Sizing, ADragStopsAtTheSmallestWidth) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"ID", 100);
  auto* b = AddColumn(g, u"B", u"Name", 80, 0, 0, 1);
  AddColumn(g, u"C", u"Amount", 50, 0, 0, 2)->SetElastic(true);
  Drag(g, a, {-50, -96, -98, -200});
  EXPECT_EQ(a->Width(), 4);
  // The elastic column on the right took the room.
  EXPECT_EQ(b->Left(), 5);
}

TEST_F(Sizing, WithoutAnElasticColumnWideningStopsAtTheEdge) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"ID", 100);
  auto* b = AddColumn(g, u"B", u"Name", 80, 0, 0, 1);
  // Widening is refused once B's right edge lies past this.
  const int limit = g->Width() - GetSystemMetrics(SM_CXVSCROLL) - 11 - g->GapSize();
  std::vector<int> steps;
  for (int d = 5; d <= 200; d += 5) steps.push_back(d);
  Drag(g, a, steps);
  EXPECT_GT(b->Left() + b->Width(), limit);
  EXPECT_LE(b->Left() + b->Width() - 5, limit);
  // Narrowing stays possible down to 3 pixels.
  Drag(g, a, {-(a->Width() - 3), -(a->Width() - 2)});
  EXPECT_EQ(a->Width(), 3);
}

TEST_F(Sizing, CtrlResizesOnlyTheDraggedLayout) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"ID", 100);
  AddColumn(g, u"B", u"Name", 80, 0, 0, 1)->SetElastic(true);
  auto* x = AddColumn(g, u"X", u"ID", 100, 1);
  auto* y = AddColumn(g, u"Y", u"Amount", 60, 1, 0, 1);
  AddColumn(g, u"Z", u"Name", 50, 1, 0, 2)->SetElastic(true);
  Drag(g, a, {-20}, MK_CONTROL);
  EXPECT_EQ(a->Width(), 80);
  EXPECT_EQ(x->Width(), 100);
  // Without Ctrl the column of the other layout at the same place follows.
  Drag(g, a, {20});
  EXPECT_EQ(a->Width(), 100);
  EXPECT_EQ(x->Width(), 100);
  Drag(g, a, {10});
  EXPECT_EQ(a->Width(), 110);
  EXPECT_EQ(x->Width(), 110);
  EXPECT_EQ(y->Left(), 111);
}

TEST_F(Sizing, TheVisibleLineSwapsTheAttachedColumns) {
  TZvMultiGrid* g = NewGrid(3);
  auto* l0 = AddColumn(g, u"L0", u"ID", 100, 0, 0);
  auto* l1 = AddColumn(g, u"L1", u"Name", 100, 0, 1);
  auto* l2 = AddColumn(g, u"L2", u"Amount", 100, 0, 2);
  EXPECT_EQ(g->RowHeight(), 68);
  int rebuilds = 0;
  g->OnLayoutsChanged = [&](TObject*) { ++rebuilds; };
  g->SetVisibleLine(1);
  EXPECT_EQ(g->Columns()->ToArray(), (std::vector<TZvMultiGridCustomColumn*>{l1}));
  EXPECT_EQ(g->HiddenColumns()->GetCount(), 2);
  // The empty line 0 still counts its pixel of line.
  EXPECT_EQ(g->RowHeight(), 23);
  EXPECT_EQ(l1->Top(), 0);
  EXPECT_EQ(l0->Grid(), nullptr);
  g->SetVisibleLine(2);
  EXPECT_EQ(g->Columns()->ToArray(), (std::vector<TZvMultiGridCustomColumn*>{l2}));
  EXPECT_TRUE(g->HiddenColumns()->Contains(l1));
  // The name lookup sees only the attached columns, by exact name.
  EXPECT_EQ(g->ColumnByName(u"L2"), l2);
  EXPECT_EQ(g->ColumnByName(u"l2"), nullptr);
  EXPECT_EQ(g->ColumnByName(u"L1"), nullptr);
  const int before = rebuilds;
  g->SetVisibleLine(2);
  EXPECT_EQ(rebuilds, before);
  g->SetVisibleLine(-1);
  EXPECT_EQ(g->ColumnCount(), 3);
  EXPECT_EQ(g->HiddenColumns()->GetCount(), 0);
  EXPECT_EQ(g->RowHeight(), 68);
  // The widths text keeps the hidden columns too.
  g->SetVisibleLine(0);
  EXPECT_EQ(ZvGetMultiGridProperties(g), u"L0=100;L1=100;L2=100;");
  g->OnLayoutsChanged = nullptr;
}

TEST_F(Sizing, TheVisibleLineMenuAndTheGapHint) {
  TTestMultiGrid* g = NewGrid(3);
  AddColumn(g, u"A", u"ID", 100, 0, 0);
  // One line: no menu on a right click, no gap hint.
  g->MouseDown(mbRight, ssRight, 5, 5);
  EXPECT_EQ(g->VisibleLinePopupMenu()->Items()->Count(), 0);
  g->Perform(WM_MOUSEMOVE, 0, MakeLParam(5, 5));
  EXPECT_EQ(g->Hint(), u"");
  g->BuildVisibleLineMenu();
  ASSERT_EQ(g->VisibleLinePopupMenu()->Items()->Count(), 1);
  EXPECT_EQ(g->VisibleLinePopupMenu()->Items()->Items(0)->Caption(), u"Celý řádek");
  // Two lines.
  AddColumn(g, u"B", u"Name", 100, 0, 1);
  g->Perform(WM_MOUSEMOVE, 0, MakeLParam(5, 5));
  EXPECT_EQ(g->Hint(), u"Přepne zobrazení řádku (Ctrl+Space)\r\nOtevře nabídku (Shift+Ctrl+Space)");
  g->BuildVisibleLineMenu();
  TMenuItem* items = g->VisibleLinePopupMenu()->Items();
  ASSERT_EQ(items->Count(), 3);
  const std::vector<std::pair<UnicodeString, int>> expected = {{u"1. část řádku", 1}, {u"2. část řádku", 2}, {u"Celý řádek", 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items->Items(i)->Caption(), expected[i].first);
    EXPECT_EQ(items->Items(i)->Tag(), expected[i].second);
    EXPECT_TRUE(items->Items(i)->RadioItem());
  }
  EXPECT_TRUE(items->Items(2)->Checked());
  items->Items(1)->Click();
  EXPECT_EQ(g->VisibleLine(), 1);
  g->BuildVisibleLineMenu();
  EXPECT_TRUE(g->VisibleLinePopupMenu()->Items()->Items(1)->Checked());
  g->VisibleLinePopupMenu()->Items()->Items(2)->Click();
  EXPECT_EQ(g->VisibleLine(), -1);
}

TEST_F(Sizing, TheHeaderHintNamesTheColumnUnderTheMouse) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"ID", 100);
  a->SetCaption(u"Číslo");
  auto* b = AddColumn(g, u"B", u"Name", 80, 0, 0, 1);
  b->SetHint(u"Název položky");
  g->Perform(WM_MOUSEMOVE, 0, MakeLParam(40, 5));
  EXPECT_EQ(g->Hint(), u"Číslo");
  EXPECT_EQ(g->HintColumn(), a);
  g->Perform(WM_MOUSEMOVE, 0, MakeLParam(140, 5));
  EXPECT_EQ(g->Hint(), u"Název položky");
  // Beyond the last column the hint goes.
  g->Perform(WM_MOUSEMOVE, 0, MakeLParam(260, 5));
  EXPECT_EQ(g->HintColumn(), nullptr);
  EXPECT_FALSE(g->ShowHint());
}

TEST_F(Sizing, TheStyleMessageRecreatesTheWindow) {
  TZvMultiGrid* g = NewGrid(3);
  const HWND before = g->Handle();
  g->Perform(WM_ZV_VISUALSTYLECHANGED, 0, 0);
  ZvPump();
  EXPECT_TRUE(g->HandleAllocated());
  EXPECT_NE(g->Handle(), before);
}

TEST_F(Sizing, InsertAndRemoveColumns) {
  TZvMultiGrid* g = NewGrid(3);
  auto* a = AddColumn(g, u"A", u"ID", 100, 0, 0, 0);
  auto* b = AddColumn(g, u"B", u"Name", 100, 0, 0, 1);
  auto* c = new TZvMultiGridColumn(fForm.get());
  c->SetName(u"C");
  c->SetOrder(1);
  g->InsertColumn(c);
  EXPECT_EQ(b->Order(), 2);
  EXPECT_EQ(g->GetLayouts(0)->ToArray(), (std::vector<TZvMultiGridCustomColumn*>{a, c, b}));
  g->RemoveColumn(c);
  EXPECT_EQ(c->Grid(), nullptr);
  EXPECT_EQ(g->ColumnCount(), 2);
}

}  // namespace
