/*
 * Keeps a check box and a data field in step, and paints the box under a custom style. From the
 * field, DataChange runs UpdateCheckState, which sets the state that ReadFieldState works out;
 * from the user, Toggle puts the record into edit mode, and Click marks the link modified and asks
 * it to update the record. fInternalState tells the two directions apart, so that a state loaded
 * from the field is not taken for an edit. The style hook derives the box and caption rectangles
 * from the control's size and font and draws into them.
 */
#include "uZCLCheckBox.h"

#include "Canvas.h"
#include "DB.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iZCLFunc.h"
#include "iZRLScope.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"
#include "uHelperTField.h"
#include "uZCLHookRegistry.h"
#include "uZCLListBox.h"

namespace {
int gCheckBoxUnitStarts = 0;
constexpr const char16_t* kCheckBoxHookClass = u"TZCLCustCheckBoxStyleHook";

// Whether AText is one of the ";"-separated texts of AList (ignoring case).
bool CbInList(const UnicodeString& AList, const UnicodeString& AText) {
  // With the list "Y;1" and the text "1", the first part "Y" fails, from moves to 2 and the part
  // "1" matches. An empty list, or one ending in ";", has an empty part and so matches an empty
  // text.
  size_t from = 0;
  while (true) {
    const size_t to = AList.find(u';', from);
    const UnicodeString part = AList.substr(from, to == UnicodeString::npos ? UnicodeString::npos : to - from);
    if (AnsiSameText(part, AText)) return true;
    if (to == UnicodeString::npos) return false;
    from = to + 1;
  }
}

// Without a ";" find gives npos and the whole list is returned; "Y;1" gives "Y".
UnicodeString CbFirst(const UnicodeString& AList) { return AList.substr(0, AList.find(u';')); }

bool CbIsInteger(TField* F) { return IsIntegerFieldType(F->DataType()); }
}  // namespace

TZCLCustCheckBox::TZCLCustCheckBox(TComponent* AOwner)
    : TZCLProtectedFieldControl<TCustomCheckBox, TZCLCustCheckBox>(
          AOwner, {[this](TObject* s) { DataChange(s); }, nullptr, [this](TObject* s) { UpdateData(s); }, nullptr}) {
  ControlStyle().Include(csReplicatable);
}

TZCLCustCheckBox::~TZCLCustCheckBox() = default;

TField* TZCLCustCheckBox::Field() const { return fLink.Field(); }

bool TZCLCustCheckBox::LinkActive() const { return fLink.Active(); }
bool TZCLCustCheckBox::FieldAccessible() const { return fLink.Accessible(); }

bool TZCLCustCheckBox::ReadOnly() { return TComponentHelper::DBAwareGetReadOnly(this, fLink.Link(), fReadOnly); }

void TZCLCustCheckBox::SetReadOnly(bool AValue) {
  fBaseReadOnly = AValue;
  // fBaseReadOnly keeps what the caller asked for, while fReadOnly is also true when the field is
  // not accessible. Read-only disables the box as well, and clearing it enables the box again.
  fReadOnly = AValue || !FieldAccessible();
  SetEnabled(!fReadOnly);
  TComponentHelper::DBAwareSetReadOnlyRegardCL(this, fLink.Link(), fReadOnly);
}

// Asking for true on an inaccessible field still leaves the box disabled.
void TZCLCustCheckBox::SetEnabled(bool AValue) { TCustomCheckBox::SetEnabled(AValue && FieldAccessible()); }

void TZCLCustCheckBox::SetValueChecked(const UnicodeString& AValue) {
  fValueCheck = AValue;
  // The field's text may match differently under the new list, so the state is read again;
  // unbound, DataChange returns at once.
  DataChange(this);
}

void TZCLCustCheckBox::SetValueUnchecked(const UnicodeString& AValue) {
  fValueUncheck = AValue;
  DataChange(this);
}

bool TZCLCustCheckBox::IsValueCheckedStored() const { return !SameText(fValueCheck, u"True"); }
bool TZCLCustCheckBox::IsValueUncheckedStored() const { return !SameText(fValueUncheck, u"False"); }
// While bound, the state comes from the field, so it is not worth storing with the form.
bool TZCLCustCheckBox::IsCheckedStored() { return !LinkActive(); }
bool TZCLCustCheckBox::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()) && TControlHelper::IsCaptionStoredByAction(this);
}

void TZCLCustCheckBox::SetAlignment(TAlignment AValue) {
  if (fAlignment == AValue) return;
  fAlignment = AValue;
  // BS_LEFTTEXT is given to the window in CreateParams, so an existing window has to be made anew;
  // one not yet created picks the style up later.
  if (HandleAllocated()) RecreateWnd();
  Invalidate();
}

void TZCLCustCheckBox::CreateParams(TCreateParams& AParams) {
  TCustomCheckBox::CreateParams(AParams);
  if (fAlignment == taLeftJustify) AParams.Style |= BS_LEFTTEXT;
}

TCheckBoxState TZCLCustCheckBox::ReadFieldState() {
  TField* f = fLink.Link() ? fLink.Link()->Field() : nullptr;
  // Null is tested before any value is read, since a null integer would otherwise read as 0 and
  // show as unchecked instead of grey.
  if (!f || f->IsNull()) return cbGrayed;
  if (!FieldAccessible()) return cbGrayed;
  if (f->DataType() == ftBoolean) return f->AsBoolean() ? cbChecked : cbUnchecked;
  // With the default texts an integer counts as a truth value: 5 is checked, 0 unchecked. The
  // comparison is exact, so other texts, even "true", lead to the matching below: with "1;2" and
  // "0", 2 is checked and 5 grey. A text in both lists counts as checked.
  if (CbIsInteger(f) && fValueCheck == u"True" && fValueUncheck == u"False")
    return f->AsInteger() != 0 ? cbChecked : cbUnchecked;
  const UnicodeString text = f->Text();
  if (CbInList(fValueCheck, text)) return cbChecked;
  if (CbInList(fValueUncheck, text)) return cbUnchecked;
  return cbGrayed;
}

TCheckBoxState TZCLCustCheckBox::DataFieldState() { return LinkActive() ? ReadFieldState() : State(); }

void TZCLCustCheckBox::UpdateCheckState() { SetState(FieldAccessible() ? DataFieldState() : cbGrayed); }

int TZCLCustCheckBox::GetOptimalWidth() {
  // The bitmap only lends a canvas to measure on, so no window is needed. A caption 60 pixels wide
  // gives 78.
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&Font());
  return scratch.Canvas().TextWidth(ZvCaptionShown(Caption())) + 18;
}

void TZCLCustCheckBox::DataChange(TObject*) {
  if (!LinkActive()) return;
  // Setting the state of a VCL check box can call Click. The flag keeps Click from marking the
  // record modified for a value that has just come from it, and the scope exit takes it away
  // again.
  fInternalState.Add(desDataChange);
  TZvScopeExit atEnd([&] { fInternalState.Remove(desDataChange); });
  UpdateCheckState();
}

void TZCLCustCheckBox::UpdateData(TObject*) {
  if (!LinkActive()) return;
  TField* f = fLink.Link()->Field();
  if (!f || !FieldAccessible()) return;
  // Grey is written as null, the counterpart of ReadFieldState showing null as grey. For a text
  // field with the checked list "Y;1" a checked box writes "Y", even if the field held "1" before.
  if (State() == cbGrayed) f->Clear();
  else if (f->DataType() == ftBoolean) f->SetAsBoolean(Checked());
  else f->SetText(CbFirst(Checked() ? fValueCheck : fValueUncheck));
}

void TZCLCustCheckBox::Toggle() {
  if (!LinkActive()) {
    TCustomCheckBox::Toggle();
    return;
  }
  // The state changes only after the link has agreed to edit; if it refuses, the box keeps its
  // mark.
  if (fLink.Link()->Edit()) {
    TCustomCheckBox::Toggle();
    fLink.Link()->Modified();
  }
}

void TZCLCustCheckBox::Click() {
  // The new state goes to the record before the inherited Click, so that code run from there finds
  // the record up to date. Modified comes first to tell the link that there is something to write.
  if (LinkActive() && fLink.Link()->Editing() && !fInternalState.Contains(desDataChange)) {
    fLink.Link()->Modified();
    fLink.Link()->UpdateRecord();
  }
  TCustomCheckBox::Click();
}

void TZCLCustCheckBox::KeyPress(char16_t& Key) {
  TCustomCheckBox::KeyPress(Key);
  if (!LinkActive()) return;
  // The key is tested after the inherited call, which gets it by reference and may change it.
  // Escape drops the pending change through the link.
  if (Key == VK_BACK || Key == VK_SPACE) fLink.Link()->Edit();
  else if (Key == VK_ESCAPE) fLink.Link()->Reset();
}

void TZCLCustCheckBox::Loaded() {
  TCustomCheckBox::Loaded();
  TComponentHelper::DBAwareSetReadOnly(this, fLink.Link(), fReadOnly);
}

void TZCLCustCheckBox::SetName(const UnicodeString& AValue) {
  TCustomCheckBox::SetName(AValue);
  if (TComponentHelper::DfmImprintNameToProperty(this, fLink.Link(), Caption())) SetCaption(AValue);
}

void TZCLCustCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  TCustomCheckBox::ActionChange(Sender, CheckDefaults);
  TControlHelper::ZvActionChange(this, Sender, CheckDefaults);
}

bool TZCLCustCheckBox::ExecuteAction(TBasicAction* Action) {
  // The link is asked only when the box itself did not take the action.
  return TCustomCheckBox::ExecuteAction(Action) || (LinkActive() && fLink.Link()->ExecuteAction(Action));
}

bool TZCLCustCheckBox::UpdateAction(TBasicAction* Action) {
  return TCustomCheckBox::UpdateAction(Action) || (LinkActive() && fLink.Link()->UpdateAction(Action));
}

void TZCLCustCheckBox::Dispatch(TMessage& Message) {
  // The link sees each message first, and what it consumes goes no further.
  if (fLink.Dispatch(Message)) return;
  switch (Message.Msg) {
    case CN_CTLCOLORSTATIC:
      if (fTransparent && !ComponentState().Contains(csDesigning)) {
        // No brush: the parent's background stays behind the box.
        Message.Result = 0;
        return;
      }
      break;
    case CM_EXIT:
      // The link finishes its work before the inherited handling of the exit runs.
      fLink.Exit(ReadOnly());
      break;
    case CM_ENABLEDCHANGED:
      // The inherited handling comes first, and the return keeps the message from being dispatched
      // a second time below. The hook picks its caption colour by the enabled state, hence the
      // repaint.
      TCustomCheckBox::Dispatch(Message);
      if (TStyleManager::IsCustomStyleActive()) Invalidate();
      return;
    default: break;
  }
  TCustomCheckBox::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TZCLCustCheckBoxStyleHook

TZCLCustCheckBoxStyleHook::TZCLCustCheckBoxStyleHook(TControl* AControl) : TCheckBoxStyleHook(AControl) {
  SetDoubleBuffered(false);
}

bool TZCLCustCheckBoxStyleHook::IsRightAligned() { return TCheckBoxStyleHook::IsRightAligned(); }

TRect TZCLCustCheckBoxStyleHook::BoxRect() {
  TControl* c = Control();
  if (IsRightAligned()) return Rect(c->Width() - 15, 0, c->Width(), c->Height());
  // In a control 20 high the box runs from 3 to 17.
  const int top = (c->Height() - kBoxSize) / 2;
  return Rect(0, top, kBoxSize, top + kBoxSize);
}

TRect TZCLCustCheckBoxStyleHook::CaptionRect(TZvCanvas* ACanvas) {
  TControl* c = Control();
  auto* button = dynamic_cast<TButtonControl*>(c);
  const bool wrap = button && button->WordWrap();
  TCanvas canvas(ACanvas);
  canvas.Font.Assign(&c->Font());
  // The width limit matters when the caption wraps, as it sets the number of lines and so the
  // height used for centring. A caption 14 high in a control 20 high starts at 3; one taller than
  // the control gets a negative top and sticks out evenly on both sides.
  TRect calc = Rect(0, 0, c->Width() - 24, c->Height());
  canvas.DrawText(ZvCaptionShown(c->Caption()), calc, DT_CALCRECT | DT_EXPANDTABS | (wrap ? uint32_t(DT_WORDBREAK) : 0u));
  const int h = calc.Height(), top = (c->Height() - h) / 2;
  auto* w = dynamic_cast<TWinControl*>(c);
  // Tested before IsRightAligned, which is also true for right-to-left controls. This is the one
  // case that uses the measured width, to put the caption's right end beside the box: 82 in a
  // control 100 wide.
  if (w && w->UseRightToLeftAlignment()) {
    const int right = c->Width() - 15 - 3;
    return Rect(right - calc.Width(), top, right, top + h);
  }
  if (IsRightAligned()) return Rect(3, top, c->Width() - 17, top + h);
  return Rect(17, top, c->Width(), top + h);
}

bool TZCLCustCheckBoxStyleHook::CondensedText() {
  // A grey box is not BST_UNCHECKED either, so its caption is condensed too.
  return Control()->Perform(BM_GETCHECK) != BST_UNCHECKED || MouseInControl();
}

void TZCLCustCheckBoxStyleHook::Paint(TZvCanvas* ACanvas) {
  TCustomStyleServices* s = StyleServices();
  if (!s->Enabled() || !TStyleManager::IsCustomStyleActive()) {
    TCheckBoxStyleHook::Paint(ACanvas);
    return;
  }
  TControl* c = Control();
  const TThemedElementDetails details = MarkDetails();
  s->DrawElement(ACanvas, details, BoxRect());
  TRect text = CaptionRect(ACanvas);
  auto* button = dynamic_cast<TButtonControl*>(c);
  const bool wrap = button && button->WordWrap();
  const UnicodeString caption = ZvCaptionShown(c->Caption());
  TCanvas canvas(ACanvas);
  canvas.Font.Assign(&c->Font());
  const TColor fallback = s->GetStyleFontColor(c->Enabled() ? sfButtonTextNormal : sfButtonTextDisabled);
  // A font colour other than clWindowText is taken as set on purpose and wins over the style, also
  // while the box is disabled. Such captions are not condensed. Other controls using this hook
  // take the palette colour below, whatever their font says.
  if (dynamic_cast<TZCLCheckBox*>(c) && c->Font().Color() != clWindowText) {
    ACanvas->SetTextColor(c->Font().Color());
    TStyleTextOptions o;
    o.Flags = stfTextColor;
    o.TextColor = c->Font().Color();
    s->DrawText(ACanvas, details, caption, text, tfVerticalCenter | (wrap ? tfWordBreak : tfSingleLine), o);
  } else {
    canvas.Font.SetColor(ZvKvorColor(c->Enabled() ? u"acl_StyleFontColor" : u"acl_GlyphFaceEnabled", fallback));
    canvas.Brush.SetStyle(bsClear);
    if (!CondensedText()) {
      ACanvas->SetTextColor(canvas.Font.Color());
      canvas.DrawText(caption, text, DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    } else {
      CFxCanvas::TextRectCondens(&canvas, text, caption, DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    }
  }
  if (ControlFocused() && !text.IsEmpty()) {
    const TRect f = Rect(text.Left - 2, text.Top - 1, text.Right + 2, text.Bottom + 1);
    ACanvas->SetPenColor(s->GetSystemColor(clBtnFace));
    // The first point is repeated because Polyline does not close the figure; the right and bottom
    // edges lie outside a rectangle, hence the - 1.
    ACanvas->Polyline({{f.Left, f.Top}, {f.Right - 1, f.Top}, {f.Right - 1, f.Bottom - 1}, {f.Left, f.Bottom - 1},
                       {f.Left, f.Top}});
  }
}

void uZCLCheckBoxInitialization() {
  // Only the first start registers; further ones just raise the count. The base class is built
  // before the class derived from it, and the hook class is registered before the controls refer
  // to it by name.
  if (gCheckBoxUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustCheckBox>(u"TZCLCustCheckBox", ZvClassInfo<TCustomCheckBox>());
  TZvClassBuilder<TZCLCheckBox>(u"TZCLCheckBox", ZvClassInfo<TZCLCustCheckBox>()).Owned();
  ZvRegisterHookClass<TZCLCustCheckBoxStyleHook>(kCheckBoxHookClass);
  ZvRegisterControlHook(u"TZCLCustCheckBox", kCheckBoxHookClass);
  ZvRegisterControlHook(u"TZCLCheckBox", kCheckBoxHookClass);
}

void uZCLCheckBoxFinalization() {
  // A stop without a start does nothing and cannot take the count below zero. After two starts the
  // first stop returns here and the second removes the hooks.
  if (gCheckBoxUnitStarts == 0 || --gCheckBoxUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLCheckBox", kCheckBoxHookClass);
  ZvUnregisterControlHook(u"TZCLCustCheckBox", kCheckBoxHookClass);
}
