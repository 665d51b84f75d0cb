// The choice items on the recording definable panel: the check box and the
// radio group that carry the caption themselves, the drop-down list of
// fixed values, and the heading item with its shared underline.
#include "../objrepos_panel_items/PanelItemsFixture.h"
#include "Canvas.h"
#include "ExtCtrls.h"
#include "PictureCompare.h"
#include "StringList.h"
#include "WinApi.h"
#include "iBOExtensions.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvLabel.h"
#include "uZvRadioGroup.h"
#include "BusObjSupport.h"
#include "Filer.h"
#include "TypInfo.h"

namespace {

// Drives the choice items on a definable panel that records what is asked of it. A test adds an
// item, changes it or its data set, and reads back the geometry, the lists or the panel's log.
// Evaluations come by two routes: a check box click evaluates during the call, whereas the combo
// and the radio group post a message that ZvPump has to deliver. Tests therefore clear the log
// first, and look at it before and after pumping where the timing matters.
class PanelChoiceTest : public PanelItemsTest {
 protected:
  // Form is passed as the owner whatever the parent is. The parent is set last, so the item
  // already has its name and position when it joins the panel.
  template <class T>
  T* Add(const char16_t* AName, int ATop, TWinControl* AParent = nullptr) {
    auto* item = new T(Form.get());
    item->SetName(AName);
    item->SetLeft(10);
    item->SetTop(ATop);
    item->SetParent(AParent ? AParent : Panel);
    return item;
  }
  // Copies the list into plain strings, so one comparison covers count, order and texts.
  static std::vector<std::string> Lines(TStrings* AList) {
    std::vector<std::string> r;
    for (int i = 0; i < AList->Count(); ++i) r.push_back(DefPanelText(AList->Strings(i)));
    return r;
  }
};

// ---------------------------------------------------------------------------
// Check box

TEST_F(PanelChoiceTest, TheCheckBoxSetsThePanelsHeightUnlessItWrapsAndStartsAtTheLabelColumn) {
  // Set before the item is added, so the box starts out at this column.
  Panel->LeftDistance = 120;
  auto* item = Add<TZvCheckBoxMovablePanel>(u"pnCheck", 10);
  TZvCheckBox* box = item->InCheckBox();
  EXPECT_EQ(box->Parent(), item);
  EXPECT_EQ(box->Owner(), item);
  EXPECT_FALSE(item->ControlStyle().Contains(csAcceptsControls));
  box->Font().SetHeight(-11);
  item->SetWidth(300);
  // The 40 asked for gives way to the one-line height: 11 + 6 = 17 for the box, 17 + 4 = 21 for
  // the panel.
  item->SetHeight(40);
  // One line: the box is the font's height + 6, the panel 4 more.
  EXPECT_EQ(box->Height(), 17);
  EXPECT_EQ(item->Height(), 21);
  EXPECT_EQ(box->Top(), 2);
  EXPECT_EQ(box->Left(), 120);
  EXPECT_EQ(box->Width(), 300 - 120 - 5);
  // Wrapped, it fills the panel's height less 4.
  item->SetInCheckBox_WordWrap(true);
  item->SetHeight(50);
  EXPECT_EQ(box->Height(), 46);
  EXPECT_EQ(item->Height(), 50);
  EXPECT_EQ(box->Top(), 2);
  // No left distance: at 5 whatever the column; never narrower than 30.
  item->SetNoLeftDistance(true);
  EXPECT_EQ(box->Left(), 5);
  // The margins would leave 20 - 5 - 5 = 10, so the lower limit of 30 applies and the box reaches
  // past its panel.
  item->SetWidth(20);
  EXPECT_EQ(box->Width(), 30);
  item->SetNoLeftDistance(false);
  // This is a plain assignment to the panel's field; the call below tells the item to take up the
  // new column.
  Panel->LeftDistance = 60;
  item->DefaultLeftDistanceChanged();
  EXPECT_EQ(item->InCheckBox_Left(), 60);
}

TEST_F(PanelChoiceTest, ACheckBoxClickEvaluatesAtOnceEvenInBrowseStateWhenAskedTo) {
  auto* item = Add<TZvCheckBoxMovablePanel>(u"pnCheck", 10);
  auto* data = NewData();
  item->SetInEdit_DataSource(SourceOf(data));
  // The click below must find a record that is not being edited, or the test would not show that
  // evaluation works in browse state too.
  ASSERT_EQ(data->State(), dsBrowse);
  int clicks = 0;
  item->onInEditClick = [&](TObject*) { ++clicks; };
  Panel->Log.clear();
  item->InCheckBox()->Click();
  // Without the flag the click still reaches the event handler, but the panel is asked nothing.
  EXPECT_TRUE(Evaluations().empty());
  EXPECT_EQ(clicks, 1);
  item->SetReEvaluateLayoutConditionsOnChange(true);
  Panel->Log.clear();
  item->InCheckBox()->Click();
  // No message: the evaluation already ran.
  EXPECT_EQ(Evaluations(), (std::vector<std::string>{"EvaluateConditionsAndSetActual(pnCheck)"}));
  EXPECT_EQ(clicks, 2);
  // Checked only when it differs; the caption is the box's own.
  item->SetInCheckBox_Checked(true);
  EXPECT_TRUE(item->InCheckBox()->Checked());
  item->SetInCheckBox_Caption(u"Aktivní");
  EXPECT_EQ(DefPanelText(item->InCheckBox()->Caption()), "Aktivní");
}

// ---------------------------------------------------------------------------
// Enumeration combo

// A firm whose field Code enumerates two values; other fields nothing.
class TEnumFirm : public TTestFirm {
 public:
  // Names and values are paired by position and appended; the lists are not cleared here. The code
  // is noted before the early return, so a test can also see a question that got no values.
  void GetFieldEnumerationValues(int32_t ACode, TStrings* ANames, TStrings* AValues) override {
    AskedCode = ACode;
    if (ACode != 5) return;
    ANames->Add(u"Velkoobchod");
    AValues->Add(u"V");
    ANames->Add(u"Maloobchod");
    AValues->Add(u"M");
  }
  // Stays -1 until the first question, which tells "never asked" apart from the codes 1 and 5 used
  // below.
  int32_t AskedCode = -1;
};

TEST_F(PanelChoiceTest, TheEnumerationFillsBothListsAndAFillReplacesThem) {
  auto* item = Add<TZvEnumerationComboMovablePanel>(u"pnEnum", 10);
  EXPECT_EQ(item->InCombo()->Style(), csDropDownList);
  EXPECT_EQ(item->InCombo()->Height(), 21);
  EXPECT_EQ(item->InCombo_ItemIndex(), -1);
  EXPECT_EQ(item->InCombo_DroppedWidth(), -1);
  item->FillComboBox(std::vector<UnicodeString>{u"A", u"B", u"C"});
  EXPECT_EQ(Lines(item->InCombo_Items()), (std::vector<std::string>{"A", "B", "C"}));
  // A list filled from texts alone gets its positions as values, so the third text has the value
  // "2".
  EXPECT_EQ(Lines(item->InCombo_Values()), (std::vector<std::string>{"0", "1", "2"}));
  // The shorter second fill shows that nothing of the first is left over: appending would give
  // five entries, overwriting in place three.
  item->FillComboBox(std::vector<UnicodeString>{u"X", u"Y"});
  EXPECT_EQ(Lines(item->InCombo_Items()), (std::vector<std::string>{"X", "Y"}));
  EXPECT_EQ(Lines(item->InCombo_Values()), (std::vector<std::string>{"0", "1"}));
  // From a business object's enumeration field.
  TTestFirm::TheClass().RegisterStructure(kTestFirmClass);
  IRef<TEnumFirm> firm = MakeObj<TEnumFirm>();
  IRef<IZvBusinessObject> object(static_cast<IZvBusinessObject*>(firm.get()));
  item->FillComboBox(object, u"Code");
  EXPECT_EQ(firm->AskedCode, 5);
  EXPECT_EQ(Lines(item->InCombo_Items()), (std::vector<std::string>{"Velkoobchod", "Maloobchod"}));
  EXPECT_EQ(Lines(item->InCombo_Values()), (std::vector<std::string>{"V", "M"}));
  // A field without an enumeration leaves both lists empty.
  item->FillComboBox(object, u"Name");
  EXPECT_EQ(firm->AskedCode, 1);
  EXPECT_EQ(item->InCombo_Items()->Count(), 0);
  EXPECT_EQ(item->InCombo_Values()->Count(), 0);
  // Undoes the registration above, which is made on the class and would otherwise outlast this
  // test.
  TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
}

TEST_F(PanelChoiceTest, TheEnumerationReEvaluatesOnlyWhileTheRecordIsEditedAndAValueChangePosts) {
  auto* item = Add<TZvEnumerationComboMovablePanel>(u"pnEnum", 10);
  // With no data source there is no record being edited, so the answer is no, the same as in
  // browse state.
  EXPECT_FALSE(item->ReEvaluatesOnChange(Panel));
  auto* data = NewData();
  item->SetInEdit_DataSource(SourceOf(data));
  EXPECT_FALSE(item->ReEvaluatesOnChange(Panel));
  data->Edit();
  EXPECT_TRUE(item->ReEvaluatesOnChange(Panel));
  // Goes back to browse state first, so that Insert is tested as a state of its own and not on top
  // of an edit.
  data->Cancel();
  data->Insert();
  EXPECT_TRUE(item->ReEvaluatesOnChange(Panel));
  data->Cancel();
  // The combo's notification posts the re-evaluation of a change.
  item->SetReEvaluateLayoutConditionsOnChange(true);
  data->Edit();
  Panel->Log.clear();
  // Calls the handler directly in place of a user's choice. The log stays empty until the pump,
  // which shows that the evaluation is posted and not run inside the notification.
  item->InCombo()->OnValueChanged(item->InCombo());
  EXPECT_TRUE(Evaluations().empty());
  ZvPump();
  EXPECT_EQ(Evaluations(), (std::vector<std::string>{"EvaluateConditionsAndSetActual(pnEnum)"}));
  // In browse state the message arrives and evaluates nothing.
  data->Cancel();
  Panel->Log.clear();
  item->InCombo()->OnValueChanged(item->InCombo());
  ZvPump();
  EXPECT_TRUE(Evaluations().empty());
}

TEST_F(PanelChoiceTest, TheEnumerationsComboFollowsTheLabelColumnAndTheWidth) {
  Panel->LeftDistance = 100;
  auto* item = Add<TZvEnumerationComboMovablePanel>(u"pnEnum", 10);
  item->SetInLabel_Caption(u"Druh:");
  item->SetWidth(300);
  EXPECT_EQ(item->InCombo()->Left(), 100);
  EXPECT_EQ(item->InCombo()->Width(), 300 - 100 - 4);
  // 60 - 100 - 4 would be negative, so the combo's least width of 40 applies.
  item->SetWidth(60);
  EXPECT_EQ(item->InCombo()->Width(), 40);
  // The combo keeps its height of 21 and is centred in whatever height the item has.
  EXPECT_EQ(item->InCombo()->Top(), (item->Height() - 21) / 2);
}

// ---------------------------------------------------------------------------
// Radio group

TEST_F(PanelChoiceTest, TheGroupCaptionFollowsTheRadioCaptionUntilTheUserGivesAnother) {
  auto* item = Add<TZvRadioGroupMovablePanel>(u"pnRadio", 10);
  item->SetCaptionOfTheGroup(u"Typ");
  // The group caption is compared without the radio caption's colon, so "Typ" and "Typ:" count as
  // the same text and the two stay linked.
  item->SetInRadioGroup_Caption(u"Typ:");
  EXPECT_EQ(DefPanelText(item->CaptionOfTheGroup()), "Typ");
  // The group still matches the old radio caption, so it takes the new one, less its colon.
  item->SetInRadioGroup_Caption(u"Nový:");
  EXPECT_EQ(DefPanelText(item->CaptionOfTheGroup()), "Nový");
  EXPECT_EQ(DefPanelText(item->InRadioGroup_Caption()), "Nový:");
  // "Jiný" no longer matches "Nový:", which ends the link: the next radio caption leaves the
  // group's alone.
  item->SetCaptionOfTheGroup(u"Jiný");
  item->SetInRadioGroup_Caption(u"Další:");
  EXPECT_EQ(DefPanelText(item->CaptionOfTheGroup()), "Jiný");
  EXPECT_EQ(DefPanelText(item->InRadioGroup_Caption()), "Další:");
}

TEST_F(PanelChoiceTest, TheRadioGroupIsReadOnlyWhileDisabledAndNeverBelowFortyHigh) {
  auto* item = Add<TZvRadioGroupMovablePanel>(u"pnRadio", 10);
  EXPECT_EQ(item->Width(), 300);
  EXPECT_TRUE(item->GetAllowHeightChange());
  item->FillRadioGroup({u"Jeden", u"Dva", u"Tři"});
  EXPECT_EQ(Lines(item->InRadioGroup_Values()), (std::vector<std::string>{"0", "1", "2"}));
  // Items are switched off one by one; the neighbour at 0 stays enabled and the group as a whole
  // does not become read-only.
  item->SetInRadioGroup_ItemEnabled(1, false);
  EXPECT_FALSE(item->GetInRadioGroup_ItemEnabled(1));
  EXPECT_TRUE(item->GetInRadioGroup_ItemEnabled(0));
  EXPECT_FALSE(item->GetControlsReadOnly());
  item->InRadioGroup()->SetEnabled(false);
  EXPECT_TRUE(item->GetControlsReadOnly());
  EXPECT_TRUE(item->GetInEditReadOnly());
  // Enabled again before the read-only flag is set, so that each of the two causes is seen to work
  // alone.
  item->InRadioGroup()->SetEnabled(true);
  item->InRadioGroup()->SetReadOnly(true);
  EXPECT_TRUE(item->GetControlsReadOnly());
  item->SetHeight(10);
  EXPECT_EQ(item->Height(), 40);
  // The group keeps 10 pixels free on either side, 200 - 20 = 180, and is 5 lower than its item:
  // 90 gives 85.
  item->SetBounds(10, 10, 200, 90);
  EXPECT_EQ(item->InRadioGroup()->Left(), 10);
  EXPECT_EQ(item->InRadioGroup()->Top(), 1);
  EXPECT_EQ(item->InRadioGroup()->Width(), 200 - 10 - 10);
  EXPECT_EQ(item->rgHeight(), 85);
}

TEST_F(PanelChoiceTest, ARadioClickAsksTheDirectParentOnlyThroughItsMessage) {
  // An ordinary item used as a parent, so that the nested group sits inside the panel without
  // being its direct child.
  auto* outer = AddItem(u"pnOuter", 5, 5);
  auto* item = Add<TZvRadioGroupMovablePanel>(u"pnRadio", 10);
  auto* nested = Add<TZvRadioGroupMovablePanel>(u"pnNested", 0, outer);
  item->SetReEvaluateLayoutConditionsOnChange(true);
  nested->SetReEvaluateLayoutConditionsOnChange(true);
  int clicks = 0;
  item->onInEditClick = [&](TObject*) { ++clicks; };
  Panel->Log.clear();
  item->InRadioGroupClick(item->InRadioGroup());
  EXPECT_EQ(clicks, 1);
  // The click event has fired by now, but the evaluation is still waiting in the message queue.
  EXPECT_TRUE(Evaluations().empty());
  ZvPump();
  // Whatever the data set's state.
  EXPECT_EQ(Evaluations(), (std::vector<std::string>{"EvaluateConditionsAndSetActual(pnRadio)"}));
  // An item inside an item: its parent is no definable panel.
  Panel->Log.clear();
  nested->InRadioGroupClick(nested->InRadioGroup());
  ZvPump();
  EXPECT_TRUE(Evaluations().empty());
  // Without the flag nothing.
  item->SetReEvaluateLayoutConditionsOnChange(false);
  // Perform hands the message straight to the control, past the click code that posts it, so this
  // shows that the handler checks the flag for itself.
  item->Perform(WM_ZV_REEVALUATEAFTERRADIOCLICK, 1, 0);
  EXPECT_TRUE(Evaluations().empty());
}

TEST_F(PanelChoiceTest, TheCheckBoxAndTheRadioGroupReportAndTakeTheirControlsColours) {
  auto* check = Add<TZvCheckBoxMovablePanel>(u"pnCheck", 10);
  auto* radio = Add<TZvRadioGroupMovablePanel>(u"pnRadio", 40);
  // Pairs each item with the control whose colours it passes on, so one loop holds both kinds to
  // the same rules.
  const std::pair<TZvComponentsBackGroundPanel*, TControl*> items[] = {{check, check->InCheckBox()},
                                                                       {radio, radio->InRadioGroup()}};
  for (auto [item, control] : items) {
    SCOPED_TRACE(DefPanelText(item->Name()));
    // With 1 as the last argument just the text colour is taken over; the background passed along
    // is ignored.
    item->SetColors(TColor(0x0000A0), TColor(0xC0FFFF), 1);
    EXPECT_EQ(control->Font().Color(), TColor(0x0000A0));
    EXPECT_NE(control->Color(), TColor(0xC0FFFF));
    // With 2 it is the other way round: the black passed as text colour is ignored and the earlier
    // 0x0000A0 stays.
    item->SetColors(TColor(0x000000), TColor(0xC0FFFF), 2);
    EXPECT_EQ(control->Font().Color(), TColor(0x0000A0));
    EXPECT_EQ(control->Color(), TColor(0xC0FFFF));
    // Starting values that differ from the expected ones, so the checks below show that GetColors
    // filled in all three.
    int kind = -1;
    TColor f = clNone, b = clNone;
    EXPECT_TRUE(item->GetColors(f, b, kind));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(f, TColor(0x0000A0));
    EXPECT_EQ(b, TColor(0xC0FFFF));
  }
}

// ---------------------------------------------------------------------------
// Heading

TEST_F(PanelChoiceTest, TheHeadingsUnderlineIsTheSetsOnSharedColoursAndItsOwnOtherwise) {
  auto* item = Add<TZvLabelMovablePanel>(u"pnHeading", 10);
  EXPECT_EQ(item->GetColorSourceType(), 0);
  EXPECT_EQ(item->Indent(), 8);
  // Goes through a plain control pointer, the way code that knows nothing of headings would look
  // for the interface.
  EXPECT_TRUE(dynamic_cast<IZvPanelUnderlining*>(static_cast<TControl*>(item)));
  // Written straight to the panel and then read through the item: with colour source 0 the item's
  // answer comes from there.
  Panel->HeadingUnderline = false;
  EXPECT_FALSE(item->GetPanelUnderLine());
  Panel->Log.clear();
  item->SetPanelUnderLine(true);
  EXPECT_TRUE(Panel->HeadingUnderline);
  EXPECT_EQ(Panel->Log, (std::vector<std::string>{"SetHeadingPanelUnderline(1)"}));
  // Own colours: its own field, the set untouched.
  item->SetColorSourceType(2);
  EXPECT_TRUE(item->GetPanelUnderLine());
  item->SetPanelUnderLine(false);
  EXPECT_FALSE(item->GetPanelUnderLine());
  EXPECT_TRUE(Panel->HeadingUnderline);
  // Heading colours; the caption is the group caption, colon and all.
  int kind = -1;
  TColor f = clNone, b = clNone;
  item->GetColors(f, b, kind);
  // Headings report kind 0, while the check box and the radio group above report 1.
  EXPECT_EQ(kind, 0);
  item->SetInLabel_Caption(u"Adresa:");
  EXPECT_EQ(DefPanelText(item->GetCaptionOfTheGroup()), "Adresa:");
  // The label keeps left and its natural width.
  item->ChangeLabelAlignment(true);
  EXPECT_EQ(item->InLabel()->Alignment(), taLeftJustify);
  EXPECT_TRUE(item->InLabel()->AutoSize());
  item->SetInLabel_Bold(true);
  item->SetInLabel_Italic(true);
  // Taking bold away must remove that one style and leave italic, set after it, in place.
  item->SetInLabel_Bold(false);
  EXPECT_FALSE(item->InLabel_Bold());
  EXPECT_TRUE(item->InLabel_Italic());
  EXPECT_FALSE(item->InLabel_Underline());
}

TEST_F(PanelChoiceTest, TheHeadingDrawsItsLineFourPixelsAboveTheBottomInTheStylesColour) {
  auto* item = Add<TZvLabelMovablePanel>(u"pnHeading", 10);
  item->SetBounds(10, 10, 200, 24);
  item->SetInLabel_Caption(u"Adresa");
  // The expected call is put together from the item's size: the line lies at 24 - 4 = 20 and runs
  // from column 0 to 199, the last of 200.
  const std::string line =
      "Polyline 0,20 199,20 #" + [] {
        char hex[8];
        const TColor c = ColorToRGB(ZCLStyleColor(u"acl_MovablePanelHeadingUnderline"));
        // The style colour is first resolved to RGB and then masked to 24 bits, so it takes
        // exactly six digits and fits the buffer with its terminator.
        std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(c) & 0xFFFFFFu);
        return std::string(hex);
      }();
  // A new canvas for every call, so lines from an earlier painting are not counted again.
  auto drawn = [&] {
    TZvRecordingCanvas canvas(200, 24);
    ZvPaintControl(item, canvas);
    return std::count(canvas.Calls.begin(), canvas.Calls.end(), line);
  };
  EXPECT_EQ(drawn(), 1);
  // The item still uses the shared setting, so switching it off on the panel is enough to remove
  // the line.
  Panel->HeadingUnderline = false;
  EXPECT_EQ(drawn(), 0);
}

TEST(PanelColourTexts, AColourIsANameOrANumberAndAnythingElseRaises) {
  // The name and the decimal number have to meet in one value: 12639424 is 0xC0DCC0.
  EXPECT_EQ(ZvStringToColor(u"clMoneyGreen"), ZvStringToColor(u"12639424"));
  EXPECT_EQ(ZvStringToColor(u"clMoneyGreen"), TColor(0xC0DCC0));
  EXPECT_EQ(ZvStringToColor(u"clMedGray"), TColor(0xA4A0A0));
  EXPECT_EQ(ZvStringToColor(u"clRed"), clRed);
  EXPECT_THROW(ZvStringToColor(u""), EConvertError);
  // A word that is no colour name raises instead of giving some default colour.
  EXPECT_THROW(ZvStringToColor(u"zelená"), EConvertError);
}

}  // namespace

namespace {

// Form files keep the members by class name and their published settings.
TEST_F(PanelChoiceTest, TheMembersStreamTheirPublishedSettings) {
  TZvCheckBoxMovablePanel check(nullptr);
  check.SetName(u"pnCheck");
  check.SetInCheckBox_Caption(u"Aktivní");
  check.SetNoLeftDistance(true);
  check.SetInCheckBox_ValueChecked(u"A");
  // The object read back is held by this variable, which is used again below. checkBack points
  // into it and must not be used after the next assignment.
  auto read = RoundTrip(check);
  auto* checkBack = dynamic_cast<TZvCheckBoxMovablePanel*>(read.get());
  ASSERT_TRUE(checkBack);
  EXPECT_EQ(DefPanelText(checkBack->InCheckBox_Caption()), "Aktivní");
  EXPECT_TRUE(checkBack->NoLeftDistance());
  EXPECT_EQ(DefPanelText(checkBack->InCheckBox_ValueChecked()), "A");

  TZvRadioGroupMovablePanel radio(nullptr);
  radio.SetName(u"pnRadio");
  radio.SetInRadioGroup_Columns(2);
  radio.SetInRadioGroup_Caption(u"Typ:");
  radio.FillRadioGroup({u"Nový", u"Starý"});
  read = RoundTrip(radio);
  auto* radioBack = dynamic_cast<TZvRadioGroupMovablePanel*>(read.get());
  ASSERT_TRUE(radioBack);
  EXPECT_EQ(radioBack->InRadioGroup_Columns(), 2);
  EXPECT_EQ(DefPanelText(radioBack->InRadioGroup_Caption()), "Typ:");
  EXPECT_EQ(Lines(radioBack->InRadioGroup_Items()), (std::vector<std::string>{"Nový", "Starý"}));
  // Compared with the original's values, not with fixed texts, so the check is about the streaming
  // and not about how a fill numbers its items.
  EXPECT_EQ(Lines(radioBack->InRadioGroup_Values()), Lines(radio.InRadioGroup_Values()));

  // The enumeration's texts and values, on a form as form files hold them.
  TForm root(nullptr);
  root.SetName(u"frmFile");
  auto* combo = new TZvEnumerationComboMovablePanel(&root);
  // The name is what FindComponent looks for after the round trip, so it must be set before the
  // form is written.
  combo->SetName(u"pnCombo");
  combo->SetParent(&root);
  combo->FillComboBox(std::vector<UnicodeString>{u"Velkoobchod", u"Maloobchod"});
  auto readForm = RoundTrip(root);
  auto* comboBack = dynamic_cast<TZvEnumerationComboMovablePanel*>(readForm->FindComponent(u"pnCombo"));
  ASSERT_TRUE(comboBack);
  EXPECT_EQ(Lines(comboBack->InCombo_Items()), (std::vector<std::string>{"Velkoobchod", "Maloobchod"}));
  EXPECT_EQ(Lines(comboBack->InCombo_Values()), (std::vector<std::string>{"0", "1"}));

  TZvLabelMovablePanel heading(nullptr);
  heading.SetName(u"pnHeading");
  heading.SetInLabel_Caption(u"Adresa");
  heading.SetInLabel_Bold(true);
  // 12 differs from the initial 8, so an indent lost on the way would show.
  heading.SetIndent(12);
  read = RoundTrip(heading);
  auto* headingBack = dynamic_cast<TZvLabelMovablePanel*>(read.get());
  ASSERT_TRUE(headingBack);
  EXPECT_EQ(DefPanelText(headingBack->GetInLabel_Caption()), "Adresa");
  EXPECT_TRUE(headingBack->InLabel_Bold());
  EXPECT_EQ(headingBack->Indent(), 12);
  // Reading a form creates its components from the class names stored in it, so each of these must
  // be found by name.
  for (const char16_t* name : {u"TZvEnumerationComboMovablePanel", u"TZvMemoMovablePanel",
                               u"TZvDirectoryPathMovablePanel", u"TZvGeneralRollMovablePanel",
                               u"TZvCodeEditMovablePanel"})
    EXPECT_TRUE(ZvFindClassInfoByName(name)) << DefPanelText(name);
  // The edit item's events are published for every member.
  for (const char16_t* event : {u"onInEditChange", u"onInEditClick", u"onInEditEnter", u"onInEditExit"})
    EXPECT_TRUE(ZvFindClassInfoByName(u"TZvCustomEditMovablePanel")->FindProp(event)) << DefPanelText(event);
}

}  // namespace
