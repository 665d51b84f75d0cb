// The automatic form layout over forms built in code: where a row's
// controls go on the widened grid, the labels' room, the gaps kept, the
// rows told apart, containers grown or squeezed, what turns the layout
// off, a walk that fails half-way, and the connected controls of roll edits.
#include "LogSupport.h"
#include "LayoutFixture.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "uZvButton.h"
#include "uZvCustRollComboEdit.h"
#include "uZvGroupBox.h"
#include "uZvPageControl.h"
#include "uZvScrollBox.h"
#include "uZvHistoryControls.h"
#include "uZvImage.h"

namespace {

using Layout = LayoutTest;

TEST_F(Layout, TheCellWidensByThePercentageRoundedToEven) {
  const std::vector<std::pair<int, int>> cases = {{20, 14}, {25, 15}, {125, 27}, {0, 12}, {50, 18}, {-50, 6}};
  for (auto [percent, cell] : cases) EXPECT_EQ(CFxAutoLayout::StretchedCellWidth(percent), cell) << percent;
}

TEST_F(Layout, ARowMovesByItsFirstControlsColumn) {
  struct TCase {
    int Left, Expected;
  };
  // Column 3 remainder 0; column 3 remainder 5; column 0 remainder -2.
  const std::vector<TCase> cases = {{40, 46}, {45, 51}, {2, 2}, {100, 116}};
  int top = 0;
  std::vector<std::pair<TZvEdit*, TZvEdit*>> rows;
  for (const TCase& c : cases) {
    TZvEdit* first = Edit(Site, (u"edA" + IntToStr(top)).c_str(), c.Left, top);
    TZvEdit* second = Edit(Site, (u"edB" + IntToStr(top)).c_str(), c.Left + 53, top);
    rows.push_back({first, second});
    top += 40;
  }
  Stretch();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Left);
    EXPECT_EQ(rows[i].first->Left(), cases[i].Expected);
    // The rest of the row moves by the same shift.
    EXPECT_EQ(rows[i].second->Left(), cases[i].Expected + 53);
    EXPECT_EQ(rows[i].second->Width(), 50);
    EXPECT_EQ(rows[i].first->Top(), static_cast<int>(i) * 40);
  }
}

TEST_F(Layout, ALabelKeepsItsWidthAndMakesRoomForWhatFollows) {
  // The edit stands 6 pixels after the label: neighbours with a gap of 6.
  Configure("AutoLayoutNeighborGap=6\n");
  auto* label = Put<TZvLabel>(Site, u"lbName", 4, 0, 90, 13);
  label->SetAutoSize(false);
  TZvEdit* edit = Edit(Site, u"edName", 100, 0, 100);
  // Labels of 3 and 9 pixels: Round(3.5) = 4 and Round(10.5) = 10, one each.
  auto* small = Put<TZvLabel>(Site, u"lbA", 4, 40, 3, 13);
  small->SetAutoSize(false);
  auto* nine = Put<TZvLabel>(Site, u"lbB", 10, 40, 9, 13);
  nine->SetAutoSize(false);
  TZvEdit* after = Edit(Site, u"edAfter", 22, 40, 100);
  Stretch();
  EXPECT_EQ(label->Left(), 4);
  EXPECT_EQ(label->Width(), 90);
  EXPECT_EQ(edit->Left(), 115);
  EXPECT_EQ(small->Left(), 4);
  EXPECT_EQ(nine->Left(), 11);
  EXPECT_EQ(after->Left(), 24);
}

TEST_F(Layout, NeighboursEndAtLeastThreePixelsApart) {
  TZvEdit* a = Edit(Site, u"edA", 40, 0, 50);
  TZvEdit* b = Edit(Site, u"edB", 92, 0, 50);
  Stretch();
  EXPECT_EQ(a->Left(), 46);
  EXPECT_EQ(b->Left(), 46 + 50 + 3);
  EXPECT_EQ(b->Width(), 49);
}

TEST_F(Layout, TooLittleVerticalOverlapMakesAnotherRow) {
  auto* apart = Put<TZvPanel>(Site, u"pnApart", 4, 0, 400, 60);
  auto* together = Put<TZvPanel>(Site, u"pnTogether", 4, 100, 400, 60);
  TZvEdit* a = Edit(apart, u"edA", 40, 0, 50);
  // Overlaps a by 3 pixels: a row of its own, placed by its own column.
  TZvEdit* b = Edit(apart, u"edB", 92, 18, 50);
  TZvEdit* c = Edit(together, u"edC", 40, 0, 50);
  // Overlaps by 4: c's row, kept 3 pixels after it.
  TZvEdit* d = Edit(together, u"edD", 92, 17, 50);
  Stretch();
  EXPECT_EQ(a->Left(), 46);
  EXPECT_EQ(b->Left(), 4 + 7 * 14 + 4);
  EXPECT_EQ(b->Width(), 50);
  EXPECT_EQ(c->Left(), 46);
  EXPECT_EQ(d->Left(), 46 + 50 + 3);
  EXPECT_EQ(d->Width(), 49);
}

TEST_F(Layout, TheExchangeRateButtonDoublesOnEveryPass) {
  auto* button = Put<TZvButton>(Site, u"BtnExchangeRate", 40, 0, 60, 23);
  button->SetCaption(u"");
  Stretch();
  EXPECT_EQ(button->Width(), 120);
  Stretch();
  EXPECT_EQ(button->Width(), 240);
}

TEST_F(Layout, AContainerGrowsToItsContentUnlessClientAligned) {
  auto* box = Put<TZvPanel>(Site, u"pnBox", 4, 0, 200, 100);
  // At 46 on the wider grid the edit ends at 300.
  Edit(box, u"edWide", 40, 10, 254);
  Stretch();
  EXPECT_EQ(box->Width(), 305);
  auto* filled = Put<TZvPanel>(Form.get(), u"pnFilled", 0, 0, 200, 100);
  filled->SetAlign(alClient);
  const int width = filled->Width();
  Edit(filled, u"edPast", 150, 10, 500);
  CFxAutoLayout::Stretch(filled, App->Context());
  EXPECT_EQ(filled->Width(), width);
}

TEST_F(Layout, AClientAlignedContainerSqueezesItsRowNeverBelowFivePixels) {
  auto* holder = Put<TZvPanel>(Site, u"pnHolder", 4, 0, 300, 200);
  auto* inner = Put<TZvPanel>(holder, u"pnInner", 0, 0, 300, 200);
  inner->SetAlign(alClient);
  holder->Realign();
  const int w = inner->Width();
  TZvEdit* a = Edit(inner, u"edA", 200, 0, 40);
  TZvEdit* b = Edit(inner, u"edB", 242, 0, 50);
  // Alone in its row and too narrow to give the cut: it keeps its width.
  TZvEdit* tiny = Edit(inner, u"edTiny", 280, 100, 6);
  Stretch();
  // a at 232; b 3 after it, then cut to leave 3 pixels at the edge; a's
  // gap is 3 already, so a keeps its width.
  EXPECT_EQ(a->Left(), 232);
  EXPECT_EQ(a->Width(), 40);
  EXPECT_EQ(b->Left(), 275);
  EXPECT_EQ(b->Left() + b->Width(), w - 3);
  EXPECT_EQ(tiny->Width(), 6);
}

TEST_F(Layout, AnItemPanelAsASeedStaysWhereItIs) {
  auto* item = Put<TZvTextEditMovablePanel>(Site, u"pnItem", 40, 0, 200, 23);
  item->SetInLabel_Caption(u"Název:");
  TZvEdit* below = Edit(Site, u"edBelow", 40, 60, 50);
  Stretch();
  EXPECT_EQ(item->Left(), 40);
  EXPECT_EQ(item->Width(), 200);
  EXPECT_EQ(below->Left(), 46);
}

TEST_F(Layout, NothingMovesWhenTheLayoutIsOff) {
  auto* button = Put<TZvButton>(Site, u"btnOk", 40, 0, 10, 23);
  button->SetCaption(u"Uložit změny");
  TZvEdit* edit = Edit(Site, u"edA", 40, 40, 50);
  auto untouched = [&](const char* AWhy) {
    SCOPED_TRACE(AWhy);
    EXPECT_EQ(edit->Left(), 40);
    EXPECT_EQ(button->Width(), 10);
  };
  Gui->Language = u"cs";
  Stretch();
  untouched("cs");
  CFxAutoLayout::Stretch(Site, nullptr);
  untouched("no context");
  Gui->Language = u"de";
  Configure("AutoLayoutOn=0\n");
  Stretch();
  untouched("off");
  Configure("AutoLayoutStretchPerc=25\n");
  Stretch();
  EXPECT_EQ(edit->Left(), 4 + 3 * 15);
  EXPECT_EQ(button->Width(), 12 * 7 + 10);
}

// A stored stretch out of its range keeps the default with one log line:
// no panel of 6 pixels, none of four hundred million.
TEST_F(Layout, StoredStretchesAreTakenWithinTheirRange) {
  struct TCase {
    const char* Line;
    int32_t Stretch;
    bool Logged;
  } cases[] = {{"AutoLayoutStretchPerc=-100\n", 20, true},   {"AutoLayoutStretchPerc=-300\n", 20, true},
               {"AutoLayoutStretchPerc=100000\n", 20, true}, {"AutoLayoutStretchPerc=abc\n", 20, true},
               {"AutoLayoutStretchPerc=0\n", 0, false},      {"AutoLayoutStretchPerc=400\n", 400, false},
               {"AutoLayoutStretchPerc=125\n", 125, false},  {"", 20, false}};
  for (const TCase& c : cases) {
    TLogToMemory log(ZvSysLog());
    Configure(std::string("AutoLayoutNeighborGap=4\n") + c.Line);
    EXPECT_EQ(ZvSettings().AutoLayoutStretchPerc, c.Stretch) << c.Line;
    EXPECT_EQ(log.Text().find("AutoLayoutStretchPerc=") != std::string::npos, c.Logged) << c.Line << log.Text();
  }
  Configure("AutoLayoutStretchPerc=-300\n");
  EXPECT_EQ(CFxAutoLayout::StretchedCellWidth(ZvSettings().AutoLayoutStretchPerc), 14);  // the default 20 %
}

// A control that refuses to move once armed.
class TRefusingPanel : public TZvPanel {
 public:
  using TZvPanel::TZvPanel;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override {
    if (Armed && ALeft != Left()) throw Exception(u"Nelze posunout");
    TZvPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
  }
  bool Armed = false;
};

TEST_F(Layout, AFailingChildResumesEveryAlignmentAndKeepsTheGrid) {
  auto* outer = Put<TZvPanel>(Site, u"pnOuter", 40, 0, 300, 200);
  auto* inner = Put<TZvPanel>(outer, u"pnInner", 40, 0, 200, 100);
  auto* bad = Put<TRefusingPanel>(inner, u"pnBad", 40, 0, 50, 30);
  bad->Armed = true;
  TZvAutoLayout layout(Site, kZvAutoLayoutBaseGrid, 4, 4);
  EXPECT_THROW(layout.ResizeCell(14, 24), Exception);
  for (TWinControl* w : std::initializer_list<TWinControl*>{Site, outer, inner, bad})
    EXPECT_FALSE(w->AlignDisabled()) << U8(w->Name());
  EXPECT_EQ(layout.GridInfo().CellWidth, 12);
  bad->Armed = false;
  layout.ResizeCell(14, 24);
  EXPECT_EQ(layout.GridInfo().CellWidth, 14);
}

TEST_F(Layout, ADefinablePanelIsLaidOutOnceFromAFreshGrid) {
  auto* panel = Put<TZvDefinablePanel>(Site, u"pnDef", 40, 0, 400, 200);
  TZvEdit* inside = Edit(panel, u"edInside", 40, 10, 50);
  auto* nested = Put<TZvDefinablePanel>(panel, u"pnNested", 40, 60, 300, 100);
  TZvEdit* deeper = Edit(nested, u"edDeeper", 40, 10, 50);
  // Walked as the layout of the panel would walk it from the start.
  auto* sheetPages = Put<TZvPageControl>(panel, u"pcPages", 200, 0, 150, 50);
  auto* sheet = new TZvTabSheet(sheetPages);
  sheet->SetPageControl(sheetPages);
  sheet->SetDoNotAutoResize(true);
  TZvEdit* onSheet = Edit(sheet, u"edOnSheet", 40, 2, 30);
  // Doubles on every pass: once here, as the panel is walked once.
  auto* rate = Put<TZvButton>(panel, u"btnExchangeRate", 300, 170, 20, 23);
  rate->SetCaption(u"");
  Stretch();
  EXPECT_EQ(rate->Width(), 40);
  EXPECT_EQ(panel->Left(), 46);
  EXPECT_EQ(inside->Left(), 46);
  EXPECT_EQ(deeper->Left(), 46);
  EXPECT_EQ(onSheet->Left(), 46);
}

// The panel's menu icon is no control of its rows: it stays 6 pixels
// from the right edge and never widens the panel past its scaled width.
TEST_F(Layout, ADefinablePanelStopsAtItsScaledWidthWithItsIconAtTheEdge) {
  const struct {
    const char* Settings;
    int Width;
  } cases[] = {{"", 490}, {"AutoLayoutStretchPerc=100\n", 840}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Width);
    Configure(c.Settings);
    auto* panel = Put<TZvDefinablePanel>(Site, u"pnDef", 4, 0, 420, 200);
    TZvEdit* inside = Edit(panel, u"edInside", 40, 10, 50);
    Stretch();
    EXPECT_EQ(panel->Width(), c.Width);
    TZvImage* icon = panel->DefPanelImage();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Left() + icon->Width(), panel->ClientWidth() - 6);
    EXPECT_EQ(icon->Top(), 1);
    EXPECT_EQ(inside->Left(), 4 + 3 * (c.Width == 490 ? 14 : 24));
    delete inside;
    delete panel;
  }
}

TEST_F(Layout, ATabSheetThatAsksNotToBeResizedKeepsItsControlsOnTheForm) {
  auto* pages = Put<TZvPageControl>(Site, u"pcPages", 40, 0, 300, 150);
  auto* kept = new TZvTabSheet(pages);
  kept->SetPageControl(pages);
  kept->SetDoNotAutoResize(true);
  TZvEdit* onKept = Edit(kept, u"edKept", 40, 2, 30);
  Stretch();
  EXPECT_EQ(pages->Left(), 46);
  EXPECT_EQ(onKept->Left(), 40);
}

TEST_F(Layout, TheConnectedTextFollowsItsRollEdit) {
  auto* edit = Put<TZvCustRollComboEdit>(Site, u"edRoll", 100, 0, 120);
  auto* text = Put<TLabel>(Site, u"lbText", 200, 0, 200, 13);
  text->SetAutoSize(false);
  edit->SetConnectedControl(text);
  CFxAutoLayout::RePosConnectedControls(Form.get());
  EXPECT_EQ(text->Left(), 221);
  EXPECT_EQ(text->Width(), 179);
}

TEST_F(Layout, InsideAHistoryEditTheConnectedTextOnlyKeepsClearOfIt) {
  auto* history = Put<TZvHistoryCustomDBComboEdit>(Site, u"heRoll", 100, 0, 150, 21);
  struct TCase {
    const char* Title;
    int Left, Top, ExpectedLeft;
  };
  const std::vector<TCase> cases = {
      {"under the history edit", 120, 0, 251}, {"past it already", 300, 0, 300}, {"in another row", 120, 50, 120}};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].Title);
    auto* edit = Put<TZvCustRollComboEdit>(history, (u"edRoll" + IntToStr(static_cast<int>(i))).c_str(), 0, 0, 100);
    auto* text = Put<TLabel>(Site, (u"lbText" + IntToStr(static_cast<int>(i))).c_str(), cases[i].Left, cases[i].Top,
                             100, 13);
    text->SetAutoSize(false);
    edit->SetConnectedControl(text);
    CFxAutoLayout::RePosConnectedControls(Site);
    EXPECT_EQ(text->Left(), cases[i].ExpectedLeft);
    EXPECT_EQ(text->Width(), 100);
    edit->SetConnectedControl(nullptr);
  }
}

}  // namespace
