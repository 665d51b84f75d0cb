// The data navigator: its buttons and texts, the layout with the overflow
// menu, enabling, the actions with the delete question and a linked
// grid, moving rows, repeat, the click guard, keys and the style message.
#include "NavigatorFixture.h"
#include "Filer.h"
#include "Forms.h"
#include "PictureCompare.h"
#include "TypInfo.h"
#include "iZCLMessages.h"
#include "uZvPopupMenu.h"

namespace {

using Nav = NavigatorTest;

// The order matters: EnablingFollowsThePositionReadOnlyAndTheLinkedGrid builds its string of 0 and
// 1 in this order, so index 6 there is zvnbFind and the last nine places are the user buttons.
constexpr TZvNavigateBtn kAll[] = {zvnbFirst, zvnbPrior, zvnbNext,  zvnbLast,  zvnbUp,    zvnbDown,  zvnbFind,
                                   zvnbInsert, zvnbAppend, zvnbDelete, zvnbUser1, zvnbUser2, zvnbUser3, zvnbUser4,
                                   zvnbUser5, zvnbUser6, zvnbUser7, zvnbUser8, zvnbUser9};

TEST_F(Nav, ButtonsComeInTheirOrderWithTheDefaultTextsAndStoreOnlyChanges) {
  auto* n = NewNavigator();
  EXPECT_EQ(n->Width(), 241);
  EXPECT_EQ(n->Height(), 25);
  EXPECT_EQ(n->BtnWidth(), 50);
  EXPECT_EQ(n->BtnMoveWidth(), 24);
  EXPECT_EQ(n->FocusedButton(), zvnbFirst);
  EXPECT_TRUE(n->ConfirmDelete);
  EXPECT_EQ(n->ConfirmText, u"Vymazat řádek?");
  EXPECT_FALSE(n->ControlStyle().Contains(csAcceptsControls));
  // Made in the order prior, next, first, last, up, down, find, the text group.
  std::vector<TZvNavigateBtn> made;
  // Components come in the order they were created, which is also the layout order of the move
  // group. The cast skips components of other types, such as the menu.
  for (int i = 0; i < n->ComponentCount(); ++i)
    if (auto* b = dynamic_cast<TZvNavButton*>(n->Components(i))) made.push_back(b->Index);
  const std::vector<TZvNavigateBtn> order = {zvnbPrior, zvnbNext, zvnbFirst, zvnbLast, zvnbUp, zvnbDown, zvnbFind,
                                             zvnbInsert, zvnbAppend, zvnbDelete, zvnbUser1, zvnbUser2, zvnbUser3,
                                             zvnbUser4, zvnbUser5, zvnbUser6, zvnbUser7, zvnbUser8, zvnbUser9};
  EXPECT_EQ(made, order) << "the overflow button is not the navigator's component";
  struct {
    TZvNavigateBtn Button;
    const char16_t *Caption, *Hint;
    int Image;
  } const texts[] = {{zvnbFirst, u"První", u"První", 2},        {zvnbPrior, u"Předchozí", u"Předchozí", 0},
                     {zvnbNext, u"Další", u"Další", 1},         {zvnbLast, u"Poslední", u"Poslední", 3},
                     {zvnbUp, u"Nahoru", u"Nahoru", 5},         {zvnbDown, u"Dolů", u"Dolů", 6},
                     {zvnbFind, u"Hledat", u"Hledat (Ctrl+F)", 4}, {zvnbInsert, u"Vložit", u"Vložit (Alt+Ins)", -1},
                     {zvnbAppend, u"Přidat", u"Přidat (Ctrl+Alt+Ins)", -1},
                     {zvnbDelete, u"Vymazat", u"Vymazat (Alt+Del)", -1}, {zvnbUser7, u"User7", u"User7", -1}};
  // An image index of -1 goes with the text buttons. The comparison with zvnbDelete relies on the
  // enumeration placing the user buttons after it, which makes them hidden by default.
  for (auto& t : texts) {
    SCOPED_TRACE(U8(t.Caption));
    TZvNavButton* b = n->GetButton(t.Button);
    EXPECT_EQ(n->NavCaption(t.Button), t.Caption);
    EXPECT_EQ(b->Hint(), t.Hint);
    EXPECT_EQ(b->ImageIndex(), t.Image);
    EXPECT_EQ(b->Flat(), ZvIsNavMoveButton(t.Button));
    EXPECT_EQ(b->DrawAsLink(), !ZvIsNavMoveButton(t.Button));
    EXPECT_EQ(n->VisibleButtons().Contains(t.Button), t.Button <= zvnbDelete);
    // Glyph buttons keep an empty caption and show the list's glyph.
    EXPECT_EQ(b->Caption(), ZvIsNavMoveButton(t.Button) ? UnicodeString() : UnicodeString(t.Caption));
    EXPECT_EQ(b->Glyph()->Empty(), !ZvIsNavMoveButton(t.Button));
  }
  EXPECT_TRUE(n->GetButton(zvnbPrior)->NavStyle.Contains(nsAllowTimer));
  EXPECT_TRUE(n->GetButton(zvnbNext)->NavStyle.Contains(nsAllowTimer));
  EXPECT_FALSE(n->GetButton(zvnbLast)->NavStyle.Contains(nsAllowTimer));
  EXPECT_EQ(n->DropDownButton()->Caption(), u"Více");
  EXPECT_EQ(n->DropDownButton()->Hint(), u"Další volby ...");

  // Stored with a form only when changed.
  TZvClassRef info = ZvClassInfo<TZvDBNavigator>();
  // Tells whether a property would be written to a form. A property without an IsStored callback
  // counts as stored; one with a callback is asked about this navigator. An unknown name fails the
  // test, so a misspelt property cannot pass as not stored.
  auto stored = [&](const char16_t* AProp) {
    for (const TZvPropInfo* p : info->AllProps())
      if (p->Name == AProp) return !p->IsStored || p->IsStored(n);
    ADD_FAILURE() << "no property " << U8(AProp);
    return false;
  };
  EXPECT_FALSE(stored(u"CaptionFind"));
  EXPECT_FALSE(stored(u"HintFind"));
  EXPECT_FALSE(stored(u"ConfirmText"));
  // Caption and hint of one button are judged apart: after this call CaptionFind is stored while
  // HintFind still is not.
  n->SetNavCaption(zvnbFind, u"Najít");
  n->SetNavHint(zvnbUser2, u"Tisk");
  n->ConfirmText = u"Smazat?";
  EXPECT_TRUE(stored(u"CaptionFind"));
  EXPECT_TRUE(stored(u"HintUser2"));
  EXPECT_FALSE(stored(u"HintFind"));
  EXPECT_TRUE(stored(u"ConfirmText"));
  EXPECT_EQ(n->GetButton(zvnbUser2)->Hint(), u"Tisk") << "the texts are refreshed";
  // Text mode for the move group: captions, no glyphs; back to glyphs.
  n->SetBtnMoveCaptionType(zvnbtText);
  // The caption set above shows up only now, because in glyph mode the button keeps an empty
  // caption while the navigator remembers the text.
  EXPECT_EQ(n->GetButton(zvnbFind)->Caption(), u"Najít");
  EXPECT_TRUE(n->GetButton(zvnbFind)->Glyph()->Empty());
  n->SetBtnMoveCaptionType(zvnbtGlypth);
  EXPECT_FALSE(n->GetButton(zvnbFind)->Glyph()->Empty());
}

// A stream holds what differs from the defaults and no buttons; reading it
// back gives the same texts and settings and nineteen buttons, laid out.
TEST_F(Nav, AStreamKeepsChangedTextsAndSettingsButNoButtons) {
  // Writes the navigator as a root component into memory and returns the bytes, so two states can
  // be compared and one can be read back.
  auto stream = [](TZvDBNavigator& ANav) {
    TMemoryStream m;
    TWriter w(m);
    w.WriteRootComponent(&ANav);
    return m.Bytes();
  };
  TZvDBNavigator coded(nullptr);
  coded.SetName(u"Nav");
  // The name is set before this first stream, so the growth measured later comes from the changed
  // settings alone.
  const TBytes plain = stream(coded);
  coded.SetNavCaption(zvnbUser1, u"Tisk");
  coded.SetNavHint(zvnbFind, u"Najít");
  coded.ConfirmText = u"Opravdu?";
  coded.SetVisibleButtons({zvnbFirst, zvnbLast, zvnbUser1});
  coded.SetReadOnly(true);
  coded.SetAllwaysEnabledUser(1, true);
  coded.SetBtnMoveWidth(30);
  const TBytes changed = stream(coded);
  EXPECT_GT(changed.size(), plain.size());

  TMemoryStream in(changed);
  TReader r(in);
  // Reading without an owner leaves the new component to the unique_ptr. The class is found from
  // the stream, hence the cast and the null check that follow.
  std::unique_ptr<TComponent> read(r.ReadRootComponent(nullptr));
  auto* n = dynamic_cast<TZvDBNavigator*>(read.get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->NavCaption(zvnbUser1), u"Tisk");
  EXPECT_EQ(n->GetButton(zvnbUser1)->Caption(), u"Tisk");
  EXPECT_EQ(n->NavHint(zvnbFind), u"Najít");
  // Only the hint of this button was changed, so its caption must still be the default and not
  // empty.
  EXPECT_EQ(n->NavCaption(zvnbFind), u"Hledat");
  EXPECT_EQ(n->ConfirmText, u"Opravdu?");
  EXPECT_TRUE(n->VisibleButtons() == (TZvButtonSet{zvnbFirst, zvnbLast, zvnbUser1}));
  EXPECT_FALSE(n->GetButton(zvnbNext)->Visible());
  EXPECT_TRUE(n->ReadOnly());
  EXPECT_TRUE(n->AllwaysEnabledUser(1));
  EXPECT_EQ(n->BtnMoveWidth(), 30);
  EXPECT_EQ(n->ComponentCount(), kZvNavButtonCount + 1) << "the buttons and the menu, none read as children";
  EXPECT_TRUE(n->GetButton(zvnbUser1)->Enabled()) << "evaluated after loading: the flag holds";
}

// Places follow the order of creation, not the enumeration or the order in which the set is
// written: zvnbFirst is named first below, yet lies third at 2 * 24 = 48.
TEST_F(Nav, TheMoveGroupFollowsItsOwnOrderAndTheGapLeadsToTheTextGroup) {
  auto* n = NewNavigator(400);
  n->SetVisibleButtons({zvnbFirst, zvnbPrior, zvnbNext, zvnbLast, zvnbFind});
  n->SetBtnWidth(50);
  struct {
    TZvNavigateBtn Button;
    int Left;
  } const places[] = {{zvnbPrior, 0}, {zvnbNext, 24}, {zvnbFirst, 48}, {zvnbLast, 72}, {zvnbFind, 96}};
  for (auto& p : places) {
    EXPECT_EQ(n->GetButton(p.Button)->Left(), p.Left) << p.Button;
    EXPECT_EQ(n->GetButton(p.Button)->Width(), 24);
    EXPECT_EQ(n->GetButton(p.Button)->Height(), 25);
  }
  // The gap of 35 is counted even though no text button is visible, so LaidOutWidth is larger than
  // the right edge of the last button, which is 120.
  EXPECT_EQ(n->LaidOutWidth(), 155) << "the text group would start after 5 * 24 + 35";
  EXPECT_EQ(n->GetButton(zvnbUp)->Width(), 0) << "hidden: zero size right of the navigator";
  // One pixel past the right edge keeps a hidden button out of the visible area whatever the
  // navigator's width: here 400 + 1 = 401.
  EXPECT_EQ(n->GetButton(zvnbUp)->Left(), n->Width() + 1);
  EXPECT_FALSE(n->GetButton(zvnbInsert)->Visible());
  n->SetVisibleButtons({zvnbFirst, zvnbPrior, zvnbNext, zvnbLast, zvnbFind, zvnbUser1});
  // The first visible text button takes the place right after the gap, although insert, append and
  // delete come before it in the order; hidden buttons leave no hole.
  EXPECT_EQ(n->GetButton(zvnbUser1)->Left(), 155);
  // The expected width is asked of the button itself, so the check does not depend on the font in
  // use.
  EXPECT_EQ(n->GetButton(zvnbUser1)->Width(), n->GetButton(zvnbUser1)->GetOptimalWidth());
  n->SetBtnMoveWidth(30);
  // The fifth button of the move group starts after four others, so 4 * 30 = 120 with the new
  // width.
  EXPECT_EQ(n->GetButton(zvnbFind)->Left(), 120);
}

TEST_F(Nav, ANarrowNavigatorMovesTheTextButtonsIntoTheMenuOfMore) {
  auto* n = NewNavigator(241);
  TZvNavButton* more = n->DropDownButton();
  ASSERT_TRUE(more->Visible());
  // The navigator is 241 wide, which leaves 241 - 203 = 38 pixels for the text group.
  EXPECT_EQ(more->Left(), 203) << "7 * 24 + 35: no text button fits beside it";
  EXPECT_EQ(more->Width(), more->GetOptimalWidth());
  EXPECT_TRUE(more->MarkDropDown());
  TMenuItem* items = n->DropDownMenu()->Items();
  ASSERT_EQ(items->Count(), 3);
  const char16_t* captions[] = {u"Vložit", u"Přidat", u"Vymazat"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items->Items(i)->Caption(), captions[i]);
    // The tag carries the number of the button the item stands for. The loop counts on insert,
    // append and delete being neighbours in the enumeration.
    EXPECT_EQ(items->Items(i)->Tag(), zvnbInsert + i);
    EXPECT_FALSE(n->GetButton(static_cast<TZvNavigateBtn>(zvnbInsert + i))->Visible());
  }
  for (TZvNavigateBtn b : kAll)
    if (ZvIsNavMoveButton(b)) { EXPECT_TRUE(n->GetButton(b)->Visible()) << "the move group never overflows"; }
  // The items follow their buttons' enabled state.
  n->SetReadOnly(true);
  // The menu was not rebuilt by the test: the items fetched before the switch to read-only must
  // already show the new state.
  EXPECT_FALSE(items->Items(0)->Enabled());
  EXPECT_FALSE(items->Items(2)->Enabled());
  n->SetReadOnly(false);
  EXPECT_TRUE(items->Items(0)->Enabled());
  // An item clicks its button: the append runs.
  int clicks = 0;
  n->OnClick = [&](TObject*, TZvNavigateBtn B) { clicks += B == zvnbAppend; };
  // Item 1 stands for append. The event and the state of the table are both checked, since the
  // item has to go the whole way through the button's click.
  items->Items(1)->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Table->State(), dsInsert);
  Table->Cancel();

  // Room for two of them: they come back, the last one stays in the menu.
  const int insertW = n->GetButton(zvnbInsert)->Width(), appendW = n->GetButton(zvnbAppend)->Width();
  // An exact fit for the two buttons and the overflow button. An overflowed button keeps its
  // width, unlike one taken out of VisibleButtons, which has width 0; the sum depends on that.
  // Delete stays in the menu as it is wider than the overflow button.
  n->SetWidth(203 + insertW + appendW + more->Width());
  EXPECT_TRUE(n->GetButton(zvnbInsert)->Visible());
  EXPECT_TRUE(n->GetButton(zvnbAppend)->Visible());
  EXPECT_EQ(more->Left(), 203 + insertW + appendW);
  // The items pointer is still the one taken at the start: a new layout refills the same menu.
  ASSERT_EQ(items->Count(), 1);
  EXPECT_EQ(items->Items(0)->Caption(), u"Vymazat");
  // Wide enough: every button back, no "Více".
  n->SetWidth(600);
  EXPECT_FALSE(more->Visible());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(n->GetButton(static_cast<TZvNavigateBtn>(zvnbInsert + i))->Visible());

  // Aligned left, the navigator grows instead.
  auto* left = NewNavigator(100);
  // The starting width of 100 is less than the 203 where the text group begins, so the navigator
  // has to grow past both the move group and the gap to hold its text buttons.
  left->SetAlign(alLeft);
  left->AdjustButtons();
  EXPECT_EQ(left->Width(), left->LaidOutWidth());
  EXPECT_GT(left->Width(), 203);
  EXPECT_FALSE(left->DropDownButton()->Visible());
}

TEST_F(Nav, OptimalWidthsFollowTheLook) {
  auto* n = NewNavigator(600);
  TZvNavButton* b = n->GetButton(zvnbDelete);
  // A canvas of one pixel is enough, as it is used for measuring and nothing is drawn.
  TZvCanvas scratch(1, 1);
  TCanvas c(&scratch);
  // Measuring needs the button's own font; with another one the expected widths would differ from
  // those of GetOptimalWidth.
  c.Font = b->Font();
  // Without styles the width is that of the text plus two letters W as padding. A text of 40
  // pixels with a W of 10 gives 40 + 2 * 10 = 60.
  const int plain = c.TextWidth(u"Vymazat") + 2 * c.TextWidth(u"W");
  EXPECT_EQ(b->GetOptimalWidth(), plain) << "no styles";
  n->SetNavCaption(zvnbDelete, u"&Vymazat");
  EXPECT_EQ(b->GetOptimalWidth(), plain) << "the accelerator mark is not measured";
  SwitchMode("custom");
  EXPECT_EQ(b->GetOptimalWidth(), plain) << "a custom style measures like no style";
  SwitchMode("system");
  TRect extent, content;
  scratch.SetFont(ZvCanvasFont(b->Font()));
  auto details = StyleServices()->GetElementDetails(tbPushButtonNormal);
  // The theme is asked for the caption with its accelerator mark still in it, unlike the plain
  // measure above, which takes the text without the mark.
  ASSERT_TRUE(StyleServices()->GetTextExtent(&scratch, details, u"&Vymazat", tfSingleLine, extent));
  int themed = extent.Width();
  // The content rectangle of an empty button gives the left margin, which is added four times: a
  // margin of 3 adds 12. If the theme gives no rectangle, the text extent stands alone.
  if (StyleServices()->GetElementContentRect(&scratch, details, Rect(0, 0, 0, 0), content)) themed += 4 * content.Left;
  EXPECT_EQ(b->GetOptimalWidth(), themed);
  // The plain formula below holds only without the system theme, so the mode goes back first.
  SwitchMode("off");
  EXPECT_EQ(n->DropDownButton()->GetOptimalWidth(),
            c.TextWidth(u"Více") + 2 * c.TextWidth(u"W") + TZCLCustSpeedButton::kDropDownMarkWidth)
      << "a drop-down mark with a menu adds its width";
}

TEST_F(Nav, EnablingFollowsThePositionReadOnlyAndTheLinkedGrid) {
  auto* n = NewNavigator(600);
  // One digit for each button in the order of kAll, so a single comparison covers all nineteen and
  // a failure shows which place differs.
  auto enabled = [&] {
    std::string r;
    for (TZvNavigateBtn b : kAll) r += n->GetButton(b)->Enabled() ? '1' : '0';
    return r;
  };
  //                  F P N L U D F I A D 1-9
  EXPECT_EQ(enabled(), "0011010111111111111") << "at the first row; no grid: no find";
  // In the middle of the table both directions are open: first, prior, next, last, up and down are
  // on. Find at index 6 stays off as long as no grid is linked.
  Table->Next();
  EXPECT_EQ(enabled(), "1111110111111111111");
  Table->Last();
  // The mirror image of the first row: next, last and down go off, while first, prior and up are
  // on.
  EXPECT_EQ(enabled(), "1100100111111111111");
  TFakeNavGrid grid(nullptr);
  Table->First();
  n->LinkGrid(TZvNavGridKind::DBGrid, &grid);
  EXPECT_EQ(enabled()[6], '1') << "find with a grid, at once";
  n->SetReadOnly(true);
  // Find keeps its 1 because it changes no data, and the user buttons are not touched by the
  // read-only switch.
  EXPECT_EQ(enabled(), "0011001000111111111") << "up, down, insert, append, delete off; the moves stay";
  n->SetReadOnly(false);
  // An inactive data set: the standard buttons off, the user buttons stay.
  n->SetAllwaysEnabledUser(3, true);
  // Closing the table reaches the navigator through the data source. Find goes off too, although
  // the grid is still linked.
  Table->Close();
  EXPECT_EQ(enabled(), "0000000000111111111");
  // Both user buttons are switched off by hand. Only number 3 has the flag, so the next
  // evaluation, started by SetEnabled, must turn that one back on and leave number 2 alone.
  n->GetButton(zvnbUser2)->SetEnabled(false);
  n->GetButton(zvnbUser3)->SetEnabled(false);
  n->SetEnabled(false);
  EXPECT_FALSE(n->GetButton(zvnbUser2)->Enabled()) << "left as it is";
  EXPECT_TRUE(n->GetButton(zvnbUser3)->Enabled()) << "its flag enables it again";
  int changes = 0;
  n->OnChangeEnabled = [&](TObject*) { ++changes; };
  n->SetEnabled(true);
  // The event may come more than once for a single switch, so no exact count is expected.
  EXPECT_GT(changes, 0);
  // The grid is a local, while the navigator lives until TearDown frees the form, so the link is
  // undone while both exist.
  n->LinkGrid(TZvNavGridKind::DBGrid, nullptr);
}

TEST_F(Nav, ActionsRunOnAnActiveDataSourceAndBeforeActionCanVetoThem) {
  auto* n = NewNavigator(600);
  std::vector<std::string> log;
  n->OnBeforeClick = [&](TObject*, TZvNavigateBtn B) { log.push_back("before " + std::to_string(B)); };
  n->OnClick = [&](TObject*, TZvNavigateBtn B) { log.push_back("click " + std::to_string(B)); };
  n->BtnClick(zvnbLast);
  EXPECT_EQ(CurrentID(), 5);
  n->BtnClick(zvnbPrior);
  EXPECT_EQ(CurrentID(), 4);
  n->BtnClick(zvnbFirst);
  n->BtnClick(zvnbNext);
  EXPECT_EQ(CurrentID(), 2);
  // Four clicks with two events each.
  EXPECT_EQ(log.size(), 8u);
  log.clear();
  bool allow = false;
  // The handler writes its answer into the reference parameter. It reads the local by reference as
  // well, so setting allow to true later lifts the veto without a new handler.
  n->BeforeAction = [&](TObject*, TZvNavigateBtn, bool& A) { A = allow; };
  n->BtnClick(zvnbLast);
  EXPECT_EQ(CurrentID(), 2) << "vetoed";
  // OnBeforeClick comes before the veto is asked for, so it is logged even for an action that is
  // then refused. The 3 is the enumeration value of zvnbLast.
  EXPECT_EQ(log, (std::vector<std::string>{"before 3"})) << "no OnClick after a veto";
  allow = true;
  n->BtnClick(zvnbInsert);
  EXPECT_EQ(Table->State(), dsInsert);
  // Leaves the insert state, so that dsInsert after the next click is the work of append.
  Table->Cancel();
  n->BtnClick(zvnbAppend);
  EXPECT_EQ(Table->State(), dsInsert);
  Table->Cancel();
  // Without an active source only the two events run.
  log.clear();
  Table->Close();
  n->BtnClick(zvnbNext);
  // A closed table and a missing data source are treated alike: the click is reported and nothing
  // is moved.
  EXPECT_EQ(log, (std::vector<std::string>{"before 2", "click 2"}));
  n->SetDataSource(nullptr);
  n->BtnClick(zvnbUser4);
  // Two entries come from the click on next and two more from the user button.
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(Nav, DeleteAsksUnlessAGridDeletesOnItsOwn) {
  auto* n = NewNavigator(600);
  Table->Last();
  // The answer has to wait in the script before the click, since BtnClick returns only when the
  // question has been answered.
  ZvHeadlessDialogs().PushAnswer(mrCancel);
  n->BtnClick(zvnbDelete);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Potvrzení");
  EXPECT_EQ(boxes[0].Info.Text, u"Vymazat řádek?");
  EXPECT_EQ(boxes[0].Info.Type, mdConfirm);
  EXPECT_EQ(boxes[0].Info.Buttons, mdbOkCancel);
  EXPECT_EQ(boxes[0].Info.ParentForm, Form.get()) << "owned by the navigator's form";
  EXPECT_EQ(Table->RecordCount(), 5) << "Cancel keeps the record";
  ZvHeadlessDialogs().PushAnswer(mrOk);
  n->BtnClick(zvnbDelete);
  EXPECT_EQ(Table->RecordCount(), 4);
  n->ConfirmDelete = false;
  n->BtnClick(zvnbDelete);
  EXPECT_EQ(Table->RecordCount(), 3);
  // Still the two boxes of the cancelled and the confirmed delete; the third delete went through
  // without one.
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 2u) << "no question when switched off";
  TFakeNavGrid grid(nullptr);
  n->LinkGrid(TZvNavGridKind::MultiGrid, &grid);
  // The question is switched on again, so that its absence below is due to the linked grid and not
  // to the setting.
  n->ConfirmDelete = true;
  n->BtnClick(zvnbDelete);
  n->BtnClick(zvnbFind);
  EXPECT_EQ(grid.Deletes, 1);
  EXPECT_EQ(grid.Finds, 1);
  // The double merely counts the request, so an unchanged table proves that the navigator did not
  // delete on its own besides asking the grid.
  EXPECT_EQ(Table->RecordCount(), 3) << "the grid deletes, asking its own question";
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 2u);
  // The double dies at the end of this scope, earlier than the navigator, which the form owns.
  n->LinkGrid(TZvNavGridKind::MultiGrid, nullptr);
}

TEST_F(Nav, OneGridIsLinkedAtATimeAndAFreedGridIsDropped) {
  auto* n = NewNavigator(600);
  // Both doubles belong to the form, so the one that is not deleted below is freed with it.
  auto* db = new TFakeNavGrid(Form.get());
  auto* multi = new TFakeNavGrid(Form.get());
  // The result tells whether the link changed: true for a new grid, false for the one already
  // linked.
  EXPECT_TRUE(n->LinkGrid(TZvNavGridKind::DBGrid, db));
  EXPECT_FALSE(n->LinkGrid(TZvNavGridKind::DBGrid, db)) << "the same grid again changes nothing";
  EXPECT_TRUE(n->LinkGrid(TZvNavGridKind::MultiGrid, multi));
  EXPECT_EQ(n->LinkedGrid(TZvNavGridKind::DBGrid), nullptr);
  EXPECT_EQ(n->LinkedGrid(TZvNavGridKind::MultiGrid), multi);
  // The exclusion works in both directions: linking either kind empties the other.
  n->LinkGrid(TZvNavGridKind::DBGrid, db);
  EXPECT_EQ(n->LinkedGrid(TZvNavGridKind::MultiGrid), nullptr);
  EXPECT_EQ(n->LinkedGrid(TZvNavGridKind::DBGrid), db);
  // Deleting the grid directly, without unlinking it, is the case in question: the navigator must
  // not keep a pointer to it.
  delete db;
  EXPECT_EQ(n->LinkedGrid(TZvNavGridKind::DBGrid), nullptr);
  n->BtnClick(zvnbFind);  // nothing to call
  // A freed data source is dropped as well.
  delete Source;
  // The fixture's own pointer is cleared as well, so that it does not dangle. The form no longer
  // owns the deleted source and will not free it twice.
  Source = nullptr;
  EXPECT_EQ(n->DataSource(), nullptr);
  EXPECT_FALSE(n->GetButton(zvnbNext)->Enabled());
}

TEST_F(Nav, MovingTheCurrentRowAsksTheDataSetUnlessAHandlerTakesIt) {
  auto* n = NewNavigator(600);
  Table->Next();  // row 2
  n->BtnClick(zvnbDown);
  // Row 2 changes places with row 3. Order goes through the whole table but returns to its
  // bookmark, so the current row checked next is the one the move left.
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2, 4, 5}));
  EXPECT_EQ(CurrentID(), 2);
  n->BtnClick(zvnbUp);
  n->BtnClick(zvnbUp);
  // The first press up restores 1 2 3 4 5, the second takes row 2 past row 1.
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 3, 4, 5}));
  // A grid without marks, and a multi-line grid with marks over a data set
  // of no framework kind: still the current row.
  TFakeNavGrid grid(nullptr);
  // Row 4 is marked while row 2 is current, so the resulting order tells which of them was moved.
  grid.Marked = {u"4"};
  n->LinkGrid(TZvNavGridKind::DBGrid, &grid);
  n->BtnClick(zvnbDown);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5})) << "with the data grid only the current row moves";
  int handled = 0;
  // With a handler set the data set is not asked at all: the handler counts one call and the order
  // stays.
  n->OnMoveDown = [&](TObject*) { ++handled; };
  n->BtnClick(zvnbDown);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4, 5})) << "the handler moves instead";
  n->LinkGrid(TZvNavGridKind::DBGrid, nullptr);
  // A data set that cannot move rows ignores the buttons.
  TRxMemoryData plain(nullptr);
  // A bare table of two rows with the first one current, so that moving down would be possible as
  // far as the position goes.
  plain.FieldDefs().Add(u"ID", ftInteger);
  plain.Open();
  plain.AppendRecord({Variant(int32_t(1))});
  plain.AppendRecord({Variant(int32_t(2))});
  TDataSource other(nullptr);
  other.SetDataSet(&plain);
  // The handler has to go before the click, or it would take the move and the data set would never
  // be asked.
  n->OnMoveDown = nullptr;
  n->SetDataSource(&other);
  plain.First();
  n->BtnClick(zvnbDown);
  EXPECT_EQ(plain.FieldByName(u"ID")->AsInteger(), 1);
  // Both the source and the table are locals, so the navigator lets go of them before they are
  // destroyed.
  n->SetDataSource(nullptr);
}

TEST_F(Nav, HoldingPriorRepeatsAfter400MsThenEvery100MsUntilReleased) {
  // Time stands still except for Advance, so the limits of 400 and 100 ms can be checked to the
  // millisecond. The clock is set up before the press that starts the timer.
  TManualClock clock(0);
  auto* n = NewNavigator(600);
  Table->Last();
  TZvNavButton* prior = n->GetButton(zvnbPrior);
  int clicks = 0;
  n->OnClick = [&](TObject*, TZvNavigateBtn B) { clicks += B == zvnbPrior; };
  // The button goes down and stays down; no click is counted yet, as the first one comes from the
  // timer.
  prior->Perform(WM_LBUTTONDOWN, MK_LBUTTON, ZvPointToLParam(5, 5));
  ASSERT_NE(prior->RepeatTimer(), nullptr);
  EXPECT_EQ(prior->RepeatTimer()->Interval(), 400u);
  clock.Advance(399);
  ZvPump();
  EXPECT_EQ(clicks, 0);
  clock.Advance(1);
  ZvPump();
  EXPECT_EQ(clicks, 1);
  // The first repeat shortens the interval of the same timer from the long initial wait to the
  // fast rate.
  EXPECT_EQ(prior->RepeatTimer()->Interval(), 100u);
  clock.Advance(100);
  ZvPump();
  clock.Advance(100);
  ZvPump();
  EXPECT_EQ(clicks, 3);
  // Three repeats lead from row 5 over 4 and 3 to 2.
  EXPECT_EQ(CurrentID(), 2);
  prior->Perform(WM_LBUTTONUP, 0, ZvPointToLParam(5, 5));
  EXPECT_EQ(clicks, 4) << "the release clicks once more";
  // Long enough for five more repeats at 100 ms, or one at 400 ms, had the timer kept running.
  clock.Advance(500);
  ZvPump();
  EXPECT_EQ(clicks, 4) << "released: no more repeats";
  EXPECT_FALSE(prior->RepeatTimer()->Enabled());
  // A button without the style never repeats.
  n->GetButton(zvnbLast)->Perform(WM_LBUTTONDOWN, MK_LBUTTON, ZvPointToLParam(5, 5));
  // The timer is created on demand: a button without nsAllowTimer has none even while it is held
  // down.
  EXPECT_EQ(n->GetButton(zvnbLast)->RepeatTimer(), nullptr);
  n->GetButton(zvnbLast)->Perform(WM_LBUTTONUP, 0, ZvPointToLParam(5, 5));
}

TEST_F(Nav, AClickWhileAModalDialogDisablesTheFormDoesNothing) {
  auto* n = NewNavigator(600);
  int clicks = 0;
  n->OnClick = [&](TObject*, TZvNavigateBtn) { ++clicks; };
  // A disabled form stands in for the modal dialog, which disables its owner in the same way. The
  // click is made by code, which a disabled window would not stop by itself, so the button has to
  // check.
  Form->SetEnabled(false);
  n->GetButton(zvnbNext)->Click();
  EXPECT_EQ(clicks, 0);
  // The current row is checked as well as the event, since the action must be held back too.
  EXPECT_EQ(CurrentID(), 1);
  Form->SetEnabled(true);
  n->GetButton(zvnbNext)->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(CurrentID(), 2);
  // A panel in between that is hidden blocks as well.
  auto* panel = new TPanel(Form.get());
  // The panel gets its parent before the navigator moves onto it, so the chain up to the form
  // stays complete and the hidden panel is the one obstacle in it.
  panel->SetParent(Form.get());
  n->SetParent(panel);
  panel->SetVisible(false);
  n->GetButton(zvnbNext)->Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Nav, ArrowsMoveTheFocusedButtonOverVisibleOnesAndSpaceClicksIt) {
  auto* n = NewNavigator(600);
  // Four buttons with gaps between them in the enumeration, so every step of the arrows has to
  // pass over hidden ones.
  n->SetVisibleButtons({zvnbFirst, zvnbNext, zvnbLast, zvnbUser9});
  n->SetTabStop(true);
  n->SetFocus();
  // Masked, because the control may ask for other kinds of keys in the same answer.
  EXPECT_EQ(n->Perform(WM_GETDLGCODE) & DLGC_WANTARROWS, DLGC_WANTARROWS);
  auto key = [&](uint16_t K) {
    uint16_t k = K;
    n->Perform(WM_KEYDOWN, k, 0);
  };
  key(VK_RIGHT);
  EXPECT_EQ(n->FocusedButton(), zvnbNext) << "Prior is hidden";
  key(VK_RIGHT);
  key(VK_RIGHT);
  EXPECT_EQ(n->FocusedButton(), zvnbUser9);
  key(VK_RIGHT);
  EXPECT_EQ(n->FocusedButton(), zvnbUser9) << "stops at the last";
  key(VK_LEFT);
  EXPECT_EQ(n->FocusedButton(), zvnbLast);
  key(VK_SPACE);
  // Space acts on the focused button, here last, and takes the table from row 1 to row 5.
  EXPECT_EQ(CurrentID(), 5);
  key(VK_SPACE);
  EXPECT_EQ(CurrentID(), 5) << "Last is disabled at the end";
  key(VK_LEFT);
  key(VK_LEFT);
  // The way back is zvnbNext, then zvnbFirst; this third press finds nothing further left and must
  // not wrap around to the end.
  key(VK_LEFT);
  EXPECT_EQ(n->FocusedButton(), zvnbFirst);
  // A press makes the button the focused one.
  n->GetButton(zvnbNext)->Perform(WM_LBUTTONDOWN, MK_LBUTTON, ZvPointToLParam(5, 5));
  // The release lies outside the button, which is 24 by 25 pixels, so it makes no click. The focus
  // seen next therefore comes from the press alone.
  n->GetButton(zvnbNext)->Perform(WM_LBUTTONUP, 0, ZvPointToLParam(30, 30));
  EXPECT_EQ(n->FocusedButton(), zvnbNext);
  // The overflow button is none of the buttons: pressing it moves no focus.
  n->SetVisibleButtons({zvnbFirst, zvnbNext, zvnbInsert, zvnbAppend, zvnbDelete});
  // Two move buttons and the gap take 2 * 24 + 35 = 83 pixels, which leaves too little for the
  // three text buttons and brings up the overflow button.
  n->SetWidth(120);
  ASSERT_TRUE(n->DropDownButton()->Visible());
  n->DropDownButton()->Perform(WM_LBUTTONDOWN, MK_LBUTTON, ZvPointToLParam(5, 5));
  n->DropDownButton()->Perform(WM_LBUTTONUP, 0, ZvPointToLParam(5, 5));
  // The menu is closed again before the check, so that none stays open when the form is freed.
  n->DropDownMenu()->CloseMenu();
  EXPECT_EQ(n->FocusedButton(), zvnbNext);
}

TEST_F(Nav, TheDataLinkSwitchStopsTheEnablingUntilItIsOnAgain) {
  auto* n = NewNavigator(600);
  void* face = nullptr;
  // The interface comes back through a void pointer that already points at the requested
  // interface, so a static_cast to exactly that type is the right way to read it.
  ASSERT_EQ(n->QueryInterface(IZvDataLinkControl::IID, &face), S_OK);
  auto* control = static_cast<IZvDataLinkControl*>(face);
  EXPECT_TRUE(control->IsDataLinkActive());
  control->SetDataLinkEnabled(false);
  EXPECT_FALSE(control->GetDataLinkEnabled());
  EXPECT_FALSE(n->DataLink()->GetEnabled());
  Table->Last();
  // The table stands on its last row, where next would be off; it still shows the state of the
  // first row from before the switch.
  EXPECT_TRUE(n->GetButton(zvnbNext)->Enabled()) << "nothing reaches the navigator";
  control->SetDataLinkEnabled(true);
  // No further move of the table is needed: switching on alone brings the button up to date with
  // row 5.
  EXPECT_FALSE(n->GetButton(zvnbNext)->Enabled()) << "switched on, the state is replayed";
}

// The focused button gets a dotted rectangle 3 pixels inside while the
// navigator has the focus; under styles an enabled captioned button
// does not.
TEST_F(Nav, TheFocusedButtonShowsAFocusRectangle) {
  // The navigator does not have the focus yet, so the first pictures taken below can serve as the
  // look without a rectangle.
  auto* n = NewNavigator(600);
  n->SetTabStop(true);
  // Paints the whole form anew and returns one row of pixels, 3 below the button's top, where the
  // upper side of the rectangle runs. The columns start and stop 3 pixels inside too: a button 24
  // wide gives x from 3 to 20.
  auto rowAt = [&](TZvNavigateBtn AButton) {
    TZvCanvas canvas(Form->ClientWidth(), Form->ClientHeight(), clWhite);
    ZvPaintControl(Form.get(), canvas);
    TZvNavButton* b = n->GetButton(AButton);
    std::vector<TColor> row;
    for (int x = 3; x < b->Width() - 3; ++x) row.push_back(canvas.GetPixel(n->Left() + b->Left() + x, n->Top() + 3));
    return row;
  };
  // Both rows are taken before the focus arrives, one of a glyph button and one of a text button,
  // because the two follow different rules.
  const auto plainNext = rowAt(zvnbNext), plainInsert = rowAt(zvnbInsert);
  n->SetFocus();
  uint16_t right = VK_RIGHT;
  n->Perform(WM_KEYDOWN, right, 0);
  n->Perform(WM_KEYDOWN, right, 0);
  ASSERT_EQ(n->FocusedButton(), zvnbNext);
  EXPECT_NE(rowAt(zvnbNext), plainNext) << "the glyph button shows the rectangle";
  // Five steps lead from next over last, up, down and find to insert, all of them visible by
  // default.
  for (int i = 0; i < 5; ++i) n->Perform(WM_KEYDOWN, right, 0);
  ASSERT_EQ(n->FocusedButton(), zvnbInsert);
  EXPECT_EQ(rowAt(zvnbNext), plainNext) << "the old one is repainted without it";
  EXPECT_NE(rowAt(zvnbInsert), plainInsert) << "without styles also a text button";
  SwitchMode("custom");
  // Taken in the new mode with the focus still on the navigator. It is compared with a picture of
  // the same mode after the form has taken the focus, since the mode itself changes the look.
  const auto styled = rowAt(zvnbInsert);
  Form->SetFocus();
  EXPECT_EQ(rowAt(zvnbInsert), styled) << "under a style an enabled captioned button draws none";
}

TEST_F(Nav, TheStyleMessageSetsThePanelColour) {
  auto* n = NewNavigator(600);
  // Sent by hand, because the navigator picks its colour when it handles this message; a later
  // change of mode needs the message again.
  n->Perform(WM_ZV_VISUALSTYLECHANGED);
  EXPECT_EQ(n->PanelColor(), TZCLCustPanel::pcCustomStrict);
  EXPECT_EQ(n->Color(), clBtnFace);
  SwitchMode("custom");
  n->Perform(WM_ZV_VISUALSTYLECHANGED);
  EXPECT_EQ(n->PanelColor(), TZCLCustPanel::pcDefault);
  // The number itself is pinned, so that a change of the constant is noticed by anyone who sends
  // or handles the message by value.
  EXPECT_EQ(WM_ZV_VISUALSTYLECHANGED, 0x440Fu);
}

}  // namespace
