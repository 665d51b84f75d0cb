// Arbitrary bytes as an enhanced metafile: through the record reader, and,
// when the metafile takes them, played into a small canvas. Every outcome
// is the records, the reader's or the metafile's error; never a crash, a
// read out of bounds or an allocation the bytes cannot back.
#include <cstddef>
#include <cstdint>

#include "Metafile.h"
#include "uEMFUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream stream(TBytes(data, data + size));
  try {
    TEMRReader reader(&stream);
    auto records = reader.GetEnumerator();
    while (records->MoveNext()) (void)records->CurrentType();
  } catch (const Exception&) {
  }
  try {
    TMetafile metafile;
    metafile.SetBytes(std::vector<uint8_t>(data, data + size));
    TZvCanvas canvas(64, 48, clWhite);
    TCanvas c(&canvas);
    PlayEnhMetaFile(c, metafile, Rect(0, 0, 64, 48));
  } catch (const Exception&) {
  }
  return 0;
}
