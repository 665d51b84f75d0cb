// The wait window users see: a small tool window of its own with the
// application's picture, the wait text and a progress bar shown only for
// items with a maximum. The board makes the form on its first show and
// frees it on hide, so every waiting period gets a new one.
#pragma once

#include "Forms.h"
#include "uZvWaitWinManager.h"

class TZCLImage;
class TZCLLabel;
class TZCLProgressBar;
class TZvFormWaitWinBoard;
class TIcon;

class TWaitWinForm : public TForm {
 public:
  explicit TWaitWinForm(TComponent* AOwner);
  ~TWaitWinForm() override;
  // Takes every waiting message of the form's own window off the queue;
  // paint messages are handled, others (input while the thread is busy)
  // dropped.
  void ProcessMessages();
  void WndProc(TMessage& Message) override;

  TZCLImage* img = nullptr;
  TZCLLabel* lblText = nullptr;
  TZCLProgressBar* barProgress = nullptr;
  // The board that owns the form (told when the form goes).
  TZvFormWaitWinBoard* fBoard = nullptr;

 private:
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};

class TZvFormWaitWinBoard : public TInterfacedObject, public virtual IZvWaitBoard {
 public:
  ~TZvFormWaitWinBoard() override { Dispose(); }
  void ShowBoard(const TZvWaitItem& AItem) override;
  void UpdateBoard(const TZvWaitItem& AItem) override { ShowBoard(AItem); }
  void HideBoard() override;
  void RestoreDefaultCursor() override {}
  // Frees the form in any case.
  void Dispose();
  void SetForm(TWaitWinForm* AForm) { fForm = AForm; }
  TWaitWinForm* Form() const { return fForm; }
  // How many times a show repainted the form (for the no-change rule).
  int Refreshes() const { return fRefreshes; }

 private:
  void Detach();
  TWaitWinForm* fForm = nullptr;
  int fRefreshes = 0;
};

// The application's icon (our own artwork: a blue disc with a white ring on
// a transparent ground, 32 x 32), owned by the caller.
TIcon* ZvNewApplicationIcon();

// The form board of this unit, the main thread's default board from unit
// start to unit end; nullptr outside.
IRef<TZvFormWaitWinBoard> ZvFormWaitWinBoard();

// Traces of the wait form ("WaitWinForm.FormCreate: 5", ...).
std::vector<std::string> ZvWaitWinFormTrace();
void ZvClearWaitWinFormTrace();

// Makes one form board the calling (main) thread's default board; the end
// gives the thread no explicit and no default board and disposes it.
void fWaitWinInitialization();
void fWaitWinFinalization();
