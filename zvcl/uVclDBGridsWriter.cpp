// The cell text writer with the off-screen bitmap all grids share, the
// indicator image collection, the removal of one pending message, the
// title text rectangle and the sort-marker painter.
#include <algorithm>
#include <cmath>

#include "ImgList.h"
#include "VclGraphics.h"
#include "WinApi.h"
#include "ZvResources.h"
#include "uVclDBGrids.h"

// The indicator pictures compiled into the library (zvcl/resources).
const TZvResource* ZVclResourceTable(size_t& ACount);

namespace {

// One instance serves all grids. The bitmap and the images have separate counters, because they
// are set up and released by different pairs of calls.
struct TWriterState {
  std::unique_ptr<TBitmap> Bitmap;
  int BitmapUsers = 0;
  std::unique_ptr<TImageCollection> Indicators;
  int UnitStarts = 0;
  TZvNearestColorFunc Nearest;
  TZvIndicatorImageSource Source;
};

// The state is created at first use, so callers in other units do not depend on the order in which
// static objects are set up.
TWriterState& Writer() {
  static TWriterState s;
  return s;
}

// An indicator picture: a PNG among the module's raw-data resources, on
// the transparent colour; false when the module has none of that name.
bool DefaultIndicatorSource(const UnicodeString& AName, TBitmap& AImage) {
  if (!FindResourceW(HInstance(), AName, RT_RCDATA)) return false;
  const TBytes data = ZvLoadResource(HInstance(), AName, RT_RCDATA);
  TMemoryStream s;
  s.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  // Writing left the position at the end; the reader has to start at the first byte.
  s.SetPosition(0);
  TPicture::FindFormat(u"png")->Load(s, AImage);
  return true;
}

const char16_t* const kIndicatorNames[] = {u"DBGARROW", u"DBEDIT", u"DBINSERT", u"DBMULTIDOT", u"DBMULTIARROW"};

}  // namespace

void UsesBitmap() {
  if (Writer().BitmapUsers == 0) Writer().Bitmap = std::make_unique<TBitmap>();
  ++Writer().BitmapUsers;
}

// Pairs with UsesBitmap; the bitmap is freed with its last user, and a surplus call does nothing.
void ReleaseBitmap() {
  if (Writer().BitmapUsers <= 0) return;
  if (--Writer().BitmapUsers == 0) Writer().Bitmap.reset();
}

TBitmap* ZvGridDrawBitmap() { return Writer().Bitmap.get(); }

void ZvSetNearestColorFunc(TZvNearestColorFunc AFunc) { Writer().Nearest = std::move(AFunc); }

// Takes one of two ways. When the brush colour can be shown as it is, or no colour function is
// set, the text goes straight to the canvas. Otherwise the cell is built in a bitmap and copied
// over.
void WriteText(TCanvas& ACanvas, TRect ARect, int DX, int DY, const UnicodeString& Text, TAlignment Alignment,
               bool ARightToLeft, int RightLimit) {
  const TColor rgb = ColorToRGB(ACanvas.Brush.Color());
  const TColor nearest = Writer().Nearest ? Writer().Nearest(ACanvas, rgb) : rgb;
  // A mirrored canvas right-anchors what is drawn left-anchored: a text that
  // keeps its alignment when the grid runs right to left takes the other
  // side, so it shows where it would; a text copied as a picture keeps its
  // pixels, so there the right-to-left one takes the other side.
  auto otherSide = [](TAlignment A) {
    return A == taLeftJustify ? taRightJustify : A == taRightJustify ? taLeftJustify : A;
  };
  const bool mirrored = ACanvas.Target() && ACanvas.Target()->Mirrored();
  if (nearest == rgb) {
    if (mirrored && !ARightToLeft) Alignment = otherSide(Alignment);
    ACanvas.FillRect(ARect);
    const int right = ARect.Right - DX;
    const int w = ACanvas.TextWidth(Text);
    int left;
    switch (Alignment) {
      // In a cell from 0 to 100 with DX = 5, a text 30 wide starts at 95 - 30 - 3 = 62. Centred it
      // starts at 47 - 15 = 32, and on the left at 5.
      case taRightJustify: left = right - w - 3; break;
      case taCenter: left = ARect.Left + (right - ARect.Left) / 2 - w / 2; break;
      default: left = ARect.Left + DX; break;
    }
    TRect clip = ARect;
    clip.Right = std::min(clip.Right, RightLimit);
    ACanvas.TextRect(clip, left, ARect.Top + DY, Text);
    return;
  }
  TBitmap* bmp = Writer().Bitmap.get();
  std::unique_ptr<TBitmap> own;
  // Without a registered user there is no shared bitmap, so a private one serves this single call.
  if (!bmp) {
    own = std::make_unique<TBitmap>();
    bmp = own.get();
  }
  const int w = ARect.Width(), h = ARect.Height();
  // The bitmap only grows, so cells of changing sizes do not make it allocate again each time.
  if (bmp->Width() < w || bmp->Height() < h) bmp->SetSize(std::max(bmp->Width(), w), std::max(bmp->Height(), h));
  TRect textRect = Rect(DX, DY, w - 1 - DX, h - 1);
  const TRect copyRect = Rect(0, 0, w, h);
  TCanvas& bc = bmp->Canvas();
  bc.Font.Assign(&ACanvas.Font);
  bc.Font.SetColor(ACanvas.Font.Color());
  bc.Brush.Assign(&ACanvas.Brush);
  bc.Brush.SetStyle(bsSolid);
  bc.FillRect(copyRect);
  bc.Brush.SetStyle(bsClear);
  uint32_t flags = DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;
  if (mirrored && ARightToLeft) Alignment = otherSide(Alignment);
  if (Alignment == taRightJustify) flags |= DT_RIGHT;
  if (Alignment == taCenter) flags |= DT_CENTER;
  if (ARightToLeft) flags |= DT_RTLREADING;
  bc.DrawText(Text, textRect, flags);
  bc.Brush.SetStyle(bsSolid);
  ACanvas.CopyRect(ARect, bc, copyRect);
}

void KillMessage(HWND Wnd, UINT Msg) {
  MSG m;
  // PeekMessage hands out WM_QUIT whatever the filter says. It is posted again, or the application
  // would miss its request to end.
  if (PeekMessageW(m, Wnd, Msg, Msg, PM_REMOVE) && m.message == WM_QUIT)
    PostQuitMessage(static_cast<int>(m.wParam));
}

void ZvSetIndicatorImageSource(TZvIndicatorImageSource ASource) { Writer().Source = std::move(ASource); }

void InitImageCollection() {
  // Built once: an image source set later has no effect until ZvVclDBGridsDone has released the
  // collection.
  if (Writer().Indicators) return;
  auto c = std::make_unique<TImageCollection>(nullptr);
  const TZvIndicatorImageSource& source = Writer().Source ? Writer().Source : TZvIndicatorImageSource(DefaultIndicatorSource);
  for (const char16_t* name : kIndicatorNames) {
    std::vector<std::unique_ptr<TBitmap>> variants;
    for (const char16_t* suffix : {u"", u"_20X"}) {
      auto b = std::make_unique<TBitmap>();
      if (source(UnicodeString(name) + suffix, *b)) variants.push_back(std::move(b));
    }
    // A name is added even when no picture was found for it, so the positions of the names after
    // it do not shift.
    c->Add(name, std::move(variants));
  }
  Writer().Indicators = std::move(c);
}

TImageCollection* ZvIndicatorImages() { return Writer().Indicators.get(); }

void ZvVclDBGridsInit() {
  // Only the first of several starts registers the resources; ZvVclDBGridsDone undoes it with the
  // last one.
  if (Writer().UnitStarts++ > 0) return;
  size_t count = 0;
  const TZvResource* table = ZVclResourceTable(count);
  ZvRegisterResources(HInstance(), table, count);
}

void ZvVclDBGridsDone() {
  if (Writer().UnitStarts <= 0 || --Writer().UnitStarts > 0) return;
  Writer().Indicators.reset();
  size_t count = 0;
  ZvUnregisterResources(HInstance(), ZVclResourceTable(count));
}

// Places the text 3 pixels inside the title and keeps 13 more free at the right for a sort marker.
// For a title from 0 to 100, a text 40 wide and a marker, the result is 44..84 right-aligned,
// 23..63 centred and 3..43 left-aligned. Longer text is cut to the room left.
TRect CalcTitleTextRect(TCanvas& ACanvas, const TRect& ARect, TGridDrawState AState, const UnicodeString& Text,
                        TAlignment Alignment) {
  TRect r = ARect;
  const int w = ACanvas.TextWidth(Text);
  const int m = AState.Contains(gdSortMarker) ? 13 : 0;
  switch (Alignment) {
    case taRightJustify:
      r.Right = ARect.Right - m - 3;
      r.Left = std::max(r.Right - w, ARect.Left + 3);
      break;
    case taCenter: {
      const int cw = std::min(w, ARect.Width() - m - 6);
      r.Left = ARect.Left + (ARect.Width() - cw - m) / 2;
      r.Right = r.Left + cw;
      break;
    }
    default:
      r.Left = ARect.Left + 3;
      r.Right = std::min(ARect.Left + w + 3, ARect.Right - m - 3);
      break;
  }
  return r;
}

// ---------------------------------------------------------------------------
// TZvDBGridPainter

std::function<TColor()> TZvDBGridPainter::OutlineColor = [] { return clWindowText; };
std::function<TColor()> TZvDBGridPainter::SortColor = [] { return clWindowText; };

TZvDBGridPainter::TZvDBGridPainter() = default;
TZvDBGridPainter::~TZvDBGridPainter() = default;

void TZvDBGridPainter::DrawSortMarker(int AKind, const TRect& ARect, TCanvas& ACanvas) {
  if (AKind < 0 || AKind > 3) return;
  // Each kind is drawn once and kept. The colours are read at that moment, so a change of colour
  // shows only after Reset.
  std::unique_ptr<TBitmap>& b = fCache[AKind];
  if (!b) {
    b = std::make_unique<TBitmap>(7, 7);
    b->SetTransparent(true);
    // Pixels that are not part of the marker are filled with this colour and let the title show
    // through.
    b->SetTransparentColor(clRed);
    const TColor fill = clRed;
    const TColor c = ColorToRGB(AKind == 0 ? OutlineColor() : SortColor());
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 7; ++x) {
        bool on;
        if (AKind == 0)
          on = x == 0 || y == 0 || x == 6 || y == 6;
        else if (AKind == 3)
          on = false;  // not sortable: an empty marker
        else {
          // Row 1 (down) or row 4 (up) is the broad side: 7 pixels,
          // narrowing by 2.
          const int row = AKind == 1 ? y - 1 : 4 - y;
          // For kind 1, y = 1 gives row 0 with pixels 0 to 6, and y = 4 gives row 3 with pixel 3
          // alone, the tip. Kind 2 runs the other way round.
          on = row >= 0 && row <= 3 && x >= row && x <= 6 - row;
        }
        b->SetPixel(x, y, on ? c : fill);
      }
    ++fMade;
  }
  ACanvas.Draw(ARect.Left, ARect.Top + (ARect.Height() - 7) / 2, *b);
}

void TZvDBGridPainter::Reset() {
  for (auto& b : fCache) b.reset();
}
