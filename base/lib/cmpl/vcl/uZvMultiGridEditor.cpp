// The multi-line grid's in-place editor: the framework's buttoned edit
// adapted to the grid. It loads style, mask and text from the selected
// column, keeps the keys it needs, hands the others to the grid, checks
// numbers and dates while they are typed and drops down pick and lookup
// lists.
#include <algorithm>
#include <cmath>

#include "Clock.h"
#include "DBCtrls.h"
#include "DateUtils.h"
#include "ZvSound.h"
#include "iDateTime.h"
#include "iFormatSettings.h"
#include "iZCLFunc.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uZCLImageList.h"
#include "iImageListACe.h"
#include "uCoreFunc.h"
#include "uMixFunc.h"
#include "uNumEditFunc.h"
#include "uZCLPopupWindow.h"
#include "uZvMultiGrid.h"
#include "ExtCtrls.h"
#include "Roll.Interfaces.h"
#include "iAppContext.h"
#include "iBusinessObjectsX.h"
#include "iProfiler.h"
#include "iProfilerACe.h"
#include "iZelvoClientACe.h"
#include "uCustomObjectDataSet.h"
#include "uParams.h"
#include "uZvRollComboEditPopup.h"

namespace {

// Virtual-key codes of plus and minus on the numeric keypad. KeyDown steps a date with them, while
// the characters they also produce arrive separately in KeyPress.
constexpr uint16_t kVkAdd = 0x6B, kVkSubtract = 0x6D;

// Compares without regard to case. The length is tested first, so an item shorter than the prefix
// never matches; an empty prefix matches every item.
bool SameTextStart(const UnicodeString& AItem, const UnicodeString& APrefix) {
  return AItem.size() >= APrefix.size() && AnsiCompareText(AItem.substr(0, APrefix.size()), APrefix) == 0;
}

// The separator of the date format the date columns show and read (the
// user's profile format), which their edit mask holds as its literal.
char16_t DateSeparatorOfColumns() {
  // Takes the first character that is not a Latin letter: "dd.mm.yyyy" gives the point and
  // "yyyy-mm-dd" the hyphen. A format of letters alone falls back to the point.
  for (char16_t c : CFxDateTime::DefDateFormat())
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return c;
  return u'.';
}

// A duration column may sit on a float field although its text is not a plain decimal number, so
// UpdateContents and GroupDigits use this test to leave it out of the decimal check and the digit
// grouping.
bool IsDurationColumn(TZvMultiGridCustomColumn* ACol) {
  return dynamic_cast<TZvMultiGridNumericTimeColumn*>(ACol) != nullptr;
}

}  // namespace

// GetKeyState returns a negative value while a key is held down, as its high bit is set then. The
// state belongs to the message being handled, not to the moment of the call.
TShiftState GetShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// ---------------------------------------------------------------------------
// The pick list

TZvPopupListbox::TZvPopupListbox(TComponent* AOwner) : TCustomListBox(AOwner) {
  // The list stays hidden until DropDownList has filled, sized and placed it.
  SetVisible(false);
  SetTabStop(false);
}

void TZvPopupListbox::CreateParams(TCreateParams& AParams) {
  TCustomListBox::CreateParams(AParams);
  AParams.Style |= WS_BORDER;
  AParams.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

// Collects typed characters into a search text and selects the first item that starts with it.
// Typing "p" and then "r" within SearchPause looks for "pr"; with a longer pause between them the
// second search is for "r" alone.
void TZvPopupListbox::KeyPress(char16_t& Key) {
  // Both keys forget the search text and then still go to the inherited handler, unlike the
  // characters below.
  if (Key == VK_BACK || Key == VK_ESCAPE) {
    FSearchText.clear();
  } else if (Key >= 32) {
    const uint64_t now = PlatformTickCount64();
    if (now - FSearchTickCount > SearchPause) FSearchText.clear();
    FSearchTickCount = now;
    // Characters beyond MaxSearch are not added, but they still renew the pause and repeat the
    // search. Without a match the selection stays where it was.
    if (static_cast<int>(FSearchText.size()) < MaxSearch) FSearchText += Key;
    for (int i = 0; i < Items()->Count(); ++i)
      if (SameTextStart(Items()->Get(i), FSearchText)) {
        SetItemIndex(i);
        break;
      }
    // The character is used up here, so the list box's own search by first letter does not run as
    // well and move the selection again.
    Key = 0;
    return;
  }
  TCustomListBox::KeyPress(Key);
}

void TZvPopupListbox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The inherited handler runs first, so the item under the mouse is selected before CloseUpList
  // reads it. Releasing the button outside the list closes it without taking a value.
  TCustomListBox::MouseUp(Button, Shift, X, Y);
  if (auto* edit = dynamic_cast<TZvInplaceEdit*>(Owner()))
    edit->CloseUpList(X >= 0 && Y >= 0 && X < Width() && Y < Height());
}

// ---------------------------------------------------------------------------
// Creation and placing

TZvInplaceEdit::TZvInplaceEdit(TComponent* AOwner) : TZCLEdit(AOwner) {
  fFS = ZRLFormatSettings::New();
  SetTabStop(false);
  SetBorderStyle(TFormBorderStyle::bsNone);
  // It has no component owner, so the smart pointer alone frees it. It is tied to a lookup data
  // set only while the data list is open.
  FLookupSource = std::make_unique<TDataSource>(nullptr);
  FEditStyle = esSimple;
  SetShowFrameOnFocus(false);
  // While this is set, the next release of the left mouse button selects the whole text; see
  // WM_SETFOCUS and WM_LBUTTONUP in WndProc.
  fIsFocusing = true;
  if (auto lists = ZvImageListACe()) {
    try {
      SetImages(lists->GetImageList(u"ComponentImages"));
    } catch (const std::exception&) {
      // Without the registered list the button shows no picture.
    }
  }
  Button()->SetImageIndex(2);
  Button()->SetDisabledImageIndex(0);
  Button()->SetHotImageIndex(4);
  Button()->SetPressedImageIndex(4);
  Button()->SetVisible(false);
}

TZvInplaceEdit::~TZvInplaceEdit() {
  StopChangeTimer();
  FActiveList = nullptr;
  // The data list belongs to this component and is freed by the base destructor, after the member
  // FLookupSource is gone. Without this line it would still point to the destroyed source.
  if (FDataList) FDataList->SetListSource(nullptr);
}

void TZvInplaceEdit::CreateParams(TCreateParams& AParams) {
  TZCLEdit::CreateParams(AParams);
  AParams.Style |= ES_MULTILINE;
  AParams.Style |= WS_CLIPCHILDREN;
}

// Returns null without a grid, and for a selected column of another kind, so callers use the
// result both as the test and as the column.
TZvMultiGridDateColumn* TZvInplaceEdit::DateColumn() {
  return FGrid ? dynamic_cast<TZvMultiGridDateColumn*>(FGrid->FSelectedColumn) : nullptr;
}

// Creates each list when its style is first needed, keeps it for later cells and points
// FActiveList at the one in use. The ellipsis and simple styles have no list, so FActiveList is
// null for them.
void TZvInplaceEdit::SetEditStyle(TZvEditStyle Value) {
  if (Value != FEditStyle) {
    FEditStyle = Value;
    switch (Value) {
      case esPickList:
        if (!FPickList) {
          FPickList = new TZvPopupListbox(this);
          // Headless the list is a child of the grid, laid over its rows
          // (siblings draw in their creation order).
          FPickList->SetParent(FGrid ? static_cast<TWinControl*>(FGrid) : this);
          FPickList->SetItemHeight(11);
        }
        FActiveList = FPickList;
        break;
      case esDataList:
        if (!FDataList) {
          FDataList = new TDBLookupListBox(this);
          FDataList->SetParent(FGrid ? static_cast<TWinControl*>(FGrid) : this);
          FDataList->SetVisible(false);
          // Follows the same rule as the pick list: a release inside the list accepts, one outside
          // only closes.
          FDataList->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
            CloseUpList(X >= 0 && Y >= 0 && X < FDataList->Width() && Y < FDataList->Height());
          };
        }
        FActiveList = FDataList;
        break;
      default: FActiveList = nullptr; break;
    }
  }
  // From here on the code runs even when the style is unchanged, because two columns of the same
  // style can differ in being read-only.
  Button()->SetVisible(FEditStyle != esSimple);
  TZvMultiGridCustomColumn* col = FGrid ? FGrid->FSelectedColumn : nullptr;
  SetReadOnly(col && col->ReadOnly());
}

// The precision of a float field, cut to its low byte, is the starting value, and the grid's event
// may replace it. FGrid must be set, which UpdateContents checks before calling. A result of 0
// switches NumberAccepts off.
uint8_t TZvInplaceEdit::FloatDecimalPlaces(TZvMultiGridCustomColumn* ACol) {
  auto* f = dynamic_cast<TFloatField*>(ACol->Field());
  uint8_t places = static_cast<uint8_t>((f ? f->Precision() : 0) & 0xFF);
  if (FGrid->OnGetCellDecimalPlaces) FGrid->OnGetCellDecimalPlaces(this, ACol, places);
  return places;
}

// Loads everything that depends on the selected column: style, mask, text, decimal places and
// length limit. It runs on each placing of the editor and again when Escape drops the typed text.
void TZvInplaceEdit::UpdateContents() {
  if (!FGrid) return;
  TZvMultiGridCustomColumn* col = FGrid->FSelectedColumn;
  TZvEditStyle style = esSimple;
  if (col) {
    switch (col->ButtonStyle()) {
      case cbsEllipsis: style = esEllipsis; break;
      case cbsNone: style = esSimple; break;
      case cbsAuto:
        if (col->Kind() == ckLookup || col->Kind() == ckCombo) {
          style = esPickList;
        } else if (col->Kind() == ckUser) {
          style = esEllipsis;
        } else if (TField* f = col->Field(); f && f->FieldKind() == fkLookup && !col->ReadOnly() &&
                                             !FGrid->ReadOnly() && FGrid->DataLink()->Active() &&
                                             !FGrid->DataLink()->ReadOnly()) {
          // The data list writes the key field and not the lookup field itself, so it is offered
          // only if that key exists and can be modified. Otherwise the cell stays a simple edit.
          TField* key = f->DataSet() ? f->DataSet()->FindField(f->KeyFields()) : nullptr;
          if (key && key->CanModify()) style = esDataList;
        }
        break;
    }
  }
  SetEditStyle(style);
  if (!col) {
    SetEditMask(u"");
    InitValue(u"");
    SetMaxLength(0);
    return;
  }
  // The mask is set before the text, so the new text is not put under the mask of the former cell.
  SetEditMask(col->GetEditMask());
  // The grid's copy and the editor's text come from one reading, so they start out equal.
  FGrid->FEditText = FGrid->GetEditText();
  InitValue(FGrid->FEditText);
  TField* f = col->Field();
  fDecimalPlaces = f && f->DataType() == ftFloat && !IsDurationColumn(col) ? FloatDecimalPlaces(col) : 0;
  SetMaxLength(col->GetEditLimit());
}

// Sets the text on the program's behalf. While fBlock is set, Change does not complete the text,
// so a value loaded or completed here is not completed again. The former state is restored rather
// than cleared, which lets calls nest, and it is restored on an exception too.
void TZvInplaceEdit::InitValue(const UnicodeString& Value) {
  const bool keep = fBlock;
  fBlock = true;
  TZvScopeExit atEnd([&] { fBlock = keep; });
  SetText(Value);
}

// Used when the editor goes to another cell. The timer, the list and the whisperer are ended
// first, while the editor still holds the former cell's contents; InternalMove then loads the new
// ones.
void TZvInplaceEdit::Move(const TRect& Loc) {
  StopChangeTimer();
  if (FListVisible) CloseUpList(false);
  // The whisperer of the former cell closes without taking anything.
  if (fPopup && fPopup->Visible()) fPopup->Hide();
  InternalMove(Loc, true);
  // Taking the focus inside InternalMove sets this flag through WM_SETFOCUS, so it has to be
  // cleared afterwards. Otherwise the next mouse release would select the whole text.
  fIsFocusing = false;
}

// For a changed place of the cell: open lists are left alone and an editor already shown is not
// forced to redraw, but the contents are loaded again.
void TZvInplaceEdit::UpdateLoc(const TRect& Loc) { InternalMove(Loc, false); }

void TZvInplaceEdit::InternalMove(const TRect& Loc, bool ARedraw) {
  // A lone control character, which KeyPress refuses, stands for "nothing yet". The first text
  // typed in the cell therefore differs from it and can be completed.
  FLastText = UnicodeString(1, char16_t(1));
  // An empty rectangle means there is no place to show the editor, so it is hidden and its
  // contents are not loaded.
  if (Loc.Right <= Loc.Left || Loc.Bottom <= Loc.Top) {
    Hide();
    return;
  }
  // Loaded before the editor is placed and shown, so the former cell's text does not appear at the
  // new place. It also settles whether the button is visible before the margins are worked out.
  UpdateContents();
  const bool wasShown = IsShown();
  SetBounds(Loc.Left, Loc.Top, Loc.Right - Loc.Left, Loc.Bottom - Loc.Top);
  if (ARedraw || !wasShown) {
    Invalidate();
    SetVisible(true);
    Invalidate();
  }
  BoundsChanged();
  // The editor takes the focus only from the grid itself; placing it while another control is
  // active leaves the focus there.
  if (FGrid && FGrid->Focused()) SetFocus();
}

void TZvInplaceEdit::BoundsChanged() { UpdateEditMargins(); }

void TZvInplaceEdit::Hide() {
  if (!HandleAllocated() || !IsShown()) return;
  // Read before hiding, because a hidden window can no longer hold the focus. The grid takes the
  // focus back only if the editor had it.
  const bool hadFocus = Focused();
  Invalidate();
  SetVisible(false);
  if (hadFocus && FGrid && FGrid->CanFocus()) FGrid->SetFocus();
}

void TZvInplaceEdit::Invalidate() {
  TZCLEdit::Invalidate();
  if (FGrid && FGrid->HandleAllocated() && HandleAllocated()) {
    // The same area of the grid's window is marked too, as the grid draws the cell there. Passing
    // false leaves the background unerased.
    TRect r = BoundsRect();
    InvalidateRect(FGrid->Handle(), &r, false);
  }
}

bool TZvInplaceEdit::PosEqual(const TRect& ARect) {
  const TRect r = BoundsRect();
  return r.Left == ARect.Left && r.Top == ARect.Top && r.Right == ARect.Right && r.Bottom == ARect.Bottom;
}

bool TZvInplaceEdit::IsShown() { return HandleAllocated() && TControl::Visible(); }

void TZvInplaceEdit::SetFocus() {
  if (IsShown() && CanFocus()) TZCLEdit::SetFocus();
  if (FGrid) FGrid->RepaintGrid();
}

// A start beyond the text puts the caret at its end with nothing selected.
void TZvInplaceEdit::Deselect() { Perform(EM_SETSEL, 0x7FFFFFFF, -1); }

void TZvInplaceEdit::SetShowCaret() {
  // The caret is as high as the editor and two pixels wide for a bold font, otherwise one.
  CreateCaret(Handle(), Font().Style().Contains(fsBold) ? 2 : 1, Height());
  ShowCaret(Handle());
}

void TZvInplaceEdit::SetHideCaret() { HideCaret(Handle()); }

void TZvInplaceEditStyleHook::PaintNC(HDC ACanvas) {
  TCanvas c(ACanvas);
  c.Brush.SetColor(BrushColor());
  c.FrameRect(Rect(0, 0, Control()->Width(), Control()->Height()));
}

void TZvInplaceEdit::ResetColors(bool AUseTransparent) {
  if (AUseTransparent)
    SetEditButtonColors(clFuchsia, clFuchsia, clFuchsia, EditButtonFocusedColor());
  else
    UpdateButtonColors();
}

// ---------------------------------------------------------------------------
// What the grid decides

bool TZvInplaceEdit::EditCanModify() { return FGrid && FGrid->CanEditModify(); }

// Refuses a change by throwing EAbort, the exception that shows no message by convention.
// Clipboard catches it and drops the message.
void TZvInplaceEdit::CheckModify() {
  if (!EditCanModify()) throw EAbort(u"");
}

void TZvInplaceEdit::DblClick() {
  // The grid handles the double click as its own, so an open cell reacts like any other cell.
  if (FGrid) FGrid->DblClick();
}

void TZvInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (FGrid) FGrid->KeyUp(Key, Shift);
}

// ---------------------------------------------------------------------------
// Keys

void TZvInplaceEdit::SendToParent(uint16_t& Key, TShiftState Shift) {
  // Key is cleared whatever the grid made of it. KeyDown stops on a zero key, so the edit does not
  // act on a key the grid has received.
  if (FGrid) FGrid->KeyDown(Key, Shift);
  Key = 0;
}

// Raises only the grid's OnKeyDown event, not the grid's own key handling. The result is true when
// the handler left the key as it was, so false covers both a cleared key and one exchanged for
// another.
bool TZvInplaceEdit::SeenByGridKeyDown(uint16_t& Key, TShiftState Shift) {
  const uint16_t before = Key;
  if (FGrid && FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
  return Key == before;
}

// The field is written by ApplyDate, which does nothing unless the grid's data link is editing.
// KeyDown and KeyPress therefore ask CanEditModify before they call this.
void TZvInplaceEdit::SetDate(TDateTime ADate) {
  if (TZvMultiGridDateColumn* col = DateColumn()) col->ApplyDate(ADate);
  InitValue(CFxDateTime::FormatDateTime(CFxDateTime::DefDateFormat(), ADate));
  SelectAll();
}

// Handles the keys that open, close or steer a list or popup, before the edit sees them. True
// means the key is used up and WndProc must not pass it on.
bool TZvInplaceEdit::DropDownKeys(uint16_t& Key, TShiftState Shift) {
  const bool alt = (Shift & ssAlt) != 0;
  // Enter takes the selected value and Escape leaves the cell as it was. With Alt held neither is
  // treated as an answer to the list.
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && IsPopupVisible() && !alt) {
    CloseUp(Key == VK_RETURN);
    Key = 0;
    return true;
  }
  if ((Key == VK_END || Key == VK_UP || Key == VK_DOWN) && Shift == ssAlt) {
    if (FEditStyle == esPickList || FEditStyle == esDataList) {
      if (FListVisible)
        CloseUpList(true);
      else
        DropDownList();
    } else if (FGrid) {
      // An open whisperer is closed with acceptance before the button opens the full roll.
      if (RollColumn() && WhispererVisible()) CloseUp(true);
      FGrid->EditButtonClick();
    }
    Key = 0;
    return true;
  }
  auto* whisperer = dynamic_cast<TZvRollComboEditPopup*>(fPopup);
  // Without modifiers these keys go to the whisperer's popup once it exists, so they do not move
  // the caret or the grid's record.
  if ((Key == VK_END || Key == VK_UP || Key == VK_DOWN) && Shift == 0 && RollEllipsis() && whisperer) {
    whisperer->KeyDown(Key, Shift);
    Key = 0;
    return true;
  }
  return false;
}

void TZvInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Ctrl+Space still produces a space character afterwards. It is noted here because KeyPress
  // cannot tell it from a typed space, and swallows it by this flag.
  fWasCtrlSpace = (Shift & ssCtrl) && Key == VK_SPACE;
  if (TZvMultiGridDateColumn* date = DateColumn()) {
    // While the calendar is open, the keys that move its date are handed to it and the caret in
    // the text stays put. Other keys go on below.
    if (date->PopupVisible()) {
      switch (Key) {
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case kVkAdd:
        case kVkSubtract:
          date->PopupKeyDown(Key, Shift);
          Key = 0;
          return;
      }
    } else if ((Key == kVkAdd || Key == kVkSubtract) && FGrid && FGrid->CanEditModify()) {
      const bool up = Key == kVkAdd;
      // Read as the column shows it; a text that names no date counts as now.
      TDateTime base = 0;
      if (!CFxDateTime::TryStrToDateFmt(CFxDateTime::DefDateFormat(), Trim(Text()), base)) base = Now();
      base = CFxMonthCalendar::NvlDate(base, Now());
      // Starting from 5 March, plain plus gives 6 March, with Shift 5 April, and with Shift and
      // Ctrl 5 March of the next year; minus goes back likewise. Any other combination changes
      // nothing and is treated as an ordinary key.
      bool moved = true;
      if (Shift == 0)
        base = base + (up ? 1 : -1);
      else if (Shift == ssShift)
        base = up ? CFxMonthCalendar::IncMonth(base) : CFxMonthCalendar::DecMonth(base);
      else if (Shift == (ssShift | ssCtrl))
        base = up ? CFxMonthCalendar::IncYear(base) : CFxMonthCalendar::DecYear(base);
      else
        moved = false;
      if (moved) {
        SetDate(base);
        Key = 0;
        return;
      }
    }
  }
  if (Key == VK_RETURN && (Shift & ssCtrl) && FEditStyle == esEllipsis) {
    if (FGrid) FGrid->EditButtonClick();
    // The character of this key press is already queued and would reach KeyPress after the click.
    // The handle is tested because the click runs foreign code that may have destroyed the window.
    if (HandleAllocated()) KillMessage(Handle(), WM_CHAR);
    Key = 0;
    return;
  }
  // Change reads this to tell deleting from typing. Keys that returned above do not replace the
  // value.
  FKey = Key;
  if (Shift == (ssShift | ssAlt) && (Key == VK_LEFT || Key == VK_RIGHT)) {
    SendToParent(Key, Shift);
    if (HandleAllocated()) KillMessage(Handle(), WM_CHAR);
    return;
  }
  // Home and End may leave the cell only if the editor is always shown. With five characters and
  // the caret behind the last one, End goes to the grid; with the caret at position 2 it moves
  // within the text.
  const bool always = FGrid && FGrid->HasOption(goAlwaysShowEditor);
  const int len = static_cast<int>(EditText().size());
  // Also true for an empty text, so the arrow keys below ask for a length above zero as well.
  const bool allSelected = SelStart() == 0 && SelLength() == len;
  switch (Key) {
    case VK_TAB:
      // Alt+Tab switches windows and must not move the grid to another cell.
      if (!(Shift & ssAlt)) SendToParent(Key, Shift);
      break;
    case VK_ESCAPE:
      // A changed text keeps the first Escape for itself; only an Escape on an unchanged text
      // reaches the grid.
      if (FGrid && FGrid->FEditTextModified) {
        // The key press that follows restores the field's text.
        Key = 0;
      } else {
        SendToParent(Key, Shift);
      }
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
    // These are key codes and not characters, so A and F go to the grid with or without Ctrl. A
    // plain letter is still typed, because its WM_CHAR arrives separately.
    case 'A':
    case 'F': SendToParent(Key, Shift); break;
    case VK_END:
      if (always && ((Shift & ssCtrl) || SelStart() + SelLength() >= len)) SendToParent(Key, Shift);
      break;
    case VK_HOME:
      if (always && ((Shift & ssCtrl) || (SelStart() == 0 && SelLength() == 0))) SendToParent(Key, Shift);
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (allSelected && len > 0) {
        // With the whole text selected, Left puts the caret at its start and Right at its end. The
        // grid's event is raised here because this branch returns before the common call at the
        // end, so it is raised once.
        if (SeenByGridKeyDown(Key, Shift)) {
          Perform(EM_SETSEL, Key == VK_LEFT ? 0 : len, Key == VK_LEFT ? 0 : len);
          Key = 0;
        }
        return;
      }
      break;
    case VK_INSERT:
      if (Shift == ssAlt && !EditCanModify())
        Key = 0;
      else
        SendToParent(Key, Shift);
      break;
    case VK_DELETE:
      // Plain Delete belongs to the text and is dropped if the cell cannot be changed. With Shift
      // or Ctrl it goes to the grid.
      if (Shift == 0) {
        if (!EditCanModify()) Key = 0;
      } else if (Shift == ssAlt && !EditCanModify()) {
        Key = 0;
      } else {
        SendToParent(Key, Shift);
      }
      break;
    case 'C':
      // With bookmarked records Ctrl+C is the grid's. The queued character is removed, or the edit
      // would copy its own text over what the grid put on the clipboard.
      if (Shift == ssCtrl && FGrid && FGrid->FBookmarks->Count() > 0) {
        SendToParent(Key, Shift);
        if (HandleAllocated()) KillMessage(Handle(), WM_CHAR);
        return;
      }
      break;
    case VK_F2:
      if (SeenByGridKeyDown(Key, Shift)) {
        Deselect();
        Key = 0;
      }
      return;
    default: break;
  }
  if (Key == 0) return;
  // A handler that clears the key ends it here. One that exchanges it for another lets the new key
  // go on to the framework's edit.
  if (!SeenByGridKeyDown(Key, Shift) && Key == 0) return;
  TZCLEdit::KeyDown(Key, Shift);
}

// Builds the text as it would be after the key and tests that. With two decimal places and a point
// as separator, "5" typed behind "12.34" gives "12.345" and is refused, while "5" typed over the
// selected "34" gives "12.5" and passes.
bool TZvInplaceEdit::NumberAccepts(char16_t Key) {
  if (fDecimalPlaces == 0) return true;
  UnicodeString text = EditText();
  // Start and length are kept within the text, since replace throws for a start beyond its end.
  const int s = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
  const int l = std::clamp(SelLength(), 0, static_cast<int>(text.size()) - s);
  text.replace(static_cast<size_t>(s), static_cast<size_t>(l), 1, Key);
  text = ZvCorrectFloatText(text);
  const size_t p = text.find(fFS.DecimalSeparator);
  if (p != UnicodeString::npos) {
    size_t e = text.find_first_of(u"eE", p);
    // Decimals end where an exponent begins: in "1.25e3" the separator is at 1 and the "e" at 4,
    // which leaves 4 - 1 - 1 = 2.
    const size_t decimals = (e == UnicodeString::npos ? text.size() : e) - p - 1;
    if (decimals > fDecimalPlaces) return false;
  }
  // A sign or a separator alone is a number being started.
  if (text == u"-" || text == u"+" || text == UnicodeString(1, fFS.DecimalSeparator)) return true;
  double value = 0;
  if (!ZvIsValidFloat(text, value)) return false;
  TZvMultiGridCustomColumn* col = FGrid ? FGrid->FSelectedColumn : nullptr;
  if (FGrid && FGrid->OnGetBoundaryValues && col) {
    double lo = 0, hi = 0;
    FGrid->OnGetBoundaryValues(this, col, lo, hi);
    // The value is rounded to the shown places before it is compared, so a tiny binary remainder
    // does not push a number equal to a limit past it.
    const double scale = std::pow(10.0, fDecimalPlaces);
    const double v = std::round(value * scale) / scale;
    if (v < lo || v > hi) return false;
  }
  return true;
}

bool TZvInplaceEdit::IsValidChar(char16_t AKey) { return NumberAccepts(AKey); }

void TZvInplaceEdit::KeyPress(char16_t& Key) {
  // The space that follows Ctrl+Space is dropped once; the flag is cleared on every key press, so
  // a later space is typed normally.
  if (fWasCtrlSpace && Key == u' ') {
    fWasCtrlSpace = false;
    Key = 0;
    return;
  }
  fWasCtrlSpace = false;
  TZvMultiGridCustomColumn* col = FGrid ? FGrid->FSelectedColumn : nullptr;
  if (TField* f = col ? col->Field() : nullptr) {
    // Characters are corrected before the grid's handler and the checks below, which therefore
    // judge the character that will really be entered. Only float fields have a decimal separator
    // to correct.
    if (f->DataType() == ftFloat) CFxNumEditKeyFunc::CorrectDecimalSeparator(Key, fFS);
    if (f->DataType() == ftFloat || f->DataType() == ftInteger || f->DataType() == ftLargeint)
      CFxNumEditKeyFunc::CorrectCzechCharAsNumber(Key);
  }
  if (TZvMultiGridDateColumn* date = DateColumn()) {
    const bool open = date->PopupVisible();
    if (Key == u',' || Key == u'.' || Key == u'/') {
      if (open) {
        Key = 0;
        return;
      }
      const int len = static_cast<int>(EditText().size());
      // With the whole date selected, the separator would replace it. Collapsing the selection to
      // the start keeps the date.
      if (len > 0 && SelStart() == 0 && SelLength() == len) Perform(EM_SETSEL, 0, 0);
      // Comma, point and slash all become the separator that the column's mask holds, so a user
      // need not know which one it is.
      Key = DateSeparatorOfColumns();
    } else if (Key == VK_RETURN && open) {
      date->CloseUpPopup(true);
      Key = 0;
      return;
    } else if (Key == u'+' || Key == u'-' || Key == u'T' || Key == u't') {
      if (open) {
        date->PopupKeyPress(Key);
      } else if ((Key == u'T' || Key == u't') && FGrid && FGrid->CanEditModify()) {
        // The whole part of a date value is the day and the fraction the time, so floor gives
        // today without a time.
        SetDate(std::floor(Now()));
      }
      // Swallowed even when nothing was done: plus and minus of the keypad were already handled in
      // KeyDown and must not reach the text.
      Key = 0;
      return;
    }
  }
  // The grid comes first and may change or clear the character. The tests below use what it left.
  if (FGrid) FGrid->KeyPress(Key);
  if (Key >= 32 && FGrid &&
      (!FGrid->CanEditAcceptKey(Key) || (fDecimalPlaces > 0 && !NumberAccepts(Key)))) {
    MessageBeep(MB_OK);
    Key = 0;
    return;
  }
  switch (Key) {
    // Code 1 is Ctrl+A and would otherwise reach the edit as a control character, as would Tab.
    case 1:
    case VK_TAB: Key = 0; return;
    case VK_RETURN: {
      const int len = static_cast<int>(EditText().size());
      // Enter switches between the whole text selected and the caret at its end. An empty text
      // counts as selected.
      if (SelStart() == 0 && SelLength() == len)
        Deselect();
      else
        SelectAll();
      Key = 0;
      return;
    }
    case VK_ESCAPE:
      // Back to the field's text: the typed text is dropped first.
      if (FGrid) FGrid->FEditTextModified = false;
      UpdateContents();
      SelectAll();
      Key = 0;
      return;
    default:
      // Backspace, Ctrl+V (22), Ctrl+X (24) and printable characters change the text and need the
      // grid's permission. Other control codes, such as Ctrl+C (3), pass without it.
      if ((Key == VK_BACK || Key == 22 || Key == 24 || Key >= 32) && !EditCanModify()) {
        Key = 0;
        return;
      }
  }
  TZCLEdit::KeyPress(Key);
}

// ---------------------------------------------------------------------------
// Text changes

void TZvInplaceEdit::Change() {
  TZCLEdit::Change();
  TZvMultiGridCustomColumn* col = FGrid ? FGrid->FSelectedColumn : nullptr;
  if (!col) return;
  col->DoChange();
  // Text that the grid itself writes into the editor must not start a search; only the user's
  // typing should.
  if (RollColumn() && !FGrid->fInPlaceEditUpdating) WhispererTextChanged();
  const UnicodeString text = Text();
  if (!fBlock && (col->Complete() || col->Kind() == ckLookup) && text != FLastText) {
    // After deleting, completion would bring the deleted end straight back. The text is remembered
    // so that a further change event with the same text is left alone too.
    if (FKey == VK_BACK || FKey == VK_DELETE) {
      FLastText = text;
    } else if (!text.empty()) {
      UnicodeString completed = text;
      if (col->CompleteText(completed)) {
        // If "Pr" is completed to "Prague", the whole word is shown with positions 2 to 6
        // selected. The next typed letter then replaces the proposed end, and "Pr" is kept as the
        // text already dealt with.
        const int typed = static_cast<int>(text.size());
        InitValue(completed);
        Perform(EM_SETSEL, typed, static_cast<LPARAM>(completed.size()));
        FLastText = completed.substr(0, static_cast<size_t>(typed));
      }
    }
  }
  // Runs last, on the text that completion may have changed.
  GroupDigits();
}

// Puts thousand separators into a number while it is typed. Setting the grouped text raises Change
// and leads back here, which FFormatting stops. Lookup columns are left out, since they show
// another text than the field's number.
void TZvInplaceEdit::GroupDigits() {
  TZvMultiGridCustomColumn* col = FGrid ? FGrid->FSelectedColumn : nullptr;
  TField* f = col ? col->Field() : nullptr;
  if (!f || FFormatting || dynamic_cast<TZvMultiGridLookupColumn*>(col)) return;
  const bool isFloat = f->DataType() == ftFloat && !IsDurationColumn(col);
  const auto* intField = dynamic_cast<TIntegerField*>(f);
  // Whole numbers are grouped only if their display format asks for it with a comma.
  const bool isInt = intField && intField->DisplayFormat().find(u',') != UnicodeString::npos;
  if (!isFloat && !isInt) return;
  FFormatting = true;
  TZvScopeExit atEnd([&] { FFormatting = false; });
  const UnicodeString text = Text();
  const int oldLen = static_cast<int>(text.size());
  const int selStart = SelStart();
  // A minus alone is a number being started and is not formatted yet.
  if (!text.empty() && text != u"-") {
    const UnicodeString grouped =
        ZvFormatFloatStr(ZvRemoveThousandSeparator(text), fFS.ThousandSeparator != 0);
    if (grouped != text) {
      InitValue(grouped);
      if (Focused()) {
        // Keeps the caret's distance from the end of the text. For "1234" becoming "1,234", a
        // caret at 4 goes to 5 + 4 - 4 = 5 and one at 1 goes to 2, still in front of "234".
        const int at = static_cast<int>(grouped.size()) + selStart - oldLen;
        Perform(EM_SETSEL, at, at);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Lists and popups

bool TZvInplaceEdit::IsPopupVisible() {
  if (FEditStyle == esPickList || FEditStyle == esDataList) return FListVisible;
  if (RollEllipsis()) return TZCLEdit::IsPopupVisible();
  // The date calendar is not counted here. Enter in an open calendar therefore passes DropDownKeys
  // and is handled in the date part of KeyPress.
  return false;
}

void TZvInplaceEdit::DropDown(bool ADisableEdit) {
  if (FEditStyle == esPickList || FEditStyle == esDataList)
    DropDownList();
  else if (RollEllipsis())
    TZCLEdit::DropDown(ADisableEdit);
  else if (FGrid)
    FGrid->EditButtonClick();
}

void TZvInplaceEdit::CloseUp(bool AAccept) {
  if (FEditStyle == esPickList || FEditStyle == esDataList) {
    CloseUpList(AAccept);
    return;
  }
  TZvMultiGridCustomRollColumn* col = RollEllipsis() ? RollColumn() : nullptr;
  if (!col) return;
  const bool visible = WhispererVisible();
  // No running timer means the open list matches the typed text, so the framework may close it and
  // take the selected item.
  if (visible && !WhispererTimerRunning()) {
    TZCLEdit::CloseUp(AAccept);
    return;
  }
  // Here the list is closed or lags behind the text, so its selection is not used. Unless an
  // edited text is to be accepted in a cell that can be changed, nothing more happens.
  StopChangeTimer();
  if (visible) fPopup->Hide();
  if (!FGrid || !FGrid->FEditTextModified || !AAccept || !EditCanModify()) return;
  // Faster than the pause: the first record matching what was typed.
  IRef<IZvRoll> roll = col->Roll();
  if (!roll || !roll->HasWhisperer()) return;
  auto* data = FGrid->DataSource() ? dynamic_cast<TZvCustomObjectDataSet*>(FGrid->DataSource()->DataSet()) : nullptr;
  // The data set's current object goes along with the text; it is null when the grid shows another
  // kind of data set.
  IRef<IZvWhispererItems> items = roll->GetWhispererItems(Text(), true, data ? data->CurrentObject() : nullptr);
  if (!items) return;
  items->First();
  if (!items->Eof()) ApplyWhispererItem(items->GetItem());
}

void TZvInplaceEdit::TogglePopup() {
  if (RollEllipsis()) {
    // What has been typed is settled before the button opens the full roll.
    CloseUp(true);
    if (FGrid) FGrid->EditButtonClick();
    return;
  }
  if (FEditStyle == esPickList || FEditStyle == esDataList) {
    if (FListVisible)
      CloseUpList(true);
    else
      DropDownList();
    return;
  }
  if (FGrid) FGrid->EditButtonClick();
}

void TZvInplaceEdit::DropDownList() {
  // Does nothing when a list is already open, or when the style has none.
  if (FListVisible || !FActiveList || !FGrid) return;
  FGrid->UpdateText();
  TZvMultiGridCustomColumn* col = FGrid->FSelectedColumn;
  int height = FActiveList->Height();
  if (FActiveList == FDataList && col && col->Field()) {
    TField* f = col->Field();
    FDataList->SetColor(Color());
    FDataList->SetFont(Font());
    FDataList->SetRowCount(static_cast<int>(col->DropDownRows()));
    // The lookup data set is attached only on opening, and CloseUpList detaches it again. The key
    // value is set after the source, so the list can find the current record.
    FLookupSource->SetDataSet(f->LookupDataSet());
    FDataList->SetKeyField(f->LookupKeyFields());
    FDataList->SetListField(f->LookupResultField());
    FDataList->SetListSource(FLookupSource.get());
    if (TField* key = f->DataSet()->FindField(f->KeyFields())) FDataList->SetKeyValue(key->Value());
    height = FDataList->Height();
  } else if (FActiveList == FPickList && col) {
    FPickList->SetColor(Color());
    FPickList->SetFont(Font());
    FPickList->Items()->Assign(*col->PickList());
    const int count = FPickList->Items()->Count();
    // The list is only as high as its items need, up to DropDownRows: three items of height 11
    // give 3 * 11 + 4 = 37.
    const int rows = count < static_cast<int>(col->DropDownRows()) ? count : static_cast<int>(col->DropDownRows());
    height = rows * FPickList->ItemHeight() + 4;
    TField* f = col->Field();
    // An empty field selects nothing, so closing with acceptance then leaves the cell unchanged.
    FPickList->SetItemIndex(!f || f->IsNull() ? -1 : FPickList->Items()->IndexOf(col->GetText()));
    int widest = 0;
    for (int i = 0; i < count; ++i)
      widest = std::max(widest, ZvTextMetrics().TextWidth(FPickList->Font(), FPickList->Items()->Get(i)));
    // The list is never narrower than the editor and grows to fit its longest item.
    FPickList->SetWidth(std::max(Width(), widest + 4));
  }
  if (FActiveList != FPickList) FActiveList->SetWidth(Width());
  TWinControl* host = FActiveList->Parent();
  const TPoint below = ClientToScreen(TPoint{0, Height()});
  // A list inside the grid is placed in the grid's coordinates, one without a parent in those of
  // the screen. The test for room below is made in screen coordinates in both cases.
  TPoint at = host ? host->ScreenToClient(below) : below;
  const int bottom = host ? host->ClientToScreen(TPoint{0, host->ClientHeight()}).Y : Screen()->Height();
  // Without room below, the list opens above. With an editor 17 high and a list 92 high it moves
  // up by 109, so its lower edge meets the editor's upper one.
  if (below.Y + height > std::min(bottom, Screen()->Height())) at.Y -= Height() + height;
  FActiveList->SetBounds(at.X, at.Y, FActiveList->Width(), height);
  FActiveList->SetVisible(true);
  FActiveList->BringToFront();
  FListVisible = true;
  Invalidate();
  // The focus stays in the editor, whose WndProc passes the keys on to the list.
  if (CanFocus()) TZCLEdit::SetFocus();
}

void TZvInplaceEdit::CloseUpList(bool Accept) {
  if (!FListVisible) return;
  // A mouse button still held in the list would keep the mouse captured by a window that is about
  // to be hidden.
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  Variant value;
  bool have = false;
  if (FActiveList && FActiveList == FDataList) {
    // The chosen value is read before the lists are hidden and the source is detached, as the data
    // list may lose its value with the source.
    value = FDataList->KeyValue();
    have = !value.IsNull();
  } else if (FPickList && FPickList->ItemIndex() >= 0) {
    value = Variant(FPickList->Items()->Get(FPickList->ItemIndex()));
    have = true;
  }
  if (FPickList) FPickList->SetVisible(false);
  if (FDataList) FDataList->SetVisible(false);
  FListVisible = false;
  if (FDataList) FDataList->SetListSource(nullptr);
  FLookupSource->SetDataSet(nullptr);
  Invalidate();
  if (!Accept || !FGrid) return;
  TZvMultiGridCustomColumn* col = FGrid->FSelectedColumn;
  if (FActiveList && FActiveList == FDataList) {
    TField* f = col ? col->Field() : nullptr;
    TField* key = f && f->DataSet() ? f->DataSet()->FindField(f->KeyFields()) : nullptr;
    if (key && key->CanModify() && have) {
      // The choice is written to the key field. The text is then read back from the grid, because
      // what the cell shows comes from the looked-up record and not from the key.
      f->DataSet()->Edit();
      key->SetValue(value);
      FGrid->FEditText = FGrid->GetEditText();
      InitValue(FGrid->FEditText);
    }
  } else if (have && EditCanModify()) {
    // A picked item is plain text: it goes into the editor first and from there through the grid
    // into the data. InitValue keeps it from being completed to another text.
    InitValue(value.AsString());
    FGrid->UpdateText();
    FGrid->UpdateData();
  }
}

// ---------------------------------------------------------------------------
// Messages

void TZvInplaceEdit::Clipboard(TMessage& Message) {
  // Cut, paste, clear and undo bypass KeyPress, so permission is asked here, and the grid is told
  // the new text afterwards. A refusal leaves both text and clipboard untouched.
  try {
    CheckModify();
  } catch (const EAbort&) {
    return;
  }
  const UnicodeString saved = EditText();
  try {
    TCustomMaskEdit::Dispatch(Message);
    if (FGrid) FGrid->SetEditText(FGrid->FSelectedColumn, Text());
  } catch (const std::exception&) {
    // If the new text is not accepted, the former one returns fully selected and the focus stays
    // in the editor.
    SetEditText(saved);
    SelectAll();
    if (CanFocus()) TZCLEdit::SetFocus();
    EditErrorRestored();
  }
}

void TZvInplaceEdit::KillFocus(TMessage& Message) {
  StopChangeTimer();
  // For a date column this closes the calendar without taking its date.
  if (FGrid && FGrid->FSelectedColumn) FGrid->FSelectedColumn->DoExit();
  const HWND to = static_cast<HWND>(Message.WParam);
  const bool toGrid = FGrid && FGrid->HandleAllocated() && to == FGrid->Handle();
  // When the focus leaves the grid, editing is marked as suspended rather than simply ended. A
  // move from the editor to its own grid does not count as leaving.
  if (FGrid && FGrid->FEditMode && !toGrid) {
    FGrid->FSuspendedEditMode = true;
    if (!FGrid->HasOption(goAlwaysShowEditor)) FGrid->HideEdit();
  }
  CloseUpList(false);
  Deselect();
  // Leaving for a control outside the grid is the grid's exit as well.
  if (FGrid) FGrid->LeftTo(to);
}

void TZvInplaceEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
      if (FEditStyle != esSimple) {
        uint16_t key = static_cast<uint16_t>(Message.WParam);
        TShiftState shift = KeyDataToShiftState(static_cast<uint32_t>(Message.LParam));
        if (Message.Msg == WM_SYSKEYDOWN) shift |= ssAlt;
        // WM_CHAR carries a character and not a key code, and the two overlap: "(" has the value
        // of the Down key and "&" that of Up. Characters must therefore not reach DropDownKeys.
        if (Message.Msg != WM_CHAR && DropDownKeys(key, shift)) return;
        // With a list open, remaining keys and characters go to it, which is how typing searches
        // the pick list.
        if (FListVisible && FActiveList && FActiveList->HandleAllocated()) {
          Message.Result = SendMessageW(FActiveList->Handle(), Message.Msg, Message.WParam, Message.LParam);
          return;
        }
      }
      break;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO: Clipboard(Message); return;
    case WM_SETFOCUS:
      TZCLEdit::WndProc(Message);
      fIsFocusing = true;
      return;
    case WM_LBUTTONUP:
      TZCLEdit::WndProc(Message);
      // The click that brings the focus selects the whole text; later clicks only place the caret.
      if (fIsFocusing) {
        SelectAll();
        fIsFocusing = false;
      }
      return;
    case WM_KILLFOCUS:
      KillFocus(Message);
      TZCLEdit::WndProc(Message);
      if (FGrid) {
        FGrid->RepaintCurrentRow();
        FGrid->RepaintSelectedRows();
      }
      return;
    case CM_WANTSPECIALKEY:
      TZCLEdit::WndProc(Message);
      // Claims Enter while a list or calendar is open, so a form's default button does not take it
      // first.
      if (Message.WParam == VK_RETURN && (FListVisible || fDatePopupVisible)) Message.Result = 1;
      return;
    case CM_CHILDKEY:
      if (RollColumn() && (Message.WParam == VK_RETURN || Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
        RollChildKey(Message);
        // A nonzero result means the list has used the key. Otherwise it goes on along the usual
        // way.
        if (Message.Result != 0) return;
      }
      break;
    case CM_SHOWINGCHANGED: return;
    // Arrows and characters are claimed for the editor, so dialog navigation does not act on them.
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    default: break;
  }
  TZCLEdit::WndProc(Message);
}

// ---------------------------------------------------------------------------
// The type-ahead list of roll columns

TZvMultiGridCustomRollColumn* TZvInplaceEdit::RollColumn() {
  return FGrid ? dynamic_cast<TZvMultiGridCustomRollColumn*>(FGrid->FSelectedColumn) : nullptr;
}

bool TZvInplaceEdit::RollEllipsis() { return FEditStyle == esEllipsis && RollColumn(); }

TZCLPopupWindow* TZvInplaceEdit::CreatePopup() {
  TZvMultiGridCustomRollColumn* col = RollColumn();
  IRef<IZvRoll> roll = col ? col->Roll() : nullptr;
  // A roll without a whisperer gets no popup, so callers have to expect null.
  if (!roll || !roll->HasWhisperer()) return nullptr;
  auto* popup = new TZvRollComboEditPopup(this);
  // Text coming from the list is set like a loaded value, with the caret behind it, so it does not
  // set off completion.
  popup->SetOnSetTextToEditEvent([this](TObject*, const UnicodeString& AText) {
    InitValue(AText);
    const int end = static_cast<int>(EditText().size());
    Perform(EM_SETSEL, end, end);
  });
  // Looked up once for each editor; the flag is set first, so a missing profiler is not searched
  // for again. The grid's context is preferred and the general application context is the
  // fallback.
  if (!fProfilerLookedUp) {
    fProfilerLookedUp = true;
    IRef<IZvContext> context = FGrid ? FGrid->Context() : nullptr;
    IRef<IZvApplicationContext> app;
    if (IRef<IZvAppContext> owner = Supports<IZvAppContext>(context)) app = owner->GetAppContext();
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(app ? app : AppContext())) fProfiler = profilers->GetCPNTProfiler();
  }
  popup->SetProfiler(fProfiler);
  return popup;
}

bool TZvInplaceEdit::WhispererVisible() { return RollColumn() && fPopup && fPopup->Visible(); }

int TZvInplaceEdit::WhispererItemCount() {
  auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup);
  return popup && popup->Visible() ? popup->ItemCount() : 0;
}

bool TZvInplaceEdit::WhispererTimerRunning() const { return fChangeTimer && fChangeTimer->Enabled(); }

void TZvInplaceEdit::WhispererTextChanged() {
  if (fDisableWhispererWindowUpdate || !GetPopup() || !Enabled() || !Visible() || ReadOnly()) return;
  // The search is configured only when the list is closed. While it is open, further typing just
  // restarts the pause.
  if (!fPopup->Visible()) PrepareWhisperer();
  // Tested again because PrepareWhisperer frees the popup when the roll has no whisperer.
  if (fPopup) RestartChangeTimer();
}

void TZvInplaceEdit::PrepareWhisperer() {
  TZvMultiGridCustomRollColumn* col = RollColumn();
  IRef<IZvRoll> roll = col ? col->Roll() : nullptr;
  auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup);
  if (!roll || !roll->HasWhisperer() || !popup) {
    StopChangeTimer();
    FreePopup();
    return;
  }
  // The popup asks the column for its roll each time instead of keeping one, so the column must
  // live as long as the popup can ask.
  popup->SetOnGetRollEvent([col] { return col->Roll(); });
  TZvParameters params;
  col->SaveToParams(&params, vkFindPart);
  // The column's values are saved first and the event may then adjust them; only after that is the
  // text field's name read from the parameters.
  col->DoBeforeValidate(false, &params, vkFindPart);
  roll->ConfigWhisperer(params.ParamAsString(u"_TextField", u""), &params);
}

namespace {
int WhispererDelay(const IRef<IZvContext>& AContext) {
  IRef<IZvApplicationContext> app;
  if (IRef<IZvAppContext> owner = Supports<IZvAppContext>(AContext)) app = owner->GetAppContext();
  IRef<IZvZelvoClientACe> client = ZvQueryExtension<IZvZelvoClientACe>(app ? app : AppContext());
  return client ? client->GetDelayToShowWhisperer() : 0;
}
}  // namespace

void TZvInplaceEdit::RestartChangeTimer() {
  // A blank text searches for nothing: the pending search is dropped and an open list closes
  // without taking an item.
  if (ZRLString::IsBlank(Text())) {
    StopChangeTimer();
    if (fPopup && fPopup->Visible()) TZCLEdit::CloseUp(false);
    return;
  }
  if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup)) popup->StartUpdateWhisperer();
  if (!fChangeTimer) {
    fChangeTimer = new TTimer(this);
    fChangeTimer->OnTimer = [this](TObject* Sender) { ProcessChangeTimer(Sender); };
  }
  // Switching off and on starts the interval afresh, so the search waits for a pause in typing.
  // With a delay of 300 ms and keys at 0, 200 and 400 ms it runs once, at about 700.
  fChangeTimer->SetEnabled(false);
  // A delay of 0 is raised to 1, since a timer with a zero interval does not fire.
  fChangeTimer->SetInterval(static_cast<UINT>(std::max(WhispererDelay(FGrid ? FGrid->Context() : nullptr), 1)));
  fChangeTimer->SetEnabled(true);
}

void TZvInplaceEdit::StopChangeTimer() {
  // The member is cleared before the timer is deleted, so WhispererTimerRunning is false at once
  // and a nested call finds nothing to delete.
  TTimer* timer = fChangeTimer;
  fChangeTimer = nullptr;
  if (timer) {
    // Also from inside its own event: the timer touches nothing after it.
    timer->SetEnabled(false);
    delete timer;
  }
  if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup)) popup->StopUpdateWhisperer();
}

void TZvInplaceEdit::ProcessChangeTimer(TObject* Sender) {
  TZvProfilerScope scope(fProfiler, [this] { return ClassName(); }, u"ProcessChangeTimer");
  StopChangeTimer();
  // The timer passes itself as sender and only shows the list. RollChildKey passes null, which
  // allows a single match to be accepted at once.
  UpdateWhispererList(Sender == nullptr);
}

void TZvInplaceEdit::UpdateWhispererList(bool AAutoAccept) {
  auto* popup = dynamic_cast<TZvRollComboEditPopup*>(GetPopup());
  if (!popup || !FGrid) return;
  auto* data = FGrid->DataSource() ? dynamic_cast<TZvCustomObjectDataSet*>(FGrid->DataSource()->DataSet()) : nullptr;
  if (popup->UpdateWhisperer(Text(), data ? data->CurrentObject() : nullptr)) {
    if (AAutoAccept && popup->ItemCount() == 1) {
      // The list has to be open for closing with acceptance to take its item, so it is opened
      // first if needed.
      if (!popup->Visible()) DropDown(false);
      TZCLEdit::CloseUp(true);
    } else {
      DropDown(false);
    }
  } else {
    StopChangeTimer();
    if (popup->Visible()) TZCLEdit::CloseUp(false);
  }
}

void TZvInplaceEdit::AcceptPopupValue() {
  if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup)) ApplyWhispererItem(popup->GetItem());
}

void TZvInplaceEdit::ApplyWhispererItem(const IRef<IZvWhispererItem>& AItem) {
  // An item without an identifier cannot be stored, so the field is left as it is.
  if (!AItem || ZvIsEmptyOID(AItem->GetID()) || !FGrid) return;
  if (FActiveList && FActiveList != FDataList) return;
  TZvMultiGridCustomColumn* col = FGrid->FSelectedColumn;
  TField* f = col ? col->Field() : nullptr;
  if (!f || !f->DataSet()) return;
  f->DataSet()->Edit();
  // The field stores the item's identifier and not its text. The text to show is read back through
  // the grid below.
  f->SetAsString(AItem->GetID());
  FGrid->FSuspendedEditMode = false;
  const UnicodeString text = FGrid->GetEditText();
  if (ZRLString::IsBlank(text)) {
    // With no text to show, the typed text must no longer count as a change, or the grid could
    // still try to store it.
    FGrid->FEditTextModified = false;
  } else {
    FGrid->FEditText = text;
    InitValue(text);
    FGrid->UpdateData();
  }
  Invalidate();
}

void TZvInplaceEdit::RollChildKey(TMessage& Message) {
  Message.Result = 0;
  TZvMultiGridCustomRollColumn* col = RollColumn();
  IRef<IZvRoll> roll = col ? col->Roll() : nullptr;
  const auto key = static_cast<uint16_t>(Message.WParam);
  if (roll && roll->HasWhisperer() && !roll->HasOnlyAutoCompleteDataSource() && key != VK_RETURN) {
    // A pending search is run now, so the arrow works on a list that fits the text. If that
    // accepts a single match, the list is closed and the test below lets the key go on.
    if (WhispererTimerRunning()) ProcessChangeTimer(nullptr);
    if (WhispererVisible() && WhispererItemCount() > 1) {
      // The list moves its selection; the grid keeps its record.
      uint16_t k = key;
      if (auto* popup = dynamic_cast<TZvRollComboEditPopup*>(fPopup)) popup->KeyDown(k, 0);
      Message.Result = 1;
    }
    return;
  }
  // Read before CloseUp, which hides the list. Enter is used up only if a list was open; otherwise
  // it keeps its usual meaning.
  const bool visible = WhispererVisible();
  if (WhispererTimerRunning() || visible) CloseUp(true);
  if (visible && key == VK_RETURN) Message.Result = 1;
}

// ---------------------------------------------------------------------------
// The date column's popup calendar and date keys

TZvMultiGridDateColumn::~TZvMultiGridDateColumn() {
  // The callback refers to this column, so it is cut before the column goes. The calendar itself
  // is not deleted here.
  if (fPopup) fPopup->OnCloseUp = nullptr;
  fPopup = nullptr;
}

// Creates the calendar on first use, with the grid's in-place editor as its base. Without that
// editor the result is null, which DropDownPopup and UserAction test.
TZCLPopupCalendar* TZvMultiGridDateColumn::PopupWindow() {
  if (!fPopup && FGrid && FGrid->GetInplaceEdit()) {
    fPopup = CreatePopupCalendar(FGrid->GetInplaceEdit());
    fPopup->OnCloseUp = [this](bool AAccept) { CloseUpPopup(AAccept); };
  }
  return fPopup;
}

void TZvMultiGridDateColumn::ApplyDate(TDateTime Value) {
  TField* f = Field();
  // Writes only to an accessible column of an active grid that is already editing; this method
  // does not start the editing itself.
  if (!f || !ColumnLink()->Active() || !FGrid || !FGrid->DataLink()->Editing() || !Accessible()) return;
  if (CFxDateTime::ValidDate(Value) && Value != 0) {
    // The time of day is kept when the column shows it: 45000.75 with the new date 45010 becomes
    // 45010.75. Otherwise the new value has no time.
    const double keepTime = fShowTime ? f->AsDateTime() - std::floor(f->AsDateTime()) : 0;
    f->SetAsDateTime(std::floor(Value) + keepTime);
  } else {
    SetText(u"");
    f->SetAsDateTime(CFxDateTime::StrToDateFmtDef(CFxDateTime::DefDateFormat(), u"", 0));
  }
}

void TZvMultiGridDateColumn::DropDownPopup() {
  TZCLPopupCalendar* popup = PopupWindow();
  if (!popup || ReadOnly() || fPopupVisible) return;
  TZvInplaceEdit* edit = FGrid->GetInplaceEdit();
  TRect r;
  if (edit) {
    const TPoint o = edit->ClientToScreen(TPoint{0, 0});
    r = Rect(o.X, o.Y, o.X + edit->Width(), o.Y + edit->Height());
  }
  const TPoint at = ZCLRect::GetHappyPosition(r, popup->Width(), popup->Height(), false);
  UnicodeString text = GetText();
  // An empty cell is given today's date first, so the calendar and the editor start from the same
  // day.
  if (ZRLString::IsBlank(text) || text == SMultiGridEmptyDate) {
    SetText(CFxDate::DateToStr(Date()));
    text = GetText();
  }
  // A text that cannot be read as a date opens the calendar at today.
  const TDateTime d = CFxDateTime::StrToDateFmtDef(CFxDateTime::DefDateFormat(), Trim(text), Date());
  if (CFxDateTime::ValidDate(d)) popup->SetValue(IRef<IZvPopupValue<TDate>>(MakeObj<TZvPopupValue<TDate>>(d)));
  popup->Show(at);
  fPopupVisible = true;
  if (edit) {
    edit->InitValue(GetText());
    // The caret is removed while the calendar is open, and CloseUpPopup creates it again.
    if (edit->Focused()) DestroyCaret();
    edit->SetDatePopupVisible(true);
  }
}

void TZvMultiGridDateColumn::CloseUpPopup(bool Accept) {
  if (!fPopup || !fPopupVisible) return;
  if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
  // The date is read before the calendar is hidden and applied only after the focus is back in the
  // editor.
  const TDateTime value = ZvPopupValueOf<TDate>(fPopup->GetValue());
  fPopup->Hide();
  TZvInplaceEdit* edit = FGrid ? FGrid->GetInplaceEdit() : nullptr;
  try {
    if (edit && edit->CanFocus()) {
      edit->SetFocus();
      if (edit->HandleAllocated()) CreateCaret(edit->Handle(), 1, edit->ClientHeight());
    }
  } catch (const std::exception&) {
    // The focus stays where it is.
  }
  // The flags of the column and the editor are reset together on leaving, also when storing the
  // date throws. They stay set until the date has been applied.
  TZvScopeExit atEnd([&] {
    fPopupVisible = false;
    if (edit) edit->SetDatePopupVisible(false);
  });
  if (Accept) {
    ApplyDate(value);
    if (edit) {
      edit->InitValue(CFxDateTime::FormatDateTime(CFxDateTime::DefDateFormat(), value));
      edit->SelectAll();
    }
    if (FGrid) FGrid->RepaintCurrentRow();
  }
}

void TZvMultiGridDateColumn::PopupKeyDown(uint16_t& Key, TShiftState Shift) {
  if (fPopup) fPopup->EditorKeyDown(Key, Shift);
}

void TZvMultiGridDateColumn::PopupKeyPress(char16_t& Key) {
  if (!fPopup || !fPopup->HandleAllocated()) return;
  // The focus stays in the editor, so the character is sent straight to the calendar's window.
  SendMessageW(fPopup->Handle(), WM_CHAR, Key, 0);
}

void TZvMultiGridDateColumn::UserAction() {
  TZvMultiGridCustomColumn::UserAction();
  if (!PopupWindow()) return;
  // The button works as a switch: a second press closes the calendar and takes its date.
  if (fPopupVisible)
    CloseUpPopup(true);
  else
    DropDownPopup();
}

void TZvMultiGridDateColumn::DoExit() { CloseUpPopup(false); }

void TZvMultiGridDateColumn::AfterSetInplaceEdit() {
  TZvMultiGridCustomColumn::AfterSetInplaceEdit();
  if (TZvInplaceEdit* edit = FGrid ? FGrid->GetInplaceEdit() : nullptr) {
    // Replaces the pictures that the editor's constructor chose with those for a calendar button,
    // and the colours with them.
    edit->Button()->SetImageIndex(26);
    edit->Button()->SetDisabledImageIndex(24);
    edit->Button()->SetHotImageIndex(28);
    edit->Button()->SetPressedImageIndex(28);
    edit->ResetColors(true);
  }
}
