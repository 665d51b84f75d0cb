/*
 * Implements the helper groups that the framework's controls share. Most of them are stateless:
 * rectangle helpers feed the popup placement, and the colour blending feeds the shadow of the
 * condensed text. Two pieces of state belong to the process: the cached tab-sheet colour, valid
 * until it is reset, and the list of delayed events with its companion list of elements awaiting
 * release. A delayed event goes from ZCLDelayEvent through a posted message to Dispatch, which
 * calls the handler again; the client must then call ZCLStopEvent, or its later triggers stay
 * dropped.
 */
#include "iZCLFunc.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Forms.h"
#include "VclGraphics.h"
#include "iAppContext.h"
#include "iZRLScope.h"
#include "iZRLStyle.h"
#include "uHelperTCanvas.h"
#include "uVclPageControl.h"

// ---------------------------------------------------------------------------
// ZCLRect

void ZCLRect::Grow(TRect& R, int ADelta) {
  // Each side moves by ADelta, so width and height change by twice that: {10,10,20,20} grown by 2
  // is {8,8,22,22}. A negative delta shrinks.
  R.Left -= ADelta, R.Top -= ADelta;
  R.Right += ADelta, R.Bottom += ADelta;
}

void ZCLRect::MoveBy(TRect& R, int DeltaX, int DeltaY) {
  R.Left += DeltaX, R.Right += DeltaX;
  R.Top += DeltaY, R.Bottom += DeltaY;
}

// The three MoveTo variants turn the target into a distance from the present corner, so the size
// is kept: {10,20,30,50} moved to (0,0) becomes {0,0,20,30}.
void ZCLRect::MoveTo(TRect& R, int X, int Y) { MoveBy(R, X - R.Left, Y - R.Top); }
void ZCLRect::MoveHorz(TRect& R, int X) { MoveBy(R, X - R.Left, 0); }
void ZCLRect::MoveVert(TRect& R, int Y) { MoveBy(R, 0, Y - R.Top); }

bool ZCLRect::Point(const TRect& R, TPoint P) { return R.Left < P.X && P.X < R.Right && R.Top < P.Y && P.Y < R.Bottom; }

bool ZCLRect::Include(const TRect& R1, const TRect& R2) {
  return R1.Left >= R2.Left && R1.Top >= R2.Top && R1.Right <= R2.Right && R1.Bottom <= R2.Bottom;
}

TRect ZCLRect::Intersection(const TRect& R1, const TRect& R2) {
  TRect r{std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top), std::min(R1.Right, R2.Right),
          std::min(R1.Bottom, R2.Bottom)};
  // {0,0,10,10} and {10,0,20,10} share an edge and give {10,0,10,10}, which is valid and not null,
  // so IsIntersection is true for them.
  return IsValid(r) ? r : Null();
}

bool ZCLRect::sAreValid(const std::vector<TRect>& Arr) {
  // An empty list counts as valid.
  return std::all_of(Arr.begin(), Arr.end(), [](const TRect& r) { return IsValid(r); });
}

TRect ZCLRect::AbsoluteBoundsRect(TControl* AControl) {
  ZRL_ASSERT(AControl && AControl->Parent());
  // BoundsRect is relative to the parent, so the parent's client area, not the control's own, is
  // the base of the conversion.
  TRect b = AControl->BoundsRect();
  TPoint tl = AControl->Parent()->ClientToScreen(TPoint{b.Left, b.Top});
  TPoint br = AControl->Parent()->ClientToScreen(TPoint{b.Right, b.Bottom});
  return TRect{tl.X, tl.Y, br.X, br.Y};
}

namespace {

TMonitor* ActiveFormMonitor() {
  // Null without an active form; the callers then use their own defaults. With mdNearest a form
  // lying outside all monitors still gets one.
  TCustomForm* form = Screen()->ActiveForm();
  if (!form) return nullptr;
  return Screen()->MonitorFromWindow(form->Handle(), mdNearest);
}

}  // namespace

TRect ZCLRect::GetScreenBounds() {
  if (TMonitor* m = ActiveFormMonitor()) return m->WorkareaRect;
  return Screen()->WorkAreaRect();
}

TRect ZCLRect::GetScreenBounds(int AMonitorIndex) { return Screen()->Monitors(AMonitorIndex)->WorkareaRect; }

TPoint ZCLRect::GetMonitorLeftTopPoint() {
  // Uses the monitor's full bounds, while GetScreenBounds uses its work area. The two corners
  // differ when a task bar sits at the top or left, and GetHappyPosition needs that difference.
  if (TMonitor* m = ActiveFormMonitor()) return TPoint{m->BoundsRect.Left, m->BoundsRect.Top};
  return TPoint{0, 0};
}

TPoint ZCLRect::GetPrimaryMonitorZeroPoint() {
  // The result is the corner of the work area, so a task bar at the left or top moves it away from
  // the monitor's own corner.
  for (int i = 0; i < Screen()->MonitorCount(); ++i)
    if (TMonitor* m = Screen()->Monitors(i); m->Primary) return TPoint{m->WorkareaRect.Left, m->WorkareaRect.Top};
  return TPoint{0, 0};
}

bool ZCLRect::IsRectInAnyMonitor(const TRect& R) {
  // The rectangle must fit into the work area of a single monitor; one that spans two monitors
  // fails.
  for (int i = 0; i < Screen()->MonitorCount(); ++i)
    if (Include(R, Screen()->Monitors(i)->WorkareaRect)) return true;
  return false;
}

TPoint ZCLRect::GetHappyPosition(const TRect& AControlRect, int AWidth, int AHeight, bool AShifted) {
  TRect s = GetScreenBounds();
  // The distance from the monitor's corner to its work area: with a 40 pixel task bar at the top
  // it is (0,40).
  TPoint offset = Shift(GetMonitorLeftTopPoint(), TPoint{s.Left, s.Top});
  int sw = s.Right - s.Left, sh = s.Bottom - s.Top;
  // Centred in the work area: a 200 x 100 popup in {0,0,1920,1040} goes to (860,470).
  TPoint fallback{s.Left + (sw - AWidth) / 2, s.Top + (sh - AHeight) / 2};
  if (IsNull(AControlRect)) return fallback;
  const TRect& r = AControlRect;
  int w = AWidth, h = AHeight;
  // The centred rows count from the work area's own edge, so a control on
  // a second monitor gets its popup on that monitor.
  const TPoint candidates[] = {
      {r.Left, r.Bottom},      {r.Right, r.Top},      {r.Right - w, r.Bottom},          {r.Left - w, r.Top},
      {r.Left, r.Top - h},     {r.Right, r.Bottom - h}, {r.Right - w, r.Top - h},       {r.Left - w, r.Bottom - h},
      {s.Left + (sw - w) / 2, r.Bottom}, {s.Left + (sw - w) / 2, r.Top - h}, {r.Right, s.Top + (sh - h) / 2},
      {r.Left - w, s.Top + (sh - h) / 2},
  };
  // The first candidate that fits wins, so their order is the preference. For a control at
  // {100,1000,300,1020} and a 200 x 100 popup on a single monitor with work area {0,0,1920,1040},
  // the first three overrun the bottom, the fourth also the left edge, and the fifth, above the
  // control at (100,900), is taken.
  for (TPoint p : candidates) {
    if (!IsRectInAnyMonitor(Bounds(p.X, p.Y, w, h))) continue;
    if (AShifted) p = TPoint{p.X - offset.X, p.Y - offset.Y};
    return p;
  }
  return fallback;
}

// ---------------------------------------------------------------------------
// CFxColor

void CFxColor::DecodeColor(TColor AColor, int& ARed, int& ABlue, int& AGreen) {
  // Red is the low byte: 0xC08040 gives red 0x40, green 0x80, blue 0xC0. System colours are not
  // resolved here, so callers that may hold one pass it through ColorToRGB first. Mind the
  // parameter order: blue comes before green.
  uint32_t c = static_cast<uint32_t>(AColor);
  ARed = c & 0xFF;
  AGreen = (c >> 8) & 0xFF;
  ABlue = (c >> 16) & 0xFF;
}

int CFxColor::EncodeColor(int ARed, int ABlue, int AGreen) {
  // Values above 255 are capped, so 300 gives 255 and cannot spill into the next component.
  auto part = [](int v) { return v >= 255 ? 255 : (v & 0xFF); };
  return part(ARed) + part(AGreen) * 256 + part(ABlue) * 65536;
}

TColor CFxColor::BlendColors(TColor AColor1, TColor AColor2, int APercent) {
  int r1, g1, b1, r2, g2, b2;
  DecodeColor(ColorToRGB(AColor1), r1, b1, g1);
  DecodeColor(ColorToRGB(AColor2), r2, b2, g2);
  auto mix = [APercent](int c1, int c2) {
    // An even mix is a plain integer average. Other percentages round the signed step down: from
    // 255 towards 0 at 35 percent the step is -89.25, taken as -90, giving 165. The clamp covers
    // percentages outside 0..100.
    if (APercent == 50) return (c1 + c2) / 2;
    int v = c2 + static_cast<int>(std::floor((c1 - c2) / 100.0 * APercent));
    return std::clamp(v, 0, 255);
  };
  return static_cast<TColor>(mix(r1, r2) + mix(g1, g2) * 256 + mix(b1, b2) * 65536);
}

int CFxColor::FontColorForBackColor(TColor AColor) {
  int r, g, b;
  DecodeColor(AColor, r, b, g);
  // Green weighs one and a half times as much as red or blue. Pure red gives 85 and gets white
  // text, pure green gives 127.5 and gets black.
  return (r + b + (3.0 * g) / 2) / 3 < 86 ? 0xFFFFFF : 0;
}

TColor CFxColor::GetVisibleContrastColor(TColor ABackGroundColor) {
  // clDefault stands for no particular colour, so it is answered before the conversion to RGB.
  if (ABackGroundColor == clDefault) return clBlack;
  int r, g, b;
  DecodeColor(ColorToRGB(ABackGroundColor), r, b, g);
  // Weighted brightness against the middle of the range: pure green gives 150.45 and gets black,
  // pure red 76.5 and gets white.
  return 0.3 * r + 0.59 * g + 0.11 * b > 127.5 ? clBlack : clWhite;
}

void CFxColor::ConvertRGB2HSL(uint8_t ARed, uint8_t AGreen, uint8_t ABlue, double& AHue, double& ASaturation,
                              double& ALuminance) {
  double r = ARed / 255.0, g = AGreen / 255.0, b = ABlue / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  ALuminance = (mx + mn) / 2;
  // Equal components mean a grey. Testing for that first also keeps white away from the last
  // formula, whose divisor would be zero.
  if (ALuminance == 0 || mx == mn) ASaturation = 0;
  else if (ALuminance <= 0.5) ASaturation = (mx - mn) / (mx + mn);
  else ASaturation = (mx - mn) / (2 - mx - mn);
  double hue = 0;
  if (mx != mn) {
    // The largest component selects the third of the colour circle, and the difference of the
    // other two the place within it. Red 255, green 0, blue 128 gives about -30 degrees, which the
    // added full turn makes 330. A grey keeps hue 0.
    if (mx == r) {
      hue = 60 * (g - b) / (mx - mn);
      if (AGreen < ABlue) hue += 360;
    } else if (mx == g) {
      hue = 60 * (b - r) / (mx - mn) + 120;
    } else {
      hue = 60 * (r - g) / (mx - mn) + 240;
    }
  }
  AHue = hue / 360;
}

void CFxColor::ConvertHSL2RGB(double AHue, double ASaturation, double ALuminance, uint8_t& ARed, uint8_t& AGreen,
                              uint8_t& ABlue) {
  auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  if (ASaturation <= 0) {
    ARed = AGreen = ABlue = byte(ALuminance * 255);
    return;
  }
  double l = ALuminance, s = ASaturation;
  // q is the highest and p the lowest level a component can take; f returns the level for one
  // position on the circle. Hue 0, saturation 1, luminance 0.5 gives q = 1 and p = 0, hence pure
  // red.
  double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  double p = 2 * l - q;
  auto f = [p, q](double t) {
    // Corrects by a single turn, which is enough for a hue in 0..1 shifted by a third.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * 6 * (2.0 / 3 - t);
    return p;
  };
  ARed = byte(255 * f(AHue + 1.0 / 3));
  AGreen = byte(255 * f(AHue));
  ABlue = byte(255 * f(AHue - 1.0 / 3));
}

TStyleColor CFxColor::StringToStyleColor(const UnicodeString& AColorStr) {
  for (int i = 0; i < kStyleColorCount; ++i)
    if (SameText(AColorStr, StyleColorName(static_cast<TStyleColor>(i)))) return static_cast<TStyleColor>(i);
  return scEdit;
}

// ---------------------------------------------------------------------------
// CFxTheme

int CFxTheme::TextHeight(HDC AHandle, TThemedElement AElement, const TThemedElementDetails& ADetails) {
  ZRL_ASSERT(StyleServices()->Enabled());
  // The sample text joins a capital with a letter that reaches below the baseline, so the height
  // suits a whole line.
  return TextHeightEx(AHandle, AElement, ADetails, u"Wg", tfSingleLine, nullptr);
}

int CFxTheme::TextHeightEx(HDC AHandle, TThemedElement, const TThemedElementDetails& ADetails,
                           const UnicodeString& AText, TTextFormat ATextFlags, const TRect*) {
  TRect extent;
  bool ok = StyleServices()->GetTextExtent(AHandle, ADetails, AText, ATextFlags, extent);
  // A failed measurement is an assertion here, whereas GetThemeTextExtent reports it to its caller
  // as E_FAIL.
  ZRL_ASSERT(ok);
  return extent.Bottom - extent.Top;
}

HRESULT CFxTheme::GetThemeTextExtent(HDC AHandle, const TThemedElementDetails& ADetails, const UnicodeString& AText,
                                     TTextFormat ATextFlags, const TRect*, TRect& AExtentRect) {
  ZRL_ASSERT(StyleServices()->Enabled());
  return StyleServices()->GetTextExtent(AHandle, ADetails, AText, ATextFlags, AExtentRect) ? S_OK : E_FAIL;
}

namespace {

// Validity is a flag of its own, so no colour value has to be reserved to mean "not measured yet".
struct TTabSheetColorCache {
  bool Valid = false;
  TColor Color = clNone;
};
TTabSheetColorCache gTabSheetColor;

// The body of a tab sheet: part 10 of the tab element.
constexpr TThemedElementDetails kTabBody{teTab, 10, 0};

}  // namespace

TColor CFxTheme::GetTabSheetColor() {
  if (gTabSheetColor.Valid) return gTabSheetColor.Color;
  auto bitmap = std::make_unique<TBitmap>(300, 300);
  StyleServices()->DrawElement(bitmap->Canvas().Target(), kTabBody, Rect(0, 0, 300, 300));
  // The colour is sampled ten pixels in from the corner, away from the drawn edge. A pixel of
  // 0xF0E0D0 becomes the TColor 0xD0E0F0, red and blue changing places.
  uint32_t pixel = bitmap->ScanLine(10)[10];
  // The row holds blue, green, red from the low byte up.
  TColor color = static_cast<TColor>(((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16));
  gTabSheetColor = {true, color};
  return color;
}

// The next GetTabSheetColor draws and samples again; needed after the theme changes, since the
// cache does not notice that itself.
void CFxTheme::ResetTabSheetColor() { gTabSheetColor.Valid = false; }

bool CFxTheme::CheckTabSheetParent(TControl* AControl) {
  ZRL_ASSERT(AControl);
  // The search starts at the parent, so a tab sheet passed in does not count itself. A sheet with
  // a hidden tab does not end the search; one further out can still match.
  for (TWinControl* p = AControl->Parent(); p; p = p->Parent())
    if (auto* sheet = dynamic_cast<TZvclTabSheet*>(p); sheet && sheet->TabVisible()) return true;
  return false;
}

bool CFxTheme::TabsCaptionPaddingWanted(IZvKvorStyleManagerACe* AStylesManager) {
  // The user interface runs as on system version 10, so the version test
  // of older systems always passes.
  return StyleServices()->Enabled() && StyleServices()->IsSystemStyle() && AStylesManager &&
         AStylesManager->GetSelectedStyle() == ssSystem;
}

namespace {

// The mark of a caption this routine padded: two blanks after a caption
// that holds "&". Only such captions lose their blanks again.
constexpr const char16_t* kPadding = u"  ";

bool EndsWithBlank(const UnicodeString& S) { return !S.empty() && S.back() == u' '; }

}  // namespace

void CFxTheme::UpdateTabsCaption(IZvKvorStyleManagerACe* AStylesManager, TZVclPageControl* APageControl) {
  ZRL_ASSERT(APageControl);
  bool wanted = TabsCaptionPaddingWanted(AStylesManager);
  for (int i = 0; i < APageControl->PageCount(); ++i) {
    TZvclTabSheet* page = APageControl->Pages(i);
    UnicodeString caption = page->Caption();
    bool hasAccel = caption.find(u'&') != UnicodeString::npos;
    // A caption that already ends in a blank is not padded again, so repeated calls do not
    // lengthen it: "&File" gains two blanks once and loses them when padding is no longer wanted.
    if (!EndsWithBlank(caption)) {
      if (wanted && hasAccel) page->SetCaption(caption + kPadding);
    } else if (!wanted && hasAccel && caption.size() >= 2 && caption.ends_with(kPadding)) {
      page->SetCaption(caption.substr(0, caption.size() - 2));
    }
  }
}

// ---------------------------------------------------------------------------
// CFxCanvas

namespace {

// Saves brush style, font style and font colour, and restores them when the scope ends, also when
// drawing throws. It does not own the canvas, which must outlive it.
struct TCanvasStateKeeper {
  TCanvas* Canvas;
  TBrushStyle Brush;
  TFontStyles Style;
  TColor FontColor;
  explicit TCanvasStateKeeper(TCanvas* C)
      : Canvas(C), Brush(C->Brush.Style()), Style(C->Font.Style()), FontColor(C->Font.Color()) {}
  ~TCanvasStateKeeper() {
    Canvas->Font.SetColor(FontColor);
    Canvas->Font.SetStyle(Style);
    Canvas->Brush.SetStyle(Brush);
  }
};

}  // namespace

void CFxCanvas::TextOutCondens(TCanvas* ACanvas, int AX, int AY, const UnicodeString& AText) {
  TCanvasStateKeeper keep(ACanvas);
  // The background is read at the text's origin and must be read before anything is drawn there.
  // Black text on white gives a shadow of 165 in each component.
  TColor shadow = CFxColor::BlendColors(keep.FontColor, ACanvas->Pixel(AX, AY), 35);
  // Bold text is heavy enough without the shadow pass.
  if (!ACanvas->Font.Style().Contains(fsBold)) {
    ACanvas->Brush.SetStyle(bsClear);
    ACanvas->Font.SetColor(shadow);
    ACanvas->TextOut(AX + 1, AY, AText);
  }
  // The main pass over the shadow: a transparent background.
  TBrushStyle mode = ACanvas->Brush.Style();
  ACanvas->Brush.SetStyle(bsClear);
  ACanvas->Font.SetColor(keep.FontColor);
  ACanvas->TextOut(AX, AY, AText);
  ACanvas->Brush.SetStyle(mode);
}

void CFxCanvas::TextRectCondens(TCanvas* ACanvas, TRect ARect, const UnicodeString& AText, uint32_t ATextFormat) {
  TCanvasStateKeeper keep(ACanvas);
  TColor shadow = CFxColor::BlendColors(keep.FontColor, ACanvas->Pixel(ARect.Left, ARect.Top), 35);
  if (!ACanvas->Font.Style().Contains(fsBold)) {
    ACanvas->Brush.SetStyle(bsClear);
    ACanvas->Font.SetColor(shadow);
    // Both sides move by one pixel, so the width is unchanged and the shadow wraps and aligns
    // exactly like the text.
    TRect moved{ARect.Left + 1, ARect.Top, ARect.Right + 1, ARect.Bottom};
    ACanvas->DrawText(AText, moved, ATextFormat);
  }
  TBrushStyle mode = ACanvas->Brush.Style();
  ACanvas->Brush.SetStyle(bsClear);
  ACanvas->Font.SetColor(keep.FontColor);
  ACanvas->DrawText(AText, ARect, ATextFormat);
  ACanvas->Brush.SetStyle(mode);
}

TPoint CFxCanvas::AngleShift(int AAngle) {
  // Sectors of 45 degrees centred on the main directions: 0 shifts right, 450 right and down, 900
  // down, -450 right and up. Beyond these ranges, 1800 for example, the shift is zero and the text
  // covers its shadow.
  if (AAngle >= -224 && AAngle <= 225) return TPoint{1, 0};
  if (AAngle >= 226 && AAngle <= 675) return TPoint{1, 1};
  if (AAngle >= 676 && AAngle <= 1125) return TPoint{0, 1};
  if (AAngle >= -674 && AAngle <= -225) return TPoint{1, -1};
  if (AAngle >= -1124 && AAngle <= -675) return TPoint{0, -1};
  return TPoint{0, 0};
}

void CFxCanvas::AngleTextOutCondens(TCanvas* ACanvas, int AAngle, int AX, int AY, const UnicodeString& AText) {
  TCanvasStateKeeper keep(ACanvas);
  TColor shadow = CFxColor::BlendColors(keep.FontColor, ACanvas->Pixel(AX, AY), 35);
  TFontStyles style = ACanvas->Font.Style();
  // Bold is removed for both passes, so the shadow is drawn for every font; the keeper puts the
  // style back.
  style.Exclude(fsBold);
  ACanvas->Font.SetStyle(style);
  TPoint d = AngleShift(AAngle);
  ACanvas->Font.SetColor(shadow);
  TCanvasHelper::AngleTextOut(ACanvas, AAngle, AX + d.X, AY + d.Y, AText);
  ACanvas->Font.SetColor(keep.FontColor);
  TCanvasHelper::AngleTextOut(ACanvas, AAngle, AX, AY, AText);
}

// ---------------------------------------------------------------------------
// The style manager

IRef<IZvKvorStyleManagerACe> ZCLStyleManager() {
  auto context = Supports<IZvApplicationContext>(CurrentStyle());
  if (!context) throw EZvKVORColorNotDefined(u"The style slot holds no application context");
  return ZvGetExtension<IZvKvorStyleManagerACe>(context);
}

// Looks the manager up on every call and keeps no reference, so it raises under the same
// conditions as ZCLStyleManager.
TColor ZCLStyleColor(const UnicodeString& AName) { return ZCLStyleManager()->GetKVORColor(AName); }

// ---------------------------------------------------------------------------
// Delayed events

namespace {

// The one list of the process; removing an element destroys it, except
// one whose own run is still on the call stack: that one is destroyed by
// the message it posts to itself (CM_RELEASE).
std::unique_ptr<std::vector<TZCLDelayedEvent*>> gDelayedEvents;
// Elements removed during their own run, awaiting their posted release.
std::vector<TZCLDelayedEvent*> gDelayedReleases;

}  // namespace

TZCLDelayedEvent::TZCLDelayedEvent(void* AIdent) : TWinControl(nullptr), fIdent(AIdent) { SetVisible(false); }

TZCLDelayedEvent::~TZCLDelayedEvent() {
  fIdent = nullptr;
  fEvent = nullptr;
  // Leaving the release list here keeps finalization from deleting the element a second time, and
  // lets its loop come to an end.
  std::erase(gDelayedReleases, this);
}

bool TZCLDelayedEvent::DelayEvent(const TNotifyEvent& AEvent, TObject*& ASender) {
  // Must come before the fStarted test, because fStarted is still true during the posted run. The
  // client's handler asks first thing: true means return at once, false means this is the posted
  // run and the work is to be done now.
  if (ASender == this) {
    ASender = fSender;
    return false;
  }
  if (fStarted) return true;
  fEvent = AEvent;
  fSender = ASender;
  fStarted = true;
  PostMessageW(Handle(), WM_ZCL_DELAYEDEVENT, 0, 0);
  return true;
}

void TZCLDelayedEvent::StopEvent() {
  // The queue is emptied while fStarted is still set, so waiting triggers reach DelayEvent and are
  // dropped. Clearing the flag first would let them start a new run.
  Application()->ProcessMessages();
  fStarted = false;
}

void TZCLDelayedEvent::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_ZCL_DELAYEDEVENT) {
    if (fEvent) {
      // The local copy keeps the handler alive for the whole call, whatever happens to fEvent
      // meanwhile.
      TNotifyEvent event = fEvent;
      fRunning = true;
      // Runs also when the handler throws. The release is posted only now, once the handler no
      // longer needs the element.
      TZvScopeExit atEnd([&] {
        fRunning = false;
        if (fReleasePending) PostMessageW(Handle(), CM_RELEASE, 0, 0);
      });
      // Passing the element itself as the sender is how DelayEvent recognises the posted run.
      event(this);
    }
    return;
  }
  if (Message.Msg == CM_RELEASE) {
    // No member may be touched after this, hence the immediate return.
    delete this;
    return;
  }
  TWinControl::Dispatch(Message);
}

bool ZCLDelayEvent(const TNotifyEvent& AEvent, TObject*& ASender, void* AIdent) {
  if (!gDelayedEvents) gDelayedEvents = std::make_unique<std::vector<TZCLDelayedEvent*>>();
  TZCLDelayedEvent* element = nullptr;
  // The identity is only compared, never dereferenced; two clients using the same value would
  // share one element and block each other.
  for (TZCLDelayedEvent* e : *gDelayedEvents)
    if (e->Ident() == AIdent) {
      element = e;
      break;
    }
  if (!element) {
    element = new TZCLDelayedEvent(AIdent);
    if (TCustomForm* main = Application()->MainForm()) element->SetParent(main);
    gDelayedEvents->push_back(element);
  }
  return element->DelayEvent(AEvent, ASender);
}

void ZCLStopEvent(void* AIdent) {
  if (!gDelayedEvents) return;
  auto it = std::find_if(gDelayedEvents->begin(), gDelayedEvents->end(),
                         [AIdent](TZCLDelayedEvent* e) { return e->Ident() == AIdent; });
  if (it == gDelayedEvents->end()) return;
  // Taken out of the iterator before StopEvent, since handlers run by the pump may add elements
  // and invalidate it. The element stays in the list until then, so a queued trigger finds it
  // instead of creating a new one.
  TZCLDelayedEvent* element = *it;
  element->StopEvent();
  // StopEvent pumped: the list may have changed meanwhile.
  std::erase(*gDelayedEvents, element);
  // The usual case, as a handler normally stops its own client: Dispatch is still on the stack and
  // reads members afterwards, so deletion waits for the posted CM_RELEASE. A new trigger meanwhile
  // gets a fresh element.
  if (element->fRunning) {
    element->fReleasePending = true;
    gDelayedReleases.push_back(element);
  } else {
    delete element;
  }
}

// Elements awaiting their release have left the list and are not counted.
int ZCLDelayedEventCount() { return gDelayedEvents ? static_cast<int>(gDelayedEvents->size()) : 0; }

void iZCLFuncInitialization() {}

void iZCLFuncFinalization() {
  // An element is taken out of this list before it enters the release list, so the two loops never
  // delete the same one. The second loop advances because the destructor removes the element from
  // the release list.
  if (gDelayedEvents) {
    for (TZCLDelayedEvent* e : *gDelayedEvents) delete e;
    gDelayedEvents.reset();
  }
  while (!gDelayedReleases.empty()) delete gDelayedReleases.back();
}
