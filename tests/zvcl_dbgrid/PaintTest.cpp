// What the grid paints, as recorded: indicator images per kind, titles
// with and without styles, the classic fixed-cell edges, hidden columns,
// a raising display text, the link's active record around each cell and
// the repaints when the focus leaves.
#include "DbGridFixture.h"
#include "TestStyle.h"

namespace {

class PaintTest : public DbGridTest {
 protected:
  static std::vector<std::string> Starting(const std::vector<std::string>& ACalls, const std::string& APrefix) {
    std::vector<std::string> r;
    for (auto& c : ACalls)
      if (c.rfind(APrefix, 0) == 0) r.push_back(c);
    return r;
  }
};

TEST_F(PaintTest, IndicatorKindsGiveTheirImages) {
  TTestDBGrid* g = NewGrid(3);
  // Kind -> image on the current row (row 1 at y 21..42, images 13 high).
  const std::pair<int, int> kinds[] = {{-2, 0}, {-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {9, 0}};
  for (auto [kind, image] : kinds) {
    g->Kind = kind;
    auto images = Starting(PaintCalls(g), "ImageList");
    const int expected = kind >= 3 ? 3 : 1;  // marked kinds show on every row
    ASSERT_EQ(static_cast<int>(images.size()), expected) << kind;
    EXPECT_EQ(images[0], "ImageList " + std::to_string(image) + " at 3,26") << kind;
  }
}

TEST_F(PaintTest, UnderACustomStyleTheFocusedCellShowsTheStylesFocusRectangleOrNone) {
  TTestStyle plain;
  TTestFocusStyle framing;
  for (TCustomStyleServices* style : {static_cast<TCustomStyleServices*>(&plain), static_cast<TCustomStyleServices*>(&framing)}) {
    SCOPED_TRACE(&framing == style ? "framing" : "plain");
    TStyleManager::SetStyle(style);
    TTestDBGrid* g = NewGrid(3);
    fForm->SetActiveControl(g);
    ZvPump();
    ZvClearStyleDrawLog();
    auto calls = PaintCalls(g);
    std::vector<std::string> drawn;
    for (auto& l : ZvStyleDrawLog())
      if (l.rfind("DrawFocusRect", 0) == 0) drawn.push_back(l);
    EXPECT_TRUE(Starting(calls, "FocusRect").empty());  // never the inverted dots here
    if (style == &framing) {
      const TRect cell = g->CellRect(g->Col(), g->Row());
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0], "DrawFocusRect Test " + std::to_string(cell.Left + 1) + "," + std::to_string(cell.Top + 1) +
                              "," + std::to_string(cell.Right - 1) + "," + std::to_string(cell.Bottom - 1));
    } else {
      EXPECT_TRUE(drawn.empty());
    }
    delete g;
  }
  TStyleManager::SetStyle(nullptr);
}

TEST_F(PaintTest, TheVerticalBarChangesSidesWithTheReadingOrder) {
  TTestDBGrid* g = NewGrid(30, 300, 150);
  const TRect bar = ZvScrollBarParts(g->Handle(), SB_VERT).Bar;
  ASSERT_EQ(bar.Right, 300);
  for (TBiDiMode mode : {bdRightToLeft, bdLeftToRight}) {
    SCOPED_TRACE(mode);
    g->SetBiDiMode(mode);
    ZvPump();
    const bool left = mode == bdRightToLeft;
    TRect client;
    GetClientRect(g->Handle(), client);
    EXPECT_EQ(ZvScrollBarParts(g->Handle(), SB_VERT).Bar, left ? Rect(0, bar.Top, bar.Width(), bar.Bottom) : bar);
    EXPECT_EQ(client, left ? Rect(bar.Width(), 0, 300, client.Bottom) : Rect(0, 0, bar.Left, client.Bottom));
    // A click low on the bar moves on, whichever side the bar stands on.
    fTable->First();
    TPoint p = g->ClientToScreen(TPoint{left ? bar.Width() / 2 : bar.Left + bar.Width() / 2, bar.Bottom - 3});
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
    EXPECT_GT(fTable->RecNo(), 1);
  }
}

TEST_F(PaintTest, ClassicTitlesAreWrittenWithTwoRaisedEdges) {
  TTestDBGrid* g = NewGrid(3);
  g->SetDrawingStyle(gdsClassic);
  auto calls = PaintCalls(g);
  // The title "ID" one space (7 pixels) into its cell, not cut.
  EXPECT_TRUE(Has(calls, "Text 26,1 'ID' font Tahoma -11 #000000"));
  EXPECT_TRUE(Has(calls, "Text 101,1 'Name' font Tahoma -11 #000000"));
  // Each raised inner edge starts with its light side: two an edged cell,
  // for 4 title cells and 3 indicator cells.
  EXPECT_EQ(CountPrefix(calls, "Polyline 18,19 18,0 91,0 #E3E3E3"), 2);
  int light = 0;
  for (auto& c : calls) light += c.rfind("Polyline", 0) == 0 && c.find("#E3E3E3") != std::string::npos;
  EXPECT_EQ(light, 2 * 7);
}

TEST_F(PaintTest, ThemedTitlesAreBlackOnButtonFaceWithAnEllipsis) {
  TStyleManager::SetSystemStyleEnabled(true);
  TTestDBGrid* g = NewGrid(3);
  g->Columns()->SetState(csCustomized);
  g->Columns()->Items(0)->Title()->SetCaption(u"A very long title text");
  g->Columns()->Items(0)->SetWidth(60);
  auto calls = PaintCalls(g);
  bool found = false;
  for (auto& c : calls)
    if (c.rfind("Text", 0) == 0 && c.find("'A ve...'") != std::string::npos) {
      found = true;
      EXPECT_NE(c.find("#000000"), std::string::npos) << c;
    }
  EXPECT_TRUE(found);
  // The title band filled with the button face below the title text.
  EXPECT_TRUE(Has(calls, "FillRect 18,1,78,21 #F0F0F0"));
}

TEST_F(PaintTest, AColumnNotShowingIsLeftUnpainted) {
  TTestDBGrid* g = NewGrid(3);
  g->Columns()->SetState(csCustomized);
  g->Columns()->Items(1)->SetVisible(false);
  auto calls = PaintCalls(g);
  for (auto& c : calls) EXPECT_EQ(c.find("'row "), std::string::npos) << c;
  EXPECT_EQ(CountPrefix(calls, "Text 73,24 '1'"), 1);
  EXPECT_TRUE(Has(calls, "Text 101,1 'Amount' font Tahoma -11 #000000"));
}

TEST_F(PaintTest, ARaisingDisplayTextShowsItsMessageCentred) {
  TTestDBGrid* g = NewGrid(3);
  g->SetDefaultDrawing(false);
  g->DefaultColumnCells = true;
  fTable->FieldByName(u"Name")->OnGetText = [](TField*, UnicodeString&, bool) { throw Exception(u"bad"); };
  EXPECT_EQ(g->GetCellText(1, 1), u"bad");
  // Row 1 is 22..43: 21 high, the text 13, so 4 pixels down.
  EXPECT_TRUE(Has(PaintCalls(g), "Text 102,26 'bad' font Tahoma -11 #000000"));
  fTable->FieldByName(u"Name")->OnGetText = nullptr;
}

TEST_F(PaintTest, TheActiveRecordIsRestoredAfterEachCell) {
  TTestDBGrid* g = NewGrid(3);
  fTable->RecNoTo(2);
  const int active = g->DataLink()->ActiveRecord();
  PaintCalls(g);
  EXPECT_EQ(g->DataLink()->ActiveRecord(), active);
  EXPECT_FALSE(g->ColumnCellRecords.empty());
  EXPECT_NE(std::find(g->ColumnCellRecords.begin(), g->ColumnCellRecords.end(), 2), g->ColumnCellRecords.end());
  // A raising handler: the window survives, the record is back, the next paint runs.
  g->FailColumnCell = true;
  g->Invalidate();
  EXPECT_NO_THROW(g->Update());
  EXPECT_EQ(g->DataLink()->ActiveRecord(), active);
  g->FailColumnCell = false;
  g->ColumnCellRecords.clear();
  PaintCalls(g);
  EXPECT_FALSE(g->ColumnCellRecords.empty());
}

TEST_F(PaintTest, LeavingTheFocusRemembersTheSelectionAndRepaintsMarkedRows) {
  TTestDBGrid* g = NewGrid(5);
  g->SelectedRows()->AddBookmark(fTable->Mark(3));
  ValidateRect(g->Handle(), nullptr);
  g->FocusChanged(false);
  EXPECT_EQ(g->SelectionOnKillFocus().Left, 0);
  EXPECT_EQ(g->SelectionOnKillFocus().Top, g->Row());
  TRect r;
  ASSERT_TRUE(GetUpdateRect(g->Handle(), r));
  // The marked third row (raw row 3 at 63..84) is inside the repainted area.
  EXPECT_LE(r.Top, 63);
  EXPECT_GE(r.Bottom, 84);
}

TEST_F(PaintTest, CoordToGridRectOfTitlesWithOneTitleRowIsTheCell) {
  TTestDBGrid* g = NewGrid(3);
  EXPECT_EQ(g->CoordToGridRect({2, 0}), (TGridRect{2, 0, 2, 0}));
}

}  // namespace
