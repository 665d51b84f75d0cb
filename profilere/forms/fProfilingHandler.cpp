/*
 * Builds the profiling window in code and drives a recording from start to tables. Start passes
 * the chosen thread IDs to the profiler's handler and records; showing statistics replays the
 * recording into a first output, and the other two groupings are derived from that one. Each
 * output's methods list goes to the frame of its tab. The frames keep references into the outputs,
 * so DisposeOutputs empties the frames before it disposes of the outputs, and each replay or
 * opened file begins with it. Initialize must run after ConnectToAppContext, because it queries
 * the handler from that context.
 */
#include "fProfilingHandler.h"

#include "Menus.h"
#include "fThreadsEdit.h"
#include "iProfilerMethodStatistics.h"
#include "iShowWindowsACe.h"
#include "iZCLDialogs.h"
#include "iZRLScope.h"
#include "rProfilingHandler.h"
#include "uProfilerACe.h"
#include "uProfilerFile.h"
#include "uProfilerMethods.h"
#include "uProfilerOutput.h"
#include "uZCLFileDialogs.h"
#include "uZCLMemo.h"
#include "uZCLPanel.h"

namespace {

// F3 (the platform names F1, F2 and F4 only).
constexpr uint16_t kKeyF3 = 0x72;
constexpr const char16_t* kFileExt = u"*.kp";
constexpr const char16_t* kFileFilter = u"Soubory profileru (*.kp)|*.kp|Všechny soubory (*.*)|*.*";

// A thread ID of the editor: a number from 1 to 4294967295; anything else
// (a 64-bit value above it among them) is no ID.
uint32_t ThreadIdOf(const UnicodeString& ALine) {
  const UnicodeString s = Trim(ALine);
  // Ten digits are the most a 32-bit number can have, and ten digits cannot overflow the 64-bit
  // sum below. A blank line gives 0, which actStartExecute skips.
  if (s.empty() || s.size() > 10) return 0;
  uint64_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return 0;
    v = v * 10 + static_cast<uint64_t>(c - u'0');
  }
  // 4294967296 also has ten digits and passes the length check, so it is turned away here. A typed
  // 0 comes out as 0 as well and is no ID.
  return v <= 0xFFFFFFFFull ? static_cast<uint32_t>(v) : 0;
}

// The extension's view of the window: the form made once, owned by the
// application, shown on every request.
class TZvProfilingWindow : public TInterfacedObject, public virtual IZvProfilingWindow {
 public:
  explicit TZvProfilingWindow(const IRef<IZvApplicationContext>& AContext) {
    fForm = new TZvProfilingForm(Application());
    fForm->ConnectToAppContext(AContext);
    fForm->Initialize();
  }
  // BeforeShow refreshes the caption on each request, so a changed application title or file name
  // is picked up. BringToFront is for a window that is already open behind others.
  void Show() override {
    fForm->BeforeShow();
    fForm->Show();
    fForm->BringToFront();
  }
  // Deletes the form without waiting for the application; the form's destructor takes the frames
  // and outputs with it. Show must not be called after this, since fForm is null.
  void Free() override {
    delete fForm;
    fForm = nullptr;
  }

 private:
  // Without Free the application, its owner, frees the form.
  TZvProfilingForm* fForm = nullptr;
};

// The screen cursor from before the busy state. There is one slot, so busy periods must come in
// pairs and not nest: a second start would store the hourglass as the cursor to return to.
int gBusySaved = crDefault;
// Counts initialisations not yet matched by a finalisation: the first one registers the callbacks
// and the last one withdraws them.
int gStarts = 0;

}  // namespace

// The controls get the form as owner and are freed with it. The threads editor has no owner, so
// the destructor deletes it. The three frames are not made here but in Initialize.
TZvProfilingForm::TZvProfilingForm(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"ZvProfilingForm");
  SetCaption(u"Profiler");
  SetColor(clBtnFace);
  Font().SetName(u"MS Shell Dlg 2");
  Font().SetHeight(-11);
  // Opened maximised: the work area of its monitor.
  const TRect work = Screen()->WorkAreaRect();
  SetBounds(work.Left, work.Top, work.Width(), work.Height());

  aclProfiler = new TActionList(this);
  aclProfiler->SetName(u"aclProfiler");
  aclProfiler->OnUpdate = TActionEvent::Bind<TZvProfilingForm, &TZvProfilingForm::aclProfilerUpdate>(this);
  // One row for each action. Action points at the member that receives the new object, so the
  // toolbar table further down can read actStart and the others only after the loop has filled
  // them.
  struct {
    TAction** Action;
    const char16_t *Name, *Caption, *Hint;
    // The shortcut's second argument is a modifier mask with 1 for Shift and 4 for Ctrl: Start is
    // Ctrl+F1, Pause is Shift+F3. A plain 0 means no shortcut.
    TShortCut Key;
    void (TZvProfilingForm::*Execute)(TObject*);
  } actions[] = {
      {&actStart, u"actStart", u"Start", u"Start", ShortCut(VK_F1, 4), &TZvProfilingForm::actStartExecute},
      {&actStop, u"actStop", u"Stop", u"Stop", ShortCut(VK_F2, 4), &TZvProfilingForm::actStopExecute},
      {&actPause, u"actPause", u"Pause", u"", ShortCut(kKeyF3, 1), &TZvProfilingForm::actPauseExecute},
      {&actProfileThreads, u"actProfileThreads", u"Profiling threads", u"Edit  a threads by ID for profiling", 0,
       &TZvProfilingForm::actProfileThreadsExecute},
      {&actLoad, u"actLoad", u"Open", u"Open file", ShortCut(u'O', 4), &TZvProfilingForm::actLoadExecute},
      {&actSave, u"actSave", u"Save", u"Save to file", ShortCut(u'S', 4), &TZvProfilingForm::actSaveExecute},
      {&actShowStatistics, u"actShowStatistics", u"Show statistics", u"Show", ShortCut(VK_F4, 4),
       &TZvProfilingForm::actShowStatisticsExecute},
  };
  for (auto& a : actions) {
    TAction* act = new TAction(this);
    act->SetName(a.Name);
    act->SetCaption(a.Caption);
    act->SetHint(a.Hint);
    act->SetShortCut(a.Key);
    act->SetActionList(aclProfiler);
    // Copied to a local so that the lambda holds the method pointer by value; the table row is
    // gone once the constructor returns.
    auto method = a.Execute;
    act->OnExecute = [this, method](TObject* Sender) { (this->*method)(Sender); };
    *a.Action = act;
  }

  tbFuntions = new TToolBar(this);
  tbFuntions->SetName(u"tbFuntions");
  tbFuntions->SetParent(this);
  tbFuntions->SetAlign(alTop);
  tbFuntions->SetShowCaptions(true);
  tbFuntions->SetShowHint(true);
  struct {
    TToolButton** Button;
    const char16_t* Name;
    TAction* Action;
    bool SeparatorAfter;
  } buttons[] = {{&tbStart, u"tbStart", actStart, false},
                 {&tbStop, u"tbStop", actStop, false},
                 {&tbPause, u"tbPause", actPause, true},
                 {&tbProfileThreads, u"tbProfileThreads", actProfileThreads, true},
                 {&tbLoad, u"tbLoad", actLoad, false},
                 {&tbSave, u"tbSave", actSave, true},
                 {&tbProcessRAW, u"tbProcessRAW", actShowStatistics, false}};
  // The running right edge of the strip, read back from each finished button or separator, so that
  // the next one starts where it ends.
  int left = 0, separators = 0;
  for (auto& b : buttons) {
    TToolButton* t = new TToolButton(this);
    t->SetName(b.Name);
    t->SetLeft(left);
    t->SetParent(tbFuntions);
    t->SetAction(b.Action);
    left = t->Left() + t->Width();
    *b.Button = t;
    if (b.SeparatorAfter) {
      TToolButton* s = new TToolButton(this);
      // Names must be unique within one owner, hence the counter: this table gives ToolButtonSep1
      // to ToolButtonSep3.
      s->SetName(u"ToolButtonSep" + IntToStr(++separators));
      s->SetStyle(tbsSeparator);
      s->SetLeft(left);
      s->SetParent(tbFuntions);
      left = s->Left() + s->Width();
    }
  }
  tbProfileThreads->SetShowHint(false);

  pgcGroupBy = new TPageControl(this);
  pgcGroupBy->SetName(u"pgcGroupBy");
  pgcGroupBy->SetParent(this);
  pgcGroupBy->SetAlign(alClient);
  // The tabs stand in the order in which Initialize and Frame number the frames, 0 to 2, with the
  // finest grouping first.
  struct {
    TTabSheet** Tab;
    TZCLPanel** Panel;
    const char16_t *TabName, *PanelName, *Caption;
  } tabs[] = {{&tabAreaClassMethod, &pnAreaClassMethod, u"tabAreaClassMethod", u"pnAreaClassMethod",
               u"Group By Area, Class, Method"},
              {&tabAreaMethod, &pnAreaMethod, u"tabAreaMethod", u"pnAreaMethod", u"Group By Area, Method"},
              {&tabArea, &pnArea, u"tabArea", u"pnArea", u"Group By Area"}};
  for (auto& t : tabs) {
    TTabSheet* sheet = new TTabSheet(this);
    sheet->SetName(t.TabName);
    sheet->SetCaption(t.Caption);
    sheet->SetPageControl(pgcGroupBy);
    TZCLPanel* panel = new TZCLPanel(this);
    panel->SetName(t.PanelName);
    panel->SetCaption(u"");
    panel->SetBevelOuter(bvNone);
    panel->SetParent(sheet);
    panel->SetAlign(alClient);
    *t.Tab = sheet;
    *t.Panel = panel;
  }
  pgcGroupBy->SetActivePage(tabAreaClassMethod);
  // Bound after the first page is chosen, so building the window does not run the tab handlers.
  pgcGroupBy->OnChanging = TTabChangingEvent::Bind<TZvProfilingForm, &TZvProfilingForm::pgcGroupByChanging>(this);
  pgcGroupBy->OnChange = TZvNotifyEvent::Bind<TZvProfilingForm, &TZvProfilingForm::pgcGroupByChange>(this);
  OnActivate = TZvNotifyEvent::Bind<TZvProfilingForm, &TZvProfilingForm::FormActivate>(this);
  OnClose = TCloseEvent::Bind<TZvProfilingForm, &TZvProfilingForm::FormClose>(this);

  fThreadsEdit = new TfrmThreadsEditor(nullptr);
}

// The tab events are cut off first, because their handlers look at the frames. Each frame then
// lets go of its lists before it is deleted, and the outputs go after the last frame.
TZvProfilingForm::~TZvProfilingForm() {
  pgcGroupBy->OnChanging = nullptr;
  pgcGroupBy->OnChange = nullptr;
  for (TZvProfilingHandlerFrame** f : {&fFrameAreaClassMethod, &fFrameAreaMethod, &fFrameArea}) {
    if (!*f) continue;
    (*f)->Dispose();
    delete *f;
    *f = nullptr;
  }
  DisposeOutputs();
  delete fThreadsEdit;
  fThreadsEdit = nullptr;
}

void TZvProfilingForm::Initialize() {
  IRef<IZvProfilerACe> ace = ZvQueryExtension<IZvProfilerACe>(fAppContext);
  fProfilerHandler = Supports<IZvProfilingHandler>(ace);
  // The action methods use the handler without testing it, so a context without one has to show up
  // here.
  ZRL_ASSERT(fProfilerHandler);
  TZCLPanel* panels[] = {pnAreaClassMethod, pnAreaMethod, pnArea};
  TZvProfilingHandlerFrame** frames[] = {&fFrameAreaClassMethod, &fFrameAreaMethod, &fFrameArea};
  for (int i = 0; i < 3; ++i) {
    auto* f = new TZvProfilingHandlerFrame(this);
    f->SetName(u"Frame" + IntToStr(i));
    f->SetDockTo(panels[i]);
    // Only the finest grouping shows a method's detail. With the panel hidden, RefreshDetails
    // makes no detail form in the other two frames.
    if (i > 0) f->HideMethodDetail();
    f->Initialize();
    *frames[i] = f;
  }
  pgcGroupBy->SetActivePage(tabAreaClassMethod);
}

// Null for an index outside 0 to 2, and for a valid one before Initialize has made the frames.
TZvProfilingHandlerFrame* TZvProfilingForm::Frame(int AIndex) const {
  TZvProfilingHandlerFrame* frames[] = {fFrameAreaClassMethod, fFrameAreaMethod, fFrameArea};
  return AIndex >= 0 && AIndex < 3 ? frames[AIndex] : nullptr;
}

TZvProfilingHandlerFrame* TZvProfilingForm::ActiveFrame() const {
  TTabSheet* page = pgcGroupBy->ActivePage();
  return page == tabAreaClassMethod ? fFrameAreaClassMethod
         : page == tabAreaMethod    ? fFrameAreaMethod
         : page == tabArea          ? fFrameArea
                                    : nullptr;
}

void TZvProfilingForm::CreateParams(TCreateParams& AParams) {
  TForm::CreateParams(AParams);
  CFxShowWindows::CreateRuntimePopupFormParams(this, AParams);
}

// Start and the thread list are open only between recordings, Stop and Pause only during one. Show
// statistics also needs fFirstStop, which the first pause or stop sets and nothing clears. Save
// depends on held statistics alone.
void TZvProfilingForm::aclProfilerUpdate(TBasicAction* Action, bool& Handled) {
  if (!fProfilerHandler) return;
  const bool recording = fProfilerHandler->GetEnabled();
  auto* a = dynamic_cast<TCustomAction*>(Action);
  if (!a) return;
  if (a == actStart || a == actProfileThreads) a->SetEnabled(!recording);
  else if (a == actStop || a == actPause) a->SetEnabled(recording);
  else if (a == actShowStatistics) a->SetEnabled(!recording && fFirstStop);
  else if (a == actSave) a->SetEnabled(HoldsStatistics());
  else return;
  // Not reached for an action without a rule above, Open among them, so Handled stays as it came.
  Handled = true;
}

void TZvProfilingForm::actStartExecute(TObject*) {
  TStrings* lines = fThreadsEdit->memThreads->Lines();
  // Lines that are no ID are passed over without a message: from "12", "abc" and a blank line only
  // 12 reaches the handler. The IDs are handed over before Start, so they are known when recording
  // begins.
  for (int i = 0; i < lines->Count(); ++i)
    if (const uint32_t id = ThreadIdOf(lines->Get(i))) fProfilerHandler->AddEnabledThread(id);
  fProfilerHandler->Start();
}

// Ends the recording but leaves the tables as they are; filling them is left to Show statistics.
void TZvProfilingForm::actPauseExecute(TObject*) {
  fProfilerHandler->Stop();
  fFirstStop = true;
}

// The pause has to come first: it ends the recording and sets fFirstStop, the two conditions for
// Show statistics.
void TZvProfilingForm::actStopExecute(TObject*) {
  actPause->Execute();
  actShowStatistics->Execute();
}

IRef<IZvProfilerOutput> TZvProfilingForm::NewOutput() { return CFxProfilerOutputStatistic::New(fProfilerHandler); }

void TZvProfilingForm::actShowStatisticsExecute(TObject*) {
  DisposeOutputs();
  // All three outputs or none: a recording that fails to replay leaves the
  // window without statistics, so Save never writes a file with one missing.
  IRef<IZvProfilerOutput> made[3];
  try {
    made[0] = NewOutput();
    Supports<IZvExportStatistics>(fProfilerHandler)->ExportStatistics(made[0], ogbAreaClassMethod);
    // The numbers 1 and 2 are cast to the grouping, so TZvOutputGroupBy must keep area with method
    // at 1 and area alone at 2, as the outputs are stored below. Working from the first output
    // spares two more replays.
    for (int i = 1; i < 3; ++i) {
      made[i] = NewOutput();
      Supports<IZvExportStatistics>(made[0])->ExportStatistics(made[i], static_cast<TZvOutputGroupBy>(i));
    }
  } catch (...) {
    for (auto& o : made) ZvDisposeProfilerOutput(o);
    throw;
  }
  fOutputAreaClassMethod = made[0];
  fOutputAreaMethod = made[1];
  fOutputArea = made[2];
  fFrameAreaClassMethod->SetMethodsList(Supports<IZvMethodsList>(fOutputAreaClassMethod));
  fFrameAreaMethod->SetMethodsList(Supports<IZvMethodsList>(fOutputAreaMethod));
  fFrameArea->SetMethodsList(Supports<IZvMethodsList>(fOutputArea));
  // Fresh statistics belong to no file yet, so the name of one opened or saved earlier must leave
  // the caption.
  fFileName.clear();
  UpdateCaption();
}

void TZvProfilingForm::actProfileThreadsExecute(TObject*) {
  // The dialog edits the memo directly, so the earlier text is kept here and put back on any
  // result but OK.
  const UnicodeString old = fThreadsEdit->memThreads->Text();
  if (ZCLDialogs::ShowModal(fThreadsEdit, this) != mrOk) fThreadsEdit->memThreads->SetText(old);
}

namespace {

// A file dialog for the data files: their extension and filter, the two
// options added to the dialog's own.
template <class D>
void PrepareFileDialog(D& ADialog, TOpenOption AFirst, TOpenOption ASecond) {
  ADialog.SetDefaultExt(kFileExt);
  ADialog.SetFilter(kFileFilter);
  TOpenOptions options = ADialog.Options();
  options.Include(AFirst);
  options.Include(ASecond);
  ADialog.SetOptions(options);
}

}  // namespace

void TZvProfilingForm::actLoadExecute(TObject*) {
  TZCLOpenDialog dialog(nullptr);
  PrepareFileDialog(dialog, ofPathMustExist, ofFileMustExist);
  if (dialog.Execute(this)) OpenFile(dialog.FileName());
}

void TZvProfilingForm::actSaveExecute(TObject*) {
  TZCLSaveDialog dialog(nullptr);
  PrepareFileDialog(dialog, ofOverwritePrompt, ofPathMustExist);
  if (!dialog.Execute(this)) return;
  // If writing throws, the lines below do not run and the caption keeps its former name.
  SaveToFile(dialog.FileName());
  fFileName = dialog.FileName();
  UpdateCaption();
}

void TZvProfilingForm::OpenFile(const UnicodeString& AFileName) {
  const int saved = Cursor();
  SetCursor(crHourGlass);
  {
    // Puts the cursor back on each way out of the block, an exception from the reader included.
    TZvScopeExit atEnd([&] { SetCursor(saved); });
    // Disposed of before the file is read, so the old and the new statistics need not be held in
    // memory together.
    DisposeOutputs();
    IRef<IZvProfilerOutput> outputs[3];
    ZvReadProfilerFile(AFileName, fProfilerHandler, outputs);
    fOutputAreaClassMethod = outputs[0];
    fOutputAreaMethod = outputs[1];
    fOutputArea = outputs[2];
    fFrameAreaClassMethod->SetMethodsList(Supports<IZvMethodsList>(fOutputAreaClassMethod));
    fFrameAreaMethod->SetMethodsList(Supports<IZvMethodsList>(fOutputAreaMethod));
    fFrameArea->SetMethodsList(Supports<IZvMethodsList>(fOutputArea));
  }
  fFileName = AFileName;
  UpdateCaption();
}

// Expects all three outputs. HoldsStatistics tests just the first, which stands for the others
// because the three are set together.
void TZvProfilingForm::SaveToFile(const UnicodeString& AFileName) {
  ZvWriteProfilerFile(AFileName, fOutputAreaClassMethod, fOutputAreaMethod, fOutputArea);
}

// Null frames and outputs are skipped, so this also works before the first statistics and in the
// destructor, where the frames are already gone.
void TZvProfilingForm::DisposeOutputs() {
  for (TZvProfilingHandlerFrame* f : {fFrameAreaClassMethod, fFrameAreaMethod, fFrameArea})
    if (f) f->DisposeData();
  for (IRef<IZvProfilerOutput>* o : {&fOutputAreaClassMethod, &fOutputAreaMethod, &fOutputArea})
    if (*o) ZvDisposeProfilerOutput(*o);
}

// With the title "App" and the file "a.kp" the caption reads "App Profiler [a.kp]"; without a file
// the bracketed part is left out.
void TZvProfilingForm::UpdateCaption() {
  UnicodeString caption = Application()->Title() + u" Profiler";
  if (!fFileName.empty()) caption += u" [" + fFileName + u"]";
  SetCaption(caption);
}

// Runs while the old page is still the active one, the moment at which the frame being left can be
// noted.
void TZvProfilingForm::pgcGroupByChanging(TObject*, bool&) { fLastActivateFrame = ActiveFrame(); }

// Hands the settings of the noted frame to the one now shown. The note is cleared even when
// nothing was copied, so it cannot serve a later change.
void TZvProfilingForm::pgcGroupByChange(TObject*) {
  if (TZvProfilingHandlerFrame* f = ActiveFrame(); f && fLastActivateFrame && f != fLastActivateFrame)
    f->UpdateSettings(fLastActivateFrame);
  fLastActivateFrame = nullptr;
}

void TZvProfilingForm::FormActivate(TObject*) {
  if (TZvProfilingHandlerFrame* f = ActiveFrame()) f->FormActivate(this);
}

// The close action stays as it came, so the statistics and the thread list are still there at the
// next Show.
void TZvProfilingForm::FormClose(TObject*, TCloseAction&) {}

void fProfilingHandlerInitialization() {
  if (gStarts++ > 0) return;
  // Registering makes no window; the form is built when the profiler calls this factory.
  ZvSetProfilingWindowFactory([](const IRef<IZvApplicationContext>& AContext) -> IRef<IZvProfilingWindow> {
    return MakeObj<TZvProfilingWindow>(AContext);
  });
  ZvSetProfilerBusyCursor([](bool ABusy) {
    if (ABusy) {
      gBusySaved = Screen()->Cursor();
      Screen()->SetCursor(crHourGlass);
    } else {
      Screen()->SetCursor(gBusySaved);
    }
  });
}

void fProfilingHandlerFinalization() {
  // A call without a matching initialisation returns here, so the count cannot fall below zero.
  if (gStarts == 0 || --gStarts > 0) return;
  ZvSetProfilingWindowFactory(nullptr);
  ZvSetProfilerBusyCursor(nullptr);
}
