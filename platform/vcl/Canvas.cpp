/*
 * Draws areas, lines and text on a cairo surface, either an image whose pixels it writes directly
 * or a vector surface that takes cairo operations. Callers give logical coordinates; the origin
 * and an optional mirror turn them into surface coordinates, in which the clip is kept. DrawText
 * has ZvLayoutText split and place the lines, and DrawTextAt then draws them one by one. Fonts
 * with equal data share one counted handle. The recording canvas notes a call as text and then
 * passes it to the base class.
 */
#include "Canvas.h"
#include "PangoText.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

namespace {

// System colours are resolved first. A TColor has red in its low byte while the pixel has blue
// there, so RGB(1, 2, 3), which is 0x030201, becomes the pixel 0x010203.
uint32_t CanvasPixel(TColor AColor) {
  TColor c = ColorToRGB(AColor);
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

TColor CanvasColor(uint32_t APixel) {
  return RGB(static_cast<uint8_t>(APixel >> 16), static_cast<uint8_t>(APixel >> 8), static_cast<uint8_t>(APixel));
}

// Set once text is about to be drawn and taken back by ZvReleaseCanvasFonts, which resets cairo
// and fontconfig only if it was set.
std::atomic<bool> gFontsUsed{false};

// The digits follow the TColor value, so blue comes first and pure red reads 0000FF.
std::string CanvasHex6(TColor AColor) { return U8(IntToHex(static_cast<uint32_t>(AColor) & 0xFFFFFF, 6)); }

}  // namespace

// ---------------------------------------------------------------------------
// Fonts and their shared handles

struct TZvFontResource {
  TZvFontData Data;
  // Counts the fonts whose fHandle points here; changed only under gFontHandlesLock.
  int Refs = 0;
};

namespace {

std::mutex gFontHandlesLock;
std::vector<TZvFontResource*>& FontHandles() {
  static auto* handles = new std::vector<TZvFontResource*>;  // outlives every font
  return *handles;
}

}  // namespace

int ZvFontHandleCount() {
  std::lock_guard<std::mutex> lock(gFontHandlesLock);
  return static_cast<int>(FontHandles().size());
}

TZvFontData& DefFontData() {
  static TZvFontData data;
  return data;
}

TFont::TFont() : fData(DefFontData()) {}
// The handle is not copied, as that reference would not be counted; the copy fetches its own at
// its first Handle call.
TFont::TFont(const TFont& AFont) : TGraphicsObject(AFont), fData(AFont.fData), fColor(AFont.fColor) {}
TFont::~TFont() { ReleaseHandle(); }

TFont& TFont::operator=(const TFont& AFont) {
  if (this != &AFont && !(*this == AFont)) SetData(AFont.fData, AFont.fColor);
  return *this;
}

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    if (f != this) {
      if (!(f->fData == fData)) ReleaseHandle();
      fData = f->fData;
      fColor = f->fColor;
    }
    // Unlike operator=, which does nothing for an equal font, Assign reports a change for every
    // font source, even for the font itself.
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TFont::SetData(const TZvFontData& AData, TColor AColor) {
  // The handle stands for the font data alone, so a change of colour keeps it.
  if (!(AData == fData)) ReleaseHandle();
  fData = AData;
  fColor = AColor;
  Changed();
}

namespace {

// The font data with one field replaced; false when it had that value.
template <class V>
bool ReplaceFontField(TZvFontData& AData, V TZvFontData::*AField, const V& AValue) {
  if (AData.*AField == AValue) return false;
  AData.*AField = AValue;
  return true;
}

}  // namespace

void TFont::SetName(const UnicodeString& AValue) {
  // The field is changed in a copy because SetData compares the new data with fData to decide
  // whether the handle must go. Editing fData in place would hide the difference and keep a handle
  // for the old data.
  TZvFontData d = fData;
  if (ReplaceFontField(d, &TZvFontData::Name, AValue)) SetData(d, fColor);
}
void TFont::SetHeight(int AValue) {
  TZvFontData d = fData;
  if (ReplaceFontField(d, &TZvFontData::Height, AValue)) SetData(d, fColor);
}
void TFont::SetStyle(TFontStyles AValue) {
  TZvFontData d = fData;
  if (ReplaceFontField(d, &TZvFontData::Style, AValue)) SetData(d, fColor);
}
void TFont::SetOrientation(int AValue) {
  TZvFontData d = fData;
  if (ReplaceFontField(d, &TZvFontData::Orientation, AValue)) SetData(d, fColor);
}

void TFont::SetColor(TColor AValue) {
  if (AValue == fColor) return;
  SetData(fData, AValue);
}

HFONT TFont::Handle() const {
  if (fHandle) return fHandle;
  std::lock_guard<std::mutex> lock(gFontHandlesLock);
  auto& handles = FontHandles();
  // Handles are shared by value: two fonts with equal data get the same pointer and Refs becomes
  // 2. The handle is made only when it is first asked for.
  auto it = std::find_if(handles.begin(), handles.end(), [&](const TZvFontResource* r) { return r->Data == fData; });
  TZvFontResource* r = it != handles.end() ? *it : handles.emplace_back(new TZvFontResource{fData, 0});
  ++r->Refs;
  fHandle = r;
  return r;
}

void TFont::ReleaseHandle() const {
  if (!fHandle) return;
  std::lock_guard<std::mutex> lock(gFontHandlesLock);
  auto* r = const_cast<TZvFontResource*>(fHandle);
  fHandle = nullptr;
  // The count, the removal and the delete share one lock with the search in Handle, so no other
  // thread can pick up the resource between its last release and its removal.
  if (--r->Refs > 0) return;
  auto& handles = FontHandles();
  handles.erase(std::find(handles.begin(), handles.end(), r));
  delete r;
}

TFont ZvFontOf(const TZvFont& AFont) {
  TFont f;
  f.SetName(AFont.Name);
  // TZvFont keeps the height as a positive number and TFont as a negative one, so 12 becomes -12.
  // ZvCanvasFont drops the sign, so a TFont of height 12 comes back from the round trip as -12.
  f.SetHeight(-AFont.Height);
  f.SetColor(AFont.Color);
  f.SetStyle(AFont.Style);
  f.SetOrientation(AFont.Orientation);
  return f;
}

TZvFont ZvCanvasFont(const TFont& AFont) {
  return TZvFont{AFont.Name(), AFont.Height() < 0 ? -AFont.Height() : AFont.Height(), AFont.Color(), AFont.Style(),
                 AFont.Orientation()};
}

namespace {

struct TPrefixed {
  UnicodeString Text;
  // Index into Text of the character to underline, -1 for none.
  int Underline = -1;
};

// The "&" prefix: "&&" is "&", "&X" marks X (the first one only).
TPrefixed StripPrefix(StringView AText, bool AHide) {
  // "&Save && E&xit" gives "Save & Exit" with Underline 0, since the second mark comes too late.
  // With AHide the signs are still removed, but nothing is marked.
  TPrefixed r;
  r.Text.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'&' && i + 1 < AText.size()) {
      ++i;
      if (AText[i] != u'&' && r.Underline < 0 && !AHide) r.Underline = static_cast<int>(r.Text.size());
    } else if (AText[i] == u'&') {
      continue;  // a lone "&" at the end marks nothing
    }
    r.Text.push_back(AText[i]);
  }
  return r;
}

UnicodeString ExpandTabs(const UnicodeString& AText) {
  UnicodeString r;
  for (char16_t c : AText) {
    if (c != u'\t') {
      r.push_back(c);
      continue;
    }
    // Fills up to the next multiple of 8 characters, with at least one blank: after "ab" a tab
    // adds 6, at column 8 it adds 8.
    do r.push_back(u' ');
    while (r.size() % 8 != 0);
  }
  return r;
}

// The longest front of the text that fits with "..." after it.
UnicodeString EndEllipsis(TZvTextMetrics& M, const TFont& F, UnicodeString AText, int AWidth) {
  while (!AText.empty() && M.TextWidth(F, AText + u"...") > AWidth) AText.pop_back();
  // When not even one character fits, the dots are returned alone, so the result can still be
  // wider than AWidth.
  return AText + u"...";
}

// A path shortened in its middle: the last part (after "\\" or "/")
// stays whole while it can.
UnicodeString PathEllipsis(TZvTextMetrics& M, const TFont& F, const UnicodeString& AText, int AWidth) {
  // "C:\docs\report.txt" splits into "C:\docs" and "\report.txt"; the first part loses characters
  // until something like "C:\d...\report.txt" fits. Without a separator, or with the only one at
  // the very front, the text is cut at its end instead.
  size_t sep = AText.find_last_of(u"\\/");
  if (sep == UnicodeString::npos || sep == 0) return EndEllipsis(M, F, AText, AWidth);
  UnicodeString head = AText.substr(0, sep), tail = AText.substr(sep);
  while (!head.empty() && M.TextWidth(F, head + u"..." + tail) > AWidth) head.pop_back();
  if (M.TextWidth(F, head + u"..." + tail) <= AWidth) return head + u"..." + tail;
  return EndEllipsis(M, F, u"..." + tail, AWidth);
}

}  // namespace

// Works in two passes. The first splits the text into lines and notes where each begins; the
// second expands tabs, shortens and measures them. The positions come last because vertical
// alignment needs the number of lines.
TZvTextLayout ZvLayoutText(const TFont& AFont, StringView AText, const TRect& R, uint32_t AFlags) {
  TZvTextMetrics& m = ZvTextMetrics();
  TZvTextLayout out;
  out.LineHeight = m.TextHeight(AFont);
  TPrefixed all = (AFlags & DT_NOPREFIX) ? TPrefixed{UnicodeString(AText), -1}
                                         : StripPrefix(AText, (AFlags & DT_HIDEPREFIX) != 0);
  const int width = R.Width();
  const bool single = (AFlags & DT_SINGLELINE) != 0;
  // Lines, each with the index of its first character in the whole text.
  std::vector<std::pair<UnicodeString, int>> lines;
  size_t start = 0;
  for (;;) {
    size_t end = single ? UnicodeString::npos : all.Text.find(u'\n', start);
    UnicodeString para = all.Text.substr(start, end == UnicodeString::npos ? UnicodeString::npos : end - start);
    // Takes the CR of a CR LF pair, which the search for the LF leaves at the end of the
    // paragraph.
    if (!para.empty() && para.back() == u'\r') para.pop_back();
    if (single)
      for (auto& c : para)
        if (c == u'\r' || c == u'\n') c = u' ';
    if ((AFlags & DT_WORDBREAK) && !single) {
      // Breaks at blanks; a word wider than the rectangle stands alone.
      size_t i = 0, lineStart = 0;
      UnicodeString line;
      // The <= gives an empty paragraph one pass and so one empty line. If seven characters fit,
      // "one two three" grows to "one two", finds "one two three" too wide, stores "one two" with
      // index 0 and goes on with "three" at index 8.
      while (i <= para.size()) {
        size_t j = para.find(u' ', i);
        if (j == UnicodeString::npos) j = para.size();
        UnicodeString word = para.substr(i, j - i);
        // Only the first word of a line is taken without a blank before it. Leading and double
        // blanks stay in the line, so a character's place in it still matches its place in the
        // whole text, which the underline needs.
        UnicodeString tryLine = line.empty() && i == lineStart ? word : line + u" " + word;
        // The first word of a line is not tested, otherwise a word that is too wide would push out
        // an empty line before it.
        if (i != lineStart && m.TextWidth(AFont, tryLine) > width) {
          lines.emplace_back(line, static_cast<int>(start + lineStart));
          lineStart = i;
          line = word;
        } else {
          line = tryLine;
        }
        i = j + 1;
      }
      lines.emplace_back(line, static_cast<int>(start + lineStart));
    } else {
      lines.emplace_back(para, static_cast<int>(start));
    }
    if (end == UnicodeString::npos) break;
    start = end + 1;
  }
  int maxw = 0;
  for (auto& [text, first] : lines) {
    TZvTextLine l;
    l.Text = (AFlags & DT_EXPANDTABS) ? ExpandTabs(text) : text;
    // Turns the index in the whole text into one in the line: "ab\n&cd" has Underline 3, and the
    // second line starts at 3, so its own index is 0. A line with expanded tabs drops the mark,
    // since its characters have moved.
    if (all.Underline >= first && all.Underline < first + static_cast<int>(text.size()) &&
        !(AFlags & DT_EXPANDTABS && text.find(u'\t') != UnicodeString::npos))
      l.Underline = all.Underline - first;
    l.Width = m.TextWidth(AFont, l.Text);
    if ((AFlags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) && l.Width > width) {
      l.Text = (AFlags & DT_PATH_ELLIPSIS) ? PathEllipsis(m, AFont, l.Text, width) : EndEllipsis(m, AFont, l.Text, width);
      // After an end ellipsis the last three characters are the dots. In "abc..." a mark at index
      // 2 stays and one at 3 or beyond is dropped.
      if (l.Underline >= static_cast<int>(l.Text.size()) - 3) l.Underline = -1;
      l.Width = m.TextWidth(AFont, l.Text);
    }
    maxw = std::max(maxw, l.Width);
    out.Lines.push_back(std::move(l));
  }
  int height = out.LineHeight * static_cast<int>(out.Lines.size());
  // The bounds start at the rectangle's corner whatever the alignment, so they tell the size of
  // the text and not where its lines stand.
  out.Bounds = Rect(R.Left, R.Top, R.Left + maxw, R.Top + height);
  int y = R.Top;
  // Text taller than the rectangle begins above it: three lines of 10 in a height of 20 start 5
  // above the top.
  if (AFlags & DT_VCENTER) y = R.Top + (R.Height() - height) / 2;
  else if (AFlags & DT_BOTTOM) y = R.Bottom - height;
  for (auto& l : out.Lines) {
    l.X = R.Left;
    if (AFlags & DT_CENTER) l.X = R.Left + (width - l.Width) / 2;
    else if (AFlags & DT_RIGHT) l.X = R.Right - l.Width;
    l.Y = y;
    y += out.LineHeight;
  }
  return out;
}

TColor ColorToRGB(TColor AColor) {
  if (!IsSystemColor(AColor)) return AColor & 0xFFFFFF;
  // The platform's default palette of the system colours.
  static const TColor kPalette[31] = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
      0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
      0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800,
      0xF0F0F0};
  // The low byte of a system colour is its index; an index past the palette gives black.
  uint32_t index = static_cast<uint32_t>(AColor) & 0xFF;
  return index < 31 ? kPalette[index] : 0;
}

TZvCanvas::TZvCanvas(int AWidth, int AHeight, TColor ABackground)
    : fWidth(std::max(AWidth, 1)), fHeight(std::max(AHeight, 1)), fClip(Rect(0, 0, fWidth, fHeight)) {
  fSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, fWidth, fHeight);
  // Cairo answers a surface in an error state (no pixels) for sizes it
  // cannot make, such as a side above 32767; drawing would write through
  // its null data.
  if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(fSurface);
    throw EOutOfResources(u"Out of system resources");
  }
  // FillRect paints with the brush, so the brush is the background for this one call and white
  // afterwards.
  fBrush = ABackground;
  FillRect(Rect(0, 0, fWidth, fHeight));
  fBrush = clWhite;
}

TZvCanvas::TZvCanvas(cairo_surface_t* AVectorSurface, int AWidth, int AHeight)
    : fWidth(std::max(AWidth, 1)), fHeight(std::max(AHeight, 1)), fSurface(AVectorSurface), fVector(true),
      fClip(Rect(0, 0, fWidth, fHeight)) {
  // The canvas owns the surface from here on. A constructor that throws does not run the
  // destructor, so the surface is given back here.
  if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(fSurface);
    throw EOutOfResources(u"Out of system resources");
  }
}

namespace {
cairo_surface_t* NewPageRecording(int AWidth, int AHeight) {
  // Bounded by the page: what is drawn beside it is not kept, as on paper.
  cairo_rectangle_t page{0, 0, double(std::max(AWidth, 1)), double(std::max(AHeight, 1))};
  return cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &page);
}
}  // namespace

TZvVectorCanvas::TZvVectorCanvas(int AWidth, int AHeight)
    : TZvCanvas(NewPageRecording(AWidth, AHeight), AWidth, AHeight) {}

cairo_t* TZvCanvas::BeginVector(TColor AColor) const {
  cairo_t* cr = cairo_create(fSurface);
  // The clip is in surface coordinates and must be set before the transforms. Cairo applies the
  // last transform first: with origin 10 and mirror sum 100, logical 5 becomes 15 and then 85.
  // With clNone the source colour is left as cairo sets it, and the caller destroys the context.
  cairo_rectangle(cr, fClip.Left, fClip.Top, fClip.Width(), fClip.Height());
  cairo_clip(cr);
  if (fMirrored) {
    cairo_translate(cr, fMirrorSum, 0);
    cairo_scale(cr, -1, 1);
  }
  cairo_translate(cr, fOrgX, fOrgY);
  if (AColor != clNone) {
    TColor c = ColorToRGB(AColor);
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  }
  return cr;
}

struct TZvCanvas::TSaved {
  int OrgX, OrgY;
  bool Mirrored;
  int MirrorSum;
  TRect Clip;
  TColor Pen, Brush, TextColor;
  TZvFont Font;
};

TZvCanvas::~TZvCanvas() {
  delete fSaved;
  cairo_surface_destroy(fSurface);
}

void TZvCanvas::SetSurfaceClip(const TRect& ARect) {
  // The raster drawing methods test only against fClip before they write to memory, so it must not
  // reach outside the surface. A reversed rectangle shrinks to an empty one.
  fClip = Rect(std::max(ARect.Left, 0), std::max(ARect.Top, 0), std::min(ARect.Right, fWidth),
               std::min(ARect.Bottom, fHeight));
  if (fClip.Right < fClip.Left) fClip.Right = fClip.Left;
  if (fClip.Bottom < fClip.Top) fClip.Bottom = fClip.Top;
}

TRect TZvCanvas::ClipRect() const {
  // The inverse of SurfaceRect. Mirroring swaps left and right: with sum 100 and origin 0, the
  // surface columns 10 to 30 are the logical columns 70 to 90.
  if (fMirrored)
    return Rect(fMirrorSum - fClip.Right - fOrgX, fClip.Top - fOrgY, fMirrorSum - fClip.Left - fOrgX,
                fClip.Bottom - fOrgY);
  return Rect(fClip.Left - fOrgX, fClip.Top - fOrgY, fClip.Right - fOrgX, fClip.Bottom - fOrgY);
}

TRect TZvCanvas::SurfaceRect(const TRect& R) const {
  if (fMirrored) return Rect(SurfaceEdge(R.Right), R.Top + fOrgY, SurfaceEdge(R.Left), R.Bottom + fOrgY);
  return Rect(R.Left + fOrgX, R.Top + fOrgY, R.Right + fOrgX, R.Bottom + fOrgY);
}

void TZvCanvas::IntersectClipRect(const TRect& ALogical) {
  const TRect R = SurfaceRect(ALogical);
  SetSurfaceClip(Rect(std::max(fClip.Left, R.Left), std::max(fClip.Top, R.Top), std::min(fClip.Right, R.Right),
                      std::min(fClip.Bottom, R.Bottom)));
}

void TZvCanvas::SetMirror(int ALeft, int ARight) {
  // Given in the logical coordinates of the moment (a mirror inside a
  // mirror is placed where the outer one puts its columns).
  const TRect s = SurfaceRect(Rect(ALeft, 0, ARight, 0));
  // The sum of the two surface edges is all the mirror needs, since an edge x goes to the sum
  // minus x. For 20 and 80 the sum is 100, and the two edges change places.
  fMirrorSum = s.Left + s.Right;
  fMirrored = true;
}

TRect TZvCanvas::MirroredRect(const TRect& R) const {
  if (!fMirrored) return R;
  // Only the origin is taken off again, so the result is where the block stands for a canvas whose
  // mirror has been reset.
  const TRect s = SurfaceRect(R);
  return Rect(s.Left - fOrgX, R.Top, s.Right - fOrgX, R.Bottom);
}

int TZvCanvas::SaveDC() {
  if (!fSaved) fSaved = new std::vector<TSaved>;
  fSaved->push_back(TSaved{fOrgX, fOrgY, fMirrored, fMirrorSum, fClip, fPen, fBrush, fTextColor, fFont});
  return static_cast<int>(fSaved->size());
}

bool TZvCanvas::RestoreDC(int ASaved) {
  if (!fSaved || fSaved->empty()) return false;
  // Any negative value means the latest state; otherwise the number is the level that SaveDC
  // returned, counted from 1. With three states saved, RestoreDC(2) brings back the second and
  // leaves one.
  size_t n = ASaved < 0 ? fSaved->size() : static_cast<size_t>(ASaved);
  if (n < 1 || n > fSaved->size()) return false;
  const TSaved& s = (*fSaved)[n - 1];
  fOrgX = s.OrgX, fOrgY = s.OrgY, fMirrored = s.Mirrored, fMirrorSum = s.MirrorSum, fClip = s.Clip, fPen = s.Pen, fBrush = s.Brush, fTextColor = s.TextColor;
  fFont = s.Font;
  // Comes last because s refers to an element that this removes.
  fSaved->resize(n - 1);
  return true;
}

uint32_t* TZvCanvas::Row(int Y) const {
  // The stride is in bytes and may be larger than the width needs. Nothing is checked here:
  // callers keep Y in range, flush the surface before touching pixels and mark it dirty after
  // writing.
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(fSurface) +
                                     static_cast<size_t>(Y) * cairo_image_surface_get_stride(fSurface));
}

uint32_t* TZvCanvas::PixelRow(int Y) {
  // Null for a vector canvas or a row outside the image. Whoever writes through the pointer has to
  // call MarkDirty afterwards, or cairo may go on using what it had cached.
  if (fVector || Y < 0 || Y >= fHeight) return nullptr;
  cairo_surface_flush(fSurface);
  return Row(Y);
}

void TZvCanvas::MarkDirty() {
  if (!fVector) cairo_surface_mark_dirty(fSurface);
}

void TZvCanvas::FillRectF(double ALeft, double ATop, double ARight, double ABottom) {
  if (!fVector) {
    // An image takes whole pixels only, and halves round away from zero: 2.5 becomes 3. An area
    // from 0.6 to 1.4 therefore vanishes on an image, while a vector surface keeps it.
    FillRect(Rect(static_cast<int>(std::lround(ALeft)), static_cast<int>(std::lround(ATop)),
                  static_cast<int>(std::lround(ARight)), static_cast<int>(std::lround(ABottom))));
    return;
  }
  if (ARight <= ALeft || ABottom <= ATop) return;
  cairo_t* cr = BeginVector(fBrush);
  cairo_rectangle(cr, ALeft, ATop, ARight - ALeft, ABottom - ATop);
  cairo_fill(cr);
  cairo_destroy(cr);
}

void TZvCanvas::FillRect(const TRect& ALogical) {
  if (fVector) {
    if (ALogical.Right <= ALogical.Left || ALogical.Bottom <= ALogical.Top) return;
    cairo_t* cr = BeginVector(fBrush);
    cairo_rectangle(cr, ALogical.Left, ALogical.Top, ALogical.Width(), ALogical.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    return;
  }
  cairo_surface_flush(fSurface);
  uint32_t px = CanvasPixel(fBrush);
  const TRect ARect = SurfaceRect(ALogical);
  // For a rectangle beside the clip r ends up left of l; max(l, r) below then gives an empty
  // range, as std::fill cannot take a reversed one.
  int l = std::max(ARect.Left, fClip.Left), r = std::min(ARect.Right, fClip.Right);
  for (int y = std::max(ARect.Top, fClip.Top); y < std::min(ARect.Bottom, fClip.Bottom); ++y)
    std::fill(Row(y) + l, Row(y) + std::max(l, r), px);
  cairo_surface_mark_dirty(fSurface);
}

void TZvCanvas::SetPixel(int ALogicalX, int ALogicalY, TColor AColor) {
  const int X = SurfacePixel(ALogicalX), Y = ALogicalY + fOrgY;
  // The clip test needs surface coordinates, while the vector branch draws with the logical ones
  // because BeginVector applies the origin and mirror itself.
  if (X < fClip.Left || Y < fClip.Top || X >= fClip.Right || Y >= fClip.Bottom) return;
  if (fVector) {
    cairo_t* cr = BeginVector(AColor);
    cairo_rectangle(cr, ALogicalX, ALogicalY, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    return;
  }
  cairo_surface_flush(fSurface);
  Row(Y)[X] = CanvasPixel(AColor);
  cairo_surface_mark_dirty(fSurface);
}

TColor TZvCanvas::GetPixel(int X, int Y) const {
  X = SurfacePixel(X), Y += fOrgY;
  // Tested against the whole canvas and not the clip, so pixels outside the clip can be read too.
  if (fVector || X < 0 || Y < 0 || X >= fWidth || Y >= fHeight) return clNone;
  cairo_surface_flush(fSurface);
  return CanvasColor(Row(Y)[X] & 0xFFFFFF);
}

void TZvCanvas::Polyline(const std::vector<TPoint>& APoints) {
  if (fVector) {
    if (APoints.empty()) return;
    // Through the pixels' centres with square ends: both end points drawn,
    // as the raster line draws them.
    cairo_t* cr = BeginVector(fPen);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr, APoints[0].X + 0.5, APoints[0].Y + 0.5);
    for (size_t i = 1; i < APoints.size(); ++i) cairo_line_to(cr, APoints[i].X + 0.5, APoints[i].Y + 0.5);
    if (APoints.size() == 1) cairo_line_to(cr, APoints[0].X + 0.5, APoints[0].Y + 0.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return;
  }
  for (size_t i = 1; i < APoints.size(); ++i) {
    // Bresenham, both end points drawn.
    int x0 = APoints[i - 1].X, y0 = APoints[i - 1].Y, x1 = APoints[i].X, y1 = APoints[i].Y;
    // dy is kept negative, so err holds both distances at once. From (0,0) to (3,1), dx is 3, dy
    // is -1 and err starts at 2; the points drawn are (0,0), (1,0), (2,1) and (3,1).
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      SetPixel(x0, y0, fPen);
      if (x0 == x1 && y0 == y1) break;
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
}

void TZvCanvas::FloodFill(int X, int Y, TColor AColor, TFillStyle AStyle) {
  X = SurfacePixel(X), Y += fOrgY;
  if (fVector || X < fClip.Left || Y < fClip.Top || X >= fClip.Right || Y >= fClip.Bottom) return;
  cairo_surface_flush(fSurface);
  const uint32_t target = CanvasPixel(AColor) & 0xFFFFFF, fill = CanvasPixel(fBrush);
  auto inside = [&](int x, int y) {
    uint32_t p = Row(y)[x] & 0xFFFFFF;
    // fsBorder spreads until it meets the target colour, the other style spreads over that colour
    // only. The test against fill keeps painted pixels from being visited again and so ends the
    // loop; a start point that already has the fill colour changes nothing.
    return AStyle == fsBorder ? p != target && p != fill : p == target && p != fill;
  };
  if (!inside(X, Y)) return;
  std::vector<TPoint> todo{{X, Y}};
  while (!todo.empty()) {
    TPoint p = todo.back();
    todo.pop_back();
    // The clip test must stand before inside, which reads the pixel without a range check.
    // Neighbours are pushed unchecked and sorted out here.
    if (p.X < fClip.Left || p.Y < fClip.Top || p.X >= fClip.Right || p.Y >= fClip.Bottom || !inside(p.X, p.Y))
      continue;
    Row(p.Y)[p.X] = fill;
    todo.push_back({p.X + 1, p.Y});
    todo.push_back({p.X - 1, p.Y});
    todo.push_back({p.X, p.Y + 1});
    todo.push_back({p.X, p.Y - 1});
  }
  cairo_surface_mark_dirty(fSurface);
}

TSize TZvCanvas::TextExtent(StringView AText) {
  TFont f = ZvFontOf(fFont);
  return TSize{ZvTextMetrics().TextWidth(f, AText), ZvTextMetrics().TextHeight(f)};
}

void TZvCanvas::DrawTextAt(int ALogicalX, int ALogicalY, StringView AText, TColor AColor, const TRect* AClip) {
  TRect clip = fClip;
  if (AClip) {
    const TRect c = SurfaceRect(*AClip);
    clip.Left = std::max(clip.Left, c.Left), clip.Top = std::max(clip.Top, c.Top);
    clip.Right = std::min(clip.Right, c.Right), clip.Bottom = std::min(clip.Bottom, c.Bottom);
  }
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top || AText.empty()) return;
  TFont f = ZvFontOf(fFont);
  // Mirrored, the line's box is: its right end at the mirrored point (a
  // turned line keeps its point).
  int X = SurfaceEdge(ALogicalX);
  const int Y = ALogicalY + fOrgY;
  // With mirror sum 100 and origin 0, a line of width 30 at logical 10 has its edge at 90 and is
  // drawn from 60 to 90, its letters still readable.
  if (fMirrored && f.Orientation() == 0) {
    const int w = ZvTextMetrics().TextWidth(f, AText);
    if (X <= clip.Left) return;
    X -= w;
  }
  // A line wholly outside the clip is not shaped at all (a turned line
  // may reach anywhere).
  if (f.Orientation() == 0 && (X >= clip.Right || Y >= clip.Bottom || Y + ZvTextMetrics().TextHeight(f) <= clip.Top))
    return;
  gFontsUsed = true;
  // The caller's colour replaces the font's: TextOut passes the font colour, DrawText the text
  // colour.
  f.SetColor(AColor);
  if (ZvDrawPangoText(fSurface, f, AText, X, Y, clip)) return;
  // Without the pinned fonts: cairo's own text.
  TColor c = ColorToRGB(AColor);
  cairo_t* cr = cairo_create(fSurface);
  cairo_rectangle(cr, clip.Left, clip.Top, clip.Width(), clip.Height());
  cairo_clip(cr);
  cairo_select_font_face(cr, U8(fFont.Name).c_str(), fFont.Style.Contains(fsItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         fFont.Style.Contains(fsBold) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fFont.Height);
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  // Cairo places text by its baseline while Y is the top of the line, hence the ascent.
  cairo_move_to(cr, X, Y + fe.ascent);
  cairo_show_text(cr, U8(AText).c_str());
  cairo_destroy(cr);
}

void TZvCanvas::TextOut(int X, int Y, StringView AText) { DrawTextAt(X, Y, AText, fFont.Color); }

int TZvCanvas::DrawText(StringView AText, TRect& ARect, uint32_t AFlags) {
  TZvTextLayout layout = ZvLayoutText(ZvFontOf(fFont), AText, ARect, AFlags);
  int height = layout.Bounds.Height();
  // Only measures: the right and bottom edges are set to fit the text, the left and top stay, and
  // nothing is drawn.
  if (AFlags & DT_CALCRECT) {
    ARect.Right = layout.Bounds.Right;
    ARect.Bottom = layout.Bounds.Bottom;
    return height;
  }
  const TRect* clip = (AFlags & DT_NOCLIP) ? nullptr : &ARect;
  for (const TZvTextLine& l : layout.Lines) {
    DrawTextAt(l.X, l.Y, l.Text, fTextColor, clip);
    if (l.Underline < 0) continue;
    TFont f = ZvFontOf(fFont);
    int ux = l.X + ZvTextMetrics().TextWidth(f, StringView(l.Text).substr(0, static_cast<size_t>(l.Underline)));
    int uw = ZvTextMetrics().TextWidth(f, StringView(l.Text).substr(static_cast<size_t>(l.Underline), 1));
    // The underline is a filled rectangle one pixel high, so the brush takes the text colour and
    // is put back afterwards.
    TColor brush = fBrush;
    fBrush = fTextColor;
    TRect u = Rect(ux, l.Y + ZvUnderlineOffset(layout.LineHeight), ux + uw, l.Y + ZvUnderlineOffset(layout.LineHeight) + 1);
    // An underline at or below the clip's bottom gets no height, and FillRect then paints nothing.
    if (clip) u = Rect(std::max(u.Left, clip->Left), u.Top, std::min(u.Right, clip->Right), u.Top < clip->Bottom ? u.Bottom : u.Top);
    // The qualified call goes past an override, so a recording canvas does not list the underline
    // as a FillRect of its own.
    TZvCanvas::FillRect(u);
    fBrush = brush;
  }
  return height;
}

int ZvUnderlineOffset(int ALineHeight) { return std::max(ALineHeight - 2, 0); }

void ZvReleaseCanvasFonts() {
  // Pango's font maps hold cairo fonts and fontconfig caches even after
  // they are given back; resetting cairo or fontconfig under them would
  // pull the fonts away from them. What stays is reachable, not lost.
  if (ZvReleasePangoDrawing()) return;
  if (ZvLivePangoTextMetrics() > 0) return;
  // Stands last because exchange clears the flag: when one of the returns above is taken the flag
  // survives, and a later call can still do the reset.
  if (!gFontsUsed.exchange(false)) return;
  cairo_debug_reset_static_data();
  FcFini();
}

TZvUprightBlock::TZvUprightBlock(TZvCanvas* ACanvas, const TRect& ABlock) : Where(ABlock), fCanvas(ACanvas) {
  // Without a mirror nothing is saved. SaveDC counts from 1, so 0 in fSaved can tell the
  // destructor that there is nothing to restore.
  if (!ACanvas || !ACanvas->Mirrored()) return;
  // Has to be worked out while the mirror is still set; after the reset, drawing at Where lands on
  // the same surface columns.
  Where = ACanvas->MirroredRect(ABlock);
  fSaved = ACanvas->SaveDC();
  ACanvas->ResetMirror();
}

TZvUprightBlock::~TZvUprightBlock() {
  if (fSaved) fCanvas->RestoreDC(fSaved);
}

// ---------------------------------------------------------------------------

void TZvRecordingCanvas::SetTextColor(TColor AColor) {
  // The value is noted unresolved, so a system colour shows its index here, while FillRect notes
  // the palette colour.
  Calls.push_back("SetTextColor #" + CanvasHex6(AColor));
  TZvCanvas::SetTextColor(AColor);
}

void TZvRecordingCanvas::SetMirror(int ALeft, int ARight) {
  Calls.push_back("Mirror " + std::to_string(ALeft) + "," + std::to_string(ARight));
  TZvCanvas::SetMirror(ALeft, ARight);
}

void TZvRecordingCanvas::FillRect(const TRect& R) {
  // Notes the logical rectangle, before origin, mirror and clip, so a fill that is clipped away
  // entirely is listed too.
  Calls.push_back("FillRect " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
                  "," + std::to_string(R.Bottom) + " #" + CanvasHex6(ColorToRGB(BrushColor())));
  TZvCanvas::FillRect(R);
}

void TZvRecordingCanvas::Polyline(const std::vector<TPoint>& APoints) {
  std::string s = "Polyline";
  for (const TPoint& p : APoints) s += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
  Calls.push_back(s + " #" + CanvasHex6(ColorToRGB(PenColor())));
  TZvCanvas::Polyline(APoints);
}

void TZvRecordingCanvas::FloodFill(int X, int Y, TColor AColor, TFillStyle AStyle) {
  // The colour noted is the brush that fills, not AColor, which only steers the spread.
  Calls.push_back("FloodFill " + std::to_string(X) + "," + std::to_string(Y) + " #" + CanvasHex6(ColorToRGB(BrushColor())));
  TZvCanvas::FloodFill(X, Y, AColor, AStyle);
}

void TZvRecordingCanvas::TextOut(int X, int Y, StringView AText) {
  Calls.push_back("TextOut " + std::to_string(X) + "," + std::to_string(Y) + " '" + U8(AText) +
                  "' #" + CanvasHex6(ColorToRGB(Font().Color)));
  TZvCanvas::TextOut(X, Y, AText);
}

int TZvRecordingCanvas::DrawText(StringView AText, TRect& ARect, uint32_t AFlags) {
  // Notes the text as given, with its "&" signs, and the flags in decimal. Calls that only measure
  // are listed as well.
  Calls.push_back("DrawText '" + U8(AText) + "' flags " + std::to_string(AFlags) + " #" +
                  CanvasHex6(ColorToRGB(TextColor())));
  return TZvCanvas::DrawText(AText, ARect, AFlags);
}
