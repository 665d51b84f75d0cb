/*
 * Shows and edits how a dynamic SQL statement is ordered, in one of two modes that the check box
 * selects. InitializePanel fills the combo box and an index-matched list of key names from the
 * statement, then RefreshPanel and UpdateControlsVisibility bring the controls in line with it.
 * User changes go the other way: the link opens the dialog on the statement and the combo box
 * writes the chosen key into it, after which the owner is told through the events. The check box
 * state reaches the statement only through SetupDynSQL.
 */
#include "uOrderByPanel.h"

#include "Forms.h"
#include "StringList.h"
#include "Themes.h"
#include "iCndList.h"
#include "iDPIScaling.h"
#include "iOrderByDialog.h"
#include "iZCLFunc.h"
#include "iZCLMessages.h"
#include "uZvCheckBox.h"
#include "uZvComboBox.h"
#include "uZvLabel.h"

namespace {
void OrderByPanelFont(TControl* AControl) {
  // In a font a negative height counts the characters alone, without the internal leading: -11
  // asks for 11 pixel characters.
  TFont& f = AControl->Font();
  f.SetName(u"MS Shell Dlg 2");
  f.SetHeight(-11);
}

TZvLabel* OrderByPanelLabel(TZvOrderByPanel* APanel, const UnicodeString& AName, int ALeft, int ATop) {
  auto* l = new TZvLabel(APanel);
  l->SetName(AName);
  l->SetParent(APanel);
  OrderByPanelFont(l);
  l->SetAutoSize(true);
  l->SetLeft(ALeft);
  l->SetTop(ATop);
  return l;
}
}  // namespace

// The two modes share the same places: link and caption label both stand at 8, 12, and info label
// and combo box both start at 116. They would overlap if UpdateControlsVisibility did not show one
// pair at a time.
TZvOrderByPanel::TZvOrderByPanel(TComponent* AOwner)
    : TZvPanel(AOwner), fSortNamesList(std::make_unique<TStringList>()) {
  SetShowCaption(false);
  SetHeight(55);
  fLinkLabel = OrderByPanelLabel(this, u"lblLink", 8, 12);
  fLinkLabel->SetStyle(TZCLCustLabel::lsLink);
  fLinkLabel->SetCaption(u"Vybrané třídění");
  fLinkLabel->OnClick = TZvNotifyEvent::Bind<TZvOrderByPanel, &TZvOrderByPanel::LinkLabelClick>(this);
  fInfoLabel = OrderByPanelLabel(this, u"lblInfo", 116, 12);
  fInfoLabel->SetCaption(u"");
  fInfoLabel->Font().SetStyle(TFontStyles{fsBold});
  fInfoLabel->Font().SetColor(ZCLStyleColor(u"acl_ControlBasicColorFull"));
  fCapLabel = OrderByPanelLabel(this, u"lblCaption", 8, 12);
  fCapLabel->SetCaption(u"Vybrané třídění");
  fObjectKeyCombo = new TZvComboBox(this);
  static_cast<TComponent*>(fObjectKeyCombo)->SetName(u"cbObjectKey");
  fObjectKeyCombo->SetParent(this);
  OrderByPanelFont(fObjectKeyCombo);
  fObjectKeyCombo->SetBounds(116, 8, 160, fObjectKeyCombo->Height());
  fObjectKeyCombo->SetStyle(csDropDownList);
  fObjectKeyCombo->OnChange = TZvNotifyEvent::Bind<TZvOrderByPanel, &TZvOrderByPanel::ObjectKeyComboChange>(this);
  fSortMethodSwitch = new TZvCheckBox(this);
  fSortMethodSwitch->SetName(u"chkSortMethod");
  fSortMethodSwitch->SetParent(this);
  OrderByPanelFont(fSortMethodSwitch);
  fSortMethodSwitch->SetCaption(u" S rychlým vyhledáváním (umožňuje třídit jen podle jednoho klíče)");
  fSortMethodSwitch->SetBounds(8, 35, 400, fSortMethodSwitch->Height());
  fSortMethodSwitch->OnClick = TZvNotifyEvent::Bind<TZvOrderByPanel, &TZvOrderByPanel::SortMethodSwitchClick>(this);
}

TZvOrderByPanel::~TZvOrderByPanel() {
  // Announced first, while the key list and the controls still exist.
  Destroying();
  fSortNamesList.reset();
}

void TZvOrderByPanel::LoadColors() {
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled() || style->IsSystemStyle()) {
    SetPanelColor(pcDefault);
  } else {
    SetPanelColor(pcCustom);
    SetColor(ZCLStyleColor(u"acl_RestrictionListHeadPanel"));
  }
}

void TZvOrderByPanel::WndProc(TMessage& Message) {
  TZvPanel::WndProc(Message);
  // Handled after the inherited procedure, so the colours are taken once the base class has dealt
  // with the style change.
  if (Message.Msg == WM_ZV_STYLECHANGED) LoadColors();
}

void TZvOrderByPanel::LinkLabelClick(TObject*) {
  // Where the program offers no order-by dialog the user is told so, and
  // the ordering has not changed.
  IRef<IZvOrderByDialog> dialog = CFxOrderByDialog::Service();
  if (!dialog) {
    CFxOrderByDialog::TellUnavailable(GetParentForm(this));
    return;
  }
  // The result of Execute is not looked at: the text is reread and OnOrderChange fires whenever
  // the dialog returns.
  dialog->Execute(fDynamicSQL, GetParentForm(this), nullptr, nullptr, fUseOnlyMainDataset ? u"MAIN" : u"");
  CorrectInfoText();
  if (OnOrderChange) OnOrderChange(this);
}

// A statement that throws while composing its text counts as one without an ordering, so the panel
// can still be shown.
void TZvOrderByPanel::CorrectInfoText() {
  UnicodeString text = SZvOrderByNoOrderText;
  if (fDynamicSQL) {
    try {
      text = fDynamicSQL->GetOrderByDisplayText();
    } catch (const std::exception&) {
      text = SZvOrderByNoOrderText;
    }
  }
  fInfoLabel->SetCaption(text);
}

UnicodeString TZvOrderByPanel::InfoLabelCaption() const { return fInfoLabel->Caption(); }

void TZvOrderByPanel::ClearInfoText() { fInfoLabel->SetCaption(u""); }

void TZvOrderByPanel::InitializePanel() {
  if (!fDynamicSQL) return;
  if (fDynamicSQL->SupportsObjectKeySorting()) {
    fObjectKeyCombo->Items()->Clear();
    fSortNamesList->Clear();
    TStringList captions;
    fDynamicSQL->FillListsWithObjectKeys(fSortNamesList.get(), &captions);
    // Stops at the shorter list, so item i of the combo box is the caption of key name i: 3 names
    // with 2 captions give 2 items. Do not sort the combo box, since ObjectKeyComboChange finds
    // the name by this index.
    for (int i = 0; i < fSortNamesList->Count() && i < captions.Count(); ++i) fObjectKeyCombo->Items()->Add(captions[i]);
    // The check box must be set from the statement before the visibility is derived from it.
    RefreshPanel();
    UpdateControlsVisibility();
    SetHeight(CFxDPIScaling::ScaleByFontHeight(55));
  } else {
    fObjectKeyCombo->SetVisible(false);
    fCapLabel->SetVisible(false);
    fSortMethodSwitch->SetVisible(false);
    // With the box unchecked ActualizeCombo does nothing and SetupDynSQL hands over false.
    fSortMethodSwitch->SetChecked(false);
    SetHeight(CFxDPIScaling::ScaleByFontHeight(32));
  }
  // The panel's border style is none already: our panels draw no border of their own.
}

// Needs a statement. The check box comes first, because ActualizeCombo reads it.
void TZvOrderByPanel::RefreshPanel() {
  TZvCndListFlagScope refreshing(fIsRefreshing);
  fSortMethodSwitch->SetChecked(fDynamicSQL->GetSortedByObjectKey());
  ActualizeCombo();
  CorrectInfoText();
}

void TZvOrderByPanel::ActualizeCombo() {
  if (!fSortMethodSwitch->Checked()) return;
  const int at = fSortNamesList->IndexOf(fDynamicSQL->GetSortObjectKeyName());
  // This also writes to the statement: with names A and B and a stale key C, item 0 is selected
  // and the statement's key becomes A. With no names at all the index is -1 and nothing is
  // selected.
  if (at == -1 && fSortNamesList->Count() > 0) {
    fObjectKeyCombo->SetItemIndex(0);
    fDynamicSQL->SetSortObjectKeyName((*fSortNamesList)[0]);
  } else {
    fObjectKeyCombo->SetItemIndex(at);
  }
}

void TZvOrderByPanel::UpdateControlsVisibility() {
  const bool byKey = fSortMethodSwitch->Checked();
  fCapLabel->SetVisible(byKey);
  fObjectKeyCombo->SetVisible(byKey);
  fLinkLabel->SetVisible(!byKey);
  fInfoLabel->SetVisible(!byKey);
}

void TZvOrderByPanel::SortMethodSwitchClick(TObject*) {
  // The owner is called first, so whatever it changes in the statement, for instance through
  // SetupDynSQL, is seen by ActualizeCombo below.
  if (OnSortMethodSwitchClick) OnSortMethodSwitchClick(this);
  UpdateControlsVisibility();
  if (fDynamicSQL) ActualizeCombo();
}

void TZvOrderByPanel::ObjectKeyComboChange(TObject*) {
  const int at = fObjectKeyCombo->ItemIndex();
  // Index -1 means no selection and leaves the key alone; the events below fire even then.
  if (fDynamicSQL && at >= 0 && at < fSortNamesList->Count()) fDynamicSQL->SetSortObjectKeyName((*fSortNamesList)[at]);
  if (OnComboChange) OnComboChange(this);
  if (OnOrderChange) OnOrderChange(this);
}

void TZvOrderByPanel::SetupDynSQL() {
  if (fDynamicSQL) fDynamicSQL->SetSortedbyObjectKey(fSortMethodSwitch->Checked());
}
