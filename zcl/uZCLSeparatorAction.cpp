/*
 * Creates a menu item that its "-" caption turns into a separator.
 */
#include "uZCLSeparatorAction.h"

#include "Menus.h"

TMenuItem* TZCLCustSeparatorAction::CreateMenuItem() {
  auto* item = new TMenuItem(this);
  item->SetCaption(u"-");
  return item;
}
