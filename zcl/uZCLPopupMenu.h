// The framework's popup menu: the platform's menu tree, shown as a copy
// of client items that breaks long menus into columns no taller than the
// monitor, keeps itself on the monitor, moves between columns with Left
// and Right, loads sub-menus when they open (after the parent item's
// OnClick), and under a style other than the system one paints check and
// radio marks, glyphs and sub-menu arrows from "PopupMenuImages". Choosing
// a client posts the command of its menu item, so the ordinary menu
// dispatch runs the item.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "ActnList.h"
#include "Menus.h"

class TImageList;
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

// The painted item of a shown popup: the popup asks it for its row's width
// and has it draw its mark or glyph and its sub-menu arrow. A descendant
// overrides any step; the menu's style (or its OnGetControlClass) names the
// class each client gets.
class TZvThemedMenuItem {
 public:
  explicit TZvThemedMenuItem(TMenuItem* AActionClient) : fActionClient(AActionClient) {}
  virtual ~TZvThemedMenuItem() = default;
  TMenuItem* ActionClient() const { return fActionClient; }
  // "PopupMenuImages" while a style other than the system one is active;
  // kept once found, asked again while not.
  TImageList* SystemImageList();
  // The row's width from the window's measure: the default item measured
  // in bold, every item 25 pixels wider.
  virtual int CalcBounds(int AWidth);
  virtual TSize ImageSize() const { return TSize{20, 20}; }
  // The glyph named by the action's hint, else the check or radio mark.
  virtual void DrawGlyph(TZvCanvas* ACanvas, const TRect& ARect, bool ASelected);
  // The arrow of an item with visible sub-items.
  virtual void DrawSubMenuGlyph(TZvCanvas* ACanvas, const TRect& ARect, bool ASelected);

 private:
  TMenuItem* fActionClient;
  TImageList* FSystemImageList = nullptr;
};

using TZvMenuItemClass = std::function<std::unique_ptr<TZvThemedMenuItem>(TMenuItem* AActionClient)>;
// Names another item class for a client (ControlClass holds the style's
// choice on entry).
using TGetControlClassEvent = std::function<void(TObject* Sender, TMenuItem* AnItem, TZvMenuItemClass& ControlClass)>;

// The action-bar style a menu is shown in; it chooses the item class.
class TZvCorrectedPopupStyle {
 public:
  static constexpr const char16_t* kName = u"Platform Default";
  virtual ~TZvCorrectedPopupStyle() = default;
  // The item class of a popup's client: the themed item (this platform has
  // no older system look to fall back to).
  virtual TZvMenuItemClass GetControlClass(TMenuItem* AnItem);
};

// Frees what one showing holds; run once, when the menu loop ends or the
// menu goes.
class TZCLFinalizePopup {
 public:
  virtual ~TZCLFinalizePopup() = default;
  virtual void Invoke() = 0;
};

// The popup that shows one showing of a framework menu: the shown windows'
// hooks come to it. It loads the copy, opens sub-menus, runs the chosen
// item and answers the window messages.
class TZCLCustActionPopupMenuEx {
 public:
  explicit TZCLCustActionPopupMenuEx(TZCLCustPopupMenu* APopupMenu) : FPopupMenu(APopupMenu) {}
  virtual ~TZCLCustActionPopupMenuEx() = default;
  TZCLCustPopupMenu* PopupMenu() const { return FPopupMenu; }
  // Fills AClients from AMenu's items (sub-menus as placeholders).
  void LoadMenu(TMenuItem* AClients, TMenuItem* AMenu);
  // A sub-menu opens: its placeholder is replaced by the item's own items,
  // after the item's OnClick (which may fill them).
  virtual void DoPopup(TZCLPopupClient* AClient);
  // The chosen client: posts its menu item's command.
  virtual void ExecAction(TZCLPopupClient* AClient);
  // A message to a shown window; true: answered with AResult.
  virtual bool WndProc(TZvPopupWindow* AWindow, UINT AMsg, WPARAM W, LPARAM L, LRESULT& AResult);
  // Lays out the items of a level once loaded.
  virtual void AlignControls(TMenuItem* AClients) {}
  // Places a level on the screen (AParent: the level it opens from).
  virtual void PositionPopup(TZvPopupWindow* AWindow, TZvPopupWindow* AParent, TRect& ABounds) {}
  // The item control of a client, made by the class the style names.
  TZvThemedMenuItem* ItemControl(TMenuItem* AClient);
  TGetControlClassEvent OnGetControlClass;

 protected:
  TZCLCustPopupMenu* FPopupMenu;

 private:
  std::map<TMenuItem*, std::unique_ptr<TZvThemedMenuItem>> fControls;
};

// Breaks long menus into columns no taller than the monitor, keeps itself
// on the monitor and moves between columns with Left and Right.
class TZCLAutoBreakPopupMenu : public TZCLCustActionPopupMenuEx {
 public:
  using TZCLCustActionPopupMenuEx::TZCLCustActionPopupMenuEx;
  void AlignControls(TMenuItem* AClients) override;
  void PositionPopup(TZvPopupWindow* AWindow, TZvPopupWindow* AParent, TRect& ABounds) override;
  bool WndProc(TZvPopupWindow* AWindow, UINT AMsg, WPARAM W, LPARAM L, LRESULT& AResult) override;

 private:
  // The column the next item goes into and its top there (the window gives
  // the columns their widths).
  int fNextLeft = 0, fNextTop = 0;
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
  // The popup of the current showing (nil while idle).
  TZCLCustActionPopupMenuEx* PopupMenu() const { return FPopupMenu.get(); }
  TZvCorrectedPopupStyle* Style() const { return fStyle.get(); }
  void SetStyle(std::unique_ptr<TZvCorrectedPopupStyle> AStyle);
  // The mark of a checked client from the popup images (10 radio, 6
  // check, two less when not selected; -1 unchecked).
  static int ItemMarkIndex(TMenuItem* AClient, bool ASelected);
  // The action-bar style by name: an unknown name raises EActionBarStyle
  // ("A style named %s has not been registered"); empty changes nothing.
  const UnicodeString& StyleName() const { return fStyleName; }
  void SetStyleName(const UnicodeString& AValue);
  TZvNotifyEvent OnExitMenu;
  // Handed to every popup the menu makes.
  TGetControlClassEvent OnGetControlClass;

 protected:
  // The popup of a showing: a descendant names its own class here (its
  // item controls, column placement and keys); the columns by default.
  virtual std::unique_ptr<TZCLCustActionPopupMenuEx> NewPopupMenu();
  // The form file's "StyleName".
  void DefineProperties(TFiler* Filer) override;
  void DoPopup(TObject* Sender) override;
  void DoClose() override;
  bool PopupMessage(TZvPopupWindow* AWindow, UINT AMsg, WPARAM W, LPARAM L, LRESULT& AResult) override;
  int PopupItemWidth(TMenuItem* AItem, int AWidth) override;
  void PlacePopup(TZvPopupWindow* AWindow, TZvPopupWindow* AParent, TRect& ABounds) override;
  bool PaintPopupItemParts(TZvPopupWindow* AWindow, TZvCanvas* ACanvas, TMenuItem* AItem, const TRect& ARect,
                           bool ASelected) override;

 private:
  friend class TZCLPopupClient;
  // The popup of the showing a chosen client belongs to (its command comes
  // after the windows closed).
  TZCLCustActionPopupMenuEx* ChosenFrom() const { return FPopupMenu ? FPopupMenu.get() : fRetiredPopup.get(); }
  std::unique_ptr<TMenuItem> fClients, fRetired;
  std::unique_ptr<TZCLCustActionPopupMenuEx> FPopupMenu, fRetiredPopup;
  std::unique_ptr<TZCLFinalizePopup> FFinalizePopup;
  std::unique_ptr<TZvCorrectedPopupStyle> fStyle;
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
// Unit start and end: the menu classes in the class registry.
void uZCLPopupMenuInitialization();
void uZCLPopupMenuFinalization();
bool IsActionBarStyleRegistered(const UnicodeString& AName);
