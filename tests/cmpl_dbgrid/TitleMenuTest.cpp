// The title menu of the framework grid over a memory data set: the column
// part with the layouts of a fake layout manager, hiding, the sort part
// and the sorting dialogs of a fake order-by service, the handler that may
// change the menu, and the column-display items copied into another menu.
#include "DynamicSQLStubs.h"
#include "TitleMenuDoubles.h"
#include "StdCtrls.h"
#include "ZvDBGridFixture.h"
#include "iOrderByDialog.h"
#include "iZCLDialogs.h"
#include "iZRLDataSetSorter.h"
#include "iZRLScope.h"
#include "uDynamicSQLDataSetCompact.h"
#include "uDynamicSQLDataSetFactory.h"
#include "uZCLMessageBoxForm.h"
#include "uZRLDataSetSorter.h"
#include "uZvMemoryData.h"

namespace {

// The order-by service: the arguments it was given, the answers set.
class TOrderByDouble : public TInterfacedObject, public virtual IZvOrderByDialog {
 public:
  // The arguments are kept as bare pointers for comparison and hold no reference, so they are good
  // only while the caller's objects live.
  bool Execute(const IRef<IZvDynamicSQL>& ADynSQL, TCustomForm* AParentForm, TWinControl* AParentControl,
               TStrings* AReportOrderParams, const UnicodeString& ASortKeysSource) override {
    SQL = ADynSQL.get();
    ParentForm = AParentForm;
    ParentControl = AParentControl;
    OrderParams = AReportOrderParams;
    SortKeysSource = ASortKeysSource;
    return Confirm;
  }
  // This overload records nothing and answers as a cancelled dialog would.
  bool Execute(const IRef<IZvDatasetProvider>&, const IRef<IZvObjectSpace>&, TCustomForm*, TWinControl*, TStrings*,
               const UnicodeString&) override {
    return false;
  }
  // The columns and the direction are passed by reference and left as they came, so a confirmed
  // answer equals the proposal.
  bool ExecuteMemoryDialog(const IRef<IZvContext>&, UnicodeString& ASortedColumns, bool& ADescending,
                           TStringList* AllColumns, TWinControl* WParent) override {
    Proposed = ASortedColumns;
    ProposedDescending = ADescending;
    Columns = AllColumns->CommaText();
    MemoryParent = WParent;
    return Confirm;
  }
  bool Confirm = true;
  IZvDynamicSQL* SQL = nullptr;
  TCustomForm* ParentForm = nullptr;
  TWinControl *ParentControl = nullptr, *MemoryParent = nullptr;
  // The starting value is a marker that is never dereferenced. It lets a test tell a null passed
  // by the caller from a call that did not happen.
  TStrings* OrderParams = reinterpret_cast<TStrings*>(1);
  UnicodeString SortKeysSource, Proposed, Columns;
  bool ProposedDescending = false;
};

// Hands out the same dialog object on each request, so a test can set its answer beforehand and
// read the recorded arguments afterwards. Other classes go to the base services.
class TMenuServices : public TGridServices {
 public:
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    if (AClassID == CLSID_ZvOrderByDialog) return IRef<IInterface>(static_cast<IZvOrderByDialog*>(Dialog.get()));
    return TGridServices::CreateObject(AClassID);
  }
  IRef<TOrderByDouble> Dialog = MakeObj<TOrderByDouble>();
};

// Creates no inner data set, so the compact data set can be linked to a grid without a query being
// run; its test adds the field by hand.
class TNoDataSetFactory : public TZvDynamicSQLDataSetFactory {
 public:
  using TZvDynamicSQLDataSetFactory::TZvDynamicSQLDataSetFactory;
  TZvCustomDataSet* CreateDataset() override { return nullptr; }
};

// Builds the grid over a fresh memory data set, shows its title menu at a chosen column and reads
// the items back as plain text. The object factory is swapped for one that offers the order-by
// double. A test that frees the grid or the form itself has to set fGrid to null, since TearDown
// calls through it.
class ZvTitleMenuTest : public ZvDBGridTest {
 protected:
  void SetUp() override {
    ZvDBGridTest::SetUp();
    // The base fixture's object factory is taken out before this one is registered under the same
    // identifier.
    Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Menus.get()));
  }
  void TearDown() override {
    // The menu is reached through the grid, so it is closed while the grid still exists, before
    // the form that owns it goes.
    if (fGrid) fGrid->GetTitleMenu()->CloseMenu();
    fForm.reset();
    fMemorySource.reset();
    fData.reset();
    ZvDBGridTest::TearDown();
  }
  // A grid over a memory data set of three columns A, B and C.
  TMenuGrid* Grid() {
    fData = std::make_unique<TZvMemoryDataset>(nullptr);
    fData->FieldDefs().Add(u"A", ftWideString, 10);
    fData->FieldDefs().Add(u"B", ftInteger);
    fData->FieldDefs().Add(u"C", ftWideString, 10);
    fData->Open();
    // The values of A repeat (a1, a0, a1, a0), while those of B and C differ in each row.
    for (int i = 1; i <= 4; ++i)
      fData->AppendRecord({Variant(u"a" + IntToStr(i % 2)), Variant(i), Variant(u"c" + IntToStr(i))});
    fMemorySource = std::make_unique<TDataSource>(nullptr);
    fMemorySource->SetDataSet(fData.get());
    return GridOver(fMemorySource.get());
  }
  // The form owns the grid and fGrid just points to the latest one. An earlier grid is not freed
  // here.
  TMenuGrid* GridOver(TDataSource* ASource) {
    fGrid = new TMenuGrid(fForm.get());
    fGrid->SetName(u"grd");
    fGrid->SetParent(fForm.get());
    fGrid->SetBounds(10, 10, 400, 200);
    fGrid->SetDataSource(ASource);
    ZvPump();
    return fGrid;
  }
  TMenuManager& Manager() { return *fGrid->Manager; }
  TZvDBGrid::TZvTitleMenu* Menu() { return fGrid->GetTitleMenu(); }
  // The menu shown as a right click on the title of data column ACol
  // (-1: the indicator) shows it.
  void ShowOn(int ACol) {
    Menu()->CloseMenu();
    // Row 0 is the title row. With an indicator offset of 1, data column 1 is grid column 2, and
    // -1 gives grid column 0, the indicator itself.
    const TRect r = fGrid->GridCellRect(fGrid->IndicatorOffset() + ACol, 0);
    const TPoint p = fGrid->ClientToScreen(TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Menu()->Show(p.X, p.Y, ACol < 0);
  }
  // The captions as shown (the popup gives the items hot keys).
  static std::vector<std::string> Captions(TMenuItem* AItems) {
    // Only the direct children are read, so a submenu has to be passed in by itself. Separators
    // appear as "-".
    std::vector<std::string> r;
    for (int i = 0; i < AItems->Count(); ++i) r.push_back(StringToUTF8(ZvCaptionShown(AItems->Items(i)->Caption())));
    return r;
  }
  std::vector<std::string> Shown() { return Captions(Menu()->Items()); }
  // Returns the first direct child with that shown caption. A missing item is recorded as a
  // failure, but the test runs on with a null pointer.
  TMenuItem* Item(const UnicodeString& ACaption, TMenuItem* AIn = nullptr) {
    TMenuItem* in = AIn ? AIn : Menu()->Items();
    for (int i = 0; i < in->Count(); ++i)
      if (ZvCaptionShown(in->Items(i)->Caption()) == ACaption) return in->Items(i);
    ADD_FAILURE() << "no item " << StringToUTF8(ACaption);
    return nullptr;
  }
  TMenuItem* Display() { return Item(SZvTitleMenuColumnsDisplay); }
  // Writes the sorting in order of significance, each name followed by its direction and a space:
  // A descending and then B ascending gives "A- B+ ". No sorting gives an empty string.
  static std::string Sorting(TZvMemoryDataset& AData) {
    std::string r;
    for (int i = 0; i < AData.GetSortingItemsCount(); ++i)
      r += StringToUTF8(AData.GetSortingItems(i)->GetName()) +
           (AData.GetSortingItems(i)->GetSortingType() == dssDescending ? "- " : "+ ");
    return r;
  }
  // The order of the pairs is their significance. A failed ASSERT leaves only this helper, not the
  // test that called it.
  void SortBy(std::initializer_list<std::pair<const char16_t*, TZRLDatasetSorting>> AItems) {
    IRef<IZRLFieldsSortCrate> crate = TZRLFieldsSortCrate::New();
    for (auto [n, t] : AItems) crate->Add(n, t, u"");
    ASSERT_TRUE(fData->SortData(crate));
  }

  // Created with the fixture object, so it is already there when SetUp registers it.
  IRef<TMenuServices> Menus = MakeObj<TMenuServices>();
  TMenuGrid* fGrid = nullptr;
  std::unique_ptr<TZvMemoryDataset> fData;
  std::unique_ptr<TDataSource> fMemorySource;
};

// The captions expected at the end of the menu when the clicked column can be sorted and the
// dialog item is offered.
const std::vector<std::string> kSortPart = {"Třídit vzestupně", "Třídit sestupně", "-", "Nastavit třídění"};

// A is taken by value, so the caller's list stays as it was and the shared sort part can be
// appended again and again.
std::vector<std::string> Joined(std::vector<std::string> A, const std::vector<std::string>& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

TEST_F(ZvTitleMenuTest, TheColumnAndSortPartsFollowTheClickedColumn) {
  Grid();
  ShowOn(-1);
  EXPECT_EQ(Menu()->CurrentCol(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Zobrazení sloupců", "-"})) << "the indicator: layouts only";
  ShowOn(1);
  ASSERT_EQ(Menu()->CurrentCol(), fGrid->Columns()->Items(1));
  EXPECT_EQ(Shown(), Joined({"Skrýt tento sloupec", "Zobrazení sloupců", "-"}, kSortPart));
  EXPECT_FALSE(Menu()->Windows().empty()) << "shown";
  // Sorting by the column, each way.
  Item(SZvTitleMenuSortDescending)->Click();
  EXPECT_EQ(Sorting(*fData), "B- ");
  // The second click replaces the first sorting and does not add to it: one entry for B is left.
  Item(SZvTitleMenuSortAscending)->Click();
  EXPECT_EQ(Sorting(*fData), "B+ ");
  // Hiding: then only A and a zero-width C remain, and C does not count.
  Item(SZvTitleMenuHideColumn)->Click();
  EXPECT_FALSE(fGrid->Columns()->Items(1)->Visible());
  // The hidden column keeps its place in the collection, so index 2 is still C.
  fGrid->Columns()->Items(2)->SetWidth(0);
  ShowOn(0);
  EXPECT_EQ(Shown(), Joined({"Zobrazení sloupců", "-"}, kSortPart)) << "one shown column: no hide item";
}

TEST_F(ZvTitleMenuTest, ManagersWithoutEditingAndGridsWithoutSorting) {
  struct TCase {
    const char* Name;
    bool SupportsEdit, Dummy;
    TDBGridOptions Add;
    std::vector<std::string> Expected;
  };
  // Where editing is not possible, the close and factory layouts stand directly in the title menu,
  // and the hide item and the submenu are absent. A dummy manager leaves just the separator of
  // that part. In the last case the same two layouts are set but do not show at this level,
  // because the submenu is there.
  const TCase cases[] = {
      {"no editing", false, false, {}, Joined({"Zavřít ..", "Tovární ..", "-"}, kSortPart)},
      {"column editing off", true, false, TDBGridOptions{dgDisableColumnEditing},
       Joined({"Zavřít ..", "Tovární ..", "-"}, kSortPart)},
      {"a dummy manager", false, true, {}, Joined({"-"}, kSortPart)},
      {"sorting off", true, false, TDBGridOptions{dgDisableSorting},
       {"Skrýt tento sloupec", "Zobrazení sloupců", "-"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMenuGrid* g = Grid();
    // The manager belongs to the grid just made, so it is set up after Grid and before the menu is
    // shown.
    Manager().SupportsEdit = c.SupportsEdit;
    Manager().Dummy = c.Dummy;
    Manager().Close = Manager().Layout(u"Zavřít");
    Manager().Factory = Manager().Layout(u"Tovární");
    g->SetOptions(g->Options() + c.Add);
    ShowOn(0);
    EXPECT_EQ(Shown(), c.Expected);
    Menu()->CloseMenu();
    // Each case starts from nothing: the form goes first with its grid, then the source and the
    // data, and the next Grid call needs a new form to put its grid on.
    fForm.reset();
    fGrid = nullptr;
    fMemorySource.reset();
    fData.reset();
    fForm = std::make_unique<TForm>(nullptr);
    fForm->SetBounds(0, 0, 500, 300);
    fForm->Show();
  }
}

TEST_F(ZvTitleMenuTest, AColumnWithoutASortFieldHasNoSortItems) {
  TMenuGrid* g = Grid();
  // Customized columns are the grid's own, so one of them can differ from the fields of the data
  // set.
  g->Columns()->SetState(csCustomized);
  g->Columns()->Items(2)->SetFieldName(u"");
  g->Columns()->Items(2)->Title()->SetCaption(u"Výpočet");
  ShowOn(2);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Skrýt tento sloupec", "Zobrazení sloupců", "-"}));
  // A memory data set without the dialog switched on: no dialog item.
  g->ShowMemorySortingMenu = false;
  ShowOn(0);
  // The separator in front of the dialog item goes with it, while the two direct sort items stay.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Skrýt tento sloupec", "Zobrazení sloupců", "-", "Třídit vzestupně",
                                               "Třídit sestupně"}));
}

TEST_F(ZvTitleMenuTest, TheLayoutsSubmenuAndChoosingByCaption) {
  Grid();
  TMenuManager& m = Manager();
  // Two layouts share the name "Mine", so the name alone does not identify one; the global flag
  // has to be compared as well.
  m.Saved->Items = {m.Layout(u"Mine"), m.Layout(u"Mine", true, true), m.Layout(u"Tým", true)};
  m.Close = m.Layout(u"Zavřít");
  m.Unsaved = m.Layout(u"Neuložené", false, false, 0);
  m.Factory = m.Layout(u"Tovární");
  m.Volatiles->Items = {m.Layout(u"Dočasné")};
  // A separate object from the saved one. The check mark still lands on item 1, since name and
  // global flag agree, and not on the local "Mine" at 0.
  m.Active = m.Layout(u"Mine", true);
  ShowOn(0);
  TMenuItem* display = Display();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(Captions(display),
            (std::vector<std::string>{"Mine ..", "Mine (globální) (výchozí) ..", "Tým (globální) ..", "Zavřít ..",
                                      "Neuložené ..", "Tovární ..", "-", "Editor sloupců", "-", "Dočasné .."}));
  std::vector<int> tags, checked;
  for (int i = 0; i < display->Count(); ++i) {
    tags.push_back(static_cast<int>(display->Items(i)->Tag()));
    if (display->Items(i)->Checked()) checked.push_back(i);
  }
  // Saved layouts carry 0 when local and 1 when global, and the close, unsaved, factory and
  // volatile ones carry 255. The separators and the editor item, at 6 to 8, have 0.
  EXPECT_EQ(tags, (std::vector<int>{0, 1, 1, 255, 255, 255, 0, 0, 0, 255}));
  EXPECT_EQ(checked, (std::vector<int>{1})) << "the active layout: global Mine";
  EXPECT_TRUE(display->Items(3)->RadioItem());
  EXPECT_EQ(display->Items(3)->GroupIndex(), 255);
  EXPECT_FALSE(display->Items(4)->Enabled()) << "an unsaved layout without columns";
  // Choosing: the caption names the layout, hot-key marks and all.
  for (int i : {1, 0, 2, 3, 5, 7, 9}) display->Items(i)->Click();
  display->Items(0)->SetCaption(u"&Mine ..");
  display->Items(0)->Click();
  EXPECT_EQ(m.Log, (std::vector<std::string>{"Mine/global", "Mine/local", "Tým/global", "Zavřít/local",
                                             "Tovární/local", "editor", "Dočasné/local", "Mine/local"}));
}

// A name the user gave with "&" in it is shown as given, and its item
// chooses that layout.
TEST_F(ZvTitleMenuTest, ALayoutNameWithAnAmpersandIsShownAndChosen) {
  Grid();
  TMenuManager& m = Manager();
  m.Saved->Items = {m.Layout(u"R&D"), m.Layout(u"Kč & DPH", true, true)};
  // Two ampersands in a name must both be shown, not merged into one. The count of 1 keeps this
  // unsaved layout enabled.
  m.Unsaved = m.Layout(u"A&&B", false, false, 1);
  m.Volatiles->Items = {m.Layout(u"Dočasné & jiné")};
  ShowOn(0);
  TMenuItem* display = Display();
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(Captions(display), (std::vector<std::string>{"R&D ..", "Kč & DPH (globální) (výchozí) ..", "A&&B ..", "-",
                                                         "Editor sloupců", "-", "Dočasné & jiné .."}));
  // Items 3 and 5 are separators and 4 is the editor. With no close or factory layout set, the
  // volatile one comes at 6.
  for (int i : {0, 1, 2, 6}) display->Items(i)->Click();
  EXPECT_EQ(m.Log, (std::vector<std::string>{"R&D/local", "Kč & DPH/global", "A&&B/local", "Dočasné & jiné/local"}));
}

TEST_F(ZvTitleMenuTest, TheColumnDisplayItemsGoIntoAnotherMenu) {
  Grid();
  TMenuManager& m = Manager();
  m.Saved->Items = {m.Layout(u"Mine", true)};
  m.Factory = m.Layout(u"Tovární");
  m.Active = m.Layout(u"Tovární");
  // A local menu, so it is destroyed at the end of the test, before TearDown frees the form given
  // as its owner.
  TPopupMenu other(fForm.get());
  auto* old = new TMenuItem(fForm.get());
  old->SetCaption(u"Staré");
  other.Items()->Add(old);
  fGrid->AddTitleMenuColumnItems(other.Items());
  // "Staré" is gone: the target menu is emptied before the items are put in.
  EXPECT_EQ(Captions(other.Items()),
            (std::vector<std::string>{"Mine (globální) ..", "Tovární ..", "-", "Editor sloupců"}));
  EXPECT_TRUE(other.Items()->Items(1)->Checked());
  other.Items()->Items(0)->Click();
  EXPECT_EQ(m.Log, (std::vector<std::string>{"Mine/global"}));
  // A null target is accepted, and the log checked below stays as it was.
  fGrid->AddTitleMenuColumnItems(nullptr);
  // The copies outlive the grid and its menu: then they do nothing.
  IRef<TMenuManager> manager = fGrid->Manager;
  delete fGrid;
  fGrid = nullptr;
  other.Items()->Items(0)->Click();
  other.Items()->Items(3)->Click();
  EXPECT_EQ(manager->Log, (std::vector<std::string>{"Mine/global"}));
}

TEST_F(ZvTitleMenuTest, TheMemoryDialogProposesTheSortingAndItsAnswerSorts) {
  Grid();
  // Sorted by A descending, then B ascending: proposed as descending.
  SortBy({{u"A", dssDescending}, {u"B", dssAscending}});
  ShowOn(0);
  TOrderByDouble& d = *Menus->Dialog;
  d.Confirm = false;
  Item(SZvTitleMenuSetSorting)->Click();
  // The dialog takes the names as one list but a single direction for all of them, so the second
  // field's own direction is lost in the proposal.
  EXPECT_EQ(d.Proposed, u"A;B");
  EXPECT_TRUE(d.ProposedDescending) << "the most significant field's direction";
  EXPECT_EQ(d.Columns, u"A=A,B=B,C=C");
  EXPECT_EQ(d.MemoryParent, fGrid);
  EXPECT_EQ(Sorting(*fData), "A- B+ ") << "cancelled: unchanged";
  d.Confirm = true;
  Item(SZvTitleMenuSetSorting)->Click();
  EXPECT_EQ(Sorting(*fData), "A- B- ") << "confirmed unchanged: both in the one direction";
  SortBy({{u"B", dssAscending}, {u"A", dssDescending}});
  Item(SZvTitleMenuSetSorting)->Click();
  EXPECT_EQ(d.Proposed, u"B;A");
  EXPECT_FALSE(d.ProposedDescending);
  // B, the first field, was ascending, so A turns from descending to ascending once the proposal
  // is confirmed.
  EXPECT_EQ(Sorting(*fData), "B+ A+ ");
}

// Where the program offers no order-by dialog (the bank driver's file
// list) the item says so in a box and the sorting stays.
TEST_F(ZvTitleMenuTest, SettingTheSortingWhereNoDialogIsOfferedSaysSo) {
  Grid();
  SortBy({{u"B", dssDescending}});
  // The program's factory makes grid managers but no order-by dialog.
  IRef<TGridServices> plain = MakeObj<TGridServices>();
  Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(plain.get()));
  std::vector<std::pair<UnicodeString, UnicodeString>> boxes;
  // Notes the caption and text of each message box, then passes every form on to the scripted
  // hook, which the test otherwise relies on to deal with modal forms.
  ZvSetModalHook([&](TCustomForm* f) {
    if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(f)) boxes.push_back({box->Caption(), box->ScriptInfo.Text});
    ZvScriptedModalHook(f);
  });
  // Declared after boxes, so it is destroyed first: the hook that refers to that local list is
  // replaced before the list goes, also when an ASSERT leaves the test early.
  TZvScopeExit hook([] { ZvSetModalHook(&ZvScriptedModalHook); });
  ShowOn(0);
  Item(SZvTitleMenuSetSorting)->Click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, u"Informační sdělení");
  EXPECT_EQ(boxes[0].second, u"Nastavení třídění zde není k dispozici.");
  EXPECT_EQ(Sorting(*fData), "B- ");
}

TEST_F(ZvTitleMenuTest, ACompactDynamicSQLDataSetOffersTheOrderByDialog) {
  IRef<TZvDynamicSQLStub> sql = MakeObj<TZvDynamicSQLStub>();
  // The factory returns the same stub on each call, so the pointer the dialog receives can be
  // compared with it. It is declared before the data set that uses it and is therefore destroyed
  // after it.
  TNoDataSetFactory factory([&] { return IRef<IZvDynamicSQL>(sql.get()); });
  TZvDynSQLCompactDataSet ds(nullptr, &factory);
  auto* f = new TWideStringField(&ds);
  f->SetFieldName(u"Name");
  f->SetSize(20);
  f->SetDataSet(&ds);
  TDataSource source(nullptr);
  source.SetDataSet(&ds);
  TMenuGrid* g = GridOver(&source);
  g->Columns()->Add()->SetFieldName(u"Name");
  ShowOn(0);
  const std::vector<std::string> shown = Shown();
  // Guards the index below: with fewer than two items, size() - 2 would wrap around, being
  // unsigned.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown.back(), "Nastavit třídění");
  EXPECT_EQ(shown[shown.size() - 2], "-");
  TOrderByDouble& d = *Menus->Dialog;
  d.Confirm = false;
  Item(SZvTitleMenuSetSorting)->Click();
  EXPECT_EQ(d.SortKeysSource, u"MAIN");
  EXPECT_EQ(d.SQL, static_cast<IZvDynamicSQL*>(sql.get()));
  // Here the form is passed both as parent form and as parent control, whereas the memory dialog
  // is given the grid.
  EXPECT_EQ(d.ParentForm, fForm.get());
  EXPECT_EQ(d.ParentControl, fForm.get());
  EXPECT_EQ(d.OrderParams, nullptr);
  // The source and the data set are locals and die before TearDown runs. So the menu is closed,
  // the grid unlinked and the form freed here, and fGrid is cleared so that TearDown leaves it
  // alone.
  Menu()->CloseMenu();
  g->SetDataSource(nullptr);
  fForm.reset();
  fGrid = nullptr;
}

TEST_F(ZvTitleMenuTest, TheHandlerAfterTheRebuildMayEmptyTheMenu) {
  Grid();
  TZvColumn* seen = nullptr;
  // The handler runs once the items are built and before the menu is shown, so clearing them keeps
  // any window from opening.
  fGrid->AfterRebuildTitleMenu = [&](TZvDBGrid::TZvTitleMenu* AMenu, TZvColumn* AColumn) {
    seen = AColumn;
    AMenu->Items()->Clear();
  };
  ShowOn(2);
  EXPECT_EQ(seen, fGrid->Columns()->Items(2));
  EXPECT_TRUE(Menu()->Windows().empty()) << "no items: not shown";
  // The column clicked last is freed: the next rebuild forgets it.
  fGrid->AfterRebuildTitleMenu = nullptr;
  fGrid->Columns()->Delete(2);
  // Rebuilds the items without showing the menu or clicking a column, so the menu still remembers
  // C from the last click when this starts.
  Menu()->RebuildMenus(false);
  EXPECT_EQ(Menu()->CurrentCol(), nullptr);
  // With no current column the menu has the same items as after a click on the indicator.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Zobrazení sloupců", "-"}));
}

}  // namespace
