// The rounding panel: the packed value both ways, the read-only rules, the
// data link's handlers, the keys (Esc restores, Up refused without edit
// state), protected fields, the first value, a failing post on leaving,
// and the pictures.
#include "DialogControlsFixture.h"
#include "iDatasetDataProtection.h"
#include "uDataSetLinks.h"
#include "uCtlFunc.h"
#include "uZvComboBox.h"
#include "uZvDBRoundPanel.h"
#include "uZvNumEdit.h"

namespace {

// "Round" and "Secret" (hidden from this user).
class TRoundTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  using TRxMemoryData::TRxMemoryData;
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override {
    return !SameText(AFieldName, u"Secret");
  }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
};

class RoundPanels : public DialogControlsTest {
 protected:
  void SetUp() override {
    DialogControlsTest::SetUp();
    uZvDBRoundPanelInitialization();
    rounds = new TRoundTable(form.get());
    rounds->FieldDefs().Add(u"Round", ftInteger);
    rounds->FieldDefs().Add(u"Secret", ftInteger);
    rounds->Open();
    rounds->AppendRecord({Variant(int32_t(-33553150)), Variant(int32_t(-33553150))});
    roundSource = new TDataSource(form.get());
    roundSource->SetDataSet(rounds);
    panel = new TZvDBRoundPanel(form.get());
    panel->SetLeft(10);
    panel->SetTop(10);
    other = new TEdit(form.get());
    other->SetParent(form.get());
    other->SetBounds(10, 200, 80, 21);
  }
  void TearDown() override {
    DialogControlsTest::TearDown();
    uZvDBRoundPanelFinalization();
  }
  void Bind(const char16_t* AField = u"Round") {
    panel->SetDataSource(roundSource);
    panel->SetDataField(AField);
  }
  int32_t Stored() { return rounds->FieldByName(u"Round")->AsInteger(); }
  TRoundTable* rounds = nullptr;
  TDataSource* roundSource = nullptr;
  TZvDBRoundPanel* panel = nullptr;
  TEdit* other = nullptr;
};

TEST_F(RoundPanels, TheLayoutAndTheUnboundStart) {
  EXPECT_EQ(panel->Parent(), form.get());
  EXPECT_EQ(panel->Width(), 185);
  EXPECT_EQ(panel->ComboBox()->Name(), u"RoundTypes");
  EXPECT_EQ(panel->ComboBox()->Items()->Count(), 5);
  EXPECT_EQ(panel->ComboBox()->Items()->Strings(4), u"Aritm. s minimem");
  EXPECT_EQ(panel->NumEdit()->Left(), 135);
  EXPECT_EQ(panel->DecimalPlaces(), 3);
  EXPECT_EQ(panel->DataSource(), nullptr);
  EXPECT_EQ(panel->DataField(), u"");
  EXPECT_EQ(panel->DataLink(), nullptr);
  EXPECT_EQ(panel->Perform(CM_GETDATALINK, 0, 0), 0);
  EXPECT_TRUE(ZvGetReadOnly(panel->NumEdit())) << "Žádné";
  EXPECT_FALSE(ZvGetReadOnly(panel->ComboBox()));
  // The first value applies even when it is 0; the same value again does not.
  panel->NumEdit()->SetValue(5);
  panel->SetValue(TZvRounding::ToRounding(0));
  EXPECT_EQ(panel->NumEdit()->Value(), 0);
  panel->ComboBox()->SetItemIndex(1);
  panel->NumEdit()->SetValue(5);
  panel->SetValue(TZvRounding::ToRounding(0));
  EXPECT_EQ(panel->NumEdit()->Value(), 5);
  EXPECT_NE(Supports<IZvDataLinkControl>(IRef<IInterface>(static_cast<IZvDataLinkControl*>(panel))), nullptr);
}

TEST_F(RoundPanels, AFieldValueShowsItsKindAndStep) {
  Bind();
  EXPECT_EQ(panel->ComboBox()->ItemIndex(), 2);
  EXPECT_EQ(panel->ComboBox()->Text(), u"Nahoru");
  EXPECT_DOUBLE_EQ(panel->NumEdit()->Value(), 0.05);
  EXPECT_EQ(panel->Value().All, -33553150);
  EXPECT_EQ(panel->Perform(CM_GETDATALINK, 0, 0), reinterpret_cast<LRESULT>(panel->DataLink()));
  EXPECT_TRUE(panel->IsDataLinkActive());
}

TEST_F(RoundPanels, ATypedStepIsStoredOnLeaving) {
  Bind();
  panel->NumEdit()->SetFocus();
  rounds->Edit();
  panel->ComboBox()->SetItemIndex(1);
  panel->NumEdit()->SetText(u"0,125");
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(Stored(), -50299647);
  EXPECT_EQ(panel->Value().All, -50299647);
  // "Žádné" puts 0 and locks the step.
  panel->ComboBox()->SetItemIndex(0);
  panel->ComboBox()->OnChange(panel->ComboBox());
  EXPECT_EQ(panel->NumEdit()->Value(), 0);
  EXPECT_TRUE(ZvGetReadOnly(panel->NumEdit()));
  rounds->Post();
  EXPECT_EQ(Stored() & 0xFF, 0);
}

TEST_F(RoundPanels, EscRestoresTheStoredValue) {
  Bind();
  panel->NumEdit()->SetText(u"0,7");
  char16_t key = 27;
  panel->NumEdit()->OnKeyPress(panel->NumEdit(), key);
  EXPECT_EQ(key, 0);
  EXPECT_DOUBLE_EQ(panel->NumEdit()->Value(), 0.05);
  EXPECT_EQ(panel->NumEdit()->SelLength(), static_cast<int>(panel->NumEdit()->Text().size()));
  panel->ComboBox()->SetItemIndex(3);
  key = 27;
  panel->ComboBox()->OnKeyPress(panel->ComboBox(), key);
  EXPECT_EQ(panel->ComboBox()->ItemIndex(), 2);
  // Other control characters pass; typing puts the data set into edit.
  key = 9;
  panel->NumEdit()->OnKeyPress(panel->NumEdit(), key);
  EXPECT_EQ(key, 9);
  EXPECT_EQ(rounds->State(), dsBrowse);
  key = u'1';
  panel->NumEdit()->OnKeyPress(panel->NumEdit(), key);
  EXPECT_EQ(rounds->State(), dsEdit);
}

// A field that takes no value: a typed step, Delete and a choice of kind
// by the keys leave the stored value shown, also while another field keeps
// the record in edit mode, and the panel can be left.
TEST_F(RoundPanels, AReadOnlyFieldKeepsItsValueAndThePanelCanBeLeft) {
  Bind();
  rounds->FieldByName(u"Round")->SetReadOnly(true);
  const int32_t stored = Stored();
  const UnicodeString step = panel->NumEdit()->Text();
  for (bool editing : {false, true}) {
    SCOPED_TRACE(editing);
    if (editing) rounds->Edit();
    panel->NumEdit()->SetFocus();
    ZvPump();
    panel->NumEdit()->SelectAll();
    ZvSimulateText(u"7");
    ZvSimulateKey(VK_DELETE);
    panel->ComboBox()->SetFocus();
    ZvPump();
    ZvSimulateKey(VK_DOWN);
    EXPECT_EQ(panel->NumEdit()->Text(), step);
    EXPECT_EQ(panel->ComboBox()->ItemIndex(), 2);
    EXPECT_EQ(rounds->State(), editing ? dsEdit : dsBrowse);
    ExpectFocusMovesTo(other);
    EXPECT_EQ(panel->Value().All, stored);
  }
  rounds->Post();
  EXPECT_EQ(Stored(), stored);
}

TEST_F(RoundPanels, UpWithoutEditStateIsDiscarded) {
  Bind();
  roundSource->SetAutoEdit(false);
  uint16_t key = VK_UP;
  panel->ComboBox()->OnKeyDown(panel->ComboBox(), key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(panel->ComboBox()->ItemIndex(), 2);
  roundSource->SetAutoEdit(true);
  key = VK_DOWN;
  panel->ComboBox()->OnKeyDown(panel->ComboBox(), key, 0);
  EXPECT_EQ(key, VK_DOWN);
  EXPECT_EQ(rounds->State(), dsEdit);
}

TEST_F(RoundPanels, AProtectedFieldShowsStarsAndIsNeverWritten) {
  Bind(u"Secret");
  EXPECT_EQ(panel->ComboBox()->Text(), u"*****");
  EXPECT_EQ(panel->NumEdit()->Text(), u"*****");
  panel->SetReadOnly(false);
  EXPECT_TRUE(panel->ReadOnly());
  rounds->Edit();
  panel->DataLink()->Modified();
  rounds->Post();
  EXPECT_EQ(rounds->FieldByName(u"Secret")->AsInteger(), -33553150);
}

TEST_F(RoundPanels, AFailingUpdateOnLeavingFocusesThePanelAndPassesOn) {
  Bind();
  rounds->FieldByName(u"Round")->OnValidate = [](TField*) { throw Exception(u"Neplatné zaokrouhlení"); };
  rounds->Edit();
  panel->NumEdit()->SetText(u"0,5");
  EXPECT_THROW(panel->NumEdit()->OnExit(panel->NumEdit()), Exception);
  EXPECT_TRUE(panel->Focused() || panel->ContainsControl(Screen()->ActiveControl()));
  // Unbound: the panel's own flag, and the data source's removal unbinds.
  rounds->FieldByName(u"Round")->OnValidate = nullptr;
  rounds->Cancel();
  delete roundSource;
  EXPECT_EQ(panel->DataSource(), nullptr);
  panel->SetReadOnly(true);
  EXPECT_TRUE(panel->ReadOnly());
  EXPECT_TRUE(ZvGetReadOnly(panel->ComboBox()));
}

// Leaving the typed step for another control with an update that fails:
// the error passes on once and the panel keeps the focus. Giving the
// focus back left the step again, which updated again without end until
// the stack ran out.
TEST_F(RoundPanels, AFailingUpdateWhenTheStepIsLeftPassesOnOnceAndThePanelKeepsTheFocus) {
  Bind();
  int checks = 0;
  rounds->FieldByName(u"Round")->OnValidate = [&checks](TField*) {
    ++checks;
    throw Exception(u"Neplatné zaokrouhlení");
  };
  panel->NumEdit()->SetFocus();
  ZvPump();
  panel->NumEdit()->SelectAll();
  ZvSimulateText(u"7");
  EXPECT_THROW(other->SetFocus(), Exception);
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(other->Focused());
  EXPECT_TRUE(panel->Focused() || panel->ContainsControl(Screen()->ActiveControl()));
  rounds->FieldByName(u"Round")->OnValidate = nullptr;
  rounds->Cancel();
}

// Passing through the panel by the focus, nothing typed, edits and writes
// nothing: the step edit changes its text when it is entered, and leaving
// it wrote that into a record in browse mode and failed with "Dataset not
// in edit or insert mode".
TEST_F(RoundPanels, PassingThroughThePanelWritesNothing) {
  Bind();
  const int32_t stored = Stored();
  panel->NumEdit()->SetFocus();
  ZvPump();
  ExpectFocusMovesTo(panel->ComboBox());
  ExpectFocusMovesTo(other);
  EXPECT_EQ(rounds->State(), dsBrowse);
  EXPECT_EQ(Stored(), stored);
}

TEST_F(RoundPanels, ThePictures) {
  TZvPictureFonts fonts;
  form->SetClientSize(210, 100);
  auto* none = new TZvDBRoundPanel(form.get());
  none->SetLeft(10);
  none->SetTop(40);
  auto* hidden = new TZvDBRoundPanel(form.get());
  hidden->SetLeft(10);
  hidden->SetTop(70);
  Bind();
  hidden->SetDataSource(roundSource);
  hidden->SetDataField(u"Secret");
  ZvPump();
  ZvExpectPicture(form.get(), "round-panels");
}

}  // namespace
