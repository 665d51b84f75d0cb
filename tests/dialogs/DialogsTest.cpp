// The modal-dialog routine, the veil, the show-windows service, DPI
// scaling, the framework messages and the main-thread helper.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "Forms.h"
#include "StdCtrls.h"
#include "ZvInteractive.h"
#include "TestSupport.h"
#include "iDPIScaling.h"
#include "iInteractiveACe.h"
#include "iThreads.h"
#include "iZCLDialogs.h"
#include "iZCLMessages.h"
#include "uAppContext.h"
#include "uBluring.h"
#include "uInteractiveACe.h"
#include "uZelvoClientACe.h"
#include "uFunc.h"
#include "uZvWaitWinManager.h"

namespace {

class TMyForm : public TForm {
 public:
  explicit TMyForm(TComponent* AOwner) : TForm(AOwner) {}
};

class TNoVeilClient : public TZvZelvoClientACE {
 public:
  bool GetModalDialogVeil() override { return false; }
};

// Counts what the wait-window board is asked.
class TCountingBoard : public TInterfacedObject, public IZvWaitBoard {
 public:
  int Shows = 0, Hides = 0;
  void ShowBoard(const TZvWaitItem&) override { ++Shows; }
  void UpdateBoard(const TZvWaitItem&) override {}
  void HideBoard() override { ++Hides; }
  void RestoreDefaultCursor() override {}
};

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    DisposeAppContext();
    CreateAppContext();
    ZvResetHeadless();
    ZvHeadlessDialogs().Reset();
  }
  void TearDown() override {
    ZvResetHeadless();
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    DisposeAppContext();
    CreateAppContext();
  }
  void Register(const TGUID& AIID, const IRef<IZvApplicationContextExtension>& AExt) {
    Supports<IZvApplicationContextInternals>(AppContext())->RegisterExtension(AIID, AExt);
  }
};

TEST_F(Dialogs, NonInteractiveRunRaisesAndLeavesTheFormUntouched) {
  Register(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
  TMyForm form(nullptr);
  form.SetCaption(u"Cap");
  form.SetBorderStyle(bsSingle);
  form.SetPosition(poScreenCenter);
  EXPECT_RAISES(ZvShowModal(&form), ECannotShowWindow, u"Okno Cap (TMyForm) nelze modálně zobrazit");
  EXPECT_EQ(form.BorderStyle(), bsSingle);
  EXPECT_EQ(form.Position(), poScreenCenter);
  EXPECT_FALSE(form.HandleAllocated());
  EXPECT_TRUE(ZvHeadlessDialogs().Modals().empty());
}

TEST_F(Dialogs, ScriptedAnswerIsTheModalResultAndTheVeilLivesOnlyDuringTheLoop) {
  TForm parent(nullptr);
  parent.SetBounds(0, 0, 800, 600);
  parent.Show();
  TMyForm dialog(nullptr);
  int shows = 0;
  parent.OnShow = [&](TObject*) { ++shows; };
  bool sawVeil = false;
  ZvSetModalHook([&](TCustomForm* f) {
    TControl* veil = nullptr;
    for (int i = 0; i < parent.ControlCount(); ++i)
      if (parent.Controls(i)->Name() == u"_blurer") veil = parent.Controls(i);
    ASSERT_NE(veil, nullptr);
    auto* b = dynamic_cast<TBluringForm*>(veil);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Color(), clWhite);
    EXPECT_TRUE(b->AlphaBlend());
    EXPECT_EQ(b->AlphaBlendValue(), 180);
    EXPECT_EQ(b->BoundsRect(), parent.ClientRect());
    EXPECT_TRUE(IsWindowVisible(b->Handle()));
    EXPECT_FALSE(b->Visible());
    EXPECT_EQ(f->PopupParent(), &parent);
    sawVeil = true;
    ZvScriptedModalHook(f);
  });
  ZvHeadlessDialogs().PushAnswer(mrOk);
  EXPECT_EQ(ZvShowModal(&dialog, &parent), mrOk);
  EXPECT_TRUE(sawVeil);
  EXPECT_EQ(parent.ControlCount(), 0);
  EXPECT_EQ(shows, 0);
  // Nobody answers: the form closes cancelled.
  EXPECT_EQ(ZvShowModal(&dialog, &parent), mrCancel);
  ASSERT_EQ(ZvHeadlessDialogs().Modals().size(), 2u);
  EXPECT_EQ(ZvHeadlessDialogs().Modals()[0].ParentForm, &parent);
}

TEST_F(Dialogs, NoVeilWhenTheClientSettingIsOff) {
  Register(IZvZelvoClientACe::IID, MakeObj<TNoVeilClient>());
  TForm parent(nullptr);
  parent.Show();
  TMyForm dialog(nullptr);
  int children = -1;
  ZvSetModalHook([&](TCustomForm* f) {
    children = parent.ControlCount();
    f->SetModalResult(mrOk);
  });
  EXPECT_EQ(ZvShowModal(&dialog, &parent), mrOk);
  EXPECT_EQ(children, 0);
}

TEST_F(Dialogs, PositionBorderAndWaitWindowAreNormalisedAndRestored) {
  Screen()->SetMonitors({TMonitor{0, Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true, 96},
                         TMonitor{1, Rect(1920, 0, 3840, 1080), Rect(1920, 0, 3840, 1040), false, 96}});
  TForm parent(nullptr);
  parent.SetBounds(2000, 100, 800, 600);
  parent.SetPosition(poDesigned);
  parent.Show();
  TMyForm dialog(nullptr);
  dialog.SetBounds(0, 0, 400, 300);
  dialog.SetPosition(poDefaultPosOnly);
  dialog.SetBorderStyle(bsSizeToolWin);

  auto board = MakeObj<TCountingBoard>();
  TZvWaitWinManager& waitWin = ZvWaitWinManager();
  waitWin.SetBoard(IRef<IZvWaitBoard>(board.get()));
  waitWin.Start(u"Čekejte", u"Pracuji", 0, 0);
  ASSERT_TRUE(waitWin.Shown());
  bool shownDuring = true;
  uint32_t style = 0;
  ZvSetModalHook([&](TCustomForm* f) {
    shownDuring = waitWin.Shown();
    style = static_cast<uint32_t>(GetWindowLongPtrW(f->Handle(), GWL_STYLE));
    EXPECT_EQ(f->BorderStyle(), bsSizeable);
    EXPECT_EQ(f->BorderIcons(), TBorderIcons{biSystemMenu});
    f->SetModalResult(mrOk);
  });
  EXPECT_EQ(ZvShowModal(&dialog, &parent), mrOk);
  EXPECT_EQ(dialog.Position(), poDesigned);
  EXPECT_EQ(dialog.Left(), 2680);
  EXPECT_EQ(dialog.Top(), 370);
  EXPECT_EQ(dialog.BorderStyle(), bsSizeToolWin);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_FALSE(shownDuring);
  EXPECT_TRUE(waitWin.Shown());
  EXPECT_EQ(board->Hides, 1);
  EXPECT_EQ(board->Shows, 2);
  waitWin.StopAll();
  waitWin.SetBoard(nullptr);
}

TEST_F(Dialogs, WithoutPopupParentHidesTheApplicationButtonMeanwhile) {
  HWND app = Application()->Handle();
  ShowWindow(app, SW_SHOWNA);
  TMyForm dialog(nullptr);
  uint32_t during = 0;
  ZvSetModalHook([&](TCustomForm* f) {
    during = static_cast<uint32_t>(GetWindowLongPtrW(app, GWL_EXSTYLE));
    EXPECT_EQ(f->PopupParent(), nullptr);
    f->SetModalResult(mrYes);
  });
  EXPECT_EQ(ZvShowModal(&dialog, ZvParentFormWithoutPopup), mrYes);
  EXPECT_FALSE(during & WS_EX_APPWINDOW);
  EXPECT_TRUE(GetWindowLongPtrW(app, GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

TEST_F(Dialogs, AWorkersCallShowsTheFormOnTheMainThread) {
  TMyForm dialog(nullptr);
  std::atomic<bool> onMain{false};
  ZvSetModalHook([&](TCustomForm* f) {
    onMain = TThread::IsMainThread();
    f->SetModalResult(mrRetry);
  });
  std::atomic<int> result{-1};
  std::thread t([&] { result = ZvShowModal(&dialog); });
  while (result.load() == -1) {
    ZvPump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.join();
  EXPECT_EQ(result.load(), mrRetry);
  EXPECT_TRUE(onMain.load());
}

TEST_F(Dialogs, CallOnMainThreadGivesTheAnswerOrTheException) {
  EXPECT_EQ(ZRLThreadHelper::CallOnMainThread<int>([] { return 7; }), 7);
  std::atomic<int> answer{0};
  std::atomic<bool> raised{false}, done{false};
  std::thread t([&] {
    answer = ZRLThreadHelper::CallOnMainThread<int>([] { return TThread::IsMainThread() ? 42 : -1; });
    try {
      ZRLThreadHelper::CallOnMainThread<int>([]() -> int { throw EConvertError(u"bad"); });
    } catch (const EConvertError& e) {
      raised = e.Message() == u"bad";
    }
    done = true;
  });
  while (!done) {
    ZvPump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.join();
  EXPECT_EQ(answer.load(), 42);
  EXPECT_TRUE(raised.load());
}

TEST_F(Dialogs, CloseQueryFalseKeepsTheFormOpen) {
  TMyForm form(nullptr);
  form.Show();
  bool allow = false;
  int closes = 0;
  form.OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  form.OnClose = [&](TObject*, TCloseAction&) { ++closes; };
  form.Close();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(closes, 0);
  allow = true;
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(closes, 1);
}

TEST_F(Dialogs, ShowWindowsParamsAndMessageBoxOwner) {
  TCreateParams p;
  p.ExStyle = WS_EX_TOOLWINDOW;
  CFxShowWindows::CreatePopupFormParams(nullptr, p);
  EXPECT_EQ(p.ExStyle, static_cast<uint32_t>(WS_EX_APPWINDOW));
  EXPECT_EQ(p.WndParent, GetDesktopWindow());
  CFxShowWindows::CreateTestingPopupFormParams(nullptr, p);
  EXPECT_EQ(p.ExStyle, static_cast<uint32_t>(WS_EX_NOACTIVATE));

  ZvClearMessageBoxRecords();
  TForm active(nullptr);
  active.Show();
  EXPECT_EQ(CFxShowWindows::ActiveFormHandle(), active.Handle());
  EXPECT_EQ(CFxShowWindows::MessageBox(u"Text", u"Cap", MB_OK, 0), IDOK);
  EXPECT_EQ(CFxShowWindows::MessageBox(u"Text", u"Cap", MB_YESNO, ZvParentWndTopMost), IDYES);
  CFxShowWindows::MessageBox(u"Text", u"Cap", MB_OK, ZvParentWndWithoutPopup);
  auto boxes = ZvMessageBoxRecords();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[2].Owner, 0u);
  EXPECT_EQ(boxes[2].Flags, 0u) << "owner 0, not top-most";
  EXPECT_EQ(boxes[0].Owner, active.Handle());
  EXPECT_EQ(boxes[0].Flags, 0u);
  EXPECT_EQ(boxes[1].Owner, 0u);
  EXPECT_EQ(boxes[1].Flags, static_cast<uint32_t>(MB_YESNO | MB_TOPMOST));
  active.Hide();
  EXPECT_EQ(CFxShowWindows::ActiveFormHandle(), 0u);
}

// A failure no handler caught reaches the user as a stop box of the
// dialog service, here its headless record, only where a user is; an abort
// shows none, a run whose context has no user shows none and the failure
// goes no further. Every one is recorded as handled.
TEST_F(Dialogs, AFailedClickIsAStopBoxOnlyWhereAUserIs) {
  ZvSetModalHook(&ZvScriptedModalHook);
  TForm form(nullptr);
  form.SetBounds(100, 100, 200, 100);
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetBounds(10, 10, 80, 25);
  std::function<void()> fail;
  button->OnClick = [&](TObject*) { fail(); };
  form.Show();
  ZvPump();
  const struct {
    const char* What;
    bool User, NoUserInContext;
    std::function<void()> Fail;
    const char16_t* Handled;
    bool Box;
  } cases[] = {
      {"no user", false, false, [] { throw EConvertError(u"Neplatné číslo účtu."); },
       u"EConvertError: Neplatné číslo účtu.", false},
      {"a user", true, false, [] { throw EConvertError(u"Neplatné číslo účtu."); },
       u"EConvertError: Neplatné číslo účtu.", true},
      {"an abort", true, false, [] { throw EAbort(u"Operation aborted"); }, u"EAbort: Operation aborted", false},
      {"a context without a user", true, true, [] { throw EConvertError(u"Neplatné číslo účtu."); },
       u"EConvertError: Neplatné číslo účtu.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ZvHeadlessDialogs().Reset();
    Application()->HandledExceptions.clear();
    if (c.NoUserInContext) {
      Register(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
      ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
    }
    fail = c.Fail;
    std::optional<TZvInteractiveScope> user;
    if (c.User) user.emplace();
    const TPoint at = button->ClientToScreen(TPoint{40, 12});
    ZvSimulateClick(at.X, at.Y);
    ZvPump();
    user.reset();
    ASSERT_EQ(Application()->HandledExceptions.size(), 1u);
    EXPECT_EQ(Application()->HandledExceptions[0], c.Handled);
    const auto boxes = ZvHeadlessDialogs().Boxes();
    ASSERT_EQ(boxes.size(), c.Box ? 1u : 0u);
    if (!c.Box) continue;
    EXPECT_EQ(boxes[0].Info.Caption, u"Chyba");
    EXPECT_EQ(boxes[0].Info.Text, u"Neplatné číslo účtu.");
    EXPECT_EQ(boxes[0].Info.Type, mdStop);
    EXPECT_EQ(boxes[0].Info.Buttons, mdbOk);
  }
}

// A failure handled on another thread (a data set closing on a worker) is
// recorded and shows nothing: its box would wait for the thread of the
// windows, which may be waiting for the worker. Here that thread keeps
// handling messages meanwhile.
TEST_F(Dialogs, AFailureHandledOnAWorkerIsRecordedWithoutABox) {
  ZvSetModalHook(&ZvScriptedModalHook);
  Application()->HandledExceptions.clear();
  {
    TZvInteractiveScope user;
    std::atomic<bool> done{false};
    std::thread worker([&] {
      try {
        throw EConvertError(u"Neplatné číslo účtu.");
      } catch (const std::exception& e) {
        Application()->HandleException(nullptr, e);
      }
      done = true;
    });
    while (!done) ZvPump();
    worker.join();
  }
  ASSERT_EQ(Application()->HandledExceptions.size(), 1u);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

// ---------------------------------------------------------------------------

using DPIScaling = Dialogs;

TEST_F(DPIScaling, FontHeightsAndScalesByResolution) {
  struct Case {
    int ppi, fontHeight, byFont100, scale25, descale100;
  } cases[] = {
      {120, -14, 127, 31, 80}, {144, -17, 155, 38, 67}, {168, -20, 182, 44, 57}, {192, -22, 200, 50, 50},
  };
  for (const Case& c : cases) {
    Screen()->SetPixelsPerInch(c.ppi);
    EXPECT_EQ(CFxDPIScaling::GetScaledFontHeight(), c.fontHeight) << c.ppi;
    EXPECT_EQ(CFxDPIScaling::ScaleByFontHeight(100), c.byFont100) << c.ppi;
    EXPECT_EQ(CFxDPIScaling::ScaleByFontHeight(-11), c.fontHeight) << c.ppi;
    EXPECT_EQ(CFxDPIScaling::Scale(25), c.scale25) << c.ppi;
    EXPECT_EQ(CFxDPIScaling::Descale(100), c.descale100) << c.ppi;
  }
  Screen()->SetPixelsPerInch(120);
  EXPECT_EQ(CFxDPIScaling::Scale(482), 603);
  EXPECT_EQ(CFxDPIScaling::DescaleByFontHeight(100), 79);
  Screen()->SetPixelsPerInch(72);
  EXPECT_EQ(CFxDPIScaling::GetScaledFontHeight(), -11);
  EXPECT_EQ(CFxDPIScaling::Scale(100), 75);
  Screen()->SetPixelsPerInch(96);
  for (int v : {0, 1, -7, 100, 482, -11})
    for (int r : {CFxDPIScaling::Scale(v), CFxDPIScaling::Descale(v), CFxDPIScaling::ScaleByFontHeight(v),
                  CFxDPIScaling::DescaleByFontHeight(v)})
      EXPECT_EQ(r, v);
}

TEST_F(DPIScaling, ScaleUIAsksTheClientAboveTheDesignResolution) {
  EXPECT_THROW(CFxDPIScaling::ScaleUI(nullptr), EAssertionFailed);
  EXPECT_FALSE(CFxDPIScaling::ScaleUI(AppContext()));
  Screen()->SetPixelsPerInch(144);
  EXPECT_TRUE(CFxDPIScaling::ScaleUI(AppContext()));  // no client extension
  Register(IZvZelvoClientACe::IID, MakeObj<TZvZelvoClientACE>());
  EXPECT_TRUE(CFxDPIScaling::ScaleUI(AppContext()));
}

TEST(FrameworkMessages, ValuesAndTheActiveFlag) {
  EXPECT_EQ(WM_ZV_STYLECHANGED, 17444u);
  EXPECT_EQ(WM_ZV_FORMACTIVECHANGED, 17448u);
  EXPECT_EQ(WM_ZV_REDRAWALL, 17449u);
  EXPECT_EQ(WM_ZV_SETWAITWINBOARD, 17454u);
  EXPECT_EQ(WM_ZV_OVERLAPREQUEST, 17468u);
  EXPECT_EQ(WM_ZV_BEFOREDESTROYHANDLE, 11023u);
  EXPECT_TRUE(ZvFormActiveFromWParam(1));
  EXPECT_FALSE(ZvFormActiveFromWParam(2));
  // A control that does not handle one passes it to the default handling.
  ZvResetHeadless();
  TForm f(nullptr);
  EXPECT_EQ(SendMessageW(f.Handle(), WM_ZV_STYLECHANGED, 0, 0), 0);
}

}  // namespace
// Work done from a dialog shows its own wait window; when it ends, the
// wait window that ran before the dialog stays hidden until the dialog
// closes, instead of coming back over it.
TEST_F(Dialogs, AWaitWindowOfTheDialogsOwnWorkLeavesTheOuterOneHiddenUntilTheDialogCloses) {
  TMyForm dialog(nullptr);
  dialog.SetBounds(0, 0, 400, 300);
  auto board = MakeObj<TCountingBoard>();
  TZvWaitWinManager& waitWin = ZvWaitWinManager();
  waitWin.SetBoard(IRef<IZvWaitBoard>(board.get()));
  waitWin.Start(u"Načítání dat", u"Probíhá načítání dat.", 0, 0);
  bool innerShown = false, outerShownInDialog = true;
  ZvSetModalHook([&](TCustomForm* f) {
    waitWin.Start(u"Ukládání", u"Probíhá ukládání.", 0, 0);
    innerShown = waitWin.Shown();
    waitWin.Stop(0);
    outerShownInDialog = waitWin.Shown();
    f->SetModalResult(mrOk);
  });
  EXPECT_EQ(ZvShowModal(&dialog, static_cast<TCustomForm*>(nullptr)), mrOk);
  EXPECT_TRUE(innerShown);
  EXPECT_FALSE(outerShownInDialog);
  EXPECT_TRUE(waitWin.Shown()) << "back once the dialog closed";
  waitWin.StopAll();
  waitWin.SetBoard(nullptr);
}
