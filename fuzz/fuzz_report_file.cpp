// Arbitrary bytes as a saved report: loaded by the report printer, then
// every page fetched. Every outcome is the pages or "Uložené stránky
// sestavy jsou poškozené." (or the metafile's own error); never a crash, a
// read out of bounds, an endless walk or an allocation the bytes cannot
// back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "QRPrntr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchDir("report") + "r.qrp";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  static TQRPrinter* printer = new TQRPrinter(nullptr);
  try {
    printer->Load(U16(path));
    for (int i = 1; i <= printer->PageCount(); ++i) {
      std::unique_ptr<TMetafile> page(printer->GetPage(i));
      if (page) {
        TZvMetaFile fine;
        fine.SetBytes(page->Bytes());
        (void)fine.FineBytes();
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
