#include "uEditProtocol.h"

#include "Controls.h"
#include "DB.h"
#include "StdCtrls.h"
#include "uDataSetLinks.h"

bool ZvIsEditOperation(UINT AMsg) {
  return AMsg == WM_CUT || AMsg == WM_PASTE || AMsg == WM_CLEAR || AMsg == WM_UNDO;
}

void ZvRunEditOperation(const TZvEditOperationRun& ARun, const UnicodeString& ASaved) {
  try {
    if (!ARun.Bound) {
      if (ARun.Operation) ARun.Operation();
      if (ARun.AfterUnbound) ARun.AfterUnbound();
    } else if (ARun.Link && ARun.Link->Edit()) {
      if (ARun.Operation) ARun.Operation();
      if (ARun.After) ARun.After();
    }
    // A link refusing edit mode without raising drops the operation.
  } catch (const std::exception&) {
    ARun.RestoreText(ASaved);
    if (ARun.SelectAll) ARun.SelectAll();
    if (ARun.Control && ARun.Control->CanFocus()) ARun.Control->SetFocus();
    if (ARun.Failed) ARun.Failed();
  }
}

TZvFieldDataLink* ZvTextControlLink(TComponent* AControl, std::unique_ptr<TZvFieldDataLink>& ALink,
                                    TZvTextLinkEvent ADataChange, TZvTextLinkEvent AEditingChange,
                                    TZvTextLinkEvent AUpdateData) {
  if (!ALink) {
    ALink = std::make_unique<TZvFieldDataLink>();
    ALink->SetControl(AControl);
    ALink->OnDataChange = std::move(ADataChange);
    ALink->OnEditingChange = std::move(AEditingChange);
    ALink->OnUpdateData = std::move(AUpdateData);
  }
  return ALink.get();
}

void ZvSetTextControlSource(TComponent* AControl, TZvFieldDataLink* ALink, TDataSource* ASource) {
  if (TDataSource* old = ALink->DataSource()) old->RemoveFreeNotification(AControl);
  ALink->SetDataSource(ASource);
  if (ASource) ASource->FreeNotification(AControl);
}

void ZvReleaseTextControlLink(TZvFieldDataLink* ALink) {
  if (!ALink) return;
  ALink->OnDataChange = nullptr;
  ALink->OnEditingChange = nullptr;
  ALink->OnUpdateData = nullptr;
  ALink->SetDataSourceFixed(false);
  ALink->SetDataSource(nullptr);
}

void ZvTextControlExit(TFieldDataLink* ALink, bool ABound, bool AReadOnly, const std::function<void()>& ARefocus) {
  if (!ABound || !ALink->DataSet() || AReadOnly) return;
  const TDataSetState state = ALink->DataSet()->State();
  if (state != dsEdit && state != dsInsert && state != dsSetKey) return;
  try {
    ALink->UpdateRecord();
  } catch (...) {
    ARefocus();
    throw;
  }
}
