// The image control that takes its picture from a named image list or from
// a module resource.
#pragma once

#include "ExtCtrls.h"
#include "ZvResources.h"

ZRL_DECLARE_EXCEPTION(EZCLImage, Exception);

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
