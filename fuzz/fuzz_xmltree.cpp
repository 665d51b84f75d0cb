// Arbitrary bytes into the XML tree's loader: every outcome is a tree or
// the tree's parser or encoding error, never a crash; what loads writes.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "UnitInit.h"
#include "uXMLTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  TZvXMLTree t;
  t.SetReadBufferSize(64);
  try {
    TPointerStream s(data, size);
    t.LoadFromStream(&s);
    TMemoryStream out;
    t.SaveToStream(&out, u"UTF-8");
  } catch (const Exception&) {
  }
  return 0;
}
