/*
 * Runs the message box and modal form functions against a headless dialog service, which answers
 * from a script or by a default and records what it was asked. Tests queue answers, call the
 * functions, then read the records back through Boxes and Modals. The service, the application
 * title and the registered extensions are shared by the whole process, so tests that change them
 * also put them in order again.
 */
#include "Forms.h"
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "TestSupport.h"
#include "uFunc.h"
#include "uInteractiveACe.h"
#include "uMixFunc.h"

namespace {
// Resets the service before and after each test, so neither unused answers nor recorded boxes
// reach the next one.
class Messages : public ::testing::Test {
 protected:
  void SetUp() override { ZvHeadlessDialogs().Reset(); }
  void TearDown() override { ZvHeadlessDialogs().Reset(); }
  static TZvHeadlessDialogService& H() { return ZvHeadlessDialogs(); }
};
}  // namespace

TEST_F(Messages, UnscriptedBoxAnswersItsDefaultButton) {
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbYesNo), mrYes);
  // The last argument is the default button, counted from 1: 2 of Yes and No is No.
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbYesNo, 2), mrNo);
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbYesNoCancel, 9), mrYes);  // out of range: the first
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdWarning, mdbAbortRetryIgnore, 3), mrIgnore);
  ASSERT_EQ(H().Boxes().size(), 4u);
  EXPECT_EQ(H().Boxes()[1].Result, mrNo);
}

TEST_F(Messages, ScriptedAnswersInOrder) {
  // One answer is taken for each box. The second, mrOk, is used up although that box has no such
  // button and falls back to its default; otherwise mrYesToAll could not reach the third box.
  H().SetAnswers({mrNo, mrOk, mrYesToAll});
  EXPECT_EQ(ZvMessageBoxFmt(u"Banka", u"Přepsat %s?", {u"a.txt"}, mdConfirm, mdbYesNo, 1), mrNo);
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbYesNo, 1), mrYes);  // mrOk is not a button here
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbYesYesAllCancel), mrYesToAll);
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbOkCancel, 2), mrCancel);  // script used up
  auto boxes = H().Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Banka");
  EXPECT_EQ(boxes[0].Info.Text, u"Přepsat a.txt?");
  EXPECT_EQ(boxes[0].Info.Buttons, mdbYesNo);
}

TEST_F(Messages, ShowMessageRecordsArgumentsAndBeep) {
  // A real form: the framework's box shows over its parent.
  TForm parentForm(nullptr);
  TForm* parent = &parentForm;
  ZvShowMessage(u"Chyba", u"Soubor nenalezen", mdError, parent, false, 77);
  ZvShowMessage(u"Dotaz", u"", mdConfirm);
  ZvShowMessage(u"Dotaz", u"", mdConfirm, nullptr, true);
  ZvShowMessage(u"", u"", mdExclamation);
  // The simple message has no caption argument and takes this title, as b[4] shows.
  ZvSetApplicationTitle(u"Bankovní klient");
  ZvShowSimpleMessage(u"Hotovo");
  auto b = H().Boxes();
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].Info.Type, mdError);
  EXPECT_EQ(b[0].Info.Buttons, mdbOk);
  EXPECT_EQ(b[0].Info.ParentForm, parent);
  EXPECT_EQ(b[0].Info.HelpContext, 77);
  EXPECT_EQ(b[0].Info.Beep, bsError);  // beeps without the flag
  EXPECT_EQ(b[0].Result, mrOk);
  EXPECT_EQ(b[1].Info.Beep, bsNone);
  // A confirmation is silent unless the beep flag is set, while the error and the exclamation beep
  // without it.
  EXPECT_EQ(b[2].Info.Beep, bsInformation);
  EXPECT_EQ(b[3].Info.Beep, bsWarning);
  EXPECT_EQ(b[4].Info.Caption, u"Bankovní klient");
  EXPECT_EQ(b[4].Info.Type, mdInformation);
  ZvSetApplicationTitle(u"Olvar");
}

TEST_F(Messages, NonInteractiveRunRefusesBoxes) {
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  // Registering the extension refuses nothing by itself; boxes are refused after
  // SetToNonInteractive.
  internals->RegisterExtension(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbYesNo), mrYes);  // interactive once looked up
  ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
  // The caption and text go into the exception, so an unattended run still tells what it wanted to
  // show.
  EXPECT_RAISES(ZvShowMessage(u"Cap", u"Text", mdError), ECannotShowWindow,
                u"Okno Cap: Text\r\n nelze modálně zobrazit");
  EXPECT_THROW(ZvShowModal(nullptr), ECannotShowWindow);
  // Just the box shown before the switch is recorded; refused ones leave no entry.
  EXPECT_EQ(H().Boxes().size(), 1u);
  // The application context outlives this test, and with the extension left in it later tests
  // would have their boxes refused.
  internals->UnregisterExtension(IZvInteractiveACe::IID, true);
  EXPECT_EQ(ZvMessageBox(u"C", u"T", mdConfirm, mdbYesNo), mrYes);  // without the extension boxes show
}

TEST_F(Messages, ModalDialogs) {
  TForm formObj(nullptr), parentObj(nullptr);
  TForm* form = &formObj;
  TForm* parent = &parentObj;
  // With no script a modal form ends as cancelled; the pushed mrOk answers the next one.
  EXPECT_EQ(ZvShowModal(form, parent), mrCancel);
  H().PushAnswer(mrOk);
  TWinControl c(nullptr);
  EXPECT_EQ(ZvShowModal(form, &c), mrOk);
  auto m = H().Modals();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].ParentForm, parent);
  EXPECT_EQ(m[1].ParentForm, nullptr);  // a control on no form
}

TEST_F(Messages, DeletedRecordTexts) {
  // Czech needs different wording for 1, for 2 to 4 and from 5 up. Zero has its own text for the
  // deleted count only, and -2 takes the form for 5 and more, not the one for 2.
  struct Case {
    int count;
    const char16_t* deleted;
    const char16_t* question;
  } cases[] = {
      {0, u"Nebyly vymazány žádné záznamy.", u"Opravdu chcete vymazat 0 označených záznamů?"},
      {1, u"Byl vymazán 1 záznam.", u"Opravdu chcete vymazat 1 označený záznam?"},
      {3, u"Byly vymazány 3 záznamy.", u"Opravdu chcete vymazat 3 označené záznamy?"},
      {5, u"Bylo vymazáno 5 záznamů.", u"Opravdu chcete vymazat 5 označených záznamů?"},
      {-2, u"Bylo vymazáno -2 záznamů.", u"Opravdu chcete vymazat -2 označených záznamů?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S8(ZvGetCountOfDeletedText(c.count)), S8(c.deleted));
    EXPECT_EQ(S8(ZvGetDeleteSelectedRecordsText(c.count)), S8(c.question));
  }
  ZvShowDeletedRecordsInfo(3, nullptr);
  auto b = H().Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].Info.Caption, u"Informační sdělení");
  EXPECT_EQ(b[0].Info.Text, u"Byly vymazány 3 záznamy.");
  EXPECT_EQ(b[0].Info.Beep, bsInformation);
}

TEST_F(Messages, EnvironmentScriptAndLogForTheHostTool) {
  // mkstemp overwrites the six X characters, so the path must be a writable array. It also creates
  // the file; the descriptor is closed because the log is written by path.
  char path[] = "/tmp/olvar_dialog_log_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // Result numbers separated by commas, blanks allowed. 7 is mrNo for the box and 2 is mrCancel
  // for the form, which an unscripted form would return as well. The "x" does not make loading
  // fail.
  setenv("OLVAR_DIALOG_ANSWERS", "7, 2,x", 1);
  setenv("OLVAR_DIALOG_LOG", path, 1);
  // The script variable has to be set before this call, which reads it.
  H().LoadScriptFromEnvironment();
  EXPECT_EQ(ZvMessageBox(u"Dotaz", u"Řádek 1\r\nŘádek 2", mdConfirm, mdbYesNo), mrNo);
  TForm dialog(nullptr);
  EXPECT_EQ(ZvShowModal(&dialog), mrCancel);
  unsetenv("OLVAR_DIALOG_ANSWERS");
  unsetenv("OLVAR_DIALOG_LOG");
  std::ifstream f(path);
  std::string l1, l2;
  std::getline(f, l1);
  std::getline(f, l2);
  // Fields are split by tabs, and the line break in the text is written as a backslash and n, so
  // that one dialog stays on one log line.
  EXPECT_EQ(l1, "box\t2\t3\tDotaz\tŘádek 1\\nŘádek 2\t7");
  EXPECT_EQ(l2, "modal\t2");
  std::remove(path);
}
