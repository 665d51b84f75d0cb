// The choice items: the check box and the radio group carry the item's
// caption themselves; the enumeration item is an edit item with a
// drop-down list. The drop-down and the radio group keep the texts shown
// and the values stored side by side.
#include <algorithm>

#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "WinApi.h"
#include "iBOExtensions.h"
#include "iZCLMessages.h"
#include "uCoreFunc.h"
#include "uMixFunc.h"
#include "Filer.h"
#include "uMovablePanels.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvLabel.h"
#include "uZvRadioGroup.h"

namespace {
// Counts dsSetKey, where search values are typed in, as editing. A source without a data set is
// not editing.
bool IsEditing(TDataSource* ASource) {
  if (!ASource || !ASource->DataSet()) return false;
  const TDataSetState s = ASource->DataSet()->State();
  return s == dsEdit || s == dsInsert || s == dsSetKey;
}
}  // namespace

// Resolves system colours to plain RGB values, so the caller gets the colour as it shows at
// present and not a symbolic one such as clBtnFace.
void ZvReadItemControlColors(TControl* AControl, TColor& AForColor, TColor& ABckColor) {
  AForColor = ColorToRGB(AControl->Font().Color());
  ABckColor = ColorToRGB(AControl->Color());
}

// AWhich of 1 writes only the text colour, 2 only the background, and any other value both. A
// colour that is already set isn't written again.
void ZvWriteItemControlColors(TControl* AControl, TColor AForColor, TColor ABckColor, int AWhich) {
  if (AWhich != 2 && AControl->Font().Color() != AForColor) AControl->Font().SetColor(AForColor);
  if (AWhich != 1 && AControl->Color() != ABckColor) AControl->SetColor(ABckColor);
}

// ---------------------------------------------------------------------------
// Check box

TZvCheckBoxMovablePanel::TZvCheckBoxMovablePanel(TComponent* AOwner) : TZvComponentsBackGroundPanel(AOwner) {
  fInCheckBox = new TZvCheckBox(this);
  // Runs Resize, which uses the box, so the box has to be created before this call.
  SetNoLeftDistance(false);
  fInCheckBox->SetLeft(DefaultLeftDistance());
  fInCheckBox->SetParent(this);
  fInCheckBox->OnClick = [this](TObject* S) { InCheckBoxClick(S); };
  // Mouse events on the box go to the handlers of the item, so pressing and moving over the box
  // acts as if done on the item itself.
  fInCheckBox->OnMouseDown = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseDown(S, B, Sh, X, Y);
  };
  fInCheckBox->OnMouseMove = [this](TObject* S, TShiftState Sh, int X, int Y) { PanelMouseMove(S, Sh, X, Y); };
  fInCheckBox->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
    PanelMouseUp(S, B, Sh, X, Y);
  };
  Resize();
  // The item is a finished unit and takes no further controls dropped into it.
  ControlStyle().Exclude(csAcceptsControls);
}

// The box isn't deleted here: it was created with this item as its owner, and the owner frees it.
// Clearing the pointer makes the null checks in the other methods treat it as gone.
TZvCheckBoxMovablePanel::~TZvCheckBoxMovablePanel() { fInCheckBox = nullptr; }

TDataSource* TZvCheckBoxMovablePanel::GetInEdit_DataSource() { return fInCheckBox->DataSource(); }
UnicodeString TZvCheckBoxMovablePanel::GetInEdit_DataField() { return fInCheckBox->DataField(); }

void TZvCheckBoxMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInCheckBox->SetDataSource(AValue);
  TZvComponentsBackGroundPanel::SetInEdit_DataSource(AValue);
  // The field stays the same, so it is passed as both old and new name. The caption is worked out
  // again because the new source may describe the field differently.
  const UnicodeString field = GetInEdit_DataField();
  SetInCheckBox_Caption(GetLabelCaptionForDataField(field, field, InCheckBox_Caption()));
}

void TZvCheckBoxMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  // Must come before the box gets the new field: GetInEdit_DataField reads the name from the box,
  // and after the last line the old name would be lost.
  SetInCheckBox_Caption(GetLabelCaptionForDataField(GetInEdit_DataField(), AValue, InCheckBox_Caption()));
  TZvComponentsBackGroundPanel::SetInEdit_DataField(AValue);
  fInCheckBox->SetDataField(AValue);
}

void TZvCheckBoxMovablePanel::DefaultLeftDistanceChanged() {
  TZvComponentsBackGroundPanel::DefaultLeftDistanceChanged();
  // The same rule for the left edge as in Resize; the two must agree.
  fInCheckBox->SetLeft(fNoLeftDistance ? 5 : DefaultLeftDistance());
  Resize();
}

void TZvCheckBoxMovablePanel::AfterSetContext() {
  TZvComponentsBackGroundPanel::AfterSetContext();
  AddDataFieldToHint(GetInEdit_DataField());
}

bool TZvCheckBoxMovablePanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  TZvComponentsBackGroundPanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
  // Set after the inherited call, so it replaces whatever that call reported. The colours, too,
  // are then those of the box.
  AHeaderOrComponent = 1;
  if (fInCheckBox) ZvReadItemControlColors(fInCheckBox, AForColor, ABckColor);
  return true;
}

void TZvCheckBoxMovablePanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  TZvComponentsBackGroundPanel::SetColors(AForColor, ABckColor, AWhich);
  if (fInCheckBox) ZvWriteItemControlColors(fInCheckBox, AForColor, ABckColor, AWhich);
}

// Places the box within the item. The width is what remains with a margin of 5 on the right, but
// at least 30: an item 200 wide with the box at 5 gives 190. Word wrap decides whether the box
// takes its height from the item or the item from the box.
void TZvCheckBoxMovablePanel::Resize() {
  TZvComponentsBackGroundPanel::Resize();
  if (!fInCheckBox) return;
  fInCheckBox->SetLeft(fNoLeftDistance ? 5 : DefaultLeftDistance());
  fInCheckBox->SetWidth(std::max(30, Width() - fInCheckBox->Left() - 5));
  if (fInCheckBox->WordWrap()) {
    fInCheckBox->SetHeight(Height() - 4);
  } else {
    // A one-line box: the panel follows it.
    fInCheckBox->SetHeight(std::abs(fInCheckBox->Font().Height()) + 6);
    // With a font height of -11 the box is 17 high and the item 21. Changing the height leads back
    // into Resize; the comparison ends that, since the heights agree the second time.
    if (Height() != fInCheckBox->Height() + 4) SetHeight(fInCheckBox->Height() + 4);
  }
  // Centres the box: heights of 21 and 17 leave 2 pixels above it.
  fInCheckBox->SetTop((Height() - fInCheckBox->Height()) / 2);
}

UnicodeString TZvCheckBoxMovablePanel::InCheckBox_Caption() { return fInCheckBox->Caption(); }
void TZvCheckBoxMovablePanel::SetInCheckBox_Caption(const UnicodeString& AValue) { fInCheckBox->SetCaption(AValue); }
bool TZvCheckBoxMovablePanel::InCheckBox_Checked() { return fInCheckBox->Checked(); }
void TZvCheckBoxMovablePanel::SetInCheckBox_Checked(bool AValue) {
  if (fInCheckBox->Checked() != AValue) fInCheckBox->SetChecked(AValue);
}
UnicodeString TZvCheckBoxMovablePanel::InCheckBox_ValueChecked() { return fInCheckBox->ValueChecked(); }
void TZvCheckBoxMovablePanel::SetInCheckBox_ValueChecked(const UnicodeString& AValue) {
  fInCheckBox->SetValueChecked(AValue);
}
UnicodeString TZvCheckBoxMovablePanel::InCheckBox_ValueUnChecked() { return fInCheckBox->ValueUnchecked(); }
void TZvCheckBoxMovablePanel::SetInCheckBox_ValueUnChecked(const UnicodeString& AValue) {
  fInCheckBox->SetValueUnchecked(AValue);
}
bool TZvCheckBoxMovablePanel::InCheckBox_WordWrap() { return fInCheckBox->WordWrap(); }
// Resize runs even when the value is the same, since wrapping decides which of box and item sets
// the height.
void TZvCheckBoxMovablePanel::SetInCheckBox_WordWrap(bool AValue) {
  if (fInCheckBox->WordWrap() != AValue) fInCheckBox->SetWordWrap(AValue);
  Resize();
}

// Switches the left edge of the box between 5 and the common distance of the items. The box moves
// at once, so a caller can read InCheckBox_Left right after.
void TZvCheckBoxMovablePanel::SetNoLeftDistance(bool AValue) {
  fNoLeftDistance = AValue;
  Resize();
}

int TZvCheckBoxMovablePanel::InCheckBox_Left() { return fInCheckBox->Left(); }

void TZvCheckBoxMovablePanel::InCheckBoxClick(TObject* Sender) {
  // The conditions are evaluated directly within the click and before the outside handler, unlike
  // in the combo and the radio group, which post a message. If the parent is no definable panel,
  // the step is skipped.
  if (fReEvaluateLayoutConditionsOnChange)
    if (auto* dp = dynamic_cast<IZvDefinablePanel*>(Parent())) dp->EvaluateConditionsAndSetActual(this);
  if (onInEditClick) onInEditClick(Sender);
}

// ---------------------------------------------------------------------------
// Enumeration combo

TZvEnumerationComboMovablePanel::TZvEnumerationComboMovablePanel(TComponent* AOwner)
    : TZvCustomEditMovablePanel(AOwner) {
  SetWidth(300);
  fInCombo = new TZvComboBox(this);
  // The combo starts at the common distance, or 6 pixels after the label if that is further right:
  // a distance of 150 and a label 170 wide give 176.
  fInCombo->SetLeft(std::max(DefaultLeftDistance(), fInLabel->Width() + 6));
  fInCombo->SetHeight(21);
  // The user picks from the list and can't type a text that has no stored value.
  fInCombo->SetStyle(csDropDownList);
  FitInput(fInCombo);
  fInCombo->SetParent(this);
  fInCombo->OnClick = [this](TObject* S) { InEditClick(S); };
  fInCombo->OnChange = [this](TObject* S) { InEditChange(S); };
  fInCombo->OnEnter = [this](TObject* S) { InEditEnter(S); };
  fInCombo->OnExit = [this](TObject* S) { InEditExit(S); };
  // Separate from OnChange: this event leads to the evaluation of layout conditions, the other
  // goes to the common edit handling.
  fInCombo->OnValueChanged = [this](TObject* S) { InComboValueChanged(S); };
}

// The combo is owned by this item and freed with it, so only the pointer is cleared.
TZvEnumerationComboMovablePanel::~TZvEnumerationComboMovablePanel() { fInCombo = nullptr; }

TDataSource* TZvEnumerationComboMovablePanel::GetInEdit_DataSource() { return fInCombo->DataSource(); }
UnicodeString TZvEnumerationComboMovablePanel::GetInEdit_DataField() { return fInCombo->DataField(); }

void TZvEnumerationComboMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInCombo->SetDataSource(AValue);
  TZvCustomEditMovablePanel::SetInEdit_DataSource(AValue);
}

void TZvEnumerationComboMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  // The inherited step goes first. Until the combo gets the new name, GetInEdit_DataField still
  // answers with the old one.
  TZvCustomEditMovablePanel::SetInEdit_DataField(AValue);
  fInCombo->SetDataField(AValue);
}

void TZvEnumerationComboMovablePanel::DefaultLeftDistanceChanged() {
  TZvCustomEditMovablePanel::DefaultLeftDistanceChanged();
  // Does nothing without a combo, as Resize does; both run on paths the base class can start.
  if (!fInCombo) return;
  fInCombo->SetLeft(InputLeft(0));
  // The combo fills the rest of the item up to 4 pixels from the right edge, but isn't made
  // narrower than 40.
  fInCombo->SetWidth(std::max(40, Width() - fInCombo->Left() - 4));
}

void TZvEnumerationComboMovablePanel::DefineProperties(TFiler* Filer) {
  TZvCustomEditMovablePanel::DefineProperties(Filer);
  // Both lists are stored with the form under these names, so a renamed one would no longer match
  // stored forms. Reading goes through the setters, so a sorted combo sorts its loaded items.
  ZvDefineStrings(Filer, u"InCombo_Items", InCombo_Items(), [this](TStrings* AList) { SetInCombo_Items(AList); });
  ZvDefineStrings(Filer, u"InCombo_Values", InCombo_Values(),
                      [this](TStrings* AList) { SetInCombo_Values(AList); });
}

void TZvEnumerationComboMovablePanel::AfterSetContext() {
  TZvCustomEditMovablePanel::AfterSetContext();
  AddDataFieldToHint(GetInEdit_DataField());
}

void TZvEnumerationComboMovablePanel::SetInLabel_Caption(const UnicodeString& AValue) {
  TZvCustomEditMovablePanel::SetInLabel_Caption(AValue);
  // The label may now be wider or narrower, so the combo beside it is placed and sized again.
  DefaultLeftDistanceChanged();
}

// The value also changes when the data set moves to another record. The item asks for a new
// evaluation only while the data are being edited; the panel passed in plays no part.
bool TZvEnumerationComboMovablePanel::ReEvaluatesOnChange(IZvDefinablePanel*) {
  return IsEditing(GetInEdit_DataSource());
}

void TZvEnumerationComboMovablePanel::Resize() {
  TZvCustomEditMovablePanel::Resize();
  if (!fInCombo) return;
  // The left edge stays as it is here; only the width and the vertical centring follow the new
  // size.
  fInCombo->SetWidth(std::max(40, Width() - fInCombo->Left() - 4));
  fInCombo->SetTop((Height() - fInCombo->Height()) / 2);
}

TStrings* TZvEnumerationComboMovablePanel::InCombo_Items() { return fInCombo->Items(); }
// The text at an index goes with the value at the same index, so a caller who changes the texts
// must set matching values too. Null leaves the list as it was, but a sorted combo is still
// sorted.
void TZvEnumerationComboMovablePanel::SetInCombo_Items(TStrings* AValue) {
  if (AValue) fInCombo->Items()->Assign(*AValue);
  if (fSorted) fInCombo->SortItems();
}
TStrings* TZvEnumerationComboMovablePanel::InCombo_Values() { return fInCombo->Values(); }
void TZvEnumerationComboMovablePanel::SetInCombo_Values(TStrings* AValue) {
  if (AValue) fInCombo->SetValues(*AValue);
}
// Turning the sorting off doesn't bring back the earlier order; it only stops later calls of
// SetInCombo_Items from sorting.
void TZvEnumerationComboMovablePanel::SetInCombo_Sorted(bool AValue) {
  fSorted = AValue;
  if (fSorted) fInCombo->SortItems();
}
int TZvEnumerationComboMovablePanel::InCombo_Style() { return static_cast<int>(fInCombo->Style()); }
// The number is the ordinal of TComboBoxStyle and is cast without a check, so it must be one of
// its values.
void TZvEnumerationComboMovablePanel::SetInCombo_Style(int AValue) {
  fInCombo->SetStyle(static_cast<TComboBoxStyle>(AValue));
}
int TZvEnumerationComboMovablePanel::InCombo_ItemIndex() { return fInCombo->ItemIndex(); }
void TZvEnumerationComboMovablePanel::SetInCombo_ItemIndex(int AValue) {
  if (fInCombo->ItemIndex() != AValue) fInCombo->SetItemIndex(AValue);
}
int TZvEnumerationComboMovablePanel::InCombo_DroppedWidth() { return fInCombo->DroppedWidth(); }
void TZvEnumerationComboMovablePanel::SetInCombo_DroppedWidth(int AValue) {
  if (fInCombo->DroppedWidth() != AValue) fInCombo->SetDroppedWidth(AValue);
}
UnicodeString TZvEnumerationComboMovablePanel::InCombo_Text() { return fInCombo->Text(); }

void TZvEnumerationComboMovablePanel::FillComboBox(const IRef<IZvBusinessObject>& ABusinessObject,
                                                   const UnicodeString& AFieldName) {
  // Both lists are emptied before the object is examined. One that offers no business data leaves
  // an empty combo, not the choices of the former field.
  fInCombo->Items()->Clear();
  fInCombo->Values()->Clear();
  IRef<IZvBusinessData> data = Supports<IZvBusinessData>(ABusinessObject);
  if (!data) return;
  data->GetFieldEnumerationValues(data->GetFieldCode(AFieldName), fInCombo->Items(), fInCombo->Values());
}

void TZvEnumerationComboMovablePanel::FillComboBox(const std::vector<UnicodeString>& AStringArray) {
  ZvFillStringArrayToStrings(AStringArray, fInCombo->Items(), fInCombo->Values());
}

void TZvEnumerationComboMovablePanel::InComboValueChanged(TObject*) {
  // Posted and not called, so the evaluation runs from the message queue after the combo has
  // finished its change. The layout it may alter is then no longer in the middle of an event.
  PostMessageW(Handle(), WM_ZV_REEVALUATEAFTERCHANGE, 1, 0);
}

// ---------------------------------------------------------------------------
// Radio group

TZvRadioGroupMovablePanel::TZvRadioGroupMovablePanel(TComponent* AOwner) : TZvComponentsBackGroundPanel(AOwner) {
  SetWidth(300);
  // Read, changed and written back, so the other limits stay as they were. The minimum also holds
  // against callers that compute a lower height, such as a vertical group with one choice.
  TSizeConstraints limits = Constraints();
  limits.MinHeight = 40;
  SetConstraints(limits);
  fInRadioGroup = new TZvRadioGroup(this);
  fInRadioGroup->SetLeft(10);
  fInRadioGroup->SetHeight(Height() - 4);
  // The outside handler is looked up when the event comes, so it can be assigned after
  // construction, and an unset one is skipped.
  fInRadioGroup->OnChange = [this](TObject* S) {
    if (onInEditChange) onInEditChange(S);
  };
  fInRadioGroup->OnEnter = [this](TObject* S) {
    if (onInEditEnter) onInEditEnter(S);
  };
  fInRadioGroup->OnExit = [this](TObject* S) {
    if (onInEditExit) onInEditExit(S);
  };
  fInRadioGroup->OnClick = [this](TObject* S) { InRadioGroupClick(S); };
  fInRadioGroup->SetParent(this);
  // Unlike a one-line item, a group may be made higher, as its buttons can stand below each other.
  SetAllowHeightChange(true);
  ControlStyle().Exclude(csAcceptsControls);
  // Comes last, once the group has its parent, and replaces the provisional height set above.
  Resize();
}

// The group is owned by this item and freed with it, so only the pointer is cleared.
TZvRadioGroupMovablePanel::~TZvRadioGroupMovablePanel() { fInRadioGroup = nullptr; }

TDataSource* TZvRadioGroupMovablePanel::GetInEdit_DataSource() { return fInRadioGroup->DataSource(); }
UnicodeString TZvRadioGroupMovablePanel::GetInEdit_DataField() { return fInRadioGroup->DataField(); }

// A disabled group counts as read-only too, since the user can't change it either way.
bool TZvRadioGroupMovablePanel::GetControlsReadOnly() {
  return fInRadioGroup->ReadOnly() || !fInRadioGroup->Enabled();
}

void TZvRadioGroupMovablePanel::SetInEdit_DataSource(TDataSource* AValue) {
  fInRadioGroup->SetDataSource(AValue);
  TZvComponentsBackGroundPanel::SetInEdit_DataSource(AValue);
  // The field hasn't changed, so one name serves as old and new; the call is there to take the
  // caption from the new source.
  const UnicodeString field = GetInEdit_DataField();
  SetInRadioGroup_Caption(GetLabelCaptionForDataField(field, field, InRadioGroup_Caption()));
}

void TZvRadioGroupMovablePanel::SetInEdit_DataField(const UnicodeString& AValue) {
  // Done while the group still has the old field, because GetInEdit_DataField reads it from there.
  SetInRadioGroup_Caption(GetLabelCaptionForDataField(GetInEdit_DataField(), AValue, InRadioGroup_Caption()));
  TZvComponentsBackGroundPanel::SetInEdit_DataField(AValue);
  fInRadioGroup->SetDataField(AValue);
}

void TZvRadioGroupMovablePanel::DefineProperties(TFiler* Filer) {
  TZvComponentsBackGroundPanel::DefineProperties(Filer);
  // Texts and values are stored as two lists and matched by position, so both have to be written
  // and read for the choices to keep their meaning.
  ZvDefineStrings(Filer, u"InRadioGroup_Items", InRadioGroup_Items(),
                      [this](TStrings* AList) { SetInRadioGroup_Items(AList); });
  ZvDefineStrings(Filer, u"InRadioGroup_Values", InRadioGroup_Values(),
                      [this](TStrings* AList) { SetInRadioGroup_Values(AList); });
}

void TZvRadioGroupMovablePanel::AfterSetContext() {
  TZvComponentsBackGroundPanel::AfterSetContext();
  AddDataFieldToHint(GetInEdit_DataField());
}

bool TZvRadioGroupMovablePanel::GetColors(TColor& AForColor, TColor& ABckColor, int& AHeaderOrComponent) {
  TZvComponentsBackGroundPanel::GetColors(AForColor, ABckColor, AHeaderOrComponent);
  // Replaces what the inherited call reported, as the colours returned are those of the group
  // itself.
  AHeaderOrComponent = 1;
  if (fInRadioGroup) ZvReadItemControlColors(fInRadioGroup, AForColor, ABckColor);
  return true;
}

void TZvRadioGroupMovablePanel::SetColors(TColor AForColor, TColor ABckColor, int AWhich) {
  TZvComponentsBackGroundPanel::SetColors(AForColor, ABckColor, AWhich);
  if (fInRadioGroup) ZvWriteItemControlColors(fInRadioGroup, AForColor, ABckColor, AWhich);
}

// Leaves 10 pixels free on the right and keeps the group at least 40 wide. An item of 300 by 60
// with the group at 10 gives it 280 by 55, starting 1 pixel from the top.
void TZvRadioGroupMovablePanel::Resize() {
  TZvComponentsBackGroundPanel::Resize();
  if (!fInRadioGroup) return;
  // Setting the bounds lays the buttons out again.
  fInRadioGroup->SetBounds(fInRadioGroup->Left(), 1, std::max(40, Width() - fInRadioGroup->Left() - 10), Height() - 5);
}

void TZvRadioGroupMovablePanel::Dispatch(TMessage& Message) {
  // The message posted by InRadioGroupClick ends here; everything else goes on to the base class,
  // without which the control would lose its normal handling.
  if (Message.Msg == WM_ZV_REEVALUATEAFTERRADIOCLICK) {
    ReEvaluateConditions();
    return;
  }
  TZvComponentsBackGroundPanel::Dispatch(Message);
}

void TZvRadioGroupMovablePanel::ReEvaluateConditions() {
  // Items whose value no layout condition depends on can leave the flag off and save the work. A
  // parent that is no definable panel is passed over.
  if (!fReEvaluateLayoutConditionsOnChange) return;
  if (auto* dp = dynamic_cast<IZvDefinablePanel*>(Parent())) dp->EvaluateConditionsAndSetActual(this);
}

int TZvRadioGroupMovablePanel::rgHeight() { return fInRadioGroup->Height(); }
void TZvRadioGroupMovablePanel::SetrgHeight(int AValue) { fInRadioGroup->SetHeight(AValue); }
UnicodeString TZvRadioGroupMovablePanel::InRadioGroup_Caption() { return fInRadioGroup->Caption(); }

void TZvRadioGroupMovablePanel::SetInRadioGroup_Caption(const UnicodeString& AValue) {
  // The caption of the group follows the shown caption only while the two still agree, colons
  // aside. With "Kind:" shown and "Kind" as group caption, a new "Type:" makes it "Type", but a
  // group caption of "Other" is kept. The old caption must be read before the last line replaces
  // it.
  const UnicodeString current = CFxString::ExcludeChars(fInRadioGroup->Caption(), u":", u"");
  if (CaptionOfTheGroup() == current) SetCaptionOfTheGroup(CFxString::ExcludeChars(AValue, u":", u""));
  fInRadioGroup->SetCaption(AValue);
}

TStrings* TZvRadioGroupMovablePanel::InRadioGroup_Items() { return fInRadioGroup->Items(); }
// Null leaves the present choices in place; an empty list clears them.
void TZvRadioGroupMovablePanel::SetInRadioGroup_Items(TStrings* AValue) {
  if (AValue) fInRadioGroup->SetItems(*AValue);
}
TStrings* TZvRadioGroupMovablePanel::InRadioGroup_Values() { return fInRadioGroup->Values(); }
void TZvRadioGroupMovablePanel::SetInRadioGroup_Values(TStrings* AValue) {
  if (AValue) fInRadioGroup->SetValues(*AValue);
}
int TZvRadioGroupMovablePanel::InRadioGroup_Columns() { return fInRadioGroup->Columns(); }
void TZvRadioGroupMovablePanel::SetInRadioGroup_Columns(int AValue) {
  // The buttons have to be laid out for the new number of columns, which the setting of the bounds
  // in Resize does.
  fInRadioGroup->SetColumns(AValue);
  Resize();
}
int TZvRadioGroupMovablePanel::InRadioGroup_ItemIndex() { return fInRadioGroup->ItemIndex(); }
void TZvRadioGroupMovablePanel::SetInRadioGroup_ItemIndex(int AValue) {
  if (fInRadioGroup->ItemIndex() != AValue) fInRadioGroup->SetItemIndex(AValue);
}
bool TZvRadioGroupMovablePanel::GetInRadioGroup_ItemEnabled(int AIndex) { return fInRadioGroup->ItemEnabled(AIndex); }
// Switches a single choice on or off; the index is passed on unchecked, so it must be that of an
// existing item.
void TZvRadioGroupMovablePanel::SetInRadioGroup_ItemEnabled(int AIndex, bool AValue) {
  fInRadioGroup->SetItemEnabled(AIndex, AValue);
}

void TZvRadioGroupMovablePanel::FillRadioGroup(const std::vector<UnicodeString>& AStringArray) {
  ZvFillStringArrayToStrings(AStringArray, fInRadioGroup->Items(), fInRadioGroup->Values());
}

void TZvRadioGroupMovablePanel::InRadioGroupClick(TObject* Sender) {
  // The evaluation waits in the message queue, so the outside click handler below runs before it
  // and the group has finished its click when the layout changes.
  PostMessageW(Handle(), WM_ZV_REEVALUATEAFTERRADIOCLICK, 1, 0);
  if (onInEditClick) onInEditClick(Sender);
}
