/*
 * Gives the tool bar its design-time caption handling and paints tool-bar windows through a style
 * hook. WM_PAINT runs PaintMessage, which calls Paint and then PaintNC. Paint asks the window
 * itself, through Send, for its buttons, rectangles and image list, lets FaceOf choose each
 * visible button's face and draws text through DrawControlText. Two indexes carry state from
 * WndProc to the next paint: the button under the mouse and the button whose drop-down is open,
 * both -1 when there is none. A change to either has to be followed by InvalidateToolBar, or the
 * old face stays on screen.
 */
#include "uZCLToolBar.h"

#include <vector>

#include "StyleHookPaint.h"
#include "VclGraphics.h"
#include "iZRLScope.h"
#include "uHelperTComponent.h"
#include "uHelperTControl.h"

void TZCLCustToolBar::SetName(const UnicodeString& AValue) {
  TToolBar::SetName(AValue);
  // The name is set first, so the helper is asked about a component that already carries the new
  // name, with the caption it had before.
  if (TComponentHelper::DfmImprintNameToProperty(this, nullptr, Caption())) SetCaption(AValue);
}

bool TZCLCustToolBar::IsCaptionStored() {
  return TComponentHelper::DfmStoreProperty(this, nullptr, Caption()) && TControlHelper::IsCaptionStoredByAction(this);
}

// ---------------------------------------------------------------------------
// TZCLToolBarStyleHook

namespace {
// The length of the text buffer the button information is read into.
constexpr int kButtonTextLength = 255;
// The drop-down part of a button whose window reports no rectangle.
constexpr int kDefaultDropDownWidth = 15;
}  // namespace

TZCLToolBarStyleHook::TZCLToolBarStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {
  // Sampled once, when the hook is made. ItemInfo uses it to decide whether button text is read a
  // second time.
  FRuntimeThemesEnabled = TStyleManager::SystemStyle()->Enabled();
  FOverridePaint = true;
  FOverridePaintNC = true;
  FDoubleBuffered = true;
}

TWinControl* TZCLToolBarStyleHook::ToolBarWindow() const { return dynamic_cast<TWinControl*>(Control()); }

LRESULT TZCLToolBarStyleHook::Send(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TWinControl* w = ToolBarWindow();
  // Without a window the answer is 0, so ButtonCount gives 0 and the loops over the buttons do
  // nothing.
  if (!w) return 0;
  // The window's own answer, never the hook's.
  TMessage m{AMsg, AWParam, ALParam, 0};
  CallDefaultProc(m);
  return m.Result;
}

void TZCLToolBarStyleHook::InvalidateToolBar() {
  if (Control()) Control()->Invalidate();
}

int TZCLToolBarStyleHook::ButtonCount() { return static_cast<int>(Send(TB_BUTTONCOUNT)); }

TRect TZCLToolBarStyleHook::ItemRect(int I) {
  TRect r{};
  // A failed message gives a fresh empty rectangle rather than a half-filled one. The mouse test
  // in WndProc can never hit it, as no X is both >= 0 and < 0.
  if (!Send(TB_GETITEMRECT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&r))) return TRect{};
  return r;
}

TZCLToolBarStyleHook::TButtonInfo TZCLToolBarStyleHook::ItemInfo(int I) {
  TButtonInfo result;
  TBBUTTON button;
  // TB_GETBUTTON takes the position, while the later messages take the command identifier found in
  // this record, so it has to come first. On failure the defaults stand: no image, no text and a
  // state without the enabled bit.
  if (!Send(TB_GETBUTTON, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&button))) return result;
  result.Command = button.idCommand;
  char16_t buffer[kButtonTextLength + 1] = {};
  TBBUTTONINFOW info;
  info.cbSize = 48;
  info.dwMask = TBIF_IMAGE | TBIF_TEXT | TBIF_STATE | TBIF_STYLE;
  info.pszText = buffer;
  // The buffer is zeroed and one unit longer than the length given here, so the text stays
  // terminated even when all 255 units are used.
  info.cchText = kButtonTextLength;
  // Failure is -1 here, not 0: a successful call answers the button's index, which is 0 for the
  // first button.
  if (Send(TB_GETBUTTONINFOW, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(&info)) != -1) {
    result.Image = info.iImage;
    result.State = info.fsState;
    result.Text = buffer;
  }
  // The style of the button record is the one that counts.
  result.Style = button.fsStyle;
  if (!FRuntimeThemesEnabled) {
    // The length first: the window copies the whole text.
    LRESULT length = Send(TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand), 0);
    // A negative length means the text could not be read, and the text from the button information
    // is kept. Otherwise the buffer gets one more unit for the terminator, so a length of 4
    // allocates 5.
    if (length >= 0) {
      std::vector<char16_t> text(static_cast<size_t>(length) + 1, u'\0');
      Send(TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(text.data()));
      result.Text = text.data();
    }
  }
  return result;
}

// The width is taken off the button's right end. With the default of 15, a button from 100 to 140
// has its face up to 125 and its arrow from there on.
int TZCLToolBarStyleHook::DropDownWidth(int I) {
  TRect r{};
  if (!Send(TB_GETITEMDROPDOWNRECT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(&r)))
    return kDefaultDropDownWidth;
  return r.Width();
}

void TZCLToolBarStyleHook::ApplyImageList() {
  // Read again at every paint: the tool bar clears a list that goes, so
  // the hook never draws from a list that no longer exists.
  FImages = reinterpret_cast<TImageList*>(Send(TB_GETIMAGELIST));
}

// The order of the tests is the priority: disabled beats pressed, pressed beats checked, and
// checked beats hot. The arrow flag matters only for buttons without the whole-drop-down style.
TThemedToolBar TZCLToolBarStyleHook::FaceOf(const TButtonInfo& AInfo, bool AHot, bool AArrowDown) {
  bool enabled = AInfo.State & TBSTATE_ENABLED, pressed = AInfo.State & TBSTATE_PRESSED,
       checked = AInfo.State & TBSTATE_CHECKED;
  if (AInfo.Style & BTNS_WHOLEDROPDOWN) {
    if (!enabled) return ttbDropDownButtonDisabled;
    if (pressed) return ttbDropDownButtonPressed;
    if (checked && AHot) return ttbDropDownButtonCheckedHot;
    if (checked) return ttbDropDownButtonChecked;
    if (AHot) return ttbDropDownButtonHot;
    return ttbDropDownButtonNormal;
  }
  if (!enabled) return ttbButtonDisabled;
  // While the arrow's menu is open the face must not look pressed. An enabled, pressed, unchecked
  // button with its arrow down falls through to ttbButtonHot.
  if (pressed && !AArrowDown) return ttbButtonPressed;
  // Pressed can still be true here only when the arrow is down, since the line above has taken the
  // other pressed buttons.
  if (checked && (pressed || AHot)) return ttbButtonCheckedHot;
  if (checked) return ttbButtonChecked;
  if (AHot || AArrowDown) return ttbButtonHot;
  return ttbButtonNormal;
}

void TZCLToolBarStyleHook::DrawControlText(TZvCanvas* ACanvas, const TThemedElementDetails& ADetails,
                                           const UnicodeString& AText, TRect& ARect, TTextFormat AFlags) {
  TStyleTextOptions options;
  options.Flags = stfTextColor;
  bool disabled =
      ADetails == ZvElementDetails(ttbButtonDisabled) || ADetails == ZvElementDetails(ttbDropDownButtonDisabled);
  // The tool items' own colour is meant for the style's dark menu bars;
  // on the button faces the button text colours read.
  options.TextColor = StyleServices()->GetStyleFontColor(disabled ? sfButtonTextDisabled : sfButtonTextNormal);
  ACanvas->SetTextColor(options.TextColor);
  StyleServices()->DrawText(ACanvas, ADetails, AText, ARect, AFlags, options);
}

// Paints from back to front: background, button faces, text, images, then child controls. Nothing
// is drawn when the style is disabled or the control is no window.
void TZCLToolBarStyleHook::Paint(TZvCanvas* ACanvas) {
  TCustomStyleServices* style = StyleServices();
  TWinControl* w = ToolBarWindow();
  if (!style || !style->Enabled() || !w) return;
  auto* toolBar = dynamic_cast<TToolBar*>(w);
  TRect all = Rect(0, 0, w->Width(), w->Height());
  // 1. The background.
  if (toolBar && toolBar->DrawingStyle() == dsGradient) {
    TCanvas canvas(ACanvas);
    ZvGradientFillVertical(canvas, all, style->GetStyleColor(scToolBarGradientBase),
                           style->GetStyleColor(scToolBarGradientEnd));
  } else {
    style->DrawElement(ACanvas, ZvElementDetails(ttbToolBarRoot), all);
  }
  // 2. The image list.
  ApplyImageList();
  bool gradient = toolBar && toolBar->DrawingStyle() == dsGradient;
  // A control without a handle counts as having no list style, which puts the text below the image
  // instead of beside it.
  bool listStyle = (w->HandleAllocated() ? static_cast<uint32_t>(GetWindowLongPtrW(w->Handle(), GWL_STYLE)) : 0) & TBSTYLE_LIST;
  // The window answers -1 when it has no hot item, which matches no button index below.
  int hotItem = static_cast<int>(Send(TB_GETHOTITEM));
  // 3. The buttons.
  int count = ButtonCount();
  for (int i = 0; i < count; ++i) {
    TButtonInfo info = ItemInfo(i);
    // Hidden buttons are skipped but still counted, so i stays the window's own position and can
    // be compared with the stored indexes.
    if (info.State & TBSTATE_HIDDEN) continue;
    TRect r = ItemRect(i);
    // A button is hot either by the hook's mouse tracking or because the window itself says so;
    // the second case needs no mouse over the bar.
    bool hot = (i == FHotButtonIndex && fMouseInControl) || i == hotItem;
    bool arrowDown = (info.Style & BTNS_DROPDOWN) && i == FArrowDownButtonIndex;
    TThemedToolBar face = FaceOf(info, hot, arrowDown);
    bool pressed = info.State & TBSTATE_PRESSED, checked = info.State & TBSTATE_CHECKED;
    // On a gradient bar an idle button gets no face, so the gradient shows through until it is
    // hot, pressed, checked or dropped down.
    bool faceDrawn = !gradient || pressed || checked || hot || i == FArrowDownButtonIndex;
    bool separator = false;
    TThemedElementDetails details = ZvElementDetails(face);
    // The first matching style wins. A check button that also carries the drop-down style is drawn
    // as one whole face, with no arrow part.
    if (info.Style & BTNS_CHECK) {
      if (faceDrawn) style->DrawElement(ACanvas, details, r);
    } else if (info.Style & BTNS_WHOLEDROPDOWN) {
      style->DrawElement(ACanvas, details, r);
    } else if (info.Style & BTNS_DROPDOWN) {
      int dw = DropDownWidth(i);
      if (faceDrawn) style->DrawElement(ACanvas, details, Rect(r.Left, r.Top, r.Right - dw, r.Bottom));
      // The arrow looks pressed while its menu is open, whatever the face shows. Checked faces
      // match none of the tests and get the normal arrow.
      TThemedToolBar arrow = (i == FArrowDownButtonIndex || face == ttbButtonPressed) ? ttbSplitButtonDropDownPressed
                             : face == ttbButtonDisabled                            ? ttbSplitButtonDropDownDisabled
                             : face == ttbButtonHot                                 ? ttbSplitButtonDropDownHot
                                                                                    : ttbSplitButtonDropDownNormal;
      TRect arrowRect = Rect(r.Right - dw, r.Top, r.Right, r.Bottom);
      if (gradient && (arrow == ttbSplitButtonDropDownNormal || arrow == ttbSplitButtonDropDownDisabled)) {
        // An idle or disabled arrow on a gradient is drawn as a bare glyph, one pixel further
        // left: 125 to 140 becomes 124 to 139.
        arrowRect = Rect(arrowRect.Left - 1, arrowRect.Top, arrowRect.Right - 1, arrowRect.Bottom);
        style->DrawElement(ACanvas, ZvElementDetails(ttbDropDownButtonGlyphNormal), arrowRect);
      } else {
        style->DrawElement(ACanvas, ZvElementDetails(arrow), arrowRect);
      }
      // From here on r is only the face part, so image and text are centred beside the arrow and
      // not under it.
      r.Right -= dw;
    } else if (info.Style & BTNS_SEP) {
      style->DrawElement(ACanvas, ZvElementDetails(ttbSeparatorNormal), r);
      separator = true;
    } else if (faceDrawn) {
      style->DrawElement(ACanvas, details, r);
    }
    if (separator) continue;
    // The image rectangle, centred.
    TRect imageRect{};
    if (FImages) {
      int iw = FImages->Width(), ih = FImages->Height();
      // With r from 100 to 125 and an image 16 wide, the integer division gives an offset of 4, so
      // the image runs from 104 to 120.
      imageRect = Rect(r.Left + (r.Width() - iw) / 2, r.Top + (r.Height() - ih) / 2, 0, 0);
      imageRect.Right = imageRect.Left + iw;
      imageRect.Bottom = imageRect.Top + ih;
    }
    // A negative image index means that the button has no picture.
    bool withImage = FImages && info.Image >= 0;
    // The text.
    bool showText = !info.Text.empty() &&
                    (!toolBar || toolBar->ShowCaptions() ||
                     (toolBar->AllowTextButtons() && i < toolBar->ButtonCount() &&
                      toolBar->Buttons(i)->Style() == tbsTextButton));
    // The captions switch shows text on all buttons; without it only text buttons show theirs. The
    // index is checked against the component's own button count first, because i counts the
    // window's buttons.
    if (showText) {
      ACanvas->SetFont(ZvCanvasFont(w->Font()));
      TRect textRect = r;
      // This call only measures. The wrapped size it leaves in textRect is then centred in r.
      ACanvas->DrawText(info.Text, textRect, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
      int tw = textRect.Width(), th = textRect.Height();
      textRect = Rect(r.Left + (r.Width() - tw) / 2, r.Top + (r.Height() - th) / 2, 0, 0);
      textRect.Right = textRect.Left + tw;
      textRect.Bottom = textRect.Top + th;
      TTextFormat flags = tfWordBreak | tfCenter;
      // List style puts the text beside the image: with r.Left at 100 and an image 16 wide, the
      // image takes 105 to 121 and the text starts at 124. Centring is dropped so that the text
      // stays next to its image.
      if (withImage && listStyle) {
        int iw = imageRect.Width();
        imageRect = Rect(r.Left + 5, imageRect.Top, r.Left + 5 + iw, imageRect.Bottom);
        textRect = Rect(imageRect.Right + 3, textRect.Top, r.Right, textRect.Bottom);
        flags = tfWordBreak;
      } else if (withImage) {
        // Each part moves by half the other's height. In a button 40 high, an image of 16 moves
        // from 12..28 to 5..21 and a text of 14 from 13..27 to 21..35, so they meet without
        // overlapping.
        int ih = imageRect.Height();
        textRect = Rect(textRect.Left, textRect.Top + ih / 2, textRect.Right, textRect.Bottom + ih / 2);
        imageRect = Rect(imageRect.Left, imageRect.Top - th / 2, imageRect.Right, imageRect.Bottom - th / 2);
      }
      DrawControlText(ACanvas, details, info.Text, textRect, flags);
    }
    // The image.
    if (withImage) {
      TCanvas canvas(ACanvas);
      bool enabled = info.State & TBSTATE_ENABLED;
      if (toolBar) {
        TImageList* disabledImages = toolBar->DisabledImages();
        TImageList* hotImages = toolBar->HotImages();
        // A special list is used only if it reaches the image index; a shorter one falls through
        // to the next choice. Its images are drawn as enabled because they already carry the
        // special look, whereas the main list gets the real state.
        if (!enabled && disabledImages && info.Image < disabledImages->Count())
          disabledImages->Draw(canvas, imageRect.Left, imageRect.Top, info.Image, true);
        else if (i == FHotButtonIndex && hotImages && info.Image < hotImages->Count())
          hotImages->Draw(canvas, imageRect.Left, imageRect.Top, info.Image, true);
        else if (info.Image < FImages->Count())
          FImages->Draw(canvas, imageRect.Left, imageRect.Top, info.Image, enabled);
      } else if (info.Image < FImages->Count()) {
        FImages->Draw(canvas, imageRect.Left, imageRect.Top, info.Image, true);
      }
    }
  }
  // 4. The tool bar's own child controls other than its buttons, which the
  // hook has just painted from the window's information.
  w->PaintControlsTo(ACanvas, all, [](const TControl* c) { return dynamic_cast<const TToolButton*>(c) == nullptr; });
}

void TZCLToolBarStyleHook::PaintNC(TZvCanvas* ACanvas) {
  auto* toolBar = dynamic_cast<TToolBar*>(Control());
  if (!toolBar || toolBar->EdgeBorders().Empty()) return;
  TRect r = Rect(0, 0, toolBar->Width(), toolBar->Height());
  // Two nested one-pixel edges make a groove: on a bar of 200 by 30 the second runs from 1 to 199
  // and from 1 to 29.
  DrawEdge(ACanvas, r, BDR_SUNKENOUTER, BF_RECT);
  r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  DrawEdge(ACanvas, r, BDR_RAISEDOUTER, BF_RECT);
}

void TZCLToolBarStyleHook::PaintMessage() {
  ZvHookPaintMessage(ToolBarWindow(), [this](TZvCanvas* c) {
    Paint(c);
    // The tool bar has no frame of its own here: its edges go over the
    // painted face.
    PaintNC(c);
  });
}

void TZCLToolBarStyleHook::MouseLeave() {
  // Repaints only if a button was hot, so leaving an idle bar costs nothing.
  if (FHotButtonIndex != -1) {
    FHotButtonIndex = -1;
    InvalidateToolBar();
  }
}

void TZCLToolBarStyleHook::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      PaintMessage();
      Message.Result = 0;
      SetHandled(true);
      return;
    case WM_NCPAINT:
      Message.Result = 0;
      SetHandled(true);
      return;
    case WM_ERASEBKGND:
      // A result of 1 tells the system that the background is done. Paint covers the whole bar, so
      // erasing first would only flicker.
      Message.Result = 1;
      SetHandled(true);
      return;
    case WM_SIZE:
      TMouseTrackControlStyleHook::WndProc(Message);
      // The edges follow the right and bottom sides, so after a resize the whole bar is repainted;
      // otherwise the old lines would remain inside it.
      if (auto* t = dynamic_cast<TToolBar*>(Control()); t && !t->EdgeBorders().Empty()) InvalidateToolBar();
      return;
    case WM_MOUSEMOVE: {
      TMouseTrackControlStyleHook::WndProc(Message);
      // The halves are read as signed 16-bit values, since a captured mouse can be left of or
      // above the window: 0xFFFF is -1, not 65535.
      TPoint p{static_cast<int16_t>(Message.LParam & 0xFFFF), static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF)};
      int hit = -1;
      int count = ButtonCount();
      for (int i = 0; i < count; ++i) {
        TRect r = ItemRect(i);
        // Right and bottom are exclusive, so adjoining buttons never both match. The button
        // information takes several messages and is read only once the point is inside; disabled
        // buttons never become hot.
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom && (ItemInfo(i).State & TBSTATE_ENABLED)) {
          hit = i;
          break;
        }
      }
      if (hit != FHotButtonIndex) {
        FHotButtonIndex = hit;
        InvalidateToolBar();
      }
      return;
    }
    case TB_SETHOTITEM:
      // Paint reads the hot item back from the window, so the window has to take the new one, and
      // the bar needs a repaint although FHotButtonIndex is unchanged.
      CallDefaultProc(Message);
      InvalidateToolBar();
      SetHandled(true);
      return;
    case CN_NOTIFY: {
      auto* nm = reinterpret_cast<NMTOOLBARW*>(Message.LParam);
      TWinControl* w = ToolBarWindow();
      // Only a drop-down notification from this very window is handled here. Others leave the
      // switch and go to the inherited hook.
      if (nm && w && nm->hdr.code == TBN_DROPDOWN && w->HandleAllocated() && nm->hdr.idFrom == w->Handle()) {
        FArrowDownButtonIndex = nm->iItem;
        InvalidateToolBar();
        FHotButtonIndex = -1;
        {
          // The arrow stays pressed for as long as the default handling runs. The reset is tied to
          // the end of the block, so it also happens when that handling throws.
          TZvScopeExit atEnd([&] {
            FArrowDownButtonIndex = -1;
            InvalidateToolBar();
          });
          CallDefaultProc(Message);
        }
        SetHandled(true);
        return;
      }
      break;
    }
    default: break;
  }
  TMouseTrackControlStyleHook::WndProc(Message);
}

void uZCLToolBarInitialization() {
  // The factory is registered under its name before that name is bound to the control class.
  TStyleEngine::RegisterStyleHookClass(kZCLToolBarStyleHook,
                                       [](TControl* c) { return std::make_unique<TZCLToolBarStyleHook>(c); });
  TStyleEngine::RegisterStyleHook(u"TZCLToolBar", kZCLToolBarStyleHook);
}

void uZCLToolBarFinalization() {
  // Undone in reverse: the binding goes first, if it is still there, and then the factory is
  // replaced by null.
  if (TStyleEngine::IsStyleHookRegistered(u"TZCLToolBar", kZCLToolBarStyleHook))
    TStyleEngine::UnRegisterStyleHook(u"TZCLToolBar", kZCLToolBarStyleHook);
  TStyleEngine::RegisterStyleHookClass(kZCLToolBarStyleHook, nullptr);
}
