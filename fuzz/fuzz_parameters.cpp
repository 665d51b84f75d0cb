// Arbitrary bytes as the driver's settings blob and as the table form of a
// parameter list: the loaders raise their errors, never crash.
#include <cstdlib>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "UnitInit.h"
#include "uParams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  {
    TZvParameters list;
    try {
      list.LoadFromBytes(TBytes(data, data + size));
      // A blob that loads saves again and loads to the same list.
      TBytes again = list.SaveToBytes();
      TZvParameters back;
      back.LoadFromBytes(again);
      if (back.SaveToBytes() != again) __builtin_trap();
      (void)list.GetText();
    } catch (const Exception&) {
    }
  }
  {
    TZvParameters rows;
    TPointerStream s(data, size);
    try {
      rows.LoadFromSuperStream(s);
      TMemoryStream out;
      rows.SaveToSuperStream(out);
    } catch (const Exception&) {
    }
  }
  return 0;
}
