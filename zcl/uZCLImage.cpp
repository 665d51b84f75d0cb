/*
 * Keeps pictures as their encoded bytes beside the decoded pixels, and fills an image control from
 * an image list or a module resource. Loading decodes once; saving writes the kept bytes and
 * assigning to a bitmap uses the pixels, so fData and fPixels must be replaced together. The PNG
 * class adds its own way to a bitmap, which depends on whether the alpha channel is needed.
 */
#include "uZCLImage.h"

#include <cstring>

#include "uHelperTBitMap.h"

void TZvEncodedGraphic::LoadFromStream(TStream& AStream) {
  int64_t n = AStream.Size() - AStream.Position();
  // The picture is taken from the current position to the end of the stream, so a stream already
  // at its end is refused, as is anything above 1 GiB.
  if (n <= 0 || n > (int64_t{1} << 30)) throw EInvalidGraphic(u"Invalid picture");
  TBytes data(static_cast<size_t>(n));
  AStream.ReadBuffer(data.data(), n);
  TMemoryStream s(data);
  TBitmap pixels;
  // Decoding goes into a local bitmap; if it throws, the members still hold the previous picture.
  TPicture::FindFormat(fFormat)->Load(s, pixels);
  fData = std::move(data);
  fPixels.Assign(&pixels);
  Changed();
}

void TZvEncodedGraphic::SaveToStream(TStream& AStream) const {
  if (!fData.empty()) AStream.WriteBuffer(fData.data(), static_cast<int64_t>(fData.size()));
}

bool TZvEncodedGraphic::AssignToBitmap(TBitmap& ABitmap) const {
  if (fData.empty()) return false;
  ABitmap.Assign(const_cast<TBitmap*>(&fPixels));
  return true;
}

// fFormat is not copied: each NewCopy creates its own class, whose constructor has already set it.
// A subclass without its own NewCopy would be copied as its base class.
void TZvEncodedGraphic::CopyFrom(const TZvEncodedGraphic& AOther) {
  fData = AOther.fData;
  fPixels.Assign(const_cast<TBitmap*>(&AOther.fPixels));
}

TGraphic* TZCLPngImage::NewCopy() const {
  auto* g = new TZCLPngImage;
  g->CopyFrom(*this);
  return g;
}

bool TZCLPngImage::PartialTransparency() const {
  TBitmap& p = const_cast<TBitmap&>(fPixels);
  for (int y = 0; y < p.Height(); ++y) {
    // Each pixel is 32 bits with alpha in the top byte: 0x80FFFFFF gives 0x80 and ends the search,
    // 0xFFFFFFFF is opaque. Fully transparent pixels count too, and a picture without pixels gives
    // false.
    const uint32_t* row = p.ScanLine(y);
    for (int x = 0; x < p.Width(); ++x)
      if ((row[x] >> 24) != 0xFF) return true;
  }
  return false;
}

TGraphic* TPNGImage::NewCopy() const {
  auto* g = new TPNGImage;
  g->CopyFrom(*this);
  return g;
}

void TPNGImage::AssignTo(TBitmap& ADest) const {
  if (!PartialTransparency()) {
    // The base version is named explicitly: this class's AssignToBitmap calls AssignTo, so a
    // virtual call would recurse without end.
    TZvEncodedGraphic::AssignToBitmap(ADest);
    ADest.SetPixelFormat(pf24bit);
    return;
  }
  ADest.SetPixelFormat(pf32bit);
  ADest.SetAlphaFormat(afDefined);
  ADest.SetSize(Width(), Height());
  TBitmap& p = const_cast<TBitmap&>(fPixels);
  for (int y = 0; y < Height(); ++y) std::memcpy(ADest.ScanLine(y), p.ScanLine(y), sizeof(uint32_t) * Width());
}

TGraphic* TZCLJPegImage::NewCopy() const {
  auto* g = new TZCLJPegImage;
  g->CopyFrom(*this);
  return g;
}

TGraphic* TZvGDIPPicture::NewCopy() const {
  auto* g = new TZvGDIPPicture;
  g->CopyFrom(*this);
  return g;
}

void TZCLCustImage::SetImageIndex(int AValue) {
  if (AValue < 0 || AValue == fImageIndex) return;
  fImageIndex = AValue;
  // The picture loads only here, so the list name has to be set before the index; a name set later
  // shows once a different index follows.
  if (!fImageListName.empty()) {
    TBitmapHelper::LoadFromImageList(Picture().Bitmap(), fImageListName, fImageIndex);
    PictureChanged();
  }
  if (!AutoSize()) SetBounds(Left(), Top(), Picture().Bitmap().Width(), Picture().Bitmap().Height());
}

void TZCLCustImage::LoadFromResourceName(HINSTANCE AInstance, const UnicodeString& AResName,
                                         const UnicodeString& AExtension) {
  UnicodeString ext = UpperCase(AExtension);
  if (ext == u"BMP") {
    Picture().Bitmap().LoadFromResourceName(AInstance, AResName);
  } else if (ext == u"PNG") {
    TMemoryStream s(ZvLoadResource(AInstance, AResName, u"PNG"));
    TPNGImage png;
    png.LoadFromStream(s);
    Picture().SetGraphic(&png);
  } else {
    // Thrown before anything has touched the picture, so an unsupported extension leaves the old
    // one in place.
    throw EZCLImage(Format(u"Neznámá přípona souboru (%s %s)", {AResName, AExtension}));
  }
  PictureChanged();
}

void uZCLImageInitialization() {
  TPicture::RegisterFileFormat(u"PNG", u"Portable Network Graphics", u"TPNGImage", [] { return new TPNGImage; });
  TPicture::RegisterFileFormat(u"JPG", u"jpeg file", u"TZvGDIPPicture", [] { return new TZvGDIPPicture; });
}

void uZCLImageFinalization() {
  TPicture::UnregisterFileFormatClass(u"TPNGImage");
  TPicture::UnregisterFileFormatClass(u"TZvGDIPPicture");
}
