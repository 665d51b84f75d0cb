// The gallery of the standard controls painted at fixed geometry with the
// pinned fonts, in each style mode and in the states that apply, each
// picture checked by pixels against its reviewed reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>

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
    TZvCanvas image(form->ClientWidth(), form->ClientHeight(), clBlack);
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
    form.SetClientSize(4 * 110, 4 * 30);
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
    TZvCanvas image(form.ClientWidth(), form.ClientHeight(), clBlack);
    ZvPaintControl(&form, image);
    EXPECT_TRUE(ZvPictureMatches(image, std::string("tests/pictures/data/states-") + m.Name + ".png"));
    ZvResetMouse();
  }
}

}  // namespace

namespace {

// Under the framework's style every gallery control draws the element that
// makes it what it is, named: an edit its edit frame, a tab control its
// pane and tabs, a button its push button. Where that element is a framed
// one, its frame shows: the pixel on the element's left edge differs from
// the fill just inside it. An image and a paint box draw only what they
// hold; a label, a panel, a bevel and a scroll box paint in the style's
// colours, with no element of their own.
struct TZvExpectedElement {
  const char* Control;
  std::vector<std::string> Elements;  // "Element Part", each drawn at least once
  bool Framed;                        // the first element's frame shows
};

TEST_F(GalleryPictures, EveryControlDrawsItsElementsUnderTheFrameworksStyle) {
  TStyleManager::SetStyle(&fStyles->Kvor());
  const std::string prefix = "DrawElement " + U8(fStyles->Kvor().Name()) + " ";
  const std::vector<TZvExpectedElement> expected = {
      {"TCheckBox", {"Button 3"}, false},
      {"TProgressBar", {"Progress 1"}, true},
      {"TTabControl", {"Tab 9", "Tab 1"}, true},
      {"TPageControl", {"Tab 9", "Tab 1"}, true},
      {"TZVclPageControl", {"Tab 9", "Tab 1"}, true},
      {"TToolBar", {"ToolBar 0"}, false},
      {"TStatusBar", {"Status 0"}, false},
      {"TEdit", {"Edit 1"}, true},
      {"TMaskEdit", {"Edit 1"}, true},
      {"TMemo", {"Edit 1"}, true},
      {"TComboBox", {"ComboBox 1"}, false},
      {"TListBox", {"ScrollBar 1"}, false},
      {"TCheckListBox", {"Button 3", "ScrollBar 1"}, false},
      {"TButton", {"Button 1"}, true},
      {"TRadioButton", {"Button 2"}, false},
      {"TRadioGroup", {"Button 4", "Button 2"}, false},
      {"TGroupBox", {"Button 4"}, false},
      {"TScrollBar", {"ScrollBar 1", "ScrollBar 2"}, false},
  };
  const std::set<std::string> plain = {"TImage", "TPaintBox", "TLabel", "TPanel", "TBevel", "TScrollBox"};
  size_t checked = 0;
  for (const TZvGalleryEntry& e : ZvControlGallery()) {
    const std::string name = e.Name;
    if (plain.count(name)) continue;
    auto want = std::find_if(expected.begin(), expected.end(),
                             [&](const TZvExpectedElement& x) { return name == x.Control; });
    ASSERT_NE(want, expected.end()) << name << " has no expected element";
    ++checked;
    TForm form(nullptr);
    form.SetClientSize(kGalleryCellWidth, kGalleryCellHeight);
    TControl* c = e.Make(&form);
    c->SetParent(&form);
    c->SetBounds(4, 4, std::min(c->Width(), kGalleryCellWidth - 8), std::min(c->Height(), kGalleryCellHeight - 8));
    form.Show();
    TZvCanvas image(form.ClientWidth(), form.ClientHeight());
    ZvClearStyleDrawLog();
    ZvPaintControl(&form, image);
    const std::vector<std::string> all = ZvStyleDrawLog();
    std::string log;
    for (const std::string& l : all) log += l + "\n";
    for (size_t k = 0; k < want->Elements.size(); ++k) {
      const std::string element = prefix + want->Elements[k] + " ";
      auto found = std::find_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(element, 0) == 0; });
      ASSERT_NE(found, all.end()) << name << " draws no " << want->Elements[k] << "\n" << log;
      if (k != 0 || !want->Framed) continue;
      // The element's rectangle, in the control's coordinates.
      int l = 0, t = 0, r = 0, b = 0;
      std::string rect = found->substr(found->rfind(' ') + 1);
      ASSERT_EQ(std::sscanf(rect.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b), 4) << *found;
      const int x = c->Left() + std::max(l, 0), y = c->Top() + (std::max(t, 0) + std::min(b, c->Height())) / 2;
      EXPECT_NE(image.GetPixel(x, y), image.GetPixel(x + 3, y))
          << name << ": no frame on the left edge of " << want->Elements[k] << " (" << rect << ")";
    }
  }
  EXPECT_EQ(checked, expected.size());
}

}  // namespace
