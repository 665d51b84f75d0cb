/*
 * Builds a modal dialog that edits one panel item: its tab order, size, place, label texts,
 * colours and read-only state. Init loads the item and must run before the dialog is shown,
 * because the handlers and both ways of closing write through the item it stores. Colour and
 * underline choices go to the item or the shared colour set at once as a preview, so Init saves
 * the former values and Cancel puts them back. The other item values wait in the controls until
 * DoCloseOK. The read-only choice stays in a field of the dialog. fUpdating marks changes made by
 * code, so that click handlers ignore them.
 */
#include "fControlPropertiesDialog.h"

#include <algorithm>
#include <cmath>

#include "StdCtrls.h"
#include "SysUtils.h"
#include "iDefinablePanel.h"
#include "iPanelUnderlining.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "uZvButton.h"
#include "uZvCheckBox.h"
#include "uZCLColorDialog.h"
#include "uZvDBGrid.h"
#include "uZvLabel.h"
#include "uZvMemoryData.h"
#include "uZvNumEdit.h"
#include "uZvPanel.h"
#include "uZvRadioGroup.h"

namespace {
// Used for both the field definition and the field object, which describe the same column and must
// agree. It limits one row; the joined text of several rows can be longer.
constexpr int kCaptionSize = 250;

// The caption goes in before the bounds, because the label's width and height are read back there:
// only the position changes. The owner frees the label, so callers keep bare pointers.
TZvLabel* NewLabel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption, int X,
                   int Y) {
  auto* l = new TZvLabel(AOwner);
  l->SetName(AName);
  l->SetCaption(ACaption);
  l->SetBounds(X, Y, l->Width(), l->Height());
  l->SetParent(AParent);
  return l;
}

// Shows whole numbers without separators, yet Value() is still a double, which is why readers pass
// it through Rounded.
TZvNumEdit* NewNumber(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, int X, int Y) {
  auto* e = new TZvNumEdit(AOwner);
  e->SetName(AName);
  e->SetDecimalPlaces(0);
  e->SetThousandSepar(false);
  e->SetBounds(X, Y, 80, 21);
  e->SetParent(AParent);
  return e;
}

TZvCheckBox* NewCheck(TComponent* AOwner, TWinControl* AParent, const char16_t* AName, const char16_t* ACaption, int X,
                      int Y, int W) {
  auto* c = new TZvCheckBox(AOwner);
  c->SetName(AName);
  c->SetCaption(ACaption);
  c->SetBounds(X, Y, W, 17);
  c->SetParent(AParent);
  return c;
}

TZvPanel* NewPanel(TComponent* AOwner, TWinControl* AParent, const char16_t* AName) {
  auto* p = new TZvPanel(AOwner);
  p->SetName(AName);
  // Has to follow SetName: as in the VCL, naming a fresh control can copy the name into its
  // caption, which the panel would then draw.
  p->SetCaption(u"");
  p->SetBevelOuter(bvNone);
  p->SetParent(AParent);
  return p;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Rounded(double AValue) { return static_cast<int>(std::lround(AValue)); }
}  // namespace

// Creates the controls in code with the dialog as their owner. FormCreate comes last because it
// touches pnColors and rgColorType, which must exist by then.
TZvControlPropertiesDialog::TZvControlPropertiesDialog(TComponent* AOwner) : TModalDialog(AOwner) {
  SetName(u"ZvControlPropertiesDialog");
  SetCaption(SZvControlPropertiesCaption);
  SetBorderStyle(bsSizeable);
  SetClientSize(649, 471);
  Constraints().MinWidth = 420;
  Constraints().MinHeight = 365;

  pnTop = NewPanel(this, pnClient, u"pnTop");
  pnTop->SetHeight(123);
  pnTop->SetAlign(alTop);
  chkReEvaluateConditions = NewCheck(this, pnTop, u"chkReEvaluateConditions",
                                     u"Provést při změně hodnoty prvku nové vyhodnocení podmínek pro přepínání variant",
                                     8, 6, 620);
  lblTabOrder = NewLabel(this, pnTop, u"lblTabOrder", u"Pořadí procházení:", 8, 33);
  edTabOrder = NewNumber(this, pnTop, u"edTabOrder", 160, 30);
  lblControlWidth = NewLabel(this, pnTop, u"lblControlWidth", u"Šířka prvku v pixlech:", 8, 58);
  edControlWidth = NewNumber(this, pnTop, u"edControlWidth", 160, 55);
  edControlWidth->OnChange = [this](TObject* S) { edControlWidthChange(S); };
  chkDefaultWidth = NewCheck(this, pnTop, u"chkDefaultWidth", u"výchozí", 248, 57, 80);
  chkDefaultWidth->OnClick = [this](TObject* S) { chkDefaultWidthClick(S); };
  // Groups the height label and edit so that Init can hide both at once. The edit's top of 2
  // inside a panel at 78 gives 80, continuing the rows at 30 and 55.
  pnHeightChange = NewPanel(this, pnTop, u"pnHeightChange");
  pnHeightChange->SetBounds(0, 78, 330, 25);
  lblControlHeight = NewLabel(this, pnHeightChange, u"lblControlHeight", u"Výška prvku v pixlech:", 8, 5);
  edControlHeight = NewNumber(this, pnHeightChange, u"edControlHeight", 160, 2);
  lblPositionLeft = NewLabel(this, pnTop, u"lblPositionLeft", u"Pozice zleva:", 350, 33);
  edPositionLeft = NewNumber(this, pnTop, u"edPositionLeft", 450, 30);
  lblPositionTop = NewLabel(this, pnTop, u"lblPositionTop", u"Pozice shora:", 350, 58);
  edPositionTop = NewNumber(this, pnTop, u"edPositionTop", 450, 55);
  lblLabelCaptionsHeader = NewLabel(this, pnTop, u"lblLabelCaptionsHeader", u"Texty popisku / popisků:", 8, 106);

  pnColors = NewPanel(this, pnClient, u"pnColors");
  pnColors->SetHeight(96);
  pnColors->SetAlign(alTop);
  // Panels aligned to the top stack by their Top value, so starting at pnTop's lower edge keeps
  // this one second; pnReadOnly follows in the same way.
  pnColors->SetTop(pnTop->Top() + pnTop->Height());
  rgColorType = new TZvRadioGroup(this);
  rgColorType->SetName(u"rgColorType");
  rgColorType->SetCaption(u"Nastavení barvy");
  rgColorType->Items()->Add(u"Společná barva");
  rgColorType->Items()->Add(u"Vlastní barva");
  // Selected before OnClick is attached, because rgColorTypeClick writes to fCurrentPanel, which
  // is not set until Init.
  rgColorType->SetItemIndex(0);
  rgColorType->SetBounds(8, 4, 160, 64);
  rgColorType->SetParent(pnColors);
  rgColorType->OnClick = [this](TObject* S) { rgColorTypeClick(S); };
  pnColorSamples = NewPanel(this, pnColors, u"pnColorSamples");
  pnColorSamples->SetBounds(180, 4, 260, 64);
  lblForgrouundColor = NewLabel(this, pnColorSamples, u"lblForgrouundColor", u"Barva textu:", 4, 10);
  pnForegroundColorSample = NewPanel(this, pnColorSamples, u"pnForegroundColorSample");
  pnForegroundColorSample->SetPanelColor(TZCLCustPanel::pcCustomStrict);
  pnForegroundColorSample->SetBevelOuter(bvLowered);
  pnForegroundColorSample->SetBounds(100, 6, 100, 21);
  btnForegroundColor = new TZvButton(this);
  btnForegroundColor->SetName(u"btnForegroundColor");
  btnForegroundColor->SetCaption(u"...");
  btnForegroundColor->SetBounds(206, 6, 25, 21);
  btnForegroundColor->SetParent(pnColorSamples);
  btnForegroundColor->OnClick = [this](TObject* S) { btnForegroundColorClick(S); };
  lblBackgroundColor = NewLabel(this, pnColorSamples, u"lblBackgroundColor", u"Barva pozadí:", 4, 38);
  pnBackgroundColorSample = NewPanel(this, pnColorSamples, u"pnBackgroundColorSample");
  pnBackgroundColorSample->SetPanelColor(TZCLCustPanel::pcCustomStrict);
  pnBackgroundColorSample->SetBevelOuter(bvLowered);
  pnBackgroundColorSample->SetBounds(100, 34, 100, 21);
  btnBackgroundColor = new TZvButton(this);
  btnBackgroundColor->SetName(u"btnBackgroundColor");
  btnBackgroundColor->SetCaption(u"...");
  btnBackgroundColor->SetBounds(206, 34, 25, 21);
  btnBackgroundColor->SetParent(pnColorSamples);
  btnBackgroundColor->OnClick = [this](TObject* S) { btnBackgroundColorClick(S); };
  chkStyleDefault = NewCheck(this, pnColors, u"chkStyleDefault", u"Výchozí podle stylu", 8, 74, 160);
  chkStyleDefault->OnClick = [this](TObject* S) { chkStyleDefaultClick(S); };
  chkPanelUnderline = NewCheck(this, pnColors, u"chkPanelUnderline", u"Čára pod textem v celé šířce", 180, 74, 240);
  chkPanelUnderline->OnClick = [this](TObject* S) { chkPanelUnderlineClick(S); };

  pnReadOnly = NewPanel(this, pnClient, u"pnReadOnly");
  pnReadOnly->SetHeight(26);
  pnReadOnly->SetAlign(alTop);
  pnReadOnly->SetTop(pnColors->Top() + pnColors->Height());
  chkForcedReadOnly = NewCheck(this, pnReadOnly, u"chkForcedReadOnly", SZvReadOnlyCaption, 8, 4, 400);
  chkForcedReadOnly->OnClick = [this](TObject* S) { chkForcedReadOnlyClick(S); };

  dtLabelCaptions = new TZvMemoryDataset(this);
  dtLabelCaptions->SetName(u"dtLabelCaptions");
  dtLabelCaptions->FieldDefs().Add(u"LabelCaption", ftWideString, kCaptionSize);
  // The definition above creates the column and this object gives access to it, so both need the
  // same name. A field can join its dataset only while that is closed, hence before Init opens it.
  auto* field = new TWideStringField(this);
  field->SetName(u"dtLabelCaptionsLabelCaption");
  field->SetFieldName(u"LabelCaption");
  field->SetDisplayLabel(u"Text popisku");
  field->SetSize(kCaptionSize);
  field->SetDataSet(dtLabelCaptions);
  // A ";" would split the text into two captions when it is read back.
  field->OnValidate = [](TField* AField) {
    if (AField->AsString().find(u';') != UnicodeString::npos) throw ZvError(SZvLabelCaptionNoSemicolon);
  };
  dtLabelCaptionsLabelCaption = field;
  dsLabelCaptions = new TDataSource(this);
  dsLabelCaptions->SetName(u"dsLabelCaptions");
  dsLabelCaptions->SetDataSet(dtLabelCaptions);
  grdLabelCaptions = new TZvDBGrid(this);
  grdLabelCaptions->SetName(u"grdLabelCaptions");
  grdLabelCaptions->SetParent(pnClient);
  grdLabelCaptions->SetAlign(alClient);
  // dgCancelOnExit drops a newly added row that was left without input, so passing through the
  // grid adds no blank caption.
  grdLabelCaptions->SetOptions(TDBGridOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines,
                                              dgRowLines, dgConfirmDelete, dgCancelOnExit});
  grdLabelCaptions->SetDataSource(dsLabelCaptions);
  grdLabelCaptions->Columns()->Add()->SetFieldName(u"LabelCaption");

  // ChooseColor uses the first dialog for the text colour and the second for the background.
  dlgColorDialog1 = new TZvColorDialog(this);
  dlgColorDialog1->SetName(u"dlgColorDialog1");
  dlgColorDialog2 = new TZvColorDialog(this);
  dlgColorDialog2->SetName(u"dlgColorDialog2");
  FormCreate(this);
}

// The colour section starts hidden; SetEnableColorSelection(true) brings it in.
void TZvControlPropertiesDialog::FormCreate(TObject*) {
  fEnableColorSelection = false;
  pnColors->SetVisible(false);
  rgColorType->SetItemIndex(0);
}

// Without a context nothing is stored, and the base class is not even asked.
bool TZvControlPropertiesDialog::StoresProperties() { return fContext && TModalDialog::StoresProperties(); }

// ---------------------------------------------------------------------------
// Filling and the saved values

void TZvControlPropertiesDialog::Init(IZVComponentsBackGroundPanel* ACurrentPanel, IZvDefPanelColorSet* ADefPanel) {
  // Both are bare pointers that must outlive the dialog. ADefPanel may be null, which means there
  // is no shared colour set; ACurrentPanel may not, as it is used without a test.
  fCurrentPanel = ACurrentPanel;
  fParentColorSet = ADefPanel;
  // Needs both pointers, and must come before the user can touch a colour, or Cancel would bring
  // back an already changed value.
  SaveOriginalValues();
  chkReEvaluateConditions->SetChecked(fCurrentPanel->GetReEvaluateLayoutConditionsOnChange());
  edTabOrder->SetValue(fCurrentPanel->GetTabOrder());
  // Set before the edit gets its value: the edit's OnChange compares the typed width with this
  // field.
  fOriginalControlWidth = fCurrentPanel->GetOriginalWidth();
  edControlWidth->SetValue(fCurrentPanel->GetWidth());
  UpdateDefaultWidthCheck();
  // Opening only when closed and then emptying lets Init run again for another item without
  // keeping the former rows.
  if (!dtLabelCaptions->Active()) dtLabelCaptions->Open();
  dtLabelCaptions->EmptyTable();
  UnicodeString rest = fCurrentPanel->GetInLabelCaptions();
  // A last text of blanks gets no row.
  while (!ZvIsBlank(rest)) {
    // ZvToken cuts the first text off rest, so "First;Second" gives the row "First" and leaves
    // "Second" for the next pass.
    const UnicodeString token = ZvToken(rest, u";");
    dtLabelCaptions->Append();
    dtLabelCaptionsLabelCaption->SetAsString(token);
    dtLabelCaptions->Post();
  }
  dtLabelCaptions->First();
  fAllowHeightChange = fCurrentPanel->GetAllowHeightChange();
  pnHeightChange->SetVisible(fAllowHeightChange);
  // The height is read through TControl. An item of another kind leaves the edit unfilled, and the
  // same cast in DoCloseOK then skips the write.
  if (fAllowHeightChange)
    if (auto* item = dynamic_cast<TControl*>(fCurrentPanel)) edControlHeight->SetValue(item->Height());
  edPositionLeft->SetValue(fCurrentPanel->GetUserLeft());
  edPositionTop->SetValue(fCurrentPanel->GetUserTop());
}

// Covers just the values that are changed while the dialog is open. A new setting with a live
// preview has to be added both here and in RestoreOriginalValues.
void TZvControlPropertiesDialog::SaveOriginalValues() {
  if (fParentColorSet) {
    fFormerHeadingForColor = fParentColorSet->GetHeadingForColor();
    fFormerHeadingBckColor = fParentColorSet->GetHeadingBckColor();
    fFormerHeadingBckClrUseDefault = fParentColorSet->GetHeadingBckClrUseDefault();
    fFormerComponentForColor = fParentColorSet->GetComponentForColor();
    fFormerComponentBckColor = fParentColorSet->GetComponentBckColor();
    fFormerComponentBckClrUseDefault = fParentColorSet->GetComponentBckClrUseDefault();
    fFormerHeadingPanelUnderline = fParentColorSet->GetHeadingPanelUnderline();
  }
  // The value left in kind after the call is not used; restoring passes fHeaderOrComponent
  // instead.
  int kind = 1;
  fCurrentPanel->GetColors(fFormerCurPanelFwdColor, fFormerCurPanelBckColor, kind);
  fFormerColorSourceType = fCurrentPanel->GetColorSourceType();
  // Underlining is optional for an item. Without the interface the field stays untouched, and
  // restoring makes the same test, so it is not written back either.
  if (auto* underlining = dynamic_cast<IZvPanelUnderlining*>(fCurrentPanel))
    fFormerPanelUnderline = underlining->GetPanelUnderLine();
}

// Sizes, places and label texts are missing here on purpose of the flow: they reach the item only
// in DoCloseOK, so Cancel has nothing to undo for them.
void TZvControlPropertiesDialog::RestoreOriginalValues() {
  if (fParentColorSet) {
    fParentColorSet->SetHeadingForColor(fFormerHeadingForColor);
    fParentColorSet->SetHeadingBckColor(fFormerHeadingBckColor);
    fParentColorSet->SetHeadingBckClrUseDefault(fFormerHeadingBckClrUseDefault);
    fParentColorSet->SetComponentForColor(fFormerComponentForColor);
    fParentColorSet->SetComponentBckColor(fFormerComponentBckColor);
    fParentColorSet->SetComponentBckClrUseDefault(fFormerComponentBckClrUseDefault);
    fParentColorSet->SetHeadingPanelUnderline(fFormerHeadingPanelUnderline);
  }
  fCurrentPanel->SetColors(fFormerCurPanelFwdColor, fFormerCurPanelBckColor, fHeaderOrComponent);
  fCurrentPanel->SetColorSourceType(fFormerColorSourceType);
  if (auto* underlining = dynamic_cast<IZvPanelUnderlining*>(fCurrentPanel))
    underlining->SetPanelUnderLine(fFormerPanelUnderline);
}

// ---------------------------------------------------------------------------
// Width

void TZvControlPropertiesDialog::UpdateDefaultWidthCheck() {
  // Keeps chkDefaultWidthClick from taking the tick set here for a user's click. The flag is
  // cleared at the end, not put back, so calling this inside another guarded section would end
  // that guard early.
  fUpdating = true;
  // With an original width of 120, typing 120 ticks and locks the box, while 121 clears and frees
  // it. It is locked because clearing it would name no other width.
  const bool designed = Rounded(edControlWidth->Value()) == fOriginalControlWidth;
  chkDefaultWidth->SetChecked(designed);
  chkDefaultWidth->SetEnabled(!designed);
  fUpdating = false;
}

void TZvControlPropertiesDialog::edControlWidthChange(TObject*) { UpdateDefaultWidthCheck(); }

void TZvControlPropertiesDialog::chkDefaultWidthClick(TObject*) {
  // Only ticking acts; clearing the box leaves the typed width as it is.
  if (fUpdating || !chkDefaultWidth->Checked()) return;
  // The edit's OnChange may already refresh the box; the direct call after it makes the result
  // independent of that.
  edControlWidth->SetValue(fOriginalControlWidth);
  UpdateDefaultWidthCheck();
}

// ---------------------------------------------------------------------------
// Colours

void TZvControlPropertiesDialog::SetForegroundColor(TColor AValue) {
  // Only the dialog's own copy changes; ChooseColor is what passes it to the item. While the
  // shared colour is selected, the samples go on showing the colour set.
  fForegroundColor = AValue;
  UpdateColorControls();
}

void TZvControlPropertiesDialog::SetBackgroundColor(TColor AValue) {
  fBackgroundColor = AValue;
  UpdateColorControls();
}

void TZvControlPropertiesDialog::SetEnableColorSelection(bool AValue) {
  fEnableColorSelection = AValue;
  pnColors->SetVisible(AValue);
}

// The radio index, 0 for the shared colour and 1 for the item's own. The item itself counts
// differently; rgColorTypeClick translates.
int TZvControlPropertiesDialog::ColorSourceType() { return rgColorType->ItemIndex(); }

// Expects the radio index, not the item's source type, and leaves the item unchanged: the guard
// stops rgColorTypeClick from writing to it.
void TZvControlPropertiesDialog::SetColorSourceType(int AValue) {
  fUpdating = true;
  rgColorType->SetItemIndex(AValue);
  fUpdating = false;
  UpdateColorControls();
}

// The shared heading setting counts only when the shared colour is selected and a colour set
// exists; otherwise the dialog's own flag does.
bool TZvControlPropertiesDialog::PanelUnderline() {
  if (ColorSourceType() != 0 || !fParentColorSet) return fPanelUnderLine;
  return fParentColorSet->GetHeadingPanelUnderline();
}

// Stores the item's own flag. The refresh at the end has the last word on the tick: with the
// shared colour and a colour set, it shows the shared setting again.
void TZvControlPropertiesDialog::SetPanelUnderline(bool AValue) {
  fPanelUnderLine = AValue;
  fUpdating = true;
  chkPanelUnderline->SetChecked(AValue);
  fUpdating = false;
  UpdateColorControls();
}

bool TZvControlPropertiesDialog::WindowsDefault() { return chkStyleDefault->Checked(); }

void TZvControlPropertiesDialog::SetWindowsDefault(bool AValue) {
  // The former state is put back, not simply cleared, because UpdateColorControls calls this
  // inside its own guarded section.
  const bool updating = fUpdating;
  fUpdating = true;
  chkStyleDefault->SetChecked(AValue);
  fUpdating = updating;
}

// Brings the colour section in line with the current source and writes nothing to the item or the
// colour set, so it can follow every change.
void TZvControlPropertiesDialog::UpdateColorControls() {
  const bool updating = fUpdating;
  fUpdating = true;
  // 0 stands for a heading; any other value is treated as a component.
  const bool heading = fHeaderOrComponent == 0;
  if (ColorSourceType() == 0) {
    chkStyleDefault->SetVisible(true);
    TColor fore, back;
    if (!fParentColorSet) {
      // Without a colour set the style default is the only choice. Clearing the box by hand ends
      // up here too, and it is ticked again.
      SetWindowsDefault(true);
      fore = lblForgrouundColor->Font().Color();
      back = pnForegroundColorSample->Color();
    } else if (!heading) {
      SetWindowsDefault(fParentColorSet->GetComponentBckClrUseDefault());
      fore = fParentColorSet->GetComponentForColor();
      back = fParentColorSet->GetComponentBckColor();
    } else {
      SetWindowsDefault(fParentColorSet->GetHeadingBckClrUseDefault());
      fore = fParentColorSet->GetHeadingForColor();
      back = fParentColorSet->GetHeadingBckColor();
    }
    // Reads the tick just set above, so it has to come after the three cases. The underline box
    // below depends in turn on this visibility.
    pnColorSamples->SetVisible(!chkStyleDefault->Checked());
    chkPanelUnderline->SetVisible(fParentColorSet && heading && pnColorSamples->Visible());
    pnForegroundColorSample->SetColor(fore);
    pnBackgroundColorSample->SetColor(back);
  } else {
    chkStyleDefault->SetVisible(false);
    pnColorSamples->SetVisible(true);
    pnForegroundColorSample->SetColor(fForegroundColor);
    pnBackgroundColorSample->SetColor(fBackgroundColor);
    chkPanelUnderline->SetVisible(heading);
  }
  // Done for a hidden box as well, since chkStyleDefaultClick reads the tick when the style
  // default is switched off.
  chkPanelUnderline->SetChecked(PanelUnderline());
  fUpdating = updating;
}

// Starts from the colour on show; leaving the colour dialog without a choice changes nothing. A
// shared colour goes into the colour set, an own colour into the dialog's field and the item, and
// Cancel can take back either.
void TZvControlPropertiesDialog::ChooseColor(bool AForeground) {
  TZvColorDialog* dialog = AForeground ? dlgColorDialog1 : dlgColorDialog2;
  TZvPanel* sample = AForeground ? pnForegroundColorSample : pnBackgroundColorSample;
  dialog->SetColor(sample->Color());
  if (!dialog->Execute(this)) return;
  const TColor chosen = dialog->Color();
  if (ColorSourceType() == 0) {
    if (!fParentColorSet) return;
    const bool heading = fHeaderOrComponent == 0;
    if (AForeground)
      heading ? fParentColorSet->SetHeadingForColor(chosen) : fParentColorSet->SetComponentForColor(chosen);
    else
      heading ? fParentColorSet->SetHeadingBckColor(chosen) : fParentColorSet->SetComponentBckColor(chosen);
    // The samples are filled again from the colour set, so they show what it now holds.
    UpdateColorControls();
    return;
  }
  // The field is updated first because SetColors below passes both colours. Init does not fill
  // these fields: the untouched one holds what its setter was last given.
  if (AForeground)
    SetForegroundColor(chosen);
  else
    SetBackgroundColor(chosen);
  // The kind is the which-argument: a heading previews both colours, a
  // component item its text only.
  fCurrentPanel->SetColors(fForegroundColor, fBackgroundColor, fHeaderOrComponent);
}

void TZvControlPropertiesDialog::btnForegroundColorClick(TObject*) { ChooseColor(true); }
void TZvControlPropertiesDialog::btnBackgroundColorClick(TObject*) { ChooseColor(false); }

void TZvControlPropertiesDialog::rgColorTypeClick(TObject*) {
  if (fUpdating) return;
  // Own colour becomes 2 for heading and component alike; shared becomes 0 for a heading and 1 for
  // a component. So radio index 0 on a component item writes 1.
  fCurrentPanel->SetColorSourceType(ColorSourceType() == 1 ? 2 : (fHeaderOrComponent != 0 ? 1 : 0));
  UpdateColorControls();
}

// The style default belongs to the colour set, with separate flags for headings and components.
// Without a set nothing is stored, and the refresh ticks the box again.
void TZvControlPropertiesDialog::chkStyleDefaultClick(TObject*) {
  if (fUpdating) return;
  if (fParentColorSet) {
    if (fHeaderOrComponent != 0) {
      fParentColorSet->SetComponentBckClrUseDefault(chkStyleDefault->Checked());
    } else {
      fParentColorSet->SetHeadingBckClrUseDefault(chkStyleDefault->Checked());
      // Once the default is off, the underline box comes into view. Its tick is written to the set
      // first, because the refresh below reads it back from there.
      if (!fParentColorSet->GetHeadingBckClrUseDefault())
        fParentColorSet->SetHeadingPanelUnderline(chkPanelUnderline->Checked());
    }
  }
  UpdateColorControls();
}

void TZvControlPropertiesDialog::chkPanelUnderlineClick(TObject*) {
  // Only headings have the underline setting, so a component item leaves here.
  if (fUpdating || fHeaderOrComponent != 0) return;
  const bool checked = chkPanelUnderline->Checked();
  if (ColorSourceType() != 0) {
    fPanelUnderLine = checked;
    if (auto* underlining = dynamic_cast<IZvPanelUnderlining*>(fCurrentPanel)) underlining->SetPanelUnderLine(checked);
  } else if (fParentColorSet) {
    // Goes to the shared set, where SaveOriginalValues has kept the former setting for Cancel.
    fParentColorSet->SetHeadingPanelUnderline(checked);
  }
}

// ---------------------------------------------------------------------------
// Read-only

void TZvControlPropertiesDialog::SetForcedReadOnlyByDefinition(bool AValue) {
  // Of the three reasons for read-only, this is the one the user can change in the dialog.
  fForcedReadOnlyByDefinition = AValue;
  UpdateReadOnlyCheck();
}

void TZvControlPropertiesDialog::SetForcedReadOnlyByUserField(bool AValue) {
  fForcedReadOnlyByUserField = AValue;
  UpdateReadOnlyCheck();
}

void TZvControlPropertiesDialog::SetReadOnlyByProgram(bool AValue) {
  fReadOnlyByProgram = AValue;
  UpdateReadOnlyCheck();
}

// One box stands for three reasons, and any of them ticks it. With both the user field and the
// definition set, it is ticked and locked, and the caption names the user field, which is tested
// first.
void TZvControlPropertiesDialog::UpdateReadOnlyCheck() {
  const bool updating = fUpdating;
  fUpdating = true;
  chkForcedReadOnly->SetChecked(fForcedReadOnlyByUserField || fForcedReadOnlyByDefinition || fReadOnlyByProgram);
  chkForcedReadOnly->SetEnabled(!fForcedReadOnlyByUserField && !fReadOnlyByProgram);
  UnicodeString caption = SZvReadOnlyCaption;
  if (fForcedReadOnlyByUserField)
    caption += UnicodeString(u" ") + SZvReadOnlyByUserField;
  else if (fReadOnlyByProgram)
    caption += UnicodeString(u" ") + SZvReadOnlyByProgram;
  chkForcedReadOnly->SetCaption(caption);
  fUpdating = updating;
}

void TZvControlPropertiesDialog::chkForcedReadOnlyClick(TObject*) {
  // While another reason locks the box, its tick says nothing about the definition, so that flag
  // keeps its value.
  if (fUpdating || fForcedReadOnlyByUserField || fReadOnlyByProgram) return;
  fForcedReadOnlyByDefinition = chkForcedReadOnly->Checked();
}

// ---------------------------------------------------------------------------
// Closing

void TZvControlPropertiesDialog::DoCloseCancel(bool& AKeepOpen) {
  // The base class goes first; then the previewed colours and underlining are taken back. This
  // needs a previous Init, as the saved values are written through fCurrentPanel.
  TModalDialog::DoCloseCancel(AKeepOpen);
  RestoreOriginalValues();
}

// Counterpart of the loop in Init: turns the rows back into one text separated by ";". It moves
// the dataset to its end.
UnicodeString TZvControlPropertiesDialog::JoinedCaptions() {
  // A text still being typed is only in the edit buffer; posting it makes it part of the rows read
  // below.
  if (dtLabelCaptions->State() == dsEdit || dtLabelCaptions->State() == dsInsert) dtLabelCaptions->Post();
  UnicodeString result;
  dtLabelCaptions->First();
  while (!dtLabelCaptions->Eof()) {
    // Nothing goes in front while the result is blank, so leading empty rows vanish: "" and "B"
    // give "B". Rows "A", "" and "B" give "A;;B", and a trailing empty row leaves "A;", from which
    // Init makes just one row.
    if (!ZvIsBlank(result)) result += u";";
    result += dtLabelCaptionsLabelCaption->AsString();
    dtLabelCaptions->Next();
  }
  return result;
}

// Writes the values that have waited in the controls. Colours and underlining are absent because
// their handlers have already applied them.
void TZvControlPropertiesDialog::DoCloseOK(bool& AKeepOpen) {
  TModalDialog::DoCloseOK(AKeepOpen);
  fCurrentPanel->SetReEvaluateLayoutConditionsOnChange(chkReEvaluateConditions->Checked());
  // Below 0 the input order starts at 0; a size below 1 would make the
  // item vanish and be stored so: the size is kept then.
  fCurrentPanel->SetTabOrder(std::max(0, Rounded(edTabOrder->Value())));
  // Past what a stored definition reads back the next load would skip it.
  auto size = [](double AValue) { return Rounded(std::min(AValue, double(kZvDefPanelMaxStoredPlace))); };
  // A typed 0 fails the test and the item keeps its present width; a value above the limit is
  // stored as the limit.
  if (const int width = size(edControlWidth->Value()); width >= 1) fCurrentPanel->SetWidth(width);
  fCurrentPanel->SetInLabelCaptions(JoinedCaptions());
  // Called once the width and captions are in place, so whatever the item derives from them uses
  // the new values.
  fCurrentPanel->DefaultLeftDistanceChanged();
  // Same condition as in Init: when the height may not change, the hidden edit was not filled from
  // this item, so its value must not be written.
  if (fAllowHeightChange)
    if (const int height = size(edControlHeight->Value()); height >= 1)
      if (auto* item = dynamic_cast<TControl*>(fCurrentPanel)) item->SetHeight(height);
  // A place left of or above the panel's edge is out of the mouse's reach,
  // and one past what a stored definition reads back comes back elsewhere:
  // the typed place is kept within both.
  auto place = [](double AValue) { return Rounded(std::clamp(AValue, 0.0, double(kZvDefPanelMaxStoredPlace))); };
  // A typed -5 becomes 0. std::clamp needs its lower bound not to exceed the upper one, so the
  // limit constant must not be negative.
  fCurrentPanel->SetUserLeft(place(edPositionLeft->Value()));
  fCurrentPanel->SetUserTop(place(edPositionTop->Value()));
}
