/*
 * Tells stored pictures apart by a few leading bytes or by class name, and rebuilds a bitmap file
 * as an icon file without decoding pixels. The stream tests go through HasSignature, which leaves
 * the position as it was, so GetImageGraphicType can run them one after another on one stream.
 * TZvGraphicData keeps the file bytes, and width and height are read out of them on request.
 * ConvertBitmapToIcon relies on HasInfoHeader passing before it touches a header field.
 */
#include "ZCLGraphic.h"
#include "iZRLScope.h"

#include <cstring>

namespace {

// The signature at its absolute offset; the position is put back, also
// when reading fails.
bool HasSignature(TStream& s, const uint8_t* sig, int n, int64_t offset = 0) {
  int64_t at = s.Position();
  // Sized for the longest signature, so n must not exceed 4.
  uint8_t buf[4] = {};
  int32_t got = 0;
  {
    TZvScopeExit atEnd([&] { s.SetPosition(at); });
    s.SetPosition(offset);
    got = s.Read(buf, n);
  }
  // Without the length test a stream of just 00 00 01 would pass as an icon, because buf starts
  // zero-filled.
  return got == n && std::memcmp(buf, sig, n) == 0;
}

uint32_t Le32(const TBytes& b, size_t at) {
  // The top byte is widened first: as an int, a value from 0x80 up would be shifted into the sign
  // bit. The caller guarantees four bytes from at.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(const TBytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
void Put32(TBytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(TBytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

bool HasInfoHeader(const TBytes& b) {
  // The size test comes first and covers the 54 bytes that the fixed offsets reach. A header
  // length below 40 means the older form, which keeps width and height as 16-bit values.
  return b.size() >= kFileHeader + kInfoHeader && b[0] == 'B' && b[1] == 'M' && Le32(b, kFileHeader) >= kInfoHeader;
}

}  // namespace

bool ZCLGraphic::IsItGif(TStream& AStream) {
  static const uint8_t sig[4] = {'G', 'I', 'F', '8'};
  return HasSignature(AStream, sig, 4);
}

bool ZCLGraphic::IsItBmp(TStream& AStream) {
  static const uint8_t sig[2] = {'B', 'M'};
  return HasSignature(AStream, sig, 2);
}

bool ZCLGraphic::IsItJpg(TStream& AStream) {
  static const uint8_t sig[2] = {0xFF, 0xD8};
  return HasSignature(AStream, sig, 2);
}

bool ZCLGraphic::IsItPng(TStream& AStream) {
  static const uint8_t sig[3] = {'P', 'N', 'G'};
  return HasSignature(AStream, sig, 3, 1);
}

bool ZCLGraphic::IsItIco(TStream& AStream) {
  static const uint8_t sig[4] = {0, 0, 1, 0};
  return HasSignature(AStream, sig, 4);
}

bool ZCLGraphic::IsItEmf(TStream& AStream) {
  static const uint8_t sig[2] = {1, 0};
  return HasSignature(AStream, sig, 2);
}

bool ZCLGraphic::IsItGif(const UnicodeString& AClassName) { return AClassName == u"TGIFImage"; }
bool ZCLGraphic::IsItBmp(const UnicodeString& AClassName) { return AClassName == u"TBitmap"; }
bool ZCLGraphic::IsItJpg(const UnicodeString& AClassName) {
  return AClassName == u"TJPEGImage" || AClassName == u"TZvGDIPPicture";
}
bool ZCLGraphic::IsItPng(const UnicodeString& AClassName) { return AClassName == u"TPNGImage"; }
bool ZCLGraphic::IsItIco(const UnicodeString& AClassName) { return AClassName == u"TIcon"; }
bool ZCLGraphic::IsItEmf(const UnicodeString& AClassName) { return AClassName == u"TMetafile"; }

bool ZCLGraphic::IsItIco(const TBytes& ABytes) {
  return ABytes.size() >= 4 && ABytes[0] == 0 && ABytes[1] == 0 && ABytes[2] == 1 && ABytes[3] == 0;
}

bool ZCLGraphic::IsItImage(TStream& AStream) { return GetImageGraphicType(AStream) != gtUnknown; }

// No two of these signatures fit the same bytes, so the order of the tests does not change the
// answer.
TGraphicType ZCLGraphic::GetImageGraphicType(TStream& AStream) {
  if (IsItGif(AStream)) return gtGif;
  if (IsItBmp(AStream)) return gtBmp;
  if (IsItJpg(AStream)) return gtJpg;
  if (IsItPng(AStream)) return gtPng;
  if (IsItIco(AStream)) return gtIco;
  if (IsItEmf(AStream)) return gtEmf;
  return gtUnknown;
}

TGraphicType ZCLGraphic::GetImageGraphicType(const UnicodeString& AClassName) {
  if (IsItGif(AClassName)) return gtGif;
  if (IsItBmp(AClassName)) return gtBmp;
  if (IsItJpg(AClassName)) return gtJpg;
  if (IsItPng(AClassName)) return gtPng;
  if (IsItIco(AClassName)) return gtIco;
  if (IsItEmf(AClassName)) return gtEmf;
  return gtUnknown;
}

UnicodeString ZCLGraphic::GetFileExt(TGraphicType AType) {
  switch (AType) {
    case gtGif: return u".gif";
    case gtBmp: return u".bmp";
    case gtJpg: return u".jpg";
    case gtPng: return u".png";
    case gtIco: return u".ico";
    case gtEmf: return u".emf";
    case gtUnknown: break;
  }
  return u"";
}

void TZvGraphicData::LoadFromStream(TStream& AStream) {
  // A position at or past the end leaves the data empty. No length is stored with the picture, so
  // it must be the last thing in the stream.
  int64_t n = AStream.GetSize() - AStream.Position();
  fData.assign(n > 0 ? static_cast<size_t>(n) : 0, 0);
  if (!fData.empty()) AStream.ReadBuffer(fData.data(), static_cast<int64_t>(fData.size()));
}

void TZvGraphicData::SaveToStream(TStream& AStream) const {
  if (!fData.empty()) AStream.WriteBuffer(fData.data(), static_cast<int64_t>(fData.size()));
}

int32_t TZvBitmapData::Width() const { return HasInfoHeader(fData) ? static_cast<int32_t>(Le32(fData, 18)) : 0; }
// The cast keeps the sign: F0 FF FF FF reads as -16, the format's mark for rows stored top down.
int32_t TZvBitmapData::Height() const { return HasInfoHeader(fData) ? static_cast<int32_t>(Le32(fData, 22)) : 0; }

void TZvBitmapData::ConvertBitmapToIcon(const TZvBitmapData& ABitmap, TZvIconData& AIcon) {
  const TBytes& b = ABitmap.Data();
  if (!HasInfoHeader(b)) throw EConvertError(u"Bitmap image is not valid");
  int32_t w = ABitmap.Width(), h = ABitmap.Height();
  // The limits also keep the arithmetic below in range: -h cannot overflow and rows * 2 is at most
  // 8192. Throwing here leaves AIcon unchanged.
  if (w <= 0 || h == 0 || w > 4096 || h > 4096 || h < -4096) throw EConvertError(u"Bitmap image is not valid");
  int32_t rows = h < 0 ? -h : h;
  uint16_t bits = Le16(b, 28);
  TBytes dib(b.begin() + kFileHeader, b.end());
  // The image counts its mask rows in the height.
  uint32_t doubled = static_cast<uint32_t>(rows * 2);
  // The height is at offset 22 of the file, so at 8 once the 14 header bytes are cut off. 32 rows
  // become 64, stored as 40 00 00 00.
  for (int i = 0; i < 4; ++i) dib[8 + i] = static_cast<uint8_t>(doubled >> (8 * i));
  // One bit per pixel, each row padded to 4 bytes: width 33 gives 64 / 32 * 4 = 8.
  size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  dib.insert(dib.end(), maskStride * rows, 0);

  TBytes ico;
  Put16(ico, 0);
  Put16(ico, 1);  // an icon
  Put16(ico, 1);  // one image
  // A byte cannot hold 256; the icon format reads 0 as that size.
  ico.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));
  ico.push_back(static_cast<uint8_t>(rows >= 256 ? 0 : rows));
  ico.push_back(0);  // no palette count
  ico.push_back(0);
  Put16(ico, 1);
  Put16(ico, bits);
  // Taken after the mask is appended, because the size must count it: 32 by 32 pixels at 32 bits
  // give 40 + 4096 + 128 = 4264.
  Put32(ico, static_cast<uint32_t>(dib.size()));
  // The image starts after the 6-byte directory header and its one 16-byte entry.
  Put32(ico, 22);
  ico.insert(ico.end(), dib.begin(), dib.end());
  AIcon.SetData(std::move(ico));
}
