// The order-by panel beside a condition list: its two modes, the object
// keys from the statement, the order-by dialog and what the panel hands
// back to the statement.
#include "../objrepos_condframes/CondFramesFixture.h"
#include "StringList.h"
#include "iDPIScaling.h"
#include "iZCLMessages.h"
#include "uOrderByPanel.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvLabel.h"

namespace {

// A statement that sorts by its object keys when asked to and keeps what
// the panel writes.
class TSortStatement : public TCndStatement {
 public:
  bool SupportsObjectKeySorting() override { return Supports; }
  void FillListsWithObjectKeys(TStringList* ANames, TStringList* ACaptions) override {
    // Both lists grow in the same step, so a name and its caption share one index: with the
    // default Keys, index 1 is DATE in the names and Datum in the captions. The panel's combo
    // index stands for a key by this pairing.
    for (auto& [name, caption] : Keys) {
      ANames->Add(name);
      ACaptions->Add(caption);
    }
  }
  bool GetSortedByObjectKey() override { return Sorted; }
  void SetSortedbyObjectKey(bool AValue) override {
    Sorted = AValue;
    // std::to_string turns the bool into an int, so the entry reads "Sorted 0" or "Sorted 1".
    Log.push_back("Sorted " + std::to_string(AValue));
  }
  UnicodeString GetSortObjectKeyName() override { return KeyName; }
  void SetSortObjectKeyName(const UnicodeString& AValue) override {
    KeyName = AValue;
    Log.push_back("Key " + U8(AValue));
  }
  UnicodeString GetOrderByDisplayText() override {
    // Lets a test see how the panel copes with a statement that cannot give its ordering.
    if (RaiseOnText) throw Exception(u"no order");
    return OrderText;
  }
  bool Supports = false, Sorted = false, RaiseOnText = false;
  UnicodeString KeyName, OrderText = u"Číslo dokladu";
  std::vector<std::pair<UnicodeString, UnicodeString>> Keys{{u"NUMBER", u"Číslo"}, {u"DATE", u"Datum"}};
  std::vector<std::string> Log;
};

struct OrderByPanel : CondListTest {
  IRef<TSortStatement> sort = MakeObj<TSortStatement>();
  IRef<TRecOrderByDialog> orderBy = MakeObj<TRecOrderByDialog>();
  TZvOrderByPanel* panel = nullptr;
  std::vector<std::string> events;

  // The object factory registered before SetUp put its own in place; TearDown gives it back, so
  // later tests find the context as it was.
  IRef<IZvApplicationContextExtension> factoryBefore;

  void SetUp() override {
    // Assigned before the base SetUp runs, so that whatever the base takes from statement is
    // already the sorting one.
    statement = sort;
    CondListTest::SetUp();
    // The maker reads orderBy when a dialog is asked for, not here. A test can therefore put
    // another dialog into orderBy after SetUp and the panel will get that one.
    classes->Makers.emplace_back(CLSID_ZvOrderByDialog, [this] { return IRef<IInterface>(orderBy); });
    // The dialog service comes from the process's object factory.
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    // The old factory must be fetched before it is unregistered; afterwards the query could no
    // longer find it. The test's class factory then takes over the same interface id.
    factoryBefore = ZvQueryExtension<IZvObjectFactoryACe>(AppContext());
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
    panel = new TZvOrderByPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 420, 55);
    panel->OnComboChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, panel);
      events.push_back("combo");
    };
    panel->OnOrderChange = [this](TObject* Sender) {
      EXPECT_EQ(Sender, panel);
      events.push_back("order");
    };
    panel->OnSortMethodSwitchClick = [this](TObject*) {
      // The entry keeps whether the panel was refreshing at that moment, which tells a switch set
      // by the panel itself from one set from outside.
      events.push_back(panel->IsRefreshing() ? "switch refreshing" : "switch");
    };
  }
  void TearDown() override {
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    // With no factory before the test the place stays empty. Dropping the reference afterwards
    // leaves the context as the holder, and the base TearDown comes last, in reverse of SetUp.
    if (factoryBefore) internals->RegisterExtension(IZvObjectFactoryACe::IID, factoryBefore);
    factoryBefore = nullptr;
    CondListTest::TearDown();
  }
  // Kept out of SetUp so that a test can first set Supports, Sorted, KeyName or the dialog. The
  // statement has to be handed over before InitializePanel, which sets the panel up from it.
  void Initialize() {
    panel->SetDynamicSQL(IRef<IZvDynamicSQL>(statement));
    panel->InitializePanel();
  }
};

TEST_F(OrderByPanel, TheControlsAsBuilt) {
  EXPECT_EQ(panel->LinkLabel()->Caption(), u"Vybrané třídění");
  EXPECT_EQ(panel->LinkLabel()->Style(), TZCLCustLabel::lsLink);
  EXPECT_EQ(std::make_pair(panel->LinkLabel()->Left(), panel->LinkLabel()->Top()), std::make_pair(8, 12));
  EXPECT_EQ(std::make_pair(panel->InfoLabel()->Left(), panel->InfoLabel()->Top()), std::make_pair(116, 12));
  EXPECT_TRUE(panel->InfoLabel()->Font().Style().Contains(fsBold));
  EXPECT_EQ(panel->InfoLabel()->Font().Color(), Named(u"acl_ControlBasicColorFull"));
  EXPECT_EQ(panel->CapLabel()->Caption(), u"Vybrané třídění");
  EXPECT_EQ(panel->ObjectKeyCombo()->Width(), 160);
  EXPECT_EQ(std::make_pair(panel->ObjectKeyCombo()->Left(), panel->ObjectKeyCombo()->Top()), std::make_pair(116, 8));
  EXPECT_EQ(panel->SortMethodSwitch()->Caption(), u" S rychlým vyhledáváním (umožňuje třídit jen podle jednoho klíče)");
  EXPECT_EQ(std::make_tuple(panel->SortMethodSwitch()->Left(), panel->SortMethodSwitch()->Top(),
                            panel->SortMethodSwitch()->Width()),
            std::make_tuple(8, 35, 400));
  EXPECT_FALSE(panel->UseOnlyMainDataset());
  // Without a statement the text says there is none.
  panel->CorrectInfoText();
  EXPECT_EQ(panel->InfoLabelCaption(), SZvOrderByNoOrderText);
  // A statement that raises must end in the same text as no statement, and the exception must not
  // leave CorrectInfoText.
  sort->RaiseOnText = true;
  panel->SetDynamicSQL(IRef<IZvDynamicSQL>(statement));
  panel->CorrectInfoText();
  EXPECT_EQ(panel->InfoLabelCaption(), SZvOrderByNoOrderText);
}

TEST_F(OrderByPanel, AStatementWithoutObjectKeysShowsOnlyTheLinkAndTheText) {
  Initialize();
  // The expected height is scaled by font height as well, so the check does not depend on the
  // screen's DPI. It is 32 here, against 55 when the row with the switch is shown.
  EXPECT_EQ(panel->Height(), CFxDPIScaling::ScaleByFontHeight(32));
  EXPECT_TRUE(panel->LinkLabel()->Visible());
  EXPECT_TRUE(panel->InfoLabel()->Visible());
  EXPECT_FALSE(panel->ObjectKeyCombo()->Visible());
  EXPECT_FALSE(panel->CapLabel()->Visible());
  EXPECT_FALSE(panel->SortMethodSwitch()->Visible());
  EXPECT_FALSE(panel->SortMethodSwitch()->Checked());

  // The link opens the dialog, then the text follows the new ordering.
  orderBy->OnExecute = [this] { sort->OrderText = u"Datum"; };
  // A real click at a screen point inside the label, so the label must be visible and reachable.
  // ZvPump then lets the click be handled before the results are read.
  const TPoint p = panel->LinkLabel()->ClientToScreen(TPoint{3, 3});
  ZvSimulateClick(p.X, p.Y);
  ZvPump();
  ASSERT_EQ(orderBy->Calls.size(), 1u);
  EXPECT_EQ(orderBy->Calls[0].Sql, statement.get());
  EXPECT_EQ(orderBy->Calls[0].Form, form.get());
  EXPECT_EQ(orderBy->Calls[0].Anchor, nullptr);
  EXPECT_EQ(panel->InfoLabelCaption(), u"Datum");
  // Exactly one event: a dialog that ran reports a changed order, and neither the combo nor the
  // switch is touched.
  EXPECT_EQ(events, std::vector<std::string>{"order"});
}

// Where the program offers no order-by dialog a click on the link says so
// in a box; the text and the ordering stay.
TEST_F(OrderByPanel, TheLinkWhereNoDialogIsOfferedSaysSo) {
  ZvOfferNoOrderByDialog(*classes);
  Initialize();
  // Fills the text before the click, so the last checks compare with the statement's real ordering
  // and would notice if the click cleared it.
  panel->CorrectInfoText();
  TShownBoxes shown;
  const TPoint p = panel->LinkLabel()->ClientToScreen(TPoint{3, 3});
  ZvSimulateClick(p.X, p.Y);
  ZvPump();
  shown.ExpectOnly(u"Informační sdělení", u"Nastavení třídění zde není k dispozici.");
  EXPECT_EQ(panel->InfoLabelCaption(), u"Číslo dokladu");
  EXPECT_TRUE(events.empty()) << "the ordering did not change";
}

TEST_F(OrderByPanel, ObjectKeysFillTheComboAndAStaleKeyGivesWayToTheFirst) {
  sort->Supports = true;
  sort->Sorted = true;
  // GONE is in neither entry of Keys, so no combo index fits it. The panel falls back to index 0
  // and writes NUMBER to the statement.
  sort->KeyName = u"GONE";
  Initialize();
  EXPECT_EQ(panel->Height(), CFxDPIScaling::ScaleByFontHeight(55));
  EXPECT_EQ(panel->ObjectKeyCombo()->Items()->Count(), 2);
  EXPECT_EQ((*panel->ObjectKeyCombo()->Items())[1], u"Datum");
  EXPECT_EQ(panel->SortNamesList()->Count(), 2);
  EXPECT_TRUE(panel->SortMethodSwitch()->Checked());
  EXPECT_EQ(panel->ObjectKeyCombo()->ItemIndex(), 0);
  EXPECT_EQ(sort->KeyName, u"NUMBER") << "written back";
  EXPECT_TRUE(panel->ObjectKeyCombo()->Visible());
  EXPECT_TRUE(panel->CapLabel()->Visible());
  EXPECT_FALSE(panel->LinkLabel()->Visible());
  EXPECT_FALSE(panel->InfoLabel()->Visible());
  // The box goes from unchecked to checked during initialization, which fires the switch once,
  // marked as refreshing. Replacing the stale key raises no combo or order event.
  EXPECT_EQ(events, std::vector<std::string>{"switch refreshing"});

  // A key chosen is written, then both events fire.
  events.clear();
  sort->Log.clear();
  panel->ObjectKeyCombo()->SetItemIndex(1);
  // The handler is called by hand after the index is set. The exact list below allows one pair of
  // events, so setting the index alone must raise none.
  panel->ObjectKeyCombo()->OnChange(panel->ObjectKeyCombo());
  EXPECT_EQ(sort->KeyName, u"DATE");
  EXPECT_EQ(events, (std::vector<std::string>{"combo", "order"}));

  // The owner hands the switch to the statement.
  panel->SortMethodSwitch()->SetChecked(false);
  EXPECT_EQ(events.back(), "switch");
  EXPECT_TRUE(panel->LinkLabel()->Visible());
  // Unchecking the box has already changed the visible controls; SetupDynSQL is the step that
  // carries the new state to the statement.
  panel->SetupDynSQL();
  EXPECT_FALSE(sort->Sorted);
  EXPECT_EQ(sort->Log.back(), "Sorted 0");

  // A refresh that changes the box says it is refreshing.
  events.clear();
  sort->Sorted = true;
  sort->KeyName = u"DATE";
  // The box was left unchecked above while the statement now sorts by key, so the refresh has one
  // change to make. DATE is the second key, hence index 1.
  panel->RefreshPanel();
  EXPECT_EQ(events, std::vector<std::string>{"switch refreshing"});
  EXPECT_FALSE(panel->IsRefreshing());
  EXPECT_EQ(panel->ObjectKeyCombo()->ItemIndex(), 1);
  events.clear();
  panel->RefreshPanel();
  EXPECT_TRUE(events.empty()) << "nothing changed";
}

TEST_F(OrderByPanel, TheMainDatasetAndTheListsUseOfThePanel) {
  panel->SetUseOnlyMainDataset(true);
  class TSourceDialog : public TRecOrderByDialog {
   public:
    bool Execute(const IRef<IZvDynamicSQL>& ASql, TCustomForm* AForm, TWinControl* AAnchor, TStrings* AParams,
                 const UnicodeString& ASource) override {
      // The source is noted first and the call passed on, so the base dialog still records and
      // answers it as usual.
      Sources.push_back(ASource);
      return TRecOrderByDialog::Execute(ASql, AForm, AAnchor, AParams, ASource);
    }
    std::vector<UnicodeString> Sources;
  };
  IRef<TSourceDialog> dialog = MakeObj<TSourceDialog>();
  // Works after SetUp because the maker looks at orderBy at the time of the call.
  orderBy = dialog;
  Initialize();
  // The flag is read at click time: the same label gives MAIN while it is set and an empty source
  // once it is cleared.
  panel->LinkLabel()->OnClick(panel->LinkLabel());
  panel->SetUseOnlyMainDataset(false);
  panel->LinkLabel()->OnClick(panel->LinkLabel());
  EXPECT_EQ(dialog->Sources, (std::vector<UnicodeString>{u"MAIN", u""}));

  // The list quotes the text after filling and clears it with the rows.
  list->SetOrderByPanel(panel);
  Fill({Link(u"A")});
  EXPECT_EQ(panel->InfoLabelCaption(), u"Číslo dokladu");
  list->Clear();
  EXPECT_EQ(panel->InfoLabelCaption(), u"");
  // Clearing the conditions initializes the panel again.
  Fill({Link(u"B")});
  // Both changes are made behind the panel's back; it shows the new text only because clearing the
  // conditions reads the statement again.
  sort->OrderText = u"Jiné";
  sort->Supports = true;
  list->DoClearConditions();
  EXPECT_EQ(panel->InfoLabelCaption(), u"Jiné");
  // The panel goes before the list here. The list must forget it, or it would keep a pointer to a
  // destroyed control.
  delete panel;
  EXPECT_EQ(list->OrderByPanel(), nullptr);
}

TEST_F(OrderByPanel, ThePanelColourUnderAStyle) {
  SwitchMode("custom");
  // The message is sent by hand after the mode is switched, so the panel picks its colour under
  // the new mode.
  panel->Perform(WM_ZV_STYLECHANGED, 0, 0);
  EXPECT_EQ(panel->PanelColor(), TZCLCustPanel::pcCustom);
  EXPECT_EQ(panel->Color(), Named(u"acl_RestrictionListHeadPanel"));
  SwitchMode("system");
  panel->Perform(WM_ZV_STYLECHANGED, 0, 0);
  EXPECT_EQ(panel->PanelColor(), TZCLCustPanel::pcDefault);
}

}  // namespace
