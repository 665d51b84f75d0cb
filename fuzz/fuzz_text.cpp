// Outside texts through the text toolbox: Base64, delimited and line
// texts of string lists, path rules and file masks.
#include <cstddef>
#include <cstdint>

#include "StringList.h"
#include "iZRLFileUtils.h"
#include "iZRLStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes make one character, so an odd last byte is dropped: 7 bytes give 3 characters, of
  // which a gets 1 and b gets 2.
  UnicodeString s(reinterpret_cast<const Char*>(data), size / 2);
  size_t cut = s.size() / 2;
  UnicodeString a = s.substr(0, cut), b = s.substr(cut);

  TBytes bytes = ZRLBase64::DecodeBase64(s);
  // Only the bytes are compared, since s itself need not be well-formed Base64; whatever was
  // decoded from it must survive encoding and decoding unchanged.
  if (ZRLBase64::DecodeBase64(ZRLBase64::EncodeBase64(bytes)) != bytes) __builtin_trap();

  TStringList l;
  l.SetCommaText(s);
  // The list must also read the comma text it wrote itself.
  l.SetCommaText(l.CommaText());
  l.SetDelimiter(u';');
  l.SetStrictDelimiter(true);
  l.SetDelimitedText(s);
  l.SetText(s);
  (void)l.Values(a);

  int n = 0;
  UnicodeString r = ZRLString::SearchReplace(a, b.substr(0, 3), u"x", srAll | srWord, n);
  (void)ZRLString::Search(a, b.substr(0, 3), srWord, 1);
  (void)ZRLFile::GetFullPath(a, b, u'\\');
  (void)ZRLFile::PathRelativePathTo(a, b, u'\\');
  UnicodeString d, p, f;
  ZRLFile::SplitPathToParts(s, d, p, f, u'\\');
  (void)ZRLFile::MatchesMasks(a, b);
  return 0;
}
