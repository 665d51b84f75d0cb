// Archive reader over arbitrary bytes: listing, lookups, reading every entry
// and extracting everything into a scratch folder must never crash, and
// extraction must never write outside that folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Classes.h"
#include "FuzzSupport.h"
#include "uZipFile.h"

namespace fs = std::filesystem;

namespace {
const fs::path& Scratch() {
  static fs::path p = [] {
    fs::path d = FuzzScratchDir("zip");
    fs::create_directory(d / "out");
    return d;
  }();
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZvSetZipExtractSizeLimit(1 << 20);
  const fs::path& root = Scratch();
  TMemoryStream archive(TBytes(data, data + size));
  auto zip = CfxZipFileFactory::NewZipFile();
  try {
    zip->Open(archive, zfomRead);
  } catch (const Exception&) {
    return 0;
  }
  int n = zip->FileCount();
  for (int i = 0; i < n && i < 64; ++i) {
    UnicodeString name = zip->FileName(i);
    (void)zip->ModifiedDateTime(i);
    (void)zip->UncompressSize(i);
    if (zip->IndexOf(name) < 0) std::abort();  // every stored name is found again
    TMemoryStream out;
    try {
      zip->Read(i, out);
    } catch (const Exception&) {
    }
  }
  // A file already in the folder is never replaced, and an extraction that
  // fails leaves no file of its own.
  { std::ofstream(root / "out" / "keep", std::ios::binary) << "user's"; }
  bool extracted = true;
  try {
    zip->ExtractAll(U16((root / "out").string()), true);
  } catch (const Exception&) {
    extracted = false;
  }
  {
    std::ifstream in(root / "out" / "keep", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (kept != "user's") std::abort();
  }
  if (!extracted)
    for (const auto& e : fs::recursive_directory_iterator(root / "out"))
      if (!e.is_directory() && e.path().filename() != "keep") std::abort();
  // Only the target folder may have received anything.
  for (const auto& e : fs::directory_iterator(root))
    if (e.path().filename() != "out") std::abort();
  std::error_code ec;
  fs::remove_all(root / "out", ec);
  fs::create_directory(root / "out", ec);
  return 0;
}
