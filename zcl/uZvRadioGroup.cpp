/*
 * Paints a radio group's background, frame and caption, and keeps a flag that moves the frame to
 * the top edge when there is no caption. A group box style hook, when found, does the painting and
 * reads the flag through GetDrawFrameFromTop; otherwise Paint draws a themed or a classic look
 * itself. Setting the flag repaints the control.
 */
#include "uZvRadioGroup.h"

#include "Canvas.h"
#include "StdCtrls.h"
#include "Themes.h"
#include "TypInfo.h"
#include "uHelperTCustomRadioGroup.h"
#include "uZCLHookRegistry.h"

namespace {
int gZvRadioGroupUnitStarts = 0;
constexpr const char16_t* kZvRadioGroupHookClass = u"TZvRadioGrouptStyleHook";

// Right and Bottom lie just outside the rectangle, hence the -1; the fifth point closes the
// outline.
void ZrgFrame(TZvCanvas* C, const TRect& R, TColor AColor) {
  C->SetPenColor(ColorToRGB(AColor));
  C->Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1},
               {R.Left, R.Top}});
}
}  // namespace

void TZvRadioGroup::SetDrawFrameFromTop(bool AValue) {
  if (fDrawFrameFromTop == AValue) return;
  fDrawFrameFromTop = AValue;
  Invalidate();
}

void TZvRadioGroup::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  if (auto* hook = dynamic_cast<TGroupBoxStyleHook*>(TStyleEngine::FindHook(this))) {
    hook->PaintControl(c);
    return;
  }
  const UnicodeString shown = ZvCaptionShown(Caption());
  const bool empty = shown.empty();
  // Without a caption a sample text still gives the height, so the frame starts as low as that of
  // a captioned group, unless fDrawFrameFromTop makes it 0.
  const int th = empty && fDrawFrameFromTop ? 0 : TCustomRadioGroupHelper::TextHeight(this, empty ? u"Wy" : shown);
  const int tw = empty ? 0 : TCustomRadioGroupHelper::TextWidth(this, shown);
  TRect caption = UseRightToLeftAlignment() ? Rect(Width() - 8 - tw, 0, Width() - 8, th) : Rect(8, 0, 8 + tw, th);
  TCustomStyleServices* style = StyleServices();
  c->SetBrushColor(ColorToRGB(Color()));
  c->FillRect(Rect(0, 0, Width(), Height()));
  // The top line runs near the middle of the caption: a text height of 16 gives 7, while a height
  // of 0 gives -1, which is raised to 0.
  const TRect frame = Rect(0, std::max(th / 2 - 1, 0), Width(), Height());
  if (style->Enabled()) {
    // The frame, the caption's place left out of it.
    style->DrawElement(c, style->GetElementDetails(Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled), frame);
    if (empty) return;
    c->SetBrushColor(ColorToRGB(Color()));
    c->FillRect(caption);
    TStyleTextOptions o;
    o.Flags = stfTextColor;
    o.TextColor = style->GetStyleFontColor(Enabled() ? sfWindowTextNormal : sfButtonTextDisabled);
    style->DrawText(c, style->GetElementDetails(Enabled() ? tbGroupBoxNormal : tbGroupBoxDisabled), Caption(), caption,
                    tfSingleLine | tfLeft, o);
    return;
  }
  // The classic look: a highlight frame one pixel down and right, the
  // shadow frame over it.
  ZrgFrame(c, Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom), clBtnHighlight);
  ZrgFrame(c, Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1), clBtnShadow);
  if (empty) return;
  c->SetBrushColor(ColorToRGB(Color()));
  // Wipes the piece of both frames behind the caption, so it must follow them and precede the
  // text.
  c->FillRect(caption);
  c->SetTextColor(ColorToRGB(Enabled() ? Font().Color() : clGrayText));
  c->DrawText(Caption(), caption, DT_SINGLELINE | (UseRightToLeftAlignment() ? uint32_t(DT_RTLREADING) : 0u));
}

bool TZvRadioGrouptStyleHook::GetDrawFrameFromTop() {
  auto* group = dynamic_cast<TZvRadioGroup*>(Control());
  // A control of another class, or none, gives false.
  return group && group->DrawFrameFromTop();
}

void uZvRadioGroupInitialization() {
  if (gZvRadioGroupUnitStarts++ > 0) return;
  uZCLRadioGroupInitialization();
  TZvClassBuilder<TZvRadioGroup>(u"TZvRadioGroup", ZvClassInfo<TZCLRadioGroup>())
      .Prop(u"DrawFrameFromTop", &TZvRadioGroup::DrawFrameFromTop, &TZvRadioGroup::SetDrawFrameFromTop)
      .Owned();
  // The hook class is registered under its name before the control class is tied to that name.
  ZvRegisterHookClass<TZvRadioGrouptStyleHook>(kZvRadioGroupHookClass);
  ZvRegisterControlHook(u"TZvRadioGroup", kZvRadioGroupHookClass);
}

void uZvRadioGroupFinalization() {
  if (gZvRadioGroupUnitStarts == 0 || --gZvRadioGroupUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvRadioGroup", kZvRadioGroupHookClass);
  uZCLRadioGroupFinalization();
}
