// The framework project's registrations, the run-time state extensions and
// the message-box-on-error project.
#include "StartupSupport.h"
#include "iZelvoClientACe.h"
#include "iZelvoEnvACe.h"
#include "iZelvoSectionsACe.h"
#include "iZelvoTelemetryACe.h"
#include "iThreadPoolConfigACe.h"
#include "iReportFunctionLibrary.h"
#include "uRepChnl.h"
#include "uInteractiveACe.h"
#include "uMessageBoxWhenErrorProject.h"
#include "uTimer.h"
#include "uZelvoProject.h"
#include "uZelvoSectionsACe.h"

namespace {

struct Runtime : FreshContext {
  TJournal lines;
  IRef<IZvProject> project = IRef<IZvProject>(MakeObj<TTestProject>().get());
  Runtime() {
    TTestProject::Lines = &lines;
    ZvHeadlessDialogs().Reset();
  }
  ~Runtime() override { ZvHeadlessDialogs().Reset(); }
  static bool Resolves(const IRef<IZvApplicationContext>& AContext, const TGUID& AIID) {
    return AContext->TryGetExtension(AIID, nullptr);
  }
};

const TGUID kRows[] = {IZvZelvoEnvACe::IID,           IZvZelvoClientACe::IID,         IZvInteractiveACe::IID,
                       IZvFreeTimerLaterACe::IID,     IZvZelvoServerACe::IID,         IZvZelvoBIACe::IID,
                       IZvZelvoScriptDebuggerACe::IID, IZvZelvoUnusedNumbersACe::IID, IZvBuildInfoACe::IID,
                       IZvProjectShutdownACe::IID,    IZvZelvoDataProtectionACe::IID, IZvZelvoTasksACe::IID,
                       IZvZelvoTelemetryACe::IID,     IZvThreadPoolConfigACe::IID};
bool OwnRow(int ARow) { return ARow == 8 || ARow == 10 || ARow == 11 || ARow == 12; }

TEST_F(Runtime, FrameworkProjectRegistersIntoTheTopAndItsOwnContext) {
  auto own = Supports<IZvApplicationContextInternals>(AppContext())->CreateChildContext();
  auto zelvo = MakeObj<TZvZelvoProject>();
  zelvo->ConnectToAppContext(own);
  zelvo->RegisterAplicationContextExtensions(project, AppContext());
  for (int row = 1; row <= 14; ++row) {
    EXPECT_EQ(Resolves(AppContext(), kRows[row - 1]), !OwnRow(row)) << "row " << row;
    EXPECT_TRUE(Resolves(own, kRows[row - 1])) << "row " << row;  // the others through the parent
  }
  // After the fourteen rows: the report channels and the function library.
  EXPECT_TRUE(Resolves(AppContext(), IZvRepChnlACe::IID));
  EXPECT_TRUE(Resolves(AppContext(), IZvReportFunctionLibrary::IID));
  Supports<IZvDisposable>(own)->Dispose();
}

TEST_F(Runtime, WithoutItsOwnContextRegistrationStopsAtRowEight) {
  auto zelvo = MakeObj<TZvZelvoProject>();
  EXPECT_RAISES(zelvo->RegisterAplicationContextExtensions(project, AppContext()), EProjectException,
                u"Aplikační kontext není k dispozici!");
  for (int row = 1; row <= 14; ++row) EXPECT_EQ(Resolves(AppContext(), kRows[row - 1]), row <= 7) << "row " << row;
}

TEST_F(Runtime, InteractiveModeRefusesWindowsOnceOff) {
  Supports<IZvApplicationContextInternals>(AppContext())
      ->RegisterExtension(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  auto interactive = ZvGetExtension<IZvInteractiveACe>(AppContext());
  EXPECT_TRUE(interactive->GetIsInteractive());
  interactive->CheckCanShowWindow(u"X", nullptr);
  interactive->SetSuppressMessages(true);
  EXPECT_TRUE(interactive->GetSuppressMessages());
  interactive->SetToNonInteractive();
  EXPECT_RAISES(interactive->CheckCanShowWindow(u"X", nullptr), ECannotShowWindow, u"Okno X nelze modálně zobrazit");
  struct TOwnWords : TInterfacedObject, IZvCannotShowFormErrorMessage {
    UnicodeString GetErrorMessage() override { return u"Formulář nelze zobrazit"; }
  };
  EXPECT_RAISES(interactive->CheckCanShowWindow(u"X", MakeObj<TOwnWords>()), ECannotShowWindow,
                u"Formulář nelze zobrazit");
  EXPECT_THROW(ZRLMessageBox::ShowMessage(u"C", u"T", mdStop, false, nullptr, 0), ECannotShowWindow);
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

TEST_F(Runtime, DeferredTimersAndShutdown) {
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  internals->RegisterExtension(IZvFreeTimerLaterACe::IID, MakeObj<TZvFreeTimerLaterACe>());
  internals->RegisterExtension(IZvProjectShutdownACe::IID, MakeObj<TZvProjectShutdownACe>());
  auto timers = ZvGetExtension<IZvFreeTimerLaterACe>(AppContext());
  EXPECT_RAISES(timers->Add(nullptr), ETimerNotAssigned, u"Timer není přiřazen!");
  timers->Add(new TZvTimer(u"Later"));  // freed with the context (the sanitizer build sees a leak otherwise)
  auto shutdown = ZvGetExtension<IZvProjectShutdownACe>(AppContext());
  EXPECT_FALSE(shutdown->Terminated());
  shutdown->Terminate();
  shutdown->Terminate();
  EXPECT_TRUE(shutdown->Terminated());
  Supports<IZvDisposable>(AppContext())->Dispose();
  TZvTimer late(u"Late");
  timers->Add(&late);  // after the disposal: neither kept nor freed
}

TEST_F(Runtime, ErrorBoxOnlyInAnInteractiveRun) {
  Supports<IZvApplicationContextInternals>(AppContext())
      ->RegisterExtension(IZvInteractiveACe::IID, MakeObj<TZvInteractiveACe>());
  auto own = Supports<IZvApplicationContextInternals>(AppContext())->CreateChildContext();
  auto boxes = MakeObj<TZvMessageBoxWhenErrorProject>();
  boxes->ConnectToAppContext(own);
  EConvertError e(u"ignored");
  boxes->OnError(project, &e, u"Chyba: soubor\r\nnelze číst");
  auto b = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(S8(b[0].Info.Text), "Chyba: soubor\r\nnelze číst");
  EXPECT_EQ(b[0].Info.Type, mdStop);
  EXPECT_EQ(b[0].Info.Buttons, mdbOk);
  EXPECT_EQ(b[0].Info.Beep, ZRLMessageBox::BeepFor(mdStop, false));
  EXPECT_EQ(S8(b[0].Info.Caption), "TestProject");  // the library project has no title
  ZvGetExtension<IZvInteractiveACe>(AppContext())->SetToNonInteractive();
  boxes->OnUnhandledException(project, nullptr, u"x");
  EXPECT_EQ(ZvHeadlessDialogs().Boxes().size(), 1u);
  Supports<IZvDisposable>(own)->Dispose();
}

}  // namespace

namespace {

TEST(ExtensionLog, SectionsLogIntoTheProcessWideExtensionLog) {
  auto tasks = MakeObj<TZvZelvoTasksACe>();
  ASSERT_NE(tasks->GetLog(), nullptr);
  EXPECT_EQ(S8(tasks->GetLog()->Name()), "AppContextExtension");
  tasks->LogConfiguration();  // no assertion: the unit handed its log over
}

}  // namespace
