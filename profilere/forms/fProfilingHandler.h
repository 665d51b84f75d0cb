// The profiling window: starts, pauses and stops recording, limits it to
// chosen threads, turns the recorded calls into statistics in three
// groupings (one handler frame per tab) and saves and opens them as
// profiler data files (".kp"). The profiler's extension makes it once and
// shows it on every request; closing only hides it.
#pragma once

#include "ActnList.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "iProfiler.h"
#include "iProfilerACe.h"

class TZCLPanel;
class TfrmThreadsEditor;
class TZvProfilingHandlerFrame;

struct IZvProfilingFile : public virtual IInterface {
  static constexpr TGUID IID{0x8CF866B5, 0xEAE5, 0x4261, {0xA4, 0x64, 0x11, 0xEF, 0x78, 0x5B, 0x57, 0xB7}};
  virtual void OpenFile(const UnicodeString& AFileName) = 0;
};

// Marks a form as a tool window of the framework (no methods).
struct IZvToolForm : public virtual IInterface {
  static constexpr TGUID IID{0x5B1D7E42, 0x93A6, 0x4C0E, {0x8F, 0x27, 0x6D, 0x41, 0xC2, 0x9A, 0x0B, 0x73}};
};

class TZvProfilingForm : public TForm, public virtual IZvProfilingFile, public virtual IZvToolForm {
 public:
  explicit TZvProfilingForm(TComponent* AOwner);
  ~TZvProfilingForm() override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void ConnectToAppContext(const IRef<IZvApplicationContext>& AContext) { fAppContext = AContext; }
  void Initialize();
  void BeforeShow() { UpdateCaption(); }
  void OpenFile(const UnicodeString& AFileName) override;
  void SaveToFile(const UnicodeString& AFileName);
  void DisposeOutputs();
  void UpdateCaption();
  bool HoldsStatistics() const { return static_cast<bool>(fOutputAreaClassMethod); }
  const UnicodeString& FileName() const { return fFileName; }
  TfrmThreadsEditor* ThreadsEditor() const { return fThreadsEdit; }
  TZvProfilingHandlerFrame* Frame(int AIndex) const;
  // The parameters the window is made with.
  TCreateParams WindowParams() {
    TCreateParams p{};
    CreateParams(p);
    return p;
  }

  void aclProfilerUpdate(TBasicAction* Action, bool& Handled);
  void actStartExecute(TObject* Sender);
  void actStopExecute(TObject* Sender);
  void actPauseExecute(TObject* Sender);
  void actProfileThreadsExecute(TObject* Sender);
  void actLoadExecute(TObject* Sender);
  void actSaveExecute(TObject* Sender);
  void actShowStatisticsExecute(TObject* Sender);
  void pgcGroupByChanging(TObject* Sender, bool& AllowChange);
  void pgcGroupByChange(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  TToolBar* tbFuntions = nullptr;
  TToolButton *tbStart = nullptr, *tbStop = nullptr, *tbPause = nullptr, *tbProfileThreads = nullptr,
              *tbLoad = nullptr, *tbSave = nullptr, *tbProcessRAW = nullptr;
  TPageControl* pgcGroupBy = nullptr;
  TTabSheet *tabAreaClassMethod = nullptr, *tabAreaMethod = nullptr, *tabArea = nullptr;
  TZCLPanel *pnAreaClassMethod = nullptr, *pnAreaMethod = nullptr, *pnArea = nullptr;
  TActionList* aclProfiler = nullptr;
  TAction *actStart = nullptr, *actStop = nullptr, *actPause = nullptr, *actProfileThreads = nullptr,
          *actLoad = nullptr, *actSave = nullptr, *actShowStatistics = nullptr;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  TZvProfilingHandlerFrame* ActiveFrame() const;
  IRef<IZvProfilerOutput> NewOutput();

  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvProfilingHandler> fProfilerHandler;
  IRef<IZvProfilerOutput> fOutputAreaClassMethod;
  TZvProfilingHandlerFrame* fFrameAreaClassMethod = nullptr;
  IRef<IZvProfilerOutput> fOutputAreaMethod;
  TZvProfilingHandlerFrame* fFrameAreaMethod = nullptr;
  IRef<IZvProfilerOutput> fOutputArea;
  TZvProfilingHandlerFrame* fFrameArea = nullptr;
  bool fFirstStop = false;
  UnicodeString fFileName;
  TZvProfilingHandlerFrame* fLastActivateFrame = nullptr;
  TfrmThreadsEditor* fThreadsEdit = nullptr;
};

// Registers the window factory and the busy cursor with the profiler.
void fProfilingHandlerInitialization();
void fProfilingHandlerFinalization();
