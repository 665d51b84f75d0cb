// Editing in the multi-line grid as the user meets it: keys typed through
// the pump into the focused grid and its editor, and the values the table
// stores afterwards.
#include "Clipbrd.h"
#include "MultiGridSupport.h"
#include "StdCtrls.h"
#include "WinApi.h"
#include "iAppContext.h"
#include "iGridFindDialog.h"
#include "uVisualEffects.h"
#include "uZvDBNavigator.h"

namespace {

// Holds what the editing tests share: a grid with three columns, access to its editor and a way to
// read records. The same class carries the Keys and EditCycle tests under other names, so a change
// here reaches those as well.
class Editing : public MultiGridTest {
 protected:
  // Name, Amount and Day on one line of layout 0 over eight rows, focused on
  // row ARow.
  TTestMultiGrid* Build(int ARow = 1, int ARows = 8) {
    // The columns are added between BeginLayout and EndLayout, and the table is moved to ARow
    // before the grid takes the focus. The final pump lets the queued messages run, so the
    // simulated keys that follow meet a settled grid.
    TTestMultiGrid* g = NewGrid(ARows, 360, 240);
    g->BeginLayout();
    fName = AddColumn(g, u"Nazev", u"Name", 120);
    fAmount = AddColumn(g, u"Castka", u"Amount", 80, 0, 0, 1);
    fDay = AddColumn<TZvMultiGridDateColumn>(g, u"Den", u"Day", 100, 0, 0, 2);
    g->EndLayout();
    fTable->RecNoTo(ARow);
    fForm->SetActiveControl(g);
    g->SetFocus();
    ZvPump();
    return g;
  }
  TZvInplaceEdit* Editor(TZvMultiGrid* g) { return g->GetInplaceEdit(); }
  UnicodeString Stored(int ARow, const char16_t* AField) {
    // Reading another row moves the table, so the bookmark brings it back. Moving also leaves the
    // current record, which is why tests of a pending edit read the field directly. ARow is a
    // place in the present order, not an ID; after a sort use Lookup.
    TBookmark keep = fTable->Bookmark();
    fTable->RecNoTo(ARow);
    UnicodeString v = fTable->FieldByName(AField)->AsString();
    fTable->GotoBookmark(keep);
    return v;
  }
  // Set by Build and renewed with each call. A test that lays out its own grid through NewGrid
  // leaves them null.
  TZvMultiGridCustomColumn *fName = nullptr, *fAmount = nullptr, *fDay = nullptr;
};

TEST_F(Editing, TypingInABrowsingGridOpensTheEditorWithTheCharacter) {
  TTestMultiGrid* g = Build();
  ASSERT_FALSE(g->EditMode());
  ZvSimulateText(u"x");
  // The first character both opens the editor and replaces the old text: the editor holds "x", not
  // "Položka 1x". The field itself is untouched at this stage.
  ASSERT_TRUE(g->EditMode());
  ASSERT_TRUE(Editor(g));
  EXPECT_EQ(Editor(g)->Text(), u"x");
  EXPECT_EQ(g->GetSelectedColumn(), fName);
  // Nothing is written before the column or the record is left.
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Položka 1");
}

TEST_F(Editing, CtrlCInABrowsingGridOpensNoEditorAndChangesNoRecord) {
  TTestMultiGrid* g = Build();
  ZvSimulateKey('C', ssCtrl);
  EXPECT_FALSE(g->EditMode()) << "the chord is no character to edit with";
  // Ctrl+V gets the same check by its effect: after moving down, record 1 has its old name and the
  // table is browsing, so nothing was pasted or posted.
  ZvSimulateKey('V', ssCtrl);
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->RecNo(), 2);
  EXPECT_EQ(Stored(1, u"Name"), u"Položka 1");
  EXPECT_EQ(fTable->State(), dsBrowse);
}

TEST_F(Editing, CtrlSpaceInABrowsingGridShowsLinesAndTypesNoSpace) {
  TTestMultiGrid* g = Build(2);
  // The chord switches VisibleLine to 0 and the second press to -1. The key also yields a space
  // character, and the test guards that it does not start an edit as a lone space does.
  ZvSimulateKey(VK_SPACE, ssCtrl);
  EXPECT_EQ(g->VisibleLine(), 0);
  EXPECT_FALSE(g->EditMode()) << "the chord is no character to edit with";
  ZvSimulateKey(VK_SPACE, ssCtrl);
  EXPECT_EQ(g->VisibleLine(), -1);
  EXPECT_FALSE(g->EditMode());
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->RecNo(), 3);
  EXPECT_EQ(Stored(2, u"Name"), u"Položka 2");
  EXPECT_EQ(fTable->State(), dsBrowse);
  // A space alone still starts editing with it.
  ZvSimulateText(u" ");
  EXPECT_TRUE(g->EditMode());
  EXPECT_EQ(Editor(g)->Text(), u" ");
}

TEST_F(Editing, TextTypedKeyByKeyIsWhatTheTableStores) {
  TTestMultiGrid* g = Build();
  ZvSimulateText(u"Nová");
  // Tab writes the name into the field and moves to the amount within the same record; Down then
  // writes the amount and posts both. Hence the table is back in browse state on record 2.
  ZvSimulateKey(VK_TAB);
  EXPECT_EQ(g->GetSelectedColumn(), fAmount);
  ZvSimulateText(u"12,75");
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(fTable->RecNo(), 2);
  EXPECT_EQ(Stored(1, u"Name"), u"Nová");
  EXPECT_DOUBLE_EQ(fTable->Lookup(u"ID", Variant(1), u"Amount").AsDouble(), 12.75);
  // The other rows kept their values.
  EXPECT_EQ(Stored(2, u"Name"), u"Položka 2");
  EXPECT_EQ(Stored(8, u"Name"), u"Položka 8");
}

TEST_F(Editing, EscapeOnceRestoresTheFieldTextTwiceGoesToTheGrid) {
  TTestMultiGrid* g = Build(3);
  ZvSimulateText(u"abc");
  ASSERT_EQ(Editor(g)->Text(), u"abc");
  // The first Escape undoes the typing and leaves the editor open; the second ends edit mode and
  // the table's edit state.
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_TRUE(g->EditMode());
  EXPECT_EQ(Editor(g)->Text(), u"Položka 3");
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_FALSE(g->EditMode());
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(Stored(3, u"Name"), u"Položka 3");
}

TEST_F(Editing, EnterWritesTheTextIntoTheFieldWithoutPosting) {
  TTestMultiGrid* g = Build(2);
  ZvSimulateText(u"Jiná");
  // Enter moves the text from the editor to the field and stops there: the record is still in edit
  // state and the editor stays open.
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(fTable->State(), dsEdit);
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Jiná");
  EXPECT_TRUE(g->EditMode());
}

TEST_F(Editing, LeavingTheGridWritesThePendingTextAndComingBackShowsTheEditor) {
  TTestMultiGrid* g = Build(2);
  auto* other = new TEdit(fForm.get());
  other->SetParent(fForm.get());
  other->SetBounds(10, 260, 100, 22);
  ZvSimulateText(u"Tab");
  ZvSimulateKey(VK_TAB);
  ZvSimulateText(u"7");
  // The focus goes to a control outside the grid. That writes the pending 7 into Amount and hides
  // the editor, but EditMode stays on, which is how the grid knows to show the editor again when
  // it gets the focus back.
  other->SetFocus();
  ZvPump();
  // Written into the field, the record not posted.
  EXPECT_EQ(fTable->State(), dsEdit);
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Tab");
  EXPECT_DOUBLE_EQ(fTable->FieldByName(u"Amount")->AsFloat(), 7);
  EXPECT_TRUE(g->EditMode());
  EXPECT_FALSE(Editor(g)->IsShown());
  g->SetFocus();
  ZvPump();
  EXPECT_TRUE(Editor(g)->IsShown());
  EXPECT_EQ(g->GetSelectedColumn(), fAmount);
}

TEST_F(Editing, ResizingTheWindowWhileTypingKeepsTheEditorAndTheText) {
  struct TCase {
    const char* Name;
    int Width, Height;  // the form's new client size; the grid fills it
  } cases[] = {
      {"wider", 460, 320},
      {"lower: fewer rows fit", 420, 130},
      {"higher: more rows fit", 420, 480},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Forty rows are more than the grid can show, so a change of height changes the number of
    // visible rows.
    TTestMultiGrid* g = Build(3, 40);
    g->SetAlign(alClient);
    ZvPump();
    ZvSimulateKey(VK_F2);
    ZvSimulateKey(VK_TAB);
    ASSERT_EQ(g->GetSelectedColumn(), fAmount);
    ZvSimulateText(u"77");
    const int rows = g->RowCount();
    fForm->SetClientSize(c.Width, c.Height);
    ZvPump();
    // 320 is the height the form starts with, so the "wider" case leaves the row count alone and
    // is not asked for a change.
    if (c.Height != 320) {
      ASSERT_NE(g->RowCount(), rows);
    }
    EXPECT_TRUE(g->EditMode());
    EXPECT_EQ(g->GetSelectedColumn(), fAmount);
    ASSERT_TRUE(Editor(g));
    EXPECT_TRUE(Editor(g)->Visible());
    EXPECT_EQ(Editor(g)->Text(), u"77");
    // Still the user's typing: a further key goes on from it, Enter stores it.
    ZvSimulateText(u"5");
    ZvSimulateKey(VK_RETURN);
    ZvSimulateKey(VK_DOWN);
    EXPECT_EQ(Stored(3, u"Amount"), u"775");
    EXPECT_EQ(Stored(4, u"Amount"), u"42");
    // The next pass needs a form of the starting size with nothing on it, as this one was resized
    // and holds the old grid.
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Editing, TextTypedWhileTheRowsAreSortedStaysWithItsRecord) {
  TTestMultiGrid* g = Build(3);
  ZvSimulateText(u"Řazení");
  ASSERT_EQ(fTable->State(), dsEdit);
  // The rows re-sorted under the editor, as a title click of a neighbouring
  // grid on the same table does.
  fTable->SortOnFields(u"Amount", true, true);
  ZvPump();
  EXPECT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 3);
  ZvSimulateKey(VK_DOWN);
  // Records are looked up by ID here because their numbers changed with the sort.
  EXPECT_EQ(fTable->Lookup(u"ID", Variant(3), u"Name").AsString(), u"Řazení");
  for (int id : {2, 4, 6, 8})
    EXPECT_EQ(fTable->Lookup(u"ID", Variant(id), u"Name").AsString(), u"Položka " + IntToStr(id)) << id;
  (void)g;
}

TEST_F(Editing, AfterARefusalTheUserMendsTheTextWhereHeTypedIt) {
  // Tabs counts the steps from Name: 1 leads to Amount, 2 to Day. The date is typed as bare
  // digits, 31022024, and the editor supplies the dots; 29022024 is its mended form, a valid day
  // because 2024 is a leap year.
  const struct {
    const char* Name;
    int Tabs;               // from the name to the column
    const char16_t* Paste;  // put in by Ctrl+V, else typed
    const char16_t* Typed;
    const char16_t* Mended;
    const char16_t* Field;
    const char16_t* Stored;
  } cases[] = {
      {"a date that does not exist", 2, nullptr, u"31022024", u"29022024", u"Day", u"29.2.2024 0:00:00"},
      {"a pasted text that is no number", 1, u"abc", nullptr, u"12,5", u"Amount", u"12,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestMultiGrid* g = Build(2);
    ZvHeadlessDialogs().Reset();
    ZvSimulateKey(VK_F2);
    for (int i = 0; i < c.Tabs; ++i) ZvSimulateKey(VK_TAB);
    if (c.Paste) {
      Clipboard()->SetAsText(c.Paste);
      ZvSimulateKey('V', ssCtrl);
    } else {
      ZvSimulateText(c.Typed);
    }
    // The text is read back from the editor and not taken from the case, since the date case types
    // digits without separators.
    const UnicodeString refused = Editor(g)->Text();
    ZvSimulateKey(VK_DOWN);
    // One failed move gives one box. The second Down and the click below fail in the same way,
    // which makes 3; the count still stands at 3 after the mended text is accepted.
    ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
    EXPECT_EQ(fTable->RecNo(), 2);
    // The focus is back in the editor, over the refused text.
    EXPECT_TRUE(Editor(g)->Focused());
    EXPECT_EQ(Editor(g)->Text(), refused);
    // Leaving again, by key or by a click on another row, is refused again:
    // the text is not dropped without a word.
    ZvSimulateKey(VK_DOWN);
    const TPoint below = g->ClientToScreen(TPoint{50, 120});
    ZvSimulateClick(below.X, below.Y);
    EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 3u);
    EXPECT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 2);
    EXPECT_EQ(Editor(g)->Text(), refused);
    EXPECT_TRUE(Editor(g)->Focused());
    // Home and Shift+End select the whole text, so the mended one replaces it and is not added to
    // it.
    ZvSimulateKey(VK_HOME);
    ZvSimulateKey(VK_END, ssShift);
    ZvSimulateText(c.Mended);
    ZvSimulateKey(VK_DOWN);
    EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 3u);
    EXPECT_EQ(fTable->RecNo(), 3);
    EXPECT_EQ(Stored(2, c.Field), c.Stored);
    delete g;
  }
}

TEST_F(Editing, FocusFromTheGridToItsEditorKeepsEditMode) {
  TTestMultiGrid* g = Build(2);
  ZvSimulateKey(VK_F2);
  ASSERT_TRUE(g->EditMode());
  // The editor belongs to the grid, so this change of focus must not be treated as leaving it,
  // which would hide the editor.
  Editor(g)->SetFocus();
  ZvPump();
  EXPECT_TRUE(g->EditMode());
  EXPECT_TRUE(Editor(g)->IsShown());
}

TEST_F(Editing, TheGridTakesArrowsAndCharactersNotTab) {
  TTestMultiGrid* g = Build();
  // 0x81 is DLGC_WANTCHARS (0x80) plus DLGC_WANTARROWS (0x01). DLGC_WANTTAB (0x02) is absent, as
  // the test's name demands.
  EXPECT_EQ(g->Perform(WM_GETDLGCODE, 0, 0), 0x81);
}

}  // namespace

namespace {

using Keys = Editing;

TEST_F(Keys, DownOnTheLastRecordAppendsAndAnUntouchedNewRecordStays) {
  TTestMultiGrid* g = Build(8);
  // The table has eight records and stands on the last one, so Down has no record to go to and
  // starts a new one.
  ZvSimulateKey(VK_DOWN);
  ASSERT_EQ(fTable->State(), dsInsert);
  EXPECT_TRUE(g->EditMode());
  EXPECT_EQ(g->GetSelectedColumn(), fName);
  // Down from the untouched new record: nothing moves, the record stays.
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->State(), dsInsert);
  // Up cancels it.
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(fTable->RecordCount(), 8);
}

TEST_F(Keys, ANewRecordTypedIntoIsPostedByTheNextMove) {
  TTestMultiGrid* g = Build(8);
  ZvSimulateKey(VK_DOWN);
  ZvSimulateText(u"Devátá");
  // The same key that drops an untouched new record posts this one, because something was typed:
  // the count rises from 8 to 9. Compare the test above.
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(fTable->State(), dsBrowse);
  EXPECT_EQ(fTable->RecordCount(), 9);
  EXPECT_FALSE(fTable->Lookup(u"Name", Variant(u"Devátá"), u"Name").IsNull());
  (void)g;
}

TEST_F(Keys, TabWrapsToTheNextRecordAndLeavesTheGridAtTheEnds) {
  // Row is the starting record, Leaves tells whether the focus ends in the other control.
  // RecNoAfter is compared as a number except for 9, which stands for the new record and is
  // checked by the insert state.
  struct TCase {
    const char* Name;
    int Row;
    bool Append;
    TShiftState Shift;
    bool Leaves;
    int RecNoAfter;
  } cases[] = {
      {"middle record: next record's first column", 4, true, 0, false, 5},
      {"last record, append off: leaves", 8, false, 0, true, 8},
      {"last record, append on: appends", 8, true, 0, false, 9},
      {"Shift+Tab on the first cell of the first record: leaves", 1, true, ssShift, true, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestMultiGrid* g = Build(c.Row);
    auto* other = new TEdit(fForm.get());
    other->SetParent(fForm.get());
    other->SetBounds(10, 260, 100, 22);
    // The other control comes before the grid for Shift+Tab and after it for Tab, so that the
    // focus has somewhere to go in the direction tested.
    other->SetTabOrder(c.Shift ? 0 : 1);
    TZvMultiGridOptions o = g->Options();
    if (!c.Append) o.Exclude(goAllowAppend);
    g->SetOptions(o);
    ZvSimulateKey(VK_F2);
    // Two Tabs reach Day, the last column, so the third is the one that has to wrap, append or
    // leave. With Shift the test starts on the first column and needs no steps.
    if (!c.Shift) {
      ZvSimulateKey(VK_TAB);
      ZvSimulateKey(VK_TAB);
      ASSERT_EQ(g->GetSelectedColumn(), fDay);
    }
    ZvSimulateKey(VK_TAB, c.Shift);
    EXPECT_EQ(Screen()->ActiveControl() == other, c.Leaves);
    if (!c.Leaves) {
      EXPECT_EQ(g->GetSelectedColumn(), fName);
      if (c.RecNoAfter == 9)
        EXPECT_EQ(fTable->State(), dsInsert);
      else
        EXPECT_EQ(fTable->RecNo(), c.RecNoAfter);
    }
    // The append case ends with an open new record; it is cancelled before the form with its grid
    // is replaced.
    fTable->Cancel();
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Keys, CancelOnExitDropsAnUntouchedInsertAndKeepsATypedOne) {
  for (bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "untouched");
    TTestMultiGrid* g = Build(8);
    auto* other = new TEdit(fForm.get());
    other->SetParent(fForm.get());
    other->SetBounds(10, 260, 100, 22);
    TZvMultiGridOptions o = g->Options();
    o.Include(goCancelOnExit);
    g->SetOptions(o);
    ZvSimulateKey(VK_DOWN);
    ASSERT_EQ(fTable->State(), dsInsert);
    if (typed) ZvSimulateText(u"Nový");
    // With goCancelOnExit an untouched insert is cancelled on exit and the count stays 8. The
    // typed one is kept: its text goes into the field, and the record remains in insert state, not
    // posted.
    other->SetFocus();
    ZvPump();
    if (typed) {
      EXPECT_EQ(fTable->State(), dsInsert);
      EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Nový");
    } else {
      EXPECT_EQ(fTable->State(), dsBrowse);
      EXPECT_EQ(fTable->RecordCount(), 8);
    }
    fTable->Cancel();
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Keys, AWriteThatFailsOnExitReportsAndReturnsTheFocus) {
  TTestMultiGrid* g = Build(2);
  auto* other = new TEdit(fForm.get());
  other->SetParent(fForm.get());
  other->SetBounds(10, 260, 100, 22);
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_TAB);
  ZvSimulateKey(VK_TAB);
  ASSERT_EQ(g->GetSelectedColumn(), fDay);
  ZvSimulateText(u"31022024");
  // The write fails while the focus is already on its way to the other control. The grid has to
  // report it in a box and take the focus back, or the refused date would be lost from view.
  other->SetFocus();
  ZvPump();
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes()[0].Info.Text, u"Chybně zadané datum.");
  EXPECT_TRUE(g->Focused() || Editor(g)->Focused());
  // The date the table held stays.
  EXPECT_EQ(fTable->FieldByName(u"Day")->AsDateTime(), TDateTime(45294));
}

TEST_F(Keys, TheThumbTrackAndTheScrollRange) {
  TTestMultiGrid* g = Build(4);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(g->Handle(), SB_VERT, si);
  EXPECT_EQ(si.nMin, 1);
  EXPECT_EQ(static_cast<int>(si.nPage), g->RowCount());
  // Windows lets the thumb go no further than nMax - nPage + 1, so the page is added to the record
  // count. With a page of 10, nMax is 17 and the last position is 17 - 10 + 1 = 8, the last
  // record.
  EXPECT_EQ(si.nMax, 8 + g->RowCount() - 1);
  EXPECT_EQ(si.nPos, 4);
  // 0 lies before the first record and is taken as 1. The table starts at 5, so standing on record
  // 1 afterwards proves that the message moved it.
  for (int track : {1, 0}) {
    fTable->RecNoTo(5);
    // Outside a drag the track position is the position.
    si.fMask = SIF_POS;
    si.nPos = track;
    SetScrollInfo(g->Handle(), SB_VERT, si, false);
    g->Perform(WM_VSCROLL, SB_THUMBPOSITION, 0);
    EXPECT_EQ(fTable->RecNo(), 1) << track;
  }
  // 20 lies beyond the eight records and ends at the last one, just as 8 does.
  for (int track : {8, 20}) {
    fTable->RecNoTo(2);
    // Outside a drag the track position is the position.
    si.fMask = SIF_POS;
    si.nPos = track;
    SetScrollInfo(g->Handle(), SB_VERT, si, false);
    g->Perform(WM_VSCROLL, SB_THUMBPOSITION, 0);
    EXPECT_EQ(fTable->RecNo(), 8) << track;
  }
}

TEST_F(Keys, WithOneRecordTheRangeIsOnePastThePage) {
  TTestMultiGrid* g = Build(1, 1);
  SCROLLINFO si{};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  GetScrollInfo(g->Handle(), SB_VERT, si);
  // The sum used for eight records would give nMax equal to the page, 1 + page - 1. The grid sets
  // one more, so the bar still has a second position to go to.
  EXPECT_EQ(si.nMax, static_cast<int>(si.nPage) + 1);
}

// The find service's double: the grids it was opened over.
class TMultiGridFinds : public TZvApplicationContextExtension,
                        public virtual IZvObjectFactoryACe,
                        public virtual IZvGridFindDialog {
 public:
  // The object is registered as an object factory, so that interface has to be exposed for the
  // context to hand it out.
  TMultiGridFinds() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  // The factory returns itself as the dialog, so the grid given to the dialog lands in Grids of
  // the very object the test holds. Other class IDs get null.
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    if (AClassID != CLSID_ZvGridFindDialog) return nullptr;
    return IRef<IInterface>(static_cast<IZvGridFindDialog*>(this));
  }
  void ExecuteDBGridFindDialog(const IRef<IZvContext>&, TObject*, const UnicodeString&) override {}
  void ExecuteMultiGridFindDialog(TObject* AGrid) override { Grids.push_back(AGrid); }
  std::vector<TObject*> Grids;
};

TEST_F(Keys, CtrlFOpensTheFindDialogOverRecordsOnly) {
  IRef<TMultiGridFinds> finds = MakeObj<TMultiGridFinds>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(finds.get()));
  // Registered right after the double, so the context is cleaned up even when an ASSERT leaves the
  // test early. Otherwise the next test would still find this dialog.
  TZvScopeExit unregister([&] { internals->UnregisterExtension(IZvObjectFactoryACe::IID, false); });
  TTestMultiGrid* g = Build(3);
  ZvSimulateKey('F', ssCtrl);
  ASSERT_EQ(finds->Grids.size(), 1u);
  EXPECT_EQ(finds->Grids[0], g);
  EXPECT_FALSE(g->EditMode()) << "the chord types nothing";
  // An empty table has nothing to find.
  fTable->EmptyTable();
  ZvPump();
  ZvSimulateKey('F', ssCtrl);
  EXPECT_EQ(finds->Grids.size(), 1u);
}

// Without a find dialog in the program the chord says so in a box.
TEST_F(Keys, CtrlFSaysWhereNoFindDialogIsOffered) {
  ZvHeadlessDialogs().Reset();
  Build(3);
  ZvSimulateKey('F', ssCtrl);
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes()[0].Info.Caption, u"Informační sdělení");
  EXPECT_EQ(ZvHeadlessDialogs().Boxes()[0].Info.Text, u"Hledání v seznamu zde není k dispozici.");
}

TEST_F(Keys, TheWheelMovesOnlyInTheActiveWindow) {
  TTestMultiGrid* g = Build(3);
  const TPoint p = g->ClientToScreen(TPoint{50, 50});
  // One notch down is one record, from 3 to 4.
  ZvSimulateMouseWheel(-1, p.X, p.Y);
  EXPECT_EQ(fTable->RecNo(), 4);
  std::unique_ptr<TForm> another = ZclMakeForm(200, 100, clWhite);
  another->SetFocus();
  ZvPump();
  // Without this the last check would prove nothing: the test needs the grid's form to be
  // inactive. The message is then sent straight to the grid, with one notch down (-120) in the
  // high word, and has to be ignored.
  ASSERT_NE(GetActiveWindow(), fForm->Handle());
  g->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(-120) << 16, 0);
  EXPECT_EQ(fTable->RecNo(), 4);
}

}  // namespace

namespace {

using EditCycle = Editing;

TEST_F(EditCycle, ARecordOfAnotherLayoutKeepsTheColumnOfTheSameOrderAndField) {
  TTestMultiGrid* g = NewGrid(8, 360, 240);
  g->BeginLayout();
  AddColumn(g, u"A0", u"Name", 100);
  auto* amount0 = AddColumn(g, u"B0", u"Amount", 80, 0, 0, 1);
  AddColumn(g, u"A1", u"ID", 40, 1);
  auto* amount1 = AddColumn(g, u"B1", u"Amount", 60, 1, 0, 1);
  auto* name1 = AddColumn(g, u"C1", u"Name", 100, 1, 0, 2);
  g->EndLayout();
  // Odd rows show layout 1.
  g->OnLayoutIndexNeeded = [this](TObject*, int& L) { L = fTable->FieldByName(u"ID")->AsInteger() % 2; };
  fTable->RecNoTo(2);
  g->SetFocus();
  ZvPump();
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_TAB);
  ASSERT_EQ(g->GetSelectedColumn(), amount0);
  // Amount has order 1 in both layouts, so the selection passes from B0 to B1.
  ZvSimulateKey(VK_DOWN);
  EXPECT_EQ(fTable->RecNo(), 3);
  EXPECT_EQ(g->GetSelectedColumn(), amount1);
  ZvSimulateKey(VK_TAB);
  ASSERT_EQ(g->GetSelectedColumn(), name1);
  // Back on layout 0: the same order (2) has no column, the same field is
  // no help by order; the column under the point decides.
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(fTable->RecNo(), 2);
  // Which column is chosen is left open; the test asks that some column is selected.
  EXPECT_NE(g->GetSelectedColumn(), nullptr);
  g->OnLayoutIndexNeeded = nullptr;
}

TEST_F(EditCycle, AnEmptyLayoutSelectsNoColumnAndRaisesNothing) {
  TTestMultiGrid* g = NewGrid(8, 360, 240);
  AddColumn(g, u"A", u"Name", 100);
  // The second column goes to layout 2, which leaves layout 1 as a gap without columns between two
  // used ones.
  AddColumn(g, u"B", u"Name", 100, 2);
  // Row 3 takes layout 1, which has no columns.
  g->OnLayoutIndexNeeded = [this](TObject*, int& L) { L = fTable->FieldByName(u"ID")->AsInteger() == 3 ? 1 : 0; };
  fTable->RecNoTo(2);
  g->SetFocus();
  ZvPump();
  ZvSimulateKey(VK_F2);
  ASSERT_TRUE(g->EditMode());
  EXPECT_NO_THROW(ZvSimulateKey(VK_DOWN));
  EXPECT_EQ(fTable->RecNo(), 3);
  EXPECT_EQ(g->GetSelectedColumn(), nullptr);
  // A click into that row keeps the editor's column and raises nothing.
  const TRect r = g->DataRect(g->DisplayRow(g->RowIndex()));
  const TPoint p = g->ClientToScreen(TPoint{r.Left + 5, r.Top + 5});
  EXPECT_NO_THROW(ZvSimulateClick(p.X, p.Y));
  g->OnLayoutIndexNeeded = nullptr;
}

// A table of one memo and one wide memo (and a number, so that its records
// have a fixed part).
class TMemoTable : public TRxMemoryData {
 public:
  // The fields are defined before Open, as the table builds its records from them. It ends on its
  // one record, ready for a grid.
  TMemoTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"N", ftInteger);
    FieldDefs().Add(u"Memo", ftMemo);
    FieldDefs().Add(u"Wide", ftWideMemo);
    Open();
    AppendRecord({Variant(1), Variant(u"m"), Variant(u"w")});
    First();
  }
};

TEST_F(EditCycle, AMemoNeedsAnOnSetTextAWideMemoDoesNot) {
  TTestMultiGrid* g = NewGrid(-1, 360, 240);
  TMemoTable table;
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  g->SetDataSource(&source);
  auto* memo = AddColumn(g, u"M", u"Memo", 100);
  auto* wide = AddColumn(g, u"W", u"Wide", 100, 0, 0, 1);
  g->SetFocus();
  ZvPump();
  ZvSimulateKey(VK_F2);
  ASSERT_EQ(g->GetSelectedColumn(), memo);
  // Edit mode is on, yet the memo column takes no changes until its field has an OnSetText to
  // accept the text. The handler added below turns the answer to true without leaving the record.
  EXPECT_FALSE(g->CanEditModify());
  table.FieldByName(u"Memo")->OnSetText = [](TField* F, const UnicodeString& T) { F->SetAsString(T); };
  EXPECT_TRUE(g->CanEditModify());
  // The edit begun on the memo is dropped before the column changes, so the wide memo is tested
  // from a fresh start.
  table.Cancel();
  g->SetSelectedColumn(wide);
  EXPECT_TRUE(g->CanEditModify());
  ZvSimulateText(u"x");
  ZvSimulateKey(VK_RETURN);
  EXPECT_EQ(table.FieldByName(u"Wide")->AsString(), u"x");
  // The source and the table are locals and end before the grid does, so the grid is detached from
  // them first.
  g->SetDataSource(nullptr);
}

TEST_F(EditCycle, TheEditorsButtonAsksTheColumnAndReportsFailures) {
  TTestMultiGrid* g = Build(2);
  int actions = 0;
  bool allow = false;
  // One flag steers both handlers: while it is false the column forbids the action, and once true
  // the action is allowed and throws, which tests the report of a failure.
  fName->OnAllowUserAction = [&](TZvMultiGridCustomColumn*, bool& A) { A = allow; };
  fName->OnUserActionEvent = [&](TZvMultiGridCustomColumn*) {
    ++actions;
    if (allow) throw Exception(u"Nelze");
  };
  ZvSimulateText(u"abc");
  // A forbidden action stops the click before anything happens: the typed text stays in the editor
  // and the field keeps its old value.
  g->EditButtonClick();
  EXPECT_EQ(actions, 0);
  EXPECT_EQ(Editor(g)->Text(), u"abc");
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Položka 2");
  allow = true;
  // Now the click runs through: the pending "abc" goes into the field, the action is called, and
  // its exception becomes a box. The written text is not taken back by the failure.
  g->EditButtonClick();
  EXPECT_EQ(actions, 1);
  ASSERT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes()[0].Info.Caption, u"Chyba");
  EXPECT_EQ(ZvHeadlessDialogs().Boxes()[0].Info.Text, u"Nelze");
  // The text was written before the action ran.
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"abc");
}

TEST_F(EditCycle, EscapeWithAnOpenListClosesOnlyTheList) {
  TTestMultiGrid* g = Build(2);
  fName->SetKind(ckCombo);
  fName->PickList()->Add(u"Jedna");
  fName->PickList()->Add(u"Dvě");
  ZvSimulateKey(VK_F2);
  ZvSimulateKey(VK_DOWN, ssAlt);
  ASSERT_TRUE(Editor(g)->ListVisible());
  // The open list takes this Escape for itself. Edit mode survives, so a further one is needed to
  // act on the text or to leave the editor.
  ZvSimulateKey(VK_ESCAPE);
  EXPECT_FALSE(Editor(g)->ListVisible());
  EXPECT_TRUE(g->EditMode());
  EXPECT_EQ(fTable->FieldByName(u"Name")->AsString(), u"Položka 2");
}

}  // namespace

namespace {

TEST_F(Editing, TheHighlightReachesTheEditorAndTheNavigatorFaceFollowsTheGrid) {
  TTestMultiGrid* g = Build(2);
  ZvSimulateKey(VK_F2);
  ASSERT_TRUE(Editor(g));
  EXPECT_EQ(ZvSupportedControl(g), Editor(g));
  // A read-only grid has no field to type into, so there is no control to highlight even though
  // the editor was open a moment ago.
  g->SetReadOnly(true);
  EXPECT_EQ(ZvSupportedControl(g), nullptr);
  IZvNavigatorGrid* face = ZvNavigatorGridOf(g);
  ASSERT_TRUE(face);
  // Asking again gives the same pointer, so the face may be compared by address.
  EXPECT_EQ(face, ZvNavigatorGridOf(g));
  EXPECT_EQ(face->GetNavigatorGridComponent(), g);
  TZvMultiGridOptions o = g->Options();
  o.Include(goMultiSelect);
  g->SetOptions(o);
  // The marked record is 4 while the current one is 2; the count of 1 shows that the navigator is
  // told of marks and not of the current row.
  g->SelectedRows()->AddItem(fTable->Mark(4));
  EXPECT_EQ(face->GetMarkedCount(), 1);
}

}  // namespace
