// The tool bar with its native messages and drop-downs, the status bar's
// panels and the splitter resizing its neighbour.
#include <string>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "MenusFixture.h"
#include "VclGraphics.h"

namespace {

// Drives a tool bar, a status bar and a splitter through native messages and simulated mouse
// input, then compares rectangles, texts and counters with exact pixel values. R turns a rectangle
// into "left,top,right,bottom" text, so one comparison covers four edges and a failure shows them
// all. The tool-bar tests share the six-button bar built in SetUp, whose button order and widths
// their numbers depend on. ItemRect asks that bar for a button's place, and Screen builds the
// mouse points on it. The status bar and the splitter are made inside their own tests, and style
// changes go through the global TStyleManager.
std::string R(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

class BarsTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    bar = new TToolBar(form);
    bar->SetParent(form);
    // A tool bar aligns to the top by default, and an aligned bar would not keep the bounds set
    // next.
    bar->SetAlign(alNone);
    bar->SetBounds(0, 50, 150, 29);
    // The position in this list is the button index used by the tests: 0 plain, 1 separator, 2
    // check, 3 drop-down, 4 plain but hidden below, 5 plain.
    for (auto s : {tbsButton, tbsSeparator, tbsCheck, tbsDropDown, tbsButton, tbsButton}) {
      auto* b = new TToolButton(form);
      b->SetStyle(s);
      // ButtonCount is read before the button joins the bar, so the captions run from B0 to B5 and
      // match the indexes.
      b->SetCaption(u"B" + U16(std::to_string(bar->ButtonCount())));
      b->SetLeft(1000);  // each goes last
      b->SetParent(bar);
    }
    // A hidden button keeps its index and still counts, but takes no width, so button 5 starts
    // where button 3 ends.
    bar->Buttons(4)->SetVisible(false);
    ZvPump();
  }
  // Gives -1 on every edge when the message fails, as it does for a hidden button, so a refused
  // request cannot pass for an empty rectangle at 0,0.
  TRect ItemRect(int I) {
    TRect r;
    return bar->Perform(TB_GETITEMRECT, I, reinterpret_cast<LPARAM>(&r)) ? r : TRect{-1, -1, -1, -1};
  }
  // X and Y count from the button's top left corner. The rectangle is asked for at each call, so
  // take a new point after the layout changes. The button must be visible, or the offsets start
  // from -1,-1.
  TPoint Screen(int I, int X, int Y) { return bar->ClientToScreen(TPoint{ItemRect(I).Left + X, ItemRect(I).Top + Y}); }
  TToolBar* bar = nullptr;
};

TEST_F(BarsTest, ToolBarLayoutAndItsMessages) {
  // Asked of a fresh bar, since SetUp has changed the alignment of the shared one.
  EXPECT_EQ(TToolBar(nullptr).Align(), alTop);
  EXPECT_EQ(GetClassNameW(bar->Handle()), u"ToolbarWindow32");
  EXPECT_EQ(bar->Perform(TB_BUTTONCOUNT), 6);
  EXPECT_EQ(R(ItemRect(0)), "0,0,23,22");
  EXPECT_EQ(R(ItemRect(1)), "23,0,31,22");  // separator
  EXPECT_EQ(R(ItemRect(2)), "31,0,54,22");
  EXPECT_EQ(R(ItemRect(3)), "54,0,92,22");   // with its arrow part
  EXPECT_EQ(R(ItemRect(4)), "-1,-1,-1,-1");  // hidden: no room
  EXPECT_EQ(R(ItemRect(5)), "92,0,115,22");
  TRect d;
  EXPECT_TRUE(bar->Perform(TB_GETITEMDROPDOWNRECT, 3, reinterpret_cast<LPARAM>(&d)));
  // The last 15 pixels of the 38 wide button: 92 - 15 = 77.
  EXPECT_EQ(R(d), "77,0,92,22");
  EXPECT_FALSE(bar->Perform(TB_GETITEMDROPDOWNRECT, 0, reinterpret_cast<LPARAM>(&d)));

  // A button that does not fit goes onto the next row.
  bar->SetWidth(100);
  // Button 5 would end at 92 + 23 = 115, past the width of 100, so it opens a second row at the
  // row height of 22.
  EXPECT_EQ(R(ItemRect(5)), "0,22,23,44");
  bar->SetWrapable(false);
  EXPECT_EQ(R(ItemRect(5)), "92,0,115,22");

  TBBUTTON tb;
  ASSERT_TRUE(bar->Perform(TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&tb)));
  EXPECT_EQ(tb.fsStyle, BTNS_CHECK);
  EXPECT_EQ(tb.fsState, TBSTATE_ENABLED);
  EXPECT_EQ(tb.iBitmap, -1);
  bar->Buttons(2)->SetDown(true);
  bar->Buttons(2)->SetImageIndex(7);
  char16_t text[8] = {};
  TBBUTTONINFOW info;
  info.dwMask = TBIF_IMAGE | TBIF_TEXT | TBIF_STATE | TBIF_STYLE;
  info.pszText = text;
  info.cchText = 8;
  EXPECT_EQ(bar->Perform(TB_GETBUTTONINFOW, 2, reinterpret_cast<LPARAM>(&info)), 2);
  EXPECT_EQ(info.iImage, 7);
  EXPECT_EQ(info.fsState, TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_EQ(UnicodeString(text), u"B2");
  // Only the size differs from the call that succeeded above, so the -1 comes from the size check
  // and not from the index or the mask.
  info.cbSize = 8;  // a record too small
  EXPECT_EQ(bar->Perform(TB_GETBUTTONINFOW, 2, reinterpret_cast<LPARAM>(&info)), -1);
  EXPECT_EQ(bar->Perform(TB_GETBUTTONTEXTW, 3, reinterpret_cast<LPARAM>(text)), 2);
  EXPECT_EQ(UnicodeString(text), u"B3");
  ASSERT_TRUE(bar->Perform(TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&tb)));
  EXPECT_EQ(tb.fsStyle, BTNS_DROPDOWN);
  ASSERT_TRUE(bar->Perform(TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&tb)));
  // The hidden button still answers TB_GETBUTTON, although TB_GETITEMRECT refuses it.
  EXPECT_EQ(tb.fsState, TBSTATE_ENABLED | TBSTATE_HIDDEN);
  EXPECT_FALSE(bar->Perform(TB_GETBUTTON, 9, reinterpret_cast<LPARAM>(&tb)));
  TImageList images(form);
  bar->SetImages(&images);
  EXPECT_EQ(bar->Perform(TB_GETIMAGELIST), reinterpret_cast<LRESULT>(&images));
  // images is a local of this test while the bar lives on after it, so the bar lets go of the list
  // first.
  bar->SetImages(nullptr);

  // Deleting a button takes it out of the bar.
  delete bar->Buttons(0);
  EXPECT_EQ(bar->Perform(TB_BUTTONCOUNT), 5);
  // The indexes move down by one: item 0 is now the former separator, 8 pixels wide.
  EXPECT_EQ(R(ItemRect(0)), "0,0,8,22");
}

// A press on the arrow part sends TBN_DROPDOWN, which pops up the drop-down
// menu below the button; a click on the face clicks the button.
TEST_F(BarsTest, DropDownAndClicks) {
  TToolButton* drop = bar->Buttons(3);
  TPopupMenu menu(form);
  Item(menu.Items(), u"Choice");
  drop->SetDropdownMenu(&menu);
  int clicks = 0;
  drop->OnClick = [&](TObject*) { ++clicks; };
  int notified = -1;
  // 30 pixels into button 3 is x = 84, inside the arrow part from 77 to 92. The face point below,
  // 5 pixels in, is x = 59 and left of it.
  TPoint arrow = Screen(3, 30, 5);
  ZvSimulateClick(arrow.X, arrow.Y);
  EXPECT_EQ(ZvActivePopupMenu(), &menu);
  EXPECT_EQ(menu.PopupComponent(), drop);
  EXPECT_EQ(menu.PopupPoint().Y, bar->ClientToScreen(TPoint{0, 22}).Y);
  EXPECT_EQ(clicks, 0);
  menu.CloseMenu();
  TPoint face = Screen(3, 5, 5);
  ZvSimulateClick(face.X, face.Y);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ZvActivePopupMenu(), nullptr);
  // With the whole button dropping down, the same face point opens the menu and OnClick stays
  // silent, so clicks remains 1.
  drop->SetWholeDropDown(true);
  ZvSimulateClick(face.X, face.Y);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ZvActivePopupMenu(), &menu);
  menu.CloseMenu();

  // The notification itself, as a tool-bar hook sees it.
  class TProbe : public TToolBar {
   public:
    using TToolBar::TToolBar;
    // Must point to a live int before a drop-down notification arrives, as Dispatch writes through
    // it.
    int* Seen = nullptr;
    void Dispatch(TMessage& M) override {
      if (M.Msg == CN_NOTIFY) {
        auto* nm = reinterpret_cast<NMTOOLBARW*>(M.LParam);
        if (nm->hdr.code == TBN_DROPDOWN && nm->hdr.idFrom == Handle()) *Seen = nm->iItem;
      }
      // The message is passed on after the look at it, so the bar still handles its notifications
      // as usual.
      TToolBar::Dispatch(M);
    }
  };
  auto* probe = new TProbe(form);
  probe->Seen = &notified;
  probe->SetParent(form);
  auto* b = new TToolButton(form);
  b->SetStyle(tbsDropDown);
  b->SetParent(probe);
  TPoint p = b->ClientToScreen(TPoint{b->Width() - 3, 5});
  ZvSimulateClick(p.X, p.Y);
  // notified began at -1, so 0 is the index of the probe's only button and shows that the
  // notification came.
  EXPECT_EQ(notified, 0);
}

TEST_F(BarsTest, HotItemCheckGroupsAndMenuItemButtons) {
  TPoint b0 = Screen(0, 5, 5), b5 = Screen(5, 5, 5), sep = Screen(1, 3, 5);
  ZvSimulateMouseMove(b0.X, b0.Y);
  EXPECT_EQ(bar->Perform(TB_GETHOTITEM), 0);
  ZvSimulateMouseMove(b5.X, b5.Y);
  EXPECT_EQ(bar->Perform(TB_GETHOTITEM), 5);
  ZvSimulateMouseMove(sep.X, sep.Y);
  EXPECT_EQ(bar->Perform(TB_GETHOTITEM), -1);
  // TB_SETHOTITEM answers with the previous hot item, here none, and not with the new one.
  EXPECT_EQ(bar->Perform(TB_SETHOTITEM, 2), -1);
  EXPECT_EQ(bar->HotItem(), 2);

  // Grouped check buttons: one is down; AllowAllUp lets the last go up.
  TToolButton* a = bar->Buttons(2);
  a->SetStyle(tbsCheck);
  a->SetGrouped(true);
  TToolButton* b = new TToolButton(form);
  b->SetStyle(tbsCheck);
  b->SetGrouped(true);
  // Left decides the place among the buttons: one pixel right of a puts b directly after it, at
  // index 3.
  b->SetLeft(a->Left() + 1);
  b->SetParent(bar);
  ASSERT_EQ(b->Index(), 3);
  a->Click();
  EXPECT_TRUE(a->Down());
  b->Click();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  // Clicking the button that is down leaves it down, because the group must keep one until
  // AllowAllUp is set.
  b->Click();
  EXPECT_TRUE(b->Down());
  b->SetAllowAllUp(true);
  b->Click();
  EXPECT_FALSE(b->Down());

  // A menu-item button shows the item and clicks it; one with sub-items
  // opens them below itself.
  TMainMenu menu(form);
  TMenuItem* file = Item(menu.Items(), u"&File");
  TMenuItem* quit = Item(menu.Items(), u"&Quit");
  Item(file, u"&New");
  int quits = 0;
  quit->OnClick = [&](TObject*) { ++quits; };
  TToolButton* q = bar->Buttons(0);
  q->SetMenuItem(quit);
  EXPECT_EQ(q->Caption(), u"&Quit");
  TPoint qp = Screen(0, 5, 5);
  ZvSimulateClick(qp.X, qp.Y);
  EXPECT_EQ(quits, 1);
  // Since b went in at index 3, index 5 is the button that SetUp hid. It has to become visible
  // with the menu item: while hidden, ItemRect would give -1 and the click would land at 4,4 on
  // button 0.
  TToolButton* f = bar->Buttons(5);
  f->SetMenuItem(file);
  TPoint fp = Screen(5, 5, 5);
  ZvSimulateClick(fp.X, fp.Y);
  ASSERT_NE(ZvActivePopupMenu(), nullptr);
  EXPECT_EQ(ZvActivePopupMenu()->Windows()[0]->Items(), file);
  // Closed by hand because the menu is a local and must not be left popped up when the test ends.
  ZvActivePopupMenu()->CloseMenu();
}

TEST_F(BarsTest, ToolButtonFollowsItsAction) {
  // The list frees its actions, so a goes with this local at the end of the test, although the
  // form owns it.
  TActionList list(form);
  auto* a = new TAction(form);
  a->SetActionList(&list);
  a->SetCaption(u"Bold");
  a->SetImageIndex(4);
  a->SetChecked(true);
  int runs = 0;
  a->OnExecute = [&](TObject*) { ++runs; };
  TToolButton* b = bar->Buttons(5);
  b->SetAction(a);
  EXPECT_EQ(b->Caption(), u"Bold");
  EXPECT_EQ(b->ImageIndex(), 4);
  EXPECT_TRUE(b->Down());
  a->SetChecked(false);
  a->SetImageIndex(5);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(b->ImageIndex(), 5);
  TPoint p = Screen(5, 5, 5);
  ZvSimulateClick(p.X, p.Y);
  EXPECT_EQ(runs, 1);
  a->SetEnabled(false);
  ZvSimulateClick(p.X, p.Y);
  EXPECT_EQ(runs, 1);
}

TEST_F(BarsTest, StatusBarPanelsAndTheirMessages) {
  auto* sb = new TStatusBar(form);
  sb->SetParent(form);
  EXPECT_EQ(sb->Align(), alBottom);
  EXPECT_EQ(sb->Top(), form->ClientHeight() - sb->Height());
  EXPECT_EQ(GetClassNameW(sb->Handle()), u"msctls_statusbar32");
  for (int w : {50, 80, 40}) sb->Panels().Add()->SetWidth(w);
  sb->Panels().Items(1)->SetText(u"Ready");
  int width = sb->Width();
  EXPECT_EQ(R(sb->PanelRect(0)), "0,0,50,19");
  EXPECT_EQ(R(sb->PanelRect(1)), "50,0,130,19");
  // Its own width of 40 would end it at 170; the last panel ignores that and runs to the bar's
  // edge.
  EXPECT_EQ(R(sb->PanelRect(2)), "130,0," + std::to_string(width) + ",19");  // the last to the edge
  int edges[4] = {};
  EXPECT_EQ(sb->Perform(SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 3);
  EXPECT_EQ(edges[0], 50);
  EXPECT_EQ(edges[1], 130);
  // The native message reports -1 for a part that reaches the right edge, where PanelRect gives
  // the real coordinate.
  EXPECT_EQ(edges[2], -1);
  char16_t text[16] = {};
  // The low word of the answer is the text length; the mask drops the drawing type in the high
  // word.
  EXPECT_EQ(sb->Perform(SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text)) & 0xFFFF, 5);
  EXPECT_EQ(UnicodeString(text), u"Ready");
  EXPECT_EQ(sb->Perform(SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"12:00")), 1);
  EXPECT_EQ(sb->Panels().Items(2)->Text(), u"12:00");
  EXPECT_EQ(sb->Perform(SB_SETTEXTW, 7, reinterpret_cast<LPARAM>(u"x")), 0);
  TRect r;
  EXPECT_TRUE(sb->Perform(SB_GETRECT, 1, reinterpret_cast<LPARAM>(&r)));
  EXPECT_EQ(R(r), "50,0,130,19");

  sb->SetSimplePanel(true);
  sb->SetSimpleText(u"Busy");
  // Simple mode shows one part in place of the three panels, and part 0 then answers with the
  // simple text.
  EXPECT_EQ(sb->Perform(SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 1);
  EXPECT_EQ(sb->Perform(SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text)) & 0xFFFF, 4);
  EXPECT_EQ(UnicodeString(text), u"Busy");
  EXPECT_TRUE(sb->Perform(SB_ISSIMPLE));

  // Painting runs in each style mode; an owner-drawn panel is drawn by
  // OnDrawPanel in its rectangle.
  sb->SetSimplePanel(false);
  sb->Panels().Items(1)->SetStyle(psOwnerDraw);
  std::string drawn;
  sb->OnDrawPanel = [&](TStatusBar*, TStatusPanel* P, const TRect& Rc) {
    drawn += std::to_string(P->Index()) + ":" + R(Rc);
  };
  TZvRecordingCanvas canvas(width, 19);
  sb->PaintTo(&canvas);
  // Compared before the second paint, since the handler appends to drawn each time it runs.
  EXPECT_EQ(drawn, "1:50,0,130,19");
  TStyleManager::SetSystemStyleEnabled(true);
  ZvClearStyleDrawLog();
  sb->PaintTo(&canvas);
  EXPECT_FALSE(ZvStyleDrawLog().empty());
  // Tests only the start of the line, as the rectangle that follows depends on the form's width.
  EXPECT_EQ(ZvStyleDrawLog().front().rfind("DrawElement Windows Status 0 0", 0), 0u);
}

// Dragging a splitter resizes the control beside it within MinSize and
// the room the rest of the parent keeps.
TEST_F(BarsTest, SplitterResizesItsNeighbour) {
  // Takes the bar out of the form, so that only the three aligned controls share its client area.
  bar->SetParent(nullptr);
  form->SetBounds(100, 100, 400, 300);
  // Fixes the client width at exactly 400, which the limit of 367 below is reckoned from.
  form->SetClientSize(400, 300);
  auto* left = new TCustomControl(form);
  left->SetAlign(alLeft);
  left->SetWidth(100);
  left->SetParent(form);
  auto* split = new TSplitter(form);
  // Puts the splitter to the right of the 100 wide control, so that this is the neighbour it
  // resizes.
  split->SetLeft(100);
  split->SetParent(form);
  auto* rest = new TCustomControl(form);
  rest->SetAlign(alClient);
  rest->SetParent(form);
  ZvPump();
  ASSERT_EQ(split->Left(), 100);
  ASSERT_EQ(split->FindResizeControl(), left);
  int moved = 0;
  split->OnMoved = [&](TObject*) { ++moved; };

  // Drags in two moves and returns the width after the first, which tells a style that resizes
  // while moving from one that waits for the release. The start point is fixed in screen
  // coordinates, so the pointer travels the full AToX even when the splitter moves along with it.
  auto drag = [&](int AToX) {
    TPoint from = split->ClientToScreen(TPoint{1, 150});  // below the check box
    ZvSimulateMouseMove(from.X, from.Y);
    ZvSimulateMouseDown(mbLeft, from.X, from.Y);
    ZvSimulateMouseMove(from.X + AToX / 2, from.Y, ssLeft);
    int during = left->Width();
    ZvSimulateMouseMove(from.X + AToX, from.Y, ssLeft);
    ZvSimulateMouseUp(mbLeft, from.X + AToX, from.Y);
    return during;
  };
  // Each case starts from the width the one before left, so the order matters. The second starts
  // at 150: half of -40 gives 130 during the drag and the whole gives 110. The last starts at 367
  // and would reach 17, below the minimum of 30, so it snaps to 0.
  struct Case {
    TResizeStyle Style;
    bool AutoSnap;
    int By, During, After;
  } cases[] = {
      {rsPattern, false, 50, 100, 150},   // at the release
      {rsUpdate, false, -40, 130, 110},   // while moving
      {rsLine, false, -500, 110, 30},     // MinSize
      {rsUpdate, false, 1000, 367, 367},  // the rest keeps MinSize: 400 - 3 - 30
      {rsPattern, true, -350, 367, 0},    // snapped shut below MinSize
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.By);
    split->SetResizeStyle(c.Style);
    split->SetAutoSnap(c.AutoSnap);
    EXPECT_EQ(drag(c.By), c.During);
    EXPECT_EQ(left->Width(), c.After);
    EXPECT_EQ(split->Left(), c.After);
    // The splitter is 3 pixels wide, and the client-aligned control begins right after it.
    EXPECT_EQ(rest->Left(), c.After + 3);
  }
  EXPECT_EQ(moved, 5);
  // The last case left the neighbour at width 0; the drags below count from 100.
  left->SetWidth(100);
  ZvPump();

  // OnCanResize may change the size or refuse it.
  split->SetResizeStyle(rsPattern);
  split->OnCanResize = [](TObject*, int& NewSize, bool& Accept) {
    if (NewSize > 200) Accept = false;
    NewSize = NewSize / 10 * 10;
  };
  drag(27);
  // 100 + 27 = 127, which the handler rounds down to 120. The next drag asks for 120 + 150 = 270,
  // over 200, and is refused, so the width stays.
  EXPECT_EQ(left->Width(), 120);
  drag(150);
  EXPECT_EQ(left->Width(), 120);
}

}  // namespace

namespace {

// Each style mode paints the tool bar's buttons its own way: edges with
// styles off, the tool-bar elements (part 1 the button, 4 the split arrow,
// 5 the separator; state 2 hot, 5 checked) under a style.
TEST_F(BarsTest, ToolBarPaintsInEachStyleMode) {
  bar->Buttons(2)->SetDown(true);
  bar->SetHotItem(0);
  TTestStyle custom;
  // The expected rectangles are relative to each button, so the check button at 31 in the bar
  // still logs 0,0,23,22. Button 5 is neither hot nor down and logs nothing, and the drop-down
  // button logs only its arrow.
  struct Case {
    const char* Mode;
    std::function<void()> Switch;
    std::vector<std::string> Expected;
  } cases[] = {
      {"off", [] { TStyleManager::SetStyle(nullptr); }, {}},
      {"system",
       [] { TStyleManager::SetSystemStyleEnabled(true); },
       {"DrawElement Windows ToolBar 0 0 0,0,150,29", "DrawElement Windows ToolBar 1 2 0,0,23,22",
        "DrawElement Windows ToolBar 5 1 0,0,8,22", "DrawElement Windows ToolBar 1 5 0,0,23,22",
        "DrawElement Windows ToolBar 4 1 23,0,38,22"}},
      {"custom",
       [&] { TStyleManager::SetStyle(&custom); },
       {"DrawElement Test ToolBar 0 0 0,0,150,29", "DrawElement Test ToolBar 1 2 0,0,23,22",
        "DrawElement Test ToolBar 5 1 0,0,8,22", "DrawElement Test ToolBar 1 5 0,0,23,22",
        "DrawElement Test ToolBar 4 1 23,0,38,22"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    c.Switch();
    TZvRecordingCanvas canvas(150, 29);
    // The log is shared by all painting, so it is emptied after the switch and before the paint
    // that is checked.
    ZvClearStyleDrawLog();
    bar->PaintTo(&canvas);
    for (int i = 0; i < bar->ButtonCount(); ++i)
      if (bar->Buttons(i)->Visible()) bar->Buttons(i)->PaintTo(&canvas);
    EXPECT_EQ(ZvStyleDrawLog(), c.Expected);
  }
  // The style manager outlives this test and custom does not, so it must stop using that style
  // before the local goes.
  TStyleManager::SetStyle(nullptr);
}

}  // namespace
