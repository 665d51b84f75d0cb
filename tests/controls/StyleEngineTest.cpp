// The style engine: the three style modes, the hook registry and the
// style-change broadcasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ControlsFixture.h"
#include "StdCtrls.h"
#include "Styles.h"
#include "uKvorStylesACe.h"

// Styles off draws the classic frame control; the system style and a
// custom style draw the check-box element of their own.
TEST_F(ControlsTest, CheckBoxPaintsInEachStyleMode) {
  TTestStyle custom;
  // The rows build on each other: the system style switched on in the second is still enabled in
  // the third, where the custom style takes precedence. After the loop the custom style is
  // therefore the active one.
  struct Case {
    const char* Mode;
    std::function<void()> Switch;
    // The rectangle is the same in each mode: a box of 13 centred in the height of 17, so its top
    // is (17 - 13) / 2 = 2 and its bottom 15.
    std::string Expected;
  } cases[] = {
      {"off", [] { TStyleManager::SetStyle(nullptr); }, "DrawFrameControl 4 1024 0,2,13,15"},
      {"system", [] { TStyleManager::SetSystemStyleEnabled(true); }, "DrawElement Windows Button 3 5 0,2,13,15"},
      {"custom", [&] { TStyleManager::SetStyle(&custom); }, "DrawElement Test Button 3 5 0,2,13,15"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.Mode);
    c.Switch();
    TCheckBox box(nullptr);
    box.SetChecked(true);
    TZvRecordingCanvas canvas(97, 17);
    // Cleared after the box is made and checked, so the log holds the painting alone.
    ZvClearStyleDrawLog();
    box.PaintTo(&canvas);
    EXPECT_EQ(ZvStyleDrawLog(), std::vector<std::string>{c.Expected});
  }
  EXPECT_TRUE(TStyleManager::IsCustomStyleActive());
  EXPECT_FALSE(TStyleManager::StylesOff());
}

TEST_F(ControlsTest, ModesAnswerTheirColours) {
  // Holds because the fixture starts each test with no style set and the system style switched
  // off.
  EXPECT_TRUE(TStyleManager::StylesOff());
  TStyleManager::SetSystemStyleEnabled(true);
  EXPECT_FALSE(TStyleManager::StylesOff());
  EXPECT_FALSE(TStyleManager::IsCustomStyleActive());
  // The system style takes its answers from the system colours.
  EXPECT_EQ(StyleServices()->GetStyleColor(scEdit), ColorToRGB(clWindow));
  EXPECT_EQ(StyleServices()->GetStyleFontColor(sfButtonTextDisabled), ColorToRGB(clGrayText));
  // A custom style from the framework's style file answers its own.
  TZvKvorStyle style;
  // The macro is a string literal joined to its neighbours, so the style is read from the source
  // tree, which must be there when the test runs.
  style.LoadFromFile(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/KVOR_Brix.vsf");
  TStyleManager::SetStyle(&style);
  EXPECT_EQ(StyleServices()->GetStyleColor(scEditDisabled), 0xF2F2F2);
  EXPECT_EQ(StyleServices()->GetStyleFontColor(sfHeaderSectionTextNormal), 0x3C3C3C);
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&style);
}

namespace {

// A hook that takes BM_CLICK away from its control and counts what it saw.
class TSwallowClickHook : public TStyleHook {
 public:
  using TStyleHook::TStyleHook;
  // Shared by all hooks of the class and kept between tests, so a test that reads them sets them
  // to 0 first.
  static inline int Made = 0, Seen = 0;
  // The unused int tells this constructor from the inherited one, which does not count. The
  // factories pass 0 to get here.
  explicit TSwallowClickHook(TControl* C, int) : TStyleHook(C) { ++Made; }

 protected:
  void WndProc(TMessage& M) override {
    ++Seen;
    // Marking the message handled is what keeps it from the control; other messages are counted
    // and passed on.
    if (M.Msg == BM_CLICK) SetHandled(true);
  }
};

// Adds nothing of its own. It exists to be a different class from TCheckBox, since hooks are
// looked up by the exact class.
class TMyCheckBox : public TCheckBox {
 public:
  using TCheckBox::TCheckBox;
};

}  // namespace

TEST_F(ControlsTest, HookServesItsExactClassWhileACustomStyleIsActive) {
  TTestStyle custom;
  TStyleEngine::RegisterStyleHookClass(u"TSwallowClickHook",
                                       [](TControl* c) { return std::make_unique<TSwallowClickHook>(c, 0); });
  TStyleEngine::RegisterStyleHook(u"TCheckBox", u"TSwallowClickHook");
  // Registering the same pair of control class and hook again is an error, not a silent repeat.
  EXPECT_THROW(TStyleEngine::RegisterStyleHook(u"TCheckBox", u"TSwallowClickHook"), EStyleEngineException);
  TSwallowClickHook::Made = TSwallowClickHook::Seen = 0;

  TCheckBox box(nullptr);
  TMyCheckBox derived(nullptr);
  // No custom style: no hook.
  box.Perform(BM_CLICK);
  // The click got through and checked the box; this is the state that the hooked click below must
  // leave alone.
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(TSwallowClickHook::Made, 0);

  TStyleManager::SetStyle(&custom);
  box.Perform(BM_CLICK);
  EXPECT_TRUE(box.Checked()) << "the hook saw the click first and kept it";
  box.Perform(BM_GETCHECK);
  EXPECT_EQ(TSwallowClickHook::Made, 1) << "one hook per control";
  // The click and the state query, both through the same hook.
  EXPECT_EQ(TSwallowClickHook::Seen, 2);
  derived.Perform(BM_CLICK);
  EXPECT_TRUE(derived.Checked()) << "a subclass is not served";
  EXPECT_EQ(TSwallowClickHook::Made, 1);

  // A style change renews the hooks.
  TTestStyle other;
  // A name of its own lets this style stand beside the first one.
  other.StyleName = u"Other";
  TStyleManager::SetStyle(&other);
  // The change drops the old hooks at once. New ones are made only when a control gets its next
  // message, which is why the count of made hooks rises after the query below.
  EXPECT_EQ(TStyleEngine::LiveHookCount(), 0);
  box.Perform(BM_GETCHECK);
  EXPECT_EQ(TSwallowClickHook::Made, 2);

  // This also reaches a control that already has its hook: the next click goes to the box itself
  // and unchecks it.
  TStyleEngine::UnRegisterStyleHook(u"TCheckBox", u"TSwallowClickHook");
  box.Perform(BM_CLICK);
  EXPECT_FALSE(box.Checked());
  // The registry outlives the test, so the factory is taken away again by storing null under its
  // name.
  TStyleEngine::RegisterStyleHookClass(u"TSwallowClickHook", nullptr);
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&custom);
  TStyleManager::UnRegisterStyle(&other);
}

TEST_F(ControlsTest, HookGoesWithItsControl) {
  TTestStyle custom;
  TStyleEngine::RegisterStyleHookClass(u"TSwallowClickHook",
                                       [](TControl* c) { return std::make_unique<TSwallowClickHook>(c, 0); });
  TStyleEngine::RegisterStyleHook(u"TCheckBox", u"TSwallowClickHook");
  TStyleManager::SetStyle(&custom);
  {
    TCheckBox box(nullptr);
    // A hook is made by the first message, not with the control, so one has to be sent before
    // counting.
    box.Perform(BM_GETCHECK);
    EXPECT_EQ(TStyleEngine::LiveHookCount(), 1);
  }
  // The custom style is still active here, so the drop to 0 comes from the box being destroyed and
  // not from a style change.
  EXPECT_EQ(TStyleEngine::LiveHookCount(), 0);
  TStyleEngine::UnRegisterStyleHook(u"TCheckBox", u"TSwallowClickHook");
  TStyleEngine::RegisterStyleHookClass(u"TSwallowClickHook", nullptr);
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&custom);
}

// The latest registration for a class serves; when it goes, the one before
// serves again. Other classes' registrations and the count follow.
TEST_F(ControlsTest, LatestHookOfAClassServesAndTheOneBeforeReturns) {
  TTestStyle custom;
  // Both factories below make the same hook class; the names noted here tell which registration
  // was used.
  std::vector<UnicodeString> made;
  for (const char16_t* name : {u"TFirstHook", u"TSecondHook"})
    TStyleEngine::RegisterStyleHookClass(name, [&made, name](TControl* c) {
      made.push_back(name);
      return std::make_unique<TSwallowClickHook>(c, 0);
    });
  // Other code may have registered hooks already, so the counts are compared with this starting
  // value.
  const int before = TStyleEngine::StyleHookCount();
  TStyleEngine::RegisterStyleHook(u"TCheckBox", u"TFirstHook");
  TStyleEngine::RegisterStyleHook(u"TRadioButton", u"TSecondHook");
  // A second hook for the same class is accepted because the pair differs; it now goes before the
  // first.
  TStyleEngine::RegisterStyleHook(u"TCheckBox", u"TSecondHook");
  EXPECT_EQ(TStyleEngine::StyleHookCount(), before + 3);
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TCheckBox", u"TFirstHook"));
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TRadioButton", u"TSecondHook"));
  EXPECT_FALSE(TStyleEngine::IsStyleHookRegistered(u"TRadioButton", u"TFirstHook"));
  // The order of the arguments matters: control class first, hook second.
  EXPECT_FALSE(TStyleEngine::IsStyleHookRegistered(u"TFirstHook", u"TCheckBox"));
  TStyleManager::SetStyle(&custom);

  TCheckBox box(nullptr);
  TMyCheckBox derived(nullptr);
  box.Perform(BM_GETCHECK);
  derived.Perform(BM_GETCHECK);
  // One entry only: the box took the later hook and the derived class took none.
  EXPECT_EQ(made, (std::vector<UnicodeString>{u"TSecondHook"}));
  TStyleEngine::UnRegisterStyleHook(u"TCheckBox", u"TSecondHook");
  EXPECT_EQ(TStyleEngine::StyleHookCount(), before + 2);
  EXPECT_TRUE(TStyleEngine::IsStyleHookRegistered(u"TRadioButton", u"TSecondHook"));
  // With its hook's registration gone, the box gets a new hook from the earlier one on its next
  // message.
  box.Perform(BM_GETCHECK);
  EXPECT_EQ(made, (std::vector<UnicodeString>{u"TSecondHook", u"TFirstHook"}));
  TStyleEngine::UnRegisterStyleHook(u"TCheckBox", u"TFirstHook");
  // Removing a pair that is no longer registered does nothing.
  TStyleEngine::UnRegisterStyleHook(u"TCheckBox", u"TFirstHook");
  box.Perform(BM_CLICK);
  EXPECT_TRUE(box.Checked()) << "neither of the two takes the click";
  EXPECT_EQ(made.size(), 2u);
  TStyleEngine::UnRegisterStyleHook(u"TRadioButton", u"TSecondHook");
  EXPECT_EQ(TStyleEngine::StyleHookCount(), before);

  // The factories hold a reference to the local list of names, so they must not stay registered
  // past this test.
  for (const char16_t* name : {u"TFirstHook", u"TSecondHook"}) TStyleEngine::RegisterStyleHookClass(name, nullptr);
  TStyleManager::SetStyle(nullptr);
  TStyleManager::UnRegisterStyle(&custom);
}

// Forms in the screen's order, each before its controls, controls
// depth-first; each control once.
TEST_F(ControlsTest, StyleChangeAndBroadcastOrder) {
  // Declared before the forms, which keep a pointer to it and may still record messages while they
  // are destroyed.
  TSeenMessages seen;
  TNamedForm first(nullptr, u"F1", &seen), second(nullptr, u"F2", &seen);
  // The form owns the control and frees it; the parent, which may be another control, sets its
  // place in the tree.
  auto add = [&](TForm* AForm, const char16_t* AName, TWinControl* AParent) {
    auto* c = new TNamedControl(AForm, AName, &seen);
    c->SetParent(AParent);
    return c;
  };
  auto* outer = add(&first, u"Outer", &first);
  // Owned by the form but placed inside Outer, so a walk over both owned and child controls would
  // meet it twice. The expected text has it once, right after its parent.
  add(&first, u"Inner1", outer);
  add(&first, u"Inner2", outer);
  add(&first, u"Last", &first);
  add(&second, u"Other", &second);
  // Drops the messages that creating and parenting the controls caused.
  seen.clear();

  TTestStyle custom;
  TStyleManager::SetStyle(&custom);
  // Reading the record also empties it, so each check sees only what came since the one before.
  EXPECT_EQ(Taken(seen, CM_STYLECHANGED), "F1 Outer Inner1 Inner2 Last F2 Other");
  TStyleManager::SetStyle(&custom);
  EXPECT_EQ(Taken(seen, CM_STYLECHANGED), "") << "no change, no broadcast";
  TStyleManager::SetSystemStyleEnabled(true);
  EXPECT_EQ(Taken(seen, CM_STYLECHANGED), "") << "the system style is not active";
  // The system style is still enabled, so this moves from the custom style to the system one,
  // which is again a change.
  TStyleManager::SetStyle(nullptr);
  EXPECT_EQ(Taken(seen, CM_STYLECHANGED), "F1 Outer Inner1 Inner2 Last F2 Other");

  ZvSendToEveryControl(WM_USER + 0x4024);
  EXPECT_EQ(Taken(seen, WM_USER + 0x4024), "F1 Outer Inner1 Inner2 Last F2 Other");
  TStyleManager::UnRegisterStyle(&custom);
}
