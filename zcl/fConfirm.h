// Confirmations of batch operations: a Yes / No / Cancel question with the
// boxes "apply to all" and "warn at the end", a per-operation memory of
// the answers by question (questions that differ only in double-quoted
// parts count as one), the errors collected meanwhile and the closing
// result dialog. Callers read 6 (perform), 7 (skip) and 2 (stop).
#pragma once

#include <memory>
#include <vector>

#include "iGenericsCollections.h"
#include "uZCLMessageBoxForm.h"

class TZvPanel;
class TZvCheckBox;
class TZvMemo;

struct TZvAutoConfirmationRec {
  int Result = 0;  // the remembered modal result; 0 none
  bool ApplyToAll = false;
  bool WarnAtEnd = false;
};

// The question form: the message box with a panel of two check boxes just
// above its buttons.
class TZvConfirmationMessageForm : public TZCLMessageBoxForm {
 public:
  TZvConfirmationMessageForm(const UnicodeString& ACaption, const UnicodeString& AText,
                             const UnicodeString& AAdvancedText, TMsgDlgType AType, TMsgDlgButtons AButtons,
                             int ADefault, TMsgDlgParams AParams, int AHelpContext);
  int GetBottomPanelHeight() override;
  void CreateControls() override;
  TZvPanel* BottomControlsPanel() const { return FBottomControlsPanel; }
  TZvCheckBox* CheckBoxAllInOne() const { return FCheckBoxAllInOne; }
  TZvCheckBox* CheckBoxWarnAtEnd() const { return FCheckBoxWarnAtEnd; }

 private:
  TZvPanel* FBottomControlsPanel = nullptr;
  TZvCheckBox* FCheckBoxAllInOne = nullptr;
  TZvCheckBox* FCheckBoxWarnAtEnd = nullptr;
};

// The result form: the result text, the heading of the errors and a
// read-only memo with them.
class TZvConfirmationResultMessageForm : public TZCLMessageBoxForm {
 public:
  TZvConfirmationResultMessageForm(const UnicodeString& ACaption, const UnicodeString& AText,
                                   const UnicodeString& AAdvancedText, TMsgDlgType AType, TMsgDlgButtons AButtons,
                                   int ADefault, TMsgDlgParams AParams, int AHelpContext);
  void CreateControls() override;
  TZvPanel* ControlsPanel() const { return FControlsPanel; }
  TZvPanel* MemoPanel() const { return FMemoPanel; }
  TZCLLabel* ResultLabel() const { return FResultLabel; }
  TZCLLabel* WarningsLabel() const { return FWarningsLabel; }
  TZvMemo* WarningsMemo() const { return FWarningsMemo; }

 private:
  TZvPanel* FControlsPanel = nullptr;
  TZvPanel* FMemoPanel = nullptr;
  TZCLLabel* FResultLabel = nullptr;
  TZCLLabel* FWarningsLabel = nullptr;
  TZvMemo* FWarningsMemo = nullptr;
};

// Asks the question (nothing is shown when ARec says apply to all: its
// result is the answer). With a record both boxes are enabled and the
// answer, unless Cancel, is remembered in it; the second box shows only
// with AShowWarnAtEnd.
int ZvConfirmationDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& ADescription,
                         int ADefault, TZvAutoConfirmationRec* ARec, TZvNotifyEvent AOnShowDialog,
                         bool AShowWarnAtEnd);
// The same question (the older entry point).
int ZvConfirmationDialogEx(TCustomForm* AParentForm, const UnicodeString& ACaption,
                           const UnicodeString& ADescription, int ADefault, TZvAutoConfirmationRec* ARec,
                           TZvNotifyEvent AOnShowDialog, bool AShowWarnAtEnd);

class TZvAutoConfirmationItem {
 public:
  TZvAutoConfirmationItem(const TGUID& AType, const UnicodeString& AMessage)
      : FConfirmationType(AType), FConfirmationMessage(AMessage) {}
  TGUID FConfirmationType;
  UnicodeString FConfirmationMessage;
  TZvAutoConfirmationRec FAutoConfirmationRec;
};

class TZvAutoConfirmationMaster {
 public:
  explicit TZvAutoConfirmationMaster(bool AStarted = false);
  ~TZvAutoConfirmationMaster();
  TZvAutoConfirmationMaster(const TZvAutoConfirmationMaster&) = delete;
  TZvAutoConfirmationMaster& operator=(const TZvAutoConfirmationMaster&) = delete;

  // A new operation: answers and errors forgotten, warn-at-end cleared;
  // with both texts a wait window opens.
  void Start(const UnicodeString& AWaitWinCaption = u"", const UnicodeString& AWaitWinText = u"");
  // Answers forgotten; the master's wait window closes.
  void Stop();
  void Update();
  int ShowDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& ADescription,
                 int ADefault, const TGUID& AType, TZvNotifyEvent AOnShowDialog = {});
  int ShowDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& ADescription,
                 int ADefault, TZvNotifyEvent AOnShowDialog = {});
  void ShowResultDialog(TCustomForm* AParentForm, const UnicodeString& ACaption, const UnicodeString& AResultText);
  void AddErrorMsg(const UnicodeString& AMsg);
  void AddConvertedError(const std::exception& E, const UnicodeString& AObjectDesc);

  bool WarnAtEnd() const { return FWarnAtEnd; }
  void SetWarnAtEnd(bool AValue) { FWarnAtEnd = AValue; }
  bool AllowWarnAtEnd() const { return FAllowWarnAtEnd; }
  void SetAllowWarnAtEnd(bool AValue) { FAllowWarnAtEnd = AValue; }
  bool Started() const { return FStarted; }
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  std::vector<UnicodeString> ErrorMessages();

 private:
  std::vector<std::unique_ptr<TZvAutoConfirmationItem>> FItems;
  bool FWait = false;
  bool FStarted = false;
  IRef<IZvList<UnicodeString>> FErrorMsgList;
  bool FAllowWarnAtEnd = false;
  bool FWarnAtEnd = false;
};
