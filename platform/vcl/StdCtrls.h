// Standard controls of the visual class library, as deep as the framework
// uses them so far: the label (a graphic control sized by its text) and
// the check box (three states, the click cycle, painting in each style
// mode). Their rules stand in docs/contracts/controls.md.
#pragma once

#include "Controls.h"
#include "Themes.h"
#include "UITypes.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEllipsisPosition { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };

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
  void SetEllipsisEnd(bool AValue) { SetEllipsisPosition(AValue ? epEndEllipsis : epNone); }
  // One line shortened to the width with "...": at the end, after a whole
  // word, or before a path's last part.
  TEllipsisPosition EllipsisPosition() const { return fEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition AValue);
  // The text as painted (shortened by the ellipsis position).
  UnicodeString DisplayText() const;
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
  TEllipsisPosition fEllipsisPosition = epNone;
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
class TCustomCheckBox : public TCustomControl {
 public:
  explicit TCustomCheckBox(TComponent* AOwner);

  TCheckBoxState State() const { return fState; }
  // Fires Click on a change unless clicks are disabled.
  void SetState(TCheckBoxState AValue);
  bool Checked() const { return fState == cbChecked; }
  void SetChecked(bool AValue) { SetState(AValue ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return fAllowGrayed; }
  void SetAllowGrayed(bool AValue) { fAllowGrayed = AValue; }
  bool ClicksDisabled() const { return fClicksDisabled; }
  void SetClicksDisabled(bool AValue) { fClicksDisabled = AValue; }
  // The user's click: unchecked, then grayed (AllowGrayed), then checked.
  virtual void Toggle();
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  // The size of the box at 96 DPI.
  static constexpr int kBoxSize = 13;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  TCheckBoxState fState = cbUnchecked;
  bool fAllowGrayed = false;
  bool fClicksDisabled = false;
};

class TCheckBox : public TCustomCheckBox {
 public:
  using TCustomCheckBox::TCustomCheckBox;
};

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// What a scroll request of a scroll bar asks (OnScroll).
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

inline constexpr const char16_t* SScrollBarRange = u"Scrollbar property out of range";

// A scroll bar over the native window class "SCROLLBAR" (docs/contracts/
// controls.md CS6): the native window tracks the mouse and keys and tells
// the parent, which reflects its requests here.
class TScrollBar : public TWinControl {
 public:
  explicit TScrollBar(TComponent* AOwner);
  TScrollBarKind Kind() const { return fKind; }
  void SetKind(TScrollBarKind AValue);
  int Min() const { return fMin; }
  void SetMin(int AValue) { SetParams(fPosition, AValue, fMax); }
  int Max() const { return fMax; }
  void SetMax(int AValue) { SetParams(fPosition, fMin, AValue); }
  int Position() const { return fPosition; }
  void SetPosition(int AValue) { SetParams(AValue, fMin, fMax); }
  int PageSize() const { return fPageSize; }
  // Raises EInvalidOperation (SScrollBarRange) beyond the range.
  void SetPageSize(int AValue);
  int SmallChange() const { return fSmallChange; }
  void SetSmallChange(int AValue) { fSmallChange = AValue; }
  int LargeChange() const { return fLargeChange; }
  void SetLargeChange(int AValue) { fLargeChange = AValue; }
  // Position clamped to Min .. Max - PageSize + 1; Max below Min or below
  // the page raises EInvalidOperation (SScrollBarRange). OnChange on a
  // change of the position.
  void SetParams(int APosition, int AMin, int AMax);
  TScrollEvent OnScroll;
  TNotifyEvent OnChange;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void PaintWindow(HDC ADC) override;
  virtual void Scroll(TScrollCode AScrollCode, int& AScrollPos);
  virtual void Change();

 private:
  void SendToWindow();
  void DoScroll(UINT ACode, int AWordPos);
  TScrollBarKind fKind = sbHorizontal;
  int fMin = 0, fMax = 100, fPosition = 0, fPageSize = 0, fSmallChange = 1, fLargeChange = 1;
};

// The text of a label as painted, shortened to AWidth pixels with "..."
// by the ellipsis position (none: unchanged).
UnicodeString ZvEllipsisText(const TFont& AFont, const UnicodeString& AText, int AWidth, TEllipsisPosition APosition);

// A frame with a caption round its children; the client area lies inside
// the frame below the caption (docs/contracts/controls.md CS7). Its
// accelerator focuses its first child.
class TCustomGroupBox : public TCustomControl {
 public:
  explicit TCustomGroupBox(TComponent* AOwner);
  void AdjustClientRect(TRect& ARect) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  // Under a style the box shows its parent's background.
  bool ParentBackground() const { return fParentBackground; }
  void SetParentBackground(bool AValue);

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  bool fParentBackground = true;
};

class TGroupBox : public TCustomGroupBox {
 public:
  using TCustomGroupBox::TCustomGroupBox;
};

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
