// A headless canvas over a cairo image surface: the drawing the style
// classes need (pen, brush, rectangles, closed lines, flood fill, pixels,
// text), on 32-bit pixels, deterministic (no antialiasing for lines and
// fills). A device context of the visual class library is a canvas here
// (HDC). TZvRecordingCanvas also writes every call as a text line, with
// fixed text metrics, for tests.
#pragma once

#include <string>
#include <vector>

#include "Graphics.h"

typedef struct _cairo_surface cairo_surface_t;

enum TFillStyle { fsSurface, fsBorder };

// The system text call's flags.
enum : uint32_t {
  DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000, DT_RTLREADING = 0x20000
};

struct TZvFont {
  UnicodeString Name = u"Sans";
  int Height = 13;  // pixels
  TColor Color = clWindowText;
  bool operator==(const TZvFont&) const = default;
};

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
  virtual TSize TextExtent(StringView AText);
  // The text at the point in the font's colour.
  virtual void TextOut(int X, int Y, StringView AText);
  // The system text call: the text in the context's text colour, placed in
  // the rectangle by the DT_ flags; with DT_CALCRECT only measures (the
  // rectangle's right and bottom set). Answers the text's height.
  virtual int DrawText(StringView AText, TRect& ARect, uint32_t AFlags);

 protected:
  void DrawTextAt(int X, int Y, StringView AText, TColor AColor);

 private:
  uint32_t* Row(int Y) const;
  int fWidth, fHeight;
  int fOrgX = 0, fOrgY = 0;
  cairo_surface_t* fSurface = nullptr;
  TColor fPen = clBlack, fBrush = clWhite, fTextColor = clBlack;
  TZvFont fFont;
};

using HDC = TZvCanvas*;

class TZvRecordingCanvas : public TZvCanvas {
 public:
  using TZvCanvas::TZvCanvas;
  std::vector<std::string> Calls;

  void SetTextColor(TColor AColor) override;
  void FillRect(const TRect& ARect) override;
  void Polyline(const std::vector<TPoint>& APoints) override;
  void FloodFill(int X, int Y, TColor AColor, TFillStyle AStyle) override;
  // Seven pixels a character, fourteen a line.
  TSize TextExtent(StringView AText) override;
  void TextOut(int X, int Y, StringView AText) override;
  int DrawText(StringView AText, TRect& ARect, uint32_t AFlags) override;
};

// A colour as red/green/blue: system colours by the platform's default
// palette.
TColor ColorToRGB(TColor AColor);

// Gives back the font caches of text drawing (at the end of the process,
// so leak checkers see only what is really lost).
void ZvReleaseCanvasFonts();
