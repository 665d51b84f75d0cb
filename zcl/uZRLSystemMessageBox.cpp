#include "uZRLSystemMessageBox.h"

#include "ThreadSync.h"
#include "ZvInteractive.h"
#include "ZvSound.h"
#include "iInteractiveACe.h"
#include "iShowWindowsACe.h"
#include "iZCLDialogs.h"
#include "iZRLScope.h"
#include "uAppContext.h"
#include "uLogs.h"

namespace {

// The box being shown on this thread, for the answer source: the script
// records the box as its caller asked for it.
thread_local const TZvMessageBoxInfo* tSystemBox = nullptr;

bool IsRealForm(TForm* AForm) { return AForm && AForm != ZvParentFormWithoutPopup && AForm != ZvParentFormTopMost; }

// Caption and text may carry personal data: the log gets at most this much.
UnicodeString LogCut(const UnicodeString& AText) { return AText.size() > 500 ? AText.substr(0, 500) : AText; }

// Logs into "ModalWindows" while it is active, in a section closed on every
// way out.
class TModalWindowsSection {
 public:
  explicit TModalWindowsSection(const char16_t* AName) : fName(AName) {
    TZvCustomLog* log = ZvLogByName(u"ModalWindows");
    if (log && log->GetActive()) fLog = log;
    if (fLog) fLog->EnterSection(fName, logInfo);
  }
  ~TModalWindowsSection() {
    if (fLog) fLog->LeaveSection(fName, logInfo);
  }
  TModalWindowsSection(const TModalWindowsSection&) = delete;
  TModalWindowsSection& operator=(const TModalWindowsSection&) = delete;
  void Write(StringView AFormat, TVarRecs AArgs) {
    if (fLog) fLog->WriteEventFmt(logInfo, AFormat, AArgs);
  }

 private:
  const char16_t* fName;
  TZvCustomLog* fLog = nullptr;
};

// The button set a platform box of these flags has.
TMsgDlgButtons ButtonsOfFlags(uint32_t AFlags, bool ARelabelled) {
  switch (AFlags & 0xF) {
    case MB_OKCANCEL: return mdbOkCancel;
    case MB_ABORTRETRYIGNORE: return mdbAbortRetryIgnore;
    case MB_YESNOCANCEL: return ARelabelled ? mdbYesYesAllCancel : mdbYesNoCancel;
    case MB_YESNO: return mdbYesNo;
    case MB_RETRYCANCEL: return mdbRetryCancel;
    default: return mdbOk;
  }
}

TMsgDlgType TypeOfFlags(uint32_t AFlags) {
  switch (AFlags & 0xF0) {
    case MB_ICONHAND: return mdError;
    case MB_ICONEXCLAMATION: return mdWarning;
    case MB_ICONQUESTION: return mdConfirm;
    default: return mdInformation;
  }
}

}  // namespace

UnicodeString TZRLSystemMessageBox::BoxText(TMsgDlgType AType, const UnicodeString& AText) {
  if (AType != mdError && AType != mdStop) return AText;
  UnicodeString text = AText;
  if (text.size() < 2 || text.compare(text.size() - 2, 2, u"\r\n") != 0) text += u"\r\n";
  return text + u"\r\n" + SZRLMessageBoxCopyTip;
}

uint32_t TZRLSystemMessageBox::BoxFlags(TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault,
                                        TMsgDlgParams AParams) {
  uint32_t flags = 0;
  switch (AType) {
    case mdError:
    case mdStop: flags = MB_ICONHAND; break;
    case mdWarning:
    case mdExclamation: flags = MB_ICONEXCLAMATION; break;
    case mdConfirm: flags = MB_ICONQUESTION; break;
    case mdInformation: flags = MB_ICONASTERISK; break;
  }
  switch (AButtons) {
    case mdbOk: flags |= MB_OK; break;
    case mdbOkCancel: flags |= MB_OKCANCEL; break;
    case mdbRetryCancel: flags |= MB_RETRYCANCEL; break;
    case mdbYesNo: flags |= MB_YESNO; break;
    case mdbYesNoCancel:
    case mdbYesYesAllCancel: flags |= MB_YESNOCANCEL; break;
    case mdbAbortRetryIgnore: flags |= MB_ABORTRETRYIGNORE; break;
  }
  if (ADefault == 2) flags |= MB_DEFBUTTON2;
  if (ADefault == 3) flags |= MB_DEFBUTTON3;
  if (ADefault == 4) flags |= MB_DEFBUTTON4;
  if (AParams & MsgDlgParams({mdpHelp})) flags |= MB_HELP;
  if (AParams & MsgDlgParams({mdpSystemModal})) flags |= MB_SYSTEMMODAL;
  return flags;
}

int TZRLSystemMessageBox::Show(const TZvMessageBoxInfo& AInfo) {
  TModalWindowsSection log(u"ZRLMessageBox.Show");
  TForm* parent = AInfo.ParentForm;
  if (IsRealForm(parent))
    if (auto* docked = dynamic_cast<IZvDockedForm*>(parent))
      parent = dynamic_cast<TForm*>(docked->GetHostForm(true));
  if (IsRealForm(parent)) log.Write(u"ParentFormClass: %s", {parent->ClassName()});
  return DoShow(AInfo, parent);
}

int TZRLSystemMessageBox::DoShow(const TZvMessageBoxInfo& AInfo, TForm* AParentForm) {
  TModalWindowsSection log(u"ZRLMessageBox.DoShow");
  if (auto interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext()))
    interactive->CheckCanShowWindow(AInfo.Caption + u" " + AInfo.Text, nullptr);
  const UnicodeString text = BoxText(AInfo.Type, AInfo.Text);
  const uint32_t flags = BoxFlags(AInfo.Type, AInfo.Buttons, AInfo.Default, AInfo.Params);
  if (AInfo.WithBeep) Beep(100, 5);
  log.Write(u"Caption: %s", {LogCut(AInfo.Caption)});
  log.Write(u"Text: %s", {LogCut(text)});
  const bool yesToAll = AInfo.Buttons == mdbYesYesAllCancel;
  const bool taskBar = IsWindowVisible(Application()->Handle()) && AParentForm == ZvParentFormWithoutPopup;
  HWND owner = 0;
  if (AParentForm == ZvParentFormWithoutPopup)
    owner = ZvParentWndWithoutPopup;
  else if (AParentForm == ZvParentFormTopMost)
    owner = ZvParentWndTopMost;
  else if (AParentForm)
    owner = AParentForm->Handle();

  const TZvMessageBoxInfo* outer = tSystemBox;
  tSystemBox = &AInfo;
  int result = 0;
  auto after = [&] {
    CFxShowWindows::MessageBoxHandler(owner, false);
    if (taskBar) CFxShowWindows::ShowAppOnTaskBar(Application()->Handle());
    if (yesToAll) ZvRelabelNextMessageBox({});
    tSystemBox = outer;
  };
  {
    TZvScopeExit atEnd([&] { after(); });
    CFxShowWindows::MessageBoxHandler(owner, true);
    if (taskBar) CFxShowWindows::HideAppOnTaskBar(Application()->Handle());
    // The yes-to-all box is the yes/no/cancel box with new captions; its No
    // is the yes-to-all button.
    if (yesToAll) ZvRelabelNextMessageBox({{IDYES, u"Ano"}, {IDNO, u"Ano vše"}, {IDCANCEL, u"Přerušit"}});
    result = CFxShowWindows::MessageBox(text, AInfo.Caption, flags, owner);
  }
  // One vocabulary for both boxes: the relabelled No answers yes-to-all.
  if (yesToAll && result == IDNO) result = mrYesToAll;
  log.Write(u"Result: %d", {static_cast<int64_t>(result)});
  return result;
}

int TZRLSystemMessageBox::ScriptedAnswer(const TZvMessageBoxRecord& ARecord) {
  TZvMessageBoxInfo info;
  if (tSystemBox) {
    info = *tSystemBox;
  } else {
    info.Caption = ARecord.Caption;
    info.Text = ARecord.Text;
    info.Type = TypeOfFlags(ARecord.Flags);
    info.Buttons = ButtonsOfFlags(ARecord.Flags, !ARecord.ButtonCaptions.empty());
    info.Default = static_cast<int>((ARecord.Flags >> 8) & 0xF) + 1;
  }
  int result;
  if (ZvInteractive() && TThread::IsMainThread()) {
    // The platform's box shows nothing: a user who is there must see the
    // question and answer it, so it goes to the framework's box with the
    // caller's texts, type, buttons and parent. A worker keeps the script's
    // answer: its box would wait for the thread of the windows, which may
    // be waiting for that worker.
    result = ZvDialogService()->ShowMessageBox(info);
  } else {
    const uint32_t defaults = (ARecord.Flags >> 8) & 0xF;
    result = ZvHeadlessDialogs().AnswerBox(info, ZRLMessageBox::DefaultResult(info.Buttons, int(defaults) + 1));
  }
  return result == mrYesToAll ? IDNO : result;
}

void uZRLSystemMessageBoxInitialization() {
  ZvSetSystemMessageBox(&TZRLSystemMessageBox::Show);
  ZvSetMessageBoxAnswers(&TZRLSystemMessageBox::ScriptedAnswer);
}

void uZRLSystemMessageBoxFinalization() {
  ZvSetMessageBoxAnswers(nullptr);
  ZvSetSystemMessageBox(nullptr);
}
