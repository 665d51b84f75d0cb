/*
 * Draws with a pen, brush and font on a TZvCanvas target, and holds bitmaps, icons, pictures and
 * image lists that load from and save to streams. A picture stream is read whole, its header is
 * checked against the thread's pixel limit, and its pixels are unpacked into rows of 32-bit values
 * with blue in the lowest byte. TPicture chooses the codec by file extension from two lists that
 * share one lock. Many canvas operations first write a line to the log of a recording target, then
 * either build a cairo path on a vector target or fill rows and pixels on a raster one. They
 * borrow the target's single brush colour for this, so a fill sets the colour it needs first.
 * Bitmaps, pens, brushes and image lists report changes through their change events, which
 * canvases, pictures and links rely on to stay in step.
 */
#include "VclGraphics.h"
#include "PictureLimits.h"
#include "WholeFile.h"

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <mutex>

namespace {

// Gives the digits in TColor order, blue first, so pure red appears in the log as 0000FF. System
// colours are resolved before the top byte is masked off.
std::string Hex6(TColor AColor) { return U8(IntToHex(static_cast<uint32_t>(ColorToRGB(AColor)) & 0xFFFFFF, 6)); }

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

// Swaps TColor's order, red in the lowest byte, for the pixel order with blue lowest: 0x0000FF
// (red) becomes 0xFF0000. The top byte of the result is zero, so pixels compared with it must have
// their top byte masked off.
uint32_t ToPixel(TColor AColor) {
  TColor c = ColorToRGB(AColor);
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// The inverse of ToPixel. The casts keep one byte per channel, so any alpha in the top byte is
// dropped.
TColor FromPixel(uint32_t APixel) {
  return RGB(static_cast<uint8_t>(APixel >> 16), static_cast<uint8_t>(APixel >> 8), static_cast<uint8_t>(APixel));
}

// Reads from the current position, not from the start, and leaves the stream at its end. The
// length is checked before the buffer is made: a negative rest or one above 1 GiB is refused with
// an exception.
std::vector<uint8_t> ReadAll(TStream& AStream) {
  int64_t n = AStream.Size() - AStream.Position();
  if (n < 0 || n > (int64_t{1} << 30)) throw EInvalidGraphic(u"Picture too large");
  std::vector<uint8_t> data(static_cast<size_t>(n));
  if (n) AStream.ReadBuffer(data.data(), n);
  return data;
}

// Low byte first, as BMP, ICO and the image list data need it: 0x1234 is stored as 34 12. Bits
// above the low sixteen are ignored.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

// Each thread has its own limit, so a TZvPictureLimit set on one thread does not change what
// another may decode. ZvPictureFits reads it.
thread_local uint64_t gPictureMaxPixels = kZvPictureMaxPixels;

// PNG stores its numbers high byte first, unlike the formats served by Get16 and Get32.
uint32_t Get32BE(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Whether the image data of a PNG can hold the pixels its header claims.
// No deflate stream inflates more than 1032 times, so a header claiming
// more than its data could ever hold is refused before anything is made.
bool PngDataCanFill(const std::vector<uint8_t>& AData) {
  // 33 bytes are the 8-byte signature and the whole IHDR chunk: length, type, 13 data bytes and
  // checksum. Width therefore starts at byte 16, with depth at 24 and colour type at 25.
  if (AData.size() < 33) return false;
  const uint8_t* ihdr = AData.data() + 16;
  const uint64_t w = Get32BE(ihdr), h = Get32BE(ihdr + 4), depth = ihdr[8], type = ihdr[9];
  static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  // Bits per pixel are the depth times the channels of the colour type: depth 8 with type 6 (RGBA)
  // gives 8 * 4 = 32. A type above 6 is counted as one channel here and left for libpng to judge.
  const uint64_t bits = depth * (type <= 6 ? kChannels[type] : 1);
  uint64_t idat = 0;
  // Walks the chunks after the signature; each takes 12 bytes for length, type and checksum
  // besides its data. A length that points past the end is counted only up to the end, and the
  // next step then ends the loop.
  for (size_t at = 8; at + 8 <= AData.size();) {
    const uint64_t length = Get32BE(AData.data() + at);
    if (std::memcmp(AData.data() + at + 4, "IDAT", 4) == 0) idat += std::min<uint64_t>(length, AData.size() - at - 8);
    at += 12 + length;
  }
  // For 1000 x 1000 pixels at 32 bits the header claims 4,000,000 bytes, so at least 3872 bytes of
  // IDAT are needed: 3872 * 1032 + 4096 = 4,000,000. The product cannot overflow because LoadPng
  // has already held both sides to ZvPictureFits.
  return idat * 1032 + 4096 >= w * h * bits / 8;
}

// The source of libpng's reads: a read past the end is the data's end.
struct TPngSource {
  const uint8_t* Data;
  size_t Size, At;
};

// At never passes Size, so the subtraction cannot wrap. png_error does not return: it reaches
// PngFail, which jumps back into DecodePng before the copy is made.
void PngRead(png_structp APng, png_bytep AOut, size_t ACount) {
  auto* s = static_cast<TPngSource*>(png_get_io_ptr(APng));
  if (ACount > s->Size - s->At) png_error(APng, "data ends early");
  std::memcpy(AOut, s->Data + s->At, ACount);
  s->At += ACount;
}
// libpng requires its error handler not to return, so this leaves by the jump buffer set in
// DecodePng.
void PngFail(png_structp APng, png_const_charp) { png_longjmp(APng, 1); }
// Warnings are dropped without stopping the decoding.
void PngWarn(png_structp, png_const_charp) {}

// Decodes as BGRA row by row, the rows growing with what the data holds:
// a header that claims more than its data holds costs no more than the rows
// read. libpng reports errors by a jump back here; everything this frame
// keeps across the jump is made before it.
bool DecodePng(const std::vector<uint8_t>& AData, std::vector<uint8_t>& APixels, uint32_t& AWidth, uint32_t& AHeight) {
  // Lives on this frame because libpng keeps only a pointer to it and uses it in each later read.
  TPngSource source{AData.data(), AData.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives zero on the first pass and nonzero when PngFail jumps back, so one block frees
  // the structures for a failed setup and for a later error. Local objects with destructors must
  // not be added below this point, since the jump would skip them; APixels belongs to the caller.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_user_limits(png, 32767, 32767);
  png_set_read_fn(png, &source, PngRead);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  // Leaves through the same jump as a libpng error, so the cleanup stays in one place.
  if (!ZvPictureFits(w, h)) png_longjmp(png, 1);
  // As the simplified reader gives it: 8-bit BGRA in sRGB, alpha straight.
  png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  // These steps bring each PNG colour type to four bytes a pixel. Palettes, low-depth greys and
  // transparency entries are expanded, 16-bit channels cut to 8, greys spread to three channels,
  // and pictures without alpha given a filler byte of 0xFF, which makes them opaque.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Must come before png_read_update_info, which fixes the transformations. It gives 1 for a plain
  // picture and 7 for an interlaced one.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below step by four bytes a pixel, so any other row size would make libpng
  // write past the end of a row.
  if (png_get_rowbytes(png, info) != size_t(w) * 4) png_longjmp(png, 1);
  const size_t row = size_t(w) * 4;
  if (passes > 1) {
    // The passes fill every row in turn: the whole picture is made first,
    // which the check of the data's size has bounded.
    APixels.resize(row * h);
    for (int pass = 0; pass < passes; ++pass)
      for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, APixels.data() + row * y, nullptr);
  } else {
    // The row pointer is taken after the resize, since growing the vector may move its storage.
    // Data that ends early jumps out of png_read_row, so no further rows are made.
    for (png_uint_32 y = 0; y < h; ++y) {
      APixels.resize(row * (y + 1));
      png_read_row(png, APixels.data() + row * y, nullptr);
    }
  }
  AWidth = w;
  AHeight = h;
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// PNG through libpng, as BGRA.
void LoadPng(TStream& AStream, TBitmap& ABitmap) {
  std::vector<uint8_t> data = ReadAll(AStream), px;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (data.size() < 33 || !std::equal(kSignature, kSignature + 8, data.begin()))
    throw EInvalidGraphic(u"Invalid PNG image");
  // Width and height are read straight from IHDR, before libpng is started. This gives an
  // oversized picture its own message and bounds the product in PngDataCanFill.
  if (!ZvPictureFits(Get32BE(data.data() + 16), Get32BE(data.data() + 20))) throw EInvalidGraphic(u"PNG image too large");
  uint32_t w = 0, h = 0;
  if (!PngDataCanFill(data) || !DecodePng(data, px, w, h)) throw EInvalidGraphic(u"Invalid PNG image");
  // The bitmap is touched only from here on, so a picture refused above leaves it as it was.
  ABitmap.SetPixelFormat(pf32bit);
  ABitmap.SetSize(static_cast<int>(w), static_cast<int>(h));
  // The decoded rows lie packed at w * 4 bytes. Their byte order B, G, R, A is that of the
  // bitmap's 32-bit pixel on a little-endian machine, so whole rows are copied.
  for (int y = 0; y < ABitmap.Height(); ++y) std::memcpy(ABitmap.ScanLine(y), px.data() + size_t(y) * w * 4, size_t(w) * 4);
}

// Packs the bitmap into BGRA and lets libpng's simplified writer encode it. The cast is needed
// only because ScanLine is not const; the pixels are not changed.
void SavePng(TStream& AStream, const TBitmap& ABitmap) {
  TBitmap& b = const_cast<TBitmap&>(ABitmap);
  std::vector<uint8_t> px(static_cast<size_t>(b.Width()) * b.Height() * 4);
  for (int y = 0; y < b.Height(); ++y) {
    uint32_t* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      uint32_t p = row[x];
      // The top byte of a 24-bit bitmap is no alpha value and is usually zero, which would save as
      // a fully transparent picture. It is set to opaque here, while other formats keep their
      // stored alpha.
      if (b.PixelFormat() == pf24bit) p |= 0xFF000000u;
      std::memcpy(px.data() + (static_cast<size_t>(y) * b.Width() + x) * 4, &p, 4);
    }
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(b.Width());
  img.height = static_cast<png_uint_32>(b.Height());
  img.format = PNG_FORMAT_BGRA;
  // Two calls are made: with a null buffer the writer only reports the size it needs, and the
  // second call fills a buffer of that size.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr))
    throw EInvalidGraphic(u"PNG image cannot be written");
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr))
    throw EInvalidGraphic(u"PNG image cannot be written");
  AStream.WriteBuffer(out.data(), static_cast<int64_t>(size));
}

// libjpeg reports errors by a jump back to the caller's frame.
struct TJpegError {
  // Must stay the first member: libjpeg hands back a pointer to Mgr, and JpegErrorExit casts it to
  // the whole TJpegError to reach Jump.
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
};

// libjpeg does not expect its error handler to return, so control goes to the setjmp of the
// decoding or encoding function in progress.
void JpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->Jump, 1); }

// A premature end of the data, which libjpeg would fill with grey, refuses
// the picture as an error does; other warnings and trace messages pass.
void JpegMessage(j_common_ptr cinfo, int ALevel) {
  // Negative levels are warnings. The two codes for data that runs out are turned into errors;
  // everything else is passed over without output.
  const int code = cinfo->err->msg_code;
  if (ALevel < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) JpegErrorExit(cinfo);
}

// Decodes as RGB row by row, the rows growing with what the data holds;
// libjpeg's own buffers are bounded by the picture limit.
bool DecodeJpeg(const std::vector<uint8_t>& AData, std::vector<uint8_t>& APixels, int& AWidth, int& AHeight) {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  // The handlers are put in place before the decompressor is created, since creating it can
  // already report an error through them.
  cinfo.err = jpeg_std_error(&err.Mgr);
  err.Mgr.error_exit = JpegErrorExit;
  err.Mgr.emit_message = JpegMessage;
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Progressive pictures keep their coefficients whole: at most 6 bytes a
  // pixel of the limit, never a backing store.
  cinfo.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(gPictureMaxPixels, kZvPictureMaxPixels) * 6 + (16 << 20));
  jpeg_mem_src(&cinfo, AData.data(), static_cast<unsigned long>(AData.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Set after the header is read, which fills in the defaults, and before decompression starts,
  // which fixes the conversion. A colour space that libjpeg cannot turn into RGB ends in the error
  // jump.
  cinfo.out_color_space = JCS_RGB;
  // Checked between the header and jpeg_start_decompress, so an oversized picture is refused
  // before the working buffers for its size are set up.
  if (!ZvPictureFits(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  AWidth = static_cast<int>(cinfo.output_width);
  AHeight = static_cast<int>(cinfo.output_height);
  const size_t row = static_cast<size_t>(AWidth) * 3;
  // libjpeg advances output_scanline as rows are read, so the loop has no counter of its own. The
  // row pointer is taken after the resize because growing may move the storage.
  while (cinfo.output_scanline < cinfo.output_height) {
    APixels.resize(row * (cinfo.output_scanline + 1));
    JSAMPROW r = APixels.data() + row * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Expects packed RGB rows of AWidth * 3 bytes with no padding, as SaveJpeg makes them. Gives false
// when libjpeg reports an error.
bool EncodeJpeg(const std::vector<uint8_t>& APixels, int AWidth, int AHeight, std::vector<uint8_t>& AOut) {
  jpeg_compress_struct cinfo;
  TJpegError err;
  cinfo.err = jpeg_std_error(&err.Mgr);
  err.Mgr.error_exit = JpegErrorExit;
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  if (setjmp(err.Jump)) {
    jpeg_destroy_compress(&cinfo);
    free(buf);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buf, &size);
  cinfo.image_width = static_cast<JDIMENSION>(AWidth);
  cinfo.image_height = static_cast<JDIMENSION>(AHeight);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Quality 90, with the quantisation values held to the range that baseline decoders accept.
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(APixels.data()) + static_cast<size_t>(cinfo.next_scanline) * AWidth * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // jpeg_finish_compress has now put the final address and length into buf and size. The buffer
  // comes from libjpeg's malloc and is the caller's to free, so its bytes are copied out first.
  AOut.assign(buf, buf + size);
  jpeg_destroy_compress(&cinfo);
  free(buf);
  return true;
}

// Decodes to RGB bytes first and sets up the bitmap only after success. The packed pixels have a
// zero top byte, since JPEG carries no alpha.
void LoadJpeg(TStream& AStream, TBitmap& ABitmap) {
  std::vector<uint8_t> data = ReadAll(AStream), px;
  int w = 0, h = 0;
  if (!DecodeJpeg(data, px, w, h)) throw EInvalidGraphic(u"Invalid JPEG image");
  ABitmap.SetPixelFormat(pf24bit);
  ABitmap.SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    uint32_t* row = ABitmap.ScanLine(y);
    const uint8_t* s = px.data() + static_cast<size_t>(y) * w * 3;
    for (int x = 0; x < w; ++x) row[x] = (s[3 * x] << 16) | (s[3 * x + 1] << 8) | s[3 * x + 2];
  }
}

void SaveJpeg(TStream& AStream, const TBitmap& ABitmap) {
  TBitmap& b = const_cast<TBitmap&>(ABitmap);
  std::vector<uint8_t> px(static_cast<size_t>(b.Width()) * b.Height() * 3), out;
  for (int y = 0; y < b.Height(); ++y) {
    uint32_t* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      uint8_t* d = px.data() + (static_cast<size_t>(y) * b.Width() + x) * 3;
      // Takes red, green and blue from the pixel in libjpeg's byte order; the top byte is dropped,
      // so alpha is lost.
      d[0] = (row[x] >> 16) & 0xFF, d[1] = (row[x] >> 8) & 0xFF, d[2] = row[x] & 0xFF;
    }
  }
  if (!EncodeJpeg(px, b.Width(), b.Height(), out)) throw EInvalidGraphic(u"JPEG image cannot be written");
  AStream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

// Guards both format lists, the stream functions below and the graphic classes further down. It is
// not recursive, so code that holds it must not call a function that takes it again.
std::mutex gFormatsLock;
// Starts with the built-in formats on first use. Extensions are kept in lower case without a dot,
// because the lookups compare them with an already lowered name.
std::vector<TZvPictureFormat>& Formats() {
  static std::vector<TZvPictureFormat> formats = {
      {u"bmp", [](TStream& s, TBitmap& b) { b.LoadFromStream(s); },
       [](TStream& s, const TBitmap& b) { b.SaveToStream(s); }},
      {u"png", LoadPng, SavePng},
      {u"jpg", LoadJpeg, SaveJpeg},
      {u"jpeg", LoadJpeg, SaveJpeg},
  };
  return formats;
}

// Lowers ASCII letters only, by adding 32; other characters stay as they are, independent of the
// locale.
UnicodeString Lower(UnicodeString s) {
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return s;
}

}  // namespace

// The sides are tested first, so the product is at most 32767 * 32767 and cannot overflow. A size
// of zero passes, so callers that need pixels must test for that themselves.
bool ZvPictureFits(uint64_t AWidth, uint64_t AHeight) {
  return AWidth <= 32767 && AHeight <= 32767 && AWidth * AHeight <= gPictureMaxPixels;
}

// Can only lower the limit: with 1000 in force, asking for 5000 keeps 1000. The destructor puts
// back the saved value, so nested limits must end in reverse order and on the thread that made
// them.
TZvPictureLimit::TZvPictureLimit(uint64_t APixels) : fSaved(gPictureMaxPixels) {
  gPictureMaxPixels = std::min(APixels, fSaved);
}

TZvPictureLimit::~TZvPictureLimit() { gPictureMaxPixels = fSaved; }

// ---------------------------------------------------------------------------
// TPen and TBrush

TPen& TPen::operator=(const TPen& APen) {
  // An equal pen is skipped, so no change is reported. OnChange is not copied, which keeps a
  // canvas's pen tied to that canvas when another pen is assigned to it.
  if (this == &APen || *this == APen) return *this;
  fColor = APen.fColor, fWidth = APen.fWidth, fStyle = APen.fStyle, fMode = APen.fMode;
  Changed();
  return *this;
}

// Unlike the assignment operator, this reports a change even when the values are equal. A null
// source or one of another type fails the cast and goes to the inherited Assign.
void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    fColor = p->fColor, fWidth = p->fWidth, fStyle = p->fStyle, fMode = p->fMode;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TPen::SetColor(TColor AValue) {
  // Setting the present value does nothing, so OnChange handlers run only on a real change. The
  // other setters of pen and brush keep the same rule.
  if (AValue == fColor) return;
  fColor = AValue;
  Changed();
}

void TPen::SetWidth(int AValue) {
  if (AValue == fWidth) return;
  fWidth = AValue;
  Changed();
}

void TPen::SetStyle(TPenStyle AValue) {
  if (AValue == fStyle) return;
  fStyle = AValue;
  Changed();
}

void TPen::SetMode(TPenMode AValue) {
  if (AValue == fMode) return;
  fMode = AValue;
  Changed();
}

TBrush& TBrush::operator=(const TBrush& ABrush) {
  // As with the pen, equal values raise no event and OnChange stays with its owner.
  if (this == &ABrush || *this == ABrush) return *this;
  fColor = ABrush.fColor, fStyle = ABrush.fStyle;
  Changed();
  return *this;
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    fColor = b->fColor, fStyle = b->fStyle;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

void TBrush::SetColor(TColor AValue) {
  if (AValue == fColor) return;
  fColor = AValue;
  Changed();
}

void TBrush::SetStyle(TBrushStyle AValue) {
  if (AValue == fStyle) return;
  fStyle = AValue;
  Changed();
}

// ---------------------------------------------------------------------------
// TCanvas

TCanvas::TCanvas(TZvCanvas* ATarget) : fTarget(ATarget) {
  // Binds the three tools to this object, so a change to one of them is passed straight to the
  // target. The handlers hold this canvas's address, so it must not move while they are bound.
  Pen.OnChange = TNotifyEventMethod::Bind<TCanvas, &TCanvas::PenChanged>(this);
  Brush.OnChange = TNotifyEventMethod::Bind<TCanvas, &TCanvas::BrushChanged>(this);
  Font.OnChange = TNotifyEventMethod::Bind<TCanvas, &TCanvas::FontChanged>(this);
}

void TCanvas::PenChanged(TObject*) { fTarget->SetPenColor(Pen.Color()); }
void TCanvas::BrushChanged(TObject*) {
  // A clear brush has no colour to fill with, so the target keeps the one it had. FillRect tests
  // for the clear style itself.
  if (Brush.Style() != bsClear) fTarget->SetBrushColor(Brush.Color());
}
void TCanvas::FontChanged(TObject*) { fTarget->SetFont(ZvCanvasFont(Font)); }

// Writes only when the target is a recording canvas, so operations can call it without asking
// first.
void TCanvas::Record(const std::string& ALine) {
  if (auto* r = dynamic_cast<TZvRecordingCanvas*>(fTarget)) r->Calls.push_back(ALine);
}

// An exclusive-or pen combines with the pixel already there, so plotting the same point twice
// restores it: 0x123456 with white gives 0xEDCBA9, and again 0x123456. Where GetPixel gives clNone
// there is nothing to combine with, and the point is skipped.
void TCanvas::Plot(int X, int Y, TColor AColor) {
  if (Pen.Mode() == pmXor) {
    TColor old = fTarget->GetPixel(X, Y);
    if (old == clNone) return;
    fTarget->SetPixel(X, Y, FromPixel(ToPixel(old) ^ ToPixel(AColor)));
  } else {
    fTarget->SetPixel(X, Y, AColor);
  }
}

namespace {

// The shapes on a vector page, where the raster forms would set pixel by
// pixel what the page keeps as one path.

// The line the raster form draws: from the start up to the end point
// (which it leaves out), the pen's width below or right of it.
void VectorLine(TZvCanvas* ATarget, TPoint A, TPoint B, const TPen& APen) {
  if (A == B) return;
  const double w = std::max(APen.Width(), 1);
  // The longer direction is the main axis, as in RasterLine. A line of width 1 from 0,5 to 10,5 is
  // moved down by half a pixel and covers x 0 to 10 in row 5. Drawn from 10 back to 0 it is moved
  // one to the right, covering pixels 10 down to 1, so the end point is still left out.
  const bool xMajor = std::abs(B.X - A.X) >= std::abs(B.Y - A.Y);
  // The pixels cover [start, end) along the main axis, shifted by one
  // when the line runs backwards.
  const double ox = xMajor ? (B.X < A.X ? 1 : 0) : w / 2, oy = xMajor ? w / 2 : (B.Y < A.Y ? 1 : 0);
  cairo_t* cr = ATarget->BeginVector(APen.Color());
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // On and off lengths that add up to 24 for the dashed styles, matching the pattern RasterLine
  // tests step by step. Change both together, or lines will differ between vector and raster
  // targets.
  static const double kDot[] = {1, 1}, kDash[] = {18, 6}, kDashDot[] = {9, 6, 3, 6},
                      kDashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (APen.Style()) {
    case psDot: cairo_set_dash(cr, kDot, 2, 0); break;
    case psDash: cairo_set_dash(cr, kDash, 2, 0); break;
    case psDashDot: cairo_set_dash(cr, kDashDot, 4, 0); break;
    case psDashDotDot: cairo_set_dash(cr, kDashDotDot, 6, 0); break;
    default: break;
  }
  cairo_move_to(cr, A.X + ox, A.Y + oy);
  cairo_line_to(cr, B.X + ox, B.Y + oy);
  cairo_stroke(cr);
  cairo_destroy(cr);
}

// Appends the shape to the path without drawing it. Radii of zero or less give a plain rectangle,
// which also covers small corners whose radius the outline has reduced by half a pixel.
void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double rx, double ry) {
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, l, t, r - l, b - t);
    return;
  }
  // Draws a unit circle under a scale to get an elliptical corner. The scale is undone before the
  // path is stroked, since it would otherwise make the line's width uneven.
  auto corner = [&](double cx, double cy, double from, double to) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, to);
    cairo_restore(cr);
  };
  // Starts a fresh sub-path, so no line is drawn from an earlier point to the first corner.
  // cairo_arc then joins each corner to the one before with a straight side.
  cairo_new_sub_path(cr);
  corner(r - rx, t + ry, -M_PI / 2, 0);
  corner(r - rx, b - ry, 0, M_PI / 2);
  corner(l + rx, b - ry, M_PI / 2, M_PI);
  corner(l + rx, t + ry, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// A picture into the rectangle as an image of the page, the bitmap's
// transparent colour left out.
void VectorPicture(TZvCanvas* ATarget, const TRect& R, TBitmap& ABitmap, bool ATransparent) {
  if (ABitmap.Empty() || R.IsEmpty()) return;
  const int w = ABitmap.Width(), h = ABitmap.Height();
  // The transparent form needs an alpha channel; the plain one ignores the top byte of its pixels.
  cairo_surface_t* img = cairo_image_surface_create(ATransparent ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
  if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(img);
    return;
  }
  const uint32_t key = ToPixel(ABitmap.TransparentColor());
  unsigned char* data = cairo_image_surface_get_data(img);
  const int stride = cairo_image_surface_get_stride(img);
  // Pixels are either fully opaque or zero, so cairo's rule of premultiplied colour holds without
  // further arithmetic. Rows are stepped by cairo's own stride, which may be larger than w * 4.
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = ABitmap.ScanLine(y);
    auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = src[x] & 0xFFFFFF;
      dst[x] = ATransparent && p == key ? 0 : 0xFF000000u | p;
    }
  }
  // cairo must be told that the pixels were written directly, or it may go on using what it had
  // cached for the surface.
  cairo_surface_mark_dirty(img);
  cairo_t* cr = ATarget->BeginVector(clNone);
  cairo_translate(cr, R.Left, R.Top);
  cairo_scale(cr, double(R.Width()) / w, double(R.Height()) / h);
  cairo_set_source_surface(cr, img, 0, 0);
  // The filter belongs to the source pattern, so it is set after the source. Nearest sampling
  // keeps hard pixel edges, like the raster form of StretchDraw.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(img);
}

}  // namespace

// Only the steps whose pixels can fall inside the clip are walked: a line
// of two billion pixels (a stored width taken as it came) costs what its
// visible part costs. The step count keeps the pen's pattern in phase.
// Lines along an axis are cut exactly; other long ones at the points where
// they cross the clip widened by the pen, rounded to the pixel.
void TCanvas::RasterLine(int X, int Y) {
  // Width 0 draws as one pixel.
  const int width = std::max(Pen.Width(), 1);
  const TRect clip = fTarget->ClipRect();
  if (clip.Right <= clip.Left || clip.Bottom <= clip.Top) return;
  // Coordinates are widened to 64 bits, since the distance between two int values can exceed the
  // range of int.
  int64_t x0 = fPenPos.X, y0 = fPenPos.Y;
  const int64_t x1 = X, y1 = Y;
  // The vertical distance is kept negative, as the error term in the walk below expects, so
  // comparisons of length use -dy.
  const int64_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool xMajor = dx >= -dy;
  int64_t first = 0, last = std::max(dx, -dy);  // steps [first, last) are walked
  // The box a plotted pixel may lie in: the pen's width runs below or
  // right of the line.
  const int64_t boxL = clip.Left - (xMajor ? 0 : width), boxT = clip.Top - (xMajor ? width : 0);
  const int64_t boxR = clip.Right, boxB = clip.Bottom;
  // Narrows the steps to those that land in a range, in either direction. Going left from 100 with
  // a range of 0 to 50 gives lo = 51 and hi = 101: steps 51 to 100, which are the pixels 49 down
  // to 0.
  auto stepsWithin = [&](int64_t AFrom, int64_t AStep, int64_t ALo, int64_t AHi) {
    // Steps k with ALo <= AFrom + AStep * k < AHi.
    int64_t lo = AStep > 0 ? ALo - AFrom : AFrom - AHi + 1, hi = AStep > 0 ? AHi - AFrom : AFrom - ALo + 1;
    first = std::max(first, lo);
    last = std::min(last, hi);
  };
  // A line along an axis needs its fixed coordinate tested once; only the other one limits the
  // steps. A line of no length comes here too and leaves at the next test, as it has no steps.
  if (dy == 0) {
    if (y0 < boxT || y0 >= boxB) return;
    stepsWithin(x0, sx, boxL, boxR);
  } else if (dx == 0) {
    if (x0 < boxL || x0 >= boxR) return;
    stepsWithin(y0, sy, boxT, boxB);
  }
  if (first >= last) return;
  int64_t endX = x1, endY = y1;
  // Start and end move to the kept steps. From x = -1000 to 2,000,000,000 with a clip of 0 to 100,
  // first is 1000 and last 1100, so the walk runs from 0 to 100 and the pattern starts at step
  // 1000.
  if (dx == 0 || dy == 0) {
    x0 += dy == 0 ? sx * first : 0;
    y0 += dx == 0 ? sy * first : 0;
    endX = dy == 0 ? x0 + sx * (last - first) : x1;
    endY = dx == 0 ? y0 + sy * (last - first) : y1;
  } else if (last > 65536) {
    // The part of the segment within the box, by its parameter.
    double t0 = 0, t1 = 1;
    const double fx = double(x1 - x0), fy = double(y1 - y0);
    // One side of the box as p * t <= q. A negative p means the line enters there and raises t0, a
    // positive one means it leaves and lowers t1. With p zero the line runs parallel to the side
    // and is kept only if it lies within. False means that nothing of the line is left.
    auto cut = [&](double p, double q) {
      if (p == 0) return q >= 0;
      const double r = q / p;
      if (p < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
      return t0 <= t1;
    };
    // The box is widened by one pixel on each side, so rounding the cut points does not lose
    // pixels at the edge of the clip.
    if (!cut(-fx, double(x0 - (boxL - 1))) || !cut(fx, double(boxR + 1 - x0)) || !cut(-fy, double(y0 - (boxT - 1))) ||
        !cut(fy, double(boxB + 1 - y0)))
      return;
    // Both cuts are measured from the original start, so x0 and y0 are replaced only after the end
    // has been worked out.
    const int64_t sx0 = x0 + std::llround(t0 * fx), sy0 = y0 + std::llround(t0 * fy);
    // An uncut end keeps its exact coordinates instead of going through rounding.
    if (t1 < 1) endX = x0 + std::llround(t1 * fx), endY = y0 + std::llround(t1 * fy);
    // The steps skipped are counted along the longer axis, which is how the walk counts them, so a
    // broken pattern carries on as if the whole line had been drawn.
    first = std::max(std::abs(sx0 - x0), std::abs(sy0 - y0));
    x0 = sx0, y0 = sy0;
  } else {
    // Sloped lines of up to 65536 steps are walked whole from their start.
    first = 0;
  }
  // The cosmetic patterns of the broken styles, in pixels on and off.
  auto drawn = [style = Pen.Style()](int64_t AStep) {
    // The dashed styles repeat every 24 steps. For psDashDot, step 40 falls at 16, inside the
    // short dash from 15 to 17, and is drawn.
    const int64_t at = AStep % 24;
    switch (style) {
      case psDot: return AStep % 2 == 0;
      case psDash: return at < 18;
      case psDashDot: return at < 9 || (at >= 15 && at < 18);
      case psDashDotDot: return at < 9 || (at >= 12 && at < 15) || (at >= 18 && at < 21);
      default: return true;
    }
  };
  // The distances are taken again from the cut segment, since the walk must arrive exactly at the
  // new end point.
  const int64_t ddx = std::abs(endX - x0), ddy = -std::abs(endY - y0);
  int64_t err = ddx + ddy, n = first;
  // The end point itself is not plotted. Joined lines therefore set their shared corner once,
  // which matters for an exclusive-or pen, where a second plot would undo the first.
  while (x0 != endX || y0 != endY) {
    if (drawn(n))
      for (int w = 0; w < width; ++w)
        Plot(int(xMajor ? x0 : x0 + w), int(xMajor ? y0 + w : y0), Pen.Color());
    ++n;
    // Both tests use the error from before the step, so one turn can move along x and y together
    // for a diagonal step.
    const int64_t e2 = 2 * err;
    if (e2 >= ddy) err += ddy, x0 += sx;
    if (e2 <= ddx) err += ddx, y0 += sy;
  }
}

void TCanvas::LineTo(int X, int Y) {
  Record("LineTo " + std::to_string(fPenPos.X) + "," + std::to_string(fPenPos.Y) + "-" + std::to_string(X) + "," +
         std::to_string(Y) + " pen #" + Hex6(Pen.Color()) + " w" + std::to_string(Pen.Width()) +
         (Pen.Mode() == pmXor ? " xor" : "") + (Pen.Style() == psDot ? " dot" : Pen.Style() == psDash ? " dash" : ""));
  // A clear pen draws nothing on either kind of target, but the call is still logged above and the
  // pen position still moves below.
  if (Pen.Style() != psClear && fTarget->Vector()) {
    // Nothing to invert on a page that keeps shapes: an inverting pen
    // draws nothing there.
    if (Pen.Mode() != pmXor) VectorLine(fTarget, fPenPos, TPoint{X, Y}, Pen);
  } else if (Pen.Style() != psClear) {
    RasterLine(X, Y);
  }
  // The next line starts from the end of this one, which is what lets Polyline chain its calls.
  fPenPos = TPoint{X, Y};
}

void TCanvas::Polyline(const std::vector<TPoint>& APoints) {
  // Each LineTo leaves out its end, so the last point is not plotted. To close a figure, callers
  // repeat the first point at the end.
  if (APoints.empty()) return;
  MoveTo(APoints[0].X, APoints[0].Y);
  for (size_t i = 1; i < APoints.size(); ++i) LineTo(APoints[i].X, APoints[i].Y);
}

void TCanvas::PolyPolyline(const std::vector<TPoint>& APoints, const std::vector<int>& ACounts) {
  Record("PolyPolyline " + std::to_string(ACounts.size()) + " pen #" + Hex6(Pen.Color()) + " w" +
         std::to_string(Pen.Width()));
  if (Pen.Style() == psClear) return;
  const int w = std::max(Pen.Width(), 1);
  // Solid lines in copy mode that run along an axis can be painted as filled rectangles, which
  // replaces a plot for each pixel.
  const bool bands = Pen.Style() == psSolid && Pen.Mode() == pmCopy;
  size_t at = 0;
  for (int n : ACounts) {
    // A negative count, or one that asks for more points than are left, ends the drawing; the
    // lines before it stay.
    if (n < 0 || at + n > APoints.size()) break;
    for (int i = 1; i < n; ++i) {
      TPoint a = APoints[at + i - 1], b = APoints[at + i];
      if (bands && (a.X == b.X || a.Y == b.Y)) {
        fTarget->SetBrushColor(Pen.Color());
        // The band is centred on the line: width 3 at Y = 10 starts at 10 - 1 = 9 and covers rows
        // 9, 10 and 11. The higher end coordinate is left out.
        TRect r = a.Y == b.Y ? Rect(std::min(a.X, b.X), a.Y - w / 2, std::max(a.X, b.X), a.Y - w / 2 + w)
                             : Rect(a.X - w / 2, std::min(a.Y, b.Y), a.X - w / 2 + w, std::max(a.Y, b.Y));
        // Names the base class to bypass an override, so a recording target gets no separate entry
        // for each band.
        fTarget->TZvCanvas::FillRect(r);
        continue;
      }
      // Other segments go through LineTo, which moves the pen and writes to the log. Both effects
      // are undone afterwards, leaving the single entry made at the top and the caller's pen
      // position.
      TPoint keep = fPenPos;
      auto* rec = dynamic_cast<TZvRecordingCanvas*>(fTarget);
      size_t before = rec ? rec->Calls.size() : 0;
      MoveTo(a.X, a.Y);
      LineTo(b.X, b.Y);
      if (rec) rec->Calls.resize(before);
      fPenPos = keep;
    }
    at += n;
  }
  // The bands borrowed the target's brush colour for the pen, so the brush's own colour is put
  // back.
  if (bands) fTarget->SetBrushColor(Brush.Color());
}

void TCanvas::FillRect(const TRect& R) {
  if (Brush.Style() == bsClear) return;
  // Set on each call because other operations, such as the outline of RoundRect, leave the pen's
  // colour in the target's brush.
  fTarget->SetBrushColor(Brush.Color());
  fTarget->FillRect(R);
}

// Outlines with the brush's colour, not the pen's, and puts the pen back afterwards. Right and
// bottom lie outside the rectangle, so 0,0,10,5 has its far corner at 9,4.
void TCanvas::FrameRect(const TRect& R) {
  TPen saved = Pen;
  Pen.SetColor(Brush.Color());
  Pen.SetStyle(psSolid);
  Pen.SetWidth(1);
  Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}, {R.Left, R.Top}});
  Pen = saved;
}

void TCanvas::Rectangle(const TRect& R) {
  // The fill stops one pixel short on each side, leaving the edge to the outline drawn next.
  FillRect(Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
  Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}, {R.Left, R.Top}});
}

void TCanvas::DrawFocusRect(const TRect& R) {
  TPen saved = Pen;
  // Inverts every other pixel (exclusive or with white), so a second call
  // takes it away again.
  Pen = TPen{clWhite, 1, psDot, pmXor};
  Record("FocusRect " + RectText(R));
  // Since each side leaves out its end point, a corner is inverted once and not cancelled by the
  // next side. On a vector target the exclusive-or pen draws nothing.
  Polyline({{R.Left, R.Top}, {R.Right - 1, R.Top}, {R.Right - 1, R.Bottom - 1}, {R.Left, R.Bottom - 1}, {R.Left, R.Top}});
  Pen = saved;
}

namespace {

// The spans of a row inside a shape, filled in the colour.
void FillSpans(TZvCanvas* ATarget, TColor AColor, int Y, std::vector<double>& AXs) {
  // Sorted crossings are taken in pairs, from entering the shape to leaving it, which is the
  // even-odd rule.
  std::sort(AXs.begin(), AXs.end());
  ATarget->SetBrushColor(AColor);
  for (size_t i = 0; i + 1 < AXs.size(); i += 2) {
    // A pixel counts when its centre lies inside: crossings at 2.5 and 5.5 give pixels 2 to 4,
    // while a start at 2.6 gives 3 as the first. Shapes that share an edge thus neither overlap
    // nor leave a gap.
    int l = static_cast<int>(std::ceil(AXs[i] - 0.5)), r = static_cast<int>(std::ceil(AXs[i + 1] - 0.5));
    if (r > l) ATarget->FillRect(Rect(l, Y, r, Y + 1));
  }
}

}  // namespace

void TCanvas::Polygon(const std::vector<TPoint>& APoints) {
  // Two points have no area and get only the outline.
  if (APoints.size() < 2) return;
  Record("Polygon " + std::to_string(APoints.size()) + " brush #" + Hex6(Brush.Color()) + " pen #" + Hex6(Pen.Color()));
  if (Brush.Style() != bsClear && APoints.size() >= 3 && fTarget->Vector()) {
    // The raster form fills the pixels whose centres lie inside.
    cairo_t* cr = fTarget->BeginVector(Brush.Color());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, APoints[0].X, APoints[0].Y);
    for (size_t i = 1; i < APoints.size(); ++i) cairo_line_to(cr, APoints[i].X, APoints[i].Y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_destroy(cr);
  } else if (Brush.Style() != bsClear && APoints.size() >= 3) {
    int top = APoints[0].Y, bottom = APoints[0].Y;
    for (const TPoint& p : APoints) top = std::min(top, p.Y), bottom = std::max(bottom, p.Y);
    // Each row is tested at its centre. Vertices have whole coordinates, so the half line cannot
    // pass through one and no crossing is counted twice.
    for (int y = top; y < bottom; ++y) {
      double cy = y + 0.5;
      std::vector<double> xs;
      for (size_t i = 0; i < APoints.size(); ++i) {
        const TPoint& a = APoints[i];
        const TPoint& b = APoints[(i + 1) % APoints.size()];
        // An edge counts only when its ends lie on different sides of the row's centre. Horizontal
        // edges never do, so the division below cannot be by zero.
        if ((a.Y <= cy) == (b.Y <= cy)) continue;
        // Interpolates along the edge: from 0,0 to 10,10, row 3 has its centre at 3.5 and is
        // crossed at x = 3.5.
        xs.push_back(a.X + (cy - a.Y) * (b.X - a.X) / static_cast<double>(b.Y - a.Y));
      }
      FillSpans(fTarget, Brush.Color(), y, xs);
    }
  }
  // The first point is repeated so the outline comes back to its start.
  std::vector<TPoint> closed = APoints;
  closed.push_back(APoints[0]);
  Polyline(closed);
}

// Corners as wide and high as the whole rectangle meet in the middle, which leaves no straight
// sides.
void TCanvas::Ellipse(const TRect& R) { RoundRect(R, R.Width(), R.Height()); }

void TCanvas::RoundRect(const TRect& R, int AW, int AH) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  Record("RoundRect " + RectText(R) + " " + std::to_string(AW) + "x" + std::to_string(AH));
  // AW and AH are diameters of the corner ellipse, so they are halved. They are held to the sides
  // of the rectangle, or opposite corners would overlap.
  double rx = std::min(AW, R.Width()) / 2.0, ry = std::min(AH, R.Height()) / 2.0;
  if (fTarget->Vector()) {
    if (Brush.Style() != bsClear) {
      cairo_t* cr = fTarget->BeginVector(Brush.Color());
      RoundRectPath(cr, R.Left, R.Top, R.Right, R.Bottom, rx, ry);
      cairo_fill(cr);
      cairo_destroy(cr);
    }
    if (Pen.Style() != psClear) {
      // The outline: one pixel inside the shape's edge.
      cairo_t* cr = fTarget->BeginVector(Pen.Color());
      cairo_set_line_width(cr, 1);
      RoundRectPath(cr, R.Left + 0.5, R.Top + 0.5, R.Right - 0.5, R.Bottom - 0.5, rx - 0.5, ry - 0.5);
      cairo_stroke(cr);
      cairo_destroy(cr);
    }
    return;
  }
  // Row by row: how far in the rounded corners start.
  auto inset = [&](double cy) {
    // Gives the distance from the side to the curve at a given height, from the equation of the
    // ellipse. With both radii 4 the first row has its centre 3.5 from the corner's middle: 4 - 4
    // * sqrt(1 - 12.25 / 16) is about 2.06, so the row starts 2 pixels in. Between the corners it
    // is zero.
    if (ry <= 0) return 0.0;
    double dy = 0;
    if (cy < R.Top + ry) dy = R.Top + ry - cy;
    else if (cy > R.Bottom - ry) dy = cy - (R.Bottom - ry);
    if (dy <= 0) return 0.0;
    return rx - rx * std::sqrt(std::max(0.0, 1 - (dy * dy) / (ry * ry)));
  };
  const int rows = R.Height();
  // The spans of all rows are worked out before painting, because the outline of a row depends on
  // the rows above and below it.
  std::vector<int> ls(rows), rs(rows);
  for (int i = 0; i < rows; ++i) {
    int in = static_cast<int>(std::lround(inset(R.Top + i + 0.5)));
    ls[i] = R.Left + in, rs[i] = R.Right - in;
  }
  for (int i = 0; i < rows; ++i) {
    int y = R.Top + i;
    if (rs[i] <= ls[i]) continue;
    if (Brush.Style() != bsClear) {
      // Set again in each row, since the outline of the row before left the pen's colour in the
      // target.
      fTarget->SetBrushColor(Brush.Color());
      fTarget->FillRect(Rect(ls[i], y, rs[i], y + 1));
    }
    if (Pen.Style() == psClear) continue;
    // The outline: pixels of the row that the row above or below leaves out.
    fTarget->SetBrushColor(Pen.Color());
    // The first and last rows lie wholly on the edge, and they have a neighbour on one side only.
    if (i == 0 || i == rows - 1) {
      fTarget->FillRect(Rect(ls[i], y, rs[i], y + 1));
      continue;
    }
    // With radius 4 the first three rows start at 2, 1 and 0. Row 1 is therefore outlined from 1
    // up to 2, where row 0 begins. On straight sides the neighbours start at the same place, and
    // the max and min keep one pixel.
    int inL = std::max(ls[i - 1], ls[i + 1]), inR = std::min(rs[i - 1], rs[i + 1]);
    fTarget->FillRect(Rect(ls[i], y, std::max(ls[i] + 1, std::min(inL, rs[i])), y + 1));
    fTarget->FillRect(Rect(std::max(ls[i], std::min(rs[i] - 1, inR)), y, rs[i], y + 1));
  }
}

void TCanvas::CopyRect(const TRect& ADestIn, TCanvas& ACanvas, const TRect& ASourceIn) {
  // Empty rectangles are left out before they are logged; the source width and height are also
  // needed to be positive for the scaling below.
  if (ADestIn.Width() <= 0 || ADestIn.Height() <= 0 || ASourceIn.Width() <= 0 || ASourceIn.Height() <= 0) return;
  Record("CopyRect " + RectText(ADestIn) + " from " + RectText(ASourceIn));
  // A block copied on a mirrored canvas keeps its pixels' order, read and
  // written.
  const TRect ASource = ACanvas.Target() == fTarget ? fTarget->MirroredRect(ASourceIn) : ASourceIn;
  TZvUprightBlock upright(fTarget, ADestIn);
  const TRect& ADest = upright.Where;
  // Read first: the source may be this canvas.
  std::vector<TColor> px(static_cast<size_t>(ADest.Width()) * ADest.Height());
  // Scales by taking the nearest source pixel: from 4 columns to 8, column 5 reads 5 * 4 / 8 = 2.
  for (int y = 0; y < ADest.Height(); ++y)
    for (int x = 0; x < ADest.Width(); ++x)
      px[static_cast<size_t>(y) * ADest.Width() + x] = ACanvas.Pixel(
          ASource.Left + x * ASource.Width() / ADest.Width(), ASource.Top + y * ASource.Height() / ADest.Height());
  for (int y = 0; y < ADest.Height(); ++y)
    for (int x = 0; x < ADest.Width(); ++x) {
      TColor c = px[static_cast<size_t>(y) * ADest.Width() + x];
      // clNone marks a place where the source gave no pixel; the target keeps what it had there.
      if (c != clNone) fTarget->SetPixel(ADest.Left + x, ADest.Top + y, c);
    }
}

TColor TCanvas::Pixel(int X, int Y) const { return fTarget->GetPixel(X, Y); }
void TCanvas::SetPixel(int X, int Y, TColor AColor) { fTarget->SetPixel(X, Y, AColor); }

int TCanvas::TextWidth(StringView AText) const { return ZvTextMetrics().TextWidth(Font, AText); }
int TCanvas::TextHeight(StringView) const { return ZvTextMetrics().TextHeight(Font); }
TSize TCanvas::TextExtent(StringView AText) const { return TSize{TextWidth(AText), TextHeight(AText)}; }

void TCanvas::TextOut(int X, int Y, StringView AText) {
  Record("Text " + std::to_string(X) + "," + std::to_string(Y) + " '" + U8(AText) + "' font " + U8(Font.Name()) + " " +
         std::to_string(Font.Height()) + (Font.Style().Contains(fsBold) ? " bold" : "") + " #" + Hex6(Font.Color()));
  if (Brush.Style() != bsClear) {
    fTarget->SetBrushColor(Brush.Color());
    // The background turns with the text about its point (a quarter turn
    // clockwise for -900).
    int w = TextWidth(AText), h = TextHeight(AText);
    TRect box = Rect(X, Y, X + w, Y + h);
    // Brings the angle, in tenths of a degree, into 0 to 3599, as % alone may leave it negative:
    // -900 becomes 2700. Angles other than quarter turns use the upright box.
    switch (((Font.Orientation() % 3600) + 3600) % 3600) {
      case 2700: box = Rect(X - h, Y, X, Y + w); break;
      case 1800: box = Rect(X - w, Y - h, X, Y); break;
      case 900: box = Rect(X, Y - w, X + h, Y); break;
      default: break;
    }
    // Calls the base class directly, so the background adds no entry to a recording target's log.
    fTarget->TZvCanvas::FillRect(box);
  }
  // Moves the pen to the end of the text, before the early return, so a recording target sees the
  // same pen position as a drawing one.
  fPenPos = TPoint{X + TextWidth(AText), Y};
  if (dynamic_cast<TZvRecordingCanvas*>(fTarget)) return;
  // The target's font is put back afterwards, so drawing text leaves no trace in its state.
  TZvFont saved = fTarget->Font();
  fTarget->SetFont(ZvCanvasFont(Font));
  fTarget->TZvCanvas::TextOut(X, Y, AText);
  fTarget->SetFont(saved);
}

void TCanvas::TextRect(const TRect& R, int X, int Y, StringView AText) {
  Record("Clip " + RectText(R));
  // The brush fills the rectangle once; it is then cleared so that TextOut does not paint a second
  // background behind the characters. The old style is restored at the end.
  FillRect(R);
  TBrushStyle b = Brush.Style();
  Brush.SetStyle(bsClear);
  if (dynamic_cast<TZvRecordingCanvas*>(fTarget)) {
    // The log names the characters that fit.
    int cw = std::max(1, TextWidth(u"x"));
    // Uses the width of x for each character: from X = 10 to a right edge at 100 with 8 pixels
    // each, 90 / 8 = 11 characters are logged. A start at or beyond the edge logs none.
    size_t fits = X >= R.Right ? 0 : static_cast<size_t>((R.Right - X) / cw);
    TextOut(X, Y, AText.substr(0, std::min(fits, AText.size())));
  } else {
    // The narrower clip lasts only for this text; RestoreDC brings back the one before.
    int saved = fTarget->SaveDC();
    fTarget->IntersectClipRect(R);
    TextOut(X, Y, AText);
    fTarget->RestoreDC(saved);
  }
  Brush.SetStyle(b);
}

int TCanvas::DrawText(StringView AText, TRect& R, uint32_t AFlags) {
  TZvTextLayout layout = ZvLayoutText(Font, AText, R, AFlags);
  int height = layout.Bounds.Height();
  // Only measures: R gets its right and bottom from the layout and keeps left and top, and nothing
  // is drawn or logged.
  if (AFlags & DT_CALCRECT) {
    R.Right = layout.Bounds.Right;
    R.Bottom = layout.Bounds.Bottom;
    return height;
  }
  bool recording = dynamic_cast<TZvRecordingCanvas*>(fTarget) != nullptr;
  TBrushStyle b = Brush.Style();
  // The brush is cleared so the lines are drawn without a background; the caller's style is
  // restored after the loop.
  Brush.SetStyle(bsClear);
  int saved = fTarget->SaveDC();
  if (!(AFlags & DT_NOCLIP)) fTarget->IntersectClipRect(R);
  for (const TZvTextLine& l : layout.Lines) {
    TextOut(l.X, l.Y, l.Text);
    // A negative index means the line has no character to underline.
    if (l.Underline < 0) continue;
    Record("Underline " + std::to_string(l.Underline) + " '" + U8(l.Text.substr(l.Underline, 1)) + "'");
    if (recording) continue;
    // The underline starts after the width of the text before its character and is as wide as that
    // character alone.
    int ux = l.X + TextWidth(StringView(l.Text).substr(0, static_cast<size_t>(l.Underline)));
    int uw = TextWidth(StringView(l.Text).substr(static_cast<size_t>(l.Underline), 1));
    int uy = l.Y + ZvUnderlineOffset(layout.LineHeight);
    fTarget->SetBrushColor(Font.Color());
    fTarget->TZvCanvas::FillRect(Rect(ux, uy, ux + uw, uy + 1));
  }
  fTarget->RestoreDC(saved);
  Brush.SetStyle(b);
  return height;
}

void TCanvas::Draw(int AX, int Y, TBitmap& ABitmap) {
  Record("Draw " + std::to_string(AX) + "," + std::to_string(Y) + " " + std::to_string(ABitmap.Width()) + "x" +
         std::to_string(ABitmap.Height()) + (ABitmap.Transparent() ? " transparent" : ""));
  TZvUprightBlock upright(fTarget, Rect(AX, Y, AX + ABitmap.Width(), Y + ABitmap.Height()));
  const int X = upright.Where.Left;
  if (fTarget->Vector()) {
    VectorPicture(fTarget, Rect(X, Y, X + ABitmap.Width(), Y + ABitmap.Height()), ABitmap, ABitmap.Transparent());
    return;
  }
  uint32_t key = ToPixel(ABitmap.TransparentColor());
  if (!ABitmap.Transparent()) {
    // Opaque: whole rows within the target's clip, one flush for all.
    const TPoint o = fTarget->Origin();
    const TRect clip = fTarget->SurfaceClip();
    for (int y = 0; y < ABitmap.Height(); ++y) {
      const int ty = Y + y + o.Y;
      if (ty < clip.Top || ty >= clip.Bottom) continue;
      uint32_t* dst = fTarget->PixelRow(ty);
      if (!dst) continue;
      const uint32_t* src = ABitmap.ScanLine(y);
      // Cuts the columns to the clip: if the picture starts at -5 on the surface and the clip at
      // 0, copying begins with column 5.
      const int from = std::max(0, clip.Left - (X + o.X)), to = std::min(ABitmap.Width(), clip.Right - (X + o.X));
      for (int x = from; x < to; ++x) dst[X + x + o.X] = src[x] & 0xFFFFFF;
    }
    fTarget->MarkDirty();
    return;
  }
  // A transparent bitmap goes pixel by pixel, leaving out those in its transparent colour. The
  // comparison is made without the top byte, because the key has none.
  for (int y = 0; y < ABitmap.Height(); ++y) {
    uint32_t* src = ABitmap.ScanLine(y);
    for (int x = 0; x < ABitmap.Width(); ++x) {
      uint32_t p = src[x] & 0xFFFFFF;
      if (p == key) continue;
      fTarget->SetPixel(X + x, Y + y, FromPixel(p));
    }
  }
}

void TCanvas::StretchDraw(const TRect& ARect, TBitmap& ABitmap) {
  // Also keeps the divisions below from having a zero width or height.
  if (ABitmap.Empty() || ARect.IsEmpty()) return;
  TZvUprightBlock upright(fTarget, ARect);
  const TRect& R = upright.Where;
  if (fTarget->Vector()) {
    VectorPicture(fTarget, R, ABitmap, ABitmap.Transparent());
    return;
  }
  uint32_t key = ToPixel(ABitmap.TransparentColor());
  for (int y = 0; y < R.Height(); ++y) {
    // Takes the nearest source row. Since y stays below the target's height, the result stays
    // below the bitmap's.
    uint32_t* src = ABitmap.ScanLine(y * ABitmap.Height() / R.Height());
    for (int x = 0; x < R.Width(); ++x) {
      uint32_t p = src[x * ABitmap.Width() / R.Width()] & 0xFFFFFF;
      if (ABitmap.Transparent() && p == key) continue;
      fTarget->SetPixel(R.Left + x, R.Top + y, FromPixel(p));
    }
  }
}

// ---------------------------------------------------------------------------
// TBitmap

void TBitmap::SetSize(int AWidth, int AHeight) {
  // Negative sizes count as zero. Listeners hear of the change only if the size really differs,
  // and after the new image is in place.
  AWidth = std::max(AWidth, 0), AHeight = std::max(AHeight, 0);
  bool same = AWidth == fWidth && AHeight == fHeight;
  Resize(AWidth, AHeight);
  if (!same) Changed();
}

void TBitmap::Resize(int AWidth, int AHeight) {
  // The test of fImage lets the first call through even when the size asked for equals the initial
  // one.
  if (AWidth == fWidth && AHeight == fHeight && fImage) return;
  // The canvas is at least 1 x 1 so that an empty bitmap still has something to draw on; fWidth
  // and fHeight keep the true size. The overlap with the old picture is copied and the rest stays
  // black.
  auto img = std::make_unique<TZvCanvas>(std::max(AWidth, 1), std::max(AHeight, 1), clBlack);
  if (fImage)
    for (int y = 0; y < std::min(AHeight, fHeight); ++y)
      std::memcpy(img->PixelRow(y), fImage->PixelRow(y), sizeof(uint32_t) * std::min(AWidth, fWidth));
  fImage = std::move(img);
  fWidth = AWidth, fHeight = AHeight;
  // The canvas points at the image just replaced, so it must go too. References from Canvas() and
  // row pointers from ScanLine() end with each resize.
  fCanvas.reset();
}

void TBitmap::Sync() {
  // Makes the image on first use, so a bitmap that is never drawn on or sized costs no surface.
  if (!fImage) fImage = std::make_unique<TZvCanvas>(1, 1, clBlack);
}

uint32_t* TBitmap::ScanLine(int Y) {
  Sync();
  if (Y < 0 || Y >= fHeight) throw EInvalidGraphic(u"Scan line index out of range");
  // The caller may write through the pointer, so the image is marked as changed on every call,
  // even one that only reads.
  fImage->MarkDirty();
  return fImage->PixelRow(Y);
}

TColor TBitmap::Pixel(int X, int Y) const {
  // Outside the bitmap the answer is clNone, while ScanLine throws for a bad row and SetPixel
  // ignores a bad point.
  if (!fImage || X < 0 || Y < 0 || X >= fWidth || Y >= fHeight) return clNone;
  return fImage->GetPixel(X, Y);
}

void TBitmap::SetPixel(int X, int Y, TColor AColor) {
  if (X < 0 || Y < 0 || X >= fWidth || Y >= fHeight) return;
  Sync();
  fImage->SetPixel(X, Y, AColor);
}

TCanvas& TBitmap::Canvas() {
  Sync();
  if (!fCanvas) fCanvas = std::make_unique<TCanvas>(fImage.get());
  return *fCanvas;
}

void TBitmap::Assign(TPersistent* Source) {
  auto* b = dynamic_cast<TBitmap*>(Source);
  if (!b) {
    TPersistent::Assign(Source);
    return;
  }
  fFormat = b->fFormat;
  fTransparent = b->fTransparent;
  fTransparentColor = b->fTransparentColor;
  fTransparentMode = b->fTransparentMode;
  fAlphaFormat = b->fAlphaFormat;
  fImage.reset();
  fWidth = fHeight = 0;
  // Resize is used rather than SetSize because it raises no event; listeners are told once, after
  // the pixels are in.
  Resize(b->fWidth, b->fHeight);
  for (int y = 0; y < fHeight; ++y) std::memcpy(ScanLine(y), b->ScanLine(y), sizeof(uint32_t) * fWidth);
  Changed();
}

void TBitmap::SaveToStream(TStream& AStream) const {
  TBitmap& b = const_cast<TBitmap&>(*this);
  // Formats other than pf32bit are all written with 24 bits.
  int bpp = fFormat == pf32bit ? 32 : 24;
  // BMP rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes and are
  // stored in 12.
  uint32_t stride = ((static_cast<uint32_t>(fWidth) * bpp / 8) + 3) & ~3u;
  uint32_t imageSize = stride * static_cast<uint32_t>(fHeight);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  // The pixels start after 54 bytes: 14 for the file header and 40 for the information header.
  Put32(out, 54 + imageSize);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(fWidth));
  Put32(out, static_cast<uint32_t>(fHeight));
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bpp));
  Put32(out, 0);
  Put32(out, imageSize);
  Put32(out, 3780);
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  // A positive height in the header means that rows are stored from the bottom up.
  for (int y = fHeight - 1; y >= 0; --y) {
    uint32_t* row = b.ScanLine(y);
    size_t start = out.size();
    for (int x = 0; x < fWidth; ++x) {
      out.push_back(row[x] & 0xFF);
      out.push_back((row[x] >> 8) & 0xFF);
      out.push_back((row[x] >> 16) & 0xFF);
      if (bpp == 32) out.push_back((row[x] >> 24) & 0xFF);
    }
    while (out.size() - start < stride) out.push_back(0);
  }
  AStream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

void TBitmap::LoadFromStream(TStream& AStream) {
  std::vector<uint8_t> d = ReadAll(AStream);
  // 54 bytes are the two headers, so the fixed offsets read below lie within the data.
  if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') throw EInvalidGraphic(u"Bitmap image is not valid");
  uint32_t offset = Get32(&d[10]), header = Get32(&d[14]);
  int32_t w = static_cast<int32_t>(Get32(&d[18])), h = static_cast<int32_t>(Get32(&d[22]));
  uint32_t bpp = Get16(&d[28]), compression = Get32(&d[30]);
  // A height of INT32_MIN has no positive counterpart.
  if (h == INT32_MIN) throw EInvalidGraphic(u"Bitmap image is not valid");
  // A negative height marks rows stored from the top down.
  bool topDown = h < 0;
  if (topDown) h = -h;
  // Only uncompressed pictures with 24 or 32 bits are read. Everything is checked before the
  // bitmap is changed, so refused data leaves it as it was.
  if (header < 40 || compression != 0 || (bpp != 24 && bpp != 32) || w <= 0 || h <= 0 || !ZvPictureFits(w, h))
    throw EInvalidGraphic(u"Bitmap image is not valid");
  uint64_t stride = ((static_cast<uint64_t>(w) * bpp / 8) + 3) & ~uint64_t{3};
  // The offset is checked first, so the subtraction cannot wrap. The row arithmetic uses 64 bits
  // for the same reason.
  if (offset > d.size() || stride * static_cast<uint64_t>(h) > d.size() - offset)
    throw EInvalidGraphic(u"Bitmap image is not valid");
  fFormat = bpp == 32 ? pf32bit : pf24bit;
  // Dropping the old image first keeps Resize from copying its pixels into the new one.
  fImage.reset();
  fWidth = fHeight = 0;
  Resize(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = d.data() + offset + stride * static_cast<uint64_t>(topDown ? y : h - 1 - y);
    uint32_t* row = ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = src + static_cast<size_t>(x) * (bpp / 8);
      row[x] = p[0] | (p[1] << 8) | (p[2] << 16) | (bpp == 32 ? static_cast<uint32_t>(p[3]) << 24 : 0);
    }
  }
  Changed();
}

// The caller owns the copy and must delete it; TPicture puts it into a unique_ptr at once.
TGraphic* TBitmap::NewCopy() const {
  auto* b = new TBitmap;
  b->Assign(const_cast<TBitmap*>(this));
  return b;
}

bool TBitmap::AssignToBitmap(TBitmap& ABitmap) const {
  ABitmap.Assign(const_cast<TBitmap*>(this));
  return true;
}

void TBitmap::LoadFromResourceName(HINSTANCE AInstance, const UnicodeString& AName) {
  TBytes data = ZvLoadResource(AInstance, AName, RT_BITMAP);
  TMemoryStream s;
  if (!data.empty()) s.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  s.SetPosition(0);
  static const uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  // A bitmap resource may also hold a PNG, which is told by its first bytes. It is decoded into a
  // temporary bitmap, so Assign reports the change with the finished picture. An empty resource is
  // refused by LoadFromStream.
  if (data.size() >= 4 && std::equal(kPng, kPng + 4, data.begin())) {
    TBitmap read;
    LoadPng(s, read);
    Assign(&read);
  } else {
    LoadFromStream(s);
  }
}

// Looks only at the header and gives the bits per pixel as stored, before decoding widens them: a
// palette PNG of depth 8 gives 8 * 1 = 8. Unknown data and PNG colour types above 6 give 0.
int ZvPictureBitsPerPixel(const TBytes& AData) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (AData.size() >= 26 && std::equal(kPng, kPng + 8, AData.begin())) {
    // IHDR: the bit depth per channel and the colour type.
    static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
    const int depth = AData[24], type = AData[25];
    return type <= 6 ? depth * kChannels[type] : 0;
  }
  if (AData.size() >= 30 && AData[0] == 'B' && AData[1] == 'M') return Get16(AData.data() + 28);
  return 0;
}

void ZvLoadMappedBitmap(TBitmap& ABitmap, HINSTANCE AInstance, const UnicodeString& AName, const TColorMap* AMap,
                        int ACount) {
  const int bits = ZvPictureBitsPerPixel(ZvLoadResource(AInstance, AName, RT_BITMAP));
  ABitmap.LoadFromResourceName(AInstance, AName);
  // Replaces colours only in pictures stored with 8 bits or fewer; others, and those of unknown
  // depth, stay as loaded.
  if (bits <= 0 || bits > 8 || ACount <= 0) return;
  std::vector<std::pair<uint32_t, uint32_t>> map;
  for (int i = 0; i < ACount; ++i) map.emplace_back(ToPixel(AMap[i].From), ToPixel(AMap[i].To));
  for (int y = 0; y < ABitmap.Height(); ++y) {
    uint32_t* row = ABitmap.ScanLine(y);
    for (int x = 0; x < ABitmap.Width(); ++x) {
      // The alpha byte is kept aside, since the map compares and replaces only the colour.
      const uint32_t alpha = row[x] & 0xFF000000u, rgb = row[x] & 0xFFFFFFu;
      // The colour table is mapped once: a colour mapped is not mapped again.
      for (const auto& [from, to] : map)
        if (rgb == from) {
          row[x] = alpha | to;
          break;
        }
    }
  }
}

// ---------------------------------------------------------------------------
// TPicture

void TPicture::RegisterFileFormat(const TZvPictureFormat& AFormat) {
  // An entry with the same extension is replaced, so there is one per extension. The extension
  // must come without a leading dot: FindFormat strips one from the name it looks for, but none is
  // stripped here.
  std::lock_guard<std::mutex> g(gFormatsLock);
  auto& f = Formats();
  for (auto& e : f)
    if (e.Extension == Lower(AFormat.Extension)) {
      e = AFormat;
      e.Extension = Lower(AFormat.Extension);
      return;
    }
  f.push_back(AFormat);
  f.back().Extension = Lower(AFormat.Extension);
}

namespace {
struct TZvGraphicFormat {
  // Describes a format by a function that makes an empty graphic, which then loads itself. The
  // class name is the key for removing the entry.
  UnicodeString Extension, Description, ClassName;
  std::function<TGraphic*()> NewGraphic;
};
// Newest last; guarded by gFormatsLock.
std::vector<TZvGraphicFormat>& GraphicFormats() {
  static std::vector<TZvGraphicFormat> formats;
  return formats;
}
// Turns ".PNG" into "png", so names with and without the dot match. One dot is removed at most.
UnicodeString PlainExtension(const UnicodeString& AExtension) {
  UnicodeString e = Lower(AExtension);
  if (!e.empty() && e[0] == u'.') e.erase(0, 1);
  return e;
}
// Must be called with gFormatsLock held, and the pointer is good only while it stays held. The
// search runs from the newest entry, so a later registration hides an earlier one for the same
// extension.
const TZvGraphicFormat* FindGraphicFormat(const UnicodeString& AExtension) {
  UnicodeString e = PlainExtension(AExtension);
  auto& f = GraphicFormats();
  for (auto it = f.rbegin(); it != f.rend(); ++it)
    if (it->Extension == e) return &*it;
  return nullptr;
}
}  // namespace

void TPicture::RegisterFileFormat(const UnicodeString& AExtension, const UnicodeString& ADescription,
                                  const UnicodeString& AClassName, std::function<TGraphic*()> ANewGraphic) {
  std::lock_guard<std::mutex> g(gFormatsLock);
  // Added without looking for duplicates: when the newer entry is removed, the older one for that
  // extension takes effect again.
  GraphicFormats().push_back({PlainExtension(AExtension), ADescription, AClassName, std::move(ANewGraphic)});
}

void TPicture::UnregisterFileFormatClass(const UnicodeString& AClassName) {
  std::lock_guard<std::mutex> g(gFormatsLock);
  auto& f = GraphicFormats();
  f.erase(std::remove_if(f.begin(), f.end(), [&](const TZvGraphicFormat& e) { return e.ClassName == AClassName; }),
          f.end());
}

UnicodeString TPicture::FileFormatClassName(const UnicodeString& AExtension) {
  std::lock_guard<std::mutex> g(gFormatsLock);
  const TZvGraphicFormat* f = FindGraphicFormat(AExtension);
  // Copies the text while the lock is held. An unknown extension gives an empty string.
  return f ? f->ClassName : UnicodeString();
}

UnicodeString TPicture::FileFormatDescription(const UnicodeString& AExtension) {
  std::lock_guard<std::mutex> g(gFormatsLock);
  const TZvGraphicFormat* f = FindGraphicFormat(AExtension);
  return f ? f->Description : UnicodeString();
}

const TZvPictureFormat* TPicture::FindFormat(const UnicodeString& AExtension) {
  std::lock_guard<std::mutex> g(gFormatsLock);
  UnicodeString e = Lower(AExtension);
  if (!e.empty() && e[0] == u'.') e.erase(0, 1);
  for (auto& f : Formats())
    if (f.Extension == e) return &f;
  return nullptr;
}

namespace {
// Gives the part after the last dot in its original case. A dot before the last slash belongs to a
// directory, so "a.b/c" has no extension.
UnicodeString ExtensionOf(const UnicodeString& AFileName) {
  size_t dot = AFileName.rfind(u'.');
  size_t slash = AFileName.rfind(u'/');
  if (dot == UnicodeString::npos || (slash != UnicodeString::npos && dot < slash)) return u"";
  return AFileName.substr(dot + 1);
}
}  // namespace

TPicture::TPicture() { fBitmap.OnChange = TNotifyEventMethod::Bind<TPicture, &TPicture::GraphicChanged>(this); }

// Keeps one of two states: a bitmap in fBitmap with fOther null, or another kind of graphic in
// fOther with fBitmap emptied. The picture stores a copy, so the caller keeps its own object.
void TPicture::SetGraphic(TGraphic* AValue) {
  if (!AValue) {
    fOther.reset();
    fBitmap.SetSize(0, 0);
    return;
  }
  if (dynamic_cast<TBitmap*>(AValue)) {
    fOther.reset();
    fBitmap.Assign(AValue);
    return;
  }
  // The copy is made before anything is replaced, so a graphic that cannot be copied leaves the
  // picture as it was.
  std::unique_ptr<TGraphic> copy(AValue->NewCopy());
  if (!copy) throw EInvalidGraphic(u"Unsupported graphic format");
  fOther = std::move(copy);
  fBitmap.SetSize(0, 0);
  // Emptying a bitmap that is already empty raises no event, so the picture reports this change
  // itself.
  OnChange(this);
}

// Not a plain getter: a graphic of another kind is turned into pixels and then discarded, so what
// only that kind could hold is gone. If it has no pixels to give, the bitmap comes out empty.
TBitmap& TPicture::Bitmap() {
  if (fOther) {
    TBitmap pixels;
    fOther->AssignToBitmap(pixels);
    fOther.reset();
    fBitmap.Assign(&pixels);
  }
  return fBitmap;
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) return SetGraphic(nullptr);
  if (auto* p = dynamic_cast<TPicture*>(Source)) return SetGraphic(p->Graphic());
  if (auto* g = dynamic_cast<TGraphic*>(Source)) return SetGraphic(g);
  TPersistent::Assign(Source);
}

void TPicture::LoadFromFile(const UnicodeString& AFileName) {
  // The function is copied under the lock and called after its release, so code that creates or
  // loads a graphic can use the format lists without a deadlock.
  std::function<TGraphic*()> make;
  {
    std::lock_guard<std::mutex> g(gFormatsLock);
    if (const TZvGraphicFormat* gf = FindGraphicFormat(ExtensionOf(AFileName))) make = gf->NewGraphic;
  }
  if (make) {
    std::unique_ptr<TGraphic> graphic(make());
    {
      TFileStream s(AFileName, fmOpenRead);
      graphic->LoadFromStream(s);
    }
    // Reached only after the whole file has loaded; an exception before this leaves the old
    // picture in place.
    fOther = std::move(graphic);
    fBitmap.SetSize(0, 0);
    OnChange(this);
    return;
  }
  // Registered graphic classes are tried first, so they take precedence over a stream format for
  // the same extension.
  const TZvPictureFormat* f = FindFormat(ExtensionOf(AFileName));
  if (!f) throw EInvalidGraphic(Format(u"Unknown picture file extension (.%s)", {ExtensionOf(AFileName)}));
  // Read whole first: a file that cannot be read leaves the picture as it was.
  TBitmap read;
  {
    TFileStream s(AFileName, fmOpenRead);
    f->Load(s, read);
  }
  fOther.reset();
  fBitmap.Assign(&read);
}

void TPicture::SaveToFile(const UnicodeString& AFileName) {
  const TZvPictureFormat* f = FindFormat(ExtensionOf(AFileName));
  if (!f) throw EInvalidGraphic(Format(u"Unknown picture file extension (.%s)", {ExtensionOf(AFileName)}));
  // Encoded first, so a picture that cannot be written leaves no file.
  TMemoryStream encoded;
  TBitmap pixels;
  // A graphic that is no bitmap is saved by way of its pixels, and the picture itself is not
  // converted. Formats come only from the list with stream functions.
  if (fOther) fOther->AssignToBitmap(pixels);
  f->Save(encoded, fOther ? pixels : fBitmap);
  TWholeFileStream::WriteFile(AFileName, encoded.Memory(), encoded.Bytes().size());
}

// ---------------------------------------------------------------------------
// TImageList

TImageList::~TImageList() {
  // Links outlive the list in some orders of destruction; clearing Sender keeps their destructor
  // from calling into a list that is gone.
  for (TChangeLink* l : fLinks) l->Sender = nullptr;
}

TChangeLink::~TChangeLink() {
  if (Sender) Sender->UnRegisterChanges(this);
}

void TImageList::SetSize(int AWidth, int AHeight) {
  // Sides are at least 1, as AddMasked divides by the width. The images are all dropped, even when
  // the size is unchanged, because they are stored at the list's one size.
  fWidth = std::max(AWidth, 1), fHeight = std::max(AHeight, 1);
  Clear();
}

int TImageList::AddMasked(TBitmap& ABitmap, TColor AMaskColor) {
  int first = Count();
  uint32_t key = ToPixel(AMaskColor);
  // The bitmap is a strip of images side by side: 50 pixels at a width of 16 give 3 images, and
  // the last 2 columns are ignored.
  int n = ABitmap.Width() / fWidth;
  for (int i = 0; i < n; ++i) {
    TImage img;
    img.Pixels.resize(static_cast<size_t>(fWidth) * fHeight, 0);
    // Starts fully masked, so rows that a lower bitmap does not reach stay transparent.
    img.Mask.resize(img.Pixels.size(), true);
    for (int y = 0; y < std::min(fHeight, ABitmap.Height()); ++y) {
      uint32_t* row = ABitmap.ScanLine(y);
      for (int x = 0; x < fWidth; ++x) {
        uint32_t p = row[i * fWidth + x] & 0xFFFFFF;
        img.Pixels[y * fWidth + x] = p;
        img.Mask[y * fWidth + x] = p == key;
      }
    }
    fImages.push_back(std::move(img));
  }
  if (n > 0) Change();
  // Gives the index of the first image added, or -1 when the bitmap is narrower than one image.
  return n > 0 ? first : -1;
}

// Takes one image from the bitmap's top left corner. What the bitmap does not cover becomes
// transparent instead of keeping the old image.
void TImageList::ReplaceMasked(int AIndex, TBitmap& ABitmap, TColor AMaskColor) {
  if (AIndex < 0 || AIndex >= Count()) throw EInvalidOperation(u"Image list index out of range");
  uint32_t key = ToPixel(AMaskColor);
  TImage& img = fImages[AIndex];
  std::fill(img.Pixels.begin(), img.Pixels.end(), 0u);
  std::fill(img.Mask.begin(), img.Mask.end(), true);
  for (int y = 0; y < std::min(fHeight, ABitmap.Height()); ++y) {
    uint32_t* row = ABitmap.ScanLine(y);
    for (int x = 0; x < std::min(fWidth, ABitmap.Width()); ++x) {
      uint32_t p = row[x] & 0xFFFFFF;
      img.Pixels[y * fWidth + x] = p;
      img.Mask[y * fWidth + x] = p == key;
    }
  }
  Change();
}

void TImageList::Clear() {
  if (fImages.empty()) return;
  fImages.clear();
  // Links hear of it only if there was something to remove.
  Change();
}

void TImageList::Delete(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) throw EInvalidOperation(u"Image list index out of range");
  fImages.erase(fImages.begin() + AIndex);
  Change();
}

void TImageList::Draw(TCanvas& ACanvas, int X, int Y, int AIndex, bool AEnabled) {
  // A bad index draws nothing, whereas Delete, ReplaceMasked, GetBitmap and GetIcon throw for it.
  if (AIndex < 0 || AIndex >= Count()) return;
  const TImage& img = fImages[AIndex];
  if (auto* r = dynamic_cast<TZvRecordingCanvas*>(ACanvas.Target()))
    r->Calls.push_back("ImageList " + std::to_string(AIndex) + " at " + std::to_string(X) + "," + std::to_string(Y) +
                       (AEnabled ? "" : " disabled"));
  TZvUprightBlock upright(ACanvas.Target(), Rect(X, Y, X + fWidth, Y + fHeight));
  const int left = upright.Where.Left;
  for (int y = 0; y < fHeight; ++y)
    for (int x = 0; x < fWidth; ++x) {
      if (img.Mask[y * fWidth + x]) continue;
      // A disabled image is a silhouette: each visible pixel takes the shadow colour, whatever its
      // own colour was.
      ACanvas.SetPixel(left + x, Y + y, AEnabled ? FromPixel(img.Pixels[y * fWidth + x]) : clBtnShadow);
    }
}

void TImageList::GetBitmap(int AIndex, TBitmap& ABitmap) {
  if (AIndex < 0 || AIndex >= Count()) throw EInvalidOperation(u"Image list index out of range");
  ABitmap.SetSize(fWidth, fHeight);
  const TImage& img = fImages[AIndex];
  uint32_t key = ToPixel(clFuchsia);
  for (int y = 0; y < fHeight; ++y) {
    uint32_t* row = ABitmap.ScanLine(y);
    // The mask has no place of its own in a bitmap, so masked pixels are written in fuchsia.
    for (int x = 0; x < fWidth; ++x) row[x] = img.Mask[y * fWidth + x] ? key : img.Pixels[y * fWidth + x];
  }
  ABitmap.SetTransparent(true);
}

void TImageList::GetIcon(int AIndex, TIcon& AIcon) {
  if (AIndex < 0 || AIndex >= Count()) throw EInvalidOperation(u"Image list index out of range");
  const TImage& img = fImages[AIndex];
  auto icon = std::make_unique<TZvIconImage>();
  icon->Width = fWidth, icon->Height = fHeight;
  icon->Pixels.resize(img.Pixels.size());
  icon->Mask = img.Mask;
  // Visible pixels get full alpha, because the list stores colours without one; masked pixels
  // become zero throughout.
  for (size_t i = 0; i < img.Pixels.size(); ++i) icon->Pixels[i] = img.Mask[i] ? 0 : (img.Pixels[i] | 0xFF000000u);
  AIcon.SetImage(std::move(icon));
}

int TImageList::AddIcon(TIcon* AIcon) {
  // The icon must have exactly the list's size; nothing is scaled or cut.
  if (!AIcon || AIcon->Empty() || AIcon->Width() != fWidth || AIcon->Height() != fHeight)
    throw EInvalidOperation(u"Invalid image size");
  const TZvIconImage* icon = AIcon->Image();
  TImage img;
  img.Pixels.resize(icon->Pixels.size());
  img.Mask.resize(icon->Pixels.size());
  for (size_t i = 0; i < icon->Pixels.size(); ++i) {
    // A pixel is transparent if the mask says so or if its alpha is zero. Partial alpha is not
    // kept: such a pixel becomes fully visible. An icon with a short mask is taken as unmasked
    // beyond its end.
    bool masked = (i < icon->Mask.size() && icon->Mask[i]) || (icon->Pixels[i] >> 24) == 0;
    img.Pixels[i] = icon->Pixels[i] & 0xFFFFFF;
    img.Mask[i] = masked;
  }
  fImages.push_back(std::move(img));
  Change();
  return Count() - 1;
}

// The list keeps the bare pointer and does not own the link. The link's destructor removes it
// again through Sender.
void TImageList::RegisterChanges(TChangeLink* ALink) {
  ALink->Sender = this;
  fLinks.push_back(ALink);
}

void TImageList::UnRegisterChanges(TChangeLink* ALink) {
  fLinks.erase(std::remove(fLinks.begin(), fLinks.end(), ALink), fLinks.end());
  ALink->Sender = nullptr;
}

void TImageList::Change() {
  // Goes through a copy of the links, because a handler may register or remove one, which would
  // upset a loop over the list itself.
  for (TChangeLink* l : std::vector<TChangeLink*>(fLinks))
    if (l->OnChange) l->OnChange(this);
}

namespace {

// Red, green, blue to hue, lightness, saturation on the 0..240 scale, and
// back.
void ZvRGBToHLS(TColor C, int& H, int& L, int& S) {
  // Pure red has a maximum of 1 and a minimum of 0, which gives hue 0, lightness 120 and
  // saturation 240. For a grey the two are equal, so hue and saturation stay 0 and the divisions
  // are skipped.
  double r = GetRValue(C) / 255.0, g = GetGValue(C) / 255.0, b = GetBValue(C) / 255.0;
  double mx = std::max({r, g, b}), mn = std::min({r, g, b}), l = (mx + mn) / 2, h = 0, s = 0;
  if (mx != mn) {
    double d = mx - mn;
    s = l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    // Adding 6 keeps hues between magenta and red positive: magenta gives -1 + 6 = 5, which is 200
    // on the 240 scale.
    if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h /= 6;
  }
  H = static_cast<int>(std::lround(h * 240)), L = static_cast<int>(std::lround(l * 240)),
  S = static_cast<int>(std::lround(s * 240));
}

// One channel at its place t on the colour circle: it rises from p to q, stays at q, falls back to
// p and stays there. The first two lines bring t back into 0 to 1 after the shift by a third.
double ZvHueToRGB(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

TColor ZvHLSToRGB(int H, int L, int S) {
  double h = H / 240.0, l = L / 240.0, s = S / 240.0, r = l, g = l, b = l;
  if (s > 0) {
    // p and q are the lowest and highest channel values. For hue 0, lightness 120 and saturation
    // 240 they are 0 and 1, and red comes back. Without saturation all channels equal the
    // lightness.
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    r = ZvHueToRGB(p, q, h + 1.0 / 3), g = ZvHueToRGB(p, q, h), b = ZvHueToRGB(p, q, h - 1.0 / 3);
  }
  auto c = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v * 255), 0L, 255L)); };
  return RGB(c(r), c(g), c(b));
}

TColor ZvAdjustLightness(TColor AColor, int ALuminance) {
  int h, l, s;
  ZvRGBToHLS(ColorToRGB(AColor), h, l, s);
  // The shift is on the 0 to 240 scale and the result is held within it: lightness 120 with -40
  // becomes 80. Hue and saturation are kept.
  return ZvHLSToRGB(h, std::clamp(l + ALuminance, 0, 240), s);
}

}  // namespace

// Both functions do the same calculation; the sign of ALuminance decides whether the colour gets
// darker or lighter, not the name.
TColor GetShadowColor(TColor AColor, int ALuminance) { return ZvAdjustLightness(AColor, ALuminance); }
TColor GetHighLightColor(TColor AColor, int ALuminance) { return ZvAdjustLightness(AColor, ALuminance); }

void ZvGradientFillVertical(TCanvas& ACanvas, const TRect& R, TColor AStart, TColor AEnd) {
  if (auto* rec = dynamic_cast<TZvRecordingCanvas*>(ACanvas.Target()))
    rec->Calls.push_back("GradientV " + std::to_string(R.Left) + "," + std::to_string(R.Top) + "," +
                         std::to_string(R.Right) + "," + std::to_string(R.Bottom) + " #" + Hex6(AStart) + " #" +
                         Hex6(AEnd));
  if (R.IsEmpty()) return;
  TColor a = ColorToRGB(AStart), b = ColorToRGB(AEnd);
  TZvCanvas* t = ACanvas.Target();
  const int h = R.Height();
  for (int y = 0; y < h; ++y) {
    // Divides by h - 1 so that the last row has exactly the end colour: from 0 to 200 over 5 rows,
    // row 1 gets 50. A single row takes the start colour, which avoids a division by zero.
    auto mix = [&](int ca, int cb) { return h > 1 ? ca + (cb - ca) * y / (h - 1) : ca; };
    t->SetBrushColor(RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                         mix(GetBValue(a), GetBValue(b))));
    t->TZvCanvas::FillRect(Rect(R.Left, R.Top + y, R.Right, R.Top + y + 1));
  }
  // The rows changed the target's brush colour, so the canvas's own is put back.
  t->SetBrushColor(ACanvas.Brush.Color());
}

bool RectVisible(HDC DC, const TRect& R) {
  if (!DC) return false;
  TRect c = DC->ClipRect();
  // The overlap must be at least one pixel each way; rectangles that only touch at an edge do not
  // count as visible.
  return std::max(c.Left, R.Left) < std::min(c.Right, R.Right) && std::max(c.Top, R.Top) < std::min(c.Bottom, R.Bottom);
}

// ---------------------------------------------------------------------------
// The image list's stored form

namespace {

constexpr uint8_t kImageListMagic[4] = {'Z', 'V', 'I', 'L'};
// The 17 bytes are 4 of magic, 2 of version, 3 of zeros, 2 each for width and height and 4 for the
// count. WriteData and ReadData must agree on them.
constexpr size_t kImageListHeader = 17;
// Larger lists are no image list of ours.
constexpr uint32_t kImageListMaxSide = 1024, kImageListMaxCount = 65536;

}  // namespace

void TImageList::ReadData(TStream& AStream) {
  // Takes the rest of the stream as one list, so nothing else may follow it there.
  std::vector<uint8_t> data = ReadAll(AStream);
  if (data.size() < kImageListHeader || !std::equal(kImageListMagic, kImageListMagic + 4, data.begin()) ||
      Get16(&data[4]) != 1)
    throw EReadError(u"Invalid image list data");
  uint32_t w = Get16(&data[9]), h = Get16(&data[11]), count = Get32(&data[13]);
  if (w == 0 || h == 0 || w > kImageListMaxSide || h > kImageListMaxSide || count > kImageListMaxCount)
    throw EReadError(u"Invalid image list data");
  // Five bytes a pixel, four of colour and one of mask: a 16 x 16 image takes 1280 bytes, and a
  // list of two takes 17 + 2560 = 2577.
  size_t per = static_cast<size_t>(w) * h * 5;
  // The size must match exactly, in both directions. This is checked before the images are made,
  // so the count alone cannot cause a large allocation.
  if (data.size() != kImageListHeader + per * count) throw EReadError(u"Invalid image list data");
  std::vector<TImage> images(count);
  const uint8_t* p = data.data() + kImageListHeader;
  for (TImage& img : images) {
    size_t n = static_cast<size_t>(w) * h;
    img.Pixels.resize(n);
    img.Mask.resize(n);
    // All colours of an image come first, then all of its mask bytes; any nonzero mask byte means
    // transparent.
    for (size_t i = 0; i < n; ++i, p += 4) img.Pixels[i] = Get32(p) & 0xFFFFFF;
    for (size_t i = 0; i < n; ++i, ++p) img.Mask[i] = *p != 0;
  }
  // Size and images are replaced together at the end, so refused data leaves the list unchanged.
  fWidth = static_cast<int>(w), fHeight = static_cast<int>(h);
  fImages = std::move(images);
  Change();
}

void TImageList::WriteData(TStream& AStream) {
  std::vector<uint8_t> b(kImageListMagic, kImageListMagic + 4);
  Put16(b, 1);
  // Three zero bytes that ReadData skips without looking at them.
  b.insert(b.end(), 3, 0);
  Put16(b, static_cast<uint32_t>(fWidth));
  Put16(b, static_cast<uint32_t>(fHeight));
  Put32(b, static_cast<uint32_t>(fImages.size()));
  for (const TImage& img : fImages) {
    for (uint32_t px : img.Pixels) Put32(b, px & 0xFFFFFF);
    for (bool m : img.Mask) b.push_back(m ? 1 : 0);
  }
  AStream.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}

// ---------------------------------------------------------------------------
// TIcon

TGraphic* TIcon::NewCopy() const {
  auto* icon = new TIcon;
  // Copies the pixels and mask, so the two icons share nothing. An empty icon gives an empty copy.
  if (fImage) icon->SetImage(std::make_unique<TZvIconImage>(*fImage));
  return icon;
}

bool TIcon::AssignToBitmap(TBitmap& ABitmap) const {
  // Without an image the answer is false and the bitmap is left alone.
  if (!fImage) return false;
  ABitmap.SetPixelFormat(pf32bit);
  ABitmap.SetSize(fImage->Width, fImage->Height);
  for (int y = 0; y < fImage->Height; ++y) {
    uint32_t* row = ABitmap.ScanLine(y);
    for (int x = 0; x < fImage->Width; ++x) {
      size_t i = static_cast<size_t>(y) * fImage->Width + x;
      bool masked = i < fImage->Mask.size() && fImage->Mask[i];
      row[x] = masked ? 0 : fImage->Pixels[i];
    }
  }
  return true;
}

// Takes ownership and frees the previous image, so pointers from Image() are no longer valid
// afterwards. Null makes the icon empty.
void TIcon::SetImage(std::unique_ptr<TZvIconImage> AImage) {
  fImage = std::move(AImage);
  Changed();
}

namespace {

constexpr int kIconMaxSide = 256;

// One BMP entry of an icon: the 40-byte header (height twice the image's),
// the colour rows bottom-up, the AND mask rows bottom-up.
std::unique_ptr<TZvIconImage> ReadIconDib(const uint8_t* p, size_t n) {
  if (n < 40 || Get32(p) < 40) throw EInvalidGraphic(u"Invalid icon");
  int w = static_cast<int32_t>(Get32(p + 4)), h2 = static_cast<int32_t>(Get32(p + 8));
  int bits = static_cast<int>(Get16(p + 14));
  if (w <= 0 || w > kIconMaxSide || h2 <= 0 || h2 > 2 * kIconMaxSide || h2 % 2 || (bits != 32 && bits != 24))
    throw EInvalidGraphic(u"Invalid icon");
  // The stored height counts the colour rows and the mask rows together, which is why an odd value
  // was refused.
  int h = h2 / 2;
  size_t header = Get32(p);
  // Both kinds of row are padded to 32 bits: 17 pixels at 24 bits take 408 bits and so 52 bytes,
  // while their mask takes 4.
  size_t colourRow = ((static_cast<size_t>(w) * bits + 31) / 32) * 4, maskRow = ((static_cast<size_t>(w) + 31) / 32) * 4;
  // The header size is checked before it is subtracted, so the remainder cannot wrap around.
  if (header > n || n - header < colourRow * h + maskRow * h) throw EInvalidGraphic(u"Invalid icon");
  auto img = std::make_unique<TZvIconImage>();
  img->Width = w, img->Height = h;
  img->Pixels.resize(static_cast<size_t>(w) * h);
  img->Mask.resize(static_cast<size_t>(w) * h);
  const uint8_t* colours = p + header;
  const uint8_t* mask = colours + colourRow * h;
  for (int y = 0; y < h; ++y) {
    // Stored rows run from the bottom up, so image row 0 is the last one.
    const uint8_t* row = colours + colourRow * (h - 1 - y);
    const uint8_t* mrow = mask + maskRow * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* c = row + x * (bits / 8);
      // Entries with 24 bits have no alpha and count as opaque; the mask alone then decides what
      // is transparent.
      uint32_t a = bits == 32 ? c[3] : 0xFF;
      // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1.
      bool transparent = (mrow[x / 8] >> (7 - x % 8)) & 1;
      img->Pixels[static_cast<size_t>(y) * w + x] = (a << 24) | (c[2] << 16) | (c[1] << 8) | c[0];
      img->Mask[static_cast<size_t>(y) * w + x] = transparent;
    }
  }
  return img;
}

std::unique_ptr<TZvIconImage> ReadIconPng(const uint8_t* p, size_t n) {
  TPointerStream stream(p, n);
  TBitmap bitmap;
  LoadPng(stream, bitmap);
  if (bitmap.Width() > kIconMaxSide || bitmap.Height() > kIconMaxSide) throw EInvalidGraphic(u"Invalid icon");
  auto img = std::make_unique<TZvIconImage>();
  img->Width = bitmap.Width(), img->Height = bitmap.Height();
  for (int y = 0; y < img->Height; ++y)
    for (int x = 0; x < img->Width; ++x) {
      uint32_t px = bitmap.ScanLine(y)[x];
      img->Pixels.push_back(px);
      // A PNG entry has no separate mask, so one is made from the pixels whose alpha is zero.
      // Partly transparent ones stay unmasked and keep their alpha.
      img->Mask.push_back((px >> 24) == 0);
    }
  return img;
}

}  // namespace

void TIcon::LoadFromStream(TStream& AStream) {
  std::vector<uint8_t> d = ReadAll(AStream);
  // The header must have a zero word, type 1 for icons and at least one entry. Cursor files have
  // type 2 and are refused.
  if (d.size() < 6 || Get16(&d[0]) != 0 || Get16(&d[2]) != 1 || Get16(&d[4]) == 0) throw EInvalidGraphic(u"Invalid icon");
  size_t count = Get16(&d[4]);
  if (d.size() < 6 + 16 * count) throw EInvalidGraphic(u"Invalid icon");
  // The largest entry.
  size_t best = 0;
  int bestArea = -1;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = &d[6 + 16 * i];
    // A side is stored in one byte, where 0 stands for 256.
    int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
    // Only a larger area replaces the choice, so of several entries with the same size the first
    // is taken, whatever its colour depth.
    if (w * h > bestArea) bestArea = w * h, best = i;
  }
  const uint8_t* e = &d[6 + 16 * best];
  size_t size = Get32(e + 8), offset = Get32(e + 12);
  // The entry must lie within the data, and the offset is tested before it is subtracted. Eight
  // bytes are the least that the signature test below can look at.
  if (offset > d.size() || size > d.size() - offset || size < 8) throw EInvalidGraphic(u"Invalid icon");
  const uint8_t* image = d.data() + offset;
  static constexpr uint8_t kPng[4] = {0x89, 'P', 'N', 'G'};
  // An entry is a whole PNG or a headerless BMP, told apart by the first four bytes rather than by
  // the directory. The new image is read completely before SetImage replaces the old one.
  SetImage(std::equal(kPng, kPng + 4, image) ? ReadIconPng(image, size) : ReadIconDib(image, size));
}

// Writes a file with a single 32-bit entry, even when the icon came from a PNG entry. The image is
// built first, because the directory needs its length.
void TIcon::SaveToStream(TStream& AStream) const {
  if (!fImage) throw EInvalidGraphic(u"Empty icon");
  int w = fImage->Width, h = fImage->Height;
  size_t maskRow = ((static_cast<size_t>(w) + 31) / 32) * 4;
  std::vector<uint8_t> dib;
  Put32(dib, 40);
  Put32(dib, static_cast<uint32_t>(w));
  // Twice the image's height, as the colour rows are followed by as many mask rows; ReadIconDib
  // halves it again.
  Put32(dib, static_cast<uint32_t>(2 * h));
  Put16(dib, 1);
  Put16(dib, 32);
  Put32(dib, 0);
  Put32(dib, static_cast<uint32_t>(w * h * 4 + maskRow * h));
  for (int i = 0; i < 4; ++i) Put32(dib, 0);
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) {
      uint32_t px = fImage->Pixels[static_cast<size_t>(y) * w + x];
      dib.push_back(px & 0xFF), dib.push_back((px >> 8) & 0xFF), dib.push_back((px >> 16) & 0xFF);
      dib.push_back((px >> 24) & 0xFF);
    }
  for (int y = h - 1; y >= 0; --y) {
    // Starts with zeros, so the padding after the last pixel is clear as well.
    std::vector<uint8_t> row(maskRow, 0);
    for (int x = 0; x < w; ++x)
      if (fImage->Mask[static_cast<size_t>(y) * w + x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    dib.insert(dib.end(), row.begin(), row.end());
  }
  std::vector<uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, 1);
  // 256 does not fit into the byte and is stored as 0, as LoadFromStream reads it.
  file.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));
  file.push_back(static_cast<uint8_t>(h >= 256 ? 0 : h));
  file.push_back(0), file.push_back(0);
  Put16(file, 1);
  Put16(file, 32);
  Put32(file, static_cast<uint32_t>(dib.size()));
  // The image starts at byte 22, after the 6-byte header and one 16-byte entry.
  Put32(file, 22);
  file.insert(file.end(), dib.begin(), dib.end());
  AStream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}
