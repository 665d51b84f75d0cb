// The operating system's box behind ZRLMessageBox and the one dialog script
// that answers it and the framework's box: the tip under errors, the flags,
// the beep, the relabelled yes-to-all buttons, the docked parent, the
// task-bar button, the wait window, the refusal in a run without a user and
// the framework's box that asks the user in its place in a run with one.
#include <thread>

#include "ZclBoxesFixture.h"
#include "ZvInteractive.h"
#include "ZvSound.h"
#include "iShowWindowsACe.h"
#include "iZCLDialogs.h"
#include "uFunc.h"
#include "uInteractiveACe.h"
#include "uZCLMessageBoxForm.h"
#include "uZRLSystemMessageBox.h"

namespace {

class ZclSystemBox : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    ZvHeadlessDialogs().Reset();
    ZvClearMessageBoxRecords();
    ZvClearBeepLog();
    ZvSetModalHook(&ZvScriptedModalHook);
  }
  void TearDown() override {
    ZvSetMessageBoxAnswers(&TZRLSystemMessageBox::ScriptedAnswer);
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    ZclBoxesTest::TearDown();
  }
  static TZvMessageBoxRecord LastBox() {
    auto r = ZvMessageBoxRecords();
    return r.empty() ? TZvMessageBoxRecord{} : r.back();
  }
  static int Box(TMsgDlgType AType, TMsgDlgButtons AButtons, int ADefault = 0, TMsgDlgParams AParams = 0,
                 const char16_t* AText = u"abc", TForm* AParent = nullptr, bool ABeep = false) {
    return ZRLMessageBox::Show(u"Cap", AText, AType, AButtons, ADefault, AParams, ABeep, AParent, 0);
  }
};

class TZclDockedForm : public TForm, public virtual IZvDockedForm {
 public:
  explicit TZclDockedForm(TCustomForm* AHost) : TForm(nullptr), fHost(AHost) {}
  TCustomForm* GetHostForm(bool ATopForm) override { return ATopForm ? fHost : nullptr; }

 private:
  TCustomForm* fHost;
};

TEST_F(ZclSystemBox, ErrorTextsGetTheCopyTipAndTheFlagsFollowTheArguments) {
  const UnicodeString tip = u"Tip: Víte, že text hlášení je možné zkopírovat do schránky pomocí Ctrl+C?";
  struct {
    TMsgDlgType Type;
    const char16_t* Text;
    UnicodeString Shown;
  } const texts[] = {
      {mdError, u"abc", u"abc\r\n\r\n" + tip},
      {mdStop, u"abc\r\n", u"abc\r\n\r\n" + tip},
      {mdWarning, u"abc", u"abc"},
      {mdInformation, u"abc\r\n", u"abc\r\n"},
  };
  for (auto& t : texts) {
    Box(t.Type, mdbOk, 0, 0, t.Text);
    EXPECT_EQ(LastBox().Text, t.Shown) << S8(t.Text);
    EXPECT_EQ(LastBox().Caption, u"Cap");
  }

  struct {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    int Default;
    TMsgDlgParams Params;
    uint32_t Flags;
  } const flags[] = {
      {mdError, mdbOk, 0, 0, 0x10},
      {mdStop, mdbOkCancel, 2, 0, 0x10 | 0x1 | 0x100},
      {mdWarning, mdbRetryCancel, 1, 0, 0x30 | 0x5},
      {mdExclamation, mdbYesNo, 5, 0, 0x30 | 0x4},
      {mdConfirm, mdbYesNoCancel, 3, 0, 0x20 | 0x3 | 0x200},
      {mdInformation, mdbAbortRetryIgnore, 4, MsgDlgParams({mdpHelp}), 0x40 | 0x2 | 0x300 | 0x4000},
      {mdConfirm, mdbYesYesAllCancel, 0, MsgDlgParams({mdpSystemModal}), 0x20 | 0x3 | 0x1000},
  };
  for (auto& f : flags) {
    Box(f.Type, f.Buttons, f.Default, f.Params);
    // The box without an owner is top-most; the rest are the arguments.
    EXPECT_EQ(LastBox().Flags & ~static_cast<uint32_t>(MB_TOPMOST), f.Flags) << f.Flags;
  }
}

TEST_F(ZclSystemBox, YesToAllIsRelabelledAndAnswersFourteen) {
  for (int platformAnswer : {IDYES, IDNO, IDCANCEL}) {
    ZvSetMessageBoxAnswers([platformAnswer](const TZvMessageBoxRecord&) { return platformAnswer; });
    int result = Box(mdConfirm, mdbYesYesAllCancel);
    EXPECT_EQ(result, platformAnswer == IDNO ? 14 : platformAnswer);
    auto captions = LastBox().ButtonCaptions;
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], (std::pair<int, UnicodeString>{IDYES, u"Ano"}));
    EXPECT_EQ(captions[1], (std::pair<int, UnicodeString>{IDNO, u"Ano vše"}));
    EXPECT_EQ(captions[2], (std::pair<int, UnicodeString>{IDCANCEL, u"Přerušit"}));
  }
  // The relabelling belongs to that one box.
  Box(mdConfirm, mdbYesNoCancel);
  EXPECT_TRUE(LastBox().ButtonCaptions.empty());
  ZvSetMessageBoxAnswers(&TZRLSystemMessageBox::ScriptedAnswer);
  ZvHeadlessDialogs().SetAnswers({14});
  EXPECT_EQ(Box(mdConfirm, mdbYesYesAllCancel), 14) << "the script's yes-to-all";
  EXPECT_EQ(LastBox().Result, IDNO) << "is the relabelled No";
}

TEST_F(ZclSystemBox, OneScriptAnswersTheFrameworkBoxAndTheSystemBox) {
  ZvHeadlessDialogs().SetAnswers({7, 2, 99});
  EXPECT_EQ(ZvMessageBox(u"F", u"framework", mdConfirm, mdbYesNo), 7);
  EXPECT_TRUE(ZvMessageBoxRecords().empty()) << "uFunc's box is the framework form";
  EXPECT_EQ(Box(mdConfirm, mdbOkCancel), 2);
  EXPECT_EQ(ZvMessageBoxRecords().size(), 1u);
  // An answer outside the buttons: the default button.
  EXPECT_EQ(Box(mdConfirm, mdbYesNo, 2), 7);
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].Info.Text, u"framework");
  EXPECT_EQ(boxes[1].Info.Text, u"abc") << "recorded as asked";
  EXPECT_EQ(boxes[1].Result, 2);
  EXPECT_TRUE(ZvHeadlessDialogs().Modals().empty()) << "a box is no modal dialog";

  // A framework box nobody answers gives its default button, else Escape's.
  struct {
    TMsgDlgButtons Buttons;
    int Default;
    int Result;
  } const unanswered[] = {
      {mdbYesNo, 0, mrYes}, {mdbYesNo, 2, mrNo}, {mdbOkCancel, 0, mrCancel},
      {mdbOk, 0, mrOk},     {mdbAbortRetryIgnore, 0, mrAbort},
  };
  for (auto& u : unanswered)
    EXPECT_EQ(ZvMessageBox(u"F", u"T", mdConfirm, u.Buttons, u.Default), u.Result) << u.Buttons;
  // A reserved parent reaches the record as it is.
  EXPECT_EQ(ZvMessageBox(u"F", u"T", mdInformation, mdbOk, 0, 0, ZvParentFormTopMost), mrOk);
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().back().Info.ParentForm, ZvParentFormTopMost);
}

TEST_F(ZclSystemBox, BeepParentsAndTheTaskBarButton) {
  Box(mdInformation, mdbOk, 0, 0, u"abc", nullptr, true);
  EXPECT_EQ(ZvBeepLog(), std::vector<std::string>{"Beep 100 5"});
  ZvClearBeepLog();
  Box(mdError, mdbOk);
  EXPECT_TRUE(ZvBeepLog().empty()) << "the system box sounds only when asked";

  TForm host(nullptr);
  host.Show();
  TZclDockedForm docked(&host);
  Box(mdInformation, mdbOk, 0, 0, u"abc", &docked);
  EXPECT_EQ(LastBox().Owner, host.Handle()) << "a docked parent is replaced by its host";

  Box(mdInformation, mdbOk, 0, 0, u"abc", ZvParentFormTopMost);
  EXPECT_EQ(LastBox().Owner, 0u);
  EXPECT_TRUE(LastBox().Flags & MB_TOPMOST);

  HWND app = Application()->Handle();
  ShowWindow(app, SW_SHOW);
  uint32_t during = 0;
  ZvSetMessageBoxAnswers([&](const TZvMessageBoxRecord&) {
    during = static_cast<uint32_t>(GetWindowLongPtrW(app, GWL_EXSTYLE));
    return IDOK;
  });
  Box(mdInformation, mdbOk, 0, 0, u"abc", ZvParentFormWithoutPopup);
  EXPECT_EQ(LastBox().Owner, 0u);
  EXPECT_FALSE(LastBox().Flags & MB_TOPMOST);
  EXPECT_FALSE(during & WS_EX_APPWINDOW) << "the application's button is hidden while the box is up";
  EXPECT_TRUE(GetWindowLongPtrW(app, GWL_EXSTYLE) & WS_EX_APPWINDOW) << "and back afterwards";
  ShowWindow(app, SW_HIDE);
}

// The platform's box shows nothing: with a user there, on the thread of the
// windows, the question is the framework's box, which the user answers
// (here the modal hook stands for the user); a worker and a run without a
// user keep the script's answer.
TEST_F(ZclSystemBox, InARunWithAUserTheFrameworksBoxAsksInstead) {
  std::vector<TZvMessageBoxInfo> shown;
  int answer = mrYes;
  ZvSetModalHook([&](TCustomForm* AForm) {
    auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm);
    ASSERT_NE(box, nullptr);
    shown.push_back(box->ScriptInfo);
    box->SetModalResult(answer);
  });
  TForm host(nullptr);
  host.Show();
  {
    TZvInteractiveScope user;
    EXPECT_EQ(Box(mdConfirm, mdbYesNo, 2, 0, u"Chcete ukončit průvodce?", &host), mrYes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Caption, u"Cap");
    EXPECT_EQ(shown[0].Text, u"Chcete ukončit průvodce?");
    EXPECT_EQ(shown[0].Buttons, mdbYesNo);
    EXPECT_EQ(shown[0].Default, 2);
    EXPECT_EQ(LastBox().Result, IDYES) << "the platform's record keeps the user's answer";
    EXPECT_EQ(LastBox().Owner, host.Handle());
    answer = mrYesToAll;
    EXPECT_EQ(Box(mdConfirm, mdbYesYesAllCancel), mrYesToAll);
    EXPECT_EQ(LastBox().Result, IDNO) << "the relabelled No";
    // A platform box asked for directly (the data grid's delete question):
    // its texts, and buttons and type from its flags.
    answer = mrCancel;
    EXPECT_EQ(MessageBoxW(host.Handle(), u"Delete record?", u"Potvrzení", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].Caption, u"Potvrzení");
    EXPECT_EQ(shown[2].Text, u"Delete record?");
    EXPECT_EQ(shown[2].Buttons, mdbOkCancel);
    EXPECT_EQ(shown[2].Type, mdConfirm);
    EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty()) << "the user answered, not the script";

    int fromWorker = 0;
    std::thread worker([&] { fromWorker = Box(mdConfirm, mdbYesNo, 2); });
    worker.join();
    EXPECT_EQ(fromWorker, mrNo) << "the default button";
    EXPECT_EQ(shown.size(), 3u) << "no box from a worker";
    EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  }
  EXPECT_EQ(Box(mdConfirm, mdbYesNo, 2), mrNo);
  EXPECT_EQ(shown.size(), 3u) << "no box without a user";
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 2u);
}

TEST_F(ZclSystemBox, ANonInteractiveRunRefusesBeforeAnythingShows) {
  Supports<IZvApplicationContextInternals>(AppContext())
      ->RegisterExtension(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
  EXPECT_RAISES(Box(mdError, mdbOk, 0, 0, u"abc", nullptr, true), ECannotShowWindow,
                u"Okno Cap abc nelze modálně zobrazit");
  EXPECT_TRUE(ZvMessageBoxRecords().empty());
  EXPECT_TRUE(ZvBeepLog().empty());
  DisposeAppContext();
  CreateAppContext();
}

}  // namespace
