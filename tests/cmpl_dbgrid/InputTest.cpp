// Keys and the mouse over the framework grid: the key table, the Shift and
// Ctrl+Shift selections over the four kinds of data set, appending past
// the last row, Shift+click, the hot title cell, sorting by a title click
// with the sort markers, the title menu's right click and the framework's
// title-click message.
#include "Clock.h"
#include "ZRLMessageBox.h"
#include "DataItemsSet.h"
#include "ZvDBGridFixture.h"
#include "iGridFindDialog.h"
#include "iZCLDialogs.h"
#include "iZRLDataSetSorter.h"
#include "ObjectSpaceSupport.h"
#include "uBusinessStructure.h"
#include "uCustomObjectDataSet.h"
#include "uZRLDataSetSorter.h"
#include "uZvLabel.h"

namespace {

// A data set with a sorter: it sorts the fields it is told it can, records
// every crate and remembers the last one as its sorting.
template <class TBase>
class TWithSorter : public TBase, public virtual IZRLDataSetSort {
 public:
  using TBase::TBase;
  bool SortData(const IRef<IZRLFieldsSortCrate>& ACrate) override {
    for (int i = 0; i < ACrate->GetCount(); ++i) {
      IRef<IZRLFldSortProps> p = ACrate->GetItems(i);
      Crates.push_back({p->GetName(), p->GetSortingType(), p->GetTitle()});
    }
    if (Refuse) return false;
    Current = ACrate;
    if (OnSort) OnSort();
    return true;
  }
  bool SortByField(const UnicodeString&, TZRLDatasetSorting) override { return false; }
  bool CanSortField(const UnicodeString& AFieldName) override { return Sortable.count(AFieldName) > 0; }
  int GetSortingItemsCount() override { return Current ? Current->GetCount() : 0; }
  IRef<IZRLFldSortProps> GetSortingItems(int AIndex) override { return Current->GetItems(AIndex); }
  TNotifyEvent GetOnAfterSort() override { return {}; }
  void SetOnAfterSort(const TNotifyEvent&) override {}
  // Sorted by these fields and directions.
  void SortedBy(std::vector<std::pair<UnicodeString, TZRLDatasetSorting>> AItems) {
    Current = TZRLFieldsSortCrate::New();
    for (auto& [name, type] : AItems) Current->Add(name, type, name);
  }
  struct TCrate {
    UnicodeString Name;
    TZRLDatasetSorting Type;
    UnicodeString Title;
    bool operator==(const TCrate&) const = default;
  };
  std::vector<TCrate> Crates;
  std::set<UnicodeString> Sortable{u"ID", u"Name"};
  bool Refuse = false;
  std::function<void()> OnSort;
  IRef<IZRLFieldsSortCrate> Current;
};
using TSortedTable = TWithSorter<TGridTable>;

// The dummy object of a class with one business key, "Firma", whose
// expression is FIRM_NAME.
class TKeyedDummy : public TZvBusinessObjectStub, public virtual IZvBusinessKeys {
 public:
  TKeyedDummy() {
    TZvBusinessKeyDescRecord k;
    k.fName = u"Firma";
    k.fDisplayName = u"Firma";
    k.fExpression = u"FIRM_NAME";
    k.fSQL = u"FIRM_NAME";
    Structure->RegisterKey(k);
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvBusinessKeys)
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  int32_t GetKeysCount() override { return Structure->GetKeyCount(); }
  void GetKeyNames(TStrings*) override {}
  IRef<IZvKeysStructure> GetKeyDescriptions(TStrings*) override { return IRef<IZvKeysStructure>(Structure); }
  void GetKeys(TStrings*, TZvParameters*) override {}
  void GetKeyValues(TZvParameters*) override {}
  IRef<TZvStructure> Structure = MakeObj<TZvStructure>();
};

inline constexpr TGUID kKeyedClass{0x5EED0001, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

class TKeyedSpace : public TGridObjectSpace {
 public:
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override {
    Asked.push_back(AClsid);
    return IRef<IZvBusinessObject>(Dummy);
  }
  IRef<TKeyedDummy> Dummy = MakeObj<TKeyedDummy>();
  std::vector<TGUID> Asked;
};

// An object data set of that class (never opened: only its class and its
// sorter are asked).
class TKeyedRows : public TWithSorter<TZvCustomObjectDataSet> {
 public:
  TKeyedRows() : TWithSorter<TZvCustomObjectDataSet>(nullptr) {}
  ~TKeyedRows() override {
    Destroying();
    Close();
  }
  TGUID GetBusinessObjectCLSID() override { return kKeyedClass; }
  IRef<IZvCustomDataCollection> CreateCollection() override {
    return IRef<IZvCustomDataCollection>(MakeObj<TZvDataCollection>(this));
  }
  TZvDataItem* CreateDataItem() override { return nullptr; }
  void AddItem(TZvDataItem* AItem, bool) override { Collection()->AddItem(AItem); }
};

// The find dialog's double: what it was asked.
class TFindDialog : public TInterfacedObject, public virtual IZvGridFindDialog {
 public:
  void ExecuteDBGridFindDialog(const IRef<IZvContext>&, TObject* AGrid, const UnicodeString& AAddFields) override {
    Calls.push_back({AGrid, AAddFields});
  }
  void ExecuteMultiGridFindDialog(TObject*) override {}
  std::vector<std::pair<TObject*, UnicodeString>> Calls;
};

class TInputServices : public TGridServices {
 public:
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    if (AClassID == CLSID_ZvGridFindDialog) return IRef<IInterface>(static_cast<IZvGridFindDialog*>(Find.get()));
    return TGridServices::CreateObject(AClassID);
  }
  IRef<TFindDialog> Find = MakeObj<TFindDialog>();
};

// The grid with its title click reachable.
class TInputGrid : public TTestZvDBGrid {
 public:
  explicit TInputGrid(TComponent* AOwner) : TTestZvDBGrid(AOwner) {}
  using TZvDBGrid::TitleClick;
};

enum TKind { kTable, kUnsequencedTable, kItems, kFilteredItems };
const char* KindName(TKind k) {
  static const char* names[] = {"in-memory table", "unsequenced table", "framework data set",
                                "filtered framework data set"};
  return names[k];
}

class ZvDBGridInputTest : public ZvDBGridTest {
 protected:
  void SetUp() override {
    ZvDBGridTest::SetUp();
    Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Mine.get()));
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook(&ZvScriptedModalHook);
  }
  void TearDown() override {
    fForm.reset();
    fSrc.reset();
    fSet.reset();
    ZvHeadlessDialogs().Reset();
    ZvDBGridTest::TearDown();
  }
  // A marking grid over ARows rows of the kind, on the first row.
  TInputGrid* Grid(TKind AKind, int ARows = 10, int W = 400, int H = 300) {
    auto* g = new TInputGrid(fForm.get());
    g->SetName(u"grid" + IntToStr(++fCount));
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, W, H);
    fSrc.reset();
    switch (AKind) {
      case kTable: fSet = std::make_unique<TSortedTable>(ARows); break;
      case kUnsequencedTable: fSet = std::make_unique<TUnsequencedTable>(ARows); break;
      case kItems:
      case kFilteredItems: {
        auto items = std::make_unique<TTestItemsSet>(ARows);
        if (AKind == kFilteredItems) {
          items->SetOnFilterRecord([](TDataSet*, bool& Accept) { Accept = true; });
          items->SetFiltered(true);
        }
        items->Open();
        fSet = std::move(items);
        break;
      }
    }
    fMarks.clear();
    for (int i = 1; i <= ARows; ++i)
      fMarks.push_back(AKind >= kItems ? static_cast<TTestItemsSet*>(fSet.get())->Mark(i)
                                       : static_cast<TGridTable*>(fSet.get())->Mark(i));
    fSet->First();
    fSrc = std::make_unique<TDataSource>(nullptr);
    fSrc->SetDataSet(fSet.get());
    g->SetDataSource(fSrc.get());
    g->SetMultiSelect(true);
    ZvPump();
    return g;
  }
  TSortedTable* Sorted() { return static_cast<TSortedTable*>(fSet.get()); }
  void Key(TZvDBGrid* G, uint16_t AKey, TShiftState AShift = 0) {
    G->KeyDown(AKey, AShift);
    ZvPump();
  }
  // The marked rows' numbers, ascending.
  std::vector<int> Marked(TZvDBGrid* G) {
    std::vector<int> r;
    for (size_t i = 0; i < fMarks.size(); ++i)
      if (G->SelectedRows()->Contains(fMarks[i])) r.push_back(static_cast<int>(i) + 1);
    return r;
  }
  void MarkRows(TZvDBGrid* G, std::vector<int> ARows) {
    for (int r : ARows) G->SelectedRows()->SetSelected(fMarks[r - 1], true);
  }
  void GoTo(int ARow) {
    fSet->First();
    fSet->MoveBy(ARow - 1);
    ZvPump();
  }
  // Three titled columns: "Číslo" (ID), "Název" (Name), "Částka" (Amount).
  void ThreeColumns(TZvDBGrid* G) {
    const char16_t* fields[] = {u"ID", u"Name", u"Amount"};
    const char16_t* captions[] = {u"Číslo", u"Název", u"Částka"};
    for (int i = 0; i < 3; ++i) {
      TColumn* c = G->Columns()->Add();
      c->SetFieldName(fields[i]);
      c->Title()->SetCaption(captions[i]);
    }
    ZvPump();
  }
  // A press and release at a client point, spaced from the last press so
  // that no two make a double click.
  void Click(TZvDBGrid* G, TPoint AAt, TMouseButton AButton = mbLeft, TShiftState AShift = 0) {
    fClock.Advance(2000);
    const TPoint p = G->ClientToScreen(AAt);
    ZvSimulateMouseDown(AButton, p.X, p.Y, AShift);
    ZvSimulateMouseUp(AButton, p.X, p.Y, AShift);
    ZvPump();
  }
  TPoint Centre(TZvDBGrid* G, int ACol, int ARow) {
    const TRect r = G->GridCellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  IRef<TInputServices> Mine = MakeObj<TInputServices>();
  std::unique_ptr<TDataSet> fSet;
  std::unique_ptr<TDataSource> fSrc;
  std::vector<TBytes> fMarks;
  TManualClock fClock;
  int fCount = 0;
};

// The info panel follows the current record however it moves: a click on
// a row of a data set of either kind, and a move of the data set itself
// (a navigator's, the program's).
TEST_F(ZvDBGridInputTest, TheInfoPanelShowsTheRecordClickedOrMovedTo) {
  for (TKind kind : {kTable, kItems}) {
    SCOPED_TRACE(KindName(kind));
    TZvDBGrid* g = Grid(kind);
    auto* panel = new TZvInfoGridPanel(fForm.get());
    panel->SetParent(fForm.get());
    g->SetInfoGridPanel(panel);
    auto shown = [&] {
      ZvPump();
      return StringToUTF8(panel->ActualLabel()->Caption() + panel->DividerLabel()->Caption() +
                          panel->AllLabel()->Caption());
    };
    Click(g, Centre(g, 1, 4));
    ASSERT_EQ(fSet->RecNo(), 4);
    EXPECT_EQ(shown(), "4 z 10 ");
    Click(g, Centre(g, 1, 2), mbLeft, ssCtrl);
    EXPECT_EQ(shown(), "2 z 10 ");
    fSet->Next();
    EXPECT_EQ(shown(), "3 z 10 ");
    delete panel;
    delete g;
  }
}

TEST_F(ZvDBGridInputTest, ShiftSelectionsOverEveryKindOfDataSet) {
  for (TKind kind : {kTable, kUnsequencedTable, kItems, kFilteredItems}) {
    SCOPED_TRACE(KindName(kind));
    TZvDBGrid* g = Grid(kind);
    // A framework data set says it is sequenced also while it filters.
    ASSERT_EQ(g->IsDataSetSequenced(), kind != kUnsequencedTable);
    GoTo(3);
    Key(g, VK_DOWN, ssShift);
    Key(g, VK_DOWN, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{3, 4, 5}));
    // Back to the anchor: the rows left lose their marks.
    Key(g, VK_UP, ssShift);
    Key(g, VK_UP, ssShift);
    EXPECT_EQ(Marked(g), std::vector<int>{3});
    EXPECT_EQ(fSet->RecNo(), 3);
    // At the anchor the selection takes the new direction.
    Key(g, VK_UP, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3}));
    // A selection that starts on a marked row unmarks what it passes.
    Key(g, VK_DOWN);
    MarkRows(g, {4, 5, 6, 7});
    GoTo(4);
    Key(g, VK_DOWN, ssShift);
    Key(g, VK_DOWN, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3, 7}));
    // Shift+End runs to the last row (a plain move first: a move of the
    // data set outside the grid does not end the Shift selection).
    GoTo(7);
    Key(g, VK_DOWN);
    Key(g, VK_END, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3, 7, 8, 9, 10}));
    EXPECT_EQ(fSet->RecNo(), 10);
    // Insert toggles the row and goes down; so does Ctrl+Shift+Down.
    GoTo(6);
    Key(g, VK_DOWN);
    Key(g, VK_INSERT);
    EXPECT_EQ(fSet->RecNo(), 8);
    Key(g, VK_DOWN, ssCtrl | ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3, 9, 10}));
    EXPECT_EQ(fSet->RecNo(), 9);
    delete g;
  }
}

// Keys typed at the focused grid, through the message pump.
TEST_F(ZvDBGridInputTest, AShiftSelectionStartsAnewWhereTheRowWasMovedFromOutside) {
  for (TKind kind : {kTable, kUnsequencedTable, kItems, kFilteredItems}) {
    SCOPED_TRACE(KindName(kind));
    TZvDBGrid* g = Grid(kind);
    g->SetFocus();
    auto type = [&](uint16_t AKey, TShiftState AShift) {
      ZvSimulateKey(AKey, AShift);
      ZvPump();
    };
    GoTo(3);
    type(VK_DOWN, ssShift);
    type(VK_DOWN, ssShift);
    ASSERT_EQ(Marked(g), (std::vector<int>{3, 4, 5}));
    // The program moves the row; the next Shift move anchors there.
    GoTo(8);
    type(VK_UP, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{3, 4, 5, 7, 8}));
    EXPECT_EQ(fSet->RecNo(), 7);
    // Undisturbed, the new selection goes on from its own anchor.
    type(VK_DOWN, ssShift);
    type(VK_DOWN, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{3, 4, 5, 8, 9}));
    delete g;
  }
}

// A row above a Shift selection deleted by another road, the cursor left
// where the selection ended: the selection goes on from the row it was
// anchored at, so back up it unmarks what it leaves down to that row, not
// down to the row that moved up into the anchor's number.
TEST_F(ZvDBGridInputTest, AShiftSelectionKeepsItsAnchorRowOverADeletionAbove) {
  // Over data items the anchor is its item; the memory table walks by number.
  TZvDBGrid* g = Grid(kTable);
  GoTo(3);
  Key(g, VK_DOWN, ssShift);
  Key(g, VK_DOWN, ssShift);
  ASSERT_EQ(Marked(g), (std::vector<int>{3, 4, 5}));
  const TBookmark here = fSet->Bookmark();
  fSet->First();
  fSet->Delete();
  fSet->GotoBookmark(here);
  ZvPump();
  ASSERT_EQ(fSet->RecNo(), 4);
  Key(g, VK_UP, ssShift);
  Key(g, VK_UP, ssShift);
  EXPECT_EQ(Marked(g), std::vector<int>{3});
  EXPECT_EQ(fSet->RecNo(), 2);
  Key(g, VK_UP, ssShift);
  EXPECT_EQ(Marked(g), (std::vector<int>{2, 3}));
  delete g;
}

TEST_F(ZvDBGridInputTest, ShiftPageDownMarksAPageAndCtrlShiftTogglesIt) {
  for (TKind kind : {kTable, kUnsequencedTable, kItems}) {
    SCOPED_TRACE(KindName(kind));
    TZvDBGrid* g = Grid(kind, 40);
    const int page = g->VisibleRowCount();
    ASSERT_GT(page, 2);
    Key(g, VK_NEXT, ssShift);
    std::vector<int> first;
    for (int i = 1; i <= page + 1; ++i) first.push_back(i);
    EXPECT_EQ(Marked(g), first);
    EXPECT_EQ(fSet->RecNo(), page + 1);
    Key(g, VK_PRIOR, ssShift);
    EXPECT_EQ(Marked(g), std::vector<int>{1});
    // A plain PgDn moves a page and marks nothing.
    Key(g, VK_NEXT);
    EXPECT_EQ(fSet->RecNo(), page + 1);
    EXPECT_EQ(Marked(g), std::vector<int>{1});
    // End and Home go to the ends.
    Key(g, VK_END);
    EXPECT_EQ(fSet->RecNo(), 40);
    Key(g, VK_HOME);
    EXPECT_EQ(fSet->RecNo(), 1);
    EXPECT_EQ(Marked(g), std::vector<int>{1});
    delete g;
  }
}

TEST_F(ZvDBGridInputTest, TheKeyTableConsumesOrPassesOn) {
  TZvDBGrid* g = Grid(kTable);
  int asked = 0, downs = 0;
  // The base asks again whether it takes a key: two asks mean the key
  // reached it.
  g->OnAcceptKey = [&](uint16_t, TShiftState, bool&) { ++asked; };
  g->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++downs; };
  struct {
    uint16_t Key;
    TShiftState Shift;
    bool ReachesTheBase;
  } const cases[] = {
      {'X', 0, true},
      {VK_TAB, 0, true},
      {'A', ssCtrl, false},
      {VK_LEFT, 0, false},  // rows are highlighted whole: the grid scrolls
      {VK_RIGHT, ssCtrl, false},
      {VK_INSERT, ssShift | ssAlt, false},
      {VK_DELETE, ssShift | ssCtrl, false},
      {VK_UP, ssAlt, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << " shift " << int(c.Shift));
    asked = downs = 0;
    Key(g, c.Key, c.Shift);
    EXPECT_EQ(asked, c.ReachesTheBase ? 2 : 1);
    EXPECT_EQ(downs, 1) << "OnKeyDown fires once";
  }
  EXPECT_EQ(fSet->RecordCount(), 10) << "Shift+Ctrl+Delete deleted nothing";
  EXPECT_EQ(fSet->State(), dsBrowse) << "Shift+Alt+Insert inserted nothing";

  // Marking all and none: only with MultiSelect, the keys consumed anyway.
  g->SetMultiSelect(false);
  uint16_t k = 'A';
  EXPECT_FALSE(g->KeyDownSequenced(k, ssCtrl));
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
  g->SetMultiSelect(true);
  Key(g, 'A', ssCtrl);
  EXPECT_EQ(g->SelectedRows()->Count(), 10);
  Key(g, 'A', ssCtrl | ssShift);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);
  Key(g, VK_INSERT, ssCtrl);
  EXPECT_EQ(g->SelectedRows()->Count(), 10);
  Key(g, VK_DELETE, ssCtrl);
  EXPECT_EQ(g->SelectedRows()->Count(), 0);

  // Alt+Insert inserts unless the grid is read-only.
  g->SetReadOnly(true);
  Key(g, VK_INSERT, ssAlt);
  EXPECT_EQ(fSet->State(), dsBrowse);
  g->SetReadOnly(false);
  Key(g, VK_INSERT, ssAlt);
  EXPECT_EQ(fSet->State(), dsInsert);
  fSet->Cancel();

  // An inactive link: only OnKeyDown.
  fSet->Close();
  asked = downs = 0;
  Key(g, VK_DOWN);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(downs, 1);
}

TEST_F(ZvDBGridInputTest, AKeyIsHandledInsideItsProfiledScopeAlsoWhenItRaises) {
  IRef<TGridProfilers> profilers = MakeObj<TGridProfilers>();
  Internals->RegisterExtension(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(profilers.get()));
  TZvDBGrid* g = Grid(kTable);
  g->OnKeyDown = [](TObject*, uint16_t&, TShiftState) { throw Exception(u"handler"); };
  EXPECT_THROW(Key(g, VK_DOWN), Exception);
  const UnicodeString cls = g->ClassName();
  EXPECT_EQ(profilers->Profiler->Calls,
            (std::vector<UnicodeString>{u"Enter " + cls + u" KeyDown", u"Exit " + cls + u" KeyDown"}));
  Internals->UnregisterExtension(IZvProfilerACe::IID, false);
}

TEST_F(ZvDBGridInputTest, CtrlFOpensTheFindDialogOnlyOverARecord) {
  TZvDBGrid* g = Grid(kTable, 0);
  g->OnGetAdditionalFieldsForFindDialog = [](TObject*, UnicodeString& AFields) { AFields = u"Amount"; };
  uint16_t k = 'F';
  EXPECT_TRUE(g->KeyDownSequenced(k, ssCtrl)) << "the key goes on";
  EXPECT_TRUE(Mine->Find->Calls.empty()) << "no dialog over an empty data set";
  fSet->AppendRecord({Variant(1), Variant(u"one"), Variant(100)});
  EXPECT_TRUE(g->KeyDownSequenced(k, ssCtrl));
  ASSERT_EQ(Mine->Find->Calls.size(), 1u);
  EXPECT_EQ(Mine->Find->Calls[0].first, g);
  EXPECT_EQ(Mine->Find->Calls[0].second, u"Amount");
}

TEST_F(ZvDBGridInputTest, DownPastTheLastRowAppendsAndUpDropsTheUntouchedRow) {
  for (bool editing : {true, false}) {
    SCOPED_TRACE(editing);
    TZvDBGrid* g = Grid(kTable, 3);
    TDBGridOptions o = g->Options();
    // Editing needs cells: rows selected whole take no editor.
    o.Exclude(dgRowSelect);
    if (editing) o.Include(dgEditing);
    g->SetOptions(o);
    GoTo(3);
    Key(g, VK_DOWN);
    EXPECT_EQ(fSet->State(), editing ? dsInsert : dsBrowse);
    Key(g, VK_DOWN);
    EXPECT_EQ(fSet->State(), editing ? dsInsert : dsBrowse) << "the appended row stays the only one";
    // Up drops the appended row (back on the last one), else moves up.
    Key(g, VK_UP);
    EXPECT_EQ(fSet->State(), dsBrowse);
    EXPECT_EQ(fSet->RecordCount(), 3);
    EXPECT_EQ(fSet->RecNo(), editing ? 3 : 2);
    delete g;
  }
}

TEST_F(ZvDBGridInputTest, AShiftClickGoesOnWithTheShiftSelection) {
  for (TKind kind : {kItems, kFilteredItems}) {
    SCOPED_TRACE(KindName(kind));
    TZvDBGrid* g = Grid(kind);
    GoTo(2);
    Key(g, VK_DOWN, ssShift);
    Click(g, Centre(g, 1, 5), mbLeft, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(fSet->RecNo(), 5);
    // A plain click sets a new anchor for the next Shift+click.
    Click(g, Centre(g, 1, 7));
    EXPECT_EQ(fSet->RecNo(), 7);
    Click(g, Centre(g, 1, 8), mbLeft, ssShift);
    EXPECT_EQ(Marked(g), (std::vector<int>{2, 3, 4, 5, 7, 8}));
    EXPECT_EQ(g->MouseCoordinates.Y, Centre(g, 1, 8).Y);
    // A press on a title or below the rows goes to no row.
    Click(g, Centre(g, 1, 0));
    Click(g, {50, g->ClientHeight() - 3});
    EXPECT_EQ(fSet->RecNo(), 8);
    delete g;
  }
}

TEST_F(ZvDBGridInputTest, TheTitleUnderTheMouseIsHotWhileStylesDraw) {
  TZvDBGrid* g = Grid(kTable);
  ThreeColumns(g);
  const TPoint title = Centre(g, 2, 0), cell = Centre(g, 2, 3);
  g->MouseMoveHook(0, title.X, title.Y);
  EXPECT_EQ(g->MouseCell().X, -1) << "styles off: no hot title";
  TStyleManager::SetSystemStyleEnabled(true);
  g->MouseMoveHook(0, title.X, title.Y);
  EXPECT_EQ(g->MouseCell().X, 2);
  EXPECT_EQ(g->MouseCell().Y, 0);
  EXPECT_TRUE(g->MouseCellPainted());
  g->MouseMoveHook(0, cell.X, cell.Y);
  EXPECT_FALSE(g->MouseCellPainted());
  EXPECT_EQ(g->MouseCell().Y, 3);
  g->MouseMoveHook(0, title.X, title.Y);
  g->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(g->MouseCellPainted());
  EXPECT_EQ(g->MouseCell().X, -1);
}

TEST_F(ZvDBGridInputTest, ClickingASortableTitleSortsItOneWayThenTheOther) {
  TZvDBGrid* g = Grid(kTable, 10, 150, 300);
  ThreeColumns(g);
  for (int i = 0; i < 3; ++i) g->Columns()->Items(i)->SetWidth(100);
  TDBGridOptions o = g->Options();
  o.Include(dgTitleClick);
  g->SetOptions(o);
  std::vector<TColumn*> clicked;
  g->OnTitleClick = [&](TColumn* c) { clicked.push_back(c); };
  ZvPump();
  Click(g, Centre(g, 1, 0));
  ASSERT_EQ(Sorted()->Crates.size(), 1u);
  EXPECT_EQ(Sorted()->Crates[0], (TSortedTable::TCrate{u"ID", dssAscending, u"Číslo"}));
  // The second click by the framework's message, scrolled to the right:
  // the sorting scrolls back, the grid keeps its left column.
  g->SetLeftCol(2);
  ASSERT_EQ(g->LeftCol(), 2);
  Sorted()->OnSort = [&] { g->SetLeftCol(1); };
  g->Perform(WM_ZV_TITLECLICK, 0);
  ASSERT_EQ(Sorted()->Crates.size(), 2u);
  EXPECT_EQ(Sorted()->Crates[1], (TSortedTable::TCrate{u"ID", dssDescending, u"Číslo"}));
  EXPECT_EQ(g->LeftCol(), 2);
  EXPECT_EQ(clicked.size(), 2u) << "OnTitleClick fires after each sort";
  EXPECT_FALSE(g->PaintDisabled());
}

TEST_F(ZvDBGridInputTest, WhatATitleClickDoesBesidesSorting) {
  auto* g = static_cast<TInputGrid*>(Grid(kTable));
  ThreeColumns(g);
  TDBGridOptions o = g->Options();
  o.Include(dgTitleClick);
  // Cells, not whole rows, so that a column can be current.
  o.Exclude(dgRowSelect);
  g->SetOptions(o);
  int fired = 0;
  g->OnTitleClick = [&](TColumn*) { ++fired; };
  // A title that was not the pressed one, and a column the sorter cannot
  // sort: only the event.
  g->TitleClick(g->Columns()->Items(0));
  g->Perform(WM_ZV_TITLECLICK, 2);
  EXPECT_EQ(fired, 2);
  EXPECT_TRUE(Sorted()->Crates.empty());
  // No sorting at all while it is switched off.
  o.Include(dgDisableSorting);
  g->SetOptions(o);
  g->Perform(WM_ZV_TITLECLICK, 1);
  EXPECT_EQ(fired, 3);
  EXPECT_TRUE(Sorted()->Crates.empty());
  o.Exclude(dgDisableSorting);
  g->SetOptions(o);
  // A refused sort tells the user and still clicks the title.
  Sorted()->Refuse = true;
  g->Perform(WM_ZV_TITLECLICK, 1);
  EXPECT_EQ(fired, 4);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Informační sdělení");
  EXPECT_EQ(boxes[0].Info.Text, u"Za \"Název\" nelze momentálně třídit.");
  // The message makes its column the current one.
  EXPECT_EQ(g->SelectedIndex(), 1);
  // A record being edited is posted before any title click.
  fSet->Edit();
  fSet->FieldByName(u"Name")->SetAsString(u"edited");
  g->Perform(WM_ZV_TITLECLICK, 2);
  EXPECT_EQ(fSet->State(), dsBrowse);
  EXPECT_EQ(fSet->FieldByName(u"Name")->AsString(), u"edited");
  Sorted()->Refuse = false;
  g->Perform(WM_ZV_TITLECLICK, 2);
  EXPECT_EQ(g->SelectedIndex(), 2);
  EXPECT_EQ(g->CurrentGridCol(), g->Columns()->Items(2));
  EXPECT_EQ(g->PressedCol(), g->Columns()->Items(2));
  EXPECT_EQ(g->PressedColIndex(), -1) << "the pressed index is the mouse's again";
}

// In a row-select grid the current column stays the left one (the grid
// base's rule), so the whole row stays marked; the framework's title
// message still clicks the title and makes its column the one the grid's
// cell operations take.
TEST_F(ZvDBGridInputTest, ATitleMessageInARowSelectGridKeepsTheRowAndTakesTheColumn) {
  TZvDBGrid* g = Grid(kTable, 10, 150, 300);
  ThreeColumns(g);
  for (int i = 0; i < 3; ++i) g->Columns()->Items(i)->SetWidth(100);
  TDBGridOptions o = g->Options();
  o.Include(dgTitleClick);
  ASSERT_TRUE(o.Contains(dgRowSelect));
  g->SetOptions(o);
  std::vector<TColumn*> clicked;
  g->OnTitleClick = [&](TColumn* c) { clicked.push_back(c); };
  ZvPump();
  g->Perform(WM_ZV_TITLECLICK, 1);
  ASSERT_EQ(Sorted()->Crates.size(), 1u);
  EXPECT_EQ(Sorted()->Crates[0].Type, dssAscending);
  EXPECT_EQ(clicked, (std::vector<TColumn*>{g->Columns()->Items(1)}));
  g->Perform(WM_ZV_TITLECLICK, 2);
  EXPECT_EQ(clicked.size(), 2u) << "an unsortable column's title is clicked too";
  EXPECT_EQ(g->CurrentGridCol(), g->Columns()->Items(2));
  EXPECT_EQ(g->PressedCol(), g->Columns()->Items(2));
  EXPECT_EQ(g->PressedColIndex(), -1);
  EXPECT_EQ(g->Col(), g->LeftCol());
  const TGridRect marked = g->Selection();
  EXPECT_EQ(marked.Left, g->LeftCol());
  EXPECT_EQ(marked.Right, g->ColCount() - 1) << "the whole row stays marked";
  EXPECT_EQ(marked.Top, g->Row());
  EXPECT_EQ(marked.Bottom, g->Row());
}

TEST_F(ZvDBGridInputTest, SortMarkersAndTitleButtonsFollowTheSorter) {
  TZvDBGrid* g = Grid(kTable);
  ThreeColumns(g);
  Sorted()->SortedBy({{u"ID", dssDescending}});
  auto marker = [&](int AColumn) {
    TSortMarker m = smNA;
    TColor back = clNone;
    g->GetBtnParams(g->Columns()->Items(AColumn), nullptr, back, m, false);
    return m;
  };
  auto button = [&](int AColumn) {
    bool enabled = true;
    g->CheckTitleButton(AColumn, 0, enabled);
    return enabled;
  };
  EXPECT_EQ(marker(0), smDown);
  EXPECT_EQ(marker(1), smNone) << "sortable, not sorted";
  EXPECT_EQ(marker(2), smNA) << "not sortable";
  EXPECT_TRUE(button(0));
  EXPECT_TRUE(button(1));
  EXPECT_FALSE(button(2));
  EXPECT_FALSE(button(7));
  Sorted()->SortedBy({{u"Name", dssAscending}, {u"ID", dssAscending}});
  EXPECT_EQ(marker(0), smUp);
  EXPECT_EQ(marker(1), smUp);
  // A second click on a sorted column turns its direction.
  g->Perform(WM_ZV_TITLECLICK, 1);
  EXPECT_EQ(Sorted()->Crates.back().Type, dssDescending);
  Design(g, true);
  EXPECT_EQ(marker(0), smNA) << "no markers while designed";
}

TEST_F(ZvDBGridInputTest, AnObjectDataSetsSortingMatchesAColumnByItsBusinessKey) {
  IRef<TKeyedSpace> space = MakeObj<TKeyedSpace>();
  TKeyedRows rows;
  rows.Sortable = {u"Firma"};
  TDataSource source(nullptr);
  source.SetDataSet(&rows);
  auto* g = new TInputGrid(fForm.get());
  g->SetParent(fForm.get());
  g->OnGetObjectSpace = [&](TObject*) { return IRef<IZvObjectSpace>(space.get()); };
  g->SetDataSource(&source);
  g->Columns()->Add()->SetFieldName(u"Firma");
  g->Columns()->Add()->SetFieldName(u"Mesto");
  auto marker = [&](int AColumn) {
    TSortMarker m = smNA;
    TColor back = clNone;
    g->GetBtnParams(g->Columns()->Items(AColumn), nullptr, back, m, false);
    return m;
  };
  // Sorted by the key's expression, in another case.
  rows.SortedBy({{u"firm_name", dssDescending}});
  EXPECT_EQ(marker(0), smDown);
  ASSERT_FALSE(space->Asked.empty());
  EXPECT_EQ(space->Asked.back(), kKeyedClass);
  // The next click sorts it the other way.
  g->Perform(WM_ZV_TITLECLICK, 0);
  ASSERT_EQ(rows.Crates.size(), 1u);
  EXPECT_EQ(rows.Crates[0].Type, dssAscending);
  // Another expression is another sorting.
  rows.SortedBy({{u"CITY", dssDescending}});
  EXPECT_EQ(marker(0), smNone);
  delete g;
}

TEST_F(ZvDBGridInputTest, ARightClickOnATitleShowsTheMenuOnlyWithTitleButtons) {
  TZvDBGrid* g = Grid(kTable);
  ThreeColumns(g);
  int shown = 0;
  g->AfterRebuildTitleMenu = [&](TZvDBGrid::TZvTitleMenu*, TZvColumn*) { ++shown; };
  Click(g, Centre(g, 2, 0), mbRight);
  EXPECT_EQ(shown, 0);
  g->SetTitleButtons(true);
  Click(g, Centre(g, 2, 0), mbRight, ssShift);
  EXPECT_EQ(shown, 0) << "not with a shift key";
  Click(g, Centre(g, 2, 0), mbRight);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(g->CurrentGridCol(), g->Columns()->Items(1));
  Click(g, Centre(g, 2, 3), mbRight);
  EXPECT_EQ(shown, 1) << "a data cell is no title";
}

TEST_F(ZvDBGridInputTest, EnlargingColumnsMakesRoomForTitlesAndSortButtons) {
  TZvDBGrid* g = Grid(kTable);
  ThreeColumns(g);
  g->Columns()->Items(0)->SetWidth(200);
  g->Columns()->Items(1)->SetWidth(10);
  g->Columns()->Items(2)->SetWidth(10);
  ZvEnlargeDBGridColumns(g);
  EXPECT_EQ(g->Columns()->Items(0)->Width(), 200) << "never narrower";
  // "Název" is sortable: 20 pixels beside its text; "Částka" 8.
  EXPECT_EQ(g->Columns()->Items(1)->Width(), 55);
  EXPECT_EQ(g->Columns()->Items(2)->Width(), ZvTextMetrics().TextWidth(g->Font(), u"Částka") + 8);
}

}  // namespace

namespace {

// A table the user may read only (a query's rows, say).
class TReadOnlyTable : public TGridTable {
 public:
  using TGridTable::TGridTable;
  bool GetCanModify() override { return false; }
};

// Alt+Insert and Ctrl+Alt+Insert typed over rows that cannot be changed
// start no new row: the user meets no error of the data set's in English.
TEST_F(ZvDBGridTest, InsertKeysOverRowsThatCannotBeChangedDoNothing) {
  TZvDBGrid* g = NewGrid(-1);
  TReadOnlyTable table(3);
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  g->SetDataSource(&source);
  g->SetFocus();
  ZvPump();
  Application()->HandledExceptions.clear();
  for (TShiftState shift : {TShiftState(ssAlt), TShiftState(ssCtrl | ssAlt)}) {
    SCOPED_TRACE(int(shift));
    ZvSimulateKey(VK_INSERT, shift);
    ZvPump();
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_TRUE(Application()->HandledExceptions.empty());
  }
  g->SetDataSource(nullptr);
}


// Name (required), Count (whole number up to 1000), Price and Paid; one row.
class TOrderTable : public TRxMemoryData {
 public:
  TOrderTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"Name", ftWideString, 20);
    FieldDefs().Add(u"Count", ftInteger);
    FieldDefs().Add(u"Price", ftFloat);
    FieldDefs().Add(u"Paid", ftBoolean);
    Open();
    AppendRecord({Variant(u"chléb"), Variant(1), Variant(25.5), Variant(true)});
    static_cast<TIntegerField*>(FieldByName(u"Count"))->SetMaxValue(1000);
    FieldByName(u"Name")->SetRequired(true);
  }
};

// A value the user types that its field refuses, and a new row posted with
// a required field left empty, are told in the user's language, naming the
// field; the row stays in insert so that nothing typed is lost.
TEST_F(ZvDBGridTest, AValueOrRowTheDataSetRefusesIsToldInCzech) {
  struct TCase {
    const char* Name;
    const char16_t* Column;
    UnicodeString Typed;
    UnicodeString Told;
  } cases[] = {
      // Letters are not taken by a number's cell; a sign in the middle is.
      {"not a whole number", u"Count", u"1-2", u"EDatabaseError: '1-2' není platné celé číslo pro pole 'Count'"},
      {"beyond the field's range", u"Count", u"5000",
       u"EDatabaseError: 5000 není platná hodnota pole 'Count'. Povolený rozsah je 0 až 1000"},
      {"not a number", u"Price", u"1-2", u"EDatabaseError: '1-2' není platné číslo pro pole 'Price'"},
      {"neither yes nor no", u"Paid", u"x", u"EDatabaseError: 'x' není platná logická hodnota pro pole 'Paid'"},
      {"a required field left empty", u"Count", u"7", u"EDatabaseError: Pole 'Name' musí mít hodnotu"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TZvDBGrid* g = NewGrid(-1);
    TOrderTable table;
    TDataSource source(nullptr);
    source.SetDataSet(&table);
    g->SetDataSource(&source);
    TDBGridOptions o = g->Options();
    o.Exclude(dgRowSelect);
    o.Include(dgEditing);
    g->SetOptions(o);
    g->SetFocus();
    ZvPump();
    // A new row past the last one, then the column's cell typed into.
    ZvSimulateKey(VK_DOWN);
    ZvPump();
    ASSERT_EQ(table.State(), dsInsert);
    g->SetSelectedIndex(table.FieldByName(c.Column)->Index());
    ZvSimulateText(c.Typed);
    ZvPump();
    Application()->HandledExceptions.clear();
    ZvSimulateKey(VK_RETURN);
    ZvSimulateKey(VK_DOWN);
    ZvPump();
    ASSERT_FALSE(Application()->HandledExceptions.empty());
    EXPECT_EQ(Application()->HandledExceptions.front(), c.Told);
    EXPECT_EQ(table.State(), dsInsert) << "the row is kept for the user to mend";
    EXPECT_EQ(table.RecordCount(), 1);
    g->SetDataSource(nullptr);
    delete g;
  }
}

}  // namespace
