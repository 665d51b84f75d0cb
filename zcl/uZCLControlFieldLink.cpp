/*
 * Gives a data-aware control its field link, created by Ensure when a data source or field name is
 * first set. Queries work without a link and then report nothing bound. Exit writes the record
 * through the link when RecordEditing allows it, and Dispatch serves the posted refocus and the
 * request for the link. Release unwires everything before the control is gone.
 */
#include "uZCLControlFieldLink.h"

#include "Controls.h"
#include "DB.h"
#include "WinApi.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"

namespace {
// Posted to the control: the focus comes back after the form's focus change.
constexpr UINT kFieldLinkRefocus = 0x8000 + 0x2B3;
}  // namespace

TZCLControlFieldLink::TZCLControlFieldLink(TWinControl* AControl, TEvents AEvents)
    : fControl(AControl), fEvents(std::move(AEvents)) {}

TZCLControlFieldLink::TZCLControlFieldLink(TWinControl* AControl, THandler AOnDataChange, THandler AOnUpdateData)
    : TZCLControlFieldLink(AControl, TEvents{std::move(AOnDataChange), nullptr, std::move(AOnUpdateData), nullptr}) {}

TZCLControlFieldLink::~TZCLControlFieldLink() { Release(); }

void TZCLControlFieldLink::Release() {
  if (!fLink) return;
  // Leaving the data source tells the dying control nothing.
  fLink->OnDataChange = nullptr;
  fLink->OnEditingChange = nullptr;
  fLink->OnUpdateData = nullptr;
  fLink->OnActiveChange = nullptr;
  // Must precede the next line: a link whose data source is fixed refuses to have it changed.
  fLink->SetDataSourceFixed(false);
  fLink->SetDataSource(nullptr);
  fLink.reset();
}

TZvFieldDataLink* TZCLControlFieldLink::Ensure() {
  if (!fLink) {
    fLink = std::make_unique<TZvFieldDataLink>();
    fLink->SetControl(fControl);
    // The handlers are copied and fEvents keeps its own, so a link made again after Release is
    // wired the same way.
    if (fEvents.DataChange) fLink->OnDataChange = fEvents.DataChange;
    if (fEvents.EditingChange) fLink->OnEditingChange = fEvents.EditingChange;
    if (fEvents.UpdateData) fLink->OnUpdateData = fEvents.UpdateData;
    if (fEvents.ActiveChange) fLink->OnActiveChange = fEvents.ActiveChange;
  }
  return fLink.get();
}

TDataSource* TZCLControlFieldLink::DataSource() const { return fLink ? fLink->DataSource() : nullptr; }

void TZCLControlFieldLink::SetDataSource(TDataSource* AValue) {
  Ensure();
  // The old source must stop notifying this control before the new one is watched.
  if (TDataSource* old = fLink->DataSource()) old->RemoveFreeNotification(fControl);
  fLink->SetDataSource(AValue);
  if (AValue) AValue->FreeNotification(fControl);
}

UnicodeString TZCLControlFieldLink::DataField() const { return fLink ? fLink->FieldName() : UnicodeString(); }
void TZCLControlFieldLink::SetDataField(const UnicodeString& AValue) { Ensure()->SetFieldName(AValue); }

void TZCLControlFieldLink::Notification(TComponent* AComponent, TOperation Operation) {
  // Clearing the source here keeps the link from pointing at a component that is being destroyed.
  if (Operation == opRemove && fLink && AComponent == fLink->DataSource()) SetDataSource(nullptr);
}

bool TZCLControlFieldLink::Active() const { return TComponentHelper::DBAwareIsActive(fControl, fLink.get()); }
TField* TZCLControlFieldLink::Field() const { return Active() ? fLink->Field() : nullptr; }
bool TZCLControlFieldLink::Accessible() const {
  return TComponentHelper::DataProtectionAccessible(fControl, fLink.get());
}
bool TZCLControlFieldLink::GetEnabled() const { return TComponentHelper::DBAwareGetEnabled(fControl, fLink.get()); }
void TZCLControlFieldLink::SetEnabled(bool AValue) {
  TComponentHelper::DBAwareSetEnabled(fControl, fLink.get(), AValue);
}

bool TZCLControlFieldLink::RecordEditing(bool AReadOnly) const {
  // Active comes first because it also covers a link not made yet, which the following call would
  // dereference.
  if (!Active() || !fLink->DataSet() || AReadOnly) return false;
  const TDataSetState state = fLink->DataSet()->State();
  return state == dsEdit || state == dsInsert || state == dsSetKey;
}

// The caller's AOnFailure runs before the exception goes on, while the focus change is still under
// way.
void TZCLControlFieldLink::Exit(bool AReadOnly, const std::function<void()>& AOnFailure) {
  if (!RecordEditing(AReadOnly)) return;
  try {
    fLink->UpdateRecord();
  } catch (...) {
    AOnFailure();
    throw;
  }
}

void TZCLControlFieldLink::Exit(bool AReadOnly) {
  if (!RecordEditing(AReadOnly)) return;
  try {
    fLink->UpdateRecord();
  } catch (const EAbort&) {
  } catch (...) {
    if (fControl->CanFocus() && fControl->HandleAllocated()) PostMessageW(fControl->Handle(), kFieldLinkRefocus, 0, 0);
    throw;
  }
}

bool TZCLControlFieldLink::Dispatch(TMessage& Message) {
  if (Message.Msg == kFieldLinkRefocus) {
    // Asked again, as the control may have been disabled or hidden since the message was posted.
    if (fControl->CanFocus()) fControl->SetFocus();
    return true;
  }
  if (Message.Msg == CM_GETDATALINK) {
    // An inactive link is answered with 0, yet the message counts as handled.
    Message.Result = Active() ? reinterpret_cast<LRESULT>(fLink.get()) : 0;
    return true;
  }
  return false;
}
