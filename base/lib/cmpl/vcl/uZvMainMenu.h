// The framework's main menu: the menu of a hosted agenda merges into it
// and comes out again, last merge first (uMenuMerger).
#pragma once

#include <memory>

#include "uZCLMainMenu.h"

class TZvMenuMerger;

class TZvMainMenu : public TZCLMainMenu {
 public:
  explicit TZvMainMenu(TComponent* AOwner);
  // Checks that no merge is left (a development build reports it through
  // the application's exception handling, a destructor cannot raise),
  // then frees the merger.
  ~TZvMainMenu() override;

  // Merges the source menu into this menu; the menu's owner owns what the
  // merge inserts.
  virtual void Merge(TMenu* ASourceMenu);
  // Undoes the most recent merge; nothing without one.
  virtual void UnMerge();
  // The first item below AIn (depth first) of that name, ignoring case.
  TMenuItem* MenuItemByName(const UnicodeString& AName, TMenuItem* AIn);
  // A merge left raises the inconsistency error in a development build.
  void UnMergeAll();
  bool HasMenuMerger() const { return fMenuMerger != nullptr; }

 private:
  TZvMenuMerger* GetMenuMerger();
  std::unique_ptr<TZvMenuMerger> fMenuMerger;
};
