// The rig of the site form tests: a test site form class that records its
// lifecycle, a site object of the host that owns it and forwards window
// events, a scripting engine with scripts by kind, the application
// context with global parameters, a profiler and the favourites shell, and
// a per-user properties store in an object space.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Forms.h"
#include "LogSupport.h"
#include "ModalRunSupport.h"
#include "SiteHostFakes.h"
#include "StringList.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "fSite.h"
#include "fSiteCnt.h"
#include "iBusinessClasses.h"
#include "iGlobParamsACe.h"
#include "iObjectSpaces.h"
#include "iProfiler.h"
#include "iZRLGuids.h"
#include "uAppContext.h"
#include "uProfilerACe.h"
#include "uShellSelfLinks.h"
#include "uZvAction.h"
#include "uZvMainMenu.h"
#include "uZvPageControl.h"
#include "uZvPanel.h"
#include "uZvStatusBar.h"

using namespace sitefakes;

namespace siteform {

// The site object's CLSID and the rig's Packed() both start from this id, so a script registered
// with skSite and Packed() carries the id the site reports about itself. A test that changes CLSID
// on the site object has to pack the new id itself.
inline const TGUID kSiteCLSID{0x5A1E0001, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01}};

// Every call of the test's objects, in order.
using TTrace = std::vector<std::string>;

// Records every call; with RaiseOnExit every exit fails after it is
// recorded, as a profiler whose store is gone does.
class TRecordingProfiler : public TInterfacedObject, public virtual IZvProfiler {
 public:
  std::vector<std::string> Calls;
  // A failing exit still leaves its entry, because ExitProc writes to Calls before it throws. A
  // test can therefore check that enters and exits pair up, "enter A.B" with "exit A.B", even with
  // this switch on.
  bool RaiseOnExit = false;
  void EnterProc(const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>&) override {
    Calls.push_back("enter " + S8(AClass) + "." + S8(AMethod));
  }
  void ExitProc(const UnicodeString& AClass, const UnicodeString& AMethod, const IRef<IZvMethodData>&) override {
    Calls.push_back("exit " + S8(AClass) + "." + S8(AMethod));
    if (RaiseOnExit) throw Exception(u"Úložiště profileru není k dispozici.");
  }
};

class TSiteProfilerACe : public TZvProfilerACe {
 public:
  // Hands out the same recorder at each request, so the calls of all who ask land in one Calls
  // list, which a test reads through Profilers->Profiler.
  IRef<IZvProfiler> GetSITEProfiler() override { return Profiler; }
  IRef<TRecordingProfiler> Profiler = MakeObj<TRecordingProfiler>();
};

class TGlobParamsACe : public TZvApplicationContextExtension, public virtual IZvGlobParamsACe {
 public:
  TGlobParamsACe() { Expose<IZvGlobParamsACe>(); }
  // The pointer leads into this extension object and passes no ownership. Glob in the rig holds
  // the object for the whole test, so a test can fill Params before it opens the form.
  TZvParameters* GetGlobParams() override { return &Params; }
  TZvParameters Params;
};

class TFavouritesShell : public TZvApplicationContextExtension, public virtual IZvShellFavouriteLinks {
 public:
  TFavouritesShell() { Expose<IZvShellFavouriteLinks>(); }
  std::vector<std::string> Links;
  void CreateFavouriteLink(const UnicodeString& AName, const TGUID& ASite, const UnicodeString& ACommand,
                           TCustomForm*) override {
    // One link becomes one string, name|packed site id|command, which lets a test compare it with
    // a single literal. The form argument is not recorded.
    Links.push_back(S8(AName) + "|" + S8(ZRLGuid::Pack(ASite)) + "|" + S8(ACommand));
  }
};

// A script engine holding scripts by kind and identifier, each with its
// hooks; every run is traced as "script <kind> <hook>".
class TScriptEngine : public TInterfacedObject, public virtual IZvScriptingEngine, public virtual IZvScriptDebugger {
 public:
  explicit TScriptEngine(TTrace& ATrace) : fTrace(ATrace) {}
  std::map<std::pair<int, std::string>, std::set<std::string>> Scripts;  // (kind, id) -> hooks
  // Run1 writes these into the argument array (index -> value).
  std::map<int, Variant> WriteBack;
  // Record sets this before Run1 applies WriteBack. When a hook runs in two scripts it holds the
  // arguments of the later run, and a call for a hook that no script has leaves it as it was.
  Variant LastArgs;
  // Connect() does nothing but copy StateAfterConnect into DebuggerState, so a test picks the
  // outcome beforehand. The scripting tests use 1 for a connection that succeeded and 3 for one
  // that failed, and expect the command enabled in states 0 and 2 but disabled in 1 and 3.
  int DebuggerState = 0, StateAfterConnect = 1;
  int Reloads = 0;

  // The first hook of a (kind, id) pair creates the script, later ones join its set, and a
  // repeated hook changes nothing. After Add(skSite, id, "A"), IsAvailableScript(skSite, id) is
  // true, while HasScript is true for "A" and false for "B".
  void Add(TZvScriptKind AKind, const UnicodeString& AID, const std::string& AHook) {
    Scripts[{AKind, S8(AID)}].insert(AHook);
  }
  bool IsAvailableScript(TZvScriptKind AKind, const UnicodeString& AID) override {
    return Scripts.count({AKind, S8(AID)}) > 0;
  }
  Variant Run(TZvScriptKind AKind, const UnicodeString& AID, const UnicodeString& AHook, Variant& AParams) override {
    return Record(AKind, AID, AHook, AParams);
  }
  Variant Run1(TZvScriptKind AKind, const UnicodeString& AID, const UnicodeString& AHook, Variant& AParams) override {
    Variant r = Record(AKind, AID, AHook, AParams);
    // Indexes count from Self at 0. With arguments (form, text, false, true), WriteBack {2, true}
    // turns the first false into true, and the caller of RunScript2 then finds it at index 1,
    // since Self has been taken off. The loop runs whether or not Record found the hook, so
    // WriteBack should be set to suit each step of a test.
    for (const auto& [at, value] : WriteBack) AParams.SetElement(at, value);
    return r;
  }
  bool HasScript(TZvScriptKind AKind, const UnicodeString& AID, const UnicodeString& AHook) override {
    auto it = Scripts.find({AKind, S8(AID)});
    return it != Scripts.end() && it->second.count(S8(AHook)) > 0;
  }
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg> AArgs) override {
    // The array is built by the scripting package's own function rather than imitated here, so the
    // tests work on the same argument layout as other users of that function.
    return CFxScriptPackagesFunc::CreateScriptingArgs(AArgs);
  }
  void ClearCache(TZvScriptKind) override {}
  UnicodeString ScriptSignature(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return {}; }
  IRef<IZvList<TScriptFunction>> GetScriptFuncs(TZvScriptKinds, std::function<bool(const TScriptFunction&)>) override {
    return nullptr;
  }
  void Connect() override { DebuggerState = StateAfterConnect; }
  int32_t GetState() override { return DebuggerState; }
  void ReloadAllScripts() override { ++Reloads; }

 private:
  // Shared by Run and Run1. A hook that is not registered gives an empty Variant and leaves
  // neither a trace line nor new LastArgs. Otherwise the result is the kind as a number, which
  // tells a test whose result came back: after a service run and then a site run it equals skSite.
  Variant Record(TZvScriptKind AKind, const UnicodeString& AID, const UnicodeString& AHook, const Variant& AParams) {
    if (!HasScript(AKind, AID, AHook)) return Variant();
    fTrace.push_back(std::string("script ") + (AKind == skService ? "service " : "site ") + S8(AHook));
    LastArgs = AParams;
    return Variant(static_cast<int32_t>(AKind));
  }
  TTrace& fTrace;
};

// The host's per-user properties store: lists by (user, key).
class TUserPropertiesStore : public TInterfacedObject,
                             public virtual IZvBusinessClass,
                             public virtual IZvUserPropertiesStore {
 public:
  std::map<std::pair<std::string, std::string>, std::unique_ptr<TZvParameters>> Stored;
  std::map<std::pair<std::string, std::string>, std::vector<UnicodeString>> Names;
  std::vector<std::string> Saved;
  // Returns the list for the pair and creates it at first use. The map owns the list through a
  // pointer, so the reference stays good when other pairs are added. Tests can seed values here
  // without leaving a line in Saved, which is written by Save alone.
  TZvParameters& Put(const std::string& AUser, const std::string& AKey) {
    auto& p = Stored[{AUser, AKey}];
    if (!p) p = std::make_unique<TZvParameters>();
    return *p;
  }
  bool Load(const UnicodeString& AUser, const UnicodeString& AKey, TZvParameters* AParams) override {
    // Looks up with find, not with the index operator, so asking for an unknown pair creates no
    // empty list. In that case the caller's parameters stay untouched and the answer is false.
    auto it = Stored.find({S8(AUser), S8(AKey)});
    if (it == Stored.end()) return false;
    AParams->Assign(it->second.get());
    return true;
  }
  void Save(const UnicodeString& AUser, const UnicodeString& AKey, TZvParameters* AParams) override {
    Saved.push_back(S8(AUser) + ":" + S8(AKey));
    Put(S8(AUser), S8(AKey)).Assign(AParams);
  }
  void ListNames(const UnicodeString& AUser, const UnicodeString& AKey, TStrings* ANames) override {
    ANames->Clear();
    // Names is filled separately from Stored: a list that was saved does not appear here until a
    // test enters its name. An unknown pair gives an empty result, since ANames is cleared first.
    for (const UnicodeString& n : Names[{S8(AUser), S8(AKey)}]) ANames->Add(n);
  }
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return {}; }
};

// Only what the site form asks of an object space: class objects.
class TClassObjectSpace : public TInterfacedObject, public virtual IZvObjectSpaceCommonServices {
 public:
  std::map<TGUID, IRef<IZvBusinessClass>> Classes;
  std::vector<std::string> Asked;
  // Business objects by class; none when empty.
  std::function<IRef<IZvBusinessObject>(const TGUID&)> MakeObject;
  bool GetInTransaction() override { return false; }
  IRef<IZvBusinessObject> CreateObject(const TGUID& AClass) override { return MakeObject ? MakeObject(AClass) : nullptr; }
  IRef<IZvBusinessObject> CreateObject(const UnicodeString&) override { return nullptr; }
  IRef<IZvBusinessClass> CreateClassObject(const TGUID& AClass) override {
    // Noted before the lookup, so a request for a class that is not in Classes shows up in Asked
    // too, although the caller gets null.
    Asked.push_back(S8(ZRLGuid::ToString(AClass)));
    auto it = Classes.find(AClass);
    return it == Classes.end() ? nullptr : it->second;
  }
};

// The test site form: records its lifecycle; a test sets what it answers.
class TTestSiteForm : public TSiteForm {
 public:
  TTestSiteForm(TComponent* AOwner, TTrace& ATrace, const TSiteFormClass* AClass = nullptr)
      : TSiteForm(AOwner, AClass), fTrace(ATrace) {
    // The base constructor has finished by now, and virtual calls made inside it do not reach the
    // overrides of this class. "Create" therefore comes before the entries that the form's
    // overrides write.
    fTrace.push_back("Create");
  }
  // Has to be set before SetupSiteForm runs, because that is where the page control is made.
  // TTestSiteObject::Open sets it straight after construction, ahead of ConnectToAppContext.
  bool WithPageControl = false;
  bool HasLoadedViewedDate = false;
  TDateTime LoadedViewedDate = 0;
  std::vector<TDateTime> Applied;
  std::map<std::string, Variant> Published;
  int GlobChanges = 0;
  TZvPageControl* Pages = nullptr;
  UnicodeString Recommendation;
  std::vector<std::pair<TGUID, TGUID>> Denied;

  void ConnectToAppContext(const IRef<IZvApplicationContext>& A) override {
    fTrace.push_back("ConnectToAppContext");
    TSiteForm::ConnectToAppContext(A);
  }
  // These three hooks record and stop there, without calling the base class, unlike overrides such
  // as InitSite or LoadingProperties, which record first and then pass the call on.
  void SiteCreatedHookA() override { fTrace.push_back("SiteCreatedHookA"); }
  void SiteCreatedHookB() override { fTrace.push_back("SiteCreatedHookB"); }
  void SiteCreatedHookC() override { fTrace.push_back("SiteCreatedHookC"); }
  void SetupSiteForm() override {
    fTrace.push_back("SetupSiteForm");
    // The check of Pages keeps a second setup from making a second control. The control is created
    // before the base setup is called, so GetSitePageControl already answers with it there. The
    // form is its owner and frees it.
    if (WithPageControl && !Pages) {
      Pages = new TZvPageControl(this);
      Pages->SetName(u"pcSite");
      Pages->SetParent(pnSite);
      Pages->SetAlign(alClient);
    }
    TSiteForm::SetupSiteForm();
  }
  TZvCustomPageControl* GetSitePageControl() override { return Pages; }
  void InitSite(const IRef<IZvSite>& ASite) override {
    fTrace.push_back("InitSite");
    TSiteForm::InitSite(ASite);
  }
  void LoadingProperties(TZvParameters* AParams) override {
    fTrace.push_back("LoadingProperties");
    TSiteForm::LoadingProperties(AParams);
  }
  void SetDefaultProperties() override {
    fTrace.push_back("SetDefaultProperties");
    TSiteForm::SetDefaultProperties();
  }
  void AfterContainerLink() override {
    fTrace.push_back("AfterContainerLink");
    TSiteForm::AfterContainerLink();
  }
  void InitSelf() override {
    fTrace.push_back("InitSelf");
    TSiteForm::InitSelf();
  }
  void AfterOpenSite() override { fTrace.push_back("AfterOpenSite"); }
  // A separate flag says whether the test has set a date, so any value can serve as the answer, 0
  // included. Without the flag the base class decides.
  TDateTime LoadViewedDate() override { return HasLoadedViewedDate ? LoadedViewedDate : TSiteForm::LoadViewedDate(); }
  void ApplyViewedDate(TDateTime ADate) override { Applied.push_back(ADate); }
  void SaveGlobParams(TZvParameters* AParams) override {
    // Values go out as string parameters whatever type the Variant holds, so a number put into
    // Published arrives as its text. The map hands them over in the order of their names.
    for (const auto& [name, value] : Published)
      AParams->GetOrCreateParam(dtString, UTF8ToString(name))->SetAsString(value.AsString());
  }
  void AfterChangeGlobParamsValue() override { ++GlobChanges; }
  void ApplyDeniedOperation(const TGUID& APoint, const TGUID& AOperation) override {
    Denied.push_back({APoint, AOperation});
  }
  void SetRecommendation(const UnicodeString& AText) { fRecommendationsToShow = AText; }
  // The three messages are recorded before the base class handles them, so in the trace the
  // message stands ahead of whatever its handling records. Other messages pass through without an
  // entry.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == ZvMsgSiteAfterOpen) fTrace.push_back("0x441E");
    if (Message.Msg == ZvMsgSiteFullyOpen) fTrace.push_back("0x443A");
    if (Message.Msg == WM_ZV_AFTER_SAVE_PRINT) fTrace.push_back("0x4402");
    TSiteForm::Dispatch(Message);
  }

 private:
  TTrace& fTrace;
};

// The host's site object: owns its form, links it, forwards window events.
class TTestSiteObject : public TInterfacedObject,
                        public virtual IZvSite,
                        public virtual IZvContextualObject,
                        public virtual IZvWindowEvents {
 public:
  TTestSiteObject(TTrace& ATrace, const IRef<IZvContext>& AContext) : fTrace(ATrace), Context(AContext) {}
  // The form is made without an owner component, so this object has to delete it. After Release()
  // the pointer is null and the delete does nothing.
  ~TTestSiteObject() override { delete Form; }
  TTrace& fTrace;
  IRef<IZvContext> Context;
  TTestSiteForm* Form = nullptr;
  IRef<IZvSiteContainer> Container;
  TGUID CLSID = kSiteCLSID;
  // Makes the form (a test of a descendant puts in its own); the base
  // test form when empty.
  std::function<TTestSiteForm*(TTrace&, const TSiteFormClass*)> MakeForm;
  int Closes = 0;

  // Create, connect, AfterSiteCreated, InitSite, then the stored
  // properties or the defaults.
  TTestSiteForm* Open(const IRef<IZvApplicationContext>& AAppContext, TZvParameters* AStored,
                      const TSiteFormClass* AClass = nullptr, bool APageControl = false) {
    // A form from MakeForm must have no other owner either, since Release and the destructor
    // delete it. Form is assigned before the first step below, so callbacks that arrive during
    // opening already find it.
    Form = MakeForm ? MakeForm(fTrace, AClass) : new TTestSiteForm(nullptr, fTrace, AClass);
    Form->WithPageControl = APageControl;
    Form->ConnectToAppContext(AAppContext);
    Form->AfterSiteCreated();
    Form->InitSite(IRef<IZvSite>(this));
    // Stands in for a null AStored, so both preparing calls get a real list. The choice between
    // loading and defaults is made after them, by the count at that moment. A stored list that has
    // no entries therefore leads to SetDefaultProperties, just like no list at all.
    TZvParameters empty;
    TZvParameters* params = AStored ? AStored : &empty;
    Form->PreLoadingProperties(params);
    Form->BeforeLoadingProperties(params);
    if (params->Count() > 0)
      Form->LoadingProperties(params);
    else
      Form->SetDefaultProperties();
    Form->AfterLoadingProperties();
    return Form;
  }
  // Drops the form before the cycle of references goes.
  void Release() {
    if (Container) {
      // Container is emptied before the call, so a callback from the container finds no link to
      // undo again. The form is deleted only after this, because the container may still turn to
      // it while it lets the site go.
      IRef<IZvSiteContainer> c = std::move(Container);
      c->SetSite(nullptr);
    }
    delete Form;
    Form = nullptr;
    Context = nullptr;
  }

  void SetContainer(const IRef<IZvSiteContainer>& AValue) override {
    // Ends the mutual call between the two sides: the container's SetSite may call back here with
    // itself, and Container already holds it by then. Setting the same container twice is likewise
    // without effect.
    if (AValue && AValue.get() == Container.get()) return;
    IRef<IZvSiteContainer> old = std::move(Container);
    // The new container is stored before the old one is told. When moving from A to B the order
    // is: Container becomes B, the form hears BeforeContainerUnlink, A gets SetSite(nullptr), B
    // gets this site. During A's part GetContainer already answers B.
    Container = AValue;
    if (old) {
      if (Form) Form->BeforeContainerUnlink();
      old->SetSite(nullptr);
    }
    if (AValue) AValue->SetSite(IRef<IZvSite>(this));
  }
  IRef<IZvSiteContainer> GetContainer() override { return Container; }
  // Type -1 hands over all three components in the order menu, panel, status bar. Types 0, 1 and 2
  // give just the one, and another number gives nothing. Without a form the callback is not
  // called.
  void EnumComponents(int AType, const TZvEnumComponentsProc& AProc) override {
    if (!Form) return;
    if (AType == -1 || AType == 0) AProc(0, Form->mnuSite);
    if (AType == -1 || AType == 1) AProc(1, Form->pnSite);
    if (AType == -1 || AType == 2) AProc(2, Form->sbarSite);
  }
  void AfterContainerLink() override {
    if (Form) Form->AfterContainerLink();
  }
  void BeforeContainerUnlink() override {
    if (Form) Form->BeforeContainerUnlink();
  }
  UnicodeString GetCaption() override { return u"Testovací agenda"; }
  int32_t GetHelpContext() override { return 0; }
  void GetDefaultSize(int& AWidth, int& AHeight) override {
    AWidth = 640;
    AHeight = 400;
  }
  void ApplySiteCommand(const UnicodeString&) override {}
  void OpenDone() override {
    if (Form) Form->OpenDone();
  }
  // Counts the request and leaves the form alive, so a test can still look at it afterwards. The
  // form goes in Release().
  void Close() override {
    ++Closes;
    fTrace.push_back("Close");
  }
  void DestroyForm(bool) override {}
  void InitRequest(const IRef<IZvSiteRequest>& ARequest) override {
    if (Form) Form->InitRequest(ARequest);
  }
  void VerifyFormExists() override {}
  TGUID GetSiteCLSID() override { return CLSID; }
  TGUID GetReportProgramPoint() override { return TGUID{}; }
  IRef<IZvContext> GetContext() override { return Context; }

  void CloseQuery(bool& CanClose) override { CanClose = true; }
  void Show() override {
    // Written ahead of the form's handler, so entries caused by showing the form follow this one.
    // Activate keeps the same order.
    fTrace.push_back("FormShow");
    if (Form) Form->FormShow(Form);
  }
  void Hide() override {}
  void Activate() override {
    fTrace.push_back("FormActivate");
    if (Form) Form->FormActivate(Form);
  }
  void Deactivate() override {
    if (Form) Form->FormDeactivate(Form);
  }
  void KeyPress(char16_t&) override {}
  void KeyDown(uint16_t&, uint8_t) override {}
  void KeyUp(uint16_t&, uint8_t) override {}
  bool IsShortCut(TWMKey&) override { return false; }
};

class SiteFormRig : public ::testing::Test {
 protected:
  void SetUp() override {
    fRun.Start();
    TMonitor m;
    // The work area equals the whole 1920 by 1080 screen, which lets expected window positions be
    // worked out without a taskbar.
    m.BoundsRect = m.WorkareaRect = Rect(0, 0, 1920, 1080);
    m.Primary = true;
    Screen()->SetMonitors({m});
    fHook = ZvModalHook();
    ZvSetModalHook(&ZvScriptedModalHook);
    App.Register(IZvGlobParamsACe::IID, IRef<IZvApplicationContextExtension>(Glob));
    App.Register(IZvProfilerACe::IID, IRef<IZvApplicationContextExtension>(Profilers));
    App.Register(IZvShellFavouriteLinks::IID, IRef<IZvApplicationContextExtension>(Shell));
    Context = MakeObj<TFakeContext>();
    Context->Shared().ObjectSpace = IRef<IInterface>(static_cast<IZvObjectSpaceCommonServices*>(Space.get()));
    Site = MakeObj<TTestSiteObject>(Trace, IRef<IZvContext>(Context));
    // A switch outside the rig's own objects, so TearDown turns it off again and the next test
    // does not inherit it. A test may also stop scripting itself before it opens the form.
    CFxScripting::SetOn();
  }
  void TearDown() override {
    CFxScripting::Stop();
    ZvSetModalHook(fHook);
    // The site lets go of its container and deletes its form while the host window still exists.
    // Deleting Host first would leave Release() with a container whose window is gone. The pump
    // afterwards handles what is still queued.
    Site->Release();
    delete Host;
    Host = nullptr;
    ZvPump();
    TFakeContext::TShared& shared = Context->Shared();
    shared.Central->ScriptEngine = nullptr;
    shared.ObjectSpace = nullptr;
    Space->Classes.clear();
    // A std::function keeps whatever its lambda captured, so emptying it, like clearing Classes,
    // lets go of objects a test has put in.
    Space->MakeObject = nullptr;
    fRun.Stop();
  }
  // The form opened with the stored properties (none: defaults).
  TTestSiteForm* Open(TZvParameters* AStored = nullptr, const TSiteFormClass* AClass = nullptr,
                      bool APageControl = false) {
    return Site->Open(App.Context(), AStored, AClass, APageControl);
  }
  // A host window that links the site (not shown yet).
  TSiteContainerForm* Dock() {
    // The window is made once and used again by later calls, which only link the site anew.
    // TearDown deletes it, so a test must not.
    if (!Host) Host = new TSiteContainerForm(nullptr);
    Host->InitSite(IRef<IZvSite>(Site), u"");
    return Host;
  }
  // The context and the caller share one engine, so a test can add scripts, change WriteBack or
  // clear Scripts after the form is open. The scripting tests call this before Open.
  IRef<TScriptEngine> UseScripts() {
    auto engine = MakeObj<TScriptEngine>(Trace);
    Context->Shared().Central->ScriptEngine = IRef<IZvScriptingEngine>(engine);
    return engine;
  }
  UnicodeString Packed() const { return ZRLGuid::Pack(kSiteCLSID); }

  // Stands first among the members and is therefore destroyed last. The site object, its form and
  // the script engine hold plain references to it.
  TTrace Trace;
  TTestAppContext App;
  IRef<TGlobParamsACe> Glob = MakeObj<TGlobParamsACe>();
  IRef<TSiteProfilerACe> Profilers = MakeObj<TSiteProfilerACe>();
  IRef<TFavouritesShell> Shell = MakeObj<TFavouritesShell>();
  IRef<TFakeContext> Context;
  IRef<TClassObjectSpace> Space = MakeObj<TClassObjectSpace>();
  IRef<TTestSiteObject> Site;
  TSiteContainerForm* Host = nullptr;

 private:
  // The modal hook found at SetUp, put back in TearDown so that other tests keep theirs.
  TZvModalHook fHook;
  TModalRun fRun;
};

}  // namespace siteform
