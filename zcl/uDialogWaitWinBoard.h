// A wait-window board that writes the waiting state into an existing
// dialog's caption instead of opening a window ("Dialog - caption - text");
// hiding gives the dialog its own caption back.
#pragma once

#include "Forms.h"
#include "uZvWaitWinManager.h"

class TZvDialogWaitWinBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  explicit TZvDialogWaitWinBoard(TCustomForm* AForm) : fForm(AForm) {}
  void ShowBoard(const TZvWaitItem& AItem) override;
  void UpdateBoard(const TZvWaitItem& AItem) override { ShowBoard(AItem); }
  void HideBoard() override;
  void RestoreDefaultCursor() override {}
  // Forgets the dialog.
  void Dispose() { fForm = nullptr; }

 private:
  TCustomForm* fForm;
  UnicodeString fCaption;
  bool fCaptionStored = false;
};
