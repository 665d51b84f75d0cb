// Arbitrary bytes into the data tree's binary reader: a tree or a stream
// error or assertion, never a crash or an allocation the bytes do not
// carry; what loads saves and loads again to the same bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "UnitInit.h"
#include "uDataTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  auto n = ZvCreateBinaryDataTree();
  try {
    TPointerStream s(data, size);
    n->LoadFromStream(s);
  } catch (const Exception&) {
    return 0;
  }
  TMemoryStream a;
  n->SaveToStream(a);
  auto m = ZvCreateBinaryDataTree();
  a.SetPosition(0);
  m->LoadFromStream(a);
  TMemoryStream b;
  m->SaveToStream(b);
  if (a.Bytes() != b.Bytes()) __builtin_trap();
  return 0;
}
