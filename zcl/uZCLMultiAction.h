// The multi-action: one command with several variants (Items), shown as a
// combo button whose drop-down lists them and as a menu item whose
// sub-items are the variants, each variant with a shortcut of its own
// where wanted. Executing a variant runs OnExecuteItem with its index.
// The menu control is an invisible client of the action inside the
// action's menu item that builds the sub-items.
#pragma once

#include <functional>
#include <memory>

#include "ActnList.h"
#include "Controls.h"
#include "StringList.h"
#include "uZCLAction.h"

class TMenuItem;
class TZCLPopupMenu;
class TZCLMultiMenuControl;

using TComboButtonOnClickEvent = std::function<void(TObject* Sender, int Index)>;
using TComboButtonOnPopupEvent = std::function<void(TObject* ASender)>;

// A string list that keeps, beside each line, the shortcut its text
// makes (0 for an empty or unknown text).
class TZCLShortCutList : public TStringList {
 public:
  TShortCut ShortCuts(int AIndex) const;
  void Put(int AIndex, const UnicodeString& S) override;

 protected:
  void InsertItem(int AIndex, const UnicodeString& S, TObject* AObject) override;
};

class TZCLCustMultiAction : public TZCLAction {
 public:
  explicit TZCLCustMultiAction(TComponent* AOwner);
  ~TZCLCustMultiAction() override;

  TStringList* Items() const { return fItems.get(); }
  void SetItems(const TStrings& AValue) { fItems->Assign(AValue); }
  TComboButtonOnClickEvent OnExecuteItem;
  TComboButtonOnPopupEvent OnPopup;
  TZCLMultiMenuControl* Control() const { return fControl; }
  bool ShortCutCtrlNumber() const { return fShortCutCtrlNumber; }
  void SetShortCutCtrlNumber(bool AValue) { fShortCutCtrlNumber = AValue; }
  const UnicodeString& SubItemsDelimiter() const { return fSubItemsDelimiter; }
  void SetSubItemsDelimiter(const UnicodeString& AValue) { fSubItemsDelimiter = AValue; }
  TZCLShortCutList* ExtendedShortCuts() const { return fExtendedShortCuts.get(); }
  void SetExtendedShortCuts(const TStrings& AValue) { fExtendedShortCuts->Assign(AValue); }
  bool IsExtendedShortCutsStored() const { return fExtendedShortCuts->Count() > 0; }
  int ChoiceDefault() const { return fChoiceDefault; }
  void SetChoiceDefault(int AValue) { fChoiceDefault = AValue; }
  bool ForcedMenu() const { return fForcedMenu; }
  void SetForcedMenu(bool AValue) { fForcedMenu = AValue; }
  bool EnableShiftModify() const { return fEnableShiftModify; }
  void SetEnableShiftModify(bool AValue) { fEnableShiftModify = AValue; }
  int ExecuteItem_Index() const { return fExecuteItem_Index; }
  // The hint's first line (with "Enter" for a default action without
  // shortcut) and the first variant's caption.
  UnicodeString ControlHint() { return GetControlHint(); }
  UnicodeString GetControlHint();

  virtual TZCLMultiMenuControl* CreateMultiMenuControl(TComponent* AOwner);
  // Runs variant AIndex: without the list check its handler at once, else
  // through the action list, the application, the handler, and last the
  // application's CM_ACTIONEXECUTE.
  virtual void ExecuteItem(int AIndex, bool AWithoutActionListCheck);

  void EnabledChanged() override;
  void Clean() override { fControl = nullptr; }
  TMenuItem* CreateMenuItem() override;
  // A key of ExtendedShortCuts runs its variant through the delayed click.
  bool HandleExtendedShortCuts(TShortCut AShortCut, TShiftState AShiftState) override;
  void StandardClickEvent(TObject* Sender) override;
  bool Execute() override;
  // A variant's click, delayed like every click of the action.
  void StandardMultiClickEvent(TObject* Sender, int Index);
  // Every control bound to the action reads it again.
  void ChangeControlClients();

  // A multi-action over the items of a popup menu.
  static TZCLCustMultiAction* CreatePopupMenuAction(TComponent* AOwner, const UnicodeString& ACaption,
                                                    TZCLPopupMenu* AMenu);

 protected:
  // The handler step of ExecuteItem; true when a handler ran.
  bool RunItemHandler(int AIndex);
  std::unique_ptr<TStringList> fItems;
  int fDelayedIndex = 0;
  // A click waits for its run (or runs): the variant of later clicks,
  // which are dropped, does not replace its variant.
  bool fClickPending = false;
  TZCLMultiMenuControl* fControl = nullptr;
  bool fShortCutCtrlNumber = false;
  UnicodeString fSubItemsDelimiter;
  std::unique_ptr<TZCLShortCutList> fExtendedShortCuts;
  int fChoiceDefault = 0;
  bool fForcedMenu = false;
  bool fEnableShiftModify = true;
  int fExecuteItem_Index = 0;
};

class TZCLMultiAction : public TZCLCustMultiAction {
 public:
  using TZCLCustMultiAction::TZCLCustMultiAction;
};

// The action's client inside its menu item: it builds the sub-items from
// the action's Items and sends their clicks to the action.
class TZCLMultiMenuControl : public TControl {
 public:
  explicit TZCLMultiMenuControl(TComponent* AOwner);
  ~TZCLMultiMenuControl() override;

  TStringList* Items() const { return fItems.get(); }
  void SetItems(const TStrings& AValue) { fItems->Assign(AValue); }
  TMenuItem* MenuItem() const { return fMenuItem; }
  TShortCut ShortCut() const { return fShortCut; }
  void SetShortCut(TShortCut AValue) { fShortCut = AValue; }
  const TComboButtonOnClickEvent& OnClick() const { return fOnClick; }
  // AFromActionItem: the handler is the action's own OnExecuteItem.
  void SetOnClick(TComboButtonOnClickEvent AValue, bool AFromActionItem = false);

  // The sub-items again from Items.
  void ItemsChanged();
  void MenuItemClick(TObject* Sender);
  void DoItemClick(TObject* Sender, int Index);
  void ApplyExtendedShortCut(TMenuItem* AItem);
  // The "..." entry's choice among the variants; not offered here.
  virtual void Choice();
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

 protected:
  TControlActionLink* CreateActionLink() override;
  TZCLCustMultiAction* MultiAction() const;

  std::unique_ptr<TStringList> fItems;
  TMenuItem* fMenuItem = nullptr;
  TShortCut fShortCut = 0;
  TComboButtonOnClickEvent fOnClick;
  bool fOnClickIsActionItem = false;
};

// Caption, enabled state, hint and visibility of the action reach the
// menu item's own action too.
class TZCLMultiMenuActionLink : public TControlActionLink {
 public:
  using TControlActionLink::TControlActionLink;
  void SetCaption(const UnicodeString& AValue) override;
  void SetEnabled(bool AValue) override;
  void SetHint(const UnicodeString& AValue) override;
  void SetVisible(bool AValue) override;

 private:
  TCustomAction* ItemAction();
};

// The action of a multi-action's menu item: always executable, so the
// item stays enabled and its own click handler decides.
class TMenuItemAction : public TAction {
 public:
  explicit TMenuItemAction(TComponent* AOwner);
};

// Turns a popup menu into a multi-action: its leaves become the variants
// ("\"-joined paths for sub-menus), and a variant clicks its menu item.
class TZCLPopupMenuActionEventHolder : public TComponent {
 public:
  using TComponent::TComponent;
  ~TZCLPopupMenuActionEventHolder() override;
  TZCLCustMultiAction* Action() const { return fAction; }
  void SetAction(TZCLCustMultiAction* AValue);
  TZCLPopupMenu* Menu() const { return fMenu; }
  void SetMenu(TZCLPopupMenu* AValue);
  void Prepare(TObject* Sender, TContainedAction* Action, bool& Active);
  void ExecuteVariant(TObject* Sender, int Index);
  // The action's Items again from the menu.
  void Rebuild();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TZCLCustMultiAction* fAction = nullptr;
  TZCLPopupMenu* fMenu = nullptr;
};

// The shortcut with Shift added; 0 when it has Shift already.
TShortCut ShiftShortCut(TShortCut AShortCut);
// The shortcut of "Ctrl+" followed by the number.
TShortCut GetCtrlPlusNumberShortCut(int ANumber);
