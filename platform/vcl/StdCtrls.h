// Standard controls of the visual class library, by family: the label
// (TCustomLabel, TLabel: a graphic control sized by its text); the edits
// (the edit core TZvEditCore with the native editing every edit window
// shares, TCustomEdit, TEdit, TCustomMemo, TMemo); the list controls
// (TCustomListControl, TCustomMultiSelectListControl, the combo boxes
// TCustomCombo, TCustomComboBox, TComboBox, the list boxes
// TListBoxStrings, TCustomListBox, TListBox); the buttons
// (TCustomCheckBox, TCheckBox, TCustomButton, TButton, TRadioButton, over
// TButtonControl of Controls.h); the scroll bar (TScrollBar) and the group
// box (TCustomGroupBox, TGroupBox). Every control but the label is a
// window of a native window class of our window layer. Their rules stand
// in docs/contracts/controls.md.
#pragma once

#include "Controls.h"
#include "Themes.h"
#include "UITypes.h"
#include "StringList.h"
#include "Forms.h"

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

// Edit window messages, styles and notifications.
enum : UINT {
  EM_GETSEL = 0x00B0, EM_SETSEL = 0x00B1, EM_GETRECT = 0x00B2, EM_SCROLLCARET = 0x00B7, EM_GETMODIFY = 0x00B8,
  EM_SETMODIFY = 0x00B9, EM_GETLINECOUNT = 0x00BA, EM_LINEINDEX = 0x00BB, EM_LINELENGTH = 0x00C1,
  EM_REPLACESEL = 0x00C2, EM_LIMITTEXT = 0x00C5, EM_SETLIMITTEXT = 0x00C5, EM_CANUNDO = 0x00C6, EM_UNDO = 0x00C7,
  EM_LINEFROMCHAR = 0x00C9, EM_SETPASSWORDCHAR = 0x00CC, EM_EMPTYUNDOBUFFER = 0x00CD, EM_SETREADONLY = 0x00CF,
  EM_GETPASSWORDCHAR = 0x00D2, EM_SETMARGINS = 0x00D3, EM_GETMARGINS = 0x00D4, EM_GETLIMITTEXT = 0x00D5,
  EM_POSFROMCHAR = 0x00D6, EM_SETCUEBANNER = 0x1501, EM_GETCUEBANNER = 0x1502
};
enum : UINT { WM_CUT = 0x0300, WM_COPY = 0x0301, WM_PASTE = 0x0302, WM_CLEAR = 0x0303, WM_UNDO = 0x0304 };
enum : uint32_t {
  ES_LEFT = 0x0, ES_CENTER = 0x1, ES_RIGHT = 0x2, ES_MULTILINE = 0x4, ES_UPPERCASE = 0x8, ES_LOWERCASE = 0x10,
  ES_PASSWORD = 0x20, ES_AUTOVSCROLL = 0x40, ES_AUTOHSCROLL = 0x80, ES_NOHIDESEL = 0x100, ES_READONLY = 0x800,
  ES_WANTRETURN = 0x1000
};
enum : UINT { EN_SETFOCUS = 0x0100, EN_KILLFOCUS = 0x0200, EN_CHANGE = 0x0300, EN_UPDATE = 0x0400, EN_MAXTEXT = 0x0501 };
enum : WPARAM { EC_LEFTMARGIN = 0x1, EC_RIGHTMARGIN = 0x2, EC_USEFONTINFO = 0xFFFF };

// The part of an edit the style draws, and its states.
enum TThemedEdit {
  teEditDontCare, teEditRoot, teEditTextNormal, teEditTextHot, teEditTextSelected, teEditTextDisabled,
  teEditTextFocused, teEditTextReadOnly
};
TThemedElementDetails ZvEditElementDetails(TThemedEdit ADetail);

// What an edit window keeps: the text, the selection, the one-level undo,
// the limit and the read-only and modified flags; and the editing the
// window does on keys and clipboard messages. Positions count UTF-16 units
// (a CR LF is two).
class TZvEditCore {
 public:
  const UnicodeString& Text() const { return fText; }
  // Text set by code: the undo emptied, not modified, the caret at 0.
  void SetText(const UnicodeString& AText);
  int SelStart() const { return fSelStart; }
  int SelEnd() const { return fSelEnd; }
  int Caret() const { return fCaret; }
  // EM_SETSEL: the smaller position to the larger, clamped; an end of -1 is
  // the text's end; a start of -1 drops the selection. The caret goes to AEnd.
  void SetSel(int AStart, int AEnd);
  // The caret moved by the user; AExtend keeps the anchor (Shift).
  void MoveCaret(int APos, bool AExtend);
  UnicodeString SelText() const { return fText.substr(fSelStart, fSelEnd - fSelStart); }
  // Replaces the selection; AKeepUndo keeps the text before for one undo,
  // ALimit cuts the new text to the free room. True when the text changed.
  bool ReplaceSel(StringView AText, bool AKeepUndo, bool ALimit, bool ATyping = false);
  bool CanUndo() const { return fCanUndo; }
  // Swaps the text with the kept one (a second undo redoes).
  bool Undo();
  void EmptyUndo() { fCanUndo = false, fTyping = false; }
  int MaxLength = 0;
  bool ReadOnly = false;
  bool Modified = false;
  bool Multiline = false;

 private:
  UnicodeString fText, fUndoText;
  int fSelStart = 0, fSelEnd = 0, fCaret = 0, fAnchor = 0;
  int fUndoSelStart = 0, fUndoSelEnd = 0;
  bool fCanUndo = false, fTyping = false;
};

// What a key did to an edit.
enum TZvEditAction { eaNone, eaCaret, eaChanged };
// The native editing of a key down (arrows, Home, End, Delete) and of a
// character (text, Backspace, Ctrl+A/C/V/X/Z), shared by the edit windows.
TZvEditAction ZvEditKeyDown(TZvEditCore& AEdit, uint16_t AKey, TShiftState AShift);
TZvEditAction ZvEditChar(TZvEditCore& AEdit, char16_t AChar);
// Clipboard operations of an edit window (nothing when the clipboard
// cannot be opened).
TZvEditAction ZvEditCopy(TZvEditCore& AEdit);
TZvEditAction ZvEditCut(TZvEditCore& AEdit);
TZvEditAction ZvEditPaste(TZvEditCore& AEdit);
TZvEditAction ZvEditClear(TZvEditCore& AEdit);
// The messages every edit window answers alike (selection, undo, limit,
// modified flag, text, keys, clipboard); false for others.
bool ZvEditMessage(TZvEditCore& AEdit, TMessage& Message, TZvEditAction& AAction);

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
// The edit's border: TFormBorderStyle::bsNone or bsSingle.
using TBorderStyle = TFormBorderStyle;

// A single-line edit over the native window class "EDIT". The native
// behaviour (EM_ messages, keys, clipboard messages) runs in
// DefaultHandler, after the control's own handling, so descendants and
// hooks see every message first.
class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);

  void SetText(const UnicodeString& AValue) override;
  int MaxLength() const { return fEdit.MaxLength; }
  void SetMaxLength(int AValue);
  bool ReadOnly() const { return fEdit.ReadOnly; }
  void SetReadOnly(bool AValue);
  bool Modified() const { return fEdit.Modified; }
  void SetModified(bool AValue) { fEdit.Modified = AValue; }
  int SelStart();
  void SetSelStart(int AValue);
  int SelLength();
  void SetSelLength(int AValue);
  UnicodeString SelText() const { return fEdit.SelText(); }
  void SetSelText(const UnicodeString& AValue);
  // The hint shown while the text is empty; handed to the window by
  // DoSetTextHint.
  const UnicodeString& TextHint() const { return fTextHintValue; }
  void SetTextHint(const UnicodeString& AValue);
  char16_t PasswordChar() const { return fPasswordChar; }
  void SetPasswordChar(char16_t AValue);
  TEditCharCase CharCase() const { return fCharCase; }
  void SetCharCase(TEditCharCase AValue) { fCharCase = AValue; }
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);
  bool AutoSelect() const { return fAutoSelect; }
  void SetAutoSelect(bool AValue) { fAutoSelect = AValue; }
  int LeftMargin() const { return fLeftMargin; }
  int RightMargin() const { return fRightMargin; }
  // Where a single line's text stands between the margins; the caret, the
  // selection and the mouse follow it. A memo's lines stay left.
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment AValue);

  void SelectAll();
  void ClearSelection() { Perform(WM_CLEAR); }
  void CopyToClipboard() { Perform(WM_COPY); }
  void CutToClipboard() { Perform(WM_CUT); }
  void PasteFromClipboard() { Perform(WM_PASTE); }
  void Undo() { Perform(WM_UNDO); }
  bool CanUndo() { return Perform(EM_CANUNDO) != 0; }
  void ClearUndo() { Perform(EM_EMPTYUNDOBUFFER); }
  void Clear() { SetText(u""); }

  TZvNotifyEvent OnChange;
  virtual void Change();
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // The native state, for descendants and hooks.
  TZvEditCore& EditCore() { return fEdit; }
  // The text position nearest to a client point.
  int CharFromPos(int X, int Y);

 protected:
  void CreateParams(TCreateParams& AParams) override;
  // After the window is made: the margins and the hint again.
  void CreateWnd() override;
  void PaintWindow(HDC ADC) override;
  // Gives the hint to the window (EM_SETCUEBANNER).
  virtual void DoSetTextHint(const UnicodeString& AValue);
  // Puts the margins to the window again (EM_SETMARGINS); descendants that
  // keep room for buttons override it.
  virtual void UpdateEditMargins();
  // The text as the window shows it (the password character for each).
  virtual UnicodeString DisplayText() const;
  // Sends EN_CHANGE to the parent (reflected back as CN_COMMAND); without a
  // window Change runs at once. Also puts the window text in step.
  void NotifyChange();
  void UpdateCaret();
  TZvEditCore fEdit;
  UnicodeString fTextHint, fTextHintValue;
  char16_t fPasswordChar = 0;
  TEditCharCase fCharCase = ecNormal;
  TBorderStyle fBorderStyle = TFormBorderStyle::bsSingle;
  bool fAutoSelect = true;
  bool fWantReturns = false, fWantTabs = false, fWordWrap = false;
  int fLeftMargin = 0, fRightMargin = 0;
  TAlignment fAlignment = taLeftJustify;
  // The client x of the shown text's first character.
  int TextLeft(const UnicodeString& AShown) const;
};

class TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit. Lines is a string list over the text: lines joined
// by CR LF, no break after the last one.
class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  TStrings* Lines() const { return fLines; }
  void SetLines(const TStrings& AValue) { fLines->Assign(AValue); }
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool AValue);
  bool WantReturns() const { return fWantReturns; }
  void SetWantReturns(bool AValue) { fWantReturns = AValue; }
  bool WantTabs() const { return fWantTabs; }
  void SetWantTabs(bool AValue) { fWantTabs = AValue; }
  TScrollStyle ScrollBars() const { return fScrollBars; }
  void SetScrollBars(TScrollStyle AValue);
  // The lines as shown: the text's lines, broken at the width with WordWrap.
  std::vector<UnicodeString> DisplayLines();
  // The caret as line and column.
  TPoint CaretPos();

  void Paint() override;
  void DefaultHandler(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;

 private:
  TStrings* fLines;
  TScrollStyle fScrollBars = ssNone;
};

class TMemo : public TCustomMemo {
 public:
  using TCustomMemo::TCustomMemo;
};

// Combo box window messages, styles and notifications.
enum : UINT {
  CB_GETEDITSEL = 0x0140, CB_LIMITTEXT = 0x0141, CB_SETEDITSEL = 0x0142, CB_ADDSTRING = 0x0143,
  CB_DELETESTRING = 0x0144, CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147, CB_GETLBTEXT = 0x0148,
  CB_GETLBTEXTLEN = 0x0149, CB_INSERTSTRING = 0x014A, CB_RESETCONTENT = 0x014B, CB_FINDSTRING = 0x014C,
  CB_SELECTSTRING = 0x014D, CB_SETCURSEL = 0x014E, CB_SHOWDROPDOWN = 0x014F, CB_GETITEMDATA = 0x0150,
  CB_SETITEMDATA = 0x0151, CB_SETITEMHEIGHT = 0x0153, CB_GETITEMHEIGHT = 0x0154, CB_GETDROPPEDSTATE = 0x0157,
  CB_FINDSTRINGEXACT = 0x0158, CB_GETDROPPEDWIDTH = 0x015F, CB_SETDROPPEDWIDTH = 0x0160
};
enum : LRESULT { CB_ERR = -1 };
enum : uint32_t {
  CBS_SIMPLE = 0x1, CBS_DROPDOWN = 0x2, CBS_DROPDOWNLIST = 0x3, CBS_OWNERDRAWFIXED = 0x10,
  CBS_OWNERDRAWVARIABLE = 0x20, CBS_AUTOHSCROLL = 0x40, CBS_HASSTRINGS = 0x200
};
enum : UINT {
  CBN_SELCHANGE = 1, CBN_DBLCLK = 2, CBN_SETFOCUS = 3, CBN_KILLFOCUS = 4, CBN_EDITCHANGE = 5, CBN_EDITUPDATE = 6,
  CBN_DROPDOWN = 7, CBN_CLOSEUP = 8, CBN_SELENDOK = 9, CBN_SELENDCANCEL = 10
};

// The level list-like controls share (list boxes, combo boxes and later
// lists): the current item, adding and clearing items, and the selection
// copied, moved or deleted. The controls paint themselves, so the level
// stands on the custom control.
class TCustomListControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int ItemIndex() { return GetItemIndex(); }
  virtual int GetItemIndex() = 0;
  virtual void SetItemIndex(int AValue) = 0;
  virtual int GetCount() = 0;
  virtual void AddItem(const UnicodeString& AItem, TObject* AObject) = 0;
  virtual void Clear() = 0;
  virtual void ClearSelection() = 0;
  // Adds the selected items (with their objects) to ADestination.
  virtual void CopySelection(TCustomListControl* ADestination) = 0;
  virtual void DeleteSelected() = 0;
  virtual void SelectAll() = 0;
  // CopySelection, then DeleteSelected.
  virtual void MoveSelection(TCustomListControl* ADestination);
};

// A list control whose selection may hold several items.
class TCustomMultiSelectListControl : public TCustomListControl {
 public:
  using TCustomListControl::TCustomListControl;
  virtual bool MultiSelect() const = 0;
  virtual void SetMultiSelect(bool AValue) = 0;
  // -1 without multiple selection.
  virtual int SelCount() = 0;
};

// The level of combo boxes: a list of items with one current item, whose
// selection is that item.
class TCustomCombo : public TCustomListControl {
 public:
  using TCustomListControl::TCustomListControl;
  virtual TStrings* Items() const = 0;
  int GetCount() override { return Items()->Count(); }
  void AddItem(const UnicodeString& AItem, TObject* AObject) override { Items()->AddObject(AItem, AObject); }
  void ClearSelection() override { SetItemIndex(-1); }
  void CopySelection(TCustomListControl* ADestination) override;
  void DeleteSelected() override;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

// A combo box over the native window class "COMBOBOX" with its inner edit
// window ("Edit", for the styles with an edit) and its list window
// ("ComboLBox"). Both inner windows are handled by the combo itself
// (EditWndProc, ListWndProc). Items live in the control, so they survive a
// new window.
class TCustomComboBox : public TCustomCombo {
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TStrings* Items() const override { return fItems; }
  virtual void SetItems(const TStrings& AValue);
  int ItemIndex() const { return fItemIndex; }
  int GetItemIndex() override { return fItemIndex; }
  void SetItemIndex(int AValue) override;
  TComboBoxStyle Style() const { return fStyle; }
  virtual void SetStyle(TComboBoxStyle AValue);
  bool DroppedDown() const { return fDroppedDown; }
  void SetDroppedDown(bool AValue);
  int DropDownCount() const { return fDropDownCount; }
  void SetDropDownCount(int AValue) { fDropDownCount = AValue; }
  int ItemHeight() const { return fItemHeight; }
  void SetItemHeight(int AValue);
  bool AutoComplete() const { return fAutoComplete; }
  void SetAutoComplete(bool AValue) { fAutoComplete = AValue; }
  // Typing drops the list; a completion to a whole item closes it.
  bool AutoDropDown() const { return fAutoDropDown; }
  void SetAutoDropDown(bool AValue) { fAutoDropDown = AValue; }
  bool AutoCloseUp() const { return fAutoCloseUp; }
  void SetAutoCloseUp(bool AValue) { fAutoCloseUp = AValue; }
  // The width asked for the list (CB_SETDROPPEDWIDTH); the list is never
  // narrower than the control.
  int DroppedWidth() { return static_cast<int>(Perform(CB_GETDROPPEDWIDTH)); }
  void SetDroppedWidth(int AValue) { Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(AValue)); }
  // Milliseconds of the platform clock within which typed letters make
  // one search text.
  unsigned AutoCompleteDelay() const { return fAutoCompleteDelay; }
  void SetAutoCompleteDelay(unsigned AValue) { fAutoCompleteDelay = AValue; }
  int MaxLength() const { return fEdit.MaxLength; }
  void SetMaxLength(int AValue) { fEdit.MaxLength = AValue; }
  void SetText(const UnicodeString& AValue) override;
  int SelStart() const { return fEdit.SelStart(); }
  int SelLength() const { return fEdit.SelEnd() - fEdit.SelStart(); }
  UnicodeString SelText() const { return fEdit.SelText(); }
  // The first item equal to the text, ignoring case; -1 for none.
  int IndexOf(const UnicodeString& AText) const;
  void Clear() override;
  // The edit's whole text.
  void SelectAll() override;

  HWND EditHandle() const { return fEditHandle; }
  HWND ListHandle() const { return fListHandle; }
  // The rectangle of the list when dropped (client coordinates of the combo).
  TRect DroppedRect() const;
  // The list's items as the dropped list window shows them.
  void PaintList(HDC ACanvas, int AWidth, int AHeight);

  TZvNotifyEvent OnChange, OnSelect, OnDropDown, OnCloseUp;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // The inner windows' procedures (the edit's and the list's messages);
  // both end in ComboWndProc with the inner window, whose handling is the
  // native one.
  virtual void EditWndProc(TMessage& Message);
  virtual void ListWndProc(TMessage& Message);
  virtual void ComboWndProc(TMessage& Message, HWND AComboWnd);
  TZvEditCore& EditCore() { return fEdit; }
  // An item drawn for WM_DRAWITEM (CN_DRAWITEM): filled in the canvas's
  // brush (the highlight when selected), the text in its text colour.
  virtual void DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState, HDC ACanvas);
  // The first item the dropped list shows (LB_GETTOPINDEX on the list).
  int TopIndex() const { return fTopIndex; }

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void PaintWindow(HDC ADC) override;
  // Sends a CBN_ code to the parent (reflected as CN_COMMAND); without a
  // window the control hears it at once.
  void Notify(UINT ACode);
  // A selection made by the user: the item's text into the edit, then
  // CBN_SELCHANGE.
  void SelectByUser(int AIndex);
  // The item found for typed letters, on the platform clock.
  int TypeAheadIndex(char16_t AChar);
  bool HasEdit() const;
  // The combo's text, window texts and painting after the edit text changed.
  void SyncText();
  // After typing or an edit message: completion (when ACompletes) and
  // CBN_EDITCHANGE for a changed text.
  void EditChanged(TZvEditAction AAction, bool ACompletes);
  // The list window's native handling (clicks, painting).
  void ListMessage(TMessage& Message);
  // The dropped list scrolled so the current item is among its rows, and
  // painted again for its new highlight.
  void ShowCurrentInList();

 private:
  friend class TZvComboItems;
  TStrings* fItems;
  TZvEditCore fEdit;
  int fItemIndex = -1;
  TComboBoxStyle fStyle = csDropDown;
  bool fDroppedDown = false;
  int fDropDownCount = 8, fItemHeight = 16, fDroppedWidth = 0;
  bool fAutoComplete = true, fAutoDropDown = false, fAutoCloseUp = false;
  unsigned fAutoCompleteDelay = 500;
  UnicodeString fSearch;
  uint64_t fLastKeyTime = 0;
  HWND fEditHandle = 0, fListHandle = 0;
  int fTopIndex = 0;
};

class TComboBox : public TCustomComboBox {
 public:
  using TCustomComboBox::TCustomComboBox;
};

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
// The newer button messages: the note of a command link (BCM_GETNOTE:
// wParam points at the buffer's size in characters, lParam at the
// buffer) and the drop-down state of a split button's split part.
enum : UINT {
  BCM_SETDROPDOWNSTATE = 0x1606, BCM_SETNOTE = 0x1609, BCM_GETNOTE = 0x160A, BCM_GETNOTELENGTH = 0x160B,
};
// The split part of a split button was pressed (WM_NOTIFY code).
inline constexpr UINT BCN_DROPDOWN = static_cast<UINT>(0u - 1250u + 2u);

// The mark (check box or radio circle, ABoxSize square, centred
// vertically at the left) and the caption beside it, in the active style
// mode: the frame control with styles off, else the style's element.
void ZvPaintButtonMark(TButtonControl* AControl, TZvCanvas* ACanvas, UINT AFrameState, TThemedButton ADetail,
                       int ABoxSize);
// The focus frame round R, one pixel inside, in the text colour.
void ZvDrawFocusRect(TZvCanvas* ACanvas, const TRect& R);
// The focus rectangle of a button: dotted, in the canvas's text colour.
void ZvDrawDottedFocusRect(TZvCanvas* ACanvas, const TRect& R);
// A caption as drawn: the "&" markers gone ("&&" stays one "&").
UnicodeString ZvCaptionShown(const UnicodeString& ACaption);
// The mark alone in ABox.
void ZvDrawButtonMark(TZvCanvas* ACanvas, const TRect& ABox, UINT AFrameState, TThemedButton ADetail, bool AEnabled);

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
  // The split part shows pressed (BCM_SETDROPDOWNSTATE).
  bool DropDownOpen() const { return fDropDownOpen; }
  void Click() override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // The split part of a split button was pressed.
  TZvNotifyEvent OnDropDownClick;
  // The width of a split button's split part.
  static constexpr int kSplitWidth = 16;

 protected:
  uint32_t ButtonStyleBits() const override;
  void ButtonClick() override { Click(); }
  // A push button clicks without taking the focus.
  void AccelClick() override { ButtonClick(); }
  // The default look, and the native type following it (BM_SETSTYLE).
  void SetActive(bool AValue);

 private:
  bool fDefault = false, fCancel = false, fActive = false;
  TModalResult fModalResult = mrNone;
  TButtonStyle fStyle = bsPushButton;
  UnicodeString fCommandLinkHint;
  uint32_t fNativeType = BS_PUSHBUTTON;
  bool fDropDownOpen = false;
};

class TButton : public TCustomButton {
 public:
  using TCustomButton::TCustomButton;
};

// The list box's native messages, notifications and styles.
enum : UINT {
  LB_ADDSTRING = 0x0180, LB_INSERTSTRING = 0x0181, LB_DELETESTRING = 0x0182, LB_RESETCONTENT = 0x0184,
  LB_SETSEL = 0x0185, LB_SETCURSEL = 0x0186, LB_GETSEL = 0x0187, LB_GETCURSEL = 0x0188, LB_GETTEXT = 0x0189,
  LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B, LB_SELECTSTRING = 0x018C, LB_GETTOPINDEX = 0x018E, LB_FINDSTRING = 0x018F,
  LB_GETSELCOUNT = 0x0190, LB_GETSELITEMS = 0x0191, LB_SETCOLUMNWIDTH = 0x0195, LB_SETTOPINDEX = 0x0197, LB_GETITEMRECT = 0x0198,
  LB_GETITEMDATA = 0x0199, LB_SETITEMDATA = 0x019A, LB_SELITEMRANGE = 0x019B, LB_SETANCHORINDEX = 0x019C,
  LB_GETANCHORINDEX = 0x019D, LB_SETCARETINDEX = 0x019E, LB_GETCARETINDEX = 0x019F, LB_SETITEMHEIGHT = 0x01A0,
  LB_GETITEMHEIGHT = 0x01A1, LB_FINDSTRINGEXACT = 0x01A2, LB_ITEMFROMPOINT = 0x01A9,
};
inline constexpr LRESULT LB_ERR = -1;
enum : UINT { LBN_SELCHANGE = 1, LBN_DBLCLK = 2 };
enum : uint32_t {
  LBS_NOTIFY = 0x1, LBS_SORT = 0x2, LBS_MULTIPLESEL = 0x8, LBS_OWNERDRAWFIXED = 0x10, LBS_OWNERDRAWVARIABLE = 0x20,
  LBS_HASSTRINGS = 0x40, LBS_NOINTEGRALHEIGHT = 0x100, LBS_MULTICOLUMN = 0x200, LBS_EXTENDEDSEL = 0x800,
};

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
using TDrawItemEvent = TZvEvent<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TZvEvent<void(TWinControl* Control, int Index, int& Height)>;

class TCustomListBox;

// The items of a list box as strings: every call goes through the box's
// native messages (LB_), so the window's part keeps the items.
class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TCustomListBox* ABox) : fBox(ABox) {}
  int Count() const override;
  UnicodeString Get(int AIndex) const override;
  void Put(int AIndex, const UnicodeString& S) override;
  TObject* GetObject(int AIndex) const override;
  void PutObject(int AIndex, TObject* AObject) override;
  void Clear() override;
  void Delete(int AIndex) override;
  void Insert(int AIndex, const UnicodeString& S) override;
  int Add(const UnicodeString& S) override;
  // Items move whole (with their data, selection and check state).
  void Exchange(int AIndex1, int AIndex2) override;
  void Move(int ACurIndex, int ANewIndex) override;
  int IndexOf(const UnicodeString& S) const override;

 protected:
  void SetUpdateState(bool AUpdating) override;

 private:
  TCustomListBox* fBox;
};

// A list box over the native window class "LISTBOX": items with a data
// word each, single, multiple or extended selection, fixed or owner-drawn
// rows, columns and type-ahead on the platform clock.
class TCustomListBox : public TCustomMultiSelectListControl {
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* Items() const { return fItems.get(); }
  void SetItems(const TStrings& AValue) { fItems->Assign(AValue); }
  int Count() const { return static_cast<int>(fList.size()); }
  // The selected item (single selection) or the caret item (multiple).
  int ItemIndex();
  int GetItemIndex() override { return ItemIndex(); }
  void SetItemIndex(int AValue) override;
  int GetCount() override { return Count(); }
  void AddItem(const UnicodeString& AItem, TObject* AObject) override { fItems->AddObject(AItem, AObject); }
  void CopySelection(TCustomListControl* ADestination) override;
  TListBoxStyle Style() const { return fStyle; }
  void SetStyle(TListBoxStyle AValue);
  // The row height: the native one for standard boxes (the font's line
  // unless set), else the owner-draw height (16 unless set).
  int ItemHeight();
  void SetItemHeight(int AValue);
  // The item under the client point; outside the client area -1, past the
  // items -1 with AExisting, else Count.
  int ItemAtPos(TPoint APos, bool AExisting);
  TRect ItemRect(int AIndex);
  int TopIndex();
  void SetTopIndex(int AValue);
  bool MultiSelect() const override { return fMultiSelect; }
  void SetMultiSelect(bool AValue) override;
  bool ExtendedSelect() const { return fExtendedSelect; }
  void SetExtendedSelect(bool AValue);
  // Raises EListError for a bad index.
  bool Selected(int AIndex);
  void SetSelected(int AIndex, bool AValue);
  // -1 for a single-selection box.
  int SelCount() override;
  void ClearSelection() override;
  void SelectAll() override;
  void DeleteSelected() override;
  int Columns() const { return fColumns; }
  void SetColumns(int AValue);
  bool Sorted() const { return fSorted; }
  void SetSorted(bool AValue);
  bool AutoComplete() const { return fAutoComplete; }
  void SetAutoComplete(bool AValue) { fAutoComplete = AValue; }
  void Clear() override { fItems->Clear(); }

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // The search text of the type-ahead and how long it waits for the next
  // character (ms of the platform clock).
  static constexpr uint64_t kTypeAheadDelay = 500;

 protected:
  friend class TListBoxStrings;
  // What the native part keeps of one item.
  struct TItem {
    UnicodeString Text;
    uintptr_t Data = 0;
    bool Selected = false;
    int Height = 0;
    TCheckBoxState State = cbUnchecked;
    bool Disabled = false;
  };
  void CreateParams(TCreateParams& AParams) override;
  // A new window of a re-creation forgets a multiple selection (the
  // items, their data, the current item and the top item stay).
  void CreateWnd() override;
  // The native part scrolls three rows a notch (a column with Columns)
  // when OnMouseWheel leaves the wheel.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  // The window's client area: less a shown scroll bar.
  TRect ClientRect() override;
  // Draws an owner-drawn item (OnDrawItem, else the text) on Canvas().
  virtual void DrawItem(int AIndex, TRect ARect, TOwnerDrawState AState);
  virtual void MeasureItem(int AIndex, int& AHeight);
  // The item under the mouse was pressed (client point, MK_ keys).
  virtual void ItemPressed(int AIndex, WPARAM AKeys);
  // Items are drawn through WM_DRAWITEM: the window's owner-draw style
  // decides (CreateParams may add one); without a window, the Style.
  bool OwnerDraw() const;
  // The LBS_ bits of the box's properties, which CreateParams adds.
  virtual uint32_t ListStyleBits() const;
  // The native notification to the parent (reflected, or straight to the
  // box while it has no parent window).
  LRESULT NotifyParent(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  void NotifySelChange();
  bool ValidIndex(int AIndex) const { return AIndex >= 0 && AIndex < Count(); }
  // Native operations.
  int NativeInsert(int AIndex, const UnicodeString& S);
  int NativeItemHeight() const;
  int RowsPerColumn();
  int FirstVisible();
  // Items shown whole from the top item (at least 1), columns shown whole
  // with Columns.
  int VisibleRows();
  int VisibleColumns();
  // The window's scroll bar (vertical over items, horizontal over columns
  // with Columns) follows the items, the top item and the page; hidden
  // when everything shows.
  void UpdateScrollBar();
  void Scroll(UINT ACode);
  void DispatchList(TMessage& Message);
  int ColumnWidth();
  bool NativeItemRect(int AIndex, TRect& ARect);
  void MoveCaret(int AIndex, WPARAM AKeys);
  void SelectRange(int AFrom, int ATo, bool AValue);
  void EnsureVisible(int AIndex);
  void TypeAhead(char16_t AChar);
  int FindString(int AStart, const UnicodeString& S, bool AExact) const;

  std::vector<TItem> fList;
  std::unique_ptr<TListBoxStrings> fItems;
  TListBoxStyle fStyle = lbStandard;
  int fItemHeight = 16;
  int fNativeItemHeight = 0;
  int fTopIndex = 0, fCaret = -1, fAnchor = -1;
  int fColumns = 0, fColumnWidth = 0;
  bool fMultiSelect = false, fExtendedSelect = true, fSorted = false, fAutoComplete = true;
  UnicodeString fFilter;
  uint64_t fLastKeyTime = 0;
  // What the scroll bar was last given (bar, max, page, position).
  int fBarState[4] = {-1, -1, -1, -1};
  bool fUpdatingBar = false;
};

class TListBox : public TCustomListBox {
 public:
  using TCustomListBox::TCustomListBox;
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
  // The native part: an unchecked radio button that gets the focus other
  // than by a mouse press clicks (arrow keys move and check).
  void DefaultHandler(TMessage& Message) override;

 protected:
  uint32_t ButtonStyleBits() const override { return BS_RADIOBUTTON; }
  void ButtonClick() override { SetChecked(true); }

 private:
  bool fChecked = false;
};
// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// What a scroll request of a scroll bar asks (OnScroll).
enum TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = TZvEvent<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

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
  TZvNotifyEvent OnChange;
  void Dispatch(TMessage& Message) override;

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
