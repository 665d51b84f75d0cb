// The panel's menu as the user meets it: the items built into its own
// popup, which one is checked, what choosing them does, the editor's
// refusals, the editor opened with the mouse and answered with the keys,
// and the copy of the current cell.
#include "Clipbrd.h"
#include "DB.h"
#include "Menus.h"
#include "RxMemDS.h"
#include "StdCtrls.h"
#include "iSiteServices.h"
#include "ZRLMessageBox.h"
#include "uZvPopupMenu.h"
#include "ShowGridFixture.h"

namespace {

struct TItem {
  UnicodeString Caption;
  bool Checked;
};

std::vector<TItem> ItemsOf(TMenuItem* AItem) {
  std::vector<TItem> r;
  for (int i = 0; i < AItem->Count(); ++i) r.push_back({AItem->Items(i)->Caption(), AItem->Items(i)->Checked()});
  return r;
}

UnicodeString Captions(TMenuItem* AItem) {
  UnicodeString r;
  for (const TItem& i : ItemsOf(AItem)) r += i.Caption + (i.Checked ? u"*" : u"") + u"|";
  return r;
}

// The class-object factory of the process context with the definition
// editor's class: the editor module is not part of this tree, so its place
// is taken by a small editor of the same entry that shows a modal form, lets
// the user type the number of columns and stores the definition it edits
// under the panel's key when confirmed.
class TSGEditor : public TInterfacedObject, public virtual IZvSumFieldsEditor {
 public:
  struct TRun {
    UnicodeString ID, Definition;
    TCustomForm* Parent = nullptr;
    bool Global = false, Default = false, WithStatement = false, WithData = false, WithContext = false;
    int Result = 0;
  };
  explicit TSGEditor(std::vector<TRun>& ARuns) : fRuns(ARuns) {}
  void Execute(TCustomForm* AParent, const IRef<IZvContext>& AContext, const TZvSumFieldsEditorData& AData) override {
    TRun run{AData.ID,
             AData.LastDefinition.Name,
             AParent,
             AData.LastDefinition.Global,
             AData.LastDefinition.Default,
             bool(AData.DynSQL),
             AData.DataSource && AData.DataSource->DataSet(),
             bool(AContext)};
    TForm f(nullptr);
    f.SetName(u"SumFieldsEditor");
    f.SetCaption(u"Editor definic");
    f.SetBounds(100, 100, 300, 120);
    auto* cols = new TEdit(&f);
    cols->SetParent(&f);
    cols->SetBounds(10, 10, 100, 21);
    auto* ok = new TButton(&f);
    ok->SetParent(&f);
    ok->SetBounds(10, 60, 80, 25);
    ok->SetCaption(u"OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    f.SetActiveControl(cols);
    run.Result = f.ShowModal();
    if (run.Result == mrOk) {
      TZvShowGridDefinition d;
      d.SetColCount(StrToInt(cols->Text()));
      const UnicodeString key = u"SiteDetailDefinitions\\" + AData.ID + u"\\" + AData.LastDefinition.Name;
      IRef<IZvCompanyCache> cache = AContext->GetCompanyCache();
      if (AData.LastDefinition.Global)
        cache->SavePropertiesForCompany(key, &d);
      else
        cache->SaveProperties(key, &d);
    }
    fRuns.push_back(run);
  }

 private:
  std::vector<TRun>& fRuns;
};

class TSGFactory : public TZvApplicationContextExtension, public IZvObjectFactoryACe {
 public:
  explicit TSGFactory(std::vector<TSGEditor::TRun>& ARuns) : fRuns(ARuns) { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    if (AClassID != ZvSumFieldsEditorCLSID) return nullptr;
    return IRef<IInterface>(static_cast<IZvSumFieldsEditor*>(MakeObj<TSGEditor>(fRuns).get()));
  }

 private:
  std::vector<TSGEditor::TRun>& fRuns;
};

}  // namespace

class ShowGridMenu : public ShowGridTest {
 protected:
  void SetUp() override {
    ShowGridTest::SetUp();
    // Boxes go to the headless service, whatever an earlier test set.
    ZvSetDialogService(nullptr);
    ZvHeadlessDialogs().Reset();
    ZvResetClipboard();
  }
  void TearDown() override {
    ZvHeadlessDialogs().Reset();
    ShowGridTest::TearDown();
  }
  TSGGrid* MenuGrid() {
    TSGGrid* g = NewGrid(true, true);
    g->SetAutoRecalculate(false);
    TZvShowGridDefinition souhrn, detail;
    souhrn.SetDefaultDefinitionCaption(u"Souhrn");
    detail.SetDefaultDefinitionCaption(u"Detail");
    detail.SetColCount(2);
    std::vector<TZvShowGridDefinition*> list{&souhrn, &detail};
    g->SetDefaultDefinitionsList(&list);
    TZvShowGridDefinition stored;
    Shared->Company[u"SiteDetailDefinitions\\Orders\\Společná"].reset(static_cast<TZvParameters*>(stored.Clone()));
    Shared->User[u"SiteDetailDefinitions\\Orders\\Společná"].reset(static_cast<TZvParameters*>(stored.Clone()));
    Shared->User[u"SiteDetailDefinitions\\Orders\\Moje"].reset(static_cast<TZvParameters*>(stored.Clone()));
    return g;
  }
  std::vector<UnicodeString> fEvents;
};

TEST_F(ShowGridMenu, ItemsFollowTheDefinitionsAndTheOneLastChosen) {
  TSGGrid* g = MenuGrid();
  TMenuItem* items = g->OwnPopupMenu()->Items();
  // Right after creation: only the editor and the copy.
  EXPECT_EQ(Captions(items), u"-|Editor definic|Kopírovat do schránky|");
  EXPECT_EQ(items->Items(2)->ShortCut(), TextToShortCut(u"Ctrl+C"));

  g->LoadDefinition(u"&Detail", false, true);
  g->OwnPopupMenu()->OnPopup(g->OwnPopupMenu());
  EXPECT_EQ(Captions(items),
            u"Žádná definice|Základní definice*|Společná|Moje|Společná|-|Editor definic|Kopírovat do schránky|");
  EXPECT_EQ(Captions(items->Items(1)), u"Souhrn|Detail*|");

  // A stored name in both scopes: only the scope last loaded is checked.
  g->LoadDefinition(u"Společná", false, false);
  g->FillMenuItem(items, false, true);
  EXPECT_EQ(Captions(items), u"Žádná definice|Základní definice|Společná|Moje|Společná*|-|Editor definic|");

  // A hidden panel checks "Žádná definice" alone.
  g->SetVisible(false);
  g->FillMenuItem(items, true, true);
  for (const TItem& i : ItemsOf(items)) EXPECT_EQ(i.Checked, i.Caption == u"Žádná definice") << S8(i.Caption);
}

// Made with its parameters, a grid carries its own menu only when asked;
// the menu is the grid's context menu and goes with it.
TEST_F(ShowGridMenu, CreatedWithParametersTheGridCarriesItsOwnMenuOnlyWhenAsked) {
  TZvDBShowGrid* plain = TZvDBShowGrid::CreateWithParams(Form.get(), false);
  EXPECT_EQ(plain->OwnPopupMenu(), nullptr);
  EXPECT_EQ(plain->PopupMenu(), nullptr);
  TZvDBShowGrid* withMenu = TZvDBShowGrid::CreateWithParams(Form.get(), true);
  ASSERT_NE(withMenu->OwnPopupMenu(), nullptr);
  EXPECT_EQ(withMenu->PopupMenu(), withMenu->OwnPopupMenu());
  EXPECT_EQ(withMenu->OwnPopupMenu()->Owner(), withMenu);
  EXPECT_EQ(Captions(withMenu->OwnPopupMenu()->Items()), u"-|Editor definic|Kopírovat do schránky|");
  delete plain;
  delete withMenu;
}

TEST_F(ShowGridMenu, ChoosingDefinitionsShowsOrHidesThePanel) {
  TSGGrid* g = MenuGrid();
  g->OnBeforeMenuClick = [this](TObject*, bool AShow) { fEvents.push_back(AShow ? u"before show" : u"before hide"); };
  g->OnAfterMenuClick = [this](TObject*, bool AShow) { fEvents.push_back(AShow ? u"after show" : u"after hide"); };
  TMenuItem* items = g->OwnPopupMenu()->Items();
  g->FillMenuItem(items, true, true);
  items->Items(0)->Click();
  EXPECT_FALSE(g->Visible());
  EXPECT_FALSE(g->DefinitionIsActive());
  EXPECT_EQ(fEvents, (std::vector<UnicodeString>{u"before hide", u"after hide"}));

  // The user's "Moje" (the fourth item) loads from the user's scope.
  g->FillMenuItem(items, true, true);
  ASSERT_EQ(items->Items(3)->Caption(), u"Moje");
  items->Items(3)->Click();
  EXPECT_TRUE(g->Visible());
  EXPECT_EQ(Shared->Log.back(), u"load user SiteDetailDefinitions\\Orders\\Moje");
  EXPECT_EQ(g->LastDefinitionName(), u"Moje");
  EXPECT_TRUE(items->Items(3)->Checked());

  g->FillMenuItem(items, true, true);
  items->Items(1)->Items(1)->Click();
  EXPECT_TRUE(g->LastDefinitionDefault());
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(fEvents.back(), u"after show");
}

TEST_F(ShowGridMenu, TheEditorNeedsItsRightAndRecords) {
  TSGGrid* g = MenuGrid();
  TMenuItem* items = g->OwnPopupMenu()->Items();
  g->FillMenuItem(items, true, false);
  Shared->RefusedOperations.insert(ZvShowGridEditorOperation);
  EXPECT_THROW(items->Items(1)->Click(), EAbort);
  Shared->RefusedOperations.clear();
  // A source of records freed elsewhere is no source: the item says so
  // instead of reaching it.
  auto freed = std::make_unique<TDataSource>(nullptr);
  g->SetDataSourceForEditor(freed.get());
  freed.reset();
  EXPECT_EQ(g->DataSourceForEditor(), nullptr);
  EXPECT_THROW(items->Items(1)->Click(), EAbort);
  const auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Neoprávněný přístup");
  EXPECT_EQ(boxes[0].Info.Type, mdExclamation);
  EXPECT_EQ(boxes[1].Info.Caption, u"Upozornění");
  EXPECT_EQ(boxes[1].Info.Text, u"Editor definic lze spustit pouze po získání záznamů.");
  EXPECT_EQ(boxes[1].Info.Type, mdWarning);
}

TEST_F(ShowGridMenu, TheUserOpensTheEditorWithTheMouseAndThePanelShowsWhatItStored) {
  std::vector<TSGEditor::TRun> runs;
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  internals->RegisterExtension(IZvObjectFactoryACe::IID,
                               IRef<IZvApplicationContextExtension>(MakeObj<TSGFactory>(runs)));
  TSGGrid* g = MenuGrid();
  g->LoadDefinition(u"Moje", false, false);
  ASSERT_EQ(g->ColCount(), 5);
  // The records the panel summarises.
  TDataSource source(Form.get());
  TRxMemoryData records(Form.get());
  records.FieldDefs().Add(u"AMOUNT", ftFloat);
  records.Open();
  source.SetDataSet(&records);
  g->SetDataSourceForEditor(&source);
  // The user's answer in the editor: three columns, Enter.
  ZvSetModalHook([](TCustomForm* f) {
    if (f->Name() != u"SumFieldsEditor") return;
    ZvSimulateText(u"3");
    ZvSimulateKey(VK_RETURN);
  });
  // The right button opens the panel's menu where it was pressed; a click
  // on "Editor definic" runs the editor.
  const TPoint at = g->ClientToScreen(TPoint{60, 30});
  ZvSimulateClick(at.X, at.Y, mbRight);
  ASSERT_EQ(ZvActivePopupMenu(), g->OwnPopupMenu());
  TMenuItem* items = g->OwnPopupMenu()->Items();
  int top = 0, editor = -1;
  for (int i = 0; i < items->Count() && editor < 0; ++i) {
    if (StringReplace(items->Items(i)->Caption(), u"&", u"", rfReplaceAll) == u"Editor definic") editor = i;
    else top += items->Items(i)->Caption() == u"-" ? kMenuLineHeight : kMenuItemHeight;
  }
  ASSERT_GE(editor, 0) << S8(Captions(items));
  HWND popup = 0;
  for (HWND h : ZvTopLevelWindows())
    if (GetClassNameW(h) == u"#32768" && IsWindowVisible(h)) popup = h;
  ASSERT_NE(popup, 0u);
  TRect r;
  GetWindowRect(popup, r);
  EXPECT_EQ(r.Left, at.X);
  EXPECT_EQ(r.Top, at.Y);
  ZvSimulateClick(r.Left + 20, r.Top + top + kMenuItemHeight / 2);
  ZvPump();
  ZvSetModalHook(nullptr);
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, true);

  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Result, mrOk);
  EXPECT_EQ(runs[0].ID, u"Orders");
  EXPECT_EQ(runs[0].Definition, u"Moje");
  EXPECT_FALSE(runs[0].Global);
  EXPECT_FALSE(runs[0].Default);
  EXPECT_TRUE(runs[0].WithData);
  // A panel without an aggregate manager has no statement to hand over.
  EXPECT_FALSE(runs[0].WithStatement);
  EXPECT_TRUE(runs[0].WithContext);
  EXPECT_EQ(runs[0].Parent, Form.get());
  EXPECT_EQ(ZvActivePopupMenu(), nullptr);
  // The editor stored the user's definition; the panel loaded it again.
  EXPECT_EQ(Shared->Log.back(), u"load user SiteDetailDefinitions\\Orders\\Moje");
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_TRUE(g->Visible());
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  g->SetDataSourceForEditor(nullptr);
}

TEST_F(ShowGridMenu, CopyTakesTheFocusedCellAsStored) {
  TSGGrid* g = MenuGrid();
  TZvShowGridDefinition d;
  d.SetRowCount(2);
  d.SetColCount(2);
  g->SetDefinition(&d);
  g->SetCellValue(1, 1, ZvECRTrue, u"1 234,50", true);
  g->SetCellValue(0, 1, ZvECRDataProtection, u"*****", true);
  TMenuItem* items = g->OwnPopupMenu()->Items();
  g->FillMenuItem(items, true, false);
  g->SetCol(1);
  g->SetRow(1);
  Clipboard()->SetAsText(u"dřív");
  items->Items(2)->Click();
  EXPECT_EQ(Clipboard()->AsText(), u"dřív");  // without the focus nothing is copied
  g->SetTabStop(true);
  g->SetFocus();
  ZvPump();
  ASSERT_TRUE(g->Focused());
  items->Items(2)->Click();
  EXPECT_EQ(Clipboard()->AsText(), u"1 234,50");
  g->SetRow(0);
  items->Items(2)->Click();
  EXPECT_EQ(Clipboard()->AsText(), u"*****");
}
