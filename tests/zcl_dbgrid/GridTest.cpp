// The component-layer grid: its defaults, multi-selection kept apart from
// the base's options, the state colours, cell events, marking, the wheel,
// row heights and message tracing.
#include <string>

#include "Clock.h"

#include "LogSupport.h"
#include "ZclDBGridFixture.h"
#include "iZCLMessages.h"
#include "uHelperTZVclCustomDBGrid.h"

namespace {

// The shift state handed to the simulated mouse for a Ctrl+click.
constexpr TShiftState kCtrl = 4;

class ZclGridTest : public ZclDBGridTest {
 protected:
  // Takes client coordinates, as CellCentre returns them, and converts them because the simulated
  // mouse works in screen coordinates. Press and release happen at the same point.
  void Click(TZCLDBGrid* G, int X, int Y, TShiftState AShift = 0) {
    // The manual clock moves on before every press, so two clicks on one cell are never close
    // together in time. The marking test clicks the same row repeatedly and counts on separate
    // clicks.
    fClock.Advance(2000);
    const TPoint p = G->ClientToScreen({X, Y});
    ZvSimulateMouseDown(mbLeft, p.X, p.Y, AShift);
    ZvSimulateMouseUp(mbLeft, p.X, p.Y, AShift);
  }
  // ACol and ARow are grid coordinates: column 0 is the indicator and row 0 the titles, so data
  // cells start at (1, 1).
  TPoint CellCentre(TZCLDBGrid* G, int ACol, int ARow) {
    const TRect r = G->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  int RecNo() { return fTable->RecNo(); }
  TManualClock fClock;
  TTestStyle fCustom;
};

TEST_F(ZclGridTest, DefaultsOfTheFrameworksLook) {
  TZCLDBGrid* g = NewGrid();
  EXPECT_EQ(g->DefaultRowHeight(), 25);
  // The title row has its own height: 30 here against 25 for the data rows.
  EXPECT_EQ(g->GetRowHeights(0), 30);
  EXPECT_EQ(g->BorderStyle(), TFormBorderStyle::bsNone);
  const TDBGridOptions o = g->Options();
  EXPECT_FALSE(o.Contains(dgEditing));
  EXPECT_TRUE(o.Contains(dgRowSelect));
  EXPECT_TRUE(o.Contains(dgAlwaysShowSelection));
  EXPECT_FALSE(g->MultiSelect());
  EXPECT_EQ(g->GetEdgeHorizontal(), 5);
  // Rows of 30 make a title row of 32.
  g->SetRowsHeight(30);
  EXPECT_EQ(g->DefaultRowHeight(), 30);
  EXPECT_EQ(g->GetRowHeights(1), 30);
  EXPECT_EQ(g->GetRowHeights(0), 32);
  EXPECT_EQ(g->FixedRowsHeight(), 32 + 1);  // the title row and its line
}

TEST_F(ZclGridTest, MultiSelectIsTheGridsOwnAndNeverTheBases) {
  TZCLDBGrid* g = NewGrid();
  g->SetOptions(g->Options() + TDBGridOptions{dgMultiSelect});
  EXPECT_TRUE(g->MultiSelect());
  EXPECT_TRUE(g->Options().Contains(dgMultiSelect));
  // The same object answers differently through the base type, so the call is resolved by the
  // static type. Code that holds a base pointer sees no dgMultiSelect and must ask MultiSelect on
  // the derived grid.
  EXPECT_FALSE(static_cast<TZVclCustomDBGrid*>(g)->Options().Contains(dgMultiSelect));
  // Ctrl+click toggles a data row; on the title row with column resizing
  // it marks nothing.
  const TPoint r3 = CellCentre(g, 1, 3);
  Click(g, r3.X, r3.Y, kCtrl);
  EXPECT_EQ(g->SelCount(), 1);
  // The click also made row 3 the current one, so the current row is now a marked row.
  EXPECT_TRUE(g->ActiveRowSelected());
  const TPoint title = CellCentre(g, 1, 0);
  Click(g, title.X, title.Y, kCtrl);
  EXPECT_EQ(g->SelCount(), 1);
  Click(g, r3.X, r3.Y, kCtrl);
  EXPECT_EQ(g->SelCount(), 0);
  Click(g, r3.X, r3.Y, kCtrl);
  // Grid column 1 is the first real column, Items(0), because the indicator takes column 0.
  EXPECT_EQ(g->PressedCol(), g->Columns()->Items(0));
  // Without an active link: no count; off: the marks go.
  g->SetDataSource(nullptr);
  EXPECT_EQ(g->SelCount(), 0);
  g->SetDataSource(fSource.get());
  ZvPump();
  const TPoint r2 = CellCentre(g, 1, 2);
  Click(g, r2.X, r2.Y, kCtrl);
  // One mark and not two: the earlier mark on row 3 did not survive the change of data source.
  ASSERT_EQ(g->SelectedRows()->Count(), 1);
  // Switching the property off clears the bookmark list itself. SelCount alone would not prove
  // that, since it can answer 0 while marks exist.
  g->SetMultiSelect(false);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
  EXPECT_EQ(g->SelCount(), 0);
  // Without MultiSelect Ctrl+click marks nothing.
  Click(g, r2.X, r2.Y, kCtrl);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
}

// The eight rows of focus, mark and current row, under the system style
// and a custom style: the names of the background and font colours.
TEST_F(ZclGridTest, StateColoursByFocusMarkAndCurrentRow) {
  // F is focus, S a marked row and A the current row. The background has one name per style, the
  // font one name for both.
  struct TCase {
    bool F, S, A;
    const char16_t* BackSystem;
    const char16_t* BackCustom;
    const char16_t* Font;
  };
  // Only the second row differs between the styles: a marked row that is not current, in a focused
  // grid, takes the WithoutFocus background under the system style. The last row is deliberate
  // too: a plain row keeps the HavingFocus colours without focus.
  const TCase cases[] = {
      {true, true, true, u"ActiveSelectedRecordHavingFocus", u"ActiveSelectedRecordHavingFocus",
       u"ActiveSelectedRecordHavingFocus"},
      {true, true, false, u"InactiveSelectedRecordWithoutFocus", u"InactiveSelectedRecordHavingFocus",
       u"InactiveSelectedRecordHavingFocus"},
      {true, false, true, u"ActiveRecordHavingFocus", u"ActiveRecordHavingFocus", u"ActiveRecordHavingFocus"},
      {true, false, false, u"InactiveRecordHavingFocus", u"InactiveRecordHavingFocus", u"InactiveRecordHavingFocus"},
      {false, true, true, u"ActiveSelectedRecordWithoutFocus", u"ActiveSelectedRecordWithoutFocus",
       u"ActiveSelectedRecordWithoutFocus"},
      {false, true, false, u"InactiveSelectedRecordWithoutFocus", u"InactiveSelectedRecordWithoutFocus",
       u"InactiveSelectedRecordWithoutFocus"},
      {false, false, true, u"ActiveRecordWithoutFocus", u"ActiveRecordWithoutFocus", u"ActiveRecordWithoutFocus"},
      {false, false, false, u"InactiveRecordHavingFocus", u"InactiveRecordHavingFocus", u"InactiveRecordHavingFocus"},
  };
  TZCLDBGrid* g = NewGrid();
  for (bool custom : {false, true}) {
    ZvResetStyles();
    if (custom) TStyleManager::SetStyle(&fCustom);
    else TStyleManager::SetSystemStyleEnabled(true);
    for (const TCase& c : cases) {
      if (c.F) g->SetFocus();
      else Other()->SetFocus();
      ZvPump();
      // The expected names depend on real focus, so a focus change that did not happen must stop
      // the test here and not show up as a wrong colour.
      ASSERT_EQ(g->Focused(), c.F);
      const std::string where = (custom ? "custom " : "system ") + std::to_string(c.F) + std::to_string(c.S) +
                                std::to_string(c.A);
      // The current-row flag comes first and the mark second, the reverse of the order in TCase.
      const TColor back = g->Cell()->GetHighlightBackgroundColor(c.A, c.S);
      const TColor font = g->Cell()->GetHighlightFontColor(c.A, c.S);
      // Colours are compared by the name they were asked under, so a failure prints a readable
      // name. For the third row this gives "acl_ActiveRecordHavingFocusBack".
      EXPECT_EQ(U8(Styles->NameOf(back)),
                U8(UnicodeString(u"acl_") + (custom ? c.BackCustom : c.BackSystem) + u"Back")) << where;
      EXPECT_EQ(U8(Styles->NameOf(font)), U8(UnicodeString(u"acl_") + c.Font + u"Font")) << where;
    }
  }
  ZvResetStyles();
}

// The grey look borrows the colours of a marked row without focus, and it needs both ReadOnly and
// GreyIfReadOnly.
TEST_F(ZclGridTest, AReadOnlyGridGreysItsRowsUnlessACustomStyleIsOn) {
  TZCLDBGrid* g = NewGrid();
  g->SetReadOnly(true);
  g->SetGreyIfReadOnly(true);
  // The result must be the same with and without focus, since greying replaces the plain row's
  // colours in both cases.
  for (bool focused : {true, false}) {
    if (focused) g->SetFocus();
    else Other()->SetFocus();
    ZvPump();
    EXPECT_EQ(U8(Styles->NameOf(g->Cell()->GetHighlightBackgroundColor(false, false))),
              "acl_InactiveSelectedRecordWithoutFocusBack");
    EXPECT_EQ(U8(Styles->NameOf(g->Cell()->GetHighlightFontColor(false, false))),
              "acl_InactiveSelectedRecordWithoutFocusFont");
  }
  TStyleManager::SetStyle(&fCustom);
  // Under the custom style the cells go back to the plain row's colours even though both
  // properties are still set.
  EXPECT_EQ(U8(Styles->NameOf(g->Cell()->GetHighlightBackgroundColor(false, false))),
            "acl_InactiveRecordHavingFocusBack");
  // The grid's own colour greys under the custom style.
  EXPECT_EQ(U8(Styles->NameOf(g->GetInternalColor())), "acl_InactiveSelectedRecordWithoutFocusBack");
}

TEST_F(ZclGridTest, TheStateColoursAreReadOnceAndAgainAfterAStyleChange) {
  TZCLDBGrid* g = NewGrid();
  // One query is enough to load the whole set, whichever state it asks for.
  g->Cell()->GetHighlightBackgroundColor(true, false);
  const size_t asked = Styles->Asked.size();
  EXPECT_EQ(asked, 14u);  // seven font and seven background colours
  ZvPaintControl(g, *std::make_unique<TZvCanvas>(400, 200));
  size_t states = 0;
  // Painting may ask for other colours, such as lines or titles, so only names containing "Record"
  // asked after the first query are counted.
  for (size_t i = asked; i < Styles->Asked.size(); ++i) states += Styles->Asked[i].find(u"Record") != UnicodeString::npos;
  EXPECT_EQ(states, 0u) << "painting reads the kept colours";
  g->Perform(WM_ZV_STYLECHANGED);
  // Emptied so that the count below covers the reload alone; without it the earlier requests would
  // be added to the 14.
  Styles->Asked.clear();
  g->Cell()->GetHighlightBackgroundColor(true, false);
  EXPECT_EQ(Styles->Asked.size(), 14u);
}

TEST_F(ZclGridTest, CellEventsRecolourOnlyCellsThatAreNotHighlighted) {
  TZCLDBGrid* g = NewGrid();
  // The handler recolours without looking at the highlight flag, so any colour that survives is
  // the grid's doing.
  g->OnGetCellParams = [](TObject*, TField*, TFont* F, TColor& B, bool) {
    B = clLime;
    F->SetColor(clRed);
  };
  TFont font;
  font.SetColor(clBlack);
  for (bool highlight : {false, true})
    for (bool ignore : {false, true}) {
      g->SetIgnoreRestoreHighlightColor(ignore);
      TColor back = clWhite;
      font.SetColor(clBlack);
      g->DoGetCellParams(nullptr, &font, back, highlight);
      // Of the four combinations only highlight = true with ignore = false puts the colours back,
      // to white and black. In the other three the handler's lime and red stay.
      const bool kept = !highlight || ignore;
      EXPECT_EQ(back, kept ? clLime : clWhite) << highlight << ignore;
      EXPECT_EQ(font.Color(), kept ? clRed : clBlack) << highlight << ignore;
    }
  // The older event stands in when the newer one is not set.
  g->OnGetCellParams = nullptr;
  // This event has no highlight argument.
  g->OnGetCellProps = [](TObject*, TField*, TFont*, TColor& B) { B = clAqua; };
  TColor back = clWhite;
  g->DoGetCellParams(nullptr, &font, back, false);
  EXPECT_EQ(back, clAqua);
}

TEST_F(ZclGridTest, TheWheelMovesTheRowOrTheColumnsAndNothingInAnInactiveWindow) {
  TZCLDBGrid* g = NewGrid(20, 200, 200);
  // Starting in the middle leaves room to move both ways, so a step that is missing cannot be
  // mistaken for the end of the data.
  fTable->RecNoTo(5);
  // The wheel distance sits in the high word of WPARAM. A positive 120 turns away from the user
  // and goes one record back, from 5 to 4.
  g->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
  EXPECT_EQ(RecNo(), 4);
  // The cast to uint16_t turns -120 into 0xFF88 before widening. Without it the sign bits would
  // fill the upper half of a 64-bit WPARAM.
  g->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16, 0);
  EXPECT_EQ(RecNo(), 5);
  // With Ctrl the columns move.
  const int left = g->LeftCol();
  // The key flags share WPARAM with the distance and occupy the low word, so MK_CONTROL is
  // combined by an or after the shift.
  g->Perform(WM_MOUSEWHEEL, (static_cast<WPARAM>(static_cast<uint16_t>(-120)) << 16) | MK_CONTROL, 0);
  EXPECT_EQ(g->LeftCol(), left + 1);
  g->Perform(WM_MOUSEWHEEL, (static_cast<WPARAM>(120) << 16) | MK_CONTROL, 0);
  EXPECT_EQ(g->LeftCol(), left);
  EXPECT_EQ(RecNo(), 5);
  // Another window active: swallowed.
  TForm other(nullptr);
  other.SetBounds(300, 300, 100, 100);
  other.Show();
  ZvPump();
  // Without this the last check would prove nothing: it holds only if the grid's form has really
  // lost activation.
  ASSERT_NE(GetActiveWindow(), fForm->Handle());
  g->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, 0);
  EXPECT_EQ(RecNo(), 5);
}

TEST_F(ZclGridTest, LocateWithoutADataSetAnswersFalseAndKeepsTheFoundRowCurrent) {
  TZCLDBGrid* none = NewGrid(-1);
  // A grid with no data set must answer false and not fail on the missing link.
  EXPECT_FALSE(none->Locate(u"ID", Variant(3), 0));
  TZCLDBGrid* g = NewGrid(40);
  EXPECT_TRUE(g->Locate(u"ID", Variant(12), 2));
  EXPECT_EQ(RecNo(), 12);
  // No record has ID 99, so a search that finds nothing is reported by false as well.
  EXPECT_FALSE(g->Locate(u"ID", Variant(99), 2));
}

TEST_F(ZclGridTest, ColumnAtGridColSkipsTheIndicatorAndAnswersNilOutside) {
  TZCLDBGrid* g = NewGrid();
  EXPECT_EQ(g->ColumnAtGridCol(0), nullptr);
  EXPECT_EQ(g->ColumnAtGridCol(1), g->Columns()->Items(0));
  EXPECT_EQ(g->ColumnAtGridCol(3), g->Columns()->Items(2));
  // The three columns take grid columns 1 to 3, so 4 is the first position past the end. It
  // answers null instead of indexing out of range.
  EXPECT_EQ(g->ColumnAtGridCol(4), nullptr);
  g->SetDataSource(nullptr);
  EXPECT_EQ(g->ColumnAtGridCol(1), nullptr);
}

TEST_F(ZclGridTest, AWholeColumnChangeLaysOutAndAReadOnlyGridOpensNoEditor) {
  TZCLDBGrid* g = NewGrid();
  g->Columns()->SetState(csCustomized);
  // Only the growth of this counter matters, as adding one column may lay out more than once.
  const int layouts = g->InternalLayoutCount();
  g->Columns()->Add()->SetFieldName(u"ID");
  EXPECT_GT(g->InternalLayoutCount(), layouts);
  // In the VCL row selection and editing exclude each other, so dgRowSelect must go for an editor
  // to be possible.
  g->SetOptions(g->Options() + TDBGridOptions{dgEditing} - TDBGridOptions{dgRowSelect});
  g->SetEditorMode(true);
  EXPECT_TRUE(g->CanEditShow());
  // Editor mode and options stay as they were, so the read-only flag alone turns the answer.
  g->SetReadOnly(true);
  EXPECT_FALSE(g->CanEditShow());
}

TEST_F(ZclGridTest, SuppressIndicatorColumnAtLoading) {
  TZCLDBGrid* g = NewGrid();
  g->SetSuppressIndicatorColumn(true);
  // The flag is checked after Loaded, called by hand here as streaming a form would do it. The
  // second half shows that it works in both directions.
  g->Loaded();
  EXPECT_FALSE(g->Options().Contains(dgIndicator));
  g->SetSuppressIndicatorColumn(false);
  g->Loaded();
  EXPECT_TRUE(g->Options().Contains(dgIndicator));
}

TEST_F(ZclGridTest, TitleButtonsKeepTheGridsMenuOffTheTitles) {
  TZCLDBGrid* g = NewGrid();
  g->SetTitleButtons(true);
  // WM_CONTEXTMENU carries screen coordinates packed into LPARAM, hence the conversion. The result
  // tells whether the grid consumed the message: 1 over a title, 0 over a data row.
  auto at = [&](int ACol, int ARow) {
    const TPoint p = g->ClientToScreen(CellCentre(g, ACol, ARow));
    return g->Perform(WM_CONTEXTMENU, 0, MakeLParam(p.X, p.Y));
  };
  EXPECT_EQ(at(1, 0), 1);
  EXPECT_EQ(at(1, 2), 0);
  g->SetTitleButtons(false);
  EXPECT_EQ(at(1, 0), 0);
}

TEST_F(ZclGridTest, TracingNumbersNestedMessagesAndMasksTypedText) {
  TZCLDBGrid* g = NewGrid(20, 120, 200);
  TZvCustomLog* log = ZvLogByName(u"WinMsg");
  ASSERT_TRUE(log);
  // The zero count checked next is meaningful only while the log is inactive.
  ASSERT_FALSE(log->GetActive());
  g->Perform(WM_NULL);
  EXPECT_EQ(g->NumberMessage(), 0) << "nothing counted while the log is off";
  TLogToMemory on(*log, u"[Logs]\nEnabled=1\nLevel=6\n");
  g->Perform(WM_NULL);
  EXPECT_EQ(g->NumberMessage(), 1);
  // A message sent while another is handled is numbered n + 100001.
  bool sent = false;
  // The handler runs while the grid is still inside WM_HSCROLL, which makes its WM_NULL a nested
  // message. The flag is set before sending, so a further event cannot nest again.
  g->OnTopLeftChanged = [&](TObject*) {
    if (!sent) {
      sent = true;
      g->Perform(WM_NULL);
    }
  };
  g->Perform(WM_HSCROLL, SB_LINERIGHT, 0);
  ASSERT_TRUE(sent);
  // The counter stood at 1; the scroll and the message nested in it each add one.
  EXPECT_EQ(g->NumberMessage(), 3);
  g->Perform(WM_CHAR, u'x', 0x2D0001);
  const std::string text = on.Text();
  EXPECT_NE(text.find("TZCLDBGrid.WndProc_Before:Grid_1 "), std::string::npos);
  EXPECT_NE(text.find("TZCLDBGrid.WndProc_Before:Grid_100002 "), std::string::npos) << text;
  EXPECT_NE(text.find("TZCLDBGrid.WndProc_After :Grid_1 "), std::string::npos);
  const size_t ch = text.find("M-$102(258)");
  ASSERT_NE(ch, std::string::npos);
  // The prefix is exactly 31 characters long. Both parameters are masked, as the key data in
  // LPARAM could also give away what was typed.
  EXPECT_EQ(text.compare(ch, 31, "M-$102(258) LP-*** WP-*** Res-0"), 0) << text.substr(ch, 60);
  // The character 'x' has the code 120, so this is the text an unmasked WPARAM would leave.
  EXPECT_EQ(text.find("WP-120"), std::string::npos) << "the typed character stays out of the log";
}

}  // namespace
