// The browser control on a form: focus and keys come through the window
// layer's routing into the control's rules.
#include <gtest/gtest.h>

#include "BrowserSupport.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "uZALChromium.h"
#include "uZCLChromiumHost.h"

namespace {

class BrowserHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvResetHeadless();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
    other = new TEdit(form);
    other->SetBounds(10, 10, 100, 20);
    other->SetParent(form);
    host = new TZCLChromiumHost(form, &browser);
    host->SetBounds(10, 40, 300, 200);
    host->SetParent(form);
    form->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState shift) {
      formKeys.emplace_back(key, shift);
      if (key == u'S') key = 0;
    };
    form->Show();
    ZvPump();
  }
  void TearDown() override {
    delete form;
    ZvResetHeadless();
  }
  TFakeBrowsers browsers;
  TZALChromium browser;
  TForm* form = nullptr;
  TEdit* other = nullptr;
  TZCLChromiumHost* host = nullptr;
  std::vector<std::pair<uint16_t, TShiftState>> formKeys;
};

}  // namespace

TEST_F(BrowserHostTest, FocusFollowsTheWindowLayer) {
  EXPECT_FALSE(browser.GetIsFocused());
  host->SetFocus();
  ZvPump();
  EXPECT_TRUE(browser.GetIsFocused());
  other->SetFocus();
  ZvPump();
  EXPECT_FALSE(browser.GetIsFocused());
}

// Alt keys typed into the page reach the form's key-down handler only when
// the control asks for it, the page's frame has the focus and Alt is the
// only modifier; a key the handler clears is consumed.
TEST_F(BrowserHostTest, AltKeysReachTheFormWhileAFrameHasTheFocus) {
  browser.Navigate(u"https://x/");
  ASSERT_FALSE(browsers.All.empty());
  host->SetFocus();
  ZvPump();

  ZvSimulateKey(u'S', 2);
  EXPECT_TRUE(formKeys.empty()) << "not asked for";

  browser.ProcessAltXKeyOnOwnerForm = true;
  ZvSimulateKey(u'S', 2);
  ZvSimulateKey(u'X', 2);
  ZvSimulateKey(u'S', 2 | 4);  // Ctrl+Alt is not the rule's
  ASSERT_EQ(formKeys.size(), 2u);
  EXPECT_EQ(formKeys[0], (std::pair<uint16_t, TShiftState>{u'S', 2}));
  EXPECT_EQ(formKeys[1], (std::pair<uint16_t, TShiftState>{u'X', 2}));

  formKeys.clear();
  browsers.Last().FrameFocused = false;
  ZvSimulateKey(u'S', 2);
  EXPECT_TRUE(formKeys.empty()) << "the frame has no focus";

  browsers.Last().FrameFocused = true;
  other->SetFocus();
  ZvPump();
  ZvSimulateKey(u'S', 2);
  EXPECT_TRUE(formKeys.empty()) << "the control has no focus";
}

// A consumed dialog character is answered as taken; one the handler leaves
// goes on to the form's other controls.
TEST_F(BrowserHostTest, DialogCharAnswersWhetherTheFormTookIt) {
  browser.Navigate(u"https://x/");
  browser.ProcessAltXKeyOnOwnerForm = true;
  host->SetFocus();
  ZvPump();
  constexpr LPARAM altData = LPARAM{1} << 29;
  EXPECT_EQ(host->Perform(CM_DIALOGCHAR, u's', altData), 1);
  EXPECT_EQ(host->Perform(CM_DIALOGCHAR, u'x', altData), 0);
}

TEST(BrowserControl, CharNotificationWithoutAltTravelsOn) {
  constexpr intptr_t alt = intptr_t{1} << 29;
  struct Case {
    intptr_t KeyData, Platform, Expected;
  } cases[] = {{1, 1, 0}, {1, 0, 0}, {1 | alt, 1, 1}, {1 | alt, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(TZALChromium::CharNotificationResult(c.KeyData, c.Platform), c.Expected) << c.KeyData;
}

// The control is told when its window comes and goes: the engine is freed
// with the window and made again, with the last page, by the next one.
TEST_F(BrowserHostTest, WindowLifetimeReachesTheControl) {
  browser.Navigate(u"https://x/page");
  ASSERT_NE(browser.ChromiumBrowser(), nullptr);
  const size_t made = browsers.All.size();
  form->Hide();
  host->SetParent(nullptr);
  EXPECT_EQ(browser.ChromiumBrowser(), nullptr);
  EXPECT_FALSE(browser.HasParentWindow);
  host->SetParent(form);
  form->Show();
  ZvPump();
  EXPECT_TRUE(browser.HasParentWindow);
  EXPECT_GT(browsers.All.size(), made);
}
