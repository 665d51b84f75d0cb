/*
 * Asks in a modal dialog how new records enter a filled clipboard and turns the chosen radio item
 * into an update method. The initialization hooks this question and the wait window into the
 * clipboard's seams.
 */
#include "fKvorClipboardInfoDlg.h"

#include <memory>

#include "Forms.h"
#include "uFunc.h"
#include "uWaitWin.h"
#include "uZvLabel.h"
#include "uZvPanel.h"
#include "uZvRadioGroup.h"

TZvKvorClipboardInfoDlg::TZvKvorClipboardInfoDlg(TComponent* AOwner) : TModalDialog(AOwner) {
  SetName(u"ZvKvorClipboardInfoDlg");
  SetCaption(SZvKvorInfoCaption);
  SetClientSize(418, 156);
  lblMain = new TZvLabel(this);
  lblMain->SetName(u"lblMain");
  lblMain->SetParent(pnClient);
  lblMain->SetAutoSize(false);
  lblMain->SetWordWrap(true);
  lblMain->Font().SetStyle(lblMain->Font().Style() + TFontStyles{fsBold});
  lblMain->SetCaption(SZvKvorInfoText);
  lblMain->SetBounds(8, 6, pnClient->ClientWidth() - 16, 30);
  rgMain = new TZvRadioGroup(this);
  rgMain->SetName(u"rgMain");
  rgMain->SetParent(pnClient);
  rgMain->SetCaption(u"");
  // The group takes the client height less 40, leaving the top for the label, which ends at 6 + 30
  // = 36.
  rgMain->SetHeight(pnClient->ClientHeight() - 40);
  rgMain->SetAlign(alBottom);
  rgMain->Items()->Add(SZvKvorInfoReplace);
  rgMain->Items()->Add(SZvKvorInfoAppend);
  rgMain->Items()->Add(SZvKvorInfoRemove);
  rgMain->SetItemIndex(0);
}

TZvKvorClipboardUpdateMethod ZvKvorClipboardInfoDialog(TCustomForm* AParentForm) {
  std::unique_ptr<TZvKvorClipboardInfoDlg> dlg(new TZvKvorClipboardInfoDlg(Application()));
  const int result = ZvShowModal(dlg.get(), dynamic_cast<TForm*>(AParentForm));
  const int index = dlg->rgMain->ItemIndex();
  if (result != mrOk || index < 0 || index > 2) return acuUnknown;
  // Item 0 gives value 1 and item 2 gives value 3, so the items must be added in the order of the
  // enum's values.
  return static_cast<TZvKvorClipboardUpdateMethod>(index + 1);
}

void fKvorClipboardInfoDlgInitialization() {
  auto& seams = ZvKVORClipboardSeams();
  seams.AskUpdateMethod = &ZvKvorClipboardInfoDialog;
  seams.WaitStart = [](const UnicodeString& AText) { ZvWaitWinStart(Application()->Title(), AText, 0); };
  seams.WaitStop = [] { ZvWaitWinStop(100); };
}

// Resets the whole seams record, not just the three members set above.
void fKvorClipboardInfoDlgFinalization() { ZvKVORClipboardSeams() = {}; }
