#include "uZCLComboBox.h"

#include <algorithm>
#include <map>
#include <utility>

#include "Clock.h"
#include "DB.h"
#include "Filer.h"
#include "StringList.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "ZvSound.h"
#include "iImageListACe.h"
#include "iKVORStylesACe.h"
#include "iZRLScope.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"
#include "uEditProtocol.h"
#include "uZCLHookRegistry.h"
#include "uZCLImageList.h"

namespace {
int gComboUnitStarts = 0;
constexpr const char16_t* kComboHookClass = u"TZCLCustComboBoxStyleHook";
constexpr const char16_t* kComboProtectedText = u"*****";

bool ComboIsSurrogateLow(char16_t C) { return C >= 0xDC00 && C <= 0xDFFF; }
bool ComboIsSurrogateHigh(char16_t C) { return C >= 0xD800 && C <= 0xDBFF; }

// Control characters a bound combo lets pass without asking for edit.
bool ComboPassingKey(char16_t AKey) {
  return AKey <= 7 || (AKey >= 9 && AKey <= 21) || AKey == 23 || AKey == 25 || AKey == 26 ||
         (AKey >= 28 && AKey <= 31);
}
}  // namespace

TZCLCustComboBox::TZCLCustComboBox(TComponent* AOwner)
    : TZCLProtectedFieldControl<TCustomComboBox, TZCLCustComboBox>(AOwner, {[this](TObject* s) { DataChange(s); },
                                                 [this](TObject* s) { EditingChange(s); },
                                                 [this](TObject* s) { UpdateData(s); }, nullptr}),
      fValues(std::make_unique<TStringList>()) {
  fControlStyle.Include(csReplicatable);
  fValues->OnChange = [this](TObject* s) { ValuesChanged(s); };
  SetStyle(csDropDown);
}

TZCLCustComboBox::~TZCLCustComboBox() {
  fValues->OnChange = nullptr;
  fLink.Release();
}

bool TZCLCustComboBox::IsBound() const { return fLink.Active(); }
TField* TZCLCustComboBox::GetField() const { return fLink.Field(); }
bool TZCLCustComboBox::FieldAccessible() const { return fLink.Accessible(); }

TStrings* TZCLCustComboBox::Values() const { return fValues.get(); }
void TZCLCustComboBox::SetValues(const TStrings& AValue) { fValues->Assign(AValue); }
bool TZCLCustComboBox::EnableValues() const { return fValues->Count() > 0; }
bool TZCLCustComboBox::IsValuesStored() const { return fValues->Count() > 0; }
bool TZCLCustComboBox::IsItemIndexStored() { return !IsBound() && ItemIndex() != -1; }
bool TZCLCustComboBox::IsTextStored() {
  return TComponentHelper::DfmStoreProperty(this, fLink.Link(), Text());
}

void TZCLCustComboBox::ValuesChanged(TObject*) {
  if (EnableValues() && IsBound()) DataChange(this);
}

bool TZCLCustComboBox::ReadOnly() const {
  return TComponentHelper::DBAwareGetReadOnly(const_cast<TZCLCustComboBox*>(this), fLink.Link(), FReadOnly);
}

void TZCLCustComboBox::SetEditReadOnly(bool AValue) {
  if (HandleAllocated() && EditHandle()) SendMessageW(EditHandle(), EM_SETREADONLY, AValue ? 1 : 0, 0);
}

void TZCLCustComboBox::SetReadOnly(bool AValue) {
  fBaseReadOnly = AValue;
  const bool effective = AValue || (IsBound() && !FieldAccessible());
  FReadOnly = effective;
  SetEditReadOnly(effective);
  SetColor(effective ? cl3DLight : clWindow);
  // A read-only combo box is disabled and skipped by the Tab key.
  SetEnabled(!effective);
  SetTabStop(!effective);
  TComponentHelper::DBAwareSetReadOnlyRegardCL(this, fLink.Link(), effective);
}

void TZCLCustComboBox::DefineProperties(TFiler* Filer) {
  TCustomComboBox::DefineProperties(Filer);
  ZvDefineStrings(Filer, u"Items", Items(), [this](TStrings* AList) { SetItems(*AList); });
  ZvDefineStrings(Filer, u"Values", fValues.get(), [this](TStrings* AList) { SetValues(*AList); });
}

void TZCLCustComboBox::Loaded() {
  TCustomComboBox::Loaded();
  if (fLoadedItemIndex != -2) {
    const int index = std::exchange(fLoadedItemIndex, -2);
    if (!IsBound() && index < Items()->Count()) SetItemIndex(index);
  }
  TComponentHelper::DBAwareSetReadOnly(this, fLink.Link(), FReadOnly);
  if (ComponentState().Contains(csDesigning)) DataChange(this);
}

void TZCLCustComboBox::SetName(const UnicodeString& AValue) {
  TCustomComboBox::SetName(AValue);
  if (TComponentHelper::DfmImprintNameToProperty(this, fLink.Link(), Text())) SetText(AValue);
}

UnicodeString TZCLCustComboBox::CurrentValue() {
  if (HasEditStyle() && fValues->Count() == 0) return Text();
  const int i = ItemIndex();
  if (i < 0 || (fValues->Count() > 0 && i >= fValues->Count())) return u"";
  if (fValues->Count() > 0) return fValues->Get(i);
  return i < Items()->Count() ? Items()->Get(i) : UnicodeString();
}

void TZCLCustComboBox::ShowValue(const UnicodeString& AValue, bool AForce) {
  if (!AForce && AValue == CurrentValue()) return;
  if (Style() != csDropDown) {
    const bool suspend = Style() != csSimple && HandleAllocated();
    if (suspend) SendMessageW(Handle(), WM_SETREDRAW, 0, 0);
    int i = -1;
    {
      TZvScopeExit atEnd([&] {
        if (suspend) {
          SendMessageW(Handle(), WM_SETREDRAW, 1, 0);
          Invalidate();
        }
      });
      if (!AForce && !AValue.empty()) i = fValues->Count() > 0 ? fValues->IndexOf(AValue) : Items()->IndexOf(AValue);
      if (i >= Items()->Count()) i = -1;
      SetItemIndex(i);
    }
    if (i >= 0) return;
  }
  if (HasEditStyle()) {
    // The item first: selecting (or unselecting) an item rewrites the edit
    // text, which would lose a value that is no item.
    const int i = AValue.empty() ? -1 : Items()->IndexOf(AValue);
    if (i != ItemIndex()) SetItemIndex(i);
    SetText(AValue);
  }
}

void TZCLCustComboBox::DataChange(TObject*) {
  if (DroppedDown() && Style() != csSimple) return;
  TField* field = GetField();
  if (!field) {
    if (Style() != fOrigComboBoxStyle) SetStyle(fOrigComboBoxStyle);
    if (!ComponentState().Contains(csDesigning)) {
      ShowValue(u"", false);
    } else if (ItemIndex() < 0) {
      ShowValue(Name(), false);
    } else {
      const int i = ItemIndex();
      ShowValue(fValues->Count() > 0 ? (i < fValues->Count() ? fValues->Get(i) : UnicodeString()) : Items()->Get(i),
                false);
    }
    return;
  }
  if (FieldAccessible()) {
    if (Style() != fOrigComboBoxStyle) SetStyle(fOrigComboBoxStyle);
    ShowValue(field->Text(), false);
    return;
  }
  // A hidden value needs an edit field to show the stars.
  if (Style() == csDropDownList) {
    fDataProtectionChangingStyle = true;
    TZvScopeExit atEnd([&] { fDataProtectionChangingStyle = false; });
    SetStyle(csDropDown);
  }
  ShowValue(kComboProtectedText, true);
}

void TZCLCustComboBox::SetStyle(TComboBoxStyle AValue) {
  if (AValue == csSimple && fLink.Link() && fLink.Link()->DataSourceFixed())
    throw EDatabaseError(u"Control cannot be used in a DBCtrlGrid");
  TCustomComboBox::SetStyle(AValue);
  if (!fDataProtectionChangingStyle) fOrigComboBoxStyle = AValue;
}

void TZCLCustComboBox::UpdateData(TObject*) {
  // A hidden field shows the mask, which must never reach the record.
  if (!FieldAccessible()) return;
  if (TField* field = GetField()) field->SetText(CurrentValue());
}

void TZCLCustComboBox::EditingChange(TObject*) {
  // A posted or cancelled record holds the value Escape goes back to.
  if (IsBound() && !fLink.Link()->Editing()) fHasValueBeforeChoice = false;
  if (IsBound() && HasEditStyle()) SetEditReadOnly(!fLink.Link()->Editing());
}

void TZCLCustComboBox::WriteChoice() {
  TField* field = GetField();
  if (field && !fHasValueBeforeChoice) {
    fValueBeforeChoice = field->Text();
    fHasValueBeforeChoice = true;
  }
  fLink.Link()->Modified();
  fLink.Link()->UpdateRecord();
}

void TZCLCustComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  SetEditReadOnly(FReadOnly);
  EditingChange(this);
}

void TZCLCustComboBox::Change() {
  // The inner edit's result, before the record's edit mode shows the field.
  if (fInInnerOperation) fOperationResult = Text();
  const bool bound = IsBound();
  if (bound && !fLink.Link()->Edit()) {
    // A record that takes no change (its field read-only, say) shows the
    // field's value again instead of a text that is never stored.
    fLink.Link()->Reset();
    SelectAll();
    return;
  }
  TCustomComboBox::Change();
  if (bound) fLink.Link()->Modified();
  if (OnValueChanged) OnValueChanged(this);
}

void TZCLCustComboBox::Click() {
  const bool bound = IsBound();
  if (bound) fLink.Link()->Edit();
  TCustomComboBox::Click();
  if (bound && fLink.Link()->Editing()) WriteChoice();
}

void TZCLCustComboBox::SetItemIndex(int AValue) {
  // The form file's index comes before the items it picks among.
  if (ComponentState().Contains(csLoading) && AValue >= Items()->Count()) {
    fLoadedItemIndex = AValue;
    return;
  }
  TCustomComboBox::SetItemIndex(AValue);
  if (OnValueChanged) OnValueChanged(this);
}

void TZCLCustComboBox::SetItems(const TStrings& AValue) {
  TCustomComboBox::SetItems(AValue);
  DataChange(this);
}

void TZCLCustComboBox::SortItems() {
  TStringList sorted;
  for (int i = 0; i < Items()->Count(); ++i) sorted.AddObject(Items()->Get(i), Items()->GetObject(i));
  sorted.Sort();
  Items()->BeginUpdate();
  Items()->Clear();
  for (int i = 0; i < sorted.Count(); ++i) Items()->AddObject(sorted.Get(i), sorted.GetObject(i));
  Items()->EndUpdate();
}

void TZCLCustComboBox::DropDown() {
  TCustomComboBox::DropDown();
  int width;
  if (fDroppedWidth == -1) {
    TBitmap scratch(1, 1);
    TCanvas& canvas = scratch.Canvas();
    canvas.Font.Assign(&Font());
    int widest = 0;
    for (int i = 0; i < Items()->Count(); ++i) widest = std::max(widest, canvas.TextWidth(Items()->Get(i)));
    width = widest + GetSystemMetrics(SM_CYVTHUMB);
    if (Items()->Count() > DropDownCount()) width += GetSystemMetrics(SM_CXVSCROLL);
  } else {
    width = fDroppedWidth;
  }
  Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(width, Width())));
}

// ---------------------------------------------------------------------------
// The edit-operation protocol

void TZCLCustComboBox::BeforeCut() {
  if (ReadOnly() || !HasEditStyle()) throw EAbort(u"");
}
void TZCLCustComboBox::BeforePaste() {
  if (ReadOnly() || !HasEditStyle()) throw EAbort(u"");
}
void TZCLCustComboBox::BeforeUndo() {
  if (ReadOnly() || !HasEditStyle()) throw EAbort(u"");
}
void TZCLCustComboBox::BeforeClear() {
  if (ReadOnly() || !HasEditStyle()) throw EAbort(u"");
}

void TZCLCustComboBox::EditOperation(void (TZCLCustComboBox::*ABefore)(), void (TZCLCustComboBox::*AAfter)()) {
  (this->*ABefore)();  // a veto leaves at once
  // The inner edit has acted already: the text kept before it did is the
  // one to restore.
  const UnicodeString saved = fHasTextBeforeOperation ? fTextBeforeOperation : Text();
  const UnicodeString result = fHasTextBeforeOperation ? fOperationResult : Text();
  TZvEditOperationRun run;
  run.Control = this;
  run.Link = fLink.Link();
  run.Bound = IsBound();
  // A record put into edit mode shows its field again: the inner edit's
  // result goes back in and is marked for writing.
  run.Operation = [this, result] {
    if (!IsBound()) return;
    if (Text() != result) SetText(result);
    fLink.Link()->Modified();
  };
  run.After = [this, AAfter] { (this->*AAfter)(); };
  run.AfterUnbound = [this] { AfterUnboundEdit(); };
  run.Failed = [this] { EditOperationFailed(); };
  run.RestoreText = [this](const UnicodeString& AText) { SetText(AText); };
  run.SelectAll = [this] { SelectAll(); };
  ZvRunEditOperation(run, saved);
}

void TZCLCustComboBox::ComboWndProc(TMessage& Message, HWND AComboWnd) {
  if (IsBound() && !ComponentState().Contains(csDesigning) && Style() == csSimple && Message.Msg == WM_LBUTTONDOWN &&
      AComboWnd != EditHandle() && !fLink.Link()->Edit())
    return;
  const bool operation = ZvIsEditOperation(Message.Msg) && AComboWnd && AComboWnd == EditHandle();
  if (!operation) {
    TCustomComboBox::ComboWndProc(Message, AComboWnd);
    return;
  }
  fTextBeforeOperation = fOperationResult = Text();
  fInInnerOperation = true;
  {
    TZvScopeExit atEnd([&] { fInInnerOperation = false; });
    TCustomComboBox::ComboWndProc(Message, AComboWnd);
  }
  if (!HandleAllocated()) return;
  fHasTextBeforeOperation = true;
  TZvScopeExit atEnd([&] { fHasTextBeforeOperation = false; });
  SendMessageW(Handle(), Message.Msg, 0, 0);
}

void TZCLCustComboBox::WndProc(TMessage& Message) {
  if (IsBound() && !ComponentState().Contains(csDesigning)) {
    switch (Message.Msg) {
      case WM_COMMAND:
      case CN_COMMAND:
        if (Message.WParamHi() == CBN_SELCHANGE && !fLink.Link()->Edit()) {
          if (Style() != csSimple && HandleAllocated()) PostMessageW(Handle(), CB_SHOWDROPDOWN, 0, 0);
          return;
        }
        break;
      case CB_SHOWDROPDOWN:
        if (Message.WParam != 0) {
          fLink.Link()->Edit();
        } else {
          TCustomComboBox::WndProc(Message);
          if (!fLink.Link()->Editing()) DataChange(this);
          return;
        }
        break;
      default: break;
    }
  }
  TCustomComboBox::WndProc(Message);
}

void TZCLCustComboBox::Dispatch(TMessage& Message) {
  if (fLink.Dispatch(Message)) return;
  switch (Message.Msg) {
    case WM_CUT: EditOperation(&TZCLCustComboBox::BeforeCut, &TZCLCustComboBox::AfterCut); return;
    case WM_PASTE: EditOperation(&TZCLCustComboBox::BeforePaste, &TZCLCustComboBox::AfterPaste); return;
    case WM_CLEAR: EditOperation(&TZCLCustComboBox::BeforeClear, &TZCLCustComboBox::AfterClear); return;
    case WM_UNDO: EditOperation(&TZCLCustComboBox::BeforeUndo, &TZCLCustComboBox::AfterUndo); return;
    case CM_ENTER:
      fHasValueBeforeChoice = false;
      TCustomComboBox::Dispatch(Message);
      if (IsBound() && fLink.Link()->CanModify()) SetEditReadOnly(false);
      return;
    case CM_EXIT:
      fLink.Exit(ReadOnly(), [this] {
        SelectAll();
        if (CanFocus()) SetFocus();
      });
      break;
    case WM_SETFOCUS:
      TCustomComboBox::Dispatch(Message);
      if (TStyleManager::IsCustomStyleActive()) Invalidate();
      return;
    case WM_CHAR:
      fWriteAfterKey = false;
      TCustomComboBox::Dispatch(Message);
      if (std::exchange(fWriteAfterKey, false) && IsBound() && fLink.Link()->Editing()) WriteChoice();
      return;
    default: break;
  }
  TCustomComboBox::Dispatch(Message);
}

bool TZCLCustComboBox::ExecuteAction(TBasicAction* Action) {
  return TCustomComboBox::ExecuteAction(Action) || (IsBound() && fLink.Link()->ExecuteAction(Action));
}

bool TZCLCustComboBox::UpdateAction(TBasicAction* Action) {
  return TCustomComboBox::UpdateAction(Action) || (IsBound() && fLink.Link()->UpdateAction(Action));
}

// ---------------------------------------------------------------------------
// Keys

void TZCLCustComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomComboBox::KeyDown(Key, Shift);
  if (!IsBound() || !(Key == VK_BACK || (Key >= 32 && Key <= 255))) return;
  // The selection cannot move on a record that cannot be edited.
  if (!fLink.Link()->Edit() && (Key == VK_UP || Key == VK_DOWN)) Key = 0;
}

void TZCLCustComboBox::DeleteTextRange(int AStart, int ALength) {
  UnicodeString text = Text();
  AStart = std::clamp(AStart, 0, static_cast<int>(text.size()));
  ALength = std::clamp(ALength, 0, static_cast<int>(text.size()) - AStart);
  text.erase(static_cast<size_t>(AStart), static_cast<size_t>(ALength));
  Perform(CB_SETCURSEL, static_cast<WPARAM>(-1));
  SetText(text);
  Perform(CB_SETEDITSEL, 0, MakeLParam(AStart, AStart));
}

bool TZCLCustComboBox::CompleteText(const UnicodeString& AText) {
  if (AText.empty()) {
    SetItemIndex(-1);
    Change();
    return true;
  }
  const int found = static_cast<int>(Perform(CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(AText.c_str())));
  if (found < 0) return false;
  const UnicodeString item = Items()->Get(found);
  if (AutoCloseUp() && AnsiSameText(item, AText)) SetDroppedDown(false);
  const int old = ItemIndex();
  Perform(CB_SETCURSEL, static_cast<WPARAM>(found));
  if (HasEditStyle()) {
    // The typed part takes the list's spelling; the rest stays selected.
    SetText(item);
    Perform(CB_SETEDITSEL, 0, MakeLParam(static_cast<int>(AText.size()), static_cast<int>(item.size())));
  } else {
    FFilter = AText;
  }
  if (old != found) {
    Click();
    Select();
  }
  return true;
}

void TZCLCustComboBox::CorrectCaseKeyPress(char16_t& Key) {
  if (!AutoComplete()) return;
  const bool edit = HasEditStyle();
  UnicodeString typed;
  if (edit) {
    typed = Text();
  } else {
    const uint64_t now = PlatformTickCount64();
    if (now - FLastTime >= AutoCompleteDelay()) FFilter.clear();
    FLastTime = now;
    typed = FFilter;
  }
  switch (Key) {
    case VK_BACK: {
      if (edit && SelLength() > 0) {
        DeleteTextRange(SelStart(), SelLength());
      } else if (edit && !Text().empty()) {
        const UnicodeString text = Text();
        int caret = SelStart();
        if (caret > 0) {
          int count = 1;
          if (caret >= 2 && ComboIsSurrogateLow(text[caret - 1]) && ComboIsSurrogateHigh(text[caret - 2])) count = 2;
          DeleteTextRange(caret - count, count);
        }
      } else if (!edit && !typed.empty()) {
        size_t cut = 1;
        if (typed.size() >= 2 && ComboIsSurrogateLow(typed.back()) && ComboIsSurrogateHigh(typed[typed.size() - 2]))
          cut = 2;
        typed.resize(typed.size() - cut);
        FFilter = typed;
      }
      Key = 0;
      Change();
      return;
    }
    case VK_TAB:
      if (AutoDropDown() && DroppedDown()) SetDroppedDown(false);
      return;
    case VK_ESCAPE: return;
    default: break;
  }
  if (AutoDropDown() && !DroppedDown()) SetDroppedDown(true);
  UnicodeString candidate;
  const int selStart = SelStart();
  if (edit && selStart <= static_cast<int>(typed.size()))
    candidate = typed.substr(0, static_cast<size_t>(selStart)) + Key +
                typed.substr(std::min(typed.size(), static_cast<size_t>(selStart + SelLength())));
  else
    candidate = typed + Key;
  if (CompleteText(candidate)) Key = 0;
}

void TZCLCustComboBox::KeyPress(char16_t& Key) {
  TCustomComboBox::KeyPress(Key);
  if (FCorrectCaseByList && Key != 0) CorrectCaseKeyPress(Key);
  if (!IsBound()) return;
  TField* field = GetField();
  if (Key >= 32 && field && !field->IsValidChar(Key)) {
    MessageBeep(0);
    Key = 0;
    return;
  }
  if (Key == VK_ESCAPE) {
    // Each key and choice went to the record at once: Escape gives the
    // field back the value it held before them, and shows it.
    const bool restore = fHasValueBeforeChoice && field && FieldAccessible() && fLink.Link()->Editing();
    if (restore) field->SetText(fValueBeforeChoice);
    fLink.Link()->Reset();
    SelectAll();
    if (restore) return;
  } else if (Key != 0 && !ComboPassingKey(Key)) {
    if (!fLink.Link()->Edit()) Key = 0;
  }
  // The record takes the text once the key is in it (Dispatch), not the
  // text from before the key; a field that takes no change is not written
  // while another field keeps the record in edit mode.
  if (fLink.Link()->Editing() && fLink.Link()->CanModify()) fWriteAfterKey = true;
}

TZCLComboBox::TZCLComboBox(TComponent* AOwner) : TZCLCustComboBox(AOwner) { SetDropDownCount(30); }

// ---------------------------------------------------------------------------
// The style hook

namespace {
constexpr int kComboListBarWidth = 17;
constexpr uintptr_t kComboListTimer = 1;
constexpr UINT kComboListFirstRepeatMs = 300, kComboListRepeatMs = 50;

// The hooks whose procedure runs on a list window.
std::map<HWND, TZCLCustComboBoxStyleHook*>& ComboListHooks() {
  static std::map<HWND, TZCLCustComboBoxStyleHook*> hooks;
  return hooks;
}

LRESULT ComboHookListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto it = ComboListHooks().find(h);
  if (it == ComboListHooks().end()) return DefWindowProcW(h, msg, wp, lp);
  TMessage m{msg, wp, lp, 0};
  it->second->ListBoxWndProc(m);
  return m.Result;
}

// A named colour of the style manager behind the process's style slot.
TColor ComboNamedColor(const UnicodeString& AName, TColor AFallback) {
  auto context = Supports<IZvApplicationContext>(CurrentStyle());
  auto styles = context ? ZvQueryExtension<IZvKvorStyleManagerACe>(context) : nullptr;
  return styles ? styles->GetKVORColor(AName) : AFallback;
}

bool ComboStyled() { return TStyleManager::IsCustomStyleActive(); }

bool ComboRightToLeft(TControl* AControl) {
  auto* win = dynamic_cast<TWinControl*>(AControl);
  return win && win->UseRightToLeftAlignment();
}
}  // namespace

TZCLCustComboBoxStyleHook::TZCLCustComboBoxStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {
  UpdateColors();
  if (ComboStyled())
    if (auto images = ZvImageListACe()) fButtonImageList = images->GetImageList(u"ComponentImages");
  // A window made before the style came on was announced to nobody.
  if (auto* combo = dynamic_cast<TCustomComboBox*>(AControl); combo && combo->HandleAllocated()) {
    if (HWND list = combo->ListHandle()) AttachList(list);
    FEditHandle = combo->EditHandle();
  }
}

void TZCLCustComboBoxStyleHook::DetachList() {
  if (!FListHandle) return;
  if (FListBoxTimerCode != 0) KillTimer(FListHandle, kComboListTimer);
  FListBoxTimerCode = 0;
  auto it = ComboListHooks().find(FListHandle);
  if (it != ComboListHooks().end() && it->second == this) {
    ComboListHooks().erase(it);
    if (IsWindow(FListHandle) && ZvGetWindowProc(FListHandle) == &ComboHookListProc)
      ZvSetWindowProc(FListHandle, FDefListBoxProc);
  }
  FListHandle = 0;
  FDefListBoxProc = nullptr;
}

void TZCLCustComboBoxStyleHook::AttachList(HWND AList) {
  DetachList();
  FListHandle = AList;
  FEditHandle = 0;
  FDefListBoxProc = ZvSetWindowProc(AList, &ComboHookListProc);
  ComboListHooks()[AList] = this;
}

TZCLCustComboBoxStyleHook::~TZCLCustComboBoxStyleHook() {
  DetachList();
  fButtonImageList = nullptr;
}

bool TZCLCustComboBoxStyleHook::ControlDisabled() {
  if (!Control()->Enabled()) return true;
  auto* combo = dynamic_cast<TZCLCustComboBox*>(Control());
  return combo && combo->ReadOnly();
}

void TZCLCustComboBoxStyleHook::UpdateColors() {
  TCustomStyleServices* style = StyleServices();
  const bool enabled = Control()->Enabled();
  fBrushColor = style->GetStyleColor(enabled ? scComboBox : scComboBoxDisabled);
  fFontColor = enabled ? style->GetStyleFontColor(sfEditBoxTextNormal) : style->GetSystemColor(clGrayText);
}

TComboBoxStyle TZCLCustComboBoxStyleHook::ComboStyle() {
  if (auto* combo = dynamic_cast<TCustomComboBox*>(Control())) return combo->Style();
  auto* win = dynamic_cast<TWinControl*>(Control());
  if (!win || !win->HandleAllocated()) return csDropDown;
  const auto bits = static_cast<uint32_t>(GetWindowLongPtrW(win->Handle(), GWL_STYLE));
  if (bits & CBS_OWNERDRAWVARIABLE) return csOwnerDrawVariable;
  if (bits & CBS_OWNERDRAWFIXED) return csOwnerDrawFixed;
  switch (bits & 0x3) {
    case CBS_SIMPLE: return csSimple;
    case CBS_DROPDOWNLIST: return csDropDownList;
    default: return csDropDown;
  }
}

TRect TZCLCustComboBoxStyleHook::ButtonRect() {
  TRect r = Rect(2, 2, Control()->ClientWidth() - 2, Control()->ClientHeight() - 2);
  if (ComboRightToLeft(Control()))
    r.Right = r.Left + 18;
  else
    r.Left = r.Right - 15;
  return r;
}

int TZCLCustComboBoxStyleHook::ButtonStateIndex() {
  TControl* c = Control();
  if (!c || !c->Visible()) return 2;
  int index = ControlDisabled() ? 0 : MouseInControl() ? 4 : 2;
  auto* win = dynamic_cast<TWinControl*>(c);
  if (win && win->Focused()) ++index;
  return index;
}

void TZCLCustComboBoxStyleHook::InvalidateButton() {
  auto* win = dynamic_cast<TWinControl*>(Control());
  if (!win || !win->HandleAllocated()) return;
  const TRect r = ButtonRect();
  InvalidateRect(win->Handle(), &r, false);
}

void TZCLCustComboBoxStyleHook::PaintBorder(TCanvas& ACanvas) {
  if (!StyleServices()->Enabled()) return;
  const int w = Control()->Width(), h = Control()->Height();
  TBitmap face(w, h);
  TCanvas& c = face.Canvas();
  // The two outer rings in the bitmap's own brush: the rounded corners
  // leave them clean.
  c.FrameRect(Rect(0, 0, w, h));
  c.FrameRect(Rect(1, 1, w - 1, h - 1));
  const bool editable = !ControlDisabled();
  auto* win = dynamic_cast<TWinControl*>(Control());
  const bool focused = win && win->Focused();
  TColor fill, outline;
  if (!editable) {
    fill = ComboNamedColor(u"acl_EditBackDisabled", fBrushColor);
    outline = ComboNamedColor(u"acl_EditFrameDisabled", clGrayText);
  } else if (focused) {
    fill = ComboNamedColor(u"acl_EditBackFocused", fBrushColor);
    outline = ComboNamedColor(u"acl_ControlBasicColorFull", clHighlight);
  } else {
    fill = ComboNamedColor(u"acl_EditBackEnabled", fBrushColor);
    outline = ComboNamedColor(u"acl_EditFrameUnfocused", clBtnShadow);
  }
  c.Brush.SetColor(fill);
  c.Pen.SetColor(outline);
  c.RoundRect(Rect(1, 1, w - 1, h - 1), 2, 2);
  const TComboBoxStyle style = ComboStyle();
  if (ComboStyled() && style != csSimple && fButtonImageList) {
    const TRect b = ButtonRect();
    fButtonImageList->Draw(c, b.Left, b.Top, ButtonStateIndex());
  }
  // The item or the edit field keeps what the control painted there.
  TRect keep = Rect(0, 0, 0, 0);
  auto* combo = dynamic_cast<TCustomComboBox*>(Control());
  if (combo && combo->EditHandle()) {
    TRect er, cr;
    if (GetWindowRect(combo->EditHandle(), er) && combo->HandleAllocated() && GetWindowRect(combo->Handle(), cr))
      keep = Rect(er.Left - cr.Left, er.Top - cr.Top, er.Right - cr.Left, er.Bottom - cr.Top);
  } else if (combo && combo->ItemIndex() >= 0 && style != csSimple) {
    const TRect b = ButtonRect();
    keep = Rect(3, 3, Control()->ClientWidth() - 3, Control()->ClientHeight() - 3);
    if (ComboRightToLeft(Control()))
      keep.Left = b.Right + 2;
    else
      keep.Right = b.Left - 2;
  }
  const TRect whole = Rect(0, 0, w, h);
  if (keep.Width() <= 0 || keep.Height() <= 0) {
    ACanvas.CopyRect(whole, c, whole);
    return;
  }
  // No clip exclusion here: the face goes on in the four strips round it.
  const TRect strips[] = {Rect(0, 0, w, keep.Top), Rect(0, keep.Bottom, w, h), Rect(0, keep.Top, keep.Left, keep.Bottom),
                          Rect(keep.Right, keep.Top, w, keep.Bottom)};
  for (const TRect& s : strips)
    if (s.Width() > 0 && s.Height() > 0) ACanvas.CopyRect(s, c, s);
}

void TZCLCustComboBoxStyleHook::DrawItem(TCanvas& ACanvas, int AIndex, const TRect& ARect, bool) {
  auto* win = dynamic_cast<TWinControl*>(Control());
  if (!win || !win->HandleAllocated()) return;
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = 0;  // the window layer has no dialog identifiers
  dis.itemID = static_cast<UINT>(AIndex);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = 0;  // the face's item is never drawn selected or focused
  dis.hwndItem = win->Handle();
  dis.hDC = ACanvas.Target();
  dis.rcItem = ARect;
  auto* combo = dynamic_cast<TCustomComboBox*>(Control());
  if (combo && combo->ListHandle()) dis.itemData = static_cast<uintptr_t>(SendMessageW(combo->ListHandle(), LB_GETITEMDATA, 0, 0));
  // The face's colours for the control's default drawing.
  TZvCanvas* dc = ACanvas.Target();
  dc->SetBrushColor(ColorToRGB(ControlDisabled() ? ComboNamedColor(u"acl_EditBackDisabled", fBrushColor)
                               : win->Focused()  ? ComboNamedColor(u"acl_EditBackFocused", fBrushColor)
                                                 : ComboNamedColor(u"acl_EditBackEnabled", fBrushColor)));
  dc->SetTextColor(ColorToRGB(ControlDisabled() ? StyleServices()->GetSystemColor(clGrayText) : fFontColor));
  SendMessageW(win->Handle(), WM_DRAWITEM, win->Handle(), reinterpret_cast<LPARAM>(&dis));
}

void TZCLCustComboBoxStyleHook::Paint() {
  TZvCanvas* target = ZvPaintTarget();
  auto* combo = dynamic_cast<TCustomComboBox*>(Control());
  if (!target || !combo) return;
  TPoint saved = target->Origin(), at = Control()->ClientToScreen(TPoint{0, 0}), base = ZvPaintTargetOrigin();
  target->SetOrigin(at.X - base.X, at.Y - base.Y);
  const TRect surface = target->SurfaceClip();
  try {
    TCanvas canvas(target);
    PaintBorder(canvas);
    if (ComboStyle() != csSimple && !combo->EditHandle() && combo->Perform(CB_GETCURSEL) >= 0) {
      const TRect b = ButtonRect();
      TRect item = Rect(3, 3, Control()->ClientWidth() - 3, Control()->ClientHeight() - 3);
      if (ComboRightToLeft(Control()))
        item.Left = b.Right;
      else
        item.Right = b.Left;
      target->IntersectClipRect(item);
      DrawItem(canvas, static_cast<int>(combo->Perform(CB_GETCURSEL)), item, combo->Focused());
      target->SetSurfaceClip(surface);
    }
  } catch (...) {
    target->SetSurfaceClip(surface);
    target->SetOrigin(saved.X, saved.Y);
    throw;
  }
  target->SetOrigin(saved.X, saved.Y);
}

void TZCLCustComboBoxStyleHook::MouseLeave() {
  TMouseTrackControlStyleHook::MouseLeave();
  auto* combo = dynamic_cast<TCustomComboBox*>(Control());
  if (combo && !combo->DroppedDown() && FMouseOnButton) {
    FMouseOnButton = false;
    InvalidateButton();
  }
  Control()->Invalidate();
}

void TZCLCustComboBoxStyleHook::WndProc(TMessage& Message) {
  const UINT m = Message.Msg;
  if ((m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) ||
      (m >= static_cast<UINT>(CN_BASE) + WM_CTLCOLORMSGBOX && m <= CN_CTLCOLORSTATIC)) {
    TColor brush;
    if (Control()->Enabled()) {
      auto* combo = dynamic_cast<TZCLCustComboBox*>(Control());
      const TColor own = Control()->Color();
      brush = combo && (own & clSystemColor) != clSystemColor ? own : ComboNamedColor(u"acl_EditBackEnabled", fBrushColor);
    } else {
      brush = ComboNamedColor(u"acl_EditBackDisabled", fBrushColor);
    }
    if (auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam)) {
      dc->SetTextColor(ColorToRGB(fFontColor));
      dc->SetBrushColor(ColorToRGB(brush));
    }
    Message.Result = static_cast<LRESULT>(ColorToRGB(brush)) | 1;
    SetHandled(true);
    return;
  }
  switch (m) {
    case CB_SETCURSEL: return;  // the control's alone
    case CM_ENABLEDCHANGED: UpdateColors(); return;
    case WM_PAINT:
      CallDefaultProc(Message);
      Paint();
      SetHandled(true);
      return;
    case WM_MOUSEMOVE: {
      CallDefaultProc(Message);
      TMouseTrackControlStyleHook::WndProc(Message);
      const TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
      const TRect b = ButtonRect();
      const bool on = p.X >= b.Left && p.X < b.Right && p.Y >= b.Top && p.Y < b.Bottom;
      if (on != FMouseOnButton) {
        FMouseOnButton = on;
        InvalidateButton();
      }
      SetHandled(true);
      return;
    }
    case WM_COMMAND:
    case CN_COMMAND:
      switch (Message.WParamHi()) {
        case CBN_SELCHANGE:
        case CBN_DROPDOWN:
        case CBN_CLOSEUP:
        case CBN_SELENDOK:
        case CBN_SELENDCANCEL:
          if (FListBoxTimerCode != 0 && FListHandle) KillTimer(FListHandle, kComboListTimer);
          FListBoxTimerCode = 0;
          FMouseOnButton = false;
          Control()->Invalidate();
          break;
        default: break;
      }
      break;
    case WM_DRAWITEM:
    case CN_DRAWITEM:
      CallDefaultProc(Message);
      SetHandled(true);
      return;
    case WM_PARENTNOTIFY:
      if (Message.WParamLo() == WM_CREATE) {
        // The first child of a (new) window is its list, a later one its edit.
        const auto child = static_cast<HWND>(Message.LParam);
        if (!FListHandle || !IsWindow(FListHandle))
          AttachList(child);
        else if (child != FListHandle)
          FEditHandle = child;
      }
      break;
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(Message);
}

// ---------------------------------------------------------------------------
// The dropped list

TRect TZCLCustComboBoxStyleHook::ListBarRect() {
  TRect r;
  if (!FListHandle || !GetWindowRect(FListHandle, r)) return Rect(0, 0, 0, 0);
  const int count = static_cast<int>(CallWindowProcW(FDefListBoxProc, FListHandle, LB_GETCOUNT, 0, 0));
  auto* combo = dynamic_cast<TCustomComboBox*>(Control());
  if (!combo || count <= combo->DropDownCount()) return Rect(0, 0, 0, 0);
  return Rect(r.Width() - 1 - kComboListBarWidth, 1, r.Width() - 1, r.Height() - 1);
}

void TZCLCustComboBoxStyleHook::ListScroll(int ADelta) {
  const int top = static_cast<int>(CallWindowProcW(FDefListBoxProc, FListHandle, LB_GETTOPINDEX, 0, 0));
  CallWindowProcW(FDefListBoxProc, FListHandle, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(top + ADelta, 0)), 0);
  InvalidateRect(FListHandle, nullptr, false);
}

void TZCLCustComboBoxStyleHook::PaintListBar() {
  const TRect bar = ListBarRect();
  if (bar.Width() <= 0) return;
  auto* combo = dynamic_cast<TCustomComboBox*>(Control());
  ZvOnWindowCanvas(FListHandle, [&](TZvCanvas* ACanvas) {
    TCustomStyleServices* style = StyleServices();
    const int side = kComboListBarWidth;
    const TRect up = Rect(bar.Left, bar.Top, bar.Right, bar.Top + side);
    const TRect down = Rect(bar.Left, bar.Bottom - side, bar.Right, bar.Bottom);
    const TRect track = Rect(bar.Left, up.Bottom, bar.Right, down.Top);
    style->DrawElement(ACanvas, style->GetElementDetails(tsUpperTrackVertNormal), track);
    style->DrawElement(ACanvas, style->GetElementDetails(FListBoxUpBtnDown ? tsArrowBtnUpPressed : tsArrowBtnUpNormal), up);
    style->DrawElement(ACanvas,
                       style->GetElementDetails(FListBoxDownBtnDown ? tsArrowBtnDownPressed : tsArrowBtnDownNormal), down);
    const int count = static_cast<int>(CallWindowProcW(FDefListBoxProc, FListHandle, LB_GETCOUNT, 0, 0));
    const int top = static_cast<int>(CallWindowProcW(FDefListBoxProc, FListHandle, LB_GETTOPINDEX, 0, 0));
    const int rows = std::max(1, combo->DropDownCount());
    const int span = std::max(track.Height(), 1);
    const int thumb = std::max(8, span * rows / std::max(count, 1));
    const int range = std::max(count - rows, 1);
    const int y = track.Top + (span - thumb) * std::min(top, range) / range;
    style->DrawElement(ACanvas, style->GetElementDetails(tsThumbBtnVertNormal),
                       Rect(bar.Left, y, bar.Right, std::min(y + thumb, track.Bottom)));
  });
}

void TZCLCustComboBoxStyleHook::ListBoxWndProc(TMessage& Message) {
  auto passOn = [&] {
    Message.Result = CallWindowProcW(FDefListBoxProc, FListHandle, Message.Msg, Message.WParam, Message.LParam);
  };
  const TRect bar = ListBarRect();
  const TPoint p{ZvLParamX(Message.LParam), ZvLParamY(Message.LParam)};
  const bool onBar = bar.Width() > 0 && p.X >= bar.Left && p.X < bar.Right && p.Y >= bar.Top && p.Y < bar.Bottom;
  switch (Message.Msg) {
    case WM_PAINT:
      passOn();
      PaintListBar();
      return;
    case WM_LBUTTONDOWN:
      if (!onBar) break;
      if (p.Y < bar.Top + kComboListBarWidth || p.Y >= bar.Bottom - kComboListBarWidth) {
        const bool upward = p.Y < bar.Top + kComboListBarWidth;
        FListBoxUpBtnDown = upward;
        FListBoxDownBtnDown = !upward;
        FListBoxTimerCode = upward ? 1 : 2;
        ListScroll(upward ? -1 : 1);
        SetTimer(FListHandle, kComboListTimer, kComboListFirstRepeatMs);
      } else {
        // A press in the track pages towards it.
        auto* combo = dynamic_cast<TCustomComboBox*>(Control());
        const int page = combo ? std::max(combo->DropDownCount() - 1, 1) : 1;
        const int top = static_cast<int>(CallWindowProcW(FDefListBoxProc, FListHandle, LB_GETTOPINDEX, 0, 0));
        const int count = static_cast<int>(CallWindowProcW(FDefListBoxProc, FListHandle, LB_GETCOUNT, 0, 0));
        const int rows = combo ? std::max(combo->DropDownCount(), 1) : 1;
        const int trackTop = bar.Top + kComboListBarWidth, trackSpan = std::max(bar.Height() - 2 * kComboListBarWidth, 1);
        const int thumbAt = trackTop + trackSpan * top / std::max(count, 1);
        ListScroll(p.Y < thumbAt ? -page : page);
        (void)rows;
      }
      Message.Result = 0;
      return;
    case WM_LBUTTONUP:
      if (FListBoxTimerCode == 0 && !onBar) break;
      if (FListBoxTimerCode != 0) KillTimer(FListHandle, kComboListTimer);
      FListBoxTimerCode = 0;
      FListBoxUpBtnDown = FListBoxDownBtnDown = false;
      InvalidateRect(FListHandle, nullptr, false);
      Message.Result = 0;
      return;
    case WM_TIMER:
      if (Message.WParam != kComboListTimer || FListBoxTimerCode == 0) break;
      ListScroll(FListBoxTimerCode == 1 ? -1 : 1);
      // After the first repeat the arrow repeats faster.
      SetTimer(FListHandle, kComboListTimer, kComboListRepeatMs);
      Message.Result = 0;
      return;
    case WM_MOUSEWHEEL: {
      const auto delta = static_cast<int16_t>(Message.WParamHi());
      ListScroll(delta > 0 ? -1 : 1);
      Message.Result = 0;
      return;
    }
    default: break;
  }
  passOn();
}

void uZCLComboBoxInitialization() {
  if (gComboUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustComboBox>(u"TZCLCustComboBox", ZvClassInfo<TCustomComboBox>());
  using C = TZCLComboBox;
  TZvClassBuilder<C>(u"TZCLComboBox", ZvClassInfo<TZCLCustComboBox>())
      .Owned()
      .Prop(u"DataField", &C::DataField, &C::SetDataField)
      .ObjectProp<TDataSource>(u"DataSource", &C::DataSource, &C::SetDataSource)
      .Prop(u"DropDownCount", &C::DropDownCount, &C::SetDropDownCount)
      .Default(30)
      .ObjectProp<TStrings>(u"Items", &C::Items)
      .ObjectProp<TStrings>(u"Values", &C::Values)
      .Stored([](C* c) { return c->IsValuesStored(); })
      // A bound combo takes its text and item from the field.
      .Prop(u"ItemIndex", static_cast<int (C::*)() const>(&C::ItemIndex), &C::SetItemIndex)
      .Stored([](C* c) { return c->IsItemIndexStored(); })
      .Prop(u"Text", &TControl::Text, &TControl::SetText)
      .Stored([](C* c) { return c->IsTextStored(); })
      .Prop(u"ReadOnly", &TZCLComboBox::ReadOnly, &TZCLComboBox::SetReadOnly)
      .Default(false)
      .Prop(u"DroppedWidth", &TZCLComboBox::DroppedWidth, &TZCLComboBox::SetDroppedWidth)
      .Default(-1)
      .Prop(u"CorrectCaseByList", &TZCLComboBox::CorrectCaseByList, &TZCLComboBox::SetCorrectCaseByList)
      .Default(false);
  ZvRegisterHookClass<TZCLCustComboBoxStyleHook>(kComboHookClass);
  ZvRegisterControlHook(u"TZCLComboBox", kComboHookClass);
}

void uZCLComboBoxFinalization() {
  if (gComboUnitStarts == 0 || --gComboUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLComboBox", kComboHookClass);
}
