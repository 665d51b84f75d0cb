// The definable panel's two menus on its icon, entering and leaving edit
// mode, the rights that guard them, the variant submenus and the dialog of
// hidden items.
#include "Forms.h"
#include "uCoreFunc.h"
#include "StringList.h"
#include "fInput.h"
#include "iDPIScaling.h"
#include "iDefinablePanelFieldsDialogs.h"
#include "iZRLGuids.h"
#include "uFunc.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "uZvImage.h"
#include "uZvPopupMenu.h"
#include "uZvSecurity.h"

namespace {

// Builds the two menus and carries out what they offer. BuildPopupMenus creates the items, and
// later code finds them again by caption, so captions act as keys. Edit mode swaps the menu on the
// icon and puts the items into a state for moving; cancelling restores the remembered placement
// mode and reloads the definition. Choosing a variant goes through LayoutItemClick, which holds
// off the automatic choice while it switches. Rights are checked when an action is run, and some
// also when items are built.
TMenuItem* NewItem(TZvPopupMenu* AMenu, const UnicodeString& ACaption, std::function<void()> AClick = {}) {
  auto* item = new TMenuItem(AMenu);
  item->SetCaption(ACaption);
  if (AClick) item->OnClick = [AClick](TObject*) { AClick(); };
  AMenu->Items()->Add(item);
  return item;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rights

bool TZvDefinablePanel::HasRight(const TGUID& AOperation) {
  // Without a context no right is granted.
  return fContext && ZvCanPerformOperation(fContext, ZvDefPanelRightsGroup, AOperation);
}

bool TZvDefinablePanel::CanManage() { return HasRight(ZvDefPanelManageRight); }

// The manage right includes the right to choose.
bool TZvDefinablePanel::CanChoose() { return HasRight(ZvDefPanelChooseRight) || CanManage(); }

// Tells the user which operation was refused. The result is false in each case, so it can be
// returned directly as the answer to a rights check.
bool TZvDefinablePanel::RefuseRight(const TGUID& AOperation) {
  const UnicodeString operation =
      fContext ? ZvGetOperationMessage(fContext, ZRLGuid::Pack(ZvDefPanelRightsGroup), AOperation) : UnicodeString();
  ZvShowMessage(SZvDefPanelNoRightTitle, Format(SZvNoRightText, {operation}), mdExclamation, ParentFormOf());
  return false;
}

// Null when the parent form is not a TForm; the cast only drops const for the lookup.
TForm* TZvDefinablePanel::ParentFormOf() const {
  return dynamic_cast<TForm*>(GetParentForm(const_cast<TZvDefinablePanel*>(this)));
}

// ---------------------------------------------------------------------------
// The menus

void TZvDefinablePanel::BuildPopupMenus() {
  // Emptied first, so building again does not double the items.
  fPopupNonEdit->Items()->Clear();
  fPopupEdit->Items()->Clear();
  const bool choose = CanChoose();

  TMenuItem* factory = NewItem(fPopupNonEdit, SZvDefPanelMenuFactory, [this] { SelectFactoryDefinition(); });
  // Factory starts out checked; CheckDefinitionKindItem moves the mark when a definition is
  // chosen.
  factory->SetChecked(true);
  factory->SetEnabled(choose);
  NewItem(fPopupNonEdit, SZvDefPanelMenuGlobal, [this] { SelectGlobalDefinition(); });
  NewItem(fPopupNonEdit, SZvDefPanelMenuOwn, [this] { SelectOwnDefinition(); });
  NewItem(fPopupNonEdit, u"-");
  NewItem(fPopupNonEdit, SZvDefPanelMenuEdit, [this] { ToggleEditMode(); });
  FillLayoutMenu(NewItem(fPopupNonEdit, SZvDefPanelMenuLayouts), false);
  // This visibility reflects the list at build time; RefreshLayoutMenus and CancelChangesClick
  // bring it up to date later.
  NewItem(fPopupNonEdit, SZvDefPanelMenuLayoutEditor, [this] { EditLayouts(); })->SetVisible(!fLayouts.empty());

  NewItem(fPopupEdit, SZvDefPanelMenuSaveOwn, [this] { SaveDefinition(dkOnUser); });
  NewItem(fPopupEdit, SZvDefPanelMenuSaveGlobal, [this] {
    // Asked at the click, so the answer fits the rights at that moment.
    if (CanManage())
      SaveDefinition(dkGlobal);
    else
      RefuseRight(ZvDefPanelManageRight);
  });
  NewItem(fPopupEdit, SZvDefPanelMenuCancel, [this] { CancelChangesClick(); });
  NewItem(fPopupEdit, u"-");
  NewItem(fPopupEdit, SZvDefPanelMenuFixed, [this] { SetPlacementClick(ddFixed); })->SetChecked(fDynamicDisplay == ddFixed);
  NewItem(fPopupEdit, SZvDefPanelMenuDynamicOnEdit, [this] { SetPlacementClick(ddDynamicOnEdit); })
      ->SetChecked(fDynamicDisplay == ddDynamicOnEdit);
  NewItem(fPopupEdit, SZvDefPanelMenuDynamicAlways, [this] { SetPlacementClick(ddDynamicAlways); })
      ->SetChecked(fDynamicDisplay == ddDynamicAlways);
  NewItem(fPopupEdit, u"-");
  NewItem(fPopupEdit, SZvDefPanelMenuHidden, [this] { HiddenItemsClick(); });
  NewItem(fPopupEdit, SZvDefPanelMenuUserFields, [this] { UserFieldsClick(); })->SetVisible(fDataSource != nullptr);
  NewItem(fPopupEdit, u"-");
  FillLayoutMenu(NewItem(fPopupEdit, SZvDefPanelMenuLayouts), true);
  NewItem(fPopupEdit, SZvDefPanelMenuLayoutEditor, [this] { EditLayouts(); })->SetVisible(!fLayouts.empty());

  // A rebuild during edit mode has to keep the edit menu on the icon.
  fDefPanelImage->SetPopupMenu(fEditMode ? fPopupEdit : fPopupNonEdit);
}

TMenuItem* TZvDefinablePanel::FindMenuItem(TZvPopupMenu* AMenu, const UnicodeString& ACaption) {
  if (!AMenu) return nullptr;
  TMenuItem* items = AMenu->Items();
  // Ampersands are removed before comparing, since they only mark the access key in a caption.
  // Only top-level items are searched, and the first match wins.
  for (int i = 0; i < items->Count(); ++i)
    if (StringReplace(items->Items(i)->Caption(), u"&", u"", rfReplaceAll) == ACaption) return items->Items(i);
  return nullptr;
}

void TZvDefinablePanel::CheckDefinitionKindItem(int AKind) {
  if (fPopupNonEdit->Items()->Count() == 0) return;
  // The position in this array is the kind number: 0 global, 1 own, 2 factory. It is not the order
  // of the items in the menu.
  const char16_t* captions[] = {SZvDefPanelMenuGlobal, SZvDefPanelMenuOwn, SZvDefPanelMenuFactory};
  for (int k = 0; k < 3; ++k)
    if (TMenuItem* item = FindMenuItem(fPopupNonEdit, captions[k])) item->SetChecked(k == AKind);
}

void TZvDefinablePanel::CheckDynamicDisplayItem(TZvPanelDynamicDisplay AMode) {
  if (fPopupEdit->Items()->Count() == 0) return;
  const char16_t* captions[] = {SZvDefPanelMenuFixed, SZvDefPanelMenuDynamicOnEdit, SZvDefPanelMenuDynamicAlways};
  for (int k = 0; k < 3; ++k)
    if (TMenuItem* item = FindMenuItem(fPopupEdit, captions[k])) item->SetChecked(false);
  // The mode is used as an index, so the captions must stay in the order of the
  // TZvPanelDynamicDisplay values.
  if (TMenuItem* item = FindMenuItem(fPopupEdit, captions[AMode])) item->SetChecked(true);
}

void TZvDefinablePanel::DoContextPopup(TObject*, TPoint MousePos, bool& Handled) {
  TPopupMenu* menu = fDefPanelImage->PopupMenu();
  if (!menu) return;
  // A click on a child control, disabled ones included, is not the panel's to answer.
  if (ControlAtPos(MousePos, true, true)) return;
  const TPoint screen = ClientToScreen(MousePos);
  menu->Popup(screen.X - 20, screen.Y);
  // Marks the request as dealt with, so that no further context menu opens for it.
  Handled = true;
}

// ---------------------------------------------------------------------------
// Edit mode

void TZvDefinablePanel::SetEditMode(bool AValue) {
  // Since the method below toggles, calling it for an unchanged value would do the opposite of
  // what was asked. Turning the mode on can still be refused, and fEditMode then stays false.
  if (AValue != fEditMode) ToggleEditMode();
}

bool TZvDefinablePanel::IsUIScaled() { return CFxDPIScaling::ScaleUI(GetAppContext()); }

// Leaving only resets the icon's menu and the items; the callers that need a new arrangement ask
// for it themselves. Entering makes its checks before it changes any state, so a refusal leaves
// the panel as it was.
void TZvDefinablePanel::ToggleEditMode() {
  if (fEditMode) {
    fEditMode = false;
    fDefPanelImage->SetPopupMenu(fPopupNonEdit);
    for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
      item->SetButtonsVisible(false, true);
      item->SetInShiftMode(false);
    }
    return;
  }
  CheckDeveloperSettings();
  if (!HasRight(ZvDefPanelEditRight)) {
    RefuseRight(ZvDefPanelEditRight);
    return;
  }
  if (IsUIScaled()) {
    ZvShowMessage(SZvDefPanelErrorTitle, SZvDefPanelScaledScreen, mdExclamation, ParentFormOf());
    return;
  }
  fEditMode = true;
  // Remembered for CancelChangesClick, because SetPlacementClick overwrites fDynamicDisplay during
  // editing.
  fBeforeEditDynamicDisplay = fDynamicDisplay;
  fDefPanelImage->SetPopupMenu(fPopupEdit);
  CheckDynamicDisplayItem(fDynamicDisplay);
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    item->SetButtonsVisible(true, true);
    // Items can be shifted by hand only under fixed placement.
    item->SetInShiftMode(fDynamicDisplay == ddFixed);
  }
  ReArrangePanels();
}

void TZvDefinablePanel::SetPlacementClick(TZvPanelDynamicDisplay AMode) {
  CheckDynamicDisplayItem(AMode);
  fDynamicDisplay = AMode;
  // Both parts matter: outside edit mode items stay locked even when placement is fixed.
  SetItemsShiftMode(fEditMode && AMode == ddFixed);
  ReArrangePanels();
}

void TZvDefinablePanel::SetItemsShiftMode(bool AValue) {
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) item->SetInShiftMode(AValue);
}

void TZvDefinablePanel::CancelChangesClick() {
  ToggleEditMode();
  // The old mode is put back before the load, so it holds if no stored definition brings its own.
  fDynamicDisplay = fBeforeEditDynamicDisplay;
  LoadDefinition();
  ReArrangePanels();
  const bool any = !fLayouts.empty();
  if (TMenuItem* item = FindMenuItem(fPopupNonEdit, SZvDefPanelMenuLayoutEditor)) item->SetVisible(any);
  if (TMenuItem* item = FindMenuItem(fPopupEdit, SZvDefPanelMenuLayoutEditor)) item->SetVisible(any);
}

void TZvDefinablePanel::HiddenItemsClick() {
  IRef<IZvHiddenFieldsDialog> dialog = CFxDefinablePanelFieldsDialogs::CreateHiddenFieldsDialog();
  if (!dialog) return;
  dialog->SetContext(fContext);
  // The control's index is its key in the dialog, so the order of the controls must not change
  // while it is open.
  for (int i = 0; i < ControlCount(); ++i) {
    auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i));
    if (!item) continue;
    const UnicodeString source = GetSourceName(item);
    const UnicodeString group = item->GetCaptionOfTheGroup();
    // An item that is invisible for a reason other than these two flags is left out of the dialog.
    if (item->Visible() || item->GetHiddenByUser() || item->GetHiddenByProgram())
      dialog->AddItem(i, group, source, item->GetHiddenByUser(), item->GetHiddenByProgram(), item->TabOrder());
  }
  if (dialog->ShowModal(this) == 1) {
    for (int i = 0; i < ControlCount(); ++i)
      if (auto* item = dynamic_cast<TZvComponentsBackGroundPanel*>(Controls(i)))
        item->SetHiddenByUser(dialog->GetHidden(i));
  }
  ReArrangePanels();
}

// ---------------------------------------------------------------------------
// The variant submenus

void TZvDefinablePanel::FillLayoutMenu(TMenuItem* AItem, bool AEditMenu) {
  // FindMenuItem returns null for a menu that has not been built, and callers pass its result on
  // unchecked.
  if (!AItem) return;
  AItem->Clear();
  const bool choose = CanChoose();
  if (fLayouts.empty()) {
    AItem->SetVisible(false);
  } else {
    const UnicodeString current = fActualLayout ? fActualLayout->GetOID() : UnicodeString();
    for (const IRef<IZvBusinessMoniker>& m : fLayouts) {
      IRef<IZvInputPanelLayout> layout = m ? Supports<IZvInputPanelLayout>(m->GetBusinessObject()) : nullptr;
      if (!layout) continue;
      auto* item = new TLayoutMenuItem(AItem);
      // Order 2 and the name Service give "2 - Service".
      item->SetCaption(IntToStr(layout->GetLayoutOrder()) + u" - " + layout->GetLayoutName());
      item->SetOID(m->GetOID());
      item->OnClick = [this](TObject* S) { LayoutItemClick(S); };
      item->SetChecked(m->GetOID() == current);
      item->SetEnabled(choose);
      AItem->Add(item);
    }
    AItem->SetVisible(true);
  }
  if (AEditMenu && choose) {
    auto* add = new TLayoutMenuItem(AItem);
    add->SetCaption(SZvDefPanelAddLayout);
    // The null user ID marks this entry as "add"; LayoutItemClick recognises it by that value.
    add->SetOID(SZvNullUserID);
    add->OnClick = [this](TObject* S) { LayoutItemClick(S); };
    add->SetVisible(!fLayouts.empty());
    AItem->Add(add);
  }
  // Has the last word on visibility. One variant in the normal menu counts 1 and is hidden, as
  // there is nothing to choose; in the edit menu the add entry makes it 2 and the submenu shows.
  // With no variants the add entry alone counts 1 and stays hidden.
  AItem->SetVisible(AItem->Count() > 1);
}

void TZvDefinablePanel::LayoutItemClick(TObject* ASender) {
  auto* item = dynamic_cast<TLayoutMenuItem*>(ASender);
  // The checked entry is the current variant, so a click on it changes nothing.
  if (!item || item->Checked()) return;
  if (item->OID() != SZvNullUserID) {
    if (fEditMode && ZvMessageBox(ZvApplicationTitle(), SZvDefPanelLayoutSwitchQuestion, mdConfirm, mdbYesNo, 0, 0,
                                  ParentFormOf()) != mrYes) {
      ApplyPreferredDefinitionKind();
      return;
    }
    // Blocks EvaluateConditionsAndSetActual during the switch. The flag is lowered on the failure
    // path too, or the automatic choice would stay off afterwards.
    fLayoutChanging = true;
    try {
      SetActualLayout(FindLayoutByOID(item->OID()));
    } catch (...) {
      fLayoutChanging = false;
      throw;
    }
    fLayoutChanging = false;
    FillLayoutMenu(FindMenuItem(fPopupNonEdit, SZvDefPanelMenuLayouts), false);
    FillLayoutMenu(FindMenuItem(fPopupEdit, SZvDefPanelMenuLayouts), true);
    UpdateDefinitionMenuItems();
    // Runs after the menu items are updated, because it decides by their visibility and check
    // marks.
    ApplyPreferredDefinitionKind();
    return;
  }
  if (CanManage()) {
    UnicodeString name;
    // The variant is created without a condition; one can be given later in the variant editor.
    if (InputLayoutName(name)) AddNewLayout(name, UnicodeString());
    ApplyPreferredDefinitionKind();
  } else {
    RefuseRight(ZvDefPanelManageRight);
  }
}

bool TZvDefinablePanel::InputLayoutName(UnicodeString& AName) {
  // Cleared so that the dialog opens with an empty name whatever the caller passed.
  AName.clear();
  return ZvInputDialog(GetParentForm(this), SZvDefPanelNewLayoutCaption,
                       UnicodeString(SZvDefPanelLayoutNameLabel) + u":", AName);
}
