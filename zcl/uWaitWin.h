// The wait-window routines long operations call, and the two boards of
// this layer: the empty board and the board that writes into a label and
// a progress bar of an existing form. The manager itself (one per thread)
// is the core layer's.
#pragma once

#include "ComCtrls.h"
#include "StdCtrls.h"
#include "uZvWaitWinManager.h"

// Shows nothing.
class TZvNullWaitWinBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  void ShowBoard(const TZvWaitItem&) override {}
  void UpdateBoard(const TZvWaitItem&) override {}
  void HideBoard() override {}
  void RestoreDefaultCursor() override {}
};

// Writes the item's text into the label and its progress into the bar
// (either may be nil); neither is owned. Dispose forgets both.
class TZvEmbeddedWaitWinBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  TZvEmbeddedWaitWinBoard(TCustomLabel* ALabel, TProgressBar* AProgress) : fLabel(ALabel), fProgress(AProgress) {}
  void ShowBoard(const TZvWaitItem& AItem) override;
  void UpdateBoard(const TZvWaitItem& AItem) override { ShowBoard(AItem); }
  // Clears the label and empties the bar, repainting both.
  void HideBoard() override;
  void RestoreDefaultCursor() override {}
  void Dispose() {
    fLabel = nullptr;
    fProgress = nullptr;
  }

 private:
  TCustomLabel* fLabel;
  TProgressBar* fProgress;
};

// The calling thread's shared empty board.
IRef<IZvWaitBoard> ZvNullWaitWinBoard();
void ZvWaitWinSetBoard(const IRef<IZvWaitBoard>& ABoard);
// Without progress.
void ZvWaitWinStart(const UnicodeString& ACaption, const UnicodeString& AText, uint32_t ATimeOut);
void ZvWaitWinStartProgress(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax,
                            uint32_t ATimeOut);
void ZvWaitWinStop(uint32_t ATimeOut);
void ZvWaitWinBreak();
void ZvWaitWinUnBreak();
// Runs what is due now: a delayed show or hide, a pending board update.
void ZvWaitWinUpdate();
void ZvWaitWinChangeText(const UnicodeString& AText);
bool ZvWaitWinStepIt();

// The managers read the window layer's clock from here on.
void uWaitWinInitialization();
void uWaitWinFinalization();
