// The wait-window boards with windows: the wait form's layout and repaint
// rules, and the dialog board writing into a dialog's caption.
#include "ZclBoxesFixture.h"
#include "PictureCompare.h"
#include "uZCLImage.h"
#include "fWaitWin.h"
#include "uDialogWaitWinBoard.h"
#include "uZCLLabel.h"
#include "uZCLProgressBar.h"
#include "iZRLScope.h"
#include "StdCtrls.h"

namespace {

// Drives the wait boards first directly, through ShowBoard and HideBoard with items built here,
// then through the shared manager's Start and Stop. An item left at the default maximum of -1
// shows no progress row. The boards are counted references held by the tests, so a board can still
// be asked for its form after the manager has let go of it. The manager outlives a test, so tests
// that give it a board also take the board away.
TZvWaitItem WaitItem(const char16_t* ACaption, const char16_t* AText, int32_t AMax = -1, int32_t APosition = 0) {
  TZvWaitItem item;
  item.Caption = ACaption;
  item.Text = AText;
  item.Max = AMax;
  item.Position = APosition;
  return item;
}

TEST_F(ZclBoxesTest, TheWaitFormGrowsByTheProgressRowAndRepaintsOnlyOnChange) {
  IRef<TZvFormWaitWinBoard> board = MakeObj<TZvFormWaitWinBoard>();
  // The trace is shared by all wait forms, so it is emptied first; otherwise front and back below
  // could belong to an earlier form.
  ZvClearWaitWinFormTrace();
  board->ShowBoard(WaitItem(u"Cap", u"Text", 10, 3));
  TWaitWinForm* form = board->Form();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->lblText->Caption(), u"Text");
  EXPECT_EQ(form->barProgress->Position(), 3);
  // Heights are compared with this one, not with fixed numbers: the four calls give H, H - 24, H,
  // H - 24, so repeated switching must not add up.
  int withProgress = form->Height();
  board->ShowBoard(WaitItem(u"Cap", u"Text"));
  EXPECT_EQ(form->Height(), withProgress - 24);
  EXPECT_FALSE(form->barProgress->Visible());
  board->ShowBoard(WaitItem(u"Cap", u"Text", 10));
  EXPECT_EQ(form->Height(), withProgress);
  board->ShowBoard(WaitItem(u"Cap", u"Text"));
  EXPECT_EQ(form->Height(), withProgress - 24) << "resized at each switch";

  int refreshes = board->Refreshes();
  board->ShowBoard(WaitItem(u"Cap", u"Text"));
  EXPECT_EQ(board->Refreshes(), refreshes) << "nothing changed: no repaint, no pumping";
  board->ShowBoard(WaitItem(u"Cap", u"Other"));
  EXPECT_EQ(board->Refreshes(), refreshes + 1);

  // Destroys the form, so the pointer taken above must not be used after this call.
  board->HideBoard();
  EXPECT_EQ(board->Form(), nullptr) << "a new form for each waiting period";
  auto trace = ZvWaitWinFormTrace();
  // Also guards front and back, which need a trace that is not empty.
  ASSERT_GE(trace.size(), 3u);
  EXPECT_EQ(trace.front().rfind("WaitWinForm.FormCreate: ", 0), 0u);
  EXPECT_EQ(trace.back(), "WaitWinForm.FormDestroy");
}

TEST_F(ZclBoxesTest, TheDialogBoardWritesIntoTheDialogsCaption) {
  TForm dialog(nullptr);
  dialog.SetCaption(u"Dlg");
  IRef<TZvDialogWaitWinBoard> never = MakeObj<TZvDialogWaitWinBoard>(&dialog);
  never->HideBoard();
  EXPECT_EQ(dialog.Caption(), u"Dlg") << "a board that never showed";
  // With the caption changed in between, a board that put back the text seen at its creation would
  // be caught.
  dialog.SetCaption(u"Changed");
  never->HideBoard();
  EXPECT_EQ(dialog.Caption(), u"Changed");
  dialog.SetCaption(u"Dlg");

  IRef<TZvDialogWaitWinBoard> board = MakeObj<TZvDialogWaitWinBoard>(&dialog);
  // Each row is built from the dialog's own caption, not from the row before: the second gives
  // "Dlg - Text" although "Dlg - Cap - Text" was showing. An empty part goes together with its
  // separator.
  struct {
    const char16_t *Caption, *Text, *Shown;
  } const rows[] = {{u"Cap", u"Text", u"Dlg - Cap - Text"}, {u"", u"Text", u"Dlg - Text"}, {u"Cap", u"", u"Dlg - Cap"},
                    {u"", u"", u"Dlg"}};
  for (auto& r : rows) {
    board->ShowBoard(WaitItem(r.Caption, r.Text));
    EXPECT_EQ(dialog.Caption(), r.Shown);
  }
  board->HideBoard();
  EXPECT_EQ(dialog.Caption(), u"Dlg");
  board->Dispose();
  board->ShowBoard(WaitItem(u"Cap", u"Text"));
  EXPECT_EQ(dialog.Caption(), u"Dlg") << "a disposed board forgets the dialog";
}

}  // namespace

TEST_F(ZclBoxesTest, TheFormBoardIsTheMainThreadsDefaultFromUnitStartToEnd) {
  TZvWaitWinManager& manager = ZvWaitWinManager();
  fWaitWinInitialization();
  IRef<TZvFormWaitWinBoard> board = ZvFormWaitWinBoard();
  ASSERT_TRUE(board);
  // The two references have different types, so the board is cast to the interface before the
  // addresses are compared.
  EXPECT_EQ(manager.DefaultWaitWinBoard().get(), static_cast<IZvWaitBoard*>(board.get()));
  manager.Start(u"Cap", u"Working", -1, 0);
  ASSERT_NE(board->Form(), nullptr) << "a wait window without an explicit board opens the wait form";
  EXPECT_EQ(board->Form()->Caption(), u"Cap");
  EXPECT_EQ(board->Form()->img->Picture().Width(), 32) << "with the application's icon";
  manager.Stop();
  EXPECT_EQ(board->Form(), nullptr);

  // An explicit board goes first.
  IRef<TZvFormWaitWinBoard> own = MakeObj<TZvFormWaitWinBoard>();
  manager.SetBoard(IRef<IZvWaitBoard>(own.get()));
  manager.Start(u"Cap", u"Working", -1, 0);
  EXPECT_EQ(board->Form(), nullptr);
  EXPECT_NE(own->Form(), nullptr);
  manager.StopAll();

  fWaitWinFinalization();
  // The test still holds both boards here, so their objects live on; it is the manager that no
  // longer knows them.
  EXPECT_FALSE(manager.Board());
  EXPECT_FALSE(manager.DefaultWaitWinBoard());
  EXPECT_FALSE(ZvFormWaitWinBoard());
  // The unit stays started for the program's end, the tests without a board.
  fWaitWinInitialization();
  manager.SetDefaultWaitWinBoard(nullptr);
}

TEST_F(ZclBoxesTest, TheWaitFormInPictures) {
  IRef<TZvFormWaitWinBoard> board = MakeObj<TZvFormWaitWinBoard>();
  board->ShowBoard(WaitItem(u"Cap", u"Načítám výpisy z banky…", 10, 4));
  ZvPump();
  ZvExpectPicture(board->Form(), "wait-form-progress");
  // Same form and same text without the maximum, so the two pictures differ by the progress row
  // alone.
  board->ShowBoard(WaitItem(u"Cap", u"Načítám výpisy z banky…"));
  ZvPump();
  ZvExpectPicture(board->Form(), "wait-form");
  board->Dispose();
}

// The wait form takes the keys while it shows; once it goes, the window
// that had them before has them again, so what the user types after a long
// step (ended by a failure or not) reaches the control focused before.
TEST_F(ZclBoxesTest, AfterTheWaitFormTheKeysGoBackToTheWindowThatHadThem) {
  TForm main(nullptr);
  main.SetBounds(50, 50, 300, 200);
  auto* edit = new TEdit(&main);
  edit->SetParent(&main);
  edit->SetBounds(10, 10, 100, 21);
  main.Show();
  // Comes after Show, since a control can take the focus only in a visible window.
  edit->SetFocus();
  ZvPump();
  TZvWaitWinManager& manager = ZvWaitWinManager();
  IRef<TZvFormWaitWinBoard> board = MakeObj<TZvFormWaitWinBoard>();
  manager.SetBoard(IRef<IZvWaitBoard>(board.get()));
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "failing step" : "step");
    try {
      manager.Start(u"Cap", u"Working", -1, 0);
      // Runs while the block is left, normally or by the exception, so the wait form is closed
      // before the catch is reached and in both passes the checks below see the same state.
      TZvScopeExit atEnd([&] { manager.Stop(0); });
      ASSERT_NE(board->Form(), nullptr);
      EXPECT_EQ(GetActiveWindow(), board->Form()->Handle());
      if (fails) throw Exception(u"Krok selhal");
    } catch (const Exception&) {
    }
    ZvPump();
    EXPECT_EQ(board->Form(), nullptr);
    EXPECT_EQ(GetActiveWindow(), main.Handle());
    // One letter per pass: the two passes make the "aa" checked at the end, and a shorter text
    // means the focus did not come back in one of them.
    ZvSimulateKey('A', 0);
    ZvPump();
  }
  // The manager lives longer than this test and must not keep its board.
  manager.SetBoard(nullptr);
  EXPECT_EQ(edit->Text(), u"aa");
}
