// The item-properties dialog as the user meets it: opened from the item in
// edit mode, answered by a script through the modal hook.
#include <functional>

#include "Dialogs.h"
#include "PanelItemsFixture.h"
#include "fControlPropertiesDialog.h"
#include "uCtlFunc.h"
#include "uError.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZCLColorDialog.h"
#include "uZvDBGrid.h"
#include "uZvMemoryData.h"
#include "uZvNumEdit.h"
#include "uZvRadioGroup.h"

namespace {

// An item that records what the dialog writes into it, in order.
class TRecordingItem : public TTestItem {
 public:
  using TTestItem::TTestItem;
  // Holds one entry for each recorded setter call, in call order. A test clears it just before the
  // step it wants to see.
  std::vector<std::string> Written;
  // Like the other overrides here, it notes the value as received and then lets the inherited
  // setter do the work, so the item still behaves as usual.
  void SetReEvaluateLayoutConditionsOnChange(bool V) override {
    Written.push_back("ReEvaluate=" + std::to_string(V));
    TTestItem::SetReEvaluateLayoutConditionsOnChange(V);
  }
  void SetTabOrder(int V) override {
    Written.push_back("TabOrder=" + std::to_string(V));
    TTestItem::SetTabOrder(V);
  }
  void SetWidth(int V) override {
    Written.push_back("Width=" + std::to_string(V));
    TTestItem::SetWidth(V);
  }
  void SetInLabelCaptions(const UnicodeString& V) override {
    Written.push_back("Captions=" + DefPanelText(V));
    TTestItem::SetInLabelCaptions(V);
  }
  // Takes no value, so just its name is logged; what matters is its place after the captions.
  void DefaultLeftDistanceChanged() override {
    Written.push_back("DefaultLeftDistanceChanged");
    TTestItem::DefaultLeftDistanceChanged();
  }
  void SetUserLeft(int V) override {
    Written.push_back("UserLeft=" + std::to_string(V));
    TTestItem::SetUserLeft(V);
  }
  void SetUserTop(int V) override {
    Written.push_back("UserTop=" + std::to_string(V));
    TTestItem::SetUserTop(V);
  }
};

// Open shows an item's dialog and runs the test's script inside the modal loop, through a hook
// that also answers the colour dialog. The helpers type and click as a user would. A script has to
// end the dialog itself, by a modal result or the OK button, and what it wrote is checked after
// Open returns.
class PanelDialogTest : public PanelItemsTest {
 protected:
  void SetUp() override {
    // Comes first, because the next line already uses the panel.
    PanelItemsTest::SetUp();
    Panel->EditMode = true;
  }
  // Opens the item's dialog; AScript runs while it shows.
  void Open(TZvComponentsBackGroundPanel* AItem, std::function<void(TZvControlPropertiesDialog*)> AScript) {
    // Counts anew for each Open, so a test can tell that no dialog came up.
    Shown = 0;
    // The hook is called for each modal form and chooses by its type. A colour dialog opened from
    // the script passes through it again while the properties dialog is still showing.
    ZvSetModalHook([this, AScript](TCustomForm* f) {
      if (auto* d = dynamic_cast<TZvControlPropertiesDialog*>(f)) {
        ++Shown;
        // Lets the dialog finish its pending work before the script reads or clicks anything.
        ZvPump();
        AScript(d);
        return;
      }
      if (auto* c = dynamic_cast<TZvColorDialogForm*>(f)) {
        // Swatch is read when the colour dialog appears, so a test sets it before the click that
        // opens one.
        c->SelectSwatch(Swatch);
        c->SetModalResult(mrOk);
        return;
      }
      // Other modal forms, such as message boxes, get the common scripted answer.
      ZvScriptedModalHook(f);
    });
    // Returns when the dialog has closed, or at once if the item does not open it.
    AItem->ShowProperties(AItem);
  }
  // Replaces a number edit's text key by key, as a user does.
  static void TypeNumber(TZvNumEdit* AEdit, const char16_t* AText) {
    AEdit->SetFocus();
    ZvPump();
    // With everything selected the first key replaces the old text, and the others are added to
    // it.
    AEdit->SelectAll();
    for (const char16_t* c = AText; *c; ++c) {
      // One character at a time, each handled before the next, so the edit's change events fire
      // for the partial numbers as well.
      ZvSimulateText(StringView(c, 1));
      ZvPump();
    }
  }
  static void Click(TControl* AControl) {
    // The click goes to the middle of the control in screen coordinates, like a real mouse click.
    // A control that is disabled or covered there does not react, which calling its Click method
    // would not show.
    const TPoint p = AControl->ClientToScreen(TPoint{AControl->Width() / 2, AControl->Height() / 2});
    ZvSimulateClick(p.X, p.Y);
  }
  static std::vector<std::string> Rows(TZvControlPropertiesDialog* d) {
    std::vector<std::string> r;
    for (d->dtLabelCaptions->First(); !d->dtLabelCaptions->Eof(); d->dtLabelCaptions->Next())
      r.push_back(DefPanelText(d->dtLabelCaptionsLabelCaption->AsString()));
    // Puts the cursor back on the first row, so reading the rows does not change which one a later
    // Edit works on.
    d->dtLabelCaptions->First();
    return r;
  }
  // A plain item with three labels.
  TZvComponentsBackGroundPanel* ThreeLabels(const char16_t* A, const char16_t* B, const char16_t* C) {
    auto* item = new TZvComponentsBackGroundPanel(Form.get());
    item->SetName(u"pnLabels");
    item->SetBounds(10, 200, 300, 30);
    item->SetParent(Panel);
    int left = 5;
    for (const char16_t* caption : {A, B, C}) {
      // The form owns the labels and the item is only their parent. They stand at 5, 95 and 185,
      // in the order of the arguments.
      auto* l = new TZvLabel(Form.get());
      l->SetCaption(caption);
      l->SetLeft(left);
      left += 90;
      l->SetParent(item);
      Labels.push_back(l);
    }
    return item;
  }
  int Shown = 0;
  // An index into TColorDialog::BasicColors().
  int Swatch = 5;
  std::vector<TZvLabel*> Labels;
};

TEST_F(PanelDialogTest, TheDialogOpensOnlyInEditModeWithTheSourceInItsCaption) {
  auto* data = NewData();
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetInEdit_DataSource(SourceOf(data));
  item->SetInEdit_DataField(u"Name");
  // Outside edit mode ShowProperties returns without a dialog, so the empty script never runs.
  Panel->EditMode = false;
  Open(item, [](auto*) {});
  EXPECT_EQ(Shown, 0);
  Panel->EditMode = true;
  std::string caption;
  // The caption is copied out because the dialog no longer exists once Open returns.
  Open(item, [&](TZvControlPropertiesDialog* d) {
    caption = DefPanelText(d->Caption());
    EXPECT_EQ(d->ClientWidth(), 649);
    EXPECT_EQ(d->ClientHeight(), 471);
    EXPECT_EQ(d->Constraints().MinWidth, 420);
    EXPECT_EQ(d->Constraints().MinHeight, 365);
    EXPECT_TRUE(d->pnColors->Visible());
    EXPECT_FALSE(d->pnHeightChange->Visible());
    EXPECT_EQ(DefPanelText(d->chkDefaultWidth->Caption()), "výchozí");
    EXPECT_EQ(DefPanelText(d->rgColorType->Items()->Strings(1)), "Vlastní barva");
    d->SetModalResult(mrCancel);
  });
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(caption, "Vlastnosti položky (Name)");
  // Cancel must neither publish the input order nor rearrange the items; other calls, such as
  // restored colours, may be in the log.
  for (const std::string& call : Panel->Log)
    EXPECT_TRUE(call != "ReArrangePanels" && call != "PublicTabOrders") << "after Cancel: " << call;
  // The dialog is owned by the item under this name, so finding it here would mean that it was not
  // freed.
  EXPECT_FALSE(item->FindComponent(u"ZvControlPropertiesDialog"));
}

TEST_F(PanelDialogTest, TheDefaultWidthCheckShowsAndRestoresTheDesignedWidth) {
  auto* item = AddItem(u"pnA", 10, 10);
  // The same as the current width, so the dialog opens with the default box ticked. It is disabled
  // too, as there is nothing to restore.
  item->SetOriginalWidth(240);
  Open(item, [&](TZvControlPropertiesDialog* d) {
    EXPECT_TRUE(d->chkDefaultWidth->Checked());
    EXPECT_FALSE(d->chkDefaultWidth->Enabled());
    TypeNumber(d->edControlWidth, u"300");
    EXPECT_EQ(d->edControlWidth->Value(), 300);
    EXPECT_FALSE(d->chkDefaultWidth->Checked());
    EXPECT_TRUE(d->chkDefaultWidth->Enabled());
    // Ticking the box puts the designed 240 back into the width edit, and the box disables itself
    // again.
    Click(d->chkDefaultWidth);
    EXPECT_EQ(d->edControlWidth->Value(), 240);
    EXPECT_TRUE(d->chkDefaultWidth->Checked());
    EXPECT_FALSE(d->chkDefaultWidth->Enabled());
    d->SetModalResult(mrCancel);
  });
  EXPECT_EQ(item->Width(), 240);
}

TEST_F(PanelDialogTest, AReadOnlyReasonOfTheUserFieldOrTheProgramCannotBeUnchecked) {
  struct TCase {
    bool ByUserField;
    const char* Caption;
  };
  for (const TCase& c : {TCase{true, "Jen ke čtení (dáno z definice uživ.položky)"},
                         TCase{false, "Jen ke čtení (vynuceno programově)"}}) {
    auto* item = AddItem(u"", 10, 10);
    if (c.ByUserField)
      item->SetForcedReadOnlyByUserField(true);
    else
      item->SetReadOnlyByProgram(true);
    Open(item, [&](TZvControlPropertiesDialog* d) {
      EXPECT_TRUE(d->chkForcedReadOnly->Checked());
      EXPECT_FALSE(d->chkForcedReadOnly->Enabled());
      EXPECT_EQ(DefPanelText(d->chkForcedReadOnly->Caption()), c.Caption);
      // The box is disabled, so the script forces it from code. The definition's own flag must
      // stay false even then, or OK would store a reason that the user never chose.
      d->chkForcedReadOnly->SetChecked(false);
      d->chkForcedReadOnly->Click();
      EXPECT_FALSE(d->ForcedReadOnlyByDefinition());
      d->btnOK->Click();
    });
    EXPECT_FALSE(item->ForcedReadOnlyByDefinition());
    // The edit is read-only although the definition's flag is false: the other reasons work on
    // their own.
    EXPECT_TRUE(ZvGetReadOnly(item->Edit));
  }
  // The definition's own reason is the user's choice.
  auto* free = AddItem(u"pnFree", 10, 100);
  Open(free, [&](TZvControlPropertiesDialog* d) {
    EXPECT_EQ(DefPanelText(d->chkForcedReadOnly->Caption()), "Jen ke čtení");
    EXPECT_TRUE(d->chkForcedReadOnly->Enabled());
    // A real mouse click, as this box is enabled.
    Click(d->chkForcedReadOnly);
    d->btnOK->Click();
  });
  EXPECT_TRUE(free->ForcedReadOnlyByDefinition());
  EXPECT_TRUE(ZvGetReadOnly(free->Edit));
}

TEST_F(PanelDialogTest, LabelTextsBecomeRowsAndAreWrittenBack) {
  struct TCase {
    const char16_t *A, *B, *C;
    std::vector<std::string> Rows;
    const char* Written;
  };
  // A blank caption between two others keeps its row, so "B" still belongs to the third label. A
  // blank one at the end gets no row, and OK then writes an empty caption: "A", "B" and nothing
  // join to "A;B;".
  for (const TCase& c : {TCase{u"A", u" ", u"B", {"A", " ", "B"}, "A; ;B"},
                         TCase{u"A", u"B", u" ", {"A", "B"}, "A;B;"}}) {
    // Drops the pointers of the round before, so that the captions joined below are those of the
    // three new labels.
    Labels.clear();
    auto* item = ThreeLabels(c.A, c.B, c.C);
    Open(item, [&](TZvControlPropertiesDialog* d) {
      EXPECT_EQ(Rows(d), c.Rows);
      d->btnOK->Click();
    });
    std::string captions;
    for (TZvLabel* l : Labels) captions += (captions.empty() ? "" : ";") + DefPanelText(l->Caption());
    EXPECT_EQ(captions, c.Written);
    // The name is the same in each round and has to be unique within the form, so the old item
    // goes first.
    delete item;
  }
}

TEST_F(PanelDialogTest, OkWritesEveryValueInOrderAndTheHeightOnlyWhereAllowed) {
  // The two rounds differ only in whether the height may change; the recorded writes must be the
  // same in both.
  for (bool allowHeight : {false, true}) {
    auto* item = new TRecordingItem(Form.get());
    item->SetBounds(10, 10, 240, 23);
    item->SetInLabel_Caption(u"Popis:");
    item->SetParent(Panel);
    item->SetAllowHeightChange(allowHeight);
    item->SetUserLeft(10);
    item->SetUserTop(10);
    Panel->Log.clear();
    Open(item, [&](TZvControlPropertiesDialog* d) {
      EXPECT_EQ(d->pnHeightChange->Visible(), allowHeight);
      Click(d->chkReEvaluateConditions);
      TypeNumber(d->edTabOrder, u"2");
      TypeNumber(d->edControlWidth, u"260");
      // The height edit is on a panel that is hidden when the height is fixed, so there is nothing
      // to type into.
      if (allowHeight) TypeNumber(d->edControlHeight, u"40");
      TypeNumber(d->edPositionLeft, u"15");
      TypeNumber(d->edPositionTop, u"25");
      // The captions are edited through the dialog's dataset, whose current row is the item's
      // single label.
      d->dtLabelCaptions->Edit();
      d->dtLabelCaptionsLabelCaption->SetAsString(u"Jméno:");
      d->dtLabelCaptions->Post();
      // Discards calls made while the dialog opened and while values were typed, leaving those of
      // OK.
      item->Written.clear();
      Click(d->btnOK);
    });
    // The new captions come before DefaultLeftDistanceChanged, which lays the item out after the
    // label's width may have changed. The place comes last. The recording item has no override for
    // the height, so that is checked separately below.
    EXPECT_EQ(item->Written, (std::vector<std::string>{"ReEvaluate=1", "TabOrder=2", "Width=260", "Captions=Jméno:",
                                                       "DefaultLeftDistanceChanged", "UserLeft=15", "UserTop=25"}));
    EXPECT_EQ(item->Height(), allowHeight ? 40 : 23);
    EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "Jméno:");
    // After the colours: the input order published, then the items arranged.
    ASSERT_GE(Panel->Log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(Panel->Log.end() - 2, Panel->Log.end()),
              (std::vector<std::string>{"PublicTabOrders", "ReArrangePanels"}));
    delete item;
  }
}

TEST_F(PanelDialogTest, AWidthBelowOneKeepsTheSizeANegativeOrderIsZeroAndASemicolonIsRefused) {
  auto* item = AddItem(u"pnA", 10, 10);
  item->SetAllowHeightChange(true);
  Open(item, [&](TZvControlPropertiesDialog* d) {
    // A width of 0 and a height of -5 are below 1, so the item keeps 240 and 23. The tab order of
    // -3 is raised to 0.
    TypeNumber(d->edControlWidth, u"0");
    TypeNumber(d->edControlHeight, u"-5");
    TypeNumber(d->edTabOrder, u"-3");
    d->dtLabelCaptions->Edit();
    try {
      // The refusal comes from writing the field, not from Post, so the row is still in edit state
      // and Cancel puts the old caption back.
      d->dtLabelCaptionsLabelCaption->SetAsString(u"X;Y");
      ADD_FAILURE() << "accepted";
    } catch (const ZvError& e) {
      EXPECT_EQ(DefPanelText(e.Message()), "Text popisku nesmí obsahovat znak ;.");
    }
    d->dtLabelCaptions->Cancel();
    d->btnOK->Click();
  });
  EXPECT_EQ(item->Width(), 240);
  EXPECT_EQ(item->Height(), 23);
  EXPECT_EQ(item->TabOrder(), 0);
  EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "Popis:");
}

// A place typed left of or above the panel's edge would put the item out
// of the mouse's reach, one past what a stored definition reads back would
// come back elsewhere: the place is kept within both.
TEST_F(PanelDialogTest, ATypedPlaceStaysOnThePanelAndWithinWhatADefinitionReadsBack) {
  const struct {
    const char16_t *Left, *Top, *Size;
    int UserLeft, UserTop, Size2;
  } cases[] = {{u"-500", u"-1", u"300", 0, 0, 300},
               {u"40000", u"99999999", u"50000", 32767, 32767, 32767},
               {u"120", u"32767", u"32767", 120, 32767, 32767}};
  for (const auto& c : cases) {
    auto* item = AddItem(u"pnA", 10, 10);
    item->SetAllowHeightChange(true);
    Open(item, [&](TZvControlPropertiesDialog* d) {
      // The edits accept the values as typed; the limits are seen on the item after OK. So -500
      // becomes 0 and 40000 becomes 32767, while 32767 itself passes unchanged.
      TypeNumber(d->edPositionLeft, c.Left);
      TypeNumber(d->edPositionTop, c.Top);
      TypeNumber(d->edControlWidth, c.Size);
      TypeNumber(d->edControlHeight, c.Size);
      d->btnOK->Click();
    });
    EXPECT_EQ(item->GetUserLeft(), c.UserLeft) << DefPanelText(c.Left);
    EXPECT_EQ(item->GetUserTop(), c.UserTop) << DefPanelText(c.Top);
    EXPECT_EQ(item->Width(), c.Size2) << DefPanelText(c.Size);
    EXPECT_EQ(item->Height(), c.Size2) << DefPanelText(c.Size);
    // Makes the name free for the next round's item.
    delete item;
  }
}

TEST_F(PanelDialogTest, CancelPutsBackOwnColoursUnderlineAndSource) {
  auto* heading = new TTestHeadingItem(Form.get());
  heading->SetName(u"pnHeading");
  heading->SetParent(Panel);
  heading->Heading->SetCaption(u"Adresa");
  // Brings the shared heading colours onto the item before they are noted as the ones Cancel has
  // to restore.
  heading->RedrawColors(0);
  const TColor fore = heading->Heading->Font().Color(), back = heading->Color();
  Swatch = 3;
  Open(heading, [&](TZvControlPropertiesDialog* d) {
    // 0 stands for a heading, 1 for an ordinary item; a heading also starts with source 0.
    EXPECT_EQ(d->HeaderOrComponent(), 0);
    EXPECT_EQ(d->ColorSourceType(), 0);
    // The radio group's index is not the source number: index 1 is the own colour, which is source
    // 2. Click makes the dialog react to the new index.
    d->rgColorType->SetItemIndex(1);
    d->rgColorType->Click();
    // The item changes while the dialog is still open, so Cancel has something to undo.
    EXPECT_EQ(heading->GetColorSourceType(), 2);
    EXPECT_TRUE(d->chkPanelUnderline->Visible());
    // Each of the two buttons opens the colour dialog, which the hook answers with swatch 3.
    Click(d->btnForegroundColor);
    Click(d->btnBackgroundColor);
    const TColor chosen = TColorDialog::BasicColors()[3];
    EXPECT_EQ(heading->Color(), RGB(std::max(0, GetRValue(chosen) - 8), std::max(0, GetGValue(chosen) - 8),
                                    std::min(255, GetBValue(chosen) + 8)))
        << "previewed, tinted in edit mode";
    Click(d->chkPanelUnderline);
    EXPECT_TRUE(heading->Underline);
    d->SetModalResult(mrCancel);
  });
  EXPECT_EQ(heading->GetColorSourceType(), 0);
  EXPECT_EQ(heading->Heading->Font().Color(), fore);
  EXPECT_EQ(heading->Color(), back);
  EXPECT_FALSE(heading->Underline);
  // An empty log is tested first, because back() must not be called on one.
  EXPECT_TRUE(Panel->Log.empty() || Panel->Log.back() != "ReArrangePanels");
}

TEST_F(PanelDialogTest, CancelAfterSharedHeadingColoursWritesTheSevenSavedValuesBack) {
  auto* heading = new TTestHeadingItem(Form.get());
  heading->SetName(u"pnHeading");
  heading->SetParent(Panel);
  // Turns the default heading background off, so the restored list below contains 0 for that flag.
  Panel->HeadingDefault = false;
  Swatch = 7;
  Open(heading, [&](TZvControlPropertiesDialog* d) {
    EXPECT_TRUE(d->pnColorSamples->Visible());
    Click(d->btnForegroundColor);
    // With a shared source the chosen colour goes straight to the panel, not to the item, so it
    // affects each item using the heading colours until Cancel takes it back.
    EXPECT_EQ(Panel->HeadingFor, TColorDialog::BasicColors()[7]);
    // From here the log starts with what Cancel writes.
    Panel->Log.clear();
    d->SetModalResult(mrCancel);
  });
  // The colours are logged as decimal numbers, so 0x660000 appears as 6684672. They are the values
  // the panel had when the dialog opened.
  const std::vector<std::string> restored = {
      "SetHeadingForColor(" + std::to_string(0x660000) + ")", "SetHeadingBckColor(" + std::to_string(0xF0E0D0) + ")",
      "SetHeadingBckClrUseDefault(0)", "SetComponentForColor(" + std::to_string(0x003300) + ")",
      "SetComponentBckColor(" + std::to_string(0xD0F0F0) + ")", "SetComponentBckClrUseDefault(0)",
      "SetHeadingPanelUnderline(1)"};
  ASSERT_GE(Panel->Log.size(), restored.size());
  // Only the first seven entries and their order are fixed; further calls may follow them.
  EXPECT_EQ(std::vector<std::string>(Panel->Log.begin(), Panel->Log.begin() + 7), restored);
  EXPECT_EQ(Panel->HeadingFor, TColor(0x660000));
}

TEST_F(PanelDialogTest, OkWithOwnColoursAppliesThemAndRemembersTheBackground) {
  auto* item = AddItem(u"pnA", 10, 10);
  Swatch = 12;
  Open(item, [&](TZvControlPropertiesDialog* d) {
    d->rgColorType->SetItemIndex(1);
    d->rgColorType->Click();
    Click(d->btnBackgroundColor);
    d->btnOK->Click();
  });
  const TColor chosen = TColorDialog::BasicColors()[12];
  EXPECT_EQ(item->GetColorSourceType(), 2);
  // The own colour and the remembered one are stored as chosen. Only the colour on show carries
  // the edit tint, so the tint does not build up in the stored value.
  EXPECT_EQ(item->OwnBckColor(), chosen);
  EXPECT_EQ(item->FormerColor(), chosen);
  EXPECT_EQ(item->Color(), RGB(std::max(0, GetRValue(chosen) - 8), std::max(0, GetGValue(chosen) - 8),
                               std::min(255, GetBValue(chosen) + 8)))
      << "tinted in edit mode";
}

TEST_F(PanelDialogTest, WithoutAColourSetTheColoursStayHidden) {
  // Placed on the form instead of the definable panel, so there are no shared colours to offer.
  auto* alone = AddItem(u"pnAlone", 10, 10, Form.get());
  Open(alone, [&](TZvControlPropertiesDialog* d) {
    EXPECT_FALSE(d->pnColors->Visible());
    EXPECT_TRUE(d->WindowsDefault());
    d->btnOK->Click();
  });
  EXPECT_EQ(Shown, 1);
  // OK leaves the source alone when the colours were not shown.
  EXPECT_EQ(alone->GetColorSourceType(), 1);
}

// An item whose colours cannot be read: the dialog is gone all the same.
class TFailingItem : public TTestItem {
 public:
  using TTestItem::TTestItem;
  // Raises while the dialog is being prepared, before it is shown.
  bool GetColors(TColor&, TColor&, int&) override { throw ZvError(u"colours unavailable"); }
};

TEST_F(PanelDialogTest, TheDialogIsFreedWhenAStepRaises) {
  auto* item = new TFailingItem(Form.get());
  item->SetParent(Panel);
  // The dialog is a component of the item and a form on the screen, so a dialog left behind would
  // raise one of these two counts.
  const int before = item->ComponentCount();
  const int forms = Screen()->FormCount();
  // The script would cancel the dialog if it did come up, so a failure ends the test instead of
  // leaving it waiting.
  EXPECT_THROW(Open(item, [](auto* d) { d->SetModalResult(mrCancel); }), ZvError);
  EXPECT_EQ(item->ComponentCount(), before);
  EXPECT_EQ(Screen()->FormCount(), forms);
  EXPECT_EQ(Shown, 0);
}

}  // namespace
