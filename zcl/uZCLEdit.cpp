#include "uZCLEdit.h"

#include "Forms.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iDatasetDataProtection.h"
#include "uZCLPopupWindow.h"

namespace {

constexpr const char* kEditUnit = "uZCLEdit";
constexpr UINT kEditSetSel = EM_SETSEL;
// Posted to itself by an edit that keeps the focus on exit: the focus
// change under way completes first, then the focus comes back.
constexpr UINT kEditRefocus = 0x8000 + 0x2B1;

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
  TRect area = m ? m->WorkareaRect : screen->WorkAreaRect();
  auto fits = [&](int X, int Y) {
    return X >= area.Left && Y >= area.Top && X + AWidth <= area.Right && Y + AHeight <= area.Bottom;
  };
  const TPoint candidates[] = {{AEdit.Left, AEdit.Bottom}, {AEdit.Right - AWidth, AEdit.Bottom},
                               {AEdit.Left, AEdit.Top - AHeight}, {AEdit.Right - AWidth, AEdit.Top - AHeight}};
  for (TPoint p : candidates)
    if (fits(p.X, p.Y)) return p;
  return TPoint{area.Left + (area.Width() - AWidth) / 2, area.Top + (area.Height() - AHeight) / 2};
}

}  // namespace

int ZvEditBeepCount() { return gEditBeeps; }

TZCLCustEdit::TZCLCustEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
  fControlStyle.Include(csReplicatable);
}

TZCLCustEdit::~TZCLCustEdit() {
  if (fDataLink) {
    fDataLink->OnDataChange = nullptr;
    fDataLink->OnEditingChange = nullptr;
    fDataLink->OnUpdateData = nullptr;
    fDataLink->OnActiveChange = nullptr;
    fDataLink->SetDataSource(nullptr);
    fDataLink.reset();
  }
  fEditCanvas.reset();
  TZCLPopupWindow* p = fPopup;
  fPopup = nullptr;
  delete p;
}

HRESULT TZCLCustEdit::QueryInterface(const TGUID& iid, void** obj) {
  return ZvQueryOwnInterfaces<IZvDataLinkControl, IZvCorrectDataProtectionAccessible>(this, iid, obj);
}

// ---------------------------------------------------------------------------
// Binding

void TZCLCustEdit::CreateDataLink() {
  if (fDataLink) return;
  fDataLink = std::make_unique<TZCLEditDataLink>();
  fDataLink->SetControl(this);
  fDataLink->OnUpdateData = [this](TObject*) {
    if (!IsBound()) ZRLAssertFailed(u"Assertion failure", kEditUnit, __LINE__);
    BeforeUpdateData();
    UpdateData();
  };
  fDataLink->OnActiveChange = [this](TObject* Sender) {
    BeforeActiveChange(Sender);
    if (IsBound() && fDataLink->Active()) ActiveChange();
  };
  fDataLink->OnDataChange = [this](TObject* Sender) {
    BeforeDataChange(Sender);
    if (IsBound()) DataChange();
  };
  fDataLink->OnEditingChange = [this](TObject* Sender) {
    BeforeEditingChange(Sender);
    if (IsBound()) EditingChange();
  };
}

bool TZCLCustEdit::IsBound() const {
  return fDataLink && fDataLink->DataSource() && !fDataLink->FieldName().empty() && fDataLink->DataSet();
}

TDataSource* TZCLCustEdit::DataSource() const { return fDataLink ? fDataLink->DataSource() : nullptr; }

void TZCLCustEdit::SetDataSource(TDataSource* AValue) {
  CreateDataLink();
  if (TDataSource* old = fDataLink->DataSource()) old->RemoveFreeNotification(this);
  fDataLink->SetDataSource(AValue);
  if (AValue) AValue->FreeNotification(this);
  DataSourceChanged();
}

UnicodeString TZCLCustEdit::DataField() const { return fDataLink ? fDataLink->FieldName() : UnicodeString(); }

void TZCLCustEdit::SetDataField(const UnicodeString& AValue) {
  CreateDataLink();
  fDataLink->SetFieldName(AValue);
  DataFieldChanged();
}

TField* TZCLCustEdit::Field() const { return IsBound() ? fDataLink->Field() : nullptr; }

void TZCLCustEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomMaskEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && fDataLink && AComponent == fDataLink->DataSource()) SetDataSource(nullptr);
  if (Operation == opRemove && AComponent == fPopup) fPopup = nullptr;
}

bool TZCLCustEdit::DataProtectionAccessible() const {
  if (!fDataLink || !fDataLink->DataSource() || !fDataLink->DataSet() || fDataLink->FieldName().empty())
    return true;
  return TComponentHelper::DataProtectionAccessible(const_cast<TZCLCustEdit*>(this), fDataLink->DataSet(),
                                                    fDataLink->FieldName(), u"");
}

bool TZCLCustEdit::ReadOnly() const {
  if (fDataLink && fDataLink->DataSource()) return fDataLink->ReadOnly();
  return TCustomEdit::ReadOnly();
}

void TZCLCustEdit::SetReadOnly(bool AValue) {
  fBaseReadOnly = AValue;
  bool flag = AValue || !DataProtectionAccessible();
  SetEditReadOnly(flag);
  if (fDataLink && fDataLink->DataSource() && !ComponentState().Contains(csLoading)) fDataLink->SetReadOnly(flag);
}

void TZCLCustEdit::SetEnabled(bool AValue) { TCustomMaskEdit::SetEnabled(AValue && DataProtectionAccessible()); }

bool TZCLCustEdit::GetDataLinkEnabled() { return IsBound() && fDataLink->Enabled; }

void TZCLCustEdit::SetDataLinkEnabled(bool AValue) {
  if (IsBound()) fDataLink->Enabled = AValue;
}

void TZCLCustEdit::Loaded() {
  TCustomMaskEdit::Loaded();
  if (fDataLink && fDataLink->DataSource()) fDataLink->SetReadOnly(TCustomEdit::ReadOnly());
  if (ComponentState().Contains(csDesigning)) DataChange();
}

bool TZCLCustEdit::IsTextStored() const {
  return !IsBound() && !EditText().empty() && !SameText(EditText(), Name());
}

bool TZCLCustEdit::ExecuteAction(TBasicAction* Action) {
  return TCustomMaskEdit::ExecuteAction(Action) || (IsBound() && fDataLink->ExecuteAction(Action));
}

bool TZCLCustEdit::UpdateAction(TBasicAction* Action) {
  return TCustomMaskEdit::UpdateAction(Action) || (IsBound() && fDataLink->UpdateAction(Action));
}

void TZCLCustEdit::UpdateData() {
  if (!IsBound() || !fDataLink->Field()) ZRLAssertFailed(u"Assertion failure", kEditUnit, __LINE__);
  fDataLink->Field()->SetText(Text());
}

void TZCLCustEdit::DataChange() {
  TField* f = fDataLink ? fDataLink->Field() : nullptr;
  if (!f) {
    fAlignment = taLeftJustify;
    SetEditMask(u"");
    SetEditText(ComponentState().Contains(csDesigning) ? Name() : UnicodeString());
    return;
  }
  if (!DataProtectionAccessible()) {
    SetEditText(u"*****");
    return;
  }
  if (fAlignment != f->Alignment()) {
    SetEditText(u"");
    fAlignment = f->Alignment();
  }
  if (EditMask() != f->EditMask()) SetEditMask(f->EditMask());
  if (!ComponentState().Contains(csDesigning) && EditIsStringField(f) && MaxLength() == 0) SetMaxLength(f->Size());
  if (Focused() && fDataLink->CanModify()) {
    SetText(f->Text());
  } else {
    SetEditText(f->DisplayText());
    if (fDataLink->Editing()) SetModified(true);
  }
}

void TZCLCustEdit::EditingChange() { SetEditReadOnly(fDataLink->ReadOnly()); }

bool TZCLCustEdit::IsValidChar(char16_t AKey) {
  if (IsBound() && fDataLink->Field()) return fDataLink->Field()->IsValidChar(AKey);
  return true;
}

// ---------------------------------------------------------------------------
// Typing

bool TZCLCustEdit::EditCanModify() {
  if (IsBound()) return fDataLink->Edit();
  return TCustomMaskEdit::EditCanModify();
}

void TZCLCustEdit::Change() {
  if (IsBound()) fDataLink->Modified();
  TCustomMaskEdit::Change();
}

void TZCLCustEdit::Reset() {
  if (IsBound()) {
    fDataLink->Reset();
    SelectAllText();
  } else {
    TCustomMaskEdit::Reset();
  }
}

void TZCLCustEdit::SelectAllText() { SelectAll(); }

void TZCLCustEdit::TakeFocusBack(bool AAfterFocusChange) {
  if (!CanFocus()) return;
  if (AAfterFocusChange && HandleAllocated())
    PostMessageW(Handle(), kEditRefocus, 0, 0);
  else
    SetFocus();
}

void TZCLCustEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (IsPopupVisible()) {
    fPopup->EditorKeyDown(Key, Shift);
    return;
  }
  // Delete, or Insert with Shift, start an edit of the record.
  if (IsBound() && (Key == VK_DELETE || (Key == VK_INSERT && (Shift & 1)))) fDataLink->Edit();
  TCustomMaskEdit::KeyDown(Key, Shift);
}

void TZCLCustEdit::KeyPress(char16_t& Key) {
  if (Key == 13 || Key == 27 || (Key == 10 && IsPopupVisible())) {
    if (IsPopupVisible()) {
      CloseUp(Key != 27);
      Key = 0;
    } else {
      if (TCustomForm* form = GetParentForm(this); form && form->HandleAllocated())
        PostMessageW(form->Handle(), CM_DIALOGKEY, static_cast<uint8_t>(Key), 0);
      if (Key == 13) {
        if (!ReadOnly()) CanExit();
        if (IsBound() && !ReadOnly() && fDataLink->DataSet() &&
            (fDataLink->DataSet()->State() == dsEdit || fDataLink->DataSet()->State() == dsInsert ||
             fDataLink->DataSet()->State() == dsSetKey))
          fDataLink->UpdateRecord();
        char16_t enter = 13;
        TCustomMaskEdit::KeyPress(enter);
        Key = 0;
      }
    }
  }
  bool valid = IsValidChar(Key);
  if (IsBound() && Key != 0) {
    if (Key >= 32 && !valid) {
      ++gEditBeeps;
      Key = 0;
    } else if (Key == 27) {
      fDataLink->Reset();
      SelectAllText();
      Key = 0;
    } else if (Key == 8 || Key == 22 || Key == 24 || Key >= 32) {
      if (!fDataLink->Edit()) Key = 0;
    }
  }
  TCustomMaskEdit::KeyPress(Key);
}

// ---------------------------------------------------------------------------
// Clipboard and undo

void TZCLCustEdit::BeforePaste() {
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
    } else if (fDataLink->Edit()) {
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
  switch (Message.Msg) {
    case kEditRefocus:
      if (CanFocus()) SetFocus();
      return;
    case WM_GETDLGCODE:
      Message.Result = 133;  // arrows, all keys, characters; Tab stays the form's
      return;
    case CM_GETDATALINK:
      Message.Result = IsBound() ? reinterpret_cast<LRESULT>(fDataLink.get()) : 0;
      return;
    case WM_CUT: GuardedClipboard(Message, &TZCLCustEdit::BeforeCut, &TZCLCustEdit::AfterCut); return;
    case WM_PASTE: GuardedClipboard(Message, &TZCLCustEdit::BeforePaste, &TZCLCustEdit::AfterPaste); return;
    case WM_CLEAR: GuardedClipboard(Message, &TZCLCustEdit::BeforeClear, &TZCLCustEdit::AfterClear); return;
    case WM_UNDO: GuardedClipboard(Message, &TZCLCustEdit::BeforeUndo, &TZCLCustEdit::AfterUndo); return;
    case CM_ENTER: {
      bool changed = !fFocused;
      fFocused = true;
      if (changed && fAlignment != taLeftJustify && !IsMasked()) Invalidate();
      UpdateFocusState();
      TCustomMaskEdit::Dispatch(Message);
      if (IsBound() && !fDataLink->CanModify()) SetEditReadOnly(true);
      if (fAutoSelectOnEnter && !ReadOnly() && HandleAllocated()) PostMessageW(Handle(), kEditSetSel, 0, -1);
      return;
    }
    case CM_EXIT: {
      if (ReadOnly()) return;  // no validation, no update, no exit callback
      bool canExit = true;
      try {
        canExit = CanExit();
        BeforeExitUpdate();
        if (IsBound() && fDataLink->DataSet() &&
            (fDataLink->DataSet()->State() == dsEdit || fDataLink->DataSet()->State() == dsInsert ||
             fDataLink->DataSet()->State() == dsSetKey)) {
          try {
            fDataLink->UpdateRecord();
          } catch (const EAbort&) {
          }
        }
        if (canExit) {
          fFocused = false;
          CheckCursorHook();
          UpdateFocusState();
          TCustomMaskEdit::Dispatch(Message);
        } else {
          SelectAllText();
          TakeFocusBack(true);
        }
      } catch (...) {
        SelectAllText();
        TakeFocusBack(true);
        throw;
      }
      return;
    }
    case WM_KILLFOCUS:
      TCustomMaskEdit::Dispatch(Message);
      ValidateEdit();
      fForcedFocusOnPopupClose = false;
      CloseUp(AcceptOnAutoCloseUp());
      return;
    case CM_CANCELMODE: {
      TCustomMaskEdit::Dispatch(Message);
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

bool TZCLCustEdit::IsPopupVisible() {
  TZCLPopupWindow* p = GetPopup();
  return p && p->Visible();
}

void TZCLCustEdit::DropDown(bool ADisableEdit) {
  if (IsBound()) fDataLink->Edit();
  fDisableEditOnPopup = ADisableEdit;
  TZCLPopupWindow* p = GetPopup();
  if (!p || ReadOnly() || !Enabled() || p->Visible() || !Focused()) return;
  DoDropDown();
  TakeFocusBack();
  TPoint o = ClientToScreen(TPoint{0, 0});
  TRect r = Rect(o.X, o.Y, o.X + Width(), o.Y + Height());
  p->Show(EditHappyPosition(r, p->Width(), p->Height()));
  if (fDisableEditOnPopup) {
    SetEditReadOnly(true);
    DestroyCaret();
    fCaretWidth = 0;
  }
}

bool TZCLCustEdit::AcceptValueStep() {
  if (!IsPopupValueChanged()) return false;
  if (IsBound()) fDataLink->Edit();
  AcceptPopupValue();
  SelectAllText();
  return true;
}

void TZCLCustEdit::CloseUp(bool AAccept) {
  if (IsPopupVisible()) {
    if (HWND captured = GetCapture()) SendMessageW(captured, WM_CANCELMODE, 0, 0);
    DoCloseUp();
    fPopup->Hide();
    try {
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
    try {
      if (AAccept && EditCanModify() && AcceptValueStep() && Focused()) SelectAllText();
    } catch (...) {
      fDisableWhispererWindowUpdate = false;
      throw;
    }
    fDisableWhispererWindowUpdate = false;
  } else if (CanAcceptWithoutPopup() && AAccept && EditCanModify() && AcceptValueStep() && Focused()) {
    SelectAllText();
  }
}

// ---------------------------------------------------------------------------
// Unit start

namespace {
int gEditUnitStarts = 0;
}

void uZCLEditInitialization() {
  if (gEditUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustEdit>(u"TZCLCustEdit", ZvClassInfo<TCustomEdit>())
      .Prop(u"ReadOnly", &TZCLCustEdit::ReadOnly, &TZCLCustEdit::SetReadOnly)
      .Default(false);
}

void uZCLEditFinalization() {
  if (gEditUnitStarts > 0) --gEditUnitStarts;
}
