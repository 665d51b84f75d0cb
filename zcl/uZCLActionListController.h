// The action-list controller: turns the actions of an action list into
// controls inside a control box (one a framework action, kept-apart ones
// in an inner box at the end) and into sub-items of a menu item, binds
// the actions' own tool controls, and lets the last of several actions
// sharing a shortcut that is enabled take the key.
#pragma once

#include <memory>

#include "ActnList.h"
#include "Contnrs.h"
#include "Menus.h"
#include "StringList.h"
#include "uZCLAction.h"
#include "uZCLControlBox.h"

class TZCLCustActionListController : public TComponent {
 public:
  explicit TZCLCustActionListController(TComponent* AOwner);
  ~TZCLCustActionListController() override;

  TActionList* ActionList() const { return fActionList; }
  void SetActionList(TActionList* AValue);
  TZCLControlBox* ControlBox() const { return fControlBox; }
  void SetControlBox(TZCLControlBox* AValue);
  TMenuItem* MenuItem() const { return fMenuItem; }
  void SetMenuItem(TMenuItem* AValue);
  int ButtonHeight() const { return fButtonHeight; }
  void SetButtonHeight(int AValue) { fButtonHeight = AValue; }
  int SeparatorHeight() const { return fSeparatorHeight; }
  void SetSeparatorHeight(int AValue) { fSeparatorHeight = AValue; }
  int MarginWidth() const { return fMarginWidth; }
  void SetMarginWidth(int AValue) { fMarginWidth = AValue; }
  int ControlsDistance() const { return fControlsDistance; }
  void SetControlsDistance(int AValue) { fControlsDistance = AValue; }
  bool HiddenControlBox() const { return fHiddenControlBox; }
  void SetHiddenControlBox(bool AValue);
  TZCLPrepareActionEvent OnPrepare;

  // What was made for the actions (read-only views).
  const TComponentList& Controls() const { return *fControls; }
  const TComponentList& MenuItems() const { return *fMenuItems; }
  const TComponentList& ToolControls() const { return *fToolControls; }
  TZCLControlBox* KeepApartBox() const { return fKeepApartBox; }

  // Rebuilds every control and menu item; a call while one runs returns.
  void RefreshActions();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual bool DoPrepare(TContainedAction* AAction);
  virtual TControl* CreateActionControl(TContainedAction* AAction) { return nullptr; }
  virtual void SizeActionControl(TContainedAction* AAction, TControl* AControl) {}
  virtual TMenuItem* CreateActionMenuItem(TContainedAction* AAction) { return nullptr; }
  virtual TObject* GetActionObject(TContainedAction* AAction) { return nullptr; }
  // A new keep-apart box.
  virtual TZCLControlBox* NewControlBox() = 0;

 private:
  void ClearActionControls();
  void FreeKeepApartBox();
  static void AdjustPosition(TZCLCustControlBox* ABox, TControl* AControl);
  TActionList* fActionList = nullptr;
  TZCLControlBox* fControlBox = nullptr;
  TMenuItem* fMenuItem = nullptr;
  std::unique_ptr<TComponentList> fControls, fMenuItems, fToolControls;
  TZCLControlBox* fKeepApartBox = nullptr;
  int fHiddenControlBoxWidth = 0;
  bool fRefreshActionsIsRunning = false;
  std::unique_ptr<TStringList> fActiveShortCut;
  int fButtonHeight = 25, fSeparatorHeight = 2, fMarginWidth = 10, fControlsDistance = 8;
  bool fHiddenControlBox = false;
};

class TZCLCustButton;
class TZCLCheckBox;
class TZCLCustComboButton;

class TZCLActionListController : public TZCLCustActionListController {
 public:
  using TZCLCustActionListController::TZCLCustActionListController;

 protected:
  bool DoPrepare(TContainedAction* AAction) override;
  TControl* CreateActionControl(TContainedAction* AAction) override;
  void SizeActionControl(TContainedAction* AAction, TControl* AControl) override;
  TMenuItem* CreateActionMenuItem(TContainedAction* AAction) override;
  TObject* GetActionObject(TContainedAction* AAction) override;
  TZCLControlBox* NewControlBox() override;
  // The classes made, each owned by the action.
  virtual TZCLCustButton* NewButton(TComponent* AOwner);
  virtual TZCLCheckBox* NewCheckBox(TComponent* AOwner);
  virtual TZCLPanel* NewPanel(TComponent* AOwner);
  virtual TZCLCustComboButton* NewComboButton(TComponent* AOwner);
};

void uZCLActionListControllerInitialization();
void uZCLActionListControllerFinalization();
