// The framework's actions: how an action wants to be shown (control, menu
// item, kept apart, short caption, a tool control of its own), whether it
// takes part at all (OnPrepare), a shortcut dropped while it is disabled,
// a menu-item factory, extended shortcuts, and the click handler that runs
// the action one message later and never twice at once. TZCLAction counts
// the nesting of executions per thread; TZCLActionLink puts the shortcut
// (or "Enter" for a default action) into hints.
#pragma once

#include <functional>

#include "ActnList.h"
#include "Controls.h"
#include "iZRLObjects.h"

class TMenuItem;

using TZCLPrepareActionEvent = std::function<void(TObject* Sender, TContainedAction* Action, bool& Active)>;

class TZCLCustAction : public TCustomAction, public virtual IZvAppContext {
 public:
  explicit TZCLCustAction(TComponent* AOwner);
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  // The owner's context when the owner has one, else the process's.
  IRef<IZvApplicationContext> GetAppContext() override;

  bool ShowMenuItem() const { return fShowMenuItem; }
  void SetShowMenuItem(bool AValue) { fShowMenuItem = AValue; }
  bool ShowControl() const { return fShowControl; }
  void SetShowControl(bool AValue) { fShowControl = AValue; }
  TControl* ToolControl() const { return fToolControl; }
  void SetToolControl(TControl* AValue);
  bool KeepApart() const { return fKeepApart; }
  void SetKeepApart(bool AValue) { fKeepApart = AValue; }
  const UnicodeString& ShortCaption() const { return fShortCaption; }
  void SetShortCaption(const UnicodeString& AValue) { fShortCaption = AValue; }
  bool ClearShortCutWhenDisable() const { return fClearShortCutWhenDisable; }
  void SetClearShortCutWhenDisable(bool AValue);
  const UnicodeString& ScriptPackageName() const { return fScriptPackageName; }
  void SetScriptPackageName(const UnicodeString& AValue) { fScriptPackageName = AValue; }
  bool IsCaptionStored();
  TZCLPrepareActionEvent OnPrepare;

  void SetEnabled(bool AValue) override;
  void SetName(const UnicodeString& AValue) override;

  // After every effective change of Enabled.
  virtual void EnabledChanged() {}
  // The controller drops the controls and menu items it made.
  virtual void Clean() {}
  // A new menu item for the action; abstract here.
  virtual TMenuItem* CreateMenuItem();
  // Whether the action takes a key beyond its ShortCut (and acted on it).
  virtual bool HandleExtendedShortCuts(TShortCut AShortCut, TShiftState AShiftState) { return false; }
  // The click handler of the action's controls and menu items: the action
  // runs one message later, and clicks while it is pending or running are
  // dropped.
  virtual void StandardClickEvent(TObject* Sender);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TNotifyEvent BoundStandardClick();

  bool fShowMenuItem = true;
  bool fShowControl = true;
  TControl* fToolControl = nullptr;
  bool fKeepApart = false;
  UnicodeString fShortCaption;
  // The shortcut put aside while the action is disabled.
  TShortCut fShortCut = 0;
  bool fClearShortCutWhenDisable = false;
  UnicodeString fScriptPackageName;
};

class TZCLAction : public TZCLCustAction {
 public:
  using TZCLCustAction::TZCLCustAction;
  bool Default() const { return fDefault; }
  void SetDefault(bool AValue) { fDefault = AValue; }
  bool Cancel() const { return fCancel; }
  void SetCancel(bool AValue) { fCancel = AValue; }
  const UnicodeString& TextTag() const { return fTextTag; }
  void SetTextTag(const UnicodeString& AValue) { fTextTag = AValue; }

  // A menu item bound to the action whose click runs StandardClickEvent.
  TMenuItem* CreateMenuItem() override;
  // The platform's execution inside one level of the thread's depth.
  bool Execute() override;

 private:
  bool fDefault = false, fCancel = false;
  UnicodeString fTextTag;
};

// The depth of action executions on the current thread.
class TActionExecuteDeep {
 public:
  TActionExecuteDeep() = delete;
  static void BeginExecute();
  static void EndExecute();
  // While the outermost action of the thread runs.
  static bool IsRootExecute();
  static int Depth();
  static void Reset();
};

// Hints of a framework action get its shortcut (or "Enter" for a default
// action without one); other actions' hints stay as they are.
class TZCLActionLink : public TControlActionLink {
 public:
  using TControlActionLink::TControlActionLink;
  bool DoShowHint(UnicodeString& AHintStr) override;
};

void uZCLActionInitialization();
void uZCLActionFinalization();
