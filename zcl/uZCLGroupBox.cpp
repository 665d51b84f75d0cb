/*
 * Paints a group box's caption and frame under a custom style and registers the hook that does it.
 * Paint works from three rectangles: the caption's, the frame's, and the part of the frame to
 * clear, which FrameGapRect derives from the other two. Measuring happens on a 1 by 1 scratch
 * bitmap with the control's own font, so the HDC handed to the rectangle methods does not
 * influence their results. A caption of blanks alone counts as no caption for the gap and the
 * frame.
 */
#include "uZCLGroupBox.h"

#include <algorithm>

#include "uZCLHookRegistry.h"
#include "Canvas.h"
#include "Themes.h"
#include "TypInfo.h"
#include "VclGraphics.h"
#include "iZCLFunc.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"
#include "uZCLListBox.h"

namespace {
int gGroupBoxUnitStarts = 0;
constexpr const char16_t* kGroupBoxHookClass = u"TZCLGroupBoxStyleHook";
constexpr int kCaptionIndent = 10, kCaptionGap = 5;

UnicodeString GbTrimmed(const UnicodeString& S) {
  size_t b = S.find_first_not_of(u' '), e = S.find_last_not_of(u' ');
  return b == UnicodeString::npos ? UnicodeString() : S.substr(b, e - b + 1);
}

// The caption as shown: "&" marks removed, "&&" one "&".
UnicodeString GbShownText(const UnicodeString& S) {
  // "&Save && Exit" becomes "Save & Exit": the pair is consumed in one step by the ++i, and a
  // single "&" at the very end is dropped.
  UnicodeString text;
  for (size_t i = 0; i < S.size(); ++i) {
    if (S[i] != u'&') text += S[i];
    else if (i + 1 < S.size() && S[i + 1] == u'&') text += S[++i];
  }
  return text;
}
}  // namespace

void TZCLCustGroupBox::SetName(const UnicodeString& NewName) {
  // The base renames first, so the helper is asked about the caption as it stands after the
  // rename.
  TCustomGroupBox::SetName(NewName);
  if (TComponentHelper::DfmImprintNameToProperty(this, nullptr, Caption())) SetCaption(NewName);
}

bool TZCLCustGroupBox::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()) && TControlHelper::IsCaptionStoredByAction(this);
}

TRect TZCLGroupBoxStyleHook::GetCaptionRect(HDC) {
  TControl* c = Control();
  TBitmap scratch(1, 1);
  TCanvas& canvas = scratch.Canvas();
  canvas.Font.Assign(&c->Font());
  const UnicodeString text = GbShownText(c->Caption());
  const int w = text.empty() ? 0 : canvas.TextWidth(text);
  const int h = canvas.TextHeight(text.empty() ? UnicodeString(u"Wy") : text);
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (wc && wc->UseRightToLeftAlignment()) return Rect(c->Width() - w - kCaptionIndent, 0, c->Width() - kCaptionIndent, h);
  return Rect(kCaptionIndent, 0, kCaptionIndent + w, h);
}

TRect TZCLGroupBoxStyleHook::GetBoxRect(HDC) {
  TControl* c = Control();
  TBitmap scratch(1, 1);
  scratch.Canvas().Font.Assign(&c->Font());
  // Integer division: a text 13 high puts the frame's top edge at 13 / 2 + 1 = 7, about the middle
  // of the caption line.
  return Rect(0, scratch.Canvas().TextHeight(u"Wy") / 2 + 1, c->Width(), c->Height());
}

TRect TZCLGroupBoxStyleHook::FrameGapRect(HDC ACanvas) {
  if (GbTrimmed(Control()->Caption()).empty()) return TRect{};
  const TRect caption = GetCaptionRect(ACanvas), box = GetBoxRect(ACanvas);
  // Left to right, a text 60 wide spans 10 to 70, so the gap runs from 5 to 75. In a box 200 wide
  // a long caption's gap ends at 195, which leaves the right edge of the frame standing.
  return Rect(std::max(caption.Left - kCaptionGap, 0), caption.Top,
              std::min(caption.Right + kCaptionGap, box.Right - kCaptionGap), caption.Bottom);
}

void TZCLGroupBoxStyleHook::Paint(HDC ACanvas) {
  TCustomStyleServices* s = StyleServices();
  if (!s->Enabled() || !ACanvas) return;
  TControl* c = Control();
  PaintBackground(ACanvas);
  const TRect caption = GetCaptionRect(ACanvas);
  TRect box = GetBoxRect(ACanvas);
  const bool hasCaption = !GbTrimmed(c->Caption()).empty();
  if (!hasCaption) box.Top += caption.Height() / 2;
  // The frame, interrupted round the caption: the gap gets the background
  // back once the frame is drawn.
  const TColor back = ACanvas->BrushColor();
  // The brush colour is read ahead of this call, so whatever DrawElement does to the brush cannot
  // change the colour of the gap.
  s->DrawElement(ACanvas, s->GetElementDetails(c->Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled), box);
  if (hasCaption) {
    ACanvas->SetBrushColor(back);
    ACanvas->FillRect(FrameGapRect(ACanvas));
  }
  TCanvas canvas(ACanvas);
  canvas.Font.Assign(&c->Font());
  canvas.Font.SetColor(ZvKvorColor(c->Enabled() ? u"acl_StyleFontColor" : u"acl_GlyphFaceEnabled",
                                   s->GetStyleFontColor(c->Enabled() ? sfWindowTextNormal : sfButtonTextDisabled)));
  // A clear brush keeps the text output from filling over the frame and background already
  // painted.
  canvas.Brush.SetStyle(bsClear);
  CFxCanvas::TextRectCondens(&canvas, caption, c->Caption(), DT_CENTER | DT_SINGLELINE | DT_HIDEPREFIX);
  // Drawn once more with its marks: the accelerator's underline.
  TRect again = caption;
  canvas.DrawText(c->Caption(), again, DT_CENTER | DT_SINGLELINE);
}

void uZCLGroupBoxInitialization() {
  if (gGroupBoxUnitStarts++ > 0) return;
  TZvClassBuilder<TZCLCustGroupBox>(u"TZCLCustGroupBox", ZvClassInfo<TCustomGroupBox>());
  TZvClassBuilder<TZCLGroupBox>(u"TZCLGroupBox", ZvClassInfo<TZCLCustGroupBox>()).Owned();
  ZvRegisterHookClass<TZCLGroupBoxStyleHook>(kGroupBoxHookClass);
  ZvRegisterControlHook(u"TZCLGroupBox", kGroupBoxHookClass);
}

void uZCLGroupBoxFinalization() {
  // Only the call that matches the first start withdraws the hook; a call without a start returns
  // before the counter can fall below zero.
  if (gGroupBoxUnitStarts == 0 || --gGroupBoxUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZCLGroupBox", kGroupBoxHookClass);
}
