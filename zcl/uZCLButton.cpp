/*
 * Implements a push button with images per state, caption alignment and a link look, together with
 * the style hook that paints it under visual styles. The button keeps the state and measures
 * itself; its setters store a value and ask for a repaint. The hook reads that state back through
 * its control and draws face, glyph, frame and caption, narrowing one rectangle on the way so that
 * later parts keep clear of earlier ones. It also paints controls that are not a TZCLCustButton,
 * using centred text and no images.
 */
#include "uZCLButton.h"

#include <algorithm>

#include "VclGraphics.h"
#include "iZCLFunc.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"

// ---------------------------------------------------------------------------
// TZCLCustButton

TZCLCustButton::TZCLCustButton(TComponent* AOwner) : TCustomButton(AOwner) {}

TZCLCustButton::~TZCLCustButton() {
  // The change link belongs to this button and the image list does not, so the list must forget
  // the link before it is freed.
  if (fImages) fImages->UnRegisterChanges(fImageChangeLink.get());
}

void TZCLCustButton::SetImages(TImageList* AValue) {
  if (fImages == AValue) return;
  if (fImages) fImages->UnRegisterChanges(fImageChangeLink.get());
  fImages = AValue;
  if (AValue) {
    // Made for the first image list and reused for later ones; it repaints the button when the
    // list changes.
    if (!fImageChangeLink) {
      fImageChangeLink = std::make_unique<TChangeLink>();
      fImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
    }
    AValue->RegisterChanges(fImageChangeLink.get());
    // Lets Notification drop the pointer when the list is destroyed before the button.
    AValue->FreeNotification(this);
  }
  Invalidate();
}

// Writes through AField, so one body can serve several index fields.
void TZCLCustButton::SetIndex(int& AField, int AValue) {
  if (AField == AValue) return;
  AField = AValue;
  Invalidate();
}

// Disabled comes before pressed, then hot, focused and normal. An index of -1 means not set and
// falls back to fImageIndex: with a normal index of 2 and no pressed index, a pressed button shows
// 2. A missing hot index tries the stylus one first. AColoured turns false just for a disabled
// button without an image of its own, whose normal image is then drawn as disabled.
int TZCLCustButton::ImageIndexFor(bool APressed, bool AHot, bool AFocused, bool& AColoured) const {
  AColoured = true;
  auto own = [&](int AIndex) { return AIndex != -1 ? AIndex : fImageIndex; };
  if (!Enabled()) {
    AColoured = fDisabledImageIndex != -1;
    return own(fDisabledImageIndex);
  }
  if (APressed) return own(fPressedImageIndex);
  if (AHot) return own(fHotImageIndex != -1 ? fHotImageIndex : fStylusHotImageIndex);
  if (AFocused) return own(fSelectedImageIndex);
  return fImageIndex;
}

void TZCLCustButton::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomButton::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fImages) {
    fImages = nullptr;
    Invalidate();
  }
}

void TZCLCustButton::SetCaptionAlignment(TAlignment AValue) {
  fCaptionAlignment = AValue;
  Invalidate();
}

void TZCLCustButton::SetDrawTransparentBorder(bool AValue) {
  if (fDrawTransparentBorder == AValue) return;
  fDrawTransparentBorder = AValue;
  Invalidate();
}

void TZCLCustButton::SetPaintStyle(TZCLPaintStyle AValue) {
  fPaintStyle = AValue;
  if (AValue == bpsLinkStyle) SetCursor(crHandPoint);
  Invalidate();
}

// Measures on a scratch canvas of one pixel, so the width can be had outside painting.
int TZCLCustButton::CaptionTextWidth() {
  TZvCanvas scratch(1, 1);
  TCanvas canvas(&scratch);
  canvas.Font = Font();
  return canvas.TextWidth(Caption());
}

// Adds 20 pixels of room: a text 60 wide asks for 80.
int TZCLCustButton::PlainCaptionWidth() { return CaptionTextWidth() + 20; }

int TZCLCustButton::PlainCaptionWidthWithOffset() {
  // A left-aligned caption starts further in, so its offset has to be part of the width.
  return PlainCaptionWidth() + (fCaptionAlignment == taLeftJustify ? LeftJustifyCaptionOffset() : 0);
}

int TZCLCustButton::ThemedCaptionWidth() {
  TZvCanvas scratch(1, 1);
  scratch.SetFont(ZvCanvasFont(Font()));
  TCustomStyleServices* style = StyleServices();
  TThemedElementDetails details = style->GetElementDetails(tbPushButtonDefaulted);
  TRect extent;
  HRESULT hr = CFxTheme::GetThemeTextExtent(&scratch, details, Caption(), tfSingleLine, nullptr, extent);
  ZRL_ASSERT(hr == S_OK);
  int width = extent.Right - extent.Left;
  TRect content;
  // Asked about an empty rectangle, the style returns its bare margin in Left. A text 60 wide with
  // a margin of 3 gives 60 + 4 * 3 = 72; if the style has no answer, the text's extent is used
  // alone.
  if (style->GetElementContentRect(&scratch, details, Rect(0, 0, 0, 0), content)) width += 4 * content.Left;
  return width;
}

// Forms with GetCaptionRight the span in which the hook writes the caption, with 2 pixels left
// free at the outer edges.
int TZCLCustButton::GetCaptionLeft() {
  return fCaptionAlignment == taLeftJustify ? LeftJustifyCaptionOffset() + 2 : 2;
}

int TZCLCustButton::GetCaptionRight() { return Width() - 2; }

// The rule follows whoever draws the button: a fixed allowance without styles, the theme's own
// metrics under the system style, and under a custom style the allowance plus the caption offset.
int TZCLCustButton::GetOptimalWidth() {
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) return PlainCaptionWidth();
  if (style->IsSystemStyle()) return ThemedCaptionWidth();
  return PlainCaptionWidthWithOffset();
}

void TZCLCustButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TCustomButton::ActionChange(Sender, CheckDefaults);
  TControlHelper::ZvActionChange(this, Sender, CheckDefaults);
}

bool TZCLCustButton::IsCaptionStored() {
  // Both helpers must agree before the caption is stored.
  return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()) && TControlHelper::IsCaptionStoredByAction(this);
}

void TZCLCustButton::SetName(const UnicodeString& AValue) {
  TCustomButton::SetName(AValue);
  // The helper judges the caption as it stands after the inherited call, and the name replaces it
  // only on its yes.
  if (TComponentHelper::DfmImprintNameToProperty(this, nullptr, Caption())) SetCaption(AValue);
}

void TZCLCustButton::AdjustSize() {
  TCustomButton::AdjustSize();
  // The width alone follows the caption; the height stays as the inherited call left it.
  if (AutoSize()) SetWidth(GetOptimalWidth());
}

// ---------------------------------------------------------------------------
// TZCLButtonStyleHook

namespace {

// The command-link glyph: part 7 of the button element, normal, hot,
// pressed, disabled.
TThemedElementDetails CommandLinkGlyph(int AState) { return TThemedElementDetails{teButton, 7, AState}; }

// The canvas takes these DT flags, while the style services take the tf flags from AlignmentFormat
// below. Both treat an alignment that is neither left nor right as centred.
uint32_t AlignmentFlags(TAlignment A) {
  return A == taLeftJustify ? DT_LEFT : A == taRightJustify ? DT_RIGHT : DT_CENTER;
}

TTextFormat AlignmentFormat(TAlignment A) { return A == taLeftJustify ? tfLeft : A == taRightJustify ? tfRight : tfCenter; }

// Only the accelerator's underline of a caption laid out in R.
void DrawPrefixOnly(TCanvas& ACanvas, const UnicodeString& AText, TRect R, uint32_t AFlags) {
  TZvTextLayout layout = ZvLayoutText(ACanvas.Font, AText, R, AFlags & ~DT_CALCRECT);
  for (const TZvTextLine& line : layout.Lines) {
    if (line.Underline < 0) continue;
    // The line spans the accelerator's character, found by measuring the text before it and the
    // text including it. For Save with the mark at 1 it runs from the end of S to the end of Sa.
    int x0 = line.X + ACanvas.TextWidth(line.Text.substr(0, line.Underline));
    int x1 = line.X + ACanvas.TextWidth(line.Text.substr(0, line.Underline + 1));
    int y = line.Y + ZvUnderlineOffset(layout.LineHeight);
    ACanvas.Pen.SetColor(ACanvas.Font.Color());
    ACanvas.MoveTo(x0, y);
    ACanvas.LineTo(x1, y);
  }
}

}  // namespace

void TZCLButtonStyleHook::WndProc(TMessage& Message) {
  if (Message.Msg == BM_SETSTYLE && StyleServices()->Enabled()) {
    uint32_t type = static_cast<uint32_t>(Message.WParam) & BS_TYPEMASK;
    // Dialogs move the default mark between buttons with this message. 1 stands for a default
    // type, 0 for its ordinary counterpart and -1 for other types, which hand the decision back to
    // the Default property in IsDefault.
    int kind = -1;
    if (type == BS_PUSHBUTTON || type == BS_SPLITBUTTON || type == BS_COMMANDLINK) kind = 0;
    else if (type == BS_DEFPUSHBUTTON || type == BS_DEFSPLITBUTTON || type == BS_DEFCOMMANDLINK) kind = 1;
    if (kind != fDefaultByStyle) Control()->Invalidate();
    fDefaultByStyle = kind;
    // Not handled: the button applies the style itself.
  }
  TVclButtonStyleHook::WndProc(Message);
}

bool TZCLButtonStyleHook::IsDefault() {
  // Until a style message has settled the matter the property decides; a control that is not a
  // button then counts as not default.
  if (fDefaultByStyle == -1)
    if (auto* b = dynamic_cast<TCustomButton*>(Control())) return b->Default();
  return fDefaultByStyle == 1;
}

// Command links and split buttons draw their text and return early, so the frame and caption steps
// at the end concern ordinary buttons and the link look. Nothing is drawn while styles are
// disabled.
void TZCLButtonStyleHook::Paint(TZvCanvas* ACanvas) {
  TCustomStyleServices* style = StyleServices();
  if (!style->Enabled()) return;
  TControl* control = Control();
  auto* zcl = dynamic_cast<TZCLCustButton*>(control);
  auto* button = dynamic_cast<TCustomButton*>(control);
  bool linkLook = zcl && zcl->PaintStyle() == bpsLinkStyle;
  bool isDefault = IsDefault();
  bool focused = ControlFocused();
  TAlignment alignment = zcl ? zcl->CaptionAlignment() : taCenter;
  uint32_t align = AlignmentFlags(alignment);
  uint32_t type = button ? button->NativeButtonType() : BS_PUSHBUTTON;
  bool commandLink = (type & BS_TYPEMASK) == BS_COMMANDLINK || (type & BS_TYPEMASK) == BS_DEFCOMMANDLINK;
  bool split = !commandLink && ((type & BS_TYPEMASK) == BS_SPLITBUTTON || (type & BS_TYPEMASK) == BS_DEFSPLITBUTTON);
  bool wordWrap = button && button->WordWrap();

  TCanvas canvas(ACanvas);
  canvas.Font = control->Font();
  // 1. The client rectangle and the window text.
  TRect r = Rect(0, 0, control->Width(), control->Height());
  UnicodeString caption = control->Caption();

  // 2. The face.
  TThemedElementDetails face;
  if (linkLook) {
    // The link look has no face: filling with the parent's colour lets the button merge with its
    // surroundings.
    TWinControl* parent = control->Parent();
    canvas.Brush.SetColor(style->GetSystemColor(parent ? parent->Color() : control->Color()));
    canvas.FillRect(r);
  } else {
    // The first true test wins, so a pressed button under the mouse is drawn pressed.
    TThemedButton state = fPressed              ? tbPushButtonPressed
                          : MouseInControl()    ? tbPushButtonHot
                          : focused             ? tbPushButtonDefaulted
                          : control->Enabled()  ? tbPushButtonNormal
                                                : tbPushButtonDisabled;
    face = style->GetElementDetails(state);
    // Leaves one pixel around the face unpainted, 100 by 25 shrinking to 1, 1, 99, 24. The smaller
    // rectangle stays in force for the glyph and the frame.
    if (zcl && zcl->DrawTransparentBorder() && !style->IsSystemStyle()) r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    style->DrawElement(ACanvas, face, r);
  }
  // 3. The glyph at the left, vertically centred (a command link's at
  // its caption line).
  bool hasImage = false;
  if (zcl && zcl->Images()) {
    bool coloured = true;
    int index = zcl->ImageIndexFor(fPressed, MouseInControl(), focused, coloured);
    // An unset index or one past the end of the list means no glyph and no room kept for it.
    if (index >= 0 && index < zcl->Images()->Count()) {
      TImageList* images = zcl->Images();
      // An image 16 high in a rectangle 25 high starts (25 - 16) / 2 = 4 pixels down.
      int y = commandLink ? r.Top + 15 : r.Top + (r.Bottom - r.Top - images->Height()) / 2;
      images->Draw(canvas, r.Left + 3, y, index, coloured);
      r.Left += images->Width() + 3;
      hasImage = true;
    }
  }

  TStyleTextOptions options;
  // Serves the command link's caption and note; the other captions are drawn by different calls.
  options.Flags = stfTextColor;
  options.TextColor = style->GetStyleFontColor(control->Enabled() ? sfButtonTextNormal : sfButtonTextDisabled);

  if (commandLink) {
    // 4. A command link: the caption, bold when default, the note below
    // it and the glyph at the left.
    if (!hasImage) r.Left += 35;
    r.Top += 15;
    r.Left += 5;
    // A copy, so the bold style and the larger size do not reach the control's own font.
    TFont font = control->Font();
    if (isDefault) font.SetStyle(font.Style() + TFontStyles{fsBold});
    font.SetSize(12, 96);
    ACanvas->SetFont(ZvCanvasFont(font));
    ACanvas->SetTextColor(options.TextColor);
    TRect text = r;
    style->DrawText(ACanvas, face, caption, text, AlignmentFormat(alignment), options);
    UnicodeString note = button ? button->CommandLinkHint() : UnicodeString();
    if (!note.empty()) {
      // The caption's enlarged font is needed to measure its line. At 21 pixels high, the note
      // starts at 15 + 21 + 2 = 38.
      canvas.Font = font;
      r.Top += canvas.TextHeight(u"Wq") + 2;
      TFont small = control->Font();
      small.SetSize(8, 96);
      ACanvas->SetFont(ZvCanvasFont(small));
      TRect noteRect = r;
      style->DrawText(ACanvas, face, note, noteRect, AlignmentFormat(alignment) | tfWordBreak, options);
    }
    if (!hasImage) {
      int glyphState = fPressed ? 3 : MouseInControl() ? 2 : control->Enabled() ? 1 : 4;
      style->DrawElement(ACanvas, CommandLinkGlyph(glyphState), Rect(3, 10, 35, 42));
    }
    return;
  }
  if (split) {
    // 5. A split button: the caption beside the split part.
    r.Right -= 15;
    r.Left += 10;
    DrawControlText(ACanvas, face, caption, r, AlignmentFormat(alignment) | tfVerticalCenter);
    if (button && button->DropDownOpen()) {
      int w = control->Width(), h = control->Height();
      TRect clip = Rect(w - 15, 0, w, h);
      // The pressed face is drawn 30 wide but clipped to the last 15 pixels, so its left border
      // stays out of sight. In a button 100 wide it covers 70 to 100 and shows from 85.
      style->DrawElement(ACanvas, style->GetElementDetails(tbPushButtonPressed), Rect(w - 30, 0, w, h), &clip);
    }
    return;
  }
  // Focus is enough for any control, while the default mark counts just for an enabled
  // TZCLCustButton.
  bool framed = (zcl && control->Enabled() && isDefault) || focused;
  if (linkLook) {
    // 6. The link look's frame.
    if (framed || MouseInControl()) {
      canvas.Brush.SetStyle(bsSolid);
      canvas.Brush.SetColor(ZCLStyleColor(u"acl_BlankColor"));
      // Under the mouse alone, the pen has the same colour as the fill and no outline appears.
      canvas.Pen.SetColor(ZCLStyleColor(focused || isDefault ? u"acl_ControlSecondaryColorFull" : u"acl_BlankColor"));
      canvas.RoundRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), 2, 2);
    }
  } else {
    // 7. The default and focus frame of a push button.
    canvas.Pen.SetStyle(psSolid);
    if (framed) {
      canvas.Pen.SetColor(ZCLStyleColor(u"acl_ControlSecondaryColorFull"));
      // A solid brush would make RoundRect paint over the face drawn in step 2.
      canvas.Brush.SetStyle(bsClear);
      canvas.RoundRect(r, 2, 2);
      canvas.Brush.SetStyle(bsSolid);
    }
  }
  // 8. The caption; beside the glyph, never over it.
  if (zcl) {
    // GetCaptionLeft counts from the control's edge and knows nothing of the glyph, so the larger
    // value wins: 2 against 19 behind an image 16 wide gives 19.
    r.Left = std::max(zcl->GetCaptionLeft(), hasImage ? r.Left : 0);
    r.Right = zcl->GetCaptionRight();
  }
  if (!linkLook) {
    TTextFormat flags = wordWrap ? (tfVerticalCenter | tfWordBreak) : (AlignmentFormat(alignment) | tfVerticalCenter);
    DrawControlText(ACanvas, face, caption, r, flags);
    return;
  }
  // The link caption is drawn in two passes because its font is underlined: the first leaves the
  // accelerator's mark out, the second adds just that mark a little higher, where it can be told
  // from the text's underline.
  canvas.Font.SetColor(ZCLStyleColor(control->Enabled() ? u"acl_ControlSecondaryColorFull" : u"acl_ControlSecondaryColorLight"));
  canvas.Brush.SetStyle(bsClear);
  canvas.Font.SetStyle(canvas.Font.Style() + TFontStyles{fsUnderline});
  int textHeight = canvas.TextHeight(u"Wq");
  TRect t = r;
  // The rectangle shrinks to one centred line: 15 pixels of text in 25 run from 5 to 20.
  t.Top = r.Top + (r.Bottom - r.Top - textHeight) / 2;
  t.Bottom = t.Top + textHeight;
  // The link look requires zcl to be set, so the pointer needs no test here.
  if (alignment == taLeftJustify) t.Left = zcl->LeftJustifyCaptionOffset();
  else if (alignment == taRightJustify) t.Right -= zcl->LeftJustifyCaptionOffset();
  else t.Left += 2;
  uint32_t wrap = wordWrap ? uint32_t(DT_WORDBREAK) : 0u;
  TRect first = t;
  canvas.DrawText(caption, first, align | DT_END_ELLIPSIS | DT_VCENTER | DT_HIDEPREFIX | wrap);
  // The accelerator's underline 2 pixels above the text's own underline.
  TRect second = t;
  second.Top -= 2;
  second.Bottom -= 2;
  DrawPrefixOnly(canvas, caption, second, align | DT_VCENTER | wrap);
}

// ---------------------------------------------------------------------------

void uZCLButtonInitialization() {
  // The factory is registered under the hook's key first, then the class name is bound to that
  // key.
  TStyleEngine::RegisterStyleHookClass(kZCLButtonStyleHook,
                                       [](TControl* c) { return std::make_unique<TZCLButtonStyleHook>(c); });
  TStyleEngine::RegisterStyleHook(u"TZCLButton", kZCLButtonStyleHook);
}

void uZCLButtonFinalization() {
  // Goes the opposite way: the class name is unbound if it is still registered, then a null
  // factory clears the key.
  if (TStyleEngine::IsStyleHookRegistered(u"TZCLButton", kZCLButtonStyleHook))
    TStyleEngine::UnRegisterStyleHook(u"TZCLButton", kZCLButtonStyleHook);
  TStyleEngine::RegisterStyleHookClass(kZCLButtonStyleHook, nullptr);
}
