// The navigator over the framework data grid: the typed property links the
// grid's own face, a freed grid is dropped, the multi-line kind clears it;
// the grid's delete asks its own question and deletes, find opens the
// grid's find service; the face marks rows by identifiers (none marks
// none).
#include "../cmpl_dbgrid/ZvDBGridFixture.h"
#include "ZRLMessageBox.h"
#include "iGridFindDialog.h"
#include "iZCLDialogs.h"
#include "iZRLStyle.h"
#include "uKvorStylesACe.h"
#include "uParams.h"
#include "uZvDBNavigator.h"

namespace {

// Keeps the grid handed to ExecuteDBGridFindDialog and ignores the multi-line call, so a request
// sent down the wrong path shows up as an empty Grids list.
class TFindRecorder : public TInterfacedObject, public virtual IZvGridFindDialog {
 public:
  void ExecuteDBGridFindDialog(const IRef<IZvContext>&, TObject* AGrid, const UnicodeString&) override {
    Grids.push_back(AGrid);
  }
  void ExecuteMultiGridFindDialog(TObject*) override {}
  std::vector<TObject*> Grids;
};

class TFindServices : public TGridServices {
 public:
  // Answers the class ID of the find dialog with the one recorder held in Find, so a test can read
  // the calls afterwards; other class IDs go on to the base factory. The static_cast picks the
  // interface the caller expects, since the recorder has more than one base.
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    if (AClassID == CLSID_ZvGridFindDialog) return IRef<IInterface>(static_cast<IZvGridFindDialog*>(Find.get()));
    return TGridServices::CreateObject(AClassID);
  }
  IRef<TFindRecorder> Find = MakeObj<TFindRecorder>();
};

// A grid double of the other kind.
class TOtherGrid : public TComponent, public virtual IZvNavigatorGrid {
 public:
  using TComponent::TComponent;
  TComponent* GetNavigatorGridComponent() override { return this; }
  void FindValueInGrid() override {}
  void DoDelete() override {}
  int GetMarkedCount() override { return 0; }
  void FillStringsFromSelectedRows(TStrings*) override {}
  void SelectRows(TZvParameters*) override {}
};

class NavGridLink : public ZvDBGridTest {
 protected:
  void SetUp() override {
    ZvDBGridTest::SetUp();
    // The IID is vacated before Finds is registered under it, so that the factory looked up from
    // here on is the one that knows the recorder.
    Internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    Internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Finds.get()));
    // The folder is set and the style manager registered before SetKvorStyle is called, because
    // the manager is fetched back through the application context.
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    Internals->RegisterExtension(IZvKvorStyleManagerACe::IID, StylesImpl);
    CurrentStyle() = Supports<IZvStyle>(AppContext());
    ZvGetExtension<IZvKvorStyleManagerACe>(AppContext())->SetKvorStyle();
    uZvDBNavigatorInitialization();
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook(&ZvScriptedModalHook);
  }
  // The form goes first: it owns the navigators, which must be gone before the navigator unit is
  // finalized. CurrentStyle is cleared before the style manager is unregistered, so no reference
  // to the style is left in it.
  void TearDown() override {
    fForm.reset();
    ZvHeadlessDialogs().Reset();
    uZvDBNavigatorFinalization();
    CurrentStyle() = nullptr;
    Internals->UnregisterExtension(IZvKvorStyleManagerACe::IID, true);
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
    ZvDBGridTest::TearDown();
  }
  // The form is owner and parent, so a test never deletes the navigator. It shares the grid's data
  // source but is not linked to the grid; that step is left to the test.
  TZvDBNavigator* Navigator(TZvDBGrid* AGrid) {
    auto* n = new TZvDBNavigator(fForm.get());
    n->SetParent(fForm.get());
    n->SetBounds(0, 220, 400, 25);
    n->SetDataSource(AGrid->DataSource());
    return n;
  }
  IRef<TFindServices> Finds = MakeObj<TFindServices>();
  IRef<TZvKvorStyleManagerACe> StylesImpl = MakeObj<TZvKvorStyleManagerACe>();
};

TEST_F(NavGridLink, TheTypedPropertyLinksTheGridsFaceAndTheOtherKindClearsIt) {
  TZvDBGrid* grid = NewGrid(5);
  auto* n = Navigator(grid);
  n->SetZvDBGrid(grid);
  EXPECT_EQ(n->ZvDBGrid(), grid);
  IZvNavigatorGrid* face = n->LinkedGrid(TZvNavGridKind::DBGrid);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face, ZvNavigatorGridOf(grid)) << "one face per grid";
  EXPECT_EQ(face->GetNavigatorGridComponent(), grid);
  EXPECT_TRUE(n->GetButton(zvnbFind)->Enabled()) << "find with a grid over records";
  // A local without an owner. The navigator outlives it, but linking the data grid again below
  // takes this link away before the double is destroyed.
  TOtherGrid other(nullptr);
  n->LinkGrid(TZvNavGridKind::MultiGrid, &other);
  EXPECT_EQ(n->ZvDBGrid(), nullptr);
  n->SetZvDBGrid(grid);
  EXPECT_EQ(n->LinkedGrid(TZvNavGridKind::MultiGrid), nullptr);
  EXPECT_EQ(n->ZvDBGrid(), grid);
  // The navigator stays alive here, so both ways of reading the link, by property and by kind,
  // have to notice that the grid has gone.
  delete grid;
  EXPECT_EQ(n->ZvDBGrid(), nullptr) << "a freed grid is dropped";
  EXPECT_EQ(n->LinkedGrid(TZvNavGridKind::DBGrid), nullptr);
}

TEST_F(NavGridLink, DeleteAndFindGoToTheGrid) {
  TZvDBGrid* grid = NewGrid(5);
  grid->ZvOptions.Include(ngoAllowDelete);
  auto* n = Navigator(grid);
  n->SetZvDBGrid(grid);
  // The answer is queued before the click, because the question is asked and answered inside
  // BtnClick.
  ZvHeadlessDialogs().PushAnswer(mrYes);
  n->BtnClick(zvnbDelete);
  // The auto variable is a copy of the list, so the later check for a second box has to ask for
  // the boxes again.
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Type, mdWarning) << "the grid's own question, not the navigator's";
  EXPECT_NE(boxes[0].Info.Caption, u"Potvrzení");
  EXPECT_EQ(fTable->RecordCount(), 4);
  // Not allowed by the grid: nothing, and no question of the navigator.
  grid->ZvOptions.Exclude(ngoAllowDelete);
  n->BtnClick(zvnbDelete);
  EXPECT_EQ(fTable->RecordCount(), 4);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  n->BtnClick(zvnbFind);
  ASSERT_EQ(Finds->Find->Grids.size(), 1u);
  EXPECT_EQ(Finds->Find->Grids[0], grid);
}

TEST_F(NavGridLink, TheFaceMarksByIdentifiersAndNoneMarksNone) {
  TZvDBGrid* grid = NewGrid(5);
  grid->SetMultiSelect(true);
  IZvNavigatorGrid* face = ZvNavigatorGridOf(grid);
  // One row is marked first, so that the count of 0 after the empty list shows a mark being
  // removed and not merely none being added.
  grid->SelectedRows()->SetCurrentRowSelected(true);
  EXPECT_EQ(face->GetMarkedCount(), 1);
  TZvParameters none;
  face->SelectRows(&none);
  EXPECT_EQ(face->GetMarkedCount(), 0) << "an empty list marks nothing (the grid's own would mark every row)";
  // The cast gives the null literal the grid's pointer type; a null grid yields a null face.
  EXPECT_EQ(ZvNavigatorGridOf(static_cast<TZvDBGrid*>(nullptr)), nullptr);
}

}  // namespace
