// The panel's data: the change hook on its main data source and giving it
// back, the own data set over the main data set's business class, focusing,
// the source names of the items and the warnings for developers.
#include "DefPanelFirmsFixture.h"
#include "FakeEnvACe.h"
#include "uObjectDataSet.h"
#include "uZvDBGrid.h"
#include "uZvMemo.h"

namespace {

class Data : public DefPanelTest {
 protected:
  // Env is set only by Developer(), so other tests leave the registered environment alone.
  void TearDown() override {
    if (Env) Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvZelvoEnvACe::IID, false);
    DefPanelTest::TearDown();
  }
  // Replaces the environment extension with a fake one, after which CheckDeveloperSettings shows
  // its warnings. Without this call it stays silent, so an empty result proves nothing about the
  // panel.
  void Developer() {
    Env = MakeObj<TFakeEnvACe>(true);
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvZelvoEnvACe::IID, false);
    internals->RegisterExtension(IZvZelvoEnvACe::IID, IRef<IZvApplicationContextExtension>(Env));
  }
  // Runs the check and returns the text of the last box, or an empty string when none was shown.
  // The boxes are copied before the reset, which makes each call see only its own warnings.
  std::string Warnings() {
    Panel->CheckDeveloperSettings();
    auto boxes = ZvHeadlessDialogs().Boxes();
    ZvHeadlessDialogs().Reset();
    return boxes.empty() ? std::string() : DefPanelText(boxes.back().Info.Text);
  }
  IRef<TFakeEnvACe> Env;
};

// The panel puts its own handler on the source and must hand back the one it found. Each case ends
// the link in a different way and then fires the event by hand.
TEST_F(Data, TheChangeHandlerIsGivenBackWhenTheSourceGoesIsReplacedOrThePanelGoes) {
  int former = 0;
  auto handler = [&](TDataSource*, TField*) { ++former; };
  struct {
    const char* Case;
    std::function<void(TDataSource*)> Step;
  } cases[] = {
      {"replaced", [this](TDataSource*) { Panel->SetDataSource(nullptr); }},
      {"panel freed", [this](TDataSource*) {
         delete Panel;
         // Cleared so that the check at the top of the loop can tell that the panel is gone.
         Panel = nullptr;
       }},
  };
  for (auto& c : cases) {
    // Builds a new panel after a case that freed it, so the cases do not depend on their order.
    if (!Panel) {
      Panel = new TZvDefinablePanel(Form.get());
      Panel->SetParent(Form.get());
    }
    auto* source = new TDataSource(Form.get());
    source->OnDataChange = handler;
    Panel->SetDataSource(source);
    former = 0;
    source->OnDataChange(source, nullptr);
    // While the panel is attached its hook is called first and passes the event on, so the former
    // handler still runs exactly once.
    EXPECT_EQ(former, 1) << c.Case;
    c.Step(source);
    former = 0;
    // A hook left behind would show here: after the panel is freed, it would call into an object
    // that no longer exists.
    source->OnDataChange(source, nullptr);
    EXPECT_EQ(former, 1) << c.Case << ": only the former handler runs";
  }
  // Removed: the source frees itself; the panel forgets it.
  Panel = new TZvDefinablePanel(Form.get());
  Panel->SetParent(Form.get());
  auto* source = new TDataSource(Form.get());
  Panel->SetDataSource(source);
  // The opposite order of destruction: the source goes first, and the panel must drop its pointer
  // instead of keeping one to freed memory.
  delete source;
  EXPECT_EQ(Panel->GetDataSource(), nullptr);
}

// Two ways to have nothing to do: the flag says that the focus was already placed, or the source
// is not the panel's own. In both the flag comes back as it was given.
TEST_F(Data, FocusControlAlreadyFocusedDoesNothing) {
  TDataSource* source = GiveData();
  bool focused = true;
  Panel->FocusControl(source, u"Name", focused);
  EXPECT_TRUE(focused);
  focused = false;
  auto* other = new TDataSource(Form.get());
  Panel->FocusControl(other, u"Name", focused);
  EXPECT_FALSE(focused);
}

TEST_F(Data, TheSourceNamesOfTheItems) {
  TDataSource* source = GiveData();
  // Items of edits that publish their data field.
  auto bound = [&](const char16_t* AName, std::vector<const char16_t*> AFields) {
    auto* item = new TZvComponentsBackGroundPanel(Form.get());
    item->SetName(AName);
    item->SetParent(Panel);
    auto* label = new TZvLabel(item);
    label->SetCaption(u"Popis:");
    label->SetParent(item);
    for (const char16_t* f : AFields) {
      // The memos belong to the item and sit on it, one per field, so an item can stand for
      // several fields at once.
      auto* memo = new TZvMemo(item);
      memo->SetParent(item);
      memo->SetDataSource(source);
      memo->SetDataField(f);
    }
    return item;
  };
  auto* one = bound(u"pnOne", {u"Name"});
  // The data set has only the field "Name", so "A, B" can come only from what the memos publish,
  // joined in the order in which they were added.
  auto* two = bound(u"pnTwo", {u"A", u"B"});
  // An edit without a data field adds nothing, so the result is an empty string.
  auto* none = bound(u"pnNone", {u""});
  // A heading has no data, so it answers with a fixed text.
  auto* heading = new TZvLabelMovablePanel(Form.get());
  heading->SetParent(Panel);
  auto* grid = AddItem(u"pnGrid", 5, 70);
  auto* rows = new TZvMemoryDataset(Form.get());
  rows->SetName(u"dsRows");
  // The source itself gets no name; the "dsRows" in the grid's answer is the name of the data set
  // behind it.
  auto* rowsSource = new TDataSource(Form.get());
  rowsSource->SetDataSet(rows);
  auto* g = new TZvDBGrid(grid);
  g->SetDataSource(rowsSource);
  g->SetParent(grid);
  EXPECT_EQ(DefPanelText(Panel->GetSourceName(one)), "Name");
  EXPECT_EQ(DefPanelText(Panel->GetSourceName(two)), "A, B");
  EXPECT_EQ(DefPanelText(Panel->GetSourceName(none)), "");
  EXPECT_EQ(DefPanelText(Panel->GetSourceName(heading)), "Nadpis sekce");
  EXPECT_EQ(DefPanelText(Panel->GetSourceName(grid)), "Grid dsRows");
}

// Walks one panel through the settings in turn. State carries over from step to step, so the order
// matters: each change removes the cause of the previous warning or adds that of the next.
TEST_F(Data, WarningsForDevelopers) {
  EXPECT_EQ(Warnings(), "");  // not a developer: nothing
  Developer();
  EXPECT_EQ(Warnings(), "Upozornění pro vývojáře:\r\n\r\nVariantní panel pnDef nemá nastaven DataSource !\r\n");
  GiveData(u"dsData");
  EXPECT_EQ(Warnings(),
            "Upozornění pro vývojáře:\r\n\r\nVariantní panel pnDef nemá přiřazen UserDataSource, přestože je napojen "
            "na hlavní DataSet situ.\r\n");
  auto* user = new TDataSource(Form.get());
  user->SetName(u"dsUser");
  // A user source of its own settles the warning for a panel on the main data set, but the same
  // setting is what the check objects to once the panel shows rows.
  Panel->SetUserDataSource(user);
  EXPECT_EQ(Warnings(), "");
  Panel->SetDataSource(nullptr);
  auto* rows = new TDataSource(Form.get());
  rows->SetName(u"dsRows");
  Panel->SetDataSource(rows);
  EXPECT_EQ(Warnings(),
            "Upozornění pro vývojáře:\r\n\r\nVariantní panel pnDef je napojen na některý z řádkových datasetů a přitom "
            "má vyplněn UserDataSource. Měl by být nevyplněn.\r\n");
  // Takes away the cause of the previous warning, so the text below comes from the item names
  // alone. Only the item still named like its class with a number is reported; pnRenamed is not.
  Panel->SetUserDataSource(nullptr);
  AddItem(u"ZvTextEditMovablePanel1", 5, 10);
  AddItem(u"pnRenamed", 5, 40);
  EXPECT_EQ(Warnings(),
            "Upozornění pro vývojáře:\r\n\r\nVariantní panel: pnDef komponenta: ZvTextEditMovablePanel1 má zřejmě "
            "nepřepsaný defaultní název (Name)\r\n");
}

// The own data set over the firms of a main object data set.
using OwnData = TWithPanelFirms<Data>;

TEST_F(OwnData, TheOwnDataSetFollowsTheMainOne) {
  // Needed for the empty Warnings() further down to mean something, since nobody but a developer
  // is warned.
  Developer();
  Panel->SetContext(Host->Ctx());
  // Builds a data set for the business class of the main one and makes it the panel's user source,
  // through a data source that is left without a name.
  Panel->CreateOwnDataSet();
  TZvObjectDataSet* own = Panel->OwnDataSet();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->BusinessObjectCLSID(), Main->BusinessObjectCLSID());
  EXPECT_TRUE(own->ForcedFieldUpdates());
  EXPECT_EQ(own->Options(), ZvDataDataSetOptions({doNoDelete, doNoSave, doNoRefresh, doNoValidate, doNoValidateDelete,
                                                  doNoSoftValidate, doNoSoftDelete}));
  // The options above already exclude these two; they are named separately because updates must
  // stay possible in a data set that otherwise neither saves nor deletes.
  EXPECT_FALSE(own->HasOption(doNoUpdate));
  EXPECT_FALSE(own->HasOption(doAutoSelectOnPost));
  ASSERT_TRUE(Panel->UserDataSource());
  EXPECT_EQ(Panel->UserDataSource()->DataSet(), own);
  EXPECT_TRUE(Panel->UserDataSource()->Name().empty());
  // The third warning no longer: the own data set serves the user fields.
  EXPECT_EQ(Warnings(), "");
  // A second call keeps the existing data set, so pointers taken earlier stay valid.
  Panel->CreateOwnDataSet();
  EXPECT_EQ(Panel->OwnDataSet(), own);

  // Activation opens the own data set, whose only field here is the read-only ID, a wide string of
  // 10. Deactivation closes it again but does not free it.
  Panel->Activate();
  ASSERT_EQ(own->FieldCount(), 1);
  TField* id = own->FindField(u"ID");
  ASSERT_TRUE(id);
  EXPECT_EQ(DefPanelText(id->FieldName()), "ID");
  EXPECT_EQ(id->DataType(), ftWideString);
  EXPECT_EQ(id->Size(), 10);
  EXPECT_TRUE(id->ReadOnly());
  EXPECT_TRUE(own->Active());
  Panel->Deactivate();
  EXPECT_FALSE(own->Active());
}

}  // namespace
