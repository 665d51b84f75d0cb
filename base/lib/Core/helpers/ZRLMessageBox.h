// Message boxes and modal dialogs as the layers above the component layer
// see them: the argument types, the ZRLMessageBox and ZCLDialog entry
// points, and the dialog service behind them.
//
// The service is an interface so that the framework's own message-box form
// plugs in when the visual layer exists (the boxes of uFunc go to it); the
// ZRLMessageBox entry points are the operating system's box, which the
// component layer plugs in as well. Until then the headless service
// answers: it records every box and dialog and answers from a script that
// tests and the host tool set; without a script a box gets its default
// button. In a run without a user (the interactive extension of the process
// context set non-interactive) it refuses to show anything and raises.
// A process that only reaches the module through its exports scripts it
// with the environment: OLVAR_DIALOG_ANSWERS ("6,7,1": modal results in
// order) and OLVAR_DIALOG_LOG (a file that receives one tab-separated line
// per box: "box", type, buttons, caption, text, result; or "modal", result).
#pragma once

#include <vector>

#include "Interfaces.h"
#include "ThreadSafety.h"
#include "UITypes.h"

class TForm;     // the visual layer's form
class TControl;  // and control

enum TMsgDlgType { mdError, mdWarning, mdConfirm, mdInformation, mdExclamation, mdStop };
// Button sets (not a set type).
enum TMsgDlgButtons { mdbOk, mdbOkCancel, mdbRetryCancel, mdbYesNo, mdbYesNoCancel, mdbAbortRetryIgnore, mdbYesYesAllCancel };
enum TMsgDlgParam { mdpHelp, mdpSystemModal };
// Set of TMsgDlgParam: bit (1 << param).
using TMsgDlgParams = uint8_t;
constexpr TMsgDlgParams MsgDlgParams(std::initializer_list<TMsgDlgParam> ps) {
  TMsgDlgParams r = 0;
  for (auto p : ps) r = static_cast<TMsgDlgParams>(r | (1u << p));
  return r;
}


enum TZvBeepSound { bsNone, bsError, bsWarning, bsInformation };

// Raised when a window may not be shown (a run without a user).
class ECannotShowWindow : public Exception {
 public:
  using Exception::Exception;
};
inline constexpr const char16_t* SCannotShowWindow = u"Okno %s nelze modálně zobrazit";

// One message box as the service receives it.
struct TZvMessageBoxInfo {
  UnicodeString Caption;
  UnicodeString Text;
  TMsgDlgType Type = mdInformation;
  TMsgDlgButtons Buttons = mdbOk;
  int Default = 0;  // 1-based position of the default button, 0 = the first
  TMsgDlgParams Params = 0;
  TZvBeepSound Beep = bsNone;
  bool WithBeep = false;  // asked by the caller (Beep follows the type's rule)
  TForm* ParentForm = nullptr;
  int HelpContext = 0;
};

struct IZvDialogService : public virtual IInterface {
  // Shows the box modally and returns the modal result of the button chosen.
  virtual int ShowMessageBox(const TZvMessageBoxInfo& AInfo) = 0;
  // Shows a form modally and returns its modal result.
  virtual int ShowModal(TForm* AForm, TForm* AParentForm) = 0;
  // The form that finally contains a control; nil when none.
  virtual TForm* ParentFormOf(TControl* AControl) = 0;
};

// Records and scripted answers of the headless service. Thread-safe.
class TZvHeadlessDialogService : public TInterfacedObject, public IZvDialogService {
 public:
  struct TBoxRecord {
    TZvMessageBoxInfo Info;
    int Result = mrNone;
    // The script gave the answer; false: nobody did, the default closed it.
    bool Scripted = false;
  };
  struct TModalRecord {
    TForm* Form = nullptr;
    TForm* ParentForm = nullptr;
    int Result = mrNone;
    // The script gave the answer; false: nobody did, the default closed it.
    bool Scripted = false;
  };

  int ShowMessageBox(const TZvMessageBoxInfo& AInfo) override;
  int ShowModal(TForm* AForm, TForm* AParentForm) override;
  TForm* ParentFormOf(TControl*) override { return nullptr; }
  // The script's answer to a box another layer shows (the framework form,
  // the system box), recorded and logged like a box of this service; the
  // caller has asked about interactivity. A scripted answer outside the
  // box's buttons, or none, gives AUnanswered.
  int AnswerBox(const TZvMessageBoxInfo& AInfo, int AUnanswered);

  // Answers given in order to the next boxes and dialogs; a box whose
  // button set lacks the scripted answer gets its default button.
  void PushAnswer(int AModalResult);
  void SetAnswers(std::vector<int> AModalResults);
  // The script of OLVAR_DIALOG_ANSWERS (done once when the process's
  // service is made); nothing when the variable is not set.
  void LoadScriptFromEnvironment();
  // A dialog without a scripted answer closes with this result.
  void SetDefaultModalResult(int AModalResult);

  std::vector<TBoxRecord> Boxes() const;
  std::vector<TModalRecord> Modals() const;
  // Forgets records, script and settings.
  void Reset();

 private:
  // Guards every member below it: boxes may be asked for on a task's thread while a test scripts answers and reads
  // the records on the main thread.
  mutable TZvMutex FLock;
  std::vector<TBoxRecord> FBoxes ZV_GUARDED_BY(FLock);
  std::vector<TModalRecord> FModals ZV_GUARDED_BY(FLock);
  std::vector<int> FScript ZV_GUARDED_BY(FLock);
  size_t FNext ZV_GUARDED_BY(FLock) = 0;
  int FDefaultModal ZV_GUARDED_BY(FLock) = mrCancel;

  bool NextAnswer(int& AResult) ZV_REQUIRES(FLock);
  // Asks the process context's interactive extension before every box and
  // dialog: a run without a user raises ECannotShowWindow.
  static void CheckCanShowWindow(const UnicodeString& AWindowInfo);
};

// The process's dialog service; the headless one until another is set.
IRef<IZvDialogService> ZvDialogService();
// nullptr restores the headless service.
void ZvSetDialogService(IRef<IZvDialogService> AService);
// The process's headless service (also when another one is set).
TZvHeadlessDialogService& ZvHeadlessDialogs();

// Caption of simple messages.
UnicodeString ZvApplicationTitle();
void ZvSetApplicationTitle(const UnicodeString& ATitle);

// The operating system's message box where the component layer is up (it
// plugs the box in), the headless service's box where it is not.
using TZvSystemMessageBoxProc = int (*)(const TZvMessageBoxInfo& AInfo);
void ZvSetSystemMessageBox(TZvSystemMessageBoxProc AProc);

class ZRLMessageBox {
 public:
  ZRLMessageBox() = delete;
  static int Show(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                  TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, bool AWithBeep,
                  TForm* AParentForm, int AHelpContext);
  static int ShowFmt(const UnicodeString& ACaption, const UnicodeString& AFormat, TVarRecs AArgs,
                     TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                     bool AWithBeep, TForm* AParentForm, int AHelpContext);
  static void ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                          bool AWithBeep, TForm* AParentForm, int AHelpContext);
  static void ShowSimpleMessage(const UnicodeString& AText, TForm* AParentForm);

  // One box's arguments as the services receive them.
  static TZvMessageBoxInfo MakeInfo(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                                    TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, bool AWithBeep,
                                    TForm* AParentForm, int AHelpContext);
  // Modal results of a button set's buttons, in order.
  static std::vector<int> ButtonResults(TMsgDlgButtons AButtons);
  // The result of the default button (1-based; out of range = the first).
  static int DefaultResult(TMsgDlgButtons AButtons, int ADefault);
  // Every type but mdConfirm beeps; the flag adds the confirmation beep.
  static TZvBeepSound BeepFor(TMsgDlgType AType, bool AWithBeep);
};

// The framework's modal-dialog routine.
class ZCLDialog {
 public:
  ZCLDialog() = delete;
  static int ShowModal(TForm* AForm, TForm* AParentForm);
};
