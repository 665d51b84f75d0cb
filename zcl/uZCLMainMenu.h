// The framework's main menu over the platform's; the business layer's
// menu (TZvMainMenu) merges agenda menus into it.
#pragma once

#include "Menus.h"

class TZCLCustMainMenu : public TMainMenu {
 public:
  using TMainMenu::TMainMenu;
};

class TZCLMainMenu : public TZCLCustMainMenu {
 public:
  using TZCLCustMainMenu::TZCLCustMainMenu;
};
