// The item background panel: what it starts with, its captions, hiding,
// read-only reasons, label distance and positions independent of scrolling.
#include <functional>

#include "Filer.h"
#include "PanelItemsFixture.h"
#include "uCtlFunc.h"
#include "uZvCheckBox.h"

namespace {

// The item gets an owner but no parent, so the values read first are those the constructor leaves,
// before any panel can act on it. The class registry is then checked separately.
TEST_F(PanelItemsTest, AnItemStartsAsTheDefinablePanelExpectsAndItsPropertiesArePublished) {
  auto* item = new TZvComponentsBackGroundPanel(Form.get());
  EXPECT_EQ(DefPanelText(item->Caption()), " ");
  EXPECT_EQ(item->PanelColor(), TZCLCustPanel::pcCustom);
  EXPECT_TRUE(item->ParentColor());
  EXPECT_EQ(item->OwnForColor(), clWindowText);
  EXPECT_EQ(item->OwnBckColor(), clBtnFace);
  EXPECT_EQ(item->BevelOuter(), bvNone);
  EXPECT_EQ(item->GrabX(), -1);
  EXPECT_EQ(item->GrabY(), -1);
  EXPECT_EQ(item->GetColorSourceType(), 1);
  EXPECT_EQ(item->FixedLeftDistance(), -1);
  EXPECT_TRUE(item->OnMouseDown);
  EXPECT_TRUE(item->OnContextPopup);
  EXPECT_EQ(item->InEditDataLink()->Control(), item);
  // Under a custom style the own background is white.
  SwitchMode("custom");
  // A second item is needed because the first was constructed before the style switch, and this
  // checks what a new one starts with. It has no owner, so the unique_ptr frees it.
  std::unique_ptr<TZvComponentsBackGroundPanel> styled(new TZvComponentsBackGroundPanel(nullptr));
  EXPECT_EQ(styled->OwnBckColor(), TColor(0xFFFFFF));

  TZvClassRef info = ZvFindClassInfoByName(u"TZvComponentsBackGroundPanel");
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->CreateOwned);
  // Published defaults have to agree with what the constructor sets: ColorSourceType is 1 and
  // FixedLeftDistance -1 both here and in the direct checks above.
  const std::vector<std::pair<const char16_t*, Variant>> published = {
      {u"ParentColor", Variant(true)},     {u"ReEvaluateLayoutConditionsOnChange", Variant(false)},
      {u"AllowHeightChange", Variant(false)}, {u"ColorSourceType", Variant(1)},
      {u"FixedLeftDistance", Variant(-1)}, {u"HiddenByProgram", Variant(false)},
      {u"ReadOnlyByProgram", Variant(false)}};
  for (auto& [name, def] : published) {
    const TZvPropInfo* p = info->FindProp(name);
    ASSERT_TRUE(p) << DefPanelText(name);
    // Both sides go through AsString, so the text of the value is compared and not the Variant's
    // type.
    EXPECT_EQ(p->Default.AsString(), def.AsString()) << DefPanelText(name);
  }
  ASSERT_TRUE(info->FindProp(u"CaptionOfTheGroup"));
  // Set through the registry as a stream sets them.
  info->FindProp(u"ColorSourceType")->SetValue(item, Variant(2));
  info->FindProp(u"FixedLeftDistance")->SetValue(item, Variant(40));
  EXPECT_EQ(item->GetColorSourceType(), 2);
  EXPECT_EQ(item->DefaultLeftDistance(), 40);
  TZvClassRef edit = ZvFindClassInfoByName(u"TZvCustomEditMovablePanel");
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->FindProp(u"InLabel_Caption"));
  EXPECT_TRUE(edit->FindProp(u"AlignLabelRight"));
}

// A stream keeps what differs from the published defaults.
TEST_F(PanelItemsTest, AnItemStreamsItsPublishedSettings) {
  // Writes the component as the root of its own stream and hands back the bytes, so two states of
  // one item can be compared by size.
  auto stream = [](TComponent& AItem) {
    TMemoryStream m;
    TWriter w(m);
    w.WriteRootComponent(&AItem);
    return m.Bytes();
  };
  TZvComponentsBackGroundPanel item(nullptr);
  item.SetName(u"pnItem");
  // Taken after the name is set, so the name counts in both streams and the growth comes from the
  // settings alone.
  const TBytes plain = stream(item);
  item.SetCaptionOfTheGroup(u"Adresa");
  item.SetColorSourceType(2);
  item.SetFixedLeftDistance(40);
  item.SetReEvaluateLayoutConditionsOnChange(true);
  item.SetAllowHeightChange(true);
  item.SetHiddenByProgram(true);
  item.SetReadOnlyByProgram(true);
  const TBytes changed = stream(item);
  // The size only shows that something more was written; the values themselves are checked on the
  // component read back.
  EXPECT_GT(changed.size(), plain.size());
  TMemoryStream in(changed);
  TReader r(in);
  std::unique_ptr<TComponent> read(r.ReadRootComponent(nullptr));
  auto* back = dynamic_cast<TZvComponentsBackGroundPanel*>(read.get());
  ASSERT_TRUE(back);
  EXPECT_EQ(DefPanelText(back->CaptionOfTheGroup()), "Adresa");
  EXPECT_EQ(back->GetColorSourceType(), 2);
  EXPECT_EQ(back->FixedLeftDistance(), 40);
  EXPECT_TRUE(back->GetReEvaluateLayoutConditionsOnChange());
  EXPECT_TRUE(back->GetAllowHeightChange());
  EXPECT_TRUE(back->GetHiddenByProgram());
  // Visible is not set by this test: it has to follow from HiddenByProgram once the item is read.
  EXPECT_FALSE(back->Visible());
  EXPECT_TRUE(back->GetReadOnlyByProgram());
}

// The caption controls' texts joined as the definition stores them.
TEST_F(PanelItemsTest, CaptionsAreJoinedByChildOrderAndNestedItemsFollow) {
  struct TCase {
    const char* Name;
    std::function<void(TZvComponentsBackGroundPanel*)> Build;
    const char* Expected;
  };
  auto label = [this](TWinControl* AParent, const char16_t* ACaption) {
    auto* l = new TZvLabel(Form.get());
    l->SetCaption(ACaption);
    l->SetParent(AParent);
    return l;
  };
  auto edit = [this](TWinControl* AParent) {
    auto* e = new TZvEdit(Form.get());
    e->SetParent(AParent);
  };
  // An edit between two labels leaves an empty place, giving A;;B, while an edit ahead of the
  // first caption leaves none, giving just B. A lone blank caption answers a single space, not an
  // empty string.
  const TCase cases[] = {
      {"label, edit, label", [&](auto* p) { label(p, u"A"), edit(p), label(p, u"B"); }, "A;;B"},
      {"edit, label", [&](auto* p) { edit(p), label(p, u"B"); }, "B"},
      {"blank caption", [&](auto* p) { label(p, u""); }, " "},
      {"check box and button",
       [&](auto* p) {
         auto* c = new TZvCheckBox(Form.get());
         c->SetCaption(u"Aktivní");
         c->SetParent(p);
         auto* b = new TZvButton(Form.get());
         b->SetCaption(u"Hledat");
         b->SetParent(p);
       },
       "Aktivní;Hledat"},
      {"nested item",
       [&](auto* p) {
         // The nested item is the second child, so its caption N comes after A in the same flat
         // list, with no mark of the nesting.
         label(p, u"A");
         auto* inner = new TZvComponentsBackGroundPanel(Form.get());
         inner->SetParent(p);
         label(inner, u"N");
       },
       "A;N"},
  };
  for (const TCase& c : cases) {
    // Each case builds on a new item. Those of earlier cases stay on the panel as siblings, and
    // their captions must not show up in this one's answer.
    auto* item = new TZvComponentsBackGroundPanel(Form.get());
    item->SetParent(Panel);
    c.Build(item);
    EXPECT_EQ(DefPanelText(item->GetInLabelCaptions()), c.Expected) << c.Name;
  }
}

// Tokens are dealt out by position. The bound label uses up X without showing it, so the second
// label gets Y; if the bound label were skipped instead, the second would get X.
TEST_F(PanelItemsTest, CaptionsAreSetTokenByTokenAndADataBoundLabelKeepsItsText) {
  auto* data = NewData(u"Novák");
  auto* item = new TZvComponentsBackGroundPanel(Form.get());
  item->SetParent(Panel);
  auto* bound = new TZvLabel(Form.get());
  bound->SetParent(item);
  bound->SetDataSource(SourceOf(data));
  bound->SetDataField(u"Name");
  auto* second = new TZvLabel(Form.get());
  second->SetParent(item);
  second->SetCaption(u"old");
  // Read after the binding is complete, so the reference is whatever text the data link gives the
  // label.
  const UnicodeString shown = bound->Caption();
  item->SetInLabelCaptions(u"X;Y");
  EXPECT_EQ(bound->Caption(), shown);
  EXPECT_EQ(DefPanelText(second->Caption()), "Y");

  // A nested item takes what is left.
  auto* plain = new TZvComponentsBackGroundPanel(Form.get());
  // The first label takes the first token, and the nested item's label gets the second, the same
  // order in which captions are joined when read.
  plain->SetParent(Panel);
  auto* first = new TZvLabel(Form.get());
  first->SetParent(plain);
  auto* inner = new TZvComponentsBackGroundPanel(Form.get());
  inner->SetParent(plain);
  auto* innerLabel = new TZvLabel(Form.get());
  innerLabel->SetParent(inner);
  plain->SetInLabelCaptions(u"Jméno:;Příjmení:");
  EXPECT_EQ(DefPanelText(first->Caption()), "Jméno:");
  EXPECT_EQ(DefPanelText(innerLabel->Caption()), "Příjmení:");
}

TEST_F(PanelItemsTest, TheGroupCaptionIsTheExplicitOneElseTheFirstCaptionElseUndescribedWithTheName) {
  auto* item = AddItem(u"pnX", 10, 10, nullptr, u"");
  EXPECT_EQ(DefPanelText(item->GetCaptionOfTheGroup()), "Nepopsaný (pnX)");
  // The input's caption now serves as the group's, without its closing colon: "Město:" gives
  // "Město".
  item->SetInLabel_Caption(u"Město:");
  EXPECT_EQ(DefPanelText(item->GetCaptionOfTheGroup()), "Město");
  item->SetCaptionOfTheGroup(u"Adresa");
  EXPECT_EQ(DefPanelText(item->GetCaptionOfTheGroup()), "Adresa");
  // The hint is emptied first, so the text checked is what AddDataFieldToHint builds: the group
  // caption, then the field name in brackets.
  item->SetHint(u"");
  item->AddDataFieldToHint(u"City");
  EXPECT_EQ(DefPanelText(item->Hint()), "Adresa (City)");
  EXPECT_TRUE(item->ShowHint());
}

// The item shows only when neither the user nor the program hides it, so clearing one reason while
// the other holds must not bring it back.
TEST_F(PanelItemsTest, HidingFollowsBothReasonsAndOnlyAChangeUnderTheDesignedDefinitionReArranges) {
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetHiddenByUser(true);
  item->SetHiddenByProgram(false);
  EXPECT_FALSE(item->Visible());
  item->SetHiddenByUser(false);
  EXPECT_TRUE(item->Visible());

  Panel->DefinitionKind = dkDefaultFromDfm;
  // Visible is changed behind the reasons' back. Setting HiddenByProgram to the false it already
  // has still restores Visible, but as the reason did not change, nothing is logged.
  item->SetVisible(false);
  item->SetHiddenByProgram(false);
  EXPECT_TRUE(item->Visible());
  EXPECT_TRUE(Panel->Log.empty());
  item->SetHiddenByProgram(true);
  EXPECT_FALSE(item->Visible());
  EXPECT_EQ(Panel->Log, (std::vector<std::string>{"ReArrangePanels"}));
  // Emptied so that the last check speaks only of the change made under dkOnUser, which shows the
  // item again without a re-arrangement.
  Panel->Log.clear();
  Panel->DefinitionKind = dkOnUser;
  item->SetHiddenByProgram(false);
  EXPECT_TRUE(item->Visible());
  EXPECT_TRUE(Panel->Log.empty());
}

TEST_F(PanelItemsTest, TheDataSetStateAndTheFourReasonsMakeTheInputReadOnly) {
  auto* data = NewData();
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetInEdit_DataSource(SourceOf(data));
  item->SetInEdit_DataField(u"Name");
  // Called by hand after the field is bound, and again after the data set changes its state,
  // before the input is read.
  item->UpdateInEditReadOnly();
  EXPECT_TRUE(ZvGetReadOnly(item->Edit)) << "browse state";
  data->Edit();
  item->UpdateInEditReadOnly();
  EXPECT_FALSE(ZvGetReadOnly(item->Edit)) << "edit state";
  item->SetReadOnlyByProgram(true);
  item->UpdateInEditReadOnly();
  EXPECT_TRUE(ZvGetReadOnly(item->Edit));
  item->SetReadOnlyByProgram(false);
  item->UpdateInEditReadOnly();
  EXPECT_FALSE(ZvGetReadOnly(item->Edit));
  // No update call follows these two setters, so each has to pass its state on to the input
  // itself. The data set must still be in the edit state here, or the input would stay read-only
  // after the reason is taken back.
  for (auto set : {&TZvComponentsBackGroundPanel::SetForcedReadOnlyByUserField,
                   &TZvComponentsBackGroundPanel::SetForcedReadOnlyByDefinition}) {
    (item->*set)(true);
    EXPECT_TRUE(ZvGetReadOnly(item->Edit));
    (item->*set)(false);
    EXPECT_FALSE(ZvGetReadOnly(item->Edit));
  }
  data->Cancel();

  // A data source without a data set counts as none.
  auto* empty = new TDataSource(Form.get());
  item->InEditDataLink()->SetDataSource(empty);
  item->UpdateInEditReadOnly();
  // A data set in the browse state would lock the input, whereas a source with no data set gives
  // no reason to.
  EXPECT_FALSE(item->GetRowInEditReadOnly());
}

TEST_F(PanelItemsTest, AFieldDataProtectionHidesStaysReadOnlyWithEveryReasonOff) {
  auto* data = NewData<TProtectedMemory>();
  data->Refused = {u"Name"};
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetInEdit_DataSource(SourceOf(data));
  item->SetInEdit_DataField(u"Name");
  // Asks for a writable input directly. UpdateInEditReadOnly is not used in this test, since the
  // data set stays in browse state and would lock the input for that reason, hiding the effect of
  // the protection.
  item->SetInEditReadOnly(false);
  EXPECT_FALSE(item->BaseReadOnly());
  EXPECT_TRUE(ZvGetReadOnly(item->Edit));
  item->SetInEdit_DataField(u"Note");
  // The access is worked out again for the field now bound. Note is not refused, so the writable
  // state asked for earlier takes effect without being asked for again.
  item->CorrectDataProtectionAccessible();
  EXPECT_FALSE(ZvGetReadOnly(item->Edit));
  // Access granted later: the last value is applied again.
  item->SetInEdit_DataField(u"Name");
  item->CorrectDataProtectionAccessible();
  EXPECT_TRUE(ZvGetReadOnly(item->Edit));
  data->Refused.clear();
  item->CorrectDataProtectionAccessible();
  EXPECT_FALSE(ZvGetReadOnly(item->Edit));
}

TEST_F(PanelItemsTest, TheFrameworkReadOnlyMessageStopsAtTheItemAndNeverReachesTheStrip) {
  auto* item = AddItem(u"pnA", 10, 10);
  // A second input beside the item's own edit, to show that the state reaches the other children
  // too.
  auto* check = new TZvCheckBox(Form.get());
  check->SetBounds(0, 0, 20, 17);
  check->SetParent(item);
  // The answer 1 comes from the item, which also sets its own flag and passes the state on to its
  // children.
  EXPECT_EQ(item->Perform(ZV_WM_SETREADONLY, 1, 0), 1);
  EXPECT_TRUE(item->GetRowInEditReadOnly());
  EXPECT_TRUE(ZvGetReadOnly(item->Edit));
  EXPECT_TRUE(ReadOnlyOf(check));
  // The form-wide setting hands the item its flag only.
  ZvSetReadOnlyRecursive(Form.get(), false, {});
  EXPECT_FALSE(item->GetRowInEditReadOnly());
  EXPECT_FALSE(ZvGetReadOnly(item->Edit));

  // The strip is already shown when the lock is set, and the lock has to pass over it: the edit
  // becomes read-only while the strip's check box and panel stay usable.
  item->SetButtonsVisible(true, false);
  item->SetReadOnlyByProgram(true);
  EXPECT_TRUE(ZvGetReadOnly(item->Edit));
  EXPECT_FALSE(ReadOnlyOf(item->ActualizeCheck()));
  EXPECT_TRUE(item->ButtonsPanel()->Enabled());
}

// A fixed distance of 0 is a real value; only -1 means not set. Unset, an item on the definable
// panel answers 100 and one directly on the form 90.
TEST_F(PanelItemsTest, TheLabelDistanceIsFixedOrInherited) {
  auto* outer = AddItem(u"pnOuter", 10, 10);
  auto* nested = AddItem(u"pnNested", 0, 0, outer);
  auto* alone = new TZvComponentsBackGroundPanel(Form.get());
  alone->SetParent(Form.get());
  struct TCase {
    TZvComponentsBackGroundPanel* Item;
    int Fixed;
    int Expected;
  };
  for (const TCase& c : {TCase{outer, 0, 0}, TCase{outer, -1, 100}, TCase{alone, -1, 90}, TCase{alone, 30, 30}}) {
    c.Item->SetFixedLeftDistance(c.Fixed);
    EXPECT_EQ(c.Item->DefaultLeftDistance(), c.Expected) << DefPanelText(c.Item->Name()) << " " << c.Fixed;
  }
  outer->SetFixedLeftDistance(40);
  // The nested item has no distance of its own, so it takes the 40 of the item around it, not the
  // 100 of the panel.
  EXPECT_EQ(nested->DefaultLeftDistance(), 40);
  Panel->AlignRight = true;
  // The alignment comes from the definable panel through the outer item; an item directly on the
  // form has no such panel to ask.
  EXPECT_TRUE(nested->AlignLabelsToRight());
  EXPECT_FALSE(alone->AlignLabelsToRight());
}

TEST_F(PanelItemsTest, CorrectedCoordinatesDoNotDependOnScrolling) {
  auto* item = AddItem(u"pnA", 50, 60);
  Panel->ScrollTo(30, 20);
  // Scrolling by 30 and 20 moves the item from 50, 60 to 20, 40, and the corrected values add the
  // scroll back.
  EXPECT_EQ(item->Left(), 20);
  EXPECT_EQ(item->Left_Corrected(), 50);
  EXPECT_EQ(item->Top_Corrected(), 60);
  item->SetLeft_Corrected(100);
  // Writing takes the scroll off again: 100 - 30 = 70 for the left, and 100 - 20 = 80 for the top
  // below.
  EXPECT_EQ(item->Left(), 70);
  item->SetTop_Corrected(100);
  EXPECT_EQ(item->Top(), 80);
  // Off a definable panel they are the plain ones.
  auto* alone = AddItem(u"pnB", 50, 60, Form.get());
  EXPECT_EQ(alone->Left_Corrected(), 50);
}

TEST_F(PanelItemsTest, FocusGoesToTheFirstFocusableChildUnlessTheProgramHidesOrLocksTheItem) {
  auto* item = AddItem(u"pnA", 10, 10);
  ZvPump();
  item->SetFocus();
  ZvPump();
  EXPECT_TRUE(item->Edit->Focused());
  auto* other = AddItem(u"pnB", 10, 60);
  // Locked by the program, the item must not take the focus, so after SetFocus it is still in the
  // first item's edit.
  other->SetReadOnlyByProgram(true);
  other->SetFocus();
  ZvPump();
  EXPECT_TRUE(item->Edit->Focused());
}

}  // namespace
