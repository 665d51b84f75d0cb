// Static helper groups of the framework's controls: rectangles and the
// placement of popups beside a control (ZCLRect), colour arithmetic and
// style-colour names (CFxColor), themed text metrics, the themed tab-sheet
// face and tab-caption padding (CFxTheme), text drawn twice for a heavier
// look (CFxCanvas), and delayed events: a handler posted behind the
// current message, further triggers of the same client dropped until the
// run ends (ZCLDelayEvent, ZCLStopEvent).
#pragma once

#include <vector>

#include "Controls.h"
#include "Themes.h"
#include "iKVORStylesACe.h"

class TCanvas;
class TZVclPageControl;

class ZCLRect {
 public:
  ZCLRect() = delete;
  static int Height(const TRect& R) { return R.Bottom - R.Top; }
  static int Width(const TRect& R) { return R.Right - R.Left; }
  static void Grow(TRect& R, int ADelta);
  static void RelativeMove(TRect& R, int DX, int DY) { MoveBy(R, DX, DY); }
  static void MoveBy(TRect& R, int DeltaX, int DeltaY);
  static void MoveBy(TRect& R, TPoint ADelta) { MoveBy(R, ADelta.X, ADelta.Y); }
  static void MoveBy(TPoint& P, int DeltaX, int DeltaY) { P.X += DeltaX, P.Y += DeltaY; }
  static void MoveByHorz(TPoint& P, int DeltaX) { P.X += DeltaX; }
  static void MoveByVert(TPoint& P, int DeltaY) { P.Y += DeltaY; }
  static void MoveByHorz(TRect& R, int DeltaX) { MoveBy(R, DeltaX, 0); }
  static void MoveByVert(TRect& R, int DeltaY) { MoveBy(R, 0, DeltaY); }
  static void MoveTo(TRect& R, int X, int Y);
  static void MoveHorz(TRect& R, int X);
  static void MoveVert(TRect& R, int Y);
  static TRect SetRect(int ALeft, int ATop, int ARight, int ABottom) { return TRect{ALeft, ATop, ARight, ABottom}; }
  static TRect Bounds(int ALeft, int ATop, int AWidth, int AHeight) {
    return TRect{ALeft, ATop, ALeft + AWidth, ATop + AHeight};
  }
  static TPoint SetPoint(int X, int Y) { return TPoint{X, Y}; }
  static TRect SetPoint(TPoint ATopLeft, TPoint ABottomRight) {
    return TRect{ATopLeft.X, ATopLeft.Y, ABottomRight.X, ABottomRight.Y};
  }
  static TPoint Shift(TPoint P1, TPoint P2) { return TPoint{P2.X - P1.X, P2.Y - P1.Y}; }
  // Strictly inside: a point on the border is outside.
  static bool Point(const TRect& R, TPoint P);
  // R1 within R2, borders may touch.
  static bool Include(const TRect& R1, const TRect& R2);
  // The null rectangle when the overlap is not valid; rectangles that only
  // touch give a valid empty one.
  static TRect Intersection(const TRect& R1, const TRect& R2);
  static bool IsIntersection(const TRect& R1, const TRect& R2) { return !IsNull(Intersection(R1, R2)); }
  static bool IsValid(const TRect& R) { return R.Right >= R.Left && R.Bottom >= R.Top; }
  static bool sAreValid(const std::vector<TRect>& Arr);
  static TRect Null() { return TRect{0, 0, 0, 0}; }
  static bool IsNull(const TRect& R) { return R.Left == 0 && R.Top == 0 && R.Right == 0 && R.Bottom == 0; }
  static TPoint NullPoint() { return TPoint{0, 0}; }
  static TPoint NullPoint(TPoint& P) { return P = TPoint{0, 0}; }
  static bool IsNullSize(const TRect& R) { return Width(R) == 0 && Height(R) == 0; }
  static bool IsSquare(const TRect& R) { return Width(R) == Height(R); }
  static TPoint CentralPoint(const TRect& R) { return TPoint{R.Left + Width(R) / 2, R.Top + Height(R) / 2}; }
  static bool Compare(const TRect& R1, const TRect& R2) { return R1 == R2; }
  // The control's bounds in screen coordinates (it must have a parent).
  static TRect AbsoluteBoundsRect(TControl* AControl);
  // The work area of the active form's monitor (the screen's without one).
  static TRect GetScreenBounds();
  static TRect GetScreenBounds(int AMonitorIndex);
  static TPoint GetMonitorLeftTopPoint();
  static TPoint GetPrimaryMonitorZeroPoint();
  static bool IsRectInAnyMonitor(const TRect& R);
  // The top-left of a popup of AWidth x AHeight beside the control
  // rectangle (screen coordinates), tried below, right, above, left and
  // centred; AShifted gives it relative to the work area's monitor.
  static TPoint GetHappyPosition(const TRect& AControlRect, int AWidth, int AHeight, bool AShifted);
};

class CFxColor {
 public:
  CFxColor() = delete;
  // Red, blue, green in this order, from the colour as given.
  static void DecodeColor(TColor AColor, int& ARed, int& ABlue, int& AGreen);
  static int EncodeColor(int ARed, int ABlue, int AGreen);
  // APercent of the way from AColor2 towards AColor1.
  static TColor BlendColors(TColor AColor1, TColor AColor2, int APercent);
  // White text on a dark background, black on a light one.
  static int FontColorForBackColor(TColor AColor);
  static TColor GetVisibleContrastColor(TColor ABackGroundColor);
  // Each of hue, saturation and luminance in 0..1.
  static void ConvertRGB2HSL(uint8_t ARed, uint8_t AGreen, uint8_t ABlue, double& AHue, double& ASaturation,
                             double& ALuminance);
  static void ConvertHSL2RGB(double AHue, double ASaturation, double ALuminance, uint8_t& ARed, uint8_t& AGreen,
                             uint8_t& ABlue);
  // "border" .. "window" in any letter case; any other name scEdit.
  static TStyleColor StringToStyleColor(const UnicodeString& AColorStr);
};

class CFxTheme {
 public:
  CFxTheme() = delete;
  // Height of "Wg" as the style services measure it on the device context.
  static int TextHeight(HDC AHandle, TThemedElement AElement, const TThemedElementDetails& ADetails);
  static int TextHeightEx(HDC AHandle, TThemedElement AElement, const TThemedElementDetails& ADetails,
                          const UnicodeString& AText, TTextFormat ATextFlags, const TRect* ABoundingRect);
  // The style services' text extent (S_OK, or E_FAIL when they cannot
  // measure); asserts that they are enabled.
  static HRESULT GetThemeTextExtent(HDC AHandle, const TThemedElementDetails& ADetails, const UnicodeString& AText,
                                    TTextFormat ATextFlags, const TRect* ABoundingRect, TRect& AExtentRect);
  // The face of a themed tab sheet, measured once and cached.
  static TColor GetTabSheetColor();
  static void ResetTabSheetColor();
  // One of the control's ancestors is a framework tab sheet with its tab shown.
  static bool CheckTabSheetParent(TControl* AControl);
  // Pads captions holding "&" with two blanks where the system style wants
  // room for the accelerator's underline, and takes the padding off again.
  static void UpdateTabsCaption(IZvKvorStyleManagerACe* AStylesManager, TZVclPageControl* APageControl);
  // Whether UpdateTabsCaption pads now.
  static bool TabsCaptionPaddingWanted(IZvKvorStyleManagerACe* AStylesManager);
};

// Condensed text: a shadow pass one pixel aside in a colour 35 % of the
// way from the background to the font colour, then the text itself.
class CFxCanvas {
 public:
  CFxCanvas() = delete;
  static void TextOutCondens(TCanvas* ACanvas, int AX, int AY, const UnicodeString& AText);
  static void TextRectCondens(TCanvas* ACanvas, TRect ARect, const UnicodeString& AText, uint32_t ATextFormat);
  // AAngle in tenths of a degree.
  static void AngleTextOutCondens(TCanvas* ACanvas, int AAngle, int AX, int AY, const UnicodeString& AText);
  // The shadow's offset for an angle.
  static TPoint AngleShift(int AAngle);
};

// The style manager of the process's style slot (the GUI project stores
// its application context there); raises when the slot is empty or the
// context has no style manager.
IRef<IZvKvorStyleManagerACe> ZCLStyleManager();
// A named colour of the framework's colour style.
TColor ZCLStyleColor(const UnicodeString& AName);

// ---------------------------------------------------------------------------
// Delayed events

enum : UINT { WM_ZCL_DELAYEDEVENT = 1935 };

// A window that receives its own posted message and runs the stored
// handler then. Elements live in one list of the process, one per client.
class TZCLDelayedEvent : public TWinControl {
 public:
  explicit TZCLDelayedEvent(void* AIdent);
  ~TZCLDelayedEvent() override;
  // False (ASender replaced by the first trigger's sender) when called from
  // the posted run; true otherwise, the trigger stored and posted or, while
  // a run is pending or running, dropped.
  bool DelayEvent(const TNotifyEvent& AEvent, TObject*& ASender);
  // Handles what the queue holds (so clicks queued during the run are
  // dropped), then frees the element for the next trigger.
  void StopEvent();
  void* Ident() const { return fIdent; }
  bool Started() const { return fStarted; }
  void Dispatch(TMessage& Message) override;

 private:
  TNotifyEvent fEvent;
  TObject* fSender = nullptr;
  bool fStarted = false;
  void* fIdent;
  bool fRunning = false;
  bool fReleasePending = false;
  friend void ZCLStopEvent(void* AIdent);
};

// Finds or makes the element of the client AIdent and delays through it.
bool ZCLDelayEvent(const TNotifyEvent& AEvent, TObject*& ASender, void* AIdent);
// Ends the client's run: StopEvent, then the element leaves the list (an
// element stopped inside its own message's handler is destroyed once that
// handler returned). Nothing for an identity without an element.
void ZCLStopEvent(void* AIdent);
// How many elements the list holds (0 without a list).
int ZCLDelayedEventCount();

void iZCLFuncInitialization();
void iZCLFuncFinalization();
