// Widening before the layout, with the fixed text metrics (7 pixels a
// character): buttons, radio buttons, check boxes and combo buttons get
// room for their captions, group boxes for their children; nothing is
// narrowed; a tab sheet that asks not to be resized is not entered.
#include "LayoutFixture.h"
#include "uControlAutoResize.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZvComboButton.h"
#include "uZvGroupBox.h"
#include "uZvPageControl.h"
#include "uZvRadioButton.h"

namespace {

using Resize = LayoutTest;

// Places controls a little under, at and over the width their caption needs, runs one Resize over
// the panel and compares the widths. A button is left alone while the caption itself fits, but
// grows to caption + 10 once it doesn't: 42 stays 42, while 41 becomes 52. Check boxes and radio
// buttons need caption + 35, so 49 gives 84, and the combo button ends at 49 + 30 = 79.
TEST_F(Resize, CaptionsGetTheirRoomAndNothingIsNarrowed) {
  struct TCase {
    const char* Title;
    TControl* Control;
    int Expected;
  };
  // "Uložit" is 42 pixels wide, "Aktivní" 49.
  auto button = [&](const char16_t* AName, int AWidth) {
    auto* b = Put<TZvButton>(Site, AName, 4, 0, AWidth, 23);
    b->SetCaption(u"Uložit");
    return b;
  };
  auto check = [&](const char16_t* AName, int AWidth) {
    auto* c = Put<TZvCheckBox>(Site, AName, 4, 40, AWidth, 17);
    c->SetCaption(u"Aktivní");
    return c;
  };
  auto radio = Put<TZvRadioButton>(Site, u"rbA", 4, 80, 50, 17);
  radio->SetCaption(u"Aktivní");
  auto combo = Put<TZvComboButton>(Site, u"cbA", 4, 120, 50, 23);
  combo->SetCaption(u"Aktivní");
  auto* edit = Edit(Site, u"edA", 4, 160, 10);
  edit->SetText(u"Dlouhý text v editu");
  // Filling this table also creates the buttons and check boxes, so it has to stand before the
  // Resize.
  const std::vector<TCase> cases = {
      {"button as wide as its caption", button(u"btA", 42), 42},
      {"button a pixel narrower", button(u"btB", 41), 52},
      {"check box at caption + 35", check(u"chA", 84), 84},
      {"check box wider", check(u"chB", 120), 120},
      {"check box narrower", check(u"chC", 60), 84},
      {"radio button", radio, 84},
      {"combo button", combo, 79},
      {"an edit is no caption control", edit, 10},
  };
  TZvAutoResize::Resize(Site);
  for (const TCase& c : cases) EXPECT_EQ(c.Control->Width(), c.Expected) << c.Title;
}

// The box must be measured after its button: with the old width it would need 20 + 40 + 10 = 70
// and stay at 100, with the new one it needs 124. The second box needs just 10 + 100 + 10 = 120
// and keeps its 400.
TEST_F(Resize, AGroupBoxReachesTenPixelsPastItsRightmostChildAfterTheChildGrew) {
  auto* box = Put<TZvGroupBox>(Site, u"gbA", 4, 0, 100, 80);
  auto* b = Put<TZvButton>(box, u"btA", 20, 20, 40, 23);
  b->SetCaption(u"Potvrdit vše");  // 84 + 10
  auto* wide = Put<TZvGroupBox>(Site, u"gbB", 4, 100, 400, 80);
  Edit(wide, u"edA", 10, 20, 100);
  TZvAutoResize::Resize(Site);
  EXPECT_EQ(b->Width(), 94);
  EXPECT_EQ(box->Width(), 20 + 94 + 10);
  EXPECT_EQ(wide->Width(), 400);
}

TEST_F(Resize, ATabSheetThatAsksNotToBeResizedIsNotEntered) {
  auto* pages = Put<TZvPageControl>(Site, u"pcA", 4, 0, 400, 200);
  auto* kept = new TZvTabSheet(pages);
  kept->SetPageControl(pages);
  kept->SetDoNotAutoResize(true);
  auto* plain = new TZvTabSheet(pages);
  plain->SetPageControl(pages);
  auto* onKept = Put<TZvButton>(kept, u"btKept", 4, 4, 10, 23);
  onKept->SetCaption(u"Uložit");
  auto* onPlain = Put<TZvButton>(plain, u"btPlain", 4, 4, 10, 23);
  onPlain->SetCaption(u"Uložit");
  // Taken once both sheets are in place, so the comparison shows the effect of the walk alone.
  const int pagesWidth = pages->Width();
  TZvAutoResize::Resize(Site);
  EXPECT_EQ(onKept->Width(), 10);
  EXPECT_EQ(onPlain->Width(), 52);
  EXPECT_EQ(pages->Width(), pagesWidth);
}

// A walk that does not enter panels.
class TNoPanels : public TZvAutoResize {
 public:
  // Root is let through although it is a panel itself, so a walk can start from one. Containers of
  // other classes are entered as usual.
  bool CanWalkInto(TWinControl* AControl) override { return !dynamic_cast<TZvPanel*>(AControl) || Root == AControl; }
  // Set it to the starting panel before the walk; with null, every panel is refused.
  TWinControl* Root = nullptr;
};

TEST_F(Resize, TheWalkAsksBeforeEnteringAContainer) {
  auto* inner = Put<TZvPanel>(Site, u"pnInner", 4, 0, 300, 100);
  auto* b = Put<TZvButton>(inner, u"btA", 4, 4, 10, 23);
  b->SetCaption(u"Uložit");
  TNoPanels walker;
  walker.Root = Site;
  walker.ResizeChildren(Site);
  EXPECT_EQ(b->Width(), 10);
  walker.Root = nullptr;
  // The plain walk over the same controls gives 42 + 10, which shows that the button was left at
  // 10 because of the refusal.
  TZvAutoResize::Resize(Site);
  EXPECT_EQ(b->Width(), 52);
}

}  // namespace
