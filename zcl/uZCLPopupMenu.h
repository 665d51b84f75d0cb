// The framework's popup menu (see uZCLPopupMenu.cpp).
#pragma once

#include "Menus.h"

class TZCLCustPopupMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
};

class TZCLPopupMenu : public TZCLCustPopupMenu {
 public:
  using TZCLCustPopupMenu::TZCLCustPopupMenu;
};
