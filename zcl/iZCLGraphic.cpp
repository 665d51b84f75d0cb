#include "iZCLGraphic.h"

#include <memory>

#include "GifImage.h"
#include "Metafile.h"
#include "PictureLimits.h"
#include "iZRLScope.h"
#include "uZCLImage.h"

namespace {

// Class names are at most this long; a longer stored length is no header.
constexpr int32_t kMaxClassName = 255;
constexpr int64_t kCopyBuffer = 1048576;
}  // namespace

UnicodeString ZCLMultiFormatImage::GraphicClassName(TGraphic* AGraphic) {
  if (dynamic_cast<TGIFImage*>(AGraphic)) return u"TGIFImage";
  if (dynamic_cast<TZvGDIPPicture*>(AGraphic)) return u"TZvGDIPPicture";
  if (dynamic_cast<TZCLJPegImage*>(AGraphic)) return u"TJPEGImage";
  if (dynamic_cast<TZCLPngImage*>(AGraphic)) return u"TPNGImage";
  if (dynamic_cast<TIcon*>(AGraphic)) return u"TIcon";
  if (dynamic_cast<TMetafile*>(AGraphic)) return u"TMetafile";
  if (dynamic_cast<TBitmap*>(AGraphic)) return u"TBitmap";
  return AGraphic->ClassName();
}

TGraphic* ZCLGraphic::NewGraphic(TGraphicType AType) {
  switch (AType) {
    case gtGif: return new TGIFImage;
    case gtBmp: return new TBitmap;
    case gtJpg: return new TZvGDIPPicture;
    case gtPng: return new TPNGImage;
    case gtIco: return new TIcon;
    case gtEmf: return new TMetafile;
    case gtUnknown: break;
  }
  return nullptr;
}

TGraphic* ZCLGraphic::NewGraphic(TStream* AStream, bool ALoad) {
  ZRL_ASSERT(AStream);
  int64_t at = AStream->Position();
  std::unique_ptr<TGraphic> g(NewGraphic(GetImageGraphicType(*AStream)));
  const TZvPictureLimit stored(kZvStoredPictureMaxPixels);  // a stored picture's bytes come from outside
  {
    TZvScopeExit atEnd([&] { AStream->SetPosition(at); });
    if (g) {
      AStream->SetPosition(0);
      if (ALoad) g->LoadFromStream(*AStream);
    }
  }
  return g.release();
}

TGraphic* ZCLGraphic::NewGraphic(const UnicodeString& AClassName) {
  return NewGraphic(GetImageGraphicType(AClassName));
}

TGraphic* ZCLMultiFormatImage::CreateGraphicFromZCLMultiFormatImageStream(TStream* AStream) {
  ZRL_ASSERT(AStream);
  AStream->SetPosition(0);
  int32_t length = 0;
  uint8_t b[4] = {};
  if (AStream->Read(b, 4) == 4)
    length = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
  else
    AStream->SetPosition(0);
  if (length <= 0 || length > kMaxClassName || AStream->Size() < int64_t{length} + 4) return nullptr;
  std::string name(static_cast<size_t>(length), '\0');
  AStream->ReadBuffer(name.data(), length);
  name.resize(std::strlen(name.c_str()));
  UnicodeString className;
  for (char c : name) className += static_cast<char16_t>(static_cast<uint8_t>(c));
  return ZCLGraphic::NewGraphic(className);
}

void ZCLMultiFormatImage::LoadFromStream(TPicture* APicture, TStream* AStream) {
  ZRL_ASSERT(AStream);
  ZRL_ASSERT(APicture);
  std::unique_ptr<TGraphic> g(CreateGraphicFromZCLMultiFormatImageStream(AStream));
  if (!g) return;
  const TZvPictureLimit stored(kZvStoredPictureMaxPixels);
  g->LoadFromStream(*AStream);
  APicture->SetGraphic(g.get());
}

void ZCLMultiFormatImage::SaveToStream(TPicture* APicture, TStream* AStream) {
  ZRL_ASSERT(APicture);
  ZRL_ASSERT(AStream);
  TGraphic* graphic = APicture->Graphic();
  ZRL_ASSERT(graphic);
  UnicodeString name = GraphicClassName(graphic);
  int32_t length = static_cast<int32_t>(name.size());
  uint8_t header[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                       static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
  AStream->WriteBuffer(header, 4);
  std::string bytes;
  for (char16_t c : name) bytes += static_cast<char>(c);
  AStream->WriteBuffer(bytes.data(), length);
  TMemoryStream own;
  graphic->SaveToStream(own);
  own.SetPosition(0);
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(kCopyBuffer, std::max<int64_t>(own.Size(), 1))));
  for (int64_t left = own.Size(); left > 0;) {
    int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
    own.ReadBuffer(buffer.data(), n);
    AStream->WriteBuffer(buffer.data(), n);
    left -= n;
  }
}
