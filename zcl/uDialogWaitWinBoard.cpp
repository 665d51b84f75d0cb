#include "uDialogWaitWinBoard.h"

void TZvDialogWaitWinBoard::ShowBoard(const TZvWaitItem& AItem) {
  if (!fForm) return;
  if (!fCaptionStored) {
    fCaption = fForm->Caption();
    fCaptionStored = true;
  }
  UnicodeString text = fCaption;
  if (!AItem.Caption.empty()) text = Format(u"%s - %s", {text, AItem.Caption});
  if (!AItem.Text.empty()) text = Format(u"%s - %s", {text, AItem.Text});
  fForm->SetCaption(text);
}

void TZvDialogWaitWinBoard::HideBoard() {
  if (fForm && fCaptionStored) fForm->SetCaption(fCaption);
}
