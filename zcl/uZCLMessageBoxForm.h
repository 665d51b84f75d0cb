// The framework's own message box: a white message area with the type
// picture and the word-wrapped text, a bottom panel with one button per
// entry of the button set, a copy-to-clipboard button, an optional Help
// button and a button that reveals an advanced text. Built in code, sized
// and placed by its constructor, shown modally once and freed by its
// creator. While it is up, a wait window started on its thread shows in
// its caption.
#pragma once

#include <vector>

#include "Forms.h"
#include "ZRLMessageBox.h"
#include "iShowWindowsACe.h"

class TZCLPanel;
class TZCLImage;
class TZCLLabel;
class TZCLSpeedButton;
class TZCLButton;
class TGraphic;
class TZvDialogWaitWinBoard;
struct IZvWaitBoard;

// The form may show above the splash screen.
struct IZvOverSplashForm : public virtual IInterface {
  static constexpr TGUID IID{0xD7D53B06, 0xF6AF, 0x4A70, {0xA2, 0x20, 0x17, 0x23, 0x85, 0xA0, 0xAA, 0x4C}};
};

enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };

class TZCLMessageBoxForm : public TForm,
                           public virtual IZvOverSplashForm,
                           public virtual IZvShowTopMostForm,
                           public virtual IZvShowWithoutPopupForm {
 public:
  TZCLMessageBoxForm(const UnicodeString& ACaption, const UnicodeString& AText, const UnicodeString& AAdvancedText,
                     TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                     int AHelpContext);
  ~TZCLMessageBoxForm() override;
  // Construction in two steps for descendants that add controls: the
  // form's settings only; the descendant's constructor then calls Build,
  // so its own CreateControls runs.
  struct TDeferControls {};
  TZCLMessageBoxForm(TDeferControls, const UnicodeString& ACaption, const UnicodeString& AText,
                     const UnicodeString& AAdvancedText, TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault,
                     TMsgDlgParams AParams, int AHelpContext);

  bool GetTopMostForm() override { return fTopMostForm; }
  void SetTopMostForm(bool AValue) override { fTopMostForm = AValue; }
  bool GetWithoutPopupForm() override { return fWithoutPopupForm; }
  void SetWithoutPopupForm(bool AValue) override { fWithoutPopupForm = AValue; }

  // The type picture, owned by the caller.
  static TGraphic* CreateIcon(TMsgDlgType AType);
  // Captions and modal results of the buttons.
  static UnicodeString ButtonCaption(TMsgDlgBtn AButton);
  static int ButtonModalResult(TMsgDlgBtn AButton);
  static std::vector<TMsgDlgBtn> CreateButtonList(TMsgDlgButtons AButtons, TMsgDlgParams AParams);
  static UnicodeString RemoveTrailingLineBreak(const UnicodeString& AText);

  // Posts WM_ZV_SETWAITWINBOARD to itself (from OnShow).
  void SetWaitWinBoard();
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void WndProc(TMessage& Message) override;

  virtual int GetBottomPanelHeight();
  virtual void CreateControls();
  virtual void CreateDetailsButton(int AIndex);
  virtual UnicodeString GetCopyText();

  TZCLPanel* BottomPanel() const { return FBottomPanel; }
  TZCLPanel* ClientPanel() const { return FClientPanel; }
  TZCLLabel* MessageLabel() const { return FLabel; }
  TZCLImage* Image() const { return FImage; }
  TZCLSpeedButton* CopyButton() const { return FBtnCtrlC; }
  TZCLButton* HelpButton() const { return FButtonHelp; }
  const std::vector<TMsgDlgBtn>& Buttons() const { return FButtons; }
  TMsgDlgBtn DefaultButton() const { return FDefaultButton; }
  bool DisableExitButton() const { return FDisableExitButton; }
  int HelpContext() const { return FHelpContext; }
  // What a box nobody answers gives: its default button, else Escape's
  // result, else its first button.
  int UnansweredResult() const;

  // The box as the dialog script records it (caption and text as asked).
  TZvMessageBoxInfo ScriptInfo;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void Activate() override;
  // CreateControls, then LayoutForm (the second step of a deferred
  // construction).
  void Build();
  // Runs after construction and after the details are revealed.
  void LayoutForm();
  // Outside the work area of the active form's monitor: clipped to it and
  // centred in it.
  void FitToMonitor();

 private:
  void CopyClick(TObject* Sender);
  void DetailsClick(TObject* Sender);
  void HelpClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  int CaptionWidth();

  bool fWithoutPopupForm = false;
  bool fTopMostForm = false;
  TZCLPanel* FBottomPanel = nullptr;
  TZCLPanel* FClientPanel = nullptr;
  TZCLPanel* FButtonsLeftPanel = nullptr;
  TZCLImage* FImage = nullptr;
  TZCLLabel* FLabel = nullptr;
  TZCLSpeedButton* FBtnCtrlC = nullptr;
  TZCLButton* FButtonHelp = nullptr;
  TZCLButton* FDetailsButton = nullptr;
  bool FDisableExitButton = false;
  std::vector<TMsgDlgBtn> FButtons;
  TGraphic* FIcon = nullptr;
  UnicodeString FText;
  UnicodeString FAdvancedText;
  TMsgDlgBtn FDefaultButton = mbYes;
  TMsgDlgParams FParams = 0;
  int FHelpContext = 0;
  IRef<TZvDialogWaitWinBoard> fWaitWinBoard;
  IRef<IZvWaitBoard> fOldWaitWinBoard;
  bool fBoardTaken = false;
};

void uZCLMessageBoxFormInitialization();
void uZCLMessageBoxFormFinalization();
