#include "Canvas.h"
#include "PangoText.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {

uint32_t CanvasPixel(TColor AColor) {
  TColor c = ColorToRGB(AColor);
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

TColor CanvasColor(uint32_t APixel) {
  return RGB(static_cast<uint8_t>(APixel >> 16), static_cast<uint8_t>(APixel >> 8), static_cast<uint8_t>(APixel));
}

std::atomic<bool> gFontsUsed{false};

std::string CanvasHex6(TColor AColor) { return U8(IntToHex(static_cast<uint32_t>(AColor) & 0xFFFFFF, 6)); }

}  // namespace

TColor ColorToRGB(TColor AColor) {
  if (!IsSystemColor(AColor)) return AColor & 0xFFFFFF;
  // The platform's default palette of the system colours.
  static const TColor kPalette[31] = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
      0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
      0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800,
      0xF0F0F0};
  uint32_t index = static_cast<uint32_t>(AColor) & 0xFF;
  return index < 31 ? kPalette[index] : 0;
}

TZvCanvas::TZvCanvas(int AWidth, int AHeight, TColor ABackground)
    : fWidth(std::max(AWidth, 1)), fHeight(std::max(AHeight, 1)) {
  fSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, fWidth, fHeight);
  // Cairo answers a surface in an error state (no pixels) for sizes it
  // cannot make, such as a side above 32767; drawing would write through
  // its null data.
  if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(fSurface);
    throw EOutOfResources(u"Out of system resources");
  }
  fBrush = ABackground;
  FillRect(Rect(0, 0, fWidth, fHeight));
  fBrush = clWhite;
}

TZvCanvas::~TZvCanvas() { cairo_surface_destroy(fSurface); }

uint32_t* TZvCanvas::Row(int Y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(fSurface) +
                                     static_cast<size_t>(Y) * cairo_image_surface_get_stride(fSurface));
}

uint32_t* TZvCanvas::PixelRow(int Y) {
  if (Y < 0 || Y >= fHeight) return nullptr;
  cairo_surface_flush(fSurface);
  return Row(Y);
}

void TZvCanvas::MarkDirty() { cairo_surface_mark_dirty(fSurface); }

void TZvCanvas::FillRect(const TRect& ALogical) {
  cairo_surface_flush(fSurface);
  uint32_t px = CanvasPixel(fBrush);
  TRect ARect = Rect(ALogical.Left + fOrgX, ALogical.Top + fOrgY, ALogical.Right + fOrgX, ALogical.Bottom + fOrgY);
  int l = std::max(ARect.Left, 0), r = std::min(ARect.Right, fWidth);
  for (int y = std::max(ARect.Top, 0); y < std::min(ARect.Bottom, fHeight); ++y) std::fill(Row(y) + l, Row(y) + std::max(l, r), px);
  cairo_surface_mark_dirty(fSurface);
}

void TZvCanvas::SetPixel(int X, int Y, TColor AColor) {
  X += fOrgX, Y += fOrgY;
  if (X < 0 || Y < 0 || X >= fWidth || Y >= fHeight) return;
  cairo_surface_flush(fSurface);
  Row(Y)[X] = CanvasPixel(AColor);
  cairo_surface_mark_dirty(fSurface);
}

TColor TZvCanvas::GetPixel(int X, int Y) const {
  X += fOrgX, Y += fOrgY;
  if (X < 0 || Y < 0 || X >= fWidth || Y >= fHeight) return clNone;
  cairo_surface_flush(fSurface);
  return CanvasColor(Row(Y)[X] & 0xFFFFFF);
}

void TZvCanvas::Polyline(const std::vector<TPoint>& APoints) {
  for (size_t i = 1; i < APoints.size(); ++i) {
    // Bresenham, both end points drawn.
    int x0 = APoints[i - 1].X, y0 = APoints[i - 1].Y, x1 = APoints[i].X, y1 = APoints[i].Y;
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
  X += fOrgX, Y += fOrgY;
  if (X < 0 || Y < 0 || X >= fWidth || Y >= fHeight) return;
  cairo_surface_flush(fSurface);
  const uint32_t target = CanvasPixel(AColor) & 0xFFFFFF, fill = CanvasPixel(fBrush);
  auto inside = [&](int x, int y) {
    uint32_t p = Row(y)[x] & 0xFFFFFF;
    return AStyle == fsBorder ? p != target && p != fill : p == target && p != fill;
  };
  if (!inside(X, Y)) return;
  std::vector<TPoint> todo{{X, Y}};
  while (!todo.empty()) {
    TPoint p = todo.back();
    todo.pop_back();
    if (p.X < 0 || p.Y < 0 || p.X >= fWidth || p.Y >= fHeight || !inside(p.X, p.Y)) continue;
    Row(p.Y)[p.X] = fill;
    todo.push_back({p.X + 1, p.Y});
    todo.push_back({p.X - 1, p.Y});
    todo.push_back({p.X, p.Y + 1});
    todo.push_back({p.X, p.Y - 1});
  }
  cairo_surface_mark_dirty(fSurface);
}

TSize TZvCanvas::TextExtent(StringView AText) {
  gFontsUsed = true;
  cairo_t* cr = cairo_create(fSurface);
  cairo_select_font_face(cr, U8(fFont.Name).c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fFont.Height);
  cairo_text_extents_t te;
  cairo_text_extents(cr, U8(AText).c_str(), &te);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_destroy(cr);
  return TSize{static_cast<int>(te.x_advance + 0.5), static_cast<int>(fe.height + 0.5)};
}

void TZvCanvas::DrawTextAt(int X, int Y, StringView AText, TColor AColor) {
  gFontsUsed = true;
  TColor c = ColorToRGB(AColor);
  cairo_t* cr = cairo_create(fSurface);
  cairo_select_font_face(cr, U8(fFont.Name).c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, fFont.Height);
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_move_to(cr, X + fOrgX, Y + fOrgY + fe.ascent);
  cairo_show_text(cr, U8(AText).c_str());
  cairo_destroy(cr);
}

void TZvCanvas::TextOut(int X, int Y, StringView AText) { DrawTextAt(X, Y, AText, fFont.Color); }

int TZvCanvas::DrawText(StringView AText, TRect& ARect, uint32_t AFlags) {
  // Unless DT_NOPREFIX, "&" marks the accelerator and is not drawn ("&&"
  // draws one "&").
  UnicodeString shown;
  if (!(AFlags & DT_NOPREFIX) && AText.find(u'&') != StringView::npos) {
    shown.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
      if (AText[i] != u'&') {
        shown += AText[i];
      } else if (i + 1 < AText.size() && AText[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
    }
    AText = shown;
  }
  TSize size = TextExtent(AText);
  if (AFlags & DT_CALCRECT) {
    ARect.Right = ARect.Left + size.cx;
    ARect.Bottom = ARect.Top + size.cy;
    return size.cy;
  }
  int x = ARect.Left, y = ARect.Top;
  if (AFlags & DT_CENTER) x += (ARect.Width() - size.cx) / 2;
  else if (AFlags & DT_RIGHT) x = ARect.Right - size.cx;
  if (AFlags & DT_VCENTER) y += (ARect.Height() - size.cy) / 2;
  else if (AFlags & DT_BOTTOM) y = ARect.Bottom - size.cy;
  DrawTextAt(x, y, AText, fTextColor);
  return size.cy;
}

void ZvReleaseCanvasFonts() {
  // Pango's font maps hold cairo fonts; resetting cairo under them would
  // pull the fonts away from a live map.
  if (ZvLivePangoTextMetrics() > 0) return;
  if (!gFontsUsed.exchange(false)) return;
  cairo_debug_reset_static_data();
  FcFini();
}

// ---------------------------------------------------------------------------

void TZvRecordingCanvas::SetTextColor(TColor AColor) {
  Calls.push_back("SetTextColor #" + CanvasHex6(AColor));
  TZvCanvas::SetTextColor(AColor);
}

void TZvRecordingCanvas::FillRect(const TRect& R) {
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
  Calls.push_back("FloodFill " + std::to_string(X) + "," + std::to_string(Y) + " #" + CanvasHex6(ColorToRGB(BrushColor())));
  TZvCanvas::FloodFill(X, Y, AColor, AStyle);
}

TSize TZvRecordingCanvas::TextExtent(StringView AText) { return TSize{7 * static_cast<int>(AText.size()), 14}; }

void TZvRecordingCanvas::TextOut(int X, int Y, StringView AText) {
  Calls.push_back("TextOut " + std::to_string(X) + "," + std::to_string(Y) + " '" + U8(AText) +
                  "' #" + CanvasHex6(ColorToRGB(Font().Color)));
  TZvCanvas::TextOut(X, Y, AText);
}

int TZvRecordingCanvas::DrawText(StringView AText, TRect& ARect, uint32_t AFlags) {
  Calls.push_back("DrawText '" + U8(AText) + "' flags " + std::to_string(AFlags) + " #" +
                  CanvasHex6(ColorToRGB(TextColor())));
  return TZvCanvas::DrawText(AText, ARect, AFlags);
}
