// The definable panel's variants and their stored definitions: bringing
// the panel up, finding and choosing what to show (own definition, global
// definition, factory arrangement), storing a definition, and the variant
// editor.
#include "Forms.h"
#include "uBusObj.h"
#include "uCoreFunc.h"
#include "StringList.h"
#include "Themes.h"
#include "iFormsLayoutDialog.h"
#include "iObjectSpaces.h"
#include "iZCLFunc.h"
#include "uCustomObjectDataSet.h"
#include "uFunc.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "uObjectSpaces.h"
#include "uZvPopupMenu.h"

namespace {

// Keeps the list of variants, the current one, and the kind of definition shown for it. Init
// brings these up in a fixed order; later switches go through SetActualLayout, which loads the
// definition and lays the items out. A definition is a row of the variant, found by user, with a
// reserved user ID for the global one. The visibility and check marks of the menu items double as
// state: ReadStoredDefinitions sets what is available, and ApplyPreferredDefinitionKind chooses
// from it. Adding, editing and global saving require the manage right.
IRef<IZvObjectSpace> SpaceOf(const IRef<IZvContext>& AContext) {
  return AContext ? Supports<IZvObjectSpace>(AContext->GetObjectSpace()) : nullptr;
}

// Gives null for an empty moniker as well as for an object of another kind, so callers test the
// result.
IRef<IZvInputPanelLayout> LayoutOf(const IRef<IZvBusinessMoniker>& AMoniker) {
  return AMoniker ? Supports<IZvInputPanelLayout>(AMoniker->GetBusinessObject()) : nullptr;
}

// An item that is not there is passed over, which lets this run before the menus are built.
void SetVisibleOf(TZvPopupMenu* AMenu, const UnicodeString& ACaption, bool AValue) {
  if (TMenuItem* item = TZvDefinablePanel::FindMenuItem(AMenu, ACaption)) item->SetVisible(AValue);
}

}  // namespace

void TZvDefinablePanel::SetContext(const IRef<IZvContext>& AContext) {
  fContext = AContext;
  InitContext(AContext);
}

// Only the first call has an effect. Context and site class come first because NewDefaultLayout
// stamps them into the new variant, and the list is loaded before the menus since these are built
// from it.
void TZvDefinablePanel::Init(const IRef<IZvContext>& AContext, const UnicodeString& ASiteClassID) {
  if (fIsInitialized) return;
  SetContext(AContext);
  fSiteClassID = ASiteClassID;
  fActualLayout = NewDefaultLayout();
  if (StyleServices()->Enabled() && CFxTheme::CheckTabSheetParent(this)) SetColor(CFxTheme::GetTabSheetColor());
  fHeadingBckColor = ZCLStyleColor(u"acl_MovablePanelHeadingBackColor");
  fHeadingForColor = ZCLStyleColor(u"acl_MovablePanelHeadingForColor");
  // The snapshot has to be taken before any definition moves an item, or the moved positions would
  // pass for the design.
  StoreTheDesign();
  AssignColumnsFromDesign();
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) item->AfterSetContext();
  fIsInitialized = true;
  LoadLayouts();
  BuildPopupMenus();
  EvaluateConditionsAndSetActual(nullptr);
  // Needed even after the evaluation, which returns early when there is no active data set.
  ApplyPreferredDefinitionKind();
}

// Records the items as they stand in the design, and starts the user's positions and tab order
// from the same values.
void TZvDefinablePanel::StoreTheDesign() {
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    item->SetOriginalLeft(item->Left_Corrected());
    item->SetOriginalTop(item->Top_Corrected());
    item->SetOriginalWidth(item->Width());
    item->SetOriginalHeight(item->Height());
    item->SetOriginalTabOrder(item->TabOrder());
    item->SetOriginalCaptions(item->GetInLabelCaptions());
    // Preset so that the colours are defined even if GetColors leaves an argument alone.
    TColor fore = clWindowText, back = clBtnFace;
    int kind = 1;
    item->GetColors(fore, back, kind);
    item->SetOriginalForColor(fore);
    item->SetOriginalBackColor(back);
    item->SetOriginalHiddenByProgram(item->GetHiddenByProgram());
    item->SetUserLeft(item->Left_Corrected());
    item->SetUserTop(item->Top_Corrected());
    item->SetUserTabOrder(item->TabOrder());
  }
}

// Builds a variant in memory and does not save it. It stands in while no stored variant is
// current, and is null when no object space is available.
IRef<IZvInputPanelLayout> TZvDefinablePanel::NewDefaultLayout() {
  IRef<IZvObjectSpace> space = SpaceOf(fContext);
  if (!space) return nullptr;
  IRef<IZvInputPanelLayout> layout = Supports<IZvInputPanelLayout>(space->CreateObject(CLSID_ZvInputPanelLayout));
  if (!layout) return nullptr;
  layout->NewWithoutIdentity();
  layout->SetLayoutName(SZvDefPanelDefaultLayoutName);
  layout->SetSiteClassID(fSiteClassID);
  layout->SetPanelName(PanelName());
  return layout;
}

// Null is not the default variant, so the fallback for an empty list builds one in that case.
bool TZvDefinablePanel::IsDefaultLayout(const IRef<IZvInputPanelLayout>& ALayout) {
  return ALayout && ALayout->GetOID() == SZvDefaultLayoutOID;
}

void TZvDefinablePanel::LoadLayouts() {
  IRef<IZvObjectSpace> space = SpaceOf(fContext);
  if (!space) return;
  // Without an object space the old list stays; from here on it is replaced, and ends up empty if
  // the list class cannot be had.
  fLayouts.clear();
  IRef<IZvInputPanelLayoutList> list =
      Supports<IZvInputPanelLayoutList>(space->GetBusinessClass(CLSID_ZvInputPanelLayoutList));
  // The order returned here is the order in which the conditions are tried.
  if (list) fLayouts = list->GetLayouts(fSiteClassID, PanelName());
}

// Kind 1 reads the row of the current user, kind 0 the global row. A true result means only that
// the row exists; its text may still be blank, and callers check that separately. On false the
// output arguments are untouched.
bool TZvDefinablePanel::TryReadDefinition(int AKind, TZvPanelDynamicDisplay& ADynamicDisplay, UnicodeString& AText) {
  if (!fActualLayout) return false;
  UnicodeString user = SZvNullUserID;
  if (AKind == 1 && fContext) user = fContext->GetCompanyCache()->GetUserID();
  IRef<IZvInputPanelDefinition> definition;
  if (!fActualLayout->TryGetDefinition(user, definition) || !definition) return false;
  ADynamicDisplay = definition->GetDynamicDisplay();
  AText = definition->GetFieldsDefinitionAsString();
  return true;
}

// Applies nothing; it only decides which menu items are visible. Factory is offered only when
// there is a stored definition to switch away from.
void TZvDefinablePanel::ReadStoredDefinitions() {
  TZvPanelDynamicDisplay mode = ddFixed;
  UnicodeString text;
  const bool own = TryReadDefinition(1, mode, text) && !ZvIsBlank(text);
  const bool global = TryReadDefinition(0, mode, text) && !ZvIsBlank(text);
  SetVisibleOf(fPopupNonEdit, SZvDefPanelMenuOwn, own);
  SetVisibleOf(fPopupNonEdit, SZvDefPanelMenuGlobal, global);
  SetVisibleOf(fPopupNonEdit, SZvDefPanelMenuFactory, own || global);
}

void TZvDefinablePanel::UpdateDefinitionMenuItems() { ReadStoredDefinitions(); }

// Resolves the kind downwards from own to global to factory. Example: the kind is factory, the own
// row exists with blank text and the global row has text. The kind first becomes own, drops to
// global because of the blank text, and the global text is applied.
void TZvDefinablePanel::LoadDefinition() {
  if (!fContext || !fDataSource || !fDataSource->DataSet() ||
      fDataSource->DataSet()->ComponentState().Contains(csDestroying))
    return;
  ReadStoredDefinitions();
  // The headings go with the user fields: a load that finds no definition
  // shows neither, and the user-fields dialog must not offer the ones left.
  fUserFieldNames->Clear();
  fSectionHeadings->Clear();
  TZvPanelDynamicDisplay ownMode = ddFixed, globalMode = ddFixed;
  UnicodeString ownText, globalText;
  const bool own = TryReadDefinition(1, ownMode, ownText);
  const bool global = TryReadDefinition(0, globalMode, globalText);
  // The factory kind is not kept if a row exists. Code that wants the factory arrangement
  // therefore calls SelectFactoryDefinition after a load, not before.
  if (fPanelDefinitionKind == dkDefaultFromDfm) {
    if (own)
      fPanelDefinitionKind = dkOnUser;
    else if (global)
      fPanelDefinitionKind = dkGlobal;
    else
      SelectFactoryDefinition();
  }
  if (fPanelDefinitionKind == dkOnUser) {
    if (!own || ZvIsBlank(ownText)) {
      fPanelDefinitionKind = dkGlobal;
    } else {
      fDynamicDisplay = ownMode;
      ApplyDefinition(ownText);
      CheckDefinitionKindItem(1);
    }
  }
  // Deliberately a separate test and not an else: the block above may just have changed the kind
  // to global.
  if (fPanelDefinitionKind == dkGlobal) {
    if (!global || ZvIsBlank(globalText)) {
      SelectFactoryDefinition();
    } else {
      fDynamicDisplay = globalMode;
      ApplyDefinition(globalText);
      CheckDefinitionKindItem(0);
    }
  }
}

// Bypasses LoadDefinition, which would raise the kind back to own or global where such a row
// exists. Kind and placement mode are set before the items are arranged.
void TZvDefinablePanel::SelectFactoryDefinition() {
  CheckDefinitionKindItem(2);
  fPanelDefinitionKind = dkDefaultFromDfm;
  fDynamicDisplay = fOriginalDynamicDisplay;
  ReArrangePanels();
}

void TZvDefinablePanel::SelectGlobalDefinition() {
  CheckDefinitionKindItem(0);
  fPanelDefinitionKind = dkGlobal;
  // A missing or blank global text sends this on to the factory arrangement, and the check mark
  // moves with it.
  LoadDefinition();
  ReArrangePanels();
}

// Falls back to the global definition and then to the factory one when the user has no usable
// text.
void TZvDefinablePanel::SelectOwnDefinition() {
  CheckDefinitionKindItem(1);
  fPanelDefinitionKind = dkOnUser;
  LoadDefinition();
  ReArrangePanels();
}

// Own goes before global and global before factory, judged by the visible items. The check mark
// tells what is already shown, so a repeated call, as on each data change, does not load the same
// definition again. Before the menus are built nothing is found and nothing happens.
void TZvDefinablePanel::ApplyPreferredDefinitionKind() {
  TMenuItem* own = FindMenuItem(fPopupNonEdit, SZvDefPanelMenuOwn);
  TMenuItem* global = FindMenuItem(fPopupNonEdit, SZvDefPanelMenuGlobal);
  TMenuItem* factory = FindMenuItem(fPopupNonEdit, SZvDefPanelMenuFactory);
  if (own && own->Visible()) {
    if (!own->Checked()) SelectOwnDefinition();
  } else if (global && global->Visible()) {
    if (!global->Checked()) SelectGlobalDefinition();
  } else if (factory && !factory->Checked()) {
    SelectFactoryDefinition();
  }
}

void TZvDefinablePanel::SetActualLayout(const IRef<IZvInputPanelLayout>& ALayout) {
  // The same variant may arrive as a new object after LoadLayouts. The reference is renewed, but
  // the arrangement on screen is left alone.
  if (fActualLayout && ALayout && fActualLayout->GetOID() == ALayout->GetOID()) {
    fActualLayout = ALayout;
    return;
  }
  // The own data set is needed only when the host has not supplied a source for user fields.
  if (!ComponentState().Contains(csDesigning) && !fUserDataSource) CreateOwnDataSet();
  fActualLayout = ALayout;
  LoadDefinition();
  // Must follow LoadDefinition, which may have changed fDynamicDisplay.
  CheckDynamicDisplayItem(fDynamicDisplay);
  ReArrangePanels();
}

// Needs a current variant. A row without a user is not matched; a newly added row gets its user
// from StoreDefinition.
IRef<IZvInputPanelDefinition> TZvDefinablePanel::GetOrAddDefinitionRow(const UnicodeString& AUserID) {
  IRef<IZvBusinessMonikerCollection> rows = fActualLayout->GetRows();
  for (int i = 0; i < rows->GetCount(); ++i) {
    IRef<IZvInputPanelDefinition> row = Supports<IZvInputPanelDefinition>(rows->GetBusinessObject(i));
    if (!row) continue;
    IRef<IZvBusinessMoniker> user = row->GetUser_ID();
    if (user && user->GetOID() == AUserID) return row;
  }
  return Supports<IZvInputPanelDefinition>(rows->AddNewObject());
}

void TZvDefinablePanel::StoreDefinition(int AKind) {
  UnicodeString user = SZvNullUserID;
  if (AKind == 1) user = fContext->GetCompanyCache()->GetUserID();
  IRef<IZvInputPanelDefinition> row = GetOrAddDefinitionRow(user);
  IRef<IZvBusinessMonikerFactory> monikers = ZvQueryExtension<IZvBusinessMonikerFactory>(GetAppContext());
  row->SetUser_ID(monikers ? monikers->NewMoniker(CLSID_ZvUser, user) : nullptr);
  row->SetDynamicDisplay(fDynamicDisplay);
  row->SetFieldsDef(BuildDefinitionText());
  // The row is stored by saving the variant it belongs to.
  fActualLayout->Save();
}

void TZvDefinablePanel::SaveDefinition(TZvPanelDefinitionKind AKind) {
  if (!fContext || !fActualLayout) return;
  // The global definition is every user's: its right is checked here, not
  // only on the menu item (the host enforces it again when it stores).
  if (AKind == dkGlobal && !CanManage()) {
    RefuseRight(ZvDefPanelManageRight);
    return;
  }
  if (AKind == dkGlobal)
    StoreDefinition(0);
  else if (AKind == dkOnUser)
    StoreDefinition(1);
  // The kind is set before the reload below, so that LoadDefinition starts from the definition
  // just stored.
  if (AKind == dkOnUser) {
    fPanelDefinitionKind = dkOnUser;
    CheckDefinitionKindItem(1);
  } else {
    fPanelDefinitionKind = dkGlobal;
    CheckDefinitionKindItem(0);
  }
  SetVisibleOf(fPopupNonEdit, SZvDefPanelMenuFactory, true);
  SetVisibleOf(fPopupNonEdit, SZvDefPanelMenuLayoutEditor, true);
  SetVisibleOf(fPopupEdit, SZvDefPanelMenuLayoutEditor, true);
  // Edit mode ends only after StoreDefinition has turned the current arrangement into text; the
  // reload then reads that text back.
  if (fEditMode) ToggleEditMode();
  LoadDefinition();
  UpdateDefinitionMenuItems();
  ReArrangePanels();
}

UnicodeString TZvDefinablePanel::GetLayoutName(int AIndex) {
  if (AIndex < 0 || AIndex >= GetLayoutsCount()) return UnicodeString();
  IRef<IZvInputPanelLayout> layout = LayoutOf(fLayouts[AIndex]);
  return layout ? layout->GetLayoutName() : UnicodeString();
}

// Compares OIDs because the current variant and the list entry may be different objects. Returns
// -1 when the current one is not in the list.
int TZvDefinablePanel::GetActualLayoutIndex() {
  if (!fActualLayout) return -1;
  const UnicodeString oid = fActualLayout->GetOID();
  for (int i = 0; i < GetLayoutsCount(); ++i)
    if (fLayouts[i] && fLayouts[i]->GetOID() == oid) return i;
  return -1;
}

void TZvDefinablePanel::SetActualLayoutByIndex(int AIndex) {
  if (AIndex < 0 || AIndex >= GetLayoutsCount()) return;
  SetActualLayout(LayoutOf(fLayouts[AIndex]));
}

IRef<IZvInputPanelLayout> TZvDefinablePanel::FindLayoutByOID(const UnicodeString& AOID) {
  // The OID is read from the moniker, so the business object is fetched only for the match.
  for (const IRef<IZvBusinessMoniker>& m : fLayouts)
    if (m && m->GetOID() == AOID) return LayoutOf(m);
  return nullptr;
}

// Returns the number of variants after the addition. With two present, the new one gets order 2
// and the result is 3; a refusal returns 2 and adds nothing.
int TZvDefinablePanel::AddNewLayout(const UnicodeString& AName, const UnicodeString& ACondExpression) {
  IRef<IZvObjectSpace> space = SpaceOf(fContext);
  if (!space) return GetLayoutsCount();
  if (!CanManage()) {
    RefuseRight(ZvDefPanelManageRight);
    return GetLayoutsCount();
  }
  IRef<IZvInputPanelLayout> layout = Supports<IZvInputPanelLayout>(space->CreateObject(CLSID_ZvInputPanelLayout));
  layout->New();
  layout->SetLayoutOrder(GetLayoutsCount());
  layout->SetLayoutName(AName);
  layout->SetLayoutExpression(ACondExpression);
  layout->SetSiteClassID(fSiteClassID);
  layout->SetPanelName(PanelName());
  layout->Save();
  // Assigned directly and not through SetActualLayout, so no definition is loaded at this point.
  fActualLayout = layout;
  fLayouts.push_back(layout->CreateMoniker());
  // Counted before LoadLayouts replaces the list.
  const int result = GetLayoutsCount();
  LoadLayouts();
  RefreshLayoutMenus();
  return result;
}

void TZvDefinablePanel::RefreshLayoutMenus() {
  FillLayoutMenu(FindMenuItem(fPopupNonEdit, SZvDefPanelMenuLayouts), false);
  FillLayoutMenu(FindMenuItem(fPopupEdit, SZvDefPanelMenuLayouts), true);
  // Shown without a test because this runs after a variant has been added.
  SetVisibleOf(fPopupNonEdit, SZvDefPanelMenuLayoutEditor, true);
  SetVisibleOf(fPopupEdit, SZvDefPanelMenuLayoutEditor, true);
  UpdateDefinitionMenuItems();
}

void TZvDefinablePanel::EditLayouts() {
  if (!fDataSource) return;
  if (!CanManage()) {
    RefuseRight(ZvDefPanelManageRight);
    return;
  }
  IRef<IZvFormsLayoutDialog> dialog = CFxFormsLayoutDialog::CreateNew();
  if (!dialog) return;
  // The dialog starts from the stored variants, not from a list that may have aged since it was
  // loaded.
  LoadLayouts();
  UnicodeString classID;
  if (auto* data = dynamic_cast<TZvCustomObjectDataSet*>(fDataSource->DataSet()))
    classID = data->BusinessObjectCLSID();
  dialog->Prepare(fContext, classID, fLayouts, fSiteClassID, PanelName());
  IRef<IZvObjectSpace> space = SpaceOf(fContext);
  // The dialog comes back with the user's edits until the conditions pass or it is cancelled. A
  // failed save is reported and also ends the loop.
  while (dialog->ShowModal(this) == mrOk) {
    dialog->GetLayouts(fLayouts);
    if (!ValidateLayoutConditions()) continue;
    try {
      // All changed variants are saved in one transaction, so a failure in one does not leave the
      // others half stored.
      space->StartTransaction(taReadCommited);
      try {
        for (const IRef<IZvBusinessMoniker>& m : fLayouts) {
          IRef<IZvBusinessObject> object = m ? m->GetBusinessObject() : nullptr;
          if (object && object->NeedSave()) object->Save();
        }
        space->Commit();
      } catch (...) {
        ZvRollBackKeepingFailure([&] { space->RollBack(); });
        throw;
      }
    } catch (const Exception& e) {
      ZvShowSimpleMessage(Format(SZvDefPanelSaveLayoutsError, {e.Message()}), ParentFormOf());
    }
    break;
  }
  // Reached after cancelling too, where it replaces the edited list with the stored one.
  ReloadLayoutsAndDefinition();
}

// Tries each condition that is not blank on the object now shown and gathers those that throw into
// one message.
bool TZvDefinablePanel::ValidateLayoutConditions() {
  UnicodeString report;
  bool ok = true;
  for (const IRef<IZvBusinessMoniker>& m : fLayouts) {
    IRef<IZvInputPanelLayout> layout = LayoutOf(m);
    if (!layout || ZvIsBlank(layout->GetLayoutExpression())) continue;
    UnicodeString error;
    try {
      IsLayoutConditionSatisfied(layout->GetLayoutExpression(), error);
    } catch (const Exception& e) {
      // EvaluateLayoutCondition has normally filled the text already; the exception's own message
      // is the reserve.
      if (error.empty()) error = e.Message();
      report += Format(SZvDefPanelConditionError, {IntToStr(layout->GetLayoutOrder())}) + error + u"\r\n";
      ok = false;
    }
  }
  if (!report.empty()) ZvShowSimpleMessage(report, ParentFormOf());
  return ok;
}

void TZvDefinablePanel::ReloadLayoutsAndDefinition() {
  LoadLayouts();
  if (fLayouts.empty())
    fActualLayout = NewDefaultLayout();
  else
    EvaluateConditionsAndSetActual(nullptr);
  // Needed because an unchanged current variant passes through SetActualLayout without its
  // definition being read again.
  LoadDefinition();
}
