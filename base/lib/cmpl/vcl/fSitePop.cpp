/*
 * Gives a site window a remembered place and its own wait board. Stored size, position and state
 * are loaded into fields, applied when the popup is shown, refreshed from the window on resize and
 * written back on save. While fLoading is set the resize handlers do nothing, so loaded values
 * survive until the popup has been placed. The board is swapped in through a posted message; the
 * previous one is kept and put back on close or, if the form's own is still active, on
 * destruction.
 */
#include "fSitePop.h"

#include "WinApi.h"
#include "iShowWindowsACe.h"
#include "uCtlFunc.h"
#include "uDialogWaitWinBoard.h"
#include "uFunc.h"
#include "uParams.h"
#include "uWaitWin.h"
#include "uZvWaitWinManager.h"

TZvPlacedSiteContainerForm::TZvPlacedSiteContainerForm(TComponent* AOwner, uint8_t AConstraintsKind)
    : TSiteContainerForm(AOwner) {
  SetPosition(poDesigned);
  ZvSetDefaultConstraints(&Constraints(), AConstraintsKind);
  OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  // Called from the constructor, so this class's version runs even if a derived class overrides
  // CreateWaitWinBoard.
  fWaitWinBoard = CreateWaitWinBoard();
}

TZvPlacedSiteContainerForm::~TZvPlacedSiteContainerForm() {
  ReleaseContainer();
  OnActivate = nullptr;
  OnClose = nullptr;
  OnResize = nullptr;
  // The board goes at once: the manager must not show into a dead window.
  if (ZvWaitWinManager().Board().get() == fWaitWinBoard.get())
    ZvWaitWinSetBoard(fWaitWinBoardExchanged ? fOldWaitWinBoard : nullptr);
  fWaitWinBoard = nullptr;
  fOldWaitWinBoard = nullptr;
}

IRef<IZvWaitBoard> TZvPlacedSiteContainerForm::CreateWaitWinBoard() {
  return IRef<IZvWaitBoard>(MakeObj<TZvDialogWaitWinBoard>(this));
}

void TZvPlacedSiteContainerForm::SetWaitWinBoard() {
  // Posted rather than sent, so Dispatch changes the board from the message loop and not inside
  // FormShow.
  PostMessageW(Handle(), ZvMsgSiteFormSetWaitBoard, 0, 0);
}

void TZvPlacedSiteContainerForm::CreateParams(TCreateParams& AParams) {
  TSiteContainerForm::CreateParams(AParams);
  CFxShowWindows::CreateModalFormParams(this, AParams);
}

void TZvPlacedSiteContainerForm::LoadProperties() {
  fLoading = true;
  TSiteContainerForm::LoadProperties();
}

void TZvPlacedSiteContainerForm::LoadingProperties(TZvParameters* AParams) {
  fWidth = AParams->ParamAsInteger(u"LargeWidth", 600);
  fHeight = AParams->ParamAsInteger(u"LargeHeight", 400);
  // Size is read before place because the centred defaults use it: with nothing stored on a 1920
  // by 1080 screen, left is (1920 - 600) / 2 = 660 and top is (1080 - 400) / 2 = 340.
  fLeft = AParams->ParamAsInteger(u"LargeLeft", (Screen()->Width() - fWidth) / 2);
  fTop = AParams->ParamAsInteger(u"LargeTop", (Screen()->Height() - fHeight) / 2);
  fState = AParams->ParamAsInteger(u"LargeState", 1);
}

void TZvPlacedSiteContainerForm::SavingProperties(TZvParameters* AParams) {
  AParams->GetOrCreateParam(dtInteger, u"LargeWidth")->SetAsInteger(fWidth);
  AParams->GetOrCreateParam(dtInteger, u"LargeHeight")->SetAsInteger(fHeight);
  AParams->GetOrCreateParam(dtInteger, u"LargeLeft")->SetAsInteger(fLeft);
  AParams->GetOrCreateParam(dtInteger, u"LargeTop")->SetAsInteger(fTop);
  AParams->GetOrCreateParam(dtInteger, u"LargeState")->SetAsInteger(fState);
}

void TZvPlacedSiteContainerForm::ReadPlacement() {
  // Top comes before left in this call and in ZvSetForm.
  ZvGetForm(this, fTop, fLeft, fWidth, fHeight, fState);
  // The window's own state wins over the last one it was placed with.
  if (WindowState() == wsMaximized) fState = 3;
  if (WindowState() == wsMinimized) fState = 2;
}

void TZvPlacedSiteContainerForm::Place() { ZvSetForm(this, fTop, fLeft, fWidth, fHeight, fState); }

void TZvPlacedSiteContainerForm::FormActivate(TObject*) {
  if (fWaitWinBoardExchanged) ZvWaitWinSetBoard(fWaitWinBoard);
}

void TZvPlacedSiteContainerForm::FormClose(TObject*, TCloseAction&) {
  // fWaitWinBoardExchanged stays true, so activating the form again puts its own board back.
  if (fWaitWinBoardExchanged) ZvWaitWinSetBoard(fOldWaitWinBoard);
}

void TZvPlacedSiteContainerForm::FormResize(TObject*) {
  if (fLoading) return;
  ReadPlacement();
}

void TZvPlacedSiteContainerForm::Dispatch(TMessage& Message) {
  if (Message.Msg != ZvMsgSiteFormSetWaitBoard) return TSiteContainerForm::Dispatch(Message);
  if (!fWaitWinBoardExchanged) {
    // Saved only once: a second message would otherwise record this form's own board as the old
    // one.
    fOldWaitWinBoard = ZvWaitWinManager().Board();
    fWaitWinBoardExchanged = true;
  }
  ZvWaitWinSetBoard(fWaitWinBoard);
  if (FocusWithBoard()) SetFocus();
}

TSitePopupForm::TSitePopupForm(TComponent* AOwner) : TZvPlacedSiteContainerForm(AOwner, 0) {
  SetName(u"SitePopupForm");
  SetCaption(u"SitePopupForm");
}

void TSitePopupForm::SavingProperties(TZvParameters* AParams) {
  // Moving a window without resizing it raises no OnResize, so the fields may be out of date here.
  ReadPlacement();
  TZvPlacedSiteContainerForm::SavingProperties(AParams);
}

void TSitePopupForm::FormShow(TObject* Sender) {
  // After LoadProperties fLoading is still true here, so resizes caused by Place cannot overwrite
  // or recentre the loaded placement.
  Place();
  TZvPlacedSiteContainerForm::FormShow(Sender);
  fLoading = false;
  SetWaitWinBoard();
}

void TSitePopupForm::FormResize(TObject* Sender) {
  if (fLoading) return;
  ReadPlacement();
  const int screenWidth = Screen()->Width(), screenHeight = Screen()->Height();
  // Wholly on one monitor is on the screen: a window the user moved to a
  // second monitor stays there instead of being pulled back to the first.
  const TRect placed{fLeft, fTop, fLeft + fWidth, fTop + fHeight};
  bool onScreen = false;
  for (int i = 0; i < Screen()->MonitorCount() && !onScreen; ++i) {
    const TRect& monitor = Screen()->Monitors(i)->BoundsRect;
    onScreen = placed.Left >= monitor.Left && placed.Top >= monitor.Top && placed.Right <= monitor.Right &&
               placed.Bottom <= monitor.Bottom;
  }
  // Only a normal window is moved. On a single 1920-wide monitor, left 1800 and width 600 end at
  // 2400, so left becomes 660; a window lying across two monitors is centred too.
  if (fState == 1 && !onScreen) {
    fTop = (screenHeight - fHeight) / 2;
    fLeft = (screenWidth - fWidth) / 2;
    Place();
  }
}
