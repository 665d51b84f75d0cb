// Arbitrary bytes as a stored picture: the kind told by its signature, a
// graphic of that kind loaded from it, and the bytes read as a multi-format
// image stream into a picture. Every outcome is a picture or the graphic's
// own read error; never a crash, a read out of bounds or an allocation the
// bytes cannot back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "iZCLGraphic.h"
#include "uZCLImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  {
    TPointerStream s(AData, ASize);
    (void)ZCLGraphic::GetImageGraphicType(s);
    try {
      std::unique_ptr<TGraphic> g(ZCLGraphic::NewGraphic(&s, true));
    } catch (const Exception&) {
    }
  }
  try {
    TPointerStream s(AData, ASize);
    TPicture picture;
    ZCLMultiFormatImage::LoadFromStream(&picture, &s);
    if (picture.Graphic()) {
      TMemoryStream out;
      ZCLMultiFormatImage::SaveToStream(&picture, &out);
    }
  } catch (const Exception&) {
  }
  return 0;
}
