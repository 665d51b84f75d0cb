// The lists and containers as they look, against reviewed pictures.
#include "ExtCtrls.h"
#include "ZclListsFixture.h"
#include "fListViewFindDialog.h"
#include "uZCLTreeView.h"

namespace {

// A light style of the pictures' own.
class TListsPictureStyle : public TTestStyle {
 public:
  TListsPictureStyle() { StyleName = u"ListPictures"; }
  TColor GetStyleColor(TStyleColor C) const override {
    switch (C) {
      // The list, tree and window surfaces share white, so that they stand out from the light grey
      // that any colour not named here falls back to.
      case scListBox:
      case scTreeView:
      case scWindow: return 0xFFFFFF;
      case scListBoxDisabled: return 0xECECEC;
      case scBorder: return 0x909090;
      default: return 0xF4F4F4;
    }
  }
  // Only disabled button text is lighter; every other text gets the same dark grey.
  TColor GetStyleFontColor(TStyleFont F) const override { return F == sfButtonTextDisabled ? 0x909090 : 0x202020; }

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails& D, const TRect& R, const TRect*, int) override {
    if (D.Element == teButton && (D.Part == 3 || D.Part == 4)) {
      // Group frames and check boxes: a grey outline; a checked box (state
      // 5 on) gets a dark square inside.
      DC->SetPenColor(0xA0A0A0);
      // The right and bottom of a rectangle lie just outside it, hence the - 1 on both. The first
      // point is repeated at the end to close the outline.
      DC->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
                    {R.Left, R.Top}});
      if (D.Part == 3 && D.State >= 5) {
        // State 8, the checked and disabled box, gets a lighter square than the other checked
        // states.
        DC->SetBrushColor(D.State == 8 ? 0xA0A0A0 : 0x404040);
        // The square keeps 3 pixels from each side, so a box of 13 by 13 gets one of 7 by 7.
        DC->FillRect(Rect(R.Left + 3, R.Top + 3, R.Right - 3, R.Bottom - 3));
      }
      return true;
    }
    // Bar parts and everything else: grey boxes with a darker outline.
    DC->SetBrushColor(0xDCDCDC);
    DC->FillRect(R);
    DC->SetPenColor(0x808080);
    DC->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
                  {R.Left, R.Top}});
    // True reports the element as drawn. Both paths return it, so no element is left for another
    // way of drawing.
    return true;
  }
};

class ListPicturesTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    uZCLTreeViewInitialization();
    Styles();
    form->SetColor(clBtnFace);
    // The fixture's second control is hidden so that it cannot lie over a board, which is placed
    // at the form's corner.
    other->SetVisible(false);
  }
  void TearDown() override {
    // The style goes first, while the member it points to is still alive. The tests that install
    // it therefore need no cleanup of their own, and it is also removed after a failed assertion.
    TStyleManager::SetStyle(nullptr);
    uZCLTreeViewFinalization();
    ListsTest::TearDown();
  }
  TPanel* Board(int W, int H) {
    auto* p = Place<TPanel>(0, 0, W, H);
    // Without bevel and caption the board adds nothing to the picture but its background.
    p->SetBevelOuter(bvNone);
    p->SetCaption(u"");
    return p;
  }
  template <class T>
  T* On(TWinControl* AParent, int L, int T_, int W, int H) {
    // The form is the owner while AParent is only the parent, so the same helper can put controls
    // on a board or into a box on that board.
    auto* c = new T(form);
    c->SetParent(AParent);
    c->SetBounds(L, T_, W, H);
    return c;
  }
  TZCLCheckListBox* Checks(TWinControl* AParent, int ALeft, const UnicodeString& AField) {
    auto* b = On<TZCLCheckListBox>(AParent, ALeft, 10, 130, 70);
    // These boxes have no key items, so each of the three characters in the field belongs to the
    // item at the same position.
    for (auto* s : {u"Tuzemské", u"Zahraniční", u"Inkaso"}) b->Items()->Add(s);
    b->SetDataSource(source);
    b->SetDataField(AField);
    return b;
  }
  TZvPictureFonts fonts;
  TListsPictureStyle style;
};

TEST_F(ListPicturesTest, ListBoxUnderTheFrameworkStyle) {
  TStyleManager::SetStyle(&style);
  auto* board = Board(300, 100);
  auto* plain = On<TZCLListBox>(board, 10, 10, 130, 80);
  auto* hot = On<TZCLListBox>(board, 160, 10, 130, 80);
  for (auto* box : {plain, hot})
    for (auto* s : {u"Příkaz k úhradě", u"Inkaso", u"Výpis", u"Avízo"}) box->Items()->Add(s);
  plain->SetItemIndex(1);
  hot->SetItemIndex(2);
  hot->SetHighLightRow(true);
  // Both boxes have a selected row but only this one has the focus, and the mouse goes to its row
  // 0. One picture thus shows a selection with focus, one without, and a hot row.
  hot->SetFocus();
  ZvPump();
  const TPoint p = hot->ClientToScreen(TPoint{10, hot->ItemRect(0).Top + 3});
  ZvSimulateMouseMove(p.X, p.Y);
  ZvExpectPicture(board, "listbox-styled");
}

TEST_F(ListPicturesTest, CheckListBoxesStylesOffStyledAndDenied) {
  // The text is posted before any box is bound to the field, so the first and the third item
  // appear checked in both pictures.
  table->Edit();
  table->FieldByName(u"Checks")->SetAsString(u"101");
  table->Post();
  auto* off = Board(300, 90);
  Checks(off, 10, u"Checks")->SetItemIndex(1);
  ZvPump();
  ZvExpectPicture(off, "checklist-plain");
  // The first board goes away before the style is installed, so its controls take no part in the
  // second picture.
  delete off;
  TStyleManager::SetStyle(&style);
  auto* styled = Board(300, 90);
  Checks(styled, 10, u"Checks")->SetItemIndex(1);
  // The denied field shows gray marks next to the normal box, under the same style.
  Checks(styled, 160, u"Secret");
  ZvPump();
  ZvExpectPicture(styled, "checklist-styled-denied");
}

TEST_F(ListPicturesTest, GroupBoxesInBothDirections) {
  TStyleManager::SetStyle(&style);
  auto* board = Board(300, 90);
  auto* ltr = On<TZCLGroupBox>(board, 10, 10, 135, 70);
  ltr->SetCaption(u"&Možnosti");
  auto* rtl = On<TZCLGroupBox>(board, 155, 10, 135, 70);
  rtl->SetCaption(u"&Směr");
  // Both boxes have the same size, so the picture shows the mirrored caption as the difference in
  // layout.
  rtl->SetRightToLeft(true);
  ZvPump();
  ZvExpectPicture(board, "groupbox-directions");
}

TEST_F(ListPicturesTest, ScrollBoxWithBars) {
  ZvRegisterStyleHookClasses();
  TStyleManager::SetStyle(&style);
  auto* board = Board(200, 120);
  auto* box = On<TZCLScrollBox>(board, 10, 10, 180, 100);
  auto* label = On<TLabel>(box, 10, 10, 100, 13);
  label->SetCaption(u"Obsah přesahuje");
  On<TEdit>(box, 300, 220, 80, 21);  // beyond both edges: both bars
  ZvPump();
  ZvExpectPicture(board, "scrollbox-bars");
}

TEST_F(ListPicturesTest, TreeViewWithTriangles) {
  TStyleManager::SetStyle(&style);
  auto* board = Board(200, 120);
  auto* t = On<TZCLTreeView>(board, 10, 10, 180, 100);
  TTreeNode* accounts = t->Items()->AddChild(nullptr, u"Účty");
  t->Items()->AddChild(accounts, u"Běžný účet");
  TTreeNode* saving = t->Items()->AddChild(accounts, u"Spořicí účet");
  t->Items()->AddChild(saving, u"2024");
  t->Items()->AddChild(nullptr, u"Platby");
  // False opens this node alone and not the ones below it. The picture thus holds an open node, a
  // closed one that has a child, and nodes without children.
  accounts->Expand(false);
  t->SetSelected(saving);
  ZvPump();
  ZvExpectPicture(board, "treeview-styled");
}

TEST_F(ListPicturesTest, StringGridSortedWithTheRowCursor) {
  auto* board = Board(260, 130);
  auto* g = On<TZCLStringGrid>(board, 5, 5, 250, 120);
  g->SetColCount(3);
  g->SetRowCount(4);
  g->SetFixedCols(1);
  // The narrow fixed column leaves room for the row cursor and little else.
  g->SetColWidths(0, 12);
  g->SetClickSort(true);
  g->SetVisibleCursor(true);
  for (int c : {1, 2}) g->ColumnsOptions().GetColumnOptions(c)->SetEnableSort(true);
  g->ColumnsOptions().GetColumnOptions(1)->SetCaption(u"Částka");
  g->ColumnsOptions().GetColumnOptions(2)->SetCaption(u"Účet");
  const char16_t* rows[][2] = {{u"120", u"Běžný"}, {u"15", u"Spořicí"}, {u"1500", u"Úvěr"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 2; ++c) g->SetCells(c + 1, r + 1, rows[r][c]);
  // Column 1 is the only sort key, and its type is left to detection. As numbers the rows come out
  // as 15, 120, 1500, while as text 120 would stand before 15.
  g->ColumnsOptions().GetColumnOptions(1)->SetOrderSorted(0);
  g->SortByOptions();
  // The move comes after the sort, so the cursor stands on the row that is second in sorted order,
  // the one with 120.
  g->MoveTo(1, 2);
  ZvPump();
  ZvExpectPicture(board, "stringgrid-sorted");
}

TEST_F(ListPicturesTest, FindDialog) {
  auto* dialog = new TZvListViewFindDialog(form);
  dialog->Show();
  ZvPump();
  ZvExpectPicture(dialog, "find-dialog");
  // The dialog is deleted by hand, so that it is gone before the fixture takes its form down.
  delete dialog;
}

}  // namespace
