/*
 * Implements a single-line edit that can be bound to a dataset field, a descendant with a button
 * inside its right edge, that button's glyph window, and the style hook that colours and frames
 * them. Field events arrive through callbacks handed to the base constructor and fill the text;
 * changes by the user ask the data link for a record edit first, and leaving the control validates
 * the text and writes it back. A popup is created on first use, opened by DropDown and ended by
 * CloseUp, which also takes over its value. A click on the glyph focuses the edit and toggles that
 * popup unless OnButtonClick is set. The unit keeps start counts, so initialization and
 * finalization calls must be paired.
 */
#include "uZCLEdit.h"

#include "Forms.h"
#include "Menus.h"
#include "Styles.h"
#include "iAppContext.h"
#include "iKVORStylesACe.h"
#include "iProfiler.h"
#include "iProfilerACe.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iDatasetDataProtection.h"
#include "iZRLScope.h"
#include "uZCLPopupWindow.h"

namespace {

constexpr const char* kEditUnit = "uZCLEdit";
constexpr UINT kEditSetSel = EM_SETSEL;
// Posted to itself by an edit that keeps the focus on exit: the focus
// change under way completes first, then the focus comes back.
constexpr UINT kEditRefocus = 0x8000 + 0x2B1;

// A null field counts as no string. DataChange takes Size as a length limit only for these types,
// since for other types it need not be a number of characters.
bool EditIsStringField(TField* AField) {
  return AField && (AField->DataType() == ftString || AField->DataType() == ftWideString);
}

// The default beep of a refused character: headless, it is only counted.
int gEditBeeps = 0;

// Where a popup of the size goes near the edit's screen rectangle: below
// it, left-aligned, when that lies on a monitor; else above it; else the
// rectangle's monitor's work area keeps it.
TPoint EditHappyPosition(const TRect& AEdit, int AWidth, int AHeight) {
  TScreen* screen = Screen();
  TMonitor* m = screen->MonitorFromRect(AEdit);
  // When no monitor is reported for the rectangle, the screen's own work area is used instead.
  TRect area = m ? m->WorkareaRect : screen->WorkAreaRect();
  auto fits = [&](int X, int Y) {
    return X >= area.Left && Y >= area.Top && X + AWidth <= area.Right && Y + AHeight <= area.Bottom;
  };
  // The order is below with left edges aligned, below with right edges aligned, then the same two
  // above. In a work area of 1000 by 800 with an edit from 900 to 1000 across, bottom at 120, a
  // popup of 200 by 300 would end at 1100 in the first place; the second runs from 800 to 1000 and
  // is taken.
  const TPoint candidates[] = {{AEdit.Left, AEdit.Bottom}, {AEdit.Right - AWidth, AEdit.Bottom},
                               {AEdit.Left, AEdit.Top - AHeight}, {AEdit.Right - AWidth, AEdit.Top - AHeight}};
  for (TPoint p : candidates)
    if (fits(p.X, p.Y)) return p;
  // When no place fits, the popup is centred in the work area, even if it then covers the edit.
  // One wider than the area sticks out equally on both sides: 1200 in 1000 gives an offset of
  // -100.
  return TPoint{area.Left + (area.Width() - AWidth) / 2, area.Top + (area.Height() - AHeight) / 2};
}

}  // namespace

int ZvEditBeepCount() { return gEditBeeps; }

// These keys change the text without producing a character, so the key press filter would never
// get to ask for the record edit. The key itself is left as it is.
void ZvEditDBAwareKeyDown(TFieldDataLink* ALink, bool ABound, uint16_t AKey, TShiftState AShift) {
  // Delete, or Insert with Shift, start an edit of the record.
  if (ABound && ALink && (AKey == VK_DELETE || (AKey == VK_INSERT && (AShift & 1)))) ALink->Edit();
}

// Filters one typed character for a bound edit; setting AKey to zero swallows it. A letter that
// the field refuses is counted as a beep and dropped. Backspace (8) lies below the space (32), so
// it is never refused as invalid, but like paste, cut and valid characters it is dropped when the
// link cannot start an edit. Other control codes, such as Enter, pass untouched.
void ZvEditDBAwareKeyPress(TCustomEdit* AEdit, TFieldDataLink* ALink, bool AValid, char16_t& AKey) {
  if (!ALink || AKey == 0) return;
  if (AKey >= VK_SPACE && !AValid) {
    ++gEditBeeps;
    AKey = 0;
  } else if (AKey == VK_ESCAPE) {
    ALink->Reset();
    AEdit->SelectAll();
    AKey = 0;
  } else if (AKey == VK_BACK || AKey == CHAR_CTRL_V || AKey == CHAR_CTRL_X || AKey >= VK_SPACE) {
    if (!ALink->Edit()) AKey = 0;
  }
}

// The four callbacks serve data change, editing change, data update and active change. The Before
// hooks of the first, second and fourth run even when unbound, while the work on the field waits
// for a binding; an update without a binding is a programming error and asserts. The callbacks
// capture this, so the link must not outlive the edit.
TZCLCustEdit::TZCLCustEdit(TComponent* AOwner)
    : TZCLProtectedFieldControl<TCustomMaskEdit, TZCLCustEdit>(
          AOwner, {[this](TObject* Sender) {
                     BeforeDataChange(Sender);
                     if (IsBound()) DataChange();
                   },
                   [this](TObject* Sender) {
                     BeforeEditingChange(Sender);
                     if (IsBound()) EditingChange();
                   },
                   [this](TObject*) {
                     if (!IsBound()) ZRLAssertFailed(u"Assertion failure", kEditUnit, __LINE__);
                     BeforeUpdateData();
                     UpdateData();
                   },
                   [this](TObject* Sender) {
                     BeforeActiveChange(Sender);
                     if (IsBound() && DataLink()->Active()) ActiveChange();
                   }}) {
  fControlStyle.Include(csReplicatable);
}

TZCLCustEdit::~TZCLCustEdit() {
  // The link goes first, so no field event can reach an edit that is already partly torn down.
  fLink.Release();
  fEditCanvas.reset();
  // The member is cleared before the delete, so the removal notification does not meet a pointer
  // to a dying popup.
  TZCLPopupWindow* p = fPopup;
  fPopup = nullptr;
  delete p;
}

// ---------------------------------------------------------------------------
// Binding

bool TZCLCustEdit::IsBound() const { return fLink.Active(); }

// The change hook runs after the link has taken the new source, so what it reads through the link
// is already current. SetDataField keeps the same order.
void TZCLCustEdit::SetDataSource(TDataSource* AValue) {
  fLink.SetDataSource(AValue);
  DataSourceChanged();
}

void TZCLCustEdit::SetDataField(const UnicodeString& AValue) {
  fLink.SetDataField(AValue);
  DataFieldChanged();
}

TField* TZCLCustEdit::Field() const { return fLink.Field(); }

void TZCLCustEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TZCLFieldControl<TCustomMaskEdit>::Notification(AComponent, Operation);
  // If the popup is destroyed from elsewhere, forgetting it here prevents a second delete, and the
  // next GetPopup builds a new one.
  if (Operation == opRemove && AComponent == fPopup) fPopup = nullptr;
}

// Tells whether the user may see the bound field. An edit with no link, source, dataset or field
// name has nothing to protect and gets true. The answer decides the read-only and enabled states,
// the asterisks in DataChange and whether UpdateData writes.
bool TZCLCustEdit::DataProtectionAccessible() const {
  if (!DataLink() || !DataLink()->DataSource() || !DataLink()->DataSet() || DataLink()->FieldName().empty())
    return true;
  return TComponentHelper::DataProtectionAccessible(const_cast<TZCLCustEdit*>(this), DataLink()->DataSet(),
                                                    DataLink()->FieldName(), u"");
}

// With a data source the link holds the truth, without one the edit does. Code that sets only one
// of the two can therefore seem to have no effect.
bool TZCLCustEdit::ReadOnly() const {
  if (DataLink() && DataLink()->DataSource()) return DataLink()->ReadOnly();
  return TCustomEdit::ReadOnly();
}

void TZCLCustEdit::SetReadOnly(bool AValue) {
  // This keeps what the caller asked for, not the effective state. For a protected field
  // SetReadOnly(false) stores false here although the edit becomes read-only, and CloseUp later
  // passes this value back to end the popup's lock.
  fBaseReadOnly = AValue;
  bool flag = AValue || !DataProtectionAccessible();
  SetEditReadOnly(flag);
  // During loading the link is left alone; Loaded hands the flag over once the properties have
  // been read.
  if (DataLink() && DataLink()->DataSource() && !ComponentState().Contains(csLoading)) DataLink()->SetReadOnly(flag);
}

// A request to enable turns into a disable while the field is protected, so Enabled can still read
// false right after SetEnabled(true).
void TZCLCustEdit::SetEnabled(bool AValue) { TCustomMaskEdit::SetEnabled(AValue && DataProtectionAccessible()); }

void TZCLCustEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  if (DataLink() && DataLink()->DataSource()) DataLink()->SetReadOnly(TCustomEdit::ReadOnly());
  // In the designer the text is filled at once, without waiting for a data event.
  if (ComponentState().Contains(csDesigning)) DataChange();
}

// Text belongs in the form only when it is the edit's own. Bound text comes from the record, and a
// text equal to the component's name, compared without regard to case, is taken for the default.
bool TZCLCustEdit::IsTextStored() const {
  return !IsBound() && !EditText().empty() && !SameText(EditText(), Name());
}

bool TZCLCustEdit::ExecuteAction(TBasicAction* Action) {
  // The edit's own handling comes first, and the link gets the action only if that declined it and
  // a field is bound. UpdateAction must keep the same order, so that the state shown and the
  // action run come from the same place.
  return TCustomMaskEdit::ExecuteAction(Action) || (IsBound() && DataLink()->ExecuteAction(Action));
}

bool TZCLCustEdit::UpdateAction(TBasicAction* Action) {
  return TCustomMaskEdit::UpdateAction(Action) || (IsBound() && DataLink()->UpdateAction(Action));
}

void TZCLCustEdit::UpdateData() {
  if (!IsBound() || !DataLink()->Field()) ZRLAssertFailed(u"Assertion failure", kEditUnit, __LINE__);
  // A hidden field shows the mask, which must never reach the record.
  if (!DataProtectionAccessible()) return;
  // The field receives the text as a string and does the conversion itself. What is thrown on the
  // way is dealt with in CM_EXIT when the update came from leaving the edit.
  DataLink()->Field()->SetText(Text());
}

void TZCLCustEdit::DataChange() {
  TField* f = DataLink() ? DataLink()->Field() : nullptr;
  if (!f) {
    // Without a field the alignment and mask of the former one must go too, or they would shape
    // the next unbound text.
    SetAlignment(taLeftJustify);
    SetEditMask(u"");
    SetEditText(ComponentState().Contains(csDesigning) ? Name() : UnicodeString());
    return;
  }
  if (!DataProtectionAccessible()) {
    SetEditText(u"*****");
    return;
  }
  // Alignment, mask and length limit are brought in line with the field before the text is set, so
  // that the new text is laid out by this field's rules and not by those of the one before.
  if (Alignment() != f->Alignment()) {
    SetEditText(u"");
    SetAlignment(f->Alignment());
  }
  if (EditMask() != f->EditMask()) SetEditMask(f->EditMask());
  // A length limit set on the edit wins; the field's size is taken only when there is none, which
  // is written as 0.
  if (!ComponentState().Contains(csDesigning) && EditIsStringField(f) && MaxLength() == 0) SetMaxLength(f->Size());
  // While the user can type, the plain form is shown, otherwise the display form. A number with a
  // display format may read 1234.5 during editing and 1,234.50 after the focus has gone.
  if (Focused() && DataLink()->CanModify()) {
    SetText(f->Text());
  } else {
    SetEditText(f->DisplayText());
    if (DataLink()->Editing()) SetModified(true);
  }
}

// Follows the link's read-only flag, not whether the record is being edited. A record at rest
// stays open for typing, and the first change starts its edit through EditCanModify.
void TZCLCustEdit::EditingChange() { SetEditReadOnly(DataLink()->ReadOnly()); }

bool TZCLCustEdit::IsValidChar(char16_t AKey) {
  if (IsBound() && DataLink()->Field()) return DataLink()->Field()->IsValidChar(AKey);
  return true;
}

// ---------------------------------------------------------------------------
// Typing

bool TZCLCustEdit::EditCanModify() {
  // A bound text may change only once the record is in edit mode, so a refusal by the link stops
  // the change.
  if (IsBound()) return DataLink()->Edit();
  return TCustomMaskEdit::EditCanModify();
}

void TZCLCustEdit::Change() {
  // The link is marked before the base tells its listeners, so an update they ask for already
  // counts this text.
  if (IsBound()) DataLink()->Modified();
  TCustomMaskEdit::Change();
}

void TZCLCustEdit::Reset() {
  if (IsBound()) {
    DataLink()->Reset();
    SelectAllText();
  } else {
    TCustomMaskEdit::Reset();
  }
}

void TZCLCustEdit::SelectAllText() { SelectAll(); }

// With AAfterFocusChange the focus is asked for by a posted message, because setting it in the
// middle of a focus change would collide with the move under way. An edit without a window has
// nowhere to post to and sets it directly.
void TZCLCustEdit::TakeFocusBack(bool AAfterFocusChange) {
  if (!CanFocus()) return;
  if (AAfterFocusChange && HandleAllocated())
    PostMessageW(Handle(), kEditRefocus, 0, 0);
  else
    SetFocus();
}

void TZCLCustEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  // An open popup gets the key down alone: neither the record edit nor the base handling takes
  // place.
  if (IsPopupVisible()) {
    fPopup->EditorKeyDown(Key, Shift);
    return;
  }
  ZvEditDBAwareKeyDown(DataLink(), IsBound(), Key, Shift);
  TCustomMaskEdit::KeyDown(Key, Shift);
}

void TZCLCustEdit::KeyPress(char16_t& Key) {
  // An open popup is ended first: Enter (13) and line feed (10, typed as Ctrl+Enter) accept its
  // value, Escape (27) discards it. The key becomes zero, which the filter further down ignores.
  if (Key == VK_RETURN || Key == VK_ESCAPE || (Key == u'\n' && IsPopupVisible())) {
    if (IsPopupVisible()) {
      CloseUp(Key != 27);
      Key = 0;
    } else {
      // Without a popup the form is told of the key, so that its default or cancel button can
      // react. The message is posted, not sent, so the record update below is finished before the
      // form acts.
      if (TCustomForm* form = GetParentForm(this); form && form->HandleAllocated())
        PostMessageW(form->Handle(), CM_DIALOGKEY, static_cast<uint8_t>(Key), 0);
      if (Key == VK_RETURN) {
        // Enter commits without leaving the edit: the text is validated, then pending text is
        // written. The base sees 13 through a copy, because Key is zeroed and the common tail of
        // the method must not handle Enter again. Escape skips this block and resets the text in
        // the filter.
        if (!ReadOnly()) CanExit();
        if (fLink.RecordEditing(ReadOnly())) DataLink()->UpdateRecord();
        char16_t enter = 13;
        TCustomMaskEdit::KeyPress(enter);
        Key = 0;
      }
    }
  }
  bool valid = IsValidChar(Key);
  if (IsBound()) ZvEditDBAwareKeyPress(this, DataLink(), valid, Key);
  TCustomMaskEdit::KeyPress(Key);
}

// ---------------------------------------------------------------------------
// Clipboard and undo

void TZCLCustEdit::BeforePaste() {
  // EAbort is the silent refusal: GuardedClipboard catches it and returns before it has touched
  // the text. The three hooks below refuse in the same way.
  if (ReadOnly()) throw EAbort(u"");
}
void TZCLCustEdit::BeforeCut() {
  if (ReadOnly()) throw EAbort(u"");
}
void TZCLCustEdit::BeforeUndo() {
  if (ReadOnly()) throw EAbort(u"");
}
void TZCLCustEdit::BeforeClear() {
  if (ReadOnly()) throw EAbort(u"");
}

// Runs one clipboard or undo message between its two hooks. An unbound edit reports through
// UnboundTextChanged instead of AAfter; a bound one handles the message only if the link grants
// the edit. If anything fails after the Before hook, the saved text comes back selected and
// focused, and EditErrorRestored is told.
void TZCLCustEdit::GuardedClipboard(TMessage& Message, void (TZCLCustEdit::*ABefore)(),
                                    void (TZCLCustEdit::*AAfter)()) {
  try {
    (this->*ABefore)();
  } catch (const EAbort&) {
    return;  // refused, silently
  }
  UnicodeString saved = EditText();
  try {
    if (!IsBound()) {
      TCustomMaskEdit::Dispatch(Message);
      UnboundTextChanged();
      UpdateFocusState();
    } else if (DataLink()->Edit()) {
      TCustomMaskEdit::Dispatch(Message);
      (this->*AAfter)();
    }
  } catch (const std::exception&) {
    SetEditText(saved);
    SelectAllText();
    TakeFocusBack();
    EditErrorRestored();
  }
}

// ---------------------------------------------------------------------------
// Messages

void TZCLCustEdit::Dispatch(TMessage& Message) {
  // The link sees each message first, and what it handles goes no further.
  if (fLink.Dispatch(Message)) return;
  switch (Message.Msg) {
    case kEditRefocus:
      if (CanFocus()) SetFocus();
      return;
    case WM_GETDLGCODE:
      // The sum is 1 for arrows, 4 for all keys and 128 for characters. The 2 that would claim Tab
      // is left out.
      Message.Result = 133;  // arrows, all keys, characters; Tab stays the form's
      return;
    case WM_CUT: GuardedClipboard(Message, &TZCLCustEdit::BeforeCut, &TZCLCustEdit::AfterCut); return;
    case WM_PASTE: GuardedClipboard(Message, &TZCLCustEdit::BeforePaste, &TZCLCustEdit::AfterPaste); return;
    case WM_CLEAR: GuardedClipboard(Message, &TZCLCustEdit::BeforeClear, &TZCLCustEdit::AfterClear); return;
    case WM_UNDO: GuardedClipboard(Message, &TZCLCustEdit::BeforeUndo, &TZCLCustEdit::AfterUndo); return;
    case CM_ENTER: {
      bool changed = !fFocused;
      fFocused = true;
      // Only a real change of the focus state repaints, and only for unmasked text that is not
      // left-aligned.
      if (changed && Alignment() != taLeftJustify && !IsMasked()) Invalidate();
      UpdateFocusState();
      TCustomMaskEdit::Dispatch(Message);
      // This stands after the base handling so that its result holds: a record that cannot be
      // changed is locked for typing as soon as the edit is entered.
      if (IsBound() && !DataLink()->CanModify()) SetEditReadOnly(true);
      // The range 0 to -1 selects everything. Posting it lets the enter in progress finish first,
      // so that the selection is not lost to its handling of the caret.
      if (fAutoSelectOnEnter && !ReadOnly() && HandleAllocated()) PostMessageW(Handle(), kEditSetSel, 0, -1);
      return;
    }
    case CM_EXIT: {
      if (ReadOnly()) return;  // no validation, no update, no exit callback
      bool canExit = true;
      try {
        // Validation comes first, but pending text is offered to the record whatever it answers.
        // An EAbort from that update counts as a silent refusal and does not hold the focus. Only
        // then does the answer decide between the normal exit and a return to the edit.
        canExit = CanExit();
        BeforeExitUpdate();
        if (fLink.RecordEditing(false)) {
          try {
            DataLink()->UpdateRecord();
          } catch (const EAbort&) {
          }
        }
        if (canExit) {
          fFocused = false;
          CheckCursorHook();
          UpdateFocusState();
          TCustomMaskEdit::Dispatch(Message);
        } else {
          // The focus is still on its way to another control here, so it is fetched back by the
          // posted message.
          SelectAllText();
          TakeFocusBack(true);
        }
      } catch (...) {
        // Any other failure keeps the user on the faulty text, and the exception goes on to the
        // caller so that it can be reported.
        SelectAllText();
        TakeFocusBack(true);
        throw;
      }
      return;
    }
    case WM_KILLFOCUS:
      TCustomMaskEdit::Dispatch(Message);
      ValidateEdit();
      // This must be cleared before CloseUp, which would otherwise pull the focus back from the
      // control that is just receiving it.
      fForcedFocusOnPopupClose = false;
      CloseUp(AcceptOnAutoCloseUp());
      return;
    case CM_CANCELMODE: {
      TCustomMaskEdit::Dispatch(Message);
      // The message carries the control that was clicked. A click on something belonging to this
      // edit's popup leaves it open, any other click closes it, and AcceptOnAutoCloseUp decides
      // what becomes of its value.
      auto* sender = reinterpret_cast<TControl*>(Message.LParam);
      if (IsPopupVisible() && !ZvPopupBelongsTo(sender, this)) CloseUp(AcceptOnAutoCloseUp());
      return;
    }
    default:
      break;
  }
  TCustomMaskEdit::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// Popup

TZCLPopupWindow* TZCLCustEdit::GetPopup() {
  // CreatePopup may return null for an edit without a popup, so the result must be tested. The
  // callback lets the popup ask for its own closing, which then runs through the same CloseUp as
  // all other ways.
  if (!fPopup) {
    fPopup = CreatePopup();
    if (fPopup) fPopup->OnCloseUp = [this](bool AAccept) { CloseUp(AAccept); };
  }
  return fPopup;
}

void TZCLCustEdit::FreePopup() {
  TZCLPopupWindow* p = fPopup;
  fPopup = nullptr;
  delete p;
}

// The question itself can create the popup, because it goes through GetPopup. A true answer
// guarantees that fPopup is set, and KeyDown and CloseUp rely on that when they use it directly.
bool TZCLCustEdit::IsPopupVisible() {
  TZCLPopupWindow* p = GetPopup();
  return p && p->Visible();
}

void TZCLCustEdit::DropDown(bool ADisableEdit) {
  if (IsBound()) DataLink()->Edit();
  fDisableEditOnPopup = ADisableEdit;
  TZCLPopupWindow* p = GetPopup();
  // The popup opens only on a focused, enabled and writable edit, and never twice. GlyphClick
  // therefore sets the focus before it gets here.
  if (!p || ReadOnly() || !Enabled() || p->Visible() || !Focused()) return;
  // This runs before the size is read below, so a popup that is filled or resized here is still
  // placed by its final size.
  DoDropDown();
  TakeFocusBack();
  TPoint o = ClientToScreen(TPoint{0, 0});
  TRect r = Rect(o.X, o.Y, o.X + Width(), o.Y + Height());
  p->Show(EditHappyPosition(r, p->Width(), p->Height()));
  // The lock goes past SetReadOnly on purpose: fBaseReadOnly keeps the caller's wish, and CloseUp
  // can restore it. The caret goes away as well, since typing has no effect while the lock holds.
  if (fDisableEditOnPopup) {
    SetEditReadOnly(true);
    DestroyCaret();
    fCaretWidth = 0;
  }
}

// Returns false and leaves the text alone when the popup's value is unchanged. Otherwise the
// record must be in edit mode before the value is taken over, because that changes the bound text.
bool TZCLCustEdit::AcceptValueStep() {
  if (!IsPopupValueChanged()) return false;
  if (IsBound()) DataLink()->Edit();
  AcceptPopupValue();
  SelectAllText();
  return true;
}

// Ends a visible popup, or, for an edit that can accept without one, just takes over the value.
// With AAccept false the value is dropped in both cases.
void TZCLCustEdit::CloseUp(bool AAccept) {
  if (IsPopupVisible()) {
    // Whatever holds the mouse, such as a drag inside the popup, is told to let go before its
    // window disappears.
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    DoCloseUp();
    fPopup->Hide();
    try {
      // The caret destroyed by DropDown is made anew, 2 pixels wide for a bold font and 1
      // otherwise, but only if the edit really got the focus. A failure here is swallowed so that
      // the lock below is lifted in any case.
      if (CanFocus() && fForcedFocusOnPopupClose) {
        SetFocus();
        if (GetFocus() == Handle()) {
          bool bold = Font().Style().Contains(fsBold);
          fCaretWidth = bold ? 2 : 1;
          CreateCaret(Handle(), fCaretWidth, ZvTextMetrics().TextHeight(Font()));
        }
      }
    } catch (const std::exception&) {
    }
    fForcedFocusOnPopupClose = true;
    // The lock of DropDown ends; a read-only state set meanwhile stays.
    SetReadOnly(fBaseReadOnly);
    Invalidate();
    fDisableWhispererWindowUpdate = true;
    TZvScopeExit atEnd([&] { fDisableWhispererWindowUpdate = false; });
    // The conditions run from left to right: the right to modify is obtained before the value is
    // taken. The flag set above covers just this step and is reset even if it throws.
    if (AAccept && EditCanModify() && AcceptValueStep() && Focused()) SelectAllText();
  } else if (CanAcceptWithoutPopup() && AAccept && EditCanModify() && AcceptValueStep() && Focused()) {
    SelectAllText();
  }
}

// ---------------------------------------------------------------------------
// Unit start

namespace {
int gEditUnitStarts = 0;
}

void uZCLEditButtonedInitialization();
void uZCLEditButtonedFinalization();

void uZCLEditInitialization() {
  // This is called on every start, not just the first, because the buttoned part keeps its own
  // count. The finalization calls its counterpart equally often.
  uZCLEditButtonedInitialization();
  if (gEditUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustEdit>(u"TZCLCustEdit", ZvClassInfo<TCustomEdit>())
      .Prop(u"ReadOnly", &TZCLCustEdit::ReadOnly, &TZCLCustEdit::SetReadOnly)
      .Default(false);
}

void uZCLEditFinalization() {
  if (gEditUnitStarts > 0) --gEditUnitStarts;
  uZCLEditButtonedFinalization();
}

// ---------------------------------------------------------------------------
// The edit button and its glyph

namespace {

constexpr uint32_t kGlyphExComposited = 0x02000000;  // WS_EX_COMPOSITED
constexpr TShiftState kPopupAltShift = 2;
// While this is null, Images() has no default list to fall back on.
TZvComponentImagesSource gComponentImages = nullptr;

bool ButtonStyled() { return TStyleManager::IsCustomStyleActive(); }

}  // namespace

void ZvSetComponentImagesSource(TZvComponentImagesSource ASource) { gComponentImages = ASource; }

TZCLEditButton::TGlyph::TGlyph(TZCLEditButton* AButton)
    : TCustomControl(AButton->fEditControl), fButton(AButton), fBitMap(std::make_unique<TBitmap>()) {
  // The glyph is hidden before it gets its parent, so it does not appear until the button is made
  // visible.
  fVisible = false;
  SetParent(AButton->fEditControl);
  fBitMap->SetPixelFormat(pf32bit);
  ResetBitmapIndex();
}

TZCLEditButton::TGlyph::~TGlyph() = default;

void TZCLEditButton::TGlyph::CreateParams(TCreateParams& AParams) {
  TCustomControl::CreateParams(AParams);
  // The Tab key must not stop on the glyph, which is part of the edit. The composited style paints
  // through a buffer and avoids flicker.
  AParams.Style &= ~static_cast<uint32_t>(WS_TABSTOP);
  AParams.ExStyle |= kGlyphExComposited;
}

void TZCLEditButton::TGlyph::CreateWnd() {
  TCustomControl::CreateWnd();
  // UpdateEditMargins does nothing without the edit's window. By the time its child gets one the
  // edit has its own, so the room for a visible glyph is reserved here.
  if (fVisible) {
    fButton->fEditControl->UpdateEditMargins();
    if (!fButton->fEditControl->ReadOnly()) SetEnabled(true);
  }
}

void TZCLEditButton::TGlyph::SetState(TButtonState AState) {
  fState = AState;
  Invalidate();
}

void TZCLEditButton::TGlyph::WndProc(TMessage& Message) {
  // A right click on the glyph is dropped when the edit has no context menu of its own.
  if (Message.Msg == WM_CONTEXTMENU && !fButton->fEditControl->PopupMenu()) return;
  TCustomControl::WndProc(Message);
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
      // A drop-down menu replaces the pushed look, except in the designer. It opens at the glyph's
      // left side, one edit height below its top.
      if (fButton->fDropDownMenu && !ComponentState().Contains(csDesigning)) {
        TPoint p = ClientToScreen(TPoint{0, 0});
        fButton->fDropDownMenu->Popup(p.X, p.Y + fButton->fEditControl->Height());
      } else {
        SetState(bsPushed);
      }
      break;
    case WM_LBUTTONUP:
    // Releasing the button gives the normal state, not the hot one, even with the mouse still over
    // the glyph; PaintGlyph then picks the hot colour by the mouse position.
    case CM_MOUSELEAVE: SetState(bsNormal); break;
    case CM_MOUSEENTER: SetState(bsHot); break;
    case CM_VISIBLECHANGED:
      fButton->UpdateBounds();
      Invalidate();
      break;
    case CM_STYLECHANGED: ResetBitmapIndex(); break;
    default: break;
  }
}

void TZCLEditButton::TGlyph::Click() {
  // The handler gets the edit as the sender, not this inner window.
  if (OnClick) OnClick(fButton->fEditControl);
}

// Chooses the list position for the current state, or -1 for nothing to draw. A state index of -1
// falls back to the normal image. The final step adds one for an enabled glyph only, so the
// indexes stored in the button are one lower than the positions drawn.
int TZCLEditButton::TGlyph::GetImageIndex() {
  if (!fButton->fEditControl->Images() || !fVisible) return -1;
  int index = fButton->fImageIndex;
  if (!fEnabled && fButton->fDisabledImageIndex != -1) index = fButton->fDisabledImageIndex;
  if (fEnabled && fState == bsHot && fButton->fHotImageIndex != -1) index = fButton->fHotImageIndex;
  if (fEnabled && fState == bsPushed && fButton->fPressedImageIndex != -1) index = fButton->fPressedImageIndex;
  if (fEnabled) ++index;
  return index;
}

void TZCLEditButton::TGlyph::UpdateBitmap() {
  int index = GetImageIndex();
  // The bitmap is redrawn only when the position changes. After a change of size or style
  // ResetBitmapIndex must be called, or the old picture stays.
  if (index < 0 || index == fBitMapIndexLoaded) return;
  TImageList* images = fButton->fEditControl->Images();
  fBitMap->SetSize(ClientWidth(), ClientHeight());
  TCanvas& c = fBitMap->Canvas();
  // Fuchsia serves as the transparent colour: where the image leaves it, the colour painted under
  // the glyph shows through.
  c.Brush.SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, ClientWidth(), ClientHeight()));
  fBitMap->SetTransparent(true);
  if (index >= images->Count()) {
    // The visible sign of a missing image.
    c.Brush.SetColor(clRed);
    c.FillRect(Rect(0, 0, ClientWidth(), ClientHeight()));
  } else {
    images->Draw(c, (ClientWidth() - images->Width()) / 2, (ClientHeight() - images->Height()) / 2, index, true);
  }
  fBitMapIndexLoaded = index;
}

void TZCLEditButton::TGlyph::Paint() {
  TCustomControl::Paint();
  if (fButton->fEditControl->Images() && fVisible) PaintGlyph(ClientRect());
}

void TZCLEditButton::TGlyph::PaintGlyph(const TRect& ARect) {
  if (!fVisible || !Canvas()) return;
  TZCLCustButtonedEdit* edit = fButton->fEditControl;
  if (ButtonStyled()) {
    TColor text, back;
    TZCLCustEditStyleHook::GetEditColors(edit, text, back);
    fColor = back;
  }
  bool focused = edit->Focused();
  UpdateBitmap();
  TColor color;
  // The order sets the priority: disabled beats hot, hot beats focused, focused beats normal.
  if (edit->ReadOnly() || !edit->Enabled())
    color = edit->EditButtonDisabledColor();
  else if (fState == bsHot || ZvMouseControl() == this)
    color = edit->EditButtonHotColor();
  else if (focused)
    color = edit->EditButtonFocusedColor();
  else
    color = edit->EditButtonNormalColor();
  TCanvas c(Canvas());
  // Here clFuchsia stands for no fill, so what is already painted stays visible behind the image.
  if (color != clFuchsia) {
    c.Brush.SetColor(color);
    c.FillRect(ARect);
  }
  if (fBitMapIndexLoaded >= 0) c.Draw(ARect.Left, ARect.Top, *fBitMap);
}

TZCLEditButton::TZCLEditButton(TZCLCustButtonedEdit* AEditControl) : fEditControl(AEditControl) {
  fGlyph = new TGlyph(this);
}

TZCLEditButton::~TZCLEditButton() {
  // The member is cleared first, because removing the glyph from its parent can send messages that
  // come back to this button, and its methods test the pointer. The glyph is deleted here although
  // the edit is its component owner.
  TGlyph* g = fGlyph;
  fGlyph = nullptr;
  if (g) {
    if (g->Parent()) g->Parent()->RemoveControl(g);
    delete g;
  }
}

HRESULT TZCLEditButton::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZCLEditButton>(this, iid, obj);
}

TPersistent* TZCLEditButton::GetOwner() { return fEditControl; }

void TZCLEditButton::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TZCLEditButton*>(Source)) {
    fImageIndex = b->fImageIndex, fDisabledImageIndex = b->fDisabledImageIndex;
    fHotImageIndex = b->fHotImageIndex, fPressedImageIndex = b->fPressedImageIndex;
    fDropDownMenu = b->fDropDownMenu;
    // The indexes above are copied without a repaint. This call recomputes the bounds and resets
    // the loaded bitmap, so the new images appear.
    SetImageWidth(b->fImageWidth);
    SetVisible(b->Visible());
    SetEnabled(b->Enabled());
    return;
  }
  TPersistent::Assign(Source);
}

int TZCLEditButton::GetWidth() { return fGlyph && fGlyph->Visible() ? fGlyph->Width() : 0; }

void TZCLEditButton::RepaintIf(TButtonState AState) {
  // A changed index needs a repaint only if the glyph is in the state that uses it.
  if (fGlyph && fGlyph->State() == AState) fGlyph->Invalidate();
}

void TZCLEditButton::SetImageIndex(int AValue) {
  if (fImageIndex == AValue) return;
  fImageIndex = AValue;
  RepaintIf(bsNormal);
}
void TZCLEditButton::SetHotImageIndex(int AValue) {
  if (fHotImageIndex == AValue) return;
  fHotImageIndex = AValue;
  RepaintIf(bsHot);
}
void TZCLEditButton::SetPressedImageIndex(int AValue) {
  if (fPressedImageIndex == AValue) return;
  fPressedImageIndex = AValue;
  RepaintIf(bsPushed);
}
void TZCLEditButton::SetDisabledImageIndex(int AValue) {
  if (fDisabledImageIndex == AValue) return;
  fDisabledImageIndex = AValue;
  // Being disabled is read from the glyph's Enabled, since it is kept apart from the button state.
  if (fGlyph && !fGlyph->Enabled()) fGlyph->Invalidate();
}

void TZCLEditButton::SetDropDownMenu(TPopupMenu* AValue) {
  fDropDownMenu = AValue;
  // The edit is told when the menu is destroyed, and its Notification then clears the reference.
  if (AValue) AValue->FreeNotification(fEditControl);
}

bool TZCLEditButton::Enabled() const { return fGlyph && fGlyph->Enabled(); }
void TZCLEditButton::SetEnabled(bool AValue) {
  if (!fGlyph) return;
  fGlyph->SetEnabled(AValue);
  fGlyph->Invalidate();
}

bool TZCLEditButton::Visible() const { return fGlyph && fGlyph->Visible(); }
void TZCLEditButton::SetVisible(bool AValue) {
  if (!fGlyph) return;
  fGlyph->SetVisible(AValue);
  // A hidden button gives its room back to the text, a shown one takes it.
  fEditControl->UpdateEditMargins();
}

void TZCLEditButton::SetImageWidth(int AValue) {
  fImageWidth = AValue;
  UpdateBounds();
}

void TZCLEditButton::SetHint(const UnicodeString& AValue) {
  if (fGlyph && fGlyph->Hint() != AValue) fGlyph->SetHint(AValue);
}

void TZCLEditButton::Click() {
  if (fGlyph) fGlyph->Click();
}

void TZCLEditButton::UpdateBounds() {
  if (!fGlyph) return;
  TZCLCustButtonedEdit* e = fEditControl;
  // For a single border, no bevel, an edit of 121 by 21 and an image width of 16, left is 121 - 16
  // - 3 - 1 = 101 and height 21 - 2 - 2 = 17. The glyph then ends at 117, four pixels before the
  // edit's right side.
  int width = fImageWidth, height = e->Height() - 2, top = 0, left = e->Width() - width - 3;
  if (e->BorderStyle() == TFormBorderStyle::bsSingle) {
    left -= 1;
    height -= 2;
  }
  if (e->BevelKind() != bkNone) {
    // Inner and outer bevels add up, so both with a width of 1 give 2. A right bevel shifts the
    // glyph, while top and bottom ones each shorten it.
    int b = (e->BevelInner() != bvNone ? e->BevelWidth() : 0) + (e->BevelOuter() != bvNone ? e->BevelWidth() : 0);
    if (e->BevelEdges().Contains(beRight)) left -= b;
    if (e->BevelEdges().Contains(beTop)) height -= b;
    if (e->BevelEdges().Contains(beBottom)) height -= b;
  }
  fGlyph->SetBounds(left, top, width, height);
  fGlyph->ResetBitmapIndex();
}

// ---------------------------------------------------------------------------
// Buttoned edit

TZCLCustButtonedEdit::TZCLCustButtonedEdit(TComponent* AOwner)
    : TZCLCustEdit(AOwner), fClickKey(ShortCut(VK_DOWN, kPopupAltShift)) {
  FImageChangeLink = std::make_unique<TChangeLink>();
  FImageChangeLink->OnChange = [this](TObject* Sender) { ImageListChange(Sender); };
  fButton = std::make_unique<TZCLEditButton>(this);
  fButton->Glyph()->OnClick = [this](TObject*) { GlyphClick(); };
  UpdateButtonColors();
  // Placing the glyph sent the half-made edit messages, so the style
  // engine looked its hook up under a base class's name: it looks again.
  TStyleEngine::ControlDestroyed(this);
}

TZCLCustButtonedEdit::~TZCLCustButtonedEdit() {
  FCanvas.reset();
  // The image list may outlive this edit, so the change link is taken off it before being freed.
  // The button goes while the edit is still its glyph's parent.
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
  FImageChangeLink.reset();
  fButton.reset();
}

HRESULT TZCLCustButtonedEdit::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZCLButtonInCustomEdit>(this, iid, obj);
  return r == S_OK ? r : TZCLCustEdit::QueryInterface(iid, obj);
}

// Reading this property can change it: under a custom style an edit without a list fetches the
// default one, along with its image indexes and width. FImages is set first, so a nested call
// returns at once.
TImageList* TZCLCustButtonedEdit::Images() {
  if (!FImages && ButtonStyled() && gComponentImages) {
    if (TImageList* list = gComponentImages()) {
      FImages = list;
      list->RegisterChanges(FImageChangeLink.get());
      list->FreeNotification(this);
      SetDefaultButtonImages();
      fButton->SetImageWidth(list->Width());
    }
  }
  return FImages;
}

void TZCLCustButtonedEdit::SetImages(TImageList* AValue) {
  if (FImages == AValue) return;
  if (FImages) {
    // A list owned by this edit is deleted, one from elsewhere is only unregistered. Clearing
    // FImages before the delete keeps Notification from reacting to the old list.
    if (FImages->Owner() == this) {
      TImageList* old = FImages;
      FImages = nullptr;
      delete old;
    } else {
      FImages->UnRegisterChanges(FImageChangeLink.get());
    }
  }
  FImages = AValue;
  if (FImages) {
    FImages->RegisterChanges(FImageChangeLink.get());
    FImages->FreeNotification(this);
    fButton->SetImageWidth(FImages->Width());
  }
  fButton->UpdateBounds();
  UpdateEditMargins();
}

void TZCLCustButtonedEdit::ImageListChange(TObject*) {
  if (HandleAllocated()) UpdateEditMargins();
}

void TZCLCustButtonedEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TZCLCustEdit::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) {
    FImages = nullptr;
    fButton->UpdateBounds();
    UpdateEditMargins();
  }
  if (fButton && AComponent == fButton->DropDownMenu()) fButton->SetDropDownMenu(nullptr);
}

void TZCLCustButtonedEdit::BevelChanged() { fButton->UpdateBounds(); }

void TZCLCustButtonedEdit::SetDefaultButtonImages() {
  // With the step of one that GetImageIndex adds when enabled, these values draw position 3 for
  // normal and 5 for hot and pressed, while the disabled image stays at 0.
  fButton->SetImageIndex(2);
  fButton->SetDisabledImageIndex(0);
  fButton->SetHotImageIndex(4);
  fButton->SetPressedImageIndex(4);
}

void TZCLCustButtonedEdit::UpdateButtonColors() {
  auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext());
  // Without a custom style only the hot button is filled. Under one, the enabled states share the
  // edit's background, so the button blends in. If no style manager is found, clFuchsia leaves all
  // of them unfilled.
  if (!ButtonStyled()) {
    fEditButtonNormalColor = fEditButtonDisabledColor = fEditButtonFocusedColor = clFuchsia;
    fEditButtonHotColor = styles ? styles->GetKVORColor(u"acl_EditButtonHot") : clFuchsia;
    return;
  }
  TColor enabled = styles ? styles->GetKVORColor(u"acl_EditBackEnabled") : clFuchsia;
  fEditButtonNormalColor = fEditButtonHotColor = fEditButtonFocusedColor = enabled;
  fEditButtonDisabledColor = styles ? styles->GetKVORColor(u"acl_EditBackDisabled") : clFuchsia;
}

void TZCLCustButtonedEdit::ButtonClick() {
  // The record edit is asked for before the handler runs, so a handler may write to the record. A
  // handler replaces the popup altogether.
  if (IsBound()) DataLink()->Edit();
  if (OnButtonClick)
    OnButtonClick(this);
  else
    TogglePopup();
}

void TZCLCustButtonedEdit::TogglePopup() {
  if (IsPopupVisible())
    CloseUp(true);
  else
    DropDown(true);
}

void TZCLCustButtonedEdit::GlyphClick() {
  // The profiler is looked up once per edit, even if that yields nothing.
  if (!fProfilerTaken) {
    fProfilerTaken = true;
    if (auto profilers = ZvQueryExtension<IZvProfilerACe>(AppContext())) fProfiler = profilers->GetCPNTProfiler();
  }
  TZvProfilerScope scope(fProfiler, Name(), u"OnGlyphButtonClick");
  // The popup opens only on a focused edit.
  if (CanFocus()) SetFocus();
  ButtonClick();
}

void TZCLCustButtonedEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The click key, Alt+Down at the start, takes the same way as a mouse click. It is tested before
  // the base sees it, so it also closes an open popup instead of being passed to it.
  if (fButton->Visible() && ShortCut(Key, Shift) == fClickKey) {
    fButton->Click();
    return;
  }
  TZCLCustEdit::KeyDown(Key, Shift);
}

void TZCLCustButtonedEdit::UpdateEditMargins() {
  if (!HandleAllocated()) return;
  // A glyph 16 wide reserves 17 pixels at the right, one of them as a gap; a hidden one reserves
  // none.
  int right = fButton && fButton->Visible() ? fButton->Glyph()->Width() + 1 : 0;
  Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MakeLParam(0, right));
  DoSetTextHint(TextHint());
  Invalidate();
}

void TZCLCustButtonedEdit::DoSetTextHint(const UnicodeString& AValue) { TZCLCustEdit::DoSetTextHint(AValue); }

void TZCLCustButtonedEdit::WndProc(TMessage& Message) {
  if ((Message.Msg == CN_CTLCOLOREDIT || Message.Msg == CN_CTLCOLORSTATIC) && fButton && fButton->Visible()) {
    // The button's area stays out of the edit's painting.
    if (auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam)) {
      TZCLEditButton::TGlyph* g = fButton->Glyph();
      dc->IntersectClipRect(Rect(0, 0, g->Left(), Height()));
    }
  }
  // The loading state is noted before the base handles the message, so the tests below judge by
  // the state in which it arrived.
  bool loading = ComponentState().Contains(csLoading);
  TZCLCustEdit::WndProc(Message);
  switch (Message.Msg) {
    case CM_FONTCHANGED:
      if (!loading) UpdateEditMargins();
      break;
    case CM_CTL3DCHANGED:
    case CM_BORDERCHANGED:
      if (!loading) fButton->UpdateBounds();
      break;
    case WM_CREATE:
      // The window is made at the size the edit was given before it
      // existed, and no WM_SIZE follows: the button goes to the right edge
      // now (else it stays where the edit's first width put it, over the
      // text).
      fButton->UpdateBounds();
      break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      Invalidate();
      fButton->Glyph()->Invalidate();
      break;
    // A nonzero WParam means read-only, and the button is disabled along with the typing.
    case EM_SETREADONLY: fButton->SetEnabled(Message.WParam == 0); break;
    // Images of the former style are dropped, and the next call of Images() can fetch the new
    // ones.
    case CM_STYLECHANGED: SetImages(nullptr); break;
    default: break;
  }
}

void TZCLCustButtonedEdit::DefaultHandler(TMessage& Message) {
  TZCLCustEdit::DefaultHandler(Message);
  // The glyph moves after the default handling of the size message, when the new size is in place.
  if (Message.Msg == WM_SIZE) fButton->UpdateBounds();
  if (Message.Msg == CN_CTLCOLOREDIT && fButton) fButton->Glyph()->Invalidate();
}

// ---------------------------------------------------------------------------
// Edit style hook

namespace {

constexpr const char16_t* kEditHookClass = u"TZCLCustEditStyleHook";

bool HookStyled() { return TStyleManager::IsCustomStyleActive(); }

}  // namespace

TZCLCustEditStyleHook::TZCLCustEditStyleHook(TControl* AControl) : TEditStyleHook(AControl) {
  if (HookStyled()) RefreshColors();
}

// PaintGlyph uses this too, so the button matches its edit. A disabled or read-only state
// overrides the edit's own colours.
void TZCLCustEditStyleHook::GetEditColors(TControl* AControl, TColor& AText, TColor& ABack) {
  TCustomStyleServices* style = StyleServices();
  auto* edit = dynamic_cast<TZCLCustEdit*>(AControl);
  bool disabled = !AControl->Enabled() || (edit && edit->ReadOnly());
  if (disabled) {
    ABack = style->GetStyleColor(scEditDisabled);
    AText = style->GetSystemColor(clGrayText);
    return;
  }
  // A colour carrying the clSystemColor bits follows the system and gives way to the style:
  // clWindow is replaced, a plain clYellow is kept.
  bool ownBack = edit && (AControl->Color() & clSystemColor) != clSystemColor;
  bool ownText = edit && (AControl->Font().Color() & clSystemColor) != clSystemColor;
  ABack = ownBack ? AControl->Color() : style->GetStyleColor(scEdit);
  AText = ownText ? AControl->Font().Color() : style->GetStyleFontColor(sfEditBoxTextNormal);
}

void TZCLCustEditStyleHook::RefreshColors() { GetEditColors(Control(), fFontColor, fBrushColor); }

UnicodeString TZCLCustEditStyleHook::FrameColorKey(TControl* AControl) {
  auto* edit = dynamic_cast<TZCLCustEdit*>(AControl);
  if (!edit) return u"acl_EditFrameUnfocused";
  bool editable = edit->Enabled() && !edit->ReadOnly();
  // Not being editable comes before focus, so a focused read-only edit still gets the disabled
  // frame.
  if (!editable) return u"acl_EditFrameDisabled";
  bool focused = edit->HandleAllocated() && GetFocus() == edit->Handle();
  return focused && edit->ShowFrameOnFocus() ? u"acl_EditFocusFrame" : u"acl_EditFrameUnfocused";
}

void TZCLCustEditStyleHook::WndProc(TMessage& Message) {
  if (!HookStyled()) {
    TEditStyleHook::WndProc(Message);
    return;
  }
  UINT m = Message.Msg;
  // The last range is the same group of colour messages as sent back to the control by its parent,
  // shifted by CN_BASE.
  bool colours = m == EM_SETREADONLY || (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) || m == CB_SETCURSEL ||
                 m == CM_ENABLEDCHANGED || m == CM_COLORCHANGED || m == CM_FONTCHANGED ||
                 (m >= UINT(CN_BASE) + UINT(WM_CTLCOLORMSGBOX) && m <= CN_CTLCOLORSTATIC);
  auto paintFrame = static_cast<void (TEditStyleHook::*)(HDC)>(&TZCLCustEditStyleHook::PaintNC);
  if (m == WM_PAINT) {
    // The edit paints its whole area itself here: the frame goes on top.
    CallDefaultProc(Message);
    SetHandled(true);
    PaintOnTarget(paintFrame);
    return;
  }
  // Colour messages only renew the stored colours and do not reach the base hook.
  if (colours)
    RefreshColors();
  else
    TEditStyleHook::WndProc(Message);
  // Erasing the background covers the border, so the frame is drawn again.
  if (m == WM_ERASEBKGND) PaintOnTarget(paintFrame);
}

void TZCLCustEditStyleHook::PaintBackground(HDC ACanvas) {
  // The fill keeps off the button; the canvas is the shared paint target,
  // so its clip is given back for the controls painted after this one.
  int saved = ACanvas->SaveDC();
  TZvScopeExit atEnd([&] { ACanvas->RestoreDC(saved); });
  if (HookStyled())
    if (auto* b = dynamic_cast<TZCLCustButtonedEdit*>(Control()); b && b->Button()->Visible()) {
      TZCLEditButton::TGlyph* g = b->Button()->Glyph();
      ACanvas->IntersectClipRect(Rect(0, 0, g->Left(), Control()->Height()));
    }
  TEditStyleHook::PaintBackground(ACanvas);
}

void TZCLCustEditStyleHook::PaintNC(HDC ACanvas) {
  if (!HookStyled()) {
    TEditStyleHook::PaintNC(ACanvas);
    return;
  }
  RefreshColors();
  int w = Control()->Width(), h = Control()->Height();
  TCanvas c(ACanvas);
  c.Brush.SetColor(fBrushColor);
  // Two nested one-pixel frames clear the border to the background colour before the rounded frame
  // is drawn along the inner one.
  c.FrameRect(Rect(0, 0, w, h));
  c.FrameRect(Rect(1, 1, w - 1, h - 1));
  // Without the style manager the style's own border colour frames it.
  TColor frame = StyleServices()->GetStyleColor(scBorder);
  // A style without a border colour gets a frame in the background colour, which makes it
  // invisible.
  if (frame == clNone) frame = fBrushColor;
  if (auto styles = ZvQueryExtension<IZvKvorStyleManagerACe>(AppContext()))
    frame = styles->GetKVORColor(FrameColorKey(Control()));
  c.Pen.SetColor(frame);
  // With a clear brush only the outline is drawn and the text inside survives.
  c.Brush.SetStyle(bsClear);
  c.RoundRect(Rect(1, 1, w - 1, h - 1), 2, 2);
  c.Brush.SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// The buttoned edits' unit start

namespace {
int gButtonedUnitStarts = 0;
}

void uZCLEditButtonedInitialization() {
  if (gButtonedUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustButtonedEdit>(u"TZCLCustButtonedEdit", ZvClassInfo<TZCLCustEdit>());
  TZvClassBuilder<TZCLEdit>(u"TZCLEdit", ZvClassInfo<TZCLCustButtonedEdit>()).Owned();
  // The hook class must be known by name before it can be attached to a control class, and
  // ZvRegisterEditStyleHook depends on this as well.
  TStyleEngine::RegisterStyleHookClass(kEditHookClass, [](TControl* AControl) -> std::unique_ptr<TStyleHook> {
    return std::make_unique<TZCLCustEditStyleHook>(AControl);
  });
  if (!TStyleEngine::IsStyleHookRegistered(u"TZCLEdit", kEditHookClass))
    TStyleEngine::RegisterStyleHook(u"TZCLEdit", kEditHookClass);
}

// Gives another unit's edit class the same hook. A repeated registration under one name is
// skipped.
void ZvRegisterEditStyleHook(const UnicodeString& AControlClass) {
  if (!TStyleEngine::IsStyleHookRegistered(AControlClass, kEditHookClass))
    TStyleEngine::RegisterStyleHook(AControlClass, kEditHookClass);
}

void ZvUnregisterEditStyleHook(const UnicodeString& AControlClass) {
  if (TStyleEngine::IsStyleHookRegistered(AControlClass, kEditHookClass))
    TStyleEngine::UnRegisterStyleHook(AControlClass, kEditHookClass);
}

void uZCLEditButtonedFinalization() {
  // A call without a matching start does nothing, and only the last one detaches the hook.
  if (gButtonedUnitStarts == 0 || --gButtonedUnitStarts > 0) return;
  if (TStyleEngine::IsStyleHookRegistered(u"TZCLEdit", kEditHookClass))
    TStyleEngine::UnRegisterStyleHook(u"TZCLEdit", kEditHookClass);
}
