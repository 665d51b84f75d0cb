/*
 * Keeps the selected button, the value text and the bound field of a radio group in step, and
 * paints its frame and caption under a custom style. A field change arrives in DataChange and goes
 * through SetValue, which looks for the option to select. A click goes the other way: it sets the
 * value first and then, while the link is editing, has the link fetch it through UpdateData. The
 * style hook measures the caption, runs the frame's top line through the caption's middle and
 * clears a gap there for the text.
 */
#include "uZCLRadioGroup.h"

#include <algorithm>

#include "Canvas.h"
#include "DB.h"
#include "StringList.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iZCLFunc.h"
#include "uDataSetLinks.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"
#include "uHelperTField.h"
#include "uZCLHookRegistry.h"
#include "uZCLListBox.h"

namespace {
int gRadioGroupUnitStarts = 0;
constexpr const char16_t* kRadioGroupHookClass = u"TZCLRadioGrouptStyleHook";
constexpr int kRgCaptionIndent = 10, kRgCaptionGap = 5;

// A caption of spaces alone counts as none.
bool RgCaptionEmpty(const UnicodeString& S) { return S.find_first_not_of(u' ') == UnicodeString::npos; }
}  // namespace

TZCLRadioGroup::TZCLRadioGroup(TComponent* AOwner)
    : TZCLProtectedFieldControl<TCustomRadioGroup, TZCLRadioGroup>(
          AOwner, {[this](TObject* s) { DataChange(s); }, nullptr, [this](TObject* s) { UpdateData(s); }, nullptr}),
      fValues(std::make_unique<TStringList>()) {}

TZCLRadioGroup::~TZCLRadioGroup() = default;

TField* TZCLRadioGroup::Field() const { return fLink.Field(); }

bool TZCLRadioGroup::LinkActive() const { return fLink.Active(); }
bool TZCLRadioGroup::FieldAccessible() const { return fLink.Accessible(); }

void TZCLRadioGroup::SetItems(const TStrings& AValue) {
  Items()->Assign(AValue);
  DataChange(this);
}

void TZCLRadioGroup::SetValues(const TStrings& AValue) {
  fValues->Assign(AValue);
  DataChange(this);
}

UnicodeString TZCLRadioGroup::ItemValue(int AIndex) const {
  // With Items "Yes", "No" and Values "Y", "" the option values are "Y" and "No": an empty or
  // missing line falls back to the caption.
  if (AIndex >= 0 && AIndex < fValues->Count() && !fValues->Get(AIndex).empty()) return fValues->Get(AIndex);
  if (AIndex >= 0 && AIndex < Items()->Count()) return Items()->Get(AIndex);
  return UnicodeString();
}

UnicodeString TZCLRadioGroup::Value() const {
  // UpdateData writes this text, so a field value that matches no option goes back as it came
  // instead of being emptied.
  if (LinkActive()) return fValue;
  const int i = ItemIndex();
  if (i < 0) return UnicodeString();
  if (fValues->Count() == 0) return i < Items()->Count() ? Items()->Get(i) : UnicodeString();
  // A Values list shorter than the options has no value for the rest.
  return i < fValues->Count() ? fValues->Get(i) : UnicodeString();
}

// Selects the first option whose ItemValue equals the text, or none (-1), then stores the text and
// calls Change. An equal value returns at once, so OnChange is not raised again for it. Where two
// options share a value, the earlier one is selected.
void TZCLRadioGroup::SetValue(const UnicodeString& AValue) {
  if (AValue == fValue) return;
  // Click returns at once while this is set, so a click raised by the selection below cannot set
  // the value a second time. The handler further down must clear it too, or the group would ignore
  // clicks after an exception.
  fInSetValue = true;
  try {
    const int old = ItemIndex();
    // Read before the selection moves: the focus follows to the new button only if the old
    // selected button had it, so a change coming from the field does not pull the focus from
    // another control.
    const bool hadFocus = old >= 0 && old < ButtonCount() && Buttons(old)->Focused();
    int found = -1;
    for (int i = 0; i < Items()->Count(); ++i)
      if (ItemValue(i) == AValue) {
        found = i;
        break;
      }
    SetItemIndex(found);
    if (hadFocus && found >= 0 && Buttons(found)->CanFocus()) Buttons(found)->SetFocus();
  } catch (...) {
    fInSetValue = false;
    throw;
  }
  fInSetValue = false;
  // Stored only after the selection succeeded: if that throws, fValue still holds the old text and
  // a repeated call is not skipped as equal. It is set before Change, so an OnChange handler of a
  // bound group reads the new value.
  fValue = AValue;
  Change();
}

void TZCLRadioGroup::Change() {
  if (OnChange) OnChange(this);
}

// The index goes to Buttons unchecked, here and in the two methods below, so callers must pass one
// from 0 to ButtonCount() - 1.
bool TZCLRadioGroup::ItemEnabled(int AIndex) const { return Buttons(AIndex)->Enabled(); }

void TZCLRadioGroup::SetItemEnabled(int AIndex, bool AValue) {
  if (!AValue && AIndex == ItemIndex()) SetItemIndex(-1);
  Buttons(AIndex)->SetEnabled(AValue);
}

void TZCLRadioGroup::SetItemFocus(int AIndex) { Buttons(AIndex)->SetFocus(); }

bool TZCLRadioGroup::ReadOnly() { return TComponentHelper::DBAwareGetReadOnly(this, fLink.Link(), fReadOnly); }

void TZCLRadioGroup::SetReadOnly(bool AValue) {
  fBaseReadOnly = AValue;
  // An inaccessible field forces read-only even when AValue is false, while fBaseReadOnly keeps
  // what the caller asked for. A read-only group is also disabled as a whole.
  fReadOnly = AValue || !FieldAccessible();
  SetEnabled(!fReadOnly);
  TComponentHelper::DBAwareSetReadOnlyRegardCL(this, fLink.Link(), fReadOnly);
}

bool TZCLRadioGroup::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, fLink.Link(), Caption()) &&
         TControlHelper::IsCaptionStoredByAction(this);
}

// Without an active link or a field the value becomes empty, which clears the selection unless
// some option's own value is empty.
void TZCLRadioGroup::DataChange(TObject*) {
  TField* f = LinkActive() ? fLink.Link()->Field() : nullptr;
  SetValue(f ? TFieldHelper::DataProtectedText(f) : UnicodeString());
}

void TZCLRadioGroup::UpdateData(TObject*) {
  if (TField* f = LinkActive() ? fLink.Link()->Field() : nullptr) TFieldHelper::DataProtectedSetText(f, Value());
}

void TZCLRadioGroup::Click() {
  if (fInSetValue) return;
  // Must come before UpdateRecord: while bound, UpdateData writes fValue, which would otherwise
  // still be the previous choice. The inherited Click runs last, so an OnClick handler finds the
  // field already updated.
  if (ItemIndex() >= 0) SetValue(ItemValue(ItemIndex()));
  if (LinkActive() && fLink.Link()->Editing()) {
    fLink.Link()->Modified();
    fLink.Link()->UpdateRecord();
  }
  TCustomRadioGroup::Click();
}

// While bound this asks by trying: Edit may put the data set into edit mode, so the call is more
// than a query.
bool TZCLRadioGroup::CanModify() { return LinkActive() ? fLink.Link()->Edit() : !ReadOnly(); }

void TZCLRadioGroup::KeyPress(char16_t& Key) {
  TCustomRadioGroup::KeyPress(Key);
  if (!LinkActive()) return;
  // Space and Backspace only open the edit here. Click writes to the field only while the link is
  // editing, so the edit must be open before the click that a space brings.
  if (Key == VK_BACK || Key == VK_SPACE) {
    fLink.Link()->Edit();
  } else if (Key == VK_ESCAPE) {
    fLink.Link()->Reset();
  } else if (fLink.Link()->Editing()) {
    fLink.Link()->Modified();
    fLink.Link()->UpdateRecord();
  }
}

void TZCLRadioGroup::Loaded() {
  // The buttons are made again from the items read.
  Items()->BeginUpdate();
  Items()->EndUpdate();
  TCustomRadioGroup::Loaded();
  TComponentHelper::DBAwareSetReadOnly(this, fLink.Link(), fReadOnly);
}

void TZCLRadioGroup::SetName(const UnicodeString& AValue) {
  TCustomRadioGroup::SetName(AValue);
  if (TComponentHelper::DfmImprintNameToProperty(this, fLink.Link(), Caption())) SetCaption(AValue);
}

bool TZCLRadioGroup::ExecuteAction(TBasicAction* Action) {
  // The field link is offered the action only when the group itself did not take it.
  return TCustomRadioGroup::ExecuteAction(Action) || (LinkActive() && fLink.Link()->ExecuteAction(Action));
}

bool TZCLRadioGroup::UpdateAction(TBasicAction* Action) {
  return TCustomRadioGroup::UpdateAction(Action) || (LinkActive() && fLink.Link()->UpdateAction(Action));
}

void TZCLRadioGroup::Dispatch(TMessage& Message) {
  // The link sees a message first, and one it takes goes no further.
  if (fLink.Dispatch(Message)) return;
  switch (Message.Msg) {
    case CM_EXIT:
      // Runs before the inherited handling, so an exception from the link keeps the platform's
      // exit handling from running.
      fLink.Exit(ReadOnly());
      break;
    default: break;
  }
  TCustomRadioGroup::Dispatch(Message);
}

// ---------------------------------------------------------------------------
// TZCLRadioGrouptStyleHook

namespace {
// Measures on a scratch bitmap with the control's font, so no paint canvas is needed;
// GetCaptionRect leaves its HDC unused for that reason.
int RgTextHeight(TControl* C, const UnicodeString& AText) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&C->Font());
  return scratch.Canvas().TextHeight(AText);
}
int RgTextWidth(TControl* C, const UnicodeString& AText) {
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&C->Font());
  return scratch.Canvas().TextWidth(AText);
}
}  // namespace

TRect TZCLRadioGrouptStyleHook::GetCaptionRect(HDC) {
  TControl* c = Control();
  const UnicodeString text = ZvCaptionShown(c->Caption());
  if (RgCaptionEmpty(text)) {
    if (GetDrawFrameFromTop()) return Rect(kRgCaptionIndent, 0, kRgCaptionIndent, 0);
    // Zero width makes Paint skip the caption, while the height of a sample text still tells
    // GetFrameRect how far down the frame begins.
    return Rect(kRgCaptionIndent, 0, kRgCaptionIndent, RgTextHeight(c, u"Wy"));
  }
  const int tw = RgTextWidth(c, text), th = RgTextHeight(c, text);
  auto* w = dynamic_cast<TWinControl*>(c);
  if (w && w->UseRightToLeftAlignment())
    return Rect(c->Width() - tw - kRgCaptionIndent, 0, c->Width() - kRgCaptionIndent, th);
  return Rect(kRgCaptionIndent, 0, tw + kRgCaptionIndent, th);
}

TRect TZCLRadioGrouptStyleHook::GetFrameRect(HDC ACanvas) {
  TControl* c = Control();
  const UnicodeString text = ZvCaptionShown(c->Caption());
  if (RgCaptionEmpty(text)) {
    // A group without caption keeps the caption's place above the frame,
    // unless the frame starts at the top.
    if (GetDrawFrameFromTop()) return Rect(0, 0, c->Width(), c->Height());
    return Rect(0, 1 + GetCaptionRect(ACanvas).Height() / 2, c->Width(), c->Height());
  }
  // A caption 15 pixels high puts the frame's top at 15 / 2 + 1 = 8, level with the middle of the
  // text.
  return Rect(0, RgTextHeight(c, text) / 2 + 1, c->Width(), c->Height());
}

void TZCLRadioGrouptStyleHook::Paint(HDC ACanvas) {
  TCustomStyleServices* s = StyleServices();
  if (!s->Enabled() || !ACanvas) return;
  TControl* c = Control();
  PaintBackground(ACanvas);
  // Taken before the frame is drawn, since drawing may change the brush. The gap behind the
  // caption is filled with it to match the background.
  const TColor back = ACanvas->BrushColor();
  const TRect caption = GetCaptionRect(ACanvas);
  s->DrawElement(ACanvas, s->GetElementDetails(c->Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled),
                 GetFrameRect(ACanvas));
  if (caption.IsEmpty()) return;
  // The caption interrupts the frame, 5 pixels either side, but stays 5
  // pixels inside the control.
  ACanvas->SetBrushColor(back);
  // A caption 40 wide spans 10 to 50, so the gap runs from 5 to 55; in a control only 50 wide it
  // ends at 45.
  ACanvas->FillRect(Rect(std::max(caption.Left - kRgCaptionGap, kRgCaptionGap), caption.Top,
                         std::min(caption.Right + kRgCaptionGap, c->Width() - kRgCaptionGap), caption.Bottom));
  TCanvas canvas(ACanvas);
  canvas.Font.Assign(&c->Font());
  canvas.Font.SetColor(ZvKvorColor(c->Enabled() ? u"acl_StyleFontColor" : u"acl_GlyphFaceEnabled",
                                   s->GetStyleFontColor(c->Enabled() ? sfWindowTextNormal : sfButtonTextDisabled)));
  // A clear brush lets the text leave the gap just filled as it is.
  canvas.Brush.SetStyle(bsClear);
  CFxCanvas::TextRectCondens(&canvas, caption, c->Caption(), DT_LEFT | DT_SINGLELINE);
}

void uZCLRadioGroupInitialization() {
  if (gRadioGroupUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLRadioGroup>(u"TZCLRadioGroup", ZvClassInfo<TCustomGroupBox>()).Owned();
  ZvRegisterHookClass<TZCLRadioGrouptStyleHook>(kRadioGroupHookClass);
  ZvRegisterControlHook(u"TZCLRadioGroup", kRadioGroupHookClass);
}

void uZCLRadioGroupFinalization() {
  // The zero test comes first, so a finalization without a start cannot take the counter below
  // zero.
  if (gRadioGroupUnitStarts == 0 || --gRadioGroupUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLRadioGroup", kRadioGroupHookClass);
}
