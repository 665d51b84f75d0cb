// The gallery of the standard controls painted at fixed geometry with the
// pinned fonts, in each style mode and in the states that apply, each
// picture checked by pixels against its reviewed reference.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "../controls/ControlsFixture.h"
#include "ControlGallery.h"
#include "PictureCompare.h"
#include "StdCtrls.h"
#include "StyleModes.h"

namespace {

class GalleryPictures : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    fStyles.emplace();
  }
  void TearDown() override {
    fStyles.reset();
    ControlsTest::TearDown();
  }
  TZvPictureFonts fFonts;
  std::optional<TZvStyleModes> fStyles;
};

TEST_F(GalleryPictures, EveryControlInEachStyleMode) {
  for (auto& m : fStyles->Modes()) {
    SCOPED_TRACE(m.Name);
    m.Switch();
    std::unique_ptr<TForm> form = ZvMakeGalleryForm(4);
    TZvCanvas image(form->Width(), form->Height(), clBlack);
    ZvPaintControl(form.get(), image);
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/pictures/data/gallery-") + m.Name + ".png"));
  }
}

// Buttons, boxes and an edit, enabled, disabled, focused and pushed.
TEST_F(GalleryPictures, ControlStates) {
  for (auto& m : fStyles->Modes()) {
    SCOPED_TRACE(m.Name);
    m.Switch();
    TForm form(nullptr);
    form.SetBounds(0, 0, 4 * 110, 4 * 30);
    form.SetColor(clBtnFace);
    // Columns: enabled, disabled, focused, pushed.
    std::vector<TWinControl*> pushed;
    TWinControl* focused[4] = {};
    for (int col = 0; col < 4; ++col) {
      std::vector<TWinControl*> made;
      auto* b = new TButton(&form);
      b->SetCaption(u"&Button");
      made.push_back(b);
      auto* cb = new TCheckBox(&form);
      cb->SetCaption(u"&Check");
      cb->SetChecked(true);
      made.push_back(cb);
      auto* rb = new TRadioButton(&form);
      rb->SetCaption(u"&Radio");
      rb->SetChecked(true);
      made.push_back(rb);
      auto* e = new TEdit(&form);
      e->SetText(u"Edit");
      made.push_back(e);
      for (int row = 0; row < 4; ++row) {
        made[row]->SetParent(&form);
        made[row]->SetBounds(col * 110 + 5, row * 30 + 4, 100, 23);
        if (col == 1) made[row]->SetEnabled(false);
      }
      if (col == 2) focused[0] = b;
      if (col == 3) pushed = {b, cb, rb};
    }
    form.Show();
    focused[0]->SetFocus();
    // Pressed and held: the mouse down without its release.
    for (TWinControl* c : pushed) {
      TPoint p = c->ClientToScreen(TPoint{10, 10});
      ZvSimulateMouseDown(mbLeft, p.X, p.Y);
    }
    TZvCanvas image(form.Width(), form.Height(), clBlack);
    ZvPaintControl(&form, image);
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/pictures/data/states-") + m.Name + ".png"));
    ZvResetMouse();
  }
}

}  // namespace

namespace {

// Under the framework's style every gallery control paints through the
// style: at least one element of its own. An image and a paint box draw
// only what they hold; a label, a panel, a bevel and a scroll box paint in
// the style's colours, with no element of their own.
TEST_F(GalleryPictures, EveryControlDrawsItsElementsUnderTheFrameworksStyle) {
  TStyleManager::SetStyle(&fStyles->Kvor());
  const std::string prefix = "DrawElement " + U8(fStyles->Kvor().Name()) + " ";
  for (const TZvGalleryEntry& e : ZvControlGallery()) {
    std::string name = e.Name;
    if (name == "TImage" || name == "TPaintBox" || name == "TLabel" || name == "TPanel" || name == "TBevel" ||
        name == "TScrollBox")
      continue;
    TForm form(nullptr);
    form.SetBounds(0, 0, kGalleryCellWidth, kGalleryCellHeight);
    TControl* c = e.Make(&form);
    c->SetParent(&form);
    c->SetBounds(4, 4, std::min(c->Width(), kGalleryCellWidth - 8), std::min(c->Height(), kGalleryCellHeight - 8));
    form.Show();
    TZvCanvas image(form.Width(), form.Height());
    ZvClearStyleDrawLog();
    ZvPaintControl(&form, image);
    int elements = 0;
    for (const std::string& l : ZvStyleDrawLog()) elements += l.rfind(prefix, 0) == 0 && l.find(" teWindow ") == std::string::npos;
    EXPECT_GT(elements, 0) << name;
  }
}

}  // namespace
