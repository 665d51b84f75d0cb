#include "GifImage.h"
#include "PictureLimits.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
  auto fail = [&] {
    DGifCloseFile(gif, &error);
    throw EInvalidGraphic(u"Invalid GIF image");
  };
  if (gif->SWidth <= 0 || gif->SHeight <= 0 || !ZvPictureFits(uint64_t(gif->SWidth), uint64_t(gif->SHeight))) fail();
  // Only the first frame is shown, and the picture is what it paints: the
  // frame's rectangle within the logical screen. The screen's own size is
  // only a claim (35 bytes may claim 8191 x 8191 around one pixel), so no
  // bitmap of it is made; the frame's claim is checked against the data
  // that can fill it, as every LZW code of two bits at least yields at most
  // 4096 pixels. The frame is decoded a row at a time rather than read
  // whole first.
  int transparent = -1;
  TBitmap pixels;
  bool decoded = false;
  while (!decoded) {
    GifRecordType record;
    if (DGifGetRecordType(gif, &record) != GIF_OK) fail();
    if (record == TERMINATE_RECORD_TYPE) fail();
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK) fail();
      GraphicsControlBlock gcb;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
        transparent = gcb.TransparentColor;
      while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) fail();
      }
      continue;
    }
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) != GIF_OK) fail();
    const GifImageDesc& d = gif->Image;
    if (d.Width <= 0 || d.Height <= 0) fail();
    const uint64_t left = data.size() - std::min(reader.At, data.size());
    if (uint64_t(d.Width) * uint64_t(d.Height) > left * 4 * 4096) fail();
    const int x0 = std::max(0, d.Left), y0 = std::max(0, d.Top);
    const int x1 = std::min(gif->SWidth, d.Left + d.Width), y1 = std::min(gif->SHeight, d.Top + d.Height);
    if (x1 <= x0 || y1 <= y0) fail();  // a frame outside its screen paints nothing
    pixels.SetPixelFormat(pf32bit);
    pixels.SetSize(x1 - x0, y1 - y0);
    for (int y = 0; y < pixels.Height(); ++y) std::memset(pixels.ScanLine(y), 0, sizeof(uint32_t) * pixels.Width());
    ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
    std::vector<GifPixelType> line(static_cast<size_t>(d.Width));
    // An interlaced frame sends every eighth row from 0, then from 4, every
    // fourth from 2 and every second from 1.
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    const int passes = d.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
      const int step = d.Interlace ? kStep[pass] : 1;
      for (int y = d.Interlace ? kStart[pass] : 0; y < d.Height; y += step) {
        if (DGifGetLine(gif, line.data(), d.Width) != GIF_OK) fail();
        int py = d.Top + y - y0;
        if (py < 0 || py >= pixels.Height()) continue;
        uint32_t* row = pixels.ScanLine(py);
        for (int x = 0; x < d.Width; ++x) {
          int px = d.Left + x - x0;
          if (px < 0 || px >= pixels.Width()) continue;
          int index = line[static_cast<size_t>(x)];
          if (index == transparent || !map || index >= map->ColorCount) continue;
          const GifColorType& c = map->Colors[index];
          row[px] = 0xFF000000u | (uint32_t{c.Red} << 16) | (uint32_t{c.Green} << 8) | c.Blue;
        }
      }
    }
    decoded = true;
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
