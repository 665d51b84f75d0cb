// The panel-grid definition's exchange file: any bytes are read as the
// XML a user imports. A failed import leaves the definition as it was; a
// successful one exports and reads back to the same counts and cells.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzScratch.h"
#include "uParams.h"
#include "uZvShowGridDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Only the core is linked: the units this reading needs, once.
  static const bool up = (uParamsInitialization(), uZvShowGridDefinitionInitialization(), true);
  (void)up;
  static const std::string dir = FuzzScratchDir("showgrid_def");
  TZvShowGridDefinition def;
  def.SetCellData(0, 0, u"keep");
  std::unique_ptr<TZvParameter> before(def.Clone());
  try {
    def.XMLImportBytes(TBytes(data, data + size));
  } catch (const Exception&) {
    if (!def.IsSame(before.get(), ckBasic)) __builtin_trap();
    return 0;
  }
  if (def.GetColCount() > kZvShowGridMaxRowsCols || def.GetRowCount() > kZvShowGridMaxRowsCols) __builtin_trap();
  // Round trips of large tables are left to the tests; the fuzzer keeps to small ones.
  if (def.GetColCount() < 0 || def.GetRowCount() < 0 || def.GetColCount() * def.GetRowCount() > 4096) return 0;
  const UnicodeString file = UTF8ToString(dir + "d.xml");
  def.XMLExport(file);
  TZvShowGridDefinition back;
  back.XMLImport(file);
  if (back.GetColCount() != def.GetColCount() || back.GetRowCount() != def.GetRowCount()) __builtin_trap();
  for (int r = 0; r < def.GetRowCount(); ++r)
    for (int c = 0; c < def.GetColCount(); ++c)
      if (back.GetCellData(r, c) != def.GetCellData(r, c) || back.GetCellType(r, c) != def.GetCellType(r, c))
        __builtin_trap();
  return 0;
}
