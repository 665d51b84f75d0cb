// Marks, delete and the copy to the clipboard of the multi-line grid, as
// the keys and the confirmations drive them; the table and the clipboard
// are checked afterwards.
#include "Clipbrd.h"
#include "MultiGridSupport.h"
#include "SiteHostFakes.h"
#include "iZvPagingDataSet.h"
#include "iZvSecurity.h"
#include "RecordingWaitBoard.h"
#include "uParams.h"
#include "fConfirm.h"
#include "uZCLLabel.h"
#include "uWaitWin.h"
#include "uZvInfoGridPanel.h"

using sitefakes::TFakeCentralCache;
using sitefakes::TFakeContext;

namespace {

// The copy right of the list: a point that defines the operation, granted
// or not.
class TCopyPoint : public TInterfacedObject, public virtual IZvSecurityPoint {
 public:
  UnicodeString Get_Name() override { return u"Seznamy"; }
  UnicodeString Get_GroupName() override { return u"Systém"; }
  int32_t GetOperationID(const TGUID&) override { return 0; }
};
class TCopyRights : public TInterfacedObject,
                    public virtual IZvSecurityDefinitionManager,
                    public virtual IZvSecurityManager {
 public:
  bool Granted = true;
  IRef<IZvSecurityPoint> GetPoint(const UnicodeString&) override { return MakeObj<TCopyPoint>(); }
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t) override { return Granted; }
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString&) override { return true; }
  bool GetTableAcces(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
};
class TRightsCentral : public TFakeCentralCache {
 public:
  IRef<TCopyRights> Rights = MakeObj<TCopyRights>();
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(Rights.get()); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(Rights.get());
  }
};

class Marking : public MultiGridTest {
 protected:
  TTestMultiGrid* Build(int ARow = 1, bool AMulti = true) {
    TTestMultiGrid* g = NewGrid(12, 360, 240);
    g->BeginLayout();
    AddColumn(g, u"Nazev", u"Name", 120);
    AddColumn(g, u"Castka", u"Amount", 80, 0, 0, 1);
    AddColumn(g, u"Kdy", u"Day", 90, 0, 0, 2);
    g->EndLayout();
    TZvMultiGridOptions o = g->Options();
    if (AMulti) o.Include(goMultiSelect);
    g->SetOptions(o);
    auto central = MakeObj<TRightsCentral>();
    fRights = central->Rights;
    fContext->Shared().Central = central;
    g->OnGetContext = [this](TObject*) { return IRef<IZvContext>(fContext.get()); };
    fTable->RecNoTo(ARow);
    fForm->SetActiveControl(g);
    g->SetFocus();
    ZvPump();
    return g;
  }
  std::vector<int> Marked(TZvMultiGrid* g) {
    std::vector<int> r;
    for (int i = 1; i <= fTable->RecordCount(); ++i)
      if (g->SelectedRows()->IndexOf(fTable->Mark(i)) >= 0) r.push_back(i);
    return r;
  }
  std::vector<TZvHeadlessDialogService::TBoxRecord> Boxes() { return ZvHeadlessDialogs().Boxes(); }
  // Appends the rows of IDs AFrom to 12 to the table read again, the cursor on the first.
  static void Refill(TMultiGridTable* ATable, int AFrom) {
    for (int id = AFrom; id <= 12; ++id) ATable->AppendRecord({Variant(id), Variant(u"Položka " + IntToStr(id))});
    ATable->First();
  }
  IRef<TFakeContext> fContext = MakeObj<TFakeContext>();
  IRef<TCopyRights> fRights;
};

TEST_F(Marking, ShiftArrowsMarkFromTheAnchorAndUndoBackwards) {
  TTestMultiGrid* g = Build(5);
  for (int i = 0; i < 3; ++i) ZvSimulateKey(VK_DOWN, ssShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(fTable->RecNo(), 8);
  ZvSimulateKey(VK_UP, ssShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{5, 6, 7}));
  // Ctrl+Shift+Down inverts the current row and moves; a Shift+Down after
  // it anchors anew at the current row, toggling it first.
  ZvSimulateKey(VK_DOWN, ssShift | ssCtrl);
  EXPECT_EQ(Marked(g), (std::vector<int>{5, 6}));
  ASSERT_EQ(fTable->RecNo(), 8);
  ZvSimulateKey(VK_DOWN, ssShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{5, 6, 8, 9}));
}

TEST_F(Marking, MovesAreClampedToTheData) {
  TTestMultiGrid* g = Build(11);
  g->MoveSelection(true, 10, 2, true, ssShift);
  EXPECT_EQ(fTable->RecNo(), 12);
  EXPECT_EQ(Marked(g), (std::vector<int>{11, 12}));
  g->MoveSelection(false, -40, 2, true, 0);
  EXPECT_EQ(fTable->RecNo(), 1);
}

TEST_F(Marking, BulkOperationsNeedMultiSelect) {
  TTestMultiGrid* g = Build(1, false);
  g->SelectAll();
  g->InvertSelectedRows();
  EXPECT_EQ(g->GetMarkedCount(), 0);
  g->SelectedRows()->AddItem(fTable->Mark(2));
  g->UnselectAll();
  EXPECT_EQ(g->GetMarkedCount(), 1);
}

TEST_F(Marking, InvertingTwiceRestoresTheMarks) {
  TTestMultiGrid* g = Build(4);
  g->InvertSelectedRows();
  EXPECT_EQ(g->GetMarkedCount(), 12);
  EXPECT_EQ(fTable->RecNo(), 4);
  g->InvertSelectedRows();
  EXPECT_EQ(g->GetMarkedCount(), 0);
  g->SelectedRows()->AddItem(fTable->Mark(3));
  g->InvertSelectedRows();
  g->InvertSelectedRows();
  EXPECT_EQ(Marked(g), (std::vector<int>{3}));
  for (int r : {1, 5, 12}) g->SelectedRows()->AddItem(fTable->Mark(r));
  g->InvertSelectedRows();
  EXPECT_EQ(Marked(g), (std::vector<int>{2, 4, 6, 7, 8, 9, 10, 11}));
  g->InvertSelectedRows();
  EXPECT_EQ(Marked(g), (std::vector<int>{1, 3, 5, 12}));
  // Ctrl+A marks all, Ctrl+Shift+A none.
  ZvSimulateKey('A', ssCtrl);
  EXPECT_EQ(g->GetMarkedCount(), 12);
  ZvSimulateKey('A', ssCtrl | ssShift);
  EXPECT_EQ(g->GetMarkedCount(), 0);
}

TEST_F(Marking, AnUnbalancedCloseOfTheBracketFails) {
  TTestMultiGrid* g = Build();
  EXPECT_THROW(g->EndSelectedRowsChange(), Exception);
}

TEST_F(Marking, DeleteAsksAndCountsAsThePluralSays) {
  struct TCase {
    const char* Name;
    int Marks;
    const char16_t* Question;
  } cases[] = {
      {"one", 1, u"Opravdu chcete vymazat 1 označený záznam?"},
      {"three", 3, u"Opravdu chcete vymazat 3 označené záznamy?"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ZvHeadlessDialogs().Reset();
    TTestMultiGrid* g = Build(1);
    for (int i = 0; i < c.Marks; ++i) g->SelectedRows()->AddItem(fTable->Mark(2 + i));
    ZvHeadlessDialogs().SetAnswers({mrYes});
    ZvSimulateKey(VK_DELETE, ssAlt);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0].Info.Text, c.Question);
    EXPECT_EQ(fTable->RecordCount(), 12 - c.Marks);
    EXPECT_EQ(g->GetMarkedCount(), 0);
    EXPECT_TRUE(fTable->Lookup(u"ID", Variant(2), u"ID").IsNull());
    EXPECT_FALSE(fTable->Lookup(u"ID", Variant(1), u"ID").IsNull());
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Marking, DeleteDoesNothingWithoutTheRightSetup) {
  struct TCase {
    const char* Name;
    std::function<void(TTestMultiGrid*)> Setup;
  } cases[] = {
      {"no goAllowDelete",
       [](TTestMultiGrid* g) {
         TZvMultiGridOptions o = g->Options();
         o.Exclude(goAllowDelete);
         g->SetOptions(o);
       }},
      {"read-only grid", [](TTestMultiGrid* g) { g->SetReadOnly(true); }},
      {"unmodifiable table", [this](TTestMultiGrid*) { fTable->Modifiable = false; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ZvHeadlessDialogs().Reset();
    TTestMultiGrid* g = Build(1);
    c.Setup(g);
    ZvHeadlessDialogs().SetAnswers({mrYes});
    g->DoDelete();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(fTable->RecordCount(), 12);
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

TEST_F(Marking, ABatchDeleteInEditStateAbortsBeforeAsking) {
  TTestMultiGrid* g = Build(1);
  g->SelectedRows()->AddItem(fTable->Mark(2));
  fTable->Edit();
  EXPECT_THROW(g->DoDelete(), EAbort);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(fTable->RecordCount(), 12);
}

TEST_F(Marking, AVanishedRowCountsAsDeleted) {
  TTestMultiGrid* g = Build(1);
  g->SelectedRows()->AddItem(fTable->Mark(2));
  g->SelectedRows()->AddItem(fTable->Mark(3));
  // Row 3 goes behind the grid's back.
  fTable->Gone.insert(fTable->Mark(3));
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  EXPECT_EQ(fTable->RecordCount(), 11);
  EXPECT_EQ(g->GetMarkedCount(), 0);
  // The batch reports two deleted rows, and the vanished one was not taken
  // for the row the table stood on.
  bool counted = false;
  for (const auto& b : Boxes()) counted = counted || b.Info.Text.find(u"2") != UnicodeString::npos;
  EXPECT_TRUE(counted);
  EXPECT_FALSE(fTable->Lookup(u"ID", Variant(1), u"ID").IsNull());
}

// Rows marked with Shift+Down, then the table emptied and read again without
// row 1 (another user deleted it): the marks name none of the reloaded rows
// and go with the reload, so the panel counts none and Alt+Delete asks for
// the current row alone, not for two marked rows; No leaves every row.
TEST_F(Marking, MarksKeptOverAReloadDeleteNoOtherRow) {
  TTestMultiGrid* g = Build(2);
  auto* panel = new TZvInfoGridPanel(fForm.get());
  panel->SetParent(fForm.get());
  g->SetInfoGridPanel(panel);
  ZvSimulateKey(VK_DOWN, ssShift);
  ASSERT_EQ(Marked(g), (std::vector<int>{2, 3}));
  ASSERT_EQ(panel->SelectedCount(), 2);
  fTable->DisableControls();
  fTable->EmptyTable();
  Refill(fTable.get(), 2);
  fTable->EnableControls();
  ZvPump();
  EXPECT_TRUE(Marked(g).empty());
  EXPECT_EQ(g->GetMarkedCount(), 0);
  EXPECT_EQ(panel->SelectedCount(), 0);
  ZvHeadlessDialogs().SetAnswers({mrNo});
  ZvSimulateKey(VK_DELETE, ssAlt);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Text, u"Opravdu chcete vymazat aktuální záznam?");
  std::vector<int> left;
  for (fTable->First(); !fTable->Eof(); fTable->Next()) left.push_back(fTable->FieldByName(u"ID")->AsInteger());
  EXPECT_EQ(left, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// A data set that reads page by page keeps its bookmarks valid itself: a
// marked row it calls invalid (on a page not read yet) keeps its mark over
// a change of the data set.
class TPagingTable : public TMultiGridTable, public virtual IZvPagingDataSet {
 public:
  using TMultiGridTable::TMultiGridTable;
};

TEST_F(Marking, APagingDataSetKeepsTheMarksOfRowsItCallsInvalid) {
  TTestMultiGrid* g = Build(1);
  TPagingTable paging(6);
  TDataSource source(nullptr);
  source.SetDataSet(&paging);
  g->SetDataSource(&source);
  g->SelectedRows()->AddItem(paging.Mark(2));
  g->SelectedRows()->AddItem(paging.Mark(5));
  paging.Gone.insert(paging.Mark(5));
  paging.DisableControls();
  paging.EnableControls();
  ZvPump();
  EXPECT_EQ(g->GetMarkedCount(), 2);
  g->SetDataSource(nullptr);
}

// Shift+Down, the table read again, Shift+Down: the range starts at the
// row the cursor stands on after the reload (marked first, as a new range's
// row is) and not at the anchor's former number.
TEST_F(Marking, AShiftRangeAfterAReloadStartsAtTheCurrentRow) {
  struct TCase {
    const char* Name;
    std::function<void(TMultiGridTable*)> Reload;
  } cases[] = {
      {"emptied and refilled with the controls off",
       [](TMultiGridTable* t) {
         t->DisableControls();
         t->EmptyTable();
         Refill(t, 1);
         t->EnableControls();
       }},
      {"closed, opened and refilled",
       [](TMultiGridTable* t) {
         t->Close();
         t->Open();
         Refill(t, 1);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestMultiGrid* g = Build(2);
    ZvSimulateKey(VK_DOWN, ssShift);
    ZvSimulateKey(VK_DOWN, ssShift);
    ASSERT_EQ(Marked(g), (std::vector<int>{2, 3, 4}));
    c.Reload(fTable.get());
    ZvPump();
    ZvSimulateKey(VK_DOWN, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{1, 2}));
    fForm = ZclMakeForm(420, 320, clWhite);
  }
}

// A Shift range goes on from the row it was anchored at after a row above it
// was deleted elsewhere: back up with Shift+Up it unmarks the rows left
// behind down to that row, not to the row that moved up into its number.
TEST_F(Marking, AShiftRangeKeepsItsAnchorRowOverADeletionAbove) {
  TTestMultiGrid* g = Build(5);
  ZvSimulateKey(VK_DOWN, ssShift);
  ZvSimulateKey(VK_DOWN, ssShift);
  ASSERT_EQ(Marked(g), (std::vector<int>{5, 6, 7}));
  // Row 2 goes by another road; rows 5 to 7 are now rows 4 to 6.
  fTable->DisableControls();
  const TBookmark here = fTable->Bookmark();
  fTable->RecNoTo(2);
  fTable->Delete();
  fTable->GotoBookmark(here);
  fTable->EnableControls();
  ZvPump();
  ASSERT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 7);
  ASSERT_EQ(Marked(g), (std::vector<int>{4, 5, 6}));
  ZvSimulateKey(VK_UP, ssShift);
  ZvSimulateKey(VK_UP, ssShift);
  EXPECT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 5);
  EXPECT_EQ(Marked(g), (std::vector<int>{4}));
  ZvSimulateKey(VK_UP, ssShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{3, 4}));
}

// The same over the memory table's own test, which still calls a deleted
// row's bookmark valid: the row the table stays on is not deleted instead.
TEST_F(Marking, ADeletedMemoryRowTakesNoOtherRowWithIt) {
  TTestMultiGrid* g = Build(1);
  g->SelectedRows()->AddItem(fTable->Mark(2));
  g->SelectedRows()->AddItem(fTable->Mark(3));
  fTable->RecNoTo(3);
  fTable->Delete();
  fTable->Gone.clear();
  fTable->RecNoTo(1);
  ZvHeadlessDialogs().SetAnswers({mrYes});
  g->DoDelete();
  std::vector<int> left;
  for (fTable->First(); !fTable->Eof(); fTable->Next()) left.push_back(fTable->FieldByName(u"ID")->AsInteger());
  EXPECT_EQ(left, (std::vector<int>{1, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(g->GetMarkedCount(), 0);
}

// A marked row gone from the memory table, whose own test still calls its
// bookmark valid, then Ctrl+A: every row is marked and no more, so the
// delete question and the count it reports name the rows there are.
TEST_F(Marking, MarkingAllLeavesNoMarkOfAGoneRow) {
  TTestMultiGrid* g = Build(1);
  const TBytes third = fTable->Mark(3);
  fTable->RecNoTo(3);
  fTable->Delete();
  fTable->Gone.clear();
  g->SelectedRows()->AddItem(third);
  ZvSimulateKey('A', ssCtrl);
  EXPECT_EQ(g->GetMarkedCount(), 11);
  ZvHeadlessDialogs().SetAnswers({mrYes});
  ZvSimulateKey(VK_DELETE, ssAlt);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes()[0].Info.Text, u"Opravdu chcete vymazat 11 označených záznamů?");
  EXPECT_EQ(Boxes().back().Info.Text, u"Bylo vymazáno 11 záznamů.");
  EXPECT_EQ(fTable->RecordCount(), 0);
}

TEST_F(Marking, CopyWritesTheTitleAndTheRowsQuotedAndTabbed) {
  TTestMultiGrid* g = Build(1);
  fTable->RecNoTo(2);
  fTable->Edit();
  fTable->FieldByName(u"Name")->SetAsString(u"a\"b");
  fTable->FieldByName(u"Amount")->SetAsFloat(12.5);
  fTable->FieldByName(u"Day")->Clear();
  fTable->Post();
  g->SelectedRows()->AddItem(fTable->Mark(2));
  ZvSimulateKey('C', ssCtrl);
  EXPECT_EQ(Clipboard()->AsText(), u"Nazev\tCastka\tKdy\r\n\"a\"\"b\"\t12,5\r\n");
  (void)g;
}

// A marked row gone from the memory table, whose own test still calls its
// bookmark valid: Ctrl+C copies the marked row still there, and not, in the
// gone row's place, the row the table stood on.
TEST_F(Marking, CopyLeavesOutAMarkedRowThatIsGone) {
  TTestMultiGrid* g = Build(1);
  const TBytes third = fTable->Mark(3);
  g->SelectedRows()->AddItem(fTable->Mark(2));
  fTable->RecNoTo(3);
  fTable->Delete();
  fTable->Gone.clear();
  g->SelectedRows()->AddItem(third);
  fTable->RecNoTo(5);
  ZvSimulateKey('C', ssCtrl);
  EXPECT_EQ(Clipboard()->AsText(), u"Nazev\tCastka\tKdy\r\n\"Položka 2\"\t21\t\"3.1.2024 0:00:00\"\r\n");
  EXPECT_EQ(fTable->FieldByName(u"ID")->AsInteger(), 6);
}

TEST_F(Marking, CtrlCInTheEditorWithMarkedRowsCopiesRowsAndTypesNothing) {
  TTestMultiGrid* g = Build(2);
  g->SelectedRows()->AddItem(fTable->Mark(3));
  ZvSimulateKey(VK_F2);
  ASSERT_TRUE(g->EditMode());
  ASSERT_TRUE(g->GetInplaceEdit()->Focused());
  const UnicodeString before = g->GetInplaceEdit()->Text();
  ZvSimulateKey('C', ssCtrl);
  EXPECT_EQ(g->GetInplaceEdit()->Text(), before);
  EXPECT_EQ(Clipboard()->AsText(), u"Nazev\tCastka\tKdy\r\n\"Položka 3\"\t31,5\t\"4.1.2024 0:00:00\"\r\n");
}

TEST_F(Marking, AMemoWithAQuoteIsCopiedWithTheQuoteDoubled) {
  TTestMultiGrid* g = Build(1);
  TRxMemoryData notes(nullptr);
  notes.FieldDefs().Add(u"N", ftInteger);
  notes.FieldDefs().Add(u"Memo", ftMemo);
  notes.Open();
  notes.AppendRecord({Variant(1), Variant(u"řekl \"ano\"")});
  TDataSource source(nullptr);
  source.SetDataSet(&notes);
  g->SetDataSource(&source);
  g->ClearColums();
  AddColumn(g, u"Poznamka", u"Memo", 120);
  g->SaveSelectedRowsToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), u"Poznamka\r\n\"řekl \"\"ano\"\"\"\r\n");
  g->SetDataSource(nullptr);
}

TEST_F(Marking, TwoColumnsOfOneFieldAreCopiedOnce) {
  TTestMultiGrid* g = Build(1);
  AddColumn(g, u"Nazev2", u"name", 60, 1);
  IRef<TZvMultiGrid::IZvColumnList> cols = TZvMultiGrid::TZvColumnList::New();
  EXPECT_EQ(g->GetTitleForClipboard(cols.get()), u"Nazev\tCastka\tKdy");
  EXPECT_EQ(cols->GetCount(), 3);
}

TEST_F(Marking, ADeniedRightShowsTheBoxAndLeavesTheClipboard) {
  TTestMultiGrid* g = Build(1);
  Clipboard()->SetAsText(u"před");
  fRights->Granted = false;
  g->SaveSelectedRowsToClipboard();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].Info.Caption, u"Neoprávněný přístup");
  EXPECT_EQ(Clipboard()->AsText(), u"před");
  // Without any session the right cannot be asked: nothing is copied.
  g->OnGetContext = nullptr;
  g->SaveSelectedRowsToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), u"před");
}

}  // namespace

namespace {

class IdMarking : public MultiGridTest {
 protected:
  TTestMultiGrid* Build(int ARows = 8) {
    TTestMultiGrid* g = NewItemsGrid(ARows);
    AddColumn(g, u"Id", u"ID", 60);
    AddColumn(g, u"Nazev", u"Name", 120, 0, 0, 1);
    TZvMultiGridOptions o = g->Options();
    o.Include(goMultiSelect);
    g->SetOptions(o);
    return g;
  }
  std::unique_ptr<TZvParameters> Ids(std::initializer_list<const char16_t*> AIds) {
    auto p = std::make_unique<TZvParameters>(u"Ids");
    for (const char16_t* id : AIds) {
      TZvParameter* member = ZvCreateParamFromFieldType(ftWideString, u"ID");
      member->SetAsString(id);
      p->Add(member);
    }
    return p;
  }
  // The marks' counts the wait window showed.
  static std::vector<std::string> ShownCounts(const TRecordingWaitBoard& ABoard) {
    std::vector<std::string> counts;
    for (const std::string& c : ABoard.Calls) {
      const size_t at = c.find("gridu: ");
      if (at != std::string::npos) counts.push_back(c.substr(at + 7, c.find(' ', at + 7) - at - 7));
    }
    return counts;
  }
  std::vector<UnicodeString> Strings(TZvMultiGrid* g, bool ASorted) {
    TStringList list;
    if (ASorted)
      g->FillSortedStringsFromSelectedRows(&list);
    else
      g->FillStringsFromSelectedRows(&list);
    std::vector<UnicodeString> r;
    for (int i = 0; i < list.Count(); ++i) r.push_back(list.Strings(i));
    return r;
  }
};

TEST_F(IdMarking, SelectRowsByParametersAndByText) {
  TTestMultiGrid* g = Build();
  EXPECT_EQ(g->SelectRows(Ids({}).get()), 0);
  EXPECT_EQ(g->GetMarkedCount(), 0);
  EXPECT_EQ(g->SelectRows(Ids({u"R2", u"R5"}).get()), 2);
  EXPECT_EQ(g->SelectRows(Ids({u"R99", u"X"}).get()), 2);
  // Empty items between identifiers are skipped.
  EXPECT_EQ(g->SelectRows(u"R7;;R8"), 4);
  EXPECT_EQ(Strings(g, true), (std::vector<UnicodeString>{u"R2", u"R5", u"R7", u"R8"}));
  EXPECT_EQ(g->UnSelectRows(Ids({u"R5", u"R99"}).get()), 3);
  EXPECT_EQ(g->UnSelectRows(nullptr), 0);
  EXPECT_EQ(g->SelectRows(static_cast<TZvParameters*>(nullptr)), 8);
}

// Rows marked before and identifiers named twice are one mark each; the
// count shown while marking or unmarking is the marks' count at that row.
TEST_F(IdMarking, MarkingAndUnmarkingCountEachRowOnce) {
  const IRef<IZvWaitBoard> before = ZvWaitWinManager().Board();
  auto board = MakeObj<TRecordingWaitBoard>();
  ZvWaitWinSetBoard(IRef<IZvWaitBoard>(board.get()));
  TTestMultiGrid* g = Build(250);
  EXPECT_EQ(g->SelectRows(u"R7;R7;R8;R8;R9"), 3);
  UnicodeString first;
  for (int i = 1; i <= 150; i += 3) first += u"R" + IntToStr(i) + u";";
  EXPECT_EQ(g->SelectRows(first), 52);  // R7 was marked
  board->Calls.clear();
  EXPECT_EQ(g->SelectRows(static_cast<TZvParameters*>(nullptr)), 250);
  ZvWaitWinUpdate();
  const std::vector<std::string> counts = ShownCounts(*board);
  // 52 marked: 36 of the first 100 rows, 16 of the next 100.
  EXPECT_EQ(counts, (std::vector<std::string>{"52", "116", "200"}));
  std::vector<UnicodeString> all = Strings(g, true);
  EXPECT_EQ(all.size(), 250u);
  EXPECT_EQ(std::set<UnicodeString>(all.begin(), all.end()).size(), 250u);
  // Unmarking counts down the same way: a row named twice goes once.
  board->Calls.clear();
  std::unique_ptr<TZvParameters> off = Ids({u"R1", u"nope"});
  for (int i = 1; i <= 249; ++i) off->NewFromDataType(dtString, u"")->SetAsString(u"R" + IntToStr(i));
  EXPECT_EQ(g->UnSelectRows(off.get()), 1);
  ZvWaitWinUpdate();
  EXPECT_EQ(ShownCounts(*board), (std::vector<std::string>{"249", "151", "51"}));
  EXPECT_EQ(Strings(g, true), (std::vector<UnicodeString>{u"R250"}));
  ZvWaitWinSetBoard(before);
}

// The walk of the data set (a filtered data set's road): inverting, marking
// the named rows, marking all; the count shown at each hundredth row.
TEST_F(IdMarking, TheWalkInvertsAndMarksWithTheCountsOfEachRow) {
  const IRef<IZvWaitBoard> before = ZvWaitWinManager().Board();
  auto board = MakeObj<TRecordingWaitBoard>();
  ZvWaitWinSetBoard(IRef<IZvWaitBoard>(board.get()));
  TTestMultiGrid* g = Build(250);
  UnicodeString some;
  for (int i = 1; i <= 150; i += 3) some += u"R" + IntToStr(i) + u";";
  ASSERT_EQ(g->SelectRows(some), 50);
  board->Calls.clear();
  EXPECT_EQ(g->SelectRowsInCommonDataSet(true, nullptr), 200);
  ZvWaitWinUpdate();
  // After 100 rows: 34 of them were marked and go, 66 come.
  EXPECT_EQ(ShownCounts(*board), (std::vector<std::string>{"82", "150"}));
  std::vector<UnicodeString> marked = Strings(g, true);
  EXPECT_EQ(marked.size(), 200u);
  EXPECT_EQ(std::count(marked.begin(), marked.end(), u"R1"), 0);
  EXPECT_EQ(std::count(marked.begin(), marked.end(), u"R2"), 1);
  const std::vector<UnicodeString> named{u"R1", u"R3", u"nope", u"R1"};
  EXPECT_EQ(g->SelectRowsInCommonDataSet(false, &named), 201);  // R3 was marked
  EXPECT_EQ(g->SelectRowsInCommonDataSet(false, nullptr), 250);
  EXPECT_EQ(g->SelectRowsInCommonDataSet(true, nullptr), 0);
  ZvWaitWinSetBoard(before);
}

TEST_F(IdMarking, WithNothingMarkedTheQueriesGiveTheCurrentRow) {
  TTestMultiGrid* g = Build();
  fItems->First();
  fItems->MoveBy(2);
  EXPECT_EQ(Strings(g, false), (std::vector<UnicodeString>{u"R3"}));
  TStringList list;
  g->FillListFromSelectedRows(&list, false);
  EXPECT_EQ(list.Count(), 0);
  g->FillListFromSelectedRows(&list, true);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Strings(0), u"R3");
}

TEST_F(IdMarking, TheWaitWindowCountsEveryHundredAndStopsWhenTheTableRaises) {
  // The board is the process's: the one found is put back at the end, for
  // the tests after this one (the board exchange's among them).
  const IRef<IZvWaitBoard> before = ZvWaitWinManager().Board();
  auto board = MakeObj<TRecordingWaitBoard>();
  ZvWaitWinSetBoard(IRef<IZvWaitBoard>(board.get()));
  TTestMultiGrid* g = Build(250);
  g->SelectRows(static_cast<TZvParameters*>(nullptr));
  ZvWaitWinUpdate();
  const std::vector<std::string> counts = ShownCounts(*board);
  EXPECT_EQ(counts, (std::vector<std::string>{"0", "100", "200"}));
  EXPECT_EQ(g->GetMarkedCount(), 250);
  // A walk the table breaks off: the window stops, the controls come back.
  g->UnSelectRows(nullptr);
  int scrolls = 0;
  fItems->BeforeScroll = [&](TDataSet*) {
    if (++scrolls == 120) throw Exception(u"Čtení selhalo");
  };
  EXPECT_THROW(g->SelectRowsInCommonDataSet(false, nullptr), Exception);
  EXPECT_TRUE(ZvWaitWinManager().HidePending() || !ZvWaitWinManager().Shown());
  EXPECT_FALSE(fItems->ControlsDisabled());
  fItems->BeforeScroll = nullptr;
  ZvWaitWinSetBoard(before);
}

}  // namespace

namespace {

class BatchDelete : public MultiGridTest {
 protected:
  void SetUp() override {
    MultiGridTest::SetUp();
    ZvSetModalHook(ZvResultFormHook(Results));
  }
  void TearDown() override {
    fForm.reset();
    fSrc.reset();
    fData.reset();
    MultiGridTest::TearDown();
  }
  TTestMultiGrid* Build(int ARows, std::set<int> ASoft) {
    TTestMultiGrid* g = NewGrid(-1);
    fData = std::make_unique<TDeletableSet>(ARows, ASoft);
    fData->Open();
    fSrc = std::make_unique<TDataSource>(nullptr);
    fSrc->SetDataSet(fData.get());
    g->SetDataSource(fSrc.get());
    AddColumn(g, u"Id", u"ID", 60);
    TZvMultiGridOptions o = g->Options();
    o.Include(goMultiSelect);
    g->SetOptions(o);
    ZvPump();
    return g;
  }
  std::unique_ptr<TDeletableSet> fData;
  std::unique_ptr<TDataSource> fSrc;
  std::vector<std::pair<UnicodeString, UnicodeString>> Results;
};

TEST_F(BatchDelete, CancelOnARowStopsTheBatchAndTheCountSaysSo) {
  TTestMultiGrid* g = Build(5, {1, 2, 3, 4, 5});
  for (int r : {1, 2, 3, 4}) g->SelectedRows()->AddItem(fData->Mark(r));
  // Yes to the batch, Yes to the first two rows' questions, Cancel to the third.
  ZvHeadlessDialogs().SetAnswers({mrYes, mrYes, mrYes, mrCancel});
  g->DoDelete();
  // The batch goes in the marks' order; two rows went, both marked ones.
  ASSERT_EQ(fData->Deleted.size(), 2u);
  for (const UnicodeString& id : fData->Deleted) EXPECT_NE(id, u"R5");
  EXPECT_EQ(fData->RecordCount(), 3);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_GE(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].Info.Text, u"Opravdu chcete vymazat 4 označené záznamy?");
  EXPECT_EQ(boxes[1].Info.Text, u"Záznam je použit.\r\nChcete záznam přesto smazat?");
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].first, u"Upozornění");
  EXPECT_EQ(Results[0].second, u"Počet smazaných záznamů: 2");
  // The rows not reached stay marked; the data set's question is its own again.
  EXPECT_EQ(g->GetMarkedCount(), 2);
  EXPECT_FALSE(fData->OnValidateDelete);
}

}  // namespace

namespace {

// Rows marked with the keys over data items, one of them deleted by another
// road: its mark goes at once. The panel and the batch's question count the
// rows still there, the marks handed out name them, and the batch deletes
// just them and counts just them.
TEST_F(BatchDelete, AMarkedRowDeletedElsewhereIsNeitherCountedNorActedOn) {
  TTestMultiGrid* g = Build(8, {});
  auto* panel = new TZvInfoGridPanel(fForm.get());
  panel->SetParent(fForm.get());
  g->SetInfoGridPanel(panel);
  fForm->SetActiveControl(g);
  g->SetFocus();
  fData->First();
  fData->MoveBy(1);
  ZvPump();
  ZvSimulateKey(VK_DOWN, ssShift);
  ZvSimulateKey(VK_DOWN, ssShift);
  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_INSERT);
  ASSERT_EQ(g->GetMarkedCount(), 4);
  // R3 goes through the data set itself.
  fData->First();
  fData->MoveBy(2);
  ASSERT_EQ(fData->FieldByName(u"ID")->AsString(), u"R3");
  fData->Delete();
  ZvPump();
  EXPECT_EQ(g->GetMarkedCount(), 3);
  EXPECT_EQ(panel->SelectedCount(), 3);
  TStringList ids;
  g->FillSortedStringsFromSelectedRows(&ids);
  EXPECT_EQ(ids.Text(), u"R2\r\nR4\r\nR6\r\n");
  // Insert on R4 unmarks it, found among the marks left.
  fData->First();
  fData->MoveBy(2);
  ASSERT_EQ(fData->FieldByName(u"ID")->AsString(), u"R4");
  ZvSimulateKey(VK_INSERT);
  EXPECT_EQ(g->GetMarkedCount(), 2);
  fData->Deleted.clear();
  ZvHeadlessDialogs().SetAnswers({mrYes});
  ZvSimulateKey(VK_DELETE, ssAlt);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].Info.Text, u"Opravdu chcete vymazat 2 označené záznamy?");
  std::vector<UnicodeString> deleted = fData->Deleted;
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (std::vector<UnicodeString>{u"R2", u"R6"}));
  EXPECT_EQ(boxes.back().Info.Text, u"Byly vymazány 2 záznamy.");
  EXPECT_EQ(g->GetMarkedCount(), 0);
}

}  // namespace
