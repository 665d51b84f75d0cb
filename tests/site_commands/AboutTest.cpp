// The about box: the edition's picture, the version line, the hotline by
// localization.
#include <memory>

#include "Canvas.h"
#include "DesktopRun.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "ServicesRig.h"
#include "fAbout.h"
#include "uZvImage.h"
#include "uZvLabel.h"

using namespace sitecommands;

namespace {

class About : public ServicesRig {
 protected:
  void SetUp() override {
    ServicesRig::SetUp();
    // The two numbers differ, so the caption shows which of them the form chose.
    ZvSiteSettings().HotlineMain = u"+420 544 100 100";
    ZvSiteSettings().HotlineSecond = u"+420 544 100 200";
  }
  std::unique_ptr<TZvAboutForm> NewAbout() {
    return std::unique_ptr<TZvAboutForm>(TZvAboutForm::CreateWithContext(nullptr, IRef<IZvContext>(Context)));
  }
};

TEST_F(About, TheEditionChoosesThePicture) {
  struct Case {
    int Edition;
    const char* Picture;
  };
  // Editions 0 and 3 share one picture, 4 and 10 the other; 1 and 11 have none, which is an empty
  // name and not an error.
  const Case cases[] = {{0, "LarkAbout"}, {1, ""}, {3, "LarkAbout"}, {4, "HawkAbout"}, {10, "HawkAbout"}, {11, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(S8(TZvAboutForm::PictureName(static_cast<uint8_t>(c.Edition))), c.Picture) << c.Edition;
    // The product's name knows no edition 1: the box is shown for the others.
    if (c.Edition == 1) continue;
    // The edition is set before the form is made, because the picture is checked on a form that
    // was never shown.
    ZvSetSystemIDForTesting(c.Edition);
    auto form = NewAbout();
    // The right side is true for a non-empty name, so an edition without a picture must leave the
    // image without a graphic.
    EXPECT_EQ(form->Image1->Picture().Graphic() != nullptr, *c.Picture != 0) << c.Edition;
  }
}

TEST_F(About, ActiveScriptsMarkTheVersionLine) {
  for (bool active : {false, true}) {
    // The flag must stand before the form is made, since the caption is read straight after.
    Central->ScriptsActive = active;
    auto form = NewAbout();
    const std::string line = S8(form->lblVersion->Caption());
    EXPECT_EQ(line.rfind("verze ", 0), 0u) << line;
    // The length is tested first: on a line shorter than three characters size() - 3 would wrap
    // round and compare would throw.
    EXPECT_EQ(line.size() >= 3 && line.compare(line.size() - 3, 3, "(X)") == 0, active) << line;
  }
}

TEST_F(About, TheHotlineFollowsTheLocalization) {
  struct Case {
    CFxLocalization::TKind Kind;
    int Edition;
    bool Visible;
    const char* Text;
  };
  // Under the Czech localization edition 2 shows the main number and edition 11 the second one.
  // The Swiss case hides the label, and its null text skips the caption check.
  const Case cases[] = {{CFxLocalization::lkCzech, 2, true, "Hotline: +420 544 100 100"},
                        {CFxLocalization::lkCzech, 11, true, "Hotline: +420 544 100 200"},
                        {CFxLocalization::lkSwitzer, 2, false, nullptr}};
  for (const Case& c : cases) {
    CFxLocalization::SetKind(c.Kind);
    ZvSetSystemIDForTesting(c.Edition);
    auto form = NewAbout();
    EXPECT_EQ(form->lblHotlinePhone->Visible(), c.Visible) << c.Edition;
    if (c.Text) {
      EXPECT_EQ(S8(form->lblHotlinePhone->Caption()), c.Text) << c.Edition;
    }
  }
  // The last case left the Swiss localization and edition 2 in force, and this form is made under
  // them.
  EXPECT_NE(NewAbout()->ThirdPartyLicenceURL().find(u"legal/brix/"), UnicodeString::npos);
}

class AboutPicture : public About {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so it outlives the forms a
  // test makes.
  TZvPictureFonts fFonts;
};

TEST_F(AboutPicture, TheAboutBoxCzechAndSwiss) {
  struct Case {
    CFxLocalization::TKind Kind;
    const char* Picture;
  };
  const Case cases[] = {{CFxLocalization::lkCzech, "site_commands_about_cz"},
                        {CFxLocalization::lkSwitzer, "site_commands_about_ch"}};
  for (const Case& c : cases) {
    CFxLocalization::SetKind(c.Kind);
    // Both pictures use edition 0, so they differ by localization alone.
    ZvSetSystemIDForTesting(0);
    auto form = NewAbout();
    form->Show();
    ZvPump();
    ZvExpectPicture(form.get(), c.Picture);
    form->Hide();
  }
}

// The box on a desktop, as a user meets it: a window showing the picture
// its headless test reviewed; Ctrl pressed and let go alone (a user about
// to copy) leaves it up; a space, Escape or Enter closes it.
class AboutScreen : public About {
 protected:
  void SetUp() override {
    About::SetUp();
    Desktop.Begin();
    OLVAR_REQUIRE_DISPLAY(Desktop.Display());
  }
  void TearDown() override {
    // The form goes first, because its window lives on the display that End closes.
    Form.reset();
    Desktop.End();
    About::TearDown();
  }
  void Settle() { TZvDesktopRun::Settle(Form->Handle()); }
  // The form's client area as the display shows it, once it stops changing.
  std::unique_ptr<TZvCanvas> Shot() {
    const TPoint at = Form->ClientOrigin();
    const int w = Form->ClientWidth(), h = Form->ClientHeight();
    std::vector<uint32_t> shot, last;
    // At most twenty rounds; two equal shots in a row end the wait sooner. The first round can
    // never match, since last is still empty.
    for (int i = 0; i < 20; ++i) {
      Settle();
      shot = Desktop.Display().Screenshot(at.X, at.Y, w, h);
      // Without the emptiness test a failed first screenshot would equal the empty last and end
      // the wait at once.
      if (!shot.empty() && shot == last) break;
      last = shot;
    }
    auto picture = std::make_unique<TZvCanvas>(w, h, clWhite);
    // A shot of the wrong size gives a plain white canvas: the comparison then fails as a picture
    // instead of the loop reading past the end of the vector.
    if (shot.size() != size_t(w) * size_t(h)) return picture;
    for (int y = 0; y < h; ++y) {
      uint32_t* row = picture->PixelRow(y);
      // The top byte is forced to opaque, so 0x00336699 becomes 0xFF336699 and the comparison does
      // not depend on what the display puts there.
      for (int x = 0; x < w; ++x) row[x] = 0xFF000000u | shot[size_t(y) * size_t(w) + size_t(x)];
    }
    picture->MarkDirty();
    return picture;
  }

  TZvPictureFonts fFonts;
  TZvDesktopRun Desktop;
  std::unique_ptr<TZvAboutForm> Form;
};

TEST_F(AboutScreen, TheBoxShowsItsPictureOnTheScreenAndATypedKeyClosesIt) {
  CFxLocalization::SetKind(CFxLocalization::lkCzech);
  ZvSetSystemIDForTesting(0);
  Form = NewAbout();
  Form->SetLeft(120);
  Form->SetTop(90);
  Form->Show();
  ZvPump();
  ASSERT_TRUE(ZvScreenRunning());
  ASSERT_NE(ZvScreenWindowId(Form->Handle()), 0u);
  // No window manager gives the new window the keyboard: the tool does.
  Desktop.Display().Xdotool(
      {"search", "--onlyvisible", "--name", TZvVirtualDisplay::TitlePattern(U8(Form->Caption())), "windowfocus"});
  EXPECT_TRUE(ZvPictureMatches(*Shot(), "tests/site_commands/pictures/site_commands_about_cz.png", {24}));
  Desktop.Display().Xdotool({"keydown", "ctrl"});
  Settle();
  Desktop.Display().Xdotool({"keyup", "ctrl"});
  Settle();
  EXPECT_TRUE(Form->Visible()) << "Ctrl alone";
  for (const char* key : {"space", "Escape", "Return"}) {
    // The first key meets the form still open after the Ctrl check. Each later one finds it closed
    // by the key before, so it is shown and given the focus again.
    if (!Form->Visible()) {
      Form->Show();
      Desktop.Display().Xdotool({"search", "--onlyvisible", "--name",
                                 TZvVirtualDisplay::TitlePattern(U8(Form->Caption())), "windowfocus"});
      Settle();
    }
    ASSERT_TRUE(Form->Visible()) << key;
    Desktop.Display().Xdotool({"key", key});
    Settle();
    EXPECT_FALSE(Form->Visible()) << key;
  }
}

}  // namespace
