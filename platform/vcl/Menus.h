// Menus of the visual class library: the item tree (TMenuItem), the main
// and popup menus (TMainMenu, TPopupMenu) with our own headless popup
// window driven by keys and the mouse, the menu item's action link, and
// the shortcut texts. The rules stand in docs/contracts/controls.md
// ("Menus and actions").
#pragma once

#include <functional>
#include <vector>

#include "ActnList.h"
#include "Controls.h"

enum : TShortCut { scNone = 0, scCommand = 0x1000, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };

// The key in the low byte, the modifiers (1 shift, 2 alt, 4 ctrl) above.
TShortCut ShortCut(uint16_t AKey, TShiftState AShift);
void ShortCutToKey(TShortCut AShortCut, uint16_t& AKey, TShiftState& AShift);
// English texts: "Shift+Ctrl+S", "Alt+F4", "Del"; 0 gives "".
UnicodeString ShortCutToText(TShortCut AShortCut);
// Reads the texts ShortCutToText writes, ignoring case; 0 for others.
TShortCut TextToShortCut(StringView AText);

ZRL_DECLARE_EXCEPTION(EMenuError, Exception);
inline constexpr const char16_t* SMenuIndexError = u"Menu index out of range";
inline constexpr const char16_t* SMenuReinserted = u"Menu inserted twice";
inline constexpr const char16_t* SMenuNotFound = u"Sub-menu is not in menu";

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TFindItemKind { fkCommand, fkShortCut };

class TMenu;
class TMenuItem;

class TMenuActionLink : public TActionLink {
 public:
  explicit TMenuActionLink(TMenuItem* AClient);
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsEnabledLinked() override;
  bool IsHelpContextLinked() override;
  bool IsHintLinked() override;
  bool IsImageIndexLinked() override;
  bool IsShortCutLinked() override;
  bool IsVisibleLinked() override;
  bool IsGroupIndexLinked() override;
  bool IsAutoCheckLinked() override;
  void SetCaption(const UnicodeString& AValue) override;
  void SetChecked(bool AValue) override;
  void SetEnabled(bool AValue) override;
  void SetHelpContext(int AValue) override;
  void SetHint(const UnicodeString& AValue) override;
  void SetImageIndex(int AValue) override;
  void SetShortCut(TShortCut AValue) override;
  void SetVisible(bool AValue) override;
  void SetGroupIndex(int AValue) override;
  void SetAutoCheck(bool AValue) override;

 protected:
  TMenuItem* fItem;
};

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  // Frees the sub-items and leaves the parent.
  ~TMenuItem() override;

  // The tree.
  int Count() const { return static_cast<int>(fItems.size()); }
  TMenuItem* Items(int I) const;
  TMenuItem* Parent() const { return fParent; }
  // The menu whose tree this item is in (nullptr for a loose item).
  TMenu* GetParentMenu() const;
  void Add(TMenuItem* AItem);
  void Insert(int AIndex, TMenuItem* AItem);
  // Frees the item at AIndex.
  void Delete(int AIndex);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* AItem);
  void Clear();
  int IndexOf(const TMenuItem* AItem) const;
  int MenuIndex() const;
  // Clamped to the parent's 0 .. Count - 1.
  void SetMenuIndex(int AValue);
  // The sub-item whose caption without "&" equals ACaption, ignoring case.
  TMenuItem* Find(StringView ACaption) const;
  bool IsLine() const { return fCaption == u"-"; }

  const UnicodeString& Caption() const { return fCaption; }
  void SetCaption(const UnicodeString& AValue);
  bool Checked() const { return fChecked; }
  // Checking a radio item unchecks its group's other radio siblings.
  void SetChecked(bool AValue);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool AValue);
  bool Visible() const { return fVisible; }
  void SetVisible(bool AValue);
  bool RadioItem() const { return fRadioItem; }
  void SetRadioItem(bool AValue);
  uint8_t GroupIndex() const { return fGroupIndex; }
  void SetGroupIndex(uint8_t AValue);
  bool Default() const { return fDefault; }
  void SetDefault(bool AValue);
  TMenuBreak Break() const { return fBreak; }
  void SetBreak(TMenuBreak AValue) {
    fBreak = AValue;
    Changed();
  }
  TShortCut ShortCut() const { return fShortCut; }
  void SetShortCut(TShortCut AValue);
  const UnicodeString& Hint() const { return fHint; }
  void SetHint(const UnicodeString& v) { fHint = v; }
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int v) {
    fImageIndex = v;
    Changed();
  }
  int HelpContext() const { return fHelpContext; }
  void SetHelpContext(int v) { fHelpContext = v; }
  bool AutoCheck() const { return fAutoCheck; }
  void SetAutoCheck(bool v) { fAutoCheck = v; }
  TComponent* SubMenuImages() const { return fSubMenuImages; }
  void SetSubMenuImages(TComponent* AValue);
  // The number WM_COMMAND carries for this item (unique in the process).
  UINT Command() const { return fCommand; }
  // A redundant separator (RethinkLines) is not shown.
  bool LineHidden() const { return fLineHidden; }
  // Visible, and no redundant separator.
  bool Shown() const { return fVisible && !fLineHidden; }

  TBasicAction* Action() const { return fActionLink ? fActionLink->Action() : nullptr; }
  void SetAction(TBasicAction* AValue);
  TMenuActionLink* ActionLink() const { return fActionLink.get(); }
  // The action updates itself.
  void InitiateAction();
  // InitiateAction of every sub-item.
  void InitiateActions();
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);

  // The user chose the item (see the contract's M4).
  virtual void Click();
  TZvNotifyEvent OnClick;

  // Gives every sub-item without "&" a hot key no sibling uses; true when a
  // caption changed.
  bool RethinkHotkeys();
  // Marks redundant separators of the sub-items; true when a mark changed.
  bool RethinkLines();

  // An item of the tree below (and with) this one, by command or shortcut.
  TMenuItem* FindItem(UINT AValue, TFindItemKind AKind);
  static TMenuItem* FindByCommand(UINT ACommand);

  bool HasParent() override { return fParent != nullptr; }
  TComponent* GetParentComponent() override;

 protected:
  friend class TMenu;
  friend class TMenuActionLink;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Changed();
  void TurnSiblingsOff();
  std::vector<TMenuItem*> fItems;
  TMenuItem* fParent = nullptr;
  TMenu* fMenu = nullptr;  // set on a menu's root
  UnicodeString fCaption, fHint;
  bool fChecked = false, fEnabled = true, fVisible = true, fRadioItem = false, fDefault = false, fAutoCheck = false,
       fLineHidden = false;
  uint8_t fGroupIndex = 0;
  TMenuBreak fBreak = mbNone;
  TShortCut fShortCut = 0;
  int fImageIndex = -1, fHelpContext = 0;
  UINT fCommand = 0;
  TComponent* fSubMenuImages = nullptr;
  std::unique_ptr<TMenuActionLink> fActionLink;
};

enum TMenuAutoFlag { maAutomatic, maManual, maParent };

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  TMenuItem* Items() const { return fItems; }
  TComponent* Images() const { return fImages; }
  void SetImages(TComponent* AValue);
  TMenuAutoFlag AutoHotkeys() const { return fAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag v) { fAutoHotkeys = v; }
  TMenuAutoFlag AutoLineReduction() const { return fAutoLineReduction; }
  void SetAutoLineReduction(TMenuAutoFlag v) { fAutoLineReduction = v; }

  // The first enabled, visible item with the key's shortcut is clicked
  // (after its InitiateAction); true when one was.
  bool IsShortCut(TWMKey& AMessage);
  bool IsShortCut(TShortCut AShortCut);
  TMenuItem* FindItem(UINT AValue, TFindItemKind AKind) { return fItems->FindItem(AValue, AKind); }
  // The item with that command is clicked; true when found.
  bool DispatchCommand(UINT ACommand);
  TZvNotifyEvent OnChange;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TMenuItem* fItems;
  TComponent* fImages = nullptr;
  TMenuAutoFlag fAutoHotkeys = maAutomatic, fAutoLineReduction = maAutomatic;
};

class TMainMenu : public TMenu {
 public:
  using TMenu::TMenu;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TZvPopupWindow;

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // Shows the menu with its top-left corner at the screen point and
  // returns; nothing while it shows already.
  virtual void Popup(int X, int Y);
  // Shows AItems' sub-items (a tree of this menu or any other) the same way.
  void PopupItems(TMenuItem* AItems, int X, int Y);
  // Closes the shown menu without choosing.
  void CloseMenu();
  TPoint PopupPoint() const { return fPopupPoint; }
  TComponent* PopupComponent() const { return fPopupComponent; }
  void SetPopupComponent(TComponent* AValue);
  bool AutoPopup() const { return fAutoPopup; }
  void SetAutoPopup(bool v) { fAutoPopup = v; }
  TPopupAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TPopupAlignment v) { fAlignment = v; }
  // The shown window of the menu's top level (0 while closed).
  HWND WindowHandle() const;
  // The chain of shown windows, top level first.
  std::vector<TZvPopupWindow*> Windows() const { return fWindows; }

  TZvNotifyEvent OnPopup, OnClose;

 protected:
  friend class TZvPopupWindow;
  virtual void DoPopup(TObject* Sender);
  // The shown menu closed (its windows gone): OnClose.
  virtual void DoClose();
  // Hooks of the shown windows for a menu of its own look and behaviour.
  // A message to a shown level (keys after they reached the deepest
  // level); true: answered with AResult, the window's handling skipped.
  virtual bool PopupMessage(TZvPopupWindow* AWindow, UINT AMsg, WPARAM W, LPARAM L, LRESULT& AResult) {
    return false;
  }
  // The width an item's row needs, the window's own measure given.
  virtual int PopupItemWidth(TMenuItem* AItem, int AWidth) { return AWidth; }
  // A level's place on the screen once laid out (the top level) or opened
  // beside its parent level (AParent); ABounds may be moved.
  virtual void PlacePopup(TZvPopupWindow* AWindow, TZvPopupWindow* AParent, TRect& ABounds) {}
  // Draws an item's mark, glyph and sub-menu arrow; true: the window
  // draws none of them.
  virtual bool PaintPopupItemParts(TZvPopupWindow* AWindow, TZvCanvas* ACanvas, TMenuItem* AItem, const TRect& ARect,
                                   bool ASelected) {
    return false;
  }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Chosen: everything closes, then WM_COMMAND is posted.
  void Choose(TMenuItem* AItem);
  void CloseFrom(size_t ALevel);
  TPoint fPopupPoint{0, 0};
  TComponent* fPopupComponent = nullptr;
  bool fAutoPopup = true;
  TPopupAlignment fAlignment = paLeft;
  std::vector<TZvPopupWindow*> fWindows;
  HWND fFocusBefore = 0;
};

// One shown level of a popup menu: its own window of class "#32768",
// item rectangles, the selected item.
class TZvPopupWindow {
 public:
  TZvPopupWindow(TPopupMenu* AMenu, TMenuItem* AItems, size_t ALevel, int X, int Y);
  ~TZvPopupWindow();
  TZvPopupWindow(const TZvPopupWindow&) = delete;
  TZvPopupWindow& operator=(const TZvPopupWindow&) = delete;
  HWND Handle() const { return fHandle; }
  TMenuItem* Items() const { return fItems; }
  // The selected item's index among Items, -1 for none.
  int Selected() const { return fSelected; }
  void Select(int AIndex);
  // Index of the item at a client point, -1 for none.
  int ItemAtPos(TPoint APoint) const;
  // Client rectangle of item I (empty for items not shown).
  TRect ItemRect(int I) const;
  TRect BoundsRect() const { return fBounds; }
  // Moves the window (screen coordinates).
  void SetBoundsRect(const TRect& ABounds);
  size_t Level() const { return fLevel; }
  TPopupMenu* Menu() const { return fMenu; }
  void Paint(TZvCanvas* ACanvas);

 private:
  static LRESULT WndProc(HWND, UINT, WPARAM, LPARAM);
  void Layout(int X, int Y);
  void Step(int ADelta);
  // Opens the selected item's sub-items or chooses it.
  void Activate(int AIndex);
  // The one item with the hot key is chosen, several are stepped through.
  void HotKey(uint16_t AKey);
  LRESULT Handle(UINT AMsg, WPARAM W, LPARAM L);
  TPopupMenu* fMenu;
  TMenuItem* fItems;
  size_t fLevel;
  HWND fHandle = 0;
  std::vector<TRect> fRects;
  TRect fBounds;
  int fSelected = -1;
};

// The hidden window popup menus post their WM_COMMAND to.
HWND ZvPopupListWindow();
// The popup menu shown now (the last one popped up), nullptr for none.
TPopupMenu* ZvActivePopupMenu();
// Item geometry of popup windows: rows of 20 pixels, separators 9.
inline constexpr int kMenuItemHeight = 20, kMenuLineHeight = 9;
// The menu loop's keys: while a popup menu shows, key messages the
// application takes go to it (true: the message was taken); otherwise the
// context-menu key and Shift+F10 send WM_CONTEXTMENU at (-1, -1) to the
// focused control (taken when it answered).
bool ZvMenuKeyMessage(MSG& AMsg);
