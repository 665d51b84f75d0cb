// Record-code formulas as a class stores them (nine fields split by ";")
// and codes typed or read from the database: the formula read and written
// back, its mask, the parts of a code, the code's check, the next and the
// previous code of its body. The input is UTF-16: the formula, "|", a code.
#include <cstddef>
#include <cstdint>

#include "SysUtils.h"
#include "uZvGenCodeManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnicodeString s(reinterpret_cast<const Char*>(data), size / 2);
  const size_t cut = s.find(u'|');
  const UnicodeString formula = s.substr(0, cut == UnicodeString::npos ? s.size() : cut).substr(0, 256);
  const UnicodeString code = cut == UnicodeString::npos ? UnicodeString(u"FA 00001") : s.substr(cut + 1, 64);
  TZvGenCodeManager gen;
  try {
    gen.SetFormula(formula);
  } catch (const Exception&) {
    // A number field that is no number is the formula's own error.
    return 0;
  }

  // What is written reads back the same.
  const UnicodeString written = gen.GetFormula();
  TZvGenCodeManager again;
  again.SetFormula(written);
  if (again.GetFormula() != written) __builtin_trap();
  (void)gen.GetCodeMask();
  (void)gen.IsValidCodeByFormula(code);
  (void)gen.DecodePrefix(code);
  (void)gen.DecodeSuffix(code);
  const UnicodeString body = gen.DecodeBody(code);
  (void)gen.ReconstructBody(body);
  (void)gen.ReconstructCodeByBody(code, body);
  (void)gen.GenNextCode(code);
  (void)gen.GenPrevCode(code);
  return 0;
}
