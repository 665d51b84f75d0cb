// The framework's popup menu: the ordinary context menu of the framework's
// controls, shown as the component layer's popup (columns, styled marks),
// which agenda menus can be merged into (uMenuMerger).
#pragma once

#include <memory>

#include "uZCLPopupMenu.h"

class TZvMenuMerger;

class TZvPopupMenu : public TZCLPopupMenu {
 public:
  explicit TZvPopupMenu(TComponent* AOwner);
  // Checks that no merge is left (a development build reports it through
  // the application's exception handling, a destructor cannot raise).
  ~TZvPopupMenu() override;

  TMenuItem* MenuItemByName(const UnicodeString& AName, TMenuItem* AIn);
  void Merge(TMenu* ASourceMenu);
  void UnMerge();
  void UnMergeAll();
  // The merger, created on first use.
  TZvMenuMerger* GetMenuMerger();
  bool HasMenuMerger() const { return fMenuMerger != nullptr; }

 private:
  std::unique_ptr<TZvMenuMerger> fMenuMerger;
};
