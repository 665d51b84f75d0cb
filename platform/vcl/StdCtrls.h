// Standard controls of the visual class library, as deep as the framework
// uses them so far: the label (a graphic control sized by its text) and
// the check box (three states, the click cycle, painting in each style
// mode). Their rules stand in docs/contracts/controls.md.
#pragma once

#include "Controls.h"
#include "Themes.h"
#include "UITypes.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);

  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool AValue);
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool AValue);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue);
  TTextLayout Layout() const { return fLayout; }
  void SetLayout(TTextLayout AValue);
  // "&" marks the accelerator (not drawn, not measured); off: drawn as is.
  bool ShowAccelChar() const { return fShowAccelChar; }
  void SetShowAccelChar(bool AValue);
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool AValue);
  bool EllipsisEnd() const { return fEllipsis; }
  void SetEllipsisEnd(bool AValue);
  TWinControl* FocusControl() const { return fFocusControl; }
  void SetFocusControl(TWinControl* AValue) { fFocusControl = AValue; }
  void SetText(const UnicodeString& AValue) override;

  // The DrawText flags of the label's settings.
  uint32_t TextFlags() const;
  // Sizes the label to its text (AutoSize), keeping the anchored side.
  void AdjustBounds();
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 private:
  bool fAutoSize = true, fWordWrap = false, fShowAccelChar = true, fTransparent = false, fEllipsis = false;
  TAlignment fAlignment = taLeftJustify;
  TTextLayout fLayout = tlTop;
  TWinControl* fFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
 public:
  using TCustomLabel::TCustomLabel;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

// The button messages and notifications the standard buttons answer.
enum : UINT { BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_GETSTATE = 0x00F2, BM_CLICK = 0x00F5 };
enum : WPARAM { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };
enum : UINT { BN_CLICKED = 0 };

// A check box over the native button window class "BUTTON".
class TCustomCheckBox : public TButtonControl {
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  TCheckBoxState State() const { return fState; }
  // Fires Click on a change unless clicks are disabled.
  void SetState(TCheckBoxState AValue);
  bool Checked() const { return fState == cbChecked; }
  void SetChecked(bool AValue) { SetState(AValue ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return fAllowGrayed; }
  void SetAllowGrayed(bool AValue) { fAllowGrayed = AValue; }
  // The user's click: unchecked, then grayed (AllowGrayed), then checked.
  virtual void Toggle();
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  // The size of the box at 96 DPI.
  static constexpr int kBoxSize = 13;

 protected:
  uint32_t ButtonStyleBits() const override;
  void ButtonClick() override { Toggle(); }

 private:
  TCheckBoxState fState = cbUnchecked;
  bool fAllowGrayed = false;
};

class TCheckBox : public TCustomCheckBox {
 public:
  using TCustomCheckBox::TCustomCheckBox;
};

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

enum : UINT { BM_SETSTATE = 0x00F3, BM_SETSTYLE = 0x00F4 };
enum : WPARAM { BST_PUSHED = 4, BST_FOCUS = 8 };
// Button types (the low four bits of the window style) and flags.
enum : uint32_t {
  BS_PUSHBUTTON = 0x0, BS_DEFPUSHBUTTON = 0x1, BS_CHECKBOX = 0x2, BS_AUTOCHECKBOX = 0x3, BS_RADIOBUTTON = 0x4,
  BS_3STATE = 0x5, BS_AUTO3STATE = 0x6, BS_GROUPBOX = 0x7, BS_AUTORADIOBUTTON = 0x9, BS_OWNERDRAW = 0xB,
  BS_SPLITBUTTON = 0xC, BS_DEFSPLITBUTTON = 0xD, BS_COMMANDLINK = 0xE, BS_DEFCOMMANDLINK = 0xF,
  BS_TYPEMASK = 0xF, BS_LEFTTEXT = 0x20, BS_MULTILINE = 0x2000,
};
// WM_GETDLGCODE answers of buttons.
enum : UINT { DLGC_DEFPUSHBUTTON = 0x10, DLGC_UNDEFPUSHBUTTON = 0x20, DLGC_RADIOBUTTON = 0x40 };
// The split part of a split button was pressed (WM_NOTIFY code).
inline constexpr UINT BCN_DROPDOWN = static_cast<UINT>(0u - 1250u + 2u);

// The mark (check box or radio circle, ABoxSize square, centred
// vertically at the left) and the caption beside it, in the active style
// mode: the frame control with styles off, else the style's element.
void ZvPaintButtonMark(TButtonControl* AControl, TZvCanvas* ACanvas, UINT AFrameState, TThemedButton ADetail,
                       int ABoxSize);

enum TButtonStyle { bsPushButton, bsCommandLink, bsSplitButton };

// A push button. Default answers Enter and Cancel answers Escape through
// CM_DIALOGKEY; the default look (Active) follows the focus; a click sets
// the form's modal result from ModalResult.
class TCustomButton : public TButtonControl {
 public:
  explicit TCustomButton(TComponent* AOwner);
  bool Default() const { return fDefault; }
  void SetDefault(bool AValue);
  bool Cancel() const { return fCancel; }
  void SetCancel(bool AValue) { fCancel = AValue; }
  TModalResult ModalResult() const { return fModalResult; }
  void SetModalResult(TModalResult AValue) { fModalResult = AValue; }
  TButtonStyle Style() const { return fStyle; }
  void SetStyle(TButtonStyle AValue);
  // The second line of a command link.
  const UnicodeString& CommandLinkHint() const { return fCommandLinkHint; }
  void SetCommandLinkHint(const UnicodeString& AValue);
  // The button has the default look (Enter clicks it).
  bool Active() const { return fActive; }
  // The BS_ type the native window has now (BM_SETSTYLE changes it).
  uint32_t NativeButtonType() const { return fNativeType; }
  void Click() override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // The split part of a split button was pressed.
  TNotifyEvent OnDropDownClick;
  // The width of a split button's split part.
  static constexpr int kSplitWidth = 16;

 protected:
  uint32_t ButtonStyleBits() const override;
  void ButtonClick() override { Click(); }
  // The default look, and the native type following it (BM_SETSTYLE).
  void SetActive(bool AValue);

 private:
  bool fDefault = false, fCancel = false, fActive = false;
  TModalResult fModalResult = mrNone;
  TButtonStyle fStyle = bsPushButton;
  UnicodeString fCommandLinkHint;
  uint32_t fNativeType = BS_PUSHBUTTON;
};

class TButton : public TCustomButton {
 public:
  using TCustomButton::TCustomButton;
};

// A radio button: checking it unchecks the radio buttons of its parent.
class TRadioButton : public TButtonControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const { return fChecked; }
  // True unchecks the siblings and fires Click once (unless clicks are
  // disabled); false fires nothing.
  virtual void SetChecked(bool AValue);
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 protected:
  uint32_t ButtonStyleBits() const override { return BS_RADIOBUTTON; }
  void ButtonClick() override { SetChecked(true); }

 private:
  bool fChecked = false;
};
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
