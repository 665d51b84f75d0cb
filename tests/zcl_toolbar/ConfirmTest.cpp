// Confirmations of batch operations with the modal hook answering: the
// remembered answers of an operation, the two check boxes, the silent
// warn-at-end answer, the collected errors and the result dialog.
#include <functional>

#include "../zcl_boxes/ZclBoxesFixture.h"
#include "PictureCompare.h"
#include "fConfirm.h"
#include "iZCLDialogs.h"
#include "uError.h"
#include "uWaitWin.h"
#include "uZCLLabel.h"
#include "uZvCheckBox.h"
#include "uZvMemo.h"
#include "uZvPanel.h"
#include "uZvWaitWinManager.h"

namespace {

// Lets a hook stand in for the user at every modal form. The hook counts the form in Shown, notes
// it in Last and hands it to Answer, which inspects it and sets the modal result. A count that
// does not grow therefore proves that a question was answered without a dialog. Answering installs
// a plain reply, while tests with checks of their own assign Answer themselves, and Ask puts a
// question to a master with everything but its text fixed.
class ZclConfirm : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook([this](TCustomForm* f) {
      ++Shown;
      Last = f;
      if (Answer) Answer(f);
    });
  }
  void TearDown() override {
    // The installed hook captures this fixture, so it has to be replaced before the fixture is
    // destroyed.
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    ZclBoxesTest::TearDown();
  }
  // The hook answers AResult, ticking apply-to-all when asked.
  void Answering(int AResult, bool AApplyToAll = false) {
    // The arguments are captured by value because the callback runs long after Answering has
    // returned.
    Answer = [=, this](TCustomForm* f) {
      auto* form = dynamic_cast<TZvConfirmationMessageForm*>(f);
      ASSERT_NE(form, nullptr);
      // Both states are read before the box is ticked, so they show the form as it was offered.
      SeenEnabled = form->CheckBoxAllInOne()->Enabled() && form->CheckBoxWarnAtEnd()->Enabled();
      SeenWarnVisible = form->CheckBoxWarnAtEnd()->Visible();
      if (AApplyToAll) form->CheckBoxAllInOne()->SetChecked(true);
      f->SetModalResult(AResult);
    };
  }
  int Ask(TZvAutoConfirmationMaster& AMaster, const UnicodeString& AText) {
    return AMaster.ShowDialog(nullptr, u"Smazání", AText, 1);
  }

  int Shown = 0;
  TCustomForm* Last = nullptr;
  // SeenWarnVisible starts as true, so a false can only come from a form that the hook has really
  // looked at.
  bool SeenEnabled = false, SeenWarnVisible = true;
  std::function<void(TCustomForm*)> Answer;
};

TEST_F(ZclConfirm, YesForAllAnswersEveryLaterQuestionThatDiffersOnlyInQuotedParts) {
  TZvAutoConfirmationMaster master;
  master.Start();
  Answering(mrYes, true);
  EXPECT_EQ(Ask(master, u"Smazat záznam \"Faktura 1\"?"), mrYes);
  EXPECT_TRUE(SeenEnabled);
  EXPECT_FALSE(SeenWarnVisible);
  // Case and quoted parts are ignored in the comparison, so "SMAZAT" with "Faktura 2" meets the
  // answer kept for "Smazat" with "Faktura 1" and no form appears.
  EXPECT_EQ(Ask(master, u"SMAZAT záznam \"Faktura 2\"?"), mrYes);
  EXPECT_EQ(Ask(master, u"Smazat záznam \"Dobropis 7\"?"), mrYes);
  EXPECT_EQ(Shown, 1);
  Answering(mrNo);
  EXPECT_EQ(Ask(master, u"Zrušit párování \"Faktura 1\"?"), mrNo) << "another question is asked";
  EXPECT_EQ(Shown, 2);
  // By GUID the text does not count.
  const TGUID kind{0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // With a GUID the answer is kept under that kind: the two texts have nothing in common, yet
  // Shown rises only from 2 to 3.
  Answering(mrNo, true);
  EXPECT_EQ(master.ShowDialog(nullptr, u"", u"první", 1, kind), mrNo);
  EXPECT_EQ(master.ShowDialog(nullptr, u"", u"úplně jiná", 1, kind), mrNo);
  EXPECT_EQ(Shown, 3);
  master.Stop();
  Answering(mrYes);
  master.Start();
  // Stop followed by Start has dropped the kept answers, so a question already settled for all is
  // put once more.
  EXPECT_EQ(Ask(master, u"Smazat záznam \"Faktura 3\"?"), mrYes);
  EXPECT_EQ(Shown, 4) << "the next operation asks again";
}

TEST_F(ZclConfirm, CancelIsNeverRemembered) {
  TZvAutoConfirmationMaster master;
  master.Start();
  // The apply-to-all box is ticked, yet the second question still opens a form: a cancel ends one
  // question and must not settle later ones.
  Answering(mrCancel, true);
  EXPECT_EQ(Ask(master, u"Smazat \"a\"?"), mrCancel);
  EXPECT_EQ(Ask(master, u"Smazat \"b\"?"), mrCancel);
  EXPECT_EQ(Shown, 2);
}

TEST_F(ZclConfirm, OutsideAnOperationEveryQuestionIsAskedWithTheBoxesDisabled) {
  TZvAutoConfirmationMaster master;
  // Code can tick a disabled box, so the hook does so here as well. Without Start the tick has no
  // effect, and even the identical text is asked twice.
  Answering(mrYes, true);
  EXPECT_EQ(Ask(master, u"Smazat \"a\"?"), mrYes);
  EXPECT_FALSE(SeenEnabled);
  EXPECT_EQ(Ask(master, u"Smazat \"a\"?"), mrYes);
  EXPECT_EQ(Shown, 2);
}

TEST_F(ZclConfirm, TheDialogRemembersInItsRecordAndShowsTheSecondBoxOnlyWhenAsked) {
  TZvAutoConfirmationRec rec;
  int onShow = 0;
  auto countShow = [&](TObject* Sender) {
    // The show callback is called with a null sender, so a handler must not rely on it.
    EXPECT_EQ(Sender, nullptr);
    ++onShow;
  };
  Answer = [&](TCustomForm* f) {
    auto* form = dynamic_cast<TZvConfirmationMessageForm*>(f);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CheckBoxAllInOne()->Caption(), u"&Platí pro všechny");
    EXPECT_EQ(form->CheckBoxWarnAtEnd()->Caption(), u"Varování vypsat až na &konci operace");
    EXPECT_TRUE(form->CheckBoxWarnAtEnd()->Visible());
    EXPECT_EQ(form->BottomControlsPanel()->Name(), u"BottomControlsPanel");
    // The height counts the panel with the check boxes as well as the one with the buttons; a
    // layout that used the button panel alone would come out too small.
    EXPECT_EQ(form->GetBottomPanelHeight(),
              form->BottomPanel()->Height() + form->BottomControlsPanel()->Height());
    EXPECT_LT(form->BottomControlsPanel()->Top(), form->BottomPanel()->Top()) << "above the buttons";
    form->CheckBoxWarnAtEnd()->SetChecked(true);
    f->SetModalResult(mrNo);
  };
  EXPECT_EQ(ZvConfirmationDialog(nullptr, u"Dotaz", u"Pokračovat?", 2, &rec, countShow, true), mrNo);
  EXPECT_EQ(onShow, 1);
  EXPECT_EQ(rec.Result, mrNo);
  // Only the second box was ticked, so the two flags must come back different; swapped flags would
  // be noticed.
  EXPECT_FALSE(rec.ApplyToAll);
  EXPECT_TRUE(rec.WarnAtEnd);
  // Filled in beforehand with mrYes for all. The hook would still answer mrNo, so the mrYes below
  // can only come from the record.
  rec = TZvAutoConfirmationRec{mrYes, true, false};
  EXPECT_EQ(ZvConfirmationDialogEx(nullptr, u"Dotaz", u"Pokračovat?", 2, &rec, countShow, true), mrYes);
  EXPECT_EQ(Shown, 1) << "the record answers";
  EXPECT_EQ(onShow, 1);
}

TEST_F(ZclConfirm, WarnAtEndAnswersYesSilentlyUntilTheNextOperation) {
  TZvAutoConfirmationMaster master;
  master.Start();
  master.SetWarnAtEnd(true);
  // The hook would say mrNo, which tells the silent mrYes apart from an answer given in a form.
  // Once Start has cleared the flag, that mrNo comes through.
  Answering(mrNo);
  EXPECT_EQ(Ask(master, u"Smazat \"a\"?"), mrYes);
  EXPECT_EQ(Shown, 0);
  master.Start();
  EXPECT_FALSE(master.WarnAtEnd());
  EXPECT_EQ(Ask(master, u"Smazat \"a\"?"), mrNo);
  EXPECT_EQ(Shown, 1);
}

TEST_F(ZclConfirm, TheWaitWindowIsSuspendedWhileAskingAndResumedAfterAFailure) {
  ZvWaitWinStart(u"Mazání", u"Probíhá mazání", 0);
  ASSERT_TRUE(ZvWaitWinManager().Shown());
  // Starts as true, so the check below fails if the hook never runs.
  bool shownWhileAsking = true;
  Answer = [&](TCustomForm*) {
    shownWhileAsking = ZvWaitWinManager().Shown();
    // The exception leaves through the dialog call, so the wait window has to be resumed while the
    // stack unwinds and not just on a normal return.
    throw Exception(u"selhání");
  };
  EXPECT_THROW(ZvConfirmationDialog(nullptr, u"Dotaz", u"?", 1, nullptr, {}, false), Exception);
  EXPECT_FALSE(shownWhileAsking);
  EXPECT_TRUE(ZvWaitWinManager().Shown());
  ZvWaitWinStop(0);
  ZvWaitWinManager().StopAll();
}

TEST_F(ZclConfirm, ConvertedErrorsTakeTheKnownExtendedTextAndTheObject) {
  TZvAutoConfirmationMaster master;
  ZvError known(u"Obecná chyba");
  // The extended text is used only for an error marked as known; the one below that is not marked
  // keeps its message although it has an extended text too.
  known.SetKnown(true);
  known.SetExtendedText(u"ext");
  master.AddConvertedError(known, u"Faktura 1");
  // Blanks alone count as no extended text, and the error's message takes its place.
  known.SetExtendedText(u"  ");
  master.AddConvertedError(known, u"Faktura 2");
  ZvError unknown(u"Neznámá");
  unknown.SetExtendedText(u"ext");
  // A blank object name adds no prefix, not even the colon.
  master.AddConvertedError(unknown, u" ");
  master.AddConvertedError(std::runtime_error("plain"), u"");
  EXPECT_EQ(master.ErrorMessages(),
            (std::vector<UnicodeString>{u"Faktura 1: ext", u"Faktura 2: Obecná chyba", u"Neznámá", u"plain"}));
}

TEST_F(ZclConfirm, TheResultDialogListsTheErrorsOrFallsBackToTheSimpleMessage) {
  TZvAutoConfirmationMaster master;
  master.Start();
  Answer = [&](TCustomForm* f) {
    auto* box = dynamic_cast<TZCLMessageBoxForm*>(f);
    ASSERT_NE(box, nullptr);
    // The result form must not appear when no errors were collected, and the simple box must show
    // the very text that was passed in.
    EXPECT_EQ(dynamic_cast<TZvConfirmationResultMessageForm*>(f), nullptr);
    EXPECT_EQ(box->MessageLabel()->Caption(), u"Smazáno 3 záznamů.");
    f->SetModalResult(mrOk);
  };
  master.ShowResultDialog(nullptr, u"Výsledek", u"Smazáno 3 záznamů.");
  EXPECT_EQ(Shown, 1);
  for (const char16_t* e : {u"a", u"b", u"c"}) master.AddErrorMsg(e);
  // The errors are added before Stop and shown after it, as the summary belongs at the end of an
  // operation; Stop must therefore leave the list alone.
  master.Stop();
  Answer = [&](TCustomForm* f) {
    auto* form = dynamic_cast<TZvConfirmationResultMessageForm*>(f);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Width(), 600);
    EXPECT_EQ(form->Height(), 500);
    EXPECT_EQ(form->Caption(), u"Výsledek");
    EXPECT_EQ(form->ResultLabel()->Caption(), u"Smazáno 0 záznamů.");
    EXPECT_TRUE(form->ResultLabel()->Font().Style().Contains(fsBold));
    EXPECT_EQ(form->WarningsLabel()->Caption(), u"Chyby nastalé během operace:");
    // Each error becomes a line with a leading dash and a closing line break, the last one
    // included.
    EXPECT_EQ(form->WarningsMemo()->Text(), u"- a\r\n- b\r\n- c\r\n");
    EXPECT_TRUE(form->WarningsMemo()->ReadOnly());
    EXPECT_EQ(form->WarningsMemo()->ScrollBars(), ssBoth);
    ZvExpectPicture(form, "confirm-result");
    f->SetModalResult(mrOk);
  };
  master.ShowResultDialog(nullptr, u"Výsledek", u"Smazáno 0 záznamů.");
  EXPECT_EQ(Shown, 2) << "the errors survive Stop";
}

TEST_F(ZclConfirm, TheQuestionFormWithBothBoxes) {
  TZvAutoConfirmationRec rec;
  Answer = [&](TCustomForm* f) {
    auto* form = dynamic_cast<TZvConfirmationMessageForm*>(f);
    ASSERT_NE(form, nullptr);
    // Ticked before the picture is taken, so the reference shows one box ticked and one empty.
    form->CheckBoxAllInOne()->SetChecked(true);
    ZvExpectPicture(form, "confirm-question");
    f->SetModalResult(mrYes);
  };
  ZvConfirmationDialog(nullptr, u"Smazání", u"Smazat záznam \"Faktura 1\"?", 1, &rec, {}, true);
  EXPECT_EQ(Shown, 1);
}

}  // namespace
