#include "ZRLMessageBox.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "iInteractiveACe.h"

namespace {

// Guards the process's dialog service and application title.
TZvMutex gServiceLock;
IRef<IZvDialogService> gService ZV_GUARDED_BY(gServiceLock);
std::atomic<TZvSystemMessageBoxProc> gSystemBox{nullptr};
UnicodeString gTitle ZV_GUARDED_BY(gServiceLock) = u"Olvar";

// A process that cannot reach the service's functions (the host tool drives
// the module through its exports only) scripts it through the environment:
// OLVAR_DIALOG_ANSWERS holds modal results separated by commas.
}  // namespace

void TZvHeadlessDialogService::LoadScriptFromEnvironment() {
  const char* answers = std::getenv("OLVAR_DIALOG_ANSWERS");
  if (!answers) return;
  std::vector<int> script;
  int32_t v = 0;
  UnicodeString all = U16(answers);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(u',', start);
    if (end == UnicodeString::npos) end = all.size();
    if (TryStrToInt(all.substr(start, end - start), v)) script.push_back(v);
    start = end + 1;
  }
  SetAnswers(std::move(script));
}

namespace {

IRef<TZvHeadlessDialogService>& Headless() {
  static IRef<TZvHeadlessDialogService> h = [] {
    auto s = MakeObj<TZvHeadlessDialogService>();
    s->LoadScriptFromEnvironment();
    return s;
  }();
  return h;
}

// OLVAR_DIALOG_LOG names a file that receives one line per box or dialog.
void LogLine(const UnicodeString& line) {
  const char* path = std::getenv("OLVAR_DIALOG_LOG");
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "ab")) {
    std::string s = U8(line) + "\n";
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
  }
}

UnicodeString OneLine(const UnicodeString& s) {
  UnicodeString r;
  for (Char c : s) {
    if (c == u'\r') continue;
    if (c == u'\n')
      r += u"\\n";
    else
      r.push_back(c);
  }
  return r;
}

}  // namespace

// ---------------------------------------------------------------------------
// Headless service

bool TZvHeadlessDialogService::NextAnswer(int& AResult) {
  if (FNext >= FScript.size()) return false;
  AResult = FScript[FNext++];
  return true;
}

int TZvHeadlessDialogService::ShowMessageBox(const TZvMessageBoxInfo& AInfo) {
  CheckCanShowWindow(Format(u"%0:s: %1:s\r\n%2:s", {AInfo.Caption, AInfo.Text, u""}));
  return AnswerBox(AInfo, ZRLMessageBox::DefaultResult(AInfo.Buttons, AInfo.Default));
}

int TZvHeadlessDialogService::AnswerBox(const TZvMessageBoxInfo& AInfo, int AUnanswered) {
  TZvLock g(FLock);
  int result = AUnanswered;
  int scripted;
  const bool answered = NextAnswer(scripted);
  if (answered) {
    auto buttons = ZRLMessageBox::ButtonResults(AInfo.Buttons);
    if (std::find(buttons.begin(), buttons.end(), scripted) != buttons.end()) result = scripted;
  }
  FBoxes.push_back({AInfo, result, answered});
  LogLine(Format(u"box\t%d\t%d\t%s\t%s\t%d",
                 {static_cast<int>(AInfo.Type), static_cast<int>(AInfo.Buttons), OneLine(AInfo.Caption),
                  OneLine(AInfo.Text), result}));
  return result;
}

int TZvHeadlessDialogService::ShowModal(TForm* AForm, TForm* AParentForm) {
  CheckCanShowWindow(u"(headless)");
  TZvLock g(FLock);
  int result = FDefaultModal;
  const bool scripted = NextAnswer(result);
  FModals.push_back({AForm, AParentForm, result, scripted});
  LogLine(Format(u"modal\t%d", {result}));
  return result;
}

void TZvHeadlessDialogService::PushAnswer(int AModalResult) {
  TZvLock g(FLock);
  FScript.push_back(AModalResult);
}

void TZvHeadlessDialogService::SetAnswers(std::vector<int> AModalResults) {
  TZvLock g(FLock);
  FScript = std::move(AModalResults);
  FNext = 0;
}

void TZvHeadlessDialogService::SetDefaultModalResult(int AModalResult) {
  TZvLock g(FLock);
  FDefaultModal = AModalResult;
}

void TZvHeadlessDialogService::CheckCanShowWindow(const UnicodeString& AWindowInfo) {
  // Without the extension (a process whose project has not started) boxes
  // show as they always did.
  if (auto interactive = ZvQueryExtension<IZvInteractiveACe>(AppContext()))
    interactive->CheckCanShowWindow(AWindowInfo, nullptr);
}

std::vector<TZvHeadlessDialogService::TBoxRecord> TZvHeadlessDialogService::Boxes() const {
  TZvLock g(FLock);
  return FBoxes;
}

std::vector<TZvHeadlessDialogService::TModalRecord> TZvHeadlessDialogService::Modals() const {
  TZvLock g(FLock);
  return FModals;
}

void TZvHeadlessDialogService::Reset() {
  TZvLock g(FLock);
  FBoxes.clear();
  FModals.clear();
  FScript.clear();
  FNext = 0;
  FDefaultModal = mrCancel;
}

IRef<IZvDialogService> ZvDialogService() {
  TZvLock g(gServiceLock);
  if (gService) return gService;
  return IRef<IZvDialogService>(Headless().get());
}

void ZvSetDialogService(IRef<IZvDialogService> AService) {
  TZvLock g(gServiceLock);
  gService = std::move(AService);
}

TZvHeadlessDialogService& ZvHeadlessDialogs() { return *Headless(); }

UnicodeString ZvApplicationTitle() {
  TZvLock g(gServiceLock);
  return gTitle;
}

void ZvSetApplicationTitle(const UnicodeString& ATitle) {
  TZvLock g(gServiceLock);
  gTitle = ATitle;
}

// ---------------------------------------------------------------------------
// ZRLMessageBox

void ZvSetSystemMessageBox(TZvSystemMessageBoxProc AProc) { gSystemBox = AProc; }

TZvMessageBoxInfo ZRLMessageBox::MakeInfo(const UnicodeString& ACaption, const UnicodeString& AText,
                                          TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault,
                                          TMsgDlgParams AParams, bool AWithBeep, TForm* AParentForm,
                                          int AHelpContext) {
  TZvMessageBoxInfo info;
  info.Caption = ACaption;
  info.Text = AText;
  info.Type = AType;
  info.Buttons = AButtons;
  info.Default = ADefault;
  info.Params = AParams;
  info.Beep = BeepFor(AType, AWithBeep);
  info.WithBeep = AWithBeep;
  info.ParentForm = AParentForm;
  info.HelpContext = AHelpContext;
  return info;
}

std::vector<int> ZRLMessageBox::ButtonResults(TMsgDlgButtons AButtons) {
  switch (AButtons) {
    case mdbOk: return {mrOk};
    case mdbOkCancel: return {mrOk, mrCancel};
    case mdbRetryCancel: return {mrRetry, mrCancel};
    case mdbYesNo: return {mrYes, mrNo};
    case mdbYesNoCancel: return {mrYes, mrNo, mrCancel};
    case mdbAbortRetryIgnore: return {mrAbort, mrRetry, mrIgnore};
    case mdbYesYesAllCancel: return {mrYes, mrYesToAll, mrCancel};
  }
  return {mrOk};
}

int ZRLMessageBox::DefaultResult(TMsgDlgButtons AButtons, int ADefault) {
  auto r = ButtonResults(AButtons);
  if (ADefault < 1 || ADefault > static_cast<int>(r.size())) return r.front();
  return r[ADefault - 1];
}

TZvBeepSound ZRLMessageBox::BeepFor(TMsgDlgType AType, bool AWithBeep) {
  if (AType == mdConfirm && !AWithBeep) return bsNone;
  switch (AType) {
    case mdError:
    case mdStop: return bsError;
    case mdWarning:
    case mdExclamation: return bsWarning;
    default: return bsInformation;
  }
}

int ZRLMessageBox::Show(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                        TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams, bool AWithBeep,
                        TForm* AParentForm, int AHelpContext) {
  TZvMessageBoxInfo info =
      MakeInfo(ACaption, AText, AType, AButtons, ADefault, AParams, AWithBeep, AParentForm, AHelpContext);
  if (TZvSystemMessageBoxProc system = gSystemBox.load()) return system(info);
  return ZvDialogService()->ShowMessageBox(info);
}

int ZRLMessageBox::ShowFmt(const UnicodeString& ACaption, const UnicodeString& AFormat, TVarRecs AArgs,
                           TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault, TMsgDlgParams AParams,
                           bool AWithBeep, TForm* AParentForm, int AHelpContext) {
  return Show(ACaption, Format(AFormat, AArgs), AType, AButtons, ADefault, AParams, AWithBeep, AParentForm,
              AHelpContext);
}

void ZRLMessageBox::ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                                bool AWithBeep, TForm* AParentForm, int AHelpContext) {
  Show(ACaption, AText, AType, mdbOk, 0, 0, AWithBeep, AParentForm, AHelpContext);
}

void ZRLMessageBox::ShowSimpleMessage(const UnicodeString& AText, TForm* AParentForm) {
  ShowMessage(ZvApplicationTitle(), AText, mdInformation, false, AParentForm, 0);
}

int ZCLDialog::ShowModal(TForm* AForm, TForm* AParentForm) {
  return ZvDialogService()->ShowModal(AForm, AParentForm);
}
