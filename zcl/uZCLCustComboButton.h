// The combo button: a push button with a drop-down part at its right. A
// click on the main part runs the first variant, a click on the narrow
// part (or Alt+Down) drops down a menu of all variants (Items, paths split
// by SubItemsDelimiter); its style hook adds the arrow under a custom
// style.
#pragma once

#include <memory>

#include "StringList.h"
#include "uZCLButton.h"
#include "uZCLMultiAction.h"
#include "uZCLPopupMenu.h"

class TZCLCustComboButton : public TZCLCustButton {
 public:
  enum TMouseButtonPart { mbpMain, mbpPopup };

  explicit TZCLCustComboButton(TComponent* AOwner);
  ~TZCLCustComboButton() override;

  TStringList* Items() const { return fItems.get(); }
  void SetItems(const TStrings& AValue) { fItems->Assign(AValue); }
  TComboButtonOnClickEvent OnClick;
  TComboButtonOnPopupEvent OnPopup;
  bool ForcedMenu() const { return fForcedMenu; }
  void SetForcedMenu(bool AValue);
  bool PopupOnly() const { return fPopupOnly; }
  void SetPopupOnly(bool AValue) { fPopupOnly = AValue; }
  const UnicodeString& SubItemsDelimiter() const { return fSubItemsDelimiter; }
  void SetSubItemsDelimiter(const UnicodeString& AValue);
  bool DoNotPopupMenu() const { return fDoNotPopupMenu; }
  void SetDoNotPopupMenu(bool AValue) { fDoNotPopupMenu = AValue; }
  int PopupWidth() const { return fPopupWidth; }
  void SetPopupWidth(int AValue);
  bool ParentFontValue() const { return fParentFont; }
  void SetParentFontValue(bool AValue) { fParentFont = AValue; }
  TZCLPopupMenu* Popup() const { return fPopup; }
  TMouseButtonPart MouseButtonPart() const { return fMouseButtonPart; }
  bool OnClickFromAction() const { return fOnClickFromAction; }

  // More than one variant, or ForcedMenu.
  bool HasPopupPart() const { return fItems->Count() > 1 || fForcedMenu; }
  int GetCaptionRight() override;
  int GetOptimalWidth() override;
  // A variant chosen (the menu's item or the main part's 0).
  virtual void ItemClick(TObject* Sender, int Index);
  // An item's shortcut from the multi-action's extended shortcuts.
  virtual void ApplyExtendedShortCut(TMenuItem* AItem);
  // Shows the variants below the button (unless the action is disabled).
  void DropDown();
  void Click() override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  uint32_t ButtonStyleBits() const override;
  // The owner-drawn look under a drawing style.
  void DrawItem(TZvCanvas* ACanvas, bool ASelected, bool AFocused);

 private:
  void RebuildMenu();
  void UpdatePart(int X);
  TZCLPopupMenu* fPopup;
  std::unique_ptr<TStringList> fItems;
  bool fForcedMenu = false, fPopupOnly = false, fDoNotPopupMenu = false;
  UnicodeString fSubItemsDelimiter;
  int fPopupWidth = 20;
  TMouseButtonPart fMouseButtonPart = mbpMain;
  bool fMouseInControl = false;
  bool fIsFocused = false;
  bool fParentFont = false;
  // OnClick is the action's OnExecuteItem (set by ActionChange).
  bool fOnClickFromAction = false;
};

// The arrow of the drop-down part under a custom style.
class TZCLCustComboButtonStyleHook : public TZCLButtonStyleHook {
 public:
  using TZCLButtonStyleHook::TZCLButtonStyleHook;

 protected:
  void Paint(TZvCanvas* ACanvas) override;
};

inline constexpr const char16_t* kZCLComboButtonStyleHook = u"TZCLCustComboButtonStyleHook";
