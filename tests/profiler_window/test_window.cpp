// The profiling window: its actions and their states, recording with the
// threads editor, statistics in three groupings, the data files, the
// caption, the tabs carrying settings, the window's life; and the editor.
#include <filesystem>
#include <fstream>
#include <set>

#include "FileSupport.h"
#include "FrameFixture.h"
#include "Menus.h"
#include "Dialogs.h"
#include "iZCLDialogs.h"
#include "fProfilingHandler.h"
#include "fThreadsEdit.h"
#include "uZCLButton.h"
#include "uZCLMemo.h"

namespace {

// The fixture opens a profiling window on a test rig and replaces the profiler's thread and clock
// through the seams, which makes recordings repeatable. Its helpers read the state of the actions,
// record one call, and take the text of all three tabs for comparison.
class WindowTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    RegisterProfilerAreas(IRef<IZvProfilerACe>(Rig.Ace));
    Application()->SetTitle(u"Olvar");
    Form = std::make_unique<TZvProfilingForm>(nullptr);
    // The window gets its context before Initialize, and the areas and the application title are
    // set up before it is built. Captions such as "Olvar Profiler" start with that title.
    Form->ConnectToAppContext(Rig.Ctx);
    Form->Initialize();
    Form->Show();
    ZvPump();
  }
  void TearDown() override {
    // The window goes first, while the rig it is connected to and the base fixture are still
    // alive.
    Form.reset();
    ControlsTest::TearDown();
  }
  // The enabled state of the seven actions after the idle update.
  std::string Enabled() {
    std::string r;
    for (TAction* a : {Form->actStart, Form->actStop, Form->actPause, Form->actProfileThreads, Form->actLoad,
                       Form->actSave, Form->actShowStatistics}) {
      // Update runs the action's own state check, so the digit reflects the present moment and not
      // the last idle pass. Read by position, "1001100" means that Start, Profiling threads and
      // Open are enabled.
      a->Update();
      r += a->Enabled() ? '1' : '0';
    }
    return r;
  }
  // Records one call of TFirma that lasts 10 ticks on the given thread. The clock is moved between
  // entry and exit, since no real time passes in the test, and the thread is set back to 1
  // afterwards.
  void Record(uint32_t AThread, const char16_t* AMethod) {
    TProfilerSeams::Thread = AThread;
    IRef<IZvProfiler> p = Rig.Ace->GetBOProfiler();
    p->EnterProc(u"TFirma", AMethod, nullptr);
    TProfilerSeams::Now += 10;
    p->ExitProc(u"TFirma", AMethod, nullptr);
    TProfilerSeams::Thread = 1;
  }
  std::vector<std::string> TabTexts() {
    std::vector<std::string> r;
    for (int i = 0; i < 3; ++i) {
      // The bytes are taken over with iterators because UTF-16 text is full of zero bytes, at
      // which a C string would end.
      TMemoryStream s;
      Form->Frame(i)->WriteListView(Form->Frame(i)->lvMethodStatistics, s);
      r.emplace_back(s.Bytes().begin(), s.Bytes().end());
    }
    return r;
  }
  // Members are destroyed in reverse order, so the window goes before the rig, and the rig before
  // the seams.
  TProfilerSeams Seams;
  TProfilerRig Rig;
  std::unique_ptr<TZvProfilingForm> Form;
};

TEST_F(WindowTest, TheWindowAndItsActions) {
  EXPECT_EQ(Form->pgcGroupBy->PageCount(), 3);
  EXPECT_EQ(Form->tabAreaClassMethod->Caption(), u"Group By Area, Class, Method");
  EXPECT_EQ(Form->tabAreaMethod->Caption(), u"Group By Area, Method");
  EXPECT_EQ(Form->tabArea->Caption(), u"Group By Area");
  EXPECT_EQ(Form->pgcGroupBy->ActivePage(), Form->tabAreaClassMethod);
  EXPECT_EQ(Form->Frame(0)->GetDockTo(), Form->pnAreaClassMethod);
  EXPECT_EQ(Form->Frame(1)->GetDockTo(), Form->pnAreaMethod);
  EXPECT_EQ(Form->Frame(2)->GetDockTo(), Form->pnArea);
  EXPECT_TRUE(Form->Frame(0)->pnMethodDetail->Visible()) << "detail on the first tab only";
  EXPECT_FALSE(Form->Frame(1)->pnMethodDetail->Visible());
  EXPECT_FALSE(Form->Frame(2)->pnMethodDetail->Visible());
  struct {
    TAction* Action;
    const char* Caption;
    const char* Hint;
    TShortCut Key;
  } actions[] = {{Form->actStart, "Start", "Start", ShortCut(VK_F1, 4)},
                 {Form->actStop, "Stop", "Stop", ShortCut(VK_F2, 4)},
                 {Form->actPause, "Pause", "", ShortCut(0x72, 1)},
                 {Form->actProfileThreads, "Profiling threads", "Edit  a threads by ID for profiling", 0},
                 {Form->actLoad, "Open", "Open file", ShortCut(u'O', 4)},
                 {Form->actSave, "Save", "Save to file", ShortCut(u'S', 4)},
                 {Form->actShowStatistics, "Show statistics", "Show", ShortCut(VK_F4, 4)}};
  for (const auto& a : actions) {
    EXPECT_EQ(S8(a.Action->Caption()), a.Caption);
    EXPECT_EQ(S8(a.Action->Hint()), a.Hint);
    EXPECT_EQ(a.Action->ShortCut(), a.Key) << a.Caption;
  }
  EXPECT_EQ(Form->tbProcessRAW->Action(), Form->actShowStatistics);
  const TRect work = Screen()->WorkAreaRect();
  EXPECT_EQ(Form->Width(), work.Width()) << "opened maximised";
}

TEST_F(WindowTest, TheActionsFollowTheRecordingState) {
  //                          Start Stop Pause Threads Open Save Show
  EXPECT_EQ(Enabled(), "1001100") << "never started";
  Form->actStart->Execute();
  EXPECT_EQ(Enabled(), "0110100") << "recording";
  Form->actPause->Execute();
  // A pause makes the recording available to Show statistics, but Save stays disabled until
  // statistics have been built from it.
  EXPECT_EQ(Enabled(), "1001101") << "paused";
  Form->actShowStatistics->Execute();
  EXPECT_EQ(Enabled(), "1001111") << "holding statistics";
  // Recording started outside the window counts as recording.
  auto other = std::make_unique<TZvProfilingForm>(nullptr);
  // The second window shares the context and never runs its own Start. It is swapped into Form
  // because Enabled reads that member. Recording is started on the profiler itself, so the window
  // has to ask the profiler for the state and cannot rely on its own actions.
  other->ConnectToAppContext(Rig.Ctx);
  other->Initialize();
  Rig.Ace->Start();
  std::swap(Form, other);
  EXPECT_EQ(Enabled(), "0110100") << "started by ProfilingAutoStart";
  Rig.Ace->Stop();
}

TEST_F(WindowTest, StartTakesTheEditorsThreads) {
  // Only numbers from 1 to 4294967295 count: a larger value is no ID
  // (its low 32 bits would be thread 123).
  struct {
    const char16_t* Lines;
    std::set<uint32_t> Recorded;
  } cases[] = {{u"123\r\nabc\r\n0\r\n\r\n4294967419", {123}},
               {u"4294967419\r\nabc", {7, 123}},
               {u"", {7, 123}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(S8(c.Lines));
    Form->ThreadsEditor()->memThreads->SetText(c.Lines);
    Form->actStart->Execute();
    // Both threads record in every round, so the difference between the results comes from the
    // editor's lines alone.
    Record(123, u"Load");
    Record(7, u"Save");
    Form->actStop->Execute();
    ASSERT_TRUE(Form->HoldsStatistics());
    IRef<IZvMethodsList> list = Form->Frame(0)->MethodsList();
    std::set<uint32_t> threads;
    for (int i = 0; i < list->GetCount(); ++i) threads.insert(list->GetItem(i)->GetMethodCallData()->GetThreadID());
    EXPECT_EQ(threads, c.Recorded);
  }
}

TEST_F(WindowTest, StopAfterStartShowsEmptyListsAndSavesTheEmptyFile) {
  Form->actStart->Execute();
  Form->actStop->Execute();
  // Stop builds the statistics itself. Holding statistics and having rows are separate things:
  // after an empty recording the window holds some, but each list has no rows.
  ASSERT_TRUE(Form->HoldsStatistics());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Form->Frame(i)->lvMethodStatistics->Items()->Count(), 0);
  TTempFolder dir("olvar-window");
  Form->SaveToFile(UTF8ToString(dir.Path() + "empty.kp"));
  // Without a single call the file still has its fixed content, so its size is 66 bytes and not 0.
  EXPECT_EQ(std::filesystem::file_size(dir.Path() + "empty.kp"), 66u);
  // Calling SaveToFile directly leaves the caption alone. In the dialog test, the Save action adds
  // the file name.
  EXPECT_EQ(Form->Caption(), u"Olvar Profiler");
  // Without recording a second Show statistics is empty.
  Form->actShowStatistics->Execute();
  EXPECT_EQ(Form->Frame(0)->MethodsList()->GetCount(), 0);
}

TEST_F(WindowTest, PausesKeepBothSpans) {
  Form->actStart->Execute();
  Record(1, u"Load");
  Form->actPause->Execute();
  // Start after a pause continues the same recording. If it began a new one, the Load call would
  // be lost and only Save would be counted.
  Form->actStart->Execute();
  Record(1, u"Save");
  Form->actPause->Execute();
  Form->actShowStatistics->Execute();
  EXPECT_EQ(Form->Frame(0)->MethodsList()->GetCount(), 2);
  // Both methods belong to one area and ran on one thread, so this grouping merges them into a
  // single row.
  EXPECT_EQ(Form->Frame(2)->MethodsList()->GetCount(), 1) << "grouped by area";
}

TEST_F(WindowTest, SaveThenOpenGivesTheSameLists) {
  Form->actStart->Execute();
  Record(7, u"Load");
  Record(9, u"Save");
  Form->actStop->Execute();
  const auto before = TabTexts();
  TTempFolder dir("olvar-window");
  const UnicodeString name = UTF8ToString(dir.Path() + "stats.kp");
  Form->SaveToFile(name);
  // Nothing was recorded since the stop, so this empties the lists. The texts compared after
  // opening can then only have come from the file.
  Form->actShowStatistics->Execute();
  EXPECT_EQ(Form->Frame(0)->MethodsList()->GetCount(), 0);
  Form->OpenFile(name);
  EXPECT_EQ(TabTexts(), before);
  EXPECT_EQ(Form->Caption(), u"Olvar Profiler [" + name + u"]");
  EXPECT_EQ(Form->Cursor(), crDefault);
  // The statistics no longer come from the file, so its name leaves the caption.
  Form->actShowStatistics->Execute();
  EXPECT_EQ(Form->Caption(), u"Olvar Profiler");
  // A file of another kind: reported, no statistics, Save disabled.
  const std::string other = dir.Path() + "other.kp";
  {
    std::ofstream f(other, std::ios::binary);
    // The data contains zero bytes, so it is written with an explicit length; the subtraction
    // drops the literal's terminator.
    const char data[] = "\x05\x00\x00\x00Kvoro";
    f.write(data, sizeof(data) - 1);
  }
  try {
    Form->OpenFile(UTF8ToString(other));
    FAIL() << "opened";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Zdá se, že soubor " + UTF8ToString(other) + u" neobsahuje profilovací údaje.");
  }
  // A failed open also drops the statistics shown before, so the window cannot present old rows as
  // the content of the refused file.
  EXPECT_FALSE(Form->HoldsStatistics());
  EXPECT_EQ(Form->Caption(), u"Olvar Profiler") << "the caption keeps its text";
  EXPECT_EQ(Form->Cursor(), crDefault);
  // Position 5 in the string is Save, the sixth of the seven actions.
  EXPECT_EQ(Enabled().substr(5, 1), "0");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Form->Frame(i)->lvMethodStatistics->Items()->Count(), 0);
}

// The modal hook of the editor test is a lambda without captures, so it receives the button to
// press, and reports the memo's focus, through these two globals.
TZCLButton* gPress = nullptr;
bool gMemoFocused = false;

TEST_F(WindowTest, SaveAndOpenRunTheirDialogs) {
  iZCLDialogsInitialization();
  ZvSetModalHook(&ZvScriptedModalHook);
  ZvFileDialogScript::Reset();
  Form->actStart->Execute();
  Record(7, u"Load");
  Form->actStop->Execute();
  TTempFolder dir("olvar-window");
  // The name is queued before the action runs, because the dialog is answered inside Execute.
  ZvFileDialogScript::PushName(UTF8ToString(dir.Path() + "run.kp"));
  Form->actSave->Execute();
  ASSERT_TRUE(std::filesystem::exists(dir.Path() + "run.kp"));
  EXPECT_EQ(Form->Caption(), u"Olvar Profiler [" + UTF8ToString(dir.Path()) + u"run.kp]");
  Form->actShowStatistics->Execute();
  ZvFileDialogScript::PushName(UTF8ToString(dir.Path() + "run.kp"));
  Form->actLoad->Execute();
  EXPECT_EQ(Form->Frame(0)->MethodsList()->GetCount(), 1);
  const auto calls = ZvFileDialogScript::Calls();
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& c : calls) {
    EXPECT_EQ(c.Filter, u"Soubory profileru (*.kp)|*.kp|Všechny soubory (*.*)|*.*");
    EXPECT_EQ(c.Owner, Form->Handle()) << "run with the window as parent";
  }
  EXPECT_EQ(calls[0].ClassName, u"TZCLSaveDialog");
  EXPECT_EQ(calls[1].ClassName, u"TZCLOpenDialog");
  // The options arrive as a bit set in which each option's enum value is its bit number, so the
  // mask is 1 shifted left by that value.
  EXPECT_NE(calls[0].Options & (DWORD(1) << ofOverwritePrompt), 0u);
  EXPECT_NE(calls[0].Options & (DWORD(1) << ofPathMustExist), 0u);
  EXPECT_NE(calls[1].Options & (DWORD(1) << ofFileMustExist), 0u);
  EXPECT_NE(calls[1].Options & (DWORD(1) << ofPathMustExist), 0u);
  ZvFileDialogScript::Reset();
  ZvSetModalHook(nullptr);
  iZCLDialogsFinalization();
}

TEST_F(WindowTest, TheThreadsEditorPutsTheOldTextBackUnlessOK) {
  TfrmThreadsEditor* e = Form->ThreadsEditor();
  EXPECT_EQ(e->ClientWidth(), 234);
  EXPECT_EQ(e->ClientHeight(), 231);
  EXPECT_EQ(e->pnBottom->Height(), 34);
  EXPECT_EQ(e->btnOK->Caption(), u"OK");
  EXPECT_EQ(e->btnCancel->Caption(), u"Storno");
  EXPECT_EQ(e->btnOK->ModalResult(), mrOk);
  EXPECT_EQ(e->btnCancel->ModalResult(), mrCancel);
  for (TZCLButton* b : {e->btnOK, e->btnCancel}) {
    EXPECT_EQ(b->Width(), 75);
    EXPECT_EQ(b->Height(), 25);
  }
  e->memThreads->SetText(u"5");
  // Cancel has to come first: it expects the old text 5, which OK then replaces for good with 77.
  struct {
    TZCLButton* Button;
    const char16_t* Expected;
  } cases[] = {{e->btnCancel, u"5"}, {e->btnOK, u"77"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(S8(c.Button->Caption()));
    gPress = c.Button;
    gMemoFocused = false;
    // Typed on the editor, then the button pressed with the mouse.
    ZvSetModalHook([](TCustomForm* AForm) {
      auto* ed = dynamic_cast<TfrmThreadsEditor*>(AForm);
      if (!ed) return;
      gMemoFocused = ed->memThreads->Focused();
      ed->memThreads->SelectAll();
      ZvSimulateText(u"77");
      ZvPump();
      TPoint p = gPress->ClientToScreen(TPoint{10, 10});
      ZvSimulateClick(p.X, p.Y);
    });
    Form->actProfileThreads->Execute();
    EXPECT_TRUE(gMemoFocused) << "the memo has the focus";
    // Trim removes surrounding blanks and line breaks, so a line end added by the memo does not
    // matter.
    EXPECT_EQ(Trim(e->memThreads->Text()), c.Expected);
    ZvSetModalHook(nullptr);
  }
}

TEST_F(WindowTest, TabsCarryTheSettings) {
  Form->actStart->Execute();
  Record(7, u"Load");
  Record(9, u"Save");
  // A second call on thread 9 gives the methods different numbers of calls.
  Record(9, u"Save");
  Form->actStop->Execute();
  TZvProfilingHandlerFrame* third = Form->Frame(2);
  TZvProfilingHandlerFrame* first = Form->Frame(0);
  bool allow = true;
  Form->pgcGroupBy->SetActivePage(Form->tabArea);
  third->tvThreads->SetSelected(third->tvThreads->Items()->Root(2));
  ASSERT_EQ(third->tvThreads->Selected()->Text(), u"Thread_9");
  third->MethodsList()->SortBy(sfNumberOfCalls);
  third->lvMethodStatistics->Columns()->Item(0)->SetWidth(222);
  // The two handlers are called by hand in the order a tab control uses: Changing while the tab
  // being left is still active, Change once the new tab is. The first can then tell the source of
  // the settings and the second their target.
  Form->pgcGroupByChanging(Form->pgcGroupBy, allow);
  Form->pgcGroupBy->SetActivePage(Form->tabAreaClassMethod);
  Form->pgcGroupByChange(Form->pgcGroupBy);
  EXPECT_EQ(first->tvThreads->Selected()->Text(), u"Thread_9");
  EXPECT_EQ(first->MethodsList()->GetSort(), third->MethodsList()->GetSort());
  EXPECT_EQ(first->lvMethodStatistics->Columns()->Item(0)->Width(), 222);
}

TEST_F(WindowTest, TheWindowLivesInTheApplication) {
  // This has to run before the next line asks the profiler object for the handler interface.
  fProfilingHandlerInitialization();
  IRef<IZvProfilingHandler> h = Supports<IZvProfilingHandler>(Rig.Ace);
  h->ShowForm();
  TZvProfilingForm* shown = nullptr;
  // The handler does not return its window, so it is looked up among the application's components.
  for (int i = 0; i < Application()->ComponentCount(); ++i)
    if (auto* f = dynamic_cast<TZvProfilingForm*>(Application()->Components(i))) shown = f;
  ASSERT_TRUE(shown) << "owned by the application";
  h->ShowForm();
  int count = 0;
  for (int i = 0; i < Application()->ComponentCount(); ++i)
    count += dynamic_cast<TZvProfilingForm*>(Application()->Components(i)) != nullptr;
  // The second ShowForm has to reuse the existing window and not create another.
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(shown->Visible());
  EXPECT_TRUE(dynamic_cast<IZvProfilingFile*>(shown));
  EXPECT_TRUE(dynamic_cast<IZvToolForm*>(shown));
  // Closing only hides the window, so the pointer stays valid and the next ShowForm brings back
  // the same object.
  shown->Close();
  ZvPump();
  EXPECT_FALSE(shown->Visible()) << "closing hides it";
  h->ShowForm();
  EXPECT_TRUE(shown->Visible());
  const TCreateParams params = shown->WindowParams();
  // The style gives the window its own taskbar button, and the desktop as parent keeps it
  // independent of the application's main window.
  EXPECT_NE(params.ExStyle & WS_EX_APPWINDOW, 0u);
  EXPECT_EQ(params.WndParent, GetDesktopWindow());
  // The context is disposed of before the unit's finalization runs, the reverse of the order in
  // which they were set up.
  Supports<IZvDisposable>(Rig.Ctx)->Dispose();
  fProfilingHandlerFinalization();
}

TEST_F(WindowTest, Pictures) {
  Form->actStart->Execute();
  Record(7, u"Load");
  Record(9, u"Save");
  Form->actStop->Execute();
  // The window opens maximised, so a fixed size is set to make the picture independent of the
  // screen.
  Form->SetClientSize(1280, 800);
  ZvPump();
  ZvExpectReference(Form.get(), "window");
  TfrmThreadsEditor* e = Form->ThreadsEditor();
  e->memThreads->SetText(u"123\r\n456");
  e->Show();
  ZvPump();
  ZvExpectReference(e, "threads-editor");
  e->Hide();
}

}  // namespace

TEST_F(WindowTest, ARecordingThatFailsToReplayLeavesNoStatistics) {
  // Statistics held before; then a recording whose first record is damaged.
  Form->actStart->Execute();
  Record(7, u"Load");
  Form->actStop->Execute();
  ASSERT_TRUE(Form->HoldsStatistics());
  Form->actStart->Execute();
  Record(7, u"Save");
  // Pausing leaves the recording unprocessed in its stream. Stop would replay it at once, before
  // it could be damaged.
  Form->actPause->Execute();
  TMemoryStream* recording = Rig.Memory()->Stream;
  ASSERT_TRUE(recording);
  const uint8_t bad = 9;
  // The first byte is overwritten in place, then the position goes back to the end, where
  // recording had left it.
  recording->SetPosition(0);
  recording->WriteBuffer(&bad, 1);
  recording->SetPosition(recording->GetSize());
  // The message gives position 1 because the one-byte tag has already been read when it is
  // rejected.
  EXPECT_RAISES(Form->actShowStatistics->Execute(), EProfiler,
                u"Profiler stream: Unexpected TransmitTag 9 Position: 1 Data size: 29");
  // The statistics of the first recording are gone as well, so the window does not show outdated
  // rows as the result of the failed replay.
  EXPECT_FALSE(Form->HoldsStatistics());
  EXPECT_EQ(Enabled(), "1001101") << "Save disabled, Show statistics offered again";
  // The lists are null here, unlike after an empty recording, where each tab has a list with a
  // count of 0. Code that uses MethodsList has to cope with both.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Form->Frame(i)->MethodsList()) << "tab " << i;
  // The store records again and the next Show statistics shows it.
  Form->actStart->Execute();
  Record(7, u"Load");
  Form->actStop->Execute();
  ASSERT_TRUE(Form->HoldsStatistics());
  // A count of one shows that the damaged recording was discarded and did not get in front of the
  // new one.
  EXPECT_EQ(Form->Frame(0)->MethodsList()->GetCount(), 1);
  TTempFolder dir("olvar-window");
  Form->SaveToFile(UTF8ToString(dir.Path() + "after.kp"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() + "after.kp"));
}

TEST_F(WindowTest, StatisticsOfAnAreaWithoutDetailShowInEveryTab) {
  // The store-closing area has no detail form; its method is the longest,
  // so the first tab selects it when the lists are shown.
  Form->actStart->Execute();
  // Record always uses the BO profiler, so this call is made by hand. Its 100 ticks against the 10
  // of Load put it in the first row, which is the one selected.
  TProfilerSeams::Thread = 7;
  IRef<IZvProfiler> p = Rig.Ace->GetStoreClosingProfiler();
  p->EnterProc(u"TStore", u"Close", nullptr);
  TProfilerSeams::Now += 100;
  p->ExitProc(u"TStore", u"Close", nullptr);
  Record(7, u"Load");
  Form->actStop->Execute();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Form->Frame(i)->MethodsList()) << "tab " << i;
    // The two calls belong to different areas, so even the grouping by area alone keeps two rows.
    EXPECT_EQ(Form->Frame(i)->lvMethodStatistics->Items()->Count(), 2) << "tab " << i;
  }
  EXPECT_EQ(Form->Frame(0)->SelectedFrameForm(), nullptr);
  EXPECT_EQ(Form->Caption(), u"Olvar Profiler");
  // The same from a file.
  TTempFolder dir("olvar-window");
  const UnicodeString name = UTF8ToString(dir.Path() + "stcl.kp");
  Form->SaveToFile(name);
  // Empties the lists again, so the two rows expected after opening must have been read from the
  // file.
  Form->actShowStatistics->Execute();
  Form->OpenFile(name);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Form->Frame(i)->lvMethodStatistics->Items()->Count(), 2) << "tab " << i;
  EXPECT_EQ(Form->Caption(), u"Olvar Profiler [" + name + u"]");
}
