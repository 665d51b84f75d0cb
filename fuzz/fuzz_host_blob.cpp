// A settings blob as hbd-host reads it from a file the user names: read
// whole or refused, never past its end; what reads is written back to the
// same bytes and reads again alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Blob.h"

namespace {
void Texts(const hbdblob::TParam& AParam) {
  std::string t;
  AParam.Text(t);
  for (const hbdblob::TParam& m : AParam.Members) Texts(m);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  hbdblob::TParam root;
  try {
    root = hbdblob::Read(bytes);
  } catch (const hbdblob::TBadBlob&) {
    return 0;
  }
  Texts(root);
  if (bytes.size() >= 2) {
    // The tool re-encodes the header fields (class, name, kind, count) as
    // the module writes them; the values keep their own bytes.
    const std::vector<uint8_t> again = hbdblob::Write(root);
    const hbdblob::TParam back = hbdblob::Read(again);
    if (hbdblob::Write(back) != again) std::abort();
  }
  return 0;
}
