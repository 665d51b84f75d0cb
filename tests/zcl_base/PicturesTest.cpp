// The base controls in pixels, in each style mode, against reviewed
// references: buttons in their states, panels of every colour kind, a
// modal dialog's bottom panel, labels.
#include <set>

#include "PictureCompare.h"
#include "RxMemDS.h"
#include "ZclBaseFixture.h"
#include "iDatasetDataProtection.h"
#include "uZCLButton.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"

namespace {

// Renders small forms and compares them with stored pictures. The looping tests take each word
// from this list, call SwitchMode before the form exists so that its controls are made under that
// mode, and end in ZvExpectPicture with the mode as the name's suffix. One test instead damages a
// painted picture to prove that the comparison can fail. SwitchMode tests for "system" and
// "custom" and takes other text as off.
const char* const kModes[] = {"off", "system", "custom"};

class ZclPictures : public ZclBaseTest {
 protected:
  // The parent is also the constructor's owner argument, so the returned pointer is only borrowed
  // and goes with the form.
  template <class T>
  T* Put(TWinControl* AParent, int L, int T_, int W, int H, const char16_t* ACaption = u"") {
    auto* c = new T(AParent);
    c->SetBounds(L, T_, W, H);
    c->SetCaption(ACaption);
    c->SetParent(AParent);
    return c;
  }
  // Buttons in their states on one form, pumped.
  std::unique_ptr<TForm> ButtonsForm() {
    auto form = ZclMakeForm(420, 110);
    Put<TZCLButton>(form.get(), 10, 10, 90, 25, u"&Normal");
    Put<TZCLButton>(form.get(), 110, 10, 90, 25, u"&Default")->SetDefault(true);
    Put<TZCLButton>(form.get(), 210, 10, 90, 25, u"&Link look")->SetPaintStyle(bpsLinkStyle);
    auto* disabled = Put<TZCLButton>(form.get(), 310, 10, 90, 25, u"Disabled");
    disabled->SetEnabled(false);
    auto* command = Put<TZCLButton>(form.get(), 10, 45, 260, 55, u"Command link");
    command->SetStyle(bsCommandLink);
    command->SetCommandLinkHint(u"A note below the caption");
    command->SetDefault(true);
    ZvPump();
    return form;
  }
};

TEST_F(ZclPictures, ButtonsInTheirStates) {
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    // The default look follows the focus: the focused button is shown on
    // a form of its own.
    auto form = ButtonsForm();
    // In custom mode the name is buttons-custom, the reference the next test opens by its path, so
    // the two must be renamed together.
    ZvExpectPicture(form.get(), std::string("buttons-") + mode);

    auto focusForm = ZclMakeForm(220, 45);
    auto* focused = Put<TZCLButton>(focusForm.get(), 10, 10, 90, 25, u"&Focused");
    auto* link = Put<TZCLButton>(focusForm.get(), 110, 10, 90, 25, u"Link");
    link->SetPaintStyle(bpsLinkStyle);
    link->SetDefault(true);
    ZvPump();
    // The second pump lets the messages caused by the focus change be handled before the picture
    // is taken.
    focused->SetFocus();
    ZvPump();
    ZvExpectPicture(focusForm.get(), std::string("button-focused-") + mode);
  }
}

// The check itself: the buttons' picture matches its reference, and with
// one accelerator's underline erased (the line under the "N" of "Normal",
// a few pixels) it no longer does.
TEST_F(ZclPictures, AnErasedUnderlineFailsTheCheck) {
  SwitchMode("custom");
  auto form = ButtonsForm();
  TZvPictureFonts fonts;
  TZvCanvas image(form->ClientWidth(), form->ClientHeight(), clWhite);
  ZvPaintControl(form.get(), image);
  const std::string reference = std::string(OLVAR_SOURCE_DIR) + "/tests/zcl_base/pictures/buttons-custom.png";
  const std::string out = std::string(OLVAR_BINARY_DIR) + "/pictures";
  // Must hold before the damage: if the picture already differed, the last EXPECT_FALSE would pass
  // without proving anything.
  ASSERT_TRUE(ZvPictureMatchesFile(image, reference, out, {24}));
  // The underline is the lowest dark row inside the first button's frame.
  int erased = 0;
  // The button covers rows 10 to 34 and columns 10 to 99; rows 32 up to 13 and columns 12 to 97
  // leave out its border. Only the outer loop tests erased, so the first row with a dark pixel is
  // still cleared to its end.
  for (int y = 32; y > 12 && erased == 0; --y)
    for (int x = 12; x < 98; ++x)
      if ((image.PixelRow(y)[x] & 0xFF) < 128) {
        image.PixelRow(y)[x] = image.PixelRow(y + 1)[x];
        ++erased;
      }
  image.MarkDirty();
  // The bounds show that the scan hit the underline: zero would mean nothing was found, a long run
  // some other edge.
  EXPECT_GE(erased, 5);
  EXPECT_LE(erased, 10);
  EXPECT_FALSE(ZvPictureMatchesFile(image, reference, out, {24}));
}

TEST_F(ZclPictures, PanelsOfEveryColourKind) {
  struct {
    TZCLCustPanel::TZCLPanelColor Kind;
    const char16_t* Name;
  } kinds[] = {
      {TZCLCustPanel::pcDefault, u"Default"},          {TZCLCustPanel::pcCustom, u"Custom"},
      {TZCLCustPanel::pcWizardWhite, u"WizardWhite"},  {TZCLCustPanel::pcTabSheetGray, u"TabSheetGray"},
      {TZCLCustPanel::pcStyleDefined, u"StyleDefined"}, {TZCLCustPanel::pcTransparent, u"Transparent"},
      {TZCLCustPanel::pcFormTitleBackground, u"FormTitle"}, {TZCLCustPanel::pcCustomStrict, u"CustomStrict"},
  };
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    auto form = ZclMakeForm(420, 110, 0xE0D0C0);
    int i = 0;
    for (auto& k : kinds) {
      // Four to a row: i = 5 gives column 1 of row 1, so left 108 and top 57.
      auto* p = Put<TZCLPanel>(form.get(), 5 + (i % 4) * 103, 5 + (i / 4) * 52, 98, 47, k.Name);
      // The panels share one colour and one style colour name, so apart from the captions and the
      // first one's bevel the kind alone makes them differ.
      p->SetColor(0x99CCFF);
      p->SetColorStyleDefName(u"acl_Accent");
      p->SetPanelColor(k.Kind);
      if (i == 0) p->SetBevelOuter(bvRaised);
      ++i;
    }
    ZvExpectPicture(form.get(), std::string("panels-") + mode);
  }
}

TEST_F(ZclPictures, ABottomPanelWithThreeButtons) {
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    auto form = ZclMakeForm(320, 80, clWhite);
    auto* bottom = Put<TZCLPanel>(form.get(), 0, 40, 320, 40);
    bottom->SetAlign(alBottom);
    int left = 0;
    // left grows before use, giving 10, 20 and 30; at 50 wide the buttons overlap until the
    // adjusting call below has run.
    for (const char16_t* caption : {u"OK", u"Storno", u"&Nápověda"}) Put<TZCLButton>(bottom, left += 10, 5, 50, 20, caption);
    bottom->SetBottomInModalDialog(true);
    bottom->BottomInModalDialogAdjust();
    // The panel was made 40 high, so 33 can only come from the calls above.
    ASSERT_EQ(bottom->Height(), 33);
    ZvExpectPicture(form.get(), std::string("bottom-panel-") + mode);
  }
}

// A table whose Name field the user may not see.
class TPictureTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  TPictureTable() : TRxMemoryData(nullptr) {
    // The field has to be defined before Open, and the record needs the open table.
    FieldDefs().Add(u"Name", ftWideString, 20);
    Open();
    AppendRecord({Variant(u"secret")});
  }
  bool Accessible(const UnicodeString&, const UnicodeString&) override { return false; }
  bool AccessibleByField(TField*) override { return false; }
};

TEST_F(ZclPictures, LabelsPlainLinkVerticalAndHidden) {
  // Table and source stand outside the loop so that they outlive each form whose label refers to
  // them.
  TPictureTable table;
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    SwitchMode(mode);
    auto form = ZclMakeForm(220, 90, clWhite);
    Put<TZCLLabel>(form.get(), 10, 10, 0, 0, u"&Plain label");
    Put<TZCLLabel>(form.get(), 10, 30, 0, 0, u"Link label")->SetStyle(TZCLCustLabel::lsLink);
    auto* hidden = Put<TZCLLabel>(form.get(), 10, 50, 0, 0);
    hidden->SetDataSource(&source);
    hidden->SetDataField(u"Name");
    Put<TZCLLabel>(form.get(), 150, 5, 0, 0, u"Vertical")->SetVerticalUp(true);
    Put<TZCLLabel>(form.get(), 180, 5, 0, 0, u"Down")->SetVerticalDown(true);
    // Five stars for a six-letter value: the mask is not one star per letter.
    ASSERT_EQ(hidden->Caption(), u"*****");
    ZvExpectPicture(form.get(), std::string("labels-") + mode);
  }
}

}  // namespace
