// Pictures a report reads from its data: a Base64 text that may hold the
// framework's multi-format stream (from an expression) and the bytes of a
// blob, recognised by their header or signature. Damaged input must end in
// no picture (and an error entry), never in a crash or a read past the data.
// The first byte chooses the path.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "QRCtrls.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  if (data[0] % 2 == 0) {
    UnicodeString text;
    for (size_t i = 1; i < size; ++i) text += static_cast<char16_t>(data[i]);
    TQRMultiFormatImage image(nullptr);
    if (TQRMultiFormatImage::IsMultiFormatImageText(text)) image.LoadPictureFromMultiFormatText(text);
  } else {
    TQRDBMultiFormatImage image(nullptr);
    if (size > 1) image.PictureData().WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    image.LoadPicture();
  }
  return 0;
}
