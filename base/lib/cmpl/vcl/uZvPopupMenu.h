// The framework's popup menu: the ordinary context menu of the framework's
// controls, which agenda menus can be merged into (uMenuMerger).
#pragma once

#include <memory>

#include "Menus.h"

class TZvMenuMerger;

class TZvPopupMenu : public TPopupMenu {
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
