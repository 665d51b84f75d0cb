#include "rDynOrderBy.h"

#include "TypInfo.h"
#include "iOrderByDialog.h"
#include "uZvButton.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

TZvDynOrderByFrame::TZvDynOrderByFrame(TComponent* AOwner) : TZvDynButtonFrame(AOwner) {
  SetBounds(0, 0, 180, Height());
  lblInfo = new TZvLabel(this);
  lblInfo->SetName(u"lblInfo");
  lblInfo->SetParent(pnAll);
  lblInfo->SetAutoSize(false);
  lblInfo->SetBounds(31, 4, 128, 13);
  lblInfo->SetAnchors({akLeft, akTop, akRight});
}

void TZvDynOrderByFrame::SetDynamicSql(const IRef<IZvDynamicSQL>& AValue) {
  TZvDynButtonFrame::SetDynamicSql(AValue);
  CorrectInfoText();
}

void TZvDynOrderByFrame::CorrectInfoText() {
  lblInfo->SetCaption(fDynSql ? fDynSql->GetOrderByDisplayText() : UnicodeString());
}

void TZvDynOrderByFrame::DoButtonClick() {
  // Where the program offers no order-by dialog the user is told so.
  IRef<IZvOrderByDialog> dialog = CFxOrderByDialog::Service();
  if (!dialog) {
    CFxOrderByDialog::TellUnavailable(GetParentForm(btnButton));
    return;
  }
  dialog->Execute(fDynSql, GetParentForm(btnButton), btnButton, nullptr, u"");
  // The dialog may have changed the ordering even when it was not confirmed.
  CorrectInfoText();
}

void rDynOrderByInitialization() {
  TZvClassBuilder<TZvDynOrderByFrame>(u"TZvDynOrderByFrame", ZvClassInfo<TZvDynButtonFrame>()).Owned();
}

void rDynOrderByFinalization() {}
