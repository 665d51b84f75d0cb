// The page wizard: a button panel that turns a page control into a
// step-by-step wizard. It hides the page tabs, shows one page at a time,
// keeps the path of visited pages for Back, and drives First, Back,
// Next/Finish and Cancel/Close through sixteen button states. The title
// panel above the pages shows the active page's title, description and an
// image.
#pragma once

#include <vector>

#include "ComCtrls.h"
#include "uZCLButton.h"
#include "uZCLImage.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"

// The values index kStates, so their order and that of its rows must change together. A new state
// also needs a place in FocusButtonForState and, if it should draw the focus to Cancel whenever it
// is applied, in CancelTakesFocus.
enum TZCLWizardState {
  wsAllEnabled, wsBackDisabled, wsNextDisabled, wsFinish, wsClose, wsFinishAndBackDisabled, wsAllDisabled,
  wsBackAndNextDisabled, wsAllEnabledClose, wsNextDisabledClose, wsFirstDisabled, wsFinishAndFirstDisabled,
  wsFinishAndFirstEnabled, wsBackDisabledClose, wsFirstBackCloseEnabled, wsFirstAndCloseEnabled
};

using TZCLWizardPageEvent = std::function<void(TObject* Sender, int APageIndex)>;
using TZCLWizardVerifyPageEvent = std::function<void(TObject* Sender, int APageIndex, bool& AOK)>;
using TZCLWizardGetPageEvent = std::function<void(TObject* Sender, int AOldPageIndex, int& APageIndex)>;
using TZCLWizardUpdateButtonsEvent = std::function<void(TObject* Sender, TZCLWizardState& AState)>;
using TZCLWizardBeforePushEvent = std::function<void(TObject* Sender, int APageIndex, bool& APush)>;
using TZCLWizardGetPageTitleEvent =
    std::function<void(TObject* Sender, int APageIndex, UnicodeString& ACaption, UnicodeString& ADescription)>;
using TZCLWizardEditingQueryEvent = std::function<void(TObject* Sender, bool& AIsEditing)>;

// Serves both as the initial question of each wizard and as the text IsCancelMessageStored
// compares with.
inline constexpr const char16_t* SZCLWizardCancelMessage = u"Chcete ukončit průvodce?";

// Shows a title, a description and an image, and knows nothing of the wizard: PageTitle pushes the
// texts in through the two caption setters. The labels and the image are created with the panel as
// owner, so the raw pointers need no delete.
class TZCLWizardTitlePanel : public TZCLCustPanel {
 public:
  explicit TZCLWizardTitlePanel(TComponent* AOwner);
  UnicodeString CaptionTitle() const { return lblCaption->Caption(); }
  void SetCaptionTitle(const UnicodeString& AValue) { lblCaption->SetCaption(AValue); }
  UnicodeString CaptionDescription() const { return lblDescription->Caption(); }
  void SetCaptionDescription(const UnicodeString& AValue) { lblDescription->SetCaption(AValue); }
  const UnicodeString& ImageListName() const { return fImageListName; }
  void SetImageListName(const UnicodeString& AValue);
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int AValue);
  TZCLLabel* CaptionLabel() const { return lblCaption; }
  TZCLLabel* DescriptionLabel() const { return lblDescription; }
  TZCLCustImage* Image() const { return imgImage; }
  // The image at the right edge, its right margin equal to its top margin.
  void PlaceImage();
  void StyleChanged() override;
  void Resize() override;

 protected:
  virtual TZCLCustImage* CreateImage();

 private:
  void UpdateImage();
  TZCLLabel* lblCaption = nullptr;
  TZCLLabel* lblDescription = nullptr;
  TZCLCustImage* imgImage = nullptr;
  // -1 means that no index was chosen; with a blank list name it selects the standard picture.
  int fImageIndex = -1;
  UnicodeString fImageListName;
};

// Works on a page control and a title panel that belong to someone else, and owns just its buttons
// and their panels. Moves are made by page index, and the handlers below can check, redirect or
// veto them.
class TZCLWizard : public TZCLPanel {
 public:
  explicit TZCLWizard(TComponent* AOwner);
  ~TZCLWizard() override;
  // The panels and buttons a wizard is built of; descendants make their
  // own kinds (a constructor cannot reach a descendant's override).
  struct TControlKinds {
    std::function<TCustomPanel*(TComponent*)> Panel;
    std::function<TCustomButton*(TComponent*)> Button;
  };

  // Shows the start page and enters it without verifying or raising OnPageExit. The page given
  // here is also where First returns.
  void Initialize(int AStartPage);
  void Next();
  void Back() { PopPage(); }
  void PopPage();
  void First();
  void Cancel();
  void PushPage(int AAdvanceTo);
  void BackToPage(int APage);
  // Neither verifies nor touches the path; that is the caller's task. Next, PushPage, PopPage and
  // First pass through an override of this method, while Initialize and BackToPage switch pages
  // without it.
  virtual void GoToPage(int AValue);
  // Returns the state after the handler's change, so that PageEnter can choose the button to focus
  // from it.
  TZCLWizardState UpdateButtons();
  void SetWizardState(TZCLWizardState AWizardState);
  void FocusButtonForState(TZCLWizardState AWizardState);
  void SetButtonsNoDefault();
  bool IsEditing();
  void ShowActualTabSheet();

  // Visited page indexes, oldest first. A page can occur more than once if the user reached it
  // repeatedly.
  const std::vector<int>& PagePath() const { return fPagePath; }
  int StartPage() const { return fStartPage; }
  TPageControl* Notebook() const { return FNotebook; }
  void SetNotebook(TPageControl* AValue);
  TZCLWizardTitlePanel* TitlePanel() const { return FTitlePanel; }
  // Only stores the pointer; the panel receives its texts the next time a page is entered.
  void SetTitlePanel(TZCLWizardTitlePanel* AValue) { FTitlePanel = AValue; }
  bool CancelPrompt() const { return fCancelPrompt; }
  void SetCancelPrompt(bool AValue) { fCancelPrompt = AValue; }
  const UnicodeString& CancelMessage() const { return fCancelMessage; }
  void SetCancelMessage(const UnicodeString& AValue) { fCancelMessage = AValue; }
  // Compares the text itself, so assigning the standard wording again makes the property count as
  // unchanged.
  bool IsCancelMessageStored() const { return fCancelMessage != SZCLWizardCancelMessage; }
  UnicodeString CaptionBack() const { return btnBack->Caption(); }
  void SetCaptionBack(const UnicodeString& AValue) { btnBack->SetCaption(AValue); }
  UnicodeString CaptionNext() const { return btnNext->Caption(); }
  // Lasts until a state with its own Next caption is applied. Only wsAllDisabled and
  // wsFirstDisabled leave the text alone, and the same holds for CaptionCancel. No state rewrites
  // CaptionBack.
  void SetCaptionNext(const UnicodeString& AValue) { btnNext->SetCaption(AValue); }
  UnicodeString CaptionCancel() const { return btnCancel->Caption(); }
  void SetCaptionCancel(const UnicodeString& AValue) { btnCancel->SetCaption(AValue); }

  TCustomButton* BackButton() const { return btnBack; }
  TCustomButton* NextButton() const { return btnNext; }
  TCustomButton* CancelButton() const { return btnCancel; }
  TCustomButton* FirstButton() const { return btnFirst; }
  TCustomPanel* ButtonPanel() const { return pnButtons; }

  // OnPageExit receives the page being left, the other two the page arrived at. OnPageProcess
  // follows forward moves by Next and PushPage only, after the buttons are refreshed.
  TZCLWizardPageEvent OnPageExit, OnPageEnter, OnPageProcess;
  // AOK arrives as true; setting it to false stops Next or PushPage before the path or the page
  // changes.
  TZCLWizardVerifyPageEvent OnVerifyPage;
  TZCLWizardGetPageEvent OnNextPage;
  TZvNotifyEvent OnCancel;
  // Receives the answer derived from the buttons; setting it to false lets Cancel proceed without
  // the question.
  TZCLWizardEditingQueryEvent OnEditingQuery;
  // Stored and published; the wizard never raises it.
  TZCLWizardVerifyPageEvent OnCheckHasNext;
  TZCLWizardUpdateButtonsEvent OnUpdateButtons;
  TZCLWizardBeforePushEvent OnBeforePush;
  TZCLWizardGetPageEvent OnPopPageEvent;
  TZCLWizardGetPageTitleEvent OnGetPageTitleEvent;
  TZvNotifyEvent OnCreate, OnDestroy;

 protected:
  // Carries the new controls from CreateControls to the constructor, which copies them into the
  // fields. The pointers do not own anything.
  struct TControls {
    TCustomButton *Back, *Next, *Cancel, *First;
    TCustomPanel *Buttons, *Strip, *Line;
  };
  TZCLWizard(TComponent* AOwner, const TControlKinds& AKinds);
  // The panels and buttons, made by the kinds given.
  TControls CreateControls(const TControlKinds& AKinds);
  void InitControls();
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void PanelColorChanged(TZCLPanelColor AValue) override;

 private:
  void ZvWizardCreate(TObject*);
  void ZvWizardDestroy(TObject*);
  int ActiveIndex() const;
  void PageExit();
  bool VerifyPage();
  int NextPageIndex();
  void PageProcess();
  void PageTitle();
  void PageEnter();
  void FocusIfCan(TCustomButton* AButton);
  TCustomPanel* pn2 = nullptr;
  TCustomPanel* pnButtons = nullptr;
  TCustomPanel* pn3 = nullptr;
  TCustomButton* btnBack = nullptr;
  TCustomButton* btnNext = nullptr;
  TCustomButton* btnCancel = nullptr;
  TCustomButton* btnFirst = nullptr;
  // Holds the pages to return to, with the most recent at the back.
  std::vector<int> fPagePath;
  // Not owned; Notification resets it to null when the page control is removed.
  TPageControl* FNotebook = nullptr;
  TZCLWizardTitlePanel* FTitlePanel = nullptr;
  int fStartPage = 0;
  bool fCancelPrompt = false;
  UnicodeString fCancelMessage;
};

// Registers the wizard's and the title panel's classes with their
// published settings.
void uZCLWizardInitialization();
void uZCLWizardFinalization();
