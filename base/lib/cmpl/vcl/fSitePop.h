// The windows that show a site over a caller and keep their own place:
// the modal site popup, and (in fRolForm and fRolPop) the roll windows.
// They share the placement fields, the stored large size and place, and
// the window's own wait-window board.
#pragma once

#include "fSiteCnt.h"
#include "iZCLDialogs.h"

struct IZvWaitBoard;

// Makes the window's wait board the active one (posted by SetWaitWinBoard).
inline constexpr UINT ZvMsgSiteFormSetWaitBoard = 0x442E;

class TZvPlacedSiteContainerForm : public TSiteContainerForm {
 public:
  // AConstraintsKind as ZvSetDefaultConstraints takes it.
  TZvPlacedSiteContainerForm(TComponent* AOwner, uint8_t AConstraintsKind);
  ~TZvPlacedSiteContainerForm() override;

  virtual IRef<IZvWaitBoard> CreateWaitWinBoard();
  virtual void SetWaitWinBoard();

  void LoadProperties() override;
  // The five "Large…" keys (the popup of rolls overrides both).
  void LoadingProperties(TZvParameters* AParams) override;
  void SavingProperties(TZvParameters* AParams) override;
  void Dispatch(TMessage& Message) override;

  int PlacedLeft() const { return fLeft; }
  int PlacedTop() const { return fTop; }
  int PlacedWidth() const { return fWidth; }
  int PlacedHeight() const { return fHeight; }
  int PlacedState() const { return fState; }
  bool Loading() const { return fLoading; }

 protected:
  void CreateParams(TCreateParams& AParams) override;
  virtual void FormActivate(TObject* Sender);
  virtual void FormClose(TObject* Sender, TCloseAction& Action);
  virtual void FormResize(TObject* Sender);
  void ReadPlacement();
  void Place();
  // Whether the window is the one that receives the focus with its board.
  virtual bool FocusWithBoard() { return true; }

  bool fLoading = false;
  int fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0, fState = 1;
  IRef<IZvWaitBoard> fWaitWinBoard;
  bool fWaitWinBoardExchanged = false;
  IRef<IZvWaitBoard> fOldWaitWinBoard;
};

class TSitePopupForm : public TZvPlacedSiteContainerForm, public virtual IZvModalDialogLook {
 public:
  explicit TSitePopupForm(TComponent* AOwner);
  UnicodeString GetPropertiesSection() override { return u"SitePopContainers"; }
  // Reads the window's present placement first.
  void SavingProperties(TZvParameters* AParams) override;

 protected:
  void FormShow(TObject* Sender) override;
  // A normal window not wholly on the screen is centred.
  void FormResize(TObject* Sender) override;
};
