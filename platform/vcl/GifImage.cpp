#include "GifImage.h"

#include <gif_lib.h>

#include <cstring>

namespace {

struct TGifReader {
  const TBytes* Data;
  size_t At = 0;
};

int GifRead(GifFileType* AGif, GifByteType* ABuffer, int ACount) {
  auto* r = static_cast<TGifReader*>(AGif->UserData);
  size_t n = std::min(static_cast<size_t>(std::max(ACount, 0)), r->Data->size() - r->At);
  if (n) std::memcpy(ABuffer, r->Data->data() + r->At, n);
  r->At += n;
  return static_cast<int>(n);
}

}  // namespace

void TGIFImage::LoadFromStream(TStream& AStream) {
  int64_t n = AStream.Size() - AStream.Position();
  if (n <= 0 || n > (int64_t{1} << 30)) throw EInvalidGraphic(u"Invalid GIF image");
  TBytes data(static_cast<size_t>(n));
  AStream.ReadBuffer(data.data(), n);
  TGifReader reader{&data};
  int error = 0;
  GifFileType* gif = DGifOpen(&reader, GifRead, &error);
  if (!gif) throw EInvalidGraphic(u"Invalid GIF image");
  // The screen's size bounds what is decoded: a large one is refused
  // before any frame is read.
  if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > 32767 || gif->SHeight > 32767 ||
      uint64_t(gif->SWidth) * uint64_t(gif->SHeight) > (uint64_t{1} << 28) || DGifSlurp(gif) != GIF_OK ||
      gif->ImageCount < 1) {
    DGifCloseFile(gif, &error);
    throw EInvalidGraphic(u"Invalid GIF image");
  }
  const SavedImage& frame = gif->SavedImages[0];
  const GifImageDesc& d = frame.ImageDesc;
  ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  int transparent = -1;
  GraphicsControlBlock gcb;
  if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
  TBitmap pixels;
  pixels.SetPixelFormat(pf32bit);
  pixels.SetSize(gif->SWidth, gif->SHeight);
  for (int y = 0; y < pixels.Height(); ++y) std::memset(pixels.ScanLine(y), 0, sizeof(uint32_t) * pixels.Width());
  for (int y = 0; y < d.Height; ++y) {
    int py = d.Top + y;
    if (py < 0 || py >= pixels.Height()) continue;
    uint32_t* row = pixels.ScanLine(py);
    for (int x = 0; x < d.Width; ++x) {
      int px = d.Left + x;
      if (px < 0 || px >= pixels.Width()) continue;
      int index = frame.RasterBits[static_cast<size_t>(y) * d.Width + x];
      if (index == transparent || !map || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      row[px] = 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
    }
  }
  DGifCloseFile(gif, &error);
  fData = std::move(data);
  fFrame.Assign(&pixels);
  Changed();
}

void TGIFImage::SaveToStream(TStream& AStream) const {
  if (!fData.empty()) AStream.WriteBuffer(fData.data(), static_cast<int64_t>(fData.size()));
}

TGraphic* TGIFImage::NewCopy() const {
  auto* g = new TGIFImage;
  g->fData = fData;
  g->fFrame.Assign(const_cast<TBitmap*>(&fFrame));
  return g;
}

bool TGIFImage::AssignToBitmap(TBitmap& ABitmap) const {
  if (fData.empty()) return false;
  ABitmap.Assign(const_cast<TBitmap*>(&fFrame));
  return true;
}
