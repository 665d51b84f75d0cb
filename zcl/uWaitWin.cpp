/*
 * Forwards the wait-window calls of long operations to the manager, and shows its items in
 * controls of an existing form. The tick source is set for the manager class as a whole, by the
 * initialization, and taken away again by the finalization.
 */
#include "uWaitWin.h"

#include "Clock.h"

void TZvEmbeddedWaitWinBoard::ShowBoard(const TZvWaitItem& AItem) {
  // An unchanged text is not painted again. Update paints at once, without waiting for the message
  // loop.
  if (fLabel && fLabel->Caption() != AItem.Text) {
    fLabel->SetCaption(AItem.Text);
    fLabel->Update();
  }
  // A negative Max, such as the -1 of ZvWaitWinStart, means no progress, and the bar stays as it
  // is. Max goes first so that the new position is not limited by the old range.
  if (fProgress && AItem.Max >= 0) {
    fProgress->SetMax(AItem.Max);
    fProgress->SetPosition(AItem.Position);
    fProgress->Update();
  }
}

void TZvEmbeddedWaitWinBoard::HideBoard() {
  if (fLabel) {
    fLabel->SetCaption(u"");
    fLabel->Update();
  }
  if (fProgress) {
    fProgress->SetPosition(0);
    fProgress->Update();
  }
}

IRef<IZvWaitBoard> ZvNullWaitWinBoard() {
  thread_local IRef<IZvWaitBoard> board;
  if (!board) board = IRef<IZvWaitBoard>(MakeObj<TZvNullWaitWinBoard>());
  return board;
}

void ZvWaitWinSetBoard(const IRef<IZvWaitBoard>& ABoard) { ZvWaitWinManager().SetBoard(ABoard); }
void ZvWaitWinStart(const UnicodeString& ACaption, const UnicodeString& AText, uint32_t ATimeOut) {
  ZvWaitWinManager().Start(ACaption, AText, -1, ATimeOut);
}
void ZvWaitWinStartProgress(const UnicodeString& ACaption, const UnicodeString& AText, int32_t AMax,
                            uint32_t ATimeOut) {
  ZvWaitWinManager().Start(ACaption, AText, AMax, ATimeOut);
}
void ZvWaitWinStop(uint32_t ATimeOut) { ZvWaitWinManager().Stop(ATimeOut); }
void ZvWaitWinBreak() { ZvWaitWinManager().Break(); }
void ZvWaitWinUnBreak() { ZvWaitWinManager().UnBreak(); }
void ZvWaitWinUpdate() { ZvWaitWinManager().Tick(); }
void ZvWaitWinChangeText(const UnicodeString& AText) { ZvWaitWinManager().SetText(AText); }
bool ZvWaitWinStepIt() { return ZvWaitWinManager().StepIt(); }

void uWaitWinInitialization() { TZvWaitWinManager::SetTickSource(&PlatformTickCount64); }
void uWaitWinFinalization() { TZvWaitWinManager::SetTickSource(nullptr); }
