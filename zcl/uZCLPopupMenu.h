// The framework's popup menu: the platform's menu tree, shown as a copy
// of client items that breaks long menus into columns no taller than the
// monitor, keeps itself on the monitor, moves between columns with Left
// and Right, loads sub-menus when they open (after the parent item's
// OnClick), and under a style other than the system one paints check and
// radio marks, glyphs and sub-menu arrows from "PopupMenuImages". Choosing
// a client posts the command of its menu item, so the ordinary menu
// dispatch runs the item.
#pragma once

#include <memory>

#include "ActnList.h"
#include "Menus.h"

class TZCLCustPopupMenu;

// The action a client item gets for a menu item without one: executing it
// raises the item's OnClick.
class TMenuAction : public TCustomAction {
 public:
  TMenuAction(TComponent* AOwner, TMenuItem* AMenuItem);
  TMenuItem* MenuItem() const { return FMenuItem; }
  bool Execute() override;

 private:
  TMenuItem* FMenuItem;
};

// One shown item: Source is the menu item it stands for; a radio-marked
// item has group index 255.
class TZCLPopupClient : public TMenuItem {
 public:
  TZCLPopupClient(TComponent* AOwner, TMenuItem* ASource);
  TMenuItem* Source() const { return fSource; }
  bool Placeholder() const { return fSource == nullptr; }
  // Posts the source item's command.
  void Click() override;

 private:
  TMenuItem* fSource;
};

// The action-bar style a menu is shown in, by name.
class TZvCorrectedPopupStyle {
 public:
  static constexpr const char16_t* kName = u"Platform Default";
};

class TZCLCustPopupMenu : public TPopupMenu {
 public:
  explicit TZCLCustPopupMenu(TComponent* AOwner);
  ~TZCLCustPopupMenu() override;

  // Shows the menu at the screen point; nothing while it shows.
  void Popup(int X, int Y) override;
  bool GetMenuActive() const { return !Windows().empty(); }
  // The shown copy's root (nil while idle).
  TMenuItem* Clients() const { return fClients.get(); }
  // Fills AClients from AMenu's items (sub-menus as placeholders).
  void LoadMenu(TMenuItem* AClients, TMenuItem* AMenu);
  // The mark of a checked client from the popup images (10 radio, 6
  // check, two less when not selected; -1 unchecked).
  static int ItemMarkIndex(TMenuItem* AClient, bool ASelected);
  // The action-bar style by name: an unknown name raises EActionBarStyle
  // ("A style named %s has not been registered"); empty changes nothing.
  const UnicodeString& StyleName() const { return fStyleName; }
  void SetStyleName(const UnicodeString& AValue);
  TZvNotifyEvent OnExitMenu;

 protected:
  void DoPopup(TObject* Sender) override;
  void DoClose() override;
  bool PopupMessage(TZvPopupWindow* AWindow, UINT AMsg, WPARAM W, LPARAM L, LRESULT& AResult) override;
  int PopupItemWidth(TMenuItem* AItem, int AWidth) override;
  void PlacePopup(TZvPopupWindow* AWindow, TZvPopupWindow* AParent, TRect& ABounds) override;
  bool PaintPopupItemParts(TZvPopupWindow* AWindow, TZvCanvas* ACanvas, TMenuItem* AItem, const TRect& ARect,
                           bool ASelected) override;
  // Starts a new column where an item would pass the monitor's height.
  void BreakIntoColumns(TMenuItem* AClients, int AHeight);

 private:
  std::unique_ptr<TMenuItem> fClients, fRetired;
  UnicodeString fStyleName = TZvCorrectedPopupStyle::kName;
  bool fLoading = false;
  TMenuAutoFlag fSavedHotkeys = maAutomatic, fSavedLines = maAutomatic;
  void RestoreAutoFlags();
};

class TZCLPopupMenu : public TZCLCustPopupMenu {
 public:
  using TZCLCustPopupMenu::TZCLCustPopupMenu;
};

ZRL_DECLARE_EXCEPTION(EActionBarStyle, Exception);
// The names of the registered action-bar styles.
void RegisterActionBarStyle(const UnicodeString& AName);
bool IsActionBarStyleRegistered(const UnicodeString& AName);
