// The framework grid: identification and the layout manager, columns by
// name, the evaluator and its channel, the info panel, the marking button,
// hints, window messages and profiled scopes.
#include "WinApi.h"
#include "ZvDBGridFixture.h"
#include "uEvalObj.h"
#include "uRepChnl.h"
#include "uZvMemoryData.h"

namespace {

using ::testing::HasSubstr;

// The two IDs differ in the first digit alone (0 against 1), so a comparison that skipped the
// first field would take them for the same grid.
constexpr TGUID kGridA{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
constexpr TGUID kGridB{0x10112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};

TZvGridIdentification Ident(const TGUID& AID, const UnicodeString& AName) {
  TZvGridIdentification r;
  r.GridID = AID;
  r.Name = AName;
  return r;
}

// Resets is a running count on one fake manager: 1 after the first identification, still 1 after
// the renamed one, 2 after the other GridID, 3 after the site flag. Because the later counts are
// read from the reference taken early, the test also fails if the grid swaps its manager on the
// way.
TEST_F(ZvDBGridTest, IdentificationTakesOnlyAnotherGridIDAndResetsTheManagerOnce) {
  TZvDBGrid* g = NewGrid();
  GiveObjectSpace(g);
  g->SetGridIdentification(Ident(kGridA, u"first"));
  EXPECT_EQ(g->GridID(), u"{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // 32 hex digits, four hyphens and two braces make 38 characters.
  EXPECT_EQ(g->GridID().size(), 38u);
  EXPECT_EQ(g->GridIDPacked(), u"AGL1202PCLVQH24TPEXWTRJIZW");
  ASSERT_TRUE(Services->Last);
  IRef<TFakeGridManager> manager = Services->Last;
  EXPECT_EQ(manager->Resets, 1);
  // The same GridID under another name: the old record stays, nothing resets.
  g->SetGridIdentification(Ident(kGridA, u"second"));
  EXPECT_EQ(g->GetGridIdentification().Name, u"first");
  EXPECT_EQ(manager->Resets, 1);
  g->SetGridIdentification(Ident(kGridB, u"third"));
  EXPECT_EQ(g->GetGridIdentification().Name, u"third");
  EXPECT_EQ(manager->Resets, 2);
  // The grid offers the manager its GUID, not the text.
  EXPECT_EQ(static_cast<IZvGrid*>(g)->GetGridID(), kGridB);
  // The flag has to start out false for this pair to count once: the first call changes it and
  // moves Resets from 2 to 3, the second finds it already set.
  g->SetColDefsAreSiteIndependent(true);
  g->SetColDefsAreSiteIndependent(true);
  EXPECT_EQ(manager->Resets, 3) << "only a change resets";
}

TEST_F(ZvDBGridTest, TheManagerIsADummyUntilAnObjectSpaceAppears) {
  // Designed: a dummy, the service never asked.
  TZvDBGrid* designed = NewGrid();
  Design(designed, true);
  IRef<IZvGridManager> d = designed->GetColumnsMgr();
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->IsDummy());
  // The reference d is still held here, so a newly made dummy could not sit at the same address;
  // equal pointers do mean the same object.
  EXPECT_EQ(designed->GetColumnsMgr().get(), d.get()) << "kept";
  Design(designed, false);
  // Run time without an object space: a dummy as well.
  TZvDBGrid* g = NewGrid();
  IRef<IZvGridManager> first = g->GetColumnsMgr();
  EXPECT_TRUE(first->IsDummy());
  // Asked covers both grids so far, the designed one and the run-time one, since they share the
  // fixture's service.
  EXPECT_TRUE(Services->Asked.empty());
  EXPECT_EQ(g->GetColumnsMgr().get(), first.get());
  // Once an object space answers, the service's manager replaces it and
  // gets the grid.
  GiveObjectSpace(g);
  IRef<IZvGridManager> real = g->GetColumnsMgr();
  EXPECT_FALSE(real->IsDummy());
  // A fatal check, because the next line indexes the list.
  ASSERT_EQ(Services->Asked.size(), 1u);
  EXPECT_EQ(Services->Asked[0], CLSID_ZvGridManager);
  ASSERT_EQ(Services->Last->Inits.size(), 1u);
  // The fake stores interface pointers, and the IZvGrid part of the grid may lie at another
  // address than the grid itself, hence the cast before comparing.
  EXPECT_EQ(Services->Last->Inits[0], static_cast<IZvGrid*>(g));
  EXPECT_EQ(g->GetColumnsMgr().get(), real.get());
  EXPECT_EQ(Services->Asked.size(), 1u) << "replaced once";
}

TEST_F(ZvDBGridTest, AMissingManagerServiceRaisesTheCastError) {
  TZvDBGrid* g = NewGrid();
  GiveObjectSpace(g);
  Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  // The expectation does not leave the test when it fails, so the line below registers the factory
  // again in either case.
  EXPECT_THROW(g->GetColumnsMgr(), EIntfCastError);
  Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Services.get()));
}

TEST_F(ZvDBGridTest, ColumnsByFieldNameAndTheDefinitionCheck) {
  TZvDBGrid* g = NewGrid();
  g->ZvColumns()->Add()->SetFieldName(u"ID");
  g->ZvColumns()->Add()->SetFieldName(u"Name");
  // The lookup ignores case: NAME finds the column added as Name, at index 1.
  EXPECT_EQ(g->GetColumnByFieldName(u"NAME"), g->Columns()->Items(1));
  // Written as try and catch instead of EXPECT_THROW because the message is checked as well; it
  // has to carry both the field name and the grid's name.
  try {
    g->GetColumnByFieldName(u"nope");
    ADD_FAILURE() << "an unknown column passed";
  } catch (const EAssertionFailed& e) {
    EXPECT_THAT(StringToUTF8(e.Message()), HasSubstr("Column nope not found in grid grd"));
  }
  // Width changes tell the manager, unless a bracket is open.
  GiveObjectSpace(g);
  int told = 0;
  g->OnChangeColumnsDefinition = [&](TObject*) { ++told; };
  IRef<IZvGridManager> mgr = g->GetColumnsMgr();
  auto* fake = Services->Last.get();
  // Changes may already be above zero from the earlier set-up, so both checks below compare with
  // this count instead of with fixed numbers.
  const int before = fake->Changes;
  g->DisableCheckColumnsDefinition();
  g->Columns()->Items(0)->SetWidth(77);
  EXPECT_EQ(fake->Changes, before);
  g->EnableCheckColumnsDefinition();
  // The width must differ from the 77 set inside the bracket, otherwise there would be no change
  // to tell the manager about.
  g->Columns()->Items(0)->SetWidth(78);
  EXPECT_GT(fake->Changes, before);
  EXPECT_GT(told, 0);
  // The one open bracket is closed by now, so a further Enable has no Disable to match and
  // asserts.
  EXPECT_THROW(g->EnableCheckColumnsDefinition(), EAssertionFailed);
}

TEST_F(ZvDBGridTest, TheEvaluatorFollowsTheDataSetKindAndIsMadeOnce) {
  TZvDBGrid* plain = NewGrid();
  TZvQREvaluator* e = plain->GetEvaluator();
  EXPECT_NE(dynamic_cast<TZvObjectEvaluator*>(e), nullptr);
  EXPECT_EQ(plain->GetEvaluator(), e);

  TZvMemoryDataset memory(nullptr);
  memory.FieldDefs().Add(u"ID", ftInteger);
  memory.Open();
  TDataSource source(nullptr);
  source.SetDataSet(&memory);
  auto* g = new TZvDBGrid(fForm.get());
  g->SetDataSource(&source);
  EXPECT_NE(dynamic_cast<TZvFieldListEvaluator*>(g->GetEvaluator()), nullptr);
  // The form owns this grid and would free it only after the local source and data set are gone,
  // so it is deleted here while both still exist.
  delete g;
}

TEST_F(ZvDBGridTest, AChannelNeedsAnObjectSpaceAndTheChannelsOfTheContext) {
  TZvDBGrid* g = NewGrid();
  g->CreateChannel();
  EXPECT_TRUE(g->GetEvaluator()->ReportChannel().empty()) << "nothing without an object space";
  GiveObjectSpace(g);
  // The process context of the tests has no report channels.
  ASSERT_FALSE(ZvQueryExtension<IZvRepChnlACe>(AppContext()));
  // With an object space present, the missing channel extension is an error and no longer a silent
  // return as above.
  EXPECT_THROW(g->CreateChannel(), EIntfCastError);
}

// AllCount and Actual are the numbers expected from the panel for a table of five rows with the
// cursor on record 3.
struct PanelCase {
  const char* Name;
  bool Filter;
  bool Active;
  int AllCount;
  int Actual;
};

TEST_F(ZvDBGridTest, TheInfoPanelShowsTotalCurrentAndMarked) {
  const PanelCase cases[] = {
      {"active", false, true, 5, 3},
      {"filtered by a handler", true, true, 0, 0},
      {"inactive", false, false, 0, 0},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TZvDBGrid* g = NewGrid(5);
    g->SetMultiSelect(true);
    auto* panel = new TZvInfoGridPanel(fForm.get());
    panel->SetParent(fForm.get());
    // The handler accepts every row, so the zeros expected in this case come from a handler being
    // set, not from rows dropping out.
    if (c.Filter) fTable->SetOnFilterRecord([](TDataSet*, bool& Accept) { Accept = true; });
    fTable->RecNoTo(2);
    g->SelectedRows()->SetCurrentRowSelected(true);
    // Records 2 and 3 end up marked, which gives the selected count of 2, and the cursor stays on
    // 3, which gives Actual.
    fTable->RecNoTo(3);
    g->SelectedRows()->SetCurrentRowSelected(true);
    // Closed after the marking and before the panel is attached: the panel must then report no
    // selected rows although two were marked.
    if (!c.Active) fTable->Close();
    g->SetInfoGridPanel(panel);
    EXPECT_EQ(panel->AllCount(), c.AllCount);
    EXPECT_EQ(panel->Actual(), c.Actual);
    EXPECT_EQ(panel->Filtered(), c.Filter);
    EXPECT_EQ(panel->SelectedCount(), c.Active ? 2 : 0);
    EXPECT_TRUE(panel->MultiSelect());
    // The panel's callbacks answer from the data set.
    EXPECT_FALSE(panel->OnIsPagingDataSet());
    if (c.Active) { EXPECT_EQ(panel->OnRecordCount(), 5); }
    delete panel;
    EXPECT_EQ(g->InfoGridPanel(), nullptr) << "a freed panel is forgotten";
    delete g;
  }
}

TEST_F(ZvDBGridTest, SwitchingMarkingOffWhileDesigningClearsTheButtonTexts) {
  for (bool designing : {true, false}) {
    SCOPED_TRACE(designing ? "designing" : "run time");
    TZvDBGrid* g = NewGrid();
    g->SetMultiSelect(true);
    g->SetMultiSelectButtonCaption(u"Mark");
    g->SetMultiSelectButtonHint(u"Marks rows");
    // The state is switched after the texts are stored and before marking goes off, so the same
    // stored texts meet SetMultiSelect(false) in both states.
    Design(g, designing);
    ASSERT_EQ(g->ComponentState().Contains(csDesigning), designing);
    g->SetMultiSelect(false);
    EXPECT_EQ(g->MultiSelectButtonCaption(), designing ? u"" : u"Mark");
    EXPECT_EQ(g->MultiSelectButtonHint(), designing ? u"" : u"Marks rows");
    // A blank text clears while designing and stays unchanged at run time.
    g->SetMultiSelectButtonCaption(u"  ");
    EXPECT_EQ(g->MultiSelectButtonCaption(), designing ? u"" : u"  ");
    Design(g, false);
    delete g;
  }
}

TEST_F(ZvDBGridTest, ATitleHintIsTheColumnHintElseItsCaption) {
  TZvDBGrid* g = NewGrid();
  auto* a = static_cast<TZvColumn*>(g->ZvColumns()->Add());
  a->SetFieldName(u"ID");
  a->Title()->SetCaption(u"Číslo");
  auto* b = static_cast<TZvColumn*>(g->ZvColumns()->Add());
  b->SetFieldName(u"Name");
  b->SetHint(u"The name");
  ZvPump();
  // ACol counts data columns from 0 and is shifted past the fixed ones; ARow 0 is the title row.
  // The message carries the cell's centre with y in the high word and x in the low word: a cell
  // spanning 20 to 120 across and 0 to 18 down gives x 70 and y 9, so 9 * 65536 + 70 = 589894.
  auto over = [&](int ACol, int ARow) {
    TRect r = g->GridCellRect(ACol + g->FixedCols(), ARow);
    g->Perform(WM_MOUSEMOVE, 0, static_cast<LPARAM>((((r.Top + r.Bottom) / 2) << 16) | ((r.Left + r.Right) / 2)));
  };
  over(0, 0);
  EXPECT_EQ(g->Hint(), u"Číslo");
  EXPECT_TRUE(g->ShowHint());
  EXPECT_EQ(g->HintColumn(), a);
  over(1, 0);
  EXPECT_EQ(g->Hint(), u"The name");
  // Data rows without cell hints: no hint and no column.
  over(1, 1);
  EXPECT_FALSE(g->ShowHint());
  EXPECT_EQ(g->HintColumn(), nullptr);
  // With cell hints the event may change the text.
  g->ShowCellHint = true;
  // The handler receives the text already filled with the column's title hint and appends to it. X
  // comes without the fixed columns and Y with the title row counted, so over(0, 2) yields 0,2.
  g->OnShowCellHint = [](UnicodeString& AText, int X, int Y) { AText += u" @" + IntToStr(X) + u"," + IntToStr(Y); };
  over(0, 2);
  EXPECT_EQ(g->Hint(), u"Číslo @0,2");
  EXPECT_TRUE(g->ShowHint());
}

TEST_F(ZvDBGridTest, WindowMessages) {
  TZvDBGrid* g = NewGrid();
  // Characters are wanted besides what the base wants.
  EXPECT_EQ(g->Perform(WM_GETDLGCODE) & DLGC_WANTCHARS, DLGC_WANTCHARS);

  // The framework's title-click message clicks that column's title.
  for (int i = 0; i < 3; ++i) g->ZvColumns()->Add()->SetFieldName(i == 0 ? u"ID" : i == 1 ? u"Name" : u"Amount");
  TDBGridOptions o = g->Options();
  o.Include(dgTitleClick);
  g->SetOptions(o);
  TColumn* clicked = nullptr;
  g->OnTitleClick = [&](TColumn* c) { clicked = c; };
  // The message's first parameter is the column's index from 0, so 2 means Amount; 7 further down
  // lies beyond the three columns.
  g->Perform(WM_ZV_TITLECLICK, 2);
  EXPECT_EQ(clicked, g->Columns()->Items(2));
  // Cleared so that the pointer left by the first click cannot hide a wrong second one.
  clicked = nullptr;
  g->Perform(WM_ZV_TITLECLICK, 7);
  EXPECT_EQ(clicked, nullptr) << "no such column";
}

TEST_F(ZvDBGridTest, WithoutBarsTheVerticalBarFollowsTheRecordCount) {
  int h = 0;
  // The longer table has to come first: its pass measures the height h, and the five-row pass
  // reuses it.
  for (int rows : {30, 5}) {
    SCOPED_TRACE(rows);
    TZvDBGrid* g = NewGrid(rows);
    g->SetScrollBars(ssNone);
    if (h == 0) {
      // The height that shows ten rows of the longer table.
      h = 100;
      g->SetHeight(h);
      while (g->VisibleRowCount() < 10 && h < 1000) g->SetHeight(h += 5);
      ASSERT_EQ(g->VisibleRowCount(), 10);
    }
    g->SetHeight(h);
    const intptr_t before = GetWindowLongPtrW(g->Handle(), GWL_STYLE);
    // The style bit is first set to the opposite of what is expected: cleared for 30 rows, set for
    // 5. A message handler that left the style alone would fail in both passes.
    SetWindowLongPtrW(g->Handle(), GWL_STYLE, rows > 10 ? before & ~intptr_t(WS_VSCROLL) : before | WS_VSCROLL);
    g->Perform(WM_NCCALCSIZE);
    const bool bar = (GetWindowLongPtrW(g->Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
    EXPECT_EQ(bar, rows > 10);
    delete g;
  }
}

TEST_F(ZvDBGridTest, ProfiledScopesCloseAlsoOnARaise) {
  IRef<TGridProfilers> profilers = MakeObj<TGridProfilers>();
  Internals->RegisterExtension(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(profilers.get()));
  TZvDBGrid* g = NewGrid();
  try {
    // The scope is a local of the try block, so unwinding destroys it before the handler is
    // entered, and the Exit entry is already recorded when the calls are compared.
    TZvDBGrid::TProfilerScope scope(g, u"SelectRows");
    throw Exception(u"x");
  } catch (const Exception&) {
  }
  const UnicodeString cls = g->ClassName();
  EXPECT_EQ(profilers->Profiler->Calls,
            (std::vector<UnicodeString>{u"Enter " + cls + u" SelectRows", u"Exit " + cls + u" SelectRows"}));
  Internals->UnregisterExtension(IZvProfilerACe::IID, false);
  // Without the extension the scope opens nothing.
  TZvDBGrid* other = NewGrid();
  TZvDBGrid::TProfilerScope quiet(other, u"KeyDown");
  // Still the Enter and Exit of the first scope; an entry from this one would make it three.
  EXPECT_EQ(profilers->Profiler->Calls.size(), 2u);
}

TEST_F(ZvDBGridTest, TheSequencedTestAndItsError) {
  auto* lone = new TZvDBGrid(fForm.get());
  try {
    lone->IsDataSetSequenced();
    ADD_FAILURE() << "no error without a data source";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 1);
    EXPECT_EQ(e.Message(), SZvSequencedNeedsDataSet);
  }
  delete lone;
  TZvDBGrid* g = NewGrid();
  EXPECT_TRUE(g->IsDataSetSequenced());
  // Two different methods with nearly the same name: for the fixture's table this one answers
  // false and the next one true.
  EXPECT_FALSE(g->IsDataDataSetDriven());
  EXPECT_TRUE(g->IsDataSetDriven());
}

TEST_F(ZvDBGridTest, PaintingSwitchesNest) {
  TZvDBGrid* g = NewGrid();
  auto* panel = new TZvInfoGridPanel(fForm.get());
  panel->SetParent(fForm.get());
  g->SetInfoGridPanel(panel);
  g->DisablePaint();
  g->DisablePaint();
  // The cursor moves while two switches are open, so the panel keeps its earlier number until the
  // second EnablePaint brings the depth back to zero.
  fTable->RecNoTo(4);
  g->Invalidate();
  EXPECT_NE(panel->Actual(), 4) << "no refresh while painting is off";
  g->EnablePaint();
  EXPECT_TRUE(g->PaintDisabled());
  g->EnablePaint();
  EXPECT_FALSE(g->PaintDisabled());
  EXPECT_EQ(panel->Actual(), 4) << "the last switch repaints and refreshes the panel";
}

}  // namespace
