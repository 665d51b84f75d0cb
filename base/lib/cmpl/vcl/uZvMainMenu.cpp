/*
 * Hands merging to a merger made at the first Merge or UnMerge. UnMergeAll makes none, so a menu
 * that was never merged is destroyed without one.
 */
#include "uZvMainMenu.h"

#include "Forms.h"
#include "uCtlFunc.h"
#include "uMenuMerger.h"

TZvMainMenu::TZvMainMenu(TComponent* AOwner) : TZCLMainMenu(AOwner) {}

TZvMainMenu::~TZvMainMenu() {
  // An exception leaving a destructor would end the program, so it goes to the application if
  // there is one.
  try {
    UnMergeAll();
  } catch (const std::exception& e) {
    if (TApplication* app = Application()) app->HandleException(this, e);
  }
  fMenuMerger.reset();
}

TZvMenuMerger* TZvMainMenu::GetMenuMerger() {
  if (!fMenuMerger) fMenuMerger = std::make_unique<TZvMenuMerger>();
  return fMenuMerger.get();
}

void TZvMainMenu::Merge(TMenu* ASourceMenu) { GetMenuMerger()->Merge(Owner(), this, ASourceMenu); }

void TZvMainMenu::UnMerge() { GetMenuMerger()->UnMerge(Items()); }

void TZvMainMenu::UnMergeAll() {
  if (fMenuMerger) fMenuMerger->UnMergeAll(Items());
}

TMenuItem* TZvMainMenu::MenuItemByName(const UnicodeString& AName, TMenuItem* AIn) {
  return ZvMenuItemByName(AName, AIn);
}
