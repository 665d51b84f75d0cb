// Arbitrary bytes as a section file ("guide.txt" and its kind): decoded as
// UTF-8 and as the framework's ANSI code page, parsed in both modes, read
// by name, and written back. The written text must parse to itself: a
// load and save cycle never changes a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "iZRLEncodings.h"
#include "uZvSectionFile.h"

namespace {

void Check(const UnicodeString& AText, bool ACompact) {
  TZvSectionFile f(u"", ACompact);
  f.SetAsText(AText);
  UnicodeString once = f.AsText();
  for (int i = 0; i < f.SectionCount(); ++i) {
    TStringList lines;
    f.ReadSection(f.SectionName(i), lines);
    (void)f.SectionExists(f.SectionName(i));
    if (lines.Count() > 0) (void)f.ReadValue(f.SectionName(i), lines.Get(0), u"");
  }
  f.SetAsText(once);
  if (f.AsText() != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBytes bytes(data, data + size);
  Check(TEncoding::UTF8().GetString(bytes), false);
  Check(TEncoding::UTF8().GetString(bytes), true);
  Check(ZRLEncoding::ZvAnsi().GetString(bytes), false);
  return 0;
}
