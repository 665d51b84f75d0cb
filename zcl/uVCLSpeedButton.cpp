/*
 * Turns mouse, accelerator and group messages into one of four button states, then paints glyph
 * and caption for that state. Input handlers and setters change FState and FDown and ask for a
 * repaint; Paint first reconciles FState with Enabled, then passes rectangle, flags and state to
 * the glyph painter. The painter measures before it draws, and takes its picture from an assigned
 * image list or from a state image built on first use in a cache shared by the process. Buttons of
 * one group agree through a message sent to the children of their common parent. The last part
 * describes the class for component streams.
 */
#include "uVCLSpeedButton.h"

#include "ActnList.h"
#include "Styles.h"
#include "TypInfo.h"

namespace {

// The process's shared state images, made with the first glyph built and
// freed when its last list leaves; only the user-interface thread uses it.
TVCLGlyphCache* gGlyphCache = nullptr;
// Raised in the constructor and lowered in the destructor of the button; ButtonCount reports it.
int gSpeedButtonCount = 0;

// D comes off each side, so both dimensions lose twice D: 23 by 22 shrunk by 1 is 21 by 20.
// Nothing stops a tiny rectangle from turning inside out.
TRect SpeedShrunk(const TRect& R, int D) { return Rect(R.Left + D, R.Top + D, R.Right - D, R.Bottom - D); }

bool SpeedInside(TControl* AControl, int X, int Y) {
  return X >= 0 && X < AControl->ClientWidth() && Y >= 0 && Y <= AControl->ClientHeight();
}

// The caption flags as a text format, made consistent: centre beats left
// and right, left beats right, vertical centre beats top and bottom, top
// beats bottom, word break beats single line.
TTextFormat SpeedTextFormat(uint32_t AFlags) {
  TTextFormat f = 0;
  if (AFlags & DT_CENTER) f |= tfCenter;
  if (AFlags & DT_RIGHT) f |= tfRight;
  // DT_LEFT and DT_TOP are zero and cannot be tested as bits, so left, and top below, are inferred
  // from the absence of the other alignments.
  if (!(AFlags & (DT_CENTER | DT_RIGHT))) f |= tfLeft;
  if (AFlags & DT_VCENTER) f |= tfVerticalCenter;
  if (AFlags & DT_BOTTOM) f |= tfBottom;
  if (!(AFlags & (DT_VCENTER | DT_BOTTOM))) f |= tfTop;
  if (AFlags & DT_WORDBREAK) f |= tfWordBreak;
  if (AFlags & DT_SINGLELINE) f |= tfSingleLine;
  if (AFlags & DT_NOCLIP) f |= tfNoClip;
  if (AFlags & DT_END_ELLIPSIS) f |= tfEndEllipsis;
  if (AFlags & DT_NOPREFIX) f |= tfNoPrefix;
  if (AFlags & DT_RTLREADING) f |= tfRtlReading;
  // The clean-up runs from the strongest flag down. DT_CENTER with DT_RIGHT sets both bits above
  // and leaves only tfCenter here.
  if (f & tfCenter) f &= ~(tfLeft | tfRight);
  if (f & tfLeft) f &= ~tfRight;
  if (f & tfVerticalCenter) f &= ~(tfTop | tfBottom);
  if (f & tfTop) f &= ~tfBottom;
  if (f & tfWordBreak) f &= ~tfSingleLine;
  return f;
}

}  // namespace

// ---------------------------------------------------------------------------
// Direction

TBiDiMode TVCLCustomSpeedButton::BiDiMode() const {
  // The stored mode counts only when the parent is not followed. Without a parent the result is
  // left to right.
  if (!fParentBiDiMode) return fBiDiMode;
  return Parent() && Parent()->UseRightToLeftAlignment() ? bdRightToLeft : bdLeftToRight;
}

void TVCLCustomSpeedButton::SetBiDiMode(TBiDiMode AValue) {
  fParentBiDiMode = false;
  if (fBiDiMode == AValue) return;
  fBiDiMode = AValue;
  Invalidate();
}

void TVCLCustomSpeedButton::SetParentBiDiMode(bool AValue) {
  if (fParentBiDiMode == AValue) return;
  fParentBiDiMode = AValue;
  Invalidate();
}

// Works on a copy of the flags. Under right-to-left alignment, flags without DT_CENTER gain
// DT_RIGHT, and DT_RIGHT turns back into left. CalcButtonLayout later reads the same DT_RIGHT bit
// to swap the sides of glyph and caption.
uint32_t TVCLCustomSpeedButton::DrawTextBiDiModeFlags(uint32_t AFlags) const {
  uint32_t r = AFlags;
  if (UseRightToLeftAlignment()) {
    if (r & DT_RIGHT)
      r &= ~static_cast<uint32_t>(DT_RIGHT);
    else if (!(r & DT_CENTER))
      r |= DT_RIGHT;
  }
  if (UseRightToLeftReading()) r |= DT_RTLREADING;
  return r;
}

// ---------------------------------------------------------------------------
// Glyph lists and their cache

TVCLGlyphList::TVCLGlyphList(int AWidth, int AHeight) : TImageList(nullptr) { SetSize(AWidth, AHeight); }

// Returns the slot that now holds the image, or the negative result of the base class when the
// list could not grow; in that case neither Used nor FCount changes.
int TVCLGlyphList::AddMasked(TBitmap& AImage, TColor AMaskColor) {
  // A freed slot is taken again before the list grows.
  int index = 0;
  while (index < static_cast<int>(Used.size()) && Used[index]) ++index;
  // The base class's Count is the number of images physically in the list, while this class's
  // Count is the number in use. A free slot below the physical count is overwritten, so the
  // indexes other buttons hold stay valid.
  if (index < TImageList::Count()) {
    TImageList::ReplaceMasked(index, AImage, AMaskColor);
  } else {
    index = TImageList::AddMasked(AImage, AMaskColor);
    if (index < 0) return index;
  }
  if (static_cast<int>(Used.size()) <= index) Used.resize(index + 1, false);
  Used[index] = true;
  ++FCount;
  return index;
}

// Only marks the slot free. The image stays in the list, because removing it would shift the later
// indexes that other buttons have stored. An index out of range or already free is ignored, so
// FCount cannot be lowered twice for one slot.
void TVCLGlyphList::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(Used.size()) || !Used[AIndex]) return;
  Used[AIndex] = false;
  --FCount;
}

// Looks for an exact match of both dimensions and makes a list when there is none. The lists are
// held by pointer, so a returned address survives growth of the vector, until ReturnList erases
// that list.
TVCLGlyphList* TVCLGlyphCache::GetList(int AWidth, int AHeight) {
  for (auto& l : GlyphLists)
    if (l->Width() == AWidth && l->Height() == AHeight) return l.get();
  GlyphLists.push_back(std::make_unique<TVCLGlyphList>(AWidth, AHeight));
  return GlyphLists.back().get();
}

void TVCLGlyphCache::ReturnList(TVCLGlyphList* AList) {
  // A list with a slot still in use stays, since another button draws from it. The caller must
  // therefore free its own slots before returning the list.
  if (!AList || AList->Count() != 0) return;
  for (auto it = GlyphLists.begin(); it != GlyphLists.end(); ++it)
    if (it->get() == AList) {
      GlyphLists.erase(it);
      return;
    }
}

// ---------------------------------------------------------------------------
// TVCLButtonGlyph

TVCLButtonGlyph::TVCLButtonGlyph() : FOriginal(std::make_unique<TBitmap>()) {
  // The bitmap calls back into this object by address, which fits a painter that cannot be copied.
  // Edits made directly to the bitmap drop the built state images in this way.
  FOriginal->OnChange = TNotifyEventMethod::Bind<TVCLButtonGlyph, &TVCLButtonGlyph::GlyphChanged>(this);
}

TVCLButtonGlyph::~TVCLButtonGlyph() { Invalidate(); }

// Releases in a fixed order: first this button's slots, then the list if that left it unused, then
// the whole cache if no list remains. FGlyphList ends null, so the next CreateButtonGlyph picks a
// list of the right size again. Calling it twice does no harm.
void TVCLButtonGlyph::Invalidate() {
  for (int& i : FIndexs) {
    if (i != -1 && FGlyphList) FGlyphList->Delete(i);
    i = -1;
  }
  if (FGlyphList && gGlyphCache) {
    gGlyphCache->ReturnList(FGlyphList);
    if (gGlyphCache->Empty()) {
      delete gGlyphCache;
      gGlyphCache = nullptr;
    }
  }
  FGlyphList = nullptr;
}

void TVCLButtonGlyph::GlyphChanged(TObject*) {
  Invalidate();
  if (FOnChange) FOnChange(nullptr);
}

void TVCLButtonGlyph::SetGlyph(TBitmap* AValue) {
  Invalidate();
  FOriginal->Assign(AValue);
  // The number of images is read from the strip's shape, taking each image as square: 64 by 16
  // gives 4, while 80 by 16 gives 5, which is over the limit and counts as one wide image. A width
  // that is no multiple of the height keeps the former count.
  if (AValue && AValue->Height() > 0) {
    FTransparentColor = AValue->TransparentColor();
    if (AValue->Width() % AValue->Height() == 0) {
      int n = AValue->Width() / AValue->Height();
      SetNumGlyphs(n > 4 ? 1 : n);
    }
  }
  if (FOnChange) FOnChange(nullptr);
}

void TVCLButtonGlyph::SetNumGlyphs(TNumGlyphs AValue) {
  if (AValue == FNumGlyphs || AValue <= 0) return;
  // The built images were cut at the old width, so they must go before the count changes.
  Invalidate();
  FNumGlyphs = AValue;
  if (FOnChange) FOnChange(nullptr);
}

// Builds at most one image per state and remembers its slot in FIndexs. A failure leaves -1 there,
// so the next paint tries again.
int TVCLButtonGlyph::CreateButtonGlyph(TButtonState AState) {
  // A strip of one or two images has no pressed picture, so the pressed state shares the slot of
  // the up state instead of building a second copy.
  if (AState == bsDown && FNumGlyphs < 3) AState = bsUp;
  int& index = FIndexs[AState];
  if (index != -1) return index;
  if (FOriginal->Width() == 0 || FOriginal->Height() == 0) return -1;
  // Integer division drops the columns left over: a strip 65 wide with 4 images gives 16 each, and
  // the last column is not used.
  int w = FOriginal->Width() / FNumGlyphs, h = FOriginal->Height();
  if (w <= 0) return -1;
  if (!gGlyphCache) gGlyphCache = new TVCLGlyphCache;
  // The list is chosen once and kept for all states. That holds because changing the bitmap or the
  // count goes through Invalidate, which clears it.
  if (!FGlyphList) FGlyphList = gGlyphCache->GetList(w, h);
  TBitmap image(w, h);
  image.Canvas().Brush.SetColor(clBtnFace);
  image.Canvas().FillRect(Rect(0, 0, w, h));
  // The state's number is also its place in the strip, and a state beyond the strip falls back to
  // the first image. With a 32 by 16 strip of 2, bsDisabled is 1 and copies columns 16 to 31,
  // while bsExclusive is 3 and copies columns 0 to 15.
  int source = static_cast<int>(AState) >= FNumGlyphs ? 0 : static_cast<int>(AState);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.SetPixel(x, y, FOriginal->Pixel(source * w + x, y));
  // Fixed transparency masks the strip's colour; automatic takes the colour
  // of the strip's bottom-left pixel, as the platform does.
  TColor mask = FOriginal->TransparentMode() == tmFixed ? FOriginal->TransparentColor()
                                                        : FOriginal->Pixel(0, FOriginal->Height() - 1);
  index = FGlyphList->AddMasked(image, mask);
  return index;
}

// An image list with a chosen index takes precedence over the strip, the same test DrawButtonGlyph
// makes. The two must agree, or the layout would reserve room for a different picture than the one
// drawn.
TSize TVCLButtonGlyph::GlyphSize() {
  if (FImages && FImageIndex != -1) return TSize{FImages->Width(), FImages->Height()};
  if (FOriginal->Width() == 0 || FOriginal->Height() == 0) return TSize{0, 0};
  return TSize{FOriginal->Width() / FNumGlyphs, FOriginal->Height()};
}

// Computes positions relative to AClient first and adds its corner and AOffset only at the end.
// Across the layout's axis both parts are centred; along it the margin and spacing decide. A
// margin of -1 and a negative spacing both ask for an automatic value.
void TVCLButtonGlyph::CalcButtonLayout(TZvCanvas* ACanvas, const TRect& AClient, TPoint AOffset,
                                       const UnicodeString& ACaption, TButtonLayout ALayout, int AMargin,
                                       int ASpacing, TPoint& AGlyphPos, TRect& ATextBounds, uint32_t ABiDiFlags) {
  if (ABiDiFlags & DT_RIGHT) {
    if (ALayout == blGlyphLeft) ALayout = blGlyphRight;
    else if (ALayout == blGlyphRight) ALayout = blGlyphLeft;
  }
  const int W = AClient.Width(), H = AClient.Height();
  TSize glyph = GlyphSize();
  TSize text{0, 0};
  if (!ACaption.empty()) {
    // The client width goes in as the limit, so a caption with word break is measured as it wraps.
    // The height comes back from the measurement.
    TRect r = Rect(0, 0, W, 0);
    ACanvas->DrawText(ACaption, r, DT_CALCRECT | ABiDiFlags);
    text = TSize{r.Width(), r.Height()};
  }
  // With only a glyph or only a caption there is nothing to separate, and a leftover spacing would
  // push the single part off centre.
  if (glyph.cx == 0 || text.cx == 0) ASpacing = 0;
  TPoint glyphPos{0, 0}, textPos{0, 0};
  bool horizontal = ALayout == blGlyphLeft || ALayout == blGlyphRight;
  if (horizontal) {
    // The added 1 rounds an odd remainder up: a glyph 16 high in a client 21 high starts at 3, not
    // 2.
    glyphPos.Y = (H - glyph.cy + 1) / 2;
    textPos.Y = (H - text.cy + 1) / 2;
  } else {
    glyphPos.X = (W - glyph.cx + 1) / 2;
    textPos.X = (W - text.cx + 1) / 2;
  }
  // The room left along the layout's axis. It is negative when the parts do not fit, and the
  // automatic margin may then be negative too, so that both ends overhang.
  int free = horizontal ? W - glyph.cx - text.cx : H - glyph.cy - text.cy;
  // Take a width of 100, a glyph of 16 and a caption of 40, so free is 44. Margin -1 with spacing
  // 4 gives a margin of 20: the glyph starts at 20, the caption at 40 and ends at 80. With spacing
  // -1 as well, both become 14. A margin of 10 with spacing -1 gives a spacing of 17, and 17
  // remain after the caption.
  if (AMargin == -1) {
    if (ASpacing < 0) {
      AMargin = free / 3;
      ASpacing = AMargin;
    } else {
      AMargin = (free - ASpacing + 1) / 2;
    }
  } else if (ASpacing < 0) {
    ASpacing = (free - AMargin) / 2;
  }
  switch (ALayout) {
    case blGlyphLeft:
      glyphPos.X = AMargin;
      textPos.X = glyphPos.X + glyph.cx + ASpacing;
      break;
    // The margin is measured from the far edge here and in blGlyphBottom, so the glyph is placed
    // first and the caption is worked out backwards from it.
    case blGlyphRight:
      glyphPos.X = W - AMargin - glyph.cx;
      textPos.X = glyphPos.X - ASpacing - text.cx;
      break;
    case blGlyphTop:
      glyphPos.Y = AMargin;
      textPos.Y = glyphPos.Y + glyph.cy + ASpacing;
      break;
    case blGlyphBottom:
      glyphPos.Y = H - AMargin - glyph.cy;
      textPos.Y = glyphPos.Y - ASpacing - text.cy;
      break;
  }
  AGlyphPos = TPoint{glyphPos.X + AClient.Left + AOffset.X, glyphPos.Y + AClient.Top + AOffset.Y};
  int tl = textPos.X + AClient.Left + AOffset.X, tt = textPos.Y + AClient.Top + AOffset.Y;
  ATextBounds = Rect(tl, tt, tl + text.cx, tt + text.cy);
}

void TVCLButtonGlyph::DrawButtonGlyph(TZvCanvas* ACanvas, TPoint AGlyphPos, TButtonState AState, bool ATransparent) {
  TCanvas canvas(ACanvas);
  if (FImages && FImageIndex != -1) {
    int index = FImageIndex;
    bool enabled = true;
    // A state without its own image uses the normal one. For a disabled button the image list is
    // then also told to draw it as disabled, whereas a dedicated disabled image is drawn as it is.
    if (AState == bsDisabled) {
      if (FDisabledImageIndex != -1) index = FDisabledImageIndex;
      else enabled = false;
    } else if (AState == bsDown && FPressedImageIndex != -1) {
      index = FPressedImageIndex;
    } else if (AState == bsExclusive && FSelectedImageIndex != -1) {
      index = FSelectedImageIndex;
    }
    FImages->Draw(canvas, AGlyphPos.X, AGlyphPos.Y, index, enabled);
    return;
  }
  int index = CreateButtonGlyph(AState);
  if (index >= 0 && FGlyphList) FGlyphList->Draw(canvas, AGlyphPos.X, AGlyphPos.Y, index, true);
}

void TVCLButtonGlyph::DrawButtonText(TZvCanvas* ACanvas, const UnicodeString& ACaption, TRect ATextBounds,
                                     TButtonState AState, uint32_t ABiDiFlags) {
  if (ACaption.empty()) return;
  if (!FThemesEnabled) {
    // The classic disabled caption is embossed: a light copy one pixel down and right, then the
    // shadow-coloured text over it. The order matters, as the light copy would otherwise cover the
    // text. The canvas gets its former text colour back.
    if (AState == bsDisabled) {
      TColor keep = ACanvas->TextColor();
      TRect shifted = Rect(ATextBounds.Left + 1, ATextBounds.Top + 1, ATextBounds.Right + 1, ATextBounds.Bottom + 1);
      ACanvas->SetTextColor(ColorToRGB(clBtnHighlight));
      ACanvas->DrawText(ACaption, shifted, DT_CENTER | DT_VCENTER | ABiDiFlags);
      ACanvas->SetTextColor(ColorToRGB(clBtnShadow));
      ACanvas->DrawText(ACaption, ATextBounds, DT_CENTER | DT_VCENTER | ABiDiFlags);
      ACanvas->SetTextColor(keep);
      return;
    }
    ACanvas->DrawText(ACaption, ATextBounds, DT_CENTER | DT_VCENTER | ABiDiFlags);
    return;
  }
  TColor color;
  // The link colours win over a custom style's colours, and those over the font colour that Paint
  // has already put on the canvas.
  if (fDrawAsLink) {
    color = AState == bsDisabled ? fDrawAsLinkDisabledColor : fDrawAsLinkEnabledColor;
  } else if (TStyleManager::IsCustomStyleActive()) {
    color = StyleServices()->GetStyleFontColor(AState == bsDisabled ? sfButtonTextDisabled : sfButtonTextNormal);
  } else {
    color = AState == bsDisabled ? ColorToRGB(clGrayText) : ACanvas->TextColor();
  }
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  options.TextColor = ColorToRGB(color);
  // Centring is added to the caller's flags, and SpeedTextFormat lets centre beat right. A
  // DT_RIGHT from right-to-left alignment therefore changes the glyph's side but does not shift
  // the text within its measured rectangle.
  StyleServices()->DrawText(ACanvas, FThemeDetails, ACaption, ATextBounds,
                            SpeedTextFormat(ABiDiFlags | DT_CENTER | DT_VCENTER | DT_NOCLIP), options);
}

// The layout must come first, because both drawing steps use the positions it fills in. Layout and
// text receive the same flags, so the caption is measured with the wrapping and reading order it
// is drawn with.
TRect TVCLButtonGlyph::Draw(TZvCanvas* ACanvas, const TRect& AClient, TPoint AOffset, const UnicodeString& ACaption,
                            TButtonLayout ALayout, int AMargin, int ASpacing, TButtonState AState, bool ATransparent,
                            uint32_t ABiDiFlags) {
  TPoint glyphPos;
  TRect textBounds;
  CalcButtonLayout(ACanvas, AClient, AOffset, ACaption, ALayout, AMargin, ASpacing, glyphPos, textBounds,
                   ABiDiFlags);
  DrawButtonGlyph(ACanvas, glyphPos, AState, ATransparent);
  DrawButtonText(ACanvas, ACaption, textBounds, AState, ABiDiFlags);
  return textBounds;
}

// ---------------------------------------------------------------------------
// The action link

TVCLSpeedButtonActionLink::TVCLSpeedButtonActionLink(TVCLCustomSpeedButton* AClient)
    : TControlActionLink(AClient), fButton(AClient) {}

// The checked state counts as linked only for a grouped button that may be released, and only
// while button and action agree. Once they differ, SetChecked no longer reaches the button. The
// null test must stay ahead of the use of the action.
bool TVCLSpeedButtonActionLink::IsCheckedLinked() {
  auto* a = dynamic_cast<TCustomAction*>(Action());
  return TControlActionLink::IsCheckedLinked() && a && fButton->GroupIndex() != 0 && fButton->AllowAllUp() &&
         fButton->Down() == a->Checked();
}

// Linked while both numbers are equal. A button given a group index of its own differs from the
// action and is left alone by SetGroupIndex.
bool TVCLSpeedButtonActionLink::IsGroupIndexLinked() {
  auto* a = dynamic_cast<TCustomAction*>(Action());
  return a && fButton->GroupIndex() == a->GroupIndex();
}

void TVCLSpeedButtonActionLink::SetChecked(bool AValue) {
  if (IsCheckedLinked()) fButton->SetDown(AValue);
}

void TVCLSpeedButtonActionLink::SetGroupIndex(int AValue) {
  if (IsGroupIndexLinked()) fButton->SetGroupIndex(AValue);
}

// ---------------------------------------------------------------------------
// TVCLCustomSpeedButton

TVCLCustomSpeedButton::TVCLCustomSpeedButton(TComponent* AOwner)
    : TGraphicControl(AOwner), FGlyph(std::make_unique<TVCLButtonGlyph>()) {
  FGlyph->FOnChange = TZvNotifyEvent::Bind<TVCLCustomSpeedButton, &TVCLCustomSpeedButton::GlyphChanged>(this);
  FGlyph->FControl = this;
  FImageChangeLink = std::make_unique<TChangeLink>();
  // A change in the assigned image list repaints the button through this link, which SetImages
  // registers with the list.
  FImageChangeLink->OnChange = [this](TObject*) { Invalidate(); };
  SetBounds(0, 0, 23, 22);
  // csOpaque is left out, which matches the initial value of FTransparent; SetTransparent keeps
  // the two in step afterwards.
  ControlStyle() = TControlStyle{csCaptureMouse, csDoubleClicks};
  SetParentFont(true);
  SetColor(clBtnFace);
  ++gSpeedButtonCount;
  SetDrawTransparentBorder(true);
}

TVCLCustomSpeedButton::~TVCLCustomSpeedButton() {
  FImageChangeLink.reset();
  --gSpeedButtonCount;
  // The painter's destructor gives its slots back to the shared lists, and the cache itself goes
  // when that leaves it empty.
  FGlyph.reset();
}

int TVCLCustomSpeedButton::ButtonCount() { return gSpeedButtonCount; }

void TVCLCustomSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TVCLCustomSpeedButton::Loaded() {
  TGraphicControl::Loaded();
  FState = Enabled() ? bsUp : bsDisabled;
}

void TVCLCustomSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // Without this the painter would keep a pointer to a destroyed list. The notice arrives because
  // SetImages asked the list for it with FreeNotification.
  if (Operation == opRemove && AComponent == FGlyph->FImages) {
    FGlyph->FImages = nullptr;
    Invalidate();
  }
}

TControlActionLink* TVCLCustomSpeedButton::CreateActionLink() { return new TVCLSpeedButtonActionLink(this); }

void TVCLCustomSpeedButton::SetGlyph(TBitmap* AValue) {
  FGlyph->SetGlyph(AValue);
  Invalidate();
}

void TVCLCustomSpeedButton::SetNumGlyphs(TNumGlyphs AValue) {
  // The range is enforced here because the painter's own setter ignores values of zero or less and
  // has no upper limit: 0 becomes 1 and 7 becomes 4.
  if (AValue < 1) AValue = 1;
  if (AValue > 4) AValue = 4;
  if (AValue != FGlyph->NumGlyphs()) {
    FGlyph->SetNumGlyphs(AValue);
    Invalidate();
  }
}

void TVCLCustomSpeedButton::SetImages(TImageList* AValue) {
  if (FGlyph->FImages == AValue) return;
  // The link leaves the old list before the pointer is replaced; otherwise changes in a list no
  // longer shown would go on repainting the button.
  if (FGlyph->FImages) FGlyph->FImages->UnRegisterChanges(FImageChangeLink.get());
  FGlyph->FImages = AValue;
  if (AValue) {
    AValue->RegisterChanges(FImageChangeLink.get());
    AValue->FreeNotification(this);
  }
  Invalidate();
}

// Writes all five indexes, so an omitted argument resets its index to -1, meaning no image. The
// single setters below pass the current values for the other four to avoid that.
void TVCLCustomSpeedButton::SetImageIndexes(int AImage, int ADisabled, int AHot, int APressed, int ASelected) {
  FGlyph->FImageIndex = AImage, FGlyph->FDisabledImageIndex = ADisabled, FGlyph->FHotImageIndex = AHot;
  FGlyph->FPressedImageIndex = APressed, FGlyph->FSelectedImageIndex = ASelected;
  Invalidate();
}

void TVCLCustomSpeedButton::SetListImageIndex(int AValue) {
  SetImageIndexes(AValue, DisabledImageIndex(), HotImageIndex(), PressedImageIndex(), SelectedImageIndex());
}
void TVCLCustomSpeedButton::SetDisabledImageIndex(int AValue) {
  SetImageIndexes(ListImageIndex(), AValue, HotImageIndex(), PressedImageIndex(), SelectedImageIndex());
}
void TVCLCustomSpeedButton::SetHotImageIndex(int AValue) {
  SetImageIndexes(ListImageIndex(), DisabledImageIndex(), AValue, PressedImageIndex(), SelectedImageIndex());
}
void TVCLCustomSpeedButton::SetPressedImageIndex(int AValue) {
  SetImageIndexes(ListImageIndex(), DisabledImageIndex(), HotImageIndex(), AValue, SelectedImageIndex());
}
void TVCLCustomSpeedButton::SetSelectedImageIndex(int AValue) {
  SetImageIndexes(ListImageIndex(), DisabledImageIndex(), HotImageIndex(), PressedImageIndex(), AValue);
}

void TVCLCustomSpeedButton::SetGroupIndex(int AValue) {
  if (FGroupIndex == AValue) return;
  FGroupIndex = AValue;
  // Joining a group announces this button to it: if it is down, other buttons of that group that
  // are down are released, and all of them take over its AllowAllUp.
  UpdateExclusive();
}

// A button outside a group cannot stay down, so true becomes false there. The assignment to FDown
// must come before UpdateExclusive, because the siblings read Down from the sender while they
// handle the message.
void TVCLCustomSpeedButton::SetDown(bool AValue) {
  if (FGroupIndex == 0) AValue = false;
  if (AValue == FDown) return;
  // In a group that must keep one button down, the button cannot release itself. It goes up only
  // when another one is pressed, through CM_BUTTONPRESSED, which sets FDown directly.
  if (FDown && !FAllowAllUp) return;
  FDown = AValue;
  if (AValue) {
    if (FState == bsUp) Invalidate();
    FState = bsExclusive;
  } else {
    FState = bsUp;
    Repaint();
  }
  if (AValue) UpdateExclusive();
}

void TVCLCustomSpeedButton::SetAllowAllUp(bool AValue) {
  if (FAllowAllUp == AValue) return;
  FAllowAllUp = AValue;
  // The siblings copy the new value from this button, so the setting stays the same across the
  // group.
  UpdateExclusive();
}

void TVCLCustomSpeedButton::SetLayout(TButtonLayout AValue) {
  if (FLayout == AValue) return;
  FLayout = AValue;
  Invalidate();
}

void TVCLCustomSpeedButton::SetSpacing(int AValue) {
  if (FSpacing == AValue) return;
  FSpacing = AValue;
  Invalidate();
}

void TVCLCustomSpeedButton::SetMargin(int AValue) {
  // -1 is the value CalcButtonLayout takes as centring; lower numbers have no meaning and are
  // ignored.
  if (FMargin == AValue || AValue < -1) return;
  FMargin = AValue;
  Invalidate();
}

void TVCLCustomSpeedButton::SetTransparent(bool AValue) {
  if (FTransparent == AValue) return;
  FTransparent = AValue;
  // csOpaque tells the parent that the control covers its whole area. A transparent button must
  // not claim that, or the background behind it would be missing.
  if (AValue) ControlStyle().Exclude(csOpaque);
  else ControlStyle().Include(csOpaque);
  Invalidate();
}

void TVCLCustomSpeedButton::SetFlat(bool AValue) {
  if (FFlat == AValue) return;
  FFlat = AValue;
  Invalidate();
}

void TVCLCustomSpeedButton::SetDrawTransparentBorder(bool AValue) {
  if (fDrawTransparentBorder == AValue) return;
  fDrawTransparentBorder = AValue;
  Repaint();
}

void TVCLCustomSpeedButton::SetDrawAsLink(bool AValue) {
  if (fDrawAsLink == AValue) return;
  fDrawAsLink = AValue;
  // The painter keeps its own copy of the link setting and, below, of the two colours, and it
  // draws from these copies. Each setter has to write both.
  FGlyph->fDrawAsLink = AValue;
  if (AValue) SetCursor(crHandPoint);
}

void TVCLCustomSpeedButton::SetDrawAsLinkEnabledColor(TColor AValue) {
  if (fDrawAsLinkEnabledColor == AValue) return;
  fDrawAsLinkEnabledColor = AValue;
  FGlyph->fDrawAsLinkEnabledColor = AValue;
}

void TVCLCustomSpeedButton::SetDrawAsLinkDisabledColor(TColor AValue) {
  if (fDrawAsLinkDisabledColor == AValue) return;
  fDrawAsLinkDisabledColor = AValue;
  FGlyph->fDrawAsLinkDisabledColor = AValue;
}

// Sends the message straight to every control of the parent, this button included; a receiver
// ignores it when it is the sender. Only children of the same parent can therefore form a group,
// even if buttons elsewhere use the same number.
void TVCLCustomSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  TMessage m{};
  m.Msg = CM_BUTTONPRESSED;
  m.WParam = static_cast<WPARAM>(FGroupIndex);
  m.LParam = reinterpret_cast<LPARAM>(this);
  TWinControl* parent = Parent();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    // WndProc takes the message by reference and may write to it, so each control gets a fresh
    // copy.
    TMessage one = m;
    parent->Controls(i)->WndProc(one);
  }
}

void TVCLCustomSpeedButton::UpdateTracking() {
  if (!FFlat || !Enabled()) return;
  // The mouse position is not tracked here without a move: leave it.
}

void TVCLCustomSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && Enabled()) {
    // A button that is already down keeps its exclusive look while pressed, but the drag starts in
    // both cases, since MouseUp decides about the toggle and the click.
    if (!FDown) {
      FState = bsDown;
      Invalidate();
    }
    FDragging = true;
  }
}

void TVCLCustomSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  // While the mouse is held, the look follows the pointer: pressed inside, up outside, and back
  // again on return. A button that is down stays exclusive in both places.
  TButtonState state = FDown ? bsExclusive : bsUp;
  if (SpeedInside(this, X, Y)) state = FDown ? bsExclusive : bsDown;
  if (state != FState) {
    FState = state;
    Invalidate();
  }
}

void TVCLCustomSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging) return;
  FDragging = false;
  bool doClick = SpeedInside(this, X, Y);
  // An ungrouped button springs back. A grouped one toggles if released inside; SetDown may refuse
  // to release it, and then FDown is still true and the button is only repainted. Released
  // outside, it returns to the look it had.
  if (FGroupIndex == 0) {
    FState = bsUp;
    FMouseInControl = false;
    Invalidate();
  } else if (doClick) {
    SetDown(!FDown);
    if (FDown) Repaint();
  } else {
    if (FDown) FState = bsExclusive;
    Repaint();
  }
  // The click comes after the state has settled, so a handler that reads Down sees the new value.
  if (doClick) Click();
  UpdateTracking();
}

void TVCLCustomSpeedButton::Click() { TGraphicControl::Click(); }

void TVCLCustomSpeedButton::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_BUTTONPRESSED:
      // With A and B in group 1 and A down, pressing B sends this message to both: B skips it as
      // the sender, and A goes up. Group 0 never matches. LParam must hold a
      // TVCLCustomSpeedButton, as the cast does not check it.
      if (static_cast<int>(Message.WParam) == FGroupIndex && FGroupIndex != 0) {
        auto* sender = reinterpret_cast<TVCLCustomSpeedButton*>(Message.LParam);
        if (sender != this) {
          if (sender->Down() && FDown) {
            // Set directly and not through SetDown, which would refuse the release when AllowAllUp
            // is off. The action is unchecked afterwards, so it finds the button already up.
            FDown = false;
            FState = bsUp;
            if (auto* a = dynamic_cast<TCustomAction*>(Action())) a->SetChecked(false);
            Invalidate();
          }
          // Runs even when the sender is not down, which is how SetAllowAllUp reaches the group.
          FAllowAllUp = sender->AllowAllUp();
        }
      }
      return;
    case CM_ENABLEDCHANGED:
      TGraphicControl::WndProc(Message);
      UpdateTracking();
      // Paint does the actual move of FState into and out of bsDisabled, so a repaint is needed
      // and not just a new flag.
      Repaint();
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<uint16_t>(Message.WParam), Caption()) && Enabled() && Visible() && Parent() &&
          Parent()->Showing()) {
        // Calls Click without passing through MouseUp, so the accelerator does not itself toggle a
        // grouped button. The result of 1 marks the key as handled.
        Click();
        Message.Result = 1;
        return;
      }
      break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      TGraphicControl::WndProc(Message);
      Invalidate();
      return;
    case CM_SYSCOLORCHANGE:
      // The state images were built on the button face colour, so they are dropped and built again
      // at the next paint.
      FGlyph->Invalidate();
      Invalidate();
      break;
    case CM_MOUSEENTER:
      TGraphicControl::WndProc(Message);
      if (!FMouseInControl && Enabled()) {
        FMouseInControl = true;
        // Only a flat button or an active style shows the hover, so a plain classic button is not
        // redrawn for it.
        if (FFlat || !TStyleManager::StylesOff()) Repaint();
      }
      return;
    case CM_MOUSELEAVE:
      TGraphicControl::WndProc(Message);
      // During a drag the flag is kept, so the hover look does not end while the button holds the
      // mouse.
      if (FMouseInControl && Enabled() && !FDragging) {
        FMouseInControl = false;
        if (FFlat || !TStyleManager::StylesOff()) Invalidate();
      }
      return;
    case WM_LBUTTONDBLCLK:
      TGraphicControl::WndProc(Message);
      if (FDown) DblClick();
      return;
    default:
      break;
  }
  TGraphicControl::WndProc(Message);
}

void TVCLCustomSpeedButton::Paint() {
  TZvCanvas* c = Canvas();
  if (!c) return;
  // Brings the state in line with Enabled before anything reads it. Disabling also ends a drag, so
  // a later mouse release does nothing. When enabled again, FDown tells whether the button returns
  // as exclusive or up.
  if (!Enabled()) {
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
  }
  TFont font = Font();
  if (fDrawAsLink) {
    // The underline goes on the local font, so the control's own Font property is not changed by
    // painting.
    TFontStyles s = font.Style();
    s.Include(fsUnderline);
    font.SetStyle(s);
  }
  c->SetFont(ZvCanvasFont(font));
  c->SetTextColor(ColorToRGB(font.Color()));
  TRect paintRect = Rect(0, 0, Width(), Height());
  bool pressed = FState == bsDown || FState == bsExclusive;
  uint32_t flags = DrawTextBiDiModeFlags(static_cast<uint32_t>(FDrawTextFlags));
  TButtonState drawState = FState;
  if (!TStyleManager::StylesOff()) {
    TCustomStyleServices* style = StyleServices();
    TThemedButton button = !Enabled()        ? tbPushButtonDisabled
                           : pressed         ? tbPushButtonPressed
                           : FMouseInControl ? tbPushButtonHot
                                             : tbPushButtonNormal;
    TThemedElementDetails details = style->GetElementDetails(button);
    if (!FTransparent) {
      c->SetBrushColor(ColorToRGB(Color()));
      c->FillRect(paintRect);
    }
    TRect face = paintRect;
    // The one-pixel border is left only under a style other than the system's. The background fill
    // above covers the full rectangle, so an opaque button has no gap there.
    if (fDrawTransparentBorder && !style->IsSystemStyle()) face = SpeedShrunk(face, 1);
    bool custom = TStyleManager::IsCustomStyleActive();
    bool flatOrStyled = FFlat || custom;
    bool drawFace;
    // A flat button under the system style shows a face only while pressed or hot. A custom style
    // adds two exceptions, the link look and the hot-as-exclusive look, which have no face. A
    // button that is not flat under the system style always has one, unless it is a link.
    if (flatOrStyled && !custom) drawFace = !FFlat || pressed || FMouseInControl;
    else if (flatOrStyled) drawFace = (!FFlat || pressed || FMouseInControl) && !fDrawAsLink && !fDrawHotAsExclusive;
    else drawFace = !fDrawAsLink;
    if (drawFace) style->DrawElement(c, details, face);
    TRect content = face;
    style->GetElementContentRect(c, details, face, content);
    TPoint offset{0, 0};
    if (pressed && FFlat && style->IsSystemStyle()) offset = TPoint{1, 1};
    // Only glyph and caption see this state. The theme details were chosen earlier from the real
    // state, and FState itself stays as it was.
    if (fDrawHotAsExclusive && FMouseInControl && FState != bsDisabled) drawState = bsDown;
    FGlyph->FThemesEnabled = true;
    FGlyph->FThemeDetails = details;
    // Glyph and caption are laid out inside the style's content area, after AdjustContentRect has
    // had the chance to narrow it.
    FGlyph->Draw(c, AdjustContentRect(content), offset, Caption(), FLayout, FMargin, FSpacing, drawState,
                 FTransparent, flags);
    return;
  }
  // The classic look: a push-button frame, or a flat button's edge while
  // it is hot or pressed; the exclusive state's dotted face.
  FGlyph->FThemesEnabled = false;
  if (!FFlat) {
    UINT state = DFCS_BUTTONPUSH;
    if (pressed) state |= DFCS_PUSHED;
    DrawFrameControl(c, paintRect, DFC_BUTTON, state);
    // Takes the frame's edge off, so the dots and the layout below stay within it; the flat branch
    // removes only one pixel.
    paintRect = SpeedShrunk(paintRect, 2);
  } else {
    if (pressed || (FMouseInControl && FState != bsDisabled)) {
      TRect edge = paintRect;
      DrawEdge(c, edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    } else if (!FTransparent) {
      c->SetBrushColor(ColorToRGB(Color()));
      c->FillRect(paintRect);
    }
    paintRect = SpeedShrunk(paintRect, 1);
  }
  if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
    TColor light = ColorToRGB(clBtnHighlight);
    // Sets every second pixel and shifts the start by one on alternate rows, which gives a
    // chequered pattern. With Left at 2, row 2 starts at column 2 and row 3 at column 3.
    for (int y = paintRect.Top; y < paintRect.Bottom; ++y)
      for (int x = paintRect.Left + ((y + paintRect.Left) & 1); x < paintRect.Right; x += 2) c->SetPixel(x, y, light);
  }
  // The pressed look moves glyph and caption one pixel down and right together, as the offset is
  // added to both positions.
  TPoint offset = pressed ? TPoint{1, 1} : TPoint{0, 0};
  FGlyph->Draw(c, AdjustContentRect(paintRect), offset, Caption(), FLayout, FMargin, FSpacing, FState, FTransparent,
               flags);
}

// ---------------------------------------------------------------------------
// Class information

namespace {

// The names stand in the order of the enum's values, starting at 0; a new layout has to be added
// at the same place in both.
const TZvEnumInfo& SpeedButtonLayoutInfo() {
  static const TZvEnumInfo info{u"TButtonLayout", {u"blGlyphLeft", u"blGlyphRight", u"blGlyphTop", u"blGlyphBottom"}};
  return info;
}

const TZvEnumInfo& SpeedButtonBiDiModeInfo() {
  static const TZvEnumInfo info{
      u"TBiDiMode", {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly"}};
  return info;
}

}  // namespace

void uVCLSpeedButtonInitialization() {
  ZvRegisterControlClasses();
  using B = TVCLCustomSpeedButton;
  TZvClassBuilder<B>(u"TVCLCustomSpeedButton", ZvClassInfo<TGraphicControl>());
  // The platform's published list but the glyph (the framework's buttons
  // take it from named image lists).
  TZvClassBuilder<TVCLSpeedButton> b(u"TVCLSpeedButton", ZvClassInfo<B>());
  // The defaults repeat the initial values of the fields, such as 4 for Spacing and -1 for Margin,
  // and must change with them. BiDiMode is stored only while the parent is not followed, because
  // setting it turns ParentBiDiMode off. Down needs a group index other than 0 already set, since
  // SetDown turns true into false in group 0.
  b.Owned()
      .Prop(u"AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp)
      .Default(false)
      .EnumProp(u"BiDiMode", &SpeedButtonBiDiModeInfo(), &B::BiDiMode, &B::SetBiDiMode)
      .Stored([](TVCLSpeedButton* x) { return !x->ParentBiDiMode(); })
      .Prop(u"GroupIndex", &B::GroupIndex, &B::SetGroupIndex)
      .Default(0)
      .Prop(u"Down", &B::Down, &B::SetDown)
      .Default(false)
      .Prop(u"DisabledImageIndex", &B::DisabledImageIndex, &B::SetDisabledImageIndex)
      .Default(-1)
      .Prop(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Prop(u"ImageIndex", &B::ListImageIndex, &B::SetListImageIndex)
      .Default(-1)
      .ObjectProp<TImageList>(u"Images", &B::Images, &B::SetImages)
      .Prop(u"HotImageIndex", &B::HotImageIndex, &B::SetHotImageIndex)
      .Default(-1)
      .Prop(u"Flat", &B::Flat, &B::SetFlat)
      .Default(false)
      .EnumProp(u"Layout", &SpeedButtonLayoutInfo(), &B::Layout, &B::SetLayout)
      .Default(static_cast<int32_t>(blGlyphLeft))
      .Prop(u"Margin", &B::Margin, &B::SetMargin)
      .Default(-1)
      .Prop(u"NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs)
      .Default(1)
      .Prop(u"ParentBiDiMode", &B::ParentBiDiMode, &B::SetParentBiDiMode)
      .Default(true)
      .Prop(u"PressedImageIndex", &B::PressedImageIndex, &B::SetPressedImageIndex)
      .Default(-1)
      .Prop(u"SelectedImageIndex", &B::SelectedImageIndex, &B::SetSelectedImageIndex)
      .Default(-1)
      .Prop(u"Spacing", &B::Spacing, &B::SetSpacing)
      .Default(4)
      .Prop(u"Transparent", &B::Transparent, &B::SetTransparent)
      .Default(true);
  // The image names: stored, nothing else.
  struct {
    const char16_t* Name;
    // A pointer to the member, so one loop can build the getter and setter for all five strings.
    UnicodeString B::*Field;
  } const names[] = {{u"ImageName", &B::ImageName},
                     {u"DisabledImageName", &B::DisabledImageName},
                     {u"HotImageName", &B::HotImageName},
                     {u"PressedImageName", &B::PressedImageName},
                     {u"SelectedImageName", &B::SelectedImageName}};
  for (auto& n : names) {
    TZvPropInfo p;
    p.Name = n.Name;
    p.Kind = tkUString;
    // Copied into a local and captured by value, as the functions outlive this loop and its table.
    auto field = n.Field;
    p.GetValue = [field](TObject* o) { return Variant(static_cast<B*>(o)->*field); };
    p.SetValue = [field](TObject* o, const Variant& v) { static_cast<B*>(o)->*field = v.AsString(); };
    p.Default = Variant(UnicodeString());
    ZvRegisterClassInfo(typeid(TVCLSpeedButton), u"TVCLSpeedButton", ZvClassInfo<B>()).Props.push_back(std::move(p));
  }
  // Makes the class known by name, so a component stream can create the button.
  RegisterClass(ZvClassInfo<TVCLSpeedButton>());
}

// The glyph cache needs no step here, because it is deleted when the last state image is given
// back.
void uVCLSpeedButtonFinalization() {}
