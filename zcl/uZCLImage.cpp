#include "uZCLImage.h"

#include "uHelperTBitMap.h"

void TZCLCustImage::SetImageIndex(int AValue) {
  if (AValue < 0 || AValue == fImageIndex) return;
  fImageIndex = AValue;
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
    TBytes data = ZvLoadResource(AInstance, AResName, u"PNG");
    TMemoryStream s(data);
    const TZvPictureFormat* png = TPicture::FindFormat(u"png");
    TBitmap read;
    png->Load(s, read);
    Picture().Bitmap().Assign(&read);
  } else {
    throw EZCLImage(Format(u"Neznámá přípona souboru (%s %s)", {AResName, AExtension}));
  }
  PictureChanged();
}
