// A headless canvas over a cairo image surface: the drawing the style
// classes need (pen, brush, rectangles, closed lines, flood fill, pixels,
// text), on 32-bit pixels, deterministic (no antialiasing for lines and
// fills). A device context of the visual class library is a canvas here
// (HDC). Everything it draws stays inside its clip rectangle. Text is
// measured by ZvTextMetrics() and drawn by pango over the pinned fonts.
// TZvRecordingCanvas also writes every call as a text line, for tests.
#pragma once

#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"
#include "NotifyMethod.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

enum TFillStyle { fsSurface, fsBorder };

// The system text call's flags.
enum : uint32_t {
  DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800, DT_PATH_ELLIPSIS = 0x4000, DT_END_ELLIPSIS = 0x8000, DT_RTLREADING = 0x20000,
  DT_HIDEPREFIX = 0x100000
};

int MulDiv(int ANumber, int ANumerator, int ADenominator);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// The drawing objects of canvases and controls (font, pen, brush): every
// change of a property calls OnChange, so the owner re-selects, re-measures
// or repaints. A copy takes the look, not the listener; assigning a copy
// tells the listener when the look changes.
class TGraphicsObject : public TPersistent {
 public:
  TGraphicsObject() = default;
  TGraphicsObject(const TGraphicsObject&) : TPersistent() {}
  TGraphicsObject& operator=(const TGraphicsObject&) { return *this; }
  TNotifyEventMethod OnChange;

 protected:
  void Changed() { OnChange(this); }
};

// What a font handle stands for: the look without the colour.
struct TZvFontData {
  UnicodeString Name = u"Tahoma";
  int Height = -11;
  TFontStyles Style;
  int Orientation = 0;  // tenths of a degree
  bool operator==(const TZvFontData&) const = default;
};
// The record every new font takes its look from (the framework sets its
// default font here at start).
TZvFontData& DefFontData();
// The shared handle of a font: equal font data, one handle, alive while a
// font uses it.
struct TZvFontResource;
using HFONT = const TZvFontResource*;
// How many font handles live (tests).
int ZvFontHandleCount();

// A font as controls carry it: the height in the platform's sense
// (negative: character height in pixels).
class TFont : public TGraphicsObject {
 public:
  TFont();
  TFont(const TFont& AFont);
  ~TFont() override;
  TFont& operator=(const TFont& AFont);

  const UnicodeString& Name() const { return fData.Name; }
  void SetName(const UnicodeString& AValue);
  int Height() const { return fData.Height; }
  void SetHeight(int AValue);
  TColor Color() const { return fColor; }
  void SetColor(TColor AValue);
  TFontStyles Style() const { return fData.Style; }
  void SetStyle(TFontStyles AValue);
  int Orientation() const { return fData.Orientation; }
  void SetOrientation(int AValue);
  const TZvFontData& Data() const { return fData; }
  // Points at a resolution.
  int Size(int APixelsPerInch) const { return -MulDiv(fData.Height, 72, APixelsPerInch); }
  void SetSize(int APoints, int APixelsPerInch) { SetHeight(-MulDiv(APoints, APixelsPerInch, 72)); }
  // The handle shared by every font of the same data.
  HFONT Handle() const;

  // Another font's look (always told); anything else: the base's error.
  void Assign(TPersistent* Source) override;
  bool operator==(const TFont& o) const { return fData == o.fData && fColor == o.fColor; }

 private:
  void SetData(const TZvFontData& AData, TColor AColor);
  void ReleaseHandle() const;
  TZvFontData fData;
  TColor fColor = clWindowText;
  mutable const TZvFontResource* fHandle = nullptr;
};

// Text metrics of the fixed provider tests use: 7 pixels a character at
// height -11, scaled with the height, one more a character when bold; the
// line 13 pixels at -11, scaled likewise.
int ZvFixedTextWidth(const TFont& AFont, StringView AText);
int ZvFixedTextHeight(const TFont& AFont);

// Where canvases take their text metrics from. The fixed metrics above are
// the default; a shaping backend (the pango one) can be installed instead.
class TZvTextMetrics {
 public:
  virtual ~TZvTextMetrics() = default;
  virtual int TextWidth(const TFont& AFont, StringView AText) = 0;
  virtual int TextHeight(const TFont& AFont) = 0;
};
// The provider in use (the fixed one unless another was set).
TZvTextMetrics& ZvTextMetrics();
// Installs a provider (nullptr: back to the fixed one) and answers the one
// it replaces; the caller keeps ownership of both.
TZvTextMetrics* ZvSetTextMetrics(TZvTextMetrics* AProvider);


// A font as a device context holds it: the character height in pixels.
struct TZvFont {
  UnicodeString Name = u"Tahoma";
  int Height = 11;  // pixels
  TColor Color = clWindowText;
  TFontStyles Style;
  int Orientation = 0;  // tenths of a degree, counter-clockwise
  bool operator==(const TZvFont&) const = default;
};
// The two forms of one font.
TFont ZvFontOf(const TZvFont& AFont);
TZvFont ZvCanvasFont(const TFont& AFont);

// One line DrawText draws: its text without the prefix marks, where it
// starts, and the index of the underlined accelerator character (-1: none).
struct TZvTextLine {
  UnicodeString Text;
  int X = 0, Y = 0, Width = 0;
  int Underline = -1;
};
struct TZvTextLayout {
  std::vector<TZvTextLine> Lines;
  int LineHeight = 0;
  // The rectangle DT_CALCRECT answers: the given left and top, the widest
  // line and every line's height.
  TRect Bounds;
};
// The one layout of the system text call, measured by ZvTextMetrics() in
// the font: single line or lines at line feeds, word break at blanks, end
// and path ellipsis, the "&" prefix ("&&" is "&"; DT_NOPREFIX leaves the
// text as it is, DT_HIDEPREFIX removes the marks without an underline),
// tabs expanded to eight characters with DT_EXPANDTABS, and placement by
// the alignment flags (the vertical ones place the block of lines).
TZvTextLayout ZvLayoutText(const TFont& AFont, StringView AText, const TRect& ARect, uint32_t AFlags);

class TZvCanvas {
 public:
  TZvCanvas(int AWidth, int AHeight, TColor ABackground = clWhite);
  TZvCanvas(const TZvCanvas&) = delete;
  TZvCanvas& operator=(const TZvCanvas&) = delete;
  virtual ~TZvCanvas();

  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  // Logical (0, 0) lies at this surface point (a control painting its part).
  void SetOrigin(int X, int Y) { fOrgX = X, fOrgY = Y; }
  TPoint Origin() const { return TPoint{fOrgX, fOrgY}; }
  cairo_surface_t* Surface() const { return fSurface; }
  // A canvas over a vector surface (a printer's page, TZvVectorCanvas):
  // what it draws stays shapes, text and images; nothing can be read back
  // (GetPixel answers clNone, PixelRow nullptr, FloodFill does nothing).
  bool Vector() const { return fVector; }
  // A drawing context on the surface in logical coordinates, clipped to
  // the clip, its source the colour (clNone: none set); the caller draws
  // and destroys it. Vector canvases draw their shapes through it.
  cairo_t* BeginVector(TColor AColor) const;
  // Fills, lines, pixels and text stay inside the clip: surface pixels,
  // the whole surface unless set (always within the surface).
  void SetSurfaceClip(const TRect& ARect);
  TRect SurfaceClip() const { return fClip; }
  // The clip in logical coordinates.
  TRect ClipRect() const;
  // Narrows the clip to the logical rectangle.
  void IntersectClipRect(const TRect& ARect);
  // Mirror mode, for right-to-left layouts: x positions inside the logical
  // columns [ALeft, ARight) as they lie at the call map to ALeft + ARight
  // - x (a rectangle's edges; a pixel x lands on ALeft + ARight - 1 - x),
  // for fills, lines, pixels, the clip and the places of text and
  // pictures. Glyphs and pictures stay upright: a text or a picture keeps
  // its own order of pixels, only its box is mirrored, so a text drawn at
  // a point is right-anchored there. Later origins move with the surface,
  // not the mirror.
  virtual void SetMirror(int ALeft, int ARight);
  void ResetMirror() { fMirrored = false; }
  bool Mirrored() const { return fMirrored; }
  // Where the logical rectangle's pixels land, in logical coordinates of
  // the unmirrored canvas.
  TRect MirroredRect(const TRect& ARect) const;
  // Saves origin, clip, mirror, colours and font; RestoreDC(-1) gives back the
  // last saved, RestoreDC(n) the state SaveDC answered n for (and drops
  // the later ones). False when nothing of that number is saved.
  int SaveDC();
  bool RestoreDC(int ASaved);

  TColor PenColor() const { return fPen; }
  virtual void SetPenColor(TColor AColor) { fPen = AColor; }
  TColor BrushColor() const { return fBrush; }
  virtual void SetBrushColor(TColor AColor) { fBrush = AColor; }
  const TZvFont& Font() const { return fFont; }
  virtual void SetFont(const TZvFont& AFont) { fFont = AFont; }
  // The device context's text colour (used by DrawText).
  TColor TextColor() const { return fTextColor; }
  virtual void SetTextColor(TColor AColor) { fTextColor = AColor; }

  // The rectangle (right and bottom excluded) in the brush colour.
  virtual void FillRect(const TRect& ARect);
  // The same at fractional coordinates: a vector page keeps them (a scaled
  // picture's edges stay where they fall), a raster one rounds them.
  void FillRectF(double ALeft, double ATop, double ARight, double ABottom);
  // Lines in the pen colour from point to point; closed when the last
  // point is the first.
  virtual void Polyline(const std::vector<TPoint>& APoints);
  // fsBorder: fills in the brush colour from the point up to pixels of
  // AColor; fsSurface: fills the area of AColor around the point.
  virtual void FloodFill(int X, int Y, TColor AColor, TFillStyle AStyle);
  // Outside the surface: clNone.
  virtual TColor GetPixel(int X, int Y) const;
  // One row of 0x00RRGGBB pixels for direct access (nullptr outside);
  // call MarkDirty after writing through it.
  uint32_t* PixelRow(int Y);
  void MarkDirty();
  virtual void SetPixel(int X, int Y, TColor AColor);
  // Measured by ZvTextMetrics() in the context's font.
  virtual TSize TextExtent(StringView AText);
  // The text at the point in the font's colour.
  virtual void TextOut(int X, int Y, StringView AText);
  // The system text call (ZvLayoutText): the text in the context's font
  // and text colour, clipped to the rectangle unless DT_NOCLIP; with
  // DT_CALCRECT only measures (the rectangle's right and bottom set).
  // Answers the text's height.
  virtual int DrawText(StringView AText, TRect& ARect, uint32_t AFlags);

 protected:
  // A canvas over the given vector surface of the size (it takes the
  // reference).
  TZvCanvas(cairo_surface_t* AVectorSurface, int AWidth, int AHeight);
  // One line with its top-left at the logical point, clipped to the clip
  // and, when given, the logical rectangle.
  void DrawTextAt(int X, int Y, StringView AText, TColor AColor, const TRect* AClip = nullptr);

 private:
  uint32_t* Row(int Y) const;
  // Surface x of a logical edge and of a logical pixel; the surface
  // rectangle of a logical one.
  int SurfaceEdge(int X) const { return fMirrored ? fMirrorSum - (X + fOrgX) : X + fOrgX; }
  int SurfacePixel(int X) const { return fMirrored ? fMirrorSum - 1 - (X + fOrgX) : X + fOrgX; }
  TRect SurfaceRect(const TRect& R) const;
  int fWidth, fHeight;
  int fOrgX = 0, fOrgY = 0;
  bool fMirrored = false;
  int fMirrorSum = 0;  // surface left + right of the mirrored columns
  cairo_surface_t* fSurface = nullptr;
  bool fVector = false;
  TRect fClip;
  TColor fPen = clBlack, fBrush = clWhite, fTextColor = clBlack;
  TZvFont fFont;
  struct TSaved;
  std::vector<TSaved>* fSaved = nullptr;
};

using HDC = TZvCanvas*;

// A picture's block on a canvas that may be mirrored: while it lives the
// canvas draws unmirrored and Where is where the block lands, so the
// picture's pixels keep their order (pictures stay upright). Without a
// mirror Where is the block.
class TZvUprightBlock {
 public:
  TZvUprightBlock(TZvCanvas* ACanvas, const TRect& ABlock);
  ~TZvUprightBlock();
  TZvUprightBlock(const TZvUprightBlock&) = delete;
  TZvUprightBlock& operator=(const TZvUprightBlock&) = delete;
  TRect Where;

 private:
  TZvCanvas* fCanvas;
  int fSaved = 0;
};

// A page that keeps what is drawn as a cairo recording: played onto a PDF
// surface it stays vectors (text as text, lines and fills as paths,
// pictures as images), and it can be rendered at any size. Its size is in
// device pixels, as a raster page's would be.
class TZvVectorCanvas : public TZvCanvas {
 public:
  TZvVectorCanvas(int AWidth, int AHeight);
};

class TZvRecordingCanvas : public TZvCanvas {
 public:
  using TZvCanvas::TZvCanvas;
  std::vector<std::string> Calls;

  void SetTextColor(TColor AColor) override;
  void SetMirror(int ALeft, int ARight) override;
  void FillRect(const TRect& ARect) override;
  void Polyline(const std::vector<TPoint>& APoints) override;
  void FloodFill(int X, int Y, TColor AColor, TFillStyle AStyle) override;
  void TextOut(int X, int Y, StringView AText) override;
  int DrawText(StringView AText, TRect& ARect, uint32_t AFlags) override;
};

// A colour as red/green/blue: system colours by the platform's default
// palette.
TColor ColorToRGB(TColor AColor);

// The screen parts of text: the accelerator underline at the line's top
// Y (the canvas's and TCanvas's DrawText draw it alike).
int ZvUnderlineOffset(int ALineHeight);

// Gives back the font caches of text drawing (at the end of the process,
// so leak checkers see only what is really lost).
void ZvReleaseCanvasFonts();
