// The timer component: OnTimer every Interval milliseconds of the platform
// clock, through a window timer of its own hidden window (so it runs only
// while its thread handles messages).
#pragma once

#include "Controls.h"
#include "StdCtrls.h"
#include "StringList.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool AValue);
  UINT Interval() const { return fInterval; }
  void SetInterval(UINT AValue);
  TNotifyEvent OnTimer;

 private:
  static LRESULT WndProc(HWND, UINT, WPARAM, LPARAM);
  void Update();
  HWND fWindow = 0;
  bool fEnabled = true;
  UINT fInterval = 1000;
};

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

class TCustomRadioGroup;

// A radio button of a group: its click first asks the group (CanModify).
class TGroupButton : public TRadioButton {
 public:
  TGroupButton(TCustomRadioGroup* AGroup);

 protected:
  void ButtonClick() override;

 private:
  TCustomRadioGroup* fGroup;
};

// A framed group of radio buttons, one per line of Items, in Columns.
class TCustomRadioGroup : public TCustomControl {
 public:
  explicit TCustomRadioGroup(TComponent* AOwner);
  ~TCustomRadioGroup() override;
  TStrings* Items() const { return fItems.get(); }
  void SetItems(const TStrings& AValue) { fItems->Assign(AValue); }
  int ItemIndex() const { return fItemIndex; }
  // Clamped to -1 .. the last button; checks that button, which fires the
  // group's Click.
  void SetItemIndex(int AValue);
  int Columns() const { return fColumns; }
  // 1 to 16.
  void SetColumns(int AValue);
  int ButtonCount() const { return static_cast<int>(fButtons.size()); }
  TGroupButton* Buttons(int AIndex) const { return fButtons.at(AIndex); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  // Whether the user may change the selection now.
  virtual bool CanModify() { return true; }

 protected:
  friend class TGroupButton;
  void ButtonClicked(TGroupButton* AButton);
  void UpdateButtons();
  void ArrangeButtons();

 private:
  std::unique_ptr<TStringList> fItems;
  std::vector<TGroupButton*> fButtons;
  int fItemIndex = -1;
  int fColumns = 1;
  bool fUpdating = false;
};

class TRadioGroup : public TCustomRadioGroup {
 public:
  using TCustomRadioGroup::TCustomRadioGroup;
};
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
