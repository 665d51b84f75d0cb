// Pictures from outside (stored data, files): a damaged BMP, PNG or JPEG
// must end in EInvalidGraphic (or a stream error), never in a crash, a
// read past the data or an allocation beyond the image's stated limits.
// The first byte chooses the format.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "VclGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  static const char16_t* kFormats[] = {u"bmp", u"png", u"jpg"};
  const TZvPictureFormat* f = TPicture::FindFormat(kFormats[data[0] % 3]);
  TMemoryStream s(TBytes(data + 1, data + size));
  TBitmap b;
  try {
    f->Load(s, b);
  } catch (const EInvalidGraphic&) {
  } catch (const EReadError&) {
  }
  return 0;
}
