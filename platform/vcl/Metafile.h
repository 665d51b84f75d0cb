// Enhanced metafiles of our subset (docs/contracts/printing.md, "The
// metafile subset"): TMetafile holds checked EMF bytes, TMetafileCanvas
// records drawing into them against a reference device, and the player
// draws them into any rectangle of a canvas, scaled. Also the device calls
// around them: the text extent and kerning pairs of a font, the graphics
// and mapping modes (ours are always compatible and MM_TEXT), and text
// drawn at the font's escapement.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "VclGraphics.h"
#include "WinSpool.h"

// Record types of the subset.
enum : uint32_t {
  EMR_HEADER = 1, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_EOF = 14, EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18,
  EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_MOVETOEX = 27, EMR_INTERSECTCLIPRECT = 30,
  EMR_SAVEDC = 33, EMR_RESTOREDC = 34, EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_LINETO = 54,
  EMR_SELECTCLIPRGN = 67, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84,
  EMR_POLYGON16 = 86, EMR_POLYLINE16 = 87
};
enum : uint32_t { ENHMETA_SIGNATURE = 0x464D4520 };
enum : uint32_t { TA_LEFT = 0, TA_TOP = 0, TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24, TA_RTLREADING = 256 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { GM_COMPATIBLE = 1, GM_ADVANCED = 2, MM_TEXT = 1 };

class TMetafile : public TGraphic {
 public:
  TMetafile() = default;
  // The picture's size in pixels of its reference device; set before
  // recording it fixes the frame, else the frame is what was drawn.
  int Width() const override { return fWidth; }
  int Height() const override { return fHeight; }
  void SetWidth(int AValue) { fWidth = AValue; }
  void SetHeight(int AValue) { fHeight = AValue; }
  // The frame in hundredths of a millimetre.
  int MMWidth() const { return fMMWidth; }
  int MMHeight() const { return fMMHeight; }
  bool Empty() const override { return fData.empty(); }
  void Clear();
  // The EMF bytes: header first, EOF last, every record a multiple of 4
  // bytes within the data.
  const std::vector<uint8_t>& Bytes() const { return fData; }
  // Takes checked bytes (EInvalidGraphic "Invalid metafile" otherwise).
  void SetBytes(std::vector<uint8_t> ABytes);
  void SaveToStream(TStream& AStream) const override;
  void LoadFromStream(TStream& AStream) override;
  void Assign(TPersistent* Source) override;
  TGraphic* NewCopy() const override {
    auto* m = new TMetafile;
    m->Assign(const_cast<TMetafile*>(this));
    return m;
  }

 private:
  std::vector<uint8_t> fData;
  int fWidth = 0, fHeight = 0, fMMWidth = 0, fMMHeight = 0;
};

// Records the drawing into the metafile; the metafile is complete when
// the canvas is destroyed. Pen, brush and font are selected into the
// records when a drawing call finds them changed.
class TMetafileCanvas {
 public:
  // AReferenceDevice nil: the screen.
  TMetafileCanvas(TMetafile& AMetafile, HDC AReferenceDevice);
  ~TMetafileCanvas();
  TMetafileCanvas(const TMetafileCanvas&) = delete;
  TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polyline(const std::vector<TPoint>& APoints);
  void Polygon(const std::vector<TPoint>& APoints);
  void Rectangle(const TRect& R);
  // The rectangle (right and bottom excluded) in the brush: recorded as a
  // rectangle outlined in the brush's colour, so it covers exactly R; the
  // pen is as before afterwards. Nothing with a clear brush.
  void FillRect(const TRect& R);
  void Ellipse(const TRect& R);
  void RoundRect(const TRect& R, int AW, int AH);
  // The text at the point in the font (escapement included) and its
  // colour, with one advance a character (measured unless given).
  void TextOut(int X, int Y, StringView AText);
  void ExtTextOut(int X, int Y, StringView AText, const std::vector<int>* ADx);
  // The bitmap's pixels stretched into the rectangle.
  void StretchDraw(const TRect& R, TBitmap& ABitmap);
  void IntersectClipRect(const TRect& R);
  // Back to the whole surface.
  void ResetClip();
  void SaveDC();
  void RestoreDC(int ARelative = -1);
  void SetTextAlign(uint32_t AAlign);
  void SetBkMode(int AMode);
  void SetBkColor(TColor AColor);
  int TextWidth(StringView AText) const;

 private:
  struct TImpl;
  TImpl* fImpl;
};

// One record (its bytes, the head included) to the callback; false stops.
using TZvEnhMetaFileProc = std::function<bool(const uint8_t* ARecord, uint32_t ASize)>;
bool EnumEnhMetaFile(const TMetafile& AMetafile, const TZvEnhMetaFileProc& AProc);
// Draws the records into the rectangle of the canvas, scaled from the
// metafile's frame; the canvas's pen, brush, font, clip and origin are as
// before afterwards.
void PlayEnhMetaFile(TCanvas& ACanvas, const TMetafile& AMetafile, const TRect& ARect);
// The same records recorded anew into another metafile, scaled into the
// rectangle, between a saved and a restored state.
void PlayEnhMetaFile(TMetafileCanvas& ACanvas, const TMetafile& AMetafile, const TRect& ARect);
void StretchDraw(TCanvas& ACanvas, const TRect& ARect, const TMetafile& AMetafile);

// The text at the point, turned by the font's orientation (tenths of a
// degree, counter-clockwise about the point); unturned it is TextOut.
void ZvTextOut(TCanvas& ACanvas, int X, int Y, StringView AText);

struct KERNINGPAIR {
  uint16_t wFirst, wSecond;
  int iKernAmount;
};
// The kerning pairs of the font among the printable Latin characters, as
// the text engine shapes them (0 for a font without any; the pairs go
// into APairs when it is given, at most ACount of them).
int GetKerningPairs(const TFont& AFont, int ACount, KERNINGPAIR* APairs);
bool GetTextExtentPoint32W(HDC ADC, const char16_t* AText, int ACount, TSize* ASize);
// Our device contexts are compatible and MM_TEXT: the previous mode (1)
// for that mode, 0 for any other.
int SetGraphicsMode(HDC ADC, int AMode);
int SetMapMode(HDC ADC, int AMode);
