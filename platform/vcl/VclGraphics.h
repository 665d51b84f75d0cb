// The drawing classes of the visual class library over our canvases:
// TCanvas with pen, brush and font (lines without their end point,
// rectangles, pixels, text with the fixed metrics, DrawText with the flags
// the framework uses, focus rectangles, bitmaps with a transparent
// colour), TBitmap (32- and 24-bit, scan lines, BMP streams), TPicture
// with a format registry (BMP ours, PNG by libpng, JPEG by libjpeg) and
// TImageList (AddMasked cutting strips, enabled and disabled drawing).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZvResources.h"
#include "Canvas.h"
#include "Classes.h"
#include "Controls.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmXor, pmNot };
enum TBrushStyle { bsSolid, bsClear };

class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  TPen(const TPen& APen) = default;
  TPen(TColor AColor, int AWidth, TPenStyle AStyle = psSolid, TPenMode AMode = pmCopy)
      : fColor(AColor), fWidth(AWidth), fStyle(AStyle), fMode(AMode) {}
  TPen& operator=(const TPen& APen);
  TColor Color() const { return fColor; }
  void SetColor(TColor AValue);
  int Width() const { return fWidth; }
  void SetWidth(int AValue);
  TPenStyle Style() const { return fStyle; }
  void SetStyle(TPenStyle AValue);
  TPenMode Mode() const { return fMode; }
  void SetMode(TPenMode AValue);
  void Assign(TPersistent* Source) override;
  bool operator==(const TPen& o) const {
    return fColor == o.fColor && fWidth == o.fWidth && fStyle == o.fStyle && fMode == o.fMode;
  }

 private:
  TColor fColor = clBlack;
  int fWidth = 1;
  TPenStyle fStyle = psSolid;
  TPenMode fMode = pmCopy;
};

class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  TBrush(const TBrush& ABrush) = default;
  TBrush& operator=(const TBrush& ABrush);
  TColor Color() const { return fColor; }
  void SetColor(TColor AValue);
  TBrushStyle Style() const { return fStyle; }
  void SetStyle(TBrushStyle AValue);
  void Assign(TPersistent* Source) override;
  bool operator==(const TBrush& o) const { return fColor == o.fColor && fStyle == o.fStyle; }

 private:
  TColor fColor = clWhite;
  TBrushStyle fStyle = bsSolid;
};

class TBitmap;

class TCanvas {
 public:
  // Draws onto the target (a recording canvas also records). A change of
  // its pen, brush or font selects it into the target, so the target's own
  // drawing follows them from then on.
  explicit TCanvas(TZvCanvas* ATarget);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  TZvCanvas* Target() const { return fTarget; }

  TPen Pen;
  TBrush Brush;
  TFont Font;

  TPoint PenPos() const { return fPenPos; }
  void MoveTo(int X, int Y) { fPenPos = TPoint{X, Y}; }
  // From the pen position to the point, the point itself not drawn.
  void LineTo(int X, int Y);
  void Polyline(const std::vector<TPoint>& APoints);
  // Several polylines in one call (one recorded line "PolyPolyline <n>
  // pen #rrggbb w<width>"): ACounts gives the points of each. Horizontal
  // and vertical strokes of a solid copy pen are bands of the pen's width
  // centred on the line (flat ends), the end point left out.
  void PolyPolyline(const std::vector<TPoint>& APoints, const std::vector<int>& ACounts);
  // Frame in the pen, inside in the brush (right and bottom excluded).
  void Rectangle(const TRect& R);
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void DrawFocusRect(const TRect& R);
  // A closed polygon: inside (even-odd) in the brush, edges in the pen.
  void Polygon(const std::vector<TPoint>& APoints);
  // The ellipse inside the rectangle: inside in the brush, outline in the pen.
  void Ellipse(const TRect& R);
  // A rectangle with corners rounded by an ellipse of AW x AH.
  void RoundRect(const TRect& R, int AW, int AH);
  // Copies ASource's rectangle of ACanvas into the rectangle (scaled,
  // nearest pixel).
  void CopyRect(const TRect& ADest, TCanvas& ACanvas, const TRect& ASource);
  // Where drawing may reach, in the canvas's coordinates.
  TRect ClipRect() const { return fTarget->ClipRect(); }
  // Saves the target's origin, clip, colours and font (see TZvCanvas).
  int SaveDC() { return fTarget->SaveDC(); }
  bool RestoreDC(int ASaved) { return fTarget->RestoreDC(ASaved); }
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor AColor);

  int TextWidth(StringView AText) const;
  int TextHeight(StringView AText) const;
  TSize TextExtent(StringView AText) const;
  void TextOut(int X, int Y, StringView AText);
  // The text clipped to the rectangle, at (X, Y).
  void TextRect(const TRect& R, int X, int Y, StringView AText);
  // The system text call with DT_ flags: left, centre, right, top, vertical
  // centre, bottom, single line, word break, end ellipsis, the "&" prefix
  // (underlined character; DT_NOPREFIX draws it as it is) and DT_CALCRECT
  // (only measures: the rectangle's right and bottom set). Answers the
  // height of the text.
  int DrawText(StringView AText, TRect& R, uint32_t AFlags);
  // The bitmap at the point; pixels of its transparent colour stay as
  // they were when it is transparent.
  void Draw(int X, int Y, TBitmap& ABitmap);
  void StretchDraw(const TRect& R, TBitmap& ABitmap);

 private:
  void Record(const std::string& ALine);
  void Plot(int X, int Y, TColor AColor);
  // The raster line from the pen position to (X, Y), the end left out.
  void RasterLine(int X, int Y);
  // OnChange of the pen, the brush and the font: re-select.
  void PenChanged(TObject*);
  void BrushChanged(TObject*);
  void FontChanged(TObject*);
  TZvCanvas* fTarget;
  TPoint fPenPos;
};

enum TPixelFormat { pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

// What a picture holds: a graphic with a size that streams itself; OnChange
// runs when its size or contents are replaced.
class TGraphic : public TGraphicsObject {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  virtual void SaveToStream(TStream& AStream) const = 0;
  virtual void LoadFromStream(TStream& AStream) = 0;
  // A new graphic of the same class and contents; nullptr for a kind a
  // picture cannot hold.
  virtual TGraphic* NewCopy() const { return nullptr; }
  // Draws the graphic into the bitmap (sized to it); false when it cannot.
  virtual bool AssignToBitmap(TBitmap& ABitmap) const { return false; }
};

class TBitmap : public TGraphic {
 public:
  TBitmap() = default;
  TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }
  int Width() const override { return fWidth; }
  int Height() const override { return fHeight; }
  void SetSize(int AWidth, int AHeight);
  TPixelFormat PixelFormat() const { return fFormat; }
  void SetPixelFormat(TPixelFormat v) { fFormat = v; }
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool v) { fTransparent = v; }
  // The framework's pictures use clFuchsia, the default.
  TColor TransparentColor() const { return fTransparentColor; }
  void SetTransparentColor(TColor v) { fTransparentColor = v; }
  TTransparentMode TransparentMode() const { return fTransparentMode; }
  void SetTransparentMode(TTransparentMode v) { fTransparentMode = v; }
  TAlphaFormat AlphaFormat() const { return fAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat v) { fAlphaFormat = v; }
  // A bitmap resource (BMP or PNG bytes) of the module; EResNotFound when
  // the module has none of that name.
  void LoadFromResourceName(HINSTANCE AInstance, const UnicodeString& AName);
  bool Empty() const override { return fWidth == 0 || fHeight == 0; }
  // One row of 0x00RRGGBB (0xAARRGGBB for 32-bit) pixels.
  uint32_t* ScanLine(int Y);
  TColor Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, TColor AColor);
  // A canvas over the bitmap's pixels.
  TCanvas& Canvas();
  void Assign(TPersistent* Source) override;

  // BMP files (24-bit or 32-bit, bottom-up).
  void SaveToStream(TStream& AStream) const override;
  void LoadFromStream(TStream& AStream) override;
  TGraphic* NewCopy() const override;
  bool AssignToBitmap(TBitmap& ABitmap) const override;

 private:
  void Sync();
  // SetSize without telling.
  void Resize(int AWidth, int AHeight);
  int fWidth = 0, fHeight = 0;
  TPixelFormat fFormat = pf24bit;
  bool fTransparent = false;
  TColor fTransparentColor = clFuchsia;
  TTransparentMode fTransparentMode = tmAuto;
  TAlphaFormat fAlphaFormat = afIgnored;
  std::unique_ptr<TZvCanvas> fImage;
  std::unique_ptr<TCanvas> fCanvas;
};

// A colour of a bitmap resource and the colour it is shown in.
struct TColorMap {
  TColor From, To;
};
// The bits per pixel a picture's bytes declare (BMP or PNG); 0 for bytes
// of neither kind.
int ZvPictureBitsPerPixel(const TBytes& AData);
// A bitmap resource with its colour table mapped (each colour equal to a
// From becomes its To). Only a picture of at most 8 bits per pixel has a
// colour table: a deeper one loads unchanged. EResNotFound when the
// module has no resource of that name.
void ZvLoadMappedBitmap(TBitmap& ABitmap, HINSTANCE AInstance, const UnicodeString& AName, const TColorMap* AMap,
                        int ACount);

// An icon: 32-bit pixels (0xAARRGGBB) and a mask (true: transparent),
// behind a handle of its own while it holds an image. ICO files are read
// with BMP (32, 24 bit with the AND mask) and PNG entries (the largest
// entry is taken) and written as one 32-bit BMP entry.
struct TZvIconImage {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  std::vector<bool> Mask;
};
using HICON = const TZvIconImage*;

class TIcon : public TGraphic {
 public:
  TIcon() = default;
  int Width() const override { return fImage ? fImage->Width : 0; }
  int Height() const override { return fImage ? fImage->Height : 0; }
  bool Empty() const override { return !fImage; }
  // nullptr while empty.
  HICON Handle() const { return fImage.get(); }
  // Takes the image (nullptr empties the icon).
  void SetImage(std::unique_ptr<TZvIconImage> AImage);
  void ReleaseHandle() { SetImage(nullptr); }
  const TZvIconImage* Image() const { return fImage.get(); }
  void SaveToStream(TStream& AStream) const override;
  void LoadFromStream(TStream& AStream) override;
  TGraphic* NewCopy() const override;
  bool AssignToBitmap(TBitmap& ABitmap) const override;

 private:
  std::unique_ptr<TZvIconImage> fImage;
};

// Reads and writes one picture format.
struct TZvPictureFormat {
  UnicodeString Extension;  // "bmp", "png", "jpg"
  std::function<void(TStream&, TBitmap&)> Load;
  std::function<void(TStream&, const TBitmap&)> Save;
};

class TPicture : public TPersistent {
 public:
  TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  // The picture as a bitmap: a graphic of another kind is replaced by a
  // bitmap of its pixels.
  TBitmap& Bitmap();
  // The picture's graphic; nullptr while the picture is empty.
  TGraphic* Graphic() { return fOther ? fOther.get() : fBitmap.Empty() ? nullptr : &fBitmap; }
  // A copy of the graphic (nullptr empties the picture); a kind of graphic
  // the picture cannot hold (no NewCopy) is EInvalidGraphic.
  void SetGraphic(TGraphic* AValue);
  int Width() const { return fOther ? fOther->Width() : fBitmap.Width(); }
  int Height() const { return fOther ? fOther->Height() : fBitmap.Height(); }
  // Another picture's or a graphic's contents.
  void Assign(TPersistent* Source) override;
  // Runs whenever the graphic changes (assigned, loaded, resized).
  TNotifyEventMethod OnChange;
  // By the file's extension (ignoring case); EInvalidGraphic for an
  // unknown one or a file that cannot be read.
  void LoadFromFile(const UnicodeString& AFileName);
  void SaveToFile(const UnicodeString& AFileName);
  static void RegisterFileFormat(const TZvPictureFormat& AFormat);
  static const TZvPictureFormat* FindFormat(const UnicodeString& AExtension);
  // A graphic class for an extension: a file of it loads into a new graphic
  // of the class (the picture holds it) instead of a bitmap. The last
  // registration of an extension wins; unregistering a class brings back
  // what was there before it.
  static void RegisterFileFormat(const UnicodeString& AExtension, const UnicodeString& ADescription,
                                 const UnicodeString& AClassName, std::function<TGraphic*()> ANewGraphic);
  static void UnregisterFileFormatClass(const UnicodeString& AClassName);
  // The registered class's name and description; empty when none.
  static UnicodeString FileFormatClassName(const UnicodeString& AExtension);
  static UnicodeString FileFormatDescription(const UnicodeString& AExtension);

 private:
  void GraphicChanged(TObject*) { OnChange(this); }
  TBitmap fBitmap;
  // A graphic of a kind other than a bitmap.
  std::unique_ptr<TGraphic> fOther;
};

ZRL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);

class TChangeLink;

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TImageList() override;
  int Width() const { return fWidth; }
  int Height() const { return fHeight; }
  // Clears the list.
  void SetSize(int AWidth, int AHeight);
  int Count() const { return static_cast<int>(fImages.size()); }
  // Cuts the bitmap into images of the list's width (a strip gives one
  // image a width); the mask colour becomes transparent. The index of the
  // first image added.
  int AddMasked(TBitmap& ABitmap, TColor AMaskColor);
  // The image at AIndex becomes the bitmap's first image (masked pixels
  // of AMaskColor).
  void ReplaceMasked(int AIndex, TBitmap& ABitmap, TColor AMaskColor);
  void Clear();
  void Delete(int AIndex);
  // Enabled: the image with its transparent pixels left out; disabled:
  // grey (one grey level for every opaque pixel).
  void Draw(TCanvas& ACanvas, int X, int Y, int AIndex, bool AEnabled = true);
  void GetBitmap(int AIndex, TBitmap& ABitmap);
  // The image as an icon (its mask kept); an index out of range is
  // EInvalidOperation.
  void GetIcon(int AIndex, TIcon& AIcon);
  // The icon's pixels and mask as a new image; an icon of another size
  // than the list's is EInvalidOperation. The index of the new image.
  int AddIcon(TIcon* AIcon);
  void RegisterChanges(TChangeLink* ALink);
  void UnRegisterChanges(TChangeLink* ALink);
  // The list's stored form: "ZVIL", version 1 (2 bytes), 3 bytes no
  // reader uses, width and height (2 bytes each), the count (4), then per
  // image its 0x00RRGGBB pixels (4 bytes each) and a mask byte per pixel
  // (1: transparent). All numbers low byte first. A stream of another
  // form is EReadError; the list is replaced only by a whole reading.
  virtual void ReadData(TStream& AStream);
  virtual void WriteData(TStream& AStream);

 private:
  void Change();
  struct TImage {
    std::vector<uint32_t> Pixels;
    std::vector<bool> Mask;  // true: transparent
  };
  int fWidth = 16, fHeight = 16;
  std::vector<TImage> fImages;
  std::vector<TChangeLink*> fLinks;
};

// Told whenever its image list changes.
class TChangeLink {
 public:
  ~TChangeLink();
  TImageList* Sender = nullptr;
  TZvNotifyEvent OnChange;
};

// Colours of the platform's Graphics unit: the colour with its lightness
// (hue, lightness, saturation on the 0..240 scale) moved by ALuminance.
TColor GetShadowColor(TColor AColor, int ALuminance = -50);
TColor GetHighLightColor(TColor AColor, int ALuminance = 19);
// Fills the rectangle with a vertical gradient from AStart (top) to AEnd
// (bottom), recorded as "GradientV l,t,r,b #start #end".
void ZvGradientFillVertical(TCanvas& ACanvas, const TRect& ARect, TColor AStart, TColor AEnd);
// Whether any part of the logical rectangle lies inside the clip.
bool RectVisible(HDC DC, const TRect& ARect);
