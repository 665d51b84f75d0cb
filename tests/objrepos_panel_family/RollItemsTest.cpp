// The roll items: the combo edit after the caption label, the bevel after
// it, their sizes, the forwarded events and the definable panel's context.
#include "../objrepos_panel_items/PanelItemsFixture.h"
#include "ExtCtrls.h"
#include "iZCLMessages.h"
#include "uZCLComboBevel.h"
#include "uZvCustRollComboEdit.h"
#include "uZvLabel.h"
#include "uZvObjectComboEdit.h"

namespace {

// A general roll item that records the messages it handles.
class TRecordingRollItem : public TZvGeneralRollMovablePanel {
 public:
  using TZvGeneralRollMovablePanel::TZvGeneralRollMovablePanel;
  // The WParam is noted before the inherited handling, so a message counts as arrived even when
  // the item then decides to evaluate nothing.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_ZV_REEVALUATEAFTEREXIT) Arrived.push_back(static_cast<int>(Message.WParam));
    TZvGeneralRollMovablePanel::Dispatch(Message);
  }
  std::vector<int> Arrived;
};

// The recording item replaces the plain roll item in these tests, so one object shows both its
// layout and the messages it handled.
class PanelRollTest : public PanelItemsTest {
 protected:
  // Only the place is set, so the item keeps the size it was created with, 400 wide. Without
  // AParent it goes on the definable panel.
  TRecordingRollItem* Add(const char16_t* AName, TWinControl* AParent = nullptr) {
    auto* item = new TRecordingRollItem(Form.get());
    item->SetName(AName);
    item->SetLeft(10);
    item->SetTop(10);
    item->SetParent(AParent ? AParent : Panel);
    return item;
  }
};

TEST_F(PanelRollTest, TheAbstractComboItemCannotBeCreated) {
  // The exception leaves the constructor, so no pointer comes back to delete. The count below
  // shows that the half-built item has also left its owner's list.
  EXPECT_THROW(new TZvCustomComboMovablePanel(Form.get()), EAbstractError);
  EXPECT_EQ(Form->ComponentCount(), 1) << "only the definable panel stays";
}

TEST_F(PanelRollTest, TheComboEditAndTheBevelStandAfterTheLabelColumn) {
  Panel->LeftDistance = 100;
  auto* item = Add(u"pnRoll");
  TZvCustRollComboEdit* combo = item->InDBCombo();
  TZvComboBevel* bevel = item->InBevel();
  // InDBCombo is declared with the base type; the cast checks which class the item really created.
  ASSERT_TRUE(dynamic_cast<TZvObjectComboEdit*>(combo));
  EXPECT_EQ(item->Width(), 400);
  EXPECT_EQ(combo->Parent(), item);
  EXPECT_EQ(combo->Top(), 1);
  EXPECT_EQ(combo->Height(), 20);
  EXPECT_TRUE(combo->Complete());
  EXPECT_EQ(combo->MinLengthComplete(), 0);
  EXPECT_EQ(DefPanelText(item->InDBCombo_TextField()), "Code");
  EXPECT_EQ(DefPanelText(item->InBevel_TextField()), "Name");
  EXPECT_EQ(combo->ConnectedControl(), bevel);
  EXPECT_EQ(bevel->BevelInner(), bvLowered);
  EXPECT_EQ(bevel->BevelOuter(), bvNone);
  EXPECT_FALSE(bevel->TabStop());
  EXPECT_EQ(item->InDBCombo_Prefilling(), static_cast<int>(TZvPrefillingMethod::pmOnlyIfOne));
  // On the definable panel the combo moves to its label column and takes
  // what the bevel leaves; the bevel follows at 1.
  item->DefaultLeftDistanceChanged();
  EXPECT_EQ(combo->Left(), 100);
  // The 6 is the gap of 1 before the bevel plus 5 left free after it. Whatever the bevel's width B
  // is, its right edge falls at 100 + (400 - 100 - B - 6) + 1 + B = 395.
  EXPECT_EQ(combo->Width(), 400 - 100 - bevel->Width() - 6);
  EXPECT_EQ(bevel->Left(), combo->Left() + combo->Width() + 1);
  item->SetWidth(380);
  EXPECT_EQ(combo->Width(), 380 - 100 - bevel->Width() - 6);
  EXPECT_EQ(bevel->Left(), combo->Left() + combo->Width() + 1);
  item->SetWidth(150);
  // 150 - 100 - 6 leaves 44 for the combo and the bevel together. With a bevel wider than 14 the
  // combo would fall under 30, and it stops there.
  EXPECT_EQ(combo->Width(), 30);
  // No history for a roll item.
  item->SetInEdit_WithHistory(true);
  // The setter accepts the call without an error, but the value reads back as false.
  EXPECT_FALSE(item->GetInEdit_WithHistory());
}

TEST_F(PanelRollTest, AWideBevelIsTakenFromTheComboDownToThirtyThenTheItemGrows) {
  Panel->LeftDistance = 100;
  auto* item = Add(u"pnRoll");
  item->DefaultLeftDistanceChanged();
  TZvCustRollComboEdit* combo = item->InDBCombo();
  // While the combo has room to give, this sum stays constant: 20 more for the bevel is 20 less
  // for the combo, and the item keeps its 400.
  const int total = combo->Width() + item->InBevel_Width();
  item->SetInBevel_Width(item->InBevel_Width() + 20);
  EXPECT_EQ(combo->Width() + item->InBevel_Width(), total);
  EXPECT_EQ(item->Width(), 400);
  // Too wide: the combo stays 30, the item widens by the rest.
  const int combo0 = combo->Width(), bevel0 = item->InBevel_Width();
  // The bevel asks for combo0 - 10 more, which would leave the combo 10. It keeps 30, so 20 are
  // missing and the item grows from 400 to 420.
  item->SetInBevel_Width(bevel0 + combo0 - 10);
  EXPECT_EQ(combo->Width(), 30);
  EXPECT_EQ(item->Width(), 400 + 30 - 10);
  // 30 for the combo and the usual gap of 1.
  EXPECT_EQ(item->InBevel()->Left(), combo->Left() + 31);
}

TEST_F(PanelRollTest, PackedPropertiesWithOnlyTheFieldsGiveTheDefaultSizes) {
  auto* item = Add(u"pnRoll");
  // The packed text is separated by semicolons: the combo's field, the bevel's field, then sizes.
  // Without the sizes the combo falls back to 30 and the bevel collapses to 0.
  item->InDBCombo_SetPackedExtraProperties(u"Code;Name");
  EXPECT_EQ(item->InDBCombo()->Width(), 30);
  EXPECT_EQ(item->InBevel()->Left(), 0);
  EXPECT_EQ(item->InBevel()->Width(), 0);
  // The field names are swapped against the defaults, so a text that was not read would show. The
  // first number is the combo's width, and reading the properties back gives the same text.
  item->InDBCombo_SetPackedExtraProperties(u"Name;Code;120;200;80");
  EXPECT_EQ(DefPanelText(item->InDBCombo_TextField()), "Name");
  EXPECT_EQ(DefPanelText(item->InBevel_TextField()), "Code");
  EXPECT_EQ(item->InDBCombo()->Width(), 120);
  EXPECT_EQ(DefPanelText(item->InDBCombo_GetPackedExtraProperties()), "Name;Code;120;200;80");
}

TEST_F(PanelRollTest, LeavingWhileEditingAsksTheParentTwiceFirstDirectly) {
  auto* item = Add(u"pnRoll");
  auto* data = NewData();
  item->SetInEdit_DataSource(SourceOf(data));
  // With this switch on and the data being edited, leaving the combo leads to a new evaluation of
  // the layout conditions.
  item->SetReEvaluateLayoutConditionsOnChange(true);
  data->Edit();
  int exits = 0;
  item->onInEditExit = [&](TObject*) { ++exits; };
  // Drops what the set-up logged, so only the effects of the exit are counted.
  Panel->Log.clear();
  item->InDBCombo()->OnExit(item->InDBCombo());
  EXPECT_EQ(exits, 1);
  // The exit handler has already run, but the evaluation waits in the message queue until the
  // pump. Code that relies on evaluated conditions must not expect them right after OnExit.
  EXPECT_TRUE(Evaluations().empty());
  ZvPump();
  // The WParam tells the two messages apart: 2 arrives before 1, and each leads to one evaluation
  // while the record is in edit state.
  EXPECT_EQ(item->Arrived, (std::vector<int>{2, 1}));
  EXPECT_EQ(Evaluations(), (std::vector<std::string>{"EvaluateConditionsAndSetActual(pnRoll)",
                                                     "EvaluateConditionsAndSetActual(pnRoll)"}));
  // In browse state both messages come and nothing is evaluated.
  data->Cancel();
  Panel->Log.clear();
  // Cleared as well, or the two messages of the first exit would still be counted.
  item->Arrived.clear();
  item->InDBCombo()->OnExit(item->InDBCombo());
  ZvPump();
  EXPECT_EQ(item->Arrived, (std::vector<int>{2, 1}));
  EXPECT_TRUE(Evaluations().empty());
}

TEST_F(PanelRollTest, TheEventsReachTheirHandlersAndTheContextIsTheDefinablePanels) {
  auto* item = Add(u"pnRoll");
  TZvCustRollComboEdit* combo = item->InDBCombo();
  // Without a handler the stored text is shown as it is.
  EXPECT_EQ(DefPanelText(combo->OnGetDataText(combo, u"0000000107")), "0000000107");
  // The handler's result replaces the stored text for display. It is assigned after the combo was
  // created and still takes effect, so the item looks its handler up when the event fires.
  item->onInEditGetDataText = [](TObject*, const UnicodeString& T) { return u"#" + T; };
  EXPECT_EQ(DefPanelText(combo->OnGetDataText(combo, u"0000000107")), "#0000000107");
  std::vector<std::string> calls;
  item->onInEditAdmit = [&](TObject*, bool R) { calls.push_back(R ? "admit 1" : "admit 0"); };
  // The validation kind is logged as its number: vkFindExact gives 0 and vkLookUp gives 2.
  item->onInEditBeforeValidate = [&](TObject*, bool&, TZvParameters*, TZvValidate T) {
    calls.push_back("before " + std::to_string(T));
  };
  item->onInEditAfterValidate = [&](TObject*, bool& R, TZvParameters*, TZvValidate T) {
    // R is a reference, so this value has to travel back through the item to the caller's
    // variable, which is checked after the calls.
    R = false;
    calls.push_back("after " + std::to_string(T));
  };
  item->onInEditButtonClick = [&](TObject*) { calls.push_back("button"); };
  item->onInEditAfterLoadRoll = [&](TObject*, const IRef<IZvRoll>&) { calls.push_back("roll"); };
  // The combo's own events are fired by hand, in a fixed order, so the forwarding is tested
  // without a roll or a record. The handlers do not touch the null parameters and roll.
  combo->OnAdmit(combo, true);
  bool result = true;
  combo->OnBeforeValidate(combo, result, nullptr, vkFindExact);
  combo->OnAfterValidate(combo, result, nullptr, vkLookUp);
  combo->OnButtonClick(combo);
  combo->OnAfterLoadRoll(combo, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"admit 1", "before 0", "after 2", "button", "roll"}));
  EXPECT_FALSE(result);
  // The combo asks the definable panel for its context; nested in another
  // control it gets none.
  EXPECT_EQ(combo->OnGetContext(combo).get(), Panel->GetContext().get());
  auto* plain = new TZvPanel(Form.get());
  plain->SetParent(Form.get());
  // The context is looked up from the parent at the moment of the call, so moving the item is
  // enough to change the answer.
  item->SetParent(plain);
  EXPECT_FALSE(combo->OnGetContext(combo));
}

}  // namespace
