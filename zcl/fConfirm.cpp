/*
 * Asks yes/no/cancel questions during a longer operation, remembers answers meant for all further
 * cases, and reports collected errors at the end. ZvConfirmationDialog shows one question and
 * stores the answer in a record; TZvAutoConfirmationMaster keeps such a record for each kind of
 * question and passes it in again, so a remembered answer returns without a dialog. Start clears
 * answers and errors, while Stop clears only the answers, so ShowResultDialog can follow it. Both
 * forms extend the common message box with their own panels.
 */
#include "fConfirm.h"

#include "iDPIScaling.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uError.h"
#include "uFunc.h"
#include "uMixFunc.h"
#include "uWaitWin.h"
#include "uZCLLabel.h"
#include "uZvCheckBox.h"
#include "uZvMemo.h"
#include "uZvPanel.h"

namespace {
int S(int AValue) { return CFxDPIScaling::Scale(AValue); }

const char16_t* const kApplyToAllCaption = u"&Platí pro všechny";
const char16_t* const kWarnAtEndCaption = u"Varování vypsat až na &konci operace";
const char16_t* const kErrorsHeading = u"Chyby nastalé během operace:";

// AOwner frees the panel, AParent hosts it. Size and alignment are left to the caller.
TZvPanel* NewPanel(TCustomForm* AOwner, TWinControl* AParent, const char16_t* AName) {
  auto* p = new TZvPanel(AOwner);
  p->SetName(AName);
  p->SetCaption(u"");
  p->SetBevelOuter(bvNone);
  p->SetTabOrder(1);
  p->SetParent(AParent);
  return p;
}
}  // namespace

// ---------------------------------------------------------------------------
// TZvConfirmationMessageForm

TZvConfirmationMessageForm::TZvConfirmationMessageForm(const UnicodeString& ACaption, const UnicodeString& AText,
                                                       const UnicodeString& AAdvancedText, TMsgDlgType AType,
                                                       TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                                                       int AHelpContext)
    : TZCLMessageBoxForm(TDeferControls{}, ACaption, AText, AAdvancedText, AType, AButtons, ADefault, AParams,
                         AHelpContext) {
  // While the base constructor runs, virtual calls do not reach this class. Building is therefore
  // deferred with TDeferControls and started here, where CreateControls and GetBottomPanelHeight
  // resolve to the overrides below.
  Build();
}

void TZvConfirmationMessageForm::CreateControls() {
  // The base goes first: the button panel has to exist before its position is read and its tab
  // order changed.
  TZCLMessageBoxForm::CreateControls();
  FBottomControlsPanel = NewPanel(this, this, u"BottomControlsPanel");
  FBottomControlsPanel->SetAlign(alBottom);
  FBottomControlsPanel->SetHeight(S(56));
  // Above the button panel, which a bottom alignment keeps lowest.
  FBottomControlsPanel->SetTop(BottomPanel()->Top() - S(56) - 1);
  FBottomControlsPanel->Padding().Top = 8;
  FBottomControlsPanel->Padding().Left = 8;
  // The new panel has tab order 1, so the keyboard reaches the check boxes before the buttons.
  BottomPanel()->SetTabOrder(2);
  auto makeBox = [&](const char16_t* AName) {
    auto* box = new TZvCheckBox(this);
    box->SetName(AName);
    box->SetParent(FBottomControlsPanel);
    box->SetAlign(alTop);
    box->SetHeight(S(box->Height()));
    // Both boxes start with the same text; ZvConfirmationDialog sets the final captions.
    box->SetCaption(kApplyToAllCaption);
    return box;
  };
  FCheckBoxAllInOne = makeBox(u"CheckBoxALLinOne");
  FCheckBoxWarnAtEnd = makeBox(u"CheckBoxWarnAtEnd");
  // Top-aligned in creation order.
  FCheckBoxWarnAtEnd->SetTop(FCheckBoxAllInOne->Top() + FCheckBoxAllInOne->Height());
}

int TZvConfirmationMessageForm::GetBottomPanelHeight() {
  // While the pointer is null only the base height counts; afterwards the strip with the check
  // boxes is added, for example 40 + 56 = 96.
  return TZCLMessageBoxForm::GetBottomPanelHeight() + (FBottomControlsPanel ? FBottomControlsPanel->Height() : 0);
}

// ---------------------------------------------------------------------------
// TZvConfirmationResultMessageForm

TZvConfirmationResultMessageForm::TZvConfirmationResultMessageForm(
    const UnicodeString& ACaption, const UnicodeString& AText, const UnicodeString& AAdvancedText, TMsgDlgType AType,
    TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, int AHelpContext)
    : TZCLMessageBoxForm(TDeferControls{}, ACaption, AText, AAdvancedText, AType, AButtons, ADefault, AParams,
                         AHelpContext) {
  // Deferred for the same reason as in the question form: CreateControls below must be the one
  // that runs.
  Build();
}

void TZvConfirmationResultMessageForm::CreateControls() {
  TZCLMessageBoxForm::CreateControls();
  SetHeight(500);
  SetWidth(600);
  FControlsPanel = NewPanel(this, ClientPanel(), u"pnControlsPanel");
  FControlsPanel->SetAlign(alTop);
  FControlsPanel->SetTop(0);
  FControlsPanel->SetHeight(S(56));
  FControlsPanel->Padding().Top = 8;
  FControlsPanel->Padding().Left = 8;
  FMemoPanel = NewPanel(this, ClientPanel(), u"pnMemoPanel");
  FMemoPanel->SetTop(FControlsPanel->Top() + FControlsPanel->Height());
  // Client alignment gives the memo panel whatever the top panel leaves, so the memo grows with
  // the form.
  FMemoPanel->SetAlign(alClient);
  FMemoPanel->Padding().Left = 8;
  FResultLabel = new TZCLLabel(this);
  FResultLabel->SetName(u"lblResult");
  FResultLabel->SetParent(FControlsPanel);
  FResultLabel->SetAutoSize(true);
  // Adds bold to the styles already set instead of replacing them.
  FResultLabel->Font().SetStyle(FResultLabel->Font().Style() + TFontStyles{fsBold});
  FResultLabel->SetLeft(8);
  FResultLabel->SetTop(8);
  FWarningsLabel = new TZCLLabel(this);
  FWarningsLabel->SetName(u"lblWarnings");
  FWarningsLabel->SetParent(FControlsPanel);
  FWarningsLabel->SetAutoSize(true);
  FWarningsLabel->SetLeft(8);
  // For a label 13 pixels high this is 29. A result label of the same height, starting at 8, ends
  // at 21, which leaves a gap of 8.
  FWarningsLabel->SetTop(FWarningsLabel->Height() + 16);
  FWarningsMemo = new TZvMemo(this);
  FWarningsMemo->SetName(u"memWarnings");
  FWarningsMemo->SetParent(FMemoPanel);
  FWarningsMemo->SetAlign(alClient);
  FWarningsMemo->SetScrollBars(ssBoth);
  FWarningsMemo->SetReadOnly(true);
}

// ---------------------------------------------------------------------------
// The question

int ZvConfirmationDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& ADescription,
                         int ADefault, TZvAutoConfirmationRec* ARec, TZvNotifyEvent AOnShowDialog,
                         bool AShowWarnAtEnd) {
  // A result of 0 means that nothing has been answered yet, so the flag alone is not enough.
  // Leaving here also skips AOnShowDialog, which is called only when a dialog is about to appear.
  if (ARec && ARec->ApplyToAll && ARec->Result != 0) return ARec->Result;
  if (AOnShowDialog) AOnShowDialog(nullptr);
  std::unique_ptr<TZvConfirmationMessageForm> form(
      new TZvConfirmationMessageForm(ACaption, ADescription, u"", mdConfirm, mdbYesNoCancel, ADefault, 0, 0));
  form->CheckBoxAllInOne()->SetCaption(kApplyToAllCaption);
  form->CheckBoxWarnAtEnd()->SetCaption(kWarnAtEndCaption);
  // Without a record there is nowhere to keep the choice, so the boxes are disabled.
  form->CheckBoxAllInOne()->SetEnabled(ARec != nullptr);
  form->CheckBoxWarnAtEnd()->SetEnabled(ARec != nullptr);
  form->CheckBoxWarnAtEnd()->SetVisible(AShowWarnAtEnd);
  ZvWaitWinBreak();
  int result;
  {
    // Pairs with the ZvWaitWinBreak above even when the dialog raises. The inner block ends the
    // break as soon as the dialog closes, before the answer is stored.
    TZvScopeExit atEnd([&] { ZvWaitWinUnBreak(); });
    result = ZvShowModal(form.get(), dynamic_cast<TForm*>(AParentForm));
  }
  // Cancel leaves the record untouched, so the same question is asked again next time. Yes with
  // the first box ticked stores 6 and true, and the next call with this record returns 6 at once.
  if (result != mrCancel && ARec) {
    ARec->Result = result;
    ARec->ApplyToAll = form->CheckBoxAllInOne()->Checked();
    ARec->WarnAtEnd = AShowWarnAtEnd && form->CheckBoxWarnAtEnd()->Checked();
  }
  return result;
}

int ZvConfirmationDialogEx(TCustomForm* AParentForm, const UnicodeString& ACaption,
                           const UnicodeString& ADescription, int ADefault, TZvAutoConfirmationRec* ARec,
                           TZvNotifyEvent AOnShowDialog, bool AShowWarnAtEnd) {
  return ZvConfirmationDialog(AParentForm, ACaption, ADescription, ADefault, ARec, AOnShowDialog, AShowWarnAtEnd);
}

// ---------------------------------------------------------------------------
// TZvAutoConfirmationMaster

TZvAutoConfirmationMaster::TZvAutoConfirmationMaster(bool AStarted)
    : FStarted(AStarted), FErrorMsgList(CFxCollectionsFactory<UnicodeString>::NewList()) {}

TZvAutoConfirmationMaster::~TZvAutoConfirmationMaster() {
  // A destructor is noexcept by default, so an exception leaving it would end the program.
  try {
    Stop();
  } catch (...) {
    // A wait window that cannot close must not stop the owner's teardown.
  }
}

void TZvAutoConfirmationMaster::Start(const UnicodeString& AWaitWinCaption, const UnicodeString& AWaitWinText) {
  FItems.clear();
  FErrorMsgList->Clear();
  FStarted = true;
  // One operation's warn-at-end answer does not silence the next one.
  FWarnAtEnd = false;
  // The window opens only when both texts are given. FWait notes that this object opened it, so
  // Stop does not close a window it never started.
  if (!AWaitWinCaption.empty() && !AWaitWinText.empty()) {
    FWait = true;
    ZvWaitWinStart(AWaitWinCaption, AWaitWinText, 0);
  }
}

void TZvAutoConfirmationMaster::Stop() {
  FItems.clear();
  FStarted = false;
  if (FWait) {
    // Cleared before the call: if closing raises, a later Stop, such as the destructor's, does not
    // try again.
    FWait = false;
    ZvWaitWinStop(100);
  }
}

void TZvAutoConfirmationMaster::Update() { ZvWaitWinUpdate(); }

int TZvAutoConfirmationMaster::ShowDialog(TCustomForm* AParentForm, const UnicodeString& ACaption,
                                          const UnicodeString& ADescription, int ADefault, const TGUID& AType,
                                          TZvNotifyEvent AOnShowDialog) {
  // Quoted parts are left out of the key, so questions that differ only in a quoted name share one
  // answer: Delete "a.txt"? and Delete "b.txt"? count as the same.
  UnicodeString key = ZvGetTextWithoutDoublequotedText(ADescription);
  // An all-zero type means that the caller gave none, and the wording identifies the question.
  // With a type given, the wording plays no part in the search.
  const bool byText = AType == TGUID{};
  TZvAutoConfirmationItem* item = nullptr;
  for (auto& i : FItems)
    if (byText ? AnsiSameText(i->FConfirmationMessage, key) : i->FConfirmationType == AType) {
      item = i.get();
      break;
    }
  if (!item) {
    // Each item is allocated separately, so the item pointer stays valid even if a nested question
    // adds to FItems while the dialog is open.
    FItems.push_back(std::make_unique<TZvAutoConfirmationItem>(AType, key));
    item = FItems.back().get();
  }
  if (FWarnAtEnd) {
    item->FAutoConfirmationRec.ApplyToAll = true;
    item->FAutoConfirmationRec.WarnAtEnd = true;
    // Callers read 6, 7 and 2 only: the silent answer is "perform".
    return mrYes;
  }
  if (FStarted) {
    // Passing the item's record is what makes the answer last: on the next question of this kind
    // ZvConfirmationDialog finds it there.
    int result =
        ZvConfirmationDialog(AParentForm, ACaption, ADescription, ADefault, &item->FAutoConfirmationRec, AOnShowDialog,
                             false);
    FWarnAtEnd = FWarnAtEnd || item->FAutoConfirmationRec.WarnAtEnd;
    return result;
  }
  // Outside an operation no record is passed, so the check boxes are disabled and each call asks
  // anew.
  return ZvConfirmationDialog(AParentForm, ACaption, ADescription, ADefault, nullptr, AOnShowDialog, false);
}

int TZvAutoConfirmationMaster::ShowDialog(TCustomForm* AParentForm, const UnicodeString& ACaption,
                                          const UnicodeString& ADescription, int ADefault,
                                          TZvNotifyEvent AOnShowDialog) {
  // The zero type selects matching by text.
  return ShowDialog(AParentForm, ACaption, ADescription, ADefault, TGUID{}, AOnShowDialog);
}

void TZvAutoConfirmationMaster::AddErrorMsg(const UnicodeString& AMsg) { FErrorMsgList->Add(AMsg); }

void TZvAutoConfirmationMaster::AddConvertedError(const std::exception& E, const UnicodeString& AObjectDesc) {
  UnicodeString text;
  auto* zv = dynamic_cast<const ZvError*>(&E);
  // The most specific text wins: the extended text of a known ZvError unless it is blank, then the
  // message of an Exception, and what() for the rest. A ZvError that fails the first test still
  // goes through the other two.
  if (zv && zv->Known() && !ZRLString::IsBlank(zv->ExtendedText()))
    text = zv->ExtendedText();
  else if (auto* ex = dynamic_cast<const Exception*>(&E))
    text = ex->Message();
  else
    text = U16(E.what());
  // An object "Order 12" and the text "locked" give "Order 12: locked"; a blank description adds
  // no prefix.
  if (!ZRLString::IsBlank(AObjectDesc)) text = AObjectDesc + u": " + text;
  AddErrorMsg(text);
}

std::vector<UnicodeString> TZvAutoConfirmationMaster::ErrorMessages() { return FErrorMsgList->ToArray(); }

void TZvAutoConfirmationMaster::ShowResultDialog(TCustomForm* AParentForm, const UnicodeString& ACaption,
                                                 const UnicodeString& AResultText) {
  auto* parent = dynamic_cast<TForm*>(AParentForm);
  // Without errors a plain message is enough and the larger form is not built.
  if (FErrorMsgList->GetCount() == 0) {
    ZvShowSimpleMessage(AResultText, parent);
    return;
  }
  std::unique_ptr<TZvConfirmationResultMessageForm> form(
      new TZvConfirmationResultMessageForm(u"", u"", u"", mdInformation, mdbOk, 1, 0, 0));
  form->SetWidth(600);
  form->SetHeight(500);
  form->SetCaption(ACaption);
  form->ResultLabel()->SetCaption(AResultText);
  form->WarningsLabel()->SetCaption(kErrorsHeading);
  UnicodeString memo;
  // Two errors a and b become "- a" and "- b" on separate lines. Windows edit controls need the CR
  // LF pair to break a line.
  for (const UnicodeString& e : FErrorMsgList->ToArray()) memo += u"- " + e + u"\r\n";
  form->WarningsMemo()->SetText(memo);
  // The errors stay in the list afterwards, so a second call shows them again until Start clears
  // them.
  ZvShowModal(form.get(), parent);
}
