// The definable panel's data: its main data source with the change hook,
// its own data set for user fields kept on the main data set's object by a
// join, activation, focusing, the read-only hand-down, the source names of
// its items and the warnings shown to developers.
#include "Forms.h"
#include "uCoreFunc.h"
#include "StringList.h"
#include "TypInfo.h"
#include "iObjectSpaces.h"
#include "uCustomObjectDataSet.h"
#include "uFunc.h"
#include "uHelperTWinControl.h"
#include "uMovablePanels.h"
#include "uMovablePanels2.h"
#include "uObjectDataSet.h"
#include "uVclDBGrids.h"

namespace {

// Ties the panel to its host's data source and runs a second data set beside the host's.
// SetDataSource chains the panel's handler in front of the source's own, and Notification undoes
// that when the source goes away. CreateOwnDataSet joins the second set to the main one on first
// need; Activate and Deactivate then open and close the pair, with fActivated remembering the
// state for a set created later. The rest serves the items: focus, read-only state, and the names
// shown for them, where grids are recognised by class.
bool IsGrid(TControl* AControl) {
  if (dynamic_cast<TZVclCustomDBGrid*>(AControl)) return true;
  // The two classes are looked up by registered name on the first call and the results kept; a
  // class that was not found is skipped in the test below.
  static const TZvClassRef grid = ZvFindClassInfoByName(u"TZvDBGrid");
  static const TZvClassRef multi = ZvFindClassInfoByName(u"TZvMultiGrid");
  TZvClassRef info = ZvClassInfoOf(AControl);
  return info && ((grid && info->InheritsFrom(grid)) || (multi && info->InheritsFrom(multi)));
}

}  // namespace

// Accepts null, which only detaches. Removal of the free notification comes first because the old
// pointer is lost once fDataSource is overwritten.
void TZvDefinablePanel::SetDataSource(TDataSource* AValue) {
  if (fDataSource) fDataSource->RemoveFreeNotification(this);
  // The replaced source gets its own handler back while it still has the
  // panel's: else it would call a panel that may be gone.
  if (fHookedDataSource && fHookedDataSource != AValue) {
    fHookedDataSource->OnDataChange = fOriginalOnDataChange;
    fHookedDataSource = nullptr;
    fOriginalOnDataChange = nullptr;
  }
  fDataSource = AValue;
  if (!AValue) return;
  AValue->FreeNotification(this);
  // Hooking the same source twice would store the panel's own handler as the original, and
  // DataSourceDataChange would then call itself without end.
  if (fHookedDataSource == AValue) return;
  fOriginalOnDataChange = AValue->OnDataChange;
  // The handler holds a bare pointer to the panel, so it has to be taken off the source before the
  // panel is destroyed.
  AValue->OnDataChange = [this](TDataSource* S, TField* F) { DataSourceDataChange(S, F); };
  fHookedDataSource = AValue;
}

void TZvDefinablePanel::Notification(TComponent* AComponent, TOperation Operation) {
  TZvScrollBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The null test keeps a null component from matching a field that is itself unset.
  if (AComponent && AComponent == fDataSource) {
    fDataSource->OnDataChange = fOriginalOnDataChange;
    fHookedDataSource = nullptr;
    fOriginalOnDataChange = nullptr;
    fDataSource = nullptr;
    // The join hangs on the data set reached through this source, so it is released too. Clearing
    // the field also keeps the next block from releasing it a second time.
    if (fEventedDataSet) {
      ReleaseEventedDataSet();
      fEventedDataSet = nullptr;
    }
  }
  if (AComponent && AComponent == fEventedDataSet) {
    ReleaseEventedDataSet();
    fEventedDataSet = nullptr;
  }
  if (AComponent && AComponent == fUserDataSource) fUserDataSource = nullptr;
}

// A source assigned by the host wins over the panel's own; the result is null while neither
// exists.
TDataSource* TZvDefinablePanel::UserDataSource() const { return fUserDataSource ? fUserDataSource : fOwnDataSource; }

IRef<IZvObjectSpace> TZvDefinablePanel::OnGetObjectSpace(TObject*) {
  return fContext ? Supports<IZvObjectSpace>(fContext->GetObjectSpace()) : nullptr;
}

// Can be called repeatedly: it returns at once when the set exists, and does nothing for a main
// data set that is not an object data set.
void TZvDefinablePanel::CreateOwnDataSet() {
  if (fOwnDataSet || !fDataSource) return;
  auto* main = dynamic_cast<TZvCustomObjectDataSet*>(fDataSource->DataSet());
  if (!main) return;
  fOwnDataSet = new TZvObjectDataSet(this);
  fOwnDataSet->SetBusinessObjectCLSID(main->BusinessObjectCLSID());
  fOwnDataSet->SetOnGetObjectSpace([this](TObject* S) { return OnGetObjectSpace(S); });
  fOwnDataSet->SetForcedFieldUpdates(true);
  // The own set works on the main set's object, so deleting, saving, refreshing and validating are
  // switched off here and left to the main set.
  fOwnDataSet->SetOptions(ZvDataDataSetOptions({doNoDelete, doNoSave, doNoRefresh, doNoValidate, doNoValidateDelete,
                                                doNoSoftValidate, doNoSoftDelete}));
  fOwnDataSource = new TDataSource(this);
  fOwnDataSource->SetDataSet(fOwnDataSet);
  fEventedDataSet = main;
  // Without this request Notification would not be told that the main set is being destroyed, and
  // fEventedDataSet would dangle.
  main->FreeNotification(this);
  fDatasetJoin->Connect(main, fOwnDataSet, UnicodeString());
  // Activate may have run before this set existed; the join then has to be activated here.
  if (fActivated) fDatasetJoin->Activate();
}

// Leaves fEventedDataSet set; both places that call it clear the field right after.
void TZvDefinablePanel::ReleaseEventedDataSet() {
  if (!fEventedDataSet) return;
  fDatasetJoin->Disconnect();
  fEventedDataSet->RemoveFreeNotification(this);
}

void TZvDefinablePanel::Activate() {
  if (fOwnDataSet) {
    // The ID field is added only to a set without fields, so a second activation does not add
    // another.
    if (fOwnDataSet->FieldCount() == 0) {
      auto* id = new TWideStringField(fOwnDataSet);
      id->SetFieldName(u"ID");
      id->SetSize(10);
      id->SetReadOnly(true);
      id->SetDataSet(fOwnDataSet);
    }
    fDatasetJoin->Activate();
    if (!fOwnDataSet->Active()) fOwnDataSet->Open();
  }
  // Set even without an own data set, because CreateOwnDataSet reads it later.
  fActivated = true;
}

void TZvDefinablePanel::Deactivate() {
  // Closing comes before the join is deactivated, the reverse of the order in Activate.
  if (fOwnDataSet) fOwnDataSet->Close();
  fDatasetJoin->Deactivate();
  fActivated = false;
}

void TZvDefinablePanel::FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) {
  // AFocused is both input and output: once some other receiver has taken the focus, the request
  // is left alone.
  if (AFocused || !ADataSource) return;
  // A different source over the same data set also counts as the panel's.
  const bool ours = ADataSource == fDataSource ||
                    (fDataSource && fDataSource->DataSet() && ADataSource->DataSet() == fDataSource->DataSet());
  if (!ours) return;
  if (fOwnDataSet) AFocused = fOwnDataSet->FocusControl(AFieldName);
}

void TZvDefinablePanel::SetFocusToFirstControl() {
  TZvComponentsBackGroundPanel* first = nullptr;
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    if (item->GetHiddenByProgram() || item->GetReadOnlyByProgram() || dynamic_cast<TZvLabelMovablePanel*>(item))
      continue;
    // The strict comparison keeps the earlier item on a tie: for tab orders 4, 2, 2 the second
    // item gets the focus.
    if (!first || item->TabOrder() < first->TabOrder()) first = item;
  }
  // The focus is tried only once the pages that hold the item could be brought to the front.
  if (first && TWinControlHelper::ActivateParentPages(first)) TWinControlHelper::TrySetFocus(first);
}

void TZvDefinablePanel::SetReadOnlyByProgram(bool AValue) {
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) item->SetReadOnlyByProgram(AValue);
}

// Section headings and code edits answer directly; for other items the names of the direct
// children are joined, so children bound to Code and Name give "Code, Name". A control that cannot
// hold children gives an empty string.
UnicodeString TZvDefinablePanel::GetSourceName(TControl* AControl) {
  if (dynamic_cast<TZvLabelMovablePanel*>(AControl)) return SZvDefPanelSectionHeading;
  if (auto* code = dynamic_cast<TZvCodeEditMovablePanel*>(AControl)) return code->InCodeEdit_DataFieldCode();
  auto* owner = dynamic_cast<TWinControl*>(AControl);
  if (!owner) return UnicodeString();
  UnicodeString result;
  for (int i = 0; i < owner->ControlCount(); ++i) {
    TControl* child = owner->Controls(i);
    UnicodeString value;
    TZvClassRef info = ZvClassInfoOf(child);
    // The field name is read through property information, so child classes need no common base
    // for it.
    if (const TZvPropInfo* p = info ? info->FindProp(u"DataField") : nullptr; p && p->GetValue)
      value = p->GetValue(child).AsString();
    // A grid without a field name of its own is named after its data set instead.
    if (ZvIsBlank(value) && IsGrid(child)) {
      TDataSource* source = nullptr;
      if (auto* grid = dynamic_cast<TZVclCustomDBGrid*>(child))
        source = grid->DataSource();
      else if (info && info->FindProp(u"DataSource"))
        source = dynamic_cast<TDataSource*>(ZvGetObjectProp(child, u"DataSource"));
      if (source && source->DataSet()) value = u"Grid " + source->DataSet()->Name();
    }
    if (ZvIsBlank(value)) continue;
    if (!result.empty()) result += u", ";
    result += value;
  }
  return result;
}

void TZvDefinablePanel::CheckDeveloperSettings() {
  if (!ZvIsDeveloper(GetAppContext())) return;
  const UnicodeString p = PanelName();
  UnicodeString lines;
  const bool rowData = fDataSource && (SameText(fDataSource->Name(), u"dsDetail") || SameText(fDataSource->Name(), u"dsData"));
  if (!fDataSource) lines += u"Variantní panel " + p + u" nemá nastaven DataSource !\r\n";
  if (fDataSource && !rowData && fUserDataSource && !ZvIsBlank(fUserDataSource->Name()))
    lines += u"Variantní panel " + p +
             u" je napojen na některý z řádkových datasetů a přitom má vyplněn UserDataSource. Měl by být nevyplněn.\r\n";
  if (rowData && !UserDataSource())
    lines += u"Variantní panel " + p + u" nemá přiřazen UserDataSource, přestože je napojen na hlavní DataSet situ.\r\n";
  for (TZvComponentsBackGroundPanel* item : ItemPanels()) {
    const UnicodeString name = item->Name();
    // The first test means "starts with Zv": ZvEditMovablePanel1 is reported, while
    // pnlZvMovablePanel is not.
    if (name.rfind(u"Zv", 0) == 0 && name.find(u"MovablePanel") != UnicodeString::npos)
      lines += u"Variantní panel: " + p + u" komponenta: " + name + u" má zřejmě nepřepsaný defaultní název (Name)\r\n";
  }
  // The findings are gathered and shown in one message.
  if (!lines.empty()) ZvShowSimpleMessage(SZvDefPanelDeveloperWarning + lines, ParentFormOf());
}
