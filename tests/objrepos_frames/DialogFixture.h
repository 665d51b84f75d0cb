// Modal dialogs under test: a company cache that keeps the stored settings
// in memory (counting reads and writes, able to fail), a session context
// over it, a 1024 x 768 screen and a modal hook that acts as the user.
#pragma once

#include "FramesFixture.h"
#include "fModalDialog.h"
#include "iTCPComm.h"
#include "iZCLDialogs.h"
#include "uFunc.h"
#include "uInteractiveACe.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvEdit.h"
#include "uZvPanel.h"

// Stands in for the settings store and the session, and drives a modal dialog from a callback.
// NewDialog hands Session to the dialog; the session answers with Cache, so what the dialog saves
// can be read back from Store under kKey, and Reads and Writes show how often it asked. Show
// installs the test's callback as the modal hook, which runs it while the dialog is up. SetUp and
// TearDown put the screen, the hook and the interactive extension in place and take them away
// again, because these live outside the fixture.
class TFakeCompanyCache : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  UnicodeString GetLoginID() override { return u"user"; }
  UnicodeString GetUserID() override { return u"user"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  // An unknown key leaves AParams as the caller passed it. The count goes up before the failure
  // check, so a read that throws is counted too.
  void LoadProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override {
    ++Reads;
    if (FailReads) throw Exception(u"store unreadable");
    auto it = Store.find(ASubKey);
    if (it != Store.end()) AParams->Assign(it->second.get());
  }
  void SaveProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override {
    ++Writes;
    if (FailWrites) throw Exception(u"store read-only");
    // The map owns the cloned list from here and frees the one it replaces.
    Store[ASubKey].reset(AParams->CloneList());
  }
  // Creates an empty list for a missing key, so even a look through At leaves an entry in Store.
  // Don't keep the reference across a save under the same key: SaveProperties frees the list it
  // refers to.
  TZvParameters& At(const UnicodeString& AKey) {
    auto& p = Store[AKey];
    if (!p) p = std::make_unique<TZvParameters>();
    return *p;
  }
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> Store;
  int Reads = 0, Writes = 0;
  bool FailReads = false, FailWrites = false;
};

class TFakeContext : public TInterfacedObject, public virtual IZvContext, public virtual IZvAppContext {
 public:
  TFakeContext(IRef<IZvCompanyCache> ACache, IRef<IZvApplicationContext> AApp)
      : Cache(std::move(ACache)), App(std::move(AApp)) {}
  IRef<IZvCentralCache> GetCentralCache() override { return nullptr; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return Cache; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  // The count stays on the object that was asked. The clone starts at 0 but shares Cache and App,
  // so a dialog working on a clone still reaches the same Store.
  IRef<IZvContext> Clone(bool) override {
    ++Clones;
    return MakeObj<TFakeContext>(Cache, App);
  }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvApplicationContext> GetAppContext() override { return App; }
  IRef<IZvCompanyCache> Cache;
  IRef<IZvApplicationContext> App;
  int Clones = 0;
};

// A dialog that counts what its hooks are asked and can be told to fail.
class TTestDialog : public TModalDialog {
 public:
  explicit TTestDialog(TComponent* AOwner) : TModalDialog(AOwner) {
    // The name is the last part of kKey; change one without the other and the tests look under the
    // wrong key.
    SetName(u"TestDlg");
    edit = new TZvEdit(this);
    edit->SetName(u"edName");
    edit->SetParent(pnClient);
    edit->SetBounds(10, 10, 150, 21);
  }
  TZvEdit* edit;
  int Validates = 0, CloseOKs = 0, CloseCancels = 0, Loadings = 0, Creates = 0;
  bool ValidAnswer = true, ValidRaises = false, KeepOpenOnOK = false;
  std::function<void()> OnLoading;
  using TModalDialog::FillComboBox;
  using TZvCustomModalDialog::LoadProperties;
  using TZvCustomModalDialog::SaveProperties;

 protected:
  bool Validate() override {
    ++Validates;
    if (ValidRaises) throw Exception(u"invalid");
    return ValidAnswer;
  }
  void DoCloseOK(bool& AKeepOpen) override {
    ++CloseOKs;
    AKeepOpen = KeepOpenOnOK;
  }
  void DoCloseCancel(bool&) override { ++CloseCancels; }
  void AfterCreate() override { ++Creates; }
  void AfterLoadingProperties() override {
    ++Loadings;
    // Runs after the count, so an OnLoading that throws still shows in Loadings.
    if (OnLoading) OnLoading();
  }
};

class DialogTest : public FramesTest {
 protected:
  void SetUp() override {
    FramesTest::SetUp();
    TMonitor m;
    m.BoundsRect = m.WorkareaRect = Rect(0, 0, 1024, 768);
    m.Primary = true;
    Screen()->SetMonitors({m});
    Cache = MakeObj<TFakeCompanyCache>();
    Session = MakeObj<TFakeContext>(IRef<IZvCompanyCache>(Cache), Context);
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvClearModalLog();
    Application()->HelpLog.clear();
    Interactive = MakeObj<TZvInteractiveACe>();
    auto internals = Supports<IZvApplicationContextInternals>(AppContext());
    internals->UnregisterExtension(IZvInteractiveACe::IID, false);
    internals->RegisterExtension(IZvInteractiveACe::IID, Interactive);
    ZvGetExtension<IZvInteractiveACe>(AppContext());
  }
  void TearDown() override {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvInteractiveACe::IID, true);
    Interactive = nullptr;
    // Show leaves its own hook installed, and that hook holds the test's callback, which may refer
    // to locals already gone.
    ZvSetModalHook(&ZvScriptedModalHook);
    ZvHeadlessDialogs().Reset();
    Screen()->SetMonitors({});
    Session = nullptr;
    Cache = nullptr;
    FramesTest::TearDown();
  }
  std::unique_ptr<TTestDialog> NewDialog(bool AWithContext = true) {
    std::unique_ptr<TTestDialog> d(TZvCustomModalDialog::Create<TTestDialog>(nullptr));
    if (AWithContext) d->InitContext(Session);
    return d;
  }
  // Shows the dialog modally; AUser acts while it shows (boxes are
  // answered by the script).
  int Show(TForm* ADialog, std::function<void(TCustomForm*)> AUser) {
    ZvSetModalHook([AUser](TCustomForm* f) {
      // A message box raised while the dialog shows comes through the same hook; without this
      // check AUser would be run on the box.
      if (dynamic_cast<TZCLMessageBoxForm*>(f)) return ZvScriptedModalHook(f);
      AUser(f);
    });
    return ZvShowModal(ADialog);
  }
  static constexpr const char16_t* kKey = u"CustModalDlg\\TestDlg\\";
  IRef<TFakeCompanyCache> Cache;
  IRef<TFakeContext> Session;
  IRef<TZvInteractiveACe> Interactive;
};
