// The edit item: its label, the label column, and the variant conditions
// evaluated after a typed change or after leaving the input, through the
// messages the item posts to itself.
#include "BusObjSupport.h"
#include "PanelItemsFixture.h"
#include "WinApi.h"
#include "uObjectDataSet.h"

namespace {

// The process context's object factory for as long as it lives: firms for
// the firm class, counted.
class TFirmFactory : public TZvApplicationContextExtension, public virtual IZvObjectFactoryACe {
 public:
  TFirmFactory() { Expose<IZvObjectFactoryACe>(); }
  int32_t RegisterClassObject(const TGUID&, TZvComObjectRemote) override { return 0; }
  void ActivateClassObject(int32_t) override {}
  IRef<IInterface> CreateObject(const TGUID& AClassID) override {
    // Counts a request before looking at the class, so the total of 5 checked below also covers
    // requests for other classes.
    ++Made;
    if (AClassID != kTestFirmClass) return nullptr;
    // The cast names the one base through which the object turns into IInterface. The returned
    // reference is built before the temporary from MakeObj ends with the statement, so the new
    // firm is not released in between.
    return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<TTestFirm>().get()));
  }
  int Made = 0;
};

class PanelEditItemTest : public PanelItemsTest {
 protected:
  using TArrived = TTestItem::TArrived;
};

TEST_F(PanelEditItemTest, TheLabelStartsLeftAndCentredAndOpensTheItem) {
  auto* item = AddItem(u"pnA", 10, 10);
  EXPECT_EQ(item->Height(), 23);
  TZvLabel* label = item->InLabel();
  EXPECT_EQ(label->Parent(), item);
  EXPECT_EQ(label->Owner(), item);
  EXPECT_EQ(label->Left(), 5);
  EXPECT_TRUE(label->AutoSize());
  EXPECT_EQ(DefPanelText(label->Font().Name()), "MS Shell Dlg 2");
  EXPECT_EQ(label->Font().Height(), -11);
  EXPECT_TRUE(label->OnMouseDown && label->OnMouseMove && label->OnMouseUp && label->OnDblClick);
  EXPECT_FALSE(item->ControlStyle().Contains(csAcceptsControls));
  EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "Popis:");
  // At run time a new binding leaves the caption alone.
  auto* data = NewData();
  // The item has no design state yet, so binding the source and then the field must change the
  // link only, while "Popis:" stays.
  item->SetInEdit_DataSource(SourceOf(data));
  item->SetInEdit_DataField(u"Name");
  EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "Popis:");
  EXPECT_EQ(item->InEditDataLink()->FieldName(), u"Name");
  // In the designer only a data set of a business class names the field.
  item->SetDesignState(true);
  // Emptied first, because an empty caption is one the designer may fill in. That it is still
  // empty after the binding is then due to the data set, not to a caption of the user's own.
  item->SetInLabel_Caption(u"");
  item->SetInEdit_DataField(u"Note");
  EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "");
  item->SetDesignState(false);
}

TEST_F(PanelEditItemTest, InTheDesignerAFieldOfABusinessClassNamesTheItemByItsDescription) {
  // Structure and factory are registered outside the form and would outlive this test, so both are
  // taken back at its end.
  TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
  IRef<TFirmFactory> factory = MakeObj<TFirmFactory>();
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  ASSERT_TRUE(internals);
  internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
  auto* data = new TZvObjectDataSet(Form.get());
  data->SetBusinessObjectCLSID(ZRLGuid::Pack(kTestFirmClass));
  auto* source = new TDataSource(Form.get());
  source->SetDataSet(data);
  // The empty caption matters: a text given here would count as the user's own, and the first step
  // could not name the item.
  auto* item = AddItem(u"pnA", 10, 10, nullptr, u"");
  item->SetInEdit_DataSource(source);
  item->SetDesignState(true);
  // Each step starts from the caption the one before it left. "Kód:" is still automatic, so Amount
  // replaces it; "Můj:" is the user's, so Code does not. Once cleared, the caption is automatic
  // again: an unknown field leaves the bare colon, and even that gives way to "Datum:".
  struct TStep {
    const char16_t* Caption;  // nullptr: the caption left as it is
    const char16_t* Field;
    const char* Expected;
  };
  // The automatic caption follows the field; the user's own stays.
  const TStep steps[] = {
      {nullptr, u"Code", "Kód:"},  {nullptr, u"Amount", "Částka:"}, {u"Můj:", u"Code", "Můj:"},
      {u"", u"Neznámé", ":"},      {nullptr, u"Datum", "Datum:"},
  };
  for (const TStep& s : steps) {
    // A null caption and an empty one differ: null skips the call, while u"" clears the text and
    // so hands the naming back to the item.
    if (s.Caption) item->SetInLabel_Caption(s.Caption);
    item->SetInEdit_DataField(s.Field);
    EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), s.Expected) << DefPanelText(s.Field);
  }
  // One temporary object per binding, each in its own disposed space.
  EXPECT_EQ(factory->Made, 5);
  item->SetDesignState(false);
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
}

TEST_F(PanelEditItemTest, ATypedChangeIsEvaluatedOnlyOnceTheQueueRuns) {
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetReEvaluateLayoutConditionsOnChange(true);
  // Focusing may itself post messages, so the queue is run and the log emptied before the key that
  // is measured.
  item->Edit->SetFocus();
  ZvPump();
  Panel->Log.clear();
  // The key arrives; the evaluation waits for the posted message.
  item->Edit->Perform(WM_CHAR, u'x', 0);
  EXPECT_TRUE(Evaluations().empty());
  EXPECT_TRUE(item->Arrived.empty());
  ZvPump();
  // Exactly one message for one key, with 1 as its first parameter and 0 as its second.
  EXPECT_EQ(item->Arrived, (std::vector<TArrived>{{WM_ZV_REEVALUATEAFTERCHANGE, 1, 0}}));
  EXPECT_EQ(Evaluations(), (std::vector<std::string>{"EvaluateConditionsAndSetActual(pnA)"}));
  // Key by key: one evaluation each.
  Panel->Log.clear();
  int changes = 0;
  item->onInEditChange = [&changes](TObject*) { ++changes; };
  // No ZvPump follows, so Type has to run the queue itself; the two evaluations show it does so
  // after each key.
  Type(item->Edit, u"yz");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Evaluations().size(), 2u);
  EXPECT_EQ(DefPanelText(item->Edit->Text()), "xyz");
}

// The message arrives in all three cases and still nothing is evaluated, so the flags are applied
// when it is handled, not when it is posted. The remaining combination, both on, is what the test
// before this one covers.
TEST_F(PanelEditItemTest, WithoutTheFlagsAChangeEvaluatesNothing) {
  struct TCase {
    bool Flag, OnChange;
  };
  for (const TCase& c : {TCase{false, true}, TCase{true, false}, TCase{false, false}}) {
    // A new item for each case starts with an empty Arrived, and being unnamed it cannot clash
    // with another component's name.
    auto* item = AddItem(u"", 10, 10);
    item->SetReEvaluateLayoutConditionsOnChange(c.Flag);
    item->ChangeReEvaluates = c.OnChange;
    Panel->Log.clear();
    Type(item->Edit, u"a");
    EXPECT_EQ(item->Arrived.size(), 1u);
    EXPECT_TRUE(Evaluations().empty()) << c.Flag << c.OnChange;
    delete item;
  }
}

TEST_F(PanelEditItemTest, LeavingTheInputEvaluatesOnlyWhileTheRecordIsEdited) {
  auto* data = NewData();
  auto* item = AddItem(u"pnA", 10, 10);
  auto* next = AddItem(u"pnB", 10, 60);
  // Turns the evaluation after typing off, so that an entry in the log below can only come from
  // leaving the input.
  item->ChangeReEvaluates = false;
  item->SetReEvaluateLayoutConditionsOnChange(true);
  item->SetInEdit_DataSource(SourceOf(data));
  item->SetInEdit_DataField(u"Name");
  int exits = 0;
  item->onInEditExit = [&exits](TObject*) { ++exits; };
  item->Edit->SetFocus();
  ZvPump();
  Panel->Log.clear();
  item->Arrived.clear();
  // Focusing the second item's input is what makes the first one lose it and post its message.
  next->Edit->SetFocus();
  ZvPump();
  EXPECT_EQ(exits, 1);
  // The message is posted in browse state too; the state of the data set is what holds the
  // evaluation back.
  EXPECT_EQ(item->Arrived, (std::vector<TArrived>{{WM_ZV_REEVALUATEAFTEREXIT, 1, 0}}));
  EXPECT_TRUE(Evaluations().empty()) << "browse state";

  // Typing puts the data set into edit state by itself. The log is then cleared and the same
  // change of focus repeated, so the state is the only difference from the first round.
  Type(item->Edit, u"ová");
  EXPECT_EQ(data->State(), dsEdit);
  Panel->Log.clear();
  next->Edit->SetFocus();
  ZvPump();
  EXPECT_EQ(Evaluations(), (std::vector<std::string>{"EvaluateConditionsAndSetActual(pnA)"}));
  data->Cancel();
}

TEST_F(PanelEditItemTest, ANestedItemReachesTheOuterDefinablePanelAndTheExitKindChoosesTheWalk) {
  auto* data = NewData();
  // Evaluation after an exit needs a record being edited; without this the zeros in the table
  // below would prove nothing.
  data->Edit();
  auto* outer = new TZvComponentsBackGroundPanel(Form.get());
  outer->SetName(u"pnOuter");
  outer->SetBounds(10, 10, 400, 100);
  outer->SetParent(Panel);
  auto* inner = AddItem(u"pnInner", 5, 5, outer);
  inner->SetReEvaluateLayoutConditionsOnChange(true);
  inner->SetInEdit_DataSource(SourceOf(data));
  Type(inner->Edit, u"k");
  EXPECT_EQ(Evaluations(), (std::vector<std::string>{"EvaluateConditionsAndSetActual(pnInner)"}));

  auto* direct = AddItem(u"pnDirect", 10, 200);
  direct->SetReEvaluateLayoutConditionsOnChange(true);
  direct->SetInEdit_DataSource(SourceOf(data));
  // Kind travels as the first message parameter. Kind 1 gets from the inner item past pnOuter to
  // the definable panel. Kind 2 goes no further than the immediate parent, so it evaluates for the
  // direct item and not for the inner one. Kinds 3 and 0 evaluate for neither.
  struct TCase {
    TTestItem* Item;
    WPARAM Kind;
    size_t Evaluated;
  };
  for (const TCase& c : {TCase{inner, 1, 1}, TCase{inner, 2, 0}, TCase{direct, 2, 1}, TCase{direct, 3, 0},
                         TCase{direct, 0, 0}}) {
    Panel->Log.clear();
    // Posted by hand, since leaving the input sends kind 1 and the other kinds would not come up.
    PostMessageW(c.Item->Handle(), WM_ZV_REEVALUATEAFTEREXIT, c.Kind, 0);
    ZvPump();
    EXPECT_EQ(Evaluations().size(), c.Evaluated) << DefPanelText(c.Item->Name()) << " " << c.Kind;
  }
  data->Cancel();
}

TEST_F(PanelEditItemTest, AMessageForAnItemThatLostItsParentOrWasFreedDoesNothing) {
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetReEvaluateLayoutConditionsOnChange(true);
  item->Edit->SetFocus();
  ZvPump();
  Panel->Log.clear();
  item->Edit->Perform(WM_CHAR, u'x', 0);
  // The parent goes while the message for the typed key is still in the queue.
  item->SetParent(nullptr);
  EXPECT_NO_THROW(ZvPump());
  EXPECT_TRUE(Evaluations().empty());
  // Arriving without a parent: nobody is asked.
  TMessage late{WM_ZV_REEVALUATEAFTERCHANGE, 1, 0, 0};
  // Dispatch hands the message straight to the handler without needing a window, so the branch for
  // a missing parent is reached for certain.
  item->Dispatch(late);
  EXPECT_TRUE(Evaluations().empty());

  auto* freed = AddItem(u"pnB", 10, 60);
  freed->SetReEvaluateLayoutConditionsOnChange(true);
  // Both kinds are queued to a living window and the item is freed before the queue runs; Windows
  // drops messages posted to a window that is destroyed.
  PostMessageW(freed->Handle(), WM_ZV_REEVALUATEAFTERCHANGE, 1, 0);
  PostMessageW(freed->Handle(), WM_ZV_REEVALUATEAFTEREXIT, 1, 0);
  delete freed;
  EXPECT_NO_THROW(ZvPump());
  EXPECT_TRUE(Evaluations().empty());
  delete item;
}

TEST_F(PanelEditItemTest, TheLabelColumnFollowsTheDistanceAndALongerLabelKeepsItsWidth) {
  auto* item = AddItem(u"pnA", 10, 10, nullptr, u"Číslo:");
  const int natural = item->InLabel()->Width();
  // A short label: the input at the distance, less the history button's room.
  EXPECT_EQ(item->InputLeft(0), 100);
  // 100 less the 15 pixels passed in gives 85.
  EXPECT_EQ(item->InputLeft(15), 85);
  item->SetFixedLeftDistance(5);
  item->ChangeLabelAlignment(true);
  EXPECT_EQ(item->InLabel()->Width(), 5) << "labels not aligned by the panel";
  EXPECT_TRUE(item->GetAlignLabelRight());
  item->ChangeLabelAlignment(false);
  EXPECT_FALSE(item->GetAlignLabelRight());
  EXPECT_EQ(item->InLabel()->Width(), natural);

  Panel->AlignRight = true;
  // With -1 the item has no distance of its own and falls back to the default of 100, as the width
  // of 92 below shows.
  item->SetFixedLeftDistance(-1);
  item->DefaultLeftDistanceChanged();
  EXPECT_EQ(item->InLabel()->Left(), 5);
  // From 100 the label's left of 5 and a gap of 3 are taken, which leaves 92.
  EXPECT_EQ(item->InLabel()->Width(), 100 - 5 - 3);
  // The column's label ends at 97: the input keeps 6 pixels from it.
  EXPECT_EQ(item->InputLeft(0), 103);
  item->SetInLabel_Caption(u"Velmi dlouhý popisek položky formuláře:");
  item->DefaultLeftDistanceChanged();
  const int wide = item->InLabel()->Width();
  EXPECT_GT(wide, 92);
  // The text no longer fits the 92 pixels, so the label keeps its own width and the input gives
  // way: left 5, the width, then the same 6 pixels.
  EXPECT_EQ(item->InputLeft(0), 5 + wide + 6);

  item->SetHideLabel(true);
  EXPECT_FALSE(item->InLabel()->Visible());
  // The hidden label's width no longer counts, so the input moves far left of the column, to 21.
  EXPECT_EQ(item->InputLeft(15), 21);
  item->SetHideLabel(false);
  EXPECT_TRUE(item->InLabel()->Visible());
}

}  // namespace
