// A site-like panel of labels, edits, a group box and a definable panel,
// before and after the automatic layout at 20 %, against reviewed pictures.
#include "LayoutFixture.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "uMovablePanels2.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvGroupBox.h"

namespace {

// Builds a small panel of typical controls and compares its picture before and after the automatic
// layout. Build fills the Site that the base fixture made, and Stretch then moves and widens those
// same controls, so the first picture has to be taken before it.
class LayoutPictures : public LayoutTest {
 protected:
  void Build() {
    Site->SetBounds(0, 0, 520, 260);
    auto label = [&](TWinControl* AParent, const char16_t* AName, const char16_t* ACaption, int ALeft, int ATop,
                     int AWidth) {
      // Automatic sizing goes off before the caption is set, so the label keeps the width given
      // here instead of shrinking or growing to its text.
      auto* l = Put<TZvLabel>(AParent, AName, ALeft, ATop, AWidth, 13);
      l->SetAutoSize(false);
      l->SetCaption(ACaption);
    };
    label(Site, u"lbName", u"Name:", 4, 10, 60);
    Edit(Site, u"edName", 66, 6, 150)->SetText(u"Alpha Ltd.");
    label(Site, u"lbCity", u"City:", 232, 10, 40);
    Edit(Site, u"edCity", 274, 6, 120)->SetText(u"Prague");
    auto* box = Put<TZvGroupBox>(Site, u"gbContact", 4, 40, 260, 90);
    box->SetCaption(u"Contact");
    label(box, u"lbPhone", u"Phone:", 16, 24, 50);
    Edit(box, u"edPhone", 68, 20, 120)->SetText(u"123 456");
    auto* check = Put<TZvCheckBox>(box, u"chMail", 16, 56, 60, 17);
    check->SetCaption(u"Newsletter");
    auto* panel = Put<TZvDefinablePanel>(Site, u"pnDef", 4, 140, 400, 100);
    label(panel, u"lbNote", u"Note:", 4, 10, 50);
    Edit(panel, u"edNote", 56, 6, 200)->SetText(u"first call");
    auto* ok = Put<TZvButton>(Site, u"btnOk", 412, 220, 30, 23);
    ok->SetCaption(u"Confirm");
  }
  // As a member it is constructed before SetUp makes the form and destroyed after TearDown has
  // released it.
  TZvPictureFonts fFonts;
};

TEST_F(LayoutPictures, ASitePanelBeforeAndAfterTheLayout) {
  Build();
  ZvPump();
  ZvExpectPicture(Site, "layout-before");
  Stretch();
  // The layout has just changed bounds, so pending messages are handled again before the second
  // picture.
  ZvPump();
  ZvExpectPicture(Site, "layout-after");
}

}  // namespace
