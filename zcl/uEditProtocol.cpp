#include "uEditProtocol.h"

#include "Controls.h"
#include "DB.h"
#include "StdCtrls.h"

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
