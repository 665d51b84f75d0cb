// The framework's radio group: option values, the bound value, single
// options disabled, the protection of personal data, and the hooks' caption
// and frame.
#include "StringList.h"
#include "ZclActionsFixture.h"
#include "uHelperTCustomRadioGroup.h"

namespace {

// The tests share one three-option group whose second value is left empty, and a counter of
// OnChange calls. Googletest builds a new fixture for each test, so the counter starts at zero
// every time.
class RadioGroupTest : public ActionsTest {
 protected:
  // Options a, b, c get the values A, empty, C. Bound groups need a record appended first if a
  // test expects a selection: with "C" in Flag, option 2 is selected as soon as this returns.
  TZvRadioGroup* Group(bool ABound) {
    auto* g = Place<TZvRadioGroup>(10, 10, 150, 90);
    TStringList items, values;
    for (auto* s : {u"a", u"b", u"c"}) items.Add(s);
    for (auto* s : {u"A", u"", u"C"}) values.Add(s);
    g->SetItems(items);
    g->SetValues(values);
    if (ABound) {
      g->SetDataSource(source);
      g->SetDataField(u"Flag");
    }
    // Hooked last, so changes caused by the setup above are not counted.
    g->OnChange = [this](TObject*) { ++changes; };
    return g;
  }
  int changes = 0;
};

TEST_F(RadioGroupTest, AnOptionWithoutValueHasItsCaption) {
  Append(Variant(u"A"));
  auto* bound = Group(true);
  // The value at index 1 is empty, so the caption "b" stands in for it.
  bound->Buttons(1)->SetChecked(true);
  EXPECT_EQ(bound->Value(), u"b");
  EXPECT_EQ(bound->ItemValue(1), u"b");
  auto* g = Group(false);
  g->SetItemIndex(2);
  EXPECT_EQ(g->Value(), u"C");
  // Values shorter than the options: no value, no index error.
  TStringList one;
  // Index 2 is still selected but the list now ends at index 0. A missing entry gives an empty
  // value, unlike an empty entry, which gives the caption.
  one.Add(u"A");
  g->SetValues(one);
  EXPECT_EQ(g->Value(), u"");
}

TEST_F(RadioGroupTest, BoundAValueNoOptionHasStaysAndIsTold) {
  Append(Variant(u"C"));
  auto* g = Group(true);
  EXPECT_EQ(g->ItemIndex(), 2);
  changes = 0;
  // No option has "Z": the index drops to -1 while the value is kept, and that counts as one
  // change. Setting it again changes nothing, so the count stays 1.
  g->SetValue(u"Z");
  EXPECT_EQ(g->ItemIndex(), -1);
  EXPECT_EQ(g->Value(), u"Z");
  EXPECT_EQ(changes, 1);
  g->SetValue(u"Z");
  EXPECT_EQ(changes, 1);
}

TEST_F(RadioGroupTest, AClickWhileEditingWritesTheOptionsValue) {
  Append(Variant(u"C"));
  auto* g = Group(true);
  table->Edit();
  g->Buttons(0)->SetChecked(true);
  EXPECT_EQ(g->Value(), u"A");
  // Read before any Post: the click alone has put the value into the record being edited.
  EXPECT_EQ(table->FieldByName(u"Flag")->AsString(), u"A");
}

TEST_F(RadioGroupTest, DisablingTheSelectedOptionClearsTheSelection) {
  auto* g = Group(false);
  g->SetItemIndex(1);
  g->SetItemEnabled(1, false);
  EXPECT_EQ(g->ItemIndex(), -1);
  EXPECT_FALSE(g->ItemEnabled(1));
  g->SetItemIndex(0);
  g->SetItemEnabled(2, false);
  EXPECT_EQ(g->ItemIndex(), 0);
}

TEST_F(RadioGroupTest, AMaskedFieldSelectsNothingAndTheGroupIsReadOnly) {
  Append(Variant(u"a"), Variant(), Variant(), Variant(u"a"));
  auto* g = Group(false);
  // Bound by hand, because Group(true) would bind Flag instead of Secret.
  g->SetDataSource(source);
  g->SetDataField(u"Secret");
  g->CorrectDataProtectionAccessible();
  EXPECT_EQ(g->ItemIndex(), -1);
  EXPECT_EQ(g->Value(), u"*****");
  EXPECT_TRUE(g->ReadOnly());
  EXPECT_FALSE(g->Enabled());
}

TEST_F(RadioGroupTest, TheHooksCaptionAndTheFrameFromTheTop) {
  SwitchMode("custom");
  auto* g = Group(false);
  g->SetCaption(u"Volba");
  Calls(g);
  auto* hook = dynamic_cast<TZvRadioGrouptStyleHook*>(TStyleEngine::FindHook(g));
  ASSERT_NE(hook, nullptr);
  const int tw = TCustomRadioGroupHelper::TextWidth(g, u"Volba"), th = TCustomRadioGroupHelper::TextHeight(g, u"Volba");
  EXPECT_EQ(hook->GetCaptionRect(nullptr), Rect(10, 0, tw + 10, th));
  g->SetCaption(u"");
  EXPECT_GT(hook->GetFrameRect(nullptr).Top, 0);
  g->SetDrawFrameFromTop(true);
  EXPECT_EQ(hook->GetFrameRect(nullptr).Top, 0);
  // Styles off the group paints itself: its frame starts at the top too.
  SwitchMode("off");
  bool fromTop = false;
  // rfind from position 0 matches at the start of the call only, so a polyline beginning elsewhere
  // does not count.
  for (const std::string& c : Calls(g)) fromTop = fromTop || c.rfind("Polyline 0,0", 0) == 0;
  EXPECT_TRUE(fromTop);
}

}  // namespace
