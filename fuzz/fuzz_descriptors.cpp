// Arbitrary bytes as the stored "Data" of a repository descriptor: the
// first byte picks the descriptor class, the rest is read as its stream.
// Every outcome is a filled descriptor or one of the framework's errors,
// never a crash or a read past the stream.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "uAppContext.h"
#include "uDynamicSQLDescriptors.h"
#include "uRepObj.h"

namespace {

std::unique_ptr<TZvVersionStreamedDescriptor> Make(uint8_t AKind, const IRef<IZvApplicationContext>& c) {
  switch (AKind % 15) {
    case 0: return std::make_unique<TZvAppModulDescriptor>(c);
    case 1: return std::make_unique<TZvSiteDescriptor>(c);
    case 2: return std::make_unique<TZvPersistSQLClassDescriptor>(c);
    case 3: return std::make_unique<TZvClassDescriptor>(c);
    case 4: return std::make_unique<TZvBOExtraFieldsDescriptor>(c);
    case 5: return std::make_unique<TZvBitmapDescriptor>(c);
    case 6: return std::make_unique<TZvPersistModuleDescriptor>(c);
    case 7: return std::make_unique<TZvAboutVqDescriptor>(c);
    case 8: return std::make_unique<TZvDynamicSQLDescriptor>(c);
    case 9: return std::make_unique<TZvTemplateDescriptor>(c);
    case 10: return std::make_unique<TZvProgPointDescriptor>(c);
    case 11: return std::make_unique<TZvRepGroupDescriptor>(c);
    case 12: return std::make_unique<TZvProgPointRelationDescriptor>(c);
    case 13: return std::make_unique<TZvRepGroupRelationDescriptor>(c);
    default: return std::make_unique<TZvBOFieldInfoDescriptor>(c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  static const IRef<IZvApplicationContext> context(
      MakeObj<TZvApplicationContext>(IRef<IZvApplicationContext>()));
  auto d = Make(data[0], context);
  try {
    d->LoadFromBytes(TBytes(data + 1, data + size));
    // What was read writes and reads back.
    TBytes again = d->SaveToBytes();
    d->LoadFromBytes(again);
  } catch (const Exception&) {
  }
  return 0;
}
