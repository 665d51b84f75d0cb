// The display settings of roll combo edits: the packed form and its
// defaults, DPI units, the remembered defaults and the revert, and the
// settings of a dialog's edits stored by their paths.
#include "ExtCtrls.h"
#include "RollComboFixture.h"
#include "iFrame.h"

// The five values as a line, for the failure messages.
inline void PrintTo(const TZvCustRollComboEdit::TExtraProperties& P, std::ostream* AOut) {
  *AOut << U8(P.TextField) << ";" << U8(P.ConnectedControlField) << ";" << P.Width << ";" << P.ConnectedControlLeft
        << ";" << P.ConnectedControlWidth;
}

namespace {

using TExtra = TZvCustRollComboEdit::TExtraProperties;

class DisplaySettingsTest : public RollComboTest {
 protected:
  void TearDown() override {
    // The screen object outlives a test, so a value of 144 left behind would scale the widths that
    // later tests expect at 96.
    Screen()->SetPixelsPerInch(96);
    RollComboTest::TearDown();
  }
};

TEST_F(DisplaySettingsTest, ThePackedFormAndItsDefaults) {
  struct Case {
    const char16_t* Packed;
    TExtra Expected;
  } cases[] = {
      {u"Code", {u"Code", u"", 30, 0, 0}},
      {u"Name;Code;-5;12;0", {u"Name", u"Code", 30, 0, 0}},
      {u"Name;;99999;x;40", {u"Name", u"", 30, 0, 0}},  // no connected control: left and width read 0
      {u"Code;;121", {u"Code", u"", 121, 0, 0}},
  };
  for (const Case& c : cases) {
    // All cases go to the same edit, one after another, with no control connected. A width of -5
    // or 99999 gives 30, the same as a missing one, while 121 is taken as it stands.
    edit->SetPackedExtraProperties(c.Packed);
    EXPECT_EQ(edit->GetExtraProperties(), c.Expected) << U8(c.Packed);
  }
  // With a label connected the last two numbers count: the left 140 moves the label, and the width
  // -1 reads back as 0.
  edit->SetConnectedControl(label);
  edit->SetPackedExtraProperties(u"Code;Name;100;140;-1");
  EXPECT_EQ(edit->GetPackedExtraProperties(), u"Code;Name;100;140;0");
  EXPECT_EQ(label->Left(), 140);
}

TEST_F(DisplaySettingsTest, At144PixelsPerInchThePackedWidthIsIn96DpiUnits) {
  Screen()->SetPixelsPerInch(144);
  // 144 / 96 = 1.5, so 150 screen pixels pack as 150 / 1.5 = 100, and unpacking 100 gives 100 *
  // 1.5 = 150 again.
  edit->SetWidth(150);
  EXPECT_EQ(edit->GetPackedExtraProperties(), u"Code;;100;0;0");
  edit->SetPackedExtraProperties(u"Code;;100;0;0");
  EXPECT_EQ(edit->Width(), 150);
  EXPECT_FALSE(edit->IsExtraPropertiesSet()) << "defaults and values compared in one unit";
}

TEST_F(DisplaySettingsTest, DefaultsAreTakenOnTheFirstChangeAndRevertedTo) {
  edit->SetDataText(u"0000000001");
  EXPECT_FALSE(edit->IsExtraPropertiesSet());
  edit->RevertToDefaultExtraProperties();  // never changed: the current values again
  EXPECT_EQ(edit->Width(), 121);
  // The values in force just before this first change, the field Code and the width 121, become
  // the remembered defaults.
  edit->SetExtraProperties({u"Name", u"", 200, 0, 0});
  EXPECT_TRUE(edit->IsExtraPropertiesSet());
  EXPECT_EQ(edit->EditText(), u"Alfa") << "the shown text follows the new field";
  EXPECT_EQ(edit->GetDefaultExtraProperties(), (TExtra{u"Code", u"", 121, 0, 0}));
  edit->RevertToDefaultExtraProperties();
  EXPECT_EQ(edit->Width(), 121);
  EXPECT_EQ(edit->EditText(), u"ABC01");
  EXPECT_FALSE(edit->IsExtraPropertiesSet());
}

TEST_F(DisplaySettingsTest, ADialogsEditsAreStoredByTheirPaths) {
  TForm dialog(nullptr);
  dialog.SetName(u"D");
  auto* p = new TPanel(&dialog);
  p->SetName(u"P");
  p->SetParent(&dialog);
  auto* q = new TPanel(&dialog);
  q->SetName(u"Q");
  q->SetParent(&dialog);
  auto make = [&](TWinControl* AParent) {
    auto* e = new TZvRollComboEdit(AParent);  // owned by its panel: the same name twice
    e->SetName(u"E");
    e->SetParent(AParent);
    e->SetWidth(121);
    e->OnGetContext = edit->OnGetContext;
    e->SetClassGUID(kRollTestClass);
    return e;
  };
  TZvRollComboEdit* inP = make(p);
  TZvRollComboEdit* inQ = make(q);
  inP->SetExtraProperties({u"Name", u"", 150, 0, 0});
  // This one keeps the default field Code; the width 90 instead of 121 is enough for it to be
  // saved.
  inQ->SetExtraProperties({u"Code", u"", 90, 0, 0});
  TZvParameters saved;
  ZvGetRollComboBoxesProperties(&saved, &dialog);
  EXPECT_EQ(saved.Count(), 2);
  // The key joins the names from the form down to the edit, each after a backslash, so the two
  // edits named E get separate entries.
  EXPECT_EQ(saved.ParamAsString(u"\\D\\P\\E", u""), u"Name;;150;0;0");
  EXPECT_EQ(saved.ParamAsString(u"\\D\\Q\\E", u""), u"Code;;90;0;0");
  // Back to the defaults: nothing is saved; restoring the list gives the settings again.
  inP->RevertToDefaultExtraProperties();
  inQ->RevertToDefaultExtraProperties();
  TZvParameters none;
  ZvGetRollComboBoxesProperties(&none, &dialog);
  EXPECT_EQ(none.Count(), 0);
  ZvSetRollComboBoxesProperties(&saved, &dialog);
  EXPECT_EQ(inP->Width(), 150);
  EXPECT_EQ(inQ->Width(), 90);
}

// A frame's form: it owns the controls laid on it.
class TSettingsTestFrame : public TForm, public virtual IZvFrame {
 public:
  using TForm::TForm;
  // The test keeps the frame on the stack, so a reference count must not govern its life: both
  // methods count nothing and return -1.
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  void Activate() override {}
  void Deactivate() override {}
  bool GetActivated() override { return true; }
  void Refresh() override {}
  UnicodeString GetName() override { return Name(); }
  void SetName(const UnicodeString& AValue) override { TForm::SetName(AValue); }
  void LoadProperties(TZvParameters*) override {}
  void SaveProperties(TZvParameters*) override {}
  void ResetToDefault() override {}
  bool GetReadOnly() override { return false; }
  void SetReadOnly(bool) override {}
  void FocusControl(TDataSource*, const UnicodeString&, bool&) override {}
  bool CanLeave() override { return true; }
  void Resync() override {}
  void SetFirstFocus() override {}
};

TEST_F(DisplaySettingsTest, TheRevertSkipsWhatAFrameOwns) {
  TForm dialog(nullptr);
  dialog.SetName(u"D");
  // No owner is given: the frame belongs to the dialog only as its child control. Declared after
  // the dialog, it is destroyed first, while its parent still exists.
  TSettingsTestFrame frame(nullptr);
  frame.SetParent(&dialog);
  auto* inFrame = new TZvRollComboEdit(&frame);
  inFrame->SetParent(&frame);
  auto* panel = new TPanel(&frame);  // a container of the frame: skipped whole
  panel->SetParent(&frame);
  // Its owner is the panel and not the frame, so the edit's direct owner alone would not show that
  // it belongs to the frame.
  auto* inFramePanel = new TZvRollComboEdit(panel);
  inFramePanel->SetParent(panel);
  auto* own = new TZvRollComboEdit(&dialog);
  own->SetParent(&dialog);
  for (TZvRollComboEdit* e : {inFrame, inFramePanel, own}) {
    e->SetWidth(121);
    e->OnGetContext = edit->OnGetContext;
    e->SetClassGUID(kRollTestClass);
    // All three go from 121 to 150, so afterwards a width of 121 marks an edit that was reverted
    // and 150 one that was skipped.
    e->SetExtraProperties({u"Name", u"", 150, 0, 0});
  }
  ZvSetDefaultRollComboBoxesProperties(&dialog);
  EXPECT_EQ(own->Width(), 121);
  EXPECT_FALSE(own->IsExtraPropertiesSet());
  EXPECT_EQ(inFrame->Width(), 150) << "owned by the frame";
  EXPECT_EQ(inFramePanel->Width(), 150) << "inside a panel the frame owns";
  // Deleting a component takes it off its owner's list, so the dialog does not free it a second
  // time.
  delete own;
}

}  // namespace
