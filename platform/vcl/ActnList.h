// Actions and action lists of the visual class library: a non-visual
// command (TBasicAction) with its clients, reached through links
// (TBasicActionLink, TActionLink), the contained action of a list
// (TContainedAction) with caption, state, hint, image, shortcuts and
// group (TCustomAction, TAction), and the list (TCustomActionList,
// TActionList) with its events. The rules stand in
// docs/contracts/controls.md ("Menus and actions").
#pragma once

#include <functional>
#include <vector>

#include "Classes.h"
#include "NotifyMethod.h"

// A key with its modifiers (Menus: ShortCut, ShortCutToText).
using TShortCut = uint16_t;
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TBasicAction;
class TContainedAction;
class TCustomAction;
class TCustomActionList;
struct TWMKey;

using TActionEvent = TZvEvent<void(TBasicAction* Action, bool& Handled)>;

// The connection between an action and one client.
class TBasicActionLink : public TObject {
 public:
  explicit TBasicActionLink(TObject* AClient) : fClient(AClient) {}
  ~TBasicActionLink() override;
  TBasicActionLink(const TBasicActionLink&) = delete;
  TBasicActionLink& operator=(const TBasicActionLink&) = delete;

  TBasicAction* Action() const { return fAction; }
  void SetAction(TBasicAction* AValue);
  TObject* Client() const { return fClient; }
  // Runs the action with AComponent as its ActionComponent meanwhile.
  virtual bool Execute(TComponent* AComponent = nullptr);
  virtual bool Update();
  TZvNotifyEvent OnChange;

 protected:
  friend class TBasicAction;
  // The action changed (any property).
  virtual void Change();
  TObject* fClient;
  TBasicAction* fAction = nullptr;
};

class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;

  // The handler chain of the action (contained actions: list, application,
  // own handler, targets); true when somebody handled it.
  virtual bool Execute();
  virtual bool Update();
  // Whether the target (a control) handles this action.
  virtual bool HandlesTarget(TObject* Target) { return false; }
  virtual void ExecuteTarget(TObject* Target) {}
  virtual void UpdateTarget(TObject* Target) {}

  TZvNotifyEvent OnExecute, OnUpdate;
  // The component that executes the action while it runs (a menu item, a
  // button); nullptr otherwise.
  TComponent* ActionComponent() const { return fActionComponent; }
  void SetActionComponent(TComponent* AValue);

  int ClientCount() const { return static_cast<int>(fClients.size()); }
  TBasicActionLink* Clients(int I) const { return fClients[I]; }
  void RegisterChanges(TBasicActionLink* ALink);
  void UnRegisterChanges(TBasicActionLink* ALink);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Tells every client (each link's Change).
  void Change();
  std::vector<TBasicActionLink*> fClients;
  TComponent* fActionComponent = nullptr;
};

// A shortcut list: texts with their shortcut values.
class TShortCutList {
 public:
  // Adds the text and its shortcut; the index.
  int Add(const UnicodeString& AText);
  void Clear() { fItems.clear(); }
  int Count() const { return static_cast<int>(fItems.size()); }
  TShortCut ShortCuts(int I) const { return fItems[I].second; }
  const UnicodeString& Strings(int I) const { return fItems[I].first; }
  int IndexOfShortCut(TShortCut AShortCut) const;

 private:
  std::vector<std::pair<UnicodeString, TShortCut>> fItems;
};

// An action kept in an action list.
class TContainedAction : public TBasicAction {
 public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;

  TCustomActionList* ActionList() const { return fActionList; }
  void SetActionList(TCustomActionList* AValue);
  int Index() const;
  void SetIndex(int AValue);
  const UnicodeString& Category() const { return fCategory; }
  void SetCategory(const UnicodeString& v) { fCategory = v; }

  bool Execute() override;
  bool Update() override;
  bool HasParent() override { return fActionList != nullptr; }
  TComponent* GetParentComponent() override;

 protected:
  friend class TCustomActionList;
  TCustomActionList* fActionList = nullptr;
  UnicodeString fCategory;
};

class TCustomAction : public TContainedAction {
 public:
  explicit TCustomAction(TComponent* AOwner);

  const UnicodeString& Caption() const { return fCaption; }
  void SetCaption(const UnicodeString& AValue);
  bool Checked() const { return fChecked; }
  // Checking an action of a group above 0 unchecks the others of the
  // list's group.
  void SetChecked(bool AValue);
  bool Enabled() const { return fEnabled; }
  virtual void SetEnabled(bool AValue);
  bool Visible() const { return fVisible; }
  void SetVisible(bool AValue);
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& AValue);
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int AValue);
  int HelpContext() const { return fHelpContext; }
  void SetHelpContext(int AValue);
  TShortCut ShortCut() const { return fShortCut; }
  void SetShortCut(TShortCut AValue);
  TShortCutList& SecondaryShortCuts() { return fSecondaryShortCuts; }
  bool AutoCheck() const { return fAutoCheck; }
  void SetAutoCheck(bool AValue);
  int GroupIndex() const { return fGroupIndex; }
  void SetGroupIndex(int AValue);
  bool DisableIfNoHandler() const { return fDisableIfNoHandler; }
  void SetDisableIfNoHandler(bool v) { fDisableIfNoHandler = v; }

  // Update first; runs only while enabled (AutoCheck toggles before).
  bool Execute() override;
  // Nobody handled the update: DisableIfNoHandler disables an action
  // without OnExecute.
  bool Update() override;
  // A shortcut of the action was pressed: Execute.
  virtual bool HandleShortCut() { return Execute(); }
  // The hint as shown: OnHint may change it or refuse it.
  virtual bool DoHint(UnicodeString& AHintStr);
  std::function<void(UnicodeString& HintStr, bool& CanShow)> OnHint;

 protected:
  UnicodeString fCaption, fHint;
  bool fChecked = false, fEnabled = true, fVisible = true, fAutoCheck = false, fDisableIfNoHandler = true;
  int fImageIndex = -1, fHelpContext = 0, fGroupIndex = 0;
  TShortCut fShortCut = 0;
  TShortCutList fSecondaryShortCuts;
  bool fChecking = false;
};

class TAction : public TCustomAction {
 public:
  using TCustomAction::TCustomAction;
};

// A link that carries the action's properties to its client.
class TActionLink : public TBasicActionLink {
 public:
  using TBasicActionLink::TBasicActionLink;
  // Whether the client still follows the property (the client's value
  // equals the action's; a client given its own value stops following).
  virtual bool IsCaptionLinked() { return Custom() != nullptr; }
  virtual bool IsCheckedLinked() { return Custom() != nullptr; }
  virtual bool IsEnabledLinked() { return Custom() != nullptr; }
  virtual bool IsHelpContextLinked() { return Custom() != nullptr; }
  virtual bool IsHintLinked() { return Custom() != nullptr; }
  virtual bool IsImageIndexLinked() { return Custom() != nullptr; }
  virtual bool IsShortCutLinked() { return Custom() != nullptr; }
  virtual bool IsVisibleLinked() { return Custom() != nullptr; }
  virtual bool IsGroupIndexLinked() { return Custom() != nullptr; }
  virtual bool IsAutoCheckLinked() { return Custom() != nullptr; }
  virtual bool IsOnExecuteLinked() { return Custom() != nullptr; }
  // Set by the action before it takes the new value.
  virtual void SetCaption(const UnicodeString&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHelpContext(int) {}
  virtual void SetHint(const UnicodeString&) {}
  virtual void SetImageIndex(int) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}
  virtual void SetGroupIndex(int) {}
  virtual void SetAutoCheck(bool) {}
  // The hint shown for the client; false: no hint.
  virtual bool DoShowHint(UnicodeString& AHintStr);

 protected:
  TCustomAction* Custom() const;
};

enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };

class TCustomActionList : public TComponent {
 public:
  explicit TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}
  // Frees the actions of the list.
  ~TCustomActionList() override;

  int ActionCount() const { return static_cast<int>(fActions.size()); }
  TContainedAction* Actions(int I) const { return fActions[I]; }
  int IndexOf(const TContainedAction* A) const;
  TComponent* Images() const { return fImages; }
  void SetImages(TComponent* AValue);
  TActionListState State() const { return fState; }
  // asSuspendedEnabled enables every action; while not asNormal nothing
  // executes and the list's OnUpdate is not asked.
  void SetState(TActionListState AValue);

  // The list's handler; true when handled.
  virtual bool ExecuteAction(TBasicAction* AAction) override;
  virtual bool UpdateAction(TBasicAction* AAction) override;
  // An action with the key's shortcut (main or secondary) executes; true
  // when it ran.
  virtual bool IsShortCut(TWMKey& AMessage);
  bool IsShortCut(TShortCut AShortCut);

  TActionEvent OnExecute, OnUpdate;
  TZvNotifyEvent OnChange;

 protected:
  friend class TContainedAction;
  friend class TCustomAction;
  void AddAction(TContainedAction* A);
  void RemoveAction(TContainedAction* A);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  std::vector<TContainedAction*> fActions;
  TComponent* fImages = nullptr;
  TActionListState fState = asNormal;
};

class TActionList : public TCustomActionList {
 public:
  using TCustomActionList::TCustomActionList;
};

// Sends CM_ACTIONEXECUTE / CM_ACTIONUPDATE for the action to the active
// form's focused control, then to the form (the message first, then the
// component's ExecuteAction / UpdateAction); true when one handled it.
bool ZvDispatchActionToTargets(TBasicAction* AAction, bool AExecute);
