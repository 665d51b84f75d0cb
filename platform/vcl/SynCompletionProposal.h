// The editor pack's completion proposal in its parameter-hint use: bound
// to an editor, it runs on its shortcut and, after a trigger character was
// typed, on its built-in timer; OnExecute fills the items and may refuse,
// and the first item shows in a hint window below the caret with the
// current parameter (CurrentIndex, counted from 0, parameters split at
// commas) in bold. The hint goes away on Esc, on a key that ends the
// token and when the caret leaves the line.
#pragma once

#include <memory>

#include "ExtCtrls.h"
#include "HintWindow.h"
#include "StringList.h"
#include "SynEdit.h"

class TSynCompletionProposal;

enum SynCompletionType { ctCode, ctHint, ctParams };
enum TSynCompletionOption {
  scoAnsiStrings, scoCaseSensitive, scoLimitToMatchedText, scoTitleIsCentered, scoUseInsertList,
  scoUsePrettyText, scoUseBuiltInTimer, scoEndCharCompletion, scoConsiderWordBreakChars, scoCompleteWithTab,
  scoCompleteWithEnter
};
using TSynCompletionOptions = TSet<TSynCompletionOption>;
using TCompletionExecute = TZvEvent<void(SynCompletionType Kind, TObject* Sender, UnicodeString& CurrentInput,
                                         int& x, int& y, bool& CanExecute)>;

// The window the proposal shows its item in.
class TSynBaseCompletionProposalForm : public THintWindow {
 public:
  explicit TSynBaseCompletionProposalForm(TComponent* AOwner);
  int CurrentIndex() const { return fCurrentIndex; }
  void SetCurrentIndex(int AValue);
  const UnicodeString& ItemText() const { return fItem; }
  void SetItemText(const UnicodeString& AValue);
  // The text's parameters (split at commas outside brackets).
  std::vector<UnicodeString> Parameters() const;
  TRect CalcHintRect(int AMaxWidth, const UnicodeString& AHint) override;
  void Paint() override;

 private:
  int fCurrentIndex = 0;
  UnicodeString fItem;
};

class TSynCompletionProposal : public TComponent {
 public:
  explicit TSynCompletionProposal(TComponent* AOwner);
  ~TSynCompletionProposal() override;

  TCustomSynEdit* Editor() const { return fEditor; }
  void SetEditor(TCustomSynEdit* AValue);
  SynCompletionType DefaultType() const { return fDefaultType; }
  void SetDefaultType(SynCompletionType AValue) { fDefaultType = AValue; }
  TSynCompletionOptions Options() const { return fOptions; }
  void SetOptions(TSynCompletionOptions AValue) { fOptions = AValue; }
  const UnicodeString& EndOfTokenChr() const { return fEndOfTokenChr; }
  void SetEndOfTokenChr(const UnicodeString& AValue) { fEndOfTokenChr = AValue; }
  const UnicodeString& TriggerChars() const { return fTriggerChars; }
  void SetTriggerChars(const UnicodeString& AValue) { fTriggerChars = AValue; }
  // Key and shift state: (virtual key, 1 shift, 2 alt, 4 ctrl).
  uint16_t ShortCutKey() const { return fShortCutKey; }
  TShiftState ShortCutShift() const { return fShortCutShift; }
  void SetShortCut(uint16_t AKey, TShiftState AShift) {
    fShortCutKey = AKey;
    fShortCutShift = AShift;
  }
  int TimerInterval() const { return fTimerInterval; }
  void SetTimerInterval(int AValue);
  TStringList* ItemList() const { return fItemList.get(); }
  TSynBaseCompletionProposalForm* Form() const { return fForm.get(); }
  bool Active() const { return fForm->Showing(); }

  // Asks OnExecute and, when it lets the proposal run and there is an
  // item, shows the first item at the screen point.
  void ExecuteEx(const UnicodeString& AString, int x, int y, SynCompletionType AKind);
  void Execute(const UnicodeString& AString, int x, int y) { ExecuteEx(AString, x, y, fDefaultType); }
  // Runs at the editor's caret (below its line).
  void ActivateCompletion();
  void CancelCompletion();

  TCompletionExecute OnExecute;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void EditorKeyDown(uint16_t& Key, TShiftState Shift);
  void EditorKeyPress(char16_t& Key);
  void TimerFired(TObject* Sender);
  TCustomSynEdit* fEditor = nullptr;
  SynCompletionType fDefaultType = ctCode;
  TSynCompletionOptions fOptions;
  UnicodeString fEndOfTokenChr = u"()[]. ";
  UnicodeString fTriggerChars = u".";
  uint16_t fShortCutKey = VK_SPACE;
  TShiftState fShortCutShift = 4;
  int fTimerInterval = 1000;
  std::unique_ptr<TStringList> fItemList;
  std::unique_ptr<TSynBaseCompletionProposalForm> fForm;
  std::unique_ptr<TTimer> fTimer;
};
