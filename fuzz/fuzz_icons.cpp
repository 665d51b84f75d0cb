// Arbitrary bytes as an icon file and as an image list's stored data. Every
// outcome is a read picture or the platform's read error; never a crash, a
// read out of bounds or an allocation the bytes cannot back.
#include <cstddef>
#include <cstdint>

#include "VclGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  try {
    TPointerStream s(AData, ASize);
    TIcon icon;
    icon.LoadFromStream(s);
  } catch (const Exception&) {
  }
  try {
    TPointerStream s(AData, ASize);
    TImageList list(nullptr);
    list.ReadData(s);
  } catch (const Exception&) {
  }
  return 0;
}
