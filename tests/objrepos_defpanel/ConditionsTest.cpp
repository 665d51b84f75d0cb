// The automatic choice of the variant: the first variant whose condition
// holds, the factory arrangement when none does, the question in edit mode,
// errors and raising evaluations, the report channel of the evaluator, and
// the focus moving on after the item that started the switch.
#include <map>

#include "DefPanelFixture.h"
#include "uRepChnl.h"

namespace {

// Conditions answered from a script: "T" holds, "F" does not, "E" is an
// evaluation error, "R" raises.
class TScriptedPanel : public TZvDefinablePanel {
 public:
  using TZvDefinablePanel::TZvDefinablePanel;
  // Every condition passed in, in call order. Tests compare it to prove where a run stopped, and
  // clear it after Init, which already evaluates conditions.
  std::vector<std::string> Asked;
  // When set, conditions are still recorded in Asked but answered by the real evaluator, so a test
  // can use expressions such as 1=1.
  bool UseEvaluator = false;
  // Stands in for the evaluator with two ways of failing: "E" reports through AError and returns
  // false, while "R" leaves by an exception. The caller treats them differently: the first only
  // skips its variant, the second ends the whole run.
  bool EvaluateLayoutCondition(const UnicodeString& ACondition, UnicodeString& AError) override {
    Asked.push_back(DefPanelText(ACondition));
    if (UseEvaluator) return TZvDefinablePanel::EvaluateLayoutCondition(ACondition, AError);
    if (ACondition == u"E") {
      AError = u"chyba výrazu";
      return false;
    }
    // AError is filled before the throw, because the exception leaves no return value and the
    // reason must still reach a caller that catches it.
    if (ACondition == u"R") {
      AError = u"Neznámý identifikátor";
      throw EAbort(AError);
    }
    return ACondition == u"T";
  }
};

// Takes the place of the report channel extension and logs creations and drops in one list, so a
// test can check that they come in pairs and in the right order.
class TRecordingChannels : public TZvApplicationContextExtension, public virtual IZvRepChnlACe {
 public:
  TRecordingChannels() { Expose<IZvRepChnlACe>(); }
  std::vector<std::string> Calls;
  bool Raise = false;
  UnicodeString CreateChannel(const IRef<IZvObjectSpace>&) override {
    Calls.push_back("create");
    // The call is logged before it raises, so a failed creation still leaves "create" in the list,
    // with no channel ID to drop.
    if (Raise) throw Exception(u"Kanál nelze vytvořit");
    // The number is the length of the log, drops included: the first creation gives CH1, its drop
    // is entry two, and the next creation gives CH3.
    return u"CH" + IntToStr(static_cast<int>(Calls.size()));
  }
  // Forwards to the other overload, so the log reads the same whichever one the evaluator picks.
  UnicodeString CreateChannel(const IRef<IZvObjectSpace>& AObjectSpace, const IRef<IZvValueCrossCache>&) override {
    return CreateChannel(AObjectSpace);
  }
  void DropChannel(const UnicodeString& AChannelID) override { Calls.push_back("drop " + DefPanelText(AChannelID)); }
  IRef<TZvReportChannel> ChannelByID(const UnicodeString&) override { return nullptr; }
};

class Conditions : public DefPanelTest {
 protected:
  // The base SetUp builds the panel through this override. The unchecked cast in Scripted() is
  // valid only as long as this returns a TScriptedPanel.
  TZvDefinablePanel* MakePanel(TComponent* AOwner) override { return new TScriptedPanel(AOwner); }
  TScriptedPanel* Scripted() { return static_cast<TScriptedPanel*>(Panel); }
  int Current() { return Panel->GetActualLayoutIndex(); }
  // Adds one variant per condition, named V0, V1 and so on, so the position in the list is the
  // index that Current() reports. Called before Init, which makes the first choice.
  void Variants(std::vector<const char16_t*> AConditions) {
    for (size_t i = 0; i < AConditions.size(); ++i)
      Host->Host.AddLayout(u"V" + IntToStr(static_cast<int>(i)), AConditions[i]);
  }
  void TearDown() override {
    // Only a test that filled Channels has registered the fake. It is taken out before the base
    // TearDown, so the registration does not outlast the test that made it.
    if (Channels) Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvRepChnlACe::IID, false);
    DefPanelTest::TearDown();
  }
  IRef<TRecordingChannels> Channels;
};

// An empty condition holds without being evaluated. "F" is asked and fails, variant 1 is taken at
// once, and "T" is never reached, so only "F" is recorded.
TEST_F(Conditions, TheFirstVariantWhoseConditionHolds) {
  Variants({u"F", u"", u"T"});
  GiveData();
  Init();
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Scripted()->Asked, (std::vector<std::string>{"F"}));
}

TEST_F(Conditions, NoneHoldingGivesTheFirstVariantAndTheFactoryArrangement) {
  auto* a = AddItem(u"pnA", 5, 10);
  Panel->SetDynamicDisplay(ddFixed);
  Variants({u"F", u"T"});
  GiveData();
  Init();
  ASSERT_EQ(Current(), 1);
  // Moves the item off its designed left edge of 5, so its return to 5 below shows that the
  // factory arrangement was really applied and not just reported.
  a->SetLeft(77);
  // The expression is changed on the variant's business object, and the next evaluation reads it
  // from there without a new Init.
  Supports<IZvInputPanelLayout>(Panel->Layouts()[1]->GetBusinessObject())->SetLayoutExpression(u"F");
  Panel->EvaluateConditionsAndSetActual(nullptr);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkDefaultFromDfm);
  EXPECT_EQ(a->Left(), 5);
}

TEST_F(Conditions, ErrorsSkipTheirVariantAndARaiseEndsTheRunSilently) {
  Variants({u"E", u"T", u"F"});
  GiveData();
  Init();
  EXPECT_EQ(Current(), 1);
  EXPECT_TRUE(BoxTexts().empty());
  // The second variant now raises: the run ends, nothing switches.
  Host->Host.Live.clear();
  // Variant 2 gets a condition that holds, so staying on variant 1 proves that the raise stopped
  // the run before variant 2 was asked.
  Supports<IZvInputPanelLayout>(Panel->Layouts()[1]->GetBusinessObject())->SetLayoutExpression(u"R");
  Supports<IZvInputPanelLayout>(Panel->Layouts()[2]->GetBusinessObject())->SetLayoutExpression(u"T");
  Scripted()->Asked.clear();
  EXPECT_NO_THROW(Panel->EvaluateConditionsAndSetActual(nullptr));
  EXPECT_EQ(Scripted()->Asked, (std::vector<std::string>{"E", "R"}));
  EXPECT_EQ(Current(), 1);
  EXPECT_TRUE(BoxTexts().empty());
}

// Unlike the automatic choice, validation goes on after a raise and collects one line per raising
// variant, numbered from zero. The single box also shows that Init, which met the raise in variant
// 0 first, reported nothing.
TEST_F(Conditions, TwoRaisingConditionsGiveOneMessageOfTwoLines) {
  Variants({u"R", u"T", u"R"});
  GiveData();
  Init();
  EXPECT_FALSE(Panel->ValidateLayoutConditions());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0],
            "Chyba ve výrazu podmínky 0: Neznámý identifikátor\r\nChyba ve výrazu podmínky 2: Neznámý identifikátor\r\n");
  // Errors without a raise are not reported.
  Supports<IZvInputPanelLayout>(Panel->Layouts()[0]->GetBusinessObject())->SetLayoutExpression(u"E");
  Supports<IZvInputPanelLayout>(Panel->Layouts()[2]->GetBusinessObject())->SetLayoutExpression(u"F");
  EXPECT_TRUE(Panel->ValidateLayoutConditions());
  // Boxes add up over the test, so a count still at one means that the second validation showed
  // nothing.
  EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(Conditions, InEditModeAnAutomaticSwitchIsAskedFirst) {
  auto* a = AddItem(u"pnA", 5, 10);
  Variants({u"T", u"F"});
  GiveData();
  Init();
  Panel->SetEditMode(true);
  // An unsaved move that marks the state: 99 must survive the answer No, together with edit mode
  // and the current variant.
  a->SetLeft(99);
  Supports<IZvInputPanelLayout>(Panel->Layouts()[0]->GetBusinessObject())->SetLayoutExpression(u"F");
  Supports<IZvInputPanelLayout>(Panel->Layouts()[1]->GetBusinessObject())->SetLayoutExpression(u"T");
  // The answer has to be queued before the evaluation, because the question is put and answered
  // inside that call.
  ZvHeadlessDialogs().PushAnswer(mrNo);
  Panel->EvaluateConditionsAndSetActual(nullptr);
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(a->Left(), 99);
  EXPECT_TRUE(Panel->GetEditMode());
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0],
            "Bylo vyvoláno automatické přepnutí na jinou variantu vstupního formuláře.\r\nPokud jste případné změny "
            "neuložili, budou ztraceny.\r\nChcete přesto přepnout na jinou variantu?");
  // The conditions have not changed since the refusal, so the same evaluation asks again; a No is
  // not remembered.
  ZvHeadlessDialogs().PushAnswer(mrYes);
  Panel->EvaluateConditionsAndSetActual(nullptr);
  EXPECT_EQ(Current(), 1);
}

TEST_F(Conditions, AClosedDataSetOrAMenuSwitchEvaluatesNothing) {
  Variants({u"T"});
  TDataSource* source = GiveData();
  Init();
  Scripted()->Asked.clear();
  // Closing the data set is enough to stop the evaluation before any condition is asked, even
  // though the panel still has its source and variants.
  source->DataSet()->Close();
  Panel->EvaluateConditionsAndSetActual(nullptr);
  EXPECT_TRUE(Scripted()->Asked.empty());
  source->DataSet()->Open();
  Panel->EvaluateConditionsAndSetActual(nullptr);
  EXPECT_FALSE(Scripted()->Asked.empty());
}

TEST_F(Conditions, EveryDataChangeEvaluatesThenCallsTheFormerHandler) {
  Variants({u"T"});
  auto* source = new TDataSource(Form.get());
  int former = 0;
  // Set before the source is given to the panel, so the panel finds a handler to keep and call on
  // from its own hook.
  source->OnDataChange = [&](TDataSource*, TField*) { ++former; };
  TDataSource* data = GiveData();
  // Both sources show the same data set, so the edit made through the first one also notifies the
  // second, which is the one the panel now watches.
  source->SetDataSet(data->DataSet());
  Panel->SetDataSource(source);
  Init();
  Scripted()->Asked.clear();
  former = 0;
  data->DataSet()->Edit();
  data->DataSet()->FieldByName(u"Name")->SetAsString(u"Svoboda");
  data->DataSet()->Post();
  EXPECT_FALSE(Scripted()->Asked.empty());
  // Edit, the field change and Post may each notify, so the test asks only for some calls and not
  // for an exact number.
  EXPECT_GT(former, 0);
}

TEST_F(Conditions, TheEvaluatorRunsOnAChannelMadeAndDroppedEachTime) {
  Channels = MakeObj<TRecordingChannels>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  // The identifier is freed first so that the fake can be registered under it.
  internals->UnregisterExtension(IZvRepChnlACe::IID, false);
  internals->RegisterExtension(IZvRepChnlACe::IID, IRef<IZvApplicationContextExtension>(Channels));
  Variants({u"1=2", u"1=1"});
  GiveData();
  // Must be set before Init, which evaluates the conditions for the first time; the script would
  // answer "1=1" with false.
  Scripted()->UseEvaluator = true;
  Init();
  EXPECT_EQ(Current(), 1);
  // Each condition gets a channel of its own, dropped before the next is made: CH1 for the false
  // 1=2, CH3 for 1=1.
  EXPECT_EQ(Channels->Calls, (std::vector<std::string>{"create", "drop CH1", "create", "drop CH3"}));
  // An evaluation error skips the variant; a raise aborts silently, and
  // the channel made before it is dropped.
  UnicodeString error;
  EXPECT_FALSE(Panel->EvaluateLayoutCondition(u"1 +", error));
  EXPECT_FALSE(error.empty());
  Channels->Calls.clear();
  Channels->Raise = true;
  error.clear();
  // Any failure to create the channel comes out as the silent EAbort, with the original message
  // handed over in AError.
  EXPECT_THROW(Panel->EvaluateLayoutCondition(u"1=1", error), EAbort);
  EXPECT_EQ(DefPanelText(error), "Kanál nelze vytvořit");
}

TEST_F(Conditions, TheFocusMovesOnAfterTheItemThatStartedTheSwitch) {
  std::vector<TTestItem*> items;
  for (int i = 0; i < 7; ++i) {
    const std::u16string name = u"pn" + std::u16string(1, char16_t(u'0' + i));
    items.push_back(AddItem(name.c_str(), 5, 5 + 25 * i));
    items.back()->SetTabOrder(i);
  }
  GiveData();
  Init();
  // Remembers the tab order of the item that started the switch, here 4, so that the focus can go
  // to the next item that can be seen: 5, then 6 once 5 is hidden.
  Panel->EvaluateConditionsAndSetActualSaveLastState(items[4]);
  EXPECT_EQ(Panel->LastTabOrder(), 4);
  Panel->FocusAfterLastTabOrder();
  EXPECT_TRUE(items[5]->Edit->Focused());
  items[5]->SetHiddenByUser(true);
  Panel->FocusAfterLastTabOrder();
  EXPECT_TRUE(items[6]->Edit->Focused());
  // With no starting item the remembered position is reset to -1, so an older one is not used by
  // mistake.
  Panel->EvaluateConditionsAndSetActualSaveLastState(nullptr);
  EXPECT_EQ(Panel->LastTabOrder(), -1);
}

}  // namespace
