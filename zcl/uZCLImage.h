// The image control that takes its picture from a named image list or from
// a module resource.
#pragma once

#include "ExtCtrls.h"
#include "ZvResources.h"

ZRL_DECLARE_EXCEPTION(EZCLImage, Exception);

// A picture kept as the bytes of its file (saved unchanged) with its
// decoded pixels; AFormat names the picture format that decodes it.
class TZvEncodedGraphic : public TGraphic {
 public:
  int Width() const override { return fPixels.Width(); }
  int Height() const override { return fPixels.Height(); }
  bool Empty() const override { return fData.empty(); }
  void SaveToStream(TStream& AStream) const override;
  // EInvalidGraphic for data the format cannot decode.
  void LoadFromStream(TStream& AStream) override;
  bool AssignToBitmap(TBitmap& ABitmap) const override;
  const TBitmap& Pixels() const { return fPixels; }

 protected:
  explicit TZvEncodedGraphic(const char16_t* AFormat) : fFormat(AFormat) {}
  void CopyFrom(const TZvEncodedGraphic& AOther);
  TBytes fData;
  TBitmap fPixels;

 private:
  const char16_t* fFormat;
};

class TZCLPngImage : public TZvEncodedGraphic {
 public:
  TZCLPngImage() : TZvEncodedGraphic(u"png") {}
  TGraphic* NewCopy() const override;
  // Whether some pixel is partly transparent.
  bool PartialTransparency() const;
};

// Assigned to a bitmap, a partly transparent PNG keeps its alpha channel
// (a 32-bit bitmap with defined alpha).
class TPNGImage : public TZCLPngImage {
 public:
  TGraphic* NewCopy() const override;
  void AssignTo(TBitmap& ADest) const;
  bool AssignToBitmap(TBitmap& ABitmap) const override {
    if (Empty()) return false;
    AssignTo(ABitmap);
    return true;
  }
};

class TZCLJPegImage : public TZvEncodedGraphic {
 public:
  TZCLJPegImage() : TZvEncodedGraphic(u"jpg") {}
  TGraphic* NewCopy() const override;
};

class TZvGDIPPicture : public TZCLJPegImage {
 public:
  TGraphic* NewCopy() const override;
};

class TZCLCustImage : public TImage {
 public:
  explicit TZCLCustImage(TComponent* AOwner) : TImage(AOwner) {}
  const UnicodeString& ImageListName() const { return fImageListName; }
  // Stored only: the picture loads when the index changes.
  void SetImageListName(const UnicodeString& AValue) { fImageListName = AValue; }
  int ImageIndex() const { return fImageIndex; }
  // Negative and unchanged values are ignored; with a list name the image
  // becomes the picture and, without AutoSize, the control takes its size.
  void SetImageIndex(int AValue);
  // "BMP" or "PNG" (any case); another extension is EZCLImage.
  void LoadFromResourceName(HINSTANCE AInstance, const UnicodeString& AResName, const UnicodeString& AExtension);
  bool IsPictureStored() const { return fImageListName.empty() || fImageIndex < 0; }

 private:
  UnicodeString fImageListName;
  int fImageIndex = -1;
};

class TZCLImage : public TZCLCustImage {
 public:
  using TZCLCustImage::TZCLCustImage;
};

// Pictures loaded from ".png" files become TPNGImage, from ".jpg" files
// TZvGDIPPicture, from unit start to unit end.
void uZCLImageInitialization();
void uZCLImageFinalization();
