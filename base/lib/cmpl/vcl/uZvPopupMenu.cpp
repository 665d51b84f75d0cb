/*
 * Merges other menus into a popup menu by handing the work to a TZvMenuMerger that is made on
 * first use.
 */
#include "uZvPopupMenu.h"

#include "Forms.h"
#include "uCtlFunc.h"
#include "uMenuMerger.h"

TZvPopupMenu::TZvPopupMenu(TComponent* AOwner) : TZCLPopupMenu(AOwner) {}

TZvPopupMenu::~TZvPopupMenu() {
  try {
    // Runs while the items still exist, and the merger is released only afterwards.
    UnMergeAll();
  } catch (const std::exception& e) {
    if (TApplication* app = Application()) app->HandleException(this, e);
  }
  fMenuMerger.reset();
}

TZvMenuMerger* TZvPopupMenu::GetMenuMerger() {
  if (!fMenuMerger) fMenuMerger = std::make_unique<TZvMenuMerger>();
  return fMenuMerger.get();
}

TMenuItem* TZvPopupMenu::MenuItemByName(const UnicodeString& AName, TMenuItem* AIn) {
  return ZvMenuItemByName(AName, AIn);
}

void TZvPopupMenu::Merge(TMenu* ASourceMenu) { GetMenuMerger()->Merge(Owner(), this, ASourceMenu); }

void TZvPopupMenu::UnMerge() { GetMenuMerger()->UnMerge(Items()); }

void TZvPopupMenu::UnMergeAll() {
  // Does not create a merger when nothing was ever merged.
  if (fMenuMerger) fMenuMerger->UnMergeAll(Items());
}
