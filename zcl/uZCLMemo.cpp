/*
 * Binds a multi-line edit to one data set field through the link's three callbacks: DataChange
 * shows the field, EditingChange decides whether the edit is writable, and UpdateData writes the
 * text back. FMemoLoaded tells whether the text on screen is the real content rather than a
 * placeholder, mask or error, and fShowing tells the memo's own writes from the user's. Keys and
 * clipboard messages pass through Dispatch, KeyDown and KeyPress, which refuse changes the link
 * doesn't accept. The style hook reads the memo's enabled, read-only and focus state again for
 * colours and frame. The initialization has to run before the class names and the hook are known
 * to the framework.
 */
#include "uZCLMemo.h"

#include "DB.h"
#include "Themes.h"
#include "VclGraphics.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "ZvSound.h"
#include "iKVORStylesACe.h"
#include "iZRLScope.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"
#include "uEditProtocol.h"
#include "uZCLHookRegistry.h"

namespace {
// Starts not yet matched by a finalization; only the first start registers and only the last
// finalization unregisters.
int gMemoUnitStarts = 0;
constexpr const char16_t* kMemoHookClass = u"TZCLCustMemoStyleHook";
constexpr const char16_t* kMemoProtectedText = u"*****";
constexpr TShiftState kMemoCtrl = 4;

// Control characters a loaded memo lets pass without asking for edit.
bool MemoPassingKey(char16_t AKey) {
  // Left out, and so asking for edit, are Backspace (8), Tab (9), 10, Enter (13), Ctrl+V (22),
  // Ctrl+X (24), Escape (27) and everything from 32 up. Ctrl+C (3) passes, since copying changes
  // nothing.
  return AKey <= 7 || AKey == 11 || AKey == 12 || (AKey >= 14 && AKey <= 21) || AKey == 23 || AKey == 25 ||
         AKey == 26 || (AKey >= 28 && AKey <= 31);
}
}  // namespace

TZCLCustMemo::TZCLCustMemo(TComponent* AOwner)
    : TZCLProtectedFieldControl<TCustomMemo, TZCLCustMemo>(AOwner, {[this](TObject* s) { DataChange(s); },
                                             [this](TObject* s) { EditingChange(s); },
                                             [this](TObject* s) { UpdateData(s); }, nullptr}) {
  fControlStyle.Include(csReplicatable);
}

TZCLCustMemo::~TZCLCustMemo() = default;

bool TZCLCustMemo::IsBound() const { return fLink.Active(); }
TField* TZCLCustMemo::GetField() const { return fLink.Field(); }
bool TZCLCustMemo::FieldProtected() const { return !fLink.Accessible(); }

bool TZCLCustMemo::ReadOnly() const {
  return TComponentHelper::DBAwareGetReadOnly(const_cast<TZCLCustMemo*>(this), fLink.Link(),
                                              TCustomMemo::ReadOnly());
}

// Keeps the caller's wish in fBaseReadOnly apart from the effective state: SetReadOnly(false) on a
// protected field stores false, yet the edit and the link are still set read-only.
void TZCLCustMemo::SetReadOnly(bool AValue) {
  fBaseReadOnly = AValue;
  const bool effective = AValue || FieldProtected();
  TCustomMemo::SetReadOnly(effective);
  TComponentHelper::DBAwareSetReadOnlyRegardCL(this, fLink.Link(), effective);
}

// Switching it off leaves a text already loaded on screen; the new setting counts from the next
// DataChange.
void TZCLCustMemo::SetAutoDisplay(bool AValue) {
  if (FAutoDisplay == AValue) return;
  FAutoDisplay = AValue;
  if (AValue) LoadMemo();
}

void TZCLCustMemo::Loaded() {
  TCustomMemo::Loaded();
  TComponentHelper::DBAwareSetReadOnly(this, fLink.Link(), TCustomMemo::ReadOnly());
  if (ComponentState().Contains(csDesigning)) DataChange(this);
}

void TZCLCustMemo::ShowText(const UnicodeString& AText) {
  fShowing = true;
  // Clears the flag even when SetText throws. Left set, it would make Change ignore everything the
  // user types afterwards.
  TZvScopeExit atEnd([&] { fShowing = false; });
  Lines()->SetText(AText);
}

// Protection is tested first, so a hidden field's content is never read here, whatever its type.
// Without a field the text stays as it is.
void TZCLCustMemo::DataChange(TObject*) {
  TField* field = GetField();
  if (!field) return;
  const bool blob = field->IsBlob();
  // A loaded memo in a record being edited is loaded again even with AutoDisplay off, so an edit
  // doesn't fall back to the placeholder.
  const bool loadNow = FAutoDisplay || (fLink.Link()->Editing() && FMemoLoaded);
  if (FieldProtected()) {
    ShowText(kMemoProtectedText);
    FMemoLoaded = false;
  } else if (!blob) {
    ShowText(FFocused && fLink.Link()->CanModify() ? field->Text() : field->DisplayText());
    FMemoLoaded = true;
  } else if (loadNow) {
    // LoadMemo returns at once while the flag is set, so it has to be cleared for the new record's
    // text to be read.
    FMemoLoaded = false;
    LoadMemo();
  } else {
    // Placeholder of a blob that waits for Enter or a double click: a field labelled "Note" shows
    // "(Note)". EditingChange then makes the edit read-only, because nothing is loaded.
    ShowText(Format(u"(%s)", {field->DisplayLabel()}));
    FMemoLoaded = false;
    EditingChange(this);
  }
  if (HandleAllocated()) RedrawWindow(Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void TZCLCustMemo::LoadMemo() {
  TField* field = GetField();
  if (FMemoLoaded || !field || !field->IsBlob()) return;
  // A text that can't be read leaves its error message in the memo and FMemoLoaded false, so the
  // EditingChange below keeps a bound memo read-only and the message can't be edited as content.
  try {
    ShowText(field->AsString());
    FMemoLoaded = true;
  } catch (const EInvalidOperation& E) {
    ShowText(Format(u"(%s)", {E.Message()}));
  }
  EditingChange(this);
}

void TZCLCustMemo::EditingChange(TObject*) {
  // Writable only with the record in edit mode and the real text loaded. It calls the inherited
  // setter, so fBaseReadOnly keeps the caller's wish.
  if (IsBound()) TCustomMemo::SetReadOnly(!(fLink.Link()->Editing() && FMemoLoaded));
}

void TZCLCustMemo::UpdateData(TObject*) {
  // A hidden field shows the mask, which must never reach the record.
  if (FieldProtected()) return;
  if (TField* field = GetField()) field->SetText(Text());
}

void TZCLCustMemo::SetFocused(bool AValue) {
  if (FFocused == AValue) return;
  // Set before Reset, because DataChange reads it to choose between the edit text and the display
  // text.
  FFocused = AValue;
  TField* field = GetField();
  // A blob keeps what it shows; a plain field switches between its edit
  // and display texts.
  if (field && !field->IsBlob()) fLink.Link()->Reset();
}

// Only changes not made by ShowText count as the user's. The link hears of them when the memo is
// bound and loaded; after any such change the text on screen counts as loaded.
void TZCLCustMemo::Change() {
  if (!fShowing) {
    if (IsBound() && FMemoLoaded) fLink.Link()->Modified();
    FMemoLoaded = true;
  }
  TCustomMemo::Change();
}

void TZCLCustMemo::BeforePaste() {
  // The exception leaves EditOperation before the text is saved or the operation is run, so a
  // read-only memo stays untouched.
  if (ReadOnly()) throw EAbort(u"");
}
void TZCLCustMemo::BeforeCut() {
  if (ReadOnly()) throw EAbort(u"");
}
void TZCLCustMemo::BeforeUndo() {
  if (ReadOnly()) throw EAbort(u"");
}
void TZCLCustMemo::BeforeClear() {
  if (ReadOnly()) throw EAbort(u"");
}

// Frames one clipboard or undo message with the steps of its kind. The member pointers call
// virtually, so a derived class's overrides take part.
void TZCLCustMemo::EditOperation(TMessage& Message, void (TZCLCustMemo::*ABefore)(), void (TZCLCustMemo::*AAfter)()) {
  (this->*ABefore)();  // a veto leaves at once
  const UnicodeString saved = Lines()->Text();
  TZvEditOperationRun run;
  run.Control = this;
  run.Link = fLink.Link();
  run.Bound = IsBound();
  // Calls the inherited Dispatch by name; this class's own would send the message back into
  // EditOperation without end. Message is held by reference, so the run must not outlive this
  // call.
  run.Operation = [this, &Message] { TCustomMemo::Dispatch(Message); };
  run.After = [this, AAfter] { (this->*AAfter)(); };
  run.AfterUnbound = [this] { AfterUnboundEdit(); };
  run.Failed = [this] { EditOperationFailed(); };
  run.RestoreText = [this](const UnicodeString& AText) { Lines()->SetText(AText); };
  run.SelectAll = [this] { SelectAll(); };
  ZvRunEditOperation(run, saved);
}

void TZCLCustMemo::Dispatch(TMessage& Message) {
  if (fLink.Dispatch(Message)) return;
  switch (Message.Msg) {
    case WM_CUT: EditOperation(Message, &TZCLCustMemo::BeforeCut, &TZCLCustMemo::AfterCut); return;
    case WM_PASTE: EditOperation(Message, &TZCLCustMemo::BeforePaste, &TZCLCustMemo::AfterPaste); return;
    case WM_CLEAR: EditOperation(Message, &TZCLCustMemo::BeforeClear, &TZCLCustMemo::AfterClear); return;
    case WM_UNDO: EditOperation(Message, &TZCLCustMemo::BeforeUndo, &TZCLCustMemo::AfterUndo); return;
    case WM_LBUTTONDBLCLK:
      // The double click that loads the text is used up and doesn't also select a word.
      if (!FMemoLoaded) {
        LoadMemo();
        return;
      }
      break;
    case CM_ENTER:
      SetFocused(true);
      TCustomMemo::Dispatch(Message);
      // Opened before the record is in edit mode, so that the first keystroke can get through;
      // KeyPress and KeyDown then ask the link for edit mode.
      if (IsBound() && fLink.Link()->CanModify()) TCustomMemo::SetReadOnly(false);
      return;
    case CM_EXIT:
      // Runs while FFocused is still true. SetFocused(false) comes after it, since that makes a
      // plain field show its display text again.
      fLink.Exit(ReadOnly(), [this] {
        if (CanFocus()) SetFocus();
      });
      SetFocused(false);
      break;
    default: break;
  }
  TCustomMemo::Dispatch(Message);
}

void TZCLCustMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  // The inherited call comes first, so a key that a handler has set to 0 matches none of the tests
  // below. Edit is asked last in the condition because it may switch the record to edit mode.
  TCustomMemo::KeyDown(Key, Shift);
  // Delete and Shift+Insert change the text without a character: a record
  // in edit mode leaves the memo writable even when this field takes no
  // change, so the key itself is refused.
  if (IsBound() && FMemoLoaded && (Key == VK_DELETE || (Key == VK_INSERT && (Shift & 1))) && !fLink.Link()->Edit())
    Key = 0;
  if (Key == u'A' && Shift == kMemoCtrl) SelectAll();
}

void TZCLCustMemo::KeyPress(char16_t& Key) {
  if (Key == VK_ESCAPE) {
    Key = 0;  // Escape neither resets nor reaches the handlers
    return;
  }
  // Ctrl+A selects in KeyDown, with Ctrl alone; its character (which
  // Ctrl+Shift+A makes as well) selects nothing more.
  if (Key == CHAR_CTRL_A) {
    Key = 0;
    return;
  }
  TCustomMemo::KeyPress(Key);
  if (!IsBound() || Key == 0) return;
  // Until the text is loaded every key is dropped, and Enter loads it; typing into the placeholder
  // would otherwise pass for content.
  if (!FMemoLoaded) {
    if (Key == u'\r') LoadMemo();
    Key = 0;
    return;
  }
  TField* field = GetField();
  // A character the field doesn't accept beeps and is dropped before Edit is asked, so it doesn't
  // start an edit. An accepted "a" goes on to the second branch and is dropped only if Edit
  // refuses.
  if (Key >= 32 && field && !field->IsValidChar(Key)) {
    MessageBeep(0);
    Key = 0;
  } else if (!MemoPassingKey(Key)) {
    if (field && !fLink.Link()->Edit()) Key = 0;
  }
}

bool TZCLCustMemo::ExecuteAction(TBasicAction* Action) {
  // The link sees the action only when the memo itself hasn't taken it.
  return TCustomMemo::ExecuteAction(Action) || (IsBound() && fLink.Link()->ExecuteAction(Action));
}

bool TZCLCustMemo::UpdateAction(TBasicAction* Action) {
  return TCustomMemo::UpdateAction(Action) || (IsBound() && fLink.Link()->UpdateAction(Action));
}

// ---------------------------------------------------------------------------
// The style hook

TZCLCustMemoStyleHook::TZCLCustMemoStyleHook(TControl* AControl) : TMemoStyleHook(AControl) {
  if (TStyleManager::IsCustomStyleActive()) UpdateColors();
}

void TZCLCustMemoStyleHook::UpdateColors() {
  TCustomStyleServices* style = StyleServices();
  auto* memo = dynamic_cast<TZCLCustMemo*>(Control());
  if (!Control()->Enabled() || (memo && memo->ReadOnly())) {
    fBrushColor = style->GetStyleColor(scEditDisabled);
    fFontColor = style->GetSystemColor(clGrayText);
    return;
  }
  const TColor own = Control()->Color();
  // An explicit RGB colour is kept, while a symbolic one such as clWindow gives way to the style's
  // edit colour.
  fBrushColor = (own & clSystemColor) != clSystemColor ? own : style->GetStyleColor(scEdit);
  fFontColor = style->GetStyleFontColor(sfEditBoxTextNormal);
}

UnicodeString TZCLCustMemoStyleHook::FrameColorName(TControl* AControl) {
  auto* memo = dynamic_cast<TZCLCustMemo*>(AControl);
  const bool editable = AControl->Enabled() && !(memo && memo->ReadOnly());
  if (!editable) return u"acl_EditFrameDisabled";
  auto* win = dynamic_cast<TWinControl*>(AControl);
  // HandleAllocated is asked first, so that looking up a colour name doesn't create the window.
  const bool focused = win && win->HandleAllocated() && GetFocus() == win->Handle();
  return focused ? u"acl_EditFocusFrame" : u"acl_EditFrameUnfocused";
}

void TZCLCustMemoStyleHook::WndProc(TMessage& Message) {
  if (!TStyleManager::IsCustomStyleActive()) {
    TMemoStyleHook::WndProc(Message);
    return;
  }
  const UINT m = Message.Msg;
  if (m == CM_ENABLEDCHANGED || m == CM_COLORCHANGED) {
    UpdateColors();
    return;  // unhandled: the memo processes it too
  }
  // A writable edit asks for its colours with the edit message and a read-only or disabled one
  // with the static message; the range covers both. The colours are worked out anew, as the
  // read-only state may have changed since.
  if (m >= static_cast<UINT>(CN_BASE) + WM_CTLCOLORMSGBOX && m <= CN_CTLCOLORSTATIC) {
    UpdateColors();
    if (auto* dc = reinterpret_cast<TZvCanvas*>(Message.WParam)) {
      dc->SetTextColor(ColorToRGB(fFontColor));
      dc->SetBrushColor(ColorToRGB(fBrushColor));
    }
    Message.Result = 1;
    SetHandled(true);
    return;
  }
  if (m == WM_PAINT) {
    // The memo paints its whole area itself: the frame goes on top.
    CallDefaultProc(Message);
    SetHandled(true);
    PaintOnTarget(static_cast<void (TEditStyleHook::*)(HDC)>(&TZCLCustMemoStyleHook::PaintNC));
    return;
  }
  TMemoStyleHook::WndProc(Message);
}

void TZCLCustMemoStyleHook::PaintNC(HDC ACanvas) {
  if (!Control()->Visible()) return;
  TMemoStyleHook::PaintNC(ACanvas);
  if (!TStyleManager::IsCustomStyleActive()) return;
  UpdateColors();
  const int w = Control()->Width(), h = Control()->Height();
  TCanvas c(ACanvas);
  // Paints over the two outer one-pixel rings, where the inherited frame may lie, before the
  // rounded one is drawn. In a 100 x 40 memo the second ring runs from 1,1 to 99,39.
  c.Brush.SetColor(fBrushColor);
  c.FrameRect(Rect(0, 0, w, h));
  c.FrameRect(Rect(1, 1, w - 1, h - 1));
  auto* memo = dynamic_cast<TCustomEdit*>(Control());
  if (!memo || memo->BorderStyle() != TFormBorderStyle::bsSingle) return;
  // Without a style manager the frame has the background's colour and so doesn't show.
  TColor frame = fBrushColor;
  // The style manager behind the process's style slot names the frame.
  auto context = Supports<IZvApplicationContext>(CurrentStyle());
  if (auto styles = context ? ZvQueryExtension<IZvKvorStyleManagerACe>(context) : nullptr)
    frame = styles->GetKVORColor(FrameColorName(Control()));
  c.Pen.SetColor(frame);
  // A clear brush keeps RoundRect from filling the inside and covering the text.
  c.Brush.SetStyle(bsClear);
  c.RoundRect(Rect(1, 1, w - 1, h - 1), 2, 2);
  c.Brush.SetStyle(bsSolid);
}

void uZCLMemoInitialization() {
  if (gMemoUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustMemo>(u"TZCLCustMemo", ZvClassInfo<TCustomEdit>());
  TZvClassBuilder<TZCLMemo>(u"TZCLMemo", ZvClassInfo<TZCLCustMemo>())
      .Owned()
      .Prop(u"DataField", &TZCLMemo::DataField, &TZCLMemo::SetDataField)
      .Prop(u"ReadOnly", &TZCLMemo::ReadOnly, &TZCLMemo::SetReadOnly)
      .Default(false)
      .Prop(u"AutoDisplay", &TZCLMemo::AutoDisplay, &TZCLMemo::SetAutoDisplay)
      .Default(true);
  ZvRegisterHookClass<TZCLCustMemoStyleHook>(kMemoHookClass);
  ZvRegisterControlHook(u"TZCLCustMemo", kMemoHookClass);
  ZvRegisterControlHook(u"TZCLMemo", kMemoHookClass);
}

void uZCLMemoFinalization() {
  // A finalization without a start does nothing. Only the control hooks are taken back here, in
  // reverse order.
  if (gMemoUnitStarts == 0 || --gMemoUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLMemo", kMemoHookClass);
  ZvUnregisterControlHook(u"TZCLCustMemo", kMemoHookClass);
}
